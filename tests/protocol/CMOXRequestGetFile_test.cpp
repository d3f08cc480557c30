// Get-file, proxy-get and check-out messages against their literal bytes:
// what is written, and what is read from the same bytes.
#include "protocol/CMOXRequestGetFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "support/TestSupport.h"
#include "support/WireRoundTrip.h"

namespace {

using tmoxtest::Text;

// These helpers build the expected bytes field by field. The wider ones copy a number as it lies
// in memory, so they match the wire on a little-endian machine: U16(3) is 03 00.
std::string U8(uint8_t v) { return std::string(1, static_cast<char>(v)); }
std::string U16(uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }
std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string I64(int64_t v) { return std::string(reinterpret_cast<const char*>(&v), 8); }
// The characters follow a four-byte length without a terminator, so Str("a.c") takes 7 bytes.
std::string Str(const std::string& s) { return U32(static_cast<uint32_t>(s.size())) + s; }
// A date-time: set flag, then the seconds as a little-endian double.
std::string Date(bool set, double seconds) {
    // The double's bytes are copied, not converted. The eight bytes are there even when the date
    // is not set, so a date always takes 9 bytes.
    std::string d(8, '\0');
    std::memcpy(&d[0], &seconds, 8);
    return U8(set ? 1 : 0) + d;
}
// The response head (status, session id, error text) and the file-transfer
// response fields (file name, local file name sent empty, size, offset, two flags).
std::string TransferHead(uint8_t status, uint32_t session, const std::string& error, const std::string& name,
                         int64_t size) {
    // With an empty error and the name "a.c" the head is 1 + 4 + 4 + 7 + 4 + 8 + 8 + 1 + 1 = 38
    // bytes.
    return U8(status) + U32(session) + Str(error) + Str(name) + Str("") + I64(size) + I64(0) + U8(0) + U8(0);
}

template <class T>
std::string Written(const T& message) {
    CZQReqBuffer b;
    message.GetRequestDetailsIntoBuffer(b);
    return tmoxtest::Details(b);
}

// Reads the bytes into message; true when every byte was taken.
template <class T>
bool ReadAll(const std::string& bytes, T& message) {
    CZQReqBuffer b;
    // Adds the bytes as they are, with no length of their own. The size is passed along because
    // the strings contain zero bytes.
    b.AddDetail(bytes.data(), static_cast<unsigned>(bytes.size()));
    b.ResetCursor();
    message.GetRequestDetailsFromBuffer(b);
    // A false result means that the reader stopped before the end, so the literal holds more than
    // the message takes.
    return b.GetRemaining() == 0;
}

}  // namespace

