/*
 * Packs and unpacks the messages that edit pending changelists and that open and close a commit
 * queue. Requests with fields start out cleared by their constructor; the sender fills the public
 * members, GetRequestDetailsIntoBuffer appends them and GetRequestDetailsFromBuffer takes them out
 * again. Values go into the buffer without names, so both methods of a pair must keep the same
 * order and widths. The closing request has no fields, while its response owns an optional result
 * list.
 */
#include "protocol/CMOXRequestChangelistQueue.h"

#include "records/CMOXChangelist.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

// ---------------------------------------------------------------- move or remove actions

CMOXRequestMoveRemoveEventsInChangelist::CMOXRequestMoveRemoveEventsInChangelist() : CZQRequest(kType) {
    CMOXRequestMoveRemoveEventsInChangelist::ClearRequestDetails();
}

// 0xFFFFFFFF stands for no changelist in both ids, so a cleared request names no source, and its
// target means removal instead of a move.
bool CMOXRequestMoveRemoveEventsInChangelist::ClearRequestDetails() {
    m_mainline.Empty(0);
    m_changelistId = 0xFFFFFFFFu;
    m_targetChangelistId = 0xFFFFFFFFu;
    m_repositoryPaths.EmptyListAndDeleteContents();
    m_fileNames.EmptyListAndDeleteContents();
    return true;
}

int CMOXRequestMoveRemoveEventsInChangelist::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += static_cast<unsigned int>(m_changelistId);
    buffer += static_cast<unsigned int>(m_targetChangelistId);
    m_repositoryPaths.WriteToReqBuffer(buffer);
    m_fileNames.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestMoveRemoveEventsInChangelist::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Both lists are emptied before reading, so names left from an earlier use of the object can't
    // mix with the new ones and upset the pairing by index.
    m_repositoryPaths.EmptyListAndDeleteContents();
    m_fileNames.EmptyListAndDeleteContents();
    buffer.GetDetail(m_mainline);
    m_changelistId = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_targetChangelistId = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_repositoryPaths.ReadFromReqBuffer(buffer);
    m_fileNames.ReadFromReqBuffer(buffer);
    return 0;
}

// ---------------------------------------------------------------- remove a changelist

CMOXRequestRemoveChangelist::CMOXRequestRemoveChangelist() : CZQRequest(kType) {
    CMOXRequestRemoveChangelist::ClearRequestDetails();
}

bool CMOXRequestRemoveChangelist::ClearRequestDetails() {
    m_changelistId = 0xFFFFFFFFu;
    m_mainline.Empty(0);
    return true;
}

int CMOXRequestRemoveChangelist::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_changelistId);
    buffer += m_mainline;
    return 0;
}

// The id is read before the mainline, the reverse of the other requests here that carry both; with
// their order, string data would be taken for the id.
int CMOXRequestRemoveChangelist::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_changelistId = ZQReadU32(buffer, 0xFFFFFFFFu);
    buffer.GetDetail(m_mainline);
    return 0;
}

// ---------------------------------------------------------------- commit queue

CMOXRequestStartChangelistCommitQueue::CMOXRequestStartChangelistCommitQueue() : CZQRequest(kType) {
    CMOXRequestStartChangelistCommitQueue::ClearRequestDetails();
}

bool CMOXRequestStartChangelistCommitQueue::ClearRequestDetails() {
    m_mainline.Empty(0);
    m_changelistId = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestStartChangelistCommitQueue::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += static_cast<unsigned int>(m_changelistId);
    return 0;
}

int CMOXRequestStartChangelistCommitQueue::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_mainline);
    m_changelistId = ZQReadU32(buffer, 0xFFFFFFFFu);
    return 0;
}

CMOXRequestEndChangelistCommitQueue::CMOXRequestEndChangelistCommitQueue() : CZQRequest(kType) {}

CMOXRequestEndChangelistCommitQueueResp::CMOXRequestEndChangelistCommitQueueResp()
    : CZQRequestResponse(CMOXRequestEndChangelistCommitQueue::kType) {
    CMOXRequestEndChangelistCommitQueueResp::ClearRequestDetails();
}

// Defaulted here because the header only forward-declares the result list, and unique_ptr needs
// the complete type to delete it.
CMOXRequestEndChangelistCommitQueueResp::~CMOXRequestEndChangelistCommitQueueResp() = default;

bool CMOXRequestEndChangelistCommitQueueResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_results.reset();
    m_attachStatus = 0;
    m_attachError.Empty(0);
    return true;
}

// Takes ownership and deletes a list set before. The pointer must come from new and must not be
// the list already held, which reset would delete.
void CMOXRequestEndChangelistCommitQueueResp::SetResults(CMOXCommitChangelistResultList* results) {
    m_results.reset(results);
}

int CMOXRequestEndChangelistCommitQueueResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    // Tells the reader whether a list follows: without results a 0 goes out and the attach status
    // comes straight after it.
    buffer += static_cast<unsigned char>(m_results ? 1 : 0);
    if (m_results) m_results->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_attachStatus);
    buffer += m_attachError;
    return 0;
}

int CMOXRequestEndChangelistCommitQueueResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // The old list is dropped first, so null afterwards means that the byte was zero or that the
    // new list did not read completely; the return value is 0 in both cases.
    m_results.reset();
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXCommitChangelistResultList> results(new CMOXCommitChangelistResultList());
        // A list that does not read completely is not kept.
        if (results->ReadFromReqBuffer(buffer)) m_results = std::move(results);
    }
    m_attachStatus = ZQReadU8(buffer);
    buffer.GetDetail(m_attachError);
    return 0;
}
