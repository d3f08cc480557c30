// The command base's local services without a server: cloaks of the
// command's user, listing and wildcard filtering of local paths, file status
// texts, metadata repairs and the local side of a server rename or removal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/CMOXCLICommand.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXOptions.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/CZQRegistry.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;
// Shorthand for the conversion from the test's UTF-8 text to the string class that the tested
// calls take.
CZQString Z(const std::string& s) { return CZQString::fromUTF8(s.c_str()); }

// The smallest command that can be created: the two overrides do nothing, so the tests call the
// services of the base class directly, with no command line and no server.
class LocalCommand : public CMOXCLICommand {
public:
    // The user name is set last, so the name passed in is the one in force. Cloaks are kept per
    // user, and a new object needs no further call before it finds the ones saved earlier.
    explicit LocalCommand(const char* user) {
        RetrieveClientOptions();
        SetTMOXUserName(user);
    }
    bool Parse(const CZQStringList&) override { return true; }
    bool ProcessCommand() override { return true; }
};

// Positions in CZQStringList run from 1 to GetCount(), not from 0, hence the loop bounds. An empty
// list gives an empty vector.
std::vector<std::string> Strings(const CZQStringList& list) {
    std::vector<std::string> out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) out.push_back(Text(*list.GetStringAt(i)));
    return out;
}

// Takes a copy, so the caller's list keeps its order. It serves comparisons where the order of
// entries within a folder is not fixed.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(CommandCloaks, BelongToTheCommandsUserAndSurviveASave) {
    tmoxtest::TempHome home;
    {
        // Another user's cloak in the same settings file.
        LocalCommand bob("bob");
        // Without this entry the checks for ann below would pass even if cloaks were shared
        // between users.
        ASSERT_TRUE(bob.AddCloakedRepo("Main", "Main/secret"));
        ASSERT_TRUE(bob.SaveCloakedReposToRegistry());
    }
    LocalCommand ann("ann");
    EXPECT_FALSE(ann.IsRepoCloaked("Main", "Main/secret"));
    EXPECT_FALSE(ann.IsAnyRepoCloaked("Main"));
    // The slashes at both ends are dropped on storing: "/Main/src/" comes back as "Main/src" from
    // the list further down.
    ASSERT_TRUE(ann.AddCloakedRepo("Main", "/Main/src/"));
    EXPECT_FALSE(ann.AddCloakedRepo("Main", "Main/src/lib"));  // already covered
    ASSERT_TRUE(ann.SaveCloakedReposToRegistry());

    // A new object sees only what was saved, so this tests the settings file and not ann's memory.
    // The capitals show that user names match without regard to case.
    LocalCommand again("ANN");
    // Branch names ignore case ("MAIN" matches), repository paths do not ("Main/SRC" is not
    // cloaked). A cloak covers whole path parts: "Main/src" hides "Main/src/lib" but not
    // "Main/srcx". The flag itself is true for the cloaked path and false for one hidden through a
    // parent.
    const struct {
        const char* branch;
        const char* repository;
        bool cloaked;
        bool itself;
    } rows[] = {
        {"Main", "Main/src", true, true},  {"MAIN", "Main/src/lib", true, false}, {"Main", "Main/srcx", false, false},
        {"Main", "Main/SRC", false, false}, {"Other", "Main/src", false, false},   {"Main", "Main/secret", false, false},
    };
    for (const auto& row : rows) {
        // Starting from the opposite value catches a call that leaves the flag untouched. The flag
        // is compared only for cloaked rows.
        bool itself = !row.itself;
        EXPECT_EQ(row.cloaked, again.IsRepoCloaked(row.branch, row.repository, &itself)) << row.repository;
        if (row.cloaked) {
            EXPECT_EQ(row.itself, itself) << row.repository;
        }
    }
    EXPECT_TRUE(again.IsAnyRepoCloaked("Main"));
    CZQStringList below;
    again.BuildCloakedRepoListForRepo("Main", "Main", below);
    EXPECT_EQ((std::vector<std::string>{"Main/src"}), Strings(below));

    ASSERT_TRUE(again.RemoveCloakedRepo("Main", "Main/src"));
    // The second removal finds nothing and reports false, and with the parent's cloak gone
    // "Main/src/lib" is visible again.
    EXPECT_FALSE(again.RemoveCloakedRepo("Main", "Main/src"));
    EXPECT_FALSE(again.IsRepoCloaked("Main", "Main/src/lib"));
}

