// Framing, key agreement and streamed contents between two sockets of one
// process (a connected socket pair).
#include "protocol/CZQSocket.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "foundation/files/CZQFile.h"
#include "foundation/files/CZQMemFile.h"
#include "foundation/files/ZQNativeMacFile.h"
#include "platform/MacForkStore.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestLabelQuery.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXPackedFileList.h"
#include "protocol/CVRCompressor.h"
#include "protocol/CVRCrypt.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestConnect.h"
#include "protocol/CZQRequestFactory.h"
#include "protocol/CZQRequestFileTransfer.h"
#include "protocol/CZQRequestStatusResponse.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;


std::string Random(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
}

// A file-transfer message pair of a type of its own.
const uint16_t kTestTransferType = 4321;
class TestUpload : public CZQRequestFileTransfer {
public:
    TestUpload() : CZQRequestFileTransfer(kTestTransferType) {}
};
class TestDownload : public CZQRequestFileTransferResponse {
public:
    TestDownload() : CZQRequestFileTransferResponse(kTestTransferType) {}
};
TMOX_REGISTER_REQUEST(TestUpload, kTestTransferType);
TMOX_REGISTER_RESPONSE(TestDownload, kTestTransferType);

// Records the length of every send call.
class CountingSocket : public CZQSocket {
public:
    using CZQSocket::Send;
    int Send(const void* bytes, uint32_t length, int flags) override {
        sizes.push_back(length);
        return CZQSocket::Send(bytes, length, flags);
    }
    std::vector<uint32_t> sizes;
};

// Two connected sockets; the receiving side behaves as after a connect.
class SocketPairTest : public ::testing::Test {
protected:
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        m_a.Attach(fds[0]);
        m_b.Attach(fds[1]);
        m_b.SetTempFilePrefix(CZQString::fromUTF8(m_temp.path().c_str()));
    }

    // A request whose whole buffer is 11 + 4 + 4 + n bytes.
    static std::unique_ptr<CZQRequestNegotiateRSAKey> Request(uint32_t n) {
        std::unique_ptr<CZQRequestNegotiateRSAKey> r(new CZQRequestNegotiateRSAKey());
        std::string bytes(n, 'a');
        for (uint32_t i = 0; i < n; ++i) bytes[i] = static_cast<char>('a' + i % 7);
        r->m_encryptedKey.AppendToBuffer(bytes.data(), n);
        r->SetRequestId(CZQRequest::GenerateRequestId());
        return r;
    }

    std::unique_ptr<CZQRequest> Receive(bool resync = true, uint32_t timeout = 5) {
        CZQRequest* out = nullptr;
        m_b.ReceiveRequest(&out, timeout, resync, nullptr);
        return std::unique_ptr<CZQRequest>(out);
    }

    // Both sides share a session key, as after a connect exchange.
    void Encrypt() {
        CZQBuffer key;
        key.AppendToBuffer("0123456789abcdef0123456789abcdef", 32);
        m_a.SetEncryptionKey(key);
        m_b.SetEncryptionKey(key);
        m_a.AddFlags(CZQSocketInd::kFlagEncrypted);
        m_b.AddFlags(CZQSocketInd::kFlagEncrypted);
    }

    tmoxtest::TempDir m_temp;
    CountingSocket m_a;
    CZQSocket m_b;
};

// (An encrypted body longer than a piece goes out a piece at a time, each
// encrypted as it is sent.)
TEST_F(SocketPairTest, SmallFramesGoOutInOneSendLargeOnesInThree) {
    m_b.AddFlags(CZQSocketInd::kFlagConnectReceived);
    struct Case {
        uint32_t keyBytes;
        std::vector<uint32_t> sends;
        bool encrypted = false;
    } cases[] = {
        {1980, {2027}},            // body 1,999 bytes
        {1981, {16, 2000, 12}},    // body 2,000 bytes
        {65517, {16, 65536, 12}},  // body 65,536 bytes
        {65518, {16, 65537, 12}},
        {65517, {16, 65536, 12}, true},
        {65518, {16, 65536, 1, 12}, true},
        {150000, {16, 65536, 65536, 18947, 12}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.keyBytes) + (c.encrypted ? " encrypted" : ""));
        if (c.encrypted) Encrypt();
        m_a.sizes.clear();
        auto request = Request(c.keyBytes);
        // Beside the receiver: the pair holds less than the longest.
        bool sent = false;
        std::thread sender([&] { sent = m_a.SendRequest(request.get(), nullptr); });
        auto received = Receive();
        sender.join();
        ASSERT_TRUE(sent);
        EXPECT_EQ(m_a.sizes, c.sends);
        auto* rsa = dynamic_cast<CZQRequestNegotiateRSAKey*>(received.get());
        ASSERT_NE(rsa, nullptr);
        EXPECT_TRUE(rsa->m_encryptedKey.BufferCompare(request->m_encryptedKey));
        EXPECT_EQ(rsa->GetRequestId(), request->GetRequestId());
    }
}

// Batches of sends reach the peer whole and in order, each batch once: the
// gather storage kept from one batch must not carry its bytes into the next.
// Pieces are sized around the 256 KiB point at which a batch is written out.
TEST_F(SocketPairTest, SendBatchesArriveWholeAndOnlyOnce) {
    const uint32_t kBatch = 256 * 1024;
    struct Case {
        const char* name;
        std::vector<std::vector<uint32_t>> batches;  // piece sizes of each batch
    } cases[] = {
        {"small batches one after another", {{16, 300, 12}, {16, 40, 12}, {5}}},
        {"a batch filling the gather exactly, then a small one", {{kBatch - 100, 100}, {16, 12}}},
        {"one byte past the gather, then a small one", {{kBatch - 100, 101}, {16, 12}}},
        {"a piece of the batch size itself between small ones", {{16, kBatch, 12}, {7}}},
        {"many small pieces over several writes", {std::vector<uint32_t>(700, 1000), {3}}},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string expected;
        for (const auto& batch : c.batches)
            for (uint32_t n : batch) expected += Random(n, seed++);
        std::string got;
        std::thread reader([&] {
            std::vector<char> chunk(65536);
            while (got.size() < expected.size()) {
                ssize_t n = ::read(m_b.GetDescriptor(), chunk.data(), chunk.size());
                if (n <= 0) break;
                got.append(chunk.data(), static_cast<size_t>(n));
            }
        });
        size_t at = 0;
        for (const auto& batch : c.batches) {
            m_a.BeginSendBatch();
            for (uint32_t n : batch) {
                EXPECT_EQ(static_cast<int>(n), m_a.Send(expected.data() + at, n, 0));
                at += n;
            }
            EXPECT_TRUE(m_a.EndSendBatch());
        }
        reader.join();
        EXPECT_EQ(expected.size(), got.size());
        EXPECT_TRUE(expected == got);
    }
}

TEST_F(SocketPairTest, ReadsGoThroughTheBufferInOrderAndPeeksLeaveBytesThere) {
    // Many small reads, one large one and peeks, from bytes written at once.
    const std::string bytes = Random(600 * 1024, 7);
    size_t written = 0;
    std::string got;
    char small[5];
    written += static_cast<size_t>(::write(m_a.GetDescriptor(), bytes.data(), 64 * 1024));
    EXPECT_EQ(2, m_b.Receive(small, 2, MSG_PEEK, 5));
    EXPECT_EQ(bytes.substr(0, 2), std::string(small, 2));
    EXPECT_EQ(written, m_b.CheckPendingReadData());
    std::thread writer([&] {
        size_t at = written;
        while (at < bytes.size()) {
            const ssize_t n = ::write(m_a.GetDescriptor(), bytes.data() + at, bytes.size() - at);
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
    });
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(5, m_b.Receive(small, 5, 0, 5));
        got.append(small, 5);
    }
    std::vector<char> large(200 * 1024);
    ASSERT_EQ(static_cast<int>(large.size()), m_b.Receive(large.data(), static_cast<uint32_t>(large.size()), 0, 5));
    got.append(large.data(), large.size());
    const uint32_t rest = static_cast<uint32_t>(bytes.size() - got.size());
    std::vector<char> tail(rest);
    ASSERT_EQ(static_cast<int>(rest), m_b.Receive(tail.data(), rest, 0, 5));
    got.append(tail.data(), rest);
    writer.join();
    EXPECT_TRUE(got == bytes);
    EXPECT_EQ(0u, m_b.CheckPendingReadData());
    // Buffered bytes count as pending and go with a flush.
    ASSERT_EQ(10, ::write(m_a.GetDescriptor(), bytes.data(), 10));
    EXPECT_EQ(2, m_b.Receive(small, 2, 0, 5));
    EXPECT_EQ(8u, m_b.CheckPendingReadData());
    EXPECT_EQ(8, m_b.FlushPendingReadData());
    EXPECT_EQ(0u, m_b.CheckPendingReadData());
}

TEST_F(SocketPairTest, CompressionStartsAtOneKilobyteAndKeepsThePlainChecksum) {
    for (uint32_t total : {1023u, 1024u}) {
        SCOPED_TRACE(total);
        auto request = Request(total - 19);
        request->AddRequestFlags(CZQReqBuffer::kFlagCompress);
        CZQReqBuffer* plain = nullptr;
        request->ConvertRequestToBuffer(&plain, true);
        std::unique_ptr<CZQReqBuffer> owned(plain);
        ASSERT_EQ(owned->GetLength(), total);
        ASSERT_TRUE(m_a.SendRequest(request.get(), nullptr));

        unsigned char headBytes[16];
        ASSERT_EQ(m_b.Receive(headBytes, 16, 0, 5), 16);
        CZQSocketWrapperHeadStruct_tag head;
        CZQSocketInd::DecodeHead(headBytes, head);
        EXPECT_EQ(head.checksum, owned->GetChecksum());
        std::vector<unsigned char> body(head.length + 12);
        ASSERT_EQ(m_b.Receive(body.data(), static_cast<uint32_t>(body.size()), 0, 5), static_cast<int>(body.size()));
        const bool zipped = std::memcmp(body.data(), "KZLIB", 5) == 0;
        EXPECT_EQ(zipped, total == 1024u);
        EXPECT_EQ(head.length < total, total == 1024u);
        CZQSocketWrapperTailStruct_tag tail;
        CZQSocketInd::DecodeTail(body.data() + head.length, tail);
        EXPECT_TRUE(CZQSocketInd::IsValidWrapperTailStruct(&tail));
        EXPECT_EQ(tail.checksum, head.checksum);
    }
}

