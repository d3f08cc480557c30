// Messages that open, probe and close a session: the legacy connect (type 1)
// and the extensible connect (type 707) with their responses, the RSA key
// negotiation pair (706), disconnect (2), handshake (3), about text (121),
// server OS type (89), mail connection check (581) and the logoff base.
//
// The four connect classes carry each side's Diffie-Hellman public key through
// the participant interface; the socket fills and reads it.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQBuffer.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CZQDropdownData.h"
#include "foundation/text/CZQString.h"
#include "protocol/CZQRequest.h"

// Key-agreement interface of the connect messages.
class CDiffieHellmanParticipant {
public:
    virtual ~CDiffieHellmanParticipant();
    virtual bool IsPublicKeySet() const = 0;
};

// 32-bit public key of the legacy agreement.
class CDiffieHellmanParticipant_Legacy : public CDiffieHellmanParticipant {
public:
    bool IsPublicKeySet() const override { return GetPublicKey() != 0; }
    virtual uint32_t GetPublicKey() const = 0;
    virtual void SetPublicKey(uint32_t key) = 0;
};

// Byte-buffer public key of the 2048-bit agreement.
class CDiffieHellmanParticipant_2014 : public CDiffieHellmanParticipant {
public:
    bool IsPublicKeySet() const override { return GetPublicKey().GetLength() != 0; }
    virtual const CZQBuffer& GetPublicKey() const = 0;
    virtual void SetPublicKey(const CZQBuffer& key) = 0;
};

// Protocol version (looked up from the client kind when written), client kind,
// client text.
class CZQRequestConnect_Base : public CZQRequest {
public:
    explicit CZQRequestConnect_Base(uint16_t type);

    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    // u16 protocol version, u16 client kind, string client text.
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint16_t GetClientType() const { return m_clientType; }
    void SetClientType(uint16_t kind) { m_clientType = kind; }
    // Filled only when a connect is read.
    uint16_t GetReceivedProtocolVersion() const { return m_receivedVersion; }
    const CZQString& GetClientText() const { return m_clientText; }
    void SetClientText(const CZQString& text) { m_clientText = text; }

protected:
    uint16_t m_clientType = 0;
    uint16_t m_receivedVersion = 0;
    CZQString m_clientText;
};

// Type 1.
class CZQRequestConnect : public CZQRequestConnect_Base, public CDiffieHellmanParticipant_Legacy {
public:
    static constexpr uint16_t kType = 1;
    CZQRequestConnect();

    bool ClearRequestDetails() override;
    // u16 version, u16 kind, u32 public key, string client text.
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint32_t GetPublicKey() const override { return m_publicKey; }
    void SetPublicKey(uint32_t key) override { m_publicKey = key; }

protected:
    uint32_t m_publicKey = 0;
};

// Type 707.
class CZQRequestExtensibleConnect : public CZQRequestConnect_Base, public CDiffieHellmanParticipant_2014 {
public:
    static constexpr uint16_t kType = 707;
    CZQRequestExtensibleConnect();

    bool ClearRequestDetails() override;
    // u16 version, u16 kind, string client text, blob public key, blob
    // version-independent block, blob version-dependent block.
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    const CZQBuffer& GetPublicKey() const override { return m_publicKey; }
    void SetPublicKey(const CZQBuffer& key) override { m_publicKey = key; }

    // Extension hooks; this system writes both blocks empty.
    void SerializeVersionIndependentData(CZQReqBuffer&) const {}
    void SerializeVersionDependentData(CZQReqBuffer&) const {}
    void DeserializeVersionIndependentData(CZQReqBuffer&) {}
    void DeserializeVersionDependentData(CZQReqBuffer&) {}

protected:
    CZQBuffer m_publicKey;
};

// Server texts, server list and the encrypted inner response.
class CZQRequestConnectResp_Base : public CZQRequestResponse {
public:
    explicit CZQRequestConnectResp_Base(uint16_t type);

    // Keeps the encrypted inner response.
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    // Response fields, three strings, the server list.
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // A new, empty object of the same class (caller owns it).
    virtual CZQRequestConnectResp_Base* EmptyClone() const = 0;
    virtual void SetIgnorePublicKey(bool ignore) = 0;
    virtual bool GetIgnorePublicKey() const = 0;

    CZQString m_serverText1;
    CZQString m_serverText2;
    CZQString m_serverText3;
    CZQDropdownData m_serverList;
    CZQBuffer m_encryptedInnerResponse;
};

// Type 1.
class CZQRequestConnectResp : public CZQRequestConnectResp_Base, public CDiffieHellmanParticipant_Legacy {
public:
    CZQRequestConnectResp();

    bool ClearRequestDetails() override;
    // ..., u32 public key, blob encrypted inner response.
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQRequestConnectResp_Base* EmptyClone() const override { return new CZQRequestConnectResp(); }
    // Header flag 0x200.
    void SetIgnorePublicKey(bool ignore) override;
    bool GetIgnorePublicKey() const override;

