// Removal and repository changes of the communications object against the
// development server: the texts handed back, refusals that change nothing,
// and the fields each request carries.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "protocol/CMOXReqUpdateComments.h"
#include "protocol/CMOXRequestAddRepository.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "protocol/CMOXRequestCopyFile.h"
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/NoCommsCache.h"
#include "support/QuietProgress.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::LastRecordedOfType;
using tmoxtest::RequestHex;
using tmoxtest::Text;

class CommsRepositoryChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_log = m_dir.file("requests.log");
        ASSERT_TRUE(m_server.Start({"--user", "ann:secret", "--user", "bob:pw", "--fault", "record=" + m_log,
                                    "--line", "mainline Main MID-1", "--line", "repo Main/src", "--line",
                                    "file Main/a.txt text 1 1000 one\\n", "--line", "file Main/b.txt text 1 1000 b\\n",
                                    "--line", "checkout bob Main Main/b.txt exclusive /tmp/bob"}))
            << m_server.error();
        m_comms.SetReplyWaitSeconds(30);
        m_comms.SetCacheManager(&m_cache);
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
    }

    // Whether the repository lists a file of that name.
    bool Holds(const char* repository, const char* name) {
        CMOXFileList* list = nullptr;
        const uint8_t status = m_comms.GetFileList(CMOXFileListQuery(repository, "Main"), list);
        std::unique_ptr<CMOXFileList> owned(list);
        return status == 0 && list && list->FindMOXFileListObj(repository, name, true);
    }

    tmoxtest::TempDir m_dir;
    std::string m_log;
    tmoxtest::DevServer m_server;
    tmoxtest::NoCommsCache m_cache;
    CMOXComms m_comms;
};

TEST_F(CommsRepositoryChangesTest, CreateRepositoryHandsBackTheTextWhateverTheStatus) {
    const struct Row {
        const char* name;
        uint8_t status;
        const char* text;
    } rows[] = {{"docs", 0, "Repository created: Main/docs"}, {"docs", 59, "Repository already exists: Main/docs"}};
    for (const Row& r : rows) {
        CMOXRequestAddRepository request;
        request.m_event.m_branch = "Main";
        request.m_event.m_repository = "Main";
        request.m_event.m_name = r.name;
        CZQString text("stale");
        EXPECT_EQ(r.status, m_comms.CreateRepository(request, text)) << r.text;
        EXPECT_EQ(r.text, Text(text));
    }
}

TEST_F(CommsRepositoryChangesTest, RestoreGivesTheTextOnlyOnRefusal) {
    ASSERT_EQ(0, m_comms.RemoveFile("Main", "Main", "a.txt", "gone", false, false)) << Text(m_comms.GetLastErrorMessage());
    EXPECT_FALSE(Holds("Main", "a.txt"));
    const struct Row {
        const char* repository;
        uint8_t status;
        const char* text;
    } rows[] = {{"Main/none", 1, "Repository not found: Main/none"}, {"Main", 0, ""}};
    for (const Row& r : rows) {
        CMOXRequestUndeleteFileOrDirectory request;
        request.m_name = "a.txt";
        request.m_branch = "Main";
        request.m_repository = r.repository;
        CZQString text("stale");
        EXPECT_EQ(r.status, m_comms.RestoreFileOrDir(request, text)) << r.repository;
        EXPECT_EQ(r.text, Text(text));
    }
    EXPECT_TRUE(Holds("Main", "a.txt"));
}

// With the refuse flag a shared file is refused and both places keep it;
// without it the rename reaches every share.
TEST_F(CommsRepositoryChangesTest, RenameOfASharedFile) {
    CZQStringList names;
    names.AddStringToList("a.txt");
    ASSERT_EQ(0, m_comms.CreateShare("Main", "Main", "Main/src", names, "share", false))
        << Text(m_comms.GetLastErrorMessage());
    const struct Row {
        bool refuse;
        uint8_t status;
        const char* heldName;
    } rows[] = {{true, 138, "a.txt"}, {false, 0, "c.txt"}};
    for (const Row& r : rows) {
        EXPECT_EQ(r.status, m_comms.RenameFileOrRepo("Main", "Main", "a.txt", "c.txt", "renamed", r.refuse));
        for (const char* repository : {"Main", "Main/src"}) {
            EXPECT_TRUE(Holds(repository, r.heldName)) << repository << " " << r.heldName;
            EXPECT_EQ(r.refuse, Holds(repository, "a.txt")) << repository;
        }
    }
}

