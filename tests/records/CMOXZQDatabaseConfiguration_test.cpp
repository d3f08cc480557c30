// Equality of tracker connections: every field but the record id and
// flags, strings byte for byte; a clone equals its original.
#include "records/CMOXZQDatabaseConfiguration.h"

#include "foundation/wire/CZQReqBuffer.h"

#include <gtest/gtest.h>

#include <string>

#include <functional>
#include <memory>

namespace {

CMOXZQDatabaseConfiguration Connection() {
    CMOXZQDatabaseConfiguration c;
    c.SetConnectionName(CZQString("ALM"));
    c.SetZQServerIP(CZQString("alm.example"));
    c.SetZQServerPort(8443);
    c.SetZQDatabaseName(CZQString("Project"));
    c.SetZQDatabaseID(12);
    c.SetOrderNumber(3);
    c.SetZQProjectUUID(CZQString("uuid-12"));
    c.SetRSAPublicKey(CZQString("KEY"));
    return c;
}

}  // namespace

TEST(CMOXZQDatabaseConfigurationTest, EqualityComparesEveryFieldButTheRecordBase) {
    struct Row {
        const char* name;
        std::function<void(CMOXZQDatabaseConfiguration&)> change;
        bool equal;
    };
    const Row rows[] = {
        {"unchanged", [](CMOXZQDatabaseConfiguration&) {}, true},
        {"record id", [](CMOXZQDatabaseConfiguration& c) { c.SetDBRecordID(77); }, true},
        {"connection name", [](CMOXZQDatabaseConfiguration& c) { c.SetConnectionName(CZQString("alm")); }, false},
        {"server case", [](CMOXZQDatabaseConfiguration& c) { c.SetZQServerIP(CZQString("ALM.example")); }, false},
        {"port", [](CMOXZQDatabaseConfiguration& c) { c.SetZQServerPort(8444); }, false},
        {"project name", [](CMOXZQDatabaseConfiguration& c) { c.SetZQDatabaseName(CZQString("project")); }, false},
        {"project id", [](CMOXZQDatabaseConfiguration& c) { c.SetZQDatabaseID(13); }, false},
        {"order", [](CMOXZQDatabaseConfiguration& c) { c.SetOrderNumber(4); }, false},
        {"project UUID", [](CMOXZQDatabaseConfiguration& c) { c.SetZQProjectUUID(CZQString("uuid-13")); }, false},
        {"public key", [](CMOXZQDatabaseConfiguration& c) { c.SetRSAPublicKey(CZQString("KEY2")); }, false},
    };
    const CMOXZQDatabaseConfiguration original = Connection();
    for (const Row& row : rows) {
        CMOXZQDatabaseConfiguration other = Connection();
        row.change(other);
        EXPECT_EQ(original == other, row.equal) << row.name;
        EXPECT_EQ(original != other, !row.equal) << row.name;
    }
}

TEST(CMOXZQDatabaseConfigurationTest, CloneEqualsItsOriginalAndKeepsTheRecordId) {
    CMOXZQDatabaseConfiguration original = Connection();
    original.SetDBRecordID(41);
    std::unique_ptr<CMOXZQDatabaseConfiguration> clone(original.Clone());
    EXPECT_TRUE(*clone == original);
    EXPECT_EQ(clone->GetDBRecordID(), 41u);
    EXPECT_STREQ(clone->GetRSAPublicKey().GetSafeStringPtr(), "KEY");
}

// A new connection goes out as a new record (id 0xFFFFFFFF, no flags) with
// empty texts, port 0, project id 0 and order number 0, in the wire order
// that puts the order number before the project UUID.
TEST(CMOXZQDatabaseConfigurationTest, ANewConnectionWritesItsDefaults) {
    CMOXZQDatabaseConfiguration fresh;
    CZQReqBuffer buffer;
    fresh.WriteMembersToReqBuffer(buffer);
    const std::string empty(4, '\0');
    const std::string expected = std::string("\xff\xff\xff\xff", 4) + std::string(2, '\0') + empty + empty +
                                 std::string(4, '\0') + empty + std::string(4, '\0') + std::string(4, '\0') +
                                 empty + empty;
    const std::string written(reinterpret_cast<const char*>(buffer.GetData()) + CZQReqBuffer::kHeaderSize,
                              buffer.GetDetailLength());
    EXPECT_EQ(written, expected);
}