// A repository entry carries its whole path in m_repositoryPath and has an empty name; a file
// entry splits into path and name. The object comes from new, and the list it is added to takes
// over the task of freeing it.
CMOXFileListObj* Entry(const char* repository, const char* name, bool isRepository) {
    auto* item = new CMOXFileListObj();
    item->m_repositoryPath = repository;
    item->m_name = name;
    item->m_flags = isRepository ? CMOXFileListObj::kFlagRepository : 0;
    return item;
}

TEST(CommandCloaks, FilterKeepsTheListOfACloakedRepositoryAndDropsCloakedChildren) {
    tmoxtest::TempHome home;
    LocalCommand ann("ann");
    ASSERT_TRUE(ann.AddCloakedRepo("Main", "Main/src/gen"));
    const struct {
        const char* repository;
        std::vector<std::string> kept;
    } rows[] = {
        {"Main/src", {"Main/src", "Main/src/a.c", "Main/src/genx"}},
        // The repository itself lies in a cloak: the caller shows nothing,
        // the list stays as it is.
        {"Main/src/gen", {"Main/src", "Main/src/a.c", "Main/src/gen", "Main/src/gen/x.c", "Main/src/genx"}},
    };
    for (const auto& row : rows) {
        // A new list is built for each row because the filter removes entries in place.
        std::unique_ptr<CMOXFileList> owner(new CMOXFileList());
        owner->AddMOXFileListObjToList(Entry("Main/src", "", true), false, false);
        owner->AddMOXFileListObjToList(Entry("Main/src", "a.c", false), false, false);
        owner->AddMOXFileListObjToList(Entry("Main/src/gen", "", true), false, false);
        owner->AddMOXFileListObjToList(Entry("Main/src/gen", "x.c", false), false, false);
        owner->AddMOXFileListObjToList(Entry("Main/src/genx", "", true), false, false);
        CMOXFileList* list = owner.get();
        // The call returns true in both rows, so the result does not tell whether anything was
        // removed; only the list shows it.
        EXPECT_TRUE(ann.FilterCloakedItemsOutOfList("Main", row.repository, list, true));
        std::vector<std::string> kept;
        for (uint32_t i = 1; i <= list->GetCount(); ++i) {
            const CMOXFileListObj* item = list->FetchMOXFileListObjAt(i);
            // Puts the path back together: "Main/src" and "a.c" give "Main/src/a.c", while a
            // repository stays as its path. "Main/src/genx" has to stay in the first row, since it
            // merely begins like the cloaked "Main/src/gen".
            kept.push_back(Text(item->m_repositoryPath) + (item->IsFile() ? "/" + Text(item->m_name) : ""));
        }
        EXPECT_EQ(row.kept, kept) << row.repository;
        // Frees the entries made by Entry; after that owner deletes the list object itself.
        owner->EmptyListAndDeleteContents();
    }
}

class LocalTreeTest : public ::testing::Test {
protected:
    // The tree has two levels of folders, so that recursion can be told from a plain listing, and
    // one .obj file for the exclusion. The expected lists below name these files one by one, so a
    // new file here has to be added there.
    void SetUp() override {
        m_dir.write("top/a.txt", "a");
        m_dir.write("top/b.c", "b");
        m_dir.write("top/skip.obj", "o");
        m_dir.write("top/sub/c.txt", "c");
        m_dir.write("top/sub/deeper/d.c", "d");
    }
    std::string P(const std::string& rel) const { return m_dir.file(rel); }
    tmoxtest::TempDir m_dir;
};

