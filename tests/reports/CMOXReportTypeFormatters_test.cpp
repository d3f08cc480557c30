// The workflow progress, security group, code review coverage and audit log
// formatters: every output form against a small expected file, values
// holding markup, and the rows each report leaves out or shades.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/files/CZQFile.h"
#include "records/CCodeReviewCoverageReportLineList.h"
#include "records/CMOXAuditLogReportLineList.h"
#include "records/CMOXReport.h"
#include "records/CMOXState.h"
#include "records/CSecurityReportCommandAccessLineList.h"
#include "records/CWorkflowReportLineList.h"
#include "reports/CMOXAuditLogReportFormatter.h"
#include "reports/CMOXCodeReviewCoverageReportFormatter.h"
#include "reports/CMOXSecurityGroupReportFormatter.h"
#include "reports/CMOXWorkflowReportFormatter.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Has;
using tmoxtest::TempDir;
using tmoxtest::Text;

// Callers pass a bare name such as "workflow-hidden.html"; the data directory and the slash are
// put in front here.
std::string Expected(const std::string& name) { return TempDir::read(std::string(TMOX_REPORTS_TEST_DATA) + "/" + name); }

// Runs the formatter (built over the file slot) and returns what it wrote,
// or its error text when it failed.
template <class Make>
std::string Formatted(Make make) {
    // The lambda takes this pointer by reference and builds the formatter over it, so the file the
    // formatter opens shows up in this local. It has to be declared before the formatter and
    // outlive it.
    CZQFile* file = nullptr;
    auto formatter = make(file);
    const bool done = formatter.FormatReport();
    // Ownership is taken before the result is looked at, so a file object left in the slot by a
    // failed run is freed on the early return as well.
    std::unique_ptr<CZQFile> owned(file);
    // The error text stands in for the report, so a failed run shows up in the caller's comparison
    // as the formatter's own reason and not as an empty string.
    if (!done) return Text(formatter.GetErrorText());
    // The fixtures here pass an empty path, so the file's name is known from the file object
    // alone. It is read by that name, then removed so that repeated runs leave nothing behind.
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
        // The state that can be hidden stands between the other two. Dropping its heading but not
        // its count would put day 1's 4 under "Closed", where 0 belongs.
        for (const char* name : {"Open", "<No State>", "Closed"}) m_lines.m_stateNames.AddStringToList(name);
        // A five-digit count fills the 5-character "Open" column: no blank follows it.
        AddDay(1, {12345, 4, 0});
        // An empty position in the list: the formatter has to get past a null line and still write
        // the days after it.
        m_lines.AddLine(nullptr);
        // The counts need not match the three state names: day 2 has one too many (77) and day 3
        // has just the first. Both cases are part of the expected files.
        AddDay(2, {5, 1, 2, 77});
        AddDay(3, {6});
    }
    void AddDay(short day, std::initializer_list<uint32_t> counts) {
        auto* line = new CWorkflowReportByDateLine(CVRDateTime(2026, 12, day, 3600));
        for (uint32_t count : counts) line->m_counts.AddUInt32(count);
        m_lines.AddLine(line);
    }
    std::string Format(int32_t format) {
        // The formatter is given a pointer to the report, so the format must be set before it is
        // built. Tests call this several times over the same lines, which therefore must come
        // through a run unchanged.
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
            // Two hide settings by three formats give six files; hiding with format 2, for
            // example, reads "workflow-hidden.html".
            const std::string name = std::string("workflow") + (hide ? "-hidden" : "") + kFormats[format];
            SCOPED_TRACE(name);
            EXPECT_EQ(Expected(name), Format(format));
        }
    }
}

