/*
 * Turns filter rules to and from a request buffer, tests values against them, compares them and
 * words them as bracketed English sentences. A rule is written with its type code first; the list
 * reader takes that code, has the factory build the matching class, and lets the new object read
 * the rest, so write order and read order must agree within each kind. Cloning and copying run
 * through the same wire form. The list owns its rules, and an advanced rule holds a list of its
 * own, which makes rules a tree. PreCalculateData fills in the current user and sorts the rules by
 * weight.
 */
#include "records/CMOXRule.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "records/CMOXBranchRepoRule.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXEvent.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "records/CMOXState.h"
#include "records/CMOXHistoryMatchRule.h"
#include "records/CMOXRuleTracker.h"
#include "records/MOX_Constants.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// The smallest rule on the wire: type code, record base, field id, category.
constexpr uint32_t kMinRuleWireSize = 4 + CItemWithDBRecordId::kBaseWireSize + 4 + 4;

// The read stands before "&& ok", so it runs even after an earlier failure, and one failed read
// keeps ok false for the rest of the rule. The local starts at zero, which gives a defined result
// when the read stores nothing. ReadShort and ReadInt work the same way.
uint8_t ReadByte(CZQReqBuffer& buffer, bool& ok) {
    unsigned char b = 0;
    ok = buffer.GetDetail(&b) && ok;
    return b;
}

int16_t ReadShort(CZQReqBuffer& buffer, bool& ok) {
    short v = 0;
    ok = buffer.GetDetail(&v) && ok;
    return v;
}

int32_t ReadInt(CZQReqBuffer& buffer, bool& ok) {
    int v = 0;
    ok = buffer.GetDetail(&v) && ok;
    return v;
}

// Emptying first keeps names from an earlier read out of the result, even if this read then fails.
bool ReadStrings(CZQReqBuffer& buffer, CZQStringList& list) {
    list.EmptyListAndDeleteContents();
    return list.ReadFromReqBuffer(buffer);
}

// A value passes the number rule's modifier and comparison.
template <class T>
bool PassesNumber(T x, T value, T second, int16_t modifier, int16_t comparison) {
    // Modifier 2 stands for "not set", so a number in hand can't pass it. A comparison outside 1
    // to 4 fails here too, before negation could turn it into a pass.
    if (modifier == 2 || comparison < 1 || comparison > 4) return false;
    // Modifier 0 is the plain test, and the bounds of comparison 4 are inclusive: with value 3 and
    // second 7, both 3 and 7 pass and 8 does not.
    if (modifier == 0) {
        switch (comparison) {
            case 1:
                return x == value;
            case 2:
                return x < value;
            case 3:
                return x > value;
            default:
                return value <= x && x <= second;
        }
    }
    // The negated tests are spelled out instead of being wrapped in a "!". For doubles this
    // matters: a NaN fails "not less than 5" here, since NaN >= 5 is false, while !(NaN < 5) would
    // let it pass. With bounds 3 and 7, negated comparison 4 accepts 2 and 8.
    switch (comparison) {
        case 1:
            return x != value;
        case 2:
            return x >= value;
        case 3:
            return x <= value;
        default:
            return x < value || x > second;
    }
}

// Shared by the list and user rules. An empty value counts as unset, so it never reaches the list
// lookup; names matter for it only in that an empty list can match it.
bool PassesNameList(const CZQString& value, const CZQStringList& names, int16_t modifier, bool all,
                    bool extraEmptyCondition) {
    if (modifier == 2) return value.IsEmpty();
    if (!value.IsEmpty()) {
        // The all flag short-circuits the lookup, so the stored names are ignored while it is set.
        // With names {a, b}, modifier 0 passes "a" and modifier 1 passes "c"; with all set,
        // modifier 0 passes both and modifier 1 neither.
        const bool listed = all || names.IsStringInList(value, false);
        return modifier == 0 ? listed : !listed;
    }
    // From here the value is empty. With all set it passes only the negated form, being none of
    // the items. Otherwise it passes only the plain form with an empty list, and then only if the
    // caller's extra condition holds; an empty value against {a} fails with modifier 0 and with
    // modifier 1.
    if (all) return modifier == 1;
    return modifier == 0 && names.GetCount() == 0 && extraEmptyCondition;
}

// Flags arrive as raw bytes and count as set when nonzero, so 1 and 255 are the same flag although
// the bytes differ.
bool SameFlag(uint8_t a, uint8_t b) { return (a != 0) == (b != 0); }

// Order counts: {a, b} and {b, a} are different. Positions in the string list start at 1, as in
// the other loops over these lists.
bool SameStrings(const CZQStringList& a, const CZQStringList& b) {
    if (a.GetCount() != b.GetCount()) return false;
    for (uint32_t i = 1; i <= a.GetCount(); ++i)
        if (!(*a.GetStringAt(i) == *b.GetStringAt(i))) return false;
    return true;
}

