/*
 * Builds, copies, compares and serialises history events, and manages the list that owns them. An
 * int16 type decides everything about an event: the factory turns it into a class, the description
 * table is indexed by it, and the list writes it ahead of an event's members so that a reader can
 * choose the class before reading the rest. Cloning takes the same route, constructing by type and
 * then filling in the members. The list holds raw pointers at 1-based positions and deletes them
 * when emptied, so an event belongs to one list at a time. Appending clears the sorted flag, and
 * the order itself comes from the list's sort keys.
 */
#include "records/CMOXEvent.h"

#include <memory>

#include "records/CMOXEventKinds.h"
#include "records/MOXRecordCopy.h"
#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

// The row number is the event type, so rows may not be reordered or removed, and a new type needs
// its row at the matching position. Row 0 also serves types outside the table. A null second
// column means the short action text is already specific enough. Rows 17, 20 and 21 all read
// "Rename", and the second column tells branch, file and repository apart.
const MOXEventActionDescription sgEventActionDescription[42] = {
    {"Unknown", nullptr, "Unknown action"},
    {"Add", nullptr, "Added"},
    {"Add to branch", nullptr, "Added to branch"},
    {"Add from branch", nullptr, "Added from branch"},
    {"Check in", nullptr, "Checked in"},
    {"Rebase", nullptr, "Rebased"},
    {"Rebase with merge", nullptr, "Rebased with merge"},
    {"Promote", nullptr, "Promoted"},
    {"File version in label", nullptr, "File version in label"},
    {"Attach to %DFLS_L%", nullptr, "Attached to %DFLS_L%"},
    {"Remove", nullptr, "Removed file/repo"},
    {"Restore", nullptr, "Restored file/repo"},
    {"Promote to", nullptr, "Promoted to"},
    {"Promote from with merge", nullptr, "Promoted from with merge"},
    {"Promote from", nullptr, "Promoted from"},
    {"Share created", nullptr, "Share created"},
    {"Share broken", nullptr, "Share broken"},
    {"Rename", "Rename branch", "Renamed branch"},
    {"Remove", "Remove branch", "Removed branch"},
    {"Restore", "Restore branch", "Restored branch"},
    {"Rename", "Rename file", "Renamed file"},
    {"Rename", "Rename repository", "Renamed repo"},
    {"Destroy", "Destroy branch", "Destroyed branch"},
    {"Destroy", "Destroy file", "Destroyed file"},
    {"Destroy", "Destroy repository", "Destroyed repo"},
    {"Type change", "Branch type change", "Branch type changed"},
    {"Owner change", "Branch owner change", "Branch owner changed"},
    {"Rollback Rebase", nullptr, "Rollback Rebase"},
    {"Rollback Promote", nullptr, "Rollback Promote"},
    {"Rollback File", nullptr, "Rollback File"},
    {"Change custom field", nullptr, "Change custom field"},
    {"Change state", nullptr, "Change state"},
    {"UnLabel", nullptr, "Removed label from file"},
    {"Attach to %TCLS_L%", nullptr, "Attached to %TCLS_L%"},
    {"Attach to %RQLS_L%", nullptr, "Attached to %RQLS_L%"},
    {"Duplicate Changes", nullptr, "Duplicate Changes"},
    {"Move", "Move file", "Moved file"},
    {"Move", "Move repository", "Moved repo"},
    {"Attach to External", nullptr, "Attached to External"},
    {"Rollback Changes", nullptr, "Rollback Changes"},
    {"Export Repository", nullptr, "Export Repository"},
    {"Share removed", nullptr, "Share removed"},
};

namespace {

// Types can arrive from the wire as any int16, so this has to pass before a type is used as an
// index into the table.
bool InTable(int16_t type) { return type >= kMOXEventTypeFirst && type <= kMOXEventTypeLast; }

// Reduces a text comparison, which may return any negative or positive int, to the three values
// the list's sorting works with.
CompareResult Sign(int r) { return r < 0 ? kCompareLess : (r > 0 ? kCompareGreater : kCompareEqual); }

bool TextEquals(const CZQString& a, const CZQString& b, bool ignoreCase) {
    return ignoreCase ? a.Compare(b, true) == 0 : a == b;
}

}  // namespace

