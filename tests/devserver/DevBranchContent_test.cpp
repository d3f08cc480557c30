// The development server's branch content through the client's transport:
// rolling back the last promote and rebase file by file, branch templates,
// the removed-branch list, branch change times, the rollback of a
// committed changelist's changes, removals and restores in a branch, and a
// file a branch kept as it was until a rebase.
#include <gtest/gtest.h>

#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "records/CMOXBranch.h"
#include "records/CMOXBranchDiffResultsObj.h"
#include "records/CMOXBranchTemplate.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXRollbackChangePreview.h"
#include "records/CRollbackFileResult.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "protocol/CMOXRequestBranchAttributes.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "protocol/CMOXRequestCopyFile.h"
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"
#include "protocol/CMOXRequestGetBranchDiff.h"
#include "protocol/CMOXRequestGetBranchTemplate.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestPromoteBranch.h"
#include "protocol/CMOXRequestRollbackChange.h"
#include "protocol/CMOXRequestRollbackPromoteRebase.h"
#include "protocol/CZQSocket.h"
#include "protocol/ZQConnectUtils.h"
#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Binary mode keeps the bytes as they are. A file that can't be opened gives an empty string,
// which then shows up as a mismatch in the caller's comparison.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DevBranchContentTest : public ::testing::Test {
protected:
    void Start(std::vector<std::string> extra = {}) {
        // Each "--line" carries one seed directive. The doubled backslash passes a backslash and
        // an n to the server, which stores a line feed: "one\\n" here is read back as "one\n".
        std::vector<std::string> args = {"--user", "ann:pw",
                                         "--line", "mainline Main MID-1",
                                         "--line", "file Main/a.txt text 1 1000 one\\n",
                                         "--line", "file Main/b.txt text 1 1000 bee\\n",
                                         "--line", "file Main/sub/c.txt text 1 1000 sea\\n",
                                         "--line", "branch Dev Main",
                                         "--line", "childbranch Feat Dev",
                                         "--line", "branchfile Dev Main/a.txt dev\\n",
                                         "--line", "branchfile Dev Main/new.txt new\\n",
                                         "--line", "workdir ann Main Main " + m_work.path()};
        // The test's lines go behind the common ones, so they can name Main, Dev, Feat and the
        // files seeded above.
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        ZQConnectOptions o;
        o.host = "127.0.0.1";
        o.port = m_server.port();
        o.clientKind = 14;
        o.replyTimeout = 20;
        ZQSessionResult result;
        ASSERT_TRUE(ZQConnectUtils::Connect(m_socket, o, result)) << Text(result.errorText);
        ZQLogonOptions logon;
        logon.userName = "ann";
        logon.password = "pw";
        ASSERT_TRUE(ZQConnectUtils::Logon(m_socket, logon, false, result)) << Text(result.errorText);
        m_session = result.sessionId;
        m_socket.SetTempFilePrefix(CZQString::fromUTF8(m_dir.path().c_str()));
    }

    // The error text is kept in m_lastError and not reported here, because many tests expect a
    // refusal. The next Send overwrites it, and FileIn, Listing and Promote all go through Send,
    // so check it before calling any of them.
    uint8_t Send(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply) {
        request.SetSessionId(m_session);
        request.SetRequestId(CZQRequest::GenerateRequestId());
        CZQString error;
        const uint8_t status = ZQConnectUtils::Exchange(m_socket, request, 20, reply, error);
        m_lastError = Text(error);
        return status;
    }
    // For requests that must succeed. It uses EXPECT because ASSERT can't be used in a function
    // that returns a value, so callers have to test the result for null. The pointer points into
    // reply and must not be used once the same reply has been passed to another request.
    template <class T>
    T* SendFor(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply) {
        EXPECT_EQ(0, Send(request, reply)) << m_lastError;
        auto* typed = dynamic_cast<T*>(reply.get());
        EXPECT_NE(nullptr, typed);
        return typed;
    }
    // The bytes of the file the branch sees.
    std::string FileIn(const char* branch, const char* path) {
        CMOXRequestGetFile get;
        get.m_filePath = path;
        get.m_branch = branch;
        std::unique_ptr<CZQRequestResponse> reply;
        if (Send(get, reply) != 0 || !reply) return "<none: " + m_lastError + ">";
        auto* answer = dynamic_cast<CMOXRequestGetFileResp*>(reply.get());
        return answer ? ReadAll(Text(answer->GetLocalFilename())) : "<no reply>";
    }
    // The rows of a file list of the branch (recursive), "path/name" each,
    // with "(removed)" behind removed files.
    std::vector<std::string> Listing(const char* branch) {
        CMOXRequestGetFileList ask;
        ask.m_repository = "Main";
        ask.m_branch = branch;
        ask.m_recursive = 1;
        ask.m_eighthFlag = 1;  // removed entries too
        std::unique_ptr<CZQRequestResponse> reply;
        std::vector<std::string> rows;
        auto* answer = SendFor<CMOXRequestGetFileListResp>(ask, reply);
        // SendFor has already recorded the failure, so an empty list is enough for the caller.
        if (!answer || !answer->GetFileList()) return rows;
        // Record lists are counted from 1 up to and including GetCount().
        for (uint32_t i = 1; i <= answer->GetFileList()->GetCount(); ++i) {
            const CMOXFileListObj* row = answer->GetFileList()->FetchMOXFileListObjAt(i);
            // A repository row has just its path; a file row joins path and name, so c.txt becomes
            // "Main/sub/c.txt".
            if (row->IsRepository()) {
                rows.push_back(Text(row->m_repositoryPath));
                continue;
            }
            rows.push_back(Text(row->m_repositoryPath) + "/" + Text(row->m_name) +
                           ((row->m_flags & CMOXFileListObj::kFlagRemoved) ? " (removed)" : ""));
        }
        return rows;
    }
    // Only the child is named; the changes go to its parent, from Dev to Main or from Feat to Dev.
    // A failed ASSERT leaves this helper alone, so the calling test runs on.
    void Promote(const char* branch) {
        CMOXRequestPromoteBranch promote;
        promote.m_childBranch = branch;
        promote.m_repository = "Main";
        promote.m_comment = "up";
        std::unique_ptr<CZQRequestResponse> reply;
        ASSERT_NE(nullptr, SendFor<CMOXRequestPromoteBranchResp>(promote, reply));
    }

    // The directories are declared before the server and the socket, so they exist when Start
    // hands out their paths and are removed after both are gone.
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::TempDir m_dir;
    tmoxtest::DevServer m_server;
    CZQSocket m_socket;
    uint32_t m_session = 0;
    std::string m_lastError;
};

