/*
 * Defines typed custom fields, each with its own default and, for some types, limits or allowed
 * items, and the list that owns them. A field writes and reads the common members first and its
 * own after them, and copying reuses this wire form through a scratch buffer.
 * CreateCustomeFieldItem picks the class for a type number and so serves both reading a list and
 * cloning a field. Values are checked with IsCFValueValid and made from defaults with
 * CreateCFValueFromDefault. Wire members have no tags, so the write and read methods of a class
 * must keep the same order.
 */
#include "records/CMOXCustomFieldDefinition.h"

#include <cstdlib>
#include <memory>

#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// The pieces of text between ";" (empty pieces dropped).
void SplitNonEmpty(const CZQString& text, char separator, CZQStringList& pieces) {
    // The callers take pieces by position from 1, and a dropped empty piece does not count:
    // "5;;20;" gives 5 as the first and 20 as the second.
    text.Split(separator, pieces, false);
}

CZQString DoubleText(double v) {
    CZQString s;
    s = v;
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// CMOXCustomField

CMOXCustomField::CMOXCustomField(enumMOXCustomFieldType type, const CZQString& name, const CZQString& fieldCode,
                                 uint32_t orderNumber)
    : m_type(type), m_name(name), m_fieldCode(fieldCode), m_orderNumber(orderNumber) {}

// Leaves the field code unset and the order number 0. Clone falls back on this form for a type
// without a class of its own.
CMOXCustomField::CMOXCustomField(uint32_t recordID, enumMOXCustomFieldType type, const CZQString& name)
    : CItemWithDBRecordId(recordID), m_type(type), m_name(name), m_orderNumber(0) {}

CMOXCustomField::~CMOXCustomField() = default;

// The subclasses call this first and append their members, so a member added here moves the start
// of theirs in the wire form.
bool CMOXCustomField::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<int>(m_type);
    buffer += m_name;
    buffer += m_fieldCode;
    buffer += static_cast<unsigned int>(m_orderNumber);
    return true;
}

// Reading goes on after a failed member, since GetDetail stands before "&& ok"; the result is true
// only when all of them were read.
bool CMOXCustomField::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    // Read into a local only to move the cursor past it; m_type stays as the constructor set it.
    int type = 0;
    // The class decides the type; the code only repeats it.
    ok = buffer.GetDetail(&type) && ok;
    ok = buffer.GetDetail(m_name) && ok;
    ok = buffer.GetDetail(m_fieldCode) && ok;
    unsigned int order = 0;
    ok = buffer.GetDetail(&order) && ok;
    m_orderNumber = order;
    return ok;
}

// The factory gives an object of the matching subclass, so the virtual read in CopyFrom also
// restores the members this class does not know. The caller owns the copy.
CMOXCustomField* CMOXCustomField::Clone() const {
    std::unique_ptr<CMOXCustomField> copy(CMOXCustomFieldList::CreateCustomeFieldItem(m_type));
    // A type the factory does not know still gets a copy, with the common members only.
    if (!copy) copy = std::make_unique<CMOXCustomField>(m_recordID, m_type, m_name);
    copy->CopyFrom(*this);
    return copy.release();
}

// Writes with the other's class and reads with this one's, so both must be of the same class:
// otherwise the bytes after the common members would be taken for the wrong ones. What the wire
// form does not carry is not copied.
void CMOXCustomField::CopyFrom(const CMOXCustomField& other) {
    if (&other == this) return;
    CZQReqBuffer scratch;
    other.WriteMembersToReqBuffer(scratch);
    // Reading has to start just after the header, where the write put the record ID and the
    // members after it.
    scratch.SetCursor(CZQReqBuffer::kHeaderSize);
    ReadMembersFromReqBuffer(scratch);
}

// The base answers describe a field without a default or limits: no default is set, none can be
// created and any value is valid. Subclasses override them together.
bool CMOXCustomField::IsDefaultValueSet() const { return false; }

void CMOXCustomField::SetDefaultValueToNotSet(bool) {}

CMOXCustomFieldValue* CMOXCustomField::CreateCFValueFromDefault() const { return nullptr; }

bool CMOXCustomField::IsCFValueValid(const CMOXCustomFieldValue*, CZQString&) const { return true; }

// The code "Build" gives "%CF_Build%", the form to be replaced inside a text.
CZQString CMOXCustomField::GetFieldCodeWithPrePostfix() const {
    CZQString s("%CF_");
    s += m_fieldCode;
    s += "%";
    return s;
}

// The same name without the percent signs: "Build" gives "CF_Build".
CZQString CMOXCustomField::GetFieldCodeForEnvironmentVariable() const {
    CZQString s("CF_");
    s += m_fieldCode;
    return s;
}

