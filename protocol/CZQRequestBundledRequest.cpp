/*
 * Holds the members of a bundle and encodes the bundle's own fields; the members themselves are
 * not written here. The member count is a separate field from the list: adding, taking out and
 * validating set it from the list, while decoding sets it from the buffer without creating
 * members. The encoders write that field, so it must match the list by then.
 */
#include "protocol/CZQRequestBundledRequest.h"

#include "foundation/wire/CZQReqBuffer.h"

// ---------------------------------------------------------------------------
// CZQRequestBundledRequest

CZQRequestBundledRequest::CZQRequestBundledRequest(uint16_t type) : CZQRequest(type) {
    m_flags |= CZQReqBuffer::kFlagBundleFollows;
    CZQRequestBundledRequest::ClearRequestDetails();
}

CZQRequestBundledRequest::~CZQRequestBundledRequest() {
    // Members go in list order.
    for (auto& member : m_members) member.reset();
}

bool CZQRequestBundledRequest::ClearRequestDetails() { return true; }

bool CZQRequestBundledRequest::ValidateRequestDetails() {
    m_memberCount = GetRequestCount();
    return true;
}

int CZQRequestBundledRequest::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_memberCount);
    buffer += m_bundleFlag;
    buffer += static_cast<unsigned int>(m_memberBytes.size());
    for (uint8_t b : m_memberBytes) buffer += static_cast<unsigned char>(b);
    return 0;
}

int CZQRequestBundledRequest::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned int count = 0;
    buffer.GetDetail(&count);
    m_memberCount = count;
    bool flag = true;
    if (buffer.GetDetail(&flag)) m_bundleFlag = flag;
    unsigned int byteCount = 0;
    buffer.GetDetail(&byteCount);
    m_memberBytes.clear();
    // One byte per entry: never more entries than bytes remain.
    if (byteCount > buffer.GetRemaining()) byteCount = 0;
    // A byte count beyond the remaining data was set to 0 above, so it yields an empty list, not a
    // shortened one.
    m_memberBytes.resize(byteCount);
    if (byteCount) buffer.GetDetail(m_memberBytes.data(), byteCount);
    return 0;
}

// Replaces a count read from a buffer: after decoding a count of 3, the first member added makes
// it 1. A caller that adds received members must save the announced count first.
uint32_t CZQRequestBundledRequest::AddRequest(CZQRequest* request) {
    if (request) m_members.emplace_back(request);
    m_memberCount = GetRequestCount();
    return m_memberCount;
}

CZQRequest* CZQRequestBundledRequest::GetRequestAt(uint32_t index) const {
    // Index 0 is refused before the subtraction below could wrap. The pointer returned stays owned
    // by the bundle.
    if (index < 1 || index > m_members.size()) return nullptr;
    return m_members[index - 1].get();
}

// The returned owner is discarded, which deletes the member at once.
void CZQRequestBundledRequest::RemoveRequestAt(uint32_t index) { TakeRequestAt(index); }

std::unique_ptr<CZQRequest> CZQRequestBundledRequest::TakeRequestAt(uint32_t index) {
    if (index < 1 || index > m_members.size()) return nullptr;
    // Moved out before the erase, which would otherwise delete the member. Later members move
    // down: after taking 2 of 3, the former third is at index 2.
    std::unique_ptr<CZQRequest> member = std::move(m_members[index - 1]);
    m_members.erase(m_members.begin() + (index - 1));
    m_memberCount = GetRequestCount();
    return member;
}

// ---------------------------------------------------------------------------
// CZQRequestBundledRequestResponse

CZQRequestBundledRequestResponse::CZQRequestBundledRequestResponse(uint16_t type) : CZQRequestResponse(type) {
    m_flags |= CZQReqBuffer::kFlagBundleFollows;
    CZQRequestBundledRequestResponse::ClearRequestDetails();
}

CZQRequestBundledRequestResponse::~CZQRequestBundledRequestResponse() {
    for (auto& member : m_members) member.reset();
}

bool CZQRequestBundledRequestResponse::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    return true;
}

bool CZQRequestBundledRequestResponse::ValidateRequestDetails() {
    m_memberCount = GetResponseCount();
    return true;
}

int CZQRequestBundledRequestResponse::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned int>(m_memberCount);
    return 0;
}

int CZQRequestBundledRequestResponse::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    unsigned int count = 0;
    buffer.GetDetail(&count);
    m_memberCount = count;
    return 0;
}

// As with AddRequest, the count now follows the list, even for a null response, which adds nothing
// and is returned as null.
CZQRequestResponse* CZQRequestBundledRequestResponse::AddResponse(CZQRequestResponse* response) {
    if (response) m_members.emplace_back(response);
    m_memberCount = GetResponseCount();
    return response;
}

CZQRequestResponse* CZQRequestBundledRequestResponse::GetResponseAt(uint32_t index) const {
    if (index < 1 || index > m_members.size()) return nullptr;
    return m_members[index - 1].get();
}
