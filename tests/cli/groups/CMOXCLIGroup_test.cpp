// tmox addgroup, editgroup, lsgroup, renamegroup and rmgroup: option parsing
// in process, and end to end against the development server.
#include "cli/CMOXCLIGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "protocol/CMOXRequestGetUserSummaryList.h"
#include "protocol/CMOXRequestSecurityGroup.h"
#include "records/CMOXSecurity.h"
#include "support/DevServer.h"
#include "support/ParsedCommand.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Parsed;

std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

std::string Ids(const CAdvDynamicArray& ids) {
    std::string out;
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) out += std::to_string(ids.GetUInt32At(i)) + ",";
    return out;
}

std::string Join(const CZQStringList& list) {
    std::string out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) out += S(*list.GetStringAt(i)) + "|";
    return out;
}

const std::string kBlanks26(26, ' ');

}  // namespace

// What the group commands send, byte for byte: the users checked, a group
// added and changed, listed with its users and its security on a branch,
// renamed and removed.
TEST(GroupRequests, OnTheWire) {
    tmoxtest::TempHome home;
    const tmoxtest::RecordedServer server({"--line", "mainline Demo"});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {"addgroup", "QA", "-dQuality", "-nFirst note", "-susers+retrieve:files+get:files+checkin/out",
              "-u+ann"},
             {"editgroup", "QA", "-sadmin-all:files-checkin/out", "-u-ann", "-dSecond"},
             {"lsgroup", "QA", "-d", "-n", "-u", "-s"},
             {"lsgroup", "Reviewers", "-f:Demo", "-fDemo:Demo"},
             {"renamegroup", "QA", "qa"},
             {"rg", "qa"},
         })
        server.Tmox(run);
    const std::vector<std::string> sentSetSecGroupInfo = {
        "0200000051410101070000005175616c697479010a0000004669727374206e6f74650100000003000000616e6e000000"
        "0004000000030000000d0000001b0000001c0000000400000000000000",
        "0200000051410001060000005365636f6e640000000000000000000100000003000000616e6e04000000000000000400"
        "00001d000000010000000500000007000000550000000b0000000c0000001e000000450000002c000000320000003400"
        "0000380000003a0000004300000046000000470000004d0000004e0000004a0000004b0000004f000000510000005200"
        "0000590000005b0000005d0000005e0000005f0000001c000000",
    };
    EXPECT_EQ(sentSetSecGroupInfo, record.All(CMOXRequestSetSecGroupInfo::kType));
    const std::vector<std::string> sentGetSecGroupList = {
        "0200000051410400000000000000",
        "090000005265766965776572730400000000000000",
    };
    EXPECT_EQ(sentGetSecGroupList, record.All(CMOXRequestGetSecGroupList::kType));
    const std::vector<std::string> sentGetUserSummaryList = {
        "000000000400000000000000",
        "000000000400000000000000",
        "000000000400000000000000",
    };
    EXPECT_EQ(sentGetUserSummaryList, record.All(CMOXRequestGetUserSummaryList::kType));
    const std::vector<std::string> sentGetSecurityGroupDetail = {
        "0200000009000000526576696577657273",
    };
    EXPECT_EQ(sentGetSecurityGroupDetail, record.All(CMOXRequestGetSecurityGroupDetail::kType));
    const std::vector<std::string> sentGetBranchList = {
        "000000000400000044656d6f0000000000000000",
    };
    EXPECT_EQ(sentGetBranchList, record.All(CMOXRequestGetBranchList::kType));
    const std::vector<std::string> sentRenameSecGroup = {
        "020000005141020000007161",
    };
    EXPECT_EQ(sentRenameSecGroup, record.All(CMOXRequestRenameSecGroup::kType));
    const std::vector<std::string> sentRemoveSecGroup = {
        "020000007161",
    };
    EXPECT_EQ(sentRemoveSecGroup, record.All(CMOXRequestRemoveSecGroup::kType));
}

