/*
 * Builds a recursive lock with a time limit from a plain pthread mutex and a condition variable.
 * m_mutex is held only briefly, to guard m_owner, m_hasOwner and m_count; those fields are the
 * lock that callers see, and a thread that must wait for it sleeps on m_cond. CZQConditionMutex
 * adds a second condition, m_signal, for its wait and signal calls. CZQMutexMgr remembers whether
 * it holds a lock, so that its destructor can give it back.
 */
#include "foundation/files/CZQMutex.h"

#include <sys/time.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>

namespace {

// Absolute wall-clock deadline now + ms, microsecond resolution.
timespec DeadlineAfter(unsigned int ms) {
    timeval now;
    gettimeofday(&now, nullptr);
    timespec ts;
    // Carries whole seconds out of the sum, since pthread_cond_timedwait refuses a tv_nsec of a
    // full second or more. With tv_usec 900000 and ms 1250, usec is 1150000: two seconds are added
    // and tv_nsec is 150000000.
    long long usec = static_cast<long long>(now.tv_usec) + static_cast<long long>(ms % 1000) * 1000;
    ts.tv_sec = now.tv_sec + ms / 1000 + usec / 1000000;
    ts.tv_nsec = static_cast<long>((usec % 1000000) * 1000);
    return ts;
}

bool IsOwner(const CZQMutexOsSpecific& os) {
    // The flag is tested first because pthread_t has no portable value for "no thread".
    return os.m_hasOwner && pthread_equal(os.m_owner, pthread_self());
}

// Waits on cond while pred() holds; false on timeout or failure.
template <typename Pred>
bool WaitWhile(pthread_cond_t* cond, pthread_mutex_t* mutex, unsigned int timeoutMs, Pred pred) {
    if (timeoutMs == kZQWaitForever) {
        while (pred())
            if (pthread_cond_wait(cond, mutex) != 0) return false;
        return true;
    }
    timespec deadline = DeadlineAfter(timeoutMs);
    while (pred()) {
        if (timeoutMs == 0) return false;
        int rc = pthread_cond_timedwait(cond, mutex, &deadline);
        // The lock may have come free just as the time ran out, so the state decides, not the
        // timeout.
        if (rc == ETIMEDOUT) return !pred();
        if (rc != 0) return false;
    }
    return true;
}

}  // namespace

CZQMutexOsSpecific::CZQMutexOsSpecific() {
    pthread_mutex_init(&m_mutex, nullptr);
    pthread_cond_init(&m_cond, nullptr);
}

CZQMutexOsSpecific::~CZQMutexOsSpecific() {
    pthread_cond_destroy(&m_cond);
    pthread_mutex_destroy(&m_mutex);
}

CZQConditionMutexOsSpecific::CZQConditionMutexOsSpecific() { pthread_cond_init(&m_signal, nullptr); }

CZQConditionMutexOsSpecific::~CZQConditionMutexOsSpecific() { pthread_cond_destroy(&m_signal); }

CZQMutex::CZQMutex() : CZQMutex(new CZQMutexOsSpecific, "") {}

CZQMutex::CZQMutex(const char* name) : CZQMutex(new CZQMutexOsSpecific, name) {}

CZQMutex::CZQMutex(CZQMutexOsSpecific* os, const char* name)
    : m_os(os ? os : new CZQMutexOsSpecific), m_name(name ? name : "") {}

// The platform part is owned and deleted here. The name is only a stored pointer, so its text must
// outlive the mutex.
CZQMutex::~CZQMutex() { delete m_os; }

bool CZQMutex::Lock(unsigned int timeoutMs) {
    if (pthread_mutex_lock(&m_os->m_mutex) != 0) return false;
    bool ok;
    if (IsOwner(*m_os)) {
        ++m_os->m_count;
        ok = true;
    } else {
        ok = WaitWhile(&m_os->m_cond, &m_os->m_mutex, timeoutMs, [this] { return m_os->m_count > 0; });
        if (ok) {
            m_os->m_owner = pthread_self();
            m_os->m_hasOwner = true;
            m_os->m_count = 1;
        }
    }
    pthread_mutex_unlock(&m_os->m_mutex);
    return ok;
}

