/*
 * Moves raw bytes over one stream descriptor with non-blocking transfers and poll, so that waits
 * follow deadlines on a monotonic clock. Outgoing bytes go from Send straight to SendNow or, while
 * a batch is open, into m_gathered, which SendGathered writes out when it would pass its limit or
 * when the outermost batch ends. Incoming bytes pass through one read buffer shared by Receive,
 * its peeks and the no-wait read, so what is buffered has to be served before the descriptor is
 * read again. Transfer failures are latched through SetError, where the first one stays until the
 * latch is cleared.
 */
#include "protocol/CZQSocket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Uses the steady clock, so setting the system time neither cuts a wait short nor stretches it.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Deadline for a timeout in seconds; 0 waits until the wall clock's second
// changes.
int64_t DeadlineFor(uint32_t timeoutSeconds) {
    // Widened before multiplying: 5,000,000 seconds are 5,000,000,000 ms, which 32 bits cannot
    // hold.
    if (timeoutSeconds != 0) return NowMs() + int64_t(timeoutSeconds) * 1000;
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    // With tv_usec at 250000 this waits 750 ms, at 999999 it waits 1 ms and at 0 the full 1000 ms,
    // so the wait is never empty.
    return NowMs() + (1000 - tv.tv_usec / 1000);
}

// Gives the poll timeout for a deadline. A passed deadline gives 0, since a negative value would
// make poll wait without end. A wait over a minute is cut to 60000 ms; the callers loop and look
// at the clock again, so an early return does no harm.
int RemainingMs(int64_t deadline) {
    int64_t left = deadline - NowMs();
    if (left <= 0) return 0;
    if (left > 60000) left = 60000;
    return static_cast<int>(left);
}

// Waits until the descriptor is ready for the events or the deadline passes.
void WaitFor(int fd, short events, int64_t deadline) {
    // The result of poll is not looked at: the caller repeats its send or recv, which tells the
    // real state, and checks the deadline itself.
    struct pollfd p;
    p.fd = fd;
    p.events = events;
    p.revents = 0;
    ::poll(&p, 1, RemainingMs(deadline));
}

CZQString SystemErrorText(int error) {
    char text[256];
    text[0] = '\0';
    // This strerror_r returns the text, which may be a fixed string instead of the local array, so
    // the returned pointer is the one to use.
    const char* s = strerror_r(error, text, sizeof text);
    return CZQString::fromLocal8Bit(s);
}

bool IsTryAgain(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// True when the peer has shut down its sending side: no more bytes will come.
bool PeerHasClosed(int fd) {
    struct pollfd p;
    p.fd = fd;
    p.events = POLLRDHUP;
    p.revents = 0;
    // A timeout of 0 makes this a look without waiting. POLLHUP is reported by poll even though it
    // was not asked for.
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP)) != 0;
}

}  // namespace

CZQSocket::CZQSocket() = default;

CZQSocket::~CZQSocket() {
    // Only the descriptor needs work here, as the buffers free themselves. Bytes still gathered in
    // an open batch are dropped, not sent.
    if (m_socket >= 0) {
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_socket = -1;
    }
}

// Reads errno as it stands, so it has to be called before another system call can change it.
void CZQSocket::GetSocketErrorText(CZQString& out) { out = SystemErrorText(errno); }

void CZQSocket::SetResolverError(int rc) {
    // SetError leaves an already latched error alone, but the assignment below would still
    // overwrite its text, hence the check up front.
    if (IsErrorLatched()) return;
    SetError(socketErrSystem);
    // For EAI_SYSTEM the reason is in errno, and SetError has already turned that into text.
    if (rc != EAI_SYSTEM) m_errorText = CZQString::fromLocal8Bit(gai_strerror(rc));
}

void CZQSocket::Attach(int descriptor) {
    // Attaching the descriptor already held keeps it open together with its buffered bytes. A
    // different one starts with an empty read buffer, also when there was no descriptor before and
    // Close had nothing to do.
    if (m_socket >= 0 && m_socket != descriptor) Close();
    if (m_socket != descriptor) DropReadBuffer();
    m_socket = descriptor;
    if (descriptor >= 0) MarkConnected();
}

