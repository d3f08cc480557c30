// tmox serveroption and its group commands end to end against the development
// server, and their option grammar.
#include "cli/CMOXCLIServerOption.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "protocol/CMOXRequestServerOptions.h"
#include "protocol/CZQRequestGen.h"
#include "records/CMOXOptions.h"
#include "support/DevServer.h"
#include "support/ParsedCommand.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::ProgramResult;

// label padded with blanks to width, then the value.
std::string Row(const std::string& label, const std::string& value, size_t width = 50) {
    // A label that already fills the width gets no blank, and the value follows it directly.
    // "Expand keywords?" has 16 characters, so 34 blanks put its value in column 50. "Minimum
    // required comment length for code review comments =" has 58, which is why the comment length
    // lines pass 59 and keep exactly one blank.
    std::string line = label;
    if (line.size() < width) line.append(width - line.size(), ' ');
    return line + value + "\n";
}

// Splits at line ends and drops them. A line end at the very end of the text adds no empty last
// line, and an empty text gives an empty vector, so a caller must check the size before it uses an
// index.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

using tmoxtest::Has;

// One command line, then the lines that a second run's listing must show.
struct ChangeRow {
    // The full command name or its shortcut, such as "so" for serveroption. Both go to the program
    // as its first argument.
    const char* command;
    // Only the options under test. Run adds the server address and the login.
    std::vector<std::string> args;
    // Each entry is sought anywhere in the listing, so the order here does not matter. An entry
    // made with Row ends in a line end, so its value must match to the end of the line: "10" would
    // not pass for "100".
    std::vector<std::string> shown;
};

// Holds one temporary home and one development server per test. The server is not started by the
// fixture itself: a test calls Start first, with extra server arguments if it needs them, and only
// then Run or Listing, which read the server's port.
class ServerOptionTest : public ::testing::Test {
protected:
    // Defined further down, after the tests that check a listing by themselves. It stops and
    // restarts m_server, so anything a test stored before the call is gone afterwards.
    void RunChangeRows(const std::vector<ChangeRow>& rows);
    // The extra arguments follow the user, so the login ann:pw that Run relies on exists on every
    // server started here. The ASSERT leaves only this function when the start fails. A caller
    // that goes on working in a loop therefore has to ask HasFatalFailure itself.
    void Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--user", "ann:pw"};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    // Takes the arguments by value because it builds the full command line in place: {"-k"} for
    // serveroption becomes serveroption, -k, the -z address, the -y login. The port is read at the
    // time of the call, so the line fits the server that runs now, even after a restart.
    ProgramResult Run(const std::string& command, std::vector<std::string> args = {}) {
        args.insert(args.begin(), command);
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        // Times of day in the C library's own form.
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, "", {"LC_ALL=C", "LANG=C"});
    }
    // The listing of a fresh run without options.
    std::string Listing() {
        // A separate program run, so what it prints was read back from the server and cannot come
        // from memory of the run that made the change.
        ProgramResult r = Run("serveroption");
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile
        // in a function that returns a string.
        EXPECT_EQ(0, r.exitCode) << r.err;
        return r.out;
    }
    // Declared before the server, so it is set up before the server object and destroyed after it.
    tmoxtest::TempHome m_home;
    tmoxtest::DevServer m_server;
};

// ---------------------------------------------------------------- listing

// What the server option commands send, byte for byte: the options read,
// changed and sent back whole, the RDBMS connections of the listing, and
// the update check.
TEST(ServerOptionRequests, OnTheWire) {
    // This test works without the fixture, so it needs a temporary home of its own before the
    // first program run.
    tmoxtest::TempHome home;
    const tmoxtest::RecordedServer server({});
    ASSERT_TRUE(server.Started()) << server.Error();
    // Bound before the runs and read after them: the expectations below need the requests that the
    // runs add in the meantime.
    const auto& record = server.Record();
    // The five runs share one server and their order matters. What one run stores is part of the
    // options that the next run reads and sends back, so swapping, adding or removing a run
    // changes the expected messages that follow.
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {"serveroption"},
             {"serveroption", "-k", "-a256", "-b*.obj;*.ncb", "-dText:*.txt;*.text"},
             {"serveremailoption", "-tmail.example.com:2525", "-nBuild Bot"},
             {"serverunicodeoption", "-u"},
             {"scfu", "-c"},
         })
        server.Tmox(run);
    // Eight reads for five runs: the plain listing and scfu account for one each, and the three
    // runs that change something for two each, once to get the options they change and once for
    // the listing they print afterwards. 1 + 3 * 2 + 1 = 8.
    const std::vector<std::string> sentGetMOXOptions = {
        "00", "00", "00", "00", "00", "00", "00", "00",
    };
    EXPECT_EQ(sentGetMOXOptions, record.All(CMOXRequestGetMOXOptions::kType));
    // One message for each of the three changing runs, in run order. Since the whole record is
    // compared, a field that is lost, moved or altered on the way through the client shows up here
    // even if no listing prints it. A new field in the record means new expected text in all
    // three.
    const std::vector<std::string> sentSetMOXOptions = {
        "010000000000000000000000000000000000000000000000000000000000000101010000000000010000000000000000"
        "0000010000000800000000000000000000000000000000000000000000000500000061646d696e030000004d4f580100"
        "00000000010000000a00000054617672696e204d4f5800000000000000000000000000000000010b0000002a2e6f626a"
        "3b2a2e6e6362000000000200000004000000746578740200000003000000747874020000000180008000460000000000"
        "000000000000000000000000000000000000000000000000000000010100000200000000000000000000000000000100"
        "00000a0064003c00780005000c0000009165000005000000497373756592650000050000006973737565936500000600"
        "00004973737565739465000006000000697373756573b465000009000000546573742043617365b56500000900000074"
        "6573742063617365b66500000a00000054657374204361736573b76500000a00000074657374206361736573cf650000"
        "0b000000526571756972656d656e74d06500000b000000726571756972656d656e74d16500000c000000526571756972"
        "656d656e7473d26500000c000000726571756972656d656e7473011900ffffffff000000000000060000000000000000"
        "0000d00700006400000000000000000000000000000000000000000000000000000000000000030000000000",
        "01000000000000000000000000100000006d61696c2e6578616d706c652e636f6d000000000000000000000000000001"
        "010100000000000100000000000000000000010000000800000000000000000000000000000000000000000000000500"
        "000061646d696e030000004d4f5801000000000001000000090000004275696c6420426f740000000000000000000000"
        "0000000000010b0000002a2e6f626a3b2a2e6e6362000000000200000004000000746578740200000003000000747874"
        "020000000180008000460000000000000000000000000000000000000000000000000000000000000000010100000200"
        "00000000000000000000000000010000000a0064003c00780005000c0000009165000005000000497373756592650000"
        "05000000697373756593650000060000004973737565739465000006000000697373756573b465000009000000546573"
        "742043617365b565000009000000746573742063617365b66500000a00000054657374204361736573b76500000a0000"
        "0074657374206361736573cf6500000b000000526571756972656d656e74d06500000b000000726571756972656d656e"
        "74d16500000c000000526571756972656d656e7473d26500000c000000726571756972656d656e747301dd09ffffffff"
        "0000000000000600000000000000000000d0070000640000000000000000000000000000000000000000000000000000"
        "0000000000030000000000",
        "01000000000000000000000000100000006d61696c2e6578616d706c652e636f6d000000000000000000000000000001"
        "010100000000000100000000000000000000010000000800000000000000000000000000000000000000000000000500"
        "000061646d696e030000004d4f5801000000000001000000090000004275696c6420426f740000000000010000000000"
        "0000000000010b0000002a2e6f626a3b2a2e6e6362000000000200000004000000746578740200000003000000747874"
        "020000000180008000460000000000000000000000000000000000000000000000000000000000000000010100000200"
        "00000000000000000000000000010000000a0064003c00780005000c0000009165000005000000497373756592650000"
        "05000000697373756593650000060000004973737565739465000006000000697373756573b465000009000000546573"
        "742043617365b565000009000000746573742063617365b66500000a00000054657374204361736573b76500000a0000"
        "0074657374206361736573cf6500000b000000526571756972656d656e74d06500000b000000726571756972656d656e"
        "74d16500000c000000526571756972656d656e7473d26500000c000000726571756972656d656e747301dd09ffffffff"
        "0000000000000600000000000000000000d0070000640000000000000000000000000000000000000000000000000000"
        "0000000000030000000000",
    };
    EXPECT_EQ(sentSetMOXOptions, record.All(CMOXRequestSetMOXOptions::kType));
    // Five entries for five runs: each run ends in a listing, and each listing asks for the
    // connections once, however often the options themselves are read.
    const std::vector<std::string> sentGetRDBMSConnectionList = {
        "", "", "", "", "",
    };
    EXPECT_EQ(sentGetRDBMSConnectionList, record.All(CMOXRequestGetRDBMSConnectionList::kType));
    // A single entry, although five runs print the update section: only scfu with -c makes the
    // server check. The other four show what the options already hold.
    const std::vector<std::string> sentUpdateChecks = {
        "",
    };
    EXPECT_EQ(sentUpdateChecks, record.All(CVRRequestGetProductUpdateInformation::kType));
}

