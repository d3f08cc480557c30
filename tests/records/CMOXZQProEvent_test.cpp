// The tracker's workflow event records: literal bytes of each, counts at the
// bytes that remain and one past, the description's field security list,
// copies, and the custom field ranges.
#include "records/CMOXZQProEvent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/records/CFieldSecurity.h"
#include "foundation/records/CVREvent.h"
#include "support/TestSupport.h"
#include "support/WireBytes.h"

namespace {

using tmoxtest::Date;
using tmoxtest::Details;
using tmoxtest::IdArray;
using tmoxtest::Str;
using tmoxtest::Text;
using tmoxtest::U16;
using tmoxtest::U32;
using tmoxtest::U8;

// The eight bytes are the double as it lies in memory, taken with memcpy, so their order is the
// byte order of the machine that runs the test.
std::string F64(double v) {
    std::string s(8, '\0');
    std::memcpy(&s[0], &v, 8);
    return s;
}
// The six bytes that open each event, custom value and definition: the record id and two bytes
// that stay zero in these tests.
std::string Base(uint32_t id) { return U32(id) + U8(0) + U8(0); }
// These bytes come from the record's own writer, not from literals, so a change in how
// CZQDropdownData is written moves the expected bytes with it and fails no test here.
std::string NoChoices() { return tmoxtest::WrittenRecord(CZQDropdownData()); }

// With an empty text this is 14 bytes: six of Base, four of field id and four of string length.
std::string Value(uint32_t id, uint32_t field, const std::string& text) { return Base(id) + U32(field) + Str(text); }

// A definition with the given id, field id and name, the other fields at
// their defaults except the line count and fifth number.
std::string Definition(uint32_t id, int16_t field, const std::string& name, uint32_t lines, uint32_t fifth) {
    // The 0xFFFF after the field id is the field type, which reads back as -1. The order of the
    // last two numbers matters: the line count goes first, then the fifth number.
    return Base(id) + U32(0) + U32(0) + U16(static_cast<uint16_t>(field)) + U16(0xFFFF) + U32(0) + U32(0) +
           Str(name) + Str("") + Str("") + U32(0) + U32(0) + U8(1) + U8(0) + U8(1) + U32(0xFFFFFFFCu) + U32(lines) +
           U32(fifth);
}

// Used as the expected output of an untouched event, as input that must clear a filled event, and
// as the event embedded in a description. A new default in the record has to be matched here.
std::string DefaultEvent() {
    return Base(0xFFFFFFFFu) + U32(0) + U32(0xFFFFFFFFu) + U32(0xFFFFFFFFu) + Date(false, 0) + Str("") + Str("") +
           IdArray({}) + F64(0) + U32(0xFFFFFFFFu) + U32(0) + NoChoices();
}

template <class T>
bool Read(T& record, const std::string& bytes, uint32_t* left = nullptr) {
    // The buffer is local, so whatever the caller checks afterwards has to be held by the record
    // itself.
    CZQReqBuffer b;
    tmoxtest::LoadDetails(b, bytes);
    const bool ok = record.ReadFromReqBuffer(b);
    if (left) *left = b.GetRemaining();
    return ok;
}

}  // namespace

TEST(ZQProEventBytes, EventWithCustomValuesWritesItsFieldsInWireOrder) {
    CMOXZQProEvent event;
    // This check has to come before the read below, while the event still holds what its
    // constructor gave it.
    EXPECT_EQ(DefaultEvent(), [&] {
        CZQReqBuffer b;
        event.WriteMembersToReqBuffer(b);
        return Details(b);
    }());
    // The two U32(2) after the time are different fields. The first takes the place that is
    // 0xFFFFFFFF in DefaultEvent; the second is the number of custom values that follow.
    const std::string bytes = Base(9) + U32(5) + U32(4) + U32(12) + Date(false, 0) + Str("fixed") + Str("2.1") +
                              IdArray({12, 14}) + F64(1.5) + U32(2) + U32(2) + Value(3, 300, "disk") +
                              Value(7, 0xFFFFFFFFu, "") + NoChoices();
    CZQReqBuffer in;
    tmoxtest::LoadDetails(in, bytes);
    ASSERT_TRUE(event.ReadMembersFromReqBuffer(in));
    EXPECT_EQ(9u, event.GetDBRecordID());
    EXPECT_EQ(5u, event.m_ownerNumber);
    EXPECT_EQ(12u, event.m_enteredBy);
    EXPECT_EQ("fixed", Text(event.m_notes));
    EXPECT_EQ(2u, event.m_assignedTo.GetCount());
    EXPECT_EQ(1.5, event.m_timeSpent);
    // ASSERT, not EXPECT, because the next check dereferences the second value. Positions start at
    // 1, so FetchValueAt(2) is the last of the two.
    ASSERT_EQ(2u, event.m_customValues.GetCount());
    // A value whose custom field id was never set travels as 0xFFFFFFFF.
    EXPECT_EQ(0xFFFFFFFFu, event.m_customValues.FetchValueAt(2)->m_customFieldID);
    // Writing the record back must give the same bytes, which also covers the fields that have no
    // check of their own above.
    CZQReqBuffer out;
    event.WriteMembersToReqBuffer(out);
    EXPECT_EQ(bytes, Details(out));
    // Reading starts from the defaults.
    CZQReqBuffer again;
    // The same event is used again on purpose: it still holds two assignees and two custom values,
    // so a read that appended to its lists, not replaced them, would leave counts of 2.
    tmoxtest::LoadDetails(again, DefaultEvent());
    ASSERT_TRUE(event.ReadMembersFromReqBuffer(again));
    EXPECT_EQ(0u, event.m_customValues.GetCount());
    EXPECT_EQ(0u, event.m_assignedTo.GetCount());
}

