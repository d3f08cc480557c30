// The issue-tracker operations of the communications object against the
// development server, which keeps the tracker connections and the links
// between changes and items and stands in for the trackers behind it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CListOfFieldDropdownList.h"
#include "foundation/records/CZQDropdownData.h"
#include "protocol/CAttachItemIdentifierList.h"
#include "protocol/CMOXRequestFetchZQCoreItemDataForAttach.h"
#include "protocol/CMOXRequestZQCoreItems.h"
#include "protocol/CMOXRequestZQItemQueries.h"
#include "protocol/CZQRequestFactory.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXBranch.h"
#include "records/CMOXChangeObject.h"
#include "records/CMOXDetachAction.h"
#include "records/CMOXExpandedZQCoreItemRecord.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXExternalIssueItem.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/CMOXZQDbConfigSecurityMapping.h"
#include "records/CMOXZQDefectColumns.h"
#include "records/CMOXZQProEvent.h"
#include "support/DevServer.h"
#include "support/NoCommsCache.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// The item kind used by nearly all calls here. Tests that need another kind name kItemKindTestCase
// or kItemKindRequirement at the point of use.
constexpr uint32_t kDefect = CMOXAttachAction::kItemKindDefect;

// Each test gets a fresh fixture object, so it has its own development server and starts from that
// server's initial connections and links. What one test saves or attaches is never seen by the
// next, and the tests can run in any order.
class CommsIssueTrackerTest : public ::testing::Test {
protected:
    // Starts the server before the communications object is given its address, because the port is
    // known only once the server runs. A fatal assertion here makes gtest skip the test body, so a
    // server that did not start gives one clear failure with its own error text.
    void SetUp() override {
        // The user given here must match the logon passed to SetConnectionParameters below. The
        // mainline Main and its file a.txt are what the link test attaches to and later finds
        // again by path and version.
        ASSERT_TRUE(m_server.Start({"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                    "file Main/src/a.txt text 1 1000 one\\n"}))
            << m_server.error();
        m_comms.SetReplyWaitSeconds(10);
        m_comms.SetCacheManager(&m_cache);
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
        // Only the name is set. It is enough for the calls below to pick the connection, and the
        // server knows "Main Tracker" from the start, as the first expectation of the connection
        // test shows.
        m_tracker.SetConnectionName("Main Tracker");
    }
    // Fetches the connections and joins their names in list order, each followed by a space, so
    // expected strings end in one: "Web" then "Main Tracker" gives "Web Main Tracker ". It returns
    // a value, so it can use EXPECT but not ASSERT; after a failed fetch the loop condition guards
    // against a null list and the result is empty.
    std::string ConnectionNames() {
        CMOXZQDatabaseConfigurationList* list = nullptr;
        EXPECT_EQ(0, m_comms.FetchZQDatabaseConfigurationsData(list)) << Text(m_comms.GetLastErrorMessage());
        // The fetch hands over a heap list, and taking ownership at once frees it on every way
        // out.
        std::unique_ptr<CMOXZQDatabaseConfigurationList> owned(list);
        std::string names;
        // Positions in these record lists run from 1 to GetCount() inclusive, here and in the
        // other tests.
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
            names += Text(list->GetZQDatabaseConfiguration(i)->GetConnectionName()) + " ";
        return names;
    }

    // Declaration order matters: members are destroyed in reverse, so m_comms goes first, while
    // the server still runs and the cache object whose address it was given still exists.
    tmoxtest::DevServer m_server;
    tmoxtest::NoCommsCache m_cache;
    CMOXComms m_comms;
    CMOXZQDatabaseConfiguration m_tracker;
};

// Builds a connection on the heap for the caller to own. The tests either add it to a list and
// leave it there, or hold it in a unique_ptr when it is only lent to a call. Server and port are
// the same for each, so only name and order tell two of them apart.
CMOXZQDatabaseConfiguration* Named(const char* name, int32_t order) {
    auto* c = new CMOXZQDatabaseConfiguration();
    c->SetConnectionName(name);
    c->SetZQServerIP("tracker");
    c->SetZQServerPort(99);
    c->SetOrderNumber(order);
    return c;
}

}  // namespace

TEST_F(CommsIssueTrackerTest, ConnectionsAreSavedFetchedOrderedAndRemoved) {
    // Nothing has been saved yet: this one connection is what a new server starts with.
    EXPECT_EQ("Main Tracker ", ConnectionNames());
    CMOXZQDatabaseConfigurationList save;
    save.AddZQDatabaseConfigurationToList(Named("Web", 0));
    // This name already exists on the server. The next listing shows it once, so saving under a
    // known name updates that connection and does not add a second. Its order 9 puts it after
    // "Web" with order 0.
    save.AddZQDatabaseConfigurationToList(Named("Main Tracker", 9));
    ASSERT_EQ(0, m_comms.SaveZQDatabaseConfigurationsData(save));
    // Ordered by order number, whatever order the server keeps them in.
    EXPECT_EQ("Web Main Tracker ", ConnectionNames());

    CMOXZQDatabaseConfiguration* found = nullptr;
    // The name is given in lower case although it was saved as "Web", so the lookup has to ignore
    // case. The object is only the question: the answer comes back as a separate one, and both are
    // freed here.
    std::unique_ptr<CMOXZQDatabaseConfiguration> asked(Named("web", 0));
    ASSERT_EQ(0, m_comms.FetchZQDatabaseConfiguration(0xFFFFFFFFu, asked.get(), found));
    std::unique_ptr<CMOXZQDatabaseConfiguration> owned(found);
    ASSERT_TRUE(found != nullptr);
    EXPECT_EQ("tracker", Text(found->GetZQServerIP()));

    CMOXZQDatabaseConfigurationList remove, kept;
    remove.AddZQDatabaseConfigurationToList(Named("Web", 0));
    // The same list is sent twice. The first call removes "Web" and returns 0 with nothing in
    // kept; by the second the connection is gone, so the status is 16, and kept is still empty.
    EXPECT_EQ(0, m_comms.RemoveZQDatabaseConfigurationsData(remove, kept, false, CZQString()));
    EXPECT_EQ(0u, kept.GetCount());
    EXPECT_EQ(16, m_comms.RemoveZQDatabaseConfigurationsData(remove, kept, false, CZQString()));
    // Checks the server's own state after both removals: the failed second one took nothing else
    // away.
    EXPECT_EQ("Main Tracker ", ConnectionNames());
}

TEST_F(CommsIssueTrackerTest, ProjectsOfATrackerServer) {
    CZQDropdownData* projects = nullptr;
    CZQDropdownData* keys = nullptr;
    // Fills two drop-down lists, one with the projects and one with their keys. Both come back as
    // heap objects that the caller must free.
    ASSERT_EQ(0, m_comms.FetchZQDatabasesFromZQServer("tracker", "99", CZQString(), projects, keys));
    std::unique_ptr<CZQDropdownData> p(projects), k(keys);
    ASSERT_TRUE(projects && keys);
    EXPECT_EQ(3u, projects->GetCount());
    uint32_t id = 0;
    CZQString key;
    // Position and id are different things: the entry at position 1 carries id 3, together with
    // the key's text. Code that used the position as the id would pick another project.
    ASSERT_TRUE(keys->GetEntryAt(1, &id, key));
    EXPECT_EQ(3u, id);
    EXPECT_EQ("6f1c93e0-0003", Text(key));
    CZQDropdownData* none = nullptr;
    CZQDropdownData* noKeys = nullptr;
    // With port "0" the call fails with 16 and leaves both pointers null, so there is nothing to
    // free on this path.
    EXPECT_EQ(16, m_comms.FetchZQDatabasesFromZQServer("tracker", "0", CZQString(), none, noKeys));
    EXPECT_TRUE(none == nullptr && noKeys == nullptr);
}

TEST_F(CommsIssueTrackerTest, ItemsFiltersRulesAndViews) {
    CAttachItemIdentifierList ids;
    ids.AppendIdentifier(0, 1);
    ids.AppendIdentifier(0, 5);
    CMOXExpandedZQCoreItemRecordList records;
    ASSERT_EQ(0, m_comms.ConvertItemIDListToExpandedZQCoreItemRecordList("ann.tracker", "t-ann", ids, m_tracker,
                                                                        records));
    EXPECT_EQ(2u, records.GetCount());
    // An empty identifier list is a success that changes nothing: the two records of the call
    // before are still in the list, so the output is not cleared first.
    EXPECT_EQ(0, m_comms.ConvertItemIDListToExpandedZQCoreItemRecordList("ann.tracker", "t-ann",
                                                                        CAttachItemIdentifierList(), m_tracker,
                                                                        records));
    EXPECT_EQ(2u, records.GetCount());

    // One row is one FetchZQItemDataForAttach call with the status, item count, error text and
    // cookie it must leave. The filter decides the count: 0 finds one item, 0xFFFFFFFF finds both,
    // and with goTo set the numbers pick the item, so {2} finds one.
    struct Row {
        const char* what;
        uint32_t filter;
        std::initializer_list<uint32_t> numbers;
        bool goTo;
        const char* connection;
        uint8_t status;
        uint32_t count;
        const char* error;
        bool cookieTaken;  // the valid reply's cookie (the server's) replaces the one held
    } rows[] = {
        {"assigned to the user", 0, {}, false, "Main Tracker", 0, 1, "", true},
        {"not filtered", 0xFFFFFFFFu, {}, false, "Main Tracker", 0, 2, "", true},
        {"a named filter", 11, {}, false, "Main Tracker", 0, 2, "", true},
        {"go to a number", 0xFFFFFFFFu, {2}, true, "Main Tracker", 0, 1, "", true},
        {"go to a number nobody has",
         0xFFFFFFFFu,
         {77},
         true,
         "Main Tracker",
         15,
         0,
         "Brindel server does not support this functionality.",
         true},
        {"unknown connection", 0, {}, false, "Elsewhere", 16, 7, "Unknown tracker connection.", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CMOXZQDatabaseConfiguration connection;
        connection.SetConnectionName(r.connection);
        CAdvDynamicArray numbers;
        for (uint32_t n : r.numbers) numbers.AddUInt32(n);
        CMOXExpandedZQCoreItemRecordList found;
        // Seven blank records go in first so that the count shows what the call did to the list.
        // Rows whose reply was taken end with 1, 2 or, for the unknown number, 0, so the old
        // records were dropped. The unknown connection leaves all 7, so that failure does not
        // touch the caller's list.
        for (int i = 0; i < 7; ++i) found.AddZQItemRecordToList(new CMOXExpandedZQCoreItemRecord());
        CZQString error;
        // Set anew for every row, since an earlier row has already replaced it. Only then does
        // 0x1234 after the call prove that the reply's cookie was not taken.
        m_comms.SetIssueTrackerServerCookie(0x1234);
        EXPECT_EQ(r.status, m_comms.FetchZQItemDataForAttach(kDefect, "ann.tracker", "t-ann", connection, r.filter,
                                                             &numbers, r.goTo, found, error));
        EXPECT_EQ(r.count, found.GetCount());
        EXPECT_EQ(r.error, Text(error));
        // Status and cookie are separate matters: the row with status 15 still takes the server's
        // cookie, because its reply is valid and merely reports that nothing was found. The
        // unknown connection with status 16 keeps 0x1234.
        EXPECT_EQ(r.cookieTaken ? 0xFFFFFFFFu : 0x1234u, m_comms.GetIssueTrackerServerCookie());
    }

    CZQString error0;
    CMOXZQDefectFilterList* filters = nullptr;
    ASSERT_EQ(0, m_comms.GetBrindelDefectFilterList(filters, "ann.tracker", "t-ann", m_tracker));
    std::unique_ptr<CMOXZQDefectFilterList> ownedFilters(filters);
    ASSERT_TRUE(filters != nullptr);
    EXPECT_EQ(2u, filters->GetCount());

    CMOXZQDbConfigSecurityMapping security(7);
    // Set to true beforehand so that the false expected after the call can only have come from the
    // reply.
    security.SetElectronicSignatureRequired(true);
    ASSERT_EQ(0, m_comms.FetchZQCoreItemSecurity(kDefect, "ann.tracker", "t-ann", m_tracker, security, error0));
    EXPECT_FALSE(security.IsElectronicSignatureRequired());
    EXPECT_TRUE(security.IsActionAllowed(kDefect, 1));
    // The rights were asked for defects alone, so the mapping must still report the test case kind
    // as not set and not as refused.
    EXPECT_FALSE(security.IsSecuritySetForType(CMOXAttachAction::kItemKindTestCase));

    CMOXExpandedZQCoreItemRecordList listed;
    CMOXZQDefectFilterList* browserFilters = nullptr;
    CMOXZQDefectColumnUserSettings* columns = nullptr;
    CMOXZQDefectRenamableFields* terms = nullptr;
    CAdvDynamicArray offeredTypes;
    CZQSecurityInfoList* rights = nullptr;
    // Starts as the opposite of the expected answer, so an output that was never written would
    // fail the check at the end.
    bool signature = true;
    // One call that brings everything the item browser shows: items, filters, columns, field
    // names, offered item types and rights. Four of the results are heap objects handed to the
    // caller; the list, the array and the flag are filled in place.
    ASSERT_EQ(0, m_comms.FetchFullZQItemDataForVUDurIntegration(kDefect, "ann.tracker", "t-ann", m_tracker, listed,
                                                                browserFilters, columns, terms, offeredTypes, true,
                                                                rights, signature, error0));
    std::unique_ptr<CMOXZQDefectFilterList> f(browserFilters);
    std::unique_ptr<CMOXZQDefectColumnUserSettings> col(columns);
    std::unique_ptr<CMOXZQDefectRenamableFields> t(terms);
    std::unique_ptr<CZQSecurityInfoList> r(rights);
    EXPECT_EQ(2u, listed.GetCount());
    // Fatal, because the next line reads position 1 of the array. The same holds for the pointer
    // check below, which comes before the pointers are followed.
    ASSERT_EQ(3u, offeredTypes.GetCount());
    EXPECT_EQ(kDefect, offeredTypes.GetUInt32At(1));
    ASSERT_TRUE(browserFilters && columns && terms && rights);
    EXPECT_EQ(1u, columns->GetIndexOfPrimarySortColumn());
    EXPECT_EQ("Details", Text(terms->m_descriptionLabel));
    EXPECT_FALSE(signature);

    uint8_t flag = 0;
    CVRDate first, second;
    CListOfFieldDropdownList* values = nullptr;
    CZQString error;
    EXPECT_EQ(0, m_comms.FetchDefectSpecificData("ann.tracker", "t-ann", m_tracker, 1, flag, first, second, values,
                                                 error));
    EXPECT_EQ(1, flag);
    // The call succeeded and still gave no value list, so a caller has to allow for null even when
    // the status is 0.
    EXPECT_EQ(nullptr, values);

    // The workflow event the attach dialog offers, with its fields.
    CMOXZQProEventWithDisplayInfo* event = nullptr;
    uint32_t value = 0;
    // The call before left this at 1, and 1 is also the value expected below, so without the reset
    // the check would prove nothing.
    flag = 0;
    ASSERT_EQ(0, m_comms.FetchMOXZQProEventWithDisplayInfo("ann.tracker", "t-ann", m_tracker, event, error, flag,
                                                           value));
    // Owned here only until it is released to the holder further down. The raw pointer stays in
    // use for the comparisons.
    std::unique_ptr<CMOXZQProEventWithDisplayInfo> ownedEvent(event);
    ASSERT_NE(nullptr, event);
    EXPECT_EQ("Fix", Text(event->m_eventName));
    EXPECT_EQ(2u, event->m_event.m_resultingState);
    ASSERT_EQ(5u, event->m_fieldDefinitions.GetCount());
    EXPECT_TRUE(event->m_fieldDefinitions.FetchFieldDefinitionByFieldID(5)->m_required);
    EXPECT_NE(nullptr, event->m_fieldSecurity);
    EXPECT_EQ(1u, event->m_fieldDefinitions.GetCustomFieldsCount());
    EXPECT_EQ(2u, event->m_stateChoices.GetCount());
    EXPECT_EQ(1, flag);
    EXPECT_EQ(3u, value);
    // The attach dialog keeps it with the two values; destroying that deletes it.
    CMOXZQProEventWithDisplayInfoPlus kept(ownedEvent.release(), value, flag != 0);
    // release() emptied ownedEvent, so the holder is now the single owner and the event is freed
    // once, when kept goes at the end of the test.
    EXPECT_EQ(event, kept.m_event.get());
    EXPECT_TRUE(kept.m_keepEventDate);
    // A holder built without arguments has a null event, so its users must test for that before
    // following it.
    EXPECT_EQ(nullptr, CMOXZQProEventWithDisplayInfoPlus().m_event);
    CMOXZQDatabaseConfiguration unknown;
    unknown.SetConnectionName("Nowhere");
    // event still points at the object that kept owns. The failed call sets it to null, which
    // loses nothing because ownership had already moved. A caller whose only pointer this was
    // would have to free the event first.
    EXPECT_EQ(16, m_comms.FetchMOXZQProEventWithDisplayInfo("ann.tracker", "t-ann", unknown, event, error, flag,
                                                            value));
    EXPECT_EQ(nullptr, event);
    EXPECT_EQ("Unknown tracker connection.", Text(error));

    CMOXRequestFetchZQDefectViewByDefectIdResp* view = nullptr;
    ASSERT_EQ(0, m_comms.GetMOXViewZQDefectDlg(1, "ann.tracker", "t-ann", m_tracker, view));
    std::unique_ptr<CMOXRequestFetchZQDefectViewByDefectIdResp> ownedView(view);
    ASSERT_TRUE(view != nullptr);
    // The item's data names it in the view's title; the package holds the forms.
    EXPECT_NE(std::string::npos,
              Text(view->m_defectData).find("<window-title>View Defect #1: Crash on save</window-title>"));
    // A find result of 0 means the package begins with this text, which is stricter than only
    // containing it.
    EXPECT_EQ(0u, Text(view->m_formPackage).find("<?xml version=\"1.0\" encoding=\"UTF-8\"?><vr-ui-interface>"));
    CMOXRequestFetchZQDefectViewByDefectIdResp* missing = nullptr;
    // An item number nobody has gives 6 here, not the 16 used for an unknown connection, so
    // callers can tell the two apart. The object is deleted whatever the status; deleting null
    // does nothing.
    EXPECT_EQ(6, m_comms.GetMOXViewZQDefectDlg(99, "ann.tracker", "t-ann", m_tracker, missing));
    delete missing;
}

namespace {

// While it lives, replies of Request's type are read as a bare server reply
// (another class than the request's own); then Reply is read again.
template <class Request, class Reply>
struct ReadBare {
    // Takes the registered maker out and puts in one that builds the base reply class under the
    // same type number. The server is not involved: it sends its normal reply, and only the class
    // the client reads it into changes.
    ReadBare() {
        CZQRequestFactory::Unregister(CZQRequestFactory::kResponse, Request::kType);
        CZQRequestFactory::Register(CZQRequestFactory::kResponse, Request::kType,
                                    []() -> CZQRequest* { return new CZQServerRequestResponse(Request::kType); });
    }
    // The factory is reached through static calls, so its registrations are shared by the whole
    // process. Without this step later tests would go on reading bare replies of this type.
    ~ReadBare() {
        CZQRequestFactory::Unregister(CZQRequestFactory::kResponse, Request::kType);
        CZQRequestFactory::Register(CZQRequestFactory::kResponse, Request::kType,
                                    []() -> CZQRequest* { return new Reply(); });
    }
};

}  // namespace

// An item reply of another class is a failure (16), and the tracker cookie
// of the last reply that answered stays for the check-in.
TEST_F(CommsIssueTrackerTest, AnItemReplyOfAnotherClassFailsAndKeepsTheCookie) {
    CZQString error;
    {
        // Each block sets the cookie, swaps one reply class and makes one call. The closing brace
        // ends the swap before the next block begins, so only one request type is affected at a
        // time.
        m_comms.SetIssueTrackerServerCookie(0x1234);
        ReadBare<CMOXRequestFetchZQCoreItemSecurity, CMOXRequestFetchZQCoreItemSecurityResp> bare;
        CMOXZQDbConfigSecurityMapping security(7);
        EXPECT_EQ(16, m_comms.FetchZQCoreItemSecurity(kDefect, "ann.tracker", "t-ann", m_tracker, security, error));
        EXPECT_EQ(0x1234u, m_comms.GetIssueTrackerServerCookie());
    }
    {
        m_comms.SetIssueTrackerServerCookie(0x1234);
        ReadBare<CMOXRequestFetchDefectSpecificDataForVUDurIntegration,
                 CMOXRequestFetchDefectSpecificDataForVUDurIntegrationResp>
            bare;
        uint8_t flag = 0;
        CVRDate first, second;
        CListOfFieldDropdownList* values = nullptr;
        EXPECT_EQ(16, m_comms.FetchDefectSpecificData("ann.tracker", "t-ann", m_tracker, 1, flag, first, second,
                                                      values, error));
        // Freed whatever the call did with it, as the test does not rely on it being null after a
        // failure.
        delete values;
        EXPECT_EQ(0x1234u, m_comms.GetIssueTrackerServerCookie());
    }
    {
        m_comms.SetIssueTrackerServerCookie(0x1234);
        ReadBare<CMOXRequestFetchZQCoreItemDataForAttach, CMOXRequestFetchZQCoreItemDataForAttachResp> bare;
        CAdvDynamicArray numbers;
        numbers.AddUInt32(1);
        CMOXExpandedZQCoreItemRecordList found;
        EXPECT_EQ(16, m_comms.FetchZQItemDataForAttach(kDefect, "ann.tracker", "t-ann", m_tracker, 0, &numbers,
                                                       false, found, error));
        EXPECT_EQ(0x1234u, m_comms.GetIssueTrackerServerCookie());
    }
    // Read as their own class again, they answer.
    CMOXZQDbConfigSecurityMapping security(7);
    // The same communications object still works after three failed replies, and the swapped
    // registration has been put back when its block ended.
    EXPECT_EQ(0, m_comms.FetchZQCoreItemSecurity(kDefect, "ann.tracker", "t-ann", m_tracker, security, error));
}

// When the connect fails (a refused logon, the server gone), the item
// fetches send all the same: the request finds no connection (255), and the
// last error is still the connect's own text. The connection methods, and an
// item conversion with nothing to send, give the connect's status.
TEST_F(CommsIssueTrackerTest, ItemFetchesWithoutAConnectionGive255WithTheConnectText) {
    // The refused logon has to come first, because it needs a running server and the second pass
    // stops it for good. The wrong password set in the first pass stays in force for the second,
    // where no logon is reached any more.
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "server gone" : "logon refused");
        if (gone) {
            m_server.Stop();
        } else {
            ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann",
                                                         "wrong", "tests", false, false, false));
        }
        // Connects once by hand to learn the status and the text that this kind of failure gives;
        // the rows are compared with these and not with fixed values. The disconnect pairs with
        // the connect, so that the use count checks below start from zero.
        const uint8_t connect = m_comms.ServerConnect(false);
        const CZQString connectText = m_comms.GetLastErrorMessage();
        m_comms.ServerDisconnect(false);
        ASSERT_NE(0, connect);
        // A refused logon leaves a text, and a server that is gone leaves none. Either way the
        // rows must show exactly the same, empty or not.
        EXPECT_EQ(gone, connectText.IsEmpty()) << Text(connectText);
        CZQString error;
        CMOXZQDbConfigSecurityMapping security(7);
        CMOXExpandedZQCoreItemRecordList records;
        CAdvDynamicArray numbers;
        numbers.AddUInt32(1);
        // The two lists separate the paths of one method: with an identifier there is a request to
        // send and the status is 255, with none it ends with the connect's own status.
        CAttachItemIdentifierList none, one;
        one.AppendIdentifier(kDefect, 1);
        // The calls are lambdas that capture this pass's locals by reference, so the table is
        // built and run within the same turn of the loop. Each returns only the status; the
        // pointers they fill are local to them.
        struct Row {
            const char* what;
            std::function<uint8_t()> call;
            uint8_t status;
        } rows[] = {
            {"item security",
             [&] { return m_comms.FetchZQCoreItemSecurity(kDefect, "u", "p", m_tracker, security, error); },
             255},
            {"items for attach",
             [&] {
                 return m_comms.FetchZQItemDataForAttach(kDefect, "u", "p", m_tracker, 0, &numbers, false,
                                                         records, error);
             },
             255},
            {"full item data",
             [&] {
                 CMOXZQDefectFilterList* filters = nullptr;
                 CMOXZQDefectColumnUserSettings* columns = nullptr;
                 CMOXZQDefectRenamableFields* terms = nullptr;
                 CZQSecurityInfoList* rights = nullptr;
                 CAdvDynamicArray ids;
                 bool signature = false;
                 return m_comms.FetchFullZQItemDataForVUDurIntegration(kDefect, "u", "p", m_tracker, records,
                                                                       filters, columns, terms, ids, true,
                                                                       rights, signature, error);
             },
             255},
            {"workflow event",
             [&] {
                 CMOXZQProEventWithDisplayInfo* event = nullptr;
                 uint8_t flag = 0;
                 uint32_t value = 0;
                 return m_comms.FetchMOXZQProEventWithDisplayInfo("u", "p", m_tracker, event, error, flag,
                                                                  value);
             },
             255},
            {"item-specific data",
             [&] {
                 uint8_t flag = 0;
                 CVRDate first, second;
                 CListOfFieldDropdownList* values = nullptr;
                 return m_comms.FetchDefectSpecificData("u", "p", m_tracker, 1, flag, first, second, values,
                                                        error);
             },
             255},
            {"tracker projects",
             [&] {
                 CZQDropdownData *projects = nullptr, *keys = nullptr;
                 return m_comms.FetchZQDatabasesFromZQServer("tracker", "99", CZQString(), projects, keys);
             },
             255},
            {"identifiers to records",
             [&] {
                 return m_comms.ConvertItemIDListToExpandedZQCoreItemRecordList("u", "p", one, m_tracker,
                                                                                records);
             },
             255},
            {"no identifiers",
             [&] {
                 return m_comms.ConvertItemIDListToExpandedZQCoreItemRecordList("u", "p", none, m_tracker,
                                                                                records);
             },
             connect},
            {"connection list",
             [&] {
                 CMOXZQDatabaseConfigurationList* list = nullptr;
                 return m_comms.FetchZQDatabaseConfigurationsData(list);
             },
             connect},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            // All rows share this string by reference. It is emptied before each call, so any text
            // found afterwards was put there by that row.
            error = CZQString();
            EXPECT_EQ(row.status, row.call());
            EXPECT_EQ(Text(connectText), Text(m_comms.GetLastErrorMessage()));
            // Out error texts come only from a reply.
            EXPECT_EQ("", Text(error));
            // Every call must give back its hold on the connection even when connecting failed, so
            // the count is checked after each row, where a leftover can be traced to the call that
            // caused it.
            EXPECT_EQ(0, m_comms.GetUseCount());
        }
    }
}

