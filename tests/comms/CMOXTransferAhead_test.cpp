// A get keeps its next bundle travelling while it places the one before:
// the two halves of the request step on the communications object, the
// order of sends and receives an engine makes, what goes after a failed
// exchange, the bundles done before a question, the questions a forced
// get asks, and the reports in the order of the work done one bundle after
// the other.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXCommsChannel.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/files/CZQFile.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CZQSocket.h"
#include "records/CMOXClientHiddenFile.h"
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

// Folders a, b and c of Main, each a working folder of its own below the
// server's working directory, with the files named (contents "server NAME").
std::vector<std::string> Folders(const tmoxtest::TempDir& dir, const std::vector<std::string>& files) {
    std::vector<std::string> extra;
    for (const char* folder : {"a", "b", "c"})
        extra.insert(extra.end(), {"--line", std::string("workdir ann Main Main/") + folder + " " + dir.file(folder)});
    for (const std::string& f : files)
        extra.insert(extra.end(), {"--line", "file Main/" + f + " text 1 1000 server " + Name(Z(f)) + "\\n"});
    return extra;
}

// A local copy the run has to compare before it is replaced: writable.
void Local(const tmoxtest::TempDir& dir, const std::string& file, const std::string& text, mode_t mode = 0644) {
    ::mkdir(dir.file(file.substr(0, file.find('/'))).c_str(), 0755);
    dir.write(file, text);
    ::chmod(dir.file(file).c_str(), mode);
}

// A local copy as an earlier get left it: recorded in its folder's metadata
// file as an older version, unchanged since (the client's own, which a
// read-only one is replaced unasked; one the metadata does not record is the
// user's, and asked about whatever its mode).
void Recorded(const tmoxtest::TempDir& dir, const std::string& file, const std::string& text, mode_t mode) {
    Local(dir, file, text, mode);
    const std::string folder = file.substr(0, file.find('/'));
    CMOXClientHiddenFile meta(Z(dir.file(folder)));
    if (!meta.DoesHiddenFileExist()) {
        ASSERT_TRUE(meta.CreateHiddenFile("Main", Z("Main/" + folder), "", 0xFFFFFFFFu));
    }
    struct stat st;
    ASSERT_EQ(0, ::stat(dir.file(file).c_str(), &st));
    CZQFile local(Z(dir.file(file)));
    CVRDateTime modified;
    modified.SetDateTimeFromSeconds(static_cast<long>(st.st_mtime));
    const CZQString version("0");
    ASSERT_TRUE(meta.UpdateServerFileInfo(Z(file.substr(file.find('/') + 1)), local.GetCRC32(false, nullptr, nullptr),
                                          modified, &version));
}

