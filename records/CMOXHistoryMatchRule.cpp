/*
 * Decides which history events match a rule made of an action part, a user condition and a date
 * condition, and stores, compares and describes such rules. The first class picks actions by two
 * flags or by a mask with one byte per event type; the second takes adds and changes into accepted
 * states. DoesEventPassRule joins the parts, and RemoveFailing applies it to a whole list for both
 * classes. Writing and reading go through the members in one fixed order, so a change in one
 * method needs the same change in the other.
 */
#include "records/CMOXHistoryMatchRule.h"

#include <algorithm>
#include <string>

#include "records/CMOXEventKinds.h"
#include "records/CMOXFieldDisplayNameList.h"
#include "foundation/containers/CZQBuffer.h"
#include "foundation/containers/LArray.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

std::string Std(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

bool InSet(MOXEventType type, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), static_cast<int>(type)) != set.end();
}

// Reads an embedded rule behind its type code, which is skipped.
bool ReadEmbedded(CZQReqBuffer& buffer, CMOXRule& rule) {
    int type = 0;
    // The code is read only to move past it, and the members are read even when that failed, as
    // their call stands before "&& ok".
    bool ok = buffer.GetDetail(&type);
    return rule.ReadMembersFromReqBuffer(buffer) && ok;
}

// The user condition's sentence, as the rule kinds begin theirs.
std::string UserPhrase(const CMOXUserRule& user) {
    return Std(user.GetSummaryText(CZQString("where user"), false));
}

std::string DatePhrase(const CMOXDateTimeRule& date) { return Std(date.GetSummaryText(CZQString(), true)); }

template <class Rule>
void RemoveFailing(const Rule& rule, CMOXEventList& events) {
    // Positions count from 1, and the walk goes from the last to the first so that a removal never
    // shifts a position still to be visited. With three events and the second failing, 3 is
    // tested, 2 is deleted and removed, then 1 is tested.
    for (uint32_t i = events.GetCount(); i >= 1; --i) {
        CMOXEvent* event = events.FetchMOXEventAt(i);
        if (event && rule.DoesEventPassRule(event)) continue;
        delete event;
        events.RemoveItemsAt(1, i);
    }
}

}  // namespace

// Twelve rows have false in the last column, as many as IsCodeReviewCoverageType accepts types, so
// a type added to one list belongs in the other too. The array size also stands in the header;
// with fewer rows the rest would be zero-filled.
const CMOXHistoryMatchRule::EventListItem CMOXHistoryMatchRule::kEventList[29] = {
    {kMOXEventAddedToRepository, "Add", false},
    {kMOXEventAddedToBranch, "Add to branch", true},
    {kMOXEventAddedFromBranch, "Add from branch", false},
    {kMOXEventCheckedIn, "Check in", false},
    {kMOXEventRebased, "Rebase", false},
    {kMOXEventRebasedWithMerge, "Rebase with merge", false},
    {kMOXEventAttachedToDefect, "Attach to %DFLS_L%", true},
    {kMOXEventAttachedToTestCase, "Attach to %TCLS_L%", true},
    {kMOXEventAttachedToRequirement, "Attach to %RQLS_L%", true},
    {kMOXEventAttachedToExternal, "Attach to External", true},
    {kMOXEventDeleted, "Remove", true},
    {kMOXEventUndeleted, "Restore", true},
    {kMOXEventFileMoved, "Move file", true},
    {kMOXEventPromotedToBranch, "Promote to", true},
    {kMOXEventPromotedFromBranchWithMerge, "Promote from with merge", false},
    {kMOXEventPromotedFromBranchWithoutMerge, "Promote from", false},
    {kMOXEventSharedFile, "Share created", true},
    {kMOXEventBreakSharedFile, "Share broken", true},
    {kMOXEventRemoveSharedFile, "Share removed", true},
    {kMOXEventFileRenamed, "Rename", true},
    {kMOXEventFileDestroyed, "Destroy", true},
    {kMOXEventRollbackRebase, "Rollback Rebase", false},
    {kMOXEventRollbackPromote, "Rollback Promote", false},
    {kMOXEventRollbackFile, "Rollback File", false},
    {kMOXEventCustomFieldChanged, "Change custom field", true},
    {kMOXEventStateChanged, "Change state", true},
    {kMOXEventDuplicateChanges, "Duplicate Changes", false},
    {kMOXEventRepoMoved, "Move repository", true},
    {kMOXEventRollbackChanges, "Rollback Changes", false},
};

// ---------------------------------------------------------------------------
// CMOXHistoryMatchRule

CMOXHistoryMatchRule::CMOXHistoryMatchRule() : CMOXRule(kRuleHistoryMatch, 0, kCategoryItem), m_mask(kMaskLength, 0) {}

