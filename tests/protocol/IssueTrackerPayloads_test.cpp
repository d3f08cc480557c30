// Issue-link payload records: each round trips whole and reads false when cut
// anywhere; each family against literal bytes.
#include <gtest/gtest.h>

#include <memory>

#include "protocol/CAttachActionPayloads.h"
#include "records/CMOXDetachAction.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFixDefectActionList.h"
#include "support/WireBytes.h"

using namespace tmoxtest;

namespace {

// Sets a name, an address and a port, so that a cut inside the nested connection of a detach or
// fix action falls on real content and not just on defaults.
CMOXZQDatabaseConfiguration Connection() {
    CMOXZQDatabaseConfiguration c;
    c.SetConnectionName("Brindel");
    c.SetZQServerIP("10.0.0.5");
    c.SetZQServerPort(99);
    return c;
}

// The other members keep their defaults, and LiteralBytesPerFamily counts on that: setting one
// more here changes the bytes expected there.
void FillFileAttachment(CMOXExternalIssueFileAttachment& f) {
    f.m_fileRecordID = 3;
    f.m_changelistEventID = 8;
    f.m_version = 2;
    f.m_branch = "main";
    f.m_fileName = "a.c";
}

// Fills each level of nesting: a field holding one value goes into the fix values, and one file
// into the file list. Objects made with new are handed to the lists and not deleted here.
void FillAttachment(CMOXExternalIssueAttachment& a) {
    a.m_connectionName = "Jira";
    a.m_issueID = "ABC-1";
    a.m_summary = "crash";
    a.m_fixed = 1;
    auto* field = new CMOXExternalIssueCustomField();
    field->m_name = "Resolution";
    auto* value = new CMOXExternalIssueCustomFieldValue();
    value->m_text = "Fixed";
    value->m_selected = 1;
    field->m_values.AddCustomFieldValueToList(value);
    a.m_fixValues.AddCustomFieldToList(field);
    auto* file = new CMOXExternalIssueFileAttachment();
    FillFileAttachment(*file);
    a.m_files.AddFileAttachmentToList(file);
    a.m_recordID = 12;
}

}  // namespace

