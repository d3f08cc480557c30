/*
 * Checks the wire form of the connect and logon messages. Messages are filled in, written to a
 * buffer and then either compared byte by byte or rebuilt through the factory, which picks the
 * class from the header. Some tests alter the buffer in between to imitate an older protocol
 * version, an oversized length or trailing bytes. Where a test compares the cursor with the buffer
 * length after reading, it shows that the reader consumed the whole message and did not stop early
 * or lose its place.
 */
#include "protocol/CZQRequestConnect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "protocol/CMOXRequestLogon.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXDefaultUserOptions.h"
#include "records/CMOXNewSecurity.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/VRLoginUtils.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

std::unique_ptr<CZQReqBuffer> ToBuffer(CZQRequest& r) {
    CZQReqBuffer* b = nullptr;
    r.ConvertRequestToBuffer(&b, true);
    return std::unique_ptr<CZQReqBuffer>(b);
}

// The detail bytes after the header and the session id.
std::string Details(CZQRequest& r) {
    auto b = ToBuffer(r);
    // Offset 15 is the 11-byte header plus the 4-byte session id. The length is passed explicitly
    // because the details contain zero bytes, which would end a C string.
    return std::string(reinterpret_cast<const char*>(b->GetData()) + 15, b->GetLength() - 15);
}

// The caller owns the result. Its class follows from the type and flags in the header, so the
// tests use dynamic_cast to confirm the class as well as to reach its fields.
std::unique_ptr<CZQRequest> Read(CZQReqBuffer& b) {
    return std::unique_ptr<CZQRequest>(CZQRequest::ConstructRequestFromBuffer(b));
}

TEST(ConnectMessages, ConnectRequestsWriteVersionKindKeyAndText) {
    CZQRequestConnect legacy;
    legacy.SetPublicKey(0x01020304);
    legacy.SetClientText("ip");
    // The 14 bytes are 2 for the version, 2 for the kind, 4 for the key with its low byte first, 4
    // for the text length and 2 for "ip".
    EXPECT_EQ(Details(legacy), std::string("\0\0\0\0\x04\x03\x02\x01\x02\0\0\0ip", 14));  // kind 0: version 0

    CZQRequestExtensibleConnect extensible;
    extensible.SetClientType(14);
    // 25617 = 0x6411; empty text, empty key, two empty blocks.
    EXPECT_EQ(Details(extensible), std::string("\x11\x64\x0e\0", 4) + std::string(16, '\0'));
}

TEST(ConnectMessages, ExtensibleConnectSkipsBlocksItCannotRead) {
    CZQRequestExtensibleConnect original;
    original.SetClientType(13);
    original.SetClientText("ip unknown");
    CZQBuffer key;
    key.AppendToBuffer("KEYBYTES", 8);
    original.SetPublicKey(key);
    auto b = ToBuffer(original);
    // Replace the empty version-dependent block by five bytes, and write an
    // old protocol version: the reader still ends just after the block.
    const uint32_t blockAt = b->GetLength() - 4;
    // An empty block is just its 4-byte length, so the last four bytes of the buffer are the last
    // block's length. Overwriting them with 5 and appending five raw bytes gives a well-formed
    // block with unknown content.
    b->SetCursor(blockAt);
    *b += static_cast<unsigned int>(5);
    b->AddDetail("abcde", 5);
    // The version is the first detail field, low byte first, so these two bytes turn 0x6411 into
    // 1.
    b->GetData()[15] = 1;
    b->GetData()[16] = 0;
    auto read = Read(*b);
    auto* connect = dynamic_cast<CZQRequestExtensibleConnect*>(read.get());
    ASSERT_NE(connect, nullptr);
    EXPECT_EQ(connect->GetReceivedProtocolVersion(), 1);
    EXPECT_EQ(connect->GetClientType(), 13);
    EXPECT_EQ(Text(connect->GetClientText()), "ip unknown");
    EXPECT_TRUE(connect->GetPublicKey().BufferCompare(key));
    // The cursor reaches the end only if the five unknown bytes were stepped over by their stated
    // length.
    EXPECT_EQ(b->GetCursor(), b->GetLength());
}

