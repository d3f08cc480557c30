// Issue-tracker connection messages against literal bytes, and the classes
// that the request factory never builds.
#include <gtest/gtest.h>

#include <memory>

#include "protocol/CMOXRequestZQDatabaseConfigurations.h"
#include "protocol/CMOXRequestZQDatabaseSettings.h"
#include "protocol/CZQRequestFactory.h"
#include "support/WireBytes.h"

using namespace tmoxtest;

namespace {
// Uses the connection's own writer, so the expected lists below pin what surrounds a connection,
// such as counts and order. A change inside the connection record moves both sides of a comparison
// alike.
std::string ConnectionBytes(const CMOXZQDatabaseConfiguration& c) {
    CZQReqBuffer b;
    c.WriteMembersToReqBuffer(b);
    return Details(b);
}
}  // namespace

TEST(IssueTrackerMessages, ConnectionFamilyBytes) {
    CMOXZQDatabaseConfiguration a, b;
    a.SetConnectionName("A");
    b.SetConnectionName("B");
    CMOXRequestRemoveZQDatabaseConfigurations remove;
    // The list takes a raw pointer that this test never deletes, so it gets a heap copy; a and b
    // stay behind to build the expected bytes.
    remove.m_connections.AddZQDatabaseConfigurationToList(new CMOXZQDatabaseConfiguration(a));
    remove.m_connections.AddZQDatabaseConfigurationToList(new CMOXZQDatabaseConfiguration(b));
    const std::string list = U32(2) + ConnectionBytes(a) + ConnectionBytes(b);
    EXPECT_EQ(Written(remove), U8(0) + U32(0) + list);
    CMOXRequestRemoveZQDatabaseConfigurations readRemove;
    // Str("A") stands where the written form above has U32(0), so a text without characters is a
    // length of zero and nothing more.
    EXPECT_TRUE(ReadAll(U8(1) + Str("A") + list, readRemove));
    EXPECT_TRUE(readRemove.m_force);
    ASSERT_EQ(readRemove.m_connections.GetCount(), 2u);
    // Positions count from 1, so 2 is the last of the two entries.
    EXPECT_EQ(readRemove.m_connections.GetZQDatabaseConfiguration(2)->GetConnectionName(), CZQString("B"));

    CMOXRequestSaveZQDatabaseConfigurations save;
    save.m_connections.AddZQDatabaseConfigurationToList(new CMOXZQDatabaseConfiguration(a));
    EXPECT_EQ(Written(save), U32(1) + ConnectionBytes(a));

    CMOXRequestFetchZQDatabasesFromZQServer databases;
    databases.m_address = "tracker";
    databases.m_port = 99;
    EXPECT_EQ(Written(databases), Str("tracker") + U32(99) + Str(""));

    // Only the first list: both are held, the second empty and marked absent.
    CMOXRequestFetchZQDatabasesFromZQServerResp found;
    // After the head: presence 1, count 1, one record (0, 42, "Project"), then presence 0 for the
    // second list.
    EXPECT_TRUE(ReadAll(ReplyHead() + U8(1) + U32(1) + U32(0) + U32(42) + Str("Project") + U8(0), found));
    ASSERT_TRUE(found.m_databases && found.m_keys);
    EXPECT_TRUE(found.m_hasDatabases);
    EXPECT_FALSE(found.m_hasKeys);
    EXPECT_EQ(found.m_databases->GetCount(), 1u);

    // A fetched connection with presence 0 still hands over a record.
    CMOXRequestFetchZQDatabaseConfigurationResp one;
    EXPECT_TRUE(ReadAll(ReplyHead() + U8(0), one));
    EXPECT_TRUE(one.m_connection != nullptr);

    // The filter reply's presence is two bytes.
    CMOXRequestFetchDefectFilterListResp filters;
    filters.m_filters = std::make_unique<CMOXZQDefectFilterList>();
    filters.m_filters->AddFilter(7, "Open");
    // Count 1 and the entry (7, "Open") follow the presence; a one-byte presence would shift both.
    EXPECT_EQ(Written(filters), ReplyHead(0, 0xFFFFFFFFu) + U32(0xFFFFFFFFu) + U16(1) + U32(1) + U32(7) + Str("Open"));

    CMOXRequestGetExternalIssueConnectionListResp external;
    EXPECT_TRUE(ReadAll(ReplyHead() + U8(1) + U32(1) + Str("Jira") + U8(1), external));
    ASSERT_TRUE(external.m_connections != nullptr);
    EXPECT_TRUE(external.m_connections->DoesConnSupportBulkFixEvents("Jira"));
}

TEST(IssueTrackerMessages, UnbuiltClassesKeepTheirLayoutAndTheFactoryPassesThemBy) {
    CMOXRequestSetDefaultZQDatabaseConfig defaults;
    // The request puts a byte before each of its three numbers, while the reply below sends them
    // bare after one byte and a text. The two layouts cannot share a reader.
    EXPECT_EQ(Written(defaults), U32(0) + Str("") + (U8(0) + U32(1)) + (U8(0) + U32(1)) + (U8(0) + U32(1)) + Str(""));
    CMOXRequestGetDefaultZQDatabaseConfigResp reply;
    EXPECT_EQ(Written(reply), ReplyHead(0, 0xFFFFFFFFu) + U8(0) + Str("") + U32(1) + U32(1) + U32(1));
    CMOXRequestCreateMOXFileHistoryAttachActionResp created;
    EXPECT_EQ(Written(created), ReplyHead(0, 0xFFFFFFFFu) + U8(0));

    // The scrambled password reads back and never appears in clear.
    CMOXRequestSetZQDatabaseLogonInfo logon;
    logon.m_firstText = "u";
    logon.m_password = "s3cret-pw";
    const std::string bytes = Written(logon);
    // This alone would also pass if the password were dropped; reading it back below shows that it
    // travels and that the reader undoes the scrambling.
    EXPECT_EQ(bytes.find("s3cret-pw"), std::string::npos);
    CMOXRequestSetZQDatabaseLogonInfo read;
    EXPECT_TRUE(ReadAll(bytes, read));
    EXPECT_EQ(read.m_password, CZQString("s3cret-pw"));

    for (uint16_t type : {1555, 1584, 1585, 1586}) {
        EXPECT_EQ(CZQRequestFactory::Find(CZQRequestFactory::kRequest, type), nullptr) << type;
        EXPECT_EQ(CZQRequestFactory::Find(CZQRequestFactory::kResponse, type), nullptr) << type;
    }
    // Types that are built, one per direction. Without them a Find that returned null for
    // everything would pass the loop above.
    EXPECT_NE(CZQRequestFactory::Find(CZQRequestFactory::kRequest, 1560), nullptr);
    EXPECT_NE(CZQRequestFactory::Find(CZQRequestFactory::kResponse, 1564), nullptr);
}
