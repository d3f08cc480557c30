/*
 * Covers custom field definitions, from the factory that makes one per type code to the list that
 * stores, sends and searches them. OneOfEach supplies one field of each type with known ids, and
 * the round-trip, damage and default tests all build on it. Fields are compared by the bytes they
 * write, which works for every type through the base class. Further tests check values against a
 * field's limits, turn defaults into values under a fixed clock, and pin the text kept in the
 * database. Lists take over the fields they accept, hence the release calls; a refused field stays
 * with its unique_ptr.
 */
#include "records/CMOXCustomFieldDefinition.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"
#include "support/TestSupport.h"

namespace {

using tmoxtest::Text;

// Leaves out the buffer header so that only the payload is compared. The read cursor plays no
// part, so a buffer that was already read gives the same result.
std::vector<uint8_t> Bytes(const CZQReqBuffer& b) {
    return std::vector<uint8_t>(b.GetData() + CZQReqBuffer::kHeaderSize, b.GetData() + b.GetLength());
}

std::vector<uint8_t> WireOf(const CMOXCustomField& f) {
    CZQReqBuffer b;
    f.WriteMembersToReqBuffer(b);
    return Bytes(b);
}

// Installed as the clock, it makes defaults that depend on today give the same result on each run.
time_t FixedNow() { return 1781710245; }  // 2026-06-17 15:30:45 UTC

std::unique_ptr<CZQStringList> MakeItems(std::initializer_list<const char*> items) {
    auto list = std::make_unique<CZQStringList>();
    for (const char* i : items) list->AddStringToList(i);
    return list;
}
// The list is a temporary that lives to the end of the full expression, long enough for a
// constructor call but not for a reference kept afterwards. The variable arguments let the commas
// inside the braces pass through the macro.
#define Items(...) (*MakeItems(__VA_ARGS__))

// One definition of every type with fields away from the defaults.
std::vector<std::unique_ptr<CMOXCustomField>> OneOfEach() {
    const CVRDateTime fixed(2025, 3, 4, 5, 6, 7);
    // The order follows the type codes 1 to 7, so the ids 1000 to 1006 identify the types;
    // DefaultsProduceValues looks values up by these ids.
    std::vector<std::unique_ptr<CMOXCustomField>> f;
    f.emplace_back(new CMOXCustomTextField(CZQString::fromUTF8("Notiz \xC3\xA9"), "NOTE", 4, "none", 40));
    f.emplace_back(new CMOXCustomIntField("Count", "CNT", 2, -3, -10, 10, false));
    f.emplace_back(new CMOXCustomFloatField("Ratio", "RAT", 3, 0.25, -1.5, 2.5, false));
    f.emplace_back(new CMOXCustomListField("Priority", "PRI", Items({"Low", "Medium", "High"}), 1, "Medium"));
    f.emplace_back(new CMOXCustomMOXUserField("Owner", "OWN", 7, "ann"));
    f.emplace_back(new CMOXCustomDateTimeField("Due", "DUE", &fixed, 1, 0, 2, -1, 30, 6, true));
    f.emplace_back(new CMOXCustomCheckBoxField("Done", "DONE", 5, true));
    uint32_t id = 1000;
    for (auto& d : f) {
        d->SetDBRecordID(id++);
        // The id has already been incremented here, so the test sees the next one: the field with
        // id 1000 is tested with 1001 and stays unmodified, while 1001, 1003 and 1005 are marked
        // modified.
        d->SetModified(id % 2 == 0);
    }
    // Gives the last field, the check box, a second flag away from its default. It still produces
    // a default value in DefaultsProduceValues.
    f.back()->SetMarkedForDeletion(true);
    return f;
}

}  // namespace