TEST(GroupParse, RefusedCommandLinesSayWhyAndShowTheUsage) {
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        const char* message;
    } rows[] = {
        {{"addgroup"}, "addgroup error: At least 1 input parameter expected for this command.\n"},
        {{"ag", "-dx"}, "addgroup error: The first input parameter must be a group name.\n"},
        {{"addgroup", "A", "B"}, "addgroup error: Too many group names.\n"},
        {{"addgroup", "A", "-d"}, "addgroup error: Description expected.\n"},
        {{"editgroup", "A", "-d"}, "editgroup error: description expected.\n"},
        {{"editgroup", "A", "-n"}, "editgroup error: note expected.\n"},
        {{"addgroup", "A", "-susers"},
         "addgroup error: +/- missed in a group command to be added/deleted.\n"},
        {{"addgroup", "A", "-sGeneral+AddRemoveLabelFiles"},
         "addgroup error: Incorrect spelling in category/command to be added or deleted.\n"},
        {{"addgroup", "A", "-s"}, "addgroup error: Expect security group commands to be added or deleted.\n"},
        {{"eg", "A", "-ubob"}, "editgroup error: +/- missed before a user name.\n"},
        // The value's enclosing quotes go first.
        {{"eg", "A", "-u\"\""}, "editgroup error: Expect usernames to be added or deleted.\n"},
        {{"eg", "A", "-u\"bob\""}, "editgroup error: +/- missed before a user name.\n"},
        {{"addgroup", "A", "-q"}, "addgroup error: The entered -q option is not supported.\n"},
        {{"lsgroup", "A", "B"}, "lsgroup error: Too many group names.\n"},
        {{"lg", "-sNope"},
         "lsgroup error: Invalid command category name.\nExpecting: [General | Admin | Users | Security "
         "Groups | "
         "Files (Default) | Branch]\n"},
        {{"lsgroup", "-f"}, "lsgroup error: Expect branch and repository following -f option.\n"},
        {{"lsgroup", "-fnocolon"}, "lsgroup error: Incorrect input on -f option.\n"},
        {{"lsgroup", "-dx"}, "lsgroup error: No value expected following option description.\n"},
        {{"renamegroup", "QA"},
         "renamegroup error: At least 3 input parameters are expected for this command.\n"},
        {{"renamegroup", "QA", "QA"}, "renamegroup error: NewName cannot be the same as CurrentName.\n"},
        {{"renamegroup", "-yann:pw", "QA", "QB"}, "renamegroup error: Expected option but found \"QB\".\n"},
        {{"renamegroup", "-yann:pw", "-z127.0.0.1:1"},
         "renamegroup error: both the CurrentName and NewName arguments are required.\n"},
        {{"renamegroup", "QA", "-yann:pw"}, "renamegroup error: the NewName argument is required.\n"},
        {{"rmgroup"}, "rmgroup error: At least 1 input parameter expected for this command.\n"},
        {{"rg", "-s"}, "rmgroup error: The first input parameter must be a group name.\n"},
        {{"rmgroup", "A", "B"}, "rmgroup error: Too many group names.\n"},
        {{"rmgroup", "A", "-s"}, "rmgroup error: The entered -s option is not supported.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0] + (row.args.size() > 1 ? " " + row.args[1] : ""));
        auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), row.args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ(0u, r.err.find(row.message)) << r.err;
        EXPECT_NE(std::string::npos, r.err.find("\nSyntax:\ntmox ")) << r.err;
        EXPECT_EQ("", r.out);
    }
}

TEST(GroupParse, OptionListsFillTheGrantRevokeAndUserLists) {
    tmoxtest::TempHome home;
    CAdvDynamicArray admin(4);
    CMOXSecurity::AddAdminCmdsToArray(admin);
    struct Row {
        const char* command;
        std::vector<std::string> args;
        std::string grant, revoke, add, remove;
    } rows[] = {
        {"addgroup", {"QA", "-susers+retrieve:users+Retrieve"}, "13,", "", "", ""},
        {"addgroup", {"QA", "-sadmin+all:users+retrieve", "-sadmin+all"}, Ids(admin) + "13,", "", "", ""},
        {"editgroup",
         {"QA", "-s\"users-delete:Files+Get\"", "-u+ann:-bob", "-u+carl"},
         "27,",
         "16,",
         "ann|carl|",
         "bob|"},
        {"addgroup", {"QA", "-u-bob"}, "", "", "", "bob|"},
        // Enclosing quotes of the value are removed, as a name's own are.
        {"addgroup", {"QA", "-u\"+ann:-bob\""}, "", "", "ann|", "bob|"},
        {"editgroup", {"QA", "-u\"+Carl\"", "-u+\"dan\""}, "", "", "Carl|dan|", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[1]);
        bool ok = false;
        auto command = Parsed<CMOXCLIGroupChange>(row.command, row.args, ok);
        ASSERT_TRUE(command);
        EXPECT_TRUE(ok) << S(command->GetMessage());
        EXPECT_EQ(row.grant, Ids(command->GetCommandsToGrant()));
        EXPECT_EQ(row.revoke, Ids(command->GetCommandsToRevoke()));
        EXPECT_EQ(row.add, Join(command->GetUsersToAdd()));
        EXPECT_EQ(row.remove, Join(command->GetUsersToRemove()));
    }
}

