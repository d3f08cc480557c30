// The mainline option commands: refused argument lists, and runs against
// the development server that set own values and override flags, list them
// and let them inherit again.
#include "cli/CMOXCLIMainlineOption.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestBranchAttributes.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "support/DevServer.h"
#include "support/ParsedCommand.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;
using tmoxtest::Has;

// Parses in process and never contacts a server, so the rows cover only what an argument list can
// decide by itself. A taken list shows that the words fit, not that the mainline exists; unknown
// mainlines are checked in the last test, against a running server.
TEST(MainlineOptionParse, RefusedListsAndTheirTexts) {
    tmoxtest::TempHome home;
    struct Row {
        // The rows pin that each command has its own option set: "-k" is taken by mo but refused
        // by mcoo. Options may also come before the name, as in "-k Main", yet "-k" alone is still
        // refused for lack of one. For mcoo, "-l11" falls outside 1 to 10, while "-l-" is taken as
        // a value of its own.
        const char* command;
        std::vector<std::string> args;
        const char* message;  // start of the message; empty when the list is taken
    } rows[] = {
        {"mo", {}, "mainlineoption error: The first input parameter must be a mainline name.\n"},
        {"mo", {"-k"}, "mainlineoption error: The first input parameter must be a mainline name.\n"},
        {"mo", {"Main", "Other"}, "mainlineoption error: Unknown argument: \"Other\".\n"},
        // A lone "-" is a word: the mainline's name, or one too many.
        {"mo", {"Main", "-"}, "mainlineoption error: Unknown argument: \"-\".\n"},
        {"muo", {"-", "-a"}, ""},
        {"mo", {"Main", "-g", "-k"}, "mainlineoption error: -g conflicts with other options specified.\n"},
        {"mo", {"Main", "-gx"}, "mainlineoption error: No value expected following option "},
        {"mo", {"Main", "-c"}, "mainlineoption error: The entered -c option is not supported.\n"},
        {"mo", {"Main", "-wx"}, "mainlineoption error: "},
        {"mcoo", {"Main", "-l11"}, "mainlinecomplianceoption error: MaxRetryLimit must be between 1 and 10.\n"},
        {"mcoo", {"Main", "-k"}, "mainlinecomplianceoption error: The entered -k option is not supported.\n"},
        {"muo", {"Main", "-g", "-a"}, "mainlineunicodeoption error: -g conflicts with other options specified.\n"},
        {"mo", {"-k", "Main", "-rAdd:5", "-dText:*.txt"}, ""},
        {"mcoo", {"Main", "-l-", "-tI sign."}, ""},
        {"muo", {"Main", "-g"}, ""},
    };
    for (const Row& row : rows) {
        bool ok = false;
        const auto command = tmoxtest::Parsed(row.command, row.args, ok);
        ASSERT_TRUE(command);
        const std::string message = Text(command->GetMessage());
        // The guard on an empty list is needed because back() on an empty vector is undefined, and
        // the first row has no arguments.
        SCOPED_TRACE(std::string(row.command) + " " + (row.args.empty() ? "" : row.args.back()));
        // An empty expected message stands for success, so the first character alone decides which
        // result the row wants.
        EXPECT_EQ(*row.message == '\0', ok) << message;
        if (*row.message) {
            // Position 0 makes this a prefix match. Rows can therefore stop early, as "-gx" does
            // just before the option is named, and the syntax text that follows need not be
            // repeated in the table.
            EXPECT_EQ(0u, message.find(row.message)) << message;
            EXPECT_TRUE(Has(message, "Syntax:\ntmox mainline")) << message;
        }
    }
    // The state change option carries its own name here.
    std::unique_ptr<CMOXCLICommand> command(CreateCommand(CZQString("mo")));
    // Here the list is built by hand and starts with the program and command words, which the rows
    // above keep apart from their arguments.
    CZQStringList list;
    for (const char* w : {"tmox", "mo", "Main", "-wx"}) list.AddStringToList(w);
    EXPECT_FALSE(command->Parse(list));
    EXPECT_TRUE(Has(Text(command->GetMessage()), "state change on check in")) << Text(command->GetMessage());
}

