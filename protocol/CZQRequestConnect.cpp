#include "protocol/CZQRequestConnect.h"

#include <sys/utsname.h>

#include <cstring>

#include "foundation/wire/CZQReqBuffer.h"

// ---------------------------------------------------------------------------
// blobs

void ZQWireBlob::Write(CZQReqBuffer& buffer, const CZQBuffer& bytes) {
    buffer.AddDetailWithLen(bytes.GetData(), bytes.GetLength());
}

bool ZQWireBlob::Read(CZQReqBuffer& buffer, CZQBuffer& out, bool keepOnEmpty) {
    unsigned int length = 0;
    if (!buffer.GetDetail(&length)) return false;
    if (length == 0) {
        if (!keepOnEmpty) out.FreeBuffer();
        return true;
    }
    if (length > buffer.GetRemaining()) {
        buffer.SetCursor(buffer.GetCursor() + buffer.GetRemaining());
        if (buffer.IsStrict()) throw 0;
        return false;
    }
    out.ReAlloc(length);
    return buffer.GetDetail(out.GetData(), length);
}

bool ZQWireBlob::Skip(CZQReqBuffer& buffer) {
    unsigned int length = 0;
    if (!buffer.GetDetail(&length)) return false;
    if (length > buffer.GetRemaining()) {
        buffer.SetCursor(buffer.GetCursor() + buffer.GetRemaining());
        if (buffer.IsStrict()) throw 0;
        return false;
    }
    buffer.SetCursor(buffer.GetCursor() + length);
    return true;
}

CDiffieHellmanParticipant::~CDiffieHellmanParticipant() = default;

// ---------------------------------------------------------------------------
// connect requests

CZQRequestConnect_Base::CZQRequestConnect_Base(uint16_t type) : CZQRequest(type) {}

bool CZQRequestConnect_Base::ClearRequestDetails() {
    m_clientType = 0;
    m_receivedVersion = 0;
    m_clientText.FreeString();
    return true;
}

int CZQRequestConnect_Base::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned short>(GetCurrentProtocolVersionForClientType(m_clientType));
    buffer += static_cast<unsigned short>(m_clientType);
    buffer += m_clientText;
    return 0;
}

int CZQRequestConnect_Base::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned short v = 0;
    buffer.GetDetail(&v);
    m_receivedVersion = v;
    v = 0;
    buffer.GetDetail(&v);
    m_clientType = v;
    buffer.GetDetail(m_clientText);
    return 0;
}

CZQRequestConnect::CZQRequestConnect() : CZQRequestConnect_Base(kType) { CZQRequestConnect::ClearRequestDetails(); }

bool CZQRequestConnect::ClearRequestDetails() {
    CZQRequestConnect_Base::ClearRequestDetails();
    m_publicKey = 0;
    return true;
}

int CZQRequestConnect::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned short>(GetCurrentProtocolVersionForClientType(m_clientType));
    buffer += static_cast<unsigned short>(m_clientType);
    buffer += static_cast<unsigned int>(m_publicKey);
    buffer += m_clientText;
    return 0;
}

int CZQRequestConnect::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned short v = 0;
    buffer.GetDetail(&v);
    m_receivedVersion = v;
    v = 0;
    buffer.GetDetail(&v);
    m_clientType = v;
    unsigned int key = 0;
    buffer.GetDetail(&key);
    m_publicKey = key;
    buffer.GetDetail(m_clientText);
    return 0;
}

CZQRequestExtensibleConnect::CZQRequestExtensibleConnect() : CZQRequestConnect_Base(kType) {
    CZQRequestExtensibleConnect::ClearRequestDetails();
}

bool CZQRequestExtensibleConnect::ClearRequestDetails() {
    CZQRequestConnect_Base::ClearRequestDetails();
    m_publicKey.FreeBuffer();
    return true;
}

int CZQRequestExtensibleConnect::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestConnect_Base::GetRequestDetailsIntoBuffer(buffer);
    ZQWireBlob::Write(buffer, m_publicKey);
    CZQReqBuffer independent;
    SerializeVersionIndependentData(independent);
    buffer.AddDetailWithLen(independent.GetData() + CZQReqBuffer::kHeaderSize, independent.GetDetailLength());
    CZQReqBuffer dependent;
    SerializeVersionDependentData(dependent);
    buffer.AddDetailWithLen(dependent.GetData() + CZQReqBuffer::kHeaderSize, dependent.GetDetailLength());
    return 0;
}

