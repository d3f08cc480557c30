#include "support/DevServer.h"

#include <cstdlib>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace tmoxtest {

std::string DevServer::ProgramPath() {
    const char* chosen = std::getenv("TMOX_DEVSERVER");
    if (chosen && *chosen) return chosen;
    return std::string(TMOX_BUILD_DIR) + "/devserver/tmox-devserver";
}

namespace {

// A socket bound to the loopback port, never listening: while the server
// runs it shares the port with the server's listener (both allow reuse of
// the port by the same user), and once the server is gone the port stays
// taken and a connect to it is refused. A search for a free port (port 0)
// never shares a port, so no other test's server can land there. Without
// the server's consent (it is gone already) the port is bound the old way.
// -1 when it cannot be bound.
int HoldPort(uint16_t port) {
    struct sockaddr_in a;
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    for (int option : {SO_REUSEPORT, 0, SO_REUSEADDR}) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        int one = 1;
        if (option != 0) ::setsockopt(fd, SOL_SOCKET, option, &one, sizeof one);
        if (::bind(fd, reinterpret_cast<struct sockaddr*>(&a), sizeof a) == 0) return fd;
        ::close(fd);
    }
    return -1;
}

}  // namespace

DevServer::~DevServer() {
    Stop();
    if (m_heldPort >= 0) ::close(m_heldPort);
}

bool DevServer::Start(const std::vector<std::string>& args) {
    Stop();
    // The port held since the last server stays held while the next one
    // starts: a server started on it again (Restart) binds beside the hold,
    // so the port is never free in between.
    m_error.clear();
    const std::string program = ProgramPath();
    if (::access(program.c_str(), X_OK) != 0) {
        m_error = "no devserver program at " + program;
        return false;
    }
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        m_error = "pipe failed";
        return false;
    }
    // The server inherits the read end; the write end stays in this process
    // only (close-on-exec), so it closes when the process ends.
    int life[2];
    const bool made = ::pipe2(life, O_CLOEXEC) == 0;
    if (!made || ::fcntl(life[0], F_SETFD, 0) != 0) {
        for (int fd : {out[0], out[1]}) ::close(fd);
        if (made)
            for (int fd : life) ::close(fd);
        m_error = "pipe failed";
        return false;
    }
    std::vector<std::string> all{program, "--parent-fd", std::to_string(life[0]), "--port", "0"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(&a[0]);
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(life[0]);
    if (rc != 0) {
        ::close(out[0]);
        ::close(life[1]);
        m_error = std::string("spawn failed: ") + std::strerror(rc);
        return false;
    }
    m_pid = pid;
    m_lifeline = life[1];

    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        struct pollfd p = {out[0], POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        char buffer[128];
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    unsigned port = 0;
    if (std::sscanf(line.c_str(), "port %u", &port) != 1 || port == 0 || port > 65535) {
        m_error = "the devserver printed no port line: " + line;
        Stop();
        return false;
    }
    m_port = static_cast<uint16_t>(port);
    // Taken now, while the server listens: when it ends, there is no moment
    // in which the port is free for another test's server.
    if (m_heldPort >= 0 && m_heldPortNumber == m_port) return true;
    if (m_heldPort >= 0) ::close(m_heldPort);
    m_heldPort = HoldPort(m_port);
    m_heldPortNumber = m_heldPort >= 0 ? m_port : 0;
    return true;
}

void DevServer::Stop() {
    if (m_lifeline >= 0) ::close(m_lifeline);
    m_lifeline = -1;
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    bool reaped = false;
    for (int i = 0; i < 100 && !reaped; ++i) {
        reaped = ::waitpid(m_pid, &status, WNOHANG) == m_pid;
        if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!reaped) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
    }
    m_pid = -1;
    if (m_port != 0 && m_heldPort < 0) {
        m_heldPort = HoldPort(m_port);
        m_heldPortNumber = m_heldPort >= 0 ? m_port : 0;
    }
    if (m_port != 0) m_lastPort = m_port;
    m_port = 0;
}

bool DevServer::Restart(const std::vector<std::string>& args) {
    const uint16_t port = m_port != 0 ? m_port : m_lastPort;
    if (port == 0) {
        m_error = "no server ran before";
        return false;
    }
    std::vector<std::string> again = args;
    again.insert(again.end(), {"--port", std::to_string(port)});
    if (!Start(again)) return false;
    if (m_port == port) return true;
    m_error = "the restarted server took port " + std::to_string(m_port) + ", not " + std::to_string(port);
    return false;
}

}  // namespace tmoxtest
