/*
 * Packs bytes with CVRCompressor, unpacks them with CVRDecompressor and compares, first between
 * buffers and then between files on disk or in memory. Packed data opens with a six-byte tag that
 * includes its zero: KZLIB is followed by a four-byte length, low byte first, and a zlib stream,
 * while LZW12 is followed directly by twelve-bit codes. Calls return 0 on success; the failures
 * pinned here are 1 (general), 3 (LZW12 codes run out), 4 (a decompressor's size limit) and 5
 * (compressed size limit). Mode, level and limits stay set on an object between calls, so the
 * order of the setters matters where one object is reused.
 */
#include "protocol/CVRCompressor.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "foundation/containers/CZQBuffer.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/CZQMemFile.h"
#include "foundation/text/CZQString.h"

namespace {

// The generator is seeded with a fixed number, so a given length and seed give the same bytes on
// each run. Such bytes hardly compress, which is what the size limit tests rely on.
std::string RandomBytes(size_t n, unsigned seed = 7) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
}

// Repeats a 44-character phrase past n and then cuts it to exactly n. For 1023 that is 24 copies,
// 1056 characters, cut back by 33. The repetition makes it compress well.
std::string TextBytes(size_t n) {
    static const char kWords[] = "the quick brown fox jumps over the lazy dog ";
    std::string s;
    while (s.size() < n) s += kWords;
    s.resize(n);
    return s;
}

// An empty string gives a buffer that was never allocated, so the "empty" rows test that state and
// not a zero-length allocation. Otherwise ReAlloc must come before GetData, as the copy needs the
// room it makes.
CZQBuffer MakeBuffer(const std::string& bytes) {
    CZQBuffer b;
    if (!bytes.empty()) {
        b.ReAlloc(static_cast<uint32_t>(bytes.size()));
        std::memcpy(b.GetData(), bytes.data(), bytes.size());
    }
    return b;
}

// The length is tested first so that an empty buffer's data pointer is never used to build a
// string.
std::string BufferBytes(const CZQBuffer& b) {
    return b.GetLength() ? std::string(reinterpret_cast<const char*>(b.GetData()), b.GetLength()) : std::string();
}

// A "KZLIB" buffer with any declared length over a real zlib stream of data.
std::string ZlibForm(const std::string& data, uint32_t declared) {
    // compressBound gives the worst case. compress2 reads n as the room available and writes back
    // the length used, so the resize below must come after it.
    uLongf n = compressBound(data.size());
    std::string z(n, '\0');
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so cannot be
    // used in a function that returns a string.
    EXPECT_EQ(Z_OK, compress2(reinterpret_cast<Bytef*>(&z[0]), &n, reinterpret_cast<const Bytef*>(data.data()),
                              data.size(), 9));
    z.resize(n);
    // The explicit 6 takes in the literal's closing zero, which belongs to the tag; without it the
    // string would stop at five characters.
    std::string out("KZLIB", 6);
    // Low byte first: 5000 is 0x1388 and goes out as 88 13 00 00. The value is not checked against
    // data, so callers can declare a false length.
    for (int i = 0; i < 4; ++i) out += static_cast<char>((declared >> (8 * i)) & 0xFF);
    return out + z;
}

// A null pointer means no error is set and becomes an empty string, so a missing text shows up as
// a failed comparison and not a crash.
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
        // Six tag bytes and four length bytes. This has to stop the test, since the lines below
        // index p up to 9.
        ASSERT_GE(p.size(), 10u);
        EXPECT_EQ(0, std::memcmp(p.data(), "KZLIB\0", 6));
        // The casts to uint8_t keep bytes of 0x80 and above from being sign-extended, and the top
        // byte is widened to 32 bits before its shift so that it cannot run into an int's sign
        // bit. The 3 MiB row, 0x300000, is stored as 00 00 30 00.
        uint32_t declared = static_cast<uint8_t>(p[6]) | static_cast<uint8_t>(p[7]) << 8 |
                            static_cast<uint8_t>(p[8]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(p[9])) << 24;
        EXPECT_EQ(row.data.size(), declared);
        EXPECT_EQ(p.size() - 6, comp.GetTotalBytesOut());  // deflate output plus the length field
        EXPECT_TRUE(CVRDecompressor::IsBufferCompressed(packed));

        CVRDecompressor dec;
        ASSERT_EQ(0, dec.DecompressBuffer(packed, unpacked));
        EXPECT_EQ(row.data, BufferBytes(unpacked));
        EXPECT_EQ(row.data.size(), dec.GetOutputSize());
        // The checksum is taken over the unpacked bytes, not the packed ones, and starts from 0,
        // so the empty row expects 0.
        EXPECT_EQ(crc32(0L, reinterpret_cast<const Bytef*>(row.data.data()), row.data.size()), dec.GetOutputCRC());
    }
}


