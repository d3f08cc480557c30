// The communications object against the development server: connect and
// logon, use counts, delayed disconnect, the request step's rules.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <cerrno>
#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXGetRun.h"
#include "comms/MOXServerProgress.h"
#include "comms/VRExternalAuth.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "records/CMOXBranch.h"
#include "records/CMOXDefaultUserOptions.h"
#include "records/CMOXNewSecurity.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestGetUserSummaryList.h"
#include "protocol/CMOXRequestLogon.h"
#include "protocol/CZQRequestGen.h"
#include "protocol/CMOXRequestServerAdmin.h"
#include "protocol/CMOXRequestSession.h"
#include "protocol/CVRPublicKeyCrypt.h"
#include "protocol/CZQRequestConnect.h"
#include "protocol/CZQRequestStatusResponse.h"
#include "protocol/CZQSocket.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Exposes the common operation pattern for a request of the test's choice.
class TestComms : public CMOXComms {
public:
    using CMOXComms::CMOXComms;
    template <class Reply>
    uint8_t Run(CZQRequest& request, CZQString* text = nullptr) {
        return RunOperation<Reply>(request, [text](Reply& reply) {
            if (text) *text = reply.GetErrorTextRef();
            return CMOXCommsStatus::kOK;
        });
    }
};

// A progress display that records what the callback showed.
class FakeProgress : public CMOXProgressTarget {
public:
    void SetLabelText(const CZQString& text) override { labels.push_back(Text(text)); }
    int Minimum() const override { return minimum; }
    int Maximum() const override { return maximum; }
    int Value() const override { return value; }
    void SetRange(int lo, int hi) override {
        minimum = lo;
        maximum = hi;
    }
    void SetValue(int v) override { value = v; }
    bool WasCancelled() const override { return cancelled; }
    bool IsVisible() const override { return visible; }
    void Show() override { visible = true; }
    void ProcessEvents() override {
        ++events;
        if (onEvents) onEvents();
    }

    std::vector<std::string> labels;
    int minimum = 0, maximum = 10, value = 0, events = 0;
    bool cancelled = false, visible = false;
    std::function<void()> onEvents;
};

// The application's override cursors, as a stack depth (taking one off an
// empty stack does nothing, as in the desktop client).
class FakeWaitCursor : public CMOXWaitCursor {
public:
    bool IsOverrideActive() const override { return depth > 0; }
    bool SetWaitCursor() override {
        ++depth;
        ++sets;
        if (depth > peak) peak = depth;
        return true;
    }
    void RestoreOverrideCursor() override {
        if (depth > 0) --depth;
    }
    int depth = 0, peak = 0, sets = 0;
};

class CommsTest : public ::testing::Test {
protected:
    void Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--user", "ann:secret"};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_server.Start(args)) << m_server.error();
        m_comms.SetReplyWaitSeconds(10);
        ASSERT_EQ(0, m_comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret",
                                                     "tests", false, false, false));
    }

    tmoxtest::DevServer m_server;
    TestComms m_comms;
};

// The console's judgement of a whole reply, row by row: one that answers
// another request (another id or type) is never taken for the answer.
TEST(ConsoleReplyJudge, TypeIdAndFailureFlag) {
    CMOXRequestGetBranchProperties request;
    request.SetRequestId(77);
    struct Row {
        const char* what;
        uint16_t type;
        uint32_t id;
        bool flagged;
        uint8_t status;
        CMOXConsoleVerdict failure;
        uint8_t judgedStatus;
        const char* text;
    } rows[] = {
        {"its reply", 1606, 77, false, 0, CMOXConsoleVerdict::kAnswers, 0, ""},
        {"another id", 1606, 78, false, 0, CMOXConsoleVerdict::kNotForRequest, 16, ""},
        {"another type", 1607, 77, false, 0, CMOXConsoleVerdict::kNotForRequest, 16, ""},
        {"refused", 1606, 77, true, 45, CMOXConsoleVerdict::kRefused, 45, "No such branch"},
        {"refused under another type", 1, 77, true, 17, CMOXConsoleVerdict::kRefused, 17, "Not logged in"},
    };
    for (const Row& row : rows) {
        CZQRequestResponse reply(row.type);
        reply.SetRequestId(row.id);
        reply.AddRequestFlags(CZQReqBuffer::kFlagResponse);
        if (row.flagged) {
            reply.AddRequestFlags(CZQReqBuffer::kFlagFailure);
            reply.SetCommandStatus(row.status);
            reply.SetErrorText(row.text);
        }
        uint8_t status = 0;
        CZQString text;
        EXPECT_EQ(row.failure, CMOXComms::JudgeConsoleReply(request, reply, status, text)) << row.what;
        EXPECT_EQ(row.judgedStatus, status) << row.what;
        EXPECT_EQ(row.text, tmoxtest::Text(text)) << row.what;
    }
}

TEST(CommsParameters, CheckGivesTheFirstMissingValue) {
    struct Row {
        const char* address;
        int64_t port;
        const char* user;
        const char* password;
        bool sso;
        bool exAuth;
        uint8_t status;
    } rows[] = {
        {"", 7000, "ann", "pw", false, false, 2},    {"host", 0, "ann", "pw", false, false, 11},
        {"host", 1, "ann", "pw", false, false, 0},   {"host", 7000, "", "", false, false, 3},
        {"host", 7000, "", "pw", false, false, 0},   {"host", 7000, "", "", true, false, 0},
        {"host", 7000, "", "", false, true, 0},      {"host", -1, "", "", false, false, 11},
    };
    for (const Row& r : rows) {
        CMOXComms comms;
        EXPECT_EQ(r.status, comms.SetConnectionParameters(r.address, r.port, CZQString(), r.user, r.password,
                                                          CZQString(), r.sso, r.exAuth, false))
            << r.address << " " << r.port;
        EXPECT_EQ(r.status, comms.ValidateConnectionParameters());
    }
}

TEST(CommsBundles, ShortReplyNamesHowManyWereAnswered) {
    struct Row {
        uint32_t answered;
        uint32_t sent;
        uint8_t status;
        const char* text;
    } rows[] = {
        {3, 3, 0, ""},
        {2, 3, 16, "The server answered 2 of the 3 shelved files to remove."},
        {0, 3, 16, "The server answered 0 of the 3 shelved files to remove."},
        {4, 3, 0, ""},
        {0, 0, 0, ""},
    };
    for (const Row& r : rows) {
        CMOXRequestBundledRequestsResp reply;
        for (uint32_t i = 0; i < r.answered; ++i) reply.AddResponse(new CZQRequestResponse());
        const CMOXResult result = CMOXComms::ShortBundleReply(reply, r.sent, "shelved files to remove.");
        EXPECT_EQ(r.status, result.status) << r.answered << " of " << r.sent;
        EXPECT_EQ(r.text, Text(result.text)) << r.answered << " of " << r.sent;
        EXPECT_TRUE(result.path.IsEmpty());
    }
}

TEST_F(CommsTest, ConnectReusesTheSessionAndCountsUses) {
    Start();
    ASSERT_EQ(0, m_comms.ServerConnect(false)) << Text(m_comms.GetLastErrorMessage());
    EXPECT_TRUE(m_comms.IsLoggedOn());
    EXPECT_EQ(1, m_comms.GetUseCount());
    const uint32_t session = m_comms.GetSessionId();
    EXPECT_NE(0xFFFFFFFFu, session);
    ASSERT_EQ(0, m_comms.ServerConnect(false));
    EXPECT_EQ(2, m_comms.GetUseCount());
    EXPECT_EQ(session, m_comms.GetSessionId());

    CZQRequestGetAboutText about;
    CZQString text;
    EXPECT_EQ(0, m_comms.Run<CZQRequestGetAboutTextResp>(about));
    EXPECT_EQ(2, m_comms.GetUseCount());

    EXPECT_EQ(0, m_comms.ServerDisconnect(false));
    EXPECT_TRUE(m_comms.IsConnected());
    EXPECT_EQ(0, m_comms.ServerDisconnect(false));
    EXPECT_FALSE(m_comms.IsConnected());
    EXPECT_EQ(0, m_comms.GetUseCount());
    EXPECT_EQ(0xFFFFFFFFu, m_comms.GetSessionId());
    // The login lasts past the connection's close, until a logout or the
    // next attempt: a later use connects again on demand.
    EXPECT_TRUE(m_comms.IsLoggedOn());

    // A forced connect replaces a live session.
    ASSERT_EQ(0, m_comms.ServerConnect(false));
    const uint32_t first = m_comms.GetSessionId();
    ASSERT_EQ(0, m_comms.ServerConnect(true));
    EXPECT_NE(first, m_comms.GetSessionId());
    EXPECT_EQ(1, m_comms.GetUseCount());
}

