#include "protocol/CZQRequest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// A message with one u32 and one string of its own.
class TestRequest : public CZQRequest {
public:
    explicit TestRequest(uint16_t type = 5) : CZQRequest(type) { TestRequest::ClearRequestDetails(); }
    bool ClearRequestDetails() override {
        value = 0;
        text = "";
        return true;
    }
    bool ValidateRequestDetails() override { return valid; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& b) const override {
        b += static_cast<unsigned int>(value);
        b += text;
        return 0;
    }
    int GetRequestDetailsFromBuffer(CZQReqBuffer& b) override {
        unsigned int v = 0;
        b.GetDetail(&v);
        value = v;
        b.GetDetail(text);
        return 0;
    }
    uint32_t value = 0;
    CZQString text;
    bool valid = true;
};

class TestResponse : public CZQRequestResponse {
public:
    explicit TestResponse(uint16_t type = 5) : CZQRequestResponse(type) {}
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& b) const override {
        CZQRequestResponse::GetRequestDetailsIntoBuffer(b);
        b += static_cast<unsigned short>(extra);
        return 0;
    }
    int GetRequestDetailsFromBuffer(CZQReqBuffer& b) override {
        CZQRequestResponse::GetRequestDetailsFromBuffer(b);
        unsigned short v = 0;
        b.GetDetail(&v);
        extra = v;
        return 0;
    }
    uint16_t extra = 0;
};

std::vector<uint8_t> Bytes(const CZQReqBuffer& b) {
    return std::vector<uint8_t>(b.GetData(), b.GetData() + b.GetLength());
}

std::unique_ptr<CZQReqBuffer> ToBuffer(CZQRequest& r, bool presize = true) {
    CZQReqBuffer* b = nullptr;
    EXPECT_EQ(0, r.ConvertRequestToBuffer(&b, presize));
    return std::unique_ptr<CZQReqBuffer>(b);
}

}  // namespace

TEST(CZQRequest, NewRequestWritesHeaderThenSessionId) {
    TestRequest r(5);
    auto b = ToBuffer(r);
    const std::vector<uint8_t> expected = {0x67, 0, 0, 0, 0, 5, 0, 0x00, 0x04, 0, 0,  // header
                                           0xFF, 0xFF, 0xFF, 0xFF,                    // no session
                                           0, 0, 0, 0,                                // value
                                           0, 0, 0, 0};                               // empty text
    EXPECT_EQ(expected, Bytes(*b));
    EXPECT_EQ(1, r.ConvertRequestToBuffer(nullptr, true));
}

TEST(CZQRequest, RoundTripsThroughABuffer) {
    for (bool presize : {true, false}) {
        TestRequest r(1600);
        r.SetRequestId(77);
        r.SetSessionId(0x01020304);
        r.AddRequestFlags(0x40);
        r.value = 0xDEADBEEF;
        r.text = "h\xC3\xA9llo";
        auto b = ToBuffer(r, presize);
        TestRequest back(1);
        EXPECT_EQ(0, back.ConvertBufferToRequest(*b));
        EXPECT_EQ(77u, back.GetRequestId());
        EXPECT_EQ(1600, back.GetRequestType());
        EXPECT_EQ(0x440u, back.GetRequestFlags());
        EXPECT_EQ(0x01020304u, back.GetSessionId());
        EXPECT_EQ(0xDEADBEEFu, back.value);
        EXPECT_STREQ("h\xC3\xA9llo", back.text.GetSafeStringPtr());
    }
}

TEST(CZQRequest, PresizingAllocatesOnceToTheMeasuredSize) {
    TestRequest r(5);
    r.text = std::string(100000, 'x').c_str();
    auto sized = ToBuffer(r, true);
    EXPECT_EQ(11u + 4 + 4 + 4 + 100000, sized->GetLength());
    EXPECT_EQ(sized->GetLength() + 1, sized->GetAllocatedLength());
    auto grown = ToBuffer(r, false);
    EXPECT_EQ(sized->GetLength(), grown->GetLength());
    EXPECT_EQ(0, std::memcmp(sized->GetData(), grown->GetData(), sized->GetLength()));
}

