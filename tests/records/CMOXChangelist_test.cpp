#include "records/CMOXChangelist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

namespace {

const int16_t kAllTypes[] = {1, 2, 3, 5, 8, 12, 13};

CMOXChangelistEvent* MakeEvent(int16_t type, const char* repository, const char* name, uint32_t eventID) {
    CMOXChangelistEvent* e = CMOXChangelistEvent::ConstuctChangelistEventOfType(type);
    e->m_branch = "Dev";
    e->m_repository = repository;
    e->m_name = name;
    e->m_computer = "host";
    e->m_eventID = eventID;
    e->m_repositoryID = eventID + 100;
    e->m_fileID = eventID + 200;
    e->SetComment(CZQString("comment ") += static_cast<int>(type));
    return e;
}

CMOXChangelist* MakeChangelist(uint32_t id, const char* name) {
    auto* c = new CMOXChangelist();
    c->SetDBRecordID(id);
    c->m_name = name;
    return c;
}

std::string Bytes(const CZQReqBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.GetData()) + CZQReqBuffer::kHeaderSize,
                       b.GetLength() - CZQReqBuffer::kHeaderSize);
}

}  // namespace

TEST(CMOXChangelistEvent, EveryKindRoundTripsThroughTheList) {
    CMOXChangelistEventList list;
    uint32_t id = 1;
    for (int16_t type : kAllTypes) {
        CMOXChangelistEvent* e = MakeEvent(type, "Proj/src", "a.c", id++);
        ASSERT_NE(e, nullptr) << type;
        EXPECT_EQ(e->GetType(), type);
        EXPECT_NE(e->GetNameForEventType(), nullptr);
        ASSERT_TRUE(list.AddEvent(e));
    }
    auto* add = static_cast<CMOXChangelistAddEvent*>(list.FetchEventAtNonConst(1));
    add->m_localFilePath = "/home/u/work/a.c";
    add->m_checkOutAfterAdd = true;
    auto* remove = static_cast<CMOXChangelistRemoveEvent*>(list.FetchEventAtNonConst(2));
    remove->m_forceRecursive = true;
    auto* attach = new CMOXAttachAction(CZQString("Dev::Proj/src/a.c"), 4);
    list.FetchEventAtNonConst(4)->m_attachActions.AddAttachActionToList(attach);

    CZQReqBuffer buffer;
    ASSERT_TRUE(list.WriteToReqBuffer(buffer));
    buffer.ResetCursor();
    CMOXChangelistEventList back;
    ASSERT_TRUE(back.ReadFromReqBuffer(buffer));
    EXPECT_EQ(buffer.GetRemaining(), 0u);
    ASSERT_EQ(back.GetCount(), 7u);
    for (uint32_t i = 1; i <= 7; ++i) {
        const CMOXChangelistEvent* a = list.FetchEventAt(i);
        const CMOXChangelistEvent* b = back.FetchEventAt(i);
        EXPECT_TRUE(a->Compare(b)) << i;  // same order, same kind, same ids
        EXPECT_TRUE(a->GetComment() == b->GetComment()) << i;
        std::unique_ptr<CMOXChangelistEvent> clone(b->Clone());
        EXPECT_TRUE(clone->Compare(a)) << i;
    }
    EXPECT_TRUE(static_cast<const CMOXChangelistAddEvent*>(back.FetchEventAt(1))->m_localFilePath ==
                "/home/u/work/a.c");
    EXPECT_TRUE(static_cast<const CMOXChangelistAddEvent*>(back.FetchEventAt(1))->m_checkOutAfterAdd);
    EXPECT_TRUE(static_cast<const CMOXChangelistRemoveEvent*>(back.FetchEventAt(2))->m_forceRecursive);
    EXPECT_EQ(back.FetchEventAt(4)->m_attachActions.GetCount(), 1u);
    EXPECT_EQ(back.GetChangelistEventByID(3), back.FetchEventAt(3));
    EXPECT_EQ(back.GetChangelistEventByID(99), nullptr);
    EXPECT_TRUE(back.ContainsAddOrCheckInEvent());
}