// A reply to the request itself, marked failed with status 0, does not pass
// as valid: 16, with the reply's own text, and the cookie held stays.
TEST(CommsIssueTrackerFlaggedReplies, AFailedReplyWithStatusZeroGives16AndItsText) {
    // Does not use the fixture, since the fault switches have to be on the server's command line
    // when it starts.
    tmoxtest::DevServer server;
    // Three request types are marked, one for each failing call below: items for attach, item
    // security and the connection listing. Requests of other types are answered normally, which
    // the last call relies on.
    ASSERT_TRUE(server.Start({"--user", "ann:secret", "--fault", "flagged-type=1554", "--fault",
                              "flagged-type=1784", "--fault", "flagged-type=1563"}))
        << server.error();
    tmoxtest::NoCommsCache cache;
    CMOXComms comms;
    comms.SetReplyWaitSeconds(10);
    comms.SetCacheManager(&cache);
    ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret", "tests",
                                               false, false, false));
    CMOXZQDatabaseConfiguration tracker;
    tracker.SetConnectionName("Main Tracker");
    // Builds the text the server sends with a marked reply, so type 1554 gives "Fault switch:
    // flagged reply for request type 1554." Using each request's kType ties the expectation to the
    // request that was really sent.
    const auto text = [](uint16_t type) {
        return "Fault switch: flagged reply for request type " + std::to_string(type) + ".";
    };

    comms.SetIssueTrackerServerCookie(0x1234);
    CZQString error;
    CAdvDynamicArray numbers;
    numbers.AddUInt32(1);
    CMOXExpandedZQCoreItemRecordList found;
    EXPECT_EQ(16, comms.FetchZQItemDataForAttach(kDefect, "ann.tracker", "t-ann", tracker, 0, &numbers, false,
                                                 found, error));
    EXPECT_EQ(text(CMOXRequestFetchZQCoreItemDataForAttach::kType), Text(error));
    EXPECT_EQ(0u, found.GetCount());
    // Unlike the status 15 answer in the filter table, a reply marked as failed is not valid, so
    // its cookie is not taken over.
    EXPECT_EQ(0x1234u, comms.GetIssueTrackerServerCookie());

    error = CZQString();
    CMOXZQDbConfigSecurityMapping security(7);
    EXPECT_EQ(16, comms.FetchZQCoreItemSecurity(kDefect, "ann.tracker", "t-ann", tracker, security, error));
    EXPECT_EQ(text(CMOXRequestFetchZQCoreItemSecurity::kType), Text(error));
    EXPECT_EQ(0x1234u, comms.GetIssueTrackerServerCookie());

    // A connection listing likewise, with nothing handed over.
    CMOXZQDatabaseConfigurationList* list = reinterpret_cast<CMOXZQDatabaseConfigurationList*>(1);
    // The pointer starts as a non-null value that is never followed. Null afterwards therefore
    // shows that the call cleared it itself, which a null start could not show.
    EXPECT_EQ(16, comms.FetchZQDatabaseConfigurationsData(list));
    EXPECT_EQ(nullptr, list);

    // A request not flagged answers as ever.
    CMOXZQDefectFilterList* filters = nullptr;
    EXPECT_EQ(0, comms.GetBrindelDefectFilterList(filters, "ann.tracker", "t-ann", tracker))
        << Text(comms.GetLastErrorMessage());
    delete filters;
}

