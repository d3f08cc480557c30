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

// The groups by number, and the order in which their levels travel: the
// code review comparison options (group 8) last, the local folder group
// (14) before the code review defaults (13).
TEST(DefaultUserOptions, PoliciesTravelInTheWiresGroupOrder) {
    using G = CMOXDefaultUserOptions;
    const struct {
        int group;
        int number;
    } numbers[] = {{G::kServerConnection, 0},         {G::kMSWordConfiguration, 7}, {G::kCodeReviewConfiguration, 8},
                   {G::kViewEditFile, 9},             {G::kViewEditTabWidth, 10},   {G::kChangelistDefaults, 11},
                   {G::kCodeReviewDefaults, 13},      {G::kLocalDirectoryCreation, 14}, {G::kAddFilesExtensions, 20},
                   {G::kShelveFiles, 21},             {G::kGeneral, 22},            {G::kDoubleClickAction, 23},
                   {G::kPluginDirectories, 34}};
    for (const auto& n : numbers) EXPECT_EQ(n.group, n.number);
    CMOXDefaultUserOptions o(true);
    for (int g = 0; g < G::kGroupCount; ++g) o.SetPolicy(g, 100 + g);
    const std::vector<uint8_t> bytes = WireOf(o, false);
    const size_t base = bytes.size() - 2 * G::kGroupCount;
    std::vector<int> order;
    for (int i = 0; i < G::kGroupCount; ++i) order.push_back(bytes[base + 2 * i] + 256 * bytes[base + 2 * i + 1] - 100);
    const std::vector<int> wire{0,  1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 12, 14, 13, 15, 16, 17, 18,
                                19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 8};
    EXPECT_EQ(order, wire);
    CMOXDefaultUserOptions read(false);
    CZQReqBuffer buffer;
    o.WriteMembersToReqBuffer(buffer, false);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    ASSERT_TRUE(read.ReadMembersFromReqBuffer(buffer));
    for (int g = 0; g < G::kGroupCount; ++g) EXPECT_EQ(read.GetPolicy(g), 100 + g) << g;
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
