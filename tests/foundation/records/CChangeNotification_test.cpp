/*
 * Checks change notifications and the list that holds them. Adding to a list first compares the
 * new notification with held ones of the same record and entity type; depending on the two change
 * types it is absorbed, replaces the held one or is appended. Other cases check that folder,
 * document and computed-data notifications survive cloning, and that document ones also survive
 * the wire. Whole-list operations are covered too: adding a list to itself, moving a range and
 * copying from another list. List positions count from 1.
 */
#include "foundation/records/CChangeNotification.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/wire/CZQReqBuffer.h"

namespace {

const uint32_t kRqmt = ZQFourCC("rqmt");
const uint32_t kFold = ZQFourCC("fold");
const uint32_t kRdmt = ZQFourCC("rdmt");
const uint32_t kDfct = ZQFourCC("dfct");

// Coalescing of a held notification (change type t) with a new one (type n)
// for the same record: the held list's resulting change types.
TEST(CChangeNotificationList, CoalescingTable) {
    struct Case {
        short held;
        short added;
        uint32_t entity;
        std::vector<short> expect;
    };
    const Case cases[] = {
        {1, 2, kDfct, {1}},      // absorbed
        {2, 3, kDfct, {3}},      // replaced in place
        {3, 3, kDfct, {3}},      // absorbed
        {5, 1, kDfct, {1}},      // replaced
        {6, 1, kDfct, {1}},      // replaced (not a requirement)
        {6, 1, kRqmt, {6, 1}},   // requirements keep both
        {6, 6, kRqmt, {6, 6}},
        {6, 6, kDfct, {6}},
        {6, 18, kDfct, {6, 18}}, // 18 never absorbed by 6
        {2, 18, kDfct, {2}},
        {4, 9, kDfct, {4, 9}},   // unknown type never coalesces
        {7, 7, kDfct, {7}},
        {3, 21, kDfct, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << "+" << c.added);
        CChangeNotificationList list;
        ASSERT_TRUE(list.AddNewNotificationToList(1, c.entity, c.held, 0));
        // An absorbed notification still counts as added: the call returns true though the list
        // does not grow. Only the count and the change types below tell the outcomes apart.
        ASSERT_TRUE(list.AddNewNotificationToList(1, c.entity, c.added, 0));
        ASSERT_EQ(list.GetCount(), c.expect.size());
        for (size_t i = 0; i < c.expect.size(); ++i)
            EXPECT_EQ(list.GetNotificationAt(static_cast<uint32_t>(i + 1))->GetChangeType(), c.expect[i]);
    }
}

TEST(CChangeNotificationList, DifferentRecordsOrKindsNeverCoalesce) {
    CChangeNotificationList list;
    list.AddNewNotificationToList(1, kDfct, 1, 0);
    list.AddNewNotificationToList(2, kDfct, 2, 0);
    // Type 2 would be absorbed by the held type 1 if record and entity both matched. Here only the
    // record matches the first entry, so all three stay.
    list.AddNewNotificationToList(1, kRqmt, 2, 0);
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_TRUE(list.DoesChangeNotificationExistForThisItem(kRqmt, 1));
    // Record 2 is held, but under the other entity type, so the lookup needs both parts of the
    // key.
    EXPECT_FALSE(list.DoesChangeNotificationExistForThisItem(kRqmt, 2));
    EXPECT_FALSE(list.AddNewNotificationToList(nullptr));
}

TEST(CChangeNotificationList, FolderMergeTakesNewValues) {
    CChangeNotificationList list;
    list.AddNewNotificationToList(new CFolderChangeNotification(4, kFold, 2, 1, 2, 3, 4));
    list.AddNewNotificationToList(new CFolderChangeNotification(4, kFold, 19, 5, 6, 7, 8));
    ASSERT_EQ(list.GetCount(), 1u);
    auto* held = static_cast<CFolderChangeNotification*>(list.GetNotificationAt(1));
    // The merged entry takes the new change type, 19 instead of 2, along with the four new folder
    // values, so 1, 2, 3, 4 become 5, 6, 7, 8.
    EXPECT_EQ(held->GetChangeType(), 19);
    EXPECT_EQ(held->GetFolderValue(1), 5u);
    EXPECT_EQ(held->GetFolderValue(4), 8u);
    // Type 26 never merges.
    list.AddNewNotificationToList(new CFolderChangeNotification(4, kFold, 26, 5, 6, 7, 8));
    EXPECT_EQ(list.GetCount(), 2u);
}

TEST(CChangeNotification, DocumentListsKeepTheirOrderSoACloneEqualsItsOriginal) {
    CAdvDynamicArray a(4);
    a.AddUInt32(1);
    a.AddUInt32(2);
    a.AddUInt32(3);
    CDocumentChangeNotification original(7, kRdmt, 4, 1, 10, 11, 12, 13, 14, &a, nullptr);
    // Set after construction, so the clone can only show 99 if cloning copies this member as well
    // as the constructor's arguments.
    original.SetTrailingValue(99);
    std::unique_ptr<CChangeNotification> clone(original.Clone());
    EXPECT_TRUE(*clone == original);
    auto* doc = static_cast<CDocumentChangeNotification*>(clone.get());
    ASSERT_EQ(doc->GetListA().GetCount(), 3u);
    // First and last items are checked because a copy that inserted at the front would give 3, 2,
    // 1 with the same count.
    EXPECT_EQ(doc->GetListA().GetUInt32At(1), 1u);
    EXPECT_EQ(doc->GetListA().GetUInt32At(3), 3u);
    EXPECT_EQ(doc->GetTrailingValue(), 99u);
    EXPECT_TRUE(doc->IsTreeStale());

    CChangeNotificationList list, back;
    list.AddNewNotificationToList(original.Clone());
    CZQReqBuffer b;
    list.WriteToReqBuffer(b);
    // Reading starts behind the header; the detail begins there.
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    back.ReadFromReqBuffer(b);
    ASSERT_EQ(back.GetCount(), 1u);
    EXPECT_TRUE(*back.GetNotificationAt(1) == original);
}

TEST(CChangeNotification, DocumentListThatCannotFitEndsTheRead) {
    // Built by hand in the order the reader expects: record ID, entity type, a 16-bit change type,
    // one more base value, five document values, list A with its count, list B with its count, and
    // the trailing value.
    CZQReqBuffer b;
    b += 7u;
    b += kRdmt;
    b += static_cast<short>(4);
    b += 1u;
    for (unsigned int v = 10; v < 15; ++v) b += v;
    b += 3u;  // list A: three values announced, two follow
    b += 1u;  // read as list B's count when the reader goes on
    b += 42u;
    const uint32_t end = b.GetLength();
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CDocumentChangeNotification n;
    // List A needs 3 x 4 = 12 bytes and only 8 remain. The read must fail there: going on would
    // take 1 as list B's count and 42 as its item, turning list A's data into plausible values.
    EXPECT_FALSE(n.ReadMembersFromReqBuffer(b));
    EXPECT_EQ(n.GetListA().GetCount(), 0u);
    EXPECT_EQ(n.GetListB().GetCount(), 0u);
    EXPECT_EQ(n.GetTrailingValue(), 0u);
    // The cursor stops short of the end, which shows that the leftover words were not consumed as
    // later members.
    EXPECT_LT(b.GetCursor(), end);

    // Limit: list A's three values fit exactly, then list B and the trailing value.
    CZQReqBuffer whole;
    whole += 7u;
    whole += kRdmt;
    whole += static_cast<short>(4);
    whole += 1u;
    for (unsigned int v = 10; v < 15; ++v) whole += v;
    whole += 3u;
    whole += 1u;
    whole += 2u;
    whole += 3u;
    whole += 1u;
    whole += 42u;
    whole += 99u;
    whole.SetCursor(CZQReqBuffer::kHeaderSize);
    CDocumentChangeNotification read;
    // After the count 3 come 1, 2, 3 for list A, then count 1 with 42 for list B, then 99. This
    // guards the size check against refusing a list that fits.
    EXPECT_TRUE(read.ReadMembersFromReqBuffer(whole));
    EXPECT_EQ(read.GetListA().GetCount(), 3u);
    ASSERT_EQ(read.GetListB().GetCount(), 1u);
    EXPECT_EQ(read.GetListB().GetUInt32At(1), 42u);
    EXPECT_EQ(read.GetTrailingValue(), 99u);
}

TEST(CChangeNotificationList, AddingAListToItselfCoalescesEachCopyWithTheList) {
    CChangeNotificationList list;
    list.AddNewNotificationToList(1, kDfct, 8, 0xFFFFFFFFu);  // coalesces with nothing
    list.AddNewNotificationToList(2, kDfct, 3, 0xFFFFFFFFu);  // absorbed by itself
    // The loop must stop at the count held on entry: type 8 coalesces with nothing, so each copy
    // would otherwise be appended and then copied again without end. Record 1 gains a second
    // entry, record 2 absorbs its copy, giving 2 + 1 = 3.
    list.AddNewNotificationsToList(&list);
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetNotificationAt(1)->GetRecordID(), 1u);
    EXPECT_EQ(list.GetNotificationAt(2)->GetRecordID(), 2u);
    EXPECT_EQ(list.GetNotificationAt(3)->GetRecordID(), 1u);
    EXPECT_EQ(list.GetNotificationAt(3)->GetChangeType(), 8);
    // The new entry must be a separate object; one pointer stored twice would have two slots
    // sharing one notification.
    EXPECT_NE(list.GetNotificationAt(3), list.GetNotificationAt(1));
    CChangeNotificationList empty;
    empty.AddNewNotificationsToList(&empty);
    EXPECT_EQ(empty.GetCount(), 0u);
}

