// Single sign-on credentials: an initial Kerberos security-context token for
// the server's service, obtained through GSS-API, with the user's principal.
// The record travels inside the single sign-on logon requests.
#pragma once

#include <cstdint>

#include "foundation/containers/CZQBuffer.h"
#include "foundation/records/CSerializable.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;
typedef struct gss_ctx_id_struct* gss_ctx_id_t;

class CClientAuthData : public CSerializable {
public:
    CClientAuthData();
    ~CClientAuthData() override;
    CClientAuthData(const CClientAuthData&) = delete;
    CClientAuthData& operator=(const CClientAuthData&) = delete;

    // Mechanism, service target, principal, error text (strings), then the
    // token as a u32 byte count and the bytes.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;

    // A non-empty target (service "/" or "@" host) replaces the stored one;
    // then the token is requested for it.
    bool Initialize(const CZQString& serviceTarget);
    static void FormatTargetStringForPlatform(const CZQString& in, CZQString& out);

    bool GenClientContext();
    bool GenGSSAPIClientContext();
    bool GenSSPIClientContext();  // not on this platform: false

    // The principal's part before the first "@"; out unchanged otherwise.
    void GetUsername(CZQString& out) const;

    void GenerateErrorString(uint32_t code);
    static void GenerateGSSAPIErrorString(uint32_t majorStatus, uint32_t minorStatus, CZQString& out);
    bool GetPrincipalFromGSSAPIContext(gss_ctx_id_t context, CZQString& out);

    const CZQString& GetMechanism() const { return m_mechanism; }
    const CZQString& GetServiceTarget() const { return m_serviceTarget; }
    const CZQString& GetErrorText() const { return m_errorText; }
    const CZQString& GetPrincipal() const { return m_principal; }
    const CZQBuffer& GetToken() const { return m_token; }

private:
    CZQString m_mechanism;
    CZQString m_serviceTarget;
    CZQString m_errorText;
    CZQString m_principal;
    CZQBuffer m_token;
};
