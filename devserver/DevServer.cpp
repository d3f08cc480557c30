/*
 * Serves the development protocol on a loopback port and can bend its own behaviour by fault
 * switches. Listen binds the socket, then Run accepts connections and gives each one a detached
 * thread in Serve, which reads requests and passes them to Dispatch. Dispatch applies the per-type
 * faults, checks the session and calls the handler registered for the type, or DispatchBundle for
 * a bundle, and answers go back through DevConnection and DevSocket, where the byte-level faults
 * act. Handlers are registered before Run starts, because connection threads read those tables
 * without a lock. The counters behind the "after K" faults are shared by all connections and
 * guarded by m_countLock.
 */
#include "devserver/DevServer.h"
#include "devserver/DevCacheStamps.h"
#include "devserver/DevRepository.h"
#include "devserver/DevText.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <algorithm>
#include <atomic>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestLogon.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CVRPublicKeyCrypt.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestConnect.h"
#include "protocol/CZQRequestFileTransfer.h"
#include "protocol/CZQRequestStatusResponse.h"
#include "protocol/VRLoginUtils.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

// Twenty bytes without "BR" at an even offset, so a resynchronising reader
// steps over them.
const char kGarbage[20] = {'j', 'u', 'n', 'k', '-', 'j', 'u', 'n', 'k', '-',
                           'j', 'u', 'n', 'k', '-', 'j', 'u', 'n', 'k', '-'};
// How long Serve waits for the next request. When the wait brings no request and no sequence
// error, the connection ends.
const uint32_t kIdleTimeoutSeconds = 3600;

