/*
 * Implements the event kinds that carry more than the common fields: their wire form, their
 * descriptions and the data kept inside their comments. Each write and read here starts with the
 * base class's and then handles the kind's own fields in one fixed order, so a change to one side
 * needs the same change on the other. Descriptions come either from a format cut at the
 * description limit or from the type's action text with a detail appended. The attach kinds parse
 * values back out of the comment text, and a rollback of changes owns a whole second event, which
 * it reads, writes and describes by calling that event's own methods.
 */
#include "records/CMOXEventKinds.h"

#include <cstring>
#include <memory>

#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/MOX_Constants.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Formats into out and keeps at most the description limit of bytes.
template <typename... Args>
void FormatLimited(CZQString& out, const char* format, Args... args) {
    // The limit is passed to Format and then applied again in bytes, so out ends up within 1024
    // bytes however long the names are. The arguments go to a printf-like format, so their number
    // and types must match the text.
    out.Format(CMOXEvent::kDescriptionLimit, format, args...);
    out.TruncateAfterByte(CMOXEvent::kDescriptionLimit);
}

// Gives the formats a C string for %s; the pointer belongs to the string and must not outlive it.
const char* Text(const CZQString& s) { return s.GetSafeStringPtr(); }

bool ReadU32(CZQReqBuffer& buffer, uint32_t& out) {
    unsigned int u = 0;
    // GetDetail fills an unsigned int, so the value goes through a local of that type. out is
    // assigned even when the read failed; the result tells whether the value counts.
    bool ok = buffer.GetDetail(&u);
    out = u;
    return ok;
}

// The text after the first occurrence of key up to the next terminator (to
// the end when none follows); found is false when the key is absent.
CZQString ValueAfterKey(const CZQString& text, const char* key, const char* terminator, bool* found = nullptr) {
    // For "Number: 42; RecordID: 7;" with key "RecordID: " and terminator ";", the key is found at
    // 12, the value starts at 22, the terminator is met at 23, and the result is "7".
    CZQString out;
    const char* data = text.GetSafeStringPtr();
    uint32_t length = text.GetLength();
    int at = text.Find(CZQString(key));
    // Lets the caller tell an absent key from a key with nothing after it; both give an empty
    // text.
    if (found != nullptr) *found = at >= 0;
    if (at < 0) return out;
    uint32_t start = static_cast<uint32_t>(at) + static_cast<uint32_t>(std::strlen(key));
    if (start > length) return out;
    uint32_t end = length;
    size_t termLength = std::strlen(terminator);
    // The bound keeps the comparison inside the text when fewer bytes remain than the terminator
    // has. With no match, end stays at the text's length.
    for (uint32_t i = start; i + termLength <= length; ++i) {
        if (std::memcmp(data + i, terminator, termLength) == 0) {
            end = i;
            break;
        }
    }
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(data + start), end - start);
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// 2: added to branch

CMOXEventAddedToBranch::CMOXEventAddedToBranch() : CMOXEvent(kMOXEventAddedToBranch) {}

bool CMOXEventAddedToBranch::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEvent::WriteMembersToReqBuffer(buffer);
    buffer += m_branchName;
    buffer += static_cast<unsigned int>(m_branchID);
    return true;
}

bool CMOXEventAddedToBranch::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // The read stands left of "&& ok" here and in the reads below, so it runs even after an
    // earlier failure. Written the other way round, a short buffer would leave old values in the
    // later fields.
    bool ok = CMOXEvent::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(m_branchName) && ok;
    ok = ReadU32(buffer, m_branchID) && ok;
    return ok;
}

void CMOXEventAddedToBranch::GetDetailedEventDescription(CZQString& out) const {
    FormatLimited(out, "Added to branch %s", Text(m_branchName));
}

// ---------------------------------------------------------------------------
// 3 and the kinds that share its fields

CMOXEventAddedFromBranch::CMOXEventAddedFromBranch() : CMOXEvent(kMOXEventAddedFromBranch) {}

// The timestamp is a reference here, so the event gets a set time from its caller; the base class
// would also take null and leave it unset. The label stays empty.
CMOXEventAddedFromBranch::CMOXEventAddedFromBranch(const CZQString& userName, uint32_t userID,
                                                   const CZQString& comment, const CVRBaseDateTime& timestamp,
                                                   const CZQString& version, const CZQString& branchName,
                                                   const CZQString& branchVersion)
    : CMOXEvent(kMOXEventAddedFromBranch, userName, userID, comment, &timestamp, version, CZQString()),
      m_branchName(branchName), m_branchVersion(branchVersion) {}

bool CMOXEventAddedFromBranch::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEvent::WriteMembersToReqBuffer(buffer);
    buffer += m_branchName;
    buffer += m_branchVersion;
    return true;
}

