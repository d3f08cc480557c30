/*
 * Sends bookmark messages through a whole request buffer and compares what arrives in a blank
 * message of the same type. Each check fills one message, lets RoundTrip carry it into the second,
 * then reads the second's fields.
 */
#include "protocol/CMOXRequestGetBookmarks.h"

#include <gtest/gtest.h>

#include <memory>

#include "records/CMOXAuditLogEvent.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"

namespace {

template <class T>
void RoundTrip(CZQRequest& out, T& in) {
    CZQReqBuffer* b = nullptr;
    // A fatal assertion leaves only this helper, so a caller still goes on to its own checks after
    // a failed conversion.
    ASSERT_EQ(0, out.ConvertRequestToBuffer(&b, true));
    std::unique_ptr<CZQReqBuffer> owned(b);
    in.ConvertBufferToRequest(*owned);
}

using tmoxtest::Text;

}  // namespace

TEST(BookmarkMessages, ListsAndSingleBookmarksTravelOrStayAbsent) {
    CMOXBookmarkList list;
    list.AddMOXBookmark(new CMOXBookmark(3, "Home", "the root", "Main", "Main/src", 0, 1));
    CMOXRequestSetBookmarks set;
    set.m_mode = 0;
    // The list is on the stack, so the message must not delete it; declared first, it also
    // outlives set.
    set.AttachBookmarks(&list);
    CMOXRequestSetBookmarks setBack;
    RoundTrip(set, setBack);
    EXPECT_EQ(0, setBack.m_mode);
    ASSERT_NE(nullptr, setBack.GetBookmarks());
    ASSERT_EQ(1u, setBack.GetBookmarks()->GetCount());
    EXPECT_EQ("Main/src", Text(setBack.GetBookmarks()->FetchMOXBookmarkAt(1)->m_path));

    CMOXRequestGetBookmarksResp none, noneBack;
    RoundTrip(none, noneBack);
    EXPECT_EQ(nullptr, noneBack.m_bookmarks.get());

    CMOXRequestAddEditBookmarkResp one, oneBack;
    one.m_bookmark.reset(new CMOXBookmark(3, "Docs", "", "Main", "Main/doc", 0, 2));
    RoundTrip(one, oneBack);
    ASSERT_NE(nullptr, oneBack.m_bookmark.get());
    EXPECT_EQ("Docs", Text(oneBack.m_bookmark->m_name));

    CMOXRequestDeleteBookmark del, delBack;
    del.m_bookmarkId = 42;
    RoundTrip(del, delBack);
    EXPECT_EQ(42u, delBack.m_bookmarkId);
}
