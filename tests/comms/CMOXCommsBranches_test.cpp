// The branch, rollback and branch template operations of the communications
// object against the development server.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchTemplate.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkingDirList.h"
#include "records/CMOXWorkflow.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXNewSecurity.h"
#include "records/CMOXRollbackChangePreview.h"
#include "records/CRollbackFileResult.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "protocol/CMOXRequestPromoteBranch.h"
#include "protocol/CMOXRequestRollbackPromoteRebase.h"
#include "protocol/CMOXRequestUpgradeMainline.h"
#include "support/DevServer.h"
#include "support/QuietProgress.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Cache manager that keeps nothing and only counts resets. It takes ownership of the heap objects
// handed to the two Set methods and frees them at once, so a test can install it without holding
// mainline names or security data.
class CountingCache : public CMOXCommsCache {
public:
    // The list comes as a const pointer and is left alone, unlike the lists of SetMainlineCache.
    void UpdateCacheTimestamp(const CVRDateTimeList*) override {}
    // Both lists belong to the receiver once passed in, so dropping these deletes would leak them.
    // Deleting a null pointer does nothing, so either may be missing.
    void SetMainlineCache(CZQStringList* names, CVRDateTimeList* timestamps, const CVRDateTime&) override {
        delete names;
        delete timestamps;
    }
    void SetSecurityCache(CMOXNewSecurity* security, const CVRDateTime&) override { delete security; }
    void ResetCacheForActivatedMainline() override { ++resets; }
    // GoogleTest builds a new fixture object for each test, so the count starts at 0 every time
    // and a test can compare it with absolute numbers.
    int resets = 0;
};

using tmoxtest::QuietProgress;

// Gives each test its own development server and a communications object connected to it as ann. A
// change one test makes to branches or mainlines is therefore not seen by the next.
class CommsBranchTest : public ::testing::Test {
protected:
    // The server has to be started first, because its port is needed for the connection. A failed
    // ASSERT here makes GoogleTest skip the test body, so no test runs against a half-built setup.
    void SetUp() override {
        // Main holds a.txt in two versions, while b.txt exists only on Dev, so promoting Dev
        // brings exactly one new file into Main. The doubled backslash passes a backslash and an n
        // to the server as two characters, not a line break.
        ASSERT_TRUE(m_server.Start({"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                    "file Main/a.txt text 1 1000 one\\n", "--line", "file Main/a.txt text 2 2000 two\\n",
                                    "--line", "branch Dev Main", "--line", "branchfile Dev Main/b.txt bee\\n"}))
            << m_server.error();
        m_comms.SetReplyWaitSeconds(10);
        m_comms.SetCacheManager(&m_cache);
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
    }

    // Members are destroyed in reverse order, so m_comms goes first while the cache it points to
    // and the server it talks to still exist. Keep it last.
    tmoxtest::DevServer m_server;
    CountingCache m_cache;
    CMOXComms m_comms;
};

