/*
 * Exercises packing a file's data fork, resource fork and Finder information into one AppleSingle
 * or AppleDouble byte stream, unpacking it again, and the copy, rename, link, in-place replace and
 * program-folder helpers around it. Tests build a source in a temporary folder with MakeMacFile,
 * turn it into bytes with Packed, and feed those bytes, intact or altered, back through MemOf or a
 * CZQFile. The offsets in the layout and damaged-form tests come from one sample that packs to 143
 * bytes. Where a call must fail on an existing target, the target's old contents are checked too.
 * GetAppDir changes the working folder of the whole process, so its test puts that back at the
 * end.
 */
#include "foundation/files/ZQNativeMacFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/files/CZQFile.h"
#include "foundation/files/CZQMemFile.h"
#include "foundation/files/CZQRegistry.h"
#include "platform/MacForkStore.h"
#include "platform/MacPackedForm.h"
#include "support/TestSupport.h"

using tmoxtest::TempDir;

namespace {

// Takes the length from the string object, so a zero byte inside the text would survive. S below
// goes through c_str() and stops at the first zero byte, which is enough for paths.
std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString S(const std::string& s) { return CZQString::fromUTF8(s.c_str()); }

// Does no bounds check of its own, so the tests assert the size of b before they read from it.
uint32_t BE(const std::string& b, size_t at) {
    return tmoxmac::ReadBE32(reinterpret_cast<const uint8_t*>(b.data()) + at);
}

// Builds the 32-byte Finder information block, type in bytes 0 to 3 and creator in bytes 4 to 7.
// Both arguments need at least four characters, since memcpy takes four whatever their length. The
// non-zero bytes 8 and 31 let a comparison of the whole block notice lost flags or a cut tail.
std::string Finder(const char* type, const char* creator) {
    std::string f(32, '\0');
    std::memcpy(&f[0], type, 4);
    std::memcpy(&f[4], creator, 4);
    f[8] = 0x01;  // flags
    f[31] = 0x7F;  // the last extended byte
    return f;
}

// A file with the given data, resource fork and Finder information.
std::string MakeMacFile(const TempDir& dir, const std::string& name, const std::string& data, const std::string& fork,
                        const std::string& finder) {
    std::string path = dir.write(name, data);
    // The pointer is passed without a length, so finder has to be the whole 32-byte block. This is
    // EXPECT_TRUE because the ASSERT macros return without a value and would not compile in a
    // function that returns a string.
    EXPECT_TRUE(tmoxmac::WriteForkInfo(path, reinterpret_cast<const uint8_t*>(finder.data()), fork, nullptr));
    return path;
}

// Gives the packed bytes, or an empty string when packing fails. The caller owns the buffer that
// ConvertNativeMacToBuffer hands out, so it is copied and then deleted here.
std::string Packed(const std::string& path) {
    CZQMemFile* mem = nullptr;
    if (!ConvertNativeMacToBuffer(S(path), mem) || !mem) return std::string();
    std::string b(reinterpret_cast<const char*>(mem->GetContents()), mem->GetLength());
    delete mem;
    return b;
}

// The caller owns the result; the tests put it in a unique_ptr. Writing leaves the position at the
// end, so the file is rewound before a reader gets it. Empty input skips the write and gives an
// empty file.
CZQMemFile* MemOf(const std::string& bytes) {
    CZQMemFile* m = new CZQMemFile();
    if (!bytes.empty()) m->Write(bytes.data(), static_cast<unsigned int>(bytes.size()));
    m->SeekToBegin();
    return m;
}

// The process mask can be read only by setting it, so a throwaway value goes in and the old one is
// put back at once. The mask is shared by all threads, so a file created elsewhere between the two
// calls would get 022.
mode_t Umask() {
    mode_t m = umask(022);
    umask(m);
    return m;
}

}  // namespace

