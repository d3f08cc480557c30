// Check-in and undo check-out of the communications object against the
// development server: the working file after each check-in choice, bundles
// with a file that cannot be put back, refusals and undone check-outs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

CZQString Z(const std::string& text) { return CZQString::fromUTF8(text.c_str()); }

constexpr time_t kOldTime = 1000;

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
    static int Mode(const std::string& path) {
        struct stat st;
        return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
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

}  // namespace
