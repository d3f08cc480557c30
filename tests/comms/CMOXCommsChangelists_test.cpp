// The changelist operations and the changelist commit of the communications
// object against the development server: a commit is all or nothing, and
// the client reports what the server says.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXRule.h"
#include "records/MOX_Constants.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using tmoxtest::Text;

class NoCache : public CMOXCommsCache {
public:
    void UpdateCacheTimestamp(const CVRDateTimeList*) override {}
    void SetMainlineCache(CZQStringList* names, CVRDateTimeList* timestamps, const CVRDateTime&) override {
        delete names;
        delete timestamps;
    }
    void SetSecurityCache(CMOXNewSecurity* security, const CVRDateTime&) override { delete security; }
};

class CommsChangelistsTest : public ::testing::Test {
protected:
    void Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                         "mainline Second MID-2", "--line", "file Main/a.txt text 1 1000 one\\n",
                                         "--line", "file Main/b.txt text 1 1000 b\\n", "--line",
                                         "checkout ann Main Main/a.txt exclusive /tmp/w"};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        m_comms.SetReplyWaitSeconds(30);
        m_comms.SetCacheManager(&m_cache);
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
    }

    CMOXChangelistCheckInEvent* CheckIn(const char* name, const std::string& bytes) {
        auto* e = new CMOXChangelistCheckInEvent();
        e->m_repository = "Main";
        e->m_name = name;
        e->m_localFilePath = CZQString::fromUTF8(m_dir.write(name, bytes).c_str());
        e->SetComment("changed");
        return e;
    }

    CMOXChangelistAddEvent* Add(const char* name, const std::string& bytes) {
        auto* e = new CMOXChangelistAddEvent();
        e->m_repository = "Main";
        e->m_name = name;
        e->m_fileType = kMOXFileTypeText;
        e->m_localFilePath = CZQString::fromUTF8(m_dir.write(name, bytes).c_str());
        e->SetComment("new");
        return e;
    }

    // A pending changelist holding the events (taken over).
    uint32_t Changelist(const char* name, std::vector<CMOXChangelistEvent*> events) {
        uint32_t id = 0;
        EXPECT_EQ(0, m_comms.NewChangelist("Main", name, id, "")) << Text(m_comms.GetLastErrorMessage());
        CMOXChangelistEventList list;
        for (CMOXChangelistEvent* e : events) list.AddEvent(e);
        EXPECT_EQ(0, m_comms.AddEventsToChangelist(id, &list)) << Text(m_comms.GetLastErrorMessage());
        return id;
    }

    // The latest version of Main/NAME ("" when there is no such file).
    std::string Latest(const char* name) {
        CMOXFileList* raw = nullptr;
        const uint8_t status = m_comms.GetFile("Main", "Main", name, raw, nullptr, "", false, nullptr, 0);
        std::unique_ptr<CMOXFileList> list(raw);
        for (uint32_t i = 1; status == 0 && list && i <= list->GetCount(); ++i) {
            const CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
            if (!row->IsRepository() && Text(row->m_name) == name) return Text(row->m_version);
        }
        return std::string();
    }

    std::vector<std::string> Names(const CMOXChangelistList* list) {
        std::vector<std::string> out;
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i) out.push_back(Text(list->FetchChangelistAt(i)->m_name));
        return out;
    }

    // Sends every add and check-in of the events; the first failure ends it.
    uint8_t SendAll(const std::vector<const CMOXChangelistEvent*>& events) {
        for (const CMOXChangelistEvent* e : events) {
            uint8_t status = 0;
            if (e->GetType() == kEventOptionsAdd)
                status = m_comms.SendAddFileForChangelistCommit(static_cast<const CMOXChangelistAddEvent*>(e), nullptr);
            else
                status = m_comms.SendCheckInFileForChangelistCommit(static_cast<const CMOXChangelistCheckInEvent*>(e),
                                                                     nullptr);
            if (status != 0) return status;
        }
        return 0;
    }

    tmoxtest::TempDir m_dir;
    tmoxtest::DevServer m_server;
    NoCache m_cache;
    CMOXComms m_comms;
};

