/*
 * Runs background queries over extra server connections, each kept in a holder that lends it to
 * one user at a time. The manager's polling thread pairs free holders with workers awaiting one,
 * and posts idle checks to the dispatcher's thread. New connection parameters go straight to a
 * free holder and are otherwise kept as pending. Shutdown has a fixed order, polling thread, then
 * pool, then holders, because each of them uses the next.
 */
#include "comms/CMOXAsyncComms.h"

#include <algorithm>

#include "comms/CMOXAsyncQueries.h"
#include "records/MOXCmdStatus.h"

CMOXMainThreadDispatcher::~CMOXMainThreadDispatcher() = default;

void CMOXQueuedDispatcher::Post(std::function<void()> call) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_calls.push_back(std::move(call));
    }
    m_posted.notify_all();
}

size_t CMOXQueuedDispatcher::RunPending() {
    std::deque<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Taking the whole queue lets the calls run without the lock, so a call may itself Post.
        // What it posts waits for the next RunPending and is not in the number returned.
        calls.swap(m_calls);
    }
    for (auto& call : calls) call();
    return calls.size();
}

bool CMOXQueuedDispatcher::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // Calls that ran may have made done() true, so it is asked again at once; the time limit
        // is looked at only when nothing was pending.
        if (RunPending() != 0) continue;
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) return done();
        // done() may turn true without a post: look again now and then.
        std::unique_lock<std::mutex> lock(m_lock);
        // The predicate catches a call posted after RunPending but before this lock. With a limit
        // of 25 ms and no posts, the waits last about 10, 10 and 5 ms.
        m_posted.wait_until(lock, std::min(end, now + std::chrono::milliseconds(10)),
                            [this] { return !m_calls.empty(); });
    }
    return true;
}

// ---------------------------------------------------------------------------

CMOXThreadPool::CMOXThreadPool(size_t threads) {
    // A request for 0 threads still starts one, as tasks would otherwise never run. The threads
    // use the lock, queue and stop flag at once, so m_threads must stay declared after them.
    for (size_t i = 0; i < std::max<size_t>(threads, 1); ++i) m_threads.emplace_back([this] { Run(); });
}

CMOXThreadPool::~CMOXThreadPool() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Set under the lock, so that a thread between testing its wait condition and falling
        // asleep cannot miss the wake-up.
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
}

void CMOXThreadPool::Start(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
}

void CMOXThreadPool::Run() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
            // The wait also ends when stopping, but a thread leaves only once the queue is empty:
            // with three tasks queued at the stop, all three still run.
            if (m_tasks.empty()) return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
    }
}

// ---------------------------------------------------------------------------

CMOXAsyncComms::CMOXAsyncComms() : CMOXComms(nullptr) {
    SetNoBusyCursor(true);
    SetDelayedDisconnectMode(true);
}

// From and ApplyTo are a pair: a parameter added to the struct must be handled in both to reach
// the service's connections.
CMOXConnectionParameters CMOXConnectionParameters::From(const CMOXComms& main) {
    CMOXConnectionParameters p;
    main.GetConnectionParameters(p.address, p.port, p.serverPublicKey, p.userName, p.password, p.clientDescription,
                                 p.useSSO, p.useExAuth, p.compress);
    p.exAuthLibrary = main.GetExternalAuthLibrary();
    p.localeCountry = main.GetLocaleCountry();
    p.localeLanguage = main.GetLocaleLanguage();
    return p;
}

void CMOXConnectionParameters::ApplyTo(CMOXComms& comms) const {
    comms.SetConnectionParameters(address, port, serverPublicKey, userName, password, clientDescription, useSSO,
                                  useExAuth, compress);
    comms.SetExternalAuthLibrary(exAuthLibrary);
    comms.SetLocaleCodes(localeCountry, localeLanguage);
}

// ---------------------------------------------------------------------------

void CMOXComms::GetConnectionParameters(CZQString& address, int64_t& port, CZQString& serverPublicKey,
                                        CZQString& userName, CZQString& password, CZQString& clientDescription,
                                        bool& useSSO, bool& useExAuth, bool& compress) const {
    address = m_serverAddress;
    port = m_port;
    serverPublicKey = m_serverPublicKey;
    userName = m_userName;
    password = m_password;
    clientDescription = m_clientDescription;
    useSSO = m_useSSO;
    useExAuth = m_useExAuth;
    compress = m_compressTransactions;
}

CMOXAsyncCommsHolder::CMOXAsyncCommsHolder(const CMOXComms& main, std::chrono::milliseconds disconnectDelay)
    : m_comms(new CMOXAsyncComms()) {
    m_comms->SetDisconnectDelay(disconnectDelay);
    m_comms->SetReplyWaitSeconds(main.GetReplyWaitSeconds());
    CMOXConnectionParameters::From(main).ApplyTo(*m_comms);
}

CMOXAsyncCommsHolder::~CMOXAsyncCommsHolder() {
    // Taking the connection first keeps it from being destroyed under a running query.
    Acquire();
    m_comms.reset();
    ReleaseCommsLock();
}

