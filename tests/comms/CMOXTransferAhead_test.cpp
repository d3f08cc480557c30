// A get keeps its next bundle travelling while it places the one before:
// the two halves of the request step on the communications object, the
// order of sends and receives an engine makes, what goes after a failed
// exchange, the bundles done before a question, and the reports in the
// order of the work done one bundle after the other.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXCommsChannel.h"
#include "comms/CMOXTransferEngine.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CZQSocket.h"
#include "records/MOXCmdStatus.h"
#include "support/DevServer.h"
#include "support/QuietProgress.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

CZQString Z(const std::string& text) { return CZQString::fromUTF8(text.c_str()); }

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// A devserver with Main's files f01.txt .. fNN.txt (and extra lines), its
// working directory a new folder, and a communications object logged on.
struct Server {
    explicit Server(int files, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args = {"--user", "ann:secret",
                                         "--line", "mainline Main MID-1",
                                         "--line", "workdir ann Main Main " + dir.path()};
        for (int i = 1; i <= files; ++i)
            args.insert(args.end(),
                        {"--line", "file Main/f" + Two(i) + ".txt text 1 1000 bytes of " + Two(i) + "\\n"});
        args.insert(args.end(), extra.begin(), extra.end());
        ok = server.Start(args);
        comms.SetReplyWaitSeconds(20);
        ok = ok && comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret",
                                                 "tests", false, false, false) == 0;
        ok = ok && comms.ServerConnect(false) == 0;
    }
    ~Server() {
        if (ok) comms.ServerDisconnect(true);
    }
    CMOXGetOptions Options() const {
        CMOXGetOptions options;
        options.repository = "Main";
        options.branch = "Main";
        options.recursive = true;
        options.localDirectory = Z(dir.path());
        options.bundleMaxMembers = 3;  // bundles of four
        return options;
    }
    tmoxtest::TempHome home;
    tmoxtest::TempDir dir;
    tmoxtest::DevServer server;
    CMOXComms comms;
    bool ok = false;
};

// A road that writes each half ("send N", "receive N": the bundle's number
// in the run) into the log the reports go to as well.
class LoggingChannel : public CMOXTransferChannel {
public:
    LoggingChannel(CMOXTransferChannel& inner, std::vector<std::string>& log) : m_inner(inner), m_log(log) {}
    bool Exchange(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply, uint8_t& status,
                  CZQString& errorText, bool bundle) override {
        return m_inner.Exchange(request, reply, status, errorText, bundle);
    }
    bool SendRequest(CZQRequest& request, uint8_t& status, CZQString& errorText, bool bundle) override {
        m_numbers[&request] = ++m_sent;
        m_log.push_back("send " + std::to_string(m_sent));
        return m_inner.SendRequest(request, status, errorText, bundle);
    }
    bool ReceiveReply(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply, uint8_t& status,
                      CZQString& errorText, bool bundle) override {
        m_log.push_back("receive " + std::to_string(m_numbers[&request]));
        return m_inner.ReceiveReply(request, reply, status, errorText, bundle);
    }
    uint32_t SessionId() const override { return m_inner.SessionId(); }
    CZQSocket* Socket() override { return m_inner.Socket(); }

private:
    CMOXTransferChannel& m_inner;
    std::vector<std::string>& m_log;
    std::map<const CZQRequest*, int> m_numbers;
    int m_sent = 0;
};

std::string Name(const CZQString& path) {
    const std::string text = Text(path);
    return text.substr(text.rfind('/') + 1);
}

// One report as a log line.
std::string Describe(const CMOXTransferEvent& e) {
    static const char* const kOutcomes[] = {"fetched", "current",     "skipped",
                                            "deleted", "not deleted", "unable to delete",
                                            "kept",    "renamed",     "not renamed"};
    switch (e.kind) {
        case CMOXTransferEvent::kRepository:
            return "heading " + Text(e.path);
        case CMOXTransferEvent::kFile:
            return Name(e.path) + " " + kOutcomes[e.outcome];
        case CMOXTransferEvent::kServerError:
            return "refused " + std::to_string(e.status) + " " + Text(e.text).substr(0, 13);
        case CMOXTransferEvent::kProgress:
            return "progress " + std::to_string(e.files) + " placed, " + std::to_string(e.doneFiles) + "/" +
                   std::to_string(e.listedFiles) + (e.path.IsEmpty() ? "" : " " + Name(e.path));
        default:
            return "event " + std::to_string(e.kind);
    }
}