TEST_F(CommsChangelistsTest, ChangelistsAreMadeListedSearchedEditedAndRemoved) {
    Start();
    const uint32_t first = Changelist("Fix parser", {CheckIn("a.txt", "two\n")});
    const uint32_t second = Changelist("Docs", {Add("c.txt", "c\n"), Add("d.txt", "d\n")});
    ASSERT_EQ(0, m_comms.RenameChangelist("Main", second, "Documentation", ""));

    CMOXChangelistList* list = nullptr;
    int32_t total = -1;
    ASSERT_EQ(0, m_comms.GetChangelists(list, "Main", true, "ann", 0, &total, "", -1, false, -1, false));
    std::unique_ptr<CMOXChangelistList> owned(list);
    EXPECT_EQ((std::vector<std::string>{"Fix parser", "Documentation"}), Names(list));
    EXPECT_EQ(1, total);  // pages of 100

    ASSERT_EQ(0, m_comms.GetSingleChangelist(list, "Main", true, second, 1));
    owned.reset(list);
    ASSERT_EQ(1u, list->GetCount());
    EXPECT_EQ(2u, list->FetchChangelistAt(1)->GetEventCount());

    ASSERT_EQ(0, m_comms.GetChangelistsForDialogCombo(list, "", "Main", nullptr));
    owned.reset(list);
    EXPECT_EQ(2u, list->GetCount());

    CMOXRuleList rules;
    auto* text = new CMOXTextRule();
    text->m_pattern = "doc";
    rules.AddRule(text);
    ASSERT_EQ(0, m_comms.SearchChangelists(list, "Main", true, "", 0, &total, "", &rules, -1, false, -1, false));
    owned.reset(list);
    EXPECT_EQ(std::vector<std::string>{"Documentation"}, Names(list));
    EXPECT_EQ(1, total);

    CAdvDynamicArray* pending = nullptr;
    CAdvDynamicArray stale(4);
    stale.AddUInt32(77);
    CAdvDynamicArray* committed = &stale;
    ASSERT_EQ(0, m_comms.GetUsersWithChangelists("Main", "", pending, committed));
    std::unique_ptr<CAdvDynamicArray> ownedPending(pending);
    ASSERT_NE(nullptr, pending);
    ASSERT_EQ(1u, pending->GetCount());
    EXPECT_EQ(2u, pending->GetUInt32At(1));
    EXPECT_EQ(0u, stale.GetCount());  // the caller's list is emptied and filled

    // Move d.txt's action into the first changelist, then remove c.txt's.
    CZQStringList names, repos;
    names.AddStringToList("d.txt");
    repos.AddStringToList("Main");
    EXPECT_EQ(11, m_comms.MoveActionsToNewChangelist("Main", second, 0xFFFFFFFFu, names, repos));
    ASSERT_EQ(0, m_comms.MoveActionsToNewChangelist("Main", second, first, names, repos));
    names.EmptyListAndDeleteContents();
    names.AddStringToList("c.txt");
    ASSERT_EQ(0, m_comms.RemoveActionsFromChangelist("Main", second, names, repos));
    ASSERT_EQ(0, m_comms.GetSingleChangelist(list, "Main", true, second, 1));
    owned.reset(list);
    EXPECT_EQ(0u, list->FetchChangelistAt(1)->GetEventCount());
    ASSERT_EQ(0, m_comms.GetSingleChangelist(list, "Main", true, first, 1));
    owned.reset(list);
    EXPECT_EQ(2u, list->FetchChangelistAt(1)->GetEventCount());

    ASSERT_EQ(0, m_comms.RemoveChangelist("Main", second));
    ASSERT_EQ(0, m_comms.GetChangelists(list, "Main", true, "ann", 0, nullptr, "", -1, false, -1, false));
    owned.reset(list);
    EXPECT_EQ(std::vector<std::string>{"Fix parser"}, Names(list));
}

