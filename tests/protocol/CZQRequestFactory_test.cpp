/*
 * Checks that a received buffer is turned into an object of the right message class. The factory
 * keeps one table for requests and one for responses, keyed by type, and header flag 1 decides
 * which is used. Types without an entry fall back to an undefined request, a plain response or,
 * with flag 4 set, a status response. The tests serialise messages and rebuild them, feed in
 * hand-made and random buffers, register and unregister a class of their own, and compare both
 * tables with the full list of accepted types. The tables are shared by all tests in the process,
 * so a test has to take back what it registers.
 */
#include "protocol/CZQRequestFactory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "records/CMOXFileListObj.h"
#include "protocol/CClientAuthData.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestGetExternalReportList.h"
#include "protocol/CMOXRequestGetFile.h"
#include "protocol/CMOXRequestServerAdmin.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "protocol/CZQRequest.h"
#include "protocol/CZQRequestAuthData.h"
#include "protocol/CZQRequestStatusResponse.h"

namespace {

// Returns a copy of the whole message, header included. The copy is made while the buffer is still
// owned here, and the buffer is freed on return.
std::vector<uint8_t> Serialise(CZQRequest& r) {
    CZQReqBuffer* b = nullptr;
    EXPECT_EQ(0, r.ConvertRequestToBuffer(&b, true));
    std::unique_ptr<CZQReqBuffer> owned(b);
    return std::vector<uint8_t>(b->GetData(), b->GetData() + b->GetLength());
}

// Builds a fresh buffer from bytes alone, as a receiver would have it, so nothing from the sending
// message or its buffer, such as a cursor position, can help the reader.
std::unique_ptr<CZQReqBuffer> BufferOf(const std::vector<uint8_t>& bytes) {
    std::unique_ptr<CZQReqBuffer> b(new CZQReqBuffer());
    CZQBuffer raw;
    raw.ReAlloc(static_cast<uint32_t>(bytes.size()));
    std::memcpy(raw.GetData(), bytes.data(), bytes.size());
    b->LoadBufferFromBuffer(raw);
    return b;
}

// A class registered by this test at a type of its own; its constructor
// stores another type so that the header's type must win.
class ProbeRequest : public CZQRequest {
public:
    static constexpr uint16_t kRegisteredType = 60001;
    // Type 5 differs from the registered 60001, so the type found after reading shows whether it
    // came from the header or from here.
    ProbeRequest() : CZQRequest(5) {}
    bool ClearRequestDetails() override { return true; }
    bool ValidateRequestDetails() override { return true; }
    int GetRequestDetailsIntoBuffer(CZQReqBuffer& b) const override {
        b += value;
        return 0;
    }
    int GetRequestDetailsFromBuffer(CZQReqBuffer& b) override {
        b.GetDetail(&value);
        return 0;
    }
    unsigned int value = 0;
};
// Runs during static initialisation, so the class is registered before the first test starts. It
// enters the request table only and stays there for the whole run, which is why the scan of
// accepted types further down leaves this number out.
TMOX_REGISTER_REQUEST(ProbeRequest, ProbeRequest::kRegisteredType);

// One round-trip case. The caller of make owns the returned object.
struct Row {
    const char* name;
    std::function<CZQRequest*()> make;  // a filled message of the class expected back
    bool sameBytes = true;              // false: a scrambled password differs per send
};

}  // namespace

