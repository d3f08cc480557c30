// Base classes of every message between client and server.
//
// Body of a message (after the 11-byte header of the request buffer):
//   request:         u32 session id, then the class's own fields
//   response:        u32 session id, u8 command status, u32 session id again,
//                    string error text, then the class's own fields
//   server response: as a response, then u32 server cookie, then own fields
#pragma once

#include <cstdint>
#include <string>

#include "foundation/text/CZQString.h"

class CZQReqBuffer;

// Protocol versions by client kind.
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientPC;
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientMac;
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientCGI;
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientAdminTool;
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientZQServer;
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientCGIAdminTool;
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientAddIn;
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientMOXGUI;
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientMOXCLI;
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientMOXSCCI;
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientMOXServer;
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientSOAP;
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientAPI;
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientMOXWebDAVCGI;
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientMOXOFFICEADDINS;
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientMOXProxyServer;
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientCGIPubData;
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientURLRedirector;
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientMOXAPI;
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientMOXCmis;
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientExtProCGI;
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientMOXWebAPI;
extern const uint16_t CZQREQUEST_PROTOCOL_VERSION_clientRESTAPI;

class CZQRequest {
public:
    // Client kinds carried by the connect messages.
    enum RequestConnectClients : uint16_t {
        clientPC = 1,
        clientMac = 2,
        clientCGI = 3,
        clientAdminTool = 4,
        clientZQServer = 10,
        clientCGIAdminTool = 11,
        clientAddIn = 12,
        clientMOXGUI = 13,
        clientMOXCLI = 14,
        clientMOXSCCI = 15,
        clientMOXServer = 16,
        clientSOAP = 17,
        clientAPI = 18,
        clientMOXWebDAVCGI = 25,
        clientMOXOFFICEADDINS = 26,
        clientMOXProxyServer = 33,
        clientCGIPubData = 34,
        clientURLRedirector = 35,
        clientMOXAPI = 36,
        clientMOXCmis = 54,
        clientExtProCGI = 64,
        clientMOXWebAPI = 65,
        clientRESTAPI = 66,
    };

    static constexpr uint32_t kNoSession = 0xFFFFFFFFu;
    static constexpr uint32_t kDefaultRequestFlags = 0x400;
    static constexpr uint32_t kDefaultResponseFlags = 0x401;

    CZQRequest();
    explicit CZQRequest(uint16_t type);
    CZQRequest(const CZQRequest&) = delete;
    CZQRequest& operator=(const CZQRequest&) = delete;
    virtual ~CZQRequest();

    // --- virtual operations, in slot order ---
    virtual void GetErrorText(CZQString& out);
    virtual const CZQString* GetErrorText();
    virtual bool GetHasAddlInfoForReqLogger() const;
    virtual void GetAddlInfoForReqLogger(CZQString& out) const;
    // Resets the class's own fields to their defaults.
    virtual bool ClearRequestDetails() = 0;
    // Checks or completes the class's own fields before sending.
    virtual bool ValidateRequestDetails() = 0;
    // Appends the class's own fields in wire order; 0.
    virtual int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const = 0;
    // Reads the class's own fields in wire order; 0.
    virtual int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) = 0;
    // Called by ConvertBufferToRequest once every field is read: a message
    // that reads parts of the buffer later (by their positions) keeps its
    // bytes now, taking the buffer's storage where the buffer allows it
    // (CZQReqBuffer::StorageMayBeTaken). Nothing by default.
    virtual void KeepBytesOf(CZQReqBuffer& buffer);

    // --- buffers ---
    // Hands out a buffer holding the whole message (the caller owns it): the
    // cached one when there is one, else a new one. 1 for a null out-pointer.
    int ConvertRequestToBuffer(CZQReqBuffer** out, bool presize);
    // Rebuilds the cached buffer.
    int ConvertRequestToBuffer();
    // Builds the cached buffer when there is none.
    bool ConvertRequestToBufferIfNeeded();
    // Used length of the cached buffer, 0 without one.
    uint32_t GetRequestBufferDataLength() const;
    const CZQReqBuffer* GetCachedBuffer() const { return m_cachedBuffer; }
    // Fills this object from a buffer: header values, session id, own fields.
    int ConvertBufferToRequest(CZQReqBuffer& buffer);
    // Builds the message object of a received buffer's type (the caller owns it).
    static CZQRequest* ConstructRequestFromBuffer(CZQReqBuffer& buffer);

    // Keeps flags 0x411, request id 0, no session; keeps the type; clears details.
    void ClearRequest();
    // Clears 0x2; fails for type 0 or when the details do not validate; else sets 0x2.
    bool ValidateRequest();

    // --- header values ---
    uint32_t GetRequestFlags() const { return m_flags; }
    void SetRequestFlags(uint32_t flags) { m_flags = flags; }
    void AddRequestFlags(uint32_t bits) { m_flags |= bits; }
    void RemoveRequestFlags(uint32_t bits) { m_flags &= ~bits; }
    bool HasRequestFlags(uint32_t bits) const { return (m_flags & bits) == bits; }
    bool IsResponse() const { return (m_flags & 0x1) != 0; }
    uint32_t GetRequestId() const { return m_requestId; }
    void SetRequestId(uint32_t id) { m_requestId = id; }
    uint16_t GetRequestType() const { return m_requestType; }
    void SetRequestType(uint16_t type) { m_requestType = type; }
    uint32_t GetSessionId() const { return m_sessionId; }
    void SetSessionId(uint32_t id) { m_sessionId = id; }

    // --- static questions ---
    static bool IsConnectRequest(uint16_t type);
    // "Unknown" for kinds without a name.
    static CZQString& GetClientTypeString(uint16_t type, CZQString& out);
    // 0 for kinds without a version.
    static uint16_t GetCurrentProtocolVersionForClientType(uint16_t type);
    static uint16_t GetCurrentCompatibleProtocolVersionForClientType(uint16_t type);
    // The next value of one process-wide counter: 1, 2, 3, ... wrapping at 2^32.
    static uint32_t GenerateRequestId();

