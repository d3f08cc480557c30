// The user, security group and repository security operations of the
// communications object against the development server, which keeps the
// users and groups.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CZQSecurityInfo.h"
#include "protocol/CMOXRequestSecurityGroup.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CMOXRequestUser.h"
#include "records/CMOXBranch.h"
#include "records/CMOXDefaultUserOptions.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXSecurityGroup.h"
#include "records/CMOXUserDetail.h"
#include "records/CVRUser.h"
#include "support/DevServer.h"
#include "support/NoCommsCache.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Starts a server for each test and connects m_comms as ann, who acts as the administrator. Tests
// that need another user make a second communications object with Connect, against the same server
// and cache.
class CommsUsersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Start({"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                    "file Main/src/a.txt text 1 1000 one\\n"}))
            << m_server.error();
        Connect(m_comms, "ann", "secret");
    }
    // Only sets the object up: the status is 0 even with a password the server will refuse, since
    // LogsOn passes wrong ones through here. The logon is judged at the first request. ASSERT_EQ
    // needs this function to return void.
    void Connect(CMOXComms& comms, const char* user, const char* password) {
        comms.SetReplyWaitSeconds(10);
        comms.SetCacheManager(&m_cache);
        ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), user, password,
                                                   "tests", false, false, false));
    }
    // Joins the names in the order the server lists them, with a space after each one, the last
    // included. Expected strings therefore end in a space, and a failed query gives an empty
    // string.
    std::string UserNames() {
        CMOXUserDetailList* users = nullptr;
        EXPECT_EQ(0, m_comms.GetUserList(users)) << Text(m_comms.GetLastErrorMessage());
        std::unique_ptr<CMOXUserDetailList> owned(users);
        std::string names;
        // Lists are counted from 1, up to and including the count.
        for (uint32_t i = 1; users && i <= users->GetCount(); ++i)
            names += Text(users->FetchMOXUserDetailAt(i)->m_userName) + " ";
        return names;
    }
    // The flag picks the call, summaries or full groups, and both must give the same names in the
    // same form.
    std::string GroupNames(bool summaries) {
        CMOXSecurityGroupList* groups = nullptr;
        EXPECT_EQ(0, summaries ? m_comms.GetSecurityGroupSummaryList(groups) : m_comms.GetSecurityGroupList(groups));
        std::unique_ptr<CMOXSecurityGroupList> owned(groups);
        std::string names;
        for (uint32_t i = 1; groups && i <= groups->GetCount(); ++i)
            names += Text(groups->FetchMOXSecurityGroupAt(i)->m_name) + " ";
        return names;
    }
    // Whether user can log on with password.
    bool LogsOn(const char* user, const char* password) {
        CMOXComms comms;
        Connect(comms, user, password);
        CMOXUserDetailList* users = nullptr;
        const uint8_t status = comms.GetUserList(users);
        // Freed in either case; after a refused logon the pointer is still null and the delete
        // does nothing.
        delete users;
        return status == 0;
    }

    // The order of the members matters: m_comms is destroyed first, before the cache it points to
    // and the server it is connected to. New members that m_comms uses belong above it.
    tmoxtest::DevServer m_server;
    tmoxtest::TimestampCache m_cache;
    CMOXComms m_comms;
};

}  // namespace

