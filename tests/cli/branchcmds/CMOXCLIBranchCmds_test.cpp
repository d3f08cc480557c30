// The branch property and listing commands: refused command lines, help
// texts, accepted option lists and what they send, the property and branch
// listings from records, and runs against the development server.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLIBranchProperty.h"
#include "comms/CMOXBranchValues.h"
#include "cli/CMOXCLICommandFactory.h"
#include "cli/CMOXCLILsbranch.h"
#include "records/CMOXBranch.h"
#include "records/CMOXClientHiddenFile.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "protocol/CMOXRequestGetUserSummaryList.h"
#include "support/ParsedCommand.h"
#include "protocol/CMOXRequestBranchAttributes.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Runs the built program as a child process. The input holds the answers to questions the command
// may ask, such as "y\n"; most tests leave it empty.
tmoxtest::ProgramResult RunTmox(std::vector<std::string> args, const std::string& input = "") {
    return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, input);
}

// Runs the test process (and so its children) in a folder for a while.
class InFolder {
public:
    // The current folder is noted before the change. If it can't be read, m_previous stays empty
    // and the destructor leaves the process where it is; ok() tells only whether the change into
    // the new folder worked.
    explicit InFolder(const std::string& folder) {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer)) m_previous = buffer;
        m_ok = chdir(folder.c_str()) == 0;
    }
    // Google Test's ASSERT macros can't be used in a destructor, so a failed return is recorded
    // with ADD_FAILURE. It matters because the tests that follow would otherwise run in the wrong
    // folder.
    ~InFolder() {
        if (!m_previous.empty() && chdir(m_previous.c_str()) != 0) ADD_FAILURE() << "cannot return to " << m_previous;
    }
    // Tests assert this right after construction, since a failed change would let the commands run
    // in whatever folder was current before.
    bool ok() const { return m_ok; }

private:
    // Empty means there is no folder to go back to.
    std::string m_previous;
    bool m_ok = false;
};

// Line breaks as blanks: messages that are wrapped for the console compare
// equal to their one-line form.
std::string Flat(std::string s) {
    // Breaks are replaced one for one, so the length and the offsets stay the same and a find
    // result of 0 still means "at the start".
    for (char& c : s)
        if (c == '\n') c = ' ';
    return s;
}

using tmoxtest::Parsed;

// ---------------------------------------------------------------- command lines

TEST(BranchCmdParse, RefusedCommandLinesSayWhyAndWhatFollows) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir empty;
    // The folder must have no hidden file in it: the changebranchtype row without -p expects the
    // complaint that none was found. It is declared after the TempDir, so the process leaves the
    // folder before the TempDir object is destroyed.
    InFolder here(empty.path());
    ASSERT_TRUE(here.ok());
    // The freeze and unfreeze rows end with this notice where the other commands print their
    // syntax block.
    const std::string deprecated = "\nThis command has been deprecated by changebranchattrib.\n";
    // Rows typed with a short name (bp, cba, cbt, uf, lb) still expect the long name in the
    // message and in the syntax block. None of the rows needs a server, as the lines are refused
    // while they are parsed.
    struct Row {
        std::vector<std::string> args;
        std::string message;  // the whole standard error
        // This also decides how strictly message is compared. With a name here, message needs only
        // to be the beginning of the error text; with null, message and one more line end must be
        // the entire text. The "lsbranch -p" row uses the looser form to leave open what follows
        // "lsbranch error: ".
        const char* syntaxOf;  // the command whose syntax block follows, or null
    } rows[] = {
        {{"branchproperty", "-i", "-o"},
         "branchproperty error: cannot specify more than one of options -i, -o and -s.\n", "branchproperty"},
        {{"bp", "-sd", "-si"}, "branchproperty error: cannot specify more than one of options -i, -o and -s.\n",
         "branchproperty"},
        {{"branchproperty", "-i", "-i"},
         "branchproperty error: cannot specify more than one of options -i, -o and -s.\n", "branchproperty"},
        {{"branchproperty", "Dev"}, "branchproperty error: unknown argument - Dev.\n", "branchproperty"},
        {{"bp", "-Q"}, "branchproperty error: The entered -Q option is not supported.\n", "branchproperty"},
        {{"changebranchattrib"}, "changebranchattrib error: At least 1 input parameter expected for this command.\n",
         "changebranchattrib"},
        {{"cba", "-f", "Main"}, "changebranchattrib error: The first input parameter must be a branch name.\n",
         "changebranchattrib"},
        {{"changebranchattrib", "A", "B"}, "changebranchattrib error: Too many branches.\n", "changebranchattrib"},
        {{"changebranchattrib", "A", "-x"}, "changebranchattrib error: The entered -x option is not supported.\n",
         "changebranchattrib"},
        {{"changebranchtype", "B", "-ojoe", "-pMain"},
         "changebranchtype error: When changing a workspace branch's owner a new branch owner is required.\n",
         "changebranchtype"},
        {{"cbt", "B", "-ojoe", "-i5", "-pMain", "-nbob"},
         "changebranchtype error: Only one of the -o or -i arguments may be specified.\n", "changebranchtype"},
        {{"changebranchtype", "B", "-pMain", "-nbob"},
         "changebranchtype error: Either the -o or -i argument must be specified.\n", "changebranchtype"},
        {{"changebranchtype", "B", "-ojoe", "-sbaseline", "-nbob", "-pMain"},
         "changebranchtype error: The -n argument is not permitted when making a workspace branch a baseline.\n",
         "changebranchtype"},
        {{"changebranchtype", "B", "-ojoe", "-sbaseline", "-bNew", "-pMain"},
         "changebranchtype error: The -b argument is not permitted when making a workspace branch a baseline.\n",
         "changebranchtype"},
        {{"changebranchtype", "B", "-sworkspace"},
         "changebranchtype error: The entered -sworkspace option is not supported.\n", "changebranchtype"},
        {{"changebranchtype", "A", "B"}, "changebranchtype error: Expected option but found \"B\".\n",
         "changebranchtype"},
        {{"changebranchtype", "-z127.0.0.1:1", "B"}, "changebranchtype error: Expected option but found \"B\".\n",
         "changebranchtype"},
        {{"changebranchtype", "-ojoe", "-pMain", "-nbob"}, "changebranchtype error: BranchName is a required argument.\n",
         "changebranchtype"},
        {{"changebranchtype", "B", "-ojoe", "-nbob"},
         "changebranchtype error: the hidden file was not found, please specify a repository.\n", "changebranchtype"},
        {{"freeze"}, "freeze error: At least 1 input parameter expected for this command.\n" + deprecated, nullptr},
        {{"freeze", "-pMain"}, "freeze error: The first input parameter must be a branch name.\n" + deprecated, nullptr},
        {{"unfreeze", "A", "B"}, "unfreeze error: Too many branches.\n" + deprecated, nullptr},
        {{"uf", "A", "-w"}, "unfreeze error: The entered -w option is not supported.\n" + deprecated, nullptr},
        {{"lsbranch", "Main"}, "lsbranch error: Too many arguments.\n", "lsbranch"},
        {{"lb", "-q"}, "lsbranch error: The entered -q option is not supported.\n", "lsbranch"},
        {{"lsbranch", "-p"}, "lsbranch error: ", "lsbranch"},
    };
    for (const Row& row : rows) {
        // Many rows share a command, so the first option joins the trace. Rows such as plain
        // "freeze" have one argument, hence the size check.
        SCOPED_TRACE(row.args[0] + (row.args.size() > 1 ? " " + row.args[1] : ""));
        auto r = RunTmox(row.args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ("", r.out);
        // Both sides are flattened because the console wrapping may put a break where the row has
        // a blank. The result must be 0, so nothing may be printed in front of the message.
        EXPECT_EQ(0u, Flat(r.err).find(Flat(row.message))) << r.err;
        if (row.syntaxOf) {
            EXPECT_NE(std::string::npos, r.err.find(std::string("\nSyntax:\ntmox ") + row.syntaxOf)) << r.err;
            // The syntax block must reach as far as the login option, not just begin with the
            // right command name.
            EXPECT_NE(std::string::npos, r.err.find("[-y[Username:Password|+|=]]")) << r.err;
        } else {
            // The command line ends what it prints with a line end.
            EXPECT_EQ(row.message + "\n", r.err);
        }
    }
}