// Writable local copies to be compared (asked about when they differ) in
// folders a and c go in one bundle with the plain files of all three
// folders (and, with bundles of four, in two: the second one leaves the
// walk's folder behind); the reports come as they did when each such
// bundle went before the walk left its folder: the questions and lines of a
// folder's copies after the walk's lines of that folder and before the next
// folder's.
TEST(TransferAheadTest, ComparedCopiesGoInOneBundleAcrossFoldersAndReportsKeepTheirOrder) {
    // The files are reported as the walk queues them, or once placed.
    const std::vector<std::string> queued = {
        "progress 0 placed, 0/9",
        "heading Main/a",
        "ask a1.txt",
        "a1.txt fetched",
        "a2.txt current",
        "ask a3.txt",
        "a3.txt skipped",
        "progress 1 placed, 1/9 a1.txt",
        "heading Main/b",
        "b1.txt fetched",
        "b2.txt fetched",
        "heading Main/c",
        "c1.txt fetched",
        "c3.txt fetched",
        "c4.txt fetched",
        "ask c2.txt",
        "c2.txt fetched",
        "progress 2 placed, 2/9 b1.txt",
        "progress 3 placed, 3/9 b2.txt",
        "progress 4 placed, 4/9 c1.txt",
        "progress 5 placed, 5/9 c2.txt",
        "progress 6 placed, 6/9 c3.txt",
        "progress 7 placed, 7/9 c4.txt",
        "progress 7 placed, 7/9",
    };
    const std::vector<std::string> placed = {
        "progress 0 placed, 0/9",
        "heading Main/a",
        "ask a1.txt",
        "a2.txt current",
        "ask a3.txt",
        "a3.txt skipped",
        "a1.txt fetched",
        "progress 1 placed, 1/9 a1.txt",
        "heading Main/c",
        "ask c2.txt",
        "heading Main/b",
        "b1.txt fetched",
        "progress 2 placed, 2/9 b1.txt",
        "b2.txt fetched",
        "progress 3 placed, 3/9 b2.txt",
        "heading Main/c",
        "c1.txt fetched",
        "progress 4 placed, 4/9 c1.txt",
        "c2.txt fetched",
        "progress 5 placed, 5/9 c2.txt",
        "c3.txt fetched",
        "progress 6 placed, 6/9 c3.txt",
        "c4.txt fetched",
        "progress 7 placed, 7/9 c4.txt",
        "progress 7 placed, 7/9",
    };
    const struct Row {
        uint32_t maxMembers;
        bool reportWhenPlaced;
        int sends;  // when each bundle ended at a folder of compared copies: 2, 2 and 3
        const std::vector<std::string>& lines;
    } rows[] = {{43, false, 1, queued}, {43, true, 1, placed}, {3, true, 3, placed}};
    for (const Row& row : rows) {
        SCOPED_TRACE("bundles of " + std::to_string(row.maxMembers + 1) + (row.reportWhenPlaced ? ", reported when placed" : ""));
        tmoxtest::TempDir dir;
        Server s(0, Folders(dir, {"a/a1.txt", "a/a2.txt", "a/a3.txt", "b/b1.txt", "b/b2.txt", "c/c1.txt", "c/c2.txt",
                                  "c/c3.txt", "c/c4.txt"}));
        ASSERT_TRUE(s.ok) << s.server.error();
        Local(dir, "a/a1.txt", "mine\n");
        Local(dir, "a/a2.txt", "server a2.txt\n");
        Local(dir, "a/a3.txt", "mine too\n");
        Recorded(dir, "b/b1.txt", "old\n", 0444);
        Local(dir, "c/c2.txt", "mine\n");
        LoggedRun run;
        run.context.ask = [&run](CMOXTransferAsk, const CZQString& path) {
            run.log.push_back("ask " + Name(path));
            return Name(path) != "a3.txt";
        };
        CMOXGetOptions options = s.Options();
        options.localDirectory = Z(dir.path());
        options.bundleMaxMembers = row.maxMembers;
        options.reportWhenPlaced = row.reportWhenPlaced;
        EXPECT_TRUE(run.Get(s, options));
        std::vector<std::string> lines;
        int sends = 0;
        for (const std::string& line : run.log) {
            if (line.compare(0, 5, "send ") == 0) ++sends;
            if (line.compare(0, 5, "send ") == 0 || line.compare(0, 8, "receive ") == 0) continue;
            lines.push_back(line);
        }
        EXPECT_EQ(row.lines, lines);
        EXPECT_EQ(row.sends, sends);
        EXPECT_EQ("server a1.txt\n", tmoxtest::TempDir::read(dir.file("a/a1.txt")));
        EXPECT_EQ("mine too\n", tmoxtest::TempDir::read(dir.file("a/a3.txt")));
        EXPECT_EQ("server b1.txt\n", tmoxtest::TempDir::read(dir.file("b/b1.txt")));
        EXPECT_EQ("server c2.txt\n", tmoxtest::TempDir::read(dir.file("c/c2.txt")));
        EXPECT_EQ("server c4.txt\n", tmoxtest::TempDir::read(dir.file("c/c4.txt")));
    }
}

