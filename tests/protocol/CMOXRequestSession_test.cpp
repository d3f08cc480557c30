#include "protocol/CMOXRequestSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "protocol/CZQReqBuffer.h"

namespace {

std::string Text(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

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
    EXPECT_GT(b->GetDetailLength(), CMOXRequestLogon::kPadding);
    const std::string wire(reinterpret_cast<const char*>(b->GetData()), b->GetLength());
    EXPECT_EQ(wire.find("s3cret"), std::string::npos);  // the password travels scrambled
    b->SetCursor(b->GetLength());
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

TEST(SessionMessages, DefaultsAfterClear) {
    CMOXRequestLogon logon;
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
    EXPECT_EQ(wire.find("n3w-pass"), std::string::npos);
    auto back = RoundTrip<CMOXRequestChangePassword>(change);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Text(back->m_newPassword), "n3w-pass");
}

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

    CMOXRequestLogoff logoff;
    EXPECT_NE(RoundTrip<CMOXRequestLogoff>(logoff), nullptr);
    CMOXRequestDoneWithMultipleTransactions done;
    EXPECT_NE(RoundTrip<CMOXRequestDoneWithMultipleTransactions>(done), nullptr);
    CZQRequestGetTargetForSSO ask;
    EXPECT_NE(RoundTrip<CZQRequestGetTargetForSSO>(ask), nullptr);
}

}  // namespace
