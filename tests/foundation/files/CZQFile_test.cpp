#include "foundation/files/CZQFile.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <glob.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/files/CZQMemFile.h"
#include "support/ImmutableFile.h"
#include "support/TestSupport.h"

using tmoxtest::FileSizeLimit;
using tmoxtest::TempDir;

namespace {

CZQString S(const std::string& s) { return CZQString(s.c_str()); }

unsigned int Crc(const std::string& bytes) {
    unsigned int crc = 0;
    return CZQFile::baseCRC32(bytes.data(), static_cast<int>(bytes.size()), crc);
}

unsigned int TextCrc(const std::string& bytes) {
    unsigned int crc = 0;
    CZQFile::textcrcContext ctx = CZQFile::tcNormal;
    return CZQFile::baseTextCRC32(bytes.data(), static_cast<int>(bytes.size()), ctx, crc);
}

TEST(CZQFileCRC, KnownValuesAndStreaming) {
    struct Row {
        std::string bytes;
        unsigned int crc;
    } rows[] = {
        {"", 0u},
        {"abc", 0x352441C2u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {std::string("\0", 1), 0xD202EF8Du},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Crc(r.bytes), r.crc) << r.bytes;
        // Continuing over every split point gives the one-pass value.
        for (size_t cut = 0; cut <= r.bytes.size(); ++cut) {
            unsigned int crc = 0;
            CZQFile::baseCRC32(r.bytes.data(), static_cast<int>(cut), crc);
            CZQFile::baseCRC32(r.bytes.data() + cut, static_cast<int>(r.bytes.size() - cut), crc);
            EXPECT_EQ(crc, r.crc) << r.bytes << " cut " << cut;
        }
    }
    unsigned int crc = 0;
    for (char c : std::string("abc")) CZQFile::baseCRC32(c, crc);
    EXPECT_EQ(crc, 0x352441C2u);
}

// One bit at a time from the polynomial: the reference for long and
// unaligned inputs.
unsigned int BitwiseCrc(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

TEST(CZQFileCRC, LongAndUnalignedInputs) {
    std::string pattern(1 << 20, '\0');
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    struct Row {
        size_t offset, length;
        unsigned int crc;
    } rows[] = {
        {0, 1 << 20, 0xCC7A0791u},
        {3, 65537, 0x26F77021u},
    };
    for (const Row& r : rows) EXPECT_EQ(Crc(pattern.substr(r.offset, r.length)), r.crc) << r.offset;
    EXPECT_EQ(Crc(std::string(1000, 'a')), 0x9A38DA03u);
    // Every alignment and the lengths around word and chunk sizes.
    const size_t lengths[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 4095, 4096, 4097, 8191, 8192, 8193};
    for (size_t offset = 0; offset < 8; ++offset)
        for (size_t length : lengths) {
            const std::string part = pattern.substr(offset, length);
            EXPECT_EQ(Crc(part), BitwiseCrc(part)) << offset << "+" << length;
        }

    // The text CRC of long text with every line-end form equals the plain CRC
    // of the same text with each line end made one CR, over any split.
    std::string text, cr;
    const char* const pieces[] = {"abc", "\r\n", "\n", "\r", "x", "\r\r\n", "\n\n", "defghij"};
    for (int i = 0; i < 20000; ++i) {
        const std::string piece = pieces[(i * 7 + i / 3) % 8];
        text += piece;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            if (i == 0 || text[i - 1] != '\r') cr += '\r';
        } else {
            cr += text[i];
        }
    }
    const unsigned int expected = BitwiseCrc(cr);
    for (size_t cut : {size_t(0), size_t(1), size_t(4095), size_t(4096), text.size() / 2, text.size()}) {
        unsigned int crc = 0, plain = 0, combined = 0;
        CZQFile::textcrcContext ctx = CZQFile::tcNormal, both = CZQFile::tcNormal;
        CZQFile::baseTextCRC32(text.data(), static_cast<int>(cut), ctx, crc);
        CZQFile::baseTextCRC32(text.data() + cut, static_cast<int>(text.size() - cut), ctx, crc);
        EXPECT_EQ(crc, expected) << "cut " << cut;
        CZQFile::baseCRC32andTextCRC32(text.data(), static_cast<int>(cut), plain, both, combined);
        CZQFile::baseCRC32andTextCRC32(text.data() + cut, static_cast<int>(text.size() - cut), plain, both, combined);
        EXPECT_EQ(combined, expected) << "cut " << cut;
        EXPECT_EQ(plain, BitwiseCrc(text)) << "cut " << cut;
    }
    // A NUL far into long text makes it binary.
    std::string binary = text;
    binary[binary.size() - 3] = '\0';
    EXPECT_EQ(TextCrc(binary), 0u);
}

TEST(CZQFileCRC, TextCRCCountsEveryLineEndAsOneCR) {
    const unsigned int aCRb = Crc("a\rb");
    struct Row {
        std::string bytes;
        unsigned int expected;
    } rows[] = {
        {"a\r\nb", aCRb},
        {"a\nb", aCRb},
        {"a\rb", aCRb},
        {"a\r\n\nb", Crc("a\r\rb")},
        {"a\n\rb", Crc("a\r\rb")},
        {"a\r\r\nb", Crc("a\r\rb")},
        {"line1\r\nline2\nline3\rend\r\n", Crc("line1\rline2\rline3\rend\r")},
        {"\n", Crc("\r")},
        {"", 0u},
        {std::string("a\0b", 3), 0u},
        {std::string("abc\n\0", 5), 0u},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(TextCrc(r.bytes), r.expected) << testing::PrintToString(r.bytes);
        for (size_t cut = 0; cut <= r.bytes.size(); ++cut) {
            unsigned int crc = 0;
            CZQFile::textcrcContext ctx = CZQFile::tcNormal;
            CZQFile::baseTextCRC32(r.bytes.data(), static_cast<int>(cut), ctx, crc);
            CZQFile::baseTextCRC32(r.bytes.data() + cut, static_cast<int>(r.bytes.size() - cut), ctx, crc);
            EXPECT_EQ(crc, r.expected) << testing::PrintToString(r.bytes) << " cut " << cut;
        }
    }
    // Once binary, always binary.
    unsigned int crc = 0;
    CZQFile::textcrcContext ctx = CZQFile::tcNormal;
    CZQFile::baseTextCRC32('\0', ctx, crc);
    CZQFile::baseTextCRC32('x', ctx, crc);
    EXPECT_EQ(crc, 0u);
    EXPECT_EQ(ctx, CZQFile::tcBinary);
}

TEST(CZQFileCRC, CombinedFormFeedsNulBytes) {
    std::string bytes("a\r\nb\0c\n", 7);
    unsigned int crc = 0, text = 0;
    CZQFile::textcrcContext ctx = CZQFile::tcNormal;
    CZQFile::baseCRC32andTextCRC32(bytes.data(), 4, crc, ctx, text);
    CZQFile::baseCRC32andTextCRC32(bytes.data() + 4, 3, crc, ctx, text);
    EXPECT_EQ(crc, Crc(bytes));
    EXPECT_EQ(text, Crc(std::string("a\rb\0c\r", 6)));
    EXPECT_NE(ctx, CZQFile::tcBinary);
}

TEST(CZQFileCRC, WholeFileChecksumsMatchTheStreamingForms) {
    TempDir t;
    std::string big;
    for (int i = 0; i < 100000; ++i) big += (i % 37 == 0) ? (i % 2 ? "\r\n" : "\n") : std::string(1, 'a' + i % 26);
    big += '\r';
    struct Row {
        std::string name, bytes;
    } rows[] = {{"empty", ""}, {"crlf", "a\r\nb"}, {"nul", std::string("a\0b", 3)}, {"big", big}};
    for (const Row& r : rows) {
        std::string path = t.write(r.name, r.bytes);
        CZQFile f(S(path));
        unsigned int text = 1;
        EXPECT_EQ(f.GetCRC32(true, nullptr, &text), Crc(r.bytes)) << r.name;
        EXPECT_EQ(text, TextCrc(r.bytes)) << r.name;
        EXPECT_EQ(f.GetTextCRC32(nullptr), TextCrc(r.bytes)) << r.name;
        EXPECT_EQ(f.GetCRC32Using8kBuffer(), Crc(r.bytes)) << r.name;
        EXPECT_EQ(buildCRC32(path.c_str()), Crc(r.bytes)) << r.name;
        EXPECT_FALSE(f.IsOpen());
    }
    CZQFile missing(S(t.file("missing")));
    unsigned int text = 7;
    EXPECT_EQ(missing.GetCRC32(false, nullptr, &text), 0xFFFFFFFFu);
    EXPECT_EQ(text, 7u);
    EXPECT_EQ(missing.GetTextCRC32(nullptr), 0xFFFFFFFFu);

    // An open file keeps its position.
    CZQFile open(S(t.file("crlf")));
    ASSERT_TRUE(open.OpenReadOnly());
    ASSERT_TRUE(open.SeekTo(2));
    EXPECT_EQ(open.GetCRC32(false, nullptr, nullptr), Crc("a\r\nb"));
    EXPECT_EQ(open.GetPosition(), 2u);
    EXPECT_TRUE(open.IsOpen());
}

TEST(CZQFileBOM, DetectionAndWriting) {
    TempDir t;
    struct Row {
        std::string bytes;
        CZQFile::fileBOM kind;
    } rows[] = {
        {"\xEF\xBB\xBFx", CZQFile::fbUTF8},
        {"\xEF\xBB", CZQFile::fbNone},
        {"\xFF\xFE", CZQFile::fbUTF16LE},
        {"\xFF\xFEx\0", CZQFile::fbUTF16LE},
        {std::string("\xFF\xFE\0\0", 4), CZQFile::fbUTF32LE},
        {std::string("\0\0\xFE\xFF", 4), CZQFile::fbUTF32BE},
        {"\xFE\xFF", CZQFile::fbUTF16BE},
        {"\xFF", CZQFile::fbNone},
        {"", CZQFile::fbNone},
        {"abcd", CZQFile::fbNone},
    };
    int i = 0;
    for (const Row& r : rows) {
        std::string path = t.write("bom" + std::to_string(i++), r.bytes);
        EXPECT_EQ(CZQFile::GetFileBOM(S(path)), r.kind) << testing::PrintToString(r.bytes);
        CZQMemFile mem;
        mem.Write(r.bytes.data(), static_cast<unsigned int>(r.bytes.size()));
        EXPECT_EQ(mem.GetFileBOM(), r.kind) << testing::PrintToString(r.bytes);
    }
    for (int kind = 0; kind <= 6; ++kind) {
        CZQString p = S(t.file("w" + std::to_string(kind)));
        CZQFile f(p);
        ASSERT_TRUE(f.Open(0x10));
        EXPECT_TRUE(f.WriteFileBOM(static_cast<CZQFile::fileBOM>(kind)));
        f.Close();
        EXPECT_EQ(TempDir::read(p.GetSafeStringPtr()).size(), CZQFile::GetFileBOMLength(kind));
        if (kind >= 1 && kind <= 5) {
            EXPECT_EQ(CZQFile::GetFileBOM(p), kind);
        }
    }
    // An open file's position survives.
    CZQFile f(S(t.file("bom0")));
    ASSERT_TRUE(f.OpenReadOnly());
    f.SeekTo(1);
    EXPECT_EQ(f.GetFileBOM(), CZQFile::fbUTF8);
    EXPECT_EQ(f.GetPosition(), 1u);
}

TEST(CZQFileBOM, AnOpenFileAtItsEndGoesBackToTheStart) {
    // Both the mark and the checksums put an open file back where it stood,
    // except a file whose last read came up short: it goes back to 0.
    TempDir t;
    const std::string bytes = "\xEF\xBB\xBFxyz";
    const std::string path = t.write("marked", bytes);
    enum Call { kMark, kCrc, kCrc8k, kTextCrc };
    const struct {
        unsigned int seekTo, read;  // read: bytes asked for after the seek
        bool eof;
        unsigned int after;
    } states[] = {{2, 0, false, 2}, {0, 6, false, 6}, {0, 10, true, 0}, {4, 1, false, 5}, {4, 3, true, 0}};
    for (Call call : {kMark, kCrc, kCrc8k, kTextCrc}) {
        for (const auto& st : states) {
            CZQFile f(S(path));
            ASSERT_TRUE(f.OpenReadOnly());
            ASSERT_TRUE(f.SeekTo(st.seekTo));
            char sink[16];
            if (st.read) f.Read(sink, st.read);
            ASSERT_EQ(f.IsEOF(), st.eof);
            switch (call) {
                case kMark: EXPECT_EQ(f.GetFileBOM(), CZQFile::fbUTF8); break;
                case kCrc: EXPECT_EQ(f.GetCRC32(false, nullptr, nullptr), Crc(bytes)); break;
                case kCrc8k: EXPECT_EQ(f.GetCRC32Using8kBuffer(), Crc(bytes)); break;
                case kTextCrc: EXPECT_EQ(f.GetTextCRC32(nullptr), TextCrc(bytes)); break;
            }
            const std::string at = "call " + std::to_string(call) + " seek " + std::to_string(st.seekTo) + " read " +
                                   std::to_string(st.read);
            EXPECT_EQ(f.GetPosition64(), st.after) << at;
            EXPECT_FALSE(f.IsEOF()) << at;
            EXPECT_TRUE(f.IsOpen()) << at;
        }
    }
}

TEST(CZQFileIO, OpenModesReadWriteAndSeek) {
    TempDir t;
    CZQString p = S(t.file("f"));
    CZQFile f(p);
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.Read(nullptr, 0), 0u);
    char buf[16];
    EXPECT_EQ(f.Read(buf, 4), 0u);
    EXPECT_EQ(f.Write("x", 1), 0u);
    EXPECT_FALSE(f.SeekToBegin());
    EXPECT_FALSE(f.Exists());

