// The formatter frame, the shared HTML blocks and the list report's output
// forms: each form against a small expected file, values holding markup, a
// hostile style sheet, the output file replaced or made, and a write that
// fails leaving no file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/files/CZQFile.h"
#include "records/CListReportLineList.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXReport.h"
#include "reports/CMOXBaseReportFormatter.h"
#include "reports/CMOXListReportFormatter.h"
#include "ReportScripts.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::TempDir;
using tmoxtest::Text;

std::string Expected(const std::string& name) { return TempDir::read(std::string(TMOX_REPORTS_TEST_DATA) + "/" + name); }

CListReportLine* Line(const char* name, const char* version, int64_t size, const char* branch = "Main",
                      const char* repository = "Main/src") {
    auto* item = new CMOXFileListObj();
    item->m_name = name;
    item->m_version = version;
    item->m_size = size;
    item->m_repositoryPath = repository;
    return new CListReportLine(branch, item);
}

// A value of custom field 1000 on the line's item.
CListReportLine* WithValue(CListReportLine* line, CMOXCustomFieldValue* value) {
    auto* values = new CMOXCustomFieldValueList();
    values->AddCustomFieldValue(value);
    line->m_item->SetCustomFieldValues(values);
    return line;
}

CMOXCustomFieldValue* Value(enumMOXCustomFieldType type, int32_t integer, const char* text = "") {
    auto* value = new CMOXCustomFieldValue(type, 1000);
    if (type == kMOXCustomFieldTypeInteger) value->SetInteger(integer);
    if (type == kMOXCustomFieldTypeText) value->SetText(text);
    if (type == kMOXCustomFieldTypeCheckBox) value->SetChecked(integer != 0);
    return value;
}

class ListReportFormatterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_lines.AddLine(Line("a.c", "1", 1));
        // A value holding markup and an ampersand.
        m_lines.AddLine(Line("<b>&x.c", "2", 2000));
        for (uint32_t column : {0u, 1u, 2u, 9u, 11u}) m_report.m_arrayFields.AddUInt32(column);
    }

    // Formats into path (empty: a temporary file); the written text, or the
    // error text when formatting failed.
    std::string Format(int32_t format, const std::string& path, const char* styleSheet = "", bool* ok = nullptr) {
        m_report.m_eReportFormat = format;
        CZQFile* file = nullptr;
        CMOXListReportFormatter formatter(m_useLines ? m_useLines : &m_lines, styleSheet, &m_report, file, kEOLTypeLF,
                                          path.c_str(), nullptr, &m_customFields);
        const bool done = formatter.FormatReport();
        if (ok) *ok = done;
        std::unique_ptr<CZQFile> owned(file);
        if (!done) {
            EXPECT_EQ(nullptr, file);
            return Text(formatter.GetErrorText());
        }
        EXPECT_NE(nullptr, file);
        m_written = Text(file->GetFileName());
        return TempDir::read(m_written);
    }

    TempDir m_dir;
    CListReportLineList m_lines;
    const CListReportLineList* m_useLines = nullptr;
    CMOXListReport m_report;
    CMOXCustomFieldList m_customFields;
    std::string m_written;
};

// Lines in the order of Branch and Repository, grouped by them: a value
// returning after another, one differing only in case, an empty value, a
// value with a parenthesis and one with markup; custom field 1000 (an
// Integer whose name holds markup) with a value of its type, one of another
// type, and none.
class GroupedListReportTest : public ListReportFormatterTest {
protected:
    void SetUp() override {
        m_customFields.AddCustomField(new CMOXCustomField(1000, kMOXCustomFieldTypeInteger, "Prio<1>"));
        m_grouped.AddLine(WithValue(Line("a.c", "1", 1, "Main", "Main/src"), Value(kMOXCustomFieldTypeInteger, 5)));
        m_grouped.AddLine(WithValue(Line("<b>&x.c", "2", 2000000, "Main", "Main/src"),
                                    Value(kMOXCustomFieldTypeText, 0, "five")));
        m_grouped.AddLine(Line("r.txt", "3", 10, "Main", "Main/doc"));
        m_grouped.AddLine(Line("s.txt", "1", 10, "Main", "Main/src"));
        m_grouped.AddLine(Line("b.c", "1", 10, "Build (old)", "Main/src (old)"));
        m_grouped.AddLine(Line("n.c", "1", 10, "", "Main/<i>"));
        m_grouped.AddLine(Line("m.c", "1", 10, "main", "Main/src"));
        m_grouped.AddLine(Line("z.c", "4", 10, "Main", "Main/src"));
        for (uint32_t column : {11u, 9u, 0u, 2u, 1000u}) m_report.m_arrayFields.AddUInt32(column);
        m_report.m_nPrimarySortField = 11;
        m_report.m_nSecondarySortField = 9;
        m_report.m_bGroupByPrimary = true;
        m_useLines = &m_grouped;
    }
    CListReportLineList m_grouped;
};