TEST_F(DevBranchContentTest, ThePromoteOfAFileIsRolledBackAndCanBeDoneAgain) {
    Start();
    Promote("Dev");
    ASSERT_EQ("dev\n", FileIn("Main", "Main/a.txt"));

    std::unique_ptr<CZQRequestResponse> reply;
    // The branches promoted into Main: Dev; none into Dev.
    CMOXRequestGetBranchesPromotedTo to("Main", "Main");
    auto* branches = SendFor<CMOXRequestGetBranchesPromotedToResp>(to, reply);
    ASSERT_TRUE(branches && branches->m_branches);
    ASSERT_EQ(1u, branches->m_branches->GetCount());
    EXPECT_EQ("Dev", Text(branches->m_branches->FetchMOXBranchAt(1)->m_name));
    // Dev does have a child, Feat, but nothing has been promoted from it yet, so the list is empty
    // and the request still succeeds.
    CMOXRequestGetBranchesPromotedTo intoDev("Dev", "Main");
    auto* none = SendFor<CMOXRequestGetBranchesPromotedToResp>(intoDev, reply);
    ASSERT_TRUE(none && none->m_branches);
    EXPECT_EQ(0u, none->m_branches->GetCount());

    // Asked as the messages name the branches: the branch the promote came
    // from, as listed, with its record's owner id (0: not a workspace
    // branch), then the branch it went into and that one's repository. The
    // other way round, or with another owner id, names no promote.
    {
        CMOXRequestGetFilesChangedDuringPromote reversed("Main", "Dev", "Main", 0);
        EXPECT_NE(0, Send(reversed, reply));
        EXPECT_EQ("Main has no promote to Dev.", m_lastError);
        CMOXRequestGetFilesChangedDuringPromote owned("Dev", "Main", "Main", 7);
        EXPECT_NE(0, Send(owned, reply));
        EXPECT_EQ("Branch not found: Dev", m_lastError);
    }
    // The changed file can be rolled back; the file the promote added is to
    // be removed. Records come in path, then status order.
    CMOXRequestGetFilesChangedDuringPromote files("Dev", "Main", "Main", 0);
    auto* changed = SendFor<CMOXRequestGetFilesChangedDuringPromoteResp>(files, reply);
    ASSERT_TRUE(changed && changed->m_results);
    // Both files lie in Main, so the path is equal and the status decides: new.txt, to be removed,
    // comes before a.txt although its name sorts later.
    ASSERT_EQ(2u, changed->m_results->GetCount());
    EXPECT_EQ("new.txt", Text(changed->m_results->FetchRollbackFileResultAt(1)->m_name));
    EXPECT_EQ(kRollbackRemove, changed->m_results->FetchRollbackFileResultAt(1)->m_status);
    const CRollbackFileResult* a = changed->m_results->FetchRollbackFileResultAt(2);
    EXPECT_EQ(kRollbackChanges, a->m_status);
    // Version 1 of a.txt in Main is the seeded "one", version 2 the "dev" that the promote
    // brought.
    EXPECT_EQ("2", Text(a->m_version));

    CMOXRequestGetVersionInfoForManualPromoteRebaseRollback versions;
    versions.m_rebase = 0;
    versions.m_branch = "Main";
    versions.m_file = "Main/a.txt";
    // In this request m_branch is the branch the promote went into and m_destination the one it
    // came from.
    versions.m_destination = "Dev";
    auto* merge = SendFor<CMOXRequestGetVersionInfoForManualPromoteRebaseRollbackResponse>(versions, reply);
    ASSERT_NE(nullptr, merge);
    // The merge version is the one before the promote, the checkout version the one the promote
    // made.
    EXPECT_EQ("1", Text(merge->m_mergeVersion));
    EXPECT_EQ("2", Text(merge->m_checkoutVersion));

    struct Row {
        const char* name;
        // a.txt is sent twice on purpose: the first request takes the promote back, the second
        // finds nothing left to undo and answers "not changed" with status 0. For new.txt, done
        // means that it was removed from Main.
        uint32_t status;
    } rows[] = {{"a.txt", kRollbackDone}, {"a.txt", kRollbackNotChanged}, {"new.txt", kRollbackDone}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CMOXRequestRollbackPromoteOfFile one;
        // Dev is where the promote came from and Main where it went, so the rollback changes Main
        // although m_destination says Dev. With the names swapped the request would ask about a
        // promote from Main to Dev.
        one.m_destination = "Dev";
        one.m_source = "Main";
        one.m_repository = "Main";
        one.m_fileName = row.name;
        auto* result = SendFor<CMOXRequestRollbackPromoteOfFileResp>(one, reply);
        ASSERT_NE(nullptr, result);
        EXPECT_EQ(row.status, result->m_fileStatus);
    }
    // Only the branch that received the promote is changed; Dev keeps its own text, which is what
    // the second promote below carries up again.
    EXPECT_EQ("one\n", FileIn("Main", "Main/a.txt"));
    EXPECT_EQ("dev\n", FileIn("Dev", "Main/a.txt"));
    const std::vector<std::string> listing = Listing("Main");
    // The rolled back addition stays in the list as a removed file; it does not vanish from it.
    EXPECT_NE(listing.end(), std::find(listing.begin(), listing.end(), "Main/new.txt (removed)"));

    // The branch's change can be promoted again.
    Promote("Dev");
    EXPECT_EQ("dev\n", FileIn("Main", "Main/a.txt"));
}

