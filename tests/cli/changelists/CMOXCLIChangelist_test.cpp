// tmox lschangelist, editchangelist and commitchangelist: option lists, and
// end to end against the development server.
#include "cli/CMOXCLIChangelist.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "cli/CMOXCLIParseUtils.h"
#include "foundation/containers/CZQStringList.h"
#include "platform/LocalFault.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestSetWorkDirectory.h"
#include "records/CMOXChangelist.h"
#include "support/DevServer.h"
#include "support/MetadataLines.h"
#include "support/ParsedCommand.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using tmoxtest::Parsed;

using tmoxtest::Text;

using tmoxtest::Has;

using tmoxtest::IsReadOnly;

// ---------------------------------------------------------------- option lists

class ChangelistParse : public ::testing::Test {
protected:
    void SetUp() override { CMOXCLIParseUtils::SetConsoleInput(-1); }
    void TearDown() override { CMOXCLIParseUtils::SetConsoleInput(0); }
    tmoxtest::TempHome m_home;
};

TEST_F(ChangelistParse, RefusedOptionListsSayWhyAndShowTheSyntax) {
    const std::string commitSyntax =
        "\nSyntax:\ntmox commitchangelist [-h] ListID [-pMainline] [-y[Username:Password|+|=]]\n"
        " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: ccl\n";
    struct Row {
        const char* command;
        std::vector<std::string> args;
        std::string message;  // the whole message text
    } rows[] = {
        {"commitchangelist", {}, "commitchangelist error: Changelist ID is missing.\n" + commitSyntax},
        {"ccl", {"0"}, "commitchangelist error: Changelist ID is missing.\n" + commitSyntax},
        {"ccl", {"-pMain"}, "commitchangelist error: Changelist ID is missing.\n" + commitSyntax},
        {"ccl", {"5", "6"}, "commitchangelist error: Too many arguments.\n" + commitSyntax},
        {"ccl", {"x5"},
         "commitchangelist error: changelist id expects a valid number.\nChangelist ID is missing.\n" + commitSyntax},
        {"ccl", {"5", "-q"}, "commitchangelist error: The entered -q option is not supported.\n" + commitSyntax},
        // A lone "-" is a ListID.
        {"ccl", {"-"},
         "commitchangelist error: changelist id expects a valid number.\nChangelist ID is missing.\n" + commitSyntax},
        {"ccl", {"5", "-"}, "commitchangelist error: Too many arguments.\n" + commitSyntax},
    };
    for (const Row& row : rows) {
        bool ok = true;
        std::unique_ptr<CMOXCLICommand> command = Parsed(row.command, row.args, ok);
        ASSERT_TRUE(command) << row.command;
        EXPECT_FALSE(ok) << row.message;
        EXPECT_EQ(row.message, Text(command->GetMessage()));
    }
    struct Part {
        const char* command;
        std::vector<std::string> args;
        const char* message;
    } parts[] = {
        {"ecl", {"5", "6"}, "editchangelist error: Too many arguments.\n\nSyntax:\ntmox editchangelist"},
        {"ecl", {"5", "-Q"}, "editchangelist error: The entered -Q option is not supported.\n"},
        {"ecl", {"5", "-mtwo"}, "move expects a valid number.\n\nSyntax:\n"},
        {"ecl", {"5", "-r", "-f"}, "file match expected.\n"},
        {"lcl", {"-u"}, "lschangelist error: changelist user expected.\n\nSyntax:\ntmox lschangelist"},
        {"lcl", {"-k"}, "The entered -k option is not supported.\n"},
        {"lcl", {"5", "-"}, "lschangelist error: changelist id expects a valid number.\n\nSyntax:\n"},
        {"ecl", {"-", "5"}, "editchangelist error: changelist id expects a valid number.\n\nSyntax:\n"},
    };
    for (const Part& row : parts) {
        bool ok = true;
        std::unique_ptr<CMOXCLICommand> command = Parsed(row.command, row.args, ok);
        ASSERT_TRUE(command) << row.command;
        EXPECT_FALSE(ok) << row.message;
        EXPECT_TRUE(Has(Text(command->GetMessage()), row.message)) << Text(command->GetMessage());
    }
}

TEST_F(ChangelistParse, ListingOptionsFillTheFields) {
    struct Row {
        std::vector<std::string> args;
        uint64_t id;
        bool idGiven;
        bool committed;
        int64_t page;
    } rows[] = {
        {{"7", "9"}, 9, true, false, 0},  // a later ListID replaces an earlier one
        {{"0"}, 0, false, false, 0},      // 0 parses but is no id
        {{"-x"}, 0xFFFFFFFFu, false, true, -1},
        {{"-X3"}, 0xFFFFFFFFu, false, true, 2},
        {{"-x1"}, 0xFFFFFFFFu, false, true, 0},
        {{"-xlast"}, 0xFFFFFFFFu, false, true, -1},
        {{"-x\"2"}, 0xFFFFFFFFu, false, true, 0},  // unbalanced quotes: reported, parsing goes on
    };
    for (const Row& row : rows) {
        bool ok = false;
        std::unique_ptr<CMOXCLICommand> command = Parsed("lschangelist", row.args, ok);
        auto* ls = dynamic_cast<CMOXCLILsChangelist*>(command.get());
        ASSERT_TRUE(ls);
        EXPECT_TRUE(ok) << row.args[0] << Text(ls->GetMessage());
        EXPECT_EQ(row.id, ls->GetChangelistId()) << row.args[0];
        EXPECT_EQ(row.idGiven, ls->IsChangelistIdGiven()) << row.args[0];
        EXPECT_EQ(row.committed, ls->IsCommitted()) << row.args[0];
        EXPECT_EQ(row.page, ls->GetPageIndex()) << row.args[0];
    }
    bool ok = false;
    auto command = Parsed("lcl", {"-uann", "-v", "-p\\Main\\sub"}, ok);
    auto* ls = dynamic_cast<CMOXCLILsChangelist*>(command.get());
    ASSERT_TRUE(ok && ls);
    EXPECT_EQ("ann", Text(ls->GetUser()));
    EXPECT_TRUE(ls->GetShowVersions());

    command = Parsed("ecl", {"12", "-cctidy up", "-f*.txt", "-pMain"}, ok);
    auto* edit = dynamic_cast<CMOXCLIEditChangelist*>(command.get());
    ASSERT_TRUE(ok && edit);
    EXPECT_EQ(12u, edit->GetChangelistId());
    EXPECT_EQ("tidy up", Text(edit->GetComment()));
    EXPECT_EQ("*.txt", Text(edit->GetFileMatch()));
    EXPECT_TRUE(edit->IsCommentGiven());
    EXPECT_TRUE(edit->VerifyCommentMeetsRequiredLength(7));
    EXPECT_FALSE(edit->VerifyCommentMeetsRequiredLength(8));
    EXPECT_EQ("      You must specify a comment of character length 8 or more", Text(edit->GetMessage()));

    // Without arguments editchangelist parses; the missing id is reported later.
    command = Parsed("ecl", {}, ok);
    EXPECT_TRUE(ok);
}

