/*
 * Holds typed custom field values and the list that owns them, with their wire form, copying and
 * comparison. A value has one member per kind of datum; m_type selects which one counts and
 * m_hasDatum tells whether it counts at all. The setters do not check the type, so caller and type
 * have to agree. The list keeps raw pointers in a base container with positions starting at 1, and
 * deletes them itself. Reading builds values one at a time and appends them in wire order, whereas
 * equality looks them up by field id and so ignores order.
 */
#include "records/CMOXCustomFieldValue.h"

#include <memory>

#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Reduces the sign of a string comparison to the three result codes: -5 gives kCompareLess, 3
// gives kCompareGreater, 0 gives kCompareEqual.
CompareResult Sign(int r) { return r < 0 ? kCompareLess : (r > 0 ? kCompareGreater : kCompareEqual); }

// Text, List and User values share m_text, so they are treated alike.
bool IsTextType(int32_t type) {
    return type == kMOXCustomFieldTypeText || type == kMOXCustomFieldTypeList || type == kMOXCustomFieldTypeMOXUser;
}

}  // namespace

// ---------------------------------------------------------------------------
// CMOXCustomFieldValue

CMOXCustomFieldValue::CMOXCustomFieldValue(enumMOXCustomFieldType type, uint32_t fieldID,
                                           const CZQString& text)
    : CMOXCustomFieldValue(type, fieldID) {
    // The setter raises m_hasDatum, so even an empty text counts as a datum; IsValueNotSet is what
    // reports it as unset.
    SetText(text);
}

CMOXCustomFieldValue::CMOXCustomFieldValue(enumMOXCustomFieldType type, uint32_t fieldID, int32_t number)
    : CMOXCustomFieldValue(type, fieldID) {
    // A check box of 0 must end up without datum, whereas an Integer of 0 is a real value. So 0
    // gives HasDatum() false for type 7 and true for type 2.
    if (type == kMOXCustomFieldTypeCheckBox)
        SetCheckBoxNumber(static_cast<uint32_t>(number));
    else
        SetInteger(number);
}

CMOXCustomFieldValue::CMOXCustomFieldValue(enumMOXCustomFieldType type, uint32_t fieldID, double number)
    : CMOXCustomFieldValue(type, fieldID) {
    // Meant for type Float: writing picks the member by type, so a double stored under type
    // Integer would go out as the untouched m_integer, 0.
    SetDouble(number);
}

CMOXCustomFieldValue::CMOXCustomFieldValue(enumMOXCustomFieldType type, uint32_t fieldID,
                                           const CVRBaseDateTime& when)
    : CMOXCustomFieldValue(type, fieldID) {
    SetDateTime(when);
}

// The datum flag is dropped for a type outside 1 to 7, though the members are still copied. The
// defaulted assignment operator copies the flag as it stands.
CMOXCustomFieldValue::CMOXCustomFieldValue(const CMOXCustomFieldValue& other)
    : m_type(other.m_type),
      m_fieldID(other.m_fieldID),
      m_hasDatum(other.m_hasDatum && IsKnownType(other.m_type)),
      m_text(other.m_text),
      m_integer(other.m_integer),
      m_double(other.m_double),
      m_dateTime(other.m_dateTime) {}

CMOXCustomFieldValue::~CMOXCustomFieldValue() = default;

bool CMOXCustomFieldValue::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_type);
    buffer += static_cast<unsigned int>(m_fieldID);
    // A check box holding 0 is sent as absent, in the same form as a value without datum.
    bool word = m_hasDatum && !(m_type == kMOXCustomFieldTypeCheckBox && m_integer == 0);
    buffer += word ? 0 : -1;
    // Without a datum the value ends here: three 4-byte fields, which make the 12 bytes of
    // kMinWireSize.
    if (!word) return true;
    switch (m_type) {
        case kMOXCustomFieldTypeText:
        case kMOXCustomFieldTypeList:
        case kMOXCustomFieldTypeMOXUser:
            buffer += m_text;
            break;
        case kMOXCustomFieldTypeInteger:
            buffer += static_cast<int>(m_integer);
            break;
        case kMOXCustomFieldTypeFloat:
            buffer += m_double;
            break;
        case kMOXCustomFieldTypeDateTime:
            buffer += m_dateTime;
            break;
        case kMOXCustomFieldTypeCheckBox:
            // Only the checked state is sent, not the number kept: a check box set to 5 goes out
            // as 1 and is read back as 1.
            buffer += 1;
            break;
        default:
            break;
    }
    return true;
}

