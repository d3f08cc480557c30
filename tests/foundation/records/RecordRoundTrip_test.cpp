// Wire round trips over the notification, attachment, lock, security, event,
// column, template, signature and recipient records: a sample written, read
// back and written again gives the same bytes; every truncation of it reads
// leniently without harm.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/records/CChangeNotification.h"
#include "foundation/records/CEmailTemplate.h"
#include "foundation/records/CFileAttachment.h"
#include "foundation/records/CRecordLock.h"
#include "foundation/records/CVREvent.h"
#include "foundation/records/CZQSecurityInfo.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

using tmoxtest::Details;

namespace {

// The sample's bytes when input is null; else the bytes of a fresh object
// read from input and written again.
using Codec = std::function<std::string(const std::string* input)>;

// Builds one codec from three callables. T must be named at the call, as in
// MakeCodec<CRecordLockList>, because the compiler cannot deduce it by matching a lambda against a
// std::function parameter. Each row therefore states its type once and the lambdas convert to fit.
template <class T>
Codec MakeCodec(std::function<void(T&)> fill, std::function<void(const T&, CZQReqBuffer&)> write,
                std::function<void(T&, CZQReqBuffer&)> read) {
    // The capture is by value because the returned codec outlives this call's parameters. Captured
    // by reference, fill, write and read would dangle once MakeCodec returned.
    return [=](const std::string* input) {
        // A new object for each call, so that whatever the read leaves unset keeps its default and
        // nothing carries over from an earlier call.
        T object;
        if (input == nullptr) {
            fill(object);
        } else {
            // The bytes go in as raw detail, behind the buffer's own header, so the cursor has to
            // be set to kHeaderSize before the first field is read. The read's bool result is
            // dropped by the row lambdas, so a failed or partial read still goes on to the write
            // below.
            CZQReqBuffer in;
            in.AddDetail(input->data(), static_cast<unsigned int>(input->size()));
            in.SetCursor(CZQReqBuffer::kHeaderSize);
            read(object, in);
        }
        // Both branches end in the same write, which makes the two results comparable byte for
        // byte: a field that is read into the wrong member or at the wrong offset changes this
        // second output.
        CZQReqBuffer out;
        write(object, out);
        return Details(out);
    };
}

// Returns a heap object that nothing here deletes; each caller passes it straight to a list. The
// fake ID is the record ID plus one, so 10 gets 11 and 0x80000001 gets 0x80000002, and the two
// can't be confused. The file size, 123456789012, needs more than 32 bits.
CFileAttachment* SampleAttachment(uint32_t id, const char* name) {
    auto* a = new CFileAttachment();
    a->SetDBRecordID(id);
    a->SetFakeRecordID(id + 1);
    CZQString path("/tmp/att/");
    path.Append(name);
    a->SetFileNameAndFullPath(path);
    a->m_fileSize = 123456789012LL;
    a->m_archiveName = "arch-1";
    a->m_fieldID = 3;
    a->m_viewInline = true;
    a->m_lastNumber = 77;
    a->m_dateTime1.SetBaseDateTime(2020, 5, 6, 7, 8, 9);
    return a;
}

// One record kind under test. The name goes to SCOPED_TRACE so that a failure inside the shared
// loops tells which kind it came from.
struct Row {
    const char* name;
    Codec codec;
};

// The table that both loop tests run over. Each entry gives the three steps in the order fill,
// write, read. To cover another record kind, add a row here; both tests then pick it up. A fill
// must be repeatable, giving the same content each time, since it runs again whenever a codec is
// called without input.
std::vector<Row> Rows() {
    std::vector<Row> rows;
    rows.push_back({"change notifications", MakeCodec<CChangeNotificationList>(
        [](CChangeNotificationList& l) {
            // This overload takes plain values, while the three calls below hand over ready-made
            // objects of different classes. The mix makes the reader pick the right class for each
            // entry from the wire.
            l.AddNewNotificationToList(5, ZQFourCC("rqmt"), 1, 9);
            l.AddNewNotificationToList(new CFolderChangeNotification(6, ZQFourCC("fold"), 2, 1, 2, 3, 4));
            // These arrays end with the lambda, before MakeCodec writes the list, so the
            // notification cannot depend on the two pointers afterwards. The lengths differ, three
            // items against one, so reading the lists in the wrong order would change the bytes.
            CAdvDynamicArray a(4), b(4);
            a.AddUInt32(1); a.AddUInt32(2); a.AddUInt32(3);
            b.AddUInt32(9);
            l.AddNewNotificationToList(new CDocumentChangeNotification(7, ZQFourCC("rdmt"), 4, 1, 1, 2, 3, 4, 5, &a, &b));
            l.AddNewNotificationToList(new CComputedDataNotification(3, 8, CZQString("sums")));
        },
        [](const CChangeNotificationList& l, CZQReqBuffer& b) { l.WriteToReqBuffer(b); },
        [](CChangeNotificationList& l, CZQReqBuffer& b) { l.ReadFromReqBuffer(b); })});
    rows.push_back({"attachments", MakeCodec<CFileAttachmentList>(
        [](CFileAttachmentList& l) {
            l.AddAttachment(SampleAttachment(10, "a.png"));
            // An ID with the top bit set, next to the small one above, exercises the whole
            // unsigned range.
            l.AddAttachment(SampleAttachment(0x80000001u, "b.doc"));
        },
        [](const CFileAttachmentList& l, CZQReqBuffer& b) { l.WriteMembersToReqBuffer(b); },
        [](CFileAttachmentList& l, CZQReqBuffer& b) { l.ReadMembersFromReqBuffer(b); })});
    rows.push_back({"record locks", MakeCodec<CRecordLockList>(
        [](CRecordLockList& l) {
            l.AddNewLockToList(new CRecordLock(5, ZQFourCC("scbr"), 7, 9));
            // A default lock beside a filled one sends the constructor's own values over the wire
            // as well.
            l.AddNewLockToList(new CRecordLock());
        },
        [](const CRecordLockList& l, CZQReqBuffer& b) { l.WriteToReqBuffer(b); },
        [](CRecordLockList& l, CZQReqBuffer& b) { l.ReadFromReqBuffer(b); })});
    rows.push_back({"security infos", MakeCodec<CZQSecurityInfoList>(
        [](CZQSecurityInfoList& l) {
            l.AddEntry(new CZQSecurityInfo(4, true));
            // A negative number and the opposite flag, so that the two entries differ in both
            // arguments.
            l.AddEntry(new CZQSecurityInfo(-2, false));
        },
        [](const CZQSecurityInfoList& l, CZQReqBuffer& b) { l.WriteToRequestBuffer(b); },
        [](CZQSecurityInfoList& l, CZQReqBuffer& b) { l.ReadFromRequestBuffer(b); })});
    rows.push_back({"repository security", MakeCodec<CRepositorySecurityEditInfo>(
        [](CRepositorySecurityEditInfo& s) {
            s.m_text = "repo";
            s.m_flag = true;
            s.m_list1.m_name = "first";
            // Only the first list gets a name and a filled item. The second keeps its default name
            // and holds a default item, so the two lists differ on the wire and a swap between
            // them would show.
            auto* item = new CRepositorySecurityEditItem();
            item->m_groupID = 4;
            item->m_groupName = "Admins";
            item->m_permissions = CPermissions(0x1234);
            item->m_flag2 = true;
            s.m_list1.AddItem(item);
            s.m_list2.AddItem(new CRepositorySecurityEditItem());
        },
        [](const CRepositorySecurityEditInfo& s, CZQReqBuffer& b) { s.WriteMembersToReqBuffer(b); },
        [](CRepositorySecurityEditInfo& s, CZQReqBuffer& b) { s.ReadMembersFromReqBuffer(b); })});
    rows.push_back({"tracker event", MakeCodec<CZQEvent>(
        [](CZQEvent& e) {
            e.SetDBRecordID(12);
            e.m_eventTypeID = 2;
            // The line break inside the text has to come through unchanged, both characters of it.
            e.m_eventText = "line1\r\nline2";
            e.m_real1 = 1.5;
            // The user IDs go in as 3 then 1, not in ascending order, so the sample doesn't rely
            // on sorted input.
            e.m_assignedUsers.AddUInt32(3);
            e.m_assignedUsers.AddUInt32(1);
            // A list nested in the record: the fields around it only line up if the attachment
            // list reads exactly as many bytes as it wrote.
            e.m_attachments.AddAttachment(SampleAttachment(4, "c.txt"));
            e.m_itemKind = ZQFourCC("dfct");
            e.m_flag2 = true;
        },
        [](const CZQEvent& e, CZQReqBuffer& b) { e.WriteMembersToReqBuffer(b); },
        [](CZQEvent& e, CZQReqBuffer& b) { e.ReadMembersFromReqBuffer(b); })});
    rows.push_back({"defect status column", MakeCodec<CZQDefectStatusColumn>(
        [](CZQDefectStatusColumn& c) {
            c.m_value = 9;
            c.m_ids.AddUInt32(4);
        },
        [](const CZQDefectStatusColumn& c, CZQReqBuffer& b) { c.WriteToReqBuffer(b); },
        [](CZQDefectStatusColumn& c, CZQReqBuffer& b) { c.ReadFromReqBuffer(b); })});
    rows.push_back({"custom field column", MakeCodec<CZQCustomFieldColumn>(
        [](CZQCustomFieldColumn& c) {
            c.m_value = 1;
            // A negative value for the signed member, next to a positive one in m_value.
            c.m_signedValue = -5;
            c.m_text = "Priority";
        },
        [](const CZQCustomFieldColumn& c, CZQReqBuffer& b) { c.WriteToReqBuffer(b); },
        [](CZQCustomFieldColumn& c, CZQReqBuffer& b) { c.ReadFromReqBuffer(b); })});
    rows.push_back({"object status column", MakeCodec<CObjectStatusColumn>(
        [](CObjectStatusColumn& c) {
            c.m_value = 2;
            c.m_ids.AddUInt32(8);
        },
        [](const CObjectStatusColumn& c, CZQReqBuffer& b) { c.WriteToReqBuffer(b); },
        [](CObjectStatusColumn& c, CZQReqBuffer& b) { c.ReadFromReqBuffer(b); })});
    rows.push_back({"e-mail templates", MakeCodec<CEmailTemplateList>(
        [](CEmailTemplateList& l) {
            auto* t = new CEmailTemplate();
            t->SetDBRecordID(3);
            t->m_name = "Notify";
            t->m_entityType = ZQFourCC("dfct");
            t->m_allGroups = false;
            t->AddUserGroup(7);
            t->m_body = "<html><body>%NURL%</body></html>";
            t->m_html = true;
            // AddItem is given the address of a base-class pointer. A separate variable is needed
            // for that, because &t would be a CEmailTemplate**, which does not convert to
            // CItemWithDBRecordId** even though the classes are related.
            CItemWithDBRecordId* p = t;
            l.AddItem(&p);
        },
        [](const CEmailTemplateList& l, CZQReqBuffer& b) { l.WriteToReqBuffer(b); },
        [](CEmailTemplateList& l, CZQReqBuffer& b) { l.ReadFromReqBuffer(b); })});
    rows.push_back({"signature", MakeCodec<CElectronicSignature>(
        [](CElectronicSignature& s) {
            s.m_signingTime.SetBaseDateTime(2021, 1, 2, 3, 4, 5);
            s.m_text = "approved";
            // Negative, so the sign has to survive the trip.
            s.m_number1 = -3;
            s.m_kind = 5;
        },
        [](const CElectronicSignature& s, CZQReqBuffer& b) { s.WriteToReqBuffer(b); },
        [](CElectronicSignature& s, CZQReqBuffer& b) { s.ReadFromReqBuffer(b); })});
    rows.push_back({"mail recipients", MakeCodec<CMOXMailRecipientList>(
        [](CMOXMailRecipientList& l) {
            l.AddRecipientToList(new CMOXMailRecipient("Ann", "ann@example.com", 4, 5, true, 1, 2, 6));
            // The default recipient follows a full one, so empty strings and default numbers are
            // read right after real ones.
            l.AddRecipientToList(new CMOXMailRecipient());
        },
        [](const CMOXMailRecipientList& l, CZQReqBuffer& b) { l.WriteToReqBuffer(b); },
        [](CMOXMailRecipientList& l, CZQReqBuffer& b) { l.ReadFromReqBuffer(b); })});
    return rows;
}

// Runs each codec twice: once without input for the sample's bytes, then on those bytes.
TEST(RecordRoundTrip, WriteReadWriteGivesTheSameBytes) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        std::string first = row.codec(nullptr);
        // Without this check a record that wrote nothing would pass the comparison below, empty
        // against empty. Being an ASSERT, it ends the whole test, so the rows after a failing one
        // are not run.
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(row.codec(&first), first);
    }
}