TEST_F(CommsChangelistsTest, ArgumentsAreCheckedBeforeAnythingIsSent) {
    Start();
    CMOXChangelistEventList empty;
    EXPECT_EQ(2, m_comms.AddEventsToChangelist(1, nullptr));
    EXPECT_EQ(2, m_comms.AddEventsToChangelist(1, &empty));
    EXPECT_EQ(11, m_comms.StartChangelistCommit("Main", 0xFFFFFFFFu));
    EXPECT_EQ(11, m_comms.StartChangelistCommit("", 1));
    EXPECT_EQ(11, m_comms.SendAddFileForChangelistCommit(nullptr, nullptr));
    EXPECT_EQ(11, m_comms.SendCheckInFileForChangelistCommit(nullptr, nullptr));
    EXPECT_EQ(0, m_comms.GetUseCount());
}

TEST_F(CommsChangelistsTest, ACommitCarriesOutEveryActionAtTheEnd) {
    Start();
    const uint32_t id = Changelist("Both", {CheckIn("a.txt", "two\n"), Add("c.txt", "c\n")});
    CMOXChangelistList* raw = nullptr;
    ASSERT_EQ(0, m_comms.GetSingleChangelist(raw, "Main", true, id, 1));
    std::unique_ptr<CMOXChangelistList> list(raw);
    const CMOXChangelist* changelist = list->FetchChangelistAt(1);

    ASSERT_EQ(0, m_comms.ServerConnect(false));  // the queue belongs to this session
    ASSERT_EQ(0, m_comms.StartChangelistCommit("Main", id));
    ASSERT_EQ(0, SendAll({changelist->GetEventAt(1), changelist->GetEventAt(2)}))
        << Text(m_comms.GetLastErrorMessage());
    // Nothing is committed before the end.
    EXPECT_EQ("1", Latest("a.txt"));
    EXPECT_EQ("", Latest("c.txt"));
    CMOXCommitChangelistResultList* results = nullptr;
    uint8_t attach = 9;
    CZQString attachError;
    ASSERT_EQ(0, m_comms.EndChangelistCommit(results, attach, attachError, nullptr));
    std::unique_ptr<CMOXCommitChangelistResultList> ownedResults(results);
    m_comms.ServerDisconnect(false);
    ASSERT_NE(nullptr, results);
    ASSERT_EQ(2u, results->GetCount());
    EXPECT_EQ("2", Text(results->FetchCommitResultAt(1)->m_version));
    EXPECT_EQ("1", Text(results->FetchCommitResultAt(2)->m_version));
    EXPECT_EQ(0, attach);
    EXPECT_EQ("2", Latest("a.txt"));
    EXPECT_EQ("1", Latest("c.txt"));
    ASSERT_EQ(0, m_comms.GetChangelists(raw, "Main", false, "ann", 0, nullptr, "", -1, false, -1, false));
    list.reset(raw);
    EXPECT_EQ(std::vector<std::string>{"Both"}, Names(raw));
}