TEST_F(LocalTreeTest, ListingOfAPathHonoursRecursionFoldersAndExclusions) {
    CMOXOptions options;
    // This is why top/skip.obj is in none of the expected lists, although it lies directly in top.
    ASSERT_TRUE(options.GetFileExclusionManager().SetExcludedFileExtensions("*.obj"));
    // listDirectories decides only about the starting folder: "top" is listed with it and missing
    // without it, while "top/sub" appears either way. Without recursion a subfolder is named but
    // not entered. A path that is a file gives just that file.
    const struct {
        const char* path;
        bool recursive;
        bool listDirectories;
        std::vector<std::string> expected;
    } rows[] = {
        {"top/a.txt", true, true, {"top/a.txt"}},
        {"top", false, false, {"top/a.txt", "top/b.c", "top/sub"}},
        {"top", false, true, {"top", "top/a.txt", "top/b.c", "top/sub"}},
        {"top",
         true,
         false,
         {"top/a.txt", "top/b.c", "top/sub", "top/sub/c.txt", "top/sub/deeper", "top/sub/deeper/d.c"}},
    };
    for (const auto& row : rows) {
        CZQStringList list;
        EXPECT_TRUE(CMOXCLICommand::GetFileAndDirectoryListFromPathCLI(Z(P(row.path)), list, options, row.recursive,
                                                                        row.listDirectories));
        std::vector<std::string> expected;
        for (const std::string& e : row.expected) expected.push_back(P(e));
        // Compared sorted, because the order in which a folder's entries are read is not fixed.
        EXPECT_EQ(Sorted(expected), Sorted(Strings(list))) << row.path << row.recursive << row.listDirectories;
    }
    // A folder comes before its entries.
    CZQStringList list;
    // Read again and left unsorted, because this time the order is what counts: code that walks
    // the list can rely on meeting a folder before its contents.
    CMOXCLICommand::GetFileAndDirectoryListFromPathCLI(Z(P("top")), list, options, true, true);
    const std::vector<std::string> got = Strings(list);
    const auto sub = std::find(got.begin(), got.end(), P("top/sub"));
    const auto inside = std::find(got.begin(), got.end(), P("top/sub/c.txt"));
    ASSERT_NE(got.end(), sub);
    EXPECT_LT(sub, inside);
}

TEST_F(LocalTreeTest, WildcardsKeepMatchingFilesAndTheFoldersThatHoldThem) {
    CMOXOptions options;
    // The pattern is matched against file names, and a folder stays only if a match lies somewhere
    // below it. "*.c" keeps top/sub and top/sub/deeper for the sake of d.c, "a.txt" drops top/sub,
    // and a pattern without any match empties the list, starting folder included.
    const struct {
        const char* pattern;
        std::vector<std::string> kept;
    } rows[] = {
        {"*.txt", {"top", "top/a.txt", "top/sub", "top/sub/c.txt"}},
        {"*.c", {"top", "top/b.c", "top/sub", "top/sub/deeper", "top/sub/deeper/d.c"}},
        {"?.C", {}},  // case-sensitive
        {"a.txt", {"top", "top/a.txt"}},
        {"*", {"top", "top/a.txt", "top/b.c", "top/skip.obj", "top/sub", "top/sub/c.txt", "top/sub/deeper",
               "top/sub/deeper/d.c"}},
    };
    for (const auto& row : rows) {
        CZQStringList list;
        // No exclusion is set on these options, so skip.obj is in the list and "*" must keep it.
        ASSERT_TRUE(CMOXCLICommand::GetFileAndDirectoryListFromPathCLI(Z(P("top")), list, options, true, true));
        CMOXCLICommand::FilterFilesWithWildCards(list, row.pattern);
        std::vector<std::string> expected;
        for (const std::string& e : row.kept) expected.push_back(P(e));
        EXPECT_EQ(Sorted(expected), Sorted(Strings(list))) << row.pattern;
    }
}

