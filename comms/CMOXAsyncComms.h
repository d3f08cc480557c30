// The asynchronous query service: two extra server connections for views
// that fetch data in the background, so that they block neither the main
// connection nor the interface.
//
//   polling thread, every poll interval:
//     for each free holder -> the next worker (round robin) awaiting a
//     connection runs its query on the thread pool over that holder
//   the query's task locks the holder's connection, runs, unlocks, and the
//   worker's completion is posted to the caller's thread (the dispatcher)
//   every idle-check interval the caller's thread closes connections that
//   lingered idle past their disconnect delay
//
// The core builds without Qt: the caller's thread is a CMOXMainThreadDispatcher
// (the desktop client posts to its event loop; CMOXQueuedDispatcher runs the
// posted calls when its owner asks). Lock order: holder lock, then worker
// lock; a holder's connection is used only while its in-use lock is held.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "comms/CMOXComms.h"

class CMOXAbstractAsyncCommsWorker;

// Runs calls on the thread that owns the views (the main thread).
class CMOXMainThreadDispatcher {
public:
    virtual ~CMOXMainThreadDispatcher();
    // Thread-safe; the call runs later on the owning thread.
    virtual void Post(std::function<void()> call) = 0;
};

// A dispatcher whose calls run when the owning thread calls RunPending.
class CMOXQueuedDispatcher : public CMOXMainThreadDispatcher {
public:
    void Post(std::function<void()> call) override;
    // Runs the calls posted so far; their number.
    size_t RunPending();
    // Runs posted calls until done() is true or the time is up; done().
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

private:
    std::mutex m_lock;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_calls;
};

// A fixed number of threads taking tasks in order.
class CMOXThreadPool {
public:
    explicit CMOXThreadPool(size_t threads);
    // Runs the tasks still queued, then ends the threads.
    ~CMOXThreadPool();
    CMOXThreadPool(const CMOXThreadPool&) = delete;
    CMOXThreadPool& operator=(const CMOXThreadPool&) = delete;
    void Start(std::function<void()> task);

private:
    void Run();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

// A connection of the service: no cache, no busy cursor, lingers after use.
class CMOXAsyncComms : public CMOXComms {
public:
    CMOXAsyncComms();
};

// The nine connection parameters the service copies from the main connection.
struct CMOXConnectionParameters {
    CZQString address;
    int64_t port = 0;
    CZQString serverPublicKey, userName, password, clientDescription;
    bool useSSO = false, useExAuth = false, compress = false;
    // With them, the application's external authentication library that the
    // main connection asks for credentials (not owned; null: none).
    const VRExternalAuthPlugin* exAuthLibrary = nullptr;
    // And the locale codes the main connection's logons tell the server, so
    // that every logon of the application tells the same.
    int32_t localeCountry = 0, localeLanguage = 1;

    static CMOXConnectionParameters From(const CMOXComms& main);
    void ApplyTo(CMOXComms& comms) const;
};

// Owns one asynchronous connection and the lock that says it is in use.
class CMOXAsyncCommsHolder {
public:
    CMOXAsyncCommsHolder(const CMOXComms& main, std::chrono::milliseconds disconnectDelay);
    // Waits until a running query has released the connection.
    virtual ~CMOXAsyncCommsHolder();
    CMOXAsyncCommsHolder(const CMOXAsyncCommsHolder&) = delete;
    CMOXAsyncCommsHolder& operator=(const CMOXAsyncCommsHolder&) = delete;

    // Applied at once when the connection is free (closing it first),
    // else kept until the connection is next taken or an idle check finds
    // it free.
    void UpdateConnectionParameters(const CMOXComms* main);
    bool IsInUse();
    // Waits for the connection, applying pending parameters first;
    // ReleaseCommsLock gives it back.
    CMOXAsyncComms* GetAndLockComms();
    void ReleaseCommsLock();
    // Only when free: applies pending parameters, or closes a connection
    // that lingered past its delay. The disconnect's status, 0 when none ran.
    uint8_t ServerDelayedDisconnect();

private:
    bool TryAcquire();
    void Acquire();
    // With the connection held and the parameter lock taken: pending
    // parameters applied (an open connection closed first); the close's
    // status, 0 when none ran.
    uint8_t ApplyPendingParameters();

    std::mutex m_useLock;
    std::condition_variable m_released;
    bool m_inUse = false;
    std::unique_ptr<CMOXAsyncComms> m_comms;
    std::mutex m_parameterLock;
    bool m_pending = false;
    CMOXConnectionParameters m_pendingParameters;
};

class CMOXAsyncCommsManager {
public:
    // The timers of the service; tests shorten them.
    struct Settings {
        std::chrono::milliseconds pollInterval{250};
        std::chrono::milliseconds idleCheckInterval{60000};
        // How long a connection lingers after its last use.
        std::chrono::milliseconds disconnectDelay{60000};
        // How long an idle check waits for the holder lock.
        std::chrono::milliseconds idleCheckLockWait{250};
        size_t connections = 2;
        size_t poolThreads = 2;
        // False: no polling thread and no pool are started, so registered
        // workers are never served (a client that runs every query at once).
        bool background = true;
    };

    // Builds the holders from main (not owned; null: none) and starts the
    // polling thread. Completions and idle checks go to dispatcher.
    CMOXAsyncCommsManager(CMOXComms* main, CMOXMainThreadDispatcher& dispatcher, const Settings& settings);
    CMOXAsyncCommsManager(CMOXComms* main, CMOXMainThreadDispatcher& dispatcher);
    // Stops the thread, then deletes the holders (each waits for its query).
    ~CMOXAsyncCommsManager();
    CMOXAsyncCommsManager(const CMOXAsyncCommsManager&) = delete;
    CMOXAsyncCommsManager& operator=(const CMOXAsyncCommsManager&) = delete;

    void InitializeAsyncComms();
    void ClearAsyncCommsList();
    void SetGlobalComms(CMOXComms* main);
    // Copies the main connection's parameters to every holder.
    void UpdateAsyncCommsConnectionInfo();
    void RegisterWorker(CMOXAbstractAsyncCommsWorker* worker);
    void DeregisterWorker(CMOXAbstractAsyncCommsWorker* worker);
    void RequestStop();
    bool IsStopRequested() const;
    // The idle check (on the dispatcher's thread): gives up when the holder
    // lock is not free within the configured wait.
    void slotDelayedDisconnectComms();

    CMOXThreadPool& Pool() { return *m_pool; }
    // Whether the polling thread was started.
    bool IsRunning() const { return m_thread.joinable(); }
    CMOXMainThreadDispatcher& Dispatcher() { return m_dispatcher; }
    const Settings& GetSettings() const { return m_settings; }
    // For tests: the holder at a 0-based position (null past the end).
    CMOXAsyncCommsHolder* HolderAt(size_t index);

private:
    void Run();
    // One pass of the polling loop.
    void ServeWorkers();

    const Settings m_settings;
    CMOXComms* m_main;
    CMOXMainThreadDispatcher& m_dispatcher;
    // Lets an idle check posted before the manager ended see that it did.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<CMOXThreadPool> m_pool;
    std::mutex m_holderLock;
    std::vector<std::unique_ptr<CMOXAsyncCommsHolder>> m_holders;
    std::mutex m_workerLock;
    std::vector<CMOXAbstractAsyncCommsWorker*> m_workers;
    size_t m_lastServed = 0;
    mutable std::mutex m_stopLock;
    std::condition_variable m_stopSignal;
    bool m_stop = false;
    std::thread m_thread;
};
