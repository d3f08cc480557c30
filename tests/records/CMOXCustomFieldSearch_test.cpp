#include "records/CMOXCustomFieldSearch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"

namespace {

std::vector<uint8_t> Bytes(const CZQReqBuffer& b) {
    return std::vector<uint8_t>(b.GetData() + CZQReqBuffer::kHeaderSize, b.GetData() + b.GetLength());
}

std::vector<uint8_t> WireOf(const CMOXCustomFieldSearch& s) {
    CZQReqBuffer b;
    s.WriteToReqBuffer(b);
    return Bytes(b);
}

}  // namespace

TEST(CustomFieldSearch, FactoryMakesEachTypeWithDefaults) {
    for (int32_t type = -1; type <= 8; ++type) {
        std::unique_ptr<CMOXCustomFieldSearch> s(CMOXCustomFieldSearch::CreateCustomeFieldSearch(type));
        if (type < 1 || type > 7) {
            EXPECT_EQ(s, nullptr) << type;
            continue;
        }
        ASSERT_NE(s, nullptr) << type;
        EXPECT_EQ(s->GetType(), type);
        EXPECT_EQ(s->GetFieldID(), 0xFFFFFFFFu);
    }
    // Text search defaults: flag false, second flag true, empty text.
    std::vector<uint8_t> expect = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(WireOf(CMOXCustomTextFieldSearch()), expect);
}

TEST(CustomFieldSearch, EveryTypeRoundTripsThroughTheFactory) {
    const CVRDateTime d1(2025, 1, 2, 3, 4, 5), d2(2026, 7, 8, 9, 10, 11);
    std::vector<std::unique_ptr<CMOXCustomFieldSearch>> searches;
    searches.emplace_back(new CMOXCustomTextFieldSearch(1001, true, false, CZQString::fromUTF8("caf\xC3\xA9")));
    searches.emplace_back(new CMOXCustomIntFieldSearch(1002, false, 3, -5, 2147483647));
    searches.emplace_back(new CMOXCustomFloatFieldSearch(1003, false, 2, -1.5, 1e300));
    searches.emplace_back(new CMOXCustomListFieldSearch(1004, false, CZQString("High")));
    searches.emplace_back(new CMOXCustomMOXUserFieldSearch(1005, false, CZQString("ann")));
    searches.emplace_back(new CMOXCustomDateTimeFieldSearch(1006, false, 4, &d1, &d2));
    searches.emplace_back(new CMOXCustomDateTimeFieldSearch(1007, true, 1, nullptr, &d2));
    searches.emplace_back(new CMOXCustomCheckBoxFieldSearch(1008, false));
    for (const auto& s : searches) {
        SCOPED_TRACE(s->GetFieldID());
        CZQReqBuffer b;
        s->WriteToReqBuffer(b);
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        int type = 0;
        b.GetDetail(&type);
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        std::unique_ptr<CMOXCustomFieldSearch> back(CMOXCustomFieldSearch::CreateCustomeFieldSearch(type));
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->ReadFromReqBuffer(b));
        EXPECT_EQ(b.GetRemaining(), 0u);
        EXPECT_EQ(WireOf(*back), Bytes(b));
        std::unique_ptr<CMOXCustomFieldSearch> clone(s->Clone());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(WireOf(*clone), Bytes(b));
    }
}

TEST(CustomFieldSearch, TruncatedInputFailsWithoutCrashing) {
    CMOXCustomDateTimeFieldSearch full(9, false, 2);
    CZQReqBuffer whole;
    full.WriteToReqBuffer(whole);
    const std::vector<uint8_t> bytes = Bytes(whole);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CZQReqBuffer b;
        b.AddDetail(bytes.data(), static_cast<unsigned int>(cut));
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        CMOXCustomDateTimeFieldSearch s;
        EXPECT_FALSE(s.ReadFromReqBuffer(b)) << cut;
    }
}