CZQString CMOXCustomField::GetCustomFieldFormatNameForType() const { return GetCustomFieldFormatNameForType(m_type); }

// Types count from 1 and the table from 0, so type 3 takes entry 2, "Float". 0 and 8 are out of
// range and give an empty string. A new type needs a name here as well as a case in
// CreateCustomeFieldItem.
CZQString CMOXCustomField::GetCustomFieldFormatNameForType(int32_t type) {
    static const char* const kNames[] = {"Text", "Integer", "Float", "List", "MOX User", "Date/Time", "Check Box"};
    if (type < 1 || type > 7) return CZQString();
    return CZQString(kNames[type - 1]);
}

// ---------------------------------------------------------------------------
// Text

CMOXCustomTextField::CMOXCustomTextField() : CMOXCustomField(kMOXCustomFieldTypeText, CZQString(), CZQString(), 0) {}

// The last argument is ignored: whether a default is set follows from the text being empty or not.
CMOXCustomTextField::CMOXCustomTextField(const CZQString& name, const CZQString& fieldCode, uint32_t orderNumber,
                                         const CZQString& defaultText, int32_t maxLength, bool)
    : CMOXCustomField(kMOXCustomFieldTypeText, name, fieldCode, orderNumber),
      m_defaultText(defaultText),
      m_maxLength(maxLength) {}

// The default text comes first, then the maximum length, both after the common members.
bool CMOXCustomTextField::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXCustomField::WriteMembersToReqBuffer(buffer);
    buffer += m_defaultText;
    buffer += static_cast<int>(m_maxLength);
    return true;
}

bool CMOXCustomTextField::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXCustomField::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(m_defaultText) && ok;
    int v = 0;
    ok = buffer.GetDetail(&v) && ok;
    m_maxLength = v;
    return ok;
}

// An empty text stands for "no default", so an empty string cannot itself be a default.
bool CMOXCustomTextField::IsDefaultValueSet() const { return !m_defaultText.IsEmpty(); }

// False changes nothing, as there is no text to put back; a default is set by giving it a text.
void CMOXCustomTextField::SetDefaultValueToNotSet(bool notSet) {
    if (notSet) m_defaultText.Empty(0);
}

// The value carries this field's type and record ID, which tie it to the definition. The caller
// owns it, and null means there is no default.
CMOXCustomFieldValue* CMOXCustomTextField::CreateCFValueFromDefault() const {
    if (!IsDefaultValueSet()) return nullptr;
    auto* value = new CMOXCustomFieldValue(m_type, m_recordID);
    value->SetText(m_defaultText);
    return value;
}

// A missing value is valid here, so this is no test for required fields. The message is set only
// when the answer is false.
bool CMOXCustomTextField::IsCFValueValid(const CMOXCustomFieldValue* value, CZQString& message) const {
    if (value == nullptr || !value->HasDatum()) return true;
    // Both sides are compared as signed 64-bit numbers; otherwise a negative maximum would turn
    // into a huge unsigned one. With a maximum of 5, five characters pass and six do not.
    if (static_cast<int64_t>(value->GetText().GetLength()) <= m_maxLength) return true;
    message = "Value exceeds maximum length of ";
    message += static_cast<int>(m_maxLength);
    message += ".";
    return false;
}

// The whole text is one number here, unlike the two pieces of the integer and float limits.
void CMOXCustomTextField::SetLimitsFromDatabaseString(const CZQString& text) { m_maxLength = text.AtoI(); }

CZQString CMOXCustomTextField::BuildDatabaseLimitsString() const {
    CZQString s;
    s = static_cast<int>(m_maxLength);
    return s;
}

// ---------------------------------------------------------------------------
// Integer

CMOXCustomIntField::CMOXCustomIntField() : CMOXCustomField(kMOXCustomFieldTypeInteger, CZQString(), CZQString(), 0) {}

// The integer default needs its own flag, because every number, 0 included, is a possible default.
CMOXCustomIntField::CMOXCustomIntField(const CZQString& name, const CZQString& fieldCode, uint32_t orderNumber,
                                       int32_t defaultValue, int32_t minimum, int32_t maximum, bool defaultNotSet)
    : CMOXCustomField(kMOXCustomFieldTypeInteger, name, fieldCode, orderNumber),
      m_default(defaultValue),
      m_minimum(minimum),
      m_maximum(maximum),
      m_defaultNotSet(defaultNotSet) {}

