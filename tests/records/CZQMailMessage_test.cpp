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

std::string Recipient(const std::string& name, const std::string& address, uint16_t kind) {
    return U32(0xFFFFFFFFu) + U8(0) + U8(0) + Str(name) + Str(address) + U16(1) + U16(kind) + U8(0) + U32(0);
}

// A message sent never (unset dates), with the given recipient bytes; the
// other texts empty when the subject is.
std::string Message(uint32_t id, const std::string& subject, uint32_t count, const std::string& recipients) {
    const bool bare = subject.empty();
    return U32(id) + U8(0) + U8(0) + Str(bare ? "" : "server") + Str("") + Str(subject) + Str(bare ? "" : "body") +
           U8(0) + U16(bare ? 0 : 2) + Date(false, 0) + Date(false, 0) + Str(bare ? "" : "no route") + U8(0) +
           U32(count) + recipients;
}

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
    const CZQMailMessage& m = *list.FetchMailMessageAt(1);
    EXPECT_EQ(7u, m.GetDBRecordID());
    EXPECT_EQ("Build failed", Text(m.m_subject));
    EXPECT_EQ(2, m.m_attempts);
    ASSERT_EQ(2u, m.m_recipients.size());
    EXPECT_EQ("b@x", Text(m.m_recipients[1].m_address));
    EXPECT_EQ(2, m.m_recipients[1].m_value2);
    CZQReqBuffer out;
    list.WriteToReqBuffer(out);
    EXPECT_EQ(bytes, Details(out));
    EXPECT_EQ(nullptr, list.FetchMailMessageAt(2));
}

TEST(MailMessageBytes, CountsAtTheBytesThatRemainAndOnePast) {
    const std::string smallest = Message(1, "", 0, "");
    ASSERT_EQ(CZQMailMessage::kMinWireSize, smallest.size());
    const std::string recipient = Recipient("", "", 1);
    ASSERT_EQ(CZQMailMessage::kMinRecipientWireSize, recipient.size());
    struct Row {
        const char* what;
        std::string bytes;
        bool read;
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
}