// Being in use is a flag, not a held mutex: m_useLock guards only the flag's change, so the
// connection may be released on another thread than the one that took it.
bool CMOXAsyncCommsHolder::TryAcquire() {
    std::lock_guard<std::mutex> lock(m_useLock);
    if (m_inUse) return false;
    m_inUse = true;
    return true;
}

void CMOXAsyncCommsHolder::Acquire() {
    std::unique_lock<std::mutex> lock(m_useLock);
    m_released.wait(lock, [this] { return !m_inUse; });
    m_inUse = true;
}

void CMOXAsyncCommsHolder::ReleaseCommsLock() {
    {
        std::lock_guard<std::mutex> lock(m_useLock);
        m_inUse = false;
    }
    m_released.notify_all();
}

bool CMOXAsyncCommsHolder::IsInUse() {
    std::lock_guard<std::mutex> lock(m_useLock);
    return m_inUse;
}

uint8_t CMOXAsyncCommsHolder::ApplyPendingParameters() {
    if (!m_pending) return kCmdStatusOK;
    uint8_t status = kCmdStatusOK;
    // The open session belongs to the old parameters, so it ends before they are overwritten. A
    // failed disconnect is reported in the status but does not keep the new parameters out.
    if (m_comms->IsConnected()) status = m_comms->ServerDisconnect(true);
    m_pendingParameters.ApplyTo(*m_comms);
    m_pending = false;
    return status;
}

CMOXAsyncComms* CMOXAsyncCommsHolder::GetAndLockComms() {
    // The wait comes before the parameter lock is taken. The other way round, an update arriving
    // during a long query would block until that query ended.
    Acquire();
    // Parameters that came while another query held the connection are
    // taken before the next query runs, not at the next idle check: until
    // then a query after a login would still use the old server and user
    // (or none at all).
    std::lock_guard<std::mutex> lock(m_parameterLock);
    ApplyPendingParameters();
    // The parameter lock ends with this call, but the connection stays taken until
    // ReleaseCommsLock.
    return m_comms.get();
}

void CMOXAsyncCommsHolder::UpdateConnectionParameters(const CMOXComms* main) {
    if (!main) return;
    // The values are copied on the calling thread, so a set kept as pending can be applied later
    // on a query's thread without reading main there.
    const CMOXConnectionParameters parameters = CMOXConnectionParameters::From(*main);
    if (TryAcquire()) {
        if (m_comms->IsConnected()) m_comms->ServerDisconnect(true);
        parameters.ApplyTo(*m_comms);
        ReleaseCommsLock();
        return;
    }
    std::lock_guard<std::mutex> lock(m_parameterLock);
    m_pendingParameters = parameters;
    m_pending = true;
}

uint8_t CMOXAsyncCommsHolder::ServerDelayedDisconnect() {
    // A connection in use is not idle, and not waiting for it keeps the checking thread from being
    // held up by a query.
    if (!TryAcquire()) return kCmdStatusOK;
    uint8_t status = kCmdStatusOK;
    {
        std::lock_guard<std::mutex> lock(m_parameterLock);
        // Pending parameters close an open connection whatever is left of its linger time.
        if (m_pending)
            status = ApplyPendingParameters();
        else if (m_comms->IsConnected())
            status = m_comms->ServerDelayedDisconnect();
    }
    ReleaseCommsLock();
    return status;
}

// ---------------------------------------------------------------------------

CMOXAsyncCommsManager::CMOXAsyncCommsManager(CMOXComms* main, CMOXMainThreadDispatcher& dispatcher)
    : CMOXAsyncCommsManager(main, dispatcher, Settings()) {}

// Without background there is no pool, so Pool() must not be called then. The polling thread
// starts last, when the holders it goes through exist.
CMOXAsyncCommsManager::CMOXAsyncCommsManager(CMOXComms* main, CMOXMainThreadDispatcher& dispatcher,
                                             const Settings& settings)
    : m_settings(settings),
      m_main(main),
      m_dispatcher(dispatcher),
      m_pool(settings.background ? new CMOXThreadPool(settings.poolThreads) : nullptr) {
    InitializeAsyncComms();
    if (settings.background) m_thread = std::thread([this] { Run(); });
}

CMOXAsyncCommsManager::~CMOXAsyncCommsManager() {
    // The polling thread must end before the pool does, since it hands out the queries. m_alive is
    // a plain bool that the posted idle check reads, so the manager has to be destroyed on the
    // dispatcher's thread.
    RequestStop();
    if (m_thread.joinable()) m_thread.join();
    *m_alive = false;
    // Queries handed out run to their end before their holders go.
    m_pool.reset();
    ClearAsyncCommsList();
}

void CMOXAsyncCommsManager::InitializeAsyncComms() {
    if (!m_main) return;
    // Called before the lock below, because it takes the same non-recursive mutex itself.
    ClearAsyncCommsList();
    std::lock_guard<std::mutex> lock(m_holderLock);
    for (size_t i = 0; i < m_settings.connections; ++i)
        m_holders.emplace_back(new CMOXAsyncCommsHolder(*m_main, m_settings.disconnectDelay));
}

