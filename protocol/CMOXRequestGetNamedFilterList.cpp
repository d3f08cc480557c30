/*
 * Carries the request for the server's named filters and the reply with the filters and their
 * timestamps. The reply reads its two optional lists in order and counts as incomplete until both
 * have been dealt with. The read returns 0 either way, so callers learn of a cut reply from
 * IsComplete.
 */
#include "protocol/CMOXRequestGetNamedFilterList.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

bool CMOXRequestGetNamedFilterList::ClearRequestDetails() {
    m_forEditing = false;
    return true;
}

int CMOXRequestGetNamedFilterList::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_forEditing ? 1 : 0);
    return 0;
}

int CMOXRequestGetNamedFilterList::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    m_forEditing = ZQReadU8(buffer) != 0;
    return 0;
}

CMOXRequestGetNamedFilterListResp::CMOXRequestGetNamedFilterListResp()
    : CZQRequestResponse(CMOXRequestGetNamedFilterList::kType) {}

CMOXRequestGetNamedFilterListResp::~CMOXRequestGetNamedFilterListResp() = default;

bool CMOXRequestGetNamedFilterListResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_filters.reset();
    m_timestamps.reset();
    // A cleared reply counts as complete; only a read can turn this false.
    m_complete = true;
    return true;
}

int CMOXRequestGetNamedFilterListResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_filters ? 1 : 0);
    if (m_filters) m_filters->WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_timestamps ? 1 : 0);
    if (m_timestamps) m_timestamps->WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestGetNamedFilterListResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_filters.reset();
    m_timestamps.reset();
    m_complete = false;
    // A buffer that ends here is a cut reply, not one without filters, so m_complete stays false.
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CMOXNamedFilterList> filters(new CMOXNamedFilterList());
        // The list is filled through a local pointer, so a partly read one is freed on return and
        // m_filters stays null.
        if (buffer.GetRemaining() < 4 || !filters->ReadFromReqBuffer(buffer)) return 0;
        m_filters = std::move(filters);
    }
    // When the reply ends here, the filters already read are kept although it is reported as
    // incomplete.
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        std::unique_ptr<CVRDateTimeList> timestamps(new CVRDateTimeList());
        if (buffer.GetRemaining() < 4 || !timestamps->ReadFromReqBuffer(buffer)) return 0;
        m_timestamps = std::move(timestamps);
    }
    m_complete = true;
    return 0;
}