TEST_F(ChangelistParse, HelpShowsSyntaxDescriptionAndTheFixedEntries) {
    for (const char* name : {"lcl", "ecl", "ccl"}) {
        bool ok = true;
        auto command = Parsed(name, {"5", "-h"}, ok);
        ASSERT_TRUE(command);
        EXPECT_FALSE(ok);
        const std::string help = Text(command->GetHelpOutMessage());
        EXPECT_EQ(0u, help.find("\nSyntax:\ntmox ")) << help;
        EXPECT_TRUE(Has(help, "\nDescription:\n")) << help;
        EXPECT_TRUE(Has(help, "-h:   Display online help for this command.\n")) << help;
        EXPECT_TRUE(Has(help, "-y:   Tavrin MOX username and password.")) << help;
        EXPECT_TRUE(Has(help, "-z:   Tavrin MOX Server address and port number.")) << help;
        EXPECT_TRUE(Has(help, "      disable for this command.\n")) << help;
        EXPECT_FALSE(Has(help, "USEROPTION")) << help;
    }
}

// ---------------------------------------------------------------- end to end

class ChangelistRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> args = {"--user", "ann:pw",
                                         "--user", "bob:pw",
                                         "--line", "mainline Main MID-7",
                                         "--line", "file Main/a.txt text 1 1000 one\\n",
                                         "--line", "file Main/c.txt text 1 1000 sea\\n",
                                         "--line", "file Main/d.txt text 1 1000 dee\\n",
                                         "--line", "file Main/e.txt text 1 1000 ee\\n",
                                         "--line", "workdir ann Main Main " + m_work.path(),
                                         "--line", "workdir bob Main Main " + m_bob.path()};
        for (const std::string& arg : Extra()) args.push_back(arg);
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    // More devserver arguments.
    virtual std::vector<std::string> Extra() const { return {}; }
    // A new server (the seed of SetUp with these arguments too), and an
    // empty working folder.
    void Restart(const std::vector<std::string>& extra) {
        m_server.Stop();
        for (const std::string& name : tmoxtest::Names(m_work.path())) {
            ::chmod(m_work.file(name).c_str(), 0644);
            ::unlink(m_work.file(name).c_str());
        }
        std::vector<std::string> args = {"--user", "ann:pw",
                                         "--user", "bob:pw",
                                         "--line", "mainline Main MID-7",
                                         "--line", "file Main/a.txt text 1 1000 one\\n",
                                         "--line", "workdir ann Main Main " + m_work.path(),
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
    tmoxtest::ProgramResult Run(const char* command, std::vector<std::string> args, const char* user = "ann",
                                const std::string& input = "") {
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), Args(command, user, args), input);
    }
    // Checks a file out, edits it and puts its check-in into the changelist.
    void CheckInTo(const char* file, const char* changelist, const std::string& text, const char* comment,
                   const std::vector<std::string>& options = {}) {
        auto r = Run("checkout", {file, "-pMain", "-bMain", "-c-", "-q"});
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        if (!text.empty()) m_work.write(file, text);
        std::vector<std::string> args = {file, "-pMain", "-bMain", std::string("-cc") + comment,
                                         std::string("-x") + changelist, "-q"};
        args.insert(args.end(), options.begin(), options.end());
        r = Run("checkin", args);
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    }
    std::string Meta() const { return tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo")); }
    // Changelist 1 "Work": the check-in of an edited a.txt, then the add of n.txt.
    void CheckInThenAdd() {
        CheckInTo("a.txt", "Work", "one\ntwo\n", "revised");
        m_src.write("n.txt", "new file\n");
        auto r = Run("add", {m_src.file("n.txt"), "-pMain", "-bMain", "-ccadded", "-xWork", "-q"});
        ASSERT_EQ(0, r.exitCode) << r.err;
    }
    // Nothing of CheckInThenAdd's changelist is committed; the user's edit
    // and the changelist stay.
    void ExpectNothingCommitted() {
        auto r = Run("get", {"a.txt", "-pMain", "-bMain"}, "bob");
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ("one\n", tmoxtest::TempDir::read(m_bob.file("a.txt")));
        EXPECT_NE(0, Run("get", {"n.txt", "-pMain", "-bMain"}, "bob").exitCode);
        EXPECT_EQ("one\ntwo\n", tmoxtest::TempDir::read(m_work.file("a.txt")));
        EXPECT_FALSE(IsReadOnly(m_work.file("a.txt")));
        r = Run("lcl", {"-pMain"});
        EXPECT_TRUE(Has(r.out, "Work")) << r.out;
    }

    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::TempDir m_bob;
    tmoxtest::TempDir m_src;
    tmoxtest::DevServer m_server;
};

class ChangelistEditRun : public ChangelistRun {};
class ChangelistCommitFailureRun : public ChangelistRun {};
class ChangelistServerActionRun : public ChangelistRun {};
class ChangelistRecordedRun : public ChangelistRun {
protected:
    std::vector<std::string> Extra() const override { return m_record.ServerArgs(); }
    tmoxtest::RequestRecord m_record;
};
// The server refuses every add upload (1556), as in the middle of a commit.
class ChangelistRefusedMidwayRun : public ChangelistRun {
protected:
    std::vector<std::string> Extra() const override {
        std::vector<std::string> args = m_record.ServerArgs();
        args.insert(args.end(), {"--fault", "error-type=1556", "--fault", "error-status=29"});
        return args;
    }
    tmoxtest::RequestRecord m_record;
};
class ChangelistRefusedAtEndRun : public ChangelistRun {
protected:
    std::vector<std::string> Extra() const override { return {"--fault", "commit-end-refuse=Main/n.txt"}; }
};