struct LoggedRun {
    std::vector<std::string> log;
    CMOXTransferContext context;
    LoggedRun() {
        context.notify = [this](const CMOXTransferEvent& e) { log.push_back(Describe(e)); };
    }
    // progress: the road shows each exchange there (and holds the
    // connection once more for it).
    bool Get(Server& s, const CMOXGetOptions& options, CMOXProgressTarget* progress = nullptr) {
        CMOXCommsChannel road(s.comms, progress, CMOXCommsChannel::kReceiving);
        LoggingChannel logging(road, log);
        CMOXTransferEngine engine(logging, context);
        return engine.Get({CZQString("/")}, options);
    }
};

// Each bundle goes out before the one before it is received; the reports
// come as they did when each bundle was placed before the walk went on: a
// refused member and the placings of bundle 1 before the lines the walk
// gave for bundle 2 while bundle 1 travelled, the progress counting both.
// The same through a road that shows its progress.
TEST(TransferAheadTest, TheNextBundleTravelsWhileThePreviousIsPlacedAndReportsKeepTheirOrder) {
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "progress shown" : "no progress");
        Server s(12, {"--fault", "member-error-at=" + std::to_string(CMOXRequestGetFile::kType) + ":2"});
        ASSERT_TRUE(s.ok) << s.server.error();
        LoggedRun run;
        tmoxtest::QuietProgress progress;
        EXPECT_FALSE(run.Get(s, s.Options(), shown ? &progress : nullptr));
        const std::vector<std::string> expected = {
            "progress 0 placed, 0/12",
            "heading Main",
            "f01.txt fetched",
            "f02.txt fetched",
            "f03.txt fetched",
            "f04.txt fetched",
            "send 1",
            "send 2",
            "receive 1",
            "refused 16 Fault switch:",
            "progress 1 placed, 1/12 f01.txt",
            "progress 2 placed, 2/12 f03.txt",
            "progress 3 placed, 3/12 f04.txt",
            "f05.txt fetched",
            "f06.txt fetched",
            "f07.txt fetched",
            "f08.txt fetched",
            "send 3",
            "receive 2",
            "refused 16 Fault switch:",
            "progress 4 placed, 4/12 f05.txt",
            "progress 5 placed, 5/12 f07.txt",
            "progress 6 placed, 6/12 f08.txt",
            "f09.txt fetched",
            "f10.txt fetched",
            "f11.txt fetched",
            "f12.txt fetched",
            "receive 3",
            "refused 16 Fault switch:",
            "progress 7 placed, 7/12 f09.txt",
            "progress 8 placed, 8/12 f11.txt",
            "progress 9 placed, 9/12 f12.txt",
            "progress 9 placed, 9/12",
        };
        EXPECT_EQ(expected, run.log);
        for (int i : {1, 3, 4, 5, 7, 8, 9, 11, 12})
            EXPECT_EQ("bytes of " + Two(i) + "\n", tmoxtest::TempDir::read(s.dir.file("f" + Two(i) + ".txt")))
                << i;
        for (int i : {2, 6, 10})
            EXPECT_EQ("", tmoxtest::TempDir::read(s.dir.file("f" + Two(i) + ".txt"))) << i;
    }
}