// A working folder with a metadata file; files recorded with their own time
// and CRC.
class MetadataTest : public ::testing::Test {
protected:
    // The metadata file has to exist before Record can enter files in it. Each helper opens it
    // through an object of its own, so what is checked has gone through the disk.
    void SetUp() override {
        CMOXClientHiddenFile meta(Z(m_dir.path()));
        ASSERT_TRUE(meta.CreateHiddenFile("Main", "Main", "MID", 5));
    }
    // The file is written first, and time and CRC are then taken from the disk, so the entry
    // describes exactly what lies there. Right after Record a file counts as unchanged; tests that
    // need a modified copy change it afterwards.
    void Record(const std::string& name, const std::string& bytes, const char* version, uint32_t id1, uint32_t id2) {
        m_dir.write(name, bytes);
        struct stat st;
        ASSERT_EQ(0, ::stat(m_dir.file(name).c_str(), &st));
        CVRDateTime when;
        // Only whole seconds are recorded, so a second write within the same second would leave
        // the time looking unchanged.
        when.SetDateTimeFromSeconds(static_cast<long>(st.st_mtime));
        CZQFile file(Z(m_dir.file(name)));
        ASSERT_TRUE(file.Open(CZQFile::kOpenReadOnly));
        unsigned int text = 0;
        const unsigned int crc = file.GetCRC32(false, nullptr, &text);
        CMOXClientHiddenFile meta(Z(m_dir.path()));
        const CZQString v(version);
        ASSERT_TRUE(meta.UpdateServerFileInfo(Z(name), crc, when, &v, nullptr, &id1, &id2));
    }
    // Sets access and modification time. The tests pass 1000, a moment in 1970, which is sure to
    // differ from the time that Record has just stored.
    void Touch(const std::string& name, long seconds) {
        struct timespec t[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(0, ::utimensat(AT_FDCWD, m_dir.file(name).c_str(), t, AT_SYMLINK_NOFOLLOW));
    }
    // Returns whether the metadata has an entry for the name, with its version and ids. It says
    // nothing about the file on disk: a copy can remain there without an entry, as the removal
    // test shows.
    bool Line(const std::string& name, std::string& version, uint32_t& id1, uint32_t& id2) {
        CMOXClientHiddenFile meta(Z(m_dir.path()));
        uint64_t crc = 0;
        CZQString v;
        const bool found = meta.GetMOXFileInfo(Z(name), crc, nullptr, &v, nullptr, &id1, &id2);
        version = Text(v);
        return found;
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_dir;
};

TEST_F(MetadataTest, StatusTexts) {
    Record("cur.txt", "c", "3", 7, 8);
    Record("mod.txt", "m", "3", 7, 8);
    // The bytes stay the same and only the time moves, which is enough for the status "modified".
    Touch("mod.txt", 1000);
    // This version stands for an unknown one. The file is recorded and unchanged, yet its status
    // is the same as that of a file without an entry.
    Record("unk.txt", "u", "4294967295", 0, 0);
    m_dir.write("untracked.txt", "x");
    const struct {
        const char* name;
        const char* serverVersion;
        // Appends the local version to the status, but only when it is older than the server's:
        // "old#3" for local 3 and server 4, plain "modified" when both are 3.
        bool showLocal;
        const char* text;
    } rows[] = {
        {"cur.txt", "3", false, "current"},
        {"cur.txt", "4", false, "old"},
        {"cur.txt", "4", true, "old#3"},
        {"mod.txt", "3", true, "modified"},
        {"mod.txt", "5", true, "old,modified#3"},
        {"mod.txt", "5", false, "old,modified"},
        {"gone.txt", "1", false, "missing"},
        {"untracked.txt", "1", false, "unknown status"},
        {"unk.txt", "2", false, "unknown status"},
    };
    LocalCommand command("ann");
    for (const auto& row : rows) {
        // Filled beforehand, so a call that appends to the text or leaves it alone is noticed.
        CZQString status("stale");
        command.GetLocalFileStatusStr(0, Z(m_dir.path()), row.name, row.serverVersion, status, row.showLocal);
        EXPECT_EQ(row.text, Text(status)) << row.name << " " << row.serverVersion;
    }
}

TEST_F(MetadataTest, InvalidEntriesAreRepairedOnlyWhenVersionOrIdsAreOutOfDate) {
    // An entry is rewritten when its version differs or when its ids are zero and the given ones
    // are valid. In the first row the version agrees and ids 7 and 8 are present, so 9 and 9 are
    // ignored; in the second, version 4 replaces 3 and brings its ids along.
    const struct {
        const char* recorded;
        uint32_t rid1, rid2;
        const char* given;
        uint32_t gid1, gid2;
        const char* version;  // afterwards
        uint32_t id1, id2;
    } rows[] = {
        {"3", 7, 8, "3", 9, 9, "3", 7, 8},                             // up to date: ids not replaced
        {"3", 7, 8, "4", 9, 10, "4", 9, 10},                           // new version
        {"3", 0, 0, "3", 9, 10, "3", 9, 10},                           // ids missing, given ones valid
        {"3", 0, 0, "3", 0xFFFFFFFFu, 10, "3", 0, 0},                  // given id invalid
        {"4294967295", 7, 8, "5", 7, 8, "5", 7, 8},                    // unknown version repaired
    };
    int n = 0;
    for (const auto& row : rows) {
        // Each row gets a file of its own, so no row sees the entry that another one has repaired.
        const std::string name = "f" + std::to_string(n++) + ".txt";
        Record(name, "x", row.recorded, row.rid1, row.rid2);
        LocalCommand command("ann");  // no folder cached yet
        command.HandleUpdateHiddenFileInvalidFileEntries(Z(m_dir.file(name)), row.given, row.gid1, row.gid2);
        std::string version;
        uint32_t id1 = 0, id2 = 0;
        ASSERT_TRUE(Line(name, version, id1, id2));
        EXPECT_EQ(row.version, version) << name;
        EXPECT_EQ(row.id1, id1) << name;
        EXPECT_EQ(row.id2, id2) << name;
    }
}

TEST_F(MetadataTest, RenamedOrRemovedOnTheServer) {
    // deleteMode is passed by reference, hence the value expected afterwards. Edits matter only
    // for a removal: a changed copy is then kept, whereas a rename takes the changes along to the
    // new name.
    const struct {
        bool deleteMode;
        bool modifyOld;
        bool readOnly;
        const char* ending;
        bool oldStays;
        bool newExists;
        bool deleteModeAfter;
        bool renameFails;  // the new name's folder is missing
    } rows[] = {
        {false, false, false, "\n renamed locally\n", false, true, false, false},
        {false, true, true, "\n renamed locally\n", false, true, false, false},  // a rename keeps local changes
        {true, false, false, " deleted locally\n", false, false, true, false},
        {true, true, false, " not deleted locally\n", true, false, true, false},  // changed copies stay
        // A rename that cannot be made leaves the copy, its bytes and its mode.
        {false, true, true, "\n - unable to rename locally\n", true, false, false, true},
        {false, true, false, "\n - unable to rename locally\n", true, false, false, true},
        {false, false, true, "\n - unable to rename locally\n", true, false, false, true},
    };
    int n = 0;
    for (const auto& row : rows) {
        const std::string oldName = "old" + std::to_string(n) + ".txt";
        const std::string newName = "new" + std::to_string(n) + ".txt";
        ++n;
        // n has already been counted up, so the first row records old0.txt with id 41. The call
        // below gets this id and the new path but never the old name, so it has to find the old
        // copy through its entry.
        Record(oldName, "body", "2", 40 + n, 1);
        if (row.modifyOld) {
            m_dir.write(oldName, "edited");
            // The edit may fall into the same second as the recorded time, so the time is moved by
            // hand to make the copy count as changed.
            Touch(oldName, 1000);
        }
        // This comes after the edit, because a file with mode 0444 could not normally be opened
        // for writing any more.
        if (row.readOnly) {
            ASSERT_EQ(0, ::chmod(m_dir.file(oldName).c_str(), 0444));
        }
        LocalCommand command("ann");
        command.LocalFiles().SwitchCache(Z(m_dir.path()));
        // wasWritable starts as true, so a call that never sets it fails in the rows that expect
        // false.
        bool deleteMode = row.deleteMode, wasWritable = true;
        CZQGrowString out;
        // A missing parent folder makes the rename fail without touching the old copy or its
        // permissions beforehand.
        const std::string newPath = m_dir.file(row.renameFails ? "missing/" + newName : newName);
        command.HandleRenameDeleteLocalFile(Z(newPath), deleteMode, wasWritable, 40 + n, 0, false, out);
        // The message names the old path, not the new one: the first row gives two blanks, the
        // path of old0.txt and then "renamed locally" on the next line.
        EXPECT_EQ("  " + m_dir.file(oldName) + row.ending, Text(out)) << oldName;
        EXPECT_EQ(row.oldStays, ::access(m_dir.file(oldName).c_str(), F_OK) == 0) << oldName;
        EXPECT_EQ(row.newExists, ::access(newPath.c_str(), F_OK) == 0) << oldName;
        EXPECT_EQ(row.deleteModeAfter, deleteMode) << oldName;
        if (row.oldStays) {
            EXPECT_EQ(row.modifyOld ? "edited" : "body", tmoxtest::TempDir::read(m_dir.file(oldName))) << oldName;
            struct stat st;
            ASSERT_EQ(0, ::stat(m_dir.file(oldName).c_str(), &st));
            // A failed rename must leave the permission as it was: read-only copies stay read-only
            // and writable ones stay writable.
            EXPECT_EQ(row.readOnly, (st.st_mode & S_IWUSR) == 0) << oldName;
        }
        std::string version;
        uint32_t id1 = 0, id2 = 0;
        // The old entry goes in every row, even where the copy stays on disk after a failed rename
        // or a refused deletion. Such a copy is no longer a recorded file.
        EXPECT_FALSE(Line(oldName, version, id1, id2)) << oldName;
        EXPECT_EQ(!row.deleteMode && !row.renameFails, Line(newName, version, id1, id2)) << oldName;
        if (row.renameFails) {
            // After a failed rename the flag is false even if the old copy was writable, so a
            // caller cannot read the copy's permission from it in that case.
            EXPECT_FALSE(wasWritable) << oldName;
        }
        if (!row.deleteMode && !row.renameFails) {
            // Version and id move to the new name with the entry, and the permission of the file
            // moves too. After a successful rename wasWritable tells whether the old copy was
            // writable.
            EXPECT_EQ("2", version);
            EXPECT_EQ(static_cast<uint32_t>(40 + n), id1);
            struct stat st;
            ASSERT_EQ(0, ::stat(m_dir.file(newName).c_str(), &st));
            EXPECT_EQ(row.readOnly, (st.st_mode & S_IWUSR) == 0) << newName;
            EXPECT_EQ(!row.readOnly, wasWritable);
        }
        // Quiet: nothing is written.
        CZQGrowString quiet;
        bool again = false;
        command.HandleRenameDeleteLocalFile(Z(m_dir.file(newName)), again, wasWritable, 40 + n, 0, true, quiet);
        EXPECT_EQ(0u, quiet.GetLength());
    }
}

}  // namespace
