// The queued mail message record and its list: literal bytes, and counts at
// the bytes that remain and one past them.
#include "records/CZQMailMessage.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using tmoxtest::Date;
using tmoxtest::Details;
using tmoxtest::Str;
using tmoxtest::Text;
using tmoxtest::U16;
using tmoxtest::U32;
using tmoxtest::U8;

// Packs one recipient in wire order: a 32-bit 0xFFFFFFFF, two zero bytes, the two texts, two
// 16-bit values, a zero byte and a 32-bit zero. kind is the second 16-bit value and comes back as
// m_value2.
std::string Recipient(const std::string& name, const std::string& address, uint16_t kind) {
    return U32(0xFFFFFFFFu) + U8(0) + U8(0) + Str(name) + Str(address) + U16(1) + U16(kind) + U8(0) + U32(0);
}

// A message sent never (unset dates), with the given recipient bytes; the
// other texts empty when the subject is.
std::string Message(uint32_t id, const std::string& subject, uint32_t count, const std::string& recipients) {
    // Emptying the other texts along with the subject lets Message(1, "", 0, "") stand for the
    // smallest message, whose size is compared with kMinWireSize.
    const bool bare = subject.empty();
    return U32(id) + U8(0) + U8(0) + Str(bare ? "" : "server") + Str("") + Str(subject) + Str(bare ? "" : "body") +
           U8(0) + U16(bare ? 0 : 2) + Date(false, 0) + Date(false, 0) + Str(bare ? "" : "no route") + U8(0) +
           U32(count) + recipients;
}

// Resetting the cursor after adding the bytes makes the list read from the first byte. The buffer
// is not set strict, and a reply cut short is expected to come back as false.
bool Read(const std::string& bytes, CZQMailMessageList& list, uint32_t* left = nullptr) {
    CZQReqBuffer b;
    b.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
    b.ResetCursor();
    const bool ok = list.ReadFromReqBuffer(b);
    if (left) *left = b.GetRemaining();
    return ok;
}

}  // namespace

TEST(MailMessageBytes, MessageWithRecipientsWritesAndReadsItsFields) {
    const std::string bytes =
        U32(1) + Message(7, "Build failed", 2, Recipient("Ann", "ann@example.com", 1) + Recipient("Bob", "b@x", 2));
    CZQMailMessageList list;
    ASSERT_TRUE(Read(bytes, list));
    ASSERT_EQ(1u, list.GetCount());
    // The list counts from 1, while m_recipients below counts from 0, so Bob, the second
    // recipient, is at index 1.
    const CZQMailMessage& m = *list.FetchMailMessageAt(1);
    EXPECT_EQ(7u, m.GetDBRecordID());
    EXPECT_EQ("Build failed", Text(m.m_subject));
    EXPECT_EQ(2, m.m_attempts);
    ASSERT_EQ(2u, m.m_recipients.size());
    EXPECT_EQ("b@x", Text(m.m_recipients[1]->m_address));
    EXPECT_EQ(2, m.m_recipients[1]->m_value2);
    CZQReqBuffer out;
    list.WriteToReqBuffer(out);
    EXPECT_EQ(bytes, Details(out));
    EXPECT_EQ(nullptr, list.FetchMailMessageAt(2));
}