// Files passed over while a bundle travels are counted with that bundle's
// placings before them, as when it was placed before the walk went on.
TEST(TransferAheadTest, ProgressCountsThePlacingsOfTheBundleInFlight) {
    Server s(16);
    ASSERT_TRUE(s.ok) << s.server.error();
    LoggedRun first;
    ASSERT_TRUE(first.Get(s, s.Options()));
    for (int i : {1, 2, 3, 4, 5, 9, 10, 11, 12, 13})
        ASSERT_EQ(0, std::remove(s.dir.file("f" + Two(i) + ".txt").c_str()));
    LoggedRun run;
    EXPECT_TRUE(run.Get(s, s.Options()));
    const std::vector<std::string> expected = {
        "progress 0 placed, 0/16",
        "heading Main",
        "f01.txt fetched",
        "f02.txt fetched",
        "f03.txt fetched",
        "f04.txt fetched",
        "send 1",
        "send 2",
        "receive 1",
        "progress 1 placed, 1/16 f01.txt",
        "progress 2 placed, 2/16 f02.txt",
        "progress 3 placed, 3/16 f03.txt",
        "progress 4 placed, 4/16 f04.txt",
        "f05.txt fetched",
        "f06.txt current",
        "f07.txt current",
        "f08.txt current",
        "progress 4 placed, 7/16",
        "f09.txt fetched",
        "f10.txt fetched",
        "f11.txt fetched",
        "send 3",
        "receive 2",
        "progress 5 placed, 8/16 f05.txt",
        "progress 6 placed, 9/16 f09.txt",
        "progress 7 placed, 10/16 f10.txt",
        "progress 8 placed, 11/16 f11.txt",
        "f12.txt fetched",
        "f13.txt fetched",
        "f14.txt current",
        "f15.txt current",
        "f16.txt current",
        "progress 8 placed, 14/16",
        "receive 3",
        "progress 9 placed, 15/16 f12.txt",
        "progress 10 placed, 16/16 f13.txt",
        "progress 10 placed, 16/16",
    };
    EXPECT_EQ(expected, run.log);
    EXPECT_EQ("bytes of 13\n", tmoxtest::TempDir::read(s.dir.file("f13.txt")));
}

