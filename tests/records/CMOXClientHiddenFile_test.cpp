/*
 * Checks the metadata file of a working directory, which holds header lines naming a branch and
 * repository, then one line per placed file with its checksum, versions, time and ids. The tests
 * work on real temporary directories: they write through the class or by hand, compare the raw
 * text, then read values back through the same or a fresh object. An update does not create the
 * file, so a header has to be in place before file lines can be added. Later tests cover damaged
 * input, line endings, symbolic links, concurrent writers, reading in runs, the size cap and lines
 * waiting in a journal.
 */
#include "records/CMOXClientHiddenFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/ZQCrc32.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/files/ZQTempJournal.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "support/TestSupport.h"

namespace {

std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
// Goes through c_str, so the text ends at the first zero byte. S, by contrast, copies by length
// and keeps whatever bytes the string holds.
CZQString Z(const std::string& s) { return CZQString(s.c_str()); }
CVRDateTime At(long seconds) {
    CVRDateTime t;
    t.SetDateTimeFromSeconds(seconds);
    return t;
}

// GoogleTest builds a new fixture object for each test, so no metadata file carries over from one
// to the next. Meta reads the disk at each call and therefore shows what was really written, not
// what an object remembers.
class HiddenFileTest : public ::testing::Test {
protected:
    tmoxtest::TempDir dir;
    std::string MetaPath() const { return dir.file(".MyMOXServerInfo"); }
    std::string Meta() const { return tmoxtest::TempDir::read(MetaPath()); }
    CMOXClientHiddenFile File() { return CMOXClientHiddenFile(Z(dir.path())); }
};

}  // namespace

TEST_F(HiddenFileTest, CreateAndRecordRoundTrip) {
    CMOXClientHiddenFile hf(Z(dir.path()));
    EXPECT_FALSE(hf.DoesHiddenFileExist());
    EXPECT_FALSE(hf.UpdateServerFileInfo(Z("a.c"), 1, At(0)));  // never creates the file
    ASSERT_TRUE(hf.CreateHiddenFile(Z("Br"), Z("Main/Proj"), Z("UUID-1"), 7));
    EXPECT_EQ(Meta(), "MOXBranch=Br\nMOXRepository=Main/Proj\nMOXMainlineUUID=UUID-1\nMOXBranchRepositoryID=7\n");
    EXPECT_FALSE(hf.DoesHiddenFileNeedUpgrade());

    CZQString v("3"), none;
    uint32_t a = 17, b = 42, zero = 0;
    // The path is cut to its last part, so the line is stored under a.c. Its layout is
    // name;checksum;version;seconds;merge version|first id|second id. A null version or id leaves
    // its field empty, while a pointer to zero writes 0: compare the endings |0|0 and || in the
    // text expected below.
    ASSERT_TRUE(hf.UpdateServerFileInfo(Z("/some/where/a.c"), 305419896, At(1600000000), &v, nullptr, &a, &b));
    ASSERT_TRUE(hf.UpdateServerFileInfo(Z("a.c.bak"), 1, At(0), nullptr, nullptr, &zero, &zero));
    ASSERT_TRUE(hf.UpdateServerFileInfo(Z("b;c"), 9, At(5), &v, &v));
    EXPECT_EQ(Meta(),
              "MOXBranch=Br\nMOXRepository=Main/Proj\nMOXMainlineUUID=UUID-1\nMOXBranchRepositoryID=7\n"
              "a.c;305419896;3;1600000000;|17|42\n"
              "a.c.bak;1;;0;|0|0\n"
              "b;c;9;3;5;3||\n");

    uint64_t crc = 0;
    CVRDateTime t;
    CZQString ver, merge;
    uint32_t arch = 0, second = 0;
    ASSERT_TRUE(hf.GetMOXFileInfo(Z("a.c"), crc, &t, &ver, &merge, &arch, &second));
    EXPECT_EQ(crc, 305419896u);
    EXPECT_EQ(t.GetSecondsSince1970GMT(), 1600000000);
    EXPECT_EQ(S(ver), "3");
    EXPECT_EQ(S(merge), "");
    EXPECT_EQ(arch, 17u);
    EXPECT_EQ(second, 42u);
    // This name holds the separator itself. Asked for b;c, the line leaves 9;3;5;3|| and matches;
    // asked for b, it would leave c;9;3;5;3||, one field too many, so b has to be reported as not
    // found.
    ASSERT_TRUE(hf.GetMOXFileInfo(Z("b;c"), crc, &t, &ver, &merge));
    EXPECT_EQ(crc, 9u);
    EXPECT_EQ(S(merge), "3");
    EXPECT_FALSE(hf.GetMOXFileInfo(Z("b"), crc));
    // With a null date the checksum alone decides. With a date given, both have to agree, so the
    // right checksum with second 1 instead of 1600000000 counts as changed.
    EXPECT_TRUE(hf.IsMOXFileUnchanged(Z("a.c"), 305419896, nullptr));
    CVRDateTime when = At(1600000000), other = At(1);
    EXPECT_TRUE(hf.IsMOXFileUnchanged(Z("a.c"), 305419896, &when));
    EXPECT_FALSE(hf.IsMOXFileUnchanged(Z("a.c"), 305419896, &other));
    EXPECT_FALSE(hf.IsMOXFileUnchanged(Z("a.c"), 1, nullptr));

    CZQString name;
    // Positions start at 1 and count file lines, not the four header lines, so the third is b;c
    // and a fourth does not exist.
    ASSERT_TRUE(hf.GetMOXFileInfoForFileAt(3, name, crc));
    EXPECT_EQ(S(name), "b;c");
    EXPECT_FALSE(hf.GetMOXFileInfoForFileAt(4, name, crc));

    // An update moves the line to the end; the header stays.
    ASSERT_TRUE(hf.UpdateServerFileInfo(Z("a.c"), 2, At(3)));
    ASSERT_TRUE(hf.GetMOXFileInfoForFileAt(3, name, crc));
    EXPECT_EQ(S(name), "a.c");
    EXPECT_EQ(crc, 2u);

    CZQString br, repo, ml;
    uint32_t id = 0;
    EXPECT_TRUE(hf.GetMOXBranchAndRepositoryAndIDs(br, repo, ml, id));
    EXPECT_EQ(S(br) + "|" + S(repo) + "|" + S(ml), "Br|Main/Proj|UUID-1");
    EXPECT_EQ(id, 7u);
    // One overload compares branch and repository paths, the other the mainline and the repository
    // id. Text is compared without regard to case in both, but the id has to be equal.
    EXPECT_TRUE(hf.IsForBranchAndRepo(Z("br"), Z("main/proj")));
    EXPECT_TRUE(hf.IsForBranchAndRepo(Z("uuid-1"), 7u));
    EXPECT_FALSE(hf.IsForBranchAndRepo(Z("uuid-1"), 8u));

    // RemoveFile drops the file's lines only; a name that has none changes nothing.
    ASSERT_TRUE(hf.RemoveFile(Z("a.c")));
    EXPECT_FALSE(hf.GetMOXFileInfo(Z("a.c"), crc));
    EXPECT_TRUE(hf.GetMOXFileInfo(Z("a.c.bak"), crc));
    std::string before = Meta();
    EXPECT_TRUE(hf.RemoveFile(Z("nothing")));
    EXPECT_EQ(Meta(), before);
    ASSERT_TRUE(hf.RemoveFile(Z("b;c")));
    EXPECT_FALSE(hf.GetMOXFileInfo(Z("b;c"), crc));

    EXPECT_TRUE(hf.Remove());
    EXPECT_FALSE(hf.DoesHiddenFileExist());
}

