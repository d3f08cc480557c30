// The per-connection cache of item-type rights: one owned list for each of
// the three item types, other codes refused (the caller keeps the list), a
// mapping made on demand per connection id.
#include <gtest/gtest.h>

#include <memory>

#include "records/CMOXZQDbConfigSecurityMapping.h"

namespace {
constexpr uint32_t kDefect = 0x64666374u;
constexpr uint32_t kTestCase = 0x74737463u;
constexpr uint32_t kRequirement = 0x72716D74u;

CZQSecurityInfoList* Rights(bool allowed) {
    auto* list = new CZQSecurityInfoList();
    list->AddEntry(new CZQSecurityInfo(1, allowed));
    return list;
}
}  // namespace

TEST(ZQDbConfigSecurityMapping, ThreeItemTypesPerConnection) {
    CMOXZQDbConfigSecurityMappingList cache;
    EXPECT_EQ(nullptr, cache.GetSecurityMappingForID(7, false));
    // Without a mapping every action is allowed and nothing is cached.
    EXPECT_TRUE(cache.IsActionAllowed(7, kDefect, 1));
    EXPECT_FALSE(cache.IsSecuritySetForType(7, kDefect));

    EXPECT_TRUE(cache.SetSecurityForType(7, kDefect, Rights(false)));
    EXPECT_TRUE(cache.SetSecurityForType(7, kDefect, Rights(true)));  // replaces, deleting the first
    EXPECT_TRUE(cache.SetSecurityForType(7, kRequirement, Rights(false)));
    std::unique_ptr<CZQSecurityInfoList> refused(Rights(true));
    EXPECT_FALSE(cache.SetSecurityForType(8, 0x41424344u, refused.get()));  // the caller keeps it
    EXPECT_EQ(2u, cache.GetCount());  // the mapping made for 8 stays
    // A null list drops what was cached for the type: it counts as not cached.
    EXPECT_TRUE(cache.SetSecurityForType(7, kTestCase, Rights(true)));
    EXPECT_TRUE(cache.SetSecurityForType(7, kTestCase, nullptr));

    struct Row {
        uint32_t connection;
        uint32_t type;
        bool set;
        bool allowed;
    } rows[] = {{7, kDefect, true, true},       {7, kRequirement, true, false}, {7, kTestCase, false, false},
                {7, 0x41424344u, false, false}, {8, kDefect, false, false},     {9, kDefect, false, true}};
    for (const Row& r : rows) {
        EXPECT_EQ(r.set, cache.IsSecuritySetForType(r.connection, r.type)) << r.connection << " " << r.type;
        EXPECT_EQ(r.allowed, cache.IsActionAllowed(r.connection, r.type, 1)) << r.connection << " " << r.type;
    }

    EXPECT_FALSE(cache.IsElectronicSignatureRequired(9));
    cache.SetElectronicSignatureRequired(9, true);
    EXPECT_TRUE(cache.IsElectronicSignatureRequired(9));
    EXPECT_EQ(3u, cache.GetCount());
}

TEST(ZQDbConfigSecurityMapping, StealingMovesTheCachedListsAndKeepsTheFlags) {
    CMOXZQDbConfigSecurityMappingList source, target;
    source.SetSecurityForType(7, kDefect, Rights(true));
    source.SetSecurityForType(9, kTestCase, Rights(true));
    source.SetElectronicSignatureRequired(9, true);
    target.SetSecurityForType(7, kDefect, Rights(false));
    target.SetSecurityForType(7, kRequirement, Rights(false));
    target.SetElectronicSignatureRequired(7, true);
    target.StealCachedSecurity(source);

    // 7: the defect list replaced, the requirement list and the flag kept.
    EXPECT_TRUE(target.IsActionAllowed(7, kDefect, 1));
    EXPECT_TRUE(target.IsSecuritySetForType(7, kRequirement));
    EXPECT_TRUE(target.IsElectronicSignatureRequired(7));
    // 9: a new mapping with the list and the flag clear.
    EXPECT_TRUE(target.IsSecuritySetForType(9, kTestCase));
    EXPECT_FALSE(target.IsElectronicSignatureRequired(9));
    EXPECT_EQ(2u, target.GetCount());
    // The source keeps its mappings and flags without the moved lists.
    EXPECT_EQ(2u, source.GetCount());
    EXPECT_FALSE(source.IsSecuritySetForType(7, kDefect));
    EXPECT_FALSE(source.IsSecuritySetForType(9, kTestCase));
    EXPECT_TRUE(source.IsElectronicSignatureRequired(9));
    target.StealCachedSecurity(target);
    EXPECT_TRUE(target.IsSecuritySetForType(9, kTestCase));
}