TEST(NativeMacPacking, LayoutWithAndWithoutData) {
    TempDir dir;
    std::string finder = Finder("TEXT", "ttxt");
    std::string path = MakeMacFile(dir, "abcde", std::string(20, 'd'), std::string(10, 'r'), finder);
    EXPECT_TRUE(IsFileNativeMac(S(path)));
    EXPECT_TRUE(IsFileAMacFile(S(path)));
    EXPECT_TRUE(IsMacFileMarkedAsText(S(path)));
    // 28 bytes of header, four table rows of 12 (76 so far), then name 5, Finder information 32,
    // resource fork 10 and data 20 make 143. GetMacFileSize has to agree with the real packed size
    // checked below.
    EXPECT_EQ(GetMacFileSize(S(path)), 143u);

    std::string b = Packed(path);
    ASSERT_EQ(b.size(), 143u);
    EXPECT_EQ(BE(b, 0), tmoxmac::kMagicAppleSingle);
    EXPECT_EQ(BE(b, 4), tmoxmac::kVersion2);
    EXPECT_EQ(b.substr(8, 16), std::string(16, '\0'));
    // The entry count is a 16-bit value at offset 24, followed by two zero bytes. Reading 32 bits
    // therefore gives the count shifted up by 16, and the table starts at 28.
    EXPECT_EQ(BE(b, 24), 4u << 16);
    // The expected table, in stored order: name, Finder information, resource fork, data. Each
    // offset is the previous offset plus the previous length, as in 76 + 5 = 81 and 81 + 32 = 113.
    struct {
        uint32_t id, offset, length;
    } rows[] = {{3, 76, 5}, {9, 81, 32}, {2, 113, 10}, {1, 123, 20}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(BE(b, 28 + 12 * i), rows[i].id);
        EXPECT_EQ(BE(b, 32 + 12 * i), rows[i].offset);
        EXPECT_EQ(BE(b, 36 + 12 * i), rows[i].length);
    }
    EXPECT_EQ(b.substr(76, 5), "abcde");
    EXPECT_EQ(b.substr(81, 32), finder);
    EXPECT_EQ(b.substr(113, 10), std::string(10, 'r'));
    EXPECT_EQ(b.substr(123, 20), std::string(20, 'd'));

    // Without data the form changes to AppleDouble and the data row disappears. The table is 12
    // bytes shorter, so the name starts at 28 + 36 = 64, the Finder information at 69 and the fork
    // at 101, ending at 111.
    std::string empty = MakeMacFile(dir, "fghij", "", std::string(10, 'r'), finder);
    std::string e = Packed(empty);
    ASSERT_EQ(e.size(), 111u);
    EXPECT_EQ(GetMacFileSize(S(empty)), 111u);
    EXPECT_EQ(BE(e, 0), tmoxmac::kMagicAppleDouble);
    EXPECT_EQ(BE(e, 24), 3u << 16);
    EXPECT_EQ(BE(e, 32), 64u);
    EXPECT_EQ(BE(e, 44), 69u);
    EXPECT_EQ(BE(e, 56), 101u);
}

TEST(NativeMacPacking, PlainFilesAndMissingFiles) {
    TempDir dir;
    std::string plain = dir.write("plain.txt", "hello");
    EXPECT_FALSE(IsFileNativeMac(S(plain)));
    EXPECT_FALSE(IsMacFileMarkedAsText(S(plain)));
    // A plain file is sized as if packed with all four rows: 28 + 48 + 32 = 108, then 9 bytes for
    // the name "plain.txt" and 5 for "hello".
    EXPECT_EQ(GetMacFileSize(S(plain)), 108u + 9 + 5);
    EXPECT_FALSE(IsFileNativeMac(S(dir.file("missing"))));
    EXPECT_EQ(GetMacFileSize(S(dir.file("missing"))), 0u);
    // Starts as a non-null dummy so that the check below proves the failing call itself stored
    // null. It must never be dereferenced or deleted.
    CZQMemFile* mem = reinterpret_cast<CZQMemFile*>(1);
    EXPECT_FALSE(ConvertNativeMacToBuffer(S(dir.file("missing")), mem));
    EXPECT_EQ(mem, nullptr);
    // A damaged companion: the file's information cannot be read.
    dir.write("._plain.txt", "not a packed form at all, just text.");
    EXPECT_FALSE(IsFileNativeMac(S(plain)));
    // The data file is still there and readable, yet the size is 0 rather than the 122 reported
    // before the companion appeared.
    EXPECT_EQ(GetMacFileSize(S(plain)), 0u);
}

