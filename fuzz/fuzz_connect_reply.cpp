// Treats arbitrary bytes as the body of a connect reply (type 707 or 1, by
// the first byte) that answers a connect this client has just sent: the key
// agreement and the encrypted inner response are read from them.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "protocol/CVRCrypt.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestConnect.h"
#include "protocol/CZQSocket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 30000) return 0;
    const bool legacy = (data[0] & 1) != 0;
    CVRCrypt_Base::SetLegacyKeyAgreementAllowed(legacy);
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return 0;
    int bufferSize = 1 << 20;
    setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &bufferSize, sizeof bufferSize);
    setsockopt(fds[1], SOL_SOCKET, SO_RCVBUF, &bufferSize, sizeof bufferSize);
    CZQSocket client;
    client.Attach(fds[0]);
    CZQSocket server;
    server.Attach(fds[1]);

    // The client's connect makes its key pair.
    std::unique_ptr<CZQRequest> connect;
    if (legacy) {
        connect.reset(new CZQRequestConnect());
    } else {
        connect.reset(new CZQRequestExtensibleConnect());
    }
    connect->SetRequestId(9);
    client.SendRequest(connect.get(), nullptr);
    server.FlushPendingReadData();

    // The reply: a response header of the connect type, then the fuzzed body.
    CZQReqBuffer body(9, legacy ? 1 : 707, 0x401);
    body.SetCursor(CZQReqBuffer::kHeaderSize);
    body.AddDetail(data + 1, static_cast<unsigned>(size - 1));
    CZQSocketWrapperHeadStruct_tag head;
    CZQSocketInd::InitWrapperHeadStruct(&head);
    head.length = body.GetLength();
    head.checksum = body.GetChecksum();
    CZQSocketWrapperTailStruct_tag tail;
    CZQSocketInd::InitWrapperTailStruct(&tail);
    tail.checksum = head.checksum;
    unsigned char h[16], t[12];
    CZQSocketInd::EncodeHead(head, h);
    CZQSocketInd::EncodeTail(tail, t);
    server.Send(h, 16, 0);
    server.Send(body.GetData(), body.GetLength(), 0);
    server.Send(t, 12, 0);
    server.Close();

    CZQRequestResponse* reply = nullptr;
    client.ReceiveRequest(&reply, 0, false, nullptr);
    delete reply;
    return 0;
}
