// tmox dblock and analyzedb against the development server: refused command
// lines, the lock status table, taking and releasing locks, and an analysis
// followed to its end or cancelled.
#include "cli/CMOXCLIDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/CMOXRequestDatabaseAdmin.h"
#include "records/CDbRepository.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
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

// What analyzedb and dblock send, byte for byte: an analysis followed to
// its end, one started and cancelled, and the lock shown, taken and
// released.
TEST(DatabaseRequests, OnTheWire) {
    tmoxtest::TempHome home;
    const tmoxtest::RecordedServer server({"--line", "mainline Demo", "--line", "mainline Web"});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {"analyzedb", "Main DB", "-oShares;MergeEvents"},
             {"adb", "-r", "-n"},
             {"analyzedb", "-c"},
             {"dblock"},
             {"dbl", "acquire", "-bWeb"},
             {"dblock", "release", "-a"},
         })
        server.Tmox(run);
    const std::vector<std::string> sentAnalyzeDb = {
        "00070000004d61696e20444202000000060000005368617265730b0000004d657267654576656e7473",
        "01000000000d000000060000005368617265731100000046696c656e616d65436f6e666c69637473110000004f727068"
        "616e6564436865636b6f75747310000000556e64657374726f7965645265706f730f00000043757272656e7456657273"
        "696f6e7312000000496e76616c696454697056657273696f6e730b0000004d657267654576656e74730c000000566163"
        "75756d4e6565646564110000004475706c6963617465526f6f745265706f0f0000004f727068616e656446696c746572"
        "73170000004d697373696e67436865636b6f7574436f6d7075746572130000004f727068616e65644368616e67656c69"
        "737473120000004d69736d61726b65645265766973696f6e73",
    };
    EXPECT_EQ(sentAnalyzeDb, record.All(CMOXRequestAnalyzeDb::kType));
    const std::vector<std::string> sentAnalyzeDbStatus = {
        "010000000000", "020000000000", "030000000000", "000000000100", "010000000000",
    };
    EXPECT_EQ(sentAnalyzeDbStatus, record.All(CMOXRequestAnalyzeDbStatus::kType));
    const std::vector<std::string> sentLockDatabase = {
        "0000000000000000010000",
        "0300000057656200000000000100",
        "0000000000000000010200",
    };
    EXPECT_EQ(sentLockDatabase, record.All(CMOXRequestLockDatabase::kType));
}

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
        // These texts end without a line feed: the syntax text follows at once.
        {"dblock", {"-a", "-bDemo"}, "dblock error: The -a and -b options are mutually exclusive.\nSyntax:\n",
         "tmox dblock [acquire|release]"},
        {"dbl", {"lock"}, "dblock error: Unrecognized argument: lock\nSyntax:\n", "tmox dblock [acquire|release]"},
        {"dblock", {"-q"}, "dblock error: The entered -q option is not supported.", "Shortcut command: dbl"},
        {"dblock", {"-b"}, "dblock error: ", "Shortcut command: dbl"},
        {"analyzedb", {"-c", "-r"},
         "analyzedb error: The -c option is not valid with the -o or -r options.\nSyntax:\n",
         "tmox analyzedb [ConnectionName]"},
        {"adb", {"-c", "-oShares"}, "The -c option is not valid with the -o or -r options.\nSyntax:\n",
         "Shortcut command: adb"},
        {"analyzedb", {"-oReindex"}, "The -r option is expected when using a repair option.\nSyntax:\n",
         "Shortcut command: adb"},
        {"analyzedb", {"-oShares,Bogus;Worse"}, "Invalid analyzer option specified: Bogus; Worse\nSyntax:\n",
         "Shortcut command: adb"},
        {"analyzedb", {"-o"}, "analyzedb error: No analyzer option specified.\nSyntax:\n", "Shortcut command: adb"},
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