// Default, minimum, maximum, then the flag: the read fills v[0] to v[2] in this same order.
bool CMOXCustomIntField::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXCustomField::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<int>(m_default);
    buffer += static_cast<int>(m_minimum);
    buffer += static_cast<int>(m_maximum);
    buffer += m_defaultNotSet;
    return true;
}

bool CMOXCustomIntField::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXCustomField::ReadMembersFromReqBuffer(buffer);
    // Filled in wire order, then handed out as default, minimum and maximum.
    int v[3] = {0, 0, 0};
    for (int& x : v) ok = buffer.GetDetail(&x) && ok;
    m_default = v[0];
    m_minimum = v[1];
    m_maximum = v[2];
    return buffer.GetDetail(&m_defaultNotSet) && ok;
}

bool CMOXCustomIntField::IsDefaultValueSet() const { return !m_defaultNotSet; }

// Works in both directions and leaves m_default alone, so clearing the flag brings the earlier
// number back.
void CMOXCustomIntField::SetDefaultValueToNotSet(bool notSet) { m_defaultNotSet = notSet; }

CMOXCustomFieldValue* CMOXCustomIntField::CreateCFValueFromDefault() const {
    if (!IsDefaultValueSet()) return nullptr;
    auto* value = new CMOXCustomFieldValue(m_type, m_recordID);
    value->SetInteger(m_default);
    return value;
}

// Both limits belong to the range: with 1 and 10, the values 1 and 10 pass while 0 and 11 each get
// their own message.
bool CMOXCustomIntField::IsCFValueValid(const CMOXCustomFieldValue* value, CZQString& message) const {
    if (value == nullptr || !value->HasDatum()) return true;
    const int32_t v = value->GetInteger();
    if (v < m_minimum) {
        message = "Value is less than the minimum of ";
        message += static_cast<int>(m_minimum);
        message += ".";
        return false;
    }
    if (v > m_maximum) {
        message = "Value is greater than the maximum of ";
        message += static_cast<int>(m_maximum);
        message += ".";
        return false;
    }
    return true;
}

// "5;20;" sets 5 and 20. A missing piece leaves its limit as it was, so "5;" changes only the
// minimum.
void CMOXCustomIntField::SetLimitsFromDatabaseString(const CZQString& text) {
    CZQStringList pieces;
    SplitNonEmpty(text, ';', pieces);
    if (const CZQString* p = pieces.GetStringAt(1)) m_minimum = p->AtoI();
    if (const CZQString* p = pieces.GetStringAt(2)) m_maximum = p->AtoI();
}

CZQString CMOXCustomIntField::BuildDatabaseLimitsString() const {
    CZQString s;
    // Each number is closed by ";", the form SetLimitsFromDatabaseString splits: -5 and 100 give
    // "-5;100;".
    s.Format(64, "%d;%d;", m_minimum, m_maximum);
    return s;
}

// ---------------------------------------------------------------------------
// Float

CMOXCustomFloatField::CMOXCustomFloatField()
    : CMOXCustomField(kMOXCustomFieldTypeFloat, CZQString(), CZQString(), 0) {}

// As with integers, a flag tells whether the default counts, since 0.0 is a valid default.
CMOXCustomFloatField::CMOXCustomFloatField(const CZQString& name, const CZQString& fieldCode, uint32_t orderNumber,
                                           double defaultValue, double minimum, double maximum, bool defaultNotSet)
    : CMOXCustomField(kMOXCustomFieldTypeFloat, name, fieldCode, orderNumber),
      m_default(defaultValue),
      m_minimum(minimum),
      m_maximum(maximum),
      m_defaultNotSet(defaultNotSet) {}

bool CMOXCustomFloatField::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXCustomField::WriteMembersToReqBuffer(buffer);
    buffer += m_default;
    buffer += m_minimum;
    buffer += m_maximum;
    buffer += m_defaultNotSet;
    return true;
}

// The doubles are read straight into the members, in the order they were written.
bool CMOXCustomFloatField::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXCustomField::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(&m_default) && ok;
    ok = buffer.GetDetail(&m_minimum) && ok;
    ok = buffer.GetDetail(&m_maximum) && ok;
    return buffer.GetDetail(&m_defaultNotSet) && ok;
}

bool CMOXCustomFloatField::IsDefaultValueSet() const { return !m_defaultNotSet; }

void CMOXCustomFloatField::SetDefaultValueToNotSet(bool notSet) { m_defaultNotSet = notSet; }

CMOXCustomFieldValue* CMOXCustomFloatField::CreateCFValueFromDefault() const {
    if (!IsDefaultValueSet()) return nullptr;
    auto* value = new CMOXCustomFieldValue(m_type, m_recordID);
    value->SetDouble(m_default);
    return value;
}