    uint32_t GetPublicKey() const override { return m_publicKey; }
    void SetPublicKey(uint32_t key) override { m_publicKey = key; }

protected:
    uint32_t m_publicKey = 0;
};

// Type 707.
class CZQRequestExtensibleConnectResp : public CZQRequestConnectResp_Base, public CDiffieHellmanParticipant_2014 {
public:
    CZQRequestExtensibleConnectResp();

    bool ClearRequestDetails() override;
    // ..., blob encrypted inner response, blob public key, bool key usable,
    // two blobs.
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQRequestConnectResp_Base* EmptyClone() const override { return new CZQRequestExtensibleConnectResp(); }
    // Stored as the negated key-usable flag, which travels in the body.
    void SetIgnorePublicKey(bool ignore) override { m_keyUsable = !ignore; }
    bool GetIgnorePublicKey() const override { return !m_keyUsable; }

    const CZQBuffer& GetPublicKey() const override { return m_publicKey; }
    void SetPublicKey(const CZQBuffer& key) override { m_publicKey = key; }

protected:
    CZQBuffer m_publicKey;
    bool m_keyUsable = true;
};

// Message without fields of its own.
class CZQRequestNoFields : public CZQRequest {
public:
    explicit CZQRequestNoFields(uint16_t type) : CZQRequest(type) {}
    bool ClearRequestDetails() override { return true; }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer&) const override { return 0; }
    int GetRequestDetailsFromBuffer(CZQReqBuffer&) override { return 0; }
};

class CZQRequestDisconnect : public CZQRequestNoFields {
public:
    static constexpr uint16_t kType = 2;
    CZQRequestDisconnect() : CZQRequestNoFields(kType) {}
};

class CZQRequestHandshake : public CZQRequestNoFields {
public:
    static constexpr uint16_t kType = 3;
    CZQRequestHandshake() : CZQRequestNoFields(kType) {}
};

class CZQRequestHandshakeResp : public CZQRequestResponse {
public:
    CZQRequestHandshakeResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CVRDateTime m_first;
    CVRDateTime m_second;
};

class CZQRequestGetAboutText : public CZQRequestNoFields {
public:
    static constexpr uint16_t kType = 121;
    CZQRequestGetAboutText() : CZQRequestNoFields(kType) {}
};

class CZQRequestGetAboutTextResp : public CZQRequestResponse {
public:
    CZQRequestGetAboutTextResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_aboutText;
};

class CZQRequestServerOSType : public CZQRequestNoFields {
public:
    static constexpr uint16_t kType = 89;
    CZQRequestServerOSType() : CZQRequestNoFields(kType) {}
};

class CZQRequestServerOSTypeResp : public CZQRequestResponse {
public:
    CZQRequestServerOSTypeResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    uint16_t m_serverOSType = 0;
};

// Type 581. The password travels as the server expects it; never log it.
class CZQRequestTestEmailConnection : public CZQRequest {
public:
    static constexpr uint16_t kType = 581;
    CZQRequestTestEmailConnection();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_host;
    int32_t m_port = -1;
    CZQString m_userName;
    CZQString m_password;
    int32_t m_secureType = -1;
    int32_t m_mailProtocol = 2;
};

class CZQRequestTestEmailConnectionResp : public CZQRequestResponse {
public:
    CZQRequestTestEmailConnectionResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQString m_resultText;
    bool m_succeeded = false;
};

// Type 0, the base of logoff requests.
class CZQRequestLogoff_Base : public CZQRequestNoFields {
public:
    CZQRequestLogoff_Base() : CZQRequestNoFields(0) {}
};

// Type 706: u32 length and the RSA-encrypted session key.
class CZQRequestNegotiateRSAKey : public CZQRequest {
public:
    static constexpr uint16_t kType = 706;
    CZQRequestNegotiateRSAKey();
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQBuffer m_encryptedKey;
};

// Type 706: u32 length and the signature, then the server text.
class CZQRequestNegotiateRSAKeyResp : public CZQRequestResponse {
public:
    CZQRequestNegotiateRSAKeyResp();
    bool ClearRequestDetails() override;
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    CZQBuffer m_signature;
    CZQString m_serverText;
};

namespace ZQPhoneHomeUtils {
// The operating-system label the client reports at logon ("Linux <release>",
// or "Linux version unknown").
void GetClientOSLabel(CZQString& out);
}  // namespace ZQPhoneHomeUtils

namespace ZQWireBlob {
// u32 length and the raw bytes.
void Write(CZQReqBuffer& buffer, const CZQBuffer& bytes);
// Reads a blob whose length fits the remaining bytes (checked before any
// allocation). A zero length leaves out untouched when keepOnEmpty is set and
// empties it otherwise. False (and a throw in strict mode) when it does not fit.
bool Read(CZQReqBuffer& buffer, CZQBuffer& out, bool keepOnEmpty);
// Reads a blob's length and skips its bytes.
bool Skip(CZQReqBuffer& buffer);
}  // namespace ZQWireBlob
