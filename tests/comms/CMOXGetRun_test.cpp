// The get run against the development server: one listing per item, then
// the bundles; each file's outcome handed back; the result's status and
// text as the failure left them.
#include "comms/CMOXGetRun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXCheckoutRun.h"
#include "comms/CMOXComms.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"
#include "support/DevServer.h"
#include "support/MetadataLines.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

CZQString Z(const std::string& text) { return CZQString::fromUTF8(text.c_str()); }

// A devserver with Main's two files and ann's working directory for it
// (extra: more arguments, "{dir}" standing for that directory), and a
// communications object pointed at it.
struct Session {
    explicit Session(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = record.ServerArgs();
        args.insert(args.end(), {"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                 "file Main/a.txt text 1 1000 one\\n", "--line", "file Main/b.txt text 3 1000 bee\\n",
                                 "--line", "workdir ann Main Main " + dir.path()});
        for (std::string line : extra) {
            const size_t at = line.find("{dir}");
            if (at != std::string::npos) line.replace(at, 5, dir.path());
            args.push_back(line);
        }
        ok = server.Start(args);
        comms.SetReplyWaitSeconds(10);
        if (ok)
            ok = comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret", "tests", false,
                                               false, false) == 0;
    }
    CMOXGetOptions Options() const {
        CMOXGetOptions options;
        options.repository = "Main";
        options.branch = "Main";
        options.localDirectory = Z(dir.path());
        return options;
    }
    tmoxtest::TempDir dir;
    tmoxtest::RequestRecord record;
    tmoxtest::DevServer server;
    CMOXComms comms;
    bool ok = false;
};

// The outcomes handed back, as "name:outcome:version".
std::vector<std::string> Outcomes(const CMOXGetRun& run) {
    std::vector<std::string> out;
    for (const CMOXGetFileResult& file : run.Files()) {
        const std::string path = Text(file.path);
        out.push_back(path.substr(path.rfind('/') + 1) + ":" + std::to_string(file.outcome) + ":" + Text(file.version));
    }
    return out;
}

// One listing, then one bundle of both files; each file's outcome comes
// back and reaches the caller's notify as well. Again: both current, and
// nothing more is fetched.
TEST(GetRunTest, ListsOnceThenFetchesAndHandsBackEachFile) {
    tmoxtest::TempHome home;
    Session s;
    ASSERT_TRUE(s.ok);
    int told = 0;
    CMOXTransferContext context;
    context.notify = [&](const CMOXTransferEvent& event) {
        if (event.kind == CMOXTransferEvent::kFile) ++told;
    };
    CMOXGetRun run(context);
    const CMOXResult result = run.Run(s.comms, {CZQString("/")}, s.Options());
    EXPECT_TRUE(result.Ok()) << Text(result.text);
    EXPECT_TRUE(result.text.IsEmpty());
    const std::string fetched = std::to_string(CMOXTransferEvent::kFetched);
    EXPECT_EQ((std::vector<std::string>{"a.txt:" + fetched + ":1", "b.txt:" + fetched + ":3"}), Outcomes(run));
    EXPECT_EQ(2, told);
    EXPECT_EQ("one\n", tmoxtest::TempDir::read(s.dir.file("a.txt")));
    EXPECT_EQ(1u, s.record.Count(CMOXRequestGetFileList::kType));
    EXPECT_EQ((std::vector<uint32_t>{2}), s.record.BundleSizes(CMOXRequestGetFile::kType));

    const CMOXResult again = run.Run(s.comms, {CZQString("/")}, s.Options());
    EXPECT_TRUE(again.Ok());
    const std::string current = std::to_string(CMOXTransferEvent::kCurrent);
    EXPECT_EQ((std::vector<std::string>{"a.txt:" + current + ":1", "b.txt:" + current + ":3"}), Outcomes(run));
    EXPECT_EQ(2u, s.record.Count(CMOXRequestGetFileList::kType));
    EXPECT_EQ(1u, s.record.BundleSizes(CMOXRequestGetFile::kType).size());

    // A run told not to keep the outcomes still reports each file, and
    // hands back none.
    CMOXGetRun reporting(context);
    reporting.SetKeepFiles(false);
    told = 0;
    EXPECT_TRUE(reporting.Run(s.comms, {CZQString("/")}, s.Options()).Ok());
    EXPECT_EQ(2, told);
    EXPECT_TRUE(reporting.Files().empty());
}