TEST(CustomFieldDefinition, FactoryDefaultsAndTypeNames) {
    // Indexed by type code. The codes 0 and 8, just outside the valid range, have no name, and the
    // factory returns null for them.
    const char* names[] = {"", "Text", "Integer", "Float", "List", "MOX User", "Date/Time", "Check Box", ""};
    for (int32_t type = 0; type <= 8; ++type) {
        EXPECT_EQ(Text(CMOXCustomField::GetCustomFieldFormatNameForType(type)), names[type]);
        std::unique_ptr<CMOXCustomField> f(CMOXCustomFieldList::CreateCustomeFieldItem(type));
        if (type < 1 || type > 7) {
            EXPECT_EQ(f, nullptr);
            continue;
        }
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetType(), type);
        EXPECT_EQ(f->GetDBRecordID(), 0xFFFFFFFFu);
        EXPECT_FALSE(f->IsModified());
        // A new field of any type has no default until one is given, and that includes the check
        // box.
        EXPECT_FALSE(f->IsDefaultValueSet()) << type;
    }
    CMOXCustomIntField i;
    // The lowest limit is one above the smallest 32-bit integer, so -2147483648 is out of range
    // even for a field with untouched limits.
    EXPECT_EQ(i.m_minimum, -2147483647);
    EXPECT_EQ(i.m_maximum, 2147483647);
    EXPECT_EQ(CMOXCustomTextField().m_maxLength, 255);
    EXPECT_EQ(CMOXCustomFloatField().m_minimum, -1.7e308);

    // Integer default: base (id, flags), type, two empty strings, order, then
    // default 0, minimum 0x80000001, maximum 0x7FFFFFFF, not-set byte 1.
    const std::vector<uint8_t> expect = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                         0,    0,    0,    0,    0, 0, 0, 0, 1, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0x7F, 1};
    EXPECT_EQ(WireOf(i), expect);

    CMOXCustomTextField t("Name", "PRI", 1, "", 10);
    // The code gets a CF_ prefix in both forms; percent signs enclose it in one and are left out
    // for the environment variable.
    EXPECT_EQ(Text(t.GetFieldCodeWithPrePostfix()), "%CF_PRI%");
    EXPECT_EQ(Text(t.GetFieldCodeForEnvironmentVariable()), "CF_PRI");
}

TEST(CustomFieldDefinition, EveryTypeRoundTripsInAList) {
    auto fields = OneOfEach();
    CMOXCustomFieldList list;
    // The list takes over the field, so the unique_ptr has to let go of it.
    for (auto& f : fields) ASSERT_TRUE(list.AddCustomField(f.release()));
    CZQReqBuffer b;
    list.WriteToReqBuffer(b);

    // The type code travels twice: for the list, then inside the definition.
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    unsigned int count = 0;
    int outer = 0, id = 0;
    char f1 = 0, f2 = 0;
    int inner = 0;
    // Reads just far enough to reach the second type code: count, outer type, id, two flag bytes,
    // inner type. The variable types matter, as each must match the width that was written.
    b.GetDetail(&count);
    b.GetDetail(&outer);
    b.GetDetail(&id);
    b.GetDetail(&f1);
    b.GetDetail(&f2);
    b.GetDetail(&inner);
    EXPECT_EQ(count, 7u);
    EXPECT_EQ(outer, inner);

    // The peek above moved the cursor, so it goes back to the start before the real read.
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CMOXCustomFieldList back;
    back.AddCustomField(new CMOXCustomTextField());  // replaced by the read
    ASSERT_TRUE(back.ReadFromReqBuffer(b));
    EXPECT_EQ(b.GetRemaining(), 0u);
    ASSERT_EQ(back.GetCount(), 7u);
    for (uint32_t i = 1; i <= 7; ++i) {
        const CMOXCustomField* a = list.FetchCustomFieldAt(i);
        const CMOXCustomField* r = back.FetchCustomFieldAt(i);
        ASSERT_NE(r, nullptr);
        // Applied to the dereferenced pointers, typeid compares the actual classes, which equal
        // bytes alone would not prove.
        EXPECT_EQ(typeid(*a), typeid(*r));
        EXPECT_EQ(WireOf(*a), WireOf(*r)) << i;
        std::unique_ptr<CMOXCustomField> clone(a->Clone());
        EXPECT_EQ(typeid(*a), typeid(*clone));
        EXPECT_EQ(WireOf(*a), WireOf(*clone)) << i;
        // Copied onto a field that already holds the same members: they are
        // replaced, not added to (a list's items were doubled).
        clone->CopyFrom(*a);
        EXPECT_EQ(WireOf(*a), WireOf(*clone)) << i;
    }
    CZQReqBuffer again;
    back.WriteToReqBuffer(again);
    // Writing the list that was read gives the same payload, so neither order nor flags were lost
    // on the way.
    EXPECT_EQ(Bytes(again), Bytes(b));

    std::unique_ptr<CMOXCustomFieldList> copy(list.Clone());
    CZQReqBuffer copied;
    copy->WriteToReqBuffer(copied);
    EXPECT_EQ(Bytes(copied), Bytes(b));
}

