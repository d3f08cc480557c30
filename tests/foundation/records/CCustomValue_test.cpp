/*
 * Checks custom field values and the list that keeps them per field. A value is stored as
 * formatted text whatever its kind, with a coverage state and two flags; static helpers treat the
 * same text as a number, a yes/no answer or a comma-separated selection of IDs. The list finds
 * values by field and state, replaces a field's plain value on adding, and owns what it accepts.
 * The cases follow values through wire round trips, damaged input, text helpers, lookups and
 * transfers between lists. Column data and the activity rules for fields come last.
 */
#include "foundation/records/CCustomValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CZQFieldDefinition.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Copies by length rather than up to a zero byte, so a comparison covers the whole string.
std::string S(const CZQString& s) {
    return std::string(s.GetSafeStringPtr(), s.GetLength());
}

// Gives the HTML form: text set as plain comes out escaped, text set as HTML keeps its tags.
std::string Html(const CZQFormattedString& f) {
    CZQString out;
    f.GetFormattedText(out, false);
    return S(out);
}

// The value is heap-allocated because a list takes ownership when AddValueToList returns true.
// After a refusal the caller still has to delete it.
CCustomValue* NewValue(uint32_t field, const char* text, uint16_t state = 0) {
    CCustomValue* v = new CCustomValue(field);
    v->SetValueStr(CZQString(text));
    v->SetCoverageState(state);
    return v;
}

}  // namespace

