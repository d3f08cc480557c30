// The workflow progress, security group, code review coverage and audit log
// formatters: every output form against a small expected file, values
// holding markup, and the rows each report leaves out or shades.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/files/CZQFile.h"
#include "records/CMOXReport.h"
#include "records/CWorkflowReportLineList.h"
#include "reports/CMOXWorkflowReportFormatter.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Has;
using tmoxtest::TempDir;
using tmoxtest::Text;

std::string Expected(const std::string& name) { return TempDir::read(std::string(TMOX_REPORTS_TEST_DATA) + "/" + name); }

// Runs the formatter (built over the file slot) and returns what it wrote,
// or its error text when it failed.
template <class Make>
std::string Formatted(Make make) {
    CZQFile* file = nullptr;
    auto formatter = make(file);
    const bool done = formatter.FormatReport();
    std::unique_ptr<CZQFile> owned(file);
    if (!done) return Text(formatter.GetErrorText());
    const std::string written = TempDir::read(Text(file->GetFileName()));
    remove(Text(file->GetFileName()).c_str());
    return written;
}

// The expected file name endings of formats 0, 1 and 2.
const char* const kFormats[] = {"-spaces.txt", "-tabs.txt", ".html"};

// ---------------------------------------------------------------------------

class WorkflowReportFormatterTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Open", "<No State>", "Closed"}) m_lines.m_stateNames.AddStringToList(name);
        AddDay(1, {4, 12345, 0});
        m_lines.AddLine(nullptr);
        AddDay(2, {5, 1, 2, 77});
        AddDay(3, {6});
    }
    void AddDay(short day, std::initializer_list<uint32_t> counts) {
        auto* line = new CWorkflowReportByDateLine(CVRDateTime(2026, 12, day, 3600));
        for (uint32_t count : counts) line->m_counts.AddUInt32(count);
        m_lines.AddLine(line);
    }
    std::string Format(int32_t format) {
        m_report.m_eReportFormat = format;
        return Formatted([&](CZQFile*& file) {
            return CMOXWorkflowReportFormatter(&m_lines, "", &m_report, file, kEOLTypeLF, CZQString());
        });
    }

    CWorkflowReportLineList m_lines;
    CMOXWorkflowReport m_report;
};

TEST_F(WorkflowReportFormatterTest, EachOutputFormMatchesItsExpectedFile) {
    for (bool hide : {false, true}) {
        m_report.m_bHideNoState = hide;
        for (int32_t format : {0, 1, 2}) {
            const std::string name = std::string("workflow") + (hide ? "-hidden" : "") + kFormats[format];
            SCOPED_TRACE(name);
            EXPECT_EQ(Expected(name), Format(format));
        }
    }
}

TEST_F(WorkflowReportFormatterTest, NoStateInAnyLetterCaseIsHiddenAndNamesAreEscaped) {
    m_lines.m_stateNames.EmptyListAndDeleteContents();
    for (const char* name : {"a<b", "<no STATE>", "c&d"}) m_lines.m_stateNames.AddStringToList(name);
    m_report.m_bHideNoState = true;
    const std::string html = Format(2);
    EXPECT_TRUE(Has(html, "<th>&nbsp;</th><th>a&lt;b</th><th>c&amp;d</th></tr>"));
    EXPECT_FALSE(Has(html, "STATE"));
    EXPECT_EQ("\ta<b\tc&d\n", Format(1).substr(0, 9));
    // Without names: a header of the date column alone.
    m_lines.m_stateNames.EmptyListAndDeleteContents();
    EXPECT_EQ("            \n", Format(0).substr(0, 13));
    EXPECT_EQ("\n", Format(1).substr(0, 1));
}

}  // namespace
