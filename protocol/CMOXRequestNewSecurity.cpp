/*
 * Serialises two security replies, both of which send the base response, then a presence byte and
 * a record. The 1610 reply leaves its security to the logon record helpers and adds a list of
 * timestamps; the 1545 reply handles its CMOXSecurity itself. Both readers return 0 even when the
 * record is cut short, so a caller has to ask GetReadError or IsComplete before relying on the
 * result.
 */
#include "protocol/CMOXRequestNewSecurity.h"

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXSecurity.h"

CMOXRequestGetNewSecurityObjectResp::CMOXRequestGetNewSecurityObjectResp()
    : CZQRequestResponse(CMOXRequestGetNewSecurityObject::kType) {}

// Defaulted here because the header only forward declares CVRDateTimeList, and unique_ptr needs
// the complete type to delete it.
CMOXRequestGetNewSecurityObjectResp::~CMOXRequestGetNewSecurityObjectResp() = default;

bool CMOXRequestGetNewSecurityObjectResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_records.Reset();
    m_serverTimestamps.reset();
    return true;
}

int CMOXRequestGetNewSecurityObjectResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    MOXLogonRecordWire::WriteSecurity(m_records.m_security.get(), buffer);
    SerializeUtils::WriteIfExists(m_serverTimestamps.get(), buffer);
    return 0;
}

int CMOXRequestGetNewSecurityObjectResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_records.Reset();
    m_serverTimestamps.reset();
    if (!MOXLogonRecordWire::ReadSecurity(buffer, m_records)) return 0;
    unsigned char present = 0;
    if (buffer.GetDetail(&present) && present) {
        m_serverTimestamps.reset(new CVRDateTimeList());
        m_serverTimestamps->ReadFromReqBuffer(buffer);
    }
    return 0;
}

// ---------------------------------------------------------------------------

CMOXRequestFetchSecurityObjectResp::CMOXRequestFetchSecurityObjectResp()
    : CZQRequestResponse(CMOXRequestFetchSecurityObject::kType) {}

CMOXRequestFetchSecurityObjectResp::~CMOXRequestFetchSecurityObjectResp() = default;

bool CMOXRequestFetchSecurityObjectResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_security.reset();
    m_complete = true;
    return true;
}

int CMOXRequestFetchSecurityObjectResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned char>(m_security ? 1 : 0);
    if (m_security) m_security->WriteMembersToReqBuffer(buffer);
    return 0;
}

int CMOXRequestFetchSecurityObjectResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_security.reset();
    // Stays false until the end is reached, so both early returns report a cut reply. A presence
    // byte of 0 gives a complete reply with a null m_security, which keeps "none sent" apart from
    // "cut".
    m_complete = false;
    if (buffer.GetRemaining() < 1) return 0;
    if (ZQReadU8(buffer)) {
        auto security = std::make_unique<CMOXSecurity>();
        // Read into a local first, so m_security never holds a half-read record.
        if (!security->ReadMembersFromReqBuffer(buffer)) return 0;
        m_security = std::move(security);
    }
    m_complete = true;
    return 0;
}