TEST(CMOXChangelistEvent, NamesCommentsAndUnknownTypes) {
    struct Row {
        int16_t type;
        const char* name;
    } rows[] = {{1, "Add"},   {2, "Remove"},           {3, "Rename"}, {5, "Check In"},
                {8, "Create Repository"}, {12, "Copy"}, {13, "Move"}};
    for (const Row& r : rows) EXPECT_STREQ(CMOXChangelistEvent::GetNameForEventType(r.type), r.name);
    for (int16_t t : {0, 4, 6, 7, 9, 14, -1}) {
        EXPECT_EQ(CMOXChangelistEvent::GetNameForEventType(t), nullptr) << t;
        EXPECT_EQ(CMOXChangelistEvent::ConstuctChangelistEventOfType(t), nullptr) << t;
    }
    CMOXChangelistAddEvent add;
    add.SetComment(CZQString("first"));
    EXPECT_TRUE(add.GetComment() == "first");
    EXPECT_TRUE(add.CMOXAddEventOptions::GetComment() == "first");
}

TEST(CMOXChangelistEvent, AttachByteAndCheckInLayout) {
    CMOXChangelistCheckInEvent e;
    e.m_localFilePath = "p";
    CZQReqBuffer plain;
    e.CMOXChangelistEvent::WriteToReqBuffer(plain);
    // Five empty strings, one 0 byte, four ids.
    EXPECT_EQ(plain.GetDetailLength(), 5u * 4 + 1 + 16);
    EXPECT_EQ(Bytes(plain)[20], '\0');

    e.m_attachActions.AddAttachActionToList(new CMOXAttachAction());
    e.m_attachActions.AddAttachActionToList(new CMOXAttachAction());
    CZQReqBuffer withActions;
    e.CMOXChangelistEvent::WriteToReqBuffer(withActions);
    CZQReqBuffer actions;
    e.m_attachActions.WriteMembersToReqBuffer(actions);
    EXPECT_EQ(Bytes(withActions)[20], '\1');
    EXPECT_EQ(Bytes(withActions).substr(21, actions.GetDetailLength()), Bytes(actions));

    // List with one check-in: count, int16 type 5, common part, options, path.
    CMOXChangelistEventList list;
    list.AddEvent(e.Clone());
    CZQReqBuffer whole;
    list.WriteToReqBuffer(whole);
    CZQReqBuffer options;
    e.CMOXCheckInEventOptions::WriteToReqBuffer(options);
    std::string expect = std::string("\1\0\0\0\5\0", 6) + Bytes(withActions) + Bytes(options) + std::string("\1\0\0\0p", 5);
    EXPECT_EQ(Bytes(whole), expect);
}

TEST(CMOXChangelistEventList, UnknownTypeSkippedAndHostileCounts) {
    CZQReqBuffer buffer;
    buffer += 3;
    buffer += static_cast<short>(4);  // no kind: nothing more for this entry
    std::unique_ptr<CMOXChangelistEvent> e(MakeEvent(13, "R", "n", 1));
    buffer += static_cast<short>(13);
    e->WriteToReqBuffer(buffer);
    buffer += static_cast<short>(99);
    buffer.ResetCursor();
    CMOXChangelistEventList list;
    EXPECT_TRUE(list.ReadFromReqBuffer(buffer));
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.FetchEventAt(1)->GetType(), 13);

    CMOXChangelistEventList l;
    tmoxtest::ExpectHostileCountsRefused(
        l,
        [](CZQReqBuffer& b) {
            b += static_cast<short>(5);
            b += 7u;
        },
        {100000});
}

