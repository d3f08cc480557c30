/*
 * Turns request objects into framed messages and back, on top of the byte transfers a derived
 * socket supplies. A frame is a 16-byte head, a body and a 12-byte tail. SendRequest serializes a
 * message, takes its checksum, then compresses and then encrypts; ReceiveOne undoes this in
 * reverse and compares the checksum last. Connect messages set the flags and the cipher that later
 * frames depend on, so they have to come first except for a few request types. File contents and
 * bundle members follow the frame that announces them, and a latched error stops the steps that
 * remain.
 */
#include "protocol/CZQSocketInd.h"

#include <errno.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstring>
#include <memory>
#include <new>

#include "foundation/containers/CZQBuffer.h"
#include "foundation/files/CZQFile.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CVRCompressor.h"
#include "protocol/CVRCrypt.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/CZQSpooledBody.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestBundledRequest.h"
#include "protocol/CZQRequestConnect.h"
#include "protocol/CZQRequestFactory.h"
#include "protocol/CZQRequestFileTransfer.h"
#include "protocol/CZQRequestStatusResponse.h"
#include "protocol/CZQSocket.h"

namespace {

// Four bytes each without a terminator, so they are copied and compared by length. The tail uses
// small letters, so the scan for a lost head, which looks for a capital B and R, does not stop at
// a tail.
const char kHeadMagic1[4] = {'B', 'R', 'I', 'N'};
const char kHeadMagic2[4] = {'D', 'E', 'L', 'X'};
const char kTailMagic1[4] = {'b', 'r', 'i', 'n'};
const char kTailMagic2[4] = {'d', 'e', 'l', 'x'};

// Body bytes are read in steps of this size, so that a head announcing a
// large body only costs memory as the bytes actually arrive.
const uint32_t kBodyStep = 1024u * 1024u;
// The first bytes of a spooled body that its message is built from: the
// fields before a file list's rows, its text as long as it is shown.
const uint32_t kSpoolPrefix = CZQRequestResponse::kMostTextBytes + 64u * 1024u;
// No deflate stream inflates to more than this many times its length: a
// body shorter than the spool threshold over it inflates to less.
const uint32_t kMaxDeflateRatio = 1032;

// Writes the lowest byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
void PutU32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

uint32_t GetU32(const unsigned char* p) {
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more would not fit after moving up 24 bits.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Tells whether both sides' public keys have been combined. A cipher without a key exchange object
// counts as not agreed.
bool CipherHasAgreedKey(const CVRCrypt_Base* cipher) {
    return cipher && cipher->GetDiffieHellman() && cipher->GetDiffieHellman()->IsEncryptionKeySet();
}

// Counts the bytes whose lowest bit is set: 1, 2, 3 gives 2. Counts of separate pieces simply add
// up, so a stream can be summed as it arrives.
uint32_t OddByteCount(const unsigned char* p, uint32_t n) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < n; ++i) sum += p[i] & 1u;
    return sum;
}

const char* const kProxyConnectMessage =
    "Error connecting to proxy server.\n"
    "Please ensure that the proxy server configuration is correct and that the proxy server is running.";
const char* const kProxyRetrieveMessage =
    "Error retrieving files from proxy server.\n"
    "Please ensure that the proxy server configuration is correct and that the proxy server is running.";

}  // namespace

// ---------------------------------------------------------------------------
// construction

CZQSocketInd::CZQSocketInd() {
    m_cipher = CVRCrypt_Factory::EncryptionClassFactory(1);
    m_lastActivityTime = time(nullptr);
}

CZQSocketInd::~CZQSocketInd() {
    // Goes first because it may still send a message over the link. The link has its proxy bypass
    // set, so it does not open a link of its own.
    DropProxyLink();
    // A cipher that is not owned is left to whoever supplied it.
    if (m_ownsCipher) delete m_cipher;
    m_cipher = nullptr;
}

void CZQSocketInd::DropProxyLink() {
    if (!m_proxyLink) return;
    if (m_proxyLink->IsConnected()) {
        CZQRequestDisconnect bye;
        bye.SetRequestId(CZQRequest::GenerateRequestId());
        // The result does not matter, as the link is closed next either way.
        m_proxyLink->SendRequest(&bye, nullptr);
    }
    m_proxyLink->Close();
    delete m_proxyLink;
    m_proxyLink = nullptr;
    m_proxyHost.Empty(0);
    m_proxyPort = 0;
}

// ---------------------------------------------------------------------------
// frame head and tail

void CZQSocketInd::InitWrapperHeadStruct(CZQSocketWrapperHeadStruct_tag* head) {
    std::memcpy(head->magic1, kHeadMagic1, 4);
    head->length = 0;
    head->checksum = 0;
    std::memcpy(head->magic2, kHeadMagic2, 4);
}

void CZQSocketInd::InitWrapperTailStruct(CZQSocketWrapperTailStruct_tag* tail) {
    std::memcpy(tail->magic1, kTailMagic1, 4);
    tail->checksum = 0;
    std::memcpy(tail->magic2, kTailMagic2, 4);
}

bool CZQSocketInd::IsValidWrapperHeadStruct(const CZQSocketWrapperHeadStruct_tag* head) {
    // Looks at the magic words only; length and checksum are judged later, by ReceiveOne.
    return std::memcmp(head->magic1, kHeadMagic1, 4) == 0 && std::memcmp(head->magic2, kHeadMagic2, 4) == 0;
}

bool CZQSocketInd::IsValidWrapperTailStruct(const CZQSocketWrapperTailStruct_tag* tail) {
    return std::memcmp(tail->magic1, kTailMagic1, 4) == 0 && std::memcmp(tail->magic2, kTailMagic2, 4) == 0;
}

void CZQSocketInd::EncodeHead(const CZQSocketWrapperHeadStruct_tag& head, unsigned char out[16]) {
    // Written field by field at offsets 0, 4, 8 and 12, so the wire layout does not depend on
    // padding or byte order in the struct.
    std::memcpy(out, head.magic1, 4);
    PutU32(out + 4, head.length);
    PutU32(out + 8, head.checksum);
    std::memcpy(out + 12, head.magic2, 4);
}

void CZQSocketInd::DecodeHead(const unsigned char in[16], CZQSocketWrapperHeadStruct_tag& head) {
    std::memcpy(head.magic1, in, 4);
    head.length = GetU32(in + 4);
    head.checksum = GetU32(in + 8);
    std::memcpy(head.magic2, in + 12, 4);
}

void CZQSocketInd::EncodeTail(const CZQSocketWrapperTailStruct_tag& tail, unsigned char out[12]) {
    std::memcpy(out, tail.magic1, 4);
    PutU32(out + 4, tail.checksum);
    std::memcpy(out + 8, tail.magic2, 4);
}

void CZQSocketInd::DecodeTail(const unsigned char in[12], CZQSocketWrapperTailStruct_tag& tail) {
    std::memcpy(tail.magic1, in, 4);
    tail.checksum = GetU32(in + 4);
    std::memcpy(tail.magic2, in + 8, 4);
}