// Lookups by record id and by exact name, the index out; the descriptor is
// the connection name; a list sent as -1 (none) reads as false and leaves
// the list as it was.
TEST(CMOXZQDatabaseConfigurationTest, ListLookupsDescriptorAndAbsentList) {
    CMOXZQDatabaseConfigurationList list;
    for (auto [id, name] : {std::pair<uint32_t, const char*>{7, "Alpha"}, {9, "Beta"}}) {
        auto* c = new CMOXZQDatabaseConfiguration();
        c->SetDBRecordID(id);
        c->SetConnectionName(CZQString(name));
        list.AddZQDatabaseConfigurationToList(c);
    }
    uint32_t index = 0;
    ASSERT_NE(nullptr, list.FetchObjectByID(9, &index));
    EXPECT_EQ(2u, index);
    EXPECT_EQ(nullptr, list.FetchObjectByID(8));
    index = 0;
    ASSERT_NE(nullptr, list.FetchObjectByName(CZQString("Alpha"), &index));
    EXPECT_EQ(1u, index);
    EXPECT_EQ(nullptr, list.FetchObjectByName(CZQString("alpha")));
    CZQString text;
    EXPECT_STREQ("Beta", list.GetZQDatabaseConfiguration(2)->GetDescriptor(text));

    CZQReqBuffer absent;
    absent += -1;
    absent.ResetCursor();
    EXPECT_FALSE(list.ReadMembersFromReqBuffer(absent));
    EXPECT_EQ(2u, list.GetCount());
    CZQReqBuffer none;
    none += 0;
    none.ResetCursor();
    EXPECT_TRUE(list.ReadMembersFromReqBuffer(none));
    EXPECT_EQ(2u, list.GetCount());
}

namespace {

CMOXZQDatabaseConfiguration* Named(const char* name, const char* project, uint32_t id) {
    auto* c = new CMOXZQDatabaseConfiguration();
    c->SetConnectionName(CZQString(name));
    c->SetZQDatabaseName(CZQString(project));
    c->SetDBRecordID(id);
    return c;
}

}  // namespace

