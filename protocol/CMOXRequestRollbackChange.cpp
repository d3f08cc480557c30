/*
 * Packs and unpacks the messages that preview the rollback of a changelist and roll back one of
 * its events. Both replies send their preview list through WritePreview and ReadPreview, which
 * must agree on the form of the presence value. The rollback request extends the file transfer
 * message, so the base fields come first in writing and in reading. A preview that is absent and
 * one that was cut both end as a null pointer.
 */
#include "protocol/CMOXRequestRollbackChange.h"

#include "records/CMOXRollbackChangePreview.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

namespace {

void WritePreview(CZQReqBuffer& buffer, const CMOXRollbackChangePreviewList* preview) {
    // The cast to short makes this value two bytes wide. ReadPreview takes a short, so a one-byte
    // flag here would shift the list behind it.
    buffer += static_cast<short>(preview ? 1 : 0);
    if (preview) preview->WriteMembersToReqBuffer(buffer);
}

// An i16 presence value and, when not 0, the list; null when absent or when
// it does not read completely.
std::unique_ptr<CMOXRollbackChangePreviewList> ReadPreview(CZQReqBuffer& buffer) {
    short present = 0;
    // Any value but 0 counts as present. A buffer that ends here gives null just like a 0, so
    // callers cannot tell the two apart.
    if (!buffer.GetDetail(&present) || present == 0) return nullptr;
    std::unique_ptr<CMOXRollbackChangePreviewList> list(new CMOXRollbackChangePreviewList());
    // The partly filled list is destroyed on return.
    if (!list->ReadMembersFromReqBuffer(buffer)) return nullptr;
    return list;
}

}  // namespace

CMOXRequestRollbackChangePreview::CMOXRequestRollbackChangePreview() : CZQRequest(kType) {}

bool CMOXRequestRollbackChangePreview::ClearRequestDetails() {
    m_mainline.Empty(0);
    m_changelistId = 0xFFFFFFFFu;
    return true;
}

int CMOXRequestRollbackChangePreview::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += static_cast<unsigned int>(m_changelistId);
    return 0;
}

int CMOXRequestRollbackChangePreview::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_mainline);
    m_changelistId = ZQReadU32(buffer, 0xFFFFFFFFu);
    return 0;
}

CMOXRequestRollbackChangePreviewResp::CMOXRequestRollbackChangePreviewResp()
    : CZQRequestResponse(CMOXRequestRollbackChangePreview::kType) {}
// Defined here, where CMOXRollbackChangePreviewList is a complete type: the header only declares
// it, and unique_ptr cannot delete an incomplete type.
CMOXRequestRollbackChangePreviewResp::~CMOXRequestRollbackChangePreviewResp() = default;

bool CMOXRequestRollbackChangePreviewResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_preview.reset();
    return true;
}

int CMOXRequestRollbackChangePreviewResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    WritePreview(buffer, m_preview.get());
    return 0;
}

int CMOXRequestRollbackChangePreviewResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    // The assignment deletes a preview from an earlier reply, even when the new one is null.
    m_preview = ReadPreview(buffer);
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestRollbackChange::CMOXRequestRollbackChange() : CZQRequestFileTransfer(kType) {}

bool CMOXRequestRollbackChange::ClearRequestDetails() {
    CZQRequestFileTransfer::ClearRequestDetails();
    m_mainline.Empty(0);
    m_changelistId = 0xFFFFFFFFu;
    m_eventId = 0xFFFFFFFFu;
    // 0 is neither kRollbackChange (9) nor kRollbackToVersion (10), so a sender has to set the
    // kind after clearing.
    m_kind = 0;
    m_comment.Empty(0);
    m_confirmed = 0;
    m_lastOfSeries = 0;
    return true;
}

int CMOXRequestRollbackChange::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestFileTransfer::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_mainline;
    buffer += static_cast<unsigned int>(m_changelistId);
    buffer += static_cast<unsigned int>(m_eventId);
    buffer += static_cast<short>(m_kind);
    buffer += m_comment;
    buffer += static_cast<unsigned char>(m_confirmed);
    buffer += static_cast<unsigned char>(m_lastOfSeries);
    return 0;
}

int CMOXRequestRollbackChange::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestFileTransfer::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_mainline);
    m_changelistId = ZQReadU32(buffer, 0xFFFFFFFFu);
    m_eventId = ZQReadU32(buffer, 0xFFFFFFFFu);
    // Starts at 0, so a kind from an earlier message is not kept when the buffer ends early.
    short kind = 0;
    buffer.GetDetail(&kind);
    m_kind = kind;
    buffer.GetDetail(m_comment);
    m_confirmed = ZQReadU8(buffer);
    m_lastOfSeries = ZQReadU8(buffer);
    return 0;
}

CMOXRequestRollbackChangeResp::CMOXRequestRollbackChangeResp()
    : CZQRequestResponse(CMOXRequestRollbackChange::kType) {}
CMOXRequestRollbackChangeResp::~CMOXRequestRollbackChangeResp() = default;

bool CMOXRequestRollbackChangeResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_message.Empty(0);
    m_preview.reset();
    return true;
}

int CMOXRequestRollbackChangeResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    // The message goes ahead of the preview and has no presence value of its own, so it is sent
    // also when there is no preview.
    buffer += m_message;
    WritePreview(buffer, m_preview.get());
    return 0;
}

int CMOXRequestRollbackChangeResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_preview.reset();
    buffer.GetDetail(m_message);
    m_preview = ReadPreview(buffer);
    return 0;
}