// The steps form a chain in which each needs the state left by the one before: Work is created,
// frozen, unfrozen and renamed to Job, then Job is removed and restored. Moving or dropping a step
// makes the later ones fail.
TEST_F(CommsBranchTest, BranchOperationsRunTheCommonPattern) {
    QuietProgress progress;
    // The progress object has to allow cancelling, otherwise the check for a cancel socket below
    // would have nothing to show.
    progress.m_cancellable = true;
    CMOXRequestAddBranch add("Work");
    add.m_repository = "Main";
    add.m_branchType = 1;
    ASSERT_EQ(0, m_comms.CreateBranch(add, &progress)) << Text(m_comms.GetLastErrorMessage());
    // The communications object must have let go of the progress pointer when the call returns,
    // since the caller's progress object may not live longer than the call.
    EXPECT_EQ(nullptr, m_comms.Progress().generic);
    EXPECT_NE(nullptr, progress.m_cancelSocket);
    // A count of 0 shows that the call released the use it took of the communications object; the
    // same check follows failing calls in other tests.
    EXPECT_EQ(0, m_comms.GetUseCount());

    EXPECT_EQ(0, m_comms.FreezeBranch("Main", "Work"));
    EXPECT_EQ(0, m_comms.UnfreezeBranch("Main", "Work"));
    EXPECT_EQ(0, m_comms.RenameBranch("Main", "Work", "Job", "", false, &progress));
    CMOXRequestRemoveBranch remove;
    remove.m_branch = "Job";
    remove.m_repository = "Main";
    EXPECT_EQ(0, m_comms.RemoveBranch(remove));
    EXPECT_EQ(0, m_comms.RestoreBranch("Main", "Job", "back", 0));
    // An unknown branch gives status 45 and must also leave an error text behind for the caller to
    // show.
    EXPECT_EQ(45, m_comms.RestoreBranch("Main", "Nope", "", 0xFFFFFFFFu));
    EXPECT_FALSE(m_comms.GetLastErrorMessage().IsEmpty());

    // Activating the mainline resets the cache; inactivating does not.
    EXPECT_EQ(0, m_comms.SetBranchAttributes("Main", "Main", 4, 4, false, "", nullptr));
    EXPECT_EQ(0, m_cache.resets);
    // Only the fourth argument differs from the call before: with 4 the count stayed at 0, with 0
    // it rises to 1.
    EXPECT_EQ(0, m_comms.SetBranchAttributes("Main", "Main", 4, 0, false, "", nullptr));
    EXPECT_EQ(1, m_cache.resets);

    // Promote hands the reply over.
    CMOXRequestPromoteBranch promote;
    promote.m_childBranch = "Dev";
    promote.m_repository = "Main";
    CMOXRequestPromoteBranchResp* reply = nullptr;
    ASSERT_EQ(0, m_comms.PromoteBranch(promote, reply, nullptr));
    // The reply is the caller's to delete. It is wrapped before the next assertions because a
    // failing ASSERT returns from the test and would otherwise leak it.
    std::unique_ptr<CMOXRequestPromoteBranchResp> owned(reply);
    ASSERT_NE(nullptr, reply);
    ASSERT_NE(nullptr, reply->m_files.get());
    // These lists are indexed from 1, so this is the first entry, the file that existed only on
    // Dev.
    EXPECT_EQ("b.txt", Text(reply->m_files->FetchMOXFileListObjAt(1)->m_name));
}

// The three ways a mainline is added, as the request carries them: an
// existing one of a database by its name, a new one by its name, one
// outside a database by its location alone, which names nothing when the
// location is empty: the server's refusal is then the caller's error.
TEST(CommsAddMainline, EachFormFillsItsFields) {
    // The first five values describe the call; first and second are the mainline and directory
    // expected in the sent request. In the first row the name is Main and the location Old, and it
    // is Old that goes out as the mainline. In the last row the location goes out as the directory
    // and the mainline stays empty.
    struct Row {
        const char* what;
        const char* name;
        bool existing;
        const char* connection;
        const char* location;
        const char* first;
        const char* second;
        uint8_t existingFlag;
        // Null means the status of the call is not looked at and only the sent request is checked.
        const char* refusal;  // the server's error text, when it refuses
    } rows[] = {
        {"an existing database mainline", "Main", true, "ServerDatabase", "Old", "Old", "", 1, nullptr},
        {"a new database mainline", "New", false, "ServerDatabase", "", "New", "", 0, nullptr},
        {"no connection and no location", "New", false, "", "", "", "", 0, "RDBMS connection not found."},
        {"an existing mainline outside a database", "/", false, "", "/srv/ml", "", "/srv/ml", 0, nullptr},
    };
    // Each row gets its own server and its own record, so the last recorded request can only come
    // from that row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        tmoxtest::RequestRecord record;
        std::vector<std::string> args = {"--user", "ann:secret"};
        // The recording arguments must be part of the server's command line, so the record is made
        // before the server starts.
        const std::vector<std::string> more = record.ServerArgs();
        args.insert(args.end(), more.begin(), more.end());
        tmoxtest::DevServer server;
        ASSERT_TRUE(server.Start(args)) << server.error();
        CMOXComms comms;
        comms.SetReplyWaitSeconds(10);
        ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret",
                                                   "tests", false, false, false));
        // The name is passed as a variable because the call may rewrite it with the server's
        // spelling.
        CZQString name(row.name);
        const uint8_t status = comms.AddBaseRepository(name, row.existing, row.connection, row.location, "", nullptr,
                                                       nullptr, nullptr, false, nullptr);
        if (row.refusal) {
            EXPECT_NE(0, status);
            EXPECT_EQ(row.refusal, Text(comms.GetLastErrorMessage()));
            // A refused call must leave the caller's name as it was.
            EXPECT_EQ(row.name, Text(name));
        }
        CMOXRequestAddBaseRepository sent;
        // The request is recorded even when the server refuses it, so the fields are checked for
        // the refused row too. ASSERT stops the row here if nothing was recorded, as the
        // comparisons below would only see default values.
        ASSERT_TRUE(record.ReadLast(CMOXRequestAddBaseRepository::kType, sent));
        EXPECT_EQ(row.first, Text(sent.m_mainline));
        EXPECT_EQ(row.second, Text(sent.m_directory));
        EXPECT_EQ(row.connection, Text(sent.m_connectionName));
        EXPECT_EQ(row.existingFlag, sent.m_existingInRDBMS);
        EXPECT_EQ("", Text(sent.m_comment));
        // The connection travels by name, so the id field keeps 0xFFFFFFFF in every form, even
        // where a connection is named.
        EXPECT_EQ(0xFFFFFFFFu, sent.m_connectionId);
    }
}