// What the mainline option commands send, byte for byte: the options
// record's look-up, and the record sent back with own values set.
TEST(MainlineOptionRequests, OnTheWire) {
    tmoxtest::TempHome home;
    const tmoxtest::RecordedServer server({"--line", "mainline Main"});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    const std::vector<std::vector<std::string>> runs = {{"mo", "Main"}, {"mo", "Main", "-k", "-rAdd:5"}};
    // Each run is copied because the list is replaced by what server.Args returns before the
    // program starts. Exit codes are not checked here; a run that fails shows up as a difference
    // in the recorded requests below.
    for (std::vector<std::string> run : runs) {
        run = server.Args(run);
        tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), run);
    }
    // Two runs give three look-ups, so a run that changes options and one that only lists them do
    // not both get by with a single request. Whole lists are compared, so an extra, missing or
    // reordered request fails too.
    const std::vector<std::string> sentGetBranchProperties = {
        "040000004d61696e040000004d61696e0100",
        "040000004d61696e040000004d61696e0100",
        "040000004d61696e040000004d61696e0100",
    };
    EXPECT_EQ(sentGetBranchProperties, record.All(CMOXRequestGetBranchProperties::kType));
    // This is one request: the adjacent literals join into a single string, and a comma between
    // them would turn it into several expected requests. Only the run with options may send it; a
    // plain listing must store nothing.
    const std::vector<std::string> sentSetBranchProperties = {
        "040000004d61696e040000004d61696e0000000000000000000100000000000000000000000000000000000000000000"
            "000000000000000001010100000000000100000000000000000080000000000800000000000000000000000000000000"
            "000000000000000500000061646d696e0000000001000000000001000000000000000000000000000000000000000000"
            "000001000000000000000000000000018000800046000000000000000000000000000000000000000000000000000000"
            "000000000001010000020000000000000000000000000000010000000a0064003c007800050000000000011900ffffff"
            "ff0000000000000600000000000000000000d00700006400000000000500000000000000000000000000000000000000"
            "00000000000003000000000001000000000000000000000000000001000000000000000000000000000000040000004d"
            "61696e000000000001",
    };
    EXPECT_EQ(sentSetBranchProperties, record.All(CMOXRequestSetBranchProperties::kType));
}

// Gives each test its own server with two mainlines, so values stored by one test can't reach
// another. Main is the one changed and Other serves as the control.
class MainlineOptionRun : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no command is tried
        // without a server.
        ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line", "mainline Other"}))
            << m_server.error();
    }
    // Takes the list by value because the connection options are appended to it. The port is known
    // only once the server has started, and the login must match the user given in SetUp.
    tmoxtest::ProgramResult Run(std::vector<std::string> args) {
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    }
    // Uses EXPECT rather than ASSERT because gtest's fatal checks need a function that returns
    // void. A failed run is therefore reported and the test goes on with whatever output there
    // was.
    std::string Ok(const std::vector<std::string>& args) {
        auto r = Run(args);
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ("", r.err);
        return r.out;
    }
    // Declared before the server, so it is created first and removed only after the server object
    // is destroyed.
    tmoxtest::TempHome m_home;
    tmoxtest::DevServer m_server;
};