// Uses a server without any change, so the expected values are the server's defaults. A changed
// default there has to be followed here, and in the tests below that rely on one, such as "Expand
// keywords?" being "No".
TEST_F(ServerOptionTest, ListingShowsEverySectionInOrderWithPaddedLabels) {
    Start();
    ProgramResult r = Run("serveroption");
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.err);
    const std::string& out = r.out;
    // The first lines, exactly, for the server's defaults.
    EXPECT_EQ(0u,
              out.find(Row("Expand keywords?", "No") + Row("Multi-user check outs?", "Yes") +
                       Row("Allow check in without check out?", "No") +
                       Row("Allow state change during check in?", "Yes") +
                       Row("Enable Pelcor ALM integration?", "No") + Row("Encrypt communications?", "Yes") +
                       Row("Compress files in Tavrin MOX?", "No") +
                       Row("Minimum required comment length for check ins =", "0", 59)))
        << out;
    // The leading line end ties a heading to the start of a line. The list is in printing order,
    // which the loop below depends on.
    const char* const headings[] = {
        "\n[serverlogoption settings:]\n",      "\n[serveremailoption settings:]\n",
        "\n[serverunicodeoption settings:]\n",  "\n[serverupdatecheckoption settings:]\n",
        "\n[servercheckforupdate settings:]\n", "\n[serverpurgeoption settings:]\n",
        "\n[servercacheoption settings:]\n",    "\n[servercomplianceoption settings:]\n",
        "\n[serverrdbmsoption settings:]\n"};
    // Start of the next search. It only moves forward, and that is what turns a plain search into
    // a check of the order.
    size_t at = 0;
    for (const char* heading : headings) {
        // A heading that stands before its predecessor is not found from here on and fails the
        // test, even though it is somewhere in the output. ASSERT stops at the first one, because
        // the position for the following searches would be meaningless.
        const size_t found = out.find(heading, at);
        ASSERT_NE(std::string::npos, found) << heading << "\n" << out;
        at = found + 1;
    }
    // Only presence is checked for these lines, not their order. The line about login failures is
    // written out without blanks because its label is exactly 50 characters long, so the value
    // follows at once; Row would give the same text.
    const std::string expected[] = {
        Row("Minimum required comment length for code review comments =", "0", 59),
        Row("Users use of changelists =", "allowed"),
        Row("File\\Directory names to exclude on recursive add =", ""),
        Row("File extensions to map to Text (LF) =", ""),
        Row("Enable thumbnails for graphic images?", "Yes [128x128]"),
        Row("Maximum file size =", "2000MB"),
        Row("Delta maximum file size =", "100MB"),
        "Always send email notification for login failures?No\n",
        Row("SMTP Protocol =", "<not set>"),
        Row("SMTP Port =", "25"),
        Row("Use notification email account =", "always"),
        Row("Check for update frequency", "1 week"),
        Row("Update email notification level", "2"),
        Row("Purge set to run =", "automatically"),
        Row("Force Cache On Demand after days of inactivity", "120"),
        Row("Retry limit for electronic signature?", "3"),
        "ID    Connection Type   Hostname                 Port   Data source            \n"
        "----- ----------------- ------------------------ ------ -----------------------\n",
    };
    for (const std::string& line : expected) EXPECT_TRUE(Has(out, line)) << line << "\n" << out;
    // The default server has the update section in its listing too, but release notes belong only
    // to a run that asks for them.
    EXPECT_FALSE(Has(out, "Release notes:"));
    // No line without its line end, and nothing but the listing.
    EXPECT_EQ('\n', out.back());
}