TEST_F(CommsChangelistsTest, ACommitRefusedInTheMiddleLeavesNothingCommitted) {
    Start();
    // b.txt is not checked out: the server refuses its check-in (53).
    const uint32_t id =
        Changelist("Half", {Add("c.txt", "c\n"), CheckIn("a.txt", "two\n"), CheckIn("b.txt", "b2\n")});
    CMOXChangelistList* raw = nullptr;
    ASSERT_EQ(0, m_comms.GetSingleChangelist(raw, "Main", true, id, 1));
    std::unique_ptr<CMOXChangelistList> list(raw);
    const CMOXChangelist* changelist = list->FetchChangelistAt(1);

    ASSERT_EQ(0, m_comms.ServerConnect(false));
    ASSERT_EQ(0, m_comms.StartChangelistCommit("Main", id));
    EXPECT_EQ(53, SendAll({changelist->GetEventAt(1), changelist->GetEventAt(2), changelist->GetEventAt(3)}));
    m_comms.ServerDisconnect(false);  // stopped: no end request

    EXPECT_EQ("", Latest("c.txt"));
    EXPECT_EQ("1", Latest("a.txt"));
    EXPECT_EQ("1", Latest("b.txt"));
    ASSERT_EQ(0, m_comms.GetChangelists(raw, "Main", true, "ann", 0, nullptr, "", -1, false, -1, false));
    list.reset(raw);
    EXPECT_EQ(std::vector<std::string>{"Half"}, Names(raw));

    // An end without a started commit is the server's refusal, as it says.
    CMOXCommitChangelistResultList* results = nullptr;
    uint8_t attach = 0;
    CZQString attachError;
    EXPECT_EQ(16, m_comms.EndChangelistCommit(results, attach, attachError, nullptr));
    EXPECT_EQ(nullptr, results);
    EXPECT_EQ("No changelist commit was started.", Text(m_comms.GetLastErrorMessage()));
}

TEST_F(CommsChangelistsTest, ChangelistsAcrossMainlinesComeInBundles) {
    Start();
    uint32_t id = 0;
    ASSERT_EQ(0, m_comms.NewChangelist("Main", "In main", id, ""));
    ASSERT_EQ(0, m_comms.NewChangelist("Second", "In second", id, ""));
    // 16 names: two bundles (15 and 1); unknown mainlines bring no list.
    CZQStringList names;
    names.AddStringToList("Main");
    for (int i = 0; i < 14; ++i) names.AddStringToList(CZQString::fromUTF8(("None" + std::to_string(i)).c_str()));
    names.AddStringToList("Second");
    CMOXChangelistList* raw = nullptr;
    int32_t highest = -1;
    ASSERT_EQ(0, m_comms.GetChangelistsAcrossAllMainlines(raw, names, true, "ann", 0, &highest));
    std::unique_ptr<CMOXChangelistList> list(raw);
    EXPECT_EQ((std::vector<std::string>{"In main", "In second"}), Names(raw));
    EXPECT_EQ(1, highest);
    // The desktop client leaves the mainline tag empty.
    ASSERT_EQ(2u, raw->GetCount());
    EXPECT_EQ("", Text(raw->FetchChangelistAt(1)->m_mainlineName));
    EXPECT_EQ("", Text(raw->FetchChangelistAt(2)->m_mainlineName));
    list.reset();
    // Hosted, each changelist is tagged with the mainline its request asked
    // for (the second one from the second bundle), and copies keep the tag.
    struct Tagging {
        Tagging() { CMOXComms::SetTagsChangelistsWithMainline(true); }
        ~Tagging() { CMOXComms::SetTagsChangelistsWithMainline(false); }
    } tagging;
    ASSERT_EQ(0, m_comms.GetChangelistsAcrossAllMainlines(raw, names, true, "ann", 0, &highest));
    list.reset(raw);
    ASSERT_EQ(2u, raw->GetCount());
    EXPECT_EQ("Main", Text(raw->FetchChangelistAt(1)->m_mainlineName));
    EXPECT_EQ("Second", Text(raw->FetchChangelistAt(2)->m_mainlineName));
    EXPECT_EQ("In second", Text(raw->FetchChangelistAt(2)->m_name));
    std::unique_ptr<CMOXChangelist> copy(raw->FetchChangelistAt(2)->Clone());
    EXPECT_EQ("Second", Text(copy->m_mainlineName));

    CZQStringList none;
    ASSERT_EQ(0, m_comms.GetChangelistsAcrossAllMainlines(raw, none, true, "ann", 0, &highest));
    EXPECT_EQ(nullptr, raw);
    EXPECT_EQ(0, highest);
}