int CZQRequestExtensibleConnect::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestConnect_Base::GetRequestDetailsFromBuffer(buffer);
    if (!ZQWireBlob::Read(buffer, m_publicKey, true)) return 0;
    if (!ZQWireBlob::Skip(buffer)) return 0;
    // The version-dependent block is only meaningful to a reader of the same
    // version; either way its bytes are passed over.
    ZQWireBlob::Skip(buffer);
    return 0;
}

// ---------------------------------------------------------------------------
// connect responses

CZQRequestConnectResp_Base::CZQRequestConnectResp_Base(uint16_t type) : CZQRequestResponse(type) {}

bool CZQRequestConnectResp_Base::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_serverText1.FreeString();
    m_serverText2.FreeString();
    m_serverText3.FreeString();
    m_serverList.ClearEntries();
    return true;
}

int CZQRequestConnectResp_Base::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_serverText1;
    buffer += m_serverText2;
    buffer += m_serverText3;
    buffer += m_serverList;
    return 0;
}

int CZQRequestConnectResp_Base::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_serverText1);
    buffer.GetDetail(m_serverText2);
    buffer.GetDetail(m_serverText3);
    buffer.GetDetail(m_serverList);
    return 0;
}

CZQRequestConnectResp::CZQRequestConnectResp() : CZQRequestConnectResp_Base(CZQRequestConnect::kType) {
    CZQRequestConnectResp::ClearRequestDetails();
}

bool CZQRequestConnectResp::ClearRequestDetails() {
    CZQRequestConnectResp_Base::ClearRequestDetails();
    m_publicKey = 0;
    return true;
}

int CZQRequestConnectResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestConnectResp_Base::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned int>(m_publicKey);
    ZQWireBlob::Write(buffer, m_encryptedInnerResponse);
    return 0;
}

int CZQRequestConnectResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestConnectResp_Base::GetRequestDetailsFromBuffer(buffer);
    unsigned int key = 0;
    buffer.GetDetail(&key);
    m_publicKey = key;
    ZQWireBlob::Read(buffer, m_encryptedInnerResponse, true);
    return 0;
}

void CZQRequestConnectResp::SetIgnorePublicKey(bool ignore) {
    if (ignore) {
        AddRequestFlags(CZQReqBuffer::kFlagIgnoreLegacyPublicKey);
    } else {
        RemoveRequestFlags(CZQReqBuffer::kFlagIgnoreLegacyPublicKey);
    }
}

bool CZQRequestConnectResp::GetIgnorePublicKey() const {
    return (GetRequestFlags() & CZQReqBuffer::kFlagIgnoreLegacyPublicKey) != 0;
}

CZQRequestExtensibleConnectResp::CZQRequestExtensibleConnectResp()
    : CZQRequestConnectResp_Base(CZQRequestExtensibleConnect::kType) {
    CZQRequestExtensibleConnectResp::ClearRequestDetails();
}

bool CZQRequestExtensibleConnectResp::ClearRequestDetails() {
    CZQRequestConnectResp_Base::ClearRequestDetails();
    m_publicKey.FreeBuffer();
    return true;
}

int CZQRequestExtensibleConnectResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestConnectResp_Base::GetRequestDetailsIntoBuffer(buffer);
    ZQWireBlob::Write(buffer, m_encryptedInnerResponse);
    ZQWireBlob::Write(buffer, m_publicKey);
    buffer += m_keyUsable;
    buffer += static_cast<unsigned int>(0);
    buffer += static_cast<unsigned int>(0);
    return 0;
}

int CZQRequestExtensibleConnectResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestConnectResp_Base::GetRequestDetailsFromBuffer(buffer);
    if (!ZQWireBlob::Read(buffer, m_encryptedInnerResponse, true)) return 0;
    if (!ZQWireBlob::Read(buffer, m_publicKey, true)) return 0;
    buffer.GetDetail(&m_keyUsable);
    if (!ZQWireBlob::Skip(buffer)) return 0;
    ZQWireBlob::Skip(buffer);
    return 0;
}

// ---------------------------------------------------------------------------
// session-control messages

CZQRequestHandshakeResp::CZQRequestHandshakeResp() : CZQRequestResponse(CZQRequestHandshake::kType) {}

bool CZQRequestHandshakeResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_first = CVRDateTime();
    m_second = CVRDateTime();
    return true;
}

int CZQRequestHandshakeResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_first;
    buffer += m_second;
    return 0;
}

int CZQRequestHandshakeResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_first);
    buffer.GetDetail(m_second);
    return 0;
}

CZQRequestGetAboutTextResp::CZQRequestGetAboutTextResp() : CZQRequestResponse(CZQRequestGetAboutText::kType) {}

bool CZQRequestGetAboutTextResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_aboutText = "";
    return true;
}

int CZQRequestGetAboutTextResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_aboutText;
    return 0;
}

int CZQRequestGetAboutTextResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_aboutText);
    return 0;
}

CZQRequestServerOSTypeResp::CZQRequestServerOSTypeResp() : CZQRequestResponse(CZQRequestServerOSType::kType) {}

bool CZQRequestServerOSTypeResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_serverOSType = 0;
    return true;
}

int CZQRequestServerOSTypeResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned short>(m_serverOSType);
    return 0;
}

int CZQRequestServerOSTypeResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    unsigned short v = 0;
    buffer.GetDetail(&v);
    m_serverOSType = v;
    return 0;
}

CZQRequestTestEmailConnection::CZQRequestTestEmailConnection() : CZQRequest(kType) {
    CZQRequestTestEmailConnection::ClearRequestDetails();
}

bool CZQRequestTestEmailConnection::ClearRequestDetails() {
    m_host = "";
    m_port = -1;
    m_userName = "";
    m_password = "";
    m_secureType = -1;
    m_mailProtocol = 2;
    return true;
}

int CZQRequestTestEmailConnection::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += m_host;
    buffer += static_cast<int>(m_port);
    buffer += m_userName;
    buffer += m_password;
    buffer += static_cast<int>(m_secureType);
    buffer += static_cast<int>(m_mailProtocol);
    return 0;
}

int CZQRequestTestEmailConnection::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_host);
    int v = -1;
    buffer.GetDetail(&v);
    m_port = v;
    buffer.GetDetail(m_userName);
    buffer.GetDetail(m_password);
    v = -1;
    buffer.GetDetail(&v);
    m_secureType = v;
    v = 2;
    buffer.GetDetail(&v);
    m_mailProtocol = v;
    return 0;
}

CZQRequestTestEmailConnectionResp::CZQRequestTestEmailConnectionResp()
    : CZQRequestResponse(CZQRequestTestEmailConnection::kType) {}

bool CZQRequestTestEmailConnectionResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_resultText = "";
    m_succeeded = false;
    return true;
}

int CZQRequestTestEmailConnectionResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += m_resultText;
    buffer += static_cast<unsigned int>(m_succeeded ? 1 : 0);
    return 0;
}

int CZQRequestTestEmailConnectionResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    buffer.GetDetail(m_resultText);
    unsigned int v = 0;
    buffer.GetDetail(&v);
    m_succeeded = v != 0;
    return 0;
}

CZQRequestNegotiateRSAKey::CZQRequestNegotiateRSAKey() : CZQRequest(kType) {}

bool CZQRequestNegotiateRSAKey::ClearRequestDetails() {
    m_encryptedKey.FreeBuffer();
    return true;
}

int CZQRequestNegotiateRSAKey::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    ZQWireBlob::Write(buffer, m_encryptedKey);
    return 0;
}

int CZQRequestNegotiateRSAKey::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    ZQWireBlob::Read(buffer, m_encryptedKey, false);
    return 0;
}

CZQRequestNegotiateRSAKeyResp::CZQRequestNegotiateRSAKeyResp() : CZQRequestResponse(CZQRequestNegotiateRSAKey::kType) {}

bool CZQRequestNegotiateRSAKeyResp::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_signature.FreeBuffer();
    m_serverText = "";
    return true;
}

int CZQRequestNegotiateRSAKeyResp::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    ZQWireBlob::Write(buffer, m_signature);
    buffer += m_serverText;
    return 0;
}

int CZQRequestNegotiateRSAKeyResp::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    if (!ZQWireBlob::Read(buffer, m_signature, false)) return 0;
    buffer.GetDetail(m_serverText);
    return 0;
}

// ---------------------------------------------------------------------------

void ZQPhoneHomeUtils::GetClientOSLabel(CZQString& out) {
    struct utsname info;
    if (uname(&info) != 0 || info.release[0] == '\0') {
        out = "Linux version unknown";
        return;
    }
    CZQString label("Linux ");
    label.AppendLocal8Bit(info.release);
    out = label;
}
