#include "protocol/CMOXRequestProperty.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

CMOXRequestProperty::CMOXRequestProperty() : CZQRequest(kType) { CMOXRequestProperty::ClearRequestDetails(); }

bool CMOXRequestProperty::ClearRequestDetails() { return true; }

int CMOXRequestProperty::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_location;
    buffer += m_branch;
    buffer += m_itemName;
    buffer += static_cast<unsigned char>(m_branchLocationFetch);
    buffer += static_cast<unsigned char>(m_setFileType);
    buffer += static_cast<int>(m_fileType);
    buffer += static_cast<unsigned char>(m_setKeywordExpansion);
    buffer += static_cast<int>(m_keywordExpansion);
    buffer += static_cast<unsigned char>(m_setIntegration);
    buffer += static_cast<unsigned char>(m_integrationUsesParent);
    m_integration.WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_setWorkflow);
    if (m_setWorkflow == 1) {
        buffer += static_cast<unsigned char>(m_workflowMode);
        if (m_workflowMode == 2) buffer += static_cast<unsigned int>(m_workflowTemplateId);
    }
    buffer += static_cast<unsigned char>(m_canOverrideGiven);
    buffer += static_cast<unsigned char>(m_issueModeGiven);
    buffer += static_cast<unsigned char>(m_testCaseModeGiven);
    buffer += static_cast<unsigned char>(m_requirementModeGiven);
    buffer += static_cast<unsigned char>(m_connectionNameGiven);
    buffer += static_cast<unsigned char>(m_setCodeReview);
    buffer += static_cast<unsigned char>(m_codeReviewUsesParent);
    buffer += static_cast<unsigned char>(m_onCheckinGiven);
    buffer += static_cast<unsigned char>(m_onAddGiven);
    m_codeReview.WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_includeFiles);
    return 0;
}

int CMOXRequestProperty::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_location);
    buffer.GetDetail(m_branch);
    buffer.GetDetail(m_itemName);
    m_branchLocationFetch = ZQReadU8(buffer);
    m_setFileType = ZQReadU8(buffer);
    m_fileType = static_cast<int32_t>(ZQReadU32(buffer, 0));
    m_setKeywordExpansion = ZQReadU8(buffer);
    m_keywordExpansion = static_cast<int32_t>(ZQReadU32(buffer, 0));
    m_setIntegration = ZQReadU8(buffer);
    m_integrationUsesParent = ZQReadU8(buffer);
    m_integration.ReadMembersFromReqBuffer(buffer);
    m_setWorkflow = ZQReadU8(buffer);
    m_workflowMode = 0;
    m_workflowTemplateId = 0;
    if (m_setWorkflow == 1) {
        m_workflowMode = ZQReadU8(buffer);
        if (m_workflowMode == 2) m_workflowTemplateId = ZQReadU32(buffer, 0);
    }
    m_canOverrideGiven = ZQReadU8(buffer);
    m_issueModeGiven = ZQReadU8(buffer);
    m_testCaseModeGiven = ZQReadU8(buffer);
    m_requirementModeGiven = ZQReadU8(buffer);
    m_connectionNameGiven = ZQReadU8(buffer);
    m_setCodeReview = ZQReadU8(buffer);
    m_codeReviewUsesParent = ZQReadU8(buffer);
    m_onCheckinGiven = ZQReadU8(buffer);
    m_onAddGiven = ZQReadU8(buffer);
    m_codeReview.ReadMembersFromReqBuffer(buffer);
    m_includeFiles = ZQReadU8(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestPropertyResp::CMOXRequestPropertyResp() : CZQRequestResponse(CMOXRequestProperty::kType) {}

CMOXRequestPropertyResp::~CMOXRequestPropertyResp() = default;

bool CMOXRequestPropertyResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_file.reset();
    m_repository.reset();
    m_repositoryPath.Empty(0);
    m_branch.Empty(0);
    m_workingDirectory.Empty(0);
    m_removedFileComments.ClearEntries();
    m_removedRepositoryComments.ClearEntries();
    m_complete = true;
    return true;
}

int CMOXRequestPropertyResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer.SetBlockSize(4096);
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_file ? 1 : 0);
    if (m_file) m_file->WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_repository ? 1 : 0);
    if (m_repository) m_repository->WriteMembersToReqBuffer(buffer);
    buffer += m_repositoryPath;
    buffer += m_branch;
    buffer += m_workingDirectory;
    m_removedFileComments.WriteToReqBuffer(buffer);
    m_removedRepositoryComments.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestPropertyResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_file.reset();
    m_repository.reset();
    m_repositoryPath.Empty(0);
    m_branch.Empty(0);
    m_workingDirectory.Empty(0);
    m_removedFileComments.ClearEntries();
    m_removedRepositoryComments.ClearEntries();
    m_complete = false;
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CRepositoryFile> file(new CRepositoryFile());
        if (!file->ReadMembersFromReqBuffer(buffer)) return 0;
        m_file = std::move(file);
    }
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CRepositoryObjStub> repository(new CRepositoryObjStub());
        if (!repository->ReadMembersFromReqBuffer(buffer)) return 0;
        m_repository = std::move(repository);
    }
    m_complete = buffer.GetDetail(m_repositoryPath) && buffer.GetDetail(m_branch) &&
                 buffer.GetDetail(m_workingDirectory) && buffer.GetRemaining() > 0 &&
                 m_removedFileComments.ReadFromReqBuffer(buffer) && buffer.GetRemaining() > 0 &&
                 m_removedRepositoryComments.ReadFromReqBuffer(buffer);
    return 0;
}
