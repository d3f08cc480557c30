// The report output dispatch: the formatter chosen by the line list's type
// and the definition, its file given or temporary, folders that cannot be
// written, and the errors that leave the caller's file slot as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "foundation/files/CZQFile.h"
#include "records/CCodeReviewCoverageReportLineList.h"
#include "records/CHistoryReportLineList.h"
#include "records/CListReportLineList.h"
#include "records/CMOXAuditLogReportLineList.h"
#include "records/CMOXEvent.h"
#include "records/CMOXReport.h"
#include "records/CSecurityReportCommandAccessLineList.h"
#include "records/CWorkflowReportLineList.h"
#include "reports/MOXReportOutput.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Has;
using tmoxtest::TempDir;
using tmoxtest::Text;

// A line list of any type number, without lines.
class AnyTypeLines : public CReportLineList {
public:
    // The cast lets a test use numbers that no real list has, such as 0 and 8, to reach the
    // dispatch's unknown type error.
    explicit AnyTypeLines(int32_t type) : CReportLineList(static_cast<eReportLineListType>(type)) {}
    void EmptyListAndDeleteContents() override {}
    bool WriteToReqBuffer(CZQReqBuffer&) const override { return true; }
    bool ReadLineItemsFromReqBuffer(CZQReqBuffer&) override { return true; }
};

struct Outcome {
    bool written;
    std::string error;
    std::string text;  // the file's contents when written
};

// Runs the dispatch once and gathers what it left behind. An empty path asks for a temporary file,
// which is removed again after reading.
Outcome Output(const CMOXReport* report, const CReportLineList* lines, const std::string& path,
               CZQFile** slotAfter = nullptr) {
    CZQFile placeholder;
    // The slot starts at a local object rather than at null, so that an untouched slot, a cleared
    // one and a new file can be told apart.
    CZQFile* slot = &placeholder;
    CZQString error;
    // The members are initialised in the order written, so the dispatch has run and filled error
    // before its text is taken. Swapping the two would record an empty error.
    Outcome out{MOXGenerateFormattedReportOutput(MOXReportOutputSources(), report, lines, "", error, slot,
                                                 path.c_str()),
                Text(error), ""};
    // An untouched slot is passed on as null, so the caller never gets the address of the local
    // placeholder. The pointer is only for comparing: a written file is deleted before this
    // function returns.
    if (slotAfter) *slotAfter = slot == &placeholder ? nullptr : slot;
    if (out.written) {
        // The name comes from the file object, since a temporary file's name is known nowhere
        // else. The object still exists while the path is read, so the dispatch must have put the
        // whole text on disk before it returns.
        out.text = TempDir::read(Text(slot->GetFileName()));
        if (path.empty()) remove(Text(slot->GetFileName()).c_str());
        delete slot;
    } else if (slot != &placeholder) {
        // A failed run may leave the slot alone or clear it, but must not hand out a file.
        EXPECT_EQ(nullptr, slot);
    }
    return out;
}

TEST(ReportOutput, MissingReportsAndUnknownTypesLeaveTheSlotAsItWas) {
    CMOXListReport list;
    CListReportLineList lines;
    CMOXWorkflowReport workflow;
    AnyTypeLines none(0), eight(8);
    struct Row {
        const char* what;
        const CMOXReport* report;
        const CReportLineList* lines;
        const char* error;
    } rows[] = {
        {"no definition", nullptr, &lines, "Error displaying report: No report provided."},
        {"no lines", &list, nullptr, "Error displaying report: No report provided."},
        {"type 0", &list, &none, "Error displaying report: Unknown report type."},
        {"type 8", &list, &eight, "Error displaying report: Unknown report type."},
        {"a definition of another type", &workflow, &lines, "Error displaying report: Unknown report type."},
    };
    // Calls the dispatch directly because Output reports an untouched slot as null, and here the
    // slot must be exactly the one passed in. Each row gets a new placeholder, so no row depends
    // on the one before.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CZQFile placeholder;
        CZQFile* slot = &placeholder;
        CZQString error;
        EXPECT_FALSE(MOXGenerateFormattedReportOutput(MOXReportOutputSources(), row.report, row.lines, "", error,
                                                      slot, ""));
        EXPECT_EQ(row.error, Text(error));
        EXPECT_EQ(&placeholder, slot);
    }
}