TEST(CVRCompressorBuffer, OneCompressorServesManyBodies) {
    // A socket keeps one compressor and one decompressor: each body must come
    // out as a fresh pair would produce it, also after a failure and a level change.
    CVRCompressor comp;
    CVRDecompressor dec;
    const std::string bodies[] = {TextBytes(5000), RandomBytes(3000), "", TextBytes(70000)};
    // Going back to 9 after 1 shows that the lower level leaves nothing behind.
    for (int level : {9, 1, 9}) {
        comp.SetCompressionLevel(level);
        for (const std::string& body : bodies) {
            CZQBuffer in = MakeBuffer(body), packed, fresh, unpacked;
            ASSERT_EQ(0, comp.CompressBuffer(in, packed));
            // A compressor used once sets the expected bytes. The comparison is byte for byte, so
            // any dictionary or setting carried over from an earlier body would show even if the
            // result still unpacked.
            CVRCompressor once;
            once.SetCompressionLevel(level);
            ASSERT_EQ(0, once.CompressBuffer(in, fresh));
            EXPECT_EQ(BufferBytes(fresh), BufferBytes(packed));
            ASSERT_EQ(0, dec.DecompressBuffer(packed, unpacked));
            EXPECT_EQ(body, BufferBytes(unpacked));
            // Tag, a declared length of 5 and five bytes that are no zlib stream, 15 in all. It
            // runs after each body, so the next body meets a decompressor that has just failed.
            CZQBuffer garbage = MakeBuffer(std::string("KZLIB\0\x05\0\0\0junk!", 15)), out;
            EXPECT_EQ(1, dec.DecompressBuffer(garbage, out));
        }
        // 100,000 random bytes cannot fit in 10, so the compressor fails partway and the next
        // level starts from that state. Setting 0 afterwards lifts the limit; otherwise the next
        // bodies would fail too.
        comp.SetMaxCompressedSize(10);
        CZQBuffer in = MakeBuffer(RandomBytes(100000)), out;
        EXPECT_EQ(5, comp.CompressBuffer(in, out));
        comp.SetMaxCompressedSize(0);
    }
}

TEST(CVRCompressorBuffer, CandidatesStartAt1024Bytes) {
    EXPECT_FALSE(CVRCompressor::IsBufferCandidateForCompression(MakeBuffer(TextBytes(1023))));
    EXPECT_TRUE(CVRCompressor::IsBufferCandidateForCompression(MakeBuffer(TextBytes(1024))));
}

// LZW12 exists for files only. Asking for it on a buffer is reported as a general error, not
// quietly done with zlib.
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
    // The same 10 KiB that failed above now passes, since 0 means no limit and not a limit of zero
    // bytes.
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
    // Among the less obvious rows, the two tag rows show that all six bytes count, the zero
    // included. A zlib stream ends in a four-byte checksum, so dropping two bytes leaves the data
    // whole but the check incomplete, and that still fails. The length 0xFFFFFFFF breaks the
    // inflate ratio as well as the memory limit, yet 4 is expected, so the memory limit takes
    // precedence.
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

TEST(CVRDecompressorBuffer, ADeclaredSizeBeyondTheInflateRatioIsRefusedBeforeAllocating) {
    // Deflate expands at most 1032:1; with 1,024 bytes of slack that bounds
    // the declared size of a stream of n bytes at n * 1032 + 1024.
    const uint32_t stream = static_cast<uint32_t>(ZlibForm("abc", 0).size()) - 10;
    const uint32_t limit = stream * 1032 + 1024;
    struct Row {
        uint32_t declared;
        bool allocated;  // room made for the declared size
    } rows[] = {{limit, true}, {limit + 1, false}, {100000000u, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.declared);
        CVRDecompressor dec;
        CZQBuffer in = MakeBuffer(ZlibForm("abc", row.declared)), out;
        // At the limit the stream itself is the lie: it ends after 3 bytes.
        EXPECT_EQ(1, dec.DecompressBuffer(in, out));
        EXPECT_EQ("General error.", ErrorText(dec.GetErrorText()));
        // The return code is 1 in each row, so the allocation is what tells an early refusal from
        // a late failure: exactly the declared size once the ratio check has passed, and 0 when it
        // has not.
        EXPECT_EQ(row.allocated ? row.declared : 0u, out.GetAllocatedLength());
    }
}

