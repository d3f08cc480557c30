/*
 * Gives three kinds of rule their wire format, their readable summary, their equality test and,
 * for two of them, a match test on a single number. Reading and writing follow the same field
 * order after the base class's part, so a change to one side needs the same change on the other.
 * The read methods carry on after a failed field and return the combined result, so a rule can be
 * partly filled when they return false. Summaries are assembled as std::string and converted at
 * the end, and the overloads that take names lead back to one formatter per class. Array positions
 * run from 1 to GetCount().
 */
#include "records/CMOXRuleTracker.h"

#include <string>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "records/CMOXSecurityGroup.h"

namespace {

std::string Std(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// Takes the text through c_str(), so anything after an embedded zero character is dropped.
CZQString Z(const std::string& s) { return CZQString::fromUTF8(s.c_str()); }

// Linear search that needs no sorted input; an empty list holds nothing and gives false.
bool Listed(const CAdvDynamicArray& ids, uint32_t id) {
    for (uint32_t i = 1; i <= ids.GetCount(); ++i)
        if (ids.GetUInt32At(i) == id) return true;
    return false;
}

// Keeps the order of the array, so 9, 3 becomes "9, 3"; no ids give an empty string.
std::string JoinIds(const CAdvDynamicArray& ids) {
    std::string out;
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        if (i > 1) out += ", ";
        out += std::to_string(ids.GetUInt32At(i));
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// CMOXZQItemNumberRule

CMOXZQItemNumberRule::CMOXZQItemNumberRule() : CMOXRule(kRuleItemNumber, 0, kCategoryItem) {}

// The casts pick the width of each value on the wire, so they have to match the types of the
// locals in ReadMembersFromReqBuffer.
bool CMOXZQItemNumberRule::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXRule::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_firstNumber);
    buffer += static_cast<unsigned int>(m_secondNumber);
    buffer += static_cast<unsigned char>(m_is);
    buffer += static_cast<short>(m_comparison);
    m_connection.WriteMembersToReqBuffer(buffer);
    m_numbers.WriteToReqBuffer(buffer);
    return true;
}

bool CMOXZQItemNumberRule::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXRule::ReadMembersFromReqBuffer(buffer);
    unsigned int u = 0;
    // The read stands to the left of && so that it runs even when ok is already false; the other
    // way round, one failure would skip the remaining reads.
    ok = buffer.GetDetail(&u) && ok;
    m_firstNumber = u;
    // Without this reset, a failed read that leaves u untouched would copy the first number into
    // m_secondNumber.
    u = 0;
    ok = buffer.GetDetail(&u) && ok;
    m_secondNumber = u;
    unsigned char is = 0;
    ok = buffer.GetDetail(&is) && ok;
    m_is = is;
    short comparison = 0;
    ok = buffer.GetDetail(&comparison) && ok;
    m_comparison = comparison;
    ok = m_connection.ReadMembersFromReqBuffer(buffer) && ok;
    return m_numbers.ReadFromReqBuffer(buffer) && ok;
}

// Computes the plain comparison first and then inverts it for "is not". With kBetween, 5 and 10,
// the number 7 passes while m_is is set and fails while it is 0. Bounds given the wrong way round,
// 10 and 5, match no number, so "is not" then passes every number.
bool CMOXZQItemNumberRule::DoesDataPassThisRule(uint32_t n) const {
    bool verdict = false;
    switch (m_comparison) {
        case kEqual: verdict = n == m_firstNumber; break;
        case kLess: verdict = n < m_firstNumber; break;
        case kGreater: verdict = n > m_firstNumber; break;
        case kBetween: verdict = m_firstNumber <= n && n <= m_secondNumber; break;
        case kInList: verdict = Listed(m_numbers, n); break;
        // Returns at once instead of setting verdict, because the inversion below would turn a
        // false into a pass for "is not".
        default: return false;
    }
    return m_is ? verdict : !verdict;
}