protected:
    uint32_t m_flags = kDefaultRequestFlags;
    uint32_t m_requestId = 0;
    uint16_t m_requestType = 0;
    uint32_t m_sessionId = kNoSession;
    CZQReqBuffer* m_cachedBuffer = nullptr;
};

class CZQRequestResponse : public CZQRequest {
public:
    CZQRequestResponse();
    explicit CZQRequestResponse(uint16_t type);
    // Answers a request: its id and type; flags 0x1, plus 0x400 and 0x8 when
    // the request has them; no session.
    explicit CZQRequestResponse(const CZQRequest& request);

    void GetErrorText(CZQString& out) override;
    const CZQString* GetErrorText() override;
    bool ClearRequestDetails() override;
    bool ValidateRequestDetails() override;
    // u8 command status, u32 session id, string error text. Subclasses call
    // these first.
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    // Copies the request's id, type and session id; carries 0x40 over (keeping
    // one already set) and makes 0x400 and 0x8 match. Returns the new flags.
    virtual uint32_t PrepareFor(const CZQRequest& request);
    // Response bit set, failure bit clear, same type and same request id.
    virtual bool IsValidResponseFor(const CZQRequest& request) const;

    uint8_t GetCommandStatus() const { return m_commandStatus; }
    void SetCommandStatus(uint8_t status) { m_commandStatus = status; }
    const CZQString& GetErrorTextRef() const { return m_errorText; }
    void SetErrorText(const CZQString& text) { m_errorText = text; }
    void SetErrorText(const char* text) { m_errorText = text; }
    // The connection broke while this reply arrived (a bundle's member
    // whose rest never came): its failure flag, status and text are this
    // side's, not the server's answer, and what the server did with its
    // request is not known.
    bool WasCutOff() const { return m_cutOff; }
    void SetCutOff(bool on) { m_cutOff = on; }

    // A reply's text costs what it shows: one longer than this many bytes is
    // read as its first part and a note that says it was cut, in all at most
    // this many bytes (ShownText). kTextAt: where the text's u32 length lies
    // in a reply's bytes (after the header, the session, the status and the
    // session again).
    static constexpr uint32_t kMostTextBytes = 64u * 1024u;
    static constexpr uint32_t kTextAt = 11 + 4 + 1 + 4;
    // The shown form of a text of length bytes whose first available bytes
    // are at p (available at least kMostTextBytes when it is longer): cut,
    // in a UTF-8 text where a character begins, with the note after.
    static std::string ShownText(const char* p, uint32_t available, uint64_t length, bool utf8);
    // Whether the details begin with the status, the session and the text
    // (all but a reply of two bare lists do).
    virtual bool LeadsWithText() const { return true; }
    // The same for a received reply of this type (a plain or status reply,
    // or a type without a class, leads with them).
    static bool RepliesLeadWithText(uint16_t type);

protected:
    uint8_t m_commandStatus = 0;
    CZQString m_errorText;
    bool m_cutOff = false;
};

class CZQServerRequestResponse : public CZQRequestResponse {
public:
    CZQServerRequestResponse();
    explicit CZQServerRequestResponse(uint16_t type);

    bool ClearRequestDetails() override;
    // The response fields, then the u32 server cookie.
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override;
    int GetRequestDetailsFromBuffer(CZQReqBuffer& buffer) override;

    virtual void SetServerCookie(unsigned cookie);
    virtual unsigned GetServerCookie() const;

protected:
    uint32_t m_serverCookie = 0xFFFFFFFFu;
};

namespace SerializeUtils {
// A presence byte: 1 and the object's own form, or 0 alone for null. Works on
// any serialisable object (one with WriteToReqBuffer). Readers mirror it: read
// the byte and, when it is not 0, create the object and let it read itself.
void WritePresence(bool present, CZQReqBuffer& buffer);
template <class T>
void WriteIfExists(T* object, CZQReqBuffer& buffer) {
    if (object) {
        WritePresence(true, buffer);
        object->WriteToReqBuffer(buffer);
    } else {
        WritePresence(false, buffer);
    }
}
}  // namespace SerializeUtils