    ASSERT_TRUE(f.Open(0x10));
    int fd = f.GetDescriptor();
    EXPECT_FALSE(f.Open(0x10)) << "a second open fails";
    EXPECT_EQ(f.GetDescriptor(), fd);
    EXPECT_EQ(f.WriteString("ab", 5), 5u);
    EXPECT_EQ(f.WriteString(S("cd"), 1), 2u);
    EXPECT_EQ(f.WriteString(static_cast<const char*>(nullptr), 2), 2u);
    f.Close();
    EXPECT_EQ(TempDir::read(p.GetSafeStringPtr()), "ab   cd  ");
    EXPECT_EQ(f.GetLength(), 9u);
    EXPECT_TRUE(f.Exists());

    // 0x02 keeps the contents, 0x8000 appends.
    ASSERT_TRUE(f.Open(0x10 | 0x02 | 0x8000));
    EXPECT_EQ(f.Write("Z", 1), 1u);
    f.Close();
    EXPECT_EQ(TempDir::read(p.GetSafeStringPtr()), "ab   cd  Z");

    ASSERT_TRUE(f.OpenReadOnly());
    EXPECT_EQ(f.GetLength(), 10u);
    EXPECT_EQ(f.Read(buf, 4), 4u);
    EXPECT_FALSE(f.IsEOF());
    EXPECT_EQ(f.GetPosition(), 4u);
    EXPECT_EQ(f.Read(buf, 16), 6u);
    EXPECT_TRUE(f.IsEOF());
    EXPECT_TRUE(f.SeekToEnd(-1));
    EXPECT_FALSE(f.IsEOF());
    EXPECT_EQ(f.Read(buf, 1), 1u);
    EXPECT_EQ(buf[0], 'Z');
    EXPECT_TRUE(f.SeekTo64(2));
    EXPECT_EQ(f.GetPosition64(), 2);
    EXPECT_EQ(f.Write("q", 1), 0u) << "read-only descriptor";
    EXPECT_FALSE(f.GetErrorText().IsEmpty());
    f.Close();

    CZQFile missing(S(t.file("nope")));
    EXPECT_FALSE(missing.OpenReadOnly());
    EXPECT_FALSE(missing.GetErrorText().IsEmpty());
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(missing.OpenReadWrite()) << "read-write does not create";

    CZQFile rw(S(t.file("rw")));
    ASSERT_TRUE(rw.OpenReadWriteCreate());
    rw.Write("hello", 5);
    rw.SeekToBegin();
    EXPECT_EQ(rw.Read(buf, 5), 5u);
    rw.Close();
    ASSERT_TRUE(rw.OpenReadWriteAppend());
    rw.Write("!", 1);
    rw.Close();
    EXPECT_EQ(TempDir::read(t.file("rw")), "hello!");
    EXPECT_TRUE(rw.Remove());
    EXPECT_FALSE(rw.Exists());
    EXPECT_FALSE(rw.Remove());
}

TEST(CZQFileIO, WriteStringNamesAnErrorOnlyWhenAWriteFails) {
    TempDir t;
    CZQString p = S(t.file("w"));
    CZQFile f(p);
    ASSERT_TRUE(f.Open(0x10));
    // A string longer than its width is written whole; an error left in
    // errno by an earlier call is not this write's.
    errno = ENOENT;
    EXPECT_EQ(f.WriteString("ab", 1), 2u);
    EXPECT_STREQ(f.GetErrorText().GetSafeStringPtr(), "");
    errno = ENOENT;
    EXPECT_EQ(f.WriteString(S("cd"), 1), 2u);
    EXPECT_STREQ(f.GetErrorText().GetSafeStringPtr(), "");
    f.Close();
    EXPECT_EQ(TempDir::read(p.GetSafeStringPtr()), "abcd");

    // A write that fails names its cause.
    CZQFile ro(p);
    ASSERT_TRUE(ro.OpenReadOnly());
    errno = 0;
    EXPECT_EQ(ro.WriteString("ab", 1), 0u);
    EXPECT_STRNE(ro.GetErrorText().GetSafeStringPtr(), "");
    ro.Close();
    EXPECT_EQ(TempDir::read(p.GetSafeStringPtr()), "abcd");
}

TEST(CZQFileIO, DescriptorZeroIsAnOpenFile) {
    TempDir t;
    std::string path = t.write("f", "data");
    int saved = ::dup(0);
    ::close(0);
    CZQFile f(S(path));
    bool opened = f.OpenReadOnly();
    int fd = f.GetDescriptor();
    char buf[4];
    unsigned int got = f.Read(buf, 4);
    f.Close();
    ::dup2(saved, 0);
    ::close(saved);
    ASSERT_TRUE(opened);
    EXPECT_EQ(fd, 0);
    EXPECT_EQ(got, 4u);
}

TEST(CZQFileIO, ReadStringSplitsLines) {
    TempDir t;
    std::string longLine(600, 'x');
    struct Row {
        std::string bytes;
        std::vector<std::string> lines;
    } rows[] = {
        {"one\r\ntwo", {"one\r\n", "two"}},
        {"a\rb\rc", {"a\r", "b\r", "c"}},
        {"a\rb\nc", {"a\rb\n", "c"}},
        {longLine + "\nz\n", {longLine + "\n", "z\n"}},
        {"", {}},
        {"caf\xe9\n", {"caf\xc3\xa9\n"}},
    };
    int i = 0;
    for (const Row& r : rows) {
        CZQFile f(S(t.write("l" + std::to_string(i++), r.bytes)));
        ASSERT_TRUE(f.OpenReadOnly());
        std::vector<std::string> got;
        CZQString line;
        while (f.ReadString(line) > 0) {
            got.push_back(line.GetSafeStringPtr());
            if (f.IsEOF()) break;
        }
        EXPECT_EQ(got, r.lines) << testing::PrintToString(r.bytes);
        EXPECT_EQ(f.ReadString(line), 0u);
        EXPECT_TRUE(f.IsEOF());
    }
}

// A NUL byte is part of its line: the line keeps every byte (a line that
// begins with one is not taken for the end), and a rewrite loses nothing.
TEST(CZQFileIO, ReadStringKeepsNulBytes) {
    TempDir t;
    const std::string nul(1, '\0');
    const std::string edge = std::string(254, 'x') + nul;  // the NUL ends the first chunk
    const std::string after = nul + std::string(300, 'y') + "\n";  // a NUL opens a long line
    struct Row {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        std::string replaced;  // after ReplaceCharSequence("a", "A")
    } rows[] = {
        {"at a line's start", "a\nx\n" + nul + "b\nc\n", {"a\n", "x\n", nul + "b\n", "c\n"},
         "A\nx\n" + nul + "b\nc\n"},
        {"inside a line", "a1\nab" + nul + "cd\nlast\n", {"a1\n", "ab" + nul + "cd\n", "last\n"},
         "A1\nAb" + nul + "cd\nlAst\n"},
        {"before the line end", "a" + nul + "\nz", {"a" + nul + "\n", "z"}, "A" + nul + "\nz"},
        {"at the file's end", "a\nb" + nul, {"a\n", "b" + nul}, "A\nb" + nul},
        {"the file only", nul, {nul}, ""},
        {"at a chunk's edge", "a" + edge + "z\nq\n", {"a" + edge + "z\n", "q\n"}, "A" + edge + "z\nq\n"},
        {"opening a long line", "a\n" + after + "a", {"a\n", after, "a"}, "A\n" + after + "A"},
        {"beside a Latin-1 byte", "a\xe9" + nul + "\xe9\n", {"a\xc3\xa9" + nul + "\xc3\xa9\n"},
         "A\xc3\xa9" + nul + "\xc3\xa9\n"},
    };
    int i = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string path = t.write("n" + std::to_string(i++), r.bytes);
        for (const bool memory : {false, true}) {
            CZQMemFile mem;
            CZQFile disk(S(path));
            CZQFile* f = &disk;
            if (memory) {
                mem.Write(r.bytes.data(), static_cast<unsigned int>(r.bytes.size()));
                mem.SeekToBegin();
                f = &mem;
            } else {
                ASSERT_TRUE(disk.OpenReadOnly());
            }
            std::vector<std::string> got;
            CZQString line;
            for (unsigned int n; got.size() < 10 && (n = f->ReadString(line)) > 0;) {
                got.emplace_back(line.GetSafeStringPtr(), line.GetLength());
                EXPECT_EQ(n, line.GetLength());
                if (f->IsEOF()) break;
            }
            EXPECT_EQ(got, r.lines) << (memory ? "memory file" : "disk file");
            EXPECT_EQ(f->ReadString(line), 0u);
        }
        CZQFile f(S(path));
        EXPECT_EQ(f.ReplaceCharSequence("a", "A"), !r.replaced.empty());
        EXPECT_EQ(TempDir::read(path), r.replaced.empty() ? r.bytes : r.replaced);
    }
}

// Lines are read in chunks of 255 bytes: a CR LF split between two chunks
// still ends one line, and a lone CR at a chunk's end still ends its line.
TEST(CZQFileIO, ReadStringLineEndsAtChunkEdges) {
    TempDir t;
    int i = 0;
    for (size_t length : {253u, 254u, 255u, 508u, 509u, 510u}) {
        for (const char* eol : {"\r\n", "\n", "\r"}) {
            const std::string first = std::string(length, 'x') + eol;
            const std::string second = std::string("y") + eol;
            CZQFile f(S(t.write("e" + std::to_string(i++), first + second)));
            ASSERT_TRUE(f.OpenReadOnly());
            std::vector<std::string> got;
            CZQString line;
            while (got.size() < 4 && f.ReadString(line) > 0) got.push_back(line.GetSafeStringPtr());
            EXPECT_EQ(got, (std::vector<std::string>{first, second}))
                << length << " " << testing::PrintToString(std::string(eol));
            EXPECT_TRUE(f.IsEOF());
        }
    }
    // A CR that is both a chunk's and the file's last byte ends the file.
    CZQFile f(S(t.write("last", std::string(254, 'x') + "\r")));
    ASSERT_TRUE(f.OpenReadOnly());
    CZQString line;
    EXPECT_EQ(f.ReadString(line), 255u);
    EXPECT_EQ(f.ReadString(line), 0u);
    EXPECT_TRUE(f.IsEOF());
}

