// File retrieval of the communications object against the development
// server: to a temporary file, onto a working file, and the get engine.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXGetRun.h"
#include "comms/CMOXCheckoutRun.h"
#include "comms/CMOXTransferEngine.h"
#include "comms/MOXServerProgress.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "protocol/CMOXRequestGetFile.h"
#include "records/CMOXProxyServerItem.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

CZQString Z(const std::string& text) { return CZQString::fromUTF8(text.c_str()); }

class CommsFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Start({});
    }
    void Start(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--user", "ann:secret", "--user", "bob:secret", "--line",
                                         "mainline Main MID-1", "--line", "file Main/a.txt text 1 1000 one\\n",
                                         "--line", "file Main/a.txt text 2 2000 two\\n", "--line",
                                         "file Main/ln symlink 1 1000 a.txt", "--line", "gen Main/many f 60 30",
                                         "--line", "workdir ann Main Main/many " + m_dir.path(), "--line",
                                         "workdir ann Main Main " + m_dir.path(), "--line",
                                         "workdir bob Main Main " + m_bob.path()};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        Connect(m_comms, "ann");
    }
    void Connect(CMOXComms& comms, const char* user) {
        comms.SetReplyWaitSeconds(10);
        ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), user, "secret",
                                                   "tests", false, false, false));
    }
    static int Mode(const std::string& path) {
        struct stat st;
        return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_dir;
    tmoxtest::TempDir m_bob;
    tmoxtest::DevServer m_server;
    CMOXComms m_comms;
};

TEST_F(CommsFilesTest, ToATemporaryFileNamedForBranchVersionAndFile) {
    CMOXRequestGetFileResp* raw = nullptr;
    ASSERT_EQ(0, m_comms.GetFileToTemp("Main", "Main/a.txt", kEOLUnix, raw));
    std::unique_ptr<CMOXRequestGetFileResp> reply(raw);
    ASSERT_TRUE(reply);
    const std::string name = Text(reply->GetLocalFilename());
    EXPECT_NE(std::string::npos, name.find(".Branch_Main.Version_2.a.txt")) << name;
    EXPECT_EQ("two\n", tmoxtest::TempDir::read(name));
    // The copy is the reply's: it goes with it.
    reply.reset();
    EXPECT_FALSE(tmoxtest::Exists(name)) << name;
    // A file the server does not have: its refusal, handed back with its
    // text and no file.
    EXPECT_NE(0, m_comms.GetFileToTemp("Main", "Main/none.txt", kEOLUnix, raw));
    std::unique_ptr<CMOXRequestGetFileResp> refusal(raw);
    ASSERT_TRUE(refusal);
    EXPECT_FALSE(refusal->GetErrorTextRef().IsEmpty());
    EXPECT_TRUE(refusal->GetLocalFilename().IsEmpty());
}

// A progress display with Cancel that is pressed as the first contents
// arrive.
class CancelAtFirstContents : public CMOXProgressTarget {
public:
    CancelAtFirstContents() {
        m_cancellable = true;
    }
    void SetLabelText(const CZQString&) override {}
    void SetFileTransferProgress(const CZQString&) override { m_cancelled = true; }
    int Minimum() const override { return 0; }
    int Maximum() const override { return 100; }
    int Value() const override { return 0; }
    void SetRange(int, int) override {}
    void SetValue(int) override {}
    bool WasCancelled() const override { return m_cancelled; }
    bool IsVisible() const override { return true; }
    void Show() override {}

private:
    bool m_cancelled = false;
};