// The label a promote names for its new versions: a record id the mainline
// does not hold (the one past the only label) refuses the promote before
// anything moves; a name is the label's, or a label made for it.
TEST_F(DevBranchContentTest, APromoteNamingAnUnknownLabelIdMovesNothing) {
    const struct {
        uint32_t id;
        const char* name;
        uint8_t status;
    } rows[] = {
        {0xFFFFFFFFu, "", 0},   // none
        {1, "", 0},             // the seeded label
        {2, "", 16},            // no label of that id
        {0xFFFFFFFFu, "Release", 0},
        {0xFFFFFFFFu, "Nope", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.id) + " " + row.name);
        // Every row needs a fresh server: after one successful promote Main's a.txt is already
        // "dev", so a later row could not show whether it moved anything, and a label made by one
        // row would change which ids exist.
        Start({"--line", "label Release Main/b.txt 1"});
        CMOXRequestPromoteBranch promote;
        promote.m_childBranch = "Dev";
        promote.m_repository = "Main";
        promote.m_labelToApplyId = row.id;
        promote.m_labelToApply = row.name;
        std::unique_ptr<CZQRequestResponse> reply;
        EXPECT_EQ(row.status, Send(promote, reply)) << m_lastError;
        // The contents prove the point of the refusal: with id 2 the status is 16 and a.txt is
        // still "one", while the four accepted rows give "dev".
        EXPECT_EQ(row.status ? "one\n" : "dev\n", FileIn("Main", "Main/a.txt"));
        // The members are used again by the next Start, so the connection is closed first and the
        // server stopped after it.
        m_socket.Close();
        m_server.Stop();
    }
}

TEST_F(DevBranchContentTest, AFileChangedSinceThePromoteNeedsAMergeOrForce) {
    Start();
    Promote("Dev");
    // The mainline's a.txt changes again (a copy of b.txt over it).
    CMOXRequestCopyFile copy;
    // The event's repository and name are the file written over; texts 1 and 2 are the repository
    // and name of the file copied from. Here Main/b.txt goes over Main/a.txt.
    copy.m_event.m_branch = "Main";
    copy.m_event.m_repository = "Main";
    copy.m_event.m_name = "a.txt";
    copy.m_event.m_texts[0] = "Main";
    copy.m_event.m_texts[1] = "Main";
    copy.m_event.m_texts[2] = "b.txt";
    copy.m_event.m_flags[0] = true;
    std::unique_ptr<CZQRequestResponse> reply;
    ASSERT_NE(nullptr, SendFor<CMOXRequestCopyFileResp>(copy, reply));
    // The branch the promote came from, then the one it went into.
    CMOXRequestRollbackPromoteOfFile one;
    one.m_destination = "Dev";
    one.m_source = "Main";
    one.m_repository = "Main";
    one.m_fileName = "a.txt";
    auto* result = SendFor<CMOXRequestRollbackPromoteOfFileResp>(one, reply);
    ASSERT_NE(nullptr, result);
    // Main's a.txt went from "one" to "dev" by the promote and then to "bee" by the copy. The
    // promote's version is no longer the latest, so the request succeeds but only reports that a
    // merge is needed and leaves "bee" in place.
    EXPECT_EQ(uint32_t(kRollbackManualMerge), result->m_fileStatus);
    EXPECT_EQ("bee\n", FileIn("Main", "Main/a.txt"));
    // The same request object is sent again; Send gives it a new request id.
    one.m_force = 1;
    result = SendFor<CMOXRequestRollbackPromoteOfFileResp>(one, reply);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(uint32_t(kRollbackDone), result->m_fileStatus);
    // Force goes back to the text before the promote, so the later copy is dropped along with it:
    // the result is "one", not "dev".
    EXPECT_EQ("one\n", FileIn("Main", "Main/a.txt"));
}