// A file with a resource fork whose packed form would pass 4 GiB cannot be
// packed: its checksum is that of its plain contents.
TEST(NativeMacPacking, ChecksumOfAFileThatCannotBePackedIsThatOfItsContents) {
    TempDir dir;
    const std::string path = dir.write("huge.bin", "");
    // 4 GiB of zero bytes, sparse: no disk is used.
    if (truncate(path.c_str(), 4ll << 30) != 0) GTEST_SKIP() << "no sparse files here";
    ASSERT_TRUE(tmoxmac::WriteForkInfo(path, reinterpret_cast<const uint8_t*>(Finder("BINA", "ttxt").data()),
                                       "fork", nullptr));
    ASSERT_TRUE(IsFileNativeMac(S(path)));
    CZQMemFile* mem = nullptr;
    ASSERT_FALSE(ConvertNativeMacToBuffer(S(path), mem));
    // The checksum call must not fail just because packing does. text starts at 7 so that the 0
    // checked below is known to have been written by GetCRC32.
    CZQFile file{S(path)};
    unsigned int text = 7;
    EXPECT_EQ(file.GetCRC32(true, nullptr, &text), 0xD202EF8Du);  // the CRC-32 of 4 GiB of zeros
    EXPECT_EQ(text, 0u);                                          // binary
}

TEST(NativeMacPacking, UnpackRoundTripReplacesTheTarget) {
    TempDir dir;
    std::string finder = Finder("APPL", "ttxt");
    // The data holds a zero byte, so its length is given explicitly; any step that treated the
    // data as a C string would lose the last two bytes.
    std::string src = MakeMacFile(dir, "src.bin", std::string("da\0ta", 5), "resource bytes", finder);
    std::string packed = Packed(src);
    ASSERT_FALSE(packed.empty());
    // The old content is longer than the new data, so a target that was overwritten but not cut to
    // length would show leftover text. The 0640 mode is set to prove that unpacking keeps the
    // target's permissions.
    std::string target = dir.write("out.bin", "old content, longer than the new one");
    chmod(target.c_str(), 0640);
    std::unique_ptr<CZQMemFile> mem(MemOf(packed));
    ASSERT_TRUE(ConvertBufferToNativeMac(*mem, S(target)));
    EXPECT_EQ(TempDir::read(target), std::string("da\0ta", 5));
    std::string fork;
    ASSERT_TRUE(tmoxmac::ReadResourceFork(target, fork, nullptr));
    EXPECT_EQ(fork, "resource bytes");
    tmoxmac::ForkInfo info;
    ASSERT_TRUE(tmoxmac::GetForkInfo(target, info, nullptr));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(info.finderInfo), 32), finder);
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Packing the unpacked file gives the same bytes apart from the name.
    std::string again = Packed(target);
    // Sizes can be compared because "src.bin" and "out.bin" have names of equal length; the name
    // is part of the packed form.
    EXPECT_EQ(again.size(), packed.size());
}