TEST_F(SocketPairTest, GarbageBeforeAFrameIsSkippedOnlyWithResync) {
    m_b.AddFlags(CZQSocketInd::kFlagConnectReceived);
    const std::string garbage = "0123456789abcdefghij";  // 20 bytes
    for (bool resync : {true, false}) {
        SCOPED_TRACE(resync);
        ASSERT_EQ(m_a.Send(garbage.data(), 20, 0), 20);
        auto request = Request(50);
        ASSERT_TRUE(m_a.SendRequest(request.get(), nullptr));
        auto received = Receive(resync);
        if (resync) {
            ASSERT_NE(received, nullptr);
            EXPECT_EQ(received->GetRequestId(), request->GetRequestId());
        } else {
            EXPECT_EQ(received, nullptr);
            EXPECT_FALSE(m_b.IsErrorLatched());
            m_b.FlushPendingReadData();
        }
    }
}

// A receive with no time to wait has until the end of the second it runs in
// (the clock's whole seconds), bytes that come included: 8 of 16 bytes, the
// timeout error, and no wait on past that second for the rest.
TEST(SocketReceive, AZeroTimeoutEndsWithTheSecondItRunsIn) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    CZQSocket a, b;
    a.Attach(fds[0]);
    b.Attach(fds[1]);
    ASSERT_EQ(a.Send("01234567", 8, 0), 8);
    using Clock = std::chrono::system_clock;
    auto msOfSecond = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count() % 1000;
    };
    // Started between 300 and 500 ms into a second: its end is at least half
    // a second before a full second from the start.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!(msOfSecond() >= 300 && msOfSecond() < 500) && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    const auto started = Clock::now();
    const auto secondEnds = std::chrono::time_point_cast<std::chrono::seconds>(started) + std::chrono::seconds(1);
    char buffer[16];
    EXPECT_EQ(8, b.Receive(buffer, 16, 0, 0));
    EXPECT_EQ(socketErrTimeout, b.GetErrorCode());
    EXPECT_EQ(0, std::memcmp(buffer, "01234567", 8));
    EXPECT_LT(Clock::now(), secondEnds + std::chrono::milliseconds(250));
}