// Takes the length from the string instead of searching for a terminator. Z goes back through a C
// string, so text after an embedded zero byte would not survive the round trip.
std::string Std(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

CZQString Z(const std::string& s) { return CZQString::fromUTF8(s.c_str()); }

// Six significant digits, fixed or exponent form, with the locale's
// decimal mark.
std::string Double(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    // Replaces the point after formatting, so with a comma as the mark 0.5 becomes "0,5" and
    // 1234567 becomes "1,23457e+06".
    const char mark = CZQString::DecimalPointForLocale();
    if (mark != '.')
        for (char* c = text; *c; ++c)
            if (*c == '.') *c = mark;
    return text;
}

// " [is not set]", or " [is]"/" [is not]" with the comparison and values.
template <class T>
std::string NumberPhrase(int16_t modifier, int16_t comparison, const T& value, const T& second) {
    // The phrase starts with a blank because it is appended straight to the field text. Values 3
    // and 7 with modifier 0 and comparison 4 give " [is] [between] [3] and [7]"; modifier 1,
    // comparison 2 and value 5 give " [is not] [less than] [5]".
    if (modifier == 2) return " [is not set]";
    std::string out = modifier == 0 ? " [is]" : " [is not]";
    switch (comparison) {
        case 3:
            out += " [greater than] [";
            break;
        case 2:
            out += " [less than] [";
            break;
        case 1:
            out += " [equal to] [";
            break;
        // A comparison outside the known codes is also worded as "between", but the second value
        // is added only for an exact 4.
        default:
            out += " [between] [";
            break;
    }
    out += value + "]";
    if (comparison == 4) out += " and [" + second + "]";
    return out;
}

std::string JoinNames(const CZQStringList& names, const char* separator) {
    std::string out;
    for (uint32_t i = 1; i <= names.GetCount(); ++i) {
        if (i > 1) out += separator;
        out += Std(*names.GetStringAt(i));
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// CMOXRule

CZQString CMOXRule::GetSummaryText(const CZQString& fieldText, bool /*withTime*/) const { return fieldText; }

// Kinds that have no names to look up inherit this and fall back to their plain sentence. The call
// is virtual, so the wording still comes from the derived class.
CZQString CMOXRule::GetSummaryText(const CZQString& fieldText, const CMOXRuleNames&, bool withTime) const {
    return GetSummaryText(fieldText, withTime);
}

void CMOXRuleNames::ReplaceTerms(CZQString& text) const {
    CMOXFieldDisplayNameList::ReplaceRenamableFieldCodesInCZQString(text, terms, document);
}

// The type test must come before SameSettings, because each override casts the other rule to its
// own class without checking. Field, category and record ID are left out of the comparison;
// CompareRuleLists pairs rules by category and field before it calls this.
bool CMOXRule::CompareRules(const CMOXRule* other) const {
    return other && other->m_type == m_type && SameSettings(*other);
}

// Builds the sentence for a rule that has no values yet, with placeholders such as [value] or
// [users]. A type 7 field named "Done" gives "Done [is checked]". A null definition gives an empty
// string, and an unknown type gives the error marker without the field's name.
CZQString CMOXRule::GetDefaultSummaryStringForCustomField(const CMOXCustomField* definition) {
    if (!definition) return CZQString();
    const char* phrase = nullptr;
    switch (definition->GetType()) {
        case 1:
            phrase = " [does] [match] [expression]";
            break;
        case 2:
        case 3:
            phrase = " [is] [equal to] [value]";
            break;
        case 4:
            phrase = " [is in list] [items]";
            break;
        case 5:
            phrase = " [is in list] [users]";
            break;
        case 6:
            phrase = " [is] [equal to] [date]";
            break;
        case 7:
            phrase = " [is checked]";
            break;
        default:
            return CZQString("<<custom field error>>");
    }
    CZQString out = definition->GetName();
    out += phrase;
    return out;
}

CMOXRule::CMOXRule(uint32_t fieldID) : m_fieldID(fieldID) {}

CMOXRule::CMOXRule(int32_t type, uint32_t fieldID, int32_t category)
    : m_fieldID(fieldID), m_category(category), m_type(type) {}

CMOXRule::~CMOXRule() = default;

// The type code goes first so that a reader can choose the class before it reads anything else.
// The kinds call this before they append their own fields, which keeps this prefix the same for
// all of them.
bool CMOXRule::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_type);
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_fieldID);
    buffer += static_cast<int>(m_category);
    return true;
}

// Does not read the type code: the caller must already have taken it from the buffer, or each
// later field would be read four bytes too early. After a failure the remaining reads still run,
// and only the returned flag tells that the members can't be relied on.
bool CMOXRule::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    unsigned int field = 0;
    ok = buffer.GetDetail(&field) && ok;
    m_fieldID = field;
    m_category = ReadInt(buffer, ok);
    return ok;
}

// Copies by writing the rule and reading it back, so a field added to a class is cloned only once
// both its write and read methods handle it. Members that are not written, such as m_weight, do
// not carry over. The caller owns the result, which is null when the factory has no case for the
// type.
CMOXRule* CMOXRule::Clone() const {
    CZQReqBuffer buffer(1024, 1024);
    WriteMembersToReqBuffer(buffer);
    // Writing starts behind the buffer's header, so the cursor has to go back to that point and
    // not to zero.
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    int type = 0;
    buffer.GetDetail(&type);
    CMOXRule* copy = CMOXRuleList::AllocateObjectFromType(type);
    if (copy) copy->ReadMembersFromReqBuffer(buffer);
    return copy;
}

// ---------------------------------------------------------------------------
// The kinds

CMOXTextRule::CMOXTextRule(uint32_t fieldID) : CMOXRule(kRuleText, fieldID, kCategoryItem) {}

// The pattern comes before the flags here, while the label rule puts its pattern last. The layouts
// look alike but are not interchangeable.
bool CMOXTextRule::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXRule::WriteMembersToReqBuffer(buffer);
    buffer += m_pattern;
    buffer += static_cast<unsigned char>(m_does);
    buffer += static_cast<unsigned char>(m_regularExpression);
    buffer += static_cast<unsigned char>(m_matchCase);
    return true;
}

bool CMOXTextRule::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXRule::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(m_pattern) && ok;
    m_does = ReadByte(buffer, ok);
    m_regularExpression = ReadByte(buffer, ok);
    m_matchCase = ReadByte(buffer, ok);
    return ok;
}

CMOXIntegerRule::CMOXIntegerRule(uint32_t fieldID) : CMOXRule(kRuleInteger, fieldID, kCategoryItem) {}

// The second value is written whatever the comparison is, which keeps the record the same size; it
// takes part in the test only for comparison 4.
bool CMOXIntegerRule::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXRule::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<int>(m_value);
    buffer += static_cast<int>(m_secondValue);
    buffer += static_cast<short>(m_modifier);
    buffer += static_cast<short>(m_comparison);
    return true;
}

bool CMOXIntegerRule::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXRule::ReadMembersFromReqBuffer(buffer);
    m_value = ReadInt(buffer, ok);
    m_secondValue = ReadInt(buffer, ok);
    m_modifier = ReadShort(buffer, ok);
    m_comparison = ReadShort(buffer, ok);
    return ok;
}

// With value 10, comparison 2 and modifier 1, meaning "not less than 10", the values 10 and 11
// pass and 9 fails.
bool CMOXIntegerRule::DoesDataPassThisRule(int32_t value) const {
    return PassesNumber<int32_t>(value, m_value, m_secondValue, m_modifier, m_comparison);
}

CMOXFloatRule::CMOXFloatRule(uint32_t fieldID) : CMOXRule(kRuleFloat, fieldID, kCategoryItem) {}

bool CMOXFloatRule::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXRule::WriteMembersToReqBuffer(buffer);
    buffer += m_value;
    buffer += m_secondValue;
    buffer += static_cast<short>(m_modifier);
    buffer += static_cast<short>(m_comparison);
    return true;
}

bool CMOXFloatRule::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXRule::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(&m_value) && ok;
    ok = buffer.GetDetail(&m_secondValue) && ok;
    m_modifier = ReadShort(buffer, ok);
    m_comparison = ReadShort(buffer, ok);
    return ok;
}

// Equality is exact, with no tolerance: a computed 0.1 + 0.2 does not pass "equal to 0.3".
bool CMOXFloatRule::DoesDataPassThisRule(double value) const {
    return PassesNumber<double>(value, m_value, m_secondValue, m_modifier, m_comparison);
}

CMOXListFieldRule::CMOXListFieldRule(uint32_t fieldID) : CMOXRule(kRuleListField, fieldID, kCategoryItem) {}

bool CMOXListFieldRule::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXRule::WriteMembersToReqBuffer(buffer);
    m_items.WriteToReqBuffer(buffer);
    buffer += static_cast<short>(m_modifier);
    buffer += static_cast<unsigned char>(m_allItems);
    return true;
}

bool CMOXListFieldRule::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXRule::ReadMembersFromReqBuffer(buffer);
    ok = ReadStrings(buffer, m_items) && ok;
    m_modifier = ReadShort(buffer, ok);
    m_allItems = ReadByte(buffer, ok);
    return ok;
}

