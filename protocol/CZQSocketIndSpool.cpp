// Long file list replies: received into a file without a name as they arrive
// (decrypted, inflated and counted piece by piece), so that a listing of a
// large tree is never held in memory whole.
#include <emmintrin.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "foundation/containers/CZQBuffer.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/CZQSpooledBody.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CVRCompressor.h"
#include "protocol/CVRCrypt.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQSocketInd.h"

namespace {

// Pieces of the body received, decrypted and inflated at a time: small
// enough that the piece and the bytes the kernel copies it from stay in the
// processor's second-level cache while it is received, decrypted, counted and
// written out.
const uint32_t kPiece = 64u * 1024u;
// The zlib body's head: "KZLIB", a zero byte, u32 plain length.
const uint32_t kZlibTagSize = 6;
const uint32_t kZlibHeadSize = 10;

// The count of bytes with the low bit set (the frame's checksum adds them):
// the low bits of 64 bytes at a time added in byte lanes (at most 4 a lane),
// then summed across the lanes.
uint32_t OddBytes(const uint8_t* p, uint32_t n) {
    uint32_t i = 0;
    uint64_t count = 0;
#ifdef __SSE2__
    const __m128i low = _mm_set1_epi8(1);
    const __m128i zero = _mm_setzero_si128();
    __m128i sums = zero;
    for (; i + 64 <= n; i += 64) {
        const __m128i* q = reinterpret_cast<const __m128i*>(p + i);
        __m128i lanes = _mm_and_si128(_mm_loadu_si128(q), low);
        lanes = _mm_add_epi8(lanes, _mm_and_si128(_mm_loadu_si128(q + 1), low));
        lanes = _mm_add_epi8(lanes, _mm_and_si128(_mm_loadu_si128(q + 2), low));
        lanes = _mm_add_epi8(lanes, _mm_and_si128(_mm_loadu_si128(q + 3), low));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(lanes, zero));
    }
    count = static_cast<uint64_t>(_mm_cvtsi128_si64(sums)) +
            static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
#endif
    for (; i < n; ++i) count += p[i] & 1u;
    return static_cast<uint32_t>(count);
}

bool IsZlibTag(const uint8_t* p, uint32_t n) { return n > kZlibTagSize && std::memcmp(p, "KZLIB", 6) == 0; }

uint32_t GetU32LE(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Inflates a "KZLIB" body given in pieces, as the whole body would inflate
// in one call: good only when the stream ends having made exactly the
// declared length; input after the stream's end is not looked at.
class PieceInflater {
public:
    explicit PieceInflater(uint32_t maxDeclared) : m_max(maxDeclared) {}
    ~PieceInflater() {
        if (m_started) inflateEnd(&m_strm);
    }
    // Feeds n body bytes; out receives plain bytes as they come.
    template <class Out>
    bool Feed(const uint8_t* p, uint32_t n, Out&& out) {
        if (m_failed) return false;
        // The 10-byte head first (it may itself come in pieces).
        while (m_headHave < kZlibHeadSize && n) {
            m_head[m_headHave++] = *p++;
            --n;
            if (m_headHave == kZlibHeadSize) {
                m_declared = GetU32LE(m_head + kZlibTagSize);
                if (m_declared > m_max) return Fail();
                std::memset(&m_strm, 0, sizeof m_strm);
                if (inflateInit(&m_strm) != Z_OK) return Fail();
                m_started = true;
            }
        }
        if (!m_started || m_ended || n == 0) return true;
        m_strm.next_in = const_cast<Bytef*>(p);
        m_strm.avail_in = n;
        while (m_strm.avail_in && !m_ended) {
            m_strm.next_out = m_out;
            m_strm.avail_out = sizeof m_out;
            const int ret = inflate(&m_strm, Z_NO_FLUSH);
            const uint32_t made = static_cast<uint32_t>(sizeof m_out - m_strm.avail_out);
            if (ret != Z_OK && ret != Z_STREAM_END && !(ret == Z_BUF_ERROR && made == 0)) return Fail();
            if (m_strm.total_out > m_declared) return Fail();
            if (made && !out(m_out, made)) return Fail();
            if (ret == Z_STREAM_END) m_ended = true;
            if (ret == Z_BUF_ERROR) break;
        }
        return true;
    }
    // After the last piece.
    bool Finish() {
        if (m_failed || !m_started || !m_ended) return false;
        return m_strm.total_out == m_declared;
    }

private:
    bool Fail() {
        m_failed = true;
        return false;
    }
    uint32_t m_max;
    uint8_t m_head[kZlibHeadSize] = {};
    uint32_t m_headHave = 0;
    uint32_t m_declared = 0;
    z_stream m_strm;
    bool m_started = false;
    bool m_ended = false;
    bool m_failed = false;
    uint8_t m_out[64 * 1024];
};

}  // namespace

namespace {

// The first bytes a reply is judged by: its header, and the fields before
// its text's length and that length.
const uint32_t kLeadSize = CZQRequestResponse::kTextAt + 4;

}  // namespace

