// The label commands: refused command lines and help texts, then runs of
// tmox against the development server that define, change, list and delete
// labels, put them on file versions and take them off, and print the
// labeled files report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "cli/CMOXCLILabel.h"
#include "cli/CMOXCLILabelDefinition.h"
#include "foundation/containers/CZQStringList.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "protocol/CMOXRequestLabel.h"
#include "protocol/CMOXRequestUser.h"
#include "support/DevServer.h"
#include "support/ParsedCommand.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using tmoxtest::Has;

// Line breaks as blanks: messages wrapped for the console compare equal to
// their one-line form.
std::string Flat(std::string s) {
    // The string comes in by value, so the caller's text is left alone. Each line break becomes
    // one blank, which keeps the length: "names\nSyntax:" turns into "names Syntax:". Runs of
    // blanks are not shortened, so an indented continuation line still differs from its one-line
    // form.
    for (char& c : s)
        if (c == '\n') c = ' ';
    return s;
}

// Runs the test process (and so its children) in a folder for a while.
class InFolder {
public:
    // The current folder belongs to the whole process, so programs started while the object lives
    // inherit it. A constructor cannot hand back a result, so the test must assert ok() before it
    // runs anything; otherwise the commands would run in the wrong folder.
    explicit InFolder(const std::string& folder) {
        char buffer[4096];
        // The old folder has to be read before the change. If getcwd fails, m_previous stays empty
        // and the destructor leaves the process where it is.
        if (getcwd(buffer, sizeof buffer)) m_previous = buffer;
        m_ok = chdir(folder.c_str()) == 0;
    }
    // The tests declare this object after the TempDir it enters, so it is destroyed first and the
    // process has left the folder before the TempDir's own destructor runs. A failed return is
    // recorded as a test failure, since later tests would start in the wrong place.
    ~InFolder() {
        if (!m_previous.empty() && chdir(m_previous.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << m_previous;
    }
    bool ok() const { return m_ok; }

private:
    std::string m_previous;
    bool m_ok = false;
};

using tmoxtest::Text;

using tmoxtest::Parsed;

// Runs the real program with just the given arguments. No server address or user is added here;
// LabelServerTest::Run does that for the tests with a server.
tmoxtest::ProgramResult Tmox(const std::vector<std::string>& args, const std::string& input = "") {
    return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, input);
}

// No server is started and no address is passed, so each refusal has to come from the command line
// itself or from the current folder.
TEST(LabelParse, RefusedCommandLinesSayWhyAndShowTheSyntax) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir empty;
    // An empty folder keeps the result independent of where the tests are started. The last row
    // relies on it: "lfr Rel -pMain" is refused just because no hidden file is there to supply the
    // branch.
    InFolder in(empty.path());
    ASSERT_TRUE(in.ok());
    // Short and long command names are mixed on purpose. A refusal names the long form whichever
    // was typed: "albl -x" is answered with "addlabel error", and "rmlbl -q" with "removelabel
    // error".
    struct Row {
        std::vector<std::string> args;
        const char* message;
        const char* syntax;  // null: no syntax text follows
    } rows[] = {
        {{"addlabel"},
         "addlabel error: At least 1 input parameter expected for this command.\n",
         "tmox addlabel"},
        {{"albl", "-x"},
         "addlabel error: The first input parameter must be a label name.\n",
         "tmox addlabel"},
        {{"addlabel", "L", "M"}, "Too many label names.\n", "tmox addlabel"},
        {{"addlabel", "L", "-Q"}, "The entered -Q option is not supported.\n", "tmox addlabel"},
        {{"editlabel", "L", "M"}, "editlabel error: Too many label names\nSyntax:", "tmox editlabel"},
        {{"renamelabel", "old"},
         "renamelabel error: At least 3 input parameters are expected",
         "tmox renamelabel"},
        {{"renl", "-pMain", "old", "new"}, "Expected option but found \"new\".", "tmox renamelabel"},
        {{"renamelabel", "old", "-pMain"}, "the NewName argument is required.", "tmox renamelabel"},
        {{"rmlabel"}, "removelabel error: At least 2 input parameters are expected", "tmox rmlabel"},
        {{"rmlbl", "-q"},
         "removelabel error: The first input parameter must be a label name.",
         "tmox rmlabel"},
        {{"lslabel", "a", "b"}, "lslabel error: Too many label names\nSyntax:", "tmox lslabel"},
        {{"llbl", "-v7:3"}, "Incorrect input format of version option.\n", "tmox lslabel"},
        {{"label"},
         "label error: At least 1 input parameter expected for this command.\n",
         "tmox label Item1"},
        {{"label", "-r"},
         "label error: The first input parameter must be a file or repository name.\n",
         "tmox label Item1"},
        {{"label", "a.c", "-lRel", "-s2020010112:00:00", "-v3"},
         "only one of the -s or -v options may be specified.\nSyntax:",
         "tmox label Item1"},
        {{"label", "a.c", "-v3", "-s2020010112:00:00"},
         "only one of the -s or -v options may be specified.",
         "tmox label Item1"},
        {{"unl", "a.c", "-o"}, "label error: The entered -o option is not supported.", "tmox unlabel"},
        {{"labeledfilesreport"},
         "labeledfilesreport error: Label is a required argument.\n",
         "tmox labeledfilesreport"},
        {{"lfr", "Rel", "-bDev"},
         "when specifying a branch you must also specify a repository path.\n",
         "tmox labeledfilesreport"},
        {{"lfr", "Rel", "x"}, "Expected option but found \"x\".\n", "tmox labeledfilesreport"},
        {{"lfr", "Rel", "-pMain"},
         "the hidden file was not found, please specify a branch.\n",
         "tmox labeledfilesreport"},
    };
    for (const Row& row : rows) {
        auto r = Tmox(row.args);
        EXPECT_EQ(1, r.exitCode) << row.args[0];
        // The text may stand as written or be wrapped for the console, so either form passes. Both
        // sides are flattened in the second comparison because several expected messages contain
        // line breaks of their own, such as the one before "Syntax:".
        EXPECT_TRUE(Has(r.err, row.message) || Has(Flat(r.err), Flat(row.message)))
            << row.args[0] << ": " << r.err;
        if (row.syntax) {
            // This looks at the unflattened output, so "Syntax:" must end its line and the usage
            // must start the next one. Just the beginning of the usage is compared, for example
            // "tmox label Item1".
            EXPECT_TRUE(Has(r.err, std::string("Syntax:\n") + row.syntax)) << r.err;
        }
        EXPECT_EQ("", r.out) << row.args[0];
    }
}