bool CMOXEventAddedFromBranch::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXEvent::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(m_branchName) && ok;
    ok = buffer.GetDetail(m_branchVersion) && ok;
    return ok;
}

void CMOXEventAddedFromBranch::GetDetailedEventDescription(CZQString& out) const {
    // Texts for type 3, and for a type the switch does not list. The choice follows the stored
    // type, not the class, so SetEventType changes the wording.
    const char* plain = "Added from branch %s";
    const char* withVersion = "Added from branch %s, Branch version %s";
    // Each case must set both texts: plain takes the branch name, withVersion the name and then
    // the version, in that order. Type 6 with branch "dev" and version "4" gives "Rebased from
    // branch dev with merge, version 4"; without a version it gives "Rebased from branch dev with
    // merge".
    switch (m_eventType) {
        case kMOXEventRebased:
            plain = "Rebased from branch %s";
            withVersion = "Rebased from branch %s, version %s";
            break;
        case kMOXEventRebasedWithMerge:
            plain = "Rebased from branch %s with merge";
            withVersion = "Rebased from branch %s with merge, version %s";
            break;
        case kMOXEventPromotedToBranch:
            plain = "Promoted to branch %s";
            withVersion = "Promoted to branch %s, version %s";
            break;
        case kMOXEventPromotedFromBranchWithMerge:
            plain = "Promoted from branch %s with merge";
            withVersion = "Promoted from branch %s with merge, version %s";
            break;
        case kMOXEventPromotedFromBranchWithoutMerge:
            plain = "Promoted from branch %s";
            withVersion = "Promoted from branch %s, version %s";
            break;
        case kMOXEventDuplicateChanges:
            plain = "Duplicated changes from branch %s";
            withVersion = "Duplicated changes from branch %s, Branch version %s";
            break;
        default:
            break;
    }
    if (m_branchVersion.IsEmpty())
        FormatLimited(out, plain, Text(m_branchName));
    else
        FormatLimited(out, withVersion, Text(m_branchName), Text(m_branchVersion));
}

void CMOXEventRollbackFile::GetDetailedEventDescription(CZQString& out) const {
    // m_branchVersion holds the version the file went back to; the common m_version is not used in
    // this text.
    FormatLimited(out, "File rolled back to version %s", Text(m_branchVersion));
}

bool CMOXEventDuplicateChanges::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEventAddedFromBranch::WriteMembersToReqBuffer(buffer);
    // The source branch id follows the branch name and version, so the bytes up to here have the
    // layout of the other branch events.
    buffer += static_cast<unsigned int>(m_sourceBranchID);
    return true;
}

bool CMOXEventDuplicateChanges::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXEventAddedFromBranch::ReadMembersFromReqBuffer(buffer);
    // The inherited read has consumed the common fields, the branch name and the branch version;
    // the id is what remains.
    ok = ReadU32(buffer, m_sourceBranchID) && ok;
    return ok;
}

// ---------------------------------------------------------------------------
// 8, 32: label events

void CMOXEventLabeled::GetDetailedEventDescription(CZQString& out) const {
    FormatLimited(out, "Labeled \"%s\"", Text(m_label));
}

void CMOXEventUnLabeled::GetDetailedEventDescription(CZQString& out) const {
    FormatLimited(out, "UnLabeled \"%s\"", Text(m_label));
}

// ---------------------------------------------------------------------------
// 9, 33, 34: issue-tracker attach events

bool CMOXEventAttachedToBrindel::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEvent::WriteMembersToReqBuffer(buffer);
    // The project UUID is the one tracker value with a wire field of its own; record id, number
    // and server data travel inside the comment.
    buffer += m_projectUUID;
    return true;
}

bool CMOXEventAttachedToBrindel::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXEvent::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(m_projectUUID) && ok;
    return ok;
}

void CMOXEventAttachedToBrindel::ReadZQItemIDFromComments(uint32_t& id) const {
    bool found = false;
    // A comment with "RecordID: 57;" gives 57. Without the key the id becomes kNoID, which differs
    // from a number that was found and happens to be 0.
    CZQString value = ValueAfterKey(m_comment, "RecordID: ", ";", &found);
    id = found ? static_cast<uint32_t>(value.AtoI()) : kNoID;
}

CZQString CMOXEventAttachedToBrindel::ReadZQItemNumberFromComments() const {
    // The number is returned as text, and is empty when the comment has no such key.
    return ValueAfterKey(m_comment, "Number: ", ";");
}