// Compares two whole listings rather than single lines. A client that sent a fresh record with
// just the one option set would bring the other fields back to their defaults, and only fields
// moved away from their defaults beforehand can reveal that.
TEST_F(ServerOptionTest, ChangingOneOptionSendsBackEverythingElseUnchanged) {
    Start();
    // Move several fields away from their defaults first.
    ASSERT_EQ(0, Run("serveroption", {"-k", "-a256", "-b*.obj;*.ncb", "-dText:*.txt;*.text"}).exitCode);
    // A second command from another group, so the comparison also covers fields that serveroption
    // itself does not change.
    ASSERT_EQ(0, Run("serveremailoption", {"-tmail.example.com:2525", "-nBuild Bot"}).exitCode);
    // Taken after the preparing runs: -k has already turned keyword expansion on, so the next
    // change really turns a "Yes" into a "No".
    const std::vector<std::string> before = Lines(Listing());
    // A minus after the letter switches an option off; the bare letter switches it on.
    ProgramResult r = Run("serveroption", {"-k-"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::vector<std::string> after = Lines(Listing());
    // Must hold before the lines are compared by index. A listing that grew or shrank by one line
    // would otherwise read past the end or report every later line as different.
    ASSERT_EQ(before.size(), after.size());
    // Lines has removed the line end that Row adds, so it is put back for the comparison. Index 0
    // is the keyword line, the first of the listing.
    EXPECT_EQ(Row("Expand keywords?", "No"), after[0] + "\n");
    EXPECT_EQ(Row("Expand keywords?", "Yes"), before[0] + "\n");
    for (size_t i = 1; i < after.size(); ++i) EXPECT_EQ(before[i], after[i]) << "line " << i;
    // The run that changed something printed the fresh listing too.
    EXPECT_EQ(0u, r.out.find(Row("Expand keywords?", "No")));
}

// Each row on a fresh server: the command line, then a second run's listing.
void ServerOptionTest::RunChangeRows(const std::vector<ChangeRow>& rows) {
    // A failed exit code ends the whole table through ASSERT, while a missing line in a listing is
    // only recorded and the next row still runs. The trace names the command and its first option,
    // which tells apart rows that share a command.
    for (const ChangeRow& row : rows) {
        SCOPED_TRACE(std::string(row.command) + " " + (row.args.empty() ? "" : row.args[0]));
        // A new server for every row brings back the defaults, so rows cannot influence each other
        // and may be moved, added or removed freely. Stopping comes first because the same server
        // object is started again; in the first row nothing has been started yet.
        m_server.Stop();
        Start();
        // A failed ASSERT inside Start returns from Start only. Without this line the loop would
        // go on running commands with no server to answer them.
        if (HasFatalFailure()) return;
        ProgramResult r = Run(row.command, row.args);
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        // Read by a second run on purpose: the output of the changing run alone would not prove
        // that the server kept the change.
        const std::string listing = Listing();
        for (const std::string& line : row.shown)
            EXPECT_TRUE(Has(listing, line)) << line << "\n" << listing;
    }
}

// Some rows pin down how options work together. With -rCheckin:10,codereviewcomments:7 and -j4,
// three minimum lengths change and the one for adds stays 0. With -rStateChange:9 and -j2 the
// later -j wins and 2 is stored. -xh- goes along with -xm because it sets the history flag and not
// the kind of use.
TEST_F(ServerOptionTest, EachServeroptionChangeIsReadBackByASecondRun) {
    // The -o rows give day:hour:minute. Day 1 is Sunday, 7 is Saturday and 0 is every day; hours
    // go in by the 24-hour clock and come out by the 12-hour one, so 1:23:45 reads "Sunday at
    // 11:45 PM". With two digits on output, 7:5:3 reads "Saturday at 05:03 AM". The AM and PM
    // texts rely on the C locale that Run sets.
    RunChangeRows({
        {"serveroption",
         {"-k", "-m-", "-f", "-w-", "-e-", "-c", "-g", "-a512", "-i30"},
         {Row("Expand keywords?", "Yes"), Row("Multi-user check outs?", "No"),
          Row("Allow check in without check out?", "Yes"), Row("Allow state change during check in?", "No"),
          Row("Encrypt communications?", "No"), Row("Compress files in Tavrin MOX?", "Yes"),
          Row("Server uses Guiffy for merges?", "Yes"),
          Row("Allow server Guiffy to use RAM up to (MB) =", "512"),
          Row("Stylesheet refresh interval (minutes) =", "30")}},
        {"so",
         {"-rCheckin:10,codereviewcomments:7", "-j4"},
         {Row("Minimum required comment length for check ins =", "10", 59),
          Row("Minimum required comment length for adds =", "0", 59),
          Row("Minimum required comment length for state changes =", "4", 59),
          Row("Minimum required comment length for code review comments =", "7", 59)}},
        {"so",
         {"-rStateChange:9", "-j2"},
         {Row("Minimum required comment length for state changes =", "2", 59)}},
        {"so",
         {"-xm", "-xh-"},
         {Row("Users use of changelists =", "must use"),
          Row("Retain historical changelist information?", "No")}},
        {"so", {"-xn"}, {Row("Users use of changelists =", "not allowed")}},
        {"so",
         {"-b*.obj;*.ncb", "-n_notes;.DS_Store"},
         {Row("File extensions to exclude on recursive add =", "*.obj;*.ncb"),
          Row("File\\Directory names to exclude on recursive add =", "_notes;.DS_Store")}},
        {"so",
         {"-dBinary:*.bin;*.dat", "-dutf8-LF:*.u8"},
         {Row("File extensions to map to Binary =", "*.bin;*.dat"),
          Row("File extensions to map to UTF-8 Text (LF) =", "*.u8")}},
        {"so",
         {"-t64:32", "-q500:20"},
         {Row("Enable thumbnails for graphic images?", "Yes [64x32]"), Row("Maximum file size =", "500MB"),
          Row("Delta maximum file size =", "20MB")}},
        {"so", {"-t-"}, {Row("Enable thumbnails for graphic images?", "No")}},
        {"so", {"-o1:23:45"}, {Row("Purge set to run =", "Sunday at 11:45 PM")}},
        {"so", {"-o3:07:05"}, {Row("Purge set to run =", "Tuesday at 07:05 AM")}},
        {"so", {"-o0:06:00"}, {Row("Purge set to run =", "Every day at 06:00 AM")}},
        // The parts are whole numbers: one digit is enough, the limits hold.
        {"so", {"-o7:5:3"}, {Row("Purge set to run =", "Saturday at 05:03 AM")}},
        {"so", {"-o2:23:59"}, {Row("Purge set to run =", "Monday at 11:59 PM")}},
        {"so", {"-o-"}, {Row("Purge set to run =", "never")}},
    });
}

// A suite of its own so that it runs beside the one above.
class ServerOptionGroupTest : public ServerOptionTest {};

// The -q and -t rows fix the rule for the mail port. A protocol brings its own port, 465 for tls
// and 25 for starttls, but a port written after the host name wins whether -t stands before or
// after -q: -qtls with -tsmtphost:2525 gives 2525 both ways. A host without a port leaves the
// protocol's port alone, so -qtls with -tsmtphost gives 465.
TEST_F(ServerOptionGroupTest, EachGroupCommandChangesItsFieldsAndASecondRunReadsThemBack) {
    // The update check command pulls numbers into range instead of refusing them: -t60 is stored
    // as 52 weeks and -t0 as 1, -n7 as level 3 and -n-4 as 0. Text values are tidied as well: the
    // blanks around Cp1252 and the quotes around the certification text are gone in the listing.
    // The unicode row expects its warning because Guiffy is off and multi-user check outs are on
    // by default.
    RunChangeRows({
        {"servercacheoption",
         {"-r0", "-m50", "-t9999", "-f30"},
         {Row("Minimum number of branches in dynamic cache", "0"),
          Row("Maximum number of branches in dynamic cache", "50"),
          Row("Number of minutes before branch becomes inactive", "9999"),
          Row("Force Cache On Demand after days of inactivity", "30")}},
        {"sco", {"-f-"}, {Row("Force Cache On Demand after days of inactivity", "disabled")}},
        {"serveremailoption",
         {"-s", "-v", "-o", "-tmail.example.com:2525", "-qtls", "-usmtpuser", "-nBuild Bot",
          "-ebot@example.com", "-ffiles.example.com"},
         {Row("Enable sending mail via SMTP?", "Yes"), Row("Pause sending via SMTP?", "Yes"),
          Row("Only send one message per SMTP connection?", "Yes"), Row("SMTP Host =", "mail.example.com"),
          Row("SMTP Username =", "smtpuser"), Row("SMTP Protocol =", "TLS 1.0"), Row("SMTP Port =", "2525"),
          Row("Notification account name =", "Build Bot"),
          Row("Notification account email address =", "bot@example.com"),
          Row("Server hostname for email file links =", "files.example.com")}},
        {"seo", {"-qtls"}, {Row("SMTP Protocol =", "TLS 1.0"), Row("SMTP Port =", "465")}},
        {"seo", {"-qstarttls"}, {Row("SMTP Protocol =", "STARTTLS 1.0"), Row("SMTP Port =", "25")}},
        // The first protocol's port counts as given: a second keeps it.
        {"seo", {"-qtls", "-qNone"}, {Row("SMTP Protocol =", "<not set>"), Row("SMTP Port =", "465")}},
        {"seo", {"-tsmtphost:2525", "-qtls"}, {Row("SMTP Port =", "2525")}},
        {"seo", {"-qtls", "-tsmtphost:2525"}, {Row("SMTP Port =", "2525")}},
        {"seo", {"-qtls", "-tsmtphost"}, {Row("SMTP Host =", "smtphost"), Row("SMTP Port =", "465")}},
        {"seo", {"-qTLS 1.2"}, {Row("SMTP Protocol =", "TLS 1.2")}},
        {"seo", {"-a-"}, {Row("Use notification email account =", "only if user's email is blank")}},
        {"serverlogoption",
         {"-s3", "-n2", "-o-1", "-eops@example.com", "-rret@example.com", "-f", "-w-", "-l"},
         {Row("Log level to server database =", "3"), Row("Log level to NT log =", "2"),
          Row("Log level to notify by email =", "-1"), Row("Log email notify address =", "ops@example.com"),
          Row("Log email notify return address =", "ret@example.com"),
          "Always send email notification for login failures?Yes\n",
          Row("Write all information to startup log?", "Yes"),
          Row("Warn if the server is not started as NT service?", "No")}},
        {"servercomplianceoption",
         {"-r", "-m", "-l10", "-t\"I certify.\""},
         {Row("Require username for electronic signature?", "Yes"),
          Row("Require meaning for electronic signature?", "Yes"),
          Row("Retry limit for electronic signature?", "10"),
          Row("Certification text for electronic signature?", "I certify.")}},
        {"scoo", {"-l-"}, {Row("Retry limit for electronic signature?", "<unlimited>")}},
        {"serverunicodeoption",
         {"-a", "-u", "-s  Cp1252 ", "-dUTF-16LE"},
         {Row("Enable auto-detect of text as UTF-8 text?", "Yes"),
          Row("Enable use of UTF-8 encoding for all auto-merging?", "Yes") +
              " **warning** You should enable Guiffy for auto-merge of UTF-8 text \n"
              "             with \"serveroption -g\".\n" +
              Row("UTF-8 Encoding =", "Cp1252"),
          Row("UTF-16 Encoding =", "UTF-16LE")}},
        {"serverupdatecheckoption",
         {"-c-", "-t60", "-s", "-n7", "-b", "-eupd@example.com", "-rback@example.com"},
         {Row("Enable automatic update check", "No"), Row("Check for update frequency", "52 weeks"),
          Row("Send email notification for updates", "Yes"), Row("Update email notification level", "3"),
          Row("Send email notifications for beta releases", "Yes"),
          Row("Update email notify address", "upd@example.com"),
          Row("Update email notify return address", "back@example.com")}},
        {"suco",
         {"-t0", "-n-4"},
         {Row("Check for update frequency", "1 week"), Row("Update email notification level", "0")}},
    });
}

// Both changing runs go to the same server, unlike the table tests, since the second one has to
// find stored values that it can empty.
TEST_F(ServerOptionTest, LaterRunsEmptyOrResetWhatEarlierRunsStored) {
    Start();
    // Sets two file type lists and one minimum length beside the values that are emptied later.
    // The Text list and the length for adds are not named in the second run and must survive it.
    ASSERT_EQ(0, Run("so", {"-dBinary:*.bin", "-dText:*.txt", "-o1:23:45", "-b*.obj", "-rAdd:5"}).exitCode);
    std::string listing = Listing();
    // These two checks come before the second change, because an empty value afterwards proves
    // nothing if the first run had stored none.
    ASSERT_TRUE(Has(listing, Row("File extensions to map to Binary =", "*.bin"))) << listing;
    ASSERT_TRUE(Has(listing, "Sunday at "));
    // No colon: an empty list for that type only; -o alone: automatic purging.
    ASSERT_EQ(0, Run("so", {"-dBinary", "-o", "-b"}).exitCode);
    // The old listing is replaced, so the checks below look at the state after the second run.
    listing = Listing();
    EXPECT_TRUE(Has(listing, Row("File extensions to map to Binary =", ""))) << listing;
    EXPECT_TRUE(Has(listing, Row("File extensions to map to Text =", "*.txt"))) << listing;
    EXPECT_TRUE(Has(listing, Row("Purge set to run =", "automatically"))) << listing;
    EXPECT_TRUE(Has(listing, Row("File extensions to exclude on recursive add =", ""))) << listing;
    // -r changes only the actions it names.
    EXPECT_TRUE(Has(listing, Row("Minimum required comment length for adds =", "5", 59))) << listing;
}

// Goes through the conditions one at a time on one server. The warning needs UTF-8 merging on,
// Guiffy off and multi-user check outs on, and the last is already the default.
TEST_F(ServerOptionTest, UnicodeWarningOnlyWhenGuiffyIsOffForMultiUserCheckOuts) {
    Start();
    ASSERT_EQ(0, Run("serverunicodeoption", {"-u"}).exitCode);
    EXPECT_TRUE(Has(Listing(), " **warning** You should enable Guiffy"));
    // Only Guiffy changes here, so a warning that disappears now must depend on it.
    ASSERT_EQ(0, Run("serveroption", {"-g"}).exitCode);
    EXPECT_FALSE(Has(Listing(), "**warning**"));
    // Guiffy is off again as in the first step, which did show the warning. That it stays away
    // this time can only come from multi-user check outs being off. Sending both options in one
    // run avoids a state in between that would warn.
    ASSERT_EQ(0, Run("serveroption", {"-g-", "-m-"}).exitCode);
    EXPECT_FALSE(Has(Listing(), "**warning**"));
}

// Stores two different passwords and looks for both in everything the two runs print. The second
// run lists the options of a server that has already been given the mail password, so it covers a
// listing after the storing run as well.
TEST_F(ServerOptionTest, PasswordsAreStoredButNeverPrinted) {
    Start();
    ProgramResult r = Run("serveremailoption", {"-psecretSMTP77", "-usmtpuser"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    ProgramResult a = Run("serveroption", {"-uAdminPw991"});
    ASSERT_EQ(0, a.exitCode) << a.err;
    // Normal output and error output are joined, so a password in a message would be found just
    // like one in the listing.
    for (const ProgramResult* p : {&r, &a}) {
        EXPECT_FALSE(Has(p->out + p->err, "secretSMTP77"));
        EXPECT_FALSE(Has(p->out + p->err, "AdminPw991"));
    }
    // Shows that the listing was really printed and that the user name sent along with the
    // password arrived. Without it, an empty output would pass the checks above.
    EXPECT_TRUE(Has(r.out, Row("SMTP Username =", "smtpuser")));
}

// Needs a terminal, as the same empty options are refused at once when there is none; the refusal
// table further down has the rows for that.
TEST_F(ServerOptionTest, EmptyPasswordOptionsAreAskedForOnATerminalWithoutEcho) {
    Start();
    const std::string server = "-z127.0.0.1:" + std::to_string(m_server.port());
    // One prompt with its answer. The accepted rows expect exit code 0 and a line of the listing,
    // the refused ones exit code 1 and part of the error text.
    struct PromptRow {
        std::vector<std::string> args;
        const char* prompt;
        // What is entered, with the line end that sends it. The check for leaked input takes off
        // that last character, so every entry must have it.
        const char* typed;
        int exitCode;
        const char* shown;
    } rows[] = {
        {{"serveremailoption", "-p", "-usmtpuser"},
         "SMTP password: ",
         "TypedSecret9\n",
         0,
         "SMTP Username =                                   smtpuser"},
        {{"serveroption", "-u"}, "Local MOX Admin password: ", "AdminTyped7\n", 0, "Expand keywords?"},
        // Nothing typed: the option stays refused.
        {{"serveremailoption", "-p"}, "SMTP password: ", "\n", 1, "SMTP password expected."},
        {{"serveroption", "-u"}, "Local MOX Admin password: ", "a:b\n", 1, "colon character not allowed"},
    };
    for (const PromptRow& row : rows) {
        SCOPED_TRACE(row.args[0]);
        // A copy, because the table row is const and the address and login have to be appended.
        // Run is not used here, since the program has to be started on a terminal.
        std::vector<std::string> args = row.args;
        args.push_back(server);
        args.push_back("-yann:pw");
        // Typed once the question shows with the echo switched off.
        const ProgramResult run = tmoxtest::RunOnTerminal(args, row.prompt, row.typed);
        EXPECT_EQ(row.exitCode, run.exitCode) << run.out;
        EXPECT_TRUE(Has(run.out, row.prompt)) << run.out;
        EXPECT_TRUE(Has(run.out, row.shown)) << run.out;
        // The typed text without its line end, so "AdminTyped7" and a line end become the 11
        // characters that must not appear in the output.
        const std::string secret(row.typed, std::strlen(row.typed) - 1);
        // Leaves out the refused rows. Nothing typed gives an empty string, which is found in any
        // text and would fail the check, and "a:b" has just three characters. The password rows
        // have 11 and 12.
        if (secret.size() > 3) {
            EXPECT_FALSE(Has(run.out, secret)) << run.out;
            // The program shows one asterisk per character although the terminal's echo is off, so
            // a password of 12 characters needs at least 12 asterisks in a row.
            EXPECT_TRUE(Has(run.out, std::string(secret.size(), '*'))) << run.out;
        }
    }
}

// The three runs build on each other on one server: first no check has been made, then -c makes
// one, then the notes are asked for.
TEST_F(ServerOptionTest, CheckForUpdateAsksTheServerAndShowsReleaseNotesOnlyWithN) {
    Start();
    // Has to be the first run, because the available version is blank only as long as this server
    // has made no check.
    ProgramResult plain = Run("servercheckforupdate");
    ASSERT_EQ(0, plain.exitCode) << plain.err;
    EXPECT_TRUE(Has(plain.out, Row("Available version", ""))) << plain.out;
    ProgramResult check = Run("scfu", {"-c"});
    ASSERT_EQ(0, check.exitCode) << check.err;
    EXPECT_TRUE(Has(check.out, Row("Installed version", "2018.2.0")));
    EXPECT_TRUE(Has(check.out, Row("Available version", "2018.2.1")));
    // The check finds a newer version, yet its notes stay out of the output as long as -n is not
    // given.
    EXPECT_FALSE(Has(check.out, "Release notes:"));
    ProgramResult notes = Run("servercheckforupdate", {"-n"});
    ASSERT_EQ(0, notes.exitCode) << notes.err;
    // The notes must follow the version line directly, so both are checked as one piece of text.
    EXPECT_TRUE(Has(notes.out, Row("Available version", "2018.2.1") +
                                        "Release notes:\nMaintenance release: fixes only.\n"))
        << notes.out;
    // The last check now has a time.
    const size_t at = notes.out.find("Last Check");
    // Needed before the next line, which does arithmetic with the position.
    ASSERT_NE(std::string::npos, at);
    // The value starts 50 characters after the label's start, so an empty value would put the line
    // end at at + 50. A line end beyond at + 51 means that at least two characters of a time are
    // there.
    EXPECT_GT(notes.out.find('\n', at), at + 51);
}

// Covers failures while reading, while storing and during the update check, for commands with and
// without changes. In all of them the output must stay empty: half a listing, or one printed after
// a refused change, would look like success to a script.
TEST_F(ServerOptionTest, ServerFailuresPrintTheServersTextAndListNothing) {
    // The fault goes to the development server as the value of --fault, and the command is then
    // run in the usual way.
    struct FaultRow {
        const char* fault;
        const char* command;
        std::vector<std::string> args;
    } rows[] = {
        {"error-type=1553", "serveroption", {"-k"}},
        {"error-type=1553", "servercacheoption", {"-r5"}},
        {"error-type=1552", "serveroption", {}},
        {"error-type=1552", "serveremailoption", {"-s"}},
        {"error-type=372", "servercheckforupdate", {"-c"}},
    };
    for (const FaultRow& row : rows) {
        SCOPED_TRACE(std::string(row.fault) + " " + row.command);
        // The fault is given when the server starts, so another fault needs another server.
        m_server.Stop();
        Start({"--fault", row.fault});
        if (HasFatalFailure()) return;
        ProgramResult r = Run(row.command, row.args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ("", r.out);
        EXPECT_FALSE(r.err.empty());
        // The client's own refusals carry the command name and "error: " in front, as in
        // "serveroption error: ...". A text that comes from the server is printed without that.
        EXPECT_FALSE(Has(r.err, "error: ")) << r.err;
    }
    // The refused store changed nothing.
    m_server.Stop();
    // Started once more because the last row left a server with a different fault. This one
    // refuses the store but still answers reads, which the listing after the refused change
    // depends on.
    Start({"--fault", "error-type=1553"});
    ASSERT_EQ(1, Run("serveroption", {"-k"}).exitCode);
    EXPECT_EQ(0u, Listing().find(Row("Expand keywords?", "No")));
}

// ---------------------------------------------------------------- refusals

struct RefusalRow {
    // Needs at least two entries, since the trace below prints the first option along with the
    // command.
    std::vector<std::string> args;  // command first
    // Compared from the very start of the error output. The test adds one line end of its own
    // before "Syntax:", so a message that ends in one here stands for a text followed by an empty
    // line, and a message without it for a text followed directly by the syntax.
    std::string message;            // the message text before the syntax block
    // A beginning is enough: most serveroption rows stop after the command name. Rows run by a
    // shortcut still expect the full name here.
    const char* usageStart;         // the syntax block's first line
};

// No server is started and no address is given, so these values have to be refused by the option
// grammar alone, before a connection matters. The exit code is 1, and normal output stays empty so
// that a script reading it gets nothing.
TEST(ServerOptionRefusals, RefusedValuesSayWhyThenShowTheSyntax) {
    tmoxtest::TempHome home;
    const std::string validProtocols =
        "\"<not set>\", \"Negotiate\", \"SSL 3.0\", \"STARTTLS 1.0\", \"TLS 1.0\", \"TLS 1.1\", and \"TLS "
        "1.2\"";
    // Many rows sit just outside a limit whose inside is accepted elsewhere in these tests: hour
    // 24 against 23, minute 60 against 59, day 8 against 7, 100000 against 99999 for -q, 4 against
    // 5 for the cache's -t. Move a limit and both sides need a change. Line ends in the middle of
    // a message are where the program wraps its text.
    const RefusalRow rows[] = {
        {{"serveroption", "-dauto_detect:*.txt"},
         "serveroption error: Invalid file type specified.",
         "tmox serveroption [-aRAM]"},
        {{"so", "-dbogus:*.txt"},
         "serveroption error: Incorrect option format for file type.\n",
         "tmox serveroption [-aRAM]"},
        {{"so", "-dText:txt"},
         "serveroption error: the file extension string \"txt\" is invalid: File extension\nshould start "
         "with a "
         "'*'\nUse ' :;,' as separator if there are multiple file extensions..",
         "tmox serveroption"},
        {{"so", "-o8:00:00"},
         "serveroption error: Invalid format for purge scheduling.\n",
         "tmox serveroption"},
        {{"so", "-o1:24:00"},
         "serveroption error: Invalid format for purge scheduling.\n",
         "tmox serveroption"},
        {{"so", "-o1:23:60"},
         "serveroption error: Invalid format for purge scheduling.\n",
         "tmox serveroption"},
        {{"so", "-o1::30"},
         "serveroption error: Invalid format for purge scheduling.\n",
         "tmox serveroption"},
        {{"so", "-o1:5:3x"},
         "serveroption error: Invalid format for purge scheduling.\n",
         "tmox serveroption"},
        {{"so", "-o1:5:30:00"},
         "serveroption error: Invalid format for purge scheduling.\n",
         "tmox serveroption"},
        {{"so", "-xc", "-xm"},
         "serveroption error: Conflicting changelist options specified.\n",
         "tmox serveroption"},
        {{"so", "-xq"}, "serveroption error: Invalid format for changelist option.\n", "tmox serveroption"},
        {{"so", "-rCheckin:10,Foo:3"},
         "Invalid actionname for minimum comment option: Foo",
         "tmox serveroption"},
        {{"so", "-rCheckin"}, "Incorrect format for minimum comment option.", "tmox serveroption"},
        {{"so", "-q100000:15"},
         "serveroption error: Invalid value for maximum file size limit.",
         "tmox serveroption"},
        {{"so", "-q2000:0"},
         "serveroption error: Invalid value for delta maximum file size limit.",
         "tmox serveroption"},
        {{"so", "-q2000"},
         "serveroption error: Invalid format for large file size limits.",
         "tmox serveroption"},
        {{"so", "-t0:64"},
         "serveroption error: Invalid [Width:Height] option for thumbnails.\n",
         "tmox serveroption"},
        {{"so", "-t70000:64"},
         "serveroption error: Invalid [Width:Height] option for thumbnails.\n",
         "tmox serveroption"},
        {{"so", "-t64"}, "serveroption error: Invalid option format for thumbnails.\n", "tmox serveroption"},
        {{"so", "-u"},
         "serveroption error: Local MOX Admin password expected.\nThe Local MOX Admin password cannot be "
         "left blank.",
         "tmox serveroption"},
        {{"so", "-uab:c"},
         "serveroption error: colon character not allowed in password.\n",
         "tmox serveroption"},
        {{"so", "-a-5"},
         "serveroption error: Server Guiffy RAM expects a valid number.\n",
         "tmox serveroption"},
        {{"so", "-kx"},
         "serveroption error: Incorrect option format of keyword expansion.\n",
         "tmox serveroption"},
        {{"so", "-b*.o.bj"},
         "serveroption error: File extensions cannot have multiple '.'.\nUse ' :;,' as separator if there "
         "are "
         "multiple file extensions.",
         "tmox serveroption"},
        {{"so", "-n*"},
         "serveroption error: excluded file and directory names cannot hold a name that\nmatches every "
         "file.\n",
         "tmox serveroption"},
        {{"so", "stray"}, "serveroption error: Unknown argument: stray.\n", "tmox serveroption"},
        {{"so", "-"}, "serveroption error: Unknown argument: -.\n", "tmox serveroption"},
        {{"scfu", "-c", "-"}, "servercheckforupdate error: Unknown argument: -.\n", "tmox servercheckforupdate"},
        {{"SO", "-P"}, "serveroption error: The entered -P option is not supported.\n", "tmox serveroption"},
        {{"sco", "-t4"},
         "Servercacheoption error: number of minutes an inactive remains in cache\nexpects a value >= 5 and "
         "<= 9999",
         "tmox servercacheoption"},
        {{"sco", "-mabc"},
         "Servercacheoption error: maximum number of branches to keep in cache expects a\nvalid number.\n"
         "maximum number of branches to keep in cache expects a value >= 1 and <= 999",
         "tmox servercacheoption"},
        {{"sco", "-f0"},
         "Servercacheoption error: number of inactive days expects a value >= 1 and <=\n999",
         "tmox servercacheoption"},
        {{"seo", "-qxyz"},
         "serveremailoption error: Invalid protocol. Valid values are " + validProtocols,
         "tmox serveremailoption"},
        {{"seo", "-u"}, "serveremailoption error: SMTP username expected.\n", "tmox serveremailoption"},
        {{"seo", "-p"}, "serveremailoption error: SMTP password expected.\n", "tmox serveremailoption"},
        {{"seo", "-tsmtphost:0"},
         "serveremailoption error: Port number of server expected.\n",
         "tmox serveremailoption"},
        {{"slo", "-sabc"},
         "serverlogoption error: Log level to server database expects a valid number.\n",
         "tmox serverlogoption"},
        {{"slo", "-e"}, "serverlogoption error: email send to address expected.\n", "tmox serverlogoption"},
        {{"scoo", "-l11"},
         "servercomplianceoption error: MaxRetryLimit must be between 1 and 10.\n",
         "tmox servercomplianceoption"},
        {{"scoo", "-l0"},
         "servercomplianceoption error: MaxRetryLimit must be between 1 and 10.\n",
         "tmox servercomplianceoption"},
        {{"suo", "-ax"},
         "serverunicodeoption error: Incorrect option format of auto-detect text as UTF-8.\n",
         "tmox serverunicodeoption"},
        {{"suco", "-bx"},
         "serverupdatecheckoption error: Incorrect option format of beta notification .\n",
         "tmox serverupdatecheckoption"},
        {{"scfu", "-x"},
         "servercheckforupdate error: The entered -x option is not supported.\n",
         "tmox servercheckforupdate"},
    };
    for (const RefusalRow& row : rows) {
        SCOPED_TRACE(row.args[0] + " " + row.args[1]);
        ProgramResult r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), row.args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ("", r.out);
        // Position 0 means that nothing may be printed before the message. The syntax must follow
        // at once, so a second message in between would fail as well.
        EXPECT_EQ(0u, r.err.find(row.message + "\nSyntax:\n" + row.usageStart)) << r.err;
        // The login part is common to the syntax of all these commands, so finding it shows that
        // the block goes on beyond its first words.
        EXPECT_TRUE(Has(r.err, "[-y[Username:Password|+|=]]")) << r.err;
    }
}

// Guards a difference that scripts may see: the long text of one command is broken into lines and
// that of the other is not. Both runs are refused for their values, so no server is needed.
TEST(ServerOptionRefusals, OnlySomeCommandsWrapTheirTextAt80Columns) {
    tmoxtest::TempHome home;
    // The cache command wraps its long range text; the email command prints a
    // long protocol text as one line.
    ProgramResult cache = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"servercacheoption", "-r100"});
    // -r100 is one above the largest value that the parse table accepts for this option, and the
    // text naming the range is too long for one line.
    const std::vector<std::string> lines = Lines(cache.err);
    // At least two lines, or the length check on the first would say nothing about wrapping. It
    // also makes the use of index 0 valid.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_LE(lines[0].size(), 80u) << cache.err;
    // This part of the text has 78 characters, so after a blank only a one-letter word would still
    // fit within 80.
    EXPECT_EQ(
        0u, cache.err.find("Servercacheoption error: minimum number of branches to keep in cache expects a"))
        << cache.err;
    ProgramResult email = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"serveremailoption", "-qxyz"});
    // The list of protocols follows the message on the same line, which takes it past 80
    // characters. This is the expected form and not a wrap that was forgotten.
    EXPECT_GT(Lines(email.err)[0].size(), 80u) << email.err;
}

