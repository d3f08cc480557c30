// The asynchronous query service with short timers against the development
// server: connections handed out to waiting workers, results delivered on
// the caller's thread, the newest query winning in a single-query worker,
// duplicates dropped by a queued worker, idle connections closed, and new
// connection parameters applied once a connection is free.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "comms/CMOXAsyncComms.h"
#include "comms/CMOXAsyncQueries.h"
#include "comms/VRExternalAuth.h"
#include "protocol/CMOXRequestHistory.h"
#include "protocol/CMOXRequestLogon.h"
#include "protocol/CMOXRequestProperty.h"
#include "records/CMOXBranch.h"
#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/TestSupport.h"
#include "support/ThreadsAsleep.h"

namespace {

using namespace std::chrono_literals;
using tmoxtest::Text;

// A query that waits in the pool until the test opens its gate; it counts
// its deletions.
class GateQuery : public CMOXAbstractAsyncCommsQuery {
public:
    struct Gate {
        std::mutex lock;
        std::condition_variable changed;
        bool open = false;
        int started = 0;
        int deleted = 0;
        void Open() {
            std::lock_guard<std::mutex> l(lock);
            open = true;
            changed.notify_all();
        }
        bool WaitStarted(int n) {
            std::unique_lock<std::mutex> l(lock);
            return changed.wait_for(l, 10s, [&] { return started >= n; });
        }
        int Deleted() {
            std::lock_guard<std::mutex> l(lock);
            return deleted;
        }
    };

    GateQuery(Gate& gate, int id, bool fail = false) : m_id(id), m_gate(gate), m_fail(fail) {}
    ~GateQuery() override {
        std::lock_guard<std::mutex> l(m_gate.lock);
        ++m_gate.deleted;
    }
    int CompareTo(const CMOXAbstractAsyncCommsQuery* other) const override {
        auto* o = dynamic_cast<const GateQuery*>(other);
        return o ? m_id - o->m_id : -1;
    }
    uint8_t ProcessQuery(CMOXAsyncComms* comms) override {
        std::unique_lock<std::mutex> l(m_gate.lock);
        ++m_gate.started;
        m_gate.changed.notify_all();
        m_gate.changed.wait(l, [&] { return m_gate.open; });
        l.unlock();
        if (m_fail) throw std::runtime_error("lost");
        m_ranOn = comms;
        return m_status = 0;
    }
    int m_id;
    CMOXAsyncComms* m_ranOn = nullptr;

private:
    Gate& m_gate;
    bool m_fail;
};

class AsyncCommsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Start({"--user", "ann:secret", "--user", "bob:other", "--line", "mainline Main MID-1",
                                    "--line", "file Main/x.txt text 1 1000 x\\n", "--line",
                                    "file Main/y.txt text 1 1000 y\\n"}))
            << m_server.error();
        m_main.SetReplyWaitSeconds(30);
        ASSERT_EQ(0, m_main.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "ann", "secret", "tests",
                                                    false, false, false));
        m_settings.pollInterval = 5ms;
        m_settings.idleCheckInterval = 20ms;
        m_settings.disconnectDelay = 100ms;
        m_settings.idleCheckLockWait = 5ms;
    }

    // Runs the test thread's posted calls until done.
    bool Until(const std::function<bool()>& done) { return m_dispatcher.RunUntil(done, 20s); }

    // Whether the holder's connection is open (taken and given back).
    static bool Connected(CMOXAsyncCommsHolder* holder) {
        CMOXAsyncComms* comms = holder->GetAndLockComms();
        const bool connected = comms->IsConnected();
        holder->ReleaseCommsLock();
        return connected;
    }

    // Collects delivered queries, checking they arrive on the test's thread.
    void Collect(CMOXAbstractAsyncCommsWorker& worker) {
        worker.SetResultHandler([this](CMOXAbstractAsyncCommsQuery* q) {
            EXPECT_EQ(m_testThread, std::this_thread::get_id());
            m_results.emplace_back(q);
        });
    }

    CMOXAbstractAsyncCommsQuery* History(const char* file) {
        return new CMOXCommsThreadQuery_History("Main", "", "Main", file, false, nullptr, nullptr);
    }

    static std::string FileOf(const CMOXAbstractAsyncCommsQuery* q) {
        auto* h = dynamic_cast<const CMOXCommsThreadQuery_History*>(q);
        if (!h) return "gate " + std::to_string(dynamic_cast<const GateQuery*>(q)->m_id);
        return Text(h->m_fileName);
    }

    tmoxtest::DevServer m_server;
    CMOXComms m_main;
    CMOXQueuedDispatcher m_dispatcher;
    CMOXAsyncCommsManager::Settings m_settings;
    // Outlive the queries, which count their deletions in them.
    GateQuery::Gate m_gate, m_held;
    std::vector<std::unique_ptr<CMOXAbstractAsyncCommsQuery>> m_results;
    std::thread::id m_testThread = std::this_thread::get_id();
};

