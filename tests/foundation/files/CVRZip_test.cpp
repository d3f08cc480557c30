/*
 * Unpacks and packs zip archives through CVRZip and checks names, contents, dates and error texts,
 * with minizip used directly to write the test archives and to list the results. The first
 * UnzipFile of an object makes a private folder below /tmp; later calls on that object extract
 * into the same one. The folder is handed back even when an entry fails, which lets the tests
 * inspect what remains. The fixture removes the folder of its own m_zip, so a test that makes
 * further CVRZip objects has to remove theirs itself.
 */
#include "foundation/files/CVRZip.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "foundation/files/ZQFileSystem.h"
#include "support/TestSupport.h"

namespace {

std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString S(const std::string& s) { return CZQString::fromUTF8(s.c_str()); }

// A name ending in '/' with empty bytes makes a folder entry.
struct Entry {
    std::string name;
    std::string bytes;
};

// Builds an archive with minizip's own writer, names taken as given.
void WriteArchive(const std::string& path, const std::vector<Entry>& entries, int year = 2021) {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    for (const auto& e : entries) {
        zip_fileinfo zi;
        // Zeroing also clears dosDate, and with that at 0 minizip takes the date from tmz_date.
        std::memset(&zi, 0, sizeof zi);
        zi.tmz_date.tm_year = static_cast<uInt>(year);
        // Months count from 0, so 5 is June, while the year is given in full.
        zi.tmz_date.tm_mon = 5;
        zi.tmz_date.tm_mday = 14;
        zi.tmz_date.tm_hour = 12;
        ASSERT_EQ(zipOpenNewFileInZip64(zf, e.name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        // An entry without data is still opened and closed, so it appears in the archive.
        if (!e.bytes.empty()) {
            ASSERT_EQ(zipWriteInFileInZip(zf, e.bytes.data(), static_cast<unsigned>(e.bytes.size())), ZIP_OK);
        }
        ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

std::vector<std::string> EntryNames(const std::string& path) {
    std::vector<std::string> names;
    unzFile uf = unzOpen64(path.c_str());
    // An archive that cannot be opened gives an empty list, the same as one without entries.
    if (!uf) return names;
    for (int rc = unzGoToFirstFile(uf); rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
        char name[300];
        unzGetCurrentFileInfo64(uf, nullptr, name, sizeof name, nullptr, 0, nullptr, 0);
        names.push_back(name);
    }
    unzClose(uf);
    return names;
}

// The extraction folder is removed with the test.
class ZipTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The folder is empty when the test unpacked nothing with m_zip; the check keeps an empty
        // path away from RemoveTree.
        if (!m_zip.GetExtractionFolder().IsEmpty()) tmoxtest::RemoveTree(Str(m_zip.GetExtractionFolder()));
    }
    tmoxtest::TempDir m_dir;
    CVRZip m_zip;
};

}  // namespace

TEST_F(ZipTest, ExtractsFoldersFilesAndDates) {
    std::string archive = m_dir.file("a.zip");
    // The folder entry stands before the file in it. The binary content starts with a NUL, so its
    // length is passed explicitly.
    WriteArchive(archive, {{"docs/", ""}, {"docs/a.txt", "alpha\n"}, {"top.bin", std::string("\0\1\2", 3)}});
    CZQString path = S(archive), folder;
    ASSERT_TRUE(m_zip.UnzipFile(path, folder)) << Str(m_zip.GetErrorText());
    std::string f = Str(folder);
    ASSERT_EQ(f.compare(0, 5, "/tmp/"), 0);
    ASSERT_EQ(f.back(), '/');
    struct stat st;
    ASSERT_EQ(stat(f.c_str(), &st), 0);
    // The mask 077 picks the rights of the group and of others; none of them may be set.
    EXPECT_EQ(st.st_mode & 077, 0u) << "the extraction folder is private";
    EXPECT_EQ(tmoxtest::TempDir::read(f + "docs/a.txt"), "alpha\n");
    EXPECT_EQ(tmoxtest::TempDir::read(f + "top.bin"), std::string("\0\1\2", 3));
    ASSERT_EQ(stat((f + "docs/a.txt").c_str(), &st), 0);
    struct tm t;
    // Zip dates are local time without a zone, hence localtime_r. tm_year counts from 1900, so
    // 2021 reads as 121.
    localtime_r(&st.st_mtime, &t);
    EXPECT_EQ(t.tm_year, 121);
    EXPECT_EQ(t.tm_mon, 5);
    EXPECT_EQ(t.tm_mday, 14);
    EXPECT_EQ(t.tm_hour, 12);
}

TEST_F(ZipTest, SecondArchiveSameFolderAndTruncates) {
    std::string a = m_dir.file("a.zip"), b = m_dir.file("b.zip");
    WriteArchive(a, {{"x.txt", "a much longer first version\n"}});
    WriteArchive(b, {{"x.txt", "short\n"}, {"y.txt", "y"}});
    CZQString pa = S(a), pb = S(b), f1, f2;
    ASSERT_TRUE(m_zip.UnzipFile(pa, f1));
    ASSERT_TRUE(m_zip.UnzipFile(pb, f2));
    // One object keeps one folder. The second x.txt is shorter than the first, so leftovers of the
    // earlier text would show in the next check.
    EXPECT_EQ(Str(f1), Str(f2));
    EXPECT_EQ(tmoxtest::TempDir::read(Str(f2) + "x.txt"), "short\n");
    EXPECT_EQ(tmoxtest::TempDir::read(Str(f2) + "y.txt"), "y");
}

// A second archive into the same folder that fails on an entry the first
// one extracted leaves the first one's file as it was, and nothing of its own.
TEST_F(ZipTest, FailedEntryLeavesTheEarlierArchivesFile) {
    const std::string big(20000, 'z');
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "earlier file read-only" : "earlier file writable");
        // A new object for each pass gives each its own folder, so the read-only file of one
        // cannot affect the other.
        CVRZip zip;
        std::string a = m_dir.file("first.zip"), b = m_dir.file("second.zip");
        ::unlink(a.c_str());
        ::unlink(b.c_str());
        WriteArchive(a, {{"x.txt", "the first archive's text\n"}});
        WriteArchive(b, {{"x.txt", big}, {"y.txt", "never"}});
        CZQString pa = S(a), pb = S(b), f1, f2;
        ASSERT_TRUE(zip.UnzipFile(pa, f1)) << Str(zip.GetErrorText());
        const std::string f = Str(f1);
        if (readOnly) {
            ASSERT_EQ(::chmod((f + "x.txt").c_str(), 0444), 0);
        }
        // Lowered only after the first archive is in place. In the second, x.txt inflates to 20000
        // bytes, goes past 10000 and fails, so y.txt behind it is not reached.
        zip.SetMaxFileSize(10000);
        EXPECT_FALSE(zip.UnzipFile(pb, f2));
        EXPECT_EQ(Str(f2), f);
        EXPECT_EQ(tmoxtest::TempDir::read(f + "x.txt"), "the first archive's text\n");
        struct stat st;
        ASSERT_EQ(::stat((f + "x.txt").c_str(), &st), 0);
        // The earlier file must also keep its permissions: write bits are absent exactly in the
        // pass that removed them.
        EXPECT_EQ((st.st_mode & 0222) == 0, readOnly);
        std::vector<std::string> left;
        if (DIR* d = ::opendir(f.c_str())) {
            while (const dirent* e = ::readdir(d))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                    left.push_back(e->d_name);
            ::closedir(d);
        }
        // Anything besides x.txt would be a temporary left over from the failed entry, or y.txt
        // extracted after the failure.
        EXPECT_EQ(left, std::vector<std::string>{"x.txt"});
        tmoxtest::RemoveTree(f);
    }
}