TEST(CVRDecompressorBuffer, ZipBombsStopAtTheDeclaredSizeOrTheLimit) {
    // 64 MiB of zeros compresses to about 64 KiB.
    const std::string zeros(64u * 1024u * 1024u, '\0');
    // One decompressor takes all three inputs, so the last success also shows that the two
    // failures before it leave it usable.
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

namespace {

// Gives each file test its own temporary directory. Names are reused within a test, so a later
// write replaces the earlier file, and two packed results needed together must be given different
// names.
class CompressorFiles : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) { return dir.write(name, bytes); }
    static std::string Read(const std::string& path) { return tmoxtest::TempDir::read(path); }
    static std::string MemBytes(CZQMemFile& f) {
        // The length is the file's content, not its allocated size, which can be larger because
        // memory files grow in steps.
        return std::string(reinterpret_cast<const char*>(f.GetContents()), static_cast<size_t>(f.GetLength64()));
    }
    // Compresses bytes with the given mode into a file; returns its path.
    std::string Pack(const std::string& bytes, compressorMode mode, const std::string& name = "packed") {
        // The input gets a name of its own so that it does not collide with the output. Both file
        // objects are destroyed on return, before the caller reads the packed file.
        CZQFile in(CZQString(Write(name + ".in", bytes).c_str()));
        CZQFile out(CZQString(dir.file(name).c_str()));
        CVRCompressor comp;
        comp.SetMode(mode);
        EXPECT_EQ(0, comp.CompressFile(in, out));
        return dir.file(name);
    }
    tmoxtest::TempDir dir;
};

}  // namespace

TEST_F(CompressorFiles, RoundTripsInBothForms) {
    struct Row {
        const char* name;
        std::string data;
    };
    // The "abab" row covers a special case of LZW: the encoder sends a, b, ab and then aba, an
    // entry it has only just made and the decoder has not yet completed. Long runs of one byte
    // lead to the same case.
    const Row rows[] = {
        {"empty", ""},
        {"one byte", "z"},
        {"abab", "abababab"},
        {"text", TextBytes(200000)},
        {"random", RandomBytes(70000)},
        {"runs", std::string(100000, 'q') + TextBytes(5000) + std::string(40000, '\0')},
    };
    for (compressorMode mode : {compressorModeLZW12, compressorModeZLIB}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (mode == compressorModeZLIB ? " zlib" : " lzw12"));
            const std::string packed = Pack(row.data, mode);
            const std::string bytes = Read(packed);
            ASSERT_GE(bytes.size(), 6u);
            EXPECT_EQ(0, std::memcmp(bytes.data(), mode == compressorModeZLIB ? "KZLIB\0" : "LZW12\0", 6));
            // This one object goes through the tag check and both decompressions, so each call has
            // to read from the start of the file, wherever the last one stopped.
            CZQFile packedFile(CZQString(packed.c_str()));
            EXPECT_TRUE(CVRDecompressor::IsFileCompressed(packedFile));

            // To a disk file.
            CZQFile out(CZQString(dir.file("unpacked").c_str()));
            CVRDecompressor dec;
            ASSERT_EQ(0, dec.DecompressFile(packedFile, out));
            EXPECT_EQ(row.data, Read(dir.file("unpacked")));
            EXPECT_EQ(row.data.size(), dec.GetOutputSize());
            EXPECT_EQ(crc32(0L, reinterpret_cast<const Bytef*>(row.data.data()), row.data.size()), dec.GetOutputCRC());
            // To a memory file.
            CZQMemFile mem;
            ASSERT_EQ(0, dec.DecompressFile(packedFile, mem));
            EXPECT_EQ(row.data, MemBytes(mem));
        }
    }
}

