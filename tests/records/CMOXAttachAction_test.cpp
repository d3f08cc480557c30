#include "records/CMOXAttachAction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

namespace {

std::string S(const CZQString* s) { return s ? std::string(s->GetSafeStringPtr(), s->GetLength()) : "<null>"; }

CMOXAttachAction* MakeAction(uint32_t dbID, uint32_t kind, uint32_t item, uint32_t changelist, const char* mainline,
                             const char* file) {
    auto* a = new CMOXAttachAction(CZQString(file), static_cast<int32_t>(item));
    a->m_trackerDatabase.SetDBRecordID(dbID);
    a->m_itemKind = kind;
    a->m_changelistID = changelist;
    a->m_mainline = mainline;
    return a;
}

}  // namespace

TEST(CMOXAttachAction, QualifiedNameSplitsAtFirstSeparator) {
    struct Row {
        const char* qualified;
        const char* branch;
        const char* repository;
        const char* file;
    } rows[] = {
        {"Dev::Proj/src/a.c", "Dev", "Proj/src", "a.c"},
        {"A::B::c", "A", "", "B::c"},
        {"A::B/x::c", "A", "B", "x::c"},
        {"Proj/src/a.c", "<null>", "<null>", "<null>"},
    };
    for (const Row& r : rows) {
        CMOXAttachAction a(CZQString(r.qualified), 1);
        std::unique_ptr<CZQString> b(a.GetBranchName()), p(a.GetRepositoryName()), f(a.GetFileName());
        EXPECT_EQ(S(b.get()), r.branch) << r.qualified;
        EXPECT_EQ(S(p.get()), r.repository) << r.qualified;
        EXPECT_EQ(S(f.get()), r.file) << r.qualified;
    }
}

TEST(CMOXAttachAction, RoundTripKeepsEveryField) {
    CMOXAttachAction a(42u, 17, CZQString("Main"));
    a.m_itemKind = CMOXAttachAction::kItemKindTestCase;
    a.m_itemNumber = -5;
    a.m_trackerDatabase.SetDBRecordID(9);
    a.m_trackerDatabase.SetZQDatabaseName("tracker");
    a.m_trackerUserName = "u";
    a.m_trackerPassword = "p";
    a.m_qualifiedFileName = "Dev::x/y";
    a.m_version = 3;
    a.m_timestamp.SetDateTime(2020, 1, 2, 3, 4, 5);
    a.m_comment = "c";
    a.m_attachmentID = 77;
    a.m_eventID = 8;
    CZQReqBuffer buffer;
    a.WriteMembersToReqBuffer(buffer);
    buffer.ResetCursor();
    CMOXAttachAction b;
    ASSERT_TRUE(b.ReadMembersFromReqBuffer(buffer));
    EXPECT_EQ(buffer.GetRemaining(), 0u);
    EXPECT_EQ(b.m_itemKind, a.m_itemKind);
    EXPECT_EQ(b.m_itemRecordID, 17u);
    EXPECT_EQ(b.m_itemNumber, -5);
    EXPECT_EQ(b.m_trackerDatabase.GetDBRecordID(), 9u);
    EXPECT_TRUE(b.m_trackerDatabase.GetZQDatabaseName() == "tracker");
    EXPECT_TRUE(b.m_qualifiedFileName == "Dev::x/y");
    EXPECT_EQ(b.m_version, 3);
    EXPECT_TRUE(b.m_timestamp == a.m_timestamp);
    EXPECT_TRUE(b.m_mainline == "Main");
    EXPECT_EQ(b.m_changelistID, 42u);
    EXPECT_TRUE(b.m_changelistAttach);
    EXPECT_EQ(b.m_attachmentID, 77u);
    EXPECT_EQ(b.m_eventID, 8u);

    // An action with no tracker database still writes that record's whole form.
    CZQReqBuffer empty;
    CMOXAttachAction().WriteMembersToReqBuffer(empty);
    CZQReqBuffer dbOnly;
    CMOXZQDatabaseConfiguration().WriteMembersToReqBuffer(dbOnly);
    EXPECT_EQ(empty.GetDetailLength(), 12 + dbOnly.GetDetailLength() + 3 * 4 + 4 + 9 + 2 * 4 + 4 + 1 + 8);
}

