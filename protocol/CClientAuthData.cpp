#include "protocol/CClientAuthData.h"

#include "foundation/wire/CZQReqBuffer.h"

#include <gssapi/gssapi.h>
#include <openssl/crypto.h>

#include <cstdio>
#include <string>

namespace {

void WipeToken(CZQBuffer& b) {
    if (b.GetData() && b.GetAllocatedLength()) OPENSSL_cleanse(b.GetData(), b.GetAllocatedLength());
    b.FreeBuffer();
}

// The first message gss_display_status gives for a code; false when the call fails.
bool DisplayStatus(OM_uint32 code, int type, std::string& out) {
    OM_uint32 minor = 0, context = 0;
    gss_buffer_desc text = GSS_C_EMPTY_BUFFER;
    OM_uint32 major = gss_display_status(&minor, code, type, GSS_C_NO_OID, &context, &text);
    if (GSS_ERROR(major)) return false;
    out.assign(static_cast<const char*>(text.value), text.length);
    gss_release_buffer(&minor, &text);
    return true;
}

}  // namespace

CClientAuthData::CClientAuthData() : m_mechanism("KERBEROS") {}

CClientAuthData::~CClientAuthData() { WipeToken(m_token); }

bool CClientAuthData::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mechanism;
    buffer += m_serviceTarget;
    buffer += m_principal;
    buffer += m_errorText;
    buffer.AddDetailWithLen(m_token.GetData(), m_token.GetLength());
    return true;
}

bool CClientAuthData::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    if (!buffer.GetDetail(m_mechanism) || !buffer.GetDetail(m_serviceTarget) || !buffer.GetDetail(m_principal) ||
        !buffer.GetDetail(m_errorText))
        return false;
    uint32_t count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // The token is exactly what arrived; a count beyond the bytes that remain is refused.
    if (count > buffer.GetRemaining()) return false;
    WipeToken(m_token);
    if (count == 0) return true;
    m_token.ReAlloc(count);
    return buffer.GetDetail(m_token.GetData(), count);
}

void CClientAuthData::FormatTargetStringForPlatform(const CZQString& in, CZQString& out) {
    if (in.IsEmpty()) return;
    out = in;
    out.ReplaceChar('/', '@');
}

bool CClientAuthData::Initialize(const CZQString& serviceTarget) {
    if (!serviceTarget.IsEmpty()) FormatTargetStringForPlatform(serviceTarget, m_serviceTarget);
    if (m_serviceTarget.IsEmpty()) {
        m_errorText = "A service target must be given in order to use Single Sign-On.";
        return false;
    }
    return GenClientContext();
}

bool CClientAuthData::GenClientContext() { return GenGSSAPIClientContext(); }

bool CClientAuthData::GenSSPIClientContext() { return false; }

bool CClientAuthData::GenGSSAPIClientContext() {
    OM_uint32 minor = 0;
    gss_name_t target = GSS_C_NO_NAME;
    gss_buffer_desc nameBuffer;
    nameBuffer.value = const_cast<char*>(m_serviceTarget.GetSafeStringPtr());
    nameBuffer.length = m_serviceTarget.GetLength();
    OM_uint32 major = gss_import_name(&minor, &nameBuffer, GSS_C_NT_HOSTBASED_SERVICE, &target);
    if (GSS_ERROR(major)) {
        CZQString detail;
        GenerateGSSAPIErrorString(major, minor, detail);
        m_errorText = "Unable to import service name.  ";
        m_errorText += detail;
        return false;
    }

    gss_ctx_id_t context = GSS_C_NO_CONTEXT;
    gss_buffer_desc output = GSS_C_EMPTY_BUFFER;
    major = gss_init_sec_context(&minor, GSS_C_NO_CREDENTIAL, &context, target, GSS_C_NO_OID, GSS_C_REPLAY_FLAG,
                                 0, GSS_C_NO_CHANNEL_BINDINGS, GSS_C_NO_BUFFER, nullptr, &output, nullptr, nullptr);
    bool ok = false;
    if (major != GSS_S_COMPLETE) {
        CZQString detail;
        GenerateGSSAPIErrorString(major, minor, detail);
        m_errorText = "Unable to initialize security context.  ";
        m_errorText += detail;
    } else {
        WipeToken(m_token);
        if (output.length) m_token.AppendToBuffer(output.value, static_cast<uint32_t>(output.length));
        ok = GetPrincipalFromGSSAPIContext(context, m_principal);
    }

    OM_uint32 ignored = 0;
    if (output.value) {
        OPENSSL_cleanse(output.value, output.length);
        gss_release_buffer(&ignored, &output);
    }
    if (context != GSS_C_NO_CONTEXT) gss_delete_sec_context(&ignored, &context, GSS_C_NO_BUFFER);
    gss_release_name(&ignored, &target);
    return ok;
}

bool CClientAuthData::GetPrincipalFromGSSAPIContext(gss_ctx_id_t context, CZQString& out) {
    OM_uint32 minor = 0;
    gss_name_t source = GSS_C_NO_NAME;
    OM_uint32 major =
        gss_inquire_context(&minor, context, &source, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (GSS_ERROR(major)) {
        CZQString detail;
        GenerateGSSAPIErrorString(major, minor, detail);
        m_errorText = "Unable to inquire from security context.  ";
        m_errorText += detail;
        return false;
    }
    gss_buffer_desc display = GSS_C_EMPTY_BUFFER;
    OM_uint32 ignored = 0;
    major = gss_display_name(&minor, source, &display, nullptr);
    bool ok = !GSS_ERROR(major);
    if (ok) {
        CZQString principal(static_cast<const char*>(display.value), static_cast<unsigned int>(display.length));
        out = principal;
    } else {
        CZQString detail;
        GenerateGSSAPIErrorString(major, minor, detail);
        m_errorText = "Unable to inquire from security context.  ";
        m_errorText += detail;
    }
    gss_release_buffer(&ignored, &display);
    gss_release_name(&ignored, &source);
    return ok;
}

void CClientAuthData::GetUsername(CZQString& out) const {
    if (m_principal.IsEmpty()) return;
    std::string p = m_principal.GetSafeStringPtr();
    size_t at = p.find('@');
    if (at == std::string::npos) return;
    out = CZQString(p.substr(0, at).c_str());
}

void CClientAuthData::GenerateErrorString(uint32_t) {
    m_errorText = "Single Sign-On is not available for Mac OS X clients.";
}

void CClientAuthData::GenerateGSSAPIErrorString(uint32_t majorStatus, uint32_t minorStatus, CZQString& out) {
    std::string majorText, minorText;
    if ((majorStatus && !DisplayStatus(majorStatus, GSS_C_GSS_CODE, majorText)) ||
        (minorStatus && !DisplayStatus(minorStatus, GSS_C_MECH_CODE, minorText))) {
        out = "GSSAPI error could not be determined.  ";
        return;
    }
    if (majorText.empty()) majorText = "Unknown";
    if (minorText.empty()) minorText = "Unknown";
    std::string text = "GSSAPI major error[" + std::to_string(static_cast<int>(majorStatus)) + "]: " + majorText +
                       "  minor error[" + std::to_string(static_cast<int>(minorStatus)) + "]: " + minorText;
    out = CZQString(text.c_str());
}