void CMOXEventAttachedToBrindel::ReadZQDBConfigFromComments(CMOXZQDatabaseConfiguration*& config) const {
    // A null pointer gets a new configuration, which the caller then owns. A configuration passed
    // in is reused, and the fields set below are overwritten even where the comment has no value
    // for them.
    if (config == nullptr) config = new CMOXZQDatabaseConfiguration();
    CZQString address = ValueAfterKey(m_comment, "Server Address: ", ";");
    CZQString port = ValueAfterKey(m_comment, "Server Port: ", ";");
    // This key has no space at its end, unlike the others, so "Database Name:x" and "Database
    // Name: x" both match; the trim then removes the leading space.
    CZQString database = ValueAfterKey(m_comment, "Database Name:", ";");
    database.TrimLeftAscii(" ");
    config->SetZQServerIP(address);
    // A missing port becomes 0 without going through AtoI.
    config->SetZQServerPort(port.IsEmpty() ? 0 : port.AtoI());
    config->SetZQDatabaseName(database);
    // No database id is read from the comment, so an id left in a reused configuration is replaced
    // by "none".
    config->SetZQDatabaseID(kNoID);
    // Comes from the event's own field, not from the comment.
    config->SetZQProjectUUID(m_projectUUID);
}

void CMOXEventAttachedToBrindel::ReadZQItemDataFromComments(uint32_t& id,
                                                            CMOXZQDatabaseConfiguration*& config) const {
    ReadZQItemIDFromComments(id);
    ReadZQDBConfigFromComments(config);
}

// ---------------------------------------------------------------------------
// 10: remove

bool CMOXEventDeleted::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEvent::WriteMembersToReqBuffer(buffer);
    // The removal id is the only addition to the common fields.
    buffer += static_cast<unsigned int>(m_removalID);
    return true;
}

bool CMOXEventDeleted::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXEvent::ReadMembersFromReqBuffer(buffer);
    ok = ReadU32(buffer, m_removalID) && ok;
    return ok;
}

// ---------------------------------------------------------------------------
// 15, 16, 41: shares

bool CMOXEventSharedFile::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEvent::WriteMembersToReqBuffer(buffer);
    buffer += m_sharePath;
    return true;
}

bool CMOXEventSharedFile::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXEvent::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(m_sharePath) && ok;
    return ok;
}

void CMOXEventSharedFile::GetDetailedEventDescription(CZQString& out) const {
    // The wording depends on the stored type, so one method serves the share kinds. With an empty
    // path the action text stands alone, without the dash.
    out = ActionText();
    if (!m_sharePath.IsEmpty()) {
        out += " - ";
        out += m_sharePath;
    }
}

// ---------------------------------------------------------------------------
// 17, 20, 21: renames

CMOXEventRenamed::CMOXEventRenamed(MOXEventType type, const CZQString& userName, uint32_t userID,
                                   const CZQString& oldName, const CZQString& newName, const CZQString& comment,
                                   const CVRBaseDateTime* timestamp, const CZQString& version)
    : CMOXEvent(type, userName, userID, comment, timestamp, version, CZQString()), m_oldName(oldName),
      m_newName(newName) {
    // The base constructor leaves the time unset for null; a rename without a given time is
    // stamped with the current one.
    if (timestamp == nullptr) m_timestamp = CVRDateTime::Now();
}

bool CMOXEventRenamed::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEvent::WriteMembersToReqBuffer(buffer);
    // Old name before new name. Both are plain texts, so a swap on one side would still read
    // without an error and reverse the rename.
    buffer += m_oldName;
    buffer += m_newName;
    return true;
}

bool CMOXEventRenamed::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXEvent::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(m_oldName) && ok;
    ok = buffer.GetDetail(m_newName) && ok;
    return ok;
}

void CMOXEventRenamed::GetDetailedEventDescription(CZQString& out) const {
    FormatLimited(out, "Renamed from %s to %s", Text(m_oldName), Text(m_newName));
}

// ---------------------------------------------------------------------------
// 22, 23, 24: destroys

bool CMOXEventDestroyed::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEvent::WriteMembersToReqBuffer(buffer);
    buffer += m_destroyedName;
    return true;
}

bool CMOXEventDestroyed::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXEvent::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(m_destroyedName) && ok;
    return ok;
}

// ---------------------------------------------------------------------------
// 25: branch type change

CMOXEventBranchTypeChange::CMOXEventBranchTypeChange() : CMOXEvent(kMOXEventBranchTypeChange) {}

// A branch type change belongs to no file version, so version and label are passed as empty texts.
CMOXEventBranchTypeChange::CMOXEventBranchTypeChange(const CZQString& userName, uint32_t userID, int16_t oldType,
                                                     int16_t newType, const CVRBaseDateTime& timestamp,
                                                     const CZQString& comment, const CZQString& previousOwner)
    : CMOXEvent(kMOXEventBranchTypeChange, userName, userID, comment, &timestamp, CZQString(), CZQString()),
      m_previousOwner(previousOwner), m_oldType(oldType), m_newType(newType) {}