// A bundle discards the input waiting before its own frame unless it is sent
// with no input flush (the next bundle of a transfer that reads ahead, while
// the replies of the one before are still arriving); its members never do, so
// those replies are still there to read once it is sent.
TEST(SocketFlushes, ABundleFlushesOnceAndItsMembersNever) {
    class FlushCounting : public CZQSocket {
    public:
        int FlushPendingReadData() override {
            ++flushes;
            return CZQSocket::FlushPendingReadData();
        }
        int flushes = 0;
    };
    for (bool noFlush : {false, true}) {
        SCOPED_TRACE(noFlush ? "sent with no input flush" : "plain bundle");
        int fds[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        FlushCounting a;
        CZQSocket b;
        a.Attach(fds[0]);
        b.Attach(fds[1]);
        ASSERT_EQ(5, b.Send("reply", 5, 0));  // an earlier exchange's reply, arriving
        CMOXRequestBundledRequests bundle;
        for (int i = 0; i < 3; ++i) {
            auto* member = new CZQRequestNegotiateRSAKey();
            member->SetRequestId(CZQRequest::GenerateRequestId());
            bundle.AddRequest(member);
        }
        bundle.SetRequestId(CZQRequest::GenerateRequestId());
        if (noFlush) bundle.AddRequestFlags(CZQReqBuffer::kFlagNoInputFlush);
        ASSERT_TRUE(a.SendRequest(&bundle, nullptr));
        EXPECT_EQ(noFlush ? 0 : 1, a.flushes);
        if (noFlush) {
            char got[5] = {};
            EXPECT_EQ(5, a.Receive(got, 5, 2, 0));
            EXPECT_EQ(0, std::memcmp(got, "reply", 5));
        }
    }
}

// A head that comes short (the receive's time ran out with 10 bytes) is
// garbage like a head with the wrong magic words: with resync on the scan
// finds the frame that follows; without it the receive fails.
TEST(SocketShortHead, AShortHeadIsScannedPastWithResync) {
    // The frame goes out once the first head receive has come back short.
    class ShortHeadSocket : public CZQSocket {
    public:
        int Receive(void* bytes, uint32_t length, int flags, uint32_t timeoutSeconds) override {
            const int n = CZQSocket::Receive(bytes, length, flags, timeoutSeconds);
            if (!sent && length == 16 && flags == 0 && afterHead) {
                sent = true;
                afterHead();
            }
            return n;
        }
        std::function<void()> afterHead;
        bool sent = false;
    };
    for (bool resync : {true, false}) {
        SCOPED_TRACE(resync);
        int fds[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        CZQSocket a;
        ShortHeadSocket b;
        a.Attach(fds[0]);
        b.Attach(fds[1]);
        b.AddFlags(CZQSocketInd::kFlagConnectReceived);
        CZQRequestNegotiateRSAKey request;
        request.m_encryptedKey.AppendToBuffer("key", 3);
        request.SetRequestId(CZQRequest::GenerateRequestId());
        ASSERT_EQ(a.Send("0123456789", 10, 0), 10);
        b.afterHead = [&] { ASSERT_TRUE(a.SendRequest(&request, nullptr)); };
        CZQRequest* raw = nullptr;
        b.ReceiveRequest(&raw, 1, resync, nullptr);
        std::unique_ptr<CZQRequest> received(raw);
        EXPECT_TRUE(b.sent);
        if (resync) {
            ASSERT_NE(received, nullptr);
            EXPECT_EQ(received->GetRequestId(), request.GetRequestId());
        } else {
            EXPECT_EQ(received, nullptr);
        }
    }
}

TEST_F(SocketPairTest, DamagedFramesLatchTheirErrors) {
    m_b.AddFlags(CZQSocketInd::kFlagConnectReceived);
    m_b.SetMaxBodyLength(4096);
    struct Case {
        const char* what;
        uint32_t announced;   // body length in the head
        uint32_t tailDelta;   // added to the tail's checksum
        uint32_t sent;        // body bytes actually sent
        int code;
        const char* text;
        unsigned char flip = 0;  // xor-ed into the body's last byte after the checksum was taken
    } cases[] = {
        {"tail checksum differs", 0, 1, 0, 3, "Tail/Checksum Error."},
        {"length beyond the cap", 5000, 0, 0, 7, "Frame too long. Unrecognized Buffer Format."},
        {"length shorter than the body", 0, 0, 4, 3, "Tail/Checksum Error."},
        {"body changed, head and tail agree", 0, 0, 0, 2, "Checksum Error.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto request = Request(40);
        CZQReqBuffer* b = nullptr;
        request->ConvertRequestToBuffer(&b, true);
        std::unique_ptr<CZQReqBuffer> buffer(b);
        CZQSocketWrapperHeadStruct_tag head;
        CZQSocketInd::InitWrapperHeadStruct(&head);
        head.length = c.announced ? c.announced : buffer->GetLength() - c.sent;
        head.checksum = buffer->GetChecksum();
        CZQSocketWrapperTailStruct_tag tail;
        CZQSocketInd::InitWrapperTailStruct(&tail);
        tail.checksum = head.checksum + c.tailDelta;
        unsigned char h[16], t[12];
        CZQSocketInd::EncodeHead(head, h);
        CZQSocketInd::EncodeTail(tail, t);
        std::string frame(reinterpret_cast<char*>(h), 16);
        frame.append(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetLength());
        frame.back() = static_cast<char>(frame.back() ^ c.flip);
        frame.append(reinterpret_cast<char*>(t), 12);
        ASSERT_EQ(m_a.Send(frame.data(), static_cast<uint32_t>(frame.size()), 0), static_cast<int>(frame.size()));
        EXPECT_EQ(Receive(false, 2), nullptr);
        EXPECT_EQ(m_b.GetErrorCode(), c.code);
        EXPECT_EQ(Text(m_b.GetErrorText()), c.text);
        // A socket pair holds all that was sent once the send is back.
        m_b.FlushPendingReadData();
    }
}

TEST_F(SocketPairTest, BodyLengthCapHoldsAtItsLimit) {
    m_b.AddFlags(CZQSocketInd::kFlagConnectReceived);
    auto request = Request(40);
    CZQReqBuffer* b = nullptr;
    request->ConvertRequestToBuffer(&b, true);
    const uint32_t length = b->GetLength();
    delete b;
    // The frame just past the cap is the last: its body stays unread.
    for (uint32_t cap : {length, length - 1}) {
        SCOPED_TRACE(cap);
        m_b.SetMaxBodyLength(cap);
        ASSERT_TRUE(m_a.SendRequest(request.get(), nullptr));
        auto received = Receive(false, 2);
        EXPECT_EQ(cap == length, received != nullptr);
        EXPECT_EQ(cap == length ? 0 : 7, m_b.GetErrorCode());
        if (cap != length) {
            EXPECT_EQ("Frame too long. Unrecognized Buffer Format.", Text(m_b.GetErrorText()));
        }
    }
}

TEST_F(SocketPairTest, PeerClosingBeforeAHeadIsSocketClosed) {
    m_a.Close();
    EXPECT_EQ(Receive(), nullptr);
    EXPECT_EQ(m_b.GetErrorCode(), 4);
    EXPECT_EQ(Text(m_b.GetErrorText()), "Socket closed.");
}

TEST_F(SocketPairTest, OnlyVersionlessTypesBeforeAConnect) {
    CZQRequestNoFields early(392);
    early.SetRequestId(7);
    ASSERT_TRUE(m_a.SendRequest(&early, nullptr));
    EXPECT_NE(Receive(), nullptr);

    CZQRequestHandshake handshake;
    ASSERT_TRUE(m_a.SendRequest(&handshake, nullptr));
    EXPECT_EQ(Receive(), nullptr);
    EXPECT_EQ(m_b.GetErrorCode(), 9);
    EXPECT_EQ(Text(m_b.GetErrorText()), "Sequence error. Missing connect request.");
}

TEST_F(SocketPairTest, ConnectExchangeAgreesOnAKeyAndUnwrapsTheInnerResponse) {
    CZQRequestExtensibleConnect connect;
    connect.SetClientType(14);
    connect.SetRequestId(CZQRequest::GenerateRequestId());
    ASSERT_TRUE(m_a.SendRequest(&connect, nullptr));
    EXPECT_TRUE(connect.IsPublicKeySet());
    auto received = Receive();
    auto* asServer = dynamic_cast<CZQRequestExtensibleConnect*>(received.get());
    ASSERT_NE(asServer, nullptr);
    EXPECT_EQ(asServer->GetClientType(), 14);
    EXPECT_EQ(asServer->GetReceivedProtocolVersion(), 25617);

    CZQRequestExtensibleConnectResp response;
    response.PrepareFor(*asServer);
    response.m_serverText1 = "inner";
    CZQBuffer own;
    ASSERT_TRUE(m_b.SetupEncryptionWithClientsPublicKey(asServer->GetPublicKey(), own));
    response.SetPublicKey(own);
    ASSERT_TRUE(m_b.SendRequest(&response, nullptr));
    EXPECT_TRUE(m_b.IsEncrypted());

    CZQRequestResponse* reply = nullptr;
    ASSERT_TRUE(m_a.ReceiveRequest(&reply, 5, true, nullptr));
    std::unique_ptr<CZQRequestResponse> owned(reply);
    auto* unwrapped = dynamic_cast<CZQRequestExtensibleConnectResp*>(reply);
    ASSERT_NE(unwrapped, nullptr);
    EXPECT_EQ(Text(unwrapped->m_serverText1), "inner");
    EXPECT_TRUE(unwrapped->IsValidResponseFor(connect));
    EXPECT_TRUE(m_a.IsEncrypted());

    // Now both ends speak the agreed key.
    auto request = Request(3000);
    ASSERT_TRUE(m_a.SendRequest(request.get(), nullptr));
    auto again = Receive();
    auto* rsa = dynamic_cast<CZQRequestNegotiateRSAKey*>(again.get());
    ASSERT_NE(rsa, nullptr);
    EXPECT_TRUE(rsa->m_encryptedKey.BufferCompare(request->m_encryptedKey));
}

TEST_F(SocketPairTest, ResponsesWhoseKeyIsMarkedUnusableAgreeNothing) {
    CVRCrypt_Base::SetLegacyKeyAgreementAllowed(true);
    CZQRequestExtensibleConnectResp extensible;
    CZQBuffer someKey;
    CVRCrypt_AES256 other;
    other.GetPublicKey(someKey);
    extensible.SetPublicKey(someKey);
    extensible.SetIgnorePublicKey(true);
    CZQRequestConnectResp legacy;
    legacy.SetPublicKey(1234);
    legacy.SetIgnorePublicKey(true);
    EXPECT_NE(legacy.GetRequestFlags() & 0x200, 0u);
    for (CZQRequestResponse* response : {static_cast<CZQRequestResponse*>(&extensible),
                                         static_cast<CZQRequestResponse*>(&legacy)}) {
        CZQRequestConnect_Base* connect = nullptr;
        CZQRequestExtensibleConnect c1;
        CZQRequestConnect c2;
        connect = response == &legacy ? static_cast<CZQRequestConnect_Base*>(&c2) : &c1;
        connect->SetRequestId(5);
        ASSERT_TRUE(m_a.SendRequest(connect, nullptr));  // makes the client's key pair
        Receive();
        response->SetRequestId(5);
        ASSERT_TRUE(m_b.SendRequest(response, nullptr));
        CZQRequestResponse* reply = nullptr;
        EXPECT_TRUE(m_a.ReceiveRequest(&reply, 5, true, nullptr));
        delete reply;
        EXPECT_FALSE(m_a.IsEncrypted());
    }
    CVRCrypt_Base::SetLegacyKeyAgreementAllowed(false);
}

TEST_F(SocketPairTest, FileContentsStreamWithTheirCRC) {
    const std::string contents = Random(3 * 8192 + 517, 11);
    const std::string source = m_temp.write("source.bin", contents);
    m_b.AddFlags(CZQSocketInd::kFlagConnectReceived);
    for (bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted);
        if (encrypted) Encrypt();
        TestUpload upload;
        upload.SetLocalFilename(CZQString::fromUTF8(source.c_str()));
        upload.SetFileName("source.bin");
        ASSERT_TRUE(upload.ValidateRequestDetails());
        ASSERT_TRUE(m_a.SendRequest(&upload, nullptr));
        auto received = Receive();
        auto* transfer = dynamic_cast<CZQRequestFileTransfer*>(received.get());
        ASSERT_NE(transfer, nullptr) << Text(m_b.GetErrorText());
        const std::string path = Text(transfer->GetLocalFilename());
        EXPECT_EQ(tmoxtest::TempDir::read(path), contents);
        EXPECT_EQ(path.rfind(m_temp.path(), 0), 0u);
        unsigned crc = 0;
        CZQFile::baseCRC32(contents.data(), static_cast<int>(contents.size()), crc);
        EXPECT_EQ(transfer->GetFileCRC(), crc);
        CZQFile(CZQString::fromUTF8(path.c_str())).Remove();
    }
}

// Contents of many chunks, past the blocks the sender reads and the receiver
// writes at a time, arrive whole in both directions, with and without
// encryption. The sender runs beside the receiver: the pair holds less than
// the larger files.
TEST_F(SocketPairTest, LongContentsArriveWholeAcrossBlocks) {
    m_b.AddFlags(CZQSocketInd::kFlagConnectReceived);
    for (bool encrypted : {false, true}) {
        if (encrypted) Encrypt();
        for (size_t size : {size_t(1), size_t(8192), size_t(8193), size_t(256 * 1024), size_t(256 * 1024 + 1),
                            size_t(600 * 1024 + 77)}) {
            SCOPED_TRACE(std::to_string(size) + (encrypted ? " encrypted" : " plain"));
            const std::string contents = Random(size, static_cast<unsigned>(size));
            const std::string source = m_temp.write("long.bin", contents);
            TestUpload upload;
            upload.SetLocalFilename(CZQString::fromUTF8(source.c_str()));
            upload.SetFileName("long.bin");
            ASSERT_TRUE(upload.ValidateRequestDetails());
            bool sent = false;
            std::thread sender([&] { sent = m_a.SendRequest(&upload, nullptr); });
            auto received = Receive();
            sender.join();
            EXPECT_TRUE(sent);
            auto* transfer = dynamic_cast<CZQRequestFileTransfer*>(received.get());
            ASSERT_NE(transfer, nullptr) << Text(m_b.GetErrorText());
            const std::string path = Text(transfer->GetLocalFilename());
            EXPECT_TRUE(tmoxtest::TempDir::read(path) == contents);
            unsigned crc = 0;
            CZQFile::baseCRC32(contents.data(), static_cast<int>(contents.size()), crc);
            EXPECT_EQ(transfer->GetFileCRC(), crc);
            CZQFile(CZQString::fromUTF8(path.c_str())).Remove();
        }
    }
}

// The bytes on the wire after an encrypted frame: every 8,192-byte chunk
// encrypted on its own from the start of the key stream, the last one
// shorter, then the plain CRC word, whatever blocks the sender reads in.
TEST_F(SocketPairTest, EncryptedContentsRestartTheKeyStreamEveryChunk) {
    const size_t size = 256 * 1024 + 2 * 8192 + 300;
    const std::string contents = Random(size, 31);
    const std::string source = m_temp.write("wire.bin", contents);
    Encrypt();
    TestUpload upload;
    upload.SetLocalFilename(CZQString::fromUTF8(source.c_str()));
    upload.SetFileName("wire.bin");
    ASSERT_TRUE(upload.ValidateRequestDetails());
    bool sent = false;
    std::thread sender([&] { sent = m_a.SendRequest(&upload, nullptr); });
    unsigned char head[16];
    ASSERT_EQ(m_b.Receive(head, 16, 0, 5), 16);
    const uint32_t bodyLength = head[4] | head[5] << 8 | head[6] << 16 | uint32_t(head[7]) << 24;
    std::string frameRest(bodyLength + 12, '\0');
    ASSERT_EQ(m_b.Receive(&frameRest[0], static_cast<uint32_t>(frameRest.size()), 0, 5),
              static_cast<int>(frameRest.size()));
    std::string wire(size + 4, '\0');
    ASSERT_EQ(m_b.Receive(&wire[0], static_cast<uint32_t>(wire.size()), 0, 5), static_cast<int>(wire.size()));
    sender.join();
    EXPECT_TRUE(sent);

    CVRCrypt_AES256 cipher;
    CZQBuffer key;
    key.AppendToBuffer("0123456789abcdef0123456789abcdef", 32);
    cipher.SetKey(key);
    std::string expected;
    for (size_t at = 0; at < size; at += 8192) {
        CZQBuffer chunk;
        chunk.AppendToBuffer(contents.data() + at, static_cast<uint32_t>(std::min<size_t>(8192, size - at)));
        ASSERT_TRUE(cipher.EncryptBuffer(chunk, 0, false));
        expected.append(reinterpret_cast<const char*>(chunk.GetData()), chunk.GetLength());
    }
    unsigned crc = 0;
    CZQFile::baseCRC32(contents.data(), static_cast<int>(contents.size()), crc);
    for (int i = 0; i < 4; ++i) expected += static_cast<char>((crc >> (8 * i)) & 0xFF);
    EXPECT_TRUE(wire == expected);
}

TEST_F(SocketPairTest, UnreadableContentsArePaddedAndRejected) {
    const std::string source = m_temp.write("short.bin", std::string(100, 'x'));
    m_b.AddFlags(CZQSocketInd::kFlagConnectReceived);
    TestUpload upload;
    upload.SetLocalFilename(CZQString::fromUTF8(source.c_str()));
    upload.SetFileSize(20000);  // more than the file holds
    upload.ValidateRequestDetails();
    EXPECT_FALSE(m_a.SendRequest(&upload, nullptr));
    EXPECT_EQ(Text(m_a.GetErrorText()), "Error reading from file. File Transfer Error.");
    // The receiver still gets 20,000 bytes, then the CRC word 1: it rejects
    // the contents and removes its temporary file.
    auto received = Receive();
    EXPECT_TRUE(m_b.IsErrorLatched());
    EXPECT_EQ(m_b.GetErrorCode(), 6);
    EXPECT_EQ(tmoxtest::Names(m_temp.path()), std::vector<std::string>{"short.bin"});
}

// A file that cannot be opened when its contents go out (gone or made
// unreadable since the request was checked) fails the transfer, though its
// size was 0, with the socket's read failure; the system's reason stays
// with the file object for the sender, which names the file.
TEST_F(SocketPairTest, AFileThatCannotBeOpenedForSendingFailsTheTransfer) {
    m_b.AddFlags(CZQSocketInd::kFlagConnectReceived);
    const std::string gone = m_temp.file("gone.bin");
    TestUpload upload;
    upload.SetLocalFilename(CZQString::fromUTF8(gone.c_str()));
    upload.SetLocalFile(new CZQFile(CZQString::fromUTF8(gone.c_str())), true);
    ASSERT_EQ(0, upload.GetFileSize());
    EXPECT_FALSE(m_a.SendRequest(&upload, nullptr));
    EXPECT_EQ(Text(m_a.GetErrorText()), "Error reading from file. File Transfer Error.");
    EXPECT_EQ(m_a.GetErrorCode(), 6);
    EXPECT_EQ("No such file or directory", Text(upload.GetLocalFile()->GetErrorText()));
}

TEST_F(SocketPairTest, StreamedFileSizeCapHoldsAtItsLimit) {
    const uint32_t size = 3 * 8192 + 5;
    const std::string source = m_temp.write("capped.bin", Random(size, 9));
    m_b.AddFlags(CZQSocketInd::kFlagConnectReceived);
    // The contents just past the cap are the last: they stay unread.
    for (int64_t cap : {int64_t(size), int64_t(size) - 1}) {
        SCOPED_TRACE(cap);
        m_b.SetMaxFileSize(cap);
        TestUpload upload;
        upload.SetLocalFilename(CZQString::fromUTF8(source.c_str()));
        upload.SetFileName("capped.bin");
        ASSERT_TRUE(upload.ValidateRequestDetails());
        ASSERT_TRUE(m_a.SendRequest(&upload, nullptr));
        auto received = Receive();
        auto* transfer = dynamic_cast<CZQRequestFileTransfer*>(received.get());
        if (cap == size) {
            ASSERT_NE(transfer, nullptr) << Text(m_b.GetErrorText());
            EXPECT_FALSE(m_b.IsErrorLatched());
            EXPECT_EQ(size, tmoxtest::TempDir::read(Text(transfer->GetLocalFilename())).size());
            CZQFile(transfer->GetLocalFilename()).Remove();
        } else {
            EXPECT_EQ(6, m_b.GetErrorCode());
            EXPECT_EQ("File size out of range. File Transfer Error.", Text(m_b.GetErrorText()));
            // Refused before a temporary file was made.
            EXPECT_EQ(tmoxtest::Names(m_temp.path()), std::vector<std::string>{"capped.bin"});
        }
    }
}

int g_cancelAfter = 0;
void CancelCallback(void* record) {
    auto* status = static_cast<CZQRequestStatusResponse*>(record);
    if (status && status->GetFirstCount() > 0 && --g_cancelAfter <= 0) status->SetCommandStatus(76);
}

TEST_F(SocketPairTest, CancelledDownloadLeavesTheConnectionUsable) {
    const std::string source = m_temp.write("big.bin", Random(40 * 8192, 5));
    m_b.AddFlags(CZQSocketInd::kFlagConnectReceived);
    m_a.SetProgressInterval(1);
    g_cancelAfter = 2;
    TestDownload download;
    download.SetLocalFilename(CZQString::fromUTF8(source.c_str()));
    download.ValidateRequestDetails();
    ASSERT_TRUE(m_a.SendRequest(&download, CancelCallback));
    auto received = Receive();
    auto* response = dynamic_cast<CZQRequestFileTransferResponse*>(received.get());
    ASSERT_NE(response, nullptr) << Text(m_b.GetErrorText());
    EXPECT_EQ(response->GetCommandStatus(), 76);
    EXPECT_NE(response->GetRequestFlags() & CZQReqBuffer::kFlagFailure, 0u);
    EXPECT_FALSE(m_b.IsErrorLatched());

    auto next = Request(10);
    ASSERT_TRUE(m_a.SendRequest(next.get(), nullptr));
    auto after = Receive();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetRequestId(), next->GetRequestId());
}

struct SeenProgress {
    std::string text;
    int64_t done, total;
};
std::vector<SeenProgress> g_sentProgress, g_receivedProgress;
void NoteSent(void* record) {
    auto* status = static_cast<CZQRequestStatusResponse*>(record);
    g_sentProgress.push_back(
        {Text(status->GetErrorTextRef()), status->GetFirstCount(), status->GetSecondCount()});
}
void NoteReceived(void* record) {
    auto* status = static_cast<CZQRequestStatusResponse*>(record);
    g_receivedProgress.push_back(
        {Text(status->GetErrorTextRef()), status->GetFirstCount(), status->GetSecondCount()});
}

// Both sides report "N of M KB" as the contents move; only the plain file's
// sending fills the record's two counts.
TEST_F(SocketPairTest, OnlyThePlainUploadsProgressCarriesItsCounts) {
    const std::string source = m_temp.write("counted.bin", Random(40 * 8192, 9));
    m_b.AddFlags(CZQSocketInd::kFlagConnectReceived);
    m_a.SetProgressInterval(1);
    g_sentProgress.clear();
    g_receivedProgress.clear();
    TestDownload download;
    download.SetLocalFilename(CZQString::fromUTF8(source.c_str()));
    download.ValidateRequestDetails();
    bool sent = false;
    std::thread sender([&] { sent = m_a.SendRequest(&download, NoteSent); });
    CZQRequest* out = nullptr;
    m_b.ReceiveRequest(&out, 5, true, NoteReceived);
    sender.join();
    EXPECT_TRUE(sent);
    std::unique_ptr<CZQRequest> received(out);
    auto* response = dynamic_cast<CZQRequestFileTransferResponse*>(received.get());
    ASSERT_NE(response, nullptr) << Text(m_b.GetErrorText());
    CZQFile(response->GetLocalFilename()).Remove();

    ASSERT_FALSE(g_sentProgress.empty());
    EXPECT_EQ(g_sentProgress.back().done, 40 * 8192);
    EXPECT_EQ(g_sentProgress.back().total, 40 * 8192);
    size_t reports = 0;
    for (const SeenProgress& p : g_receivedProgress) {
        if (p.text.find(" KB  ") == std::string::npos) continue;  // the display text first
        ++reports;
        EXPECT_EQ(p.done, 0) << p.text;
        EXPECT_EQ(p.total, 0) << p.text;
    }
    EXPECT_GT(reports, 0u);
}

// A sender that pauses after the frame, longer than the receiver's own wait:
// the contents are waited for as long as they take (up to two minutes a
// receive), and arrive whole.
bool g_pausedOnce = false;
void PauseOnceCallback(void* record) {
    auto* status = static_cast<CZQRequestStatusResponse*>(record);
    if (!status || status->GetFirstCount() == 0 || g_pausedOnce) return;
    g_pausedOnce = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
}

TEST_F(SocketPairTest, ContentsAreWaitedForLongerThanTheCallersWait) {
    const std::string contents = Random(4 * 8192, 17);
    const std::string source = m_temp.write("slow.bin", contents);
    m_b.AddFlags(CZQSocketInd::kFlagConnectReceived);
    m_a.SetProgressInterval(1);
    g_pausedOnce = false;
    TestDownload download;
    download.SetLocalFilename(CZQString::fromUTF8(source.c_str()));
    download.ValidateRequestDetails();
    bool sent = false;
    std::thread sender([&] { sent = m_a.SendRequest(&download, PauseOnceCallback); });
    auto received = Receive(true, 1);
    sender.join();
    EXPECT_TRUE(sent);
    EXPECT_TRUE(g_pausedOnce);
    EXPECT_FALSE(m_b.IsErrorLatched()) << Text(m_b.GetErrorText());
    auto* response = dynamic_cast<CZQRequestFileTransferResponse*>(received.get());
    ASSERT_NE(response, nullptr);
    const std::string path = Text(response->GetLocalFilename());
    EXPECT_NE(path, source);
    EXPECT_TRUE(tmoxtest::TempDir::read(path) == contents);
    if (!path.empty() && path != source) CZQFile(response->GetLocalFilename()).Remove();
}

TEST_F(SocketPairTest, BundleMembersFollowTheirBundle) {
    const std::string contents = Random(9000, 3);
    const std::string source = m_temp.write("member.bin", contents);
    m_b.AddFlags(CZQSocketInd::kFlagConnectReceived);
    CMOXRequestBundledRequests bundle;
    auto first = Request(30);
    const uint32_t firstId = first->GetRequestId();
    bundle.AddRequest(first.release());
    auto* upload = new TestUpload();
    upload->SetLocalFilename(CZQString::fromUTF8(source.c_str()));
    upload->ValidateRequestDetails();
    bundle.AddRequest(upload);
    bundle.ValidateRequestDetails();
    ASSERT_TRUE(m_a.SendRequest(&bundle, nullptr));
    auto received = Receive();
    auto* members = dynamic_cast<CZQRequestBundledRequest*>(received.get());
    ASSERT_NE(members, nullptr) << Text(m_b.GetErrorText());
    ASSERT_EQ(members->GetRequestCount(), 2u);
    EXPECT_EQ(members->GetRequestAt(1)->GetRequestId(), firstId);
    auto* file = dynamic_cast<TestUpload*>(members->GetRequestAt(2));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(tmoxtest::TempDir::read(Text(file->GetLocalFilename())), contents);
    CZQFile(file->GetLocalFilename()).Remove();

    // The member responses come back the same way, one frame each.
    m_a.AddFlags(CZQSocketInd::kFlagConnectReceived);
    CMOXRequestBundledRequestsResp replies;
    replies.AddResponse(new CZQRequestResponse(4444));
    auto* failed = new CZQRequestResponse(4444);
    failed->SetCommandStatus(6);
    failed->AddRequestFlags(CZQReqBuffer::kFlagFailure);
    replies.AddResponse(failed);
    replies.ValidateRequestDetails();
    ASSERT_TRUE(m_b.SendRequest(&replies, nullptr));
    CZQRequestResponse* out = nullptr;
    EXPECT_TRUE(m_a.ReceiveRequest(&out, 5, true, nullptr));
    std::unique_ptr<CZQRequestResponse> owned(out);
    auto* back = dynamic_cast<CZQRequestBundledRequestResponse*>(out);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetResponseCount(), 2u);
    EXPECT_EQ(back->GetResponseAt(1)->GetCommandStatus(), 0);
    EXPECT_EQ(back->GetResponseAt(2)->GetCommandStatus(), 6);
}