// The logon names the machine by the name the front end gave (the user's
// override host name on the desktop), this computer's own name without one:
// the name the working-folder and changelist queries use too.
TEST(CommsLogonHost, TheLogonCarriesTheClientsMachineName) {
    char host[256] = {0};
    ASSERT_EQ(0, ::gethostname(host, sizeof host - 1));
    const struct {
        const char* description;
        std::string sent;
    } rows[] = {
        {"override-host", "override-host"},
        {"", host},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.description);
        tmoxtest::RequestRecord record;
        tmoxtest::DevServer server;
        std::vector<std::string> args = {"--user", "ann:secret"};
        for (const std::string& a : record.ServerArgs()) args.push_back(a);
        ASSERT_TRUE(server.Start(args)) << server.error();
        CMOXComms comms;
        comms.SetReplyWaitSeconds(10);
        ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret",
                                                   CZQString(r.description), false, false, false));
        ASSERT_EQ(0, comms.ServerConnect(false)) << Text(comms.GetLastErrorMessage());
        comms.ServerDisconnect(false);
        CMOXRequestCompleteLogon logon;
        ASSERT_TRUE(record.ReadLast(CMOXRequestCompleteLogon::kType, logon));
        EXPECT_EQ(r.sent, Text(logon.m_hostName));
    }
}

TEST_F(CommsTest, LogonFailuresKeepTheServersStatusAndText) {
    Start();
    struct Row {
        const char* address;
        int64_t port;
        const char* user;
        const char* password;
        uint8_t status;
    } rows[] = {
        {"127.0.0.1", m_server.port(), "ann", "wrong", 4},
        {"127.0.0.1", m_server.port(), "bob", "secret", 3},
        {"127.0.0.1", 1, "ann", "secret", 9},
        {"", m_server.port(), "ann", "secret", 2},
    };
    for (const Row& r : rows) {
        CMOXComms comms;
        comms.SetConnectionParameters(r.address, r.port, CZQString(), r.user, r.password, CZQString(), false, false,
                                      false);
        EXPECT_EQ(r.status, comms.ServerConnect(false)) << r.user << " " << r.port;
        EXPECT_FALSE(comms.IsLoggedOn());
        EXPECT_EQ(0, comms.GetUseCount());
        if (r.status == 4) {
            EXPECT_EQ("Invalid password", Text(comms.GetLastErrorMessage()));
        }
    }
}

TEST_F(CommsTest, DelayedDisconnectLingersUntilDue) {
    Start();
    m_comms.SetDelayedDisconnectMode(true);
    // Due in an hour: the connection lingers however slowly the test runs.
    m_comms.SetDisconnectDelay(std::chrono::hours(1));
    ASSERT_EQ(0, m_comms.ServerConnect(false));
    EXPECT_EQ(0, m_comms.ServerDisconnect(false));
    EXPECT_TRUE(m_comms.IsConnected());
    EXPECT_EQ(1, m_comms.GetUseCount());
    EXPECT_TRUE(m_comms.HasDisconnectDue());
    EXPECT_TRUE(m_comms.IsNotConnectedOrIsWaitingForDelayedDisconnect());

    // Reuse within the delay, then the next disconnect re-arms it.
    const uint32_t session = m_comms.GetSessionId();
    ASSERT_EQ(0, m_comms.ServerConnect(false));
    EXPECT_EQ(2, m_comms.GetUseCount());
    EXPECT_EQ(session, m_comms.GetSessionId());
    EXPECT_EQ(0, m_comms.ServerDisconnect(false));
    EXPECT_EQ(1, m_comms.GetUseCount());
    EXPECT_TRUE(m_comms.HasDisconnectDue());

    EXPECT_EQ(0, m_comms.ServerDelayedDisconnect());
    EXPECT_TRUE(m_comms.IsConnected());
    // Re-armed with a short delay, and waited past it on the clock the
    // delay is measured on: the delayed disconnect closes the connection.
    m_comms.SetDisconnectDelay(std::chrono::milliseconds(1));
    ASSERT_EQ(0, m_comms.ServerConnect(false));
    EXPECT_EQ(0, m_comms.ServerDisconnect(false));
    EXPECT_TRUE(m_comms.HasDisconnectDue());
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
    while (std::chrono::steady_clock::now() <= due) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(0, m_comms.ServerDelayedDisconnect());
    EXPECT_FALSE(m_comms.IsConnected());
    EXPECT_EQ(0, m_comms.GetUseCount());
    EXPECT_FALSE(m_comms.HasDisconnectDue());

    // A forced disconnect does not linger.
    ASSERT_EQ(0, m_comms.ServerConnect(false));
    EXPECT_EQ(0, m_comms.ServerDisconnect(true));
    EXPECT_FALSE(m_comms.IsConnected());
}

TEST_F(CommsTest, ReplyRules) {
    Start({"--fault", "error-type=1634"});
    // An error reply: its status and text become the last error.
    EXPECT_EQ(16, m_comms.DoneWithMultipleTransactions());
    EXPECT_EQ("Fault switch: error reply for request type 1634.", Text(m_comms.GetLastErrorMessage()));
    EXPECT_FALSE(m_comms.IsConnected());

    // A valid reply of another class is a failure, never 0.
    CZQRequestGetAboutText about;
    EXPECT_EQ(16, m_comms.Run<CZQRequestGetTargetForSSOResp>(about));
    EXPECT_NE(std::string::npos, Text(m_comms.GetLastErrorMessage()).find("121"));

    // Success clears the last error text.
    CZQRequestGetAboutText again;
    EXPECT_EQ(0, m_comms.Run<CZQRequestGetAboutTextResp>(again));
    EXPECT_EQ("", Text(m_comms.GetLastErrorMessage()));

    // Without a connection the request step refuses.
    CZQRequestGetAboutText alone;
    CZQRequestResponse* reply = nullptr;
    EXPECT_EQ(255, m_comms.ProcessRequestWithResponse(&alone, reply));
    EXPECT_EQ(nullptr, reply);
}

// A reply marked failed (header flag 0x80000000) gives the server's own
// status and reason whatever its type; one that names no status is no
// success, of either type.
TEST(CommsFlaggedReplies, GiveTheServersStatusAndReasonWhateverTheirType) {
    const std::string about = std::to_string(CZQRequestGetAboutText::kType);
    const std::string otherType = "error-reply-type=" + std::to_string(CMOXRequestGetBranchProperties::kType);
    const std::string reason = "Fault switch: error reply for request type 121.";
    const std::string unanswered = "The server's reply does not answer request type 121.";
    const struct Row {
        const char* name;
        std::vector<std::string> faults;
        uint8_t status;
        std::string text;
    } rows[] = {
        {"its own type, status 22", {"error-status=22"}, 22, reason},
        {"another type, status 22", {"error-status=22", otherType}, 22, reason},
        {"its own type, no status", {"error-status=0"}, 255, unanswered},
        {"another type, no status", {"error-status=0", otherType}, 255, unanswered},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args = {"--user", "ann:secret", "--fault", "error-type=" + about};
        for (const std::string& fault : row.faults) args.insert(args.end(), {"--fault", fault});
        tmoxtest::DevServer server;
        ASSERT_TRUE(server.Start(args)) << server.error();
        CMOXComms comms;
        comms.SetReplyWaitSeconds(10);
        ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret",
                                                   "tests", false, false, false));
        ASSERT_EQ(0, comms.ServerConnect(false)) << Text(comms.GetLastErrorMessage());
        CZQRequestGetAboutText ask;
        CZQRequestResponse* raw = nullptr;
        EXPECT_EQ(row.status, comms.ProcessRequestWithResponse(&ask, raw));
        std::unique_ptr<CZQRequestResponse> reply(raw);
        EXPECT_EQ(row.text, Text(comms.GetLastErrorMessage()));
        comms.ServerDisconnect(true);
    }
}

// A refusal that comes without a text: the last error is the status's own
// text as a failure tells it, ending in its full stop, as the boxes and the
// command line word it.
TEST_F(CommsTest, ARefusalWithoutATextKeepsTheStatusTextWithItsFullStop) {
    Start({"--fault", "error-type=1634", "--fault", "error-silent", "--fault", "error-status=17"});
    EXPECT_EQ(17, m_comms.DoneWithMultipleTransactions());
    EXPECT_EQ("Not logged in.", Text(m_comms.GetLastErrorMessage()));
    EXPECT_EQ("Not logged in.", Text(m_comms.ResultOf(17).text));
}

TEST_F(CommsTest, ConnectionLostDropsTheSession) {
    Start();
    ASSERT_EQ(0, m_comms.ServerConnect(false));
    m_server.Stop();
    CZQRequestGetAboutText about;
    CZQRequestResponse* reply = nullptr;
    EXPECT_EQ(10, m_comms.ProcessRequestWithResponse(&about, reply));
    delete reply;
    EXPECT_EQ(nullptr, m_comms.GetSocket());
    EXPECT_EQ(0xFFFFFFFFu, m_comms.GetSessionId());
    // The socket's own text, as it said it: the stream closed, or what the
    // system reported, and nothing of ours around it.
    const std::string lost = Text(m_comms.GetLastErrorMessage());
    EXPECT_TRUE(lost == "Socket closed." || lost == std::strerror(ECONNRESET) || lost == std::strerror(EPIPE)) << lost;
    // The next operation connects again (and fails: the server is gone).
    EXPECT_EQ(9, m_comms.ServerConnect(false));
}

