// Framing through a socket pair (bodies that fit the socket buffers, sender
// and receiver on one thread): serialise, compress, encrypt, send, receive,
// decrypt, inflate and rebuild one message per iteration.
#include <benchmark/benchmark.h>
#include <sys/socket.h>

#include <cstring>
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

// The frame checksum (the count of bytes with the low bit set) of a body of
// the given bytes, beside the same count through the compiler's bit count.
void BM_FrameChecksum(benchmark::State& state) {
    const uint32_t bytes = static_cast<uint32_t>(state.range(0));
    std::string text;
    while (text.size() < bytes) text += "f00000.txt 1 1700000000 text file Bench/d000/s00; ";
    text.resize(bytes);
    CZQReqBuffer buffer;
    buffer.AddDetail(text.data(), bytes);
    for (auto _ : state) benchmark::DoNotOptimize(buffer.GetChecksum());
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}
BENCHMARK(BM_FrameChecksum)->Arg(64 * 1024)->Arg(16 << 20);

void BM_FrameChecksumByBitCount(benchmark::State& state) {
    const uint32_t bytes = static_cast<uint32_t>(state.range(0));
    std::string text;
    while (text.size() < bytes) text += "f00000.txt 1 1700000000 text file Bench/d000/s00; ";
    text.resize(bytes);
    for (auto _ : state) {
        uint32_t count = 0;
        size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) {
            uint64_t w;
            std::memcpy(&w, text.data() + i, 8);
            count += static_cast<uint32_t>(__builtin_popcountll(w & 0x0101010101010101ULL));
        }
        for (; i < text.size(); ++i) count += static_cast<unsigned char>(text[i]) & 1u;
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}
BENCHMARK(BM_FrameChecksumByBitCount)->Arg(64 * 1024)->Arg(16 << 20);

}  // namespace
