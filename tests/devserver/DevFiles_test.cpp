// The development server's file handlers through the client's transport.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "foundation/files/CZQFile.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestGetRepositoryTree.h"
#include "protocol/CMOXRequestProperty.h"
#include "records/MOXCmdStatus.h"
#include "protocol/CMOXRequestShareFile.h"
#include "protocol/CZQSocket.h"
#include "protocol/ZQConnectUtils.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Starts a real server process for each test, logs on over a socket, sends requests and compares
// the typed replies with values that follow from the seed lines. DevFilesTest does the start,
// connection and logon in SetUp, and derived fixtures extend the seed through MoreLines before the
// server starts. Requests go out through Send, which fills in the session id that logon returned
// and a new request id, then hands back the status. Tests look at the status first and downcast
// the reply afterwards. Members of a bundle do not pass through Send themselves, so the tests
// stamp them by hand.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DevFilesTest : public ::testing::Test {
protected:
    // The order is fixed: the port is known once the server has started, logon needs the connected
    // socket, and the session id comes out of the logon result. A failed ASSERT here also keeps
    // the test body from running, so tests can take a live session for granted.
    void SetUp() override {
        // Two "file" lines for one path seed versions 1 and 2, with times 1000 and 2000, and later
        // expectations are built on these numbers. The doubled backslashes send a literal \n or
        // \x00 to the server, which turns it into the byte.
        std::vector<std::string> args{"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                                      "file Main/a.txt text 1 1000 one\\ntwo\\n", "--line",
                                      "file Main/a.txt text 2 2000 one\\ntwo\\nthree\\n", "--line",
                                      "file Main/sub/b.bin binary 1 1000 \\x00\\x01", "--line",
                                      "workdir ann Main Main /tmp/ann-work", "--line", "branch Dev Main"};
        // The virtual call reaches a derived fixture's override because SetUp runs after
        // construction; in the constructor it would get the empty base list.
        for (const std::string& line : MoreLines()) args.insert(args.end(), {"--line", line});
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
        // Files received by the socket get names beginning with this directory, which the bundle
        // test checks, and they go away with m_dir.
        m_socket.SetTempFilePrefix(CZQString::fromUTF8(m_dir.path().c_str()));
    }

    // Seed lines a fixture adds to the common ones.
    virtual std::vector<std::string> MoreLines() const { return {}; }

    // Returns the command status, 0 for success, and leaves the answer in reply. The error text is
    // printed for any other status, so tests that expect a refusal also write to standard error.
    // The ids are overwritten at each call, which lets a test change a request and send it again.
    uint8_t Send(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply) {
        request.SetSessionId(m_session);
        request.SetRequestId(CZQRequest::GenerateRequestId());
        CZQString error;
        uint8_t status = ZQConnectUtils::Exchange(m_socket, request, 20, reply, error);
        if (status) std::cerr << "exchange: " << Text(error) << "\n";
        return status;
    }

    // Members are destroyed in reverse order, so the socket goes before the server it is connected
    // to.
    tmoxtest::DevServer m_server;
    tmoxtest::TempDir m_dir;
    CZQSocket m_socket;
    uint32_t m_session = 0;
};