// The limits are inclusive and the comparison has no tolerance: with a maximum of 2.5, the value
// 2.5 passes and 2.5001 does not.
bool CMOXCustomFloatField::IsCFValueValid(const CMOXCustomFieldValue* value, CZQString& message) const {
    if (value == nullptr || !value->HasDatum()) return true;
    const double v = value->GetDouble();
    if (v < m_minimum) {
        message = "Value is less than the minimum of ";
        message += DoubleText(m_minimum);
        message += ".";
        return false;
    }
    if (v > m_maximum) {
        message = "Value is greater than the maximum of ";
        message += DoubleText(m_maximum);
        message += ".";
        return false;
    }
    return true;
}

// strtod gives 0 for a piece that does not start with a number, whereas a missing piece keeps the
// old limit.
void CMOXCustomFloatField::SetLimitsFromDatabaseString(const CZQString& text) {
    CZQStringList pieces;
    SplitNonEmpty(text, ';', pieces);
    if (const CZQString* p = pieces.GetStringAt(1)) m_minimum = std::strtod(p->GetSafeStringPtr(), nullptr);
    if (const CZQString* p = pieces.GetStringAt(2)) m_maximum = std::strtod(p->GetSafeStringPtr(), nullptr);
}

CZQString CMOXCustomFloatField::BuildDatabaseLimitsString() const {
    CZQString s;
    // Fifteen significant digits keep short decimals short: 0.1 is written as "0.1", where
    // seventeen would give 0.10000000000000001.
    s.Format(128, "%.15g;%.15g;", m_minimum, m_maximum);
    return s;
}

// ---------------------------------------------------------------------------
// List

CMOXCustomListField::CMOXCustomListField() : CMOXCustomField(kMOXCustomFieldTypeList, CZQString(), CZQString(), 0) {}

// The items are cloned into the field's own list, so the caller keeps the list it passed. The last
// argument is ignored, as an empty default item already means none.
CMOXCustomListField::CMOXCustomListField(const CZQString& name, const CZQString& fieldCode,
                                         const CZQStringList& items, uint32_t orderNumber,
                                         const CZQString& defaultItem, bool)
    : CMOXCustomField(kMOXCustomFieldTypeList, name, fieldCode, orderNumber), m_defaultItem(defaultItem) {
    items.Clone(m_items);
}

bool CMOXCustomListField::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXCustomField::WriteMembersToReqBuffer(buffer);
    buffer += m_defaultItem;
    // The item list goes last, and its result is the result of the whole write.
    return m_items.WriteToReqBuffer(buffer);
}

bool CMOXCustomListField::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXCustomField::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(m_defaultItem) && ok;
    // The read replaces the items: a string list's own read appends, and a
    // copy onto a field that already holds items would double them.
    m_items.EmptyListAndDeleteContents();
    // The list is read even when an earlier member failed, and the two results are then joined.
    return m_items.ReadFromReqBuffer(buffer) && ok;
}

bool CMOXCustomListField::IsDefaultValueSet() const { return !m_defaultItem.IsEmpty(); }

void CMOXCustomListField::SetDefaultValueToNotSet(bool notSet) {
    if (notSet) m_defaultItem.Empty(0);
}

// The default item is used as it stands; it is not looked up among m_items here.
CMOXCustomFieldValue* CMOXCustomListField::CreateCFValueFromDefault() const {
    if (!IsDefaultValueSet()) return nullptr;
    auto* value = new CMOXCustomFieldValue(m_type, m_recordID);
    value->SetText(m_defaultItem);
    return value;
}

bool CMOXCustomListField::IsCFValueValid(const CMOXCustomFieldValue* value, CZQString& message) const {
    if (value == nullptr || !value->HasDatum()) return true;
    const CZQString& text = value->GetText();
    // An empty text counts as nothing chosen and passes, though it need not be in the list.
    if (text.IsEmpty() || m_items.IsStringInList(text, false)) return true;
    message = "Invalid list value of ";
    message += text;
    message += ".";
    return false;
}

// The first piece holds the items, separated by commas, and the second the default:
// "red,blue,;red;" gives the items red and blue with red as default. Without a second piece the
// default stays as it was.
void CMOXCustomListField::SetMembersFromDatabaseString(const CZQString& text) {
    CZQStringList pieces;
    SplitNonEmpty(text, ';', pieces);
    if (const CZQString* items = pieces.GetStringAt(1)) {
        CZQStringList parts;
        items->Split(',', parts, false);
        // Unlike the wire read, nothing empties m_items first, so items already held stay.
        m_items.AddStringListToList(parts);
    }
    if (const CZQString* def = pieces.GetStringAt(2)) m_defaultItem = *def;
}