// A name as long as the folder allows is extracted, also where the name of
// its temporary would be longer than that, and over an earlier archive's file
// (writable or read-only); a longer one fails cleanly and leaves nothing.
TEST_F(ZipTest, LongNamesUpToTheFoldersLimit) {
    struct Row {
        size_t length;
        bool extracts;
    } rows[] = {
        {244, true},  // the longest whose temporary can carry it in its own name
        {245, true},
        {255, true},  // the longest this folder takes
        {256, false},
    };
    for (const Row& r : rows) {
        for (const bool readOnly : {false, true}) {
            // With 256 characters the first archive leaves no file to make read-only, so a second
            // pass would repeat the first.
            if (readOnly && !r.extracts) continue;
            SCOPED_TRACE(std::to_string(r.length) +
                         (readOnly ? " over a read-only file" : " over a writable file"));
            const std::string name(r.length, 'n');
            CVRZip zip;
            std::string a = m_dir.file("first.zip"), b = m_dir.file("second.zip");
            ::unlink(a.c_str());
            ::unlink(b.c_str());
            WriteArchive(a, {{"x.txt", "x"}, {name, "the first archive's text\n"}});
            WriteArchive(b, {{name, "the second archive's text\n"}});
            CZQString pa = S(a), pb = S(b), f1, f2;
            // In the failing row x.txt precedes the long name, so it is already extracted and must
            // be the only file in the folder afterwards.
            EXPECT_EQ(zip.UnzipFile(pa, f1), r.extracts) << Str(zip.GetErrorText());
            const std::string f = Str(f1);
            // The paths below are built by appending to f. Were it empty, they would no longer
            // point into the extraction folder, so the test stops here.
            ASSERT_FALSE(f.empty());
            std::vector<std::string> expected{"x.txt"};
            if (r.extracts) {
                EXPECT_EQ(tmoxtest::TempDir::read(f + name), "the first archive's text\n");
                if (readOnly) {
                    EXPECT_EQ(::chmod((f + name).c_str(), 0444), 0);
                }
                // The earlier file's missing write permission must not stop a later archive from
                // replacing it.
                EXPECT_TRUE(zip.UnzipFile(pb, f2)) << Str(zip.GetErrorText());
                EXPECT_EQ(tmoxtest::TempDir::read(f + name), "the second archive's text\n");
                expected.push_back(name);
            } else {
                const std::string err = Str(zip.GetErrorText());
                EXPECT_NE(err.find("Opening file ["), std::string::npos) << err;
                EXPECT_NE(err.find("] for writing failed."), std::string::npos) << err;
            }
            // The long name was added last but sorts before "x.txt", as 'n' comes before 'x'.
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(tmoxtest::Names(f), expected) << "no temporary is left behind";
            tmoxtest::RemoveTree(f);
        }
    }
}