// Only the actions whose version is 0 go with the copy, each naming the new
// file; the caller's list is left as it was.
TEST_F(CommsRepositoryChangesTest, CopyTakesTheUnversionedAttachActions) {
    CMOXAttachActionList actions;
    actions.AddAttachActionToList(new CMOXAttachAction("Main::Main/a.txt", 11));
    auto* versioned = new CMOXAttachAction("Main::Main/a.txt", 12);
    versioned->m_version = 3;
    actions.AddAttachActionToList(versioned);
    CMOXFileListObj* file = nullptr;
    ASSERT_EQ(0, m_comms.CopyRepositoryFile("Main", "Main", "a.txt", "1", "Main", "Main/src", "copy.txt", "copied",
                                            true, true, file, nullptr, &actions))
        << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CMOXFileListObj> owned(file);
    ASSERT_TRUE(file);
    EXPECT_EQ("copy.txt", Text(file->m_name));
    EXPECT_TRUE(Holds("Main/src", "copy.txt"));

    CMOXRequestCopyFile expected("Main", "Main/src", "copy.txt", "Main", "Main", "a.txt", "1", "copied", true);
    expected.m_event.m_flags[1] = true;
    expected.m_event.m_attachActions.AddAttachActionToList(new CMOXAttachAction("Main::Main/src/copy.txt", 11));
    EXPECT_EQ(RequestHex(expected), LastRecordedOfType(m_log, CMOXRequestCopyFile::kType));
    ASSERT_EQ(2u, actions.GetCount());
    for (uint32_t i = 1; i <= 2; ++i) EXPECT_EQ("Main::Main/a.txt", Text(actions.GetAttachAction(i)->m_qualifiedFileName));
    EXPECT_EQ(3, actions.GetAttachAction(2)->m_version);

    // A refused copy hands back nothing.
    CMOXFileListObj stale;
    file = &stale;
    EXPECT_EQ(2, m_comms.CopyRepositoryFile("Main", "Main", "a.txt", "1", "Main", "Main/src", "copy.txt", "again",
                                            false, false, file, nullptr, nullptr));
    EXPECT_EQ(nullptr, file);
}

// Each method's request carries its arguments where the request's fields
// take them, and the server's answer is the status.
TEST_F(CommsRepositoryChangesTest, RequestsCarryTheirArguments) {
    tmoxtest::QuietProgress progress;
    struct Row {
        const char* name;
        std::function<uint8_t()> call;
        uint8_t status;
        std::unique_ptr<CZQRequest> expected;
    };
    std::vector<Row> rows;
    {
        auto* r = new CMOXRequestDeleteFileOrDirectory();
        r->m_event.m_branch = "Main", r->m_event.m_repository = "Main", r->m_event.m_name = "a.txt";
        r->m_event.SetComment("destroyed"), r->m_event.m_destroy = true, r->m_event.m_forceRecursive = true;
        rows.push_back({"RemoveFile builds a remove event",
                        [&] { return m_comms.RemoveFile("Main", "Main", "a.txt", "destroyed", true, true); }, 0,
                        std::unique_ptr<CZQRequest>(r)});
    }
    {
        auto* r = new CMOXRequestVoidcheckoutFile();
        r->m_user = "bob", r->m_file = "Main/b.txt", r->m_branch = "Main";
        rows.push_back({"VoidCheckoutFile ends bob's check-out",
                        [&] { return m_comms.VoidCheckoutFile("Main", "Main/b.txt", "bob"); }, 0,
                        std::unique_ptr<CZQRequest>(r)});
    }
    {
        auto* r = new CMOXRequestMoveFileOrRepo();
        r->m_event.m_branch = "Main", r->m_event.m_repository = "Main", r->m_event.m_name = "b.txt";
        r->m_event.m_text = "Main/src", r->m_event.SetComment("moved");
        rows.push_back({"MoveFileOrRepository moves a file",
                        [&] {
                            return m_comms.MoveFileOrRepository(false, "Main", "Main", "Main/src", "b.txt", "moved",
                                                                &progress);
                        },
                        0, std::unique_ptr<CZQRequest>(r)});
    }
    {
        auto* r = new CMOXReqUpdateComments();
        r->m_eventType = 5, r->m_eventRecordID = 77, r->m_comment = "new words", r->m_mainline = "Main";
        r->m_branch = "Main", r->m_filePath = "Main/src/b.txt";
        rows.push_back({"UpdateComments names the file by its path",
                        [&] { return m_comms.UpdateComments("Main", "Main/src", "b.txt", "new words", 5, 77); }, 16,
                        std::unique_ptr<CZQRequest>(r)});
    }
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.status, row.call()) << Text(m_comms.GetLastErrorMessage());
        EXPECT_EQ(RequestHex(*row.expected), LastRecordedOfType(m_log, row.expected->GetRequestType()));
    }
    EXPECT_FALSE(Holds("Main", "a.txt"));
    EXPECT_TRUE(Holds("Main/src", "b.txt"));
    EXPECT_EQ(nullptr, m_comms.Progress().generic);
}

