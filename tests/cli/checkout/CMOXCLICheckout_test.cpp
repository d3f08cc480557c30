// tmox checkout, uncheckout and voidcheckout: option lists, and end to end
// against the development server.
#include "cli/CMOXCLICheckout.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIUncheckout.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "support/DevServer.h"
#include "support/ParsedCommand.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using tmoxtest::Has;
using tmoxtest::IsReadOnly;

// Gives the file's inode number, or 0 when stat fails, as on a missing file. Tests take it before
// and after a command: the same number means the file was left in its place, another means a new
// file was put there. Two missing files would compare equal, so read the contents as well.
ino_t Inode(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

using tmoxtest::Text;

using tmoxtest::RunOnTerminal;

// ---------------------------------------------------------------- option lists

using tmoxtest::Parsed;

// Parses option lists inside the test process and looks at the command object that comes back. No
// server is started, so a row here may name users, files and repositories that exist nowhere.
class CheckoutParse : public ::testing::Test {
protected:
    // The call names no object, so the setting belongs to the whole process. TearDown puts 0,
    // standard input, back; without it a later test in the same process would still run with -1.
    void SetUp() override { CMOXCLIParseUtils::SetConsoleInput(-1); }
    void TearDown() override { CMOXCLIParseUtils::SetConsoleInput(0); }
    tmoxtest::TempHome m_home;
};

// A short command name is refused under the full one: the row "co" with "-r" must say "checkout
// error:", and the usage shown for "checkout" must in turn name the shortcut "co".
TEST_F(CheckoutParse, RefusedOptionListsSayWhyAndShowTheUsage) {
    // Both texts are searched for inside one message, so each may be just a piece of it. The
    // message gives the cause of the refusal, the usage a part of the help that follows from it.
    struct Row {
        const char* command;
        std::vector<std::string> args;
        const char* message;
        const char* usage;
    } rows[] = {
        {"checkout",
         {},
         "checkout error: At least 1 input parameter expected for this command.",
         "tmox checkout Item1"},
        {"co",
         {"-r"},
         "checkout error: The first input parameter must be a file or repository name.",
         "tmox checkout"},
        {"checkout", {"a", "-k"}, "The entered -k option is not supported.", "Shortcut command: co"},
        {"checkout", {"a", "-wsome"}, "Incorrect value to set writable file operation.", "tmox checkout"},
        {"checkout", {"a", "-tlater"}, "checkout error: ", "tmox checkout"},
        {"checkout", {"a", "-cx"}, "Incorrect comment format.", "tmox checkout"},
        {"checkout", {"a", "-qq"}, "Incorrect option format of quiet mode.", "tmox checkout"},
        {"uncheckout",
         {},
         "uncheckout error: At least 1 input parameter expected for this command.",
         "tmox uncheckout"},
        {"uco",
         {"-q", "a"},
         "uncheckout error: The first input parameter must be a file or repository name.",
         "Shortcut command: uco"},
        {"uncheckout", {"a", "-fnewest"}, "Incorrect value to handle a local file.", "tmox uncheckout"},
        {"uncheckout", {"a", "-e"}, "The entered -e option is not supported.", "tmox uncheckout"},
        {"voidcheckout",
         {},
         "voidcheckout error: At least 2 input parameters expected for this command.",
         "tmox voidcheckout Username"},
        {"vco", {"bob"}, "At least 2 input parameters expected for this command.", "Shortcut command: vco"},
        {"vco",
         {"-r", "a"},
         "voidcheckout error: The first input parameter must be a username.",
         "tmox voidcheckout"},
        {"vco",
         {"bob", "-r"},
         "The second input parameter must be a file or repository.",
         "tmox voidcheckout"},
        {"vco", {"bob", "a", "-q"}, "The entered -q option is not supported.", "tmox voidcheckout"},
    };
    for (const Row& row : rows) {
        // Starts at the opposite of what is expected, so a parse that forgets to set it fails the
        // row. The tests of accepted lists start it at false for the same reason.
        bool ok = true;
        std::unique_ptr<CMOXCLICommand> command = Parsed(row.command, row.args, ok);
        // The command must come back even though its options were refused, because the reason is
        // read from it two lines on. The assertion ends the test before a null pointer is used.
        ASSERT_TRUE(command) << row.command;
        EXPECT_FALSE(ok) << row.message;
        const std::string message = Text(command->GetMessage());
        EXPECT_NE(std::string::npos, message.find(row.message)) << message;
        EXPECT_NE(std::string::npos, message.find(row.usage)) << message;
    }
}

// Asking for help wins over the other arguments: "vco bob -h" lacks its second parameter and still
// gives the description, not the complaint about two parameters. The letter may be in either case,
// as the "-H" row shows.
TEST_F(CheckoutParse, HelpAnywhereShowsTheDescription) {
    struct Row {
        const char* command;
        std::vector<std::string> args;
        const char* text;
    } rows[] = {
        {"co", {"-h"}, "Copy files to a working directory for editing."},
        {"co", {"a", "-r", "-h"}, "Copy files to a working directory for editing."},
        {"uco", {"-h"}, "Cancel a check out and discard changes to files in the working directory."},
        {"uco", {"a", "-H"}, "-w:   Make the working directory files writable after canceling a check out."},
        {"vco", {"-h"}, "Undo the check out of files or a repository for a user."},
        {"vco", {"bob", "-h"}, "Username: Username to undo check out for."},
    };
    for (const Row& row : rows) {
        // Help leaves ok false just as a refusal does, so ok alone does not tell the two apart.
        // The difference is where the text is: help comes from GetHelpOutMessage, a refusal from
        // GetMessage.
        bool ok = true;
        std::unique_ptr<CMOXCLICommand> command = Parsed(row.command, row.args, ok);
        EXPECT_FALSE(ok);
        const std::string help = Text(command->GetHelpOutMessage());
        EXPECT_NE(std::string::npos, help.find(row.text)) << help;
        EXPECT_EQ(std::string::npos, help.find("USEROPTION")) << help;
    }
}

TEST_F(CheckoutParse, CheckoutOptionsFillTheFields) {
    // The five flags are filled in the order they are declared. Plain "-q" sets the first two,
    // "-q+" just skipResults and "-q-" just skipPrompts, so {"a", "-q+", "-ccwhy"} expects true,
    // false and the comment "why". Option letters and the words after them are taken in either
    // case.
    struct Row {
        std::vector<std::string> args;
        bool skipResults, skipPrompts, exclusive, recursive, force;
        FileDate date;
        WritableFileOperation writable;
        const char* comment;
        const char* version;
    } rows[] = {
        {{"a", "-c-"}, false, false, false, false, false, kFileDateCurrent, kWritableFilePrompt, "", ""},
        {{"a", "-q"}, true, true, false, false, false, kFileDateCurrent, kWritableFilePrompt, "", ""},
        {{"a", "-q+", "-ccwhy"},
         true,
         false,
         false,
         false,
         false,
         kFileDateCurrent,
         kWritableFilePrompt,
         "why",
         ""},
        {{"a", "-Q-", "-E", "-r", "-f"},
         false,
         true,
         true,
         true,
         true,
         kFileDateCurrent,
         kWritableFilePrompt,
         "",
         ""},
        {{"a", "-c-", "-tmodify", "-wskip", "-v3"},
         false,
         false,
         false,
         false,
         false,
         kFileDateModified,
         kWritableFileSkip,
         "",
         "3"},
        {{"a", "-c-", "-tcheckin", "-wREPLACE"},
         false,
         false,
         false,
         false,
         false,
         kFileDateCheckIn,
         kWritableFileReplace,
         "",
         ""},
    };
    for (const Row& row : rows) {
        bool ok = false;
        std::unique_ptr<CMOXCLICommand> command = Parsed("checkout", row.args, ok);
        ASSERT_TRUE(ok) << Text(command->GetMessage());
        // The factory hands out the base type, and the getters below belong to the derived one. A
        // name mapped to another command class gives null here and stops the test instead of
        // crashing it.
        auto* co = dynamic_cast<CMOXCLICheckout*>(command.get());
        ASSERT_NE(nullptr, co);
        // The second argument serves as the label of a failed row, so a new row needs at least two
        // arguments; with one, args[1] would read past the end of the vector.
        EXPECT_EQ(row.skipResults, co->SkipResults()) << row.args[1];
        EXPECT_EQ(row.skipPrompts, co->SkipPrompts()) << row.args[1];
        EXPECT_EQ(row.exclusive, co->Exclusive()) << row.args[1];
        EXPECT_EQ(row.recursive, co->Recursive()) << row.args[1];
        EXPECT_EQ(row.force, co->Force()) << row.args[1];
        EXPECT_EQ(row.date, co->GetFileDate()) << row.args[1];
        EXPECT_EQ(row.writable, co->GetWritableOperation()) << row.args[1];
        EXPECT_EQ(row.comment, Text(co->Comment())) << row.args[1];
        EXPECT_EQ(row.version, Text(co->Version())) << row.args[1];
    }
    // Items mixed with options; back-slashes become slashes.
    bool ok = false;
    // Arguments without a dash are items wherever they stand, and they keep their order: "d\x.txt"
    // and "y.txt" become items 1 and 2 although an option comes between them.
    auto command = Parsed("co", {"d\\x.txt", "-pMain/sub", "y.txt", "-bRel", "-xWork", "-c-"}, ok);
    ASSERT_TRUE(ok) << Text(command->GetMessage());
    auto* co = dynamic_cast<CMOXCLICheckout*>(command.get());
    ASSERT_EQ(2u, co->Items().GetCount());
    // GetStringAt counts from 1, so a list of two items is read at 1 and 2.
    EXPECT_EQ("d/x.txt", Text(*co->Items().GetStringAt(1)));
    EXPECT_EQ("y.txt", Text(*co->Items().GetStringAt(2)));
    EXPECT_EQ("Main/sub", Text(co->Repository()));
    EXPECT_EQ("Rel", Text(co->Branch()));
    EXPECT_EQ("Work", Text(co->ChangelistName()));
}

// The bare row {"a"} fixes the defaults: without -f an undo puts back the latest version, and the
// four flags are off. "-fLeave" shows that the word's case does not matter.
TEST_F(CheckoutParse, UndoAndVoidOptionsFillTheFields) {
    struct Row {
        std::vector<std::string> args;
        FileOverwriteOperation handling;
        bool quiet, writable, force, recursive;
    } rows[] = {
        {{"a"}, kFileOverwriteLatest, false, false, false, false},
        {{"a", "-foriginal", "-q"}, kFileOverwriteOriginal, true, false, false, false},
        {{"a", "-fLeave", "-w", "-d", "-r"}, kFileOverwriteLeave, false, true, true, true},
    };
    for (const Row& row : rows) {
        bool ok = false;
        std::unique_ptr<CMOXCLICommand> command = Parsed("uncheckout", row.args, ok);
        ASSERT_TRUE(ok) << Text(command->GetMessage());
        auto* uco = dynamic_cast<CMOXCLIUncheckout*>(command.get());
        ASSERT_NE(nullptr, uco);
        EXPECT_EQ(row.handling, uco->LocalFileHandling());
        EXPECT_EQ(row.quiet, uco->Quiet());
        EXPECT_EQ(row.writable, uco->MakeWritable());
        EXPECT_EQ(row.force, uco->ForceRemoveFromChangelist());
        EXPECT_EQ(row.recursive, uco->Recursive());
    }
    bool ok = false;
    // The first plain argument is the user and not an item. Of "bob", "a.txt" and "b\c.txt" that
    // leaves two items, the second being "b/c.txt".
    auto command = Parsed("voidcheckout", {"bob", "a.txt", "-r", "-pMain", "b\\c.txt", "-bRel"}, ok);
    ASSERT_TRUE(ok) << Text(command->GetMessage());
    auto* vco = dynamic_cast<CMOXCLIVoidcheckout*>(command.get());
    ASSERT_NE(nullptr, vco);
    EXPECT_EQ("bob", Text(vco->UserName()));
    ASSERT_EQ(2u, vco->Items().GetCount());
    EXPECT_EQ("b/c.txt", Text(*vco->Items().GetStringAt(2)));
    EXPECT_TRUE(vco->Recursive());
    EXPECT_EQ("Main", Text(vco->Repository()));
    EXPECT_EQ("Rel", Text(vco->Branch()));
}

// ---------------------------------------------------------------- end to end

class CheckoutTest : public ::testing::Test {
protected:
    // Builds the server's contents anew from its arguments. Main/a.txt has two versions, "one" and
    // "one, two" on separate lines, so a test can tell from the text which version it got. Ann has
    // folders for Main and Main/sub, bob for Main alone. The extra arguments come last, so they
    // can build on these lines.
    void Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--user", "ann:pw",
                                         "--user", "bob:pw",
                                         "--line", "mainline Main MID-7",
                                         "--line", "file Main/a.txt text 1 1000 one\\n",
                                         "--line", "file Main/a.txt text 2 200000 one\\ntwo\\n",
                                         "--line", "file Main/sub/b.txt text 1 1000 bee\\n",
                                         "--line", "workdir ann Main Main " + m_work.path(),
                                         "--line", "workdir ann Main Main/sub " + m_work.path() + "/sub",
                                         "--line", "workdir bob Main Main " + m_bob.path()};
        args.insert(args.end(), extra.begin(), extra.end());
        // An assertion that fails in a helper returns from the helper, not from the test that
        // called it. The failure is recorded, but the test's next commands still run, now without
        // a server.
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    // Drops what the server gathered, such as check-outs and changelists, and starts it with the
    // same base contents. The working folders and their metadata files stay on disk as they are,
    // so a test that needs them empty has to remove the files itself.
    void Restart(std::vector<std::string> extra = {}) {
        m_server.Stop();
        Start(extra);
    }
    // Puts the command name first and the server and login last, for example "-yann:pw". The port
    // is read at the time of the call, so build the arguments after Start or Restart and do not
    // keep them across one.
    std::vector<std::string> Args(const char* command, const char* user, std::vector<std::string> args) {
        args.insert(args.begin(), command);
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back(std::string("-y") + user + ":pw");
        return args;
    }
    // The input is what the client reads as standard input. Left empty, it ends at once, so a
    // command that asks something in such a run gets no answer.
    tmoxtest::ProgramResult Run(const char* command, const char* user, std::vector<std::string> args,
                                const std::string& input = "") {
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), Args(command, user, args), input);
    }
    std::string Work(const char* name) const { return m_work.file(name); }
    // tmox run with the current directory at folder.
    tmoxtest::ProgramResult RunIn(const std::string& folder, const char* command, const char* user,
                                  std::vector<std::string> args) {
        // The shell takes "sh" as $0 and the folder as $1; shift drops the folder, and the rest is
        // the client with its arguments. The quotes keep paths with spaces whole, && stops when
        // the folder cannot be entered, and exec makes the exit code the client's own.
        std::vector<std::string> all = {"-c", "cd \"$1\" && shift && exec \"$@\"", "sh", folder,
                                        tmoxtest::TmoxProgramPath()};
        for (const std::string& a : Args(command, user, args)) all.push_back(a);
        return tmoxtest::RunProgram("/bin/sh", all);
    }

    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::TempDir m_bob;
    // Declared last and so destroyed first: the server object goes before the temporary folders
    // that its workdir lines name.
    tmoxtest::DevServer m_server;
};

