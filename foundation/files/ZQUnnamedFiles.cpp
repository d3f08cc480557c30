#include "foundation/files/ZQUnnamedFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/files/ZQThreadOwner.h"

namespace ZQUnnamedFiles {
namespace {

// The mode a file is made with, as CZQFile::CreateUnnamedTempFile gives it.
int MadeMode(int mode) { return ((mode & 0400) == 0 ? 0600 : mode) & 0777; }

struct Entry {
    dev_t device = 0;
    ino_t inode = 0;
    int mode = 0;
    // The module's copy of the folder's descriptor (one for all the files
    // of a Prepare), while the file is still to be made.
    std::shared_ptr<int> folder;
    int fd = -1;  // the file, once made
    uint64_t ask = 0;  // the Prepare that asked for it
};

class Maker {
public:
    void Prepare(int folderFd, int mode, size_t count) {
        if (folderFd < 0 || count == 0 || !Owned()) return;
        struct stat st;
        if (::fstat(folderFd, &st) != 0) return;
        if (count > kMostAsked) count = kMostAsked;
        const int copy = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
        if (copy < 0) return;
        const std::shared_ptr<int> folder(new int(copy), [](int* fd) {
            ::close(*fd);
            delete fd;
        });
        std::list<Entry> dropped;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stopped || (m_thread.get_id() == std::thread::id() && !Start())) return;
            // The files of the asks before the last one go (one being made
            // is left to its maker, which drops it).
            ++m_asks;
            for (auto it = m_entries.begin(); it != m_entries.end();) {
                if (it->ask + 1 >= m_asks) {
                    ++it;
                } else if (m_making == &*it) {
                    m_discardMaking = true;
                    ++it;
                } else {
                    dropped.push_back(*it);
                    it = m_entries.erase(it);
                }
            }
            for (size_t i = 0; i < count && m_entries.size() < kMostWaiting; ++i) {
                Entry e;
                e.ask = m_asks;
                e.device = st.st_dev;
                e.inode = st.st_ino;
                e.mode = MadeMode(mode);
                e.folder = folder;
                m_entries.push_back(e);
            }
        }
        Close(dropped);
        m_work.notify_one();
    }

    int Take(int folderFd, int mode) {
        if (folderFd < 0 || !Owned()) return -1;
        if (m_ready.load(std::memory_order_acquire) == 0) return -1;
        struct stat st;
        if (::fstat(folderFd, &st) != 0) return -1;
        const int made = MadeMode(mode);
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->fd < 0 || it->device != st.st_dev || it->inode != st.st_ino || it->mode != made) continue;
            const int fd = it->fd;
            m_entries.erase(it);
            m_ready.fetch_sub(1, std::memory_order_release);
            return fd;
        }
        return -1;
    }

    void Discard() {
        if (!Owned()) return;
        std::list<Entry> dropped;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            for (auto it = m_entries.begin(); it != m_entries.end();) {
                if (m_making == &*it) {
                    ++it;
                    continue;
                }
                dropped.push_back(*it);
                it = m_entries.erase(it);
            }
            m_discardMaking = m_making != nullptr;
        }
        Close(dropped);
    }

    size_t Ready() const { return m_ready.load(); }

    // At exit: the thread ends, and the files waiting are closed.
    void Stop() {
        if (!Owned()) return;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stopped) return;
            m_stopped = true;
        }
        m_work.notify_all();
        if (m_thread.joinable()) m_thread.join();
        Discard();
    }

    static Maker& Instance() {
        // Never destroyed: its thread may run until the exit handler stops it.
        static Maker* const maker = new Maker;
        return *maker;
    }

private:
    bool Owned() const { return m_owner.Owned(); }

    // Under m_lock.
    bool Start() {
        m_owner.Claim();
        try {
            m_thread = std::thread([this] { Run(); });
        } catch (...) {
            m_stopped = true;
            return false;
        }
        static const bool registered = std::atexit([] { Instance().Stop(); }) == 0;
        (void)registered;
        return true;
    }

    void Run() {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            Entry* next = nullptr;
            m_work.wait(lock, [&] {
                if (m_stopped) return true;
                for (Entry& e : m_entries)
                    if (e.folder) {
                        next = &e;
                        return true;
                    }
                return false;
            });
            if (m_stopped) return;
            m_making = next;
            m_discardMaking = false;
            std::shared_ptr<int> folder = std::move(next->folder);
            const int mode = next->mode;
            lock.unlock();
            int fd;
            do fd = ::openat(*folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, static_cast<mode_t>(mode));
            while (fd < 0 && errno == EINTR);
            folder.reset();
            lock.lock();
            // The entry stays where it is while it is being made (a list
            // keeps its elements in place whatever else is erased).
            Entry* const e = m_making;
            m_making = nullptr;
            if (fd < 0 || m_discardMaking || m_stopped) {
                if (fd >= 0) ::close(fd);
                Erase(e);
                continue;
            }
            e->fd = fd;
            m_ready.fetch_add(1, std::memory_order_release);
        }
    }

    // Under m_lock.
    void Erase(Entry* e) {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (&*it == e) {
                m_entries.erase(it);
                return;
            }
    }

    void Close(std::list<Entry>& entries) {
        for (Entry& e : entries) {
            e.folder.reset();
            if (e.fd >= 0) {
                ::close(e.fd);
                m_ready.fetch_sub(1, std::memory_order_release);
            }
        }
    }

    std::mutex m_lock;
    std::condition_variable m_work;
    std::list<Entry> m_entries;  // in the order asked for
    Entry* m_making = nullptr;    // the entry the thread makes now (under m_lock)
    bool m_discardMaking = false;
    uint64_t m_asks = 0;  // Prepares so far
    std::atomic<size_t> m_ready{0};
    std::thread m_thread;
    bool m_stopped = false;
    ZQThreadOwner m_owner;
};

}  // namespace

void Prepare(int folderFd, int mode, size_t count) { Maker::Instance().Prepare(folderFd, mode, count); }

int Take(int folderFd, int mode) { return Maker::Instance().Take(folderFd, mode); }

void Discard() { Maker::Instance().Discard(); }

size_t Ready() { return Maker::Instance().Ready(); }

}  // namespace ZQUnnamedFiles
