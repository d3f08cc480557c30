/*
 * Passes copy-file and query-info messages through the full conversion to a buffer and back, then
 * compares the second object's fields with what went in. RoundTrip does this for requests and
 * replies alike. The reply's optional file record is tried absent and present, and list positions
 * start at 1.
 */
#include "protocol/CMOXRequestCopyFile.h"

#include <gtest/gtest.h>

#include <memory>

#include "records/CMOXFileListObj.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"

namespace {

// The buffer handed out by ConvertRequestToBuffer belongs to the caller, so a unique_ptr takes it
// as soon as the result is checked. A failed ASSERT_EQ leaves only this helper: the calling test
// runs on with an unfilled target.
template <class T>
void RoundTrip(CZQRequest& out, T& in) {
    CZQReqBuffer* b = nullptr;
    ASSERT_EQ(0, out.ConvertRequestToBuffer(&b, true));
    std::unique_ptr<CZQReqBuffer> owned(b);
    in.ConvertBufferToRequest(*owned);
}

using tmoxtest::Text;

}  // namespace

TEST(CopyAndQueryMessages, RoundTrips) {
    CMOXRequestCopyFile copy("Main", "Main/dst", "a.c", "Dev", "Main/src", "a.c", "4", "copied", true), copyBack;
    RoundTrip(copy, copyBack);
    EXPECT_EQ("Main/dst", Text(copyBack.m_event.m_repository));
    // The seventh constructor argument arrives in m_texts[3].
    EXPECT_EQ("4", Text(copyBack.m_event.m_texts[3]));
    EXPECT_EQ("copied", Text(copyBack.m_event.GetComment()));
    EXPECT_TRUE(copyBack.m_event.m_flags[0]);

    CMOXRequestCopyFileResp resp, respBack, emptyBack;
    RoundTrip(resp, emptyBack);
    EXPECT_EQ(nullptr, emptyBack.m_file.get());
    resp.m_file.reset(new CMOXFileListObj());
    resp.m_file->m_name = "a.c";
    resp.m_file->m_version = "1";
    RoundTrip(resp, respBack);
    ASSERT_NE(nullptr, respBack.m_file.get());
    EXPECT_EQ("a.c", Text(respBack.m_file->m_name));

    CMOXRequestGetZAZOQueryInfoData q, qBack;
    const int32_t pos = 3;
    q.m_positions.InsertItemsAt(1, 1, &pos);
    q.m_serverPaths.AddStringToList("Main/a.c");
    // An empty text still counts as an entry, hence the count of 1 expected below.
    q.m_recordedTexts.AddStringToList("");
    RoundTrip(q, qBack);
    ASSERT_EQ(1u, qBack.m_positions.GetCount());
    EXPECT_EQ("Main/a.c", Text(*qBack.m_serverPaths.GetStringAt(1)));
    EXPECT_EQ(1u, qBack.m_recordedTexts.GetCount());

    CMOXRequestGetZAZOQueryInfoDataResp a, aBack;
    const int32_t bits = 0x41;
    a.m_statusBits.InsertItemsAt(1, 1, &bits);
    RoundTrip(a, aBack);
    ASSERT_EQ(1u, aBack.m_statusBits.GetCount());
    int32_t got = 0;
    aBack.m_statusBits.FetchItemAt(1, &got);
    EXPECT_EQ(0x41, got);
}