// Each row pairs a label with a filler for one type. A filler should put something into the nested
// lists, because an empty list offers only its count to cut and the reader of its entries would
// not run.
TEST(IssueTrackerPayloads, EveryRecordRoundTripsAndEveryCutFails) {
    // The detach list, read with ReadMembersFromReqBuffer further down, goes through MembersCut;
    // the external attachment list, read with ReadFromReqBuffer, goes through WholeCut. A new row
    // has to take the helper that fits the calls its type offers.
    const CutRow rows[] = {
        MembersCut<CMOXDetachAction>("detach action",
                                  [](CMOXDetachAction& d) {
                                      d.m_recordID = 4;
                                      d.m_itemNumber = 40;
                                      d.m_connection = Connection();
                                      d.m_mainline = "main";
                                      d.m_changelistID = 9;
                                  }),
        MembersCut<CMOXDetachActionList>("detach list",
                                      [](CMOXDetachActionList& l) {
                                          // Two entries let a cut fall between entries as well as
                                          // inside one.
                                          l.AddDetachActionToList(new CMOXDetachAction(9, 4));
                                          l.AddDetachActionToList(new CMOXDetachAction(9, 5));
                                      }),
        MembersCut<CAttachMOXChangelistToDefectList>(
            "changelists to defect",
            [](CAttachMOXChangelistToDefectList& l) {
                auto* a = new CAttachMOXChangelistToDefect("one", "two", 7, 12);
                // The appended defect and the text give the action's inner lists content, so cuts
                // also land inside a list within a list.
                a->m_defects.Append(13);
                a->m_texts.AddStringToList("t");
                l.AddAttachActionToList(a);
            }),
        MembersCut<CAttachMOXChangelistToCoreItemList>("changelists to core items",
                                                    [](CAttachMOXChangelistToCoreItemList& l) {
                                                        auto* a = new CAttachMOXChangelistToCoreItem("one", "two", 7);
                                                        a->AddItem(0x72716D74u, 3);
                                                        a->m_texts.AddStringToList("t");
                                                        l.AddAttachActionToList(a);
                                                    }),
        MembersCut<CAttachDetachMOXChangelistToCoreItemList>(
            "attach or detach",
            [](CAttachDetachMOXChangelistToCoreItemList& l) {
                auto* a = new CAttachDetachMOXChangelistToCoreItem("one", "two", 7, true);
                // The dropdown entry and the item fill two different inner lists, so a reader that
                // took one for the other would not get through the round trip.
                a->m_dropdown.AddEntry(5, "five");
                a->AddItem(0x74737463u, 8);
                l.AddAttachActionToList(a);
            }),
        MembersCut<CAttachMOXFileToDefectList>("files to defect",
                                            [](CAttachMOXFileToDefectList& l) {
                                                l.AddAttachActionToList(new CAttachMOXFileToDefect("a.c", 12));
                                                // The setters address an entry already in the list,
                                                // by a position from 1, so the action has to be
                                                // added first. On an empty list position 1 would be
                                                // one past the end and refused.
                                                l.AddFixedRevToAttachAction(1, 3);
                                                l.AddCommentToAttachAction(1, "fixed");
                                            }),
        MembersCut<CAttachMOXFileToCoreItemList>("files to core items",
                                              [](CAttachMOXFileToCoreItemList& l) {
                                                  auto* a = new CAttachMOXFileToCoreItem("a.c");
                                                  a->AddItem(0x64666374u, 1);
                                                  l.AddAttachActionToList(a);
                                              }),
        MembersCut<CMOXFixDefectActionList>("fix actions",
                                         [](CMOXFixDefectActionList& l) {
                                             auto* a = new CMOXFixDefectAction();
                                             a->m_itemNumber = 3;
                                             a->m_connection = Connection();
                                             // This action carries an event and the next one does
                                             // not, so both outcomes of the presence are read, and
                                             // the second shows that the reader finds the next
                                             // action right after an event.
                                             a->m_event = std::make_unique<CZQEvent>();
                                             l.AddFixDefectActionToList(a);
                                             l.AddFixDefectActionToList(new CMOXFixDefectAction());
                                         }),
        MembersCut<CMOXFixDefectAllowedList>("fix permissions",
                                          [](CMOXFixDefectAllowedList& l) {
                                              auto* a = new CMOXFixDefectAllowed();
                                              a->m_connectionName = "Brindel";
                                              // The optional dropdown list is present but has no
                                              // entries, which is a different case from a null
                                              // pointer.
                                              a->m_fieldDropdowns = std::make_unique<CListOfFieldDropdownList>();
                                              l.AddFixDefectAllowedToList(a);
                                          }),
        WholeCut<CMOXExternalIssueAttachmentList>("external attachments",
                                               [](CMOXExternalIssueAttachmentList& l) {
                                                   auto* a = new CMOXExternalIssueAttachment();
                                                   FillAttachment(*a);
                                                   l.AddIssueAttachmentToList(a);
                                               }),
        WholeCut<CMOXExternalIssueFailedAttachmentList>("failed attachments",
                                                     [](CMOXExternalIssueFailedAttachmentList& l) {
                                                         auto* f = new CMOXExternalIssueFailedAttachment();
                                                         f->m_issueID = "ABC-1";
                                                         f->m_errorText = "closed";
                                                         l.AddFailedAttachmentToList(f);
                                                     }),
        WholeCut<CMOXExternalIssueConnectionList>("external connections",
                                               [](CMOXExternalIssueConnectionList& l) {
                                                   auto* c = new CMOXExternalIssueConnection();
                                                   c->m_connectionName = "Jira";
                                                   c->m_supportsBulkFixEvents = 1;
                                                   l.AddIssueConnectionToList(c);
                                               }),
    };
    ExpectRoundTripsAndCutsFail(rows);
}

