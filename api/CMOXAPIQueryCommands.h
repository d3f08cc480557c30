// The interface's query commands: property keeps the file or repository of
// the server's reply for the conversion instead of describing it.
#pragma once

#include <memory>

#include "api/CMOXAPICommands.h"
#include "cli/CMOXCLIProperty.h"
#include "records/CRepositoryFile.h"
#include "records/CRepositoryObj.h"

class CMOXAPIProperty : public CMOXAPICommand<CMOXCLIProperty> {
public:
    // item: a file name, or empty for the repository itself.
    void SetArgs(TMOXContext* context, const CZQString& item, const CZQString& branch,
                 const CZQString& repository);
    // A file with custom field values also fetches their definitions.
    void ProcessFileResult(CMOXRequestPropertyResp* reply) override;
    void ProcessRepoResult(CMOXRequestPropertyResp* reply) override;

    // Null when the reply carried none.
    const CRepositoryFile* File() const { return m_file.get(); }
    const CRepositoryObj* Repository() const { return m_repositoryObj.get(); }

private:
    std::unique_ptr<CRepositoryFile> m_file;
    std::unique_ptr<CRepositoryObjStub> m_repositoryObj;
};
