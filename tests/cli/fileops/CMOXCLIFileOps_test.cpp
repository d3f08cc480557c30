// tmox rm, restore, rename, move, share, breakshare and rollback: option
// lists, and end to end against the development server.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIRename.h"
#include "cli/CMOXCLIRm.h"
#include "cli/CMOXCLIRollback.h"
#include "cli/CMOXCLIShareFile.h"
#include "records/CMOXClientHiddenFile.h"
#include "foundation/containers/CZQStringList.h"
#include "support/ParsedCommand.h"
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"
#include "protocol/CMOXRequestRepositorySecurity.h"
#include "protocol/CMOXRequestShareFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

using tmoxtest::Exists;
using tmoxtest::Has;
using tmoxtest::IsReadOnly;

using tmoxtest::Parsed;

// Runs the test body in a folder of its own (commands read the current
// folder's metadata file when they are built).
class InFolder {
public:
    // The old folder is read before the change, because afterwards it could no longer be asked
    // for. If getcwd fails, m_old stays empty and the change is still made. ok() then reports the
    // chdir alone.
    explicit InFolder(const std::string& folder) {
        char buf[PATH_MAX];
        if (getcwd(buf, sizeof buf)) m_old = buf;
        m_ok = chdir(folder.c_str()) == 0;
    }
    // The current folder belongs to the whole process, so without this step back later tests would
    // run inside this test's folder. An empty m_old means the starting folder is not known and no
    // return is tried. The fixture's folder outlives this local object, so the process has left it
    // before that member is destroyed.
    ~InFolder() {
        if (!m_old.empty() && chdir(m_old.c_str()) != 0) m_ok = false;
    }
    // Has to be checked before a command is built. After a failed chdir the command would look for
    // a metadata file in whatever folder the test program was started from, and the rows would
    // test something else.
    bool ok() const { return m_ok; }

private:
    // Empty when the starting folder could not be read. The destructor takes that as the sign to
    // stay where it is.
    std::string m_old;
    bool m_ok = false;
};

// ---------------------------------------------------------------- option lists

class FileOpsParse : public ::testing::Test {
protected:
    // The setting is made without an object, so it outlasts the test that made it. TearDown sets 0
    // again, or tests that follow in the same process would go on parsing with -1.
    void SetUp() override { CMOXCLIParseUtils::SetConsoleInput(-1); }
    void TearDown() override { CMOXCLIParseUtils::SetConsoleInput(0); }
    tmoxtest::TempHome m_home;
    // Holds no metadata file until a test creates one. The refusal rows depend on its absence,
    // while the metadata test writes one here before it builds a command.
    tmoxtest::TempDir m_folder;
};

// Each row must be refused by the parser, and the text must hold the reason, the command's own
// usage and the syntax heading. The texts are searched for, not compared whole, so a row may leave
// out the leading "rm error: " and give just the part that tells it from its neighbours.
TEST_F(FileOpsParse, RefusedOptionListsSayWhyAndShowTheUsage) {
    struct Row {
        const char* command;
        std::vector<std::string> args;
        const char* message;
        // For a shortcut such as bs or rbk the row looks for the "Shortcut command:" line, which
        // shows that the short name led to the full command's usage.
        const char* usage;
    } rows[] = {
        {"rm", {}, "rm error: At least 1 input parameter expected for this command.\n", "tmox rm Item"},
        {"rm", {"-q"}, "rm error: The first input parameter must be a file or repository name.\n", "tmox rm"},
        {"rm", {"a.txt", "b.txt", "-q"}, "rm error: Too many files or repositories.\n", "tmox rm"},
        {"rm", {"a.txt", "-k"}, "The entered -k option is not supported.\n", "tmox rm"},
        {"rm", {"a.txt", "-qx"}, "No value expected following option quiet mode.\n", "tmox rm"},
        {"restore", {"a.txt", "-q"}, "restore error: The entered -q option is not supported.\n", "tmox restore"},
        {"restore", {"a", "b", "-c-"}, "Too many files or repositories.\n", "tmox restore"},
        {"restore", {"a", "-v+", "-c-"}, "No value expected following option recursively restore.\n", "tmox restore"},
        {"rename", {"a"}, "rename error: At least 2 input parameters are expected for this command.\n",
         "tmox rename CurrentName"},
        {"rename",
         {"a", "-q"},
         // Rename wraps its messages for the console.
         "The first and second parameters must be the current name and new\nname, respectively.\n",
         "tmox rename"},
        {"rename", {"a.c", "b.c", "x.c"}, "Expected option but found \"x.c\".\n", "tmox rename"},
        {"rename",
         {"a.c", "b.c", "-bmain", "-c-"},
         "when specifying a branch you must also specify a repository path.\n",
         "tmox rename"},
        {"rename",
         {"a.c", "b.c", "-c-"},
         "the hidden file was not found, please specify a repository path\nand branch.\n",
         "tmox rename"},
        {"rename", {"a.c", "b.c", "-pMain", "-c-"}, "the hidden file was not found, please specify a branch.\n",
         "tmox rename"},
        {"move", {"a"}, "move error: At least 2 input parameters expected for this command.\n", "tmox move Item"},
        {"move", {"-q", "b"}, "The first input parameter must be a file or repository.\n", "tmox move"},
        {"move", {"a", "-q"}, "The second input parameter must be the destination repository path.\n",
         "tmox move"},
        {"move",
         {"a.c", "Main/dest", "extra"},
         "Incorrect input format for parameter 3.\nThis parameter must be preceded by a \"-\".\n",
         "tmox move"},
        {"move",
         {"a.c", "Main/dest", "-bMain"},
         "when specifying a branch you must also specify a repository path.\n",
         "tmox move"},
        {"move",
         {"a.c", "Main/dest", "-c-"},
         "the hidden file was not found, please specify a repository and branch.\n",
         "tmox move"},
        {"share", {}, "share error: At least 1 input parameter expected for this command.\n", "tmox share"},
        {"share", {"-r"}, "share error: The first input parameter must be a repository.\n", "tmox share"},
        {"share", {"Main/src", "-r+", "-c-"}, "No value expected following option recursive.\n", "tmox share"},
        {"share", {"Main/src", "-t"}, "The entered -t option is not supported.\n", "tmox share"},
        {"breakshare", {"-r"}, "breakshare error: The first input parameter must be a file.\n", "tmox breakshare"},
        {"bs", {"a.c", "-r+", "-c-"}, "No value expected following option recursive.\n", "Shortcut command: bs"},
        {"rollback",
         {"a.txt", "-pMain", "-bMain", "-c-"},
         "rollback error: Missing version number to rollback to.\n",
         "tmox rollback File"},
        {"rbk", {"a.txt", "b.txt", "-v2"}, "rollback error: Too many files.\n", "Shortcut command: rbk"},
        {"rollback", {"-q"}, "The first input parameter must be a file or repository name.\n", "tmox rollback"},
        {"rollback", {"a.txt", "-v"}, "Version expected following the option.\n", "tmox rollback"},
    };
    // The rows "rename a.c b.c -c-" and "move a.c Main/dest -c-" reach their "hidden file was not
    // found" messages just because this folder has no metadata file. Run elsewhere, they could
    // find one and be accepted.
    InFolder here(m_folder.path());
    ASSERT_TRUE(here.ok());
    for (const Row& row : rows) {
        // Starts as the opposite of the expected result, so a parse that left it untouched would
        // fail the row.
        bool ok = true;
        std::unique_ptr<CMOXCLICommand> command = Parsed(row.command, row.args, ok);
        // An unknown command name would leave no object to ask for its message, so the test stops
        // here instead of going through a null pointer.
        ASSERT_TRUE(command) << row.command;
        EXPECT_FALSE(ok) << row.message;
        const std::string message = Text(command->GetMessage());
        EXPECT_TRUE(Has(message, row.message)) << message;
        EXPECT_TRUE(Has(message, row.usage)) << message;
        EXPECT_TRUE(Has(message, "\nSyntax:\n")) << message;
    }
}

