// tmox add: option lists, and runs of the built tmox against the development
// server.
#include "cli/CMOXCLIAdd.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "cli/CMOXCLICommandFactory.h"
#include "cli/CMOXCLIParseUtils.h"
#include "comms/CMOXLocalFiles.h"
#include "foundation/containers/CZQStringList.h"
#include "platform/MacForkStore.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestAttachMOXFileToDefect.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CMOXRequestSetWorkDirectory.h"
#include "support/CommsConnect.h"
#include "support/DevServer.h"
#include "support/MetadataLines.h"
#include "support/RecordedRequests.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

std::string Std(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

using tmoxtest::Has;

using tmoxtest::IsReadOnly;

using tmoxtest::Exists;

std::unique_ptr<CMOXCLIAdd> Parsed(const std::vector<std::string>& args, bool& ok, std::string& message) {
    std::unique_ptr<CMOXCLICommand> command(CreateCommand(CZQString("add")));
    auto* add = dynamic_cast<CMOXCLIAdd*>(command.get());
    if (!add) return nullptr;
    command.release();
    CZQStringList list;
    list.AddStringToList("tmox");
    list.AddStringToList("add");
    for (const std::string& a : args) list.AddStringToList(a.c_str());
    ok = add->Parse(list);
    message = Std(add->GetMessage());
    return std::unique_ptr<CMOXCLIAdd>(add);
}

// ---------------------------------------------------------------- option lists

class AddParse : public ::testing::Test {
protected:
    void SetUp() override { CMOXCLIParseUtils::SetConsoleInput(-1); }
    void TearDown() override { CMOXCLIParseUtils::SetConsoleInput(0); }
    tmoxtest::TempHome m_home;
};

TEST_F(AddParse, RefusedOptionListsSayWhyAndShowTheUsage) {
    struct Row {
        std::vector<std::string> args;
        const char* message;
    } rows[] = {
        {{}, "add error: At least 1 input parameter expected for this command."},
        {{"-r"}, "add error: The first input parameter must be a file or directory."},
        {{"a", "-d"}, "The entered -d option is not supported."},
        {{"a", "-k2"}, "Incorrect option format of keep-lock."},
        {{"a", "-v0"}, "invalid code review id."},
        {{"a", "-v4294967295"}, "invalid code review id."},
        {{"a", "-vx"}, "code review id expects a valid number."},
        {{"a", "-tFoo"}, "Incorrect option format for file type."},
        {{"a", "-q*"}, "Incorrect option format of quiet mode."},
        {{"a", "-g+"}, "Incorrect option format of get file after add."},
        {{"a", "-rx"}, "No value expected following option recursive."},
        {{"a", "-c"}, "Comment expected following the option."},
        {{"a", "-j-3"}, "state id expects a valid number."},
        {{"a", "-sALM"}, "Issue numbers expected for the Pelcor ALM."},
        {{"a", "-iann:pw"}, "Issue numbers expected for the Pelcor ALM."},
        {{"a", "-a"}, "Attachment item numbers expected."},
    };
    for (const Row& row : rows) {
        bool ok = true;
        std::string message;
        auto add = Parsed(row.args, ok, message);
        ASSERT_TRUE(add);
        EXPECT_FALSE(ok) << row.message;
        EXPECT_TRUE(Has(message, row.message)) << message;
        EXPECT_TRUE(Has(message, "tmox add Item1 [Item2 ...]")) << message;
        EXPECT_EQ(0u, message.find("add error: ")) << message;
    }
}

TEST_F(AddParse, AcceptedOptionListsFillTheSettings) {
    bool ok = false;
    std::string message;
    auto add = Parsed({"a.txt", "/tmp/b",   "-c-",     "-ke",   "-q-",         "-g-",  "-w",      "-tBinary",
                       "-v+",   "-f1001:x", "-f1002:", "-a3:4", "-m5",         "-n6",  "-eEXT-1", "-j7",
                       "-lRel", "-o",       "-u",      "-r",    "-p/Main/sub", "-bB1", "-xCL",    "-sALM"},
                      ok, message);
    ASSERT_TRUE(add);
    ASSERT_TRUE(ok) << message;
    EXPECT_EQ(2u, add->Items().GetCount());
    EXPECT_EQ("Main/sub", Std(add->Repository()));
    EXPECT_EQ("B1", Std(add->Branch()));
    EXPECT_TRUE(add->Comment().IsEmpty());
    EXPECT_TRUE(add->CheckOutAfterAdd());
    EXPECT_TRUE(add->Exclusive());
    EXPECT_FALSE(add->SkipResults());
    EXPECT_TRUE(add->SkipPrompts());
    EXPECT_FALSE(add->GetAfterAdd());
    EXPECT_TRUE(add->WritableAfterAdd());
    EXPECT_EQ(kMOXFileTypeBinary, add->FileType());
    EXPECT_EQ(0, add->CodeReviewId());
    EXPECT_EQ((std::vector<int32_t>{1001, 1002}), add->CustomFieldIds());
    EXPECT_EQ("", Std(*add->CustomFieldTexts().GetStringAt(2)));
    EXPECT_EQ(2u, add->IssueNumbers().GetCount());
    EXPECT_EQ(1u, add->RequirementNumbers().GetCount());
    EXPECT_EQ(1u, add->TestCaseNumbers().GetCount());
    EXPECT_EQ(1u, add->ExternalIssueIds().GetCount());
    EXPECT_EQ(7u, add->StateId());
    EXPECT_EQ("Rel", Std(add->Label()));
    EXPECT_TRUE(add->ReplaceLabel());
    EXPECT_TRUE(add->Undelete());
    EXPECT_TRUE(add->Recursive());
    EXPECT_EQ("CL", Std(add->ChangelistName()));

    // Defaults, and the quiet forms.
    struct Row {
        const char* quiet;
        bool skipResults, skipPrompts;
    } rows[] = {{"-q", true, true}, {"-q+", true, false}, {"-q-", false, true}};
    for (const Row& row : rows) {
        add = Parsed({"a", row.quiet, "-cchi"}, ok, message);
        ASSERT_TRUE(ok) << message;
        EXPECT_EQ(row.skipResults, add->SkipResults()) << row.quiet;
        EXPECT_EQ(row.skipPrompts, add->SkipPrompts()) << row.quiet;
        EXPECT_TRUE(add->GetAfterAdd());
        EXPECT_FALSE(add->CheckOutAfterAdd());
        EXPECT_EQ(kMOXFileTypeAutoDetect, add->FileType());
        EXPECT_EQ(CMOXCLIAdd::kNoCodeReview, add->CodeReviewId());
        EXPECT_EQ("hi", Std(add->Comment()));
    }
}

TEST_F(AddParse, ALoneDashIsAnItemWhereverItStands) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"a", "-", "-c-"}, std::vector<std::string>{"-", "a", "-c-"}}) {
        bool ok = false;
        std::string message;
        auto add = Parsed(args, ok, message);
        ASSERT_TRUE(ok) << message;
        ASSERT_EQ(2u, add->Items().GetCount());
        EXPECT_EQ("-", Std(*add->Items().GetStringAt(args[0] == "-" ? 1 : 2)));
    }
}