TEST(CZQRequestFactory, RoundTripsEveryBuiltClass) {
    const Row rows[] = {
        {"cancel", [] { return new CZQRequestCancelCurrentTransaction(); }},
        {"auth data without credentials", [] { return new CZQRequestAuthData(); }},
        {"get file",
         [] {
             auto* r = new CMOXRequestGetFile();
             r->m_filePath = "main/a.c";
             r->m_branchId = 17;
             r->m_version = "4";
             r->m_eolFormat = 2;
             r->m_proxyAllowed = 1;
             r->m_proxyServerName = "proxy1";
             return r;
         }},
        {"get file response",
         [] {
             auto* r = new CMOXRequestGetFileResp();
             r->SetFileName(CZQString("a.c"));
             r->SetFileSize(12345);
             r->SetCompressed(true);
             r->m_workingDirectory = "/w";
             r->m_modified.SetBaseDateTimeFromDouble(63000000000.0);
             r->m_fileType = 7;
             r->m_proxyServerAddress = "10.0.0.2";
             r->m_proxyServerPort = 7000;
             r->m_proxyFileKey = "key";
             r->m_firstFileId = 3;
             return r;
         }},
        {"proxy get",
         [] {
             auto* r = new CMOXRequestClientToProxyGetFile();
             r->m_proxyFileKey = "key";
             r->m_eolFormat = 3;
             return r;
         }},
        {"proxy get response",
         [] {
             auto* r = new CMOXRequestClientToProxyGetFileResp();
             r->SetFileSize(99);
             return r;
         }},
        {"bundle",
         [] {
             auto* r = new CMOXRequestBundledRequests();
             r->AddRequest(new CMOXRequestGetFile());
             r->AddRequest(new CMOXRequestGetFile());
             r->SetBundleFlag(false);
             return r;
         }},
        {"bundle response",
         [] {
             auto* r = new CMOXRequestBundledRequestsResp();
             r->AddResponse(new CZQRequestResponse(3));
             r->SetCommandStatus(16);
             r->SetErrorText("one failed");
             return r;
         }},
        {"external report list",
         [] {
             auto* r = new CMOXRequestGetExternalReportList();
             r->m_serviceId = "{guid}";
             return r;
         }},
        {"report plug-in info",
         [] {
             auto* r = new CMOXRequestGetReportPluginInfo();
             r->m_serviceId = "{guid2}";
             return r;
         }},
        {"change/convert server database",
         [] {
             auto* r = new CMOXRequestChangeConvertServerDB();
             r->m_convert = 1;
             r->m_validateOnly = 0;
             r->m_createTables = 1;
             r->m_connection.SetConnectionByVRDBType(5);
             r->m_connection.m_hostName = "db.example";
             r->m_connection.m_port = "5432";
             r->m_connection.m_dataSource = "tavrin";
             r->m_connection.m_userName = "admin";
             r->m_connection.m_password = "s3cret";
             return r;
         },
         false},
        {"change/convert server database response",
         [] {
             auto* r = new CMOXRequestChangeConvertServerDBResp();
             r->m_validationResult = 2;
             r->m_validationFailed = 1;
             r->m_value = -3;
             r->SetErrorText("no tables");
             return r;
         }},
        {"advanced filter status without results",
         [] {
             auto* r = new CZQRequestAdvancedFilterStatusResponse();
             r->SetErrorText("10 of 200");
             r->m_filesSearched = 10;
             return r;
         }},
        {"advanced filter status with results",
         [] {
             auto* r = new CZQRequestAdvancedFilterStatusResponse();
             r->SetFileList(new CMOXFileList());
             r->m_filesSearched = 7;
             return r;
         }},
        {"status response",
         [] {
             auto* r = new CZQRequestStatusResponse();
             // 1234 has no entry in the response table, so the class cannot come from the type. It
             // must come from the flags that a status response sets itself, with 4 marking an
             // interim reply.
             r->SetRequestType(1234);
             r->SetErrorText("12 of 40 KB  file.c");
             r->SetFirstCount(12);
             r->SetSecondCount(40);
             return r;
         }},
        {"plain response of an unknown type",
         [] {
             // The same unregistered type as in the row above, but without the interim flag, so it
             // must come back as the plain response class.
             auto* r = new CZQRequestResponse(1234);
             r->SetCommandStatus(3);
             r->SetErrorText("no such thing");
             return r;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<CZQRequest> original(row.make());
        original->SetRequestId(CZQRequest::GenerateRequestId());
        original->SetSessionId(0x5E55);
        // The id, session id and extra flag are set to values unlike the defaults, so that the
        // comparisons below fail if the reader does not restore them. The flag is added and not
        // assigned, because the existing flags decide between request and response.
        original->AddRequestFlags(0x40);
        const std::vector<uint8_t> bytes = Serialise(*original);
        auto buffer = BufferOf(bytes);
        std::unique_ptr<CZQRequest> built(CZQRequest::ConstructRequestFromBuffer(*buffer));
        ASSERT_NE(nullptr, built);
        // With a dereferenced pointer to a polymorphic class, typeid gives the actual class, so a
        // result of a base class fails here even if its fields agree.
        EXPECT_EQ(typeid(*original), typeid(*built));
        EXPECT_EQ(original->GetRequestType(), built->GetRequestType());
        EXPECT_EQ(original->GetRequestId(), built->GetRequestId());
        EXPECT_EQ(original->GetRequestFlags(), built->GetRequestFlags());
        EXPECT_EQ(0x5E55u, built->GetSessionId());
        if (row.sameBytes) {
            // Writing the rebuilt message again and comparing bytes covers all the fields that are
            // sent, without naming them: a field that was skipped or misread on the way in would
            // come out differently.
            EXPECT_EQ(bytes, Serialise(*built));
        } else {
            // The scrambled bytes change from send to send but their number does not, so the
            // length is what can be compared.
            EXPECT_EQ(bytes.size(), Serialise(*built).size());
        }
    }
}

TEST(CZQRequestFactory, AuthDataCarriesCredentials) {
    CZQRequestAuthData sent;
    CClientAuthData credentials;
    // The message keeps the address only, so the credentials must live until it has been
    // serialised.
    sent.SetAuthData(&credentials);  // not owned
    auto buffer = BufferOf(Serialise(sent));
    std::unique_ptr<CZQRequest> built(CZQRequest::ConstructRequestFromBuffer(*buffer));
    auto* auth = dynamic_cast<CZQRequestAuthData*>(built.get());
    ASSERT_NE(nullptr, auth);
    EXPECT_NE(nullptr, auth->GetAuthData());  // owned by the received message
}

TEST(CZQRequestFactory, UnknownAndFixedTypes) {
    struct Case {
        const char* name;
        uint16_t type;
        uint32_t flags;
        const std::type_info& expected;
    };
    // Flag 1 marks a response and flag 4 an interim one. Thus 1234 with 0x401 gives a plain
    // response, with 0x405 a status response and with 0x400 an undefined request. For 92 and 1739
    // the type overrides the interim flag. 0xEEEF is registered as a request, but 0x401 sends the
    // lookup to the response table, where it has no entry.
    const Case cases[] = {
        {"unknown response", 1234, 0x401, typeid(CZQRequestResponse)},
        {"unknown interim response", 1234, 0x405, typeid(CZQRequestStatusResponse)},
        {"92 is always plain", 92, 0x405, typeid(CZQRequestResponse)},
        {"1739 is always plain", 1739, 0x405, typeid(CZQRequestResponse)},
        {"auth data is only a request", 0xEEEF, 0x401, typeid(CZQRequestResponse)},
        {"unknown request", 1234, 0x400, typeid(CZQRequestUndefined)},
        {"type 0 request", 0, 0x400, typeid(CZQRequestUndefined)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One layout serves all the cases. A response reads the four fields in this order, with
        // the session id both before and after the status. An undefined request takes the first
        // field and leaves the rest unread.
        CZQReqBuffer b(77, c.type, c.flags);
        b += 0xABCDu;                          // session id
        b += static_cast<unsigned char>(9);    // command status
        b += 0xABCDu;                          // session id again
        b += CZQString("server says no");      // error text
        std::unique_ptr<CZQRequest> built(CZQRequest::ConstructRequestFromBuffer(b));
        ASSERT_NE(nullptr, built);
        EXPECT_EQ(c.expected, typeid(*built));
        EXPECT_EQ(0xABCDu, built->GetSessionId());
        if (c.flags & 1) {
            auto* resp = static_cast<CZQRequestResponse*>(built.get());
            EXPECT_EQ(c.type, resp->GetRequestType());
            EXPECT_EQ(77u, resp->GetRequestId());
            EXPECT_EQ(c.flags, resp->GetRequestFlags());
            EXPECT_EQ(9, resp->GetCommandStatus());
            EXPECT_STREQ("server says no", resp->GetErrorText()->GetSafeStringPtr());
        } else {
            // Only the session id is taken: no header values.
            EXPECT_EQ(0, built->GetRequestType());
            EXPECT_EQ(0u, built->GetRequestId());
            EXPECT_EQ(0x400u, built->GetRequestFlags());
            EXPECT_EQ(nullptr, built->GetCachedBuffer());
        }
    }
    // An unknown request without a session id reads 0.
    CZQReqBuffer bare(1, 4321, 0x400);
    std::unique_ptr<CZQRequest> built(CZQRequest::ConstructRequestFromBuffer(bare));
    ASSERT_NE(nullptr, built);
    EXPECT_EQ(0u, built->GetSessionId());
}

TEST(CZQRequestFactory, RegistrationAndTheHeaderWins) {
    EXPECT_NE(nullptr, CZQRequestFactory::Find(CZQRequestFactory::kRequest, ProbeRequest::kRegisteredType));
    // The two tables are independent: a type registered for requests stays unknown as a response.
    EXPECT_EQ(nullptr, CZQRequestFactory::Find(CZQRequestFactory::kResponse, ProbeRequest::kRegisteredType));

    // Flag 1 is clear in 0x10442, so the request table is used. The other bits check that the
    // flags arrive unchanged, including one above the low 16 bits.
    CZQReqBuffer b(31, ProbeRequest::kRegisteredType, 0x10442);
    b += 8u;
    b += 0x1234u;
    std::unique_ptr<CZQRequest> built(CZQRequest::ConstructRequestFromBuffer(b));
    auto* probe = dynamic_cast<ProbeRequest*>(built.get());
    ASSERT_NE(nullptr, probe);
    EXPECT_EQ(ProbeRequest::kRegisteredType, probe->GetRequestType());
    EXPECT_EQ(31u, probe->GetRequestId());
    EXPECT_EQ(0x10442u, probe->GetRequestFlags());
    EXPECT_EQ(8u, probe->GetSessionId());
    EXPECT_EQ(0x1234u, probe->value);

    // A taken type and the fixed plain-response types refuse a second class.
    auto create = []() -> CZQRequest* { return new ProbeRequest(); };
    // Registration never replaces an entry, so the first class at a type stays. Type 92 is refused
    // for responses although that table has no entry for it, because its replies are fixed to the
    // plain class. A null creator is refused as well, so a type that Find reports can be built.
    EXPECT_FALSE(CZQRequestFactory::Register(CZQRequestFactory::kRequest, ProbeRequest::kRegisteredType, create));
    EXPECT_FALSE(CZQRequestFactory::Register(CZQRequestFactory::kResponse, 92, create));
    EXPECT_FALSE(CZQRequestFactory::Register(CZQRequestFactory::kRequest, 60002, nullptr));
    EXPECT_TRUE(CZQRequestFactory::Register(CZQRequestFactory::kRequest, 60002, create));
    // Takes the entry out again so that later tests, or a repeated run in the same process, find
    // 60002 free. The second call returns false because nothing is left to remove.
    EXPECT_TRUE(CZQRequestFactory::Unregister(CZQRequestFactory::kRequest, 60002));
    EXPECT_FALSE(CZQRequestFactory::Unregister(CZQRequestFactory::kRequest, 60002));
    CZQReqBuffer gone(1, 60002, 0x400);
    // Once unregistered, the type takes the same path as one that was never known.
    std::unique_ptr<CZQRequest> undefined(CZQRequest::ConstructRequestFromBuffer(gone));
    EXPECT_EQ(typeid(CZQRequestUndefined), typeid(*undefined));
}

TEST(CZQRequestFactory, TruncatedAndGarbageBuffersNeverCrash) {
    // A mix of registered types, the fixed plain type 92, types without a class such as 0 and
    // 1234, and this test's own 60001, so that both the class readers and the fallbacks meet bad
    // input.
    const uint16_t types[] = {0, 1, 92, 490, 1234, 1558, 1601, 1723, 1762, 1763, 0xEEEE, 0xEEEF,
                              ProbeRequest::kRegisteredType};
    // The fixed seed yields the same sequence on each run, so a failure can be repeated.
    std::mt19937 rng(11);
    for (uint16_t type : types) {
        // The flags select a request, a response, an interim response and a response with the top
        // bit set. With 13 types and 21 buffers per pair, this makes 1092 buffers.
        for (uint32_t flags : {0x400u, 0x401u, 0x405u, 0x80000401u}) {
            // Header only.
            CZQReqBuffer bare(1, type, flags);
            std::unique_ptr<CZQRequest> a(CZQRequest::ConstructRequestFromBuffer(bare));
            ASSERT_NE(nullptr, a);
            // Random details, including huge length fields.
            for (int round = 0; round < 20; ++round) {
                CZQReqBuffer junk(1, type, flags);
                // Gives 0 to 63 detail bytes. Fewer than 4 cannot even hold the session id, and
                // longer runs can place random values where a reader expects a length.
                const int n = static_cast<int>(rng() % 64);
                for (int i = 0; i < n; ++i) junk += static_cast<unsigned char>(rng() & 0xFF);
                std::unique_ptr<CZQRequest> b(CZQRequest::ConstructRequestFromBuffer(junk));
                // Damaged details must still yield an object; callers are not handed null for
                // them.
                ASSERT_NE(nullptr, b);
            }
        }
    }
}

TEST(CZQRequestFactory, ChangeConvertServerDatabaseReplyMatchesItsRequest) {
    CMOXRequestChangeConvertServerDB request;
    request.SetRequestId(CZQRequest::GenerateRequestId());
    CMOXRequestChangeConvertServerDBResp reply;
    // Has to come before serialising, as it ties the reply to this request. The final check shows
    // that the tie survives the trip, since it is made on the rebuilt reply.
    reply.PrepareFor(request);
    auto buffer = BufferOf(Serialise(reply));
    std::unique_ptr<CZQRequest> built(CZQRequest::ConstructRequestFromBuffer(*buffer));
    auto* resp = dynamic_cast<CMOXRequestChangeConvertServerDBResp*>(built.get());
    ASSERT_NE(nullptr, resp);
    EXPECT_EQ(1744, resp->GetRequestType());
    EXPECT_TRUE(resp->IsValidResponseFor(request));
}

TEST(CZQRequestFactory, ChangeConvertServerDatabaseCarriesPasswordScrambledAndPads) {
    CMOXRequestChangeConvertServerDB request;
    // A new request just validates: converting and creating tables have to be asked for
    // explicitly.
    EXPECT_EQ(0, request.m_convert);
    EXPECT_EQ(1, request.m_validateOnly);
    EXPECT_EQ(0, request.m_createTables);
    request.m_connection.m_password = "PlainSecretText";
    const std::vector<uint8_t> bytes = Serialise(request);
    // The details exceed 250 bytes although just the short password was set, so the rest is
    // padding and the fixed fields. The 11 is the header.
    EXPECT_GT(bytes.size(), 11u + 250u);
    // Built from a range, the string keeps zero bytes, so the search covers the whole message and
    // not just the part before the first zero.
    const std::string raw(bytes.begin(), bytes.end());
    EXPECT_EQ(std::string::npos, raw.find("PlainSecretText"));
    auto buffer = BufferOf(bytes);
    std::unique_ptr<CZQRequest> built(CZQRequest::ConstructRequestFromBuffer(*buffer));
    auto* back = dynamic_cast<CMOXRequestChangeConvertServerDB*>(built.get());
    ASSERT_NE(nullptr, back);
    EXPECT_TRUE(back->m_connection.m_password == "PlainSecretText");
}

TEST(CZQRequestFactory, TypesWithoutTheirOwnClassTakeTheDefaultPaths) {
    // The 1713 reply reads as a plain response; 1620 has no request class.
    CMOXRequestDetachMOXChangelistFromDefectsResp detach;
    // Type 1713 has an entry for requests but none for responses. The reply is therefore read as
    // the plain class, which still restores the type and the status.
    detach.SetCommandStatus(4);
    auto b1 = BufferOf(Serialise(detach));
    std::unique_ptr<CZQRequest> r1(CZQRequest::ConstructRequestFromBuffer(*b1));
    ASSERT_NE(nullptr, r1);
    EXPECT_EQ(typeid(CZQRequestResponse), typeid(*r1));
    EXPECT_EQ(1713, r1->GetRequestType());
    EXPECT_EQ(4, static_cast<CZQRequestResponse&>(*r1).GetCommandStatus());

    CZQRequestAdvancedFilterStatusResponse status;
    // Replacing the flags clears 1, so the lookup goes to the request table. Type 1620 is
    // registered for responses alone, and the result is an undefined request although the bytes
    // were written by a known class.
    status.SetRequestFlags(0x400);  // as a request
    auto b2 = BufferOf(Serialise(status));
    std::unique_ptr<CZQRequest> r2(CZQRequest::ConstructRequestFromBuffer(*b2));
    ASSERT_NE(nullptr, r2);
    EXPECT_EQ(typeid(CZQRequestUndefined), typeid(*r2));
}

namespace {

// Both ends are included, so a single type is written with first equal to last.
struct TypeRange {
    uint16_t first, last;
};

bool InRanges(const std::vector<TypeRange>& ranges, uint32_t type) {
    for (const TypeRange& r : ranges)
        if (type >= r.first && type <= r.last) return true;
    return false;
}

}  // namespace

// The desktop's factory accepts exactly these types; every other type takes the
// unknown-type paths (an undefined request, a plain or status response).
TEST(CZQRequestFactory, AcceptsExactlyTheTypesOfItsTable) {
    // Gaps matter as much as ranges: {1597, 1619} followed by {1622, 1624} states that 1620 and
    // 1621 have no request class. Registering or removing a class for a type in the scanned range
    // means changing these lists too.
    const std::vector<TypeRange> requests = {
        {1, 3},       {7, 7},       {31, 31},     {53, 54},     {64, 68},     {91, 97},     {121, 121},
        {196, 196},   {286, 286},   {372, 372},   {392, 392},   {410, 410},   {489, 490},   {492, 494},
        {581, 581},   {586, 586},   {706, 707},   {1536, 1536}, {1538, 1548}, {1552, 1554}, {1556, 1583},
        {1587, 1591}, {1597, 1619}, {1622, 1624}, {1627, 1638}, {1640, 1659}, {1661, 1661}, {1670, 1670},
        {1677, 1677}, {1679, 1700}, {1702, 1706}, {1708, 1711}, {1713, 1717}, {1723, 1729}, {1736, 1759},
        {1761, 1822}, {1824, 1831}, {1834, 1841}, {0xEEEE, 0xEEEF},
    };
    // Kept apart from the requests because many types exist on one side only: 404 and 1620 appear
    // just here, while 1713 is missing between {1711, 1711} and {1714, 1715}.
    const std::vector<TypeRange> responses = {
        {1, 1},       {3, 3},       {53, 54},     {64, 65},     {68, 68},     {91, 91},     {94, 94},
        {96, 96},     {121, 121},   {196, 196},   {372, 372},   {392, 392},   {404, 404},   {410, 410},
        {489, 490},   {493, 494},   {581, 581},   {586, 586},   {706, 707},   {1536, 1536}, {1541, 1541},
        {1544, 1547}, {1552, 1552}, {1554, 1554}, {1556, 1558}, {1560, 1560}, {1562, 1564}, {1567, 1569},
        {1574, 1574}, {1576, 1577}, {1580, 1582}, {1587, 1591}, {1597, 1597}, {1599, 1602}, {1604, 1604},
        {1606, 1606}, {1608, 1608}, {1610, 1610}, {1612, 1612}, {1619, 1620}, {1624, 1624}, {1628, 1629},
        {1631, 1631}, {1635, 1635}, {1638, 1638}, {1640, 1650}, {1652, 1652}, {1656, 1656}, {1658, 1659},
        {1661, 1661}, {1677, 1677}, {1679, 1679}, {1682, 1687}, {1692, 1693}, {1695, 1695}, {1703, 1703},
        {1705, 1706}, {1708, 1708}, {1711, 1711}, {1714, 1715}, {1723, 1724}, {1727, 1729}, {1737, 1738},
        {1740, 1745}, {1748, 1748}, {1750, 1754}, {1756, 1756}, {1758, 1758}, {1761, 1770}, {1772, 1784},
        {1786, 1786}, {1789, 1790}, {1792, 1792}, {1796, 1800}, {1807, 1809}, {1811, 1815}, {1818, 1818},
        {1820, 1821}, {1824, 1831}, {1834, 1834}, {1836, 1836}, {1838, 1841},
    };
    // 92, 118, 492, 1736 and 1739 answer with a plain response whatever their flags.
    const uint16_t plain[] = {92, 118, 492, 1736, 1739};
    // The counter is 32 bits wide because a 16-bit one would wrap from 0xFFFF to 0 and the loop
    // would not end.
    for (uint32_t type = 0; type <= 0xFFFF; ++type) {
        // Scans 0 to 2000 and 0xEEEE to 0xFFFF. The part left out contains 60001 and 60002, which
        // the tests register themselves and which are not in the lists.
        if (type > 2000 && type < 0xEEEE) continue;
        SCOPED_TRACE(type);
        const bool request = CZQRequestFactory::Find(CZQRequestFactory::kRequest, uint16_t(type)) != nullptr;
        const bool response = CZQRequestFactory::Find(CZQRequestFactory::kResponse, uint16_t(type)) != nullptr;
        // Comparing for equality catches both a listed type without a class and a registered type
        // that is not listed.
        EXPECT_EQ(InRanges(requests, type), request);
        EXPECT_EQ(InRanges(responses, type), response);
    }
    for (uint16_t type : plain) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(CZQRequestFactory::IsPlainResponseType(type));
        // Flags 0x405 would give an unregistered type a status response, so getting the plain
        // class shows that the type decided. None of the five is in the response list above.
        CZQReqBuffer b(3, type, 0x405);
        std::unique_ptr<CZQRequest> built(CZQRequest::ConstructRequestFromBuffer(b));
        EXPECT_EQ(typeid(CZQRequestResponse), typeid(*built));
    }
}