// Items red and blue with default red give "red,blue,;red;", and without a default "red,blue,;".
// The comma after the last item is harmless, since empty parts are dropped on reading.
CZQString CMOXCustomListField::BuildDatabaseStringFromMembers() const {
    CZQString s;
    // Without items the text is empty and a default is not written either; alone it would be read
    // back as the first piece, the items.
    if (m_items.GetCount() == 0) return s;
    for (uint32_t i = 1; i <= m_items.GetCount(); ++i) {
        s += *m_items.GetStringAt(i);
        s += ",";
    }
    s += ";";
    if (!m_defaultItem.IsEmpty()) {
        s += m_defaultItem;
        s += ";";
    }
    return s;
}

// ---------------------------------------------------------------------------
// User

CMOXCustomMOXUserField::CMOXCustomMOXUserField()
    : CMOXCustomField(kMOXCustomFieldTypeMOXUser, CZQString(), CZQString(), 0) {}

// The default user is kept as text, and empty means none, so the last argument is not needed.
CMOXCustomMOXUserField::CMOXCustomMOXUserField(const CZQString& name, const CZQString& fieldCode,
                                               uint32_t orderNumber, const CZQString& defaultUser, bool)
    : CMOXCustomField(kMOXCustomFieldTypeMOXUser, name, fieldCode, orderNumber), m_defaultUser(defaultUser) {}

bool CMOXCustomMOXUserField::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXCustomField::WriteMembersToReqBuffer(buffer);
    buffer += m_defaultUser;
    return true;
}

bool CMOXCustomMOXUserField::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXCustomField::ReadMembersFromReqBuffer(buffer);
    return buffer.GetDetail(m_defaultUser) && ok;
}

bool CMOXCustomMOXUserField::IsDefaultValueSet() const { return !m_defaultUser.IsEmpty(); }

// Only true has an effect; there is no earlier user to bring back for false.
void CMOXCustomMOXUserField::SetDefaultValueToNotSet(bool notSet) {
    if (notSet) m_defaultUser.Empty(0);
}

CMOXCustomFieldValue* CMOXCustomMOXUserField::CreateCFValueFromDefault() const {
    if (!IsDefaultValueSet()) return nullptr;
    auto* value = new CMOXCustomFieldValue(m_type, m_recordID);
    value->SetText(m_defaultUser);
    return value;
}

// Any text is accepted: the user is not looked up here.
bool CMOXCustomMOXUserField::IsCFValueValid(const CMOXCustomFieldValue*, CZQString&) const { return true; }

// ---------------------------------------------------------------------------
// Date/time

CMOXCustomDateTimeField::CMOXCustomDateTimeField()
    : CMOXCustomField(kMOXCustomFieldTypeDateTime, CZQString(), CZQString(), 0) {}

// The five numbers and the fixed date go into m_defaultRule in a different order from the
// parameters: the order number and includeTime stand between them and the end of this list.
CMOXCustomDateTimeField::CMOXCustomDateTimeField(const CZQString& name, const CZQString& fieldCode,
                                                 const CVRBaseDateTime* fixed, int32_t dateType, int32_t timeType,
                                                 int32_t relativeOption, int32_t relativeAmount,
                                                 int32_t minuteOffset, uint32_t orderNumber, bool includeTime, bool)
    : CMOXCustomField(kMOXCustomFieldTypeDateTime, name, fieldCode, orderNumber),
      m_includeTime(includeTime),
      m_defaultRule(dateType, timeType, relativeOption, relativeAmount, minuteOffset, fixed) {}

CMOXCustomDateTimeField::CMOXCustomDateTimeField(uint32_t recordID, bool includeTime, const CZQString& name)
    : CMOXCustomField(recordID, kMOXCustomFieldTypeDateTime, name), m_includeTime(includeTime) {}

// The include-time flag comes before the rule, which writes its own members.
bool CMOXCustomDateTimeField::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXCustomField::WriteMembersToReqBuffer(buffer);
    buffer += m_includeTime;
    return m_defaultRule.WriteMembersToReqBuffer(buffer);
}

bool CMOXCustomDateTimeField::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXCustomField::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(&m_includeTime) && ok;
    return m_defaultRule.ReadMembersFromReqBuffer(buffer) && ok;
}

// Both halves are needed: a date type other than "not set" and a fixed date-time that is set.
// Either one missing means no default.
bool CMOXCustomDateTimeField::IsDefaultValueSet() const {
    return m_defaultRule.GetDateType() != kMOXDTDateNotSet && m_defaultRule.GetFixedDateTime().IsDateTimeSet();
}

