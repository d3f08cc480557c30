// Seed directives of the development server and the answers they shape,
// through the client's transport: a file's workflow state and the file list
// of a state; a repository's issue-tracker settings as the repository
// integration settings request answers them; the tracker links of a
// changelist in its listing; security groups with repository entries and the
// security a user holds at logon; seeded triggers, and the notifications of
// other users that e-mail the user listed with the user's own; comments on
// a seeded review's file.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "protocol/CMOXRequestAttachToBrindelWithEvents.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "protocol/CMOXRequestCodeReview.h"
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestLabel.h"
#include "protocol/CMOXRequestTrigger.h"
#include "protocol/CMOXRequestZQCoreItems.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXTrigger.h"
#include "records/CRepositoryObj.h"
#include "support/DevServer.h"
#include "support/DevSession.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// The security command of getting a file.
constexpr uint32_t kGetFiles = 27;

std::vector<std::string> Args(const std::vector<std::string>& lines) {
    std::vector<std::string> args = {"--user", "ann:pw", "--user", "bob:pw", "--line", "mainline Main MID-1"};
    for (const std::string& line : lines) args.insert(args.end(), {"--line", line});
    return args;
}

// The names of the file rows of Main's recursive list in the state.
std::string FilesInState(tmoxtest::DevSession& session, uint32_t state) {
    CMOXRequestGetFileList ask;
    ask.m_repository = "Main";
    ask.m_branch = "Main";
    ask.m_recursive = 1;
    ask.m_stateId = state;
    std::unique_ptr<CZQRequestResponse> reply;
    if (session.Send(ask, reply) != 0) return "failed: " + session.error;
    auto* answer = dynamic_cast<CMOXRequestGetFileListResp*>(reply.get());
    std::string names;
    for (uint32_t i = 1; answer && answer->GetFileList() && i <= answer->GetFileList()->GetCount(); ++i) {
        const CMOXFileListObj* row = answer->GetFileList()->FetchMOXFileListObjAt(i);
        if (row->IsFile()) names += Text(row->m_name) + " ";
    }
    return names;
}

}  // namespace

// "state PATH ID" puts the file in the state; a file list naming a state
// lists the files in it, those without a state of their own in the default
// state (1); 0 and 0xFFFFFFFF name none.
TEST(DevSeedDirectives, FileStatesSelectTheFileList) {
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start(Args({"file Main/a.txt text 1 1000 one\\n", "file Main/sub/b.txt text 1 1000 bee\\n",
                                   "file Main/c.txt text 1 1000 sea\\n", "state Main/a.txt 3",
                                   "state Main/sub/b.txt 3", "state Main/c.txt 2"})))
        << server.error();
    tmoxtest::DevSession session;
    ASSERT_TRUE(session.Open(server, "ann", "pw")) << session.error;
    const struct {
        uint32_t state;
        const char* names;
    } rows[] = {{3, "a.txt b.txt "}, {2, "c.txt "}, {1, ""}, {0, "a.txt c.txt b.txt "},
                {0xFFFFFFFFu, "a.txt c.txt b.txt "}};
    for (const auto& row : rows) EXPECT_EQ(row.names, FilesInState(session, row.state)) << row.state;
}

// A state line needs a path of a seeded mainline and a live state.
TEST(DevSeedDirectives, StateLinesThatDoNotApplyStopTheServer) {
    const char* const lines[] = {"state Main/a.txt", "state Main/a.txt 9", "state Other/a.txt 2",
                                 "state Main/a.txt 2 extra"};
    for (const char* line : lines) {
        tmoxtest::DevServer server;
        EXPECT_FALSE(server.Start(Args({"file Main/a.txt text 1 1000 one\\n", line}))) << line;
    }
    tmoxtest::DevServer server;
    EXPECT_TRUE(server.Start(Args({"file Main/a.txt text 1 1000 one\\n", "state Main/a.txt 2"}))) << server.error();
}