// Runs `change` once, before the first reply is received: after the walk
// looked at every local copy of the first bundle, before any is placed.
class ChangingChannel : public LoggingChannel {
public:
    ChangingChannel(CMOXTransferChannel& inner, std::vector<std::string>& log, std::function<void()> change)
        : LoggingChannel(inner, log), m_change(std::move(change)) {}
    bool ReceiveReply(CZQRequest& request, std::unique_ptr<CZQRequestResponse>& reply, uint8_t& status,
                      CZQString& errorText, bool bundle) override {
        if (m_change) {
            m_change();
            m_change = nullptr;
        }
        return LoggingChannel::ReceiveReply(request, reply, status, errorText, bundle);
    }

private:
    std::function<void()> m_change;
};

// A get over a copy its owner could not read (mode 0200 or 0000) leaves the
// fetched file readable by its owner, with the old copy's mode less the write
// bits otherwise; a copy the user edited and keeps (answered no) stays as
// they left it, its contents and mode.
TEST(TransferAheadTest, AGetOverACopyItsOwnerCouldNotReadLeavesItReadable) {
    const struct Row {
        mode_t mode;
        bool edited;
        mode_t placed;  // of the file afterwards
    } rows[] = {
        {0644, false, 0444}, {0444, false, 0444}, {0200, false, 0400}, {0000, false, 0400},
        {0644, true, 0644},  {0444, true, 0444},  {0200, true, 0200},  {0000, true, 0000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.mode) + (row.edited ? " (octal), edited" : " (octal), as fetched"));
        tmoxtest::TempDir dir;
        Server s(0, Folders(dir, {"a/x.txt"}));
        ASSERT_TRUE(s.ok) << s.server.error();
        // An edited copy is the user's (not as the last get left it).
        if (row.edited)
            Local(dir, "a/x.txt", "edited\n", row.mode);
        else
            Recorded(dir, "a/x.txt", "mine\n", row.mode);
        LoggedRun run;
        run.context.ask = [&](CMOXTransferAsk, const CZQString&) { return !row.edited; };
        CMOXGetOptions options = s.Options();
        options.localDirectory = Z(dir.path());
        const bool ok = run.Get(s, options);
        const std::string x = dir.file("a/x.txt");
        struct stat st;
        ASSERT_EQ(0, ::stat(x.c_str(), &st));
        EXPECT_EQ(row.placed, st.st_mode & 07777);
        ::chmod(x.c_str(), 0644);
        if (row.edited) {
            EXPECT_EQ("edited\n", tmoxtest::TempDir::read(x));
        } else {
            EXPECT_TRUE(ok);
            EXPECT_EQ("server x.txt\n", tmoxtest::TempDir::read(x));
        }
    }
}

// A get run by root over another user's copy leaves the fetched file that
// user's, in that user's group, with the mode a get gives it, whether the
// copy was read-only or writable, edited (and replaced when asked) or not.
TEST(TransferAheadTest, AGetByRootKeepsTheOwnerAndGroupOfTheCopyItReplaces) {
    if (::geteuid() != 0) GTEST_SKIP() << "making another user's file needs root";
    const struct Row {
        mode_t mode;
        bool edited;
        mode_t placed;
    } rows[] = {{0444, false, 0444}, {0644, false, 0444}, {0644, true, 0444}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.mode) + (row.edited ? " (octal), edited" : " (octal), as fetched"));
        tmoxtest::TempDir dir;
        Server s(0, Folders(dir, {"a/x.txt"}));
        ASSERT_TRUE(s.ok) << s.server.error();
        if (row.edited)
            Local(dir, "a/x.txt", "edited\n", row.mode);
        else
            Recorded(dir, "a/x.txt", "mine\n", row.mode);
        const std::string x = dir.file("a/x.txt");
        ASSERT_EQ(0, ::chown(x.c_str(), 65534, 65534));
        LoggedRun run;
        run.context.ask = [&](CMOXTransferAsk, const CZQString&) { return true; };
        CMOXGetOptions options = s.Options();
        options.localDirectory = Z(dir.path());
        EXPECT_TRUE(run.Get(s, options));
        struct stat st;
        ASSERT_EQ(0, ::stat(x.c_str(), &st));
        EXPECT_EQ(65534u, st.st_uid);
        EXPECT_EQ(65534u, st.st_gid);
        EXPECT_EQ(row.placed, st.st_mode & 07777);
        EXPECT_EQ("server x.txt\n", tmoxtest::TempDir::read(x));
    }
}