TEST_F(CommsUsersTest, UsersAreAddedRefreshedChangedAndRemoved) {
    // The server has Carl and Dana from the start, besides ann from the command line.
    EXPECT_EQ("ann Carl Dana ", UserNames());
    // Optional values travel with a flag: the password and the first name each have their own
    // "set" field, switched on together with the value.
    CMOXRequestSetUserInfo add;
    add.m_userName = "bob";
    add.m_newUser = true;
    add.m_passwordSet = true;
    add.m_password = "bob's secret";
    add.m_firstNameSet = true;
    add.m_firstName = "Bob";
    ASSERT_EQ(0, m_comms.SetUserInfo(add)) << Text(m_comms.GetLastErrorMessage());
    EXPECT_EQ("ann Carl Dana bob ", UserNames());
    // Shows that the password was stored with the user, which the list of names can't tell.
    EXPECT_TRUE(LogsOn("bob", "bob's secret"));
    EXPECT_NE(0, m_comms.SetUserInfo(add));  // already there

    CMOXUserDetail bob;
    // Written in capitals on purpose. The server finds the user whatever the letter case, and the
    // refresh overwrites the name with the stored spelling, "bob".
    bob.m_userName = "BOB";
    ASSERT_EQ(0, m_comms.RefreshUser(&bob));
    EXPECT_EQ("Bob", Text(bob.m_firstName));
    EXPECT_EQ("bob", Text(bob.m_userName));
    // A record without a name can't be looked up. It gets status 16, the same as a null pointer or
    // an unknown user, and the first name set here must survive the failed refresh.
    CMOXUserDetail nameless;
    nameless.m_firstName = "kept";
    EXPECT_EQ(16, m_comms.RefreshUser(&nameless));
    EXPECT_EQ(16, m_comms.RefreshUser(nullptr));
    CMOXUserDetail ghost;
    ghost.m_userName = "ghost";
    EXPECT_EQ(16, m_comms.RefreshUser(&ghost));
    EXPECT_EQ("kept", Text(nameless.m_firstName));

    // The user's own password change; the old one no longer logs on.
    CMOXComms asBob;
    Connect(asBob, "bob", "bob's secret");
    // The request names no user: the password changed is that of whoever the connection is logged
    // on as. It therefore has to go through asBob and not m_comms.
    CMOXRequestChangePassword change;
    change.m_newPassword = "new secret";
    ASSERT_EQ(0, asBob.ChangeOwnPassword(change)) << Text(asBob.GetLastErrorMessage());
    EXPECT_TRUE(LogsOn("bob", "new secret"));
    EXPECT_FALSE(LogsOn("bob", "bob's secret"));

    ASSERT_EQ(0, m_comms.RemoveUser("bob"));
    EXPECT_EQ("ann Carl Dana ", UserNames());
    EXPECT_FALSE(LogsOn("bob", "new secret"));
    // The user is already gone, so removing the same name again must fail.
    EXPECT_NE(0, m_comms.RemoveUser("bob"));
}

TEST_F(CommsUsersTest, DirectoryUsersAreListedAndTakenOver) {
    CVRUserList* directory = nullptr;
    ASSERT_EQ(0, m_comms.GetGlobalUserList(directory));
    std::unique_ptr<CVRUserList> owned(directory);
    ASSERT_TRUE(directory);
    // The directory is a list apart from the server's own users. Being listed there does not make
    // anyone a user until RetrieveGlobalUsers takes the name over.
    EXPECT_EQ(3u, directory->GetCount());
    CZQStringList names;
    names.AddStringToList(CZQString("Gina"));
    ASSERT_EQ(0, m_comms.RetrieveGlobalUsers(names));
    // The list of names is passed by reference and read again after the call, where it still
    // counts one name.
    EXPECT_EQ(1u, names.GetCount());
    EXPECT_EQ("ann Carl Dana Gina ", UserNames());
}