TEST(CChangeNotification, ClonesOfEveryKindEqualTheirOriginals) {
    std::unique_ptr<CChangeNotification> samples[] = {
        std::make_unique<CChangeNotification>(1, kDfct, 3, 4),
        std::make_unique<CFolderChangeNotification>(2, kFold, 1, 5, 6, 7, 8),
        std::make_unique<CComputedDataNotification>(3, 9, CZQString("totals")),
    };
    for (auto& s : samples) {
        std::unique_ptr<CChangeNotification> c(s->Clone());
        EXPECT_EQ(c->GetSerializationType(), s->GetSerializationType());
        EXPECT_TRUE(*c == *s);
        // Equality and ordering must agree: equal notifications may not sort before each other.
        EXPECT_FALSE(*c < *s);
    }
}

TEST(CChangeNotification, LoggingAndStatics) {
    CZQString text;
    CFolderChangeNotification(1, 2, 3, 4, 5, 6, 7).GetChangeDetailsForLogging(text);
    // Each call replaces the text, as the second result shows. The folder constructor takes no
    // fourth base value, so it logs as 4294967295.
    EXPECT_EQ(text, "[base:1,2,3,4294967295][folder:4,5,6,7]");
    CComputedDataNotification(5, 6, CZQString("x")).GetChangeDetailsForLogging(text);
    // The constructor's second argument, 6, is logged first as the record ID, and its first
    // argument, 5, last. Entity type and change type 29 are supplied by the class itself.
    EXPECT_EQ(text, "[base:6,1668116580,29,5][computed:x]");
    EXPECT_FALSE(CChangeNotification::IsAssignmentChangeType(8));
    EXPECT_TRUE(CChangeNotification::IsAssignmentChangeType(21));
}