TEST(NativeMacPacking, HostilePackedFormsLeaveTheTarget) {
    TempDir dir;
    std::string src = MakeMacFile(dir, "abcde", std::string(20, 'd'), std::string(10, 'r'), Finder("TEXT", "ttxt"));
    const std::string good = Packed(src);
    ASSERT_EQ(good.size(), 143u);
    // Takes the bytes by value and returns the altered copy, so good stays intact and calls can be
    // nested to change two fields.
    auto setBE = [](std::string b, size_t at, uint32_t v) {
        b[at] = static_cast<char>(v >> 24);
        b[at + 1] = static_cast<char>(v >> 16);
        b[at + 2] = static_cast<char>(v >> 8);
        b[at + 3] = static_cast<char>(v);
        return b;
    };
    // Table row i has its id at 28 + 12i, its offset at 32 + 12i and its length at 36 + 12i, so
    // the "+ 36" cases alter the data row (i = 3). A data length of 21 ends at 144, one past the
    // 143 bytes. In the wrap case 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits, which would pass a check
    // made on the wrapped sum.
    struct Row {
        const char* what;
        std::string bytes;
        bool dataReadable;  // the data-fork entry alone is sound
    } rows[] = {
        {"empty", "", false},
        {"header cut short", good.substr(0, 20), false},
        {"table cut short", good.substr(0, 40), false},
        {"bad magic", setBE(good, 0, 0x00051601), false},
        {"bad version", setBE(good, 4, 0x00010000), false},
        {"too many entries", setBE(good, 24, 0xFFFF0000), false},
        {"data offset past the end", setBE(good, 32 + 36, 5000), false},
        {"data length past the end", setBE(good, 36 + 36, 21), false},
        {"offset and length wrap", setBE(setBE(good, 32 + 36, 0xFFFFFFF0), 36 + 36, 0x20), false},
        {"fork data cut off", good.substr(0, 130), false},
        {"no name entry", setBE(good, 28, 7), true},
        {"short Finder information", setBE(good, 36 + 12, 8), true},
    };
    std::string target = dir.write("target", "precious");
    for (const auto& r : rows) {
        std::unique_ptr<CZQMemFile> mem(MemOf(r.bytes));
        EXPECT_FALSE(ConvertBufferToNativeMac(*mem, S(target))) << r.what;
        EXPECT_EQ(TempDir::read(target), "precious") << r.what;
        // A refused form must not leave a fork or Finder information on the target either, even
        // when its data was left alone.
        EXPECT_FALSE(IsFileNativeMac(S(target))) << r.what;

        std::string pf = dir.write("packed.bin", r.bytes);
        CZQFile in(S(pf)), out(S(dir.file("extracted")));
        // Extraction needs just the data row, so it succeeds for a form with no name or with short
        // Finder information, while the full conversion above refuses both.
        EXPECT_EQ(ExtractBinaryDataFromMacBinary(in, out), r.dataReadable) << r.what;
        if (r.dataReadable) {
            EXPECT_EQ(TempDir::read(dir.file("extracted")), std::string(20, 'd'));
        }
    }
}

TEST(NativeMacPacking, HeaderChecksAndDataExtraction) {
    TempDir dir;
    std::string src = MakeMacFile(dir, "abcde", "the data fork", "rsrc", Finder("TEXT", "ttxt"));
    std::string good = Packed(src);
    // The in-memory check accepts exactly the 28 header bytes and refuses 27. The check on a file,
    // further down, is stricter and wants at least one byte more.
    EXPECT_TRUE(HasMacBinaryHeader(good.data(), 28));
    EXPECT_FALSE(HasMacBinaryHeader(good.data(), 27));
    EXPECT_FALSE(HasMacBinaryHeader("plain text that is long enough to check", 39));

    std::string pf = dir.write("p.bin", good);
    CZQFile f(S(pf));
    EXPECT_TRUE(HasMacBinaryHeader(f));
    std::string exact = dir.write("h.bin", good.substr(0, 28));
    CZQFile h(S(exact));
    EXPECT_FALSE(HasMacBinaryHeader(h));  // must be longer than the header

    // As the old content is longer than the 13 bytes extracted, the comparison also proves that
    // the output file is cut to length.
    std::string outPath = dir.write("out.txt", "previous content that is longer than the data fork");
    CZQFile in(S(pf)), out(S(outPath));
    ASSERT_TRUE(ExtractBinaryDataFromMacBinary(in, out));
    EXPECT_EQ(TempDir::read(outPath), "the data fork");

    std::string noData = MakeMacFile(dir, "nodata", "", "rsrc", Finder("TEXT", "ttxt"));
    std::string nd = dir.write("nd.bin", Packed(noData));
    CZQFile in2(S(nd)), out2(S(dir.file("out2")));
    // With an empty data fork the packed form has no data row, so extraction reports failure
    // instead of producing an empty file.
    EXPECT_FALSE(ExtractBinaryDataFromMacBinary(in2, out2));
}