// A local copy the user changes between the walk's look and its placing
// (while its bundle travels, or while the run asks about it) is left as
// the user made it, reported as skipped and not asked about afterwards; an
// unchanged one is replaced. Read-only copies are replaced without a
// question, writable ones compared and asked about first; the file of the
// next folder, in the same bundle, is placed in every row. Every row is
// run again forced, as the desktop's Get sends "Force file retrieval"
// (force, without replacing local copies unasked): each copy is fetched
// again, and one the user changes meanwhile is kept all the same.
TEST(TransferAheadTest, ALocalCopyChangedBeforeItIsPlacedSurvives) {
    enum Change { kNone, kEdited, kModeFlipped, kDeleted, kFolder, kLink };
    enum When { kInFlight, kAsked };
    const struct Row {
        mode_t mode;  // of the local copy when the walk looks
        Change change;
        When when;
    } rows[] = {
        {0444, kNone, kInFlight},  {0444, kEdited, kInFlight}, {0444, kModeFlipped, kInFlight},
        {0444, kDeleted, kInFlight}, {0444, kFolder, kInFlight}, {0444, kLink, kInFlight},
        {0644, kNone, kInFlight},  {0644, kEdited, kInFlight}, {0644, kModeFlipped, kInFlight},
        {0644, kDeleted, kInFlight}, {0644, kFolder, kInFlight}, {0644, kLink, kInFlight},
        {0644, kEdited, kAsked},   {0644, kModeFlipped, kAsked}, {0644, kDeleted, kAsked},
        {0644, kFolder, kAsked},   {0644, kLink, kAsked},
    };
    static const char* const kChanges[] = {"unchanged", "edited", "mode flipped", "deleted", "a folder", "a link"};
    constexpr size_t kRows = sizeof rows / sizeof rows[0];
    for (size_t round = 0; round < 2 * kRows; ++round) {
        const bool force = round >= kRows;
        const Row& row = rows[round % kRows];
        SCOPED_TRACE(std::string(force ? "forced, " : "") + (row.mode == 0444 ? "read-only, " : "writable, ") +
                     kChanges[row.change] + (row.when == kAsked ? " while asked" : " while in flight"));
        tmoxtest::TempDir dir;
        Server s(0, Folders(dir, {"a/x.txt", "b/y.txt"}));
        ASSERT_TRUE(s.ok) << s.server.error();
        if (row.mode == 0444)
            Recorded(dir, "a/x.txt", "mine\n", row.mode);
        else
            Local(dir, "a/x.txt", "mine\n", row.mode);
        const std::string x = dir.file("a/x.txt");
        auto change = [&] {
            switch (row.change) {
                case kNone:
                    break;
                case kEdited:
                    ::chmod(x.c_str(), 0644);
                    dir.write("a/x.txt", "edited\n");
                    ::chmod(x.c_str(), row.mode);
                    break;
                case kModeFlipped:
                    ::chmod(x.c_str(), row.mode ^ 0200);
                    break;
                case kDeleted:
                    ::unlink(x.c_str());
                    break;
                case kFolder:
                    ::unlink(x.c_str());
                    ::mkdir(x.c_str(), 0755);
                    dir.write("a/x.txt/keep.txt", "kept\n");
                    break;
                case kLink:
                    ::unlink(x.c_str());
                    dir.write("a/other.txt", "other\n");
                    ::symlink("other.txt", x.c_str());
                    break;
            }
        };
        LoggedRun run;
        run.context.ask = [&](CMOXTransferAsk, const CZQString& path) {
            run.log.push_back("ask " + Name(path));
            if (row.when == kAsked) change();
            return true;
        };
        CMOXGetOptions options = s.Options();
        options.localDirectory = Z(dir.path());
        options.reportWhenPlaced = true;
        options.force = force;
        CMOXCommsChannel road(s.comms, nullptr, CMOXCommsChannel::kReceiving);
        ChangingChannel changing(road, run.log, row.when == kInFlight ? std::function<void()>(change) : nullptr);
        CMOXTransferEngine engine(changing, run.context);
        // A copy left as the user made it is one the run did not bring: it fails.
        EXPECT_EQ(row.change == kNone, engine.Get({CZQString("/")}, options));
        std::vector<std::string> lines;
        int sends = 0;
        for (const std::string& line : run.log) {
            if (line.compare(0, 5, "send ") == 0) ++sends;
            if (line.find(".txt") != std::string::npos && line.compare(0, 9, "progress ") != 0) lines.push_back(line);
        }
        EXPECT_EQ(1, sends);
        const bool asked = row.mode == 0644 && (row.change == kNone || row.when == kAsked);
        std::vector<std::string> expected;
        if (asked) expected.push_back("ask x.txt");
        expected.push_back(row.change == kNone ? "x.txt fetched" : "x.txt skipped");
        expected.push_back("y.txt fetched");
        EXPECT_EQ(expected, lines);
        EXPECT_EQ("server y.txt\n", tmoxtest::TempDir::read(dir.file("b/y.txt")));
        struct stat st;
        const bool there = ::lstat(x.c_str(), &st) == 0;
        EXPECT_EQ(row.change != kDeleted, there);
        char target[64] = {0};
        switch (row.change) {
            case kNone:
                EXPECT_EQ("server x.txt\n", tmoxtest::TempDir::read(x));
                break;
            case kEdited:
                EXPECT_EQ("edited\n", tmoxtest::TempDir::read(x));
                EXPECT_EQ(row.mode, st.st_mode & 07777);
                break;
            case kModeFlipped:
                EXPECT_EQ("mine\n", tmoxtest::TempDir::read(x));
                EXPECT_EQ(row.mode ^ 0200, st.st_mode & 07777);
                break;
            case kDeleted:
                break;
            case kFolder:
                EXPECT_TRUE(S_ISDIR(st.st_mode));
                EXPECT_EQ("kept\n", tmoxtest::TempDir::read(dir.file("a/x.txt/keep.txt")));
                break;
            case kLink:
                EXPECT_TRUE(S_ISLNK(st.st_mode));
                EXPECT_GT(::readlink(x.c_str(), target, sizeof target - 1), 0);
                EXPECT_STREQ("other.txt", target);
                EXPECT_EQ("other\n", tmoxtest::TempDir::read(dir.file("a/other.txt")));
                break;
        }
        ::chmod(x.c_str(), 0644);
    }
}