TEST_F(SocketPairTest, ResourceForkFilesTravelPackedAndArriveWhole) {
    const std::string data = Random(10000, 8);
    const std::string original = m_temp.write("mac/file.rsrc", data);
    ASSERT_TRUE(tmoxmac::SetResourceFork(original, "RESOURCE FORK BYTES", nullptr));
    CZQMemFile* raw = nullptr;
    ASSERT_TRUE(ConvertNativeMacToBuffer(CZQString::fromUTF8(original.c_str()), raw));
    std::unique_ptr<CZQMemFile> packedForm(raw);
    const std::string packedPath = m_temp.write(
        "mac/packed.bin", std::string(reinterpret_cast<const char*>(packedForm->GetContents()),
                                      static_cast<size_t>(packedForm->GetLength64())));

    // A download whose contents are the packed form is unpacked on arrival.
    m_a.AddFlags(CZQSocketInd::kFlagConnectReceived);
    m_a.SetTempFilePrefix(CZQString::fromUTF8(m_temp.path().c_str()));
    TestDownload download;
    download.SetLocalFilename(CZQString::fromUTF8(packedPath.c_str()));
    download.SetResourceForkFile(true);
    download.ValidateRequestDetails();
    ASSERT_TRUE(m_b.SendRequest(&download, nullptr));
    CZQRequestResponse* out = nullptr;
    ASSERT_TRUE(m_a.ReceiveRequest(&out, 5, true, nullptr)) << Text(m_a.GetErrorText());
    std::unique_ptr<CZQRequestResponse> owned(out);
    auto* received = dynamic_cast<TestDownload*>(out);
    ASSERT_NE(received, nullptr);
    const std::string arrived = Text(received->GetLocalFilename());
    EXPECT_EQ(tmoxtest::TempDir::read(arrived), data);
    std::string fork;
    ASSERT_TRUE(tmoxmac::ReadResourceFork(arrived, fork, nullptr));
    EXPECT_EQ(fork, "RESOURCE FORK BYTES");
    tmoxmac::RemoveForkInfo(arrived);
}