TEST(NativeMacCopy, NewAndReplacedTargets) {
    TempDir dir;
    std::string finder = Finder("TEXT", "ttxt");
    std::string src = MakeMacFile(dir, "src", "source data", "source fork", finder);

    std::string fresh = dir.file("fresh");
    // The last argument allows an existing target to be replaced. With false the copy still
    // succeeds here, because nothing is at the new path yet.
    ASSERT_TRUE(MacSafeFileCopy(S(src), S(fresh), false));
    EXPECT_EQ(TempDir::read(fresh), "source data");
    EXPECT_TRUE(IsFileNativeMac(S(fresh)));
    EXPECT_TRUE(IsMacFileMarkedAsText(S(fresh)));
    struct stat st;
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    // A new target gets the ordinary creation mode, for example 0644 under a mask of 022.
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~Umask());

    std::string existing = dir.write("existing", "keep me");
    // 0604 differs from the 0644 that a mask of 022 would give a new file, so finding it after the
    // copy shows the replaced file's own mode was kept.
    chmod(existing.c_str(), 0604);
    EXPECT_FALSE(MacSafeFileCopy(S(src), S(existing), false));
    EXPECT_EQ(TempDir::read(existing), "keep me");
    ASSERT_TRUE(MacSafeFileCopy(S(src), S(existing), true));
    EXPECT_EQ(TempDir::read(existing), "source data");
    ASSERT_EQ(stat(existing.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);

    // A plain source replaces a Mac target whole: its old fork goes too.
    std::string plain = dir.write("plain", "plain data");
    ASSERT_TRUE(MacSafeFileCopy(S(plain), S(existing), true));
    EXPECT_FALSE(IsFileNativeMac(S(existing)));
    EXPECT_NE(access(dir.file("._existing").c_str(), F_OK), 0);

    // A failing copy leaves the target as it was.
    EXPECT_FALSE(MacSafeFileCopy(S(dir.file("missing")), S(existing), true));
    EXPECT_EQ(TempDir::read(existing), "plain data");
}

TEST(NativeMacCopy, RenameKeepsForksAndRefusesToClobber) {
    TempDir dir;
    std::string src = MakeMacFile(dir, "a", "A data", "A fork", Finder("TEXT", "ttxt"));
    std::string other = dir.write("b", "B");
    // Refusal must come before anything moves: the same source is renamed successfully two lines
    // further down, with its fork still attached.
    EXPECT_FALSE(MacSafeFileRename(S(src), S(other), false));
    EXPECT_EQ(TempDir::read(other), "B");
    ASSERT_TRUE(MacSafeFileRename(S(src), S(dir.file("c")), false));
    EXPECT_NE(access(src.c_str(), F_OK), 0);
    // The fork companion has to move along with the file; one left behind would attach itself to a
    // later file named "a".
    EXPECT_NE(access(dir.file("._a").c_str(), F_OK), 0);
    std::string fork;
    ASSERT_TRUE(tmoxmac::ReadResourceFork(dir.file("c"), fork, nullptr));
    EXPECT_EQ(fork, "A fork");
    ASSERT_TRUE(MacSafeFileRename(S(dir.file("c")), S(other), true));
    EXPECT_EQ(TempDir::read(other), "A data");
    EXPECT_TRUE(IsFileNativeMac(S(other)));
}

