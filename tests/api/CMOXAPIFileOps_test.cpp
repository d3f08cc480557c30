// The file operations of the C interface against the devserver: remove and
// restore, rename, move of files and repositories, roll back, shares and
// their breaks, each seen
// through the repository's listing afterwards, and the checks before each.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "InterfaceSession.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::LastError;

class InterfaceFileOps : public tmoxtest::InterfaceSession {
protected:
    void SetUp() override {
        StartSession({"mainline Demo", "file Demo/a.txt text 1 0 one\\n", "file Demo/a.txt text 2 0 two\\n",
                      "file Demo/b.txt text 1 0 b\\n", "file Demo/src/c.c text 1 0 c\\n", "repo Demo/dest",
                      "repo Demo/src/lib", "file Demo/src/lib/d.c text 1 0 d\\n"});
    }
    // The names of the files listed in repository (removed ones left out).
    std::vector<std::string> Files(const char* repository) {
        TMOXFile** files = nullptr;
        int count = 0;
        if (tmox_list_files_in_repo(&m_context, repository, &files, &count) != 0) return {"(failed)"};
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back(files[i]->name);
        tmox_free_file_propslist(files, count);
        std::sort(names.begin(), names.end());
        return names;
    }
    unsigned int Version(const char* repository, const char* file) {
        TMOXFile props = {};
        props.recordSize = 88;
        if (tmox_file_properties(&m_context, repository, file, &props) != 0) return 0;
        const unsigned int version = props.version;
        tmox_free_file_props(&props);
        return version;
    }
};

using Names = std::vector<std::string>;

TEST_F(InterfaceFileOps, RemoveAndRestore) {
    // An empty context branch: the remove works on the mainline.
    At("Demo", "");
    ASSERT_EQ(0, tmox_delete_file(&m_context, "Demo", "b.txt", "gone", 0, 0)) << LastError(1);
    At("Demo", "Demo");
    EXPECT_EQ((Names{"a.txt"}), Files("Demo"));
    // The restore takes the context's branch alone.
    At("Demo", "");
    EXPECT_EQ(-100, tmox_restore_file(&m_context, "Demo", "b.txt", ""));
    EXPECT_EQ("Invalid parameter. : [Branch in context not defined.]", LastError(-100));
    At("Demo", "Demo");
    ASSERT_EQ(0, tmox_restore_file(&m_context, "Demo", "b.txt", "back")) << LastError(1);
    EXPECT_EQ((Names{"a.txt", "b.txt"}), Files("Demo"));
    // Destroyed for good without a question: nothing left to restore.
    ASSERT_EQ(0, tmox_delete_file(&m_context, "Demo", "b.txt", "", 1, 0)) << LastError(1);
    EXPECT_EQ((Names{"a.txt"}), Files("Demo"));
    EXPECT_NE(0, tmox_restore_file(&m_context, "Demo", "b.txt", ""));
    EXPECT_EQ((Names{"a.txt"}), Files("Demo"));
}

TEST_F(InterfaceFileOps, RenameMoveAndRollback) {
    At("Demo", "Demo");
    // Changelist id 0 renames at once, outside any changelist.
    ASSERT_EQ(0, tmox_rename_file(&m_context, "Demo", "b.txt", "renamed.txt", "", 0)) << LastError(1);
    EXPECT_EQ((Names{"a.txt", "renamed.txt"}), Files("Demo"));
    ASSERT_EQ(0, tmox_move_file(&m_context, "Demo", "renamed.txt", "Demo/dest", "", 0)) << LastError(1);
    EXPECT_EQ((Names{"a.txt"}), Files("Demo"));
    EXPECT_EQ((Names{"renamed.txt"}), Files("Demo/dest"));
    // The parent's outer slashes are dropped.
    ASSERT_EQ(0, tmox_move_repo(&m_context, "/Demo/src//lib", "Demo/dest", "")) << LastError(1);
    EXPECT_EQ((Names{"(failed)"}), Files("Demo/src/lib"));
    EXPECT_EQ((Names{"d.c"}), Files("Demo/dest/lib"));
    // A roll back adds a version with the old contents.
    ASSERT_EQ(2u, Version("Demo", "a.txt"));
    ASSERT_EQ(0, tmox_rollback_file(&m_context, "Demo", "a.txt", "undo", 1)) << LastError(1);
    EXPECT_EQ(3u, Version("Demo", "a.txt"));
    // A failing command gives its status byte and its message.
    const int code = tmox_rename_file(&m_context, "Demo", "missing.txt", "x.txt", "", 0);
    EXPECT_GT(code, 0);
    EXPECT_LE(code, 255);
    EXPECT_NE("", LastError(code));
}

// A server that answers a new changelist as done but names none: the call
// fails instead of returning 0 with the id untouched.
class InterfaceChangelistWithoutId : public tmoxtest::InterfaceSession {
protected:
    void SetUp() override { StartSession({"mainline Demo"}, {"--fault", "changelist-no-id"}); }
};

TEST_F(InterfaceChangelistWithoutId, CreatingFails) {
    At("Demo", "Demo");
    unsigned int id = 77;
    const int code = tmox_create_changelist(&m_context, "ops", &id);
    EXPECT_EQ(16, code);
    EXPECT_EQ(77u, id);
    EXPECT_EQ("General error : [Error adding new changelist: General error]", LastError(code));
}