// A failed read still counts as success if the cursor moved: the date's bytes were consumed, so
// the fields after it can be read from there. Only a failure that consumed nothing is reported.
bool MOXReadDateTime(CZQReqBuffer& buffer, CVRBaseDateTime& value) {
    uint32_t before = buffer.GetCursor();
    if (value.ReadFromReqBuffer(buffer)) return true;
    return buffer.GetCursor() != before;
}

// The caller must already have read the type that precedes the event, since the class has to exist
// before its members can be read. A failed read deletes the partly filled event and gives null;
// otherwise the caller owns the result.
CMOXEvent* MOXReadTypedEvent(CZQReqBuffer& buffer, int16_t type) {
    std::unique_ptr<CMOXEvent> event(CMOXEvent::ConstructEventOfType(type));
    if (!event->ReadMembersFromReqBuffer(buffer)) return nullptr;
    return event.release();
}

// ---------------------------------------------------------------------------
// CMOXEvent

CMOXEvent::CMOXEvent() = default;

CMOXEvent::CMOXEvent(MOXEventType type, const CZQString& userName, uint32_t userID, const CZQString& comment,
                     const CVRBaseDateTime* timestamp, const CZQString& version, const CZQString& label)
    : m_eventType(type), m_userName(userName), m_userID(userID), m_version(version), m_comment(comment),
      m_label(label) {
    // A null timestamp leaves the member at its default value.
    if (timestamp != nullptr) m_timestamp = CVRDateTime(*timestamp);
}

CMOXEvent::~CMOXEvent() = default;

// The order here is the wire format and must match ReadMembersFromReqBuffer field for field. The
// type is part of the members, so in a list it appears twice: once as the prefix that selects the
// class and once here.
bool CMOXEvent::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<short>(m_eventType);
    buffer += m_userName;
    buffer += static_cast<unsigned int>(m_userID);
    buffer += m_timestamp;
    buffer += m_version;
    buffer += m_comment;
    buffer += m_label;
    buffer += m_changelistName;
    buffer += static_cast<unsigned int>(m_changelistID);
    return true;
}

// Every field is read even after one has failed, because each call stands to the left of "&& ok"
// and so is never short-circuited. Swapping the operands would skip the remaining reads after the
// first failure.
bool CMOXEvent::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    short type = 0;
    unsigned int u = 0;
    ok = buffer.GetDetail(&type) && ok;
    m_eventType = static_cast<MOXEventType>(type);
    ok = buffer.GetDetail(m_userName) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_userID = u;
    ok = MOXReadDateTime(buffer, m_timestamp) && ok;
    ok = buffer.GetDetail(m_version) && ok;
    ok = buffer.GetDetail(m_comment) && ok;
    ok = buffer.GetDetail(m_label) && ok;
    ok = buffer.GetDetail(m_changelistName) && ok;
    // Clears the user ID left over from the earlier read, so that a failed read which leaves u
    // untouched cannot pass it on as the changelist ID.
    u = 0;
    ok = buffer.GetDetail(&u) && ok;
    m_changelistID = u;
    return ok;
}

void CMOXEvent::GetDetailedEventDescription(CZQString& out) const { out = ActionText(); }

// The base event ignores these three values, so calling the setters on it has no effect.
void CMOXEvent::SetBranchName(const CZQString&) {}
void CMOXEvent::SetBranchVersion(const CZQString&) {}
void CMOXEvent::SetBranchAction(uint32_t) {}

// A type outside the table gives "Unknown". For type 20 the result is "Rename file" when specific
// is set and "Rename" otherwise; for type 4 it is "Check in" both ways, as that row has no
// specific name.
const char* CMOXEvent::GetBasicDescription(MOXEventType type, bool specific) {
    if (!InTable(type)) return sgEventActionDescription[0].action;
    const MOXEventActionDescription& row = sgEventActionDescription[type];
    if (specific && row.specificName != nullptr) return row.specificName;
    return row.action;
}

const char* CMOXEvent::GetFilterDescription(MOXEventType type) {
    return sgEventActionDescription[InTable(type) ? type : 0].filterDescription;
}