TEST_F(DevFilesTest, FileListIsRecursiveWithWorkingDirectoryAndMainlineId) {
    CMOXRequestGetFileList ask;
    ask.m_repository = "Main";
    ask.m_branch = "Main";
    ask.m_recursive = 1;
    std::unique_ptr<CZQRequestResponse> reply;
    ASSERT_EQ(0, Send(ask, reply));
    auto* answer = dynamic_cast<CMOXRequestGetFileListResp*>(reply.get());
    ASSERT_NE(nullptr, answer);
    ASSERT_NE(nullptr, answer->GetFileList());
    EXPECT_EQ("MID-1", Text(answer->m_resultText));
    std::vector<std::string> rows;
    // List positions start at 1, so the loop runs up to and including GetCount().
    for (uint32_t i = 1; i <= answer->GetFileList()->GetCount(); ++i) {
        CMOXFileListObj* row = answer->GetFileList()->FetchMOXFileListObjAt(i);
        // A repository row holds its own full path and repeats the last part as its name, while a
        // file row holds the path of the repository it lies in. Hence "R Main/sub:sub:" with an
        // empty version, but "F Main/sub:b.bin:1".
        rows.push_back((row->IsRepository() ? "R " : "F ") + Text(row->m_repositoryPath) + ":" + Text(row->m_name) +
                       ":" + Text(row->m_version));
    }
    EXPECT_EQ((std::vector<std::string>{"R Main:Main:", "F Main:a.txt:2", "R Main/sub:sub:", "F Main/sub:b.bin:1"}),
              rows);
    // Row 1 is the repository Main itself, the one the "workdir" seed line gives a directory for
    // ann.
    EXPECT_EQ("/tmp/ann-work", Text(*answer->GetFileList()->FetchMOXFileListObjAt(1)->GetCheckoutWorkDir()));

    // A time of 1500 falls between version 1 of a.txt (1000) and version 2 (2000), so version 1 is
    // listed. Without m_recursive the list has two rows, Main and a.txt; Main/sub is left out.
    CMOXRequestGetFileList old;
    old.m_repository = "Main";
    old.m_timestamp.SetDateTimeFromSeconds(1500);
    ASSERT_EQ(0, Send(old, reply));
    // The old answer pointer belonged to the previous reply, so it has to be taken again after
    // each exchange.
    answer = dynamic_cast<CMOXRequestGetFileListResp*>(reply.get());
    ASSERT_NE(nullptr, answer);
    ASSERT_EQ(2u, answer->GetFileList()->GetCount());
    EXPECT_EQ("1", Text(answer->GetFileList()->FetchMOXFileListObjAt(2)->m_version));

    // The branch is seeded as "Dev" and asked for as "dev": letter case does not matter here, but
    // a name the mainline lacks gives status 45.
    CMOXRequestGetFileList onBranch;
    onBranch.m_repository = "Main";
    onBranch.m_branch = "dev";
    EXPECT_EQ(0, Send(onBranch, reply));
    onBranch.m_branch = "Other";
    EXPECT_EQ(45, Send(onBranch, reply));

    // An unknown repository has its own status, 1, distinct from the 45 of an unknown branch.
    CMOXRequestGetFileList missing;
    missing.m_repository = "Nowhere";
    EXPECT_EQ(1, Send(missing, reply));
}

// The property reply names the branch as the server spells it, whatever
// the case the client asked with.
TEST_F(DevFilesTest, PropertyReplyNamesTheBranchAsSpelledByTheServer) {
    // An empty branch name is answered with "Main", the mainline's own branch. "Devx" shows that a
    // name which merely starts like a seeded branch is not taken for it.
    const struct {
        const char *location, *item, *branch;
        uint8_t status;
        const char* answered;  // when the status is 0
    } rows[] = {
        {"Main", "a.txt", "Dev", 0, "Dev"},
        {"Main", "a.txt", "DEV", 0, "Dev"},
        {"main/SUB", "/", "dev", 0, "Dev"},
        {"Main", "a.txt", "MAIN", 0, "Main"},
        {"Main", "a.txt", "", 0, "Main"},
        {"Main", "a.txt", "Devx", kCmdStatusInvalidBranch, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.location) + " " + row.item + " [" + row.branch + "]");
        CMOXRequestProperty ask;
        ask.m_location = row.location;
        ask.m_itemName = row.item;
        ask.m_branch = row.branch;
        std::unique_ptr<CZQRequestResponse> reply;
        ASSERT_EQ(row.status, Send(ask, reply));
        // A refused row has no property answer to look at, so the cast below would fail its
        // assertion.
        if (row.status != 0) continue;
        auto* answer = dynamic_cast<CMOXRequestPropertyResp*>(reply.get());
        ASSERT_NE(nullptr, answer);
        EXPECT_EQ(row.answered, Text(answer->m_branch));
    }
}