// Cuts the sample after each possible number of bytes, from 0 to one short of the full length, so
// the cut falls inside every field at some point. The complete input belongs to the test above. No
// result is compared; surviving the read and the write of the partly filled object is the check.
TEST(RecordRoundTrip, TruncatedInputReadsLeniently) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        std::string full = row.codec(nullptr);
        for (size_t n = 0; n < full.size(); ++n) {
            std::string prefix = full.substr(0, n);
            row.codec(&prefix);  // must neither crash nor leak
        }
    }
}

// A count far beyond the bytes that follow reads nothing and allocates nothing.
TEST(RecordRoundTrip, HostileCountsAreRefused) {
    // The lists share no common read interface here, and the method names differ, so each case
    // wraps its own list in a lambda with one signature.
    struct Case {
        const char* name;
        std::function<bool(CZQReqBuffer&, uint32_t&)> read;  // returns result, sets the items held
    };
    // Each lambda makes its own list, so the count it reports comes from this read alone.
    const Case cases[] = {
        {"notifications", [](CZQReqBuffer& b, uint32_t& n) { CChangeNotificationList l; bool r = l.ReadFromReqBuffer(b); n = l.GetCount(); return r; }},
        {"attachments", [](CZQReqBuffer& b, uint32_t& n) { CFileAttachmentList l; bool r = l.ReadMembersFromReqBuffer(b); n = l.GetCount(); return r; }},
        {"locks", [](CZQReqBuffer& b, uint32_t& n) { CRecordLockList l; bool r = l.ReadFromReqBuffer(b); n = l.GetCount(); return r; }},
        {"security", [](CZQReqBuffer& b, uint32_t& n) { CZQSecurityInfoList l; bool r = l.ReadFromRequestBuffer(b); n = l.GetCount(); return r; }},
        {"recipients", [](CZQReqBuffer& b, uint32_t& n) { CMOXMailRecipientList l; bool r = l.ReadFromReqBuffer(b); n = l.GetCount(); return r; }},
        {"repository items", [](CZQReqBuffer& b, uint32_t& n) {
             CRepositorySecurityEditItemList l; b.SetCursor(CZQReqBuffer::kHeaderSize);
             // This list's input needs a name ahead of the count. A second buffer is built with
             // the string "x" first and then the detail of b, copied from offset 11, so the huge
             // count comes right after the name.
             CZQReqBuffer withName; withName += CZQString("x"); withName.AddDetail(b.GetData() + 11, b.GetLength() - 11);
             withName.SetCursor(CZQReqBuffer::kHeaderSize);
             bool r = l.ReadMembersFromReqBuffer(withName); n = l.GetCount(); return r; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZQReqBuffer b;
        // A count of 2,147,483,632 with only the eight bytes of the next two numbers behind it.
        b += 0x7FFFFFF0;
        b += 1u;
        b += 2u;
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        // Starts at a value that no refused read should report, so the 0 expected below proves
        // that the lambda set it.
        uint32_t held = 99;
        EXPECT_FALSE(c.read(b, held));
        EXPECT_EQ(held, 0u);
    }
    // A document notification whose list count lies.
    CZQReqBuffer b;
    // A list of one notification is put together by hand: the count 1, the type 2, then the
    // members of a default document notification.
    b += 1;
    int type = 2;
    b.WriteEnumAsInt(type);
    CDocumentChangeNotification().WriteMembersToReqBuffer(b);
    // Overwrites a number in place, leaving the length as it was. The first 8 bytes are the list
    // count and the type; the next 14 + 20 = 34 belong to members ahead of list A's count. If
    // members are added or reordered, this offset has to follow. At four bytes an item, 0x40000000
    // items come to 0x100000000 bytes, which wraps to 0 in 32 bits, so a size check done in 32
    // bits would not notice.
    b.SetUIntAt(CZQReqBuffer::kHeaderSize + 8 + 14 + 20, 0x40000000u);
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CChangeNotificationList l;
    // Unlike the cases above, the read as a whole succeeds: the notification stays in the list and
    // only its inner list comes out empty.
    EXPECT_TRUE(l.ReadFromReqBuffer(b));
    ASSERT_EQ(l.GetCount(), 1u);
    // Positions start at 1. The cast relies on the type 2 written above, which makes the reader
    // create this class.
    EXPECT_EQ(static_cast<CDocumentChangeNotification*>(l.GetNotificationAt(1))->GetListA().GetCount(), 0u);
}

}  // namespace