TEST_F(CommsIssueTrackerTest, ExternalTrackerOperations) {
    // Starts with a text on purpose: a successful call has to empty it, so a caller never shows an
    // error left from earlier.
    CZQString error = "old text";
    CMOXExternalIssueConnectionList* connections = nullptr;
    ASSERT_EQ(0, m_comms.GetExternalIssueConnectionList("ann.ext", "pw", connections, error));
    std::unique_ptr<CMOXExternalIssueConnectionList> c(connections);
    EXPECT_EQ("", Text(error));
    ASSERT_TRUE(connections && connections->GetCount() == 1);

    // A null list and an empty one are different results, so the count is held as a signed number:
    // -1 stands for a null pointer, 0 would be a list without issues. The failing filter must give
    // null together with the server's text.
    struct Row {
        const char* filter;
        uint8_t status;
        int count;  // -1: no list
        const char* error;
    } rows[] = {{"Mine", 0, 1, ""}, {"All", 0, 2, ""}, {"Nobody's", 16, -1, "Unknown external issue filter."}};
    for (const Row& r : rows) {
        CMOXExternalIssueItemList* issues = nullptr;
        EXPECT_EQ(r.status, m_comms.GetExternalIssueItemList("ann.ext", "pw", "Jira Cloud", r.filter, issues, error));
        std::unique_ptr<CMOXExternalIssueItemList> owned(issues);
        EXPECT_EQ(r.count, issues ? static_cast<int>(issues->GetCount()) : -1) << r.filter;
        EXPECT_EQ(r.error, Text(error)) << r.filter;
    }

    CZQStringList ids;
    ids.AddStringToList("J-1");
    CMOXExternalIssueItem* issue = nullptr;
    CMOXExternalIssueCustomFieldList* fields = nullptr;
    // Returns the issue and its custom fields as two heap objects for the caller. The fields are
    // kept because the workflow check below takes them as input.
    ASSERT_EQ(0, m_comms.GetExternalIssueCustomFields("ann.ext", "pw", "Jira Cloud", &ids, true, issue, fields, error));
    std::unique_ptr<CMOXExternalIssueItem> ownedIssue(issue);
    std::unique_ptr<CMOXExternalIssueCustomFieldList> ownedFields(fields);
    ASSERT_TRUE(issue && fields);
    EXPECT_EQ("Login fails", Text(issue->m_summary));
    EXPECT_EQ(1u, ids.GetCount());  // lent, not taken

    // Starts as true so that the false expected below must have been written by the call.
    bool valid = true;
    CZQString message;
    CZQStringList closed;
    closed.AddStringToList("J-2");
    // The status and the verdict are separate. The call returns 0 because the question was
    // answered, while valid and the message say that J-2 cannot be fixed. A caller that looked
    // only at the status would go on with the fix.
    EXPECT_EQ(0, m_comms.ExternalIssueValidateFixWorkflow("ann.ext", "pw", "Jira Cloud", &closed, fields, valid,
                                                          message));
    EXPECT_FALSE(valid);
    EXPECT_EQ("J-2 cannot be fixed in its workflow.", Text(message));

    CMOXExternalIssueAttachmentList attachments;
    // Two attachments that differ only in their issue, so a different outcome can only be due to
    // the issue. Each file goes into its attachment's list and each attachment into the outer
    // list, and neither is deleted here.
    for (const char* id : {"J-1", "J-2"}) {
        auto* a = new CMOXExternalIssueAttachment();
        a->m_connectionName = "Jira Cloud";
        a->m_issueID = id;
        auto* file = new CMOXExternalIssueFileAttachment();
        file->m_branch = "Main";
        file->m_repository = "Main/src";
        file->m_fileName = "a.txt";
        file->m_version = 2;
        a->m_files.AddFileAttachmentToList(file);
        attachments.AddIssueAttachmentToList(a);
    }
    CMOXExternalIssueFailedAttachmentList* failed = nullptr;
    // Also returns 0 when part of the work failed. J-1 is attached and J-2 is not, and the failed
    // list names only J-2, so the caller must read that list to know which links were made.
    ASSERT_EQ(0, m_comms.ExternalIssueProcessAttachments("ann.ext", "pw", "Main", &attachments, failed, error,
                                                         0xFFFFFFFFu, 0));
    std::unique_ptr<CMOXExternalIssueFailedAttachmentList> ownedFailed(failed);
    ASSERT_TRUE(failed && failed->GetCount() == 1);
    EXPECT_EQ("J-2", Text(failed->FetchFailedAttachmentAt(1)->m_issueID));

    CMOXExternalIssuePluginList* plugins = nullptr;
    ASSERT_EQ(0, m_comms.GetExternalIssuePluginList(false, plugins));
    std::unique_ptr<CMOXExternalIssuePluginList> ownedPlugins(plugins);
    ASSERT_TRUE(plugins && plugins->GetCount() == 1);
}

