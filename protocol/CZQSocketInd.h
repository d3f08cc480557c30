// The transport-independent half of a connection to the server: one message
// object becomes one frame on a byte stream and back.
//
// Frame: 16-byte head ("BRIN", u32 body length, u32 checksum, "DELX"), the body,
// 12-byte tail ("brin", u32 checksum, "delx"); integers little-endian. The body
// is the serialised request buffer, compressed ("KZLIB") when asked and then
// encrypted with the session cipher once the connect exchange has agreed a
// key. The checksum is that of the plain buffer. After a frame follow either
// a file's contents (8 KiB chunks, each encrypted on its own, then a plain u32
// CRC-32) or the member frames of a bundle.
//
// Errors latch: the first error of an operation stores a code and a text;
// later ones are ignored until the next SendRequest or ReceiveRequest.
// The byte-level operations are supplied by the TCP socket (CZQSocket).
// A socket is used by one thread at a time.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text/CZQString.h"

class CZQBuffer;
class CZQReqBuffer;
class CZQFile;
class CZQRequest;
class CZQRequestResponse;
class CZQFileTransferInfo;
class CVRCrypt_Base;
class CVRCompressor;
class CVRDecompressor;
class CZQSocket;
class CZQSpooledBody;

struct CZQSocketWrapperHeadStruct_tag {
    char magic1[4];     // "BRIN"
    uint32_t length;    // body bytes on the wire
    uint32_t checksum;  // of the plain request buffer
    char magic2[4];     // "DELX"
};

struct CZQSocketWrapperTailStruct_tag {
    char magic1[4];  // "brin"
    uint32_t checksum;
    char magic2[4];  // "delx"
};

enum socketErrors {
    socketErrNone = 0,
    socketErrSystem = 1,
    socketErrChecksum = 2,
    socketErrTail = 3,
    socketErrClosed = 4,
    socketErrTimeout = 5,
    socketErrFileTransfer = 6,
    socketErrFormat = 7,
    socketErrCompression = 8,
    socketErrSequence = 9,
    socketErrAborted = 10,
    socketErrUnknown = 11,
};

enum socketActions {
    socketActionNone = 0,
    socketActionSend = 2,
    socketActionReceive = 3,
};

// Receives the address of a progress record (a CZQRequestStatusResponse whose
// error text is the message), null before each member of a bundle of
// responses, or a received intermediate status message.
typedef void (*ZQSocketCallback)(void* record);

class CZQSocketInd {
public:
    // Socket flags.
    static constexpr uint32_t kFlagEncrypted = 0x1;
    static constexpr uint32_t kFlagConnected = 0x2;
    static constexpr uint32_t kFlagBusy = 0x4;
    static constexpr uint32_t kFlagCompressAll = 0x8;
    static constexpr uint32_t kFlagPeerUTF8 = 0x10;
    static constexpr uint32_t kFlagConnectReceived = 0x20;
    static constexpr uint32_t kFlagIPv4 = 0x40;
    static constexpr uint32_t kFlagIPv6 = 0x80;
    static constexpr uint32_t kFlagPeerAES = 0x100;
    static constexpr uint32_t kFlagErrorLatched = 0x80000000u;
    static constexpr uint32_t kInitialFlags = 0x110;

    static constexpr uint32_t kHeadSize = 16;
    static constexpr uint32_t kTailSize = 12;
    static constexpr uint32_t kSingleSendLimit = 1999;
    static constexpr uint32_t kFileChunk = 8192;
    // An encrypted body longer than this goes out in pieces of this size,
    // each encrypted just before it is sent.
    static constexpr uint32_t kSendPiece = 64 * 1024;
    // A body sent in pieces is never one that goes out in a single write
    // (that write takes the body whole, encrypted at once).
    static_assert(kSingleSendLimit < kSendPiece, "a body in pieces must not fit the single write");
    // Received contents are written to their file in blocks of this size.
    static constexpr uint32_t kWriteBlock = 256 * 1024;
    static constexpr uint32_t kDumpPiece = 0xFC00;
    static constexpr uint32_t kContentTimeout = 120;
    // Default caps on what a peer may announce.
    static constexpr uint32_t kDefaultMaxBodyLength = 256u * 1024u * 1024u;
    static constexpr int64_t kDefaultMaxFileSize = int64_t(1) << 40;
    // A file list reply whose frame (or, compressed, whose plain body) is at
    // least this long is received into a file without a name instead of
    // memory (CZQSpooledBody), and its rows are read from there.
    static constexpr uint32_t kDefaultSpoolThreshold = 4u * 1024u * 1024u;