TEST(GroupParse, LsgroupOptionsAndRenameNames) {
    tmoxtest::TempHome home;
    bool ok = false;
    auto ls = Parsed<CMOXCLILsgroup>(
        "lg", {"-d", "QA", "-sfiles: Admin", "-u", "-fv1:/MOX", "-f\"v2:Main/a\"", "-n"}, ok);
    ASSERT_TRUE(ok) << S(ls->GetMessage());
    EXPECT_EQ("QA", S(ls->GetGroupName()));
    EXPECT_TRUE(ls->GetShowDescription() && ls->GetShowNote() && ls->GetShowUsers() && ls->GetShowCommands());
    EXPECT_EQ("Files (Default)|Admin|", Join(ls->GetCategoryFilter()));
    EXPECT_EQ("v1|v2|", Join(ls->GetBranches()));
    EXPECT_EQ("/MOX|Main/a|", Join(ls->GetRepositories()));

    auto bare = Parsed<CMOXCLILsgroup>("lsgroup", {"-s"}, ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(bare->GetShowCommands());
    EXPECT_EQ(0u, bare->GetCategoryFilter().GetCount());

    auto rename = Parsed<CMOXCLIRenameGroup>("renamegroup", {"QA", "qa"}, ok);
    EXPECT_TRUE(ok) << S(rename->GetMessage());
    EXPECT_EQ("QA", S(rename->GetCurrentName()));
    EXPECT_EQ("qa", S(rename->GetNewName()));
}

TEST(GroupParse, HelpGoesToStandardOutputWithPlaceholdersReplaced) {
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        const char* first;
        const char* last;
    } rows[] = {
        {{"ag", "-h"},
         "\nSyntax:\ntmox addgroup GroupName [-dDescription] [-h] [-nNote] \n",
         "                                                 security group.\n"},
        {{"editgroup", "G", "-H"}, "\nSyntax:\ntmox editgroup GroupName", "Developer security group.\n"},
        {{"lsgroup", "-h"},
         "\nSyntax:\ntmox lsgroup [GroupName] [-d]",
         "                                              security group.\n"},
        {{"renamegroup", "-h"},
         "\nSyntax:\ntmox renamegroup currentName newName [-h] \n",
         "disable for this command.\n"},
        {{"rg", "-h"},
         "\nSyntax:\ntmox rmgroup GroupName [-h] [-y[Username:Password|+|=]]",
         "disable for this command.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0]);
        auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), row.args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ(0u, r.out.find(row.first)) << r.out;
        ASSERT_GE(r.out.size(), std::string(row.last).size());
        EXPECT_EQ(row.last, r.out.substr(r.out.size() - std::string(row.last).size())) << r.out;
        EXPECT_EQ(std::string::npos, r.out.find("USEROPTION"));
        EXPECT_NE(std::string::npos, r.out.find("-y:   Tavrin MOX username and password."));
        EXPECT_EQ("", r.err);
    }
}

TEST(GroupFormat, CategoryLinesHoldTwoKeywordsAndSkipRepeatsAndUnknownIds) {
    CAdvDynamicArray ids(4);
    for (uint32_t id : {27u, 13u, 27u, 9999u, 28u, 31u}) ids.AddUInt32(id);
    struct Row {
        std::vector<const char*> filter;
        std::string expected;
    } rows[] = {
        {{},
         "  Users:                  Retrieve\n  Files (Default):        Get, CheckIn/Out,\n" + kBlanks26 +
             "ChangeType"},
        {{"Files (Default)"}, "  Files (Default):        Get, CheckIn/Out,\n" + kBlanks26 + "ChangeType"},
        {{"Branch"}, ""},
    };
    for (const Row& row : rows) {
        CZQStringList filter;
        for (const char* f : row.filter) filter.AddStringToList(f);
        CZQString out;
        CMOXCLILsgroup::FormatCommandCategories(ids, filter, out);
        EXPECT_EQ(row.expected, S(out));
    }
}

class GroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--line", "mainline Demo"})) << m_server.error();
    }
    tmoxtest::ProgramResult Run(std::vector<std::string> args) {
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    }
    void Ok(const std::vector<std::string>& args) {
        auto r = Run(args);
        ASSERT_EQ(0, r.exitCode) << args[0] << ": " << r.err;
        EXPECT_EQ("", r.err);
    }
    tmoxtest::TempHome m_home;
    tmoxtest::DevServer m_server;
};