TEST_F(CommsTest, ReplyWaitIsASetting) {
    // The server holds the about text's reply until the release file exists,
    // which the test makes only once the client has given up on it.
    tmoxtest::TempDir folder;
    Start({"--fault", "hold=" + std::to_string(CZQRequestGetAboutText::kType) + ":" + folder.file("release")});
    m_comms.SetReplyWaitSeconds(60);
    ASSERT_EQ(0, m_comms.ServerConnect(false)) << Text(m_comms.GetLastErrorMessage());
    m_comms.SetReplyWaitSeconds(1);
    CZQRequestGetAboutText about;
    CZQRequestResponse* reply = nullptr;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(10, m_comms.ProcessRequestWithResponse(&about, reply));
    delete reply;
    // The second's wait ended it, not the minute set before.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    folder.write("release", "");
}

}  // namespace

namespace {

TEST_F(CommsTest, InterimMessagesMoveTheGenericProgress) {
    Start({"--fault", "interim=45% Working", "--fault", "interim=Staging files 12%", "--fault",
           "interim=no percentage"});
    ASSERT_EQ(0, m_comms.ServerConnect(false));
    FakeProgress progress;
    progress.m_cancellable = true;
    std::vector<std::pair<int, int>> bars;
    progress.onEvents = [&]() { bars.emplace_back(progress.Maximum(), progress.Value()); };
    {
        CMOXProgressScope scope(m_comms.Progress().generic, &progress, m_comms.GetSocket(), m_comms.GetSessionId());
        CZQRequestGetAboutText about;
        EXPECT_EQ(0, m_comms.Run<CZQRequestGetAboutTextResp>(about));
    }
    EXPECT_EQ(nullptr, m_comms.Progress().generic);
    ASSERT_EQ(3u, progress.labels.size());
    EXPECT_EQ(" Working", progress.labels[0]);
    EXPECT_EQ("Staging files", progress.labels[1]);
    EXPECT_EQ("no percentage", progress.labels[2]);
    ASSERT_GE(bars.size(), 3u);
    EXPECT_EQ(std::make_pair(200, 90), bars[0]);
    EXPECT_EQ(std::make_pair(200, 24), bars[1]);
    EXPECT_EQ(std::make_pair(200, 25), bars[2]);
    EXPECT_TRUE(progress.visible);
}

// The server may ask the client to authenticate again in the middle of a
// request (an interim message of the request's own type, flagged so): the
// answer goes back on every road, the one of the progress targets and a
// console's, which hands such messages to no listener; the server answers
// only once it has it (else it refuses the request).
TEST_F(CommsTest, ARequestToAuthenticateAgainIsAnsweredOnEveryRoad) {
    for (const char* form : {"", ":status"}) {
    SCOPED_TRACE(*form ? "asked in a status message" : "asked in a message of the request's type");
    m_server.Stop();
    m_comms.ServerDisconnect(true);
    Start({"--fault", "ask-auth=" + std::to_string(CZQRequestGetAboutText::kType) + form});
    ASSERT_EQ(0, m_comms.ServerConnect(false));
    CZQRequestGetAboutText about;
    EXPECT_EQ(0, m_comms.Run<CZQRequestGetAboutTextResp>(about)) << tmoxtest::Text(m_comms.GetLastErrorMessage());
    struct Listener : CMOXServerMessageListener {
        void ServerMessage(const CZQRequestStatusResponse&) override { ++heard; }
        int heard = 0;
    } listener;
    CZQRequestGetAboutText again;
    uint8_t status = 255;
    CZQString text;
    ASSERT_TRUE(m_comms.ConsoleSend(again, &listener, status, text)) << tmoxtest::Text(text);
    CZQRequestResponse* reply = nullptr;
    EXPECT_TRUE(m_comms.ConsoleReceive(again, &listener, false, reply, status, text)) << tmoxtest::Text(text);
    std::unique_ptr<CZQRequestResponse> owned(reply);
    EXPECT_EQ(0, status) << tmoxtest::Text(text);
    EXPECT_NE(nullptr, dynamic_cast<CZQRequestGetAboutTextResp*>(reply));
    EXPECT_EQ(0, listener.heard);
    }
}

// The question about the server's proxy servers that comes before a
// connection's first download allowing a proxy travels the download's road:
// a request to authenticate again during it is answered at once on the
// desktop's road and a console's (the server would wait ten seconds, then
// refuse the list), so the list is had and the download comes through the
// proxy.
TEST_F(CommsTest, TheProxyListQuestionIsAnsweredOnTheRoadOfTheDownload) {
    const std::vector<std::string> seed = {"--line", "mainline Main MID-1", "--line",
                                           "file Main/a.txt text 1 1000 two\\n"};
    const auto restart = [&](tmoxtest::RequestRecord& record, std::vector<std::string> faults) {
        m_server.Stop();
        m_comms.ServerDisconnect(true);
        std::vector<std::string> args = seed;
        for (const std::string& arg : record.ServerArgs()) args.push_back(arg);
        args.insert(args.end(), faults.begin(), faults.end());
        Start(args);
    };
    // A console's listener hears the server's messages, never its requests
    // to authenticate again.
    struct Listener : CMOXServerMessageListener {
        void ServerMessage(const CZQRequestStatusResponse& message) override {
            if (message.GetRequestFlags() & 0x10000) ++asked;
        }
        int asked = 0;
    };
    for (const char* form : {"", ":status"}) {
        for (const bool console : {false, true}) {
            SCOPED_TRACE(std::string(console ? "a console's road" : "the desktop's road") +
                         (*form ? ", asked in a status message" : ", asked in a message of the question's type"));
            tmoxtest::RequestRecord record;
            restart(record, {"--fault", "proxy-downloads", "--fault", std::string("ask-auth=1724") + form});
            ASSERT_EQ(0, m_comms.ServerConnect(false)) << Text(m_comms.GetLastErrorMessage());
            const auto start = std::chrono::steady_clock::now();
            std::unique_ptr<CZQRequestResponse> reply;
            Listener listener;
            if (console) {
                CMOXRequestGetFile get;
                get.m_branch = "Main";
                get.m_filePath = "Main/a.txt";
                get.m_eolFormat = static_cast<uint8_t>(kEOLUnix);
                get.m_proxyAllowed = 1;
                uint8_t status = 255;
                CZQString text;
                ASSERT_TRUE(m_comms.ConsoleSend(get, &listener, status, text)) << Text(text);
                CZQRequestResponse* raw = nullptr;
                EXPECT_TRUE(m_comms.ConsoleReceive(get, &listener, false, raw, status, text)) << Text(text);
                reply.reset(raw);
                EXPECT_EQ(0, status) << Text(text);
            } else {
                CMOXRequestGetFileResp* raw = nullptr;
                EXPECT_EQ(0, m_comms.GetFileToTemp("Main", "Main/a.txt", kEOLUnix, raw))
                    << Text(m_comms.GetLastErrorMessage());
                reply.reset(raw);
            }
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
            auto* got = dynamic_cast<CMOXRequestGetFileResp*>(reply.get());
            EXPECT_NE(nullptr, got);
            if (got) {
                EXPECT_EQ("two\n", tmoxtest::TempDir::read(Text(got->GetLocalFilename())));
            }
            EXPECT_EQ(1u, record.All(1724).size());
            EXPECT_EQ(1u, record.All(1723).size());
            EXPECT_EQ(0, listener.asked);
        }
    }
}

// A folder's get on the desktop sends its bundle ahead and reads the reply
// later. The question asked on that send shows the server's messages on the
// get's progress display and keeps the display alive while the server takes
// its time (here the answer is held until the display is kept alive during
// the question); the files come through the proxy.
TEST_F(CommsTest, TheProxyListQuestionOfAFolderGetReachesItsProgressDisplay) {
    tmoxtest::TempHome home;
    struct Row {
        const char* what;
        bool held;
    } rows[] = {
        {"a message during the question", false},
        {"the answer held", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        tmoxtest::TempDir work, folder;
        const std::string fault =
            row.held ? "hold=1724:" + folder.file("answer") : "interim-for=1724:Listing the proxies";
        tmoxtest::RequestRecord record;
        m_server.Stop();
        m_comms.ServerDisconnect(true);
        std::vector<std::string> args = {"--line", "mainline Main MID-1", "--line",
                                         "file Main/a.txt text 1 1000 one\\n", "--line",
                                         "file Main/b.txt text 3 1000 bee\\n", "--line",
                                         "workdir ann Main Main " + work.path(), "--fault", "proxy-downloads",
                                         "--fault", fault};
        for (const std::string& arg : record.ServerArgs()) args.push_back(arg);
        Start(args);
        // Kept alive once the question is out: the held answer comes.
        struct Display : FakeProgress {
            void KeepAlive() override {
                if (!asked->All(1724).empty() && !tmoxtest::Exists(folder->file("answer")))
                    folder->write("answer", "");
            }
            const tmoxtest::RequestRecord* asked = nullptr;
            const tmoxtest::TempDir* folder = nullptr;
        } display;
        display.m_cancellable = true;
        display.asked = &record;
        display.folder = &folder;
        CMOXGetOptions options;
        options.repository = "Main";
        options.branch = "Main";
        options.localDirectory = CZQString::fromUTF8(work.path().c_str());
        CMOXGetRun run{CMOXTransferContext()};
        const auto start = std::chrono::steady_clock::now();
        const CMOXResult result = run.Run(m_comms, {CZQString("/")}, options, &display);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_TRUE(result.Ok()) << int(result.status) << " " << Text(result.text);
        EXPECT_EQ("one\n", tmoxtest::TempDir::read(work.file("a.txt")));
        EXPECT_EQ("bee\n", tmoxtest::TempDir::read(work.file("b.txt")));
        EXPECT_EQ(1u, record.All(1724).size());
        EXPECT_EQ(2u, record.All(1723).size());
        if (!row.held) {
            EXPECT_NE(display.labels.end(),
                      std::find(display.labels.begin(), display.labels.end(), "Listing the proxies"));
        }
    }
}

// Cancel pressed while the server holds its answer to that question (the
// download not out yet) ends the download as cancelled, with no file.
TEST_F(CommsTest, CancelDuringTheProxyListQuestionEndsTheDownload) {
    tmoxtest::TempDir folder;
    tmoxtest::RequestRecord record;
    std::vector<std::string> args = {"--line", "mainline Main MID-1", "--line", "big Main big.bin 64000000",
                                     "--fault", "hold=1724:" + folder.file("answer")};
    for (const std::string& arg : record.ServerArgs()) args.push_back(arg);
    Start(args);
    m_comms.SetReplyWaitSeconds(20);
    ASSERT_EQ(0, m_comms.ServerConnect(false)) << Text(m_comms.GetLastErrorMessage());
    struct PressedDuringTheQuestion : FakeProgress {
        void ProcessEvents() override { Press(); }
        void KeepAlive() override { Press(); }
        // Only while the answer is held: the download is not out yet.
        void Press() {
            if (tmoxtest::Exists(folder->file("answer"))) return;
            cancelled = true;
            folder->write("answer", "");
        }
        const tmoxtest::TempDir* folder = nullptr;
    } dialog;
    dialog.m_cancellable = true;
    dialog.folder = &folder;
    const std::string target = folder.file("big.bin");
    const auto start = std::chrono::steady_clock::now();
    CMOXRequestGetFileResp* raw = nullptr;
    EXPECT_EQ(76, m_comms.GetFile("Main", "Main/big.bin", kEOLUnix, CZQString(), CZQString::fromUTF8(target.c_str()),
                                  kFileDateCheckIn, raw, &dialog));
    std::unique_ptr<CMOXRequestGetFileResp> cancelled(raw);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(dialog.cancelled);
    EXPECT_FALSE(tmoxtest::Exists(target));
    EXPECT_EQ(1u, record.All(1724).size());
}

// A reply that cannot be written here (its spool file past the process's
// file size limit, as on a full disk) ends the exchange with its own words
// and a local status, and says nothing of the server's reach: the server
// answered.
TEST_F(CommsTest, AReplyThatCannotBeWrittenHereIsNoOutage) {
    Start({"--line", "mainline Demo", "--line", "gen Demo f 400 10"});
    std::vector<bool> told;
    m_comms.SetReachabilityObserver([&](bool reachable) { told.push_back(reachable); });
    ASSERT_EQ(0, m_comms.ServerConnect(false));
    told.clear();
    m_comms.GetSocket()->SetSpoolThreshold(1000);
    CMOXRequestGetFileList list;
    list.m_repository = "Demo";
    list.m_branch = "Demo";
    CZQRequestResponse* reply = nullptr;
    uint8_t status;
    {
        tmoxtest::FileSizeLimit limit(2000);
        status = m_comms.ProcessRequestWithResponse(&list, reply);
    }
    std::unique_ptr<CZQRequestResponse> owned(reply);
    EXPECT_EQ(int(kCmdStatusErrorCopyingFiles), int(status)) << Text(m_comms.GetLastErrorMessage());
    EXPECT_EQ(0u, Text(m_comms.GetLastErrorMessage()).find("A file could not be received"))
        << Text(m_comms.GetLastErrorMessage());
    EXPECT_EQ(std::vector<bool>{}, told);
}

TEST_F(CommsTest, CreepingBarRescalesAtTheEndOfASmallRange) {
    Start({"--fault", "interim=step"});
    ASSERT_EQ(0, m_comms.ServerConnect(false));
    FakeProgress progress;
    CMOXProgressScope scope(m_comms.Progress().generic, &progress, nullptr, 0);
    std::vector<int> values;
    for (int i = 0; i < 9; ++i) {
        CZQRequestGetAboutText about;
        ASSERT_EQ(0, m_comms.Run<CZQRequestGetAboutTextResp>(about));
        values.push_back(progress.Value());
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 80}), values);
    EXPECT_EQ(100, progress.Maximum());
}