// ---------------------------------------------------------------------------
// errors and state

const char* CZQSocketInd::GetErrorTextForCode(int code) {
    // socketErrSystem has no text here, because SetError takes that one from errno.
    switch (code) {
        case socketErrChecksum: return "Checksum Error.";
        case socketErrTail: return "Tail/Checksum Error.";
        case socketErrClosed: return "Socket closed.";
        case socketErrTimeout: return "Timeout.";
        case socketErrFileTransfer: return "File Transfer Error.";
        case socketErrFormat: return "Unrecognized Buffer Format.";
        case socketErrCompression: return "Compression/Decompression Error.";
        case socketErrSequence: return "Sequence error. Missing connect request.";
        case socketErrAborted: return "File Transfer Aborted.";
        default: return "Unknown CZQSocket Error.";
    }
}

void CZQSocketInd::SetError(int code) {
    // Saved before anything else runs, since later calls may change errno.
    const int savedErrno = errno;
    // The first error wins. Errors that follow from it, such as a short read reported again by an
    // outer method, do not hide the cause.
    if (IsErrorLatched()) return;
    m_flags |= kFlagErrorLatched;
    m_errorCode = code;
    if (code == socketErrSystem) {
        char text[256];
        text[0] = '\0';
        const char* s = strerror_r(savedErrno, text, sizeof text);
        m_errorText = CZQString::fromLocal8Bit(s);
    } else {
        m_errorText = GetErrorTextForCode(code);
    }
}

void CZQSocketInd::SetError(int code, const char* prefix) {
    // Checked here as well, or the prefix would be put before the text of an older error.
    if (IsErrorLatched()) return;
    SetError(code);
    // A timeout while sending reads "Send(): Timeout." this way.
    if (prefix && *prefix) m_errorText.Insert(prefix, 0);
}

void CZQSocketInd::SetLastActivity(socketActions kind) {
    m_lastActivityKind = kind;
    m_lastActivityTime = time(nullptr);
}

time_t CZQSocketInd::GetLastActivity(socketActions* kind) const {
    if (kind) *kind = m_lastActivityKind;
    return m_lastActivityTime;
}

uint32_t CZQSocketInd::CheckPendingReadData() { return 0; }

int CZQSocketInd::FlushPendingReadData() { return 0; }

CVRCompressor* CZQSocketInd::GetSocketCompressor() {
    // Made at first use and kept for the later messages of this socket.
    if (!m_compressor) m_compressor.reset(new CVRCompressor());
    return m_compressor.get();
}

CVRDecompressor* CZQSocketInd::GetSocketDecompressor() {
    if (!m_decompressor) m_decompressor.reset(new CVRDecompressor());
    return m_decompressor.get();
}

void CZQSocketInd::SetClientSupportsAES(bool on) {
    if (on) {
        m_flags |= kFlagPeerAES;
    } else {
        m_flags &= ~kFlagPeerAES;
    }
    // Only the flag records whether the peer supports AES. A cipher already of type 1 stays, along
    // with any key agreed on it; another type is replaced by a new cipher that has no agreed key
    // yet.
    if (!m_cipher || m_cipher->GetEncryptionType() != 1) {
        if (m_ownsCipher) delete m_cipher;
        m_cipher = CVRCrypt_Factory::EncryptionClassFactory(1);
        m_ownsCipher = true;
    }
}

bool CZQSocketInd::SetupEncryptionWithClientsPublicKey(const CZQBuffer& peerKey, CZQBuffer& ownKey) {
    if (!m_cipher) return false;
    // The own key is fetched first and is left in ownKey even if the peer's key is refused
    // afterwards, so the return value has to be checked.
    m_cipher->GetPublicKey(ownKey);
    if (ownKey.GetLength() == 0) return false;
    return m_cipher->SetSecretKeyFromPublic(peerKey);
}

uint32_t CZQSocketInd::SetupEncryptionWithClientsPublicKey(uint32_t peerKey) {
    if (!m_cipher) return 0;
    const uint32_t own = m_cipher->GetPublicKey();
    // Zero is the failure value of this variant, so an own key of 0 counts as a failure too.
    if (own == 0 || !m_cipher->SetSecretKeyFromPublic(peerKey)) return 0;
    return own;
}

void CZQSocketInd::SetEncryptionKey(const CZQBuffer& key) {
    if (m_cipher) m_cipher->SetKey(key);
}

bool CZQSocketInd::CopyEncryptionKeysFrom(CZQSocketInd& other) {
    // Keys are copied only between ciphers of the same type; otherwise nothing changes.
    if (!m_cipher || !other.m_cipher || m_cipher->GetEncryptionType() != other.m_cipher->GetEncryptionType())
        return false;
    m_cipher->SetKey(other.m_cipher->GetKeyConst());
    return true;
}

// Lists the request types ReceiveOne accepts before a connect message has arrived. Another type
// arriving that early is a sequence error.
bool CZQSocketInd::IsVersionlessRequestType(uint16_t type) {
    switch (type) {
        case 0: case 1: case 2: case 392: case 489: case 490: case 707: return true;
        default: return false;
    }
}

bool CZQSocketInd::GetHostNameStrForIPAddr(const CZQString& address, CZQString& out) {
    struct addrinfo* list = nullptr;
    if (::getaddrinfo(address.GetSafeStringPtr(), nullptr, nullptr, &list) != 0 || !list) return false;
    bool found = false;
    for (struct addrinfo* ai = list; ai && !found; ai = ai->ai_next) {
        char host[1025];
        // An address without a name makes this call fail, and the next result is tried. The output
        // is left alone if none has a name.
        if (::getnameinfo(ai->ai_addr, ai->ai_addrlen, host, sizeof host, nullptr, 0, NI_NAMEREQD) == 0) {
            out = CZQString::fromLocal8Bit(host);
            found = true;
        }
    }
    ::freeaddrinfo(list);
    return found;
}

bool CZQSocketInd::GetCanonicalIPAddress(CZQString& address) {
    struct addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    // Accepts only a written address, so no name lookup takes place and a host name is refused.
    hints.ai_flags = AI_NUMERICHOST;
    struct addrinfo* list = nullptr;
    if (::getaddrinfo(address.GetSafeStringPtr(), nullptr, &hints, &list) != 0 || !list) return false;
    char host[64];
    // Printing the parsed address gives one spelling for equal addresses: 0:0:0:0:0:0:0:1 becomes
    // ::1. The caller's string is replaced only when this succeeds.
    bool ok = ::getnameinfo(list->ai_addr, list->ai_addrlen, host, sizeof host, nullptr, 0, NI_NUMERICHOST) == 0 &&
              std::strlen(host) <= 46;
    ::freeaddrinfo(list);
    if (ok) address = CZQString::fromLatin1(host);
    return ok;
}

