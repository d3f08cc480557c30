// The chart blocks of the grouped reports: the bytes they write, the values
// they escape, and the scripts themselves run on a stand-in document by the
// system's JavaScript engine (the chart, its labels and legend, the drill-
// down and back, the report and chart buttons, with and without canvas).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/CMOXBaseReportFormatter.h"
#include "ReportScripts.h"
#include "support/TestSupport.h"

namespace {

using Base = CMOXBaseReportFormatter;
using tmoxtest::Has;
using tmoxtest::Text;

// A grouped report's head scripts and chart over two primary values with
// their secondary values, as the list and history writers put them together.
std::string GroupedChart(bool drillDown, const CZQString& title = "Branch", const CZQString& label = "Main") {
    // The order of the calls matters: the chart block opens a script element and leaves it open,
    // the drill-down functions are written into that same element, and the closing tag is appended
    // last. points is a bare comma-separated list, because the chart block adds the outer brackets
    // itself.
    CZQString html;
    Base::AppendGroupingGraphReportCSSStyles(html, "\n");
    Base::AppendGroupingGraphReportJavascriptFunctions(html, title, "\n");
    CZQString points = Base::ChartDataPoint(3, label);
    points.Append(",");
    points.Append(Base::ChartDataPoint(2, "Dev"));
    Base::AppendReportGraphHTML(html, points, title, drillDown, "\n");
    if (drillDown) {
        // The secondary lists match the primary points by position: the first belongs to label and
        // adds up to its 3 (2 + 1), the second to "Dev" with 2. The blank after each name is part
        // of the value and must survive into the drilled chart.
        CZQString main = Base::ChartDataPoint(2, "a ");
        main.Append(",");
        main.Append(Base::ChartDataPoint(1, "b "));
        Base::AppendDrillDownFunctions(html, title, "State", 2, points, {main, Base::ChartDataPoint(2, "c ")}, "\n");
    }
    html.Append("\t</script> </div> </div>\t\n");
    return Text(html);
}

std::string RunScripts(const std::string& html, const char* scenario, bool canvas = true) {
    return tmoxtest::RunReportScripts(html, scenario, canvas);
}

// Tests that execute the scripts skip themselves without an engine; those that compare bytes run
// regardless.
bool HaveEngine() { return tmoxtest::HaveScriptEngine(); }

TEST(ReportChart, TheScriptsDrawDrillDownAndGoBack) {
    if (!HaveEngine()) GTEST_SKIP() << "no JavaScript engine (node) on this machine";
    const std::string out = RunScripts(GroupedChart(true), "drilldown");
    // The entries follow the scenario's steps. The second drill starts after a return to the top,
    // so it also shows that going back restores the state. The hint's 60% is 3 out of 3 + 2, and
    // with labels switched on the hint must be empty.
    const char* expected[] = {
        "start: {\"title\":\"Branch: All\",\"group\":\"\",\"back\":\"moveUpDisabled #000000\",\"series\":1,"
        "\"shown\":\" Count (by Branch)\",\"points\":\"3:Main|2:Dev\",\"labels\":\"0/0\"}",
        "drill: {\"title\":\"Branch: Dev\",\"group\":\" &gt; Dev\",\"back\":\"moveUpEnabled #0000FF\",\"series\":1,"
        "\"shown\":\" Count (by State) \",\"points\":\"2:c \",\"labels\":\"0/0\"}",
        "back: {\"title\":\"Branch: All\",\"group\":\"\",\"back\":\"moveUpDisabled #000000\",\"series\":1,"
        "\"shown\":\" Count (by Branch)\",\"points\":\"3:Main|2:Dev\",\"labels\":\"0/0\"}",
        "drill first: {\"title\":\"Branch: Main\",\"group\":\" &gt; Main\",\"back\":\"moveUpEnabled #0000FF\","
        "\"series\":1,\"shown\":\" Count (by State) \",\"points\":\"2:a |1:b \",\"labels\":\"0/0\"}",
        "hint: <strong> Count (by Branch)</strong> <br /><strong>Main</strong><br />3 (60%)<br />",
        "labels on: {\"title\":\"Branch: All\",\"group\":\"\",\"back\":\"moveUpDisabled #000000\",\"series\":1,"
        "\"shown\":\" Count (by Branch)\",\"points\":\"3:Main|2:Dev\",\"labels\":\"2/2\"}",
        "hint with labels: ",
        "labels off: {\"title\":\"Branch: All\",\"group\":\"\",\"back\":\"moveUpDisabled #000000\",\"series\":1,"
        "\"shown\":\" Count (by Branch)\",\"points\":\"3:Main|2:Dev\",\"labels\":\"0/2\"}",
        "legend: none Show Legend",
        "chart: none Show Chart true",
        "report: none Show Report hidden",
        "surface: CANVAS",
    };
    // The appended line end ties an entry to the end of its output line. Without it "hint with
    // labels: " would also match a hint that has text. A failure prints the complete output, since
    // the missing line alone says little.
    for (const char* line : expected) EXPECT_TRUE(Has(out, std::string(line) + "\n")) << line << "\n---\n" << out;
}

TEST(ReportChart, WithoutDrillDownOrCanvasAndWithHostileValues) {
    if (!HaveEngine()) GTEST_SKIP() << "no JavaScript engine (node) on this machine";
    // A title and a label that would end the script or its strings if they
    // were written raw; a trailing backslash would swallow the closing quote.
    const std::string out =
        RunScripts(GroupedChart(false, "<b>\"T'</script>\\", "x\\\n</script><script>alert(1)//\u2028"),
                   "plain", false);
    // The expected text is JSON, so its doubled backslash stands for a single one in the value the
    // script saw. Markup arrives as entities, whereas the label's line end and U+2028 arrive as
    // real characters, which means they were escaped in the script source and decoded on
    // execution.
    const char* expected[] = {
        "start: {\"title\":\"&lt;b&gt;&quot;T&#39;&lt;/script&gt;\\\\: All\",\"group\":\"\","
        "\"back\":\"moveUpDisabled #000000\",\"series\":1,\"shown\":\" Count (by &lt;b&gt;&quot;T&#39;&lt;/script&gt;\\\\)\","
        "\"points\":\"3:x\\\\\\n&lt;/script&gt;&lt;script&gt;alert(1)//\u2028|2:Dev\",\"labels\":\"0/0\"}",
        "double click handler: undefined",
        "surface: SVG",
    };
    for (const char* line : expected) EXPECT_TRUE(Has(out, std::string(line) + "\n")) << line << "\n---\n" << out;
}

TEST(ReportChart, BlocksAndTheirSeparators) {
    const char* crlf = "\r\n";
    CZQString chart;
    Base::AppendChartJavascript(chart, crlf);
    const std::string script = Text(chart);
    // A header of two lines, then one run without line ends.
    const size_t header = script.find(crlf, script.find(crlf) + 2) + 2;
    // header is the offset just behind the second line end. From there on neither CR nor LF may
    // occur, and the block ends in "})();" without a separator of its own, so whoever embeds it
    // has to add one.
    EXPECT_EQ(0u, script.find("/* TMChart"));
    EXPECT_EQ(std::string::npos, script.find_first_of("\r\n", header));
    EXPECT_EQ("})();", script.substr(script.size() - 5));

    CZQString css;
    Base::AppendChartCSS(css, crlf);
    // at steps from line start to line start, and 9 is the length of ".tmchart-". The loop ends
    // because the CSS closes with a separator, which makes the last step land exactly on the
    // length.
    for (size_t at = 0; at < css.GetLength(); at = Text(css).find(crlf, at) + 2)
        EXPECT_EQ(0u, Text(css).compare(at, 9, ".tmchart-")) << Text(css).substr(at);

    CZQString styles;
    Base::AppendGroupingGraphReportCSSStyles(styles, crlf);
    // Looking for the closing brace together with the next selector checks the separator between
    // two rules. The ".dd" rule is compared up to the end of the text, so nothing may follow it
    // except the closing tag.
    EXPECT_EQ(0u, Text(styles).find(" <style type=\"text/css\"> \r\n.moveUpDisabled {\r\n"));
    EXPECT_TRUE(Has(Text(styles), "}\r\n.moveUpEnabled {\r\n"));
    EXPECT_TRUE(Has(Text(styles), "}\r\n.minus {\r\n"));
    EXPECT_TRUE(Has(Text(styles), "}\r\n.plus {\r\n"));
    EXPECT_TRUE(Has(Text(styles), "}\r\n.tmchart-root {"));
    EXPECT_EQ(".dd {\r\n\tbackground: #fefefe;\r\n\tfont-family: Verdana, Arial, Helvetica, sans-serif;\r\n"
              "\tfont-size: 10px;\r\n}\r\n\r\n </style>\r\n",
              Text(styles).substr(Text(styles).find(".dd {")));

    CZQString scripts;
    Base::AppendGroupingGraphReportJavascriptFunctions(scripts, "Branch", crlf);
    const std::string all = Text(scripts);
    EXPECT_EQ(0u, all.find(" <script type=\"text/javascript\"> \r\nvar allHTMLTags = new Array();\r\n/* TMChart"));
    // 12 is the length of " </script>" plus CR and LF.
    EXPECT_EQ(" </script>\r\n", all.substr(all.size() - 12));
    // Every line, the packed run included, ends with the separator.
    std::string rest = all;
    // With the CRLF pairs erased, a CR or LF that is left must have been written by itself, for
    // example by a block that puts "\n" where it was handed "\r\n".
    for (size_t at = rest.find(crlf); at != std::string::npos; at = rest.find(crlf)) rest.erase(at, 2);
    EXPECT_EQ(std::string::npos, rest.find_first_of("\r\n"));
    // last carries the offset of the previous part, so the parts must appear in the listed order.
    // A part that is not found yields npos, which then fails the comparison for the parts after it
    // as well.
    size_t last = 0;
    for (const char* part : {"})();\r\nif (!document.createElement('canvas').getContext", "var is_Safari",
                             "function showDDList(dspLst, r)", "function toggleHideElementByClass(",
                             "function toggleHideElementAndChildrenByClass(", "function toggleHideReport()",
                             "function showHideLegend()", "function doShowHint("}) {
        const size_t at = all.find(part);
        EXPECT_NE(std::string::npos, at) << part;
        EXPECT_LT(last, at) << part;
        last = at;
    }
}

// The title is escaped in each place it lands, "A&B" becoming "A&amp;B", and the given points end
// up inside one more pair of brackets. Without drill-down no double-click handler is written, and
// the script element is still open at the end.
TEST(ReportChart, ContainerAndDrillDownText) {
    CZQString html;
    Base::AppendReportGraphHTML(html, "[1,\"a\"]", "A&B", false, "\n");
    const std::string text = Text(html);
    const char* lines[] = {
        "<div id=\"wrap\" class=\"chartContainerDivClass\"><div class=\"chartToolbarDivClass\" id=\"chartToolbarDiv\">"
        "<table class=\"chartToolbarTableClass\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\"><tr "
        "class=\"ColumnHeaderClass\"><th align=\"left\"> Data to Chart: Count (by A&amp;B)</th><th align=\"right\" "
        "width=\"230px\"><input type=\"button\" id=\"btnShowHideLabels\" value=\"Show Labels\" style=\"width: 100px; "
        "margin-right: 10px;\" onclick=\"ToggleLabels();\"><input type=\"button\" id=\"btnShowHideLegend\" "
        "value=\"Hide Legend\" style=\"width: 106px;\" onclick=\"showHideLegend();\"></th></tr></table></div>\n",
        "<a id=\"backLink\" href=\"javascript:restoreOriginalGraph()\" disabled=\"disabled\" style=\"color: #000000;\">"
        "A&amp;B: All</a><a id=\"GroupByLabel\" disabled=\"disabled\" style=\"color: #000000;\"></a><span "
        "id=\"backImage\" class=\"moveUpDisabled\" title=\"Back\" onclick=\"restoreOriginalGraph();\" "
        "disabled=\"disabled\"></span><h3 id=\"theTitle\" align=\"center\"></h3>\n",
        "<div id=\"content-wrap\" style=\"width: 790; height: 600\"><div id=\"main\"><div class=\"onecolumn\"><div "
        "class=\"default\"><div id=\"myChart1a\" class=\"chart\"></div></div></div></div>\n"
        "<script type=\"text/javascript\" id=\"script1a\">\n",
        "series_main = new TMChart.PieSeries([[1,\"a\"]]); series_main.setTitle(\" Count (by A&amp;B)\");\n",
    };
    for (const char* line : lines) EXPECT_TRUE(Has(text, line)) << line << "\n---\n" << text;
    EXPECT_FALSE(Has(text, "Chart_DoubleClick"));
    EXPECT_FALSE(Has(text, "</script>"));

    // A list shorter than the series count gives empty series, not a read
    // past its end.
    CZQString drill;
    Base::AppendDrillDownFunctions(drill, "P", "S", 2, "[1,\"a\"]", {"[1,\"x\"]"}, "\n");
    // A secondary title ends in a blank after the parenthesis and the main title does not; the
    // scenario output of the drill-down test shows the same difference.
    EXPECT_TRUE(Has(Text(drill), "series_0 = new TMChart.PieSeries([[1,\"x\"]]); series_0.setTitle(\" Count (by S) \");"));
    EXPECT_TRUE(Has(Text(drill), "series_1 = new TMChart.PieSeries([]); series_1.setTitle(\" Count (by S) \");"));
    EXPECT_TRUE(Has(Text(drill), "series_main = new TMChart.PieSeries([[1,\"a\"]]); series_main.setTitle(\" Count (by P)\");"));

    // A data point is escaped for HTML and for a script string at once: the quote becomes an
    // entity and so cannot end the string, while the backslash is doubled.
    EXPECT_EQ("[12,\"a&lt;b&gt; \\\\ &quot;\"]", Text(Base::ChartDataPoint(12, "a<b> \\ \"")));
}

}  // namespace
