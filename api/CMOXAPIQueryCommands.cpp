// The interface's query commands (see CMOXAPIQueryCommands.h).
#include "api/CMOXAPIQueryCommands.h"

#include "protocol/CMOXRequestProperty.h"
#include "records/CMOXCustomFieldValue.h"

void CMOXAPIProperty::SetArgs(TMOXContext* context, const CZQString& item, const CZQString& branch,
                              const CZQString& repository) {
    m_context = context;
    m_item = item;
    m_branch = branch;
    m_repository = repository;
}

void CMOXAPIProperty::ProcessFileResult(CMOXRequestPropertyResp* reply) {
    if (!reply || !reply->GetFile()) return;
    m_file.reset(reply->TakeFile());
    const CMOXCustomFieldValueList* values = m_file->GetCustomFieldValues();
    // A failed fetch leaves the file without custom fields.
    if (values && values->GetCount() > 0) RetrieveCustomFieldDefinitions();
}

void CMOXAPIProperty::ProcessRepoResult(CMOXRequestPropertyResp* reply) {
    if (reply && reply->GetRepository()) m_repositoryObj.reset(reply->TakeRepository());
}