TEST_F(CommsTest, RequestDuringARequestIsBusy) {
    Start({"--fault", "interim=working"});
    ASSERT_EQ(0, m_comms.ServerConnect(false));
    FakeProgress progress;
    uint8_t inner = 0;
    CZQRequestResponse* untouched = reinterpret_cast<CZQRequestResponse*>(0x1);
    progress.onEvents = [&]() {
        CZQRequestGetAboutText nested;
        inner = m_comms.ProcessRequestWithResponse(&nested, untouched);
    };
    CMOXProgressScope scope(m_comms.Progress().generic, &progress, nullptr, 0);
    CZQRequestGetAboutText about;
    EXPECT_EQ(0, m_comms.Run<CZQRequestGetAboutTextResp>(about));
    EXPECT_EQ(255, inner);
    EXPECT_EQ(reinterpret_cast<CZQRequestResponse*>(0x1), untouched);
    // The outer exchange released the lock.
    CZQRequestGetAboutText after;
    progress.onEvents = nullptr;
    EXPECT_EQ(0, m_comms.Run<CZQRequestGetAboutTextResp>(after));
}

}  // namespace

namespace {

// Records what the communications object hands to its owner's cache.
class FakeCache : public CMOXCommsCache {
public:
    void UpdateCacheTimestamp(const CVRDateTimeList* list) override {
        ++updates;
        lastCount = list ? list->GetCount() : 0;
    }
    void SetMainlineCache(CZQStringList* n, CVRDateTimeList* t, const CVRDateTime&) override {
        names.reset(n);
        times.reset(t);
    }
    void SetSecurityCache(CMOXNewSecurity* s, const CVRDateTime&) override { security.reset(s); }

    int updates = 0;
    uint32_t lastCount = 0;
    std::unique_ptr<CZQStringList> names;
    std::unique_ptr<CVRDateTimeList> times;
    std::unique_ptr<CMOXNewSecurity> security;
};

const std::vector<std::string> kSeed = {"--line", "mainline Demo", "--line", "mainline Tools"};

TEST_F(CommsTest, LogonReplyIsReadWholeAndItsRecordsHandedOn) {
    Start(kSeed);
    FakeCache cache;
    m_comms.SetCacheManager(&cache);
    CMOXDefaultUserOptions* options = nullptr;
    ASSERT_EQ(0, m_comms.ServerConnect(false, options, 1)) << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CMOXDefaultUserOptions> ownedOptions(options);
    EXPECT_NE(nullptr, options);
    EXPECT_EQ(1, cache.updates);
    EXPECT_EQ(9u, cache.lastCount);
    ASSERT_NE(nullptr, cache.security);
    EXPECT_TRUE(cache.security->CanUserDo("Demo/src", 0, 27));
    EXPECT_EQ(2u, cache.security->GetGroupSecurityList().GetCount());
    EXPECT_EQ(nullptr, cache.names);  // mainline lists come with a first logon only
    m_comms.ServerDisconnect(true);

    // The first logon of a session: the caller gets the branch lists, the
    // mainline timestamps, and the security when there is no cache.
    m_comms.SetCacheManager(nullptr);
    CMOXBranchListList* branches = nullptr;
    CVRDateTimeList* times = nullptr;
    CMOXNewSecurity* security = nullptr;
    CMOXDefaultUserOptions* none = nullptr;
    ASSERT_EQ(0, m_comms.InitialServerConnect(false, 0, CZQString(), branches, times, security, none, 0));
    std::unique_ptr<CMOXBranchListList> ownedBranches(branches);
    std::unique_ptr<CVRDateTimeList> ownedTimes(times);
    std::unique_ptr<CMOXNewSecurity> ownedSecurity(security);
    ASSERT_NE(nullptr, branches);
    ASSERT_EQ(2u, branches->GetCount());
    ASSERT_NE(nullptr, branches->FetchMOXBranchListAt(1));
    ASSERT_NE(nullptr, times);
    EXPECT_EQ(2u, times->GetCount());
    ASSERT_NE(nullptr, security);
    EXPECT_TRUE(security->CanUserDo("Tools", 0, 43));
    EXPECT_EQ(nullptr, none);
    EXPECT_FALSE(m_comms.GetDatabaseSetupHold());

    // With a cache the dated security goes there instead.
    m_comms.SetCacheManager(&cache);
    cache.security.reset();
    branches = nullptr;
    times = nullptr;
    security = nullptr;
    ASSERT_EQ(0, m_comms.InitialServerConnect(true, 0, CZQString(), branches, times, security, none, 0));
    ownedBranches.reset(branches);
    ownedTimes.reset(times);
    EXPECT_EQ(nullptr, security);
    EXPECT_NE(nullptr, cache.security);
}

TEST_F(CommsTest, LogonReplyWithARecordCutShortFails) {
    Start({"--fault", "logon-bad-security"});
    EXPECT_EQ(16, m_comms.ServerConnect(false));
    EXPECT_EQ("The server's logon reply could not be read: the user's security is malformed.",
              Text(m_comms.GetLastErrorMessage()));
    EXPECT_FALSE(m_comms.IsLoggedOn());
    EXPECT_EQ(0, m_comms.GetUseCount());
}

}  // namespace