// Clears both halves that IsDefaultValueSet tests. False returns at once, because there is no date
// to put back.
void CMOXCustomDateTimeField::SetDefaultValueToNotSet(bool notSet) {
    if (!notSet) return;
    m_defaultRule.SetDateType(kMOXDTDateNotSet);
    CVRDateTime unset;
    m_defaultRule.SetFixedDateTime(unset);
}

CMOXCustomFieldValue* CMOXCustomDateTimeField::CreateCFValueFromDefault() const {
    if (!IsDefaultValueSet()) return nullptr;
    // The rule is worked out at this call and gives a new date-time, which is freed here once its
    // value has been copied or turned down.
    std::unique_ptr<CVRDateTime> resolved(m_defaultRule.CreateDefaultValueFromSavedSettings());
    // A rule can still give no usable date, so null is possible even after IsDefaultValueSet said
    // true.
    if (!resolved || !resolved->IsDateTimeSet()) return nullptr;
    auto* value = new CMOXCustomFieldValue(m_type, m_recordID);
    value->SetDateTime(*resolved);
    return value;
}

bool CMOXCustomDateTimeField::IsCFValueValid(const CMOXCustomFieldValue*, CZQString&) const { return true; }

// ---------------------------------------------------------------------------
// Check box

CMOXCustomCheckBoxField::CMOXCustomCheckBoxField()
    : CMOXCustomField(kMOXCustomFieldTypeCheckBox, CZQString(), CZQString(), 0) {}

CMOXCustomCheckBoxField::CMOXCustomCheckBoxField(const CZQString& name, const CZQString& fieldCode,
                                                 uint32_t orderNumber, bool defaultChecked, bool)
    : CMOXCustomField(kMOXCustomFieldTypeCheckBox, name, fieldCode, orderNumber), m_defaultChecked(defaultChecked) {}

bool CMOXCustomCheckBoxField::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXCustomField::WriteMembersToReqBuffer(buffer);
    buffer += m_defaultChecked;
    return true;
}

bool CMOXCustomCheckBoxField::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXCustomField::ReadMembersFromReqBuffer(buffer);
    return buffer.GetDetail(&m_defaultChecked) && ok;
}

// Checked is the only default that counts as set; an unchecked box looks the same as a box without
// a default.
bool CMOXCustomCheckBoxField::IsDefaultValueSet() const { return m_defaultChecked; }

// The one flag serves as both value and state, so false does more here than in the text fields: it
// makes the default checked.
void CMOXCustomCheckBoxField::SetDefaultValueToNotSet(bool notSet) { m_defaultChecked = !notSet; }

CMOXCustomFieldValue* CMOXCustomCheckBoxField::CreateCFValueFromDefault() const {
    if (!IsDefaultValueSet()) return nullptr;
    auto* value = new CMOXCustomFieldValue(m_type, m_recordID);
    // Always true, because an unchecked default has already returned null.
    value->SetChecked(true);
    return value;
}

bool CMOXCustomCheckBoxField::IsCFValueValid(const CMOXCustomFieldValue*, CZQString&) const { return true; }

// ---------------------------------------------------------------------------
// CMOXCustomFieldList

CMOXCustomFieldList::CMOXCustomFieldList() = default;

// The list owns its fields, so they are deleted with it.
CMOXCustomFieldList::~CMOXCustomFieldList() { EmptyListAndDeleteContents(); }

// The one place that maps a type number to a class. The new field has empty members, which the
// caller fills, usually by a read. An unknown number gives null, and the callers must test for it.
CMOXCustomField* CMOXCustomFieldList::CreateCustomeFieldItem(int32_t type) {
    switch (type) {
        case kMOXCustomFieldTypeText: return new CMOXCustomTextField();
        case kMOXCustomFieldTypeInteger: return new CMOXCustomIntField();
        case kMOXCustomFieldTypeFloat: return new CMOXCustomFloatField();
        case kMOXCustomFieldTypeList: return new CMOXCustomListField();
        case kMOXCustomFieldTypeMOXUser: return new CMOXCustomMOXUserField();
        case kMOXCustomFieldTypeDateTime: return new CMOXCustomDateTimeField();
        case kMOXCustomFieldTypeCheckBox: return new CMOXCustomCheckBoxField();
        default: return nullptr;
    }
}