// Never returns null, and the caller owns the result. A type without a case becomes a plain
// CMOXEvent, which reads and writes just the common fields. A new event class needs a case here,
// or reading and cloning will produce the base class instead.
CMOXEvent* CMOXEvent::ConstructEventOfType(int16_t type) {
    switch (type) {
        case kMOXEventAddedToRepository: return new CMOXEventAddedToRepository();
        case kMOXEventAddedToBranch: return new CMOXEventAddedToBranch();
        case kMOXEventAddedFromBranch: return new CMOXEventAddedFromBranch();
        case kMOXEventCheckedIn: return new CMOXEventCheckedIn();
        case kMOXEventRebased: return new CMOXEventRebased();
        case kMOXEventRebasedWithMerge: return new CMOXEventRebasedWithMerge();
        case kMOXEventPromoted: return new CMOXEventPromoted();
        case kMOXEventLabeled: return new CMOXEventLabeled();
        case kMOXEventAttachedToDefect: return new CMOXEventAttachedToDefect();
        case kMOXEventDeleted: return new CMOXEventDeleted();
        case kMOXEventUndeleted: return new CMOXEventUndeleted();
        case kMOXEventPromotedToBranch: return new CMOXEventPromotedToBranch();
        case kMOXEventPromotedFromBranchWithMerge: return new CMOXEventPromotedFromBranchWithMerge();
        case kMOXEventPromotedFromBranchWithoutMerge: return new CMOXEventPromotedFromBranchWithoutMerge();
        case kMOXEventSharedFile: return new CMOXEventSharedFile();
        case kMOXEventBreakSharedFile: return new CMOXEventBreakSharedFile();
        case kMOXEventBranchRenamed: return new CMOXEventBranchRenamed();
        case kMOXEventBranchRemoved: return new CMOXEventBranchRemoved();
        case kMOXEventBranchRestored: return new CMOXEventBranchRestored();
        case kMOXEventFileRenamed: return new CMOXEventFileRenamed();
        case kMOXEventRepoRenamed: return new CMOXEventRepoRenamed();
        case kMOXEventBranchDestroyed: return new CMOXEventBranchDestroyed();
        case kMOXEventFileDestroyed: return new CMOXEventFileDestroyed();
        case kMOXEventRepoDestroyed: return new CMOXEventRepoDestroyed();
        case kMOXEventBranchTypeChange: return new CMOXEventBranchTypeChange();
        case kMOXEventBranchOwnerChange: return new CMOXEventBranchOwnerChange();
        case kMOXEventRollbackRebase: return new CMOXEventRollbackRebase();
        case kMOXEventRollbackPromote: return new CMOXEventRollbackPromote();
        case kMOXEventRollbackFile: return new CMOXEventRollbackFile();
        case kMOXEventCustomFieldChanged: return new CMOXEventCustomFieldChanged();
        case kMOXEventStateChanged: return new CMOXEventStateChanged();
        case kMOXEventUnLabeled: return new CMOXEventUnLabeled();
        case kMOXEventAttachedToTestCase: return new CMOXEventAttachedToTestCase();
        case kMOXEventAttachedToRequirement: return new CMOXEventAttachedToRequirement();
        case kMOXEventDuplicateChanges: return new CMOXEventDuplicateChanges();
        case kMOXEventFileMoved: return new CMOXEventFileMoved();
        case kMOXEventRepoMoved: return new CMOXEventRepoMoved();
        case kMOXEventAttachedToExternal: return new CMOXEventAttachedToExternal();
        case kMOXEventRollbackChanges: return new CMOXEventRollbackChanges();
        case kMOXEventExportRepositoryToMainline: return new CMOXEventExportRepositoryToMainline();
        case kMOXEventRemoveSharedFile: return new CMOXEventRemoveSharedFile();
        default: return new CMOXEvent();
    }
}

void CMOXEvent::CopyThroughBuffer(const CMOXEvent& other) {
    MOXRecordCopy::CopyMembers(other, *this);
}

// The class of the copy follows m_eventType, not the dynamic class of this object, so the two must
// agree for the copy to carry the subclass's fields. The caller owns the copy.
CMOXEvent* CMOXEvent::Clone() const {
    std::unique_ptr<CMOXEvent> copy(ConstructEventOfType(m_eventType));
    copy->CopyThroughBuffer(*this);
    return copy.release();
}

// Events of different types may be different classes with different fields, so a mismatch leaves
// this event unchanged. The caller gets no sign of it.
void CMOXEvent::CopyFrom(const CMOXEvent& other) {
    if (&other == this || other.m_eventType != m_eventType) return;
    CopyThroughBuffer(other);
}

