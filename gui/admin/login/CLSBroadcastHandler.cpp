#include "gui/admin/login/CLSBroadcastHandler.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqCountBounds.h"

namespace {

using Clock = std::chrono::steady_clock;

const char kRequest[] = "gREQ";

bool MakeNonBlocking(int socket) {
    int flags = fcntl(socket, F_GETFL, 0);
    if (flags < 0) flags = 0;
    return fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
}

// The scope id of the first running multicast interface with an IPv6
// address that is not the loopback; 0 when there is none.
uint32_t MulticastScope() {
    ifaddrs* head = nullptr;
    if (getifaddrs(&head) != 0) return 0;
    uint32_t scope = 0;
    for (ifaddrs* entry = head; entry; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        if (!entry->ifa_addr || !(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK) ||
            !(flags & IFF_MULTICAST) || entry->ifa_addr->sa_family != AF_INET6)
            continue;
        scope = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr)->sin6_scope_id;
        break;
    }
    freeifaddrs(head);
    return scope;
}

int ElapsedMilliseconds(Clock::time_point since) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

}  // namespace

const char* const CLSBroadcastHandler::mLoopBackIP = "127.0.0.1";
const char* const CLSBroadcastHandler::mDefaultRouteIP = "0.0.0.0";

// ---------------------------------------------------------------------------

CLSRespondingServer::CLSRespondingServer(const CZQString& address, const CZQString& reply) : m_address(address) {
    SetPortNumberFromResponseString(reply);
}

void CLSRespondingServer::SetPortNumberFromResponseString(const CZQString& reply) {
    const int port = ParsePort(reply);
    m_port = port < 0 ? 0 : static_cast<uint16_t>(port);
}

int CLSRespondingServer::ParsePort(const CZQString& reply) {
    bool overflow = false;
    const int value = reply.AtoI(&overflow);
    if (overflow || value < 0 || value > 65535) return -1;
    return value;
}

void CLSRespondingServer::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_address;
    buffer += m_port;
}

bool CLSRespondingServer::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    return buffer.GetDetail(m_address) && buffer.GetDetail(&m_port);
}

bool CLSRespondingServerList::IsIPAddressInList(const CZQString& address) const {
    for (const auto& server : m_servers)
        if (server->m_address.Compare(address, false) == 0) return true;
    return false;
}

CLSRespondingServer* CLSRespondingServerList::FetchServerAt(uint32_t index) const {
    return index >= 1 && index <= m_servers.size() ? m_servers[index - 1].get() : nullptr;
}

bool CLSRespondingServerList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_servers.size());
    for (const auto& server : m_servers) server->WriteMembersToReqBuffer(buffer);
    return true;
}

bool CLSRespondingServerList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    // A record is at least a string length and a 16-bit port.
    if (!ZQPeekCountFits(buffer, 6)) return false;
    int count = 0;
    buffer.GetDetail(&count);
    std::vector<std::unique_ptr<CLSRespondingServer>> read;
    read.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto server = std::make_unique<CLSRespondingServer>();
        if (!server->ReadMembersFromReqBuffer(buffer)) return false;
        read.push_back(std::move(server));
    }
    for (auto& server : read) m_servers.push_back(std::move(server));
    return true;
}

// ---------------------------------------------------------------------------

CLSBroadcastHandler::CLSBroadcastHandler(short family, CLSDiscoveryTarget target)
    : m_family(family == 4 || family == 6 ? family : 0), m_target(std::move(target)) {}

CLSBroadcastHandler::~CLSBroadcastHandler() { CloseSockets(); }

void CLSBroadcastHandler::CloseSockets() {
    if (m_socket4 != -1) ::close(m_socket4);
    if (m_socket6 != -1) ::close(m_socket6);
    m_socket4 = -1;
    m_socket6 = -1;
}

bool CLSBroadcastHandler::IPv6TargetIsMulticast() const {
    in6_addr address{};
    return inet_pton(AF_INET6, m_target.ipv6Address.GetSafeStringPtr(), &address) == 1 &&
           IN6_IS_ADDR_MULTICAST(&address);
}

int CLSBroadcastHandler::SendTo(int socket, const CZQString& text, sockaddr& destination, int destinationLength) {
    return static_cast<int>(::sendto(socket, text.GetSafeStringPtr(), text.GetLength(), 0, &destination,
                                     static_cast<socklen_t>(destinationLength)));
}

bool CLSBroadcastHandler::BindToUDPSockets() {
    bool bound = false;
    if (m_socket4 != -1) {
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        any.sin_port = htons(m_target.port);
        bound = ::bind(m_socket4, reinterpret_cast<sockaddr*>(&any), sizeof(any)) == 0;
    }
    if (m_socket6 != -1) {
        sockaddr_in6 any{};
        any.sin6_family = AF_INET6;
        any.sin6_addr = in6addr_any;
        any.sin6_port = htons(m_target.port);
        bound = ::bind(m_socket6, reinterpret_cast<sockaddr*>(&any), sizeof(any)) == 0 || bound;
    }
    return bound;
}