TEST(CZQFileTemp, TemporaryFilesAndFolders) {
    TempDir t;
    CZQString name;
    ASSERT_TRUE(CZQFile::GetTempFilename(name, S(t.path() + "/")));
    std::string n = name.GetSafeStringPtr();
    EXPECT_EQ(n.substr(0, t.path().size() + 4), t.path() + "/ZQf");
    EXPECT_EQ(n.size(), t.path().size() + 10);
    struct stat st;
    ASSERT_EQ(::stat(n.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    CZQString dir;
    ASSERT_TRUE(CZQFile::CreateTempDirectory(dir, S(t.file("made/here"))));
    std::string d = dir.GetSafeStringPtr();
    EXPECT_EQ(d.back(), '/');
    ASSERT_EQ(::stat(d.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(d.substr(0, t.file("made/here/ZQf").size()), t.file("made/here/ZQf"));

    CZQString ext;
    ASSERT_TRUE(CZQFile::CreateTemporaryFileWithExtension(ext, "txt"));
    std::string e = ext.GetSafeStringPtr();
    EXPECT_EQ(e.substr(0, 8), "/tmp/ZQf");
    EXPECT_EQ(e.substr(e.size() - 4), ".txt");
    EXPECT_EQ(::access(e.c_str(), R_OK), 0);
    ::unlink(e.c_str());
    // An empty extension still follows its dot.
    for (const char* none : {"", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(none ? "empty extension" : "no extension");
        ASSERT_TRUE(CZQFile::CreateTemporaryFileWithExtension(ext, none));
        e = ext.GetSafeStringPtr();
        EXPECT_EQ(e.substr(0, 8), "/tmp/ZQf");
        EXPECT_EQ(e.size(), std::string("/tmp/ZQfXXXXXX.").size());
        EXPECT_EQ(e.back(), '.');
        EXPECT_EQ(::access(e.c_str(), R_OK), 0);
        ::unlink(e.c_str());
    }

    // An extension that names a folder would place the file elsewhere.
    auto leftInTmp = [] {
        glob_t g{};
        size_t n = ::glob("/tmp/ZQf??????.[ax]*", 0, nullptr, &g) == 0 ? g.gl_pathc : 0;
        ::globfree(&g);
        return n;
    };
    const size_t before = leftInTmp();
    for (const char* bad : {"a/b", "x/../../etc/y", "/", "x/"}) {
        SCOPED_TRACE(bad);
        ext = "left";
        EXPECT_FALSE(CZQFile::CreateTemporaryFileWithExtension(ext, bad));
        EXPECT_STREQ(ext.GetSafeStringPtr(), "");
    }
    EXPECT_NE(::access("/etc/y", F_OK), 0);
    EXPECT_EQ(leftInTmp(), before);

    CZQFile f;
    CZQString folder = S(t.path());
    ASSERT_TRUE(f.CreateTempFile(&folder));
    EXPECT_FALSE(f.IsOpen());
    EXPECT_TRUE(f.Exists());
    EXPECT_TRUE(f.IsEmpty());
}

TEST(CZQFileNames, ChecksAndReadOnlyFlags) {
    TempDir t;
    CZQString s = S("  a:b;c*d?e+f|g<h>i/j\\k\"l  ");
    EXPECT_FALSE(CZQFile::IsStringSafeForFilename(s));
    CZQFile::MakeStringSafeForFilename(s);
    EXPECT_STREQ(s.GetSafeStringPtr(), "a_b_c_d_e_f_g_h_i_j_k_l");
    EXPECT_TRUE(CZQFile::IsStringSafeForFilename(s));

    struct Row {
        const char* text;
        bool relative;
    } rows[] = {{"", true},      {"a/../b", true}, {"C:x", true},  {"C:\\x", false}, {"C:/x", false},
                {".", true},     {".\\x", true},   {"./x", true},  {".x", false},    {"/abs", false}};
    for (const Row& r : rows) EXPECT_EQ(CZQFile::IsStringAWindowsRelativePath(S(r.text)), r.relative) << r.text;

    EXPECT_STREQ(CZQFile::GetExtensionFromName(S("a.b.txt  ")).GetSafeStringPtr(), ".txt");
    EXPECT_TRUE(CZQFile::GetExtensionFromName(S("noext")).IsEmpty());

    EXPECT_TRUE(CZQFile::IsFileReadOnly(S(t.file("missing"))));
    std::string f = t.write("f", "x");
    ::chmod(f.c_str(), 0644);
    EXPECT_FALSE(CZQFile::IsFileReadOnly(S(f)));
    EXPECT_FALSE(CZQFile::IsFileReadOnlyStat(S(f)));
    EXPECT_TRUE(CZQFile::SetFileReadOnly(S(f)));
    EXPECT_TRUE(CZQFile::IsFileReadOnlyStat(S(f)));
    EXPECT_TRUE(CZQFile::SetFileReadWrite(S(f)));
    EXPECT_FALSE(CZQFile::IsFileReadOnlyStat(S(f)));

    ::symlink("missing", t.file("dangling").c_str());
    EXPECT_TRUE(CZQFile::DoesFileExist(S(t.file("dangling")), false));
    EXPECT_FALSE(CZQFile::DoesFileExist(S(t.file("dangling")), true));
    EXPECT_TRUE(CZQFile::DoesFileExist(S(f), true));

    CZQString withPath = S("/a/b\\c.txt");
    EXPECT_STREQ(CZQFile::RemovePathFromName(withPath), "c.txt");
    CZQString d = S("/a");
    CZQFile::AddDirSeperator(d, '/');
    CZQFile::AddDirSeperator(d, '/');
    EXPECT_STREQ(d.GetSafeStringPtr(), "/a/");

    t.write("sz/a", "12345");
    t.write("sz/sub/b", "123");
    double total = 1;
    EXPECT_TRUE(CZQFile::GetDirectorySize(S(t.file("sz")), total, true));
    EXPECT_EQ(total, 9);
    total = 0;
    EXPECT_TRUE(CZQFile::GetDirectorySize(S(t.file("sz")), total, false));
    EXPECT_EQ(total, 5);
}

// A folder holding links to folders above it (itself, its parent) has the
// size of its real files and of a folder it links to elsewhere: a link to a
// folder already on the walk is not walked into again, so the walk ends,
// where walking every link would go round the loop until the path outgrew
// the system's limit, each turn of two loops doubling the work. The walk
// runs in a child that is stopped at a deadline, so a walk that does not end
// fails the test instead of holding the run.
TEST(CZQFileNames, DirectorySizeEndsAtLinksToFoldersAbove) {
    TempDir t;
    t.write("sz/a", "12345");
    t.write("sz/sub/b", "123");
    t.write("elsewhere/c", "1234567");
    ASSERT_EQ(::symlink("..", t.file("sz/sub/up").c_str()), 0);
    ASSERT_EQ(::symlink(".", t.file("sz/here").c_str()), 0);
    ASSERT_EQ(::symlink("../elsewhere", t.file("sz/other").c_str()), 0);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        double total = 0;
        const bool ok = CZQFile::GetDirectorySize(S(t.file("sz")), total, true);
        const double sent = ok ? total : -1;
        const ssize_t n = ::write(out[1], &sent, sizeof sent);
        std::_Exit(n == static_cast<ssize_t>(sizeof sent) ? 0 : 1);
    }
    ::close(out[1]);
    int status = 0;
    pid_t ended = 0;
    tmoxtest::Within([&] { return (ended = ::waitpid(child, &status, WNOHANG)) != 0; }, std::chrono::seconds(20));
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    double total = -2;
    const ssize_t got = ::read(out[0], &total, sizeof total);
    ::close(out[0]);
    ASSERT_EQ(ended, child) << "the walk did not end within 20 seconds";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof total));
    EXPECT_EQ(total, 15) << "the real files' 5 and 3 bytes and the 7 of the folder linked outside";
}

// A file object already open refuses to be written whole from a memory file
// or another file, as it refuses to be opened again; the file, open or not
// (edited, read-only), keeps its bytes, and the object stays open.
TEST(CZQFileCopy, AnOpenFileIsNotWrittenWholeOverItself) {
    TempDir t;
    const std::string src = t.write("src", "new contents");
    for (const bool fromFile : {false, true}) {
        for (const int open : {static_cast<int>(CZQFile::kOpenReadOnly), CZQFile::kOpenWrite | CZQFile::kOpenNoTruncate}) {
            for (const mode_t mode : {0644u, 0444u}) {
                SCOPED_TRACE(std::string(fromFile ? "from a file" : "from memory") +
                             (open == CZQFile::kOpenReadOnly ? ", open to read" : ", open to write") +
                             (mode == 0444 ? ", read-only" : ", writable"));
                const std::string target = t.write("target", "edited by the user");
                ASSERT_EQ(0, ::chmod(target.c_str(), mode));
                CZQFile f(S(target));
                if (open != CZQFile::kOpenReadOnly && mode == 0444 && ::geteuid() != 0) continue;
                ASSERT_TRUE(open == CZQFile::kOpenReadOnly ? f.OpenReadOnly() : f.Open(CZQFile::kOpenWrite | CZQFile::kOpenNoTruncate));
                CZQMemFile mem;
                mem.Write("new contents", 12);
                CZQFile source(S(src));
                EXPECT_FALSE(fromFile ? f.CreateFromFile(source, nullptr) : f.CreateFromMemFile(mem, nullptr));
                EXPECT_TRUE(f.IsOpen());
                f.Close();
                ::chmod(target.c_str(), 0644);
                EXPECT_EQ(TempDir::read(target), "edited by the user");
            }
        }
    }
}

TEST(CZQFileCopy, ReplacementKeepsTheOldFileWhenWritingFails) {
    TempDir t;
    std::string target = t.write("target", "old contents");
    ::chmod(target.c_str(), 0640);
    CZQMemFile mem;
    std::string big(4096, 'n');
    mem.Write(big.data(), static_cast<unsigned int>(big.size()));

    CZQFile f(S(target));
    {
        FileSizeLimit limit(100);
        EXPECT_FALSE(f.CreateFromMemFile(mem, nullptr));
    }
    EXPECT_FALSE(f.GetErrorText().IsEmpty());
    EXPECT_EQ(TempDir::read(target), "old contents");
    EXPECT_TRUE(f.GetFileName() == S(target));

    unsigned int crc = 0;
    ASSERT_TRUE(f.CreateFromMemFile(mem, &crc));
    EXPECT_EQ(crc, Crc(big));
    EXPECT_EQ(TempDir::read(target), big);
    struct stat st;
    ::stat(target.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file keeps its mode";

    // Nothing but the target is left behind in the folder.
    EXPECT_EQ(tmoxtest::Names(t.path()).size(), 1u);

    std::string src = t.write("src", std::string(100000, 's'));
    CZQFile copy(S(t.file("copy")));
    CZQFile source(S(src));
    crc = 0;
    ASSERT_TRUE(copy.CreateFromFile(source, &crc));
    EXPECT_EQ(crc, Crc(std::string(100000, 's')));
    EXPECT_EQ(TempDir::read(t.file("copy")), std::string(100000, 's'));
    CZQFile none(S(t.file("none")));
    EXPECT_FALSE(copy.CreateFromFile(none, nullptr));
    EXPECT_EQ(TempDir::read(t.file("copy")), std::string(100000, 's'));
}

// A file whose name is as long as the folder allows is replaced like any
// other, keeping its mode, though its temporary cannot carry that name; a
// longer name is refused and nothing is made.
TEST(CZQFileCopy, ReplacementUpToTheFoldersNameLimit) {
    struct Row {
        size_t length;
        bool replaced;
    } rows[] = {{244, true}, {245, true}, {255, true}, {256, false}};
    for (const Row& r : rows) {
        for (const mode_t mode : {0640, 0444}) {
            SCOPED_TRACE(std::to_string(r.length) + (mode == 0444 ? ", read-only" : ", writable"));
            TempDir t;
            const std::string name(r.length, 'n');
            if (r.replaced) {
                t.write(name, "old contents");
                ASSERT_EQ(::chmod(t.file(name).c_str(), mode), 0);
            }
            // A file the user may not write (read-only, for anyone but root) is refused.
            const bool replaced = r.replaced && ::access(t.file(name).c_str(), W_OK) == 0;
            CZQMemFile mem;
            mem.Write("new contents", 12);
            CZQFile f(S(t.file(name)));
            EXPECT_EQ(f.CreateFromMemFile(mem, nullptr), replaced) << f.GetErrorText().GetSafeStringPtr();
            if (replaced) {
                EXPECT_EQ(TempDir::read(t.file(name)), "new contents");
                struct stat st;
                ASSERT_EQ(::stat(t.file(name).c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 0777, mode);
                EXPECT_EQ(tmoxtest::Names(t.path()), std::vector<std::string>{name})
                    << "no temporary is left";
            } else {
                EXPECT_FALSE(f.GetErrorText().IsEmpty());
                EXPECT_EQ(tmoxtest::Names(t.path()), r.replaced ? std::vector<std::string>{name}
                                                                : std::vector<std::string>{})
                    << "nothing is made or left";
                if (r.replaced) {
                    EXPECT_EQ(TempDir::read(t.file(name)), "old contents");
                }
            }
        }
    }
}

// Closes a folder to new files for the life of the object: made immutable
// where the process may do that (root), else its write bits taken away,
// which binds any other user. ok() is false where neither refuses.
class ClosedFolder {
public:
    explicit ClosedFolder(const std::string& path) : m_path(path), m_immutable(path) {
        if (m_immutable.ok() || ::geteuid() == 0) return;
        m_chmodded = ::chmod(path.c_str(), 0555) == 0;
    }
    ~ClosedFolder() {
        if (m_chmodded) ::chmod(m_path.c_str(), 0755);
    }
    ClosedFolder(const ClosedFolder&) = delete;
    ClosedFolder& operator=(const ClosedFolder&) = delete;
    bool ok() const { return m_immutable.ok() || m_chmodded; }

private:
    std::string m_path;
    tmoxtest::ImmutableFile m_immutable;
    bool m_chmodded = false;
};

// Runs this thread as an ordinary user (nobody) for the life of the object
// when the tests run as root, who may write any file whatever its mode
// (Give makes a folder and all below it nobody's first). Only this thread's
// ids change (the system call itself), and the saved id stays root's so that
// the end gives them back. ok() is false where the ids could not change.
class OrdinaryUser {
public:
    static constexpr uid_t kUid = 65534;
    OrdinaryUser() {
        if (::geteuid() == 0) m_dropped = ::syscall(SYS_setresuid, kUid, kUid, 0) == 0;
    }
    ~OrdinaryUser() {
        if (m_dropped && ::syscall(SYS_setresuid, 0, 0, 0) != 0) std::abort();
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;
    bool ok() const { return m_dropped || ::geteuid() != 0; }

    static bool Give(const std::string& path) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || ::lchown(path.c_str(), kUid, kUid) != 0) return false;
        if (!S_ISDIR(st.st_mode)) return true;
        for (const std::string& name : tmoxtest::Names(path))
            if (!Give(path + "/" + name)) return false;
        return true;
    }

private:
    bool m_dropped = false;
};

// A closed file's length is its size on disk even where this user may not
// read it (mode 0200, as an ordinary user), so it is never taken for an
// empty file; a length that cannot be had (no such file) is 0 with the
// system's reason in the error text. An open file is measured as it is.
TEST(CZQFileLength, AClosedFileIsMeasuredWhetherOrNotItCanBeRead) {
    tmoxtest::TempDir t;
    const std::string path = t.file("unreadable.txt");
    t.write("unreadable.txt", "seven!\n");
    ASSERT_EQ(0, ::chmod(path.c_str(), 0200));
    ASSERT_TRUE(OrdinaryUser::Give(t.path()));
    {
        OrdinaryUser user;
        ASSERT_TRUE(user.ok());
        CZQFile file(CZQString(path.c_str()));
        EXPECT_FALSE(file.OpenReadOnly()) << "readable, so the row shows nothing";
        file.SetError(CZQFile::feClearError);
        EXPECT_EQ(7, file.GetLength64());
        EXPECT_EQ(7u, file.GetLength());
        EXPECT_FALSE(file.IsEmpty());
        EXPECT_TRUE(file.GetErrorText().IsEmpty()) << file.GetErrorText().GetSafeStringPtr();
        CZQFile missing(CZQString(t.file("missing.txt").c_str()));
        EXPECT_EQ(0, missing.GetLength64());
        EXPECT_STREQ("No such file or directory", missing.GetErrorText().GetSafeStringPtr());
    }
    ASSERT_EQ(0, ::chmod(path.c_str(), 0644));
    CZQFile file(CZQString(path.c_str()));
    ASSERT_TRUE(file.OpenReadOnly());
    EXPECT_EQ(7, file.GetLength64());
}

// The whole-file writers replace the file a user's link points to, through
// any chain of links, and leave the link itself in place; a link to a file
// not made yet makes that file. The temporary goes beside the file replaced;
// where that folder refuses it, the file is written in place (mode and link
// kept). A file with a second name (a hard link) is written in place too, so
// both names show the new contents. A file the user may not write (read-only
// for anyone but root, immutable for root too) is refused and keeps its old
// contents whole, whatever the folder allows. Each row runs as the tests run
// and, where that is root, as an ordinary user.
TEST(CZQFileCopy, WholeFileWritersReplaceTheFileALinkPointsTo) {
    enum class Kind { kPlain, kLink, kChain, kDangling, kHardLink };
    enum class Writer { kMemFile, kFile, kReplaceChars };
    enum class State { kWritable, kReadOnly, kImmutable };
    const struct {
        const char* name;
        Kind kind;
    } kinds[] = {{"plain file", Kind::kPlain},
                 {"link to another folder", Kind::kLink},
                 {"chain of links", Kind::kChain},
                 {"dangling link", Kind::kDangling},
                 {"file with a second hard link", Kind::kHardLink}};
    const struct {
        const char* name;
        Writer writer;
    } writers[] = {{"CreateFromMemFile", Writer::kMemFile},
                   {"CreateFromFile", Writer::kFile},
                   {"ReplaceCharSequence", Writer::kReplaceChars}};
    const struct {
        const char* name;
        State state;
        mode_t mode;
    } states[] = {{"writable", State::kWritable, 0640},
                  {"read-only", State::kReadOnly, 0444},
                  {"immutable", State::kImmutable, 0640}};
    for (const bool ordinary : {false, true}) {
        if (ordinary && ::geteuid() != 0) continue;  // the run's own user is one already
        for (const auto& k : kinds) {
            for (const auto& w : writers) {
                for (const auto& file : states) {
                    for (const bool refused : {false, true}) {
                        SCOPED_TRACE(std::string(k.name) + ", " + w.name + ", " + file.name +
                                     (refused ? ", folder refuses" : "") + (ordinary ? ", ordinary user" : ""));
                        const bool dangling = k.kind == Kind::kDangling;
                        if (dangling && (w.writer == Writer::kReplaceChars || file.state != State::kWritable))
                            continue;
                        TempDir t;
                        const std::string target = t.file("real/target.txt");
                        if (!dangling) {
                            t.write("real/target.txt", "old contents");
                            ASSERT_EQ(::chmod(target.c_str(), file.mode), 0);
                        } else {
                            ASSERT_EQ(::mkdir(t.file("real").c_str(), 0755), 0);
                        }
                        ASSERT_EQ(::mkdir(t.file("work").c_str(), 0755), 0);
                        const std::string fresh = "new contents";
                        t.write("source.txt", fresh);
                        std::string path = t.file("work/name.txt");
                        if (k.kind == Kind::kPlain) {
                            path = target;
                        } else if (k.kind == Kind::kHardLink) {
                            path = target;
                            ASSERT_EQ(::link(target.c_str(), t.file("work/name.txt").c_str()), 0);
                        } else if (k.kind == Kind::kChain) {
                            ASSERT_EQ(::symlink("../real/target.txt", t.file("work/middle.txt").c_str()), 0);
                            ASSERT_EQ(::symlink("middle.txt", path.c_str()), 0);
                        } else {
                            ASSERT_EQ(::symlink("../real/target.txt", path.c_str()), 0);
                        }
                        struct stat st, before;
                        const bool existed = ::stat(target.c_str(), &before) == 0;
                        std::unique_ptr<tmoxtest::ImmutableFile> lockedFile;
                        std::unique_ptr<ClosedFolder> lockedFolder;
                        std::unique_ptr<OrdinaryUser> user;
                        // The files become nobody's; the locks are made as root.
                        if (ordinary) {
                            ASSERT_TRUE(OrdinaryUser::Give(t.path()));
                        }
                        if (file.state == State::kImmutable) {
                            lockedFile.reset(new tmoxtest::ImmutableFile(target));
                            if (!lockedFile->ok()) continue;  // the file system cannot refuse
                        }
                        if (refused) {
                            lockedFolder.reset(new ClosedFolder(t.file("real")));
                            if (!lockedFolder->ok()) continue;
                        }
                        if (ordinary) {
                            user.reset(new OrdinaryUser());
                            ASSERT_TRUE(user->ok());
                        }
                        const bool mayWrite = !dangling && ::access(target.c_str(), W_OK) == 0;
                        bool ok = false;
                        CZQFile f(S(path));
                        if (w.writer == Writer::kMemFile) {
                            CZQMemFile mem;
                            mem.Write(fresh.data(), static_cast<unsigned int>(fresh.size()));
                            ok = f.CreateFromMemFile(mem, nullptr);
                        } else if (w.writer == Writer::kFile) {
                            CZQFile source(S(t.file("source.txt")));
                            ok = f.CreateFromFile(source, nullptr);
                        } else {
                            ok = f.ReplaceCharSequence("old", "new");
                        }
                        user.reset();
                        lockedFolder.reset();
                        lockedFile.reset();
                        const bool written = dangling ? !refused : file.state != State::kImmutable && mayWrite;
                        EXPECT_EQ(ok, written) << f.GetErrorText().GetSafeStringPtr();
                        if (!ok) {
                            EXPECT_FALSE(f.GetErrorText().IsEmpty());
                        }
                        if (k.kind != Kind::kPlain && k.kind != Kind::kHardLink) {
                            ASSERT_EQ(::lstat(path.c_str(), &st), 0);
                            EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
                        }
                        if (refused && dangling) {
                            EXPECT_NE(::lstat(target.c_str(), &st), 0) << "nothing is made";
                        } else {
                            EXPECT_EQ(TempDir::read(target), written ? fresh : "old contents");
                            ASSERT_EQ(::stat(target.c_str(), &st), 0);
                            EXPECT_EQ(st.st_mode & 0777,
                                      dangling ? static_cast<mode_t>(CZQFile::NewFileMode()) : file.mode);
                            if (existed && !written) {
                                EXPECT_EQ(st.st_ino, before.st_ino) << "the file itself stays";
                            }
                        }
                        if (k.kind == Kind::kHardLink) {
                            EXPECT_EQ(TempDir::read(t.file("work/name.txt")), written ? fresh : "old contents")
                                << "both names show the same contents";
                            EXPECT_EQ(st.st_ino, before.st_ino);
                            EXPECT_EQ(st.st_nlink, 2u);
                        }
                        EXPECT_EQ(tmoxtest::Names(t.file("real")), dangling && refused
                                                                       ? std::vector<std::string>{}
                                                                       : std::vector<std::string>{"target.txt"})
                            << "no temporary is left";
                    }
                }
            }
        }
    }
}

// Written in place, a file that shrinks is cut to its new length, one that
// grows takes it whole, and the file keeps its owner and its identity.
TEST(CZQFileCopy, WholeFileWritersInPlaceKeepTheFileAndItsLength) {
    for (const std::string& fresh : {std::string("x"), std::string(100000, 'y') + "\n"}) {
        SCOPED_TRACE(fresh.size());
        TempDir t;
        const std::string target = t.write("real/target.txt", "old contents, longer than one byte\n");
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(target.c_str(), 1, 1), 0);  // another user's file
        }
        struct stat before;
        ASSERT_EQ(::stat(target.c_str(), &before), 0);
        ClosedFolder locked(t.file("real"));
        if (!locked.ok()) GTEST_SKIP() << "the file system cannot refuse the folder";
        CZQMemFile mem;
        mem.Write(fresh.data(), static_cast<unsigned int>(fresh.size()));
        CZQFile f(S(target));
        unsigned int crc = 0;
        EXPECT_TRUE(f.CreateFromMemFile(mem, &crc)) << f.GetErrorText().GetSafeStringPtr();
        EXPECT_EQ(crc, Crc(fresh));
        EXPECT_EQ(TempDir::read(target), fresh);
        struct stat after;
        ASSERT_EQ(::stat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
    }
}

// With OrdinaryUser (made after it, so ended before it), this thread's group
// is nobody's too (65534, the saved id root's), with no other groups.
class OrdinaryGroup {
public:
    static constexpr gid_t kGid = 65534;
    OrdinaryGroup() {
        if (::geteuid() != 0) return;
        const int n = ::syscall(SYS_getgroups, 0, nullptr);
        m_groups.resize(n > 0 ? static_cast<size_t>(n) : 0);
        if (n < 0 || ::syscall(SYS_getgroups, n, m_groups.data()) != n) return;
        m_dropped = ::syscall(SYS_setgroups, 0, nullptr) == 0;
        m_dropped = m_dropped && ::syscall(SYS_setresgid, kGid, kGid, 0) == 0;
    }
    ~OrdinaryGroup() {
        if (m_dropped && (::syscall(SYS_setresgid, 0, 0, 0) != 0 ||
                          ::syscall(SYS_setgroups, m_groups.size(), m_groups.data()) != 0))
            std::abort();
    }
    OrdinaryGroup(const OrdinaryGroup&) = delete;
    OrdinaryGroup& operator=(const OrdinaryGroup&) = delete;
    bool ok() const { return m_dropped; }

private:
    std::vector<gid_t> m_groups;
    bool m_dropped = false;
};

// A user who may write a file but could not give a new one its owner and
// group (another user's file it may write through its group or as anyone,
// or its own file in a group it is not in) rewrites it in place: the file
// keeps its owner, group and mode, and so its owner keeps access to it. A
// temporary renamed over it would be this user's file, in this user's group.
TEST(CZQFileCopy, WholeFileWritersKeepTheOwnerAndGroupOfAFileWrittenByAnother) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make another user's file";
    const struct {
        const char* name;
        uid_t uid;
        gid_t gid;
        mode_t mode;
    } files[] = {{"another user's file, written through its group", 1234, OrdinaryGroup::kGid, 0660},
                 {"another user's file, writable by all", 1234, 1234, 0666},
                 {"own file in a group the writer is not in", OrdinaryUser::kUid, 1234, 0640}};
    enum class Writer { kMemFile, kFile, kReplaceChars };
    const struct {
        const char* name;
        Writer writer;
    } writers[] = {{"CreateFromMemFile", Writer::kMemFile},
                   {"CreateFromFile", Writer::kFile},
                   {"ReplaceCharSequence", Writer::kReplaceChars}};
    for (const auto& file : files) {
        for (const auto& w : writers) {
            SCOPED_TRACE(std::string(file.name) + ", " + w.name);
            TempDir t;
            const std::string target = t.write("shared/target.txt", "old contents");
            const std::string fresh = "new contents";
            t.write("source.txt", fresh);
            ASSERT_TRUE(OrdinaryUser::Give(t.path()));
            ASSERT_EQ(::chown(target.c_str(), file.uid, file.gid), 0);
            ASSERT_EQ(::chmod(target.c_str(), file.mode), 0);
            struct stat before, after;
            ASSERT_EQ(::stat(target.c_str(), &before), 0);
            bool ok = false;
            CZQFile f(S(target));
            {
                OrdinaryGroup group;
                OrdinaryUser user;
                ASSERT_TRUE(group.ok() && user.ok());
                if (w.writer == Writer::kMemFile) {
                    CZQMemFile mem;
                    mem.Write(fresh.data(), static_cast<unsigned int>(fresh.size()));
                    ok = f.CreateFromMemFile(mem, nullptr);
                } else if (w.writer == Writer::kFile) {
                    CZQFile source(S(t.file("source.txt")));
                    ok = f.CreateFromFile(source, nullptr);
                } else {
                    ok = f.ReplaceCharSequence("old", "new");
                }
            }
            EXPECT_TRUE(ok) << f.GetErrorText().GetSafeStringPtr();
            EXPECT_EQ(TempDir::read(target), fresh);
            ASSERT_EQ(::stat(target.c_str(), &after), 0);
            EXPECT_EQ(after.st_uid, file.uid);
            EXPECT_EQ(after.st_gid, file.gid);
            EXPECT_EQ(after.st_mode & 07777, file.mode);
            EXPECT_EQ(after.st_ino, before.st_ino) << "written in place";
            EXPECT_EQ(tmoxtest::Names(t.file("shared")), std::vector<std::string>{"target.txt"})
                << "no temporary is left";
        }
    }
}

// A file with an extended attribute (an access list is one) is written in
// place and keeps it; a file without one still goes through the temporary.
TEST(CZQFileCopy, WholeFileWritersKeepTheExtendedAttributesOfAFile) {
    enum class Writer { kMemFile, kFile, kReplaceChars };
    const struct {
        const char* name;
        Writer writer;
    } writers[] = {{"CreateFromMemFile", Writer::kMemFile},
                   {"CreateFromFile", Writer::kFile},
                   {"ReplaceCharSequence", Writer::kReplaceChars}};
    const std::string note = "kept";
    for (const bool attribute : {true, false}) {
        for (const auto& w : writers) {
            SCOPED_TRACE(std::string(attribute ? "with" : "without") + " an attribute, " + w.name);
            TempDir t;
            const std::string target = t.write("shared/target.txt", "old contents");
            const std::string fresh = "new contents";
            t.write("source.txt", fresh);
            if (attribute) {
                const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
                ASSERT_GE(fd, 0);
                const int set = ::fsetxattr(fd, "user.note", note.data(), note.size(), 0);
                const int e = errno;
                ::close(fd);
                if (set != 0) GTEST_SKIP() << "the file system refuses user attributes: " << std::strerror(e);
            }
            struct stat before, after;
            ASSERT_EQ(::stat(target.c_str(), &before), 0);
            bool ok = false;
            CZQFile f(S(target));
            if (w.writer == Writer::kMemFile) {
                CZQMemFile mem;
                mem.Write(fresh.data(), static_cast<unsigned int>(fresh.size()));
                ok = f.CreateFromMemFile(mem, nullptr);
            } else if (w.writer == Writer::kFile) {
                CZQFile source(S(t.file("source.txt")));
                ok = f.CreateFromFile(source, nullptr);
            } else {
                ok = f.ReplaceCharSequence("old", "new");
            }
            EXPECT_TRUE(ok) << f.GetErrorText().GetSafeStringPtr();
            EXPECT_EQ(TempDir::read(target), fresh);
            ASSERT_EQ(::stat(target.c_str(), &after), 0);
            if (attribute) {
                EXPECT_EQ(after.st_ino, before.st_ino) << "written in place";
                char value[16] = {};
                const ssize_t n = ::getxattr(target.c_str(), "user.note", value, sizeof value);
                EXPECT_EQ(n >= 0 ? std::string(value, static_cast<size_t>(n)) : std::string("(none)"), note);
            } else {
                EXPECT_NE(after.st_ino, before.st_ino) << "written through a temporary";
            }
            EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
            EXPECT_EQ(tmoxtest::Names(t.file("shared")), std::vector<std::string>{"target.txt"})
                << "no temporary is left";
        }
    }
}

// Written in place, a rewrite that does not fit is refused before the file's
// own bytes are touched.
TEST(CZQFileCopy, WholeFileWritersInPlaceRefuseWhatDoesNotFit) {
    TempDir t;
    const std::string old = "old contents\n";
    const std::string target = t.write("real/target.txt", old);
    const std::string big(300000, 'z');
    const std::string source = t.write("source.txt", big);
    ClosedFolder locked(t.file("real"));
    if (!locked.ok()) GTEST_SKIP() << "the file system cannot refuse the folder";
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "CreateFromFile" : "CreateFromMemFile");
        CZQFile f(S(target));
        bool ok = true;
        {
            FileSizeLimit limit(100000);
            if (fromFile) {
                CZQFile from(S(source));
                ok = f.CreateFromFile(from, nullptr);
            } else {
                CZQMemFile mem;
                mem.Write(big.data(), static_cast<unsigned int>(big.size()));
                ok = f.CreateFromMemFile(mem, nullptr);
            }
        }
        EXPECT_FALSE(ok);
        EXPECT_FALSE(f.GetErrorText().IsEmpty());
        EXPECT_EQ(TempDir::read(target), old);
    }
}