    CZQSocketInd();
    virtual ~CZQSocketInd();
    CZQSocketInd(const CZQSocketInd&) = delete;
    CZQSocketInd& operator=(const CZQSocketInd&) = delete;

    // --- transport primitives (CZQSocket) ---
    virtual bool Create(uint16_t port, int socketType) = 0;
    virtual bool Connect(const CZQString& host, uint32_t port) = 0;
    virtual bool ConnectToServer(const CZQString& host, uint32_t port) = 0;
    virtual void Close() = 0;
    // Receives exactly length bytes (fewer when the peer closes or the
    // inactivity timeout passes); -1 on a system error.
    virtual int Receive(void* bytes, uint32_t length, int flags, uint32_t timeoutSeconds) = 0;
    virtual int ReceiveRawWithNoWait(void* bytes, uint32_t size, int flags) = 0;
    // Request form: the caller owns *out (null when nothing was received).
    virtual bool ReceiveRequest(CZQRequest** out, uint32_t timeoutSeconds, bool resync, ZQSocketCallback callback);
    // Response form: keeps only a response; anything else is deleted and *out
    // is left untouched.
    virtual bool ReceiveRequest(CZQRequestResponse** out, uint32_t timeoutSeconds, bool resync,
                                ZQSocketCallback callback);
    virtual int Send(const void* bytes, uint32_t length, int flags) = 0;
    // Frames and sends the request with its file contents or bundle members.
    // A null request sends nothing and succeeds.
    virtual bool SendRequest(CZQRequest* request, ZQSocketCallback callback);
    virtual bool Accept(CZQSocket& other) = 0;
    virtual bool GetPeerSocketIPStr(CZQString& out) = 0;
    virtual bool GetPeerSocketHostNameStr(CZQString& out) = 0;
    virtual bool GetSocketIPStr(CZQString& out) = 0;
    virtual bool GetSocketHostNameStr(CZQString& out) = 0;
    virtual bool GetSocketPortNumber(uint16_t& out) = 0;
    virtual int Detach() = 0;
    virtual bool Listen() = 0;
    virtual bool SetBlockingMode(bool blocking) = 0;
    virtual uint32_t CheckPendingReadData();
    virtual int FlushPendingReadData();
    // Between these, a transport may gather what Send is given and send it
    // in large writes; the end sends what is left (false when that failed).
    // Nested pairs count as one.
    virtual void BeginSendBatch() {}
    virtual bool EndSendBatch() { return true; }
    virtual bool SetSendBufferSize(int bytes) = 0;
    virtual bool SetReceiveBufferSize(int bytes) = 0;

    // --- whole-buffer transfers ---
    int Send(const CZQBuffer& buffer, int flags);
    // Reads as many bytes as the buffer's storage holds; the used length
    // becomes that count.
    int Receive(CZQReqBuffer& buffer, int flags, uint32_t timeoutSeconds);
    // Reads length bytes in pieces of at most 0xFC00; the count read, and the
    // sum of the pieces' checksums.
    unsigned DumpReadBuffer(CZQReqBuffer& buffer, uint32_t timeoutSeconds, uint32_t length, uint32_t* checksumSum);