std::vector<std::string> g_statusTexts;
void RecordStatus(void* record) {
    if (auto* status = static_cast<CZQRequestResponse*>(record)) g_statusTexts.push_back(Text(status->GetErrorTextRef()));
}

TEST_F(SocketPairTest, StatusMessagesGoToTheCallbackWhileWaiting) {
    m_a.AddFlags(CZQSocketInd::kFlagConnectReceived);
    g_statusTexts.clear();
    for (const char* text : {"working", "still working"}) {
        CZQRequestStatusResponse status;
        status.SetRequestType(1600);
        status.SetErrorText(text);
        ASSERT_TRUE(m_b.SendRequest(&status, nullptr));
    }
    CZQRequestResponse final(4444);
    final.SetRequestId(12);
    ASSERT_TRUE(m_b.SendRequest(&final, nullptr));
    CZQRequestResponse* out = nullptr;
    ASSERT_TRUE(m_a.ReceiveRequest(&out, 5, true, RecordStatus));
    std::unique_ptr<CZQRequestResponse> owned(out);
    EXPECT_EQ(out->GetRequestId(), 12u);
    EXPECT_EQ(g_statusTexts, (std::vector<std::string>{"working", "still working"}));

    // The response form keeps responses only.
    auto request = Request(10);
    ASSERT_TRUE(m_b.SendRequest(request.get(), nullptr));
    CZQRequestResponse* untouched = reinterpret_cast<CZQRequestResponse*>(0x1);
    EXPECT_TRUE(m_a.ReceiveRequest(&untouched, 5, true, nullptr));
    EXPECT_EQ(untouched, reinterpret_cast<CZQRequestResponse*>(0x1));
}

TEST_F(SocketPairTest, DownloadsAreRedirectedOnlyToConfiguredProxies) {
    const std::string connectMessage =
        "Error connecting to proxy server.\n"
        "Please ensure that the proxy server configuration is correct and that the proxy server is running.";
    const std::string retrieveMessage =
        "Error retrieving files from proxy server.\n"
        "Please ensure that the proxy server configuration is correct and that the proxy server is running.";
    tmoxtest::DevServer proxy;
    ASSERT_TRUE(proxy.Start({})) << proxy.error();
    struct Case {
        const char* what;
        const char* address;
        uint16_t port;
        bool configure;
        std::string message;  // empty: no proxy failure, the reply taken as it came
    } cases[] = {
        // Named by the server but not configured: never contacted.
        {"unconfigured", "127.0.0.1", proxy.port(), false, connectMessage},
        // Configured: contacted, but it cannot serve the file.
        {"configured", "127.0.0.1", proxy.port(), true, retrieveMessage},
        // A key without an address: a failed proxy connection, whether or
        // not a proxy is configured.
        {"no address", "", 0, false, connectMessage},
        {"no address, a proxy configured", "", 0, true, connectMessage},
    };
    m_a.AddFlags(CZQSocketInd::kFlagConnectReceived);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_a.ClearProxyFailure();
        m_a.ClearConfiguredProxies();
        if (c.configure) m_a.AddConfiguredProxy(c.address, c.port);
        CMOXRequestGetFileResp response;
        response.m_proxyFileKey = "key-1";
        response.m_proxyServerAddress = c.address;
        response.m_proxyServerPort = c.port;
        response.SetRequestId(3);
        response.ValidateRequestDetails();
        ASSERT_TRUE(m_b.SendRequest(&response, nullptr));
        CZQRequest* out = nullptr;
        EXPECT_TRUE(m_a.ReceiveRequest(&out, 5, true, nullptr));
        std::unique_ptr<CZQRequest> owned(out);
        auto* got = dynamic_cast<CMOXRequestGetFileResp*>(out);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(m_a.GetProxyBypass(), !c.message.empty());
        EXPECT_EQ(Text(m_a.GetProxyErrorText()), c.message);
        if (c.message.empty()) {
            EXPECT_EQ(Text(got->m_proxyFileKey), "key-1");
        }
    }
}

// A file list reply of rows rows (about 60 bytes each) and its trailing fields.
std::unique_ptr<CMOXRequestGetFileListResp> ListReply(uint32_t rows) {
    std::unique_ptr<CMOXRequestGetFileListResp> reply(new CMOXRequestGetFileListResp());
    auto* list = new CMOXFileList(true);
    for (uint32_t i = 0; i < rows; ++i) {
        auto* row = new CMOXFileListObj();
        row->m_repositoryPath = CZQString(("Main/d" + std::to_string(i / 100)).c_str());
        row->m_name = CZQString(("f" + std::to_string(i)).c_str());
        row->m_size = i;
        list->AddMOXFileListObjToList(row, false, false);
    }
    reply->SetFileList(list);
    reply->m_resultText = "mainline-id";
    reply->m_listTimestamp.SetDateTime(2024, 2, 3, 4, 5, 6);
    reply->SetRequestId(77);
    return reply;
}

std::string RowsOf(const CMOXPackedFileList& rows) {
    std::string out;
    CMOXFileListObj row;
    for (uint32_t i = 1; i <= rows.GetCount(); ++i) {
        rows.FetchAt(i, row);
        out += Text(row.m_repositoryPath) + "/" + Text(row.m_name) + ":" + std::to_string(row.m_size) + "\n";
    }
    return out;
}

size_t EntriesIn(const std::string& folder) {
    size_t n = 0;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) n += std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..");
        closedir(d);
    }
    return n;
}

// The bytes a socket sends for a message: head, body, tail.
std::string WireOf(CZQRequest& message, bool encrypted, bool compressed, bool utf8 = false) {
    int fds[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    CZQSocket from, to;
    from.Attach(fds[0]);
    to.Attach(fds[1]);
    if (encrypted) {
        CZQBuffer key;
        key.AppendToBuffer("0123456789abcdef0123456789abcdef", 32);
        from.SetEncryptionKey(key);
        from.AddFlags(CZQSocketInd::kFlagEncrypted);
    }
    if (compressed) from.AddFlags(CZQSocketInd::kFlagCompressAll);
    if (utf8) from.AddFlags(CZQSocketInd::kFlagPeerUTF8);
    std::thread sender([&] { from.SendRequest(&message, nullptr); });
    unsigned char head[16];
    EXPECT_EQ(to.Receive(head, 16, 0, 5), 16);
    const uint32_t length = head[4] | head[5] << 8 | head[6] << 16 | uint32_t(head[7]) << 24;
    std::string wire(reinterpret_cast<char*>(head), 16);
    wire.resize(16 + length + 12);
    EXPECT_EQ(to.Receive(&wire[16], length + 12, 0, 5), static_cast<int>(length + 12));
    sender.join();
    return wire;
}

uint32_t BodyLengthOf(const std::string& wire) {
    return uint8_t(wire[4]) | uint8_t(wire[5]) << 8 | uint8_t(wire[6]) << 16 | uint32_t(uint8_t(wire[7])) << 24;
}

// A long file list reply is received into a file without a name, decrypted
// and inflated as it arrives, and reads the rows that were sent; a frame one
// byte shorter than the threshold, or a long message of another kind,
// arrives whole as before. No file is left in the temporary folder. (An
// encrypted body goes out in pieces, each encrypted as it is sent; the
// longest one is decrypted with its key stream made ahead.)
TEST_F(SocketPairTest, LongFileListRepliesAreReadFromAFileWithoutAName) {
    m_b.AddFlags(CZQSocketInd::kFlagConnectReceived);
    // The rows a reply of count rows holds.
    auto rowsOf = [](uint32_t count, uint32_t& plainLength) {
        auto reply = ListReply(count);
        CZQReqBuffer* b = nullptr;
        reply->ConvertRequestToBuffer(&b, true);
        std::unique_ptr<CZQReqBuffer> plain(b);
        plainLength = plain->GetLength();
        std::unique_ptr<CMOXPackedFileList> sent(new CMOXPackedFileList());
        plain->SetCursor(CZQReqBuffer::kHeaderSize + 4 + 1 + 4 + 4 + 1);
        EXPECT_TRUE(sent->ReadFromReqBuffer(*plain));
        return RowsOf(*sent);
    };
    auto reply = ListReply(6000);
    uint32_t plainLength = 0;
    const std::string rows = rowsOf(6000, plainLength);
    ASSERT_GT(plainLength, 300u * 1024u);  // past a piece and past the kept key stream
    uint32_t longLength = 0;
    const std::string longRows = rowsOf(30000, longLength);
    ASSERT_GT(longLength, 256u * 1024u + CVRCrypt_AES256::kAheadFrom);  // its key stream made ahead
    struct Case {
        bool encrypted, compressed;
        int threshold;  // relative to the frame's body length (or, ofPlain, to the plain body's)
        bool spooled;
        bool ofPlain = false;
        uint32_t count = 6000;
    } cases[] = {
        {false, false, 0, true},     {true, false, 0, true},       {false, true, 0, true},
        {true, true, 0, true},       {true, false, 1, false},      {true, true, -1, true},
        {true, true, 0, true, true}, {true, true, 1, false, true}, {true, false, 0, true, false, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.encrypted ? "encrypted " : "") + (c.compressed ? "compressed " : "") +
                     "threshold " + std::to_string(c.threshold) + (c.ofPlain ? " of the plain body" : "") +
                     " rows " + std::to_string(c.count));
        // A message sent compressed keeps its compress flag: each case sends its own.
        const std::string wire = WireOf(*ListReply(c.count), c.encrypted, c.compressed);
        if (c.encrypted) Encrypt();
        else m_b.RemoveFlags(CZQSocketInd::kFlagEncrypted);
        m_b.SetSpoolThreshold((c.ofPlain ? plainLength : BodyLengthOf(wire)) + c.threshold);
        std::thread sender([&] { m_a.Send(wire.data(), static_cast<uint32_t>(wire.size()), 0); });
        auto received = Receive(false, 5);
        sender.join();
        auto* in = dynamic_cast<CMOXRequestGetFileListResp*>(received.get());
        ASSERT_NE(nullptr, in) << Text(m_b.GetErrorText());
        EXPECT_EQ(0, m_b.GetErrorCode());
        EXPECT_EQ("mainline-id", Text(in->m_resultText));
        EXPECT_TRUE(in->m_listTimestamp == reply->m_listTimestamp);
        CMOXPackedFileList* got = in->GetPackedFileList();
        ASSERT_NE(nullptr, got);
        EXPECT_EQ(c.spooled, got->IsSpooled());
        EXPECT_EQ(c.count, got->GetCount());
        EXPECT_TRUE((c.count == 6000 ? rows : longRows) == RowsOf(*got));
        EXPECT_EQ(0u, EntriesIn(m_temp.path()));
    }

    // Any other long message arrives whole.
    auto request = Request(400 * 1024);
    m_a.RemoveFlags(CZQSocketInd::kFlagEncrypted);
    m_b.RemoveFlags(CZQSocketInd::kFlagEncrypted);
    m_b.SetSpoolThreshold(64 * 1024);
    std::thread sender([&] { m_a.SendRequest(request.get(), nullptr); });
    auto received = Receive(false, 5);
    sender.join();
    auto* key = dynamic_cast<CZQRequestNegotiateRSAKey*>(received.get());
    ASSERT_NE(nullptr, key);
    EXPECT_EQ(400u * 1024u, key->m_encryptedKey.GetLength());
}