// Here the commands are parsed inside the test process, so that the fields can be read directly
// instead of being inferred from a run.
TEST(LabelParse, AcceptedCommandLinesFillTheCommand) {
    tmoxtest::TempHome home;
    // For "-v5", "-v5+" and "-v5-" the number goes into the first version and the kind tells the
    // direction. "-v3:7" fills both ends, and "-v4:4" stays a range although its ends are equal.
    struct VersionRow {
        const char* option;
        int32_t kind;
        uint32_t first, second;
    } versions[] = {
        {"-v5", CMOXCLILslabel::kVersionEqual, 5, 5},     {"-v5+", CMOXCLILslabel::kVersionNewer, 5, 5},
        {"-v5-", CMOXCLILslabel::kVersionOlder, 5, 5},    {"-v3:7", CMOXCLILslabel::kVersionBetween, 3, 7},
        {"-v4:4", CMOXCLILslabel::kVersionBetween, 4, 4},
    };
    for (const VersionRow& row : versions) {
        bool ok = false;
        // The other options cover spelling: "-W+" and "-B" are option letters in upper case, and
        // the blank at the end of "-Bdev " must not become part of the branch name.
        auto ls = Parsed<CMOXCLILslabel>("lslabel", {row.option, "Rel*", "-W+", "-g-", "-Bdev "}, ok);
        ASSERT_TRUE(ls && ok) << row.option;
        EXPECT_EQ(row.kind, ls->m_versionFilter) << row.option;
        EXPECT_EQ(row.first, ls->m_version1);
        // The second version is compared for a range alone; the other kinds make no promise about
        // it here, whatever their rows contain.
        if (row.kind == CMOXCLILslabel::kVersionBetween) {
            EXPECT_EQ(row.second, ls->m_version2);
        }
        EXPECT_EQ("Rel*", Text(ls->m_pattern));
        EXPECT_EQ(CMOXCLILslabel::kBranchRepoRecursive, ls->m_branchRepoFilter);
        EXPECT_EQ(CMOXCLILslabel::kBranchScopedOnly, ls->m_globalFilter);
        EXPECT_EQ("dev", Text(ls->m_branch));
    }

    bool ok = false;
    // The two names must come before the options, as the refused "renl -pMain old new" shows.
    // Blanks around a name are dropped, so " new " is stored as "new".
    auto rename = Parsed<CMOXCLIRenamelabel>("renl", {"old", " new ", "-pMain"}, ok);
    ASSERT_TRUE(rename && ok) << Text(rename->GetMessage());
    EXPECT_EQ("old", Text(rename->m_currentName));
    EXPECT_EQ("new", Text(rename->m_newName));

    // Items in command-line order, anywhere among the options; "/" stays "/".
    auto label = Parsed<CMOXCLILabel>("label", {"a.c", "-lRel", "\\sub\\b.c", "-c-", "/", "-v3", "-o"}, ok);
    ASSERT_TRUE(label && ok) << Text(label->GetMessage());
    // The count shows that options between the items are not taken for items. GetStringAt counts
    // from 1, so the three items are at 1, 2 and 3.
    ASSERT_EQ(3u, label->m_items.GetCount());
    EXPECT_EQ("a.c", Text(*label->m_items.GetStringAt(1)));
    // "\sub\b.c" loses its leading separator and the other one becomes a slash. A lone "/" would
    // be empty after the same treatment, which is why it is checked as its own case.
    EXPECT_EQ("sub/b.c", Text(*label->m_items.GetStringAt(2)));
    EXPECT_EQ("/", Text(*label->m_items.GetStringAt(3)));
    EXPECT_EQ("3", Text(label->m_version));
    EXPECT_TRUE(label->m_removeFromPreviousVersions);
    EXPECT_EQ(1, label->m_versionChoice);
    // "-c-" gave no comment text, so one is set by hand. "ab" has two characters: a minimum of 2
    // is met, a minimum of 3 is not, and the failed check leaves its explanation in the command's
    // message.
    label->m_comment = CZQString("ab");
    EXPECT_TRUE(label->VerifyCommentMeetsRequiredLength(2));
    EXPECT_FALSE(label->VerifyCommentMeetsRequiredLength(3));
    EXPECT_TRUE(
        Has(Text(label->GetMessage()), "      You must specify a comment of character length 3 or more"));

    // The "given" fields tell an empty value from an absent option. "-g" without a branch gives an
    // empty scope and "-d" without text an empty description, both counted as given, while the
    // missing "-n" leaves m_newNameGiven false.
    auto edit = Parsed<CMOXCLIEditlabel>("editlabel", {"L", "-g", "-i-", "-p\\Main", "-d"}, ok);
    ASSERT_TRUE(edit && ok) << Text(edit->GetMessage());
    EXPECT_TRUE(edit->m_scopeGiven);
    EXPECT_EQ("", Text(edit->m_scopeBranch));
    EXPECT_TRUE(edit->m_hiddenGiven);
    EXPECT_FALSE(edit->m_hidden);
    EXPECT_TRUE(edit->m_descriptionGiven);
    EXPECT_FALSE(edit->m_newNameGiven);
    EXPECT_EQ("Main", Text(edit->m_mainline));
}