TEST_F(ZipTest, HostileEntryNamesAreRefused) {
    // A backslash counts as a separator just like a slash. "a/../../x.txt" goes down one level and
    // up two, so it ends above the folder. The last name is an 'a' followed by the control byte
    // 0x1B, since the hex escape takes in the 'b'; it is refused with the same message as the
    // climbing names.
    const char* names[] = {"../x.txt", "/../x.txt", "a/../../x.txt", "..\\x.txt", "a\\..\\..\\x.txt", "..", "a\x01b"};
    for (const char* name : names) {
        CVRZip zip;
        std::string archive = m_dir.file("h.zip");
        WriteArchive(archive, {{"ok.txt", "fine"}, {name, "escaped"}});
        CZQString path = S(archive), folder;
        EXPECT_FALSE(zip.UnzipFile(path, folder)) << name;
        std::string err = Str(zip.GetErrorText());
        EXPECT_NE(err.find("outside the extraction folder"), std::string::npos) << name << ": " << err;
        // The entry before it was extracted; nothing landed beside or above the folder.
        std::string f = Str(folder);
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(tmoxtest::TempDir::read(f + "ok.txt"), "fine");
        // A /tmp/x.txt from elsewhere is tolerated; the check fails only if the file holds this
        // entry's text.
        EXPECT_NE(access("/tmp/x.txt", F_OK) == 0 && tmoxtest::TempDir::read("/tmp/x.txt") == "escaped", true);
        EXPECT_NE(access("/x.txt", F_OK), 0);
        tmoxtest::RemoveTree(f);
    }
}

// Names from the archive's root land below the extraction folder, not at the
// root of this machine.
TEST_F(ZipTest, RootedNamesLandInsideTheFolder) {
    // Leading separators are dropped and backslashes become slashes: "\abs\y.txt" lands at
    // abs/y.txt and "//z.txt" at z.txt. "/" leaves no name at all, yet extraction succeeds and
    // goes on to after.txt.
    struct Row {
        const char* name;
        const char* placed;  // relative to the extraction folder
    } rows[] = {
        {"/abs/x.txt", "abs/x.txt"},
        {"\\abs\\y.txt", "abs/y.txt"},
        {"//z.txt", "z.txt"},
        {"/", nullptr},  // the root: the folder itself, nothing written
    };
    for (const Row& r : rows) {
        CVRZip zip;
        std::string archive = m_dir.file("r.zip");
        WriteArchive(archive, {{r.name, "rooted"}, {"after.txt", "after"}});
        CZQString path = S(archive), folder;
        EXPECT_TRUE(zip.UnzipFile(path, folder)) << r.name << ": " << Str(zip.GetErrorText());
        std::string f = Str(folder);
        ASSERT_FALSE(f.empty()) << r.name;
        if (r.placed) {
            EXPECT_EQ(tmoxtest::TempDir::read(f + r.placed), "rooted") << r.name;
        }
        EXPECT_EQ(tmoxtest::TempDir::read(f + "after.txt"), "after") << r.name;
        EXPECT_NE(access("/abs/x.txt", F_OK), 0);
        tmoxtest::RemoveTree(f);
    }
}

