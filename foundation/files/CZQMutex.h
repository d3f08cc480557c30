// Recursive, named mutex with a time limit, its scoped guard and a condition variant.
#pragma once

#include <pthread.h>

#include <cstdint>

inline constexpr unsigned int kZQWaitForever = 0xFFFFFFFFu;

class CZQMutexOsSpecific {
public:
    CZQMutexOsSpecific();
    virtual ~CZQMutexOsSpecific();
    CZQMutexOsSpecific(const CZQMutexOsSpecific&) = delete;
    CZQMutexOsSpecific& operator=(const CZQMutexOsSpecific&) = delete;

    pthread_mutex_t m_mutex;
    pthread_cond_t m_cond;
    pthread_t m_owner{};
    bool m_hasOwner = false;
    int32_t m_count = 0;
};

class CZQConditionMutexOsSpecific : public CZQMutexOsSpecific {
public:
    CZQConditionMutexOsSpecific();
    ~CZQConditionMutexOsSpecific() override;

    pthread_cond_t m_signal;
};

class CZQMutex {
public:
    CZQMutex();
    explicit CZQMutex(const char* name);
    // Adopts an existing platform part.
    CZQMutex(CZQMutexOsSpecific* os, const char* name);
    virtual ~CZQMutex();
    CZQMutex(const CZQMutex&) = delete;
    CZQMutex& operator=(const CZQMutex&) = delete;

    // Waits up to timeoutMs (kZQWaitForever: no limit, 0: one check).
    virtual bool Lock(unsigned int timeoutMs);
    virtual bool Unlock();
    // Frees a lock whose owner thread ended without unlocking.
    bool ReleaseLockForDeadThread(pthread_t thread);

    const char* GetName() const { return m_name; }

protected:
    CZQMutexOsSpecific* m_os;
    const char* m_name;
};

class CZQConditionMutex : public CZQMutex {
public:
    CZQConditionMutex();
    explicit CZQConditionMutex(const char* name);

    // The caller must hold the mutex. Releases one level, waits for a signal,
    // then locks again; true when woken by a signal.
    bool WaitForConditionSignal(unsigned int timeoutMs);
    bool SignalCondition();
};

class CZQMutexMgr {
public:
    // Does not lock; the flag is kept for callers and not consulted.
    explicit CZQMutexMgr(CZQMutex* mutex, bool flag = false);
    virtual ~CZQMutexMgr();
    CZQMutexMgr(const CZQMutexMgr&) = delete;
    CZQMutexMgr& operator=(const CZQMutexMgr&) = delete;

    bool GetLock(unsigned int timeoutMs = kZQWaitForever);
    void ReleaseLock();
    void SpecifyMutex(CZQMutex* mutex);
    bool IsHeld() const { return m_held; }

private:
    CZQMutex* m_mutex;
    bool m_held = false;
    bool m_flag;
};

uint32_t GetCurrentThreadIDAsUint32();
uint32_t GetThreadIDAsUint32(pthread_t thread);