TEST(CustomFieldDefinition, DamagedListsStopCleanly) {
    auto fields = OneOfEach();
    CMOXCustomFieldList list;
    for (auto& f : fields) list.AddCustomField(f.release());
    CZQReqBuffer whole;
    list.WriteToReqBuffer(whole);
    const std::vector<uint8_t> bytes = Bytes(whole);
    // Cuts the payload at every third length, starting with none at all. Each cut is shorter than
    // the whole, so each read must fail, whether it ends inside a number, a string or between two
    // fields. Fields read before the cut may remain, but never more than 7.
    for (size_t cut = 0; cut < bytes.size(); cut += 3) {
        CZQReqBuffer b;
        b.AddDetail(bytes.data(), static_cast<unsigned int>(cut));
        b.SetCursor(CZQReqBuffer::kHeaderSize);
        CMOXCustomFieldList back;
        EXPECT_FALSE(back.ReadFromReqBuffer(b)) << cut;
        EXPECT_LE(back.GetCount(), 7u);
    }
    // An unknown type code ends the read: its fields cannot be skipped.
    CZQReqBuffer b;
    // Claims two fields and gives 8 as the first type, one past the last known code.
    b += 2u;
    b += 8;
    b += 1;
    b.SetCursor(CZQReqBuffer::kHeaderSize);
    CMOXCustomFieldList back;
    EXPECT_FALSE(back.ReadFromReqBuffer(b));
    EXPECT_EQ(back.GetCount(), 0u);
    // A huge count with no data behind it allocates nothing much and ends.
    CZQReqBuffer huge;
    huge += 0xFFFFFFFFu;
    huge.SetCursor(CZQReqBuffer::kHeaderSize);
    EXPECT_FALSE(back.ReadFromReqBuffer(huge));
}

TEST(CustomFieldDefinition, ValidatesValuesAgainstLimits) {
    // The values carry field id 1000 while the definitions have no id. Validation does not compare
    // the two.
    auto value = [](enumMOXCustomFieldType type) { return std::make_unique<CMOXCustomFieldValue>(type, 1000); };
    CMOXCustomIntField intField;
    CMOXCustomTextField textField("T", "T", 1, "", 3);
    CMOXCustomFloatField floatField("F", "F", 1, 0.0, -1.5, 2.5, true);
    CMOXCustomListField listField("L", "L", Items({"Low"}), 1, "");
    struct Row {
        const CMOXCustomField* field;
        std::unique_ptr<CMOXCustomFieldValue> value;
        bool valid;
        const char* message;
    };
    std::vector<Row> rows;
    // Rows hold a unique_ptr and cannot be copied, which rules out a braced initializer for the
    // vector; they are moved in one at a time.
    auto add = [&](const CMOXCustomField* f, std::unique_ptr<CMOXCustomFieldValue> v, bool ok, const char* m) {
        rows.push_back(Row{f, std::move(v), ok, m});
    };
    auto i = [&](int32_t n) { auto v = value(kMOXCustomFieldTypeInteger); v->SetInteger(n); return v; };
    auto s = [&](enumMOXCustomFieldType t, const CZQString& x) { auto v = value(t); v->SetText(x); return v; };
    auto d = [&](double x) { auto v = value(kMOXCustomFieldTypeFloat); v->SetDouble(x); return v; };
    // Both limits are themselves allowed; only a value beyond them is refused.
    add(&intField, i(-2147483647), true, "");
    add(&intField, i(2147483647), true, "");
    // Written as a subtraction because 2147483648 does not fit an int literal, so the minus sign
    // could not be applied to an int.
    add(&intField, i(-2147483647 - 1), false, "Value is less than the minimum of -2147483647.");
    // A value that was never given a number passes.
    add(&intField, value(kMOXCustomFieldTypeInteger), true, "");
    add(&textField, s(kMOXCustomFieldTypeText, CZQString("abc")), true, "");
    // Length is measured in UTF-8 bytes: these two characters take four, one more than the limit
    // of 3.
    add(&textField, s(kMOXCustomFieldTypeText, CZQString::fromUTF8("\xC3\xA9\xC3\xA9")), false,
        "Value exceeds maximum length of 3.");
    add(&floatField, d(2.5), true, "");
    add(&floatField, d(2.75), false, "Value is greater than the maximum of 2.5.");
    add(&floatField, d(-2), false, "Value is less than the minimum of -1.5.");
    // An empty choice is allowed although the list does not contain it. Any other text must match
    // an item exactly, so "low" fails against "Low".
    add(&listField, s(kMOXCustomFieldTypeList, CZQString("")), true, "");
    add(&listField, s(kMOXCustomFieldTypeList, CZQString("Low")), true, "");
    add(&listField, s(kMOXCustomFieldTypeList, CZQString("low")), false, "Invalid list value of low.");
    for (const Row& r : rows) {
        CZQString message;
        EXPECT_EQ(r.field->IsCFValueValid(r.value.get(), message), r.valid) << r.message;
        // A valid value must leave the message empty, which the rows state with "".
        EXPECT_EQ(Text(message), r.message);
    }
}