void CZQSocketInd::AddConfiguredProxy(const CZQString& host, uint32_t port) {
    m_configuredProxies.emplace_back(std::string(host.GetSafeStringPtr(), host.GetLength()), port);
}

// Host and port both have to match one entry. With no entries the answer is false, and
// RedirectToProxy then contacts nobody.
bool CZQSocketInd::IsConfiguredProxy(const CZQString& host, uint32_t port) const {
    for (const auto& entry : m_configuredProxies) {
        if (entry.second == port && host.Compare(CZQString(entry.first.c_str()), true) == 0) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// whole-buffer transfers

int CZQSocketInd::Send(const CZQBuffer& buffer, int flags) {
    return Send(buffer.GetData(), buffer.GetLength(), flags);
}

int CZQSocketInd::Receive(CZQReqBuffer& buffer, int flags, uint32_t timeoutSeconds) {
    // The allocated size says how much to read, so the caller has to size the buffer beforehand. A
    // short read shrinks it to what came.
    const uint32_t want = buffer.GetAllocatedLength();
    if (want == 0) return 0;
    int n = Receive(buffer.GetData(), want, flags, timeoutSeconds);
    if (n <= 0) return n;
    if (static_cast<uint32_t>(n) < want) buffer.ReAlloc(static_cast<uint32_t>(n));
    // Fewer bytes than a message header cannot be loaded as a message and stay raw.
    if (static_cast<uint32_t>(n) >= CZQReqBuffer::kHeaderSize)
        buffer.LoadBufferFromBuffer(static_cast<const CZQBuffer&>(buffer));
    return n;
}

unsigned CZQSocketInd::DumpReadBuffer(CZQReqBuffer& buffer, uint32_t timeoutSeconds, uint32_t length,
                                      uint32_t* checksumSum) {
    uint32_t sum = 0;
    uint32_t done = 0;
    // Reads bytes only to get past them. One block is reused for each piece, so at the end it
    // holds just the last one; a length of 0 still gets a block of one byte.
    buffer.GrowTo(length < kDumpPiece ? (length ? length : 1) : kDumpPiece, false);
    while (done < length && !IsErrorLatched()) {
        uint32_t piece = length - done < kDumpPiece ? length - done : kDumpPiece;
        int n = Receive(buffer.GetData(), piece, 0, timeoutSeconds);
        if (n <= 0) break;
        sum += OddByteCount(buffer.GetData(), static_cast<uint32_t>(n));
        done += static_cast<uint32_t>(n);
        // A short piece means the stream ended or timed out, so the returned count can be below
        // length.
        if (static_cast<uint32_t>(n) < piece) break;
    }
    if (checksumSum) *checksumSum = sum;
    return done;
}

// ---------------------------------------------------------------------------
// sending

namespace {

// Bits are removed as well as added, so a request object used earlier on another connection does
// not carry that peer's abilities along.
void CopySessionFlags(uint32_t socketFlags, CZQRequest& request) {
    if (socketFlags & CZQSocketInd::kFlagPeerUTF8) {
        request.AddRequestFlags(CZQReqBuffer::kFlagUTF8);
    } else {
        request.RemoveRequestFlags(CZQReqBuffer::kFlagUTF8);
    }
    if (socketFlags & CZQSocketInd::kFlagPeerAES) {
        request.AddRequestFlags(CZQReqBuffer::kFlagClientSupportsAES);
    } else {
        request.RemoveRequestFlags(CZQReqBuffer::kFlagClientSupportsAES);
    }
}

}  // namespace

bool CZQSocketInd::SendRequest(CZQRequest* request, ZQSocketCallback callback) {
    // Nothing to send counts as success, and an earlier error stays latched.
    if (!request) return true;
    ClearErrorLatch();
    m_flags |= kFlagBusy;
    // Clears the busy flag on each way out, including the early returns.
    struct BusyGuard {
        uint32_t& flags;
        ~BusyGuard() { flags &= ~kFlagBusy; }
    } busy{m_flags};

    CopySessionFlags(m_flags, *request);
    const uint16_t type = request->GetRequestType();
    const bool connectType = CZQRequest::IsConnectRequest(type);
    const bool agreed = CipherHasAgreedKey(m_cipher);
    std::unique_ptr<CZQRequest> outer;
    CZQRequest* wire = request;

    // A connect request carries the own public key, which the peer needs to derive the shared key.
    // The newer kind of participant takes it as a buffer, the legacy kind as a number.
    if (connectType && !request->IsResponse() && m_cipher) {
        if (auto* p = dynamic_cast<CDiffieHellmanParticipant_2014*>(request)) {
            CZQBuffer key;
            m_cipher->GetPublicKey(key);
            p->SetPublicKey(key);
        } else if (auto* p = dynamic_cast<CDiffieHellmanParticipant_Legacy*>(request)) {
            p->SetPublicKey(m_cipher->GetPublicKey());
        }
    } else if (connectType && request->IsResponse() && agreed) {
        // Server role: the full response travels encrypted inside an outer one
        // that carries only the status and the public key.
        auto* full = dynamic_cast<CZQRequestConnectResp_Base*>(request);
        if (full) {
            // The outer response has the same class and request id as the full one, so the peer
            // can match it to its request before it has decrypted anything.
            std::unique_ptr<CZQRequestConnectResp_Base> o(full->EmptyClone());
            o->SetSessionId(CZQRequest::kNoSession);
            o->SetRequestId(full->GetRequestId());
            o->SetCommandStatus(full->GetCommandStatus());
            if (full->GetCommandStatus() != 0) o->AddRequestFlags(CZQReqBuffer::kFlagFailure);
            o->RemoveRequestFlags(CZQReqBuffer::kFlagClientSupportsAES);
            o->AddRequestFlags(full->GetRequestFlags() & CZQReqBuffer::kFlagClientSupportsAES);
            if (auto* src = dynamic_cast<CDiffieHellmanParticipant_2014*>(full)) {
                if (auto* dst = dynamic_cast<CDiffieHellmanParticipant_2014*>(o.get()))
                    dst->SetPublicKey(src->GetPublicKey());
            } else if (auto* src = dynamic_cast<CDiffieHellmanParticipant_Legacy*>(full)) {
                if (auto* dst = dynamic_cast<CDiffieHellmanParticipant_Legacy*>(o.get()))
                    dst->SetPublicKey(src->GetPublicKey());
            }
            CZQReqBuffer* plain = nullptr;
            try {
                full->ConvertRequestToBuffer(&plain, true);
            } catch (...) {
                plain = nullptr;
            }
            std::unique_ptr<CZQReqBuffer> owned(plain);
            // The smart pointer takes over the converted buffer. It is empty when the conversion
            // gave nothing or threw.
            if (!owned) return false;
            CZQBuffer inner;
            inner.AppendToBuffer(owned->GetData(), owned->GetLength());
            if (!m_cipher->EncryptBuffer(inner, 0, false)) {
                SetError(socketErrUnknown);
                return false;
            }
            o->m_encryptedInnerResponse += inner;
            // The order matters: the inner response is encrypted with the agreed key, and only
            // then does the cipher change to the key carried inside it. The peer does the same in
            // ApplyConnectResponseKey, decrypting first and switching afterwards.
            if (full->m_encryptedInnerResponse.GetLength() != 0) m_cipher->SetKey(full->m_encryptedInnerResponse);
            CopySessionFlags(m_flags, *o);
            outer.reset(o.release());
            // From here on wire is what goes out, while request stays the caller's untouched
            // object.
            wire = outer.get();
        }
    }

    if (m_flags & kFlagCompressAll) wire->AddRequestFlags(CZQReqBuffer::kFlagCompress);
    const uint32_t rflags = wire->GetRequestFlags();
    const bool compress = (rflags & CZQReqBuffer::kFlagCompress) != 0;
    // Done before the message is serialized, so that whatever the attempt changes in the file's
    // details is what the peer reads.
    if (compress && (rflags & CZQReqBuffer::kFlagFileFollows)) {
        if (auto* info = dynamic_cast<CZQFileTransferInfo*>(wire))
            info->AttemptToCompressFileForTransfer(GetSocketCompressor());
    }
    if (compress && (rflags & CZQReqBuffer::kFlagBundleFollows)) {
        if (auto* rb = dynamic_cast<CZQRequestBundledRequestResponse*>(wire)) {
            // Members are numbered from 1 to the count inclusive, here and in the loops that send
            // them.
            for (uint32_t i = 1; i <= rb->GetResponseCount(); ++i)
                if (auto* info = dynamic_cast<CZQFileTransferInfo*>(rb->GetResponseAt(i)))
                    info->AttemptToCompressFileForTransfer(GetSocketCompressor());
        } else if (auto* qb = dynamic_cast<CZQRequestBundledRequest*>(wire)) {
            for (uint32_t i = 1; i <= qb->GetRequestCount(); ++i)
                if (auto* info = dynamic_cast<CZQFileTransferInfo*>(qb->GetRequestAt(i)))
                    info->AttemptToCompressFileForTransfer(GetSocketCompressor());
        }
    }

    std::unique_ptr<CZQReqBuffer> buffer;
    try {
        CZQReqBuffer* b = nullptr;
        wire->ConvertRequestToBuffer(&b, true);
        buffer.reset(b);
    } catch (...) {
        buffer.reset();
    }
    if (!buffer) {
        // A request that cannot be serialized just fails, since nobody waits for it. A response is
        // replaced by a failure message with the same type and id, so the waiting peer gets an
        // answer it can match.
        if (!wire->IsResponse()) return false;
        CZQRequestResponse failure;
        failure.SetRequestType(wire->GetRequestType());
        failure.SetRequestId(wire->GetRequestId());
        failure.SetCommandStatus(255);
        failure.AddRequestFlags(CZQReqBuffer::kFlagFailure);
        failure.SetErrorText("Server Error - exception during processing.");
        CopySessionFlags(m_flags, failure);
        CZQReqBuffer* b = nullptr;
        try {
            failure.ConvertRequestToBuffer(&b, true);
        } catch (...) {
            b = nullptr;
        }
        buffer.reset(b);
        if (!buffer) return false;
    }

    // Taken from the plain message, before compression and encryption. The peer compares it after
    // undoing both, so it covers those steps too.
    const uint32_t checksum = buffer->GetChecksum();
    CZQBuffer body;
    bool packed = false;
    if (compress && CVRCompressor::IsBufferCandidateForCompression(*buffer)) {
        CZQBuffer zipped;
        // If compressing fails, the message goes out uncompressed. The receiver recognizes a
        // compressed body from its bytes, so nothing else has to change.
        if (GetSocketCompressor()->CompressBuffer(*buffer, zipped) == 0) {
            body.StealContentsFrom(zipped);
            packed = true;
        }
    }
    if (!packed) {
        // The message's own storage becomes the body (encrypted in place),
        // cut to the used length.
        const uint32_t used = buffer->GetLength();
        body.StealContentsFrom(*buffer);
        body.ReAlloc(used);
    }
    buffer.reset();

    bool encryptAfterSending = false;
    // A long body is encrypted a piece at a time as it goes out: the peer
    // receives and decrypts the first pieces while the rest is encrypted.
    // The first piece is encrypted before anything is sent, so that a
    // cipher that cannot run fails the message as a whole body would.
    const uint32_t firstPiece = body.GetLength() < kSendPiece ? body.GetLength() : kSendPiece;
    // When the body is short or the cipher refuses the first piece, inPieces is false and the body
    // is encrypted as a whole below.
    const bool inPieces = (m_flags & kFlagEncrypted) && m_cipher && body.GetLength() > kSendPiece &&
                          m_cipher->EncryptPiece(body.GetData(), firstPiece, true, body.GetLength());
    if (m_flags & kFlagEncrypted) {
        // An empty body is left alone, and the receiver likewise skips decryption for a length of
        // 0.
        if (!inPieces && (!m_cipher || (body.GetLength() != 0 && !m_cipher->EncryptBuffer(body, 0, false)))) {
            SetError(socketErrUnknown, "Encryption failed. ");
            return false;
        }
    } else if (connectType && wire->IsResponse() && CipherHasAgreedKey(m_cipher)) {
        // The peer cannot derive the key before it has read this reply, so the reply itself goes
        // out without frame encryption and the flag is set only at the end.
        encryptAfterSending = true;
    }

    const uint16_t wireType = wire->GetRequestType();
    // A bundle's members follow its own frame, which took the flush or went
    // without it on purpose: a bundle sent while the replies of the one before
    // are still arriving (transfers ahead) would lose them to a member's flush.
    if (!m_sendingMembers &&
        !(rflags & (CZQReqBuffer::kFlagIntermediateStatus | CZQReqBuffer::kFlagNoInputFlush)) && wireType != 0xEEEE &&
        wireType != 0xEEEF)
        FlushPendingReadData();
    // A bundle goes out in a few large writes rather than three or more per
    // member.
    const bool bundle = (rflags & CZQReqBuffer::kFlagBundleFollows) != 0;
    if (bundle) BeginSendBatch();

    CZQSocketWrapperHeadStruct_tag head;
    InitWrapperHeadStruct(&head);
    head.length = body.GetLength();
    head.checksum = checksum;
    CZQSocketWrapperTailStruct_tag tail;
    InitWrapperTailStruct(&tail);
    // Head and tail carry the same checksum. The receiver compares the two before decoding, which
    // shows a wrong length or lost bytes early.
    tail.checksum = checksum;
    unsigned char headBytes[kHeadSize];
    unsigned char tailBytes[kTailSize];
    EncodeHead(head, headBytes);
    EncodeTail(tail, tailBytes);

    if (head.length <= kSingleSendLimit) {
        // A short message is put together on the stack and leaves in one call instead of three.
        unsigned char frame[kHeadSize + kSingleSendLimit + kTailSize];
        std::memcpy(frame, headBytes, kHeadSize);
        if (head.length) std::memcpy(frame + kHeadSize, body.GetData(), head.length);
        std::memcpy(frame + kHeadSize + head.length, tailBytes, kTailSize);
        Send(frame, head.length + kHeadSize + kTailSize, 0);
    } else {
        Send(headBytes, kHeadSize, 0);
        if (!inPieces) {
            // The latch is looked at between the sends, so a failed head is not followed by a
            // body.
            if (!IsErrorLatched()) Send(body.GetData(), head.length, 0);
        } else {
            unsigned char* const bytes = body.GetData();
            for (uint32_t at = 0; at < head.length && !IsErrorLatched();) {
                const uint32_t n = head.length - at < kSendPiece ? head.length - at : kSendPiece;
                // Past the first piece; a cipher that stops midway ends the
                // connection (the peer has part of the body).
                if (at != 0 && !m_cipher->EncryptPiece(bytes + at, n, false)) {
                    SetError(socketErrUnknown, "Encryption failed. ");
                    Close();
                    return false;
                }
                Send(bytes + at, n, 0);
                at += n;
            }
        }
        if (!IsErrorLatched()) Send(tailBytes, kTailSize, 0);
    }
    // Freed before files and members are sent, so a large body does not stay in memory during
    // those transfers.
    body.FreeBuffer();

    if (!m_proxyBypass && !wire->IsResponse() && wireType == CMOXRequestGetFile::kType) {
        // Remembered for the reply: if the server points to a proxy, RedirectToProxy puts this
        // option into its own request. A socket with the bypass set has no use for it.
        if (auto* get = dynamic_cast<CMOXRequestGetFile*>(wire)) m_getFileOption = get->m_eolFormat;
    }

    // The contents follow the frame directly, as the receiver reads them right after building the
    // message.
    if ((rflags & CZQReqBuffer::kFlagFileFollows) && !IsErrorLatched()) SendFileContents(*wire, callback);

    if ((rflags & CZQReqBuffer::kFlagBundleFollows) && !IsErrorLatched()) {
        if (auto* rb = dynamic_cast<CZQRequestBundledRequestResponse*>(wire)) {
            // Each member goes through this method as a message of its own, with its own frame,
            // compression and encryption. The first one that fails ends the bundle.
            for (uint32_t i = 1; i <= rb->GetResponseCount() && !IsErrorLatched(); ++i) {
                if (!SendRequest(rb->GetResponseAt(i), nullptr)) break;
            }
        } else if (auto* qb = dynamic_cast<CZQRequestBundledRequest*>(wire)) {
            // The old value is put back afterwards, so when a bundle sits inside another, the
            // outer one's remaining members still skip the flush.
            const bool outer = m_sendingMembers;
            m_sendingMembers = true;
            for (uint32_t i = 1; i <= qb->GetRequestCount() && !IsErrorLatched(); ++i) {
                if (!SendRequest(qb->GetRequestAt(i), callback)) break;
            }
            m_sendingMembers = outer;
        }
    }
    // Writes out what is still gathered. It has to come before the latch is read below, as a
    // failed write is known only now. For a bundle inside another the bytes stay gathered until
    // the outer one ends.
    if (bundle) EndSendBatch();

    if (encryptAfterSending && !IsErrorLatched()) m_flags |= kFlagEncrypted;
    return !IsErrorLatched();
}

// ---------------------------------------------------------------------------
// receiving

bool CZQSocketInd::ReceiveRequestHeader(CZQSocketWrapperHeadStruct_tag* head, uint32_t timeoutSeconds, bool resync) {
    if (!head) return false;
    // With bytes already waiting, a zero timeout would often be too short to complete a head that
    // has arrived only in part, so it gets four seconds.
    if (timeoutSeconds == 0 && CheckPendingReadData() != 0) timeoutSeconds = 4;
    for (;;) {
        unsigned char raw[kHeadSize];
        int n = Receive(raw, kHeadSize, 0, timeoutSeconds);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) return false;
            SetError(socketErrSystem);
            return false;
        }
        if (n == 0) {
            // Receive also returns 0 after a timeout, but then the timeout is already latched and
            // this call changes nothing.
            SetError(socketErrClosed);
            return false;
        }
        if (static_cast<uint32_t>(n) == kHeadSize) {
            DecodeHead(raw, *head);
            if (IsValidWrapperHeadStruct(head)) return true;
        }
        // A short head is garbage like a head with the wrong magic words.
        if (!resync) return false;
        // Scan forward two bytes at a time for the start of a head.
        bool found = false;
        for (;;) {
            unsigned char two[2];
            // Only a peek, so a match stays unread and the outer loop reads the full head from
            // there. For "xyBRIN", "xy" is dropped and "BR" is found next. Should the 16 bytes not
            // be a valid head after all, the scan starts again behind them.
            if (Receive(two, 2, MSG_PEEK, 2) != 2) break;
            if (two[0] == 'B' && two[1] == 'R') {
                found = true;
                break;
            }
            if (Receive(two, 2, 0, 2) != 2) break;
        }
        if (!found) return false;
    }
}