TEST_F(ZipTest, NeverWritesThroughALink) {
    std::string a = m_dir.file("a.zip"), b = m_dir.file("b.zip");
    // The first archive serves to create sub/ in the extraction folder, so that a link can be
    // planted there. The second must go through the same object, or it would extract into another
    // folder.
    WriteArchive(a, {{"sub/", ""}});
    CZQString pa = S(a), f;
    ASSERT_TRUE(m_zip.UnzipFile(pa, f));
    std::string victim = m_dir.write("victim.txt", "keep");
    ASSERT_EQ(symlink(victim.c_str(), (Str(f) + "sub/x.txt").c_str()), 0);
    WriteArchive(b, {{"sub/x.txt", "overwritten"}});
    CZQString pb = S(b);
    // The entry is refused, and the file behind the link, which lies outside the extraction
    // folder, keeps its content.
    EXPECT_FALSE(m_zip.UnzipFile(pb, f));
    EXPECT_EQ(tmoxtest::TempDir::read(victim), "keep");
}

TEST_F(ZipTest, DamagedArchivesFailCleanly) {
    std::string good = m_dir.file("good.zip");
    std::string payload;
    // Changing digits keep the data from shrinking to a few bytes, so the compressed part is long
    // enough for the damage done below.
    for (int i = 0; i < 4000; ++i) payload += std::to_string(i * 7919) + ",";
    WriteArchive(good, {{"data.txt", payload}});
    std::string bytes = tmoxtest::TempDir::read(good);
    ASSERT_GT(bytes.size(), 200u);

    struct Row {
        const char* what;
        std::string content;
        const char* message;
    };
    std::string flipped = bytes;
    // The entry's header takes 30 bytes and its name 8, so bytes 60 to 119 lie in the compressed
    // data. The directory at the end of the archive stays intact: opening succeeds, and the damage
    // shows only while extracting.
    for (size_t i = 60; i < 120; ++i) flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    // Half of the archive lacks the directory at its end, so it fails at opening like plain text
    // does. For the corrupt data just the common prefix is given, as the error arises later.
    std::vector<Row> rows = {
        {"not a zip", "plain text, no archive here", "Zip module: Unable to open zip file for decompression."},
        {"cut short", bytes.substr(0, bytes.size() / 2), "Zip module: Unable to open zip file for decompression."},
        {"empty file", "", "Zip module: Unable to open zip file for decompression."},
        {"corrupt data", flipped, "Zip module: "},
    };
    for (const auto& r : rows) {
        CVRZip zip;
        std::string path = m_dir.write("bad.zip", r.content);
        CZQString p = S(path), folder;
        EXPECT_FALSE(zip.UnzipFile(p, folder)) << r.what;
        EXPECT_EQ(Str(zip.GetErrorText()).compare(0, std::strlen(r.message), r.message), 0)
            << r.what << ": " << Str(zip.GetErrorText());
        // No unverified file is left behind.
        if (!folder.IsEmpty()) {
            // Data that failed its check must not stay under the entry's name, where it would pass
            // for the real file.
            EXPECT_NE(access((Str(folder) + "data.txt").c_str(), F_OK), 0) << r.what;
            tmoxtest::RemoveTree(Str(folder));
        }
    }
    CZQString blank, folder;
    // A blank path is refused with a message of its own, not the one for an archive that cannot be
    // opened.
    EXPECT_FALSE(m_zip.UnzipFile(blank, folder));
    EXPECT_EQ(Str(m_zip.GetErrorText()), "Zip module: A blank filename was given for decompression.");
}

