// A loopback TCP port on which nothing listens for as long as the object
// lives: a socket bound to it that never listens and shares it with no
// other socket. A connect there is refused, and no other program (another
// test's server, a program that asks for any free port) can take the port
// while the test uses it. For a test of what happens when no server
// answers at an address.
#pragma once

#include <cstdint>
#include <string>

namespace tmoxtest {

class RefusedPort {
public:
    RefusedPort();
    ~RefusedPort();
    RefusedPort(const RefusedPort&) = delete;
    RefusedPort& operator=(const RefusedPort&) = delete;

    // 0 when no port could be bound (error() says why).
    uint16_t port() const { return m_port; }
    const std::string& error() const { return m_error; }

private:
    int m_socket = -1;
    uint16_t m_port = 0;
    std::string m_error;
};

}  // namespace tmoxtest