// The steps share one server and build on each other: the values stored first are the ones that -g
// must later clear or keep, so their order matters.
TEST_F(MainlineOptionRun, OwnValuesOverrideAndInheritAgain) {
    // At first everything is inherited from the server's options.
    std::string out = Ok({"mo", "Main"});
    EXPECT_EQ(0u, out.find("[mainline: Main]\n[mainlineoption settings:]\n"
                           "Expand keywords?                                  No  (Inherited)\n"))
        << out;
    EXPECT_TRUE(Has(out, "\n[mainlinecomplianceoption settings:]\n")) << out;
    EXPECT_TRUE(Has(out, "\n[mainlineunicodeoption settings:]\n")) << out;

    // Own values: the lines lose " (Inherited)"; other lines keep it.
    out = Ok({"mo", "Main", "-k", "-rAdd:5", "-xm", "-t64:32", "-dText:*.txt;*.text", "-b*.obj"});
    // The line break right after the value is what proves that it is the mainline's own, since an
    // inherited line would continue with the marker. Numbers keep two trailing blanks even then,
    // as in "5  ".
    EXPECT_TRUE(Has(out, "Expand keywords?                                  Yes\n")) << out;
    EXPECT_TRUE(Has(out, "Minimum required comment length for add =                  5  \n")) << out;
    // "-rAdd:5" names one action, so the length for check in stays at the inherited 0.
    EXPECT_TRUE(Has(out, "Minimum required comment length for check in =             0   (Inherited)\n"))
        << out;
    EXPECT_TRUE(Has(out, "Users use of changelists =                        must use\n")) << out;
    EXPECT_TRUE(Has(out, "Enable thumbnails for graphic images?             Yes [64x32]\n")) << out;
    EXPECT_TRUE(Has(out, "File extensions to exclude on recursive add =     *.obj\n")) << out;
    EXPECT_TRUE(Has(out, "Multi-user check outs?                            Yes (Inherited)\n")) << out;
    // The record is stored: another run lists the same, another mainline
    // keeps inheriting.
    EXPECT_EQ(out, Ok({"mo", "Main"}));
    EXPECT_TRUE(Has(Ok({"mo", "Other"}), "Expand keywords?                                  No  (Inherited)\n"));

    // Compliance and Unicode values.
    out = Ok({"mcoo", "Main", "-r", "-l-", "-tI sign this."});
    EXPECT_TRUE(Has(out, "Require username for electronic signature?        Yes\n")) << out;
    EXPECT_TRUE(Has(out, "Retry limit for electronic signature =            <unlimited>\n")) << out;
    EXPECT_TRUE(Has(out, "Certification text for electronic signature =     I sign this.\n")) << out;
    // The blanks around the encoding name are dropped: "  Cp1252 " is listed as "Cp1252".
    out = Ok({"muo", "Main", "-s  Cp1252 ", "-u"});
    EXPECT_TRUE(Has(out, "UTF-8 Encoding =                                  Cp1252\n")) << out;
    // No blank precedes "Yes" because this label fills the whole 50-character column to which
    // shorter labels are padded.
    EXPECT_TRUE(Has(out, "Enable use of UTF-8 encoding for all auto-merging?Yes\n")) << out;

    // -g hands the settings back to the server; per-action comment lengths
    // keep their own values.
    out = Ok({"mo", "Main", "-g"});
    EXPECT_TRUE(Has(out, "Expand keywords?                                  No  (Inherited)\n")) << out;
    // Still 5 and without the marker, while the changelist line below is back to its inherited
    // value after the same -g.
    EXPECT_TRUE(Has(out, "Minimum required comment length for add =                  5  \n")) << out;
    EXPECT_TRUE(Has(out, "Users use of changelists =                        allowed (Inherited)\n")) << out;
    out = Ok({"mcoo", "Main", "-g"});
    EXPECT_TRUE(Has(out, "Require username for electronic signature?        No  (Inherited)\n")) << out;

    // An unknown mainline, read for a change or for the listing: the whole
    // message names it, without the command's prefix.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"mo", "Nowhere", "-k"}, {"mo", "Nowhere"}, {"mcoo", "Nowhere", "-l3"}, {"muo", "Nowhere", "-g"}}) {
        // Calls Run directly because Ok expects exit code 0 and an empty error stream, and here
        // both must differ.
        auto r = Run(args);
        EXPECT_EQ(1, r.exitCode) << args[0];
        EXPECT_EQ("Unable to find mainline Nowhere.\n", r.err) << args[0];
        EXPECT_EQ("", r.out) << args[0];
    }
}

}  // namespace