TEST_F(WorkflowReportFormatterTest, NoStateInAnyLetterCaseIsHiddenAndNamesAreEscaped) {
    // Just the names are replaced; the day lines from SetUp keep their counts. The state to hide
    // is again the second, now in other letter case.
    m_lines.m_stateNames.EmptyListAndDeleteContents();
    for (const char* name : {"a<b", "<no STATE>", "c&d"}) m_lines.m_stateNames.AddStringToList(name);
    m_report.m_bHideNoState = true;
    const std::string html = Format(2);
    EXPECT_TRUE(Has(html, "<th>&nbsp;</th><th>a&lt;b</th><th>c&amp;d</th></tr>"));
    // The upper-case word occurs in the hidden name alone, so finding it anywhere in the page
    // means the column was written.
    EXPECT_FALSE(Has(html, "STATE"));
    // The tab form writes names unescaped. The nine characters are a tab for the empty date
    // heading, "a<b", a tab, "c&d" and the line end.
    EXPECT_EQ("\ta<b\tc&d\n", Format(1).substr(0, 9));
    // Without names: a header of the date column alone.
    m_lines.m_stateNames.EmptyListAndDeleteContents();
    // The date column is padded to 12 blanks, so the line end is the 13th character. The tab form
    // pads nothing and its header is a bare line end.
    EXPECT_EQ("            \n", Format(0).substr(0, 13));
    EXPECT_EQ("\n", Format(1).substr(0, 1));
}

// ---------------------------------------------------------------------------

class SecurityGroupReportFormatterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_lines.m_columnTitles.AddStringToList("Devs");
        m_lines.m_columnTitles.AddStringToList("<QA>");
        // Two commands of one category, one of another in a new section, one
        // with a category of its own, an empty position, then users of two
        // groups and a user line of no group.
        Add(1, {1, -2}, "Server", "", "");
        Add(11, {2, 0}, "Server", "", "");
        Add(13, {-1, 3}, "Server & more", "", "");
        Add(14, {1, 1}, "Server & more", "Custom <cat>", "");
        m_lines.AddLine(nullptr);
        Add(0, {}, "ann", "Ann <A>", "Devs");
        Add(0, {}, "bob", "", "Q&A");
        Add(0, {1, -1}, "cy", "Cy", "");
    }
    // The id decides what the texts mean. With id 0 the line is a user: section is the user name,
    // second the full name, group the heading it goes under. With another id it is a command:
    // section is the section heading, and an empty second leaves the category to the command's
    // own, as command 1 under "Admin" shows.
    void Add(uint32_t id, std::initializer_list<int8_t> access, const char* section, const char* second,
             const char* group) {
        auto* line = new CSecurityReportCommandAccessLine();
        line->m_commandId = id;
        // One value for each column title, in the same order. A positive value is written as Y and
        // a negative one as N, so {-1, 1} gives "N Y". A user line may have no values at all.
        for (int8_t value : access) line->AddAccess(value);
        line->m_sectionText = section;
        line->m_secondText = second;
        line->m_groupName = group;
        m_lines.AddLine(line);
    }
    std::string Format(int32_t format) {
        m_report.m_eReportFormat = format;
        return Formatted([&](CZQFile*& file) {
            return CMOXSecurityGroupReportFormatter(&m_lines, "td {}", &m_report, file, kEOLTypeLF, CZQString());
        });
    }

    CSecurityReportCommandAccessLineList m_lines;
    CMOXSecurityGroupReport m_report;
};

TEST_F(SecurityGroupReportFormatterTest, EachOutputFormMatchesItsExpectedFile) {
    for (int32_t format : {0, 1, 2}) {
        const std::string name = std::string("security") + kFormats[format];
        SCOPED_TRACE(name);
        EXPECT_EQ(Expected(name), Format(format));
    }
}