TEST_F(DevBranchContentTest, TheLastRebaseOfAFileIsRolledBack) {
    // Feat needs its own b.txt for the rebase to have something to replace. The text then moves
    // like this: Feat "feat", Dev "feat" after the promote, Dev "sea" after the copy, Feat "sea"
    // after the rebase.
    Start({"--line", "branchfile Feat Main/b.txt feat\\n"});
    // Feat's b.txt goes up to Dev; then Dev's b.txt changes and Feat takes it.
    Promote("Feat");
    std::unique_ptr<CZQRequestResponse> reply;
    CMOXRequestCopyFile copy;
    copy.m_event.m_branch = "Dev";
    copy.m_event.m_repository = "Main";
    copy.m_event.m_name = "b.txt";
    // The source is Main/sub/c.txt, so Dev's b.txt becomes "sea".
    copy.m_event.m_texts[0] = "Main";
    copy.m_event.m_texts[1] = "Main/sub";
    copy.m_event.m_texts[2] = "c.txt";
    copy.m_event.m_flags[0] = true;
    ASSERT_NE(nullptr, SendFor<CMOXRequestCopyFileResp>(copy, reply));
    CMOXRequestRebaseBranch rebase;
    rebase.m_childBranch = "Feat";
    rebase.m_repository = "Main";
    ASSERT_NE(nullptr, SendFor<CMOXRequestRebaseBranchResp>(rebase, reply));
    ASSERT_EQ("sea\n", FileIn("Feat", "Main/b.txt"));

    CMOXRequestGetFilesChangedDuringLastRebase files("Feat", "Main");
    auto* changed = SendFor<CMOXRequestGetFilesChangedDuringLastRebaseResp>(files, reply);
    ASSERT_TRUE(changed && changed->m_results);
    // The request names just Feat; the reply tells which branch the rebase took its changes from.
    EXPECT_EQ("Dev", Text(changed->m_otherBranch));
    ASSERT_EQ(1u, changed->m_results->GetCount());
    EXPECT_EQ(kRollbackChanges, changed->m_results->FetchRollbackFileResultAt(1)->m_status);

    CMOXRequestRollbackLastRebaseOfFile one;
    one.m_branch = "Feat";
    one.m_repository = "Main";
    one.m_fileName = "b.txt";
    auto* result = SendFor<CMOXRequestRollbackLastRebaseOfFileResp>(one, reply);
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(uint32_t(kRollbackDone), result->m_fileStatus);
    // Feat returns to its text from before the rebase. Dev, the source of the rebase, is not
    // touched.
    EXPECT_EQ("feat\n", FileIn("Feat", "Main/b.txt"));
    EXPECT_EQ("sea\n", FileIn("Dev", "Main/b.txt"));
    // Nothing is left of that rebase.
    changed = SendFor<CMOXRequestGetFilesChangedDuringLastRebaseResp>(files, reply);
    ASSERT_TRUE(changed && changed->m_results);
    // A rebase that has been fully undone gives an empty list with status 0, not an error.
    EXPECT_EQ(0u, changed->m_results->GetCount());
}

TEST_F(DevBranchContentTest, ATemplateLeavesRepositoriesOutOfTheBranch) {
    Start();
    std::unique_ptr<CZQRequestResponse> reply;
    CMOXRequestEditBranchTemplate edit;
    edit.m_mainline = "Main";
    edit.m_branch = "Dev";
    // The request owns the template and is sent three times, so the path added further down joins
    // the ones already in it.
    edit.m_template.reset(new CMOXBranchTemplate());
    edit.m_template->m_name = "no sub";
    edit.m_template->AddIncludedPath("Main", 0);
    edit.m_template->AddExcludedPath("Main/sub", 0);
    EXPECT_EQ(0, Send(edit, reply)) << m_lastError;
    // A mainline takes no template; a path of another mainline is refused.
    edit.m_branch = "Main";
    // The refusals differ: 45 for a branch that can't have a template, 1 for a path outside the
    // mainline.
    EXPECT_EQ(45, Send(edit, reply));
    edit.m_branch = "Dev";
    edit.m_template->AddExcludedPath("Other/x", 0);
    EXPECT_EQ(1, Send(edit, reply));

    CMOXRequestGetBranchTemplate get;
    get.m_mainline = "Main";
    get.m_branch = "Dev";
    auto* answer = SendFor<CMOXRequestGetBranchTemplateResp>(get, reply);
    ASSERT_TRUE(answer && answer->m_template);
    EXPECT_EQ("no sub", Text(answer->m_template->m_name));
    EXPECT_TRUE(answer->m_template->IsPathInExcludedList("Main/sub"));

    const std::vector<std::string> dev = Listing("Dev");
    // The exclusion drops the row of Main/sub as well as c.txt inside it. Main's own list stays
    // complete; it lacks new.txt only because Dev was never promoted.
    EXPECT_EQ(std::vector<std::string>({"Main", "Main/a.txt", "Main/b.txt", "Main/new.txt"}), dev);
    EXPECT_EQ(std::vector<std::string>({"Main", "Main/a.txt", "Main/b.txt", "Main/sub", "Main/sub/c.txt"}),
              Listing("Main"));

    CMOXRequestGetBranchDiff diff;
    diff.m_firstBranch = "Dev";
    diff.m_secondBranch = "Main";
    diff.m_repository = "Main";
    diff.m_recursive = 1;
    auto* rows = SendFor<CMOXRequestGetBranchDiffResp>(diff, reply);
    ASSERT_TRUE(rows && rows->m_results);
    uint32_t identical = 0, changed = 0, missing = 0, renamed = 0, moved = 0, excluded = 0;
    // The four files fall into one class each: b.txt is identical, a.txt changed, new.txt missing
    // in Main, and c.txt excluded by the template.
    EXPECT_EQ(4u, rows->m_results->GetFileCounts(true, identical, changed, missing, renamed, moved, excluded));
    EXPECT_EQ(1u, identical);
    EXPECT_EQ(1u, changed);
    EXPECT_EQ(1u, missing);
    EXPECT_EQ(1u, excluded);
}

TEST_F(DevBranchContentTest, RemovedBranchesAndChangeTimes) {
    Start();
    std::unique_ptr<CZQRequestResponse> reply;
    CMOXRequestAddBranch add("Gone");
    add.m_repository = "Main";
    add.m_branchType = 1;
    EXPECT_EQ(0, Send(add, reply)) << m_lastError;
    CMOXRequestRemoveBranch remove;
    remove.m_branch = "Gone";
    remove.m_repository = "Main";
    EXPECT_EQ(0, Send(remove, reply)) << m_lastError;
    // Asked for one mainline, the list holds removed branches only: Gone is there, while Dev and
    // Feat are not.
    CMOXRequestGetBranchListForRestoreDestroy removed("Main");
    auto* list = SendFor<CMOXRequestGetBranchListForRestoreDestroyResp>(removed, reply);
    ASSERT_TRUE(list && list->m_branches);
    ASSERT_EQ(1u, list->m_branches->GetCount());
    EXPECT_EQ("Gone", Text(list->m_branches->FetchMOXBranchAt(1)->m_name));

    CAdvDynamicArray ids(4);
    ids.AddUInt32(0);
    ids.AddUInt32(1000);
    CMOXRequestCheckBranchTimestamps times;
    times.m_mainlineId = "MID-1";
    // The request is given the address of ids, which is declared before it and so outlives it.
    times.SetBranchIds(&ids);
    auto* answer = SendFor<CMOXRequestCheckBranchTimestampsResp>(times, reply);
    ASSERT_TRUE(answer && answer->m_timestamps);
    EXPECT_EQ("MID-1", Text(answer->m_mainlineId));
    // Two ids were asked for and two times come back. A mainline id the server does not know is
    // refused with 1.
    EXPECT_EQ(2u, answer->m_timestamps->GetCount());
    times.m_mainlineId = "MID-9";
    EXPECT_EQ(1, Send(times, reply));
}