namespace {

// A long download cancelled from its progress display stops promptly with
// status 76, leaves no partial file, and the session goes on.
TEST_F(CommsTest, CancelStopsALongTransferAndLeavesNoFile) {
    Start({"--line", "mainline Demo", "--line", "big Demo big.bin 64000000"});
    ASSERT_EQ(0, m_comms.ServerConnect(false));
    tmoxtest::TempDir folder;
    m_comms.GetSocket()->SetTempFilePrefix(CZQString::fromUTF8((folder.path() + "/part").c_str()));

    struct Row {
        bool cancel;
        uint8_t status;
    } rows[] = {{true, 76}, {false, 0}};
    for (const Row& r : rows) {
        FakeProgress progress;
        progress.m_cancellable = true;
        progress.m_transferDirection = 2;
        FakeWaitCursor cursor;
        m_comms.SetWaitCursor(&cursor);
        int shown = 0;
        std::vector<int> cursorWhileShown;
        progress.onEvents = [&]() {
            ++shown;
            cursorWhileShown.push_back(cursor.depth);
            if (r.cancel) progress.cancelled = true;
        };
        CMOXRequestGetFile get;
        get.m_filePath = "Demo/big.bin";
        get.m_branch = "Demo";
        CZQRequestResponse* reply = nullptr;
        uint8_t status;
        {
            CMOXProgressScope scope(m_comms.Progress().fileAddOrGet, &progress, m_comms.GetSocket(),
                                    m_comms.GetSessionId());
            status = m_comms.ProcessRequestWithResponse(&get, reply);
        }
        m_comms.SetWaitCursor(nullptr);
        std::unique_ptr<CZQRequestResponse> owned(reply);
        EXPECT_EQ(r.status, status) << Text(m_comms.GetLastErrorMessage());
        EXPECT_GT(shown, 0);
        EXPECT_FALSE(progress.labels.empty());
        // The request's wait cursor is off while Stop can be clicked; a
        // cancel puts it back until the request ends, which takes it off.
        ASSERT_FALSE(cursorWhileShown.empty());
        EXPECT_EQ(0, cursorWhileShown.front());
        EXPECT_EQ(r.cancel ? 2 : 1, cursor.sets);
        EXPECT_EQ(0, cursor.depth);
        EXPECT_EQ(!r.cancel, progress.m_cursorReleased);
        if (r.cancel) {
            EXPECT_EQ("Operation cancelled.", Text(m_comms.GetLastErrorMessage()));
            // Cancelled well before the end: far fewer progress messages.
            EXPECT_LT(shown, 100);
            EXPECT_EQ(std::vector<std::string>(), tmoxtest::Names(folder.path())) << "a partial file was left";
            EXPECT_EQ(nullptr, progress.m_cancelSocket);
        } else {
            auto* file = dynamic_cast<CMOXRequestGetFileResp*>(reply);
            ASSERT_NE(nullptr, file);
            EXPECT_EQ(64000000, file->GetFileSize());
        }
        EXPECT_TRUE(m_comms.IsConnected());
    }
}

}  // namespace

namespace {

// A download the server sends to a proxy streams over the socket's proxy
// link: a cancel from its progress display goes there, so the proxy stops
// streaming and the get ends with status 76 and no partial file.
TEST_F(CommsTest, CancelOfAProxyDownloadGoesToTheProxy) {
    Start({"--fault", "proxy-downloads", "--line", "mainline Demo", "--line", "big Demo big.bin 64000000"});
    ASSERT_EQ(0, m_comms.ServerConnect(false));
    tmoxtest::TempDir folder;
    m_comms.GetSocket()->SetTempFilePrefix(CZQString::fromUTF8((folder.path() + "/part").c_str()));
    // The devserver is its own proxy.
    m_comms.GetSocket()->AddConfiguredProxy("127.0.0.1", m_server.port());

    struct Row {
        bool cancel;
        uint8_t status;
    } rows[] = {{true, 76}, {false, 0}};
    for (const Row& r : rows) {
        FakeProgress progress;
        progress.m_cancellable = true;
        progress.m_transferDirection = 2;
        int shown = 0;
        progress.onEvents = [&]() {
            ++shown;
            if (r.cancel) progress.cancelled = true;
        };
        CMOXRequestGetFile get;
        get.m_filePath = "Demo/big.bin";
        get.m_branch = "Demo";
        get.m_proxyAllowed = 1;
        CZQRequestResponse* reply = nullptr;
        uint8_t status;
        {
            CMOXProgressScope scope(m_comms.Progress().fileAddOrGet, &progress, m_comms.GetSocket(),
                                    m_comms.GetSessionId());
            status = m_comms.ProcessRequestWithResponse(&get, reply);
        }
        std::unique_ptr<CZQRequestResponse> owned(reply);
        EXPECT_EQ(r.status, status) << Text(m_comms.GetLastErrorMessage());
        EXPECT_GT(shown, 0);
        // The contents came through the proxy link.
        ASSERT_NE(nullptr, m_comms.GetSocket()->GetProxyLink());
        EXPECT_FALSE(m_comms.GetSocket()->HasProxyFailure()) << Text(m_comms.GetSocket()->GetProxyErrorText());
        if (r.cancel) {
            EXPECT_EQ("Operation cancelled.", Text(m_comms.GetLastErrorMessage()));
            EXPECT_LT(shown, 100);
            EXPECT_EQ(std::vector<std::string>(), tmoxtest::Names(folder.path())) << "a partial file was left";
            EXPECT_EQ(nullptr, progress.m_cancelSocket);
        } else {
            auto* file = dynamic_cast<CMOXRequestGetFileResp*>(reply);
            ASSERT_NE(nullptr, file);
            EXPECT_EQ(64000000, file->GetFileSize());
        }
        EXPECT_TRUE(m_comms.IsConnected());
    }
}

}  // namespace