bool CMOXEventBranchTypeChange::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEvent::WriteMembersToReqBuffer(buffer);
    // The owner goes ahead of the two types on the wire, although the description names it last.
    buffer += m_previousOwner;
    buffer += static_cast<short>(m_oldType);
    buffer += static_cast<short>(m_newType);
    return true;
}

bool CMOXEventBranchTypeChange::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXEvent::ReadMembersFromReqBuffer(buffer);
    short s = 0;
    ok = buffer.GetDetail(m_previousOwner) && ok;
    ok = buffer.GetDetail(&s) && ok;
    m_oldType = s;
    // Reset so that a failed second read cannot carry the old type over into the new one.
    s = 0;
    ok = buffer.GetDetail(&s) && ok;
    m_newType = s;
    return ok;
}

void CMOXEventBranchTypeChange::GetDetailedEventDescription(CZQString& out) const {
    // Assembled by appending, so it is not cut at the description limit. The parentheses are
    // written even when there was no previous owner: the text then ends in "(prev. branch owner
    // )".
    out = "Branch type changed from ";
    out += GetBranchTypeNameFromType(m_oldType);
    out += " to ";
    out += GetBranchTypeNameFromType(m_newType);
    out += " (prev. branch owner ";
    out += m_previousOwner;
    out += " )";
}

// ---------------------------------------------------------------------------
// 26: branch owner change

CMOXEventBranchOwnerChange::CMOXEventBranchOwnerChange() : CMOXEvent(kMOXEventBranchOwnerChange) {}

// Keeps the two owners as texts next to the common fields; version and label are empty, as in a
// branch type change.
CMOXEventBranchOwnerChange::CMOXEventBranchOwnerChange(const CZQString& userName, uint32_t userID,
                                                       const CZQString& oldOwner, const CZQString& newOwner,
                                                       const CVRBaseDateTime& timestamp, const CZQString& comment)
    : CMOXEvent(kMOXEventBranchOwnerChange, userName, userID, comment, &timestamp, CZQString(), CZQString()),
      m_oldOwner(oldOwner), m_newOwner(newOwner) {}

bool CMOXEventBranchOwnerChange::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEvent::WriteMembersToReqBuffer(buffer);
    // Old owner first, then new owner. The read and the description use the same order.
    buffer += m_oldOwner;
    buffer += m_newOwner;
    return true;
}

bool CMOXEventBranchOwnerChange::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXEvent::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(m_oldOwner) && ok;
    ok = buffer.GetDetail(m_newOwner) && ok;
    return ok;
}

void CMOXEventBranchOwnerChange::GetDetailedEventDescription(CZQString& out) const {
    FormatLimited(out, "Branch owner changed from %s to %s", Text(m_oldOwner), Text(m_newOwner));
}

// ---------------------------------------------------------------------------
// 27, 28: rollbacks of a rebase or promote

CMOXEventRollbackPromoteRebase::CMOXEventRollbackPromoteRebase(MOXEventType type,
                                                               eRollbackPromoteRebaseAction action,
                                                               const CZQString& userName, uint32_t userID,
                                                               const CVRBaseDateTime* timestamp,
                                                               const CZQString& comment, const CZQString& branchName,
                                                               const CZQString& branchVersion,
                                                               const CZQString& version)
    : CMOXEvent(type, userName, userID, comment, timestamp, version, CZQString()), m_action(action),
      m_branchName(branchName), m_branchVersion(branchVersion) {}

bool CMOXEventRollbackPromoteRebase::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEvent::WriteMembersToReqBuffer(buffer);
    // The action takes a single byte on the wire, so its values must stay within 0 to 255 to come
    // back unchanged.
    buffer += static_cast<unsigned char>(m_action);
    buffer += m_branchName;
    buffer += m_branchVersion;
    return true;
}

bool CMOXEventRollbackPromoteRebase::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXEvent::ReadMembersFromReqBuffer(buffer);
    unsigned char action = 0;
    ok = buffer.GetDetail(&action) && ok;
    // The byte is not checked against the known actions. A number without a case of its own is
    // kept and described as "Unknown changes".
    m_action = static_cast<eRollbackPromoteRebaseAction>(action);
    ok = buffer.GetDetail(m_branchName) && ok;
    ok = buffer.GetDetail(m_branchVersion) && ok;
    return ok;
}

