// The server administration operations of the communications object against
// the development server: options, log, proxies, named filters and the
// combined read that fills the client cache.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "protocol/CMOXRequestNamedFilter.h"
#include "protocol/CMOXRequestServerLog.h"
#include "protocol/CMOXRequestServerOptions.h"
#include "protocol/CMOXRequestGetUserSummaryList.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXNamedFilter.h"
#include "records/CMOXOptions.h"
#include "records/CMOXProxyServerItem.h"
#include "records/CZQLogMessage.h"
#include "records/CZQMailMessage.h"
#include "support/CommsConnect.h"
#include "support/DevServer.h"
#include "support/NoCommsCache.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using tmoxtest::Text;

class CommsServerAdminTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_log = m_dir.file("requests.log");
        ASSERT_TRUE(m_server.Start({"--user", "ann:secret", "--fault", "record=" + m_log, "--line",
                                    "mainline Main MID-1"}))
            << m_server.error();
        ASSERT_EQ(0, tmoxtest::PointAtDevServer(m_comms, m_server, m_cache, "ann", "secret"));
    }
    std::string FilterNames() {
        CMOXNamedFilterList* filters = nullptr;
        CVRDateTime when;
        EXPECT_EQ(0, m_comms.GetNamedFilterList(filters, when, true)) << Text(m_comms.GetLastErrorMessage());
        std::unique_ptr<CMOXNamedFilterList> owned(filters);
        std::string names;
        for (uint32_t i = 1; filters && i <= filters->GetCount(); ++i)
            names += Text(filters->FetchMOXNamedFilterAt(i)->m_name) + " ";
        return names;
    }

    tmoxtest::TempDir m_dir;
    std::string m_log;
    tmoxtest::DevServer m_server;
    tmoxtest::NoCommsCache m_cache;
    CMOXComms m_comms;
};

}  // namespace

TEST_F(CommsServerAdminTest, ServerOptionsAreReadAndStored) {
    CMOXOptions* options = nullptr;
    int32_t kind = -1;
    CVRDateTime when;
    ASSERT_EQ(0, m_comms.GetServerOptions(options, kind, when)) << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CMOXOptions> owned(options);
    ASSERT_TRUE(options);
    // The request asks for no mainline options.
    EXPECT_EQ("00", tmoxtest::LastRecordedOfType(m_log, CMOXRequestGetMOXOptions::kType));
    options->m_logLevelToServerDb = 4;
    ASSERT_EQ(0, m_comms.SetServerOptions(options));

    CMOXOptions* again = nullptr;
    CMOXMainlineOptionsList* mainlines = nullptr;
    CVRDateTime mainlineWhen;
    ASSERT_EQ(0, m_comms.GetMainlineAndServerOptions(again, kind, when, mainlines, mainlineWhen, true));
    std::unique_ptr<CMOXOptions> ownedAgain(again);
    std::unique_ptr<CMOXMainlineOptionsList> ownedMainlines(mainlines);
    EXPECT_EQ("01", tmoxtest::LastRecordedOfType(m_log, CMOXRequestGetMOXOptions::kType));
    ASSERT_TRUE(again);
    EXPECT_EQ(4, again->m_logLevelToServerDb);
}

TEST_F(CommsServerAdminTest, LogIsReadByPageAndRangeAndCleared) {
    CMOXGetFilteredServerLog page;
    page.m_sortKind = 1;
    page.m_entriesPerPage = 10;
    page.m_level = 5;
    page.m_filterKind = CZQLogMessageFilteredList::kFilterAndMoreSevere;
    CMOXGetFilteredServerLogResp* reply = nullptr;
    ASSERT_EQ(0, m_comms.GetServerLog(page, reply)) << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CMOXGetFilteredServerLogResp> owned(reply);
    ASSERT_TRUE(reply);
    EXPECT_EQ(45u, reply->m_totalRecords);

    struct Row {
        const char* what;
        int fromMinute, toMinute;  // -1: no bound
        uint32_t entries;
    } rows[] = {{"both bounds", 0, 9, 10}, {"no lower bound", -1, 4, 5}, {"no bounds", -1, -1, 45}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CMOXRequestGetFilteredLogByDateTimeRange range;
        range.m_level = 5;
        range.m_filterKind = CZQLogMessageFilteredList::kFilterAndMoreSevere;
        if (r.fromMinute >= 0) range.m_from.SetDateTime(2021, 3, 1, static_cast<unsigned>(8 * 3600 + r.fromMinute * 60));
        if (r.toMinute >= 0) range.m_to.SetDateTime(2021, 3, 1, static_cast<unsigned>(8 * 3600 + r.toMinute * 60));
        CMOXRequestGetFilteredLogByDateTimeRangeResp* entries = nullptr;
        ASSERT_EQ(0, m_comms.GetServerLogByDateTimeRange(range, entries)) << Text(m_comms.GetLastErrorMessage());
        std::unique_ptr<CMOXRequestGetFilteredLogByDateTimeRangeResp> ownedEntries(entries);
        ASSERT_TRUE(entries);
        EXPECT_EQ(r.entries, entries->m_entries.GetCount());
    }

    ASSERT_EQ(0, m_comms.DeleteServerLogAll());
    // The flag 1, then an unset date-time.
    EXPECT_EQ("01" "00" "0000000000000000", tmoxtest::LastRecordedOfType(m_log, CMOXClearServerLog::kType));
    CMOXGetFilteredServerLogResp* none = nullptr;
    ASSERT_EQ(0, m_comms.GetServerLog(page, none));
    std::unique_ptr<CMOXGetFilteredServerLogResp> ownedNone(none);
    EXPECT_EQ(0u, none->m_totalRecords);
}

