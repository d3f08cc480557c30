// The branch comparison, branch timestamp, branch template and
// restore-or-destroy list messages against literal bytes.
#include "protocol/CMOXRequestGetBranchDiff.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "records/CMOXBranch.h"
#include "records/CMOXBranchDiffResultsObj.h"
#include "records/CMOXBranchTemplate.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "protocol/CMOXRequestGetBranchTemplate.h"
#include "support/WireRoundTrip.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;
// Copies the bytes in host order: on a little-endian machine U32(3) is 03 00 00 00, the form the
// comparisons below expect.
std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
// A length prefix and the characters, with no terminator: Str("Dev") is 7 bytes and Str("") is
// four zero bytes.
std::string Str(const std::string& s) { return U32(static_cast<uint32_t>(s.size())) + s; }

template <class T>
std::string DetailsOf(const T& message) {
    CZQReqBuffer b;
    message.GetRequestDetailsIntoBuffer(b);
    return tmoxtest::Details(b);
}

// Stands for the fields that every response shares, so a response check spells out only what its
// own type adds after them.
std::string BaseOf(uint16_t type) { return DetailsOf(CZQRequestResponse(type)); }

template <class T>
void Reread(const T& out, T& in) {
    // One buffer serves for writing and reading, so the cursor must go back to the start in
    // between. The final check catches a reader that takes fewer bytes than the writer produced.
    CZQReqBuffer b;
    out.GetRequestDetailsIntoBuffer(b);
    b.ResetCursor();
    in.GetRequestDetailsFromBuffer(b);
    EXPECT_EQ(0u, b.GetRemaining());
}

}  // namespace

TEST(BranchMessages, ComparisonPagesOnTheWire) {
    CMOXRequestGetBranchDiff diff;
    diff.m_firstBranch = "Dev";
    diff.m_secondBranch = "Main";
    diff.m_repository = "Main";
    diff.m_recursive = 1;
    diff.m_paged = 1;
    diff.m_continuation = "k2";
    diff.m_itemsDone = 3;
    diff.m_itemsTotal = 9;
    // The literal fixes the field order, which a round trip alone cannot do, since a writer and
    // reader that swap the same two fields still agree. The sum is 7 + 8 + 8 + 2 + 6 + 4 + 4 = 39
    // bytes, with the two flags taking one byte each.
    EXPECT_EQ(Str("Dev") + Str("Main") + Str("Main") + std::string("\x01\x01", 2) + Str("k2") + U32(3) + U32(9),
              DetailsOf(diff));
    CMOXRequestGetBranchDiff diffBack;
    Reread(diff, diffBack);
    EXPECT_EQ("k2", Text(diffBack.m_continuation));
    EXPECT_EQ(9u, diffBack.m_itemsTotal);

    CMOXRequestGetBranchDiffResp empty;
    // A missing result list costs a single zero byte. With the empty continuation and the two zero
    // counts, the type adds 4 + 4 + 4 + 1 = 13 bytes to the base.
    EXPECT_EQ(BaseOf(1683) + Str("") + U32(0) + U32(0) + std::string(1, '\0'), DetailsOf(empty));

    CMOXRequestGetBranchDiffResp page, pageBack;
    page.m_continuation = "next";
    page.m_itemsDone = 1;
    page.m_results.reset(new CMOXBranchDiffResultsList());
    auto* row = new CMOXBranchDiffResultsObj();
    row->m_state = CMOXBranchDiffResultsObj::kStateChanged;
    row->m_name1 = "a.c";
    // The row is not deleted in this test; from here on it belongs to the list, which in turn
    // belongs to the page.
    page.m_results->AddMOXBranchDiffResultsObjToList(row);
    Reread(page, pageBack);
    EXPECT_EQ("next", Text(pageBack.m_continuation));
    ASSERT_NE(nullptr, pageBack.m_results.get());
    EXPECT_EQ("a.c", Text(pageBack.m_results->FetchMOXBranchDiffResultsObjAt(1)->m_name1));
}