// Mainlines are created, re-added under the server's spelling, destroyed
// once removed, upgraded and converted; none of these lets Cancel reach the
// session.
TEST_F(CommsBranchTest, MainlineOperationsRunTheCommonPattern) {
    QuietProgress progress;
    // With cancelling allowed, a cancel socket that is still null afterwards shows that the
    // mainline call withheld it, not that the progress object declined it.
    progress.m_cancellable = true;
    CMOXCustomFieldList* fields = nullptr;
    CMOXStateList* states = nullptr;
    CMOXWorkflowList* workflows = nullptr;
    CZQString name("Fresh");
    ASSERT_EQ(0, m_comms.AddBaseRepository(name, false, "ServerDatabase", "", "new", &fields, &states, &workflows,
                                           false, &progress))
        << Text(m_comms.GetLastErrorMessage());
    // All three lists are wrapped before any check, so a failing assertion cannot leak them. Calls
    // that pass null for these arguments simply get no lists.
    std::unique_ptr<CMOXCustomFieldList> ownedFields(fields);
    std::unique_ptr<CMOXStateList> ownedStates(states);
    std::unique_ptr<CMOXWorkflowList> ownedWorkflows(workflows);
    EXPECT_NE(nullptr, fields);
    EXPECT_NE(nullptr, states);
    // This one is an ASSERT because the next line dereferences the list.
    ASSERT_NE(nullptr, workflows);
    EXPECT_NE(nullptr, workflows->FindWorkflowWithID(CMOXWorkflowList::kDefaultWorkflowID));
    EXPECT_EQ("Fresh", Text(name));
    EXPECT_EQ(1, m_cache.resets);
    EXPECT_EQ(nullptr, m_comms.Progress().generic);
    EXPECT_EQ(nullptr, progress.m_cancelSocket);
    EXPECT_EQ(0, m_comms.GetUseCount());

    // Re-added from the connection: the name comes back as the server holds it.
    ASSERT_EQ(0, m_comms.RemoveBaseRepo("Fresh", ""));
    // Both the name and the location differ from the stored "Fresh" in case only, so the call
    // succeeds only if case is ignored, and the variable must come back corrected.
    CZQString asked("FRESH");
    ASSERT_EQ(0, m_comms.AddBaseRepository(asked, true, "ServerDatabase", "fresh", "", nullptr, nullptr, nullptr, false,
                                           &progress))
        << Text(m_comms.GetLastErrorMessage());
    EXPECT_EQ("Fresh", Text(asked));
    // The count goes from 1 to 2, so only the second add caused a reset; removing the mainline in
    // between caused none.
    EXPECT_EQ(2, m_cache.resets);

    // Only a removed mainline of the connection is destroyed, and only once.
    EXPECT_NE(0, m_comms.DestroyMainline(0, "Fresh", &progress));
    ASSERT_EQ(0, m_comms.RemoveBaseRepo("Fresh", ""));
    // The mainline is now removed and could be destroyed, so this failure comes from connection id
    // 5 alone. It must leave the mainline in place, since the call with id 0 below still has to
    // succeed.
    EXPECT_NE(0, m_comms.DestroyMainline(5, "Fresh", &progress));
    EXPECT_EQ("RDBMS connection not found.", Text(m_comms.GetLastErrorMessage()));
    EXPECT_EQ(0, m_comms.DestroyMainline(0, "Fresh", &progress)) << Text(m_comms.GetLastErrorMessage());
    EXPECT_EQ(nullptr, progress.m_cancelSocket);
    // Repeating the call that just succeeded fails because nothing is left to destroy.
    EXPECT_NE(0, m_comms.DestroyMainline(0, "Fresh", &progress));
    // A destroyed mainline cannot be added again as an existing one, in contrast to the one that
    // was merely removed above.
    CZQString gone("Fresh");
    EXPECT_NE(0, m_comms.AddBaseRepository(gone, true, "ServerDatabase", "Fresh", "", nullptr, nullptr, nullptr, false,
                                           nullptr));
    // The name is free again.
    CZQString again("Fresh");
    EXPECT_EQ(0, m_comms.AddBaseRepository(again, false, "ServerDatabase", "", "", nullptr, nullptr, nullptr, false,
                                           nullptr));
    // From here on resets are compared with this value, so the checks below do not depend on how
    // many adds came before.
    const int resetsBefore = m_cache.resets;

    // The upgrade hands back the destination check and leaves borrowed lists
    // to the caller.
    CMOXCustomFieldList borrowedFields;
    CMOXStateList borrowedStates;
    // The list takes over the new state, so the test does not delete it. The workflow list is
    // declared after the states it is built from and is therefore destroyed before them.
    borrowedStates.AddState(new CMOXState(5, CZQString("Review")));
    CMOXWorkflowList borrowedWorkflows;
    borrowedWorkflows.AddWorkflowAndSetRecordID(new CMOXWorkflow(&borrowedStates));
    // 99 is a value the call is not expected to return, so reading 0 afterwards proves the result
    // was written.
    uint32_t result = 99;
    EXPECT_EQ(0, m_comms.UpgradeMainlineBranch("Main", &progress, "ServerDatabase", false, 1, result, &borrowedFields,
                                               &borrowedStates, &borrowedWorkflows, false))
        << Text(m_comms.GetLastErrorMessage());
    EXPECT_EQ(0u, result);
    // The lists live on the stack, so the call must neither delete nor empty them. One state and
    // one workflow went in, and one of each must still be there.
    EXPECT_EQ(1u, borrowedStates.GetCount());
    EXPECT_EQ(1u, borrowedWorkflows.GetCount());
    EXPECT_EQ(resetsBefore + 1, m_cache.resets);
    // A failed upgrade must not reset the cache, so the count checked next is the same as before.
    EXPECT_NE(0, m_comms.UpgradeMainlineBranch("Main", nullptr, "Elsewhere", true, 0, result, nullptr, nullptr, nullptr, false));
    EXPECT_EQ(resetsBefore + 1, m_cache.resets);

    EXPECT_EQ(0, m_comms.ConvertMainline("Main", 7, &progress)) << Text(m_comms.GetLastErrorMessage());
    EXPECT_EQ(resetsBefore + 2, m_cache.resets);
    // Only a mainline itself can be converted; a path below it is refused.
    EXPECT_NE(0, m_comms.ConvertMainline("Main/sub", 7, nullptr));
    EXPECT_EQ(nullptr, progress.m_cancelSocket);
    EXPECT_EQ(nullptr, m_comms.Progress().generic);

    // The conversion check names the destination by the connection's id.
    struct {
        const char* mainline;
        uint32_t connectionId;
        uint8_t checkOnly;
        bool ok;
    } const rows[] = {{"Main", 0, 1, true}, {"Main", 0, 0, true}, {"Main", 1, 1, false}, {"Main/sub", 0, 1, false}};
    // Connection id 0 with the mainline Main succeeds both as a check and as a real conversion. Id
    // 1 or a path below the mainline fails.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mainline);
        CMOXRequestConvertMainline convert;
        convert.m_mainline = row.mainline;
        convert.m_connectionId = row.connectionId;
        convert.m_checkOnly = row.checkOnly;
        CZQRequestResponse* reply = nullptr;
        // The request is sent directly through the exchange call, so its raw reply belongs to the
        // test. It starts as null and is deleted whatever the status, which covers calls that give
        // none.
        const uint8_t status = m_comms.ExchangeWithProgress(convert, nullptr, false, reply);
        delete reply;
        // The status is a uint8_t and would be printed as a character, hence the conversion to
        // int.
        EXPECT_EQ(row.ok, status == 0) << int(status);
    }
}