// Makes every reservation of room report that the file system cannot take
// it (as NFSv3 and FUSE do) for the life of the object.
class NoReservation {
public:
    NoReservation() : m_previous(CZQFile::SetRoomReserver([](int, off_t) { return EOPNOTSUPP; })) {}
    ~NoReservation() { CZQFile::SetRoomReserver(m_previous); }
    NoReservation(const NoReservation&) = delete;
    NoReservation& operator=(const NoReservation&) = delete;

private:
    CZQFile::RoomReserver m_previous;
};

// Where room cannot be reserved (the file system has no way to) and keeping
// the old bytes then fails, the refusal names the keeping's failure, not the
// missing reservation, and the file is left whole.
TEST(CZQFileCopy, ARewriteInPlaceThatCannotKeepTheOldBytesSaysWhy) {
    const std::string large = std::string(9 << 20, 'o') + "\n";  // kept outside memory
    for (const bool reservable : {true, false}) {
        SCOPED_TRACE(reservable ? "room reserved" : "no reservation");
        TempDir t;
        const std::string target = t.write("real/target.txt", large);
        ASSERT_EQ(::link(target.c_str(), t.file("real/other.txt").c_str()), 0);
        std::unique_ptr<NoReservation> none(reservable ? nullptr : new NoReservation);
        CZQFile f(S(target));
        bool ok = true;
        {
            FileSizeLimit limit(large.size() / 2);  // the copy of the old bytes is cut
            CZQMemFile mem;
            const std::string fresh(large.size() + 100, 'n');  // room is asked for
            mem.Write(fresh.data(), static_cast<unsigned int>(fresh.size()));
            ok = f.CreateFromMemFile(mem, nullptr);
        }
        EXPECT_FALSE(ok);
        EXPECT_STREQ(f.GetErrorText().GetSafeStringPtr(), std::strerror(EFBIG));
        EXPECT_TRUE(TempDir::read(target) == large);
    }
}