// A display name needs one of the twelve renamable term ids; the refusal
// names them.
TEST(DevSeedDirectives, DisplayNamesTakeTheRenamableTermIds) {
    for (const char* id : {"26004", "26036", "26066"}) {
        tmoxtest::DevServer server;
        EXPECT_TRUE(server.Start(Args({std::string("serveroption displayname ") + id + " Ticket"})))
            << id << ": " << server.error();
    }
    for (const char* id : {"26005", "26012", "26067"}) {
        const tmoxtest::ProgramResult run = tmoxtest::RunProgram(
            tmoxtest::DevServer::ProgramPath(), Args({std::string("serveroption displayname ") + id + " Ticket"}));
        EXPECT_EQ(run.exitCode, 2) << id;
        EXPECT_NE(run.err.find("(26001 to 26004, 26036 to 26039 or 26063 to 26066)"), std::string::npos) << run.err;
    }
}

// The settings of each named repository the server holds, in the order
// named: its own, its nearest ancestor's, or the defaults (any connection,
// every kind enabled); a repository it does not hold is left out.
TEST(DevSeedDirectives, IntegrationSettingsOfTheNamedRepositories) {
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start(Args({"repo Main/A/deep", "repo Main/B", "integration Main/A fixed 2 1 3 Other Tracker"})))
        << server.error();
    tmoxtest::DevSession session;
    ASSERT_TRUE(session.Open(server, "ann", "pw")) << session.error;
    CMOXRequestGetRepoVUDurIntegrationSettings ask;
    ask.m_branch = "Main";
    for (const char* repo : {"Main/A", "/Main/A/deep/", "Main/B", "Main/none"}) ask.m_repositories.AddStringToList(repo);
    std::unique_ptr<CZQRequestResponse> reply;
    ASSERT_EQ(0, session.Send(ask, reply)) << session.error;
    auto* answer = dynamic_cast<CMOXRequestGetRepoVUDurIntegrationSettingsResp*>(reply.get());
    ASSERT_TRUE(answer);
    std::string got;
    for (uint32_t i = 1; i <= answer->m_integrations.GetCount(); ++i) {
        const CMOXZQProRepositoryIntegration* r = answer->m_integrations.GetAt(i);
        got += std::string(r->m_canOverrideDefaultConnection ? "any" : "fixed") + " '" +
               Text(r->m_defaultConnectionName) + "' " + std::to_string(r->m_defectMode) +
               std::to_string(r->m_requirementMode) + std::to_string(r->m_testCaseMode) + "|";
    }
    EXPECT_EQ("fixed 'Other Tracker' 213|fixed 'Other Tracker' 213|any '' 111|", got);
}