namespace {

TEST_F(CommsTest, SessionInformation) {
    Start(kSeed);
    struct Row {
        const char* name;
        std::function<uint8_t(CZQString&)> run;
        const char* contains;
    };
    const std::vector<Row> rows = {
        {"about", [&](CZQString& t) { return m_comms.GetServerAboutText(t); }, "development server"},
        {"news", [&](CZQString& t) { return m_comms.GetNewsAndInfo(t); }, "news"},
        {"settings", [&](CZQString& t) { return m_comms.GetConnectionSettingsXML(t); }, "<ServerSettings>"},
        {"key", [&](CZQString& t) { return m_comms.GenerateNewServerKeyPair(t); }, "public-key"},
    };
    for (const Row& r : rows) {
        CZQString text;
        EXPECT_EQ(0, r.run(text)) << r.name << ": " << Text(m_comms.GetLastErrorMessage());
        EXPECT_NE(std::string::npos, Text(text).find(r.contains)) << r.name << ": " << Text(text);
        EXPECT_FALSE(m_comms.IsConnected()) << r.name;
    }

    CMOXNewSecurity* security = new CMOXNewSecurity();
    CVRDateTime when;
    ASSERT_EQ(0, m_comms.GetSecurity(security, when));
    std::unique_ptr<CMOXNewSecurity> owned(security);
    ASSERT_NE(nullptr, security);
    EXPECT_TRUE(security->CanUserDo("Demo", 0, 27));
    EXPECT_TRUE(when.IsDateTimeSet());

    CMOXUserSummaryEntry* user = nullptr;
    CVRDateTime userWhen;
    ASSERT_EQ(0, m_comms.GetCurrentUserSummary(user, userWhen)) << Text(m_comms.GetLastErrorMessage());
    std::unique_ptr<CMOXUserSummaryEntry> ownedUser(user);
    ASSERT_NE(nullptr, user);

    CVRRequestGetProductUpdateInformationResponse* update = nullptr;
    EXPECT_EQ(0, m_comms.GetProductUpdateInformation(update));
    std::unique_ptr<CVRRequestGetProductUpdateInformationResponse> ownedUpdate(update);
    EXPECT_NE(nullptr, update);

    CMOXDefaultUserOptions* options = nullptr;
    ASSERT_EQ(0, m_comms.GetDefaultUserOptions(options));
    std::unique_ptr<CMOXDefaultUserOptions> ownedOptions(options);
    ASSERT_NE(nullptr, options);
    EXPECT_EQ(0, m_comms.SetDefaultUserOptions(*options));
}

// The out values: an old security object goes even when the connect fails;
// a user summary whose connect fails leaves the pointer alone and gives the
// connect's status, as every operation does.
TEST(CommsSessionFailures, OutValuesOnFailure) {
    CMOXComms comms;
    comms.SetConnectionParameters("127.0.0.1", 1, CZQString(), "ann", "pw", CZQString(), false, false, false);
    CMOXNewSecurity* security = new CMOXNewSecurity();
    CVRDateTime when;
    EXPECT_EQ(9, comms.GetSecurity(security, when));
    EXPECT_EQ(nullptr, security);
    CMOXUserSummaryEntry* user = nullptr;
    CVRDateTime unset;
    EXPECT_EQ(9, comms.GetCurrentUserSummary(user, unset));
    EXPECT_EQ(nullptr, user);
    EXPECT_FALSE(unset.IsDateTimeSet());
    CZQString text("kept");
    EXPECT_EQ(9, comms.GetServerAboutText(text));
    EXPECT_EQ("kept", Text(text));
}

// Once connected, a user summary exchange the server refuses gives 16 and
// leaves the pointer alone.
TEST_F(CommsTest, RefusedUserSummaryGives16) {
    Start({"--fault", "error-type=1728"});
    CMOXUserSummaryEntry* user = nullptr;
    CVRDateTime when;
    EXPECT_EQ(16, m_comms.GetCurrentUserSummary(user, when));
    EXPECT_EQ(nullptr, user);
    EXPECT_FALSE(when.IsDateTimeSet());
    EXPECT_FALSE(m_comms.IsConnected());
}

TEST_F(CommsTest, SupportFileIsMovedToThePathChosen) {
    Start();
    tmoxtest::TempDir folder;
    struct Row {
        std::string path;
        uint8_t status;
    } rows[] = {
        {folder.path() + "/supportinfo.zip", 0},
        {folder.path() + "/missing/supportinfo.zip", 29},
    };
    // The received copies in the temporary folder (its reply leaves them).
    auto receivedCopies = [] {
        std::set<std::string> found;
        if (DIR* d = opendir("/tmp")) {
            while (dirent* e = readdir(d)) {
                const std::string name = std::string("/tmp/") + e->d_name;
                struct stat st;
                if (lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) continue;
                if (tmoxtest::TempDir::read(name).find("support line 1199") != std::string::npos)
                    found.insert(name);
            }
            closedir(d);
        }
        return found;
    };
    const std::set<std::string> before = receivedCopies();
    for (const Row& r : rows) {
        EXPECT_EQ(r.status, m_comms.GetSupportInfoFile(CZQString::fromUTF8(r.path.c_str()))) << r.path;
        // Moved or not, no received copy stays behind. Another test's copy
        // may be there for a moment: only one that stays through every look
        // until the deadline counts.
        auto newCopies = [&] {
            std::set<std::string> found;
            for (const std::string& f : receivedCopies())
                if (!before.count(f)) found.insert(f);
            return found;
        };
        std::set<std::string> left = newCopies();
        const auto due = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!left.empty() && std::chrono::steady_clock::now() < due) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const std::set<std::string> now = newCopies();
            for (auto it = left.begin(); it != left.end();) it = now.count(*it) ? std::next(it) : left.erase(it);
        }
        EXPECT_TRUE(left.empty()) << r.path << ": " << (left.empty() ? std::string() : *left.begin());
        const std::string body = tmoxtest::TempDir::read(r.path);
        if (r.status == 0) {
            EXPECT_NE(std::string::npos, body.find("support line 1199")) << r.path;
        } else {
            EXPECT_TRUE(body.empty());
            EXPECT_NE(std::string::npos, Text(m_comms.GetLastErrorMessage()).find("could not be saved"));
        }
    }
}

TEST_F(CommsTest, ClientUpgradeUsesTheCurrentConnection) {
    Start({"--fault", "upgrade=available"});
    bool available = true, required = true;
    EXPECT_EQ(255, m_comms.CheckForClientUpgrade(available, required));
    EXPECT_FALSE(available);
    EXPECT_FALSE(required);
    CZQString path;
    EXPECT_EQ(255, m_comms.GetACUInstaller(path, nullptr));

    ASSERT_EQ(0, m_comms.ServerConnect(false));
    EXPECT_EQ(0, m_comms.CheckForClientUpgrade(available, required));
    EXPECT_TRUE(available);
    EXPECT_FALSE(required);
    EXPECT_EQ(1, m_comms.GetUseCount());

    FakeProgress dialog;
    ASSERT_EQ(0, m_comms.GetACUInstaller(path, &dialog)) << Text(m_comms.GetLastErrorMessage());
    ASSERT_FALSE(path.IsEmpty());
    EXPECT_NE(std::string::npos, tmoxtest::TempDir::read(Text(path)).find("client installer"));
    std::remove(Text(path).c_str());
    EXPECT_EQ(nullptr, m_comms.Progress().fileAddOrGet);
}

// An installer is never taken before a logon, even where the server offers one.
TEST_F(CommsTest, InstallerRefusedBeforeLogon) {
    Start();
    CMOXComms comms;
    comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "wrong", CZQString(), false,
                                  false, false);
    EXPECT_EQ(4, comms.ServerConnect(false));
    CZQString path;
    EXPECT_EQ(255, comms.GetACUInstaller(path, nullptr));
    EXPECT_TRUE(path.IsEmpty());
}

}  // namespace

namespace {

// The application object's library: loaded from its folder, asked for
// credentials on the first logon; the re-logon token then serves without
// asking; unloaded with the object.
TEST_F(CommsTest, ExternalAuthenticationThroughTheApplicationsLibrary) {
    Start();
    tmoxtest::TempDir app;
    const std::string folder = app.path() + "/client_authentication";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    const std::string bytes = tmoxtest::TempDir::read(TMOX_XAUTH_TEST_LIBRARY);
    ASSERT_FALSE(bytes.empty());
    const std::string target = folder + "/" + kExAuthLibraryFileName;
    {
        FILE* f = std::fopen(target.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        chmod(target.c_str(), 0755);
    }
    VRExternalAuthPlugin library(VRExternalAuth::ApplicationPluginFolder(CZQString::fromUTF8(app.path().c_str())));
    ASSERT_TRUE(library.IsLoaded());
    EXPECT_EQ("Test authentication", Text(library.AuthenticationLabel()));

    CMOXComms comms;
    comms.SetReplyWaitSeconds(10);
    ASSERT_EQ(0, comms.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), CZQString(), CZQString(),
                                               CZQString(), false, true, false));
    comms.SetExternalAuthLibrary(&library);
    setenv("TMOX_TEST_XAUTH_CREDENTIALS", "ann:secret", 1);
    ASSERT_EQ(0, comms.ServerConnect(false)) << Text(comms.GetLastErrorMessage());
    EXPECT_EQ("ann", Text(comms.GetUserName()));
    EXPECT_FALSE(comms.GetExternalAuthToken().IsEmpty());
    comms.ServerDisconnect(false);

    // The library would now give wrong credentials: the token logs on.
    setenv("TMOX_TEST_XAUTH_CREDENTIALS", "ann:wrong", 1);
    EXPECT_EQ(0, comms.ServerConnect(false)) << Text(comms.GetLastErrorMessage());
    comms.ServerDisconnect(false);

    // Without a token the library is asked again.
    CMOXComms fresh;
    fresh.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), CZQString(), CZQString(), CZQString(),
                                  false, true, false);
    fresh.SetExternalAuthLibrary(&library);
    EXPECT_EQ(4, fresh.ServerConnect(false));
    unsetenv("TMOX_TEST_XAUTH_CREDENTIALS");
}

}  // namespace