TEST_F(HiddenFileTest, NoIdsAndOldForm) {
    CMOXClientHiddenFile hf(Z(dir.path()));
    // Without a repository id the mainline is dropped as well: U is passed in, yet its header line
    // stays empty. The missing id itself is written as the decimal form of 0xFFFFFFFF.
    ASSERT_TRUE(hf.CreateHiddenFile(Z("Br"), Z("Main"), Z("U"), 0xFFFFFFFFu));
    EXPECT_EQ(Meta(), "MOXBranch=Br\nMOXRepository=Main\nMOXMainlineUUID=\nMOXBranchRepositoryID=4294967295\n");

    // The old form has two header lines and no vertical bars after the merge version. Spaces and
    // slashes around the header values are trimmed when read, so " Br " gives Br and "/Main/x\"
    // gives Main/x.
    dir.write(".MyMOXServerInfo", "MOXBranch= Br \nMOXRepository=/Main/x\\\nx;5;7;0;\n");
    CMOXClientHiddenFile old(Z(dir.path()));
    EXPECT_TRUE(old.DoesHiddenFileNeedUpgrade());
    CZQString br, repo, ml;
    uint32_t id = 0;
    EXPECT_TRUE(old.GetMOXBranchAndRepository(br, repo));
    // The call returns false for want of ids but still sets id: it started at 0 and ends as
    // 0xFFFFFFFF, the value for no id.
    EXPECT_FALSE(old.GetMOXBranchAndRepositoryAndIDs(br, repo, ml, id));
    EXPECT_EQ(S(br) + "|" + S(repo), "Br|Main/x");
    EXPECT_EQ(id, 0xFFFFFFFFu);

    uint64_t crc = 0;
    // The outputs start with leftover values on purpose. A line without a merge version or ids has
    // to overwrite them with empty text and 0, or a caller that reuses its variables would take
    // one file's values for another's.
    CVRDateTime t = At(99);
    CZQString ver, merge("stale");
    uint32_t arch = 9, second = 9;
    ASSERT_TRUE(old.GetMOXFileInfo(Z("x"), crc, &t, &ver, &merge, &arch, &second));
    EXPECT_EQ(crc, 5u);
    EXPECT_EQ(S(ver), "7");
    EXPECT_EQ(t.GetSecondsSince1970GMT(), 0);
    EXPECT_EQ(S(merge), "");
    EXPECT_EQ(arch, 0u);
    EXPECT_EQ(second, 0u);

    // Adding a line in the new form leaves the old header and the old line byte for byte as they
    // were, so both forms can stand in one file.
    ASSERT_TRUE(old.UpdateServerFileInfo(Z("y"), 1, At(0)));
    EXPECT_EQ(Meta(), "MOXBranch= Br \nMOXRepository=/Main/x\\\nx;5;7;0;\ny;1;;0;||\n");
    // The two id lines go in right after the two path lines and ahead of the file lines, since the
    // header has to stay at the top. The untrimmed paths are kept as they stand.
    ASSERT_TRUE(old.UpdateHiddenFileIDs(Z("U2"), 3));
    EXPECT_EQ(Meta(), "MOXBranch= Br \nMOXRepository=/Main/x\\\nMOXMainlineUUID=U2\nMOXBranchRepositoryID=3\n"
                      "x;5;7;0;\ny;1;;0;||\n");
    EXPECT_FALSE(old.DoesHiddenFileNeedUpgrade());
    EXPECT_TRUE(old.GetMOXFileInfo(Z("x"), crc));

    // One vertical bar: the line does not match. The cached writer's "-1" reads as no id.
    dir.write(".MyMOXServerInfo", "MOXBranch=B\nMOXRepository=R\nMOXMainlineUUID=M\nMOXBranchRepositoryID=-1\n"
                                  "x;5;7;0;|9\n");
    CMOXClientHiddenFile minus(Z(dir.path()));
    EXPECT_FALSE(minus.GetMOXFileInfo(Z("x"), crc));
    EXPECT_TRUE(minus.GetMOXMainlineUUIDAndBranchRepoID(ml, id));
    EXPECT_EQ(id, 0xFFFFFFFFu);
}

