// Filtered file lists whose filters hold history match and state history
// rules, end to end: the development server keeps the files with an event of
// their history that passes the rule.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestSetState.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXHistoryMatchRule.h"
#include "records/CMOXNamedFilter.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Seconds are on the same scale as the times in the server's file lines, so At(1500) equals the
// time of version 1 of b.txt.
CVRDateTime At(int64_t seconds) {
    CVRDateTime d;
    d.SetDateTimeFromSeconds(static_cast<long>(seconds));
    return d;
}

class CommsHistoryRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These lines name who made a version: ann and bob for a.txt, bob for b.txt. c.txt gets no
        // line here, and the row "anything not by admin" leaves it out.
        const std::string history = m_files.write("history.txt",
                                                  "author Main/a.txt 1 ann -\n"
                                                  "author Main/a.txt 2 bob -\n"
                                                  "author Main/b.txt 1 bob -\n");
        ::setenv("TMOX_DEVSERVER_HISTORY", history.c_str(), 1);
        // The result is kept instead of asserted at once, because a failed ASSERT returns from
        // SetUp and would leave the variable set for servers started later in this process.
        const bool started = m_server.Start({"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                             "file Main/a.txt text 1 1000 one\\n", "--line",
                                             "file Main/a.txt text 2 2000 two\\n", "--line",
                                             "file Main/b.txt text 1 1500 bee\\n", "--line",
                                             "file Main/c.txt text 1 3000 sea\\n"});
        ::unsetenv("TMOX_DEVSERVER_HISTORY");
        ASSERT_TRUE(started) << m_server.error();
        m_comms.SetReplyWaitSeconds(10);
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
    }

    // The names of the files the filter holding the rule keeps in Main.
    std::vector<std::string> Kept(CMOXRule* rule) {
        // Takes a rule made with new; the callers hand it over here and do not delete it.
        CMOXNamedFilter filter;
        filter.Rules().AddRule(rule);
        CMOXFileList* list = nullptr;
        EXPECT_EQ(0, m_comms.GetFilteredFileList(list, "Main", "Main", filter)) << Text(m_comms.GetLastErrorMessage());
        std::unique_ptr<CMOXFileList> owned(list);
        std::vector<std::string> names;
        // List positions run from 1 through GetCount(). A failed call has only been recorded by
        // EXPECT, so the loop tests list itself and the result is then empty. Names keep the
        // list's order, which the expected rows must follow.
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
            if (list->FetchMOXFileListObjAt(i)->IsFile()) names.push_back(Text(list->FetchMOXFileListObjAt(i)->m_name));
        return names;
    }

    tmoxtest::TempDir m_files;
    tmoxtest::DevServer m_server;
    CMOXComms m_comms;
};

using Names = std::vector<std::string>;