bool CZQSocketInd::ReceiveBody(CZQBuffer& body, uint32_t length, uint32_t timeoutSeconds, uint32_t already) {
    // The already count gives the bytes a caller has received into body before; with 0 an old body
    // is dropped first.
    if (already == 0) body.FreeBuffer();
    uint32_t got = already;
    while (got < length) {
        // A length of 2.5 MiB is read in steps of 1, 1 and 0.5 MiB. If the connection ends after
        // the first, no more than two steps were ever allocated.
        uint32_t step = length - got < kBodyStep ? length - got : kBodyStep;
        try {
            body.ReAlloc(got + step);
        } catch (const std::bad_alloc&) {
            SetError(socketErrFormat, "Out of memory. ");
            return false;
        }
        // Not zeroed first: the bytes are received over, and a body that
        // comes short is dropped.
        int n = Receive(body.GetData() + got, step, 0, timeoutSeconds);
        if (n < 0) return false;
        got += static_cast<uint32_t>(n);
        if (static_cast<uint32_t>(n) < step) {
            // For a step cut short by a timeout, that error is latched already and stays.
            SetError(socketErrClosed);
            return false;
        }
    }
    return true;
}

bool CZQSocketInd::ReceiveRequest(CZQRequest** out, uint32_t timeoutSeconds, bool resync, ZQSocketCallback callback) {
    if (!out) return false;
    for (;;) {
        // Runs for each message of the loop, so every status message restarts the wait with the
        // full timeout.
        ClearErrorLatch();
        m_flags |= kFlagBusy;
        *out = nullptr;
        CZQRequest* object = nullptr;
        ReceiveOne(&object, timeoutSeconds, resync, callback);
        m_flags &= ~kFlagBusy;
        if (object && object->IsResponse() && (object->GetRequestFlags() & CZQReqBuffer::kFlagIntermediateStatus) &&
            !IsErrorLatched()) {
            // Status messages do not reach the caller, only the callback. The object is deleted
            // right after, so the callback must not keep the pointer.
            if (callback) callback(object);
            delete object;
            continue;
        }
        *out = object;
        // False can come with an object, for instance when its file contents broke off. The caller
        // owns it in either case and has to delete it.
        return object != nullptr && !IsErrorLatched();
    }
}