// The list's kind and sort settings, and its comparison by column: 1 the
// connection name and 2 the project name (case ignored), 23456 the record
// id; equal on the primary column, the secondary one decides, or without
// one the connection name (unless that is the primary column); the primary
// direction turns the result.
TEST(CMOXZQDatabaseConfigurationTest, ListComparesByItsSortColumns) {
    CMOXZQDatabaseConfigurationList list;
    EXPECT_EQ(list.GetEntityType(), 0x7A716462u);
    EXPECT_EQ(list.GetPrimarySortColumn(), 0);
    EXPECT_EQ(list.GetSecondarySortColumn(), -1);
    EXPECT_EQ(list.GetPrimarySortDirection(), CItemToTrackList::kAscending);
    CMOXZQDatabaseConfiguration* alpha = Named("Alpha", "zed", 1);
    CMOXZQDatabaseConfiguration* alphaLower = Named("alpha", "Apple", 9);
    CMOXZQDatabaseConfiguration* gamma = Named("gamma", "Zed", 2);
    ASSERT_TRUE(list.AddZQDatabaseConfigurationToList(gamma));
    ASSERT_TRUE(list.AddZQDatabaseConfigurationToList(alpha));
    ASSERT_TRUE(list.AddZQDatabaseConfigurationToList(alphaLower));
    const short up = CItemToTrackList::kAscending, down = CItemToTrackList::kDescending;
    struct Row {
        const char* name;
        int32_t primary;
        short direction;
        int32_t secondary;
        CMOXZQDatabaseConfiguration* left;
        CMOXZQDatabaseConfiguration* right;
        CompareResult expected;
    };
    const Row rows[] = {
        {"column 0 falls to the name", 0, up, -1, alpha, gamma, kCompareLess},
        {"names equal but for case", 0, up, -1, alpha, alphaLower, kCompareEqual},
        {"by name: no record-id fallback", 1, up, -1, alpha, alphaLower, kCompareEqual},
        {"by name, descending", 1, down, -1, alpha, gamma, kCompareGreater},
        {"by project", 2, up, -1, alpha, alphaLower, kCompareGreater},
        {"projects equal but for case: the name", 2, up, -1, alpha, gamma, kCompareLess},
        {"projects equal: the secondary record id", 2, up, 23456, gamma, alpha, kCompareGreater},
        {"projects equal: descending", 2, down, 23456, gamma, alpha, kCompareLess},
        {"by record id", 23456, up, -1, alphaLower, gamma, kCompareGreater},
        {"by record id, descending", 23456, down, -1, alpha, gamma, kCompareGreater},
        {"another column: the name", 5, up, -1, gamma, alpha, kCompareGreater},
        {"itself", 2, down, 23456, alpha, alpha, kCompareEqual},
    };
    for (const Row& row : rows) {
        list.SetPrimarySort(row.primary, row.direction);
        list.SetSecondarySort(row.secondary, up);
        EXPECT_EQ(list.Compare(static_cast<CItemToTrack*>(row.left), static_cast<CItemToTrack*>(row.right)),
                  row.expected)
            << row.name;
    }
    EXPECT_EQ(list.CompareItemsBy(5, alpha, gamma), kCompareEqual);

    // Sorted by project, then name: Apple, then the two "zed" by name.
    list.SetPrimarySort(2, up);
    list.SetSecondarySort(-1, up);
    list.Sort();
    std::string order;
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        order += std::string(list.GetZQDatabaseConfiguration(i)->GetConnectionName().GetSafeStringPtr()) + ";";
    EXPECT_EQ(order, "alpha;Alpha;gamma;");
    uint32_t index = 0;
    EXPECT_EQ(list.FetchObjectByID(2, &index), gamma);
    EXPECT_EQ(index, 3u);
}

// Order numbers are unsigned on the wire and in the list: one past the
// signed range sorts after 1 and is read back as it was written.
TEST(CMOXZQDatabaseConfigurationTest, OrderNumbersAreUnsigned) {
    CMOXZQDatabaseConfigurationList list;
    for (uint32_t order : {0x80000000u, 1u, 0x7FFFFFFFu}) {
        auto* c = new CMOXZQDatabaseConfiguration();
        c->SetConnectionName(CZQString(std::to_string(order).c_str()));
        c->SetOrderNumber(order);
        list.AddZQDatabaseConfigurationToList(c);
    }
    list.SortByOrderNumber();
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetZQDatabaseConfiguration(1)->GetOrderNumber(), 1u);
    EXPECT_EQ(list.GetZQDatabaseConfiguration(2)->GetOrderNumber(), 0x7FFFFFFFu);
    EXPECT_EQ(list.GetZQDatabaseConfiguration(3)->GetOrderNumber(), 0x80000000u);
    EXPECT_EQ(list.GetNextAvailableOrderNum(), 0x80000001u);
    CZQReqBuffer buffer;
    ASSERT_TRUE(list.GetZQDatabaseConfiguration(3)->WriteMembersToReqBuffer(buffer));
    buffer.ResetCursor();
    CMOXZQDatabaseConfiguration back;
    ASSERT_TRUE(back.ReadMembersFromReqBuffer(buffer));
    EXPECT_EQ(back.GetOrderNumber(), 0x80000000u);
}
