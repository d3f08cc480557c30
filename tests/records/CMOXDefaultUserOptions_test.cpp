#include "records/CMOXDefaultUserOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"

namespace {

std::vector<uint8_t> WireOf(const CMOXDefaultUserOptions& o, bool omit) {
    CZQReqBuffer b;
    o.WriteMembersToReqBuffer(b, omit);
    return std::vector<uint8_t>(b.GetData() + CZQReqBuffer::kHeaderSize, b.GetData() + b.GetLength());
}

}  // namespace

TEST(DefaultUserOptions, BuiltWithDefaults) {
    CMOXDefaultUserOptions o(true);
    const CMOXExtensionFilterList& filters = o.GetExtensionFilters();
    EXPECT_EQ(filters.GetCount(), 16u);
    for (uint32_t i = 1; i <= filters.GetCount(); ++i) {
        EXPECT_FALSE(filters.FetchFilterAt(i)->m_description == "Library Files");
        EXPECT_FALSE(filters.FetchFilterAt(i)->m_description == "Executable Files");
    }
    EXPECT_TRUE(filters.FetchFilterAt(1)->m_fileExtensions == "*");
    EXPECT_NE(o.GetContextMenuItems(), nullptr);
    for (int g = 0; g < CMOXDefaultUserOptions::kGroupCount; ++g) EXPECT_EQ(o.GetPolicy(g), 0);
    EXPECT_FALSE(o.ExistsAnyRequiredOption());

    // Adjacent removed filters are both dropped; "All Files" is reset.
    CMOXExtensionFilterList list;
    list.AddFilter(new CMOXExtensionFilter(CZQString("Executable Files"), CZQString("*.app")));
    list.AddFilter(new CMOXExtensionFilter(CZQString("Library Files"), CZQString("*.so")));
    list.AddFilter(new CMOXExtensionFilter(CZQString("All Files"), CZQString("*.*")));
    o.SetExtensionFilters(list);
    o.SetPolicy(3, 2);
    o.PopulateDefaultValues();
    ASSERT_EQ(o.GetExtensionFilters().GetCount(), 1u);
    EXPECT_TRUE(o.GetExtensionFilters().FetchFilterAt(1)->m_fileExtensions == "*");
    EXPECT_EQ(o.GetPolicy(3), 0);
}

TEST(DefaultUserOptions, PoliciesTravelAsSixteenBitValues) {
    CMOXDefaultUserOptions o(true);
    const size_t base = WireOf(o, false).size() - 2 * CMOXDefaultUserOptions::kGroupCount;
    o.SetPolicy(0, 1);
    o.SetPolicy(CMOXDefaultUserOptions::kCodeReviewConfiguration, 2);
    const std::vector<uint8_t> bytes = WireOf(o, false);
    EXPECT_EQ(bytes[base], 1);
    EXPECT_EQ(bytes[bytes.size() - 2], 2);
    EXPECT_TRUE(o.ExistsAnyRequiredOption());

    struct Row {
        int group;
        int32_t value;
        bool required;
    };
    const Row rows[] = {{5, 7, false}, {34, 2, true}, {0, 2, true}, {10, -2, false}, {20, 1, false}};
    for (const Row& r : rows) {
        CMOXDefaultUserOptions src(true);
        src.SetPolicy(r.group, r.value);
        CMOXDefaultUserOptions copy(false);
        copy.CopyFrom(src, true);
        EXPECT_EQ(copy.GetPolicy(r.group), r.value);
        EXPECT_EQ(copy.ExistsAnyRequiredOption(), r.required);
        EXPECT_EQ(WireOf(copy, true), WireOf(src, true));
        EXPECT_EQ(WireOf(copy, false), WireOf(src, true));  // nothing left to omit once copied
    }
}