TEST(MailMessageBytes, CountsAtTheBytesThatRemainAndOnePast) {
    const std::string smallest = Message(1, "", 0, "");
    ASSERT_EQ(CZQMailMessage::kMinWireSize, smallest.size());
    const std::string recipient = Recipient("", "", 1);
    // Both constants must equal the size of a record with empty texts: set too high, a valid reply
    // of smallest records would be refused by its count.
    ASSERT_EQ(CZQMailMessage::kMinRecipientWireSize, recipient.size());
    struct Row {
        const char* what;
        std::string bytes;
        bool read;
        // How many messages the list holds afterwards, even when reading fails. Two smallest
        // messages less one byte fail on the count, so none is kept. In the last row the first
        // message carries a recipient, whose bytes lift the total above two minimum sizes: the
        // count passes, the first message is read and the second runs out. A message whose own
        // recipients fail is not kept.
        uint32_t messages;
    } rows[] = {
        {"no list", U32(0xFFFFFFFFu), true, 0},
        {"two smallest messages", U32(2) + smallest + smallest, true, 2},
        {"one byte short of two", U32(2) + smallest + smallest.substr(1), false, 0},
        {"two recipients in their bytes", U32(1) + Message(1, "", 2, recipient + recipient), true, 1},
        {"two recipients one byte short", U32(1) + Message(1, "", 2, recipient + recipient.substr(1)), false, 0},
        {"a cut second message keeps the first", U32(2) + Message(1, "", 1, recipient) + smallest.substr(1), false,
         1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CZQMailMessageList list;
        EXPECT_EQ(r.read, Read(r.bytes, list));
        EXPECT_EQ(r.messages, list.GetCount());
    }
    // Reading appends: a list that holds a message keeps it.
    const struct {
        const char* what;
        std::string bytes;
        uint32_t messages;
    } appended[] = {
        {"count 0", U32(0), 1},
        {"count -1", U32(0xFFFFFFFFu), 1},
        {"one more", U32(1) + smallest, 2},
    };
    for (const auto& r : appended) {
        SCOPED_TRACE(r.what);
        CZQMailMessageList list;
        auto* held = new CZQMailMessage();
        // 99 differs from the ID 1 in the bytes read, so finding it at position 1 shows that new
        // messages go behind the held one.
        held->SetDBRecordID(99);
        ASSERT_TRUE(list.AddMailMessage(held));
        EXPECT_TRUE(Read(r.bytes, list));
        ASSERT_EQ(r.messages, list.GetCount());
        EXPECT_EQ(99u, list.FetchMailMessageAt(1)->GetDBRecordID());
    }
}

namespace {

// Makes a recipient with the address name@x and 1 as its last constructor value. The caller gets a
// bare pointer and hands it on to a list or a message; no test deletes it.
CZQMailRecipient* Person(const char* name, short mailType = CZQMailRecipient::kInternet, bool cannotSend = false) {
    auto* r = new CZQMailRecipient(CZQString(name), CZQString((std::string(name) + "@x").c_str()), mailType, 1);
    r->m_cannotSend = cannotSend;
    return r;
}

std::string Names(const CZQMailRecipientList& list) {
    std::string names;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) names += Text(list.GetRecipientAt(i)->m_name);
    return names;
}

}  // namespace

TEST(MailRecipientList, RemovalsAndTransfersKeepTheirOrder) {
    CZQMailRecipientList list;
    list.AddRecipientToList(Person("A"));
    list.AddRecipientToList(Person("B", CZQMailRecipient::kMAPI));
    list.AddRecipientToList(Person("C", CZQMailRecipient::kInternet, true));
    list.AddRecipientToList(Person("D", CZQMailRecipient::kOther));
    list.AddRecipientToList(Person("E"));
    EXPECT_FALSE(list.AddRecipientToList(nullptr));
    // Only C is flagged, so A, B, D and E stay. The next removal goes by mail type: B (kMAPI) and
    // D (kOther) leave, and the kInternet ones remain.
    list.RemoveUnsendableRecipients();
    EXPECT_EQ("ABDE", Names(list));
    list.RemoveNonSMTPRecipients();
    EXPECT_EQ("AE", Names(list));

    CZQMailRecipientList other;
    other.AddRecipientToList(Person("Z"));
    list.AddRecipientToList(Person("F"));
    // The whole transfer goes from the last recipient to the first: A, E, F arrive behind Z as F,
    // E, A.
    list.TransferAllRecipientsToOtherList(other);
    EXPECT_EQ("ZFEA", Names(other));
    EXPECT_EQ(0u, list.GetCount());
    EXPECT_FALSE(list.TransferOneRecipientToOtherList(other));
    EXPECT_EQ("ZFEA", Names(other));
    // A single transfer takes the first recipient instead, so Z moves and FEA stays.
    EXPECT_TRUE(other.TransferOneRecipientToOtherList(list));
    EXPECT_EQ("Z", Names(list));
    EXPECT_EQ("FEA", Names(other));
}

