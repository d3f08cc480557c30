/*
 * Checks how a bundle request and its response hold, count and send their members. A counting
 * subclass serves as the member, so a global counter shows when the bundle deletes one and the
 * buffer length shows that member content is not sent. Bundles are written to a buffer and read
 * back into a second object, which learns the member count but holds no member objects. The sent
 * count and the count of held objects are therefore checked separately.
 */
#include "protocol/CZQRequestBundledRequest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"

namespace {

int gDeleted = 0;

class Member : public CZQRequest {
public:
    explicit Member(uint16_t type) : CZQRequest(type) {}
    ~Member() override { ++gDeleted; }
    bool ClearRequestDetails() override { return true; }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& b) const override {
        // Would add four bytes per member if the bundle wrote its members, and the exact length
        // check below would fail.
        b += 0xABCDEFu;
        return 0;
    }
    int GetRequestDetailsFromBuffer(CZQReqBuffer&) override { return 0; }
};

std::unique_ptr<CZQReqBuffer> ToBuffer(CZQRequest& r) {
    CZQReqBuffer* b = nullptr;
    EXPECT_EQ(0, r.ConvertRequestToBuffer(&b, true));
    return std::unique_ptr<CZQReqBuffer>(b);
}

}  // namespace

TEST(CZQRequestBundledRequest, MembersAreCountedNotSerialised) {
    gDeleted = 0;
    {
        CZQRequestBundledRequest bundle(1601);
        EXPECT_TRUE(bundle.HasRequestFlags(0x420));
        EXPECT_TRUE(bundle.GetBundleFlag());
        EXPECT_EQ(1u, bundle.AddRequest(new Member(10)));
        EXPECT_EQ(2u, bundle.AddRequest(new Member(11)));
        EXPECT_EQ(3u, bundle.AddRequest(new Member(12)));
        // Positions start at 1: 2 gives the second member added, while 0 and 4 are out of range
        // for three members.
        EXPECT_EQ(11, bundle.GetRequestAt(2)->GetRequestType());
        EXPECT_EQ(nullptr, bundle.GetRequestAt(0));
        EXPECT_EQ(nullptr, bundle.GetRequestAt(4));
        EXPECT_TRUE(bundle.ValidateRequest());
        bundle.GetMemberBytes() = {7, 9};
        auto b = ToBuffer(bundle);
        // Little-endian member count 3, one flag byte, byte count 2, then the two bytes. These 11
        // follow the 11-byte header and the 4-byte session id.
        const uint8_t expected[] = {3, 0, 0, 0, 1, 2, 0, 0, 0, 7, 9};
        ASSERT_EQ(11u + 4 + sizeof expected, b->GetLength());
        EXPECT_EQ(0, std::memcmp(b->GetData() + 15, expected, sizeof expected));

        CZQRequestBundledRequest back(1601);
        back.ConvertBufferToRequest(*b);
        EXPECT_EQ(3u, back.GetMemberCount());
        EXPECT_EQ(0u, back.GetRequestCount());
        EXPECT_EQ((std::vector<uint8_t>{7, 9}), back.GetMemberBytes());

        // Removing deletes member 11 and closes the gap, so 12 moves from position 3 to 2.
        bundle.RemoveRequestAt(2);
        EXPECT_EQ(1, gDeleted);
        EXPECT_EQ(2u, bundle.GetMemberCount());
        EXPECT_EQ(12, bundle.GetRequestAt(2)->GetRequestType());
        bundle.RemoveRequestAt(5);
        EXPECT_EQ(2u, bundle.GetRequestCount());
        EXPECT_TRUE(bundle.ClearRequestDetails());
        EXPECT_EQ(2u, bundle.GetRequestCount());

        // A member taken out is the caller's: the bundle no longer counts or deletes it.
        EXPECT_EQ(nullptr, bundle.TakeRequestAt(0));
        EXPECT_EQ(nullptr, bundle.TakeRequestAt(3));
        std::unique_ptr<CZQRequest> taken = bundle.TakeRequestAt(2);
        ASSERT_NE(nullptr, taken);
        EXPECT_EQ(12, taken->GetRequestType());
        EXPECT_EQ(1, gDeleted);
        EXPECT_EQ(1u, bundle.GetRequestCount());
        EXPECT_EQ(1u, bundle.GetMemberCount());
        taken.reset();
        EXPECT_EQ(2, gDeleted);
    }
    // One deletion each came from RemoveRequestAt, the caller's reset and the bundle's destructor
    // at the end of the scope.
    EXPECT_EQ(3, gDeleted);
}

TEST(CZQRequestBundledRequest, HostileByteCountIsRefused) {
    CZQReqBuffer b(1, 1601, 0x420);
    b += 0u;                  // session
    b += 2u;                  // members
    b += false;               // bundle flag
    // Reading this count leaves the cursor at 24, and 24 + 0xFFFFFFF0 wraps to 8 in 32 bits, so
    // the bare sum would seem to fit.
    b += 0xFFFFFFF0u;         // byte count far beyond the buffer
    b += static_cast<unsigned char>(1);
    CZQRequestBundledRequest back(1601);
    back.ConvertBufferToRequest(b);
    EXPECT_EQ(2u, back.GetMemberCount());
    EXPECT_FALSE(back.GetBundleFlag());
    EXPECT_TRUE(back.GetMemberBytes().empty());
}

TEST(CZQRequestBundledRequestResponse, CountFollowsTheResponseFields) {
    CZQRequestBundledRequestResponse resp(1601);
    EXPECT_TRUE(resp.HasRequestFlags(0x421));
    resp.AddResponse(new CZQRequestResponse(10));
    resp.AddResponse(new CZQRequestResponse(11));
    EXPECT_EQ(11, resp.GetResponseAt(2)->GetRequestType());
    EXPECT_EQ(nullptr, resp.GetResponseAt(3));
    resp.SetCommandStatus(4);
    auto b = ToBuffer(resp);
    // Header 11, session id 4, status 1, session id again 4, length of the empty error text 4,
    // member count 4.
    EXPECT_EQ(11u + 4 + 1 + 4 + 4 + 4, b->GetLength());
    CZQRequestBundledRequestResponse back(1601);
    back.ConvertBufferToRequest(*b);
    EXPECT_EQ(2u, back.GetMemberCount());
    EXPECT_EQ(4, back.GetCommandStatus());
    EXPECT_EQ(0u, back.GetResponseCount());
}
