#include "support/RefusedPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tmoxtest {

RefusedPort::RefusedPort() {
    // Neither SO_REUSEADDR nor SO_REUSEPORT: no other socket can bind the
    // port, listening or not, until this one is closed.
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0) {
        m_error = std::string("socket: ") + std::strerror(errno);
        return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        m_error = std::string("bind: ") + std::strerror(errno);
        return;
    }
    m_port = ntohs(address.sin_port);
}

RefusedPort::~RefusedPort() {
    if (m_socket >= 0) ::close(m_socket);
}

}  // namespace tmoxtest
