// setstate: the argument lists it takes and refuses, and runs against the
// development server: single files, patterns, removed states, and states
// that need an electronic signature signed on the terminal.
#include "cli/CMOXCLISetState.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestSetState.h"
#include "protocol/CMOXRequestValidateSignature.h"
#include "support/DevServer.h"
#include "support/ParsedCommand.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;
using tmoxtest::Has;

TEST(SetStateParse, ArgumentListsAndTheirTexts) {
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        bool ok;
        const char* message;  // start of the message text after "setstate error: "
    } rows[] = {
        {{}, false, "Cannot set state: You must enter a valid file or repository name and StateID.\nSyntax:\n"},
        {{"a.c", "4", "-bDev", "-pMain/src", "-r", "-v3", "-ccfixed", "extra"}, true, ""},
        {{"a.c", "4", "-x"}, false, "The entered -x option is not supported.\n"},
        {{"a.c", "4", "-ryes"}, false, "No value expected following option"},
    };
    for (const Row& row : rows) {
        bool ok = false;
        const auto command = tmoxtest::Parsed("ss", row.args, ok);
        ASSERT_TRUE(command);
        EXPECT_EQ(row.ok, ok) << Text(command->GetMessage());
        if (!row.ok) {
            EXPECT_EQ(0u, Text(command->GetMessage()).find(std::string("setstate error: ") + row.message))
                << Text(command->GetMessage());
        }
        if (!ok) continue;
        auto* typed = dynamic_cast<CMOXCLISetState*>(command.get());
        ASSERT_TRUE(typed);
        EXPECT_EQ("a.c", Text(typed->GetItem()));
        EXPECT_EQ(4u, typed->GetStateID());
        EXPECT_TRUE(typed->IsRecursive());
        EXPECT_EQ("3", Text(typed->GetVersion()));
        EXPECT_EQ("fixed", Text(typed->GetComment()));
    }
}

// States: 1 New, 2 Approved (signed), 3 Old (removed).
const char* const kStates =
    "state 1 - New\n"
    "state 2 signature Approved\n"
    "description 2 Signed off by QA\n"
    "state 3 deleted Old\n";

// What setstate sends, byte for byte: one file's state with its version
// and comment, and a pattern's listing and the state of each match.
// What an electronic signature sends, byte for byte: a refused signature
// (its failed attempt counted in the next) and the one taken.
TEST(SignatureRequests, OnTheWire) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir files;
    const std::string states = files.write("states.txt", kStates);
    ::setenv("TMOX_DEVSERVER_STATES", states.c_str(), 1);
    const tmoxtest::RecordedServer server(
        {"--line", "mainline Main", "--line", "file Main/src/a.txt text 1 1000 one\\n"});
    ::unsetenv("TMOX_DEVSERVER_STATES");
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    tmoxtest::RunOnTerminal(server.Args({"ss", "a.txt", "2", "-bMain", "-pMain/src"}),
                            tmoxtest::SignatureRefusedThenGiven("pw"));
    const std::vector<std::string> sentValidateSignature = {
        "510000004777486b4f635374477a486e4f664d71467949674f6f4e66467a486a4f6c4e74476e487150634d74467a496e"
        "4f6d4d6a467649674f6f4e66477a48744f674d70466e477150624d73416d43664f624c664751000000476b496f506753"
        "68476e4872506a4d75476d496b50634e6a466e496e50704e684772496550674e68466e497250714d6e477a496b4f634e"
        "6a476e4868506b4e74467a48744e674c6b416f43704f624d664b0700000072656c65617365040000004d61696e000000"
        "00000000000000000000",
        "51000000466c48704f685269466f48734f6b4c66466e486c4f644d6b456f486f4f714d69467348664f684d69466f4873"
        "4f624c6f466b486c4f644d6b466f47694f6c4d75457347664f674d684172436b4e624b667651000000467048744f6c52"
        "6d467348674f6f4d6a467248704f684d6f467348734f654d6d4677486a4f6c4d6d467348674f664d73466f48704f684d"
        "6f4673486d4f704d694677476a4f6c4d75416e436e4f624c667a0700000072656c65617365040000004d61696e000000"
        "00000000000001000000",
    };
    // The user and password go scrambled, differently each time.
    EXPECT_EQ(tmoxtest::MaskScrambled(sentValidateSignature),
              tmoxtest::MaskScrambled(record.All(CMOXRequestValidateSignature::kType)));
}