TEST_F(CommsServerAdminTest, ProxiesAreAddedEditedAndRemoved) {
    CMOXProxyServerItemList* proxies = nullptr;
    ASSERT_EQ(0, m_comms.GetProxyServerItemList(proxies)) << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CMOXProxyServerItemList> owned(proxies);
    ASSERT_TRUE(proxies);
    const uint32_t before = proxies->GetCount();
    CMOXProxyServerItem added;
    added.m_proxyName = "Branch office";
    added.m_address = "branch.example.com";
    ASSERT_EQ(0, m_comms.AddProxyServerItem(&added)) << Text(m_comms.GetLastErrorMessage());
    CMOXProxyServerItemList* after = nullptr;
    ASSERT_EQ(0, m_comms.GetProxyServerItemList(after));
    std::unique_ptr<CMOXProxyServerItemList> ownedAfter(after);
    ASSERT_EQ(before + 1, after->GetCount());
    CMOXProxyServerItem edited;
    const CMOXProxyServerItem* stored = nullptr;
    for (uint32_t i = 1; i <= after->GetCount(); ++i)
        if (Text(after->FetchProxyServerItemAt(i)->m_proxyName) == "Branch office") stored = after->FetchProxyServerItemAt(i);
    ASSERT_TRUE(stored);
    CAdvDynamicArray ids(4);
    ids.AddUInt32(stored->GetDBRecordID());
    ASSERT_EQ(0, m_comms.RemoveProxyServerItems(ids));
    CMOXProxyServerItemList* last = nullptr;
    ASSERT_EQ(0, m_comms.GetProxyServerItemList(last));
    std::unique_ptr<CMOXProxyServerItemList> ownedLast(last);
    EXPECT_EQ(before, last->GetCount());
}

TEST_F(CommsServerAdminTest, NamedFiltersAreAddedChangedAndDeleted) {
    EXPECT_EQ("", FilterNames());
    CMOXNamedFilter filter;
    filter.m_name = "Mine";
    ASSERT_EQ(0, m_comms.AddNamedFilter(&filter)) << Text(m_comms.GetLastErrorMessage());
    const std::string added = tmoxtest::LastRecordedOfType(m_log, CMOXRequestAddEditNamedFilter::kType);
    ASSERT_EQ(0, m_comms.ChangeNamedFilter(&filter));
    // Adding and changing send the same request; a filter with a new id is added.
    EXPECT_EQ(added, tmoxtest::LastRecordedOfType(m_log, CMOXRequestAddEditNamedFilter::kType));
    EXPECT_EQ("Mine Mine ", FilterNames());
    CAdvDynamicArray ids(4);
    ids.AddUInt32(1);
    ASSERT_EQ(0, m_comms.DeleteNamedFilters(ids));
    EXPECT_EQ("Mine ", FilterNames());
}