// A file written in place (it has a second name, an extended attribute, or
// a folder closed to new files) whose write fails part-way (the file-size
// limit stops it at a chosen byte) gets its old bytes back under every name
// and the failure is reported, whether or not room could be reserved first
// and whether the new contents are longer or not; a write that succeeds
// keeps the second name, the attribute and the file's inode. Each row runs
// as root and as an ordinary user.
TEST(CZQFileCopy, WholeFileWritersInPlacePutTheOldBytesBackWhenAWriteFails) {
    enum class Why { kSecondName, kAttribute, kClosedFolder };
    const std::string small = "the user's old contents, not yet saved elsewhere\n";
    const std::string large = std::string(9 << 20, 'o') + "\n";  // kept outside memory
    const struct {
        const char* name;
        const std::string& old;
        size_t length;  // of the new contents
        rlim_t cut;     // the byte the write stops at; 0: it does not stop
    } rows[] = {
        {"longer, cut past the old end", small, 300, 100},
        {"longer, cut inside the old bytes", small, 300, 10},
        {"shorter, cut part-way", small, 20, 10},
        {"as long, cut part-way", small, small.size(), 25},
        {"longer, written", small, 300, 0},
        {"shorter, written", small, 20, 0},
        {"a large file, shorter, cut part-way", large, 100, 50},
        {"a large file, longer, cut past the old end", large, large.size() + 100, large.size() + 50},
    };
    for (const bool reservable : {true, false}) {
        for (const Why why : {Why::kSecondName, Why::kAttribute, Why::kClosedFolder}) {
            for (const bool ordinary : {false, true}) {
                for (const bool fromFile : {false, true}) {
                    for (const auto& r : rows) {
                        SCOPED_TRACE(std::string(r.name) + (reservable ? "" : ", no reservation") +
                                     (why == Why::kSecondName  ? ", a second name"
                                      : why == Why::kAttribute ? ", an attribute"
                                                               : ", a closed folder") +
                                     (ordinary ? ", an ordinary user" : "") +
                                     (fromFile ? ", CreateFromFile" : ", CreateFromMemFile"));
                        TempDir t;
                        const std::string target = t.write("real/target.txt", r.old);
                        const std::string other = t.file("real/other.txt");
                        const std::string fresh(r.length, 'n');
                        t.write("source.txt", fresh);
                        if (why == Why::kSecondName) {
                            ASSERT_EQ(::link(target.c_str(), other.c_str()), 0);
                        }
                        if (why == Why::kAttribute &&
                            ::setxattr(target.c_str(), "user.note", "kept", 4, 0) != 0) {
                            GTEST_SKIP() << "the file system refuses user attributes";
                        }
                        if (ordinary && ::geteuid() == 0) {
                            ASSERT_TRUE(OrdinaryUser::Give(t.path()));
                        }
                        struct stat before, after;
                        ASSERT_EQ(::stat(target.c_str(), &before), 0);
                        std::unique_ptr<OrdinaryUser> user(ordinary ? new OrdinaryUser : nullptr);
                        if (user && !user->ok()) GTEST_SKIP() << "the ids cannot change";
                        std::unique_ptr<ClosedFolder> locked;
                        if (why == Why::kClosedFolder) {
                            locked.reset(new ClosedFolder(t.file("real")));
                            if (!locked->ok()) GTEST_SKIP() << "the file system cannot refuse the folder";
                        }
                        std::unique_ptr<NoReservation> none(reservable ? nullptr : new NoReservation);
                        CZQFile f(S(target));
                        bool ok = false;
                        {
                            std::unique_ptr<FileSizeLimit> limit(r.cut ? new FileSizeLimit(r.cut)
                                                                       : nullptr);
                            if (fromFile) {
                                CZQFile from(S(t.file("source.txt")));
                                ok = f.CreateFromFile(from, nullptr);
                            } else {
                                CZQMemFile mem;
                                mem.Write(fresh.data(), static_cast<unsigned int>(fresh.size()));
                                ok = f.CreateFromMemFile(mem, nullptr);
                            }
                        }
                        none.reset();
                        locked.reset();
                        user.reset();
                        EXPECT_EQ(ok, r.cut == 0);
                        EXPECT_EQ(f.GetErrorText().IsEmpty(), r.cut == 0);
                        const std::string expected = r.cut ? r.old : fresh;
                        EXPECT_TRUE(TempDir::read(target) == expected) << "the file's contents";
                        if (why == Why::kSecondName) {
                            EXPECT_TRUE(TempDir::read(other) == expected) << "its second name's";
                        }
                        ASSERT_EQ(::stat(target.c_str(), &after), 0);
                        EXPECT_EQ(after.st_ino, before.st_ino);
                        EXPECT_EQ(after.st_uid, before.st_uid);
                        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
                        if (why == Why::kAttribute) {
                            char value[16] = {};
                            const ssize_t n = ::getxattr(target.c_str(), "user.note", value, sizeof value);
                            EXPECT_EQ(std::string(value, n > 0 ? static_cast<size_t>(n) : 0), "kept");
                        }
                        const std::vector<std::string> names =
                            why == Why::kSecondName ? std::vector<std::string>{"other.txt", "target.txt"}
                                                    : std::vector<std::string>{"target.txt"};
                        EXPECT_EQ(tmoxtest::Names(t.file("real")), names) << "no temporary is left";
                    }
                }
            }
        }
    }
}