// A message of its own that notes the buffers its details are written into.
class NotingRequest : public TestRequest {
public:
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& b) const override {
        const bool counting = dynamic_cast<CComputeDetailSizeReqBuffer*>(&b) != nullptr;
        calls.push_back({counting, counting ? 0u : b.GetAllocatedLength()});
        return TestRequest::GetRequestDetailsIntoBuffer(b);
    }
    struct Call {
        bool counting;
        uint32_t allocatedOnEntry;
    };
    mutable std::vector<Call> calls;
};

// Presizing counts the details first and grows the real buffer once, to the
// counted size, before the details go into it; without it they are written
// once, into a buffer that grows as they come.
TEST(CZQRequest, PresizingCountsFirstThenGrowsOnce) {
    NotingRequest r;
    r.text = std::string(5000, 'x').c_str();
    auto sized = ToBuffer(r, true);
    ASSERT_EQ(2u, r.calls.size());
    EXPECT_TRUE(r.calls[0].counting);
    EXPECT_FALSE(r.calls[1].counting);
    EXPECT_EQ(11u + 4 + 4 + 4 + 5000 + 1, r.calls[1].allocatedOnEntry);
    EXPECT_EQ(r.calls[1].allocatedOnEntry, sized->GetAllocatedLength());
    r.calls.clear();
    auto grown = ToBuffer(r, false);
    ASSERT_EQ(1u, r.calls.size());
    EXPECT_FALSE(r.calls[0].counting);
    EXPECT_EQ(Bytes(*grown), Bytes(*sized));
}

// A presized buffer ends with the default storage or the used length and one
// spare byte, whichever is larger, holds the same bytes as one grown block by
// block, and grows by block again when written to afterwards.
TEST(CZQRequest, PresizedStorageFitsTheMessage) {
    const uint32_t kBig = 300u * 1024;
    struct Case {
        uint32_t textBytes;
        uint32_t allocated;
        uint32_t afterWrite;  // after 4 more bytes
    } cases[] = {
        {0, 512, 512},                             // 23 bytes used
        {488, 512, 1536},                          // 511 used: the default storage just holds it
        {489, 513, 1537},                          // 512 used: one past
        {5000, 5024, 6048},                        // grown a few times while written
        {kBig, kBig + 24, kBig + 24 + 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textBytes);
        TestRequest r(5);
        r.text = std::string(c.textBytes, 'y').c_str();
        auto sized = ToBuffer(r, true);
        auto grown = ToBuffer(r, false);
        EXPECT_EQ(23u + c.textBytes, sized->GetLength());
        EXPECT_EQ(c.allocated, sized->GetAllocatedLength());
        EXPECT_EQ(Bytes(*grown), Bytes(*sized));
        *sized += static_cast<unsigned int>(7);
        EXPECT_EQ(27u + c.textBytes, sized->GetLength());
        EXPECT_EQ(c.afterWrite, sized->GetAllocatedLength());
    }
}

TEST(CZQRequest, CachedBufferIsHandedOverOnce) {
    TestRequest r;
    EXPECT_EQ(0u, r.GetRequestBufferDataLength());
    EXPECT_TRUE(r.ConvertRequestToBufferIfNeeded());
    const CZQReqBuffer* cached = r.GetCachedBuffer();
    ASSERT_NE(nullptr, cached);
    EXPECT_EQ(23u, r.GetRequestBufferDataLength());
    EXPECT_TRUE(r.ConvertRequestToBufferIfNeeded());
    EXPECT_EQ(cached, r.GetCachedBuffer());  // kept

    CZQReqBuffer* first = nullptr;
    EXPECT_EQ(0, r.ConvertRequestToBuffer(&first, true));
    EXPECT_EQ(cached, first);
    EXPECT_EQ(nullptr, r.GetCachedBuffer());
    CZQReqBuffer* second = nullptr;
    EXPECT_EQ(0, r.ConvertRequestToBuffer(&second, true));
    EXPECT_NE(nullptr, second);
    EXPECT_NE(first, second);
    delete first;
    delete second;
}

