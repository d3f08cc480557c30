#include "protocol/CMOXRequestValidateSignature.h"

#include "foundation/records/CEmailTemplate.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqDetailReads.h"

CMOXRequestValidateSignature::CMOXRequestValidateSignature() : CZQRequest(kType) {
    CMOXRequestValidateSignature::ClearRequestDetails();
}

CMOXRequestValidateSignature::~CMOXRequestValidateSignature() {
    // The password does not stay behind in freed memory.
    m_password.ClearBuffer();
    m_password.FreeString();
}

bool CMOXRequestValidateSignature::ClearRequestDetails() {
    m_userName.Empty(0);
    m_password.ClearBuffer();
    m_password.FreeString();
    m_reason.Empty(0);
    m_mainline.Empty(0);
    m_option = 0;
    m_firstBlock.Empty(0);
    m_secondBlock.Empty(0);
    m_failedAttempts = 0;
    return true;
}

int CMOXRequestValidateSignature::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    EncryptAndAddPasswordStringToRequestBuffer(buffer, m_userName);
    EncryptAndAddPasswordStringToRequestBuffer(buffer, m_password);
    buffer += m_reason;
    buffer += m_mainline;
    buffer += static_cast<unsigned char>(m_option);
    buffer += m_firstBlock;
    buffer += m_secondBlock;
    buffer += static_cast<unsigned int>(m_failedAttempts);
    return 0;
}

int CMOXRequestValidateSignature::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    GetAndDecryptPasswordStringFromRequestBuffer(buffer, m_userName);
    GetAndDecryptPasswordStringFromRequestBuffer(buffer, m_password);
    buffer.GetDetail(m_reason);
    buffer.GetDetail(m_mainline);
    m_option = ZQReadU8(buffer);
    buffer.GetDetail(m_firstBlock);
    buffer.GetDetail(m_secondBlock);
    m_failedAttempts = ZQReadU32(buffer, 0);
    return 0;
}

CMOXRequestValidateSignatureResp::CMOXRequestValidateSignatureResp()
    : CZQRequestResponse(CMOXRequestValidateSignature::kType) {
    CMOXRequestValidateSignatureResp::ClearRequestDetails();
}

CMOXRequestValidateSignatureResp::~CMOXRequestValidateSignatureResp() = default;

bool CMOXRequestValidateSignatureResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_signature.reset();
    m_loggedOff = 0;
    m_failedAttempts = 0;
    m_option = 0;
    return true;
}

void CMOXRequestValidateSignatureResp::SetSignature(CElectronicSignature* signature) { m_signature.reset(signature); }

int CMOXRequestValidateSignatureResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    CElectronicSignature::WriteOptional(buffer, m_signature.get());
    buffer += static_cast<unsigned char>(m_loggedOff);
    buffer += static_cast<unsigned int>(m_failedAttempts);
    buffer += static_cast<unsigned char>(m_option);
    return 0;
}

int CMOXRequestValidateSignatureResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    m_signature = CElectronicSignature::ReadOptional(buffer);
    m_loggedOff = ZQReadU8(buffer);
    m_failedAttempts = ZQReadU32(buffer, 0);
    m_option = ZQReadU8(buffer);
    return 0;
}