// The files a promote changed are asked for with the promoted branch and its
// record's owner id first, then the mainline and the branch promoted to, in
// argument order.
TEST(CommsPromoteRollback, FilesOfAPromoteOnTheWire) {
    tmoxtest::RequestRecord record;
    std::vector<std::string> args = {"--user", "ann:secret", "--line", "mainline Main MID-1"};
    for (const std::string& a : record.ServerArgs()) args.push_back(a);
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start(args)) << server.error();
    CMOXComms comms;
    comms.SetReplyWaitSeconds(10);
    ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret", "tests",
                                               false, false, false));
    CRollbackFileResultList* results = nullptr;
    // The status is ignored because this server has neither Dev nor Rel; only the bytes sent
    // matter here.
    comms.GetFilesChangedDuringPromote("Dev", "Main", "Rel", results, 7);
    delete results;
    using tmoxtest::TextHex;
    // The owner id is the last argument of the call but the second field on the wire. It goes as
    // 32 bits with the lowest byte first, so 7 becomes 07000000.
    EXPECT_EQ(TextHex("Dev") + "07000000" + TextHex("Main") + TextHex("Rel"),
              record.Last(CMOXRequestGetFilesChangedDuringPromote::kType));
}

// The upgrade and the conversion of a mainline as they go on the wire: one
// request type, the conversion with an empty connection name, flag 0, no
// lists and option 0 (its 32-bit argument is not sent).
TEST(CommsMainlineUpgrade, UpgradeAndConversionOnTheWire) {
    tmoxtest::RequestRecord record;
    std::vector<std::string> args = {"--user", "ann:secret", "--line", "mainline Main MID-1"};
    for (const std::string& a : record.ServerArgs()) args.push_back(a);
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start(args)) << server.error();
    CMOXComms comms;
    comms.SetReplyWaitSeconds(10);
    ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret", "tests",
                                               false, false, false));
    using tmoxtest::TextHex;
    uint32_t result = 0;
    comms.UpgradeMainlineBranch("Main", nullptr, "Db", true, 5, result, nullptr, nullptr, nullptr, false);
    // The flag true is sent as 01, the three null lists as one zero byte each, and the option 5 as
    // 05000000.
    EXPECT_EQ(TextHex("Db") + TextHex("Main") + "01" + "000000" + "05000000",
              record.Last(CMOXRequestUpgradeMainline::kType));
    EXPECT_EQ(0, comms.ConvertMainline("Main", 7, nullptr)) << Text(comms.GetLastErrorMessage());
    EXPECT_EQ(TextHex("") + TextHex("Main") + "00" + "000000" + "00000000",
              record.Last(CMOXRequestUpgradeMainline::kType));
    // Two calls gave two recorded requests, so neither sends this type more than once.
    EXPECT_EQ(2u, record.Count(CMOXRequestUpgradeMainline::kType));
}

