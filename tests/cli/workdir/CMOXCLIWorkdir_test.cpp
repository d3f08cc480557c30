// tmox workdir, rmworkdir, showworkdirs and workdirinfo: option lists parsed
// in the process, the listing format, and whole runs against the devserver.
#include "cli/CMOXCLIWorkdir.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestSetWorkDirectory.h"
#include "records/CMOXBranch.h"
#include "records/CMOXWorkingDirList.h"
#include "records/GetBranchForWorkingDirListObj.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

// Copies by length, not up to a zero byte, so a stray zero inside the text would show as a
// mismatch in the comparisons instead of cutting the text short.
std::string Std(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// The message with its console wrapping undone.
std::string Flat(std::string s) {
    // A wrapped message has a newline where the plain sentence has a space. Swapping one character
    // for one keeps the length, so "specify a\nbranch" reads "specify a branch" again and a search
    // for the whole sentence works wherever the line was broken.
    for (char& c : s)
        if (c == '\n') c = ' ';
    return s;
}

std::string RealPath(const std::string& path) {
    char buf[PATH_MAX];
    // Resolves links, because a program started in a folder sees the resolved path and prints that
    // one. A path that does not exist cannot be resolved and comes back unchanged, so callers
    // resolve the existing parent and append the new name afterwards.
    return ::realpath(path.c_str(), buf) ? std::string(buf) : path;
}

// Runs in another current folder for the life of the object.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::string& dir) {
        char buf[PATH_MAX];
        // The old folder has to be read before the change. If it cannot be read, m_old stays empty
        // and the destructor leaves the current folder alone.
        if (::getcwd(buf, sizeof buf)) m_old = buf;
        // A constructor cannot use the ASSERT macros, which return from the function. A failed
        // change is therefore recorded as a test failure, but the test goes on in the old folder.
        EXPECT_EQ(0, ::chdir(dir.c_str())) << dir;
    }
    // Declare the object after the TempDir it enters. Locals are destroyed in reverse order, so
    // the process has then left the folder before the TempDir's own destructor runs.
    ~ScopedCwd() {
        if (!m_old.empty()) {
            EXPECT_EQ(0, ::chdir(m_old.c_str()));
        }
    }

private:
    std::string m_old;
};

// The four header lines of a metadata file, with fixed values for the mainline id and the
// repository id. The test that uses this looks at the branch and repository only.
std::string Metadata(const std::string& branch, const std::string& repository) {
    return "MOXBranch=" + branch + "\nMOXRepository=" + repository + "\nMOXMainlineUUID=M\nMOXBranchRepositoryID=4\n";
}

// The outcome of one Parse call, held as copies so that it outlives the command. A default object
// reads as a refusal without any text, which is what ParseCommand returns when no command could be
// made.
struct Parsed {
    bool ok = false;
    std::string message;
    std::string help;
};

Parsed ParseWith(CMOXCLICommand& command, const std::string& name, const std::vector<std::string>& args) {
    // Laid out like a real command line: program name, command name, then the arguments. {"dir",
    // "Main"} for wd becomes tmox, wd, dir, Main, so Parse sees the first argument as the third
    // entry.
    CZQStringList list;
    list.AddStringToList("tmox");
    list.AddStringToList(name.c_str());
    for (const std::string& a : args) list.AddStringToList(a.c_str());
    Parsed p;
    // Parse comes first because the message and the help text read below are its results.
    p.ok = command.Parse(list);
    p.message = Std(command.GetMessage());
    p.help = Std(command.GetHelpOutMessage());
    return p;
}

Parsed ParseCommand(const std::string& name, const std::vector<std::string>& args) {
    // Goes through the factory, so the short and the upper-case names in the tables are looked up
    // as well. "wd" must give the command whose refusals begin with "workdir error:". The command
    // is made in whatever folder is current now, which matters for rmworkdir.
    std::unique_ptr<CMOXCLICommand> command(CreateCommand(CZQString(name.c_str())));
    EXPECT_TRUE(command) << name;
    // The expectation above does not stop the function, and ASSERT is not usable where a value is
    // returned, so a missing command has to be caught here before it is dereferenced.
    if (!command) return Parsed();
    return ParseWith(*command, name, args);
}

// ---------------------------------------------------------------- parsing