TEST_F(AddParse, HelpAndShortComment) {
    bool ok = true;
    std::string message;
    auto add = Parsed({"-h"}, ok, message);
    ASSERT_TRUE(add);
    EXPECT_FALSE(ok);
    const std::string help = Std(add->GetHelpOutMessage());
    EXPECT_TRUE(Has(help, "Add new files to a branch.")) << help;
    EXPECT_TRUE(Has(help, "-a:   Issue numbers")) << help;
    EXPECT_FALSE(Has(help, "%DFUS_L%")) << help;
    // The minimum comment length replaces the message.
    add = Parsed({"a", "-ccab"}, ok, message);
    EXPECT_TRUE(add->VerifyCommentMeetsRequiredLength(2));
    EXPECT_FALSE(add->VerifyCommentMeetsRequiredLength(3));
    EXPECT_EQ("      You must specify a comment of character length 3 or more", Std(add->GetMessage()));
}

// ---------------------------------------------------------------- end to end

class AddRun : public ::testing::Test {
protected:
    void Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--user", "ann:pw",
                                         "--line", "mainline Main MID-7",
                                         "--line", "file Main/old.txt text 1 1000 old\\n",
                                         "--line", "workdir ann Main Main " + m_work.path()};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
    }
    tmoxtest::ProgramResult Run(const char* command, std::vector<std::string> args,
                                const std::string& input = "") {
        args.insert(args.begin(), command);
        args.push_back("-z127.0.0.1:" + std::to_string(m_server.port()));
        args.push_back("-yann:pw");
        return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, input);
    }
    tmoxtest::ProgramResult Add(std::vector<std::string> args, const std::string& input = "") {
        return Run("add", std::move(args), input);
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_work;
    tmoxtest::TempDir m_src;
    tmoxtest::TempDir m_target;
    tmoxtest::DevServer m_server;
};

// What add sends besides the files, byte for byte: the mainline's id, the
// new repositories listed in one bundle (their metadata files made), an issue's
// attachments committed and the end of each run; the changelist's event
// (it carries the clock's time and the local path) goes once.
TEST_F(AddRun, RequestsAroundTheFilesOnTheWire) {
    const tmoxtest::RequestRecord record;
    Start(record.ServerArgs());
    m_src.write("a.txt", "a\n");
    m_src.write("d/e/c.txt", "c\n");
    m_src.write("i.txt", "i\n");
    m_src.write("x.txt", "x\n");
    for (const std::vector<std::string>& run : std::vector<std::vector<std::string>>{
             {m_src.file("a.txt"), m_src.file("d"), "-r", "-pMain", "-bMain", "-ccfirst adds"},
             {m_src.file("i.txt"), "-pMain", "-bMain", "-c-", "-a1", "-sMain Tracker", "-iann:pw"},
             {m_src.file("x.txt"), "-pMain", "-bMain", "-c-", "-xWork", "-q"},
         })
        EXPECT_EQ(0, Add(run, "y\n").exitCode) << run[0];
    const std::vector<std::string> sentGetIDFromPath = {
        "040000004d61696e040000004d61696e",
        "040000004d61696e040000004d61696e",
        "040000004d61696e040000004d61696e",
    };
    EXPECT_EQ(sentGetIDFromPath, record.All(CMOXRequestGetIDFromPath::kType));
    // The parents of both new repositories are listed (Main, then Main/d).
    const std::vector<std::string> sentGetFileList = {
        "000100040000004d61696e040000004d61696e0000000000000000000000000000000000000000000001000000"
        "00000000000000000000",
        "000100060000004d61696e2f64040000004d61696e000000000000000000000000000000000000000000000100"
        "000000000000000000000000",
    };
    EXPECT_EQ(sentGetFileList, record.All(CMOXRequestGetFileList::kType));
    // Both are listed in one bundle.
    EXPECT_EQ(std::vector<uint32_t>{2}, record.BundleSizes(CMOXRequestGetFileList::kType));
    const std::vector<std::string> sentAttachMOXFileToDefect = {
        "",
    };
    EXPECT_EQ(sentAttachMOXFileToDefect, record.All(CMOXRequestAttachMOXFileToDefect::kType));
    EXPECT_EQ(1u, record.All(CMOXRequestAddEditEventInChangelist::kType).size());
    const std::vector<std::string> sentDoneWithMultipleTransactions = {
        "",
        "",
    };
    EXPECT_EQ(sentDoneWithMultipleTransactions, record.All(CMOXRequestDoneWithMultipleTransactions::kType));
}

