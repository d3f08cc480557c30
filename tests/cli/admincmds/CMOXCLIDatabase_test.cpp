// tmox dblock and analyzedb against the development server: refused command
// lines, the lock status table, taking and releasing locks, and an analysis
// followed to its end or cancelled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CMOXCLIDatabase.h"
#include "records/CDbRepository.h"
#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::ProgramResult;

class DatabaseCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--user", "eve:pw", "--line", "mainline Demo", "--line",
                                    "mainline Web"}))
            << m_server.error();
    }
    ProgramResult Run(const std::string& command, std::vector<std::string> args = {}, const char* user = "ann") {
        args.insert(args.begin(), command);
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back(std::string("-y") + user + ":pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, "", {"LC_ALL=C", "LANG=C"});
    }
    tmoxtest::TempHome m_home;
    tmoxtest::DevServer m_server;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(AnalyzerOptions, NamesAreCheckedWithoutCase) {
    CZQStringList list;
    CMOXRDBMSAnalyzerOptions::InitOptionsListWithDefaults(list);
    ASSERT_EQ(13u, list.GetCount());
    EXPECT_STREQ("Shares", list.GetStringAt(1)->GetSafeStringPtr());
    EXPECT_STREQ("MismarkedRevisions", list.GetStringAt(13)->GetSafeStringPtr());
    EXPECT_FALSE(CMOXRDBMSAnalyzerOptions::IsAnyForceRepairOptionSet(list));
    list.AddStringToList(CZQString("reindex"));
    EXPECT_TRUE(CMOXRDBMSAnalyzerOptions::IsAnyForceRepairOptionSet(list));
    for (const char* name : {"checkdb", "SHARES", "Reindex", "vacuumneeded"})
        EXPECT_TRUE(CMOXRDBMSAnalyzerOptions::IsValidAnalyzerOption(CZQString(name))) << name;
    for (const char* name : {"", "Share", "Vacuum", "REINDEXX"})
        EXPECT_FALSE(CMOXRDBMSAnalyzerOptions::IsValidAnalyzerOption(CZQString(name))) << name;
}

TEST_F(DatabaseCommands, RefusedCommandLinesSayWhyAndShowTheSyntax) {
    struct Row {
        const char* command;
        std::vector<std::string> args;
        const char* text;
        const char* syntax;
    } rows[] = {
        {"dblock", {"-a", "-bDemo"}, "dblock error: The -a and -b options are mutually exclusive.",
         "tmox dblock [acquire|release]"},
        {"dbl", {"lock"}, "dblock error: Unrecognized argument: lock", "tmox dblock [acquire|release]"},
        {"dblock", {"-q"}, "dblock error: The entered -q option is not supported.", "Shortcut command: dbl"},
        {"dblock", {"-b"}, "dblock error: ", "Shortcut command: dbl"},
        {"analyzedb", {"-c", "-r"}, "analyzedb error: The -c option is not valid with the -o or -r options.",
         "tmox analyzedb [ConnectionName]"},
        {"adb", {"-c", "-oShares"}, "The -c option is not valid with the -o or -r options.", "Shortcut command: adb"},
        {"analyzedb", {"-oReindex"}, "The -r option is expected when using a repair option.", "Shortcut command: adb"},
        {"analyzedb", {"-oShares,Bogus;Worse"}, "Invalid analyzer option specified: Bogus; Worse",
         "Shortcut command: adb"},
        {"analyzedb", {"-o"}, "No analyzer option specified.", "Shortcut command: adb"},
        {"analyzedb", {"-q"}, "The entered -q option is not supported.", "Shortcut command: adb"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.command) + " " + row.args.front());
        ProgramResult r = Run(row.command, row.args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_TRUE(Has(r.err, row.text)) << r.err;
        EXPECT_TRUE(Has(r.err, "\nSyntax:\n")) << r.err;
        EXPECT_TRUE(Has(r.err, row.syntax)) << r.err;
        EXPECT_EQ("", r.out);
    }
    ProgramResult help = Run("analyzedb", {"-h"});
    EXPECT_TRUE(Has(help.out, "       Reindex: Force reindex.\n")) << help.out;
    EXPECT_TRUE(Has(help.out, "      By default, a standard analysis will be performed.\n")) << help.out;
}

TEST_F(DatabaseCommands, LocksAreShownTakenAndReleased) {
    const std::string header = "Database      Lock Status\n";
    ProgramResult r = Run("dblock");
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(header + "MOXServDb      - read-write - \nDemo           - read-write - \nWeb            - read-write - \n\n",
              r.out);

    r = Run("dbl", {"acquire", "-bWeb"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(header + "MOXServDb      - read-write - \nDemo           - read-write - \nWeb            - read-only  - \n\n",
              r.out);
    r = Run("dblock", {"acquire", "-a"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(header +
                  "MOXServDb      - read-only  - locked by ann\nDemo           - read-only  - \n"
                  "Web            - read-only  - \n\n",
              r.out);
    r = Run("dblock", {"release", "-bMOXServDb"});
    EXPECT_TRUE(Has(r.out, "MOXServDb      - read-write - \nDemo           - read-only  - \n")) << r.out;
    r = Run("dblock", {"release"});
    EXPECT_EQ(header + "MOXServDb      - read-write - \nDemo           - read-write - \nWeb            - read-write - \n\n",
              r.out);

    r = Run("dblock", {"acquire", "-bNope"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "Mainline branch Nope not found.")) << r.err;
}

TEST_F(DatabaseCommands, AnalysisIsFollowedToItsEndOrCancelled) {
    ProgramResult r = Run("analyzedb", {"Main DB", "-oShares;MergeEvents"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("Analyzing Main DB\nChecking Shares: no issues found.\nChecking MergeEvents: no issues found.\n"
              "Analysis complete.\n",
              r.out);
    EXPECT_EQ("", r.err);
    EXPECT_EQ("", r.err);

    // The standard set, repaired; -n returns after the start.
    r = Run("adb", {"-r", "-n"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("Analyzing and repairing all active connections", r.out);
    r = Run("adb", {"-oShares"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "An analysis is already running.")) << r.err;
    r = Run("analyzedb", {"-c"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("Cancel request sent to currently running analyze.\nAnalysis cancelled.\n", r.out);
    r = Run("analyzedb", {"-c"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("There is no currently running analyze to cancel.\n", r.out);
}