    // Reads and validates one frame head (with resynchronisation when asked).
    bool ReceiveRequestHeader(CZQSocketWrapperHeadStruct_tag* head, uint32_t timeoutSeconds, bool resync);

    static void InitWrapperHeadStruct(CZQSocketWrapperHeadStruct_tag* head);
    static void InitWrapperTailStruct(CZQSocketWrapperTailStruct_tag* tail);
    static bool IsValidWrapperHeadStruct(const CZQSocketWrapperHeadStruct_tag* head);
    static bool IsValidWrapperTailStruct(const CZQSocketWrapperTailStruct_tag* tail);
    // Wire forms (little-endian).
    static void EncodeHead(const CZQSocketWrapperHeadStruct_tag& head, unsigned char out[16]);
    static void DecodeHead(const unsigned char in[16], CZQSocketWrapperHeadStruct_tag& head);
    static void EncodeTail(const CZQSocketWrapperTailStruct_tag& tail, unsigned char out[12]);
    static void DecodeTail(const unsigned char in[12], CZQSocketWrapperTailStruct_tag& tail);

    // --- error latch ---
    void SetError(int code);
    void SetError(int code, const char* prefix);
    void ClearErrorLatch() { m_flags &= ~kFlagErrorLatched; }
    bool IsErrorLatched() const { return (m_flags & kFlagErrorLatched) != 0; }
    int GetErrorCode() const { return m_errorCode; }
    const CZQString& GetErrorText() const { return m_errorText; }
    static const char* GetErrorTextForCode(int code);

    // --- state ---
    uint32_t GetFlags() const { return m_flags; }
    void AddFlags(uint32_t bits) { m_flags |= bits; }
    void RemoveFlags(uint32_t bits) { m_flags &= ~bits; }
    bool IsConnected() const { return (m_flags & kFlagConnected) != 0; }
    bool IsEncrypted() const { return (m_flags & kFlagEncrypted) != 0; }
    void SetLastActivity(socketActions kind);
    time_t GetLastActivity(socketActions* kind) const;

    CVRCompressor* GetSocketCompressor();
    CVRDecompressor* GetSocketDecompressor();
    CVRCrypt_Base* GetSessionCipher() const { return m_cipher; }

    // Sets or clears 0x100 and makes sure the session cipher is AES-256.
    void SetClientSupportsAES(bool on);
    // Server role: own 2048-bit public key out, session key from the peer's.
    bool SetupEncryptionWithClientsPublicKey(const CZQBuffer& peerKey, CZQBuffer& ownKey);
    // Legacy 32-bit form; the own public key, or 0 when the derivation failed.
    uint32_t SetupEncryptionWithClientsPublicKey(uint32_t peerKey);
    void SetEncryptionKey(const CZQBuffer& key);
    bool CopyEncryptionKeysFrom(CZQSocketInd& other);

    static bool IsVersionlessRequestType(uint16_t type);
    static bool GetHostNameStrForIPAddr(const CZQString& address, CZQString& out);
    static bool GetCanonicalIPAddress(CZQString& address);