// The promote has to come first: it creates the record that the rollback queries below read. Its
// reply is of no interest here and is deleted at once.
TEST_F(CommsBranchTest, RollbackOperationsHandOverTheirLists) {
    CMOXRequestPromoteBranch promote;
    promote.m_childBranch = "Dev";
    promote.m_repository = "Main";
    CMOXRequestPromoteBranchResp* reply = nullptr;
    ASSERT_EQ(0, m_comms.PromoteBranch(promote, reply, nullptr));
    delete reply;

    CRollbackFileResultList* results = nullptr;
    ASSERT_EQ(0, m_comms.GetFilesChangedDuringPromote("Dev", "Main", "Main", results, 0));
    std::unique_ptr<CRollbackFileResultList> owned(results);
    ASSERT_NE(nullptr, results);
    ASSERT_EQ(1u, results->GetCount());
    // b.txt did not exist on Main before the promote, so undoing the promote means removing it
    // there.
    EXPECT_EQ(kRollbackRemove, results->FetchRollbackFileResultAt(1)->m_status);

    // Dev was never rebased: no file of a rebase. An unknown branch fails,
    // and the list handed back is none.
    CZQString other;
    CRollbackFileResultList* rebased = nullptr;
    EXPECT_EQ(0, m_comms.GetFilesChangedDuringLastRebase("Main", "Dev", rebased, other));
    std::unique_ptr<CRollbackFileResultList> none(rebased);
    // Success with nothing to report gives an empty list, not a null pointer; only a failure gives
    // null.
    ASSERT_NE(nullptr, rebased);
    EXPECT_EQ(0u, rebased->GetCount());
    // A made-up non-null address goes in, so finding null afterwards proves that the failing call
    // cleared the pointer. The earlier list is already owned above, so nothing is lost, and this
    // value must not be dereferenced or deleted.
    rebased = reinterpret_cast<CRollbackFileResultList*>(1);
    EXPECT_NE(0, m_comms.GetFilesChangedDuringLastRebase("Main", "Nope", rebased, other));
    EXPECT_EQ(nullptr, rebased);

    // Asked for the branch promoted into, then the one the promote came from.
    CMOXRequestGetVersionInfoForManualPromoteRebaseRollback versions;
    versions.m_rebase = 0;
    versions.m_branch = "Main";
    versions.m_file = "Main/b.txt";
    versions.m_destination = "Dev";
    // Both strings start with old text to show that the call replaces it, on failure as well: the
    // unknown file below must leave them empty.
    CZQString merge = "stale", checkout = "stale";
    EXPECT_EQ(0, m_comms.GetVersionInfoForManualPromoteRebaseRollback(versions, merge, checkout));
    EXPECT_EQ("1", Text(checkout));
    versions.m_file = "Main/none.txt";
    EXPECT_EQ(6, m_comms.GetVersionInfoForManualPromoteRebaseRollback(versions, merge, checkout));
    EXPECT_TRUE(merge.IsEmpty());
    EXPECT_TRUE(checkout.IsEmpty());
    // The last query failed, so this shows that a failing call gives back its use count too.
    EXPECT_EQ(0, m_comms.GetUseCount());

    // A file rolled back to an earlier version.
    EXPECT_EQ(0, m_comms.RollbackFile("a.txt", "Main", "Main", "1", "back"));

    // Changelist rollbacks: an unknown changelist, a merge without a file.
    CMOXRollbackChangePreviewList* preview = nullptr;
    // The server has no changelist 9, which gives status 16 here and in the rollback below.
    EXPECT_EQ(16, m_comms.GetRollbackChangePreviewList("Main", 9, preview));
    EXPECT_EQ(nullptr, preview);
    CZQString message;
    EXPECT_EQ(16, m_comms.RollbackChanges("Main", 9, 1, "", preview, false, message, true));
    // Changelist 9 is unknown here as well, yet the status is 2 and not 16, so the missing file is
    // reported ahead of the changelist.
    EXPECT_EQ(2, m_comms.RollbackChangesWithMerge("Main", 9, 1, "", preview, nullptr, true));
    EXPECT_EQ(0, m_comms.GetUseCount());
}