// The last argument is fixed to true, so an unset value passes "is in list" when the list is empty
// and all items is off.
bool CMOXListFieldRule::DoesDataPassThisRule(const CZQString& value) const {
    return PassesNameList(value, m_items, m_modifier, m_allItems != 0, true);
}

CMOXUserRule::CMOXUserRule(uint32_t fieldID) : CMOXRule(kRuleUser, fieldID, kCategoryItem) {}

// Names and IDs are written as two separate lists, and the names come first. The test and the
// sentence use the names.
bool CMOXUserRule::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXRule::WriteMembersToReqBuffer(buffer);
    m_userNames.WriteToReqBuffer(buffer);
    m_userIDs.WriteToReqBuffer(buffer);
    buffer += static_cast<short>(m_modifier);
    buffer += static_cast<unsigned char>(m_currentUser);
    buffer += static_cast<unsigned char>(m_allUsers);
    return true;
}

bool CMOXUserRule::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXRule::ReadMembersFromReqBuffer(buffer);
    ok = ReadStrings(buffer, m_userNames) && ok;
    ok = m_userIDs.ReadFromReqBuffer(buffer) && ok;
    m_modifier = ReadShort(buffer, ok);
    m_currentUser = ReadByte(buffer, ok);
    m_allUsers = ReadByte(buffer, ok);
    return ok;
}

// Copies through the wire form, so the record base, field and category are replaced along with the
// user settings. The type code is read and dropped because ReadMembersFromReqBuffer expects the
// cursor to be past it.
void CMOXUserRule::CopyFrom(const CMOXUserRule& other) {
    CZQReqBuffer buffer(256, 256);
    other.WriteMembersToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    int type = 0;
    buffer.GetDetail(&type);
    ReadMembersFromReqBuffer(buffer);
}

// A current-user rule tests against m_userNames like any other, so PreCalculateData must have put
// the user's name there first. Passing m_currentUser == 0 keeps an empty name from matching such a
// rule while its list is still empty.
bool CMOXUserRule::DoesDataPassThisRule(const CZQString& userName) const {
    return PassesNameList(userName, m_userNames, m_modifier, m_allUsers != 0, m_currentUser == 0);
}

// Both dates are unset explicitly, so a new rule starts with no range.
CMOXDateTimeRule::CMOXDateTimeRule(uint32_t fieldID) : CMOXRule(kRuleDateTime, fieldID, kCategoryItem) {
    m_from.UnsetDateTime();
    m_through.UnsetDateTime();
}

// m_count takes four bytes between two-byte fields, so a swap with a neighbour would shift the
// fields after it and not just exchange two values. Both dates are written even when the rule is
// described by period, unit and count.
bool CMOXDateTimeRule::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXRule::WriteMembersToReqBuffer(buffer);
    m_from.WriteToReqBuffer(buffer);
    m_through.WriteToReqBuffer(buffer);
    buffer += static_cast<short>(m_modifier);
    buffer += static_cast<short>(m_comparison);
    buffer += static_cast<short>(m_period);
    buffer += static_cast<short>(m_unit);
    buffer += static_cast<int>(m_count);
    buffer += static_cast<short>(m_mode);
    return true;
}

bool CMOXDateTimeRule::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXRule::ReadMembersFromReqBuffer(buffer);
    ok = m_from.ReadFromReqBuffer(buffer) && ok;
    ok = m_through.ReadFromReqBuffer(buffer) && ok;
    m_modifier = ReadShort(buffer, ok);
    m_comparison = ReadShort(buffer, ok);
    m_period = ReadShort(buffer, ok);
    m_unit = ReadShort(buffer, ok);
    m_count = ReadInt(buffer, ok);
    m_mode = ReadShort(buffer, ok);
    return ok;
}

CMOXCheckBoxRule::CMOXCheckBoxRule(uint32_t fieldID) : CMOXRule(kRuleCheckBox, fieldID, kCategoryItem) {}

bool CMOXCheckBoxRule::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXRule::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_checked);
    return true;
}

bool CMOXCheckBoxRule::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXRule::ReadMembersFromReqBuffer(buffer);
    m_checked = ReadByte(buffer, ok);
    return ok;
}

// The rule is not tied to a field, so its field ID is 0. The label rule does the same.
CMOXEventMatchRule::CMOXEventMatchRule() : CMOXRule(kRuleEventMatch, 0, kCategoryItem) {}

// The comment settings and pattern are written even when m_searchComments is off, so the reader
// needs no branch and a stored pattern survives a copy.
bool CMOXEventMatchRule::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXRule::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_inList);
    buffer += static_cast<unsigned char>(m_allEvents);
    m_eventTypes.WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_searchComments);
    buffer += static_cast<unsigned char>(m_commentDoes);
    buffer += static_cast<unsigned char>(m_regularExpression);
    buffer += static_cast<unsigned char>(m_matchCase);
    buffer += m_commentPattern;
    return true;
}

bool CMOXEventMatchRule::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXRule::ReadMembersFromReqBuffer(buffer);
    m_inList = ReadByte(buffer, ok);
    m_allEvents = ReadByte(buffer, ok);
    ok = m_eventTypes.ReadFromReqBuffer(buffer) && ok;
    m_searchComments = ReadByte(buffer, ok);
    m_commentDoes = ReadByte(buffer, ok);
    m_regularExpression = ReadByte(buffer, ok);
    m_matchCase = ReadByte(buffer, ok);
    ok = buffer.GetDetail(m_commentPattern) && ok;
    return ok;
}

CMOXLabelMatchRule::CMOXLabelMatchRule() : CMOXRule(kRuleLabelMatch, 0, kCategoryItem) {}

bool CMOXLabelMatchRule::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXRule::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_does);
    buffer += static_cast<unsigned char>(m_regularExpression);
    buffer += static_cast<unsigned char>(m_matchCase);
    buffer += m_labelPattern;
    return true;
}

// The pattern follows the three flags, unlike in the text rule.
bool CMOXLabelMatchRule::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXRule::ReadMembersFromReqBuffer(buffer);
    m_does = ReadByte(buffer, ok);
    m_regularExpression = ReadByte(buffer, ok);
    m_matchCase = ReadByte(buffer, ok);
    ok = buffer.GetDetail(m_labelPattern) && ok;
    return ok;
}

CMOXLocalFileStatusRule::CMOXLocalFileStatusRule(uint32_t fieldID)
    : CMOXRule(kRuleLocalFileStatus, fieldID, kCategoryItem) {}

bool CMOXLocalFileStatusRule::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXRule::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_statusSet);
    // There is no cast here, so the width on the wire follows the declared type of m_isInList. The
    // read passes a pointer to the same member, which keeps both sides in step if that type
    // changes.
    buffer += m_isInList;
    return true;
}

bool CMOXLocalFileStatusRule::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXRule::ReadMembersFromReqBuffer(buffer);
    // Read through a local of the exact type the buffer call takes, then assigned to the member.
    unsigned int set = 0;
    ok = buffer.GetDetail(&set) && ok;
    m_statusSet = set;
    ok = buffer.GetDetail(&m_isInList) && ok;
    return ok;
}

