/*
 * Checks the in-memory file and the read-only window onto a disk file through the read, seek, line
 * and CRC calls that both offer. Expected checksums come from CZQFile::baseCRC32 run over the same
 * bytes, and results on disk are read back through TempDir. The steps within a test depend on
 * their order, since one object carries its position, length and contents from one line to the
 * next. The window tests share a fixture that writes its data file before each test.
 */
#include "foundation/files/CZQMemFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

using tmoxtest::TempDir;

namespace {

CZQString S(const std::string& s) { return CZQString(s.c_str()); }

// The seed of 0 makes this a checksum of the whole string, comparable with the CRCs that the file
// classes report.
unsigned int Crc(const std::string& bytes) {
    unsigned int crc = 0;
    return CZQFile::baseCRC32(bytes.data(), static_cast<int>(bytes.size()), crc);
}

// Takes the length from the object, so the buffer needs no terminator and NUL bytes would be kept.
std::string Contents(CZQMemFile& m) {
    return std::string(reinterpret_cast<const char*>(m.GetContents()), m.GetLength());
}

TEST(CZQMemFile, WritesGrowByTheStepAndOverwriteInPlace) {
    CZQMemFile m;
    EXPECT_STREQ(m.GetFileName().GetSafeStringPtr(), "MemoryFile");
    EXPECT_TRUE(m.IsMemFile());
    EXPECT_FALSE(m.IsSubFile());
    EXPECT_EQ(m.Write("0123456789", 10), 10u);
    // Writing 10 bytes leaves 522 allocated, 512 more than needed, while the length counts just
    // the bytes written.
    EXPECT_EQ(m.GetAllocatedSize(), 522u);
    EXPECT_EQ(m.GetLength(), 10u);
    EXPECT_EQ(m.GetPosition(), 10u);
    EXPECT_EQ(m.Write(nullptr, 3), 0u);

    EXPECT_TRUE(m.SeekTo(2));
    EXPECT_EQ(m.Write("ab", 2), 2u);
    EXPECT_EQ(m.GetLength(), 10u);
    EXPECT_EQ(Contents(m), "01ab456789");
    EXPECT_TRUE(m.SeekTo(8));
    // From position 8 of 10, the first two bytes replace the old ones and the third extends the
    // length to 11.
    m.Write("XYZ", 3);
    EXPECT_EQ(Contents(m), "01ab4567XYZ");

    // A target past the end succeeds but is clamped to the length, 11.
    EXPECT_TRUE(m.SeekTo(100));
    EXPECT_EQ(m.GetPosition(), 11u);
    // The offset is added to the length, and a result outside the contents is refused: 11 + 1 = 12
    // and 11 - 12 = -1 fail, while 11 - 11 = 0 passes.
    EXPECT_FALSE(m.SeekToEnd(1));
    EXPECT_FALSE(m.SeekToEnd(-12));
    EXPECT_TRUE(m.SeekToEnd(-11));
    EXPECT_EQ(m.GetPosition(), 0u);
    // Cut to 32 bits this offset would become 0 and pass, so the refusal shows that the full value
    // is checked.
    EXPECT_FALSE(m.SeekTo64(0x100000000LL));
    EXPECT_FALSE(m.SeekTo64(-1));
    EXPECT_TRUE(m.SeekToEnd64(-1));
    EXPECT_EQ(m.GetPosition64(), 10);
}

TEST(CZQMemFile, OpenModes) {
    CZQMemFile m;
    m.Write("data", 4);
    ASSERT_TRUE(m.OpenReadOnly());
    EXPECT_EQ(m.GetPosition(), 0u);
    ASSERT_TRUE(m.OpenReadWrite());
    EXPECT_EQ(m.GetPosition(), 4u) << "read-write keeps contents and appends";
    m.Write("+", 1);
    EXPECT_EQ(Contents(m), "data+");
    m.Close();
    EXPECT_EQ(m.GetLength(), 5u) << "closing keeps the contents";
    // Opening with create empties the file, unlike the read-write open above.
    ASSERT_TRUE(m.OpenReadWriteCreate());
    EXPECT_EQ(m.GetLength(), 0u);
    EXPECT_TRUE(m.Exists());
    EXPECT_FALSE(m.Rename(S("/tmp/x"), true));
    m.Write("z", 1);
    EXPECT_TRUE(m.Remove());
    EXPECT_EQ(m.GetLength(), 0u);
    EXPECT_EQ(m.GetContents(), nullptr);
}

TEST(CZQMemFile, ReadsAndLines) {
    CZQMemFile m;
    std::string text = "one\rtwo\nthree";
    m.Write(text.data(), static_cast<unsigned int>(text.size()));
    m.SeekToBegin();
    CZQString line;
    // LF alone ends a line: the CR stays in the text, and the count of 8 includes the LF.
    EXPECT_EQ(m.ReadString(line), 8u);
    EXPECT_STREQ(line.GetSafeStringPtr(), "one\rtwo\n");
    EXPECT_FALSE(m.IsEOF());
    EXPECT_EQ(m.ReadString(line), 5u);
    EXPECT_STREQ(line.GetSafeStringPtr(), "three");
    EXPECT_TRUE(m.IsEOF());
    // At the end the string is cleared, so the previous line is not left in it.
    EXPECT_EQ(m.ReadString(line), 0u);
    EXPECT_TRUE(line.IsEmpty());

    m.SeekToBegin();
    char buf[32];
    EXPECT_EQ(m.Read(buf, 3), 3u);
    EXPECT_FALSE(m.IsEOF());
    // After 3 of the 13 bytes, 10 remain, so the larger request is cut short.
    EXPECT_EQ(m.Read(buf, 100), 10u);
    EXPECT_TRUE(m.IsEOF());
    EXPECT_EQ(m.Read(buf, 1), 0u);

    m.SeekToBegin();
    EXPECT_EQ(m.ReadLn(buf, sizeof buf), 8u);
    EXPECT_EQ(std::string(buf, 8), "one\rtwo\n");
    // A small buffer splits the line: "th" fills both bytes, with none kept for a terminator, and
    // the next call returns "ree".
    EXPECT_EQ(m.ReadLn(buf, 2), 2u);
    EXPECT_EQ(m.ReadLn(buf, sizeof buf), 3u);
    EXPECT_TRUE(m.IsEOF());
    EXPECT_EQ(m.ReadLn(buf, sizeof buf), 0u);

    CZQMemFile empty;
    EXPECT_EQ(empty.Read(buf, 4), 0u);
    EXPECT_TRUE(empty.IsEOF());
    EXPECT_EQ(empty.GetCRC32(false, nullptr, nullptr), 0u);
    EXPECT_EQ(empty.GetTextCRC32(nullptr), 0u);
}

TEST(CZQMemFile, LoadsFromDiskAndWritesBack) {
    TempDir t;
    std::string bytes = "line\r\nnext\n";
    std::string path = t.write("src", bytes);
    CZQMemFile m{S(path)};
    EXPECT_STREQ(m.GetFileName().GetSafeStringPtr(), "MemoryFile");
    EXPECT_EQ(Contents(m), bytes);
    unsigned int text = 0;
    EXPECT_EQ(m.GetCRC32(false, nullptr, &text), Crc(bytes));
    // In the text checksum CRLF and a lone LF each count as one CR, so both line-end styles give
    // the same value.
    EXPECT_EQ(text, Crc("line\rnext\r"));
    char buf[64];
    m.OpenReadOnly();
    EXPECT_EQ(m.Read(buf, static_cast<unsigned int>(bytes.size())), bytes.size());
    EXPECT_TRUE(m.IsEOF()) << "a read of exactly the size reaches the end";

    CZQMemFile copy;
    unsigned int crc = 0;
    EXPECT_TRUE(copy.CreateFromMemFile(m, &crc));
    EXPECT_EQ(crc, Crc(bytes));
    EXPECT_EQ(Contents(copy), bytes);
    EXPECT_TRUE(m.CreateFromMemFile(m, nullptr)) << "copying onto itself keeps the contents";
    EXPECT_EQ(Contents(m), bytes);

    CZQFile out(S(t.file("out")));
    crc = 0;
    EXPECT_TRUE(out.CreateFromMemFile(copy, &crc));
    EXPECT_EQ(TempDir::read(t.file("out")), bytes);
    EXPECT_EQ(crc, Crc(bytes));

    CZQMemFile stolen;
    // The contents move instead of being copied, which leaves the source with length 0 and a null
    // buffer.
    stolen.StealContentsFrom(copy);
    EXPECT_EQ(Contents(stolen), bytes);
    EXPECT_EQ(copy.GetLength(), 0u);
    EXPECT_EQ(copy.GetContents(), nullptr);

    CZQFile missing(S(t.file("missing")));
    crc = 1;
    EXPECT_FALSE(stolen.CreateFromFile(missing, &crc));
}

// Supplies 300 bytes of repeating a to z with one LF at offset 150, which a window starting at 100
// sees at its own offset 50.
class SubFileTest : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 300; ++i) m_bytes += static_cast<char>('a' + i % 26);
        m_bytes[150] = '\n';
        m_path = m_dir.write("data", m_bytes);
    }
    TempDir m_dir;
    std::string m_bytes;
    std::string m_path;
};