// Insertion sort into a local vector, so the order of m_numbers, which is also what gets written
// to the wire, stays as it is. The numbers 9, 3, 9 come out as "3,9,9".
void CMOXZQItemNumberRule::GetDataListSorted(CZQString& out) const {
    std::vector<uint32_t> sorted;
    sorted.reserve(m_numbers.GetCount());
    for (uint32_t i = 1; i <= m_numbers.GetCount(); ++i) {
        const uint32_t n = m_numbers.GetUInt32At(i);
        auto at = sorted.begin();
        while (at != sorted.end() && *at <= n) ++at;
        sorted.insert(at, n);
    }
    std::string text;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0) text += ",";
        text += std::to_string(sorted[i]);
    }
    out = Z(text);
}

CZQString CMOXZQItemNumberRule::GetSummaryText(const CZQString& fieldText, bool) const {
    std::string out = Std(fieldText);
    out += m_is ? " [is]" : " [is not]";
    switch (m_comparison) {
        case kEqual: out += " [equal to] ["; break;
        case kLess: out += " [less than] ["; break;
        case kGreater: out += " [greater than] ["; break;
        case kBetween: out += " [between] ["; break;
        default: break;
    }
    // Relies on kEqual to kBetween being consecutive values. Values outside that range print the
    // number list instead of the bounds.
    if (m_comparison >= kEqual && m_comparison <= kBetween) {
        out += std::to_string(m_firstNumber) + "]";
        if (m_comparison == kBetween) out += " and [" + std::to_string(m_secondNumber) + "]";
    } else {
        CZQString list;
        GetDataListSorted(list);
        out += " [in list] [" + Std(list) + "]";
    }
    CZQString text = Z(out);
    text.ReplaceCharSequence("%5", " from [%1 : %2]");
    text += " from [";
    text += m_connection.GetConnectionName();
    text += " : ";
    text += m_connection.GetZQDatabaseName();
    text += "]";
    return text;
}

// Works on a copy because fieldText is const. The literal false selects the bool overload, which
// ignores that argument.
CZQString CMOXZQItemNumberRule::GetSummaryText(const CZQString& fieldText,
                                               const CMOXFieldDisplayNameList* terms) const {
    CZQString field = fieldText;
    CMOXFieldDisplayNameList::ReplaceRenamableFieldCodesInCZQString(field, terms);
    return GetSummaryText(field, false);
}

CZQString CMOXZQItemNumberRule::GetSummaryText(const CZQString& fieldText, const CMOXRuleNames& names,
                                               bool withTime) const {
    // Without a document the field name is printed as given, with no terms replaced.
    if (!names.document) return GetSummaryText(fieldText, withTime);
    CZQString field = fieldText;
    names.ReplaceTerms(field);
    return GetSummaryText(field, false);
}

// The cast is unchecked, so o has to be a rule of this same class. m_is is compared as a truth
// value, so 1 and 2 count as equal. m_secondNumber and m_numbers count even when the current
// comparison doesn't use them.
bool CMOXZQItemNumberRule::SameSettings(const CMOXRule& o) const {
    const auto& r = static_cast<const CMOXZQItemNumberRule&>(o);
    return m_firstNumber == r.m_firstNumber && m_secondNumber == r.m_secondNumber && (m_is != 0) == (r.m_is != 0) &&
           m_comparison == r.m_comparison && m_connection == r.m_connection && m_numbers == r.m_numbers;
}

// ---------------------------------------------------------------------------
// CMOXExternalAttachmentIdRule

CMOXExternalAttachmentIdRule::CMOXExternalAttachmentIdRule()
    : CMOXRule(kRuleExternalAttachmentId, 0, kCategoryItem) {}

bool CMOXExternalAttachmentIdRule::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXRule::WriteMembersToReqBuffer(buffer);
    buffer += m_connectionName;
    buffer += m_pattern;
    buffer += m_does;
    buffer += m_regularExpression;
    return true;
}

// Reads straight into the members, with the two strings before the two flags, as they were
// written.
bool CMOXExternalAttachmentIdRule::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXRule::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(m_connectionName) && ok;
    ok = buffer.GetDetail(m_pattern) && ok;
    ok = buffer.GetDetail(&m_does) && ok;
    ok = buffer.GetDetail(&m_regularExpression) && ok;
    return ok;
}

