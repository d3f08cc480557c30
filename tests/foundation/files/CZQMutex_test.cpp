/*
 * Checks ownership, recursion, timeouts and signalling of the mutex classes and their scope guard.
 * A lock held by the test's own thread can be taken again by it, so whether a mutex is free is
 * probed from a second thread. Tests with a waiter rely on the main thread holding the lock before
 * the other thread starts.
 */
#include "foundation/files/CZQMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/ThreadsAsleep.h"

namespace {

// Undoes a successful lock before returning, so the probe leaves the mutex as it found it. The
// join makes reading the result race-free.
bool LockFromOtherThread(CZQMutex& m, unsigned int timeoutMs) {
    bool got = false;
    std::thread t([&] {
        got = m.Lock(timeoutMs);
        if (got) m.Unlock();
    });
    t.join();
    return got;
}

TEST(CZQMutex, RecursiveLockNeedsMatchingUnlocks) {
    CZQMutex m("test");
    EXPECT_STREQ(m.GetName(), "test");
    ASSERT_TRUE(m.Lock(kZQWaitForever));
    ASSERT_TRUE(m.Lock(0));
    m.Unlock();
    EXPECT_FALSE(LockFromOtherThread(m, 0));
    m.Unlock();
    EXPECT_TRUE(LockFromOtherThread(m, 0));
}

TEST(CZQMutex, UnlockByNonOwnerFails) {
    CZQMutex m;
    ASSERT_TRUE(m.Lock(kZQWaitForever));
    // Starts as true, so a false afterwards must come from the call.
    bool unlocked = true;
    std::thread([&] { unlocked = m.Unlock(); }).join();
    EXPECT_FALSE(unlocked);
    EXPECT_FALSE(LockFromOtherThread(m, 0));
    EXPECT_TRUE(m.Unlock());
    EXPECT_FALSE(m.Unlock());
}

TEST(CZQMutex, TimedLockGivesUp) {
    CZQMutex m;
    ASSERT_TRUE(m.Lock(kZQWaitForever));
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(LockFromOtherThread(m, 50));
    // The bound is 5 ms below the timeout to allow for timer slack.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
    m.Unlock();
}

TEST(CZQMutex, WaiterGetsLockWhenReleased) {
    CZQMutex m;
    ASSERT_TRUE(m.Lock(kZQWaitForever));
    std::atomic<bool> got{false};
    std::thread t([&] {
        got = m.Lock(kZQWaitForever);
        m.Unlock();
    });
    // The waiter asleep in its lock (or done, when the lock let it pass).
    EXPECT_TRUE(tmoxtest::WaitUntilOtherThreadsAsleep());
    EXPECT_FALSE(got);
    m.Unlock();
    t.join();
    EXPECT_TRUE(got);
}

TEST(CZQMutex, ReleaseLockForDeadThread) {
    CZQMutex m;
    pthread_t dead{};
    std::thread([&] {
        dead = pthread_self();
        m.Lock(kZQWaitForever);
        m.Lock(kZQWaitForever);
    }).join();
    EXPECT_FALSE(m.ReleaseLockForDeadThread(pthread_self()));
    // One call clears both levels the ended thread held, since this thread can then lock without
    // waiting.
    EXPECT_TRUE(m.ReleaseLockForDeadThread(dead));
    EXPECT_TRUE(m.Lock(0));
    m.Unlock();
}

TEST(CZQMutexMgr, GuardUnlocksExactlyOnce) {
    CZQMutex m;
    { CZQMutexMgr idle(&m, false); }
    ASSERT_TRUE(m.Lock(0));
    {
        // Its level comes on top of the one taken above, so the count is two inside the block and
        // one after it.
        CZQMutexMgr guard(&m, true);
        EXPECT_TRUE(guard.GetLock());
        EXPECT_TRUE(guard.GetLock());  // does not lock a second level
    }
    // The guard released its one level; ours remains.
    EXPECT_FALSE(LockFromOtherThread(m, 0));
    m.Unlock();
    EXPECT_TRUE(LockFromOtherThread(m, 0));

    CZQMutex other;
    CZQMutexMgr guard(&m);
    ASSERT_TRUE(guard.GetLock());
    // Switching to another mutex first gives up the lock held on the old one.
    guard.SpecifyMutex(&other);
    EXPECT_FALSE(guard.IsHeld());
    EXPECT_TRUE(LockFromOtherThread(m, 0));
    CZQMutexMgr none(nullptr);
    EXPECT_FALSE(none.GetLock());
}

TEST(CZQConditionMutex, SignalWakesWaiterAndTimeoutKeepsLock) {
    CZQConditionMutex m("cond");
    ASSERT_TRUE(m.Lock(kZQWaitForever));
    EXPECT_FALSE(m.WaitForConditionSignal(10));  // timeout, but the lock is held again
    EXPECT_FALSE(LockFromOtherThread(m, 0));

    std::atomic<bool> signalled{false};
    std::thread t([&] {
        // Blocks until the main thread is inside its wait, so the signal cannot be sent too early
        // and lost.
        m.Lock(kZQWaitForever);  // gets the lock once the waiter releases it
        signalled = m.SignalCondition();
        m.Unlock();
    });
    EXPECT_TRUE(m.WaitForConditionSignal(kZQWaitForever));
    t.join();
    EXPECT_TRUE(signalled);
    // Succeeds because the wait took the lock again before returning.
    EXPECT_TRUE(m.Unlock());

    CZQConditionMutex notHeld;
    // Waiting without holding the lock fails.
    EXPECT_FALSE(notHeld.WaitForConditionSignal(0));
}

}  // namespace
