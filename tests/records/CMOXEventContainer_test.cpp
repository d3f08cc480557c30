/*
 * Checks the container that pairs an event with its file and place, and the sorted list of such
 * containers. Make builds one with or without an event; the list puts it in order as it is added,
 * merges whole pages, hands containers out again and goes through a request buffer and back. Cut
 * or overlong buffers must be refused without leaving old containers behind.
 */
#include "records/CMOXEventContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "records/CMOXEventKinds.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

using tmoxtest::Details;

namespace {

// Takes the length from the string itself, so a NUL byte inside would not shorten what is
// compared.
std::string S(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// An eventRecordID of 0 leaves the container without an event. Otherwise the type chooses the
// class of event that is built. The caller owns the result.
CMOXEventContainer* Make(uint32_t firstID, uint32_t eventRecordID, uint32_t fileID, int type = kMOXEventCheckedIn) {
    auto* c = new CMOXEventContainer();
    c->SetFirstID(firstID);
    c->SetFileID(fileID);
    if (eventRecordID != 0) {
        CMOXEvent* e = CMOXEvent::ConstructEventOfType(static_cast<int16_t>(type));
        e->SetDBRecordID(eventRecordID);
        c->SetEvent(e);
    }
    return c;
}

}  // namespace

TEST(CMOXEventContainer, WireFormWithAndWithoutEvent) {
    CMOXEventContainer none;
    none.SetRepository("ML/src");
    CZQReqBuffer b;
    none.WriteMembersToReqBuffer(b);
    short type = 0;
    b.ResetCursor();
    b.GetDetail(&type);
    // A container without an event begins with type -1 in the buffer, which is how the reader
    // knows that no event follows.
    EXPECT_EQ(type, -1);
    b.ResetCursor();
    CMOXEventContainer back;
    // Given an event beforehand, so that the read has to remove it and not merely leave the
    // pointer alone.
    back.SetEvent(new CMOXEvent());
    EXPECT_TRUE(back.ReadMembersFromReqBuffer(b));
    EXPECT_EQ(back.GetEvent(), nullptr);
    EXPECT_EQ(S(back.GetRepository()), "ML/src");

    std::unique_ptr<CMOXEventContainer> with(Make(1, 5, 9, kMOXEventFileRenamed));
    with->SetFileName("a.c");
    CZQReqBuffer w;
    with->WriteMembersToReqBuffer(w);
    w.ResetCursor();
    EXPECT_TRUE(back.ReadMembersFromReqBuffer(w));
    ASSERT_NE(back.GetEvent(), nullptr);
    // The reader must build the class that belongs to the stored type; a plain CMOXEvent would
    // lose what the derived one adds.
    EXPECT_EQ(typeid(*back.GetEvent()), typeid(CMOXEventFileRenamed));
    EXPECT_EQ(back.GetFileID(), 9u);
    EXPECT_EQ(S(back.GetFileName()), "a.c");
}

TEST(CMOXEventContainerList, OrderMergeAndTake) {
    CMOXEventContainerList list;
    list.AddEventContainer(Make(1, 4, 20));
    list.AddEventContainer(Make(1, 4, 10));
    list.AddEventContainer(Make(0, 0, 10));
    ASSERT_EQ(list.GetCount(), 3u);
    // The first ID leads the order, so 0 comes first; the two containers with equal IDs are then
    // ordered by file, 10 before 20.
    EXPECT_EQ(list.FetchEventContainerAt(1)->GetEvent(), nullptr);
    EXPECT_EQ(list.FetchEventContainerAt(2)->GetFileID(), 10u);
    EXPECT_EQ(list.FetchEventContainerAt(3)->GetFileID(), 20u);
    EXPECT_EQ(list.FetchEventContainerAt(4), nullptr);

    CMOXEventContainerList noIds;
    // Set before anything is added, because each add places its container by the comparison in
    // force. With first IDs left out, event 1 comes before event 2 although their first IDs are 5
    // and 1.
    noIds.SetCompareWithoutIds(true);
    noIds.AddEventContainer(Make(1, 2, 7));
    noIds.AddEventContainer(Make(5, 1, 7));
    EXPECT_EQ(noIds.FetchEventContainerAt(1)->GetFirstID(), 5u);

    auto* other = new CMOXEventContainerList();
    other->AddEventContainer(Make(1, 4, 10));  // equal to one held
    other->AddEventContainer(Make(2, 1, 1));
    list.MergeAndDeleteList(other);
    // The pointer is passed by reference and set to null, so the caller cannot use the deleted
    // list. Of its two containers one has a twin here, hence 3 + 1 = 4. A null list is accepted as
    // well.
    EXPECT_EQ(other, nullptr);
    ASSERT_EQ(list.GetCount(), 4u);
    EXPECT_EQ(list.FetchEventContainerAt(4)->GetFirstID(), 2u);
    CMOXEventContainerList* none = nullptr;
    list.MergeAndDeleteList(none);

    // Taking removes the container from the list without deleting it; the caller owns it from then
    // on.
    std::unique_ptr<CMOXEventContainer> taken(list.TakeEventContainerAt(1));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.TakeEventContainerAt(9), nullptr);
}

