/*
 * Checks how a custom field value is turned into text, how a list of values is edited by field ID,
 * and how a bulk change is worked out and sent. A bulk value holds an option number, a datum and a
 * find text; together with the record's current value and the field definition it yields a new
 * value object that the caller owns. The text cases run from a table, the other types one by one
 * under a fixed clock. The last test writes a list to a request buffer, reads it back and clones
 * it.
 */
#include "records/CMOXBulkCustomFieldValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"

#include "records/CMOXCustomFieldDefinition.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Returns a bare pointer that the caller must place: the tests hand it to a list or wrap it in a
// unique_ptr.
CMOXCustomFieldValue* TextValue(uint32_t id, const char* text) {
    auto* v = new CMOXCustomFieldValue(kMOXCustomFieldTypeText, id);
    v->SetText(CZQString(text));
    return v;
}

}  // namespace

TEST(CustomFieldValueText, EachTypeAsText) {
    struct Row {
        std::unique_ptr<CMOXCustomFieldValue> value;
        const char* expect;
    };
    // A Row holds a unique_ptr and so can only be moved, which is why rows are pushed one at a
    // time: an initializer list would have to copy them.
    std::vector<Row> rows;
    rows.push_back({std::unique_ptr<CMOXCustomFieldValue>(TextValue(1, "abc")), "abc"});
    auto i = std::make_unique<CMOXCustomFieldValue>(kMOXCustomFieldTypeInteger, 2);
    i->SetInteger(-42);
    rows.push_back({std::move(i), "-42"});
    auto d = std::make_unique<CMOXCustomFieldValue>(kMOXCustomFieldTypeDateTime, 3);
    d->SetDateTime(CVRDateTime(2026, 12, 17, 9, 8, 7));
    // The date has no separators and the time follows it directly, each part padded to two digits:
    // 9:08:07 on 17 December 2026 gives "20261217" and then "09:08:07".
    rows.push_back({std::move(d), "2026121709:08:07"});
    auto on = std::make_unique<CMOXCustomFieldValue>(kMOXCustomFieldTypeCheckBox, 4);
    on->SetChecked(true);
    rows.push_back({std::move(on), "1"});
    // A check box that was never set gives empty text, not "0".
    rows.push_back({std::make_unique<CMOXCustomFieldValue>(kMOXCustomFieldTypeCheckBox, 5), ""});
    rows.push_back({std::make_unique<CMOXCustomFieldValue>(kMOXCustomFieldTypeText, 6), ""});
    // The type decides the text, not the stored datum: with type 9 the integer 3 does not show.
    auto odd = std::make_unique<CMOXCustomFieldValue>(static_cast<enumMOXCustomFieldType>(9), 7);
    odd->SetInteger(3);
    rows.push_back({std::move(odd), ""});
    for (const Row& r : rows) EXPECT_EQ(Text(GetFieldValueAsCZQString(*r.value)), r.expect) << r.expect;
}

TEST(CustomFieldValueText, AddOrReplaceKeepsPlaceAndRemoveDeletes) {
    CMOXCustomFieldValueList list;
    list.AddCustomFieldValue(TextValue(1, "a"));
    list.AddCustomFieldValue(TextValue(2, "b"));
    list.AddCustomFieldValue(TextValue(3, "c"));
    // ID 2 is already in the list, so its value is swapped in place: the count stays 3 and
    // position 2, counted from 1, now reads "B".
    AddOrReplaceCustomFieldValue(list, TextValue(2, "B"));
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(Text(list.FetchCustomFieldValueAt(2)->GetText()), "B");
    // ID 4 is new, so it adds an entry, while the null after it adds nothing: 3 becomes 4.
    AddOrReplaceCustomFieldValue(list, TextValue(4, "d"));
    AddOrReplaceCustomFieldValue(list, nullptr);
    EXPECT_EQ(list.GetCount(), 4u);
    EXPECT_TRUE(RemoveCustomFieldValueWithFieldID(list, 1));
    // The first call already took out ID 1, so this one finds nothing; the later entries have
    // moved up and ID 2 is now at position 1.
    EXPECT_FALSE(RemoveCustomFieldValueWithFieldID(list, 1));
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.FetchCustomFieldValueAt(1)->GetFieldID(), 2u);
}

namespace {

time_t FixedNow() { return 1781710245; }

}  // namespace