// Asking for help counts as a failed parse, although nothing is wrong with the line. The option is
// accepted in first place too, where "-q" would be refused as a missing file name, as well as
// after the names, and rm is also tried with a capital H.
TEST_F(FileOpsParse, HelpShowsTheDescription) {
    struct Row {
        const char* command;
        std::vector<std::string> args;
        const char* text;
    } rows[] = {
        {"rm", {"-h"}, "Remove files or a repository."},
        {"rm", {"a", "-H"}, "-d:   Permanently destroy the files or repository."},
        {"restore", {"-h"}, "Restore removed repository or files."},
        {"rename", {"-h"}, "Rename a file or repository."},
        {"rename", {"a", "-h"}, "NewName:     New file or repository name."},
        {"move", {"-h"}, "Move a file or repository to a different repository on the same branch."},
        {"move", {"a", "Main/d", "-h"}, "DestinationRepository: Full destination repository path."},
        {"share", {"-h"}, "Create a link in one repository to files in another repository in the same\nbranch."},
        {"share", {"Main/src", "-h"}, "-r:   Recursively share all files and subrepositories"},
        {"bs", {"-h"}, "Break a link between shared files."},
        {"rollback", {"-h"}, "Revert to a previous file version."},
        {"rbk", {"a", "-h"}, "-v:   File version to rollback to."},
    };
    for (const Row& row : rows) {
        bool ok = true;
        std::unique_ptr<CMOXCLICommand> command = Parsed(row.command, row.args, ok);
        EXPECT_FALSE(ok);
        // Help is read through a getter of its own; the refusals above read GetMessage. A text in
        // which the word USEROPTION appears fails the row.
        const std::string help = Text(command->GetHelpOutMessage());
        EXPECT_TRUE(Has(help, row.text)) << help;
        EXPECT_TRUE(Has(help, "\nSyntax:\ntmox ")) << help;
        EXPECT_FALSE(Has(help, "USEROPTION")) << help;
    }
}

// One command object is held at a time. Assigning the next parse result to command destroys the
// previous object, so the plain pointers rm, restore, share and rename are good only up to the
// next assignment. A new check on a command has to go before that point.
TEST_F(FileOpsParse, OptionsFillTheFields) {
    bool ok = false;
    // The item comes out as "sub/a.txt": the backslashes turn into slashes and the leading one
    // goes. The line also shows that -d may carry a value, as "-dyes" still sets the destroy flag.
    auto command = Parsed("rm", {"\\sub\\a.txt", "-pMain", "-bRel", "-f", "-q", "-xWork", "-dyes"}, ok);
    ASSERT_TRUE(ok) << Text(command->GetMessage());
    // The cast gives null when the factory built some other class for "rm", which the next line
    // reports before the fields are read.
    auto* rm = dynamic_cast<CMOXCLIRm*>(command.get());
    ASSERT_NE(nullptr, rm);
    EXPECT_EQ("sub/a.txt", Text(rm->Item()));
    EXPECT_TRUE(rm->Force() && rm->Quiet() && rm->Destroy());
    EXPECT_EQ("Work", Text(rm->ChangelistName()));
    EXPECT_EQ("Rel", Text(rm->Branch()));

    // -d needs no comment; "/" stays the repository itself.
    command = Parsed("rm", {"/", "-d"}, ok);
    ASSERT_TRUE(ok) << Text(command->GetMessage());
    EXPECT_EQ("/", Text(dynamic_cast<CMOXCLIRm*>(command.get())->Item()));

    // For restore -v means recursion, while rollback takes a version number with the same letter.
    // In "-ccback" the option -c is followed by a second c that announces the text, which leaves
    // "back" as the comment; "-c-" stands for no comment at all.
    command = Parsed("restore", {"*.c", "-v", "-ccback"}, ok);
    ASSERT_TRUE(ok) << Text(command->GetMessage());
    auto* restore = dynamic_cast<CMOXCLIRestore*>(command.get());
    EXPECT_TRUE(restore->Recursive());
    EXPECT_EQ("back", Text(restore->Comment()));

    // The first name is the source repository and the names after it are files. The quotes typed
    // around "b c.txt" are taken off and the space inside is kept.
    command = Parsed("share", {"\\Main\\src", "a.txt", "\"b c.txt\"", "-pMain/dst", "-bMain", "-r", "-c-"}, ok);
    ASSERT_TRUE(ok) << Text(command->GetMessage());
    auto* share = dynamic_cast<CMOXCLIShareFile*>(command.get());
    EXPECT_EQ("Main/src", Text(share->SourceRepository()));
    ASSERT_EQ(2u, share->Files().GetCount());
    // GetStringAt counts from 1, so with two files index 2 is the last one.
    EXPECT_EQ("b c.txt", Text(*share->Files().GetStringAt(2)));
    EXPECT_TRUE(share->Recursive());
    EXPECT_EQ("Main/dst", Text(share->DestinationRepository()));

    // A slash in place of file names means the whole repository, which shows as an empty file
    // list. It must not end up in the list as a file called "/".
    command = Parsed("breakshare", {"/", "-pMain/dst", "-bMain", "-c-"}, ok);
    ASSERT_TRUE(ok) << Text(command->GetMessage());
    EXPECT_EQ(0u, dynamic_cast<CMOXCLIBreakShare*>(command.get())->Files().GetCount());

    // Blanks around a name and around the comment are cut: " a.txt " gives "a.txt" and "  why  "
    // gives "why". With both -p and -b present there is no need for the metadata file.
    command = Parsed("rename", {" a.txt ", "b.txt", "-pMain", "-bMain", "-cc  why  "}, ok);
    ASSERT_TRUE(ok) << Text(command->GetMessage());
    auto* rename = dynamic_cast<CMOXCLIRename*>(command.get());
    EXPECT_EQ("a.txt", Text(rename->CurrentName()));
    EXPECT_EQ("why", Text(rename->Comment()));
    EXPECT_FALSE(rename->TakenFromMetadata());
}