// Pages merged into one list: sorted, each container once, whether its twin
// is held already or comes in the same page.
TEST(CMOXEventContainerList, MergeKeepsOrderAndDropsTwins) {
    CMOXEventContainerList list;
    for (uint32_t id = 2; id <= 400; id += 2) list.AddEventContainer(Make(id, id, 1));
    auto* page = new CMOXEventContainerList();
    for (uint32_t id = 1; id <= 401; ++id) page->AddEventContainer(Make(id, id, 1));  // the even ones held
    page->AddEventContainer(Make(7, 7, 1));                                              // twin in the page
    list.MergeAndDeleteList(page);
    // The 200 even IDs held and the 402 containers added to the page come down to one for each ID
    // from 1 to 401.
    ASSERT_EQ(list.GetCount(), 401u);
    for (uint32_t i = 1; i <= 401; ++i) ASSERT_EQ(list.FetchEventContainerAt(i)->GetFirstID(), i);
}

TEST(CMOXEventContainerList, ReadSortsAndBoundsCounts) {
    CMOXEventContainerList list;
    list.AddEventContainer(Make(3, 1, 1));
    list.AddEventContainer(Make(1, 1, 1, kMOXEventRollbackChanges));
    list.AddEventContainer(Make(2, 0, 1));
    CZQReqBuffer b;
    EXPECT_TRUE(list.WriteToReqBuffer(b));
    std::string bytes = Details(b);
    // Stored out of order: the reader puts each at its sorted place.
    b.SetUIntAt(CZQReqBuffer::kHeaderSize, 3);
    b.ResetCursor();
    CMOXEventContainerList back;
    EXPECT_TRUE(back.ReadFromReqBuffer(b));
    ASSERT_EQ(back.GetCount(), 3u);
    for (uint32_t i = 1; i <= 3; ++i) EXPECT_EQ(back.FetchEventContainerAt(i)->GetFirstID(), i);

    // Any shorter piece of the buffer must be refused. At most 2 containers may remain, since the
    // third is never complete, and this also shows that the 3 from the good read are dropped.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CZQReqBuffer t;
        t.AddDetail(bytes.data(), static_cast<unsigned>(cut));
        t.ResetCursor();
        EXPECT_FALSE(back.ReadFromReqBuffer(t)) << cut;
        EXPECT_LE(back.GetCount(), 2u);
    }
    CZQReqBuffer hostile;
    // The largest count there is, followed by a single type -1: the read fails and leaves the list
    // empty.
    hostile += 0xFFFFFFFFu;
    hostile += static_cast<short>(-1);
    hostile.ResetCursor();
    EXPECT_FALSE(back.ReadFromReqBuffer(hostile));
    EXPECT_EQ(back.GetCount(), 0u);
}
