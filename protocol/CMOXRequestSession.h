// Session messages beside the two-step logon: the single sign-on target, the
// logoff and the one-step logon that the factory still reads, the password
// change, the end-of-batch notice, and the server's connection-settings file
// and key-pair regeneration.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"
#include "protocol/CMOXRequestLogon.h"
#include "protocol/CZQRequestConnect.h"

class CClientAuthData;
class CVRDateTimeList;

// A response whose only field is one text.
class CMOXRequestOneTextResp : public CZQRequestResponse {
public:
    explicit CMOXRequestOneTextResp(uint16_t type) : CZQRequestResponse(type) {}
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_text;
};

// Type 392: asks for the server's single sign-on service target.
class CZQRequestGetTargetForSSO : public CZQRequestNoFields {
public:
    static constexpr uint16_t kType = 392;
    CZQRequestGetTargetForSSO() : CZQRequestNoFields(kType) {}
};

class CZQRequestGetTargetForSSOResp : public CMOXRequestOneTextResp {
public:
    CZQRequestGetTargetForSSOResp() : CMOXRequestOneTextResp(CZQRequestGetTargetForSSO::kType) {}
    // Grows the buffer in 4096-byte steps, then writes the text.
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    const CZQString& GetServiceTarget() const { return m_text; }
};

// Type 1536: the one-step logon of older clients; read by the factory only.
class CMOXRequestLogon : public CZQRequest {
public:
    static constexpr uint16_t kType = 1536;
    static constexpr uint32_t kPadding = 250;

    CMOXRequestLogon();
    ~CMOXRequestLogon() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // Attaches credentials; owns them when owns is true.
    void SetAuthData(CClientAuthData* data, bool owns);
    CClientAuthData* GetAuthData() const { return m_authData; }

    CZQString m_firstText;
    CZQString m_password;  // scrambled on the wire; never logged
    CZQString m_secondText;
    uint8_t m_firstValue = 0;
    CZQString m_thirdText;
    uint8_t m_secondValue = 0;
    CZQString m_fourthText;
    int32_t m_firstNumber = 0;
    int32_t m_secondNumber = 1;
    int32_t m_thirdNumber = 0;
    CZQString m_fifthText;
    CZQString m_sixthText;
    uint8_t m_thirdValue = 0;
    CZQString m_seventhText;

private:
    CClientAuthData* m_authData = nullptr;
    bool m_ownsAuthData = false;
};

// Type 1536: the answer to the one-step logon; read by the factory only. Its
// records (security, branch lists, custom fields, default user options) are
// read whole, as those of the complete-logon reply.
class CMOXRequestLogonResp : public CZQRequestResponse {
public:
    static constexpr uint32_t kPadding = 250;

    CMOXRequestLogonResp();
    ~CMOXRequestLogonResp() override;
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // Empty unless a record could not be read.
    const CZQString& GetReadError() const { return m_records.m_readError; }

    int16_t m_firstValue = 0;
    std::unique_ptr<CVRDateTimeList> m_firstDateTimes;
    std::unique_ptr<CZQStringList> m_firstStrings;
    std::unique_ptr<CVRDateTimeList> m_secondDateTimes;
    int16_t m_secondValue = 0;
    uint8_t m_thirdValue = 0;
    uint8_t m_fourthValue = 0;
    CZQString m_firstText;
    uint8_t m_fifthValue = 0;
    uint8_t m_sixthValue = 0;
    CZQStringList m_secondStrings;  // always present
    CZQString m_secondText;
    CZQString m_thirdText;
    CMOXLogonRecords m_records;
};

// Type 1538: ends a logged-on session (this client disconnects instead).
class CMOXRequestLogoff : public CZQRequestNoFields {
public:
    static constexpr uint16_t kType = 1538;
    CMOXRequestLogoff() : CZQRequestNoFields(kType) {}
};

// Type 1575: a new password for the logged-on user, scrambled on the wire.
class CMOXRequestChangePassword : public CZQRequest {
public:
    static constexpr uint16_t kType = 1575;
    CMOXRequestChangePassword() : CZQRequest(kType) {}
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_newPassword;  // never logged
};

// Type 1634: a run of related operations is over.
class CMOXRequestDoneWithMultipleTransactions : public CZQRequestNoFields {
public:
    static constexpr uint16_t kType = 1634;
    CMOXRequestDoneWithMultipleTransactions() : CZQRequestNoFields(kType) {}
};

// Type 1830: the server's connection-settings file (XML text).
class CMOXRequestGetConnectionSettingsXML : public CZQRequestNoFields {
public:
    static constexpr uint16_t kType = 1830;
    CMOXRequestGetConnectionSettingsXML() : CZQRequestNoFields(kType) {}
};

class CMOXRequestGetConnectionSettingsXMLResp : public CMOXRequestOneTextResp {
public:
    CMOXRequestGetConnectionSettingsXMLResp() : CMOXRequestOneTextResp(CMOXRequestGetConnectionSettingsXML::kType) {}
    const CZQString& GetConnectionSettings() const { return m_text; }
};

// Type 1831: the server makes a new key pair and returns its public key.
class CMOXRequestRegenKeyPair : public CZQRequestNoFields {
public:
    static constexpr uint16_t kType = 1831;
    CMOXRequestRegenKeyPair() : CZQRequestNoFields(kType) {}
};

class CMOXRequestRegenKeyPairResp : public CMOXRequestOneTextResp {
public:
    CMOXRequestRegenKeyPairResp() : CMOXRequestOneTextResp(CMOXRequestRegenKeyPair::kType) {}
    const CZQString& GetPublicKey() const { return m_text; }
};