// ---------------------------------------------------------------- help

TEST(ServerOptionHelp, EachCommandPrintsItsHelpWithThePlaceholdersReplaced) {
    // Help is printed without a server too, so there is only the temporary home and no address in
    // the rows.
    tmoxtest::TempHome home;
    // Inside this test the name hides the function Row that builds padded lines, so the expected
    // texts are written out in full.
    struct Row {
        std::vector<std::string> args;
        // Must be the very beginning of the output, including the empty line before "Syntax:". The
        // row with -k before -H shows that help wins over another option and that the capital
        // letter works too.
        const char* start;
        const char* description;
        // False for the two update commands, whose help has no +u entry. The same flag selects the
        // expected last line further down, because the help text ends differently without that
        // entry.
        bool unicodeEntry;
    } rows[] = {
        {{"serveroption", "-h"},
         "\nSyntax:\ntmox serveroption [-aRAM] [-b] [-c|-c-] [-e|-e-] [-dType] [-f|-f-] [-g|-g-]\n",
         "[+u]\nShortcut command: so\n\nDescription:\nSet and display server options. To display server "
         "options,\n"
         "enter this command without specifying any options.\n\n-a:   Maximum megabytes (MB)",
         true},
        {{"so", "-k", "-H"}, "\nSyntax:\ntmox serveroption", "-x:   Changelist usage:\n", true},
        {{"sco", "-h"},
         "\nSyntax:\ntmox servercacheoption [-rNumberOfBranches]",
         "\n\nShortcut command: sco\n\nDescription:\nEdit or display server caching options. \n\n-f:   Force",
         true},
        {{"seo", "-h"},
         "\nSyntax:\ntmox serveremailoption [-h]",
         "-q:   SMTP protocol. Valid values are \"<not set>\", \"Negotiate\", \"SSL 3.0\", \"STARTTLS 1.0\", "
         "\"TLS 1.0\", \"TLS 1.1\", and \"TLS 1.2\"\n-s:   Send email via SMTP.",
         true},
        {{"slo", "-h"},
         "\nSyntax:\ntmox serverlogoption [-eAddress]",
         "      severe events.\n         0:  No logging\n         1:  Severe error\n",
         true},
        {{"scoo", "-h"},
         "\nSyntax:\ntmox servercomplianceoption [-h]",
         "tmox servercomplianceoption -t\"This is my certification and testimony.\"\n-y:",
         true},
        {{"suo", "-h"},
         "\nSyntax:\ntmox serverunicodeoption [-h]",
         "       tmox serverunicodeoption -sCp1252\n",
         true},
        {{"suco", "-h"},
         "\nSyntax:\ntmox serverupdatecheckoption [-b|-b-]",
         "-t:   Number of weeks between update checks (1-52).\n-y:",
         false},
        {{"scfu", "-h"},
         "\nSyntax:\ntmox servercheckforupdate [-c] [-h] [-n] [-y[Username:Password|+|=]] \n",
         "-n:   Display the release notes for the available update.\n-y:   Tavrin MOX username",
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0]);
        ProgramResult r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), row.args);
        // Help ends with exit code 1 like a refusal, but its text goes to normal output and error
        // output stays empty. That is how the two can be told apart.
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ("", r.err);
        EXPECT_EQ(0u, r.out.find(row.start)) << r.out;
        EXPECT_TRUE(Has(r.out, row.description)) << r.out;
        // A placeholder name from the help text, which must have been replaced by the login syntax
        // before printing.
        EXPECT_FALSE(Has(r.out, "USEROPTION")) << r.out;
        EXPECT_TRUE(Has(r.out,
                             "-y:   Tavrin MOX username and password. Use + to use single sign-on.\n"
                             "      Use = to specify directory for external authentication plugin.\n"
                             "-z:   Tavrin MOX Server address and port number."));
        const std::string unicode = "+u:   Display output in Unicode (Windows only).";
        // Compares two truth values, so it fails both when an expected entry is missing and when
        // an entry appears in a command that should not have it.
        EXPECT_EQ(row.unicodeEntry, Has(r.out, unicode));
        const std::string last = row.unicodeEntry ? "      disable for this command.\n"
                                                  : "      server connection information instead.\n";
        // Checks that the output ends with this text. The size comparison comes first because the
        // subtraction is unsigned and would wrap round to a huge position if the output were
        // shorter.
        EXPECT_TRUE(r.out.size() > last.size() &&
                    r.out.compare(r.out.size() - last.size(), last.size(), last) == 0);
    }
}