TEST_F(HiddenFileTest, HostileNamesAreRefusedAndSkipped) {
    CMOXClientHiddenFile hf(Z(dir.path()));
    ASSERT_TRUE(hf.CreateHiddenFile(Z("B"), Z("R"), Z("M"), 1));
    std::string before = Meta();
    // A line end in a name would start a second line of its own, here a well-formed one for b.c.
    // Names for the directory itself, its parent or the metadata file are refused too, and dir/
    // fails because nothing is left after the last slash.
    CZQString bad[] = {Z("a\nb.c;1;;0;|0|0"), Z(".."), Z("."), Z(".MyMOXServerInfo"), Z("a\rb"), Z(""), Z("dir/")};
    for (const CZQString& name : bad) EXPECT_FALSE(hf.UpdateServerFileInfo(name, 1, At(0))) << S(name);
    // A semicolon or bar inside a version would shift the fields after it, and a line end would
    // add a line. The loop tries each value both as version and as merge version, as the two go
    // into the same line.
    CZQString badVersion[] = {Z("1;2"), Z("1|2"), Z("1\n..;1;;0;|0|0")};
    for (const CZQString& v : badVersion) {
        EXPECT_FALSE(hf.UpdateServerFileInfo(Z("ok.c"), 1, At(0), &v)) << S(v);
        EXPECT_FALSE(hf.UpdateServerFileInfo(Z("ok.c"), 1, At(0), nullptr, &v)) << S(v);
    }
    // Header values come under the same rule as names: a line end in the branch would bring in a
    // second MOXRepository line, and one in the repository a file line. The comparison after these
    // calls shows that refused calls left the file untouched.
    EXPECT_FALSE(hf.CreateHiddenFile(Z("B\nMOXRepository=x"), Z("R"), Z("M"), 1));
    EXPECT_FALSE(hf.UpdateHiddenFilePaths(Z("B"), Z("R\nx;1;;0;|0|0")));
    EXPECT_EQ(Meta(), before);

    // A crafted file: the good lines survive, the bad ones are skipped.
    dir.write(".MyMOXServerInfo",
              "MOXBranch=B\nMOXRepository=R\nMOXMainlineUUID=M\nMOXBranchRepositoryID=1\n"
              "good1;1;1;0;|1|1\n"
              "..;2;2;0;|2|2\n"
              ".;3;3;0;|3|3\n"
              ".MyMOXServerInfo;4;4;0;|4|4\n"
              "bad\x01name;5;5;0;|5|5\n"
              "x;1;;0;|7|8;6;6;0;|6|6\n"
              "\n"
              "good2;7;7;0;|7|7\n"
              "x;8;8;0;|8|8\n");
    CMOXClientHiddenFile crafted(Z(dir.path()));
    uint64_t crc = 0;
    uint32_t arch = 0;
    EXPECT_TRUE(crafted.GetMOXFileInfo(Z("good1"), crc));
    EXPECT_TRUE(crafted.GetMOXFileInfo(Z("good2"), crc));
    EXPECT_FALSE(crafted.GetMOXFileInfo(Z(".."), crc));
    // A name holding ";" does not stand in for a shorter name.
    ASSERT_TRUE(crafted.GetMOXFileInfo(Z("x"), crc, nullptr, nullptr, nullptr, &arch));
    // The look-alike line is read from its right end, which gives it the name x;1;;0;|7|8 and the
    // checksum 6. Matching it from the left would return checksum 1 for x, with 7 as the first id,
    // instead of the 8 of the real line.
    EXPECT_EQ(crc, 8u);
    EXPECT_EQ(arch, 8u);
    CZQString name;
    std::vector<std::string> names;
    // Nine is the number of lines below the header, the empty one included. Collecting the
    // positions that succeed keeps the check independent of whether a skipped line uses up a
    // number.
    for (uint32_t i = 1; i <= 9; ++i) {
        crc = 0;
        if (crafted.GetMOXFileInfoForFileAt(i, name, crc)) names.push_back(S(name));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"good1", "x;1;;0;|7|8", "good2", "x"}));
    // Updating x keeps the other lines, including the look-alike.
    ASSERT_TRUE(crafted.UpdateServerFileInfo(Z("x"), 9, At(0)));
    EXPECT_NE(Meta().find("x;1;;0;|7|8;6;6;0;|6|6\n"), std::string::npos);
    EXPECT_EQ(Meta().find("x;8;8;0;|8|8\n"), std::string::npos);
}

