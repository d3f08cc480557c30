/*
 * Carries two exchanges: a branch comparison delivered page by page, and a query for the change
 * times of several branches. For the comparison, the continuation text and the two counters appear
 * in both request and reply, which is how progress passes from one page to the next. The time
 * query keeps one pointer for reading its ids and a separate owner that is filled only when the
 * ids came from a buffer. Lists that fail to read are dropped whole, and the readers return 0
 * either way.
 */
#include "protocol/CMOXRequestGetBranchDiff.h"

#include "records/CMOXBranchDiffResultsObj.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

CMOXRequestGetBranchDiff::CMOXRequestGetBranchDiff() : CZQRequest(kType) {}

bool CMOXRequestGetBranchDiff::ClearRequestDetails() {
    m_firstBranch.Empty(0);
    m_secondBranch.Empty(0);
    m_repository.Empty(0);
    // With the paging fields below also emptied, a cleared request asks for a first page.
    m_recursive = m_paged = 0;
    m_continuation.Empty(0);
    m_itemsDone = m_itemsTotal = 0;
    return true;
}

int CMOXRequestGetBranchDiff::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_firstBranch;
    buffer += m_secondBranch;
    buffer += m_repository;
    buffer += static_cast<unsigned char>(m_recursive);
    buffer += static_cast<unsigned char>(m_paged);
    // For a following page, the caller puts the previous reply's continuation and counters here
    // before sending. Nothing in this class copies them over.
    buffer += m_continuation;
    buffer += static_cast<unsigned int>(m_itemsDone);
    buffer += static_cast<unsigned int>(m_itemsTotal);
    return 0;
}

int CMOXRequestGetBranchDiff::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_firstBranch);
    buffer.GetDetail(m_secondBranch);
    buffer.GetDetail(m_repository);
    m_recursive = ZQReadU8(buffer);
    m_paged = ZQReadU8(buffer);
    buffer.GetDetail(m_continuation);
    m_itemsDone = ZQReadU32(buffer, 0);
    m_itemsTotal = ZQReadU32(buffer, 0);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestGetBranchDiffResp::CMOXRequestGetBranchDiffResp() : CZQRequestResponse(CMOXRequestGetBranchDiff::kType) {}
CMOXRequestGetBranchDiffResp::~CMOXRequestGetBranchDiffResp() = default;

bool CMOXRequestGetBranchDiffResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_continuation.Empty(0);
    m_itemsDone = m_itemsTotal = 0;
    m_results.reset();
    return true;
}

int CMOXRequestGetBranchDiffResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    // Set ahead of the first append, so the whole reply is written under this block size.
    buffer.SetBlockSize(4096);
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_continuation;
    buffer += static_cast<unsigned int>(m_itemsDone);
    buffer += static_cast<unsigned int>(m_itemsTotal);
    buffer += static_cast<unsigned char>(m_results ? 1 : 0);
    if (m_results) m_results->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetBranchDiffResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // Reset first, so a reply without rows does not leave the previous page's rows in place.
    m_results.reset();
    buffer.GetDetail(m_continuation);
    m_itemsDone = ZQReadU32(buffer, 0);
    m_itemsTotal = ZQReadU32(buffer, 0);
    if (!ZQReadU8(buffer)) return 0;
    m_results.reset(new CMOXBranchDiffResultsList());
    // A page is kept whole or not at all. The continuation and counters read above stay set even
    // when the rows are dropped, so null rows alone do not mean that the paging has ended.
    if (!m_results->ReadFromReqBuffer(buffer)) m_results.reset();
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestCheckBranchTimestamps::CMOXRequestCheckBranchTimestamps() : CZQRequest(kType) {}
CMOXRequestCheckBranchTimestamps::~CMOXRequestCheckBranchTimestamps() = default;

bool CMOXRequestCheckBranchTimestamps::ClearRequestDetails() {
    m_mainlineId.Empty(0);
    // This pointer may refer to the owned array, so the two are cleared together; otherwise it
    // would outlive what it points to.
    m_ids = nullptr;
    m_ownedIds.reset();
    return true;
}

void CMOXRequestCheckBranchTimestamps::SetBranchIds(const CAdvDynamicArray* ids) {
    // An array read earlier is freed, and the new one is only borrowed, so this class does not
    // delete it.
    m_ownedIds.reset();
    m_ids = ids;
}

int CMOXRequestCheckBranchTimestamps::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainlineId;
    // The pointer covers borrowed and owned ids alike, so a request that was read from a buffer
    // can be written again unchanged.
    buffer += static_cast<unsigned char>(m_ids ? 1 : 0);
    if (m_ids) m_ids->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestCheckBranchTimestamps::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Both are cleared before anything is read, so a missing or rejected array leaves the request
    // without ids.
    m_ids = nullptr;
    m_ownedIds.reset();
    buffer.GetDetail(m_mainlineId);
    if (!ZQReadU8(buffer)) return 0;
    std::unique_ptr<CAdvDynamicArray> ids(new CAdvDynamicArray(4));
    // The item size comes from the data, so it is checked before the items can be used as 4-byte
    // ids. An array whose first item is 8 bytes is refused, while an empty one passes because it
    // has no item to measure.
    if (!ids->ReadFromReqBuffer(buffer) || (ids->GetCount() > 0 && ids->GetItemSize(1) != 4)) return 0;
    m_ownedIds = std::move(ids);
    // Taken from the owner after the move, since the local pointer is null by then.
    m_ids = m_ownedIds.get();
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestCheckBranchTimestampsResp::CMOXRequestCheckBranchTimestampsResp()
    : CZQRequestResponse(CMOXRequestCheckBranchTimestamps::kType) {}
CMOXRequestCheckBranchTimestampsResp::~CMOXRequestCheckBranchTimestampsResp() = default;

bool CMOXRequestCheckBranchTimestampsResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_mainlineId.Empty(0);
    m_timestamps.reset();
    return true;
}

int CMOXRequestCheckBranchTimestampsResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_mainlineId;
    buffer += static_cast<unsigned char>(m_timestamps ? 1 : 0);
    if (m_timestamps) m_timestamps->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestCheckBranchTimestampsResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // Times match the request's ids by position alone, so an old list must not remain when this
    // reply brings none.
    m_timestamps.reset();
    buffer.GetDetail(m_mainlineId);
    if (!ZQReadU8(buffer)) return 0;
    m_timestamps.reset(new CVRDateTimeList());
    // A shortened list is dropped too; null then means either no times sent or times that did not
    // read in full.
    if (!m_timestamps->ReadFromReqBuffer(buffer)) m_timestamps.reset();
    return 0;
}