// Writes the whole of fresh to target with CreateFromFile (from source,
// which holds fresh) or CreateFromMemFile.
bool WriteWhole(const std::string& target, const std::string& fresh, bool fromFile, const std::string& source) {
    CZQFile f(S(target));
    if (fromFile) {
        CZQFile from(S(source));
        return f.CreateFromFile(from, nullptr);
    }
    CZQMemFile mem;
    mem.Write(fresh.data(), static_cast<unsigned int>(fresh.size()));
    return f.CreateFromMemFile(mem, nullptr);
}

// A file the user may write but not read (0200, an ordinary user), written
// in place (it has a second name) whose write fails part-way: its old bytes
// could not be kept, so only what the write reached is new; the file keeps
// its former length, every byte past that is its own, and the failure is
// reported.
TEST(CZQFileCopy, AFileThatMayNotBeReadIsCutBackToItsLengthWhenAWriteFailsInPlace) {
    const std::string old = "0123456789ABCDEFGHIJ the user's old contents\n";
    const struct {
        const char* name;
        size_t length;  // of the new contents
        rlim_t cut;     // the byte the write stops at
    } rows[] = {
        {"longer, cut inside the old bytes", 300, 10},
        {"shorter, cut part-way", 20, 10},
        {"longer, cut past the old end", 300, 100},
    };
    for (const bool fromFile : {false, true}) {
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(r.name) + (fromFile ? ", CreateFromFile" : ", CreateFromMemFile"));
            TempDir t;
            const std::string target = t.write("real/target.txt", old);
            const std::string other = t.file("real/other.txt");
            ASSERT_EQ(::link(target.c_str(), other.c_str()), 0);
            ASSERT_EQ(::chmod(target.c_str(), 0200), 0);
            if (::geteuid() == 0) {
                ASSERT_TRUE(OrdinaryUser::Give(t.path()));
            }
            const std::string fresh(r.length, 'n');
            const std::string source = t.write("source.txt", fresh);
            bool ok = true;
            {
                OrdinaryUser user;
                if (!user.ok()) GTEST_SKIP() << "the ids cannot change";
                NoReservation none;
                FileSizeLimit limit(r.cut);
                ok = WriteWhole(target, fresh, fromFile, source);
            }
            EXPECT_FALSE(ok);
            ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
            const size_t reached = std::min<size_t>(r.cut, old.size());
            const std::string expected = fresh.substr(0, reached) + old.substr(reached);
            EXPECT_EQ(TempDir::read(target), expected);
            EXPECT_EQ(TempDir::read(other), expected);
        }
    }
}

// Makes every sync of a file written in place fail with EIO for the life of
// the object.
class FailingSync {
public:
    FailingSync() : m_previous(CZQFile::SetSyncer([](int) { return EIO; })) {}
    ~FailingSync() { CZQFile::SetSyncer(m_previous); }
    FailingSync(const FailingSync&) = delete;
    FailingSync& operator=(const FailingSync&) = delete;

private:
    CZQFile::Syncer m_previous;
};

// A file written in place (a second name) whose sync fails once it is cut
// to its new length gets all its old bytes back, under both names, however
// much shorter or longer the new contents are, and the failure is reported.
TEST(CZQFileCopy, WholeFileWritersInPlacePutTheOldBytesBackWhenTheSyncFails) {
    const std::string small = "0123456789ABCDEFGHIJ";
    const std::string large = std::string(9 << 20, 'o') + "\n";  // kept outside memory
    const struct {
        const char* name;
        const std::string& old;
        size_t length;  // of the new contents
    } rows[] = {
        {"shorter", small, 3},
        {"empty", small, 0},
        {"longer", small, 40},
        {"a large file, shorter", large, 100},
    };
    for (const bool fromFile : {false, true}) {
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(r.name) + (fromFile ? ", CreateFromFile" : ", CreateFromMemFile"));
            TempDir t;
            const std::string target = t.write("real/target.txt", r.old);
            const std::string other = t.file("real/other.txt");
            ASSERT_EQ(::link(target.c_str(), other.c_str()), 0);
            const std::string fresh(r.length, 'n');
            const std::string source = t.write("source.txt", fresh);
            bool ok = true;
            {
                FailingSync failing;
                ok = WriteWhole(target, fresh, fromFile, source);
            }
            EXPECT_FALSE(ok);
            EXPECT_TRUE(TempDir::read(target) == r.old) << "the file's contents";
            EXPECT_TRUE(TempDir::read(other) == r.old) << "its second name's";
            EXPECT_EQ(tmoxtest::Names(t.file("real")), (std::vector<std::string>{"other.txt", "target.txt"}));
        }
    }
}

// A whole-file rewrite in place (a second name) given a mode: written, the
// file has the new bytes under that mode; failed (the write cut part-way or
// the sync refused) it has its old bytes and its old mode again. A file the
// user may not read has no old bytes to put back, so part of it stays new and
// it keeps the mode given; one the user may not write is refused as it was.
TEST(CZQFileCopy, AFailedRewriteInPlaceGivesTheFileBackItsMode) {
    const std::string old = "0123456789ABCDEFGHIJ the user's old contents\n";
    enum class Fail { kNone, kWrite, kSync };
    const struct {
        const char* name;
        mode_t former;
        bool ordinary;  // run as an ordinary user, else as this process
        size_t length;  // of the new contents
        Fail fail;
        bool written;
        mode_t after;
    } rows[] = {
        {"written", 0644, false, 300, Fail::kNone, true, 0600},
        {"write cut part-way", 0644, false, 300, Fail::kWrite, false, 0644},
        {"sync refused, shorter", 0644, false, 3, Fail::kSync, false, 0644},
        {"sync refused, longer", 0664, false, 300, Fail::kSync, false, 0664},
        {"may not be read, write cut part-way", 0244, true, 300, Fail::kWrite, false, 0600},
        {"may not be written", 0444, true, 300, Fail::kNone, false, 0444},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TempDir t;
        const std::string target = t.write("real/target.txt", old);
        const std::string other = t.file("real/other.txt");
        ASSERT_EQ(::link(target.c_str(), other.c_str()), 0);
        ASSERT_EQ(::chmod(target.c_str(), r.former), 0);
        if (r.ordinary && ::geteuid() == 0) {
            ASSERT_TRUE(OrdinaryUser::Give(t.path()));
        }
        const std::string fresh(r.length, 'n');
        bool ok = false;
        {
            std::unique_ptr<OrdinaryUser> user(r.ordinary ? new OrdinaryUser : nullptr);
            if (user && !user->ok()) GTEST_SKIP() << "the ids cannot change";
            NoReservation none;
            FileSizeLimit limit(r.fail == Fail::kWrite ? 10 : 1 << 20);
            std::unique_ptr<FailingSync> failing(r.fail == Fail::kSync ? new FailingSync : nullptr);
            ok = CZQFile::RewriteWhole(S(target), fresh.data(), fresh.size(), 0600);
        }
        EXPECT_EQ(ok, r.written);
        struct stat st;
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, r.after);
        ASSERT_EQ(::chmod(target.c_str(), 0600), 0);  // to be read here by any user
        const std::string expected = r.written                                   ? fresh
                                     : r.ordinary && r.fail == Fail::kWrite ? fresh.substr(0, 10) + old.substr(10)
                                                                                 : old;
        EXPECT_EQ(TempDir::read(target), expected);
        EXPECT_EQ(TempDir::read(other), expected);
    }
}

// Renaming or placing a file onto another name of the same file (a hard
// link) leaves it under the new name only, as a move to any other name does;
// a name spelled another way for the same entry keeps the file.
TEST(CZQFileCopy, RenamingOntoAnotherNameOfTheSameFileRemovesTheOldName) {
    const struct Row {
        const char* how;
        bool place;      // MoveMOXTempFileToLocalFile, else Rename
        bool hardLink;   // else the same entry spelled through "./"
        mode_t mode;
    } rows[] = {
        {"rename onto a hard link", false, true, 0644},
        {"rename onto a read-only hard link", false, true, 0444},
        {"place onto a hard link", true, true, 0644},
        {"place onto a read-only hard link", true, true, 0444},
        {"rename onto the same entry", false, false, 0644},
        {"place onto the same entry", true, false, 0644},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        TempDir t;
        const std::string a = t.write("a", "the user's bytes");
        ASSERT_EQ(0, ::chmod(a.c_str(), row.mode));
        const std::string b = row.hardLink ? t.file("b") : t.path() + "/./a";
        if (row.hardLink) {
            ASSERT_EQ(0, ::link(a.c_str(), b.c_str()));
        }
        CZQFile f(S(a));
        EXPECT_TRUE(row.place ? f.MoveMOXTempFileToLocalFile(S(b), false) : f.Rename(S(b), true));
        EXPECT_EQ(::access(a.c_str(), F_OK) == 0, !row.hardLink);
        ::chmod(b.c_str(), 0644);
        EXPECT_EQ(TempDir::read(b), "the user's bytes");
        EXPECT_EQ(tmoxtest::Names(t.path()).size(), 1u);
    }
}