TEST(BulkCustomFieldValue, ResultingTextValues) {
    // The 10 caps the length of the results below, counted in characters.
    CMOXCustomTextField field("T", "T", 1, "dflt", 10);
    field.SetDBRecordID(1000);
    std::unique_ptr<CMOXCustomFieldValue> current(TextValue(1000, "abcdefghij"));
    std::unique_ptr<CMOXCustomFieldValue> accented(new CMOXCustomFieldValue(kMOXCustomFieldTypeText, 1000));
    accented->SetText(CZQString::fromUTF8("abcdefgh\xC3\xA9"));
    struct Row {
        int32_t option;
        const char* bulk;  // null: no datum
        const char* find;
        const CMOXCustomFieldValue* current;
        const CMOXCustomField* definition;
        const char* expect;  // null: no datum
    };
    // With options 7 and 6 the current text gives way to fit the limit: "XYZ" takes 3 of 10
    // characters, so "abcdefghij" is cut to "abcdefg" before the two are joined. Option 8 replaces
    // each match and cuts the end instead: "banana" with "ooo" for "a" would have 12 characters
    // and stops at "booonooono". An empty find text yields the bulk text itself, and without a
    // definition option 7 ignores the current text.
    const Row rows[] = {
        {7, "XYZ", "", current.get(), &field, "abcdefgXYZ"},
        {6, "XYZ", "", current.get(), &field, "XYZabcdefg"},
        {6, "XYZ", "", nullptr, &field, "XYZ"},
        {7, "XYZ", "", current.get(), nullptr, "XYZ"},
        {8, nullptr, "a", TextValue(1000, "banana"), &field, "bnn"},
        {8, "oo", "a", TextValue(1000, "banana"), &field, "boonoonoo"},
        {8, "ooo", "a", TextValue(1000, "banana"), &field, "booonooono"},
        {8, "X", "", current.get(), &field, "X"},
        {8, "X", "a", nullptr, &field, ""},
        {2, "X", "", nullptr, &field, "dflt"},
        {5, "X", "", current.get(), &field, nullptr},
        {1, "X", "", current.get(), &field, "X"},
        {0, "X", "", current.get(), &field, "X"},
        {4, "X", "", current.get(), &field, "X"},
        {7, "XYZZY", "", current.get(), &field, "abcdeXYZZY"},
        {6, "x", "", accented.get(), &field, nullptr},
    };
    // Rows that call TextValue inline hold the only pointer to that value, so it is collected here
    // for deletion; the two shared values already have owners.
    std::vector<std::unique_ptr<const CMOXCustomFieldValue>> owned;
    for (const Row& r : rows)
        if (r.current != current.get() && r.current != accented.get() && r.current != nullptr) owned.emplace_back(r.current);
    for (const Row& r : rows) {
        CMOXBulkCustomFieldValue bulk(kMOXCustomFieldTypeText, 1000, r.option);
        // Without SetText the bulk value has no datum, which option 8 treats as a replacement by
        // nothing: "banana" becomes "bnn".
        if (r.bulk != nullptr) bulk.SetText(CZQString(r.bulk));
        bulk.SetFindText(CZQString(r.find));
        std::unique_ptr<CMOXCustomFieldValue> result(bulk.GetResultingValueObjectFromCurrent(r.current, r.definition));
        // A result object is expected even when the outcome is no datum, as with option 5.
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->GetFieldID(), 1000u);
        // This row's null expectation does not mean "no datum". The accented text has 9 characters
        // in 10 bytes; with "x" in front it has 10 characters in 11 bytes, so a limit counted in
        // bytes would lose the last one.
        if (r.option == 6 && r.current == accented.get()) {
            // The cut never splits a character.
            EXPECT_LE(result->GetText().GetLength(), 11u);
            EXPECT_TRUE(result->GetText().GetCharLength() == 10u);
            continue;
        }
        if (r.expect == nullptr) {
            EXPECT_FALSE(result->HasDatum()) << r.option;
        } else {
            EXPECT_EQ(Text(result->GetText()), r.expect) << r.option << " " << (r.bulk ? r.bulk : "-");
        }
    }
}

