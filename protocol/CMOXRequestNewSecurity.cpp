#include "protocol/CMOXRequestNewSecurity.h"

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"
#include "records/CMOXNewSecurity.h"

TMOX_REGISTER_REQUEST(CMOXRequestGetNewSecurityObject, CMOXRequestGetNewSecurityObject::kType);
TMOX_REGISTER_RESPONSE(CMOXRequestGetNewSecurityObjectResp, CMOXRequestGetNewSecurityObject::kType);

CMOXRequestGetNewSecurityObjectResp::CMOXRequestGetNewSecurityObjectResp()
    : CZQRequestResponse(CMOXRequestGetNewSecurityObject::kType) {}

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
