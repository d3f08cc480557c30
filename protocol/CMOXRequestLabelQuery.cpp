#include "protocol/CMOXRequestLabelQuery.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"
#include "protocol/MOXIdList.h"
#include "protocol/MOXOptionalPayload.h"

// ---------------------------------------------------------------------------
// History

CMOXRequestGetLabelHistory::CMOXRequestGetLabelHistory() : CZQRequest(kType) {}

int CMOXRequestGetLabelHistory::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_labelId);
    buffer += m_mainline;
    return 0;
}

int CMOXRequestGetLabelHistory::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_labelId = ZQReadU32(buffer, 0xFFFFFFFFu);
    buffer.GetDetail(m_mainline);
    return 0;
}

CMOXRequestGetLabelHistoryResp::CMOXRequestGetLabelHistoryResp()
    : CZQRequestResponse(CMOXRequestGetLabelHistory::kType) {}

bool CMOXRequestGetLabelHistoryResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_events.Reset();
    return true;
}

int CMOXRequestGetLabelHistoryResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WriteIfExists(m_events.Get(), buffer);
    return 0;
}

int CMOXRequestGetLabelHistoryResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    MOXOptionalPayload::ReadList(buffer, m_events);
    return 0;
}

// ---------------------------------------------------------------------------
// Label files

CMOXRequestGetLabelFiles::CMOXRequestGetLabelFiles() : CZQRequest(kType) {
    CMOXRequestGetLabelFiles::ClearRequestDetails();
}

bool CMOXRequestGetLabelFiles::ClearRequestDetails() {
    m_labelId = 0;
    m_mainline = CZQString();
    m_position = 0;
    return true;
}

int CMOXRequestGetLabelFiles::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_labelId);
    buffer += m_mainline;
    buffer += static_cast<unsigned int>(m_position);
    return 0;
}

int CMOXRequestGetLabelFiles::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_labelId = ZQReadU32(buffer, 0);
    buffer.GetDetail(m_mainline);
    m_position = ZQReadU32(buffer, 0);
    return 0;
}

CMOXRequestGetLabelFilesResp::CMOXRequestGetLabelFilesResp() : CZQRequestResponse(CMOXRequestGetLabelFiles::kType) {}

bool CMOXRequestGetLabelFilesResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_files.Reset();
    m_nextPosition = 0;
    m_total = kMOXNoTotal;
    return true;
}

int CMOXRequestGetLabelFilesResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WriteIfExists(m_files.Get(), buffer);
    buffer += static_cast<unsigned int>(m_nextPosition);
    buffer += static_cast<unsigned int>(m_total);
    return 0;
}

int CMOXRequestGetLabelFilesResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    if (!MOXOptionalPayload::ReadList(buffer, m_files)) return 0;
    m_nextPosition = ZQReadU32(buffer, 0);
    m_total = ZQReadU32(buffer, kMOXNoTotal);
    return 0;
}

// ---------------------------------------------------------------------------
// Label differences

CMOXRequestDiffLabel::CMOXRequestDiffLabel() : CZQRequest(kType) {}

int CMOXRequestDiffLabel::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_firstLabelId);
    buffer += static_cast<unsigned int>(m_secondLabelId);
    buffer += m_mainline;
    buffer += static_cast<unsigned int>(m_position);
    return 0;
}

int CMOXRequestDiffLabel::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_firstLabelId = ZQReadU32(buffer, 0);
    m_secondLabelId = ZQReadU32(buffer, 0);
    buffer.GetDetail(m_mainline);
    m_position = ZQReadU32(buffer, 0);
    return 0;
}

CMOXRequestDiffLabelResp::CMOXRequestDiffLabelResp() : CZQRequestResponse(CMOXRequestDiffLabel::kType) {}

bool CMOXRequestDiffLabelResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_differences.Reset();
    m_nextPosition = 0;
    m_total = kMOXNoTotal;
    return true;
}

int CMOXRequestDiffLabelResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer.SetBlockSize(4096);  // comparisons are long: grow in larger steps
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WriteIfExists(m_differences.Get(), buffer);
    buffer += static_cast<unsigned int>(m_nextPosition);
    buffer += static_cast<unsigned int>(m_total);
    return 0;
}

int CMOXRequestDiffLabelResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    if (!MOXOptionalPayload::ReadList(buffer, m_differences)) return 0;
    m_nextPosition = ZQReadU32(buffer, 0);
    m_total = ZQReadU32(buffer, kMOXNoTotal);
    return 0;
}

// ---------------------------------------------------------------------------
// Label list in the legacy form

