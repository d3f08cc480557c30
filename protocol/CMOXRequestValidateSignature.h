// Electronic signatures: checking the components of a signature before a
// change that requires one, and receiving the signature record to attach.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

class CElectronicSignature;

// Type 1840: user name and password (both scrambled like a password),
// reason, mainline, u8 option, two byte blocks (u32 length and bytes), u32
// failed attempts so far.
class CMOXRequestValidateSignature : public CZQRequest {
public:
    static constexpr uint16_t kType = 1840;

    CMOXRequestValidateSignature();
    ~CMOXRequestValidateSignature() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_userName;
    CZQString m_password;
    CZQString m_reason;
    CZQString m_mainline;
    uint8_t m_option = 0;
    CZQString m_firstBlock;
    CZQString m_secondBlock;
    uint32_t m_failedAttempts = 0;
};

// Type 1840: u8 presence and the signature, u8 logged off, u32 failed
// attempts, u8 option.
class CMOXRequestValidateSignatureResp : public CZQRequestResponse {
public:
    CMOXRequestValidateSignatureResp();
    ~CMOXRequestValidateSignatureResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // Null when the reply carries none; owned.
    CElectronicSignature* GetSignature() const { return m_signature.get(); }
    void SetSignature(CElectronicSignature* signature);
    // Hands the signature over to the caller.
    CElectronicSignature* ReleaseSignature() { return m_signature.release(); }

    uint8_t m_loggedOff = 0;
    uint32_t m_failedAttempts = 0;
    uint8_t m_option = 0;

private:
    std::unique_ptr<CElectronicSignature> m_signature;
};