TEST(IssueTrackerPayloads, LiteralBytesPerFamily) {
    // A default detach action: table code, ids, a default connection, no
    // mainline, changelist 0.
    CMOXDetachAction detach;
    CZQReqBuffer d;
    detach.WriteMembersToReqBuffer(d);
    CZQReqBuffer connection;
    // The default connection's bytes come from its own writer and serve twice, here and for the
    // fix action below. Only their place within the outer record is pinned.
    CMOXZQDatabaseConfiguration().WriteMembersToReqBuffer(connection);
    // The table code is spelled out byte by byte, which fixes the order of its bytes on the wire.
    // The explicit length 4 makes the string exactly those four bytes.
    EXPECT_EQ(Details(d), std::string("\x74\x63\x66\x64", 4) + U32(0) + U32(0) + Details(connection) + Str("") + U32(0));
    CZQReqBuffer absent;
    // The writer is static, so it can be called for a list that does not exist. It then puts
    // 0xFFFFFFFF where the count would stand, which differs from the 0 of a list without entries.
    CMOXDetachActionList::WriteMembersToReqBuffer(nullptr, absent);
    EXPECT_EQ(Details(absent), U32(0xFFFFFFFFu));

    // File a.c attached to defect 12, fixed in version 3.
    CAttachMOXFileToDefect file("a.c", 12);
    file.m_fixedRevision = 3;
    CZQReqBuffer f;
    file.WriteMembersToReqBuffer(f);
    // The defect goes out as a list, count 1 and then id 12, followed by revision 3. The date is
    // not set but still takes its place, so the fields behind it do not move.
    EXPECT_EQ(Details(f), Str("a.c") + U32(1) + U32(12) + U32(3) + Date(false, 0) + Str(""));

    // An empty identifier list is four zero bytes.
    CZQReqBuffer ids;
    CAttachItemIdentifierList().WriteToReqBuffer(ids);
    EXPECT_EQ(Details(ids), U32(0));

    // A fix action without an event: presence 0 as two bytes.
    CMOXFixDefectAction fix;
    CZQReqBuffer x;
    fix.WriteMembersToReqBuffer(x);
    // The number after the presence is written although there is no event: a missing event leaves
    // out its own bytes and nothing behind them.
    EXPECT_EQ(Details(x), U32(0) + U32(0) + Details(connection) + Str("") + Str("") + U16(0) + U32(0xFFFFFFFFu));

    // A file attachment of an external issue.
    CMOXExternalIssueFileAttachment ext;
    FillFileAttachment(ext);
    CZQReqBuffer e;
    ext.WriteMembersToReqBuffer(e);
    // The filler's 3, 8 and 2 are the record id, the changelist event id and the version. The
    // 0xFFFFFFFF between 3 and 8 and the two empty texts belong to members it leaves alone.
    EXPECT_EQ(Details(e), U32(3) + U32(0xFFFFFFFFu) + U32(8) + U32(2) + Str("main") + Str("") + Str("a.c") + Str(""));
}