// An empty memory file that takes an LZW12 stream of more than 1,025 bytes
// grows in steps of half that stream's length (a text that compresses well
// is written in a few steps, not one per block); a shorter stream leaves the
// memory file's own step.
TEST_F(CompressorFiles, Lzw12IntoMemoryGrowsByHalfTheInput) {
    // literals 'a'.. then the end code, twelve bits each after the head.
    auto stream = [](size_t literals) {
        // Two codes fill three bytes: 0x061 and 0x062 become 06 10 62. An odd last code takes two
        // bytes with the low four bits zero, so the end code 0x100 alone becomes 10 00.
        std::vector<unsigned> codes;
        for (size_t i = 0; i < literals; ++i) codes.push_back('a' + i % 26);
        codes.push_back(256);
        std::string out("LZW12\0", 6);
        for (size_t i = 0; i < codes.size(); i += 2) {
            const unsigned c1 = codes[i];
            out += static_cast<char>(c1 >> 4);
            if (i + 1 < codes.size()) {
                const unsigned c2 = codes[i + 1];
                out += static_cast<char>(((c1 & 0xF) << 4) | (c2 >> 8));
                out += static_cast<char>(c2 & 0xFF);
            } else {
                out += static_cast<char>((c1 & 0xF) << 4);
            }
        }
        return out;
    };
    // 678 literals and the end code make 679 codes, or 1018.5 bytes, rounded up to 1019; with the
    // tag that is 1025, the longest stream that keeps the default step. One more literal gives
    // 1026 and a step of half that, 513.
    const struct {
        size_t literals;
        size_t length;
        uint32_t step;
    } rows[] = {
        {678, 1025, CZQMemFile::kGrowthStep},
        {679, 1026, 513},
        {20000, 30008, 15004},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.length);
        const std::string packed = stream(r.literals);
        ASSERT_EQ(r.length, packed.size());
        CZQFile in(CZQString(Write("lzw", packed).c_str()));
        CZQMemFile mem;
        CVRDecompressor dec;
        ASSERT_EQ(0, dec.DecompressFile(in, mem)) << ErrorText(dec.GetErrorText());
        EXPECT_EQ(r.literals, MemBytes(mem).size());
        EXPECT_EQ(r.step, mem.GetGrowthStep());
    }
}

TEST_F(CompressorFiles, Lzw12EmptyInputIsTwoEndCodes) {
    // The end code 256 is 0x100, and two of them packed together are 10 01 00. The explicit 9
    // keeps the zero bytes in the expected string.
    EXPECT_EQ(std::string("LZW12\0\x10\x01\x00", 9), Read(Pack("", compressorModeLZW12)));
}

// Twelve bits allow 4096 codes, and random bytes add about one dictionary entry each, so 12,000 of
// them fill the dictionary more than once and force a clear.
TEST_F(CompressorFiles, Lzw12RandomInputRestartsTheDictionary) {
    CZQFile in(CZQString(Write("random", RandomBytes(12000)).c_str()));
    CZQFile out(CZQString(dir.file("random.lzw").c_str()));
    CVRCompressor comp;
    comp.SetMode(compressorModeLZW12);
    ASSERT_EQ(0, comp.CompressFile(in, out));
    // Nearly each byte costs a twelve-bit code, so the output is about half as large again as the
    // input. The best ratio is still expected to read 100, even though the windows expand.
    EXPECT_GT(comp.GetLastWindowRatio(), 100u);  // random data expands
    EXPECT_EQ(100u, comp.GetBestWindowRatio());
    EXPECT_EQ(12000u, comp.GetTotalBytesIn());
    // The count of bytes out leaves out the six-byte tag, as it does for buffers.
    EXPECT_EQ(Read(dir.file("random.lzw")).size(), comp.GetTotalBytesOut() + 6);
    // The stream carries a clear code: decode the codes and look for 257.
    const std::string b = Read(dir.file("random.lzw")).substr(6);
    bool sawClear = false;
    // With the tag cut off, code pairs start at multiples of three. 10 11 01 would read as 257
    // twice. A lone code in the last two bytes is not looked at.
    for (size_t i = 0; i + 2 < b.size(); i += 3) {
        const unsigned c1 = (uint8_t(b[i]) << 4) | (uint8_t(b[i + 1]) >> 4);
        const unsigned c2 = ((uint8_t(b[i + 1]) & 0xF) << 8) | uint8_t(b[i + 2]);
        sawClear = sawClear || c1 == 257 || c2 == 257;
    }
    EXPECT_TRUE(sawClear);
}

