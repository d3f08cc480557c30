// The formatter frame, the shared HTML blocks and the list report's output
// forms: each form against a small expected file, values holding markup, a
// hostile style sheet, the output file replaced or made, and a write that
// fails leaving no file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "foundation/files/CZQFile.h"
#include "records/CListReportLineList.h"
#include "records/CMOXReport.h"
#include "reports/CMOXBaseReportFormatter.h"
#include "reports/CMOXListReportFormatter.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::TempDir;
using tmoxtest::Text;

std::string Expected(const std::string& name) { return TempDir::read(std::string(TMOX_REPORTS_TEST_DATA) + "/" + name); }

CListReportLine* Line(const char* name, const char* version, int64_t size) {
    auto* item = new CMOXFileListObj();
    item->m_name = name;
    item->m_version = version;
    item->m_size = size;
    item->m_repositoryPath = "Main/src";
    return new CListReportLine("Main", item);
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
        CMOXListReportFormatter formatter(&m_lines, styleSheet, &m_report, file, kEOLTypeLF, path.c_str(), nullptr);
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
    CMOXListReport m_report;
    std::string m_written;
};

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