TEST(CZQRequest, ClearAndValidateFlags) {
    TestRequest r(9);
    r.SetRequestFlags(0x46F);
    r.SetRequestId(3);
    r.SetSessionId(4);
    r.value = 5;
    r.ClearRequest();
    EXPECT_EQ(0x401u, r.GetRequestFlags());
    EXPECT_EQ(0u, r.GetRequestId());
    EXPECT_EQ(CZQRequest::kNoSession, r.GetSessionId());
    EXPECT_EQ(9, r.GetRequestType());
    EXPECT_EQ(0u, r.value);

    r.SetRequestFlags(0x400);
    EXPECT_TRUE(r.ValidateRequest());
    EXPECT_EQ(0x402u, r.GetRequestFlags());
    r.valid = false;
    EXPECT_FALSE(r.ValidateRequest());
    EXPECT_EQ(0x400u, r.GetRequestFlags());
    TestRequest untyped(0);
    EXPECT_FALSE(untyped.ValidateRequest());
    EXPECT_EQ(0x400u, untyped.GetRequestFlags());
}

TEST(CZQRequestResponse, FlagsFromRequestAndPrepareFor) {
    TestRequest req(5);
    req.SetRequestFlags(0x448);
    req.SetRequestId(12);
    req.SetSessionId(99);
    CZQRequestResponse built(req);
    EXPECT_EQ(0x409u, built.GetRequestFlags());
    EXPECT_EQ(12u, built.GetRequestId());
    EXPECT_EQ(5, built.GetRequestType());
    EXPECT_EQ(CZQRequest::kNoSession, built.GetSessionId());
    EXPECT_EQ(0x449u, built.PrepareFor(req));
    EXPECT_EQ(99u, built.GetSessionId());

    // 0x400 and 0x8 follow the request both ways; a 0x40 already set stays.
    struct Row {
        uint32_t responseFlags, requestFlags, expected;
    };
    const Row rows[] = {
        {0x401, 0x000, 0x001},
        {0x001, 0x408, 0x409},
        {0x449, 0x000, 0x041},
        {0x80000401, 0x440, 0x80000441},
        {0x015, 0x400, 0x415},
    };
    for (const Row& row : rows) {
        CZQRequestResponse resp(1);
        resp.SetRequestFlags(row.responseFlags);
        TestRequest r(7);
        r.SetRequestFlags(row.requestFlags);
        EXPECT_EQ(row.expected, resp.PrepareFor(r)) << std::hex << row.responseFlags << " " << row.requestFlags;
        EXPECT_EQ(7, resp.GetRequestType());
    }
}

TEST(CZQRequestResponse, IsValidResponseFor) {
    TestRequest req(5);
    req.SetRequestId(42);
    struct Row {
        const char* name;
        uint32_t flags;
        uint16_t type;
        uint32_t id;
        bool valid;
    };
    const Row rows[] = {
        {"matching", 0x401, 5, 42, true},
        {"failure marker", 0x80000401, 5, 42, false},
        {"not a response", 0x400, 5, 42, false},
        {"other type", 0x401, 6, 42, false},
        {"other id", 0x401, 5, 43, false},
        {"interim status still valid", 0x405, 5, 42, true},
    };
    for (const Row& row : rows) {
        CZQRequestResponse resp(row.type);
        resp.SetRequestFlags(row.flags);
        resp.SetRequestId(row.id);
        EXPECT_EQ(row.valid, resp.IsValidResponseFor(req)) << row.name;
    }
}

TEST(CZQRequestResponse, StatusAndErrorTextTravel) {
    TestResponse resp(1558);
    EXPECT_EQ(0x401u, resp.GetRequestFlags());
    resp.SetSessionId(0x11223344);
    resp.SetCommandStatus(76);
    resp.SetErrorText("Cancelled \xE2\x80\x94 by user");
    resp.extra = 0xBEEF;
    auto b = ToBuffer(resp);
    // Session id, status, session id again, error text, own field.
    const uint8_t* d = b->GetData() + 11;
    EXPECT_EQ(0, std::memcmp(d, "\x44\x33\x22\x11\x4C\x44\x33\x22\x11", 9));
    const uint32_t textLen = d[9] | d[10] << 8;
    EXPECT_EQ(std::strlen("Cancelled \xE2\x80\x94 by user"), textLen);

    TestResponse back(1);
    back.ConvertBufferToRequest(*b);
    EXPECT_EQ(76, back.GetCommandStatus());
    EXPECT_EQ(0x11223344u, back.GetSessionId());
    EXPECT_EQ(0xBEEF, back.extra);
    CZQString text;
    back.GetErrorText(text);
    EXPECT_STREQ("Cancelled \xE2\x80\x94 by user", text.GetSafeStringPtr());
    ASSERT_NE(nullptr, back.GetErrorText());
    EXPECT_STREQ("Cancelled \xE2\x80\x94 by user", back.GetErrorText()->GetSafeStringPtr());

    // A request has no error text.
    TestRequest req;
    CZQString untouched("keep");
    req.GetErrorText(untouched);
    EXPECT_STREQ("keep", untouched.GetSafeStringPtr());
    EXPECT_EQ(nullptr, req.GetErrorText());
}