TEST_F(FileOpsParse, RenameAndMoveTakeTheBranchAndRepositoryFromTheMetadataFile) {
    CMOXClientHiddenFile metadata(CZQString(m_folder.path().c_str()));
    // Takes the branch first and the repository second. It has to be written before the first
    // command is built, since that is when the file is read.
    ASSERT_TRUE(metadata.CreateHiddenFile("Rel", "Main/src", "MID", 7));
    InFolder here(m_folder.path());
    ASSERT_TRUE(here.ok());
    bool ok = false;
    auto command = Parsed("rename", {"a.txt", "b.txt", "-q"}, ok);
    ASSERT_TRUE(ok) << Text(command->GetMessage());
    auto* rename = dynamic_cast<CMOXCLIRename*>(command.get());
    EXPECT_EQ("Rel", Text(rename->Branch()));
    EXPECT_EQ("Main/src", Text(rename->Repository()));
    EXPECT_TRUE(rename->TakenFromMetadata());

    // What is missing is filled in one value at a time: the repository comes from the option as
    // "Main/other", the branch still comes from the file as "Rel". The reverse, -b without -p, is
    // refused, as the rename and move rows of the refusal table show.
    command = Parsed("rename", {"a.txt", "b.txt", "-pMain/other", "-q"}, ok);
    ASSERT_TRUE(ok) << Text(command->GetMessage());
    rename = dynamic_cast<CMOXCLIRename*>(command.get());
    EXPECT_EQ("Rel", Text(rename->Branch()));
    EXPECT_EQ("Main/other", Text(rename->Repository()));

    command = Parsed("move", {"a.txt", "Main/dst", "-q"}, ok);
    ASSERT_TRUE(ok) << Text(command->GetMessage());
    auto* move = dynamic_cast<CMOXCLIMove*>(command.get());
    EXPECT_EQ("Main/src", Text(move->SourceRepository()));
    EXPECT_EQ("Rel", Text(move->Branch()));
    EXPECT_TRUE(move->TakenFromMetadata());

    // Given both, the metadata file is not used.
    command = Parsed("move", {"a.txt", "Main/dst", "-pMain/x", "-bMain", "-q"}, ok);
    ASSERT_TRUE(ok) << Text(command->GetMessage());
    EXPECT_FALSE(dynamic_cast<CMOXCLIMove*>(command.get())->TakenFromMetadata());
}

// ---------------------------------------------------------------- end to end

// What share, breakshare, rollback and resetmainlinesecurity send, byte for
// byte.
TEST(FileOpRequests, OnTheWire) {
    // Declared ahead of the server so that it is destroyed after it, as locals go in reverse
    // order.
    tmoxtest::TempHome home;
    const tmoxtest::RecordedServer server(
        {"--line", "mainline Main MID-7", "--line", "file Main/src/a.txt text 1 1000 one\\n", "--line",
         "file Main/src/b.txt text 1 1000 bee\\n", "--line", "file Main/src/a.txt text 2 2000 two\\n",
         "--line", "repo Main/dst"});
    ASSERT_TRUE(server.Started()) << server.Error();
    // The reference is borrowed from the server object and may be used just as long as that lives.
    const auto& record = server.Record();
    // The order matters twice over: a file must be shared before its share can be broken, and the
    // recorded requests are compared in the order they were sent. The exit codes are not looked
    // at, because this test judges the bytes sent and not the answers.
    server.Tmox({"share", "Main/src", "a.txt", "b.txt", "-pMain/dst", "-bMain", "-ccshared"});
    server.Tmox({"share", "Main/src", "-pMain/dst", "-bMain", "-r", "-c-"});
    server.Tmox({"breakshare", "b.txt", "-pMain/dst", "-bMain", "-c-"});
    server.Tmox({"breakshare", "/", "-pMain/dst", "-bMain", "-r", "-c-"});
    // A file argument goes as it was typed, in one request for the repository.
    server.Tmox({"breakshare", "src/a.txt", "-pMain", "-bMain", "-c-"});
    // Rollback asks before it sends, so it runs on a terminal and gets its "y" once the question
    // has appeared. Without the yes there would be no request to compare.
    tmoxtest::RunOnTerminal(server.Args({"rollback", "a.txt", "-pMain/src", "-bMain", "-v1", "-ccback"}),
                            "? [Y/N]", "y\n");
    // This command takes its confirmation from piped input, so no terminal is needed here.
    tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), server.Args({"resetmainlinesecurity", "Main"}), "y\n");
    // Neighbouring literals with no comma between them are joined by the language, so the first
    // two lines form one entry. The list has two entries, one for each share command above. A
    // comma added or lost would change the count and fail the comparison.
    const std::vector<std::string> sentShareFile = {
        "080000004d61696e2f737263080000004d61696e2f647374040000004d61696e0200000005000000612e747874050000"
            "00622e7478740600000073686172656400",
        "080000004d61696e2f737263080000004d61696e2f647374040000004d61696e000000000000000001",
    };
    // Requests are picked out by type, so each kind is held against its own list. How requests of
    // different types follow one another is not tested.
    EXPECT_EQ(sentShareFile, record.All(CMOXRequestShareFile::kType));
    // Three entries for the three breakshare commands: one file, the whole repository with its
    // children, and the file argument that has a folder in it.
    const std::vector<std::string> sentBreakShareFile = {
        "080000004d61696e2f647374040000004d61696e0100000005000000622e7478740000000000",
        "080000004d61696e2f647374040000004d61696e000000000000000001",
        "040000004d61696e040000004d61696e01000000090000007372632f612e7478740000000000",
    };
    EXPECT_EQ(sentBreakShareFile, record.All(CMOXRequestBreakShareFile::kType));
    const std::vector<std::string> sentRollbackFile = {
        "05000000612e747874080000004d61696e2f737263040000004d61696e040000006261636b0100000031",
    };
    EXPECT_EQ(sentRollbackFile, record.All(CMOXRequestRollbackFile::kType));
    const std::vector<std::string> sentResetSecurityForBaseRepo = {
        "040000004d61696e",
    };
    EXPECT_EQ(sentResetSecurityForBaseRepo, record.All(CMOXRequestResetSecurityForBaseRepo::kType));
}