CZQString CMOXExternalAttachmentIdRule::GetSummaryText(const CZQString& fieldText, bool) const {
    std::string out = Std(fieldText);
    out += m_does ? " [does]" : " [does not]";
    out += m_regularExpression ? " [match regular expression]" : " [match]";
    // An empty pattern gets a visible marker, so it can't be mistaken for missing text in the
    // summary.
    out += m_pattern.IsEmpty() ? " [<empty expression>]" : " [" + Std(m_pattern) + "]";
    out += " from [" + Std(m_connectionName) + "]";
    return Z(out);
}

bool CMOXExternalAttachmentIdRule::SameSettings(const CMOXRule& o) const {
    const auto& r = static_cast<const CMOXExternalAttachmentIdRule&>(o);
    return m_does == r.m_does && m_regularExpression == r.m_regularExpression &&
           m_connectionName.Compare(r.m_connectionName, true) == 0 && m_pattern.Compare(r.m_pattern, true) == 0;
}

// ---------------------------------------------------------------------------
// CMOXGroupIdRule

CMOXGroupIdRule::CMOXGroupIdRule(uint32_t fieldID) : CMOXRule(kRuleGroupId, fieldID, kCategoryItem) {}

bool CMOXGroupIdRule::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXRule::WriteMembersToReqBuffer(buffer);
    m_ids.WriteToReqBuffer(buffer);
    buffer += static_cast<short>(m_modifier);
    buffer += static_cast<unsigned char>(m_allItems);
    return true;
}

bool CMOXGroupIdRule::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXRule::ReadMembersFromReqBuffer(buffer);
    ok = m_ids.ReadFromReqBuffer(buffer) && ok;
    short modifier = 0;
    ok = buffer.GetDetail(&modifier) && ok;
    m_modifier = modifier;
    unsigned char all = 0;
    ok = buffer.GetDetail(&all) && ok;
    m_allItems = all;
    return ok;
}

// m_allItems overrides the list: everything passes with modifier 0 and nothing passes otherwise.
// With ids 3 and 9, group 9 passes "in list" and fails "not in list", and group 4 does the
// opposite. An empty list without m_allItems passes nothing for "in list" and everything for "not
// in list".
bool CMOXGroupIdRule::DoesDataPassThisRule(uint32_t groupID) const {
    if (m_modifier != 0) return !m_allItems && !Listed(m_ids, groupID);
    return m_allItems || Listed(m_ids, groupID);
}

CZQString CMOXGroupIdRule::GetSummaryText(const CZQString& fieldText, bool) const {
    // The typed null selects the group list overload, which then prints plain ids.
    return GetSummaryText(fieldText, static_cast<const CMOXSecurityGroupList*>(nullptr));
}

CZQString CMOXGroupIdRule::GetSummaryText(const CZQString& fieldText, const CMOXSecurityGroupList* groups) const {
    std::string out = Std(fieldText);
    out += m_modifier != 0 ? " [is not in list] [" : " [is in list] [";
    if (m_allItems) {
        out += m_fieldID == kFieldSecurityGroupName ? "<all groups>" : "<all items>";
    } else if (groups && m_fieldID == kFieldSecurityGroupName) {
        // The marker belongs to the named form only; JoinIds prints an empty list as "[]".
        if (m_ids.GetCount() == 0) out += "<empty list>";
        for (uint32_t i = 1; i <= m_ids.GetCount(); ++i) {
            if (i > 1) out += ", ";
            const uint32_t id = m_ids.GetUInt32At(i);
            const CMOXSecurityGroup* group = groups->FetchObjectByID(id);
            // A group the list doesn't know still shows up by its id, so the summary keeps one
            // entry per stored id.
            out += group ? Std(group->m_name) : "<id: " + std::to_string(id) + ">";
        }
    } else {
        out += JoinIds(m_ids);
    }
    return Z(out + "]");
}

CZQString CMOXGroupIdRule::GetSummaryText(const CZQString& fieldText, const CMOXRuleNames& names, bool) const {
    // The group list is used only together with a document; otherwise the ids are printed as
    // numbers.
    return GetSummaryText(fieldText, names.document ? names.groups : nullptr);
}

bool CMOXGroupIdRule::SameSettings(const CMOXRule& o) const {
    const auto& r = static_cast<const CMOXGroupIdRule&>(o);
    return m_modifier == r.m_modifier && (m_allItems != 0) == (r.m_allItems != 0) && m_ids == r.m_ids;
}