TEST_F(InterfaceFileOps, InAChangelist) {
    At("Demo", "Demo");
    unsigned int id = 0;
    ASSERT_EQ(0, tmox_create_changelist(&m_context, "ops", &id)) << LastError(1);
    ASSERT_EQ(0, tmox_rename_file(&m_context, "Demo", "b.txt", "renamed.txt", "", id)) << LastError(1);
    ASSERT_EQ(0, tmox_move_file(&m_context, "Demo", "a.txt", "Demo/dest", "", id)) << LastError(1);
    ASSERT_EQ(0, tmox_delete_file(&m_context, "Demo/src", "c.c", "", 0, id)) << LastError(1);
    // Nothing happens before the commit.
    EXPECT_EQ((Names{"a.txt", "b.txt"}), Files("Demo"));
    EXPECT_EQ((Names{"c.c"}), Files("Demo/src"));
    ASSERT_EQ(0, tmox_commit_changelist(&m_context, id)) << LastError(1);
    EXPECT_EQ((Names{"renamed.txt"}), Files("Demo"));
    EXPECT_EQ((Names{"a.txt"}), Files("Demo/dest"));
    EXPECT_EQ((Names{}), Files("Demo/src"));
}

TEST_F(InterfaceFileOps, SharesAndTheirBreaks) {
    At("Demo", "Demo");
    ASSERT_EQ(0, tmox_share_file(&m_context, "Demo", "a.txt", "Demo/dest", "")) << LastError(1);
    EXPECT_EQ((Names{"a.txt"}), Files("Demo/dest"));
    // A share is broken once: the second break finds none.
    ASSERT_EQ(0, tmox_break_share(&m_context, "Demo/dest", "a.txt", "")) << LastError(1);
    int code = tmox_break_share(&m_context, "Demo/dest", "a.txt", "");
    EXPECT_GT(code, 0);
    EXPECT_NE("", LastError(code));
    // The whole repository appears below the destination, its
    // subrepositories only when recursive.
    ASSERT_EQ(0, tmox_share_repository(&m_context, "Demo/src", "Demo/dest", "", 0)) << LastError(1);
    EXPECT_EQ((Names{"c.c"}), Files("Demo/dest/src"));
    EXPECT_EQ((Names{"(failed)"}), Files("Demo/dest/src/lib"));
    ASSERT_EQ(0, tmox_break_share_by_repo(&m_context, "Demo/dest/src", "", 0)) << LastError(1);
    code = tmox_break_share_by_repo(&m_context, "Demo/dest/src", "", 0);
    EXPECT_GT(code, 0);
    EXPECT_NE(std::string::npos, LastError(code).find("No shared files")) << LastError(code);
    ASSERT_EQ(0, tmox_share_repository(&m_context, "Demo/src", "Demo/dest/src", "", 1)) << LastError(1);
    EXPECT_EQ((Names{"d.c"}), Files("Demo/dest/src/src/lib"));
}