bool CZQSocketInd::ReceiveRequest(CZQRequestResponse** out, uint32_t timeoutSeconds, bool resync,
                                  ZQSocketCallback callback) {
    CZQRequest* object = nullptr;
    bool ok = ReceiveRequest(&object, timeoutSeconds, resync, callback);
    auto* response = dynamic_cast<CZQRequestResponse*>(object);
    // A message that is not a response is deleted and the caller's pointer is not written, though
    // the result can still be true. Callers set the pointer to null beforehand and test it too, as
    // RedirectToProxy does.
    if (response && response->IsResponse()) {
        if (out) {
            *out = response;
        } else {
            delete response;
        }
    } else {
        delete object;
    }
    return ok;
}

bool CZQSocketInd::ReceiveOne(CZQRequest** out, uint32_t timeoutSeconds, bool resync, ZQSocketCallback callback) {
    *out = nullptr;
    CZQSocketWrapperHeadStruct_tag head;
    // Unlike ReceiveRequest, this method does not clear the latch, so an error in a bundle member
    // stays visible to the code that reads the bundle.
    if (!ReceiveRequestHeader(&head, timeoutSeconds, resync)) return false;
    // Judged before any memory is set aside, as the length comes from the peer.
    if (head.length > m_maxBodyLength) {
        SetError(socketErrFormat, "Frame too long. ");
        return false;
    }
    CZQBuffer body;
    std::shared_ptr<CZQSpooledBody> spool;
    uint32_t spooledChecksum = 0;
    // A body that may be a long list reply (long itself, or long once
    // inflated) is looked at before it is received whole.
    if (head.length >= m_spoolThreshold / kMaxDeflateRatio) {
        // This may leave the spool empty. The body then holds the received bytes as they came, and
        // its tail is read and checked in the last branch below.
        if (!ReceiveSpooledBody(head, timeoutSeconds, body, spool, spooledChecksum)) return false;
    } else if (!ReceiveBody(body, head.length, timeoutSeconds)) {
        return false;
    }
    CZQReqBuffer buffer;
    // Noted now because the spool may be let go below, while the checksum to compare still has to
    // be the one summed during arrival.
    const bool spooled = spool != nullptr;
    uint8_t lead[CZQReqBuffer::kHeaderSize];
    if (spool && !CutSpooledText(spool)) return false;
    if (spool && (spool->ReadAt(0, lead, sizeof lead) != sizeof lead || !LeadsAList(lead, sizeof lead))) {
        // Tail, checksum and cipher were seen to as the body arrived; a long
        // reply of another kind than a file list, its text cut to what is
        // shown, is held whole.
        if (!spool->LoadTailInto(buffer, CZQReqBuffer::kHeaderSize)) {
            SetError(socketErrFormat, "Out of memory. ");
            return false;
        }
        buffer.SetStorageMayBeTaken(true);
        spool.reset();
    } else if (spool) {
        // Tail, checksum and cipher were seen to as the body arrived; the
        // message is built from its first bytes and reads the rest itself.
        if (spool->GetLength() < CZQReqBuffer::kHeaderSize) {
            SetError(socketErrFormat);
            return false;
        }
        CZQBuffer first;
        // A body shorter than the prefix is taken whole, a longer one only up to the prefix.
        const uint32_t n = spool->GetLength() < kSpoolPrefix ? static_cast<uint32_t>(spool->GetLength()) : kSpoolPrefix;
        try {
            first.ReAlloc(n);
        } catch (const std::bad_alloc&) {
            SetError(socketErrFormat, "Out of memory. ");
            return false;
        }
        if (spool->ReadAt(0, first.GetData(), n) != n) {
            SetError(socketErrFormat, "Error reading the received list. ");
            return false;
        }
        buffer.AdoptBuffer(first);
    } else {
        unsigned char tailBytes[kTailSize];
        // Read before the body is decoded, so the stream stands at the next frame even if
        // decryption or inflating fails.
        int n = Receive(tailBytes, kTailSize, 0, timeoutSeconds);
        if (n < 0) return false;
        if (static_cast<uint32_t>(n) < kTailSize) {
            SetError(socketErrClosed);
            return false;
        }
        CZQSocketWrapperTailStruct_tag tail;
        DecodeTail(tailBytes, tail);
        if (!IsValidWrapperTailStruct(&tail) || tail.checksum != head.checksum) {
            SetError(socketErrTail);
            return false;
        }

        if ((m_flags & kFlagEncrypted) && head.length != 0) {
            if (!m_cipher || !m_cipher->DecryptBuffer(body, head.length, false)) {
                SetError(socketErrFormat, "Decryption failed. ");
                return false;
            }
        }
        // Comes after decryption, because the sender compresses first. Whether a body is
        // compressed is told from its own bytes, not from a flag in the head.
        if (CVRDecompressor::IsBufferCompressed(body)) {
            CZQBuffer inflated;
            if (GetSocketDecompressor()->DecompressBuffer(body, inflated) == 0) {
                body.FreeBuffer();
                body.StealContentsFrom(inflated);
            } else {
                SetError(socketErrCompression);
            }
        }
        // The header fields are read next, so a shorter body is refused here.
        if (body.GetLength() < CZQReqBuffer::kHeaderSize) {
            SetError(socketErrFormat);
            return false;
        }
        // The received block becomes the request buffer as it is: a long frame
        // (a file list) is not held twice.
        buffer.AdoptBuffer(body);
        body.FreeBuffer();
        // It goes once the message is read: the message may keep it (a file
        // list read row by row later).
        buffer.SetStorageMayBeTaken(true);
    }

    const uint16_t type = buffer.GetHeaderRequestType();
    // Recorded before the checks below, so type, id and flags are available even for a message
    // that is then refused.
    m_lastReceivedType = type;
    m_lastReceivedId = buffer.GetHeaderRequestId();
    m_lastReceivedFlags = buffer.GetHeaderRequestFlags();
    // A connect message in either direction settles the session: SendRequest copies these flags
    // into what is sent later, so the peer gets text and key handling it has announced.
    if (CZQRequest::IsConnectRequest(type)) {
        if (buffer.IsUTF8Encoded()) {
            m_flags |= kFlagPeerUTF8;
        } else {
            m_flags &= ~kFlagPeerUTF8;
        }
        SetClientSupportsAES(buffer.DoesClientSupportAES());
        m_flags |= kFlagConnectReceived;
    }

    if (buffer.GetHeaderRequestVersion() != static_cast<char>(CZQReqBuffer::kRequestVersion)) {
        SetError(socketErrFormat);
        return false;
    }
    // For a spooled body the buffer may hold only the first part, so the sum made during arrival
    // is used instead.
    if (head.checksum != (spooled ? spooledChecksum : buffer.GetChecksum())) {
        SetError(socketErrChecksum);
        return false;
    }
    // Before a connect message only the listed request types are accepted.
    if (!(m_flags & kFlagConnectReceived) && !IsVersionlessRequestType(type)) {
        SetError(socketErrSequence);
        return false;
    }
    CZQRequest* object = nullptr;
    try {
        bool whole = !spool;
        if (spool) {
            // Ties the buffer to the spool while the message is being built, so that reading can
            // go on past the prefix.
            CZQSpooledBody::Binding binding(buffer, spool);
            object = CZQRequest::ConstructRequestFromBuffer(buffer);
            if (binding.TooShort()) {
                // An object built from too few bytes is thrown away, and the message is built once
                // more from the whole body.
                delete object;
                object = nullptr;
                whole = true;
            }
        }
        if (spool && whole) {
            // Its first bytes were not enough to go on from: the message is
            // built from the whole body after all.
            if (!spool->LoadTailInto(buffer, CZQReqBuffer::kHeaderSize)) {
                SetError(socketErrFormat, "Out of memory. ");
                return false;
            }
            buffer.SetStorageMayBeTaken(true);
        }
        if (whole) object = CZQRequest::ConstructRequestFromBuffer(buffer);
    } catch (...) {
        // A constructor that throws is treated like one that returns nothing: the message is
        // dropped and false is returned.
        object = nullptr;
    }
    // Gives up only the reference held here; a message that took one of its own keeps the spooled
    // body.
    spool.reset();
    if (!object) return false;

    // Comes before any further read, as what follows may already be encrypted with the new key. It
    // can also replace the object, so pointers taken from the old one must not be used after it.
    ApplyConnectResponseKey(object);
    RedirectToProxy(object, timeoutSeconds, resync, callback);

    // Read only now, because the first call above may have replaced the object and the second may
    // have added a failure flag.
    const uint32_t flags = object->GetRequestFlags();
    if (flags & CZQReqBuffer::kFlagFileFollows) ReceiveFileContents(*object, timeoutSeconds, callback);

    if ((flags & CZQReqBuffer::kFlagBundleFollows) && !IsErrorLatched()) {
        if (auto* rb = dynamic_cast<CZQRequestBundledRequestResponse*>(object)) {
            const uint32_t count = rb->GetMemberCount();
            uint32_t added = 0;
            for (uint32_t i = 1; i <= count; ++i) {
                // A null argument marks the step between members, so a callback has to accept
                // null.
                if (callback) callback(nullptr);
                CZQRequest* member = nullptr;
                // No scan for a lost head inside a bundle: skipping bytes could pass over a
                // member, and the later replies would then answer the wrong requests.
                ReceiveOne(&member, timeoutSeconds, false, callback);
                auto* response = dynamic_cast<CZQRequestResponse*>(member);
                if (!response) {
                    // A reply that ends before its last member is cut off,
                    // even where the connection closed between two members.
                    if (!IsErrorLatched()) SetError(member ? socketErrUnknown : socketErrClosed);
                    delete member;
                    break;
                }
                // A member that broke off is kept but marked as failed. If five are announced and
                // the connection drops within the file of the third, the bundle ends up with
                // three, the last one marked, and the other two are absent.
                if (IsErrorLatched()) {
                    response->SetErrorText(m_errorText);
                    response->AddRequestFlags(CZQReqBuffer::kFlagFailure);
                    response->SetCommandStatus(16);
                    response->SetCutOff(true);
                }
                rb->AddResponse(response);
                ++added;
                if (IsErrorLatched()) break;
            }
            // Cut before its first member; a bundle of none is whole.
            if (added == 0 && count > 0) SetError(socketErrUnknown);
        } else if (auto* qb = dynamic_cast<CZQRequestBundledRequest*>(object)) {
            const uint32_t count = qb->GetMemberCount();
            uint32_t added = 0;
            // A member that arrived with an error is still added and then ends the loop, so the
            // bundle owns it and nothing leaks.
            for (uint32_t i = 1; i <= count && !IsErrorLatched(); ++i) {
                CZQRequest* member = nullptr;
                ReceiveOne(&member, timeoutSeconds, resync, callback);
                if (!member) break;
                qb->AddRequest(member);
                ++added;
            }
            if (added == 0 && count > 0) SetError(socketErrUnknown);
        }
    }
    *out = object;
    return !IsErrorLatched();
}