TEST(ConnectMessages, ResponsesRoundTripAndKeepTheirIgnoreState) {
    CZQRequestExtensibleConnectResp extensible;
    extensible.m_serverText2 = "two";
    extensible.SetIgnorePublicKey(true);
    extensible.m_encryptedInnerResponse.AppendToBuffer("inner", 5);
    auto b = ToBuffer(extensible);
    auto read = Read(*b);
    auto* back = dynamic_cast<CZQRequestExtensibleConnectResp*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->GetIgnorePublicKey());
    EXPECT_EQ(Text(back->m_serverText2), "two");
    EXPECT_EQ(back->m_encryptedInnerResponse.GetLength(), 5u);
    EXPECT_EQ(b->GetCursor(), b->GetLength());

    CZQRequestConnectResp legacy;
    legacy.SetPublicKey(77);
    legacy.SetIgnorePublicKey(true);
    auto lb = ToBuffer(legacy);
    // The legacy response carries its ignore state in header flag 0x200, so the state is lost if
    // the flags are not restored on reading.
    EXPECT_NE(lb->GetHeaderRequestFlags() & 0x200, 0u);
    auto lread = Read(*lb);
    auto* lback = dynamic_cast<CZQRequestConnectResp*>(lread.get());
    ASSERT_NE(lback, nullptr);
    EXPECT_TRUE(lback->GetIgnorePublicKey());
    EXPECT_EQ(lback->GetPublicKey(), 77u);
    // An empty clone keeps the message type but takes over neither the ignore state nor, as its
    // name aside, needs it from the source; here the source has it set and the clone does not.
    std::unique_ptr<CZQRequestConnectResp_Base> empty(lback->EmptyClone());
    EXPECT_EQ(empty->GetRequestType(), 1);
    EXPECT_FALSE(empty->GetIgnorePublicKey());
}

TEST(ConnectMessages, BlobsLongerThanTheBufferAreRefusedBeforeAllocating) {
    CZQRequestNegotiateRSAKey rsa;
    rsa.m_encryptedKey.AppendToBuffer("abcd", 4);
    auto b = ToBuffer(rsa);
    // The key is the first detail, so its length sits at offset 15 and was 4. Adding 0xFFFFFFF0 to
    // the cursor at 19 wraps to 3 in 32 bits. The reader must leave the key empty and still return
    // a message of the right class.
    b->SetUIntAt(15, 0xFFFFFFF0u);  // the length field
    auto read = Read(*b);
    auto* back = dynamic_cast<CZQRequestNegotiateRSAKey*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_encryptedKey.GetLength(), 0u);
}

TEST(ConnectMessages, MailCheckDefaults) {
    CZQRequestTestEmailConnection mail;
    auto b = ToBuffer(mail);
    // The fields are read straight from the buffer, without the message class. The strings have
    // variable length, so they must be taken in exactly the order in which they were written.
    b->SetCursor(15);
    CZQString host, user, password;
    int port = 0, secure = 0, protocol = 0;
    b->GetDetail(host);
    b->GetDetail(&port);
    b->GetDetail(user);
    b->GetDetail(password);
    b->GetDetail(&secure);
    b->GetDetail(&protocol);
    EXPECT_EQ(port, -1);
    EXPECT_EQ(secure, -1);
    EXPECT_EQ(protocol, 2);
}

TEST(LogonMessages, PaddedToTheirMinimumsAndReadPastThePadding) {
    CMOXRequestBeginLogon begin;
    begin.m_userName = "ann";
    CMOXRequestBeginLogonResp beginReply;
    beginReply.m_serverData.reset(new VRLoginUtils::SRPServerPublicData());
    CMOXRequestCompleteLogon complete;
    complete.m_method = CMOXRequestCompleteLogon::kMethodSRP;
    complete.SetClientData(new VRLoginUtils::SRPClientPublicData());
    complete.m_clientOS = "Linux";
    CMOXRequestCompleteLogonResp completeReply;
    completeReply.m_serverProof.AppendToBuffer("proof", 5);
    completeReply.m_keepEncryption = 1;
    completeReply.m_mainlineNames.reset(new CZQStringList());
    completeReply.m_mainlineNames->AddStringToList("Main");
    // Pairs a message with the detail length it must exceed. The pointers refer to the local
    // messages above and own nothing.
    struct Case {
        CZQRequest* message;
        uint32_t minimum;
    } cases[] = {{&begin, 150}, {&beginReply, 375}, {&complete, 575}, {&completeReply, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minimum);
        auto b = ToBuffer(*c.message);
        EXPECT_GT(b->GetDetailLength(), c.minimum);
        // Extra bytes after the padding are skipped too.
        b->SetCursor(b->GetLength());
        // These bytes lie beyond the padding, so a reader that stopped where the padding ends
        // would leave the cursor 8 short of the end.
        b->AddDetail("trailing", 8);
        auto read = Read(*b);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(b->GetCursor(), b->GetLength());
    }
    auto cb = ToBuffer(complete);
    auto read = Read(*cb);
    auto* back = dynamic_cast<CMOXRequestCompleteLogon*>(read.get());
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetClientData(), nullptr);
    EXPECT_TRUE(back->GetClientData()->m_A.BufferCompare(complete.GetClientData()->m_A));
    EXPECT_EQ(Text(back->m_clientOS), "Linux");

    auto rb = ToBuffer(completeReply);
    auto rread = Read(*rb);
    auto* rback = dynamic_cast<CMOXRequestCompleteLogonResp*>(rread.get());
    ASSERT_NE(rback, nullptr);
    EXPECT_EQ(rback->m_keepEncryption, 1);
    EXPECT_EQ(rback->m_serverProof.GetLength(), 5u);
    ASSERT_NE(rback->m_mainlineNames, nullptr);
    // List positions start at 1, so this is the single name added above.
    EXPECT_EQ(Text(*rback->m_mainlineNames->GetStringAt(1)), "Main");
    EXPECT_TRUE(rback->GetReadError().IsEmpty());
}