CMOXHistoryMatchRule::~CMOXHistoryMatchRule() = default;

bool CMOXHistoryMatchRule::IsEventReportable(MOXEventType type) {
    return type >= kMOXEventTypeFirst && type <= kMOXEventTypeLast &&
           !InSet(type, {7, 8, 17, 18, 19, 21, 22, 24, 25, 26, 32, 40});
}

// Differs from IsCodeReviewCoverageType in two numbers: 10 is only in this set and 3 only in that
// one. The other eleven are shared.
bool CMOXHistoryMatchRule::IsChangeAction(MOXEventType type) {
    return InSet(type, {1, 4, 5, 6, 10, 13, 14, 27, 28, 29, 35, 39});
}

bool CMOXHistoryMatchRule::IsCodeReviewCoverageType(MOXEventType type) {
    return InSet(type, {1, 3, 4, 5, 6, 13, 14, 27, 28, 29, 35, 39});
}

bool CMOXHistoryMatchRule::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXRule::WriteMembersToReqBuffer(buffer);
    // The length goes first because a mask that was read may be shorter or longer than
    // kMaskLength. Without a mask the length is 0 and the flags follow at once.
    buffer += static_cast<unsigned short>(m_mask.size());
    if (!m_mask.empty()) buffer.AddDetail(m_mask.data(), static_cast<unsigned int>(m_mask.size()));
    buffer += static_cast<unsigned char>(m_allActions);
    buffer += static_cast<unsigned char>(m_allChangeActions);
    buffer += static_cast<short>(m_negated);
    m_userRule.WriteMembersToReqBuffer(buffer);
    m_dateRule.WriteMembersToReqBuffer(buffer);
    return true;
}

bool CMOXHistoryMatchRule::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXRule::ReadMembersFromReqBuffer(buffer);
    m_mask.clear();
    unsigned short length = 0;
    ok = buffer.GetDetail(&length) && ok;
    // Checked before the resize, so a length beyond the remaining bytes is refused. The rule then
    // has no mask and keeps its earlier flags, user and date conditions.
    if (length > buffer.GetRemaining()) return false;
    m_mask.resize(length);
    if (length) ok = buffer.GetDetail(m_mask.data(), length) && ok;
    // Ticked tests for exactly 1 and CanAnyEventPassRule searches for exactly 1 or 0, so any other
    // nonzero byte must become 1.
    for (uint8_t& b : m_mask) b = b != 0;
    ok = buffer.GetDetail(&m_allActions) && ok;
    ok = buffer.GetDetail(&m_allChangeActions) && ok;
    ok = buffer.GetDetail(&m_negated) && ok;
    ok = ReadEmbedded(buffer, m_userRule) && ok;
    ok = ReadEmbedded(buffer, m_dateRule) && ok;
    return ok;
}

bool CMOXHistoryMatchRule::DoesRuleNeedFileHistoryEventList() const {
    const bool anyUser = m_userRule.m_userNames.GetCount() == 0 || m_userRule.m_allUsers;
    return !(m_negated == 0 && m_allChangeActions && anyUser);
}

bool CMOXHistoryMatchRule::Ticked(int type) const {
    // Type 1 sits at index 0 and type 41 at index 40. The test for at least 1 comes first, since a
    // negative type would turn into a huge number in the cast.
    return type >= 1 && static_cast<size_t>(type) <= m_mask.size() && m_mask[type - 1] == 1;
}

void CMOXHistoryMatchRule::AddEventTypeToRule(MOXEventType type) {
    // Only a rule without a mask gets a new one. A shorter mask from a buffer is not grown: with
    // 20 bytes, adding type 21 changes nothing.
    if (m_mask.empty()) m_mask.assign(kMaskLength, 0);
    if (type >= 1 && static_cast<size_t>(type) <= m_mask.size()) m_mask[type - 1] = 1;
}

void CMOXHistoryMatchRule::RemoveEventTypeFromRule(MOXEventType type) {
    if (type >= 1 && static_cast<size_t>(type) <= m_mask.size()) m_mask[type - 1] = 0;
}

void CMOXHistoryMatchRule::ClearEventTypesFromRule() { std::fill(m_mask.begin(), m_mask.end(), 0); }

void CMOXHistoryMatchRule::SetEventTypesToRuleFromList(const LArray* types) {
    ClearEventTypesFromRule();
    if (!types) return;
    for (uint32_t i = 1; i <= types->GetCount(); ++i) {
        int32_t type = 0;
        uint32_t size = sizeof type;
        if (types->FetchItemAt(i, &type, size) && size == sizeof type && type >= 1 && type <= kMOXEventTypeLast)
            AddEventTypeToRule(static_cast<MOXEventType>(type));
    }
}

