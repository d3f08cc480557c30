// tmox checkin: option lists, and end to end against the development server.
#include "cli/CMOXCLICheckin.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "cli/CMOXCLIParseUtils.h"
#include "comms/CMOXComms.h"
#include "comms/CMOXCheckinRun.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQCrc32.h"
#include "protocol/CMOXRequestAttachMOXFileToDefect.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestFetchZQCoreItemDataForAttach.h"
#include "protocol/CMOXRequestFetchZQDatabaseConfigurationList.h"
#include "protocol/CMOXRequestProperty.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestSession.h"
#include "platform/LocalFault.h"
#include "platform/MacForkStore.h"
#include "support/ParsedCommand.h"
#include "support/CommsConnect.h"
#include "support/DevServer.h"
#include "support/MetadataLines.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

using tmoxtest::IsReadOnly;

using tmoxtest::Exists;

// ---------------------------------------------------------------- option lists

using tmoxtest::Parsed;

class CheckinParse : public ::testing::Test {
protected:
    void SetUp() override { CMOXCLIParseUtils::SetConsoleInput(-1); }
    void TearDown() override { CMOXCLIParseUtils::SetConsoleInput(0); }
    tmoxtest::TempHome m_home;
};

TEST_F(CheckinParse, RefusedOptionListsSayWhy) {
    struct Row {
        std::vector<std::string> args;
        const char* message;
        bool usage;
    } rows[] = {
        {{}, "checkin error: At least 1 input parameter expected for this command.", true},
        {{"-r", "a"}, "checkin error: The first input parameter must be a file or repository name.", true},
        {{"a", "-j"}, "The entered -j option is not supported.", true},
        {{"a", "-v0"}, "invalid code review id.", true},
        {{"a", "-v4294967295"}, "invalid code review id.", true},
        {{"a", "-vsoon"}, "checkin error: ", true},
        {{"a", "-sALM", "-c-"}, "numbers expected for the Pelcor ALM.", true},
        {{"a", "-iu:p", "-c-"}, "numbers expected for the Pelcor ALM.", true},
        {{"a", "-k", "-g-", "-c-"}, "You cannot keep a file checked out without getting a copy from the server.",
         false},
        {{"a", "-a"}, "Attachment item numbers expected.", true},
        {{"a", "-cx"}, "Incorrect comment format.", true},
        {{"a", "-qq"}, "Incorrect option format of quiet mode.", true},
        {{"a", "-tnine"}, "checkin error: ", true},
    };
    for (const Row& row : rows) {
        bool ok = true;
        std::unique_ptr<CMOXCLICommand> command = Parsed("checkin", row.args, ok);
        ASSERT_TRUE(command);
        EXPECT_FALSE(ok) << row.message;
        const std::string message = Text(command->GetMessage());
        EXPECT_NE(std::string::npos, message.find(row.message)) << message;
        EXPECT_EQ(row.usage, message.find("tmox checkin Item1") != std::string::npos) << message;
    }
}

TEST_F(CheckinParse, HelpAnywhereShowsBothPartsOfTheDescription) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-h"}, std::vector<std::string>{"a", "-k", "-H"}}) {
        bool ok = true;
        std::unique_ptr<CMOXCLICommand> command = Parsed("ci", args, ok);
        EXPECT_FALSE(ok);
        const std::string help = Text(command->GetHelpOutMessage());
        EXPECT_NE(std::string::npos, help.find("Shortcut command: ci")) << help;
        EXPECT_NE(std::string::npos, help.find("-k:   Keep the files checked out after checking them in.")) << help;
        EXPECT_NE(std::string::npos, help.find("-x:   Changelist to add the check in action to.")) << help;
        EXPECT_EQ(std::string::npos, help.find("USEROPTION")) << help;
    }
}

TEST_F(CheckinParse, OptionsFillTheFields) {
    struct Row {
        std::vector<std::string> args;
        bool keep, writable, get, update, remove, skipResults, skipPrompts, recursive, force, overwrite;
        uint32_t review, state;
        const char* comment;
        const char* label;
    } rows[] = {
        {{"a", "-c-"}, false, false, true, false, false, false, false, false, false, false, 0xFFFFFFFFu, 0, "", ""},
        // -k makes the file writable.
        {{"a", "-k", "-ccwhy"}, true, true, true, false, false, false, false, false, false, false, 0xFFFFFFFFu, 0,
         "why", ""},
        {{"a", "-g-", "-u", "-d", "-q"}, false, false, false, true, true, true, true, false, false, false,
         0xFFFFFFFFu, 0, "", ""},
        {{"a", "-u-", "-d-", "-w", "-Q+", "-c-", "-r", "-f", "-lREL", "-o"}, false, true, true, false, false, true,
         false, true, true, true, 0xFFFFFFFFu, 0, "", "REL"},
        {{"a", "-v+", "-t12", "-q-", "-c-"}, false, false, true, false, false, false, true, false, false, false, 0,
         12, "", ""},
        {{"a", "-v77", "-q"}, false, false, true, false, false, true, true, false, false, false, 77, 0, "", ""},
    };
    for (const Row& row : rows) {
        bool ok = false;
        std::unique_ptr<CMOXCLICommand> command = Parsed("checkin", row.args, ok);
        ASSERT_TRUE(ok) << Text(command->GetMessage());
        auto* ci = dynamic_cast<CMOXCLICheckin*>(command.get());
        ASSERT_NE(nullptr, ci);
        EXPECT_EQ(row.keep, ci->KeepCheckedOut()) << row.args.size();
        EXPECT_EQ(row.writable, ci->MakeWritable()) << row.args.size();
        EXPECT_EQ(row.get, ci->GetAfterCheckin()) << row.args.size();
        EXPECT_EQ(row.update, ci->UpdateVersionIfUnchanged()) << row.args.size();
        EXPECT_EQ(row.remove, ci->DeleteLocalFile()) << row.args.size();
        EXPECT_EQ(row.skipResults, ci->SkipResults()) << row.args.size();
        EXPECT_EQ(row.skipPrompts, ci->SkipPrompts()) << row.args.size();
        EXPECT_EQ(row.recursive, ci->Recursive());
        EXPECT_EQ(row.force, ci->Force());
        EXPECT_EQ(row.overwrite, ci->OverwriteLabel());
        EXPECT_EQ(row.review, ci->CodeReviewId());
        EXPECT_EQ(row.state, ci->StateId());
        EXPECT_EQ(row.comment, Text(ci->Comment()));
        EXPECT_EQ(row.label, Text(ci->Label()));
    }
}

// A lone "-" begins with a dash: first, it is no item; later, an option
// without a letter.
TEST_F(CheckinParse, ALoneDashIsNoItem) {
    struct Row {
        std::vector<std::string> args;
        const char* message;
    } rows[] = {
        {{"-", "a", "-c-"}, "checkin error: The first input parameter must be a file or repository name.\n"},
        {{"a", "-", "-c-"}, "checkin error: The entered - option is not supported.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0] + " " + row.args[1]);
        bool ok = true;
        std::unique_ptr<CMOXCLICommand> command = Parsed("checkin", row.args, ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(0u, Text(command->GetMessage()).find(row.message)) << Text(command->GetMessage());
    }
}

TEST_F(CheckinParse, ItemsTrackerNumbersAndTheCommentLengthRule) {
    bool ok = false;
    auto command = Parsed("ci", {"a.txt", "sub\\b.txt", "-pMain", "-bRel", "-a1:2", "-m3", "-n4", "-sALM",
                                 "-e", "X-1:X-2", "-c-"},
                          ok);
    // -e takes its value in the same argument: "-e" alone is refused.
    EXPECT_FALSE(ok);
    command = Parsed("ci", {"a.txt", "sub\\b.txt", "-pMain", "-bRel", "-a1:2", "-m3", "-n4", "-sALM", "-eX-1:X-2",
                            "-xWork", "-ccshort"},
                     ok);
    ASSERT_TRUE(ok) << Text(command->GetMessage());
    auto* ci = dynamic_cast<CMOXCLICheckin*>(command.get());
    ASSERT_EQ(2u, ci->Items().GetCount());
    EXPECT_EQ("sub/b.txt", Text(*ci->Items().GetStringAt(2)));
    EXPECT_EQ("Main", Text(ci->Repository()));
    EXPECT_EQ("Rel", Text(ci->Branch()));
    EXPECT_EQ(4u, ci->TrackerNumberCount());
    EXPECT_EQ(2u, ci->ExternalIssueIds().GetCount());
    EXPECT_EQ("Work", Text(ci->ChangelistName()));
    EXPECT_EQ("ALM", Text(ci->TrackerConnection()));
    EXPECT_TRUE(ci->VerifyCommentMeetsRequiredLength(5));
    EXPECT_FALSE(ci->VerifyCommentMeetsRequiredLength(6));
    EXPECT_EQ("      You must specify a comment of character length 6 or more", Text(ci->GetMessage()));
}

// ---------------------------------------------------------------- end to end

class CheckinTest : public ::testing::Test {
protected:
    void Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--user", "ann:pw",
                                         "--user", "bob:pw",
                                         "--line", "mainline Main MID-7",
                                         "--line", "file Main/a.txt text 1 1000 one\\n",
                                         "--line", "file Main/c.txt text 1 1000 sea\\n",
                                         "--line", "file Main/sub/b.txt text 1 1000 bee\\n",
                                         "--line", "workdir ann Main Main " + m_work.path(),
                                         "--line", "workdir ann Main Main/sub " + m_work.path() + "/sub",
                                         "--line", "workdir bob Main Main " + m_bob.path()};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    std::vector<std::string> Args(const char* command, const char* user, std::vector<std::string> args) {
        args.insert(args.begin(), command);
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back(std::string("-y") + user + ":pw");
        return args;
    }
    tmoxtest::ProgramResult Run(const char* command, const char* user, std::vector<std::string> args,
                                const std::string& input = "") {
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), Args(command, user, args), input);
    }
    void CheckOut(const char* file) {
        auto r = Run("checkout", "ann", {file, "-pMain", "-bMain", "-c-", "-q"});
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    }
    // Writes new contents with a modification time unlike the recorded one.
    void Edit(const char* file, const std::string& text) {
        m_work.write(file, text);
        struct utimbuf times = {1500000000, 1500000000};
        ::utime(Work(file).c_str(), &times);
    }
    std::string Work(const char* name) const { return m_work.file(name); }

    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::TempDir m_bob;
    tmoxtest::DevServer m_server;
};