// In a working folder, a local file or link the metadata does not record is
// the user's whatever its mode: the engine asks about it as about a writable
// copy, and a No keeps it; a recorded, unchanged read-only copy beside it is
// replaced unasked.
TEST(TransferAheadTest, TheUsersUnrecordedFileOrLinkIsAskedAboutAndANoKeepsIt) {
    tmoxtest::TempDir dir;
    Server s(0, Folders(dir, {"a/ro.txt", "a/rw.txt", "a/ln.txt", "a/mine.txt"}));
    ASSERT_TRUE(s.ok) << s.server.error();
    Local(dir, "a/ro.txt", "the user's\n", 0444);
    Local(dir, "a/rw.txt", "the user's\n", 0644);
    ASSERT_EQ(0, ::symlink("../elsewhere", dir.file("a/ln.txt").c_str()));
    Recorded(dir, "a/mine.txt", "old\n", 0444);
    LoggedRun run;
    run.context.ask = [&run](CMOXTransferAsk question, const CZQString& path) {
        run.log.push_back("ask " + Name(path) + (question == CMOXTransferAsk::kReplaceWritable ? " writable" : ""));
        return false;
    };
    CMOXGetOptions options = s.Options();
    options.localDirectory = Z(dir.path());
    options.reportWhenPlaced = true;
    EXPECT_TRUE(run.Get(s, options));
    std::vector<std::string> asked;
    for (const std::string& line : run.log)
        if (line.compare(0, 4, "ask ") == 0) asked.push_back(line);
    EXPECT_EQ((std::vector<std::string>{"ask ro.txt writable", "ask rw.txt writable", "ask ln.txt writable"}), asked);
    EXPECT_EQ("the user's\n", tmoxtest::TempDir::read(dir.file("a/ro.txt")));
    EXPECT_EQ("the user's\n", tmoxtest::TempDir::read(dir.file("a/rw.txt")));
    char target[64] = {0};
    EXPECT_GT(::readlink(dir.file("a/ln.txt").c_str(), target, sizeof target - 1), 0);
    EXPECT_STREQ("../elsewhere", target);
    EXPECT_EQ("server mine.txt\n", tmoxtest::TempDir::read(dir.file("a/mine.txt")));
}