TEST_F(ZipTest, RoundTripWithRelativeNames) {
    std::string src = m_dir.path() + "/src";
    m_dir.write("src/a.txt", "A");
    m_dir.write("src/sub/b.txt", std::string(100000, 'b'));
    std::string archive = m_dir.file("out.zip");
    // A file already at the archive's path has to be replaced, not appended to.
    m_dir.write("out.zip", "old content that must go");
    ASSERT_TRUE(m_zip.ZipFile(S(src), S(archive), true, true)) << Str(m_zip.GetErrorText());
    auto names = EntryNames(archive);
    std::sort(names.begin(), names.end());
    // Relative names start below the source folder, without "src/" in front. Folders get entries
    // of their own, ending in '/'.
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "sub/", "sub/b.txt"}));

    CZQString p = S(archive), folder;
    ASSERT_TRUE(m_zip.UnzipFile(p, folder)) << Str(m_zip.GetErrorText());
    EXPECT_EQ(tmoxtest::TempDir::read(Str(folder) + "a.txt"), "A");
    EXPECT_EQ(tmoxtest::TempDir::read(Str(folder) + "sub/b.txt"), std::string(100000, 'b'));
}

TEST_F(ZipTest, ZipNamesAndSources) {
    std::string src = m_dir.path() + "/w";
    m_dir.write("w/a.txt", "A");
    m_dir.write("w/sub/b.txt", "B");
    // Without relative names an entry keeps its last component, so w/sub/b.txt becomes "b.txt".
    // Without folders the "sub/" entry is left out, but files keep their path. A single file as
    // source is stored under its last component.
    struct Row {
        const char* what;
        std::string source;
        bool relative, folders;
        std::vector<std::string> names;
    } rows[] = {
        {"last components", src, false, true, {"a.txt", "b.txt", "sub/"}},
        {"files only", src + "/", true, false, {"a.txt", "sub/b.txt"}},
        {"one file", src + "/a.txt", true, true, {"a.txt"}},
        {"missing", src + "/none", true, true, {}},
    };
    for (const auto& r : rows) {
        std::string archive = m_dir.file("n.zip");
        CVRZip zip;
        // A missing source is no error: the call succeeds and the archive has no entries.
        ASSERT_TRUE(zip.ZipFile(S(r.source), S(archive), r.relative, r.folders)) << r.what;
        auto names = EntryNames(archive);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, r.names) << r.what;
    }
    CVRZip zip;
    EXPECT_FALSE(zip.ZipFile(S(src), S(m_dir.path() + "/no/such/dir/x.zip"), true, true));
    const std::string expected = "Zip module: Unable to open zip file for compression.";
    // Compares just the beginning, so further detail after the message is allowed.
    EXPECT_EQ(Str(zip.GetErrorText()).substr(0, expected.size()), expected);
}

TEST(ZipFileTime, DatesOfPaths) {
    tmoxtest::TempDir dir;
    std::string f = dir.write("f", "x");
    struct timeval tv[2] = {{1600000000, 0}, {1600000000, 0}};
    ASSERT_EQ(utimes(f.c_str(), tv), 0);
    tm_zip date;
    ASSERT_TRUE(CVRZip::FileTime(S(f), &date, nullptr));
    time_t when = 1600000000;
    struct tm t;
    localtime_r(&when, &t);
    // Expected values come from localtime_r, so the test holds in whatever time zone it runs. The
    // year counts from 1900, 120 for this date in 2020; minizip's writer takes that form as well
    // as the full year used in WriteArchive.
    EXPECT_EQ(date.tm_year, static_cast<uInt>(t.tm_year));
    EXPECT_EQ(date.tm_min, static_cast<uInt>(t.tm_min));
    EXPECT_FALSE(CVRZip::FileTime(S(dir.file("missing")), &date, nullptr));
    EXPECT_FALSE(CVRZip::FileTime(S("-"), &date, nullptr));
    when = 0;
    localtime_r(&when, &t);
    // A failed call still fills in the date, with the epoch in local time: year 70, or 69 in zones
    // behind UTC.
    EXPECT_EQ(date.tm_year, static_cast<uInt>(t.tm_year));
}

