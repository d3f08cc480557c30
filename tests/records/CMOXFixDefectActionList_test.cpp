/*
 * Checks the fix actions, permissions and external issue attachments that travel with a
 * changelist: their wire form, their deep copies, and lookup and removal by connection and item
 * number. NewAction and NewAttachment return raw records, which go either into a list or into a
 * unique_ptr. The wire tests write to a buffer, reset its cursor and read from it, and the last
 * one runs a whole changelist with nested records through this path.
 */
#include "records/CMOXFixDefectActionList.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXChangelist.h"

namespace {

// The record ID is ten times the item number, so code that confuses the two finds the wrong value.
// Without an event m_event stays null.
CMOXFixDefectAction* NewAction(const char* connection, int32_t number, bool withEvent) {
    auto* a = new CMOXFixDefectAction();
    a->m_itemRecordID = number * 10;
    a->m_itemNumber = number;
    a->m_connection.SetConnectionName(connection);
    if (withEvent) {
        a->m_event = std::make_unique<CZQEvent>();
        a->m_event->m_itemKind = 0x64666374u;
    }
    return a;
}

CMOXExternalIssueAttachment* NewAttachment(const char* connection, const char* issue) {
    auto* a = new CMOXExternalIssueAttachment();
    a->m_connectionName = connection;
    a->m_issueID = issue;
    return a;
}

}  // namespace

TEST(CMOXFixDefectActionList, AbsentListAndAppendingReads) {
    CZQReqBuffer none;
    // The static form accepts a null list and writes just 4 bytes to mark it as absent.
    CMOXFixDefectActionList::WriteMembersToReqBuffer(nullptr, none);
    EXPECT_EQ(none.GetDetailLength(), 4u);
    none.ResetCursor();
    CMOXFixDefectActionList actions;
    actions.AddFixDefectActionToList(NewAction("c", 1, false));
    // An absent list reads as false and leaves the action already held in place.
    EXPECT_FALSE(actions.ReadMembersFromReqBuffer(none));
    EXPECT_EQ(actions.GetCount(), 1u);

    CMOXFixDefectActionList two;
    two.AddFixDefectActionToList(NewAction("c", 2, true));
    two.AddFixDefectActionToList(NewAction("d", 3, false));
    CZQReqBuffer b;
    ASSERT_TRUE(two.WriteMembersToReqBuffer(b));
    b.ResetCursor();
    ASSERT_TRUE(actions.ReadMembersFromReqBuffer(b));
    ASSERT_EQ(actions.GetCount(), 3u);  // appended after the one held
    EXPECT_EQ(actions.GetFixDefectAction(2)->m_itemNumber, 2);
    ASSERT_TRUE(actions.GetFixDefectAction(2)->m_event != nullptr);
    EXPECT_EQ(actions.GetFixDefectAction(2)->m_event->m_itemKind, 0x64666374u);
    EXPECT_EQ(actions.GetFixDefectAction(3)->m_event, nullptr);
    // Positions run from 1 to the count; 0 and 4 are just outside a list of three and give null.
    EXPECT_EQ(actions.GetFixDefectAction(0), nullptr);
    EXPECT_EQ(actions.GetFixDefectAction(4), nullptr);
}

TEST(CMOXFixDefectActionList, NoEventDeletesTheHeldEventAndCopiesAreDeep) {
    std::unique_ptr<CMOXFixDefectAction> with(NewAction("c", 1, true));
    std::unique_ptr<CMOXFixDefectAction> without(NewAction("c", 1, false));
    CZQReqBuffer b;
    without->WriteMembersToReqBuffer(b);
    b.ResetCursor();
    // The buffer says there is no event, so the one held before must go; otherwise the record
    // would mix old and new data.
    ASSERT_TRUE(with->ReadMembersFromReqBuffer(b));
    EXPECT_EQ(with->m_event, nullptr);

    std::unique_ptr<CMOXFixDefectAction> source(NewAction("c", 5, true));
    CMOXFixDefectAction copy(*source);
    ASSERT_TRUE(copy.m_event != nullptr);
    // Different addresses show that the copy has an event of its own, independent of the source's
    // lifetime.
    EXPECT_NE(copy.m_event.get(), source->m_event.get());
    copy = copy;  // self-assignment changes nothing
    EXPECT_EQ(copy.m_itemNumber, 5);
    // NewAction does not set this field, so the value is the default, carried through the copy.
    EXPECT_EQ(copy.m_trailingValue, 0xFFFFFFFFu);
}