void CZQSocketInd::ApplyConnectResponseKey(CZQRequest*& object) {
    if (!object->IsResponse() || !CZQRequest::IsConnectRequest(object->GetRequestType()) || !m_cipher) return;
    auto* base = dynamic_cast<CZQRequestConnectResp_Base*>(object);
    if (!base) return;
    // The sender can ask for its key not to be used; the frames then stay as they were.
    const bool ignore = base->GetIgnorePublicKey();
    if (auto* p = dynamic_cast<CDiffieHellmanParticipant_2014*>(object)) {
        // Combines the peer's public key with the own private one. On success the flag takes
        // effect at once, and the next frame in either direction is encrypted.
        if (p->IsPublicKeySet() && !ignore && m_cipher->SetSecretKeyFromPublic(p->GetPublicKey()))
            m_flags |= kFlagEncrypted;
    } else if (auto* p = dynamic_cast<CDiffieHellmanParticipant_Legacy*>(object)) {
        if (p->IsPublicKeySet() && !ignore && m_cipher->SetSecretKeyFromPublic(p->GetPublicKey()))
            m_flags |= kFlagEncrypted;
    }
    if (base->m_encryptedInnerResponse.GetLength() == 0) return;
    // Decryption works in place, so it runs on a copy. If a step from here to the class check
    // fails, the outer response stays as the result.
    CZQBuffer inner(base->m_encryptedInnerResponse);
    if (!m_cipher->DecryptBuffer(inner, inner.GetLength(), false)) return;
    if (inner.GetLength() < CZQReqBuffer::kHeaderSize) return;
    CZQReqBuffer buffer;
    if (buffer.LoadBufferFromBuffer(inner) == 0) return;
    CZQRequest* built = nullptr;
    try {
        built = CZQRequest::ConstructRequestFromBuffer(buffer);
    } catch (...) {
        built = nullptr;
    }
    auto* innerResponse = dynamic_cast<CZQRequestConnectResp_Base*>(built);
    // Only another connect response may take the place of the outer one; anything else is deleted.
    if (!innerResponse || !built->IsResponse() || !CZQRequest::IsConnectRequest(built->GetRequestType())) {
        delete built;
        return;
    }
    // A key delivered inside replaces the agreed one for the rest of the session, matching the
    // switch the sender made after encrypting.
    if (innerResponse->m_encryptedInnerResponse.GetLength() != 0) m_cipher->SetKey(innerResponse->m_encryptedInnerResponse);
    delete object;
    // The reference hands the new object to the caller. The earlier pointer base refers to the
    // deleted one and must not be used any more.
    object = built;
}