    // --- settings of the owner ---
    // Received contents go into temporary files in this folder (empty: the
    // system's temporary folder). A temporary in a named folder is recorded
    // in the folder's journal (ZQTempJournal) before it is made.
    void SetTempFilePrefix(const CZQString& prefix) {
        m_tempPrefix = prefix;
        m_unnamedTemps = false;
        m_tempFolderFd = -1;
    }
    // As SetTempFilePrefix; with unnamed the contents arrive in files
    // without a name (CZQFile::CreateUnnamedTempFile) where the folder's file
    // system allows, for callers that place them with the transfer engine;
    // such a file is created with mode (less the umask), through folderFd
    // when it is an open descriptor of folder (the caller's, open until the
    // folder is set again).
    void SetTempFileFolder(const CZQString& folder, bool unnamed, int mode = 0600, int folderFd = -1) {
        m_tempPrefix = folder;
        m_unnamedTemps = unnamed && !folder.IsEmpty();
        m_unnamedMode = mode;
        m_tempFolderFd = m_unnamedTemps ? folderFd : -1;
    }
    bool UnnamedTempFiles() const { return m_unnamedTemps; }
    const CZQString& GetTempFilePrefix() const { return m_tempPrefix; }
    void SetProgressInterval(uint32_t chunks) { m_progressInterval = chunks ? chunks : 1; }
    void SetMaxBodyLength(uint32_t bytes) { m_maxBodyLength = bytes; }
    uint32_t GetMaxBodyLength() const { return m_maxBodyLength; }
    void SetSpoolThreshold(uint32_t bytes) { m_spoolThreshold = bytes; }
    uint32_t GetSpoolThreshold() const { return m_spoolThreshold; }
    void SetMaxFileSize(int64_t bytes) { m_maxFileSize = bytes; }
    void SetProxyCompression(bool on) { m_proxyCompression = on; }
    void SetProxyBypass(bool on) { m_proxyBypass = on; }
    bool GetProxyBypass() const { return m_proxyBypass; }
    const CZQString& GetProxyErrorText() const { return m_proxyErrorText; }
    // True once a proxy failed; later downloads go without a proxy.
    bool HasProxyFailure() const { return m_proxyBypass && !m_proxyErrorText.IsEmpty(); }
    // Forgets a proxy failure, so that the next download may use a proxy.
    void ClearProxyFailure() {
        m_proxyBypass = false;
        m_proxyErrorText = CZQString();
    }
    uint32_t GetGetFileOption() const { return m_getFileOption; }
    // Header values of the last frame whose body was read (also when no
    // object could be built from it).
    uint16_t GetLastReceivedType() const { return m_lastReceivedType; }
    uint32_t GetLastReceivedRequestId() const { return m_lastReceivedId; }
    uint32_t GetLastReceivedFlags() const { return m_lastReceivedFlags; }
    // Downloads are redirected only to proxies configured here; a server that
    // names any other address gets the proxy failure.
    void AddConfiguredProxy(const CZQString& host, uint32_t port);
    void ClearConfiguredProxies() { m_configuredProxies.clear(); }
    bool IsConfiguredProxy(const CZQString& host, uint32_t port) const;
    // The connection to the proxy that downloads are redirected to; null
    // before the first redirect and after a proxy failure.
    CZQSocket* GetProxyLink() const { return m_proxyLink; }

    // --- file contents (after a frame with flag 0x10) ---
    int64_t SendFromFile(CZQFile& file, int64_t offset, int64_t size, uint32_t* crc, ZQSocketCallback callback,
                         const CZQString& displayName);
    int64_t SendFromMacFile(CZQFile& file, uint32_t offset, uint32_t size, uint32_t* crc, ZQSocketCallback callback,
                            const CZQString& displayName);
    int64_t ReceiveToFile(CZQFile& file, int64_t size, uint32_t* crc, uint32_t timeoutSeconds,
                          ZQSocketCallback callback, const CZQString& displayName);
    int64_t ReceiveToMacFile(CZQFile& file, uint32_t size, uint32_t* crc, uint32_t timeoutSeconds,
                             ZQSocketCallback callback, const CZQString& displayName);
    // Sends count filler bytes ("?") so that the peer's byte count still matches.
    void SendResyncString(int64_t count);
    static void BuildFileTransferProgressMessage(CZQString& out, int64_t done, int64_t total,
                                                 const CZQString& displayName);
    // The second-to-last separator of a name with at least two, unless it is
    // the first character; null otherwise.
    static const char* FindStartOfTruncatedFilenameForProgressReport(const char* name);
    // A new temporary file (owned by the caller) or null with error 6; open
    // for writing when open is set.
    CZQFile* CreateTempFile(bool open = false);
    static void SetBufferToAbortFileTransfer(CZQBuffer& buffer);
    static bool CheckBufferForAbortFileTransfer(const CZQBuffer& buffer);
    static bool CheckBytesForAbortFileTransfer(const unsigned char* bytes, uint32_t length);

protected:
    // Sends the CRC word that ends streamed contents (never encrypted).
    virtual bool SendFileCRC(uint32_t crc);