// A changelist lists the links attach made to it as its attach actions,
// with their connection and item; links to file versions are not among them.
TEST(DevSeedDirectives, ChangelistsCarryTheirTrackerLinks) {
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start(Args({"file Main/a.txt text 1 1000 one\\n"}))) << server.error();
    tmoxtest::DevSession session;
    ASSERT_TRUE(session.Open(server, "ann", "pw")) << session.error;
    uint32_t ids[2] = {0, 0};
    for (uint32_t& id : ids) {
        CMOXRequestNewNameChangelist make;
        make.m_mainline = "Main";
        make.m_name = &id == ids ? "linked" : "plain";
        make.m_branch = "Main";
        std::unique_ptr<CZQRequestResponse> made;
        ASSERT_EQ(0, session.Send(make, made)) << session.error;
        id = dynamic_cast<CMOXRequestNewNameChangelistResp&>(*made).m_changelistId;
    }
    CMOXRequestAttachToBrindelWithEvents attach;
    for (int32_t item : {101, 105}) {
        auto* action = new CMOXAttachAction(ids[0], item, CZQString("Main"));
        action->m_itemKind = item == 101 ? CMOXAttachAction::kItemKindDefect : CMOXAttachAction::kItemKindTestCase;
        action->m_trackerDatabase.SetConnectionName("Main Tracker");
        attach.m_attachActions.AddAttachActionToList(action);
    }
    auto* file = new CMOXAttachAction(CZQString("Main::/a.txt"), 101);
    file->m_version = 1;
    file->m_trackerDatabase.SetConnectionName("Main Tracker");
    attach.m_attachActions.AddAttachActionToList(file);
    std::unique_ptr<CZQRequestResponse> attached;
    ASSERT_EQ(0, session.Send(attach, attached)) << session.error;

    CMOXRequestGetChangelists list;
    list.m_mainline = "Main";
    list.m_user = "ann";
    std::unique_ptr<CZQRequestResponse> reply;
    ASSERT_EQ(0, session.Send(list, reply)) << session.error;
    auto* answer = dynamic_cast<CMOXRequestGetChangelistsResp*>(reply.get());
    ASSERT_TRUE(answer && answer->GetChangelists());
    std::string got;
    for (uint32_t i = 1; i <= answer->GetChangelists()->GetCount(); ++i) {
        const CMOXChangelist* changelist = answer->GetChangelists()->FetchChangelistAt(i);
        got += Text(changelist->m_name) + ":";
        for (uint32_t a = 1; a <= changelist->m_attachActions.GetCount(); ++a) {
            const CMOXAttachAction* action = changelist->m_attachActions.GetAttachAction(a);
            got += " " + Text(action->m_trackerDatabase.GetConnectionName()) + " #" +
                   std::to_string(action->m_itemNumber) + (action->m_changelistAttach ? "" : " (not a changelist's)") +
                   (action->m_changelistID == changelist->GetDBRecordID() ? "" : " (another changelist's)");
        }
        got += "|";
    }
    EXPECT_EQ("linked: Main Tracker #1 Main Tracker #5|plain:|", got);
}

// "codereviewcomment": comments of the seeding user on lines of a version
// of a seeded review's file (or the whole file), open or addressed, their
// texts unescaped; lines that do not apply stop the server.
TEST(DevSeedDirectives, ReviewCommentsOnASeededReviewFile) {
    const std::vector<std::string> seed = {"file Main/a.txt text 1 1000 one\\n", "file Main/a.txt text 2 1000 two\\n",
                                           "codereview Main 2 Sprint", "codereviewfile 1 11 Main a.txt 1 2"};
    std::vector<std::string> lines = seed;
    lines.insert(lines.end(), {"codereviewcomment 1 Main a.txt 2 2 3 open Check\\x20<this>",
                               "codereviewcomment 1 Main a.txt 1 0 0 addressed Whole file"});
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start(Args(lines))) << server.error();
    tmoxtest::DevSession session;
    ASSERT_TRUE(session.Open(server, "ann", "pw")) << session.error;
    CMOXRequestGetCodeReview ask;
    ask.m_mainline = "Main";
    ask.m_reviewID = 1;
    std::unique_ptr<CZQRequestResponse> reply;
    ASSERT_EQ(0, session.Send(ask, reply)) << session.error;
    auto* answer = dynamic_cast<CMOXRequestGetCodeReviewResp*>(reply.get());
    ASSERT_TRUE(answer && answer->m_files.Get() && answer->m_files.Get()->GetCount() == 1);
    const CMOXCodeReviewFile* file = answer->m_files.Get()->FetchCodeReviewFileAtNonConst(1);
    ASSERT_EQ(2u, file->m_comments.GetCount());
    std::string got;
    for (uint32_t i = 1; i <= 2; ++i) {
        const CMOXCodeReviewComment* c = file->m_comments.FetchCodeReviewCommentAtNonConst(i);
        got += Text(c->m_text) + " v" + std::to_string(c->m_version) + " " + std::to_string(c->m_startLine) + "-" +
               std::to_string(c->m_endLine) + (c->m_addressed ? " addressed by " + std::to_string(c->m_addressedBy) : "") +
               " author " + std::to_string(c->m_author) + "|";
    }
    EXPECT_EQ("Check <this> v2 2-3 author 2|Whole file v1 0-0 addressed by 2 author 2|", got);
    for (const char* bad : {"codereviewcomment 2 Main a.txt 1 1 1 open no review",
                            "codereviewcomment 1 Main b.txt 1 1 1 open no file",
                            "codereviewcomment 1 Main a.txt 3 1 1 open version not reviewed",
                            "codereviewcomment 1 Main a.txt 1 3 2 open backwards",
                            "codereviewcomment 1 Main a.txt 1 0 2 open half a position",
                            "codereviewcomment 1 Main a.txt 1 1 1 maybe state", "codereviewcomment 1 Main a.txt 1 1 1 open"}) {
        std::vector<std::string> with = seed;
        with.push_back(bad);
        tmoxtest::DevServer refused;
        EXPECT_FALSE(refused.Start(Args(with))) << bad;
    }
}