TEST_F(CommsIssueTrackerTest, LinksAreMadeSeenFromBothSidesAndRemoved) {
    // One list carries both sorts of action. The first argument selects the constructor: a path
    // makes a file action, and the unsigned 12u makes a changelist action. 101 and 102 are the
    // item record ids, so each change is linked to an item of its own.
    CMOXAttachActionList attach;
    auto* file = new CMOXAttachAction(CZQString("Main::/src/a.txt"), 101);
    file->m_version = 1;
    file->m_mainline = "Main";
    file->m_trackerDatabase = m_tracker;
    attach.AddAttachActionToList(file);
    auto* changelist = new CMOXAttachAction(12u, 102, CZQString("Main"));
    changelist->m_trackerDatabase = m_tracker;
    attach.AddAttachActionToList(changelist);
    // Set to a value other than 0 so that the check below shows the call wrote it. Attaching
    // reports twice, through the return value and through this status, and both have to be 0.
    uint8_t attachStatus = 9;
    CZQString attachError;
    ASSERT_EQ(0, m_comms.AttachToBrindel(attach, CMOXFixDefectActionList(), attachStatus, attachError, 0));
    EXPECT_EQ(0, attachStatus);
    // Null means there are no event actions to save, and that counts as success.
    EXPECT_EQ(0, m_comms.SaveBrindelEventActions(nullptr));

    // From the branch: the items with links.
    CZQStringList* items = nullptr;
    CAdvDynamicArray* ids = nullptr;
    // The texts and the record ids come in two lists that match by position: entry 1 is "Tracker
    // Sample:1" with id 101. The text is the tracker database's name, a colon and the item's
    // number, which is not the record id.
    ASSERT_EQ(0, m_comms.GetZQCoreItemListForBranch("Main", "", kDefect, items, ids, 1));
    std::unique_ptr<CZQStringList> ownedItems(items);
    std::unique_ptr<CAdvDynamicArray> ownedIds(ids);
    ASSERT_TRUE(items && ids);
    ASSERT_EQ(2u, items->GetCount());
    EXPECT_EQ("Tracker Sample:1", Text(*items->GetStringAt(1)));
    EXPECT_EQ(101u, ids->GetUInt32At(1));

    // From the item: its file versions, the branches and the track-changes lines.
    CMOXChangeObjectList* changes = nullptr;
    // The item is named by title and number here. Number 1 is record 101, so only the file comes
    // back; the changelist was attached to record 102.
    ASSERT_EQ(0, m_comms.GetChangeObjectListForZQCoreItem("Main", "Crash on save:1", kDefect, 1, changes));
    std::unique_ptr<CMOXChangeObjectList> ownedChanges(changes);
    ASSERT_TRUE(changes && changes->GetCount() == 1);
    EXPECT_EQ("Main::/src/a.txt", Text(changes->FetchChangeObjectAt(1)->m_filePath));
    CAdvDynamicArray* branches = nullptr;
    CAdvDynamicArray* second = nullptr;
    ASSERT_EQ(0, m_comms.GetBranchListForZQCoreItem("Main", m_tracker, kDefect, 1, branches, second));
    std::unique_ptr<CAdvDynamicArray> ownedBranches(branches);
    std::unique_ptr<CAdvDynamicArray> ownedSecond(second);
    ASSERT_TRUE(branches != nullptr && second != nullptr);
    ASSERT_EQ(1u, branches->GetCount());
    // Compared with the named constant: the mainline itself is reported as a branch under this
    // reserved record id.
    EXPECT_EQ(CMOXBranch::kMainlineRecordID, branches->GetUInt32At(1));
    ASSERT_EQ(1u, second->GetCount());
    EXPECT_EQ(1u, second->GetUInt32At(1));
    CZQStringList* lines = nullptr;
    uint32_t count = 0;
    // Tracked by the item's tracker database and number: the mainline holds
    // the linked version.
    ASSERT_EQ(0, m_comms.GetTrackChangesList("Main", "Main", "Tracker Sample", 1, 1, lines, &count, nullptr));
    std::unique_ptr<CZQStringList> ownedLines(lines);
    ASSERT_TRUE(lines != nullptr);
    EXPECT_EQ(1u, count);
    ASSERT_EQ(1u, lines->GetCount());
    // One line is the branch, a carriage return, then the file and its version. The path is
    // written as Main/src/a.txt here, whereas the link itself uses the form Main::/src/a.txt.
    EXPECT_EQ("Main\rMain/src/a.txt (version 1)", Text(*lines->GetStringAt(1)));

    // Detaching the changelist leaves the file's link.
    CMOXDetachActionList detach;
    // Record id, changelist id and connection repeat those of the attach action above, and
    // together they name the link to remove.
    auto* d = new CMOXDetachAction();
    d->m_recordID = 102;
    d->m_changelistID = 12;
    d->m_connection = m_tracker;
    detach.AddDetachActionToList(d);
    ASSERT_EQ(0, m_comms.DetachChangelistFromDefects(detach, "ann.tracker", "t-ann", 0));
    CZQStringList* after = nullptr;
    CAdvDynamicArray* afterIds = nullptr;
    ASSERT_EQ(0, m_comms.GetZQCoreItemListForBranch("Main", "", kDefect, after, afterIds, 1));
    std::unique_ptr<CZQStringList> ownedAfter(after);
    std::unique_ptr<CAdvDynamicArray> ownedAfterIds(afterIds);
    ASSERT_TRUE(after != nullptr);
    // The branch had two linked items before. With the link of record 102 gone, one is left.
    EXPECT_EQ(1u, after->GetCount());
}