// A forced get fetches every listed file again, current or not, but a local
// copy that is writable or edited still follows the overwrite option: Prompt
// asks (modified when edited, also in the second its line records), the
// answer decides, Skip keeps it as the user left it, Replace replaces it; an
// unedited read-only copy is replaced unasked. When the caller has force
// replace local copies too (the command line's -f), nothing is asked.
TEST(TransferAheadTest, AForcedGetAsksAboutWritableAndEditedCopiesByTheOverwriteOption) {
    enum State { kReadOnly, kWritable, kWritableEdited, kReadOnlyEdited, kEditedInItsSecond };
    static const char* const kStates[] = {"read-only, unedited", "writable, unedited", "writable, edited",
                                          "read-only, edited", "read-only, edited in its line's second"};
    static const char* const kPolicies[] = {"prompt", "replace", "skip"};
    const struct Row {
        State state;
        WritableFileOperation policy;
        bool answer;        // to a question
        bool replaces;      // force replaces local copies too
        const char* asked;  // "": none
        bool replaced;
    } rows[] = {
        {kReadOnly, kWritableFilePrompt, false, false, "", true},
        {kReadOnly, kWritableFileSkip, false, false, "", true},
        {kWritable, kWritableFilePrompt, false, false, "ask x.txt writable", false},
        {kWritable, kWritableFilePrompt, true, false, "ask x.txt writable", true},
        {kWritable, kWritableFileReplace, false, false, "", true},
        {kWritable, kWritableFileSkip, true, false, "", false},
        {kWritableEdited, kWritableFilePrompt, false, false, "ask x.txt modified", false},
        {kWritableEdited, kWritableFilePrompt, true, false, "ask x.txt modified", true},
        {kWritableEdited, kWritableFileReplace, false, false, "", true},
        {kWritableEdited, kWritableFileSkip, true, false, "", false},
        {kReadOnlyEdited, kWritableFilePrompt, false, false, "ask x.txt modified", false},
        {kReadOnlyEdited, kWritableFileSkip, true, false, "", false},
        {kReadOnlyEdited, kWritableFileReplace, false, false, "", true},
        {kEditedInItsSecond, kWritableFilePrompt, false, false, "ask x.txt modified", false},
        {kEditedInItsSecond, kWritableFileSkip, true, false, "", false},
        // The command line's -f.
        {kWritableEdited, kWritableFilePrompt, false, true, "", true},
        {kReadOnlyEdited, kWritableFilePrompt, false, true, "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(kStates[row.state]) + ", " + kPolicies[row.policy] +
                     (row.answer ? ", yes" : ", no") + (row.replaces ? ", force replaces" : ""));
        tmoxtest::TempDir dir;
        Server s(0, Folders(dir, {"a/x.txt"}));
        ASSERT_TRUE(s.ok) << s.server.error();
        // Got before: the server's bytes, recorded at the server's version.
        const std::string x = dir.file("a/x.txt");
        Local(dir, "a/x.txt", "server x.txt\n", 0444);
        {
            CMOXClientHiddenFile meta(Z(dir.file("a")));
            ASSERT_TRUE(meta.CreateHiddenFile("Main", "Main/a", "", 0xFFFFFFFFu));
            struct stat st;
            ASSERT_EQ(0, ::stat(x.c_str(), &st));
            CZQFile local(Z(x));
            CVRDateTime modified;
            modified.SetDateTimeFromSeconds(static_cast<long>(st.st_mtime));
            const CZQString version("1");
            ASSERT_TRUE(meta.UpdateServerFileInfo("x.txt", local.GetCRC32(false, nullptr, nullptr), modified,
                                                  &version));
            const bool edited = row.state == kWritableEdited || row.state == kReadOnlyEdited ||
                                row.state == kEditedInItsSecond;
            if (edited) {
                ::chmod(x.c_str(), 0644);
                dir.write("a/x.txt", "the user's x.txt\n");
                // An edit in the second its line records, or long after.
                const struct timespec when = row.state == kEditedInItsSecond
                                                 ? timespec{st.st_mtime, 500000000}
                                                 : timespec{st.st_mtime - 5000, 0};
                const struct timespec times[2] = {when, when};
                ASSERT_EQ(0, ::utimensat(AT_FDCWD, x.c_str(), times, 0));
            }
            const bool writable = row.state == kWritable || row.state == kWritableEdited;
            ::chmod(x.c_str(), writable ? 0644 : 0444);
        }
        struct stat before;
        ASSERT_EQ(0, ::stat(x.c_str(), &before));
        const std::string bytes = tmoxtest::TempDir::read(x);
        LoggedRun run;
        run.context.ask = [&run, &row](CMOXTransferAsk question, const CZQString& path) {
            run.log.push_back("ask " + Name(path) +
                              (question == CMOXTransferAsk::kReplaceModified ? " modified" : " writable"));
            return row.answer;
        };
        CMOXGetOptions options = s.Options();
        options.localDirectory = Z(dir.path());
        options.force = true;
        options.forceReplacesLocalCopies = row.replaces;
        options.writable = row.policy;
        EXPECT_TRUE(run.Get(s, options));
        std::vector<std::string> asked;
        for (const std::string& line : run.log)
            if (line.compare(0, 4, "ask ") == 0) asked.push_back(line);
        EXPECT_EQ(*row.asked ? std::vector<std::string>{row.asked} : std::vector<std::string>{}, asked);
        struct stat after;
        ASSERT_EQ(0, ::stat(x.c_str(), &after));
        if (row.replaced) {
            // Placed anew, read-only.
            EXPECT_EQ("server x.txt\n", tmoxtest::TempDir::read(x));
            EXPECT_NE(before.st_ino, after.st_ino);
            EXPECT_EQ(0444, after.st_mode & 0777);
        } else {
            // The user's copy as it was.
            EXPECT_EQ(bytes, tmoxtest::TempDir::read(x));
            EXPECT_EQ(before.st_ino, after.st_ino);
            EXPECT_EQ(before.st_mode, after.st_mode);
            EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
            EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
        }
        ::chmod(x.c_str(), 0644);
    }
}

