// Receiving long replies: the key stream past the kept one (made by the
// processor's AES instructions or by the library), and a file list reply of
// 100,000 rows received into a file without a name (received, decrypted,
// counted and written a piece at a time), timed by the receiving thread's
// CPU so that the sending thread is not counted.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <time.h>

#include <memory>
#include <string>
#include <thread>

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CVRAesOfbStream.h"
#include "protocol/CVRCrypt.h"
#include "protocol/CZQSocket.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXPackedFileList.h"

namespace {

// Measures the cipher by itself and the receiving of a large encrypted reply, both with the one
// key made here, since a frame can only be read with the key it was written with. ListReplyWire
// lets a real socket build the frame and captures its raw bytes. BM_SpooledListReply replays those
// bytes in each iteration, so serialising and encrypting stay out of its time.
CZQBuffer Key() {
    CZQBuffer key;
    key.AppendToBuffer("benchmark key benchmark key 0123", 32);
    return key;
}

// Arg: instructions (0: the library).
void BM_KeyStreamPastTheKeptStream(benchmark::State& state) {
    // This switch is static and outlives the cipher, so it is turned on again after the loop;
    // otherwise the benchmarks that follow would run without the instructions.
    CVRAesOfbStream::SetAllowed(state.range(0) != 0);
    CVRCrypt_AES256 cipher;
    cipher.SetKey(Key());
    std::string bytes(16 << 20, 'x');
    for (auto _ : state) {
        cipher.EncryptBytes(reinterpret_cast<unsigned char*>(&bytes[0]), static_cast<uint32_t>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    CVRAesOfbStream::SetAllowed(true);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_KeyStreamPastTheKeptStream)->Arg(0)->Arg(1)->ArgName("instructions")->Unit(benchmark::kMillisecond);

// This clock advances only while the calling thread runs, so time spent waiting for the sender is
// not counted. Two readings can be compared only if the same thread took both.
double ThreadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The frame a socket sends for a list reply of rows rows, encrypted.
std::string ListReplyWire(uint32_t rows) {
    CMOXRequestGetFileListResp reply;
    auto* list = new CMOXFileList(true);
    for (uint32_t i = 0; i < rows; ++i) {
        auto* row = new CMOXFileListObj();
        // Twenty files share a folder, and fifty folders share a d directory: row 1234 lies in
        // Bench/d1/s11.
        row->m_repositoryPath = CZQString(("Bench/d" + std::to_string(i / 1000) + "/s" + std::to_string(i / 20 % 50)).c_str());
        row->m_name = CZQString(("f" + std::to_string(i) + ".txt").c_str());
        row->m_size = 1000 + i % 3000;
        row->m_version = "1";
        row->m_archiveID = i;
        row->m_recordID = i;
        row->m_lastModified.SetDateTime(2024, 2, 3, 4, 5, 6);
        list->AddMOXFileListObjToList(row, false, false);
    }
    reply.SetFileList(list);
    reply.m_resultText = "mainline-id";
    reply.SetRequestId(77);
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return std::string();
    CZQSocket from, to;
    from.Attach(fds[0]);
    to.Attach(fds[1]);
    from.SetEncryptionKey(Key());
    from.AddFlags(CZQSocketInd::kFlagEncrypted);
    // Sending needs its own thread, because a frame larger than the socket buffers blocks the
    // sender until the other end reads.
    std::thread sender([&] { from.SendRequest(&reply, nullptr); });
    unsigned char head[16];
    std::string wire;
    if (to.Receive(head, 16, 0, 5) == 16) {
        // The length is stored lowest byte first in bytes 4 to 7: 34 12 00 00 in hex gives 4660.
        // The top byte is made unsigned before the shift, as a value of 128 or more would not fit
        // a signed int.
        const uint32_t length = head[4] | head[5] << 8 | head[6] << 16 | uint32_t(head[7]) << 24;
        wire.assign(reinterpret_cast<char*>(head), 16);
        // The frame is the 16 bytes already read, the body and 12 more bytes: a body of 4660 makes
        // 4688 in all.
        wire.resize(16 + length + 12);
        if (to.Receive(&wire[16], length + 12, 0, 5) != static_cast<int>(length + 12)) wire.clear();
    }
    // The thread uses reply and from by reference, so it must end before they go out of scope.
    sender.join();
    return wire;
}

void BM_SpooledListReply(benchmark::State& state) {
    // Static, so the costly frame is built once even though the library may call this function
    // several times to settle the number of iterations.
    static const std::string wire = ListReplyWire(100000);
    if (wire.empty()) {
        state.SkipWithError("no frame");
        return;
    }
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        state.SkipWithError("socketpair failed");
        return;
    }
    CZQSocket sender, receiver;
    sender.Attach(fds[0]);
    receiver.Attach(fds[1]);
    receiver.SetEncryptionKey(Key());
    receiver.AddFlags(CZQSocketInd::kFlagEncrypted | CZQSocketInd::kFlagConnectReceived);
    // The frame has to be longer than these 4 MiB to go into a file; the check in the loop stops
    // the run if it did not.
    receiver.SetSpoolThreshold(4u << 20);
    for (auto _ : state) {
        std::thread send([&] { sender.Send(wire.data(), static_cast<uint32_t>(wire.size()), 0); });
        const double before = ThreadSeconds();
        CZQRequestResponse* out = nullptr;
        const bool ok = receiver.ReceiveRequest(&out, 5, false, nullptr);
        const double after = ThreadSeconds();
        // Joined before any way out of the loop, since destroying a thread that is still joinable
        // ends the program.
        send.join();
        std::unique_ptr<CZQRequestResponse> owned(out);
        // The cast gives null both for a missing reply and for one of another type, so one test
        // covers both. The reply is already owned and is freed on either path.
        auto* list = dynamic_cast<CMOXRequestGetFileListResp*>(out);
        if (!ok || !list || !list->GetPackedFileList() || !list->GetPackedFileList()->IsSpooled()) {
            state.SkipWithError("not received into a file");
            break;
        }
        state.SetIterationTime(after - before);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(wire.size()));
}
BENCHMARK(BM_SpooledListReply)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