// False does not only mean a failed read: a well-formed value without datum returns it too. Type
// and field id are taken over in either case.
bool CMOXCustomFieldValue::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int type = 0, presence = -1;
    unsigned int id = 0;
    buffer.GetDetail(&type);
    buffer.GetDetail(&id);
    buffer.GetDetail(&presence);
    m_type = static_cast<enumMOXCustomFieldType>(type);
    m_fieldID = id;
    // Cleared before the early return, so an object that is reused does not keep presenting its
    // former datum. The old text or number may remain in its member but is not reported by
    // HasDatum.
    m_hasDatum = false;
    // With an unknown type the layout of a datum cannot be known, so nothing further is consumed.
    if (presence == -1 || !IsKnownType(type)) return false;
    bool ok = true;
    switch (m_type) {
        case kMOXCustomFieldTypeText:
        case kMOXCustomFieldTypeList:
        case kMOXCustomFieldTypeMOXUser:
            ok = buffer.GetDetail(m_text);
            break;
        case kMOXCustomFieldTypeInteger:
        case kMOXCustomFieldTypeCheckBox: {
            int v = 0;
            ok = buffer.GetDetail(&v);
            m_integer = v;
            break;
        }
        case kMOXCustomFieldTypeFloat:
            ok = buffer.GetDetail(&m_double);
            break;
        case kMOXCustomFieldTypeDateTime:
            ok = buffer.GetDetail(m_dateTime);
            break;
        default:
            break;
    }
    // A check box that arrives with presence 0 and the number 0 is brought to the same state as
    // one sent with presence -1.
    m_hasDatum = !(m_type == kMOXCustomFieldTypeCheckBox && m_integer == 0);
    return ok && m_hasDatum;
}

CMOXCustomFieldValue* CMOXCustomFieldValue::Clone() const { return new CMOXCustomFieldValue(*this); }

void CMOXCustomFieldValue::SetText(const CZQString& text) {
    m_text = text;
    m_hasDatum = true;
}

void CMOXCustomFieldValue::SetInteger(int32_t v) {
    m_integer = v;
    m_hasDatum = true;
}

void CMOXCustomFieldValue::SetDouble(double v) {
    m_double = v;
    m_hasDatum = true;
}

void CMOXCustomFieldValue::SetDateTime(const CVRBaseDateTime& v) {
    m_dateTime = CVRDateTime(v);
    m_hasDatum = true;
}

// Unchecking clears the datum as well, so an unchecked box and one that was never set look the
// same to HasDatum and on the wire.
void CMOXCustomFieldValue::SetChecked(bool checked) {
    m_integer = checked ? 1 : 0;
    m_hasDatum = checked;
}

// Keeps the number itself, unlike SetChecked, which reduces it to 1 or 0.
void CMOXCustomFieldValue::SetCheckBoxNumber(uint32_t number) {
    m_integer = static_cast<int32_t>(number);
    m_hasDatum = number != 0;
}

// Stricter than HasDatum: an empty text or a date that is not set also counts as not set. Numbers
// have no such empty state, so an Integer or Float of 0 counts as set.
bool CMOXCustomFieldValue::IsValueNotSet() const {
    if (!HasDatum()) return true;
    if (IsTextType(m_type)) return m_text.IsEmpty();
    if (m_type == kMOXCustomFieldTypeDateTime) return !m_dateTime.IsDateTimeSet();
    if (m_type == kMOXCustomFieldTypeCheckBox) return m_integer == 0;
    return false;
}

// Field id decides first, then type, so the data are compared only between values of the same
// field and kind. Field 3 sorts before field 8 whatever they contain.
CompareResult CMOXCustomFieldValue::CompareValues(const CMOXCustomFieldValue& other, bool ignoreCase) const {
    if (m_fieldID != other.m_fieldID) return CompareULongIntegers(m_fieldID, other.m_fieldID);
    if (m_type != other.m_type) return CompareLongIntegers(m_type, other.m_type);
    // Values of an unknown type have no datum to compare and never come out equal, not even to an
    // identical copy.
    if (!IsKnownType(m_type)) return kCompareLess;
    bool a = HasDatum(), b = other.HasDatum();
    // Two values without datum are equal; if just one has a datum, that one is the greater.
    if (!a || !b) return a == b ? kCompareEqual : (a ? kCompareGreater : kCompareLess);
    switch (m_type) {
        case kMOXCustomFieldTypeText:
        case kMOXCustomFieldTypeList:
        case kMOXCustomFieldTypeMOXUser:
            // ignoreCase matters only in this branch.
            return Sign(m_text.Compare(other.m_text, ignoreCase));
        case kMOXCustomFieldTypeInteger:
        case kMOXCustomFieldTypeCheckBox:
            return CompareLongIntegers(m_integer, other.m_integer);
        case kMOXCustomFieldTypeFloat:
            // Exact comparison without tolerance: a stored 0.1 + 0.2 does not equal 0.3.
            if (m_double == other.m_double) return kCompareEqual;
            return m_double > other.m_double ? kCompareGreater : kCompareLess;
        case kMOXCustomFieldTypeDateTime:
            if (m_dateTime == other.m_dateTime) return kCompareEqual;
            return m_dateTime > other.m_dateTime ? kCompareGreater : kCompareLess;
        default:
            return kCompareLess;
    }
}

// ---------------------------------------------------------------------------
// CMOXCustomFieldValueList

CMOXCustomFieldValueList::CMOXCustomFieldValueList() : USortedList() {}