TEST(SetStateRequests, OnTheWire) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir files;
    tmoxtest::DevServer server;
    const tmoxtest::RequestRecord record;
    const std::string states = files.write("states.txt", kStates);
    ::setenv("TMOX_DEVSERVER_STATES", states.c_str(), 1);
    std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main", "--line",
                                     "file Main/src/a.txt text 1 1000 one\\n", "--line",
                                     "file Main/src/x.c text 1 1000 x\\n", "--line", "file Main/src/y.c text 1 1000 y\\n"};
    for (const std::string& a : record.ServerArgs()) args.push_back(a);
    const bool started = server.Start(args);
    ::unsetenv("TMOX_DEVSERVER_STATES");
    ASSERT_TRUE(started) << server.error();
    const std::vector<std::vector<std::string>> runs = {
        {"ss", "a.txt", "1", "-bMain", "-pMain/src", "-v1", "-ccfirst pass"},
        {"ss", "*.c", "1", "-bMain", "-pMain/src", "-r"},
    };
    for (std::vector<std::string> run : runs) {
        run.insert(run.end(), {"-z127.0.0.1:" + std::to_string(server.port()), "-yann:pw"});
        tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), run);
    }
    const std::vector<std::string> sentGetFileList = {
        "010000080000004d61696e2f737263040000004d61696e030000002a2e63000000000000000000000000000000000000"
            "0000000000000000000000000000",
    };
    EXPECT_EQ(sentGetFileList, record.All(CMOXRequestGetFileList::kType));
    const std::vector<std::string> sentSetState = {
        "040000004d61696e0e0000004d61696e2f7372632f612e7478740100000031010000000a000000666972737420706173"
            "730000",
        "040000004d61696e0c0000004d61696e2f7372632f782e630000000001000000000000000100",
        "040000004d61696e0c0000004d61696e2f7372632f792e630000000001000000000000000100",
    };
    EXPECT_EQ(sentSetState, record.All(CMOXRequestSetState::kType));
}

class SetStateRun : public ::testing::Test {
protected:
    void SetUp() override {
        m_log = m_files.path() + "/states.log";
        const std::string file = m_files.write("states.txt", std::string(kStates) + "log " + m_log + "\n");
        ::setenv("TMOX_DEVSERVER_STATES", file.c_str(), 1);
        const bool started = m_server.Start({"--user", "ann:pw", "--user", "bob:bpw", "--line", "mainline Main",
                                             "--line", "file Main/src/a.txt text 1 1000 one\\n", "--line",
                                             "file Main/src/x.c text 1 1000 x\\n", "--line",
                                             "file Main/src/y.c text 1 1000 y\\n", "--fault",
                                             "record=" + m_files.path() + "/requests.log"});
        ::unsetenv("TMOX_DEVSERVER_STATES");
        ASSERT_TRUE(started) << m_server.error();
    }
    std::vector<std::string> Args(std::vector<std::string> args) const {
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return args;
    }
    tmoxtest::ProgramResult Run(const std::vector<std::string>& args, const std::string& input = std::string()) {
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), Args(args), input);
    }
    // The set-state requests the server took, one line each, since the last call.
    std::vector<std::string> Taken() {
        std::vector<std::string> lines;
        std::ifstream in(m_log);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        std::vector<std::string> fresh(lines.begin() + static_cast<long>(std::min(m_seen, lines.size())), lines.end());
        m_seen = lines.size();
        return fresh;
    }
    // How many requests of that type the server read so far.
    size_t Count(uint16_t type) const {
        const std::string all = "\n" + tmoxtest::TempDir::read(m_files.path() + "/requests.log");
        const std::string prefix = "\n" + std::to_string(type) + " ";
        size_t count = 0;
        for (size_t at = all.find(prefix); at != std::string::npos; at = all.find(prefix, at + 1)) ++count;
        return count;
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_files;
    std::string m_log;
    size_t m_seen = 0;
    tmoxtest::DevServer m_server;
};

