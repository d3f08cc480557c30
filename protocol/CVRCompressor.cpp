#include "protocol/CVRCompressor.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "foundation/containers/CZQBuffer.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/CZQMemFile.h"
#include "foundation/files/ZQCrc32.h"
#include "foundation/text/CZQString.h"

const char kCompressTagZLIB[6] = {'K', 'Z', 'L', 'I', 'B', 0};
const char kCompressTagLZW12[6] = {'L', 'Z', 'W', '1', '2', 0};

namespace {

const uint32_t kBlockSize = 32768;
const uint32_t kZlibHeadSize = 10;  // tag + u32 length
const uint32_t kTagSize = 6;

// Deflate never expands more than 1032:1; a declared size beyond that bound
// for the compressed bytes at hand is a lie.
const uint64_t kMaxInflateRatio = 1032;

const uint16_t kCodeEnd = 256;
const uint16_t kCodeClear = 257;
const uint16_t kFirstFreeCode = 258;
const uint16_t kMaxCode = 4095;
const uint16_t kEmptySlot = 4096;
const unsigned kDictSlots = 5021;
const uint32_t kWindowBytes = 10000;

void PutU32LE(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t GetU32LE(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

const char* CompressorErrorText(int code, bool compressor) {
    switch (code) {
        case 1: return "General error.";
        case 2: return "File write error.";
        case 3: return "File read error.";
        case 4: return "Memory error.";
        case 5:
            if (compressor) return "Max compressed size exceeded.";
            return "Undefined error.";
        default: return "Undefined error.";
    }
}

bool UpperBoundOK(uint64_t declared, uint64_t compressedBytes) {
    return declared <= compressedBytes * kMaxInflateRatio + 1024;
}

}  // namespace

// ---------------------------------------------------------------------------
// CVRCompressor

struct CVRCompressor::Dictionary {
    struct Slot {
        uint8_t byte;
        uint16_t code;
        uint16_t prefix;
    };
    Slot slots[kDictSlots];
    void Clear() {
        for (Slot& s : slots) {
            s.byte = 0;
            s.code = kEmptySlot;
            s.prefix = 0;
        }
    }
};

struct CVRCompressor::DeflateStream {
    DeflateStream() { std::memset(&strm, 0, sizeof strm); }
    ~DeflateStream() { deflateEnd(&strm); }
    z_stream strm;
    int level = 0;
};

CVRCompressor::CVRCompressor() = default;
CVRCompressor::~CVRCompressor() = default;

void CVRCompressor::SetError(int code) {
    if (code == 0) {
        m_errorText.reset();
        return;
    }
    if (!m_errorText) m_errorText.reset(new CZQString());
    *m_errorText = CompressorErrorText(code, true);
}

bool CVRCompressor::IsBufferCandidateForCompression(const CZQBuffer& buffer) {
    return buffer.GetLength() > 1023;
}

int CVRCompressor::CompressBuffer(const CZQBuffer& input, CZQBuffer& output) {
    int err = (m_mode == compressorModeZLIB) ? CompressBufferZLIB(input, output) : compressorGeneralErr;
    SetError(err);
    return err;
}

int CVRCompressor::CompressBufferZLIB(const CZQBuffer& input, CZQBuffer& output) {
    const uint32_t inLen = input.GetLength();
    const uint8_t* inData = input.GetData();
    m_inputLength = inLen;
    m_totalIn = inLen;
    m_totalOut = 0;

    std::vector<uint8_t> out;
    out.resize(kZlibHeadSize);
    std::memcpy(out.data(), kCompressTagZLIB, kTagSize);
    PutU32LE(out.data() + kTagSize, inLen);

    // The stream is kept between bodies: setting one up costs more than
    // compressing a small body.
    if (!m_bufferStream || m_bufferStream->level != m_level) {
        m_bufferStream.reset(new DeflateStream());
        if (deflateInit(&m_bufferStream->strm, m_level) != Z_OK) {
            m_bufferStream.reset();
            return compressorGeneralErr;
        }
        m_bufferStream->level = m_level;
    } else if (deflateReset(&m_bufferStream->strm) != Z_OK) {
        m_bufferStream.reset();
        return compressorGeneralErr;
    }
    z_stream& strm = m_bufferStream->strm;

    std::vector<uint8_t> block(kBlockSize);
    strm.next_in = const_cast<Bytef*>(inData ? inData : reinterpret_cast<const uint8_t*>(""));
    strm.avail_in = inData ? inLen : 0;
    strm.next_out = block.data();
    strm.avail_out = kBlockSize;
    int result = compressorNoErr;
    bool finishing = false;
    for (;;) {
        if (!finishing && (strm.avail_in == 0 || strm.avail_in + 200 < strm.avail_out)) finishing = true;
        int ret = deflate(&strm, finishing ? Z_FINISH : Z_NO_FLUSH);
        if (ret == Z_STREAM_END) {
            out.insert(out.end(), block.data(), block.data() + (kBlockSize - strm.avail_out));
            break;
        }
        if (ret != Z_OK && ret != Z_BUF_ERROR) {
            result = compressorGeneralErr;
            break;
        }
        if (strm.avail_out == 0) {
            out.insert(out.end(), block.begin(), block.end());
            strm.next_out = block.data();
            strm.avail_out = kBlockSize;
            if (m_maxCompressedSize != 0 && strm.total_out > m_maxCompressedSize) {
                result = compressorMaxCompressedSizeExceeded;
                break;
            }
        } else if (ret == Z_BUF_ERROR) {
            result = compressorGeneralErr;  // no progress possible
            break;
        }
    }
    const uLong deflated = strm.total_out;
    if (result != compressorNoErr) return result;
    if (m_maxCompressedSize != 0 && deflated > m_maxCompressedSize) return compressorMaxCompressedSizeExceeded;

    m_totalOut = static_cast<uint32_t>(deflated + 4);
    output.ReAlloc(static_cast<uint32_t>(out.size()));
    std::memcpy(output.GetData(), out.data(), out.size());
    return compressorNoErr;
}

// --- files ---

int CVRCompressor::CompressFile(CZQFile& input, CZQFile& output) {
    int err = compressorGeneralErr;
    if (m_mode == compressorModeLZW12 || m_mode == compressorModeZLIB) {
        output.Close();
        if (!output.Open(CZQFile::kOpenWrite)) {
            err = compressorFileWriteErr;
        } else {
            input.Close();
            if (!input.OpenReadOnly()) {
                err = compressorFileReadErr;
            } else {
                m_out = &output;
                m_outBlock.clear();
                err = (m_mode == compressorModeLZW12) ? CompressFileLZW12(input, output)
                                                      : CompressFileZLIB(input, output);
                m_out = nullptr;
                input.Close();
            }
            output.Close();
        }
    }
    SetError(err);
    return err;
}

int CVRCompressor::WriteOut(const void* bytes, uint32_t count) {
    if (count == 0) return compressorNoErr;
    if (!m_out || m_out->Write(bytes, count) != count) return compressorFileWriteErr;
    return compressorNoErr;
}

int CVRCompressor::ZLIBOutInit(uint32_t inputLength) {
    uint8_t head[kZlibHeadSize];
    std::memcpy(head, kCompressTagZLIB, kTagSize);
    PutU32LE(head + kTagSize, inputLength);
    return WriteOut(head, kZlibHeadSize);
}

int CVRCompressor::CompressFileZLIB(CZQFile& input, CZQFile& output) {
    const int64_t length = input.GetLength64();
    m_inputLength = static_cast<uint32_t>(length);
    m_totalIn = 0;
    m_totalOut = 0;
    if (output.IsMemFile()) {
        uint32_t expect = m_maxCompressedSize ? m_maxCompressedSize : m_inputLength;
        static_cast<CZQMemFile&>(output).GrowTo(expect);
    }
    int err = ZLIBOutInit(m_inputLength);
    if (err) return err;

    z_stream strm;
    std::memset(&strm, 0, sizeof strm);
    if (deflateInit(&strm, m_level) != Z_OK) return compressorGeneralErr;
    std::vector<uint8_t> in(kBlockSize), block(kBlockSize);
    strm.next_out = block.data();
    strm.avail_out = kBlockSize;
    bool atEnd = false;
    int ret = Z_OK;
    while (err == compressorNoErr && ret != Z_STREAM_END) {
        if (strm.avail_in == 0 && !atEnd) {
            unsigned n = input.Read(in.data(), kBlockSize);
            m_totalIn += n;
            strm.next_in = in.data();
            strm.avail_in = n;
            if (n < kBlockSize) atEnd = true;
        }
        ret = deflate(&strm, atEnd && strm.avail_in == 0 ? Z_FINISH : Z_NO_FLUSH);
        if (ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR) {
            err = compressorGeneralErr;
            break;
        }
        if (strm.avail_out == 0 || ret == Z_STREAM_END) {
            err = WriteOut(block.data(), kBlockSize - strm.avail_out);
            strm.next_out = block.data();
            strm.avail_out = kBlockSize;
            if (!err && m_maxCompressedSize != 0 && strm.total_out + kZlibHeadSize > m_maxCompressedSize)
                err = compressorMaxCompressedSizeExceeded;
        }
    }
    const uLong deflated = strm.total_out;
    deflateEnd(&strm);
    m_totalOut = static_cast<uint32_t>(deflated + 4);
    if (err) return err;
    if (static_cast<int64_t>(m_totalIn) != length) return compressorFileReadErr;
    return compressorNoErr;
}

int CVRCompressor::LZWOutInit() {
    m_oddCode = false;
    m_pendingByte = 0;
    m_outBlock.clear();
    return WriteOut(kCompressTagLZW12, kTagSize);
}

int CVRCompressor::EmitByte(uint8_t byte) {
    m_outBlock.push_back(byte);
    ++m_totalOut;
    ++m_windowOut;
    if (m_outBlock.size() >= kBlockSize) {
        int err = WriteOut(m_outBlock.data(), static_cast<uint32_t>(m_outBlock.size()));
        m_outBlock.clear();
        if (err) return err;
    }
    if (m_maxCompressedSize != 0 && m_totalOut > m_maxCompressedSize) return compressorMaxCompressedSizeExceeded;
    return compressorNoErr;
}

int CVRCompressor::LZWOut(uint16_t code) {
    int err;
    if (!m_oddCode) {
        err = EmitByte(static_cast<uint8_t>(code >> 4));
        m_pendingByte = static_cast<uint8_t>((code & 0xF) << 4);
        m_oddCode = true;
        return err;
    }
    m_oddCode = false;
    err = EmitByte(static_cast<uint8_t>(m_pendingByte | (code >> 8)));
    if (err) return err;
    return EmitByte(static_cast<uint8_t>(code & 0xFF));
}

int CVRCompressor::LZWOutFlush() {
    int err = compressorNoErr;
    if (m_oddCode) {
        m_oddCode = false;
        err = EmitByte(m_pendingByte);
    }
    if (!err && !m_outBlock.empty()) err = WriteOut(m_outBlock.data(), static_cast<uint32_t>(m_outBlock.size()));
    m_outBlock.clear();
    return err;
}

unsigned CVRCompressor::LZWFind(const Dictionary& dict, uint16_t prefix, uint8_t ch) {
    unsigned h = (static_cast<uint16_t>(prefix << 7) ^ ch) % kDictSlots;
    unsigned step = 11;
    unsigned wraps = 0;
    while (dict.slots[h].code != kEmptySlot && (dict.slots[h].prefix != prefix || dict.slots[h].byte != ch)) {
        h += step;
        if (h >= kDictSlots) {
            h -= kDictSlots;
            if (++wraps >= 6) step = 1;
        }
    }
    return h;
}

int CVRCompressor::CompressFileLZW12(CZQFile& input, CZQFile& output) {
    (void)output;
    m_inputLength = static_cast<uint32_t>(input.GetLength64());
    m_totalIn = m_totalOut = m_windowIn = m_windowOut = 0;
    m_bestRatio = m_lastRatio = 100;
    int err = LZWOutInit();
    if (err) return err;

    // A fixed table of this call (some 30 KB), made again for every file.
    Dictionary table;
    Dictionary* const dict = &table;
    dict->Clear();
    uint16_t nextCode = kFirstFreeCode;
    std::vector<uint8_t> in(kBlockSize);
    uint32_t fill = 0, pos = 0;
    auto nextByte = [&](uint8_t& b) -> bool {
        if (pos == fill) {
            fill = input.Read(in.data(), kBlockSize);
            pos = 0;
            if (fill == 0) return false;
        }
        b = in[pos++];
        ++m_totalIn;
        ++m_windowIn;
        return true;
    };

    uint8_t ch = 0;
    uint16_t prefix = kCodeEnd;
    if (nextByte(ch)) prefix = ch;
    while (!err && nextByte(ch)) {
        unsigned slot = LZWFind(*dict, prefix, ch);
        if (dict->slots[slot].code != kEmptySlot) {
            prefix = dict->slots[slot].code;
            continue;
        }
        err = LZWOut(prefix);
        if (err) break;
        if (nextCode <= kMaxCode) {
            dict->slots[slot].byte = ch;
            dict->slots[slot].code = nextCode++;
            dict->slots[slot].prefix = prefix;
        }
        if (m_windowIn >= kWindowBytes) {
            const uint32_t ratio = m_windowOut * 100 / m_windowIn;
            m_windowIn = m_windowOut = 0;
            if (ratio <= m_bestRatio) {
                m_bestRatio = ratio;
            } else if (ratio > 90 || (ratio >= 51 && ratio > m_lastRatio + 10)) {
                err = LZWOut(kCodeClear);
                dict->Clear();
                nextCode = kFirstFreeCode;
            }
            m_lastRatio = ratio;
        }
        prefix = ch;
    }
    if (!err) err = LZWOut(prefix);
    if (!err) err = LZWOut(kCodeEnd);
    if (!err) err = LZWOutFlush();
    m_outBlock.clear();
    if (!err && m_totalIn != m_inputLength) err = compressorFileReadErr;
    return err;
}

bool CVRCompressor::IsFileCandidateForCompression(CZQFile& file, compressorMode mode) {
    const bool wasOpen = file.IsOpen();
    if (!wasOpen && !file.OpenReadOnly()) return false;
    bool candidate = false;
    if (file.GetLength64() >= 512) {
        if (wasOpen) file.SeekTo64(0);
        unsigned char b[50];
        std::memset(b, 0, sizeof b);
        file.Read(b, sizeof b);
        auto is = [&](const char* sig, size_t n, size_t at = 0) { return std::memcmp(b + at, sig, n) == 0; };
        if (is("\xFF\xD8\xFF\xE0\x00", 5) || is("GIF89a", 6) || is("GIF87a", 6)) {
            candidate = (mode == compressorModeZLIB);
        } else {
            const bool known = is("\xFF\xD8\xFF\xFE\x00", 5) || is("\xFF\xD8\xFF\xE1\x17", 5) ||
                               is("PK\x03\x04", 4) || is("\x1F\x8B\x08", 3) || is("\x89PNG\r\n", 6) ||
                               is("PK00PK\x03\x04", 8) || is("BZh", 3) || is("\x1F\x9D", 2) || is("MSCF", 4) ||
                               is("ZOO ", 4) || is("-lh5-", 5) || is("\x60\xEA", 2) || is("II*", 3) ||
                               is("MM*", 3) || is("SIT!", 4) || is("StuffIt", 7) || is("Rar!", 4) ||
                               is("\x00\x00\x01\xB3", 4) || is("AVI ", 4) || is("\x2E\x72\x61\xFD", 4) ||
                               is("\x5F\x27\xA8\x89", 4) || is("8BPS", 4) || is("8BIM", 4) ||
                               is("\x7F\xFE\x34\x0A", 4) || is("\x12\x34\x56\x78\x90\xFF", 6) ||
                               is("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) || is("moov", 4, 4) || IsID3v2Header(b) ||
                               IsMP3Header(b);
            candidate = !known;
        }
    }
    if (wasOpen)
        file.SeekTo64(0);
    else
        file.Close();
    return candidate;
}

bool CVRCompressor::IsID3v2Header(const unsigned char* b) {
    return b[0] == 'I' && b[1] == 'D' && b[2] == '3' && b[3] != 0xFF && b[4] != 0xFF && b[6] < 0x80 &&
           b[7] < 0x80 && b[8] < 0x80 && b[9] < 0x80;
}

bool CVRCompressor::IsMP3Header(const unsigned char* b) {
    return b[0] == 0xFF && b[1] >= 0xF0 && (b[1] & 0x6) != 0 && b[2] >= 16 && b[2] <= 239;
}

// ---------------------------------------------------------------------------
// CVRDecompressor

struct CVRDecompressor::InflateStream {
    InflateStream() { std::memset(&strm, 0, sizeof strm); }
    ~InflateStream() { inflateEnd(&strm); }
    z_stream strm;
};

CVRDecompressor::CVRDecompressor() = default;
CVRDecompressor::~CVRDecompressor() = default;

void CVRDecompressor::SetError(int code) {
    if (code == 0) {
        m_errorText.reset();
        return;
    }
    if (!m_errorText) m_errorText.reset(new CZQString());
    *m_errorText = CompressorErrorText(code, false);
}

bool CVRDecompressor::IsBufferCompressed(const CZQBuffer& buffer) {
    return buffer.GetLength() >= 7 && buffer.GetData() &&
           std::memcmp(buffer.GetData(), kCompressTagZLIB, kTagSize) == 0;
}

int CVRDecompressor::DecompressBuffer(const CZQBuffer& input, CZQBuffer& output) {
    int err = IsBufferCompressed(input) ? DecompressBufferZLIB(input, output) : decompressorGeneralErr;
    SetError(err);
    return err;
}

int CVRDecompressor::DecompressBufferZLIB(const CZQBuffer& input, CZQBuffer& output) {
    m_outputCRC = 0;
    m_outputSize = 0;
    const uint32_t inLen = input.GetLength();
    if (inLen < kZlibHeadSize) return decompressorGeneralErr;
    const uint8_t* in = input.GetData();
    const uint32_t declared = GetU32LE(in + kTagSize);
    if (declared > m_maxMemorySize) return decompressorMemoryErr;
    if (!UpperBoundOK(declared, inLen - kZlibHeadSize)) return decompressorGeneralErr;

    try {
        output.ReAlloc(declared);
    } catch (const std::bad_alloc&) {
        return decompressorMemoryErr;
    }

    if (!m_bufferStream) {
        m_bufferStream.reset(new InflateStream());
        if (inflateInit(&m_bufferStream->strm) != Z_OK) {
            m_bufferStream.reset();
            return decompressorGeneralErr;
        }
    } else if (inflateReset(&m_bufferStream->strm) != Z_OK) {
        m_bufferStream.reset();
        return decompressorGeneralErr;
    }
    z_stream& strm = m_bufferStream->strm;
    uint8_t dummy = 0;
    strm.next_in = const_cast<Bytef*>(in + kZlibHeadSize);
    strm.avail_in = inLen - kZlibHeadSize;
    strm.next_out = declared ? output.GetData() : &dummy;
    strm.avail_out = declared;
    int ret = inflate(&strm, Z_FINISH);
    const uLong produced = strm.total_out;
    if (ret != Z_STREAM_END || produced != declared) return decompressorGeneralErr;
    m_outputSize = declared;
    m_outputCRC = declared ? ZQCrc32Update(0, output.GetData(), declared) : 0;
    return decompressorNoErr;
}

// --- files ---

bool CVRDecompressor::IsFileCompressed(CZQFile& file) {
    const bool wasOpen = file.IsOpen();
    if (!wasOpen && !file.OpenReadOnly()) return false;
    if (wasOpen) file.SeekTo64(0);
    char tag[kTagSize];
    const bool got = file.Read(tag, kTagSize) == kTagSize;
    if (wasOpen)
        file.SeekTo64(0);
    else
        file.Close();
    return got && (std::memcmp(tag, kCompressTagZLIB, kTagSize) == 0 ||
                   std::memcmp(tag, kCompressTagLZW12, kTagSize) == 0);
}

uint32_t CVRDecompressor::OutputLimit(CZQFile& output) const {
    return output.IsMemFile() ? std::min(m_maxMemorySize, m_maxFileSize) : m_maxFileSize;
}

int CVRDecompressor::DecompressFile(CZQFile& input, CZQFile& output) {
    m_outputSize = 0;
    m_outputCRC = 0;
    const bool openedIn = !input.IsOpen();
    const bool openedOut = !output.IsOpen();
    int err = decompressorNoErr;
    if (openedIn && !input.OpenReadOnly()) err = decompressorFileReadErr;
    if (!err && openedOut && !output.Open(CZQFile::kOpenWrite)) err = decompressorFileWriteErr;
    if (!err) {
        m_in = &input;
        m_out = &output;
        m_outBlock.clear();
        char tag[kTagSize];
        if (input.Read(tag, kTagSize) != kTagSize) {
            err = decompressorGeneralErr;
        } else if (std::memcmp(tag, kCompressTagZLIB, kTagSize) == 0) {
            err = DecompressFileZLIB(input, output);
        } else if (std::memcmp(tag, kCompressTagLZW12, kTagSize) == 0) {
            err = DecompressFileLZW12(input, output);
        } else {
            err = decompressorGeneralErr;
        }
        m_in = nullptr;
        m_out = nullptr;
        m_outBlock.clear();
    }
    if (openedIn) input.Close();
    if (openedOut) output.Close();
    SetError(err);
    return err;
}

int CVRDecompressor::WriteOut(const void* bytes, uint32_t count) {
    if (count == 0) return decompressorNoErr;
    if (!m_out || m_out->Write(bytes, count) != count) return decompressorFileWriteErr;
    return decompressorNoErr;
}

int CVRDecompressor::DecompressFileZLIB(CZQFile& input, CZQFile& output) {
    uint8_t lenBytes[4];
    if (input.Read(lenBytes, 4) != 4) return decompressorGeneralErr;
    const uint32_t declared = GetU32LE(lenBytes);
    if (declared > OutputLimit(output)) return decompressorMemoryErr;
    const int64_t inLength = input.GetLength64();
    if (inLength >= 0 && !UpperBoundOK(declared, static_cast<uint64_t>(inLength))) return decompressorGeneralErr;
    if (output.IsMemFile() && declared != 0) {
        try {
            static_cast<CZQMemFile&>(output).GrowTo(declared);
        } catch (const std::bad_alloc&) {
            return decompressorMemoryErr;
        }
    }

    z_stream strm;
    std::memset(&strm, 0, sizeof strm);
    if (inflateInit(&strm) != Z_OK) return decompressorGeneralErr;
    std::vector<uint8_t> in(kBlockSize), block(kBlockSize);
    uint32_t crc = 0;
    int err = decompressorNoErr;
    bool ended = false;
    strm.next_out = block.data();
    strm.avail_out = kBlockSize;
    while (!err && !ended) {
        if (strm.avail_in == 0) {
            unsigned n = input.Read(in.data(), kBlockSize);
            if (n == 0) break;  // input ran out before the end of the stream
            strm.next_in = in.data();
            strm.avail_in = n;
        }
        int ret = inflate(&strm, Z_SYNC_FLUSH);
        if (ret == Z_STREAM_END) {
            ended = true;
        } else if (ret == Z_BUF_ERROR && strm.avail_in == 0) {
            // wants more input
        } else if (ret != Z_OK) {
            err = decompressorGeneralErr;
            break;
        }
        if (strm.total_out > declared) {
            err = decompressorGeneralErr;  // more data than declared
            break;
        }
        const uint32_t have = kBlockSize - strm.avail_out;
        if (have == kBlockSize || (ended && have)) {
            crc = ZQCrc32Update(crc, block.data(), have);
            err = WriteOut(block.data(), have);
            strm.next_out = block.data();
            strm.avail_out = kBlockSize;
        }
    }
    m_outputSize = static_cast<uint32_t>(strm.total_out);
    m_outputCRC = static_cast<uint32_t>(crc);
    inflateEnd(&strm);
    if (err) return err;
    if (!ended || m_outputSize != declared) return decompressorGeneralErr;
    return decompressorNoErr;
}

void CVRDecompressor::LZWInInit() {
    if (!m_bucket) m_bucket.reset(new uint8_t[kBlockSize]);
    m_bucketFill = 0;
    m_bucketPos = 0;
    m_oddCode = false;
    m_pendingNibble = 0;
}

bool CVRDecompressor::fillBucket() {
    m_bucketPos = 0;
    m_bucketFill = m_in ? m_in->Read(m_bucket.get(), kBlockSize) : 0;
    return m_bucketFill > 0;
}

uint32_t CVRDecompressor::LZWLoadBuffer(void* dest, uint32_t count) {
    uint8_t* out = static_cast<uint8_t*>(dest);
    uint32_t done = 0;
    while (done < count) {
        if (m_bucketPos == m_bucketFill && !fillBucket()) break;
        uint32_t n = std::min(count - done, m_bucketFill - m_bucketPos);
        std::memcpy(out + done, m_bucket.get() + m_bucketPos, n);
        m_bucketPos += n;
        done += n;
    }
    return done;
}

int CVRDecompressor::LZWIn() {
    uint8_t b[2];
    if (!m_oddCode) {
        if (LZWLoadBuffer(b, 2) != 2) return -1;
        m_pendingNibble = b[1] & 0xF;
        m_oddCode = true;
        return (b[0] << 4) | (b[1] >> 4);
    }
    if (LZWLoadBuffer(b, 1) != 1) return -1;
    m_oddCode = false;
    return (m_pendingNibble << 8) | b[0];
}

int CVRDecompressor::EmitBytes(const uint8_t* bytes, uint32_t count, uint32_t limit) {
    if (static_cast<uint64_t>(m_outputSize) + count > limit) return decompressorMemoryErr;
    m_outputCRC = ZQCrc32Update(m_outputCRC, bytes, count);
    m_outputSize += count;
    m_outBlock.insert(m_outBlock.end(), bytes, bytes + count);
    if (m_outBlock.size() >= kBlockSize) {
        int err = WriteOut(m_outBlock.data(), static_cast<uint32_t>(m_outBlock.size()));
        m_outBlock.clear();
        return err;
    }
    return decompressorNoErr;
}

int CVRDecompressor::DecompressFileLZW12(CZQFile& input, CZQFile& output) {
    const uint32_t limit = OutputLimit(output);
    const int64_t inLength = input.GetLength64();
    if (output.IsMemFile() && output.GetLength64() == 0 && inLength > 0) {
        const uint64_t want = std::min<uint64_t>(uint64_t(inLength) * 2, limit);
        auto& memory = static_cast<CZQMemFile&>(output);
        try {
            memory.GrowTo(static_cast<uint32_t>(want));
        } catch (const std::bad_alloc&) {
            return decompressorMemoryErr;
        }
        // Output past twice the input (a text that compresses well) grows in
        // steps of half the input.
        if (inLength > 1025) memory.SetGrowthStep(static_cast<uint32_t>(std::min<uint64_t>(inLength / 2, limit)));
    }
    LZWInInit();
    std::vector<uint16_t> prefixOf(4096, 0);
    std::vector<uint8_t> byteOf(4096, 0);
    std::vector<uint8_t> assembly(4096);
    int err = decompressorNoErr;
    bool done = false;

    while (!err && !done) {
        // A fresh dictionary: the first code is a literal.
        uint16_t nextCode = kFirstFreeCode;
        int code = LZWIn();
        if (code < 0) {
            err = decompressorFileReadErr;
            break;
        }
        if (code == kCodeEnd) break;
        if (code == kCodeClear) continue;
        if (code > 0xFF) {
            err = decompressorGeneralErr;
            break;
        }
        uint8_t first = static_cast<uint8_t>(code);
        err = EmitBytes(&first, 1, limit);
        int previous = code;
        while (!err) {
            code = LZWIn();
            if (code < 0) {
                err = decompressorFileReadErr;
                break;
            }
            if (code == kCodeEnd) {
                done = true;
                break;
            }
            if (code == kCodeClear) break;
            // Assemble the string backwards at the end of the buffer.
            uint32_t start = static_cast<uint32_t>(assembly.size());
            int walk;
            if (code < nextCode) {
                walk = code;
            } else if (code == nextCode && nextCode <= kMaxCode) {
                // The code being defined: the previous string and its own first byte.
                assembly[--start] = first;
                walk = previous;
            } else {
                err = decompressorGeneralErr;
                break;
            }
            while (walk >= kFirstFreeCode) {
                assembly[--start] = byteOf[walk];
                walk = prefixOf[walk];
            }
            assembly[--start] = static_cast<uint8_t>(walk);
            first = assembly[start];
            err = EmitBytes(assembly.data() + start, static_cast<uint32_t>(assembly.size()) - start, limit);
            if (nextCode <= kMaxCode) {
                prefixOf[nextCode] = static_cast<uint16_t>(previous);
                byteOf[nextCode] = first;
                ++nextCode;
            }
            previous = code;
        }
    }
    if (!err && !m_outBlock.empty()) err = WriteOut(m_outBlock.data(), static_cast<uint32_t>(m_outBlock.size()));
    m_outBlock.clear();
    return err;
}