// Help that was asked for differs from a refusal in its stream alone: the text goes to standard
// output and standard error stays empty, while the exit code is 1 in both cases.
TEST(BranchCmdParse, HelpGoesToStandardOutputWithExitCode1) {
    tmoxtest::TempHome home;
    // The rows also try capitals (BP, -H) and a help option behind other arguments, as in "cba
    // Main -h", where help is shown instead of running the command.
    struct Row {
        std::vector<std::string> args;
        const char* start;    // the output begins with it
        const char* purpose;  // and holds it (null: the output is exactly start)
    } rows[] = {
        {{"branchproperty", "-h"}, "\nSyntax:\ntmox branchproperty [-bBranch]", "Set and display branch properties."},
        {{"BP", "-i", "-H"}, "\nSyntax:\ntmox branchproperty", "\nShortcut command: bp\n"},
        {{"changebranchattrib", "-h"}, "\nSyntax:\ntmox changebranchattrib BranchName",
         "Set and display a branch's attributes."},
        {{"cba", "Main", "-h"}, "\nSyntax:\ntmox changebranchattrib", "\nShortcut command: cba\n"},
        {{"cbt", "-h"}, "\nSyntax:\ntmox changebranchtype BranchName", "\nShortcut command: cbt\n"},
        {{"lb", "-h"}, "\nSyntax:\ntmox lsbranch [-fFile]", "-w:   Include workspace branches.\n"},
        {{"freeze", "-h"},
         "\nThis command has been deprecated by changebranchattrib.\nUse tmox changebranchattrib -f to freeze a branch.\n",
         nullptr},
        {{"uf", "-H"},
         "\nThis command has been deprecated by changebranchattrib.\nUse tmox changebranchattrib -f- to unfreeze a "
         "branch.\n",
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0]);
        auto r = RunTmox(row.args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ("", r.err);
        if (!row.purpose) {
            EXPECT_EQ(row.start, r.out);
            // The deprecated commands print their notice and nothing more, so the checks for
            // option lines below don't apply to them.
            continue;
        }
        EXPECT_EQ(0u, r.out.find(row.start)) << r.out;
        EXPECT_NE(std::string::npos, r.out.find(row.purpose)) << r.out;
        EXPECT_NE(std::string::npos, r.out.find("-h:   Display online help for this command.\n")) << r.out;
        EXPECT_NE(std::string::npos, r.out.find("-y:   Tavrin MOX username and password.")) << r.out;
        EXPECT_EQ(std::string::npos, r.out.find("USEROPTION")) << r.out;
    }
}

// An attribute option sets its bit in the mask, and the same bit in the values unless it ends with
// a minus. For "-d -o- -i" the mask is 0x8 + 0x10 + 0x4 = 0x1C and the values are 0xC, as -o-
// names bit 0x10 but turns it off. When an option is repeated the last one counts: "-f -f-" gives
// mask 0x1 and values 0.
TEST(BranchCmdParse, AttributeOptionsBecomeMaskAndValues) {
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        uint32_t mask;
        uint32_t values;
        // Kept apart from the mask because a comment alone is a change as well: "-ccWhy" leaves
        // the mask at 0 and still expects true.
        bool anyChange;
    } rows[] = {
        {{"Main", "-f"}, 0x1, 0x1, true},
        {{"Main", "-f-"}, 0x1, 0x0, true},
        {{"Main", "-d", "-o-", "-i"}, 0x8 | 0x10 | 0x4, 0x8 | 0x4, true},
        {{"-pMain", "Main", "-s"}, 0x20, 0x20, true},
        {{"Main", "-f", "-f-"}, 0x1, 0x0, true},
        {{"Main"}, 0, 0, false},
        {{"Main", "-ccWhy"}, 0, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.back());
        bool ok = false;
        auto command = Parsed<CMOXCLIChangeBranchAttrib>("changebranchattrib", row.args, ok);
        ASSERT_TRUE(command);
        // An option in front of the branch is refused.
        if (row.args[0][0] == '-') {
            // The mask and values in such a row are not compared, because the loop goes on to the
            // next row here.
            EXPECT_FALSE(ok);
            continue;
        }
        ASSERT_TRUE(ok) << command->GetMessage().GetSafeStringPtr();
        EXPECT_EQ("Main", Text(command->m_branch));
        // Both start at 0, which is also what the rows without attribute options expect back.
        uint32_t mask = 0, values = 0;
        command->AttributeChanges(mask, values);
        EXPECT_EQ(row.mask, mask);
        EXPECT_EQ(row.values, values);
        EXPECT_EQ(row.anyChange, command->AnyChangeGiven());
    }
}