bool CZQSocketInd::LeadsAList(const uint8_t* lead, uint32_t have) {
    if (have < CZQReqBuffer::kHeaderSize) return false;
    CZQReqBuffer probe;
    CZQBuffer copy;
    copy.AppendToBuffer(lead, CZQReqBuffer::kHeaderSize);
    probe.AdoptBuffer(copy);
    const uint32_t flags = probe.GetHeaderRequestFlags();
    return probe.GetHeaderRequestVersion() == static_cast<char>(CZQReqBuffer::kRequestVersion) &&
           probe.GetHeaderRequestType() == CMOXRequestGetFileList::kType && (flags & CZQReqBuffer::kFlagResponse) &&
           !(flags & CZQReqBuffer::kFlagIntermediateStatus) &&
           !(flags & (CZQReqBuffer::kFlagFileFollows | CZQReqBuffer::kFlagBundleFollows));
}

bool CZQSocketInd::LeadsALongText(const uint8_t* lead, uint32_t have) {
    if (have < kLeadSize) return false;
    CZQReqBuffer probe;
    CZQBuffer copy;
    copy.AppendToBuffer(lead, CZQReqBuffer::kHeaderSize);
    probe.AdoptBuffer(copy);
    return probe.GetHeaderRequestVersion() == static_cast<char>(CZQReqBuffer::kRequestVersion) &&
           (probe.GetHeaderRequestFlags() & CZQReqBuffer::kFlagResponse) &&
           GetU32LE(lead + CZQRequestResponse::kTextAt) > CZQRequestResponse::kMostTextBytes &&
           CZQRequestResponse::RepliesLeadWithText(probe.GetHeaderRequestType());
}

bool CZQSocketInd::CutSpooledText(std::shared_ptr<CZQSpooledBody>& spool) {
    const uint64_t length = spool->GetLength();
    uint8_t lead[kLeadSize];
    if (spool->ReadAt(0, lead, kLeadSize) != kLeadSize || !LeadsALongText(lead, kLeadSize)) return true;
    const uint32_t text = GetU32LE(lead + CZQRequestResponse::kTextAt);
    // Not the text it says it is: left for the message to find so.
    if (text > length - kLeadSize) return true;
    CZQReqBuffer probe;
    CZQBuffer copy;
    copy.AppendToBuffer(lead, CZQReqBuffer::kHeaderSize);
    probe.AdoptBuffer(copy);
    std::string first(CZQRequestResponse::kMostTextBytes, '\0');
    if (spool->ReadAt(kLeadSize, &first[0], CZQRequestResponse::kMostTextBytes) != CZQRequestResponse::kMostTextBytes) {
        SetError(socketErrFileTransfer, "Error reading the received reply. ");
        return false;
    }
    const std::string shown =
        CZQRequestResponse::ShownText(first.data(), CZQRequestResponse::kMostTextBytes, text, probe.IsUTF8Encoded());
    std::shared_ptr<CZQSpooledBody> cut = CZQSpooledBody::Create(m_tempPrefix);
    if (!cut && !m_tempPrefix.IsEmpty()) cut = CZQSpooledBody::Create(CZQString());
    const uint32_t shownLength = static_cast<uint32_t>(shown.size());
    for (int i = 0; i < 4; ++i) lead[CZQRequestResponse::kTextAt + i] = static_cast<uint8_t>(shownLength >> (8 * i));
    bool ok = cut && cut->Append(lead, kLeadSize) && cut->Append(shown.data(), shownLength);
    // What follows the text, a piece at a time.
    std::unique_ptr<uint8_t[]> piece(ok ? new (std::nothrow) uint8_t[kPiece] : nullptr);
    ok = ok && piece;
    for (uint64_t at = kLeadSize + static_cast<uint64_t>(text); ok && at < length;) {
        const uint32_t n = length - at < kPiece ? static_cast<uint32_t>(length - at) : kPiece;
        ok = spool->ReadAt(at, piece.get(), n) == n && cut->Append(piece.get(), n);
        at += n;
    }
    if (!ok) {
        SetError(socketErrFileTransfer, "Error writing the received reply to a temporary file. ");
        return false;
    }
    spool = std::move(cut);
    return true;
}