namespace {

// A first logon answered with 199 keeps the connection for the database
// setup: connects and disconnects do nothing until the next first logon.
TEST_F(CommsTest, DatabaseSetupHold) {
    tmoxtest::TempDir home;
    Start({"--fault", "database-missing", "--fault", "sso-target=tmox@localhost"});
    CMOXBranchListList* branches = nullptr;
    CVRDateTimeList* times = nullptr;
    CMOXNewSecurity* security = nullptr;
    CMOXDefaultUserOptions* options = nullptr;
    EXPECT_EQ(199, m_comms.InitialServerConnect(false, 0, CZQString(), branches, times, security, options, 0));
    EXPECT_EQ("The server database cannot be found.", Text(m_comms.GetLastErrorMessage()));
    EXPECT_TRUE(m_comms.GetDatabaseSetupHold());
    EXPECT_TRUE(m_comms.IsConnected());
    EXPECT_EQ(0, m_comms.ServerConnect(false));
    EXPECT_EQ(0, m_comms.GetUseCount());
    EXPECT_EQ(0, m_comms.ServerDisconnect(true));
    EXPECT_TRUE(m_comms.IsConnected());
    // Only the next first logon decides again; another 199 keeps the hold.
    EXPECT_EQ(199, m_comms.InitialServerConnect(true, 0, CZQString(), branches, times, security, options, 0));
    EXPECT_TRUE(m_comms.GetDatabaseSetupHold());
    // A first logon whose single sign-on cannot start (no credentials here)
    // sends no logon and leaves the hold as it was.
    setenv("KRB5CCNAME", ("FILE:" + home.file("no-credentials")).c_str(), 1);
    m_comms.SetUseSSO(true);
    EXPECT_EQ(255, m_comms.InitialServerConnect(true, 0, CZQString(), branches, times, security, options, 0));
    EXPECT_EQ(0u, Text(m_comms.GetLastErrorMessage()).find("Client authentication error: "))
        << Text(m_comms.GetLastErrorMessage());
    EXPECT_TRUE(m_comms.GetDatabaseSetupHold());
    m_comms.SetUseSSO(false);
    unsetenv("KRB5CCNAME");
}

// Held after 199, the connection still carries the database requests: the
// server's connections, and the validation and change of its database's
// location (each reply handed back with its code); giving back the
// connection, forced or not, does nothing.
TEST_F(CommsTest, DatabaseRequestsDuringSetupHold) {
    Start({"--fault", "database-missing"});
    CMOXBranchListList* branches = nullptr;
    CVRDateTimeList* times = nullptr;
    CMOXNewSecurity* security = nullptr;
    CMOXDefaultUserOptions* options = nullptr;
    ASSERT_EQ(199, m_comms.InitialServerConnect(false, 0, CZQString(), branches, times, security, options, 0));
    CZQDbRDBMSConnectionList connections;
    CZQStringList names;
    ASSERT_EQ(0, m_comms.GetRDBMSConnectionList(connections, &names)) << Text(m_comms.GetLastErrorMessage());
    CZQDbRDBMSConnection* own = connections.FetchDbRDBMSConnectionByRecordID(0);
    ASSERT_NE(nullptr, own);
    EXPECT_EQ("ServerDatabase", Text(own->m_dataSource));
    struct Row {
        const char* what;
        const char* source;
        const char* host;
        bool validateOnly, createTables;
        uint32_t code;
        uint8_t failed;
        const char* text;
    } rows[] = {
        {"works", "moxdb", "db", true, false, 0, 0, ""},
        {"no host", "moxdb", "", true, false, 5, 1, "Unable to reach moxdb: no host and port were given."},
        {"no tables yet", "newdb", "db", true, false, 2, 1, ""},
        {"tables made", "newdb", "db", true, true, 0, 0, ""},
        {"then found", "newdb", "db", true, false, 0, 0, ""},
        {"the change", "newdb", "db", false, false, 0, 0, ""},
    };
    for (const Row& row : rows) {
        CZQDbRDBMSConnection location(*own);
        location.m_dataSource = row.source;
        location.m_hostName = row.host;
        CMOXRequestChangeConvertServerDBResp* raw = nullptr;
        EXPECT_EQ(0, m_comms.ChangeConvertServerDB(location, false, row.validateOnly, row.createTables, raw))
            << row.what;
        std::unique_ptr<CMOXRequestChangeConvertServerDBResp> reply(raw);
        ASSERT_NE(nullptr, reply) << row.what;
        EXPECT_EQ(row.code, reply->m_validationResult) << row.what;
        EXPECT_EQ(row.failed, reply->m_validationFailed) << row.what;
        EXPECT_EQ(row.text, Text(reply->GetErrorTextRef())) << row.what;
    }
    for (bool force : {false, true}) {
        EXPECT_EQ(0, m_comms.ServerDisconnect(force));
        EXPECT_TRUE(m_comms.IsConnected());
    }
    ASSERT_EQ(0, m_comms.GetRDBMSConnectionList(connections, nullptr));
    EXPECT_EQ("newdb", Text(connections.FetchDbRDBMSConnectionByRecordID(0)->m_dataSource));
}

// The legacy connect after a refused extended connect is a downgrade: only
// with the setting.
TEST_F(CommsTest, LegacyConnectOnlyWhenAllowed) {
    Start({"--fault", "connect-17"});
    m_comms.SetAllowInsecureDowngrade(false);
    EXPECT_EQ(16, m_comms.ServerConnect(false));
    EXPECT_NE(std::string::npos, Text(m_comms.GetLastErrorMessage()).find("MOXAllowInsecureDowngrade"));
    m_comms.SetAllowInsecureDowngrade(true);
    EXPECT_EQ(0, m_comms.ServerConnect(false)) << Text(m_comms.GetLastErrorMessage());
    EXPECT_TRUE(m_comms.IsLoggedOn());
}

// A refused extended connect whose legacy connect cannot reach the server
// again: the refusal stands, with the server's status and text.
TEST_F(CommsTest, RefusedExtendedConnectStandsWhenTheLegacyConnectFails) {
    Start({"--fault", "connect-17=last"});
    m_comms.SetAllowInsecureDowngrade(true);
    EXPECT_EQ(17, m_comms.ServerConnect(false));
    EXPECT_EQ("Request type 707 is not recognised.", Text(m_comms.GetLastErrorMessage()));
    EXPECT_FALSE(m_comms.IsLoggedOn());
    m_comms.SetAllowInsecureDowngrade(false);
}

// The texts the connect steps leave: none of its own for a server that
// cannot be reached (the status says it), the negotiation's own text when
// the server refuses it with one, the key-mismatch text when the
// negotiation ends without one.
TEST(CommsConnectTexts, EachFailedStepLeavesItsText) {
    CVRRSAKeyExchangeServer key, other;
    ASSERT_TRUE(key.GenerateKeyPair());
    ASSERT_TRUE(other.GenerateKeyPair());
    CZQString privateText, publicText, otherText;
    key.GetPrivateKeyString(privateText);
    key.GetPublicKeyString(publicText);
    other.GetPublicKeyString(otherText);
    tmoxtest::TempDir temp;
    const std::string keyFile = temp.write("server.key", Text(privateText));
    struct Row {
        const char* what;
        std::vector<std::string> faults;
        bool reachable;
        const CZQString* storedKey;
        uint8_t status;
        std::string text;
    } rows[] = {
        {"no server at the port", {}, false, nullptr, 9, ""},
        {"the stored key refused with a text", {"--fault", "error-type=706"}, true, &publicText, 11,
         "Fault switch: error reply for request type 706."},
        {"another key stored", {}, true, &otherText, 11, "Key negotiation failed."},
        {"no answer to the negotiation", {"--fault", "drop-type=706:0"}, true, &publicText, 11,
         CMOXComms::kKeyMismatchText},
        {"the stored key", {}, true, &publicText, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        tmoxtest::DevServer server;
        std::vector<std::string> args = {"--user", "ann:secret", "--rsa-key", keyFile};
        args.insert(args.end(), row.faults.begin(), row.faults.end());
        ASSERT_TRUE(server.Start(args)) << server.error();
        CMOXComms comms;
        comms.SetReplyWaitSeconds(10);
        // A text left by an earlier failure, which the connect empties first.
        comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "wrong", "tests", false,
                                      false, false);
        ASSERT_EQ(4, comms.ServerConnect(false));
        ASSERT_FALSE(comms.GetLastErrorMessage().IsEmpty());
        comms.SetConnectionParameters("127.0.0.1", row.reachable ? server.port() : 1,
                                      row.storedKey ? *row.storedKey : CZQString(), "ann", "secret", "tests", false,
                                      false, false);
        EXPECT_EQ(row.status, comms.ServerConnect(false));
        EXPECT_EQ(row.text, Text(comms.GetLastErrorMessage()));
        EXPECT_EQ(row.status == 0, comms.IsLoggedOn());
        if (row.status == 0) comms.ServerDisconnect(true);
    }
}

// A server out of reach ends no logon: once logged on, a connect that cannot
// reach the server keeps the login, so that the client's commands go on
// once it answers again.
TEST_F(CommsTest, AnUnreachableServerKeepsTheLogin) {
    Start();
    ASSERT_EQ(0, m_comms.ServerConnect(false)) << Text(m_comms.GetLastErrorMessage());
    ASSERT_EQ(0, m_comms.ServerDisconnect(false));
    m_server.Stop();
    EXPECT_EQ(9, m_comms.ServerConnect(false));
    EXPECT_TRUE(m_comms.IsLoggedOn());
}

// Request compression is on from the first request after the connect
// exchange: the key negotiation goes compressed.
TEST(CommsConnectCompression, TheKeyNegotiationGoesCompressed) {
    CVRRSAKeyExchangeServer key;
    ASSERT_TRUE(key.GenerateKeyPair());
    CZQString privateText, publicText;
    key.GetPrivateKeyString(privateText);
    key.GetPublicKeyString(publicText);
    tmoxtest::TempDir temp;
    const std::string keyFile = temp.write("server.key", Text(privateText));
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--user", "ann:secret", "--rsa-key", keyFile, "--fault", "refuse-uncompressed=706",
                              "--fault", "refuse-uncompressed=1828"}))
        << server.error();
    CMOXComms comms;
    comms.SetReplyWaitSeconds(10);
    comms.SetConnectionParameters("127.0.0.1", server.port(), publicText, "ann", "secret", "tests", false, false,
                                  true);
    EXPECT_EQ(0, comms.ServerConnect(false)) << Text(comms.GetLastErrorMessage());
    comms.ServerDisconnect(true);
}