TEST(ZQProEventBytes, DefinitionsSendLineCountBeforeTheFifthNumber) {
    CMOXZQProFieldDefinitionList list;
    // The list's own number, 77, precedes the count. The two definitions carry 4 and 0xFFFFFFFF,
    // then 0 and 9, as line count and fifth number, so swapping the two fields would break both
    // checks below.
    const std::string bytes = U32(77) + U32(2) + Definition(21, 3, "Notes", 4, 0xFFFFFFFFu) +
                              Definition(22, 300, "Root Cause", 0, 9);
    ASSERT_TRUE(Read(list, bytes));
    EXPECT_EQ(77u, list.m_value);
    ASSERT_EQ(2u, list.GetCount());
    EXPECT_EQ(4u, list.FetchFieldDefinitionAt(1)->m_lineCount);
    EXPECT_EQ(9u, list.FetchFieldDefinitionAt(2)->m_fifthNumber);
    EXPECT_EQ(-1, list.FetchFieldDefinitionAt(2)->m_fieldType);
    EXPECT_EQ("Root Cause", Text(list.FetchFieldDefinitionByFieldID(300)->m_shortName));
    // The definition is named "Notes", so the lookup by short name tells upper from lower case.
    EXPECT_EQ(nullptr, list.FetchFieldDefinitionByShortName("notes"));
    EXPECT_EQ(bytes, tmoxtest::WrittenRecord(list));
}