// What rm and restore send, byte for byte: a named item's removal, the
// listing a pattern asks for and a removal per match, a destroy, the
// restores of a pattern's removed files, and a repository's removal and
// restore.
TEST(RmRestoreRequests, OnTheWire) {
    tmoxtest::TempHome home;
    const tmoxtest::RecordedServer server(
        {"--line", "mainline Main MID-7", "--line", "file Main/a.txt text 1 1000 one\\n", "--line",
         "file Main/src/b.txt text 1 1000 bee\\n", "--line", "file Main/src/c.txt text 1 1000 sea\\n",
         "--line", "file Main/d.o text 1 0 d"});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    // Each restore needs an earlier removal to undo, so the rows cannot be reordered freely. In
    // Main/src the pattern *.txt matches b.txt and c.txt, so the removal commands lead to 1 + 2 +
    // 1 + 1 = 5 requests and the restore commands to 2 + 1 + 1 = 4.
    const std::vector<std::vector<std::string>> runs = {
        {"rm", "a.txt", "-pMain", "-bMain", "-ccgone"},
        {"rm", "*.txt", "-pMain/src", "-bMain", "-c-", "-f"},
        {"rm", "d.o", "-pMain", "-bMain", "-d", "-q"},
        {"restore", "*.txt", "-pMain/src", "-bMain", "-ccback", "-v"},
        {"restore", "a.txt", "-pMain", "-bMain", "-c-"},
        // A repository goes as its own path with an empty name.
        {"rm", "/", "-pMain/src", "-bMain", "-q", "-f"},
        {"restore", "/", "-pMain/src", "-bMain", "-c-"},
    };
    // Taken by value, because the full argument list is written back into the same variable and
    // the table is constant.
    for (std::vector<std::string> run : runs) {
        run = server.Args(run);
        tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), run);
    }
    // The removals name this computer.
    const std::string host = tmoxtest::MachineHex();
    // Two listings for seven commands: the two that name a pattern ask the server which files
    // match, while those with a plain name or "/" send their request without one.
    const std::vector<std::string> listings = {
        "000000080000004d61696e2f737263040000004d61696e050000002a2e74787400000000000000000000000000000000"
            "00000000000100000000000000000000",
        "010000080000004d61696e2f737263040000004d61696e050000002a2e74787400000000000000000000000000000000"
            "00000000000100000000010000000000",
    };
    EXPECT_EQ(listings, record.All(CMOXRequestGetFileList::kType));
    // The two pattern matches are separate requests that carry the same options, in the order
    // b.txt, c.txt. The computer's own part is put in between the fixed parts while the test runs,
    // so the expectation holds on whichever machine the test is started.
    const std::vector<std::string> removals = {
        "040000004d61696e040000004d61696e05000000612e747874" + host +
            "0000000000ffffffffffffffffffffffffffffffff020004000000676f6e650000",
        "040000004d61696e080000004d61696e2f73726305000000622e747874" + host +
            "0000000000ffffffffffffffffffffffffffffffff0200000000000200",
        "040000004d61696e080000004d61696e2f73726305000000632e747874" + host +
            "0000000000ffffffffffffffffffffffffffffffff0200000000000200",
        "040000004d61696e040000004d61696e03000000642e6f" + host +
            "0000000000ffffffffffffffffffffffffffffffff0200000000000100",
        "040000004d61696e080000004d61696e2f73726300000000" + host +
            "0000000000ffffffffffffffffffffffffffffffff0200000000000200",
    };
    EXPECT_EQ(removals, record.All(CMOXRequestDeleteFileOrDirectory::kType));
    // Unlike the removals, these entries have no part that depends on the computer, so they are
    // plain constants.
    const std::vector<std::string> restores = {
        "05000000622e747874040000004d61696e080000004d61696e2f737263040000006261636b01",
        "05000000632e747874040000004d61696e080000004d61696e2f737263040000006261636b01",
        "05000000612e747874040000004d61696e040000004d61696e0000000000",
        "00000000040000004d61696e080000004d61696e2f7372630000000000",
    };
    EXPECT_EQ(restores, record.All(CMOXRequestUndeleteFileOrDirectory::kType));
}

// What rename and move send, byte for byte: a file's and a repository's
// rename, a shared file's rename confirmed after its refusal, and the moves
// of a file and of a repository.
TEST(RenameMoveRequests, OnTheWire) {
    tmoxtest::TempHome home;
    const tmoxtest::RecordedServer server(
        {"--line", "mainline Main MID-7", "--line", "file Main/a.txt text 1 1000 one\\n", "--line",
         "file Main/src/b.txt text 1 1000 bee\\n", "--line", "repo Main/dst", "--line", "repo Main/old"});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    // Later rows use what earlier ones made: a2.txt and new exist only after their renames, and
    // b.txt is in Main/dst only after the share. Moving a row up would send a different set of
    // requests or have them refused.
    const std::vector<std::vector<std::string>> runs = {
        {"rename", "a.txt", "a2.txt", "-pMain", "-bMain", "-ccnew name"},
        {"rename", "old", "new", "-pMain", "-bMain", "-c-"},
        {"share", "Main/src", "b.txt", "-pMain/dst", "-bMain", "-c-"},
        {"rename", "b.txt", "b2.txt", "-pMain/dst", "-bMain", "-c-", "-q"},
        {"move", "a2.txt", "Main/dst", "-pMain", "-bMain", "-ccmoved"},
        {"move", "new", "Main/dst", "-pMain", "-bMain", "-c-"},
    };
    for (const auto& run : runs) server.Tmox(run);
    // This piece differs from one computer to the next, so it is worked out at run time and placed
    // inside each expected rename and move.
    const std::string host = tmoxtest::MachineHex();
    // Four entries for three rename commands. The shared b.txt is sent twice: the first request is
    // refused because of the share, and with -q the command repeats it without asking. The two
    // differ in nothing but their last two digits, 01 and then 00.
    const std::vector<std::string> renames = {
        "040000004d61696e040000004d61696e05000000612e747874" + host +
            "0000000000ffffffffffffffffffffffffffffffff0300080000006e6577206e616d650600000061322e74787401",
        "040000004d61696e040000004d61696e030000006f6c64" + host +
            "0000000000ffffffffffffffffffffffffffffffff030000000000030000006e657701",
        "040000004d61696e080000004d61696e2f64737405000000622e747874" + host +
            "0000000000ffffffffffffffffffffffffffffffff0300000000000600000062322e74787401",
        "040000004d61696e080000004d61696e2f64737405000000622e747874" + host +
            "0000000000ffffffffffffffffffffffffffffffff0300000000000600000062322e74787400",
    };
    EXPECT_EQ(renames, record.All(CMOXRequestRenameFileOrRepo::kType));
    const std::vector<std::string> moves = {
        "040000004d61696e040000004d61696e0600000061322e747874" + host +
            "0000000000ffffffffffffffffffffffffffffffff0d00050000006d6f76656400080000004d61696e2f647374",
        "040000004d61696e040000004d61696e030000006e6577" + host +
            "0000000000ffffffffffffffffffffffffffffffff0d000000000000080000004d61696e2f647374",
    };
    EXPECT_EQ(moves, record.All(CMOXRequestMoveFileOrRepo::kType));
}