void CMOXEventRollbackPromoteRebase::GetDetailedEventDescription(CZQString& out) const {
    // Every type other than 27 is worded as a promote. Type 27 with the removed action gives
    // "Removed during a rollback rebase."
    const char* operation = m_eventType == kMOXEventRollbackRebase ? "rollback rebase" : "rollback promote";
    switch (m_action) {
        case kRollbackActionXFlagReset:
            FormatLimited(out, "x flag was reset during a %s.", operation);
            break;
        case kRollbackActionRemoved:
            FormatLimited(out, "Removed during a %s.", operation);
            break;
        case kRollbackActionForceRemoved:
            FormatLimited(out, "Force fully removed during a %s.", operation);
            break;
        // Two separate action values share one text, so the description does not tell them apart;
        // the stored action does.
        case kRollbackActionRestored:
        case kRollbackActionRestoredToo:
            FormatLimited(out, "Restored during a %s.", operation);
            break;
        case kRollbackActionAutoRolledBack:
            // The version named is m_branchVersion, not the event's own m_version: with "5" there
            // and type 28, the text reads "Changes made to version 5 were automatically rolled
            // back during a rollback promote."
            FormatLimited(out, "Changes made to version %s were automatically rolled back during a %s.",
                          Text(m_branchVersion), operation);
            break;
        case kRollbackActionManuallyRolledBack:
            FormatLimited(out, "Changes made to version %s were manually rolled back during a %s.",
                          Text(m_branchVersion), operation);
            break;
        default:
            FormatLimited(out, "Unknown changes were rolled back during a %s.", operation);
            break;
    }
}

// ---------------------------------------------------------------------------
// 30: custom field change

CMOXEventCustomFieldChanged::CMOXEventCustomFieldChanged() : CMOXEvent(kMOXEventCustomFieldChanged) {}

// The event owns both value lists. Either may be null, and deleting null does nothing.
CMOXEventCustomFieldChanged::~CMOXEventCustomFieldChanged() {
    delete m_newValues;
    delete m_oldValues;
}

void CMOXEventCustomFieldChanged::SetNewValues(CMOXCustomFieldValueList* values) {
    // Takes ownership of the list. Passing the list already held must change nothing, since it
    // would otherwise be freed and then stored; null clears the values.
    if (values == m_newValues) return;
    delete m_newValues;
    m_newValues = values;
}

void CMOXEventCustomFieldChanged::SetOldValues(CMOXCustomFieldValueList* values) {
    if (values == m_oldValues) return;
    delete m_oldValues;
    m_oldValues = values;
}

namespace {

void WriteOptionalValues(CZQReqBuffer& buffer, const CMOXCustomFieldValueList* values) {
    // The presence byte keeps "no list" apart from an empty list, which is written as 1 followed
    // by the list's own form.
    buffer += static_cast<unsigned char>(values != nullptr ? 1 : 0);
    if (values != nullptr) values->WriteToReqBuffer(buffer);
}

bool ReadOptionalValues(CZQReqBuffer& buffer, CMOXCustomFieldValueList*& values) {
    // values refers to the event's member. It is freed and nulled before the first read, so that
    // an early return leaves null there and the destructor does not free the old list again.
    delete values;
    values = nullptr;
    unsigned char present = 0;
    if (!buffer.GetDetail(&present)) return false;
    // Zero means that no list follows, which is a successful read; every other value counts as
    // present.
    if (present == 0) return true;
    auto list = std::make_unique<CMOXCustomFieldValueList>();
    // The list's own read stops quietly at the end of the buffer; its count
    // must at least be there.
    bool ok = buffer.GetRemaining() >= 4;
    list->ReadFromReqBuffer(buffer);
    // The list is handed over even when ok is false: with 3 bytes left the event holds whatever
    // list came out, and the caller learns of the shortage from the result.
    values = list.release();
    return ok;
}

}  // namespace

bool CMOXEventCustomFieldChanged::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEvent::WriteMembersToReqBuffer(buffer);
    // New values go first, then old ones. The read fills the two members in this order, and the
    // two blocks look alike on the wire, so a swap would exchange them without an error.
    WriteOptionalValues(buffer, m_newValues);
    WriteOptionalValues(buffer, m_oldValues);
    return true;
}

bool CMOXEventCustomFieldChanged::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXEvent::ReadMembersFromReqBuffer(buffer);
    ok = ReadOptionalValues(buffer, m_newValues) && ok;
    ok = ReadOptionalValues(buffer, m_oldValues) && ok;
    return ok;
}

// ---------------------------------------------------------------------------
// 31: state change

bool CMOXEventStateChanged::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEvent::WriteMembersToReqBuffer(buffer);
    // The current state's id and name, then the kind of change, then the previous state's id and
    // name. The kind stands between the two pairs as an int16.
    buffer += static_cast<unsigned int>(m_stateID);
    buffer += m_stateName;
    buffer += static_cast<short>(m_changeKind);
    buffer += static_cast<unsigned int>(m_previousStateID);
    buffer += m_previousStateName;
    return true;
}

