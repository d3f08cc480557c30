// The summary-style and table-style history reports: each output form
// against a small expected file (values holding markup escaped in HTML), the
// actions and users lines of the history rule, the column texts of the event
// kinds and the column names of the table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/files/CZQFile.h"
#include "records/CHistoryReportLineList.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventKinds.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "records/CMOXHistoryMatchRule.h"
#include "records/CMOXReport.h"
#include "reports/CEventPathRelationList.h"
#include "reports/CMOXSummaryStyleHistoryReportFormatter.h"
#include "reports/CMOXSummaryStyleHistoryReportFormatter_Ver4.h"
#include "reports/CMOXTableStyleHistoryReportFormatter.h"
#include "reports/CMOXTableStyleHistoryReportFormatter_Ver4.h"
#include "support/TestSupport.h"
#include "HistoryReportRun.h"

namespace {

using tmoxtest::TempDir;
using tmoxtest::Text;
using Formatter = CMOXSummaryStyleHistoryReportFormatter;

// TMOX_REPORTS_TEST_DATA names the folder of the expected files and comes from the build, not from
// this code.
std::string Expected(const std::string& name) { return TempDir::read(std::string(TMOX_REPORTS_TEST_DATA) + "/" + name); }

CMOXEvent* Event(int16_t type, const char* user, const char* version, const char* comment) {
    return tmoxtest::HistoryEvent(type, user, version, comment);
}

// Replaces every occurrence of what by with.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that holds the searched text
    // cannot loop forever. An empty search text ends the loop before its first pass and leaves the
    // text as it was.
    for (size_t at = text.find(what); !what.empty() && at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Builds a small history that the newer and older report tests share: a branch line, a repository
// line with one event and a file line with two. GoogleTest makes a new fixture for each test, so a
// test may change the lines, the report or the rule without affecting another.
class SummaryHistoryReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_date.SetDateTime(2026, 12, 19, 7, 30, 0);
        m_lines.AddReportLine(CHistoryReportLine::kBranch, "Main");
        CHistoryReportLine* repo = m_lines.AddReportLine(CHistoryReportLine::kRepository, "src", "Main/src");
        repo->m_events.AddMOXEventToList(Event(kMOXEventAddedToRepository, "ann", "1", "new"), false);
        // The name and path hold characters that HTML must escape, as do the check-in comment and
        // the second user name below. The text forms write from the same data.
        CHistoryReportLine* file = m_lines.AddReportLine(CHistoryReportLine::kFile, "<a&b>.c", "Main/src/<a&b>.c", 2);
        file->m_events.AddMOXEventToList(Event(kMOXEventCheckedIn, "bob", "2", "fix <b>"), false);
        // The cast holds only because the kind passed to Event is the state change; the two must
        // be changed together.
        auto* state = static_cast<CMOXEventStateChanged*>(Event(kMOXEventStateChanged, "ann", "0", ""));
        state->SetStateName("Done");
        file->m_events.AddMOXEventToList(state, false);
        // These are column numbers: 0, 1 and 2 are the branch, path and version, as
        // TextsOfTheEventKinds shows. The expected files depend on this choice.
        for (uint32_t column : {0u, 1u, 2u, 3u, 5u, 8u, 12u}) m_report.m_arrayFields.AddUInt32(column);
        // The tests of the actions and users lines look this rule up again in the report's list
        // and change it in place, so its two types and two names are their starting point.
        auto* rule = new CMOXHistoryMatchRule();
        rule->AddEventTypeToRule(kMOXEventCheckedIn);
        rule->AddEventTypeToRule(kMOXEventStateChanged);
        rule->m_userRule.m_userNames.AddStringToList("ann");
        rule->m_userRule.m_userNames.AddStringToList("<x>");
        m_report.m_listRules.AddRule(rule);
    }