TEST(MailRecipientList, ReadingAppendsAndCountsAreBounded) {
    const std::string recipient = Recipient("R", "r@x", 2);
    struct Row {
        const char* what;
        std::string bytes;
        bool read;
        // The names held after reading, whatever its result. In the last row a count of 2 meets
        // the bytes of one recipient; its four characters of text cannot make up for the fixed
        // fields of a second, so the count is refused before the first is read and Z stands alone.
        std::string names;
    } rows[] = {
        {"count 0 keeps what is there", U32(0), true, "Z"},
        {"count -1 keeps what is there", U32(0xFFFFFFFFu), true, "Z"},
        {"two behind the one held", U32(2) + recipient + recipient, true, "ZRR"},
        // The count fits the smallest recipients: the whole first is kept.
        {"two, one byte short", U32(2) + recipient + recipient.substr(1), false, "ZR"},
        {"more than the bytes can hold", U32(2) + recipient, false, "Z"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CZQMailRecipientList list;
        list.AddRecipientToList(Person("Z"));
        CZQReqBuffer b;
        b.AddDetail(r.bytes.data(), static_cast<unsigned>(r.bytes.size()));
        b.ResetCursor();
        EXPECT_EQ(r.read, list.ReadFromReqBuffer(b));
        EXPECT_EQ(r.names, Names(list));
    }
    CZQMailRecipientList list;
    list.AddRecipientToList(Person("R"));
    CZQReqBuffer out;
    list.WriteToReqBuffer(out);
    EXPECT_EQ(U32(1) + U32(0xFFFFFFFFu) + U8(0) + U8(0) + Str("R") + Str("R@x") + U16(1) + U16(1) + U8(0) + U32(0),
              Details(out));
}

TEST(MailMessageHelpers, NewMessageHasABlankErrorThatReadsBack) {
    CZQMailMessage message;
    EXPECT_EQ(std::string(512, ' '), Text(message.m_lastError));
    CZQReqBuffer out;
    message.WriteMembersToReqBuffer(out);
    out.ResetCursor();
    CZQMailMessage back;
    // The constructor has already filled in the blanks, so they are cleared here; otherwise the
    // check would pass without the error being read.
    back.m_lastError = "";
    ASSERT_TRUE(back.ReadMembersFromReqBuffer(out));
    EXPECT_EQ(std::string(512, ' '), Text(back.m_lastError));
    message.InitMembers();
    // InitMembers on a message already built leaves a length of 1024 rather than 512, so it does
    // not bring back the state of a new message.
    EXPECT_EQ(1024u, message.m_lastError.GetLength());
}

TEST(MailMessageHelpers, RecipientAccessorsOutOfRangeAndInvalidRecipients) {
    CZQMailMessage message;
    message.AddRecipient(CZQString("Ann"), CZQString("ann@x"), CZQMailRecipient::kMAPI, 2, 77);
    message.AddRecipient(Person("Bob", CZQMailRecipient::kInternet, true));
    // The message owns the recipient handed over: the caller's pointer is
    // the message's recipient.
    CZQMailRecipient* cy = Person("Cee", 4, true);
    ASSERT_TRUE(message.AddRecipient(cy));
    EXPECT_EQ(cy, message.GetRecipient(3));
    cy->m_name = "Cy";
    cy->m_address = "Cy@x";
    EXPECT_FALSE(message.AddRecipient(nullptr));
    EXPECT_EQ(3u, message.CountRecipients());
    EXPECT_EQ(77u, message.GetRecipient(1)->m_value3);
    CZQString type;
    const struct {
        uint32_t index;
        const char* name;
        short kind;
        const char* typeText;
    } rows[] = {{0, "", 0, "Unknown"}, {1, "Ann", 2, "MAPI"}, {3, "Cy", 1, "Unknown"}, {4, "", 0, "Unknown"}};
    // With three recipients, 0 and 4 are out of range and yield an empty name, type 0 and
    // "Unknown". Cy is in range, yet its text is "Unknown" too: the text follows the mail type, 4
    // for Cy, while GetRecipientType gives the separate value 1.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(r.name, Text(message.GetRecipientName(r.index)));
        EXPECT_EQ(r.kind, message.GetRecipientType(r.index));
        EXPECT_EQ(r.typeText, Text(message.GetRecipientTypeStr(r.index, type)));
    }
    EXPECT_EQ("", Text(message.GetRecipientAddress(0)));
    EXPECT_TRUE(message.HasInvalidRecipients());
    CZQString invalid("Failed:\n");
    // The lines are added behind the caller's text, one for each recipient marked m_cannotSend;
    // Ann is not marked and is left out.
    message.GetInvalidRecipientsString(invalid);
    EXPECT_EQ("Failed:\n\tBob; Bob@x\n\tCy; Cy@x\n", Text(invalid));

    CZQMailRecipientList list;
    list.AddRecipientToList(Person("Dee"));
    message.SetRecipientList(list);
    EXPECT_EQ(1u, list.GetCount());
    EXPECT_EQ("Dee", Text(message.GetRecipientName(1)));
    EXPECT_FALSE(message.HasInvalidRecipients());
}