TEST_F(ZipTest, InflatedSizeIsCapped) {
    // Both limits start at 4 GiB.
    EXPECT_EQ(m_zip.GetMaxFileSize(), uint64_t(4) << 30);
    EXPECT_EQ(m_zip.GetMaxTotalSize(), uint64_t(4) << 30);
    const std::string big(20000, 'z');  // compresses to far less than it inflates to
    // In the first case a.bin with 20000 bytes goes past the entry limit of 10000. In the second
    // it fits: 2 + 20000 = 20002 bytes are within 30000, but b.bin would bring the sum to 40002.
    struct Case {
        const char* name;
        uint64_t maxFile;
        uint64_t maxTotal;
        const char* errorPart;
    } cases[] = {
        {"one entry past the entry limit", 10000, uint64_t(4) << 30, "is larger than the limit of 10000 bytes"},
        {"entries together past the archive limit", 30000, 30000, "takes the archive past its limit of 30000 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVRZip zip;
        zip.SetMaxFileSize(c.maxFile);
        zip.SetMaxTotalSize(c.maxTotal);
        std::string archive = m_dir.file("bomb.zip");
        ::unlink(archive.c_str());
        WriteArchive(archive, {{"small.txt", "ok"}, {"a.bin", big}, {"b.bin", big}, {"after.txt", "never"}});
        CZQString path = S(archive), folder;
        EXPECT_FALSE(zip.UnzipFile(path, folder));
        const std::string error = Str(zip.GetErrorText());
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        const std::string f = Str(folder);
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(tmoxtest::TempDir::read(f + "small.txt"), "ok");
        struct stat st;
        // False for the limit of 10000 and true for 30000: only in the second case is a.bin
        // complete and kept.
        const bool firstFits = c.maxFile >= big.size();
        EXPECT_EQ(stat((f + "a.bin").c_str(), &st) == 0, firstFits) << "a partial file is removed";
        EXPECT_NE(stat((f + "b.bin").c_str(), &st), 0);
        EXPECT_NE(stat((f + "after.txt").c_str(), &st), 0) << "extraction stops at the first entry over the limit";
        tmoxtest::RemoveTree(f);
    }
    // A generous limit extracts the same archive.
    CZQString path = S(m_dir.file("bomb.zip")), folder;
    ASSERT_TRUE(m_zip.UnzipFile(path, folder)) << Str(m_zip.GetErrorText());
    EXPECT_EQ(tmoxtest::TempDir::read(Str(folder) + "b.bin"), big);
}

// The entry name length and the two inflated-size limits, each at its value
// and one past it, refused with its own message.
TEST_F(ZipTest, LimitsAtTheirValueAndOnePast) {
    const std::string big(20000, 'z');
    // The sum is 20007. With a limit of 20006, small.txt and a.bin still fit at 20002 bytes and
    // after.txt is the entry refused, so the limit covers the whole archive rather than its
    // largest entry.
    const uint64_t total = 2 + 20000 + 5;  // small.txt, a.bin, after.txt
    // 128 + 1 + 127 = 256 bytes. The slash keeps both components below the 255 bytes a single file
    // name may have, so only the limit on the whole name is tested.
    const std::string name256 = std::string(128, 'a') + "/" + std::string(127, 'b');
    const uint64_t noLimit = uint64_t(4) << 30;
    struct Row {
        const char* what;
        std::string name;
        uint64_t maxFile, maxTotal;
        const char* error;  // empty: extracted
    } rows[] = {
        {"name of 256 bytes", name256, noLimit, noLimit, ""},
        {"name of 257 bytes", name256 + "c", noLimit, noLimit, "has a name that is too long or holds a NUL byte."},
        {"entry at its limit", "a.bin", 20000, noLimit, ""},
        {"entry one byte past", "a.bin", 19999, noLimit, "] is larger than the limit of 19999 bytes"},
        {"archive at its limit", "a.bin", noLimit, total, ""},
        {"archive one byte past", "a.bin", noLimit, total - 1, "] takes the archive past its limit of 20006 bytes"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CVRZip zip;
        zip.SetMaxFileSize(r.maxFile);
        zip.SetMaxTotalSize(r.maxTotal);
        const std::string archive = m_dir.file("limits.zip");
        ::unlink(archive.c_str());
        WriteArchive(archive, {{"small.txt", "ok"}, {r.name, big}, {"after.txt", "after"}});
        CZQString path = S(archive), folder;
        const bool extracted = zip.UnzipFile(path, folder);
        const std::string error = Str(zip.GetErrorText());
        EXPECT_EQ(std::string(r.error).empty(), extracted) << error;
        // An empty expected text is found in whatever string is searched, so for the successful
        // rows the check above is the one that counts.
        EXPECT_NE(std::string::npos, error.find(r.error)) << error;
        const std::string f = Str(folder);
        ASSERT_FALSE(f.empty());
        if (extracted) {
            EXPECT_EQ(big, tmoxtest::TempDir::read(f + r.name));
        }
        // Extraction stops at the entry the limit refuses.
        EXPECT_EQ(extracted ? "after" : "", tmoxtest::TempDir::read(f + "after.txt"));
        tmoxtest::RemoveTree(f);
    }
}
