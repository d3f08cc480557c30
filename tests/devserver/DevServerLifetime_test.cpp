// The devserver a test starts ends with the test's process, however that
// process ends, and lives as long as the process when a worker thread
// started it.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"

namespace {

// Gone, or a zombie its new parent has yet to collect.
bool Ended(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name is in parentheses and may itself hold spaces or ')', so the last ')' is the
    // one that closes it. In "42 (a) b) S 1" that is index 8, and the state 'S' is at index 10.
    const size_t name = stat.rfind(')');
    // Once a process is collected its stat file can't be opened, the text is empty and no ')' is
    // found. The size test keeps the index below inside the string.
    if (name == std::string::npos || name + 2 >= stat.size()) return true;
    const char state = stat[name + 2];
    return state == 'Z' || state == 'X';
}

// Reading /proc works for a process that isn't the caller's child, such as a server started by a
// forked starter, where waitpid would fail.
bool EndsWithin(pid_t pid, std::chrono::milliseconds limit) {
    return tmoxtest::Within([pid] { return Ended(pid); }, limit);
}

// The files in the system's temporary folder, and in the devservers' own
// folders there, that hold exactly these bytes.
std::vector<std::string> TemporariesHolding(const std::string& bytes) {
    std::vector<std::string> found;
    // With an error code, a folder that can't be opened gives an empty walk instead of an
    // exception.
    std::error_code error;
    const auto look = [&](const std::filesystem::path& folder, bool servers) {
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            std::error_code ignored;
            // rfind with position 0 matches only at the start of the name. In a server's folder
            // any regular file counts, whatever its name; a loose file needs its prefix and the
            // right size before it is read.
            if (servers && name.rfind("tmox-devserver-", 0) == 0 && entry.is_directory(ignored)) {
                for (const auto& inner : std::filesystem::directory_iterator(entry.path(), ignored))
                    if (inner.is_regular_file(ignored) && tmoxtest::TempDir::read(inner.path().string()) == bytes)
                        found.push_back(inner.path().string());
            } else if (name.rfind("ZQf", 0) == 0 && entry.is_regular_file(ignored) &&
                       entry.file_size(ignored) == bytes.size() &&
                       tmoxtest::TempDir::read(entry.path().string()) == bytes) {
                found.push_back(entry.path().string());
            }
        }
    };
    look("/tmp", true);
    return found;
}

// A server stopped while a connection holds an upload (a check-in whose
// bundle waits at its gate) leaves none of it in the temporary folder.
TEST(DevServerLifetime, AServerStoppedWhileItHoldsAnUploadLeavesNoFile) {
    tmoxtest::TempHome home;
    tmoxtest::TempDir work, gate;
    // The process id and the clock make these bytes unique, so a file left by another run can't
    // match.
    const std::string bytes = "held upload " + std::to_string(::getpid()) + " " +
                              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "\n";
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-7", "--line",
                              "workdir ann Main Main " + work.path(), "--line", "file Main/a.txt text 1 1000 one\\n",
                              "--fault", "carry-gate=1577:" + gate.file("go")}))
        << server.error();
    const std::string at = "-z127.0.0.1:" + std::to_string(server.port());
    const std::string tmox = tmoxtest::TmoxProgramPath();
    ASSERT_EQ(0, tmoxtest::RunProgram(tmox, {"checkout", "/", "-pMain", "-bMain", "-c-", "-q", at, "-yann:pw"}).exitCode);
    work.write("a.txt", bytes);
    // The check-in runs in a child because it blocks while the upload is held, and this process
    // has to stop the server meanwhile. If exec fails the child leaves by _exit, so it never runs
    // the destructors of its copies of the server and folders.
    const pid_t client = ::fork();
    ASSERT_GE(client, 0);
    if (client == 0) {
        ::freopen("/dev/null", "w", stdout);
        ::freopen("/dev/null", "w", stderr);
        ::execl(tmox.c_str(), tmox.c_str(), "checkin", "/", "-pMain", "-bMain", "-ccheld", at.c_str(), "-yann:pw",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Without this wait, the server could stop before it held anything and the search for
    // leftovers would prove nothing.
    const bool held = tmoxtest::Within([&] { return !TemporariesHolding(bytes).empty(); }, std::chrono::seconds(30));
    const pid_t served = server.pid();
    server.Stop();
    const bool ended = EndsWithin(served, std::chrono::seconds(5));
    ::kill(client, SIGKILL);
    ::waitpid(client, nullptr, 0);
    // This waits until the client is killed and collected, since a failed ASSERT returns from the
    // test at once.
    ASSERT_TRUE(held) << "the server never held the upload";
    EXPECT_TRUE(ended);
    const std::vector<std::string> left = TemporariesHolding(bytes);
    // The streamed message is evaluated only on failure, so front() is never called on an empty
    // vector.
    EXPECT_TRUE(left.empty()) << left.front();
    for (const std::string& path : left) std::remove(path.c_str());
}

TEST(DevServerLifetime, TheServerEndsWhenItsStarterEndsWithoutStoppingIt) {
    struct Row {
        const char* how;
        bool killed;  // else the starter exits without running destructors
    };
    for (const Row& row : {Row{"killed", true}, Row{"exited", false}}) {
        SCOPED_TRACE(row.how);
        // The pipe brings the server's pid from the starter back to the test.
        int report[2];
        ASSERT_EQ(0, ::pipe(report));
        const pid_t starter = ::fork();
        ASSERT_GE(starter, 0);
        if (starter == 0) {
            ::close(report[0]);
            tmoxtest::DevServer server;
            // A failed start reports -1, so the test needn't wait out its time limit.
            const pid_t served = server.Start({}) ? server.pid() : -1;
            if (::write(report[1], &served, sizeof served) != sizeof served) ::_exit(1);
            if (!row.killed) ::_exit(3);
            for (;;) ::pause();
        }
        ::close(report[1]);
        pid_t served = -1;
        struct pollfd p = {report[0], POLLIN, 0};
        // poll bounds the wait to 30 seconds, as read alone could block for good.
        const bool reported = ::poll(&p, 1, 30000) == 1 && ::read(report[0], &served, sizeof served) == sizeof served;
        ::close(report[0]);
        if (row.killed) ::kill(starter, SIGKILL);
        int status = 0;
        ::waitpid(starter, &status, 0);
        // The check for a positive pid also guards the kill below: kill with -1 would signal every
        // process this user may signal.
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
    // After join the thread is gone and its write to started is visible here.
    std::thread([&] { started = server.Start({}); }).join();
    ASSERT_TRUE(started) << server.error();
    // A server tied to the thread instead of the process gets time to end, so the check below
    // would catch it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(Ended(server.pid()));
    const pid_t served = server.pid();
    server.Stop();
    // There is no waiting here: the server has to be gone by the time Stop returns.
    EXPECT_TRUE(Ended(served));
}

}  // namespace
