// Report operations of the communications object against the development
// server: saved reports listed, made, changed, removed and run, quick
// reports, style sheets and the server's reporting services.
#include <gtest/gtest.h>

#include <memory>
#include <cstring>
#include <string>

#include "comms/CMOXComms.h"
#include "records/CListReportLineList.h"
#include "records/CMOXBranchRepoRule.h"
#include "records/CMOXExternalReportInfo.h"
#include "records/CMOXReport.h"
#include "records/CVRReportPluginInfo.h"
#include "support/DevServer.h"
#include "support/NoCommsCache.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// GoogleTest builds a new fixture for each test, so every test starts its own server from the same
// seed data, and reports added or deleted in one test are not seen by another.
class CommsReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order of the report lines matters: the tests rely on record ids 1 for Files, 2 for
        // bob's private Secret and 3 for Trends, and expect the first report they add to get 4. A
        // report line inserted earlier would shift those numbers. The two reportresult lines
        // supply finished results that can be fetched without running a report.
        ASSERT_TRUE(m_server.Start({"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                    "file Main/src/a.c text 1 1000 one\\n", "--line",
                                    "file Main/src/b.c text 2 1000 two\\n", "--line", "file Main/top.txt text 1 1000 t\\n",
                                    "--line", "report list ann public Files 0 Main/src", "--line",
                                    "report trend bob private Secret", "--line", "report trend bob public Trends", "--line",
                                    "reportresult hostile ../../../evil x", "--line", "reportresult plain pdf %PDF\\n"}))
            << m_server.error();
        m_comms.SetReplyWaitSeconds(30);
        m_comms.SetCacheManager(&m_cache);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can take a
        // working connection as ann for granted.
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
    }

    // The names of the visible saved reports, in list order.
    std::string Names() {
        CMOXReportList* list = nullptr;
        // EXPECT rather than ASSERT, since GoogleTest's fatal assertions work only in functions
        // returning void. The loop therefore checks the pointer itself, and a failed call gives an
        // empty string.
        EXPECT_EQ(0, m_comms.GetReportsList(list));
        // The list becomes the caller's to delete, so it is wrapped as soon as the call returns.
        std::unique_ptr<CMOXReportList> owned(list);
        std::string names;
        // Positions run from 1 up to and including the count.
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
            names += Text(list->FetchReportAt(i)->m_strName) + ";";
        return names;
    }

    tmoxtest::DevServer m_server;
    tmoxtest::NoCommsCache m_cache;
    CMOXComms m_comms;
};

TEST_F(CommsReportsTest, SavedReportsListedMadeChangedAndRemoved) {
    // Another user's private report is not listed.
    EXPECT_EQ("Files;Trends;", Names());
    CMOXListReport made;
    made.m_strName = "Mine";
    made.m_bPublic = false;
    // The flag chooses between adding, with true, and changing an existing report, with false; the
    // later call with false leaves three names, not four.
    EXPECT_EQ(0, m_comms.AddEditReport(made, true));
    EXPECT_EQ("Files;Trends;Mine;", Names());

    CMOXReportList* list = nullptr;
    ASSERT_EQ(0, m_comms.GetReportsList(list));
    std::unique_ptr<CMOXReportList> owned(list);
    // Position and record id differ here: the hidden report 2 takes no place in ann's list, so the
    // third entry has id 4. The pointer is into the list held by owned, and edits to it stay local
    // until AddEditReport sends them.
    CMOXReport* mine = list->FetchNonConstReportAt(3);
    EXPECT_EQ(4u, mine->GetDBRecordID());
    // The test never set an owner; the value comes back with the stored report.
    EXPECT_EQ("ann", Text(mine->m_strOwner));
    mine->m_strName = "Renamed";
    EXPECT_EQ(0, m_comms.AddEditReport(*mine, false));
    EXPECT_EQ("Files;Trends;Renamed;", Names());

    // The rows run in order against one server, and each left value builds on the rows before it.
    // An unknown id and another user's report both give 6. Names() never shows report 2, so for
    // that row the status is the real evidence of refusal.
    struct Row {
        const char* name;
        uint32_t id;
        uint8_t status;
        const char* left;
    } rows[] = {
        {"unknown id", 99, 6, "Files;Trends;Renamed;"},
        {"another user's private report", 2, 6, "Files;Trends;Renamed;"},
        {"own report", 4, 0, "Files;Trends;"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.status, m_comms.DeleteReport(row.id));
        EXPECT_EQ(row.left, Names());
    }
}