// A walk cut short by a failing bundle ends with its status, and what the
// bundles before it brought is kept.
TEST_F(CommsChangelistsTest, ChangelistsAcrossMainlinesCutShortKeepWhatCame) {
    Start({"--fault", "error-type=1652:1"});
    uint32_t id = 0;
    ASSERT_EQ(0, m_comms.NewChangelist("Main", "In main", id, ""));
    ASSERT_EQ(0, m_comms.NewChangelist("Second", "In second", id, ""));
    CZQStringList names;
    names.AddStringToList("Main");
    for (int i = 0; i < 14; ++i) names.AddStringToList(CZQString::fromUTF8(("None" + std::to_string(i)).c_str()));
    names.AddStringToList("Second");
    CMOXChangelistList* raw = nullptr;
    int32_t highest = -1;
    EXPECT_NE(0, m_comms.GetChangelistsAcrossAllMainlines(raw, names, true, "ann", 0, &highest));
    std::unique_ptr<CMOXChangelistList> list(raw);
    EXPECT_EQ(std::vector<std::string>{"In main"}, Names(raw));
    EXPECT_EQ(1, highest);
}

}  // namespace

TEST_F(CommsChangelistsTest, FilesQueuedForAttachmentAsTheServerSays) {
    Start();
    std::unique_ptr<CMOXChangelistCheckInEvent> known(CheckIn("a.txt", "two\n"));
    std::unique_ptr<CMOXChangelistCheckInEvent> unknown(CheckIn("none.txt", "x\n"));
    struct Row {
        const CMOXChangelistCheckInEvent* event;
        uint8_t status;
        const char* error;
    } rows[] = {
        {known.get(), 0, ""},
        {unknown.get(), 6, "File not found: Main/none.txt"},
        {nullptr, 11, "The check-in event names no file."},  // an empty event is sent
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.status, m_comms.QueueAttachFileList(row.event));
        if (row.status) {
            EXPECT_EQ(row.error, Text(m_comms.GetLastErrorMessage()));
        }
    }
    EXPECT_EQ(0, m_comms.CommitAttachDefectAction());
    EXPECT_EQ(0, m_comms.GetUseCount());
}

TEST_F(CommsChangelistsTest, AnActionRefusedAtTheEndUndoesTheActionsBeforeIt) {
    Start();
    const uint32_t id = Changelist("Mine", {CheckIn("a.txt", "two\n"), Add("c.txt", "c\n")});
    CMOXChangelistList* raw = nullptr;
    ASSERT_EQ(0, m_comms.GetSingleChangelist(raw, "Main", true, id, 1));
    std::unique_ptr<CMOXChangelistList> list(raw);
    const CMOXChangelist* changelist = list->FetchChangelistAt(1);
    ASSERT_EQ(0, m_comms.ServerConnect(false));
    ASSERT_EQ(0, m_comms.StartChangelistCommit("Main", id));
    ASSERT_EQ(0, SendAll({changelist->GetEventAt(1), changelist->GetEventAt(2)}));

    // Another session adds c.txt before this commit ends.
    CMOXComms other;
    other.SetReplyWaitSeconds(30);
    other.SetCacheManager(&m_cache);
    ASSERT_EQ(0, other.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret", "tests",
                                               false, false, false));
    std::unique_ptr<CMOXChangelistAddEvent> add(Add("c.txt", "theirs\n"));
    uint32_t theirs = 0;
    ASSERT_EQ(0, other.NewChangelist("Main", "Theirs", theirs, ""));
    CMOXChangelistEventList events;
    events.AddEvent(add.release());
    ASSERT_EQ(0, other.AddEventsToChangelist(theirs, &events));
    ASSERT_EQ(0, other.ServerConnect(false));
    ASSERT_EQ(0, other.StartChangelistCommit("Main", theirs));
    ASSERT_EQ(0, other.SendAddFileForChangelistCommit(
                     static_cast<const CMOXChangelistAddEvent*>(events.FetchEventAt(1)), nullptr));
    CMOXCommitChangelistResultList* results = nullptr;
    uint8_t attach = 0;
    CZQString attachError;
    ASSERT_EQ(0, other.EndChangelistCommit(results, attach, attachError, nullptr));
    delete results;
    other.ServerDisconnect(false);
    ASSERT_EQ("1", Latest("c.txt"));

    // The add is refused at the end: the check-in queued before it is not made.
    results = nullptr;
    EXPECT_EQ(57, m_comms.EndChangelistCommit(results, attach, attachError, nullptr));
    m_comms.ServerDisconnect(false);
    EXPECT_EQ(nullptr, results);
    EXPECT_EQ("The file cannot be added: Main/c.txt", Text(m_comms.GetLastErrorMessage()));
    EXPECT_EQ("1", Latest("a.txt"));
    ASSERT_EQ(0, m_comms.GetChangelists(raw, "Main", true, "ann", 0, nullptr, "", -1, false, -1, false));
    list.reset(raw);
    EXPECT_EQ(std::vector<std::string>{"Mine"}, Names(raw));
}