TEST(TransferMessageBytes, GetFileAndItsProxyFetch) {
    // The 0xFFFFFFFF is the branch id, which the request below never sets.
    const std::string request = Str("Main/a.c") + U32(0xFFFFFFFFu) + Str("Dev") + Str("3") + U8(2) + U8(1) +
                                Str("px1");
    CMOXRequestGetFile get;
    get.m_filePath = "Main/a.c";
    get.m_branch = "Dev";
    get.m_version = "3";
    get.m_eolFormat = 2;
    get.m_proxyAllowed = 1;
    get.m_proxyServerName = "px1";
    EXPECT_EQ(request, Written(get));
    CMOXRequestGetFile in;
    // The branch id is 7 here and not the default, so a reader that passed over the field would be
    // noticed.
    ASSERT_TRUE(ReadAll(Str("Main/a.c") + U32(7) + Str("Dev") + Str("3") + U8(2) + U8(1) + Str("px1"), in));
    EXPECT_EQ("Main/a.c", Text(in.m_filePath));
    EXPECT_EQ(7u, in.m_branchId);
    EXPECT_EQ("Dev", Text(in.m_branch));
    EXPECT_EQ("3", Text(in.m_version));
    EXPECT_EQ(2, in.m_eolFormat);
    EXPECT_EQ(1, in.m_proxyAllowed);
    EXPECT_EQ("px1", Text(in.m_proxyServerName));

    // The modified date comes first and is set, the checked-in date second and is not. The second
    // file id goes before the first, 22 and then 21; the check-out reply below has them the other
    // way round.
    const std::string reply = TransferHead(0, 0x01020304u, "", "a.c", 12) + Str("/w") + Date(true, 3.0e9) +
                              Date(false, 0) + Str("t") + U32(7) + Str("10.0.0.9") + U16(4901) + Str("key") +
                              U32(22) + U32(21);
    CMOXRequestGetFileResp resp;
    resp.SetSessionId(0x01020304u);
    resp.SetFileName("a.c");
    resp.SetFileSize(12);
    resp.m_workingDirectory = "/w";
    resp.m_modified.SetBaseDateTimeFromDouble(3.0e9);
    resp.m_fileText = "t";
    resp.m_fileType = 7;
    resp.m_proxyServerAddress = "10.0.0.9";
    resp.m_proxyServerPort = 4901;
    resp.m_proxyFileKey = "key";
    resp.m_secondFileId = 22;
    resp.m_firstFileId = 21;
    EXPECT_EQ(reply, Written(resp));
    // Read from the literal bytes and not from the written message, so a mistake made by both
    // writer and reader cannot hide.
    CMOXRequestGetFileResp back;
    ASSERT_TRUE(ReadAll(reply, back));
    EXPECT_EQ(0x01020304u, back.GetSessionId());
    EXPECT_EQ("a.c", Text(back.GetFileName()));
    EXPECT_EQ(12, back.GetFileSize());
    EXPECT_EQ("/w", Text(back.m_workingDirectory));
    EXPECT_TRUE(back.m_modified.IsDateTimeSet());
    EXPECT_EQ(3.0e9, back.m_modified.GetDateTimeAsDouble());
    EXPECT_FALSE(back.m_checkedIn.IsDateTimeSet());
    EXPECT_EQ(7, back.m_fileType);
    EXPECT_EQ("10.0.0.9", Text(back.m_proxyServerAddress));
    EXPECT_EQ(4901, back.m_proxyServerPort);
    // The test sets no redirect field; the answer comes from what the reply holds, here an
    // address, a port and a key.
    EXPECT_TRUE(back.IsProxyRedirect());
    EXPECT_EQ(22u, back.m_secondFileId);
    EXPECT_EQ(21u, back.m_firstFileId);

    CMOXRequestClientToProxyGetFile proxy;
    proxy.m_proxyFileKey = "key";
    proxy.m_eolFormat = 3;
    // The format takes two bytes in this message but one in the get-file request above.
    EXPECT_EQ(Str("key") + U16(3), Written(proxy));
    CMOXRequestClientToProxyGetFile proxyBack;
    ASSERT_TRUE(ReadAll(Str("k2") + U16(2), proxyBack));
    EXPECT_EQ("k2", Text(proxyBack.m_proxyFileKey));
    EXPECT_EQ(2, proxyBack.m_eolFormat);
}