TEST(IssueTrackerPayloads, ListOperations) {
    // Negative counts of the defect lists read nothing.
    CZQReqBuffer negative;
    // Taken as unsigned, -5 would be 4294967291 entries and the read would run out of bytes. The
    // list takes it as signed, reads no entry and still reports success.
    negative += -5;
    // Buffers filled by hand are rewound before they are read, so that reading begins at the first
    // byte and not behind the last one written.
    negative.ResetCursor();
    CAttachMOXChangelistToDefectList defects;
    EXPECT_TRUE(defects.ReadMembersFromReqBuffer(negative));
    EXPECT_EQ(defects.GetCount(), 0u);

    // Comment setters refuse index 0 and one past the end.
    CAttachMOXFileToDefectList files;
    files.AddAttachActionToList(new CAttachMOXFileToDefect("a.c", 1));
    EXPECT_FALSE(files.AddCommentToAttachAction(0, "x"));
    EXPECT_FALSE(files.AddCommentToAttachAction(2, "x"));
    // The refused calls must also leave the neighbouring entry alone: position 1 lies between the
    // two bad ones and still has no comment.
    EXPECT_TRUE(files.GetAttachAction(1)->m_comment.IsEmpty());

    // Clone of two actions into a list of three leaves the two copies.
    files.AddAttachActionToList(new CAttachMOXFileToDefect("b.c", 2));
    CAttachMOXFileToDefectList target;
    for (int i = 0; i < 3; ++i) target.AddAttachActionToList(new CAttachMOXFileToDefect("z", 9));
    // Clone copies from the object it is called on into its argument. The target's three old
    // entries are replaced, not added to: 3 before, 2 after, and the second one carries defect 2
    // from "b.c".
    files.Clone(target);
    ASSERT_EQ(target.GetCount(), 2u);
    EXPECT_EQ(target.GetAttachAction(2)->GetDefectRecordID(1), 2u);

    // The action for a file is the one whose revision matches, the first of equals.
    CAttachMOXFileToCoreItemList core;
    // Entries 2 and 3 are equal in name and revision, so the check below compares pointers: only
    // the address tells which of them was returned. The lookup of "b.c" shows that a matching
    // revision alone is not enough.
    for (int rev : {1, 2, 2}) {
        auto* a = new CAttachMOXFileToCoreItem("a.c");
        a->m_fixedRevision = rev;
        core.AddAttachActionToList(a);
    }
    EXPECT_EQ(core.GetAttachActionForFile("a.c", 2), core.GetAttachAction(2));
    EXPECT_EQ(core.GetAttachActionForFile("b.c", 2), nullptr);

    // Reading two detach lists into one yields both; clone onto itself changes nothing.
    CMOXDetachActionList list;
    list.AddDetachActionToList(new CMOXDetachAction(1, 2));
    CZQReqBuffer twice;
    list.WriteMembersToReqBuffer(twice);
    // The second write goes behind the first in the same buffer. Each read then takes one list and
    // leaves the cursor at the next, and as reading adds to what is there, 1 + 1 gives 2.
    list.WriteMembersToReqBuffer(twice);
    twice.ResetCursor();
    CMOXDetachActionList read;
    EXPECT_TRUE(read.ReadMembersFromReqBuffer(twice));
    EXPECT_TRUE(read.ReadMembersFromReqBuffer(twice));
    EXPECT_EQ(read.GetCount(), 2u);
    // Clone replaces what its target holds. With source and target the same object, clearing
    // before copying would lose both entries.
    read.Clone(read);
    EXPECT_EQ(read.GetCount(), 2u);

    // An identifier made by the caller is appended and found.
    CAttachItemIdentifierList ids;
    ids.AppendIdentifier(0x64666374u, 4);
    auto made = std::make_unique<CAttachItemIdentifier>();
    made->m_tableCode = 0x74737463u;
    made->m_recordId = 9;
    // The move hands the identifier over and leaves made null, so the checks below go through the
    // list.
    ids.AppendIdentifier(std::move(made));
    // A null pointer adds nothing: after three calls the count is 2, so later code does not meet
    // an empty slot.
    ids.AppendIdentifier(std::unique_ptr<CAttachItemIdentifier>());
    ASSERT_EQ(ids.GetCount(), 2u);
    EXPECT_EQ(ids.GetIdentifierAt(2)->m_tableCode, 0x74737463u);
    EXPECT_EQ(ids.GetIdentifierAt(2)->m_recordId, 9u);
    EXPECT_TRUE(ids.IsIdentifierInList(0x74737463u, 9));

    // Reading appends to what the list holds, in order; a count the bytes
    // cannot hold leaves the list as it was.
    CAttachItemIdentifierList two;
    two.AppendIdentifier(1, 10);
    two.AppendIdentifier(2, 20);
    CZQReqBuffer body;
    two.WriteToReqBuffer(body);
    body.ResetCursor();
    EXPECT_TRUE(ids.ReadFromReqBuffer(body));
    ASSERT_EQ(ids.GetCount(), 4u);
    EXPECT_EQ(ids.GetIdentifierAt(1)->m_recordId, 4u);
    // The list held record ids 4 and 9; reading 10 and 20 puts them at positions 3 and 4.
    EXPECT_EQ(ids.GetIdentifierAt(3)->m_recordId, 10u);
    EXPECT_EQ(ids.GetIdentifierAt(4)->m_tableCode, 2u);
    CZQReqBuffer cut;
    // The count claims two identifiers, but a single number follows, while each identifier needs a
    // code and an id. The count of 4 afterwards shows that no partial entry was added.
    cut += 2u;
    cut += 1u;
    cut.ResetCursor();
    EXPECT_FALSE(ids.ReadFromReqBuffer(cut));
    EXPECT_EQ(ids.GetCount(), 4u);
}