// ---------------------------------------------------------------- parse tables

TEST(ServerOptionParse, AcceptedOptionListsAndTheirLimits) {
    // The counterpart of the refusal table: command lines that must be taken as they are, many of
    // them right at a limit. For the cache command that is 0 and 99 for -r, 1 and 999 for -m, 5
    // and 9999 for -t. {"-xh", "-xc"} belongs here because history and kind of use do not
    // conflict, while -xc with -xm is refused.
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;  // after the command name
        const char* command;
    } rows[] = {
        {{}, "serveroption"},
        {{"-xm", "-xh-"}, "serveroption"},
        {{"-xh", "-xc"}, "serveroption"},
        {{"-rAdd:0,Checkin:10,CODEREVIEWNOTES:4096"}, "serveroption"},
        {{"-dBinary"}, "serveroption"},
        {{"-dTEXT-crlf:*.c *.h,*.cpp"}, "serveroption"},
        {{"-b"}, "serveroption"},
        {{"-o"}, "serveroption"},
        {{"-t"}, "serveroption"},
        {{"-q99999:2000"}, "serveroption"},
        {{"-q1:1"}, "serveroption"},
        {{"-yann:pw", "-z127.0.0.1:1"}, "serveroption"},
        {{"-r0", "-t9999", "-m1", "-f999"}, "servercacheoption"},
        {{"-r99", "-t5", "-m999", "-f-"}, "servercacheoption"},
        {{"-q", "-tsmtp:1"}, "serveremailoption"},
        {{"-qneg"}, "serveremailoption"},
        {{"-f"}, "serveremailoption"},
        {{"-s-3", "-n9"}, "serverlogoption"},
        {{"-l1", "-t"}, "servercomplianceoption"},
        {{"-s", "-d"}, "serverunicodeoption"},
        {{"-t-5", "-n100"}, "serverupdatecheckoption"},
        {{"-cwhatever", "-nx"}, "servercheckforupdate"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.command) + (row.args.empty() ? "" : " " + row.args[0]));
        // Filled in by Parsed. It starts as false so that a call that did not set it would fail
        // the row.
        bool ok = false;
        const auto command = tmoxtest::Parsed(row.command, row.args, ok);
        // Stops here if no command object came back, since the checks below use it.
        ASSERT_TRUE(command);
        EXPECT_TRUE(ok) << command->GetMessage().GetSafeStringPtr();
        // Acceptance also means silence: neither an error text nor a help text may be left in the
        // command, even if the parser reports success.
        EXPECT_EQ(0u, command->GetMessage().GetLength());
        EXPECT_EQ(0u, command->GetHelpOutMessage().GetLength());
    }
}