// Bit n-1 of the mask answers for type n. Type 4 (check in) shifts by 3 and finds a 1; type 2 (add
// to branch) shifts by 1 and finds a 0. The set bits are types 1, 3 to 7, 13, 14, 27 to 29 and 35.
// The range check keeps the shift from going negative or past the mask, and a type above 35 needs
// both the limit and the mask extended. The constant must stay 64 bits wide, because type 35 uses
// bit 34.
bool CMOXEvent::IsFileChangingType(int16_t type) {
    if (type < 1 || type > 35) return false;
    return ((0x41C00307DULL >> (type - 1)) & 1) != 0;
}

namespace {

// A rollback of changes is judged by the event it resolved to, if it has one. Only one level is
// unwrapped. Without a resolution event the rollback keeps its own type, which lies above the
// mask's range and so counts as no file change.
int16_t EffectiveType(const CMOXEvent& event) {
    if (event.GetEventType() == kMOXEventRollbackChanges) {
        auto* rollback = dynamic_cast<const CMOXEventRollbackChanges*>(&event);
        if (rollback != nullptr && rollback->GetResolutionEvent() != nullptr)
            return rollback->GetResolutionEvent()->GetEventType();
    }
    return event.GetEventType();
}

}  // namespace

bool CMOXEvent::EventTypeCausesFileChange() const { return IsFileChangingType(EffectiveType(*this)); }

// Removing and restoring produce a new version although they do not count as a file change, so
// this is true for every event that passes EventTypeCausesFileChange and for those two besides.
bool CMOXEvent::EventTypeCausesNewVersion() const {
    int16_t type = EffectiveType(*this);
    return IsFileChangingType(type) || type == kMOXEventDeleted || type == kMOXEventUndeleted;
}

// ---------------------------------------------------------------------------
// CMOXEventList

CMOXEventList::CMOXEventList() = default;

CMOXEventList::~CMOXEventList() { EmptyListAndDeleteContents(); }

uint16_t CMOXEventList::GetGrowSize() const { return 5; }

// A null event sorts before a real one, and an unknown key makes all events equal, which leaves
// the decision to the tie-breaks in Compare.
CompareResult CMOXEventList::CompareItemsBy(int key, const CMOXEvent* a, const CMOXEvent* b) {
    if (a == nullptr || b == nullptr) return a == b ? kCompareEqual : (a == nullptr ? kCompareLess : kCompareGreater);
    switch (key) {
        case kKeyType:
            return CompareLongIntegers(a->GetEventType(), b->GetEventType());
        case kKeyUserName:
            return Sign(a->GetUserName().Compare(b->GetUserName(), true));
        case kKeyVersion:
            // Versions are compared as numbers, so "10" comes after "9"; as text it would come
            // before.
            return CompareLongIntegers(a->GetVersion().AtoI(), b->GetVersion().AtoI());
        case kKeyTimestamp:
            return CompareDates(a->GetTimestamp(), b->GetTimestamp(), true);
        case kKeyComment:
            return Sign(a->GetComment().Compare(b->GetComment(), true));
        case kKeyRecordID:
            return CompareULongIntegers(a->GetDBRecordID(), b->GetDBRecordID());
        default:
            return kCompareEqual;
    }
}

// Ties are settled by the secondary key, or by timestamp if none is set and the primary key was
// not already the timestamp, then by record ID and finally by type. Descending order reverses the
// final result, tie-breaks included. Null events return before that step and so stay first in both
// directions.
CompareResult CMOXEventList::Compare(void* a, void* b) const {
    const CMOXEvent* ea = static_cast<const CMOXEvent*>(a);
    const CMOXEvent* eb = static_cast<const CMOXEvent*>(b);
    if (ea == nullptr || eb == nullptr) return ea == eb ? kCompareEqual : (ea == nullptr ? kCompareLess : kCompareGreater);
    CompareResult r = CompareItemsBy(m_primaryKey, ea, eb);
    if (r == kCompareEqual) {
        if (m_secondaryKey != kKeyNone)
            r = CompareItemsBy(m_secondaryKey, ea, eb);
        else if (m_primaryKey != kKeyTimestamp)
            r = CompareDates(ea->GetTimestamp(), eb->GetTimestamp(), true);
    }
    if (r == kCompareEqual) r = CompareULongIntegers(ea->GetDBRecordID(), eb->GetDBRecordID());
    if (r == kCompareEqual) r = CompareLongIntegers(ea->GetEventType(), eb->GetEventType());
    if (m_sortOrder == kDescending) r = OppositeCompareResult(r);
    return r;
}

