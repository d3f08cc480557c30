// Starts the built tmox-devserver on a free loopback port for a test and
// stops it again. The server also ends by itself when the process that
// started it ends, however it ends (it watches a pipe only this process
// writes to), so a crashed test leaves no server holding its output.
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
    // a message in error(). Any thread may start it: the server lives as
    // long as this process, not the starting thread.
    bool Start(const std::vector<std::string>& args);
    // Ends the server (SIGTERM, then SIGKILL) and reaps it. Its port stays
    // held by this object (bound beside the server from its start, never
    // listening: a connect is refused) until the next server has its own
    // port or the object ends, so that a test that stopped its server never
    // reaches another test's server there.
    void Stop();
    // Starts a stopped server again on the port it had, with the arguments
    // (the old state is gone: a restarted server). False when it could not
    // get that port back.
    bool Restart(const std::vector<std::string>& args);

    uint16_t port() const { return m_port; }
    const std::string& error() const { return m_error; }
    bool running() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    // $TMOX_DEVSERVER when set, else TMOX_BUILD_DIR/devserver/tmox-devserver
    static std::string ProgramPath();

private:
    pid_t m_pid = -1;
    int m_lifeline = -1;  // the write end of the pipe the server watches
    int m_heldPort = -1;  // a socket bound to the server's port, never listening
    uint16_t m_heldPortNumber = 0;  // the port it holds
    uint16_t m_port = 0;
    uint16_t m_lastPort = 0;  // of the server that ran last
    std::string m_error;
};

}  // namespace tmoxtest