// Every test gets a server, a home and two folders of its own, so nothing one test changes on the
// server reaches another. A test starts the server with the contents it needs, runs the real
// program against it, and then reads the result back through ls or get.
class FileOpsTest : public ::testing::Test {
protected:
    // Has to come before the first run, because Args puts the started server's port into the
    // command line. The mainline is declared ahead of the caller's lines, which place their files
    // and repositories below it, and each line is passed behind a --line of its own.
    void Start(std::vector<std::string> lines) {
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-7"};
        for (const std::string& line : lines) {
            args.push_back("--line");
            args.push_back(line);
        }
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    // The command goes in front of the caller's arguments, and the server address and login go
    // behind them, which leaves names such as "a.txt" in the first places where the parser wants
    // them. The vector is a copy, so the caller's list stays unchanged.
    std::vector<std::string> Args(const char* command, std::vector<std::string> args) {
        args.insert(args.begin(), command);
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return args;
    }
    // Input is what a script would pipe in. When it is left out the program gets an empty text, so
    // a question finds no answer; a rename of a shared file then ends as aborted.
    tmoxtest::ProgramResult Run(const char* command, std::vector<std::string> args, const std::string& input = "") {
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), Args(command, args), input);
    }
    // tmox run with the current directory at folder.
    tmoxtest::ProgramResult RunIn(const std::string& folder, const char* command, std::vector<std::string> args) {
        // The shell that changes folder is a child process, so the test program stays where it is.
        // "sh" fills $0, the folder is $1 and is shifted away, and exec replaces the shell with
        // tmox, so the exit code is the program's own. The quotes keep arguments with blanks
        // whole, and && keeps tmox from starting in the wrong folder when cd fails.
        std::vector<std::string> all = {"-c", "cd \"$1\" && shift && exec \"$@\"", "sh", folder,
                                        tmoxtest::TmoxProgramPath()};
        for (const std::string& a : Args(command, args)) all.push_back(a);
        return tmoxtest::RunProgram("/bin/sh", all);
    }
    // For a prompt that has to be met on a terminal: the answer belongs to the given question, and
    // what the user would see is read from out.
    tmoxtest::ProgramResult Terminal(const char* command, std::vector<std::string> args, const std::string& question,
                                     const std::string& answer) {
        return tmoxtest::RunOnTerminal(Args(command, args), question, answer);
    }
    // Takes several questions with their answers, for a command that asks more than once.
    tmoxtest::ProgramResult Terminal(const char* command, std::vector<std::string> args,
                                     const std::vector<std::pair<std::string, std::string>>& answers) {
        return tmoxtest::RunOnTerminal(Args(command, args), answers);
    }
    // The listing of one repository (exit code checked by the caller through ok).
    std::string Listing(const std::string& repository, bool& ok) {
        // A failed listing is a valid outcome here, since it is how a test sees that a repository
        // is gone. The branch is fixed to Main, so changes on other branches would not show.
        auto r = Run("ls", {"-p" + repository, "-bMain"});
        ok = r.exitCode == 0;
        return r.out;
    }
    // For repositories that must exist: a listing that fails is reported as a test failure at
    // once, so an empty text is not mistaken for a repository without the file.
    std::string Listing(const std::string& repository) {
        bool ok = false;
        std::string out = Listing(repository, ok);
        EXPECT_TRUE(ok) << repository;
        return out;
    }

    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::TempDir m_other;
    // Last among the members and so the first to be destroyed, while the home and the folders are
    // still there.
    tmoxtest::DevServer m_server;
};

// These classes add nothing to the fixture; they give the tests of each command family a group
// name of their own.
class RmRestoreTest : public FileOpsTest {};
class RenameMoveTest : public FileOpsTest {};
class ShareTest : public FileOpsTest {};
class RollbackTest : public FileOpsTest {};

