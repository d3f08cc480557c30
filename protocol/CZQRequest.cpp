#include "protocol/CZQRequest.h"

#include <atomic>
#include <memory>

#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"

const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientPC = 26132;
const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientMac = 25623;
const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientCGI = 26511;
const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientAdminTool = 25607;
const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientZQServer = 25467;
const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientCGIAdminTool = 25609;
const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientAddIn = 26071;
const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientMOXGUI = 25628;
const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientMOXCLI = 25617;
const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientMOXSCCI = 25616;
const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientMOXServer = 25411;
const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientSOAP = 25736;
const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientAPI = 25961;
const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientMOXWebDAVCGI = 25507;
const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientMOXOFFICEADDINS = 25617;
const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientMOXProxyServer = 25506;
const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientCGIPubData = 44;
const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientURLRedirector = 13;
const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientMOXAPI = 25511;
const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientMOXCmis = 25510;
const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientExtProCGI = 12;
const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientMOXWebAPI = 25511;
const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientRESTAPI = 7;

namespace {

const uint32_t kFlagResponse = CZQReqBuffer::kFlagResponse;
const uint32_t kFlagValidated = CZQReqBuffer::kFlagValidated;
const uint32_t kFlagAES = CZQReqBuffer::kFlagClientSupportsAES;
const uint32_t kFlagCompress = CZQReqBuffer::kFlagCompress;
const uint32_t kFlagUTF8 = CZQReqBuffer::kFlagUTF8;
const uint32_t kFlagFailure = CZQReqBuffer::kFlagFailure;

std::atomic<uint32_t> gNextRequestId{0};

}  // namespace

// ---------------------------------------------------------------------------
// CZQRequest

CZQRequest::CZQRequest() = default;

CZQRequest::CZQRequest(uint16_t type) : m_requestType(type) {}

CZQRequest::~CZQRequest() { delete m_cachedBuffer; }

void CZQRequest::GetErrorText(CZQString&) {}

const CZQString* CZQRequest::GetErrorText() { return nullptr; }

bool CZQRequest::GetHasAddlInfoForReqLogger() const { return false; }

void CZQRequest::GetAddlInfoForReqLogger(CZQString& out) const { out = ""; }

int CZQRequest::ConvertRequestToBuffer(CZQReqBuffer** out, bool presize) {
    if (!out) return 1;
    if (m_cachedBuffer) {
        *out = m_cachedBuffer;
        m_cachedBuffer = nullptr;
        return 0;
    }
    std::unique_ptr<CZQReqBuffer> buffer(new CZQReqBuffer());
    buffer->ClearBuffer();
    buffer->SetHeaderRequestId(m_requestId);
    buffer->SetHeaderRequestType(m_requestType);
    buffer->SetHeaderRequestFlags(m_flags);
    buffer->SetCursor(CZQReqBuffer::kHeaderSize);
    *buffer += static_cast<unsigned int>(m_sessionId);
    if (presize) {
        // Counted first, so that the real buffer grows once.
        CComputeDetailSizeReqBuffer measure;
        measure += static_cast<unsigned int>(m_sessionId);
        GetRequestDetailsIntoBuffer(measure);
        buffer->GrowTo(measure.GetComputedSizeForNoReallocs(), true);
    }
    int result = GetRequestDetailsIntoBuffer(*buffer);
    *out = buffer.release();
    return result;
}

int CZQRequest::ConvertRequestToBuffer() {
    delete m_cachedBuffer;
    m_cachedBuffer = nullptr;
    CZQReqBuffer* buffer = nullptr;
    int result = ConvertRequestToBuffer(&buffer, true);
    m_cachedBuffer = buffer;
    return result;
}

bool CZQRequest::ConvertRequestToBufferIfNeeded() {
    if (!m_cachedBuffer) ConvertRequestToBuffer();
    return true;
}