bool CZQSocket::Create(uint16_t port, int socketType) {
    int family;
    bool v6only = false;
    if (port != 0) {
        if (m_flags & kFlagIPv4) {
            family = AF_INET;
        } else {
            // Without the IPv4 flag a server gets an IPv6 socket. It is limited to IPv6 only when
            // that flag is set; otherwise the system's setting for mapped IPv4 addresses stays in
            // force.
            family = AF_INET6;
            v6only = (m_flags & kFlagIPv6) != 0;
        }
    } else if (m_flags & kFlagIPv4) {
        family = AF_INET;
    } else if (m_flags & kFlagIPv6) {
        family = AF_INET6;
        v6only = true;
    } else {
        // Success without a socket: an existing descriptor is left as it is, and ConnectToServer
        // therefore tests m_socket as well as the result.
        return true;
    }
    if (m_socket >= 0) Close();
    int fd = ::socket(family, socketType | SOCK_CLOEXEC, 0);
    // Falls back to IPv4 on a system without IPv6, but only for a server that did not ask for IPv6
    // expressly. The IPv4 flag is kept, so a later Create goes straight to that family.
    if (fd < 0 && family == AF_INET6 && port != 0 && errno == EAFNOSUPPORT && !(m_flags & kFlagIPv6)) {
        m_flags |= kFlagIPv4;
        family = AF_INET;
        v6only = false;
        fd = ::socket(family, socketType | SOCK_CLOEXEC, 0);
    }
    if (fd < 0) {
        SetError(socketErrSystem, "socket() :");
        m_socket = -1;
        return false;
    }
    m_socket = fd;
    int one = 1;
    // Has to be set before the bind below; the option can no longer be changed on a bound socket.
    if (family == AF_INET6 && v6only) ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
    // No SO_NOSIGPIPE here: every send passes MSG_NOSIGNAL instead.
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (family == AF_INET) {
        struct sockaddr_in a;
        std::memset(&a, 0, sizeof a);
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        // Client sockets come through here with port 0, for which the system picks a free local
        // port.
        a.sin_port = htons(port);
        return Bind(reinterpret_cast<struct sockaddr*>(&a), sizeof a);
    }
    struct sockaddr_in6 a;
    std::memset(&a, 0, sizeof a);
    a.sin6_family = AF_INET6;
    a.sin6_addr = in6addr_any;
    a.sin6_port = htons(port);
    return Bind(reinterpret_cast<struct sockaddr*>(&a), sizeof a);
}

bool CZQSocket::Bind(const struct sockaddr* address, socklen_t length) {
    return m_socket >= 0 && ::bind(m_socket, address, length) == 0;
}

// Requests and replies are small frames written in several sends: without
// TCP_NODELAY each exchange can wait for a delayed acknowledgement.
void CZQSocket::MarkConnected() {
    int one = 1;
    ::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    m_flags |= kFlagConnected;
}

bool CZQSocket::Connect(const struct sockaddr* address, socklen_t length) {
    if (m_socket < 0) return false;
    if (::connect(m_socket, address, length) == 0) {
        MarkConnected();
        return true;
    }
    int error = errno;
    // The attempt goes on in the background in both cases, so connect is not called again. The
    // socket turns writable on success and on failure alike, and only SO_ERROR tells which it was.
    if (error == EINPROGRESS || error == EINTR) {
        struct pollfd p;
        p.fd = m_socket;
        p.events = POLLOUT;
        p.revents = 0;
        // The five-second limit counts only here; a blocking connect that is not interrupted takes
        // as long as the system lets it.
        if (::poll(&p, 1, kConnectWaitMs) > 0) {
            int soError = 0;
            socklen_t len = sizeof soError;
            if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &soError, &len) == 0 && soError == 0) {
                MarkConnected();
                return true;
            }
        }
    } else if (error == EISCONN) {
        MarkConnected();
        return true;
    }
    // A failed attempt also ends the encrypted state, which belonged to an earlier connection.
    m_flags &= ~(kFlagConnected | kFlagEncrypted);
    return false;
}