TEST(TransferMessageBytes, CheckOutUndoAndVoid) {
    CMOXRequestCheckoutFile co;
    co.m_filePath = "Main/a.c";
    co.m_branch = "Main";
    co.m_version = "4";
    co.m_exclusive = 1;
    co.m_comment = "fix  ";  // trailing blanks do not travel
    co.m_localVersion = "3";
    co.m_sourceBranch = "Dev";
    co.m_sourceVersion = "9";
    co.m_checkoutType = 6;
    // The two single ones cover the exclusive mark and the end-of-line format, which is not set
    // above and defaults to 1. The comment goes out as 3 characters, not the 5 it was given. The
    // check-out type has one byte, so only 0 to 255 fit.
    const std::string request = Str("Main/a.c") + Str("Main") + Str("4") + U8(1) + U8(1) + Str("fix") + Str("3") +
                                Str("Dev") + Str("9") + U8(6);
    EXPECT_EQ(request, Written(co));
    CMOXRequestCheckoutFile coBack;
    ASSERT_TRUE(ReadAll(request, coBack));
    EXPECT_EQ("Main/a.c", Text(coBack.m_filePath));
    EXPECT_EQ("4", Text(coBack.m_version));
    EXPECT_EQ(1, coBack.m_eolFormat);
    EXPECT_EQ(1, coBack.m_exclusive);
    EXPECT_EQ("fix", Text(coBack.m_comment));
    EXPECT_EQ("3", Text(coBack.m_localVersion));
    EXPECT_EQ("Dev", Text(coBack.m_sourceBranch));
    EXPECT_EQ("9", Text(coBack.m_sourceVersion));
    EXPECT_EQ(6u, coBack.m_checkoutType);

    // Here the first date is unset and the second set, the reverse of the get-file reply, so the
    // two replies together cover both cases for each date. The one-byte returned mark stands
    // between the text and the four-byte type, and the first file id goes before the second.
    const std::string reply = TransferHead(52, 0x0A0B0C0Du, "mine", "a.c", 0) + Str("/w") + Date(false, 0) +
                              Date(true, 4.0e9) + Str("t") + U8(1) + U32(2) + U32(31) + U32(32);
    CMOXRequestCheckoutFileResp resp;
    resp.SetSessionId(0x0A0B0C0Du);
    // A status and an error text fill the head fields that the get-file reply left at zero and
    // empty.
    resp.SetCommandStatus(52);
    resp.SetErrorText("mine");
    resp.SetFileName("a.c");
    resp.m_workingDirectory = "/w";
    resp.m_checkedIn.SetBaseDateTimeFromDouble(4.0e9);
    resp.m_fileText = "t";
    resp.m_fileReturned = 1;
    resp.m_fileType = 2;
    resp.m_firstFileId = 31;
    resp.m_secondFileId = 32;
    EXPECT_EQ(reply, Written(resp));
    CMOXRequestCheckoutFileResp back;
    ASSERT_TRUE(ReadAll(reply, back));
    EXPECT_EQ(52, back.GetCommandStatus());
    EXPECT_EQ("mine", Text(back.GetErrorTextRef()));
    EXPECT_EQ("/w", Text(back.m_workingDirectory));
    EXPECT_EQ(4.0e9, back.m_checkedIn.GetDateTimeAsDouble());
    EXPECT_EQ(1, back.m_fileReturned);
    EXPECT_EQ(2, back.m_fileType);
    EXPECT_EQ(31u, back.m_firstFileId);
    EXPECT_EQ(32u, back.m_secondFileId);

    CMOXRequestUncheckoutFile un;
    un.m_filePath = "Main/a.c";
    un.m_branch = "Main";
    un.m_removeFromChangelist = 1;
    EXPECT_EQ(Str("Main/a.c") + Str("Main") + U8(1), Written(un));
    CMOXRequestUncheckoutFile unBack;
    // The path and branch differ from those written above, so the values can only have come from
    // these bytes.
    ASSERT_TRUE(ReadAll(Str("Main/b.c") + Str("Dev") + U8(1), unBack));
    EXPECT_EQ("Main/b.c", Text(unBack.m_filePath));
    EXPECT_EQ("Dev", Text(unBack.m_branch));
    EXPECT_EQ(1, unBack.m_removeFromChangelist);

    CMOXRequestVoidcheckoutFile vo;
    vo.m_user = "bob";
    vo.m_file = "Main/a.c";
    vo.m_branch = "Main";
    // Three strings and no flag: the user first, then the file and the branch, 7 + 12 + 8 = 27
    // bytes.
    EXPECT_EQ(Str("bob") + Str("Main/a.c") + Str("Main"), Written(vo));
    CMOXRequestVoidcheckoutFile voBack;
    ASSERT_TRUE(ReadAll(Str("ann") + Str("Main/b.c") + Str("Dev"), voBack));
    EXPECT_EQ("ann", Text(voBack.m_user));
    EXPECT_EQ("Main/b.c", Text(voBack.m_file));
    EXPECT_EQ("Dev", Text(voBack.m_branch));
}