TEST_F(DevFilesTest, BundleOfGetsCarriesContentsWithLineEndsAndFailedMembers) {
    CMOXRequestBundledRequests bundle;
    // An empty version asks for the newest one, so the first row gets the three lines of version 2
    // and the second the two lines of version 1. For text, eol 0 delivers CR LF and 1 delivers LF.
    // The binary file is asked for with 0 too and must arrive unchanged. The last two rows are
    // meant to fail, one by its path and one by its branch.
    struct Row {
        const char* path;
        const char* version;
        uint8_t eol;
        const char* branch;
    } rows[] = {{"Main/a.txt", "", 0, "Main"},
                {"Main/a.txt", "1", 1, "Main"},
                {"Main/sub/b.bin", "", 0, "Main"},
                {"Main/none", "", 1, "Main"},
                {"Main/a.txt", "", 0, "Elsewhere"}};
    for (const Row& r : rows) {
        auto* get = new CMOXRequestGetFile();
        get->m_filePath = r.path;
        get->m_branch = r.branch;
        get->m_version = r.version;
        get->m_eolFormat = r.eol;
        // Send stamps the bundle and not what is inside it, so each member needs the session id
        // and a request id of its own before it is added.
        get->SetSessionId(m_session);
        get->SetRequestId(CZQRequest::GenerateRequestId());
        bundle.AddRequest(get);
    }
    std::unique_ptr<CZQRequestResponse> reply;
    // The bundle as a whole succeeds even though two members fail; their failures show in their
    // own responses.
    ASSERT_EQ(0, Send(bundle, reply));
    auto* answer = dynamic_cast<CMOXRequestBundledRequestsResp*>(reply.get());
    ASSERT_NE(nullptr, answer);
    ASSERT_EQ(5u, answer->GetResponseCount());
    const char* expected[] = {"one\r\ntwo\r\nthree\r\n", "one\ntwo\n"};
    // Responses stand in the order the requests were added but count from 1, so row i is answered
    // at i + 1. The loop covers the three rows that succeed.
    for (int i = 0; i < 3; ++i) {
        auto* got = dynamic_cast<CMOXRequestGetFileResp*>(answer->GetResponseAt(i + 1));
        ASSERT_NE(nullptr, got) << i;
        const std::string path = Text(got->GetLocalFilename());
        // A position of 0 means the path starts with the temporary directory, so the prefix given
        // in SetUp was used.
        EXPECT_EQ(0u, path.find(m_dir.path())) << path;
        // The binary content starts with a zero byte, so the expected string is built with an
        // explicit length of 2; built from the bare literal it would be empty.
        if (i < 2) EXPECT_EQ(expected[i], ReadAll(path));
        else EXPECT_EQ(std::string("\0\1", 2), ReadAll(path));
        EXPECT_NE(0xFFFFFFFFu, got->m_firstFileId);
        // Checked for a.txt alone, which lies directly in the repository that the "workdir" seed
        // line names.
        if (i < 2) {
            EXPECT_EQ("/tmp/ann-work", Text(got->m_workingDirectory));
        }
    }
    // A failed member keeps its place among the responses, marked by this flag and with its own
    // status, here 6 for a path that names no file.
    EXPECT_TRUE(answer->GetResponseAt(4)->HasRequestFlags(0x80000000u));
    EXPECT_EQ(6, answer->GetResponseAt(4)->GetCommandStatus());
    // A branch the mainline does not have has none of its files.
    EXPECT_TRUE(answer->GetResponseAt(5)->HasRequestFlags(0x80000000u));
    EXPECT_EQ(45, answer->GetResponseAt(5)->GetCommandStatus());
}

// The branch tree refreshes its mainlines with one bundle of branch lists;
// each list carries the mainline's UUID, an unknown mainline fails alone.
TEST_F(DevFilesTest, BundleOfBranchListsCarriesTheMainlineUUID) {
    CMOXRequestBundledRequests bundle;
    // One known and one unknown mainline in the same bundle, so that a good answer must survive
    // its neighbour's failure.
    for (const char* mainline : {"Main", "Nowhere"}) {
        auto* list = new CMOXRequestGetBranchList();
        list->m_repository = mainline;
        // As with any bundle member, the ids are set here because Send reaches the outer request
        // alone.
        list->SetSessionId(m_session);
        list->SetRequestId(CZQRequest::GenerateRequestId());
        bundle.AddRequest(list);
    }
    std::unique_ptr<CZQRequestResponse> reply;
    ASSERT_EQ(0, Send(bundle, reply));
    auto* answer = dynamic_cast<CMOXRequestBundledRequestsResp*>(reply.get());
    ASSERT_NE(nullptr, answer);
    ASSERT_EQ(2u, answer->GetResponseCount());
    auto* branches = dynamic_cast<CMOXRequestGetBranchListResp*>(answer->GetResponseAt(1));
    ASSERT_NE(nullptr, branches);
    ASSERT_NE(nullptr, branches->m_branches);
    EXPECT_EQ("MID-1", Text(branches->m_branches->GetMainlineUUID()));
    EXPECT_NE(nullptr, branches->m_branches->GetMainlineBranch("Main"));
    EXPECT_TRUE(branches->m_timestamp.IsDateTimeSet());
    EXPECT_TRUE(answer->GetResponseAt(2)->HasRequestFlags(0x80000000u));
    EXPECT_EQ(1, answer->GetResponseAt(2)->GetCommandStatus());

    // The same request outside a bundle must carry the same UUID. It goes through Send directly
    // and so needs no ids set by hand.
    CMOXRequestGetBranchList alone;
    alone.m_repository = "Main";
    ASSERT_EQ(0, Send(alone, reply));
    auto* single = dynamic_cast<CMOXRequestGetBranchListResp*>(reply.get());
    ASSERT_NE(nullptr, single);
    EXPECT_EQ("MID-1", Text(single->m_branches->GetMainlineUUID()));
}