// A folder moved aside and replaced by a link to another folder while its
// bundle travels: nothing reaches the other folder, nor the folder moved
// aside (where the walk checked it): a new file is not placed there, and a
// local copy there (read-only, replaced without a question) stays as the
// user left it. Each is said to be skipped, the run fails, and the other
// folders are got.
TEST(TransferAheadTest, AFolderReplacedByALinkWhileItsBundleTravelsGetsNothingThroughIt) {
    for (bool copyThere : {false, true}) {
        SCOPED_TRACE(copyThere ? "a read-only local copy" : "a new file");
        tmoxtest::TempDir dir, outside;
        Server s(0, Folders(dir, {"a/x.txt", "b/y.txt"}));
        ASSERT_TRUE(s.ok) << s.server.error();
        ::mkdir(dir.file("a").c_str(), 0755);
        dir.write("a/mine.txt", "my work\n");
        if (copyThere) Recorded(dir, "a/x.txt", "old\n", 0444);
        const std::string a = dir.file("a"), moved = dir.file("a.moved");
        LoggedRun run;
        CMOXGetOptions options = s.Options();
        options.localDirectory = Z(dir.path());
        CMOXCommsChannel road(s.comms, nullptr, CMOXCommsChannel::kReceiving);
        ChangingChannel changing(road, run.log, [&] {
            EXPECT_EQ(0, ::rename(a.c_str(), moved.c_str()));
            EXPECT_EQ(0, ::symlink(outside.path().c_str(), a.c_str()));
        });
        CMOXTransferEngine engine(changing, run.context);
        EXPECT_FALSE(engine.Get({CZQString("/")}, options));
        EXPECT_TRUE(tmoxtest::Names(outside.path()).empty());
        EXPECT_EQ("my work\n", tmoxtest::TempDir::read(moved + "/mine.txt"));
        EXPECT_EQ(copyThere ? "old\n" : "", tmoxtest::TempDir::read(moved + "/x.txt"));
        EXPECT_EQ(copyThere ? (std::vector<std::string>{".MyMOXServerInfo", "mine.txt", "x.txt"})
                            : (std::vector<std::string>{".MyMOXServerInfo", "mine.txt"}),
                  tmoxtest::Names(moved));
        EXPECT_NE(run.log.end(), std::find(run.log.begin(), run.log.end(), "x.txt skipped"));
        EXPECT_EQ("server y.txt\n", tmoxtest::TempDir::read(dir.file("b/y.txt")));
        ::chmod((moved + "/x.txt").c_str(), 0644);
    }
}