bool CMOXHistoryMatchRule::IsEventSelectedInRule(MOXEventType type) const { return Ticked(type); }

void CMOXHistoryMatchRule::GetEventMaskToByteArray(CZQBuffer& out) const {
    out.FreeBuffer();
    if (m_mask.empty()) return;
    out.Alloc(static_cast<uint32_t>(m_mask.size()));
    std::copy(m_mask.begin(), m_mask.end(), out.GetData());
}

void CMOXHistoryMatchRule::SetEventMaskFromByteArray(const CZQBuffer& bytes) {
    m_mask.clear();
    if (bytes.GetLength() == 0) return;
    // The bytes 5, 0, 1 tick types 1 and 3 and leave the other 39 unticked; bytes past the 41st
    // are ignored.
    m_mask.assign(kMaskLength, 0);
    const uint32_t n = std::min<uint32_t>(bytes.GetLength(), kMaskLength);
    for (uint32_t i = 0; i < n; ++i) m_mask[i] = bytes.GetData()[i] != 0;
}

bool CMOXHistoryMatchRule::IsEventTypeIncludedInRule(MOXEventType type) const {
    bool selected;
    if (m_allActions)
        selected = true;
    else if (m_allChangeActions)
        selected = IsChangeAction(type);
    else
        selected = Ticked(type);
    // Negation flips the choice: with only type 4 ticked, 4 is in and 5 is out, and under negation
    // 4 is out and 5 is in. All actions negated selects no type.
    return selected != (m_negated != 0);
}

bool CMOXHistoryMatchRule::IsEventTypeIncludedInRuleForCodeReviewCoverageReport(MOXEventType type) const {
    // Tested before negation, so a negated rule cannot bring in a type outside the coverage set.
    if (!IsCodeReviewCoverageType(type)) return false;
    bool selected;
    if (m_allActions)
        selected = true;
    else if (m_allChangeActions)
        selected = type != kMOXEventAddedFromBranch;
    else
        selected = Ticked(type);
    return selected != (m_negated != 0);
}

bool CMOXHistoryMatchRule::DoesEventPassRule(const CMOXEvent* event) const {
    if (!event) return false;
    const MOXEventType type = event->GetEventType();
    if (!IsEventTypeIncludedInRule(type)) {
        // A labelled event passes when "File version in label" decides so.
        const bool labelTicked = Ticked(kMOXEventLabeled);
        // An event that carries a label can pass through type 8 even when its own type is not
        // selected: with only 8 ticked, a labelled event of type 4 gets past this test. Under
        // negation it is the unticked 8 that opens this way. The event's own type must still fit
        // in the mask, and user and date are tested in either case.
        const bool viaLabel = !m_mask.empty() && type >= 1 && static_cast<size_t>(type) <= m_mask.size() &&
                              labelTicked == (m_negated == 0) && !event->GetLabel().IsEmpty();
        if (!viaLabel) return false;
    }
    return m_userRule.DoesDataPassThisRule(event->GetUserName()) &&
           m_dateRule.DoesDataPassThisRule(event->GetTimestamp());
}

void CMOXHistoryMatchRule::RemoveEventsNotPassingRule(CMOXEventList& events) const { RemoveFailing(*this, events); }

bool CMOXHistoryMatchRule::CanAnyEventPassRule() const {
    if (m_allActions) return m_negated == 0;
    // Some types are change actions and some are not, so negated or not there is a type left to
    // pass.
    if (m_allChangeActions) return true;
    // Negation needs one unticked type rather than a ticked one: a mask of ones has none, so its
    // negation lets nothing through.
    const uint8_t wanted = m_negated == 0 ? 1 : 0;
    return std::find(m_mask.begin(), m_mask.end(), wanted) != m_mask.end();
}

CZQString CMOXHistoryMatchRule::GetSummaryText(const CZQString& fieldText, bool withTime) const {
    return GetSummaryText(fieldText, CMOXRuleNames(), withTime);
}

// The sentence is put together as user, action list and date. The field text and the time flag of
// the call play no part.
CZQString CMOXHistoryMatchRule::GetSummaryText(const CZQString&, const CMOXRuleNames& terms, bool) const {
    std::string out = UserPhrase(m_userRule);
    out += " and has performed an action that [";
    out += m_negated ? "is not in list] [" : "is in list] [";
    if (m_allActions) {
        out += "<all actions>";
    } else if (m_allChangeActions) {
        out += "<all change actions>";
    } else {
        std::string names;
        for (int t = kMOXEventTypeFirst; t <= kMOXEventTypeLast; ++t) {
            const auto type = static_cast<MOXEventType>(t);
            // A type turned down by IsEventReportable, such as 8, is not named even when ticked.
            // The names come in type order with ", " between them.
            if (!Ticked(t) || !IsEventReportable(type)) continue;
            CZQString name(CMOXEvent::GetBasicDescription(type, false));
            terms.ReplaceTerms(name);
            if (!names.empty()) names += ", ";
            names += Std(name);
        }
        out += names.empty() ? "<no actions>" : names;
    }
    out += "] where date";
    out += DatePhrase(m_dateRule);
    return CZQString::fromUTF8(out.c_str());
}