bool CZQSocket::ConnectToServer(const CZQString& host, uint32_t port) {
    if (m_socket >= 0) {
        struct sockaddr_storage peer;
        socklen_t len = sizeof peer;
        // getpeername succeeds only on a connected socket, which tells a live connection from a
        // descriptor that Create merely bound.
        if (::getpeername(m_socket, reinterpret_cast<struct sockaddr*>(&peer), &len) == 0) {
            m_flags |= kFlagConnected;
            return true;
        }
        Close();
    }
    struct addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    struct addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    int rc = ::getaddrinfo(host.GetSafeStringPtr(), service.c_str(), &hints, &list);
    if (rc != 0 || !list) {
        SetResolverError(rc);
        return false;
    }
    bool connected = false;
    for (struct addrinfo* ai = list; ai && !connected; ai = ai->ai_next) {
        uint32_t flag;
        if (ai->ai_family == AF_INET) {
            flag = kFlagIPv4;
        } else if (ai->ai_family == AF_INET6) {
            flag = kFlagIPv6;
        } else {
            continue;
        }
        // Create with port 0 picks its family from the flags, so they name the family of this one
        // address during the call. The caller's own choice is put back right after, and the next
        // address or a later connection sees it unchanged.
        const uint32_t saved = m_flags & (kFlagIPv4 | kFlagIPv6);
        m_flags = (m_flags & ~(kFlagIPv4 | kFlagIPv6)) | flag;
        bool created = Create(0, SOCK_STREAM);
        m_flags = (m_flags & ~(kFlagIPv4 | kFlagIPv6)) | saved;
        if (!created || m_socket < 0) continue;
        connected = Connect(ai->ai_addr, ai->ai_addrlen);
        // Each address gets a fresh socket. If a host resolves to an IPv6 and an IPv4 address and
        // the first refuses, its socket is closed before the second is made.
        if (!connected) Close();
    }
    ::freeaddrinfo(list);
    return connected;
}

bool CZQSocket::Connect(const CZQString& host, uint32_t port) {
    if (m_socket < 0) return ConnectToServer(host, port);
    // The family of an existing descriptor cannot change, so only addresses of that family are
    // asked for and tried.
    const bool v6 = (m_flags & kFlagIPv6) != 0;
    struct addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = v6 ? AF_INET6 : AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    struct addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    int rc = ::getaddrinfo(host.GetSafeStringPtr(), service.c_str(), &hints, &list);
    if (rc != 0 || !list) {
        SetResolverError(rc);
        return false;
    }
    bool connected = false;
    for (struct addrinfo* ai = list; ai && !connected; ai = ai->ai_next) {
        if (v6 ? ai->ai_family == AF_INET6 : (ai->ai_family == AF_INET && (m_flags & kFlagIPv4)))
            connected = Connect(ai->ai_addr, ai->ai_addrlen);
    }
    ::freeaddrinfo(list);
    return connected;
}

void CZQSocket::Close() {
    // Without a descriptor nothing is touched, neither the flags nor the error code.
    if (m_socket < 0) return;
    ::shutdown(m_socket, SHUT_RDWR);
    ::close(m_socket);
    m_socket = -1;
    DropReadBuffer();
    // The swap gives the storage back, which clear would keep. Gathered bytes that were not sent
    // are lost with the connection.
    std::string().swap(m_gathered);
    m_errorCode = 0;
    m_flags &= ~(kFlagConnected | kFlagEncrypted);
}

int CZQSocket::Send(const void* bytes, uint32_t length, int flags) {
    // Within a batch the returned length only says that the bytes were gathered; a failure to
    // write them shows up in a later Send or in EndSendBatch.
    if (m_batchDepth == 0 || flags != 0 || m_socket < 0) return SendNow(bytes, length, flags);
    // Gathered bytes leave before a piece that does not fit, which keeps the order. With 200 KiB
    // gathered, a piece of 100 KiB causes a write and then starts the next gathering; one of 300
    // KiB is sent directly after that write.
    if (m_gathered.size() + length > kSendBatchSize && !SendGathered()) return -1;
    if (length >= kSendBatchSize) return SendNow(bytes, length, flags);
    SetLastActivity(socketActionSend);
    if (m_gathered.capacity() < kSendBatchSize) m_gathered.reserve(kSendBatchSize);
    m_gathered.append(static_cast<const char*>(bytes), length);
    return static_cast<int>(length);
}

void CZQSocket::BeginSendBatch() { ++m_batchDepth; }

bool CZQSocket::EndSendBatch() {
    // Batches nest: an inner end only lowers the count, and the outermost one writes. An end
    // without a begin does nothing.
    if (m_batchDepth == 0 || --m_batchDepth > 0) return true;
    return SendGathered();
}

bool CZQSocket::SendGathered() {
    // After a latched error the gathered bytes are not sent any more, just cleared below.
    bool ok = !IsErrorLatched();
    if (ok && !m_gathered.empty())
        ok = SendNow(m_gathered.data(), static_cast<uint32_t>(m_gathered.size()), 0) ==
             static_cast<int>(m_gathered.size());
    // The next batch reuses the storage; only a block grown past what a
    // batch holds is given back.
    if (m_gathered.capacity() > kGatherKeep)
        std::string().swap(m_gathered);
    else
        m_gathered.clear();
    return ok;
}