TEST_F(AsyncCommsTest, AWaitingWorkerGetsTheFirstFreeConnectionAndItsResultOnTheCallersThread) {
    m_settings.disconnectDelay = 60s;
    CMOXAsyncCommsManager service(&m_main, m_dispatcher, m_settings);
    {
        CMOXQueuedQueriesAsyncCommsWorker worker(service);
        Collect(worker);
        worker.AddQuery(History("x.txt"));
        worker.AddQuery(new CMOXCommsThreadQuery_Properties("Main", "Main", "y.txt"));
        ASSERT_TRUE(Until([&] { return m_results.size() == 2; }));
        // The newest first.
        auto* properties = dynamic_cast<CMOXCommsThreadQuery_Properties*>(m_results[0].get());
        ASSERT_NE(nullptr, properties);
        EXPECT_EQ(0, properties->GetStatus()) << Text(properties->GetErrorText());
        EXPECT_NE(nullptr, dynamic_cast<CMOXRequestPropertyResp*>(properties->GetResponse()));
        auto* history = dynamic_cast<CMOXRequestHistoryResp*>(m_results[1]->GetResponse());
        ASSERT_NE(nullptr, history);
        EXPECT_EQ(0, m_results[1]->GetStatus());
        ASSERT_NE(nullptr, history->GetEventList());
        EXPECT_EQ(1u, history->GetEventList()->GetCount());
        // One worker with one query at a time: the second connection was
        // never needed.
        EXPECT_TRUE(Connected(service.HolderAt(0)));
        EXPECT_FALSE(Connected(service.HolderAt(1)));
    }
    // A failing query carries the status and the connection's text.
    CMOXSingleQueryAsyncCommsWorker single(service);
    Collect(single);
    single.AddQuery(History("none.txt"));
    ASSERT_TRUE(Until([&] { return m_results.size() == 3; }));
    EXPECT_EQ(6, m_results[2]->GetStatus());
    EXPECT_FALSE(m_results[2]->GetErrorText().IsEmpty());
}

TEST_F(AsyncCommsTest, TwoWaitingWorkersRunAtOnceOnTheTwoConnections) {
    CMOXAsyncCommsManager service(&m_main, m_dispatcher, m_settings);
    GateQuery::Gate& gate = m_gate;
    CMOXSingleQueryAsyncCommsWorker first(service), second(service);
    Collect(first);
    Collect(second);
    first.AddQuery(new GateQuery(gate, 1));
    second.AddQuery(new GateQuery(gate, 2));
    ASSERT_TRUE(gate.WaitStarted(2));
    EXPECT_TRUE(service.HolderAt(0)->IsInUse());
    EXPECT_TRUE(service.HolderAt(1)->IsInUse());
    gate.Open();
    ASSERT_TRUE(Until([&] { return m_results.size() == 2; }));
    auto* a = static_cast<GateQuery*>(m_results[0].get());
    auto* b = static_cast<GateQuery*>(m_results[1].get());
    EXPECT_NE(a->m_ranOn, b->m_ranOn);
}