// A file's name is the bytes it was placed under, whatever their encoding:
// every road finds, replaces and removes its line by those bytes, the cached
// reader's as the plain one's.
TEST_F(HiddenFileTest, NamesThatAreNotUTF8AreFoundReplacedAndRemoved) {
    const struct {
        const char* what;
        std::string name;
    } rows[] = {
        {"plain", "plain.c"},
        {"Latin-1", "caf\xE9.c"},
        {"Windows-1252", "q\x93x\x94.c"},
        {"UTF-8", "caf\xC3\xA9.c"},
    };
    for (const auto& r : rows) {
        CZQString name;
        // The name is set from bytes and a length, so nothing converts it on the way in. The same
        // accented letter is one byte, E9, in Latin-1 and two, C3 A9, in UTF-8, and the file has
        // to hold exactly what was given.
        ZQSetBytes(name, r.name.data(), r.name.size());
        dir.write(".MyMOXServerInfo", "MOXBranch=B\nMOXRepository=R\nMOXMainlineUUID=M\nMOXBranchRepositoryID=1\n"
                                      "other.c;1;1;0;|1|1\n");
        CMOXClientHiddenFile hf(Z(dir.path()));
        // The second update has to find the line of the first. If names were compared in a
        // converted form that no longer equals the stored bytes, the old line would stay and the
        // file would hold both 5 and 6 for one name.
        ASSERT_TRUE(hf.UpdateServerFileInfo(name, 5, At(0))) << r.what;
        ASSERT_TRUE(hf.UpdateServerFileInfo(name, 6, At(0))) << r.what;
        EXPECT_EQ(Meta(), "MOXBranch=B\nMOXRepository=R\nMOXMainlineUUID=M\nMOXBranchRepositoryID=1\n"
                          "other.c;1;1;0;|1|1\n" + r.name + ";6;;0;||\n")
            << r.what;
        uint64_t crc = 0;
        EXPECT_TRUE(hf.GetMOXFileInfo(name, crc)) << r.what;
        EXPECT_EQ(crc, 6u) << r.what;
        CZQString at;
        ASSERT_TRUE(hf.GetMOXFileInfoForFileAt(2, at, crc)) << r.what;
        EXPECT_EQ(S(at), r.name) << r.what;
        EXPECT_EQ(crc, 6u) << r.what;
        {
            // The inner block destroys the cached object before the file's text is compared, so
            // the result does not depend on whether the removal reaches the disk at once or when
            // the object goes.
            CMOXCachedClientHiddenFile cached(Z(dir.path()), false, 0);
            crc = 0;
            EXPECT_TRUE(cached.GetMOXFileInfo(name, crc)) << r.what;
            EXPECT_EQ(crc, 6u) << r.what;
            EXPECT_TRUE(cached.RemoveFile(name)) << r.what;
        }
        EXPECT_EQ(Meta(), "MOXBranch=B\nMOXRepository=R\nMOXMainlineUUID=M\nMOXBranchRepositoryID=1\n"
                          "other.c;1;1;0;|1|1\n")
            << r.what;
        ASSERT_TRUE(hf.UpdateServerFileInfo(name, 7, At(0))) << r.what;
        EXPECT_TRUE(hf.RemoveFile(name)) << r.what;
        EXPECT_FALSE(hf.GetMOXFileInfo(name, crc)) << r.what;
        EXPECT_EQ(Meta().find(r.name + ";"), std::string::npos) << r.what;
    }
}

TEST_F(HiddenFileTest, LastLineWithoutLineEndIsNotJoined) {
    // The last line has no line end. Appending straight after it would give a;1;;0;|0|0b;2;;0;||
    // as one line and lose both entries, so a line end has to be put in between.
    dir.write(".MyMOXServerInfo", "MOXBranch=B\nMOXRepository=R\nMOXMainlineUUID=M\nMOXBranchRepositoryID=1\n"
                                  "a;1;;0;|0|0");
    CMOXClientHiddenFile hf(Z(dir.path()));
    ASSERT_TRUE(hf.UpdateServerFileInfo(Z("b"), 2, At(0)));
    uint64_t crc = 0;
    EXPECT_TRUE(hf.GetMOXFileInfo(Z("a"), crc));
    EXPECT_EQ(crc, 1u);
    EXPECT_TRUE(hf.GetMOXFileInfo(Z("b"), crc));
    EXPECT_EQ(crc, 2u);
}