// A removal's progress target shows the server's counts unless that choice
// was made before; the choice is made afterwards.
TEST_F(CommsRepositoryChangesTest, RemoveFileMakesTheCountChoiceOnce) {
    const struct Row {
        bool madeBefore;
        bool shownBefore;
        bool shownAfter;
    } rows[] = {{false, false, true}, {true, false, false}, {true, true, true}};
    for (const Row& r : rows) {
        tmoxtest::QuietProgress progress;
        progress.m_byteCountChoiceMade = r.madeBefore;
        progress.m_showByteCounts = r.shownBefore;
        CMOXRequestDeleteFileOrDirectory request;
        request.m_event.m_branch = "Main";
        request.m_event.m_repository = "Main";
        request.m_event.m_name = "missing.txt";
        m_comms.RemoveFile(request, &progress);
        EXPECT_EQ(r.shownAfter, progress.m_showByteCounts) << r.madeBefore << r.shownBefore;
        EXPECT_TRUE(progress.m_byteCountChoiceMade);
        EXPECT_EQ(nullptr, m_comms.Progress().fileAddOrGet);
    }
    CMOXRequestDeleteFileOrDirectory repository;
    repository.m_event.m_branch = "Main";
    repository.m_event.m_repository = "Main/src";
    repository.m_event.m_isRepository = true;
    EXPECT_EQ(0, m_comms.RemoveRepository(repository)) << Text(m_comms.GetLastErrorMessage());
}

// A void of several check-outs in one bundle whose reply leaves the last
// unanswered fails, says so and names that file; every check-out ends all
// the same.
TEST(CommsVoidCheckouts, AReplyThatLeavesCheckOutsUnansweredFails) {
    const struct Row {
        const char* name;
        bool shortReply;
        uint8_t status;
        const char* text;
        const char* path;
    } rows[] = {
        {"every check-out answered", false, kCmdStatusOK, "", ""},
        {"the last answer left out", true, kCmdStatusGeneralError, "The server answered 2 of the 3 check-outs to void.",
         "Main/c.txt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args = {"--user", "ann:secret", "--user", "bob:pw", "--line", "mainline Main MID-1"};
        for (const char* name : {"a", "b", "c"}) {
            const std::string file = std::string("Main/") + name + ".txt";
            args.insert(args.end(), {"--line", "file " + file + " text 1 1000 x\\n", "--line",
                                     "checkout bob Main " + file + " exclusive /tmp/bob"});
        }
        if (row.shortReply) args.insert(args.end(), {"--fault", "short-bundle"});
        tmoxtest::DevServer server;
        ASSERT_TRUE(server.Start(args)) << server.error();
        tmoxtest::NoCommsCache cache;
        CMOXComms comms;
        comms.SetReplyWaitSeconds(30);
        comms.SetCacheManager(&cache);
        ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret", "tests",
                                                   false, false, false));
        const CMOXResult result =
            comms.VoidCheckouts("Main", {{"bob", "Main/a.txt"}, {"bob", "Main/b.txt"}, {"bob", "Main/c.txt"}});
        EXPECT_EQ(row.status, result.status);
        EXPECT_EQ(row.text, Text(result.text));
        EXPECT_EQ(row.path, Text(result.path));
        if (!result.Ok()) {
            EXPECT_EQ(row.text, Text(comms.GetLastErrorMessage()));
        }
        CMOXFileList* list = nullptr;
        ASSERT_EQ(0, comms.GetFileList(CMOXFileListQuery("Main", "Main"), list));
        std::unique_ptr<CMOXFileList> owned(list);
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
            EXPECT_EQ("", Text(list->FetchMOXFileListObjAt(i)->m_checkedOutBy));
    }
}

}  // namespace