TEST(CZQRequestResponse, ShortBufferYieldsDefaults) {
    CZQReqBuffer b(7, 1558, 0x401);
    b += static_cast<unsigned int>(5);  // session id only
    TestResponse resp(1);
    resp.SetCommandStatus(9);
    resp.SetErrorText("old");
    resp.ConvertBufferToRequest(b);
    EXPECT_EQ(0, resp.GetCommandStatus());
    // The response's own session id is missing too and reads as 0, over the
    // 5 of the message's leading field.
    EXPECT_EQ(0u, resp.GetSessionId());
    EXPECT_TRUE(resp.GetErrorText()->IsEmpty());
    EXPECT_EQ(0, resp.extra);
}

TEST(CZQServerRequestResponse, CookieFollowsTheResponseFields) {
    CZQServerRequestResponse resp(300);
    resp.ClearRequestDetails();
    EXPECT_EQ(0xFFFFFFFFu, resp.GetServerCookie());
    resp.SetServerCookie(0xCAFE);
    resp.SetErrorText("x");
    auto b = ToBuffer(resp);
    EXPECT_EQ(11u + 4 + 1 + 4 + 5 + 4, b->GetLength());
    CZQServerRequestResponse back;
    back.ConvertBufferToRequest(*b);
    EXPECT_EQ(0xCAFEu, back.GetServerCookie());
    EXPECT_STREQ("x", back.GetErrorText()->GetSafeStringPtr());
}

TEST(CZQRequest, StaticTables) {
    CZQString s;
    struct Row {
        uint16_t type;
        const char* text;
        uint16_t version;
    };
    const Row rows[] = {
        {1, "Native Client", 26132},  {2, "Unknown", 25623},        {13, "MOX Native Client", 25628},
        {14, "MOX CLI", 25617},       {15, "MOX ZAZO", 25616},      {36, "MOX API", 25511},
        {40, "Unknown", 25616},       {46, "Unknown", 25616},       {47, "Unknown", 0},
        {61, "Unknown", 25628},       {63, "Quorvil", 26071},       {66, "REST API", 7},
        {0, "Unknown", 0},            {65535, "Unknown", 0},
    };
    for (const Row& row : rows) {
        EXPECT_STREQ(row.text, CZQRequest::GetClientTypeString(row.type, s).GetSafeStringPtr()) << row.type;
        EXPECT_EQ(row.version, CZQRequest::GetCurrentProtocolVersionForClientType(row.type)) << row.type;
        EXPECT_EQ(row.version, CZQRequest::GetCurrentCompatibleProtocolVersionForClientType(row.type));
    }
    EXPECT_TRUE(CZQRequest::IsConnectRequest(1));
    EXPECT_TRUE(CZQRequest::IsConnectRequest(707));
    EXPECT_FALSE(CZQRequest::IsConnectRequest(706));
}

TEST(CZQRequest, RequestIdsAreUniqueAcrossThreads) {
    const int kThreads = 8, kEach = 5000;
    std::vector<std::vector<uint32_t>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) got[t].push_back(CZQRequest::GenerateRequestId());
        });
    for (auto& th : threads) th.join();
    std::set<uint32_t> all;
    for (auto& v : got) {
        for (size_t i = 1; i < v.size(); ++i) EXPECT_LT(v[i - 1], v[i]);
        all.insert(v.begin(), v.end());
    }
    EXPECT_EQ(size_t(kThreads * kEach), all.size());
    EXPECT_EQ(0u, all.count(0));
}