TEST(CustomFieldDefinition, DefaultsProduceValues) {
    // The time source is shared by all users of CVRDateTime, so the end of the test sets it back
    // to null.
    CVRDateTime::SetCurrentTimeSource(&FixedNow);
    const CVRDateTime fixed(2025, 3, 4, 5, 6, 7);

    CMOXCustomIntField intField;
    EXPECT_FALSE(intField.IsDefaultValueSet());
    intField.SetDefaultValueToNotSet(false);
    EXPECT_TRUE(intField.IsDefaultValueSet());

    CMOXCustomCheckBoxField unchecked("B", "B", 1, false);
    // Asked directly, an unchecked box creates no value. The list below behaves differently: it
    // does supply an unchecked value for field 2001.
    EXPECT_EQ(std::unique_ptr<CMOXCustomFieldValue>(unchecked.CreateCFValueFromDefault()), nullptr);
    CMOXCustomTextField text("T", "T", 1, "x", 5);
    text.SetDefaultValueToNotSet(false);
    EXPECT_TRUE(text.IsDefaultValueSet());
    text.SetDefaultValueToNotSet(true);
    EXPECT_FALSE(text.IsDefaultValueSet());

    // The 3 after the date is the date type for no default, and it wins over the fixed date that
    // is passed along. Taking the default away from the second field changes its date type from 2
    // to 3 in the same way.
    CMOXCustomDateTimeField notSet("D", "D", &fixed, 3, 0, 0, 0, 0, 1, false);
    CMOXCustomDateTimeField today("D", "D", &fixed, 2, 2, 0, 0, 0, 1, false);
    EXPECT_FALSE(notSet.IsDefaultValueSet());
    EXPECT_TRUE(today.IsDefaultValueSet());
    today.SetDefaultValueToNotSet(true);
    EXPECT_FALSE(today.IsDefaultValueSet());
    EXPECT_EQ(today.m_defaultRule.GetDateType(), 3);

    auto fields = OneOfEach();
    CMOXCustomFieldList list;
    for (auto& f : fields) list.AddCustomField(f.release());
    CMOXCustomDateTimeField* noDefault = new CMOXCustomDateTimeField("N", "N", &fixed, 3, 0, 0, 0, 0, 9, true);
    noDefault->SetDBRecordID(2000);
    list.AddCustomField(noDefault);
    CMOXCustomCheckBoxField* off = new CMOXCustomCheckBoxField("Off", "OFF", 9, false);
    off->SetDBRecordID(2001);
    list.AddCustomField(off);

    std::unique_ptr<CMOXCustomFieldValueList> values(list.GetDefaultFieldValueList());
    // Nine fields go in and eight values come out: field 2000 has no default and is left out.
    ASSERT_EQ(values->GetCount(), 8u);
    struct Expect {
        uint32_t id;
        const char* text;
    };
    const Expect expect[] = {{1000, "none"}, {1001, "-3"}, {1003, "Medium"}, {1004, "ann"}, {1006, "1"},
                             {2001, "0"}};
    for (const Expect& e : expect) {
        const CMOXCustomFieldValue* v = values->FindCustomFieldValueWithFieldID(e.id);
        ASSERT_NE(v, nullptr) << e.id;
        // Text is compared just for the types that hold text. For the other rows this loop proves
        // that a value exists, and the typed getters below check its content.
        if (v->GetType() == kMOXCustomFieldTypeText || v->GetType() == kMOXCustomFieldTypeList ||
            v->GetType() == kMOXCustomFieldTypeMOXUser) {
            EXPECT_EQ(Text(v->GetText()), e.text);
        }
    }
    EXPECT_EQ(values->FindCustomFieldValueWithFieldID(1001)->GetInteger(), -3);
    EXPECT_EQ(values->FindCustomFieldValueWithFieldID(1002)->GetDouble(), 0.25);
    EXPECT_TRUE(values->FindCustomFieldValueWithFieldID(1006)->IsChecked());
    EXPECT_FALSE(values->FindCustomFieldValueWithFieldID(2001)->IsChecked());
    EXPECT_EQ(values->FindCustomFieldValueWithFieldID(2000), nullptr);
    // One month back from today at 05:06:07 UTC, then 30 minutes ignored
    // (time kind 0 takes the fixed time of day).
    const CMOXCustomFieldValue* due = values->FindCustomFieldValueWithFieldID(1005);
    ASSERT_NE(due, nullptr);
    EXPECT_EQ(due->GetDateTime().GetDateTimeAsDouble(), CVRDateTime(2026, 5, 17, 5, 6, 7).GetDateTimeAsDouble());
    CVRDateTime::SetCurrentTimeSource(nullptr);
}