TEST(LabelParse, HelpTextsNameThePurposeWithThePlaceholdersReplaced) {
    tmoxtest::TempHome home;
    struct Row {
        const char* name;
        const char* purpose;
    } rows[] = {
        {"addlabel", "Create a new label."},
        {"elbl", "Edit a label."},
        {"renamelabel", "Rename a label. (Deprecated: Use editlabel)"},
        {"rmlabel", "Delete a label."},
        {"lslabel", "Display a list of labels for a mainline branch."},
        {"label", "Label files or a repository to mark a specific version."},
        {"unlabel", "Remove label from files or a repository."},
        {"lfr", "Generate a report of labeled files and versions."},
    };
    for (const Row& row : rows) {
        auto r = Tmox({row.name, "-H"});
        // Help goes to standard output, yet the exit code is 1, the same as for a refused command
        // line.
        EXPECT_EQ(1, r.exitCode) << row.name;
        EXPECT_TRUE(Has(r.out, std::string("\nDescription:\n") + row.purpose + "\n")) << r.out;
        EXPECT_TRUE(Has(r.out, "[-y[Username:Password|+|=]]")) << r.out;
        EXPECT_TRUE(Has(r.out, "-y:   Tavrin MOX username and password.")) << r.out;
        // USEROPTION is a placeholder in the help texts. The two checks above find what replaces
        // it, and this one makes sure that no copy of it is left over.
        EXPECT_FALSE(Has(r.out, "USEROPTION")) << r.out;
    }
}

