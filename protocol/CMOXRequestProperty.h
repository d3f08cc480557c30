// Properties of one file or repository in a branch: reading them and, through
// the set-flags, changing file type, keyword expansion, issue-tracker link,
// workflow and code review settings in the same call.
#pragma once

#include <cstdint>
#include <memory>

#include "records/CMOXCodeReviewRepoSettings.h"
#include "records/CRepositoryFile.h"
#include "records/CRepositoryObj.h"
#include "foundation/records/CZQDropdownData.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

// Type 1580: location path, branch, item name ("/" for the repository named
// by the location itself), u8 branch-location fetch, u8 set file type, i32
// file type, u8 set keyword expansion, i32 keyword expansion, u8 set
// integration, u8 integration uses parent, the integration record's members,
// u8 set workflow [u8 workflow mode [u32 template id when mode 2]], five u8
// given-flags (can override, issue, test case, requirement, connection name),
// u8 set code review, u8 code review uses parent, u8 on-check-in given, u8
// on-add given, the code review record's members, u8 include files.
class CMOXRequestProperty : public CZQRequest {
public:
    static constexpr uint16_t kType = 1580;

    CMOXRequestProperty();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_location;
    CZQString m_branch;
    CZQString m_itemName;
    uint8_t m_branchLocationFetch = 0;
    uint8_t m_setFileType = 0;
    int32_t m_fileType = 0;
    uint8_t m_setKeywordExpansion = 0;
    int32_t m_keywordExpansion = 0;
    uint8_t m_setIntegration = 0;
    uint8_t m_integrationUsesParent = 0;
    CMOXZQProRepositoryIntegration m_integration;
    uint8_t m_setWorkflow = 0;
    uint8_t m_workflowMode = 0;
    uint32_t m_workflowTemplateId = 0;
    uint8_t m_canOverrideGiven = 1;
    uint8_t m_issueModeGiven = 1;
    uint8_t m_testCaseModeGiven = 1;
    uint8_t m_requirementModeGiven = 1;
    uint8_t m_connectionNameGiven = 1;
    uint8_t m_setCodeReview = 0;
    uint8_t m_codeReviewUsesParent = 1;
    uint8_t m_onCheckinGiven = 1;
    uint8_t m_onAddGiven = 1;
    CMOXCodeReviewRepoSettings m_codeReview;
    uint8_t m_includeFiles = 1;
};

// Type 1580: u8 presence and the file record, u8 presence and the repository
// record, repository path, branch, working directory, removed-file comments,
// removed-sub-repository comments. The response owns the records it read; a
// caller takes one with TakeFile / TakeRepository. A record that does not
// read completely is dropped, and nothing after it is read.
class CMOXRequestPropertyResp : public CZQRequestResponse {
public:
    CMOXRequestPropertyResp();
    ~CMOXRequestPropertyResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CRepositoryFile* GetFile() const { return m_file.get(); }
    CRepositoryObjStub* GetRepository() const { return m_repository.get(); }
    CRepositoryFile* TakeFile() { return m_file.release(); }
    CRepositoryObjStub* TakeRepository() { return m_repository.release(); }
    void SetFile(CRepositoryFile* file) { m_file.reset(file); }
    void SetRepository(CRepositoryObjStub* repository) { m_repository.reset(repository); }
    // False when the reply was cut.
    bool IsComplete() const { return m_complete; }

    CZQString m_repositoryPath;
    CZQString m_branch;
    CZQString m_workingDirectory;
    CZQDropdownData m_removedFileComments;
    CZQDropdownData m_removedRepositoryComments;

private:
    std::unique_ptr<CRepositoryFile> m_file;
    std::unique_ptr<CRepositoryObjStub> m_repository;
    bool m_complete = true;
};