// Separate suites run in parallel.
class CheckinUnchangedTest : public CheckinTest {};
class CheckinFailureTest : public CheckinTest {};

TEST_F(CheckinTest, EditedFileBecomesANewVersionThatOthersGetAndHistoryShows) {
    Start();
    CheckOut("a.txt");
    Edit("a.txt", "one\nmore\n");
    auto r = Run("checkin", "ann", {"a.txt", "-pMain", "-bMain", "-ccfixed the crash"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("check in to Main:\n  " + Work("a.txt") + " (version 2)\n", r.out);
    EXPECT_TRUE(IsReadOnly(Work("a.txt")));
    EXPECT_EQ("one\nmore\n", tmoxtest::TempDir::read(Work("a.txt")));
    const std::string meta = tmoxtest::TempDir::read(Work(".MyMOXServerInfo"));
    EXPECT_NE(std::string::npos, meta.find(";2;")) << meta;

    // Another user gets the new version.
    r = Run("get", "bob", {"a.txt", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("one\nmore\n", tmoxtest::TempDir::read(m_bob.file("a.txt")));

    // The history lists the new version with its user and comment.
    r = Run("history", "bob", {"a.txt", "-pMain", "-bMain"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("2")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("fixed the crash")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("ann")) << r.out;

    // The check-out has ended: a second check-in finds nothing to do.
    r = Run("checkin", "ann", {"a.txt", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_EQ("", r.out);
    EXPECT_NE(std::string::npos, r.err.find("No files are checked in because files are not checked out.")) << r.err;
    // And bob can now take it exclusively.
    r = Run("co", "bob", {"a.txt", "-pMain", "-bMain", "-e", "-q"});
    EXPECT_EQ(0, r.exitCode) << r.err;
}

// A Mac Binary file is checked in with its resource fork (the transfer's
// Mac flag); another file is not.
TEST_F(CheckinTest, AMacBinaryFileTravelsWithItsResourceFork) {
    const tmoxtest::RequestRecord record;
    std::vector<std::string> extra = {"--line", "file Main/m.bin 4 1 1000 mac\\n"};
    for (const std::string& a : record.ServerArgs()) extra.push_back(a);
    Start(extra);
    const struct Row {
        const char* name;
        bool marked;
    } rows[] = {{"m.bin", true}, {"a.txt", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CheckOut(row.name);
        Edit(row.name, "data fork\n");
        std::string error;
        ASSERT_TRUE(tmoxmac::SetResourceFork(Work(row.name), std::string(64, 'R'), &error)) << error;
        auto r = Run("checkin", "ann", {row.name, "-pMain", "-bMain", "-c-"});
        EXPECT_EQ(0, r.exitCode) << r.err << r.out;
        CMOXRequestCheckinFile sent;
        ASSERT_TRUE(record.ReadLast(CMOXRequestCheckinFile::kType, sent));
        EXPECT_EQ(row.name, std::string(sent.m_event.m_name.GetSafeStringPtr()));
        EXPECT_EQ(row.marked, sent.IsResourceForkFile());
    }
}

TEST_F(CheckinTest, KeepCheckedOutLeavesTheFileWritableAndTheLockHeld) {
    Start();
    CheckOut("a.txt");
    Edit("a.txt", "kept\n");
    auto r = Run("ci", "ann", {"a.txt", "-pMain", "-bMain", "-k", "-q-", "-cckeep"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_NE(std::string::npos, r.out.find("(version 2)")) << r.out;
    EXPECT_FALSE(IsReadOnly(Work("a.txt")));
    r = Run("co", "bob", {"a.txt", "-pMain", "-bMain", "-e", "-q"});
    EXPECT_EQ(1, r.exitCode);
    // Still checked out: a second change goes in as version 3.
    Edit("a.txt", "kept again\n");
    r = Run("ci", "ann", {"a.txt", "-pMain", "-bMain", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("(version 3)")) << r.out;
    EXPECT_TRUE(IsReadOnly(Work("a.txt")));
}

TEST_F(CheckinUnchangedTest, AnUnchangedFileIsOnlyUncheckedOutUnlessAVersionIsAsked) {
    struct Row {
        std::vector<std::string> options;
        const char* out;  // after the header line
        bool stillCheckedOut;
    } rows[] = {
        // Unchanged: the check-out is undone, the file shown without a version.
        {{"-c-"}, "  %s\n", false},
        // With -k nothing is sent and nothing printed.
        {{"-c-", "-k"}, "", true},
        // -u makes a version of the same bytes.
        {{"-c-", "-u"}, "  %s (version 2)\n", false},
    };
    for (const Row& row : rows) {
        m_server.Stop();
        Start();
        CheckOut("c.txt");
        std::vector<std::string> args = {"c.txt", "-pMain", "-bMain"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        auto r = Run("checkin", "ann", args);
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        std::string expected;
        if (*row.out) {
            char line[512];
            std::snprintf(line, sizeof line, row.out, Work("c.txt").c_str());
            expected = std::string("check in to Main:\n") + line;
        }
        EXPECT_EQ(expected, r.out) << row.options.size();
        r = Run("co", "bob", {"c.txt", "-pMain", "-bMain", "-e", "-q"});
        EXPECT_EQ(row.stillCheckedOut ? 1 : 0, r.exitCode) << r.err;
    }
}

// A checked-out link whose line records the CRC-32 of the file it names (as
// earlier check-ins of a link wrote it), left as it is: a check-in takes it
// for unchanged (its check-out is undone, no version made) and an undo of
// the check-out does not fetch it again, as the listing reads it current.
TEST_F(CheckinUnchangedTest, ALinkWhoseLineHoldsTheNamedFilesCRCIsUnchanged) {
    const std::string textCRC = std::to_string(ZQCrc32Update(0, "a.txt", 5));
    const std::string namedCRC = std::to_string(ZQCrc32Update(0, "one\n", 4));
    for (const char* command : {"checkin", "uncheckout"}) {
        SCOPED_TRACE(command);
        m_server.Stop();
        for (const char* name : {"ln", "a.txt", ".MyMOXServerInfo"}) ::unlink(Work(name).c_str());
        Start({"--line", "file Main/ln symlink 1 1000 a.txt"});
        ASSERT_EQ(0, Run("get", "ann", {"a.txt", "-pMain", "-bMain"}).exitCode);
        CheckOut("ln");
        std::string meta = tmoxtest::TempDir::read(Work(".MyMOXServerInfo"));
        const size_t at = meta.find("\nln;" + textCRC + ";");
        ASSERT_NE(std::string::npos, at) << meta;
        meta.replace(at + 4, textCRC.size(), namedCRC);
        m_work.write(".MyMOXServerInfo", meta);
        struct stat before, after;
        ASSERT_EQ(0, ::lstat(Work("ln").c_str(), &before));
        const bool checkin = std::string(command) == "checkin";
        std::vector<std::string> args = {"ln", "-pMain", "-bMain"};
        if (checkin) args.push_back("-c-");
        auto r = Run(command, "ann", args);
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        if (checkin) {
            EXPECT_EQ("check in to Main:\n  " + Work("ln") + "\n", r.out);
        }
        ASSERT_EQ(0, ::lstat(Work("ln").c_str(), &after));
        EXPECT_EQ(before.st_ino, after.st_ino) << "the link was not placed again\n" << r.out;
        // No version 2, and the check-out has ended.
        r = Run("ls", "ann", {"ln", "-pMain", "-bMain", "-v"});
        EXPECT_EQ(std::string::npos, r.out.find("  2  ")) << r.out;
        EXPECT_EQ(std::string::npos, r.out.find("checked out")) << r.out;
    }
}

TEST_F(CheckinUnchangedTest, ChangedAndUnchangedFilesGoInOneRun) {
    // One bundle holds a check-in and an undo check-out.
    Start();
    CheckOut("a.txt");
    CheckOut("c.txt");
    Edit("a.txt", "one\nchanged\n");
    auto r = Run("checkin", "ann", {"/", "-pMain", "-bMain", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_NE(std::string::npos, r.out.find(Work("a.txt") + " (version 2)")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("  " + Work("c.txt") + "\n")) << r.out;
    // Both check-outs have ended.
    for (const char* file : {"a.txt", "c.txt"}) {
        r = Run("co", "bob", {file, "-pMain", "-bMain", "-e", "-q"});
        EXPECT_EQ(0, r.exitCode) << file << ": " << r.err;
    }
}

TEST_F(CheckinUnchangedTest, CommentPromptReadsAPipeOrEmptyInput) {
    struct Row {
        const char* input;
    } rows[] = {{"from the pipe\n"}, {""}};
    for (const Row& row : rows) {
        m_server.Stop();
        Start();
        CheckOut("a.txt");
        Edit("a.txt", std::string("changed ") + row.input);
        auto r = Run("checkin", "ann", {"a.txt", "-pMain", "-bMain"}, row.input);
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        EXPECT_NE(std::string::npos, r.err.find("Comment for check-in: ")) << r.err;
        EXPECT_NE(std::string::npos, r.out.find("(version 2)")) << r.out;
    }
}

// The folder's two files checked in in one bundle, the first (a.txt) refused
// by the server: the bundle lists the statuses after which the server goes
// on with the other check-ins, a trigger script's refusal (147) and a
// failed automatic merge (24). Refused with one of them, c.txt goes in;
// refused otherwise (16), the server stops there and c.txt stays as it
// was, checked out. Both edits survive.
TEST_F(CheckinFailureTest, ARefusedFileStopsTheBundleUnlessItsStatusIsListed) {
    for (const int refusal : {147, 16}) {
        SCOPED_TRACE(refusal);
        m_server.Stop();
        for (const tmoxtest::TempDir* folder : {&m_work, &m_bob}) {
            ASSERT_TRUE(tmoxtest::RemoveTree(folder->path()));
            ASSERT_EQ(0, ::mkdir(folder->path().c_str(), 0755));
        }
        tmoxtest::RequestRecord record;
        std::vector<std::string> faults = record.ServerArgs();
        faults.insert(faults.end(), {"--fault", "member-error-at=1577:1", "--fault",
                                     "error-status=" + std::to_string(refusal)});
        Start(faults);
        CheckOut("a.txt");
        CheckOut("c.txt");
        Edit("a.txt", "one\nmine\n");
        Edit("c.txt", "sea\nmine\n");
        auto r = Run("checkin", "ann", {"/", "-pMain", "-bMain", "-c-"});
        EXPECT_EQ(1, r.exitCode) << r.err << r.out;
        // One bundle of two check-ins, the bundle flag, then the two statuses.
        const std::vector<std::string> bundles = record.All(CMOXRequestBundledRequests::kType);
        ASSERT_FALSE(bundles.empty());
        EXPECT_EQ(
            "020000000102000000"
            "93"
            "18",
            bundles.back());
        const bool goesOn = refusal == 147;
        EXPECT_EQ(goesOn, tmoxtest::Has(r.out, Work("c.txt") + " (version 2)")) << r.out;
        EXPECT_EQ("one\nmine\n", tmoxtest::TempDir::read(Work("a.txt")));
        EXPECT_EQ("sea\nmine\n", tmoxtest::TempDir::read(Work("c.txt")));
        // Checked in, c.txt is the new version and its check-out ended;
        // stopped before it, the server holds it as it was, checked out.
        r = Run("get", "bob", {"c.txt", "-pMain", "-bMain"});
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ(goesOn ? "sea\nmine\n" : "sea\n", tmoxtest::TempDir::read(m_bob.file("c.txt")));
        r = Run("co", "bob", {"c.txt", "-pMain", "-bMain", "-e", "-q"});
        EXPECT_EQ(goesOn ? 0 : 1, r.exitCode) << r.err;
    }
}

TEST_F(CheckinFailureTest, FilesNotCheckedOutMissingOrUnknownAreReported) {
    Start();
    // Not checked out: nothing is checked in, and the run fails.
    auto r = Run("checkin", "ann", {"a.txt", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("No files are checked in because files are not checked out.")) << r.err;

    // Checked out, but the local copy is gone (or a FIFO stands in its
    // place): reported and skipped, and the run, which did not do all it
    // was asked, fails.
    CheckOut("a.txt");
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "a FIFO in its place" : "removed");
        ::unlink(Work("a.txt").c_str());
        if (fifo) {
            ASSERT_EQ(0, ::mkfifo(Work("a.txt").c_str(), 0644));
        }
        r = Run("checkin", "ann", {"a.txt", "-pMain", "-bMain", "-c-"});
        EXPECT_EQ(1, r.exitCode) << r.err;
        EXPECT_EQ("  Unable to check in file Main/a.txt because it cannot be found in the check out directory.\n\n",
                  r.err);
    }
    ::unlink(Work("a.txt").c_str());

    // An unknown repository fails.
    r = Run("checkin", "ann", {"a.txt", "-pNowhere", "-bMain", "-c-"});
    EXPECT_NE(0, r.exitCode);
    EXPECT_FALSE(r.err.empty());

    // Issue-tracker numbers without a connection for the repository, or an
    // unknown code review: refused before anything is sent.
    Edit("a.txt", "tracked\n");
    struct Refused {
        const char* option;
        const char* message;
    } refused[] = {{"-a5", "check in error: unknown Pelcor ALM connection name.\n"},
                   {"-v5", "Error validating code review"}};
    for (const Refused& row : refused) {
        r = Run("checkin", "ann", {"a.txt", "-pMain", "-bMain", "-c-", row.option});
        EXPECT_EQ(1, r.exitCode) << row.option;
        EXPECT_NE(std::string::npos, r.err.find(row.message)) << r.err;
    }
    // Nothing went in.
    r = Run("get", "bob", {"a.txt", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("one\n", tmoxtest::TempDir::read(m_bob.file("a.txt")));
}

// The server closes the connection at one step of the check-in (as each of
// its requests arrives, or after so many bytes whatever is under way): the
// run fails and the connection's words are said once, as any other command
// does, whichever exchange met the closed connection first (the server
// options' reply, whose result the check-in does not need, had kept the
// words to itself); a later exchange that fails adds its status's own text.
TEST_F(CheckinFailureTest, AClosedConnectionIsNamedWhereverItCloses) {
    std::vector<std::string> faults;
    // Server options, the file list, the properties, the check-in in its bundle.
    for (const char* type : {"1552", "1557", "1580", "1577"})
        faults.push_back(std::string("drop-type=") + type + ":0");
    // Cuts through the logon's last reply and the first ones after it.
    for (int bytes = 1900; bytes <= 2900; bytes += 100)
        faults.push_back("drop-after=" + std::to_string(bytes));
    int failed = 0;
    for (const std::string& fault : faults) {
        SCOPED_TRACE(fault);
        m_server.Stop();
        // Checked out by the seed, so that nothing but the check-in talks to
        // the server.
        Start({"--line", "checkout ann Main Main/a.txt exclusive " + m_work.path(), "--fault", fault});
        Edit("a.txt", "edited\n");
        auto r = Run("checkin", "ann", {"a.txt", "-pMain", "-bMain", "-c-"});
        // A request's reply cut off, or the logon's last reply: the status's
        // own text.
        const std::string closed = "Communication error.";
        if (fault.compare(0, 10, "drop-after") == 0 && r.exitCode == 0)
            continue;  // the cut came after the run
        ++failed;
        EXPECT_EQ(1, r.exitCode) << r.err << r.out;
        const size_t at = r.err.find(closed);
        EXPECT_NE(std::string::npos, at) << r.err << r.out;
        if (at != std::string::npos) {
            EXPECT_EQ(std::string::npos, r.err.find(closed, at + 1)) << r.err;
        }
    }
    EXPECT_GT(failed, 6);
}

// The file went in, then its local work failed: the metadata file alone
// cannot be written, or the returned copy cannot be placed either; each
// failure is said, the run fails, the user's edit survives with its old
// metadata line, and the server holds the new version either way.
TEST_F(CheckinFailureTest, ALocalFailureAfterTheCheckInIsToldWhole) {
    if (!tmoxfault::Built()) GTEST_SKIP() << "this build has no switch for local file errors";
    struct Row {
        const char* what;
        bool placeFault;  // every placing below the working folder fails
        int exitCode;
        std::vector<std::string> told;  // in standard error
    };
    const Row rows[] = {
        {"the metadata file alone", false, 1, {"Cannot update the metadata file of the working directory"}},
        {"the returned copy and the metadata file", true, 1,
         {"Could not place the file ", "Cannot update the metadata file of the working directory"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_server.Stop();
        tmoxtest::RemoveTree(m_work.file("a.txt"));
        ::unlink(Work(".MyMOXServerInfo").c_str());
        Start();
        CheckOut("a.txt");
        Edit("a.txt", "edited\n");
        const std::string meta = tmoxtest::TempDir::read(Work(".MyMOXServerInfo"));
        tmoxtest::ProgramResult r;
        if (row.placeFault) {
            r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                     Args("checkin", "ann", {"a.txt", "-pMain", "-bMain", "-c-"}), "",
                                     {"TMOX_TEST_LOCAL_FAULT=place:EACCES:0:" + m_work.path()});
        } else {
            // Room for the returned copy, not for the rewritten metadata file.
            tmoxtest::FileSizeLimit limit(static_cast<rlim_t>(meta.size() - 10));
            r = Run("checkin", "ann", {"a.txt", "-pMain", "-bMain", "-c-"});
        }
        EXPECT_EQ(row.exitCode, r.exitCode) << r.err << r.out;
        for (const std::string& part : row.told) EXPECT_NE(std::string::npos, r.err.find(part)) << r.err;
        EXPECT_EQ("edited\n", tmoxtest::TempDir::read(Work("a.txt")));
        EXPECT_EQ(meta, tmoxtest::TempDir::read(Work(".MyMOXServerInfo")));
        auto got = Run("get", "bob", {"a.txt", "-pMain", "-bMain"});
        EXPECT_EQ(0, got.exitCode) << got.err;
        EXPECT_EQ("edited\n", tmoxtest::TempDir::read(m_bob.file("a.txt")));
        ::chmod(m_bob.file("a.txt").c_str(), 0644);
        ::unlink(m_bob.file("a.txt").c_str());
        ::unlink(m_bob.file(".MyMOXServerInfo").c_str());
    }
}

// The first item that fails ends the check-in: a file named after it is
// not sent, and stays checked out as the user left it.
TEST_F(CheckinFailureTest, AFailedItemLeavesTheItemsAfterItCheckedOut) {
    Start();
    CheckOut("a.txt");
    Edit("a.txt", "mine\n");
    auto r = Run("checkin", "ann", {"nosuch/x.c", "a.txt", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(1, r.exitCode) << r.err << r.out;
    EXPECT_EQ("", r.out);
    EXPECT_EQ(0u, r.err.find("Unable to find repository Main/nosuch in the branch Main.")) << r.err;
    EXPECT_EQ("mine\n", tmoxtest::TempDir::read(Work("a.txt")));
    EXPECT_FALSE(IsReadOnly(Work("a.txt")));
    // Still ann's, at version 1.
    EXPECT_EQ(1, Run("co", "bob", {"a.txt", "-pMain", "-bMain", "-e", "-q"}).exitCode);
    r = Run("get", "bob", {"a.txt", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("one\n", tmoxtest::TempDir::read(m_bob.file("a.txt")));
}

// A file item the server refuses ends the run: the two items after it are
// named as not checked in, stay checked out and as the user left them, by
// their state (edited or not, writable or read-only).
TEST_F(CheckinFailureTest, TheItemsAfterAFailedFileItemAreNamed) {
    struct Row {
        const char* what;
        int mode;  // of the two later files
    } rows[] = {{"writable", 0644}, {"read-only", 0444}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_server.Stop();
        for (const std::string& name : tmoxtest::Names(m_work.path())) ::chmod(Work(name.c_str()).c_str(), 0644);
        ASSERT_TRUE(tmoxtest::RemoveTree(m_work.path()));
        ASSERT_EQ(0, ::mkdir(m_work.path().c_str(), 0755));
        Start({"--fault", "member-error-type=1577"});
        CheckOut("a.txt");
        CheckOut("c.txt");
        CheckOut("sub/b.txt");
        Edit("a.txt", "one\nmine\n");
        Edit("c.txt", "sea\nmine\n");  // sub/b.txt unedited
        for (const char* later : {"c.txt", "sub/b.txt"})
            ASSERT_EQ(0, ::chmod(Work(later).c_str(), static_cast<mode_t>(row.mode)));
        auto r = Run("checkin", "ann", {"a.txt", "c.txt", "sub/b.txt", "-pMain", "-bMain", "-c-"});
        EXPECT_EQ(1, r.exitCode) << r.err << r.out;
        EXPECT_EQ("Fault switch: error reply for member type 1577.\n"
                  "check in error: These files were not checked in:\n  Main/c.txt\n  Main/sub/b.txt\n\n",
                  r.err);
        EXPECT_FALSE(tmoxtest::Has(r.out, Work("c.txt"))) << r.out;
        EXPECT_FALSE(tmoxtest::Has(r.out, Work("sub/b.txt"))) << r.out;
        EXPECT_EQ("sea\nmine\n", tmoxtest::TempDir::read(Work("c.txt")));
        EXPECT_EQ("bee\n", tmoxtest::TempDir::read(Work("sub/b.txt")));
        for (const char* later : {"c.txt", "sub/b.txt"}) {
            struct stat st;
            ASSERT_EQ(0, ::stat(Work(later).c_str(), &st));
            EXPECT_EQ(row.mode, static_cast<int>(st.st_mode & 0777)) << later;
            // Still ann's.
            EXPECT_EQ(1, Run("co", "bob", {later, "-pMain", "-bMain", "-e", "-q"}).exitCode) << later;
        }
    }
}

// A bundle the server refuses as a whole: its text, then every file of it
// under the heading of the files not checked in, each once, on a line of its
// own and in the listing's order, whether the files came as named items or
// as one folder item; the files stay checked out and as the user left them
// (edited or not).
TEST_F(CheckinFailureTest, TheFilesOfARefusedBundleAreNamedOnTheirOwnLines) {
    Start({"--fault", "error-type=1577", "--line", "file Main/dir/d.txt text 1 1000 dee\\n", "--line",
           "file Main/dir/e.txt text 1 1000 eel\\n", "--line", "file Main/dir/f.txt text 1 1000 fee\\n", "--line",
           "workdir ann Main Main/dir " + m_work.path() + "/dir"});
    struct File {
        const char* name;
        const char* edit;  // null: left as checked out
        const char* content;
    };
    const struct Row {
        std::vector<std::string> items;
        std::vector<File> files;
        const char* named;
    } rows[] = {
        {{"a.txt", "c.txt", "sub/b.txt"},
         {{"a.txt", "one\nmine\n", "one\nmine\n"},
          {"c.txt", "sea\nmine\n", "sea\nmine\n"},
          {"sub/b.txt", nullptr, "bee\n"}},
         "  Main/a.txt\n  Main/c.txt\n  Main/sub/b.txt\n"},
        {{"dir/"},
         {{"dir/d.txt", "dee\nmine\n", "dee\nmine\n"},
          {"dir/e.txt", nullptr, "eel\n"},
          {"dir/f.txt", "fee\nmine\n", "fee\nmine\n"}},
         "  Main/dir/d.txt\n  Main/dir/e.txt\n  Main/dir/f.txt\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.items[0]);
        for (const File& file : row.files) {
            CheckOut(file.name);
            if (file.edit) Edit(file.name, file.edit);
        }
        std::vector<std::string> args = row.items;
        for (const char* option : {"-pMain", "-bMain", "-c-"}) args.push_back(option);
        auto r = Run("checkin", "ann", args);
        EXPECT_EQ(1, r.exitCode) << r.err << r.out;
        EXPECT_EQ(std::string("Fault switch: error reply for request type 1577.\n"
                              "check in error: These files were not checked in:\n") +
                      row.named + "\n",
                  r.err);
        for (const File& file : row.files) {
            EXPECT_EQ(file.content, tmoxtest::TempDir::read(Work(file.name))) << file.name;
            EXPECT_FALSE(IsReadOnly(Work(file.name))) << file.name;
            // Still ann's.
            EXPECT_EQ(1, Run("co", "bob", {file.name, "-pMain", "-bMain", "-e", "-q"}).exitCode) << file.name;
        }
    }
}

// A recursive check-in over two repositories, each with its own working
// folder, whose first one's folder is gone: the run stops there, and the
// files of the repository after it, never reached, are named, stay checked
// out and as the user left them.
TEST_F(CheckinFailureTest, ARecursiveRunStoppedAtAFolderNamesTheLaterRepositoriesFiles) {
    tmoxtest::TempDir top, sub;
    ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--user", "bob:pw", "--line", "mainline Main MID-7",
                                "--line", "file Main/a.txt text 1 1000 one\\n",
                                "--line", "file Main/sub/b.txt text 1 1000 bee\\n",
                                "--line", "file Main/sub/d.txt text 1 1000 dee\\n",
                                "--line", "workdir ann Main Main " + top.path() + "/main",
                                "--line", "workdir ann Main Main/sub " + sub.path(),
                                "--line", "workdir bob Main Main " + m_bob.path()}))
        << m_server.error();
    ASSERT_EQ(0, ::mkdir((top.path() + "/main").c_str(), 0755));
    auto r = Run("checkout", "ann", {"a.txt", "-pMain", "-bMain", "-c-", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    r = Run("checkout", "ann", {"/", "-pMain/sub", "-bMain", "-c-", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    sub.write("b.txt", "bee\nmine\n");
    ASSERT_EQ(0, ::chmod(sub.file("d.txt").c_str(), 0444));  // unedited, read-only
    ASSERT_EQ(0, ::rename((top.path() + "/main").c_str(), (top.path() + "/moved").c_str()));
    r = Run("checkin", "ann", {"/", "-pMain", "-bMain", "-r", "-c-"});
    EXPECT_EQ(1, r.exitCode) << r.err << r.out;
    EXPECT_EQ("check-in error: Local directory " + top.path() + "/main does not exist.\n"
              "check in error: These files were not checked in:\n  Main/sub/b.txt\n  Main/sub/d.txt\n\n",
              r.err);
    EXPECT_FALSE(tmoxtest::Has(r.out, sub.file("b.txt"))) << r.out;
    EXPECT_EQ("bee\nmine\n", tmoxtest::TempDir::read(sub.file("b.txt")));
    EXPECT_FALSE(IsReadOnly(sub.file("b.txt")));
    EXPECT_EQ("dee\n", tmoxtest::TempDir::read(sub.file("d.txt")));
    EXPECT_TRUE(IsReadOnly(sub.file("d.txt")));
    EXPECT_EQ("one\n", tmoxtest::TempDir::read(top.path() + "/moved/a.txt"));
    for (const char* file : {"a.txt", "sub/b.txt", "sub/d.txt"})
        EXPECT_EQ(1, Run("co", "bob", {file, "-pMain", "-bMain", "-e", "-q"}).exitCode) << file;
}

TEST_F(CheckinFailureTest, ACheckInWithoutCheckOutIsTakenWhenTheServerAllowsIt) {
    Start({"--line", "allow checkin-without-checkout"});
    auto r = Run("get", "ann", {"/", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // The server options still say no: only checked-out files are asked for.
    r = Run("checkin", "ann", {"a.txt", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("No files are checked in because files are not checked out.")) << r.err;

    ASSERT_EQ(0, Run("serveroption", "ann", {"-f"}).exitCode);
    ::chmod(Work("a.txt").c_str(), 0644);
    Edit("a.txt", "free\n");
    // The changed file goes in; the unchanged one, not checked out, is left alone.
    r = Run("checkin", "ann", {"/", "-pMain", "-bMain", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("check in to Main:\n  " + Work("a.txt") + " (version 2)\n", r.out);
    EXPECT_TRUE(IsReadOnly(Work("c.txt")));
    r = Run("get", "bob", {"a.txt", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("free\n", tmoxtest::TempDir::read(m_bob.file("a.txt")));
}

// Where the server takes files that are not checked out, the listing names
// every file. An unchanged one the user holds checked out in its working
// folder (the listing names no other folder) still has its check-out undone,
// and is listed so; one another user holds is left alone: nothing is sent
// and nothing said.
TEST_F(CheckinUnchangedTest, WithoutCheckOutAllowedOnlyTheUsersOwnCheckOutIsUndone) {
    Start({"--line", "allow checkin-without-checkout"});
    ASSERT_EQ(0, Run("serveroption", "ann", {"-f"}).exitCode);
    CheckOut("c.txt");
    auto r = Run("checkin", "ann", {"c.txt", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("check in to Main:\n  " + Work("c.txt") + "\n", r.out);
    EXPECT_EQ("", r.err);
    EXPECT_TRUE(IsReadOnly(Work("c.txt")));
    // Ended: bob takes it exclusively.
    ASSERT_EQ(0, Run("co", "bob", {"c.txt", "-pMain", "-bMain", "-e", "-q"}).exitCode);
    r = Run("checkin", "ann", {"c.txt", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("", r.out);
    EXPECT_EQ("", r.err);
    // Still bob's.
    r = Run("ls", "ann", {"c.txt", "-pMain", "-bMain", "-v"});
    EXPECT_NE(std::string::npos, r.out.find("checked out by bob")) << r.out;
}

TEST_F(CheckinUnchangedTest, AFileCheckedOutToAnotherFolderIsCheckedInOnlyWhenTheAnswerSaysSo) {
    struct Row {
        const char* input;
        int exitCode;
        bool checkedIn;
        bool complained;  // "*** incorrect input ***"
    } rows[] = {
        {"y\n", 0, true, false},
        {"YA\n", 0, true, false},
        {"n\n", 0, false, false},
        {"na\n", 0, false, false},
        {"c\n", 1, false, false},
        {"", 1, false, false},  // the end of input is no answer: refused, and the run fails
        {"maybe\n y \n", 0, true, true},
        // Three bad answers refuse, as "na" does; the fourth line is not read.
        {"x\nz\nw\ny\n", 0, false, true},
    };
    for (const Row& row : rows) {
        m_server.Stop();
        Start({"--line", "checkout ann Main Main/a.txt shared /elsewhere"});
        ::unlink(Work("a.txt").c_str());  // the previous row's edit
        auto r = Run("get", "ann", {"a.txt", "-pMain", "-bMain"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        ::chmod(Work("a.txt").c_str(), 0644);
        Edit("a.txt", "moved\n");
        r = Run("checkin", "ann", {"a.txt", "-pMain", "-bMain", "-c-"}, row.input);
        EXPECT_EQ(row.exitCode, r.exitCode) << row.input << r.err;
        EXPECT_NE(std::string::npos, r.out.find("The file Main/a.txt is checked out to /elsewhere, \nbut you are "
                                                "checking in from " + m_work.path()))
            << r.out;
        EXPECT_EQ(row.checkedIn, r.out.find("(version 2)") != std::string::npos) << row.input << r.out;
        EXPECT_EQ(row.complained, r.err.find("*** incorrect input ***") != std::string::npos) << r.err;
        EXPECT_EQ(std::string(row.input) == "x\nz\nw\ny\n",
                  r.err.find("Too many failures. Try later!\n") != std::string::npos)
            << r.err;
    }
}

// The file's metadata line records a merge against version 0 while the
// server holds version 1: the check-in would overwrite what came in since,
// so it asks first and judges the answer by its first letter. Refused, the
// file stays as the user left it, checked out, and the server keeps
// version 1.
TEST_F(CheckinUnchangedTest, AMergeOlderThanTheServerVersionIsCheckedInOnlyWhenTheAnswerSaysSo) {
    const struct Row {
        const char* input;
        int asked;  // how many times the question is shown
        bool checkedIn;
        int complaints;  // "*** incorrect input ***"
    } rows[] = {
        {"y\n", 1, true, 0},
        {"yes\n", 1, true, 0},
        {"Y\n", 1, true, 0},
        {"n\n", 1, false, 0},
        {"No\n", 1, false, 0},
        {"x\ny\n", 2, true, 1},
        {"", 1, false, 0},  // the end of input refuses, and the run fails
        // An empty line is no answer; three bad answers refuse and the
        // fourth line is not read.
        {"x\n\nmaybe\ny\n", 3, false, 3},
    };
    const std::string question = "check in message: a.txt has been checked in since last merge. check-in will "
                                 "overwrite those changes. Still want to check in? (y/n): ";
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::string(row.input)));
        m_server.Stop();
        Start();
        CheckOut("a.txt");
        Edit("a.txt", "one\nmine\n");
        // The merge text follows the fourth field of the file's line.
        std::string meta = tmoxtest::TempDir::read(Work(".MyMOXServerInfo"));
        size_t at = meta.find("\na.txt;");
        ASSERT_NE(std::string::npos, at) << meta;
        for (int i = 0; i < 4; ++i) at = meta.find(';', at + 1);
        ASSERT_NE(std::string::npos, at) << meta;
        meta.insert(at + 1, "0");
        m_work.write(".MyMOXServerInfo", meta);

        auto r = Run("checkin", "ann", {"a.txt", "-pMain", "-bMain", "-c-"}, row.input);
        EXPECT_EQ(*row.input ? 0 : 1, r.exitCode) << r.err << r.out;
        size_t shown = 0;
        for (size_t p = r.out.find(question); p != std::string::npos; p = r.out.find(question, p + 1)) ++shown;
        EXPECT_EQ(size_t(row.asked), shown) << r.out;
        std::string err;
        for (int i = 0; i < row.complaints; ++i) err += "*** incorrect input ***\n";
        if (row.complaints == 3) err += "Too many failures. Try later!\n";
        if (!*row.input) err = "No answer: the input has ended.\n";
        EXPECT_EQ(err, r.err);
        EXPECT_EQ(row.checkedIn, r.out.find("(version 2)") != std::string::npos) << r.out;
        EXPECT_EQ("one\nmine\n", tmoxtest::TempDir::read(Work("a.txt")));
        EXPECT_EQ(row.checkedIn, IsReadOnly(Work("a.txt")));
        // What the server holds.
        r = Run("get", "bob", {"a.txt", "-pMain", "-bMain"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ(row.checkedIn ? "one\nmine\n" : "one\n", tmoxtest::TempDir::read(m_bob.file("a.txt")));
        ::unlink(m_bob.file("a.txt").c_str());
    }
}

// "Yes all" and "No all" hold for the whole run: a later item's file checked
// out to another folder is checked in, or skipped, without a question (the
// input ends after the one answer), and the run stands.
TEST_F(CheckinUnchangedTest, AnAllAnswerToTheFolderQuestionHoldsForTheLaterItems) {
    const struct Row {
        const char* input;
        bool checkedIn;
    } rows[] = {{"ya\n", true}, {"na\n", false}};
    const std::string question =
        "The file Main/a.txt is checked out to /elsewhere, \nbut you are checking in from " + m_work.path() +
        ". \n\nContinue with Check In? ( Yes all(ya), Yes(y), No all(na), No(n), Cancel(c))";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        m_server.Stop();
        Start({"--line", "checkout ann Main Main/a.txt shared /elsewhere", "--line",
               "checkout ann Main Main/c.txt shared /elsewhere"});
        for (const char* file : {"a.txt", "c.txt"}) ::unlink(Work(file).c_str());  // the previous row's
        auto r = Run("get", "ann", {"/", "-pMain", "-bMain"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        for (const char* file : {"a.txt", "c.txt"}) {
            ::chmod(Work(file).c_str(), 0644);
            Edit(file, "moved\n");
        }
        r = Run("checkin", "ann", {"a.txt", "c.txt", "-pMain", "-bMain", "-c-"}, row.input);
        EXPECT_EQ(0, r.exitCode) << r.err << r.out;
        EXPECT_EQ("", r.err);
        if (row.checkedIn)
            EXPECT_EQ(question + "check in to Main:\n  " + Work("a.txt") + " (version 2)\n  " +
                          Work("c.txt") + " (version 2)\n",
                      r.out);
        else
            EXPECT_EQ(question, r.out);
        for (const char* file : {"a.txt", "c.txt"}) {
            r = Run("get", "bob", {file, "-pMain", "-bMain"});
            ASSERT_EQ(0, r.exitCode) << r.err;
            EXPECT_EQ(row.checkedIn, tmoxtest::TempDir::read(m_bob.file(file)) == "moved\n") << file;
        }
    }
}

// The recorded time has whole seconds: an edit saved in the second of the
// check-out, so carrying the recorded time, is still checked in.
TEST_F(CheckinTest, AnEditCarryingTheRecordedSecondIsCheckedIn) {
    Start();
    CheckOut("a.txt");
    struct stat st;
    ASSERT_EQ(0, ::stat(Work("a.txt").c_str(), &st));
    m_work.write("a.txt", "same second\n");
    struct utimbuf times = {st.st_mtime, st.st_mtime};
    ASSERT_EQ(0, ::utime(Work("a.txt").c_str(), &times));
    auto r = Run("checkin", "ann", {"a.txt", "-pMain", "-bMain", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("check in to Main:\n  " + Work("a.txt") + " (version 2)\n", r.out);
    EXPECT_EQ("same second\n", tmoxtest::TempDir::read(Work("a.txt")));
    r = Run("get", "bob", {"a.txt", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("same second\n", tmoxtest::TempDir::read(m_bob.file("a.txt")));
}

TEST_F(CheckinTest, AChangelistGetsACheckInEventInsteadOfANewVersion) {
    Start();
    CheckOut("a.txt");
    Edit("a.txt", "pending\n");
    // -q skips the question and creates the changelist.
    auto r = Run("checkin", "ann", {"a.txt", "-pMain", "-bMain", "-c-", "-xWork", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("", r.out);
    // Nothing was committed and the file is still ann's.
    r = Run("get", "bob", {"a.txt", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("one\n", tmoxtest::TempDir::read(m_bob.file("a.txt")));
    r = Run("co", "bob", {"a.txt", "-pMain", "-bMain", "-e", "-q"});
    EXPECT_EQ(1, r.exitCode);
    // Declining to create the changelist ends the run without a message:
    // the question is all that is shown, and the file stays checked out.
    r = Run("checkin", "ann", {"a.txt", "-pMain", "-bMain", "-c-", "-xOther"}, "n\n");
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_EQ("The specified changelist was not found, would you like to create it? (y/n): ", r.out);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(1, Run("co", "bob", {"a.txt", "-pMain", "-bMain", "-e", "-q"}).exitCode);
}

// -d removes the local file once it is checked in; its line records the new
// version (the file was not got back), unless -g- says nothing is got after
// the check-in: then the line goes too.
TEST_F(CheckinTest, DeleteAfterCheckInRemovesTheLocalFileAndRecordsItsVersion) {
    const std::string crc = std::to_string(ZQCrc32Update(0, "gone\n", 5));
    const struct Row {
        std::vector<std::string> options;
        bool line;
    } rows[] = {{{"-d"}, true}, {{"-d", "-g-"}, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.options.size());
        m_server.Stop();
        ::unlink(Work(".MyMOXServerInfo").c_str());
        Start();
        CheckOut("a.txt");
        Edit("a.txt", "gone\n");
        std::vector<std::string> args = {"a.txt", "-pMain", "-bMain", "-c-"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        auto r = Run("checkin", "ann", args);
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        EXPECT_EQ("check in to Main:\n  " + Work("a.txt") + " (version 2)\n", r.out);
        EXPECT_FALSE(Exists(Work("a.txt")));
        const std::string meta = tmoxtest::TempDir::read(Work(".MyMOXServerInfo"));
        EXPECT_EQ(row.line, meta.find("\na.txt;" + crc + ";2;") != std::string::npos) << meta;
        EXPECT_EQ(row.line, meta.find("\na.txt;") != std::string::npos) << meta;
    }
}

// A user working in a branch's working folder names neither branch nor
// repository: the folder's metadata file says which branch is meant.
TEST_F(CheckinTest, InABranchWorkingFolderTheFoldersBranchIsCheckedIn) {
    Start();
    tmoxtest::TempDir dev;
    auto r = Run("mkbranch", "ann", {"Dev", "Main", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    char before[4096];
    ASSERT_NE(nullptr, ::getcwd(before, sizeof before));
    ASSERT_EQ(0, ::chdir(dev.path().c_str()));
    std::vector<tmoxtest::ProgramResult> steps;
    steps.push_back(Run("workdir", "ann", {".", "Main", "-bDev", "-g"}));
    steps.push_back(Run("checkout", "ann", {"a.txt", "-c-"}));
    dev.write("a.txt", "branch work\n");
    struct utimbuf times = {1500000000, 1500000000};
    ::utime(dev.file("a.txt").c_str(), &times);
    steps.push_back(Run("checkin", "ann", {"a.txt", "-ccwork"}));
    ASSERT_EQ(0, ::chdir(before));
    for (const auto& step : steps) ASSERT_EQ(0, step.exitCode) << step.err << step.out;
    const tmoxtest::ProgramResult& checkin = steps.back();
    EXPECT_EQ(std::string::npos, checkin.err.find("No files are checked in")) << checkin.err;
    EXPECT_NE(std::string::npos, checkin.out.find(" (version ")) << checkin.out;
    EXPECT_TRUE(IsReadOnly(dev.file("a.txt")));
}

// Check-ins into workflow states: 1 New, 2 Approved (needs a signature),
// 3 Review. Each row works on its own file of one server.
class CheckinStateTest : public CheckinTest {
protected:
    void StartWithStates() {
        const std::string states =
            m_files.write("states.txt", "state 1 - New\nstate 2 signature Approved\nstate 3 - Review\n");
        ::setenv("TMOX_DEVSERVER_STATES", states.c_str(), 1);
        Start({"--line", "file Main/s1.txt text 1 1000 s\\n", "--line", "file Main/s2.txt text 1 1000 s\\n",
               "--line", "file Main/s3.txt text 1 1000 s\\n", "--line", "file Main/s4.txt text 1 1000 s\\n"});
        ::unsetenv("TMOX_DEVSERVER_STATES");
    }
    // The state the server shows for a file, empty when it shows none.
    std::string StateOf(const char* file) {
        return tmoxtest::ValueAfter(Run("property", "bob", {file, "-pMain", "-bMain"}).out, "Workflow state:");
    }
    tmoxtest::TempDir m_files;
};

TEST_F(CheckinStateTest, AStateIsSetAndASignedOneAsksUntilTheSignatureIsGood) {
    StartWithStates();
    struct Row {
        const char* file;
        std::vector<std::string> options;
        // Terminal answers; none runs the program on pipes.
        std::vector<std::pair<std::string, std::string>> answers;
        int exitCode;
        const char* said;   // part of what the run showed
        const char* state;  // the file's state afterwards
        bool checkedIn;
    } rows[] = {
        // No signature needed: the state is set with the new version.
        {"s1.txt", {"-t3"}, {}, 0, "(version 2)", "Review", true},
        // A wrong password is refused and asked again; the second is taken.
        {"s2.txt",
         {"-t2"},
         tmoxtest::SignatureRefusedThenGiven("pw"),
         0,
         "(version 2)",
         "Approved",
         true},
        // Nothing to sign with on pipes: nothing is checked in.
        {"s3.txt", {"-t2"}, {}, 1, "Signature canceled.", "New", false},
        // Without prompts no signature is asked; the server refuses the state.
        {"s4.txt", {"-t2", "-q"}, {}, 1, "This state requires a valid electronic signature.", "New", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        CheckOut(row.file);
        Edit(row.file, "signed work\n");
        std::vector<std::string> args = {row.file, "-pMain", "-bMain", "-ccstate change"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        auto r = tmoxtest::RunAnswering(Args("checkin", "ann", args), row.answers);
        EXPECT_EQ(row.exitCode, r.exitCode) << r.out;
        EXPECT_NE(std::string::npos, r.out.find(row.said)) << r.out;
        EXPECT_EQ(std::string::npos, r.out.find("wrong")) << r.out;
        EXPECT_EQ(row.state, StateOf(row.file));
        // A refused check-in leaves the user's edited, writable copy and the check-out.
        EXPECT_EQ("signed work\n", tmoxtest::TempDir::read(Work(row.file)));
        EXPECT_EQ(row.checkedIn, IsReadOnly(Work(row.file)));
        r = Run("co", "bob", {row.file, "-pMain", "-bMain", "-e", "-q"});
        EXPECT_EQ(row.checkedIn ? 0 : 1, r.exitCode) << r.err;
    }
}

}  // namespace

namespace {

// The same check-in and undo check-out through tmox and through the
// communications object: the same requests go out (in bundles across the
// flush count) and the working folders end alike.
class CheckinFrontEndsTest : public ::testing::Test {
protected:
    struct Outcome {
        std::map<std::string, size_t> requests;  // type -> count, after the check-out
        std::map<std::string, std::string> files;  // name -> contents, mode, recorded version
    };
    enum Operation { kCheckin, kUncheckout };

    void Start(tmoxtest::DevServer& server, const std::string& folder, const std::string& log) {
        ASSERT_TRUE(server.Start({"--user", "ann:pw", "--fault", "record=" + log, "--line", "mainline Main MID-7",
                                  "--line", "gen Main f 35 20", "--line", "workdir ann Main Main " + folder}))
            << server.error();
    }
    tmoxtest::ProgramResult Run(const tmoxtest::DevServer& server, const char* command,
                                std::vector<std::string> args) {
        args.insert(args.begin(), command);
        args.push_back("-z127.0.0.1:" + std::to_string(server.port()));
        args.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, "");
    }
    // Checks everything out, edits the first 20 files and runs the
    // operation, through tmox or the communications object.
    Outcome RunOnce(Operation operation, bool throughTmox) {
        tmoxtest::TempDir folder, files;
        tmoxtest::DevServer server;
        const std::string log = files.file("requests.log");
        Start(server, folder.path(), log);
        Outcome outcome;
        auto r = Run(server, "checkout", {"/", "-pMain", "-bMain", "-c-", "-q"});
        EXPECT_EQ(0, r.exitCode) << r.err;
        for (int i = 0; i < 20; ++i) {
            const std::string path = folder.write("f" + std::to_string(i) + ".txt", "edited\n");
            struct utimbuf times = {1500000000, 1500000000};
            ::utime(path.c_str(), &times);
        }
        const size_t before = Lines(log).size();
        if (throughTmox) {
            r = operation == kCheckin ? Run(server, "checkin", {"/", "-pMain", "-bMain", "-ccwork"})
                                      : Run(server, "uncheckout", {"/", "-pMain", "-bMain", "-flatest"});
            EXPECT_EQ(0, r.exitCode) << r.err << r.out;
        } else {
            CMOXComms comms;
            comms.SetReplyWaitSeconds(10);
            EXPECT_EQ(0, comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "pw", "tests",
                                                       false, false, false));
            CMOXTransferContext context;
            uint8_t status = 0;
            if (operation == kCheckin) {
                CMOXCheckinOptions options;
                options.repository = "Main";
                options.branch = "Main";
                options.comment = "work";
                options.userName = "ann";
                CMOXCheckinRunOptions run;
                run.items = {CZQString("/")};
                run.checkin = options;
                status = CMOXCheckinRun(comms, context).Run(run).status;
            } else {
                CMOXUncheckoutOptions options;
                options.repository = "Main";
                options.branch = "Main";
                options.localFiles = kFileOverwriteLatest;
                status = comms.UncheckoutFiles({CZQString("/")}, options, context);
            }
            EXPECT_EQ(0, status) << Text(comms.GetLastErrorMessage());
        }
        const std::vector<std::string> lines = Lines(log);
        for (size_t i = before; i < lines.size(); ++i) {
            const std::string type = lines[i].substr(0, lines[i].find(' '));
            // Bundles and their members; single requests differ between the front ends.
            if (type == "1601" || type == "1577" || type == "1578" || type == "1558") ++outcome.requests[type];
        }
        const std::string meta = tmoxtest::TempDir::read(folder.file(".MyMOXServerInfo"));
        for (const std::string& name : tmoxtest::Names(folder.path())) {
            if (name == ".MyMOXServerInfo") continue;
            struct stat st;
            ::lstat(folder.file(name).c_str(), &st);
            const size_t at = meta.find(name + ";");
            const std::string line = at == std::string::npos ? "" : meta.substr(at, meta.find('\n', at) - at);
            // name;crc;version;time;... : the version is the third field.
            std::string version;
            if (!line.empty()) {
                const size_t a = line.find(';', line.find(';') + 1) + 1;
                version = line.substr(a, line.find(';', a) - a);
            }
            outcome.files[name] = tmoxtest::TempDir::read(folder.file(name)) + " mode " +
                                  std::to_string(st.st_mode & 0777) + " version " + version;
        }
        return outcome;
    }
    static std::vector<std::string> Lines(const std::string& path) {
        std::vector<std::string> lines;
        std::istringstream in(tmoxtest::TempDir::read(path));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    tmoxtest::TempHome m_home;
};

TEST_F(CheckinFrontEndsTest, TmoxAndTheCommunicationsObjectDoTheSame) {
    struct Row {
        const char* what;
        Operation operation;
        std::map<std::string, size_t> requests;
        bool editsKept;  // an edited file keeps the edit (else it is the server's again)
    } rows[] = {
        // 20 check-ins and 15 undos in bundles of 30.
        {"checkin", kCheckin, {{"1601", 2}, {"1577", 20}, {"1578", 15}}, true},
        // 35 undos in bundles of 30, then the 20 edited files fetched again.
        {"uncheckout", kUncheckout, {{"1601", 3}, {"1578", 35}, {"1558", 20}}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Outcome tmox = RunOnce(row.operation, true);
        const Outcome comms = RunOnce(row.operation, false);
        EXPECT_EQ(row.requests, tmox.requests);
        EXPECT_EQ(tmox.requests, comms.requests);
        ASSERT_EQ(35u, tmox.files.size());
        EXPECT_EQ(tmox.files, comms.files);
        // Every file ends read-only; an unedited one keeps version 1.
        const std::string unedited = tmox.files.at("f30.txt");
        EXPECT_NE(std::string::npos, unedited.find(" mode 292 version 1")) << unedited;
        if (row.editsKept)
            EXPECT_EQ("edited\n mode 292 version 2", tmox.files.at("f0.txt"));
        else
            EXPECT_EQ(unedited, tmox.files.at("f0.txt"));
    }
}

}  // namespace

namespace {

class CheckinDropTest : public CheckinTest {};

// The connection drops while tmox checks in a bundle of three: every file
// keeps the user's edit; one tmox did not report as checked in stays
// writable; no temporary file is left (the journal may stay, holding what
// the check-ins cut off were to make of their files).
TEST_F(CheckinDropTest, AConnectionDroppedMidBundleKeepsTheUsersWork) {
    size_t midBundle = 0;
    // The listing and the repository's tracker settings come first.
    for (int dropAfter = 2400; dropAfter <= 4800; dropAfter += 100) {
        SCOPED_TRACE(dropAfter);
        m_server.Stop();
        for (const std::string& name : tmoxtest::Names(m_work.path())) {
            ::chmod(Work(name.c_str()).c_str(), 0644);
            ::unlink(Work(name.c_str()).c_str());
        }
        const std::string log = m_bob.file("requests.log");
        ::unlink(log.c_str());
        std::vector<std::string> seed = {"--fault", "drop-after=" + std::to_string(dropAfter), "--fault",
                                         "record=" + log, "--line", "file Main/d.txt text 1 1000 dee\\n"};
        for (const char* name : {"a.txt", "c.txt", "d.txt"})
            seed.insert(seed.end(), {"--line", std::string("checkout ann Main Main/") + name + " shared " + m_work.path()});
        Start(seed);
        for (const char* name : {"a.txt", "c.txt", "d.txt"}) Edit(name, std::string("mine ") + name + "\n");
        auto r = Run("checkin", "ann", {"/", "-pMain", "-bMain", "-c-"});
        const bool bundleSent = tmoxtest::TempDir::read(log).find("\n1601 ") != std::string::npos;
        if (r.exitCode != 0 && bundleSent) ++midBundle;
        for (const char* name : {"a.txt", "c.txt", "d.txt"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(std::string("mine ") + name + "\n", tmoxtest::TempDir::read(Work(name)));
            const bool reported = r.out.find(Work(name) + " (version 2)") != std::string::npos;
            EXPECT_EQ(!reported, !IsReadOnly(Work(name))) << r.out << r.err;
        }
        // The folder's journal may hold what the check-ins cut off were to
        // make of their files, for the next command there.
        for (const std::string& name : tmoxtest::Names(m_work.path()))
            EXPECT_TRUE(name == ".MyMOXServerInfo" || name == ".MyMOXServerInfo.temps" || name.size() == 5) << name;
    }
    EXPECT_GT(midBundle, 0u);
}

}  // namespace

namespace {

class CheckinRefusedTest : public CheckinTest {};

// The server refuses one member of a bundle (the client's server options
// take files that are not checked out, the server does not): its refusal is
// shown, its working file stays as the user left it, the other goes in, and
// the run fails.
TEST_F(CheckinRefusedTest, ARefusedMemberIsShownAndItsFileKept) {
    struct Row {
        const char* what;
        int mode;
    } rows[] = {{"writable", 0644}, {"read-only", 0444}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_server.Stop();
        for (const std::string& name : tmoxtest::Names(m_work.path())) ::chmod(Work(name.c_str()).c_str(), 0644);
        Start();
        ASSERT_EQ(0, Run("serveroption", "ann", {"-f"}).exitCode);
        ::unlink(Work("c.txt").c_str());  // the previous row's edit
        ASSERT_EQ(0, Run("get", "ann", {"c.txt", "-pMain", "-bMain"}).exitCode);
        CheckOut("a.txt");
        Edit("a.txt", "checked out\n");
        ::chmod(Work("c.txt").c_str(), 0644);
        Edit("c.txt", "not checked out\n");
        ::chmod(Work("c.txt").c_str(), static_cast<mode_t>(row.mode));
        auto r = Run("checkin", "ann", {"/", "-pMain", "-bMain", "-c-"});
        EXPECT_EQ(1, r.exitCode) << r.out << r.err;
        EXPECT_NE(std::string::npos, r.out.find(Work("a.txt") + " (version 2)")) << r.out;
        EXPECT_NE(std::string::npos, r.out.find("  " + Work("c.txt") + "\n")) << r.out;
        EXPECT_FALSE(r.err.empty());
        EXPECT_EQ("not checked out\n", tmoxtest::TempDir::read(Work("c.txt")));
        struct stat st;
        ASSERT_EQ(0, ::stat(Work("c.txt").c_str(), &st));
        EXPECT_EQ(row.mode, static_cast<int>(st.st_mode & 0777));
        EXPECT_TRUE(IsReadOnly(Work("a.txt")));
    }
}

// Thirty-one unchanged files and an edited one, all checked out: the first
// bundle holds thirty undone check-outs. The server refusing them (53, not
// checked out) ends the run after that bundle; the unchanged file and the
// edited one it never sent are named, left checked out and as the user left
// them, and the run fails. Taken whole, the same run checks the edit in.
TEST_F(CheckinRefusedTest, FilesAStoppedRunNeverSentAreNamed) {
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "undos refused" : "taken");
        m_server.Stop();
        ASSERT_TRUE(tmoxtest::RemoveTree(m_work.path()));
        ASSERT_EQ(0, ::mkdir(m_work.path().c_str(), 0755));
        std::vector<std::string> seed;
        // With a.txt and c.txt, thirty-one unchanged files before z.txt.
        for (int i = 1; i <= 29; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "f%02d.txt", i);
            seed.insert(seed.end(), {"--line", std::string("file Main/") + name + " text 1 1000 eff\\n"});
        }
        seed.insert(seed.end(), {"--line", "file Main/z.txt text 1 1000 zed\\n"});
        if (refused) seed.insert(seed.end(), {"--fault", "member-error-type=1578", "--fault", "error-status=53"});
        Start(seed);
        auto r = Run("checkout", "ann", {"/", "-pMain", "-bMain", "-c-", "-q"});
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        Edit("z.txt", "zed\nmine\n");
        r = Run("checkin", "ann", {"/", "-pMain", "-bMain", "-c-"});
        const std::string notSent = "check in error: These files were not checked in:\n  Main/f29.txt\n  Main/z.txt\n";
        if (!refused) {
            EXPECT_EQ(0, r.exitCode) << r.err << r.out;
            EXPECT_EQ("", r.err);
            EXPECT_TRUE(tmoxtest::Has(r.out, "  " + Work("z.txt") + " (version 2)\n")) << r.out;
            continue;
        }
        EXPECT_EQ(1, r.exitCode) << r.err << r.out;
        // Each refused undo, then the files never sent, then the run's end.
        std::string told;
        for (int i = 0; i < 30; ++i) told += "Fault switch: error reply for member type 1578.\n";
        EXPECT_EQ(told + notSent + "\n", r.err);
        EXPECT_FALSE(tmoxtest::Has(r.out, Work("z.txt"))) << r.out;
        EXPECT_FALSE(tmoxtest::Has(r.out, Work("f29.txt"))) << r.out;
        EXPECT_EQ("zed\nmine\n", tmoxtest::TempDir::read(Work("z.txt")));
        EXPECT_FALSE(IsReadOnly(Work("z.txt")));
        // Still ann's, at version 1.
        for (const char* file : {"f29.txt", "z.txt"})
            EXPECT_EQ(1, Run("co", "bob", {file, "-pMain", "-bMain", "-e", "-q"}).exitCode) << file;
        r = Run("get", "bob", {"z.txt", "-pMain", "-bMain"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ("zed\n", tmoxtest::TempDir::read(m_bob.file("z.txt")));
        ::chmod(m_bob.file("z.txt").c_str(), 0644);
        ::unlink(m_bob.file("z.txt").c_str());
        ::unlink(m_bob.file(".MyMOXServerInfo").c_str());
    }
}

}  // namespace

namespace {

class CheckinMessageTest : public CheckinTest {};

// The server checks a file in with a message for the user (status 90): the
// run succeeds, the new version is shown with the message, and the working
// file keeps its mode.
TEST_F(CheckinMessageTest, ACheckinWithAMessageIsASuccessThatShowsIt) {
    ::setenv("TMOX_DEVSERVER_CHECKIN_MESSAGE", "Remember the release notes.", 1);
    Start();
    ::unsetenv("TMOX_DEVSERVER_CHECKIN_MESSAGE");
    CheckOut("a.txt");
    Edit("a.txt", "noted\n");
    auto r = Run("checkin", "ann", {"a.txt", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(0, r.exitCode) << r.out << r.err;
    EXPECT_EQ("check in to Main:\n  " + Work("a.txt") + " (version 2)\n", r.out);
    EXPECT_NE(std::string::npos, r.err.find("Remember the release notes.")) << r.err;
    EXPECT_EQ("noted\n", tmoxtest::TempDir::read(Work("a.txt")));
    EXPECT_FALSE(IsReadOnly(Work("a.txt")));
}

}  // namespace

namespace {

// ---------------------------------------------------------------- issue tracker

class CheckinTrackerTest : public CheckinTest {
protected:
    std::vector<std::string> LinkedVersions(uint32_t kind, uint32_t number) {
        return tmoxtest::TrackerLinks(m_server, kind, number);
    }
};

TEST_F(CheckinTrackerTest, CheckedInVersionsAreLinkedToTheUsableItemsOnly) {
    Start();
    const uint32_t kDefect = 0x64666374, kTestCase = 0x74737463;
    struct Row {
        const char* file;
        std::vector<std::string> options;
        std::string message;  // on standard error; empty: none
    } rows[] = {
        {"a.txt", {"-a1", "-n5"}, ""},
        // A locked issue is reported and left out; the check-in goes on.
        {"c.txt",
         {"-a1:2"},
         "check in message: Issue # 2 is locked by other user.\n"
         "                  Checked in files but did not attach to issue.\n"},
        {"sub/b.txt",
         {"-a7"},
         "check in message: Issue # 7 does not exist or you do not have access.\n"
         "                  Checked in files but did not attach to issue.\n"},
    };
    for (const Row& row : rows) {
        CheckOut(row.file);
        Edit(row.file, "tracked\n");
        std::vector<std::string> args = {row.file, "-pMain", "-bMain", "-c-", "-sMain Tracker", "-iann.tracker:t"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        auto r = Run("checkin", "ann", args);
        EXPECT_EQ(0, r.exitCode) << row.file << r.err;
        EXPECT_EQ(row.message, r.err) << row.file;
        EXPECT_TRUE(IsReadOnly(Work(row.file))) << row.file;
    }
    // The stored login is used when -i is not given.
    CheckOut("a.txt");
    Edit("a.txt", "again\n");
    auto r = Run("checkin", "ann", {"a.txt", "-pMain", "-bMain", "-c-", "-a1", "-sMain Tracker"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    const std::vector<std::string> issue = {"Main::Main/a.txt@2", "Main::Main/c.txt@2", "Main::Main/a.txt@3"};
    EXPECT_EQ(issue, LinkedVersions(kDefect, 1));
    EXPECT_EQ(std::vector<std::string>{"Main::Main/a.txt@2"}, LinkedVersions(kTestCase, 5));
    EXPECT_TRUE(LinkedVersions(kDefect, 2).empty());
}

// The steps after the check-in, in order: the attachments the check-in
// carried committed, then the end of the run of transactions; a pending
// changelist takes its event, and the run is ended as well.
TEST_F(CheckinTrackerTest, TheAttachmentsAreCommittedThenTheRunEnds) {
    tmoxtest::RequestRecord record;
    Start(record.ServerArgs());
    const std::vector<uint16_t> among = {CMOXRequestCheckinFile::kType, CMOXRequestAttachMOXFileToDefect::kType,
                                         CMOXRequestAddEditEventInChangelist::kType,
                                         CMOXRequestDoneWithMultipleTransactions::kType};
    struct Row {
        const char* name;
        std::vector<std::string> options;
        std::vector<uint16_t> steps;
    } rows[] = {
        {"attached", {"-sMain Tracker", "-iann.tracker:t", "-a1"},
         {CMOXRequestCheckinFile::kType, CMOXRequestAttachMOXFileToDefect::kType,
          CMOXRequestDoneWithMultipleTransactions::kType}},
        {"nothing to attach", {}, {CMOXRequestCheckinFile::kType, CMOXRequestDoneWithMultipleTransactions::kType}},
        // Last: the file stays checked out, in the changelist.
        {"pending changelist", {"-xWork", "-q"},
         {CMOXRequestAddEditEventInChangelist::kType, CMOXRequestDoneWithMultipleTransactions::kType}},
    };
    for (const Row& row : rows) {
        CheckOut("a.txt");
        Edit("a.txt", std::string(row.name) + "\n");
        const size_t before = record.Sequence(among).size();
        std::vector<std::string> args = {"a.txt", "-pMain", "-bMain", "-c-"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        auto r = Run("checkin", "ann", args);
        EXPECT_EQ(0, r.exitCode) << row.name << r.err;
        const std::vector<uint16_t> all = record.Sequence(among);
        EXPECT_EQ(row.steps, std::vector<uint16_t>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()))
            << row.name;
    }
}

// The look-up of the repository's link settings is refused: the run fails
// before anything is checked in, naming where it looked (the parent path up
// to and including its last "/", the mainline's own path and "/" for a file
// of its root), or the branch for an unknown branch.
TEST_F(CheckinTrackerTest, ARefusedLookupOfTheLinkSettingsNamesWhereItLooked) {
    const std::string refusal = "Fault switch: error reply for request type 1580.";
    const struct {
        const char* status;
        const char* file;
        std::string err;  // the message
    } rows[] = {
        {"1", "a.txt", "Unable to find repository Main/ in the branch Main.\n"},
        {"1", "sub/deep/d.txt", "Unable to find repository Main/sub/ in the branch Main.\n"},
        {"45", "sub/deep/d.txt", "Main - " + refusal},
        {"16", "a.txt", refusal},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.status) + " " + row.file);
        m_server.Stop();
        // Checked out by the seed; the first property request is the look-up.
        Start({"--line", "file Main/sub/deep/d.txt text 1 1000 dee\\n", "--line",
               "workdir ann Main Main/sub/deep " + m_work.path() + "/sub/deep", "--line",
               "checkout ann Main Main/a.txt exclusive " + m_work.path(), "--line",
               "checkout ann Main Main/sub/deep/d.txt exclusive " + m_work.path() + "/sub/deep", "--fault",
               "error-type=1580", "--fault", std::string("error-status=") + row.status});
        Edit(row.file, "tracked\n");
        auto r = Run("checkin", "ann", {row.file, "-pMain", "-bMain", "-c-", "-a1", "-sMain Tracker", "-iann.tracker:t"});
        EXPECT_EQ(1, r.exitCode) << r.err;
        EXPECT_EQ("", r.out);
        EXPECT_EQ(row.err + "\n", r.err);  // the message, and the line end the run writes after it
        EXPECT_TRUE(LinkedVersions(0x64666374, 1).empty());
    }
}

// A tracker step that fails checks nothing in. Settings that cannot be
// read still end the run of transactions; a failure after them (the
// connection unknown or its list refused, the items refused) ends the
// command there, with nothing more sent.
TEST_F(CheckinTrackerTest, OnlyARefusedSettingsLookUpStillEndsTheRun) {
    const uint16_t kProperty = CMOXRequestProperty::kType;
    const uint16_t kConnections = CMOXRequestFetchZQDatabaseConfigurationList::kType;
    const uint16_t kItems = CMOXRequestFetchZQCoreItemDataForAttach::kType;
    const uint16_t kCheckin = CMOXRequestCheckinFile::kType;
    const uint16_t kDone = CMOXRequestDoneWithMultipleTransactions::kType;
    const struct {
        const char* name;
        std::vector<std::string> fault;
        const char* connection;
        int exitCode;
        std::vector<uint16_t> steps;
    } rows[] = {
        {"settings refused", {"--fault", "error-type=1580"}, "-sMain Tracker", 1, {kProperty, kDone}},
        {"unknown connection", {}, "-sNoConn", 1, {kProperty, kConnections}},
        {"connections refused", {"--fault", "error-type=1563"}, "-sMain Tracker", 1, {kProperty, kConnections}},
        {"items refused", {"--fault", "error-type=1554"}, "-sMain Tracker", 1, {kProperty, kConnections, kItems}},
        // The repository's settings are looked at again before its files.
        {"linked", {}, "-sMain Tracker", 0, {kProperty, kConnections, kItems, kProperty, kCheckin, kDone}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_server.Stop();
        tmoxtest::RequestRecord record;
        std::vector<std::string> args = record.ServerArgs();
        args.insert(args.end(), {"--line", "checkout ann Main Main/a.txt exclusive " + m_work.path()});
        args.insert(args.end(), row.fault.begin(), row.fault.end());
        Start(args);
        Edit("a.txt", "tracked\n");
        auto r = Run("checkin", "ann", {"a.txt", "-pMain", "-bMain", "-c-", "-a1", row.connection, "-iann.tracker:t"});
        EXPECT_EQ(row.exitCode, r.exitCode) << r.err;
        EXPECT_EQ(row.steps, record.Sequence({kProperty, kConnections, kItems, kCheckin, kDone})) << r.err;
        // Not checked in: the edit stays, writable and checked out.
        if (row.exitCode != 0) {
            EXPECT_EQ("tracked\n", tmoxtest::TempDir::read(Work("a.txt")));
            EXPECT_FALSE(IsReadOnly(Work("a.txt")));
        }
    }
}

TEST_F(CheckinTrackerTest, ExternalIssuesTakeTheCheckedInFilesAndRefusalsArePrinted) {
    Start();
    CheckOut("a.txt");
    Edit("a.txt", "external\n");
    // J-1 takes attachments, J-2 does not: the file is checked in, the
    // refusal named, and the check-in, not having done all it was asked,
    // exits 1.
    auto r = Run("checkin", "ann", {"a.txt", "-pMain", "-bMain", "-c-", "-sJira Cloud", "-eJ-1:J-2"});
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_EQ("check in to Main:\n  " + Work("a.txt") +
                  " (version 2)\n"
                  "Failed to attach \"J-2\" on connection \"Jira Cloud\". Not allowed to attach to external issue ID.\n",
              r.out);
    EXPECT_EQ("", r.err);
    EXPECT_TRUE(IsReadOnly(Work("a.txt")));
    // Every issue taking it: done, exit 0.
    CheckOut("a.txt");
    Edit("a.txt", "external again\n");
    r = Run("checkin", "ann", {"a.txt", "-pMain", "-bMain", "-c-", "-sJira Cloud", "-eJ-1"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("check in to Main:\n  " + Work("a.txt") + " (version 3)\n", r.out);
    // A run that checks nothing in fails, and hands the server an attachment
    // without files, which it refuses.
    r = Run("checkin", "ann", {"a.txt", "-pMain", "-bMain", "-c-", "-sJira Cloud", "-eJ-1"});
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_EQ("Failed to attach \"J-1\" on connection \"Jira Cloud\". No file to attach.\n", r.out);
}

// The server refuses the attachments' request: the check-in stands, the
// refusal is printed after it, and the check-in, not having done all it was
// asked, exits 1.
TEST_F(CheckinTrackerTest, ARefusedExternalAttachmentIsPrintedAndTheCheckinStands) {
    Start({"--fault", "error-type=1782"});
    CheckOut("a.txt");
    Edit("a.txt", "external\n");
    auto r = Run("checkin", "ann", {"a.txt", "-pMain", "-bMain", "-c-", "-sJira Cloud", "-eJ-1"});
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_EQ("check in to Main:\n  " + Work("a.txt") +
                  " (version 2)\n"
                  "Fault switch: error reply for request type 1782.\n",
              r.out);
    EXPECT_EQ("", r.err);
    EXPECT_TRUE(IsReadOnly(Work("a.txt")));
    const auto lines = tmoxtest::ReadMetadataLines(m_work.path());
    ASSERT_TRUE(lines.count("a.txt"));
    EXPECT_EQ("2", lines.at("a.txt").version);
}

}  // namespace