// Asked for every mainline, the list carries every branch for branch
// maintenance: the mainline's own entry, removed branches, the seeded
// attribute bits and index state; attributes are set by record id too; each
// properties read moves the seeded index state on, the last one staying.
TEST_F(DevBranchContentTest, MaintenanceListAttributesByIdAndIndexSteps) {
    // The index line seeds three steps, each as state:progress, with size, seconds and health as
    // optional further fields.
    Start({"--line", "listbranch Dev", "--line", "branchattr Dev 0x88", "--line",
           "branchindex Dev 0:10 1:60 2:100:5:70:1"});
    std::unique_ptr<CZQRequestResponse> reply;
    for (const char* name : {"Gone", "Ws"}) {
        CMOXRequestAddBranch add(name);
        add.m_repository = "Main";
        // Ws becomes type 0 and Gone type 1; in the rows below the type 0 branch is the one with
        // an owner.
        add.m_branchType = name[0] == 'W' ? 0 : 1;
        EXPECT_EQ(0, Send(add, reply)) << m_lastError;
    }
    CMOXRequestRemoveBranch remove;
    remove.m_branch = "Gone";
    remove.m_repository = "Main";
    EXPECT_EQ(0, Send(remove, reply)) << m_lastError;
    auto listed = [&] {
        // The braces matter: with parentheses this line would declare a function instead of
        // creating a request.
        CMOXRequestGetBranchListForRestoreDestroy all{CZQString()};
        std::vector<std::string> rows;
        auto* list = SendFor<CMOXRequestGetBranchListForRestoreDestroyResp>(all, reply);
        if (!list || !list->m_branches) return rows;
        for (uint32_t i = 1; i <= list->m_branches->GetCount(); ++i) {
            const CMOXBranch* b = list->m_branches->FetchMOXBranchAt(i);
            std::ostringstream row;
            // Branches added at run time get ids from 1000 up, so all of those are printed as 1000
            // and the test doesn't depend on the exact number; Dev's 500 is printed as it is. The
            // flags are in hex, and std::dec must follow them or the index numbers would be in hex
            // too.
            row << Text(b->m_name) << " id" << (b->GetDBRecordID() < 1000 ? b->GetDBRecordID() : 1000)
                << " type" << b->m_type << " flags" << std::hex << b->m_flags << std::dec
                << (b->m_ownerUserID ? " owned" : "") << (b->IsMarkedForDeletion() ? " removed" : "")
                << " index" << b->m_indexInfo.m_indexState << ":" << b->m_indexInfo.m_progress;
            rows.push_back(row.str());
        }
        return rows;
    };
    // Feat has no listbranch line and is not expected among the rows. A branch without seeded
    // index steps shows state -1 and progress 0.
    EXPECT_EQ((std::vector<std::string>{"Main id0 type1 flags0 index-1:0", "Dev id500 type1 flags88 index0:10",
                                        "Gone id1000 type1 flags0 removed index-1:0",
                                        "Ws id1000 type0 flags0 owned index-1:0"}),
              listed());
    // Dev by record id: frozen on, indexing off.
    CMOXRequestSetBranchAttributes byId;
    byId.m_mainline = "Main";
    byId.m_branchId = 500;
    // The mask selects the bits to change and the values give their new state. Dev starts with
    // 0x88: clearing the masked bits 0x81 leaves 0x08, and setting 0x01 gives 0x09. Bit 0x08 lies
    // outside the mask and is kept.
    byId.m_mask = 0x81;
    byId.m_values = 0x1;
    EXPECT_EQ(0, Send(byId, reply)) << m_lastError;
    byId.m_branchId = 4242;
    EXPECT_NE(0, Send(byId, reply));
    // Dev is still the second row and its index still at 0:10, so listing branches does not move
    // the index steps; only the properties reads below do.
    EXPECT_EQ("Dev id500 type1 flags9 index0:10", listed()[1]);
    std::vector<std::string> steps;
    // Four reads for three seeded steps, so the last one shows that the final step is repeated.
    for (int i = 0; i < 4; ++i) {
        CMOXRequestGetBranchProperties ask;
        ask.m_mainline = "Main";
        ask.m_branch = "Dev";
        auto* answer = SendFor<CMOXRequestGetBranchPropertiesResp>(ask, reply);
        // Leaving the loop early makes steps too short, and the comparison below then fails and
        // prints what was read.
        if (!answer || !answer->m_branch) break;
        const CMOXBranchIndexInfo& info = answer->m_branch->m_indexInfo;
        steps.push_back(std::to_string(answer->m_branch->GetDBRecordID()) + " " + std::to_string(info.m_indexState) +
                        ":" + std::to_string(info.m_progress) + ":" + std::to_string(info.m_sizeMB) + ":" +
                        std::to_string(info.m_initialIndexingSeconds) + ":" + std::to_string(info.m_health));
    }
    // Each entry is record id, then state, progress, size, seconds and health. Fields a seeded
    // step leaves out read as 0, 0 and -1: "1:60" comes back as "1:60:0:0:-1".
    EXPECT_EQ((std::vector<std::string>{"500 0:10:0:0:-1", "500 1:60:0:0:-1", "500 2:100:5:70:1", "500 2:100:5:70:1"}),
              steps);
}