uint32_t CZQRequest::GetRequestBufferDataLength() const {
    return m_cachedBuffer ? m_cachedBuffer->GetLength() : 0;
}

int CZQRequest::ConvertBufferToRequest(CZQReqBuffer& buffer) {
    m_requestId = buffer.GetHeaderRequestId();
    m_requestType = buffer.GetHeaderRequestType();
    m_flags = buffer.GetHeaderRequestFlags();
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    unsigned int session = kNoSession;
    buffer.GetDetail(&session);
    m_sessionId = session;
    const int result = GetRequestDetailsFromBuffer(buffer);
    KeepBytesOf(buffer);
    return result;
}

void CZQRequest::KeepBytesOf(CZQReqBuffer&) {}

void CZQRequest::ClearRequest() {
    m_flags &= 0x411;
    m_requestId = 0;
    m_sessionId = kNoSession;
    ClearRequestDetails();
}

bool CZQRequest::ValidateRequest() {
    m_flags &= ~kFlagValidated;
    if (m_requestType == 0) return false;
    if (!ValidateRequestDetails()) return false;
    m_flags |= kFlagValidated;
    return true;
}

bool CZQRequest::IsConnectRequest(uint16_t type) { return type == 1 || type == 707; }

CZQString& CZQRequest::GetClientTypeString(uint16_t type, CZQString& out) {
    const char* text = "Unknown";
    switch (type) {
        case 1: text = "Native Client"; break;
        case 4: text = "Admin Client"; break;
        case 11: text = "Admin CGI"; break;
        case 12: text = "Add-in"; break;
        case 13: text = "MOX Native Client"; break;
        case 14: text = "MOX CLI"; break;
        case 15: text = "MOX ZAZO"; break;
        case 16: text = "MOX Server"; break;
        case 17: text = "SOAP CGI"; break;
        case 18: text = "HVX Addin"; break;
        case 33: text = "MOX Proxy Server"; break;
        case 34: text = "Pub Data CGI"; break;
        case 35: text = "URL Redirector"; break;
        case 36: text = "MOX API"; break;
        case 37: text = "MOX ZAZO Integration"; break;
        case 38: text = "MOX VSIP Integration"; break;
        case 39: text = "MOX VUDur Integration"; break;
        case 49: text = "Outlook Add-in"; break;
        case 51: text = "VS Add-in"; break;
        case 52: text = "HVX Add-in"; break;
        case 53: text = "MOX Add-in"; break;
        case 55: text = "Eclipse Add-in"; break;
        case 58: text = "MOX KDevelop Integration"; break;
        case 59: text = "MOX JDevelop Integration"; break;
        case 60: text = "MOX Web Storm Integration"; break;
        case 62: text = "DEDev CGI"; break;
        case 63: text = "Quorvil"; break;
        case 64: text = "External Provider CGI"; break;
        case 66: text = "REST API"; break;
        default: break;
    }
    out = text;
    return out;
}