TEST(WorkdirParse, OptionListsOfTheFourCommands) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir plain;  // a current folder without a metadata file
    // The rmwd rows that expect "the hidden file was not found" depend on this folder. Run from a
    // folder with a metadata file, the same lines could be completed from it and accepted.
    ScopedCwd cwd(plain.path());
    // Rows differ in one detail at a time. Both orders of -b and -i are listed because either may
    // be the second one seen. The id 4294967295 is 0xFFFFFFFF, the value a remove request carries
    // when no id was given, so it is refused as an id although it is a number.
    struct Row {
        const char* name;
        std::vector<std::string> args;
        bool ok;
        const char* text;  // in the message when refused; empty for accepted lines
    } rows[] = {
        {"workdir", {}, false, "workdir error: At least 2 input parameters expected for this command."},
        {"wd", {"dir"}, false, "workdir error: At least 2 input parameters expected for this command."},
        {"wd", {"-x", "Main"}, false, "The first input parameter must be a client dirctory name."},
        {"wd", {"dir", "-r"}, false, "The second input parameter must be a server repository name."},
        {"wd", {"dir", "Main", "extra"}, false, "Too many arguments."},
        {"wd", {"dir", "Main", "-k"}, false, "The entered -k option is not supported."},
        {"wd", {"dir", "Main", "-rx"}, false, "No value expected following option recursive."},
        {"wd", {"dir", "Main", "-b"}, false, "Branch name expected."},
        {"wd", {"dir", "\"Main"}, false, "Incorrect quotation for repository."},
        {"wd", {"\"\"", "Main"}, true, ""},
        {"WD", {"dir", "/Main/src/", "-bRel", "-G", "-q", "-r", "-o"}, true, ""},
        {"rmworkdir", {"x"}, false, "rmworkdir error: The \"x\" argument is not recognized."},
        {"rmwd", {"-c"}, false, "Missing computer name for -c argument."},
        {"rmwd", {"-pMain", "-bRel", "-i5"}, false, "branch name and branch id arguments cannot both be specified."},
        {"rmwd", {"-pMain", "-i5", "-bRel"}, false, "branch name and branch id arguments cannot both be specified."},
        {"rmwd", {"-bRel"}, false, "repository argument is required when specifying a branch name or branch id."},
        {"rmwd", {"-i7"}, false, "repository argument is required when specifying a branch name or branch id."},
        {"rmwd", {"-pMain", "-iabc"}, false, "BranchID expects a valid number."},
        {"rmwd", {"-pMain", "-i4294967295"}, false, "BranchID expects a valid number."},
        {"rmwd", {"-pMain"}, false, "the hidden file was not found, please specify a branch."},
        {"rmwd", {}, false, "the hidden file was not found, please specify a repository path and branch."},
        {"rmwd", {"-pMain", "-x"}, false, "The entered -x option is not supported."},
        {"rmwd", {"-pMain", "-i1001", "-cbox"}, true, ""},
        {"rmwd", {"-pMain", "-bRel"}, true, ""},
        {"showworkdirs", {"box"}, false, "showworkdirs error: The \"box\" argument is not recognized."},
        {"swd", {"-q"}, false, "The entered -q option is not supported."},
        {"swd", {"-m\"box"}, false, "Incorrect quotation for computer."},
        {"swd", {}, true, ""},
        {"swd", {"-m"}, true, ""},
        {"swd", {"-mbox"}, true, ""},
        {"workdirinfo", {}, false, "workdirinfo error: At least 1 input parameter expected for this command."},
        {"wdi", {"-r"}, false, "The first input parameter must be a directory name."},
        {"wdi", {"a", "b"}, false, "Too many directories."},
        {"wdi", {"a", "-yann:pw"}, false, "The entered -y option is not supported."},
        {"wdi", {"\"\""}, false, "directory expected."},
        {"wdi", {".", "-r"}, true, ""},
    };
    for (const Row& row : rows) {
        const Parsed p = ParseCommand(row.name, row.args);
        const std::string where = std::string(row.name) + " " + (row.args.empty() ? "" : row.args[0]);
        EXPECT_EQ(row.ok, p.ok) << where << ": " << p.message;
        if (row.ok) continue;
        // Both sides are flattened, since the console wrapping may put a newline anywhere in the
        // sentence. The syntax check below uses the raw message, because there the newlines are
        // part of what is expected.
        EXPECT_NE(std::string::npos, Flat(p.message).find(Flat(row.text))) << where << ": " << p.message;
        // Every refusal ends with the command's syntax.
        EXPECT_NE(std::string::npos, p.message.find("\nSyntax:\ntmox ")) << where;
        // A refusal and a help request both make Parse return false. The two are told apart by
        // which text is filled, so a refusal must leave the help text empty.
        EXPECT_TRUE(p.help.empty()) << where;
    }
}

TEST(WorkdirParse, HelpIsTheSyntaxAndDescriptionOnStandardOutput) {
    tmoxtest::TempHome home;
    // Help is asked for alone, after one argument and after a complete line, because -h must win
    // even where the arguments before it would be incomplete or valid by themselves.
    struct Row {
        const char* name;
        std::vector<std::string> args;
        const char* description;
    } rows[] = {
        {"wd", {"-h"}, "Set the working directory for a repository."},
        {"wd", {"dir", "-H"}, "Set the working directory for a repository."},
        {"wd", {"dir", "Main", "-r", "-h"}, "Set the working directory for a repository."},
        {"rmwd", {"-pMain", "-h"}, "Remove a working directory."},
        {"swd", {"-h"}, "Display a list of the working directories on a computer."},
        {"wdi", {"-h"}, "Display branch and repository information for a working directory."},
        {"wdi", {"dir", "-h"}, "Display branch and repository information for a working directory."},
    };
    for (const Row& row : rows) {
        const Parsed p = ParseCommand(row.name, row.args);
        // Help also ends as "not parsed", so that the command is not carried out. Position 0 in
        // the next check means that no error sentence stands before the syntax.
        EXPECT_FALSE(p.ok) << row.name;
        EXPECT_EQ(0u, p.help.find("\nSyntax:\ntmox ")) << p.help;
        EXPECT_NE(std::string::npos, p.help.find(row.description)) << p.help;
        EXPECT_EQ(std::string::npos, p.help.find("USEROPTION")) << p.help;
    }
    // The same through the real program: help goes to standard output, yet the exit code is 1, as
    // for a line that was refused.
    auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"swd", "-h"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_NE(std::string::npos, r.out.find("tmox swd    Display working directories on the current computer.\n"));
}

// rmworkdir takes what the options leave open from the current folder's
// metadata file, read when the command is made.
class RmWorkDirProbe : public CMOXCLIRmWorkDir {
public:
    // Deriving from the command gives the test a way to read the fields after Parse. The message
    // alone could not show which values an accepted line ended up with.
    const CZQString& Branch() const { return m_branch; }
    const CZQString& Repository() const { return m_repository; }
};