bool CZQMutex::Unlock() {
    if (pthread_mutex_lock(&m_os->m_mutex) != 0) return false;
    bool ok = IsOwner(*m_os);
    // Two Lock calls by one thread need two Unlock calls, and only the second wakes a waiter. A
    // thread that is not the owner gets false and changes nothing.
    if (ok && --m_os->m_count <= 0) {
        m_os->m_count = 0;
        m_os->m_hasOwner = false;
        pthread_cond_signal(&m_os->m_cond);
    }
    pthread_mutex_unlock(&m_os->m_mutex);
    return ok;
}

bool CZQMutex::ReleaseLockForDeadThread(pthread_t thread) {
    if (pthread_mutex_lock(&m_os->m_mutex) != 0) return false;
    bool ok = m_os->m_hasOwner && pthread_equal(m_os->m_owner, thread);
    if (ok) {
        // All levels are dropped at once, however often the thread had locked.
        m_os->m_hasOwner = false;
        m_os->m_count = 0;
        pthread_cond_signal(&m_os->m_cond);
    }
    pthread_mutex_unlock(&m_os->m_mutex);
    return ok;
}

CZQConditionMutex::CZQConditionMutex() : CZQMutex(new CZQConditionMutexOsSpecific, "") {}

CZQConditionMutex::CZQConditionMutex(const char* name) : CZQMutex(new CZQConditionMutexOsSpecific, name) {}

bool CZQConditionMutex::WaitForConditionSignal(unsigned int timeoutMs) {
    // The cast holds because both constructors pass a CZQConditionMutexOsSpecific.
    auto* os = static_cast<CZQConditionMutexOsSpecific*>(m_os);
    if (pthread_mutex_lock(&os->m_mutex) != 0) return false;
    if (!IsOwner(*os)) {
        pthread_mutex_unlock(&os->m_mutex);
        return false;
    }
    // Release one level and start waiting in one step under the platform mutex.
    if (--os->m_count <= 0) {
        os->m_count = 0;
        os->m_hasOwner = false;
        pthread_cond_signal(&os->m_cond);
    }
    int rc;
    if (timeoutMs == kZQWaitForever) {
        rc = pthread_cond_wait(&os->m_signal, &os->m_mutex);
    } else {
        timespec deadline = DeadlineAfter(timeoutMs);
        rc = pthread_cond_timedwait(&os->m_signal, &os->m_mutex, &deadline);
    }
    pthread_mutex_unlock(&os->m_mutex);
    // Lock takes m_mutex itself, so it must be released first. The time limit covers only the wait
    // for the signal; regaining the lock waits without limit, also after a timeout.
    bool regained = Lock(kZQWaitForever);
    return regained && rc == 0;
}

bool CZQConditionMutex::SignalCondition() {
    auto* os = static_cast<CZQConditionMutexOsSpecific*>(m_os);
    if (pthread_mutex_lock(&os->m_mutex) != 0) return false;
    // A signal is not remembered: with no thread waiting it has no effect.
    pthread_cond_signal(&os->m_signal);
    pthread_mutex_unlock(&os->m_mutex);
    return true;
}

CZQMutexMgr::CZQMutexMgr(CZQMutex* mutex, bool flag) : m_mutex(mutex), m_flag(flag) {}

CZQMutexMgr::~CZQMutexMgr() { ReleaseLock(); }

bool CZQMutexMgr::GetLock(unsigned int timeoutMs) {
    // A second call while held returns true without locking again, so one release is enough.
    if (m_mutex && !m_held) {
        try {
            m_held = m_mutex->Lock(timeoutMs);
        } catch (...) {
            m_held = false;
        }
    }
    return m_held;
}

void CZQMutexMgr::ReleaseLock() {
    if (m_held && m_mutex) m_mutex->Unlock();
    m_held = false;
}

void CZQMutexMgr::SpecifyMutex(CZQMutex* mutex) {
    if (mutex == m_mutex) return;
    // The old mutex is released before the switch; the new one is not locked until GetLock.
    ReleaseLock();
    m_mutex = mutex;
}

uint32_t GetThreadIDAsUint32(pthread_t thread) {
    // Fold the handle's hash into 32 bits.
    size_t h = std::hash<unsigned long>()(static_cast<unsigned long>(thread));
    // The cast to 64 bits keeps the shift by 32 defined where size_t has 32 bits. Different
    // threads can fold to the same number.
    return static_cast<uint32_t>(h ^ (static_cast<uint64_t>(h) >> 32));
}

uint32_t GetCurrentThreadIDAsUint32() { return GetThreadIDAsUint32(pthread_self()); }