// Takes plain digits only, so a result is never negative and callers need to check just an upper
// bound. The limit of 18 digits keeps the sum inside int64_t without an overflow test, since
// 999999999999999999 still fits. "007" gives 7, while "-1", "" and "1 " fail and leave out as it
// was.
bool ParseNumber(const std::string& text, int64_t& out) {
    if (text.empty() || text.size() > 18) return false;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// "N:K": a request type N and a count K.
bool ParseTypeCount(const std::string& text, uint16_t& type, uint32_t& count) {
    // "1645:2" gives type 1645 and count 2; "1645:" and "1:2:3" fail because an empty text and a
    // colon are not numbers. The missing colon is tested first, as colon + 1 would otherwise wrap
    // to 0. Both results are written only when both halves are good.
    const size_t colon = text.find(':');
    int64_t n = 0, k = 0;
    if (colon == std::string::npos || !ParseNumber(text.substr(0, colon), n) || n > 0xFFFF ||
        !ParseNumber(text.substr(colon + 1), k) || k > 0xFFFFFFFFll)
        return false;
    type = static_cast<uint16_t>(n);
    count = static_cast<uint32_t>(k);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// faults

bool DevFaults::Parse(const std::string& spec, std::string& error) {
    // The spec is split at its first '=', so a value may hold further ones. Without '=' the name
    // is the whole spec and the value is empty, which makes "garbage" and "garbage=" the same
    // switch. A known name with an unfit value mostly falls through to the "unknown fault" error
    // at the end. Given again, a single-valued switch replaces its setting, while those kept in
    // sets and lists add up.
    const size_t eq = spec.find('=');
    const std::string name = spec.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : spec.substr(eq + 1);
    int64_t n = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    if (name == "drop-after" && ParseNumber(value, n)) {
        // Zero is a real setting here: SendCounted takes a negative value as off, so drop-after=0
        // closes the connection at the first send.
        dropAfterBytes = n;
    } else if (name == "stall-after" && ParseNumber(value, n)) {
        stallAfterBytes = n;
    } else if (name == "commit-end-refuse" && !value.empty()) {
        refuseAtCommitEnd = value;
    } else if (name == "commit-attach-error" && !value.empty()) {
        commitAttachError = value;
    } else if (name == "commit-no-results" && value.empty()) {
        commitWithoutResults = true;
    } else if (name == "changelist-no-id" && value.empty()) {
        changelistWithoutId = true;
    } else if (name == "changelist-pages" && ParseNumber(value, n) && n <= 0x7FFFFFFF) {
        changelistPages = n;
    } else if (name == "branchdiff-stuck" && value.empty()) {
        branchDiffStuck = true;
    } else if (name == "search-limit" && ParseNumber(value, n) && n > 0 && n <= 1000000) {
        changelistSearchLimit = static_cast<size_t>(n);
    } else if (name == "stray-reply" && value.empty()) {
        strayReply = true;
    } else if (name == "checkout-without-contents" && value.empty()) {
        checkoutWithoutContents = true;
    } else if (name == "workdirs-absent" && value.empty()) {
        workdirsAbsent = true;
    } else if (name == "add-contents-without-workdir" && value.empty()) {
        addContentsWithoutWorkdir = true;
    } else if (name == "duplicate-reply" && value.empty()) {
        duplicateReply = true;
    } else if (name == "short-bundle" && value.empty()) {
        shortBundle = true;
    } else if (name == "bad-inflate" && value.empty()) {
        badInflate = true;
    } else if (name == "inflate-past" && value.empty()) {
        inflatePast = true;
    } else if (name == "garbage" && value.empty()) {
        garbageBeforeFrames = true;
    } else if (name == "bad-crc" && value.empty()) {
        badCRC = true;
    } else if (name == "filter-chunk" && ParseNumber(value, n) && n > 0 && n <= 1000000) {
        filterChunk = static_cast<size_t>(n);
    } else if (name == "filter-stuck" && value.empty()) {
        filterStuck = true;
    } else if (name == "label-pages-stuck" && value.empty()) {
        labelPagesStuck = true;
    } else if (name == "delay" && ParseNumber(value, n) && n <= 600000) {
        delayMs = static_cast<uint32_t>(n);
    } else if (name == "encryption-off" && value.empty()) {
        encryptionOff = true;
    } else if (name == "connect-17" && (value.empty() || value == "last")) {
        connectWith17 = true;
        // Written on each use, so a plain connect-17 given after connect-17=last clears this flag
        // again.
        listenOnlyOnce = value == "last";
    } else if (name == "sso-target" && !value.empty()) {
        ssoTarget = value;
    } else if (name == "refuse-uncompressed" && ParseNumber(value, n) && n <= 0xFFFF) {
        refuseUncompressed.insert(static_cast<uint16_t>(n));
    } else if (name == "no-srp" && value.empty()) {
        noSRPData = true;
    } else if (name == "lie-length" && value.empty()) {
        lieLength = true;
    } else if (name == "flip-long-body" && ParseNumber(value, n) && n >= 2000) {
        // The lower bound matches the body size from which a body is sent apart from its head.
        // DevSocket::Send relies on that to find the body in the call right after the head.
        flipLongBody = n;
    } else if (name == "logon-unflagged" && value.empty()) {
        logonUnflagged = true;
    } else if (name == "bad-proof" && value.empty()) {
        badProof = true;
    } else if (name == "zero-b" && value.empty()) {
        zeroSRPValue = true;
    } else if (name == "logon-encryption-off" && value.empty()) {
        logonEncryptionOff = true;
    } else if (name == "password-expired" && value.empty()) {
        passwordExpired = true;
    } else if (name == "upgrade" && (value == "none" || value == "available" || value == "required")) {
        upgrade = value;
    } else if (name == "database-missing" && value.empty()) {
        databaseMissing = true;
    } else if (name == "logon-bad-security" && value.empty()) {
        logonBadSecurity = true;
    } else if (name == "security-removed-entry" && ParseNumber(value, n) && n <= 0xFFFFFFFF) {
        securityRemovedEntry = n;
    } else if (name == "interim" && eq != std::string::npos) {
        // Asks only for the '=', so an empty text is accepted. Each use adds one more message, and
        // Reply sends them in the order given.
        interimTexts.push_back(value);
    } else if (name == "interim-for" && value.find(':') != std::string::npos) {
        const size_t colon = value.find(':');
        // The comma expression stores the message and returns false in one statement. Only the
        // first colon divides the value, so the text after it may hold colons of its own.
        if (!ParseNumber(value.substr(0, colon), n) || n > 0xFFFF)
            return error = "interim-for needs a request type, a colon and a text", false;
        interimFor.emplace_back(static_cast<uint16_t>(n), value.substr(colon + 1));
    } else if (name == "convert-codes" && !value.empty()) {
        // A later convert-codes replaces the whole list. For "5,6" the pieces start at 0 and 2,
        // and the loop ends when from becomes 4. It runs while from <= size so that a trailing
        // comma, as in "5,", still yields an empty last piece, which ParseNumber refuses. std::min
        // turns "no more commas" into the end of the text.
        convertCodes.clear();
        size_t from = 0;
        while (from <= value.size()) {
            const size_t comma = std::min(value.find(',', from), value.size());
            int64_t code = 0;
            if (!ParseNumber(value.substr(from, comma - from), code) || code > 0x7FFFFFFF)
                return error = "convert-codes needs numbers separated by commas", false;
            convertCodes.push_back(static_cast<int32_t>(code));
            from = comma + 1;
        }
    } else if (name == "convert-refused") {
        convertRefused = true;
        convertRefusedText = value;
    } else if (name == "record" && !value.empty()) {
        recordFile = value;
    } else if (name == "auto-merge-fails" && !value.empty()) {
        autoMergeFailsFile = value;
    } else if (name == "checkin-keeps-line" && value.empty()) {
        checkinKeepsLine = true;
    } else if (name == "error-type" && ParseNumber(value, n) && n <= 0xFFFF) {
        // A plain number makes each request of the type fail. "N:K" is refused by ParseNumber
        // because of its colon and so reaches the next branch, where the first K requests are
        // still served.
        errorTypes.insert(static_cast<uint16_t>(n));
    } else if (name == "error-type" && ParseTypeCount(value, type, count)) {
        errorTypesAfter[type] = count;
    } else if (name == "drop-type" && ParseTypeCount(value, type, count)) {
        dropTypes[type] = count;
    } else if (name == "member-error-type" && ParseNumber(value, n) && n <= 0xFFFF) {
        memberErrorTypes.insert(static_cast<uint16_t>(n));
    } else if (name == "member-error-type" && ParseTypeCount(value, type, count)) {
        memberErrorTypesAfter[type] = count;
    } else if (name == "member-error-at" && ParseTypeCount(value, type, count) && count > 0) {
        memberErrorAt[type] = count;
    } else if (name == "member-flagged-type" && ParseNumber(value, n) && n <= 0xFFFF) {
        memberFlaggedTypes.insert(static_cast<uint16_t>(n));
    } else if (name == "flagged-type" && ParseNumber(value, n) && n <= 0xFFFF) {
        flaggedTypes.insert(static_cast<uint16_t>(n));
    } else if (name == "member-bare-type" && ParseNumber(value, n) && n <= 0xFFFF) {
        memberBareTypes.insert(static_cast<uint16_t>(n));
    } else if (name == "empty-reply-type" && ParseNumber(value, n) && n <= 0xFFFF) {
        emptyReplyTypes.insert(static_cast<uint16_t>(n));
    } else if (name == "bare-type" && ParseNumber(value, n) && n <= 0xFFFF) {
        bareTypes.insert(static_cast<uint16_t>(n));
    } else if (name == "error-status" && ParseNumber(value, n) && n <= 0xFF) {
        errorStatus = static_cast<uint8_t>(n);
    } else if (name == "error-reply-type" && ParseNumber(value, n) && n <= 0xFFFF) {
        errorReplyType = static_cast<int32_t>(n);
    } else if (name == "error-silent" && value.empty()) {
        errorSilent = true;
    } else if (name == "hold" && value.find(':') != std::string::npos &&
               ParseNumber(value.substr(0, value.find(':')), n) && n > 0 && n <= 0xFFFF &&
               value.size() > value.find(':') + 1) {
        // The path is everything after the first colon and must not be empty. It may hold colons
        // itself.
        holdType = static_cast<uint16_t>(n);
        holdUntil = value.substr(value.find(':') + 1);
    } else if (name == "hold-nth" && std::count(value.begin(), value.end(), ':') >= 2 &&
               ParseNumber(value.substr(0, value.find(':')), n) && n > 0 && n <= 0xFFFF) {
        // For "1645:2:/tmp/go" the colons stand at 4 and 6, so the count is the one character from
        // 5 and the path starts at 7. The branch condition has already counted two colons, so
        // second is a valid position. Type 0 is refused because HoldsThisReply reads 0 as switched
        // off.
        const size_t second = value.find(':', value.find(':') + 1);
        int64_t k = 0;
        if (!ParseNumber(value.substr(value.find(':') + 1, second - value.find(':') - 1), k) || k <= 0 ||
            k > 0xFFFFFFFFll || second + 1 >= value.size())
            return error = "hold-nth needs a request type, a count from 1 and a path, separated by colons",
                   false;
        holdNthType = static_cast<uint16_t>(n);
        holdNth = static_cast<uint32_t>(k);
        holdNthUntil = value.substr(second + 1);
    } else if (name == "carry-gate" && value.find(':') != std::string::npos &&
               ParseNumber(value.substr(0, value.find(':')), n) && n > 0 && n <= 0xFFFF &&
               value.size() > value.find(':') + 1) {
        // Type 0 is refused because DevCarryGate reads it as no gate at all.
        carryGateType = static_cast<uint16_t>(n);
        carryGatePath = value.substr(value.find(':') + 1);
    } else if (name == "proxy-downloads" && value.empty()) {
        proxyDownloads = true;
    } else if (name == "missing-version-contents" && value.empty()) {
        missingVersionContents = true;
    } else if (name == "missing-version-type" && ParseNumber(value, n) && n <= 0x7FFFFFFF) {
        missingVersionType = static_cast<int32_t>(n);
    } else if (name == "smtp-fail" && !value.empty()) {
        smtpFailHost = value;
    } else if (name == "log-range-cut" && ParseNumber(value, n) && n > 0 && n <= 0xFFFFFFFFu) {
        logRangeCut = static_cast<uint32_t>(n);
    } else if (name == "analyze-suggests-repair" && value.empty()) {
        analyzeSuggestsRepair = true;
    } else if (name == "error-text-bytes" && ParseNumber(value, n) && n <= (int64_t(1) << 30)) {
        errorTextBytes = static_cast<size_t>(n);
    } else if (name == "cut-checkin" && ParseNumber(value, n) && n > 0 && n <= 0xFFFFFFFFll) {
        cutCheckinAt = static_cast<uint32_t>(n);
    } else if (name == "cut-add" && ParseNumber(value, n) && n > 0 && n <= 0xFFFFFFFFll) {
        cutAddAt = static_cast<uint32_t>(n);
    } else if (name == "drop-bundle-reply" && ParseNumber(value, n)) {
        dropBundleReplyAfter = n;
    } else if (name == "cut-type" && ParseNumber(value, n) && n <= 0xFFFF) {
        cutTypes.insert(static_cast<uint16_t>(n));
    } else if (name == "ask-auth" && !value.empty()) {
        // The map's value tells Reply which form the question takes: "1645" and "1645:" store
        // false, "1645:status" stores true. Any other word after the colon is an error.
        const size_t colon = value.find(':');
        const std::string form = colon == std::string::npos ? std::string() : value.substr(colon + 1);
        if (!ParseNumber(value.substr(0, colon), n) || n > 0xFFFF || !(form.empty() || form == "status"))
            return error = "ask-auth needs a request type, and :status or nothing after it", false;
        askAuthTypes[static_cast<uint16_t>(n)] = form == "status";
    } else {
        error = "unknown fault: " + spec;
        return false;
    }
    return true;
}

// Lengthens an error text to errorTextBytes, counted in bytes and not letters. A text already that
// long or longer comes back unchanged, never cut.
std::string DevFaults::LongText(const std::string& text) const {
    if (errorTextBytes <= text.size()) return text;
    // The text, then lines of two-byte letters to the length (ending in
    // whole letters, "." where one would not fit).
    std::string out;
    out.reserve(errorTextBytes);
    out = text;
    static const char kLine[] = "\n\xC3\xA9t\xC3\xA9 \xC3\xA0 la ligne";
    while (out.size() + sizeof kLine - 1 <= errorTextBytes) out.append(kLine, sizeof kLine - 1);
    // Fills the rest exactly. With 100 bytes asked and a text of 60, two lines of 18 bytes bring
    // it to 96, a third would pass 100, and four dots complete it.
    out.append(errorTextBytes - out.size(), '.');
    return out;
}

// ---------------------------------------------------------------------------
// DevSocket

int DevSocket::SendCounted(const void* bytes, uint32_t length, int flags) {
    // Stalling is tested first, so with both switches set stall-after wins over drop-after and
    // over the frame count.
    if (m_faults.stallAfterBytes >= 0) return SendThenStall(bytes, length, flags);
    // Counts down only on a send that begins a frame, because the decrement stands last in the
    // chain. With m_framesLeft at 2, two frames go out (2 to 1, 1 to 0) and the head of the third
    // closes the socket. The count is then -1, which switches the test off.
    if (m_framesLeft >= 0 && length >= kHeadSize && std::memcmp(bytes, "BRIN", 4) == 0 && m_framesLeft-- == 0) {
        Close();
        SetError(socketErrClosed, "Send(): ");
        return 0;
    }
    if (m_faults.dropAfterBytes < 0) return CZQSocket::Send(bytes, length, flags);
    // With dropAfterBytes 100, 60 bytes sent and 50 to send, 40 are allowed: they go out, the
    // socket closes and 40 is returned. A send that ends exactly on the limit returns normally,
    // and the close comes with the next one.
    const int64_t allowed = m_faults.dropAfterBytes - m_sent;
    int n = 0;
    if (allowed > 0) {
        const uint32_t part = allowed < int64_t(length) ? static_cast<uint32_t>(allowed) : length;
        n = CZQSocket::Send(bytes, part, flags);
        if (n > 0) m_sent += n;
        if (part == length) return n;
    }
    Close();
    SetError(socketErrClosed, "Send(): ");
    return n;
}

// Lets through what stays within stallAfterBytes, then blocks the calling thread. Unlike a drop,
// the connection stays open while nothing more is sent, so the client has to notice the silence by
// itself. The call returns 0 only after the stall has ended and the socket is closed.
int DevSocket::SendThenStall(const void* bytes, uint32_t length, int flags) {
    const int64_t allowed = m_faults.stallAfterBytes - m_sent;
    if (allowed >= int64_t(length)) {
        const int n = CZQSocket::Send(bytes, length, flags);
        if (n > 0) m_sent += n;
        return n;
    }
    if (allowed > 0) m_sent += CZQSocket::Send(bytes, static_cast<uint32_t>(allowed), flags);
    StallUntilHangUp();
    return 0;
}

// Blocks the connection's own thread; other connections have threads of their own and go on.
// DispatchBundle uses it too, through DevConnection, to leave a bundle unanswered.
void DevSocket::StallUntilHangUp() {
    // Silent from here on, until the client hangs up.
    for (;;) {
        // Only POLLRDHUP is asked for, so data the client still sends does not wake the poll;
        // POLLHUP and POLLERR are reported without being asked for. The wait of 100 ms lets the
        // loop look again at the descriptor, and a poll that fails simply starts another round.
        struct pollfd p = {GetDescriptor(), POLLRDHUP, 0};
        if (GetDescriptor() < 0 || (::poll(&p, 1, 100) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR))))
            break;
    }
    Close();
    SetError(socketErrClosed, "Send(): ");
}