TEST(WorkdirParse, RmWorkDirCompletesBranchAndRepositoryFromTheMetadataFile) {
    tmoxtest::TempHome home;
    // Options win over the file, and each value is filled in separately: with Rel and Main/src in
    // the file, -pOther gives branch Rel and repository Other. Outer slashes are trimmed, so
    // /Main/src/ becomes Main/src. A refusal names just what is still open, so an empty
    // MOXRepository does not matter once -p is given.
    struct Row {
        const char* metadata;
        std::vector<std::string> args;
        const char* branch;      // accepted: the values taken
        const char* repository;
        const char* refusal;     // refused: the reason
    } rows[] = {
        {"MOXBranch=Rel\nMOXRepository=/Main/src/\n", {}, "Rel", "Main/src", nullptr},
        {"MOXBranch=Rel\nMOXRepository=Main/src\n", {"-pOther"}, "Rel", "Other", nullptr},
        {"MOXBranch=Rel\nMOXRepository=Main\n", {"-pOther", "-bB2"}, "B2", "Other", nullptr},
        {"MOXBranch=Rel\nMOXRepository=\n", {}, nullptr, nullptr,
         "the hidden file did not contain a repository path, please specify a repository path."},
        {"MOXBranch=\nMOXRepository=Main\n", {}, nullptr, nullptr,
         "the hidden file did not contain a branch name, please specify a branch."},
        {"MOXBranch=\nMOXRepository=\n", {}, nullptr, nullptr,
         "the hidden file did not contain a repository path or branch name, please specify a repository path and "
         "branch."},
        {"not a metadata file\n", {}, nullptr, nullptr,
         "the hidden file did not contain a repository path or branch name, please specify a repository path and "
         "branch."},
        {"MOXBranch=\nMOXRepository=Main\n", {"-pOther"}, nullptr, nullptr,
         "the hidden file did not contain a branch name, please specify a branch."},
    };
    for (const Row& row : rows) {
        tmoxtest::TempDir folder;
        // The order of these steps matters: write the file, enter the folder, then make the
        // command. The constructor reads the metadata, so a command made earlier would see no file
        // and every accepted row would be refused.
        folder.write(".MyMOXServerInfo", row.metadata);
        ScopedCwd cwd(folder.path());
        RmWorkDirProbe command;
        const Parsed p = ParseWith(command, "rmworkdir", row.args);
        // A null refusal marks a row that must be accepted. Such rows set branch and repository,
        // which the refused rows leave null and which must not be compared there.
        if (row.refusal) {
            EXPECT_FALSE(p.ok) << row.metadata;
            EXPECT_NE(std::string::npos, Flat(p.message).find(row.refusal)) << p.message;
        } else {
            ASSERT_TRUE(p.ok) << row.metadata << p.message;
            EXPECT_EQ(row.branch, Std(command.Branch()));
            EXPECT_EQ(row.repository, Std(command.Repository()));
        }
    }
}

// ---------------------------------------------------------------- listing

TEST(WorkdirListing, BranchOfAMappingMatchesIdAndMainline) {
    CMOXBranchList branches;
    // Id 0 is shared by Main and Other, so the id alone cannot pick a branch and the first part of
    // the repository path has to decide. Other has an empty root path and is matched through its
    // name.
    struct B {
        uint32_t id;
        const char* name;
        const char* root;
    } seeds[] = {{0, "Main", "Main"}, {1001, "Rel", "/Main/src"}, {0, "Other", ""}, {1002, "", "Third"}};
    for (const B& b : seeds) {
        auto* branch = new CMOXBranch();
        branch->SetDBRecordID(b.id);
        branch->m_name = b.name;
        branch->m_rootRepositoryPath = b.root;
        branches.AddMOXBranchToList(branch);
    }
    // Only the first path part counts, without regard to case: OTHER/x/y with id 0 finds Other,
    // and Main/x with id 1001 finds Rel although Rel's root is /Main/src. Other with id 1001 finds
    // nothing, since the id fits but the mainline does not.
    struct Row {
        const char* repository;
        uint32_t id;
        const char* expected;  // branch name; null for none
    } rows[] = {
        {"Main/src", 0, "Main"},     {"main", 0, "Main"},      {"OTHER/x/y", 0, "Other"},
        {"Main/x", 1001, "Rel"},     {"Other", 1001, nullptr}, {"Main", 7, nullptr},
        {"Third/a", 1002, ""},       {"Nope", 0, nullptr},
    };
    for (const Row& row : rows) {
        CMOXWorkingDirListObj mapping(row.repository, row.id, "box", "/w", true);
        const CMOXBranch* found = GetBranchForWorkingDirListObj(&branches, &mapping);
        // Null and "" mean different things here. Null expects that no branch is found, while ""
        // expects a branch that is found and has an empty name, as for Third/a with id 1002.
        if (!row.expected) {
            EXPECT_EQ(nullptr, found) << row.repository << " " << row.id;
        } else {
            ASSERT_NE(nullptr, found) << row.repository << " " << row.id;
            EXPECT_EQ(row.expected, Std(found->m_name));
        }
    }
    CMOXWorkingDirListObj mapping("Main", 0, "box", "/w", true);
    // A missing list or a missing mapping is answered with null, so a caller has one result to
    // test for "no branch".
    EXPECT_EQ(nullptr, GetBranchForWorkingDirListObj(nullptr, &mapping));
    EXPECT_EQ(nullptr, GetBranchForWorkingDirListObj(&branches, nullptr));
}