// The events are deleted first and their slots dropped afterwards in one call, whose arguments are
// a count and then a start position. The countdown suits the unsigned index: it ends at 0, and an
// empty list never enters the loop.
void CMOXEventList::EmptyListAndDeleteContents() {
    for (uint32_t i = m_itemCount; i >= 1; --i) delete FetchMOXEventAt(i);
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

// Takes ownership of the event. InsertItemsAt expects an array of item pointers, hence the address
// of a local one. An event added at the end may break the order, so the sorted flag is cleared.
void CMOXEventList::AppendOwned(CMOXEvent* event) {
    void* p = event;
    InsertItemsAt(1, index_Last, &p);
    m_isSorted = false;
}

bool CMOXEventList::AddMOXEventToList(CMOXEvent* event, bool sorted) {
    if (event == nullptr) return false;
    uint32_t before = m_itemCount;
    if (sorted)
        Insert(event);
    else
        AppendOwned(event);
    // Comparing counts reveals an insertion that did not take place, whichever branch was used.
    return m_itemCount == before + 1;
}

// Positions run from 1 to the item count. Position 0 and anything past the end give null, so
// callers can probe without checking the range first.
CMOXEvent* CMOXEventList::FetchMOXEventAt(uint32_t index) const {
    if (index < 1 || index > m_itemCount) return nullptr;
    return static_cast<CMOXEvent*>(At(index));
}

// Two events are the same if type, timestamp, version, user name and label agree. Record ID and
// comment are left out, so events differing only in those count as duplicates.
bool CMOXEventList::IsMOXEventAlreadyInList(const CMOXEvent* event) const {
    if (event == nullptr) return false;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXEvent* e = FetchMOXEventAt(i);
        if (e == nullptr) continue;
        if (e->GetEventType() == event->GetEventType() &&
            CompareDates(e->GetTimestamp(), event->GetTimestamp(), true) == kCompareEqual &&
            e->GetVersion() == event->GetVersion() && e->GetUserName() == event->GetUserName() &&
            e->GetLabel() == event->GetLabel())
            return true;
    }
    return false;
}

void CMOXEventList::CopyFrom(const CMOXEventList& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyWhole(other, *this);
}

bool CMOXEventList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    bool ok = true;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXEvent* e = FetchMOXEventAt(i);
        if (e == nullptr) {
            // Keep the count honest: an empty event stands in for the slot.
            CMOXEvent empty;
            buffer += static_cast<short>(kMOXEventUnknown);
            empty.WriteMembersToReqBuffer(buffer);
            ok = false;
            continue;
        }
        // The prefix must come first: ReadFromReqBuffer uses it to construct the right class
        // before it reads any member.
        buffer += static_cast<short>(e->GetEventType());
        e->WriteMembersToReqBuffer(buffer);
    }
    return ok;
}

bool CMOXEventList::WriteToReqBuffer(const CMOXEventList* list, CZQReqBuffer& buffer) {
    return MOXWire::WriteListOrAbsent(list, buffer);
}

// The old contents are gone even when reading fails. A failure partway returns false and leaves
// the events read so far in the list. Events keep their wire order and are not sorted.
bool CMOXEventList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    int count = 0;
    // Negative counts are turned away before the conversion to unsigned, where -1 would become
    // 4294967295 events to read.
    if (!buffer.GetDetail(&count) || count < 0) return false;
    uint32_t n = static_cast<uint32_t>(count);
    // Each event takes its int16 type and at least the common fields.
    EnsureSpaceForAdditionalItems(MOXWire::BoundCount(buffer, n, 2 + CMOXEvent::kMinWireSize));
    for (uint32_t i = 0; i < n; ++i) {
        short type = 0;
        if (!buffer.GetDetail(&type)) return false;
        CMOXEvent* event = MOXReadTypedEvent(buffer, type);
        if (event == nullptr) return false;
        AppendOwned(event);
    }
    return true;
}

