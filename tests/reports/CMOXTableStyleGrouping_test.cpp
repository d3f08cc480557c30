// The grouped table-style history report in HTML: the group rows with their
// item counts, the hidden data rows under them, "<not set>" for an empty
// value, the chart points of the primary groups and the drill-down points
// of their secondary groups, and the document around them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/files/CZQFile.h"
#include "records/CHistoryReportLineList.h"
#include "records/CMOXEvent.h"
#include "records/CMOXReport.h"
#include "reports/CEventPathRelationList.h"
#include "reports/CMOXBaseReportFormatter.h"
#include "reports/CMOXTableStyleHistoryReportFormatter.h"
#include "support/TestSupport.h"
#include "HistoryReportRun.h"

namespace {

using tmoxtest::Has;
using tmoxtest::TempDir;
using tmoxtest::Text;

CMOXEvent* Event(int16_t type, const char* user, const char* version, const char* comment) {
    return tmoxtest::HistoryEvent(type, user, version, comment);
}

// The shared input is four events on two file lines: one with an empty user, two by ann, one by
// bob. The branch line carries no event, so it adds nothing to an item count.
class GroupedTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_lines.AddReportLine(CHistoryReportLine::kBranch, "Main");
        CHistoryReportLine* a = m_lines.AddReportLine(CHistoryReportLine::kFile, "a.c", "Main/a.c", 2);
        // The markup in this comment shows whether cells and chart labels are escaped: the tests
        // expect fix &lt;b&gt; in both places.
        a->m_events.AddMOXEventToList(Event(kMOXEventCheckedIn, "bob", "2", "fix <b>"), false);
        a->m_events.AddMOXEventToList(Event(kMOXEventCheckedIn, "ann", "3", "more"), false);
        // Added after ann's check-in, yet expected before it in the report. The secondary sort on
        // the action puts Add ahead of Check in, so the order of these calls does not decide the
        // order of rows.
        a->m_events.AddMOXEventToList(Event(kMOXEventAddedToRepository, "ann", "1", ""), false);
        CHistoryReportLine* b = m_lines.AddReportLine(CHistoryReportLine::kFile, "b.c", "Main/b.c", 2);
        // The empty user becomes the "<not set>" group, which sorts first. The parentheses in the
        // comment matter to the chart label test, which cuts at the last "(".
        b->m_events.AddMOXEventToList(Event(kMOXEventCheckedIn, "", "4", "x (y)"), false);
        // The order of the numbers is the order of the cells: 3 is the user, 5 the action, 2 the
        // version and 8 the comment. The expected rows depend on it.
        for (uint32_t column : {3u, 5u, 2u, 8u}) m_report.m_arrayFields.AddUInt32(column);
        m_report.m_eReportFormat = 2;
        m_report.m_nPrimarySortField = 3;
        m_report.m_nSecondarySortField = 5;
        m_report.m_bGroupByPrimary = true;
    }

    // Sort columns and grouping flags are read from m_report at the time of the call, so a test
    // changes them first. Both sort orders are ascending. A second call writes to the same path,
    // and the tests expect the new document to start at offset 0 there.
    std::string Format(const CHistoryReportLineList& lines) {
        tmoxtest::WriteTableReport(lines, m_report, m_report.m_nPrimarySortField, CEventPathRelationList::kAscending,
                                   m_report.m_nSecondarySortField, CEventPathRelationList::kAscending,
                                   m_dir.file("out"));
        return TempDir::read(m_dir.file("out"));
    }

    // The text between the table's header row and its end.
    static std::string Rows(const std::string& html) {
        // When the header is missing, start is npos. The next search then begins past the end and
        // also yields npos, so no substring is taken.
        const size_t start = html.find("</tr></thead>\n");
        const size_t end = html.find("</table>", start);
        // A text of its own, so that a missing table cannot be mistaken for a table without rows,
        // which gives "".
        if (start == std::string::npos || end == std::string::npos) return "no table";
        // 14 is the length of the header marker: 5 for </tr>, 8 for </thead> and 1 for the line
        // feed.
        return html.substr(start + 14, end - start - 14);
    }

    TempDir m_dir;
    CHistoryReportLineList m_lines;
    CMOXHistoryReport m_report;
};