CMOXRecordIDListRule::CMOXRecordIDListRule(uint32_t fieldID)
    : CMOXRule(kRuleRecordIDList, fieldID, kCategoryItem) {}

bool CMOXRecordIDListRule::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXRule::WriteMembersToReqBuffer(buffer);
    m_ids.WriteToReqBuffer(buffer);
    buffer += static_cast<short>(m_modifier);
    buffer += static_cast<unsigned char>(m_allItems);
    return true;
}

bool CMOXRecordIDListRule::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXRule::ReadMembersFromReqBuffer(buffer);
    ok = m_ids.ReadFromReqBuffer(buffer) && ok;
    m_modifier = ReadShort(buffer, ok);
    m_allItems = ReadByte(buffer, ok);
    return ok;
}

// Any modifier other than 0 means "not in list". With IDs {3, 5}, the ID 5 passes modifier 0 and
// fails modifier 1, and 4 does the reverse. With all items set, modifier 0 passes every ID and any
// other modifier passes none.
bool CMOXRecordIDListRule::DoesDataPassThisRule(uint32_t id) const {
    bool found = false;
    for (uint32_t i = 1; i <= m_ids.GetCount() && !found; ++i) found = m_ids.GetUInt32At(i) == id;
    if (m_modifier == 0) return m_allItems || found;
    return !m_allItems && !found;
}

// ---------------------------------------------------------------------------
// CMOXRuleList

CMOXRuleList::CMOXRuleList() = default;

CMOXRuleList::~CMOXRuleList() { EmptyListAndDeleteContents(); }

// The one place that maps type codes to classes. A new kind needs a case here, or lists that
// contain it can't be read and Clone returns null for it. The field ID 0 is only a placeholder
// that ReadMembersFromReqBuffer overwrites. The caller owns the object.
CMOXRule* CMOXRuleList::AllocateObjectFromType(int32_t type) {
    switch (type) {
        case CMOXRule::kRuleText:
            return new CMOXTextRule(0);
        case CMOXRule::kRuleInteger:
            return new CMOXIntegerRule(0);
        case CMOXRule::kRuleFloat:
            return new CMOXFloatRule(0);
        case CMOXRule::kRuleListField:
            return new CMOXListFieldRule(0);
        case CMOXRule::kRuleUser:
            return new CMOXUserRule(0);
        case CMOXRule::kRuleDateTime:
            return new CMOXDateTimeRule(0);
        case CMOXRule::kRuleCheckBox:
            return new CMOXCheckBoxRule(0);
        case CMOXRule::kRuleEventMatch:
            return new CMOXEventMatchRule();
        case CMOXRule::kRuleLabelMatch:
            return new CMOXLabelMatchRule();
        case CMOXRule::kRuleLocalFileStatus:
            return new CMOXLocalFileStatusRule(0);
        case CMOXRule::kRuleRecordIDList:
            return new CMOXRecordIDListRule(0);
        case CMOXRule::kRuleBranchRepo:
            return new CMOXBranchRepoRule();
        case CMOXRule::kRuleHistoryMatch:
            return new CMOXHistoryMatchRule();
        case CMOXRule::kRuleStateHistoryMatch:
            return new CMOXStateHistoryMatchRule();
        case CMOXRule::kRuleAdvancedList:
            return new CMOXAdvancedListRule(0);
        case CMOXRule::kRuleItemNumber:
            return new CMOXZQItemNumberRule();
        case CMOXRule::kRuleExternalAttachmentId:
            return new CMOXExternalAttachmentIdRule();
        case CMOXRule::kRuleGroupId:
            return new CMOXGroupIdRule(0);
        default:
            return nullptr;
    }
}

// The list takes ownership of the rule, so the caller must not delete it afterwards. Duplicates
// are accepted, and the Find methods then return the first match.
bool CMOXRuleList::AddRule(CMOXRule* rule) {
    if (!rule) return false;
    m_rules.emplace_back(rule);
    return true;
}

// Positions run from 1 to the count; 0 and anything beyond the end give null. The list keeps
// ownership of the rule.
const CMOXRule* CMOXRuleList::FetchRuleAt(uint32_t position) const {
    return position >= 1 && position <= m_rules.size() ? m_rules[position - 1].get() : nullptr;
}

CMOXRule* CMOXRuleList::FetchRuleAtNonConst(uint32_t position) {
    return position >= 1 && position <= m_rules.size() ? m_rules[position - 1].get() : nullptr;
}

// Returns the first rule that fits, still owned by the list, or null. The returned pointer can be
// modified even though the method is const.
CMOXRule* CMOXRuleList::FindRuleForID(int32_t category, uint32_t fieldID) const {
    for (const auto& r : m_rules)
        if (r->m_category == category && r->m_fieldID == fieldID) return r.get();
    return nullptr;
}

CMOXRule* CMOXRuleList::FindRuleForType(int32_t category, int32_t type) const {
    for (const auto& r : m_rules)
        if (r->m_category == category && r->GetRuleType() == type) return r.get();
    return nullptr;
}

CMOXRule* CMOXRuleList::FindUniqueRule(int32_t category, int32_t type, uint32_t fieldID) const {
    for (const auto& r : m_rules)
        if (r->m_category == category && r->GetRuleType() == type && r->m_fieldID == fieldID) return r.get();
    return nullptr;
}

// Looks for this exact object, not for an equal one. On success the rule is destroyed and the
// caller's pointer is set to null so it can't dangle; a pointer that isn't in the list is left
// alone and the result is false.
bool CMOXRuleList::RemoveAndDeleteRule(CMOXRule*& rule) {
    if (!rule) return false;
    auto it = std::find_if(m_rules.begin(), m_rules.end(),
                           [&](const std::unique_ptr<CMOXRule>& r) { return r.get() == rule; });
    if (it == m_rules.end()) return false;
    m_rules.erase(it);
    rule = nullptr;
    return true;
}

void CMOXRuleList::EmptyListAndDeleteContents() {
    while (!m_rules.empty()) m_rules.pop_back();
}

bool CMOXRuleList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_rules.size());
    for (const auto& r : m_rules) r->WriteMembersToReqBuffer(buffer);
    return true;
}

// A null list is written as a count of -1. ReadFromReqBuffer answers that with false and an empty
// list, so a reader that must tell "no list" from a broken one has to look at the count itself.
bool CMOXRuleList::WriteToReqBuffer(const CMOXRuleList* list, CZQReqBuffer& buffer) {
    if (list) return list->WriteToReqBuffer(buffer);
    buffer += static_cast<int>(-1);
    return true;
}

