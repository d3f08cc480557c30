// The trend report: each output form against its expected file (a key
// holding markup escaped in HTML, renamed tracker terms in the titles), the
// key texts of each list kind, and the columns of the history rule.
#include <gtest/gtest.h>

#include <string>

#include "foundation/files/CZQFile.h"
#include "records/CMOXEvent.h"
#include "records/CMOXHistoryMatchRule.h"
#include "records/CMOXReport.h"
#include "records/CTrendReportLineList.h"
#include "reports/CMOXTrendReportFormatter.h"
#include "reports/MOXReportOutput.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::TempDir;
using tmoxtest::Text;

std::string Expected(const std::string& name) { return TempDir::read(std::string(TMOX_REPORTS_TEST_DATA) + "/" + name); }

// Takes seconds since the epoch, so the tests can name a moment without a time zone.
CVRDateTime Utc(long seconds) {
    CVRDateTime date;
    date.SetDateTimeFromSeconds(seconds);
    return date;
}

class TrendReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Users are added in the order ann, <bob> & co, Zoë, but the report is expected to start
        // with <bob> & co.
        CTrendReportByUserLine* ann = m_users.FindOrAddUserLine("ann");
        ann->SetEventCount(kMOXEventCheckedIn, 12);
        ann->SetEventCount(kMOXEventAttachedToDefect, 3);
        CTrendReportByUserLine* bob = m_users.FindOrAddUserLine("<bob> & co");
        bob->SetEventCount(kMOXEventAddedToRepository, 1);
        bob->SetEventCount(kMOXEventCheckedIn, 1234);
        // A user without any count still gets a line, and the name checks that a non-ASCII key
        // comes through whole.
        m_users.FindOrAddUserLine("Zoë");
        auto* rule = new CMOXHistoryMatchRule();
        for (MOXEventType type : {kMOXEventAddedToRepository, kMOXEventCheckedIn, kMOXEventAttachedToDefect})
            rule->AddEventTypeToRule(type);
        m_report.m_listRules.AddRule(rule);
    }

    // The file pointer starts as null, so deleting it is harmless if the formatter opened nothing.
    // The file object is gone before the path is read back.
    std::string Format(const CTrendReportLineList& lines, int32_t format) {
        m_report.m_eReportFormat = format;
        CZQFile* file = nullptr;
        CMOXTrendReportFormatter formatter(&lines, "p { }", &m_report, file, kEOLTypeLF, nullptr,
                                           m_dir.file("out").c_str());
        EXPECT_TRUE(formatter.FormatReport()) << Text(formatter.GetErrorText());
        delete file;
        return TempDir::read(m_dir.file("out"));
    }

    TempDir m_dir;
    CTrendReportByUserLineList m_users;
    CMOXTrendReport m_report;
};

TEST_F(TrendReportTest, EachOutputFormMatchesItsExpectedFile) {
    struct Row {
        int32_t format;
        // Formats 2 and 5 share one expected file, so both must give the same HTML byte for byte.
        const char* expected;
    } rows[] = {{0, "trend-spaces.txt"}, {1, "trend-tabs.txt"}, {2, "trend.html"}, {5, "trend.html"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        EXPECT_EQ(Expected(row.expected), Format(m_users, row.format));
    }
}

TEST_F(TrendReportTest, ColumnsFollowTheRule) {
    CTrendReportByUserLineList none;
    // The width of a title comes from its name before the term is replaced.
    EXPECT_EQ(" Add Check in Attach to issue   \n", Format(none, 0));
    EXPECT_EQ("\tAdd\tCheck in\tAttach to issue\n", Format(none, 1));
    auto* rule = static_cast<CMOXHistoryMatchRule*>(
        m_report.m_listRules.FindRuleForType(CMOXRule::kCategoryItem, CMOXRule::kRuleHistoryMatch));
    rule->ClearEventTypesFromRule();
    // A rule without event types gives no count columns, so the title row is empty and the lines
    // hold only their keys. The order looks past case: by bytes, Zoë would come before ann.
    EXPECT_EQ("\n<bob> & co\nann\nZoë\n", Format(m_users, 1));
    // Removing the rule is not the same as emptying it: with no rule the report shows a column for
    // every event type.
    m_report.m_listRules.EmptyListAndDeleteContents();
    const std::string all = Format(none, 1);
    // Each title has one tab before it, as in the three-column row above, so 41 tabs mean 41
    // columns.
    EXPECT_EQ(41, std::count(all.begin(), all.end(), '\t')) << all;
    EXPECT_EQ(0u, all.find("\tAdd\tAdd to branch\t")) << all;
}

TEST(TrendReportKeys, TextOfEachListKind) {
    // Day and week texts use local time, so the zone is fixed to keep these moments on the
    // expected days.
    tmoxtest::ScopedTZ tz("UTC");
    CTrendReportByDayLineList days;
    // The flag picks the period: true groups by week, false by month.
    CTrendReportByTimePeriodLineList weeks(true), months(false);
    const CEventTypeCount* day = days.FindOrAddDayLine(Utc(1707915600));
    const CEventTypeCount* week = weeks.FindOrAddTimePeriodLine(Utc(1707915600));
    const CEventTypeCount* march = months.FindOrAddTimePeriodLine(Utc(1709632800));
    CZQString dayText, sunday, saturday;
    Utc(1707915600).GetShortDateLocal(dayText);
    // The week's bounds around 1707915600, a Wednesday at 13:00: Sunday midnight is 306000 seconds
    // earlier, and Saturday is 518400 seconds, six days, after that Sunday. The expected texts use
    // the same date function as the day key, so the test does not depend on the short date format.
    Utc(1707609600).GetShortDateLocal(sunday);
    Utc(1708128000).GetShortDateLocal(saturday);
    EXPECT_EQ(Text(dayText), Text(CMOXTrendReportFormatter::KeyText(days, *day)));
    EXPECT_EQ(Text(sunday) + "-" + Text(saturday), Text(CMOXTrendReportFormatter::KeyText(weeks, *week)));
    EXPECT_EQ("Mar/2024", Text(CMOXTrendReportFormatter::KeyText(months, *march)));
}

// The dispatch writes trend lists of trend definitions only.
TEST_F(TrendReportTest, TheDispatchFormatsTrendLists) {
    m_report.m_eReportFormat = 1;
    CZQFile* file = nullptr;
    CZQString error;
    // The fourth argument is empty here, while Format passes "p { }"; the tab form must come out
    // the same.
    EXPECT_TRUE(MOXGenerateFormattedReportOutput({}, &m_report, &m_users, "", error, file, m_dir.file("d").c_str()));
    delete file;
    EXPECT_EQ(Expected("trend-tabs.txt"), TempDir::read(m_dir.file("d")));
    CMOXListReport other;
    // The slot still holds the address of the file deleted above, so it is cleared before it is
    // passed again.
    file = nullptr;
    EXPECT_FALSE(MOXGenerateFormattedReportOutput({}, &other, &m_users, "", error, file, m_dir.file("e").c_str()));
    EXPECT_EQ("Error displaying report: Unknown report type.", Text(error));
}

}  // namespace
