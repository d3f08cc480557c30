// The devserver a test starts ends with the test's process, however that
// process ends, and lives as long as the process when a worker thread
// started it.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "support/DevServer.h"

namespace {

// Gone, or a zombie its new parent has yet to collect.
bool Ended(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t name = stat.rfind(')');
    if (name == std::string::npos || name + 2 >= stat.size()) return true;
    const char state = stat[name + 2];
    return state == 'Z' || state == 'X';
}

bool EndsWithin(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!Ended(pid)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(DevServerLifetime, TheServerEndsWhenItsStarterEndsWithoutStoppingIt) {
    struct Row {
        const char* how;
        bool killed;  // else the starter exits without running destructors
    };
    for (const Row& row : {Row{"killed", true}, Row{"exited", false}}) {
        SCOPED_TRACE(row.how);
        int report[2];
        ASSERT_EQ(0, ::pipe(report));
        const pid_t starter = ::fork();
        ASSERT_GE(starter, 0);
        if (starter == 0) {
            ::close(report[0]);
            tmoxtest::DevServer server;
            const pid_t served = server.Start({}) ? server.pid() : -1;
            if (::write(report[1], &served, sizeof served) != sizeof served) ::_exit(1);
            if (!row.killed) ::_exit(3);
            for (;;) ::pause();
        }
        ::close(report[1]);
        pid_t served = -1;
        struct pollfd p = {report[0], POLLIN, 0};
        const bool reported = ::poll(&p, 1, 30000) == 1 && ::read(report[0], &served, sizeof served) == sizeof served;
        ::close(report[0]);
        if (row.killed) ::kill(starter, SIGKILL);
        int status = 0;
        ::waitpid(starter, &status, 0);
        ASSERT_TRUE(reported && served > 0) << "the starter started no server";
        EXPECT_TRUE(row.killed ? WIFSIGNALED(status) : WIFEXITED(status) && WEXITSTATUS(status) == 3);
        const bool ended = EndsWithin(served, std::chrono::seconds(2));
        EXPECT_TRUE(ended);
        if (!ended) ::kill(served, SIGKILL);
    }
}

TEST(DevServerLifetime, AServerStartedOnAWorkerThreadOutlivesTheThread) {
    tmoxtest::DevServer server;
    bool started = false;
    std::thread([&] { started = server.Start({}); }).join();
    ASSERT_TRUE(started) << server.error();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(Ended(server.pid()));
    const pid_t served = server.pid();
    server.Stop();
    EXPECT_TRUE(Ended(served));
}

}  // namespace