TEST_F(InterfaceFileOps, ParameterChecks) {
    enum Call { kRestore, kRename, kMoveFile, kMoveRepo, kDelete, kRollback, kBreak, kBreakRepo, kShare, kShareRepo };
    struct Case {
        Call call;
        const char* branch;
        const char *a, *b, *c;  // the call's texts in order
        const char* detail;     // the last failing check
    } cases[] = {
        {kRestore, "Demo", "", "a.txt", nullptr, "Repository name not defined."},
        {kRestore, "Demo", "Demo", nullptr, nullptr, "File name not defined."},
        {kRestore, "", "", "", nullptr, "Branch in context not defined."},
        {kRename, "Demo", "", "a", "b", "Repository name not defined."},
        {kRename, "", "Demo", "a", "b", "Branch in context not defined."},
        {kRename, "Demo", "Demo", "", "b", "Old name parameter not defined."},
        {kRename, "", "", "", "", "New name parameter not defined."},
        {kMoveFile, "Demo", "Demo", "a.txt", "", "Destination repository parameter not defined."},
        {kMoveFile, "Demo", "", "a.txt", "Demo/dest", "Source repository parameter not defined."},
        {kMoveFile, "", "Demo", "a.txt", "Demo/dest", "Branch in context not defined."},
        {kMoveFile, "", "", "", "", "File name not defined."},
        {kMoveRepo, "Demo", "Demo/src", "", nullptr, "Destination repository parameter not defined."},
        {kMoveRepo, "", "Demo/src", "Demo/dest", nullptr, "Branch in context not defined."},
        {kMoveRepo, "Demo", "Demo/", "Demo/dest", nullptr,
         "Failed to get repository name from repository parameter."},
        {kMoveRepo, "Demo", "src", "Demo/dest", nullptr, "Repository parameter not defined."},
        {kMoveRepo, "Demo", "//src", "Demo/dest", nullptr, "Repository parameter not defined."},
        {kDelete, "Demo", "", "a.txt", nullptr, "Repository name not defined."},
        {kDelete, "", "Demo", "", nullptr, "File name not defined."},
        {kRollback, "", "Demo", "a.txt", nullptr, "Branch in context not defined."},
        {kRollback, "Demo", "Demo", "", nullptr, "File name not defined."},
        {kBreak, "Demo", "", "a.txt", nullptr, "Repository name not defined."},
        {kBreak, "", "Demo", "", nullptr, "Branch in context not defined."},
        {kBreakRepo, "Demo", "", nullptr, nullptr, "Repository name not defined."},
        {kBreakRepo, "", "Demo", nullptr, nullptr, "Branch in context not defined."},
        {kShare, "Demo", "", "a.txt", "Demo/dest", "Repository name not defined."},
        {kShare, "", "Demo", "", "", "Branch in context not defined."},
        {kShare, "Demo", "Demo", "a.txt", "", "Destination repository parameter not defined."},
        {kShareRepo, "", "Demo", "Demo/dest", nullptr, "Branch in context not defined."},
        {kShareRepo, "Demo", "Demo/src", "", nullptr, "Destination repository parameter not defined."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.detail) + " " + std::to_string(c.call));
        At("Demo", c.branch);
        int code = 0;
        switch (c.call) {
        case kRestore: code = tmox_restore_file(&m_context, c.a, c.b, ""); break;
        case kRename: code = tmox_rename_file(&m_context, c.a, c.b, c.c, "", 0); break;
        case kMoveFile: code = tmox_move_file(&m_context, c.a, c.b, c.c, "", 0); break;
        case kMoveRepo: code = tmox_move_repo(&m_context, c.a, c.b, ""); break;
        case kDelete: code = tmox_delete_file(&m_context, c.a, c.b, "", 1, 0); break;
        case kRollback: code = tmox_rollback_file(&m_context, c.a, c.b, "", 1); break;
        case kBreak: code = tmox_break_share(&m_context, c.a, c.b, ""); break;
        case kBreakRepo: code = tmox_break_share_by_repo(&m_context, c.a, "", 1); break;
        case kShare: code = tmox_share_file(&m_context, c.a, c.b, c.c, ""); break;
        case kShareRepo: code = tmox_share_repository(&m_context, c.a, c.b, "", 1); break;
        }
        EXPECT_EQ(-100, code);
        EXPECT_EQ(std::string("Invalid parameter. : [") + c.detail + "]", LastError(-100));
    }
    // Nothing ran.
    At("Demo", "Demo");
    EXPECT_EQ((Names{"a.txt", "b.txt"}), Files("Demo"));
    EXPECT_EQ((Names{}), Files("Demo/dest"));
    EXPECT_EQ(-101, tmox_delete_file(nullptr, "Demo", "a.txt", "", 1, 0));
    TMOXContext stale = m_context;
    stale.cookie = m_context.cookie + 1;
    EXPECT_EQ(-104, tmox_rollback_file(&stale, "Demo", "a.txt", "", 1));
    EXPECT_EQ(m_context.cookie + 1, stale.cookie);
}

}  // namespace