TEST(CustomFieldDefinition, StoredTextForms) {
    CMOXCustomIntField i;
    EXPECT_EQ(Text(i.BuildDatabaseLimitsString()), "-2147483647;2147483647;");
    // The empty part before the first semicolon does not use up the minimum: 5 becomes the minimum
    // and the maximum keeps its earlier value.
    i.SetLimitsFromDatabaseString(CZQString(";5;"));
    EXPECT_EQ(i.m_minimum, 5);
    EXPECT_EQ(i.m_maximum, 2147483647);
    i.SetLimitsFromDatabaseString(CZQString("-3;9;"));
    EXPECT_EQ(Text(i.BuildDatabaseLimitsString()), "-3;9;");

    CMOXCustomFloatField f;
    f.SetLimitsFromDatabaseString(CZQString("-0.5;1e10;"));
    EXPECT_EQ(f.m_minimum, -0.5);
    EXPECT_EQ(f.m_maximum, 1e10);
    // Large numbers are written out in full, so 1e10 comes back as 10000000000 and not in exponent
    // form.
    EXPECT_EQ(Text(f.BuildDatabaseLimitsString()), "-0.5;10000000000;");

    CMOXCustomTextField t;
    // A text field has a single limit, stored as a bare number without a semicolon.
    t.SetLimitsFromDatabaseString(CZQString("80"));
    EXPECT_EQ(t.m_maxLength, 80);
    EXPECT_EQ(Text(t.BuildDatabaseLimitsString()), "80");

    CMOXCustomListField l("L", "L", Items({"Low", "Medium", "High"}), 1, "Medium");
    // Each item is followed by a comma, the last one included; a semicolon closes the items and
    // another closes the default.
    EXPECT_EQ(Text(l.BuildDatabaseStringFromMembers()), "Low,Medium,High,;Medium;");
    CMOXCustomListField back;
    back.SetMembersFromDatabaseString(l.BuildDatabaseStringFromMembers());
    EXPECT_EQ(Text(back.BuildDatabaseStringFromMembers()), "Low,Medium,High,;Medium;");
    CMOXCustomListField empty("L", "L", CZQStringList(), 1, "Medium");
    // Without items nothing is stored, not even the default that was passed in.
    EXPECT_EQ(Text(empty.BuildDatabaseStringFromMembers()), "");
}