// A download onto a working file with a cancellable display, cancelled as
// its contents arrive: the cancel reaches the connection the download runs
// on, whether none was open before (the get opens it) or a dead one was
// still held (the get replaces it): 76, and no working file.
TEST_F(CommsFilesTest, ACancelledDownloadStopsOnTheConnectionItRunsOn) {
    m_server.Stop();
    Start({"--line", "big Main big.bin 64000000"});
    for (const char* before : {"closed", "dead socket held"}) {
        SCOPED_TRACE(before);
        if (std::string(before) == "closed") {
            ASSERT_EQ(0, m_comms.ServerConnect(false));
            ASSERT_EQ(0, m_comms.ServerDisconnect(true));
            ASSERT_EQ(nullptr, m_comms.GetSocket());
        } else {
            // A connect that could not reach the server leaves its socket.
            m_comms.SetConnectionParameters("127.0.0.1", 1, CZQString(), "ann", "secret", "tests", false, false,
                                            false);
            ASSERT_EQ(9, m_comms.ServerConnect(false));
            ASSERT_NE(nullptr, m_comms.GetSocket());
            Connect(m_comms, "ann");
        }
        const std::string path = m_dir.file("big.bin");
        CancelAtFirstContents dialog;
        CMOXRequestGetFileResp* raw = nullptr;
        EXPECT_EQ(76, m_comms.GetFile("Main", "Main/big.bin", kEOLUnix, CZQString(),
                                      CZQString::fromUTF8(path.c_str()), kFileDateCheckIn, raw, &dialog));
        std::unique_ptr<CMOXRequestGetFileResp> reply(raw);
        reply.reset();
        EXPECT_FALSE(tmoxtest::Exists(path));
        EXPECT_EQ(std::vector<std::string>(), tmoxtest::Names(m_dir.path()));
    }
}

// The working file's state before the get is a column: what it holds after,
// and whether it is writable.
TEST_F(CommsFilesTest, OntoAWorkingFileKeepingItsReadOnlyState) {
    struct Row {
        const char* what;
        bool exists;
        int mode;
        int expectedMode;
    } rows[] = {{"new", false, 0, 0}, {"writable", true, 0644, 0644}, {"read-only", true, 0444, 0444}};
    const mode_t mask = ::umask(022);
    ::umask(mask);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = m_dir.file(std::string(row.what) + ".txt");
        if (row.exists) {
            m_dir.write(std::string(row.what) + ".txt", "mine\n");
            ::chmod(path.c_str(), row.mode);
        }
        CMOXRequestGetFileResp* raw = nullptr;
        ASSERT_EQ(0, m_comms.GetFile("Main", "Main/a.txt", kEOLUnix, CZQString::fromUTF8(path.c_str()),
                                     kFileDateCheckIn, raw));
        std::unique_ptr<CMOXRequestGetFileResp> reply(raw);
        EXPECT_EQ("two\n", tmoxtest::TempDir::read(path));
        const int expected = row.exists ? row.expectedMode : (0444 & ~static_cast<int>(mask));
        EXPECT_EQ(expected, Mode(path));
        struct stat st;
        ASSERT_EQ(0, ::stat(path.c_str(), &st));
        EXPECT_EQ(2000, st.st_mtime);
    }
    // Nothing else is left in the folder.
    EXPECT_EQ(3u, tmoxtest::Names(m_dir.path()).size());
}

TEST_F(CommsFilesTest, ASymbolicLinkIsPlacedAsALink) {
    m_dir.write("ln", "a plain file in the way\n");
    CMOXRequestGetFileResp* raw = nullptr;
    ASSERT_EQ(0, m_comms.GetFile("Main", "Main/ln", kEOLUnix, CZQString::fromUTF8(m_dir.file("ln").c_str()),
                                 kFileDateCurrent, raw));
    std::unique_ptr<CMOXRequestGetFileResp> reply(raw);
    char target[64] = {};
    ASSERT_GT(::readlink(m_dir.file("ln").c_str(), target, sizeof target - 1), 0);
    EXPECT_STREQ("a.txt", target);
}