// Old rules are gone before the count is read, so a failure never leaves them in place. Rules read
// before the failure do stay in the list, and a caller that gets false should not treat the
// content as complete.
bool CMOXRuleList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    // The count comes from the peer: room only for rules that can fit.
    m_rules.reserve(
        std::min<uint32_t>(static_cast<uint32_t>(count), buffer.GetRemaining() / kMinRuleWireSize));
    // The reserve above limits only the memory set aside up front. The loop still aims for the
    // full count, and a buffer that runs short ends it at the first failed read.
    for (int i = 0; i < count; ++i) {
        int type = 0;
        if (!buffer.GetDetail(&type)) return false;
        // Held by a unique_ptr so that the early returns free a half-read rule; it joins the list
        // only once it is complete. An unknown type must stop the whole read, because its length
        // isn't known and the next rule can't be found.
        std::unique_ptr<CMOXRule> rule(AllocateObjectFromType(type));
        if (!rule) return false;
        if (!rule->ReadMembersFromReqBuffer(buffer)) return false;
        m_rules.push_back(std::move(rule));
    }
    return true;
}

// The caller owns the new list and the copied rules inside it.
CMOXRuleList* CMOXRuleList::Clone() const {
    CMOXRuleList* copy = new CMOXRuleList();
    copy->CopyFrom(*this);
    return copy;
}

// The other list is written out in full before ReadFromReqBuffer empties this one, so copying a
// list onto itself keeps its rules. The rules are new objects, and pointers into the old content
// become invalid. The nesting limit for groups applies here too, because this is an ordinary read.
void CMOXRuleList::CopyFrom(const CMOXRuleList& other) {
    CZQReqBuffer buffer(1024, 1024);
    other.WriteToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    ReadFromReqBuffer(buffer);
}

// ---------------------------------------------------------------------------
// Comparisons and sentences of the kinds

bool CMOXTextRule::SameSettings(const CMOXRule& o) const {
    // The cast relies on CompareRules having matched the type codes, as it does in the other
    // overrides. Calling SameSettings with another kind would read the wrong members.
    const auto& r = static_cast<const CMOXTextRule&>(o);
    return SameFlag(m_does, r.m_does) && SameFlag(m_regularExpression, r.m_regularExpression) &&
           SameFlag(m_matchCase, r.m_matchCase) && m_pattern == r.m_pattern;
}

// A field "Title" with the pattern abc, m_does set and m_matchCase set gives "Title [does] [match]
// [abc] [matching case]".
CZQString CMOXTextRule::GetSummaryText(const CZQString& fieldText, bool) const {
    std::string out = Std(fieldText);
    out += m_does ? " [does]" : " [does not]";
    out += m_regularExpression ? " [match regular expression]" : " [match]";
    out += m_pattern.IsEmpty() ? std::string(" [<empty expression>]") : " [" + Std(m_pattern) + "]";
    if (m_matchCase) out += " [matching case]";
    return Z(out);
}

bool CMOXIntegerRule::SameSettings(const CMOXRule& o) const {
    const auto& r = static_cast<const CMOXIntegerRule&>(o);
    return m_modifier == r.m_modifier && m_comparison == r.m_comparison && m_value == r.m_value &&
           m_secondValue == r.m_secondValue;
}

// The numbers are turned into text first, so that the float rule can share NumberPhrase and still
// use its own formatting.
CZQString CMOXIntegerRule::GetSummaryText(const CZQString& fieldText, bool) const {
    return Z(Std(fieldText) +
             NumberPhrase(m_modifier, m_comparison, std::to_string(m_value), std::to_string(m_secondValue)));
}

bool CMOXFloatRule::SameSettings(const CMOXRule& o) const {
    const auto& r = static_cast<const CMOXFloatRule&>(o);
    return m_modifier == r.m_modifier && m_comparison == r.m_comparison && m_value == r.m_value &&
           m_secondValue == r.m_secondValue;
}

CZQString CMOXFloatRule::GetSummaryText(const CZQString& fieldText, bool) const {
    return Z(Std(fieldText) + NumberPhrase(m_modifier, m_comparison, Double(m_value), Double(m_secondValue)));
}

bool CMOXListFieldRule::SameSettings(const CMOXRule& o) const {
    const auto& r = static_cast<const CMOXListFieldRule&>(o);
    if (!SameFlag(m_allItems, r.m_allItems) || m_modifier != r.m_modifier) return false;
    // With all items set, the names play no part in the test, so only their number is compared:
    // {a, b} equals {c, d} but not {a}. Otherwise the names must agree one by one, in order.
    return m_allItems ? m_items.GetCount() == r.m_items.GetCount() : SameStrings(m_items, r.m_items);
}

CZQString CMOXListFieldRule::GetSummaryText(const CZQString& fieldText, bool) const {
    std::string out = Std(fieldText);
    // "Not set" is checked first and hides the list and the all flag, as it does in the test.
    // Otherwise the all flag wins over the stored names, and an empty list gets a marker instead
    // of empty brackets.
    if (m_modifier == 2) return Z(out + " [is not set]");
    out += m_modifier == 0 ? " [is in list] [" : " [is not in list] [";
    if (m_allItems)
        out += "All items";
    else if (m_items.GetCount() == 0)
        out += "<empty list>";
    else
        out += JoinNames(m_items, ", ");
    return Z(out + "]");
}

bool CMOXUserRule::SameSettings(const CMOXRule& o) const {
    const auto& r = static_cast<const CMOXUserRule&>(o);
    if (!SameFlag(m_currentUser, r.m_currentUser) || !SameFlag(m_allUsers, r.m_allUsers) ||
        m_modifier != r.m_modifier)
        return false;
    // With either flag set, the names are compared by number alone. The IDs are not compared in
    // either case.
    if (m_currentUser || m_allUsers) return m_userNames.GetCount() == r.m_userNames.GetCount();
    return SameStrings(m_userNames, r.m_userNames);
}

CZQString CMOXUserRule::GetSummaryText(const CZQString& fieldText, bool) const {
    // The trailing blank belongs to the stored name. A user called "System" without it is listed
    // like any other user.
    static const char* const kSystemUser = "System ";
    std::string out = Std(fieldText);
    if (m_modifier == 2) return Z(out + " [is not set]");
    // A current-user rule reads "is" or "is not" because it names one person; the other forms
    // speak of a list.
    if (m_currentUser)
        out += m_modifier == 0 ? " [is] [" : " [is not] [";
    else
        out += m_modifier == 0 ? " [is in list] [" : " [is not in list] [";
    if (m_currentUser) {
        out += "<current user>";
    } else if (m_allUsers) {
        out += "<all users>";
    } else {
        // The rule keeps its names in the order shown.
        CZQStringList& sorted = m_userNames;
        // Sorts the rule's own list, not a copy, so a later write or SameStrings call sees the
        // sorted order.
        sorted.SortAscending();
        std::string others;
        bool system = false;
        for (uint32_t i = 1; i <= sorted.GetCount(); ++i) {
            const std::string name = Std(*sorted.GetStringAt(i));
            // The system user is taken out of its sorted place and put in front without its
            // trailing blank: the names "bob", "System " and "amy" come out as "System, amy, bob".
            // If it is the only name, "System" stands alone without a comma.
            if (name == kSystemUser) {
                system = true;
                continue;
            }
            if (!others.empty()) others += ", ";
            others += name;
        }
        if (system)
            out += others.empty() ? "System" : "System, " + others;
        else
            out += others.empty() ? "<no users>" : others;
    }
    return Z(out + "]");
}

