// Check-in and undo check-out of the communications object against the
// development server: the working file after each check-in choice, bundles
// with a file that cannot be put back, refusals and undone check-outs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <cstdlib>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXCheckinRun.h"
#include "comms/CMOXCheckoutRun.h"
#include "comms/CMOXCommsChannel.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "records/CMOXClientHiddenFile.h"
#include "support/DevServer.h"
#include "support/MetadataLines.h"
#include "support/RecordedRequests.h"
#include "support/WireBytes.h"
#include "support/QuietProgress.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

CZQString Z(const std::string& text) { return CZQString::fromUTF8(text.c_str()); }

constexpr time_t kOldTime = 1000;

// The check-in of items as every front end runs it, without hooks (the
// command line's way: a refusal is left to the status).
uint8_t RunCheckin(CMOXComms& comms, const std::vector<CZQString>& items, const CMOXCheckinOptions& options,
                   const CMOXTransferContext& context) {
    CMOXCheckinRunOptions run;
    run.items = items;
    run.checkin = options;
    return CMOXCheckinRun(comms, context).Run(run).status;
}

int Mode(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// The check-in choices of the check-in dialog.
enum Choice { kKeepCheckedOut, kGetAfterCheckin, kLeaveAsIs };

class CommsCheckinTest : public ::testing::Test {
protected:
    void SetUp() override { Start({}); }
    void TearDown() override { ::unsetenv("TMOX_DEVSERVER_CHECKIN_MESSAGE"); }
    void Start(const std::vector<std::string>& names, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"--user", "ann:secret", "--line", "mainline Main MID-1", "--line",
                                         "file Main/free.txt text 1 1000 one\\n", "--line",
                                         "file Main/data.bin binary 1 1000 one\\n", "--line",
                                         "checkout ann Main Main/data.bin shared " + m_dir.path()};
        for (const std::string& name : names) {
            args.insert(args.end(), {"--line", "file Main/" + name + " text 1 1000 one\\n", "--line",
                                     "checkout ann Main Main/" + name + " shared " + m_dir.path()});
        }
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        m_comms.SetReplyWaitSeconds(10);
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
    }
    void Restart(const std::vector<std::string>& names, const std::vector<std::string>& extra = {}) {
        m_server.Stop();
        Start(names, extra);
    }
    // A working file with the given contents, mode and an old time.
    std::string Working(const std::string& name, const std::string& bytes, int mode) {
        const std::string path = m_dir.write(name, bytes);
        struct timespec times[2] = {{kOldTime, 0}, {kOldTime, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        ::chmod(path.c_str(), static_cast<mode_t>(mode));
        return path;
    }
    std::unique_ptr<CMOXRequestCheckinFile> Checkin(const std::string& name, Choice choice) {
        std::unique_ptr<CMOXRequestCheckinFile> request(new CMOXRequestCheckinFile());
        const std::string path = m_dir.file(name);
        request->SetLocalFilename(Z(path));
        request->SetFileName(Z(name));
        CMOXChangelistCheckInEvent& event = request->m_event;
        event.m_branch = "Main";
        event.m_repository = "Main";
        event.m_name = Z(name);
        event.m_localFilePath = Z(path);
        event.SetComment("work");
        event.m_eolFormat = kEOLUnix;
        event.m_keepCheckedOut = choice == kKeepCheckedOut;
        event.m_doNotGet = choice == kLeaveAsIs;
        return request;
    }
    // Whether the server still has the file checked out to ann: undoing it
    // answers 0 only then.
    bool CheckedOut(const std::string& name) {
        CMOXRequestUncheckoutFile undo;
        undo.m_filePath = Z("Main/" + name);
        undo.m_branch = "Main";
        return m_comms.UndoCheckoutFile(undo) == 0;
    }
    static time_t Time(const std::string& path) {
        struct stat st;
        return ::lstat(path.c_str(), &st) == 0 ? st.st_mtime : -1;
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_dir;
    tmoxtest::DevServer m_server;
    CMOXComms m_comms;
};

// One check-in per choice and state of the working file: what the file holds
// afterwards, its time and whether it is writable.
TEST_F(CommsCheckinTest, TheWorkingFileAfterEachCheckinChoice) {
    struct Row {
        const char* what;
        const char* name;
        Choice choice;
        bool edited;
        int mode;
        bool returned;   // the server sends the new version back
        bool newTime;    // the working file takes the reply's time
        bool writable;
        bool checkedOut;  // the server still holds the check-out
    } rows[] = {
        {"keep checked out, edited, writable", "k1.txt", kKeepCheckedOut, true, 0644, true, true, true, true},
        {"keep checked out, edited, read-only", "k2.txt", kKeepCheckedOut, true, 0444, true, true, true, true},
        {"keep checked out, unedited", "k3.txt", kKeepCheckedOut, false, 0644, false, false, true, true},
        {"get after, edited, writable", "g1.txt", kGetAfterCheckin, true, 0644, true, true, false, false},
        {"get after, edited, read-only", "g2.txt", kGetAfterCheckin, true, 0444, true, true, false, false},
        {"get after, nothing returned", "data.bin", kGetAfterCheckin, true, 0644, false, false, false, false},
        {"get after, unedited", "g3.txt", kGetAfterCheckin, false, 0644, false, false, false, false},
        {"leave as is, edited, writable", "l1.txt", kLeaveAsIs, true, 0644, false, false, false, false},
        {"leave as is, edited, read-only", "l2.txt", kLeaveAsIs, true, 0444, false, false, false, false},
    };
    std::vector<std::string> names;
    for (const Row& row : rows)
        if (std::string(row.name) != "data.bin") names.push_back(row.name);
    Restart(names);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string contents = row.edited ? "edited\n" : "one\n";
        const std::string path = Working(row.name, contents, row.mode);
        std::unique_ptr<CMOXRequestCheckinFile> request = Checkin(row.name, row.choice);
        CMOXRequestCheckinFileResp* raw = nullptr;
        ASSERT_EQ(0, m_comms.CheckinFile(*request, raw)) << Text(m_comms.GetLastErrorMessage());
        std::unique_ptr<CMOXRequestCheckinFileResp> reply(raw);
        ASSERT_TRUE(reply);
        EXPECT_EQ(row.returned, reply->m_fileReturned != 0);
        EXPECT_EQ(row.edited ? "2" : "", Text(reply->m_fileText));
        EXPECT_EQ(contents, tmoxtest::TempDir::read(path));
        EXPECT_EQ(row.newTime, Time(path) != kOldTime) << Time(path);
        EXPECT_EQ(row.writable, (Mode(path) & 0200) != 0) << Mode(path);
        EXPECT_EQ(row.checkedOut, CheckedOut(row.name));
    }
    // The returned versions were renamed into place: no temporary file stays.
    EXPECT_EQ(sizeof rows / sizeof rows[0], tmoxtest::Names(m_dir.path()).size());
}

// A refused check-in changes nothing local, whatever the working file's
// state; a check-in the server answers without a check-in reply is no
// success.
TEST_F(CommsCheckinTest, ARefusedCheckinLeavesTheWorkingFileAlone) {
    struct Row {
        const char* what;
        int mode;
    } rows[] = {{"writable", 0644}, {"read-only", 0444}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // free.txt is not checked out: the server refuses with 53.
        const std::string path = Working("free.txt", "edited\n", row.mode);
        std::unique_ptr<CMOXRequestCheckinFile> request = Checkin("free.txt", kGetAfterCheckin);
        CMOXRequestCheckinFileResp* raw = nullptr;
        EXPECT_EQ(53, m_comms.CheckinFile(*request, raw));
        std::unique_ptr<CMOXRequestCheckinFileResp> reply(raw);  // the refusal, when of the check-in class
        EXPECT_EQ("edited\n", tmoxtest::TempDir::read(path));
        EXPECT_EQ(row.mode, Mode(path));
        EXPECT_EQ(kOldTime, Time(path));
    }
    Restart({"e.txt"}, {"--fault", "error-type=1577"});
    Working("e.txt", "edited\n", 0644);
    std::unique_ptr<CMOXRequestCheckinFile> request = Checkin("e.txt", kGetAfterCheckin);
    CMOXRequestCheckinFileResp* raw = nullptr;
    EXPECT_NE(0, m_comms.CheckinFile(*request, raw));
    std::unique_ptr<CMOXRequestCheckinFileResp> reply(raw);
    EXPECT_EQ("edited\n", tmoxtest::TempDir::read(m_dir.file("e.txt")));
    EXPECT_EQ(0644, Mode(m_dir.file("e.txt")));
}

// Status 90: checked in with a message for the user. The message is the last
// error text; the returned version is put in place, but the file is not made
// read-only and does not take the reply's time.
TEST_F(CommsCheckinTest, CheckedInWithAMessageKeepsTimeAndMode) {
    ::setenv("TMOX_DEVSERVER_CHECKIN_MESSAGE", "Remember the release notes.", 1);
    Restart({"m.txt", "n.txt"});
    const std::string path = Working("m.txt", "edited\n", 0644);
    std::unique_ptr<CMOXRequestCheckinFile> request = Checkin("m.txt", kGetAfterCheckin);
    CMOXRequestCheckinFileResp* raw = nullptr;
    ASSERT_EQ(90, m_comms.CheckinFile(*request, raw));
    std::unique_ptr<CMOXRequestCheckinFileResp> reply(raw);
    ASSERT_TRUE(reply);
    EXPECT_EQ("Remember the release notes.", Text(m_comms.GetLastErrorMessage()));
    EXPECT_EQ("edited\n", tmoxtest::TempDir::read(path));
    EXPECT_EQ(0644, Mode(path));
    // The same in a bundle: the sub-reply keeps its 90.
    Working("n.txt", "edited\n", 0644);
    CMOXRequestBundledRequests bundle;
    bundle.AddRequest(Checkin("n.txt", kGetAfterCheckin).release());
    CMOXRequestBundledRequestsResp* bundled = nullptr;
    ASSERT_EQ(0, m_comms.UndoCheckoutOrCheckinMultipleFiles(bundle, bundled, nullptr));
    std::unique_ptr<CMOXRequestBundledRequestsResp> owned(bundled);
    ASSERT_TRUE(owned && owned->GetResponseAt(1));
    EXPECT_EQ(90, owned->GetResponseAt(1)->GetCommandStatus());
    EXPECT_EQ(0644, Mode(m_dir.file("n.txt")));
    EXPECT_EQ(2u, tmoxtest::Names(m_dir.path()).size());
}

// A bundle of three check-ins whose second returned version cannot be put in
// place (its working file is a link, and the version would lead it out of
// the folder): the exchange is 0, the second sub-reply says 29, the others
// are put back; the second working file stays as it was.
TEST_F(CommsCheckinTest, ABundleMarksOnlyTheFileThatCannotBePutBack) {
    Restart({"b0.txt", "b1.txt", "b2.txt"});
    Working("b0.txt", "edited 0\n", 0644);
    ASSERT_EQ(0, ::symlink("../outside.txt", m_dir.file("b1.txt").c_str()));
    Working("b2.txt", "edited 2\n", 0444);
    CMOXRequestBundledRequests bundle;
    for (const char* name : {"b0.txt", "b1.txt", "b2.txt"})
        bundle.AddRequest(Checkin(name, kGetAfterCheckin).release());
    CMOXRequestBundledRequestsResp* raw = nullptr;
    ASSERT_EQ(0, m_comms.UndoCheckoutOrCheckinMultipleFiles(bundle, raw, nullptr));
    std::unique_ptr<CMOXRequestBundledRequestsResp> reply(raw);
    ASSERT_TRUE(reply);
    ASSERT_EQ(3u, reply->GetResponseCount());
    const uint8_t expected[] = {0, CMOXTransferEngine::kStatusNotPlaced, 0};
    for (uint32_t i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i - 1], reply->GetResponseAt(i)->GetCommandStatus());
        EXPECT_EQ(expected[i - 1] != 0, reply->GetResponseAt(i)->HasRequestFlags(CZQReqBuffer::kFlagFailure));
    }
    EXPECT_NE(std::string::npos, Text(reply->GetResponseAt(2)->GetErrorTextRef()).find("outside"));
    EXPECT_EQ("edited 0\n", tmoxtest::TempDir::read(m_dir.file("b0.txt")));
    EXPECT_EQ(0444, Mode(m_dir.file("b0.txt")));
    EXPECT_NE(kOldTime, Time(m_dir.file("b0.txt")));
    EXPECT_EQ(0444, Mode(m_dir.file("b2.txt")));
    ASSERT_TRUE(zq_issymlink(Z(m_dir.file("b1.txt"))));
    char buffer[64] = {};
    ASSERT_GT(::readlink(m_dir.file("b1.txt").c_str(), buffer, sizeof buffer - 1), 0);
    EXPECT_STREQ("../outside.txt", buffer);
    // The server's check-ins were done all the same.
    for (const char* name : {"b0.txt", "b1.txt", "b2.txt"}) EXPECT_FALSE(CheckedOut(name)) << name;
    // The version that was not placed stays with the reply until it goes.
    reply.reset();
    EXPECT_EQ(3u, tmoxtest::Names(m_dir.path()).size());
}