// A bundle goes out ahead only while its frame fits the socket buffers of
// both ends (the server reads it once the reply before it is out): the
// frame's estimate (96 bytes a member and its texts) at 32,768 bytes travels
// ahead, one byte more waits for the reply before it.
TEST(TransferAheadTest, ABundleTooLargeToTravelAheadWaitsForTheReplyBeforeIt) {
    // Eleven members a bundle, each named below a folder path of 2,765 bytes.
    std::string folder = "Main";
    for (int i = 0; i < 11; ++i) folder += "/" + std::string(250, 'a' + i);
    const struct Row {
        const char* what;
        size_t lastName;  // the length of the second bundle's last name (the others 113)
        bool ahead;
    } rows[] = {{"at the limit", 112, true}, {"one byte past it", 113, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::string> extra;
        for (int i = 1; i <= 22; ++i) {
            const size_t length = i <= 11 ? 20 : i < 22 ? 113 : row.lastName;
            std::string name = (i <= 11 ? "a" : "b") + Two(i);
            name += std::string(length - name.size(), 'n');
            extra.insert(extra.end(), {"--line", "file " + folder + "/" + name + " text 1 1000 x\\n"});
        }
        Server s(0, extra);
        ASSERT_TRUE(s.ok) << s.server.error();
        LoggedRun run;
        CMOXGetOptions options = s.Options();
        options.bundleMaxMembers = 10;
        EXPECT_TRUE(run.Get(s, options));
        std::vector<std::string> halves;
        for (const std::string& line : run.log)
            if (line.compare(0, 5, "send ") == 0 || line.compare(0, 8, "receive ") == 0)
                halves.push_back(line);
        EXPECT_EQ(row.ahead ? (std::vector<std::string>{"send 1", "send 2", "receive 1", "receive 2"})
                            : (std::vector<std::string>{"send 1", "receive 1", "send 2", "receive 2"}),
                  halves);
    }
}

// What stops the run while a bundle travels: a bundle that failed as a
// whole, answered while the next one travelled (that one is read and
// dropped, and the failure told once), or a cancel seen by the walk once
// the first bundle went out (it is read and dropped, nothing is placed).
// Nothing more goes out, and the connection stays in step.
TEST(TransferAheadTest, AFailedExchangeOrACancelSendsNothingMore) {
    const struct Row {
        const char* what;
        bool refuseBundles;
        std::vector<std::string> halves;
        int refusals;
    } rows[] = {
        {"a failed exchange", true, {"send 1", "send 2", "receive 1", "receive 2"}, 1},
        {"a cancel", false, {"send 1", "receive 1"}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::string> faults;
        if (row.refuseBundles)
            faults = {"--fault", "error-type=" + std::to_string(CMOXRequestGetFile::kType)};
        Server s(20, faults);
        ASSERT_TRUE(s.ok) << s.server.error();
        LoggedRun run;
        if (!row.refuseBundles)
            run.context.cancelled = [&run] {
                for (const std::string& line : run.log)
                    if (line == "send 1") return true;
                return false;
            };
        EXPECT_FALSE(run.Get(s, s.Options()));
        std::vector<std::string> halves;
        int refusals = 0;
        for (const std::string& line : run.log) {
            if (line.compare(0, 5, "send ") == 0 || line.compare(0, 8, "receive ") == 0)
                halves.push_back(line);
            if (line.compare(0, 8, "refused ") == 0) ++refusals;
        }
        EXPECT_EQ(row.halves, halves);
        EXPECT_EQ(row.refusals, refusals);
        EXPECT_EQ("", tmoxtest::TempDir::read(s.dir.file("f01.txt")));
        // The next request gets its own reply.
        CMOXRequestGetFileList listing;
        listing.m_repository = "Main";
        listing.m_branch = "Main";
        EXPECT_EQ(0, s.comms.ProcessRequest(&listing)) << Text(s.comms.GetLastErrorMessage());
    }
}

// The command line's road: the half that finds the connection gone says so,
// every later half fails without a word. Here the second bundle's send finds
// it, while the first bundle's reply is still owed.
class LosingChannel : public LoggingChannel {
public:
    using LoggingChannel::LoggingChannel;
    bool SendRequest(CZQRequest& request, uint8_t& status, CZQString& errorText, bool bundle) override {
        if (++m_sends < 2 && !m_lost) return LoggingChannel::SendRequest(request, status, errorText, bundle);
        status = kCmdStatusCommunicationError;
        errorText = m_lost ? CZQString() : Z("The connection was closed by the server.");
        m_lost = true;
        return false;
    }
    bool ReceiveReply(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply, uint8_t& status,
                      CZQString& errorText, bool bundle) override {
        if (!m_lost) return LoggingChannel::ReceiveReply(request, reply, status, errorText, bundle);
        reply.reset();
        status = kCmdStatusCommunicationError;
        errorText = CZQString();
        return false;
    }

private:
    int m_sends = 0;
    bool m_lost = false;
};

TEST(TransferAheadTest, ALossFoundBySendingAheadIsToldOnce) {
    Server s(12);
    ASSERT_TRUE(s.ok) << s.server.error();
    LoggedRun run;
    CMOXCommsChannel road(s.comms, nullptr, CMOXCommsChannel::kReceiving);
    LosingChannel losing(road, run.log);
    CMOXTransferEngine engine(losing, run.context);
    EXPECT_FALSE(engine.Get({CZQString("/")}, s.Options()));
    std::vector<std::string> refusals;
    for (const std::string& line : run.log)
        if (line.compare(0, 8, "refused ") == 0) refusals.push_back(line);
    // The first reply's failure is silent (a front end writes nothing for
    // it); the send's text comes after it, once.
    const std::string lost = "refused " + std::to_string(kCmdStatusCommunicationError) + " ";
    EXPECT_EQ((std::vector<std::string>{lost, lost + "The connectio"}), refusals);
}

// A question of the walk (a missing folder) comes once the bundle in flight
// and the files queued after it are placed, and the walk's lines held for
// them are out.
TEST(TransferAheadTest, ABundleInFlightIsDoneBeforeAQuestion) {
    Server s(6, {"--line", "file Main/sub/g.txt text 1 1000 gee\\n"});
    ASSERT_TRUE(s.ok) << s.server.error();
    LoggedRun run;
    std::vector<std::string> atQuestion;
    run.context.askCreateFolder = [&](const CZQString& folder, const CZQString&) {
        atQuestion = run.log;
        run.log.push_back("ask " + Name(folder));
        return CMOXFolderAnswer::kCreate;
    };
    EXPECT_TRUE(run.Get(s, s.Options()));
    ASSERT_FALSE(atQuestion.empty());
    // The bundle in flight and the files queued after it are both placed
    // before the question.
    ASSERT_LE(10u, atQuestion.size());
    const std::vector<std::string> tail(atQuestion.end() - 10, atQuestion.end());
    EXPECT_EQ(
        (std::vector<std::string>{"receive 1", "progress 1 placed, 1/7 f01.txt",
                                  "progress 2 placed, 2/7 f02.txt", "progress 3 placed, 3/7 f03.txt",
                                  "progress 4 placed, 4/7 f04.txt", "f05.txt fetched", "f06.txt fetched",
                                  "receive 2", "progress 5 placed, 5/7 f05.txt", "progress 6 placed, 6/7 f06.txt"}),
        tail);
    EXPECT_EQ("gee\n", tmoxtest::TempDir::read(s.dir.file("sub/g.txt")));
    EXPECT_EQ("bytes of 06\n", tmoxtest::TempDir::read(s.dir.file("f06.txt")));
}

// The two halves of the request step: the object is busy from the first
// request sent until the last reply is in, and the replies come in order,
// the second request sent while the server holds the first reply back (it
// reads the second while the first reply streams) or once the first reply
// has arrived (it stays to be read).
TEST(TransferAheadTest, TheHalvesKeepTheObjectBusyAndRepliesComeInOrder) {
    for (const bool whileHeld : {true, false}) {
        SCOPED_TRACE(whileHeld ? "sent while the first reply is held" : "sent once the first reply arrived");
        tmoxtest::TempDir release;
        std::vector<std::string> extra;
        if (whileHeld)
            extra = {"--fault",
                     "hold=" + std::to_string(CMOXRequestBundledRequests::kType) + ":" + release.file("go")};
        Server s(1, extra);
        ASSERT_TRUE(s.ok) << s.server.error();
        CMOXRequestBundledRequests bundle;
        auto* get = new CMOXRequestGetFile();
        get->m_branch = "Main";
        get->m_filePath = "Main/f01.txt";
        get->SetSessionId(s.comms.GetSessionId());
        get->SetRequestId(CZQRequest::GenerateRequestId());
        get->ValidateRequest();
        bundle.AddRequest(get);
        CMOXRequestGetFileList listing;
        listing.m_repository = "Main";
        listing.m_branch = "Main";
        ASSERT_EQ(0, s.comms.SendRequestAhead(bundle)) << Text(s.comms.GetLastErrorMessage());
        if (!whileHeld)
            while (s.comms.GetSocket()->CheckPendingReadData() == 0) std::this_thread::yield();
        ASSERT_EQ(0, s.comms.SendRequestAhead(listing)) << Text(s.comms.GetLastErrorMessage());
        CMOXRequestGetFileList other;
        EXPECT_EQ(255, s.comms.ProcessRequest(&other));
        if (whileHeld) release.write("go", "");
        CZQRequestResponse* first = nullptr;
        EXPECT_EQ(0, s.comms.ReceiveResponseFor(bundle, first)) << Text(s.comms.GetLastErrorMessage());
        std::unique_ptr<CZQRequestResponse> firstOwned(first);
        auto* answer = dynamic_cast<CMOXRequestBundledRequestsResp*>(first);
        ASSERT_NE(nullptr, answer);
        auto* got = dynamic_cast<CMOXRequestGetFileResp*>(answer->GetResponseAt(1));
        ASSERT_NE(nullptr, got);
        EXPECT_EQ("bytes of 01\n", tmoxtest::TempDir::read(Text(got->GetLocalFilename())));
        EXPECT_EQ(255, s.comms.ProcessRequest(&other));
        CZQRequestResponse* second = nullptr;
        EXPECT_EQ(0, s.comms.ReceiveResponseFor(listing, second)) << Text(s.comms.GetLastErrorMessage());
        std::unique_ptr<CZQRequestResponse> secondOwned(second);
        EXPECT_NE(nullptr, dynamic_cast<CMOXRequestGetFileListResp*>(second));
        // Nothing owed: a receive has nothing to wait for, and the object
        // takes requests again.
        CZQRequestResponse* none = nullptr;
        EXPECT_EQ(255, s.comms.ReceiveResponseFor(listing, none));
        EXPECT_EQ(nullptr, none);
        EXPECT_EQ(0, s.comms.ProcessRequest(&listing)) << Text(s.comms.GetLastErrorMessage());
    }
}

}  // namespace