// The guards of a spooled reply at their limits and one past them: the
// fields before the rows must lie in the first bytes the reply is built
// from, which a text as long as is shown leaves room for; a longer text is
// cut to that on its way from the file (its first part and a note, the rows
// and the fields after them as sent); a compressed body may declare as much
// as the socket's decompressor allows (one byte more is refused as a body
// held whole is).
TEST_F(SocketPairTest, ASpooledReplysGuardsHoldAtTheirLimits) {
    m_b.AddFlags(CZQSocketInd::kFlagConnectReceived);
    const uint32_t kDefaultCap = CVRDecompressor::kDefaultMaxMemorySize;
    const uint32_t kShown = CZQRequestResponse::kMostTextBytes;
    struct Case {
        const char* what;
        uint32_t errorText;  // its length; 0: none
        int maxInflate;      // relative to the plain length; 0: the default cap
        bool spooled;
        int code;
        bool compressed = false;
    } cases[] = {
        {"a text as long as is shown", kShown, 0, true, 0},
        {"a text one byte longer", kShown + 1, 0, true, 0},
        {"a text of 10 MB", 10u << 20, 0, true, 0},
        {"a text of 10 MB, compressed", 10u << 20, 0, true, 0, true},
        {"declared length at the cap", 0, 1, true, 0},
        {"declared length one past the cap", 0, -1, false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto reply = ListReply(6000);
        std::string text;
        for (uint32_t i = 0; i < c.errorText; ++i) text += static_cast<char>('a' + i % 26);
        if (c.errorText) reply->SetErrorText(CZQString(text.c_str()));
        CZQReqBuffer* b = nullptr;
        reply->ConvertRequestToBuffer(&b, true);
        const uint32_t plainLength = b->GetLength();
        delete b;
        const std::string wire = WireOf(*reply, false, c.maxInflate != 0 || c.compressed);
        m_b.RemoveFlags(CZQSocketInd::kFlagEncrypted);
        m_b.SetSpoolThreshold(64 * 1024);
        m_b.GetSocketDecompressor()->SetMaxMemorySize(c.maxInflate ? plainLength + (c.maxInflate > 0 ? 0 : -1)
                                                                   : kDefaultCap);
        std::thread sender([&] { m_a.Send(wire.data(), static_cast<uint32_t>(wire.size()), 0); });
        auto received = Receive(false, 5);
        sender.join();
        EXPECT_EQ(c.code, m_b.GetErrorCode()) << Text(m_b.GetErrorText());
        auto* in = dynamic_cast<CMOXRequestGetFileListResp*>(received.get());
        if (c.code) {
            EXPECT_EQ(nullptr, in);
            EXPECT_EQ("Compression/Decompression Error.", Text(m_b.GetErrorText()));
            continue;
        }
        ASSERT_NE(nullptr, in);
        const std::string got = Text(in->GetErrorTextRef());
        if (c.errorText <= kShown) {
            EXPECT_TRUE(text == got);
        } else {
            const std::string note = " [... cut here: the text holds " + std::to_string(c.errorText) + " bytes]";
            EXPECT_EQ(kShown, got.size());
            EXPECT_TRUE(text.compare(0, kShown - note.size(), got, 0, kShown - note.size()) == 0);
            EXPECT_EQ(note, got.substr(kShown - note.size()));
        }
        EXPECT_EQ("mainline-id", Text(in->m_resultText));
        ASSERT_NE(nullptr, in->GetPackedFileList());
        EXPECT_EQ(c.spooled, in->GetPackedFileList()->IsSpooled());
        EXPECT_EQ(RowsOf(*ListReply(6000)->GetPackedFileList()), RowsOf(*in->GetPackedFileList()));
        EXPECT_EQ(0u, EntriesIn(m_temp.path()));
    }
    m_b.GetSocketDecompressor()->SetMaxMemorySize(kDefaultCap);
}

// A long reply of another kind than a file list: held whole as it always
// was, but a text longer than is shown is cut to it (in a UTF-8 text where
// a letter begins) on its way through a file, the fields after it as sent;
// a reply whose details do not begin with a text is left as it is.
TEST_F(SocketPairTest, ALongReplysTextIsCutToWhatIsShown) {
    m_b.AddFlags(CZQSocketInd::kFlagConnectReceived);
    m_b.SetSpoolThreshold(64 * 1024);
    const uint32_t kShown = CZQRequestResponse::kMostTextBytes;
    struct Case {
        const char* what;
        uint32_t letters;  // two-byte letters in the text
        bool encrypted, compressed;
    } cases[] = {
        {"as long as is shown", kShown / 2, false, false},
        {"one letter longer", kShown / 2 + 1, false, false},
        {"10 MB", 5u << 20, false, false},
        {"10 MB, encrypted and compressed", 5u << 20, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        for (uint32_t i = 0; i < c.letters; ++i) text += "\xC3\xA9";
        CZQServerRequestResponse reply;
        reply.SetRequestId(78);
        reply.SetCommandStatus(16);
        reply.SetErrorText(CZQString::fromUTF8(text.c_str()));
        reply.SetSessionId(0x12345678);  // past the bound, where the text's length is not
        const std::string wire = WireOf(reply, c.encrypted, c.compressed, true);
        if (c.encrypted) Encrypt();
        else m_b.RemoveFlags(CZQSocketInd::kFlagEncrypted);
        std::thread sender([&] { m_a.Send(wire.data(), static_cast<uint32_t>(wire.size()), 0); });
        auto received = Receive(false, 5);
        sender.join();
        EXPECT_EQ(0, m_b.GetErrorCode()) << Text(m_b.GetErrorText());
        auto* in = dynamic_cast<CZQRequestResponse*>(received.get());
        ASSERT_NE(nullptr, in);
        EXPECT_EQ(16, in->GetCommandStatus());
        const std::string got = Text(in->GetErrorTextRef());
        if (text.size() <= kShown) {
            EXPECT_TRUE(text == got);
        } else {
            const std::string note = " [... cut here: the text holds " + std::to_string(text.size()) + " bytes]";
            ASSERT_GT(got.size(), note.size());
            EXPECT_EQ(note, got.substr(got.size() - note.size()));
            const std::string part = got.substr(0, got.size() - note.size());
            EXPECT_EQ(0u, part.size() % 2) << "a letter cut in two";
            EXPECT_LE(got.size(), kShown);
            EXPECT_GE(got.size(), kShown - 1);
            EXPECT_TRUE(text.compare(0, part.size(), part) == 0);
        }
        EXPECT_EQ(0u, EntriesIn(m_temp.path()));
    }
    // Two bare lists, where a text's length would be a count of 100000.
    CMOXRequestGetOldLabelBranchListResp lists;
    lists.SetRequestId(79);
    for (int i = 0; i < 300000; ++i) lists.m_branchIds.push_back(i == 0 ? 100000 << 8 : i == 1 ? 256 : i);
    lists.m_fileCounts = {7};
    m_b.RemoveFlags(CZQSocketInd::kFlagEncrypted);
    const std::string wire = WireOf(lists, false, false);
    std::thread sender([&] { m_a.Send(wire.data(), static_cast<uint32_t>(wire.size()), 0); });
    auto received = Receive(false, 5);
    sender.join();
    auto* in = dynamic_cast<CMOXRequestGetOldLabelBranchListResp*>(received.get());
    ASSERT_NE(nullptr, in);
    EXPECT_TRUE(lists.m_branchIds == in->m_branchIds);
    EXPECT_TRUE(lists.m_fileCounts == in->m_fileCounts);
}

// A reply text longer than is shown, of letters of two, three and four
// bytes, cut where a letter begins, whether the reply is held in memory
// (below the spool threshold) or goes through a file; a file-list reply's
// fields after the text (its rows, its text and time after them) are read
// as they were sent either way.
TEST_F(SocketPairTest, ALongTextIsCutWhereALetterBeginsAndTheFieldsAfterItAreRead) {
    m_b.AddFlags(CZQSocketInd::kFlagConnectReceived);
    m_b.RemoveFlags(CZQSocketInd::kFlagEncrypted);
    const uint32_t kShown = CZQRequestResponse::kMostTextBytes;
    struct Case {
        const char* what;
        const char* letter;
        bool spooled;  // through a file: the threshold below the reply
    } cases[] = {
        {"two-byte letters, held", "\xC3\xA9", false},
        {"three-byte letters, held", "\xE2\x82\xAC", false},
        {"four-byte letters, held", "\xF0\x9F\x98\x80", false},
        {"three-byte letters, through a file", "\xE2\x82\xAC", true},
        {"four-byte letters, through a file", "\xF0\x9F\x98\x80", true},
    };
    for (const Case& c : cases) {
        const size_t size = std::strlen(c.letter);
        // Plain letters first move the cut to each byte of a letter in turn.
        for (size_t lead = 0; lead < size; ++lead) {
            SCOPED_TRACE(std::string(c.what) + ", after " + std::to_string(lead) + " plain letters");
            std::string text(lead, 'a');
            while (text.size() < kShown + 3 * 1024) text += c.letter;
            auto reply = ListReply(40);
            reply->SetErrorText(CZQString::fromUTF8(text.c_str()));
            const std::string wire = WireOf(*reply, false, false, true);
            m_b.SetSpoolThreshold(c.spooled ? 64 * 1024 : CZQSocketInd::kDefaultSpoolThreshold);
            std::thread sender([&] { m_a.Send(wire.data(), static_cast<uint32_t>(wire.size()), 0); });
            auto received = Receive(false, 5);
            sender.join();
            EXPECT_EQ(0, m_b.GetErrorCode()) << Text(m_b.GetErrorText());
            auto* in = dynamic_cast<CMOXRequestGetFileListResp*>(received.get());
            ASSERT_NE(nullptr, in);
            const std::string got = Text(in->GetErrorTextRef());
            const std::string note =
                " [... cut here: the text holds " + std::to_string(text.size()) + " bytes]";
            ASSERT_GT(got.size(), note.size());
            EXPECT_EQ(note, got.substr(got.size() - note.size()));
            const std::string part = got.substr(0, got.size() - note.size());
            EXPECT_EQ(0u, (part.size() - lead) % size) << "a letter cut";
            EXPECT_LE(got.size(), kShown);
            EXPECT_GT(got.size() + size, kShown);
            EXPECT_TRUE(text.compare(0, part.size(), part) == 0);
            EXPECT_EQ("mainline-id", Text(in->m_resultText));
            EXPECT_TRUE(in->m_listTimestamp == reply->m_listTimestamp);
            ASSERT_NE(nullptr, in->GetPackedFileList());
            EXPECT_EQ(RowsOf(*reply->GetPackedFileList()), RowsOf(*in->GetPackedFileList()));
            EXPECT_EQ(0u, EntriesIn(m_temp.path()));
        }
    }
    m_b.SetSpoolThreshold(CZQSocketInd::kDefaultSpoolThreshold);
}

// A long list reply whose file cannot take it (the file size limit of the
// process stands in for a full disk) gives no message and says why; the
// connection stays in step for the next frame.
TEST_F(SocketPairTest, ALongListReplyThatCannotBeWrittenDownIsRefused) {
    m_b.AddFlags(CZQSocketInd::kFlagConnectReceived);
    const std::string wire = WireOf(*ListReply(6000), false, false);
    m_b.SetSpoolThreshold(64 * 1024);
    struct rlimit old;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old));
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 100 * 1024;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    std::thread sender([&] { m_a.Send(wire.data(), static_cast<uint32_t>(wire.size()), 0); });
    auto received = Receive(false, 5);
    sender.join();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(nullptr, received);
    EXPECT_EQ(6, m_b.GetErrorCode());
    EXPECT_EQ("Error writing the received list to a temporary file. File Transfer Error.", Text(m_b.GetErrorText()));
    EXPECT_EQ(0u, EntriesIn(m_temp.path()));

    auto request = Request(100);
    ASSERT_TRUE(m_a.SendRequest(request.get(), nullptr));
    EXPECT_NE(nullptr, dynamic_cast<CZQRequestNegotiateRSAKey*>(Receive(false, 5).get()));
}