// The security sent at logon: the administrator and a user in no group may
// get files anywhere; a member where the nearest entry of their groups (the
// groups' permissions joined) allows it, and by the granted commands where no
// entry lies on the path; an entry for all branches holds for the mainline
// while it has none of its own.
TEST(DevSeedDirectives, GroupEntriesShapeTheSecurityAtLogon) {
    std::vector<std::string> args = Args({"repo Main/open", "repo Main/locked/deep",
                                          "group Readers bob,cy,ghost 27,43", "grouprepo Readers 0 Main/locked 0x1",
                                          "group Writers cy -", "grouprepo Writers 0 Main/locked 8",
                                          "group Travellers dee 43", "grouprepo Travellers all Main/open 0x9"});
    for (const char* user : {"cy:pw", "dee:pw", "eve:pw"}) args.insert(args.end(), {"--user", user});
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start(args)) << server.error();
    const struct {
        const char* user;
        const char* path;
        bool mayGet;
    } rows[] = {
        {"ann", "Main/locked", true},      {"eve", "Main/locked", true},      {"bob", "Main/locked", false},
        {"bob", "Main/locked/deep", false}, {"bob", "Main/open", true},        {"cy", "Main/locked", true},
        {"dee", "Main/open", true},        {"dee", "Main/locked", false},
    };
    for (const auto& row : rows) {
        tmoxtest::DevSession session;
        ASSERT_TRUE(session.Open(server, row.user, "pw")) << session.error;
        const CMOXNewSecurity* security = session.logonReply->m_records.m_security.get();
        ASSERT_TRUE(security) << row.user;
        EXPECT_EQ(row.mayGet, security->CanUserDo(CZQString(row.path), 0, kGetFiles)) << row.user << " " << row.path;
    }
}

// A user whose group grants nothing is refused a check out (status 5) as
// the security sent at logon says, where the checks let the user take it;
// the first --user, whatever its groups, and a user in no group take it. On
// a listed branch the branch's own entry decides (B1's grants checking in
// and out, B2's only shows the repository), never another branch's.
TEST(DevSeedDirectives, CheckOutFollowsTheSecuritySentAtLogon) {
    std::vector<std::string> args =
        Args({"file Main/a.txt text 1 1000 one\\n", "workdirtop ann Main Main /tmp", "workdirtop bob Main Main /tmp",
              "workdirtop cy Main Main /tmp", "group Nothing ann,bob -", "group Writers cy 28,43", "branch B1 Main",
              "branch B2 Main", "listbranch B1", "listbranch B2", "workdirtop cy B1 Main /tmp",
              "workdirtop cy B2 Main /tmp", "grouprepo Writers 500 Main 0x11", "grouprepo Writers 501 Main 0x1"});
    args.insert(args.end(), {"--user", "cy:pw"});
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start(args)) << server.error();
    const struct {
        const char* user;
        const char* branch;
        uint32_t branchId;
        bool may;
    } rows[] = {{"ann", "Main", 0, true},  {"bob", "Main", 0, false}, {"cy", "Main", 0, true},
                {"cy", "B1", 500, true}, {"cy", "B2", 501, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.user) + " on " + row.branch);
        tmoxtest::DevSession session;
        ASSERT_TRUE(session.Open(server, row.user, "pw")) << session.error;
        const CMOXNewSecurity* security = session.logonReply->m_records.m_security.get();
        ASSERT_TRUE(security);
        EXPECT_EQ(row.may, security->CanUserDo(CZQString("Main"), row.branchId, 28));
        CMOXRequestCheckoutFile ask;
        ask.m_filePath = "Main/a.txt";
        ask.m_branch = row.branch;
        std::unique_ptr<CZQRequestResponse> reply;
        const int status = session.Send(ask, reply);
        EXPECT_EQ(row.may ? 0 : 5, status) << session.error;
    }
}

