// Finding servers on the local network: the 4-byte request "gREQ" goes to
// UDP port 5998 as an IPv4 broadcast and an IPv6 all-nodes multicast, and
// every server that hears it answers the sender with its client port as
// decimal text. The sender of an answer is the server's address. The port
// is the number the answer begins with (0 when it begins with none); an
// answer whose number lies outside 0 to 65535 is dropped, as are answers
// from "127.0.0.1", "0.0.0.0" and addresses already found.
//
// The handler blocks while it runs (bounded by its timings). Targets, port
// and timings can be set, so that tests answer from a loopback responder.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"

class CZQReqBuffer;
struct sockaddr;

class CLSRespondingServer {
public:
    CLSRespondingServer() = default;
    // The port from the reply text (see ParsePort); 0 when it is none.
    CLSRespondingServer(const CZQString& address, const CZQString& reply);

    void SetPortNumberFromResponseString(const CZQString& reply);
    // The decimal number a reply begins with (CZQString::AtoI: "4900abc"
    // gives 4900, a text that begins with no number 0); -1 for a number
    // outside 0 to 65535.
    static int ParsePort(const CZQString& reply);

    // string address | u16 port.
    void WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    CZQString m_address;
    uint16_t m_port = 0;
};

// Owns its servers, in the order they answered; no address twice.
class CLSRespondingServerList {
public:
    CLSRespondingServerList() = default;
    CLSRespondingServerList(const CLSRespondingServerList&) = delete;
    CLSRespondingServerList& operator=(const CLSRespondingServerList&) = delete;

    void EmptyListAndDeleteContents() { m_servers.clear(); }
    bool IsIPAddressInList(const CZQString& address) const;
    void Append(std::unique_ptr<CLSRespondingServer> server) { m_servers.push_back(std::move(server)); }
    uint32_t GetCount() const { return static_cast<uint32_t>(m_servers.size()); }
    // 1-based; null when out of range.
    CLSRespondingServer* FetchServerAt(uint32_t index) const;

    // i32 count, then each server.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends the servers read; false (nothing appended) for a count the
    // bytes cannot hold or a short record.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

private:
    std::vector<std::unique_ptr<CLSRespondingServer>> m_servers;
};

// Where the request goes and how long answers are awaited.
struct CLSDiscoveryTarget {
    CZQString ipv4Address = CZQString("255.255.255.255");
    // A multicast group is joined on the first running multicast interface
    // and sent to with its scope; a unicast address is sent to directly.
    CZQString ipv6Address = CZQString("FF02::1");
    uint16_t port = 5998;
    int waitMilliseconds = 5000;   // one wait for a datagram
    int passMilliseconds = 15000;  // one receiving pass at most
    int idleMilliseconds = 5000;   // since the pass began or the last accepted answer
};

class CLSBroadcastHandler {
public:
    static const char* const mLoopBackIP;      // "127.0.0.1"
    static const char* const mDefaultRouteIP;  // "0.0.0.0"
    static constexpr size_t kReceiveBufferSize = 1024;

    // 4: IPv4 only, 6: IPv6 only, anything else: both.
    explicit CLSBroadcastHandler(short family, CLSDiscoveryTarget target = CLSDiscoveryTarget());
    ~CLSBroadcastHandler();
    CLSBroadcastHandler(const CLSBroadcastHandler&) = delete;
    CLSBroadcastHandler& operator=(const CLSBroadcastHandler&) = delete;

    // Empties the list, then up to attempts rounds while nothing was found.
    void FindServers(CLSRespondingServerList& list, short attempts);

    bool CreateUDPSockets(bool broadcast);
    void CloseSockets();
    bool SendRequestBroadcastIPv4();
    bool SendRequestBroadcastIPv6();
    void ReceiveDatagramsAsClientIPv4(CLSRespondingServerList& list);
    void ReceiveDatagramsAsClientIPv6(CLSRespondingServerList& list);
    // One datagram of at most the buffer's size less one (the text is
    // terminated): its byte count, 0 when the wait ran out, -1 on an error.
    // Empty datagrams are skipped.
    int RecvFrom(int socket, int milliseconds, char* buffer, size_t size, sockaddr& from, int& fromLength);
    static bool IsValidIPAddress(const CZQString& address);
    // The text's bytes (no terminator) as one datagram to the destination;
    // what sendto returns.
    int SendTo(int socket, const CZQString& text, sockaddr& destination, int destinationLength);
    // Binds the open sockets to any address of their family and the
    // target's port; true when at least one bind succeeded. (Discovery
    // leaves its sockets unbound.)
    bool BindToUDPSockets();

    short GetFamily() const { return m_family; }
    int GetIPv4Socket() const { return m_socket4; }
    int GetIPv6Socket() const { return m_socket6; }

private:
    void ReceivePass(int socket, bool ipv6, CLSRespondingServerList& list);
    bool IPv6TargetIsMulticast() const;

    int m_socket4 = -1;
    int m_socket6 = -1;
    short m_family;
    CLSDiscoveryTarget m_target;
};
