// The user, security group and repository security operations of the
// communications object against the development server, which keeps the
// users and groups.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CZQSecurityInfo.h"
#include "protocol/CMOXRequestSecurityGroup.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CMOXRequestUser.h"
#include "records/CMOXSecurityGroup.h"
#include "records/CMOXUserDetail.h"
#include "records/CVRUser.h"
#include "support/DevServer.h"
#include "support/NoCommsCache.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

class CommsUsersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Start({"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                    "file Main/src/a.txt text 1 1000 one\\n"}))
            << m_server.error();
        Connect(m_comms, "ann", "secret");
    }
    void Connect(CMOXComms& comms, const char* user, const char* password) {
        comms.SetReplyWaitSeconds(10);
        comms.SetCacheManager(&m_cache);
        ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), user, password,
                                                   "tests", false, false, false));
    }
    std::string UserNames() {
        CMOXUserDetailList* users = nullptr;
        EXPECT_EQ(0, m_comms.GetUserList(users)) << Text(m_comms.GetLastErrorMessage());
        std::unique_ptr<CMOXUserDetailList> owned(users);
        std::string names;
        for (uint32_t i = 1; users && i <= users->GetCount(); ++i)
            names += Text(users->FetchMOXUserDetailAt(i)->m_userName) + " ";
        return names;
    }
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
        delete users;
        return status == 0;
    }

    tmoxtest::DevServer m_server;
    tmoxtest::NoCommsCache m_cache;
    CMOXComms m_comms;
};

}  // namespace

TEST_F(CommsUsersTest, UsersAreAddedRefreshedChangedAndRemoved) {
    EXPECT_EQ("ann Carl Dana ", UserNames());
    CMOXRequestSetUserInfo add;
    add.m_userName = "bob";
    add.m_newUser = true;
    add.m_passwordSet = true;
    add.m_password = "bob's secret";
    add.m_firstNameSet = true;
    add.m_firstName = "Bob";
    ASSERT_EQ(0, m_comms.SetUserInfo(add)) << Text(m_comms.GetLastErrorMessage());
    EXPECT_EQ("ann Carl Dana bob ", UserNames());
    EXPECT_TRUE(LogsOn("bob", "bob's secret"));
    EXPECT_NE(0, m_comms.SetUserInfo(add));  // already there

    CMOXUserDetail bob;
    bob.m_userName = "BOB";
    ASSERT_EQ(0, m_comms.RefreshUser(&bob));
    EXPECT_EQ("Bob", Text(bob.m_firstName));
    EXPECT_EQ("bob", Text(bob.m_userName));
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
    CMOXRequestChangePassword change;
    change.m_newPassword = "new secret";
    ASSERT_EQ(0, asBob.ChangeOwnPassword(change)) << Text(asBob.GetLastErrorMessage());
    EXPECT_TRUE(LogsOn("bob", "new secret"));
    EXPECT_FALSE(LogsOn("bob", "bob's secret"));

    ASSERT_EQ(0, m_comms.RemoveUser("bob"));
    EXPECT_EQ("ann Carl Dana ", UserNames());
    EXPECT_FALSE(LogsOn("bob", "new secret"));
    EXPECT_NE(0, m_comms.RemoveUser("bob"));
}

TEST_F(CommsUsersTest, DirectoryUsersAreListedAndTakenOver) {
    CVRUserList* directory = nullptr;
    ASSERT_EQ(0, m_comms.GetGlobalUserList(directory));
    std::unique_ptr<CVRUserList> owned(directory);
    ASSERT_TRUE(directory);
    EXPECT_EQ(3u, directory->GetCount());
    CZQStringList names;
    names.AddStringToList(CZQString("Gina"));
    ASSERT_EQ(0, m_comms.RetrieveGlobalUsers(names));
    EXPECT_EQ(1u, names.GetCount());
    EXPECT_EQ("ann Carl Dana Gina ", UserNames());
}

