/*
 * Writes session messages into buffers and reads them back through
 * CZQRequest::ConstructRequestFromBuffer, which chooses the class to build. ToBuffer and Read are
 * the two halves of that trip; RoundTrip joins them and gives null when the object that comes back
 * is not of the expected class. Tests that search the raw bytes for a password, append to them or
 * alter one of them call the halves themselves.
 */
#include "protocol/CMOXRequestSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// The buffer arrives through an out pointer and belongs to the returned unique_ptr. b starts as
// null, so a conversion that sets nothing yields an empty pointer.
std::unique_ptr<CZQReqBuffer> ToBuffer(CZQRequest& r) {
    CZQReqBuffer* b = nullptr;
    r.ConvertRequestToBuffer(&b, true);
    return std::unique_ptr<CZQReqBuffer>(b);
}

std::unique_ptr<CZQRequest> Read(CZQReqBuffer& b) {
    return std::unique_ptr<CZQRequest>(CZQRequest::ConstructRequestFromBuffer(b));
}

template <class T>
std::unique_ptr<T> RoundTrip(CZQRequest& r) {
    auto b = ToBuffer(r);
    auto read = Read(*b);
    std::unique_ptr<T> typed(dynamic_cast<T*>(read.get()));
    // Both pointers name the same object at this point. Giving it up only after a successful cast
    // leaves one owner; after a failed cast read still owns the object and deletes it.
    if (typed) read.release();
    return typed;
}

TEST(SessionMessages, OneStepLogonPadsScramblesAndSkipsTrailingBytes) {
    CMOXRequestLogon logon;
    logon.m_password = "s3cret";
    logon.m_fourthText = "four";
    logon.m_secondNumber = 7;
    logon.m_seventhText = "seven";
    auto b = ToBuffer(logon);
    // The fields come on top of the padding, so the details must be longer than the padding alone.
    EXPECT_GT(b->GetDetailLength(), CMOXRequestLogon::kPadding);
    const std::string wire(reinterpret_cast<const char*>(b->GetData()), b->GetLength());
    EXPECT_EQ(wire.find("s3cret"), std::string::npos);  // the password travels scrambled
    b->SetCursor(b->GetLength());
    // Eight bytes, the word without its terminating zero, that belong to no field of the message.
    // The cursor check after the read shows that they were passed over.
    b->AddDetail("trailing", 8);
    auto read = Read(*b);
    auto* back = dynamic_cast<CMOXRequestLogon*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(b->GetCursor(), b->GetLength());
    EXPECT_EQ(Text(back->m_password), "s3cret");
    EXPECT_EQ(Text(back->m_fourthText), "four");
    EXPECT_EQ(back->m_secondNumber, 7);
    EXPECT_EQ(Text(back->m_seventhText), "seven");
    EXPECT_EQ(back->GetAuthData(), nullptr);
}