// The chart (and with drillDown its drill-down functions) as the document
// must hold them for these points.
std::string Chart(const char* points, bool drillDown, const std::vector<CZQString>& series = {},
                  uint32_t groups = 0, const char* primary = "User") {
    // The expected text is built with the formatter's own static functions. The tests therefore
    // check which points are passed and where the chart stands, not the markup those functions
    // write.
    CZQString text;
    CMOXBaseReportFormatter::AppendReportGraphHTML(text, points, primary, drillDown, "\n");
    // The column titles are fixed here, so drillDown fits only a report grouped by user and then
    // by action. The series holds one string of points for each primary group, in group order, and
    // groups is their number.
    if (drillDown) CMOXBaseReportFormatter::AppendDrillDownFunctions(text, "User", "Action", groups, points, series, "\n");
    return Text(text) + "\t</script> </div> </div>\t\n </body></html>\n";
}

// Each point is a count and an escaped label in ascending order of the user: 1 + 2 + 1 makes the
// four events.
const char* const kPoints = "[1,\"&lt;not set&gt;\"],[2,\"ann\"],[1,\"bob\"]";

TEST_F(GroupedTableTest, PrimaryGroupsHoldTheirHiddenRows) {
    const std::string html = Format(m_lines);
    const std::string primary = "<tr class=\"Primary\"><td> <span id=\"P%Img\" class=\"plus\" title=\"Open List\" "
                                "onclick=\"toggleHideElementByClass('P%','P%Img');\"></span>";
    // Puts the group number in place of each % of the template, which gives ids such as P2 and
    // P2Img. The search restarts at the front after each replacement, so it ends only because the
    // number itself holds no %.
    const auto group = [&primary](const char* n) {
        std::string row = primary;
        for (size_t at = row.find('%'); at != std::string::npos; at = row.find('%')) row.replace(at, 1, n);
        return row;
    };
    // The first cell of a data row is empty because the user already stands in the group row. An
    // empty comment is written as &nbsp;. The comparison covers all of the table's body, so an
    // extra or misplaced row fails too.
    EXPECT_EQ(group("1") + "&lt;not set&gt; (1 Items)</td> </tr>\n"
                           "<tr class=\"P1\"  style=\"display:none\" > <td></td><td>Check in</td><td>4</td><td>x (y)</td></tr>\n" +
                  group("2") + "ann (2 Items)</td> </tr>\n"
                               "<tr class=\"P2\"  style=\"display:none\" > <td></td><td>Add</td><td>1</td><td>&nbsp;</td></tr>\n"
                               "<tr class=\"P2\"  style=\"display:none\" > <td></td><td>Check in</td><td>3</td><td>more</td></tr>\n" +
                  group("3") + "bob (1 Items)</td> </tr>\n"
                               "<tr class=\"P3\"  style=\"display:none\" > <td></td><td>Check in</td><td>2</td><td>fix &lt;b&gt;</td></tr>\n",
              Rows(html));
    EXPECT_EQ(0u, html.find("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
                            "<title>Tavrin MOX History Report</title>"));
    EXPECT_TRUE(Has(html, "</head><body><h1 class=\"ReportTitleClass\">Tavrin MOX <span class=\"reportname\">| "
                          "History Report</span></h1>\n<table id=\"headerButtons\" "));
    EXPECT_TRUE(Has(html, "</tbody></table><table id='table'><thead>"));
    // The total counts events, not groups: 1 + 2 + 1 = 4, though there are three group rows.
    EXPECT_TRUE(Has(html, "</table>4 Items<table id=\"footerButtons\" "));
    const std::string chart = Chart(kPoints, false);
    // The last match must start exactly the chart's length before the end, so nothing may follow
    // the chart. A chart that is not found gives npos and fails as well.
    EXPECT_EQ(html.size() - chart.size(), html.rfind(chart)) << html;
}