TEST_F(GroupTest, AddListEditRenameAndRemoveAGroup) {
    Ok({"addgroup", "QA", "-dQuality", "-nFirst note", "-susers+retrieve:files+get:files+checkin/out",
        "-sfiles+history:admin+all", "-u+carl:+ANN"});
    auto r = Run({"lsgroup", "QA", "-d", "-n", "-u", "-s"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(0u, r.out.find("Group name:               QA\n"
                             " Description:             Quality\n"
                             " Note:                    First note\n"
                             " Users:                   ann, Carl\n"
                             " Command Category and its Enabled Commands:\n"
                             "  Admin:                  EditServerOptions, CreateMainlineBranch,\n"))
        << r.out;
    EXPECT_NE(std::string::npos,
              r.out.find("EditOthersPendingChangelists,\n" + kBlanks26 + "ViewAllCommittedChangelists,"))
        << r.out;
    EXPECT_NE(std::string::npos, r.out.find("  Users:                  Retrieve\n"
                                            "  Files (Default):        Get, CheckIn/Out,\n" +
                                            kBlanks26 + "History\n"))
        << r.out;

    r = Run({"lg", "QA", "-sfiles"});
    EXPECT_EQ(
        "Group name:               QA\n Command Category and its Enabled Commands:\n"
        "  Files (Default):        Get, CheckIn/Out,\n" +
            kBlanks26 + "History\n",
        r.out);

    Ok({"editgroup", "QA", "-sadmin-all:files-checkin/out", "-u-carl", "-dSecond"});
    r = Run({"lsgroup", "QA", "-d", "-u", "-s"});
    EXPECT_EQ(
        "Group name:               QA\n Description:             Second\n Users:                   ann\n"
        " Command Category and its Enabled Commands:\n  Users:                  Retrieve\n"
        "  Files (Default):        Get, History\n",
        r.out);

    Ok({"renamegroup", "QA", "qa"});
    r = Run({"lsgroup"});
    EXPECT_EQ("Group name:               Reviewers\nGroup name:               qa\n", r.out);

    Ok({"rg", "qa"});
    r = Run({"lsgroup"});
    EXPECT_EQ("Group name:               Reviewers\n", r.out);
}

TEST_F(GroupTest, ServerAndUserRefusalsFailWithTheirTexts) {
    Ok({"addgroup", "QA"});
    struct Row {
        std::vector<std::string> args;
        const char* err;
    } rows[] = {
        {{"editgroup", "QA", "-u+ghost:+carl:+nobody"},
         "User ghost does not exist.\nUser nobody does not exist.\n"},
        {{"editgroup", "QA", "-u-ghost"}, "User ghost does not exist.\n"},
        {{"addgroup", "QB", "-u+ghost"}, "User ghost does not exist.\n"},
        {{"addgroup", "qa"}, "Security group qa already exists."},
        {{"editgroup", "Nope", "-dx"}, "Security group Nope not found."},
        {{"rmgroup", "Nope"}, "Security group Nope not found."},
        {{"renamegroup", "QA", "Reviewers"}, "Security group Reviewers already exists."},
        {{"renamegroup", "QA", std::string(33, 'x')},
         "The maximum length for a group name is 32 characters."},
        {{"lsgroup", "Nope"}, "Security group Nope not found."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0] + " " + row.args[1]);
        auto r = Run(row.args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ(std::string(row.err) + "\n", r.err);  // the console ends the message with a line feed
        EXPECT_EQ("", r.out);
    }
    // Nothing of the refused changes reached the server.
    auto r = Run({"lsgroup", "-u"});
    EXPECT_EQ(
        "Group name:               Reviewers\n Users:                   Carl\n"
        "Group name:               QA\n Users:                   \n",
        r.out);
    Ok({"renamegroup", "QA", std::string(32, 'x')});
}

// Users made and renamed through the user commands are the users every
// lookup knows.
TEST_F(GroupTest, UsersMadeByAdduserJoinAndLeaveGroups) {
    Ok({"adduser", "bob", "-fBob", "-w-"});
    Ok({"addgroup", "Devs", "-u+bob:+carl"});
    auto r = Run({"lsgroup", "Devs", "-u"});
    EXPECT_EQ("Group name:               Devs\n Users:                   Carl, bob\n", r.out);
    Ok({"edituser", "bob", "-uRobert"});
    Ok({"editgroup", "Devs", "-u-robert"});
    r = Run({"editgroup", "Devs", "-u+bob"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("User bob does not exist.\n\n", r.err);
    r = Run({"lsgroup", "Devs", "-u"});
    EXPECT_EQ("Group name:               Devs\n Users:                   Carl\n", r.out);

    // A member of a group that does not grant deleting users is refused by the server.
    Ok({"adduser", "eve", "-fEve", "-weve"});
    Ok({"addgroup", "Readers", "-u+eve", "-susers+retrieve"});
    r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                             {"ru", "Dana", "-z127.0.0.1:" + std::to_string(m_server.port()), "-yeve:eve"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_NE(std::string::npos, r.err.find("You do not have proper security access")) << r.err;
    r = Run({"lsuser"});
    EXPECT_NE(std::string::npos, r.out.find("Dana")) << r.out;
}

TEST_F(GroupTest, RepositorySecurityOfTheListedPairs) {
    // Branch and repository compare without regard to case; a repository
    // written with a leading "/" or a trailing one names no entry.
    auto r = Run({"lsgroup", "Reviewers", "-f:Demo/src", "-fdemo:DEMO/docs", "-fOther:Demo/docs", "-fDemo:/Demo/src",
                  "-fDemo:Demo/docs/"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(
        "Group name:               Reviewers\n"
        " The group is using the security settings for all branches in the repository.\n"
        "  Repository:             Demo/src\n"
        "  Enabled Files Commands: RepoListVisible, Get,\n" +
            kBlanks26 +
            "History\n"
            " The group is using the following branch specific security settings.\n"
            "  Branch:                 demo\n"
            "  Repository:             DEMO/docs\n"
            "  Enabled Files Commands: RepoListVisible, Add,\n" +
            kBlanks26 + "Get, CheckIn\n",
        r.out);
    EXPECT_EQ("", r.err);

    // Another group without entries says nothing while branch entries exist...
    Ok({"addgroup", "QA", "-sfiles+get:files+history:users+retrieve:files+add"});
    r = Run({"lsgroup", "QA", "-fDemo:Demo"});
    EXPECT_EQ("Group name:               QA\n", r.out);
    // ...and uses the server level settings once none are left.
    Ok({"rmgroup", "Reviewers"});
    r = Run({"lsgroup", "QA", "-fDemo:Demo"});
    EXPECT_EQ(
        "Group name:               QA\n"
        " The group is using the server level security settings.\n"
        "  Enabled Files Commands: Get, History,\n" +
            kBlanks26 + "Add\n",
        r.out);
}

TEST(GroupFaults, FailedExtraExchangesLeaveTheirPartOutButTheListingGoesOn) {
    tmoxtest::TempHome home;
    struct Row {
        const char* type;
        std::vector<std::string> args;
        int exitCode;
        std::string out;
        bool faultText;
    } rows[] = {
        {"1728",
         {"lsgroup", "-u"},
         0,
         "Group name:               Reviewers\n Users:                   \n",
         true},
        {"1604", {"lsgroup", "-f:Demo/src"}, 0, "Group name:               Reviewers\n", true},
        // Branch names cannot be looked up: only the repository-wide entry shows.
        {"1567",
         {"lsgroup", "-f:Demo/src", "-fDemo:Demo/docs"},
         0,
         "Group name:               Reviewers\n"
         " The group is using the security settings for all branches in the repository.\n"
         "  Repository:             Demo/src\n"
         "  Enabled Files Commands: RepoListVisible, Get,\n" +
             kBlanks26 + "History\n",
         false},
        {"1544", {"lsgroup"}, 1, "", true},
        {"1728", {"addgroup", "QA"}, 1, "", true},
        {"1542", {"editgroup", "Reviewers", "-dx"}, 1, "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " " + row.args[0]);
        tmoxtest::DevServer server;
        ASSERT_TRUE(server.Start({"--user", "ann:pw", "--line", "mainline Demo", "--fault",
                                  std::string("error-type=") + row.type}))
            << server.error();
        std::vector<std::string> args = row.args;
        args.push_back("-z127.0.0.1:" + std::to_string(server.port()));
        args.push_back("-yann:pw");
        auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
        EXPECT_EQ(row.exitCode, r.exitCode);
        EXPECT_EQ(row.out, r.out);
        const std::string fault = std::string("Fault switch: error reply for request type ") + row.type + ".";
        EXPECT_EQ(row.faultText, r.err.find(fault) != std::string::npos) << r.err;
        EXPECT_EQ(std::string::npos, r.err.find(" error: ")) << r.err;  // no command prefix after a parse
    }
}