bool CLSBroadcastHandler::CreateUDPSockets(bool broadcast) {
    bool ipv4 = false;
    if (m_family != 6 && m_socket4 == -1) {
        m_socket4 = ::socket(AF_INET, SOCK_DGRAM, 0);
        if (m_socket4 != -1) {
            const int on = 1;
            if (!MakeNonBlocking(m_socket4) ||
                (broadcast && setsockopt(m_socket4, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on)) != 0)) {
                ::close(m_socket4);
                m_socket4 = -1;
            } else {
                ipv4 = true;
            }
        }
    }
    if (m_family == 4 || m_socket6 != -1) return ipv4;
    m_socket6 = ::socket(AF_INET6, SOCK_DGRAM, 0);
    if (m_socket6 == -1) return ipv4;
    const int on = 1;
    setsockopt(m_socket6, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof(on));
    bool ok = MakeNonBlocking(m_socket6);
    if (ok && IPv6TargetIsMulticast()) {
        ipv6_mreq group{};
        inet_pton(AF_INET6, m_target.ipv6Address.GetSafeStringPtr(), &group.ipv6mr_multiaddr);
        group.ipv6mr_interface = MulticastScope();
        ok = setsockopt(m_socket6, IPPROTO_IPV6, IPV6_JOIN_GROUP, &group, sizeof(group)) == 0;
    }
    if (ok) return true;
    ::close(m_socket6);
    m_socket6 = -1;
    m_family = 4;
    return ipv4;
}

bool CLSBroadcastHandler::SendRequestBroadcastIPv4() {
    if (m_socket4 == -1) return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(m_target.port);
    if (inet_pton(AF_INET, m_target.ipv4Address.GetSafeStringPtr(), &to.sin_addr) != 1) return false;
    return ::sendto(m_socket4, kRequest, 4, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != -1;
}

bool CLSBroadcastHandler::SendRequestBroadcastIPv6() {
    if (m_socket6 == -1) return false;
    sockaddr_in6 to{};
    to.sin6_family = AF_INET6;
    to.sin6_port = htons(m_target.port);
    if (inet_pton(AF_INET6, m_target.ipv6Address.GetSafeStringPtr(), &to.sin6_addr) != 1) return false;
    if (IN6_IS_ADDR_MULTICAST(&to.sin6_addr)) to.sin6_scope_id = MulticastScope();
    return ::sendto(m_socket6, kRequest, 4, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != -1;
}

int CLSBroadcastHandler::RecvFrom(int socket, int milliseconds, char* buffer, size_t size, sockaddr& from,
                                  int& fromLength) {
    if (!buffer || size < 2) return 0;
    const Clock::time_point start = Clock::now();
    const socklen_t room = static_cast<socklen_t>(fromLength);
    for (;;) {
        const int left = milliseconds - ElapsedMilliseconds(start);
        if (left <= 0) return 0;
        pollfd wait{socket, POLLIN, 0};
        const int ready = ::poll(&wait, 1, left);
        if (ready < 0 && errno != EINTR) return -1;
        if (ready <= 0) continue;
        socklen_t length = room;
        const ssize_t n = ::recvfrom(socket, buffer, size - 1, 0, &from, &length);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
            return -1;
        }
        if (n == 0) continue;
        buffer[n] = '\0';
        fromLength = static_cast<int>(length);
        return static_cast<int>(n);
    }
}

bool CLSBroadcastHandler::IsValidIPAddress(const CZQString& address) {
    return address.Compare(mLoopBackIP, false) != 0 && address.Compare(mDefaultRouteIP, false) != 0;
}

void CLSBroadcastHandler::ReceivePass(int socket, bool ipv6, CLSRespondingServerList& list) {
    if (socket == -1) return;
    char buffer[kReceiveBufferSize];
    const Clock::time_point start = Clock::now();
    Clock::time_point lastAccepted = start;
    while (ElapsedMilliseconds(start) < m_target.passMilliseconds &&
           ElapsedMilliseconds(lastAccepted) < m_target.idleMilliseconds) {
        sockaddr_storage from{};
        int fromLength = ipv6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
        const int wait = std::min(m_target.waitMilliseconds,
                                  m_target.passMilliseconds - ElapsedMilliseconds(start));
        const int n = RecvFrom(socket, wait, buffer, sizeof(buffer), reinterpret_cast<sockaddr&>(from), fromLength);
        if (n < 0) return;
        if (n == 0) continue;
        char host[NI_MAXHOST] = {};
        if (getnameinfo(reinterpret_cast<sockaddr*>(&from), static_cast<socklen_t>(fromLength), host, sizeof(host),
                        nullptr, 0, NI_NUMERICHOST) != 0)
            continue;
        const CZQString address(host);
        if (!IsValidIPAddress(address) || list.IsIPAddressInList(address)) continue;
        const CZQString reply(buffer);
        // A number past 16 bits is no port the server has: its low bits
        // would list a server at a port that it never named.
        if (CLSRespondingServer::ParsePort(reply) < 0) continue;
        list.Append(std::make_unique<CLSRespondingServer>(address, reply));
        lastAccepted = Clock::now();
    }
}

void CLSBroadcastHandler::ReceiveDatagramsAsClientIPv4(CLSRespondingServerList& list) {
    ReceivePass(m_socket4, false, list);
}

void CLSBroadcastHandler::ReceiveDatagramsAsClientIPv6(CLSRespondingServerList& list) {
    ReceivePass(m_socket6, true, list);
}

void CLSBroadcastHandler::FindServers(CLSRespondingServerList& list, short attempts) {
    list.EmptyListAndDeleteContents();
    if (CreateUDPSockets(true)) {
        for (short attempt = 1; attempt <= attempts && list.GetCount() == 0; ++attempt) {
            if (m_family != 6) {
                if (SendRequestBroadcastIPv4()) ReceiveDatagramsAsClientIPv4(list);
                if (m_family == 4) continue;
            }
            if (SendRequestBroadcastIPv6()) ReceiveDatagramsAsClientIPv6(list);
        }
    }
    CloseSockets();
}