TEST(NativeMacLinks, LinkFromFirstLine) {
    TempDir dir;
    std::string work = dir.path() + "/work";
    dir.write("work/sub/placeholder", "");
    // The link to be made sits in work/sub. With the work folder given, "../x" stays inside work
    // and is accepted, while "../../x" leaves it and is refused. Without it, "../x" is refused
    // too. The control-character content is written as two literals because "\x01b" would be read
    // as the single escape 0x1b.
    struct Row {
        const char* content;
        bool withWorkFolder;
        const char* target;  // null: refused
    } rows[] = {
        {"target.txt\n", false, "target.txt"},
        {"target.txt\r\nsecond line", false, "target.txt"},
        {"real/../x", false, "real/../x"},  // ".." after a folder that is there
        {"inner/../x", false, nullptr},     // after a name that is not (a link to come would decide)
        {"../x", false, nullptr},
        {"../x", true, "../x"},
        {"../../x", true, nullptr},
        {"/etc/passwd", true, nullptr},
        {"a\x01" "b", true, nullptr},
        {"", true, nullptr},
        {"\n", true, nullptr},
    };
    CZQString workFolder = S(work);
    // Creates work/sub/real for the "real/../x" row; work/sub/inner is deliberately never made.
    // The plain "target.txt" is not made either, so a link may point at nothing.
    dir.write("work/sub/real/kept", "x");
    for (const auto& r : rows) {
        // Rebuilt for each row, since a successful row turns this path into a link and removes it
        // at the end.
        std::string local = dir.write("work/sub/link", "a regular file");
        std::string temp = dir.write("temp", r.content);
        CZQString error;
        bool ok = MakeSymbolicLinkFromFile(S(temp), S(local), r.withWorkFolder ? &workFolder : nullptr, error);
        if (!r.target) {
            EXPECT_FALSE(ok) << r.content;
            EXPECT_FALSE(error.IsEmpty());
            EXPECT_EQ(TempDir::read(local), "a regular file") << r.content;
            continue;
        }
        ASSERT_TRUE(ok) << r.content << ": " << Str(error);
        char buf[PATH_MAX];
        // readlink adds no terminating zero, so the string below is built from the returned
        // length.
        ssize_t n = readlink(local.c_str(), buf, sizeof buf);
        ASSERT_GT(n, 0);
        EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), r.target);
        EXPECT_EQ(access(temp.c_str(), F_OK), 0);  // the temporary file stays
        unlink(local.c_str());
    }
    // A folder in the way is left alone.
    dir.write("work/sub/dir/inside", "x");
    std::string temp = dir.write("temp", "t\n");
    CZQString error;
    EXPECT_FALSE(MakeSymbolicLinkFromFile(S(temp), S(dir.path() + "/work/sub/dir"), nullptr, error));
    EXPECT_EQ(TempDir::read(dir.path() + "/work/sub/dir/inside"), "x");
}

// Replacing a file's contents (a text pane's save, a saved list or image)
// writes that file: a second name for it (a hard link) sees the new
// contents, an extended attribute on it (an access list is one) and its mode
// stay; a write that does not fit leaves the old contents under both names.
TEST(NativeMacReplace, ReplaceFileContentsKeepsTheFileItsOtherNamesAndItsAttributes) {
    const struct Row {
        const char* state;
        bool secondName, attribute;
    } rows[] = {{"with a second name", true, false}, {"with an attribute", false, true}, {"with both", true, true}};
    for (const Row& row : rows) {
        // The failing pass writes 5000 bytes under a limit of 64. The old text is 16 bytes, so
        // putting it back still fits within the limit.
        for (const bool fits : {true, false}) {
            SCOPED_TRACE(std::string(row.state) + (fits ? "" : ", too big"));
            TempDir t;
            const std::string path = t.write("dot/f.txt", "the user's text\n");
            const std::string other = t.file("other.txt");
            ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
            if (row.secondName) {
                ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
            }
            // GTEST_SKIP returns from the test, so on such a file system the rows after the first
            // are not run.
            if (row.attribute && ::setxattr(path.c_str(), "user.note", "kept", 4, 0) != 0)
                GTEST_SKIP() << "the file system refuses user attributes";
            struct stat before, after;
            ASSERT_EQ(::stat(path.c_str(), &before), 0);
            const std::string fresh = fits ? std::string("new text\n") : std::string(5000, 'n');
            bool replaced;
            {
                tmoxtest::FileSizeLimit limit(fits ? 1 << 20 : 64);
                replaced = ReplaceFileContents(S(path), fresh.data(), fresh.size());
            }
            EXPECT_EQ(replaced, fits);
            const std::string expected = fits ? fresh : std::string("the user's text\n");
            EXPECT_EQ(TempDir::read(path), expected);
            if (row.secondName) {
                EXPECT_EQ(TempDir::read(other), expected);
            }
            ASSERT_EQ(::stat(path.c_str(), &after), 0);
            // An unchanged inode number proves the contents were written into the existing file.
            // Renaming a new file over the path would change it, and the second name would keep
            // the old text.
            EXPECT_EQ(after.st_ino, before.st_ino) << "the same file";
            EXPECT_EQ(after.st_mode & 07777, 0640u);
            if (row.attribute) {
                char got[16] = {};
                const ssize_t n = ::getxattr(path.c_str(), "user.note", got, sizeof got);
                // A failed read returns -1, which must not be cast to a size; the "(none)" text
                // turns it into an ordinary mismatch.
                EXPECT_EQ(n >= 0 ? std::string(got, static_cast<size_t>(n)) : std::string("(none)"), "kept");
            }
            // The file has a folder of its own, with the second name outside it, so any extra
            // entry here is a leftover.
            EXPECT_EQ(tmoxtest::Names(t.file("dot")), std::vector<std::string>{"f.txt"}) << "no temporary is left";
        }
    }
}