TEST(ReportOutput, EveryTypeIsWrittenByItsFormatterWithLineFeeds) {
    CHistoryReportLineList history;
    CHistoryReportLine* line = history.AddReportLine(CHistoryReportLine::kFile, "a.c", "Main/a.c", 2);
    CMOXEvent* event = CMOXEvent::ConstructEventOfType(kMOXEventCheckedIn);
    event->SetUserName("ann");
    line->m_events.AddMOXEventToList(event, false);
    CMOXHistoryReport summary;
    // Sort columns do not turn a summary-style report into a table.
    summary.m_nPrimarySortField = 3;
    summary.m_nSecondarySortField = 1;
    CMOXHistoryReport table;
    table.m_bSummaryStyle = false;
    table.m_arrayFields.AddUInt32(3);
    CWorkflowReportLineList workflow;
    workflow.m_stateNames.AddStringToList("Open");
    // Each list gets one line, so its formatter writes a row as well as the heading and the column
    // titles.
    workflow.AddLine(new CWorkflowReportByDateLine(CVRDateTime(2026, 12, 1)));
    CMOXWorkflowReport workflowReport;
    CListReportLineList list;
    list.AddLine(new CListReportLine("Main", new CMOXFileListObj()));
    CMOXListReport listReport;
    CSecurityReportCommandAccessLineList security;
    security.AddLine(new CSecurityReportCommandAccessLine());
    CMOXSecurityGroupReport securityReport;
    CCodeReviewCoverageReportLineList coverage;
    coverage.AddLine(new CCodeReviewCoverageReportLine("Main", new CMOXFileListObj()));
    CMOXCodeReviewCoverageReport coverageReport;
    coverageReport.m_arrayFields.AddUInt32(1);
    CMOXAuditLogReportLineList audit;
    audit.AddLine(new CMOXAuditLogReportLine("Main", new CMOXFileListObj(), new CMOXAuditLogEvent()));
    CMOXAuditLogReport auditReport;
    auditReport.m_arrayFields.AddUInt32(5);
    // No definition sets an output format, so the titles also show that the default form is HTML.
    struct Row {
        const char* what;
        const CMOXReport* report;
        const CReportLineList* lines;
        const char* holds;
    } rows[] = {
        {"summary history", &summary, &history, "<title>Tavrin MOX History Report</title>"},
        {"table history", &table, &history, "<title>Tavrin MOX History Report</title>"},
        {"workflow progress", &workflowReport, &workflow, "<title>Tavrin MOX Workflow Progress Report</title>"},
        {"list", &listReport, &list, "<title>Tavrin MOX List Report</title>"},
        {"security group", &securityReport, &security, "<title>Tavrin MOX Security Group Report</title>"},
        {"code review coverage", &coverageReport, &coverage, "<title>Tavrin MOX Code Review Coverage Report</title>"},
        {"audit log", &auditReport, &audit, "<title>Tavrin MOX Audit Trail Report</title>"},
    };
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row runs twice, once into a named file and once with an empty path, which makes 14
        // runs for the seven rows.
        for (const std::string& path : {dir.file("out.html"), std::string()}) {
            const Outcome out = Output(row.report, row.lines, path);
            // Stops the test here on failure, since the checks below need the text of a written
            // file.
            ASSERT_TRUE(out.written) << out.error;
            EXPECT_TRUE(Has(out.text, row.holds));
            EXPECT_FALSE(Has(out.text, "\r"));
            EXPECT_EQ('\n', out.text.back());
        }
    }
    // The summary style names the report's date; the table style does not.
    EXPECT_TRUE(Has(Output(&summary, &history, "").text, "<b>Date:</b>"));
    EXPECT_FALSE(Has(Output(&table, &history, "").text, "<b>Date:</b>"));
}

TEST(ReportOutput, AFolderThatCannotBeWrittenFailsLeavingNoFile) {
    CWorkflowReportLineList lines;
    CMOXWorkflowReport report;
    TempDir dir;
    // A path below a file, and (unless root, who writes anywhere) a read-only folder.
    const std::string file = dir.write("plain", "mine\n");
    const std::string folder = dir.file("locked");
    // Mode 0500 lets the owner list and enter the folder but not create files in it.
    mkdir(folder.c_str(), 0500);
    struct Row {
        const char* what;
        std::string path;
        bool skip;
    } rows[] = {{"below a file", file + "/out.txt", false},
                {"read-only folder", folder + "/out.txt", ::geteuid() == 0}};
    for (const Row& row : rows) {
        // Permission bits do not stop root, so the read-only row would be written there. The row
        // below a plain file fails for every user and still runs.
        if (row.skip) continue;
        SCOPED_TRACE(row.what);
        CZQFile* slot = nullptr;
        const Outcome out = Output(&report, &lines, row.path, &slot);
        EXPECT_FALSE(out.written);
        EXPECT_EQ("Failed to open file.", out.error);
        EXPECT_EQ(nullptr, slot);
        EXPECT_FALSE(tmoxtest::Exists(row.path));
    }
    // The plain file that stood in the place of a folder must keep its contents after the failed
    // attempt.
    EXPECT_EQ("mine\n", TempDir::read(file));
    // Gives the owner write access back before the temporary folder goes out of scope, so that
    // anything left inside could be deleted.
    chmod(folder.c_str(), 0700);
}

}  // namespace