TEST(ZQProEventBytes, CountsAtTheBytesThatRemainAndOnePast) {
    // The rows rely on these being the smallest records. Tying their sizes to kMinWireSize makes a
    // new field fail here first, before the limits in the rows stop meaning what they say.
    const std::string value = Value(1, 2, "");
    ASSERT_EQ(CMOXZQProCustomValue::kMinWireSize, value.size());
    const std::string definition = Definition(1, 0, "", 0, 0);
    ASSERT_EQ(CMOXZQProFieldDefinition::kMinWireSize, definition.size());
    // Two smallest values take 28 bytes. Dropping the first byte of the second leaves 27, and a
    // count of 3 would need 42, so both are refused. The count of 0xFFFFFFFF must be refused as
    // well, with one definition behind it.
    struct Row {
        const char* what;
        bool definitions;
        std::string bytes;
        bool read;
        uint32_t count;
    } rows[] = {
        {"two values in their bytes", false, U32(2) + value + Value(2, 2, ""), true, 2},
        {"two values one byte short", false, U32(2) + value + value.substr(1), false, 0},
        {"a value count past the bytes", false, U32(3) + value + Value(2, 2, ""), false, 0},
        {"two definitions in their bytes", true, U32(0) + U32(2) + definition + Definition(2, 0, "", 0, 0), true, 2},
        {"two definitions one byte short", true, U32(0) + U32(2) + definition + definition.substr(1), false, 0},
        {"a definition count past the bytes", true, U32(0) + U32(0xFFFFFFFFu) + definition, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CMOXZQProCustomValueList values;
        CMOXZQProFieldDefinitionList definitions;
        EXPECT_EQ(r.read, r.definitions ? Read(definitions, r.bytes) : Read(values, r.bytes));
        // A refused list ends up empty, even where its first record was complete, as in the rows
        // that are one byte short.
        EXPECT_EQ(r.count, r.definitions ? definitions.GetCount() : values.GetCount());
    }
}

TEST(ZQProEventBytes, CustomFieldsAreTheTwoIdRanges) {
    // The rows sit on both sides of each limit: 300 to 3000 is custom, and so is 32668 to 32767,
    // whose upper end is the largest int16_t.
    struct Row {
        int16_t id;
        bool custom;
    } rows[] = {{299, false}, {300, true}, {3000, true}, {3001, false}, {32667, false}, {32668, true}, {32767, true}, {3, false}};
    for (const Row& r : rows) {
        CMOXZQProFieldDefinitionList list;
        // AddItem takes the address of a base class pointer, so the definition is held as
        // CItemWithDBRecordId* and cast back to set its field id. After AddItem the test neither
        // uses nor deletes it.
        CItemWithDBRecordId* made = new CMOXZQProFieldDefinition();
        static_cast<CMOXZQProFieldDefinition*>(made)->m_fieldID = r.id;
        list.AddItem(&made);
        EXPECT_EQ(r.custom ? 1u : 0u, list.GetCustomFieldsCount()) << r.id;
    }
    EXPECT_EQ(0u, CMOXZQProFieldDefinitionList().GetCustomFieldsCount());
}

TEST(ZQProEventBytes, DescriptionCarriesItsSecurityListOnlyWhenPresent) {
    CMOXZQProEventWithDisplayInfo info;
    info.m_eventID = 4;
    info.m_eventName = "Fix";
    info.m_text = "between";
    info.m_versionsTyped = true;
    CZQReqBuffer b;
    info.WriteMembersToReqBuffer(b, false);
    // The last byte is m_versionsTyped. The record has no security list yet, so these are the
    // bytes of a description without one, used below as input too.
    const std::string bare = U32(4) + Str("Fix") + DefaultEvent() + U32(0) + U32(0) + U32(0) + NoChoices() + U16(2) +
                             U8(0) + U8(0) + NoChoices() + NoChoices() + Str("between") + NoChoices() + NoChoices() +
                             NoChoices() + NoChoices() + U8(1);
    EXPECT_EQ(bare, Details(b));

    // A record with a list reads a description without one and loses it.
    CMOXZQProEventWithDisplayInfo held;
    // The list is put in first so that a null pointer after the read shows that reading removed
    // it.
    held.m_fieldSecurity.reset(new CFieldSecurityList());
    CZQReqBuffer in;
    tmoxtest::LoadDetails(in, bare);
    ASSERT_TRUE(held.ReadMembersFromReqBuffer(in));
    EXPECT_EQ(nullptr, held.m_fieldSecurity);
    EXPECT_TRUE(held.m_versionsTyped);
    EXPECT_EQ("between", Text(held.m_text));
    // Cut anywhere, it is refused.
    for (size_t cut = 0; cut < bare.size(); cut += 7) {
        CMOXZQProEventWithDisplayInfo part;
        CZQReqBuffer short_;
        tmoxtest::LoadDetails(short_, bare.substr(0, cut));
        EXPECT_FALSE(part.ReadMembersFromReqBuffer(short_)) << cut;
    }

    // A copy is equal and has its own list.
    info.m_fieldSecurity.reset(new CFieldSecurityList());
    // Different pointers show that the list was duplicated, not shared; the equal bytes below show
    // that the contents match.
    CMOXZQProEventWithDisplayInfo copy(info);
    ASSERT_NE(nullptr, copy.m_fieldSecurity);
    EXPECT_NE(info.m_fieldSecurity.get(), copy.m_fieldSecurity.get());
    CZQReqBuffer a, c;
    info.WriteMembersToReqBuffer(a, false);
    copy.WriteMembersToReqBuffer(c, false);
    EXPECT_EQ(Details(a), Details(c));
    // Self-assignment: an operator that dropped its own list before copying from the source would
    // lose it here.
    copy = copy;
    EXPECT_NE(nullptr, copy.m_fieldSecurity);
}

// Into the tracker's event form: the values and a copy of the assignees,
// notes cut after 65,535 characters, custom values added to those the form
// holds (as HTML), the owner number left behind.
TEST(ZQProEventCopy, CopyToFillsTheEventForm) {
    // The first length sits exactly on the limit and must come through whole; the second must lose
    // its last 4,465 characters. Both end at 65,535.
    for (const size_t length : {size_t(65535), size_t(70000)}) {
        CMOXZQProEvent event;
        event.m_ownerNumber = 77;
        event.m_eventTypeID = 4;
        event.m_enteredBy = 9;
        event.m_date.SetDateTime(2026, 12, 1, 10, 0, 0);
        event.m_notes = CZQString(std::string(length, 'n').c_str());
        event.m_version = "2.1";
        event.m_assignedTo.AddUInt32(5);
        event.m_timeSpent = 1.5;
        event.m_resultingState = 2;
        CItemWithDBRecordId* made = new CMOXZQProCustomValue();
        auto* value = static_cast<CMOXZQProCustomValue*>(made);
        // The value's record id, 31, differs from its custom field id, 23. The form is asked for
        // 23 below, so using the wrong id would be noticed.
        value->SetDBRecordID(31);
        value->m_customFieldID = 23;
        value->m_text = "a &amp; b";
        event.m_customValues.AddItem(&made);
        CZQEvent form;
        // This value is in the form before the copy and must still be found under 40 afterwards.
        form.m_customValues.SetValueInList(40, CZQString("kept"), false);
        event.CopyTo(form);
        EXPECT_EQ(4u, form.m_eventTypeID);
        EXPECT_EQ(9u, form.m_enteredByUserID);
        EXPECT_TRUE(form.m_eventDateTime.IsDateTimeSet());
        EXPECT_EQ(65535u, form.m_eventText.GetLength());
        EXPECT_EQ("2.1", std::string(form.m_text2.GetSafeStringPtr()));
        ASSERT_EQ(1u, form.m_assignedUsers.GetCount());
        EXPECT_EQ(5u, form.m_assignedUsers.GetUInt32At(1));
        EXPECT_DOUBLE_EQ(1.5, form.m_real1);
        EXPECT_EQ(2u, form.m_secondID);
        CZQString text;
        EXPECT_TRUE(form.m_customValues.GetStringValueByCustomFieldRecordID(23, text));
        // The stored text has the entity &amp; and the form returns a plain ampersand.
        EXPECT_EQ("a & b", std::string(text.GetSafeStringPtr()));
        EXPECT_TRUE(form.m_customValues.GetStringValueByCustomFieldRecordID(40, text));
        // Had the owner number been copied into this field, 77 would show here.
        EXPECT_EQ(0xFFFFFFFFu, form.m_firstID);
    }
}

// From the tracker's event form and back into an empty one: the form's
// values come back, the custom values as plain text; the form's record id
// is not taken; what the event held before is gone.
TEST(ZQProEventCopy, SetFromThenCopyToReproducesTheForm) {
    CZQEvent form;
    // The event must not pick up 88: its record id is expected to be 0xFFFFFFFF after SetFrom.
    form.SetDBRecordID(88);
    form.m_eventTypeID = 4;
    form.m_enteredByUserID = 9;
    form.m_eventDateTime.SetDateTime(2026, 12, 1, 10, 0, 0);
    form.m_eventText = "notes";
    form.m_text2 = "2.1";
    form.m_assignedUsers.AddUInt32(5);
    form.m_assignedUsers.AddUInt32(6);
    form.m_real1 = 1.5;
    form.m_secondID = 2;
    form.m_customValues.SetValueInList(23, CZQString("a & b"), false);
    CMOXZQProEvent event;
    // Old contents for SetFrom to clear. If it only appended, the counts below would be 3
    // assignees and 2 custom values.
    event.m_assignedTo.AddUInt32(99);
    CItemWithDBRecordId* old = new CMOXZQProCustomValue();
    event.m_customValues.AddItem(&old);
    event.SetFrom(77, form);
    EXPECT_EQ(77u, event.m_ownerNumber);
    EXPECT_EQ(0xFFFFFFFFu, event.GetDBRecordID());
    ASSERT_EQ(2u, event.m_assignedTo.GetCount());
    EXPECT_EQ(5u, event.m_assignedTo.GetUInt32At(1));
    ASSERT_EQ(1u, event.m_customValues.GetCount());
    EXPECT_EQ(23u, event.m_customValues.FetchValueAt(1)->m_customFieldID);
    // The ampersand is bare here, unlike the entity in the test above, and must survive both
    // SetFrom and CopyTo unchanged.
    EXPECT_EQ("a & b", std::string(event.m_customValues.FetchValueAt(1)->m_text.GetSafeStringPtr()));

    CZQEvent back;
    event.CopyTo(back);
    EXPECT_EQ(4u, back.m_eventTypeID);
    EXPECT_EQ(9u, back.m_enteredByUserID);
    EXPECT_TRUE(back.m_eventDateTime == form.m_eventDateTime);
    EXPECT_EQ("notes", std::string(back.m_eventText.GetSafeStringPtr()));
    EXPECT_EQ("2.1", std::string(back.m_text2.GetSafeStringPtr()));
    EXPECT_TRUE(back.m_assignedUsers == form.m_assignedUsers);
    EXPECT_DOUBLE_EQ(1.5, back.m_real1);
    EXPECT_EQ(2u, back.m_secondID);
    CZQString text;
    EXPECT_TRUE(back.m_customValues.GetStringValueByCustomFieldRecordID(23, text));
    EXPECT_EQ("a & b", std::string(text.GetSafeStringPtr()));
}
