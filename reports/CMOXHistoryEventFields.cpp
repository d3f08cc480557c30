/*
 * Picks out event fields that exist only for certain kinds of event, so that a report column can
 * show a value or stay blank. Most lookups test both the event's class and its type number,
 * because one class serves several types and its fields mean different things among them. The
 * field pointers they return refer to what the event's getters return, not to copies, so use them
 * only while the event exists. TrackerItemNumber is different, as it points to storage supplied by
 * the caller.
 */
#include "reports/CMOXHistoryEventFields.h"

#include <initializer_list>

#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventKinds.h"

namespace MOXHistoryEventFields {
namespace {

bool IsOneOf(MOXEventType type, std::initializer_list<int> types) {
    for (int t : types)
        if (type == t) return true;
    return false;
}

const CMOXEventAddedFromBranch* FromBranch(const CMOXEvent& event) {
    return dynamic_cast<const CMOXEventAddedFromBranch*>(&event);
}

}  // namespace

// Type 12 is left out although its class has a branch name too: there the name is the target, and
// DestinationBranch returns it.
const CZQString* SourceBranch(const CMOXEvent& e) {
    const auto* from = FromBranch(e);
    return from && IsOneOf(e.GetEventType(), {3, 5, 6, 13, 14, 35}) ? &from->GetBranchName() : nullptr;
}

const CZQString* DestinationBranch(const CMOXEvent& e) {
    // This type has a class of its own, so it needs its own cast. The other destination type
    // shares the class that SourceBranch reads.
    if (e.GetEventType() == kMOXEventAddedToBranch) {
        const auto* to = dynamic_cast<const CMOXEventAddedToBranch*>(&e);
        return to ? &to->GetBranchName() : nullptr;
    }
    const auto* from = FromBranch(e);
    return from && e.GetEventType() == kMOXEventPromotedToBranch ? &from->GetBranchName() : nullptr;
}

// Unlike the branch name, the version is given for both directions, so type 12 is in this list.
const CZQString* BranchVersion(const CMOXEvent& e) {
    const auto* from = FromBranch(e);
    return from && IsOneOf(e.GetEventType(), {3, 5, 6, 12, 13, 14, 35}) ? &from->GetBranchVersion() : nullptr;
}

const CZQString* StateName(const CMOXEvent& e) {
    const auto* state = dynamic_cast<const CMOXEventStateChanged*>(&e);
    return state && e.GetEventType() == kMOXEventStateChanged ? &state->GetStateName() : nullptr;
}

const CZQString* ShareName(const CMOXEvent& e) {
    const auto* share = dynamic_cast<const CMOXEventSharedFile*>(&e);
    return share && IsOneOf(e.GetEventType(), {15, 16, 41}) ? &share->GetSharePath() : nullptr;
}

// The number is read out of the event's comments as a new string, so it needs storage that
// outlives the call. On a null result storage is left untouched; otherwise the pointer is non-null
// even if the text is empty.
const CZQString* TrackerItemNumber(const CMOXEvent& e, CZQString& storage) {
    const auto* attached = dynamic_cast<const CMOXEventAttachedToBrindel*>(&e);
    if (!attached || !IsOneOf(e.GetEventType(), {9, 33, 34})) return nullptr;
    storage = attached->ReadZQItemNumberFromComments();
    return &storage;
}

// The class alone decides here, with no type check. Null can mean another kind of event, no new
// values, or a change that lacks this field.
const CMOXCustomFieldValue* CustomFieldValue(const CMOXEvent& e, uint32_t fieldID) {
    const auto* change = dynamic_cast<const CMOXEventCustomFieldChanged*>(&e);
    const CMOXCustomFieldValueList* values = change ? change->GetNewValues() : nullptr;
    return values ? values->FindCustomFieldValueWithFieldID(fieldID) : nullptr;
}

CZQString ShortDateTime(const CMOXEvent& event) {
    CZQString out;
    if (event.GetTimestamp().IsDateTimeSet()) event.GetTimestamp().GetShortDateTimeLocal(out);
    return out;
}

CZQString Escaped(const CZQString& text) {
    // XtoE changes the string in place, so it works on a copy.
    CZQString out(text);
    out.XtoE();
    return out;
}

}  // namespace MOXHistoryEventFields