// ---------------------------------------------------------------------------
// proxy redirection of downloads

void CZQSocketInd::RedirectToProxy(CZQRequest*& object, uint32_t timeoutSeconds, bool resync,
                                   ZQSocketCallback callback) {
    if (m_proxyBypass || !object || !object->IsResponse() || object->GetRequestType() != CMOXRequestGetFile::kType)
        return;
    auto* response = dynamic_cast<CMOXRequestGetFileResp*>(object);
    // Without a proxy key the server delivers the file itself, and there is nothing to do.
    if (!response || response->m_proxyFileKey.IsEmpty()) return;

    // Turns the proxy off for later downloads by setting the bypass, and drops the link without a
    // goodbye. The message goes into its own text and no error is latched here, so the response
    // still reaches the caller.
    auto fail = [this](const char* message) {
        m_proxyErrorText = message;
        m_proxyBypass = true;
        if (m_proxyLink) {
            m_proxyLink->Close();
            delete m_proxyLink;
            m_proxyLink = nullptr;
        }
        m_proxyHost.Empty(0);
        m_proxyPort = 0;
    };

    const CZQString host = response->m_proxyServerAddress;
    const uint32_t port = response->m_proxyServerPort;
    // A key without an address points nowhere: a failed proxy connection.
    // Only proxies the user configured are contacted, whatever the server names.
    if (host.IsEmpty() || !IsConfiguredProxy(host, port)) {
        fail(kProxyConnectMessage);
        return;
    }
    if (!m_proxyLink) {
        m_proxyLink = new CZQSocket();
        // Keeps the link from following a redirection itself, which could otherwise go on from
        // proxy to proxy.
        m_proxyLink->SetProxyBypass(true);
    }
    // A link to another proxy is ended with a goodbye and the same socket object is used again. If
    // host and port are unchanged, the open session serves this download too.
    if (m_proxyLink->IsConnected() && (host.Compare(m_proxyHost, false) != 0 || static_cast<int32_t>(port) != m_proxyPort)) {
        CZQRequestDisconnect bye;
        bye.SetRequestId(CZQRequest::GenerateRequestId());
        m_proxyLink->SendRequest(&bye, nullptr);
        m_proxyLink->Close();
        m_proxyHost.Empty(0);
        m_proxyPort = 0;
    }
    // Set on each download, not just at the start, so a changed setting also reaches a link that
    // is already open.
    if (m_proxyCompression) {
        m_proxyLink->AddFlags(kFlagCompressAll);
    } else {
        m_proxyLink->RemoveFlags(kFlagCompressAll);
    }
    m_proxyLink->SetTempFileFolder(m_tempPrefix, m_unnamedTemps, m_unnamedMode);
    // The link works under the same limits as this socket, so a proxy cannot send a larger body or
    // file than the server could.
    m_proxyLink->SetMaxBodyLength(m_maxBodyLength);
    m_proxyLink->SetMaxFileSize(m_maxFileSize);

    if (!m_proxyLink->IsConnected()) {
        if (!m_proxyLink->ConnectToServer(host, port)) {
            fail(kProxyConnectMessage);
            return;
        }
        CZQRequestExtensibleConnect connect;
        connect.SetClientType(CZQRequest::clientMOXCLI);
        connect.SetClientText("ip unknown");
        connect.SetRequestId(CZQRequest::GenerateRequestId());
        CZQRequestResponse* reply = nullptr;
        // The order of the tests matters: no reply is awaited after a failed send, and a missing
        // reply is not looked into. A session without encryption is accepted only where legacy key
        // agreement is allowed.
        bool ok = m_proxyLink->SendRequest(&connect, nullptr) &&
                  m_proxyLink->ReceiveRequest(&reply, kContentTimeout, true, nullptr) && reply &&
                  reply->IsValidResponseFor(connect) &&
                  (m_proxyLink->IsEncrypted() || CVRCrypt_Base::IsLegacyKeyAgreementAllowed());
        delete reply;
        if (!ok) {
            fail(kProxyConnectMessage);
            return;
        }
        // Noted only after a completed handshake, since the comparison above uses them to tell
        // whether the open link leads to the wanted proxy.
        m_proxyHost = host;
        m_proxyPort = static_cast<int32_t>(port);
    }

    CMOXRequestClientToProxyGetFile get;
    get.m_proxyFileKey = response->m_proxyFileKey;
    // This is the option SendRequest noted when the original download request went out.
    get.m_eolFormat = static_cast<uint16_t>(m_getFileOption);
    get.SetRequestId(CZQRequest::GenerateRequestId());
    CZQRequestResponse* reply = nullptr;
    bool sent = m_proxyLink->SendRequest(&get, nullptr);
    if (sent) m_proxyLink->ReceiveRequest(&reply, timeoutSeconds, resync, callback);
    // Deletes the reply on each way out; proxyResponse is only a second view of the same object.
    std::unique_ptr<CZQRequestResponse> owned(reply);
    auto* proxyResponse = dynamic_cast<CMOXRequestClientToProxyGetFileResp*>(reply);
    // The latch is checked as well, because a valid reply can arrive whose file contents then
    // broke off.
    if (sent && proxyResponse && proxyResponse->IsValidResponseFor(get) && !m_proxyLink->IsErrorLatched()) {
        // Copies the file's details into the server's response, so the caller handles the download
        // as if the server had sent the file itself.
        response->SetFileName(proxyResponse->GetFileName());
        response->SetFileSize(proxyResponse->GetFileSize());
        response->SetFileOffset(proxyResponse->GetFileOffset());
        response->SetFileCRC(proxyResponse->GetFileCRC());
        response->SetResourceForkFile(proxyResponse->IsResourceForkFile());
        response->SetCompressed(proxyResponse->IsCompressed());
        // Read before the release, so nothing depends on what the proxy's reply still holds once
        // it has given up its file.
        const bool owns = proxyResponse->GetOwnsLocalFile();
        const bool temporary = proxyResponse->GetLocalFileIsTemporary();
        const CZQString path = proxyResponse->GetLocalFilename();
        CZQFile* file = proxyResponse->ReleaseLocalFile();
        // The file moves over together with its ownership flag, and the proxy's reply can then be
        // deleted without taking the file along.
        response->SetLocalFile(file, owns);
        response->SetLocalFilename(path);
        response->SetLocalFileIsTemporary(temporary);
        return;
    }
    // This status is an answer about the file and not a fault of the proxy, so it is passed on as
    // a failure while the link stays open for later downloads.
    if (sent && reply && reply->GetCommandStatus() == 76) {
        response->SetCommandStatus(76);
        response->AddRequestFlags(CZQReqBuffer::kFlagFailure);
        return;
    }
    // Reached when sending failed, when no fitting reply came or when the contents broke off;
    // later downloads then go without the proxy.
    fail(kProxyRetrieveMessage);
}