// The steps build on one another, and the state of each file at every point decides what the next
// command may answer. Restoring a file that is not removed fails, and the test uses that several
// times to find out whether a file is in place.
TEST_F(RmRestoreTest, RemovedFilesAndRepositoriesComeBackOnlyWhenRemoved) {
    Start({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n", "file Main/c.o text 1 0 c",
           "file Main/d.o text 1 0 d", "file Main/sub/x.txt text 1 0 x"});
    auto r = Run("rm", {"a.txt", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.out);
    // restore asks for its comment even in a script.
    r = Run("restore", {"a.txt", "-pMain", "-bMain"}, "back\n");
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.err, "Comment for restore: ")) << r.err;
    // The file came back in the step before, so a second restore has nothing to undo and must say
    // so.
    r = Run("restore", {"a.txt", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "File not removed")) << r.err;

    // Wildcards: every matching file is removed; restore takes only the
    // removed ones (d.o is back already, so trying it again would fail).
    r = Run("rm", {"*.o", "-pMain", "-bMain", "-q"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(0, Run("restore", {"d.o", "-pMain", "-bMain", "-c-"}).exitCode);
    // c.o is removed already: rm sends it all the same, the server refuses
    // it, and the first refusal ends the command before d.o, which stays.
    r = Run("rm", {"*.o", "-pMain", "-bMain", "-q"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("The file is removed already: Main/c.o.\n", r.err);
    EXPECT_EQ("", r.out);
    // A failed restore is the proof that d.o was not removed: had the pattern gone on after c.o
    // was refused, this would succeed.
    EXPECT_EQ(1, Run("restore", {"d.o", "-pMain", "-bMain", "-c-"}).exitCode);
    // At this point c.o is removed and d.o is in place. The pattern succeeds because it leaves d.o
    // out; the next line tries c.o once more and must fail, which shows that it came back.
    r = Run("restore", {"*.o", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(1, Run("restore", {"c.o", "-pMain", "-bMain", "-c-"}).exitCode);

    // A repository with files needs -f.
    r = Run("rm", {"sub", "-pMain", "-bMain", "-q"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "A repository that contains files and/or child repositories cannot be removed")) << r.err;
    // The refused removal must leave the contents alone, which the exit code by itself would not
    // show.
    EXPECT_TRUE(Has(Listing("Main/sub"), "x.txt"));
    r = Run("rm", {"sub", "-pMain", "-bMain", "-q", "-f"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    // Starts as true so that the listing has to turn it off. The form with ok is needed, because
    // the other one would report the missing repository as a failure.
    bool listed = true;
    Listing("Main/sub", listed);
    EXPECT_FALSE(listed);
    r = Run("restore", {"sub", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(Listing("Main/sub"), "x.txt"));

    // Refusals name their reason.
    struct Row {
        std::vector<std::string> args;
        const char* text;
    } refusals[] = {
        {{"missing.txt", "-pMain", "-bMain", "-q"}, "File or repository not found: Main/missing.txt"},
        {{"/", "-pMain", "-bMain", "-q", "-f"}, "Not allowed to remove root repository of the mainline branch"},
        {{"a.txt", "-pMain", "-bOther", "-q"}, "Other - Branch not found: Other"},
        {{"a.txt", "-pNowhere", "-bMain", "-q"}, "Unable to find mainline Nowhere with branch Main."},
    };
    // The rows are run one after the other on the same server, which works because each is refused
    // and changes nothing. The second one shows that -f, enough for a repository with files, still
    // does not remove the mainline's root.
    for (const Row& row : refusals) {
        r = Run("rm", row.args);
        EXPECT_EQ(1, r.exitCode) << row.text;
        EXPECT_TRUE(Has(r.err, row.text)) << r.err;
    }

    // With -x the removal becomes a changelist action: the file stays.
    r = Run("rm", {"b.txt", "-pMain", "-bMain", "-q", "-xWork"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    // The exit code 1 says that b.txt was never removed, so the action is still waiting in the
    // changelist.
    EXPECT_EQ(1, Run("restore", {"b.txt", "-pMain", "-bMain", "-c-"}).exitCode);

    // A destroyed file cannot be restored.
    EXPECT_EQ(0, Run("rm", {"a.txt", "-pMain", "-bMain", "-d", "-q"}).exitCode);
    r = Run("restore", {"a.txt", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "not found")) << r.err;
    EXPECT_FALSE(Has(Listing("Main"), "a.txt"));
}

// A repository named from a working folder (its local folder, or "/" in
// its own folder) is removed and restored as its own path with an empty
// name. (Once removed, its own folder is no working folder the server
// knows: "/" is restored with -p.)
TEST_F(RmRestoreTest, ARepositoryGoesAsItsOwnPathWithAnEmptyName) {
    // The recorder's arguments must be on the server's command line from the start, so this test
    // puts the list together itself instead of calling Start.
    tmoxtest::RequestRecord record;
    std::vector<std::string> args = record.ServerArgs();
    args.insert(args.end(), {"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                             "file Main/a.txt text 1 1000 one\\n", "--line", "file Main/sub/x.txt text 1 0 x",
                             "--line", "workdir ann Main Main " + m_work.path()});
    ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    // Brings down the sub folder as well, which has to exist locally before a command can be run
    // inside it.
    ASSERT_EQ(0, Run("get", {"/", "-pMain", "-bMain", "-r"}).exitCode);
    struct Row {
        std::string folder;  // where rm runs
        std::vector<std::string> rm, restore;
    } rows[] = {{m_work.path(), {"sub"}, {"sub"}}, {m_work.file("sub"), {"/"}, {"/", "-pMain/sub", "-bMain"}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rm.front() + " in " + row.folder);
        // Copies, because the shared options are added to them. The removal needs -f since sub
        // holds x.txt; the restore takes no such option.
        std::vector<std::string> rm = row.rm, restore = row.restore;
        rm.insert(rm.end(), {"-c-", "-f"});
        restore.push_back("-c-");
        auto r = RunIn(row.folder, "rm", rm);
        ASSERT_EQ(0, r.exitCode) << r.err;
        // The newest request of the type is read, so the second row does not see the first row's
        // removal. Both ways of naming the repository, "sub" from its parent and "/" from inside,
        // must arrive as the path "Main/sub" with an empty name.
        CMOXRequestDeleteFileOrDirectory removal;
        ASSERT_TRUE(record.ReadLast(CMOXRequestDeleteFileOrDirectory::kType, removal));
        EXPECT_STREQ("Main/sub", removal.m_event.m_repository.GetSafeStringPtr());
        EXPECT_STREQ("", removal.m_event.m_name.GetSafeStringPtr());
        bool listed = true;
        Listing("Main/sub", listed);
        EXPECT_FALSE(listed);
        // The restore runs in the parent's folder for both rows. In the second, "/" alone would
        // mean Main there, so the row names Main/sub with -p.
        r = RunIn(m_work.path(), "restore", restore);
        ASSERT_EQ(0, r.exitCode) << r.err;
        CMOXRequestUndeleteFileOrDirectory restored;
        ASSERT_TRUE(record.ReadLast(CMOXRequestUndeleteFileOrDirectory::kType, restored));
        EXPECT_STREQ("Main/sub", restored.m_repository.GetSafeStringPtr());
        EXPECT_STREQ("", restored.m_name.GetSafeStringPtr());
        EXPECT_TRUE(Has(Listing("Main/sub"), "x.txt"));
    }
}

// Turning down the destroy counts as success: the exit code is 0 and the file stays. Rollback
// differs, as a "no" there ends with 1.
TEST_F(RmRestoreTest, DestroyAsksFirst) {
    Start({"file Main/a.txt text 1 1000 one\\n"});
    auto r = Terminal("rm", {"a.txt", "-pMain", "-bMain", "-d"}, "There is no undo available. (y/n): ", "n\n");
    EXPECT_EQ(0, r.exitCode) << r.out;
    EXPECT_FALSE(Has(r.out, "Comment for rm")) << r.out;
    // A "no" leaves the file and says nothing more.
    EXPECT_FALSE(Has(r.out, "not destroyed")) << r.out;
    EXPECT_TRUE(Has(Listing("Main"), "a.txt"));
    r = Run("rm", {"a.txt", "-pMain", "-bMain", "-d"}, "n\n");
    EXPECT_EQ(0, r.exitCode);
    // The whole output is compared, so the question must be the one thing printed when the answer
    // comes through a pipe.
    EXPECT_EQ("Are you sure you want to destroy this item?\nThere is no undo available. (y/n): ", r.out);
    EXPECT_EQ("", r.err);
    EXPECT_TRUE(Has(Listing("Main"), "a.txt"));
    r = Terminal("rm", {"a.txt", "-pMain", "-bMain", "-d"}, "There is no undo available. (y/n): ", "y\n");
    EXPECT_EQ(0, r.exitCode) << r.out;
    EXPECT_FALSE(Has(Listing("Main"), "a.txt"));
}

TEST_F(RenameMoveTest, FilesAndRepositoriesChangeNameAndPlace) {
    // One server is used for the whole chain: a.txt becomes z.txt and moves to dst, sub becomes
    // sub2 and follows it. The later names are valid only because the earlier steps worked.
    Start({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n",
           "file Main/sub/x.txt text 1 0 x", "repo Main/dst", "workdir ann Main Main " + m_work.path()});
    auto r = Run("rename", {"a.txt", "z.txt", "-pMain", "-bMain", "-q"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.out);
    std::string listing = Listing("Main");
    EXPECT_TRUE(Has(listing, "z.txt"));
    EXPECT_FALSE(Has(listing, "a.txt"));

    // b.txt exists already, so the rename is refused and z.txt keeps its name for the move further
    // down.
    r = Run("rename", {"z.txt", "b.txt", "-pMain", "-bMain", "-q"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "A file with the same name already exists in this repository.")) << r.err;

    r = Run("rename", {"sub", "sub2", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(Listing("Main/sub2"), "x.txt"));

    r = Run("move", {"z.txt", "Main/dst", "-pMain", "-bMain", "-q"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(Listing("Main/dst"), "z.txt"));
    EXPECT_FALSE(Has(Listing("Main"), "z.txt"));

    // A moved repository keeps its own name below the destination, so sub2 is found at
    // Main/dst/sub2 together with its files.
    r = Run("move", {"sub2", "Main/dst", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(Listing("Main/dst/sub2"), "x.txt"));

    // Main/dst/sub2 now lies inside dst, so this move would put the repository into itself.
    r = Run("move", {"dst", "Main/dst/sub2", "-pMain", "-bMain", "-q"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "Destination is a child of source.")) << r.err;

    // A rename with -x waits in the changelist.
    r = Run("rename", {"b.txt", "c.txt", "-pMain", "-bMain", "-q", "-xWork"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    // The old name is still listed, because the rename has not been carried out yet.
    EXPECT_TRUE(Has(Listing("Main"), "b.txt"));
}

TEST_F(RenameMoveTest, WithoutOptionsTheWorkingDirectoryNamesThePlace) {
    Start({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n", "repo Main/dst",
           "workdir ann Main Main " + m_work.path()});
    // get writes the working directory's metadata file.
    auto r = Run("get", {"/", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // Has to run inside the folder: with neither -p nor -b the branch and repository can come from
    // nothing but the metadata file found there.
    r = RunIn(m_work.path(), "rename", {"a.txt", "y.txt", "-q"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(Listing("Main"), "y.txt"));
    r = RunIn(m_work.path(), "move", {"y.txt", "Main/dst", "-q"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(Listing("Main/dst"), "y.txt"));

    // Elsewhere there is no metadata file to read.
    r = RunIn(m_other.path(), "rename", {"b.txt", "c.txt", "-q"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "the hidden file was not found, please specify a repository path\nand branch.")) << r.err;
    // A copied metadata file names a working directory that is not this one.
    m_other.write(".MyMOXServerInfo", tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo")));
    // This time a metadata file is found and read, so the command gets past the message above. The
    // refusal comes from a later check, that the folder it runs in is the working directory.
    r = RunIn(m_other.path(), "rename", {"b.txt", "c.txt", "-q"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "Current directory is not defined as the working directory")) << r.err;
    // Neither of the two refused renames may have reached the file.
    EXPECT_TRUE(Has(Listing("Main"), "b.txt"));
}

// rm, rename and move act on the server only: whatever the local copy's state
// (edited or not, writable or read-only) and whatever the answer, the copy
// keeps its bytes and mode and the metadata file keeps every line.
TEST_F(RenameMoveTest, LocalCopiesAndMetadataStayAsTheyWere) {
    // One row for each way to run a command. "@.new" in the arguments stands for the file's own
    // name with ".new" behind it, since the file differs from run to run.
    struct Command {
        const char* name;
        std::vector<std::string> args;  // after the file name
        const char* answer;             // on a terminal when set
    } commands[] = {
        {"rm", {"-q"}, nullptr},
        {"rm", {"-d", "-pMain", "-bMain"}, "y\n"},
        {"rm", {"-d", "-pMain", "-bMain"}, "n\n"},
        {"rename", {"@.new", "-q"}, nullptr},
        {"move", {"Main/dst", "-q"}, nullptr},
    };
    struct State {
        bool edited;
        bool writable;
    } states[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    std::vector<std::string> lines = {"repo Main/dst", "workdir ann Main Main " + m_work.path()};
    // Five commands in four states make 20 runs. Each has a file of its own, so a removal or
    // rename in one run cannot spoil the next.
    const size_t nc = sizeof commands / sizeof commands[0], ns = sizeof states / sizeof states[0];
    // Command 3 in state 0 gives "f30.txt". The names stay distinct as long as the state index has
    // one digit, because the last digit then tells the states apart.
    auto name = [](size_t c, size_t s) { return "f" + std::to_string(c) + std::to_string(s) + ".txt"; };
    for (size_t c = 0; c < nc; ++c)
        for (size_t s = 0; s < ns; ++s) lines.push_back("file Main/" + name(c, s) + " text 1 1000 server\\n");
    Start(lines);
    // Fetches all the copies in one go and writes the metadata lines that every run is compared
    // with.
    auto r = Run("get", {"/", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    for (size_t c = 0; c < nc; ++c) {
        for (size_t s = 0; s < ns; ++s) {
            const Command& cmd = commands[c];
            const State& st = states[s];
            const std::string file = name(c, s);
            SCOPED_TRACE(std::string(cmd.name) + " " + file + (st.edited ? " edited" : " unedited") +
                         (st.writable ? " writable" : " read-only") + (cmd.answer ? std::string(" answer ") + cmd.answer : ""));
            const std::string path = m_work.file(file);
            // The copy is made writable before the edit, since an ordinary user could not write to
            // a read-only file. The mode the run really needs is set afterwards.
            if (st.edited) {
                ::chmod(path.c_str(), 0644);
                m_work.write(file, "the user's edit\n");
            }
            ::chmod(path.c_str(), st.writable ? 0644 : 0444);
            // Read after the state has been prepared and before the command runs, so a difference
            // found later can come from the command alone.
            const std::string bytes = tmoxtest::TempDir::read(path);
            const std::string metadata = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo"));
            std::vector<std::string> args = {file};
            for (const std::string& a : cmd.args) args.push_back(a == "@.new" ? file + ".new" : a);
            // The destroy rows ask a question and so run on a terminal. That runs in the test's
            // own folder, which is why those rows carry -p and -b while the others take the place
            // from the metadata file in the working folder.
            if (cmd.answer) {
                r = Terminal(cmd.name, args, "There is no undo available. (y/n): ", cmd.answer);
            } else {
                r = RunIn(m_work.path(), cmd.name, args);
            }
            // One check serves every row, since a destroy that was answered with "n" ends with 0
            // too.
            EXPECT_EQ(0, r.exitCode) << r.out << r.err;
            EXPECT_EQ(bytes, tmoxtest::TempDir::read(path));
            EXPECT_EQ(!st.writable, IsReadOnly(path));
            EXPECT_EQ(metadata, tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo")));
            // The rename happens on the server, so no local file may turn up under the new name.
            EXPECT_FALSE(Exists(m_work.file(file + ".new")));
        }
    }
    // The server did what was asked: the listing shows the renames and moves.
    const std::string listing = Listing("Main");
    // The first index is the row in commands: 0 removed, 2 destroy answered with "n", 3 renamed, 4
    // moved. A row added in the middle would shift these numbers. The listing is checked for state
    // 0 as a sample.
    EXPECT_TRUE(Has(listing, name(3, 0) + ".new")) << listing;
    EXPECT_FALSE(Has(listing, name(0, 0))) << listing;
    EXPECT_TRUE(Has(listing, name(2, 0))) << listing;  // destroy refused
    EXPECT_TRUE(Has(Listing("Main/dst"), name(4, 0)));
}

TEST_F(ShareTest, SharedFilesRenameTogetherUntilTheShareIsBroken) {
    Start({"file Main/src/a.txt text 1 1000 one\\n", "file Main/src/b.txt text 1 1000 bee\\n",
           "file Main/src/deep/c.txt text 1 0 c", "repo Main/dst", "workdir ann Main Main/dst " + m_work.path()});
    auto r = Run("share", {"Main/src", "a.txt", "-pMain/dst", "-bMain", "-c-"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.out);
    EXPECT_TRUE(Has(Listing("Main/dst"), "a.txt"));

    // Renaming a shared file asks first; a script answers no.
    r = Run("rename", {"a.txt", "a2.txt", "-pMain/dst", "-bMain", "-c-"});
    // The file is still shared and nobody answers, so the rename must end with 1 and change
    // nothing; the next step renames the same a.txt again.
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "Rename aborted.")) << r.err;
    r = Terminal("rename", {"a.txt", "a2.txt", "-pMain/dst", "-bMain", "-c-"}, "[Y/N]: ", "y\n");
    EXPECT_EQ(0, r.exitCode) << r.out;
    EXPECT_TRUE(Has(r.out, "Renaming this file will cause all shares in this branch to use the same name.")) << r.out;
    // One yes renames the file in both repositories, as they share it.
    EXPECT_TRUE(Has(Listing("Main/src"), "a2.txt"));
    EXPECT_TRUE(Has(Listing("Main/dst"), "a2.txt"));

    r = Run("breakshare", {"a2.txt", "-pMain/dst", "-bMain", "-c-"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    // A second break of the same file, through the shortcut, shows that the first one took effect.
    r = Run("bs", {"a2.txt", "-pMain/dst", "-bMain", "-c-"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "The file is not shared: Main/dst/a2.txt")) << r.err;
    // No answer is supplied here either, and a question would end in "Rename aborted." as it did
    // above. The exit code 0 therefore shows that an unshared file is renamed without asking, and
    // the source keeps a2.txt.
    r = Run("rename", {"a2.txt", "a3.txt", "-pMain/dst", "-bMain", "-c-"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(Listing("Main/src"), "a2.txt"));

    // The whole repository, with its children.
    r = Run("share", {"Main/src", "-pMain/dst", "-bMain", "-r"}, "whole\n");
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.err, "Comment for share file: ")) << r.err;
    // A whole repository is placed below the destination under its own name, so the files are
    // found in Main/dst/src and, because of -r, in Main/dst/src/deep.
    EXPECT_TRUE(Has(Listing("Main/dst/src"), "b.txt"));
    EXPECT_TRUE(Has(Listing("Main/dst/src/deep"), "c.txt"));
    // Main/dst/src exists from the step before, so sharing the same repository again runs into its
    // own result.
    r = Run("share", {"Main/src", "-pMain/dst", "-bMain", "-c-"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "Sharing failed because one or more of the selected files conflicts")) << r.err;
    r = Run("breakshare", {"/", "-pMain/dst/src", "-bMain", "-r", "-c-"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    // Asks for the child by itself: that nothing shared is left in it shows that -r above went
    // down into deep.
    r = Run("breakshare", {"/", "-pMain/dst/src/deep", "-bMain", "-c-"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "No shared files")) << r.err;

    r = Run("share", {"Main/src", "nothere.txt", "-pMain/dst", "-bMain", "-c-"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "File not found: Main/src/nothere.txt")) << r.err;

    // In the working directory the destination and branch come from it.
    ASSERT_EQ(0, Run("get", {"/", "-pMain/dst", "-bMain"}).exitCode);
    // Works because b.txt has so far been shared into Main/dst/src and not into Main/dst itself,
    // so there is no file of that name in the way.
    r = RunIn(m_work.path(), "share", {"Main/src", "b.txt", "-c-"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(Listing("Main/dst"), "b.txt"));
}

TEST_F(RollbackTest, AnEarlierContentBecomesTheNewestVersionAfterAYes) {
    Start({"file Main/a.txt text 1 1000 one\\n", "file Main/a.txt text 2 2000 two\\n",
           "file Main/a.txt text 3 3000 three\\n", "workdir ann Main Main " + m_work.path()});
    // Without -v nothing is asked.
    auto r = Run("rollback", {"a.txt", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "Missing version number to rollback to.")) << r.err;
    EXPECT_FALSE(Has(r.err, "Are you sure")) << r.err;

    // "n" sends nothing, prints nothing and fails.
    r = Terminal("rollback", {"a.txt", "-pMain", "-bMain", "-c-", "-v1"}, "? [Y/N]", "n\n");
    EXPECT_EQ(1, r.exitCode) << r.out;
    EXPECT_TRUE(Has(r.out, "Are you sure you want to rollback file a.txt to the content")) << r.out;
    EXPECT_FALSE(Has(r.out, "error")) << r.out;
    EXPECT_FALSE(Has(r.out, "rolled back")) << r.out;
    // The same from a pipe, byte for byte: the question, then nothing.
    r = Run("rollback", {"a.txt", "-pMain", "-bMain", "-c-", "-v1"}, "n\n");
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("Are you sure you want to rollback file a.txt to the content \nof version 1? [Y/N]", r.out);
    EXPECT_EQ("", r.err);
    // Fetching the newest version after two refusals shows that neither "n" created a version: the
    // content is still that of version 3.
    ASSERT_EQ(0, Run("get", {"a.txt", "-pMain", "-bMain"}).exitCode);
    EXPECT_EQ("three\n", tmoxtest::TempDir::read(m_work.file("a.txt")));

    // Without -c the comment is asked for first and the confirmation second, so the pairs must
    // stand in that order.
    r = Terminal("rbk", {"a.txt", "-pMain", "-bMain", "-v1"}, {{"Comment for rollback file: ", "old\n"},
                                                               {"? [Y/N]", "y\n"}});
    EXPECT_EQ(0, r.exitCode) << r.out;
    ASSERT_EQ(0, Run("get", {"a.txt", "-pMain", "-bMain"}).exitCode);
    // The content of version 1 is now the newest one. The rollback added a version on top of the
    // three instead of cutting any off, which makes the current one number 4.
    EXPECT_EQ("one\n", tmoxtest::TempDir::read(m_work.file("a.txt")));

    // Both numbers depend on the rollback above: 4 is the version it created and so the current
    // one, and 9 does not exist. A further rollback put in before this table would make 4 an older
    // version and break its row.
    struct Row {
        const char* version;
        const char* text;
    } refusals[] = {
        {"9", "Invalid revision for rollback."},
        {"4", "Rollback to current version, nothing to rollback."},
    };
    for (const Row& row : refusals) {
        // The confirmation comes before either refusal, so each row needs its "y" to get as far as
        // the message it checks.
        r = Terminal("rollback", {"a.txt", "-pMain", "-bMain", "-c-", std::string("-v") + row.version}, "? [Y/N]",
                     "y\n");
        EXPECT_EQ(1, r.exitCode) << r.out;
        EXPECT_TRUE(Has(r.out, row.text)) << r.out;
    }
}

}  // namespace