TEST_F(DevBranchContentTest, ComparisonPagesCarryEveryRowOnce) {
    // The first page ends right after the repository row of Main/y.
    Start({"--line", "gen Main/x f 242 4", "--line", "gen Main/y g 5 4"});
    std::unique_ptr<CZQRequestResponse> reply;
    CMOXRequestGetBranchDiff diff;
    diff.m_firstBranch = "Dev";
    diff.m_secondBranch = "Main";
    diff.m_repository = "Main";
    diff.m_recursive = 1;
    diff.m_paged = 1;
    std::vector<std::string> repositories;
    uint32_t files = 0, pages = 0;
    do {
        auto* page = SendFor<CMOXRequestGetBranchDiffResp>(diff, reply);
        ASSERT_TRUE(page && page->m_results);
        // Bounds the loop: if the continuation never became empty, the test would stop at the
        // tenth page instead of running forever.
        ASSERT_LT(++pages, 10u);
        for (uint32_t i = 1; i <= page->m_results->GetCount(); ++i) {
            const CMOXBranchDiffResultsObj* row = page->m_results->FetchMOXBranchDiffResultsObjAt(i);
            if (row->IsRepositoryRow())
                repositories.push_back(Text(row->m_name1));
            else
                ++files;
        }
        // The position and both counters go back to the server with the next request. They are
        // copied here because the next SendFor uses the same reply, after which page is no longer
        // valid.
        diff.m_continuation = page->m_continuation;
        diff.m_itemsDone = page->m_itemsDone;
        diff.m_itemsTotal = page->m_itemsTotal;
    } while (!diff.m_continuation.IsEmpty());
    // The first page holds 250 rows: Main and its 3 files, Main/sub and c.txt, Main/x and its 242
    // files, and the row of Main/y. The second page brings the 5 files of Main/y without repeating
    // its repository row.
    EXPECT_EQ(2u, pages);
    EXPECT_EQ(std::vector<std::string>({"Main", "Main/sub", "Main/x", "Main/y"}), repositories);
    EXPECT_EQ(3u + 1u + 242u + 5u, files);  // a.txt, b.txt, new.txt; c.txt; x; y
    // The counter runs over repository rows and files together and adds up across the pages: 4 +
    // 251 = 255.
    EXPECT_EQ(diff.m_itemsDone, 4u + 251u);
    // A continuation that names no position is refused.
    diff.m_continuation = "x";
    EXPECT_EQ(16, Send(diff, reply));
}

// A removal in a branch marks the branch's own line: the branch and its
// children no longer see the file, the mainline keeps it; the branch lists
// it removed, the comparison marks its side; a restore brings it back.
TEST_F(DevBranchContentTest, ARemovalInABranchStaysInThatBranch) {
    Start();
    std::unique_ptr<CZQRequestResponse> reply;
    // Returns the status without checking it, so the same helper serves the removals that must
    // work and those that must be refused.
    auto remove = [&](const char* branch, const char* repository, const char* name, bool destroy = false) {
        CMOXRequestDeleteFileOrDirectory ask;
        ask.m_event.m_branch = branch;
        ask.m_event.m_repository = repository;
        ask.m_event.m_name = name;
        ask.m_event.m_destroy = destroy;
        return Send(ask, reply);
    };
    auto restore = [&](const char* branch, const char* name) {
        CMOXRequestUndeleteFileOrDirectory ask;
        ask.m_branch = branch;
        ask.m_repository = "Main";
        ask.m_name = name;
        return Send(ask, reply);
    };
    // b.txt is the mainline's (Dev sees it), new.txt Dev's own.
    ASSERT_EQ(0, remove("Dev", "Main", "b.txt")) << m_lastError;
    ASSERT_EQ(0, remove("Dev", "Main", "new.txt")) << m_lastError;
    EXPECT_EQ("bee\n", FileIn("Main", "Main/b.txt"));
    // rfind with position 0 only matches at the start of the text, so 0 means that FileIn got no
    // file.
    EXPECT_EQ(0u, FileIn("Dev", "Main/b.txt").rfind("<none", 0));
    // Feat looks the file up through Dev, so Dev's removal hides it there too, although Main still
    // has it.
    EXPECT_EQ(0u, FileIn("Feat", "Main/b.txt").rfind("<none", 0));
    EXPECT_EQ(0u, FileIn("Dev", "Main/new.txt").rfind("<none", 0));
    const std::vector<std::string> dev = Listing("Dev");
    EXPECT_NE(dev.end(), std::find(dev.begin(), dev.end(), "Main/b.txt (removed)"));
    EXPECT_NE(dev.end(), std::find(dev.begin(), dev.end(), "Main/new.txt (removed)"));
    const std::vector<std::string> main = Listing("Main");
    EXPECT_NE(main.end(), std::find(main.begin(), main.end(), "Main/b.txt"));
    // Removed twice, or a file the branch does not see.
    EXPECT_EQ(37, remove("Dev", "Main", "b.txt"));
    // The two refusals have their own statuses: 37 for a file already removed in the branch, 6 for
    // one the branch doesn't know.
    EXPECT_EQ(6, remove("Dev", "Main", "none.txt"));

    // The comparison marks Dev's side of b.txt removed, not the mainline's.
    CMOXRequestGetBranchDiff diff;
    diff.m_firstBranch = "Dev";
    diff.m_secondBranch = "Main";
    diff.m_repository = "Main";
    diff.m_recursive = 1;
    auto* rows = SendFor<CMOXRequestGetBranchDiffResp>(diff, reply);
    ASSERT_TRUE(rows && rows->m_results);
    // Without this flag the test would pass with nothing checked if the comparison had no row for
    // b.txt.
    bool seen = false;
    for (uint32_t i = 1; i <= rows->m_results->GetCount(); ++i) {
        const CMOXBranchDiffResultsObj* row = rows->m_results->FetchMOXBranchDiffResultsObjAt(i);
        if (row->IsRepositoryRow() || Text(row->m_name1) != "b.txt") continue;
        seen = true;
        // A removed file still has an item on its side, marked by a flag. Item 1 belongs to the
        // first branch of the request, Dev, and item 2 to the second, Main.
        ASSERT_TRUE(row->GetItem1() && row->GetItem2());
        EXPECT_TRUE(row->GetItem1()->m_flags & CMOXFileListObj::kFlagRemoved);
        EXPECT_FALSE(row->GetItem2()->m_flags & CMOXFileListObj::kFlagRemoved);
    }
    EXPECT_TRUE(seen);

    // A promote of Dev carries no removal: the mainline's b.txt keeps its
    // one version (new.txt's line is removed too and is not promoted).
    Promote("Dev");
    EXPECT_EQ("bee\n", FileIn("Main", "Main/b.txt"));
    EXPECT_EQ(0u, FileIn("Main", "Main/new.txt").rfind("<none", 0));
    const std::vector<std::string> after = Listing("Main");
    EXPECT_EQ(after.end(), std::find(after.begin(), after.end(), "Main/new.txt"));
    // Restored in Dev; restoring a file that is there is refused.
    ASSERT_EQ(0, restore("Dev", "b.txt")) << m_lastError;
    EXPECT_EQ("bee\n", FileIn("Dev", "Main/b.txt"));
    // Feat gets the file back without a step of its own, just as it lost it.
    EXPECT_EQ("bee\n", FileIn("Feat", "Main/b.txt"));
    EXPECT_EQ(66, restore("Dev", "b.txt"));
    // A destroyed file is not restored.
    ASSERT_EQ(0, remove("Dev", "Main", "new.txt", true)) << m_lastError;
    EXPECT_EQ(6, restore("Dev", "new.txt"));
    // The mainline's own removal leaves Dev's own a.txt alone.
    ASSERT_EQ(0, remove("Main", "Main", "a.txt")) << m_lastError;
    // Dev has its own version of a.txt and doesn't read it through Main, unlike b.txt above.
    EXPECT_EQ("dev\n", FileIn("Dev", "Main/a.txt"));
}