bool CMOXDateTimeRule::SameSettings(const CMOXRule& o) const {
    const auto& r = static_cast<const CMOXDateTimeRule&>(o);
    // Each setting is compared whatever the mode is, so two rules that differ in a value their
    // mode may not use are still different.
    return m_modifier == r.m_modifier && m_comparison == r.m_comparison && m_period == r.m_period &&
           m_unit == r.m_unit && m_count == r.m_count && m_mode == r.m_mode && m_from == r.m_from &&
           m_through == r.m_through;
}

bool CMOXCheckBoxRule::SameSettings(const CMOXRule& o) const {
    return SameFlag(m_checked, static_cast<const CMOXCheckBoxRule&>(o).m_checked);
}

// Built-in fields, with IDs below kFirstCustomFieldID, put the verb first, as in "[is] Locked".
// Custom fields put it last, as in "Locked [is not checked]".
CZQString CMOXCheckBoxRule::GetSummaryText(const CZQString& fieldText, bool) const {
    if (m_fieldID < kFirstCustomFieldID)
        return Z(std::string(m_checked ? "[is] " : "[is not] ") + Std(fieldText));
    return Z(Std(fieldText) + (m_checked ? " [is checked]" : " [is not checked]"));
}

bool CMOXEventMatchRule::SameSettings(const CMOXRule& o) const {
    const auto& r = static_cast<const CMOXEventMatchRule&>(o);
    if (!SameFlag(m_inList, r.m_inList) || !SameFlag(m_allEvents, r.m_allEvents) ||
        !SameFlag(m_searchComments, r.m_searchComments) || !SameFlag(m_commentDoes, r.m_commentDoes) ||
        !SameFlag(m_regularExpression, r.m_regularExpression) || !SameFlag(m_matchCase, r.m_matchCase) ||
        m_eventTypes != r.m_eventTypes)
        return false;
    // The pattern counts only while comments are searched. The comment flags above are compared
    // even when the search is off.
    return !m_searchComments || m_commentPattern == r.m_commentPattern;
}

namespace {

// The event match rule's sentence up to its event types, and its comment
// condition.
std::string EventTypesPhrase(const CMOXEventMatchRule& rule, const CZQString& fieldText) {
    std::string out = Std(fieldText);
    out += rule.m_inList ? " [is in list] [" : " [is not in list] [";
    return out + Std(rule.GetEventNameString()) + "]";
}

// Kept apart from the event types so that term replacement can be applied to the first half of the
// sentence alone. It returns an empty string when comments aren't searched, so callers can always
// append it.
std::string CommentPhrase(const CMOXEventMatchRule& rule) {
    if (!rule.m_searchComments) return std::string();
    std::string out = " where comment";
    out += rule.m_commentDoes ? " [does]" : " [does not]";
    out += rule.m_regularExpression ? " [match regular expression] [" : " [match] [";
    out += Std(rule.m_commentPattern) + "]";
    if (rule.m_matchCase) out += " [matching case]";
    return out;
}

}  // namespace

// The all flag wins over the stored types, and an empty list gets its own marker. A type without a
// description adds empty text, but its comma is still written.
CZQString CMOXEventMatchRule::GetEventNameString() const {
    if (m_allEvents) return Z("<all events>");
    if (m_eventTypes.GetCount() == 0) return Z("<no events>");
    std::string out;
    for (uint32_t i = 1; i <= m_eventTypes.GetCount(); ++i) {
        if (i > 1) out += ", ";
        const char* name = CMOXEvent::GetBasicDescription(static_cast<MOXEventType>(m_eventTypes.GetUInt32At(i)), true);
        out += name ? name : "";
    }
    return Z(out);
}

CZQString CMOXEventMatchRule::GetSummaryText(const CZQString& fieldText, bool) const {
    return Z(EventTypesPhrase(*this, fieldText) + CommentPhrase(*this));
}

// Without a document there are no renamed terms to apply, and the plain sentence is returned.
CZQString CMOXEventMatchRule::GetSummaryText(const CZQString& fieldText, const CMOXRuleNames& names,
                                             bool withTime) const {
    if (!names.document) return GetSummaryText(fieldText, withTime);
    // Terms are replaced before the comment condition is added, so the user's own pattern is shown
    // exactly as entered even if it contains a replaceable term.
    CZQString text = Z(EventTypesPhrase(*this, fieldText));
    names.ReplaceTerms(text);
    return Z(Std(text) + CommentPhrase(*this));
}

bool CMOXLabelMatchRule::SameSettings(const CMOXRule& o) const {
    const auto& r = static_cast<const CMOXLabelMatchRule&>(o);
    return SameFlag(m_does, r.m_does) && SameFlag(m_regularExpression, r.m_regularExpression) &&
           SameFlag(m_matchCase, r.m_matchCase) && m_labelPattern == r.m_labelPattern;
}

CZQString CMOXLabelMatchRule::GetSummaryText(const CZQString& fieldText, bool) const {
    std::string out = Std(fieldText);
    out += m_does ? " [does]" : " [does not]";
    out += m_regularExpression ? " [match regular expression] [" : " [match] [";
    // Each branch brings its own closing bracket, since the opening one is already written.
    out += m_labelPattern.IsEmpty() ? std::string("<empty expression>]") : Std(m_labelPattern) + "]";
    if (m_matchCase) out += " [matching case]";
    return Z(out);
}

bool CMOXLocalFileStatusRule::SameSettings(const CMOXRule& o) const {
    const auto& r = static_cast<const CMOXLocalFileStatusRule&>(o);
    return m_isInList == r.m_isInList && m_statusSet == r.m_statusSet;
}

// The order of the table sets the order of the names, not the size of the bits: a set of 10, which
// is 8 + 2, gives "old, missing". Bits without an entry are skipped, so a set made up only of such
// bits gives an empty string.
CZQString CMOXLocalFileStatusRule::GetLocalStatusNameForData() const {
    static const struct {
        uint32_t bit;
        const char* name;
    } kStatuses[] = {{1, "current"}, {4, "modified"}, {8, "old"}, {2, "missing"}, {16, "unknown"}};
    std::string out;
    for (const auto& status : kStatuses) {
        if (!(m_statusSet & status.bit)) continue;
        if (!out.empty()) out += ", ";
        out += status.name;
    }
    return Z(out);
}

CZQString CMOXLocalFileStatusRule::GetSummaryText(const CZQString& fieldText, bool) const {
    std::string out = Std(fieldText);
    out += m_isInList ? " [is in list] [" : " [is not in list] [";
    const CZQString names = GetLocalStatusNameForData();
    // Covers an empty set as well as one whose bits have no name.
    out += names.IsEmpty() ? std::string("<empty list>") : Std(names);
    return Z(out + "]");
}