TEST_F(CommsReportsTest, ReportsRunOnTheServerGiveTheirLines) {
    // The stored list report covers its rule's repository: the files below it.
    CReportLineList* lines = nullptr;
    CZQString text = "untouched";
    // Report 1 covers Main/src, which holds a.c and b.c but not top.txt, hence two lines. The text
    // ends up empty instead of "untouched", so a successful call overwrites it even when the
    // report has no style sheet.
    ASSERT_EQ(0, m_comms.GenerateReport(1, "", "", lines, text, nullptr)) << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CReportLineList> owned(lines);
    auto* list = dynamic_cast<CListReportLineList*>(lines);
    // The call returns a base pointer, and the concrete class depends on the report's kind. This
    // cast only borrows the object; owned still deletes it.
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(2u, list->GetCount());
    EXPECT_EQ("a.c", Text(list->GetListReportLineAt(1)->m_item->m_name));
    EXPECT_EQ("2", Text(list->GetListReportLineAt(2)->m_item->m_version));
    EXPECT_EQ("Main", Text(list->GetListReportLineAt(1)->m_branch));
    EXPECT_EQ("", Text(text));

    // A quick report is sent whole; its style sheet's text comes back.
    CMOXListReport quick;
    quick.m_strName = "Quick";
    quick.m_strStylesheet = "Plain";
    CReportLineList* quickLines = nullptr;
    // This report has no rule of its own and is run with "Main", so top.txt counts too and the
    // result is three lines, against two for the stored report.
    ASSERT_EQ(0, m_comms.GenerateQuickReport(quick, "", "Main", quickLines, text, nullptr));
    std::unique_ptr<CReportLineList> quickOwned(quickLines);
    ASSERT_NE(nullptr, dynamic_cast<CListReportLineList*>(quickLines));
    EXPECT_EQ(3u, static_cast<CListReportLineList*>(quickLines)->GetCount());
    EXPECT_EQ("body { font-family: sans-serif; }", Text(text));

    // A saved trend report gives its own kind of lines.
    CReportLineList* trendLines = nullptr;
    ASSERT_EQ(0, m_comms.GenerateReport(3, "", "Main", trendLines, text, nullptr));
    std::unique_ptr<CReportLineList> trendOwned(trendLines);
    ASSERT_NE(nullptr, trendLines);
    EXPECT_EQ(CReportLineList::kTrend, trendLines->GetReportLineListType());

    // A refusal leaves no lines and the text as it was.
    CReportLineList* none = nullptr;
    // Reset because the earlier calls wrote to this variable; only a known value can show that the
    // refused call left it alone.
    text = "kept";
    EXPECT_EQ(6, m_comms.GenerateReport(42, "", "", none, text, nullptr));
    EXPECT_EQ(nullptr, none);
    EXPECT_EQ("kept", Text(text));
}