// Lines that end with a CR alone (an old Mac file, or the tail of a file
// after its last line feed) stay lines through every rewrite: a line feed
// written after them would otherwise join them, the header's too, into one.
TEST_F(HiddenFileTest, LinesEndedByCRStayLinesThroughRewrites) {
    const struct {
        const char* name;
        std::string file;
    } forms[] = {
        {"CR alone",
         "MOXBranch=B\rMOXRepository=R\rMOXMainlineUUID=M\rMOXBranchRepositoryID=1\r"
         "a;1;;0;|0|0\rb;2;;0;|0|0\r"},
        {"CR alone, the last line unended",
         "MOXBranch=B\rMOXRepository=R\rMOXMainlineUUID=M\rMOXBranchRepositoryID=1\ra;1;;0;|0|0\rb;2;;0;|0|"
         "0"},
        {"line feeds, then lines ended by CR",
         "MOXBranch=B\nMOXRepository=R\nMOXMainlineUUID=M\nMOXBranchRepositoryID=1\na;1;;0;|0|0\rb;2;;0;|0|"
         "0\r"},
        {"line feeds (a CR inside a line stays in it)",
         "MOXBranch=B\nMOXRepository=R\nMOXMainlineUUID=M\nMOXBranchRepositoryID=1\na;1;;0;|0|0\r\nb;2;;0;|0|"
         "0\n"},
    };
    // Each rewrite runs on each form, sixteen pairs in all. The expected lines depend on the
    // rewrite alone, because the kind of line end must not change the outcome; a replaced line
    // moves to the end, hence b=2 before a=4.
    const struct {
        const char* name;
        std::function<bool(CMOXClientHiddenFile&)> rewrite;
        const char* lines;  // name=checksum, in order
    } rewrites[] = {
        {"a new line", [](CMOXClientHiddenFile& f) { return f.UpdateServerFileInfo(Z("c"), 3, At(0)); },
         "a=1 b=2 c=3"},
        {"a line replaced", [](CMOXClientHiddenFile& f) { return f.UpdateServerFileInfo(Z("a"), 4, At(0)); },
         "b=2 a=4"},
        {"a line removed", [](CMOXClientHiddenFile& f) { return f.RemoveFile(Z("a")); }, "b=2"},
        {"the header rewritten",
         [](CMOXClientHiddenFile& f) { return f.UpdateHiddenFilePathsAndIDs(Z("B"), Z("R"), Z("M2"), 7); },
         "a=1 b=2"},
    };
    for (const auto& form : forms) {
        for (const auto& r : rewrites) {
            SCOPED_TRACE(std::string(form.name) + ", " + r.name);
            dir.write(".MyMOXServerInfo", form.file);
            CMOXClientHiddenFile hf(Z(dir.path()));
            ASSERT_TRUE(r.rewrite(hf));
            // Read again as the next run reads it.
            CMOXClientHiddenFile again(Z(dir.path()));
            CZQString branch, repository, mainline;
            uint32_t id = 0;
            // If a rewrite had joined the header lines, the branch would swallow the ones after it
            // and this read would fail or give a value other than B.
            EXPECT_TRUE(again.GetMOXBranchAndRepositoryAndIDs(branch, repository, mainline, id)) << Meta();
            EXPECT_EQ("B", S(branch));
            EXPECT_EQ("R", S(repository));
            std::string lines;
            CZQString name;
            uint64_t crc = 0;
            // The loop stops at the first position without a line. Two joined lines or a lost one
            // therefore show up as a shorter or different string than the one expected.
            for (uint32_t i = 1; again.GetMOXFileInfoForFileAt(i, name, crc); ++i)
                lines += (lines.empty() ? "" : " ") + S(name) + "=" + std::to_string(crc);
            EXPECT_EQ(r.lines, lines) << Meta();
        }
    }
}