// Alters outgoing bytes for flip-long-body and lie-length, always on a copy because the caller's
// buffer is const. The altered bytes still go through SendCounted, so the drop, stall and frame
// limits apply to them as well.
int DevSocket::Send(const void* bytes, uint32_t length, int flags) {
    if (m_faults.flipLongBody >= 0) {
        // A body of 2,000 bytes or more is sent on its own, after its head.
        if (m_flipNext) {
            // This comes before the test for a head, so a body that happens to begin with "BRIN"
            // is still treated as the body. Clearing the flag first limits the change to one send.
            m_flipNext = false;
            std::vector<unsigned char> copy(static_cast<const unsigned char*>(bytes),
                                            static_cast<const unsigned char*>(bytes) + length);
            // One bit of the middle byte changes, at index 1000 for a body of 2000, and the length
            // stays right, so just the contents differ. An empty send has no byte to change.
            if (length) copy[length / 2] ^= 0x01;
            return SendCounted(copy.data(), length, flags);
        }
        if (length == kHeadSize && std::memcmp(bytes, "BRIN", 4) == 0) {
            CZQSocketWrapperHeadStruct_tag head;
            DecodeHead(static_cast<const unsigned char*>(bytes), head);
            // Decided anew at each head that is sent alone, so a body shorter than the limit
            // passes unchanged.
            m_flipNext = head.length >= m_faults.flipLongBody;
        }
    }
    if (m_lieNext && length >= kHeadSize && std::memcmp(bytes, "BRIN", 4) == 0) {
        // One frame is altered for each SendRequest that set the flag; frames sent after it keep
        // their true length.
        m_lieNext = false;
        std::vector<unsigned char> copy(static_cast<const unsigned char*>(bytes),
                                        static_cast<const unsigned char*>(bytes) + length);
        CZQSocketWrapperHeadStruct_tag head;
        DecodeHead(copy.data(), head);
        // The head announces four bytes fewer than follow, for example 96 for a body of 100, so
        // the last four lie beyond the announced end. Lengths below 4 become 0 and do not go under
        // zero.
        head.length = head.length >= 4 ? head.length - 4 : 0;
        EncodeHead(head, copy.data());
        return SendCounted(copy.data(), length, flags);
    }
    return SendCounted(bytes, length, flags);
}

bool DevSocket::SendRequest(CZQRequest* request, ZQSocketCallback callback) {
    // The junk goes through Send and therefore counts towards drop-after and stall-after. It does
    // not begin with "BRIN", so it neither uses up m_lieNext nor counts as a frame.
    if (request && m_faults.garbageBeforeFrames) Send(kGarbage, sizeof kGarbage, 0);
    if (request && m_faults.lieLength) m_lieNext = true;
    return CZQSocket::SendRequest(request, callback);
}