TEST_F(GroupedTableTest, SecondaryGroupsAndTheirDrillDown) {
    m_report.m_bGroupBySecondary = true;
    const std::string html = Format(m_lines);
    // The id is the primary number, "_S" and the secondary number, as in 2_S1. Primary numbers
    // start at 1, secondary ones at 0 again in each primary group. Only the first character is
    // taken as the primary number, so the helper serves groups 1 to 9.
    const auto secondary = [](const char* id, const char* caption) {
        return std::string("<tr class=\"Secondary P") + id[0] + "\" id=\"P" + id + "\"><td></td><td><span id=\"P" + id +
               "Img\"  class=\"plus\" title=\"Open List\" onclick=\"toggleHideElementByClass('P" + id + "','P" + id +
               "Img');\"></span>" + caption + "</td> </tr>\n";
    };
    const std::string rows = Rows(html);
    // With secondary groups the primary row starts open, with a minus sign, and its secondary rows
    // are visible; only the data rows are hidden. The two secondary counts, 1 + 1, add up to ann's
    // 2. The action's cell holds just a blank, since the secondary row names it.
    EXPECT_TRUE(Has(rows, "<span id=\"P2Img\" class=\"minus\" title=\"Close List\" "
                          "onclick=\"toggleHideElementAndChildrenByClass('P2','P2Img');\"></span>ann (2 Items)</td> </tr>\n" +
                              secondary("2_S0", "Add (1 Items)") +
                              "<tr class=\"P2_S0\"  style=\"display:none\" > <td></td><td> </td><td>1</td><td>&nbsp;</td></tr>\n" +
                              secondary("2_S1", "Check in (1 Items)") +
                              "<tr class=\"P2_S1\"  style=\"display:none\" > <td></td><td> </td><td>3</td><td>more</td></tr>\n"))
        << rows;
    EXPECT_TRUE(Has(rows, secondary("1_S0", "Check in (1 Items)"))) << rows;
    EXPECT_TRUE(Has(rows, secondary("3_S0", "Check in (1 Items)"))) << rows;
    // One string per primary group, in the order of kPoints: the empty user, ann with her two
    // actions, then bob.
    const std::string chart = Chart(kPoints, true,
                                    {"[1,\"Check in \"]", "[1,\"Add \"],[1,\"Check in \"]", "[1,\"Check in \"]"}, 3);
    EXPECT_EQ(html.size() - chart.size(), html.rfind(chart)) << html;
}

// A chart label is the group's caption up to its last "(": a primary
// caption before its item count is added, a secondary one after it (so the
// drill-down labels above keep the blank before the count).
TEST_F(GroupedTableTest, ChartLabelsEndBeforeTheLastParenthesis) {
    // Grouping by comment gives four groups of one event. The row keeps the full caption "x (y) (1
    // Items)", while its chart label is cut to "x "; "more" has no parenthesis and stays whole.
    m_report.m_nPrimarySortField = 8;
    const std::string html = Format(m_lines);
    EXPECT_TRUE(Has(Rows(html), "x (y) (1 Items)</td> </tr>\n")) << html;
    const std::string chart =
        Chart("[1,\"&lt;not set&gt;\"],[1,\"fix &lt;b&gt;\"],[1,\"more\"],[1,\"x \"]", false, {}, 0, "Comments");
    EXPECT_EQ(html.size() - chart.size(), html.rfind(chart)) << html;
}

TEST_F(GroupedTableTest, EmptyListsAndRenamedTerms) {
    CHistoryReportLineList empty;
    std::string html = Format(empty);
    // Both table markers must still be there for this to be "", so an empty list writes a header
    // and an empty body.
    EXPECT_EQ("", Rows(html));
    EXPECT_TRUE(Has(html, "</table>0 Items<table id=\"footerButtons\" "));
    EXPECT_EQ(html.size() - Chart("", false).size(), html.rfind(Chart("", false)));
    EXPECT_EQ(0u, html.find("<html>"));
    // The tracker term's column: its display name in every caption.
    m_report.m_nPrimarySortField = 13;
    m_report.m_bGroupBySecondary = true;
    html = Format(m_lines);
    // Searches the whole document, so a marker left in the chart or a title fails as well as one
    // in a row.
    EXPECT_FALSE(Has(html, "%DFUS_L%")) << html;
    // Without the flag the table is not grouped.
    m_report.m_bGroupByPrimary = false;
    // The secondary flag is still set here, so this also shows that it groups nothing without the
    // primary one.
    html = Format(m_lines);
    // The two forms differ from their first bytes: the plain table opens with a doctype, the
    // grouped one with <html>.
    EXPECT_EQ(0u, html.find("<!DOCTYPE html>"));
    EXPECT_TRUE(Has(html, "<tr class=\"DataRowAltClass\">")) << html;
    EXPECT_FALSE(Has(html, "Items")) << html;
}

}  // namespace