// A Mac Binary file, named so or found so, is sent with its resource fork
// (the transfer's Mac flag); another file is not.
TEST_F(AddRun, AMacBinaryFileTravelsWithItsResourceFork) {
    const tmoxtest::RequestRecord record;
    Start(record.ServerArgs());
    const std::string fork(64, 'R');
    for (const char* name : {"named.bin", "found.bin"}) {
        m_src.write(name, "data fork\n");
        std::string error;
        ASSERT_TRUE(tmoxmac::SetResourceFork(m_src.file(name), fork, &error)) << error;
    }
    m_src.write("plain.bin", "data fork\n");
    const struct Row {
        const char* name;
        std::vector<std::string> options;
        bool marked;
    } rows[] = {
        {"named.bin", {"-tMac_Binary"}, true},
        {"found.bin", {}, true},
        {"plain.bin", {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args = {m_src.file(row.name), "-pMain", "-bMain", "-c-"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        const auto r = Add(args);
        EXPECT_EQ(0, r.exitCode) << r.err << r.out;
        CMOXRequestAddFile sent;
        ASSERT_TRUE(record.ReadLast(CMOXRequestAddFile::kType, sent));
        EXPECT_EQ(row.name, Std(sent.m_event.m_name));
        EXPECT_EQ(row.marked, sent.IsResourceForkFile());
    }
}

// The mainline's extension mapping names the type of a Mac file only; any
// other file goes as Auto Detect and the server maps it.
TEST_F(AddRun, TheExtensionMapTypesAMacFileTheServerTheRest) {
    const tmoxtest::RequestRecord record;
    Start(record.ServerArgs());
    auto r = Run("serveroption", {"-dBinary:*.dat"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    m_src.write("mac.dat", "data fork\n");
    std::string error;
    ASSERT_TRUE(tmoxmac::SetResourceFork(m_src.file("mac.dat"), std::string(64, 'R'), &error)) << error;
    m_src.write("plain.dat", "text that the map calls binary\n");
    const struct Row {
        const char* name;
        int32_t sent;
    } rows[] = {{"mac.dat", kMOXFileTypeBinary}, {"plain.dat", kMOXFileTypeAutoDetect}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        r = Add({m_src.file(row.name), "-pMain", "-bMain", "-c-"});
        EXPECT_EQ(0, r.exitCode) << r.err << r.out;
        CMOXRequestAddFile sent;
        ASSERT_TRUE(record.ReadLast(CMOXRequestAddFile::kType, sent));
        EXPECT_EQ(row.sent, sent.m_event.m_fileType);
    }
}

TEST_F(AddRun, FilesAndAFolderRecursivelyThenGetAndLsSeeThem) {
    Start();
    // Exclusions and an extension mapping in the server options.
    auto r = Run("serveroption", {"-b*.obj", "-n_notes", "-dBinary:*.dat"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    m_src.write("a.txt", "one\r\ntwo\n");
    m_src.write("d/b.dat", "text that the map calls binary\n");
    m_src.write("d/skip.obj", "excluded by extension\n");
    m_src.write("d/_notes/n.txt", "excluded by name\n");
    m_src.write("d/e/c.txt", "deep\n");
    r = Add({m_src.file("a.txt"), m_src.file("d"), "-r", "-pMain", "-bMain", "-ccfirst adds"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("", r.err);
    EXPECT_TRUE(Has(r.out, " " + m_src.file("a.txt") + "\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "add to Main:\n")) << r.out;
    EXPECT_TRUE(Has(r.out, " " + m_src.file("d/e/c.txt") + "\n")) << r.out;
    EXPECT_FALSE(Has(r.out, "skip.obj")) << r.out;
    EXPECT_FALSE(Has(r.out, "_notes")) << r.out;

    // The server's copies are in the working directories, read-only, recorded.
    EXPECT_EQ("one\ntwo\n", tmoxtest::TempDir::read(m_work.file("a.txt")));
    EXPECT_TRUE(IsReadOnly(m_work.file("a.txt")));
    EXPECT_EQ("deep\n", tmoxtest::TempDir::read(m_work.file("d/e/c.txt")));
    EXPECT_TRUE(Has(tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo")), "a.txt;"));
    EXPECT_TRUE(Has(tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo")), "MID-7"));
    EXPECT_TRUE(Has(tmoxtest::TempDir::read(m_work.file("d/e/.MyMOXServerInfo")), "c.txt;"));

    r = Run("ls", {"-pMain", "-bMain", "-r"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.out, "Main/d/e\n")) << r.out;
    // The extension map picks the type; without a mapping the content decides.
    const size_t dat = r.out.find(" b.dat");
    ASSERT_NE(std::string::npos, dat) << r.out;
    EXPECT_TRUE(Has(r.out.substr(dat, r.out.find('\n', dat) - dat), "binary")) << r.out;
    const size_t txt = r.out.find(" a.txt");
    ASSERT_NE(std::string::npos, txt) << r.out;
    EXPECT_TRUE(Has(r.out.substr(txt, r.out.find('\n', txt) - txt), "text")) << r.out;
    EXPECT_FALSE(Has(r.out, "skip.obj")) << r.out;
    EXPECT_FALSE(Has(r.out, "n.txt")) << r.out;

    r = Run("get", {"c.txt", "-pMain/d/e", "-bMain", "-d" + m_target.path()});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    EXPECT_EQ("deep\n", tmoxtest::TempDir::read(m_target.file("c.txt")));
}

TEST_F(AddRun, PatternsTrailingSlashAndDotFromTheCurrentDirectory) {
    Start();
    m_src.write("pat/x1.c", "x\n");
    m_src.write("pat/y1.h", "y\n");
    m_src.write("pat/sub1/z1.c", "z\n");
    m_src.write("cont/c2.txt", "c\n");
    m_src.write("cont/inner2/i2.txt", "i\n");
    m_src.write("dot3/d3.txt", "d\n");
    struct Row {
        const char* cwd;
        const char* item;
        std::vector<std::string> present, absent;
    } rows[] = {
        // A pattern keeps the matching files of the folder, into the repository.
        {"pat", "*.c", {" x1.c"}, {"y1.h", "z1.c", "Main/sub1", "Main/pat"}},
        // A trailing slash adds the folder's contents, not the folder.
        {"", "cont/", {" c2.txt"}, {"Main/cont", "inner2", "i2.txt"}},
        // "." adds the current folder itself as a repository.
        {"dot3", ".", {"Main/dot3\n d3.txt"}, {}},
    };
    for (const Row& row : rows) {
        const std::string cwd = m_src.path() + "/" + row.cwd;
        auto r = tmoxtest::RunProgram(
            "/bin/sh", {"-c", "cd \"$0\" && exec \"$1\" add \"$2\" -pMain -bMain -c- -z127.0.0.1:$3 -yann:pw",
                        cwd, tmoxtest::TmoxProgramPath(), row.item, std::to_string(m_server.port())});
        EXPECT_EQ(0, r.exitCode) << row.item << r.err << r.out;
        r = Run("ls", {"-pMain", "-bMain", "-r"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        for (const std::string& part : row.present)
            EXPECT_TRUE(Has(r.out, part)) << row.item << ": " << r.out;
        for (const std::string& part : row.absent)
            EXPECT_FALSE(Has(r.out, part)) << row.item << ": " << r.out;
    }
}

TEST_F(AddRun, ChangelistTakesTheAdditionsInsteadOfTheServer) {
    Start();
    struct Row {
        const char* name;
        std::vector<std::string> options;
        std::string input;
        int exitCode;
        const char* err = "";
    } rows[] = {
        // Unknown and quiet: created without a question.
        {"cl1.txt", {"-xWork", "-q"}, "", 0},
        // Now it exists.
        {"cl2.txt", {"-xwork", "-c-"}, "", 0},
        // Unknown: the answer comes from the pipe; a refusal ends the run
        // with nothing more said.
        {"cl3.txt", {"-xOther", "-c-"}, "n\n", 1, ""},
        {"cl4.txt", {"-xThird", "-c-"}, "y\n", 0},
    };
    for (const Row& row : rows) {
        m_src.write(row.name, "c\n");
        std::vector<std::string> args = {m_src.file(row.name), "-pMain", "-bMain"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        auto r = Add(args, row.input);
        EXPECT_EQ(row.exitCode, r.exitCode) << row.name << r.err;
        EXPECT_EQ(row.err, r.err) << row.name;
        EXPECT_FALSE(Exists(m_work.file(row.name))) << row.name;
    }
    auto r = Run("ls", {"-pMain", "-bMain"});
    EXPECT_FALSE(Has(r.out, "cl1.txt")) << r.out;
}

TEST_F(AddRun, AnExistingFileIsReportedAndTheOthersAreStillAdded) {
    Start();
    m_src.write("old.txt", "mine\n");
    m_src.write("new.txt", "new\n");
    auto r = Add({m_src.file("old.txt"), m_src.file("new.txt"), "-pMain", "-bMain", "-c-"});
    // The existing file was not added: the run fails.
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.err, "File already exists")) << r.err;
    EXPECT_TRUE(Has(r.err, "old.txt")) << r.err;
    EXPECT_TRUE(Has(r.out, " " + m_src.file("new.txt"))) << r.out;
    EXPECT_FALSE(Has(r.out, " " + m_src.file("old.txt"))) << r.out;
    EXPECT_EQ("new\n", tmoxtest::TempDir::read(m_work.file("new.txt")));
    // The server's file is unchanged.
    r = Run("get", {"old.txt", "-pMain", "-bMain", "-d" + m_target.path()});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("old\n", tmoxtest::TempDir::read(m_target.file("old.txt")));
}

TEST_F(AddRun, AddingFromTheWorkingDirectoryLeavesItsMetadataFileOut) {
    Start();
    m_work.write("w1.txt", "w1\r\n");
    auto r = Add({m_work.file("w1.txt"), "-pMain", "-bMain", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    // The added file itself is replaced by the server's copy.
    EXPECT_EQ("w1\n", tmoxtest::TempDir::read(m_work.file("w1.txt")));
    EXPECT_TRUE(IsReadOnly(m_work.file("w1.txt")));
    ASSERT_TRUE(Exists(m_work.file(".MyMOXServerInfo")));
    m_work.write("w2.txt", "w2\n");
    r = Add({m_work.path() + "/", "-r", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.err, "File already exists: w1.txt")) << r.err;
    EXPECT_FALSE(Has(r.err + r.out, ".MyMOXServerInfo")) << r.err << r.out;
    EXPECT_TRUE(Has(r.out, " " + m_work.file("w2.txt"))) << r.out;
    const std::string meta = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo"));
    EXPECT_TRUE(Has(meta, "w1.txt;")) << meta;
    EXPECT_TRUE(Has(meta, "w2.txt;")) << meta;
}

TEST_F(AddRun, CommentPromptFromAPipeAndFromEmptyInput) {
    Start();
    struct Row {
        const char* name;
        std::string input;
    } rows[] = {{"piped.txt", "a piped comment\n"}, {"empty.txt", ""}};
    for (const Row& row : rows) {
        m_src.write(row.name, "x\n");
        auto r = Add({m_src.file(row.name), "-pMain", "-bMain"}, row.input);
        EXPECT_EQ(0, r.exitCode) << row.name << r.err;
        EXPECT_TRUE(Has(r.out + r.err, "Comment for adding files: ")) << r.out << r.err;
        EXPECT_TRUE(Exists(m_work.file(row.name))) << row.name;
    }
    // -q asks nothing and shows nothing.
    m_src.write("quiet.txt", "q\n");
    auto r = Add({m_src.file("quiet.txt"), "-pMain", "-bMain", "-q"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.out);
    EXPECT_TRUE(Exists(m_work.file("quiet.txt")));
}

// The switches decide the local copy (got back or not, writable or
// read-only) and the check-out on the server: after -k the adding user has
// the file checked out (ls shows it, an undo check-out ends it), after -ke
// exclusively (another user's check-out is refused); the others leave it
// checked out by nobody.
TEST_F(AddRun, GetWritableAndCheckOutSwitchesDecideWhatHappens) {
    tmoxtest::TempDir bobs;
    Start({"--user", "bob:pw", "--line", "workdir bob Main Main " + bobs.path()});
    struct Row {
        const char* name;
        const char* option;
        bool placed, writable, checkedOut, exclusive;
    } rows[] = {
        {"plain.txt", "-c-", true, false, false, false},   {"kept.txt", "-k", true, true, true, false},
        {"locked.txt", "-ke", true, true, true, true},     {"writable.txt", "-w", true, true, false, false},
        {"notgot.txt", "-g-", false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_src.write(row.name, "v\n");
        auto r = Add({m_src.file(row.name), "-pMain", "-bMain", "-c-", row.option});
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ(row.placed, Exists(m_work.file(row.name)));
        if (row.placed) {
            EXPECT_EQ(!row.writable, IsReadOnly(m_work.file(row.name)));
        }
        // The source file is left as it was.
        EXPECT_FALSE(IsReadOnly(m_src.file(row.name)));
        r = Run("ls", {row.name, "-pMain", "-bMain"});
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_EQ(row.checkedOut, Has(r.out, "   -checked out by ann on ")) << r.out;
        r = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(),
                                 {"co", row.name, "-pMain", "-bMain", "-q",
                                  "-z127.0.0.1:" + std::to_string(m_server.port()), "-ybob:pw"});
        EXPECT_EQ(row.exclusive ? 1 : 0, r.exitCode) << r.err;
        r = Run("uncheckout", {row.name, "-pMain", "-bMain", "-fleave", "-q"});
        EXPECT_EQ(row.checkedOut ? 0 : 1, r.exitCode) << r.err << r.out;
    }
    const std::string meta = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo"));
    EXPECT_TRUE(Has(meta, "plain.txt;")) << meta;
    EXPECT_FALSE(Has(meta, "notgot.txt;")) << meta;
}

// With -w the files placed in the working directory stay writable, with
// the server's bytes, also when the directory's metadata file cannot be
// written (a folder stands in its place): whatever was at the place before
// (nothing, or the same bytes read-only).
TEST_F(AddRun, WritableAfterAddStaysWritableWhenTheMetadataFileCannotBeWritten) {
    Start();
    ASSERT_EQ(0, ::mkdir(m_work.file(".MyMOXServerInfo").c_str(), 0755));
    const struct Row {
        const char* name;
        bool there;  // the same bytes already at the place, read-only
    } rows[] = {{"absent.txt", false}, {"there.txt", true}};
    std::vector<std::string> args;
    for (const Row& row : rows) {
        m_src.write(row.name, "v\n");
        if (row.there) {
            m_work.write(row.name, "v\n");
            ::chmod(m_work.file(row.name).c_str(), 0444);
        }
        args.push_back(m_src.file(row.name));
    }
    for (const char* option : {"-pMain", "-bMain", "-c-", "-w"}) args.push_back(option);
    const auto r = Add(args);
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.err, "Cannot create the metadata file of the working directory: " + m_work.path())) << r.err;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ("v\n", tmoxtest::TempDir::read(m_work.file(row.name)));
        EXPECT_FALSE(IsReadOnly(m_work.file(row.name)));
        EXPECT_FALSE(IsReadOnly(m_src.file(row.name)));
    }
}

// A file added from outside the working directory never replaces a
// different file the user has at its place there, writable or not; the
// same bytes there are replaced by the server's copy.
TEST_F(AddRun, AFileInTheWayIsNeverReplaced) {
    Start();
    const struct Row {
        const char* name;
        const char* there;  // null: nothing at the place
        mode_t mode;
        int exitCode;
        const char* after;
    } rows[] = {{"absent.txt", nullptr, 0, 0, "v\n"},
                {"same.txt", "v\r\n", 0644, 0, "v\n"},
                {"edited.txt", "user's work\n", 0644, 1, "user's work\n"},
                {"locked.txt", "user's work\n", 0444, 1, "user's work\n"}};
    for (const Row& row : rows) {
        m_src.write(row.name, "v\r\n");
        if (row.there) {
            m_work.write(row.name, row.there);
            ::chmod(m_work.file(row.name).c_str(), row.mode);
        }
        auto r = Add({m_src.file(row.name), "-pMain", "-bMain", "-c-"});
        EXPECT_EQ(row.exitCode, r.exitCode) << row.name << r.err;
        EXPECT_EQ(row.after, tmoxtest::TempDir::read(m_work.file(row.name))) << row.name;
        EXPECT_EQ("v\r\n", tmoxtest::TempDir::read(m_src.file(row.name))) << row.name;
        if (row.exitCode) {
            EXPECT_TRUE(Has(r.err, "add error: A different local file is in the way: " + m_work.file(row.name)))
                << r.err;
            struct stat st;
            ASSERT_EQ(0, ::stat(m_work.file(row.name).c_str(), &st));
            EXPECT_EQ(row.mode, st.st_mode & 0777) << row.name;
        }
    }
}

// Files added from the working folder itself, f1 edited by the user while
// the add is answered (the server holds its reply), writable or read-only
// files: the edited file keeps the edit and its own time, and its line
// records the bytes the server took, so that it reads as modified (also in
// the second it was recorded); the other takes the server's copy and reads
// as current. Both end read-only.
TEST_F(AddRun, AnEditMadeWhileTheAddIsAnsweredStays) {
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable files" : "read-only files");
        tmoxtest::TempDir signals;
        const std::string go = signals.file("go"), record = signals.file("requests");
        const std::string bundle = std::to_string(CMOXRequestBundledRequests::kType);
        m_server.Stop();
        tmoxtest::RemoveTree(m_work.file(".MyMOXServerInfo"));
        Start({"--fault", "hold=" + bundle + ":" + go, "--fault", "record=" + record});
        for (const char* name : {"f1.txt", "f2.txt"}) {
            ::unlink(m_work.file(name).c_str());
            m_work.write(name, std::string(name) + "\n");
            ::chmod(m_work.file(name).c_str(), writable ? 0644 : 0444);
        }
        struct stat edited = {};
        std::thread editor([&] {
            tmoxtest::Within([&] { return Has("\n" + tmoxtest::TempDir::read(record), "\n" + bundle + " "); });
            ::chmod(m_work.file("f1.txt").c_str(), 0644);
            m_work.write("f1.txt", "mine, edited while the add was answered\n");
            if (!writable) ::chmod(m_work.file("f1.txt").c_str(), 0444);
            ::stat(m_work.file("f1.txt").c_str(), &edited);
            signals.write("go", "");
        });
        auto r = Add({m_work.file("f1.txt"), m_work.file("f2.txt"), "-pMain", "-bMain", "-c-"});
        editor.join();
        ASSERT_EQ(0, r.exitCode) << r.err << r.out;
        EXPECT_EQ("mine, edited while the add was answered\n", tmoxtest::TempDir::read(m_work.file("f1.txt")));
        EXPECT_EQ("f2.txt\n", tmoxtest::TempDir::read(m_work.file("f2.txt")));
        const auto lines = tmoxtest::ReadMetadataLines(m_work.path());
        ASSERT_EQ(1u, lines.count("f1.txt"));
        ASSERT_EQ(1u, lines.count("f2.txt"));
        EXPECT_EQ(tmoxtest::CrcOf("f1.txt\n"), lines.at("f1.txt").crc);
        struct stat st;
        ASSERT_EQ(0, ::stat(m_work.file("f1.txt").c_str(), &st));
        EXPECT_EQ(edited.st_mtim.tv_sec, st.st_mtim.tv_sec);
        EXPECT_EQ(edited.st_mtim.tv_nsec, st.st_mtim.tv_nsec);
        EXPECT_TRUE(IsReadOnly(m_work.file("f1.txt")));
        EXPECT_TRUE(IsReadOnly(m_work.file("f2.txt")));
        for (const char* name : {"f1.txt", "f2.txt"}) {
            const tmoxtest::MetadataLine& line = lines.at(name);
            ASSERT_EQ(0, ::lstat(m_work.file(name).c_str(), &st));
            // The file's time is the recorded second: only its bytes tell.
            const int32_t seen = MOXCompareWithRecordedLine(m_work.file(name).c_str(), st, kComparisonByTimeAndCRC,
                                                            false, line.seconds, uint32_t(line.crc), false);
            EXPECT_EQ(std::string(name) == "f1.txt" ? kLocalModifiedByCRC : kLocalCurrent, seen) << name;
            EXPECT_EQ(int64_t(st.st_mtim.tv_sec), line.seconds) << name;
        }
    }
}

// More files than one bundle holds go out in several; every file is placed
// and recorded.
TEST_F(AddRun, ManyFilesCrossTheBundleLimit) {
    Start();
    const int count = 50;
    for (int i = 0; i < count; ++i) m_src.write("many/f" + std::to_string(i) + ".txt", "m\n");
    auto r = Add({m_src.file("many") + "/", "-pMain", "-bMain", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::string meta = tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo"));
    for (int i = 0; i < count; ++i) {
        const std::string name = "f" + std::to_string(i) + ".txt";
        EXPECT_TRUE(Has(r.out, " " + m_src.file("many/" + name) + "\n")) << name;
        EXPECT_EQ("m\n", tmoxtest::TempDir::read(m_work.file(name))) << name;
        EXPECT_TRUE(Has(meta, name + ";")) << name;
    }
}

TEST_F(AddRun, RefusedRunsExitWithOneAndSayWhy) {
    Start();
    m_src.write("f.txt", "f\n");
    struct Row {
        std::vector<std::string> args;
        const char* message;
    } rows[] = {
        // No -p and a current directory that is no working directory.
        {{m_src.file("f.txt"), "-bMain", "-c-"}, "add error: Cannot find repository information."},
        {{m_src.file("f.txt"), "-pNope", "-bNope", "-c-"}, "Failed to retrieve mainline options for Nope."},
        // Issue numbers without a connection named here or for the repository.
        {{m_src.file("f.txt"), "-pMain", "-bMain", "-c-", "-a1"}, "add: unknown Pelcor ALM connection name."},
        {{m_src.file("f.txt"), "-pMain/none", "-bMain", "-c-"},
         "Unable to find repository Main/none in the branch Main."},
    };
    for (const Row& row : rows) {
        auto r = Add(row.args);
        EXPECT_EQ(1, r.exitCode) << row.message << r.err;
        EXPECT_TRUE(Has(r.err, row.message)) << r.err;
    }
}

// The connection lost as the mainline's options are read: the loss is told
// where it was met, and the add's own line follows on a line of its own.
TEST_F(AddRun, AConnectionLostAtTheMainlineOptionsIsToldOnItsOwnLine) {
    Start({"--fault", "drop-type=1606:0"});
    m_src.write("f.txt", "f\n");
    const tmoxtest::ProgramResult r = Add({m_src.file("f.txt"), "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("Communication error.\nFailed to retrieve mainline options for Main.\n", r.err);
    EXPECT_EQ("f\n", tmoxtest::TempDir::read(m_src.file("f.txt")));
}

// The changelist is settled before the issue-tracker items: a changelist
// the user declines to create ends the add before any tracker failure.
TEST_F(AddRun, TheChangelistQuestionComesBeforeTheTrackerItems) {
    Start();
    m_src.write("f.txt", "f\n");
    auto r = Add({m_src.file("f.txt"), "-pMain", "-bMain", "-c-", "-a1", "-xNewList"}, "n\n");
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_EQ("", r.err);
    // Created, the add then fails on the items' connection.
    r = Add({m_src.file("f.txt"), "-pMain", "-bMain", "-c-", "-a1", "-xNewList"}, "y\n");
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.err, "add: unknown Pelcor ALM connection name.")) << r.err;
}

// The repository and branch a folder's metadata file names count as given,
// whichever folder holds the file.
TEST_F(AddRun, TheMetadataFileNamesTheRepositoryAndBranch) {
    Start();
    m_src.write("a.txt", "a\n");
    auto r = Add({m_src.file("a.txt"), "-pMain", "-bMain", "-c-"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    m_target.write(".MyMOXServerInfo", tmoxtest::TempDir::read(m_work.file(".MyMOXServerInfo")));
    m_target.write("new.c", "new\n");
    {
        tmoxtest::ScopedCwd here(m_target.path());
        r = Add({"new.c", "-c-"});
    }
    EXPECT_EQ(0, r.exitCode) << r.err;
    r = Run("ls", {"-pMain", "-bMain"});
    EXPECT_TRUE(Has(r.out, " new.c")) << r.out;
}

TEST_F(AddRun, ControlCharacterNamesAreRefusedAndLinksAreNotFollowed) {
    Start();
    tmoxtest::TempDir outside;
    outside.write("secret.txt", "outside\n");
    m_src.write("tree/ok.txt", "ok\n");
    m_src.write(std::string("tree/bad\x01name.txt"), "bad\n");
    ASSERT_EQ(0, ::symlink(outside.path().c_str(), m_src.file("tree/outlink").c_str()));
    ASSERT_EQ(0, ::symlink("ok.txt", m_src.file("tree/filelink").c_str()));
    auto r = Add({m_src.file("tree"), "-r", "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.err, "bad\\x01name.txt] refused")) << r.err;
    EXPECT_FALSE(Has(r.err + r.out, "\x01")) << r.err;
    r = Run("ls", {"-pMain", "-bMain", "-r"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.out, " ok.txt")) << r.out;
    EXPECT_FALSE(Has(r.out, "secret.txt")) << r.out;
    EXPECT_FALSE(Has(r.out, "bad")) << r.out;
    // Links are added as links, whatever they point at.
    const size_t out = r.out.find(" outlink");
    ASSERT_NE(std::string::npos, out) << r.out;
    EXPECT_TRUE(Has(r.out.substr(out, r.out.find('\n', out) - out), "symlink")) << r.out;
    EXPECT_TRUE(Has(r.out, " filelink")) << r.out;
}

TEST_F(AddRun, IssueTrackerItemsGetTheAddedFilesOrSayWhyNot) {
    Start();
    struct Row {
        const char* name;
        const char* items;
        std::vector<std::string> messages;
    } rows[] = {
        {"i1.txt", "-a1", {}},
        {"i2.txt",
         "-a2:9",
         {"add message: Issue # 2 is locked by other user.\n                  Added files but did not attach "
          "to "
          "issue.\n",
          "add message: Issue # 9 does not exist or you do not have access.\n"}},
    };
    for (const Row& row : rows) {
        m_src.write(row.name, "i\n");
        auto r =
            Add({m_src.file(row.name), "-pMain", "-bMain", "-c-", row.items, "-sMain Tracker", "-iann:pw"});
        EXPECT_EQ(0, r.exitCode) << row.name << r.err;
        for (const std::string& m : row.messages) EXPECT_TRUE(Has(r.err, m)) << r.err;
        if (row.messages.empty()) {
            EXPECT_EQ("", r.err);
        }
        EXPECT_TRUE(Exists(m_work.file(row.name))) << row.name;
    }
    // Only the usable item took its file.
    EXPECT_EQ(std::vector<std::string>{"Main::Main/i1.txt@1"}, tmoxtest::TrackerLinks(m_server, 0x64666374, 1));
    EXPECT_TRUE(tmoxtest::TrackerLinks(m_server, 0x64666374, 2).empty());
}

// A refused member of the last bundle fails the add, yet the files added
// get their issue attachments and the series of transactions is ended.
TEST_F(AddRun, ARefusedFileLeavesTheAddedFilesAttachedToTheIssue) {
    const tmoxtest::RequestRecord record;
    std::vector<std::string> extra = {"--fault", "member-error-at=1556:2"};
    for (const std::string& a : record.ServerArgs()) extra.push_back(a);
    Start(extra);
    m_src.write("a.txt", "a\n");
    m_src.write("b.txt", "b\n");
    auto r = Add({m_src.file("a.txt"), m_src.file("b.txt"), "-pMain", "-bMain", "-c-", "-a1", "-sMain Tracker",
                  "-iann:pw"});
    EXPECT_EQ(1, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.err, "Fault switch: error reply for member type 1556.")) << r.err;
    EXPECT_EQ(std::vector<std::string>{"Main::Main/a.txt@1"}, tmoxtest::TrackerLinks(m_server, 0x64666374, 1));
    const std::vector<uint16_t> after = {CMOXRequestAddFile::kType, CMOXRequestAttachMOXFileToDefect::kType,
                                         CMOXRequestDoneWithMultipleTransactions::kType};
    const std::vector<uint16_t> sent = record.Sequence(after);
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(after, std::vector<uint16_t>(sent.end() - 3, sent.end()));
}

// The files added, an external attachment the server did not make is named
// on its line, and the add, not having done all it was asked, exits 1 as a
// refused request does.
TEST_F(AddRun, ExternalIssuesTakeTheAddedFilesAndRefusalsFailTheAdd) {
    struct Row {
        const char* name;
        bool refuseRequest;  // the server refuses the attachments' request
        std::string item;    // file or folder under m_src
        const char* ids;
        int exitCode;
        std::string refusal;  // what follows the add's own lines on standard output
    };
    const std::vector<Row> rows = {
        {"every issue takes the file", false, "all.txt", "-eJ-1", 0, ""},
        {"one issue refuses", false, "one.txt", "-eJ-1:J-2", 1,
         "Failed to attach \"J-2\" on connection \"Jira Cloud\". Not allowed to attach to external issue ID.\n"},
        {"every issue refuses", false, "every.txt", "-eJ-2", 1,
         "Failed to attach \"J-2\" on connection \"Jira Cloud\". Not allowed to attach to external issue ID.\n"},
        // A new repository alone gives the issue no file.
        {"a folder alone", false, "empty", "-eJ-1", 1,
         "Failed to attach \"J-1\" on connection \"Jira Cloud\". No file to attach.\n"},
        {"the request refused", true, "refused.txt", "-eJ-1", 1,
         "Fault switch: error reply for request type 1782.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.refuseRequest) {
            m_server.Stop();
            Start({"--fault", "error-type=1782"});
        } else if (!m_server.running()) {
            Start();
        }
        if (row.item == "empty")
            ASSERT_EQ(0, ::mkdir(m_src.file("empty").c_str(), 0755));
        else
            m_src.write(row.item, "e\n");
        const auto r = Add({m_src.file(row.item), "-pMain", "-bMain", "-c-", "-sJira Cloud", row.ids});
        EXPECT_EQ(row.exitCode, r.exitCode) << r.err;
        const std::string added =
            row.item == "empty" ? std::string("add to Main:\n") : " " + m_src.file(row.item) + "\n";
        EXPECT_EQ(added + row.refusal, r.out);
        EXPECT_EQ("", r.err);
        // The file itself is added whatever became of its attachments.
        if (row.item != "empty") {
            EXPECT_TRUE(Exists(m_work.file(row.item)));
        }
    }
}

TEST_F(AddRun, FilesOverTheServersLimitAreSkippedWithAWarning) {
    Start();
    auto r = Run("serveroption", {"-q1:1"});
    ASSERT_EQ(0, r.exitCode) << r.err << r.out;
    m_src.write("big.bin", std::string(1024 * 1024 + 1, 'b'));
    m_src.write("small.txt", "s\n");
    r = Add({m_src.file("big.bin"), m_src.file("small.txt"), "-pMain", "-bMain", "-c-"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.err,
                    "add warning: [big.bin] skipped. File exceeds the maximum size allowed by your "
                    "configuration.\n"))
        << r.err;
    EXPECT_FALSE(Exists(m_work.file("big.bin")));
    EXPECT_TRUE(Exists(m_work.file("small.txt")));
}

// Additions into workflow states: 1 New, 2 Approved (needs a signature),
// 3 Review.
class AddStateRun : public AddRun {
protected:
    void SetUp() override {
        const std::string states =
            m_files.write("states.txt", "state 1 - New\nstate 2 signature Approved\nstate 3 - Review\n");
        ::setenv("TMOX_DEVSERVER_STATES", states.c_str(), 1);
        Start();
        ::unsetenv("TMOX_DEVSERVER_STATES");
    }
    tmoxtest::TempDir m_files;
};

TEST_F(AddStateRun, AStateIsSetAndASignedOneAsksUntilTheSignatureIsGood) {
    struct Row {
        const char* file;
        std::vector<std::string> options;
        // Terminal answers; none runs the program on pipes.
        std::vector<std::pair<std::string, std::string>> answers;
        int exitCode;
        const char* said;   // part of what the run showed
        const char* state;  // the file's state afterwards
        bool added;
    } rows[] = {
        {"n1.txt", {"-j3"}, {}, 0, "n1.txt", "Review", true},
        // A wrong password is refused and asked again; the second is taken.
        {"n2.txt",
         {"-j2"},
         tmoxtest::SignatureRefusedThenGiven("pw"),
         0,
         "n2.txt",
         "Approved",
         true},
        // Nothing to sign with on pipes: nothing is added.
        {"n3.txt", {"-j2"}, {}, 1, "Signature canceled.", "", false},
        // Without prompts no signature is asked; the server refuses the state.
        {"n4.txt", {"-j2", "-q"}, {}, 1, "This state requires a valid electronic signature.", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        m_src.write(row.file, "new work\n");
        std::vector<std::string> args = {"add", m_src.file(row.file), "-pMain", "-bMain", "-ccin a state",
                                         "-z127.0.0.1:" + std::to_string(m_server.port()), "-yann:pw"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        auto r = tmoxtest::RunAnswering(args, row.answers);
        EXPECT_EQ(row.exitCode, r.exitCode) << r.out;
        EXPECT_TRUE(Has(r.out, row.said)) << r.out;
        EXPECT_FALSE(Has(r.out, "wrong")) << r.out;
        r = Run("property", {row.file, "-pMain", "-bMain"});
        EXPECT_EQ(row.added ? 0 : 1, r.exitCode) << r.err;
        EXPECT_EQ(row.state, tmoxtest::ValueAfter(r.out, "Workflow state:"));
        EXPECT_EQ(row.added, Exists(m_work.file(row.file)));
        EXPECT_EQ("new work\n", tmoxtest::TempDir::read(m_src.file(row.file)));
    }
}

}  // namespace