TEST_F(HiddenFileTest, SymbolicLinksAreNeverWrittenThrough) {
    std::string target = dir.file("elsewhere");
    // The link points to a name that does not exist yet. A plain open for writing would follow it
    // and create the target outside the intended name, which the lstat below would then find.
    ASSERT_EQ(::symlink(target.c_str(), MetaPath().c_str()), 0);
    CMOXClientHiddenFile hf(Z(dir.path()));
    EXPECT_FALSE(hf.DoesHiddenFileExist());
    EXPECT_FALSE(hf.CreateHiddenFile(Z("B"), Z("R"), Z("M"), 1));
    EXPECT_FALSE(hf.SetWorkingDirectory(Z("B"), Z("R"), Z("M"), 1));
    EXPECT_FALSE(hf.SetWorkingDirectorySwitch(Z("B"), Z("R"), Z("M"), 1));
    struct stat st;
    EXPECT_NE(::lstat(target.c_str(), &st), 0);  // nothing was created through the link

    // A link to an existing file: not read, not replaced.
    std::string header = "MOXBranch=B\nMOXRepository=R\nMOXMainlineUUID=M\nMOXBranchRepositoryID=1\n";
    // The target is now a well-formed metadata file, so the failures that follow come from the
    // link and not from bad content.
    dir.write("elsewhere", header);
    CZQString br, repo;
    EXPECT_FALSE(hf.GetMOXBranchAndRepository(br, repo));
    EXPECT_FALSE(hf.UpdateServerFileInfo(Z("a"), 1, At(0)));
    EXPECT_FALSE(hf.UpdateHiddenFilePaths(Z("B2"), Z("R2")));
    EXPECT_EQ(tmoxtest::TempDir::read(target), header);
    // This has to be lstat: stat would follow the link and report the regular file behind it. The
    // check also shows that no update replaced the link with a file of its own.
    ASSERT_EQ(::lstat(MetaPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(HiddenFileTest, TwoWritersKeepEachOthersLines) {
    {
        CMOXClientHiddenFile hf(Z(dir.path()));
        ASSERT_TRUE(hf.CreateHiddenFile(Z("B"), Z("R"), Z("M"), 1));
    }
    const int kPerWriter = 40;
    // Each thread uses its own object on the same directory, so the two share nothing but the
    // file. An update working from text read before the other's write would put back a file
    // without that line, and one of the 80 names would be missing at the end.
    auto writer = [&](const char* prefix) {
        CMOXClientHiddenFile hf(Z(dir.path()));
        for (int i = 0; i < kPerWriter; ++i) {
            std::string name = std::string(prefix) + std::to_string(i);
            EXPECT_TRUE(hf.UpdateServerFileInfo(Z(name), static_cast<uint64_t>(i), At(i)));
        }
    };
    std::thread a(writer, "a"), b(writer, "b");
    a.join();
    b.join();
    CMOXClientHiddenFile hf(Z(dir.path()));
    for (const char* prefix : {"a", "b"}) {
        for (int i = 0; i < kPerWriter; ++i) {
            // Starts at 99, outside the 0 to 39 that were written, so a lookup that leaves crc
            // alone cannot pass for a right value.
            uint64_t crc = 99;
            EXPECT_TRUE(hf.GetMOXFileInfo(Z(std::string(prefix) + std::to_string(i)), crc)) << prefix << i;
            EXPECT_EQ(crc, static_cast<uint64_t>(i));
        }
    }
}

TEST_F(HiddenFileTest, TwoProcessesKeepEachOthersLines) {
    {
        CMOXClientHiddenFile hf(Z(dir.path()));
        ASSERT_TRUE(hf.CreateHiddenFile(Z("B"), Z("R"), Z("M"), 1));
    }
    const int kPerWriter = 30;
    // Returns a count of failures instead of using EXPECT, because a failure recorded in the child
    // stays in the child's memory. The child passes its result on through its exit status.
    auto write = [&](const char* prefix) {
        CMOXClientHiddenFile hf(Z(dir.path()));
        int failures = 0;
        for (int i = 0; i < kPerWriter; ++i)
            failures += !hf.UpdateServerFileInfo(Z(std::string(prefix) + std::to_string(i)), 1, At(i));
        return failures;
    };
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which skips destructors and exit handlers. Otherwise it
    // would go on to run the rest of the test and the fixture's clean-up on a directory the parent
    // still uses.
    if (child == 0) ::_exit(write("child") == 0 ? 0 : 1);
    // The parent writes before it waits, so that the two processes overlap; waiting first would
    // put them one after the other and test nothing. The wait then has to come before the final
    // read, or some of the child's lines might not be there yet.
    EXPECT_EQ(write("parent"), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    CMOXClientHiddenFile hf(Z(dir.path()));
    for (const char* prefix : {"child", "parent"}) {
        for (int i = 0; i < kPerWriter; ++i) {
            uint64_t crc = 0;
            EXPECT_TRUE(hf.GetMOXFileInfo(Z(std::string(prefix) + std::to_string(i)), crc)) << prefix << i;
        }
    }
}

TEST_F(HiddenFileTest, SetWorkingDirectoryDecisions) {
    CMOXClientHiddenFile hf(Z(dir.path()));
    ASSERT_TRUE(hf.SetWorkingDirectory(Z("B"), Z("R"), Z("M"), 1));
    ASSERT_TRUE(hf.UpdateServerFileInfo(Z("a"), 1, At(0)));
    // Same mainline and id, other paths: paths rewritten, lines kept.
    ASSERT_TRUE(hf.SetWorkingDirectory(Z("B2"), Z("R2"), Z("m"), 1));
    uint64_t crc = 0;
    EXPECT_TRUE(hf.GetMOXFileInfo(Z("a"), crc));
    EXPECT_TRUE(hf.IsForBranchAndRepo(Z("B2"), Z("R2")));
    // Another mainline: recreated without file lines.
    ASSERT_TRUE(hf.SetWorkingDirectory(Z("B2"), Z("R2"), Z("Other"), 1));
    EXPECT_FALSE(hf.GetMOXFileInfo(Z("a"), crc));
    EXPECT_TRUE(hf.IsForBranchAndRepo(Z("Other"), 1u));

    // Membership with update: the file without ids gets them.
    dir.write(".MyMOXServerInfo", "MOXBranch=B\nMOXRepository=R\na;1;;0;|0|0\n");
    CMOXClientHiddenFile old(Z(dir.path()));
    // Without ids in the file the paths decide. Here the repository differs, so the answer is
    // false and no ids may be written, as the text compared after the next call shows.
    EXPECT_FALSE(old.IsForBranchAndRepoUpdateIfNeeded(Z("B"), Z("Other"), Z("M"), 5));
    // The paths match apart from case, so the ids are added. The header keeps its own B and R and
    // does not take over the caller's b and r.
    EXPECT_TRUE(old.IsForBranchAndRepoUpdateIfNeeded(Z("b"), Z("r"), Z("M"), 5));
    EXPECT_EQ(Meta(), "MOXBranch=B\nMOXRepository=R\nMOXMainlineUUID=M\nMOXBranchRepositoryID=5\na;1;;0;|0|0\n");
    // Once ids are present they decide: m and 5 match, so the differing paths B3 and R3 are
    // written into the header. By the same rule the last call fails on id 6 although its paths
    // agree.
    EXPECT_TRUE(old.IsForBranchAndRepoUpdateIfNeeded(Z("B3"), Z("R3"), Z("m"), 5));
    EXPECT_TRUE(old.IsForBranchAndRepo(Z("B3"), Z("R3")));
    EXPECT_FALSE(old.IsForBranchAndRepoUpdateIfNeeded(Z("B3"), Z("R3"), Z("M"), 6));
}

TEST(HiddenFileNames, IsHiddenFile) {
    EXPECT_TRUE(IsHiddenFile(CZQString(".MYMOXSERVERINFO")));
    EXPECT_TRUE(IsHiddenFile(CZQString("VSSVER")));
    // The whole name has to match, not just its beginning.
    EXPECT_FALSE(IsHiddenFile(CZQString("vssver.scc")));
    // Each first letter the names can begin with, and names that begin alike.
    for (const char* name : {".MyMOXServerInfo", ".mymoxserverinfo.TEMPS", "vssver", "Vssver"})
        EXPECT_TRUE(IsHiddenFile(CZQString(name))) << name;
    for (const char* name : {"", "MyMOXServerInfo", "a.MyMOXServerInfo", ".MyMOXServerInfo2", ".", "v", "wssver"})
        EXPECT_FALSE(IsHiddenFile(CZQString(name))) << name;
}

namespace {

// Reaches the metadata file's raw read.
class RawHiddenFile : public CMOXClientHiddenFile {
public:
    using CMOXClientHiddenFile::CMOXClientHiddenFile;
    using CMOXClientHiddenFile::kLoadOK;
    using CMOXClientHiddenFile::kLoadUnreadable;
    using CMOXClientHiddenFile::LoadBytes;
};

}  // namespace

// The size cap at its limit and one byte past it (sparse files: no disk).
TEST_F(HiddenFileTest, SizeCapHoldsAtItsLimit) {
    const struct {
        off_t size;
        bool read;
    } rows[] = {
        {static_cast<off_t>(CMOXClientHiddenFile::kMaxFileBytes), true},
        {static_cast<off_t>(CMOXClientHiddenFile::kMaxFileBytes) + 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size);
        dir.write(".MyMOXServerInfo", "");
        // Growing an empty file by truncate fills it with zero bytes that read as ordinary
        // content, so the size can be set to the exact byte.
        ASSERT_EQ(0, ::truncate(MetaPath().c_str(), row.size));
        RawHiddenFile file(Z(dir.path()));
        std::string bytes;
        // One byte past the cap the read is refused as a whole: the string stays empty instead of
        // holding the part up to the cap, which a caller could mistake for the complete file.
        EXPECT_EQ(row.read ? RawHiddenFile::kLoadOK : RawHiddenFile::kLoadUnreadable, file.LoadBytes(bytes));
        EXPECT_EQ(row.read ? static_cast<size_t>(row.size) : 0u, bytes.size());
    }
}

namespace {

// Makes the base's readers and load results public through using-declarations. It adds no state
// and overrides nothing, so what the tests see is the base's own behaviour.
class RunsOfHiddenFile : public CMOXClientHiddenFile {
public:
    using CMOXClientHiddenFile::CMOXClientHiddenFile;
    using CMOXClientHiddenFile::kLoadOK;
    using CMOXClientHiddenFile::kLoadUnreadable;
    using CMOXClientHiddenFile::LineReader;
    using CMOXClientHiddenFile::RunReader;
};

// Next fills the same string again each time, so push_back has to copy it rather than move it. The
// result holds no view into bytes and stays valid after the caller's run is replaced.
std::vector<std::string> LinesOf(std::string_view bytes) {
    RunsOfHiddenFile::LineReader reader(bytes);
    std::vector<std::string> lines;
    std::string raw;
    while (reader.Next(raw)) lines.push_back(raw);
    return lines;
}

}  // namespace

// A file read a run of lines at a time gives back its bytes in order, each
// run ending after a "\n" (but at the file's end), the first holding four
// lines, and its runs split into the same lines as the whole file.
TEST_F(HiddenFileTest, RunsOfLinesSplitAsTheWholeFile) {
    const std::string header =
        "MOXBranch=Main\nMOXRepository=Main\nMOXMainlineUUID=MID\nMOXBranchRepositoryID=5\n";
    std::string many;
    // Grows to at least 700 KiB, or 716800 bytes, well above the 300 KiB at which the test expects
    // more than one run.
    for (int i = 0; many.size() < (700u << 10); ++i) many += "f" + std::to_string(i) + ".c;1;1;1;|1|1\n";
    // The row with the long line holds 614400 bytes without a line feed, so a run has to grow
    // until it reaches one. The rows without a final line feed check the exception for the end of
    // the file.
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"no file lines", header},
        {"two lines, no end", "MOXBranch=Main\nMOXRepository=Main"},
        {"many lines", header + many},
        {"a line longer than a read",
         header + "a.c;1;1;1;|1|1\n" + std::string(600u << 10, 'x') + "\nb.c;1;\n"},
        {"the last line without its end", header + many + "z.c;1;1;1;|1|1"},
        {"carriage returns alone at the end", header + many + "y.c;1\rz.c;2\r"},
        {"an empty file", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        dir.write(".MyMOXServerInfo", row.bytes);
        RunsOfHiddenFile file(Z(dir.path()));
        RunsOfHiddenFile::RunReader reader;
        struct stat st;
        ASSERT_EQ(RunsOfHiddenFile::kLoadOK, reader.Open(file, -1, &st));
        EXPECT_EQ(row.bytes.size(), static_cast<size_t>(st.st_size));
        std::string whole;
        std::vector<std::string> lines;
        std::string_view run;
        uint64_t offset = 0;
        size_t runs = 0;
        while (reader.Next(run, offset)) {
            // The offset is the place in the file of the run's first byte, so it equals what has
            // been gathered so far. A gap or an overlap between two runs shows up here.
            EXPECT_EQ(whole.size(), offset);
            // Worked out from the sizes because the final run may end without a line feed. An
            // earlier run that did so would cut a line in two, and LinesOf would return the halves
            // as separate lines.
            const bool last = whole.size() + run.size() == row.bytes.size();
            if (!last) {
                EXPECT_EQ('\n', run.back());
            }
            // The first run has to hold the whole header, so that it can be read from one piece; a
            // file that fits in one run may have fewer lines. The count is raised in the first
            // half of the condition, which is evaluated even for the last run; with the halves
            // swapped that run would go uncounted.
            if (runs++ == 0 && !last) {
                EXPECT_LE(4, std::count(run.begin(), run.end(), '\n'));
            }
            whole.append(run);
            for (std::string& line : LinesOf(run)) lines.push_back(std::move(line));
        }
        // Next returning false ends the loop, and this tells a real end of file from a read that
        // broke off.
        EXPECT_FALSE(reader.Failed());
        EXPECT_EQ(row.bytes.size(), whole.size());
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on failure,
        // hundreds of kilobytes each.
        EXPECT_TRUE(whole == row.bytes);
        EXPECT_TRUE(lines == LinesOf(row.bytes));
        EXPECT_EQ(row.bytes.size() > (300u << 10), runs > 1) << runs;
        // A line found before is read again where it lies.
        std::string again;
        // Offset 10 lies just after MOXBranch=, so with the usual header the five bytes are Main
        // and its line feed. The read comes after the last run and must not depend on where the
        // runs have got to. The size check leaves out the empty file.
        if (row.bytes.size() > 20) {
            ASSERT_TRUE(reader.ReadAt(10, 5, again));
            EXPECT_EQ(row.bytes.substr(10, 5), again);
        }
        // An offset equal to the size is one past the last byte, so even a single byte there has
        // to fail.
        EXPECT_FALSE(reader.ReadAt(row.bytes.size(), 1, again));
    }
}

// Runs are read of a file up to the size cap, and not of one past it
// (sparse files: no disk).
TEST_F(HiddenFileTest, RunsAreReadUpToTheSizeCap) {
    for (const off_t size : {static_cast<off_t>(CMOXClientHiddenFile::kMaxFileBytes),
                             static_cast<off_t>(CMOXClientHiddenFile::kMaxFileBytes) + 1}) {
        SCOPED_TRACE(size);
        dir.write(".MyMOXServerInfo", "");
        ASSERT_EQ(0, ::truncate(MetaPath().c_str(), size));
        RunsOfHiddenFile file(Z(dir.path()));
        RunsOfHiddenFile::RunReader reader;
        // The refusal comes from Open itself, before a run is asked for. The null third argument
        // shows that the file's stat data may be left out.
        EXPECT_EQ(size <= static_cast<off_t>(CMOXClientHiddenFile::kMaxFileBytes)
                      ? RunsOfHiddenFile::kLoadOK
                      : RunsOfHiddenFile::kLoadUnreadable,
                  reader.Open(file, -1, nullptr));
    }
}

// A killed run's journal names the line a file it placed is to have; where
// the settling that writes it finds no room (here past the size a file may
// grow to), the line stays in the journal, and this process's readers read
// the metadata file as the journal's lines make it while it is as it was:
// not once it has changed, nor once the journal is gone. Each row: what
// happens before the read.
TEST_F(HiddenFileTest, LinesThatCannotBeWrittenAreReadFromTheJournal) {
    enum Between { kNothing, kWrittenMeanwhile, kJournalMovedAway };
    const struct Row {
        const char* what;
        Between between;
        bool fromJournal;
    } rows[] = {
        {"nothing", kNothing, true},
        {"the metadata file written meanwhile", kWrittenMeanwhile, false},
        {"the journal moved away", kJournalMovedAway, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row gets its own directory, since a journal or metadata file left by one row would
        // change what the next one reads.
        tmoxtest::TempDir work;
        const std::string header = "MOXBranch=Br\nMOXRepository=Main\nMOXMainlineUUID=U\nMOXBranchRepositoryID=7\n";
        work.write("a.txt", "two\n");
        // This is the checksum of a.txt as it lies on disk, and the journal line carries it with
        // version 2. The metadata file still says checksum 1 and version 1, so the values read
        // later tell which source was used.
        const uint32_t two = ZQCrc32Update(0, "two\n", 4);
        const std::string meta = header + "a.txt;1;1;1000;|1|2\n";
        work.write(".MyMOXServerInfo", meta);
        const std::string journal = work.file(ZQTempJournal::kJournalName);
        // A journal line is a process id, a space and an equals sign, then the metadata line the
        // file is to have. The id belongs to a process that is gone, which marks the run as ended
        // and its lines as ready to settle.
        work.write(ZQTempJournal::kJournalName,
                   std::to_string(tmoxtest::GonePid()) + " =a.txt;" + std::to_string(two) + ";2;0;|3|4\n");
        ::chmod(journal.c_str(), 0600);
        {
            // Room for the file as it is, not for it with the new line.
            const tmoxtest::FileSizeLimit limit(meta.size() + 2);
            // The limit leaves two bytes of room. The old line takes 20 bytes and the new one 16
            // plus the digits of its checksum, so the test relies on a checksum of seven digits or
            // more. The limit ends with the block, so the writes that follow have room again.
            EXPECT_FALSE(CMOXClientHiddenFile::SettleKilledRuns(Z(work.path()), -1, {}, false));
        }
        EXPECT_EQ(meta, tmoxtest::TempDir::read(work.file(".MyMOXServerInfo")));
        ASSERT_TRUE(tmoxtest::Exists(journal)) << "the line waits for room";
        // The line for a.txt stays the same and another is added. The file is no longer the one
        // the settling saw, so the journal's line may not be laid over it and a.txt reads as 1.
        if (row.between == kWrittenMeanwhile) work.write(".MyMOXServerInfo", meta + "b.txt;5;;7;|0|0\n");
        if (row.between == kJournalMovedAway) {
            ASSERT_EQ(0, ::rename(journal.c_str(), work.file("moved").c_str()));
        }
        // Read as it stands: no settling again (which would find room now),
        // but where no journal stands.
        std::unique_ptr<CMOXClientHiddenFile::LeaveKilledRuns> leave(
            row.between == kJournalMovedAway ? nullptr : new CMOXClientHiddenFile::LeaveKilledRuns());
        // Taken after the row's own change, so the comparison at the end covers the read alone.
        // The object held by leave lives until the end of the row and therefore spans that read.
        const std::string before = tmoxtest::TempDir::read(work.file(".MyMOXServerInfo"));
        CMOXClientHiddenFile hf(Z(work.path()));
        uint64_t crc = 0;
        CZQString version;
        ASSERT_TRUE(hf.GetMOXFileInfo(Z("a.txt"), crc, nullptr, &version));
        EXPECT_EQ(row.fromJournal ? two : 1u, crc);
        EXPECT_EQ(row.fromJournal ? "2" : "1", S(version));
        EXPECT_EQ(before, tmoxtest::TempDir::read(work.file(".MyMOXServerInfo"))) << "a read writes nothing";
    }
}