TEST(NativeMacAppDir, ProgramFolderAndSetting) {
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    CZQString folder;
    // A program name without a slash says nothing about its folder, so the result is expected to
    // be that of the running executable, with the final slash kept.
    GetAppDir(folder, S("ignored-without-slash"), nullptr);
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    std::string e(exe, static_cast<size_t>(n));
    EXPECT_EQ(Str(folder), e.substr(0, e.rfind('/') + 1));

    TempDir dir;
    std::string conf = dir.write("s.conf", "ApplicationDirectory:" + dir.path() + "\n");
    CZQRegistry reg(CZQRegistryInd::kDialogLayouts, CZQRegistryInd::kLocationSystem, conf.c_str());
    ASSERT_TRUE(reg.Init());
    // The configured folder wins over the one in the program path. It is returned as written, with
    // a slash added, and it also becomes the working folder.
    GetAppDir(folder, S("/usr/bin/x"), &reg);
    EXPECT_EQ(Str(folder), dir.path() + "/");
    char now[PATH_MAX];
    ASSERT_NE(getcwd(now, sizeof now), nullptr);
    char real[PATH_MAX];
    // getcwd reports a path with links resolved, while the temporary folder's path may go through
    // one, so the comparison needs the resolved form.
    ASSERT_NE(realpath(dir.path().c_str(), real), nullptr);
    EXPECT_EQ(std::string(now), std::string(real));

    // A program path with a folder names that folder (the working folder
    // changed to it, as the system reports it), also when the program runs
    // from elsewhere through a link; a folder that cannot be entered stays
    // as written.
    dir.write("bin/prog", "x");
    GetAppDir(folder, S(dir.path() + "/bin/prog"), nullptr);
    EXPECT_EQ(Str(folder), std::string(real) + "/bin/");
    GetAppDir(folder, S("/no/such/folder/prog"), nullptr);
    EXPECT_EQ(Str(folder), "/no/such/folder/");
    // Restored before the temporary folder's object goes out of scope, so that later tests do not
    // inherit a working folder inside it.
    ASSERT_EQ(chdir(cwd), 0);
}

TEST(NativeMacErrors, Texts) {
    struct Row {
        short code;
        // Two codes may share a text, as -35 and -28 do. The neighbour -29 gives "other", which
        // shows that codes are matched singly and not by range.
        const char* text;
    } rows[] = {{0, "noErr"},
                {-43, "File or directory not found; incomplete pathname"},
                {-35, "Volume not found"},
                {-28, "Volume not found"},
                {-61, "Read/ write permission doesn't allow writing."},
                {-1304, "Catalog has changed and catalog position record may be invalid"},
                {-29, "other"},
                {1, "other"}};
    for (const auto& r : rows) EXPECT_STREQ(_GetTextForMacErr(r.code), r.text) << r.code;
}