bool CMOXEventStateChanged::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXEvent::ReadMembersFromReqBuffer(buffer);
    short s = 0;
    ok = ReadU32(buffer, m_stateID) && ok;
    ok = buffer.GetDetail(m_stateName) && ok;
    // Goes through a short because GetDetail picks the number of bytes from the pointer's type.
    ok = buffer.GetDetail(&s) && ok;
    m_changeKind = s;
    ok = ReadU32(buffer, m_previousStateID) && ok;
    ok = buffer.GetDetail(m_previousStateName) && ok;
    return ok;
}

void CMOXEventStateChanged::GetDetailedEventDescription(CZQString& out) const {
    out = ActionText();
    // The description names the new state alone; the previous state and the kind of change do not
    // appear in it.
    if (!m_stateName.IsEmpty()) {
        out += " - ";
        out += m_stateName;
    }
}

// ---------------------------------------------------------------------------
// 36, 37: moves

CMOXEventMoved::CMOXEventMoved(MOXEventType type, const CZQString& userName, uint32_t userID, uint32_t firstID,
                               uint32_t secondID, const CZQString& movedFrom, const CZQString& movedTo,
                               const CZQString& comment, const CVRBaseDateTime* timestamp, const CZQString& version,
                               uint32_t thirdID)
    : CMOXEvent(type, userName, userID, comment, timestamp, version, CZQString()), m_firstID(firstID),
      m_secondID(secondID), m_movedFrom(movedFrom), m_movedTo(movedTo), m_thirdID(thirdID) {
    // As for renames, a null timestamp becomes the current time. A repository move comes through
    // this constructor too and gets the same treatment.
    if (timestamp == nullptr) m_timestamp = CVRDateTime::Now();
}

bool CMOXEventMoved::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEvent::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_firstID);
    buffer += static_cast<unsigned int>(m_secondID);
    buffer += m_movedFrom;
    buffer += m_movedTo;
    // The third id comes after the two paths, apart from the first two ids.
    buffer += static_cast<unsigned int>(m_thirdID);
    return true;
}

bool CMOXEventMoved::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXEvent::ReadMembersFromReqBuffer(buffer);
    ok = ReadU32(buffer, m_firstID) && ok;
    ok = ReadU32(buffer, m_secondID) && ok;
    ok = buffer.GetDetail(m_movedFrom) && ok;
    ok = buffer.GetDetail(m_movedTo) && ok;
    // Must stay the last read: the third id follows two texts of variable length and is found only
    // once both have been consumed.
    ok = ReadU32(buffer, m_thirdID) && ok;
    return ok;
}

void CMOXEventMoved::GetDetailedEventDescription(CZQString& out) const {
    // Built by appending, so long paths come out in full, whereas the rename text stops at 1024
    // bytes.
    out = "Moved from ";
    out += m_movedFrom;
    out += " to ";
    out += m_movedTo;
}

// The version number is turned into text, 12 into "12", because the common version field is a
// string. The third id has no parameter here and is set to kNoID.
CMOXEventRepoMoved::CMOXEventRepoMoved(const CZQString& userName, uint32_t userID, uint32_t firstID,
                                       uint32_t secondID, const CZQString& movedFrom, const CZQString& movedTo,
                                       const CZQString& comment, const CVRBaseDateTime* timestamp,
                                       uint32_t versionNumber)
    : CMOXEventMoved(kMOXEventRepoMoved, userName, userID, firstID, secondID, movedFrom, movedTo, comment, timestamp,
                     CZQString::fromUInt(versionNumber), kNoID) {}

// ---------------------------------------------------------------------------
// 38: external attach

bool CMOXEventAttachedToExternal::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEvent::WriteMembersToReqBuffer(buffer);
    // Issue id, connection, provider and summary have no wire fields here; they travel in the
    // comment, and the plugin UUID is what is added to it.
    buffer += m_pluginUUID;
    return true;
}

bool CMOXEventAttachedToExternal::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXEvent::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(m_pluginUUID) && ok;
    return ok;
}

void CMOXEventAttachedToExternal::BuildAndSetComment(const CZQString& issueID, const CZQString& connection,
                                                     const CZQString& provider, const CZQString& summary) {
    CZQString comment;
    // The keys and the ";\n" endings are what ReadItemDataFromComments searches for, so both must
    // change together. The summary stands last, so a long summary is what gets cut and the id and
    // connection before it stay readable.
    comment.Format(kCommentLimit, "Issue ID: %s;\nConnection: %s;\nPlugin provider: %s;\nIssue Summary: %s\n",
                   Text(issueID), Text(connection), Text(provider), Text(summary));
    // This limit counts characters, while the descriptions are cut by bytes.
    comment.TruncateAfterChar(kCommentLimit);
    m_comment = comment;
}

void CMOXEventAttachedToExternal::ReadItemDataFromComments(CZQString& issueID, CZQString& connection) const {
    // The terminator is ";" with a line break, so a lone ";" inside a value does not end it:
    // "Issue ID: A;1;\n" gives "A;1". A missing key gives an empty text.
    issueID = ValueAfterKey(m_comment, "Issue ID: ", ";\n");
    connection = ValueAfterKey(m_comment, "Connection: ", ";\n");
}

