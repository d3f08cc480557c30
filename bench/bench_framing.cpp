// Framing through a socket pair (bodies that fit the socket buffers, sender
// and receiver on one thread): serialise, compress, encrypt, send, receive,
// decrypt, inflate and rebuild one message per iteration.
#include <benchmark/benchmark.h>
#include <sys/socket.h>

#include <memory>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestConnect.h"
#include "protocol/CZQSocket.h"

namespace {

// Args: body bytes, compress (0/1), encrypt (0/1).
void BM_FrameRoundTrip(benchmark::State& state) {
    const uint32_t bytes = static_cast<uint32_t>(state.range(0));
    const bool compress = state.range(1) != 0;
    const bool encrypt = state.range(2) != 0;
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        state.SkipWithError("socketpair failed");
        return;
    }
    int size = 4 << 20;
    setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    setsockopt(fds[1], SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    CZQSocket sender, receiver;
    sender.Attach(fds[0]);
    receiver.Attach(fds[1]);
    receiver.AddFlags(CZQSocketInd::kFlagConnectReceived);
    if (compress) sender.AddFlags(CZQSocketInd::kFlagCompressAll);
    if (encrypt) {
        CZQBuffer key;
        key.AppendToBuffer("benchmark key benchmark key 0123", 32);
        sender.SetEncryptionKey(key);
        receiver.SetEncryptionKey(key);
        sender.AddFlags(CZQSocketInd::kFlagEncrypted);
        receiver.AddFlags(CZQSocketInd::kFlagEncrypted);
    }
    // Text-like contents, so that compression has something to do.
    std::string text;
    while (text.size() < bytes) text += "check in /Main/src/module/file.cpp version 12 by ann; ";
    text.resize(bytes);
    CZQRequestNegotiateRSAKey request;
    request.m_encryptedKey.AppendToBuffer(text.data(), bytes);
    for (auto _ : state) {
        request.SetRequestId(CZQRequest::GenerateRequestId());
        if (!sender.SendRequest(&request, nullptr)) {
            state.SkipWithError("send failed");
            break;
        }
        CZQRequest* out = nullptr;
        if (!receiver.ReceiveRequest(&out, 5, false, nullptr)) {
            delete out;
            state.SkipWithError("receive failed");
            break;
        }
        delete out;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

BENCHMARK(BM_FrameRoundTrip)
    ->ArgsProduct({{1024, 64 * 1024}, {0, 1}, {0, 1}})
    ->ArgNames({"bytes", "compress", "encrypt"});

}  // namespace