// The first half checks how options are stored in the command, the second half how a stored
// security choice is turned into the two request fields.
TEST(BranchCmdParse, SecurityAndIndexingChoices) {
    tmoxtest::TempHome home;
    struct Row {
        std::vector<std::string> args;
        // 0 means that no security option was given; the five choices are numbered 1 to 5 in the
        // order -i, -o, -si, -sO, -sd.
        int32_t security;
        // An -x option of whatever form sets 0x80 in the mask. The value gets 0x80 only for
        // exactly "-xo"; "-xf", a bare "-x" and also "-xon" leave it at 0, which means off.
        uint32_t indexMask;
        uint32_t indexValue;
    } rows[] = {
        {{"-i"}, 1, 0, 0},         {{"-o"}, 2, 0, 0},          {{"-si"}, 3, 0, 0},
        {{"-sO"}, 4, 0, 0},        {{"-sd", "-xo"}, 5, 0x80, 0x80}, {{"-xon"}, 0, 0x80, 0},
        {{"-xf"}, 0, 0x80, 0},     {{"-x"}, 0, 0x80, 0},       {{"-bDev", "-pMain"}, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0]);
        bool ok = false;
        auto command = Parsed<CMOXCLIBranchProperty>("branchproperty", row.args, ok);
        ASSERT_TRUE(command);
        ASSERT_TRUE(ok) << command->GetMessage().GetSafeStringPtr();
        EXPECT_EQ(row.security, command->m_security);
        EXPECT_EQ(row.indexMask, command->m_indexMask);
        EXPECT_EQ(row.indexValue, command->m_indexValue);
    }
    bool ok = false;
    // A letter after -s that is not one of the known ones makes the parse fail instead of falling
    // back to a default.
    auto bad = Parsed<CMOXCLIBranchProperty>("branchproperty", {"-sx"}, ok);
    EXPECT_FALSE(ok);

    // What each choice sends: the security mode, then where own security is
    // copied from.
    const struct {
        // The three -s choices (3, 4 and 5) share mode 1 and differ in copy. For example -si is
        // choice 3 and sends mode 1 with copy 1, while -sd is choice 5 and sends mode 1 with copy
        // 2. Choices 1 and 2 leave copy at 0.
        int32_t choice;
        uint32_t mode;
        uint32_t copy;
    } sends[] = {{1, 2, 0}, {2, 0, 0}, {3, 1, 1}, {4, 1, 0}, {5, 1, 2}};
    for (const auto& s : sends) {
        // 99 is in no row, so an output that SecurityRequestFields doesn't write is noticed even
        // where 0 is expected.
        uint32_t mode = 99, copy = 99;
        CMOXCLIBranchProperty::SecurityRequestFields(s.choice, mode, copy);
        EXPECT_EQ(s.mode, mode) << s.choice;
        EXPECT_EQ(s.copy, copy) << s.choice;
    }
}

