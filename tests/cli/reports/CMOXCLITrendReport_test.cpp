// tmox runreport of trend reports against the development server: the
// server counts its recorded events by user, day, week or month (an action
// once per file and key unless the report says otherwise) and the client
// writes the counts in the report's form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Has;

// A row of the tab-separated form: the key, then the counts of the types 1
// to 8 (Add ... File version in label), the other 33 types 0.
std::string Row(const std::string& key, std::vector<int> counts) {
    counts.resize(41, 0);
    std::string row = key;
    for (int count : counts) row += "\t" + std::to_string(count);
    return row + "\n";
}

class TrendReportRun : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string history = m_files.write("history.txt",
                                                  "author Main/src/a.c 2 bob fix\n"
                                                  "author Main/src/a.c 3 bob again\n"
                                                  "event Main Main/src/a.c 8 2 cy 700000 REL - -\n");
        ::setenv("TMOX_DEVSERVER_HISTORY", history.c_str(), 1);
        // Versions on Thursday 1 January 1970 and Monday 2 February 1970 (UTC).
        const bool started = m_server.Start(
            {"--user", "ann:pw", "--line", "mainline Main", "--line", "file Main/src/a.c text 1 1000 one\\n", "--line",
             "file Main/src/a.c text 2 2000 two\\n", "--line", "file Main/src/a.c text 3 2800000 three\\n", "--line",
             "file Main/src/b.c text 1 1500 bee\\n", "--line",
             "report trend ann public ByUser format=1 groupby=0 0 Main", "--line",
             "report trend ann public Each format=1 groupby=0 perfile=0 0 Main", "--line",
             "report trend ann public ByDay format=1 groupby=1 0 Main", "--line",
             "report trend ann public ByWeek format=2 groupby=2 0 Main", "--line",
             "report trend ann public ByMonth format=0 groupby=3 0 Main/src", "--line",
             "report trend ann public Odd groupby=7 0 Main", "--line", "serveroption displayname 26002 defect"});
        ::unsetenv("TMOX_DEVSERVER_HISTORY");
        ASSERT_TRUE(started) << m_server.error();
    }
    tmoxtest::ProgramResult Run(const std::string& id) {
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                    {"runreport", id, "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"});
    }
    tmoxtest::ScopedTZ m_tz{"UTC"};
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_files;
    tmoxtest::DevServer m_server;
};

}  // namespace

TEST_F(TrendReportRun, CountsByUserDayWeekAndMonth) {
    struct Case {
        const char* id;
        std::vector<std::string> rows;
    } cases[] = {
        // bob's two check-ins of a.c count once, and twice without perfile.
        {"1", {Row("admin", {2}), Row("bob", {0, 0, 0, 1}), Row("cy", {0, 0, 0, 0, 0, 0, 0, 1})}},
        {"2", {Row("admin", {2}), Row("bob", {0, 0, 0, 2}), Row("cy", {0, 0, 0, 0, 0, 0, 0, 1})}},
        // Newest first: 2 February, then 9 January, then 1 January.
        {"3", {Row("02/02/70", {0, 0, 0, 1}), Row("01/09/70", {0, 0, 0, 0, 0, 0, 0, 1}), Row("01/01/70", {2, 0, 0, 1})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const tmoxtest::ProgramResult r = Run(c.id);
        EXPECT_EQ(0, r.exitCode) << r.err;
        std::string expected = "\tAdd\tAdd to branch\tAdd from branch\tCheck in\t";
        EXPECT_EQ(0u, r.out.find(expected)) << r.out;
        std::string rows;
        for (const std::string& row : c.rows) rows += row;
        EXPECT_EQ(rows, r.out.substr(r.out.find('\n') + 1));
    }
    // Weeks begin on Sunday: 28 December 1969 to 3 January 1970 holds the adds.
    tmoxtest::ProgramResult r = Run("4");
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.out, "<tr class=DataRowAltClass><td class=\"RowHeaderClass\">02/01/70-02/07/70</td>")) << r.out;
    EXPECT_TRUE(Has(r.out, "<tr class=DataRowAltClass><td class=\"RowHeaderClass\">12/28/69-01/03/70</td>"
                           "<td align=right class=\"DataCellClass\">2</td>"))
        << r.out;
    r = Run("5");
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.out, "\nFeb/1970 0   ")) << r.out;
    EXPECT_TRUE(Has(r.out, "\nJan/1970 2   ")) << r.out;
    r = Run("6");
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "This server cannot group a trend report by 7.")) << r.err;
}

// The column titles take the server's names of the renamable terms.
TEST_F(TrendReportRun, ColumnTitlesUseTheServersTermNames) {
    const tmoxtest::ProgramResult r = Run("1");
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::string titles = r.out.substr(0, r.out.find('\n'));
    EXPECT_TRUE(Has(titles, "\tAttach to defect\t")) << titles;
    EXPECT_FALSE(Has(titles, "issue")) << titles;
}
