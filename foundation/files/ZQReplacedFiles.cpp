#include "foundation/files/ZQReplacedFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/files/ZQThreadOwner.h"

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

class Releaser {
public:
    // False when the file was not taken (too many wait, no thread, or a
    // child of a fork, which has none of its parent's threads: its copy of
    // the lock and of the signals may show waiters that are not there).
    bool Take(int fd) {
        if (!Owned()) return false;
        std::unique_lock<std::mutex> lock(m_lock);
        if (m_stopped || m_waiting.size() >= kWaiting) return false;
        if (m_threads.empty()) {
            if (!Start()) return false;
        }
        m_waiting.push_back(fd);
        ++m_pending;
        lock.unlock();
        m_work.notify_one();
        return true;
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
            for (size_t i = 0; i < kThreads; ++i) m_threads.emplace_back([this] { Run(); });
        } catch (...) {
            // The threads started take the files; the rest are closed by
            // their callers.
            if (m_threads.empty()) return false;
        }
        static const bool registered = std::atexit([] { Instance().Stop(); }) == 0;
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
            ::close(fd);
            lock.lock();
            if (--m_pending == 0) m_idle.notify_all();
        }
    }

public:
    static Releaser& Instance() {
        // Never destroyed: its threads may run until the exit handler stops them.
        static Releaser* const releaser = new Releaser;
        return *releaser;
    }

private:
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
    if (!Releaser::Instance().Take(fd)) ::close(fd);
}

void Drain() { Releaser::Instance().Drain(); }

}  // namespace ZQReplacedFiles
