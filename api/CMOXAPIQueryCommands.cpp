// The interface's query commands (see CMOXAPIQueryCommands.h).
#include "api/CMOXAPIQueryCommands.h"

#include "comms/CMOXListingValues.h"
#include "comms/CMOXItemValues.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXEventKinds.h"

void CMOXAPIProperty::SetArgs(TMOXContext* context, const CZQString& item, const CZQString& branch,
                              const CZQString& repository) {
    m_context = context;
    m_item = item;
    m_branch = branch;
    m_repository = repository;
}

void CMOXAPIProperty::ProcessFileResult(CMOXItemProperties* properties) {
    if (!properties || !properties->file) return;
    m_file = std::move(properties->file);
    const CMOXCustomFieldValueList* values = m_file->GetCustomFieldValues();
    // A failed fetch leaves the file without custom fields.
    if (values && values->GetCount() > 0) RetrieveCustomFieldDefinitions();
}

void CMOXAPIProperty::ProcessRepoResult(CMOXItemProperties* properties) {
    if (properties && properties->repository) m_repositoryObj = std::move(properties->repository);
}

void CMOXAPILs::SetArgs(TMOXContext* context, const CZQString& branch, const CZQString& repository,
                        const CZQString& item, bool recursive, bool regularExpression,
                        const CZQString& checkoutUser, const CZQString& label) {
    m_context = context;
    m_branch = branch;
    m_repository = repository;
    m_item = item;
    m_recursive = recursive;
    m_regexFileName = regularExpression;
    m_checkoutUser = checkoutUser;
    m_labelText = label;
}

void CMOXAPILs::SetArgs(TMOXContext* context, const CZQString& item, const CZQString& branch,
                        const CZQString& repository, bool recursive, const Search& search) {
    m_context = context;
    m_item = item;
    m_branch = branch;
    m_repository = repository;
    m_recursive = recursive;
    m_checkoutUser = search.checkoutUser;
    m_customFieldId = search.customFieldGiven ? search.customFieldId : 0;
    m_customFieldValue = search.customFieldGiven ? search.customFieldValue : CZQString();
    m_commentText = search.eventText;
    m_eventType = search.eventType;
    m_caseSensitiveFileName = search.matchCaseFileName;
    m_caseSensitiveComment = search.matchCaseEvent;
    m_caseSensitiveLabel = search.matchCaseLabel;
    m_regexFileName = search.regexFileName;
    m_regexComment = search.regexEvent;
    m_regexLabel = search.regexLabel;
    m_labelText = search.label;
    m_statusLetters = search.statusLetters;
    m_filterName = search.filterName;
}

void CMOXAPILs::ProcessResult(CMOXFileListing* listing, bool, const CZQString&, int32_t) {
    if (!listing || !listing->files) return;
    // A failed fetch leaves the names of states or custom fields out.
    RetrieveStates();
    RetrieveCustomFieldDefinitions();
    m_files = std::move(listing->files);
}

void CMOXAPIHistory::SetArgs(TMOXContext* context, const CZQString& item, int16_t action,
                             const CZQString& branch, const CZQString& repository, bool includeStateChanges,
                             bool includeCustomFieldChanges, const CVRDateTime& from, const CVRDateTime& to,
                             const CZQString& fromVersion, const CZQString& toVersion) {
    m_context = context;
    m_item = item;
    m_action = action;
    m_branch = branch;
    m_repository = repository;
    m_showWorkflowChanges = includeStateChanges;
    m_showCustomFieldChanges = includeCustomFieldChanges;
    m_dateFrom = from;
    m_dateTo = to;
    m_versionFrom = fromVersion;
    m_versionTo = toVersion;
}

void CMOXAPIHistory::ProcessHistoryResponse(const CMOXFileHistory* reply, CZQStringList&) {
    if (reply) m_more = reply->m_flag != 0;
    const CMOXEventList* events = reply ? reply->GetEventList() : nullptr;
    if (!events) return;
    m_hasList = true;
    for (uint32_t i = 1; i <= events->GetCount(); ++i) {
        const CMOXEvent* event = events->FetchMOXEventAt(i);
        if (!event || !AreUserVersionDateSelected(event, m_userFormerNames)) continue;
        const int16_t type = event->GetEventType();
        if (m_action != 0 && type != m_action) continue;
        if (type == kMOXEventCustomFieldChanged && !m_showCustomFieldChanges) continue;
        if (type == kMOXEventStateChanged && !m_showWorkflowChanges) continue;
        m_events.emplace_back(event->Clone());
    }
}