uint16_t CZQRequest::GetCurrentProtocolVersionForClientType(uint16_t type) {
    switch (type) {
        case 1: return CZQREQUEST_PROTOCOL_VERSION_clientPC;
        case 2: return CZQREQUEST_PROTOCOL_VERSION_clientMac;
        case 3: case 48: case 57: case 62: return CZQREQUEST_PROTOCOL_VERSION_clientCGI;
        case 4: return CZQREQUEST_PROTOCOL_VERSION_clientAdminTool;
        case 10: return CZQREQUEST_PROTOCOL_VERSION_clientZQServer;
        case 11: return CZQREQUEST_PROTOCOL_VERSION_clientCGIAdminTool;
        case 12: case 49: case 51: case 52: case 53: case 55: case 63:
            return CZQREQUEST_PROTOCOL_VERSION_clientAddIn;
        case 13: case 61: return CZQREQUEST_PROTOCOL_VERSION_clientMOXGUI;
        case 14: return CZQREQUEST_PROTOCOL_VERSION_clientMOXCLI;
        case 15: return CZQREQUEST_PROTOCOL_VERSION_clientMOXSCCI;
        case 16: return CZQREQUEST_PROTOCOL_VERSION_clientMOXServer;
        case 17: return CZQREQUEST_PROTOCOL_VERSION_clientSOAP;
        case 18: return CZQREQUEST_PROTOCOL_VERSION_clientAPI;
        case 25: return CZQREQUEST_PROTOCOL_VERSION_clientMOXWebDAVCGI;
        case 26: return CZQREQUEST_PROTOCOL_VERSION_clientMOXOFFICEADDINS;
        case 33: return CZQREQUEST_PROTOCOL_VERSION_clientMOXProxyServer;
        case 34: return CZQREQUEST_PROTOCOL_VERSION_clientCGIPubData;
        case 35: return CZQREQUEST_PROTOCOL_VERSION_clientURLRedirector;
        case 36: return CZQREQUEST_PROTOCOL_VERSION_clientMOXAPI;
        case 54: return CZQREQUEST_PROTOCOL_VERSION_clientMOXCmis;
        case 64: return CZQREQUEST_PROTOCOL_VERSION_clientExtProCGI;
        case 65: return CZQREQUEST_PROTOCOL_VERSION_clientMOXWebAPI;
        case 66: return CZQREQUEST_PROTOCOL_VERSION_clientRESTAPI;
        default:
            if (type >= 37 && type <= 46) return CZQREQUEST_PROTOCOL_VERSION_clientMOXSCCI;
            return 0;
    }
}

uint16_t CZQRequest::GetCurrentCompatibleProtocolVersionForClientType(uint16_t type) {
    return GetCurrentProtocolVersionForClientType(type);
}

uint32_t CZQRequest::GenerateRequestId() {
    return gNextRequestId.fetch_add(1, std::memory_order_relaxed) + 1;
}

// ---------------------------------------------------------------------------
// CZQRequestResponse

CZQRequestResponse::CZQRequestResponse() { m_flags = kDefaultResponseFlags; }

CZQRequestResponse::CZQRequestResponse(uint16_t type) : CZQRequest(type) { m_flags = kDefaultResponseFlags; }

CZQRequestResponse::CZQRequestResponse(const CZQRequest& request) : CZQRequest(request.GetRequestType()) {
    m_requestId = request.GetRequestId();
    m_flags = kFlagResponse | (request.GetRequestFlags() & (kFlagUTF8 | kFlagAES));
}

void CZQRequestResponse::GetErrorText(CZQString& out) { out = m_errorText; }

const CZQString* CZQRequestResponse::GetErrorText() { return &m_errorText; }

bool CZQRequestResponse::ClearRequestDetails() {
    m_commandStatus = 0;
    m_errorText = "";
    m_cutOff = false;
    return true;
}

bool CZQRequestResponse::ValidateRequestDetails() { return true; }

int CZQRequestResponse::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_commandStatus);
    buffer += static_cast<unsigned int>(m_sessionId);
    buffer.AddDetail(m_errorText);
    return 0;
}

std::string CZQRequestResponse::ShownText(const char* p, uint32_t available, uint64_t length, bool utf8) {
    const std::string note = " [... cut here: the text holds " + std::to_string(length) + " bytes]";
    uint32_t keep = kMostTextBytes - static_cast<uint32_t>(note.size());
    if (keep > available) keep = available;
    // Not inside a character: its continuation bytes go with it.
    if (utf8)
        while (keep > 0 && keep < available && (static_cast<unsigned char>(p[keep]) & 0xC0) == 0x80) --keep;
    return std::string(p, keep) + note;
}

static_assert(CZQRequestResponse::kTextAt == CZQReqBuffer::kHeaderSize + 4 + 1 + 4, "a reply's text follows its fields");