// Undoing check-outs, one and in a bundle: the server lets them go, the
// working files are not touched; a second undo is refused.
TEST_F(CommsCheckinTest, UndoingCheckoutsReleasesThemAndLeavesTheFiles) {
    Restart({"u0.txt", "u1.txt", "u2.txt"});
    for (const char* name : {"u0.txt", "u1.txt", "u2.txt"}) Working(name, "edited\n", 0644);
    CMOXRequestUncheckoutFile one;
    one.m_filePath = "Main/u0.txt";
    one.m_branch = "Main";
    EXPECT_EQ(0, m_comms.UndoCheckoutFile(one));
    EXPECT_NE(0, m_comms.UndoCheckoutFile(one));
    CMOXRequestBundledRequests bundle;
    for (const char* name : {"u1.txt", "u2.txt", "u0.txt"}) {
        auto* undo = new CMOXRequestUncheckoutFile();
        undo->m_filePath = Z(std::string("Main/") + name);
        undo->m_branch = "Main";
        bundle.AddRequest(undo);
    }
    CMOXRequestBundledRequestsResp* raw = nullptr;
    ASSERT_EQ(0, m_comms.UndoCheckoutMultipleFiles(bundle, raw, nullptr));
    std::unique_ptr<CMOXRequestBundledRequestsResp> reply(raw);
    ASSERT_TRUE(reply);
    ASSERT_EQ(3u, reply->GetResponseCount());
    EXPECT_EQ(0, reply->GetResponseAt(1)->GetCommandStatus());
    EXPECT_EQ(0, reply->GetResponseAt(2)->GetCommandStatus());
    EXPECT_NE(0, reply->GetResponseAt(3)->GetCommandStatus());  // undone before
    for (const char* name : {"u0.txt", "u1.txt", "u2.txt"}) {
        EXPECT_EQ("edited\n", tmoxtest::TempDir::read(m_dir.file(name)));
        EXPECT_EQ(0644, Mode(m_dir.file(name)));
        EXPECT_FALSE(CheckedOut(name)) << name;
    }
    // Through the check-in bundle, too.
    Restart({"u3.txt"});
    CMOXRequestBundledRequests mixed;
    auto* undo = new CMOXRequestUncheckoutFile();
    undo->m_filePath = "Main/u3.txt";
    undo->m_branch = "Main";
    mixed.AddRequest(undo);
    CMOXRequestBundledRequestsResp* mixedReply = nullptr;
    ASSERT_EQ(0, m_comms.UndoCheckoutOrCheckinMultipleFiles(mixed, mixedReply, nullptr));
    std::unique_ptr<CMOXRequestBundledRequestsResp> owned(mixedReply);
    ASSERT_TRUE(owned && owned->GetResponseAt(1));
    EXPECT_EQ(0, owned->GetResponseAt(1)->GetCommandStatus());
    EXPECT_FALSE(CheckedOut("u3.txt"));
}