TEST_F(SubFileTest, WindowReadsStayInside) {
    CZQSubFile sub(S(m_path), 100, 100);
    EXPECT_TRUE(sub.IsSubFile());
    EXPECT_EQ(sub.GetLength(), 100u);
    // The checksum needs no prior open and leaves the file closed.
    EXPECT_EQ(sub.GetCRC32(true, nullptr, nullptr), Crc(m_bytes.substr(100, 100)));
    EXPECT_FALSE(sub.IsOpen());

    EXPECT_FALSE(sub.Open(0x44)) << "only plain read-only is accepted";
    ASSERT_TRUE(sub.OpenReadOnly());
    EXPECT_EQ(sub.GetPosition(), 0u);
    char buf[256];
    EXPECT_EQ(sub.Read(buf, 30), 30u);
    EXPECT_EQ(std::string(buf, 30), m_bytes.substr(100, 30));
    EXPECT_FALSE(sub.IsEOF());
    // 30 + 70 uses up the window's 100 bytes; the file goes on for another 100, which must not be
    // returned.
    EXPECT_EQ(sub.Read(buf, 200), 70u);
    EXPECT_TRUE(sub.IsEOF());
    EXPECT_EQ(sub.Read(buf, 10), 0u);

    // Counted from the window's end, not the file's: 100 - 10 = 90.
    EXPECT_TRUE(sub.SeekToEnd(-10));
    EXPECT_EQ(sub.GetPosition(), 90u);
    EXPECT_EQ(sub.Read(buf, 10), 10u);
    EXPECT_TRUE(sub.IsEOF());
    EXPECT_EQ(sub.Read(buf, 10), 0u);

    // A seek past the window reads nothing rather than wrapping around.
    EXPECT_TRUE(sub.SeekTo(150));
    EXPECT_EQ(sub.Read(buf, 10), 0u);
    EXPECT_TRUE(sub.IsEOF());

    // Lines stop at the window's end: the LF at 150 is inside, the rest of the
    // file is not.
    sub.SeekTo(40);
    CZQString line;
    // File offsets 140 to 150 make 11 bytes with the LF, then 151 to 199 make 49.
    EXPECT_EQ(sub.ReadString(line), 11u);
    EXPECT_EQ(std::string(line.GetSafeStringPtr()), m_bytes.substr(140, 11));
    EXPECT_EQ(sub.ReadString(line), 49u);
    EXPECT_EQ(std::string(line.GetSafeStringPtr()), m_bytes.substr(151, 49));
    EXPECT_TRUE(sub.IsEOF());
}