// Makes clones whose listed IDs are reset to kNoID, leaving the events in the other list
// untouched.
void CMOXEventList::CopyFromForExport(const CMOXEventList& other) {
    if (&other == this) return;
    EmptyListAndDeleteContents();
    EnsureSpaceForAdditionalItems(other.GetCount());
    for (uint32_t i = 1; i <= other.GetCount(); ++i) {
        const CMOXEvent* source = other.FetchMOXEventAt(i);
        if (source == nullptr) break;
        std::unique_ptr<CMOXEvent> copy(source->Clone());
        copy->SetChangelistID(CMOXEvent::kNoID);
        CMOXEvent* target = copy.get();
        if (copy->GetEventType() == kMOXEventRollbackChanges) {
            auto* rollback = dynamic_cast<CMOXEventRollbackChanges*>(copy.get());
            if (rollback != nullptr) {
                rollback->SetOriginalChangelistID(CMOXEvent::kNoID);
                // The type-specific IDs sit in the resolution event, so the switch below works on
                // that instead of the rollback. It remains owned by the rollback and may be null,
                // which is why target is tested first.
                target = rollback->GetResolutionEvent();
            }
        }
        if (target != nullptr) {
            switch (target->GetEventType()) {
                case kMOXEventDeleted:
                    if (auto* e = dynamic_cast<CMOXEventDeleted*>(target)) e->SetRemovalID(CMOXEvent::kNoID);
                    break;
                case kMOXEventDuplicateChanges:
                    if (auto* e = dynamic_cast<CMOXEventDuplicateChanges*>(target))
                        e->SetSourceBranchID(CMOXEvent::kNoID);
                    break;
                case kMOXEventFileMoved:
                case kMOXEventRepoMoved:
                    // File and repository moves share this base class, so one cast serves both
                    // types.
                    if (auto* e = dynamic_cast<CMOXEventMoved*>(target))
                        e->SetIDs(CMOXEvent::kNoID, CMOXEvent::kNoID, CMOXEvent::kNoID);
                    break;
                default:
                    break;
            }
        }
        AppendOwned(copy.release());
    }
}

// Each event is checked against this list as it grows, so two equal events in the other list add
// only one clone. The other list keeps its own events. Every check scans the whole list, so the
// cost grows with the product of both sizes.
void CMOXEventList::MergeFrom(const CMOXEventList& other, bool sort) {
    uint32_t n = other.GetCount();
    for (uint32_t i = 1; i <= n; ++i) {
        const CMOXEvent* e = other.FetchMOXEventAt(i);
        if (e == nullptr || IsMOXEventAlreadyInList(e)) continue;
        AppendOwned(e->Clone());
    }
    if (sort) Sort();
}

// Moves the pointers without copying. Given itself, the loop would append to the list it is
// walking and never reach the end, hence the first check.
void CMOXEventList::StealEventsFromList(CMOXEventList& other) {
    if (&other == this) return;
    EnsureSpaceForAdditionalItems(other.GetCount());
    for (uint32_t i = 1; i <= other.GetCount(); ++i) {
        CMOXEvent* e = other.FetchMOXEventAt(i);
        if (e != nullptr) AppendOwned(e);
    }
    // Only the slots are dropped here. EmptyListAndDeleteContents would delete the events this
    // list has just taken over.
    if (other.GetCount() > 0) other.RemoveItemsAt(other.GetCount(), 1);
}

// Requesting kMOXEventUnknown matches any event. A stored kMOXEventPromoted also satisfies a
// request for one of the three narrower promotion types, but not the reverse: requesting
// kMOXEventPromoted does not find a stored kMOXEventPromotedToBranch.
bool CMOXEventList::MatchesByType(MOXEventType requested, const CMOXEvent* event) {
    if (event == nullptr) return false;
    if (requested == kMOXEventUnknown) return true;
    MOXEventType type = event->GetEventType();
    if (type == requested) return true;
    return type == kMOXEventPromoted &&
           (requested == kMOXEventPromotedToBranch || requested == kMOXEventPromotedFromBranchWithMerge ||
            requested == kMOXEventPromotedFromBranchWithoutMerge);
}

// The position is a cursor the caller passes back unchanged to continue; 0 and 1 both start at the
// front. With five events and a match at 2 it becomes 3, and once nothing more matches it becomes
// 6, so further calls return null at once. It is 64 bits wide so that count plus one cannot wrap
// to 0 and restart the search.
CMOXEvent* CMOXEventList::FindNextEventByType(MOXEventType type, uint64_t& position) const {
    if (position > m_itemCount) return nullptr;
    for (uint64_t i = position < 1 ? 1 : position; i <= m_itemCount; ++i) {
        CMOXEvent* e = FetchMOXEventAt(static_cast<uint32_t>(i));
        if (MatchesByType(type, e)) {
            position = i + 1;
            return e;
        }
    }
    position = uint64_t(m_itemCount) + 1;
    return nullptr;
}