// A word where a line wants a number (a report name of several words runs
// into the branch id) refuses the line by its text, exit 2, where the
// server ended on an uncaught exception.
TEST(DevSeedDirectives, AWordWhereANumberIsWantedRefusesTheLine) {
    const char* const lines[] = {"report history ann public My History current",
                                 "report list ann public Files columns=1,x current",
                                 "report list ann public Files 99999999999999999999 Main"};
    for (const char* line : lines) {
        const tmoxtest::ProgramResult run =
            tmoxtest::RunProgram(tmoxtest::DevServer::ProgramPath(), {"--port", "0", "--line", line});
        EXPECT_EQ(run.exitCode, 2) << line << "\n" << run.err;
        EXPECT_NE(run.err.find(std::string("a number is wanted where the line has a word or none: ") + line),
                  std::string::npos)
            << run.err;
    }
    tmoxtest::DevServer server;
    EXPECT_TRUE(server.Start(Args({"report history ann public My current"}))) << server.error();
}

// The administrator is the first --user, whatever the names' order: a
// group granting nothing refuses its other members a check out, not it.
TEST(DevSeedDirectives, TheFirstUserIsTheAdministrator) {
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--user", "demo:pw", "--user", "alice:pw", "--line", "mainline Main MID-1", "--line",
                              "file Main/a.txt text 1 1000 one\\n", "--line", "workdirtop demo Main Main /tmp",
                              "--line", "workdirtop alice Main Main /tmp", "--line", "group Nothing demo,alice -"}))
        << server.error();
    const struct {
        const char* user;
        bool may;
    } rows[] = {{"demo", true}, {"alice", false}};
    for (const auto& row : rows) {
        tmoxtest::DevSession session;
        ASSERT_TRUE(session.Open(server, row.user, "pw")) << session.error;
        CMOXRequestCheckoutFile ask;
        ask.m_filePath = "Main/a.txt";
        ask.m_branch = "Main";
        std::unique_ptr<CZQRequestResponse> reply;
        EXPECT_EQ(row.may ? 0 : 5, session.Send(ask, reply)) << row.user << ": " << session.error;
    }
}