    std::string Format(int32_t format) {
        m_report.m_eReportFormat = format;
        CZQFile* file = nullptr;
        // The file pointer starts null and is deleted after the run, before the output is read
        // back. Deleting null does nothing, so a failed run still reaches the comparison.
        Formatter formatter(&m_lines, "", file, kEOLTypeLF, m_date, &m_report, nullptr, m_dir.file("out").c_str(),
                            nullptr);
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions can only stand in
        // functions returning void.
        EXPECT_TRUE(formatter.FormatReport()) << Text(formatter.GetErrorText());
        delete file;
        return Written();
    }

    // The table-style report over the relations sorted by the column.
    std::string FormatTable(int32_t format, uint32_t column, CEventPathRelationList::eSortOrder order) {
        m_report.m_eReportFormat = format;
        // Only the first column and its order vary between the tests; the second pair stays at
        // 0xFFFFFFFF and ascending. The report goes to the same "out" file that Format uses, which
        // Written then reads.
        tmoxtest::WriteTableReport(m_lines, m_report, column, order, 0xFFFFFFFFu, CEventPathRelationList::kAscending,
                                   m_dir.file("out"));
        return Written();
    }

    // Puts a marker where the report shows its date. The local form of the date can differ with
    // the time zone of the machine, so the expected files hold @DATE@ instead. The date is
    // rendered from the same m_date that SetUp fills, and a report without it comes back
    // unchanged.
    std::string Written() {
        CZQString date;
        m_date.GetLongDateTimeLocal(date);
        return Replace(TempDir::read(m_dir.file("out")), Text(date), "@DATE@");
    }

    // Each run in a test writes the same name in this folder, so the output must be read before
    // the next run.
    TempDir m_dir;
    CVRDateTime m_date;
    CHistoryReportLineList m_lines;
    CMOXHistoryReport m_report;
};

