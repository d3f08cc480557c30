#include "foundation/records/CVREvent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CRecordLock.h"
#include "foundation/records/CZQSecurityInfo.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/richtext/CCorvaneRecordIdentifier.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

std::string Bytes(const CZQReqBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.GetData()), b.GetLength());
}

TEST(CZQEvent, ExportFormAndDefaults) {
    // The export form leaves out two members (10 bytes) and writes the
    // assigned users sorted, equal ids kept.
    struct Row {
        std::vector<uint32_t> assigned;
        std::vector<uint32_t> sorted;
    } rows[] = {{{5, 2}, {2, 5}}, {{4, 3, 4}, {3, 4, 4}}, {{}, {}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.assigned.size());
        CZQEvent row;
        for (uint32_t id : r.assigned) row.m_assignedUsers.AddUInt32(id);
        CZQReqBuffer full, exported, sorted;
        row.WriteMembersToReqBuffer(full);
        CZQFieldDefMgrSerializationOptions options;
        options.m_exportForm = true;
        row.WriteMembersToReqBuffer(exported, options);
        EXPECT_EQ(full.GetLength(), exported.GetLength() + 10);
        CAdvDynamicArray expected(4);
        for (uint32_t id : r.sorted) expected.AddUInt32(id);
        expected.WriteToReqBuffer(sorted);
        EXPECT_NE(Bytes(exported).find(Bytes(sorted).substr(CZQReqBuffer::kHeaderSize)), std::string::npos);
        EXPECT_EQ(row.m_assignedUsers.GetCount(), r.assigned.size());  // the event's own list unchanged
    }

    CZQEvent e;
    e.m_eventText = "no returns";
    e.m_assignedUsers.AddUInt32(5);
    e.m_assignedUsers.AddUInt32(2);
    CZQReqBuffer full;
    e.WriteMembersToReqBuffer(full);
    // Item kind last, unset.
    uint32_t last = 0;
    std::memcpy(&last, full.GetData() + full.GetLength() - 4, 4);
    EXPECT_EQ(last, 0xFFFFFFFFu);

    e.SetDBRecordID(0x80000000u);
    EXPECT_TRUE(e.IsNewDBRecordID());
    e.m_tempEventID = 44;
    EXPECT_EQ(e.GetIDOfThisEvent(), 44u);
    EXPECT_EQ(e.m_short3, 2);
    e.m_eventTypeID = 2;
    EXPECT_EQ(e.GetEventAssignedToFieldID(), 131078u);

    std::unique_ptr<CVREvent> copy(e.Clone());
    auto* z = dynamic_cast<CZQEvent*>(copy.get());
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->m_assignedUsers.GetCount(), 2u);
    EXPECT_EQ(z->m_tempEventID, 44u);
}

TEST(CVREvent, RemoveUserFromEvent) {
    CZQEvent e;
    e.m_enteredByUserID = 4;
    for (uint32_t u : {3u, 4u, 4u}) e.m_assignedUsers.AddUInt32(u);
    EXPECT_TRUE(e.RemoveUserFromEvent(4, 6));
    EXPECT_EQ(e.m_enteredByUserID, 6u);
    EXPECT_EQ(e.m_assignedUsers.GetUInt32At(2), 6u);
    EXPECT_EQ(e.m_assignedUsers.GetUInt32At(3), 4u);
    EXPECT_FALSE(e.RemoveUserFromEvent(9, 1));
}

