// Thumbnail lists on the wire: the bytes of a list with a null entry, counts
// and lengths at and past the bytes that remain, reading twice appends, and
// copies of one thumbnail.
#include "records/CVRThumbnailList.h"

#include <gtest/gtest.h>

#include "support/WireBytes.h"

using namespace tmoxtest;

TEST(ThumbnailLists, NullEntryWritesTwelveZeroBytes) {
    CVRThumbnailList list;
    auto* first = new CVRThumbnail();
    first->m_width = 64;
    first->m_height = 48;
    first->SetThumbData("PNG", 3);
    list.AddThumbnailToList(first);
    list.AddThumbnailToList(nullptr);
    EXPECT_EQ(U32(2) + U32(64) + U32(48) + U32(3) + "PNG" + std::string(12, '\0'), WrittenRecord(list));

    CZQReqBuffer b;
    LoadDetails(b, WrittenRecord(list));
    CVRThumbnailList back;
    ASSERT_TRUE(back.ReadFromReqBuffer(b));
    ASSERT_EQ(2u, back.GetCount());
    EXPECT_EQ("PNG", back.GetThumbnailAt(1)->m_data);
    EXPECT_EQ(48u, back.GetThumbnailAt(1)->m_height);
    EXPECT_TRUE(back.GetThumbnailAt(2)->m_data.empty());
    EXPECT_EQ(nullptr, back.GetThumbnailAt(0));
    EXPECT_EQ(nullptr, back.GetThumbnailAt(3));
    EXPECT_EQ(0u, b.GetRemaining());
}

// A count the remaining bytes can hold (12 bytes each at least) is read; one
// more reads as empty and leaves the cursor just after the count.
TEST(ThumbnailLists, CountsBoundedByTheBytesThatRemain) {
    struct Row {
        int count;
        uint32_t thumbnails;  // empty thumbnails written after the count
        bool read;
    } rows[] = {{2, 2, true}, {3, 2, false}, {-1, 2, false}, {0x7FFFFFFF, 0, false}, {0, 0, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        std::string bytes = U32(static_cast<uint32_t>(row.count));
        for (uint32_t i = 0; i < row.thumbnails; ++i) bytes += std::string(12, '\0');
        CZQReqBuffer b;
        LoadDetails(b, bytes);
        CVRThumbnailList list;
        EXPECT_EQ(row.read, list.ReadFromReqBuffer(b));
        EXPECT_EQ(row.read ? static_cast<uint32_t>(row.count) : 0u, list.GetCount());
        if (!row.read) {
            EXPECT_EQ(bytes.size() - 4, b.GetRemaining());
        }
    }
}

TEST(ThumbnailLists, DataLengthAtAndPastWhatRemains) {
    for (uint32_t length : {4u, 5u}) {
        SCOPED_TRACE(length);
        CZQReqBuffer b;
        LoadDetails(b, U32(1) + U32(1) + U32(1) + U32(length) + "abcd");
        CVRThumbnailList list;
        EXPECT_EQ(length == 4, list.ReadFromReqBuffer(b));
        EXPECT_EQ(length == 4 ? 1u : 0u, list.GetCount());
    }
    // A read above the image cap fails and says so.
    CZQReqBuffer b;
    LoadDetails(b, U32(1) + U32(1) + U32(4) + "abcd");
    CVRThumbnail thumbnail;
    bool tooLarge = false;
    EXPECT_FALSE(thumbnail.ReadMembersFromReqBuffer(b, 3, &tooLarge));
    EXPECT_TRUE(tooLarge);
}

TEST(ThumbnailLists, ReadingTwiceAppendsAndCopiesAreWhole) {
    const std::string one = U32(1) + U32(7) + U32(8) + U32(2) + "ab";
    CVRThumbnailList list;
    CZQReqBuffer b;
    LoadDetails(b, one + one);
    ASSERT_TRUE(list.ReadFromReqBuffer(b));
    ASSERT_TRUE(list.ReadFromReqBuffer(b));
    ASSERT_EQ(2u, list.GetCount());

    // A zero length keeps the data the thumbnail had.
    CVRThumbnail kept;
    kept.SetThumbData("xy", 2);
    CZQReqBuffer empty;
    LoadDetails(empty, U32(3) + U32(4) + U32(0));
    ASSERT_TRUE(kept.ReadMembersFromReqBuffer(empty));
    EXPECT_EQ("xy", kept.m_data);
    EXPECT_EQ(3u, kept.m_width);

    CVRThumbnail copy;
    list.GetThumbnailAt(2)->Clone(copy);
    EXPECT_EQ(7u, copy.m_width);
    EXPECT_EQ("ab", copy.m_data);
    copy.SetThumbData(nullptr, 5);
    EXPECT_TRUE(copy.m_data.empty());
    list.EmptyListAndDeleteContents();
    EXPECT_EQ(0u, list.GetCount());
}