TEST(CZQFileCopy, ReplaceCharSequenceAndRename) {
    TempDir t;
    std::string path = t.write("r", "alpha beta\nbeta gamma\n");
    CZQFile f(S(path));
    EXPECT_TRUE(f.ReplaceCharSequence("beta", "BETA"));
    EXPECT_EQ(TempDir::read(path), "alpha BETA\nBETA gamma\n");
    EXPECT_FALSE(f.ReplaceCharSequence("zzz", "y"));
    EXPECT_EQ(TempDir::read(path), "alpha BETA\nBETA gamma\n");

    std::string other = t.write("other", "keep");
    EXPECT_FALSE(f.Rename(S(other), false));
    EXPECT_EQ(TempDir::read(other), "keep");
    ASSERT_TRUE(f.Rename(S(other), true));
    EXPECT_EQ(TempDir::read(other), "alpha BETA\nBETA gamma\n");
    EXPECT_NE(::access(path.c_str(), F_OK), 0);
    EXPECT_TRUE(f.GetFileName() == S(other));

    // Renaming a file onto itself, however spelled, keeps it.
    std::string spelled = t.path() + "/./other";
    ASSERT_TRUE(f.Rename(S(spelled), true));
    EXPECT_EQ(TempDir::read(other), "alpha BETA\nBETA gamma\n");

    CZQFile noName;
    EXPECT_FALSE(noName.Rename(S(t.file("x")), true));
    EXPECT_STREQ(noName.GetErrorText().GetSafeStringPtr(), "Unable to rename file with no name.");

    std::string linkText = t.write("linktmp", "target/path\n");
    std::string local = t.write("local", "regular");
    CZQFile tmp(S(linkText));
    ASSERT_TRUE(tmp.MoveMOXTempFileToLocalFile(S(local), true));
    char buf[64] = {0};
    ASSERT_GT(::readlink(local.c_str(), buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "target/path");  // the line end is not part of the target
    EXPECT_EQ(TempDir::read(linkText), "target/path\n");  // the file holding the target stays

    // With a working folder a link below it may lead anywhere inside it, and
    // nowhere outside.
    t.write("x", "x");
    const std::string work = t.path(), sub = t.file("sub/l");
    const CZQString folder = S(work);
    const struct Row {
        const char* target;
        const CZQString* folder;
        bool placed;
    } rows[] = {
        {"../x\n", nullptr, false},
        {"../x\n", &folder, true},
        {"../../x\n", &folder, false},
        {"sibling\n", nullptr, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.target) + (row.folder ? " in the working folder" : ""));
        t.write("sub/l", "mine");
        CZQFile placed(S(t.write("sub/linktmp", row.target)));
        EXPECT_EQ(row.placed, placed.MoveMOXTempFileToLocalFile(S(sub), true, row.folder));
        std::string wanted(row.target);
        wanted.pop_back();
        char to[64] = {0};
        if (row.placed) {
            ASSERT_GT(::readlink(sub.c_str(), to, sizeof to), 0);
            EXPECT_EQ(wanted, to);
        } else {
            EXPECT_EQ(TempDir::read(sub), "mine");
        }
        ::unlink(sub.c_str());
    }

    // A target that leaves the link's folder is refused and the file stays.
    std::string escaping = t.write("linktmp2", "../../etc/passwd\n");
    std::string keep = t.write("keep", "mine");
    CZQFile bad(S(escaping));
    EXPECT_FALSE(bad.MoveMOXTempFileToLocalFile(S(keep), true));
    EXPECT_EQ(TempDir::read(keep), "mine");
}

// A file whose reads fail after the first ones, as a disk failing part-way.
class FailingRead : public CZQFile {
public:
    FailingRead(const CZQString& name, int good) : CZQFile(name), m_good(good) {}
    unsigned int Read(void* buffer, unsigned int n) override {
        if (m_good-- > 0) return CZQFile::Read(buffer, n);
        SetErrorText("Input/output error");
        return 0;
    }

private:
    int m_good;
};

// A replacement whose read fails part-way leaves the file as it was: the
// lines read so far are not written back in place of the whole file.
TEST(CZQFileCopy, ReplaceCharSequenceLeavesTheFileAloneWhenAReadFails) {
    TempDir t;
    std::string text;
    for (int i = 0; i < 100; ++i) text += "old line " + std::to_string(i) + "\n";
    for (const int good : {0, 1, 3}) {
        SCOPED_TRACE(std::to_string(good) + " reads before the failure");
        const std::string path = t.write("r", text);
        FailingRead f(S(path), good);
        EXPECT_FALSE(f.ReplaceCharSequence("old", "new"));
        EXPECT_FALSE(f.GetErrorText().IsEmpty());
        EXPECT_EQ(TempDir::read(path), text);
        EXPECT_FALSE(f.IsOpen());
    }
    // Reads that all succeed rewrite it.
    FailingRead whole(S(t.file("r")), 1000);
    EXPECT_TRUE(whole.ReplaceCharSequence("old", "new"));
    EXPECT_EQ(TempDir::read(t.file("r")).substr(0, 11), "new line 0\n");
}

// A downloaded file placed at its path takes the mode of the file it
// replaces, else that of a new file (0666 less the umask), whether it is
// renamed there or copied from another volume, and its owner can always read
// it: a copy it could not read (0200, 0000) or a umask without the owner's
// read bit does not leave the placed file unreadable. An edited copy is
// replaced by the download as one that was not; a download that is gone
// leaves the user's copy, its contents and mode as they were.
TEST(CZQFileCopy, PlacedFileTakesTheReplacedFilesModeOnBothPaths) {
    TempDir t;
    struct stat shm, here;
    const bool otherVolume = ::stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) && ::access("/dev/shm", W_OK) == 0 &&
                             ::stat(t.path().c_str(), &here) == 0 && shm.st_dev != here.st_dev;
    const struct Row {
        const char* state;
        int existing;  // -1: no file at the path
        mode_t umask;
        bool downloaded;  // false: the download is gone before it is placed
        mode_t placed;
    } rows[] = {
        {"absent", -1, 022, true, 0644},
        {"writable", 0664, 022, true, 0664},
        {"mode 0644", 0644, 022, true, 0644},
        {"read-only", 0444, 022, true, 0444},
        {"write-only", 0200, 022, true, 0600},
        {"no permission", 0000, 022, true, 0400},
        {"absent, umask 0222", -1, 0222, true, 0444},
        {"absent, umask 0477", -1, 0477, true, 0600},
        {"write-only, download gone", 0200, 022, false, 0200},
        {"mode 0644, download gone", 0644, 022, false, 0644},
    };
    for (const bool copied : {false, true}) {
        if (copied && !otherVolume) continue;
        for (const Row& row : rows) {
            for (const bool edited : {false, true}) {
                if (edited && row.existing < 0) continue;
                SCOPED_TRACE(std::string(row.state) + (edited ? ", edited" : ", not edited") +
                             (copied ? ", copied" : ", renamed"));
                const std::string name = std::string("placed-") + row.state;
                const std::string target = t.file(name);
                ::unlink(target.c_str());
                const std::string mine = edited ? "edited by the user" : "old";
                if (row.existing >= 0) {
                    t.write(name, mine);
                    if (!edited) {
                        // Not edited: its time is the one recorded long ago;
                        // an edited one was changed in this very second.
                        const struct timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
                        ASSERT_EQ(::utimes(target.c_str(), old), 0);
                    }
                    ASSERT_EQ(::chmod(target.c_str(), static_cast<mode_t>(row.existing)), 0);
                }
                std::string temp = copied ? "/dev/shm/tmoxXXXXXX" : t.file("downloadXXXXXX");
                const int fd = ::mkstemp(&temp[0]);  // 0600, as a download's is
                ASSERT_GE(fd, 0);
                ASSERT_EQ(::write(fd, "new", 3), 3);
                ::close(fd);
                if (!row.downloaded) ::unlink(temp.c_str());
                const mode_t saved = ::umask(row.umask);
                CZQFile file(S(temp));
                const bool moved = file.MoveMOXTempFileToLocalFile(S(target), false);
                ::umask(saved);
                EXPECT_EQ(moved, row.downloaded);
                struct stat st;
                ASSERT_EQ(::stat(target.c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, row.placed);
                if (row.downloaded) {
                    EXPECT_NE(st.st_mode & S_IRUSR, 0u) << "the placed file cannot be read by its owner";
                }
                ::chmod(target.c_str(), st.st_mode | S_IRUSR);
                EXPECT_EQ(TempDir::read(target), row.downloaded ? "new" : mine);
                EXPECT_NE(::access(temp.c_str(), F_OK), 0);
                ::unlink(temp.c_str());
            }
        }
    }
    if (!otherVolume) GTEST_SKIP() << "no second volume for the copy path";
}

// Runs this thread as nobody (65534) in group 65534 with the one
// supplementary group given, when the tests run as root; ends as root again.
class NobodyInGroup {
public:
    explicit NobodyInGroup(gid_t extra) {
        const int n = ::syscall(SYS_getgroups, 0, nullptr);
        m_groups.resize(n > 0 ? static_cast<size_t>(n) : 0);
        if (n < 0 || ::syscall(SYS_getgroups, n, m_groups.data()) != n) return;
        const gid_t groups[] = {65534, extra};
        m_dropped = ::syscall(SYS_setgroups, 2, groups) == 0 && ::syscall(SYS_setresgid, 65534, 65534, 0) == 0 &&
                    ::syscall(SYS_setresuid, 65534, 65534, 0) == 0;
    }
    ~NobodyInGroup() {
        if (::syscall(SYS_setresuid, 0, 0, 0) != 0 || ::syscall(SYS_setresgid, 0, 0, 0) != 0 ||
            ::syscall(SYS_setgroups, m_groups.size(), m_groups.data()) != 0)
            std::abort();
    }
    NobodyInGroup(const NobodyInGroup&) = delete;
    NobodyInGroup& operator=(const NobodyInGroup&) = delete;
    bool ok() const { return m_dropped; }

private:
    std::vector<gid_t> m_groups;
    bool m_dropped = false;
};

// A placed file gets the owner and group of the file it replaces where the
// process may give them (root; an ordinary user for a group it is in), on
// the rename path as on the copy from another volume; where it may not, it
// is the user's own, and the placing still succeeds.
TEST(CZQFileCopy, PlacedFileTakesTheReplacedFilesOwnerAndGroupWhereItMay) {
    if (::geteuid() != 0) GTEST_SKIP() << "making other users' files needs root";
    TempDir t;
    ASSERT_EQ(0, ::chown(t.path().c_str(), 65534, 65534));
    struct stat shm, here;
    const bool otherVolume = ::stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) &&
                             ::stat(t.path().c_str(), &here) == 0 && shm.st_dev != here.st_dev;
    const struct Row {
        const char* who;
        bool asUser;  // nobody with supplementary group 100, else root
        uid_t uid;
        gid_t gid;
        mode_t mode;
        uid_t placedUid;
        gid_t placedGid;
    } rows[] = {
        {"root over nobody's file", false, 65534, 65534, 0664, 65534, 65534},
        {"root over nobody's read-only file", false, 65534, 65534, 0444, 65534, 65534},
        {"root over a file of nobody in group 100", false, 65534, 100, 0640, 65534, 100},
        {"user over its file in a group it is in", true, 65534, 100, 0664, 65534, 100},
        {"user over its read-only file in a group it is in", true, 65534, 100, 0444, 65534, 100},
        {"user over its file in a group it is not in", true, 65534, 0, 0664, 65534, 65534},
        {"user over root's file", true, 0, 0, 0666, 65534, 65534},
    };
    for (const bool copied : {false, true}) {
        if (copied && !otherVolume) continue;
        for (const Row& row : rows) {
            for (const bool edited : {false, true}) {
                SCOPED_TRACE(std::string(row.who) + (edited ? ", edited" : ", not edited") +
                             (copied ? ", copied" : ", renamed"));
                const std::string target = t.file("work.txt");
                ::unlink(target.c_str());
                t.write("work.txt", edited ? "edited by the user" : "old");
                if (!edited) {
                    const struct timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
                    ASSERT_EQ(::utimes(target.c_str(), old), 0);
                }
                ASSERT_EQ(0, ::chown(target.c_str(), row.uid, row.gid));
                ASSERT_EQ(0, ::chmod(target.c_str(), row.mode));
                std::string temp = copied ? "/dev/shm/tmoxXXXXXX" : t.file("downloadXXXXXX");
                bool moved = false;
                {
                    std::unique_ptr<NobodyInGroup> user;
                    if (row.asUser) {
                        user.reset(new NobodyInGroup(100));
                        ASSERT_TRUE(user->ok());
                    }
                    const int fd = ::mkstemp(&temp[0]);
                    ASSERT_GE(fd, 0);
                    ASSERT_EQ(::write(fd, "new", 3), 3);
                    ::close(fd);
                    CZQFile file(S(temp));
                    moved = file.MoveMOXTempFileToLocalFile(S(target), false);
                }
                EXPECT_TRUE(moved);
                struct stat st;
                ASSERT_EQ(::stat(target.c_str(), &st), 0);
                EXPECT_EQ(st.st_uid, row.placedUid);
                EXPECT_EQ(st.st_gid, row.placedGid);
                EXPECT_EQ(st.st_mode & 07777, row.mode);
                EXPECT_EQ(TempDir::read(target), "new");
                EXPECT_NE(::access(temp.c_str(), F_OK), 0);
                ::unlink(temp.c_str());
            }
        }
    }
    if (!otherVolume) GTEST_SKIP() << "no second volume for the copy path";
}