// A cancel while a bundle of compared copies goes on past their folder:
// nothing more is sent or asked, no local file changes, and the lines the
// walk gave for the later folders meanwhile still go out, once.
TEST(TransferAheadTest, ACancelWhileABundleGoesOnPastFoldersKeepsTheWalksLines) {
    tmoxtest::TempDir dir;
    Server s(0, Folders(dir, {"a/a1.txt", "b/b1.txt", "b/b2.txt", "c/c1.txt"}));
    ASSERT_TRUE(s.ok) << s.server.error();
    Local(dir, "a/a1.txt", "mine\n");
    LoggedRun run;
    run.context.ask = [&run](CMOXTransferAsk, const CZQString& path) {
        run.log.push_back("ask " + Name(path));
        return true;
    };
    // The walk makes folder c when it gets there.
    const std::string c = dir.file("c");
    run.context.cancelled = [&c] { return ::access(c.c_str(), F_OK) == 0; };
    CMOXGetOptions options = s.Options();
    options.localDirectory = Z(dir.path());
    EXPECT_FALSE(run.Get(s, options));
    const std::vector<std::string> expected = {"progress 0 placed, 0/4", "heading Main/a", "heading Main/b",
                                               "b1.txt fetched",         "b2.txt fetched", "progress 0 placed, 0/4"};
    EXPECT_EQ(expected, run.log);
    EXPECT_EQ("mine\n", tmoxtest::TempDir::read(dir.file("a/a1.txt")));
    EXPECT_NE(0, ::access(dir.file("b/b1.txt").c_str(), F_OK));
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
