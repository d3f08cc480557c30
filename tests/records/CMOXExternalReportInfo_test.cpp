/*
 * Checks that copies of an external report list keep arrival order and texts, that copying or
 * reading into a filled list replaces its contents, and that a wire count without entries behind
 * it is refused.
 */
#include "records/CMOXExternalReportInfo.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

TEST(CMOXExternalReportInfoList, RoundTripCopyReplacesAndHostile) {
    CMOXExternalReportInfoList list;
    for (const char* n : {"zeta", "alpha", "mid"})
        list.Insert(new CMOXExternalReportInfo(CZQString(n), CZQString("2"), CZQString("3"), CZQString("4"),
                                               CZQString("T")));
    std::unique_ptr<CMOXExternalReportInfoList> copy(list.Clone());
    ASSERT_EQ(copy->GetCount(), 3u);
    EXPECT_TRUE(copy->FetchAt(1)->m_name == "zeta");  // arrival order
    EXPECT_TRUE(copy->FetchAt(3)->m_text4 == "4");

    CMOXExternalReportInfoList target;
    target.Insert(new CMOXExternalReportInfo());
    target.CopyFrom(*copy);
    EXPECT_EQ(target.GetCount(), 3u);

    // A wire list of zero entries is a good read, and it empties the three records that target
    // holds.
    CZQReqBuffer zero;
    zero += 0u;
    zero.ResetCursor();
    EXPECT_TRUE(target.ReadFromReqBuffer(zero));
    EXPECT_EQ(target.GetCount(), 0u);

    tmoxtest::ExpectHostileCountsRefused(target, [](CZQReqBuffer& b) { b += 3u; });

    CMOXExternalReportInfo one;
    one.CopyFrom(*copy->FetchAt(2));
    EXPECT_TRUE(one.m_name == "alpha");
    EXPECT_TRUE(one.m_title == "T");
}