// Each successful read hands over a new template, so every result gets its own owner. The pointer
// is reused for the next read only after the previous template has been wrapped.
TEST_F(CommsBranchTest, BranchTemplatesAreReadSetAndRemoved) {
    CMOXBranchTemplate* own = nullptr;
    ASSERT_EQ(0, m_comms.GetTemplateForBranch("Main", "Dev", 0xFFFFFFFFu, own));
    std::unique_ptr<CMOXBranchTemplate> first(own);
    ASSERT_NE(nullptr, own);
    // Before any edit Dev already has a template, and it includes the whole mainline.
    EXPECT_TRUE(own->IsPathInIncludedList("Main"));

    CMOXBranchTemplate narrow;
    narrow.m_name = "narrow";
    narrow.AddIncludedPath("Main", 0);
    narrow.AddExcludedPath("Main/sub", 0);
    // A template together with an empty root path sets it; the removal further down passes the
    // reverse, a path and no template.
    EXPECT_EQ(0, m_comms.EditBranchTemplate("Main", "Dev", 0xFFFFFFFFu, CZQString(), &narrow));
    own = nullptr;
    ASSERT_EQ(0, m_comms.GetTemplateForBranch("Main", "Dev", 0xFFFFFFFFu, own));
    std::unique_ptr<CMOXBranchTemplate> second(own);
    EXPECT_EQ("narrow", Text(own->m_name));
    EXPECT_TRUE(own->IsPathInExcludedList("Main/sub"));

    CMOXBranchTemplateList* list = nullptr;
    // An empty branch name asks for the templates of the mainline as a whole, not those of one
    // branch.
    ASSERT_EQ(0, m_comms.GetTemplateListForBranch("Main", "", 0xFFFFFFFFu, list));
    std::unique_ptr<CMOXBranchTemplateList> templates(list);
    ASSERT_NE(nullptr, list);

    // No template with the root path removes it.
    EXPECT_EQ(0, m_comms.EditBranchTemplate("Main", "Dev", 0xFFFFFFFFu, "Main", nullptr));
    own = nullptr;
    ASSERT_EQ(0, m_comms.GetTemplateForBranch("Main", "Dev", 0xFFFFFFFFu, own));
    std::unique_ptr<CMOXBranchTemplate> third(own);
    // After the removal the read still succeeds, but the excluded path set above must be gone.
    EXPECT_FALSE(own->IsPathInExcludedList("Main/sub"));
    EXPECT_EQ(45, m_comms.GetTemplateForBranch("Main", "Nope", 0xFFFFFFFFu, own));
}