TEST(WorkdirListing, BlocksSortedByModeAndTheTextsOfAnEmptyList) {
    CMOXBranchList branches;
    auto* main = new CMOXBranch();
    main->SetDBRecordID(0);
    main->m_name = "Main";
    branches.AddMOXBranchToList(main);
    CMOXWorkingDirList records;
    // Added out of order on purpose of the sort: zeta with Main/b, zeta with Main/a, then alpha
    // with Main/c. Id 9 belongs to no branch in the list, so its block has to fall back to the
    // text with the id.
    records.AddMOXWorkingDirListObjToList(new CMOXWorkingDirListObj("Main/b", 0, "zeta", "/z", false), false, false);
    records.AddMOXWorkingDirListObjToList(new CMOXWorkingDirListObj("Main/a", 9, "zeta", "/y", true), false, false);
    records.AddMOXWorkingDirListObjToList(new CMOXWorkingDirListObj("Main/c", 0, "alpha", "/x", true), false, false);

    CZQString all;
    // For all computers the computer's name sorts before the repository, which gives alpha Main/c,
    // zeta Main/a, zeta Main/b. Each block starts with its Computer line.
    CMOXCLIShowWorkDirs::FormatWorkingDirectories(&records, &branches, CMOXCLIShowWorkDirs::kAllComputers,
                                                  CZQString(), all);
    EXPECT_EQ(
        "Computer: alpha\nBranch: Main\nRepository: Main/c\nWorking Directory: /x\nRecursive: Yes\n\n"
        "Computer: zeta\nBranch: <Branch name not found, Branch ID: 9>\nRepository: Main/a\nWorking Directory: /y\n"
        "Recursive: Yes\n\n"
        "Computer: zeta\nBranch: Main\nRepository: Main/b\nWorking Directory: /z\nRecursive: No\n\n",
        Std(all));
    CZQString mine;
    // The same records for this computer sort by repository alone: Main/a, Main/b, Main/c. The
    // Computer line is dropped, but records of both alpha and zeta are still printed. The
    // formatter does not filter by computer, so the list it gets must already be the right one.
    CMOXCLIShowWorkDirs::FormatWorkingDirectories(&records, &branches, CMOXCLIShowWorkDirs::kThisComputer,
                                                  CZQString(), mine);
    EXPECT_EQ(0u, Std(mine).find("Branch: <Branch name not found, Branch ID: 9>\nRepository: Main/a\n"));
    EXPECT_NE(std::string::npos, Std(mine).find("Recursive: No\n\nBranch: Main\nRepository: Main/c\n"));
    EXPECT_EQ(std::string::npos, Std(mine).find("Computer:"));

    // These texts are compared in full, including their ends: the first two finish with a newline,
    // the one for a named computer does not.
    struct Row {
        int32_t mode;
        const char* text;
    } rows[] = {
        {CMOXCLIShowWorkDirs::kThisComputer, "There are no working directories are defined for the current computer.\n"},
        {CMOXCLIShowWorkDirs::kAllComputers, "There are no working directories are defined.\n"},
        {CMOXCLIShowWorkDirs::kNamedComputer, "There are no working directories defined for the computer: \"box\"."},
    };
    for (const Row& row : rows) {
        CMOXWorkingDirList empty;
        CZQString out;
        CMOXCLIShowWorkDirs::FormatWorkingDirectories(&empty, &branches, row.mode, CZQString("box"), out);
        EXPECT_EQ(row.text, Std(out));
        CZQString none;
        // A null list must read exactly like an empty one, so a caller that received no list needs
        // no branch of its own.
        CMOXCLIShowWorkDirs::FormatWorkingDirectories(nullptr, &branches, row.mode, CZQString("box"), none);
        EXPECT_EQ(row.text, Std(none));
    }
}

// ---------------------------------------------------------------- end to end

class WorkdirTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The programs print folders with links resolved, so expected paths are built from the
        // resolved root. Without this the comparisons would break where the temporary folder is
        // reached through a link.
        m_root = RealPath(m_dir.path());
        m_host = Std(GetOperatingSystemComputerName());
    }
    // Gives the server one user, the repository Main with a child Main/sub, one file in each, and
    // the branch Rel. The extra arguments come last, so a seeded mapping can refer to what these
    // lines define. The doubled backslash passes a literal \n to the server, which turns it into
    // the newline the fetched files end with.
    void Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--user", "ann:pw",
                                         "--line", "mainline Main MID-7",
                                         "--line", "file Main/a.txt text 1 1000 one\\n",
                                         "--line", "file Main/sub/b.txt text 1 1000 bee\\n",
                                         "--line", "branch Rel Main"};
        args.insert(args.end(), extra.begin(), extra.end());
        // ASSERT leaves this helper but not the test that called it, so after a failed start the
        // test's later runs fail too. The first failure is the one to read.
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    tmoxtest::ProgramResult Run(const std::string& command, std::vector<std::string> args,
                                const std::string& cwd = std::string()) {
        args.insert(args.begin(), command);
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        // The child process inherits the current folder, so it is changed in the test process. The
        // object lives until the result has been built, which keeps the folder in place for the
        // whole run. An empty cwd means no change.
        std::unique_ptr<ScopedCwd> in(cwd.empty() ? nullptr : new ScopedCwd(cwd));
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
    }
    std::string Meta(const std::string& folder) { return tmoxtest::TempDir::read(folder + "/.MyMOXServerInfo"); }

    // Members are destroyed in reverse order, so the server's destructor runs before those of the
    // folder and the home it was used with. Keep the server last.
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_dir;
    std::string m_root;  // m_dir with links resolved, as the current folder reads
    std::string m_host;
    tmoxtest::DevServer m_server;
};