// A seed line that does not apply stops the server with the file and line
// named, and nothing more: no usage line, the command line being right. A
// word the server does not know still gets the usage line.
TEST(DevSeedDirectives, ASeedErrorNamesTheFileAndLineAlone) {
    tmoxtest::TempDir dir;
    const std::string seed = dir.write("seed", "mainline Main\nfrobnicate x\n");
    const struct {
        std::vector<std::string> args;
        std::string err;  // the whole of standard error; empty: the usage line follows
    } rows[] = {
        {{"--seed", seed}, "tmox-devserver: " + seed + ":2: unknown directive frobnicate\n"},
        {{"--line", "state Main/a.txt"}, "tmox-devserver: --line: state needs PATH ID\n"},
        {{"--seed", dir.file("missing")}, "tmox-devserver: cannot read the seed file " + dir.file("missing") + "\n"},
        {{"--no-such-switch"}, ""},
    };
    for (const auto& row : rows) {
        std::vector<std::string> args = {"--port", "0"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const tmoxtest::ProgramResult run = tmoxtest::RunProgram(tmoxtest::DevServer::ProgramPath(), args);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        if (row.err.empty()) {
            EXPECT_NE(run.err.find("\nusage: tmox-devserver "), std::string::npos) << run.err;
            continue;
        }
        EXPECT_EQ(run.err, row.err);
    }
}

// A seeded label, which the seed gives no time, was made when the server
// started (its list showed 1 Jan 1970).
TEST(DevSeedDirectives, SeededLabelsAreMadeWhenTheServerStarts) {
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start(Args({"file Main/a.txt text 1 1000 one\\n", "label Release Main/a.txt 1"})))
        << server.error();
    const int64_t after = static_cast<int64_t>(std::time(nullptr));
    tmoxtest::DevSession session;
    ASSERT_TRUE(session.Open(server, "ann", "pw")) << session.error;
    CMOXRequestGetEnhancedLabelList ask;
    ask.m_mainline = "Main";
    std::unique_ptr<CZQRequestResponse> reply;
    ASSERT_EQ(0, session.Send(ask, reply)) << session.error;
    auto* answer = dynamic_cast<CMOXRequestGetEnhancedLabelListResp*>(reply.get());
    ASSERT_TRUE(answer && answer->m_labels.Get() && answer->m_labels.Get()->GetCount() == 1);
    const CMOXEnhancedLabel* label = answer->m_labels.Get()->FetchMOXLabelAt(1);
    EXPECT_EQ(Text(label->m_name), "Release");
    const int64_t created = label->m_created.GetSecondsSince1970GMT();
    EXPECT_GE(created, before);
    EXPECT_LE(created, after);
}

// Group lines need their words, numbers and a path of a seeded mainline.
TEST(DevSeedDirectives, GroupLinesThatDoNotApplyStopTheServer) {
    const char* const lines[] = {"group Readers bob", "group Readers bob 27,x", "grouprepo Readers x Main/a 1",
                                 "grouprepo Readers 0 Nowhere/a 1", "grouprepo Readers 0 Main/a"};
    for (const char* line : lines) {
        tmoxtest::DevServer server;
        EXPECT_FALSE(server.Start(Args({line}))) << line;
    }
}

namespace {

// The names of the records a trigger list request answers, in order.
std::string TriggerNames(tmoxtest::DevSession& session, bool personal) {
    CMOXRequestGetTriggerList ask;
    ask.m_personal = personal ? 1 : 0;
    std::unique_ptr<CZQRequestResponse> reply;
    if (session.Send(ask, reply) != 0) return "failed: " + session.error;
    auto* answer = dynamic_cast<CMOXRequestGetTriggerListResp*>(reply.get());
    std::string names;
    for (uint32_t i = 1; answer && answer->m_triggers && i <= answer->m_triggers->GetCount(); ++i) {
        const CMOXTrigger* t = answer->m_triggers->FetchTriggerAt(i);
        names += Text(t->m_name) + "/" + std::to_string(t->GetActions().GetCount()) + "/" +
                 std::to_string(t->m_enabled) + " ";
    }
    return names;
}

}  // namespace

// "trigger" lines: server triggers with their actions and flags, and
// notifications of an owner, which the users they e-mail see in their own
// list too; a line that does not apply stops the server.
TEST(DevSeedDirectives, TriggerLinesSeedTriggersAndSharedNotifications) {
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start(Args({"trigger No\\x20C 6 before deny=C\\x20is\\x20refused repository=Main/src",
                                   "trigger Mail 6 after email=ann,bob script=/bin/true disabled runonce",
                                   "trigger Team 6 after email=ann,bob owner=bob",
                                   "trigger Mine 6 after email=bob owner=bob"})))
        << server.error();
    tmoxtest::DevSession ann;
    ASSERT_TRUE(ann.Open(server, "ann", "pw")) << ann.error;
    EXPECT_EQ("No C/1/1 Mail/2/0 ", TriggerNames(ann, false));
    EXPECT_EQ("Team/1/1 ", TriggerNames(ann, true));
    tmoxtest::DevSession bob;
    ASSERT_TRUE(bob.Open(server, "bob", "pw")) << bob.error;
    EXPECT_EQ("Team/1/1 Mine/1/1 ", TriggerNames(bob, true));
    for (const char* line : {"trigger X 6", "trigger X 6 sometimes", "trigger X 999 after", "trigger X 6 after odd"}) {
        tmoxtest::DevServer bad;
        EXPECT_FALSE(bad.Start(Args({line}))) << line;
    }
}

