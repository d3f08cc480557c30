#pragma once

// The process that started a module's threads. A child of a fork has none of
// its parent's threads, and its copy of the module's lock and signals may
// show waiters that are not there: a module asks Owned() before it uses its
// threads, and leaves the work to its callers in such a child.
#include <sys/types.h>
#include <unistd.h>

#include <atomic>

class ZQThreadOwner {
public:
    // This process started the threads, or none are started.
    bool Owned() const {
        const pid_t owner = m_owner.load(std::memory_order_acquire);
        return owner == 0 || owner == ::getpid();
    }
    // Said as the threads start.
    void Claim() { m_owner.store(::getpid(), std::memory_order_release); }

private:
    std::atomic<pid_t> m_owner{0};
};