int CZQSocket::SendNow(const void* bytes, uint32_t length, int flags) {
    // Limits a stall, not the whole transfer: each send that moves bytes sets a new deadline, so a
    // slow but steady peer can take longer than 300 seconds in total.
    int64_t deadline = NowMs() + int64_t(kSendStallSeconds) * 1000;
    if (m_socket < 0) {
        SetError(socketErrClosed, "Send(): ");
        return 0;
    }
    SetLastActivity(socketActionSend);
    if (length == 0) return 0;
    const char* p = static_cast<const char*>(bytes);
    uint32_t sent = 0;
    while (sent < length) {
        uint32_t chunk = length - sent;
        if (chunk > 0x7FFFFFFFu) chunk = 0x7FFFFFFFu;
        // MSG_DONTWAIT keeps the call from blocking whatever mode the descriptor is in, which
        // leaves the waiting to Wait and its deadline.
        ssize_t n = ::send(m_socket, p + sent, chunk, flags | MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<uint32_t>(n);
            deadline = NowMs() + int64_t(kSendStallSeconds) * 1000;
            continue;
        }
        int error = n < 0 ? errno : EAGAIN;
        if (error == EINTR) continue;
        if (!IsTryAgain(error)) {
            // SetError builds its text from errno, so the value of the failed send is put back
            // first.
            errno = error;
            SetError(socketErrSystem, "Send(): ");
            return -1;
        }
        if (NowMs() >= deadline) {
            SetError(socketErrTimeout, "Send(): ");
            // Returns the part that went out, with the timeout latched; the count alone does not
            // tell the reason.
            return static_cast<int>(sent);
        }
        if (!Wait(POLLOUT, deadline, "Send(): ")) return -1;
    }
    return static_cast<int>(sent);
}

bool CZQSocket::Wait(short events, int64_t deadline, const char* prefix) {
    if (!m_interrupted) {
        WaitFor(m_socket, events, deadline);
        return true;
    }
    // Slices of at most a tenth of a second, so that an interrupt is seen.
    constexpr int64_t kSliceMs = 100;
    for (;;) {
        if (m_interrupted()) {
            SetError(socketErrAborted, prefix);
            return false;
        }
        const int64_t now = NowMs();
        // With 250 ms left the slices are 100, 100 and 50 ms, and the interrupt check runs before
        // each.
        const int64_t end = deadline - now > kSliceMs ? now + kSliceMs : deadline;
        struct pollfd p;
        p.fd = m_socket;
        p.events = events;
        p.revents = 0;
        // A poll that fails also ends the wait with true: the caller repeats its transfer and
        // meets the error there.
        if (::poll(&p, 1, RemainingMs(end)) != 0 || NowMs() >= deadline) return true;
    }
}

uint32_t CZQSocket::TakeBuffered(char* out, uint32_t length, bool consume) {
    const uint32_t n = length < Buffered() ? length : Buffered();
    if (n == 0) return 0;
    std::memcpy(out, m_readBuffer.get() + m_readStart, n);
    if (consume) {
        m_readStart += n;
        // Starting again at 0 once the buffer is empty gives the next fill all its room without
        // moving bytes.
        if (m_readStart == m_readEnd) DropReadBuffer();
    }
    return n;
}

ssize_t CZQSocket::FillReadBuffer(int flags) {
    // Allocated at the first read, so a socket that only listens or sends does without it.
    if (!m_readBuffer) m_readBuffer.reset(new char[kReadBufferSize]);
    if (m_readStart > 0) {
        // Moves the unread bytes to the front, with memmove because the ranges may overlap. Start
        // 10 and end 30 become start 0 and end 20.
        std::memmove(m_readBuffer.get(), m_readBuffer.get() + m_readStart, Buffered());
        m_readEnd -= m_readStart;
        m_readStart = 0;
    }
    // There must be room left, because a recv of 0 bytes returns 0 and would pass for a closed
    // peer. Receive keeps to this: its peek stops at a full buffer, and its plain read fills only
    // an empty one.
    const ssize_t n = ::recv(m_socket, m_readBuffer.get() + m_readEnd, kReadBufferSize - m_readEnd, flags | MSG_DONTWAIT);
    if (n > 0) m_readEnd += static_cast<uint32_t>(n);
    return n;
}