TEST(BulkCustomFieldValue, ResultingValuesOfOtherTypes) {
    CVRDateTime::SetCurrentTimeSource(&FixedNow);
    const CVRDateTime fixed(2025, 3, 4, 5, 6, 7);
    CMOXCustomIntField intField("I", "I", 1, 7, 0, 9, false);
    // Differs from intField only in the last flag, which keeps the default 7 from being applied:
    // the bulk value's own 3 stays.
    CMOXCustomIntField intUnset("I", "I", 1, 7, 0, 9, true);
    CMOXCustomCheckBoxField box("B", "B", 1, true);
    CMOXCustomDateTimeField date("D", "D", &fixed, 2, 2, 0, 0, 0, 1, true);
    CMOXCustomListField list("L", "L", CZQStringList(), 1, "Mid");

    CMOXBulkCustomFieldValue toDefault(kMOXCustomFieldTypeInteger, 1, 2);
    toDefault.SetInteger(3);
    std::unique_ptr<CMOXCustomFieldValue> r(toDefault.GetResultingValueObjectFromCurrent(nullptr, &intField));
    EXPECT_EQ(r->GetInteger(), 7);
    r.reset(toDefault.GetResultingValueObjectFromCurrent(nullptr, &intUnset));
    EXPECT_EQ(r->GetInteger(), 3);
    r.reset(toDefault.GetResultingValueObjectFromCurrent(nullptr, &box));  // other type: unchanged
    EXPECT_EQ(r->GetInteger(), 3);

    CMOXBulkCustomFieldValue listDefault(kMOXCustomFieldTypeList, 1, 2);
    // The default comes through although the field's list of entries is empty.
    r.reset(listDefault.GetResultingValueObjectFromCurrent(nullptr, &list));
    EXPECT_EQ(Text(r->GetText()), "Mid");

    CMOXBulkCustomFieldValue boxDefault(kMOXCustomFieldTypeCheckBox, 1, 2);
    r.reset(boxDefault.GetResultingValueObjectFromCurrent(nullptr, &box));
    EXPECT_TRUE(r->IsChecked());
    // No datum is set here; option 4 alone makes the result checked.
    CMOXBulkCustomFieldValue check(kMOXCustomFieldTypeCheckBox, 1, 4);
    r.reset(check.GetResultingValueObjectFromCurrent(nullptr, nullptr));
    EXPECT_TRUE(r->IsChecked());

    CMOXBulkCustomFieldValue now(kMOXCustomFieldTypeDateTime, 1, 3);
    r.reset(now.GetResultingValueObjectFromCurrent(nullptr, nullptr));
    EXPECT_EQ(r->GetDateTime().GetSecondsSince1970GMT(), FixedNow());
    CMOXBulkCustomFieldValue dateDefault(kMOXCustomFieldTypeDateTime, 1, 2);
    // The definition carries the date in "fixed", yet the result is the current time.
    r.reset(dateDefault.GetResultingValueObjectFromCurrent(nullptr, &date));
    EXPECT_EQ(r->GetDateTime().GetSecondsSince1970GMT(), FixedNow());
    // The time source is static and would outlast this test, so FixedNow is taken out again.
    CVRDateTime::SetCurrentTimeSource(nullptr);
}

TEST(BulkCustomFieldValue, ListRoundTrips) {
    CMOXBulkCustomFieldValueList list;
    auto* a = new CMOXBulkCustomFieldValue(kMOXCustomFieldTypeText, 1000, 8);
    a->SetText(CZQString("new"));
    a->SetFindText(CZQString("old"));
    list.AddBulkCustomFieldValue(a);
    list.AddBulkCustomFieldValue(new CMOXBulkCustomFieldValue(kMOXCustomFieldTypeCheckBox, 1001, 5));
    // The datum given to the constructor, with the option.
    list.AddBulkCustomFieldValue(new CMOXBulkCustomFieldValue(kMOXCustomFieldTypeFloat, 1002, -0.5, 1));

    CZQReqBuffer b;
    list.WriteToReqBuffer(b);
    // Reading starts after the buffer's header, so the cursor must be moved there first.
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CMOXBulkCustomFieldValueList back;
    ASSERT_TRUE(back.ReadFromReqBuffer(b));
    // The read must use up exactly what was written, or whatever follows the list in a request
    // would be misread.
    EXPECT_EQ(b.GetRemaining(), 0u);
    ASSERT_EQ(back.GetCount(), 3u);
    EXPECT_EQ(Text(back.FetchBulkCustomFieldValueAt(1)->GetFindText()), "old");
    EXPECT_EQ(back.FetchBulkCustomFieldValueAt(1)->GetBulkChangeOption(), 8);
    EXPECT_FALSE(back.FetchBulkCustomFieldValueAt(2)->HasDatum());
    EXPECT_EQ(back.FetchBulkCustomFieldValueAt(2)->GetBulkChangeOption(), 5);
    EXPECT_EQ(back.FetchBulkCustomFieldValueAt(3)->GetDouble(), -0.5);
    std::unique_ptr<CMOXBulkCustomFieldValueList> clone(back.Clone());
    CZQReqBuffer again;
    clone->WriteToReqBuffer(again);
    EXPECT_EQ(again.GetLength(), b.GetLength());
    EXPECT_EQ(0, memcmp(again.GetData() + 11, b.GetData() + 11, b.GetLength() - 11));

    CZQReqBuffer huge;
    // A first value of 2147483647 with nothing behind it still reads as success, and the three
    // entries from the earlier read are gone.
    huge += 0x7FFFFFFFu;
    huge.SetCursor(CZQReqBuffer::kHeaderSize);
    EXPECT_TRUE(back.ReadFromReqBuffer(huge));
    EXPECT_EQ(back.GetCount(), 0u);
}
