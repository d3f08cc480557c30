// File permission sets: masking, combining, checks, keys, texts and the wire form.
#include <gtest/gtest.h>

#include <string>

#include "foundation/records/CPermissions.h"
#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

std::string S(const CZQString& s) { return s.GetSafeStringPtr(); }

std::string Quick(uint32_t mask) {
    CZQString t;
    CPermissions::GetQuickDescription(mask, t);
    return S(t);
}

TEST(CPermissions, ConstructorsAndCombiningKeepFifteenBits) {
    EXPECT_EQ(CPermissions(0xFFFFFFFFu).GetBits(), 0x7FFFu);
    // 0x8003 | 0x10000 is 0x18003, and keeping the low fifteen bits leaves 0x3.
    EXPECT_EQ((CPermissions(0x8003u) | CPermissions(0x10000u)).GetBits(), 0x3u);
    EXPECT_EQ((CPermissions(0x0Fu) & CPermissions(0x1Cu)).GetBits(), 0x0Cu);

    CPermissions p(0x1);
    p |= CPermissions(0x88);
    EXPECT_EQ(p.GetBits(), 0x89u);
    p &= CPermissions(0x81);
    EXPECT_EQ(p.GetBits(), 0x81u);
}

TEST(CPermissions, StoredValueIsUnmaskedUntilCombined) {
    CZQReqBuffer buffer;
    buffer += static_cast<unsigned int>(0x8001u);
    // Appending and reading share one buffer, so the cursor goes back to the start of the data
    // before the read.
    buffer.ResetCursor();
    CPermissions p;
    ASSERT_TRUE(p.ReadMembersFromReqBuffer(buffer));
    EXPECT_EQ(p.GetBits(), 0x8001u);
    // Combining with an empty set adds no bit but still applies the mask, so 0x8001 becomes 0x1.
    EXPECT_EQ((p | CPermissions(0)).GetBits(), 0x1u);

    // A short buffer gives 0 and false.
    CZQReqBuffer empty;
    empty.ResetCursor();
    // Starting from 0x7 shows that a failed read overwrites the old bits and does not keep them.
    CPermissions q(0x7);
    EXPECT_FALSE(q.ReadMembersFromReqBuffer(empty));
    EXPECT_EQ(q.GetBits(), 0u);

    // The wire form is the one u32, round trip included.
    CZQReqBuffer out;
    CPermissions(0x4321).WriteMembersToReqBuffer(out);
    EXPECT_EQ(out.GetDetailLength(), 4u);
    out.ResetCursor();
    CPermissions back;
    back.ReadMembersFromReqBuffer(out);
    EXPECT_EQ(back.GetBits(), 0x4321u);
}

TEST(CPermissions, CanUserDoAndRemovePermission) {
    struct Row {
        uint32_t set, mask;
        bool can;
    } rows[] = {
        {0x00, 0x00, true}, {0x7FFF, 0x00, true}, {0x08, 0x18, false},
        {0x18, 0x18, true}, {0x1F, 0x10, true},   {0x7FFF, 0x8000, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.set);
        // Every bit of the mask must be in the set. 0x08 holds only one of the two bits in 0x18
        // and fails, an empty mask passes for any set, and 0x8000 fails even against the full
        // 0x7FFF.
        EXPECT_EQ(CPermissions(r.set).CanUserDo(r.mask), r.can);
    }

    CPermissions p(0x7FFF);
    // 0x8009 is reduced to 0x0009, so bits 0 and 3 go: 0x7FFF becomes 0x7FF6.
    p.RemovePermission(0x8009);  // the bit above 15 is ignored
    EXPECT_EQ(p.GetBits(), 0x7FF6u);

    // Bits outside the fifteen, as read from the wire, stay.
    CZQReqBuffer b;
    b += static_cast<unsigned int>(0x18008u);
    b.ResetCursor();
    CPermissions stored;
    stored.ReadMembersFromReqBuffer(b);
    // Even a removal mask of all ones reaches only the fifteen permission bits. From 0x18008 it
    // clears 0x8 and leaves 0x18000.
    stored.RemovePermission(0xFFFFFFFF);
    EXPECT_EQ(stored.GetBits(), 0x18000u);
}

