#include "foundation/files/ZQReplacedFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/files/ZQThreadOwner.h"
#include "platform/FileWriteOut.h"

namespace ZQReplacedFiles {
namespace {

// Threads that release files side by side: the device takes several
// discards at once (eight removals in parallel freed files about four
// times as fast as one on this machine's disk).
constexpr size_t kThreads = 8;
// Descriptors waiting at most: past them the caller closes its own. A
// process with threads whose descriptor table grows waits for every
// processor, so the table is kept at its first size.
constexpr size_t kWaiting = 24;
// The write-outs have threads and descriptors of their own, never behind a
// release that waits for the device: they start a file's writing and return,
// a tenth of a millisecond for a small file.
constexpr size_t kWriteOutThreads = 2;
constexpr size_t kWaitingWriteOuts = 8;

// Threads that close the descriptors they take, the write-out of each file
// started first where writeOut.
class Releaser {
public:
    Releaser(size_t threads, size_t waiting, bool writeOut)
        : m_threadCount(threads), m_waitingAtMost(waiting), m_writeOut(writeOut) {}

    // Takes the first of fds that may wait (one thread woken for them all);
    // how many were taken. None when too many wait, no thread starts, or in a
    // child of a fork, which has none of its parent's threads: its copy of
    // the lock and of the signals may show waiters that are not there.
    size_t Take(const int* fds, size_t count) {
        if (!Owned() || count == 0) return 0;
        std::unique_lock<std::mutex> lock(m_lock);
        if (m_stopped || m_waiting.size() >= m_waitingAtMost) return 0;
        if (m_threads.empty()) {
            if (!Start()) return 0;
        }
        const size_t taken = std::min(count, m_waitingAtMost - m_waiting.size());
        m_waiting.insert(m_waiting.end(), fds, fds + taken);
        m_pending += taken;
        lock.unlock();
        m_work.notify_one();
        return taken;
    }

    void Drain() {
        if (!Owned()) return;
        std::unique_lock<std::mutex> lock(m_lock);
        m_idle.wait(lock, [&] { return m_pending == 0; });
    }

    // At exit: the files waiting are released, the threads end (a child of
    // a fork has none of its parent's threads and leaves them).
    void Stop() {
        if (!Owned()) return;
        std::unique_lock<std::mutex> lock(m_lock);
        if (m_stopped || m_threads.empty()) return;
        m_stopped = true;
        lock.unlock();
        m_work.notify_all();
        for (std::thread& t : m_threads) t.join();
    }

private:
    bool Owned() const { return m_owner.Owned(); }
    // Under m_lock.
    bool Start() {
        m_owner.Claim();
        try {
            for (size_t i = 0; i < m_threadCount; ++i) m_threads.emplace_back([this] { Run(); });
        } catch (...) {
            // The threads started take the files; the rest are closed by
            // their callers.
            if (m_threads.empty()) return false;
        }
        static const bool registered = std::atexit([] {
            Replaced().Stop();
            WriteOuts().Stop();
        }) == 0;
        (void)registered;
        return true;
    }

    void Run() {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            m_work.wait(lock, [&] { return m_stopped || !m_waiting.empty(); });
            if (m_waiting.empty()) return;  // stopped, nothing left
            const int fd = m_waiting.front();
            m_waiting.pop_front();
            lock.unlock();
            if (m_writeOut) tmoxfs::StartWriteOut(fd);
            ::close(fd);
            lock.lock();
            if (--m_pending == 0) m_idle.notify_all();
        }
    }

public:
    // Never destroyed: their threads may run until the exit handler stops them.
    static Releaser& Replaced() {
        static Releaser* const releaser = new Releaser(kThreads, kWaiting, false);
        return *releaser;
    }
    static Releaser& WriteOuts() {
        static Releaser* const releaser = new Releaser(kWriteOutThreads, kWaitingWriteOuts, true);
        return *releaser;
    }

private:
    const size_t m_threadCount, m_waitingAtMost;
    const bool m_writeOut;
    std::mutex m_lock;
    std::condition_variable m_work, m_idle;
    std::deque<int> m_waiting;
    size_t m_pending = 0;  // taken and not yet closed
    std::vector<std::thread> m_threads;
    bool m_stopped = false;
    ZQThreadOwner m_owner;
};

}  // namespace

int Hold(int folderFd, const char* name) { return ::openat(folderFd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC); }

void LetGo(int fd) {
    if (fd < 0) return;
    if (Releaser::Replaced().Take(&fd, 1) == 0) ::close(fd);
}

void StartWriteOuts(const int* fds, size_t count) {
    int copies[kWaitingWriteOuts] = {};
    size_t made = 0;
    for (size_t i = 0; i < count && made < kWaitingWriteOuts; ++i) {
        if (fds[i] < 0) continue;
        const int copy = ::fcntl(fds[i], F_DUPFD_CLOEXEC, 0);
        if (copy >= 0) copies[made++] = copy;
    }
    for (size_t i = Releaser::WriteOuts().Take(copies, made); i < made; ++i) ::close(copies[i]);
}

void Drain() {
    Releaser::WriteOuts().Drain();
    Releaser::Replaced().Drain();
}

}  // namespace ZQReplacedFiles
