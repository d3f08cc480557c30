// The per-connection cache of item-type rights: lists are owned and
// replaced per type, a null list is refused, a mapping is made on demand.
#include <gtest/gtest.h>

#include "records/CMOXZQDbConfigSecurityMapping.h"

TEST(ZQDbConfigSecurityMapping, ListsAreKeptPerTypeAndMappingsPerConnection) {
    CMOXZQDbConfigSecurityMappingList cache;
    EXPECT_EQ(nullptr, cache.Find(7));
    CMOXZQDbConfigSecurityMapping& mapping = cache.MappingFor(7);
    EXPECT_EQ(&mapping, &cache.MappingFor(7));
    EXPECT_EQ(1u, cache.GetCount());

    EXPECT_FALSE(mapping.SetSecurityForType(0x64666374, nullptr));
    EXPECT_EQ(nullptr, mapping.GetSecurityForType(0x64666374));
    auto* first = new CZQSecurityInfoList();
    first->AddEntry(new CZQSecurityInfo(1, false));
    ASSERT_TRUE(mapping.SetSecurityForType(0x64666374, first));
    auto* second = new CZQSecurityInfoList();
    second->AddEntry(new CZQSecurityInfo(1, true));
    ASSERT_TRUE(mapping.SetSecurityForType(0x64666374, second));  // the first one is deleted
    EXPECT_TRUE(mapping.GetSecurityForType(0x64666374)->IsActionAllowed(1));
    EXPECT_EQ(nullptr, mapping.GetSecurityForType(0x74737463));
    EXPECT_EQ(7u, cache.Find(7)->GetConnectionID());
}