int CZQSocket::Receive(void* bytes, uint32_t length, int flags, uint32_t timeoutSeconds) {
    int64_t deadline = DeadlineFor(timeoutSeconds);
    if (m_socket < 0) return 0;
    SetLastActivity(socketActionReceive);
    char* p = static_cast<char*>(bytes);
    const bool peek = (flags & MSG_PEEK) != 0;
    // Peeking is done on the read buffer. The kernel's own peek would miss the bytes already taken
    // from it.
    flags &= ~MSG_PEEK;
    if (peek) {
        // A peek sees the same bytes again: wait until all are buffered.
        for (;;) {
            // A peek for more than the buffer can hold is answered with a full buffer. Bytes that
            // arrive do not move the deadline here, unlike in the plain read below.
            if (Buffered() >= length || Buffered() == kReadBufferSize)
                return static_cast<int>(TakeBuffered(p, length, false));
            const ssize_t n = FillReadBuffer(flags);
            if (n > 0) continue;
            if (n == 0) return static_cast<int>(TakeBuffered(p, length, false));
            const int error = errno;
            if (error == EINTR) continue;
            if (!IsTryAgain(error)) {
                SetError(socketErrSystem, "Receive(): ");
                return -1;
            }
            // Once the peer has stopped sending, the missing bytes cannot come, so the peek
            // answers with what there is instead of waiting for the deadline.
            if (Buffered() > 0 && PeerHasClosed(m_socket)) return static_cast<int>(TakeBuffered(p, length, false));
            if (NowMs() >= deadline) {
                SetError(socketErrTimeout, "Receive(): ");
                return static_cast<int>(TakeBuffered(p, length, false));
            }
            if (!Wait(POLLIN, deadline, "Receive(): ")) return -1;
        }
    }
    uint32_t got = TakeBuffered(p, length, true);
    while (got < length) {
        const uint32_t want = length - got;
        ssize_t n;
        // The buffer is empty at this point, so reading around it skips nothing. A want of 100 KiB
        // goes directly to the caller; a want of 12 bytes goes through the buffer, which may pick
        // up following bytes as well.
        if (want >= kDirectReceive) {
            n = ::recv(m_socket, p + got, want, flags | MSG_DONTWAIT);
            if (n > 0) got += static_cast<uint32_t>(n);
        } else {
            n = FillReadBuffer(flags);
            if (n > 0) got += TakeBuffered(p + got, want, true);
        }
        if (n > 0) {
            // An inactivity limit: bytes that came start the wait again.
            deadline = DeadlineFor(timeoutSeconds);
            continue;
        }
        // A peer that closed is no error at this level: the caller sees a short count and decides.
        if (n == 0) return static_cast<int>(got);
        int error = errno;
        if (error == EINTR) continue;
        if (!IsTryAgain(error)) {
            SetError(socketErrSystem, "Receive(): ");
            return -1;
        }
        if (NowMs() >= deadline) {
            SetError(socketErrTimeout, "Receive(): ");
            return static_cast<int>(got);
        }
        if (!Wait(POLLIN, deadline, "Receive(): ")) return -1;
    }
    return static_cast<int>(got);
}

int CZQSocket::ReceiveRawWithNoWait(void* bytes, uint32_t size, int flags) {
    if (m_socket < 0) return -1;
    // Buffered bytes are handed out alone, without a read for more, even if fewer than size. From
    // the descriptor, 0 means nothing is waiting or the peer has closed.
    if (Buffered() > 0) return static_cast<int>(TakeBuffered(static_cast<char*>(bytes), size, !(flags & MSG_PEEK)));
    ssize_t n = ::recv(m_socket, bytes, size, flags | MSG_DONTWAIT);
    if (n >= 0) return static_cast<int>(n);
    if (IsTryAgain(errno)) return 0;
    SetError(socketErrSystem);
    return -1;
}