TEST_F(CommsHistoryRulesTest, HistoryMatchRulesChooseTheFiles) {
    struct Row {
        const char* name;
        std::vector<int> types;
        // With no event types given, this flag decides: 0 keeps nothing ("empty rule"), 1 lets any
        // action through.
        uint8_t allActions;
        std::vector<const char*> users;
        // 1 turns the user list round: with admin listed, the files with an event by somebody else
        // are kept.
        int16_t userModifier;
        int64_t from, through;  // 0: all dates
        Names kept;
    } rows[] = {
        {"empty rule", {}, 0, {}, 0, 0, 0, {}},
        {"check-ins by bob", {4}, 0, {"bob"}, 0, 0, 0, {"a.txt"}},
        {"adds by bob or ann", {1}, 0, {"bob", "ann"}, 0, 0, 0, {"a.txt", "b.txt"}},
        {"anything not by admin", {}, 1, {"admin"}, 1, 0, 0, {"a.txt", "b.txt"}},
        {"adds from 1500 through 3000", {1}, 0, {}, 0, 1500, 3000, {"b.txt", "c.txt"}},
        {"adds from 1501 through 2999", {1}, 0, {}, 0, 1501, 2999, {}},
        {"any action from 2000 through 2000", {}, 1, {}, 0, 2000, 2000, {"a.txt"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* rule = new CMOXHistoryMatchRule();
        for (int t : row.types) rule->AddEventTypeToRule(static_cast<MOXEventType>(t));
        rule->m_allActions = row.allActions;
        for (const char* u : row.users) rule->m_userRule.m_userNames.AddStringToList(CZQString(u));
        // An empty user list stands for all users, so the date rows do not depend on who made a
        // version.
        rule->m_userRule.m_allUsers = row.users.empty() ? 1 : 0;
        rule->m_userRule.m_modifier = row.userModifier;
        // Both ends count. From 1500 through 3000 the adds of b.txt (1500) and c.txt (3000) pass;
        // from 1501 through 2999 neither does. a.txt stays out both times: its add is at 1000, and
        // its version at 2000 is a check-in.
        if (row.from) {
            rule->m_dateRule.m_mode = 1;
            rule->m_dateRule.m_comparison = 4;
            rule->m_dateRule.m_from = At(row.from);
            rule->m_dateRule.m_through = At(row.through);
        }
        // For "check-ins by bob", version 2 of a.txt passes; bob's b.txt has version 1 alone,
        // which is an add, so it drops out.
        EXPECT_EQ(row.kept, Kept(rule));
    }

    // The eight-argument form sends the filter the same way.
    CMOXNamedFilter filter;
    auto* rule = new CMOXHistoryMatchRule();
    rule->AddEventTypeToRule(kMOXEventCheckedIn);
    rule->m_userRule.m_allUsers = 1;
    filter.Rules().AddRule(rule);
    CMOXFileList* list = nullptr;
    ASSERT_EQ(0, m_comms.GetFilteredFileList(list, nullptr, "Main", "Main", filter, false, nullptr, nullptr));
    std::unique_ptr<CMOXFileList> owned(list);
    // Read without Kept's IsFile test, the list has two entries, and a.txt is the second.
    ASSERT_EQ(2u, list->GetCount());
    EXPECT_EQ("a.txt", Text(list->FetchMOXFileListObjAt(2)->m_name));
}

TEST_F(CommsHistoryRulesTest, StateHistoryRulesFollowSetState) {
    ASSERT_EQ(0, m_comms.ServerConnect(false));
    CMOXRequestSetState ask;
    ask.m_itemPath = CZQString("Main/b.txt");
    ask.m_stateID = 3;
    CZQRequestResponse* reply = nullptr;
    const uint8_t status = m_comms.ProcessRequestWithResponse(&ask, reply);
    // Reply and connection are released before the status is asserted, so a refused request leaves
    // neither behind.
    delete reply;
    m_comms.ServerDisconnect(false);
    ASSERT_EQ(0, status) << Text(m_comms.GetLastErrorMessage());

    struct Row {
        const char* name;
        std::vector<uint32_t> states;
        int16_t modifier;
        const char* user;
        // 100000 lies after all the seeded times (at most 3000), so of this test's events just the
        // state change made above can pass.
        int64_t after;  // events after this second only; 0: all dates
        Names kept;
    } rows[] = {
        // Adds pass whatever the states say.
        {"done, all dates", {3}, 0, nullptr, 0, {"a.txt", "b.txt", "c.txt"}},
        {"done, recent", {3}, 0, nullptr, 100000, {"b.txt"}},
        {"in review, recent", {2}, 0, nullptr, 100000, {}},
        {"not done, recent", {3}, 1, nullptr, 100000, {}},
        {"not in review, recent", {2}, 1, nullptr, 100000, {"b.txt"}},
        {"done by bob, recent", {3}, 0, "bob", 100000, {}},
        {"done by ann, recent", {3}, 0, "ann", 100000, {"b.txt"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* rule = new CMOXStateHistoryMatchRule();
        for (uint32_t id : row.states) rule->m_stateRule.m_ids.AddUInt32(id);
        // With modifier 1 the event passes when its state is not listed: the change to 3 passes
        // "not in review" {2} and fails "not done" {3}.
        rule->m_stateRule.m_modifier = row.modifier;
        if (row.user)
            rule->m_userRule.m_userNames.AddStringToList(CZQString(row.user));
        else
            rule->m_userRule.m_allUsers = 1;
        if (row.after) {
            rule->m_dateRule.m_mode = 1;
            // This comparison has a lower end only, so m_through is left alone.
            rule->m_dateRule.m_comparison = 3;
            rule->m_dateRule.m_from = At(row.after);
        }
        EXPECT_EQ(row.kept, Kept(rule));
    }
}

}  // namespace