bool CMOXRecordIDListRule::SameSettings(const CMOXRule& o) const {
    const auto& r = static_cast<const CMOXRecordIDListRule&>(o);
    return m_modifier == r.m_modifier && SameFlag(m_allItems, r.m_allItems) && m_ids == r.m_ids;
}

namespace {

// The record-ID list rule's sentence, plain or with a document's names.
std::string RecordIDListPhrase(const CMOXRecordIDListRule& rule, const CZQString& fieldText, bool document,
                               const CMOXStateList* states) {
    const uint32_t field = rule.m_fieldID;
    // The same field number means different things in a code review and elsewhere: field 4 is a
    // status only in a review, and field 5 is a file type only outside one. The choices below
    // depend on this flag.
    const bool review =
        rule.m_category == CMOXRule::kCategoryCodeReview || rule.m_category == CMOXRule::kCategoryCodeReviewFile;
    std::string out = Std(fieldText);
    out += rule.m_modifier == 0 ? " [is in list] [" : " [is not in list] [";
    // The stored IDs are ignored here. In a review, field 4 gives "<all statuses>"; any other
    // review field gives "<all items>" in the plain form. Otherwise field 11 gives "<all states>",
    // field 5 gives "<all types>", and the rest give "<all items>".
    if (rule.m_allItems) {
        if (field == 4)
            out += review ? "<all statuses>" : "<all items>";
        else if (review && !document)
            out += "<all items>";
        else
            out += field == 11 ? "<all states>" : field == 5 ? "<all types>" : "<all items>";
        return out + "]";
    }
    const uint32_t count = rule.m_ids.GetCount();
    std::vector<std::string> items;
    const char* separator = ", ";
    if (field == 5 && !review) {
        // The plain form joins file types without a blank after the comma; the document form keeps
        // ", ".
        if (!document) separator = ",";
        for (uint32_t i = 1; i <= count; ++i)
            items.push_back(
                Std(GetDescriptionForFileType(static_cast<enumMOXFileType>(rule.m_ids.GetUInt32At(i)), false)));
    } else if (field == 4 && review) {
        for (uint32_t i = 1; i <= count; ++i) {
            CZQString text;
            CMOXCodeReview::GetCodeReviewStatusText(static_cast<int32_t>(rule.m_ids.GetUInt32At(i)), text);
            items.push_back(Std(text));
        }
    } else if (field == 11 && document && states) {
        for (uint32_t i = 1; i <= count; ++i) {
            const uint32_t id = rule.m_ids.GetUInt32At(i);
            // A state the list doesn't know is shown by number, so ID 12 becomes "<id: 12>" and is
            // not dropped. Field 11 comes this way only with both a document and a state list;
            // otherwise its bare numbers are shown.
            const CMOXState* state = states->FindStateWithStateID(id);
            items.push_back(state ? Std(state->GetName()) : "<id: " + std::to_string(id) + ">");
        }
    } else {
        // Fields without names show their numbers, so {7, 9} ends in "[7, 9]". This branch returns
        // on its own and doesn't reach the "<empty list>" marker below, so an empty list ends in
        // "[]".
        for (uint32_t i = 1; i <= count; ++i) items.push_back(std::to_string(rule.m_ids.GetUInt32At(i)));
        for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
        return out + "]";
    }
    if (items.empty()) out += "<empty list>";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? separator : "") + items[i];
    return out + "]";
}

}  // namespace

CZQString CMOXRecordIDListRule::GetSummaryText(const CZQString& fieldText, bool) const {
    return Z(RecordIDListPhrase(*this, fieldText, false, nullptr));
}

// The document is used only as a yes or no, which picks the wording; the names themselves come
// from the state list, which may be null.
CZQString CMOXRecordIDListRule::GetSummaryText(const CZQString& fieldText, const CMOXRuleNames& names, bool) const {
    return Z(RecordIDListPhrase(*this, fieldText, names.document, names.states));
}

// Looks at the list's own rules only and does not go into groups. A custom field with no
// definition in the given list doesn't count as deleted; only a definition marked for deletion
// does. Without definitions the answer is false.
bool CMOXRuleList::GetDoesRuleListContainDeletedCustomFields(const CMOXCustomFieldList* customFields) const {
    if (!customFields || customFields->GetCount() == 0) return false;
    for (const auto& rule : m_rules) {
        if (rule->m_fieldID < CMOXRule::kFirstCustomFieldID) continue;
        const CMOXCustomField* definition = customFields->FindCustomFieldWithFieldID(rule->m_fieldID);
        if (definition && definition->IsMarkedForDeletion()) return true;
    }
    return false;
}

// Order doesn't matter: each rule is compared with the first rule in the other list that has the
// same category and field. The counts are checked first, so extra rules on the other side can't go
// unnoticed.
bool CMOXRuleList::CompareRuleLists(const CMOXRuleList* other) const {
    if (!other || other->GetCount() != GetCount()) return false;
    for (const auto& rule : m_rules) {
        const CMOXRule* partner = other->FindRuleForID(rule->m_category, rule->m_fieldID);
        if (!partner || !rule->CompareRules(partner)) return false;
    }
    return true;
}

// Does nothing unless the rule is set to the current user. The old names and IDs are replaced, not
// added to, so running it again for another user leaves just that user.
void CMOXRuleList::FillCurrentUser(CMOXUserRule& user, const CZQString& userName, uint32_t userID) {
    if (!user.m_currentUser) return;
    user.m_userNames.EmptyListAndDeleteContents();
    user.m_userNames.AddStringToList(userName);
    user.m_userIDs = CAdvDynamicArray(4);
    user.m_userIDs.AddUInt32(userID);
}

// Must run before current-user rules are tested. It also reorders the list by ascending weight, so
// positions taken from FetchRuleAt earlier no longer hold, while pointers to the rules stay valid.
void CMOXRuleList::PreCalculateData(const CZQString& userName, uint32_t userID) {
    for (auto& rule : m_rules) {
        if (rule->GetRuleType() == CMOXRule::kRuleUser)
            FillCurrentUser(static_cast<CMOXUserRule&>(*rule), userName, userID);
        rule->CalculateRelativeSpeedWeighting();
    }
    // The array holds bare pointers, one per element, because it copies elements by their bytes
    // and a unique_ptr must not be copied that way.
    LArray order(sizeof(CMOXRule*), new CMOXRuleListComparator, false);
    for (auto& rule : m_rules) {
        // Ownership is given up for the length of the sort, which leaves null slots in m_rules.
        // The vector keeps its size, so the loop below can put each pointer back into a slot.
        CMOXRule* item = rule.release();
        order.InsertItemsAt(1, LArray::index_Last, &item);
    }
    order.SetIsSorted(false);
    order.Sort();
    for (uint32_t i = 1; i <= order.GetCount(); ++i) {
        // The array counts from 1 and the vector from 0. As many pointers come back as went in, so
        // each slot is filled again and each rule has one owner.
        CMOXRule* item = nullptr;
        order.FetchItemAt(i, &item);
        m_rules[i - 1].reset(item);
    }
}

// ---------------------------------------------------------------------------
// CMOXRuleListComparator