// How a get fails: the status the front ends saw before, with the text of
// the failure itself (not whatever the connection said last).
// A version named, the basis left at its default: that version is got and
// is the one the folder's metadata records, not the server's latest.
TEST(GetRunTest, ANamedVersionIsTheOneRecorded) {
    tmoxtest::TempHome home;
    Session s({"--line", "file Main/b.txt text 4 2000 bee four\\n"});
    ASSERT_TRUE(s.ok);
    CMOXTransferContext context;
    CMOXGetRun run(context);
    CMOXGetOptions options = s.Options();
    options.version = "3";
    EXPECT_TRUE(run.Run(s.comms, {CZQString("b.txt")}, options).Ok());
    EXPECT_EQ("bee\n", tmoxtest::TempDir::read(s.dir.file("b.txt")));
    const auto lines = tmoxtest::ReadMetadataLines(s.dir.path());
    ASSERT_EQ(1u, lines.count("b.txt"));
    EXPECT_EQ("3", lines.at("b.txt").version);
}

TEST(GetRunTest, AFailureCarriesItsStatusAndText) {
    tmoxtest::TempHome home;
    struct Row {
        const char* what;
        std::vector<std::string> faults;
        std::vector<CZQString> items;
        bool cancel;
        uint8_t status;
        std::string text;  // the start of the result's text
        bool notFound;
    } rows[] = {
        {"the listing refused",
         {"--fault", "error-type=1557"},
         {CZQString("/")},
         false,
         16,
         "Fault switch: error reply for request type 1557.",
         false},
        // The run goes on past a refused file, and fails as a local failure.
        {"a file refused",
         {"--fault", "member-error-type=1558"},
         {CZQString("/")},
         false,
         kCmdStatusErrorCopyingFiles,
         "Fault switch: error reply for member type 1558.",
         false},
        {"cancelled", {}, {CZQString("/")}, true, kCmdStatusCancelled, "", false},
        {"an item without files", {}, {CZQString("none.txt")}, false, kCmdStatusErrorCopyingFiles, "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Session s(row.faults);
        ASSERT_TRUE(s.ok);
        CMOXTransferContext context;
        if (row.cancel) context.cancelled = [] { return true; };
        CMOXGetRun run(context);
        const CMOXResult result = run.Run(s.comms, row.items, s.Options());
        EXPECT_EQ(int(row.status), int(result.status));
        EXPECT_EQ(row.text, Text(result.text).substr(0, row.text.size()));
        if (row.text.empty()) {
            EXPECT_TRUE(result.text.IsEmpty()) << Text(result.text);
        }
        EXPECT_EQ(row.cancel, run.WasCancelled());
        EXPECT_EQ(row.notFound, run.ItemNotFound());
        // Nothing was placed.
        EXPECT_FALSE(tmoxtest::Exists(s.dir.file("a.txt")));
    }
}

// A local failure (a folder where a listed file goes): the run goes on
// with the other files and fails with "Error copying files", its text the
// failure's own.
TEST(GetRunTest, ALocalFailureCarriesItsText) {
    tmoxtest::TempHome home;
    Session s;
    ASSERT_TRUE(s.ok);
    ASSERT_EQ(0, ::mkdir(s.dir.file("a.txt").c_str(), 0755));
    CMOXGetRun run{CMOXTransferContext()};
    const CMOXResult result = run.Run(s.comms, {CZQString("/")}, s.Options());
    EXPECT_EQ(int(kCmdStatusErrorCopyingFiles), int(result.status));
    EXPECT_EQ("Could not rename local file: " + s.dir.file("a.txt") + " (Is a directory)", Text(result.text));
    EXPECT_EQ("bee\n", tmoxtest::TempDir::read(s.dir.file("b.txt")));
}

// Several local failures of a get or a check-out (a folder where each of
// the listed files goes): the run goes on past each, and its result's text
// names the first one, whichever others follow (a check-out's, its file as
// well). A check-out takes the folder for no copy of the file to keep: each
// is a failure, and no metadata line is written for it.
TEST(GetRunTest, OfSeveralLocalFailuresTheResultNamesTheFirst) {
    tmoxtest::TempHome home;
    for (const bool checkout : {false, true}) {
        for (const std::vector<std::string>& inTheWay :
             {std::vector<std::string>{"a.txt"}, std::vector<std::string>{"a.txt", "b.txt"}}) {
            SCOPED_TRACE(std::string(checkout ? "check-out, " : "get, ") + std::to_string(inTheWay.size()) +
                         " in the way");
            Session s;
            ASSERT_TRUE(s.ok);
            for (const std::string& name : inTheWay) ASSERT_EQ(0, ::mkdir(s.dir.file(name).c_str(), 0755));
            std::vector<std::string> failures;
            CMOXTransferContext context;
            context.notify = [&](const CMOXTransferEvent& event) {
                if (event.kind == CMOXTransferEvent::kError) failures.push_back(Text(event.text));
            };
            CMOXResult result;
            if (checkout) {
                CMOXCheckoutOptions options;
                static_cast<CMOXGetOptions&>(options) = s.Options();
                options.userName = "ann";
                CMOXCheckoutRun run(context);
                result = run.Run(s.comms, {CZQString("/")}, options);
            } else {
                CMOXGetRun run(context);
                result = run.Run(s.comms, {CZQString("/")}, s.Options());
            }
            ASSERT_EQ(inTheWay.size(), failures.size());
            EXPECT_EQ(int(kCmdStatusErrorCopyingFiles), int(result.status));
            EXPECT_EQ(failures.front(), Text(result.text));
            const std::string a = s.dir.file("a.txt");
            EXPECT_EQ(checkout ? "Could not place the file " + a + ": Is a directory"
                               : "Could not rename local file: " + a + " (Is a directory)",
                      Text(result.text));
            if (checkout) {
                EXPECT_EQ(a, Text(result.path));
                const std::string meta = tmoxtest::TempDir::read(s.dir.file(".MyMOXServerInfo"));
                for (const std::string& name : inTheWay)
                    EXPECT_FALSE(tmoxtest::Has(meta, "\n" + name + ";")) << meta;
            }
            struct stat st;
            EXPECT_TRUE(::lstat(a.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
            if (inTheWay.size() == 1) {
                EXPECT_EQ("bee\n", tmoxtest::TempDir::read(s.dir.file("b.txt")));
            }
        }
    }
}

// A file of the user's of the journal's name in one working folder keeps
// that folder's files waiting, as they are, and is no failure of the run's
// metadata: the other folders are got and recorded, and no failure to write
// a metadata file is told (the journal's own warning names the file).
TEST(GetRunTest, AFileOfTheJournalsNameKeepsItsFolderWaitingAndIsNoMetadataFailure) {
    tmoxtest::TempHome home;
    const std::vector<std::string> first = {"--line", "file Main/sub/c.txt text 1 1000 see\\n"};
    Session s(first);
    ASSERT_TRUE(s.ok);
    CMOXGetOptions options = s.Options();
    options.localDirectory = CZQString();
    options.recursive = true;
    ASSERT_EQ(0, int(CMOXGetRun(CMOXTransferContext()).Run(s.comms, {CZQString("/")}, options).status));
    ASSERT_EQ("see\n", tmoxtest::TempDir::read(s.dir.file("sub/c.txt")));
    s.dir.write("sub/.MyMOXServerInfo.temps", "the user's notes\n");
    s.server.Stop();
    std::vector<std::string> later = s.record.ServerArgs();
    later.insert(later.end(), {"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                               "file Main/a.txt text 1 1000 one\\n", "--line", "file Main/a.txt text 2 2000 two\\n",
                               "--line", "file Main/b.txt text 3 1000 bee\\n", "--line",
                               "file Main/sub/c.txt text 1 1000 see\\n", "--line",
                               "file Main/sub/c.txt text 2 2000 sea\\n", "--line",
                               "workdir ann Main Main " + s.dir.path()});
    ASSERT_TRUE(s.server.Restart(later)) << s.server.error();
    std::vector<std::string> errors;
    CMOXTransferContext context;
    context.notify = [&](const CMOXTransferEvent& event) {
        if (event.kind == CMOXTransferEvent::kError) errors.push_back(Text(event.text));
    };
    CMOXGetRun run(context);
    run.Run(s.comms, {CZQString("/")}, options);
    for (const std::string& error : errors)
        EXPECT_EQ(std::string::npos, error.find("metadata file")) << error;
    EXPECT_EQ("two\n", tmoxtest::TempDir::read(s.dir.file("a.txt")));
    EXPECT_EQ("2", tmoxtest::ReadMetadataLines(s.dir.path()).at("a.txt").version);
    EXPECT_EQ("see\n", tmoxtest::TempDir::read(s.dir.file("sub/c.txt")));
    EXPECT_EQ("the user's notes\n", tmoxtest::TempDir::read(s.dir.file("sub/.MyMOXServerInfo.temps")));
}

// A missing working folder of a repository below the item's is asked
// about before it is made: Create makes it and gets its files; Skip passes
// over it with its files and the folders below it, neither asked about nor
// made; Cancel stops the run, with the files queued before the question
// placed.
TEST(GetRunTest, TheFolderQuestionDecidesAMissingFolder) {
    tmoxtest::TempHome home;
    const struct {
        const char* what;
        CMOXFolderAnswer answer;
        uint8_t status;
        bool subFile;
    } rows[] = {
        {"create", CMOXFolderAnswer::kCreate, kCmdStatusOK, true},
        {"skip", CMOXFolderAnswer::kSkip, kCmdStatusOK, false},
        {"cancel", CMOXFolderAnswer::kCancel, kCmdStatusCancelled, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Session s({"--line", "repo Main/sub", "--line", "file Main/sub/s.txt text 1 1000 ess\\n", "--line",
                   "file Main/sub/deep/c.txt text 1 1000 sea\\n", "--line", "workdir ann Main Main/sub {dir}/sub",
                   "--line", "workdir ann Main Main/sub/deep {dir}/sub/deep"});
        ASSERT_TRUE(s.ok);
        std::vector<std::string> asked;
        CMOXTransferContext context;
        context.askCreateFolder = [&](const CZQString& folder, const CZQString& repository) {
            asked.push_back(Text(folder) + " " + Text(repository));
            return row.answer;
        };
        CMOXGetOptions options = s.Options();
        options.localDirectory = CZQString();  // the working folders the server records
        options.recursive = true;
        CMOXGetRun run(context);
        const CMOXResult result = run.Run(s.comms, {CZQString("/")}, options);
        EXPECT_EQ(int(row.status), int(result.status)) << Text(result.text);
        // The item's own folder is there: only those below are asked about,
        // the deeper one only once its parent is made.
        std::vector<std::string> expected{s.dir.file("sub") + " Main/sub"};
        if (row.answer == CMOXFolderAnswer::kCreate) expected.push_back(s.dir.file("sub/deep") + " Main/sub/deep");
        EXPECT_EQ(expected, asked);
        EXPECT_EQ("one\n", tmoxtest::TempDir::read(s.dir.file("a.txt")));
        EXPECT_EQ(row.subFile, tmoxtest::Exists(s.dir.file("sub/s.txt")));
        EXPECT_EQ(row.subFile, tmoxtest::Exists(s.dir.file("sub/deep/c.txt")));
        EXPECT_EQ(row.answer == CMOXFolderAnswer::kCreate, tmoxtest::Exists(s.dir.file("sub")));
        EXPECT_EQ(row.answer == CMOXFolderAnswer::kCreate, tmoxtest::Exists(s.dir.file("sub/deep")));
    }
}

}  // namespace

namespace {

// Asked first (the desktop client's get), the folder questions of a
// recursive listing all come before any file travels, in listing order,
// those below a skipped folder not at all; Cancel gets nothing, Skip passes
// over the folder with the ones below it. The rights callback passes over
// the files of a repository it refuses, not those below it, without making
// its folder.
TEST(GetRunTest, FoldersAskedFirstAndRepositoriesRefused) {
    tmoxtest::TempHome home;
    const struct {
        const char* what;
        std::vector<CMOXFolderAnswer> answers;  // in order of the questions
        const char* refused;                    // a repository the user may not get
        uint8_t status;
        size_t asked;
        bool a, other, sub, deep;  // their files got
    } rows[] = {
        {"cancel at the first", {CMOXFolderAnswer::kCancel}, "", kCmdStatusCancelled, 1, false, false, false, false},
        {"cancel at the second", {CMOXFolderAnswer::kCreate, CMOXFolderAnswer::kCancel}, "", kCmdStatusCancelled, 2,
         false, false, false, false},
        {"skip the one with a folder below", {CMOXFolderAnswer::kCreate, CMOXFolderAnswer::kSkip}, "", kCmdStatusOK, 2,
         true, true, false, false},
        {"create all", {CMOXFolderAnswer::kCreate, CMOXFolderAnswer::kCreate, CMOXFolderAnswer::kCreate}, "",
         kCmdStatusOK, 3, true, true, true, true},
        {"refused repository", {CMOXFolderAnswer::kCreate, CMOXFolderAnswer::kCreate}, "Main/sub", kCmdStatusOK, 2,
         true, true, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Session s({"--line", "file Main/other/d.txt text 1 1000 dee\\n", "--line",
                   "file Main/sub/s.txt text 1 1000 ess\\n", "--line", "file Main/sub/deep/c.txt text 1 1000 sea\\n",
                   "--line", "workdir ann Main Main/other {dir}/other", "--line", "workdir ann Main Main/sub {dir}/sub",
                   "--line", "workdir ann Main Main/sub/deep {dir}/sub/deep"});
        ASSERT_TRUE(s.ok);
        std::vector<std::string> asked;
        bool anyFileBeforeLastQuestion = false;
        size_t files = 0;
        CMOXTransferContext context;
        context.askFoldersFirst = true;
        context.askCreateFolder = [&](const CZQString& folder, const CZQString& repository) {
            asked.push_back(Text(repository));
            if (files) anyFileBeforeLastQuestion = true;
            (void)folder;
            return asked.size() <= row.answers.size() ? row.answers[asked.size() - 1] : CMOXFolderAnswer::kCancel;
        };
        context.notify = [&](const CMOXTransferEvent& event) {
            if (event.kind == CMOXTransferEvent::kFile) ++files;
        };
        const std::string refused = row.refused;
        if (!refused.empty())
            context.mayGetRepository = [&](const CZQString& repository) { return Text(repository) != refused; };
        CMOXGetOptions options = s.Options();
        options.localDirectory = CZQString();
        options.recursive = true;
        CMOXGetRun run(context);
        const CMOXResult result = run.Run(s.comms, {CZQString("/")}, options);
        EXPECT_EQ(int(row.status), int(result.status)) << Text(result.text);
        EXPECT_EQ(row.asked, asked.size());
        EXPECT_FALSE(anyFileBeforeLastQuestion);
        EXPECT_EQ("Main/other", asked.front());
        EXPECT_EQ(row.a, tmoxtest::Exists(s.dir.file("a.txt")));
        EXPECT_EQ(row.other, tmoxtest::Exists(s.dir.file("other/d.txt")));
        EXPECT_EQ(row.sub, tmoxtest::Exists(s.dir.file("sub/s.txt")));
        EXPECT_EQ(row.deep, tmoxtest::Exists(s.dir.file("sub/deep/c.txt")));
        // A refused repository's folder is not asked about.
        if (!refused.empty()) {
            EXPECT_EQ((std::vector<std::string>{"Main/other", "Main/sub/deep"}), asked);
        }
    }
}

// A repository the front end passes over (no right to get its files) is
// never looked at, so its local folder may be a link to somewhere else: the
// folder of a repository below it is refused (nothing written through the
// link, the refusal said, the run not a success) while the other folders'
// files are got. A real folder there takes the deeper files.
TEST(GetRunTest, AFolderBelowAPassedOverLinkIsRefused) {
    tmoxtest::TempHome home;
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "passed-over folder is a link" : "passed-over folder is a folder");
        tmoxtest::TempDir outside;
        Session s({"--line", "file Main/locked/l.txt text 1 1000 ell\\n", "--line",
                   "file Main/locked/deep/d.txt text 1 1000 dee\\n", "--line",
                   "workdir ann Main Main/locked {dir}/locked", "--line",
                   "workdir ann Main Main/locked/deep {dir}/locked/deep"});
        ASSERT_TRUE(s.ok);
        if (link) {
            ASSERT_EQ(0, ::mkdir((outside.path() + "/deep").c_str(), 0755));
            ASSERT_EQ(0, ::symlink(outside.path().c_str(), s.dir.file("locked").c_str()));
        } else {
            ASSERT_EQ(0, ::mkdir(s.dir.file("locked").c_str(), 0755));
            ASSERT_EQ(0, ::mkdir(s.dir.file("locked/deep").c_str(), 0755));
        }
        CMOXTransferContext context;
        context.mayGetRepository = [](const CZQString& repository) { return Text(repository) != "Main/locked"; };
        CMOXGetOptions options = s.Options();
        options.localDirectory = CZQString();
        options.recursive = true;
        options.writable = kWritableFileReplace;
        CMOXGetRun run(context);
        const CMOXResult result = run.Run(s.comms, {CZQString("/")}, options);
        EXPECT_EQ("one\n", tmoxtest::TempDir::read(s.dir.file("a.txt")));
        if (link) {
            EXPECT_NE(int(kCmdStatusOK), int(result.status));
            EXPECT_TRUE(tmoxtest::Has(Text(result.text), "symbolic link")) << Text(result.text);
            EXPECT_EQ(std::vector<std::string>{"deep"}, tmoxtest::Names(outside.path()));
            EXPECT_TRUE(tmoxtest::Names(outside.path() + "/deep").empty());
        } else {
            EXPECT_EQ(int(kCmdStatusOK), int(result.status)) << Text(result.text);
            EXPECT_EQ("dee\n", tmoxtest::TempDir::read(s.dir.file("locked/deep/d.txt")));
            EXPECT_FALSE(tmoxtest::Exists(s.dir.file("locked/l.txt")));
        }
    }
}

// A get with removed items included (not by label or time) lists the
// removed repositories too, but one of them gets no folder: its missing
// working folder is neither asked about nor made, whether the questions
// come first or as the walk meets the folders.
TEST(GetRunTest, ARemovedRepositorysFolderIsNeitherAskedAboutNorMade) {
    tmoxtest::TempHome home;
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "asked first" : "asked by the walk");
        Session s({"--line", "file Main/gone/g.txt text 1 1000 gee\\n", "--line", "removerepo Main/gone", "--line",
                   "file Main/live/l.txt text 1 1000 ell\\n", "--line", "workdir ann Main Main/gone {dir}/gone",
                   "--line", "workdir ann Main Main/live {dir}/live"});
        ASSERT_TRUE(s.ok);
        std::vector<std::string> asked;
        CMOXTransferContext context;
        context.askFoldersFirst = first;
        context.askCreateFolder = [&](const CZQString&, const CZQString& repository) {
            asked.push_back(Text(repository));
            return CMOXFolderAnswer::kCreate;
        };
        CMOXGetOptions options = s.Options();
        options.localDirectory = CZQString();
        options.recursive = true;
        options.includeRemoved = true;
        CMOXGetRun run(context);
        const CMOXResult result = run.Run(s.comms, {CZQString("/")}, options);
        EXPECT_EQ(int(kCmdStatusOK), int(result.status)) << Text(result.text);
        EXPECT_EQ((std::vector<std::string>{"Main/live"}), asked);
        EXPECT_EQ("ell\n", tmoxtest::TempDir::read(s.dir.file("live/l.txt")));
        EXPECT_FALSE(tmoxtest::Exists(s.dir.file("gone")));
    }
}

// Files listed already (CMOXTransferEngine::GetListed), each row with its
// own branch, repository and folder.
struct ListedRows {
    // The file rows of the repository's listing on the branch, kept here.
    bool List(CMOXComms& comms, const char* repository, const char* branch) {
        CMOXFileList* raw = nullptr;
        if (comms.GetFileList(CMOXFileListQuery(CZQString(repository), CZQString(branch)), raw) != 0 || !raw)
            return false;
        lists.emplace_back(raw);
        return true;
    }
    const CMOXFileListObj* Row(const char* name) const {
        for (const auto& list : lists)
            for (uint32_t i = 1; i <= list->GetCount(); ++i)
                if (const CMOXFileListObj* row = list->FetchMOXFileListObjAt(i))
                    if (!row->IsRepository() && Text(row->m_name) == name) return row;
        return nullptr;
    }
    void Add(const char* name, const char* branch, const std::string& folder) {
        CMOXListedFile file;
        file.row = Row(name);
        file.branch = branch;
        file.folder = Z(folder);
        files.push_back(file);
    }
    ~ListedRows() {
        for (auto& list : lists) list->EmptyListAndDeleteContents();
    }
    std::vector<std::unique_ptr<CMOXFileList>> lists;
    std::vector<CMOXListedFile> files;
};

// The branch and repository a folder's metadata file names.
std::string Owner(const std::string& folder) {
    CZQString branch, repository;
    if (!CMOXClientHiddenFile(Z(folder)).GetMOXBranchAndRepository(branch, repository)) return "<none>";
    return Text(branch) + "::" + Text(repository);
}

// Listed files of two branches and repositories go without a listing, in
// one bundle, each get naming its own branch, each file into its own folder
// whose metadata file names that branch and repository; a file with no
// folder to go to fails alone.
TEST(GetRunTest, ListedFilesGoInOneBundleEachOnItsOwnBranch) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir docs;
    Session s({"--line", "branch Dev Main", "--line", "file Main/doc/d.txt text 2 1000 dee\\n"});
    ASSERT_TRUE(s.ok);
    ListedRows rows;
    ASSERT_TRUE(rows.List(s.comms, "Main", "Main"));
    ASSERT_TRUE(rows.List(s.comms, "Main/doc", "Dev"));
    rows.Add("a.txt", "Main", s.dir.path());
    rows.Add("d.txt", "Dev", docs.path());
    rows.Add("b.txt", "Main", std::string());
    const size_t listings = s.record.Count(CMOXRequestGetFileList::kType);
    CMOXGetRun run{CMOXTransferContext()};
    const CMOXResult result = run.Run(s.comms, rows.files, s.Options());
    EXPECT_FALSE(result.Ok());
    ASSERT_EQ(3u, run.Outcomes().size());
    EXPECT_EQ(int(kCmdStatusOK), int(run.Outcomes()[0].status)) << Text(run.Outcomes()[0].text);
    EXPECT_EQ(int(kCmdStatusOK), int(run.Outcomes()[1].status)) << Text(run.Outcomes()[1].text);
    EXPECT_EQ(int(kCmdStatusNoWorkingDirectory), int(run.Outcomes()[2].status));
    EXPECT_NE(std::string::npos, Text(run.Outcomes()[2].text).find("[Main]"));
    EXPECT_EQ(listings, s.record.Count(CMOXRequestGetFileList::kType));
    EXPECT_EQ((std::vector<uint32_t>{2}), s.record.BundleSizes(CMOXRequestGetFile::kType));
    std::vector<std::string> asked;
    for (const std::string& hex : s.record.All(CMOXRequestGetFile::kType)) {
        CMOXRequestGetFile get;
        ASSERT_TRUE(tmoxtest::RequestRecord::ReadHex(hex, get));
        asked.push_back(Text(get.m_branch) + " " + Text(get.m_filePath));
    }
    EXPECT_EQ((std::vector<std::string>{"Main Main/a.txt", "Dev Main/doc/d.txt"}), asked);
    EXPECT_EQ("one\n", tmoxtest::TempDir::read(s.dir.file("a.txt")));
    EXPECT_EQ("dee\n", tmoxtest::TempDir::read(docs.file("d.txt")));
    EXPECT_FALSE(tmoxtest::Exists(s.dir.file("b.txt")));
    EXPECT_EQ("Main::Main", Owner(s.dir.path()));
    EXPECT_EQ("Dev::Main/doc", Owner(docs.path()));
    EXPECT_EQ("1", tmoxtest::ReadMetadataLines(s.dir.path())["a.txt"].version);
    EXPECT_EQ("2", tmoxtest::ReadMetadataLines(docs.path())["d.txt"].version);
}