TEST(IssueTrackerPayloads, ExternalAttachmentListOrderAndLookups) {
    CMOXExternalIssueAttachmentList list;
    EXPECT_FALSE(list.AddIssueAttachmentToList(nullptr));
    // Returns the raw pointer for later checks while the list keeps the object. The pointer is
    // good only as long as the entry stays in the list.
    auto add = [&list](const char* connection, const char* issue) {
        auto* a = new CMOXExternalIssueAttachment();
        a->m_connectionName = connection;
        a->m_issueID = issue;
        list.AddIssueAttachmentToList(a);
        return a;
    };
    CMOXExternalIssueAttachment* conn = add("Conn", "ABC-1");
    add("B", "1");
    EXPECT_EQ(list.FindIssueAttachment("conn", "abc-1"), conn);  // case ignored
    // "B" was added second and yet stands first, before "Conn": adding keeps the entries sorted,
    // and positions count from 1.
    EXPECT_EQ(list.FetchIssueAttachmentAt(1)->m_connectionName, CZQString("B"));

    // Read from the wire with B after A: not found until sorted.
    CMOXExternalIssueAttachmentList wire;
    CZQReqBuffer b;
    b += 2u;
    CMOXExternalIssueAttachment x;
    x.m_connectionName = "B";
    x.m_issueID = "1";
    // B goes out first and A second, the reverse of sorted order. The same object is written twice
    // with only its connection name changed.
    x.WriteMembersToReqBuffer(b);
    x.m_connectionName = "A";
    x.WriteMembersToReqBuffer(b);
    b.ResetCursor();
    ASSERT_TRUE(wire.ReadFromReqBuffer(b));
    EXPECT_EQ(wire.FindIssueAttachment("A", "1"), nullptr);
    // Reading keeps the order of the wire, while the lookup relies on sorted entries. Sort
    // therefore has to run after a read and before the first lookup.
    wire.Sort();
    EXPECT_NE(wire.FindIssueAttachment("A", "1"), nullptr);

    // Fix values are replaced, failed issues pruned.
    CMOXExternalIssueCustomFieldList fields;
    fields.AddCustomFieldToList(new CMOXExternalIssueCustomField());
    CZQStringList issues;
    issues.AddStringToList("ABC-1");
    issues.AddStringToList("NONE-1");
    list.SetFixForAttachments("Conn", issues, fields, 1);
    // The second call passes the same single field again. One fix value afterwards, not two, shows
    // that the old values are dropped first. "NONE-1" matches no entry and is passed over; the
    // count of 2 below shows that none is created for it.
    list.SetFixForAttachments("Conn", issues, fields, 1);
    EXPECT_TRUE(list.IsIssueFixed("Conn", "ABC-1"));
    EXPECT_EQ(conn->m_fixValues.GetCount(), 1u);
    CMOXExternalIssueFailedAttachmentList failed;
    auto* f = new CMOXExternalIssueFailedAttachment();
    // Issue "1" also exists under connection "B", but the pair has to match as a whole, so the
    // first pruning removes nothing. Renaming the connection to "B" in place completes the match
    // and the second pruning takes that entry out.
    f->m_connectionName = "Other";
    f->m_issueID = "1";
    failed.AddFailedAttachmentToList(f);
    list.PruneListFromFailedList(&failed);
    EXPECT_EQ(list.GetCount(), 2u);
    failed.FetchFailedAttachmentAtNonConst(1)->m_connectionName = "B";
    list.PruneListFromFailedList(&failed);
    EXPECT_EQ(list.GetCount(), 1u);

    // Changelist event ids: never the unset id; versions take no part.
    auto* file = new CMOXExternalIssueFileAttachment();
    file->m_fileRecordID = 5;
    file->m_version = 2;
    conn->m_files.AddFileAttachmentToList(file);
    // The file just added was given no event id, so a plain comparison with the unset value would
    // find it. Files without an event must not count as belonging to one.
    EXPECT_FALSE(list.IsChangelistEventIdInFileList(0xFFFFFFFFu));
    CMOXExternalIssueFileAttachmentList candidates;
    auto* v3 = new CMOXExternalIssueFileAttachment();
    v3->m_fileRecordID = 5;
    v3->m_version = 3;
    candidates.AddFileAttachmentToList(v3);
    candidates.AddFileAttachmentToList(new CMOXExternalIssueFileAttachment());
    // The list starts with record 5 in version 2. Record 5 in version 3 counts as known and is
    // skipped; the candidate without a record id is added on each call, so 1 + 1 + 1 gives 3.
    conn->m_files.AppendFileAttachmentsIfNew(&candidates);
    conn->m_files.AppendFileAttachmentsIfNew(&candidates);
    EXPECT_EQ(conn->m_files.GetCount(), 3u);  // the unset candidate each time

    CMOXExternalIssueAttachmentList copy;
    copy.CopyFrom(nullptr);
    copy.CopyFrom(&list);
    EXPECT_EQ(copy.GetCount(), 1u);
    CMOXExternalIssueAttachmentList empty;
    // Copying replaces: an empty source takes the copy from 1 entry to 0. The null source above is
    // tried on a copy that is still empty.
    copy.CopyFrom(&empty);
    EXPECT_EQ(copy.GetCount(), 0u);
}