CMOXRuleListComparator sSharedCMOXRuleListComparator;
// Points at the static instance from the start, so GetComparator allocates only if the pointer has
// been set to null in the meantime.
CMOXRuleListComparator* CMOXRuleListComparator::sCMOXRuleListComparator = &sSharedCMOXRuleListComparator;

// The arguments point at array elements, and each element is itself a pointer to a rule, so one
// more step is needed to reach the rule. A missing element or rule compares as equal. Weights 2
// and 5 give -1, which puts the lighter rule first.
int32_t CMOXRuleListComparator::Compare(const void* a, const void* b, uint32_t, uint32_t) const {
    const CMOXRule* left = nullptr;
    const CMOXRule* right = nullptr;
    if (a) std::memcpy(&left, a, sizeof left);
    if (b) std::memcpy(&right, b, sizeof right);
    if (!left || !right) return 0;
    return left->m_weight < right->m_weight ? -1 : left->m_weight > right->m_weight ? 1 : 0;
}

CMOXRuleListComparator* CMOXRuleListComparator::GetComparator() {
    if (!sCMOXRuleListComparator) sCMOXRuleListComparator = new CMOXRuleListComparator;
    return sCMOXRuleListComparator;
}

// ---------------------------------------------------------------------------
// CMOXAdvancedListRule

namespace {

// How deep the group being read is nested (groups read one another).
thread_local int g_groupDepth = 0;

// Counts one level up while it is in scope and back down on whichever path leaves it, so a failed
// read can't leave the count too high for the next one. The counter is per thread, so parallel
// reads don't add to each other's depth.
struct GroupDepth {
    GroupDepth() { ++g_groupDepth; }
    ~GroupDepth() { --g_groupDepth; }
};

}  // namespace

CMOXAdvancedListRule::CMOXAdvancedListRule(uint32_t fieldID) : CMOXRule(kRuleAdvancedList, fieldID, kCategoryItem) {}

// The sub-rules come last, and each nested group writes itself the same way, so the whole tree
// ends up in one buffer.
bool CMOXAdvancedListRule::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXRule::WriteMembersToReqBuffer(buffer);
    buffer += m_negated;
    buffer += static_cast<int>(m_operator);
    return m_subRules.WriteToReqBuffer(buffer);
}

bool CMOXAdvancedListRule::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXRule::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(&m_negated) && ok;
    m_operator = ReadInt(buffer, ok);
    // Bounds the recursion, whose depth is set by the data in the buffer. The outermost group is
    // read at depth 0; with a limit of 3, groups at depths 0, 1 and 2 are read and a fourth level
    // makes the read fail. That false passes up through each enclosing list, so the whole tree is
    // refused.
    if (g_groupDepth >= kMaxNesting) return false;
    const GroupDepth nested;
    return m_subRules.ReadFromReqBuffer(buffer) && ok;
}

// Takes ownership only when it returns true; after false the caller still holds the rule. A group
// is refused when its record ID is that of this group or of one already inside it, which keeps a
// group from being added to itself or added twice.
bool CMOXAdvancedListRule::AddRule(CMOXRule* rule) {
    if (!rule) return false;
    if (rule->GetRuleType() == kRuleAdvancedList) {
        const auto* group = static_cast<const CMOXAdvancedListRule*>(rule);
        if (group->GetDBRecordID() == GetDBRecordID() || IsOrContainsAdvancedListRuleWithID(group->GetDBRecordID()))
            return false;
    }
    return m_subRules.AddRule(rule);
}

// Searches depth first, starting with this group. If group 1 holds group 2 and that holds group 3,
// asking group 1 for 3 gives true, and asking group 3 for 1 gives false.
bool CMOXAdvancedListRule::IsOrContainsAdvancedListRuleWithID(uint32_t recordID) const {
    if (GetDBRecordID() == recordID) return true;
    for (uint32_t i = 1; i <= m_subRules.GetCount(); ++i) {
        const CMOXRule* rule = m_subRules.FetchRuleAt(i);
        if (rule->GetRuleType() == kRuleAdvancedList &&
            static_cast<const CMOXAdvancedListRule*>(rule)->IsOrContainsAdvancedListRuleWithID(recordID))
            return true;
    }
    return false;
}

// Stops at the first rule that fails, so the order of the sub-rules affects the cost but not the
// result.
bool CMOXAdvancedListRule::DoesFilePassRules_AND(const CMOXFileListObj& file) const {
    for (uint32_t i = 1; i <= m_subRules.GetCount(); ++i)
        if (!m_subRules.FetchRuleAt(i)->DoesFilePassRule(file)) return false;
    return true;
}

bool CMOXAdvancedListRule::DoesFilePassRules_OR(const CMOXFileListObj& file) const {
    for (uint32_t i = 1; i <= m_subRules.GetCount(); ++i)
        if (m_subRules.FetchRuleAt(i)->DoesFilePassRule(file)) return true;
    return false;
}

// Means exactly one, not an odd number: three passing rules give false, although chained
// exclusive-ors would give true. The count stops at 2, since more rules can't change the answer by
// then.
bool CMOXAdvancedListRule::DoesFilePassRules_XOR(const CMOXFileListObj& file) const {
    int passed = 0;
    for (uint32_t i = 1; i <= m_subRules.GetCount() && passed < 2; ++i)
        if (m_subRules.FetchRuleAt(i)->DoesFilePassRule(file)) ++passed;
    return passed == 1;
}

// An empty group is settled before the operator is looked at: it passes every file, or none when
// negated. Otherwise AND and OR would disagree on it, one giving true and the other false.
bool CMOXAdvancedListRule::DoesFilePassRule(const CMOXFileListObj& file) const {
    if (m_subRules.GetCount() == 0) return !m_negated;
    bool verdict = false;
    switch (m_operator) {
        case kAnd: verdict = DoesFilePassRules_AND(file); break;
        case kOr: verdict = DoesFilePassRules_OR(file); break;
        case kExclusiveOr: verdict = DoesFilePassRules_XOR(file); break;
        // An unknown operator returns straight away, so negation can't turn it into a pass.
        default: return false;
    }
    return m_negated ? !verdict : verdict;
}

// Compares position by position, so the groups {A, B} and {B, A} differ here, while
// CompareRuleLists would accept another order.
bool CMOXAdvancedListRule::CompareSubRules(const CMOXAdvancedListRule* other) const {
    if (!other || other->m_subRules.GetCount() != m_subRules.GetCount()) return false;
    for (uint32_t i = 1; i <= m_subRules.GetCount(); ++i)
        if (!m_subRules.FetchRuleAt(i)->CompareRules(other->m_subRules.FetchRuleAt(i))) return false;
    return true;
}

// Nested groups are covered by recursion: CompareSubRules calls CompareRules, which comes back
// here for each inner group.
bool CMOXAdvancedListRule::SameSettings(const CMOXRule& o) const {
    const auto& r = static_cast<const CMOXAdvancedListRule&>(o);
    return SameFlag(m_negated, r.m_negated) && m_operator == r.m_operator && CompareSubRules(&r);
}