bool CMOXHistoryMatchRule::SameSettings(const CMOXRule& o) const {
    // The cast is unchecked, so the caller must pass a rule of this class. Flags are compared as
    // zero or nonzero, so 1 and 2 count as equal.
    const auto& r = static_cast<const CMOXHistoryMatchRule&>(o);
    if ((m_allActions != 0) != (r.m_allActions != 0) || (m_allChangeActions != 0) != (r.m_allChangeActions != 0) ||
        (m_negated != 0) != (r.m_negated != 0) || !m_userRule.CompareRules(&r.m_userRule) ||
        !m_dateRule.CompareRules(&r.m_dateRule))
        return false;
    // Either flag selects the types itself; otherwise the ticks of the event
    // types count, a type beyond a mask's length being unticked.
    if (m_allActions || m_allChangeActions) return true;
    // Going through Ticked makes a rule without a mask equal to one whose mask is all zero.
    for (int type = kMOXEventTypeFirst; type <= kMOXEventTypeLast; ++type)
        if (Ticked(type) != r.Ticked(type)) return false;
    return true;
}

// ---------------------------------------------------------------------------
// CMOXStateHistoryMatchRule

CMOXStateHistoryMatchRule::CMOXStateHistoryMatchRule() : CMOXRule(kRuleStateHistoryMatch, 0, kCategoryItem) {}

CMOXStateHistoryMatchRule::~CMOXStateHistoryMatchRule() = default;

bool CMOXStateHistoryMatchRule::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXRule::WriteMembersToReqBuffer(buffer);
    m_stateRule.WriteMembersToReqBuffer(buffer);
    m_userRule.WriteMembersToReqBuffer(buffer);
    m_dateRule.WriteMembersToReqBuffer(buffer);
    return true;
}

bool CMOXStateHistoryMatchRule::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXRule::ReadMembersFromReqBuffer(buffer);
    ok = ReadEmbedded(buffer, m_stateRule) && ok;
    ok = ReadEmbedded(buffer, m_userRule) && ok;
    ok = ReadEmbedded(buffer, m_dateRule) && ok;
    return ok;
}

bool CMOXStateHistoryMatchRule::IsEventTypeIncludedInRule(MOXEventType type) {
    return type == kMOXEventAddedToRepository || type == kMOXEventStateChanged;
}

bool CMOXStateHistoryMatchRule::DoesEventPassRule(const CMOXEvent* event) const {
    if (!event || !IsEventTypeIncludedInRule(event->GetEventType())) return false;
    // An add has no state to test and goes straight on to user and date.
    if (event->GetEventType() == kMOXEventStateChanged) {
        const auto* changed = dynamic_cast<const CMOXEventStateChanged*>(event);
        // An event that has the type number but is not a CMOXEventStateChanged object has no state
        // ID to ask for, so it fails.
        if (!changed || !m_stateRule.DoesDataPassThisRule(changed->GetStateID())) return false;
    }
    return m_userRule.DoesDataPassThisRule(event->GetUserName()) &&
           m_dateRule.DoesDataPassThisRule(event->GetTimestamp());
}

void CMOXStateHistoryMatchRule::RemoveEventsNotPassingRule(CMOXEventList& events) const {
    RemoveFailing(*this, events);
}

CZQString CMOXStateHistoryMatchRule::GetSummaryText(const CZQString& fieldText, bool withTime) const {
    return GetSummaryText(fieldText, CMOXRuleNames(), withTime);
}

CZQString CMOXStateHistoryMatchRule::GetSummaryText(const CZQString&, const CMOXRuleNames& names, bool) const {
    std::string out = UserPhrase(m_userRule);
    out += " and has changed state to";
    out += m_stateRule.m_allItems ? std::string(" [<any signature required state>]")
                                  : Std(m_stateRule.GetSummaryText(CZQString(), names, false));
    out += " where date";
    out += DatePhrase(m_dateRule);
    return CZQString::fromUTF8(out.c_str());
}

bool CMOXStateHistoryMatchRule::SameSettings(const CMOXRule& o) const {
    const auto& r = static_cast<const CMOXStateHistoryMatchRule&>(o);
    return m_stateRule.CompareRules(&r.m_stateRule) && m_userRule.CompareRules(&r.m_userRule) &&
           m_dateRule.CompareRules(&r.m_dateRule);
}