TEST_F(ChangelistRun, PendingChangelistIsListedEditedAndCommitted) {
    CheckInTo("a.txt", "Work", "one\ntwo\n", "first");
    m_src.write("n.txt", "new file\n");
    auto r = Run("add", {m_src.file("n.txt"), "-pMain", "-bMain", "-ccadded", "-xWork"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;

    // The table of pending changelists.
    r = Run("lcl", {"-pMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(0u, r.out.find("CL ID Description                                   Date                Events\n"
                             "----- --------------------------------------------- ------------------- ------\n"
                             "    1 Work                                          "))
        << r.out;
    EXPECT_TRUE(Has(r.out, "      2\n")) << r.out;
    // In the working directory the mainline comes from its metadata file.
    auto here = tmoxtest::RunProgram("/bin/sh", {"-c", "cd \"$0\" && exec \"$1\" lcl -z127.0.0.1:$2 -yann:pw",
                                                 m_work.path(), tmoxtest::TmoxProgramPath(),
                                                 std::to_string(m_server.port())});
    EXPECT_EQ(0, here.exitCode) << here.err;
    EXPECT_EQ(r.out, here.out);

    // One changelist with its actions: the added file by its local path.
    r = Run("lschangelist", {"1", "-pMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::string local = m_src.file("n.txt");
    const int width = std::max<int>(25, static_cast<int>(local.size()) + 1);
    auto row = [&](const std::string& file, const std::string& action, const std::string& comment) {
        std::string line = file + std::string(width - file.size(), ' ') + " " + action;
        line += std::string(25 - action.size(), ' ') + " " + comment;
        return line + std::string(25 - std::min<size_t>(25, comment.size()), ' ') + "\n";
    };
    const std::string listing = "\n" + row("File", "Action", "Comment") + std::string(width, '-') +
                                " ------------------------- -------------------------\n" +
                                row("Main/a.txt", "Check In", "first") + row(local, "Add", "added");
    EXPECT_TRUE(Has(r.out, listing)) << r.out << "\nexpected:\n" << listing;

    // A new comment for the check-in only.
    r = Run("ecl", {"1", "-pMain", "-ccrevised", "-fa.*"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    r = Run("lcl", {"1", "-pMain"});
    EXPECT_TRUE(Has(r.out, row("Main/a.txt", "Check In", "revised"))) << r.out;
    EXPECT_TRUE(Has(r.out, row(local, "Add", "added"))) << r.out;

    // Nothing is committed yet.
    r = Run("get", {"a.txt", "-pMain", "-bMain"}, "bob");
    EXPECT_EQ("one\n", tmoxtest::TempDir::read(m_bob.file("a.txt")));

    r = Run("ccl", {"1", "-pMain"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("", r.out);
    // No transfer progress (file names) on a pipe.
    EXPECT_EQ("", r.err);
    // The check-in is stored and recorded; the file is read-only again.
    EXPECT_TRUE(IsReadOnly(m_work.file("a.txt")));
    EXPECT_TRUE(Has(Meta(), "a.txt;")) << Meta();
    EXPECT_TRUE(Has(Meta(), ";2;")) << Meta();
    // The added file came back into the working directory, recorded as version 1.
    EXPECT_EQ("new file\n", tmoxtest::TempDir::read(m_work.file("n.txt")));
    EXPECT_TRUE(IsReadOnly(m_work.file("n.txt")));
    EXPECT_TRUE(Has(Meta(), "n.txt;")) << Meta();
    r = Run("get", {"a.txt", "n.txt", "-pMain", "-bMain"}, "bob");
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("one\ntwo\n", tmoxtest::TempDir::read(m_bob.file("a.txt")));
    EXPECT_EQ("new file\n", tmoxtest::TempDir::read(m_bob.file("n.txt")));
    // The check-out ended with the commit.
    r = Run("co", {"a.txt", "-pMain", "-bMain", "-e", "-q"}, "bob");
    EXPECT_EQ(0, r.exitCode) << r.err;

    // No longer pending; listed among the committed ones with its versions.
    r = Run("lcl", {"-pMain"});
    EXPECT_FALSE(Has(r.out, "Work")) << r.out;
    r = Run("lcl", {"-pMain", "-x", "1", "-v"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.out, "    1 Work")) << r.out;
    EXPECT_TRUE(Has(r.out, "Main/a.txt      Check In        2               revised")) << r.out;
    EXPECT_TRUE(Has(r.out, "Main/n.txt      Add             1               added")) << r.out;
    r = Run("ccl", {"1", "-pMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("Changelist ID not found.\n", r.err);
}

TEST_F(ChangelistRun, CheckInOptionsOfTheActionsApplyToTheLocalFilesAfterTheCommit) {
    struct Row {
        const char* file;
        std::vector<std::string> options;
        std::string text;  // empty: left unchanged
        bool exists;
        bool writable;
        bool stillCheckedOut;
        const char* version;  // committed version, as lschangelist shows it
    } rows[] = {
        {"a.txt", {"-k"}, "kept\n", true, true, true, "2"},
        {"c.txt", {"-d"}, "gone\n", false, false, false, "2"},
        {"d.txt", {"-w"}, "open\n", true, true, false, "2"},
        {"e.txt", {"-u"}, "", true, false, false, "2"},
    };
    uint32_t id = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        ++id;
        CheckInTo(row.file, row.file, row.text, "opt", row.options);
        auto r = Run("ccl", {std::to_string(id), "-pMain"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        const std::string path = m_work.file(row.file);
        EXPECT_EQ(row.exists, ::access(path.c_str(), F_OK) == 0);
        if (row.exists) {
            EXPECT_EQ(row.writable, !IsReadOnly(path));
        }
        r = Run("lcl", {std::to_string(id), "-x", "-v", "-pMain"});
        EXPECT_TRUE(Has(r.out, std::string("Main/") + row.file + "      Check In        " + row.version)) << r.out;
        r = Run("co", {row.file, "-pMain", "-bMain", "-e", "-q"}, "bob");
        EXPECT_EQ(row.stillCheckedOut ? 1 : 0, r.exitCode) << r.err;
    }
}

// The add's options of an action apply to the file the commit brings into
// the working folder: checked out after the add (-k, -ke) or writable (-w),
// it is writable; otherwise read-only. Without the get (-g-), nothing comes
// back. On the server the commit checks the file out to the adding user
// after -k (ls shows it, an undo check-out ends it), exclusively after -ke
// (another user's check-out is refused), and not after the others.
TEST_F(ChangelistRun, AddOptionsOfTheActionsApplyToTheAddedFilesAfterTheCommit) {
    const struct Row {
        const char* file;
        std::vector<std::string> options;
        bool comesBack;
        bool writable;
        bool checkedOut;
        bool exclusive;
    } rows[] = {
        {"k.txt", {"-k"}, true, true, true, false},        {"ke.txt", {"-ke"}, true, true, true, true},
        {"w.txt", {"-w"}, true, true, false, false},       {"plain.txt", {}, true, false, false, false},
        {"kept.txt", {"-g-"}, false, false, false, false},
    };
    uint32_t id = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        ++id;
        m_src.write(row.file, std::string("new ") + row.file + "\n");
        std::vector<std::string> args = {m_src.file(row.file),         "-pMain", "-bMain", "-ccadded",
                                         std::string("-x") + row.file, "-q"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        auto r = Run("add", args);
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        r = Run("ccl", {std::to_string(id), "-pMain"});
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        const std::string path = m_work.file(row.file);
        EXPECT_EQ(row.comesBack, ::access(path.c_str(), F_OK) == 0);
        if (row.comesBack) {
            EXPECT_EQ(std::string("new ") + row.file + "\n", tmoxtest::TempDir::read(path));
            EXPECT_EQ(row.writable, !IsReadOnly(path));
            EXPECT_TRUE(Has(Meta(), std::string(row.file) + ";")) << Meta();
        }
        r = Run("ls", {row.file, "-pMain", "-bMain"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ(row.checkedOut, Has(r.out, "   -checked out by ann on ")) << r.out;
        r = Run("co", {row.file, "-pMain", "-bMain", "-q"}, "bob");
        EXPECT_EQ(row.exclusive ? 1 : 0, r.exitCode) << r.err;
        r = Run("uncheckout", {row.file, "-pMain", "-bMain", "-fleave", "-q"});
        EXPECT_EQ(row.checkedOut ? 0 : 1, r.exitCode) << r.err << r.out;
    }
}

TEST_F(ChangelistEditRun, ActionsMoveBetweenChangelistsAndAreRemoved) {
    CheckInTo("a.txt", "Work", "a2\n", "ay");
    CheckInTo("c.txt", "Work", "c2\n", "sea");
    CheckInTo("d.txt", "Other", "d2\n", "dee");
    auto r = Run("ecl", {"1", "-pMain", "-m2", "-fc.txt"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    r = Run("lcl", {"-pMain"});
    EXPECT_TRUE(Has(r.out, "    1 Work")) << r.out;
    EXPECT_TRUE(Has(r.out, "      1\n    2 Other")) << r.out;
    EXPECT_TRUE(Has(r.out, "      2\n")) << r.out;

    // Another user's changelist is not found for committing.
    r = Run("ccl", {"1", "-pMain"}, "bob");
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("Changelist ID not found.\n", r.err);

    // A pattern that matches nothing sends nothing and succeeds.
    r = Run("ecl", {"2", "-pMain", "-r", "-fnone*"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    r = Run("ecl", {"2", "-pMain", "-r", "-fd.txt"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    r = Run("lcl", {"2", "-pMain"});
    EXPECT_TRUE(Has(r.out, "Main/c.txt")) << r.out;
    EXPECT_FALSE(Has(r.out, "Main/d.txt")) << r.out;
    // A bare -c asks for the comment.
    r = Run("ecl", {"2", "-pMain", "-c"}, "ann", "typed in\n");
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.out + r.err, "Comment for files: ")) << r.out << r.err;
    r = Run("lcl", {"2", "-pMain"});
    EXPECT_TRUE(Has(r.out, "Check In                  typed in")) << r.out;
    // The removed action no longer holds the file: its check-out can be undone.
    r = Run("uncheckout", {"d.txt", "-pMain", "-bMain"});
    EXPECT_EQ(0, r.exitCode) << r.err << r.out;

    // Without -f the whole changelist goes; an id that matches nothing lists nothing.
    r = Run("ecl", {"2", "-pMain", "-r"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    r = Run("lcl", {"2", "-pMain"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.out);
    r = Run("ecl", {"2", "-pMain", "-ccx"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("Changelist ID not found.\n", r.err);

    struct Row {
        std::vector<std::string> args;
        const char* err;
    } rows[] = {
        {{"-pMain", "-ccx"}, "Cannot edit changelist: You must enter a changelist ID to edit.\n\n"},
        {{"1", "-pMain", "-ccx", "-r"},
         "Cannot edit changelist: You can specify only one of the three options -c, -m and -r.\n\n"},
        {{"1", "-pMain", "-m3", "-r"},
         "Cannot edit changelist: You can specify only one of the three options -c, -m and -r.\n\n"},
        {{"1", "-pMain"}, "Cannot edit changelist: You must specify an operation to perform.\n\n"},
        // The text of a failed mainline lookup follows the check's.
        {{"1"},
         "Cannot edit changelist: You must specify an operation to perform.\n"
         "get changelist error: Cannot find repository information.\n\n"},
        {{"1", "-m7", "-pMain"}, "No such pending changelist to move the actions to.\n"},
    };
    for (const Row& row : rows) {
        r = Run("editchangelist", row.args);
        EXPECT_EQ(1, r.exitCode) << row.err;
        EXPECT_EQ(row.err, r.err);
    }
    r = Run("lcl", {"-pMain", "-uzed"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_FALSE(Has(r.out, "Work")) << r.out;
}

TEST_F(ChangelistEditRun, ALocalStepThatFailsAfterTheCommitIsShownAndTheCommitStands) {
    m_src.write("n.txt", "new\n");
    auto r = Run("add", {m_src.file("n.txt"), "-pMain", "-bMain", "-c-", "-xWork", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // A folder where the committed file should go.
    ASSERT_EQ(0, ::mkdir(m_work.file("n.txt").c_str(), 0755));
    r = Run("ccl", {"1", "-pMain"});
    // Not all it was asked: the run fails.
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_TRUE(
        Has(r.err, "Cannot place the committed file at " + m_work.file("n.txt") + " (Is a directory).\n"))
        << r.err;
    r = Run("get", {"n.txt", "-pMain", "-bMain"}, "bob");
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("new\n", tmoxtest::TempDir::read(m_bob.file("n.txt")));
}

// A changelist commit (the check-in of a.txt, the add of n.txt of the
// working folder) cut off at each of its steps: killed while the server
// holds its answer to the queue's start, an upload, the end (the server has
// committed) or the first file fetched back; or the connection lost as the
// committed files come back; or no room to write them. Before the end,
// nothing is committed: the next listing shows the files as the user left
// them and the changelist is still pending. From the end on, the commit
// stands; a run that lived names what it could not do and fails, and the
// next listing records each file as the server has it (as it finishes a
// killed check-in), leaving no journal.
TEST_F(ChangelistRun, ACommitCutOffAtEachStepIsFinishedByTheNextListing) {
    const std::string held = m_src.file("go");
    const struct Row {
        const char* what;
        uint16_t holds;            // the reply held while the run is killed (0: none)
        bool lost;                 // the connection closes at the first file fetched back
        const char* localFault;    // below the working folder
        bool committed;
    } rows[] = {
        {"killed at the start", 1655, false, nullptr, false},
        {"killed at the check-in's upload", 1577, false, nullptr, false},
        {"killed at the add's upload", 1556, false, nullptr, false},
        {"killed at the end", 1656, false, nullptr, true},
        {"killed as the first file comes back", 1558, false, nullptr, true},
        {"the connection lost as the files come back", 0, true, nullptr, true},
        {"no room for the files coming back", 0, false, "write:ENOSPC:0:", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.localFault && !tmoxfault::Built()) continue;
        tmoxtest::RequestRecord record;
        std::vector<std::string> extra = record.ServerArgs();
        if (row.holds) extra.insert(extra.end(), {"--fault", "hold=" + std::to_string(row.holds) + ":" + held});
        // The fetches before the commit's own count: the fault meets its first.
        ::unlink(held.c_str());
        Restart(extra);
        if (HasFatalFailure()) return;
        CheckInTo("a.txt", "Work", "one\ntwo\n", "revised");
        if (HasFatalFailure()) return;
        m_work.write("n.txt", "new file\n");
        auto r = Run("add", {m_work.file("n.txt"), "-pMain", "-bMain", "-ccadded", "-xWork", "-q"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        if (row.lost) {
            const size_t fetched = record.All(CMOXRequestGetFile::kType).size();
            Restart({"--fault", "drop-type=1558:" + std::to_string(fetched)});
            if (HasFatalFailure()) return;
            CheckInTo("a.txt", "Work", "one\ntwo\n", "revised");
            m_work.write("n.txt", "new file\n");
            r = Run("add", {m_work.file("n.txt"), "-pMain", "-bMain", "-ccadded", "-xWork", "-q"});
            ASSERT_EQ(0, r.exitCode) << r.err;
        }
        const std::vector<std::string> ccl = Args("ccl", "ann", {"1", "-pMain"});
        if (row.holds) {
            const size_t before = record.All(row.holds).size();
            const std::string program = tmoxtest::TmoxProgramPath();
            const pid_t pid = ::fork();
            if (pid == 0) {
                std::vector<std::string> args = ccl;
                args.insert(args.begin(), program);
                std::vector<char*> argv;
                for (std::string& a : args) argv.push_back(&a[0]);
                argv.push_back(nullptr);
                ::freopen("/dev/null", "w", stdout);
                ::freopen("/dev/null", "w", stderr);
                ::execv(program.c_str(), argv.data());
                _exit(127);
            }
            // The server has the request (and holds its answer).
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (record.All(row.holds).size() == before && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            ASSERT_GT(record.All(row.holds).size(), before) << "the run never reached the step";
            m_src.write("go", "");
        } else {
            const std::vector<std::string> env =
                row.localFault ? std::vector<std::string>{std::string("TMOX_TEST_LOCAL_FAULT=") + row.localFault +
                                                          m_work.path()}
                               : std::vector<std::string>{};
            r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), ccl, "", env);
            EXPECT_EQ(1, r.exitCode) << r.err << r.out;
            // The file, or its folder's metadata file, named.
            EXPECT_TRUE(Has(r.err, row.lost
                                       ? "Cannot place the committed file at " + m_work.file("a.txt") + ".\n"
                                       : "Cannot update the metadata file of " + m_work.path() +
                                             " (No space left on device).\n"))
                << r.err;
            if (row.lost) {
                EXPECT_TRUE(Has(r.err, "Communication error.")) << r.err;
            }
        }
        r = Run("ls", {"/", "-pMain", "-bMain"});
        EXPECT_EQ(0, r.exitCode) << r.err;
        const std::string journal = m_work.file(".MyMOXServerInfo.temps");
        const auto status = [&](const char* name) {
            const size_t at = r.out.find(std::string(" ") + name + " ");
            return at == std::string::npos ? std::string() : r.out.substr(at, r.out.find('\n', at) - at);
        };
        EXPECT_EQ("one\ntwo\n", tmoxtest::TempDir::read(m_work.file("a.txt")));
        EXPECT_EQ("new file\n", tmoxtest::TempDir::read(m_work.file("n.txt")));
        const std::string pending = Run("lcl", {"-pMain"}).out;
        if (!row.committed) {
            EXPECT_EQ(0u, r.out.find("Main\n")) << r.out;
            EXPECT_TRUE(Has(status("a.txt"), "modified")) << r.out;
            EXPECT_FALSE(IsReadOnly(m_work.file("a.txt")));
            EXPECT_TRUE(Has(pending, "Work")) << pending;
            // Still checked out at the version its check-in listed, and not
            // on the server yet: the killed commit's check-in of a.txt and
            // its add of n.txt wait (a server that read the queue's end may
            // yet commit them). The commit made again ends them, and nothing
            // is said of them then.
            const std::string left = tmoxtest::TempDir::read(journal);
            EXPECT_TRUE(Has(left, " >a.txt;")) << left;
            EXPECT_TRUE(Has(left, " >n.txt;")) << left;
            r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), ccl);
            EXPECT_EQ(0, r.exitCode) << r.err << r.out;
            EXPECT_FALSE(tmoxtest::Exists(journal)) << tmoxtest::TempDir::read(journal);
            r = Run("ls", {"/", "-pMain", "-bMain"});
            EXPECT_EQ(0u, r.out.find("Main\n")) << r.out;
            EXPECT_TRUE(Has(status("a.txt"), " current ")) << r.out;
            EXPECT_TRUE(Has(Meta(), "a.txt;" + std::to_string(tmoxtest::CrcOf("one\ntwo\n")) + ";2;")) << Meta();
            continue;
        }
        EXPECT_FALSE(tmoxtest::Exists(journal)) << tmoxtest::TempDir::read(journal);
        const std::string said = m_work.file("a.txt") +
                                 " was checked in as version 2 by a run that was cut off: it is recorded so.\n" +
                                 m_work.file("n.txt") +
                                 " was added as version 1 by a run that was cut off: it is recorded so.\n";
        // A run that lived recorded what it could before it failed.
        if (row.holds) {
            EXPECT_EQ(0u, r.out.find(said + "Main\n")) << r.out;
        }
        EXPECT_TRUE(Has(status("a.txt"), " current ")) << r.out;
        EXPECT_TRUE(Has(status("n.txt"), " current ")) << r.out;
        EXPECT_TRUE(IsReadOnly(m_work.file("a.txt")));
        EXPECT_TRUE(IsReadOnly(m_work.file("n.txt")));
        EXPECT_FALSE(Has(pending, "Work")) << pending;
        const std::string meta = Meta();
        EXPECT_TRUE(Has(meta, "a.txt;" + std::to_string(tmoxtest::CrcOf("one\ntwo\n")) + ";2;")) << meta;
        EXPECT_TRUE(Has(meta, "n.txt;" + std::to_string(tmoxtest::CrcOf("new file\n")) + ";1;")) << meta;
    }
}

// Two symbolic links of a sub-repository, whose folder the mainline's
// mapping covers.
class ChangelistLinkRun : public ChangelistRun {
protected:
    std::vector<std::string> Extra() const override {
        return {"--line", "file Main/sub/in symlink 1 1000 one", "--line", "file Main/sub/out symlink 1 1000 two"};
    }
};

// The committed links come back as links: one that leads into the mapped
// working folder above its own folder is placed, one that leads out of it
// (to a file that is there, as the commit's checks want) is refused and
// named with the cause, and the commit stands (the run, which did not do
// all it was asked, fails).
TEST_F(ChangelistLinkRun, CommittedLinksComeBackInsideTheWorkingFolderOnly) {
    auto r = Run("get", {"/", "-pMain", "-bMain", "-r"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    const struct Row {
        const char* name;
        const char* target;
    } rows[] = {{"in", "../c.txt"}, {"out", "../../../../../../../../../../../../etc/passwd"}};
    for (const Row& row : rows) {
        const std::string link = m_work.file(std::string("sub/") + row.name);
        struct stat st;
        ASSERT_TRUE(::lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) << link;
        r = Run("checkout", {row.name, "-pMain/sub", "-bMain", "-c-", "-q"});
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        ASSERT_EQ(0, ::unlink(link.c_str()));
        ASSERT_EQ(0, ::symlink(row.target, link.c_str()));
        r = Run("checkin", {row.name, "-pMain/sub", "-bMain", "-cclinked", "-xWork", "-q"});
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    }
    r = Run("ccl", {"1", "-pMain"});
    // Not all it was asked: the run fails.
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_EQ("Cannot place the committed file at " + m_work.file("sub/out") +
                  " (a symbolic link that points outside the working directory: it leads outside the working "
                  "folder).\n\n",
              r.err);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        char to[128] = {0};
        ASSERT_GT(::readlink(m_work.file(std::string("sub/") + row.name).c_str(), to, sizeof to - 1), 0);
        EXPECT_STREQ(row.target, to);
    }
    // Committed all the same, and no temporary file is left beside them.
    r = Run("lcl", {"-pMain"});
    EXPECT_FALSE(Has(r.out, "Work")) << r.out;
    EXPECT_EQ(std::vector<std::string>({".MyMOXServerInfo", "in", "out"}), tmoxtest::Names(m_work.file("sub")));
}

// Links and regular files of a sub-repository, each one row's own.
class ChangelistKeptCopyRun : public ChangelistRun {
protected:
    std::vector<std::string> Extra() const override {
        std::vector<std::string> args;
        for (const char* name : {"l1", "l2", "l3", "l4"})
            args.insert(args.end(), {"--line", std::string("file Main/sub/") + name + " symlink 1 1000 ../a.txt"});
        for (const char* name : {"f1", "f2", "f3", "f4"})
            args.insert(args.end(), {"--line", std::string("file Main/sub/") + name + " text 1 1000 eff\\n"});
        return args;
    }
    // What the user has at the file: a link's target, a file's text.
    std::string Held(const std::string& path) const {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) return "-";
        if (!S_ISLNK(st.st_mode)) return "file:" + tmoxtest::TempDir::read(path);
        char to[128] = {0};
        return ::readlink(path.c_str(), to, sizeof to - 1) > 0 ? std::string("link:") + to : "?";
    }
};

// A check-in kept checked out or left writable keeps its local copy after
// the commit, whatever else its action says (remove local copy as well): a
// symbolic link as a regular file, edited or sent unchanged; the user's
// link target or text is what stays there.
TEST_F(ChangelistKeptCopyRun, ACopyKeptCheckedOutOrWritableStaysAfterTheCommit) {
    auto r = Run("get", {"/", "-pMain", "-bMain", "-r"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    const struct Row {
        const char* name;
        bool edited;
        const char* keep;  // -k or -w, beside -d
    } rows[] = {
        {"l1", true, "-k"},  {"l2", false, "-k"}, {"l3", true, "-w"},  {"l4", false, "-w"},
        {"f1", true, "-k"},  {"f2", false, "-k"}, {"f3", true, "-w"},  {"f4", false, "-w"},
    };
    uint32_t id = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + (row.edited ? " edited " : " unchanged ") + row.keep);
        ++id;
        const std::string path = m_work.file(std::string("sub/") + row.name);
        const bool link = row.name[0] == 'l';
        r = Run("checkout", {row.name, "-pMain/sub", "-bMain", "-c-", "-q"});
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        if (row.edited && link) {
            ASSERT_EQ(0, ::unlink(path.c_str()));
            ASSERT_EQ(0, ::symlink("../c.txt", path.c_str()));
        } else if (row.edited) {
            m_work.write(std::string("sub/") + row.name, "mine\n");
        }
        const std::string before = Held(path);
        std::vector<std::string> args = {row.name, "-pMain/sub", "-bMain", "-cckept", std::string("-x") + row.name,
                                         "-q", "-d", row.keep};
        if (!row.edited) args.push_back("-u");
        r = Run("checkin", args);
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        r = Run("ccl", {std::to_string(id), "-pMain"});
        EXPECT_EQ(0, r.exitCode) << r.err << r.out;
        r = Run("lcl", {"-pMain"});
        EXPECT_FALSE(Has(r.out, row.name)) << r.out;
        EXPECT_EQ(before, Held(path));
        EXPECT_TRUE(link || !IsReadOnly(path));
    }
}

TEST_F(ChangelistServerActionRun, ServerActionsAreCarriedOutAndTouchNoLocalFile) {
    auto r = Run("get", {"c.txt", "d.txt", "-pMain", "-bMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    r = Run("rm", {"c.txt", "-pMain", "-bMain", "-c-", "-xServer", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    r = Run("rename", {"d.txt", "dd.txt", "-pMain", "-bMain", "-c-", "-xServer", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    r = Run("mkrepository", {"docs", "-pMain", "-bMain", "-c-", "-xServer"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    r = Run("lcl", {"1", "-pMain"});
    EXPECT_TRUE(Has(r.out, "Remove")) << r.out;
    EXPECT_TRUE(Has(r.out, "Rename")) << r.out;
    EXPECT_TRUE(Has(r.out, "Create Repository")) << r.out;
    r = Run("ls", {"-pMain", "-bMain", "-r"});
    EXPECT_FALSE(Has(r.out, "dd.txt")) << r.out;
    EXPECT_FALSE(Has(r.out, "Main/docs")) << r.out;

    r = Run("ccl", {"1", "-pMain"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    r = Run("ls", {"-pMain", "-bMain", "-r"});
    EXPECT_TRUE(Has(r.out, "dd.txt")) << r.out;
    EXPECT_TRUE(Has(r.out, "Main/docs")) << r.out;
    // The removed file can be restored.
    r = Run("restore", {"c.txt", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    // The local copies stay as they were.
    EXPECT_EQ("sea\n", tmoxtest::TempDir::read(m_work.file("c.txt")));
    EXPECT_EQ("dee\n", tmoxtest::TempDir::read(m_work.file("d.txt")));
    EXPECT_NE(0, ::access(m_work.file("dd.txt").c_str(), F_OK));
}

TEST_F(ChangelistCommitFailureRun, LocalChecksStopTheCommitBeforeTheQueueOpens) {
    // Made on another computer (the client setting overrides the host name).
    auto r = Run("setclient", {"-oOtherBox"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    CheckInTo("d.txt", "Away", "d2\n", "far");
    r = Run("setclient", {"-o-"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    r = Run("ccl", {"1", "-pMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ(
        "Cannot commit changelist: You must commit the changelist from\n"
        "the same machine that the changelist was created on.\n\n",
        r.err);
    // Names that differ only in case are the same computer.
    r = Run("setclient", {"-ootherbox"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    r = Run("ccl", {"1", "-pMain"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("d2\n", tmoxtest::TempDir::read(m_work.file("d.txt")));
    EXPECT_TRUE(IsReadOnly(m_work.file("d.txt")));

    // A changelist whose added file is gone.
    m_src.write("gone.txt", "x\n");
    r = Run("add", {m_src.file("gone.txt"), "-pMain", "-bMain", "-c-", "-xLost", "-q"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    ::unlink(m_src.file("gone.txt").c_str());
    r = Run("ccl", {"2", "-pMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("Error committing changelist: One or more local files do not exist.\n" + m_src.file("gone.txt") + "\n",
              r.err);
    r = Run("lcl", {"2", "-pMain"});
    EXPECT_TRUE(Has(r.out, "gone.txt")) << r.out;

    // A check-in whose file was changed back: nothing to check in.
    CheckInTo("a.txt", "Undone", "a2\n", "undo");
    m_work.write("a.txt", "one\n");
    r = Run("ccl", {"3", "-pMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("None of the files in the changelist have changes to check in.\n", r.err);
}

TEST_F(ChangelistCommitFailureRun, UnchangedFilesAreAskedAbout) {
    CheckInTo("a.txt", "Mixed", "a2\n", "changed");
    CheckInTo("c.txt", "Mixed", "c2\n", "reverted");
    m_work.write("c.txt", "sea\n");
    // The end of input is a bad answer, three of them refuse; "n" refuses
    // at once and says nothing more: nothing is committed.
    auto r = Run("ccl", {"1", "-pMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("Too many failures. Try later!\n", r.err);
    EXPECT_TRUE(Has(r.out, "Do you want to continue?")) << r.out;
    r = Run("ccl", {"1", "-pMain"}, "ann", "n\n");
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("", r.err);
    EXPECT_TRUE(Has(r.out, "Do you want to continue?")) << r.out;
    auto args = Args("ccl", "ann", {"1", "-pMain"});
    r = tmoxtest::RunOnTerminal(args, "Do you want to continue?", "y\n");
    EXPECT_EQ(0, r.exitCode) << r.out;
    EXPECT_TRUE(Has(r.out, "Some of the files in the changelist do not have changes and will be removed from the "
                           "list:"))
        << r.out;
    EXPECT_TRUE(Has(r.out, m_work.file("c.txt") + "\r\nDo you want to continue?")) << r.out;
    r = Run("get", {"a.txt", "c.txt", "-pMain", "-bMain"}, "bob");
    EXPECT_EQ("a2\n", tmoxtest::TempDir::read(m_bob.file("a.txt")));
    EXPECT_EQ("sea\n", tmoxtest::TempDir::read(m_bob.file("c.txt")));
}

}  // namespace

namespace {

// A check-in into a state that requires a signature: the commit asks for one.
class ChangelistSignatureRun : public ChangelistRun {
protected:
    void SetUp() override {
        const std::string states = m_files.write("states.txt", "state 1 - New\nstate 2 signature Approved\n");
        ::setenv("TMOX_DEVSERVER_STATES", states.c_str(), 1);
        ChangelistRun::SetUp();
        ::unsetenv("TMOX_DEVSERVER_STATES");
    }
    tmoxtest::TempDir m_files;
};

TEST_F(ChangelistSignatureRun, ASignedStateAsksForASignatureBeforeTheQueueOpens) {
    CheckInTo("a.txt", "Signed", "a2\n", "sign me", {"-t2"});
    // A refused signature is asked again; empty answers give up.
    auto r = tmoxtest::RunOnTerminal(Args("ccl", "ann", {"1", "-pMain"}), {{"Password: ", "wrong\n"},
                                                                         {"Reason: ", "release\n"},
                                                                         {"Password: ", "\n"},
                                                                         {"Reason: ", "\n"}});
    EXPECT_EQ(1, r.exitCode) << r.out;
    EXPECT_TRUE(Has(r.out, "The electronic signature is not valid.")) << r.out;
    EXPECT_TRUE(Has(r.out, "Signature canceled.")) << r.out;
    r = Run("get", {"a.txt", "-pMain", "-bMain"}, "bob");
    EXPECT_EQ("one\n", tmoxtest::TempDir::read(m_bob.file("a.txt")));

    r = tmoxtest::RunOnTerminal(Args("ccl", "ann", {"1", "-pMain"}),
                                {{"Password: ", "pw\n"}, {"Reason: ", "release\n"}});
    EXPECT_EQ(0, r.exitCode) << r.out;
    r = Run("get", {"a.txt", "-pMain", "-bMain"}, "bob");
    EXPECT_EQ("a2\n", tmoxtest::TempDir::read(m_bob.file("a.txt")));
}

}  // namespace

TEST_F(ChangelistRefusedAtEndRun, AnUploadRefusedAtTheEndLeavesTheEarlierOnesUndone) {
    CheckInThenAdd();
    auto r = Run("ccl", {"1", "-pMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("", r.out);
    EXPECT_EQ("The file cannot be committed: Main/n.txt.\n", r.err);
    // The check-in queued before the refused add was not made.
    ExpectNothingCommitted();
}

TEST_F(ChangelistRefusedMidwayRun, AnUploadRefusedBeforeTheEndCommitsNothingAndSaysWhatTheServerSaid) {
    CheckInThenAdd();
    auto r = Run("ccl", {"1", "-pMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("", r.out);
    EXPECT_EQ("Fault switch: error reply for request type 1556.\n", r.err);
    // The queue was opened and the check-in sent; no end followed.
    EXPECT_NE("", m_record.Last(1655));
    EXPECT_NE("", m_record.Last(1577));
    EXPECT_EQ("", m_record.Last(1656));
    ExpectNothingCommitted();
}

// The end of the queue refused with no text of its own: the run names each
// commit result on a line, its item and its text (empty for a file left
// undone), and commits nothing.
struct SilentEndRow {
    const char* name;
    std::vector<std::string> faults;
    const char* err;
};
void PrintTo(const SilentEndRow& row, std::ostream* os) { *os << row.name; }
class ChangelistRefusedSilentlyRun : public ChangelistRun, public ::testing::WithParamInterface<SilentEndRow> {
protected:
    std::vector<std::string> Extra() const override { return GetParam().faults; }
};

TEST_P(ChangelistRefusedSilentlyRun, EachCommitResultIsNamedOnItsLine) {
    CheckInThenAdd();
    auto r = Run("ccl", {"1", "-pMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("", r.out);
    EXPECT_EQ(GetParam().err, r.err);
    ExpectNothingCommitted();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ChangelistRefusedSilentlyRun,
    ::testing::Values(
        SilentEndRow{"BothRefusedWithTheirTexts",
                     {"--line", "refuse 1656 Main/a.txt Frozen for the release.", "--line",
                      "refuse 1656 Main/n.txt Owned by the build"},
                     // The last line takes the full stop a failure's text ends in.
                     "Main/a.txt: Frozen for the release.\nMain/n.txt: Owned by the build.\n"},
        SilentEndRow{"OneRefusedTheOtherLeftUndone",
                     {"--fault", "commit-end-refuse=Main/n.txt", "--fault", "error-silent"},
                     "Main/a.txt: \nMain/n.txt: The file cannot be committed: Main/n.txt.\n"}),
    [](const ::testing::TestParamInfo<SilentEndRow>& info) { return std::string(info.param.name); });

// What each command puts in its requests, against literal bytes.
// What ecl's new comment and ccl's local follow-ups send, byte for byte:
// the mainline's id and the committed versions fetched back (a check-in
// that refreshes its file, an add); the actions saved with the comment
// (they carry the clock's times) are read back.
TEST_F(ChangelistRecordedRun, CommentAndFollowUpsOnTheWire) {
    CheckInTo("a.txt", "Work", "a2\n", "ay", {"-u"});
    m_src.write("n.txt", "new file\n");
    ASSERT_EQ(0, Run("add", {m_src.file("n.txt"), "-pMain", "-bMain", "-ccadded", "-xWork", "-q"}).exitCode);
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {"ecl", "1", "-pMain", "-ccnew words"},
             {"ccl", "1", "-pMain"},
         }) {
        std::vector<std::string> args(run.begin() + 1, run.end());
        EXPECT_EQ(0, Run(run[0].c_str(), args).exitCode) << run[0];
    }
    const auto& record = m_record;
    const std::vector<std::string> sentGetIDFromPath = {
        "040000004d61696e040000004d61696e",
        "040000004d61696e040000004d61696e",
    };
    EXPECT_EQ(sentGetIDFromPath, record.All(CMOXRequestGetIDFromPath::kType));
    const std::vector<std::string> sentGetFile = {
        "0a0000004d61696e2f612e747874ffffffff040000004d61696e0100000032010000000000",
        "0a0000004d61696e2f6e2e747874ffffffff040000004d61696e0100000031010000000000",
    };
    EXPECT_EQ(sentGetFile, record.All(CMOXRequestGetFile::kType));
    CMOXRequestAddEditEventInChangelist saved;
    ASSERT_TRUE(record.ReadLast(CMOXRequestAddEditEventInChangelist::kType, saved));
    EXPECT_EQ(1u, saved.m_changelistId);
    EXPECT_EQ("Main", std::string(saved.m_mainline.GetSafeStringPtr()));
    ASSERT_TRUE(saved.GetEvents());
    ASSERT_EQ(2u, saved.GetEvents()->GetCount());
    for (uint32_t i = 1; i <= 2; ++i)
        EXPECT_EQ("new words",
                  std::string(saved.GetEvents()->FetchEventAt(i)->GetComment().GetSafeStringPtr()));
}

TEST_F(ChangelistRecordedRun, EachCommandSendsItsFields) {
    using tmoxtest::Str;
    using tmoxtest::U32;
    using tmoxtest::U8;
    const uint32_t none = 0xFFFFFFFFu;
    CheckInTo("a.txt", "Work", "a2\n", "ay");
    CheckInTo("c.txt", "Work", "c2\n", "sea");
    CheckInTo("d.txt", "Other", "d2\n", "dee");
    // Single flag 0, pending, mainline, user, id, page, page size, then no
    // branch, computer or sort.
    auto query = [&](uint8_t pending, const char* user, uint32_t id, uint32_t page, uint32_t size) {
        return U8(0) + U8(pending) + Str("Main") + Str(user) + U32(id) + U32(page) + U32(size) + Str("") +
               Str("") + U32(none) + U8(0) + U32(none) + U8(0);
    };
    struct Sent {
        uint16_t type;
        std::string bytes;
    };
    const struct Row {
        std::vector<std::string> args;
        std::vector<Sent> sent;
    } rows[] = {
        {{"lcl", "-pMain"}, {{1652, query(1, "", none, 0, 100)}}},
        {{"lcl", "1", "-pMain"}, {{1652, query(1, "", 1, 0, 100)}}},
        {{"lcl", "-pMain", "-x2", "-ubob"}, {{1652, query(0, "bob", none, 1, 100)}}},
        {{"ecl", "1", "-pMain", "-m2", "-fc.txt"},
         {{1652, query(1, "", 1, 0, 0)},
          {1653, Str("Main") + U32(1) + U32(2) + U32(1) + Str("Main") + U32(1) + Str("c.txt")}}},
        {{"ecl", "2", "-pMain", "-r", "-fd.txt"},
         {{1653, Str("Main") + U32(2) + U32(none) + U32(1) + Str("Main") + U32(1) + Str("d.txt")}}},
        {{"ecl", "2", "-pMain", "-r"}, {{1654, U32(2) + Str("Main")}}},
        {{"ccl", "1", "-pMain"}, {{1652, query(1, "ann", 1, 0, 0)}, {1655, Str("Main") + U32(1)}, {1656, ""}}},
    };
    for (const Row& row : rows) {
        std::vector<std::string> args(row.args.begin() + 1, row.args.end());
        const auto r = Run(row.args[0].c_str(), args);
        EXPECT_EQ(0, r.exitCode) << row.args[0] << " " << row.args[1] << ": " << r.err;
        for (const Sent& sent : row.sent)
            EXPECT_EQ(tmoxtest::BytesHex(sent.bytes), m_record.Last(sent.type))
                << row.args[0] << " " << row.args[1] << " " << sent.type;
    }
}