TEST_F(AsyncCommsTest, ASingleQueryWorkerKeepsOnlyTheNewestQuery) {
    CMOXAsyncCommsManager service(&m_main, m_dispatcher, m_settings);
    GateQuery::Gate& gate = m_gate;
    CMOXSingleQueryAsyncCommsWorker worker(service);
    Collect(worker);
    worker.AddQuery(new GateQuery(gate, 1));
    ASSERT_TRUE(gate.WaitStarted(1));
    worker.AddQuery(new GateQuery(gate, 2));
    worker.AddQuery(new GateQuery(gate, 3));
    EXPECT_EQ(1, gate.Deleted());  // B, on C's arrival
    gate.Open();
    ASSERT_TRUE(Until([&] { return m_results.size() == 1; }));
    // A's result was overtaken by C and dropped; only C arrives.
    EXPECT_EQ("gate 3", FileOf(m_results[0].get()));
    EXPECT_EQ(2, gate.Deleted());
    EXPECT_FALSE(worker.HasPendingQuery());
}

TEST_F(AsyncCommsTest, AQueuedWorkerDropsDuplicatesAndRunsTheNewestFirst) {
    CMOXAsyncCommsManager service(&m_main, m_dispatcher, m_settings);
    GateQuery::Gate& gate = m_gate;
    CMOXQueuedQueriesAsyncCommsWorker worker(service);
    Collect(worker);
    worker.AddQuery(new GateQuery(gate, 1));
    ASSERT_TRUE(gate.WaitStarted(1));
    worker.AddQuery(History("x.txt"));
    worker.AddQuery(History("y.txt"));
    worker.AddQuery(History("x.txt"));
    worker.AddQuery(History("y.txt"));
    gate.Open();
    ASSERT_TRUE(Until([&] { return m_results.size() == 3; }));
    EXPECT_EQ("gate 1", FileOf(m_results[0].get()));
    EXPECT_EQ("y.txt", FileOf(m_results[1].get()));
    EXPECT_EQ("x.txt", FileOf(m_results[2].get()));
    m_dispatcher.RunUntil([] { return false; }, 50ms);
    EXPECT_EQ(3u, m_results.size());
}

TEST_F(AsyncCommsTest, IdleConnectionsCloseAndNewParametersWaitForAFreeConnection) {
    CMOXAsyncCommsManager service(&m_main, m_dispatcher, m_settings);
    CMOXSingleQueryAsyncCommsWorker worker(service);
    Collect(worker);
    worker.AddQuery(History("x.txt"));
    ASSERT_TRUE(Until([&] { return m_results.size() == 1; }));
    EXPECT_EQ(0, m_results[0]->GetStatus());
    // Lingers, then the idle check closes it.
    ASSERT_TRUE(Until([&] { return !Connected(service.HolderAt(0)); }));

    GateQuery::Gate& gate = m_gate;
    worker.AddQuery(new GateQuery(gate, 1));
    ASSERT_TRUE(gate.WaitStarted(1));
    ASSERT_EQ(0, m_main.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "bob", "other", "tests",
                                                false, false, false));
    service.UpdateAsyncCommsConnectionInfo();
    // The free connection takes them at once; the busy one keeps its own.
    auto userOf = [](CMOXAsyncCommsHolder* holder) {
        CMOXAsyncComms* comms = holder->GetAndLockComms();
        std::string user = Text(comms->GetUserName());
        holder->ReleaseCommsLock();
        return user;
    };
    CMOXAsyncCommsHolder* busy = service.HolderAt(0)->IsInUse() ? service.HolderAt(0) : service.HolderAt(1);
    CMOXAsyncCommsHolder* free = busy == service.HolderAt(0) ? service.HolderAt(1) : service.HolderAt(0);
    EXPECT_EQ("bob", userOf(free));
    gate.Open();
    ASSERT_TRUE(Until([&] { return m_results.size() == 2; }));
    ASSERT_TRUE(Until([&] { return userOf(busy) == "bob"; }));
}

// A login while a query holds a connection: the next query on that
// connection runs as the new user, without waiting for an idle check (here
// none comes), where it ran with the parameters of before (none at all in a
// window opened before the first login: "Missing parameter").
TEST_F(AsyncCommsTest, ParametersThatCameWhileAConnectionWasBusyServeItsNextQuery) {
    m_settings.idleCheckInterval = std::chrono::hours(1);
    m_settings.connections = 1;
    CMOXAsyncCommsManager service(&m_main, m_dispatcher, m_settings);
    CMOXQueuedQueriesAsyncCommsWorker worker(service);
    Collect(worker);
    GateQuery::Gate& gate = m_gate;
    worker.AddQuery(new GateQuery(gate, 1));
    ASSERT_TRUE(gate.WaitStarted(1));
    ASSERT_TRUE(service.HolderAt(0)->IsInUse());
    ASSERT_EQ(0, m_main.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), "bob", "other", "tests",
                                                false, false, false));
    service.UpdateAsyncCommsConnectionInfo();
    gate.Open();
    ASSERT_TRUE(Until([&] { return m_results.size() == 1; }));
    CMOXAsyncCommsHolder* holder = service.HolderAt(0);
    CMOXAsyncComms* comms = holder->GetAndLockComms();
    const std::string user = Text(comms->GetUserName());
    holder->ReleaseCommsLock();
    EXPECT_EQ("bob", user);
}