TEST(BranchCmdParse, ListingOptionsAndNothingAtAll) {
    tmoxtest::TempHome home;
    bool ok = false;
    // An empty command line is valid here: the parse succeeds and leaves no message.
    auto none = Parsed<CMOXCLILsbranch>("lsbranch", {}, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(0u, none->GetMessage().GetLength());
    // The short name gives the same command class, -W counts like -w, and the quotes around a file
    // name with a blank are taken off: the stored name is a b.txt.
    auto all = Parsed<CMOXCLILsbranch>("lb", {"-a", "-d", "-W", "-ox", "-pMain/src", "-bDev", "-f\"a b.txt\""}, ok);
    ASSERT_TRUE(ok) << all->GetMessage().GetSafeStringPtr();
    EXPECT_TRUE(all->m_all && all->m_includeRemoved && all->m_includeWorkspaces && all->m_withPaths);
    EXPECT_EQ("Main/src", Text(all->m_repository));
    EXPECT_EQ("Dev", Text(all->m_branch));
    EXPECT_EQ("a b.txt", Text(all->m_file));
}

// ---------------------------------------------------------------- listings from records

CMOXBranch* NewBranch(const char* name, uint32_t id, uint32_t parent, int16_t type, uint32_t flags = 0,
                      uint32_t owner = 0) {
    // The record is returned raw, and the caller passes it on to a list, a reply or a unique_ptr.
    // As the listings show, type 0 is a workspace, 1 a baseline and 2 a snapshot, while a type 1
    // record with id 0 is listed as the mainline.
    auto* b = new CMOXBranch();
    b->m_name = name;
    b->SetDBRecordID(id);
    b->m_parentBranchID = parent;
    b->m_type = type;
    b->m_flags = flags;
    b->m_ownerUserID = owner;
    // The path gets "Main/" in front even for the mainline itself, so a branch called Main has the
    // path Main/Main. That is why the -o listing expects "Main <Main/Main>".
    b->m_rootRepositoryPath = CZQString((std::string("Main/") + name).c_str());
    return b;
}

bool HasLine(const std::string& out, const std::string& line) {
    // A break is put in front so that the first line can match as well. The line must match from
    // end to end: "Main (mainline)" is not found in "Main (mainline)(active:yes)", and a last line
    // without a line end is not found either.
    return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
}

// The list holds one branch for each case the listing treats differently, and the rows run the
// same list through different options. ListBranches is called directly, so no server is involved.
TEST(BranchListing, KindsAncestorsHiddenAndOwners) {
    tmoxtest::TempHome home;
    CMOXBranchList list;
    list.AddMOXBranchToList(NewBranch("Main", 0, CMOXBranch::kNoBranchID, 1));
    list.AddMOXBranchToList(NewBranch("Dev", 2, 0, 1));
    // Owner 7 is the one user in the user list below. Its parent is Dev, which gives the path
    // Main/Dev/Ws through two ancestors.
    list.AddMOXBranchToList(NewBranch("Ws", 3, 2, 0, 0, 7));
    // Owner 99 is not in the user list, so the listing has to fall back to "User ID[99]".
    list.AddMOXBranchToList(NewBranch("Gone", 4, 0, 0, 0, 99));
    // Positions in the list count from 1, so GetCount() is the entry added last. This line must
    // stay directly behind the one that adds Gone, or another branch would be marked as deleted.
    list.FetchMOXBranchAt(list.GetCount())->SetMarkedForDeletion(true);
    list.AddMOXBranchToList(NewBranch("Hid", 5, 0, 2, CMOXBranch::kFlagHidden));
    // Restricted is stronger than hidden: Hid turns up with -a, but Secret is absent there too.
    list.AddMOXBranchToList(NewBranch("Secret", 6, 0, 1, CMOXBranch::kFlagRestricted));
    list.AddMOXBranchToList(NewBranch("Snap", 8, 0, 2, CMOXBranch::kFlagFrozen | CMOXBranch::kFlagCachedOnDemand));
    // The flag takes the place of the type in the listing: a type 1 branch reads "inactive", not
    // "baseline".
    list.AddMOXBranchToList(NewBranch("Old", 9, 0, 1, CMOXBranch::kFlagInactive));
    // These two are each other's parent, so following the parents never reaches the mainline. They
    // are in the list for every row, and so each listing must cope with them.
    list.AddMOXBranchToList(NewBranch("LoopA", 10, 11, 1));
    list.AddMOXBranchToList(NewBranch("LoopB", 11, 10, 1));
    // Type 7 is not one of the known kinds and must still be listed, with a text that says so.
    list.AddMOXBranchToList(NewBranch("Odd", 12, 0, 7));
    std::vector<CMOXUserSummaryEntry> users(1);
    users[0].m_recordId = 7;
    users[0].m_userName = "ann";

    struct Row {
        std::vector<std::string> args;
        // Without users the owner is left out, "Ws (workspace)"; with them it follows the kind,
        // "Ws (workspace : ann)".
        bool withUsers;
        // Whole lines for present, but bare branch names for absent. The plain row expects Ws and
        // Gone although it has neither -w nor -d, so ListBranches doesn't drop branches because
        // those options are missing.
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } rows[] = {
        {{},
         false,
         {"Main (mainline)", "Dev (baseline)", "Ws (workspace)", "Gone (deleted workspace)", "Snap (snapshot)",
          "Old (inactive)", "Odd (unknown branch type)"},
         {"Hid", "Secret"}},
        {{"-w"}, true, {"Ws (workspace : ann)", "Gone (deleted workspace : User ID[99])"}, {"Hid"}},
        {{"-a"},
         true,
         {"Hid (snapshot)(active:yes)(caching:always)(frozen:no)(hidden:yes)",
          "Snap (snapshot)(active:yes)(caching:on demand)(frozen:yes)(hidden:no)",
          "Old (inactive)(active:no)(caching:always)(frozen:no)(hidden:no)",
          "Ws (workspace : ann)(active:yes)(caching:always)(frozen:no)(hidden:no)"},
         {"Secret"}},
        {{"-o"},
         false,
         {"Main <Main/Main> (mainline)", "Main/Dev/Ws <Main/Ws> (workspace)", "Main/Dev <Main/Dev> (baseline)"},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.empty() ? "plain" : row.args[0]);
        bool ok = false;
        auto command = Parsed<CMOXCLILsbranch>("lsbranch", row.args, ok);
        ASSERT_TRUE(ok);
        command->ListBranches(list, row.withUsers ? &users : nullptr);
        const std::string out = Text(command->GetHelpOutMessage());
        for (const std::string& line : row.present) EXPECT_TRUE(HasLine(out, line)) << line << "\n" << out;
        // A name counts as listed if it is a line of its own or begins a line and is followed by a
        // blank. Looking for the bare name anywhere would be too wide, as it could also be part of
        // a path.
        for (const std::string& name : row.absent) EXPECT_FALSE(HasLine(out, name) || out.find(name + " ") == 0 ||
                                                                out.find("\n" + name + " ") != std::string::npos)
            << name << "\n" << out;
    }
    // Parents that name each other end after a bounded walk.
    bool ok = false;
    auto paths = Parsed<CMOXCLILsbranch>("lsbranch", {"-o"}, ok);
    paths->ListBranches(list, nullptr);
    const std::string out = Text(paths->GetHelpOutMessage());
    // Only the end of the path is pinned. How often the walk goes round the loop before it stops
    // is left open.
    EXPECT_NE(std::string::npos, out.find("/LoopA <Main/LoopA> (baseline)\n")) << out;
}

// Formats a date in local time with the library's own short form, so the expected text fits the
// time zone of the machine the test runs on.
std::string DateText(const CVRDateTime& when) {
    CZQString text;
    when.GetShortDateTimeLocal(text);
    return Text(text);
}

// Compares the entire text in one piece, so the order of the lines, the width of the labels and
// the indents are all part of what is checked.
TEST(BranchPropertyListing, WholeListingOfAMainline) {
    tmoxtest::TempHome home;
    CMOXBranchProperties reply;
    CMOXBranch* b = NewBranch("Main", 0, CMOXBranch::kNoBranchID, 1,
                              CMOXBranch::kFlagCaseSensitive | CMOXBranch::kFlagHidden | CMOXBranch::kFlagIndexingOn);
    // Replaces the Main/Main that NewBranch builds, since the listing prints this path as it
    // stands.
    b->m_rootRepositoryPath = "Main";
    b->m_created.SetDateTime(2026, 3, 4, 5, 6, 7);
    b->m_lastModified.SetDateTime(2026, 4, 5, 6, 7, 8);
    // Prints as "Label" in the "Creation based on" line.
    b->m_creationBasis = 8;
    b->m_comments = "first";
    // A complete index reads 100% even though m_progress is not set here.
    b->m_indexInfo.m_indexState = CMOXBranchIndexInfo::kIndexStateComplete;
    // A size of 0 is shown as "< 1 MB" instead of a bare zero.
    b->m_indexInfo.m_sizeMB = 0;
    // 600 seconds are shown as 10 min (600 / 60). The next test has the other forms: 120 stays
    // "120 sec" and 0 becomes "< 1 sec".
    b->m_indexInfo.m_initialIndexingSeconds = 600;
    b->m_indexInfo.m_health = 1;
    b->m_indexInfo.m_averageSearchMilliseconds = 42;
    // Given as local time and stored as GMT. The listing turns it back into local time, so the
    // expected line can hold the fixed text 05/06/2026 07:08:09 in any time zone.
    b->m_indexInfo.m_lastUpdate.SetGMTDateTimeFromLocal(2026, 5, 6, 7, 8, 9);
    b->m_indexInfo.m_location = "/idx";
    // The reply owns the record from here on. The raw pointer stays usable below because reply
    // lives until the end of the test.
    reply.branch.reset(b);
    // 0 selects the line about the overall settings. The line after it says "cannot be set as
    // inheriting" because the branch is a mainline.
    reply.security = 0;
    bool ok = false;
    auto command = Parsed<CMOXCLIBranchProperty>("branchproperty", {}, ok);
    command->ProcessResult(&reply);
    const std::string expected = "Branch name:       Main\n"
                                 "Branch type:       mainline\n"
                                 "Created from path: Main\n"
                                 "Created:           " + DateText(b->m_created) + "\n"
                                 "Last modified:     " + DateText(b->m_lastModified) + "\n"
                                 "Creation based on: Label\n"
                                 "Case-sensitive:    yes\n"
                                 "Frozen:            no\n"
                                 "Active:            yes\n"
                                 "Cache On Demand:   no\n"
                                 "Hidden:            yes\n"
                                 "Index:\n"
                                 "  Status: Complete (100%)\n"
                                 "  Indexing: On\n"
                                 "  Size: < 1 MB\n"
                                 "  Initial indexing time: 10 min\n"
                                 "  Health: Corrupt\n"
                                 "  Average search time: 42 ms\n"
                                 "  Last update: 05/06/2026 07:08:09\n"
                                 "  Location: /idx\n"
                                 "Comments:          first\n"
                                 "This branch uses the overall (all branches) security settings.\n"
                                 "This branch cannot be set as inheriting its parent security settings.\n";
    EXPECT_EQ(expected, Text(command->GetHelpOutMessage()));
}

// Each row picks one combination and checks some pieces of the output, not the whole. Flags come
// before the type: type 1 with 0x4 reads "inactive", with 0x20000 "old database" (even with id 0)
// and with 0x40000 "error loading".
TEST(BranchPropertyListing, TypesIndexStatesAndSecurityLines) {
    tmoxtest::TempHome home;
    struct Row {
        int16_t type;
        uint32_t id;
        uint32_t flags;
        // The state counts only while flag 0x80 is on. State 0 without the flag reads "Indexing:
        // Off", with it "Waiting (0%)". A state outside the known ones, such as 5, reads
        // "Unknown".
        int32_t indexState;
        uint32_t seconds;
        // 0 stands for the overall settings, 1 for own settings and 2 for those of the parent. The
        // row with 1 also expects the extra line that the branch can be set to inherit, and the
        // row with 2 ends with the inherit line.
        uint32_t security;
        std::vector<std::string> lines;
    } rows[] = {
        {0, 3, 0, 0, 0, 2, {"Branch type:       workspace", "Index:\n  Indexing: Off\nComments:", 
                            "Comments:          \nThis branch inherits its parent's security settings.\n"}},
        {2, 3, 0x80, -1, 0, 1, {"Branch type:       snapshot", "  Indexing: Not indexed\n",
                                "This branch has its own security settings.\n"
                                "This branch can be set as inheriting its parent security settings.\n"}},
        {1, 3, 0x80 | 0x4, 0, 0, 0, {"Branch type:       inactive", "Active:            no", "  Indexing: Waiting (0%)\n"}},
        {1, 0, 0x80 | 0x20000, 1, 0, 0, {"Branch type:       old database", "  Status: In Progress (37%)\n  Indexing: On\n"}},
        {1, 3, 0x80 | 0x40000, 2, 0, 0, {"Branch type:       error loading", "  Initial indexing time: < 1 sec\n"}},
        {1, 3, 0x80, 2, 120, 0, {"Branch type:       baseline", "  Initial indexing time: 120 sec\n", "  Health: Healthy\n"}},
        {1, 3, 0x80, 5, 0, 0, {"  Indexing: Unknown\n"}},
        {1, 0, 0x1 | 0x10, 0, 0, 0, {"Frozen:            yes", "Cache On Demand:   yes", "Branch type:       mainline"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lines[0]);
        CMOXBranchProperties reply;
        CMOXBranch* b = NewBranch("B", row.id, 0, row.type, row.flags);
        b->m_indexInfo.m_indexState = row.indexState;
        // The same progress is set for every row, but it shows only in the "In Progress (37%)"
        // one; a waiting index prints 0% regardless.
        b->m_indexInfo.m_progress = 37;
        b->m_indexInfo.m_initialIndexingSeconds = row.seconds;
        reply.branch.reset(b);
        reply.security = row.security;
        bool ok = false;
        auto command = Parsed<CMOXCLIBranchProperty>("branchproperty", {}, ok);
        command->ProcessResult(&reply);
        const std::string out = Text(command->GetHelpOutMessage());
        for (const std::string& line : row.lines) EXPECT_NE(std::string::npos, out.find(line)) << line << "\n" << out;
        // The line is missing even for the rows with id 0. They are all built with parent 0 and
        // without flag 0x20, unlike the mainline in the whole listing, which has kNoBranchID as
        // its parent.
        EXPECT_EQ(std::string::npos, out.find("Case-sensitive")) << out;
    }
    // Without a branch record only the security line is written.
    CMOXBranchProperties bare;
    // The reply has no branch set, so the listing must get by without the record and leave out
    // everything that would come from it.
    bare.security = 2;
    bool ok = false;
    auto command = Parsed<CMOXCLIBranchProperty>("branchproperty", {}, ok);
    command->ProcessResult(&bare);
    EXPECT_EQ("This branch inherits its parent's security settings.\n", Text(command->GetHelpOutMessage()));
}

TEST(BranchAttributeListing, MainlineShowsCaseSensitivity) {
    // Flag 0x20 gives "Case-sensitive: yes" and 0x4 gives "Active: no"; the other lines must read
    // no.
    CMOXBranch* main = NewBranch("Main", 0, CMOXBranch::kNoBranchID, 1, 0x20 | 0x4);
    main->m_comments = "c";
    // Takes over the record so that it is freed at the end; main stays valid for the call below.
    std::unique_ptr<CMOXBranch> owned(main);
    CZQString out;
    CMOXCLIChangeBranchAttrib::AppendAttributes(*main, out);
    EXPECT_EQ("\nBranch name:       Main\n  Case-sensitive:  yes\n  Frozen:          no\n  Active:          no\n"
              "  Cache On Demand: no\n  Hidden:          no\n  Comments:        c",
              Text(out));
    // The flags 0x1, 0x8 and 0x10 turn on frozen, hidden and cache on demand. As Dev is not a
    // mainline there is no case line, and the empty comment leaves just the label and its blanks,
    // without a line end.
    std::unique_ptr<CMOXBranch> dev(NewBranch("Dev", 2, 0, 1, 0x1 | 0x8 | 0x10));
    CZQString devOut;
    CMOXCLIChangeBranchAttrib::AppendAttributes(*dev, devOut);
    EXPECT_EQ("\nBranch name:       Dev\n  Frozen:          yes\n  Active:          yes\n"
              "  Cache On Demand: yes\n  Hidden:          yes\n  Comments:        ",
              Text(devOut));
}

// ---------------------------------------------------------------- against the server

// What the branch administration commands send, byte for byte: security,
// index and attribute changes, the property look-ups after them, freezing,
// and type and owner changes (a baseline with its related branches after
// the question).
TEST(BranchCmdRequests, OnTheWire) {
    tmoxtest::TempHome home;
    const tmoxtest::RecordedServer server({"--user", "bob:pw2", "--line", "mainline Main MID-7", "--line",
                                           "file Main/a.txt text 1 1000 one\\n"});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    // The order matters, because the recorded messages are compared in the order they were sent
    // and the runs build on each other. Dev2 needs Dev as its parent, and the -f of
    // changebranchattrib leaves Dev frozen, which is why an unfreeze comes before the freeze.
    const std::vector<std::vector<std::string>> runs = {
        {"mkbranch", "Dev", "Main", "-c-"},
        {"mkbranch", "Dev2", "Main", "-bDev", "-c-"},
        {"branchproperty", "-bDev", "-pMain", "-si"},
        {"bp", "-bDev", "-pMain", "-o"},
        {"bp", "-bDev", "-pMain", "-sd", "-xo"},
        {"changebranchattrib", "Dev", "-pMain", "-f", "-d-", "-cchello"},
        {"cba", "Dev", "-pMain"},
        {"unfreeze", "Dev", "-pMain"},
        {"freeze", "Dev", "-pMain"},
        {"unfreeze", "Dev", "-pMain"},
        {"changebranchtype", "Dev2", "-pMain", "-oann", "-nbob", "-bMoved", "-ccmove"},
        {"cbt", "Dev", "-pMain", "-i7", "-sbaseline", "-c-"},
    };
    // Taken by value on purpose: the next line replaces run with the argument list that the server
    // object returns for it.
    for (std::vector<std::string> run : runs) {
        run = server.Args(run);
        // The same answer is fed to each run, though just the change to a baseline asks a
        // question. The result is not looked at; what counts is what the server recorded.
        RunTmox(run, "y\n");
    }
    // One message for each of the three branchproperty runs that has a security option, in the
    // order of the runs.
    const std::vector<std::string> security = {
        "040000004d61696e030000004465760100000001000000010000",
        "040000004d61696e030000004465760000000000000000010000",
        "040000004d61696e030000004465760100000002000000010000",
    };
    EXPECT_EQ(security, record.All(CMOXRequestSetBranchProperties::kType));
    // Two messages from two different commands: the -xo of the last branchproperty run and the
    // changebranchattrib run with options. "cba Dev -pMain" names no change and sends none.
    const std::vector<std::string> attributes = {
        "040000004d61696e03000000446576ffffffff00000000ffffffff80000000800000000000000000",
        "040000004d61696e03000000446576ffffffff00000000ffffffff0900000001000000010500000068656c6c6f",
    };
    EXPECT_EQ(attributes, record.All(CMOXRequestSetBranchAttributes::kType));
    // Five look-ups: one for each of the three branchproperty runs and one for each of the two
    // changebranchattrib runs, including the one that changes nothing. Freeze and unfreeze don't
    // look anything up this way.
    const std::vector<std::string> lookUps = {
        "040000004d61696e030000004465760001",
        "040000004d61696e030000004465760001",
        "040000004d61696e030000004465760001",
        "040000004d61696e030000004465760000",
        "040000004d61696e030000004465760000",
    };
    EXPECT_EQ(lookUps, record.All(CMOXRequestGetBranchProperties::kType));
    const std::vector<std::string> frozen = {
        "03000000446576040000004d61696e",
    };
    EXPECT_EQ(frozen, record.All(CMOXRequestFreezeBranch::kType));
    const std::vector<std::string> unfrozen = {
        "03000000446576040000004d61696e",
        "03000000446576040000004d61696e",
    };
    EXPECT_EQ(unfrozen, record.All(CMOXRequestUnfreezeBranch::kType));
    // One message for each of the two changebranchtype runs: first the owner change with a new
    // branch name and a comment, then the change to a baseline.
    const std::vector<std::string> types = {
        "040000004d61696e0400000044657632ffffffff03000000616e6effffffff03000000626f62ffffffff050000004d6f"
            "766564040000006d6f76650000000000000000",
        "040000004d61696e03000000446576ffffffff000000000700000000000000ffffffff00000000000000000100000000"
            "000000",
    };
    EXPECT_EQ(types, record.All(CMOXRequestChangeBranchType::kType));
}

class BranchCmdServerTest : public ::testing::Test {
protected:
    // Google Test builds a new fixture for each test, so each one gets its own server and branch
    // state never carries over. A failed start is fatal here and keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(m_server.Start({"--user", "ann:pw", "--user", "bob:pw2", "--line", "mainline Main MID-7",
                                    "--line", "file Main/a.txt text 1 1000 one\\n", "--line", "branch Dev Main"}))
            << m_server.error();
    }
    // The server address and the login go to the end of the line, because several of these
    // commands insist on a branch name as their first parameter. The arguments are a copy, so the
    // rows of the callers stay as they are.
    tmoxtest::ProgramResult Tmox(std::vector<std::string> args, const std::string& input = "") {
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return RunTmox(args, input);
    }
    tmoxtest::TempHome m_home;
    tmoxtest::DevServer m_server;
};