void CMOXAsyncCommsManager::ClearAsyncCommsList() {
    // Erasing a holder waits for its running query with this lock held, so a query must not call
    // HolderAt or anything else that takes it.
    std::lock_guard<std::mutex> lock(m_holderLock);
    while (!m_holders.empty()) m_holders.erase(m_holders.begin());
}

// Changes the pointer only: existing holders keep their parameters until
// UpdateAsyncCommsConnectionInfo, and new ones are built only by InitializeAsyncComms.
void CMOXAsyncCommsManager::SetGlobalComms(CMOXComms* main) { m_main = main; }

void CMOXAsyncCommsManager::UpdateAsyncCommsConnectionInfo() {
    if (!m_main) return;
    std::lock_guard<std::mutex> lock(m_holderLock);
    for (auto& holder : m_holders) holder->UpdateConnectionParameters(m_main);
}

void CMOXAsyncCommsManager::RegisterWorker(CMOXAbstractAsyncCommsWorker* worker) {
    if (!worker) return;
    std::lock_guard<std::mutex> lock(m_workerLock);
    m_workers.push_back(worker);
}

// Waits for a polling pass under way, so after the return the loop no longer reaches a worker that
// was registered once. A worker registered twice loses one entry per call.
void CMOXAsyncCommsManager::DeregisterWorker(CMOXAbstractAsyncCommsWorker* worker) {
    if (!worker) return;
    std::lock_guard<std::mutex> lock(m_workerLock);
    auto it = std::find(m_workers.begin(), m_workers.end(), worker);
    if (it != m_workers.end()) m_workers.erase(it);
}

void CMOXAsyncCommsManager::RequestStop() {
    {
        std::lock_guard<std::mutex> lock(m_stopLock);
        m_stop = true;
    }
    m_stopSignal.notify_all();
}

bool CMOXAsyncCommsManager::IsStopRequested() const {
    std::lock_guard<std::mutex> lock(m_stopLock);
    return m_stop;
}

CMOXAsyncCommsHolder* CMOXAsyncCommsManager::HolderAt(size_t index) {
    std::lock_guard<std::mutex> lock(m_holderLock);
    return index < m_holders.size() ? m_holders[index].get() : nullptr;
}

void CMOXAsyncCommsManager::slotDelayedDisconnectComms() {
    // Tries for a while rather than waiting on the polling loop.
    std::unique_lock<std::mutex> lock(m_holderLock, std::defer_lock);
    const auto giveUp = std::chrono::steady_clock::now() + m_settings.idleCheckLockWait;
    while (!lock.try_lock()) {
        if (std::chrono::steady_clock::now() >= giveUp) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto& holder : m_holders) holder->ServerDelayedDisconnect();
}

void CMOXAsyncCommsManager::Run() {
    auto nextIdleCheck = std::chrono::steady_clock::now() + m_settings.idleCheckInterval;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_stopLock);
            // True only for a stop, which cuts the wait short; a timeout gives false and leads to
            // a pass. With the default 250 ms poll and 60000 ms idle interval, about 240 passes
            // lie between idle checks.
            if (m_stopSignal.wait_for(lock, m_settings.pollInterval, [this] { return m_stop; })) return;
        }
        ServeWorkers();
        if (std::chrono::steady_clock::now() >= nextIdleCheck) {
            nextIdleCheck = std::chrono::steady_clock::now() + m_settings.idleCheckInterval;
            // The posted call owns a share of the flag, so it can still read it after the manager
            // is gone and then leaves this untouched.
            std::shared_ptr<bool> alive = m_alive;
            m_dispatcher.Post([this, alive] {
                if (*alive) slotDelayedDisconnectComms();
            });
        }
    }
}

void CMOXAsyncCommsManager::ServeWorkers() {
    std::lock_guard<std::mutex> holders(m_holderLock);
    std::lock_guard<std::mutex> workers(m_workerLock);
    const size_t n = m_workers.size();
    for (auto& holder : m_holders) {
        // Only a snapshot: the query takes the connection itself when its task runs, and waits
        // there if another user got it first.
        if (!holder || holder->IsInUse()) continue;
        if (n == 0) return;
        bool served = false;
        for (size_t k = 0; k < n && !served; ++k) {
            // m_lastServed can lie past the end after workers were deregistered; the remainder
            // brings it back into range, as 3 with two workers left gives 1.
            const size_t i = (m_lastServed + k) % n;
            if (!m_workers[i]->IsWorkerAwaitingActivation()) continue;
            // Called with the holder and worker locks held, so RunQuery must hand the work to the
            // pool and neither wait for it nor register or deregister workers.
            m_workers[i]->RunQuery(holder.get());
            m_lastServed = i;
            served = true;
        }
        // No worker is awaiting a connection, so the remaining holders need not be tried.
        if (!served) return;
    }
}