// The file lists of every open view go out in one bundle: each member is
// answered with its own list, an unknown repository fails alone.
TEST_F(DevFilesTest, BundleOfFileListsAnswersEachMember) {
    CMOXRequestBundledRequests bundle;
    // The row counts include the repository asked for. Main, recursive, gives Main, a.txt,
    // Main/sub and b.bin, which makes 4; Main/sub, not recursive, gives itself and b.bin, which
    // makes 2.
    const struct {
        const char* repository;
        uint8_t recursive;
        uint8_t status;
        uint32_t rows;
    } rows[] = {{"Main", 1, 0, 4}, {"Main/sub", 0, 0, 2}, {"Nowhere", 0, 1, 0}};
    for (const auto& row : rows) {
        auto* list = new CMOXRequestGetFileList();
        list->m_repository = row.repository;
        list->m_branch = "Main";
        list->m_recursive = row.recursive;
        list->SetSessionId(m_session);
        list->SetRequestId(CZQRequest::GenerateRequestId());
        bundle.AddRequest(list);
    }
    std::unique_ptr<CZQRequestResponse> reply;
    ASSERT_EQ(0, Send(bundle, reply));
    auto* answer = dynamic_cast<CMOXRequestBundledRequestsResp*>(reply.get());
    ASSERT_NE(nullptr, answer);
    ASSERT_EQ(3u, answer->GetResponseCount());
    for (uint32_t i = 0; i < 3; ++i) {
        CZQRequestResponse* member = answer->GetResponseAt(i + 1);
        EXPECT_EQ(rows[i].status, member->GetCommandStatus()) << i;
        auto* files = dynamic_cast<CMOXRequestGetFileListResp*>(member);
        // The failed member is checked by its flag and then skipped, before anything reads a file
        // list from it.
        if (rows[i].status != 0) {
            EXPECT_TRUE(member->HasRequestFlags(0x80000000u));
            continue;
        }
        ASSERT_TRUE(files && files->GetFileList()) << i;
        EXPECT_EQ(rows[i].rows, files->GetFileList()->GetCount()) << i;
        // The mainline's id comes with the list of a nested repository too, not just with that of
        // the top one.
        EXPECT_EQ("MID-1", Text(files->m_resultText));
    }
}

// A repository's workflow set through properties: the rows of the file list
// and of the repository tree carry it in their state field, the template id
// of the nearest repository up the tree that does not use its parent's (0
// for none), the default workflow's id when all inherit up to the top.
class DevRepositoryWorkflowTest : public DevFilesTest {
protected:
    // "deep" makes a chain of three levels, Main, sub and deep, on which inheritance can be
    // followed; "other" is a sibling of sub that must not be touched by sub's changes.
    std::vector<std::string> MoreLines() const override { return {"repo Main/sub/deep", "repo Main/other"}; }

    // Writes a workflow through a property request, which m_setWorkflow turns from a query into a
    // change. The repository is given as parent path and last part, so Main/sub/deep is "Main/sub"
    // and "deep". Mode 0 means no workflow, 1 the parent's and 2 the template in id; the tests
    // pass 0 as id for the first two.
    uint8_t SetWorkflow(const char* location, const char* name, uint8_t mode, uint32_t id) {
        CMOXRequestProperty ask;
        ask.m_location = location;
        ask.m_itemName = name;
        ask.m_branch = "Main";
        ask.m_setWorkflow = 1;
        ask.m_workflowMode = mode;
        ask.m_workflowTemplateId = id;
        std::unique_ptr<CZQRequestResponse> reply;
        return Send(ask, reply);
    }