TEST_F(BranchCmdServerTest, RunsAndTheirOutcomes) {
    const std::string lsSyntax = "\nSyntax:\ntmox lsbranch";
    // The rows share one server. The owner change of Dev is the last row, so the rows before it
    // see the branches as SetUp made them. Dev is missing from the listings, which run without -w,
    // and "-pMain/sub" lists the mainline Main that the path belongs to.
    struct Row {
        std::vector<std::string> args;
        int exitCode;
        std::string out;   // exact standard output (the command line adds a line end)
        std::string err;   // standard error begins with it
    } rows[] = {
        {{"lsbranch", "-pMain"}, 0, "Main (mainline)\n", ""},
        {{"lb", "-pMain/sub", "-o"}, 0, "Main <Main> (mainline)\n", ""},
        {{"lsbranch", "-pMain", "-a"}, 0, "Main (mainline)(active:yes)(caching:always)(frozen:no)(hidden:no)\n", ""},
        {{"lsbranch", "-pNope"}, 1, "", "lsbranch error: Nope - Mainline not found.\n" + lsSyntax},
        {{"lsbranch", "-pNope", "-fa.txt"}, 1, "", "lsbranch error: Nope - Mainline not found."},
        {{"branchproperty", "-bMain", "-pMain", "-si"}, 1, "",
         "Branch Main is a mainline branch and does not have a parent branch.\n"},
        {{"bp", "-bmain", "-pMain", "-i"}, 1, "", "Branch main is a mainline branch and does not have a parent branch.\n"},
        {{"branchproperty", "-bNope", "-pMain", "-o"}, 1, "", "Nope - Branch not found."},
        {{"branchproperty", "-bDev", "-pNope", "-xo"}, 1, "", "Unable to find mainline Nope with branch Dev.\n"},
        {{"changebranchattrib", "Dev", "-pMain", "-s"}, 1, "",
         "Case sensitivity applies to mainlines only.\n-s option only allowed on mainline branches."},
        {{"changebranchattrib", "Nope", "-pMain", "-f"}, 1, "", "Nope - Branch not found."},
        {{"freeze", "Nope", "-pMain"}, 1, "", "Nope - Branch not found."},
        {{"changebranchtype", "Dev", "-pMain", "-oann", "-nghost", "-c-"}, 1, "", "changebranchtype error: Unknown user."},
        {{"cbt", "Main", "-pMain", "-oann", "-sbaseline", "-c-"}, 1, "",
         "changebranchtype error: A mainline branch is not a workspace branch."},
        {{"changebranchtype", "Dev", "-pMain", "-oann", "-nbob", "-ccmove"}, 0, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args[0] + " " + row.args[1]);
        auto r = Tmox(row.args);
        EXPECT_EQ(row.exitCode, r.exitCode) << r.err;
        // The added line end applies only where there is output: "Main (mainline)\n" is expected
        // as "Main (mainline)\n\n", while a silent command must stay silent.
        EXPECT_EQ(row.out.empty() ? "" : row.out + "\n", r.out);
        // An empty row.err is found at 0 in any text, so this check says nothing for the rows that
        // succeed. The exact comparison below covers those.
        EXPECT_EQ(0u, r.err.find(row.err)) << r.err;
        if (row.err.empty()) {
            EXPECT_EQ("", r.err);
        }
    }
}