TEST(CMOXFixDefectActionList, LookupsFindTheFirstAndRemovalKeepsTheElement) {
    CMOXFixDefectActionList list;
    CMOXFixDefectAction* first = NewAction("Conn", 7, false);
    list.AddFixDefectActionToList(first);
    list.AddFixDefectActionToList(NewAction("Conn", 7, false));
    // Null is refused and not counted: after one of the two actions is removed below, the count is
    // 1.
    EXPECT_FALSE(list.AddFixDefectActionToList(nullptr));
    EXPECT_EQ(list.GetFixDefectAction(CZQString("Conn"), 7), first);
    EXPECT_EQ(list.GetFixDefectAction(CZQString("conn"), 7), nullptr);  // byte for byte
    // The ID is taken from the connection set by name, to try the lookup that goes by ID instead
    // of name.
    const uint32_t id = first->m_connection.GetDBRecordID();
    EXPECT_EQ(list.GetFixDefectAction(id, 7), first);
    // Removal takes the first match out without deleting it and hands ownership to the caller. The
    // second action with the same key stays.
    std::unique_ptr<CMOXFixDefectAction> removed(list.RemoveFixDefectAction(CZQString("Conn"), 7));
    EXPECT_EQ(removed.get(), first);
    EXPECT_EQ(list.GetCount(), 1u);

    CMOXFixDefectActionList target;
    target.AddFixDefectActionToList(NewAction("x", 1, false));
    target.AddFixDefectActionToList(NewAction("y", 2, false));
    // Clone empties its target first: two actions before, one after.
    list.Clone(target);
    ASSERT_EQ(target.GetCount(), 1u);
    // Cloning a list onto itself must not empty it, although the target is normally cleared first.
    list.Clone(list);
    EXPECT_EQ(list.GetCount(), 1u);
}

TEST(CMOXFixDefectAllowedList, PermissionRoundTripWithDropdowns) {
    CMOXFixDefectAllowedList list;
    auto* allowed = new CMOXFixDefectAllowed();
    // A negative number makes the sign count: the lookups below find -4 but not 4.
    allowed->m_itemNumber = -4;
    allowed->m_connectionName = "Conn";
    allowed->m_allowed = true;
    // The dropdown list is empty but present, and the clone has to keep that apart from null.
    allowed->m_fieldDropdowns = std::make_unique<CListOfFieldDropdownList>();
    list.AddFixDefectAllowedToList(allowed);
    CMOXFixDefectAllowedList copy;
    list.Clone(copy);
    ASSERT_EQ(copy.GetCount(), 1u);
    EXPECT_TRUE(copy.GetFixDefectAllowed(1)->m_fieldDropdowns != nullptr);
    EXPECT_TRUE(copy.IsFixDefectAllowed(CZQString("Conn"), -4L));
    EXPECT_FALSE(copy.IsFixDefectAllowed(CZQString("Conn"), 4L));
    std::unique_ptr<CMOXFixDefectAllowed> taken(copy.RemoveFixDefectAllowed(CZQString("Conn"), -4L));
    EXPECT_TRUE(taken != nullptr);
    EXPECT_EQ(copy.GetCount(), 0u);
}

TEST(CMOXFixDefectActionList, ChangelistWithFixActionsAndExternalAttachmentsRoundTrips) {
    CMOXChangelist c;
    c.m_name = "with links";
    c.m_fixActions.AddFixDefectActionToList(NewAction("Conn", 3, true));
    CMOXExternalIssueAttachment* attachment = NewAttachment("Jira", "ABC-1");
    auto* file = new CMOXExternalIssueFileAttachment();
    file->m_changelistEventID = 44;
    attachment->m_files.AddFileAttachmentToList(file);
    c.m_externalAttachments.AddIssueAttachmentToList(attachment);
    c.m_codeReviewID = 5;

    CZQReqBuffer written;
    ASSERT_TRUE(c.WriteMembersToReqBuffer(written));
    written.ResetCursor();
    CMOXChangelist read;
    ASSERT_TRUE(read.ReadMembersFromReqBuffer(written));
    // Nothing may be left over, or whatever follows the changelist in a buffer would be read from
    // the wrong place.
    EXPECT_EQ(written.GetRemaining(), 0u);
    CZQReqBuffer again;
    read.WriteMembersToReqBuffer(again);
    ASSERT_EQ(again.GetDetailLength(), written.GetDetailLength());
    // Writing the read copy again and comparing bytes catches a dropped field without naming it.
    // The lengths are compared first so that memcmp stays inside both buffers.
    EXPECT_EQ(0, memcmp(again.GetData(), written.GetData(), written.GetLength()));
    ASSERT_EQ(read.m_fixActions.GetCount(), 1u);
    // The file sits two levels down, inside an attachment inside the list, and is found by its
    // event ID 44.
    EXPECT_TRUE(read.m_externalAttachments.IsChangelistEventIdInFileList(44));
    EXPECT_EQ(read.m_codeReviewID, 5u);
}