// A caller that holds the connection keeps it through each check-in and
// undo method: every one gives back exactly the use it took.
TEST_F(CommsCheckinTest, TheCallersHoldOnTheConnectionSurvives) {
    struct Row {
        const char* what;
        std::function<uint8_t(CZQString name)> run;
    } rows[] = {
        {"check-in bundle",
         [&](CZQString name) {
             CMOXRequestBundledRequests bundle;
             bundle.AddRequest(Checkin(Text(name), kGetAfterCheckin).release());
             CMOXRequestBundledRequestsResp* raw = nullptr;
             const uint8_t status = m_comms.UndoCheckoutOrCheckinMultipleFiles(bundle, raw, nullptr);
             delete raw;
             return status;
         }},
        {"undo bundle",
         [&](CZQString name) {
             CMOXRequestBundledRequests bundle;
             auto* undo = new CMOXRequestUncheckoutFile();
             undo->m_filePath = Z("Main/" + Text(name));
             undo->m_branch = "Main";
             bundle.AddRequest(undo);
             CMOXRequestBundledRequestsResp* raw = nullptr;
             const uint8_t status = m_comms.UndoCheckoutMultipleFiles(bundle, raw, nullptr);
             delete raw;
             return status;
         }},
        {"one check-in",
         [&](CZQString name) {
             std::unique_ptr<CMOXRequestCheckinFile> request = Checkin(Text(name), kGetAfterCheckin);
             CMOXRequestCheckinFileResp* raw = nullptr;
             const uint8_t status = m_comms.CheckinFile(*request, raw);
             delete raw;
             return status;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Restart({"h.txt"});
        Working("h.txt", "edited\n", 0644);
        ASSERT_EQ(0, m_comms.ServerConnect(false));
        ASSERT_EQ(1, m_comms.GetUseCount());
        EXPECT_EQ(0, row.run(Z("h.txt"))) << Text(m_comms.GetLastErrorMessage());
        EXPECT_EQ(1, m_comms.GetUseCount());
        EXPECT_TRUE(m_comms.IsConnected());
        EXPECT_EQ(0, m_comms.ServerDisconnect(false));
        EXPECT_EQ(0, m_comms.GetUseCount());
    }
}

// The bundle methods show progress in the generic target; only the check-in
// bundle hands a cancellable one the session to cancel.
TEST_F(CommsCheckinTest, BundlesShowProgressAndOnlyTheCheckinBundleCanBeCancelled) {
    struct Row {
        const char* what;
        bool checkinBundle;
        bool cancellable;
        bool sessionGiven;
    } rows[] = {
        {"check-in bundle, cancellable", true, true, true},
        {"check-in bundle, not cancellable", true, false, false},
        {"undo bundle, cancellable", false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Restart({"p.txt"});
        tmoxtest::QuietProgress progress;
        progress.m_cancellable = row.cancellable;
        CMOXRequestBundledRequests bundle;
        auto* undo = new CMOXRequestUncheckoutFile();
        undo->m_filePath = "Main/p.txt";
        undo->m_branch = "Main";
        bundle.AddRequest(undo);
        CMOXRequestBundledRequestsResp* raw = nullptr;
        const uint8_t status = row.checkinBundle
                                   ? m_comms.UndoCheckoutOrCheckinMultipleFiles(bundle, raw, &progress)
                                   : m_comms.UndoCheckoutMultipleFiles(bundle, raw, &progress);
        std::unique_ptr<CMOXRequestBundledRequestsResp> reply(raw);
        EXPECT_EQ(0, status);
        EXPECT_EQ(row.sessionGiven, progress.m_cancelSocket != nullptr);
        EXPECT_EQ(nullptr, m_comms.Progress().generic);
    }
}

}  // namespace

namespace {

// Lines of the devserver's request record that start with the type, from
// line `from` on.
size_t Recorded(const std::string& log, uint16_t type, size_t from = 0) {
    std::istringstream in(tmoxtest::TempDir::read(log));
    std::string line;
    size_t n = 0, count = 0;
    const std::string head = std::to_string(type) + " ";
    while (std::getline(in, line))
        if (n++ >= from && line.compare(0, head.size(), head) == 0) ++count;
    return count;
}

size_t RecordedLines(const std::string& log) {
    const std::string text = tmoxtest::TempDir::read(log);
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The check-in engine through the communications object.
class CommsCheckinEngineTest : public ::testing::Test {
protected:
    void Start(const std::vector<std::string>& extra) {
        m_log = m_files.file("requests.log");
        std::vector<std::string> args = {"--user", "ann:secret", "--fault", "record=" + m_log, "--line",
                                         "mainline Main MID-1", "--line", "workdir ann Main Main " + m_dir.path()};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        m_comms.SetReplyWaitSeconds(10);
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
    }
    CMOXCheckinOptions Options() const {
        CMOXCheckinOptions options;
        options.repository = "Main";
        options.branch = "Main";
        options.comment = "work";
        options.userName = "ann";
        return options;
    }
    uint8_t Checkin(const CMOXCheckinOptions& options, const std::vector<CZQString>& items = {CZQString("/")}) {
        m_events.clear();
        CMOXTransferContext context;
        context.notify = [this](const CMOXTransferEvent& event) { m_events.push_back(event); };
        return RunCheckin(m_comms, items, options, context);
    }
    size_t Count(CMOXTransferEvent::Kind kind, CMOXTransferEvent::Outcome outcome = CMOXTransferEvent::kFetched) {
        return static_cast<size_t>(std::count_if(m_events.begin(), m_events.end(), [&](const CMOXTransferEvent& e) {
            return e.kind == kind && e.outcome == outcome;
        }));
    }
    bool CheckedOut(const std::string& name) {
        CMOXRequestUncheckoutFile undo;
        undo.m_filePath = Z("Main/" + name);
        undo.m_branch = "Main";
        return m_comms.UndoCheckoutFile(undo) == 0;
    }
    tmoxtest::TempHome m_home;
    tmoxtest::TempDir m_dir;
    tmoxtest::TempDir m_files;
    std::string m_log;
    tmoxtest::DevServer m_server;
    CMOXComms m_comms;
    std::vector<CMOXTransferEvent> m_events;
};

// 61 edited files and one of each local state: the check-ins and undos go in
// bundles of 30 (three bundles), edited files become version 2 and
// unchanged ones have their check-out undone; every file ends read-only with
// the user's contents and recorded.
TEST_F(CommsCheckinEngineTest, BundlesCrossTheFlushCountAndEachLocalStateEndsRight) {
    struct Row {
        const char* name;
        bool edited;
        int mode;
    } rows[] = {{"ew.txt", true, 0644}, {"er.txt", true, 0444}, {"uw.txt", false, 0644}, {"ur.txt", false, 0444}};
    std::vector<std::string> seed = {"--line", "gen Main f 61 30"};
    for (const Row& row : rows) seed.insert(seed.end(), {"--line", std::string("file Main/") + row.name + " text 1 1000 one\\n"});
    Start(seed);
    CMOXCheckoutOptions checkout;
    checkout.repository = "Main";
    checkout.branch = "Main";
    checkout.writable = kWritableFileReplace;
    ASSERT_EQ(0, CMOXCheckoutRun(CMOXTransferContext()).Run(m_comms, {CZQString("/")}, checkout).status);
    // Edits carry a time unlike the recorded one.
    const struct timespec edited[2] = {{1500000000, 0}, {1500000000, 0}};
    for (int i = 0; i < 61; ++i) {
        const std::string path = m_dir.write("f" + std::to_string(i) + ".txt", "edited " + std::to_string(i) + "\n");
        ::utimensat(AT_FDCWD, path.c_str(), edited, 0);
    }
    for (const Row& row : rows) {
        const std::string path = m_dir.file(row.name);
        if (row.edited) m_dir.write(row.name, "edited\n");
        if (row.edited) ::utimensat(AT_FDCWD, path.c_str(), edited, 0);
        ::chmod(path.c_str(), static_cast<mode_t>(row.mode));
    }
    const size_t before = RecordedLines(m_log);
    ASSERT_EQ(0, Checkin(Options())) << Text(m_comms.GetLastErrorMessage());
    EXPECT_EQ(3u, Recorded(m_log, CMOXRequestBundledRequests::kType, before));
    EXPECT_EQ(63u, Recorded(m_log, CMOXRequestCheckinFile::kType, before));
    EXPECT_EQ(2u, Recorded(m_log, CMOXRequestUncheckoutFile::kType, before));
    EXPECT_EQ(63u, Count(CMOXTransferEvent::kCheckedIn));
    EXPECT_EQ(2u, Count(CMOXTransferEvent::kUncheckedOut));
    const std::string meta = tmoxtest::TempDir::read(m_dir.file(".MyMOXServerInfo"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = m_dir.file(row.name);
        EXPECT_EQ(row.edited ? "edited\n" : "one\n", tmoxtest::TempDir::read(path));
        EXPECT_EQ(0444, Mode(path));
        const size_t at = meta.find(std::string(row.name) + ";");
        ASSERT_NE(std::string::npos, at) << meta;
        const std::string line = meta.substr(at, meta.find('\n', at) - at);
        EXPECT_NE(std::string::npos, line.find(row.edited ? ";2;" : ";1;")) << line;
        EXPECT_FALSE(CheckedOut(row.name));
    }
    EXPECT_EQ("edited 60\n", tmoxtest::TempDir::read(m_dir.file("f60.txt")));
    EXPECT_EQ(0444, Mode(m_dir.file("f60.txt")));
    EXPECT_NE(std::string::npos, meta.find("f60.txt;")) << meta;
    // Only the working files and the metadata file are left.
    EXPECT_EQ(61u + 4u + 1u, tmoxtest::Names(m_dir.path()).size());
}

// A check-in run that keeps the check-out leaves each edited working file
// writable (with or without "make writable") and still checked out, its
// metadata line naming the new version with the file's own time, so that
// the file reads as current; without it the file ends read-only unless made
// writable, and the check-out is gone. By the working file's mode.
TEST_F(CommsCheckinEngineTest, KeepingTheCheckOutLeavesTheFileWritableAndCheckedOut) {
    struct Row {
        const char* what;
        bool keep, makeWritable;
        int mode;
        bool writable;
    } rows[] = {
        {"keep, writable copy", true, false, 0644, true},
        {"keep, read-only copy", true, false, 0444, true},
        {"keep, made writable", true, true, 0644, true},
        {"release, writable copy", false, false, 0644, false},
        {"release, read-only copy", false, false, 0444, false},
        {"release, made writable", false, true, 0444, true},
        {"keep, write-only copy", true, false, 0200, true},
        {"release, made writable, write-only copy", false, true, 0200, true},
    };
    std::vector<std::string> seed;
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i)
        seed.insert(seed.end(), {"--line", "file Main/k" + std::to_string(i) + ".txt text 1 1000 one\\n"});
    Start(seed);
    CMOXCheckoutOptions checkout;
    checkout.repository = "Main";
    checkout.branch = "Main";
    checkout.writable = kWritableFileReplace;
    ASSERT_EQ(0, CMOXCheckoutRun(CMOXTransferContext()).Run(m_comms, {CZQString("/")}, checkout).status);
    const struct timespec edited[2] = {{1500000000, 0}, {1500000000, 0}};
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.what);
        const std::string name = "k" + std::to_string(i) + ".txt";
        const std::string path = m_dir.file(name);
        ::chmod(path.c_str(), 0644);
        m_dir.write(name, "edited\n");
        ::utimensat(AT_FDCWD, path.c_str(), edited, 0);
        ::chmod(path.c_str(), static_cast<mode_t>(row.mode));
        CMOXCheckinOptions options = Options();
        options.keepCheckedOut = row.keep;
        options.makeWritable = row.makeWritable;
        ASSERT_EQ(0, Checkin(options, {Z(name)})) << Text(m_comms.GetLastErrorMessage());
        EXPECT_EQ(1u, Count(CMOXTransferEvent::kCheckedIn));
        EXPECT_EQ("edited\n", tmoxtest::TempDir::read(path));
        EXPECT_EQ(row.writable, (Mode(path) & 0200) != 0) << Mode(path);
        EXPECT_NE(0, Mode(path) & 0400) << Mode(path);  // readable by its owner
        struct stat st;
        ASSERT_EQ(0, ::stat(path.c_str(), &st));
        const std::string meta = tmoxtest::TempDir::read(m_dir.file(".MyMOXServerInfo"));
        const size_t at = meta.find("\n" + name + ";");
        ASSERT_NE(std::string::npos, at) << meta;
        // name;checksum;version;seconds;...
        std::vector<std::string> fields;
        std::istringstream line(meta.substr(at + 1, meta.find('\n', at + 1) - at - 1));
        for (std::string field; std::getline(line, field, ';');) fields.push_back(field);
        ASSERT_LE(4u, fields.size()) << line.str();
        EXPECT_EQ("2", fields[2]) << line.str();
        EXPECT_EQ(std::to_string(st.st_mtime), fields[3]) << line.str();
        EXPECT_EQ(row.keep, CheckedOut(name));
    }
}

// An edit made while the check-in travels (here: once the server's answer
// is reported, before the file is completed) is not recorded as current:
// the metadata line keeps the time and CRC-32 of what was sent. A text file
// comes back from the server; the returned copy of what was sent must not
// replace the edit either.
TEST_F(CommsCheckinEngineTest, AnEditDuringTheUploadStillLooksModified) {
    struct Row {
        const char* name;
        const char* type;
        bool returned;  // the server sends the checked-in text back
    } rows[] = {{"data.bin", "binary", false}, {"note.txt", "text", true}};
    std::vector<std::string> seed;
    for (const Row& row : rows) seed.insert(seed.end(), {"--line", std::string("file Main/") + row.name + " " + row.type + " 1 1000 one\\n"});
    Start(seed);
    CMOXCheckoutOptions checkout;
    checkout.repository = "Main";
    checkout.branch = "Main";
    checkout.writable = kWritableFileReplace;
    ASSERT_EQ(0, CMOXCheckoutRun(CMOXTransferContext()).Run(m_comms, {CZQString("/")}, checkout).status);
    const struct timespec sentTime[2] = {{1500000000, 0}, {1500000000, 0}};
    for (const Row& row : rows) ::utimensat(AT_FDCWD, m_dir.write(row.name, "sent\n").c_str(), sentTime, 0);
    CZQFile sent(Z(m_files.write("sent.bin", "sent\n")));
    ASSERT_TRUE(sent.Open(CZQFile::kOpenReadOnly));
    const uint32_t sentCrc = sent.GetCRC32(false, nullptr, nullptr);
    CMOXCheckinOptions options = Options();
    options.keepCheckedOut = true;
    CMOXTransferContext context;
    std::string texts;
    context.notify = [&](const CMOXTransferEvent& event) {
        if (event.kind == CMOXTransferEvent::kText) texts += Text(event.text);
        if (event.kind != CMOXTransferEvent::kCheckedIn) return;
        const std::string path = Text(event.path);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "edited meanwhile\n";
        const struct timespec later[2] = {{1600000000, 0}, {1600000000, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), later, 0);
    };
    ASSERT_EQ(0, RunCheckin(m_comms, {CZQString("/")}, options, context)) << Text(m_comms.GetLastErrorMessage());
    const std::string meta = tmoxtest::TempDir::read(m_dir.file(".MyMOXServerInfo"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ("edited meanwhile\n", tmoxtest::TempDir::read(m_dir.file(row.name)));
        const std::string kept = m_dir.file(row.name) + " changed while it was checked in: the local file is kept as it is.\n";
        EXPECT_EQ(row.returned, texts.find(kept) != std::string::npos) << texts;
        const size_t at = meta.find(std::string(row.name) + ";");
        ASSERT_NE(std::string::npos, at) << meta;
        const std::string line = meta.substr(at, meta.find('\n', at) - at);
        EXPECT_EQ(std::string(row.name) + ";" + std::to_string(sentCrc) + ";2;1500000000;", line.substr(0, line.find('|')))
            << line;
    }
}

// The desktop's run, the local copy not got back and the reply keeping the
// file's line: an edit made while the check-in travelled is kept, and the
// line names the new version with the CRC and time of what was sent, so
// the copy still reads as modified.
TEST_F(CommsCheckinEngineTest, ALineKeptByTheReplyRecordsWhatWasSent) {
    Start({"--fault", "checkin-keeps-line", "--line", "file Main/a.txt text 1 1000 one\\n"});
    CMOXCheckoutOptions checkout;
    checkout.repository = "Main";
    checkout.branch = "Main";
    checkout.writable = kWritableFileReplace;
    ASSERT_EQ(0, CMOXCheckoutRun(CMOXTransferContext()).Run(m_comms, {CZQString("/")}, checkout).status);
    const struct timespec sentTime[2] = {{1500000000, 0}, {1500000000, 0}};
    ::utimensat(AT_FDCWD, m_dir.write("a.txt", "sent\n").c_str(), sentTime, 0);
    CZQFile sent(Z(m_files.write("sent.bin", "sent\n")));
    ASSERT_TRUE(sent.Open(CZQFile::kOpenReadOnly));
    const uint32_t sentCrc = sent.GetCRC32(false, nullptr, nullptr);
    CMOXCheckinOptions options = Options();
    options.getAfterCheckin = false;
    options.recordEveryCheckin = true;
    options.itemsShareBundles = true;
    CMOXTransferContext context;
    context.notify = [&](const CMOXTransferEvent& event) {
        if (event.kind != CMOXTransferEvent::kCheckedIn) return;
        const std::string path = Text(event.path);
        ::chmod(path.c_str(), 0644);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "edited meanwhile\n";
        const struct timespec later[2] = {{1600000000, 0}, {1600000000, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), later, 0);
    };
    ASSERT_EQ(0, RunCheckin(m_comms, {CZQString("a.txt")}, options, context)) << Text(m_comms.GetLastErrorMessage());
    EXPECT_EQ("edited meanwhile\n", tmoxtest::TempDir::read(m_dir.file("a.txt")));
    const std::string meta = tmoxtest::TempDir::read(m_dir.file(".MyMOXServerInfo"));
    const size_t at = meta.find("\na.txt;");
    ASSERT_NE(std::string::npos, at) << meta;
    const std::string line = meta.substr(at + 1, meta.find('\n', at + 1) - at - 1);
    EXPECT_EQ("a.txt;" + std::to_string(sentCrc) + ";2;1500000000;", line.substr(0, line.find('|'))) << line;
}

// The check-in event's options on the wire, in their order: keep checked
// out, do not get, end of line, label, the date-time, then skip server
// auto-merge (asked by the options, or by a forced check-in), update even
// if unchanged, update label, make writable, remove local copy, state and
// code review.
TEST_F(CommsCheckinEngineTest, TheEventOptionsGoInTheirOrderWithSkipAutoMerge) {
    struct Row {
        const char* name;
        bool skip, force;
        uint8_t sent;
    } rows[] = {{"merged by the server", false, false, 0}, {"skip asked", true, false, 1}, {"forced", false, true, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_server.Stop();
        Start({"--line", "file Main/a.txt text 1 1000 one\\n", "--line",
               "checkout ann Main Main/a.txt shared " + m_dir.path()});
        const struct timespec edited[2] = {{1500000000, 0}, {1500000000, 0}};
        ::chmod(m_dir.write("a.txt", "edited\n").c_str(), 0644);
        ::utimensat(AT_FDCWD, m_dir.file("a.txt").c_str(), edited, 0);
        CMOXCheckinOptions options = Options();
        options.skipServerAutoMerge = row.skip;
        options.force = row.force;
        options.keepCheckedOut = true;
        options.checkinLabel = "REL";
        options.overwriteLabel = true;
        options.makeWritable = true;
        ASSERT_EQ(0, Checkin(options)) << Text(m_comms.GetLastErrorMessage());
        const std::string sent = tmoxtest::LastRecordedOfType(m_log, CMOXRequestCheckinFile::kType);
        using namespace tmoxtest;
        const std::string head = BytesHex(U8(1) + U8(0) + U8(kEOLUnix) + Str("REL"));
        const std::string tail =
            BytesHex(U8(row.sent) + U8(0) + U8(1) + U8(1) + U8(0) + U32(0) + U32(0xFFFFFFFFu));
        const size_t at = sent.find(head);
        ASSERT_NE(std::string::npos, at) << sent;
        // The date-time between them: a set flag and eight bytes.
        EXPECT_EQ(tail, sent.substr(at + head.size() + 18, tail.size())) << sent;
    }
}

// A member the server refuses (not checked out) is reported with its status
// and leaves the user's file as it is; the others go in. The run fails.
TEST_F(CommsCheckinEngineTest, ARefusedMemberLeavesItsFileAndTheRunFails) {
    struct Row {
        const char* what;
        int mode;
    } rows[] = {{"writable", 0644}, {"read-only", 0444}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        m_server.Stop();
        Start({"--line", "file Main/a.txt text 1 1000 one\\n", "--line", "file Main/free.txt text 1 1000 one\\n",
               "--line", "checkout ann Main Main/a.txt shared " + m_dir.path()});
        const std::string a = m_dir.write("a.txt", "edited\n");
        const std::string free = m_dir.write("free.txt", "mine\n");
        ::chmod(a.c_str(), 0644);
        ::chmod(free.c_str(), static_cast<mode_t>(row.mode));
        CMOXCheckinOptions options = Options();
        // The client believes the server takes files that are not checked out.
        options.withoutCheckout = true;
        // The run gives the server's status for the member, not a local failure.
        EXPECT_EQ(53, Checkin(options));
        ASSERT_EQ(1u, Count(CMOXTransferEvent::kServerError, CMOXTransferEvent::kSkipped));
        const auto refused = std::find_if(m_events.begin(), m_events.end(), [](const CMOXTransferEvent& e) {
            return e.kind == CMOXTransferEvent::kServerError;
        });
        EXPECT_EQ(53, refused->status);
        EXPECT_EQ("mine\n", tmoxtest::TempDir::read(free));
        EXPECT_EQ(row.mode, Mode(free));
        EXPECT_EQ("edited\n", tmoxtest::TempDir::read(a));
        EXPECT_EQ(0444, Mode(a));
        EXPECT_FALSE(CheckedOut("a.txt"));
    }
}

// The connection drops while a bundle's answer arrives: nothing is lost
// locally: every file keeps the user's contents, a file the answer did not
// reach stays writable and unrecorded, no temporary file is left; what the
// check-ins were to make of the files stays in the folder's journal for the
// next check-in or listing there, where the answer did not come whole.
TEST_F(CommsCheckinEngineTest, AConnectionDroppedMidBundleKeepsTheUsersWork) {
    size_t failed = 0;
    // The bundle's answer goes out from about 2,850 bytes on.
    for (int dropAfter : {2600, 2860, 2880, 2900, 2920, 3000}) {
        SCOPED_TRACE(dropAfter);
        m_server.Stop();
        for (const std::string& name : tmoxtest::Names(m_dir.path())) {
            ::chmod(m_dir.file(name).c_str(), 0644);
            ::unlink(m_dir.file(name).c_str());
        }
        std::vector<std::string> seed = {"--fault", "drop-after=" + std::to_string(dropAfter)};
        for (int i = 0; i < 3; ++i) {
            const std::string name = "d" + std::to_string(i) + ".txt";
            seed.insert(seed.end(), {"--line", "file Main/" + name + " text 1 1000 one\\n", "--line",
                                     "checkout ann Main Main/" + name + " shared " + m_dir.path()});
            m_dir.write(name, "edited " + std::to_string(i) + "\n");
            ::chmod(m_dir.file(name).c_str(), 0644);
        }
        Start(seed);
        const size_t before = RecordedLines(m_log);
        const uint8_t status = Checkin(Options());
        // The server took the bundle, but its answer did not arrive whole.
        const bool midBundle = status != 0 && Recorded(m_log, CMOXRequestBundledRequests::kType, before) > 0;
        if (midBundle) ++failed;
        std::vector<std::string> placed;
        for (const CMOXTransferEvent& event : m_events)
            if (event.kind == CMOXTransferEvent::kCheckedIn) placed.push_back(Text(event.path));
        std::string errors;
        for (const CMOXTransferEvent& event : m_events)
            if (event.kind == CMOXTransferEvent::kError || event.kind == CMOXTransferEvent::kServerError)
                errors += Text(event.text) + "|";
        EXPECT_EQ(status == 0, placed.size() == 3u) << int(status) << errors;
        for (int i = 0; i < 3; ++i) {
            const std::string name = "d" + std::to_string(i) + ".txt";
            SCOPED_TRACE(name);
            const bool reached = std::find(placed.begin(), placed.end(), m_dir.file(name)) != placed.end();
            EXPECT_EQ("edited " + std::to_string(i) + "\n", tmoxtest::TempDir::read(m_dir.file(name)));
            EXPECT_EQ(reached ? 0444 : 0644, Mode(m_dir.file(name)));
        }
        for (const std::string& name : tmoxtest::Names(m_dir.path()))
            EXPECT_TRUE(name == ".MyMOXServerInfo" || name.size() == 6 ||
                        (status != 0 && name == ".MyMOXServerInfo.temps"))
                << name;
        const std::string journal = tmoxtest::TempDir::read(m_dir.file(".MyMOXServerInfo.temps"));
        std::istringstream lines(journal);
        std::string line;
        while (std::getline(lines, line))
            EXPECT_TRUE(line.find(" >d") != std::string::npos ||
                        !tmoxtest::Exists(m_dir.file(line.substr(line.find(' ') + 1))))
                << line << " in\n" << journal;
    }
    EXPECT_GT(failed, 0u);
}

// The command line's road for a check-in: the console's exchange, which
// keeps a bundle's members answered before a cut (and the one whose reply
// was arriving, flagged), over a connection of its own. The run's result.
bool ConsoleCheckin(const tmoxtest::DevServer& server, const std::vector<CZQString>& items,
                    const CMOXCheckinOptions& options, std::vector<CMOXTransferEvent>& events) {
    CMOXComms comms;
    CMOXConsoleConnection how;
    how.address = "127.0.0.1";
    how.port = server.port();
    how.userName = "ann";
    how.password = "secret";
    how.hostName = "tests";
    how.replyTimeout = 10;
    CMOXConsoleLogon logon;
    if (comms.ConsoleConnect(how, logon) != 0) return false;
    CMOXCommsChannel channel(comms, CMOXConsoleUse());
    CMOXTransferContext context;
    context.notify = [&](const CMOXTransferEvent& event) { events.push_back(event); };
    CMOXTransferEngine engine(channel, context);
    const bool ok = engine.Checkin(items, options);
    comms.ConsoleDisconnect();
    return ok;
}

// The connection is cut at each byte of the check-in bundle's answer (its
// head, the returned file's reply, its contents and CRC word), on the
// command line's road: whatever was under way, the file the server took is
// not left untrue. It is recorded as its new version, or its check-in waits
// in the folder's journal for the next command there; above all where its
// reply was arriving at the cut, a failure that is the connection's and not
// the server's refusal. The user's bytes stay.
TEST_F(CommsCheckinEngineTest, ACutAtEachByteOfTheAnswerLeavesTheFileRecordedOrJournalled) {
    const std::string name = "c0.txt";
    size_t cutInTheReply = 0, swept = 0;
    bool whole = false;
    // Past the logon and the file list in strides, then a byte at a time
    // from a stride before the first cut that left the bundle sent, to the
    // cut that lets the answer through whole.
    int stride = 32;
    for (int dropAfter = 2000; dropAfter < 4000 && !whole; dropAfter += stride) {
        SCOPED_TRACE(dropAfter);
        m_server.Stop();
        for (const std::string& file : tmoxtest::Names(m_dir.path())) {
            ::chmod(m_dir.file(file).c_str(), 0644);
            ::unlink(m_dir.file(file).c_str());
        }
        CMOXClientHiddenFile meta(Z(m_dir.path()));
        ASSERT_TRUE(meta.CreateHiddenFile("Main", "Main", "MID-1", 0xFFFFFFFFu));
        CVRDateTime when;
        when.SetDateTimeFromSeconds(1000);
        const CZQString version("1");
        ASSERT_TRUE(meta.UpdateServerFileInfo(Z(name), tmoxtest::CrcOf("one\n"), when, &version));
        m_dir.write(name, "edited\n");
        Start({"--fault", "drop-after=" + std::to_string(dropAfter), "--line",
               "file Main/" + name + " text 1 1000 one\\n", "--line",
               "checkout ann Main Main/" + name + " shared " + m_dir.path()});
        const size_t before = RecordedLines(m_log);
        m_events.clear();
        whole = ConsoleCheckin(m_server, {CZQString("/")}, Options(), m_events);
        // Before the bundle went, nothing was checked in.
        if (Recorded(m_log, CMOXRequestBundledRequests::kType, before) == 0) continue;
        if (stride > 1) {
            dropAfter -= stride;
            stride = 1;
            continue;
        }
        ++swept;
        for (const CMOXTransferEvent& event : m_events)
            if (event.kind == CMOXTransferEvent::kCheckedIn && event.outcome == CMOXTransferEvent::kSkipped)
                ++cutInTheReply;
        const std::string journal = tmoxtest::TempDir::read(m_dir.file(".MyMOXServerInfo.temps"));
        const auto lines = tmoxtest::ReadMetadataLines(m_dir.path());
        EXPECT_EQ("edited\n", tmoxtest::TempDir::read(m_dir.file(name)));
        const bool recorded = lines.count(name) && lines.at(name).version == "2";
        const bool waits = journal.find(" >" + name + ";") != std::string::npos;
        EXPECT_TRUE(recorded || waits) << "journal:\n" << journal;
        EXPECT_FALSE(recorded && waits) << journal;
    }
    EXPECT_TRUE(whole) << "the sweep never reached the answer's end";
    EXPECT_GT(swept, 100u);
    // The file's reply was arriving at the cut at some of the bytes.
    EXPECT_GT(cutInTheReply, 0u);
}

}  // namespace