// The get engine through the communications object: the same walk as tmox
// get, reported through the context, bundles past the flush count.
TEST_F(CommsFilesTest, TheGetEngineFillsAFolderAndReportsEachFile) {
    CMOXGetOptions options;
    options.repository = "Main/many";
    options.branch = "Main";
    options.localDirectory = CZQString::fromUTF8(m_dir.path().c_str());
    options.timestamp.UnsetDateTime();
    std::vector<std::string> fetched;
    CMOXTransferEvent last;
    size_t progressEvents = 0;
    CMOXTransferContext context;
    context.notify = [&](const CMOXTransferEvent& event) {
        if (event.kind == CMOXTransferEvent::kFile && event.outcome == CMOXTransferEvent::kFetched)
            fetched.push_back(Text(event.path));
        if (event.kind != CMOXTransferEvent::kProgress) return;
        // A change of the placed count is a placing, which names its file.
        if (event.files != last.files) {
            EXPECT_EQ(last.files + 1, event.files);
            EXPECT_FALSE(event.path.IsEmpty());
        }
        last = event;
        ++progressEvents;
    };
    ASSERT_EQ(0, CMOXGetRun(context).Run(m_comms, {CZQString("/")}, options).status);
    EXPECT_EQ(60u, fetched.size());
    EXPECT_EQ(60u, last.files);
    EXPECT_EQ(60 * 30, last.bytes);
    // The listing's total, all of it done.
    EXPECT_EQ(60u, last.listedFiles);
    EXPECT_EQ(60 * 30, last.listedBytes);
    EXPECT_EQ(60u, last.doneFiles);
    EXPECT_EQ(60 * 30, last.doneBytes);
    EXPECT_EQ(30u, tmoxtest::TempDir::read(m_dir.file("f59.txt")).size());
    EXPECT_EQ(0, Mode(m_dir.file("f0.txt")) & 0222);
    // Again, every file current: nothing placed, and the whole listing done;
    // the files passed over are told a bundle's count at a time (44, then
    // the 16 left at the end), after the listing's total.
    fetched.clear();
    last = CMOXTransferEvent();
    progressEvents = 0;
    ASSERT_EQ(0, CMOXGetRun(context).Run(m_comms, {CZQString("/")}, options).status);
    EXPECT_TRUE(fetched.empty());
    EXPECT_EQ(3u, progressEvents);
    EXPECT_EQ(0u, last.files);
    EXPECT_EQ(60u, last.doneFiles);
    EXPECT_EQ(60 * 30, last.doneBytes);
    EXPECT_EQ(60 * 30, last.listedBytes);
    // A repository the server does not have: its refusal's status.
    options.repository = "Nowhere";
    EXPECT_NE(0, CMOXGetRun(context).Run(m_comms, {CZQString("/")}, options).status);
}