TEST_F(CommsReportsTest, StyleSheetsAndReportingServices) {
    CZQStringList* names = nullptr;
    // Passing null for the last argument asks for the names alone; the second call below passes an
    // address and gets a parallel list as well.
    ASSERT_EQ(0, m_comms.GetStylesheetsForReportType(kReportTypeList, names, nullptr));
    std::unique_ptr<CZQStringList> ownedNames(names);
    ASSERT_NE(nullptr, names);
    EXPECT_EQ("Plain", Text(*names->GetStringAt(1)));
    CZQStringList* ids = nullptr;
    CZQStringList* names2 = nullptr;
    ASSERT_EQ(0, m_comms.GetStylesheetsForReportType(kReportTypeList, names2, &ids));
    std::unique_ptr<CZQStringList> ownedNames2(names2), ownedIds(ids);
    ASSERT_NE(nullptr, ids);
    // Entry 1 of this second list holds the style text belonging to "Plain", entry 1 of the names.
    EXPECT_EQ("body { font-family: sans-serif; }", Text(*ids->GetStringAt(1)));

    CVRReportPluginInfoList services;
    ASSERT_EQ(0, m_comms.GetExternalReportingServices(services));
    ASSERT_EQ(1u, services.GetCount());
    // The id is taken from the server's own answer, so the lookups below do not depend on a fixed
    // value.
    const CZQString guid = services.FetchAt(1)->m_guid;
    CVRReportPluginInfo info;
    ASSERT_EQ(0, m_comms.GetReportPluginInfoForGUID(guid, info));
    EXPECT_EQ("Dev Charts", Text(info.m_name));
    EXPECT_EQ("PDF", Text(info.m_outputTypes.GetStr(1)));
    CVRReportPluginInfo kept;
    // A marker to show that a lookup refused with 6 leaves the caller's record as it was.
    kept.m_name = "kept";
    EXPECT_EQ(6, m_comms.GetReportPluginInfoForGUID("{none}", kept));
    EXPECT_EQ("kept", Text(kept.m_name));

    // Without a list to fill, the call answers 11; the same request with a list succeeds just
    // below.
    EXPECT_EQ(11, m_comms.RequestExternalReportList(guid, nullptr));
    CMOXExternalReportInfoList reports;
    ASSERT_EQ(0, m_comms.RequestExternalReportList(guid, &reports));
    ASSERT_EQ(1u, reports.GetCount());
    EXPECT_EQ("Check-ins", Text(reports.FetchAt(1)->m_title));
}

TEST_F(CommsReportsTest, ExternalReportResultsSavedUnderTheirOwnTemporaryName) {
    CVRReportPluginInfoList services;
    ASSERT_EQ(0, m_comms.GetExternalReportingServices(services));
    const CZQString guid = services.FetchAt(1)->m_guid;
    // This has to come first: the run produces the result that is then reported as "result-1" and
    // retrieved in the first row of the table.
    ASSERT_EQ(0, m_comms.RunExternalReport(guid, "p=1", 1));
    CZQString name;
    // Starts as true so that the false expected below proves the call wrote it.
    bool local = true;
    ASSERT_EQ(0, m_comms.FetchExternalReportFileName(name, local, nullptr));
    EXPECT_EQ("result-1", Text(name));
    EXPECT_FALSE(local);
    CZQString answer;
    ASSERT_EQ(0, m_comms.ExecClientPluginCmd(guid, "draw", answer));
    EXPECT_EQ("done: draw", Text(answer));

    // The first row's contents include p=1, the parameter given to the run above, while "plain"
    // and "hostile" come from the fixture's seed lines. The suffix follows the result's file type,
    // so pdf gives a local name ending in .pdf.
    struct Row {
        const char* name;
        uint8_t status;
        const char* suffix;
        const char* contents;
    } rows[] = {
        {"result-1", 0, ".txt", "Dev Charts report p=1\n"},
        {"plain", 0, ".pdf", "%PDF\n"},
        // A file type naming another folder is refused; nothing lands outside.
        {"hostile", 16, "", ""},
        {"missing", 6, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CZQString localFile, serverName;
        EXPECT_EQ(row.status, m_comms.RequestRetrieveExternalReportResult(row.name, localFile, serverName));
        // A failed retrieval must leave the local name empty, and there is then no file to read or
        // remove.
        if (row.status != 0) {
            EXPECT_EQ("", Text(localFile));
            continue;
        }
        const std::string path = Text(localFile);
        // Guards the subtraction on the next line: with a path shorter than the suffix the
        // unsigned difference would wrap and substr would throw. A path that is only ".txt" fails
        // too, since a name must precede the suffix.
        ASSERT_GT(path.size(), strlen(row.suffix));
        EXPECT_EQ(row.suffix, path.substr(path.size() - strlen(row.suffix)));
        EXPECT_EQ(row.contents, tmoxtest::TempDir::read(path));
        // The retrieved file stays on disk after the call, so the test deletes it once its
        // contents have been read.
        remove(path.c_str());
    }
}

}  // namespace
