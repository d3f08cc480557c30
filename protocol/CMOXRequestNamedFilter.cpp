/*
 * Serialises the messages that fetch, add or change, and delete named filters. A reader takes its
 * fields in the order its writer put them, so the two must change together. A filter travels
 * behind a presence byte, written by WriteIfExists and read back by ReadFilter, for the fetch
 * reply and the add/edit request alike. The readers return 0 whatever they found, so a caller
 * learns of a filter that did not arrive from m_filter, not from the return value.
 */
#include "protocol/CMOXRequestNamedFilter.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"
#include "protocol/MOXOptionalPayload.h"

namespace {

// A filter behind its presence byte, kept only when it read completely.
void ReadFilter(CZQReqBuffer& buffer, CZQOptionalRecord<CMOXNamedFilter>& out) {
    MOXOptionalPayload::Read(
        buffer, out, [] { return new CMOXNamedFilter(); },
        [](CMOXNamedFilter& filter, CZQReqBuffer& b) { return filter.ReadFromReqBuffer(b); });
}

}  // namespace

CMOXRequestGetNamedFilter::CMOXRequestGetNamedFilter() : CZQRequest(kType) {}

bool CMOXRequestGetNamedFilter::ClearRequestDetails() {
    // Same value as the member's initialiser and the reader's preset, so a cleared request matches
    // a new one.
    m_filterId = 0xFFFFFFFFu;
    m_text = CZQString();
    return true;
}

int CMOXRequestGetNamedFilter::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_filterId);
    buffer += m_text;
    return 0;
}

int CMOXRequestGetNamedFilter::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Preset so that the id is defined even if GetDetail stores nothing.
    unsigned int id = 0xFFFFFFFFu;
    buffer.GetDetail(&id);
    m_filterId = id;
    buffer.GetDetail(m_text);
    return 0;
}

CMOXRequestGetNamedFilterResp::CMOXRequestGetNamedFilterResp() : CZQRequestResponse(CMOXRequestGetNamedFilter::kType) {}

bool CMOXRequestGetNamedFilterResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_filter.Reset();
    return true;
}

int CMOXRequestGetNamedFilterResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    SerializeUtils::WriteIfExists(m_filter.Get(), buffer);
    return 0;
}

int CMOXRequestGetNamedFilterResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // The base response's fields come first on the wire and must be taken off before the presence
    // byte can be found.
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    ReadFilter(buffer, m_filter);
    return 0;
}

CMOXRequestAddEditNamedFilter::CMOXRequestAddEditNamedFilter() : CZQRequest(kType) {}

bool CMOXRequestAddEditNamedFilter::ClearRequestDetails() {
    m_filter.Reset();
    return true;
}

int CMOXRequestAddEditNamedFilter::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    SerializeUtils::WriteIfExists(m_filter.Get(), buffer);
    return 0;
}

int CMOXRequestAddEditNamedFilter::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ReadFilter(buffer, m_filter);
    return 0;
}

CMOXRequestDeleteNamedFilter::CMOXRequestDeleteNamedFilter() : CZQRequest(kType) {}

bool CMOXRequestDeleteNamedFilter::ClearRequestDetails() {
    m_filterIds.Clear();
    return true;
}

int CMOXRequestDeleteNamedFilter::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    m_filterIds.WriteToReqBuffer(buffer);
    return 0;
}

int CMOXRequestDeleteNamedFilter::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    // Ids from an earlier use of this request are dropped before the new ones are read.
    m_filterIds.Clear();
    m_filterIds.ReadFromReqBuffer(buffer);
    return 0;
}
