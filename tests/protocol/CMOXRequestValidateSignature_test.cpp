// Signature validation messages: the first attempt's wire form and round
// trips of both directions.
#include "protocol/CMOXRequestValidateSignature.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/records/CEmailTemplate.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequestFactory.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Sends a message through its buffer and reads it into an object that the factory makes from the
// direction and the type number. Direction matters because one number can stand for both a request
// and its reply. Null means that nothing was written, no creator was found or the class was not T.
template <class T>
std::unique_ptr<T> RoundTrip(CZQRequest& out, bool response) {
    CZQReqBuffer* b = nullptr;
    // The ASSERT macros need a function that returns void, so failures are recorded with EXPECT
    // here and the function leaves by the null return below.
    EXPECT_EQ(0, out.ConvertRequestToBuffer(&b, true));
    std::unique_ptr<CZQReqBuffer> owned(b);
    CZQRequestCreator create = CZQRequestFactory::Find(
        response ? CZQRequestFactory::kResponse : CZQRequestFactory::kRequest, out.GetRequestType());
    EXPECT_NE(nullptr, create) << out.GetRequestType();
    if (!create || !owned) return nullptr;
    std::unique_ptr<CZQRequest> made(create());
    made->ConvertBufferToRequest(*owned);
    std::unique_ptr<T> typed(dynamic_cast<T*>(made.get()));
    if (typed) (void)made.release();
    return typed;
}

}  // namespace

TEST(ValidateSignatureMessages, FirstAttemptScramblesTheNamesAndSendsEmptyBlocks) {
    CMOXRequestValidateSignature ask;
    ask.m_userName = "ann";
    ask.m_password = "s3cret";
    ask.m_reason = "approved";
    ask.m_mainline = "Main";
    CZQReqBuffer b;
    ask.GetRequestDetailsIntoBuffer(b);
    // GetData starts at the header, while GetDetailLength counts the details alone; skipping the
    // header keeps the two in step.
    const std::string bytes(reinterpret_cast<const char*>(b.GetData()) + CZQReqBuffer::kHeaderSize, b.GetDetailLength());
    EXPECT_EQ(std::string::npos, bytes.find("s3cret"));
    EXPECT_EQ(std::string::npos, bytes.find("ann"));
    b.ResetCursor();
    CZQString user, password, reason, mainline, first, second;
    // Starts at 9, as does attempts, so that the zero expected later must have come from the
    // buffer and not from the initial value.
    unsigned char option = 9;
    unsigned int attempts = 9;
    // The fields are taken in wire order: two scrambled names, two plain strings, a byte, two
    // blocks and a number. Swapping two reads would misplace the ones after them.
    GetAndDecryptPasswordStringFromRequestBuffer(b, user);
    GetAndDecryptPasswordStringFromRequestBuffer(b, password);
    b.GetDetail(reason);
    b.GetDetail(mainline);
    ASSERT_TRUE(b.GetDetail(&option));
    // An empty block is still present on the wire: the read must succeed and deliver an empty
    // string.
    ASSERT_TRUE(b.GetDetail(first));
    ASSERT_TRUE(b.GetDetail(second));
    ASSERT_TRUE(b.GetDetail(&attempts));
    EXPECT_EQ("ann", Text(user));
    EXPECT_EQ("s3cret", Text(password));
    EXPECT_EQ("approved", Text(reason));
    EXPECT_EQ(0, option);
    EXPECT_TRUE(first.IsEmpty());
    EXPECT_TRUE(second.IsEmpty());
    EXPECT_EQ(0u, attempts);
    // Nothing may be left over, which shows that the reads above cover the whole message.
    EXPECT_EQ(0u, b.GetRemaining());

    auto back = RoundTrip<CMOXRequestValidateSignature>(ask, false);
    ASSERT_TRUE(back);
    EXPECT_EQ("s3cret", Text(back->m_password));
    EXPECT_EQ("Main", Text(back->m_mainline));
}

TEST(ValidateSignatureMessages, ReplyHandsTheSignatureOver) {
    CMOXRequestValidateSignatureResp reply;
    auto* signature = new CElectronicSignature();
    signature->m_text = "ann approved";
    reply.SetSignature(signature);
    reply.m_failedAttempts = 2;
    reply.m_loggedOff = 1;
    auto back = RoundTrip<CMOXRequestValidateSignatureResp>(reply, true);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->GetSignature());
    EXPECT_EQ("ann approved", Text(back->GetSignature()->m_text));
    EXPECT_EQ(2u, back->m_failedAttempts);
    EXPECT_EQ(1, back->m_loggedOff);
    // Releasing passes ownership to taken and leaves the reply without a signature, so the object
    // is deleted once.
    std::unique_ptr<CElectronicSignature> taken(back->ReleaseSignature());
    EXPECT_TRUE(taken);
    EXPECT_EQ(nullptr, back->GetSignature());
}