TEST_F(AsyncCommsTest, AnExceptionBecomesStatus16AndAWorkerGoneMidQueryGetsNothing) {
    CMOXAsyncCommsManager service(&m_main, m_dispatcher, m_settings);
    GateQuery::Gate& gate = m_gate;
    gate.Open();
    CMOXSingleQueryAsyncCommsWorker worker(service);
    Collect(worker);
    worker.AddQuery(new GateQuery(gate, 1, true));
    ASSERT_TRUE(Until([&] { return m_results.size() == 1; }));
    EXPECT_EQ(16, m_results[0]->GetStatus());
    EXPECT_EQ(CMOXAbstractAsyncCommsQuery::kExceptionText, Text(m_results[0]->GetErrorText()));

    GateQuery::Gate& held = m_held;
    {
        CMOXSingleQueryAsyncCommsWorker gone(service);
        Collect(gone);
        gone.AddQuery(new GateQuery(held, 7));
        ASSERT_TRUE(held.WaitStarted(1));
    }
    held.Open();
    ASSERT_TRUE(Until([&] { return held.Deleted() == 1; }));
    EXPECT_EQ(1u, m_results.size());
    // Without a holder a query fails at once.
    GateQuery lone(gate, 9);
    EXPECT_EQ(16, lone.RunQuery(nullptr));
}

TEST_F(AsyncCommsTest, RepositoryTreeQueries) {
    CMOXAsyncCommsManager service(&m_main, m_dispatcher, m_settings);
    CMOXQueuedQueriesAsyncCommsWorker worker(service);
    Collect(worker);
    auto* branch = new CMOXBranch();
    branch->m_name = "Main";
    auto* tree = new CMOXCommsThreadQuery_GetRepoTree(branch, "Main", false, false, 1, false, nullptr);
    auto* none = new CMOXCommsThreadQuery_GetRepoTree(nullptr, "Main", false, false, 1, false, nullptr);
    // Without a branch record a query equals none, itself included.
    EXPECT_EQ(-1, none->CompareTo(none));
    EXPECT_EQ(-1, tree->CompareTo(none));
    EXPECT_EQ(-1, tree->CompareTo(nullptr));
    worker.AddQuery(tree);
    worker.AddQuery(none);
    ASSERT_TRUE(Until([&] { return m_results.size() == 2; }));
    EXPECT_EQ(16, m_results[0]->GetStatus());
    auto* done = dynamic_cast<CMOXCommsThreadQuery_GetRepoTree*>(m_results[1].get());
    ASSERT_NE(nullptr, done);
    EXPECT_EQ(0, done->GetStatus()) << Text(done->GetErrorText());
    std::unique_ptr<CMOXRepositoryTreeObj> got(done->TakeRepositoryTree());
    EXPECT_NE(nullptr, got);
    std::unique_ptr<CMOXBranch> back(done->TakeMOXBranch());
    EXPECT_EQ("Main", Text(back->m_name));
}