// Attach actions of two connections, A, B, A (and one without an item):
// two requests, A's first with both of its items; records paired with their
// connections; each connection's rights cached.
TEST(CommsIssueTrackerConversion, AttachActionsBecomeRecordsOnePerConnection) {
    // Declared before the server, so that it is destroyed after it and the directory outlives the
    // server that writes its log there.
    tmoxtest::TempDir dir;
    const std::string log = dir.file("requests.log");
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--user", "ann:secret", "--fault", "record=" + log})) << server.error();
    tmoxtest::NoCommsCache cache;
    CMOXComms comms;
    comms.SetReplyWaitSeconds(10);
    comms.SetCacheManager(&cache);
    ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret", "tests",
                                               false, false, false));
    CMOXZQDatabaseConfigurationList save;
    // A new server knows only "Main Tracker". The second connection has to be saved first, or the
    // request for its items would fail as an unknown connection.
    save.AddZQDatabaseConfigurationToList(Named("Web", 0));
    ASSERT_EQ(0, comms.SaveZQDatabaseConfigurationsData(save));

    // The record ids 7 and 8 are set by hand because the rights list is keyed by them: the checks
    // below ask for rights by 7 and 8, not by name.
    CMOXZQDatabaseConfiguration a, b;
    a.SetConnectionName("Main Tracker");
    a.SetDBRecordID(7);
    b.SetConnectionName("Web");
    b.SetDBRecordID(8);
    // The order A, B, A shows that actions of one connection are gathered even when they are not
    // next to each other. The last row has 0xFFFFFFFF as its record id, which stands for no item,
    // so four actions give three records.
    const struct {
        const CMOXZQDatabaseConfiguration* connection;
        uint32_t kind;
        uint32_t recordID;
    } actions[] = {{&a, kDefect, 101},
                   {&b, CMOXAttachAction::kItemKindTestCase, 105},
                   {&a, CMOXAttachAction::kItemKindRequirement, 109},
                   {&a, kDefect, 0xFFFFFFFFu}};
    CMOXAttachActionList list;
    for (const auto& row : actions) {
        auto* action = new CMOXAttachAction(CZQString("Main::/src/a.txt"), static_cast<int32_t>(row.recordID));
        action->m_itemKind = row.kind;
        action->m_trackerDatabase = *row.connection;
        list.AddAttachActionToList(action);
    }
    CMOXExpandedZQRecordWithConfigList records;
    CMOXZQDbConfigSecurityMappingList rights;
    ASSERT_EQ(0, comms.ConvertAttachActionListToExpandedZQCoreItemRecordList("ann.tracker", "t-ann", list, records,
                                                                            rights))
        << Text(comms.GetLastErrorMessage());

    ASSERT_EQ(3u, records.GetCount());
    // The records follow the connections and not the actions: 101 and 109 of the first connection,
    // then 105 of the second, although the actions ran 101, 105, 109.
    EXPECT_EQ(101u, records.GetZQRecordWithConfig(1)->m_recordId);
    EXPECT_EQ(109u, records.GetZQRecordWithConfig(2)->m_recordId);
    EXPECT_EQ(105u, records.GetZQRecordWithConfig(3)->m_recordId);
    EXPECT_EQ("Web", Text(records.GetZQRecordWithConfig(3)->m_connection.GetConnectionName()));
    EXPECT_TRUE(records.FindZQRecord(a, CMOXAttachAction::kItemKindRequirement, 109) != nullptr);
    // Record 101 of this kind is in the list, but under the other connection. A record is found
    // only if connection, kind and id all match, because two trackers may use the same id.
    EXPECT_EQ(nullptr, records.FindZQRecord(b, kDefect, 101));
    // One entry per connection and not per kind: the first connection has items of two kinds and
    // still counts once.
    EXPECT_EQ(2u, rights.GetCount());
    EXPECT_TRUE(rights.IsSecuritySetForType(7, kDefect));
    EXPECT_TRUE(rights.IsSecuritySetForType(8, CMOXAttachAction::kItemKindTestCase));

    const std::string all = tmoxtest::TempDir::read(log);
    size_t requests = 0;
    // Counts log lines that start with the request type. The first search has no line break in
    // front, so a request on the very first line is found too; the later ones ask for the break,
    // so they match only at the start of a line. Two requests give two hits, then npos ends the
    // loop.
    for (size_t at = all.find("1554 "); at != std::string::npos; at = all.find("\n1554 ", at + 1)) ++requests;
    EXPECT_EQ(2u, requests);

    // A second pick of A's defects 101 and 102, taken over as the attach
    // dialog takes the browser's: the item already held stays with the pick,
    // the other moves; the rights move and the held flag stays.
    CMOXAttachActionList again;
    for (uint32_t recordID : {101u, 102u}) {
        auto* action = new CMOXAttachAction(CZQString("Main::/src/b.txt"), static_cast<int32_t>(recordID));
        action->m_itemKind = kDefect;
        action->m_trackerDatabase = a;
        again.AddAttachActionToList(action);
    }
    CMOXExpandedZQRecordWithConfigList picked;
    CMOXZQDbConfigSecurityMappingList pickedRights;
    ASSERT_EQ(0, comms.ConvertAttachActionListToExpandedZQCoreItemRecordList("ann.tracker", "t-ann", again, picked,
                                                                            pickedRights));
    ASSERT_EQ(2u, picked.GetCount());
    records.StealZQRecordsFromList(picked);
    ASSERT_EQ(4u, records.GetCount());
    // The record that moved is added behind the three already held, so positions 1 to 3 stay as
    // they were.
    EXPECT_EQ(102u, records.GetZQRecordWithConfig(4)->m_recordId);
    ASSERT_EQ(1u, picked.GetCount());
    EXPECT_EQ(101u, picked.GetZQRecordWithConfig(1)->m_recordId);
    // Set on the holding list before the rights are moved, so that true afterwards shows the move
    // does not overwrite it.
    rights.SetElectronicSignatureRequired(7, true);
    rights.StealCachedSecurity(pickedRights);
    EXPECT_TRUE(rights.IsSecuritySetForType(7, kDefect));
    EXPECT_TRUE(rights.IsElectronicSignatureRequired(7));
    EXPECT_FALSE(pickedRights.IsSecuritySetForType(7, kDefect));
}