CMOXRequestGetLabelList::CMOXRequestGetLabelList() : CZQRequest(kType) {}

int CMOXRequestGetLabelList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    return 0;
}

int CMOXRequestGetLabelList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_mainline);
    return 0;
}

CMOXRequestGetLabelListResp::CMOXRequestGetLabelListResp() : CZQRequestResponse(CMOXRequestGetLabelList::kType) {}

bool CMOXRequestGetLabelListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_labels.Reset();
    m_mainlines.Reset();
    m_labelLists.Reset();
    return true;
}

int CMOXRequestGetLabelListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WriteIfExists(m_labels.Get(), buffer);
    SerializeUtils::WriteIfExists(m_mainlines.Get(), buffer);
    SerializeUtils::WriteIfExists(m_labelLists.Get(), buffer);
    return 0;
}

int CMOXRequestGetLabelListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    if (!MOXOptionalPayload::ReadList(buffer, m_labels)) return 0;
    if (!MOXOptionalPayload::ReadList(buffer, m_mainlines)) return 0;
    MOXOptionalPayload::ReadList(buffer, m_labelLists);
    return 0;
}

// ---------------------------------------------------------------------------
// Legacy labels

CMOXRequestGetOldLabelList::CMOXRequestGetOldLabelList() : CZQRequest(kType) {}

int CMOXRequestGetOldLabelList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    return 0;
}

int CMOXRequestGetOldLabelList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_mainline);
    return 0;
}

CMOXRequestGetOldLabelListResp::CMOXRequestGetOldLabelListResp()
    : CZQRequestResponse(CMOXRequestGetOldLabelList::kType) {}

bool CMOXRequestGetOldLabelListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_labels.Reset();
    return true;
}

int CMOXRequestGetOldLabelListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WriteIfExists(m_labels.Get(), buffer);
    return 0;
}

int CMOXRequestGetOldLabelListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    MOXOptionalPayload::ReadList(buffer, m_labels);
    return 0;
}

CMOXRequestDeleteOldLabelList::CMOXRequestDeleteOldLabelList() : CZQRequest(kType) {}

int CMOXRequestDeleteOldLabelList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    MOXIdList::Write(m_labelIds, buffer);
    buffer += m_mainline;
    return 0;
}

int CMOXRequestDeleteOldLabelList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    if (!MOXIdList::Read(m_labelIds, buffer)) return 1;
    buffer.GetDetail(m_mainline);
    return 0;
}

CMOXRequestGetOldLabelBranchList::CMOXRequestGetOldLabelBranchList() : CZQRequest(kType) {}

int CMOXRequestGetOldLabelBranchList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_labelId);
    buffer += m_mainline;
    return 0;
}

int CMOXRequestGetOldLabelBranchList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_labelId = ZQReadU32(buffer, 0xFFFFFFFFu);
    buffer.GetDetail(m_mainline);
    return 0;
}

CMOXRequestGetOldLabelBranchListResp::CMOXRequestGetOldLabelBranchListResp()
    : CZQRequestResponse(CMOXRequestGetOldLabelBranchList::kType) {}

bool CMOXRequestGetOldLabelBranchListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_branchIds.clear();
    m_fileCounts.clear();
    m_complete = true;
    return true;
}

// No base fields: the body is the two lists.
int CMOXRequestGetOldLabelBranchListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    MOXIdList::Write(m_branchIds, buffer);
    MOXIdList::Write(m_fileCounts, buffer);
    return 0;
}

int CMOXRequestGetOldLabelBranchListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // A refusal comes in the common form (status, session id, error text)
    // and carries no lists.
    if (HasRequestFlags(CZQReqBuffer::kFlagFailure)) {
        m_complete = false;
        return CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    }
    m_complete = MOXIdList::Read(m_branchIds, buffer) && MOXIdList::Read(m_fileCounts, buffer);
    return m_complete ? 0 : 1;
}

CMOXRequestUpgradeOldLabelList::CMOXRequestUpgradeOldLabelList() : CZQRequest(kType) {}

int CMOXRequestUpgradeOldLabelList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    MOXIdList::Write(m_labelIds, buffer);
    MOXIdList::Write(m_branchIds, buffer);
    buffer += m_description;
    buffer += m_mainline;
    return 0;
}

int CMOXRequestUpgradeOldLabelList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    if (!MOXIdList::Read(m_labelIds, buffer) || !MOXIdList::Read(m_branchIds, buffer)) return 1;
    buffer.GetDetail(m_description);
    buffer.GetDetail(m_mainline);
    return 0;
}