bool CZQSocketInd::ReceiveSpooledBody(const CZQSocketWrapperHeadStruct_tag& head, uint32_t timeoutSeconds,
                                      CZQBuffer& body, std::shared_ptr<CZQSpooledBody>& spool, uint32_t& checksum) {
    spool.reset();
    checksum = 0;
    const bool encrypted = (m_flags & kFlagEncrypted) != 0;
    // The first piece says what the body holds.
    const uint32_t firstLength = head.length < kPiece ? head.length : kPiece;
    try {
        body.ReAlloc(firstLength);
    } catch (const std::bad_alloc&) {
        SetError(socketErrFormat, "Out of memory. ");
        return false;
    }
    {
        const int n = Receive(body.GetData(), firstLength, 0, timeoutSeconds);
        if (n < 0) return false;
        if (static_cast<uint32_t>(n) < firstLength) {
            SetError(socketErrClosed);
            return false;
        }
    }
    uint8_t lead[kLeadSize] = {};
    uint32_t leadHave = 0;
    bool known = false;
    bool compressed = false;
    uint32_t declared = 0;  // a compressed body's plain length
    {
        // The first bytes decrypted on their own (the key stream starts at
        // the body's start): the message's header, or the compressed form's
        // head and, when it may be long, the start of what it inflates to.
        uint8_t peek[4096];
        uint32_t peekLength = firstLength < kLeadSize ? firstLength : kLeadSize;
        std::memcpy(peek, body.GetData(), peekLength);
        const bool plain = !encrypted || (m_cipher && m_cipher->DecryptBytes(peek, peekLength));
        compressed = plain && IsZlibTag(peek, peekLength);
        if (compressed && peekLength >= kZlibHeadSize) declared = GetU32LE(peek + kZlibTagSize);
        if (compressed && (head.length >= m_spoolThreshold || declared >= m_spoolThreshold)) {
            peekLength = firstLength < sizeof peek ? firstLength : static_cast<uint32_t>(sizeof peek);
            std::memcpy(peek, body.GetData(), peekLength);
            if (!encrypted || m_cipher->DecryptBytes(peek, peekLength)) {
                std::unique_ptr<PieceInflater> inflater(
                    new PieceInflater(GetSocketDecompressor()->GetMaxMemorySize()));
                inflater->Feed(peek, peekLength, [&](const uint8_t* p, uint32_t n) {
                    const uint32_t take = n < kLeadSize - leadHave ? n : kLeadSize - leadHave;
                    std::memcpy(lead + leadHave, p, take);
                    leadHave += take;
                    return true;
                });
            }
        } else if (plain && !compressed) {
            std::memcpy(lead, peek, peekLength);
            leadHave = peekLength;
        }
    }
    // Long on the wire, or long once inflated: a file list, read from the
    // file row by row, or a reply whose text is longer than is shown, which
    // is cut to that on the way from the file (CutSpooledText).
    known = (head.length >= m_spoolThreshold || (compressed && declared >= m_spoolThreshold)) &&
            (LeadsAList(lead, leadHave) || LeadsALongText(lead, leadHave));
    if (known) {
        spool = CZQSpooledBody::Create(m_tempPrefix);
        if (!spool && !m_tempPrefix.IsEmpty()) spool = CZQSpooledBody::Create(CZQString());
    }
    if (!spool) return ReceiveBody(body, head.length, timeoutSeconds, firstLength);

    // Every byte of the body is taken off the connection whatever goes wrong
    // on the way, so that the tail is where it belongs and errors come in
    // the order a body received whole gives them.
    bool decryptFailed = false;
    bool inflateFailed = false;
    int writeError = 0;
    std::unique_ptr<PieceInflater> inflater(new PieceInflater(GetSocketDecompressor()->GetMaxMemorySize()));
    auto keep = [&](const uint8_t* p, uint32_t n) {
        checksum += OddBytes(p, n);
        if (!writeError && !spool->Append(p, n)) writeError = errno ? errno : EIO;
        return true;
    };
    uint32_t got = 0;
    uint32_t pieceLength = firstLength;
    bool first = true;
    while (true) {
        uint8_t* p = body.GetData();
        if (encrypted && !decryptFailed) {
            decryptFailed = !m_cipher || !m_cipher->DecryptPiece(p, pieceLength, first, head.length);
        }
        if (!decryptFailed && !inflateFailed) {
            if (compressed) {
                inflateFailed = !inflater->Feed(p, pieceLength, keep);
            } else {
                keep(p, pieceLength);
            }
        }
        first = false;
        got += pieceLength;
        if (got >= head.length) break;
        pieceLength = head.length - got < kPiece ? head.length - got : kPiece;
        const int n = Receive(body.GetData(), pieceLength, 0, timeoutSeconds);
        if (n < 0) {
            spool.reset();
            return false;
        }
        if (static_cast<uint32_t>(n) < pieceLength) {
            spool.reset();
            SetError(socketErrClosed);
            return false;
        }
    }
    body.FreeBuffer();
    if (compressed && !decryptFailed && !inflateFailed) inflateFailed = !inflater->Finish();

    unsigned char tailBytes[kTailSize];
    const int n = Receive(tailBytes, kTailSize, 0, timeoutSeconds);
    bool ok = n >= 0;
    if (ok && static_cast<uint32_t>(n) < kTailSize) {
        SetError(socketErrClosed);
        ok = false;
    }
    if (ok) {
        CZQSocketWrapperTailStruct_tag tail;
        DecodeTail(tailBytes, tail);
        if (!IsValidWrapperTailStruct(&tail) || tail.checksum != head.checksum) {
            SetError(socketErrTail);
            ok = false;
        }
    }
    if (ok && decryptFailed) {
        SetError(socketErrFormat, "Decryption failed. ");
        ok = false;
    }
    if (ok && inflateFailed) {
        SetError(socketErrCompression);
        ok = false;
    }
    if (ok && writeError) {
        errno = writeError;
        SetError(socketErrFileTransfer, "Error writing the received list to a temporary file. ");
        ok = false;
    }
    if (!ok) spool.reset();
    return ok;
}