// "branchkeep": the branch keeps the version it sees; a newer mainline
// version waits for a rebase, which the preview offers and the rebase brings.
TEST_F(DevBranchContentTest, AKeptFileWaitsForARebase) {
    // The order of these lines matters: branchkeep comes before version 2 is seeded, so Dev holds
    // on to version 1. The other way round it would keep "BEE" and there would be nothing to
    // rebase.
    Start({"--line", "branchkeep Dev Main/b.txt", "--line", "file Main/b.txt text 2 2000 BEE\\n"});
    EXPECT_EQ("bee\n", FileIn("Dev", "Main/b.txt"));
    EXPECT_EQ("BEE\n", FileIn("Main", "Main/b.txt"));
    std::unique_ptr<CZQRequestResponse> reply;
    CMOXRequestRebaseBranch rebase;
    rebase.m_childBranch = "Dev";
    rebase.m_repository = "Main";
    // The same request is sent twice, first as a preview. The names are copied into strings
    // because the real rebase uses the same reply.
    rebase.m_preview = true;
    auto* preview = SendFor<CMOXRequestRebaseBranchResp>(rebase, reply);
    ASSERT_TRUE(preview && preview->m_files);
    std::vector<std::string> names;
    for (uint32_t i = 1; i <= preview->m_files->GetCount(); ++i)
        names.push_back(Text(preview->m_files->FetchMOXFileListObjAt(i)->m_name));
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "b.txt"));
    // The preview has only listed the file; Dev still reads the old version.
    EXPECT_EQ("bee\n", FileIn("Dev", "Main/b.txt"));
    rebase.m_preview = false;
    ASSERT_NE(nullptr, SendFor<CMOXRequestRebaseBranchResp>(rebase, reply));
    EXPECT_EQ("BEE\n", FileIn("Dev", "Main/b.txt"));
}

// The directive needs a branch (not a mainline) that sees the file, once.
TEST_F(DevBranchContentTest, KeepDirectiveRefusals) {
    // The first line names the mainline as the branch, the second a file that doesn't exist, and
    // the third a file for which Dev already has a line of its own from branchfile.
    for (const char* line : {"branchkeep Main Main/b.txt", "branchkeep Dev Main/none.txt",
                             "branchkeep Dev Main/a.txt"}) {
        // A server of its own for each line, as a refused directive makes the whole Start fail.
        // The line under test goes last, so that everything it names has been seeded by then.
        tmoxtest::DevServer server;
        EXPECT_FALSE(server.Start({"--line", "mainline Main", "--line", "file Main/a.txt text 1 0 a\\n",
                                   "--line", "file Main/b.txt text 1 0 b\\n", "--line", "branch Dev Main",
                                   "--line", "branchfile Dev Main/a.txt dev\\n", "--line", line}))
            << line;
    }
}