TEST_F(SubFileTest, WritingOperationsAreRefused) {
    CZQSubFile sub(S(m_path), 0, 10);
    EXPECT_FALSE(sub.OpenReadWrite());
    EXPECT_FALSE(sub.OpenReadWriteCreate());
    EXPECT_EQ(sub.Write("x", 1), 0u);
    EXPECT_EQ(sub.WriteString("x", 3), 0u);
    EXPECT_FALSE(sub.Remove());
    EXPECT_FALSE(sub.Rename(S(m_path + ".2"), true));
    EXPECT_TRUE(sub.IsReadOnly());
    EXPECT_TRUE(sub.Exists());
    CZQMemFile m;
    EXPECT_FALSE(sub.CreateFromMemFile(m, nullptr));
    // A refusal must also leave the disk file untouched, so the whole file is compared.
    EXPECT_EQ(TempDir::read(m_path), m_bytes);
}

TEST_F(SubFileTest, BOMAndTextCRCOfTheWindow) {
    std::string bytes = "xx\xEF\xBB\xBF" "a\r\nb";
    std::string path = m_dir.write("bom", bytes);
    // The file has 9 bytes, so this window runs one byte past its end and holds just 7.
    CZQSubFile sub(S(path), 2, 8);
    EXPECT_EQ(sub.GetFileBOM(), CZQFile::fbUTF8);
    // The three mark bytes count in the checksum too.
    EXPECT_EQ(sub.GetTextCRC32(nullptr), Crc("\xEF\xBB\xBF" "a\rb"));
    // One byte is left at offset 8, too few for a mark.
    CZQSubFile edge(S(path), 8, 100);
    EXPECT_EQ(edge.GetFileBOM(), CZQFile::fbNone);
}

}  // namespace