bool CZQSocket::Accept(CZQSocket& other) {
    struct sockaddr_storage address;
    socklen_t length = sizeof address;
    int fd = -1;
    do {
        fd = ::accept4(m_socket, reinterpret_cast<struct sockaddr*>(&address), &length, SOCK_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        SetError(socketErrSystem, "accept() :");
        return false;
    }
    // Attach closes whatever descriptor the other socket held and marks it connected.
    other.Attach(fd);
    return true;
}

bool CZQSocket::Listen() {
    if (m_socket < 0 || ::listen(m_socket, kListenBacklog) != 0) {
        SetError(socketErrSystem, "listen() :");
        return false;
    }
    return true;
}

bool CZQSocket::GetAddressText(bool peer, bool numeric, CZQString& out) {
    if (m_socket < 0) return false;
    struct sockaddr_storage address;
    socklen_t length = sizeof address;
    int rc = peer ? ::getpeername(m_socket, reinterpret_cast<struct sockaddr*>(&address), &length)
                  : ::getsockname(m_socket, reinterpret_cast<struct sockaddr*>(&address), &length);
    if (rc != 0) return false;
    char host[1025];
    // NI_NAMEREQD makes the lookup fail for an address without a name instead of returning digits.
    // The output string is written only on success.
    if (::getnameinfo(reinterpret_cast<struct sockaddr*>(&address), length, host, sizeof host, nullptr, 0,
                      numeric ? NI_NUMERICHOST : NI_NAMEREQD) != 0)
        return false;
    out = CZQString::fromLocal8Bit(host);
    return true;
}

bool CZQSocket::GetPeerSocketIPStr(CZQString& out) { return GetAddressText(true, true, out); }
bool CZQSocket::GetPeerSocketHostNameStr(CZQString& out) { return GetAddressText(true, false, out); }
bool CZQSocket::GetSocketIPStr(CZQString& out) { return GetAddressText(false, true, out); }
bool CZQSocket::GetSocketHostNameStr(CZQString& out) { return GetAddressText(false, false, out); }

bool CZQSocket::GetSocketPortNumber(uint16_t& out) {
    if (m_socket < 0) return false;
    struct sockaddr_storage address;
    socklen_t length = sizeof address;
    // After a bind to port 0 this is how the port picked by the system is learned.
    if (::getsockname(m_socket, reinterpret_cast<struct sockaddr*>(&address), &length) != 0) return false;
    if (address.ss_family == AF_INET) {
        out = ntohs(reinterpret_cast<struct sockaddr_in*>(&address)->sin_port);
    } else if (address.ss_family == AF_INET6) {
        out = ntohs(reinterpret_cast<struct sockaddr_in6*>(&address)->sin6_port);
    } else {
        return false;
    }
    return true;
}

// The descriptor now belongs to the caller and is not closed here. Bytes already in the read
// buffer do not go with it.
int CZQSocket::Detach() {
    int fd = m_socket;
    m_socket = -1;
    DropReadBuffer();
    m_flags &= ~kFlagConnected;
    return fd;
}

bool CZQSocket::SetBlockingMode(bool blocking) {
    if (m_socket < 0) return false;
    int flags = ::fcntl(m_socket, F_GETFL, 0);
    if (flags < 0) flags = 0;
    // Matters for connect and accept only, since the transfers pass MSG_DONTWAIT themselves.
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return ::fcntl(m_socket, F_SETFL, flags) == 0;
}

uint32_t CZQSocket::CheckPendingReadData() {
    if (m_socket < 0) return 0;
    int count = 0;
    // Counts bytes in the kernel and in the read buffer, as either can hold the start of the next
    // message.
    if (::ioctl(m_socket, FIONREAD, &count) != 0 || count < 0) return Buffered();
    return static_cast<uint32_t>(count) + Buffered();
}

int CZQSocket::FlushPendingReadData() {
    // Returns -2 without a socket, -1 when the read fails and otherwise the number of bytes thrown
    // away. Only what has arrived by now is dropped; nothing is waited for.
    if (m_socket < 0) return -2;
    const int buffered = static_cast<int>(Buffered());
    DropReadBuffer();
    int count = 0;
    if (::ioctl(m_socket, FIONREAD, &count) != 0 || count <= 0) return buffered;
    std::unique_ptr<char[]> scratch(new char[static_cast<size_t>(count)]);
    const ssize_t n = ::recv(m_socket, scratch.get(), static_cast<size_t>(count), MSG_DONTWAIT);
    return n < 0 ? static_cast<int>(n) : buffered + static_cast<int>(n);
}

bool CZQSocket::SetBufferSize(int option, int bytes) {
    if (bytes < 0 || m_socket < 0) return false;
    if (::setsockopt(m_socket, SOL_SOCKET, option, &bytes, sizeof bytes) != 0) return false;
    int actual = 0;
    socklen_t length = sizeof actual;
    if (::getsockopt(m_socket, SOL_SOCKET, option, &actual, &length) != 0) return false;
    return actual == bytes;
}

bool CZQSocket::SetSendBufferSize(int bytes) { return SetBufferSize(SO_SNDBUF, bytes); }
bool CZQSocket::SetReceiveBufferSize(int bytes) { return SetBufferSize(SO_RCVBUF, bytes); }