// A check-out onto a working file. The working file's state is a column:
// the server's contents replace it (left writable) unless the caller keeps
// the local copy, which is then only made writable.
TEST_F(CommsFilesTest, CheckOutOntoAWorkingFileLeavesItWritable) {
    struct Row {
        const char* what;
        bool exists;
        bool edited;
        int mode;
        bool keep;
        const char* expected;
    } rows[] = {
        {"new", false, false, 0, false, "two\n"},
        {"unedited, read-only", true, false, 0444, false, "two\n"},
        {"unedited, writable", true, false, 0644, false, "two\n"},
        {"edited, writable, kept", true, true, 0644, true, "mine\n"},
        {"edited, read-only, kept", true, true, 0444, true, "mine\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string name = std::string(row.what) + ".txt";
        const std::string path = m_dir.file(name);
        if (row.exists) {
            m_dir.write(name, row.edited ? "mine\n" : "two\n");
            ::chmod(path.c_str(), row.mode);
        }
        CMOXRequestCheckoutFileResp* raw = nullptr;
        ASSERT_EQ(0, m_comms.CheckoutFile("Main", "Main/a.txt", kEOLUnix, CZQString(), Z(path), kFileDateModified,
                                          false, CZQString(), row.keep, "work", raw));
        std::unique_ptr<CMOXRequestCheckoutFileResp> reply(raw);
        ASSERT_TRUE(reply);
        EXPECT_EQ(row.expected, tmoxtest::TempDir::read(path));
        EXPECT_NE(0, Mode(path) & 0200);
        struct stat st;
        ASSERT_EQ(0, ::stat(path.c_str(), &st));
        EXPECT_EQ(2000, st.st_mtime);
        // Checked out again by the same user: the server says so.
        EXPECT_NE(0, m_comms.CheckoutFile("Main", "Main/a.txt", kEOLUnix, CZQString(), Z(path), kFileDateCurrent,
                                          false, CZQString(), false, "", raw));
        EXPECT_EQ(nullptr, raw);
        CMOXRequestUncheckoutFile undo;
        undo.m_filePath = "Main/a.txt";
        undo.m_branch = "Main";
        ASSERT_EQ(0, m_comms.ServerConnect(false));
        ASSERT_EQ(0, m_comms.ProcessRequest(&undo));
        m_comms.ServerDisconnect(false);
    }
    // Only the working files are left in the folder: no temporary file.
    EXPECT_EQ(5u, tmoxtest::Names(m_dir.path()).size());
}

// A check-out whose reply says the contents were sent but holds none: 29,
// the reply handed back and the server's text replaced by why; the working
// file, in each state, left as it was.
TEST_F(CommsFilesTest, ACheckOutWhoseContentsDoNotComeIsNotPlaced) {
    m_server.Stop();
    Start({"--fault", "checkout-without-contents"});
    struct Row {
        const char* what;
        const char* bytes;  // null: no working file
        int mode;
    } rows[] = {
        {"none", nullptr, 0},
        {"unedited, read-only", "one\n", 0444},
        {"edited, writable", "mine\n", 0644},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string name = std::string("without ") + row.what + ".txt";
        const std::string path = m_dir.file(name);
        if (row.bytes) {
            m_dir.write(name, row.bytes);
            ::chmod(path.c_str(), row.mode);
        }
        CMOXRequestCheckoutFileResp* raw = nullptr;
        EXPECT_EQ(29, m_comms.CheckoutFile("Main", "Main/a.txt", kEOLUnix, CZQString(), Z(path), kFileDateModified,
                                           false, CZQString(), false, "work", raw));
        std::unique_ptr<CMOXRequestCheckoutFileResp> reply(raw);
        EXPECT_TRUE(reply);
        EXPECT_EQ("The server's reply holds no file for " + path, Text(m_comms.GetLastErrorMessage()));
        EXPECT_EQ(row.bytes != nullptr, tmoxtest::Exists(path));
        if (row.bytes) {
            EXPECT_EQ(row.bytes, tmoxtest::TempDir::read(path));
            EXPECT_EQ(row.mode, Mode(path));
        }
        CMOXRequestUncheckoutFile undo;
        undo.m_filePath = "Main/a.txt";
        undo.m_branch = "Main";
        ASSERT_EQ(0, m_comms.ServerConnect(false));
        ASSERT_EQ(0, m_comms.ProcessRequest(&undo));
        m_comms.ServerDisconnect(false);
    }
}

// An exclusive check-out held by one user refuses another's; the refused
// user's working file is not touched. The caller-built form hands back the
// whole reply.
TEST_F(CommsFilesTest, AnExclusiveCheckOutRefusesAnotherUser) {
    const std::string path = m_dir.file("a.txt");
    CMOXRequestCheckoutFileResp* raw = nullptr;
    ASSERT_EQ(0, m_comms.CheckoutFile("Main", "Main/a.txt", kEOLUnix, CZQString(), Z(path), kFileDateCurrent, true,
                                      CZQString(), false, "mine alone", raw));
    delete raw;
    tmoxtest::TempDir& bobs = m_bob;
    bobs.write("a.txt", "bob's edit\n");
    CMOXComms bob;
    Connect(bob, "bob");
    CMOXRequestCheckoutFile request;
    request.m_filePath = "Main/a.txt";
    request.m_branch = "Main";
    CZQRequestResponse* whole = nullptr;
    EXPECT_NE(0, bob.CheckoutFile(request, whole));
    delete whole;
    EXPECT_NE(0, bob.CheckoutFile("Main", "Main/a.txt", kEOLUnix, CZQString(), Z(bobs.file("a.txt")),
                                  kFileDateCurrent, false, CZQString(), false, "", raw));
    EXPECT_EQ(nullptr, raw);
    EXPECT_NE(std::string::npos, Text(bob.GetLastErrorMessage()).find("File is exclusively locked"))
        << Text(bob.GetLastErrorMessage());
    EXPECT_EQ("bob's edit\n", tmoxtest::TempDir::read(bobs.file("a.txt")));
    EXPECT_EQ(1u, tmoxtest::Names(bobs.path()).size());
}

// The check-out engine through the communications object: a repository of
// 60 files goes out in two bundles (past the member count), every file
// arrives writable and recorded.
TEST_F(CommsFilesTest, TheCheckOutEngineChecksOutAWholeRepository) {
    CMOXCheckoutOptions options;
    options.repository = "Main/many";
    options.branch = "Main";
    options.writable = kWritableFileReplace;
    std::vector<std::string> lines, checkedOut;
    CMOXTransferContext context;
    context.notify = [&](const CMOXTransferEvent& event) {
        if (event.kind == CMOXTransferEvent::kFile) lines.push_back(Text(event.path));
        if (event.kind == CMOXTransferEvent::kCheckedOut) checkedOut.push_back(Text(event.text));
    };
    ASSERT_EQ(0, CMOXCheckoutRun(context).Run(m_comms, {CZQString("/")}, options).status);
    EXPECT_EQ(60u, lines.size());
    ASSERT_EQ(60u, checkedOut.size());
    EXPECT_EQ("Main/many/f0.txt", checkedOut[0]);
    EXPECT_EQ(30u, tmoxtest::TempDir::read(m_dir.file("f59.txt")).size());
    EXPECT_NE(0, Mode(m_dir.file("f0.txt")) & 0200);
    EXPECT_NE(std::string::npos, tmoxtest::TempDir::read(m_dir.file(".MyMOXServerInfo")).find("f59.txt;"));
    // A file nobody has: reported, the run fails.
    bool notFound = false;
    context.notify = [&](const CMOXTransferEvent& event) { notFound |= event.kind == CMOXTransferEvent::kNotFound; };
    EXPECT_NE(0, CMOXCheckoutRun(context).Run(m_comms, {CZQString("none.txt")}, options).status);
    EXPECT_TRUE(notFound);
}

// Bundles of 31 with the desktop client's member count; a cancel while the
// first bundle's replies are handled still places and records every file the
// server checked out in it, and the second bundle is never sent.
TEST_F(CommsFilesTest, ACancelledCheckOutStillPlacesWhatTheServerCheckedOut) {
    CMOXCheckoutOptions options;
    options.repository = "Main/many";
    options.branch = "Main";
    options.writable = kWritableFileReplace;
    options.bundleMaxMembers = 30;
    bool cancel = false;
    size_t checkedOut = 0;
    CMOXTransferContext context;
    context.notify = [&](const CMOXTransferEvent& event) {
        if (event.kind != CMOXTransferEvent::kCheckedOut) return;
        ++checkedOut;
        cancel = true;
    };
    context.cancelled = [&] { return cancel; };
    EXPECT_EQ(76, CMOXCheckoutRun(context).Run(m_comms, {CZQString("/")}, options).status);
    EXPECT_EQ(31u, checkedOut);
    const std::string meta = tmoxtest::TempDir::read(m_dir.file(".MyMOXServerInfo"));
    size_t placed = 0;
    for (int i = 0; i < 60; ++i) {
        const std::string name = "f" + std::to_string(i) + ".txt";
        if (!tmoxtest::Exists(m_dir.file(name))) continue;
        ++placed;
        EXPECT_NE(0, Mode(m_dir.file(name)) & 0200) << name;
        EXPECT_NE(std::string::npos, meta.find(name + ";")) << name;
    }
    EXPECT_EQ(31u, placed);
}

// The connection drops while a bundle's contents arrive (at several points):
// the files reported are whole and in place, nothing is half-written, no
// temporary file stays.
TEST_F(CommsFilesTest, AConnectionDroppedMidBundleLeavesOnlyWholeFiles) {
    size_t partial = 0;  // drops after some files had arrived
    for (int dropAfter : {9000, 16000, 17500, 19000, 20500}) {
        SCOPED_TRACE(dropAfter);
        for (const std::string& name : tmoxtest::Names(m_dir.path())) ::unlink(m_dir.file(name).c_str());
        m_server.Stop();
        Start({"--fault", "drop-after=" + std::to_string(dropAfter)});
        CMOXCheckoutOptions options;
        options.repository = "Main/many";
        options.branch = "Main";
        std::vector<std::string> arrived;
        CMOXTransferContext context;
        context.notify = [&](const CMOXTransferEvent& event) {
            if (event.kind == CMOXTransferEvent::kCheckedOut) arrived.push_back(Text(event.path));
        };
        // A drop after the last reply is no failure.
        const uint8_t status = CMOXCheckoutRun(context).Run(m_comms, {CZQString("/")}, options).status;
        EXPECT_EQ(status == 0, arrived.size() == 60u) << int(status);
        if (!arrived.empty() && arrived.size() < 60u) ++partial;
        for (const std::string& name : tmoxtest::Names(m_dir.path())) {
            if (name == ".MyMOXServerInfo") continue;
            SCOPED_TRACE(name);
            ASSERT_EQ(0u, name.rfind('f', 0));  // no temporary file
            EXPECT_EQ(30u, tmoxtest::TempDir::read(m_dir.file(name)).size());
            EXPECT_NE(arrived.end(), std::find(arrived.begin(), arrived.end(), m_dir.file(name)));
        }
        EXPECT_EQ(arrived.size(), tmoxtest::Names(m_dir.path()).size() - 1);
    }
    EXPECT_GT(partial, 0u);
}

}  // namespace