TEST(CMOXChangelist, RoundTripOrderAndCopy) {
    std::unique_ptr<CMOXChangelist> c(MakeChangelist(12, "Fix"));
    c->m_branch = "Dev";
    c->m_user = "ann";
    c->m_computer = "host";
    c->m_pending = false;
    c->m_date.SetDateTime(2021, 3, 4, 5, 6, 7);
    c->m_furtherID = 3;
    c->m_codeReviewID = 44;
    // Events in an order that is not sorted by anything: it must survive.
    uint32_t ids[] = {9, 2, 7, 1, 5};
    int16_t types[] = {13, 1, 5, 2, 3};
    for (int i = 0; i < 5; ++i) c->AddEventToList(MakeEvent(types[i], "P", "f", ids[i]));
    c->InsertEventInList(MakeEvent(8, "P", "new", 3), 1);
    auto* action = new CMOXAttachAction(CZQString("Dev::P/f"), 1);
    action->SetChangelistID(12);
    c->m_attachActions.AddAttachActionToList(action);

    std::unique_ptr<CMOXChangelist> copy(c->Clone());
    ASSERT_EQ(copy->GetEventCount(), 6u);
    uint32_t expect[] = {3, 9, 2, 7, 1, 5};
    for (uint32_t i = 1; i <= 6; ++i) EXPECT_EQ(copy->GetEventAt(i)->m_eventID, expect[i - 1]) << i;
    EXPECT_EQ(copy->GetEventAt(7), nullptr);
    EXPECT_TRUE(copy->m_name == "Fix");
    EXPECT_FALSE(copy->m_pending);
    EXPECT_TRUE(copy->m_date == c->m_date);
    EXPECT_EQ(copy->m_codeReviewID, 44u);
    EXPECT_EQ(copy->m_furtherID, 3u);
    EXPECT_EQ(copy->m_attachActions.GetCount(), 1u);
    EXPECT_EQ(copy->GetDBRecordID(), 12u);

    // CopyFrom replaces, never appends.
    copy->CopyFrom(*c);
    EXPECT_EQ(copy->GetEventCount(), 6u);
    EXPECT_EQ(copy->m_attachActions.GetCount(), 1u);

    // No attach actions: the list form is an int32 0.
    CMOXChangelist empty;
    CZQReqBuffer b;
    empty.WriteMembersToReqBuffer(b);
    EXPECT_EQ(b.GetDetailLength(), 6u + 16 + 1 + 9 + 4 + 4 + 4 + 4 + 4 + 4);

    CMOXAttachActionList pool;
    for (uint32_t id : {12u, 5u, 12u}) {
        auto* a = new CMOXAttachAction(id, 1, CZQString("M"));
        pool.AddAttachActionToList(a);
    }
    empty.SetDBRecordID(12);
    empty.AddDefectAttachesForThisChangelistFromList(pool);
    EXPECT_EQ(empty.m_attachActions.GetCount(), 2u);

    CMOXChangelistCheckInEvent ev;
    ev.m_branch = "Dev";
    ev.m_repository = "P";
    ev.m_name = "f";
    CMOXAttachActionList files;
    files.AddAttachActionToList(new CMOXAttachAction(CZQString("Dev::P/f"), 1));
    files.AddAttachActionToList(new CMOXAttachAction(CZQString("Dev::P/F"), 2));
    ev.AddDefectAttachesForThisFileFromList(files);
    ASSERT_EQ(ev.m_attachActions.GetCount(), 1u);
    EXPECT_EQ(ev.m_attachActions.GetAttachAction(1)->m_itemRecordID, 1u);
}

TEST(CMOXChangelistList, FileLookupRules) {
    CMOXChangelistList list;
    CMOXChangelist* c = MakeChangelist(1, "one");
    c->AddEventToList(MakeEvent(1, "Proj/src", "A.C", 1));
    auto* remove = static_cast<CMOXChangelistRemoveEvent*>(MakeEvent(2, "Proj", "lib", 2));
    remove->m_forceRecursive = true;
    c->AddEventToList(remove);
    c->AddEventToList(MakeEvent(2, "Proj", "doc", 3));
    list.AddChangelist(c);

    struct Row {
        const char* repository;
        const char* name;
        bool caseSensitive;
        bool held;
    } rows[] = {
        {"Proj/src", "A.C", true, true},     {"Proj/src", "a.c", false, true},   {"Proj/src", "a.c", true, false},
        {"Proj/lib/x", "any", true, true},   {"PROJ/LIB/x", "any", true, true},  {"Proj", "lib", true, true},
        {"Proj/doc/x", "any", false, false}, {"Proj", "doc", true, true},        {"Proj", "DOC", true, false},
        // A recursive remove holds what lies below the removed item, not a
        // sibling whose name only begins the same.
        {"Proj/lib", "any", true, true},     {"Proj/library", "any", true, false}, {"Proj/lib2/x", "any", false, false},
    };
    const CMOXChangelistList& clist = list;
    for (const Row& r : rows) {
        EXPECT_EQ(clist.IsFileInChangelistList(CZQString(r.repository), CZQString(r.name), r.caseSensitive), r.held)
            << r.repository << " " << r.name << " " << r.caseSensitive;
    }
    EXPECT_TRUE(list.IsFileInChangelistList(CZQString("/Proj/src/a.c"), false));
    EXPECT_FALSE(list.IsFileInChangelistList(CZQString("/Proj/src/a.c"), true));
    EXPECT_TRUE(list.IsFileInChangelistList(CZQString("Proj/src/A.C/"), true) == false);
    EXPECT_EQ(list.IsFileInChangelistList(CZQString("Proj"), CZQString("doc"), true), c);
}