// Separate suites run in parallel.
class UndoTest : public CheckoutTest {};
// These fixtures add nothing to CheckoutTest. Moving a test to another of them changes just the
// suite it runs in; it still gets its own folders and server object.
class ChangelistTest : public CheckoutTest {};
class VoidTest : public CheckoutTest {};
class CheckoutFailureTest : public CheckoutTest {};
class CheckoutLocalStateTest : public CheckoutTest {};
class UndoLocalStateTest : public CheckoutTest {};

// One server serves all the steps, and each builds on the one before: ann's shared check-out from
// the first step is what refuses bob's exclusive one, makes her own second one a repeat and still
// lets bob have a shared one at the end.
TEST_F(CheckoutTest, OneFileBecomesWritableWithTheServerVersionAndOthersSeeTheCheckOut) {
    Start();
    auto r = Run("checkout", "ann", {"a.txt", "-pMain", "-bMain", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("check out from Main:\n  " + Work("a.txt") + "\n", r.out);
    EXPECT_EQ("one\ntwo\n", tmoxtest::TempDir::read(Work("a.txt")));
    EXPECT_FALSE(IsReadOnly(Work("a.txt")));
    // The check-out writes a metadata file into the working folder. It holds a line that begins
    // the file's record with the name and a semicolon, and the mainline id that Start gave the
    // server.
    const std::string meta = tmoxtest::TempDir::read(Work(".MyMOXServerInfo"));
    EXPECT_NE(std::string::npos, meta.find("a.txt;")) << meta;
    EXPECT_NE(std::string::npos, meta.find("MID-7")) << meta;

    // Another user's listing shows the check-out.
    r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), Args("ls", "bob", {"-pMain", "-bMain"}));
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("-checked out by ann")) << r.out;

    // Another user cannot take it exclusively while ann has it: the file
    // is listed as sent, its refusal follows.
    r = Run("co", "bob", {"a.txt", "-pMain", "-bMain", "-e", "-c-"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_NE(std::string::npos, r.err.find("File is checked out by another user")) << r.err;
    EXPECT_EQ("check out from Main:\n  " + m_bob.file("a.txt") + "\n", r.out);
    // A refused check-out must leave nothing in bob's folder: the read gives an empty string for a
    // file that is not there.
    EXPECT_FALSE(tmoxtest::TempDir::read(m_bob.file("a.txt")).size());

    // The same user again: reported, the file stays writable, no failure.
    ::chmod(Work("a.txt").c_str(), 0444);
    // The copy was set to 0444 just above. Without that it would still be writable from the first
    // check-out, and the check after this run could not show that the repeated one restores the
    // mode.
    r = Run("co", "ann", {"a.txt", "-pMain", "-bMain", "-q"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("You already have the file checked out")) << r.err;
    EXPECT_FALSE(IsReadOnly(Work("a.txt")));

    // A shared check-out by the other user is allowed; exclusivity then blocks a third.
    r = Run("co", "bob", {"a.txt", "-pMain", "-bMain", "-q"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("one\ntwo\n", tmoxtest::TempDir::read(m_bob.file("a.txt")));
}

// A check-out batch goes as a bundle with its bundle flag cleared and the
// status 52 in its byte list: one member, flag 0, one byte, 52.
TEST_F(CheckoutTest, TheCheckOutBundleClearsItsFlagAndListsStatus52) {
    // The record has to exist before Start, because the server learns through its arguments that
    // it is to record requests. The same order holds in the other test that uses one.
    const tmoxtest::RequestRecord record;
    Start(record.ServerArgs());
    auto r = Run("co", "ann", {"a.txt", "-pMain", "-bMain", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    using tmoxtest::U32;
    using tmoxtest::U8;
    // Ten bytes: four for the member count 1, one for the flag 0, four for the length 1 of the
    // byte list and one for its single entry, 52.
    EXPECT_EQ(tmoxtest::BytesHex(U32(1) + U8(0) + U32(1) + U8(52)), record.Last(1601));
}

// Checked out already by the same user: no failure for a file, which stays
// writable; a failure where the local path is a symbolic link.
TEST_F(CheckoutTest, AFileCheckedOutAgainIsNoFailureButALinkIs) {
    // The file's contents "a.txt" are the target of the link, so it points at the file checked out
    // by the first row. Its first check-out succeeds like a plain file's; just the second one
    // differs, with exit code 1.
    Start({"--line", "file Main/link symlink 1 1000 a.txt"});
    const struct Row {
        const char* name;
        int secondExit;
    } rows[] = {{"a.txt", 0}, {"link", 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto r = Run("co", "ann", {row.name, "-pMain", "-bMain", "-c-"});
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        r = Run("co", "ann", {row.name, "-pMain", "-bMain", "-c-"});
        EXPECT_EQ(row.secondExit, r.exitCode) << r.err << r.out;
        EXPECT_NE(std::string::npos, r.err.find("You already have the file checked out")) << r.err;
    }
    struct stat st;
    // lstat looks at the link itself. stat would follow it to a.txt, and the test for a symbolic
    // link on the next line could not hold.
    ASSERT_EQ(0, ::lstat(Work("link").c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_FALSE(IsReadOnly(Work("a.txt")));
}

// Runs in three parts over the same local files. The restarts between them end ann's check-outs on
// the server, while the copies and their metadata stay, so the later parts again meet copies
// already recorded as current.
TEST_F(CheckoutTest, RepositoryRecursiveAndCurrentCopiesAreNotSentAgain) {
    Start();
    // Read-only copies recorded as current.
    auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                  Args("get", "ann", {"/", "-pMain", "-bMain", "-r"}));
    ASSERT_EQ(0, r.exitCode) << r.err;
    ASSERT_TRUE(IsReadOnly(Work("a.txt")));
    // Taken after the get and compared twice: a plain check-out of a current copy must keep this
    // number, since it just changes the mode, and one with -f must not, since it puts a new file
    // in place.
    const ino_t before = Inode(Work("a.txt"));
    r = Run("checkout", "ann", {"/", "-pMain", "-bMain", "-r", "-ccwork"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_NE(std::string::npos, r.out.find("check out from Main/sub:\n  " + Work("sub/b.txt"))) << r.out;
    EXPECT_FALSE(IsReadOnly(Work("a.txt")));
    EXPECT_FALSE(IsReadOnly(Work("sub/b.txt")));
    EXPECT_EQ(before, Inode(Work("a.txt")));  // kept, not replaced
    // Without -r only the first repository of the list is used.
    Restart();
    ::chmod(Work("sub/b.txt").c_str(), 0444);
    // Sub/b.txt was writable from the recursive run and has been set back to 0444. If this run
    // reached into the subfolder, the file would turn writable again.
    r = Run("checkout", "ann", {"/", "-pMain", "-bMain", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(IsReadOnly(Work("sub/b.txt")));
    // -f sends the contents even for a current copy.
    Restart();
    r = Run("checkout", "ann", {"a.txt", "-pMain", "-bMain", "-q", "-f"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(before, Inode(Work("a.txt")));
}

// A writable copy that differs from the server's is the user's, so it goes after a yes, with
// -wreplace, or with -q when no -wskip stands beside it. In every other row the text "mine" must
// survive, though the file is checked out all the same.
TEST_F(CheckoutTest, WritableLocalFileIsReplacedOnlyWhenTheAnswerSaysSo) {
    struct Row {
        std::vector<std::string> options;
        const char* input;
        bool terminal;
        const char* expected;
        // Rows that leave this out get false and have no metadata line for the file when the
        // check-out under test starts.
        bool modified = false;  // the metadata file records another version of the file
    } rows[] = {
        {{"-wprompt", "-c-"}, "y\n", false, "one\ntwo\n"},  // a pipe answers as a terminal does
        {{"-wprompt", "-c-"}, "n\n", false, "mine\n"},
        {{"-wprompt", "-c-"}, "", false, "mine\n"},  // empty input: no answer, refused, and the run fails
        {{"-wprompt", "-c-"}, "y\n", true, "one\ntwo\n"},
        {{"-wprompt", "-c-"}, "n\n", true, "mine\n"},
        {{"-wprompt", "-c-"}, "", true, "mine\n"},  // the terminal's input ends: the same
        {{"-wskip", "-c-"}, "", false, "mine\n"},
        {{"-wreplace", "-c-"}, "", false, "one\ntwo\n"},
        {{"-q"}, "", false, "one\ntwo\n"},  // no prompts: replace
        {{"-q", "-wskip"}, "", false, "mine\n"},
        {{"-q"}, "", false, "one\ntwo\n", true},
        {{"-q", "-wskip"}, "", false, "mine\n", true},
        {{"-wprompt", "-c-"}, "y\n", true, "one\ntwo\n", true},
        {{"-wprompt", "-c-"}, "n\n", true, "mine\n", true},
    };
    for (const Row& row : rows) {
        // Restart does not touch the working folder, so each row also removes the metadata file
        // and the copy. Otherwise the line recorded by one row would turn the next row's "is
        // writable" question into "is modified".
        Restart();
        ::unlink(Work(".MyMOXServerInfo").c_str());
        ::unlink(Work("a.txt").c_str());
        if (row.modified) {
            // Recorded by a check-out that was undone, then edited.
            ASSERT_EQ(0, Run("co", "ann", {"a.txt", "-pMain", "-bMain", "-q"}).exitCode);
            // The undo with -fleave ends the check-out but keeps the file and its metadata line.
            // That gives the state wanted here: a recorded file that is not checked out when the
            // edit is written.
            ASSERT_EQ(0, Run("uco", "ann", {"a.txt", "-pMain", "-bMain", "-fleave"}).exitCode);
        }
        m_work.write("a.txt", "mine\n");
        ::chmod(Work("a.txt").c_str(), 0644);
        if (row.modified) {
            // An edit shows by its time: never the second the undo recorded.
            struct utimbuf times = {1500000000, 1500000000};
            ::utime(Work("a.txt").c_str(), &times);
        }
        std::vector<std::string> args = {"a.txt", "-pMain", "-bMain"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        tmoxtest::ProgramResult r;
        if (row.terminal) {
            std::string input = row.input;
            if (input.empty()) input = "\x04";  // end of input on the terminal
            // The wording depends on whether a metadata line records the file. In the last row one
            // does, so the question says "is modified", and the answer "n" keeps "mine".
            const std::string question = Work("a.txt") + (row.modified ? " is modified, replace it? (y/n): "
                                                                       : " is writable, replace it? (y/n): ");
            r = RunOnTerminal(Args("co", "ann", args), question, input);
            EXPECT_NE(std::string::npos, r.out.find(question)) << r.out;
        } else {
            r = Run("co", "ann", args, row.input);
        }
        // Looks at the row's own input, which stays empty in a terminal row even though the
        // end-of-input character was sent in its place. So the two unanswered rows, pipe and
        // terminal, both expect 1, while a plain "n" is an answer and expects 0.
        const bool unanswered = row.options[0] == "-wprompt" && !*row.input;
        EXPECT_EQ(unanswered ? 1 : 0, r.exitCode) << r.err << r.out;
        EXPECT_EQ(row.expected, tmoxtest::TempDir::read(Work("a.txt"))) << row.options[0] << " " << row.input;
        // One line for the checked-out file, its local copy kept or not;
        // -q shows no result line at all.
        const bool quiet = row.options[0] == "-q";
        const std::string line = "  " + Work("a.txt") + "\n";
        // Searching from the front and from the back finds the same place if the line was printed
        // once; a second line for the same file would give two places. In a quiet row both
        // searches must find nothing.
        EXPECT_EQ(quiet ? std::string::npos : r.out.find(line), r.out.rfind(line)) << r.out;
        EXPECT_EQ(std::string::npos, r.out.find("[local copy kept]")) << r.out;
        if (quiet) {
            EXPECT_EQ(std::string::npos, r.out.find(Work("a.txt"))) << r.out;
        }
        if (row.options[0] == "-wskip") {
            EXPECT_EQ("check out from Main:\n" + line, r.out);
        }
        EXPECT_FALSE(IsReadOnly(Work("a.txt")));
        // Kept or not, the server's version is recorded.
        EXPECT_NE(std::string::npos, tmoxtest::TempDir::read(Work(".MyMOXServerInfo")).find("a.txt;"));
    }
    // The comment is asked for when -c is missing; an empty answer is accepted.
    Restart();
    // Unlike the question about replacing a copy, this one does not fail the run when the input
    // ends: the end counts as an empty comment.
    auto r = Run("co", "ann", {"sub/b.txt", "-pMain", "-bMain"}, "");
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("Comment for check out: ")) << r.err;
}

// A recorded local copy, as the user left it, meets a check-out that brings
// the server's version: the edit goes only when the user agrees.
TEST_F(CheckoutLocalStateTest, LocalCopyStateDecidesWhetherTheServerVersionReplacesIt) {
    // Combined with the eight answers below, the four states make 32 runs. Just the edited states
    // can lead to a question; an unedited copy holds the recorded version and gets the server's
    // text whatever the answer.
    struct LocalState {
        const char* what;
        bool edited;
        bool writable;
    } states[] = {
        {"unedited, read-only", false, false},
        {"unedited, writable", false, true},
        {"edited, writable", true, true},
        {"edited, made read-only again", true, false},
    };
    struct Answer {
        const char* what;
        std::vector<std::string> options;
        bool terminal;
        const char* input;
        bool agrees;  // the edit may go
    } answers[] = {
        {"y on the terminal", {"-c-"}, true, "y\n", true},
        {"n on the terminal", {"-c-"}, true, "n\n", false},
        {"end of the terminal's input", {"-c-"}, true, "\x04", false},
        {"nothing on a pipe", {"-c-"}, false, "", false},
        {"-wskip", {"-c-", "-wskip"}, false, "", false},
        {"-wreplace", {"-c-", "-wreplace"}, false, "", true},
        {"-q: no questions, replace", {"-q"}, false, "", true},
        {"-q -wskip", {"-q", "-wskip"}, false, "", false},
    };
    const std::string a = Work("a.txt");
    const std::string question = a + " is modified, replace it? (y/n): ";
    for (const LocalState& state : states) {
        for (const Answer& answer : answers) {
            SCOPED_TRACE(std::string(state.what) + ", " + answer.what);
            Restart();
            ::chmod(a.c_str(), 0644);
            ::unlink(a.c_str());
            ::unlink(Work(".MyMOXServerInfo").c_str());
            // A read-only copy of the latest version, recorded.
            ASSERT_EQ(0, Run("get", "ann", {"a.txt", "-pMain", "-bMain"}).exitCode);
            ::chmod(a.c_str(), 0644);
            if (state.edited) {
                m_work.write("a.txt", "mine\n");
                // The write can fall into the same second as the get that recorded the file. A
                // time far in the past makes the edit show at once, without waiting.
                struct utimbuf times = {1500000000, 1500000000};
                ::utime(a.c_str(), &times);
            }
            ::chmod(a.c_str(), state.writable ? 0644 : 0444);

            std::vector<std::string> args = {"a.txt", "-pMain", "-bMain"};
            args.insert(args.end(), answer.options.begin(), answer.options.end());
            auto r = answer.terminal ? RunOnTerminal(Args("co", "ann", args), question, answer.input)
                                     : Run("co", "ann", args, answer.input);
            // A question needs an edited copy and no option that settles it beforehand. The size
            // check leaves out "-c- -wskip" and "-c- -wreplace"; the comparison leaves out "-q",
            // which also stands alone.
            const bool asked = state.edited && answer.options.size() == 1 && answer.options[0] == "-c-";
            // A question the input ended at got no answer: the run fails.
            const bool ended = std::string(answer.input) == "\x04" || (!answer.terminal && !*answer.input);
            // Both parts are needed. The edited copy with "-c- -wskip" also has empty input, but
            // nothing was asked, so it exits with 0; with "-c-" alone the same empty input leaves
            // a question open and gives 1.
            EXPECT_EQ(asked && ended ? 1 : 0, r.exitCode) << r.err << r.out;
            // Just an edit that the user did not give up stays. For an unedited copy and the
            // answer "n" this is false, and the expected text is the server's, which the copy
            // already held.
            const bool kept = state.edited && !answer.agrees;
            EXPECT_EQ(kept ? "mine\n" : "one\ntwo\n", tmoxtest::TempDir::read(a));
            // Checked out, the copy is writable, placed or kept (its contents
            // as they were).
            EXPECT_FALSE(IsReadOnly(a));
            // A run failed by the end of input says the file is checked out
            // all the same, its copy kept.
            // (On the terminal the two streams come as one, with CR LF line ends.)
            std::string said = r.out + r.err;
            // The carriage returns are taken out so that one expected text with plain line ends
            // fits both the terminal's output and that of a pipe.
            said.erase(std::remove(said.begin(), said.end(), '\r'), said.end());
            // Compared as two truth values, so the check works both ways: the message must be
            // there when a question stayed open and must be missing in all the other runs.
            EXPECT_EQ(asked && ended,
                      Has(said, "check out error: No answer came to the question whether to replace these local "
                                 "copies: the files are checked out, and the local copies keep their contents:\n  " +
                                     a + "\n"))
                << r.out << r.err;
            if (answer.terminal) {
                EXPECT_EQ(asked, r.out.find(question) != std::string::npos) << r.out;
            }
        }
    }
}

// After an unshelve the working copy holds the shelved edit, read-only and
// recorded against its base version; a check-out whose question about it
// the end of input leaves unanswered checks the file out, keeps the edit,
// makes the copy writable and says so, failing for the question alone.
TEST_F(CheckoutLocalStateTest, AfterAnUnshelveTheUnansweredCheckOutKeepsTheEditWritable) {
    Start();
    const std::string a = Work("a.txt");
    ASSERT_EQ(0, Run("get", "ann", {"a.txt", "-pMain", "-bMain"}).exitCode);
    ::chmod(a.c_str(), 0644);
    m_work.write("a.txt", "shelved edit\n");
    struct utimbuf times = {1500000000, 1500000000};
    ::utime(a.c_str(), &times);
    // The shelf and the unshelf are there to produce the state under test. The assertions after
    // them check it, the edited text in a read-only file, so that a change in shelving fails there
    // and not in the check-out below.
    auto r = Run("shelf", "ann", {"a.txt", "-nS", "-pMain", "-bMain", "-loriginal"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    r = Run("unshelf", "ann", {"-pMain", "-nS"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    ASSERT_EQ("shelved edit\n", tmoxtest::TempDir::read(a));
    ASSERT_TRUE(IsReadOnly(a));
    // No input is given, so the question meets its end at once. The question itself goes to
    // standard output and the note that no answer came to standard error.
    r = Run("co", "ann", {"a.txt", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(1, r.exitCode) << r.err << r.out;
    EXPECT_TRUE(Has(r.out, a + " is modified, replace it? (y/n): ")) << r.out;
    EXPECT_TRUE(Has(r.out, "check out from Main:\n  " + a + "\n")) << r.out;
    EXPECT_FALSE(Has(r.out, "[local copy kept]")) << r.out;
    EXPECT_TRUE(Has(r.err, "No answer: the input has ended.\n")) << r.err;
    EXPECT_TRUE(Has(r.err, "check out error: No answer came to the question whether to replace these local "
                           "copies: the files are checked out, and the local copies keep their contents:\n  " +
                               a + "\n"))
        << r.err;
    EXPECT_EQ("shelved edit\n", tmoxtest::TempDir::read(a));
    EXPECT_FALSE(IsReadOnly(a));
    // The server holds the check-out; the copy shows as modified.
    r = Run("ls", "ann", {"a.txt", "-pMain", "-bMain"});
    EXPECT_TRUE(Has(r.out, "checked out by ann")) << r.out;
    EXPECT_TRUE(Has(r.out, "modified")) << r.out;
    // A second proof that the failed run did check the file out: bob's exclusive check-out is
    // refused while ann holds the file.
    r = Run("co", "bob", {"a.txt", "-pMain", "-bMain", "-e", "-q"});
    EXPECT_EQ(1, r.exitCode) << r.err;
}

// A read-only copy in the working folder that no metadata line records (the
// folder has no metadata file yet; the check-out makes it) is the user's own: the check-out asks before it
// replaces one that holds other bytes, and places one holding the server's bytes unasked. (The C interface,
// which keeps no metadata, places the first as well.)
TEST_F(CheckoutLocalStateTest, AReadOnlyCopyNoLineRecordsIsTheUsersOwn) {
    // The outcome turns on the bytes first and on the options second. The last row has the same
    // options and the same empty input as the first, but its copy equals the server's, so there is
    // nothing to lose, nothing is asked and the run exits with 0.
    const struct Row {
        const char* what;
        const char* local;
        std::vector<std::string> options;
        const char* input;
        int code;
        bool replaced;
    } rows[] = {
        {"other bytes, nothing on a pipe", "mine\n", {"-c-"}, "", 1, false},
        {"other bytes, y on a pipe", "mine\n", {"-c-"}, "y\n", 0, true},
        {"other bytes, -wskip", "mine\n", {"-c-", "-wskip"}, "", 0, false},
        {"other bytes, -q", "mine\n", {"-q"}, "", 0, true},
        {"the server's bytes, nothing on a pipe", "one\ntwo\n", {"-c-"}, "", 0, true},
    };
    const std::string a = Work("a.txt");
    const std::string question =
        a + " is a read-only file that its folder's metadata does not record, replace it? (y/n): ";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Restart();
        ::chmod(a.c_str(), 0644);
        ::unlink(a.c_str());
        // No metadata file yet: the check-out makes it.
        ::unlink(Work(".MyMOXServerInfo").c_str());
        m_work.write("a.txt", row.local);
        ::chmod(a.c_str(), 0444);
        std::vector<std::string> args = {"a.txt", "-pMain", "-bMain"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        const tmoxtest::ProgramResult r = Run("co", "ann", args, row.input);
        EXPECT_EQ(row.code, r.exitCode) << r.err << r.out;
        // Three rows have no other option than "-c-", and the one with the server's bytes drops
        // out by its text, so two rows expect the question. The -wskip row has two options, and
        // the -q row has another one.
        const bool asked =
            std::string(row.local) == "mine\n" && row.options.size() == 1 && row.options[0] == "-c-";
        EXPECT_EQ(asked, Has(r.out, question)) << r.out;
        // When nothing is replaced, the row's own text must still be there. In the last row both
        // texts are the same, so this line alone would not show whether the file was placed anew.
        EXPECT_EQ(row.replaced ? "one\ntwo\n" : row.local, tmoxtest::TempDir::read(a));
        EXPECT_FALSE(IsReadOnly(a));
    }
}

TEST_F(UndoTest, PutsBackTheChosenVersion) {
    // The undo fetches a version just when the copy does not already hold it. After "-v1" an
    // untouched copy is version 1: "-foriginal" keeps that very file and makes it read-only, while
    // the default, latest, has to bring "one, two" as a new file.
    struct Row {
        std::vector<std::string> checkout;  // extra check-out options
        const char* local;                  // written over the checked-out file; null keeps it
        std::vector<std::string> undo;
        bool dropMetadata;
        const char* expected;
        bool readOnly;
        bool sameFile;  // not fetched again
        const char* message;
    } rows[] = {
        {{}, "edited\n", {"-fleave"}, false, "edited\n", false, true, nullptr},
        {{}, "edited\n", {}, false, "one\ntwo\n", true, false, nullptr},
        {{}, "edited\n", {"-flatest", "-w"}, false, "one\ntwo\n", false, false, nullptr},
        {{}, nullptr, {"-flatest"}, false, "one\ntwo\n", true, true, nullptr},
        {{"-v1"}, "edited\n", {"-foriginal"}, false, "one\n", true, false, nullptr},
        {{"-v1"}, nullptr, {"-foriginal"}, false, "one\n", true, true, nullptr},
        {{"-v1"}, nullptr, {}, false, "one\ntwo\n", true, false, nullptr},
        {{},
         "edited\n",
         {"-foriginal"},
         true,
         "edited\n",
         true,
         true,
         "uncheckout message: cannot find the original version number of a.txt. Local file is not replaced."},
    };
    for (const Row& row : rows) {
        Restart();
        std::vector<std::string> co = {"a.txt", "-pMain", "-bMain", "-q"};
        co.insert(co.end(), row.checkout.begin(), row.checkout.end());
        auto r = Run("co", "ann", co);
        ASSERT_EQ(0, r.exitCode) << r.err;
        if (row.local) m_work.write("a.txt", row.local);
        if (row.dropMetadata) ::unlink(Work(".MyMOXServerInfo").c_str());
        // Taken after the local edit and right before the undo, so that a change of number can
        // come from the undo alone and not from the way the test writes the file.
        const ino_t before = Inode(Work("a.txt"));
        std::vector<std::string> undo = {"a.txt", "-pMain", "-bMain"};
        undo.insert(undo.end(), row.undo.begin(), row.undo.end());
        r = Run("uco", "ann", undo);
        const std::string what = row.undo.empty() ? "latest" : row.undo[0];
        EXPECT_EQ(0, r.exitCode) << what << r.err;
        EXPECT_EQ("uncheck out from Main:\n  " + Work("a.txt") + "\n", r.out) << what;
        EXPECT_EQ(row.expected, tmoxtest::TempDir::read(Work("a.txt"))) << what;
        EXPECT_EQ(row.readOnly, IsReadOnly(Work("a.txt"))) << what;
        EXPECT_EQ(row.sameFile, before == Inode(Work("a.txt"))) << what;
        if (row.message) {
            EXPECT_NE(std::string::npos, r.err.find(row.message)) << r.err;
        }
        // The check-out is gone: another user may take the file exclusively.
        r = Run("co", "bob", {"a.txt", "-pMain", "-bMain", "-e", "-q"});
        // The server's state is tested through bob: his exclusive check-out can succeed just when
        // ann no longer holds the file. The restart at the top of the loop then ends his.
        EXPECT_EQ(0, r.exitCode) << what << r.err;
    }
}

// Undoing a check-out discards the edit unless -fleave keeps the local file;
// an answer "no" to the other-folder question leaves it alone.
TEST_F(UndoLocalStateTest, EditsGoOnlyWhereTheUndoDiscardsThem) {
    struct LocalState {
        const char* what;
        bool edited;
        bool writable;
    } states[] = {
        {"unedited, writable", false, true},
        {"unedited, made read-only", false, false},
        {"edited, writable", true, true},
        {"edited, made read-only", true, false},
    };
    struct Handling {
        std::vector<std::string> options;
        bool discards;
        bool writable;  // the file's mode afterwards; kept as it was when the undo leaves the file
    } handlings[] = {
        {{"-fleave"}, false, false},
        {{"-flatest"}, true, false},
        {{"-foriginal"}, true, false},
        {{"-flatest", "-w"}, true, true},
    };
    const std::string a = Work("a.txt");
    for (const LocalState& state : states) {
        for (const Handling& handling : handlings) {
            SCOPED_TRACE(std::string(state.what) + ", " + handling.options[0] + (handling.writable ? " -w" : ""));
            // The folder still holds what the last round left, perhaps an edited read-only file.
            // Nothing needs removing, because the check-out with -q replaces it without a
            // question.
            Restart();
            ASSERT_EQ(0, Run("co", "ann", {"a.txt", "-pMain", "-bMain", "-q"}).exitCode);
            if (state.edited) {
                m_work.write("a.txt", "mine\n");
                struct utimbuf times = {1500000000, 1500000000};
                ::utime(a.c_str(), &times);
            }
            ::chmod(a.c_str(), state.writable ? 0644 : 0444);
            std::vector<std::string> args = {"a.txt", "-pMain", "-bMain"};
            args.insert(args.end(), handling.options.begin(), handling.options.end());
            auto r = Run("uco", "ann", args);
            EXPECT_EQ(0, r.exitCode) << r.err;
            const bool kept = state.edited && !handling.discards;
            EXPECT_EQ(kept ? "mine\n" : "one\ntwo\n", tmoxtest::TempDir::read(a));
            // The final mode has two sources. If the undo puts a version back, -w decides; if it
            // leaves the file, the mode set before the undo stays. So an edited copy at 0444 is
            // still 0444 after -fleave.
            const bool writable = handling.discards ? handling.writable : state.writable;
            EXPECT_EQ(!writable, IsReadOnly(a));
        }
    }
    // Checked out to another folder: "no", or no answer, keeps the check-out and the edit.
    struct Answer {
        const char* input;
        bool undone;
    } answers[] = {{"n\n", false}, {"", false}, {"y\n", true}};
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.input);
        // The extra line makes the server begin with a check-out by ann to another folder, which
        // no client run in her working folder could produce. That difference is what brings up the
        // question.
        Restart({"--line", "checkout ann Main Main/a.txt shared /elsewhere/work"});
        m_work.write("a.txt", "mine\n");
        ::chmod(a.c_str(), 0644);
        auto r = Run("uco", "ann", {"a.txt", "-pMain", "-bMain"}, answer.input);
        // Declining is not an error: "n" and the end of input exit with 0 just like "y". What
        // tells them apart is the file, which still says "mine" and is writable, or holds the
        // latest version read-only.
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ(answer.undone ? "one\ntwo\n" : "mine\n", tmoxtest::TempDir::read(a));
        EXPECT_EQ(answer.undone, IsReadOnly(a));
    }
}

// A refusal and a cancel differ in the exit code alone: "n" gives 0 and "c" gives 1, and in both
// the check-out stays. A word starting with y in either case, such as "YA", counts as yes.
TEST_F(UndoTest, AsksAboutAFileCheckedOutToAnotherFolder) {
    struct Row {
        const char* input;
        int exitCode;
        bool undone;
        const char* extra;
    } rows[] = {
        {"y\n", 0, true, nullptr},
        {"YA\n", 0, true, nullptr},
        {"n\n", 0, false, nullptr},
        {"", 0, false, nullptr},  // the end of input refuses
        {"what\ny\n", 0, true, "*** incorrect input ***"},
        {"c\n", 1, false, nullptr},
        // Three bad answers refuse; the fourth line is not read.
        {"x\nz\nw\ny\n", 0, false, "Too many failures. Try later!\n"},
    };
    for (const Row& row : rows) {
        Restart({"--line", "checkout ann Main Main/a.txt shared /elsewhere/work"});
        auto r = Run("uco", "ann", {"a.txt", "-pMain", "-bMain", "-fleave"}, row.input);
        EXPECT_EQ(row.exitCode, r.exitCode) << row.input << r.err;
        EXPECT_NE(std::string::npos,
                  r.out.find("The file Main/a.txt is checked out to /elsewhere/work, \nbut you are "
                             "undoing the checkout from " +
                             m_work.path() + ". \n\nContinue with Undo Checkout?"))
            << r.out;
        if (row.extra) {
            EXPECT_NE(std::string::npos, r.err.find(row.extra)) << r.err;
        }
        // Bob's exclusive check-out serves as the probe: it goes through when the undo took place
        // and is refused with 1 while ann's check-out still stands.
        r = Run("co", "bob", {"a.txt", "-pMain", "-bMain", "-e", "-q"});
        EXPECT_EQ(row.undone ? 0 : 1, r.exitCode) << row.input << r.err;
    }
}

// What voidcheckout sends, byte for byte: the checked-out files listed,
// one void sent alone, and twelve in bundles.
TEST_F(VoidTest, RequestsOnTheWire) {
    const tmoxtest::RequestRecord record;
    // The check-outs are given to the server as start lines, so no client has to make them, and
    // the record holds just the requests that the two vco runs send.
    std::vector<std::string> extra = record.ServerArgs();
    extra.insert(extra.end(), {"--line", "gen Main/many f 12 10"});
    for (int i = 0; i < 12; ++i) {
        // The names run from f0.txt to f11.txt, matching the twelve files that the gen line
        // creates.
        extra.push_back("--line");
        extra.push_back("checkout ann Main Main/many/f" + std::to_string(i) + ".txt exclusive /ann/many");
    }
    extra.insert(extra.end(), {"--line", "checkout ann Main Main/a.txt exclusive /ann"});
    Start(extra);
    EXPECT_EQ(0, Run("vco", "bob", {"ann", "a.txt", "-pMain", "-bMain"}).exitCode);
    EXPECT_EQ(0, Run("vco", "bob", {"ann", "/", "-pMain/many", "-bMain", "-r"}).exitCode);
    const std::vector<std::string> sentGetFileList = {
        "000000040000004d61696e040000004d61696e05000000612e7478740000000000000000000000000000000000000000"
        "000000000000000000000000",
        "010000090000004d61696e2f6d616e79040000004d61696e000000000100000000000000000000000000000000000000"
        "000000000000000000000000",
    };
    // The two runs send one listing request each. The whole list is compared, so a further request
    // fails the test as surely as a changed byte.
    EXPECT_EQ(sentGetFileList, record.All(CMOXRequestGetFileList::kType));
    const std::vector<std::string> sentVoidcheckoutFile = {
        "03000000616e6e0a0000004d61696e2f612e747874040000004d61696e",
        "03000000616e6e100000004d61696e2f6d616e792f66302e747874040000004d61696e",
        "03000000616e6e100000004d61696e2f6d616e792f66312e747874040000004d61696e",
        "03000000616e6e100000004d61696e2f6d616e792f66322e747874040000004d61696e",
        "03000000616e6e100000004d61696e2f6d616e792f66332e747874040000004d61696e",
        "03000000616e6e100000004d61696e2f6d616e792f66342e747874040000004d61696e",
        "03000000616e6e100000004d61696e2f6d616e792f66352e747874040000004d61696e",
        "03000000616e6e100000004d61696e2f6d616e792f66362e747874040000004d61696e",
        "03000000616e6e100000004d61696e2f6d616e792f66372e747874040000004d61696e",
        "03000000616e6e100000004d61696e2f6d616e792f66382e747874040000004d61696e",
        "03000000616e6e100000004d61696e2f6d616e792f66392e747874040000004d61696e",
        "03000000616e6e110000004d61696e2f6d616e792f6631302e747874040000004d61696e",
        "03000000616e6e110000004d61696e2f6d616e792f6631312e747874040000004d61696e",
    };
    // Thirteen requests, one from the first run and twelve from the second. They are compared in
    // order, so sending the files in another sequence fails here too.
    EXPECT_EQ(sentVoidcheckoutFile, record.All(CMOXRequestVoidcheckoutFile::kType));
    // The alone one in no bundle, the twelve in one.
    EXPECT_EQ(std::vector<uint32_t>{12}, record.BundleSizes(CMOXRequestVoidcheckoutFile::kType));
}

TEST_F(VoidTest, EndsAnotherUsersCheckOutsAloneAndInBundles) {
    // Bob needs a working folder for Main/many because the last step checks those files out to
    // him; the voiding itself places no files.
    std::vector<std::string> extra = {"--line", "gen Main/many f 12 10", "--line",
                                      "workdir bob Main Main/many " + m_bob.path() + "/many"};
    for (int i = 0; i < 12; ++i) {
        extra.push_back("--line");
        extra.push_back("checkout ann Main Main/many/f" + std::to_string(i) + ".txt exclusive /ann/many");
    }
    extra.push_back("--line");
    extra.push_back("checkout ann Main Main/a.txt exclusive /ann");
    Start(extra);
    // One file, sent alone.
    auto r = Run("vco", "bob", {"ann", "a.txt", "-pMain", "-bMain"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.out);
    // Ann's check-out was exclusive, so bob's can succeed just because the void ended it. It also
    // sets up the next step: from here on the file is bob's, and voiding it for ann has to fail.
    r = Run("co", "bob", {"a.txt", "-pMain", "-bMain", "-e", "-q"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    // A file ann has no longer checked out.
    r = Run("voidcheckout", "bob", {"ann", "a.txt", "-pMain", "-bMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_NE(std::string::npos, r.err.find("File is not checked out")) << r.err;
    // Twelve files: bundles.
    r = Run("vco", "bob", {"ann", "/", "-pMain/many", "-bMain", "-r"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    r = Run("co", "bob", {"/", "-pMain/many", "-bMain", "-e", "-q"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    // The twelfth file stands for the whole set: its ten bytes, the size given in the gen line,
    // show that the check-out reached the end of the list.
    EXPECT_EQ(10u, tmoxtest::TempDir::read(m_bob.file("many/f11.txt")).size());
}

TEST_F(ChangelistTest, KeepsItsFilesUntilTheUndoTakesThemOut) {
    Start();
    // Creating the changelist needs a yes, and a pipe is not a console.
    auto r = Run("co", "ann", {"a.txt", "-pMain", "-bMain", "-c-", "-xWork"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("", tmoxtest::TempDir::read(Work("a.txt")));
    // Without prompts it is created at once; the second check-out finds it by
    // name, ignoring case.
    r = Run("co", "ann", {"a.txt", "-pMain", "-bMain", "-q", "-xWork"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // Had "wORK" not been matched with "Work", -q would have created a second changelist without a
    // word, so this run's exit code alone does not show the match.
    r = Run("co", "ann", {"sub/b.txt", "-pMain", "-bMain", "-q", "-xwORK"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // On a console the question is asked; yes creates another changelist.
    const std::string question =
        "The specified changelist was not found, would you like to create it? (y/n): ";
    r = RunOnTerminal(Args("co", "bob", {"a.txt", "-pMain", "-bMain", "-c-", "-xBobs"}), question, "y\n");
    EXPECT_EQ(0, r.exitCode) << r.out;
    EXPECT_NE(std::string::npos, r.out.find(question)) << r.out;
    struct Row {
        const char* item;
        bool force;
        int exitCode;
        const char* user = "ann";
    } rows[] = {{"a.txt", false, 1},
                {"a.txt", true, 0},
                {"sub/b.txt", false, 1},
                {"sub/b.txt", true, 0},
                {"a.txt", false, 1, "bob"}};
    for (const Row& row : rows) {
        std::vector<std::string> args = {row.item, "-pMain", "-bMain", "-fleave"};
        if (row.force) args.push_back("-d");
        r = Run("uco", row.user, args);
        EXPECT_EQ(row.exitCode, r.exitCode) << row.item << r.err;
        if (row.exitCode) {
            EXPECT_NE(std::string::npos,
                      r.err.find(std::string("The Main/") + row.item +
                                 " file is already in a pending changelist. Use the -d option to "
                                 "force removal from a pending changelist."))
                << r.err;
        }
    }
}

TEST_F(CheckoutFailureTest, WithoutRepositoryAndBranchTheCurrentFolderMustBeTheWorkingDirectory) {
    Start();
    // The get is there for its metadata file, which names Main and its branch. The test copies it
    // to another folder below and, at the end, relies on it in the working folder itself.
    ASSERT_EQ(0, Run("get", "ann", {"/", "-pMain", "-bMain"}).exitCode);
    // A folder whose metadata file names the repository but is not its
    // working directory, and one without any.
    tmoxtest::TempDir elsewhere, bare;
    // This folder names a known repository and branch, but the server has another folder on record
    // for ann. The three commands must therefore refuse it, voidcheckout included, although that
    // one places no files.
    elsewhere.write(".MyMOXServerInfo", tmoxtest::TempDir::read(Work(".MyMOXServerInfo")));
    struct Row {
        const char* command;
        std::vector<std::string> args;
    } rows[] = {{"co", {"a.txt", "-q"}}, {"uco", {"a.txt", "-fleave"}}, {"vco", {"ann", "a.txt"}}};
    for (const Row& row : rows) {
        auto r = RunIn(elsewhere.path(), row.command, "ann", row.args);
        EXPECT_EQ(1, r.exitCode) << row.command;
        EXPECT_NE(
            std::string::npos,
            r.err.find(
                "Current directory is not defined as the working directory for Main::Main for user ann."))
            << r.err;
        r = RunIn(bare.path(), row.command, "ann", row.args);
        EXPECT_EQ(1, r.exitCode) << row.command << r.out;
        // Nothing names a repository: the server's refusal of none.
        EXPECT_NE(std::string::npos, r.err.find("Repository not found: .")) << r.err;
    }
    // In the working directory its metadata file supplies repository and branch.
    auto r = RunIn(m_work.path(), "co", "ann", {"a.txt", "-q"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_FALSE(IsReadOnly(Work("a.txt")));
    r = RunIn(m_work.path(), "uco", "ann", {"a.txt"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("uncheck out from Main:\n  " + Work("a.txt") + "\n", r.out);
    EXPECT_TRUE(IsReadOnly(Work("a.txt")));
}

TEST_F(CheckoutFailureTest, SaysWhatWentWrong) {
    tmoxtest::TempDir outside;
    // The working folder is the mainline's alone: Main/nowhere has none.
    Start({"--line", "repo Main/nowhere", "--line", "file Main/nowhere/c.txt text 1 1000 c", "--line",
           "rawfile Main ../evil text 1 1000 bad", "--line", "rawfile Main out symlink 1 1000 ../../x", "--line",
           "workdirtop ann Main Main " + m_work.path()});
    // The rows share one server and one folder, so what a row checks out is there for the next
    // ones. Note the two spellings, "checkout error:" and "check out error:"; a row has to use the
    // one its failure prints.
    struct Row {
        const char* command;
        const char* user;
        std::vector<std::string> args;
        const char* message;
    } rows[] = {
        {"co",
         "ann",
         {"c.txt", "-pMain/nowhere", "-bMain", "-q"},
         "checkout error: No working directory specified. [Main/nowhere]"},
        {"co",
         "ann",
         {"x.txt", "-pMain/none", "-bMain", "-q"},
         "Unable to find repository Main/none in the branch Main."},
        {"co",
         "ann",
         {"*", "-pMain", "-bMain", "-q"},
         "check out error: Refused unsafe file name from the server: ../evil"},
        {"co", "ann", {"out", "-pMain", "-bMain", "-q"}, "check out error: Could not place the file "},
        {"uco",
         "ann",
         {"c.txt", "-pMain/nowhere", "-bMain"},
         "uncheckout error: No working directory specified. [Main/nowhere]"},
        {"vco", "bob", {"ann", "a.txt", "-pMain", "-bNoSuch"}, "NoSuch - Branch not found: NoSuch"},
        {"co", "ann", {"nosuch.txt", "-pMain", "-bMain", "-c-"}, "File not found: Main/nosuch.txt.\n"},
        {"co", "ann", {"*.zz", "-pMain", "-bMain", "-c-"}, "File not found: Main/*.zz.\n"},
    };
    for (const Row& row : rows) {
        auto r = Run(row.command, row.user, row.args);
        const bool expectFailure = *row.message != '\0';
        EXPECT_EQ(expectFailure ? 1 : 0, r.exitCode) << row.message << r.err;
        if (expectFailure) {
            EXPECT_NE(std::string::npos, r.err.find(row.message)) << r.err;
        }
    }
    // Nothing was written for the hostile names; what was queued before the
    // refused name was still checked out.
    EXPECT_EQ("", tmoxtest::TempDir::read(m_work.path() + "/../evil"));
    struct stat st;
    // lstat is needed here: the link's target does not exist, so stat would fail even if the link
    // had been placed, and the check would pass for the wrong reason.
    EXPECT_NE(0, ::lstat(Work("out").c_str(), &st));
    // Comes from the row with "*": a.txt was taken up before the refused name ended that run, so a
    // failed run can still leave files that were properly checked out.
    EXPECT_EQ("one\ntwo\n", tmoxtest::TempDir::read(Work("a.txt")));
}

// A check-out whose reply says the contents came and holds none places
// nothing: the run fails naming the file, and the user's copy, in each state,
// keeps its bytes, its mode and its line.
TEST_F(CheckoutFailureTest, AReplyWithoutTheContentsItNamesLeavesTheUsersCopy) {
    Start({"--fault", "checkout-without-contents"});
    // For the rows with a copy, the bytes decide whether it counts as edited: version 1 is "one",
    // so "mine" is an edit. The mode is set apart from that, since the failed run must give back
    // both as they were.
    struct Row {
        const char* what;
        const char* bytes;  // null: no copy
        int mode;
    } rows[] = {
        {"no copy", nullptr, 0},
        {"unedited, read-only", "one\n", 0444},
        {"edited, writable", "mine\n", 0644},
        {"edited, read-only", "mine\n", 0444},
    };
    const std::string a = Work("a.txt");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ::chmod(a.c_str(), 0644);
        ::unlink(a.c_str());
        ::unlink(Work(".MyMOXServerInfo").c_str());
        std::string line;
        if (row.bytes) {
            // Fetches version 1 although the server has 2, so the copy is out of date and the
            // check-out has to bring contents. A current copy might be kept without the reply's
            // contents ever being used.
            ASSERT_EQ(0, Run("get", "ann", {"a.txt", "-pMain", "-bMain", "-v1"}).exitCode);
            ::chmod(a.c_str(), 0644);
            m_work.write("a.txt", row.bytes);
            ::chmod(a.c_str(), row.mode);
            // Holds the whole metadata file and not one line of it, so the comparison after the
            // failed run also notices a change to anything else recorded there.
            line = tmoxtest::TempDir::read(Work(".MyMOXServerInfo"));
        }
        auto r = Run("co", "ann", {"a.txt", "-pMain", "-bMain", "-c-", "-q"});
        EXPECT_EQ(1, r.exitCode) << r.err;
        EXPECT_NE(std::string::npos,
                  r.err.find("check out error: Could not place the file " + a +
                             ": The server's reply holds no file for " + a))
            << r.err;
        EXPECT_EQ(row.bytes != nullptr, tmoxtest::Exists(a));
        if (row.bytes) {
            struct stat st;
            EXPECT_EQ(row.bytes, tmoxtest::TempDir::read(a));
            ASSERT_EQ(0, ::stat(a.c_str(), &st));
            // The mask leaves the permission bits alone; st_mode also carries the file type, which
            // would make the numbers differ.
            EXPECT_EQ(row.mode, static_cast<int>(st.st_mode & 0777));
            EXPECT_EQ(line, tmoxtest::TempDir::read(Work(".MyMOXServerInfo")));
        }
        // One server serves all the rows, so it is this undo and not a restart that ends ann's
        // check-out before the next row begins.
        ASSERT_EQ(0, Run("uco", "ann", {"a.txt", "-pMain", "-bMain", "-q"}).exitCode);
    }
}

class CheckoutBundleTest : public CheckoutTest {};

// 60 files go out in two bundles (past the member count); a connection
// dropped while the second arrives leaves only whole files, each reported.
TEST_F(CheckoutBundleTest, ManyFilesCrossTheFlushCountAndADropLeavesWholeFiles) {
    // Sixty files, f0.txt to f59.txt, of 30 bytes each. The equal size is what later tells a whole
    // file from a cut one without looking at its text.
    const std::vector<std::string> many = {"--line", "gen Main/many f 60 30", "--line",
                                           "workdir ann Main Main/many " + m_work.path() + "/many"};
    Start(many);
    auto r = Run("co", "ann", {"/", "-pMain/many", "-bMain", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // A find that gives 0 means the output begins with the heading, with nothing printed before
    // it.
    EXPECT_EQ(0u, r.out.find("check out from Main/many:\n")) << r.out;
    EXPECT_EQ(30u, tmoxtest::TempDir::read(Work("many/f59.txt")).size());
    EXPECT_FALSE(IsReadOnly(Work("many/f0.txt")));

    std::vector<std::string> dropping = many;
    dropping.insert(dropping.end(), {"--fault", "drop-after=17500"});
    Restart(dropping);
    const std::string folder = m_work.path() + "/many";
    // The first run left all sixty files behind, and Restart keeps them. They are removed so that
    // what the folder holds after the dropped run was placed by that run.
    for (const std::string& name : tmoxtest::Names(folder)) ::unlink((folder + "/" + name).c_str());
    r = Run("co", "ann", {"/", "-pMain/many", "-bMain", "-c-"});
    EXPECT_EQ(1, r.exitCode) << r.out;
    // How many files arrived before the drop is left open; the loop checks those that are there.
    // Each must have its full 30 bytes and its own line in the output, so a cut file or one placed
    // without a report fails.
    for (const std::string& name : tmoxtest::Names(folder)) {
        // The metadata file lies in the same folder but is the client's own, so neither the size
        // nor the output line applies to it.
        if (name == ".MyMOXServerInfo") continue;
        SCOPED_TRACE(name);
        EXPECT_EQ(30u, tmoxtest::TempDir::read(folder + "/" + name).size());
        EXPECT_NE(std::string::npos, r.out.find("  " + folder + "/" + name + "\n")) << r.out;
    }
}

}  // namespace