// A long list reply that is damaged on the way gives no message and the
// error the same frame gives when it is received whole: a changed byte of
// the body, a tail that disagrees, a peer that goes away within the body.
TEST_F(SocketPairTest, DamagedLongFileListRepliesAreRefusedAsWholeOnesAre) {
    m_b.AddFlags(CZQSocketInd::kFlagConnectReceived);
    enum Damage { kFlip, kTail, kShort };
    struct Case {
        bool encrypted, compressed;
        Damage damage;
        int code;
        const char* text;
    } cases[] = {
        {false, false, kFlip, 2, "Checksum Error."},
        {true, false, kFlip, 2, "Checksum Error."},
        {true, true, kFlip, 8, "Compression/Decompression Error."},
        {true, false, kTail, 3, "Tail/Checksum Error."},
        {true, true, kShort, 4, "Socket closed."},
    };
    for (const Case& c : cases) {
        std::string wire = WireOf(*ListReply(6000), c.encrypted, c.compressed);
        const uint32_t length = BodyLengthOf(wire);
        if (c.damage == kFlip) wire[16 + length - 1000] ^= 0x01;
        if (c.damage == kTail) wire[16 + length + 4] ^= 0x01;
        if (c.damage == kShort) wire.resize(16 + length / 2);
        for (bool spooled : {true, false}) {
            SCOPED_TRACE(std::string(c.encrypted ? "encrypted " : "") + (c.compressed ? "compressed " : "") +
                         std::to_string(c.damage) + (spooled ? " spooled" : " whole"));
            int fds[2];
            ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
            CZQSocket from, to;
            from.Attach(fds[0]);
            to.Attach(fds[1]);
            to.AddFlags(CZQSocketInd::kFlagConnectReceived);
            to.SetTempFilePrefix(CZQString::fromUTF8(m_temp.path().c_str()));
            if (c.encrypted) {
                CZQBuffer key;
                key.AppendToBuffer("0123456789abcdef0123456789abcdef", 32);
                to.SetEncryptionKey(key);
                to.AddFlags(CZQSocketInd::kFlagEncrypted);
            }
            to.SetSpoolThreshold(spooled ? length : length + 1);
            std::thread sender([&] {
                from.Send(wire.data(), static_cast<uint32_t>(wire.size()), 0);
                if (c.damage == kShort) from.Close();
            });
            CZQRequest* out = nullptr;
            EXPECT_FALSE(to.ReceiveRequest(&out, 5, false, nullptr));
            sender.join();
            EXPECT_EQ(nullptr, out);
            delete out;
            EXPECT_EQ(c.code, to.GetErrorCode());
            EXPECT_EQ(c.text, Text(to.GetErrorText()));
            EXPECT_EQ(0u, EntriesIn(m_temp.path()));
        }
    }
}