// The count comes first, so empty places are left out of it beforehand: with three places and one
// of them null, the count is 2 and two records follow. Counting all three would make the reader
// look for a record that is not there.
bool CMOXCustomFieldList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    uint32_t count = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (FetchCustomFieldAt(i) != nullptr) ++count;
    buffer += static_cast<unsigned int>(count);
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXCustomField* field = FetchCustomFieldAt(i);
        if (field == nullptr) continue;
        // The type stands before the record so that the reader can create the right class first;
        // the record then repeats it among its own members.
        buffer += static_cast<int>(field->GetType());
        field->WriteMembersToReqBuffer(buffer);
    }
    return true;
}

// Old fields are deleted first. On failure the fields read so far stay in the list, so a false
// result does not mean an empty list.
bool CMOXCustomFieldList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // A record takes at least 4 bytes for its type and kMinWireSize for its members, which bounds
    // the space reserved for a count that the data cannot hold.
    EnsureSpaceForAdditionalItems(MOXWire::BoundCount(buffer, count, 4 + CMOXCustomField::kMinWireSize));
    for (uint32_t i = 0; i < count; ++i) {
        int type = 0;
        if (!buffer.GetDetail(&type)) return false;
        std::unique_ptr<CMOXCustomField> field(CreateCustomeFieldItem(type));
        // An unknown type ends the read: a record carries no length, so the start of the next one
        // cannot be found.
        if (!field) return false;
        bool ok = field->ReadMembersFromReqBuffer(buffer);
        // Added before ok is tested, so a partly read field also belongs to the list and is not
        // lost.
        AddCustomField(field.release());
        if (!ok) return false;
    }
    return true;
}

// The list takes ownership when the answer is true. Record IDs are not compared here;
// AddCustomFieldIfUnique does that.
bool CMOXCustomFieldList::AddCustomField(CMOXCustomField* field) {
    if (field == nullptr) return false;
    Insert(field);
    return true;
}

// On false nothing is added and the field remains the caller's to delete.
bool CMOXCustomFieldList::AddCustomFieldIfUnique(CMOXCustomField* field) {
    if (field == nullptr || FindCustomFieldWithFieldID(field->GetDBRecordID()) != nullptr) return false;
    return AddCustomField(field);
}

// For a new field that is not yet in this list. One already listed would be given a new ID and
// then be found under it, so the answer would be false. On false the caller still owns the field.
bool CMOXCustomFieldList::AddCustomFieldAndSetRecordID(CMOXCustomField* field) {
    if (field == nullptr) return false;
    const uint32_t id = GetNextFieldID();
    // Catches the 0xFFFFFFFF that GetNextFieldID returns when no ID is left, before it is stored
    // in the field.
    if (id > 0x7FFFFFFFu) return false;
    field->SetDBRecordID(id);
    return AddCustomFieldIfUnique(field);
}

// One more than the highest ID from 1000 up: an empty list gives 1000, and the IDs 3, 1000 and
// 1005 give 1006. Gaps are not filled.
uint32_t CMOXCustomFieldList::GetNextFieldID() const {
    // Held in 64 bits so that adding 1 to 0xFFFFFFFF does not wrap to 0.
    uint64_t candidate = 1000;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXCustomField* field = FetchCustomFieldAt(i);
        if (field != nullptr && field->GetDBRecordID() >= candidate) candidate = uint64_t(field->GetDBRecordID()) + 1;
    }
    // IDs stop at the largest signed 32-bit number; beyond it the answer is a mark that is no
    // usable ID.
    return candidate > 0x7FFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(candidate);
}

// Order numbers start at 1 in an empty list; with 2 and 7 in use the next is 8.
uint32_t CMOXCustomFieldList::GetNextOrderNumber() const {
    uint32_t highest = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXCustomField* field = FetchCustomFieldAt(i);
        if (field != nullptr && field->GetOrderNumber() > highest) highest = field->GetOrderNumber();
    }
    return highest + 1;
}

// The index counts from 1, and 0 means not found. It is set at the start, so the caller never sees
// an old value.
CMOXCustomField* CMOXCustomFieldList::FindCustomFieldWithFieldID(uint32_t id, uint32_t* index) const {
    if (index != nullptr) *index = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXCustomField* field = FetchCustomFieldAtNonConst(i);
        if (field != nullptr && field->GetDBRecordID() == id) {
            if (index != nullptr) *index = i;
            return field;
        }
    }
    return nullptr;
}

CMOXCustomField* CMOXCustomFieldList::FindCustomFieldWithFieldName(const CZQString& name) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXCustomField* field = FetchCustomFieldAtNonConst(i);
        // The first match wins. Names are compared with true as the second argument and field
        // codes with false, so the two searches do not follow the same matching rule.
        if (field != nullptr && field->GetName().Compare(name, true) == 0) return field;
    }
    return nullptr;
}