TEST_F(BranchCmdServerTest, PropertiesShowAfterChanges) {
    // The first run just shows the properties, the other two change security and indexing first.
    // All three must end with the same kind of listing.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"branchproperty", "-bDev", "-pMain"},
          std::vector<std::string>{"branchproperty", "-bDev", "-pMain", "-si", "-xo"},
          std::vector<std::string>{"bp", "-bDev", "-pMain", "-sd", "-xf"}}) {
        SCOPED_TRACE(args.size());
        auto r = Tmox(args);
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ("", r.err);
        EXPECT_EQ(0u, r.out.find("Branch name:       Dev\nBranch type:       ")) << r.out;
        EXPECT_NE(std::string::npos, r.out.find("\nIndex:\n")) << r.out;
        EXPECT_EQ('\n', r.out.back());
    }
    // -o is accepted on a mainline, while -i and -si are refused in the test above because they
    // need a parent branch.
    auto main = Tmox({"branchproperty", "-bMain", "-pMain", "-o"});
    ASSERT_EQ(0, main.exitCode) << main.err;
    EXPECT_NE(std::string::npos,
              main.out.find("This branch cannot be set as inheriting its parent security settings.\n"))
        << main.out;

    auto attrib = Tmox({"changebranchattrib", "Dev", "-pMain", "-f", "-d-", "-ccfrozen now"});
    ASSERT_EQ(0, attrib.exitCode) << attrib.err;
    // Only the label is pinned, not whether it says yes or no; the test on freeze states checks
    // that the change is kept.
    EXPECT_EQ(0u, attrib.out.find("\nBranch name:       Dev\n  Frozen:          ")) << attrib.out;
    EXPECT_NE(std::string::npos, attrib.out.find("\n  Comments:        ")) << attrib.out;
}