CMOXEvent* CMOXEventList::FindNextEventByTypeForVersion(MOXEventType type, const CZQString& version,
                                                        uint64_t& position) const {
    if (position > m_itemCount) return nullptr;
    for (uint64_t i = position < 1 ? 1 : position; i <= m_itemCount; ++i) {
        CMOXEvent* e = FetchMOXEventAt(static_cast<uint32_t>(i));
        if (e == nullptr || e->GetVersion() != version) continue;
        MOXEventType t = e->GetEventType();
        // Promotions widen in the opposite direction from MatchesByType: requesting
        // kMOXEventPromoted accepts the three narrower types, while a request for a narrower type
        // needs an exact match. The two tests are therefore not interchangeable.
        bool match = type == kMOXEventUnknown || t == type ||
                     (type == kMOXEventPromoted &&
                      (t == kMOXEventPromotedToBranch || t == kMOXEventPromotedFromBranchWithMerge ||
                       t == kMOXEventPromotedFromBranchWithoutMerge));
        if (match) {
            position = i + 1;
            return e;
        }
    }
    position = uint64_t(m_itemCount) + 1;
    return nullptr;
}

bool CMOXEventList::DoesEventTypeExistInList(MOXEventType type) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i)
        if (MatchesByType(type, FetchMOXEventAt(i))) return true;
    return false;
}

bool CMOXEventList::FindEventTextByEventType(MOXEventType type, const CZQString& text, bool caseSensitive) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXEvent* e = FetchMOXEventAt(i);
        // Find takes an ignore-case flag, so the caller's flag is negated. A hit at the very start
        // has position 0 and must count, hence the comparison with >= 0.
        if (MatchesByType(type, e) && e->GetComment().Find(text, 0, !caseSensitive) >= 0) return true;
    }
    return false;
}

bool CMOXEventList::FindEventByLabelText(MOXEventType type, const CZQString& label, bool caseSensitive) const {
    return FetchEventByLabelText(type, label, caseSensitive) != nullptr;
}

// The whole label must be equal, unlike the substring search in comments. The first match in list
// order is returned and stays owned by the list.
CMOXEvent* CMOXEventList::FetchEventByLabelText(MOXEventType type, const CZQString& label, bool caseSensitive) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXEvent* e = FetchMOXEventAt(i);
        if (MatchesByType(type, e) && TextEquals(e->GetLabel(), label, !caseSensitive)) return e;
    }
    return nullptr;
}

// The flag has the opposite sense to caseSensitive in the neighbouring searches, and the event
// type plays no part.
CMOXEvent* CMOXEventList::FetchNonConstMOXEventByLabel(const CZQString& label, bool ignoreCase) {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXEvent* e = FetchMOXEventAt(i);
        if (e == nullptr) break;
        if (TextEquals(e->GetLabel(), label, ignoreCase)) return e;
    }
    return nullptr;
}

CMOXEvent* CMOXEventList::FindMOXEventByRecordID(uint32_t id) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXEvent* e = FetchMOXEventAt(i);
        if (e != nullptr && e->GetDBRecordID() == id) return e;
    }
    return nullptr;
}

// Keeps only destroyed-file and destroyed-repository events whose name matches, ignoring case;
// destroyed-branch events and empty slots go too. Walking from the end matters because a removal
// shifts later events down: dropping 3 of 5 moves 4 and 5, which have already been visited.
void CMOXEventList::RemoveEventsNotRelatedToDestroyedFileOrRepo(const CZQString& name) {
    for (uint32_t i = m_itemCount; i >= 1; --i) {
        CMOXEvent* e = FetchMOXEventAt(i);
        if (e != nullptr &&
            (e->GetEventType() == kMOXEventFileDestroyed || e->GetEventType() == kMOXEventRepoDestroyed)) {
            auto* destroyed = dynamic_cast<CMOXEventDestroyed*>(e);
            if (destroyed != nullptr && destroyed->GetDestroyedName().Compare(name, true) == 0) continue;
        }
        // The event is deleted separately because removing the slot drops only the pointer.
        delete e;
        RemoveItemsAt(1, i);
    }
}