TEST(SessionMessages, OneStepLogonReplyRoundTripsAndFailsOnARecordCutShort) {
    CMOXRequestLogonResp reply;
    reply.m_firstValue = 3;
    reply.m_firstStrings.reset(new CZQStringList());
    reply.m_firstStrings->AddStringToList("Main");
    reply.m_firstText = "text";
    reply.m_secondStrings.AddStringToList("old");
    reply.m_thirdText = "third";
    auto b = ToBuffer(reply);
    EXPECT_GT(b->GetDetailLength(), CMOXRequestLogonResp::kPadding);
    auto read = Read(*b);
    auto* back = dynamic_cast<CMOXRequestLogonResp*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_firstValue, 3);
    ASSERT_NE(back->m_firstStrings, nullptr);
    EXPECT_EQ(Text(*back->m_firstStrings->GetStringAt(1)), "Main");
    // This list was never set on the sender, so it must come back as null and not as an empty
    // list.
    EXPECT_EQ(back->m_firstDateTimes, nullptr);
    EXPECT_EQ(Text(back->m_firstText), "text");
    EXPECT_EQ(Text(*back->m_secondStrings.GetStringAt(1)), "old");
    EXPECT_EQ(Text(back->m_thirdText), "third");
    EXPECT_TRUE(back->GetReadError().IsEmpty());

    // A security record announced over what follows: it does not read, the
    // rest is skipped, nothing is invented.
    // Find the security presence byte behind the i16 marker and the absent
    // first list.
    CZQReqBuffer* raw = nullptr;
    CMOXRequestLogonResp marked;
    // On the wire the low byte goes first, so this value appears as 7B 7A, a pair that the search
    // below can find.
    marked.m_firstValue = 0x7A7B;
    marked.m_firstStrings.reset(new CZQStringList());
    marked.m_firstStrings->AddStringToList("Main");
    marked.ConvertRequestToBuffer(&raw, true);
    std::unique_ptr<CZQReqBuffer> rb(raw);
    const std::string bytes(reinterpret_cast<const char*>(rb->GetData()), rb->GetLength());
    const size_t marker = bytes.find("\x7B\x7A");
    ASSERT_NE(marker, std::string::npos);
    // Two bytes for the marker itself and one for the absent list behind it: a marker found at
    // offset 40 puts the presence byte at 43.
    const uint32_t at = static_cast<uint32_t>(marker + 2 + 1);
    // Confirms that the computed offset holds a zero flag before it is changed; a shifted layout
    // stops the test here instead of damaging some other field.
    ASSERT_EQ(rb->GetData()[at], 0);
    rb->GetData()[at] = 1;
    auto r2 = Read(*rb);
    auto* cut = dynamic_cast<CMOXRequestLogonResp*>(r2.get());
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(Text(cut->GetReadError()), "The server's logon reply could not be read: the user's security is malformed.");
    EXPECT_EQ(cut->m_records.m_security, nullptr);
    EXPECT_EQ(rb->GetCursor(), rb->GetLength());
}

TEST(SessionMessages, DefaultsAfterClear) {
    CMOXRequestLogon logon;
    // The cleared value is 1, not zero, so the test starts from a number that differs from both.
    logon.m_secondNumber = 9;
    logon.m_password = "x";
    logon.ClearRequestDetails();
    EXPECT_EQ(logon.m_secondNumber, 1);
    EXPECT_TRUE(logon.m_password.IsEmpty());
}

TEST(SessionMessages, ChangePasswordIsScrambledAndReadBack) {
    CMOXRequestChangePassword change;
    change.m_newPassword = "n3w-pass";
    auto b = ToBuffer(change);
    const std::string wire(reinterpret_cast<const char*>(b->GetData()), b->GetLength());
    // This search would also succeed if the password were left out, so the read below has to show
    // that it did travel.
    EXPECT_EQ(wire.find("n3w-pass"), std::string::npos);
    auto back = RoundTrip<CMOXRequestChangePassword>(change);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Text(back->m_newPassword), "n3w-pass");
}

// The three replies keep their text in m_text and are read through a getter of their own class, so
// each check covers both the class and the text.
TEST(SessionMessages, TextResponsesAndFieldlessRequestsComeBackAsTheirClasses) {
    CZQRequestGetTargetForSSOResp target;
    target.m_text = "mox/host.example";
    auto t = RoundTrip<CZQRequestGetTargetForSSOResp>(target);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Text(t->GetServiceTarget()), "mox/host.example");

    CMOXRequestGetConnectionSettingsXMLResp settings;
    settings.m_text = "<tmoxserver/>";
    auto s = RoundTrip<CMOXRequestGetConnectionSettingsXMLResp>(settings);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Text(s->GetConnectionSettings()), "<tmoxserver/>");

    CMOXRequestRegenKeyPairResp key;
    key.m_text = "1,ab,cd";
    auto k = RoundTrip<CMOXRequestRegenKeyPairResp>(key);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(Text(k->GetPublicKey()), "1,ab,cd");

    // These messages have no field to compare. A non-null result is the whole check, because
    // RoundTrip gives null for any other class.
    CMOXRequestLogoff logoff;
    EXPECT_NE(RoundTrip<CMOXRequestLogoff>(logoff), nullptr);
    CMOXRequestDoneWithMultipleTransactions done;
    EXPECT_NE(RoundTrip<CMOXRequestDoneWithMultipleTransactions>(done), nullptr);
    CZQRequestGetTargetForSSO ask;
    EXPECT_NE(RoundTrip<CZQRequestGetTargetForSSO>(ask), nullptr);
}

}  // namespace