CMOXCustomField* CMOXCustomFieldList::FindCustomFieldWithFieldCode(const CZQString& code) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXCustomField* field = FetchCustomFieldAtNonConst(i);
        if (field != nullptr && field->GetFieldCode().Compare(code, false) == 0) return field;
    }
    return nullptr;
}

const CMOXCustomField* CMOXCustomFieldList::FetchCustomFieldAt(uint32_t index) const {
    return FetchCustomFieldAtNonConst(index);
}

// Gives null for 0 and for anything past the end, so loops run from 1 to GetCount(). The searches
// use this form to hand out a field that can be changed from a const list.
CMOXCustomField* CMOXCustomFieldList::FetchCustomFieldAtNonConst(uint32_t index) const {
    if (index < 1 || index > GetCount()) return nullptr;
    return static_cast<CMOXCustomField*>(GetRecordAt(index));
}

// A null third argument means ascending. Descending swaps the two operands, so equal order numbers
// compare as equal in both directions.
CompareResult CMOXCustomFieldList::_CompareCustomFieldByOrderNum(void* a, void* b, void* ascending) {
    const auto* fa = static_cast<const CMOXCustomField*>(a);
    const auto* fb = static_cast<const CMOXCustomField*>(b);
    const bool up = ascending == nullptr || *static_cast<bool*>(ascending);
    return up ? CompareULongIntegers(fa->GetOrderNumber(), fb->GetOrderNumber())
              : CompareULongIntegers(fb->GetOrderNumber(), fa->GetOrderNumber());
}

// Passes the address of its own parameter, which is valid only until this call returns.
void CMOXCustomFieldList::SortByOrderNumber(bool ascending) { SortBy(&_CompareCustomFieldByOrderNum, &ascending); }

// The marked fields are cloned and stay in this list too, so each list owns and deletes its own
// objects.
void CMOXCustomFieldList::GetDeletedCustomFields(CMOXCustomFieldList& target) const {
    // Emptying the target would otherwise delete the very fields to be searched.
    if (&target == this) return;
    target.EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXCustomField* field = FetchCustomFieldAt(i);
        if (field != nullptr && field->IsMarkedForDeletion()) target.AddCustomField(field->Clone());
    }
}

// Gathers the starting values, at most one per field; the caller owns the new list. Date and check
// box fields are handled apart, because their IsDefaultValueSet is stricter than what is wanted
// here.
CMOXCustomFieldValueList* CMOXCustomFieldList::GetDefaultFieldValueList() const {
    auto values = std::make_unique<CMOXCustomFieldValueList>();
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXCustomField* field = FetchCustomFieldAt(i);
        if (field == nullptr) continue;
        if (const auto* date = dynamic_cast<const CMOXCustomDateTimeField*>(field)) {
            // Asks the rule directly, not IsDefaultValueSet, which would also require a fixed
            // date-time. Only a date that resolves to a set one is added.
            std::unique_ptr<CVRDateTime> resolved(date->m_defaultRule.CreateDefaultValueFromSavedSettings());
            if (!resolved || !resolved->IsDateTimeSet()) continue;
            auto value = std::make_unique<CMOXCustomFieldValue>(field->GetType(), field->GetDBRecordID());
            value->SetDateTime(*resolved);
            values->AddCustomFieldValue(value.release());
        } else if (const auto* box = dynamic_cast<const CMOXCustomCheckBoxField*>(field)) {
            auto value = std::make_unique<CMOXCustomFieldValue>(field->GetType(), field->GetDBRecordID());
            // An unchecked box gets a value as well, while CreateCFValueFromDefault would give
            // null for it.
            value->SetChecked(box->m_defaultChecked);
            values->AddCustomFieldValue(value.release());
        } else if (field->IsDefaultValueSet()) {
            // IsDefaultValueSet has just answered true, so the remaining types create a value here
            // and no null is added.
            values->AddCustomFieldValue(field->CreateCFValueFromDefault());
        }
    }
    return values.release();
}

// Replaces the contents with clones, so later changes in one list do not reach the other. Empty
// places are not carried over.
void CMOXCustomFieldList::CopyFrom(const CMOXCustomFieldList& other) {
    if (&other == this) return;
    EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= other.GetCount(); ++i) {
        const CMOXCustomField* field = other.FetchCustomFieldAt(i);
        if (field != nullptr) AddCustomField(field->Clone());
    }
}

// The new list and its fields belong to the caller.
CMOXCustomFieldList* CMOXCustomFieldList::Clone() const {
    auto copy = std::make_unique<CMOXCustomFieldList>();
    copy->CopyFrom(*this);
    return copy.release();
}