TEST_F(CommsUsersTest, GroupsAreMadeCopiedSavedAndRemoved) {
    // The server has one group from the start, so the expected lists below all begin with it.
    EXPECT_EQ("Reviewers ", GroupNames(false));
    CMOXRequestSetSecGroupInfo add;
    add.m_groupName = "Devs";
    add.m_newGroup = 1;
    // Users are named by text, in any letter case: "dana" finds Dana, who then shows up in the
    // group as user id 4.
    add.m_usersToAdd.AddStringToList(CZQString("dana"));
    add.m_commandsToGrant.AddUInt32(27);
    ASSERT_EQ(0, m_comms.SetSecurityGroupInfo(add)) << Text(m_comms.GetLastErrorMessage());
    EXPECT_EQ("Reviewers Devs ", GroupNames(true));

    CMOXSecurityGroup devs;
    // As with users, the lower-case name finds the group stored as "Devs". The refresh also fills
    // in its id, which the duplication below needs.
    devs.m_name = "devs";
    ASSERT_EQ(0, m_comms.RefreshSecurityGroup(&devs));
    ASSERT_EQ(1u, devs.GetUserIds().GetCount());
    EXPECT_EQ(4u, devs.GetUserIds().GetUInt32At(1));
    CMOXSecurityGroup unnamed;
    EXPECT_EQ(16, m_comms.RefreshSecurityGroup(&unnamed));

    // The copy is asked for by id and the server picks its name, "Copy of" and the old one. An id
    // that no group has is refused.
    ASSERT_EQ(0, m_comms.DuplicateSecurityGroup(devs.GetDBRecordID()));
    EXPECT_EQ("Reviewers Devs Copy of Devs ", GroupNames(false));
    EXPECT_NE(0, m_comms.DuplicateSecurityGroup(999));

    // The detail of a group to edit, changed and saved.
    CMOXSecurityGroupDetail* detail = nullptr;
    CMOXBranchesWithSpecificSecurity* branches = nullptr;
    bool hasSpecific = false;
    // Three outputs come from one call: the detail and the branch record, both the caller's to
    // free, and the flag that says whether specific branch security exists.
    ASSERT_EQ(0, m_comms.GetSecurityGroupDetail("Devs", detail, branches, hasSpecific, false, true));
    std::unique_ptr<CMOXSecurityGroupDetail> ownedDetail(detail);
    std::unique_ptr<CMOXBranchesWithSpecificSecurity> ownedBranches(branches);
    ASSERT_TRUE(detail && branches);
    EXPECT_TRUE(hasSpecific);  // the seeded group's branch entry
    EXPECT_TRUE(branches->DoesBranchHaveSpecificSecuritySet(CZQString("demo"), 0));  // its mainline and branch
    EXPECT_EQ("Devs", Text(detail->m_name));
    detail->m_description = "Developers";
    // The group already had command 27, so with 28 the refreshed record must hold two commands. A
    // count of 1 would mean that the save had replaced the old one.
    detail->AddPermission(28);
    ASSERT_EQ(0, m_comms.SetSecurityGroupDetail(*detail));
    // Read back through a separate record, so the check sees what the server stored and not the
    // values just set on detail.
    ASSERT_EQ(0, m_comms.RefreshSecurityGroup(&devs));
    EXPECT_EQ("Developers", Text(devs.m_description));
    EXPECT_EQ(2u, devs.GetCommandIds().GetCount());

    // A new group's template: no name is sent, so any name is accepted.
    CMOXSecurityGroupDetail* blank = nullptr;
    CMOXBranchesWithSpecificSecurity* blankBranches = nullptr;
    ASSERT_EQ(0, m_comms.GetSecurityGroupDetail("no such group", blank, blankBranches, hasSpecific, true, false));
    std::unique_ptr<CMOXSecurityGroupDetail> ownedBlank(blank);
    std::unique_ptr<CMOXBranchesWithSpecificSecurity> ownedBlankBranches(blankBranches);
    ASSERT_TRUE(blank);
    EXPECT_EQ("", Text(blank->m_name));

    // A new group (the new-record id) is made by the save; a second new
    // group of that name, in any letter case, is refused; a stored one may
    // take a new name.
    blank->m_name = "Testers";
    blank->AddPermission(27);
    ASSERT_EQ(0, m_comms.SetSecurityGroupDetail(*blank)) << Text(m_comms.GetLastErrorMessage());
    EXPECT_EQ("Reviewers Devs Copy of Devs Testers ", GroupNames(false));
    blank->m_name = "testers";
    EXPECT_NE(0, m_comms.SetSecurityGroupDetail(*blank));
    // This record came from the server with a stored id, so the save renames the group instead of
    // adding one. It keeps its second place in the list, and "Copy of Devs" keeps its name.
    detail->m_name = "Developers";
    ASSERT_EQ(0, m_comms.SetSecurityGroupDetail(*detail)) << Text(m_comms.GetLastErrorMessage());
    EXPECT_EQ("Reviewers Developers Copy of Devs Testers ", GroupNames(false));
    // Renaming to a name that another group has is refused as well, again without regard to letter
    // case.
    detail->m_name = "testers";
    EXPECT_NE(0, m_comms.SetSecurityGroupDetail(*detail));
    // Puts the old name back, so that the last list of this test can expect "Devs" again.
    detail->m_name = "Devs";
    ASSERT_EQ(0, m_comms.SetSecurityGroupDetail(*detail));
    ASSERT_EQ(0, m_comms.RemoveSecurityGroup("Testers"));

    ASSERT_EQ(0, m_comms.RemoveSecurityGroup("Copy of Devs"));
    EXPECT_EQ("Reviewers Devs ", GroupNames(false));
    EXPECT_NE(0, m_comms.RemoveSecurityGroup("Copy of Devs"));
}

TEST_F(CommsUsersTest, RepositorySecurityComesWithTheGroups) {
    // Both results come from one call and belong to the caller. The path is the folder of the file
    // the server was seeded with.
    CRepositorySecurityEditInfo* info = nullptr;
    CMOXSecurityGroupList* groups = nullptr;
    ASSERT_EQ(0, m_comms.GetRepositorySecurityProperties("/Main/src", "Main", info, groups))
        << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CRepositorySecurityEditInfo> ownedInfo(info);
    std::unique_ptr<CMOXSecurityGroupList> ownedGroups(groups);
    ASSERT_TRUE(info && groups);
    // The seeded group "Reviewers" is the only one, as this test adds none.
    EXPECT_EQ(1u, groups->GetCount());
    // The record is sent back just as it came, which shows that what the query returns is complete
    // enough to be saved.
    ASSERT_EQ(0, m_comms.SetRepositorySecurityProperties(*info));
}