// Start is called by each test rather than from SetUp, because some tests pass extra server
// arguments. It must come before Run, which needs the port. A fatal failure in Start returns from
// Start alone; the test body goes on, and its commands then fail in turn.
class LabelServerTest : public ::testing::Test {
protected:
    // extra: more devserver arguments.
    void Start(const std::vector<std::string>& extra = {}) {
        // The list is built at run time because the last line needs the path of m_work, the folder
        // into which a plain get for ann writes. The versions of a.c have different texts, so the
        // content of a fetched file tells which version it is. The label Old on seeded.c exists
        // before any client command runs.
        std::vector<std::string> args = {
            "--user", "ann:pw",
            "--line", "mainline Main MID-1",
            "--line", "mainline Other MID-2",
            "--line", "branch Dev Main",
            "--line", "file Main/a.c text 1 1000 one\\n",
            "--line", "file Main/a.c text 2 2000 two\\n",
            "--line", "file Main/a.c text 3 3000 three\\n",
            "--line", "file Main/b.c text 1 1000 bee\\n",
            "--line", "file Main/sub/c.txt text 1 1000 see\\n",
            "--line", "repo Main/empty",
            "--line", "file Other/o.txt text 1 1000 o\\n",
            "--line", "file Main/seeded.c text 4 1000 s\\n",
            "--line", "label Old Main/seeded.c 4",
            "--line", "workdir ann Main Main " + m_work.path(),
        };
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    // The arguments are taken by value so that the address and user can be appended without
    // changing the caller's list. They go last, after the command and its names.
    tmoxtest::ProgramResult Run(std::vector<std::string> args, const std::string& input = "") {
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return Tmox(args, input);
    }
    // Runs and expects success; the standard output.
    std::string Ok(const std::vector<std::string>& args, const std::string& input = "") {
        // A function that returns a value cannot use the fatal ASSERT macros, so a failed run is
        // recorded and its output returned all the same. One broken step can therefore cause
        // further failures in the checks that follow it.
        auto r = Run(args, input);
        EXPECT_EQ(0, r.exitCode) << args[0] << " " << (args.size() > 1 ? args[1] : "") << ": " << r.err
                                 << r.out;
        return r.out;
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::DevServer m_server;
};

// The steps depend on each other and must keep their order. Rel becomes Release, then Final, and
// is then deleted; Scoped starts hidden in Dev, is made global and visible, and goes back to Dev.
TEST_F(LabelServerTest, LabelsAreCreatedListedChangedRenamedAndDeleted) {
    Start();
    Ok({"addlabel", "Rel", "-pMain", "-dFirst"});
    Ok({"albl", "Scoped", "-pMain", "-bDev", "-i"});
    // The longest name goes; one byte more is refused before anything is sent.
    Ok({"addlabel", std::string(255, 'n'), "-pMain"});
    auto r = Run({"addlabel", std::string(256, 'n'), "-pMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("The maximum length for a label name is 255 characters.\n", r.err);
    // "rel" collides with the existing "Rel": names are the same when they differ just in case.
    // The refusal is shown without the command's own prefix, which the last of these checks pins
    // down.
    r = Run({"addlabel", "rel", "-pMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "A label named rel already exists.")) << r.err;
    EXPECT_FALSE(Has(r.err, "addlabel error")) << r.err;

    // The mainline's labels: global ones show the mainline, hidden ones only with -i.
    std::string out = Ok({"lslabel", "-pMain", "-bMain"});
    char line[128];
    // The name is padded to 51 characters and followed by two blanks, so the branch starts after
    // 53 characters. "Rel" gets 48 blanks of padding, and the whole line of 67 characters fits the
    // buffer.
    std::snprintf(line, sizeof line, "%-51s  %s\n", "Rel", "Main (Global)");
    // The heading has the same columns as the rows: 10 characters of "Label Name", 41 blanks and 2
    // more make 53, and so do 52 dashes and one blank.
    EXPECT_TRUE(Has(out, std::string("Label Name") + std::string(41, ' ') + "  Branch\n" +
                             std::string(52, '-') + " " + std::string(26, '-') + "\n"))
        << out;
    EXPECT_TRUE(Has(out, line)) << out;
    EXPECT_TRUE(Has(out, "Old ")) << out;
    EXPECT_FALSE(Has(out, "Scoped")) << out;
    // "-b+" asks for all branches, "-i" adds hidden labels and "-g-" leaves out global ones. So
    // Scoped appears and Rel, which is global, does not.
    out = Ok({"llbl", "-pMain", "-b+", "-i", "-g-"});
    std::snprintf(line, sizeof line, "%-51s  %s\n", "Scoped", "Dev");
    EXPECT_TRUE(Has(out, line)) << out;
    EXPECT_FALSE(Has(out, "Rel")) << out;
    // Patterns ignore case; a plain name must match the whole name.
    out = Ok({"lslabel", "re*", "-pMain", "-bMain"});
    EXPECT_TRUE(Has(out, "Rel ")) << out;
    EXPECT_FALSE(Has(out, "Old")) << out;
    // Labels all left out still print the heading; only an empty list prints nothing.
    out = Ok({"lslabel", "RE", "-pMain", "-bMain"});
    EXPECT_TRUE(Has(out, "Label Name ")) << out;
    EXPECT_FALSE(Has(out, "Rel")) << out;
    // The owner is compared without regard to case too: "ANN" finds the labels of "ann". With "-d"
    // each label is a block of fields.
    out = Ok({"lslabel", "rel", "-pMain", "-bMain", "-d", "-oANN"});
    EXPECT_TRUE(Has(out,
                    "Label Name: Rel\n    Description: First\n    Branch name: Main (Global)\n"
                    "          Owner: ann\n   Date created: "))
        << out;
    EXPECT_TRUE(Has(out, "         Hidden: No\n")) << out;
    // "Label Name" followed by two blanks occurs just in the table's heading, so this shows that
    // the detailed form replaces the table rather than following it.
    EXPECT_FALSE(Has(out, "Label Name  ")) << out;
    r = Run({"lslabel", "-pMain", "-bMain", "-onobody"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "Invalid owner name specified: nobody")) << r.err;
    // A mainline without labels prints nothing at all.
    EXPECT_EQ("", Ok({"lslabel", "-pOther", "-bOther"}));
    r = Run({"lslabel", "-pNoSuch", "-bMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("lslabel error: Invalid repository - NoSuch\n", r.err);
    r = Run({"lslabel", "-pMain", "-bNope"});
    EXPECT_EQ("lslabel error: Invalid branch - Nope\n", r.err);

    // editlabel: new name and description; a branch-scoped label made global.
    Ok({"editlabel", "rel", "-pMain", "-bMain", "-nRelease", "-dSecond"});
    // "-g" without a branch makes the label global and "-i-" ends its hiding. Both are needed
    // before the listing for Main, which is run without "-i", can show it.
    Ok({"elbl", "Scoped", "-pMain", "-bDev", "-g", "-i-"});
    out = Ok({"lslabel", "-pMain", "-bMain", "-d"});
    EXPECT_TRUE(Has(out, "Label Name: Release\n    Description: Second\n")) << out;
    EXPECT_TRUE(Has(out, "Label Name: Scoped\n    Description: \n    Branch name: Main (Global)\n")) << out;
    // "-g" with a name moves the label back into that branch. The renamelabel step below depends
    // on this.
    Ok({"editlabel", "Scoped", "-pMain", "-b+", "-gDev"});
    out = Ok({"lslabel", "Scoped", "-pMain", "-b+"});
    EXPECT_TRUE(Has(out, "Dev\n")) << out;
    r = Run({"editlabel", "Nope", "-pMain", "-bMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("Label not found!\n", r.err);
    // editlabel wants the branch along with the mainline, whereas renamelabel below is content
    // with "-p" alone.
    r = Run({"editlabel", "Release", "-pMain"});
    EXPECT_EQ("editlabel error: when specifying a mainline you must also specify a branch.\n", r.err);

    // renamelabel finds the label by its current name in its scope.
    Ok({"renamelabel", "Release", "Final", "-pMain"});
    // With just "-p" the search covers the global labels. Scoped belongs to Dev again, so it is
    // not found although it exists.
    r = Run({"renamelabel", "Scoped", "Other", "-pMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "Label Scoped not found.")) << r.err;
    out = Ok({"lslabel", "-pMain", "-bMain"});
    EXPECT_TRUE(Has(out, "Final ")) << out;
    EXPECT_FALSE(Has(out, "Release")) << out;

    // rmlabel asks first; the end of input is a bad answer, and three of
    // them refuse.
    r = Run({"rmlabel", "Final", "-pMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("Too many failures. Try later!\n", r.err);
    EXPECT_TRUE(Has(Ok({"lslabel", "-pMain", "-bMain"}), "Final ")) << "kept after a refused confirmation";
    Ok({"rmlbl", "Final", "-pMain", "-q"});
    r = Run({"rmlabel", "Final", "-pMain", "-q"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "Label Final not found.")) << r.err;
    EXPECT_FALSE(Has(Ok({"lslabel", "-pMain", "-bMain"}), "Final"));
}

// What the label definition commands send, byte for byte: labels added,
// listed (by pattern and owner), changed, renamed and removed.
TEST(LabelDefinitionRequests, OnTheWire) {
    tmoxtest::TempHome home;
    // A server of its own keeps the record free of other tests' requests. It has to be started
    // before the runs, and the comparisons wait until all of them are done.
    const tmoxtest::RecordedServer server({"--line", "mainline Main MID-1", "--line", "branch Dev Main",
                                           "--line", "file Main/a.c text 1 1000 one\\n"});
    ASSERT_TRUE(server.Started()) << server.Error();
    const auto& record = server.Record();
    // These are the successful steps of the test above in the same order, so that each finds the
    // labels the earlier ones left. Exit codes are not looked at; a run that fails shows up as a
    // missing or different request.
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {"addlabel", "Rel", "-pMain", "-dFirst"},
             {"albl", "Scoped", "-pMain", "-bDev", "-i"},
             {"lslabel", "-pMain", "-bMain"},
             {"llbl", "-pMain", "-b+", "-i", "-g-"},
             {"lslabel", "re*", "-pMain", "-bMain"},
             {"lslabel", "rel", "-pMain", "-bMain", "-d", "-oANN"},
             {"editlabel", "rel", "-pMain", "-bMain", "-nRelease", "-dSecond"},
             {"elbl", "Scoped", "-pMain", "-bDev", "-g", "-i-"},
             {"renamelabel", "Release", "Final", "-pMain"},
             {"rmlbl", "Final", "-pMain", "-q"},
         })
        server.Tmox(run);
    // Five requests are expected, in the order of the runs: two labels added, two edited and one
    // renamed. EachCommandSendsItsFields builds the same kind of request field by field, which is
    // the easier place to read the layout.
    const std::vector<std::string> sentUpdateLabel = {
        "ffffffff000000000300000052656c050000004669727374ffffffff040000004d61696effffffff00000000000100",
        "ffffffff000000000600000053636f70656400000000ffffffff040000004d61696effffffff03000000446576010100",
        "01000000000000000700000052656c65617365060000005365636f6e64ffffffff040000004d61696effffffff000000"
        "00000001",
        "02000000000000000600000053636f70656400000000ffffffff040000004d61696effffffff00000000000000",
        "ffffffff0700000052656c656173650500000046696e616c00000000ffffffff040000004d61696effffffff00000000"
        "000001",
    };
    EXPECT_EQ(sentUpdateLabel, record.All(CMOXRequestUpdateLabel::kType));
    // Six requests come from four listings and two edits, since editlabel fetches the list to find
    // its label. The first, third and fourth are equal although their runs differ in pattern,
    // owner and detail: those choices are not sent but applied by the client to the answer.
    const std::vector<std::string> sentGetEnhancedLabelList = {
        "040000004d61696effffffff040000004d61696e00000000",
        "040000004d61696effffffff0000000000000000",
        "040000004d61696effffffff040000004d61696e00000000",
        "040000004d61696effffffff040000004d61696e00000000",
        "040000004d61696effffffff040000004d61696e00000000",
        "040000004d61696effffffff0300000044657600000000",
    };
    EXPECT_EQ(sentGetEnhancedLabelList, record.All(CMOXRequestGetEnhancedLabelList::kType));
    // An empty expected list is a check as well: none of the ten runs may send this request. The
    // same holds for the branch properties below.
    const std::vector<std::string> sentSearchLabel;
    EXPECT_EQ(sentSearchLabel, record.All(CMOXRequestSearchLabel::kType));
    // One request for ten runs: the listing with "-oANN" is the one that has an owner's name to
    // look up.
    const std::vector<std::string> sentGetUserList = {
        "000000000400000000000000",
    };
    EXPECT_EQ(sentGetUserList, record.All(CMOXRequestGetUserList::kType));
    const std::vector<std::string> sentDeleteLabel = {
        "ffffffff0500000046696e616c040000004d61696e00000000",
    };
    EXPECT_EQ(sentDeleteLabel, record.All(CMOXRequestDeleteLabel::kType));
    const std::vector<std::string> sentGetBranchProperties;
    EXPECT_EQ(sentGetBranchProperties, record.All(CMOXRequestGetBranchProperties::kType));
}

TEST_F(LabelServerTest, RemoveLabelAsksOnTheConsole) {
    Start();
    Ok({"addlabel", "Gone", "-pMain"});
    // RunOnTerminal is called directly, not through Run, so the address and the user have to be
    // passed by hand.
    const std::string server = "-z127.0.0.1:" + std::to_string(m_server.port());
    auto r = tmoxtest::RunOnTerminal({"rmlabel", "Gone", "-pMain", server, "-yann:pw"},
                                     "Are you sure you want to continue? [Y/N] ", "y\n");
    EXPECT_EQ(0, r.exitCode) << r.out;
    // The name is given as a pattern, so the heading may still be printed, but it does not contain
    // "Gone".
    EXPECT_FALSE(Has(Ok({"lslabel", "-pMain", "-bMain", "Gone"}), "Gone"));
}

// The answer comes from standard input whether it is a terminal or a pipe;
// three bad answers are a refusal, and
// so is the end of input, said once.
TEST_F(LabelServerTest, RemoveLabelReadsItsAnswerFromAPipe) {
    Start();
    const std::string question = "Are you sure you want to continue? [Y/N] ";
    const std::string bad = "*** Incorrect input. Try again.\n";
    // Question and complaint go to standard output, the final refusal to standard error. "Yes
    // please" counts as yes. "n" ends the command at once with exit code 1 and no message. In "x x
    // x y" the y comes after the third bad answer and is not used. After a single "x" the end of
    // input stands for the two missing answers, so the output is the same.
    const struct Row {
        const char* input;
        int exitCode;
        bool removed;
        std::string out;
        std::string err;
    } rows[] = {
        {"y\n", 0, true, question, ""},
        {"Yes please\n", 0, true, question, ""},
        {"n\n", 1, false, question, ""},
        {"maybe\nY\n", 0, true, question + bad + question, ""},
        {"x\nx\nx\ny\n", 1, false, question + bad + question + bad + question + bad,
         "Too many failures. Try later!\n"},
        {"x\n", 1, false, question + bad + question + bad + question + bad,
         "Too many failures. Try later!\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        // A row that refuses leaves the label in place, and adding it a second time would fail. It
        // is therefore created just when the row before has removed it.
        if (!Has(Ok({"lslabel", "-pMain", "-bMain"}), "Gone ")) Ok({"addlabel", "Gone", "-pMain"});
        auto r = Run({"rmlabel", "Gone", "-pMain"}, row.input);
        EXPECT_EQ(row.exitCode, r.exitCode) << r.err;
        EXPECT_EQ(row.out, r.out);
        EXPECT_EQ(row.err, r.err);
        // The server's list decides whether the label is gone, independently of what the command
        // printed or returned.
        EXPECT_EQ(!row.removed, Has(Ok({"lslabel", "-pMain", "-bMain"}), "Gone "));
    }
}

TEST_F(LabelServerTest, FilesAreLabelledUnlabelledAndReported) {
    Start();
    // The label need not exist beforehand: labelling with a new name creates it. Without "-v" the
    // current versions are taken, which are 3 for a.c and 1 for b.c.
    Ok({"label", "a.c", "b.c", "-pMain", "-bMain", "-lRel", "-ccfirst"});
    // The label moves to version 2 of a.c (the other versions lose it).
    Ok({"label", "a.c", "-pMain", "-bMain", "-lRel", "-v2", "-o", "-c-"});
    // "/" stands for the repository given with "-p", here Main/sub, and "-r" extends the labelling
    // to what lies below it.
    Ok({"label", "/", "-pMain/sub", "-bMain", "-lRel", "-r", "-c-"});
    std::string out = Ok({"labeledfilesreport", "Rel", "-pMain", "-bMain", "-r"});
    EXPECT_TRUE(Has(out, std::string(23, ' ') + "Tavrin MOX Labeled Files Report\n\nDate: ")) << out;
    EXPECT_TRUE(Has(out, "\nBranch: Main\nRepository: Main\nLabel: Rel\nRecursive: Yes\n")) << out;
    EXPECT_TRUE(Has(out, "\nMain/\na.c version 2\nb.c version 1\n")) << out;
    EXPECT_TRUE(Has(out, "\nMain/empty/\n")) << out;
    EXPECT_TRUE(Has(out, "\nMain/sub/\nc.txt version 1\n")) << out;
    // Version 3 got the label first and "-o" took it away again when version 2 was labelled, so
    // the report may show a.c just once.
    EXPECT_FALSE(Has(out, "a.c version 3")) << out;
    // -i- leaves out repositories without labelled files; -o writes the file only.
    out = Ok({"lfr", "Rel", "-pMain", "-bMain", "-r", "-i-"});
    EXPECT_FALSE(Has(out, "Main/empty/")) << out;
    EXPECT_TRUE(Has(out, "Main/sub/")) << out;
    tmoxtest::TempDir reports;
    const std::string file = reports.file("report.txt");
    // The file exists already with other contents, so the checks below can tell replacing from
    // appending.
    reports.write("report.txt", "old contents");
    EXPECT_EQ("", Ok({"lfr", "Rel", "-pMain", "-bMain", "-o" + file}));
    const std::string written = tmoxtest::TempDir::read(file);
    EXPECT_TRUE(Has(written, "Recursive: No\n\nMain/\na.c version 2\nb.c version 1\n")) << written;
    EXPECT_FALSE(Has(written, "old contents")) << written;
    // This run has no "-r", so the report stops at Main even though c.txt in Main/sub carries the
    // label.
    EXPECT_FALSE(Has(written, "Main/sub")) << written;

    // Searches: by file name, version and place.
    Ok({"addlabel", "Unused", "-pMain"});
    // At this point Rel is on a.c version 2, b.c version 1 and sub/c.txt version 1. "-v1:2"
    // therefore finds it and "-v3:9" does not. "-v2+" means newer than 2, so version 2 itself does
    // not count. "-f*.TXT" reaches c.txt in the repository below and ignores case, and "-x" makes
    // the name a regular expression.
    struct Search {
        std::vector<std::string> args;
        bool listsRel;
    } searches[] = {
        {{"-fa.c"}, true}, {{"-f*.TXT"}, true}, {{"-fz.c"}, false},       {{"-f^b\\.c$", "-x"}, true},
        {{"-v2"}, true},   {{"-v5"}, false},    {{"-v2-"}, true},         {{"-v3:9"}, false},
        {{"-v1:2"}, true}, {{"-v2+"}, false},   {{"-b+", "-fa.c"}, true},
    };
    for (const Search& s : searches) {
        std::vector<std::string> args = {"lslabel", "-pMain", "-bMain"};
        args.insert(args.end(), s.args.begin(), s.args.end());
        out = Ok(args);
        EXPECT_EQ(s.listsRel, Has(out, "Rel ")) << s.args[0] << ": " << out;
        EXPECT_FALSE(Has(out, "Unused")) << out;
    }
    // "-w" narrows the listing to labels used in the given repository. For Main/empty none is left
    // and nothing is printed, not even the heading that a pattern without a match still gets.
    out = Ok({"lslabel", "-pMain/sub", "-bMain", "-w"});
    EXPECT_TRUE(Has(out, "Rel ")) << out;
    EXPECT_EQ("", Ok({"lslabel", "-pMain/empty", "-bMain", "-w+"}));

    // unlabel takes it off one file.
    Ok({"unlabel", "b.c", "-pMain", "-bMain", "-lRel", "-c-"});
    out = Ok({"lfr", "Rel", "-pMain", "-bMain"});
    EXPECT_FALSE(Has(out, "b.c")) << out;
    EXPECT_TRUE(Has(out, "a.c version 2")) << out;

    // Server refusals.
    auto r = Run({"label", "nosuch.c", "-pMain", "-bMain", "-lRel", "-c-"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.err, "File not found: nosuch.c")) << r.err;
    r = Run({"label", "a.c", "-pMain/nosuch", "-bMain", "-lRel", "-c-"});
    // The whole text is compared, including the blank line at its end; the refusal of an unknown
    // branch below ends without one.
    EXPECT_EQ("Unable to find repository Main/nosuch in the branch Main.\n\n", r.err);
    r = Run({"label", "a.c", "-pMain", "-bNope", "-lRel", "-c-"});
    EXPECT_EQ("Nope - Branch not found.\n", r.err);
    r = Run({"unlabel", "a.c", "-pMain", "-bMain", "-lNever", "-c-"});
    EXPECT_TRUE(Has(r.err, "Label Never not found.")) << r.err;
    r = Run({"lfr", "Never", "-pMain", "-bMain"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("labeledfilesreport error: Label Never not found.\n", r.err);

    // Asked for on standard input: the label, then the comment.
    r = Run({"label", "b.c", "-pMain", "-bMain"}, "Asked\nwhy\n");
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.err, "Label: ")) << r.err;
    EXPECT_TRUE(Has(r.err, "Comment for the labeling: ")) << r.err;
    EXPECT_TRUE(Has(Ok({"lfr", "Asked", "-pMain", "-bMain"}), "b.c version 1"));
    // "-c-" suppresses the question for a comment, so a single line of input is enough.
    r = Run({"unlabel", "b.c", "-pMain", "-bMain", "-c-"}, "Asked\n");
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.err, "Label to remove: ")) << r.err;
    EXPECT_FALSE(Has(r.err, "Comment for removing")) << r.err;
}

// Items of several repositories: one the server refuses keeps neither the
// repositories before it nor those after it from their labelling; its
// refusal is told and the run fails.
TEST_F(LabelServerTest, ARefusedRepositoryLeavesTheOthersDone) {
    Start();
    const std::string refused = "Unable to find repository Main/nosuch in the branch Main.\n";
    // The refused repository stands between two good ones, which proves both halves: the work
    // before it is kept and the work after it is still done. Items are relative to "-p", so
    // sub/c.txt lies in Main/sub.
    auto r = Run({"label", "a.c", "nosuch/x.c", "sub/c.txt", "-pMain", "-bMain", "-lRel", "-c-"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("", r.out);
    EXPECT_EQ(refused + "\n", r.err);
    std::string out = Ok({"labeledfilesreport", "Rel", "-pMain", "-bMain", "-r"});
    // No version was given, so a.c has the label on its current version, 3.
    EXPECT_TRUE(Has(out, "\nMain/\na.c version 3\n")) << out;
    EXPECT_TRUE(Has(out, "\nMain/sub/\nc.txt version 1\n")) << out;

    // Removing follows the same rule. Both labels set above must be gone, although the run again
    // ends with exit code 1.
    r = Run({"unlabel", "a.c", "nosuch/x.c", "sub/c.txt", "-pMain", "-bMain", "-lRel", "-c-"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ(refused + "\n", r.err);
    out = Ok({"labeledfilesreport", "Rel", "-pMain", "-bMain", "-r"});
    EXPECT_FALSE(Has(out, "a.c version")) << out;
    EXPECT_FALSE(Has(out, "c.txt version")) << out;
}

TEST_F(LabelServerTest, TheWorkingDirectorySuppliesBranchAndRepository) {
    Start();
    // The hidden file supplies just the branch and the repository; the server address and the user
    // still come from Run. It must be in place before the commands below start.
    m_work.write(".MyMOXServerInfo", "MOXBranch=Main\nMOXRepository=Main\n");
    InFolder in(m_work.path());
    ASSERT_TRUE(in.ok());
    Ok({"label", "a.c", "-lWD", "-c-"});
    // The seeded label and the new one, listed for the folder's branch.
    std::string out = Ok({"lslabel"});
    EXPECT_TRUE(Has(out, "WD ")) << out;
    EXPECT_TRUE(Has(out, "Old ")) << out;
    out = Ok({"labeledfilesreport", "WD"});
    EXPECT_TRUE(Has(out, "Branch: Main\nRepository: Main\nLabel: WD\n")) << out;
    EXPECT_TRUE(Has(out, "a.c version 3")) << out;
    // "-p" without "-b" works here because the branch comes from the hidden file. The same command
    // line is refused in LabelParse, where the folder is empty.
    out = Ok({"lfr", "Old", "-pMain"});
    EXPECT_TRUE(Has(out, "seeded.c version 4")) << out;
    // With neither "-p" nor "-b" the rule that a mainline needs a branch does not apply; both are
    // taken from the folder.
    Ok({"editlabel", "WD", "-nWD2"});
    EXPECT_TRUE(Has(Ok({"lslabel", "wd2"}), "WD2 "));
}

TEST_F(LabelServerTest, WithoutAWorkingDirectoryTheCommandsSaySo) {
    Start();
    // A fresh folder without the hidden file. The server is running, so the refusals are about the
    // folder and not about the connection.
    tmoxtest::TempDir elsewhere;
    InFolder in(elsewhere.path());
    ASSERT_TRUE(in.ok());
    auto r = Run({"lslabel"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ(
        "Could not determine -p or -b option from current directory, please specify a mainline and "
        "branch.\n\n",
        r.err);
    r = Run({"labeledfilesreport", "Rel"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(Flat(r.err),
                    "the hidden file was not found, please specify a file or repository path and branch. "))
        << r.err;
}

}  // namespace

// A label made, moved, renamed and removed through the client is the label
// that get, ls, history and the labeled files report see, as the seed's labels are.
TEST_F(LabelServerTest, ClientLabelsAreSeenByGetLsHistoryAndTheReport) {
    Start();
    const std::string file = m_work.path() + "/a.c";
    Ok({"label", "a.c", "-pMain", "-bMain", "-lNewRel", "-v2", "-c-"});
    // The steps build on each other. NewRel starts on version 2 from the command above, moves to
    // version 3, and is then renamed, which must not move it. The last step puts the seeded label
    // Old on version 1 of a.c as well.
    struct Step {
        std::vector<std::string> change;  // run first (empty: nothing)
        const char* label;                // the name get, ls and history use
        const char* version;              // the labelled version's text ("" when none)
        const char* reported;             // its line in the labeled files report
    } steps[] = {
        {{}, "NewRel", "two\n", "\na.c version 2\n"},
        {{"label", "a.c", "-pMain", "-bMain", "-lNewRel", "-v3", "-o", "-c-"},
         "NewRel",
         "three\n",
         "\na.c version 3\n"},
        {{"renamelabel", "NewRel", "Renamed", "-pMain"}, "Renamed", "three\n", "\na.c version 3\n"},
        {{"label", "a.c", "-pMain", "-bMain", "-lOld", "-v1", "-c-"}, "Old", "one\n", "\na.c version 1\n"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        if (!s.change.empty()) Ok(s.change);
        // The copy from the step before has to go first. Two steps in a row expect "three\n", so a
        // get that wrote nothing would otherwise pass on the old file.
        unlink(file.c_str());
        Ok({"get", "a.c", "-pMain", "-bMain", std::string("-l") + s.label});
        EXPECT_EQ(s.version, tmoxtest::TempDir::read(file));
        const std::string listed = Ok({"ls", "-pMain", "-bMain", std::string("-l") + s.label});
        // b.c has no label in any step, so its absence shows that ls really filters by label
        // instead of listing the whole repository.
        EXPECT_TRUE(Has(listed, " a.c ")) << listed;
        EXPECT_FALSE(Has(listed, " b.c ")) << listed;
        const std::string history = Ok({"history", "a.c", "-pMain", "-bMain"});
        EXPECT_TRUE(Has(history, std::string("in label[") + s.label + "]")) << history;
        const std::string report = Ok({"labeledfilesreport", s.label, "-pMain", "-bMain"});
        EXPECT_TRUE(Has(report, s.reported)) << report;
    }
    // The seed's label keeps its own file too.
    EXPECT_TRUE(Has(Ok({"ls", "-pMain", "-bMain", "-lOld"}), " seeded.c ")) << "seeded";

    auto r = Run({"rmlabel", "Renamed", "-pMain"}, "y\n");
    EXPECT_EQ(0, r.exitCode) << r.err;
    // Removed again so that the check below can tell a refused get from one that still delivered
    // the file.
    unlink(file.c_str());
    r = Run({"get", "a.c", "-pMain", "-bMain", "-lRenamed"});
    EXPECT_NE(0, r.exitCode);
    EXPECT_FALSE(tmoxtest::Exists(file));
    EXPECT_FALSE(Has(Ok({"history", "a.c", "-pMain", "-bMain"}), "in label[Renamed]"));
    r = Run({"labeledfilesreport", "Renamed", "-pMain", "-bMain"});
    EXPECT_EQ("labeledfilesreport error: Label Renamed not found.\n", r.err);
}

// A label of the versions current at a time, and the labeled files
// report, against literal bytes.
TEST_F(LabelServerTest, TimedLabelAndReportSendTheirFields) {
    // The time after "-s" is written without a zone. Fixing the zone before the command starts
    // keeps the expected bytes the same on each machine.
    const tmoxtest::ScopedTZ tz{"UTC"};
    const tmoxtest::RequestRecord record;
    // The record must exist before the server, which is told through these arguments to keep it.
    Start(record.ServerArgs());
    ASSERT_EQ(0, Run({"addlabel", "New", "-pMain", "-dAbout"}).exitCode);
    // The result is not checked: what counts is the request, which is compared on its own. The
    // time takes the place of a version number, so the version field is sent empty.
    Run({"label", "a.c", "b.c", "-pMain", "-bMain", "-lNew", "-s2000010100:00:00", "-c-"});
    EXPECT_EQ("0200000003000000612e6303000000622e63000000000000000000000000040000004d61696e00000000030000004e6577ffff"
              "ffff040000004d61696e00000000000001010000007fc3632d42",
              record.Last(1573));
    Run({"labeledfilesreport", "New", "-pMain", "-bMain", "-r"});
    EXPECT_EQ("040000004d61696e040000004d61696e030000004e657701", record.Last(1640));
}

// What each command puts in its request, against literal bytes.
TEST_F(LabelServerTest, EachCommandSendsItsFields) {
    using namespace tmoxtest;
    // Sent in the number fields for which these commands have no value; the names next to them say
    // what is meant.
    const uint32_t none = 0xFFFFFFFFu;
    const RequestRecord record;
    Start(record.ServerArgs());
    // A list of items is its count followed by the names, so one file is the number 1 and then
    // "a.c".
    const std::string oneItem = U32(1) + Str("a.c");
    // The rows run in order against one server: New is created, put on files, taken off, renamed
    // to Newer and deleted under that name, so a row cannot be moved freely. Labelling and
    // unlabelling share type 1573, and the three flags before the date tell them apart: "label -r"
    // sends 1, 0, 1 and "unlabel -r" sends 1, 0, 0. For editlabel the lookup of the label list is
    // compared, not the change itself.
    const struct Row {
        std::vector<std::string> args;
        uint16_t type;
        std::string bytes;
    } rows[] = {
        {{"addlabel", "New", "-pMain", "-dAbout", "-i"},
         1748,
         U32(none) + Str("") + Str("New") + Str("About") + U32(none) + Str("Main") + U32(none) + Str("") + U8(1) +
             U8(1) + U8(0)},
        {{"label", "a.c", "-pMain", "-bMain", "-lNew", "-v2", "-o", "-ccwhy"},
         1573,
         oneItem + U32(0) + U32(0) + U32(0) + Str("Main") + Str("why") + Str("New") + U32(none) + Str("Main") +
             Str("2") + U8(0) + U8(1) + U8(1) + Date(false, 0)},
        {{"unlabel", "/", "-pMain", "-bMain", "-lNew", "-r", "-c-"},
         1573,
         U32(1) + Str("/") + U32(0) + U32(0) + U32(0) + Str("Main") + Str("") + Str("New") + U32(none) +
             Str("Main") + Str("") + U8(1) + U8(0) + U8(0) + Date(false, 0)},
        // "/" is the repository of -p itself, below the root too.
        {{"unlabel", "/", "-pMain/sub", "-bMain", "-lNew", "-r", "-c-"},
         1573,
         U32(1) + Str("/") + U32(0) + U32(0) + U32(0) + Str("Main") + Str("") + Str("New") + U32(none) +
             Str("Main/sub") + Str("") + U8(1) + U8(0) + U8(0) + Date(false, 0)},
        {{"label", "/", "-pMain/sub", "-bMain", "-lNew", "-r", "-c-"},
         1573,
         U32(1) + Str("/") + U32(0) + U32(0) + U32(0) + Str("Main") + Str("") + Str("New") + U32(none) +
             Str("Main/sub") + Str("") + U8(1) + U8(0) + U8(1) + Date(false, 0)},
        {{"editlabel", "New", "-pMain", "-bMain", "-dOther"}, 1754, Str("Main") + U32(none) + Str("Main") + Str("")},
        {{"renamelabel", "New", "Newer", "-pMain"},
         1748,
         U32(none) + Str("New") + Str("Newer") + Str("") + U32(none) + Str("Main") + U32(none) + Str("") + U8(0) +
             U8(0) + U8(1)},
        {{"rmlabel", "Newer", "-pMain", "-q"}, 1749, U32(none) + Str("Newer") + Str("Main") + Str("")},
    };
    for (const Row& row : rows) {
        const auto r = Run(row.args);
        EXPECT_EQ(0, r.exitCode) << row.args[0] << ": " << r.err;
        // Last gives the latest request of a type, and several rows use the same type, so the
        // comparison has to follow its own run at once. Both sides are hexadecimal text, which
        // keeps a mismatch readable.
        EXPECT_EQ(BytesHex(row.bytes), record.Last(row.type)) << row.args[0];
    }
}