namespace {

// A folder that is the working directory of a child repository and of its
// parent, its metadata file the child's: a get of the parent whose front end
// agrees to switch the folder to it deletes none of the child's files (each
// in its state); each is said to stay, and its line goes.
TEST_F(CommsFilesTest, AFolderSwitchedToAnotherRepositoryKeepsTheFilesItRecorded) {
    m_server.Stop();
    tmoxtest::TempDir work;
    Start({"--line", "workdir ann Main Main/child " + work.path(), "--line", "file Main/child/c0.txt text 1 1000 c0\\n",
           "--line", "file Main/child/c1.txt text 1 1000 c1\\n", "--line", "file Main/child/c2.txt text 1 1000 c2\\n"});
    CMOXGetOptions options;
    options.branch = "Main";
    options.repository = "Main/child";
    options.writable = kWritableFileSkip;
    std::vector<CMOXTransferEvent> events;
    CMOXTransferContext context;
    context.notify = [&](const CMOXTransferEvent& event) { events.push_back(event); };
    ASSERT_EQ(0, CMOXGetRun(context).Run(m_comms, {CZQString("/")}, options).status);
    // As got, writable, edited and read-only again.
    ::chmod(work.file("c1.txt").c_str(), 0644);
    ::chmod(work.file("c2.txt").c_str(), 0644);
    work.write("c2.txt", "the user's words\n");
    ::chmod(work.file("c2.txt").c_str(), 0444);
    // The parent's working directory set on the same folder.
    m_server.Stop();
    Start({"--line", "workdir ann Main Main/child " + work.path(), "--line", "workdir ann Main Main " + work.path(),
           "--line", "file Main/child/c0.txt text 1 1000 c0\\n", "--line", "file Main/child/c1.txt text 1 1000 c1\\n",
           "--line", "file Main/child/c2.txt text 1 1000 c2\\n", "--line", "file Main/p.txt text 1 1000 parent\\n"});
    options.repository = "Main";
    int asked = 0;
    context.askLocal = [&](CMOXLocalQuestion& question) -> uint8_t {
        if (question.kind != CMOXLocalQuestion::kSwitchFolder) return 0;
        ++asked;
        return question.metadata->SetWorkingDirectorySwitch(question.branch, question.repository, question.mainlineId,
                                                            question.branchRepoId)
                   ? 0
                   : 16;
    };
    events.clear();
    ASSERT_EQ(0, CMOXGetRun(context).Run(m_comms, {CZQString("/")}, options).status);
    EXPECT_EQ(1, asked);
    std::vector<std::string> said;
    for (const CMOXTransferEvent& event : events)
        if (event.kind == CMOXTransferEvent::kText) said.push_back(Text(event.text));
    std::vector<std::string> expected;
    for (const char* name : {"c0.txt", "c1.txt", "c2.txt"})
        expected.push_back("  " + work.file(name) +
                           " left in place: it belongs to Main/child, whose working directory this folder is as well\n");
    EXPECT_EQ(expected, said);
    EXPECT_EQ("c0\n", tmoxtest::TempDir::read(work.file("c0.txt")));
    EXPECT_EQ(0444, Mode(work.file("c0.txt")));
    EXPECT_EQ("c1\n", tmoxtest::TempDir::read(work.file("c1.txt")));
    EXPECT_EQ(0644, Mode(work.file("c1.txt")));
    EXPECT_EQ("the user's words\n", tmoxtest::TempDir::read(work.file("c2.txt")));
    EXPECT_EQ(0444, Mode(work.file("c2.txt")));
    EXPECT_EQ("parent\n", tmoxtest::TempDir::read(work.file("p.txt")));
    const std::string metadata = tmoxtest::TempDir::read(work.file(".MyMOXServerInfo"));
    EXPECT_NE(std::string::npos, metadata.find("MOXRepository=Main\n")) << metadata;
    EXPECT_EQ(std::string::npos, metadata.find("c0.txt;")) << metadata;
    EXPECT_NE(std::string::npos, metadata.find("p.txt;")) << metadata;
    // The next get of the parent has nothing of the child's to delete either.
    events.clear();
    ASSERT_EQ(0, CMOXGetRun(context).Run(m_comms, {CZQString("/")}, options).status);
    EXPECT_EQ("the user's words\n", tmoxtest::TempDir::read(work.file("c2.txt")));
    EXPECT_TRUE(tmoxtest::Exists(work.file("c0.txt")));
}

}  // namespace