TEST_F(SetStateRun, FilesPatternsAndRefusals) {
    struct Row {
        std::vector<std::string> args;
        int exitCode;
        const char* err;  // start of standard error
        std::vector<std::string> taken;
    } rows[] = {
        {{"ss", "a.txt", "1", "-bMain", "-pMain/src", "-v1", "-ccfirst pass"}, 0, "",
         {"setstate|Main|Main/src/a.txt|1|1|first pass|0|unsigned"}},
        {{"ss", "*.c", "1", "-bMain", "-pMain/src"}, 0, "",
         {"setstate|Main|Main/src/x.c||1||0|unsigned", "setstate|Main|Main/src/y.c||1||0|unsigned"}},
        {{"ss", "*.zz", "1", "-bMain", "-pMain/src"}, 0, "", {}},
        {{"ss", "a.txt", "3", "-bMain", "-pMain/src"}, 1, "Invalid destination state.", {}},
        {{"ss", "b.txt", "1", "-bMain", "-pMain/src"}, 1, "File not found: Main/src/b.txt", {}},
        {{"ss", "a.txt", "-bMain", "-pMain/src"}, 1, "Cannot set state: You must enter a valid  StateID.", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[1] + " " + row.args[2]);
        auto r = Run(row.args);
        EXPECT_EQ(row.exitCode, r.exitCode) << r.err;
        EXPECT_EQ("", r.out);
        EXPECT_TRUE(Has(r.err, row.err)) << r.err;
        EXPECT_EQ(row.taken, Taken());
    }
    // The removed state shows only with -r; descriptions are listed.
    auto r = Run({"lsstate"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.out, "         2 Approved                  Signed off by QA")) << r.out;
    EXPECT_FALSE(Has(r.out, "Old")) << r.out;
    r = Run({"lsstate", "-r"});
    EXPECT_TRUE(Has(r.out, " <deleted> Old")) << r.out;
}

TEST_F(SetStateRun, SignedStatesAskAgainAfterARefusedSignature) {
    // A wrong password first: the server refuses, the prompt comes again
    // with its text, and the second signature is taken.
    auto r = tmoxtest::RunOnTerminal(Args({"ss", "a.txt", "2", "-bMain", "-pMain/src"}),
                                     tmoxtest::SignatureRefusedThenGiven("pw"));
    EXPECT_EQ(0, r.exitCode) << r.out;
    EXPECT_TRUE(Has(r.out, "Signature required:")) << r.out;
    EXPECT_FALSE(Has(r.out, "wrong")) << r.out;
    EXPECT_EQ(std::vector<std::string>{"setstate|Main|Main/src/a.txt||2||0|signed by ann"}, Taken());

    // Without a terminal nothing can be signed: nothing is sent.
    auto piped = Run({"ss", "a.txt", "2", "-bMain", "-pMain/src"});
    EXPECT_EQ(1, piped.exitCode);
    EXPECT_TRUE(Has(piped.err, "Signature canceled.")) << piped.err;
    EXPECT_TRUE(Taken().empty());

    // Answers from a pipe: the password takes its own line, so the reason is
    // the next one (never the password) and the signature is taken.
    piped = Run({"ss", "a.txt", "1", "-bMain", "-pMain/src"});
    ASSERT_EQ(0, piped.exitCode) << piped.err;
    Taken();
    piped = Run({"ss", "a.txt", "2", "-bMain", "-pMain/src"}, "pw\nwhy\n");
    EXPECT_EQ(0, piped.exitCode) << piped.err;
    EXPECT_EQ(std::vector<std::string>{"setstate|Main|Main/src/a.txt||2||0|signed by ann"}, Taken());
}

// A pattern that matches no file, to a state that needs a signature: the
// signature is asked for and validated all the same, then nothing is set.
TEST_F(SetStateRun, APatternWithoutMatchesStillSignsForASignedState) {
    const size_t validations = Count(CMOXRequestValidateSignature::kType);
    auto r = tmoxtest::RunOnTerminal(Args({"ss", "*.zz", "2", "-bMain", "-pMain/src"}),
                                     tmoxtest::SignatureRefusedThenGiven("pw"));
    EXPECT_EQ(0, r.exitCode) << r.out;
    EXPECT_TRUE(Has(r.out, "Signature required:")) << r.out;
    EXPECT_EQ(validations + 2, Count(CMOXRequestValidateSignature::kType));
    EXPECT_TRUE(Taken().empty());

    // Without a terminal nothing can be signed: the command fails.
    auto piped = Run({"ss", "*.zz", "2", "-bMain", "-pMain/src"});
    EXPECT_EQ(1, piped.exitCode);
    EXPECT_TRUE(Has(piped.err, "Signature canceled.")) << piped.err;
    EXPECT_EQ(validations + 2, Count(CMOXRequestValidateSignature::kType));
    EXPECT_TRUE(Taken().empty());
}

}  // namespace