// The stored template list holds each branch's set of paths once: two
// branches whose templates include different repositories give two
// templates, though the server sends no repository ids with the paths.
TEST(CommsBranchTemplateList, TemplatesOfDifferentPathsAreListedApart) {
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                              "file Main/a/x.txt text 1 1000 x\\n", "--line", "file Main/b/y.txt text 1 1000 y\\n",
                              "--line", "branch DevA Main", "--line", "branch DevB Main", "--line", "listbranch DevA",
                              "--line", "listbranch DevB"}))
        << server.error();
    CMOXComms comms;
    CountingCache cache;
    comms.SetReplyWaitSeconds(10);
    comms.SetCacheManager(&cache);
    ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret", "tests",
                                               false, false, false));
    for (const char* branch : {"DevA", "DevB"}) {
        CMOXBranchTemplate t;
        t.m_name = branch;
        // The fourth letter of the branch name picks the path: DevA gets Main/a and DevB gets
        // Main/b. The id is 0xFFFFFFFF for both, so only the path text can tell the templates
        // apart.
        t.AddIncludedPath(branch[3] == 'A' ? "Main/a" : "Main/b", 0xFFFFFFFFu);
        ASSERT_EQ(0, comms.EditBranchTemplate("Main", branch, 0xFFFFFFFFu, CZQString(), &t)) << branch;
    }
    CMOXBranchTemplateList* list = nullptr;
    ASSERT_EQ(0, comms.GetTemplateListForBranch("Main", "", 0xFFFFFFFFu, list));
    std::unique_ptr<CMOXBranchTemplateList> templates(list);
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(2u, list->GetCount());
    // Paths are collected in a set, so the order of the templates in the list does not matter. Two
    // templates with the same path would leave one entry and fail the comparison.
    std::set<std::string> paths;
    for (uint32_t i = 1; i <= list->GetCount(); ++i) {
        CZQString text;
        uint32_t id = 0;
        ASSERT_TRUE(list->FetchMOXBranchTemplateAt(i)->m_included.GetEntryAt(1, &id, text));
        paths.insert(Text(text));
    }
    // The extra parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    EXPECT_EQ((std::set<std::string>{"Main/a", "Main/b"}), paths);
}

}  // namespace