// A workspace branch below another becomes a baseline only with the one
// above it: answered no, nothing changes; answered yes, both change.
TEST_F(BranchCmdServerTest, BaselineWithWorkspaceAncestorsAsksFirst) {
    // Builds Main, then Mine below it, then Sub below Mine, the last two as workspaces. These are
    // fatal checks, since the question is asked only when Sub has a workspace branch above it.
    ASSERT_EQ(0, Tmox({"mkbranch", "Mine", "Main", "-bMain", "-sworkspace", "-c-"}).exitCode);
    ASSERT_EQ(0, Tmox({"mkbranch", "Sub", "Main", "-bMine", "-sworkspace", "-c-"}).exitCode);
    const std::vector<std::string> baseline = {"changebranchtype", "Sub", "-pMain", "-oann", "-sbaseline", "-c-"};
    // Declining is not an error: the exit code is 0 and standard error is empty.
    auto no = Tmox(baseline, "n\n");
    EXPECT_EQ(0, no.exitCode) << no.err;
    EXPECT_NE(std::string::npos, no.out.find("Do you want to make all related branches baselines?")) << no.out;
    EXPECT_EQ("", no.err);
    // The same command again. That it succeeds also shows that the "n" above left Sub a workspace
    // branch, as a baseline would be refused.
    auto yes = Tmox(baseline, "y\n");
    EXPECT_EQ(0, yes.exitCode) << yes.err;
    // Both are baselines now: neither can be made one again.
    for (const char* branch : {"Sub", "Mine"}) {
        SCOPED_TRACE(branch);
        auto again = Tmox({"changebranchtype", branch, "-pMain", "-oann", "-sbaseline", "-c-"});
        EXPECT_EQ(1, again.exitCode);
        // Mine was never named in a change, so its refusal here proves that it was changed along
        // with Sub.
        EXPECT_EQ(0u, again.err.find("changebranchtype error: The branch is not a workspace branch.")) << again.err;
    }
}