// What the working folder commands send, byte for byte (the folder and
// the computer's name as this run has them): a folder set, shown for this
// computer, another and all, and removed.
TEST(WorkdirRequests, OnTheWire) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir dir;
    const tmoxtest::RecordedServer server({"--line", "mainline Main MID-7", "--line", "branch Rel Main"});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    // The parent is resolved and "/w" appended, because w does not exist yet and could not be
    // resolved itself.
    const std::string folder = RealPath(dir.path()) + "/w";
    // The order is part of the test. The first run assigns the folder to branch Main, so the
    // second needs -o to move it to Rel, and the removal at the end names the mapping which that
    // second run left.
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {"workdir", folder, "Main", "-r"},
             {"workdir", folder, "Main", "-bRel", "-o"},
             {"swd"},
             {"swd", "-mbox"},
             {"swd", "-m"},
             {"rmworkdir", "-pMain", "-bRel"},
         })
        server.Tmox(run);
    const std::string at = tmoxtest::TextHex(folder);
    const std::string host = tmoxtest::MachineHex();
    // Texts go as a four-byte length, lowest byte first, and then the characters: 04000000
    // 4d61696e is "Main". The fields are folder, branch, repository, one byte for -r, an empty
    // text and a four-byte number for -o. The first line therefore ends 01 00000000 00000000 and
    // the second 00 00000000 01000000.
    const std::vector<std::string> sentSetWorkDirectory = {
        at + "040000004d61696e040000004d61696e010000000000000000",
        at + "0300000052656c040000004d61696e000000000001000000",
    };
    // Comparing whole lists also fixes the number and order of the requests: two commands, two
    // requests.
    EXPECT_EQ(sentSetWorkDirectory, record.All(CMOXRequestSetWorkDirectory::kType));
    // Without -m the command sends this computer's name, with -mbox the name box, and with a bare
    // -m an empty name, length 0, which asks for all computers.
    const std::vector<std::string> sentGetWorkingDirectories = {
        host + "01",
        "03000000626f7801",
        "0000000001",
    };
    EXPECT_EQ(sentGetWorkingDirectories, record.All(CMOXRequestGetWorkingDirectories::kType));
    // Here the repository comes before the branch, the reverse of the set request. Swapping them
    // would go unnoticed with Main and Main, hence a branch with another name. ffffffff stands for
    // "no branch id", as the branch was given by name.
    const std::vector<std::string> sentRemoveWorkingDirectory = {
        host + "040000004d61696e0300000052656cffffffff",
    };
    EXPECT_EQ(sentRemoveWorkingDirectory, record.All(CMOXRequestRemoveWorkingDirectory::kType));
}