// The repository's security and the groups come in one bundle: a member the
// server refuses, a member it leaves unanswered or one that carries nothing
// is the operation's failure with its text, never an empty security tab.
TEST(CommsRepositorySecurity, AMemberThatFailsFailsTheQuery) {
    // The types in the fault names tell the two members apart: the rows with a bare member show
    // that 1608 is the repository security and 1544 the group list. Each is tested with an error
    // and with an empty answer, and the short bundle leaves one of the two unanswered.
    const struct {
        const char* fault;
        int status;
        const char* text;
    } rows[] = {
        {"member-error-type=1608", 16, "1608"},
        {"member-error-type=1544", 16, "1544"},
        {"short-bundle", 16, "The server answered 1 of the 2 security requests."},
        {"member-bare-type=1608", 16, "The server sent no repository security."},
        {"member-bare-type=1544", 16, "The server sent no security group list."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.fault);
        // Every row starts its own server, because the fault is fixed at the start. The fixture's
        // server has none, which is why this is not a TEST_F.
        tmoxtest::DevServer server;
        ASSERT_TRUE(server.Start({"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                  "file Main/src/a.txt text 1 1000 one\\n", "--fault", r.fault}))
            << server.error();
        tmoxtest::TimestampCache cache;
        CMOXComms comms;
        comms.SetReplyWaitSeconds(10);
        comms.SetCacheManager(&cache);
        ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret", "tests",
                                                   false, false, false));
        CRepositorySecurityEditInfo* info = nullptr;
        CMOXSecurityGroupList* groups = nullptr;
        EXPECT_EQ(r.status, comms.GetRepositorySecurityProperties("/Main/src", "Main", info, groups));
        // Looks for the text inside the message, since for an error answer only the type number is
        // expected and the rest of the wording is open.
        EXPECT_NE(std::string::npos, Text(comms.GetLastErrorMessage()).find(r.text))
            << Text(comms.GetLastErrorMessage());
        // Both outputs must stay null even where one member was answered properly, so a caller
        // never gets half of the result.
        EXPECT_EQ(nullptr, info);
        EXPECT_EQ(nullptr, groups);
        // Does nothing when the checks above hold; it frees the objects if one of those checks has
        // failed.
        delete info;
        delete groups;
    }
}

// A member of a group may do only what a group of theirs grants; the server
// refuses the rest with status 5.
TEST_F(CommsUsersTest, TheServerRefusesWhatTheUsersGroupsDoNotGrant) {
    CMOXRequestSetUserInfo add;
    add.m_userName = "eve";
    add.m_newUser = true;
    add.m_passwordSet = true;
    add.m_password = "eve pw";
    ASSERT_EQ(0, m_comms.SetUserInfo(add));
    CMOXRequestSetSecGroupInfo readers;
    readers.m_groupName = "Readers";
    readers.m_newGroup = 1;
    readers.m_usersToAdd.AddStringToList(CZQString("eve"));
    // Command 13 is the only one eve's group grants. The later refusals rest on that, and the test
    // with named constants below calls 13 kRetrieveUsers and 16 kDeleteUser.
    readers.m_commandsToGrant.AddUInt32(13);
    ASSERT_EQ(0, m_comms.SetSecurityGroupInfo(readers));

    CMOXComms asEve;
    Connect(asEve, "eve", "eve pw");
    // Deleting a user is command 16, which "Readers" lacks, so the answer is status 5 and not the
    // 16 given for failures such as an unknown name.
    EXPECT_EQ(5, asEve.RemoveUser("Dana"));
    EXPECT_NE(std::string::npos, Text(asEve.GetLastErrorMessage()).find("You do not have proper security access"))
        << Text(asEve.GetLastErrorMessage());
    CMOXRequestSetUserInfo other;
    other.m_userName = "frank";
    other.m_newUser = true;
    EXPECT_EQ(5, asEve.SetUserInfo(other));
    EXPECT_EQ(5, asEve.RemoveSecurityGroup("Readers"));
    // Asked through ann's connection: Dana is still there and frank was not made, so the refusals
    // came before any change.
    EXPECT_EQ("ann Carl Dana eve ", UserNames());

    // Granted to the group: allowed.
    CMOXRequestSetSecGroupInfo grant;
    grant.m_groupName = "Readers";
    grant.m_commandsToGrant.AddUInt32(16);
    ASSERT_EQ(0, m_comms.SetSecurityGroupInfo(grant));
    // The same session that was refused before now succeeds, so the server checks the groups at
    // each request and not just at logon.
    EXPECT_EQ(0, asEve.RemoveUser("Dana")) << Text(asEve.GetLastErrorMessage());
    EXPECT_EQ("ann Carl eve ", UserNames());
    // Taken away again: refused.
    CMOXRequestSetSecGroupInfo revoke;
    revoke.m_groupName = "Readers";
    revoke.m_commandsToRevoke.AddUInt32(16);
    ASSERT_EQ(0, m_comms.SetSecurityGroupInfo(revoke));
    // Revoking works on the open session too, without a new logon.
    EXPECT_EQ(5, asEve.RemoveUser("Carl"));
}

// The list replies hand the server's timestamps to the cache; the group
// lists give the caller the security groups' one (the fourth), the user lists
// none. A refused request hands nothing over.
TEST_F(CommsUsersTest, ListRepliesHandTheServersTimestampsToTheCache) {
    using Run = std::function<uint8_t(CMOXComms&, CVRDateTime&)>;
    // The calls differ in their signatures, so each row wraps one in a function of the same shape
    // that returns its status. The wrappers free what they receive, since only the timestamps
    // matter here.
    struct Row {
        const char* name;
        Run run;
        uint8_t status;
        // Counted from 1 as in the server's list, so 4 is read from seconds[3].
        uint32_t index;  // of the caller's date-time; 0 none
    };
    const Row rows[] = {
        {"user list", [](CMOXComms& c, CVRDateTime&) {
             CMOXUserDetailList* users = nullptr;
             const uint8_t status = c.GetUserList(users);
             delete users;
             return status;
         }, 0, 0},
        {"one user", [](CMOXComms& c, CVRDateTime&) {
             CMOXUserDetail ann;
             ann.m_userName = "ann";
             return c.RefreshUser(&ann);
         }, 0, 0},
        {"group list", [](CMOXComms& c, CVRDateTime& when) {
             CMOXSecurityGroupList* groups = nullptr;
             const uint8_t status = c.GetSecurityGroupList(groups, when);
             delete groups;
             return status;
         }, 0, 4},
        {"group summaries", [](CMOXComms& c, CVRDateTime& when) {
             CMOXSecurityGroupList* groups = nullptr;
             const uint8_t status = c.GetSecurityGroupSummaryList(groups, when);
             delete groups;
             return status;
         }, 0, 4},
        {"one group", [](CMOXComms& c, CVRDateTime& when) {
             CMOXSecurityGroup reviewers;
             reviewers.m_name = "reviewers";
             return c.RefreshSecurityGroup(&reviewers, when);
         }, 0, 4},
        {"unknown group", [](CMOXComms& c, CVRDateTime& when) {
             CMOXSecurityGroup ghost;
             ghost.m_name = "ghost";
             return c.RefreshSecurityGroup(&ghost, when);
         }, 16, 0},
    };
    ASSERT_EQ(0, m_comms.ServerConnect(false));  // the logon's own timestamps come before the rows
    for (const Row& r : rows) {
        const int before = m_cache.updates;
        // Emptied so that the nine values expected below can only come from this row's reply and
        // not from the row before.
        m_cache.seconds.clear();
        CVRDateTime when;
        EXPECT_EQ(r.status, r.run(m_comms, when)) << r.name << ": " << Text(m_comms.GetLastErrorMessage());
        // The unknown group is the refused row: the cache must not be called and the caller's
        // date-time stays unset.
        if (r.status != 0) {
            EXPECT_EQ(before, m_cache.updates) << r.name;
            EXPECT_FALSE(when.IsDateTimeSet()) << r.name;
            continue;
        }
        EXPECT_EQ(before + 1, m_cache.updates) << r.name;
        ASSERT_EQ(9u, m_cache.seconds.size()) << r.name;
        // The third, fourth and fifth timestamps must differ, or a caller given a neighbour of the
        // fourth would pass the comparison below unnoticed.
        EXPECT_LT(m_cache.seconds[2], m_cache.seconds[3]) << r.name;
        EXPECT_LT(m_cache.seconds[3], m_cache.seconds[4]) << r.name;
        // The user calls have no parameter for a date-time, so theirs must remain unset although
        // the cache was updated.
        if (r.index == 0) {
            EXPECT_FALSE(when.IsDateTimeSet()) << r.name;
        } else {
            ASSERT_TRUE(when.IsDateTimeSet()) << r.name;
            EXPECT_EQ(m_cache.seconds[r.index - 1], when.GetDateTimeAsDouble()) << r.name;
        }
    }
    // Ends the connection opened before the rows, which was kept so that a logon would not add a
    // cache update of its own to a row's count.
    m_comms.ServerDisconnect(true);
}

// The security the user gets at logon and on asking again holds what the
// user's groups grant, as the server enforces it: the administrator and a
// user in no group everything, a member only what a group of theirs grants.
TEST_F(CommsUsersTest, TheLogonSecurityHoldsWhatTheUsersGroupsGrant) {
    constexpr uint32_t kRetrieveUsers = 13, kDeleteUser = 16;
    // One user to create, with the single command their group grants. The group is made along with
    // the user.
    struct Member {
        const char* user;
        const char* group;  // nullptr: in no group
        uint32_t granted;
    };
    for (const Member& m : {Member{"eve", "Readers", kRetrieveUsers}, Member{"finn", "Removers", kDeleteUser},
                            Member{"gus", nullptr, 0}}) {
        CMOXRequestSetUserInfo add;
        add.m_userName = m.user;
        add.m_newUser = true;
        add.m_passwordSet = true;
        add.m_password = "pw";
        ASSERT_EQ(0, m_comms.SetUserInfo(add)) << m.user;
        // gus joins no group, so no group request is sent. His rows below expect him to hold a
        // command nobody granted him.
        if (!m.group) continue;
        CMOXRequestSetSecGroupInfo group;
        group.m_groupName = m.group;
        group.m_newGroup = 1;
        group.m_usersToAdd.AddStringToList(CZQString(m.user));
        group.m_commandsToGrant.AddUInt32(m.granted);
        ASSERT_EQ(0, m_comms.SetSecurityGroupInfo(group)) << m.group;
    }
    struct Row {
        const char* user;
        const char* password;
        uint32_t command;
        bool held;
    };
    // eve and finn are each asked about their own command and the other's. An answer that gave
    // everyone everything, or nobody anything, would therefore fail in some row. gus is in no
    // group and ann is the administrator, so both hold command 16.
    const Row rows[] = {
        {"eve", "pw", kRetrieveUsers, true},  {"eve", "pw", kDeleteUser, false},
        {"finn", "pw", kDeleteUser, true},    {"finn", "pw", kRetrieveUsers, false},
        {"gus", "pw", kDeleteUser, true},     {"ann", "secret", kDeleteUser, true},
    };
    for (const Row& r : rows) {
        const std::string name = std::string(r.user) + " " + std::to_string(r.command);
        // Each row logs on anew, since the security under test is the one handed out at logon. No
        // cache manager is set: the results are taken from the output pointers.
        CMOXComms comms;
        comms.SetReplyWaitSeconds(10);
        ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), r.user, r.password,
                                                   "tests", false, false, false));
        CMOXBranchListList* branches = nullptr;
        CVRDateTimeList* times = nullptr;
        CMOXNewSecurity* security = nullptr;
        CMOXDefaultUserOptions* none = nullptr;
        ASSERT_EQ(0, comms.InitialServerConnect(false, 0, CZQString(), branches, times, security, none, 0)) << name;
        std::unique_ptr<CMOXBranchListList> ownedBranches(branches);
        std::unique_ptr<CVRDateTimeList> ownedTimes(times);
        std::unique_ptr<CMOXNewSecurity> atLogon(security);
        ASSERT_TRUE(atLogon) << name;
        EXPECT_EQ(r.held, atLogon->CanUserDo(r.command)) << name;
        // The first session ends before the security is asked for again. The address and the login
        // given above still serve for the next call.
        comms.ServerDisconnect(true);

        CMOXNewSecurity* asked = nullptr;
        CVRDateTime when;
        ASSERT_EQ(0, comms.GetSecurity(asked, when)) << name;
        std::unique_ptr<CMOXNewSecurity> again(asked);
        ASSERT_TRUE(again) << name;
        // The second answer must agree with the one from the logon, command by command, so a
        // client may refresh its security without seeing other rights than before.
        EXPECT_EQ(r.held, again->CanUserDo(r.command)) << name;
    }
}
