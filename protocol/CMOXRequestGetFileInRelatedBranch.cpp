#include "protocol/CMOXRequestGetFileInRelatedBranch.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/MOXOptionalPayload.h"

CMOXRequestGetFileInRelatedBranch::CMOXRequestGetFileInRelatedBranch() : CZQRequest(kType) {}

bool CMOXRequestGetFileInRelatedBranch::ClearRequestDetails() {
    for (CZQString* s : {&m_branch, &m_filePath, &m_version, &m_relatedBranch}) s->Empty(0);
    return true;
}

bool CMOXRequestGetFileInRelatedBranch::ValidateRequestDetails() {
    return !m_branch.IsEmpty() && !m_filePath.IsEmpty() && !m_version.IsEmpty() && !m_relatedBranch.IsEmpty();
}

int CMOXRequestGetFileInRelatedBranch::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    for (const CZQString* s : {&m_branch, &m_filePath, &m_version, &m_relatedBranch}) buffer += *s;
    return 0;
}

int CMOXRequestGetFileInRelatedBranch::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    for (CZQString* s : {&m_branch, &m_filePath, &m_version, &m_relatedBranch}) buffer.GetDetail(*s);
    return 0;
}

CMOXRequestGetFileInRelatedBranchResp::CMOXRequestGetFileInRelatedBranchResp()
    : CZQRequestResponse(CMOXRequestGetFileInRelatedBranch::kType) {}

bool CMOXRequestGetFileInRelatedBranchResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_relatedVersion.Empty(0);
    m_file.Reset();
    m_relatedBranchName.Empty(0);
    return true;
}

int CMOXRequestGetFileInRelatedBranchResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_relatedVersion;
    buffer += static_cast<unsigned char>(m_file.Get() ? 1 : 0);
    if (m_file.Get()) m_file.Get()->WriteMembersToReqBuffer(buffer);
    buffer += m_relatedBranchName;
    return 0;
}

int CMOXRequestGetFileInRelatedBranchResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_relatedVersion);
    // A cut item leaves the branch name unread: it would be misread.
    const bool whole = MOXOptionalPayload::Read(
        buffer, m_file, [] { return new CMOXFileListObj(); },
        [](CMOXFileListObj& item, CZQReqBuffer& b) { return item.ReadMembersFromReqBuffer(b); });
    if (whole) buffer.GetDetail(m_relatedBranchName);
    return 0;
}