TEST_F(WorkdirTest, SetFolderIsWhereALaterGetWrites) {
    Start();
    const std::string w = m_root + "/w";
    auto r = Run("workdir", {w, "Main", "-r"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.out);
    EXPECT_EQ("", r.err);
    // A new folder with the four header lines: branch (the mainline), repository, mainline id, repository id.
    const std::string meta = Meta(w);
    EXPECT_EQ(0u, meta.find("MOXBranch=Main\nMOXRepository=Main\nMOXMainlineUUID=MID-7\nMOXBranchRepositoryID="))
        << meta;
    // 4294967295 is 0xFFFFFFFF, the unset id. The file must hold a repository id that came from
    // the server.
    EXPECT_EQ(std::string::npos, meta.find("4294967295")) << meta;

    // No local folder is given and the run does not start in w, so the files can reach w only
    // through the mapping stored by the first command.
    r = Run("get", {"/", "-pMain", "-bMain", "-r"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("one\n", tmoxtest::TempDir::read(w + "/a.txt"));
    // The child repository inherits the folder.
    EXPECT_EQ("bee\n", tmoxtest::TempDir::read(w + "/sub/b.txt"));
    // Get adds its file lines to the metadata file that workdir created, so both commands must
    // agree on its place and format.
    EXPECT_NE(std::string::npos, Meta(w).find("a.txt;")) << Meta(w);

    r = Run("swd", {});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // The whole output is compared: the child repository has received its files in w/sub, but it
    // is covered by the recursive mapping and gets no block of its own.
    EXPECT_EQ("Branch: Main\nRepository: Main\nWorking Directory: " + w + "\nRecursive: Yes\n\n", r.out);
}

TEST_F(WorkdirTest, CurrentFolderWithGetAndQuietGet) {
    Start();
    // The line texts begin with a newline, so the file name must stand at the start of a metadata
    // line and not inside another one.
    struct Row {
        const char* repository;
        std::vector<std::string> options;
        const char* header;  // the metadata file's first lines
        const char* file;    // fetched into the folder
        const char* line;    // its metadata line: name;checksum;version;
        const char* childFile;  // fetched into the inherited folder, or null
    } rows[] = {
        {"Main", {"-bRel", "-g"}, "MOXBranch=Rel\nMOXRepository=Main\n", "a.txt", "\na.txt;4162300063;1;", nullptr},
        {"Main", {"-bRel", "-g", "-q"}, "MOXBranch=Rel\nMOXRepository=Main\n", "a.txt", "\na.txt;4162300063;1;",
         nullptr},
        {"Main", {"-bRel", "-g", "-r", "-q"}, "MOXBranch=Rel\nMOXRepository=Main\n", "a.txt",
         "\na.txt;4162300063;1;", "sub/b.txt"},
        // Without -b the branch is the mainline that the path starts with.
        {"Main/sub", {"-g"}, "MOXBranch=Main\nMOXRepository=Main/sub\n", "b.txt", "\nb.txt;", nullptr},
    };
    for (const Row& row : rows) {
        // A new folder for each row. The server keeps the mappings of earlier rows, so reusing one
        // folder could run into the conflict refusal.
        tmoxtest::TempDir here;
        const std::string folder = RealPath(here.path());
        std::vector<std::string> args = {".", row.repository};
        args.insert(args.end(), row.options.begin(), row.options.end());
        auto r = Run("wd", args, folder);
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_NE("", tmoxtest::TempDir::read(folder + "/" + row.file)) << row.file;
        EXPECT_EQ(0u, Meta(folder).find(row.header)) << Meta(folder);
        EXPECT_NE(std::string::npos, Meta(folder).find(row.line)) << Meta(folder);
        // Only with -r does the child repository come along.
        EXPECT_EQ(row.childFile ? "bee\n" : "", tmoxtest::TempDir::read(folder + "/sub/b.txt")) << row.repository;
        // -q silences the listing alone: the files and metadata lines above are required either
        // way. Without it the output names the repository and then the full path, though the
        // command was given just ".".
        const bool quiet = std::find(row.options.begin(), row.options.end(), "-q") != row.options.end();
        if (quiet) {
            EXPECT_EQ("", r.out);
        } else {
            EXPECT_NE(std::string::npos,
                      r.out.find(std::string("get from ") + row.repository + ":\n  " + folder + "/" + row.file))
                << r.out;
        }
    }
}

TEST_F(WorkdirTest, ConflictingFolderNeedsOverride) {
    Start();
    const std::string w = m_root + "/w";
    ASSERT_EQ(0, Run("wd", {w, "Main"}).exitCode);
    // Same folder and repository, another branch, and no -o. The refusal has to leave the local
    // side alone as well, so the metadata file must still name Main afterwards.
    auto r = Run("wd", {w, "Main", "-bRel"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_NE(std::string::npos, r.err.find("already assigned to Main::Main.\nUse -o to override conflicting assignment."))
        << r.err;
    EXPECT_EQ(0u, Meta(w).find("MOXBranch=Main\n"));

    r = Run("wd", {w, "Main", "-bRel", "-o"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(0u, Meta(w).find("MOXBranch=Rel\nMOXRepository=Main\n")) << Meta(w);
    // The mainline's mapping gave way.
    r = Run("swd", {});
    // The single block shows that -o replaced the old mapping instead of adding a second one for
    // the same folder.
    EXPECT_EQ("Branch: Rel\nRepository: Main\nWorking Directory: " + w + "\nRecursive: No\n\n", r.out);
    // The same folder for another repository of the same branch is no conflict.
    EXPECT_EQ(0, Run("wd", {w, "Main/sub", "-bRel"}).exitCode);
}

TEST_F(WorkdirTest, FailuresSayWhatWentWrong) {
    Start();
    tmoxtest::TempDir blocked;
    // A directory with the metadata file's name cannot be opened for writing as a file. This fails
    // for any user, whereas permission bits would not stop a test run as root.
    ASSERT_EQ(0, ::mkdir((blocked.path() + "/.MyMOXServerInfo").c_str(), 0755));
    struct Row {
        std::vector<std::string> args;
        const char* message;
    } rows[] = {
        {{m_root + "/n", "Nope"}, "Unable to find mainline Nope with branch Nope."},
        {{m_root + "/n", "Main/zzz"}, "Unable to find repository Main/zzz in the branch Main."},
        {{m_root + "/n", "Main", "-bXX"}, "XX - Branch not found: XX"},
        {{"\"\"", "Main"}, "A working directory needs a local folder."},
        {{m_root + "/missing/deeper", "Main"}, "workdir error: Cannot create directory "},
        {{blocked.path(), "Main/sub"}, "workdir error: Cannot create hidden file in directory "},
    };
    for (const Row& row : rows) {
        // Run from m_root, so that an empty or relative folder taken by mistake would leave its
        // traces there, where the checks below look for them.
        auto r = Run("wd", row.args, m_root);
        EXPECT_EQ(1, r.exitCode) << row.args[1];
        EXPECT_NE(std::string::npos, r.err.find(row.message)) << r.err;
    }
    // Nothing was made locally for the refused settings.
    EXPECT_FALSE(::access((m_root + "/n").c_str(), F_OK) == 0);
    EXPECT_FALSE(::access((m_root + "/.MyMOXServerInfo").c_str(), F_OK) == 0);
    // A working directory is made one level deep at most: with "missing" absent, "missing/deeper"
    // fails and the parent is not created on the way.
    EXPECT_FALSE(::access((m_root + "/missing").c_str(), F_OK) == 0);
    // The server kept the settings whose local part failed.
    auto r = Run("swd", {});
    // The request goes out before the folder and its metadata file are made. A local failure
    // therefore does not undo the mapping, and swd lists both folders although their commands
    // ended with 1.
    EXPECT_NE(std::string::npos, r.out.find("Working Directory: " + m_root + "/missing/deeper\n")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("Working Directory: " + blocked.path() + "\n")) << r.out;
}

TEST_F(WorkdirTest, ServerRefusalsCarryEachCommandsPrefix) {
    // The three numbers are the request types for setting, listing and removing a working
    // directory, so each command gets an error reply to its own request.
    Start({"--fault", "error-type=1574", "--fault", "error-type=1635", "--fault", "error-type=1636"});
    struct Row {
        const char* command;
        std::vector<std::string> args;
        std::string message;
    } rows[] = {
        {"wd", {m_root + "/w", "Main"}, "Fault switch: error reply for request type 1574."},
        {"swd", {}, "showworkdirs error: Fault switch: error reply for request type 1635."},
        {"rmwd", {"-pMain", "-bMain"}, "rmworkdir error: Fault switch: error reply for request type 1636."},
    };
    for (const Row& row : rows) {
        auto r = Run(row.command, row.args);
        EXPECT_EQ(1, r.exitCode) << row.command;
        // Position 0 pins down what comes first. For wd that is the server's text itself, while
        // swd and rmwd put their long command name before it, even when called by the short one.
        EXPECT_EQ(0u, r.err.find(row.message)) << r.err;
        EXPECT_EQ("", r.out) << row.command;
    }
    // The refused setting made no folder.
    EXPECT_NE(0, ::access((m_root + "/w").c_str(), F_OK));
}

TEST_F(WorkdirTest, ListingsForThisAnotherAndAllComputers) {
    // The mapping names a branch, Gone, that is not among the server's branches. Its id 1000
    // cannot be turned into a name, so the listing must show the id and still print the rest of
    // the block.
    Start({"--line", "workdir ann Gone Main /old/place"});
    ASSERT_EQ(0, Run("wd", {m_root + "/w", "Main/sub", "-r"}).exitCode);
    auto mine = Run("swd", {});
    ASSERT_EQ(0, mine.exitCode) << mine.err;
    EXPECT_EQ(
        "Branch: <Branch name not found, Branch ID: 1000>\nRepository: Main\nWorking Directory: /old/place\n"
        "Recursive: Yes\n\n"
        "Branch: Main\nRepository: Main/sub\nWorking Directory: " + m_root + "/w\nRecursive: Yes\n\n",
        mine.out);
    auto all = Run("swd", {"-m"});
    ASSERT_EQ(0, all.exitCode) << all.err;
    // Every computer's: the seeded mapping, which the server keeps for
    // every computer, is listed as this one's, as the one set from here.
    EXPECT_EQ(0u, all.out.find("Computer: " + m_host + "\nBranch: <Branch name not found, Branch ID: 1000>\n"))
        << all.out;
    EXPECT_NE(std::string::npos, all.out.find("\n\nComputer: " + m_host + "\nBranch: Main\nRepository: Main/sub\n"))
        << all.out;
    EXPECT_EQ(std::string::npos, all.out.find("Computer: \n")) << all.out;
    auto other = Run("swd", {"-mother-box"});
    ASSERT_EQ(0, other.exitCode) << other.err;
    EXPECT_EQ(std::string::npos, other.out.find("Main/sub")) << other.out;
}

TEST_F(WorkdirTest, EmptyListingsPerMode) {
    Start();
    struct Row {
        std::vector<std::string> args;
        std::string out;
    } rows[] = {
        {{}, "There are no working directories are defined for the current computer.\n"},
        {{"-m"}, "There are no working directories are defined.\n"},
        {{"-mbox"}, "There are no working directories defined for the computer: \"box\"."},
    };
    for (const Row& row : rows) {
        auto r = Run("swd", row.args);
        // Having nothing to list is a success: exit code 0, with the sentence on standard output.
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ(row.out, r.out);
    }
}

TEST_F(WorkdirTest, RemoveFromTheFolderByNameAndByDestroyedBranchId) {
    Start({"--line", "workdir ann Gone Main /old/place"});
    const std::string w = m_root + "/w";
    ASSERT_EQ(0, Run("wd", {w, "Main", "-r"}).exitCode);
    // Another computer has no such mapping.
    auto r = Run("rmwd", {"-pMain", "-bMain", "-cother-box"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_NE(std::string::npos, r.err.find("rmworkdir error: Working directory not found.")) << r.err;
    // From inside the folder its metadata file names the mapping.
    r = Run("rmwd", {}, w);
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.out);
    r = Run("rmwd", {}, w);
    EXPECT_EQ(1, r.exitCode);
    // The refusal is the server's "not found" and not the one about a missing hidden file. The
    // metadata file thus survives the first removal, and the command can still read branch and
    // repository from it.
    EXPECT_NE(std::string::npos, r.err.find("rmworkdir error: Working directory not found.")) << r.err;
    // The inherited folder of the child repository went with it.
    Run("get", {"/", "-pMain/sub", "-bMain"});
    EXPECT_EQ("", tmoxtest::TempDir::read(w + "/sub/b.txt"));

    // Gone has no listed name, so its mapping is reached by the id that the listing prints for it.
    r = Run("rmwd", {"-pMain", "-i1000"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("There are no working directories are defined.\n", Run("swd", {"-m"}).out);
}

// A mapping names its branch by the record id the branch lists give it: a
// seeded branch the server lists (500 the first), a created one (1000 the
// first), so that removing a branch's mapping by that id removes it.
TEST_F(WorkdirTest, AMappingIsRemovedByItsBranchsListedRecordId) {
    Start({"--line", "branch Dev Main", "--line", "listbranch Dev", "--line", "workdir ann Dev Main /dev/place"});
    ASSERT_EQ(0, Run("mkbranch", {"Feat", "Main", "-c-"}).exitCode);
    ASSERT_EQ(0, Run("wd", {m_root + "/feat", "Main", "-bFeat"}).exitCode);
    const struct Row {
        const char* branch;
        const char* id;
    } rows[] = {{"Dev", "-i500"}, {"Feat", "-i1000"}};
    // Dev goes first and Feat second, and after each removal its own name must be gone from the
    // listing. The empty listing at the end shows that nothing else was left behind.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.branch);
        auto r = Run("rmwd", {"-pMain", row.id});
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ("", r.err);
        const std::string left = Run("swd", {"-m"}).out;
        EXPECT_EQ(std::string::npos, left.find(std::string("Branch: ") + row.branch + "\n")) << left;
    }
    EXPECT_EQ("There are no working directories are defined.\n", Run("swd", {"-m"}).out);
}

// What each command puts in its request, against literal bytes.
TEST_F(WorkdirTest, EachCommandSendsItsFields) {
    using tmoxtest::Str;
    using tmoxtest::U32;
    using tmoxtest::U8;
    const std::string log = m_dir.file("requests.log");
    Start({"--fault", "record=" + log});
    const std::string w = m_root + "/w";
    // Worked from the rows: wd without -b still sends a branch, Main, taken from the start of the
    // path. rmwd sends a name with 0xFFFFFFFF or an empty name with the id, as in "" and 7. The
    // last two bytes of an editshadow request say whether -r was given and its value: 1 1 for -r,
    // 1 0 for -r-, 0 0 without it.
    const struct Row {
        const char* command;
        std::vector<std::string> args;
        uint16_t type;
        std::string bytes;
    } rows[] = {
        {"wd", {w, "Main"}, 1574, Str(w) + Str("Main") + Str("Main") + U8(0) + Str("") + U32(0)},
        {"wd", {w, "Main/sub", "-bRel", "-r", "-o"}, 1574,
         Str(w) + Str("Rel") + Str("Main/sub") + U8(1) + Str("") + U32(1)},
        {"swd", {}, 1635, Str(m_host) + U8(1)},
        {"swd", {"-m"}, 1635, Str("") + U8(1)},
        {"swd", {"-mbox"}, 1635, Str("box") + U8(1)},
        {"rmwd", {"-pMain/sub", "-bRel"}, 1636, Str(m_host) + Str("Main/sub") + Str("Rel") + U32(0xFFFFFFFFu)},
        {"rmwd", {"-pMain", "-i7", "-cbox"}, 1636, Str("box") + Str("Main") + Str("") + U32(7)},
        {"mkshadow", {"/srv/shadow/m", "-pMain", "-bRel", "-r", "-wMacAppend", "-tcheckin"}, 1613,
         Str("/srv/shadow/m") + Str("Main") + Str("Rel") + U32(2) + U32(5) + U8(1) + U8(0)},
        {"mkshadow", {"/srv/shadow/n", "-pMain", "-bRel"}, 1613,
         Str("/srv/shadow/n") + Str("Main") + Str("Rel") + U32(0) + U32(0) + U8(0) + U8(1)},
        {"editshadow", {"-l/srv/shadow/m", "-f"}, 1618,
         Str("/srv/shadow/m") + Str("") + Str("") + U8(1) + U8(0) + U32(0) + U8(0) + U32(0) + U8(0) + U8(0)},
        {"editshadow", {"-l/srv/shadow/n", "-wUnix", "-r", "-tmodify"}, 1618,
         Str("/srv/shadow/n") + Str("") + Str("") + U8(0) + U8(1) + U32(1) + U8(1) + U32(1) + U8(1) + U8(1)},
        {"editshadow", {"Main", "-bRel", "-r-"}, 1618,
         Str("") + Str("Main") + Str("Rel") + U8(0) + U8(0) + U32(0) + U8(0) + U32(0) + U8(1) + U8(0)},
    };
    for (const Row& row : rows) {
        const auto r = Run(row.command, row.args);
        // The exit code is not compared, because a row is about the bytes sent: no mapping for box
        // was ever made, yet its request must be right. The log is read after each run, since rows
        // share types and the last entry counts. Neighbouring rows of one type differ, so a run
        // that sent nothing would not match its predecessor's bytes.
        EXPECT_EQ(tmoxtest::BytesHex(row.bytes), tmoxtest::LastRecordedOfType(log, row.type))
            << row.command << " " << row.args[0] << " " << r.err;
    }
}

TEST(WorkdirInfo, ReadsLocalFoldersWithoutAServer) {
    tmoxtest::TempHome home;  // no server settings at all
    tmoxtest::TempDir tree;
    const std::string top = RealPath(tree.path());
    // Three cases in one tree: the top has a good file, "one" and "one/deep" have none, and "two"
    // has one without the expected lines, which is reported differently from a missing file.
    tree.write(".MyMOXServerInfo", Metadata("Rel", "Main/src"));
    tree.write("one/deep/file.txt", "x");
    tree.write("two/.MyMOXServerInfo", "garbage\n");
    tree.write("top.txt", "y");
    struct Row {
        std::vector<std::string> args;
        std::vector<std::string> expected;  // lines in order
        std::vector<std::string> absent;
    } rows[] = {
        {{"."}, {top + ":\n  Branch = Rel\n  Repository = Main/src\n"}, {"one:", "top.txt"}},
        {{".", "-r"},
         {top + ":\n  Branch = Rel\n  Repository = Main/src\n", top + "/one:\n  Hidden file does not exist.\n",
          top + "/one/deep:\n  Hidden file does not exist.\n", top + "/two:\n  Cannot find branch name.\n"},
         {"top.txt", "file.txt"}},
        {{"one"}, {top + "/one:\n  Hidden file does not exist.\n"}, {"deep"}},
    };
    for (const Row& row : rows) {
        std::vector<std::string> args = row.args;
        args.insert(args.begin(), "wdi");
        ScopedCwd cwd(top);
        auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
        // Folders without usable metadata are reported in the output and do not make the command
        // fail.
        EXPECT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ("", r.err);
        for (const std::string& text : row.expected)
            EXPECT_NE(std::string::npos, r.out.find(text)) << text << "\n---\n" << r.out;
        // Each folder before its contents.
        if (row.expected.size() > 2) {
            // Applies to the -r row, the one with more than two expected texts: "one" must be
            // printed before "one/deep".
            EXPECT_LT(r.out.find(row.expected[1]), r.out.find(row.expected[2]));
        }
        for (const std::string& text : row.absent) EXPECT_EQ(std::string::npos, r.out.find(text)) << r.out;
    }
    ScopedCwd cwd(top);
    // A file in place of a folder is an error, unlike a folder without metadata. The message
    // repeats the name as typed, while the listings above print full paths.
    auto r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), {"wdi", "top.txt"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_NE(std::string::npos, r.err.find("workdirinfo error: top.txt is not a directory.")) << r.err;
}

}  // namespace