bool DevSocket::SendFileCRC(uint32_t crc) {
    // The exclusive or changes several bits whatever the value, so the result always differs from
    // the true CRC. The added 0x10 keeps it from being zero: a CRC of 0x5A5A5A5A would turn into 0
    // and is sent as 0x10.
    return CZQSocket::SendFileCRC(m_faults.badCRC ? (crc ^ 0x5A5A5A5Au) | 0x10u : crc);
}

// ---------------------------------------------------------------------------
// DevConnection

DevConnection::DevConnection(DevServer& server, int descriptor) : m_server(server), m_socket(server.Faults()) {
    m_socket.Attach(descriptor);
}

void DevConnection::StallUntilHangUp() { m_socket.StallUntilHangUp(); }

DevConnection::~DevConnection() = default;

namespace {

// The connection whose reply streams file contents on this thread.
thread_local DevConnection* t_streaming = nullptr;

// Called between chunks of streamed contents: a cancel request (0xEEEE)
// waiting on the connection marks the progress record cancelled, so that
// the socket sends the abort chunk and stops.
void WatchForCancel(void* record) {
    // The callback receives nothing but the record, so Reply leaves the connection in t_streaming
    // for the length of the send. Each connection is served on one thread, so a thread-local
    // pointer is enough. The record is cast to CZQRequest first because dynamic_cast cannot start
    // from a void pointer. With no data waiting the function returns at once and does not hold up
    // the stream.
    DevConnection* c = t_streaming;
    auto* progress = dynamic_cast<CZQRequestStatusResponse*>(static_cast<CZQRequest*>(record));
    if (!c || !progress || c->Socket().CheckPendingReadData() == 0) return;
    CZQRequest* incoming = nullptr;
    c->Socket().ReceiveRequest(&incoming, 5, true, nullptr);
    std::unique_ptr<CZQRequest> owned(incoming);
    // Another request that arrives during the stream is kept for Serve to carry out later;
    // responses are discarded. The type is stored beside the request because the socket remembers
    // only the last one received.
    if (incoming && incoming->GetRequestType() == CZQRequestCancelCurrentTransaction::kType)
        progress->SetCommandStatus(kCmdStatusCancelled);
    else if (incoming && !incoming->IsResponse())
        c->m_readAhead.emplace_back(c->Socket().GetLastReceivedType(), std::move(owned));
}

}  // namespace

namespace {

// A reply whose details are the first half of another reply's.
class DevCutReply : public CZQRequestResponse {
public:
    // Keeps a reference, so the whole reply must outlive this object. In Reply both live in the
    // same call.
    explicit DevCutReply(const CZQRequestResponse& whole) : m_whole(whole) {}
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& buffer) const override {
        CZQReqBuffer details;
        m_whole.GetRequestDetailsIntoBuffer(details);
        const uint32_t length = details.GetDetailLength();
        // The whole details are written to a scratch buffer first and their first half is copied
        // from behind the header. An odd length is rounded down, 101 bytes giving 50, and a reply
        // with no details stays empty.
        buffer.AddDetail(details.GetData() + CZQReqBuffer::kHeaderSize, length / 2);
        return 0;
    }

private:
    const CZQRequestResponse& m_whole;
};

}  // namespace

