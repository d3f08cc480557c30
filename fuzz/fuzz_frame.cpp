// Feeds arbitrary bytes to a socket as the stream from its peer and reads
// frames from it until the stream ends. The first byte chooses the receiver's
// state: bit 0 resync, bit 1 a connect already received, bit 2 an encrypted
// session with a fixed key.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/containers/CZQBuffer.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQSocket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 60000) return 0;
    const uint8_t mode = data[0];
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return 0;
    int bufferSize = 1 << 20;
    setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &bufferSize, sizeof bufferSize);
    setsockopt(fds[1], SOL_SOCKET, SO_RCVBUF, &bufferSize, sizeof bufferSize);
    size_t written = 0;
    while (written < size - 1) {
        ssize_t n = write(fds[0], data + 1 + written, size - 1 - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    close(fds[0]);

    CZQSocket socket;
    socket.Attach(fds[1]);
    socket.SetMaxBodyLength(1 << 20);
    socket.SetMaxFileSize(1 << 20);
    if (mode & 2) socket.AddFlags(CZQSocketInd::kFlagConnectReceived);
    if (mode & 4) {
        CZQBuffer key;
        key.AppendToBuffer("fuzzing key fuzzing key fuzzing!", 32);
        socket.SetEncryptionKey(key);
        socket.AddFlags(CZQSocketInd::kFlagEncrypted);
    }
    for (int frames = 0; frames < 64; ++frames) {
        CZQRequest* out = nullptr;
        bool ok = socket.ReceiveRequest(&out, 0, (mode & 1) != 0, nullptr);
        delete out;
        if (!ok && socket.GetErrorCode() == socketErrClosed) break;
        if (!ok && !socket.IsErrorLatched() && (mode & 1) == 0) break;
        if (socket.CheckPendingReadData() == 0) break;
    }
    return 0;
}