TEST(MailMessageHelpers, CopiesAttemptsLineEndsReplacementsAndEncoding) {
    CZQMailMessage message;
    message.SetDBRecordID(9);
    message.m_subject = "one\ntwo";
    message.m_body = "a\r\nb\nc";
    message.AddRecipient(Person("Ann"));
    message.ConvertCR_LFtoCR();
    EXPECT_EQ("one\rtwo", Text(message.m_subject));
    EXPECT_EQ("a\rb\rc", Text(message.m_body));

    // The replacement goes in literally, so %s is not treated as a format. A null replacement
    // deletes the match, and an empty or null search text changes nothing.
    message.ReplaceStrInMsgWith("b", "<%s>");
    EXPECT_EQ("a\r<%s>\rc", Text(message.m_body));
    message.ReplaceStrInMsgWith("<%s>", nullptr);
    EXPECT_EQ("a\r\rc", Text(message.m_body));
    message.ReplaceStrInMsgWith("", "x");
    message.ReplaceStrInMsgWith(nullptr, "x");
    EXPECT_EQ("a\r\rc", Text(message.m_body));

    EXPECT_FALSE(message.GetSendAsUTF8Encoded());
    message.m_subject = "\xC3\xA9t\xC3\xA9";
    // Accented letters in the subject alone do not switch the encoding on; one in the body does.
    EXPECT_FALSE(message.GetSendAsUTF8Encoded());
    message.m_body = "caf\xC3\xA9";
    EXPECT_TRUE(message.GetSendAsUTF8Encoded());

    EXPECT_FALSE(message.m_lastAttempt.IsDateTimeSet());
    message.RegisterFailedAttempt();
    message.RegisterFailedAttempt();
    EXPECT_EQ(2, message.m_attempts);
    EXPECT_TRUE(message.m_lastAttempt.IsDateTimeSet());

    CZQMailMessage copy;
    // ID, texts and attempts go across; the recipients stay with the original, so the copy has
    // none.
    message.MakeCopyExceptRecipientList(copy);
    EXPECT_EQ(9u, copy.GetDBRecordID());
    EXPECT_EQ(Text(message.m_body), Text(copy.m_body));
    EXPECT_EQ(2, copy.m_attempts);
    EXPECT_EQ(0u, copy.CountRecipients());
    EXPECT_EQ(1u, message.CountRecipients());
}