// A committed changelist (made with tmox) is previewed and its check-in
// rolled back.
TEST_F(DevBranchContentTest, AChangeOfACommittedChangelistIsRolledBack) {
    Start();
    const std::string server = "-z127.0.0.1:" + std::to_string(m_server.port());
    auto tmox = [&](std::vector<std::string> args) {
        args.push_back(server);
        args.push_back("-yann:pw");
        const std::string program = tmoxtest::TmoxProgramPath();
        // The shell takes the work directory as $0 and "x" as $1, which shift drops, so "$@" is
        // the program with its arguments. The program thus runs in ann's working directory for
        // Main, and because of exec its exit code is the one the test sees.
        std::vector<std::string> shell = {"-c", "cd \"$0\" && shift && exec \"$@\"", m_work.path(), "x", program};
        shell.insert(shell.end(), args.begin(), args.end());
        return tmoxtest::RunProgram("/bin/sh", shell);
    };
    auto r = tmox({"get", "a.txt", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    r = tmox({"checkout", "a.txt", "-pMain", "-bMain", "-c-", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::string path = m_work.write("a.txt", "changed\n");
    // The file time is set ahead so that the edit has a different time from the file fetched above
    // even if both happen within one second. The later rounds use 20 and 30 seconds for the same
    // reason.
    const utimbuf later{std::time(nullptr) + 10, std::time(nullptr) + 10};
    ASSERT_EQ(0, utime(path.c_str(), &later));
    // The check-in goes into the changelist "Work", which the next command commits by its number,
    // 1. The changelist "Next" further down becomes number 2.
    r = tmox({"checkin", "a.txt", "-pMain", "-bMain", "-ccchange", "-xWork", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    r = tmox({"ccl", "1", "-pMain"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    // tmox works over a connection of its own, while this reads through the fixture's session; the
    // change has to be on the server to be seen here.
    ASSERT_EQ("changed\n", FileIn("Main", "Main/a.txt"));

    std::unique_ptr<CZQRequestResponse> reply;
    CMOXRequestRollbackChangePreview preview;
    preview.m_mainline = "Main";
    preview.m_changelistId = 1;
    auto* before = SendFor<CMOXRequestRollbackChangePreviewResp>(preview, reply);
    ASSERT_TRUE(before && before->m_preview);
    ASSERT_EQ(1u, before->m_preview->GetCount());
    const CMOXRollbackChangePreview* item = before->m_preview->FetchPreviewAt(1);
    EXPECT_EQ(CMOXRollbackChangePreview::kStatusPreviewOk, item->m_status);
    EXPECT_EQ(CMOXRollbackChangePreview::kResolutionRollbackChange, item->m_resolution);
    // This is the event id the rollback below has to name. Changelist 2 is later rolled back with
    // the same event id 1, so the number counts within its changelist.
    EXPECT_EQ(1u, item->GetChangelistEventID());

    CMOXRequestRollbackChange change;
    change.m_mainline = "Main";
    change.m_changelistId = 1;
    change.m_eventId = 1;
    change.m_kind = CMOXRequestRollbackChange::kRollbackChange;
    change.m_lastOfSeries = 1;
    auto* after = SendFor<CMOXRequestRollbackChangeResp>(change, reply);
    ASSERT_TRUE(after && after->m_preview);
    EXPECT_EQ(CMOXRollbackChangePreview::kStatusSuccess, after->m_preview->FetchPreviewAt(1)->m_status);
    EXPECT_EQ("one\n", FileIn("Main", "Main/a.txt"));
    // Rolled back once only; an unknown changelist is refused.
    EXPECT_EQ(16, Send(change, reply));

    // A change that is no longer the file's latest asks for confirmation.
    r = tmox({"checkout", "a.txt", "-pMain", "-bMain", "-c-", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    m_work.write("a.txt", "second\n");
    // The write has just given the file the current time, so its time has to be moved ahead again,
    // and further than in the first round.
    const utimbuf later2{std::time(nullptr) + 20, std::time(nullptr) + 20};
    ASSERT_EQ(0, utime(path.c_str(), &later2));
    r = tmox({"checkin", "a.txt", "-pMain", "-bMain", "-ccsecond", "-xNext", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    r = tmox({"ccl", "2", "-pMain"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    r = tmox({"checkout", "a.txt", "-pMain", "-bMain", "-c-", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    m_work.write("a.txt", "third\n");
    const utimbuf later3{std::time(nullptr) + 30, std::time(nullptr) + 30};
    ASSERT_EQ(0, utime(path.c_str(), &later3));
    // Without -x the third check-in belongs to no changelist. It only serves to put a newer
    // version on top of the change in changelist 2.
    r = tmox({"checkin", "a.txt", "-pMain", "-bMain", "-ccthird"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    change.m_changelistId = 2;
    change.m_lastOfSeries = 0;
    // Send is used here and not SendFor, because status 76 still brings a typed reply: its message
    // is the question to put to the user.
    EXPECT_EQ(76, Send(change, reply));
    auto* asked = dynamic_cast<CMOXRequestRollbackChangeResp*>(reply.get());
    ASSERT_NE(nullptr, asked);
    EXPECT_NE(std::string::npos, Text(asked->m_message).find("Roll it back anyway?")) << Text(asked->m_message);
    // Until it is confirmed the rollback has changed nothing.
    EXPECT_EQ("third\n", FileIn("Main", "Main/a.txt"));
    // The same request with the confirmation set goes through. By now a.txt has been "one",
    // "changed", "one", "second" and "third"; undoing "second" returns to the text before it, so
    // "third" is lost as well.
    change.m_confirmed = 1;
    EXPECT_EQ(0, Send(change, reply)) << m_lastError;
    // The contents before that change (the first rollback's).
    EXPECT_EQ("one\n", FileIn("Main", "Main/a.txt"));
    preview.m_changelistId = 7;
    // Only changelists 1 and 2 exist, so the preview of 7 is refused with the same status as the
    // repeated rollback.
    EXPECT_EQ(16, Send(preview, reply));
}

}  // namespace