// Over a symbolic link the placed file takes the owner, group and mode of the
// link's file, as over that file itself; the link is replaced by the placed
// file and the file it led to keeps the user's bytes.
TEST(CZQFileCopy, PlacedFileOverALinkTakesTheOwnerGroupAndModeOfTheLinksFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "making other users' files needs root";
    TempDir t;
    for (const bool link : {false, true}) {
        for (const bool edited : {false, true}) {
            SCOPED_TRACE(std::string(link ? "over a link" : "over the file") + (edited ? ", edited" : ", not edited"));
            const std::string target = t.file("work.txt");
            const std::string real = link ? t.file("real.txt") : target;
            ::unlink(target.c_str());
            ::unlink(real.c_str());
            const std::string bytes = edited ? "edited by the user" : "old";
            t.write(link ? "real.txt" : "work.txt", bytes);
            if (!edited) {
                const struct timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
                ASSERT_EQ(::utimes(real.c_str(), old), 0);
            }
            ASSERT_EQ(0, ::chown(real.c_str(), 65534, 65534));
            ASSERT_EQ(0, ::chmod(real.c_str(), 0640));
            if (link) {
                ASSERT_EQ(0, ::symlink("real.txt", target.c_str()));
            }
            std::string temp = t.file("downloadXXXXXX");
            const int fd = ::mkstemp(&temp[0]);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, "new", 3), 3);
            ::close(fd);
            CZQFile file(S(temp));
            EXPECT_TRUE(file.MoveMOXTempFileToLocalFile(S(target), false));
            struct stat st;
            ASSERT_EQ(::lstat(target.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(st.st_uid, 65534u);
            EXPECT_EQ(st.st_gid, 65534u);
            EXPECT_EQ(st.st_mode & 07777, 0640u);
            EXPECT_EQ(TempDir::read(target), "new");
            if (link) {
                ASSERT_EQ(::lstat(real.c_str(), &st), 0);
                EXPECT_EQ(st.st_uid, 65534u);
                EXPECT_EQ(st.st_mode & 07777, 0640u);
                EXPECT_EQ(TempDir::read(real), bytes);
            }
            EXPECT_NE(::access(temp.c_str(), F_OK), 0);
        }
    }
}

// The mode a fetched file is placed with, by the mode of the copy it
// replaces and the umask: the write bits are always cleared (the caller adds
// the owner's for a check-out); the read bits are the old copy's with at least
// those of a new file, so a copy its owner could not read comes back readable.
TEST(CZQFileCopy, PlacedFileModeKeepsTheFileReadableByItsOwner) {
    TempDir t;
    const struct Row {
        const char* state;
        int existing;  // -1: no file at the path
        mode_t umask;
        int placed;
    } rows[] = {
        {"writable", 0644, 022, 0444},     {"read-only", 0444, 022, 0444}, {"write-only", 0200, 022, 0400},
        {"no permission", 0000, 022, 0400}, {"absent", -1, 022, 0444},     {"executable", 0755, 022, 0555},
        {"private writable, umask 022", 0600, 022, 0400}, {"group only", 0040, 022, 0440},
        {"private writable", 0600, 077, 0400}, {"write-only, umask 077", 0200, 077, 0400},
        {"no permission, umask 077", 0000, 077, 0400}, {"absent, umask 077", -1, 077, 0400},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        const std::string target = t.file("placed");
        ::unlink(target.c_str());
        if (row.existing >= 0) {
            t.write("placed", "old");
            ASSERT_EQ(::chmod(target.c_str(), static_cast<mode_t>(row.existing)), 0);
        }
        const mode_t saved = ::umask(row.umask);
        const int placed = CZQFile::PlacedFileMode(S(target));
        std::string temp = t.file("downloadXXXXXX");
        const int fd = ::mkstemp(&temp[0]);
        ::close(fd);
        EXPECT_TRUE(CZQFile::SetPlacedFileMode(S(temp), S(target)));
        ::umask(saved);
        EXPECT_EQ(placed, row.placed);
        struct stat st;
        ASSERT_EQ(::stat(temp.c_str(), &st), 0);
        EXPECT_EQ(static_cast<int>(st.st_mode & 07777), row.placed);
        ::unlink(temp.c_str());
        if (row.existing >= 0) {
            ::chmod(target.c_str(), 0644);
            EXPECT_EQ(TempDir::read(target), "old");
        }
    }
}

TEST(CZQStringLoad, LoadFromFileByMark) {
    TempDir t;
    CZQString s;
    bool local = true;
    int kind = -1;
    ASSERT_TRUE(s.LoadFromFile(S(t.write("empty", "")), &local, &kind));
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(kind, 0);
    EXPECT_FALSE(local);

    ASSERT_TRUE(s.LoadFromFile(S(t.write("utf16", std::string("\xFF\xFEh\0i\0", 6))), &local, &kind));
    EXPECT_EQ(kind, 2);
    EXPECT_STREQ(s.GetSafeStringPtr(), "\xEF\xBB\xBFhi");

    ASSERT_TRUE(s.LoadFromFile(S(t.write("utf16be", std::string("\xFE\xFF\0h\0i", 6))), nullptr, nullptr));
    EXPECT_STREQ(s.GetSafeStringPtr(), "\xEF\xBB\xBFhi");

    EXPECT_FALSE(s.LoadFromFile(S(t.write("utf32", std::string("\xFF\xFE\0\0h\0\0\0", 8))), nullptr, nullptr));
    EXPECT_FALSE(s.LoadFromFile(S(t.file("missing")), nullptr, nullptr));

    ASSERT_TRUE(s.LoadFromFile(S(t.write("plain", "k:v\n")), &local, &kind));
    EXPECT_STREQ(s.GetSafeStringPtr(), "k:v\n");
}

// A UTF-16 file loads whole: a U+0000 stays a NUL, and a unit or byte that
// is no character is U+FFFD, with the text after it kept.
TEST(CZQStringLoad, UTF16KeepsEveryUnit) {
    const std::string le("\xFF\xFE", 2), be("\xFE\xFF", 2), mark("\xEF\xBB\xBF"), bad("\xEF\xBF\xBD");
    const struct {
        const char* what;
        std::string file;
        std::string text;
    } rows[] = {
        {"U+0000 in the middle", le + std::string("a\0\0\0b\0", 6), mark + std::string("a\0b", 3)},
        {"U+0000 at the end", le + std::string("a\0\0\0", 4), mark + std::string("a\0", 2)},
        {"big-endian U+0000", be + std::string("\0a\0\0\0b", 6), mark + std::string("a\0b", 3)},
        {"a high surrogate alone", le + std::string("a\0\x00\xD8" "b\0", 6), mark + "a" + bad + "b"},
        {"a low surrogate alone", be + std::string("\0a\xDC\x00\0b", 6), mark + "a" + bad + "b"},
        {"a high surrogate last", le + std::string("a\0\x3D\xD8", 4), mark + "a" + bad},
        {"a pair", le + std::string("\x3D\xD8\x00\xDE", 4), mark + "\xF0\x9F\x98\x80"},
        {"a lone last byte", le + std::string("a\0b", 3), mark + "a" + bad},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir t;
        CZQString s;
        bool local = true;
        int kind = -1;
        ASSERT_TRUE(s.LoadFromFile(S(t.write("f", row.file)), &local, &kind));
        EXPECT_EQ(std::string(s.GetSafeStringPtr(), s.GetLength()), row.text);
        EXPECT_FALSE(local);
        EXPECT_EQ(kind, row.file.compare(0, 2, le) == 0 ? CZQFile::fbUTF16LE : CZQFile::fbUTF16BE);
    }
}

// A file whose contents end before the length taken, as one cut while it is
// read.
class CutWhileRead : public CZQFile {
public:
    using CZQFile::CZQFile;
    int64_t GetLength64() override { return CZQFile::GetLength64() + 10; }
};

// A read that fails or comes back short loads nothing: false, the text left
// as it was, and errno tells why a read failed.
TEST(CZQStringLoad, AReadThatFailsOrComesBackShortLoadsNothing) {
    TempDir t;
    const std::string unreadable = t.write("unreadable", "secret\n");
    ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
    const struct {
        const char* name;
        std::string path;
        bool cut;
        bool loaded;
        const char* text;
    } rows[] = {
        {"folder", t.file("folder"), false, false, "before"},
        {"empty file", t.write("empty", ""), false, true, ""},
        {"normal file", t.write("normal", "one\ntwo\n"), false, true, "one\ntwo\n"},
        {"unreadable file", unreadable, false, false, "before"},
        {"file cut while read", t.write("cut", "one\ntwo\n"), true, false, "before"},
    };
    ASSERT_EQ(::mkdir(t.file("folder").c_str(), 0755), 0);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        if (std::string(r.name) == "unreadable file" && ::access(r.path.c_str(), R_OK) == 0) continue;  // root
        CZQString s("before");
        CutWhileRead cut(S(r.path));
        CZQFile plain(S(r.path));
        errno = 0;
        const bool loaded = r.cut ? s.LoadFromFile(cut, nullptr, nullptr) : s.LoadFromFile(plain, nullptr, nullptr);
        const int cause = errno;
        EXPECT_EQ(loaded, r.loaded);
        EXPECT_EQ(tmoxtest::Text(s), r.text);
        EXPECT_FALSE(plain.IsOpen());
        if (!r.loaded && !r.cut) {
            EXPECT_NE(cause, 0);
        }
        if (std::string(r.name) == "folder") {
            EXPECT_EQ(cause, EISDIR);
        }
        // The path form alike (a file not cut).
        CZQString byPath("before");
        EXPECT_EQ(byPath.LoadFromFile(S(r.path), nullptr, nullptr), r.loaded || r.cut);
    }
}

// A file that gives a length near the 4 GiB bound, more than memory takes.
class TooLargeForMemory : public CZQFile {
public:
    using CZQFile::CZQFile;
    int64_t GetLength64() override { return 0xFFFFFFF0LL; }
};

// A file too large for the memory there is loads nothing: false with ENOMEM,
// the text as it was, the file closed, and nothing thrown. The load runs in
// a child under a memory bound (the sanitizer's allocation bound, else the
// address-space limit), which no real allocation of the length reaches.
TEST(CZQStringLoad, AFileTooLargeForMemoryLoadsNothing) {
    TempDir t;
    const std::string path = t.write("large", "a few bytes\n");
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* set = std::getenv("ASAN_OPTIONS");
    const bool had = set != nullptr;
    const std::string before = had ? set : "";
    const std::string options = before + ":allocator_may_return_null=1:max_allocation_size_mb=1024";
    ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    const auto load = [&path] {
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        const rlim_t bound = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (1ull << 30);
        const struct rlimit limit = {bound, bound};
        if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(9);
        CZQString s("before");
        TooLargeForMemory file(S(path));
        errno = 0;
        const bool loaded = s.LoadFromFile(file, nullptr, nullptr);
        const int cause = errno;
        std::_Exit(loaded ? 1 : cause != ENOMEM ? 2 : tmoxtest::Text(s) != "before" ? 3 : file.IsOpen() ? 4 : 0);
    };
    EXPECT_EXIT(load(), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
    if (had) ::setenv("ASAN_OPTIONS", before.c_str(), 1);
    else ::unsetenv("ASAN_OPTIONS");
}

TEST(CZQStringLoad, AFileHandedInOpenIsNotLoaded) {
    TempDir t;
    const CZQString path = S(t.write("text", "one\ntwo\n"));
    // Closed: loaded, and closed again.
    CZQFile closed(path);
    CZQString s("before");
    ASSERT_TRUE(s.LoadFromFile(closed, nullptr, nullptr));
    EXPECT_STREQ(s.GetSafeStringPtr(), "one\ntwo\n");
    EXPECT_FALSE(closed.IsOpen());
    // Open (read-only or read-write): its second open fails, so nothing is
    // loaded and the file stays open where it stood.
    for (bool writable : {false, true}) {
        CZQFile open(path);
        ASSERT_TRUE(writable ? open.OpenReadWrite() : open.OpenReadOnly());
        char two[2];
        ASSERT_EQ(open.Read(two, 2), 2u);
        CZQString kept("before");
        int kind = -1;
        EXPECT_FALSE(kept.LoadFromFile(open, nullptr, &kind)) << writable;
        EXPECT_STREQ(kept.GetSafeStringPtr(), "before");
        EXPECT_EQ(kind, -1);
        EXPECT_TRUE(open.IsOpen());
        EXPECT_EQ(open.GetPosition64(), 2);
    }
}

}  // namespace
