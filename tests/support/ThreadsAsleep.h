// Whether the other threads of this process are all asleep: a positive
// state to wait for after handing work to a module's threads, where a test
// checks what they did (or did not do) once they are done. A thread is
// asleep when its status is S (waiting for a lock, a condition or a
// system call); one that runs or is about to run is not.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/TestSupport.h"

namespace tmoxtest {

inline bool OtherThreadsAsleep() {
    const std::string self = std::to_string(::gettid());
    for (const std::string& task : Names("/proc/self/task")) {
        if (task == self) continue;
        const std::string stat = TempDir::read("/proc/self/task/" + task + "/stat");
        const size_t name = stat.rfind(')');
        if (name == std::string::npos || name + 2 >= stat.size()) continue;  // ended meanwhile
        if (stat[name + 2] != 'S') return false;
    }
    return true;
}

// Waits until OtherThreadsAsleep, for 30 seconds at most (a bound for
// threads that never rest, not the time they take); whether they are.
inline bool WaitUntilOtherThreadsAsleep() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!OtherThreadsAsleep()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace tmoxtest