// ---------------------------------------------------------------------------
// 39: rollback of changes

namespace {

// Depth of rollbacks of changes being read inside each other.
thread_local int g_rollbackReadDepth = 0;

// Counts the nested read for as long as the guard lives, so each return path lowers the depth
// again. The counter is per thread, so reads on other threads do not add to it.
struct DepthGuard {
    DepthGuard() { ++g_rollbackReadDepth; }
    ~DepthGuard() { --g_rollbackReadDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

}  // namespace

CMOXEventRollbackChanges::CMOXEventRollbackChanges() : CMOXEvent(kMOXEventRollbackChanges) {}

CMOXEventRollbackChanges::~CMOXEventRollbackChanges() { delete m_resolution; }

bool CMOXEventRollbackChanges::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEvent::WriteMembersToReqBuffer(buffer);
    if (m_resolution != nullptr) {
        buffer += static_cast<short>(m_resolution->GetEventType());
        m_resolution->WriteMembersToReqBuffer(buffer);
    } else {
        // Without a resolution event, type 0 and an empty plain event take its place, because the
        // reader expects an event here in every case. Reading this back gives a type 0 resolution
        // instead of null; GetRollbackResolution returns 11 for both.
        buffer += static_cast<short>(kMOXEventUnknown);
        CMOXEvent().WriteMembersToReqBuffer(buffer);
    }
    buffer += static_cast<unsigned int>(m_originalChangelistID);
    buffer += m_originalChangelistName;
    buffer += m_rolledBackVersion;
    return true;
}

bool CMOXEventRollbackChanges::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // The old resolution goes first, so a read refused for its depth leaves null and not the event
    // of an earlier read.
    delete m_resolution;
    m_resolution = nullptr;
    bool ok = CMOXEvent::ReadMembersFromReqBuffer(buffer);
    DepthGuard guard;
    // The resolution may itself be a rollback of changes, whose read comes back to this method, so
    // the bytes decide how deep the calls go. The guard has already counted this read: the
    // outermost sees depth 1, and kMaxNesting levels pass before the next is refused.
    if (g_rollbackReadDepth > kMaxNesting) return false;
    short type = 0;
    ok = buffer.GetDetail(&type) && ok;
    // An unknown number gives a plain event, so there is an object to read into. Type 99, for
    // example, reads the common fields alone and is then marked 99 again by SetEventType below.
    std::unique_ptr<CMOXEvent> resolution(ConstructEventOfType(type));
    ok = resolution->ReadMembersFromReqBuffer(buffer) && ok;
    // The members carry the type again; the class made for the leading type
    // decides, so what was read writes back to bytes that read the same.
    resolution->SetEventType(static_cast<MOXEventType>(type));
    // Kept even when its members ran short. The false result marks the whole event as incomplete,
    // and the destructor still frees the resolution.
    m_resolution = resolution.release();
    ok = ReadU32(buffer, m_originalChangelistID) && ok;
    ok = buffer.GetDetail(m_originalChangelistName) && ok;
    ok = buffer.GetDetail(m_rolledBackVersion) && ok;
    return ok;
}

void CMOXEventRollbackChanges::SetResolutionEvent(const CMOXEvent* event) {
    if (event == m_resolution && event != nullptr) return;
    // Cloned before the old resolution is deleted, since the given event may be nested inside the
    // one about to go. The caller keeps its own event; null clears the resolution.
    CMOXEvent* copy = event != nullptr ? event->Clone() : nullptr;
    delete m_resolution;
    m_resolution = copy;
}

void CMOXEventRollbackChanges::SetCommonDataFromResolutionEvent() {
    if (m_resolution == nullptr) return;
    const CMOXEvent& r = *m_resolution;
    // Takes over the record state and the common fields, but not the type, which stays that of the
    // rollback, nor fields belonging to the resolution's class. The record id is copied as well,
    // so both events carry the same one.
    m_recordID = r.GetDBRecordID();
    m_modified = r.IsModified();
    m_markedForDeletion = r.IsMarkedForDeletion();
    m_userName = r.GetUserName();
    m_userID = r.GetUserID();
    m_timestamp = r.GetTimestamp();
    m_version = r.GetVersion();
    m_comment = r.GetComment();
    m_label = r.GetLabel();
    m_changelistName = r.GetChangelistName();
    m_changelistID = r.GetChangelistID();
}

