// The ports the tests hold stay theirs while other programs bind ports: a
// refused port and a stopped devserver's port are never handed to a request
// for any free port, nor to a bind of that very port, and a connect there is
// refused; a devserver restarted on its port gets it back however busy the
// port is.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>

#include "support/DevServer.h"
#include "support/RefusedPort.h"

namespace {

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    return a;
}

// errno of a connect to the loopback port, 0 when it connected.
int ConnectError(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const sockaddr_in a = Loopback(port);
    const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    const int error = rc == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// A socket bound to the port with the option (0 for none) and listening,
// as another program's server would be; -1 when the bind is refused.
int TakePort(uint16_t port, int option) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    if (option != 0) ::setsockopt(fd, SOL_SOCKET, option, &one, sizeof one);
    const sockaddr_in a = Loopback(port);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 1) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// How many of the ports handed to requests for any free port, asked for
// and given back again and again, were the port.
int FreePortsThatWere(uint16_t port, int requests) {
    int same = 0;
    for (int i = 0; i < requests; ++i) {
        const int fd = TakePort(0, SO_REUSEADDR);
        if (fd < 0) continue;
        sockaddr_in a{};
        socklen_t length = sizeof a;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0 && ntohs(a.sin_port) == port) ++same;
        ::close(fd);
    }
    return same;
}

TEST(HeldPorts, ARefusedPortRefusesConnectsAndNoOneTakesIt) {
    tmoxtest::RefusedPort held;
    ASSERT_NE(held.port(), 0) << held.error();
    EXPECT_EQ(ConnectError(held.port()), ECONNREFUSED);
    for (int option : {0, SO_REUSEADDR, SO_REUSEPORT}) {
        SCOPED_TRACE(option);
        const int taken = TakePort(held.port(), option);
        EXPECT_LT(taken, 0);
        if (taken >= 0) ::close(taken);
    }
    EXPECT_EQ(FreePortsThatWere(held.port(), 3000), 0);
    EXPECT_EQ(ConnectError(held.port()), ECONNREFUSED);
}

TEST(HeldPorts, AStoppedServersPortStaysRefusedUntilItRestartsThere) {
    tmoxtest::DevServer server;
    ASSERT_TRUE(server.Start({})) << server.error();
    const uint16_t port = server.port();
    EXPECT_EQ(ConnectError(port), 0);
    server.Stop();
    EXPECT_EQ(ConnectError(port), ECONNREFUSED);
    const int taken = TakePort(port, 0);
    EXPECT_LT(taken, 0);
    if (taken >= 0) ::close(taken);
    EXPECT_EQ(FreePortsThatWere(port, 3000), 0);

    // Another program tries to take the port the whole time the server
    // restarts: it never gets it, and the server does.
    std::atomic<bool> restarted{false};
    std::atomic<int> takenBy{-1};
    std::thread other([&] {
        while (!restarted && takenBy < 0) takenBy = TakePort(port, 0);
    });
    const bool back = server.Restart({});
    restarted = true;
    other.join();
    EXPECT_TRUE(back) << server.error();
    EXPECT_LT(takenBy, 0);
    if (takenBy >= 0) ::close(takenBy);
    EXPECT_EQ(server.port(), port);
    EXPECT_EQ(ConnectError(port), 0);
}

}  // namespace