TEST(CustomFieldDefinition, ListOperations) {
    CMOXCustomFieldList list;
    // An empty list starts numbering at 1000 for ids and 1 for order numbers.
    EXPECT_EQ(list.GetNextFieldID(), 1000u);
    EXPECT_EQ(list.GetNextOrderNumber(), 1u);
    EXPECT_FALSE(list.AddCustomField(nullptr));

    auto* a = new CMOXCustomTextField("Priority", "PRI", 3, "", 10);
    a->SetDBRecordID(5);
    auto* b = new CMOXCustomIntField("Count", "CNT", 1, 0, 0, 9, true);
    b->SetDBRecordID(1200);
    ASSERT_TRUE(list.AddCustomFieldIfUnique(b));
    ASSERT_TRUE(list.AddCustomFieldIfUnique(a));
    auto dup = std::make_unique<CMOXCustomCheckBoxField>("X", "X", 2, false);
    dup->SetDBRecordID(5);
    // Id 5 is already taken, so the field is refused and stays with dup; that is why get is used
    // here and release only in the call that succeeds.
    EXPECT_FALSE(list.AddCustomFieldIfUnique(dup.get()));
    // Both numbers are one above the highest in use: 1200 gives 1201, and order 3 gives 4.
    EXPECT_EQ(list.GetNextFieldID(), 1201u);
    EXPECT_EQ(list.GetNextOrderNumber(), 4u);
    ASSERT_TRUE(list.AddCustomFieldAndSetRecordID(dup.release()));
    EXPECT_EQ(list.FetchCustomFieldAt(3)->GetDBRecordID(), 1201u);

    uint32_t index = 9;
    // Field 1200 was added first but sits at position 2, because the list keeps its fields in id
    // order: 5, 1200, then 1201.
    EXPECT_EQ(list.FindCustomFieldWithFieldID(1200, &index), b);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(list.FindCustomFieldWithFieldID(77, &index), nullptr);
    // A failed search sets the index to 0, which is never a valid position, so the old value 2
    // does not linger.
    EXPECT_EQ(index, 0u);
    // Names are matched without regard to case, codes exactly: "PRIORITY" finds the field, "pri"
    // does not.
    EXPECT_EQ(list.FindCustomFieldWithFieldName(CZQString("PRIORITY")), a);
    EXPECT_EQ(list.FindCustomFieldWithFieldCode(CZQString("pri")), nullptr);
    EXPECT_EQ(list.FindCustomFieldWithFieldCode(CZQString("PRI")), a);
    EXPECT_EQ(list.FetchCustomFieldAt(0), nullptr);
    EXPECT_EQ(list.FetchCustomFieldAt(4), nullptr);

    // Ascending order numbers 1, 2, 3 put b first and a last; descending turns that around.
    // Positions noted before a sort no longer hold.
    list.SortByOrderNumber(true);
    EXPECT_EQ(list.FetchCustomFieldAt(1), b);
    EXPECT_EQ(list.FetchCustomFieldAt(3), a);
    list.SortByOrderNumber(false);
    EXPECT_EQ(list.FetchCustomFieldAt(1), a);

    a->SetMarkedForDeletion(true);
    CMOXCustomFieldList deleted;
    // This entry must be gone after the call, as the output list is replaced and not extended.
    deleted.AddCustomField(new CMOXCustomTextField());
    list.GetDeletedCustomFields(deleted);
    ASSERT_EQ(deleted.GetCount(), 1u);
    EXPECT_EQ(deleted.FetchCustomFieldAt(1)->GetDBRecordID(), 5u);
    // The result holds a copy, so the two lists never own the same field.
    EXPECT_NE(deleted.FetchCustomFieldAt(1), a);

    // Ids past the signed range give no next id.
    auto* high = new CMOXCustomTextField();
    // The largest signed 32-bit id. One more would leave that range, so the next id is reported as
    // 0xFFFFFFFF.
    high->SetDBRecordID(0x7FFFFFFFu);
    list.AddCustomField(high);
    EXPECT_EQ(list.GetNextFieldID(), 0xFFFFFFFFu);
    auto extra = std::make_unique<CMOXCustomTextField>();
    // With no id to hand out the add fails, and extra still owns the field.
    EXPECT_FALSE(list.AddCustomFieldAndSetRecordID(extra.get()));
}