namespace {

using tmoxtest::LastError;
using tmoxtest::TempDir;

class InterfaceGets : public tmoxtest::InterfaceSession {
protected:
    void SetUp() override {
        StartSession({"mainline Demo", "file Demo/a.txt text 1 1600000000 one\\n",
                      "file Demo/a.txt text 2 1700000000 two\\n", "modified Demo/a.txt 2 1690000000",
                      "file Demo/gone.txt text 1 1600000000 g\\n",
                      "remove Demo/gone.txt", "file Demo/sub/s.txt text 1 1600000000 s\\n", "label Rel Demo/a.txt 1",
                      "label Rel Demo/gone.txt 1", "workdir ann Demo Demo " + m_work.path()});
        At("Demo", "Demo");
    }
    TempDir m_work;  // ann's working directory of Demo, where check-outs go
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
};

// The version pointer of tmox_get_file, in and out: 0 gets the latest and
// gives its version back; a chosen version is got and stays as given.
TEST_F(InterfaceGets, TheVersionPointerGivesTheVersionGot) {
    const struct Row {
        unsigned int asked;
        unsigned int expected;
        const char* contents;
    } rows[] = {{0, 2, "two\n"}, {1, 1, "one\n"}, {2, 2, "two\n"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.asked);
        TempDir folder;
        unsigned int version = row.asked;
        ASSERT_EQ(0, tmox_get_file(&m_context, "Demo", "a.txt", folder.path().c_str(), TMOX_TIMESTAMP_CURRENT,
                                   &version, 0))
            << LastError(1);
        EXPECT_EQ(row.expected, version);
        EXPECT_EQ(row.contents, TempDir::read(folder.file("a.txt")));
    }
}

TEST_F(InterfaceGets, FileByLabelAndByTimestamp) {
    TempDir folder;
    unsigned int version = 0;
    ASSERT_EQ(0, tmox_get_file_by_label(&m_context, "Demo", "a.txt", folder.path().c_str(), TMOX_TIMESTAMP_CURRENT,
                                        "Rel", &version, 1))
        << LastError(1);
    EXPECT_EQ(1u, version);
    EXPECT_EQ("one\n", TempDir::read(folder.file("a.txt")));
    TempDir later;
    version = 0;
    ASSERT_EQ(0, tmox_get_file_by_timestamp(&m_context, "Demo", "a.txt", later.path().c_str(), 1650000000,
                                            TMOX_TIMESTAMP_CURRENT, &version, 1))
        << LastError(1);
    EXPECT_EQ(1u, version);
    EXPECT_EQ("one\n", TempDir::read(later.file("a.txt")));
    // A null version pointer is allowed.
    TempDir third;
    EXPECT_EQ(0, tmox_get_file_by_label(&m_context, "Demo", "a.txt", third.path().c_str(), TMOX_TIMESTAMP_CURRENT,
                                        "Rel", nullptr, 0))
        << LastError(1);
}

TEST_F(InterfaceGets, RepositoryForms) {
    struct Case {
        const char* name;
        int recursive;
        bool byLabel;
        bool sub, gone;  // sub/s.txt and the removed gone.txt arrive
    } cases[] = {
        {"latest", 0, false, false, false},
        {"latest recursive", 1, false, true, false},
        {"label: removed files too", 0, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const int code =
            c.byLabel ? tmox_get_repo_by_label(&m_context, "Demo", folder.path().c_str(), TMOX_TIMESTAMP_CURRENT,
                                               "Rel", c.recursive, 1)
                      : tmox_get_repo(&m_context, "Demo", folder.path().c_str(), c.recursive, TMOX_TIMESTAMP_CURRENT, 1);
        ASSERT_EQ(0, code) << LastError(code);
        EXPECT_EQ(c.byLabel ? "one\n" : "two\n", TempDir::read(folder.file("a.txt")));
        EXPECT_EQ(c.sub, Exists(folder.file("sub/s.txt")));
        EXPECT_EQ(c.gone, Exists(folder.file("gone.txt")));
    }
    TempDir then;
    ASSERT_EQ(0, tmox_get_repo_by_timestamp(&m_context, "Demo", then.path().c_str(), 1650000000, 1,
                                            TMOX_TIMESTAMP_CURRENT, 1, 0))
        << LastError(1);
    EXPECT_EQ("one\n", TempDir::read(then.file("a.txt")));
    EXPECT_TRUE(Exists(then.file("sub/s.txt")));
}

// Each timestamp type of the file calls gives the local file the time it
// names: the time of the call, the version's modification time
// (1690000000) or its check-in time (1700000000).
TEST_F(InterfaceGets, EachTimestampTypeSetsTheTimeItNames) {
    enum Call { kFile, kRepo, kCheckout };
    struct Case {
        const char* name;
        Call call;
        TMOXTimestampType type;
        time_t expected;  // 0: the time of the call
    } cases[] = {
        {"get file, current", kFile, TMOX_TIMESTAMP_CURRENT, 0},
        {"get file, modification", kFile, TMOX_TIMESTAMP_MODIFICATION, 1690000000},
        {"get file, check-in", kFile, TMOX_TIMESTAMP_CHECKIN, 1700000000},
        {"get repository, modification", kRepo, TMOX_TIMESTAMP_MODIFICATION, 1690000000},
        {"get repository, check-in", kRepo, TMOX_TIMESTAMP_CHECKIN, 1700000000},
        {"check out, current", kCheckout, TMOX_TIMESTAMP_CURRENT, 0},
        {"check out, modification", kCheckout, TMOX_TIMESTAMP_MODIFICATION, 1690000000},
        {"check out, check-in", kCheckout, TMOX_TIMESTAMP_CHECKIN, 1700000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir other;
        const TempDir& folder = c.call == kCheckout ? m_work : other;
        std::filesystem::remove(folder.file("a.txt"));
        const time_t before = ::time(nullptr);
        int code = 0;
        if (c.call == kFile) {
            code = tmox_get_file(&m_context, "Demo", "a.txt", folder.path().c_str(), c.type, nullptr, 0);
        } else if (c.call == kRepo) {
            code = tmox_get_repo(&m_context, "Demo", folder.path().c_str(), 0, c.type, 0);
        } else {
            CheckoutOptions options = {16, 0, c.type, 0};
            code = tmox_checkout(&m_context, "Demo", "a.txt", folder.path().c_str(), "", &options, 0);
        }
        // The file system may stamp a file from the fine clock, which runs
        // up to a tick ahead of the coarse one time() reads.
        struct timespec fine;
        ::clock_gettime(CLOCK_REALTIME, &fine);
        const time_t after = fine.tv_sec;
        ASSERT_EQ(0, code) << LastError(code);
        EXPECT_EQ("two\n", TempDir::read(folder.file("a.txt")));
        struct stat st;
        ASSERT_EQ(0, ::stat(folder.file("a.txt").c_str(), &st));
        if (c.expected) {
            EXPECT_EQ(c.expected, st.st_mtime);
        } else {
            EXPECT_LE(before, st.st_mtime);
            EXPECT_GE(after, st.st_mtime);
        }
        if (c.call == kCheckout) {
            ASSERT_EQ(0, tmox_undo_checkout(&m_context, "Demo", "a.txt", nullptr)) << LastError(1);
        }
    }
}

// The user's work survives a get over it: a writable local copy is kept,
// a read-only one is replaced.
TEST_F(InterfaceGets, LocalCopies) {
    struct Case {
        const char* name;
        const char* local;  // null: none
        bool writable;
        const char* after;
    } cases[] = {
        {"none", nullptr, false, "two\n"},
        {"read-only, unchanged", "one\n", false, "two\n"},
        {"writable, edited", "mine\n", true, "mine\n"},
        {"writable, unchanged", "two\n", true, "two\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const std::string path = folder.file("a.txt");
        if (c.local) {
            folder.write("a.txt", c.local);
            std::filesystem::permissions(path, c.writable ? std::filesystem::perms(0644) : std::filesystem::perms(0444));
        }
        ASSERT_EQ(0, tmox_get_repo(&m_context, "Demo", folder.path().c_str(), 0, TMOX_TIMESTAMP_CURRENT, 0))
            << LastError(1);
        EXPECT_EQ(c.after, TempDir::read(path));
    }
}

// A check-out over a local copy whose record, written by a get, names an
// older version (as a check-in through the interface leaves it, which
// updates no record): a read-only copy that holds the server's text is
// placed without a question, in the record's second or later; a writable
// copy and an edited one are kept and the call fails, since the interface
// cannot ask.
TEST_F(InterfaceGets, CheckOutOverACopyItsRecordCallsOlder) {
    struct Case {
        const char* name;
        const char* local;
        bool writable;
        time_t after;  // seconds after the record's time
        long nanoseconds;
        int code;
    } cases[] = {
        {"the server's text, read-only, put back a second later", "two\n", false, 1, 0, 0},
        {"the server's text, read-only, in the record's second", "two\n", false, 0, 0, 0},
        {"the server's text, writable, saved later", "two\n", true, 5, 250000000, 1},
        {"edited, writable, in the record's second", "mine\n", true, 0, 123456789, 1},
        {"edited, read-only, put back later", "mine\n", false, 3, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_work.file("a.txt");
        std::filesystem::remove(path);
        unsigned int version = 1;
        ASSERT_EQ(0, tmox_get_file(&m_context, "Demo", "a.txt", m_work.path().c_str(), TMOX_TIMESTAMP_CURRENT,
                                   &version, 0))
            << LastError(1);
        struct stat st;
        ASSERT_EQ(0, ::stat(path.c_str(), &st));
        std::filesystem::remove(path);
        m_work.write("a.txt", c.local);
        ASSERT_EQ(0, ::chmod(path.c_str(), c.writable ? 0644 : 0444));
        const struct timespec times[2] = {{0, UTIME_OMIT}, {st.st_mtime + c.after, c.nanoseconds}};
        ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), times, 0));
        const int code = tmox_checkout(&m_context, "Demo", "a.txt", m_work.path().c_str(), "", nullptr, 0);
        EXPECT_EQ(c.code, code) << LastError(code);
        EXPECT_EQ(c.code ? c.local : "two\n", TempDir::read(path));
        if (c.code) {
            // Why the copy was kept, with no question the caller never saw.
            const std::string said = LastError(code);
            EXPECT_NE(std::string::npos, said.find("check out error: These local copies are writable or modified, "
                                                   "so they were not replaced: the files are checked out"))
                << said;
            EXPECT_NE(std::string::npos, said.find(path)) << said;
            EXPECT_EQ(std::string::npos, said.find("question")) << said;
            EXPECT_EQ(std::string::npos, said.find("No answer")) << said;
        }
        ASSERT_EQ(0, tmox_undo_checkout(&m_context, "Demo", "a.txt", nullptr)) << LastError(1);
    }
}

// A check-out through the interface over a local copy that no metadata line
// records (the interface keeps none, so nothing tells the user's files from
// the client's): a read-only copy is placed over without a question,
// whatever it holds, with or without a metadata file in its folder; a
// writable one is kept and the call fails, since the interface cannot
// ask.
TEST_F(InterfaceGets, CheckOutOverACopyNoLineRecords) {
    struct Case {
        const char* name;
        const char* local;
        bool writable;
        bool metadataFile;  // the folder has a metadata file (a get's), without a line of a.txt
        int code;
    } cases[] = {
        {"read-only, other bytes, no metadata file", "mine\n", false, false, 0},
        {"read-only, other bytes, a metadata file without its line", "mine\n", false, true, 0},
        {"read-only, the server's bytes, no metadata file", "two\n", false, false, 0},
        {"writable, other bytes, no metadata file", "mine\n", true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_work.file("a.txt"), meta = m_work.file(".MyMOXServerInfo");
        ::chmod(path.c_str(), 0644);
        std::filesystem::remove(path);
        ::chmod(meta.c_str(), 0644);
        std::filesystem::remove(meta);
        if (c.metadataFile) {
            ASSERT_EQ(0,
                      tmox_get_repo(&m_context, "Demo", m_work.path().c_str(), 0, TMOX_TIMESTAMP_CURRENT, 0))
                << LastError(1);
            ::chmod(path.c_str(), 0644);
            std::filesystem::remove(path);
            const std::string lines = TempDir::read(meta);
            ASSERT_NE(std::string::npos, lines.find("a.txt;")) << lines;
            std::string kept;
            for (size_t at = 0; at < lines.size();) {
                const size_t end = lines.find('\n', at);
                const std::string line =
                    lines.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
                if (line.compare(0, 6, "a.txt;") != 0) kept += line;
                at = end == std::string::npos ? lines.size() : end + 1;
            }
            ::chmod(meta.c_str(), 0644);
            m_work.write(".MyMOXServerInfo", kept);
        }
        m_work.write("a.txt", c.local);
        ASSERT_EQ(0, ::chmod(path.c_str(), c.writable ? 0644 : 0444));
        const int code = tmox_checkout(&m_context, "Demo", "a.txt", m_work.path().c_str(), "", nullptr, 0);
        EXPECT_EQ(c.code, code) << LastError(code);
        EXPECT_EQ(c.code ? c.local : "two\n", TempDir::read(path));
        // Checked out either way: the copy is writable.
        struct stat st;
        ASSERT_EQ(0, ::stat(path.c_str(), &st));
        EXPECT_NE(0u, st.st_mode & S_IWUSR);
        ASSERT_EQ(0, tmox_undo_checkout(&m_context, "Demo", "a.txt", nullptr)) << LastError(1);
    }
}

// An undo of a check-out through the interface, of a file the server
// renamed: the copy under its old name, which the folder's metadata file
// records with the same archive id, stays as it is, and so does that file
// (the interface writes no metadata), whether the copy is edited or not.
// A file the server refuses to check out again is refused with the
// server's own words, no line end inside them.
TEST_F(InterfaceGets, ACheckOutRefusedGivesTheServersTextAsItCame) {
    ASSERT_EQ(0, tmox_checkout(&m_context, "Demo", "a.txt", m_work.path().c_str(), "", nullptr, 0))
        << LastError(1);
    const int code = tmox_checkout(&m_context, "Demo", "a.txt", m_work.path().c_str(), "", nullptr, 0);
    EXPECT_EQ(52, code);
    const std::string said = LastError(code);
    EXPECT_NE(std::string::npos, said.find("You already have the file checked out")) << said;
    EXPECT_EQ(std::string::npos, said.find('\n')) << said;
    ASSERT_EQ(0, tmox_undo_checkout(&m_context, "Demo", "a.txt", nullptr)) << LastError(1);
}

TEST_F(InterfaceGets, UndoCheckOutLeavesTheCopyUnderTheOldNameAlone) {
    const struct {
        const char* name;
        const char* oldCopy;  // null: as the get placed it
    } cases[] = {{"the old copy as got", nullptr}, {"the old copy edited", "mine\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string oldPath = m_work.file("a.txt"), newPath = m_work.file("new.txt");
        std::filesystem::remove(oldPath);
        std::filesystem::remove(newPath);
        std::filesystem::remove(m_work.file(".MyMOXServerInfo"));
        unsigned int version = 0;
        ASSERT_EQ(0, tmox_get_file(&m_context, "Demo", "a.txt", m_work.path().c_str(), TMOX_TIMESTAMP_CURRENT,
                                   &version, 0))
            << LastError(1);
        if (c.oldCopy) {
            ASSERT_EQ(0, ::chmod(oldPath.c_str(), 0644));
            m_work.write("a.txt", c.oldCopy);
        }
        const std::string oldText = TempDir::read(oldPath);
        const std::string metadata = TempDir::read(m_work.file(".MyMOXServerInfo"));
        ASSERT_FALSE(metadata.empty());
        ASSERT_EQ(0, tmox_rename_file(&m_context, "Demo", "a.txt", "new.txt", "", 0)) << LastError(1);
        ASSERT_EQ(0, tmox_checkout(&m_context, "Demo", "new.txt", m_work.path().c_str(), "", nullptr, 0))
            << LastError(1);
        ASSERT_EQ(oldText, TempDir::read(oldPath));
        m_work.write("new.txt", "edited\n");
        ASSERT_EQ(0, tmox_undo_checkout(&m_context, "Demo", "new.txt", nullptr)) << LastError(1);
        EXPECT_EQ("two\n", TempDir::read(newPath));
        ASSERT_TRUE(Exists(oldPath));
        EXPECT_EQ(oldText, TempDir::read(oldPath));
        EXPECT_EQ(metadata, TempDir::read(m_work.file(".MyMOXServerInfo")));
        ASSERT_EQ(0, tmox_rename_file(&m_context, "Demo", "new.txt", "a.txt", "", 0)) << LastError(1);
    }
}

TEST_F(InterfaceGets, Checks) {
    struct Case {
        int call;  // 0 file by label, 1 file by timestamp, 2 repo, 3 repo by label, 4 repo by timestamp
        const char *branch, *repository, *file, *folder, *label, *detail;
    } cases[] = {
        {0, "Demo", "Demo", "", "/tmp", "Rel", "File name not defined."},
        {0, "Demo", "Demo", "a.txt", "", "Rel", "Local file path not defined."},
        {0, "Demo", "Demo", "a.txt", "/tmp", "", "Label parameter not defined."},
        {0, "", "", "", "", "", "Branch in context not defined."},
        {1, "Demo", "", "a.txt", "/tmp", nullptr, "Repository name not defined."},
        {1, "Demo", "Demo", "a.txt", nullptr, nullptr, "Local file path not defined."},
        {2, "", "Demo", nullptr, "/tmp", nullptr, "Branch in context not defined."},
        {2, "Demo", "Demo", nullptr, "", nullptr, "Local file path not defined."},
        {3, "Demo", "Demo", nullptr, "/tmp", nullptr, "Label parameter not defined."},
        {3, "Demo", "", nullptr, "", "", "Repository name not defined."},
        {4, "Demo", "Demo", nullptr, "", nullptr, "Local file path not defined."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        At("Demo", c.branch);
        unsigned int version = 7;
        int code = 0;
        switch (c.call) {
        case 0:
            code = tmox_get_file_by_label(&m_context, c.repository, c.file, c.folder, TMOX_TIMESTAMP_CURRENT, c.label,
                                          &version, 0);
            break;
        case 1:
            code = tmox_get_file_by_timestamp(&m_context, c.repository, c.file, c.folder, 1650000000,
                                              TMOX_TIMESTAMP_CURRENT, &version, 0);
            break;
        case 2: code = tmox_get_repo(&m_context, c.repository, c.folder, 0, TMOX_TIMESTAMP_CURRENT, 0); break;
        case 3:
            code = tmox_get_repo_by_label(&m_context, c.repository, c.folder, TMOX_TIMESTAMP_CURRENT, c.label, 0, 0);
            break;
        case 4:
            code = tmox_get_repo_by_timestamp(&m_context, c.repository, c.folder, 1650000000, 0,
                                              TMOX_TIMESTAMP_CURRENT, 0, 0);
            break;
        }
        EXPECT_EQ(-100, code);
        EXPECT_EQ(std::string("Invalid parameter. : [") + c.detail + "]", LastError(-100));
        EXPECT_EQ(7u, version);
    }
}

// A check-in through the interface into a changelist chosen by its id: the
// interface finds no file unchanged (it reads no metadata file), so an
// unchanged file, like an edited one, becomes a check-in event of the
// changelist; nothing is sent to be checked in or undone, the file stays
// checked out, and the local copy stays as the user left it.
class InterfaceCheckinToChangelist : public tmoxtest::InterfaceSession {
protected:
    void SetUp() override {
        StartSession({"mainline Demo", "file Demo/a.txt text 1 0 a\\n", "file Demo/b.txt text 1 0 b\\n",
                      "file Demo/c.txt text 1 0 c\\n", "file Demo/d.txt text 1 0 d\\n",
                      "workdir ann Demo Demo " + m_work.path()},
                     m_record.ServerArgs());
        At("Demo", "Demo");
    }
    // "action name" of each action of the pending changelist id.
    std::vector<std::string> Actions(unsigned int id) {
        Changelist** list = nullptr;
        int count = 0;
        if (tmox_get_pending_changelists(&m_context, &list, &count) != 0) return {"(failed)"};
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            if (static_cast<unsigned int>(list[i]->changeListID) != id) continue;
            for (int k = 0; k < list[i]->numOfFiles; ++k)
                out.push_back(std::string(list[i]->files[k]->action) + " " + list[i]->files[k]->name);
        }
        tmox_free_changelist_list(list, count);
        return out;
    }
    int CheckOuts(const char* file) {
        CheckoutInfo** infos = nullptr;
        int count = -1;
        if (tmox_file_checkout_info(&m_context, "Demo", file, &infos, &count) != 0) return -1;
        tmox_free_checkoutinfo_list(infos, count);
        return count;
    }
    TempDir m_work;
    tmoxtest::RequestRecord m_record;
};

TEST_F(InterfaceCheckinToChangelist, UnchangedAndEditedFilesBecomeEventsAndStayCheckedOut) {
    struct Case {
        const char* what;
        const char* file;
        const char* edit;  // null: left as checked out
        bool writable;
        bool sameSecond;  // the edit keeps the check-out's modification time
    } cases[] = {
        {"unchanged, writable", "a.txt", nullptr, true, false},
        {"unchanged, made read-only", "b.txt", nullptr, false, false},
        {"edited in the second of its check-out, writable", "c.txt", "mine\n", true, true},
        {"edited later, read-only", "d.txt", "mine too\n", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unsigned int id = 0;
        ASSERT_EQ(0, tmox_create_changelist(&m_context, c.what, &id)) << LastError(1);
        ASSERT_EQ(0, tmox_checkout(&m_context, "Demo", c.file, m_work.path().c_str(), "", nullptr, 0))
            << LastError(1);
        const std::string path = m_work.file(c.file);
        struct stat st;
        ASSERT_EQ(0, ::stat(path.c_str(), &st));
        if (c.edit) {
            m_work.write(c.file, c.edit);
            const struct timespec times[2] = {{0, UTIME_OMIT}, {st.st_mtime + (c.sameSecond ? 0 : 2), 0}};
            ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), times, 0));
        }
        ASSERT_EQ(0, ::chmod(path.c_str(), c.writable ? 0644 : 0444));
        const std::string before = TempDir::read(path);
        const size_t undos = m_record.Count(CMOXRequestUncheckoutFile::kType);
        const size_t checkins = m_record.Count(CMOXRequestCheckinFile::kType);
        const size_t events = m_record.Count(CMOXRequestAddEditEventInChangelist::kType);

        CheckinOptions options = {};
        options.recordSize = static_cast<int>(sizeof options);
        const int code = tmox_checkin(&m_context, "Demo", path.c_str(), "into the list", &options, id);
        EXPECT_EQ(0, code) << LastError(code);
        EXPECT_EQ(undos, m_record.Count(CMOXRequestUncheckoutFile::kType));
        EXPECT_EQ(checkins, m_record.Count(CMOXRequestCheckinFile::kType));
        EXPECT_EQ(events + 1, m_record.Count(CMOXRequestAddEditEventInChangelist::kType));
        EXPECT_EQ(std::vector<std::string>{std::string("Check In ") + c.file}, Actions(id));
        EXPECT_EQ(1, CheckOuts(c.file));
        EXPECT_EQ(before, TempDir::read(path));
        ASSERT_EQ(0, ::stat(path.c_str(), &st));
        EXPECT_EQ(c.writable, (st.st_mode & S_IWUSR) != 0);
    }
}

// The rows' files: each has versions 1 ("one") and 2 ("two").
const char* const kUndoRowFiles[] = {"r0.txt", "r1.txt", "r2.txt", "r3.txt", "r4.txt", "r5.txt"};

// Ann's check-outs of the rows' files in a repository that has no working
// directory for her any more (the folder they were checked out to is
// still there).
class InterfaceUndoWithoutWorkingFolder : public tmoxtest::InterfaceSession {
protected:
    void SetUp() override {
        std::vector<std::string> lines = {"mainline Demo"};
        for (const char* name : kUndoRowFiles) {
            lines.push_back(std::string("file Demo/") + name + " text 1 0 one\\n");
            lines.push_back(std::string("file Demo/") + name + " text 2 0 two\\n");
            lines.push_back(std::string("checkout ann Demo Demo/") + name + " exclusive " + m_checkedOutTo.path());
        }
        StartSession(lines);
        At("Demo", "Demo");
    }
    // Who holds the file checked out ("" when nobody does).
    std::string Holder(const char* name) {
        CheckoutInfo** infos = nullptr;
        int count = 0;
        if (tmox_file_checkout_info(&m_context, "Demo", name, &infos, &count) != 0) return "(failed)";
        const std::string holder = count == 1 && infos[0]->username ? infos[0]->username : "";
        tmox_free_checkoutinfo_list(infos, count);
        return holder;
    }
    TempDir m_checkedOutTo;
};

// Runs the process in a folder for the life of the object.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : m_old(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(m_old); }

private:
    std::filesystem::path m_old;
};

// An undo with no working directory to put the file back into is refused
// with the reason and the repository, the check-out stays, and no local
// copy is touched or made: neither in the folder the host runs in (where
// an empty working directory would put the file) nor in the folder it was
// checked out to, whatever the copy's state.
TEST_F(InterfaceUndoWithoutWorkingFolder, NothingIsUndoneAndNoCopyTouched) {
    struct Case {
        const char* name;
        const char* local;  // null: no copy
        bool writable;
    } cases[] = {
        {"no copy", nullptr, false},
        {"edited, writable", "mine\n", true},
        {"edited, read-only", "mine\n", false},
        {"the server's text, read-only", "two\n", false},
        {"the server's text, writable", "two\n", true},
        {"an older version, read-only", "one\n", false},
    };
    static_assert(sizeof cases / sizeof cases[0] == sizeof kUndoRowFiles / sizeof kUndoRowFiles[0], "a file a row");
    for (size_t row = 0; row < sizeof cases / sizeof cases[0]; ++row) {
        const Case& c = cases[row];
        const char* file = kUndoRowFiles[row];
        SCOPED_TRACE(c.name);
        TempDir host;
        const TempDir* folders[] = {&host, &m_checkedOutTo};
        std::vector<std::string> copies;
        for (const TempDir* folder : folders) {
            const std::string path = folder->file(file);
            copies.push_back(path);
            if (!c.local) continue;
            folder->write(file, c.local);
            ASSERT_EQ(0, ::chmod(path.c_str(), c.writable ? 0644 : 0444));
        }
        int code = 0;
        {
            InFolder in(host.path());
            code = tmox_undo_checkout(&m_context, "Demo", file, nullptr);
        }
        EXPECT_EQ(1, code);
        EXPECT_NE(std::string::npos, LastError(code).find("uncheckout error: No working directory specified. [Demo]"))
            << LastError(code);
        EXPECT_EQ("ann", Holder(file));
        for (const std::string& path : copies) {
            SCOPED_TRACE(path);
            struct stat st;
            if (!c.local) {
                EXPECT_NE(0, ::lstat(path.c_str(), &st));
                continue;
            }
            ASSERT_EQ(0, ::lstat(path.c_str(), &st));
            EXPECT_EQ(c.local, TempDir::read(path));
            EXPECT_EQ(c.writable ? 0644u : 0444u, st.st_mode & 0777u);
        }
        // Nothing else was put where the host runs.
        std::vector<std::string> others;
        for (const auto& entry : std::filesystem::directory_iterator(host.path()))
            if (entry.path().filename() != file) others.push_back(entry.path().filename().string());
        EXPECT_EQ(std::vector<std::string>{}, others);
    }
}

}  // namespace