    // "path=workflow" of every repository row of Main's recursive file list.
    std::vector<std::string> ListedWorkflows() {
        CMOXRequestGetFileList ask;
        ask.m_repository = "Main";
        ask.m_branch = "Main";
        ask.m_recursive = 1;
        std::unique_ptr<CZQRequestResponse> reply;
        std::vector<std::string> rows;
        // A refusal comes back as a row of text, so the comparison in the test fails with a
        // readable reason instead of an empty list.
        if (Send(ask, reply) != 0) return {"list refused"};
        auto* answer = dynamic_cast<CMOXRequestGetFileListResp*>(reply.get());
        // A reply of another type or without a list ends the loop at once and yields no rows.
        for (uint32_t i = 1; answer && answer->GetFileList() && i <= answer->GetFileList()->GetCount(); ++i) {
            const CMOXFileListObj* row = answer->GetFileList()->FetchMOXFileListObjAt(i);
            if (row->IsRepository()) rows.push_back(Text(row->m_repositoryPath) + "=" + std::to_string(row->m_stateID));
        }
        return rows;
    }

    // The same from the repository tree, depth first (both lists sorted by path).
    std::vector<std::string> TreeWorkflows() {
        CMOXRequestGetRepositoryTree ask;
        ask.m_repository = "Main";
        ask.m_branch = "Main";
        ask.m_number = 0;
        std::unique_ptr<CZQRequestResponse> reply;
        if (Send(ask, reply) != 0) return {"tree refused"};
        auto* answer = dynamic_cast<CMOXRequestGetRepositoryTreeResp*>(reply.get());
        std::vector<std::string> rows;
        // The lambda calls itself, which needs a named std::function captured by reference; an
        // auto variable could not be used inside its own initializer. A node adds its row before
        // its children are walked, which gives the same order as the file list.
        std::function<void(const CMOXRepositoryTreeObj*)> walk = [&](const CMOXRepositoryTreeObj* node) {
            if (!node) return;
            // A node without data adds no row, but its children are still visited.
            if (const CMOXFileListObj* row = node->GetData())
                rows.push_back(Text(row->m_repositoryPath) + "=" + std::to_string(row->m_stateID));
            for (uint32_t i = 1; i <= node->GetChildCount(); ++i) walk(node->FetchChildAt(i));
        };
        walk(answer ? answer->m_tree.get() : nullptr);
        return rows;
    }
};

TEST_F(DevRepositoryWorkflowTest, RowsCarryTheWorkflowSetThroughProperties) {
    const uint32_t defaultID = 1;  // the devserver's "Default" template
    const std::string top = std::to_string(defaultID);
    // Nothing has been set yet, so all four repositories inherit up to the top and show the
    // default template.
    const std::vector<std::string> untouched{"Main=" + top, "Main/other=" + top, "Main/sub=" + top,
                                             "Main/sub/deep=" + top};
    EXPECT_EQ(untouched, ListedWorkflows());
    EXPECT_EQ(untouched, TreeWorkflows());

    // sub takes template 7 (deep inherits it), other has none.
    ASSERT_EQ(0, SetWorkflow("Main", "sub", 2, 7));
    ASSERT_EQ(0, SetWorkflow("Main", "other", 0, 0));
    const std::vector<std::string> set{"Main=" + top, "Main/other=0", "Main/sub=7", "Main/sub/deep=7"};
    // The list and the tree are separate requests, so both are compared with the same expectation
    // to show that they agree.
    EXPECT_EQ(set, ListedWorkflows());
    EXPECT_EQ(set, TreeWorkflows());

    // deep's own "none" stops the inheritance; back to the parent's, sub
    // and deep follow the top again.
    ASSERT_EQ(0, SetWorkflow("Main/sub", "deep", 0, 0));
    EXPECT_EQ((std::vector<std::string>{"Main=" + top, "Main/other=0", "Main/sub=7", "Main/sub/deep=0"}),
              TreeWorkflows());
    // After this call deep would follow sub and show 7; the next call returns sub to Main's
    // workflow, and deep goes with it. The result is compared after both, and other must still
    // show 0.
    ASSERT_EQ(0, SetWorkflow("Main/sub", "deep", 1, 0));
    ASSERT_EQ(0, SetWorkflow("Main", "sub", 1, 0));
    EXPECT_EQ((std::vector<std::string>{"Main=" + top, "Main/other=0", "Main/sub=" + top, "Main/sub/deep=" + top}),
              TreeWorkflows());
}