// A test that must act between the server's answer and the client's reading
// of it holds the reply until it has acted and made the file; a minute at most,
// so a test that never makes it still ends.
static void WaitForHoldFile(const std::string& path) {
    // 12,000 rounds of 5 ms make up the minute. The file only has to exist; its contents are not
    // read and it is not removed.
    for (int i = 0; i < 12000 && ::access(path.c_str(), F_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// The status message by which the server asks the client to authenticate
// again, in the middle of a request.
constexpr uint32_t kFlagAuthRequest = 0x10000;

// Sends the question and waits for a message of type 0xEEEF, giving true once one arrives. False
// means that the question could not be sent or that ten receives went by without such a message.
bool DevConnection::AskToAuthenticateAgain(CZQRequest& request, bool asStatus) {
    CZQRequestStatusResponse ask;
    ask.PrepareFor(request);
    if (asStatus) ask.SetRequestType(CZQRequestCancelCurrentTransaction::kType);
    ask.SetRequestFlags(CZQRequestStatusResponse::kStatusResponseFlags | kFlagAuthRequest);
    ask.SetSessionId(m_session);
    if (!m_socket.SendRequest(&ask, nullptr)) return false;
    // The client's authentication data comes first (anything else it sends
    // meanwhile, such as its next bundle, waits its turn).
    for (int waited = 0; waited < 10; ++waited) {
        // Each receive uses up one of the ten rounds, whether it times out or brings something
        // else. Other requests join m_readAhead with their type, so Serve still carries them out
        // in the order they came.
        CZQRequest* incoming = nullptr;
        if (!m_socket.ReceiveRequest(&incoming, 1, true, nullptr)) continue;
        std::unique_ptr<CZQRequest> owned(incoming);
        if (incoming && m_socket.GetLastReceivedType() == 0xEEEF) return true;
        if (incoming && !incoming->IsResponse())
            m_readAhead.emplace_back(m_socket.GetLastReceivedType(), std::move(owned));
    }
    return false;
}

bool DevConnection::Reply(CZQRequest& request, CZQRequestResponse& response) {
    // The session value 0xFFFFFFFF stands for no session, so the question and the interim messages
    // below are left out until the connection has one. When the client does not answer, it gets
    // this failure instead of the handler's reply, though the handler has already done its work.
    if (m_session != 0xFFFFFFFFu && request.GetSessionId() == m_session &&
        m_server.Faults().askAuthTypes.count(request.GetRequestType()) &&
        !AskToAuthenticateAgain(request, m_server.Faults().askAuthTypes.at(request.GetRequestType()))) {
        CZQRequestResponse refused;
        refused.PrepareFor(request);
        refused.SetSessionId(m_session);
        refused.SetCommandStatus(kCmdStatusGeneralError);
        refused.AddRequestFlags(CZQReqBuffer::kFlagFailure);
        refused.SetErrorText("The client did not answer the request to authenticate again.");
        return m_socket.SendRequest(&refused, nullptr);
    }
    if (m_session != 0xFFFFFFFFu && request.GetSessionId() == m_session) {
        // The messages go out before the real answer. The first one that cannot be sent ends the
        // reply.
        for (const std::string& text : m_server.Faults().interimTexts) {
            CZQRequestStatusResponse interim;
            interim.PrepareFor(request);
            interim.SetRequestFlags(CZQRequestStatusResponse::kStatusResponseFlags);
            interim.SetSessionId(m_session);
            interim.SetErrorText(CZQString::fromUTF8(text.c_str()));
            if (!m_socket.SendRequest(&interim, nullptr)) return false;
        }
        for (const auto& text : m_server.Faults().interimFor) {
            // Same as above but for one request type, and sent under the cancel request's type
            // instead of the answered request's own.
            if (text.first != request.GetRequestType()) continue;
            CZQRequestStatusResponse interim;
            interim.PrepareFor(request);
            interim.SetRequestType(CZQRequestCancelCurrentTransaction::kType);
            interim.SetRequestFlags(CZQRequestStatusResponse::kStatusResponseFlags);
            interim.SetSessionId(m_session);
            interim.SetErrorText(CZQString::fromUTF8(text.second.c_str()));
            if (!m_socket.SendRequest(&interim, nullptr)) return false;
        }
    }
    response.PrepareFor(request);
    response.SetSessionId(m_session);
    // The reply as it is, marked failed; one without a text of its own says
    // whose it is.
    if (m_server.Faults().flaggedTypes.count(request.GetRequestType()) &&
        !dynamic_cast<CMOXRequestBundledRequests*>(&request)) {
        // Bundles are left out of this switch. Their members are marked one by one in
        // DispatchBundle through memberFlaggedTypes.
        response.AddRequestFlags(CZQReqBuffer::kFlagFailure);
        if (response.GetErrorTextRef().IsEmpty())
            response.SetErrorText(CZQString::fromUTF8(
                ("Fault switch: flagged reply for request type " + std::to_string(request.GetRequestType()) + ".")
                    .c_str()));
    }
    response.ValidateRequestDetails();
    // Done before the reply is sent, so a client that has read the answer finds the cache stamps
    // already moved. It comes after the flagged-reply switch, so a reply marked failed there moves
    // none.
    if (response.GetCommandStatus() == kCmdStatusOK && !response.HasRequestFlags(CZQReqBuffer::kFlagFailure))
        DevTouchCacheForRequest(request.GetRequestType());
    const uint32_t delay = m_server.Faults().delayMs;
    if (delay) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    if (m_server.Faults().holdType == request.GetRequestType()) WaitForHoldFile(m_server.Faults().holdUntil);
    // HoldsThisReply counts each time it is called, so it must be asked exactly once per reply or
    // the K-th one is missed.
    if (m_server.HoldsThisReply(request.GetRequestType())) WaitForHoldFile(m_server.Faults().holdNthUntil);
    if (m_server.Faults().cutTypes.count(request.GetRequestType())) {
        DevCutReply cut(response);
        cut.PrepareFor(request);
        cut.SetSessionId(m_session);
        cut.SetRequestFlags(response.GetRequestFlags());
        return m_socket.SendRequest(&cut, nullptr);
    }
    // Set just around the send that passes WatchForCancel, and cleared after it so that no
    // connection is left behind in the thread's pointer.
    t_streaming = this;
    const bool sent = m_socket.SendRequest(&response, WatchForCancel);
    t_streaming = nullptr;
    return sent;
}

// Sends a failure straight through the socket, so of the reply switches in Reply only the delay
// applies here. A type from 0 up replaces the answered type; a negative one means the type last
// read. The request id also comes from the socket, which is why Serve can call this with an empty
// dummy request.
bool DevConnection::ReplyError(CZQRequest& request, uint8_t status, const std::string& text, int32_t type) {
    CZQRequestResponse response;
    response.PrepareFor(request);
    // An unknown request is built without its header: answer the one read.
    response.SetRequestType(type >= 0 ? static_cast<uint16_t>(type) : m_socket.GetLastReceivedType());
    response.SetRequestId(m_socket.GetLastReceivedRequestId());
    response.SetSessionId(m_session);
    response.SetCommandStatus(status);
    response.AddRequestFlags(CZQReqBuffer::kFlagFailure);
    response.SetErrorText(CZQString::fromUTF8(text.c_str()));
    const uint32_t delay = m_server.Faults().delayMs;
    if (delay) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    return m_socket.SendRequest(&response, nullptr);
}

bool DevConnection::RefuseBundle(CMOXRequestBundledRequests& bundle, uint8_t status, const std::string& text) {
    // A bundle refused as a whole is answered as a bundle: its own type and
    // id, no member replies (so no member frames follow).
    CMOXRequestBundledRequestsResp refused;
    // Unlike ReplyError this goes through Reply, so interim messages and holds also apply to a
    // refused bundle. The bundle-follows flag must come off, or the client would wait for member
    // frames that never come.
    refused.SetCommandStatus(status);
    refused.RemoveRequestFlags(CZQReqBuffer::kFlagBundleFollows);
    refused.AddRequestFlags(CZQReqBuffer::kFlagFailure);
    refused.SetErrorText(CZQString::fromUTF8(text.c_str()));
    return Reply(bundle, refused);
}

// ---------------------------------------------------------------------------
// DevServer

namespace {

// A static inside a function is built at its first use, so static initialisers of other source
// files can add installers in whatever order they run.
std::vector<DevHandlerInstaller>& Installers() {
    static std::vector<DevHandlerInstaller> installers;
    return installers;
}

}  // namespace

// Returns true even for a null installer, which it ignores, so the call can serve as the
// initialiser of a static variable. Installers added after a DevServer was built do not reach that
// server.
bool AddDevHandlerInstaller(DevHandlerInstaller installer) {
    if (installer) Installers().push_back(installer);
    return true;
}

DevServer::DevServer(const DevOptions& options) : m_options(options) {
    for (const auto& user : options.users) m_model.AddUser(user.first, user.second);
    // The session handlers go in first. Register overwrites an existing entry, so an installer
    // naming the same type replaces the built-in one.
    RegisterSessionHandlers(*this);
    for (DevHandlerInstaller install : Installers()) install(*this);
}

DevServer::~DevServer() = default;

// The last registration of a type wins. needsSession makes Dispatch refuse the request without a
// live session before the handler runs.
void DevServer::Register(uint16_t type, bool needsSession, DevHandler handler) {
    m_handlers[type] = Entry{handler, needsSession};
}

// Kept apart from the handlers for single requests: a type that should work both alone and in a
// bundle needs both registrations. One registered only with Register is answered as unsupported
// when it comes as a member.
void DevServer::RegisterBundleMember(uint16_t type, DevMemberReply reply) { m_memberReplies[type] = reply; }

void DevReplyOk(DevConnection& connection, CZQRequest& request) {
    CZQRequestResponse response(request.GetRequestType());
    connection.Reply(request, response);
}

// Builds a failure for the caller to send or to add to a bundle. An empty text is replaced by the
// default text of the status. The session id is not set here; DispatchBundle sets it.
std::unique_ptr<CZQRequestResponse> DevErrorFor(CZQRequest& request, uint8_t status, const std::string& text) {
    CZQString message = CZQString::fromUTF8(text.c_str());
    if (text.empty()) MOXGetDefaultErrorTextForCmdStatus(status, message);
    std::unique_ptr<CZQRequestResponse> r(new CZQRequestResponse());
    r->PrepareFor(request);
    r->SetCommandStatus(status);
    r->AddRequestFlags(CZQReqBuffer::kFlagFailure);
    r->SetErrorText(message);
    return r;
}

namespace {

// A check-in the server took, with a message of its own for the user: no
// refusal, though its reply carries the failure mark.
constexpr uint8_t kCheckedInWithMessage = 90;

}  // namespace

// Carries the members out one after another on the connection's thread and collects their replies
// in the same order. Members are counted from 1. Each reply is released into the response, which
// holds it from then on.
void DevServer::DispatchBundle(DevConnection& connection, CMOXRequestBundledRequests& bundle) {
    CMOXRequestBundledRequestsResp response;
    if (m_options.faults.strayReply && bundle.GetRequestCount() > 0) {
        // A reply to the first member under an id no request carries.
        CZQRequest& first = *bundle.GetRequestAt(1);
        auto it = m_memberReplies.find(first.GetRequestType());
        if (it != m_memberReplies.end()) {
            // Runs the first member's handler for the stray reply, and the loop below runs it
            // again for the proper one. The exclusive or with a non-zero number makes the id
            // differ from the member's own.
            std::unique_ptr<CZQRequestResponse> stray = it->second(connection, first);
            stray->SetRequestId(first.GetRequestId() ^ 0x00F0F0F0u);
            stray->SetSessionId(connection.m_session);
            response.AddResponse(stray.release());
        }
    }
    std::map<uint16_t, uint32_t> placeOfType;  // members of each type so far in this bundle
    uint32_t checkins = 0, adds = 0;
    // A check-in refused with a status the bundle does not list among those
    // after which the server goes on (its member bytes) stops the bundle:
    // the members after it are not carried out, and each is answered so.
    const std::vector<uint8_t>& goOn = bundle.GetMemberBytes();
    // Empty while the bundle is running. Once a check-in stops it, this holds that file's path for
    // the texts of the remaining answers.
    std::string stoppedAt;
    for (uint32_t i = 1; i <= bundle.GetRequestCount(); ++i) {
        CZQRequest& member = *bundle.GetRequestAt(i);
        if (!stoppedAt.empty()) {
            std::unique_ptr<CZQRequestResponse> skipped =
                DevErrorFor(member, kCmdStatusGeneralError,
                            "Not carried out: the bundle stopped at the check-in of " + stoppedAt + ".");
            skipped->SetSessionId(connection.m_session);
            response.AddResponse(skipped.release());
            continue;
        }
        // Cut after the K-th check-in (or add): what came before is done, nothing is answered.
        if (member.GetRequestType() == CMOXRequestCheckinFile::kType) ++checkins;
        // Counted for each member reached, with or without a cut switch, because
        // dropBundleReplyAfter below also asks whether the bundle held check-ins or adds.
        if (member.GetRequestType() == CMOXRequestAddFile::kType) ++adds;
        if ((m_options.faults.cutCheckinAt && member.GetRequestType() == CMOXRequestCheckinFile::kType &&
             checkins > m_options.faults.cutCheckinAt) ||
            (m_options.faults.cutAddAt && member.GetRequestType() == CMOXRequestAddFile::kType &&
             adds > m_options.faults.cutAddAt)) {
            // With cutCheckinAt 2 the third check-in brings the count to 3 and ends here before
            // its handler runs, while the first two are already done. Zero switches the cut off.
            // m_closing makes Serve leave its loop after the stall.
            connection.m_closing = true;
            connection.StallUntilHangUp();
            return;
        }
        auto it = m_memberReplies.find(member.GetRequestType());
        bool failIt = m_options.faults.memberErrorTypes.count(member.GetRequestType()) != 0;
        const auto after = m_options.faults.memberErrorTypesAfter.find(member.GetRequestType());
        if (after != m_options.faults.memberErrorTypesAfter.end()) {
            std::lock_guard<std::mutex> guard(m_countLock);
            // The count belongs to the server and runs on across bundles and connections, hence
            // the lock. With K = 2 the first two members see 0 and 1 and are served; from the
            // third on each one fails. This overrides the plain member-error-type result.
            failIt = m_memberTypeCounts[member.GetRequestType()]++ >= after->second;
        }
        const auto at = m_options.faults.memberErrorAt.find(member.GetRequestType());
        // Counts within this bundle only: K = 2 fails the second member of the type in each bundle
        // and no other. The increment runs only for types that have such a rule.
        if (at != m_options.faults.memberErrorAt.end() && ++placeOfType[member.GetRequestType()] == at->second)
            failIt = true;
        // A member chosen to fail is not carried out, as its handler is never called. One without
        // a registered member reply is answered as unsupported, and the bundle goes on.
        std::unique_ptr<CZQRequestResponse> reply =
            failIt
                ? DevErrorFor(member, m_options.faults.errorStatus,
                              m_options.faults.errorSilent
                                  ? std::string()
                                  : m_options.faults.LongText("Fault switch: error reply for member type " +
                                                              std::to_string(member.GetRequestType()) + "."))
            : it == m_memberReplies.end() ? DevErrorFor(member, kCmdStatusUnsupportedCommand, "Not handled in a bundle.")
                                          : it->second(connection, member);
        // Here the handler has already run, so the member is done and only its answer is replaced
        // by an empty one.
        if (!failIt && m_options.faults.memberBareTypes.count(member.GetRequestType())) {
            reply.reset(new CZQRequestResponse());
            reply->PrepareFor(member);
        }
        // The member's own reply, contents and status as they are, marked failed.
        if (m_options.faults.memberFlaggedTypes.count(member.GetRequestType()))
            reply->AddRequestFlags(CZQReqBuffer::kFlagFailure);
        // Set after the possible replacement above, so whichever reply object is left carries the
        // session id.
        reply->SetSessionId(connection.m_session);
        if (auto* checkin = dynamic_cast<CMOXRequestCheckinFile*>(&member)) {
            // Judges the reply as the client will see it, so a failure caused by a fault switch
            // stops the bundle too. A failed check-in lets it go on only when its status is 90 or
            // listed in goOn; a reply without the failure mark never stops it.
            const uint8_t status = reply->GetCommandStatus();
            if (reply->HasRequestFlags(CZQReqBuffer::kFlagFailure) && status != kCheckedInWithMessage &&
                std::find(goOn.begin(), goOn.end(), status) == goOn.end())
                stoppedAt = DevText(checkin->m_event.m_repository) + "/" + DevText(checkin->GetFileName());
        }
        // The last member is done all the same; only its answer is left out.
        if (m_options.faults.shortBundle && i == bundle.GetRequestCount()) continue;
        response.AddResponse(reply.release());
    }
    if (m_options.faults.duplicateReply && bundle.GetRequestCount() > 0) {
        // The first member answered again under its own id, with other contents.
        CZQRequest& first = *bundle.GetRequestAt(1);
        auto it = m_memberReplies.find(first.GetRequestType());
        if (it != m_memberReplies.end()) {
            // The handler runs again here, so the first member is carried out a second time.
            std::unique_ptr<CZQRequestResponse> again = it->second(connection, first);
            if (auto* transfer = dynamic_cast<CZQRequestFileTransferResponse*>(again.get())) {
                if (transfer->GetLocalFile()) {
                    const std::string forged = "a second reply\n";
                    DevRepository::AttachContents(*transfer, forged);
                    // The size has to match the 15 bytes just attached, so that the second reply
                    // differs in contents but is well formed in itself.
                    transfer->SetFileSize(static_cast<int64_t>(forged.size()));
                    transfer->ValidateRequestDetails();
                }
            }
            again->SetSessionId(connection.m_session);
            response.AddResponse(again.release());
        }
    }
    // Every member of a check-in's or an add's bundle done, the reply is cut
    // off after its head and its first members' answers.
    if (m_options.faults.dropBundleReplyAfter >= 0 && (checkins > 0 || adds > 0)) {
        connection.m_closing = true;
        // The extra frame is the bundle's own head: a setting of 2 lets out the head and two
        // member replies, then the socket closes at the third. It must be set before Reply, which
        // sends those frames.
        connection.Socket().CloseAfterFrames(m_options.faults.dropBundleReplyAfter + 1);
    }
    connection.Reply(bundle, response);
}

// Trailing line ends and spaces are stripped before the key is parsed. m_rsaKey is replaced only
// after the parse has succeeded, so a failed load keeps the earlier key.
bool DevServer::LoadRSAKey(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the key file " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string key = text.str();
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r' || key.back() == ' ')) key.pop_back();
    std::unique_ptr<CVRRSAKeyExchangeServer> server(new CVRRSAKeyExchangeServer());
    if (!server->SetPrivateKeyFromString(CZQString::fromLatin1(key.c_str()))) {
        error = "the key file does not hold a private key: " + path;
        return false;
    }
    m_rsaKey = std::move(server);
    return true;
}

// Must succeed before Run is called. Each failure returns false with the failing step named in
// error.
bool DevServer::Listen(std::string& error) {
    const int family = m_options.ipv6 ? AF_INET6 : AF_INET;
    int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Lets the process that started the server bind the port beside it (a
    // socket that never listens) and keep it once the server is gone: a
    // request for any free port never lands there, so no other server can
    // take it over between this one's exit and that hold.
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
    int rc;
    // Loopback only: the development server is never reachable from elsewhere.
    if (m_options.ipv6) {
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
        struct sockaddr_in6 a;
        std::memset(&a, 0, sizeof a);
        a.sin6_family = AF_INET6;
        a.sin6_addr = in6addr_loopback;
        a.sin6_port = htons(m_options.port);
        rc = ::bind(fd, reinterpret_cast<struct sockaddr*>(&a), sizeof a);
    } else {
        struct sockaddr_in a;
        std::memset(&a, 0, sizeof a);
        a.sin_family = AF_INET;
        // INADDR_LOOPBACK is in host byte order and needs htonl, while in6addr_loopback above is
        // already in network order.
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(m_options.port);
        rc = ::bind(fd, reinterpret_cast<struct sockaddr*>(&a), sizeof a);
    }
    if (rc != 0) {
        // The text is taken before close, which may change errno. The descriptor is closed by hand
        // here because m_listener does not hold it yet.
        error = std::string("bind: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    m_listener.Attach(fd);
    if (!m_listener.Listen()) {
        error = std::string(m_listener.GetErrorText().GetSafeStringPtr());
        return false;
    }
    // Reads back the port really bound. With port 0 in the options the system picks a free one,
    // and only m_port tells which.
    if (!m_listener.GetSocketPortNumber(m_port)) {
        error = "cannot read the listening port";
        return false;
    }
    return true;
}

// Shuts the socket down but leaves the descriptor open, so its number cannot be reused while Run
// still works with it. Run does not return; its accepts fail from then on and it retries.
void DevServer::StopListening() { ::shutdown(m_listener.GetDescriptor(), SHUT_RDWR); }

void DevServer::Run() {
    for (;;) {
        CZQSocket accepted;
        // Clears the error a failed accept left behind before trying again. The pause of 50 ms
        // keeps a lasting failure, such as a lack of descriptors, from turning the loop into a
        // busy one.
        m_listener.ClearErrorLatch();
        if (!m_listener.Accept(accepted)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        // Detach takes the descriptor away from accepted, which goes out of scope before the new
        // thread is done with the connection. That thread is detached and uses this, so the server
        // object must outlive the connections.
        const int fd = accepted.Detach();
        std::thread([this, fd]() { Serve(fd); }).detach();
    }
}

// Runs a connection from its first request to its close, handling one request at a time. The loop
// ends when a handler or fault sets m_closing, when the socket is no longer connected or when a
// read fails.
void DevServer::Serve(int descriptor) {
    DevConnection connection(*this, descriptor);
    DevSocket& socket = connection.Socket();
    if (!m_options.uploadFolder.empty()) socket.SetTempFilePrefix(DevStr(m_options.uploadFolder));
    while (!connection.m_closing && socket.IsConnected()) {
        // Requests put aside while a reply was streaming or authentication was awaited come before
        // anything new on the socket, which keeps the client's order. Each is dispatched with the
        // type stored beside it.
        if (!connection.m_readAhead.empty()) {
            std::pair<uint16_t, std::unique_ptr<CZQRequest>> next = std::move(connection.m_readAhead.front());
            connection.m_readAhead.pop_front();
            Dispatch(connection, *next.second, next.first);
            continue;
        }
        CZQRequest* received = nullptr;
        bool ok = socket.ReceiveRequest(&received, kIdleTimeoutSeconds, true, nullptr);
        std::unique_ptr<CZQRequest> request(received);
        if (!request) {
            // A sequence error is answered; a broken stream ends the connection.
            if (socket.GetErrorCode() == socketErrSequence) {
                // There is no request object to answer, so a dummy stands in and ReplyError takes
                // type and id from the socket. The connection stays open for the client to connect
                // properly.
                CZQRequestResponse dummy;
                connection.ReplyError(dummy, kCmdStatusNotLoggedIn, "Not logged in: connect first.");
                continue;
            }
            break;
        }
        // A request that arrived incomplete or is itself a response is dropped without an answer,
        // and the connection goes on.
        if (!ok || request->IsResponse()) continue;
        Dispatch(connection, *request, socket.GetLastReceivedType());
    }
    // Reached on each way out of the loop, so a session still open ends with its connection.
    if (connection.m_session != 0xFFFFFFFFu) m_model.EndSession(connection.m_session);
    socket.Close();
}

namespace {

// Appends "TYPE HEX" for the request (and each member of a bundle) as the
// server read it.
void RecordRequest(const std::string& file, const CZQRequest& request) {
    // One lock for all connection threads. The text for a whole bundle is built first and appended
    // in a single write, so its lines stay together in the file.
    static std::mutex lock;
    // The bundle's own line comes first, then one line for each member in order. Only one level of
    // members is written.
    std::vector<std::pair<uint16_t, const CZQRequest*>> all = {{request.GetRequestType(), &request}};
    if (auto* bundle = dynamic_cast<const CMOXRequestBundledRequests*>(&request))
        for (uint32_t i = 1; i <= bundle->GetRequestCount(); ++i)
            all.push_back({bundle->GetRequestAt(i)->GetRequestType(), bundle->GetRequestAt(i)});
    std::string lines;
    for (const auto& one : all) {
        CZQReqBuffer details;
        one.second->GetRequestDetailsIntoBuffer(details);
        const unsigned char* bytes = details.GetData() + CZQReqBuffer::kHeaderSize;
        lines += std::to_string(one.first) + " ";
        static const char kHex[] = "0123456789abcdef";
        for (uint32_t i = 0; i < details.GetDetailLength(); ++i) {
            // High half first, so the byte 0x1F is written as "1f".
            lines += kHex[bytes[i] >> 4];
            lines += kHex[bytes[i] & 15];
        }
        lines += "\n";
    }
    std::lock_guard<std::mutex> guard(lock);
    std::ofstream(file, std::ios::app) << lines;
}

}  // namespace

namespace {

// One count for the whole process, raised only in Dispatch. It tells whether something may have
// changed, not what.
std::atomic<uint64_t> gListingGeneration{1};

// Whether a request (a bundle: each member) leaves everything a file
// listing shows as it was: the connection's and the session's requests, and
// the reads of files and file lists.
bool LeavesListingsAlone(const CZQRequest& request) {
    if (auto* bundle = dynamic_cast<const CMOXRequestBundledRequests*>(&request)) {
        // A single changing member makes the whole bundle count as changing; an empty bundle
        // changes nothing.
        for (uint32_t i = 1; i <= bundle->GetRequestCount(); ++i)
            if (!LeavesListingsAlone(*bundle->GetRequestAt(i))) return false;
        return true;
    }
    switch (request.GetRequestType()) {
        case CZQRequestConnect::kType:
        case CZQRequestExtensibleConnect::kType:
        case CZQRequestDisconnect::kType:
        case CZQRequestHandshake::kType:
        case CMOXRequestBeginLogon::kType:
        case CMOXRequestCompleteLogon::kType:
        case CMOXRequestLogoff::kType:
        case CMOXRequestGetFileList::kType:
        case CMOXRequestGetFile::kType:
            return true;
        // A type not listed counts as a change. Leaving out a harmless type costs only a needless
        // step of the generation, whereas listing one that writes would let old listings pass as
        // current.
        default:
            return false;
    }
}

}  // namespace

uint64_t DevListingGeneration() { return gListingGeneration.load(std::memory_order_acquire); }

// carry-gate: a request of the gate's type waits for its turn and for the
// gate's file, is carried out, and then removes the file and hands the turn
// on, so that a test lets such requests through one by one and sees each
// done (a minute at most each, so a test that never opens it still ends).
class DevCarryGate {
public:
    // Waits in the constructor and opens the way in the destructor, so the request is carried out
    // during the object's life. When the switch is off or the type does not match, m_path stays
    // empty and the destructor does nothing.
    DevCarryGate(DevServer& server, const CZQRequest& request) : m_server(server) {
        const DevFaults& faults = server.m_options.faults;
        if (faults.carryGateType == 0 || !Holds(request, faults.carryGateType)) return;
        m_path = faults.carryGatePath;
        {
            std::lock_guard<std::mutex> guard(server.m_countLock);
            // Turns are handed out in the order requests reach the gate, over all connections.
            m_turn = server.m_gateTurns++;
        }
        for (int i = 0; i < 12000; ++i) {
            {
                std::lock_guard<std::mutex> guard(server.m_countLock);
                // Tests >= and not ==, because a later request that has waited its minute may
                // already have moved m_gateNext past this turn. The file is looked at under the
                // same lock under which the destructor removes it.
                if (server.m_gateNext >= m_turn && ::access(m_path.c_str(), F_OK) == 0) return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~DevCarryGate() {
        if (m_path.empty()) return;
        std::lock_guard<std::mutex> guard(m_server.m_countLock);
        ::unlink(m_path.c_str());
        // Removing the file and passing the turn happen under one lock, so the next request cannot
        // slip through on the same file. The turn only moves forward: if turn 1 gave up waiting
        // and set 2, turn 0 finishing later leaves it at 2.
        if (m_server.m_gateNext <= m_turn) m_server.m_gateNext = m_turn + 1;
    }
    // A copy would remove the file and hand on the turn a second time.
    DevCarryGate(const DevCarryGate&) = delete;
    DevCarryGate& operator=(const DevCarryGate&) = delete;

private:
    static bool Holds(const CZQRequest& request, uint16_t type) {
        if (auto* bundle = dynamic_cast<const CMOXRequestBundledRequests*>(&request)) {
            // A bundle with several members of the type takes one turn and is let through as a
            // whole.
            for (uint32_t i = 1; i <= bundle->GetRequestCount(); ++i)
                if (bundle->GetRequestAt(i)->GetRequestType() == type) return true;
            return false;
        }
        return request.GetRequestType() == type;
    }

    DevServer& m_server;
    std::string m_path;
    uint64_t m_turn = 0;
};

// True for exactly one reply in the server's life, the K-th of the type over all connections.
// Asking is what counts, so each call uses up a place.
bool DevServer::HoldsThisReply(uint16_t type) {
    if (m_options.faults.holdNthType == 0 || type != m_options.faults.holdNthType) return false;
    std::lock_guard<std::mutex> guard(m_countLock);
    return ++m_holdNthCount == m_options.faults.holdNth;
}

void DevServer::Dispatch(DevConnection& connection, CZQRequest& request, uint16_t type) {
    // A request that may change what listings show moves the generation
    // before it is handled and again once it is done.
    struct Moves {
        // A generation of 7 becomes 8 before the work and 9 after it, so a listing built halfway,
        // under 8, is seen as out of date. The destructor makes the second step on each of the
        // returns below.
        bool on;
        explicit Moves(bool changes) : on(changes) {
            if (on) gListingGeneration.fetch_add(1, std::memory_order_acq_rel);
        }
        ~Moves() {
            if (on) gListingGeneration.fetch_add(1, std::memory_order_acq_rel);
        }
    } moves(!LeavesListingsAlone(request));
    // Comes before the gate and the faults, so requests that are then dropped or refused are
    // recorded too.
    if (!m_options.faults.recordFile.empty()) RecordRequest(m_options.faults.recordFile, request);
    const DevCarryGate gate(*this, request);
    const auto drop = m_options.faults.dropTypes.find(type);
    if (drop != m_options.faults.dropTypes.end()) {
        bool dropIt = false;
        {
            std::lock_guard<std::mutex> guard(m_countLock);
            // Tests for equality, so only one request is dropped: with K = 2 the first two pass,
            // the third closes the connection and later ones pass again.
            dropIt = m_dropCounts[type]++ == drop->second;
        }
        if (dropIt) {
            connection.m_closing = true;
            connection.Socket().Close();
            return;
        }
    }
    if (m_options.faults.refuseUncompressed.count(type) &&
        !(request.GetRequestFlags() & CZQReqBuffer::kFlagCompress)) {
        connection.ReplyError(request, kCmdStatusGeneralError,
                              "Fault switch: request type " + std::to_string(type) + " came without compression.");
        return;
    }
    // For a bundle, type is that of its last member, so these switches match a bundle by that
    // member.
    bool failIt = m_options.faults.errorTypes.count(type) != 0;
    const auto after = m_options.faults.errorTypesAfter.find(type);
    if (after != m_options.faults.errorTypesAfter.end()) {
        std::lock_guard<std::mutex> guard(m_countLock);
        // Tests >= and so fails every request after the first K, unlike drop-type. For a type with
        // such a count it overrides the plain error-type result.
        failIt = m_typeCounts[type]++ >= after->second;
    }
    if (failIt) {
        const std::string text =
            m_options.faults.errorSilent
                ? std::string()
                : m_options.faults.LongText("Fault switch: error reply for request type " + std::to_string(type) + ".");
        if (auto* bundle = dynamic_cast<CMOXRequestBundledRequests*>(&request)) {
            connection.RefuseBundle(*bundle, m_options.faults.errorStatus, text);
            return;
        }
        connection.ReplyError(request, m_options.faults.errorStatus, text, m_options.faults.errorReplyType);
        return;
    }
    if (m_options.faults.emptyReplyTypes.count(type)) {
        // Answered done (status 0) with a reply that holds no entries; nothing is carried out.
        if (auto* bundle = dynamic_cast<CMOXRequestBundledRequests*>(&request)) {
            // Only bundles are answered here; a single request of the type goes on to the checks
            // below.
            CMOXRequestBundledRequestsResp empty;
            connection.Reply(*bundle, empty);
            return;
        }
    }
    if (m_options.faults.bareTypes.count(type) && !dynamic_cast<CMOXRequestBundledRequests*>(&request)) {
        // The request is answered with an empty reply and its handler is not called.
        CZQRequestResponse bare;
        connection.Reply(request, bare);
        return;
    }
    // A bundle is read as one request; the type read is its last member's.
    if (auto* bundle = dynamic_cast<CMOXRequestBundledRequests*>(&request)) {
        // The id must be this connection's own and still live in the model, so a session begun on
        // another connection is not accepted here. The check covers the whole bundle; members are
        // not checked again.
        if (request.GetSessionId() != connection.m_session || !m_model.IsSession(request.GetSessionId()))
            connection.RefuseBundle(*bundle, kCmdStatusNotLoggedIn, "Not logged in.");
        else
            DispatchBundle(connection, *bundle);
        return;
    }
    auto it = m_handlers.find(type);
    if (it == m_handlers.end()) {
        connection.ReplyError(
            request, kCmdStatusUnsupportedCommand,
            "The development server does not handle request type " + std::to_string(type) + ".");
        return;
    }
    if (it->second.needsSession &&
        (request.GetSessionId() != connection.m_session || !m_model.IsSession(request.GetSessionId()))) {
        connection.ReplyError(request, kCmdStatusNotLoggedIn, "Not logged in.");
        return;
    }
    // The handler sends its own answer; nothing is sent after it returns.
    it->second.handler(connection, request);
}