TEST(CMOXChangelistList, IdsDuplicatesSortAndWire) {
    CMOXChangelistList list;
    CMOXChangelist* first = MakeChangelist(0, "zeta");
    ASSERT_TRUE(list.AddChangelistAndSetRecordID(first));
    EXPECT_EQ(first->GetDBRecordID(), 1u);
    CMOXChangelist* second = MakeChangelist(0, "Alpha");
    ASSERT_TRUE(list.AddChangelistAndSetRecordID(second));
    EXPECT_EQ(second->GetDBRecordID(), 2u);
    EXPECT_FALSE(list.AddChangelistAndSetRecordID(nullptr));
    EXPECT_EQ(list.GetNextAvailableRecordIdForSavingOff(), 3u);

    CMOXChangelistList dup;
    dup.AddChangelist(MakeChangelist(3, "Fix"));
    dup.AddChangelist(MakeChangelist(7, "Fix"));
    bool duplicate = false;
    EXPECT_EQ(dup.FetchChangelistByIDCheckingForDuplicateNames(7, CZQString("Fix"), duplicate), nullptr);
    EXPECT_TRUE(duplicate);
    EXPECT_EQ(dup.FetchChangelistByIDCheckingForDuplicateNames(3, CZQString("Fix"), duplicate),
              dup.FetchChangelistAt(1));
    EXPECT_TRUE(duplicate);
    EXPECT_NE(dup.FetchChangelistByIDCheckingForDuplicateNames(7, CZQString("fix"), duplicate), nullptr);
    EXPECT_FALSE(duplicate);

    list.AddChangelist(MakeChangelist(9, "beta"));
    list.Sort();
    EXPECT_TRUE(list.FetchChangelistAt(1)->m_name == "Alpha");
    EXPECT_TRUE(list.FetchChangelistAt(2)->m_name == "beta");
    EXPECT_TRUE(list.FetchChangelistAt(3)->m_name == "zeta");

    ASSERT_TRUE(list.AddChangelistListToList(&dup));
    EXPECT_EQ(dup.GetCount(), 0u);
    EXPECT_EQ(list.GetCount(), 5u);

    std::unique_ptr<CMOXChangelistList> clone(list.Clone());
    ASSERT_EQ(clone->GetCount(), 5u);
    EXPECT_EQ(clone->FetchChangelistAt(5)->GetDBRecordID(), 7u);

    tmoxtest::ExpectHostileCountsRefused(*clone, [](CZQReqBuffer& b) { b += 5u; });
}

TEST(CMOXChangelist, NonEmptyIssueListsTheCoreCannotReadFail) {
    CMOXChangelist c;
    CZQReqBuffer buffer;
    c.WriteMembersToReqBuffer(buffer);
    // Patch the fix action count (after base 6, four empty strings, byte,
    // date-time and the empty event list) to 1.
    ASSERT_TRUE(buffer.SetUIntAt(CZQReqBuffer::kHeaderSize + 6 + 16 + 1 + 9 + 4, 1));
    buffer.ResetCursor();
    CMOXChangelist back;
    EXPECT_FALSE(back.ReadMembersFromReqBuffer(buffer));
    EXPECT_EQ(back.m_fixActions.GetCount(), 0u);
}

TEST(CMOXCommitChangelistResultList, RoundTripAndNullList) {
    CMOXCommitChangelistResultList list;
    for (int i = 0; i < 3; ++i) {
        auto* r = new CMOXCommitChangelistResult();
        r->m_item = "item";
        r->m_item += i;
        r->m_resultKind = static_cast<int16_t>(i + 2);
        r->m_commandStatus = static_cast<uint8_t>(i);
        r->m_getAgain = i == 1;
        r->m_archiveID = 100u + i;
        list.AddCommitResult(r);
    }
    list.m_mainlineName = "Main";
    list.m_changelistID = 6;
    std::unique_ptr<CMOXCommitChangelistResultList> copy(list.Clone());
    ASSERT_EQ(copy->GetCount(), 3u);
    for (uint32_t i = 1; i <= 3; ++i) {
        EXPECT_TRUE(copy->FetchCommitResultAt(i)->m_item == list.FetchCommitResultAt(i)->m_item);
        EXPECT_EQ(copy->FetchCommitResultAt(i)->m_archiveID, 99u + i);
    }
    EXPECT_TRUE(copy->FetchCommitResultAt(2)->m_getAgain);
    EXPECT_TRUE(copy->m_mainlineName == "Main");
    EXPECT_EQ(copy->m_changelistID, 6u);

    CZQReqBuffer nullList;
    CMOXCommitChangelistResultList::WriteToReqBuffer(nullptr, nullList);
    EXPECT_EQ(nullList.GetDetailLength(), 4u);
    nullList.ResetCursor();
    EXPECT_FALSE(copy->ReadFromReqBuffer(nullList));
    EXPECT_EQ(copy->GetCount(), 0u);
    EXPECT_EQ(copy->m_changelistID, 6u);
}