// Each logon tells the server the client locale's country and language;
// without them set, the defaults of a client that names none.
TEST_F(CommsTest, TheLogonCarriesTheLocale) {
    tmoxtest::RequestRecord record;
    Start(record.ServerArgs());
    ASSERT_EQ(0, m_comms.ServerConnect(false)) << Text(m_comms.GetLastErrorMessage());
    m_comms.ServerDisconnect(true);
    CMOXRequestCompleteLogon plain;
    ASSERT_TRUE(record.ReadLast(CMOXRequestCompleteLogon::kType, plain));
    EXPECT_EQ(0, plain.m_localeCountry);
    EXPECT_EQ(1, plain.m_localeLanguage);

    m_comms.SetLocaleCodes(82, 42);
    ASSERT_EQ(0, m_comms.ServerConnect(false)) << Text(m_comms.GetLastErrorMessage());
    m_comms.ServerDisconnect(true);
    CMOXRequestCompleteLogon told;
    ASSERT_TRUE(record.ReadLast(CMOXRequestCompleteLogon::kType, told));
    EXPECT_EQ(82, told.m_localeCountry);
    EXPECT_EQ(42, told.m_localeLanguage);
}

// A status message shown with no connection behind it.
void Show(CMOXProgressState& state, const char* text, uint32_t flags = 0x405) {
    CMOXActiveProgress active(state);
    CZQRequestStatusResponse message;
    message.SetRequestFlags(flags);
    message.SetErrorText(text);
    MOXServerProgressCallBack(&message);
}

TEST(ProgressCallback, LabellingCountsSetTheRange) {
    struct Row {
        const char* text;
        int maximum;
        int value;
    } rows[] = {
        {"120 files 4000", 4201, 120},
        {"files 120 of 4000", 10, 0},  // not two numbers around a word: unchanged
        {"0 files 4000", 10, 0},
        {"7 files", 10, 0},
    };
    for (const Row& r : rows) {
        CMOXProgressState state;
        FakeProgress dialog;
        state.labelling = &dialog;
        Show(state, r.text);
        EXPECT_EQ(r.maximum, dialog.Maximum()) << r.text;
        EXPECT_EQ(r.value, dialog.Value()) << r.text;
        ASSERT_EQ(1u, dialog.labels.size());
        EXPECT_EQ(std::string("Labeling in progress: ") + r.text + " files labeled so far", dialog.labels[0]);
        EXPECT_GT(dialog.events, 0);
    }
}

TEST(ProgressCallback, CallbackStateIsPerThread) {
    CMOXProgressState mine, other;
    FakeProgress shown, hidden;
    mine.generic = &shown;
    other.generic = &hidden;
    CMOXActiveProgress active(mine);
    std::thread background([&]() { Show(other, "elsewhere"); });
    background.join();
    CZQRequestStatusResponse message;
    message.SetRequestFlags(0x405);
    message.SetErrorText("here");
    MOXServerProgressCallBack(&message);
    EXPECT_EQ(std::vector<std::string>{"here"}, shown.labels);
    EXPECT_EQ(std::vector<std::string>{"elsewhere"}, hidden.labels);
}

// The request step shows the wait cursor unless the object or the call says
// no busy cursor, and takes off what it put on.
TEST_F(CommsTest, TheRequestStepShowsTheWaitCursor) {
    Start();
    ASSERT_EQ(0, m_comms.ServerConnect(false));
    struct Row {
        bool objectSaysNo, callSaysNo;
        int peak;
    } rows[] = {{false, false, 1}, {false, true, 0}, {true, false, 0}};
    for (const Row& r : rows) {
        FakeWaitCursor cursor;
        m_comms.SetWaitCursor(&cursor);
        m_comms.SetNoBusyCursor(r.objectSaysNo);
        CZQRequestGetAboutText about;
        CZQRequestResponse* reply = nullptr;
        EXPECT_EQ(0, m_comms.ProcessRequestWithResponse(&about, reply, r.callSaysNo));
        delete reply;
        EXPECT_EQ(r.peak, cursor.peak) << r.objectSaysNo << r.callSaysNo;
        EXPECT_EQ(0, cursor.depth);
    }
    m_comms.SetNoBusyCursor(false);
    m_comms.SetWaitCursor(nullptr);
}

// Each message shown by a cancellable file-transfer or generic dialog takes
// one override cursor off, so that Cancel can be clicked; a dialog without
// Cancel, one already cancelled, and the labelling dialog leave them.
TEST(ProgressCallback, ACancellableDialogTakesTheWaitCursorAway) {
    enum Slot { kGeneric, kTransfer, kLabelling };
    struct Row {
        Slot slot;
        bool cancellable, cancelled;
        int before, after;
    } rows[] = {
        {kGeneric, true, false, 2, 0},  // two messages
        {kGeneric, false, false, 2, 2},
        {kGeneric, true, true, 2, 2},
        {kGeneric, true, false, 0, 0},  // no override cursor: nothing released
        {kTransfer, true, false, 1, 0},
        {kTransfer, false, false, 1, 1},
        {kLabelling, true, false, 1, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "slot " << r.slot << " before " << r.before);
        CMOXProgressState state;
        FakeWaitCursor cursor;
        cursor.depth = r.before;
        state.waitCursor = &cursor;
        FakeProgress dialog;
        dialog.m_cancellable = r.cancellable;
        dialog.cancelled = r.cancelled;
        (r.slot == kGeneric ? state.generic : r.slot == kTransfer ? state.fileAddOrGet : state.labelling) = &dialog;
        Show(state, "12 files 400");
        Show(state, "13 files 400");
        EXPECT_EQ(r.after, cursor.depth);
        EXPECT_EQ(r.after != r.before, dialog.m_cursorReleased);
        EXPECT_EQ(0, cursor.sets);
    }
}

// Once a cancel is sent, the wait cursor that a dialog took away comes back
// (once, and only where no override cursor is on again).
TEST(ProgressCallback, ACancelSentPutsTheWaitCursorBack) {
    struct Row {
        bool releasedFirst;
        bool overrideAgain;
        int sets;
    } rows[] = {{true, false, 1}, {true, true, 0}, {false, false, 0}};
    for (const Row& r : rows) {
        CMOXProgressState state;
        FakeWaitCursor cursor;
        cursor.depth = r.releasedFirst ? 1 : 0;
        state.waitCursor = &cursor;
        CZQSocket unconnected;
        FakeProgress dialog;
        dialog.m_cancellable = true;
        dialog.m_cancelSocket = &unconnected;
        dialog.m_cancelId = 5;
        state.generic = &dialog;
        Show(state, "10% a tenth");
        EXPECT_EQ(r.releasedFirst, dialog.m_cursorReleased);
        if (r.overrideAgain) cursor.depth = 1;
        dialog.cancelled = true;
        Show(state, "20% a fifth");
        EXPECT_EQ(nullptr, dialog.m_cancelSocket);
        EXPECT_EQ(r.sets, cursor.sets) << r.releasedFirst << r.overrideAgain;
        EXPECT_EQ(r.releasedFirst || r.overrideAgain ? 1 : 0, cursor.depth);
    }
}

TEST(ProgressCallback, CancelledWithoutATargetSendsNothing) {
    CMOXProgressState state;
    FakeProgress dialog;
    dialog.cancelled = true;
    dialog.m_cancellable = true;
    state.generic = &dialog;
    Show(state, "50% half");
    EXPECT_TRUE(dialog.labels.empty());  // a cancelled dialog shows nothing more
    EXPECT_EQ(nullptr, dialog.m_cancelSocket);
}

}  // namespace