// Freezing is kept by the server: a second freeze is refused until an
// unfreeze, and the attribute command freezes the same way.
TEST_F(BranchCmdServerTest, FreezeStateIsKeptBetweenRuns) {
    // The steps form one sequence on one server, and each expects the state that the step before
    // it left behind. They can't be reordered or run alone.
    struct Step {
        std::vector<std::string> args;
        int exitCode;
        const char* err;
    } steps[] = {
        {{"freeze", "Dev", "-pMain"}, 0, ""},
        {{"freeze", "Dev", "-pMain"}, 1, "The branch is already frozen."},
        {{"unfreeze", "Dev", "-pMain"}, 0, ""},
        {{"uf", "Dev", "-pMain"}, 1, "The branch is not frozen."},
        {{"changebranchattrib", "Dev", "-pMain", "-f"}, 0, ""},
        {{"freeze", "Dev", "-pMain"}, 1, "The branch is already frozen."},
        {{"changebranchattrib", "Dev", "-pMain", "-f-"}, 0, ""},
        {{"freeze", "Dev", "-pMain"}, 0, ""},
    };
    int index = 0;
    for (const Step& step : steps) {
        // The commands repeat, so the position in the sequence is what identifies a failing step.
        SCOPED_TRACE(index++);
        auto r = Tmox(step.args);
        EXPECT_EQ(step.exitCode, r.exitCode) << r.err;
        // For the steps with an empty err this holds for any text; there the exit code is the real
        // check.
        EXPECT_EQ(0u, r.err.find(step.err)) << r.err;
        // The attribute command prints the branch's attributes when it is done, whereas freeze and
        // unfreeze have nothing to say on standard output.
        if (step.args[0] != "changebranchattrib") {
            EXPECT_EQ("", r.out);
        }
    }
}

// Without -p the commands read the current folder's metadata file.
TEST_F(BranchCmdServerTest, WorkingDirectorySuppliesTheMainline) {
    tmoxtest::TempDir work;
    CMOXClientHiddenFile metadata{CZQString(work.path().c_str())};
    // The file names a folder below the mainline, Main/sub, so the commands have to take the
    // mainline Main out of that path. The MID-7 is the same as in the server's mainline line.
    ASSERT_TRUE(metadata.CreateHiddenFile(CZQString("Dev"), CZQString("Main/sub"), CZQString("MID-7"), 4));
    tmoxtest::TempDir bare;
    {
        // The block ends the stay in this folder before the second InFolder below is made, so that
        // one notes the original folder as the place to return to.
        InFolder here(work.path());
        ASSERT_TRUE(here.ok());
        auto ls = Tmox({"lsbranch"});
        EXPECT_EQ(0, ls.exitCode) << ls.err;
        EXPECT_EQ("Main (mainline)\n\n", ls.out);
        auto freeze = Tmox({"freeze", "Dev"});
        EXPECT_EQ(0, freeze.exitCode) << freeze.err;
        // The refusal shows that the first freeze reached the branch of the mainline named in the
        // file.
        auto again = Tmox({"freeze", "Dev"});
        EXPECT_EQ(1, again.exitCode);
        auto attrib = Tmox({"cba", "Dev", "-f-"});
        EXPECT_EQ(0, attrib.exitCode) << attrib.err;
    }
    InFolder here(bare.path());
    ASSERT_TRUE(here.ok());
    // The same commands in a folder without metadata. They fail with exit code 1, and the wording
    // differs between lsbranch and the other commands.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } rows[] = {
        {{"lsbranch"}, "lsbranch error: No repository specified in the working directory or on -p option.\n\nSyntax:\n"},
        {{"lsbranch", "-fa.txt"}, "lsbranch error: No repository specified in the working directory or on -p option.\n"},
        {{"freeze", "Dev"}, "freeze error: Cannot find mainline branch information.\n"},
        {{"unfreeze", "Dev"}, "unfreeze error: Cannot find mainline branch information.\n"},
        {{"changebranchattrib", "Dev", "-f"}, "changebranchattrib error: Cannot find mainline branch information.\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args[0]);
        auto r = Tmox(row.args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_EQ(0u, r.err.find(row.err)) << r.err;
        // Picks the "lsbranch -fa.txt" row. With a file given the message stands alone, so the
        // whole text is compared; plain lsbranch adds its syntax block.
        if (row.args.size() > 1 && row.args[0] == "lsbranch") {
            EXPECT_EQ(row.err + "\n", r.err);
        }
    }
}

}  // namespace

namespace {

// branchproperty without -b and -p shows the working directory's branch,
// and needs the current folder to be that working directory.
TEST(BranchPropertyWorkDir, ShowsTheBranchOfTheWorkingDirectory) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir work;
    tmoxtest::TempDir elsewhere;
    tmoxtest::DevServer server;
    // The workdir line makes the folder known to the server as ann's working directory for Dev. It
    // has to match both the login used below and the folder in which the metadata file is written.
    ASSERT_TRUE(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-7", "--line", "branch Dev Main",
                              "--line", "workdir ann Dev Main " + work.path()}))
        << server.error();
    const std::string z = "-z127.0.0.1:" + std::to_string(server.port());
    CMOXClientHiddenFile metadata{CZQString(work.path().c_str())};
    ASSERT_TRUE(metadata.CreateHiddenFile(CZQString("Dev"), CZQString("Main"), CZQString("MID-7"), 4));
    {
        InFolder here(work.path());
        ASSERT_TRUE(here.ok());
        // The second form gives the mainline but still no branch, so in both cases Dev has to come
        // from the working directory.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"branchproperty"}, std::vector<std::string>{"bp", "-pMain"}}) {
            std::vector<std::string> full = args;
            full.push_back(z);
            full.push_back("-yann:pw");
            auto r = RunTmox(full);
            EXPECT_EQ(0, r.exitCode) << r.err;
            EXPECT_EQ(0u, r.out.find("Branch name:       Dev\n")) << r.out;
            EXPECT_NE(std::string::npos,
                      r.out.find("This branch can be set as inheriting its parent security settings.\n"))
                << r.out;
        }
    }
    // This folder has neither a metadata file nor a workdir line on the server, so there is no
    // branch to show.
    InFolder here(elsewhere.path());
    ASSERT_TRUE(here.ok());
    auto r = RunTmox({"branchproperty", z, "-yann:pw"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("", r.out);
    // Some explanation must be printed, but its wording is left open.
    EXPECT_NE("", r.err);
}

}  // namespace