bool CZQRequestResponse::RepliesLeadWithText(uint16_t type) {
    CZQRequestCreator create =
        CZQRequestFactory::IsPlainResponseType(type) ? nullptr : CZQRequestFactory::Find(CZQRequestFactory::kResponse, type);
    if (!create) return true;
    std::unique_ptr<CZQRequest> object(create());
    const auto* response = dynamic_cast<const CZQRequestResponse*>(object.get());
    return response && response->LeadsWithText();
}

namespace {

// The reply's text into text: as it stands, or, longer than it may be
// shown, its shown form (the cursor passes the whole text either way).
void ReadShownText(CZQReqBuffer& buffer, CZQString& text) {
    const uint32_t at = buffer.GetCursor();
    const uint32_t remaining = buffer.GetRemaining();
    if (remaining >= 4 && buffer.GetData()) {
        const uint8_t* p = buffer.GetData() + at;
        const uint32_t length = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        if (length > CZQRequestResponse::kMostTextBytes && length <= remaining - 4) {
            const bool utf8 = buffer.IsUTF8Encoded();
            const std::string shown =
                CZQRequestResponse::ShownText(reinterpret_cast<const char*>(p + 4), length, length, utf8);
            const auto* bytes = reinterpret_cast<const unsigned char*>(shown.data());
            const auto n = static_cast<unsigned int>(shown.size());
            if (utf8) text.SetFromUTF8WithLength(bytes, n);
            else if (buffer.IsStrict()) text.SetFromLatin1(shown.data(), n);
            else text.SetFromLocal8Bit(shown.data(), n);
            buffer.SetCursor(at + 4 + length);
            return;
        }
    }
    buffer.GetDetail(text);
}

}  // namespace

int CZQRequestResponse::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    unsigned char status = 0;
    buffer.GetDetail(&status);
    m_commandStatus = status;
    buffer.GetDetail(&m_sessionId);
    ReadShownText(buffer, m_errorText);
    return 0;
}

uint32_t CZQRequestResponse::PrepareFor(const CZQRequest& request) {
    m_requestId = request.GetRequestId();
    m_requestType = request.GetRequestType();
    m_sessionId = request.GetSessionId();
    const uint32_t theirs = request.GetRequestFlags();
    if (theirs & kFlagCompress) m_flags |= kFlagCompress;
    m_flags = (m_flags & ~(kFlagUTF8 | kFlagAES)) | (theirs & (kFlagUTF8 | kFlagAES));
    return m_flags;
}

bool CZQRequestResponse::IsValidResponseFor(const CZQRequest& request) const {
    return (m_flags & kFlagResponse) != 0 && (m_flags & kFlagFailure) == 0 &&
           m_requestType == request.GetRequestType() && m_requestId == request.GetRequestId();
}

// ---------------------------------------------------------------------------
// CZQServerRequestResponse

CZQServerRequestResponse::CZQServerRequestResponse() = default;

CZQServerRequestResponse::CZQServerRequestResponse(uint16_t type) : CZQRequestResponse(type) {}

bool CZQServerRequestResponse::ClearRequestDetails() {
    CZQRequestResponse::ClearRequestDetails();
    m_serverCookie = 0xFFFFFFFFu;
    return true;
}

int CZQServerRequestResponse::GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const {
    CZQRequestResponse::GetRequestDetailsIntoBuffer(buffer);
    buffer += static_cast<unsigned int>(m_serverCookie);
    return 0;
}

int CZQServerRequestResponse::GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) {
    CZQRequestResponse::GetRequestDetailsFromBuffer(buffer);
    unsigned int cookie = 0;
    buffer.GetDetail(&cookie);
    m_serverCookie = cookie;
    return 0;
}

void CZQServerRequestResponse::SetServerCookie(unsigned cookie) { m_serverCookie = cookie; }

unsigned CZQServerRequestResponse::GetServerCookie() const { return m_serverCookie; }

void SerializeUtils::WritePresence(bool present, CZQReqBuffer& buffer) {
    buffer += static_cast<unsigned char>(present ? 1 : 0);
}