// Two repositories' files going into one folder: the first one's are placed
// and recorded under its name before the folder is asked about and switched
// to the second (a bundle each); the first one's file stays, without the
// line the second repository's metadata file would not own.
TEST(GetRunTest, AFolderTwoRepositoriesShareIsSettledBeforeItChangesHands) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir shared;
    Session s({"--line", "file Main/doc/d.txt text 2 1000 dee\\n"});
    ASSERT_TRUE(s.ok);
    ListedRows rows;
    ASSERT_TRUE(rows.List(s.comms, "Main", "Main"));
    ASSERT_TRUE(rows.List(s.comms, "Main/doc", "Main"));
    rows.Add("a.txt", "Main", shared.path());
    rows.Add("d.txt", "Main", shared.path());
    std::vector<std::string> asked;
    CMOXTransferContext context;
    context.askLocal = [&](CMOXLocalQuestion& question) -> uint8_t {
        asked.push_back(Text(question.path) + " " + Text(question.repository));
        return question.metadata &&
                       question.metadata->SetWorkingDirectorySwitch(
                           question.branch, question.repository, question.mainlineId, question.branchRepoId)
                   ? kCmdStatusOK
                   : kCmdStatusClientFailure;
    };
    CMOXGetRun run(context);
    const CMOXResult result = run.Run(s.comms, rows.files, s.Options());
    EXPECT_TRUE(result.Ok()) << Text(result.text);
    EXPECT_EQ((std::vector<std::string>{shared.path() + " Main/doc"}), asked);
    EXPECT_EQ((std::vector<uint32_t>{1, 1}), s.record.BundleSizes(CMOXRequestGetFile::kType));
    EXPECT_EQ("one\n", tmoxtest::TempDir::read(shared.file("a.txt")));
    EXPECT_EQ("dee\n", tmoxtest::TempDir::read(shared.file("d.txt")));
    EXPECT_EQ("Main::Main/doc", Owner(shared.path()));
    const auto lines = tmoxtest::ReadMetadataLines(shared.path());
    EXPECT_EQ(0u, lines.count("a.txt"));
    ASSERT_EQ(1u, lines.count("d.txt"));
    EXPECT_EQ("2", lines.at("d.txt").version);
}

}  // namespace
