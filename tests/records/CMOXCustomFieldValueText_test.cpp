// The option text form of custom field values.
#include <gtest/gtest.h>

#include <string>

#include "foundation/text/ZQLocaleNumberHooks.h"
#include "records/CMOXCustomFieldValue.h"

namespace {

std::string Text(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

CVRDateTime March4th2021() {
    CVRDateTime when;
    when.SetBaseDateTimeFrom16CharFormat("2021030405:06:07", true);
    return when;
}

// Restores the C library's number conventions when a test ends.
struct DecimalComma {
    DecimalComma() {
        ZQSetLocaleNumberHooks(nullptr, []() { return ','; });
    }
    ~DecimalComma() { ZQSetLocaleNumberHooks(nullptr, nullptr); }
};

TEST(CMOXCustomFieldValueText, EachTypeWrittenAndReadBack) {
    DecimalComma comma;
    CMOXCustomFieldValue text(kMOXCustomFieldTypeText, 12);
    text.SetText("abc");
    CMOXCustomFieldValue integer(kMOXCustomFieldTypeInteger, 3);
    integer.SetInteger(-5);
    CMOXCustomFieldValue real(kMOXCustomFieldTypeFloat, 4);
    real.SetDouble(2.5);
    CMOXCustomFieldValue list(kMOXCustomFieldTypeList, 5);
    list.SetText("red");
    CMOXCustomFieldValue user(kMOXCustomFieldTypeMOXUser, 6);
    user.SetText("ann");
    CMOXCustomFieldValue date(kMOXCustomFieldTypeDateTime, 7);
    date.SetDateTime(March4th2021());
    CMOXCustomFieldValue checked(kMOXCustomFieldTypeCheckBox, 8);
    checked.SetChecked(true);
    CMOXCustomFieldValue unchecked(kMOXCustomFieldTypeCheckBox, 8);
    unchecked.SetChecked(false);
    CMOXCustomFieldValue noText(kMOXCustomFieldTypeText, 9);
    CMOXCustomFieldValue separators(kMOXCustomFieldTypeText, 10);
    separators.SetText(",a|b,c;");
    struct Row {
        const CMOXCustomFieldValue* value;
        const char* written;
        bool readsBack;
    } rows[] = {
        {&text, "1,12,abc", true},
        {&integer, "2,3,-5", true},
        {&real, "3,4,2,5", true},
        {&list, "4,5,red", true},
        {&user, "5,6,ann", true},
        {&date, "6,7,2021030405:06:07", true},
        {&checked, "7,8,1", true},
        // Without a datum the value text is empty, which reads as no value.
        {&unchecked, "7,8,", false},
        {&noText, "1,9,", false},
        // "|" and "," of a text are escaped; ";" is the option field's business.
        {&separators, "1,10,\\,a\\|b\\,c;", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.written);
        EXPECT_EQ(Text(r.value->ToZAZOString()), r.written);
        CMOXCustomFieldValue back;
        EXPECT_EQ(back.FromZAZOString(CZQString(r.written)), r.readsBack);
        if (!r.readsBack) continue;
        EXPECT_EQ(back.CompareValues(*r.value, false), kCompareEqual);
        EXPECT_EQ(back.GetType(), r.value->GetType());
    }
}

TEST(CMOXCustomFieldValueText, FloatUnderBothDecimalPoints) {
    CMOXCustomFieldValue real(kMOXCustomFieldTypeFloat, 4);
    real.SetDouble(2.5);
    EXPECT_EQ(Text(real.ToZAZOString()), "3,4,2.5");
    for (const char* written : {"3,4,2,5", "3,4,2.5", "3,4, 2,5"}) {
        SCOPED_TRACE(written);
        CMOXCustomFieldValue back;
        ASSERT_TRUE(back.FromZAZOString(CZQString(written)));
        EXPECT_DOUBLE_EQ(back.GetDouble(), 2.5);
    }
}

TEST(CMOXCustomFieldValueText, ReadingPieces) {
    struct Row {
        const char* piece;
        bool ok;
        int32_t type;
        uint32_t fieldID;
        const char* text;  // for text types
    } rows[] = {
        {"1,12,abc", true, 1, 12, "abc"},
        {"1,,12,abc", true, 1, 12, "abc"},
        {"1,12,,,abc", true, 1, 12, "abc"},
        {" 1 , 12 ,abc", true, 1, 12, "abc"},
        {"1,12,a,b", true, 1, 12, "a,b"},
        // Missing parts leave the value as it was made.
        {"1,12,", false, 0, 0xFFFFFFFFu, ""},
        {"1,12", false, 0, 0xFFFFFFFFu, ""},
        {"", false, 0, 0xFFFFFFFFu, ""},
        {",,", false, 0, 0xFFFFFFFFu, ""},
        // Types 1 and 7 are the edges; 0 and 8 keep type and id but no value.
        {"0,12,x", false, 0, 12, ""},
        {"8,12,x", false, 8, 12, ""},
        {"x,12,x", false, 0, 12, ""},
        // Field ids: the unsigned edge reads back, one past gives 0; a
        // negative id is its unsigned pattern.
        {"1,4294967295,x", true, 1, 4294967295u, "x"},
        {"1,4294967296,x", true, 1, 0, "x"},
        {"1,-1,x", true, 1, 4294967295u, "x"},
        {"1,-2147483648,x", true, 1, 2147483648u, "x"},
        {"1,-2147483649,x", true, 1, 0, "x"},
        {"1,12abc,x", true, 1, 0, "x"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.piece);
        CMOXCustomFieldValue v;
        EXPECT_EQ(v.FromZAZOString(CZQString(r.piece)), r.ok);
        EXPECT_EQ(v.GetType(), r.type);
        EXPECT_EQ(v.GetFieldID(), r.fieldID);
        EXPECT_EQ(v.HasDatum(), r.ok);
        if (r.ok) {
            EXPECT_EQ(Text(v.GetText()), r.text);
        }
    }
}

TEST(CMOXCustomFieldValueText, NumberAndDateLimits) {
    struct Row {
        const char* piece;
        bool ok;
        int64_t number;  // integer, check box number, or 1 for a set date
    } rows[] = {
        {"2,1,2147483647", true, 2147483647},
        {"2,1,2147483648", false, 0},
        {"2,1,-2147483648", true, -2147483648LL},
        {"2,1,-2147483649", false, 0},
        {"2,1,12abc", true, 12},
        {"7,1,4294967295", true, 4294967295LL},
        {"7,1,4294967296", false, 0},
        {"7,1,0", true, 0},
        // Sixteen characters are the date; fifteen, or a bad hour, give an
        // unset date-time.
        {"6,1,2021030405:06:07", true, 1},
        {"6,1,2021030405:06:0", true, 0},
        {"6,1,2021030425:06:07", true, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.piece);
        CMOXCustomFieldValue v;
        ASSERT_EQ(v.FromZAZOString(CZQString(r.piece)), r.ok);
        if (!r.ok) continue;
        if (v.GetType() == kMOXCustomFieldTypeDateTime) {
            EXPECT_EQ(v.GetDateTime().IsDateTimeSet(), r.number == 1);
            if (r.number == 1) {
                EXPECT_TRUE(v.GetDateTime() == March4th2021());
            }
        } else if (v.GetType() == kMOXCustomFieldTypeCheckBox) {
            EXPECT_EQ(static_cast<uint32_t>(v.GetInteger()), static_cast<uint32_t>(r.number));
            EXPECT_EQ(v.HasDatum(), r.number != 0);
        } else {
            EXPECT_EQ(v.GetInteger(), r.number);
        }
    }
    // The largest check box number is written back unsigned.
    CMOXCustomFieldValue box;
    ASSERT_TRUE(box.FromZAZOString(CZQString("7,1,4294967295")));
    EXPECT_EQ(Text(box.ToZAZOString()), "7,1,4294967295");
}

TEST(CMOXCustomFieldValueText, Lists) {
    CMOXCustomFieldValueList empty;
    EXPECT_EQ(Text(empty.ToZAZOString()), "");

    CMOXCustomFieldValueList one;
    auto* abc = new CMOXCustomFieldValue(kMOXCustomFieldTypeText, 12);
    abc->SetText("abc");
    one.AddCustomFieldValue(abc);
    EXPECT_EQ(Text(one.ToZAZOString()), "1,12,abc|");

    struct Row {
        const char* text;
        std::string texts;  // the values read, "id=text" joined by " "
    } rows[] = {
        {"", ""},
        {"1,12,abc", ""},  // no final bar: the last piece is lost
        {"1,12,abc|", "12=abc"},
        {"1,12,abc|2,3,7", "12=abc"},
        {"1,12,abc||1,13,d|", "12=abc 13=d"},  // an empty piece is no value
        {"1,12,|1,13,d|", "13=d"},
        {"1,12,a|b|", "12=a"},  // an unescaped bar ends the piece
        {"1,12,a\\|b|", "12=a|b"},
        {"1,12,a\\\\|b|", "12=a\\"},
        {"9,1,x|1,2,y|", "2=y"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        CMOXCustomFieldValueList list;
        list.FromZAZOString(CZQString(r.text));
        std::string got;
        for (uint32_t i = 1; i <= list.GetCount(); ++i) {
            const CMOXCustomFieldValue* v = list.FetchCustomFieldValueAt(i);
            if (!got.empty()) got += " ";
            got += std::to_string(v->GetFieldID()) + "=" + Text(v->GetText());
        }
        EXPECT_EQ(got, r.texts);
    }

    // Reading appends; a list with separators in its texts comes back whole.
    CMOXCustomFieldValueList mixed;
    auto* tricky = new CMOXCustomFieldValue(kMOXCustomFieldTypeList, 20);
    tricky->SetText("a|b,c\\");
    mixed.AddCustomFieldValue(tricky);
    auto* number = new CMOXCustomFieldValue(kMOXCustomFieldTypeInteger, 21);
    number->SetInteger(42);
    mixed.AddCustomFieldValue(number);
    const CZQString written = mixed.ToZAZOString();
    EXPECT_EQ(Text(written), "4,20,a\\|b\\,c\\\\|2,21,42|");
    one.FromZAZOString(written);
    ASSERT_EQ(one.GetCount(), 3u);
    EXPECT_EQ(Text(one.FetchCustomFieldValueAt(1)->GetText()), "abc");
    EXPECT_EQ(Text(one.FetchCustomFieldValueAt(2)->GetText()), "a|b,c\\");
    EXPECT_EQ(one.FetchCustomFieldValueAt(3)->GetInteger(), 42);
}

TEST(CMOXCustomFieldValueText, FetchingPieces) {
    CMOXCustomFieldValueList list;
    const CZQString text("a||b");
    uint32_t position = 0;
    auto piece = list.FetchZAZOValue(text, position);
    ASSERT_TRUE(piece);
    EXPECT_EQ(Text(*piece), "a");
    EXPECT_EQ(position, 2u);
    piece = list.FetchZAZOValue(text, position);
    ASSERT_TRUE(piece);
    EXPECT_EQ(Text(*piece), "");
    EXPECT_EQ(position, 3u);
    EXPECT_FALSE(list.FetchZAZOValue(text, position));
    EXPECT_EQ(position, 3u);
    position = 99;
    EXPECT_FALSE(list.FetchZAZOValue(text, position));
}

}  // namespace