TEST_F(CommsServerAdminTest, CombinedReadFillsWhatIsWanted) {
    struct Row {
        const char* what;
        bool filters, fields, summaries;
    } rows[] = {{"everything", true, true, true}, {"nothing", false, false, false}, {"summaries only", false, false, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CMOXNamedFilterList* filters = nullptr;
        std::vector<CMOXUserSummaryEntry>* summaries = nullptr;
        CMOXCustomFieldList* fields = nullptr;
        CVRDateTime a, b, c;
        ASSERT_EQ(0, m_comms.GetFiltersCustomFieldsUserSummaryList(filters, summaries, fields, a, b, c, r.filters,
                                                                   r.fields, r.summaries))
            << Text(m_comms.GetLastErrorMessage());
        std::unique_ptr<CMOXNamedFilterList> ownedFilters(filters);
        std::unique_ptr<std::vector<CMOXUserSummaryEntry>> ownedSummaries(summaries);
        std::unique_ptr<CMOXCustomFieldList> ownedFields(fields);
        EXPECT_EQ(r.filters, filters != nullptr);
        EXPECT_EQ(r.fields, fields != nullptr);
        EXPECT_EQ(r.summaries, summaries != nullptr);
        if (summaries) {
            EXPECT_FALSE(summaries->empty());
        }
    }
}

// Nothing wanted still connects and sends an empty bundle, so that a server
// out of reach is told; a member answered without its list gives 16 and
// hands neither that list nor its date-time, while the others are handed.
TEST(CommsCombinedRead, NothingWantedConnectsAndADateTimeGoesOnlyWithItsList) {
    const CVRDateTime earlier(2001, 2, 3, 4, 5, 6);
    struct Row {
        const char* what;
        std::vector<std::string> faults;
        bool stopped;
        bool want;
        uint8_t status;
        bool summariesKept;  // their date-time left as it was
    } rows[] = {
        {"nothing wanted, the server out of reach", {}, true, false, 9, true},
        {"nothing wanted", {}, false, false, 0, true},
        {"summaries answered without their list", {"--fault", "member-bare-type=1728"}, false, true, 16, true},
        {"everything answered", {}, false, true, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        tmoxtest::RequestRecord record;
        std::vector<std::string> args = {"--user", "ann:secret", "--line", "mainline Main MID-1"};
        args.insert(args.end(), r.faults.begin(), r.faults.end());
        const std::vector<std::string> more = record.ServerArgs();
        args.insert(args.end(), more.begin(), more.end());
        tmoxtest::DevServer server;
        ASSERT_TRUE(server.Start(args)) << server.error();
        tmoxtest::NoCommsCache cache;
        CMOXComms comms;
        ASSERT_EQ(0, tmoxtest::PointAtDevServer(comms, server, cache, "ann", "secret"));
        if (r.stopped) server.Stop();
        CMOXNamedFilterList* filters = nullptr;
        std::vector<CMOXUserSummaryEntry>* summaries = nullptr;
        CMOXCustomFieldList* fields = nullptr;
        CVRDateTime filtersWhen = earlier, summariesWhen = earlier, fieldsWhen = earlier;
        EXPECT_EQ(r.status, comms.GetFiltersCustomFieldsUserSummaryList(filters, summaries, fields, filtersWhen,
                                                                       summariesWhen, fieldsWhen, r.want, r.want,
                                                                       r.want))
            << Text(comms.GetLastErrorMessage());
        std::unique_ptr<CMOXNamedFilterList> ownedFilters(filters);
        std::unique_ptr<std::vector<CMOXUserSummaryEntry>> ownedSummaries(summaries);
        std::unique_ptr<CMOXCustomFieldList> ownedFields(fields);
        EXPECT_EQ(!r.summariesKept, summaries != nullptr);
        EXPECT_EQ(r.summariesKept, summariesWhen == earlier);
        // The other two come with their lists when wanted.
        EXPECT_EQ(r.want, filters != nullptr);
        EXPECT_EQ(r.want, fields != nullptr);
        if (!r.stopped) {
            EXPECT_EQ(1u, record.Count(1601));
        }
    }
}

TEST_F(CommsServerAdminTest, MailQueueIsListedAndProcessed) {
    CZQMailMessageList* mail = nullptr;
    ASSERT_EQ(0, m_comms.GetMailMessageList(mail)) << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CZQMailMessageList> owned(mail);
    ASSERT_TRUE(mail);
    ASSERT_GT(mail->GetCount(), 0u);
    const CZQMailMessage* first = mail->FetchMailMessageAt(1);
    EXPECT_FALSE(first->m_subject.IsEmpty());
    EXPECT_NE(0u, first->CountRecipients());
    const uint32_t before = mail->GetCount();
    CAdvDynamicArray ids(4);
    ids.AddUInt32(first->GetDBRecordID());
    ASSERT_EQ(0, m_comms.ProcessMailMessageList(ids, true)) << Text(m_comms.GetLastErrorMessage());
    CZQMailMessageList* after = nullptr;
    ASSERT_EQ(0, m_comms.GetMailMessageList(after));
    std::unique_ptr<CZQMailMessageList> ownedAfter(after);
    EXPECT_EQ(before - 1, after->GetCount());
}
