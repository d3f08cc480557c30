// Starts the built tmox-devserver on a free loopback port for a test and
// stops it again.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tmoxtest {

class DevServer {
public:
    DevServer() = default;
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Spawns the server with the extra arguments (e.g. "--user", "ann:pw")
    // and --port 0, and waits up to 30 seconds for its port line. False with
    // a message in error().
    bool Start(const std::vector<std::string>& args);
    // Ends the server (SIGTERM, then SIGKILL) and reaps it.
    void Stop();

    uint16_t port() const { return m_port; }
    const std::string& error() const { return m_error; }
    bool running() const { return m_pid > 0; }

    // $TMOX_DEVSERVER when set, else TMOX_BUILD_DIR/devserver/tmox-devserver
    static std::string ProgramPath();

private:
    pid_t m_pid = -1;
    uint16_t m_port = 0;
    std::string m_error;
};

}  // namespace tmoxtest