    bool SendFileContents(CZQRequest& request, ZQSocketCallback callback);
    bool ReceiveFileContents(CZQRequest& object, uint32_t timeoutSeconds, ZQSocketCallback callback);
    void RedirectToProxy(CZQRequest*& object, uint32_t timeoutSeconds, bool resync, ZQSocketCallback callback);
    void DropProxyLink();
    bool ReceiveOne(CZQRequest** out, uint32_t timeoutSeconds, bool resync, ZQSocketCallback callback);
    // Receives the body's bytes from already on (the first already bytes
    // are in body).
    bool ReceiveBody(CZQBuffer& body, uint32_t length, uint32_t timeoutSeconds, uint32_t already = 0);
    // A long body (or one that may inflate to one): a long file list reply,
    // or a long reply of any kind whose text is longer than is shown, goes
    // into spool, decrypted, inflated and checked against the tail as it
    // arrives (checksum: that of its plain bytes); any other body, or one no
    // file can be made for, arrives whole in body with spool null and its
    // tail still to come. False when an error is latched.
    bool ReceiveSpooledBody(const CZQSocketWrapperHeadStruct_tag& head, uint32_t timeoutSeconds, CZQBuffer& body,
                            std::shared_ptr<CZQSpooledBody>& spool, uint32_t& checksum);
    // Whether the first bytes of a reply (lead, have of them) are a file
    // list's, which is read row by row from its spool.
    static bool LeadsAList(const uint8_t* lead, uint32_t have);
    // Whether they are a reply's whose text is longer than is shown.
    static bool LeadsALongText(const uint8_t* lead, uint32_t have);
    // A spooled reply whose text is longer than is shown: spool becomes a
    // copy with the text in its shown form (CZQRequestResponse::ShownText),
    // made piece by piece; false (error latched) when it cannot be made.
    bool CutSpooledText(std::shared_ptr<CZQSpooledBody>& spool);
    void ApplyConnectResponseKey(CZQRequest*& object);
    void ReportProgress(ZQSocketCallback callback, const CZQString& message, int64_t done, int64_t total,
                        uint8_t* statusOut);

    uint32_t m_flags = kInitialFlags;
    bool m_sendingMembers = false;  // a bundle's members follow its head
    CZQString m_errorText;
    int m_errorCode = 0;
    socketActions m_lastActivityKind = socketActionNone;
    time_t m_lastActivityTime = 0;
    CVRCrypt_Base* m_cipher = nullptr;
    bool m_ownsCipher = true;
    CZQString m_tempPrefix;
    bool m_unnamedTemps = false;
    int m_unnamedMode = 0600;
    int m_tempFolderFd = -1;
    int m_writeError = 0;  // errno of the last failed write of received contents
    CZQString m_spareText;
    uint32_t m_progressInterval = 32;
    std::unique_ptr<CVRCompressor> m_compressor;
    std::unique_ptr<CVRDecompressor> m_decompressor;
    CZQSocket* m_proxyLink = nullptr;
    CZQString m_proxyHost;
    int32_t m_proxyPort = 0;
    uint32_t m_getFileOption = 1;
    bool m_proxyCompression = false;
    bool m_proxyBypass = false;
    CZQString m_proxyErrorText;

    uint32_t m_maxBodyLength = kDefaultMaxBodyLength;
    uint32_t m_spoolThreshold = kDefaultSpoolThreshold;
    int64_t m_maxFileSize = kDefaultMaxFileSize;
    std::vector<std::pair<std::string, uint32_t>> m_configuredProxies;
    uint16_t m_lastReceivedType = 0;
    uint32_t m_lastReceivedId = 0;
    uint32_t m_lastReceivedFlags = 0;
};