TEST(CObjectStatusColumn, EveryColumnKeepsItsIdsSorted) {
    CObjectStatusColumn original;
    original.m_value = 3;
    original.m_ids.AddUInt32(7);
    original.m_ids.AddUInt32(2);
    EXPECT_EQ(original.m_ids.GetUInt32At(1), 2u);

    // Ids read later come in wire order 9, 5.
    CObjectStatusColumn sent;
    sent.m_value = 4;
    sent.m_ids.SetKeepSorted(false);
    sent.m_ids.AddUInt32(9);
    sent.m_ids.AddUInt32(5);
    CZQReqBuffer b;
    sent.WriteToReqBuffer(b);

    CObjectStatusColumn copied(original);
    ASSERT_EQ(copied.m_ids.GetCount(), 2u);
    EXPECT_EQ(copied.m_ids.GetUInt32At(1), 2u);
    EXPECT_EQ(copied.m_ids.GetUInt32At(2), 7u);
    CObjectStatusColumn assigned;
    assigned = original;
    for (CObjectStatusColumn* c : {&copied, &assigned}) {
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        ASSERT_TRUE(c->ReadFromReqBuffer(b));
        EXPECT_EQ(c->m_value, 4u);
        ASSERT_EQ(c->m_ids.GetCount(), 2u);
        EXPECT_EQ(c->m_ids.GetUInt32At(1), 5u);
        EXPECT_EQ(c->m_ids.GetUInt32At(2), 9u);
        c->m_ids.AddUInt32(1);
        EXPECT_EQ(c->m_ids.GetUInt32At(1), 1u);
    }
}

TEST(CRecordLock, WireFormAndSessions) {
    CZQReqBuffer b;
    CRecordLock().WriteToReqBuffer(b);
    ASSERT_EQ(b.GetLength(), CZQReqBuffer::kHeaderSize + CRecordLock::kWireSize);
    const uint8_t* d = b.GetData() + CZQReqBuffer::kHeaderSize;
    for (int i = 0; i < 12; ++i) EXPECT_EQ(d[i], 0xFF);
    EXPECT_EQ(d[12] | d[13] | d[14] | d[15] | d[16], 0);

    CRecordLockList locks;
    const uint32_t scbr = ZQFourCC("scbr");
    locks.AddNewLockToList(new CRecordLock(5, scbr, 7, 9));
    locks.AddNewLockToList(new CRecordLock(6, scbr, 7, 8));
    locks.AddNewLockToList(new CRecordLock(7, scbr, 7, 9));
    EXPECT_TRUE(locks.DoesUserSessionHaveLock(5, scbr, 9));
    EXPECT_FALSE(locks.DoesUserSessionHaveLock(5, scbr, 8));
    EXPECT_TRUE(locks.GetLockAt(1)->GetLockTime().IsDateTimeSet());

    CCorvaneRecordIdentifierList ids;
    ids.AddRecordIdentifier(scbr, 6, 0, 0, 0, 0);
    CRecordLockList found;
    locks.FindLocksForItems(ids, found);
    ASSERT_EQ(found.GetCount(), 1u);
    EXPECT_EQ(found.GetLockAt(1)->GetSessionID(), 8u);

    locks.RemoveAllLocksForUserSession(9, nullptr);
    ASSERT_EQ(locks.GetCount(), 1u);
    EXPECT_EQ(locks.GetLockAt(1)->GetSessionID(), 8u);
}

TEST(CZQSecurityInfoList, ActionsAndPasswords) {
    CZQSecurityInfoList list;
    EXPECT_FALSE(list.IsActionAllowed(3));
    list.AddEntry(new CZQSecurityInfo(3, true));
    list.AddEntry(new CZQSecurityInfo(3, false));
    EXPECT_TRUE(list.IsActionAllowed(3));
    std::unique_ptr<CZQSecurityInfoList> copy(list.Clone());
    EXPECT_EQ(copy->GetCount(), 2u);

    EXPECT_EQ(CPermissions(0xFFFFFFFFu).GetBits(), 0x7FFFu);
    COldPasswordList old;
    CVRDateTime when;
    when.SetWithCurrentDateTime();
    when.IncrementByDays(-3);
    old.AddOldPassword(CZQString("Secret"), when);
    int days = -1;
    EXPECT_TRUE(old.PasswordPreviouslyUsed(CZQString("sECRET"), days));
    EXPECT_EQ(days, 3);
    EXPECT_FALSE(old.PasswordPreviouslyUsed(CZQString("other"), days));
    EXPECT_EQ(days, 0);
}

}  // namespace