// A command the security command table does not know has no display text
// and stays in the table of the line before it, whatever kind of line that is.
TEST_F(SecurityGroupReportFormatterTest, AnUnknownCommandJoinsTheTableOfTheLineBefore) {
    const char* const title = "Tavrin MOX | Security Group Report\n";
    const uint32_t unknown = 0xFFFF0000u;
    struct Row {
        const char* name;
        bool before;  // a line comes before the unknown command
        // Has a meaning only when a line comes before: it picks a user line over a command line.
        bool userBefore;
        const char* spaces;
        const char* tabs;
    } rows[] = {
        // Under the users table of group A: no new table and no heading of group B.
        {"after a user line", true, true,
         "Group: A\n\nUsers in Group\nUser \"Full Name\"\nann \"Ann\" Y Y \n N Y \n\n",
         "Group: A\n\nUsers in Group\nUsername\tFull Name\nann\tAnn\tY\tY\t\n\tN\tY\t\n\n"},
        {"after a command line", true, false,
         "Server\n\nAdmin\nCommand Devs <QA> \nEdit Server Options Y Y \n N Y \n\n",
         "Server\n\nAdmin\nCommand\tDevs\t<QA>\t\nEdit Server Options\tY\tY\t\n\tN\tY\t\n\n"},
        // The first line: an empty category.
        {"first", false, false, "Server\n\n\nCommand Devs <QA> \n N Y \n\n",
         "Server\n\n\nCommand\tDevs\t<QA>\t\n\tN\tY\t\n\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // This must leave the column titles in place, since the later rows still expect "Command
        // Devs <QA>" in their header.
        m_lines.EmptyListAndDeleteContents();
        if (row.before && row.userBefore) Add(0, {1, 1}, "ann", "Ann", "A");
        if (row.before && !row.userBefore) Add(1, {1, 1}, "Server", "", "");
        // The name cell of the unknown command is empty, so its row starts with the separator: " N
        // Y" with blanks, a tab before N with tabs. Group "B" is given to show that it starts no
        // heading after a user of group "A".
        Add(unknown, {-1, 1}, "Server", "", row.userBefore ? "B" : "");
        EXPECT_EQ(std::string(title) + row.spaces, Format(0));
        EXPECT_EQ(std::string(title) + row.tabs, Format(1));
        const std::string html = Format(2);
        // One table in HTML too.
        const char* const table = "<table class=\"sortable\">";
        // This check has to come with the next one: without any table both searches would return
        // npos, and the comparison of first and last place would pass.
        EXPECT_NE(std::string::npos, html.find(table));
        EXPECT_EQ(html.find(table), html.rfind(table));
        EXPECT_FALSE(Has(html, "Group: B"));
    }
}

TEST_F(SecurityGroupReportFormatterTest, AnEmptyListAndTheInheritedNote) {
    CSecurityReportCommandAccessLineList none;
    m_report.m_eReportFormat = 0;
    // The fixture's Format is tied to its own lines; this one takes the list as an argument, so
    // that an empty list and lists of one line can be written with the same report.
    const auto format = [&](const CSecurityReportCommandAccessLineList& lines, int32_t form) {
        m_report.m_eReportFormat = form;
        return Formatted([&](CZQFile*& file) {
            return CMOXSecurityGroupReportFormatter(&lines, "", &m_report, file, kEOLTypeLF, CZQString());
        });
    };
    EXPECT_EQ("Tavrin MOX | Security Group Report\n\n", format(none, 0));
    EXPECT_EQ("Tavrin MOX | Security Group Report\n\n", format(none, 1));
    const std::string html = format(none, 2);
    // Compares all that follows the last closing table tag, so the page must end right there. A
    // page without that tag makes substr throw, which fails the test too.
    EXPECT_EQ("</table></div></div></body></html>\n", html.substr(html.rfind("</table>")));
    EXPECT_TRUE(Has(html, "value=\"Expand All\""));
    // Values 1 and -1 alone add no note; 2 or -2 add it once.
    for (int8_t inherited : {1, 2, -2}) {
        CSecurityReportCommandAccessLineList lines;
        auto* line = new CSecurityReportCommandAccessLine();
        line->m_commandId = 1;
        line->AddAccess(-1);
        line->AddAccess(inherited);
        // The value is added twice, so that a note written for each inherited value, and not once
        // for the report, would be caught below.
        line->AddAccess(inherited);
        lines.AddLine(line);
        const std::string text = format(lines, 0);
        const size_t note = text.find("* indicates that the permission is inherited");
        // Both sides are truth values: for 1 no note may be found, for 2 and -2 one must be. The
        // cast to int prints the value as a number, where int8_t would print as a character.
        EXPECT_EQ(inherited != 1, note != std::string::npos) << int(inherited);
        if (note != std::string::npos) {
            // The shorter text is the start of the note, so first and last place agree when the
            // note stands there once.
            EXPECT_EQ(note, text.rfind("* indicates"));
        }
    }
}

// ---------------------------------------------------------------------------

CMOXFileListObj* FileItem(const char* repo, const char* name, int64_t size = 0, bool repository = false) {
    auto* item = new CMOXFileListObj();
    item->m_repositoryPath = repo;
    item->m_name = name;
    item->m_size = size;
    // Version, type and state are the same for all items. State 1 has to match the id of the state
    // that the coverage fixture adds, or its name could not be looked up.
    item->m_version = "3";
    item->m_fileType = 2;
    item->m_stateID = 1;
    // The flag is or-ed in, so flags set by the constructor stay.
    if (repository) item->m_flags |= CMOXFileListObj::kFlagRepository;
    return item;
}

class CoverageReportFormatterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_states.AddState(new CMOXState(1, "<New>"));
        AddLine(FileItem("Main", "src", 0, true), "", "");
        // One review text holds two reviews parted by a line break, the second with markup, so
        // each output form must deal with a line break inside a cell.
        AddLine(FileItem("Main/src", "a<b>.c", 1), "1-2", "CR 1\nCR <2>");
        m_lines.AddLine(nullptr);
        // The sizes 1 and 1025 are one byte past a whole number of KiB and so show how a part of a
        // KiB is rounded. The long path does the same for a text wider than its column.
        AddLine(FileItem("Main/src/a/very/long/path/below/the/root", "b.c", 1025), "", "");
        // Column 1 is the file name and column 3 the size, as the size test below shows. The
        // choice is kept in the report, so a test that wants other columns must clear this list
        // first.
        for (uint32_t column : {0u, 1u, 3u, 4u, 7u, 9u, 11u, 12u, 1005u}) m_report.m_arrayFields.AddUInt32(column);
    }
    void AddLine(CMOXFileListObj* item, const char* reviewed, const char* reviews) {
        auto* line = new CCodeReviewCoverageReportLine("Main", item);
        line->m_reviewedVersions = reviewed;
        line->m_codeReviews = reviews;
        m_lines.AddLine(line);
    }
    std::string Format(int32_t format) {
        m_report.m_eReportFormat = format;
        return Formatted([&](CZQFile*& file) {
            return CMOXCodeReviewCoverageReportFormatter(&m_lines, "", &m_report, file, kEOLTypeLF, CZQString(),
                                                         &m_states, nullptr);
        });
    }

    CMOXStateList m_states;
    CCodeReviewCoverageReportLineList m_lines;
    CMOXCodeReviewCoverageReport m_report;
};

