#include "records/CMOXCustomFieldValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "support/WireRoundTrip.h"

using tmoxtest::Details;

namespace {

std::string Ints(std::initializer_list<int> values) {
    CZQReqBuffer b;
    for (int v : values) b += v;
    return Details(b);
}

}  // namespace

TEST(CMOXCustomFieldValue, WireFormsAndRoundTrips) {
    CMOXCustomFieldValue integer(kMOXCustomFieldTypeInteger, 1001);
    integer.SetInteger(5);
    CMOXCustomFieldValue noText(kMOXCustomFieldTypeText, 7);
    CMOXCustomFieldValue unchecked(kMOXCustomFieldTypeCheckBox, 8);
    unchecked.SetChecked(false);
    CMOXCustomFieldValue checked(kMOXCustomFieldTypeCheckBox, 8);
    checked.SetChecked(true);
    CMOXCustomFieldValue unknown(static_cast<enumMOXCustomFieldType>(9), 3);
    unknown.SetInteger(4);
    // A copy of a type outside 1 to 7 has no datum.
    std::unique_ptr<CMOXCustomFieldValue> unknownClone(unknown.Clone());
    const CMOXCustomFieldValue unknownCopy(unknown);
    // The datum given to the constructor.
    const CMOXCustomFieldValue integerGiven(kMOXCustomFieldTypeInteger, 1001, 5);
    const CMOXCustomFieldValue checkedGiven(kMOXCustomFieldTypeCheckBox, 8, 1);
    const CMOXCustomFieldValue uncheckedGiven(kMOXCustomFieldTypeCheckBox, 8, 0);
    const CMOXCustomFieldValue userGiven(kMOXCustomFieldTypeMOXUser, 4, CZQString("ab"));
    CZQReqBuffer userBytes;
    userBytes += 5;
    userBytes += 4;
    userBytes += 0;
    userBytes += CZQString("ab");
    struct Row {
        const char* what;
        const CMOXCustomFieldValue* value;
        std::string bytes;
        bool readResult;
        bool notSet;
    } rows[] = {
        {"integer", &integer, Ints({2, 1001, 0, 5}), true, false},
        {"text without datum", &noText, Ints({1, 7, -1}), false, true},
        {"check box 0", &unchecked, Ints({7, 8, -1}), false, true},
        {"check box 1", &checked, Ints({7, 8, 0, 1}), true, false},
        {"type outside 1 to 7", &unknown, Ints({9, 3, 0}), false, true},
        {"type outside 1 to 7, cloned", unknownClone.get(), Ints({9, 3, -1}), false, true},
        {"type outside 1 to 7, copied", &unknownCopy, Ints({9, 3, -1}), false, true},
        {"integer given to the constructor", &integerGiven, Ints({2, 1001, 0, 5}), true, false},
        {"check box 1 given to the constructor", &checkedGiven, Ints({7, 8, 0, 1}), true, false},
        {"check box 0 given to the constructor", &uncheckedGiven, Ints({7, 8, -1}), false, true},
        {"user given to the constructor", &userGiven, Details(userBytes), true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CZQReqBuffer b;
        r.value->WriteToReqBuffer(b);
        EXPECT_EQ(Details(b), r.bytes);
        b.ResetCursor();
        CMOXCustomFieldValue back;
        EXPECT_EQ(back.ReadFromReqBuffer(b), r.readResult);
        EXPECT_EQ(back.IsValueNotSet(), r.notSet);
        EXPECT_EQ(back.GetFieldID(), r.value->GetFieldID());
        EXPECT_EQ(b.GetRemaining(), 0u);
    }

    // Texts, floats and dates travel with their datum.
    CMOXCustomFieldValueList list;
    auto* text = new CMOXCustomFieldValue(kMOXCustomFieldTypeList, 1);
    text->SetText(CZQString("choice"));
    auto* real = new CMOXCustomFieldValue(kMOXCustomFieldTypeFloat, 2);
    real->SetDouble(2.5);
    auto* date = new CMOXCustomFieldValue(kMOXCustomFieldTypeDateTime, 3);
    date->SetDateTime(CVRDateTime(2021, 3, 4, 5, 6, 7));
    list.AddCustomFieldValue(text);
    list.AddCustomFieldValue(real);
    list.AddCustomFieldValue(date);
    list.AddCustomFieldValue(nullptr);
    CZQReqBuffer b;
    list.WriteToReqBuffer(b);
    b.ResetCursor();
    CMOXCustomFieldValueList back;
    back.AddCustomFieldValue(new CMOXCustomFieldValue(kMOXCustomFieldTypeText, 99));
    EXPECT_TRUE(back.ReadFromReqBuffer(b));
    EXPECT_EQ(back.GetCount(), 3u);
    EXPECT_TRUE(back == list);
    EXPECT_EQ(back.FindCustomFieldValueWithFieldID(99), nullptr);
    uint32_t index = 0;
    ASSERT_NE(back.FindCustomFieldValueWithFieldID(3, &index), nullptr);
    EXPECT_EQ(index, 3u);
}

TEST(CMOXCustomFieldValue, ListEqualityAndComparison) {
    auto make = [](std::initializer_list<std::pair<uint32_t, int>> values) {
        auto* list = new CMOXCustomFieldValueList();
        for (auto [id, v] : values) {
            auto* value = new CMOXCustomFieldValue(kMOXCustomFieldTypeInteger, id);
            value->SetInteger(v);
            list->AddCustomFieldValue(value);
        }
        return std::unique_ptr<CMOXCustomFieldValueList>(list);
    };
    EXPECT_TRUE(*make({{1, 5}, {2, 6}}) == *make({{2, 6}, {1, 5}}));
    EXPECT_FALSE(*make({{1, 5}, {2, 6}}) == *make({{1, 5}}));
    EXPECT_FALSE(*make({{1, 5}, {2, 6}}) == *make({{1, 5}, {2, 7}}));
    std::unique_ptr<CMOXCustomFieldValueList> copy(make({{1, 5}})->Clone());
    EXPECT_TRUE(*copy == *make({{1, 5}}));

    CMOXCustomFieldValue a(kMOXCustomFieldTypeText, 1), b(kMOXCustomFieldTypeText, 1);
    a.SetText(CZQString("abc"));
    b.SetText(CZQString("ABD"));
    EXPECT_EQ(a.CompareValues(b, true), kCompareLess);
    CMOXCustomFieldValue none(kMOXCustomFieldTypeText, 1);
    EXPECT_EQ(none.CompareValues(a, false), kCompareLess);
    CMOXCustomFieldValue otherField(kMOXCustomFieldTypeText, 2);
    EXPECT_EQ(otherField.CompareValues(a, false), kCompareGreater);
}

TEST(CMOXCustomFieldValue, HostileCount) {
    CZQReqBuffer b;
    b += 0xFFFFFFFFu;
    b += 2;  // a stray partial value
    b.ResetCursor();
    CMOXCustomFieldValueList list;
    EXPECT_TRUE(list.ReadFromReqBuffer(b));
    EXPECT_LE(list.GetCount(), 1u);
    EXPECT_LT(list.GetBytesAllocated(), 1024u);
}
