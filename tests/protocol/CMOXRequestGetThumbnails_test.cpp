// The thumbnails messages: literal bytes, the parallel lists, the bound on
// a thumbnail's image and cut replies.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestGetThumbnails.h"
#include "protocol/CZQRequestFactory.h"
#include "tests/support/WireRoundTrip.h"

namespace {

std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string Str(const std::string& s) { return U32(static_cast<uint32_t>(s.size())) + s; }
std::string B(uint8_t v) { return std::string(1, static_cast<char>(v)); }
std::string Text(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

template <class T>
std::string DetailsOf(const T& message) {
    CZQReqBuffer b;
    message.GetRequestDetailsIntoBuffer(b);
    return tmoxtest::Details(b);
}

std::string BaseOf(uint16_t type) { return DetailsOf(CZQRequestResponse(type)); }

std::unique_ptr<CMOXRequestGetThumbnailsResp> ReadReply(const std::string& details, uint32_t maxImageBytes) {
    CZQReqBuffer b;
    b.AddDetail(reinterpret_cast<const unsigned char*>(details.data()), static_cast<uint32_t>(details.size()));
    b.ResetCursor();
    std::unique_ptr<CMOXRequestGetThumbnailsResp> reply(new CMOXRequestGetThumbnailsResp());
    reply->SetMaxImageBytes(maxImageBytes);
    reply->GetRequestDetailsFromBuffer(b);
    return reply;
}

// One path, one version and one thumbnail of the given image bytes.
std::string OneThumbnailReply(const std::string& image) {
    return BaseOf(1677) + Str("t") + U32(1) + Str("M/a.png") + U32(1) + Str("3") + B(1) + U32(1) + U32(16) + U32(8) +
           Str(image);
}

TEST(ThumbnailMessages, SendersWriteTheseBytes) {
    CMOXRequestGetThumbnails request;
    EXPECT_EQ(Str("") + U32(0) + U32(0), DetailsOf(request));
    request.m_branch = "Main";
    ASSERT_TRUE(request.AddRequestInfo("Main/a.png", "3"));
    ASSERT_TRUE(request.AddRequestInfo("Main/b.png", "1.2"));
    EXPECT_EQ(Str("Main") + U32(2) + Str("Main/a.png") + Str("Main/b.png") + U32(2) + Str("3") + Str("1.2"),
              DetailsOf(request));

    CMOXRequestGetThumbnailsResp none;
    EXPECT_EQ(BaseOf(1677) + Str("") + U32(0) + U32(0) + B(0), DetailsOf(none));
    CMOXRequestGetThumbnailsResp one;
    one.m_text = "t";
    auto* thumbnail = new CVRThumbnail();
    thumbnail->m_width = 16;
    thumbnail->m_height = 8;
    thumbnail->SetThumbData("PNG", 3);
    ASSERT_TRUE(one.AddRequestInfo("M/a.png", "3", thumbnail));
    EXPECT_EQ(OneThumbnailReply("PNG"), DetailsOf(one));

    // Both classes come from the factory by type.
    std::unique_ptr<CZQRequest> made(CZQRequestFactory::Find(CZQRequestFactory::kRequest, 1677)());
    EXPECT_NE(nullptr, dynamic_cast<CMOXRequestGetThumbnails*>(made.get()));
    made.reset(CZQRequestFactory::Find(CZQRequestFactory::kResponse, 1677)());
    EXPECT_NE(nullptr, dynamic_cast<CMOXRequestGetThumbnailsResp*>(made.get()));
}

TEST(ThumbnailMessages, ReadersKeepTheListsParallel) {
    CZQReqBuffer b;
    const std::string details = Str("Dev") + U32(1) + Str("Dev/x.png") + U32(1) + Str("4");
    b.AddDetail(reinterpret_cast<const unsigned char*>(details.data()), static_cast<uint32_t>(details.size()));
    b.ResetCursor();
    CMOXRequestGetThumbnails request;
    request.GetRequestDetailsFromBuffer(b);
    CZQString path, version;
    ASSERT_TRUE(request.GetRequestInfoAt(1, path, version));
    EXPECT_EQ("Dev/x.png", Text(path));
    EXPECT_EQ("4", Text(version));
    EXPECT_FALSE(request.GetRequestInfoAt(0, path, version));
    EXPECT_FALSE(request.GetRequestInfoAt(2, path, version));

    auto reply = ReadReply(OneThumbnailReply("IMG"), 16);
    ASSERT_TRUE(reply->IsComplete());
    const CVRThumbnail* thumbnail = nullptr;
    ASSERT_TRUE(reply->GetRequestInfoAt(1, path, version, thumbnail));
    EXPECT_EQ("M/a.png", Text(path));
    EXPECT_EQ("IMG", thumbnail->m_data);
    // Adding to a read reply keeps all three lists the same length.
    ASSERT_TRUE(reply->AddRequestInfo("M/b.png", "1", nullptr));
    EXPECT_EQ(2u, reply->GetCount());
    EXPECT_EQ(2u, reply->m_thumbnails->GetCount());
    EXPECT_EQ(2u, reply->m_versions.GetCount());
}

TEST(ThumbnailMessages, AnImageIsBoundedBeforeItIsKept) {
    struct Row {
        const char* name;
        std::string details;
        uint32_t limit;
        bool complete;
        const char* error;
    } rows[] = {
        {"at the limit", OneThumbnailReply(std::string(64, 'x')), 64, true, ""},
        {"one past the limit", OneThumbnailReply(std::string(65, 'x')), 64, false,
         "A thumbnail image is larger than the limit of 64 bytes."},
        {"default limit", OneThumbnailReply(std::string(CVRThumbnail::kDefaultMaxDataBytes + 1, 'x')),
         CVRThumbnail::kDefaultMaxDataBytes, false, "larger than the limit"},
        {"length past the bytes that remain", OneThumbnailReply("abc").substr(0, OneThumbnailReply("abc").size() - 1),
         64, false, "The thumbnail reply is incomplete."},
        {"cut before the presence byte", BaseOf(1677) + Str("t") + U32(0) + U32(0), 64, false,
         "The thumbnail reply is incomplete."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto reply = ReadReply(row.details, row.limit);
        EXPECT_EQ(row.complete, reply->IsComplete());
        EXPECT_NE(std::string::npos, Text(reply->GetReadError()).find(row.error)) << Text(reply->GetReadError());
        if (row.complete) {
            ASSERT_NE(nullptr, reply->m_thumbnails);
            EXPECT_EQ(row.limit, reply->m_thumbnails->GetThumbnailAt(1)->m_data.size());
        } else {
            EXPECT_EQ(nullptr, reply->m_thumbnails);  // nothing of a refused image is kept
        }
    }
}

}  // namespace