TEST(CMOXAttachActionList, UniqueFilterAndIndexes) {
    CMOXAttachActionList list;
    EXPECT_FALSE(list.AddAttachActionToList(nullptr));
    ASSERT_TRUE(list.AddAttachActionToListIfUnique(MakeAction(1, 0x64666374u, 5, 7, "M", "B::f")));
    auto dup = std::unique_ptr<CMOXAttachAction>(MakeAction(1, 0x64666374u, 5, 7, "M", "B::f"));
    dup->m_comment = "other comment";
    EXPECT_FALSE(list.AddAttachActionToListIfUnique(dup.get()));
    EXPECT_TRUE(list.AddAttachActionToListIfUnique(MakeAction(1, 0x64666374u, 5, 0, "M", "B::f")));
    EXPECT_TRUE(list.AddAttachActionToListIfUnique(MakeAction(1, 0x64666374u, 6, 7, "M", "B::f")));
    EXPECT_EQ(list.GetAttachAction(0), nullptr);
    EXPECT_EQ(list.GetAttachAction(4), nullptr);
    EXPECT_FALSE(list.AddCommentToAttachAction(0, CZQString("x")));
    EXPECT_TRUE(list.AddFixedRevToAttachAction(3, 9));
    EXPECT_EQ(list.GetAttachAction(3)->m_version, 9);

    CMOXZQDatabaseConfiguration db;
    db.SetDBRecordID(1);
    EXPECT_EQ(list.FindAttachAction(db, 0x64666374u, 6), list.GetAttachAction(3));
    EXPECT_EQ(list.FindAttachAction(db, 0x72716D74u, 6), nullptr);

    list.FilterForChangelist(7);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAttachAction(1)->m_itemRecordID, 5u);
    EXPECT_EQ(list.GetAttachAction(2)->m_itemRecordID, 6u);

    std::unique_ptr<CMOXAttachActionList> copy(list.Clone());
    ASSERT_EQ(copy->GetCount(), 2u);
    EXPECT_EQ(copy->GetAttachAction(2)->m_version, 9);
}

TEST(CMOXAttachActionList, HostileCountsReadBoundedAndFail) {
    CMOXAttachActionList list;
    tmoxtest::ExpectHostileCountsRefusedBy([&list](CZQReqBuffer& b) { return list.ReadMembersFromReqBuffer(b); },
                                           [&list]() { return list.GetCount(); },
                                           [](CZQReqBuffer& b) { b += 1u; },  // a few bytes only
                                           {-7, 1000000});
    CZQReqBuffer buffer;
    CMOXAttachActionList::WriteMembersToReqBuffer(nullptr, buffer);
    buffer.ResetCursor();
    int count = 0;
    buffer.GetDetail(&count);
    EXPECT_EQ(count, -1);
}

TEST(CMOXArchiveObjLocationDataList, SortedByBranchIdWithHeader) {
    CMOXArchiveObjLocationDataList list;
    for (uint32_t id : {30u, 10u, 0xFFFFFFF0u, 20u}) {
        auto* l = new CMOXArchiveObjLocationData();
        l->m_branchID = id;
        l->m_branchFileID = id + 1;
        l->m_branchRepositoryID = id + 2;
        l->m_fileName = "f";
        ASSERT_TRUE(list.AddArchiveObjLocationDataToList(l));
    }
    EXPECT_FALSE(list.AddArchiveObjLocationDataToList(nullptr));
    EXPECT_EQ(list.FetchArchiveObjLocationDataAt(1)->m_branchID, 10u);
    EXPECT_EQ(list.FetchArchiveObjLocationDataAt(4)->m_branchID, 0xFFFFFFF0u);
    ASSERT_NE(list.FindByBranchId(20), nullptr);
    EXPECT_EQ(list.FindByBranchId(25), nullptr);
    EXPECT_EQ(list.LinearSearchForBranchFileId(31)->m_branchID, 30u);
    EXPECT_EQ(list.LinearSearchForBranchRepoId(12)->m_branchID, 10u);

    list.m_headerValue = 5;
    list.m_headerByte = 1;
    CZQReqBuffer buffer;
    list.WriteToReqBuffer(buffer);
    buffer.ResetCursor();
    CMOXArchiveObjLocationDataList back;
    ASSERT_TRUE(back.ReadFromReqBuffer(buffer));
    EXPECT_EQ(back.m_headerValue, 5u);
    EXPECT_EQ(back.m_headerByte, 1u);
    ASSERT_EQ(back.GetCount(), 4u);
    EXPECT_EQ(back.FindByBranchId(30)->m_branchFileID, 31u);

    CZQReqBuffer hostile;
    hostile += 1u;
    hostile += static_cast<unsigned char>(0);
    hostile += 0xFFFFFFFFu;
    hostile.ResetCursor();
    CMOXArchiveObjLocationDataList none;
    EXPECT_FALSE(none.ReadFromReqBuffer(hostile));
    EXPECT_EQ(none.GetCount(), 0u);
}