TEST(BranchMessages, TimestampCheckBorrowsItsIds) {
    CMOXRequestCheckBranchTimestamps none;
    none.m_mainlineId = "u-1";
    // Without ids the message ends in a zero presence byte; neither an item size nor a count
    // follows it.
    EXPECT_EQ(Str("u-1") + std::string(1, '\0'), DetailsOf(none));

    CAdvDynamicArray ids(4);
    ids.AddUInt32(5);
    // The four bytes all differ, so a wrong byte order or a shifted read would show in the value.
    ids.AddUInt32(0x0A0B0C0D);
    CMOXRequestCheckBranchTimestamps check;
    check.m_mainlineId = "u-1";
    // The message only borrows the array, which is on the stack and declared before it, so the
    // array is still there when the message goes away.
    check.SetBranchIds(&ids);
    // u8 1, u32 item size 4, u32 count 2, the items.
    EXPECT_EQ(Str("u-1") + std::string("\x01", 1) + U32(4) + U32(2) + U32(5) + U32(0x0A0B0C0D), DetailsOf(check));
    CMOXRequestCheckBranchTimestamps back;
    Reread(check, back);
    ASSERT_NE(nullptr, back.GetBranchIds());
    // Positions count from 1, so 2 is the last id. This array was built by the read, as back was
    // never given one.
    EXPECT_EQ(0x0A0B0C0Du, back.GetBranchIds()->GetUInt32At(2));

    CMOXRequestCheckBranchTimestampsResp times, timesBack;
    times.m_mainlineId = "u-1";
    times.m_timestamps.reset(new CVRDateTimeList());
    auto* t = new CVRDateTime();
    t->SetBaseDateTimeFromDouble(3.0e9);
    times.m_timestamps->AddDateTime(t);
    Reread(times, timesBack);
    EXPECT_EQ("u-1", Text(timesBack.m_mainlineId));
    ASSERT_NE(nullptr, timesBack.m_timestamps.get());
    EXPECT_EQ(1u, timesBack.m_timestamps->GetCount());
}

TEST(BranchMessages, TemplatesAndRestoreList) {
    CMOXRequestGetBranchTemplate get;
    get.m_mainline = "Main";
    get.m_wantList = 1;
    // The number left unset goes out as 0xFFFFFFFF, not as zero.
    EXPECT_EQ(Str("Main") + Str("") + U32(0xFFFFFFFFu) + std::string("\x01", 1), DetailsOf(get));

    CMOXRequestGetBranchTemplateResp absent;
    // One presence byte is for the single template and one for the list, and both are zero here.
    EXPECT_EQ(BaseOf(1821) + std::string(2, '\0'), DetailsOf(absent));

    CMOXRequestEditBranchTemplate edit, editBack;
    edit.m_mainline = "Main";
    edit.m_branch = "Dev";
    edit.m_comment = "narrow";
    // With no template attached, a zero byte closes the message: 8 + 7 + 4 + 10 + 1 = 30 bytes.
    EXPECT_EQ(Str("Main") + Str("Dev") + U32(0xFFFFFFFFu) + Str("narrow") + std::string(1, '\0'), DetailsOf(edit));
    edit.m_template.reset(new CMOXBranchTemplate());
    edit.m_template->m_name = "src only";
    Reread(edit, editBack);
    ASSERT_NE(nullptr, editBack.m_template.get());
    EXPECT_EQ("src only", Text(editBack.m_template->m_name));

    CMOXRequestGetBranchTemplateResp list, listBack;
    // An empty list is not the same as no list: its presence must survive the trip, while the
    // single template beside it stays null.
    list.m_templates.reset(new CMOXBranchTemplateList());
    Reread(list, listBack);
    EXPECT_EQ(nullptr, listBack.m_template.get());
    EXPECT_NE(nullptr, listBack.m_templates.get());

    CMOXRequestGetBranchListForRestoreDestroy restore("Main");
    EXPECT_EQ(Str("Main"), DetailsOf(restore));
    CMOXRequestGetBranchListForRestoreDestroyResp removed, removedBack;
    EXPECT_EQ(BaseOf(1628) + std::string(1, '\0'), DetailsOf(removed));
    removed.m_branches.reset(new CMOXBranchList());
    Reread(removed, removedBack);
    EXPECT_NE(nullptr, removedBack.m_branches.get());
}
