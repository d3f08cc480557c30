#include "protocol/CVRCompressor.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "foundation/containers/CZQBuffer.h"
#include "foundation/text/CZQString.h"

namespace {

std::string RandomBytes(size_t n, unsigned seed = 7) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
}

std::string TextBytes(size_t n) {
    static const char kWords[] = "the quick brown fox jumps over the lazy dog ";
    std::string s;
    while (s.size() < n) s += kWords;
    s.resize(n);
    return s;
}

CZQBuffer MakeBuffer(const std::string& bytes) {
    CZQBuffer b;
    if (!bytes.empty()) {
        b.ReAlloc(static_cast<uint32_t>(bytes.size()));
        std::memcpy(b.GetData(), bytes.data(), bytes.size());
    }
    return b;
}

std::string BufferBytes(const CZQBuffer& b) {
    return b.GetLength() ? std::string(reinterpret_cast<const char*>(b.GetData()), b.GetLength()) : std::string();
}

// A "KZLIB" buffer with any declared length over a real zlib stream of data.
std::string ZlibForm(const std::string& data, uint32_t declared) {
    uLongf n = compressBound(data.size());
    std::string z(n, '\0');
    EXPECT_EQ(Z_OK, compress2(reinterpret_cast<Bytef*>(&z[0]), &n, reinterpret_cast<const Bytef*>(data.data()),
                              data.size(), 9));
    z.resize(n);
    std::string out("KZLIB", 6);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((declared >> (8 * i)) & 0xFF);
    return out + z;
}

std::string ErrorText(const CZQString* s) { return s ? std::string(s->GetSafeStringPtr()) : std::string(); }

}  // namespace