TEST_F(CommsUsersTest, GroupsAreMadeCopiedSavedAndRemoved) {
    EXPECT_EQ("Reviewers ", GroupNames(false));
    CMOXRequestSetSecGroupInfo add;
    add.m_groupName = "Devs";
    add.m_newGroup = 1;
    add.m_usersToAdd.AddStringToList(CZQString("dana"));
    add.m_commandsToGrant.AddUInt32(27);
    ASSERT_EQ(0, m_comms.SetSecurityGroupInfo(add)) << Text(m_comms.GetLastErrorMessage());
    EXPECT_EQ("Reviewers Devs ", GroupNames(true));

    CMOXSecurityGroup devs;
    devs.m_name = "devs";
    ASSERT_EQ(0, m_comms.RefreshSecurityGroup(&devs));
    ASSERT_EQ(1u, devs.GetUserIds().GetCount());
    EXPECT_EQ(4u, devs.GetUserIds().GetUInt32At(1));
    CMOXSecurityGroup unnamed;
    EXPECT_EQ(16, m_comms.RefreshSecurityGroup(&unnamed));

    ASSERT_EQ(0, m_comms.DuplicateSecurityGroup(devs.GetDBRecordID()));
    EXPECT_EQ("Reviewers Devs Copy of Devs ", GroupNames(false));
    EXPECT_NE(0, m_comms.DuplicateSecurityGroup(999));

    // The detail of a group to edit, changed and saved.
    CMOXSecurityGroupDetail* detail = nullptr;
    CMOXBranchesWithSpecificSecurity* branches = nullptr;
    bool hasSpecific = false;
    ASSERT_EQ(0, m_comms.GetSecurityGroupDetail("Devs", detail, branches, hasSpecific, false, true));
    std::unique_ptr<CMOXSecurityGroupDetail> ownedDetail(detail);
    std::unique_ptr<CMOXBranchesWithSpecificSecurity> ownedBranches(branches);
    ASSERT_TRUE(detail && branches);
    EXPECT_TRUE(hasSpecific);  // the seeded group's branch entry
    EXPECT_EQ("Devs", Text(detail->m_name));
    detail->m_description = "Developers";
    detail->AddPermission(28);
    ASSERT_EQ(0, m_comms.SetSecurityGroupDetail(*detail));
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

    ASSERT_EQ(0, m_comms.RemoveSecurityGroup("Copy of Devs"));
    EXPECT_EQ("Reviewers Devs ", GroupNames(false));
    EXPECT_NE(0, m_comms.RemoveSecurityGroup("Copy of Devs"));
}

TEST_F(CommsUsersTest, RepositorySecurityComesWithTheGroups) {
    CRepositorySecurityEditInfo* info = nullptr;
    CMOXSecurityGroupList* groups = nullptr;
    ASSERT_EQ(0, m_comms.GetRepositorySecurityProperties("/Main/src", "Main", info, groups))
        << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CRepositorySecurityEditInfo> ownedInfo(info);
    std::unique_ptr<CMOXSecurityGroupList> ownedGroups(groups);
    ASSERT_TRUE(info && groups);
    EXPECT_EQ(1u, groups->GetCount());
    ASSERT_EQ(0, m_comms.SetRepositorySecurityProperties(*info));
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
    readers.m_commandsToGrant.AddUInt32(13);
    ASSERT_EQ(0, m_comms.SetSecurityGroupInfo(readers));

    CMOXComms asEve;
    Connect(asEve, "eve", "eve pw");
    EXPECT_EQ(5, asEve.RemoveUser("Dana"));
    EXPECT_NE(std::string::npos, Text(asEve.GetLastErrorMessage()).find("You do not have proper security access"))
        << Text(asEve.GetLastErrorMessage());
    CMOXRequestSetUserInfo other;
    other.m_userName = "frank";
    other.m_newUser = true;
    EXPECT_EQ(5, asEve.SetUserInfo(other));
    EXPECT_EQ(5, asEve.RemoveSecurityGroup("Readers"));
    EXPECT_EQ("ann Carl Dana eve ", UserNames());

    // Granted to the group: allowed.
    CMOXRequestSetSecGroupInfo grant;
    grant.m_groupName = "Readers";
    grant.m_commandsToGrant.AddUInt32(16);
    ASSERT_EQ(0, m_comms.SetSecurityGroupInfo(grant));
    EXPECT_EQ(0, asEve.RemoveUser("Dana")) << Text(asEve.GetLastErrorMessage());
    EXPECT_EQ("ann Carl eve ", UserNames());
    // Taken away again: refused.
    CMOXRequestSetSecGroupInfo revoke;
    revoke.m_groupName = "Readers";
    revoke.m_commandsToRevoke.AddUInt32(16);
    ASSERT_EQ(0, m_comms.SetSecurityGroupInfo(revoke));
    EXPECT_EQ(5, asEve.RemoveUser("Carl"));
}