// What the operations put in their requests, against literal bytes (the
// server's answers do not matter here).
TEST_F(CommsChangelistsTest, EachOperationSendsItsFields) {
    using namespace tmoxtest;
    const uint32_t none = 0xFFFFFFFFu;
    const RequestRecord record;
    Start(record.ServerArgs());
    CZQStringList names, repositories;
    names.AddStringToList("a.txt");
    repositories.AddStringToList("Main");
    const CZQString box("box");
    const std::string action = U32(1) + Str("Main") + U32(1) + Str("a.txt");
    // The listing's tail: branch, computer, two sort keys with their order.
    auto tail = [&](const char* branch, const char* computer, uint32_t first, uint8_t ascending) {
        return Str(branch) + Str(computer) + U32(first) + U8(ascending) + U32(none) + U8(0);
    };
    CMOXChangelistList* list = nullptr;
    uint32_t id = none;
    const RecordedRow rows[] = {
        {"new", [&] { m_comms.NewChangelist("Main", "Work", id, "Rel"); }, 1650,
         Str("Main") + U32(none) + Str("Work") + Str("Rel")},
        {"rename", [&] { m_comms.RenameChangelist("Main", 7, "Done", ""); }, 1650,
         Str("Main") + U32(7) + Str("Done") + Str("")},
        {"listing", [&] { m_comms.GetChangelists(list, "Main", true, "ann", 2, nullptr, "Rel", 1, true, -1, false); },
         1652, U8(0) + U8(1) + Str("Main") + Str("ann") + U32(none) + U32(2) + U32(100) + tail("Rel", "", 1, 1)},
        {"for the dialogs", [&] { m_comms.GetChangelistsForDialogCombo(list, "Rel", "Main", &box); }, 1652,
         U8(0) + U8(1) + Str("Main") + Str("ann") + U32(none) + U32(0) + U32(0) + tail("Rel", "box", none, 0)},
        {"single", [&] { m_comms.GetSingleChangelist(list, "Main", false, 7, 1); }, 1652,
         U8(1) + U8(0) + Str("Main") + Str("") + U32(7) + U32(0) + U32(0) + tail("", "", none, 0)},
        {"users", [&] {
             CAdvDynamicArray *pending = nullptr, *committed = nullptr;
             m_comms.GetUsersWithChangelists("Main", "Rel", pending, committed);
             delete pending;
             delete committed;
         },
         1820, Str("Main") + Str("Rel")},
        {"remove actions", [&] { m_comms.RemoveActionsFromChangelist("Main", 7, names, repositories); }, 1653,
         Str("Main") + U32(7) + U32(none) + action},
        {"move actions", [&] { m_comms.MoveActionsToNewChangelist("Main", 7, 8, names, repositories); }, 1653,
         Str("Main") + U32(7) + U32(8) + action},
        {"remove", [&] { m_comms.RemoveChangelist("Main", 7); }, 1654, U32(7) + Str("Main")},
        {"start commit", [&] { m_comms.StartChangelistCommit("Main", 7); }, 1655, Str("Main") + U32(7)},
    };
    ExpectRecorded(record, rows, [&] {
        delete list;
        list = nullptr;
    });
}