namespace {

// A server that sends every download allowing a proxy to a proxy (itself,
// on its list of proxy servers as DevProxy), and records the requests.
class ProxyDownloadsTest : public CommsFilesTest {
protected:
    void SetUp() override {
        std::vector<std::string> args = m_record.ServerArgs();
        args.insert(args.end(), {"--fault", "proxy-downloads"});
        Start(args);
    }
    size_t Recorded(uint16_t type) const { return m_record.All(type).size(); }
    // Whether the last download sent allowed a proxy, as the server read it.
    bool LastAllowedAProxy() const {
        CMOXRequestGetFile get;
        EXPECT_TRUE(m_record.ReadLast(CMOXRequestGetFile::kType, get));
        return get.m_proxyAllowed != 0;
    }
    tmoxtest::RequestRecord m_record;
};

// Downloads as the user's proxy settings ask for them, alone and through the
// get engine's bundles, each on a new connection: a proxy on the server's
// list (asked for once per connection) brings the contents over the proxy
// link; a redirect to one not on the list fails as a proxy failure; without
// a proxy on the list, or with no proxy wanted, the downloads allow none and
// the server sends the contents itself.
TEST_F(ProxyDownloadsTest, ListedProxiesCarryDownloadsAndNoneLeavesThemDirect) {
    const uint16_t port = static_cast<uint16_t>(m_server.port());
    const auto editDevProxy = [&](bool remove, uint16_t newPort) {
        CMOXProxyServerItemList* raw = nullptr;
        ASSERT_EQ(0, m_comms.GetProxyServerItemList(raw)) << Text(m_comms.GetLastErrorMessage());
        std::unique_ptr<CMOXProxyServerItemList> list(raw);
        CAdvDynamicArray ids(4);
        for (uint32_t i = 1; i <= list->GetCount(); ++i) {
            CMOXProxyServerItem* item = list->FetchProxyServerItemAt(i);
            if (remove) {
                ids.AddUInt32(item->GetDBRecordID());
            } else if (item->m_proxyName == CZQString("DevProxy")) {
                item->m_port = newPort;
                ASSERT_EQ(0, m_comms.EditProxyServerItem(item)) << Text(m_comms.GetLastErrorMessage());
            }
        }
        if (remove) {
            ASSERT_EQ(0, m_comms.RemoveProxyServerItems(ids)) << Text(m_comms.GetLastErrorMessage());
        }
    };
    const struct Row {
        const char* what;
        eProxyUserOption option;
        const char* name;
        std::function<void()> change;
        bool viaProxy;
        bool fails;
    } rows[] = {
        {"the server's choice", kProxyUseDefault, "", nullptr, true, false},
        {"a named proxy", static_cast<eProxyUserOption>(1), "DevProxy", nullptr, true, false},
        {"no proxy", static_cast<eProxyUserOption>(2), "", nullptr, false, false},
        {"a proxy not on the list", kProxyUseDefault, "", [&] { editDevProxy(false, port + 1); }, false, true},
        {"an empty list", kProxyUseDefault, "", [&] { editDevProxy(true, 0); }, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.change) row.change();
        m_comms.SetProxyUserOption(row.option);
        m_comms.SetSpecificProxyName(row.name);
        const size_t asks = row.option == 2 ? 0 : 1;
        // Alone, twice on one connection.
        ASSERT_EQ(0, m_comms.ServerConnect(true)) << Text(m_comms.GetLastErrorMessage());
        size_t lists = Recorded(1724), proxied = Recorded(1723);
        for (int n = 0; n < 2 && !(row.fails && n == 1); ++n) {
            CMOXRequestGetFileResp* raw = nullptr;
            const uint8_t status = m_comms.GetFileToTemp("Main", "Main/a.txt", kEOLUnix, raw);
            std::unique_ptr<CMOXRequestGetFileResp> reply(raw);
            if (row.fails) {
                EXPECT_EQ(10, status);
                EXPECT_EQ(0u, Text(m_comms.GetLastErrorMessage()).find("Error connecting to proxy server.\n"))
                    << Text(m_comms.GetLastErrorMessage());
            } else {
                ASSERT_EQ(0, status) << Text(m_comms.GetLastErrorMessage());
                ASSERT_TRUE(reply);
                EXPECT_EQ("two\n", tmoxtest::TempDir::read(Text(reply->GetLocalFilename())));
            }
        }
        EXPECT_EQ(lists + asks, Recorded(1724));
        EXPECT_EQ(proxied + (row.viaProxy ? 2 : 0), Recorded(1723));
        EXPECT_EQ(row.viaProxy || row.fails, LastAllowedAProxy());
        // The get engine's bundle, on a new connection.
        ASSERT_EQ(0, m_comms.ServerConnect(true)) << Text(m_comms.GetLastErrorMessage());
        lists = Recorded(1724);
        proxied = Recorded(1723);
        ::unlink(m_dir.file("a.txt").c_str());
        CMOXGetOptions options;
        options.repository = "Main";
        options.branch = "Main";
        options.localDirectory = CZQString::fromUTF8(m_dir.path().c_str());
        options.timestamp.UnsetDateTime();
        m_comms.GetProxyChoice(options.useProxy, options.proxyName);
        CMOXTransferContext context;
        const CMOXResult result = CMOXGetRun(context).Run(m_comms, {CZQString("a.txt")}, options);
        if (row.fails) {
            EXPECT_NE(0, result.status);
            EXPECT_FALSE(tmoxtest::Exists(m_dir.file("a.txt")));
        } else {
            EXPECT_EQ(0, result.status) << Text(result.text);
            EXPECT_EQ("two\n", tmoxtest::TempDir::read(m_dir.file("a.txt")));
        }
        EXPECT_EQ(lists + asks, Recorded(1724));
        EXPECT_EQ(proxied + (row.viaProxy ? 1 : 0), Recorded(1723));
        EXPECT_EQ(row.viaProxy || row.fails, LastAllowedAProxy());
    }
}

}  // namespace