TEST(CChangeNotificationList, MoveRangeAndCopyWithoutCoalescingAmongNew) {
    CChangeNotificationList source, target;
    for (uint32_t i = 1; i <= 4; ++i) source.AddNewNotificationToList(i, kDfct, 1, 0);
    // Both bounds are positions and inclusive: records 2 and 3 move, 1 and 4 close up in the
    // source.
    target.MoveNotificationsFromList(source, 2, 3);
    ASSERT_EQ(source.GetCount(), 2u);
    EXPECT_EQ(source.GetNotificationAt(1)->GetRecordID(), 1u);
    EXPECT_EQ(source.GetNotificationAt(2)->GetRecordID(), 4u);
    ASSERT_EQ(target.GetCount(), 2u);
    EXPECT_EQ(target.GetNotificationAt(1)->GetRecordID(), 2u);

    // Notifications of the other list are coalesced with this list only.
    CChangeNotificationList other;
    other.AddNewNotificationToList(2, kDfct, 2, 0);  // absorbed by held type 1
    other.AddNewNotificationToList(new CChangeNotification(9, kDfct, 4, 0));
    other.AddNewNotificationToList(new CChangeNotification(9, kDfct, 9, 0));
    target.AddNewNotificationsToList(&other);
    // Two held, one absorbed, two appended for record 9: 2 + 2 = 4. The other list still has its
    // three, so its notifications are copied, not moved.
    EXPECT_EQ(target.GetCount(), 4u);
    EXPECT_EQ(other.GetCount(), 3u);
}

}  // namespace