TEST(CPermissions, QuickDescriptionComparesTheWholeMask) {
    struct Row {
        uint32_t mask;
        const char* text;
    } rows[] = {
        {0, "None"}, {0x1, "List-only"}, {0x89, "Read-only"}, {0x88, "Some"},
        {0x7FFF, "All"}, {0x7FFE, "Some"}, {0x8089, "Some"},
    };
    // The static form takes the mask as it comes: 0x89 is "Read-only", but 0x8089, with one bit
    // more above the fifteen, is just "Some".
    for (const Row& r : rows) EXPECT_EQ(Quick(r.mask), r.text) << r.mask;

    CZQString t;
    // Here the constructor has already cut the value to 0x7FFF, so the member form answers "All".
    CPermissions(0xFFFFFFFFu).GetQuickDescription(t);
    EXPECT_EQ(S(t), "All");
}

TEST(CPermissions, CommandKeys) {
    struct Row {
        const char* key;
        uint32_t bits;
    } rows[] = {
        {"ALL", 0x7FFF},
        {"all", 0x7FFF},
        {"checkin", 0x10},
        {"RepoListVisible", 0x1},
        {"sharefiles", 0x100},
        {"ChangeFileState", 0x2000},
        {"move", 0x4000},
        {"Check In File", 0},  // display texts are not keys
        {"CheckIn/Out", 0},    // the command table's key is not this table's
        {"ChangeState", 0},
        {"", 0},
        {"Get ", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(CPermissions::GetPermissionByCommandString(CZQString(r.key)).GetBits(), r.bits);

        // One bit is set beforehand, so an unknown key can be seen to leave the set alone and a
        // known key to add to it: "checkin" turns 0x2 into 0x12.
        CPermissions p(0x2);
        const bool added = p.AddPermissionByCommandString(CZQString(r.key));
        EXPECT_EQ(added, r.bits != 0);
        EXPECT_EQ(p.GetBits(), r.bits ? ((0x2u | r.bits) & 0x7FFFu) : 0x2u);
    }
}

TEST(CPermissions, TextsOfSingleBitsAndCommandIds) {
    struct Row {
        uint32_t bit;
        const char* text;
    } rows[] = {
        {0x1, "View Repository List"}, {0x10, "Check In File"}, {0x100, "Share File"},
        {0x2000, "Change File State"}, {0x4000, "Move"},
        {0x3, "unchanged"}, {0, "unchanged"}, {0x8000, "unchanged"},
    };
    for (const Row& r : rows) {
        // The prefilled text shows when nothing is written: for 0, for several bits at once such
        // as 0x3, and for a bit outside the fifteen.
        CZQString t("unchanged");
        CPermissions::GetGUITextForPermission(r.bit, t);
        EXPECT_EQ(S(t), r.text) << r.bit;
    }

    struct IdRow {
        uint32_t id, bit;
    } ids[] = {{43, 0x1}, {25, 0x2}, {28, 0x10}, {49, 0x800}, {72, 0x2000}, {87, 0x4000},
               {1, 0x7FFF}, {97, 0x7FFF}, {0, 0x7FFF}};
    // The first six IDs give a single bit, the last three the whole set. Used as a mask for
    // CanUserDo, 0x7FFF is met only by a set holding all fifteen bits.
    for (const IdRow& r : ids) EXPECT_EQ(CPermissions::ConvertMOXPermToCPerms(r.id), r.bit) << r.id;

    // The two tables cover the same fifteen distinct bits.
    uint32_t textBits = 0, mapBits = 0;
    for (const CPermissionText& row : gPermissionToStringList) textBits |= row.bit;
    for (const CSecurityCmdToPermission& pair : gMOXSecurityToPermissionsMap) mapBits |= pair.bit;
    // A table without one of the bits would fall short of 0x7FFF, and one with a bit above the
    // fifteen would go past it.
    EXPECT_EQ(textBits, 0x7FFFu);
    EXPECT_EQ(mapBits, 0x7FFFu);
}

}  // namespace