TEST(CCustomValue, RoundTripsEveryKindOfValue) {
    struct Row {
        const char* kind;
        const char* text;
        bool html;
        uint16_t state;
        bool flag1, flag2;
    };
    const Row rows[] = {
        {"text", "plain text with <angle> & amp", false, 0, false, false},
        {"rich text", "<p>a <b>bold</b> &amp; <img src=\"x.png\"></p>", true, 0, true, false},
        {"number", "-42", false, 1, false, true},
        {"record id", "4294967295", false, 2, true, true},
        {"date-time", "2026121719:42:05", false, 3, false, false},
        {"dropdown selection", "3,17,9", false, 4, false, false},
        {"empty selection", "0", false, 0, false, false},
        {"empty", "", false, 0, false, false},
        {"utf-8", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", false, 0, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        CCustomValue v(77);
        v.SetDBRecordID(12);
        v.SetModified(true);
        if (r.html) {
            // Markup has to enter through SetHtml; SetValueStr would keep the tags as literal
            // characters.
            v.GetValue().SetHtml(r.text);
        } else {
            v.SetValueStr(CZQString(r.text));
        }
        v.SetCoverageState(r.state);
        v.SetFlag1(r.flag1);
        v.SetFlag2(r.flag2);

        CZQReqBuffer b;
        v.WriteMembersToReqBuffer(b);
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        CCustomValue back;
        EXPECT_TRUE(back.ReadMembersFromReqBuffer(b));
        // The reader must consume exactly what the writer produced. A byte left over would shift
        // the start of the next value when several are read in a row.
        EXPECT_EQ(b.GetRemaining(), 0u);
        EXPECT_EQ(back.GetDBRecordID(), 12u);
        EXPECT_TRUE(back.IsModified());
        EXPECT_EQ(back.GetCustomFieldRecordID(), 77u);
        EXPECT_TRUE(back.GetValue().Equals(v.GetValue()));
        EXPECT_EQ(back.GetCoverageState(), r.state);
        EXPECT_EQ(back.GetFlag1(), r.flag1);
        EXPECT_EQ(back.GetFlag2(), r.flag2);

        CCustomValue clone;
        // Clone fills an object the caller supplies instead of returning a new one.
        v.Clone(clone);
        EXPECT_TRUE(clone.GetValue().Equals(v.GetValue()));
        EXPECT_EQ(clone.GetCoverageState(), r.state);

        // The export form carries the value as one HTML string.
        CZQFieldDefMgrSerializationOptions exportForm;
        exportForm.m_exportForm = true;
        CZQReqBuffer e;
        v.WriteMembersToReqBuffer(e, exportForm);
        // Skips the header, the base record's bytes and four more, which puts the cursor on the
        // HTML string.
        e.SetCursor(CItemWithDBRecordId::kBaseWireSize + CZQReqBuffer::kHeaderSize + 4);
        CZQString html;
        ASSERT_TRUE(e.GetDetail(html));
        EXPECT_EQ(S(html), Html(v.GetValue()));
    }
}

TEST(CCustomValue, TruncatedValueReadsLeniently) {
    CCustomValue v(5);
    v.SetValueStr(CZQString("hello"));
    CZQReqBuffer b;
    v.WriteMembersToReqBuffer(b);
    // Tries each shorter length, from an empty detail to one byte less than the full one; all must
    // make the read return false. The complete detail is left out because it reads successfully.
    for (uint32_t cut = 0; cut < b.GetDetailLength(); ++cut) {
        CZQReqBuffer t;
        t.AddDetail(b.GetData() + CZQReqBuffer::kHeaderSize, cut);
        t.SetCursor(CZQReqBuffer::kHeaderSize);
        CCustomValue back;
        EXPECT_FALSE(back.ReadMembersFromReqBuffer(t)) << cut;
    }
}

TEST(CCustomValue, ValueStringHelpers) {
    struct Append {
        const char* before;
        uint32_t id;
        const char* after;
    };
    // A selection of "0" means nothing selected, so the first ID replaces it instead of giving
    // "0,7". Empty text is treated alike, and appending ID 0 changes nothing.
    const Append appends[] = {{"0", 7, "7"}, {"7", 9, "7,9"}, {"7,9", 0, "7,9"}, {"", 4, "4"}};
    for (const Append& a : appends) {
        CZQString s(a.before);
        CCustomValue::AppendDropdownSelectionToValueStr(s, a.id);
        EXPECT_EQ(S(s), a.after) << a.before;
    }
    struct Replace {
        const char* before;
        uint32_t oldID, newID;
        bool result;
        const char* after;
    };
    // A new ID of 0 removes the old one, and so does a new ID already in the list: 3 to 5 in "3,5"
    // leaves "5". Removing the last ID leaves "0", not empty text. The row "9,3,5" shows the
    // order: the IDs are sorted to 3,5,9 and then 3 is replaced in its slot, giving "7,5,9". An
    // old ID that is absent, or 0, returns false.
    const Replace replaces[] = {
        {"3,5", 3, 5, true, "5"},   {"5", 5, 0, true, "0"},  {"3,5", 3, 9, true, "9,5"},
        {"9,3,5", 3, 7, true, "7,5,9"}, {"3,5,9", 5, 1, true, "3,1,9"}, {"3,5,9", 9, 0, true, "3,5"},
        {"3,5", 4, 9, false, "3,5"}, {"3,5", 0, 9, false, "3,5"}, {"0", 0xFFFFFFFF, 1, false, "0"},
    };
    for (const Replace& r : replaces) {
        CZQString s(r.before);
        EXPECT_EQ(CCustomValue::ReplaceSelRecIDInValueList(s, r.oldID, r.newID), r.result) << r.before;
        EXPECT_EQ(S(s), r.after) << r.before;
    }
    struct Float {
        const char* text;
        bool valid;
    };
    // Accepted is an optional minus, digits and at most one point, with at least one digit. So
    // ".5" passes, while "-" has no digit and "1e5" uses an exponent.
    const Float floats[] = {{"-1.5", true}, {"12", true},    {"-", false}, {"1.2.3", false},
                            {"1e5", false}, {"", false},     {".5", true}, {"--1", false}};
    for (const Float& f : floats) {
        CCustomValue v(1);
        v.SetValueStr(CZQString(f.text));
        EXPECT_EQ(v.IsValidFloatValue(), f.valid) << f.text;
    }
    // Case does not matter and the single letter is enough, but the digit 1 does not count as
    // true.
    for (const char* t : {"yes", "t", "Y", "TRUE"}) EXPECT_TRUE(CCustomValue::IsTrueText(CZQString(t))) << t;
    for (const char* t : {"1", "no", ""}) EXPECT_FALSE(CCustomValue::IsTrueText(CZQString(t))) << t;

    CAdvDynamicArray ids(4);
    // Zero means an empty selection only when it stands alone; in "4,0" it is kept as a second
    // item. "-1" also yields no items.
    CCustomValue::GetSelectedListFromValueStr(ids, CZQString("0"));
    EXPECT_EQ(ids.GetCount(), 0u);
    CCustomValue::GetSelectedListFromValueStr(ids, CZQString("-1"));
    EXPECT_EQ(ids.GetCount(), 0u);
    CCustomValue::GetSelectedListFromValueStr(ids, CZQString("4,0"));
    EXPECT_EQ(ids.GetCount(), 2u);
    CZQString text;
    CCustomValue::MakeValueStrFromSelectedList(text, ids);
    EXPECT_EQ(S(text), "4,0");
    // An empty list is written as "0", replacing the earlier text, so it reads back as no
    // selection.
    CCustomValue::MakeValueStrFromSelectedList(text, CAdvDynamicArray(4));
    EXPECT_EQ(S(text), "0");
    EXPECT_STREQ(CCustomValue::GetCoverageVariableStateStr(3), "Generated");
    EXPECT_EQ(CCustomValue::GetCoverageVariableStateStr(5), nullptr);
}

TEST(CCustomValueList, LookupsByFieldAndState) {
    CCustomValueList list;
    // A coverage value first: the plain value added after it finds no plain
    // value to replace.
    ASSERT_TRUE(list.AddValueToList(NewValue(10, "excluded", CCustomValue::kExcluded)));
    ASSERT_TRUE(list.AddValueToList(NewValue(10, "plain")));
    ASSERT_TRUE(list.AddValueToList(NewValue(20, "2026010203:04:05")));
    EXPECT_EQ(list.GetCount(), 3u);
    uint32_t index = 99;
    // Without a state argument the lookup wants the plain value, so it passes over the excluded
    // one in slot 1 and reports slot 2.
    EXPECT_EQ(S(list.FindByCustomFieldRecordID(10, &index)->GetValueStr()), "plain");
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(S(list.FindByCustomFieldRecordID(10, &index, CCustomValue::kExcluded)->GetValueStr()), "excluded");
    EXPECT_EQ(index, 1u);
    // With kAnyState the first value of the field wins, whatever its state.
    EXPECT_EQ(S(list.FindByCustomFieldRecordID(10, &index, CCustomValue::kAnyState)->GetValueStr()), "excluded");
    EXPECT_EQ(list.FindByCustomFieldRecordID(30, &index), nullptr);
    // A miss resets the index to 0, which is no valid position because slots count from 1.
    EXPECT_EQ(index, 0u);
    EXPECT_TRUE(list.DoesListContainCoverageVariables());
    EXPECT_EQ(list.FindByCustomFieldRecordIDForTRHistoricalLogging(10), nullptr);

    CZQString s("keep");
    // The two overloads differ on a miss: the plain string is emptied, while the formatted string
    // keeps what it held. Callers cannot rely on one behaviour for both.
    EXPECT_FALSE(list.GetStringValueByCustomFieldRecordID(30, s));
    EXPECT_TRUE(s.IsEmpty());
    CZQFormattedString rich;
    rich.SetHtml("<b>keep</b>");
    EXPECT_FALSE(list.GetStringValueByCustomFieldRecordID(30, rich));
    EXPECT_EQ(Html(rich), "<b>keep</b>");
    EXPECT_EQ(list.GetNameValueByCustomFieldRecordID(30), nullptr);

    // The stored text is local time and the getter returns GMT. Converting back to local must
    // therefore reproduce the same 16 characters.
    CVRDateTime when = list.GetDateTimeValueByCustomFieldRecordID(20);
    CVRDateTime local;
    when.ConvertGMTDateTimeToLocal(local);
    CZQString form;
    local.GetDateTime16CharFormatGMT(form);
    EXPECT_EQ(S(form), "2026010203:04:05");

    // Replacing keeps the count and the state-2 value.
    CCustomValue* refused = new CCustomValue();
    EXPECT_FALSE(list.AddValueToList(refused));
    delete refused;
    EXPECT_FALSE(list.AddValueToList(nullptr));
    CVRAutoPtr<CCustomValue> owned(new CCustomValue());
    EXPECT_FALSE(list.AddValueToList(owned));  // refused: still owned by the caller
    EXPECT_NE(owned.get(), nullptr);
    owned.Reset(NewValue(50, "fifty"));
    EXPECT_TRUE(list.AddValueToList(owned));
    // Acceptance empties the smart pointer; otherwise both it and the list would delete the value.
    EXPECT_EQ(owned.get(), nullptr);
    // Brings the list back to three values so that the count after the next add shows a
    // replacement, not an append.
    list.RemoveByCustomFieldRecordID(50);
    EXPECT_TRUE(list.AddValueToList(NewValue(10, "new")));
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(S(list.FindByIndex(1)->GetValueStr()), "excluded");
    EXPECT_EQ(S(list.FindByIndex(2)->GetValueStr()), "new");

    uint32_t field = 9, value = 9;
    // Position 4 is one past the end: the call fails and clears the field ID instead of leaving
    // the 9.
    EXPECT_FALSE(list.GetCustomFieldRecordIDByIndex(4, field, value));
    EXPECT_EQ(field, 0u);
    // Field 40 has no value yet, so setting one appends it and makes position 4 valid.
    list.SetValueInList(40, 123u);
    EXPECT_TRUE(list.GetCustomFieldRecordIDByIndex(4, field, value));
    EXPECT_EQ(field, 40u);
    EXPECT_EQ(value, 123u);
    EXPECT_EQ(list.GetRecordIDValueByCustomFieldRecordID(40), 123);

    // Removal ignores the state: both the excluded and the plain value of field 10 go, leaving
    // fields 20 and 40, so 4 - 2 = 2.
    list.RemoveByCustomFieldRecordID(10);
    EXPECT_EQ(list.GetCount(), 2u);
}

// A value added for a field takes the slot of the field's plain value
// (state 0), whatever its own state; without a plain value it is appended.
TEST(CCustomValueList, AnAddedValueReplacesTheFieldsPlainValue) {
    struct Added {
        const char* text;
        uint16_t state;
    };
    const struct Row {
        const char* what;
        std::vector<Added> added;
        std::vector<std::string> expected;  // "text/state" per slot
    } rows[] = {
        {"plain over plain", {{"a", 0}, {"b", 0}}, {"b/0"}},
        {"excluded over plain", {{"a", 0}, {"b", CCustomValue::kExcluded}}, {"b/2"}},
        {"a second excluded value", {{"a", CCustomValue::kExcluded}, {"b", CCustomValue::kExcluded}},
         {"a/2", "b/2"}},
        {"plain after excluded", {{"a", CCustomValue::kExcluded}, {"b", 0}}, {"a/2", "b/0"}},
        {"included over plain after excluded",
         {{"a", CCustomValue::kExcluded}, {"b", 0}, {"c", CCustomValue::kIncluded}},
         {"a/2", "c/1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CCustomValueList list;
        // In the last row "a" and "b" are appended to slots 1 and 2, then "c" takes slot 2 because
        // "b" is the plain value there. The excluded "a" is never overwritten.
        for (const Added& a : row.added) ASSERT_TRUE(list.AddValueToList(NewValue(10, a.text, a.state)));
        std::vector<std::string> got;
        for (uint32_t i = 1; i <= list.GetCount(); ++i)
            got.push_back(S(list.FindByIndex(i)->GetValueStr()) + "/" +
                          std::to_string(list.FindByIndex(i)->GetCoverageState()));
        EXPECT_EQ(got, row.expected);
    }
}

TEST(CCustomValueList, DropdownSelections) {
    CCustomValueList list;
    // The result tells whether a value had to be created for the field, not whether the ID was
    // added: the second call returns false, yet the text becomes "7,9".
    EXPECT_TRUE(list.AppendDropdownSelectionToValueStr(5, 7));
    EXPECT_FALSE(list.AppendDropdownSelectionToValueStr(5, 9));
    EXPECT_EQ(S(list.FindByCustomFieldRecordID(5)->GetValueStr()), "7,9");
    EXPECT_TRUE(list.DoesValueStrAsSelectedListContain(5, 9));
    EXPECT_FALSE(list.DoesValueStrAsSelectedListContain(5, 8));
    // Replaces the earlier selection and drops the empty token and the zero, so only 3 and 11
    // remain.
    list.PopulateFromDropdownSelectionStr(5, CZQString("3,,0,11"));
    EXPECT_EQ(S(list.FindByCustomFieldRecordID(5)->GetValueStr()), "3,11");
    EXPECT_TRUE(list.IsValueStrEqualTo(5, CZQString("3,11")));
    EXPECT_TRUE(list.ReplaceFieldItemID(5, 3, 4));
    EXPECT_EQ(S(list.FindByCustomFieldRecordID(5)->GetValueStr()), "4,11");
    // False here because 3 was already replaced; the next call fails because field 6 has no value
    // at all.
    EXPECT_FALSE(list.ReplaceFieldItemID(5, 3, 4));
    EXPECT_FALSE(list.ReplaceFieldItemID(6, 3, 4));
    list.SetValueStrToEmptyDropdownSelection(5);
    EXPECT_EQ(S(list.FindByCustomFieldRecordID(5)->GetValueStr()), "0");
    CAdvDynamicArray ids(4);
    list.GetSelectedItemsByCustomFieldRecordID(5, ids);
    EXPECT_EQ(ids.GetCount(), 0u);
    // The last argument decides how the text is taken: true parses it as HTML, false keeps it
    // literal, so its angle brackets come out escaped.
    list.SetValueInList(6, CZQString("<b>x</b>"), true);
    EXPECT_EQ(Html(list.FindByCustomFieldRecordID(6)->GetValue()), "<b>x</b>");
    list.SetValueInList(6, CZQString("<b>x</b>"), false);
    EXPECT_EQ(Html(list.FindByCustomFieldRecordID(6)->GetValue()), "&lt;b&gt;x&lt;/b&gt;");
}

TEST(CCustomValueList, WireFormStealingAndHostileCounts) {
    CCustomValueList list;
    list.SetValueInList(1, CZQString("a"), false);
    list.SetValueInList(2, CZQString("<i>b</i>"), true);
    CZQReqBuffer b;
    EXPECT_TRUE(list.WriteToReqBuffer(b));
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CCustomValueList back;
    EXPECT_TRUE(back.ReadMembersFromReqBuffer(b));
    ASSERT_EQ(back.GetCount(), 2u);
    EXPECT_TRUE(back.FindByIndex(2)->GetValue().Equals(list.FindByIndex(2)->GetValue()));

    CCustomValueList other;
    other.SetValueInList(2, CZQString("new b"), false);
    other.SetValueInList(3, CZQString("c"), false);
    // Stealing follows the same replacement rule as adding: "new b" takes slot 2 from the old
    // value of field 2, and field 3 is appended. The source ends up empty, so its destructor
    // cannot delete values that now belong here.
    back.StealValuesFrom(other);
    EXPECT_EQ(other.GetCount(), 0u);
    ASSERT_EQ(back.GetCount(), 3u);
    EXPECT_EQ(S(back.FindByIndex(2)->GetValueStr()), "new b");
    EXPECT_EQ(S(back.FindByIndex(3)->GetValueStr()), "c");

    CCustomValueList shared;
    EXPECT_TRUE(back.FindAllValuesForCustomFieldRecordID(2, shared));
    EXPECT_EQ(shared.GetCount(), 1u);  // shares; destroying it deletes nothing

    CZQReqBuffer hostile;
    // Announces 2147483647 values with almost no data behind the count. The read must refuse this
    // and leave the three held values as they were.
    hostile += 0x7FFFFFFFu;
    hostile += 0;
    hostile.SetCursor(CZQReqBuffer::kHeaderSize);
    EXPECT_FALSE(back.ReadMembersFromReqBuffer(hostile));
    EXPECT_EQ(back.GetCount(), 3u);
}

TEST(CCustomFieldColumn, WireAndPredicates) {
    CCustomFieldColumn c;
    c.m_first = 4;
    c.m_second = -2;
    c.m_text = "Severity";
    CZQReqBuffer b;
    EXPECT_TRUE(c.WriteToReqBuffer(b));
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CCustomFieldColumn back;
    EXPECT_TRUE(back.ReadFromReqBuffer(b));
    EXPECT_EQ(back.m_first, 4u);
    // A negative number checks that the sign survives the wire.
    EXPECT_EQ(back.m_second, -2);
    EXPECT_EQ(S(back.m_text), "Severity");
    EXPECT_EQ(CCustomFieldColumn::CompareCustomFields(&c, &back, nullptr), 0);

    // The accepted sources are separate values, not a range: a test for 1 to 8 would wrongly
    // accept 2, 3 and 6. The types below have gaps in the same way, such as 3 between 2 and 4.
    for (int v : {1, 4, 5, 8}) EXPECT_TRUE(CheckModificationSourceForHistoric(v)) << v;
    for (int v : {0, 2, 3, 6, 9, -1}) EXPECT_FALSE(CheckModificationSourceForHistoric(v)) << v;
    for (int v : {1, 2, 4, 9, 12, 16, 18, 38}) EXPECT_TRUE(CheckModificationTypeForHistoric(v)) << v;
    for (int v : {0, 3, 10, 11, 17, 19, 37, 39}) EXPECT_FALSE(CheckModificationTypeForHistoric(v)) << v;
}

// A field counts as active when its own flag is set or when the list holds a value for its record
// ID, so data kept for an inactive field stays reachable. A null field is not active.
TEST(CCustomValueList, CustomFieldIsActive) {
    CCustomValueList list;
    list.SetValueInList(42, CZQString("kept"), false);
    CZQFieldDefinition field;
    EXPECT_FALSE(list.CustomFieldIsActive(nullptr));
    field.SetDBRecordID(7);
    EXPECT_TRUE(list.CustomFieldIsActive(&field));  // active flag set
    field.m_active = false;
    // Record 7 has no value in the list, so with the flag off nothing keeps it active.
    EXPECT_FALSE(list.CustomFieldIsActive(&field));
    field.SetDBRecordID(42);  // inactive, but a value is held
    EXPECT_TRUE(list.CustomFieldIsActive(&field));
}