TEST_F(GroupedListReportTest, GroupedFormsMatchTheirExpectedFiles) {
    struct Row {
        bool secondLevel;
        const char* expected;
    } rows[] = {{false, "list-grouped.html"}, {true, "list-grouped-drilldown.html"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        m_report.m_bGroupBySecondary = row.secondLevel;
        EXPECT_EQ(Expected(row.expected), Format(2, m_dir.file("out"), "td { color: red; }"));
    }
    // The whole report's scripts run: the chart shows the primary groups; a
    // double click on the last slice drills down into the last group's
    // secondary groups, not those of the first group of the same name.
    if (tmoxtest::HaveScriptEngine()) {
        const std::string out = tmoxtest::RunReportScripts(Expected("list-grouped-drilldown.html"), "drilldown");
        EXPECT_TRUE(tmoxtest::Has(out, "\"points\":\"4:Main|1:Build |1:&lt;not set&gt;|1:main|1:Main\"")) << out;
        EXPECT_TRUE(tmoxtest::Has(out, "drill: {\"title\":\"Branch: Main\",\"group\":\" &gt; Main\"")) << out;
        EXPECT_TRUE(tmoxtest::Has(out, "\"shown\":\" Count (by Repository) \",\"points\":\"1:Main/src \"")) << out;
        EXPECT_TRUE(tmoxtest::Has(out, "\"points\":\"2:Main/src |1:Main/doc |1:Main/src \"")) << out;
    }
    // The text forms do not group.
    EXPECT_EQ(Expected("list-grouped-tabs.txt"), Format(1, m_dir.file("out")));
    EXPECT_EQ(Expected("list-grouped-spaces.txt"), Format(0, m_dir.file("out")));
}

TEST_F(GroupedListReportTest, GroupsAsTheLinesCome) {
    m_report.m_bGroupBySecondary = true;
    const std::string html = Format(2, m_dir.file("out"));
    // B, A, B gives three primary groups; case counts; the empty value is "<not set>".
    for (const char* part :
         {"P1Img\" class=\"minus\"", "></span>Main (4 Items)</td>", "></span>Build (old) (1 Items)</td>",
          "></span>&lt;not set&gt; (1 Items)</td>", "></span>main (1 Items)</td>", "P5Img", "id=\"P5_S0\"",
          // Secondary groups are numbered from 0 in each primary group.
          "id=\"P1_S2\"", "id=\"P2_S0\"", "<tr class=\"P1_S2\"  style=\"display:none\" >",
          // A chart label is the primary value cut before its "("; a drill-down
          // label is the secondary value and a blank.
          "[[4,\"Main\"],[1,\"Build \"],[1,\"&lt;not set&gt;\"],[1,\"main\"],[1,\"Main\"]]",
          "[[2,\"Main/src \"],[1,\"Main/doc \"],[1,\"Main/src \"]]", "[[1,\"Main/src (old) \"]]",
          "[[1,\"Main/&lt;i&gt; \"]]", "</table>8 Items<table id=\"footerButtons\""}) {
        EXPECT_TRUE(tmoxtest::Has(html, part)) << part;
    }
    EXPECT_EQ(0u, html.find("<html><head>"));
    EXPECT_FALSE(tmoxtest::Has(html, "<i>"));
    EXPECT_FALSE(tmoxtest::Has(html, "<1>"));

    // Grouping asked for with no primary column is the plain table.
    m_report.m_nPrimarySortField = CListReportLineList::kNoColumn;
    EXPECT_EQ(0u, Format(2, m_dir.file("out")).find("<!DOCTYPE html><html><head>"));

    // No lines: an empty table, the count 0, the buttons and an empty chart.
    m_report.m_nPrimarySortField = 11;
    CListReportLineList none;
    m_useLines = &none;
    const std::string empty = Format(2, m_dir.file("out"));
    EXPECT_TRUE(tmoxtest::Has(empty, "</thead></table>0 Items<table id=\"footerButtons\""));
    EXPECT_TRUE(tmoxtest::Has(empty, "series_main = new TMChart.PieSeries([]);"));
}

TEST_F(GroupedListReportTest, CustomFieldCellsByType) {
    const CMOXCustomField* definition = m_customFields.FindCustomFieldWithFieldID(1000);
    struct Row {
        const char* what;
        CMOXCustomFieldValue* value;
        const char* text;
    } rows[] = {
        {"integer", Value(kMOXCustomFieldTypeInteger, -12), "-12"},
        {"another type", Value(kMOXCustomFieldTypeText, 0, "x"), ""},
        {"none", nullptr, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<CListReportLine> line(Line("a", "1", 1));
        if (row.value) WithValue(line.get(), row.value);
        EXPECT_EQ(row.text, Text(CMOXListReportFormatter::GetSingleListReportField(1000, line.get(), nullptr,
                                                                                   &m_customFields)));
        // Without definitions the column stays empty.
        EXPECT_EQ("", Text(CMOXListReportFormatter::GetSingleListReportField(1000, line.get(), nullptr, nullptr)));
    }
    std::unique_ptr<CMOXCustomFieldValue> checked(Value(kMOXCustomFieldTypeCheckBox, 1));
    CMOXCustomField box(1001, kMOXCustomFieldTypeCheckBox, "Box");
    EXPECT_EQ("Checked", Text(CMOXBaseReportFormatter::CustomFieldValueText(&box, checked.get())));
    EXPECT_EQ("", Text(CMOXBaseReportFormatter::CustomFieldValueText(definition, checked.get())));
    EXPECT_EQ("Prio<1>", Text(CMOXListReportFormatter::GetSingleListReportFieldTitle(1000, &m_customFields)));
    EXPECT_EQ("", Text(CMOXListReportFormatter::GetSingleListReportFieldTitle(1001, &m_customFields)));
    EXPECT_EQ("", Text(CMOXListReportFormatter::GetSingleListReportFieldTitle(500, &m_customFields)));
}

TEST_F(ListReportFormatterTest, EachOutputFormMatchesItsExpectedFile) {
    struct Row {
        int32_t format;
        const char* expected;
    } rows[] = {{0, "list-spaces.txt"}, {1, "list-tabs.txt"}, {2, "list.html"}, {7, "list.html"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        EXPECT_EQ(Expected(row.expected), Format(row.format, m_dir.file("out")));
    }
}

// Sizes past what 32 bits of KiB hold, and a negative size from a damaged
// reply, in the Filename and Size columns.
class ListReportSizeTest : public ListReportFormatterTest {
protected:
    void SetUp() override {
        for (uint32_t column : {0u, 2u}) m_report.m_arrayFields.AddUInt32(column);
    }
};

TEST_F(ListReportSizeTest, SizesOfTebibytesAndBelowZero) {
    const int64_t tebibyte = int64_t(1) << 40;
    struct Row {
        const char* name;
        int64_t bytes;
        const char* size;
    } rows[] = {
        {"4 TiB - 1 KiB", 4 * tebibyte - 1024, "4,294,967,295K"},
        {"4 TiB - 1 KiB + 1", 4 * tebibyte - 1023, "4,294,967,296K"},
        {"4 TiB", 4 * tebibyte, "4,294,967,296K"},
        {"5 TiB", 5 * tebibyte, "5,368,709,120K"},
        {"largest", INT64_MAX, "9,007,199,254,740,992K"},
        {"-1", -1, "0K"},
        {"-2 KiB", -2048, "0K"},
    };
    std::string tabs = "Filename\tSize\t\n";
    size_t width = std::string("Filename").size() + 2;
    for (const Row& row : rows) {
        m_lines.AddLine(Line(row.name, "1", row.bytes));
        tabs += std::string(row.name) + "\t" + row.size + "\t\n";
        width = std::max(width, std::string(row.name).size() + 2);
    }
    EXPECT_EQ(tabs, Format(1, m_dir.file("out")));
    const std::string spaces = Format(0, m_dir.file("out"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string name = std::string(row.name) + std::string(width - std::string(row.name).size(), ' ');
        EXPECT_TRUE(tmoxtest::Has(spaces, "\n" + name + row.size + " ")) << spaces;
    }
}

TEST_F(ListReportFormatterTest, AServerStyleSheetCannotCloseItsElement) {
    const std::string html = Format(2, m_dir.file("out"), "td { color: red; }</STYLE></style><script>x()</script>");
    EXPECT_TRUE(tmoxtest::Has(html, "<style type=\"text/css\">td { color: red; }<\\/STYLE><\\/style><script>x()<\\/script> </style>"));
    EXPECT_EQ(1u, [&] {
        size_t n = 0;
        for (size_t at = html.find("</style"); at != std::string::npos; at = html.find("</style", at + 1)) ++n;
        return n;
    }());
}

TEST_F(ListReportFormatterTest, OutputFileReplacedMadeOrNotWritten) {
    // A given path replaces the file there, whatever its state.
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only old file" : "old file");
        const std::string path = m_dir.write("old.txt", "old contents\n");
        if (readOnly) chmod(path.c_str(), 0444);
        EXPECT_EQ(Expected("list-tabs.txt"), Format(1, path));
    }
    // No path: a new temporary file each time, which stays for the caller.
    Format(1, "");
    const std::string first = m_written;
    Format(1, "");
    EXPECT_NE(first, m_written);
    EXPECT_TRUE(tmoxtest::Exists(first));
    remove(first.c_str());
    remove(m_written.c_str());

    // An old entry that cannot be removed (a folder with the user's files)
    // stays, and nothing is written.
    const std::string folder = m_dir.file("folder");
    mkdir(folder.c_str(), 0700);
    m_dir.write("folder/mine.txt", "mine\n");
    bool ok = true;
    EXPECT_EQ("Could not remove file " + folder + ".", Format(1, folder, "", &ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ("mine\n", TempDir::read(folder + "/mine.txt"));

    // A write that fails (a full disk) is reported; the device stays.
    EXPECT_EQ("Failed to write file.", Format(2, "/dev/full", "", &ok));
    EXPECT_FALSE(ok);
    struct stat st;
    ASSERT_EQ(0, stat("/dev/full", &st));
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(CMOXBaseReportFormatter, EveryLineOfEveryBlockEndsWithTheSeparator) {
    using Append = void (*)(CZQString&, const char*);
    struct Row {
        const char* name;
        Append append;
        const char* holds;
    } rows[] = {
        {"check", CMOXBaseReportFormatter::AppendCheckEmbeddedImageCSS, "\theight:12px;\r\n\twidth:12px;"},
        {"markedAsSuspect", CMOXBaseReportFormatter::AppendMarkedAsSuspectEmbeddedImageCSS, "data:image/png;base64,"},
        {"moveUpDisabled", CMOXBaseReportFormatter::AppendMoveUpDisabledEmbeddedImageCSS, "8px 0px 8px 16px"},
        {"moveUpEnabled", CMOXBaseReportFormatter::AppendMoveUpEnabledEmbeddedImageCSS, ".moveUpEnabled {\r\n"},
        {"minus", CMOXBaseReportFormatter::AppendMinusEmbeddedImageCSS, "data:image/gif;base64,R0lGOD"},
        {"plus", CMOXBaseReportFormatter::AppendPlusEmbeddedImageCSS, "\theight: 18px;\r\n"},
        {"dd", CMOXBaseReportFormatter::AppendMultiDropdownCSS, ".dd {\r\n"},
        {"flag variable", CMOXBaseReportFormatter::AppendHTMLFlagVariable, "var allHTMLTags = new Array();\r\n"},
        {"browser type", CMOXBaseReportFormatter::AppendBrowserTypeJavascript, "var is_Safari = "},
        {"sortable tables", CMOXBaseReportFormatter::AppendSortTableJavascript, "' sortable '"},
        {"endsWith", CMOXBaseReportFormatter::AppendEndsWithJavascript, "function endsWith(str, suffix)"},
        {"startsWith", CMOXBaseReportFormatter::AppendStartsWithJavascript, "function startsWith(str, suffix)"},
        {"by class", CMOXBaseReportFormatter::AppendToggleHideElementByClass, "function toggleHideElementByClass("},
        {"children by class", CMOXBaseReportFormatter::AppendToggleHideElementChildrenByClass,
         "'Secondary ' + theClass"},
        {"buttons", CMOXBaseReportFormatter::AppendButtonHandleFunctions, "function toggleHideChart()"},
        {"children by id", CMOXBaseReportFormatter::AppendToggleHideElementChildrenById,
         "function toggleHideElementChildrenById(element, forceHidden)"},
        {"flag", CMOXBaseReportFormatter::AppendToggleFlag, "'markedAsSuspect'"},
        {"collapse", CMOXBaseReportFormatter::AppendCollapseAll, "function collapseAll()"},
        {"expand", CMOXBaseReportFormatter::AppendExpandAll, "function expandAll()"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CZQString text;
        row.append(text, "\r\n");
        const std::string block = Text(text);
        EXPECT_TRUE(tmoxtest::Has(block, row.holds)) << block;
        ASSERT_GE(block.size(), 2u);
        EXPECT_EQ("\r\n", block.substr(block.size() - 2));
        // No line ends other than the separator.
        std::string rest = block;
        for (size_t at = rest.find("\r\n"); at != std::string::npos; at = rest.find("\r\n")) rest.erase(at, 2);
        EXPECT_EQ(std::string::npos, rest.find_first_of("\r\n"));
    }
    // An image rule is six lines.
    CZQString rule;
    CMOXBaseReportFormatter::AppendPlusEmbeddedImageCSS(rule, "\n");
    const std::string lines = Text(rule);
    EXPECT_EQ(6, std::count(lines.begin(), lines.end(), '\n'));
}

TEST(CMOXBaseReportFormatter, GroupRowsAndPathBreaks) {
    CZQString row;
    CMOXBaseReportFormatter::GetSinglePrimaryHistoryReportLine(row, "", "1", false);
    EXPECT_EQ("<tr class=\"Primary\"><td> <span id=\"P1Img\" class=\"plus\" title=\"Open List\" "
              "onclick=\"toggleHideElementByClass('P1','P1Img');\"></span>&nbsp;</td> </tr>",
              Text(row));
    CMOXBaseReportFormatter::GetSinglePrimaryHistoryReportLine(row, "a<'\">", "2", true);
    EXPECT_EQ("<tr class=\"Primary\"><td> <span id=\"P2Img\" class=\"minus\" title=\"Close List\" "
              "onclick=\"toggleHideElementAndChildrenByClass('P2','P2Img');\"></span>a&lt;&#39;&quot;&gt;</td> </tr>",
              Text(row));
    CMOXBaseReportFormatter::GetSingleSecondaryHistoryReportLine(row, "v", "3", "0");
    EXPECT_EQ("<tr class=\"Secondary P3\" id=\"P3_S0\"><td></td><td><span id=\"P3_S0Img\"  class=\"plus\" "
              "title=\"Open List\" onclick=\"toggleHideElementByClass('P3_S0','P3_S0Img');\"></span>v</td> </tr>",
              Text(row));

    struct PathRow {
        std::string path, broken;
    } paths[] = {
        {"no-slash-at-all-but-a-long-name-here", "no-slash-at-all-but-a-long-name-here"},
        {std::string(30, 'a') + "/f", std::string(30, 'a') + "/f"},
        {std::string(31, 'a') + "/f", std::string(31, 'a') + "/<wbr>f"},
        {"/a/b/c/d/e/f/g/" + std::string(20, 'x') + "/f", "/a/b/c/<wbr>d/e/f/<wbr>g/" + std::string(20, 'x') + "/<wbr>f"},
    };
    for (const PathRow& p : paths) {
        CZQString path(p.path.c_str());
        CMOXBaseReportFormatter::UpdateRepoPathWithInvisibleWordBreaks(path);
        EXPECT_EQ(p.broken, Text(path)) << p.path;
    }
}

}  // namespace