// The two track-changes forms and the changelist form of the fix actions'
// save as they go on the wire: the branch before the mainline, the change
// objects only in their own form (a copy; none given, an empty list); a
// refused save leaves its status, and the server's text for ResultOf.
TEST(CommsTrackChangesAndFixActions, FormsOnTheWire) {
    // Supplies the server arguments that switch on recording, and later gives the bytes of the
    // last request of a type as hex text. Those arguments must be added before the server starts.
    tmoxtest::RequestRecord record;
    std::vector<std::string> args = {"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                     "file Main/a.txt text 1 1000 one\\n", "--line", "branch Dev Main",
                                     "--line", "label Rel Main/a.txt 1", "--fault", "error-type=1657:1"};
    for (const std::string& a : record.ServerArgs()) args.push_back(a);
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start(args)) << server.error();
    tmoxtest::NoCommsCache cache;
    CMOXComms comms;
    comms.SetReplyWaitSeconds(10);
    comms.SetCacheManager(&cache);
    ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret", "tests",
                                               false, false, false));
    using tmoxtest::TextHex;
    CMOXChangeObjectList changes;
    changes.AddChangeObject(new CMOXChangeObject("Main", "Dev", CMOXChangeObject::kNoID, "Main/a.txt", 0, 0,
                                                 kMOXFileTypeUnknown, nullptr));
    // The list is written by its own method, and the buffer's header is skipped so that only its
    // content is left. The expected bytes below therefore follow the list's format by themselves
    // if that changes.
    CZQReqBuffer written;
    ASSERT_TRUE(changes.WriteToReqBuffer(written));
    const std::string changesHex =
        tmoxtest::BytesHex(written.GetData() + CZQReqBuffer::kHeaderSize, written.GetDetailLength());
    // Each row gives one call and the exact bytes it must send: three texts, a 16-bit kind, a
    // 32-bit id, one byte for the form, and in the object form the list. Numbers are sent low byte
    // first, so kind 2 is "0200" and id 7 is "07000000". The object form sends 0 and ffffffff as
    // kind and id whatever the row holds.
    const struct {
        const char* what;
        bool objectForm;
        const CMOXChangeObjectList* changes;  // the change-object form's
        const char* text;                     // the other form's text, kind and id
        int16_t kind;
        uint32_t id;
        std::string bytes;
    } rows[] = {
        {"by a label's id", false, nullptr, "", 2, 1,
         TextHex("Dev") + TextHex("Main") + TextHex("") + "0200" + "01000000" + "00"},
        {"by an item of a connection", false, nullptr, "Main Tracker", 1, 7,
         TextHex("Dev") + TextHex("Main") + TextHex("Main Tracker") + "0100" + "07000000" + "00"},
        {"by change objects", true, &changes, "", 0, 0,
         TextHex("Dev") + TextHex("Main") + TextHex("") + "0000" + "ffffffff" + "01" + changesHex},
        {"by no change objects", true, nullptr, "", 0, 0,
         TextHex("Dev") + TextHex("Main") + TextHex("") + "0000" + "ffffffff" + "01" + "00000000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CZQStringList* lines = nullptr;
        uint32_t count = 0;
        // The two forms are overloads: one takes a list of change objects, which may be null, the
        // other a text, a kind and an id. The row's flag decides which is called, since a null
        // list cannot tell the forms apart.
        const uint8_t status =
            row.objectForm ? comms.GetTrackChangesList("Main", "Dev", row.changes, lines, &count, nullptr)
                           : comms.GetTrackChangesList("Main", "Dev", row.text, row.kind, row.id, lines, &count,
                                                       nullptr);
        std::unique_ptr<CZQStringList> owned(lines);
        EXPECT_EQ(0, status) << Text(comms.GetLastErrorMessage());
        // Read directly after the call, because only the last request of this type can be asked
        // for.
        EXPECT_EQ(row.bytes, record.Last(CMOXRequestGetTrackChangesList::kType));
    }
    // The request sent a copy: the caller's list is as it was.
    ASSERT_EQ(1u, changes.GetCount());
    EXPECT_EQ("Main/a.txt", Text(changes.FetchChangeObjectAt(1)->m_filePath));

    // The changelist form: no actions (a 16-bit presence 0), to-changelist
    // 1, the changelist's id and the mainline.
    EXPECT_EQ(0, comms.SaveBrindelEventActionsToChangelist(nullptr, "Main", 12));
    // Adjacent literals are joined before the mainline's text is added: presence 0, the byte 01,
    // then changelist 12 as 0c000000.
    EXPECT_EQ("0000" "01" "0c000000" + TextHex("Main"), record.Last(CMOXRequestSaveBrindelEventActions::kType));
    // The same save once more. The server answers the first one and refuses this one, so the order
    // of the two calls matters. ResultOf pairs the returned status with the error text the
    // communications object holds at that moment.
    const CMOXResult refused = comms.ResultOf(comms.SaveBrindelEventActionsToChangelist(nullptr, "Main", 12));
    EXPECT_EQ(16, refused.status);
    EXPECT_EQ("Fault switch: error reply for request type 1657.", Text(refused.text));
}