// Values of the listing that no command sets, straight from a record.
TEST(ServerOptionListing, RecordValuesAndTheirTexts) {
    // Rows can put values into the record that no option accepts, and so show what the listing
    // falls back to. An unknown changelist use 7 reads "not allowed", an unknown purge option 9
    // reads "automatically", and an unknown mail security 42 leaves the value blank.
    struct ListingRow {
        const char* what;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*change)(CMOXOptions&);
        bool releaseNotes;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    } rows[] = {
        {"integration terms",
         [](CMOXOptions& o) {
             // The field labels appear only while the integration is on; the row after this one
             // checks that they are missing by default.
             o.m_enableVUDurIntegration = true;
             // Gives the term shown as "Issue" another name. Its line must follow the integration
             // line directly: the label has 23 characters, and 27 blanks fill it up to 50.
             o.SetDisplayNameValue(26001, CZQString("Defect"));
         },
         false,
         {Row("Enable Pelcor ALM integration?", "Yes") + "Field label for Issue =" + std::string(27, ' ') +
          "Defect\n"},
         {}},
        {"no integration", [](CMOXOptions&) {}, false, {}, {"Field label for "}},
        {"changelist use beyond the choices",
         [](CMOXOptions& o) { o.m_changelistUseOption = 7; },
         false,
         {Row("Users use of changelists =", "not allowed")},
         {}},
        {"unknown mail security",
         [](CMOXOptions& o) { o.m_sendEmailSslType = 42; },
         false,
         {Row("SMTP Protocol =", "")},
         {}},
        {"negotiate",
         [](CMOXOptions& o) { o.m_sendEmailSslType = 3; },
         false,
         {Row("SMTP Protocol =", "Negotiate")},
         {}},
        {"two weeks",
         [](CMOXOptions& o) { o.m_autoUpdateCheckInterval = 2; },
         false,
         {Row("Check for update frequency", "2 weeks")},
         {}},
        {"unlimited retries",
         [](CMOXOptions& o) { o.m_eSignatureMaxRetries = 0; },
         false,
         {Row("Retry limit for electronic signature?", "<unlimited>")},
         {}},
        {"scheduled purge",
         [](CMOXOptions& o) {
             // A weekly purge takes its day from the day field and not from the date: 4 March 2026
             // is a Wednesday, but day 5 must read "Friday". This number is one less than the one
             // for -o, where Sunday is 1 and Friday is 6. The expected text stops before the time
             // of day, which this row leaves open.
             o.m_purgeOption = 1;
             o.m_purgeDayOfWeek = 5;
             o.m_purgeTimeOfDay.SetDateTime(2026, 3, 4, 21, 5, 0);
         },
         false,
         {"Purge set to run =" + std::string(32, ' ') + "Friday at "},
         {}},
        {"unknown purge option",
         [](CMOXOptions& o) { o.m_purgeOption = 9; },
         false,
         {Row("Purge set to run =", "automatically")},
         {}},
        {"release notes",
         [](CMOXOptions& o) {
             o.m_updateAvailableVersion = "9.1";
             // Has no line end of its own. The listing has to add one, and an empty line before
             // the next heading.
             o.m_updateReleaseNotes = "One\nTwo";
         },
         true,
         {Row("Available version", "9.1") + "Release notes:\nOne\nTwo\n\n[serverpurgeoption settings:]\n"},
         {}},
        {"thumbnails off",
         [](CMOXOptions& o) { o.m_enableThumbnails = false; },
         false,
         {Row("Enable thumbnails for graphic images?", "No")},
         {}},
        {"secrets",
         [](CMOXOptions& o) {
             // Both passwords are in the record that is printed, so this tests the listing itself
             // and not just what a server sends back.
             o.m_smtpPassword = "SmtpSecret1";
             o.m_superuserPasswd = "AdminSecret2";
         },
         false,
         {},
         {"SmtpSecret1", "AdminSecret2"}},
    };
    for (const ListingRow& row : rows) {
        SCOPED_TRACE(row.what);
        // A new record for each row, so a change made by one row does not reach the next.
        CMOXOptions options;
        row.change(options);
        CZQString out;
        // Called directly, without a program run or a server, which is how values that no command
        // can store get into a listing.
        CMOXCLIServeroption::AppendServerOptionsListing(options, row.releaseNotes, out);
        const std::string text(out.GetSafeStringPtr(), out.GetLength());
        for (const std::string& line : row.shown) EXPECT_TRUE(Has(text, line)) << line << "\n" << text;
        for (const std::string& part : row.absent) EXPECT_FALSE(Has(text, part)) << part;
        // The comparison needs the std::string: two character pointers would be compared by
        // address and not by text.
        if (row.shown.size() == 1 && row.what == std::string("integration terms")) {
            size_t count = 0;
            // Counts the labels by searching again one character after the last hit, until nothing
            // is found.
            for (size_t at = text.find("Field label for "); at != std::string::npos;
                 at = text.find("Field label for ", at + 1))
                ++count;
            // All twelve renamable names must be listed, although only one of them was changed;
            // the row's own text covers just that one.
            EXPECT_EQ(12u, count);
        }
    }
}

TEST(ServerOptionParse, EmailProtocolListNamesEveryChoice) {
    // The same list stands in the refusal of a wrong protocol and in the help for -q, so a new
    // protocol has to be added to the expected texts in all three places.
    EXPECT_EQ(
        "\"<not set>\", \"Negotiate\", \"SSL 3.0\", \"STARTTLS 1.0\", \"TLS 1.0\", \"TLS 1.1\", and \"TLS "
        "1.2\"",
        CMOXCLIServeremailoption::ProtocolList());
}

}  // namespace