// A download whose stream stops short, in its contents or in its CRC word, is
// a file transfer error: error 6 with its text, no file named by the reply
// and no temporary file left. The stream is cut where the row says.
TEST_F(SocketPairTest, ADownloadCutShortIsAFileTransferError) {
    const uint32_t size = 3 * 8192 + 100;
    const std::string source = m_temp.write("cut.bin", Random(size, 23));
    // The whole stream: frame, contents, CRC word.
    std::string stream;
    {
        int fds[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        CZQSocket from, to;
        from.Attach(fds[0]);
        to.Attach(fds[1]);
        TestDownload download;
        download.SetLocalFilename(CZQString::fromUTF8(source.c_str()));
        download.ValidateRequestDetails();
        std::thread sender([&] {
            from.SendRequest(&download, nullptr);
            from.Close();
        });
        char buffer[8192];
        for (int n; (n = to.Receive(buffer, sizeof buffer, 0, 5)) > 0;) stream.append(buffer, n);
        sender.join();
    }
    const uint32_t frame = 16 + BodyLengthOf(stream) + 12;
    ASSERT_EQ(stream.size(), frame + size + 4);
    const struct Row {
        const char* what;
        size_t keep;
    } rows[] = {{"in the contents", frame + 5000}, {"in the CRC word", frame + size + 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        int fds[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        CZQSocket from, to;
        from.Attach(fds[0]);
        to.Attach(fds[1]);
        to.AddFlags(CZQSocketInd::kFlagConnectReceived);
        const std::string tempFolder = m_temp.path() + "/temps";
        ASSERT_EQ(0, ::mkdir(tempFolder.c_str(), 0700));
        to.SetTempFilePrefix(CZQString::fromUTF8(tempFolder.c_str()));
        std::thread sender([&] {
            from.Send(stream.data(), static_cast<uint32_t>(row.keep), 0);
            from.Close();
        });
        CZQRequest* out = nullptr;
        EXPECT_FALSE(to.ReceiveRequest(&out, 5, false, nullptr));
        sender.join();
        std::unique_ptr<CZQRequest> owned(out);
        // The reply, if handed over, names no file.
        if (auto* got = dynamic_cast<CZQRequestFileTransferResponse*>(out)) {
            EXPECT_EQ("", Text(got->GetLocalFilename()));
        }
        EXPECT_EQ(6, to.GetErrorCode());
        EXPECT_EQ("File Transfer Error.", Text(to.GetErrorText()));
        EXPECT_EQ(0u, EntriesIn(tempFolder));
        ::rmdir(tempFolder.c_str());
    }
}

// The CRC word after the contents is checked at every size, no bytes
// included (the CRC of no bytes is 0): a word that is not the contents' CRC
// fails the transfer with error 6 and leaves no file, as a mismatch does;
// the right word, or 0 (none sent), hands the file on.
TEST_F(SocketPairTest, TheCRCWordIsCheckedAtEverySize) {
    auto crcOf = [](const std::string& bytes) {
        unsigned crc = 0;
        CZQFile::baseCRC32(bytes.data(), static_cast<int>(bytes.size()), crc);
        return static_cast<uint32_t>(crc);
    };
    const struct Row {
        const char* name;
        std::string contents;
        uint32_t word;
        bool accepted;
    } rows[] = {
        {"0 bytes, their CRC", "", 0, true},
        {"0 bytes, the word of a file that could not be read", "", 1, false},
        {"0 bytes, the CRC of other bytes", "", crcOf("a"), false},
        {"1 byte, its CRC", "a", crcOf("a"), true},
        {"1 byte, another word", "a", crcOf("a") ^ 1, false},
        {"1 byte, no CRC sent", "a", 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string source = m_temp.write("sent.bin", row.contents);
        // The stream an upload of the file makes: frame, contents, CRC word.
        std::string stream;
        {
            int fds[2];
            ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
            CZQSocket from, to;
            from.Attach(fds[0]);
            to.Attach(fds[1]);
            TestUpload upload;
            upload.SetLocalFilename(CZQString::fromUTF8(source.c_str()));
            upload.SetFileName("sent.bin");
            ASSERT_TRUE(upload.ValidateRequestDetails());
            ASSERT_TRUE(from.SendRequest(&upload, nullptr));
            from.Close();
            char buffer[8192];
            for (int n; (n = to.Receive(buffer, sizeof buffer, 0, 5)) > 0;) stream.append(buffer, n);
        }
        ASSERT_EQ(stream.size(), 16 + BodyLengthOf(stream) + 12 + row.contents.size() + 4);
        for (int i = 0; i < 4; ++i) stream[stream.size() - 4 + i] = static_cast<char>((row.word >> (8 * i)) & 0xFF);

        int fds[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        CZQSocket from, to;
        from.Attach(fds[0]);
        to.Attach(fds[1]);
        to.AddFlags(CZQSocketInd::kFlagConnectReceived);
        const std::string tempFolder = m_temp.path() + "/temps" + std::to_string(&row - rows);
        ASSERT_EQ(0, ::mkdir(tempFolder.c_str(), 0700));
        to.SetTempFilePrefix(CZQString::fromUTF8(tempFolder.c_str()));
        ASSERT_EQ(from.Send(stream.data(), static_cast<uint32_t>(stream.size()), 0), static_cast<int>(stream.size()));
        CZQRequest* out = nullptr;
        const bool received = to.ReceiveRequest(&out, 5, false, nullptr);
        std::unique_ptr<CZQRequest> owned(out);
        if (row.accepted) {
            auto* transfer = dynamic_cast<CZQRequestFileTransfer*>(out);
            EXPECT_TRUE(received) << Text(to.GetErrorText());
            ASSERT_NE(transfer, nullptr);
            EXPECT_EQ(tmoxtest::TempDir::read(Text(transfer->GetLocalFilename())), row.contents);
            EXPECT_EQ(transfer->GetFileCRC(), row.word);
            CZQFile(transfer->GetLocalFilename()).Remove();
        } else {
            EXPECT_FALSE(received);
            EXPECT_TRUE(to.IsErrorLatched());
            EXPECT_EQ(6, to.GetErrorCode());
            EXPECT_EQ("File Transfer Error.", Text(to.GetErrorText()));
        }
        EXPECT_EQ(0u, EntriesIn(tempFolder));
    }
}

// A file that reads short is sent as far as its last whole chunk read, and
// the CRC word is then 1, whatever the chunks before it held.
TEST_F(SocketPairTest, AShortReadMakesTheCRCWordOne) {
    const std::string source = m_temp.write("short.bin", Random(2 * 8192 + 10, 29));
    CZQFile file(CZQString::fromUTF8(source.c_str()));
    uint32_t crc = 0;
    std::string sent;
    std::thread reader([&] {
        char buffer[8192];
        for (int n; (n = m_b.Receive(buffer, sizeof buffer, 0, 5)) > 0;) sent.append(buffer, n);
    });
    const int64_t count = m_a.SendFromFile(file, 0, 5 * 8192, &crc, nullptr, CZQString("short.bin"));
    m_a.Close();
    reader.join();
    EXPECT_EQ(count, 2 * 8192);
    EXPECT_EQ(sent.size(), 2u * 8192u);
    EXPECT_EQ(crc, 1u);
}

TEST(SocketHelpers, ProgressMessagesShortenLongNames) {
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"/a/b/c.txt", "2 of 10 KB  .../b/c.txt"},
        {"/c.txt", "2 of 10 KB  /c.txt"},
        {"c.txt", "2 of 10 KB  c.txt"},
        {"/b/c.txt", "2 of 10 KB  /b/c.txt"},
        {"x\\y\\z", "2 of 10 KB  ...\\y\\z"},
        {"w\\x\\y\\z", "2 of 10 KB  ...\\y\\z"},
    };
    for (const Case& c : cases) {
        CZQString out;
        CZQSocketInd::BuildFileTransferProgressMessage(out, 2048 + 100, 10 * 1024, c.name);
        EXPECT_EQ(Text(out), c.message) << c.name;
    }
}

TEST(SocketHelpers, AbortBlocksFillWholeBlocksOnly) {
    CZQBuffer buffer(70);
    std::memset(buffer.GetData(), 'z', 70);
    CZQSocketInd::SetBufferToAbortFileTransfer(buffer);
    EXPECT_EQ(std::memcmp(buffer.GetData() + 1, "Corvane file transfer aborted.", 30), 0);
    EXPECT_EQ(buffer.GetData()[64], 'z');
    EXPECT_TRUE(CZQSocketInd::CheckBufferForAbortFileTransfer(buffer));  // the short rest is not looked at
    CZQBuffer exact(64);
    CZQSocketInd::SetBufferToAbortFileTransfer(exact);
    EXPECT_TRUE(CZQSocketInd::CheckBufferForAbortFileTransfer(exact));
    exact.GetData()[40] ^= 1;
    EXPECT_FALSE(CZQSocketInd::CheckBufferForAbortFileTransfer(exact));
    CZQBuffer small(31);
    EXPECT_FALSE(CZQSocketInd::CheckBufferForAbortFileTransfer(small));
}

TEST(SocketHelpers, ErrorsLatchTheFirstCode) {
    CZQSocket socket;
    socket.SetError(socketErrTimeout, "Receive(): ");
    socket.SetError(socketErrClosed);
    EXPECT_EQ(socket.GetErrorCode(), 5);
    EXPECT_EQ(Text(socket.GetErrorText()), "Receive(): Timeout.");
    socket.ClearErrorLatch();
    socket.SetError(42);
    EXPECT_EQ(Text(socket.GetErrorText()), "Unknown CZQSocket Error.");
    EXPECT_TRUE(CZQSocketInd::IsVersionlessRequestType(707));
    EXPECT_FALSE(CZQSocketInd::IsVersionlessRequestType(3));
    CZQString address = "::0001";
    ASSERT_TRUE(CZQSocketInd::GetCanonicalIPAddress(address));
    EXPECT_EQ(Text(address), "::1");
}

TEST(SocketHelpers, CreateWithNoFamilyMakesNothingAndDetachKeepsTheDescriptor) {
    CZQSocket socket;
    EXPECT_TRUE(socket.Create(0, SOCK_STREAM));
    EXPECT_EQ(socket.GetDescriptor(), -1);
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    {
        CZQSocket owner;
        owner.Attach(fds[0]);
        EXPECT_EQ(owner.Detach(), fds[0]);
    }
    EXPECT_EQ(write(fds[0], "x", 1), 1);  // still open
    close(fds[0]);
    close(fds[1]);
}

}  // namespace

namespace {

// Once the contents are streaming in, no further file can be opened: the
// soft limit on descriptors drops to the lowest one free before the transfer
// began (every descriptor below it stays open; those the transfer opens and
// closes lie above it).
rlimit g_savedLimit;
int g_lowestFree = -1;
bool g_limited = false;
void NoMoreFilesOnceStreaming(void* record) {
    // The first report of the contents' progress ("N of M KB").
    auto* status = static_cast<CZQRequestStatusResponse*>(record);
    if (g_limited || !status || Text(status->GetErrorTextRef()).find(" KB") == std::string::npos) return;
    rlimit lowered = g_savedLimit;
    lowered.rlim_cur = static_cast<rlim_t>(g_lowestFree);
    g_limited = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
}

}  // namespace

// A compressed download with no temporary file to inflate into fails its
// reply alone, in the temporary file's own words; the connection stays usable.
TEST_F(SocketPairTest, ACompressedDownloadWithNoFileToInflateIntoNamesTheTemporaryFile) {
    const std::string source = m_temp.write("big.z", Random(40 * 8192, 9));
    m_b.AddFlags(CZQSocketInd::kFlagConnectReceived);
    TestDownload download;
    download.SetLocalFilename(CZQString::fromUTF8(source.c_str()));
    download.ValidateRequestDetails();
    download.SetCompressed(true);
    ASSERT_EQ(40 * 8192, download.GetFileSize());
    ASSERT_EQ(0, ::getrlimit(RLIMIT_NOFILE, &g_savedLimit));
    g_lowestFree = ::dup(0);
    ASSERT_GE(g_lowestFree, 0);
    ::close(g_lowestFree);
    g_limited = false;
    bool sent = false;
    std::thread sender([&] { sent = m_a.SendRequest(&download, nullptr); });
    CZQRequest* raw = nullptr;
    m_b.ReceiveRequest(&raw, 5, true, NoMoreFilesOnceStreaming);
    std::unique_ptr<CZQRequest> received(raw);
    ::setrlimit(RLIMIT_NOFILE, &g_savedLimit);
    sender.join();
    ASSERT_TRUE(sent);
    ASSERT_TRUE(g_limited);
    auto* response = dynamic_cast<CZQRequestFileTransferResponse*>(received.get());
    ASSERT_NE(response, nullptr) << Text(m_b.GetErrorText());
    EXPECT_EQ(16, response->GetCommandStatus());
    EXPECT_NE(response->GetRequestFlags() & CZQReqBuffer::kFlagFailure, 0u);
    EXPECT_EQ(0u, Text(response->GetErrorTextRef()).find("Unable to create temporary file: "))
        << Text(response->GetErrorTextRef());
    EXPECT_TRUE(response->GetLocalFilename().IsEmpty());
    EXPECT_FALSE(m_b.IsErrorLatched());

    auto next = Request(10);
    ASSERT_TRUE(m_a.SendRequest(next.get(), nullptr));
    auto after = Receive();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetRequestId(), next->GetRequestId());
}