namespace {

// The settings request as the caller fills it: the whole reply is handed
// over, the caller's to free; a reply of another class is not.
TEST(CommsIssueTrackerSettings, ACallerBuiltRequestGetsTheWholeReply) {
    tmoxtest::DevServer server;
    // The integration line gives Main/src settings of its own: fixed, the modes 3, 2 and 1 for
    // defects, requirements and test cases, then the connection's name. The checks below expect
    // these values back.
    ASSERT_TRUE(server.Start({"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                              "file Main/src/a.txt text 1 1000 one\\n", "--line",
                              "integration Main/src fixed 3 2 1 Main Tracker"}))
        << server.error();
    tmoxtest::NoCommsCache cache;
    CMOXComms comms;
    comms.SetReplyWaitSeconds(10);
    comms.SetCacheManager(&cache);
    ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret", "tests",
                                               false, false, false));
    CMOXRequestGetRepoVUDurIntegrationSettings request;
    request.m_branch = "Main";
    // One repository with settings of its own and one without. The answers come back in the order
    // asked, so position 1 is Main/src and position 2 is Main.
    request.m_repositories.AddStringToList("Main/src");
    request.m_repositories.AddStringToList("Main");
    CMOXRequestGetRepoVUDurIntegrationSettingsResp* reply = nullptr;
    ASSERT_EQ(0, comms.GetRepoVUDurIntegrationSettings(request, reply)) << Text(comms.GetLastErrorMessage());
    std::unique_ptr<CMOXRequestGetRepoVUDurIntegrationSettingsResp> owned(reply);
    ASSERT_NE(nullptr, reply);
    ASSERT_EQ(2u, reply->m_integrations.GetCount());
    const CMOXZQProRepositoryIntegration* own = reply->m_integrations.GetAt(1);
    EXPECT_FALSE(own->m_canOverrideDefaultConnection);
    EXPECT_EQ("Main Tracker", Text(own->m_defaultConnectionName));
    EXPECT_EQ(3u, own->m_defectMode);
    EXPECT_EQ(2u, own->m_requirementMode);
    EXPECT_EQ(1u, own->m_testCaseMode);
    // Main has no integration line, so its entry may override the connection and has defect mode
    // 1, unlike the 3 set for Main/src.
    const CMOXZQProRepositoryIntegration* inherited = reply->m_integrations.GetAt(2);
    EXPECT_TRUE(inherited->m_canOverrideDefaultConnection);
    EXPECT_EQ(1u, inherited->m_defectMode);
    EXPECT_EQ(0, comms.GetUseCount());

    // Read as a plain reply: nothing is handed over.
    struct ReadPlain {
        // Only removes the registered maker and puts none in its place, so the reply cannot be
        // built as the settings class.
        ReadPlain() { CZQRequestFactory::Unregister(CZQRequestFactory::kResponse, kType); }
        // Puts the real class back when the test ends, since the registration is shared by all
        // tests in the process.
        ~ReadPlain() {
            CZQRequestFactory::Register(CZQRequestFactory::kResponse, kType, []() -> CZQRequest* {
                return new CMOXRequestGetRepoVUDurIntegrationSettingsResp();
            });
        }
        // An ordinary member, because a class local to a function cannot have static data members.
        // It is initialised before the constructor's body runs, so the body can already use it.
        const uint16_t kType = CMOXRequestGetRepoVUDurIntegrationSettings::kType;
    } readPlain;
    CMOXRequestGetRepoVUDurIntegrationSettingsResp* plain = nullptr;
    // The request object is used a second time, so the first call must have left it with the
    // caller.
    const uint8_t status = comms.GetRepoVUDurIntegrationSettings(request, plain);
    // Takes whatever came back, so that nothing leaks even if the expectation of null fails.
    std::unique_ptr<CMOXRequestGetRepoVUDurIntegrationSettingsResp> plainOwned(plain);
    EXPECT_EQ(nullptr, plain);
    // Only asks for some failure status and does not tie the test to one value. What matters is
    // that null never comes with 0.
    EXPECT_NE(0, status);
}

}  // namespace