TEST(CVRCompressorBuffer, RoundTripsThroughTheZlibForm) {
    struct Row {
        const char* name;
        std::string data;
    };
    const Row rows[] = {
        {"empty", ""},
        {"one byte", "x"},
        {"1023 text", TextBytes(1023)},
        {"100k random", RandomBytes(100000)},
        {"3M text", TextBytes(3 * 1024 * 1024)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CVRCompressor comp;
        CZQBuffer in = MakeBuffer(row.data), packed, unpacked;
        ASSERT_EQ(0, comp.CompressBuffer(in, packed));
        EXPECT_EQ(nullptr, comp.GetErrorText());
        std::string p = BufferBytes(packed);
        ASSERT_GE(p.size(), 10u);
        EXPECT_EQ(0, std::memcmp(p.data(), "KZLIB\0", 6));
        uint32_t declared = static_cast<uint8_t>(p[6]) | static_cast<uint8_t>(p[7]) << 8 |
                            static_cast<uint8_t>(p[8]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(p[9])) << 24;
        EXPECT_EQ(row.data.size(), declared);
        EXPECT_EQ(p.size() - 6, comp.GetTotalBytesOut());  // deflate output plus the length field
        EXPECT_TRUE(CVRDecompressor::IsBufferCompressed(packed));

        CVRDecompressor dec;
        ASSERT_EQ(0, dec.DecompressBuffer(packed, unpacked));
        EXPECT_EQ(row.data, BufferBytes(unpacked));
        EXPECT_EQ(row.data.size(), dec.GetOutputSize());
        EXPECT_EQ(crc32(0L, reinterpret_cast<const Bytef*>(row.data.data()), row.data.size()), dec.GetOutputCRC());
    }
}


TEST(CVRCompressorBuffer, CandidatesStartAt1024Bytes) {
    EXPECT_FALSE(CVRCompressor::IsBufferCandidateForCompression(MakeBuffer(TextBytes(1023))));
    EXPECT_TRUE(CVRCompressor::IsBufferCandidateForCompression(MakeBuffer(TextBytes(1024))));
}

TEST(CVRCompressorBuffer, OnlyZlibModeCompressesBuffers) {
    CVRCompressor comp;
    comp.SetMode(compressorModeLZW12);
    CZQBuffer in = MakeBuffer(TextBytes(2000)), out;
    EXPECT_EQ(1, comp.CompressBuffer(in, out));
    EXPECT_EQ("General error.", ErrorText(comp.GetErrorText()));
}

TEST(CVRCompressorBuffer, MaxCompressedSizeIsEnforced) {
    CVRCompressor comp;
    comp.SetMaxCompressedSize(100);
    CZQBuffer in = MakeBuffer(RandomBytes(10 * 1024)), out;
    EXPECT_EQ(5, comp.CompressBuffer(in, out));
    EXPECT_EQ("Max compressed size exceeded.", ErrorText(comp.GetErrorText()));
    // Larger than one output block: stopped while streaming.
    CZQBuffer big = MakeBuffer(RandomBytes(200 * 1024));
    EXPECT_EQ(5, comp.CompressBuffer(big, out));
    // A success clears the error text.
    comp.SetMaxCompressedSize(0);
    EXPECT_EQ(0, comp.CompressBuffer(in, out));
    EXPECT_EQ(nullptr, comp.GetErrorText());
}

TEST(CVRDecompressorBuffer, HostileInputsFailCleanly) {
    const std::string data = TextBytes(5000);
    const std::string good = ZlibForm(data, 5000);
    struct Row {
        const char* name;
        std::string input;
        int expected;
    };
    std::string badTag = good;
    badTag[0] = 'X';
    std::string tagWithoutZero = good;
    tagWithoutZero[5] = 'Y';
    const Row rows[] = {
        {"empty", "", 1},
        {"six bytes", std::string("KZLIB", 6), 1},
        {"tag and one byte", std::string("KZLIB\0\x01", 7), 1},
        {"bad tag", badTag, 1},
        {"tag not terminated", tagWithoutZero, 1},
        {"declared smaller than the data", ZlibForm(data, 4999), 1},
        {"declared larger than the data", ZlibForm(data, 5001), 1},
        {"truncated stream", good.substr(0, good.size() - 20), 1},
        {"truncated trailer", good.substr(0, good.size() - 2), 1},
        {"garbage stream", std::string("KZLIB\0\x10\0\0\0garbage-garbage", 25), 1},
        {"declared beyond any deflate ratio", ZlibForm("abc", 100000000), 1},
        {"declared beyond the memory limit", ZlibForm("abc", 0xFFFFFFFFu), 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CVRDecompressor dec;
        CZQBuffer in = MakeBuffer(row.input), out;
        EXPECT_EQ(row.expected, dec.DecompressBuffer(in, out));
        EXPECT_NE(nullptr, dec.GetErrorText());
    }
}

TEST(CVRDecompressorBuffer, ZipBombsStopAtTheDeclaredSizeOrTheLimit) {
    // 64 MiB of zeros compresses to about 64 KiB.
    const std::string zeros(64u * 1024u * 1024u, '\0');
    CVRDecompressor dec;
    CZQBuffer out;
    // Declared honestly but above the limit: refused before allocating.
    dec.SetMaxMemorySize(16u * 1024u * 1024u);
    CZQBuffer bomb = MakeBuffer(ZlibForm(zeros, static_cast<uint32_t>(zeros.size())));
    EXPECT_EQ(4, dec.DecompressBuffer(bomb, out));
    EXPECT_EQ("Memory error.", ErrorText(dec.GetErrorText()));
    // Declared small: inflating stops at the declared size and fails.
    CZQBuffer liar = MakeBuffer(ZlibForm(zeros, 1000));
    EXPECT_EQ(1, dec.DecompressBuffer(liar, out));
    // Within the limit it inflates.
    dec.SetMaxMemorySize(CVRDecompressor::kDefaultMaxMemorySize);
    EXPECT_EQ(0, dec.DecompressBuffer(bomb, out));
    EXPECT_EQ(zeros.size(), out.GetLength());
}