TEST_F(CompressorFiles, MaxCompressedSizeOnFiles) {
    for (compressorMode mode : {compressorModeLZW12, compressorModeZLIB}) {
        CZQFile in(CZQString(Write("random", RandomBytes(10 * 1024)).c_str()));
        CZQFile out(CZQString(dir.file("out").c_str()));
        CVRCompressor comp;
        comp.SetMode(mode);
        comp.SetMaxCompressedSize(100);
        EXPECT_EQ(5, comp.CompressFile(in, out));
        EXPECT_EQ("Max compressed size exceeded.", ErrorText(comp.GetErrorText()));
    }
}

TEST_F(CompressorFiles, FileCandidates) {
    struct Row {
        const char* name;
        std::string head;
        size_t size;
        bool lzw, zlib;
    };
    const std::string png("\x89PNG\r\n\x1a\n", 8);
    // The head decides and the text after it is only padding to the wanted size, 512 being the
    // smallest accepted. GIF and JFIF images are turned down for LZW12 but accepted for zlib. The
    // two "bad" rows show that a tag alone is not enough: ID3 size bytes use seven bits, so 0x80
    // is invalid, and an MP3 rate index of 15 is not a valid rate. Both then count as plain data.
    const Row rows[] = {
        {"text 511", "plain", 511, false, false},
        {"text 512", "plain", 512, true, true},
        {"png", png, 600, false, false},
        {"gif89a", "GIF89a", 600, false, true},
        {"gif87a", "GIF87a", 600, false, true},
        {"jfif", std::string("\xFF\xD8\xFF\xE0\x00", 5), 600, false, true},
        {"exif", std::string("\xFF\xD8\xFF\xE1\x17", 5), 600, false, false},
        {"zip", "PK\x03\x04", 600, false, false},
        {"gzip", "\x1F\x8B\x08", 600, false, false},
        {"compound", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 600, false, false},
        {"quicktime", std::string("\0\0\0\x20moov", 8), 600, false, false},
        {"id3", std::string("ID3\x03\x00\x00\x00\x00\x10\x7F", 10), 600, false, false},
        {"id3 bad size", std::string("ID3\x03\x00\x00\x00\x00\x10\x80", 10), 600, true, true},
        {"mp3", std::string("\xFF\xFB\x90\x00", 4), 600, false, false},
        {"mp3 bad rate", std::string("\xFF\xFB\xF0\x00", 4), 600, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string bytes = row.head + TextBytes(row.size - row.head.size());
        CZQFile f(CZQString(Write("cand", bytes).c_str()));
        EXPECT_EQ(row.lzw, CVRCompressor::IsFileCandidateForCompression(f, compressorModeLZW12));
        EXPECT_EQ(row.zlib, CVRCompressor::IsFileCandidateForCompression(f, compressorModeZLIB));
        // The check opens the file to read its head and must close it again, whatever the answer.
        EXPECT_FALSE(f.IsOpen());
    }
    CZQFile missing(CZQString(dir.file("missing").c_str()));
    EXPECT_FALSE(CVRCompressor::IsFileCandidateForCompression(missing, compressorModeZLIB));
}

TEST_F(CompressorFiles, HostileCompressedFilesFailCleanly) {
    const std::string data = TextBytes(50000);
    const std::string zlibGood = Read(Pack(data, compressorModeZLIB, "z"));
    const std::string lzwGood = Read(Pack(data, compressorModeLZW12, "l"));
    // Overwrites only the four length bytes after the tag and leaves the stream intact, so those
    // rows fail on the length alone.
    auto withDeclared = [&](uint32_t declared) {
        std::string s = zlibGood;
        for (int i = 0; i < 4; ++i) s[6 + i] = static_cast<char>((declared >> (8 * i)) & 0xFF);
        return s;
    };
    // An LZW12 stream: 'a', then code 0xFFF (far above the next free code), then end.
    const std::string lzwBadCode = std::string("LZW12\0", 6) + std::string("\x06\x1F\xFF\x10\x00", 5);
    struct Row {
        const char* name;
        std::string bytes;
        int expected;
    };
    // LZW12 stores no length, so a cut stream is noticed only when the codes run out before the
    // end code, which returns 3. A code that cannot be valid returns 1, as in the last row, where
    // the first code is 0x200 and no entry exists yet. A cut zlib stream returns 1.
    const Row rows[] = {
        {"empty", "", 1},
        {"short tag", "KZLI", 1},
        {"unknown tag", "NOTAG\0xxxxxxxxxxxxx", 1},
        {"zlib without length", std::string("KZLIB\0\x01\x02", 8), 1},
        {"zlib declared smaller", withDeclared(49999), 1},
        {"zlib declared larger", withDeclared(50001), 1},
        {"zlib truncated", zlibGood.substr(0, zlibGood.size() / 2), 1},
        {"zlib beyond any ratio", withDeclared(0x7FFFFFFF), 1},
        {"lzw truncated", lzwGood.substr(0, lzwGood.size() / 2), 3},
        {"lzw tag only", std::string("LZW12\0", 6), 3},
        {"lzw code above next", lzwBadCode, 1},
        {"lzw first code not a literal", std::string("LZW12\0\x20\x01\x00", 9), 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CZQFile in(CZQString(Write("hostile", row.bytes).c_str()));
        CZQFile out(CZQString(dir.file("hostile.out").c_str()));
        CVRDecompressor dec;
        EXPECT_EQ(row.expected, dec.DecompressFile(in, out));
        EXPECT_NE(nullptr, dec.GetErrorText());
        // Both files must be closed after a failure too, or the next row could not count on
        // rewriting the same two paths.
        EXPECT_FALSE(in.IsOpen());
        EXPECT_FALSE(out.IsOpen());
        if (row.expected == 1 && std::string(row.name) == "unknown tag") {
            EXPECT_EQ("General error.", ErrorText(dec.GetErrorText()));
        }
    }
}

TEST_F(CompressorFiles, ADeclaredSizeBeyondTheInflateRatioIsRefusedBeforeAllocating) {
    // Files are bounded by their whole length: n * 1032 + 1024.
    const std::string form = ZlibForm("abc", 0);
    // The ten bytes of tag and length count here, unlike for buffers, so the bound is looser: a
    // 21-byte file may declare up to 21 * 1032 + 1024 = 22,696.
    const uint32_t limit = static_cast<uint32_t>(form.size()) * 1032 + 1024;
    struct Row {
        uint32_t declared;
        bool allocated;
    } rows[] = {{limit, true}, {limit + 1, false}, {100000000u, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.declared);
        CZQFile in(CZQString(Write("ratio", ZlibForm("abc", row.declared)).c_str()));
        CZQMemFile mem;
        CVRDecompressor dec;
        EXPECT_EQ(1, dec.DecompressFile(in, mem));
        // At least, not exactly, because a memory file may allocate more than it is asked for. A
        // refused row must stay below the declared size.
        EXPECT_EQ(row.allocated, mem.GetAllocatedSize() >= row.declared) << mem.GetAllocatedSize();
    }
}

TEST_F(CompressorFiles, BombsStopAtTheLimit) {
    const std::string zeros(8u * 1024u * 1024u, '\0');
    for (compressorMode mode : {compressorModeLZW12, compressorModeZLIB}) {
        SCOPED_TRACE(mode);
        CZQFile packed(CZQString(Pack(zeros, mode).c_str()));
        CVRDecompressor dec;
        // Only the limit for disk files is lowered, so the 4 below comes from that one. LZW12
        // declares no size and can be stopped only while writing, so the output's length is
        // checked as well.
        dec.SetMaxFileSize(1024u * 1024u);
        CZQFile out(CZQString(dir.file("bomb.out").c_str()));
        EXPECT_EQ(4, dec.DecompressFile(packed, out));
        EXPECT_LE(Read(dir.file("bomb.out")).size(), 1024u * 1024u);
        // Memory files obey the memory limit.
        dec.SetMaxFileSize(CVRDecompressor::kDefaultMaxFileSize);
        dec.SetMaxMemorySize(1024u * 1024u);
        CZQMemFile mem;
        EXPECT_EQ(4, dec.DecompressFile(packed, mem));
        // Twice the limit is allowed because memory is taken in steps, so the allocation may run
        // past the bytes actually written.
        EXPECT_LE(mem.GetAllocatedSize(), 2u * 1024u * 1024u);
    }
}