TEST_F(SummaryHistoryReportTest, EachOutputFormMatchesItsExpectedFile) {
    struct Row {
        int32_t format;
        // Format 1 shares the text file with 0, and format 5 shares the HTML file with 2, so these
        // four values give two outputs. The table forms below do tell 0 and 1 apart.
        const char* expected;
    } rows[] = {{0, "history-summary-spaces.txt"}, {1, "history-summary-spaces.txt"},
                {2, "history-summary.html"},       {5, "history-summary.html"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        EXPECT_EQ(Expected(row.expected), Format(row.format));
    }
}

TEST_F(SummaryHistoryReportTest, TableFormsMatchTheirExpectedFiles) {
    const auto down = CEventPathRelationList::kDescending;
    struct Row {
        int32_t format;
        CEventPathRelationList::eSortOrder order;
        // Here 0 and 1 differ, as blanks and tabs, while 9 gives the same HTML as 2. The last row
        // repeats the tab form in another order, so a difference there points to the sorting and
        // not to the form.
        const char* expected;
    } rows[] = {{0, down, "history-table-spaces.txt"}, {1, down, "history-table-tabs.txt"},
                {2, down, "history-table.html"},       {9, down, "history-table.html"},
                {1, CEventPathRelationList::kAscending, "history-table-tabs-by-path.txt"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        // A descending row sorts by column 3 and the ascending one by column 1, the path. Row
        // order and column are tied here, so a new ascending row would also sort by path.
        EXPECT_EQ(Expected(row.expected), FormatTable(row.format, row.order == down ? 3 : 1, row.order));
    }
}

TEST(TableHistoryReportColumns, NamesFromTheListOrTheDefinitions) {
    CMOXCustomFieldList fields;
    fields.AddCustomField(new CMOXCustomField(1001, kMOXCustomFieldTypeText, CZQString("Owner")));
    struct Row {
        uint32_t column;
        bool withFields;
        // Numbers below the 18 passed in are looked up in the fixed list, yet 17 is expected to be
        // empty. 1001 has a name only when the definitions are passed, and 1002 has none because
        // it is not defined. The placeholder in column 13 stays as it is, since this call takes no
        // display names.
        const char* name;
    } rows[] = {{0, false, "Branch"},  {7, false, "Label"},     {13, false, "%DFUS_L% Number"},
                {16, false, "Share Name"}, {17, true, ""},      {1001, true, "Owner"},
                {1001, false, ""},     {0xFFFFFFFFu, true, ""}, {1002, true, ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.column);
        EXPECT_EQ(row.name, Text(CMOXTableStyleHistoryReportFormatter::GetColumnName(
                                row.column, gslistHistoryReportColumns, 18, row.withFields ? &fields : nullptr)));
    }
}

TEST_F(SummaryHistoryReportTest, ActionsAndUsersLinesFollowTheRule) {
    auto* rule = static_cast<CMOXHistoryMatchRule*>(
        m_report.m_listRules.FindRuleForType(CMOXRule::kCategoryItem, CMOXRule::kRuleHistoryMatch));
    // The rows run in order on one rule, and cleared types or names are never put back. Rows that
    // need them must therefore stand before the two that clear them.
    struct Row {
        const char* name;
        uint8_t allActions;
        int16_t negated;
        bool clearTypes;
        int16_t userModifier;
        uint8_t currentUser;
        bool clearUsers;
        // The expected texts show which setting wins. The all-actions flag hides the selected
        // types, and the current-user flag hides the names. An empty selection reads as "No
        // Actions" and "No Users", but negated it turns into everything: not in an empty list
        // means "All Users".
        const char* actions;
        const char* users;
    } rows[] = {
        {"selected types and names", 0, 0, false, 0, 0, false, "Actions of type: Check in, Change state",
         "User is in list: ann, <x>"},
        {"all actions, users negated", 1, 0, false, 1, 0, false, "Actions of type: All actions",
         "User is not in list: ann, <x>"},
        {"negated types", 0, 1, false, 0, 1, false, "Actions not of type: Check in, Change state",
         "User is: Current User"},
        {"negated and nothing selected", 0, 1, true, 1, 0, true, "Actions of type: All actions",
         "User is in list: All Users"},
        {"nothing selected", 0, 0, true, 0, 0, true, "Actions of type: No Actions", "User is in list: No Users"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        rule->m_allActions = row.allActions;
        rule->m_negated = row.negated;
        if (row.clearTypes) rule->ClearEventTypesFromRule();
        rule->m_userRule.m_modifier = row.userModifier;
        rule->m_userRule.m_currentUser = row.currentUser;
        // List positions start at 1 and the rest move up after each deletion, so deleting position
        // 1 until the count is 0 empties the list. With "ann" and "<x>" that takes two passes.
        if (row.clearUsers) while (rule->m_userRule.m_userNames.GetCount() > 0) rule->m_userRule.m_userNames.DeleteStringAt(1);
        const std::string text = Format(0);
        // The line ends around the two texts make the match cover whole lines that follow each
        // other, so extra words at the end of either line fail the test.
        EXPECT_TRUE(tmoxtest::Has(text, std::string("\n") + row.actions + "\n" + row.users + "\n")) << text;
    }
    // Without a rule the report is not restricted, which reads differently from a rule with
    // nothing selected. The rule pointer is not used after this line.
    m_report.m_listRules.EmptyListAndDeleteContents();
    EXPECT_TRUE(tmoxtest::Has(Format(0), "\nActions of type: All actions\nUser is in list: All Users\n"));
}

// The actions line names a renamable action in the server's terms.
TEST_F(SummaryHistoryReportTest, TheActionsLineUsesTheServersTerms) {
    auto* rule = static_cast<CMOXHistoryMatchRule*>(
        m_report.m_listRules.FindRuleForType(CMOXRule::kCategoryItem, CMOXRule::kRuleHistoryMatch));
    rule->ClearEventTypesFromRule();
    rule->AddEventTypeToRule(kMOXEventAttachedToDefect);
    CMOXFieldDisplayNameList names;
    // The default names must be in the list first, because the loop below changes the entries it
    // finds by number and does not add any.
    names.AddDefaultNames();
    // Odd numbers get "Bug" and even ones "bug", so 26001 is capitalised and 26002 is not. The
    // expected "Attach to bug" thus also proves that the line takes one of the lower-case names.
    for (uint32_t id : {26001u, 26002u, 26003u, 26004u})
        names.GetDisplayNameByID(id)->SetDisplayName(id % 2 ? CZQString("Bug") : CZQString("bug"));
    m_report.m_eReportFormat = 0;
    CZQFile* file = nullptr;
    // Built here instead of through Format, which passes no display names.
    Formatter formatter(&m_lines, "", file, kEOLTypeLF, m_date, &m_report, &names, m_dir.file("out").c_str(),
                        nullptr);
    ASSERT_TRUE(formatter.FormatReport()) << Text(formatter.GetErrorText());
    delete file;
    const std::string text = tmoxtest::TempDir::read(m_dir.file("out"));
    const size_t at = text.find("\nActions of type: ");
    // Must stop the test when the line is absent: adding 1 to npos wraps to 0, and the cut below
    // would take the wrong text.
    ASSERT_NE(std::string::npos, at) << text;
    // Cuts out the line without its line ends. If the line end before it is at 10 and the next at
    // 41, this takes 30 characters from 11, the length of the expected text.
    const std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    EXPECT_EQ("Actions of type: Attach to bug", line);
}

TEST(SummaryHistoryReportColumns, TextsOfTheEventKinds) {
    CMOXCustomFieldList fields;
    auto* check = new CMOXCustomField(1001, kMOXCustomFieldTypeCheckBox, CZQString("Reviewed"));
    fields.AddCustomField(check);
    auto* change = static_cast<CMOXEventCustomFieldChanged*>(CMOXEvent::ConstructEventOfType(30));
    auto* values = new CMOXCustomFieldValueList();
    // The value and the definition share number 1001 and the check box type. The event stores only
    // the state, and the report turns it into the word "Checked".
    auto* checked = new CMOXCustomFieldValue(kMOXCustomFieldTypeCheckBox, 1001);
    checked->SetChecked(true);
    values->AddCustomFieldValue(checked);
    // The event has a value for 1002 but no definition exists, so that column must stay empty even
    // when the definitions are passed.
    values->AddCustomFieldValue(new CMOXCustomFieldValue(kMOXCustomFieldTypeText, 1002));
    change->SetNewValues(values);
    // The rows below keep using the plain pointer, so this owner has to live until the loop is
    // done.
    std::unique_ptr<CMOXEvent> owned(change);
    // A version of "0" is shown as an empty cell, as the row for column 2 expects.
    std::unique_ptr<CMOXEvent> zero(Event(kMOXEventCheckedIn, "u", "0", "c"));
    // The number reaches the event only through its comment, so column 13 has to read 42 out of
    // that text. Column 14 finds nothing there and stays empty.
    std::unique_ptr<CMOXEvent> defect(Event(kMOXEventAttachedToDefect, "u", "3", "Number: 42;"));
    // The cast relies on kind 12 being constructed as this class, just as kind 30 is above.
    auto* promote = static_cast<CMOXEventAddedFromBranch*>(CMOXEvent::ConstructEventOfType(12));
    promote->SetBranchName(CZQString("Dev"));
    promote->SetBranchVersion(CZQString("7"));
    std::unique_ptr<CMOXEvent> promoted(promote);
    struct Row {
        uint32_t column;
        const CMOXEvent* event;
        bool withFields;
        const char* text;
    } rows[] = {
        {0, zero.get(), false, "Main"},     {1, zero.get(), false, "a/b.c"},
        {2, zero.get(), false, ""},         {2, defect.get(), false, "3"},
        {13, defect.get(), false, "42"},    {14, defect.get(), false, ""},
        {13, zero.get(), false, ""},        {9, promoted.get(), false, ""},
        {10, promoted.get(), false, "Dev"}, {11, promoted.get(), false, "7"},
        {7, zero.get(), false, ""},         {1001, change, true, "Checked"},
        {1001, change, false, ""},          {1002, change, true, ""},
        {1001, zero.get(), true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.column);
        EXPECT_EQ(row.text, Text(Formatter::GetSingleHistReportField(row.column, CZQString("Main"), CZQString("a/b.c"),
                                                                     *row.event, row.withFields ? &fields : nullptr,
                                                                     nullptr)));
    }
    EXPECT_EQ("Reviewed", Text(Formatter::GetSingleHistReportFieldTitle(1001, &fields, nullptr)));
    // Titles follow the rule of the cells: a custom column needs the definitions, while a fixed
    // one such as 16 does not.
    EXPECT_EQ("", Text(Formatter::GetSingleHistReportFieldTitle(1001, nullptr, nullptr)));
    EXPECT_EQ("", Text(Formatter::GetSingleHistReportFieldTitle(17, &fields, nullptr)));
    EXPECT_EQ("Share Name", Text(Formatter::GetSingleHistReportFieldTitle(16, nullptr, nullptr)));
}

}  // namespace

namespace {

// The older table: every form against its expected file, comments on one line.
TEST_F(SummaryHistoryReportTest, OlderTableFormsMatchTheirExpectedFiles) {
    m_lines.GetHistoryReportLineAt(3)->m_events.FetchMOXEventAt(1)->SetComment(" fix\r\n<b>\tnow\n ");
    CEventPathRelationList relations(&m_lines, false, 1, CEventPathRelationList::kAscending, 0xFFFFFFFFu,
                                     CEventPathRelationList::kDescending, nullptr);
    // The relations are prepared once, after the comment was changed, and then serve all four
    // forms.
    ASSERT_TRUE(relations.Initialize());
    struct Row {
        int32_t format;
        const char* expected;
    } rows[] = {{0, "history-table4-spaces.txt"}, {1, "history-table4-tabs.txt"}, {2, "history-table4.html"},
                {3, "history-table4.html"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        CZQFile* file = nullptr;
        // Unlike the newer formatter, this one takes the form as an argument of FormatReport, so
        // no report object is involved.
        CMOXTableStyleHistoryReportFormatter_Ver4 formatter(&relations, file, kEOLTypeLF, m_dir.file("out").c_str());
        EXPECT_TRUE(formatter.FormatReport(row.format)) << Text(formatter.GetErrorText());
        delete file;
        EXPECT_EQ(Expected(row.expected), Written());
    }
}

}  // namespace

namespace {

// The older summary: both forms against their expected files, with a share
// to another path, a label and a changelist on the file line.
TEST_F(SummaryHistoryReportTest, OlderSummaryFormsMatchTheirExpectedFiles) {
    CHistoryReportLine* file = m_lines.AddReportLine(CHistoryReportLine::kFile, "s.c", "Main/s.c", 2);
    auto* share = static_cast<CMOXEventSharedFile*>(Event(kMOXEventSharedFile, "cy", "3", ""));
    // The share path, label and changelist each hold a character that HTML escapes, so the HTML
    // file checks the escaping of these fields too.
    share->SetSharePath(CZQString("Other/<s>.c"));
    file->m_events.AddMOXEventToList(share, false);
    CMOXEvent* label = Event(kMOXEventLabeled, "cy", "3", "rel");
    label->SetLabel("L&1");
    label->SetChangelistName("cl<2>");
    file->m_events.AddMOXEventToList(label, false);
    CEventFilter filter;
    for (int type : {1, 4, 8}) filter.AddEventToFilter(type);
    filter.m_userNames.AddStringToList("<ann>");
    struct Row {
        bool html;
        const char* expected;
    } rows[] = {{false, "history-summary4-spaces.txt"}, {true, "history-summary4.html"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        CZQFile* file = nullptr;
        CMOXSummaryStyleHistoryReportFormatter_Ver4 formatter(&m_lines, file, kEOLTypeLF, m_date, filter,
                                                              m_dir.file("out").c_str());
        EXPECT_TRUE(formatter.FormatReport(row.html)) << Text(formatter.GetErrorText());
        delete file;
        EXPECT_EQ(Expected(row.expected), Written());
    }
}

TEST(OlderSummaryHistoryReport, SelectedEventsText) {
    struct Row {
        std::vector<int> types;
        const char* text;
    } rows[] = {
        {{}, ""},
        {{4, 9}, "Check in, Attach to %DFLS_L%"},
        {{1, 4, 5, 6, 7, 10, 13, 14, 27, 28, 29, 35, 39}, "All change actions"},
        {{1, 4, 5, 6, 7, 10, 13, 14, 27, 28, 29, 35, 39, 8}, "All change actions"},
    };
    for (const Row& row : rows) {
        CEventFilter filter;
        for (int type : row.types) filter.AddEventToFilter(type);
        CZQFile* file = nullptr;
        CHistoryReportLineList lines;
        // No report is written here; only the text builder is called, so the empty path is not put
        // to use.
        CMOXSummaryStyleHistoryReportFormatter_Ver4 formatter(&lines, file, kEOLTypeLF, CVRDateTime(), filter, "");
        // Starts with other text to show that the builder replaces it, even when nothing is
        // selected.
        CZQString text("old");
        formatter.BuildSelectedEventsString(text);
        EXPECT_EQ(row.text, Text(text));
    }
}

}  // namespace

namespace {

// A heading is written whole however long its path: the path, then its line
// end, then the event table on a line of its own (in the newer and the
// older text forms). The lengths sit where a heading of 1,023 bytes ends.
TEST(HistoryReportHeadings, ALongPathEndsItsHeadingLine) {
    // "File: " adds 6 bytes and the line end 1, so a path of 1016 makes a heading of exactly 1023
    // bytes, 1015 one of 1022, and 1500 one far beyond.
    for (size_t length : {1015u, 1016u, 1500u}) {
        for (bool older : {false, true}) {
            SCOPED_TRACE(std::to_string(length) + (older ? " older" : " newer"));
            // "Main/" takes 5 characters, so the whole path has exactly the wanted length.
            const std::string path = "Main/" + std::string(length - 5, 'p');
            CHistoryReportLineList lines;
            lines.AddReportLine(CHistoryReportLine::kBranch, "Main");
            CHistoryReportLine* line = lines.AddReportLine(CHistoryReportLine::kFile, "f.c", path.c_str(), 2);
            line->m_events.AddMOXEventToList(Event(kMOXEventCheckedIn, "bob", "2", "fix"), false);
            TempDir dir;
            CZQFile* file = nullptr;
            if (older) {
                CMOXSummaryStyleHistoryReportFormatter_Ver4 formatter(&lines, file, kEOLTypeLF, CVRDateTime(),
                                                                      CEventFilter(), dir.file("out").c_str());
                EXPECT_TRUE(formatter.FormatReport(false)) << Text(formatter.GetErrorText());
            } else {
                CMOXHistoryReport report;
                report.m_eReportFormat = 0;
                // Column 1, the path, is left out, and column 0 comes first, which is why the
                // newer table starts with "Branch".
                for (uint32_t column : {0u, 2u, 3u}) report.m_arrayFields.AddUInt32(column);
                Formatter formatter(&lines, "", file, kEOLTypeLF, CVRDateTime(), &report, nullptr,
                                    dir.file("out").c_str(), nullptr);
                EXPECT_TRUE(formatter.FormatReport()) << Text(formatter.GetErrorText());
            }
            delete file;
            // The older form goes straight to the event's row, while the newer one writes the row
            // of column names first.
            const std::string next = older ? "2 bob  Check in" : "Branch  ";
            // The path must be followed at once by its line end and the table, so a cut path, a
            // lost line end or a table joined to the heading all fail.
            EXPECT_NE(std::string::npos, TempDir::read(dir.file("out")).find("\nFile: " + path + "\n" + next));
        }
    }
}

}  // namespace