TEST_F(CoverageReportFormatterTest, EachOutputFormMatchesItsExpectedFile) {
    for (int32_t format : {0, 1, 2}) {
        const std::string name = std::string("coverage") + kFormats[format];
        SCOPED_TRACE(name);
        EXPECT_EQ(Expected(name), Format(format));
    }
}

TEST_F(CoverageReportFormatterTest, NoColumnsGiveAnEmptyHeaderRow) {
    // The first argument is how many items to remove, the second the position to start from,
    // counted from 1; together they empty the list.
    m_report.m_arrayFields.RemoveItemsAt(m_report.m_arrayFields.GetCount(), 1);
    // Four line ends are one header row and three real lines; the empty position in the list adds
    // none.
    EXPECT_EQ("\n\n\n\n", Format(0));
    EXPECT_EQ("\n\n\n\n", Format(1));
    EXPECT_TRUE(Has(Format(2), "<table id='table'><thead><tr class=\"ColumnHeaderClass\"></tr></thead>"));
}

// The size column holds sizes past 32 bits of KiB; one below zero shows as 0K.
TEST_F(CoverageReportFormatterTest, SizesOfTebibytesAndBelowZero) {
    // 5 TiB are 5 * 2^30 = 5,368,709,120 KiB, more than an unsigned 32-bit number holds. The cast
    // comes before the shift because a plain int cannot be shifted by 40 bits.
    AddLine(FileItem("Main/src", "big.c", int64_t(5) << 40), "", "");
    AddLine(FileItem("Main/src", "neg.c", -2048), "", "");
    m_report.m_arrayFields.RemoveItemsAt(m_report.m_arrayFields.GetCount(), 1);
    for (uint32_t column : {1u, 3u}) m_report.m_arrayFields.AddUInt32(column);
    const std::string tabs = Format(1);
    // The line end in front ties the first name to the start of its row, and both rows must follow
    // each other directly. The -2048 bytes would be -2 KiB and are written as 0K.
    EXPECT_TRUE(Has(tabs, "\nbig.c\t5,368,709,120K\t\nneg.c\t0K\t\n")) << tabs;
}

class AuditLogReportFormatterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Three actions on one file, one on a file of the same name elsewhere,
        // one without a recorded event, then two on another file.
        Add("Main/src", "a.c", 2, "ann", 1);
        Add("Main/src", "a.c", 8, "bob", 0);
        Add("Main/src", "a.c", 0, "", 0, false);
        // Just the repository path differs from the lines before, so the file name alone does not
        // tell that another file begins here.
        Add("Main/doc", "a.c", 3, "<cy>", 99);
        m_lines.AddLine(nullptr);
        Add("Main/src", "b.c", 2, "ann", 2);
        // The same as the line before in all fields, which puts a repeated action into the
        // expected files.
        Add("Main/src", "b.c", 2, "ann", 2);
        for (uint32_t column : {1u, 0u, 5u, 7u, 11u, 6u, 3u, 1000u}) m_report.m_arrayFields.AddUInt32(column);
    }
    void Add(const char* repo, const char* name, int16_t action, const char* user, uint32_t client, bool event = true) {
        // Without an event the action, user and client arguments are ignored and the line carries
        // a null event, which the formatter must be able to write.
        CMOXAuditLogEvent* e = event ? new CMOXAuditLogEvent() : nullptr;
        if (e) {
            e->m_action = action;
            e->m_signedUserName = user;
            e->m_clientType = client;
        }
        // Each line gets a file item of its own, even for the same file. Lines of one file can
        // thus be told by path and name, not by comparing pointers.
        auto* line = new CMOXAuditLogReportLine("Main", FileItem(repo, name), e);
        line->m_validationResult = event ? "Valid" : "";
        m_lines.AddLine(line);
    }
    std::string Format(int32_t format) {
        m_report.m_eReportFormat = format;
        return Formatted([&](CZQFile*& file) {
            return CMOXAuditLogReportFormatter(&m_lines, "p { }", &m_report, file, kEOLTypeLF, CZQString(), nullptr,
                                               nullptr);
        });
    }

    CMOXAuditLogReportLineList m_lines;
    CMOXAuditLogReport m_report;
};

TEST_F(AuditLogReportFormatterTest, EachOutputFormMatchesItsExpectedFile) {
    for (int32_t format : {0, 1, 2}) {
        const std::string name = std::string("audit") + kFormats[format];
        SCOPED_TRACE(name);
        EXPECT_EQ(Expected(name), Format(format));
    }
}

}  // namespace