// The complete-logon reply carries its four records whole; what follows
// them (the mainline names and timestamps) is still found.
TEST(LogonMessages, CompleteLogonReplyCarriesItsRecords) {
    CMOXRequestCompleteLogonResp reply;
    reply.m_records.m_security.reset(new CMOXNewSecurity());
    auto* group = new CGroupSecurity("Main");
    auto* entry = new CGroupSecurity::CBranchSecurity();
    entry->m_path = "Main/src";
    entry->m_branchId = 3;
    entry->m_permissions = CPermissions(0x9);
    group->AddSecurityItem(entry);
    reply.m_records.m_security->GetGroupSecurityList().Add(group);
    reply.m_records.m_customFields.reset(new CMOXCustomFieldList());
    auto* field = new CMOXCustomTextField(CZQString("Notes"), CZQString("NOTES"), 1, CZQString(), 80);
    field->SetDBRecordID(7);
    reply.m_records.m_customFields->AddCustomField(field);
    reply.m_records.m_defaultUserOptions.reset(new CMOXDefaultUserOptions(false));
    reply.m_records.m_branchLists.reset(new CMOXBranchListList());
    auto* branches = new CMOXBranchList();
    auto* branch = new CMOXBranch();
    branch->m_name = "Main";
    branches->AddMOXBranchToList(branch);
    reply.m_records.m_branchLists->AddMOXBranchListToList(branches);
    reply.m_mainlineTimestamps.reset(new CVRDateTimeList());
    reply.m_mainlineTimestamps->AddDateTime(new CVRDateTime());
    auto b = ToBuffer(reply);
    auto read = Read(*b);
    auto* back = dynamic_cast<CMOXRequestCompleteLogonResp*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->GetReadError().IsEmpty()) << back->GetReadError().GetSafeStringPtr();
    ASSERT_NE(back->m_records.m_security, nullptr);
    // The entry was stored for "Main/src" on branch 3. Asking for "MAIN/src/x" checks that the
    // restored rights apply regardless of case and also to a path below the stored one.
    EXPECT_TRUE(back->m_records.m_security->CanUserDo("MAIN/src/x", 3, 27));
    ASSERT_NE(back->m_records.m_customFields, nullptr);
    EXPECT_NE(back->m_records.m_customFields->FindCustomFieldWithFieldID(7), nullptr);
    EXPECT_NE(back->m_records.m_defaultUserOptions, nullptr);
    ASSERT_NE(back->m_records.m_branchLists, nullptr);
    ASSERT_NE(back->m_records.m_branchLists->FetchMOXBranchListAt(1), nullptr);
    ASSERT_NE(back->m_mainlineTimestamps, nullptr);
    EXPECT_EQ(back->m_mainlineTimestamps->GetCount(), 1u);
    // The records lie one after another, so a record read too short or too long would shift what
    // follows and miss the end.
    EXPECT_EQ(b->GetCursor(), b->GetLength());
}

TEST(LogonMessages, BeginLogonReplyWithoutServerData) {
    CMOXRequestBeginLogonResp reply;
    auto b = ToBuffer(reply);
    auto read = Read(*b);
    auto* back = dynamic_cast<CMOXRequestBeginLogonResp*>(read.get());
    ASSERT_NE(back, nullptr);
    // Absent server data must come back as null and not as an empty object, so that a receiver can
    // tell the two apart.
    EXPECT_EQ(back->m_serverData, nullptr);
}

}  // namespace