// "refuse TYPE[:STATUS] PATH TEXT" refuses the requests of that type on
// that file (its path in any letter case) with the status (16 without
// one) and the text; other files and other types are answered as usual.
// A status is 1 to 255; a line without a text stops the server.
TEST(DevSeedDirectives, RefuseLinesRefuseOneTypeOnOneFile) {
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start(Args({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n",
                                   "checkout ann Main Main/b.txt exclusive /elsewhere",
                                   "refuse 1558 Main/a.txt Not today, says the archive.",
                                   "refuse 1578:255 Main/b.txt Kept\\x21", "refuse 1571:1 Main/b.txt Still wanted."})))
        << server.error();
    tmoxtest::DevSession session;
    ASSERT_TRUE(session.Open(server, "ann", "pw")) << session.error;
    // "status text" of the server's answer (the text only of a refusal).
    const auto answer = [&](CZQRequest& ask) {
        std::unique_ptr<CZQRequestResponse> reply;
        const int status = session.Send(ask, reply);
        return std::to_string(status) + " " + (status ? session.error : std::string());
    };
    const auto get = [&](const char* path) {
        CMOXRequestGetFile ask;
        ask.m_branch = "Main";
        ask.m_filePath = path;
        return answer(ask);
    };
    const auto undo = [&](const char* path) {
        CMOXRequestUncheckoutFile ask;
        ask.m_branch = "Main";
        ask.m_filePath = path;
        return answer(ask);
    };
    const auto remove = [&](const char* name) {
        CMOXRequestDeleteFileOrDirectory ask;
        ask.m_event.m_branch = ask.m_event.m_repository = "Main";
        ask.m_event.m_name = name;
        return answer(ask);
    };
    EXPECT_EQ("16 Not today, says the archive.", get("Main/a.txt"));
    EXPECT_EQ("16 Not today, says the archive.", get("MAIN/A.TXT"));
    EXPECT_EQ("0 ", get("Main/b.txt"));
    EXPECT_EQ("255 Kept!", undo("Main/b.txt"));
    EXPECT_EQ("1 Still wanted.", remove("b.txt"));
    EXPECT_EQ("0 ", remove("a.txt"));
    for (const char* line : {"refuse 1558 Main/a.txt", "refuse 1558:0 Main/a.txt X", "refuse 1558:256 Main/a.txt X",
                             "refuse 0 Main/a.txt X", "refuse get Main/a.txt X"}) {
        tmoxtest::DevServer bad;
        EXPECT_FALSE(bad.Start(Args({line}))) << line;
    }
}

// A "trackerview" line needs a record id and two files or "-", each file
// readable.
TEST(DevSeedDirectives, TrackerViewLinesThatDoNotApplyStopTheServer) {
    tmoxtest::TempDir work;
    const std::string data = work.write("data.xml", "<d/>");
    const std::string lines[] = {"trackerview 101", "trackerview 101 -", "trackerview x - -",
                                 "trackerview 101 - " + work.file("missing.xml")};
    for (const std::string& line : lines) {
        tmoxtest::DevServer server;
        EXPECT_FALSE(server.Start(Args({line}))) << line;
    }
    tmoxtest::DevServer server;
    EXPECT_TRUE(server.Start(Args({"trackerview 101 - " + data, "trackerview 102 - -"}))) << server.error();
}
