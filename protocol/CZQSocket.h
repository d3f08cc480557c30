// TCP transport under the framing layer: IPv4 and IPv6 stream sockets,
// connecting by name, sending everything with a stall limit, receiving
// through a read buffer with an inactivity timeout (both wait with poll),
// accepting and listening for the server role. Descriptor -1 means "none".
// Sends never raise SIGPIPE. With an interrupt check set, every wait looks at
// it at least ten times a second and a wait it answers true ends at once
// (socketErrAborted), so another thread can stop an exchange that waits on
// a stalled peer.
#pragma once

#include <sys/socket.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

#include "protocol/CZQSocketInd.h"

class CZQSocket : public CZQSocketInd {
public:
    static constexpr uint32_t kSendStallSeconds = 300;
    static constexpr int kConnectWaitMs = 5000;
    static constexpr int kListenBacklog = 128;

    CZQSocket();
    ~CZQSocket() override;

    using CZQSocketInd::Receive;
    using CZQSocketInd::Send;

    // Port not 0: a server socket bound to the wildcard address; port 0: a
    // client socket of the family chosen by flags 0x40 / 0x80 (none: nothing
    // is created and true is returned).
    bool Create(uint16_t port, int socketType) override;
    // Without a descriptor: ConnectToServer. With one (made by Create): tries
    // the resolved addresses of its family.
    bool Connect(const CZQString& host, uint32_t port) override;
    // Resolves the host and tries each address in the resolver's order. A
    // descriptor that is already connected is kept; an unconnected one is
    // replaced by a real connection.
    bool ConnectToServer(const CZQString& host, uint32_t port) override;
    void Close() override;
    int Receive(void* bytes, uint32_t length, int flags, uint32_t timeoutSeconds) override;
    int ReceiveRawWithNoWait(void* bytes, uint32_t size, int flags) override;
    int Send(const void* bytes, uint32_t length, int flags) override;
    bool Accept(CZQSocket& other) override;
    bool GetPeerSocketIPStr(CZQString& out) override;
    bool GetPeerSocketHostNameStr(CZQString& out) override;
    bool GetSocketIPStr(CZQString& out) override;
    bool GetSocketHostNameStr(CZQString& out) override;
    bool GetSocketPortNumber(uint16_t& out) override;
    int Detach() override;
    bool Listen() override;
    bool SetBlockingMode(bool blocking) override;
    uint32_t CheckPendingReadData() override;
    int FlushPendingReadData() override;
    void BeginSendBatch() override;
    bool EndSendBatch() override;
    bool SetSendBufferSize(int bytes) override;
    bool SetReceiveBufferSize(int bytes) override;

    bool Bind(const struct sockaddr* address, socklen_t length);
    bool Connect(const struct sockaddr* address, socklen_t length);
    static void GetSocketErrorText(CZQString& out);

    // Called from the thread that waits; it must be safe to call there (an
    // atomic flag). Empty: waits are not interrupted.
    void SetInterruptCheck(std::function<bool()> check) { m_interrupted = std::move(check); }

    // Takes over a descriptor (a connected stream socket); the socket then
    // counts as connected. Any previous descriptor is closed first.
    void Attach(int descriptor);
    int GetDescriptor() const { return m_socket; }

private:
    // Bytes are read from the descriptor through a buffer of this size, so
    // that the small reads of heads, tails and small files cost no system
    // call each; a read of kDirectReceive or more (the pieces of a long body)
    // goes straight to the caller, not copied through the buffer.
    static constexpr uint32_t kReadBufferSize = 256 * 1024;
    static constexpr uint32_t kDirectReceive = 32 * 1024;
    // A send batch is written out whenever it would pass this size.
    static constexpr size_t kSendBatchSize = 256 * 1024;
    // The most gather storage kept between batches.
    static constexpr size_t kGatherKeep = 2 * kSendBatchSize;

    bool GetAddressText(bool peer, bool numeric, CZQString& out);
    bool SetBufferSize(int option, int bytes);
    void SetResolverError(int rc);
    void MarkConnected();
    uint32_t Buffered() const { return m_readEnd - m_readStart; }
    // Copies up to length buffered bytes to out (consumed unless peeking).
    uint32_t TakeBuffered(char* out, uint32_t length, bool consume);
    // One read from the descriptor into the buffer: the bytes added, 0 when
    // the peer has closed, -1 with errno set otherwise.
    ssize_t FillReadBuffer(int flags);
    void DropReadBuffer() { m_readStart = m_readEnd = 0; }
    // Sends bytes now, waiting while the peer is slow.
    int SendNow(const void* bytes, uint32_t length, int flags);
    // Writes the gathered bytes of the batch; false (error set) on failure.
    bool SendGathered();
    // Waits for the events until the deadline; false (error set, with the
    // prefix) when the interrupt check answered true.
    bool Wait(short events, int64_t deadline, const char* prefix);

    int m_socket = -1;
    std::unique_ptr<char[]> m_readBuffer;
    uint32_t m_readStart = 0;
    uint32_t m_readEnd = 0;
    int m_batchDepth = 0;
    std::string m_gathered;  // bytes of the open send batch
    std::function<bool()> m_interrupted;
};