// A branch has one record id wherever the server names it (its properties,
// the branch lists, the working-directory mappings), and no two branches
// share one: branches the lists do not name, and one created since.
TEST(CommsBranchIds, ABranchHasOneIdInEveryReplyAndNoTwoShareOne) {
    // The directory is made before the server, whose arguments name paths in it, and is therefore
    // destroyed after it.
    tmoxtest::TempDir dir;
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--user", "ann:secret", "--line", "mainline Main MID-1", "--line", "repo Main/src",
                              "--line", "branch Dev Main", "--line", "branch Side Main", "--line",
                              "workdir ann Dev Main/src " + dir.file("dev"), "--line",
                              "workdir ann Side Main/src " + dir.file("side")}))
        << server.error();
    CMOXComms comms;
    comms.SetReplyWaitSeconds(10);
    CountingCache cache;
    comms.SetCacheManager(&cache);
    ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret", "tests",
                                               false, false, false));
    // Work is created while the server is running, which covers a branch that was not among its
    // starting data.
    CMOXRequestAddBranch add("Work");
    add.m_repository = "Main";
    add.m_branchType = 1;
    ASSERT_EQ(0, comms.CreateBranch(add, nullptr)) << Text(comms.GetLastErrorMessage());
    // EXPECT is used because a failing ASSERT returns without a value, which does not compile in a
    // lambda that returns an id. A missing branch yields 0xFFFFFFFE, so two failed lookups give
    // equal ids and also fail the final count.
    auto propertiesId = [&comms](const char* branch) {
        CMOXBranch* out = nullptr;
        uint32_t security = 0;
        EXPECT_EQ(0, comms.GetBranchProperties("Main", branch, out, security, false)) << branch;
        std::unique_ptr<CMOXBranch> owned(out);
        return out ? out->GetDBRecordID() : 0xFFFFFFFEu;
    };
    const uint32_t dev = propertiesId("Dev"), side = propertiesId("Side"), work = propertiesId("Work");
    EXPECT_EQ(0u, propertiesId("Main"));

    CMOXBranchList* listed = nullptr;
    ASSERT_EQ(0, comms.GetBranchList("Main", listed));
    std::unique_ptr<CMOXBranchList> ownedListed(listed);
    // If the list has no Work, this value stays and does not match a real id.
    uint32_t listedWork = 0xFFFFFFFEu;
    // The ASSERT above checked only the status, so the loop also guards against a null list.
    for (uint32_t i = 1; listed && i <= listed->GetCount(); ++i)
        if (Text(listed->FetchMOXBranchAt(i)->m_name) == "Work") listedWork = listed->FetchMOXBranchAt(i)->GetDBRecordID();
    EXPECT_EQ(work, listedWork);

    CMOXWorkingDirList* all = nullptr;
    CMOXBranchList* branches = nullptr;
    ASSERT_EQ(0, comms.GetWorkingDirectories(all, branches));
    std::unique_ptr<CMOXWorkingDirList> ownedAll(all);
    std::unique_ptr<CMOXBranchList> ownedBranches(branches);
    ASSERT_TRUE(all);
    std::map<std::string, uint32_t> mapped;  // folder -> branch id
    for (uint32_t i = 1; i <= all->GetCount(); ++i)
        mapped[Text(all->FetchMOXWorkingDirListObjAt(i)->m_localDirectory)] = all->FetchMOXWorkingDirListObjAt(i)->m_branchId;
    // Looking up an absent folder in the map inserts 0, which is the mainline's id, so a missing
    // mapping shows up as a mismatch with the branch's id.
    EXPECT_EQ(dev, mapped[dir.file("dev")]);
    EXPECT_EQ(side, mapped[dir.file("side")]);

    // The 0 is the id of Main checked above. Any two equal ids would merge in the set and bring
    // its size below 4.
    const std::set<uint32_t> distinct{0u, dev, side, work};
    EXPECT_EQ(4u, distinct.size()) << dev << " " << side << " " << work;
}