uint32_t CMOXEventRollbackChanges::GetRollbackResolution() const {
    if (m_resolution == nullptr) return 11;
    // Looks at this event's own version, not the resolution's; the two agree after
    // SetCommonDataFromResolutionEvent. The comparison is by text, so an empty version does not
    // count as "0". A delete resolution gives 4 with version "0" and 3 with version "7".
    bool noVersion = m_version == "0";
    switch (m_resolution->GetEventType()) {
        case kMOXEventFileMoved: return 1;
        case kMOXEventRepoMoved: return 2;
        case kMOXEventDeleted: return noVersion ? 4 : 3;
        case kMOXEventFileRenamed: return 5;
        case kMOXEventRepoRenamed: return 6;
        case kMOXEventUndeleted: return noVersion ? 8 : 7;
        case kMOXEventCheckedIn: return 9;
        case kMOXEventRollbackFile: return 10;
        default: return 11;
    }
}

namespace {

// The type whose action text names the resolution; 0 for none.
MOXEventType ResolutionTextType(const CMOXEvent* resolution, bool resolutionText) {
    // No resolution and a resolution of an unlisted type both lead to type 0, which the two
    // callers below turn into an empty text.
    if (resolution == nullptr) return kMOXEventUnknown;
    switch (resolution->GetEventType()) {
        case kMOXEventCheckedIn:
            // The flag matters for two types. A check-in is named as such in the sub-description
            // but as a rollback of changes in the resolution text; a file rollback appears as a
            // check-in in the sub-description and under its own type in the resolution text.
            return resolutionText ? kMOXEventRollbackChanges : kMOXEventCheckedIn;
        case kMOXEventRollbackFile:
            return resolutionText ? kMOXEventRollbackFile : kMOXEventCheckedIn;
        case kMOXEventDeleted:
        case kMOXEventUndeleted:
        case kMOXEventFileRenamed:
        case kMOXEventRepoRenamed:
        case kMOXEventFileMoved:
        case kMOXEventRepoMoved:
            return resolution->GetEventType();
        default:
            return kMOXEventUnknown;
    }
}

}  // namespace

void CMOXEventRollbackChanges::GetSubDescription(CZQString& out) const {
    MOXEventType type = ResolutionTextType(m_resolution, false);
    // Type 0 is caught here because GetBasicDescription would return "Unknown" for it, and an
    // empty text is wanted.
    out = type == kMOXEventUnknown ? "" : GetBasicDescription(type, false);
}

void CMOXEventRollbackChanges::GetResolutionText(CZQString& out) const {
    MOXEventType type = ResolutionTextType(m_resolution, true);
    out = type == kMOXEventUnknown ? "" : GetBasicDescription(type, false);
}

void CMOXEventRollbackChanges::GetBasicDescriptionWithSubDescription(CZQString& out) const {
    CZQString sub;
    GetSubDescription(sub);
    out = ActionText();
    // The parentheses are written even when the sub-description is empty, so the text then ends in
    // " ()".
    out += " (";
    out += sub;
    out += ")";
}

void CMOXEventRollbackChanges::GetDetailedEventDescription(CZQString& out) const {
    out = ActionText();
    // Without a resolution there are no parentheses, unlike in the method above.
    if (m_resolution != nullptr) {
        CZQString inner;
        // A virtual call, so the resolution describes itself in the words of its own class: a
        // rename adds " (Renamed from a to b)". A nested rollback adds its own pair of parentheses
        // inside this one.
        m_resolution->GetDetailedEventDescription(inner);
        out += " (";
        out += inner;
        out += ")";
    }
}

// ---------------------------------------------------------------------------
// 40: repository export

CMOXEventExportRepositoryToMainline::CMOXEventExportRepositoryToMainline(
    const CZQString& userName, uint32_t userID, const CZQString& comment, const CVRBaseDateTime& timestamp,
    const CZQString& source, const CZQString& importFrom, const CZQString& importTo)
    : CMOXEvent(kMOXEventExportRepositoryToMainline, userName, userID, comment, &timestamp, CZQString(),
                CZQString()),
      m_source(source), m_importFrom(importFrom), m_importTo(importTo) {}

bool CMOXEventExportRepositoryToMainline::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXEvent::WriteMembersToReqBuffer(buffer);
    // Source, then import-from, then import-to: three texts in a row, so the read relies on this
    // order alone to tell them apart.
    buffer += m_source;
    buffer += m_importFrom;
    buffer += m_importTo;
    return true;
}

bool CMOXEventExportRepositoryToMainline::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXEvent::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(m_source) && ok;
    ok = buffer.GetDetail(m_importFrom) && ok;
    ok = buffer.GetDetail(m_importTo) && ok;
    return ok;
}

void CMOXEventExportRepositoryToMainline::GetDetailedEventDescription(CZQString& out) const {
    // Names the source alone; the import-from and import-to values are stored and sent but do not
    // appear in the text.
    FormatLimited(out, "Import repository from %s", Text(m_source));
}