// The asynchronous connections log on through the application's external
// authentication library, as the main connection does: a query with external
// authentication on runs, whether the library was there when the service
// started or handed to the main connection after.
TEST_F(AsyncCommsTest, ExternalAuthenticationReachesTheAsynchronousConnections) {
    tmoxtest::TempDir app;
    const std::string folder = app.path() + "/client_authentication";
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
    const std::string target = app.write("client_authentication/" + std::string(kExAuthLibraryFileName),
                                         tmoxtest::TempDir::read(TMOX_XAUTH_TEST_LIBRARY));
    ASSERT_EQ(0, ::chmod(target.c_str(), 0755));
    VRExternalAuthPlugin library(VRExternalAuth::ApplicationPluginFolder(CZQString::fromUTF8(app.path().c_str())));
    ASSERT_TRUE(library.IsLoaded());
    setenv("TMOX_TEST_XAUTH_CREDENTIALS", "ann:secret", 1);
    for (bool later : {false, true}) {
        SCOPED_TRACE(later ? "handed over later" : "there at the start");
        m_results.clear();
        CMOXComms main;
        main.SetReplyWaitSeconds(30);
        ASSERT_EQ(0, main.SetConnectionParameters("127.0.0.1", m_server.port(), CZQString(), CZQString(),
                                                  CZQString(), "tests", false, true, false));
        if (!later) main.SetExternalAuthLibrary(&library);
        CMOXAsyncCommsManager service(&main, m_dispatcher, m_settings);
        if (later) {
            main.SetExternalAuthLibrary(&library);
            service.UpdateAsyncCommsConnectionInfo();
        }
        CMOXSingleQueryAsyncCommsWorker worker(service);
        Collect(worker);
        worker.AddQuery(History("x.txt"));
        ASSERT_TRUE(Until([&] { return m_results.size() == 1; }));
        EXPECT_EQ(0, m_results[0]->GetStatus()) << Text(m_results[0]->GetErrorText());
    }
    unsetenv("TMOX_TEST_XAUTH_CREDENTIALS");
}

// The asynchronous connections' logons tell the server the locale codes the
// main connection was given, whether it had them when the service started
// or was given them after.
TEST_F(AsyncCommsTest, TheAsynchronousLogonsCarryTheMainConnectionsLocale) {
    for (bool later : {false, true}) {
        SCOPED_TRACE(later ? "given later" : "there at the start");
        m_results.clear();
        tmoxtest::RequestRecord record;
        std::vector<std::string> args = {"--user", "ann:secret",
                                         "--line", "mainline Main MID-1",
                                         "--line", "file Main/x.txt text 1 1000 x\\n"};
        for (const std::string& a : record.ServerArgs()) args.push_back(a);
        tmoxtest::DevServer server;
        ASSERT_TRUE(server.Start(args)) << server.error();
        CMOXComms main;
        main.SetReplyWaitSeconds(30);
        ASSERT_EQ(0, main.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret",
                                                  "tests", false, false, false));
        if (!later) main.SetLocaleCodes(82, 42);
        CMOXAsyncCommsManager service(&main, m_dispatcher, m_settings);
        if (later) {
            main.SetLocaleCodes(82, 42);
            service.UpdateAsyncCommsConnectionInfo();
        }
        CMOXSingleQueryAsyncCommsWorker worker(service);
        Collect(worker);
        worker.AddQuery(History("x.txt"));
        ASSERT_TRUE(Until([&] { return m_results.size() == 1; }));
        EXPECT_EQ(0, m_results[0]->GetStatus()) << Text(m_results[0]->GetErrorText());
        // The main connection never logged on: the one logon is the query's.
        EXPECT_EQ(1u, record.Count(CMOXRequestCompleteLogon::kType));
        CMOXRequestCompleteLogon logon;
        ASSERT_TRUE(record.ReadLast(CMOXRequestCompleteLogon::kType, logon));
        EXPECT_EQ(82, logon.m_localeCountry);
        EXPECT_EQ(42, logon.m_localeLanguage);
    }
}

TEST_F(AsyncCommsTest, WithoutWorkersTheServiceOnlyWaits) {
    CMOXAsyncCommsManager service(&m_main, m_dispatcher, m_settings);
    // Its threads, if any, at rest: whatever they would do is done or handed on.
    EXPECT_TRUE(tmoxtest::WaitUntilOtherThreadsAsleep());
    m_dispatcher.RunPending();
    EXPECT_FALSE(Connected(service.HolderAt(0)));
    EXPECT_FALSE(Connected(service.HolderAt(1)));
    EXPECT_EQ(nullptr, service.HolderAt(2));
    // A manager without a main connection has no holders.
    CMOXAsyncCommsManager none(nullptr, m_dispatcher, m_settings);
    EXPECT_EQ(nullptr, none.HolderAt(0));
}

}  // namespace