// A listing's file rows carry each file's own state, share flag, check-out,
// version and times, whatever the rows before them carried.
class DevListedRowsTest : public DevFilesTest {
protected:
    // The "state" line spells the path in capitals, yet must reach Main/a.txt. Main/z sorts after
    // Main/sub and its file has the time 3000, which makes values taken from a wrong row easy to
    // see.
    std::vector<std::string> MoreLines() const override {
        return {"repo Main/z", "file Main/z/s.txt text 1 3000 s\\n", "state MAIN/A.TXT 2",
                "checkout ann Main Main/sub/b.bin shared /elsewhere"};
    }

    // "repository/name state flags version check-in" of each file row.
    std::vector<std::string> ListedFiles(uint32_t state) {
        CMOXRequestGetFileList ask;
        ask.m_repository = "Main";
        ask.m_branch = "Main";
        ask.m_recursive = 1;
        // 0 asks for files in whatever state; another number keeps the files in that state.
        ask.m_stateId = state;
        std::unique_ptr<CZQRequestResponse> reply;
        if (Send(ask, reply) != 0) return {"list refused"};
        auto* answer = dynamic_cast<CMOXRequestGetFileListResp*>(reply.get());
        std::vector<std::string> rows;
        for (uint32_t i = 1; answer && answer->GetFileList() && i <= answer->GetFileList()->GetCount(); ++i) {
            const CMOXFileListObj* row = answer->GetFileList()->FetchMOXFileListObjAt(i);
            if (row->IsRepository()) continue;
            // The marks are joined without a space and a row with none shows "-", so the number of
            // fields stays the same. For example, "Main/a.txt 2 - 2 2000" is state 2, no mark,
            // version 2, checked in at 2000.
            std::string flags;
            if (row->m_flags & CMOXFileListObj::kFlagShareBase) flags += "base";
            if (row->m_flags & CMOXFileListObj::kFlagShared) flags += "shared";
            if (row->m_flags & CMOXFileListObj::kFlagCheckedOut) flags += "out";
            rows.push_back(Text(row->m_repositoryPath) + "/" + Text(row->m_name) + " " + std::to_string(row->m_stateID) +
                           " " + (flags.empty() ? "-" : flags) + " " + Text(row->m_version) + " " +
                           std::to_string(row->m_lastCheckin.GetSecondsSince1970GMT()));
        }
        return rows;
    }
};

TEST_F(DevListedRowsTest, FileRowsCarryTheirOwnStateShareFlagCheckOutAndTimes) {
    // Shares the file called name from one repository into another on the branch Main and returns
    // the status.
    auto share = [this](const char* from, const char* to, const char* name) {
        CMOXRequestShareFile ask;
        ask.m_sourceRepository = from;
        ask.m_destinationRepository = to;
        ask.m_branch = "Main";
        ask.m_files.AddStringToList(name);
        std::unique_ptr<CZQRequestResponse> reply;
        return Send(ask, reply);
    };
    // Main/sub sorts before the shared file's repository.
    ASSERT_EQ(0, share("Main/z", "Main/sub", "s.txt"));
    // Sharing turns the source in Main/z into "base" and the new entry in Main/sub into "shared",
    // with the version and time of the source. The shared row is listed before its base. Files
    // without a "state" line show state 1.
    const std::vector<std::string> shared{"Main/a.txt 2 - 2 2000", "Main/sub/b.bin 1 out 1 1000",
                                          "Main/sub/s.txt 1 shared 1 3000", "Main/z/s.txt 1 base 1 3000"};
    EXPECT_EQ(shared, ListedFiles(0));
    EXPECT_EQ((std::vector<std::string>{"Main/a.txt 2 - 2 2000"}), ListedFiles(2));
    // Asked again the same, then after a change: the change shows.
    EXPECT_EQ(shared, ListedFiles(0));
    // The new entry in Main/z takes version 2 and time 2000 from the source but shows state 1,
    // while the source keeps 2: state belongs to the single entry. It is listed after s.txt, so
    // files within a repository are not sorted by name here.
    ASSERT_EQ(0, share("Main", "Main/z", "a.txt"));
    EXPECT_EQ((std::vector<std::string>{"Main/a.txt 2 base 2 2000", "Main/sub/b.bin 1 out 1 1000",
                                        "Main/sub/s.txt 1 shared 1 3000", "Main/z/s.txt 1 base 1 3000",
                                        "Main/z/a.txt 1 shared 2 2000"}),
              ListedFiles(0));
}

}  // namespace