// The container holds untyped pointers, so the values have to be deleted here, where their class
// is known.
CMOXCustomFieldValueList::~CMOXCustomFieldValueList() { EmptyListAndDeleteContents(); }

bool CMOXCustomFieldValueList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    uint32_t count = 0;
    // Null entries are counted out beforehand, because the second loop skips them and the count
    // sent must match the values that follow.
    for (uint32_t i = 1; i <= m_itemCount; ++i)
        if (FetchCustomFieldValueAt(i) != nullptr) ++count;
    buffer += static_cast<unsigned int>(count);
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXCustomFieldValue* v = FetchCustomFieldValueAt(i);
        if (v != nullptr) v->WriteToReqBuffer(buffer);
    }
    return true;
}

bool CMOXCustomFieldValueList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // The count comes from the wire, so the space reserved is limited through BoundCount, given
    // the smallest size a value can have, and not taken from the count directly.
    EnsureSpaceForAdditionalItems(MOXWire::BoundCount(buffer, count, CMOXCustomFieldValue::kMinWireSize));
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t before = buffer.GetCursor();
        // Ends the loop when the data run out before the count does: with a count of 1000 and 24
        // bytes left, two values without datum are read and the third pass stops here. The list
        // keeps what it has and the method still returns true.
        if (buffer.GetRemaining() == 0) break;
        auto value = std::make_unique<CMOXCustomFieldValue>();
        // The result is ignored on purpose of the format: false also stands for a value without
        // datum, which belongs in the list like the others.
        value->ReadFromReqBuffer(buffer);
        AddCustomFieldValue(value.release());
        // A pass that consumed nothing would repeat until the count was used up, adding an empty
        // value each time.
        if (buffer.GetCursor() == before) break;
    }
    return true;
}

void CMOXCustomFieldValueList::AddCustomFieldValue(CMOXCustomFieldValue* value) {
    if (value == nullptr) return;
    // InsertItemsAt takes the address of an array of untyped pointers; p serves as an array of
    // one. The first argument is the number of items, and index_Last appends.
    void* p = value;
    InsertItemsAt(1, index_Last, &p);
}

// Linear search that returns the first match, so a later value with the same field id is not
// found. The optional index is the position from 1, or 0 if there is none. The list keeps
// ownership of the result.
CMOXCustomFieldValue* CMOXCustomFieldValueList::FindCustomFieldValueWithFieldID(uint32_t fieldID,
                                                                                uint32_t* index) const {
    if (index != nullptr) *index = 0;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXCustomFieldValue* v = FetchCustomFieldValueAt(i);
        if (v != nullptr && v->GetFieldID() == fieldID) {
            if (index != nullptr) *index = i;
            return v;
        }
    }
    return nullptr;
}

CMOXCustomFieldValue* CMOXCustomFieldValueList::FetchCustomFieldValueAt(uint32_t index) const {
    return static_cast<CMOXCustomFieldValue*>(At(index));
}

// Deletes the values first and then removes all entries from position 1. Between the two steps the
// entries point to freed objects, so nothing may read them there. Pointers obtained earlier from
// Find or Fetch are invalid afterwards.
void CMOXCustomFieldValueList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchCustomFieldValueAt(i);
    RemoveItemsAt(m_itemCount, 1);
}

void CMOXCustomFieldValueList::CopyFrom(const CMOXCustomFieldValueList& other) {
    // Needed because the next step empties the target, which would destroy the source when both
    // are the same list.
    if (&other == this) return;
    EmptyListAndDeleteContents();
    EnsureSpaceForAdditionalItems(other.GetCount());
    for (uint32_t i = 1; i <= other.GetCount(); ++i) {
        const CMOXCustomFieldValue* v = other.FetchCustomFieldValueAt(i);
        // Clone is virtual, so a subclass that overrides it is copied as its own class. Null
        // entries are left out, which can make the copy shorter than the source.
        if (v != nullptr) AddCustomFieldValue(v->Clone());
    }
}

// The caller owns the new list; until release the unique_ptr frees it, and its values with it, if
// copying throws.
CMOXCustomFieldValueList* CMOXCustomFieldValueList::Clone() const {
    auto copy = std::make_unique<CMOXCustomFieldValueList>();
    copy->CopyFrom(*this);
    return copy.release();
}

// Order does not matter: fields 7 and 9 in one list equal 9 and 7 in the other if their data
// match. The check runs over other only, which is enough when the counts agree, field ids are
// distinct and no entry is null.
bool CMOXCustomFieldValueList::operator==(const CMOXCustomFieldValueList& other) const {
    if (m_itemCount != other.GetCount()) return false;
    for (uint32_t i = 1; i <= other.GetCount(); ++i) {
        const CMOXCustomFieldValue* theirs = other.FetchCustomFieldValueAt(i);
        if (theirs == nullptr) continue;
        const CMOXCustomFieldValue* mine = FindCustomFieldValueWithFieldID(theirs->GetFieldID());
        if (mine == nullptr || mine->CompareValues(*theirs, false) != kCompareEqual) return false;
    }
    return true;
}
