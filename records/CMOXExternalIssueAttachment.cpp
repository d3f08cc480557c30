/*
 * Stores and serialises records about external issues (connections, custom fields, attached files,
 * issue attachments) and implements the lists that hold them. Each row type writes and reads its
 * members in one fixed order, and TMOXCountedRows puts a count before the rows; several lists also
 * use that pair to copy themselves through a scratch buffer. The issue attachment list must stay
 * ordered by connection name and issue ID, ignoring case, because FindIssueAttachment searches it
 * by halving. Setting fixes and pruning failures depend on that lookup, so changing a key of a
 * listed row calls for Sort first. Searches by record or changelist event walk the rows instead.
 */
#include "records/CMOXExternalIssueAttachment.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXExternalIssueItem.h"
#include "records/MOXRecordCopy.h"

using MOXWire::ReadByte;
using MOXWire::ReadU32;

template <class Row>
bool TMOXCountedRows<Row>::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(this->GetCount());
    return MOXWire::WriteEachItem(buffer, *this, &TMOXCountedRows::At);
}

template <class Row>
bool TMOXCountedRows<Row>::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int count = 0;
    // When the count cannot be read, the rows already held stay untouched.
    if (!buffer.GetDetail(&count)) return false;
    return this->ReadRows(buffer, count, MOXRecordCopy::MinMembersSize<Row>());
}

// Copies by writing the other list and reading it back, so the new rows are separate objects in
// the same order. A member left out of a row's write and read methods is lost in such a copy, so
// new members must be added to both.
template <class Row>
void TMOXCountedRows<Row>::CopyRowsThroughBuffer(const TMOXCountedRows& other) {
    // Emptying the list comes next, which would destroy the source if both were the same list.
    if (&other == this) return;
    EmptyListAndDeleteContents();
    CZQReqBuffer scratch;
    other.WriteToReqBuffer(scratch);
    // Reading has to start at the count, the first thing written.
    scratch.ResetCursor();
    ReadFromReqBuffer(scratch);
}

// The template bodies above live in this .cpp, so each row type used elsewhere needs its
// instantiation here; a new one without it fails at link time.
template class TMOXCountedRows<CMOXExternalIssueConnection>;
template class TMOXCountedRows<CMOXExternalIssueCustomFieldValue>;
template class TMOXCountedRows<CMOXExternalIssueCustomField>;
template class TMOXCountedRows<CMOXExternalIssueFileAttachment>;
template class TMOXCountedRows<CMOXExternalIssueFailedAttachment>;
template class TMOXCountedRows<CMOXExternalIssueAttachment>;

// ---------------------------------------------------------------------------
// Connections and custom fields

bool CMOXExternalIssueConnection::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_connectionName;
    buffer += static_cast<unsigned char>(m_supportsBulkFixEvents);
    return true;
}

// Reads in the order of writing and stops at the first failure, leaving the later members with
// their previous values.
bool CMOXExternalIssueConnection::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    return buffer.GetDetail(m_connectionName) && ReadByte(buffer, m_supportsBulkFixEvents);
}

// The caller owns the returned list; the unique_ptr only frees it if copying throws.
CMOXExternalIssueConnectionList* CMOXExternalIssueConnectionList::Clone() const {
    auto copy = std::make_unique<CMOXExternalIssueConnectionList>();
    copy->CopyRowsThroughBuffer(*this);
    return copy.release();
}

// The first row with this name decides, even if a later one of the same name differs. An unknown
// connection counts as not supporting bulk fixes.
bool CMOXExternalIssueConnectionList::DoesConnSupportBulkFixEvents(const CZQString& name) const {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXExternalIssueConnection* c = At(i); c != nullptr && c->m_connectionName == name)
            return c->m_supportsBulkFixEvents != 0;
    return false;
}

// Clones row by row and skips empty slots, so the copy can be shorter than the source and its
// indexes can differ.
CMOXExternalIssueCustomFieldValueList* CMOXExternalIssueCustomFieldValueList::Clone() const {
    auto copy = std::make_unique<CMOXExternalIssueCustomFieldValueList>();
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXExternalIssueCustomFieldValue* v = At(i)) copy->AddCustomFieldValueToList(v->Clone());
    return copy.release();
}

// Members are copied by name here, not through the buffer, so a new member must be added in this
// method as well as in the write and read pair. Each value is cloned, and the copy shares none
// with the source.
CMOXExternalIssueCustomField* CMOXExternalIssueCustomField::Clone() const {
    auto copy = std::make_unique<CMOXExternalIssueCustomField>();
    copy->m_name = m_name;
    copy->m_secondText = m_secondText;
    copy->m_type = m_type;
    for (uint32_t i = 1; i <= m_values.GetCount(); ++i)
        if (const CMOXExternalIssueCustomFieldValue* v = m_values.FetchCustomFieldValueAt(i))
            copy->m_values.AddCustomFieldValueToList(v->Clone());
    return copy.release();
}

// Compares the field's definition only. Two fields with the same type, name and second text are
// equivalent even if their m_values differ.
bool CMOXExternalIssueCustomField::IsEquivalent(const CMOXExternalIssueCustomField& other) const {
    return m_type == other.m_type && m_name == other.m_name && m_secondText == other.m_secondText;
}

CMOXExternalIssueCustomFieldList* CMOXExternalIssueCustomFieldList::Clone() const {
    auto copy = std::make_unique<CMOXExternalIssueCustomFieldList>();
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXExternalIssueCustomField* f = At(i)) copy->AddCustomFieldToList(f->Clone());
    return copy.release();
}

// The text is matched against m_name; the values of a field are not looked at. The field returned
// still belongs to the list.
const CMOXExternalIssueCustomField* CMOXExternalIssueCustomFieldList::LinearSearchByValue(const CZQString& name) const {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXExternalIssueCustomField* f = At(i); f != nullptr && f->m_name == name) return f;
    return nullptr;
}

const CMOXExternalIssueCustomField* CMOXExternalIssueCustomFieldList::SearchForEquivalentCustomField(
    const CMOXExternalIssueCustomField& field) const {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXExternalIssueCustomField* f = At(i); f != nullptr && f->IsEquivalent(field)) return f;
    return nullptr;
}

bool CMOXExternalIssueCustomFieldValue::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_text;
    buffer += m_secondText;
    buffer += static_cast<unsigned char>(m_selected);
    return true;
}

bool CMOXExternalIssueCustomFieldValue::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    return buffer.GetDetail(m_text) && buffer.GetDetail(m_secondText) && ReadByte(buffer, m_selected);
}

bool CMOXExternalIssueCustomField::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_name;
    buffer += m_secondText;
    // The type travels as a short, so it must fit one to come back unchanged. The values follow as
    // a counted list of their own.
    buffer += static_cast<short>(m_type);
    return m_values.WriteToReqBuffer(buffer);
}

bool CMOXExternalIssueCustomField::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // Read into a local first, so m_type changes only once the name, second text and type have all
    // arrived. The two texts go straight into the members and may already be new when this fails.
    short type = 0;
    if (!(buffer.GetDetail(m_name) && buffer.GetDetail(m_secondText) && buffer.GetDetail(&type))) return false;
    m_type = type;
    return m_values.ReadFromReqBuffer(buffer);
}

// ---------------------------------------------------------------------------
// File and failed attachments

bool CMOXExternalIssueFileAttachment::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_fileRecordID);
    buffer += static_cast<unsigned int>(m_reservedID);
    buffer += static_cast<unsigned int>(m_changelistEventID);
    buffer += static_cast<unsigned int>(m_version);
    buffer += m_branch;
    buffer += m_repository;
    buffer += m_fileName;
    buffer += m_reservedText;
    return true;
}

// Four 32-bit numbers, then four texts, in the order of the write method. Swapping two of the same
// kind would still read without error but put values in the wrong members.
bool CMOXExternalIssueFileAttachment::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    return ReadU32(buffer, m_fileRecordID) && ReadU32(buffer, m_reservedID) && ReadU32(buffer, m_changelistEventID) &&
           ReadU32(buffer, m_version) && buffer.GetDetail(m_branch) && buffer.GetDetail(m_repository) &&
           buffer.GetDetail(m_fileName) && buffer.GetDetail(m_reservedText);
}

void CMOXExternalIssueFileAttachment::CopyFrom(const CMOXExternalIssueFileAttachment* other) {
    if (other != nullptr && other != this) MOXRecordCopy::CopyMembers(*other, *this);
}

void CMOXExternalIssueFileAttachmentList::CopyFrom(const CMOXExternalIssueFileAttachmentList* other) {
    // A null source leaves the list as it is instead of emptying it.
    if (other != nullptr) CopyRowsThroughBuffer(*other);
}

CMOXExternalIssueFileAttachmentList* CMOXExternalIssueFileAttachmentList::Clone() const {
    auto copy = std::make_unique<CMOXExternalIssueFileAttachmentList>();
    copy->CopyRowsThroughBuffer(*this);
    return copy.release();
}

// Adds copies of the files not yet held; a file is known when either its changelist event ID or
// its file record ID matches. If a held file has event 7 and no record ID, a candidate with event
// 7 and record 12 is skipped, and the held one does not gain the 12. The count is reread for each
// candidate, so duplicates within other are also added once.
void CMOXExternalIssueFileAttachmentList::AppendFileAttachmentsIfNew(const CMOXExternalIssueFileAttachmentList* other) {
    if (other == nullptr || other == this) return;
    for (uint32_t i = 1; i <= other->GetCount(); ++i) {
        const CMOXExternalIssueFileAttachment* candidate = other->At(i);
        if (candidate == nullptr) continue;
        bool known = false;
        for (uint32_t j = 1; j <= GetCount() && !known; ++j) {
            const CMOXExternalIssueFileAttachment* held = At(j);
            // kNoID marks an absent ID and must not match another absent one. A candidate with
            // neither ID is therefore added each time.
            known = held != nullptr &&
                    ((held->m_changelistEventID != CMOXExternalIssueFileAttachment::kNoID &&
                      held->m_changelistEventID == candidate->m_changelistEventID) ||
                     (held->m_fileRecordID != CMOXExternalIssueFileAttachment::kNoID &&
                      held->m_fileRecordID == candidate->m_fileRecordID));
        }
        if (known) continue;
        auto copy = std::make_unique<CMOXExternalIssueFileAttachment>();
        copy->CopyFrom(candidate);
        Append(copy.release());
    }
}

bool CMOXExternalIssueFileAttachmentList::IsChangelistEventIdInList(uint32_t changelistEventID) const {
    // Without this check, asking for kNoID would match files that have no changelist event.
    if (changelistEventID == CMOXExternalIssueFileAttachment::kNoID) return false;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXExternalIssueFileAttachment* f = At(i); f != nullptr && f->m_changelistEventID == changelistEventID)
            return true;
    return false;
}

bool CMOXExternalIssueFailedAttachment::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_connectionName;
    buffer += m_issueID;
    buffer += m_errorText;
    return true;
}

bool CMOXExternalIssueFailedAttachment::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    return buffer.GetDetail(m_connectionName) && buffer.GetDetail(m_issueID) && buffer.GetDetail(m_errorText);
}

// ---------------------------------------------------------------------------
// Attachments

bool CMOXExternalIssueAttachment::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_connectionName;
    buffer += m_issueID;
    buffer += m_summary;
    buffer += m_pluginUUID;
    buffer += static_cast<unsigned char>(m_fixed);
    // Both lists sit in the middle of the record, before the numbers. The second is written even
    // if the first reports failure, and the result covers both.
    bool ok = m_fixValues.WriteToReqBuffer(buffer);
    ok = m_files.WriteToReqBuffer(buffer) && ok;
    buffer += static_cast<unsigned int>(m_recordID);
    buffer += static_cast<unsigned int>(m_changelistID);
    buffer += static_cast<unsigned char>(m_changelistAttachment);
    return ok;
}

// Mirrors the write order, nested lists included. As it stops at the first failure, a false result
// can leave the record half replaced.
bool CMOXExternalIssueAttachment::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    return buffer.GetDetail(m_connectionName) && buffer.GetDetail(m_issueID) && buffer.GetDetail(m_summary) &&
           buffer.GetDetail(m_pluginUUID) && ReadByte(buffer, m_fixed) && m_fixValues.ReadFromReqBuffer(buffer) &&
           m_files.ReadFromReqBuffer(buffer) && ReadU32(buffer, m_recordID) && ReadU32(buffer, m_changelistID) &&
           ReadByte(buffer, m_changelistAttachment);
}

CMOXExternalIssueAttachment* CMOXExternalIssueAttachment::Clone() const {
    auto copy = std::make_unique<CMOXExternalIssueAttachment>();
    MOXRecordCopy::CopyMembers(*this, *copy);
    return copy.release();
}

// The order that the list relies on: connection name first, then issue ID, both ignoring case.
// "Tracker" with "AB-1" equals "tracker" with "ab-1". The result is reduced to -1, 0 or 1.
int CMOXExternalIssueAttachmentList::Compare(const CMOXExternalIssueAttachment& a,
                                             const CMOXExternalIssueAttachment& b) {
    int c = a.m_connectionName.Compare(b.m_connectionName, true);
    if (c == 0) c = a.m_issueID.Compare(b.m_issueID, true);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Gives the place after the rows that sort before the key or equal it. With keys A, B, B, C, a new
// B gets index 4, in front of C, so equal keys stay in the order they were added.
uint32_t CMOXExternalIssueAttachmentList::UpperBound(const CMOXExternalIssueAttachment& key) const {
    return ZQLowerBound(GetCount(), [&](uint32_t i) {
        const CMOXExternalIssueAttachment* e = At(i);
        return e == nullptr || Compare(*e, key) <= 0;
    });
}

// Inserts at the sorted place and takes over the pointer. Equal keys are not refused, so the same
// issue can be listed twice. On null nothing is added, and the result is false.
bool CMOXExternalIssueAttachmentList::AddIssueAttachmentToList(CMOXExternalIssueAttachment* attachment) {
    if (attachment == nullptr) return false;
    InsertItemsAt(1, UpperBound(*attachment), &attachment);
    return true;
}

bool CMOXExternalIssueAttachmentList::AddIssueAttachmentListToList(const CMOXExternalIssueAttachmentList* other) {
    if (other == nullptr) return false;
    // The clones are made before the first insert because other may be this very list; inserting
    // during the walk would shift rows and raise the count it runs to.
    std::vector<CMOXExternalIssueAttachment*> copies;
    for (uint32_t i = 1; i <= other->GetCount(); ++i)
        if (const CMOXExternalIssueAttachment* a = other->At(i)) copies.push_back(a->Clone());
    for (CMOXExternalIssueAttachment* copy : copies) AddIssueAttachmentToList(copy);
    return true;
}

// Builds a key record and halves the list to the first row not below it. Among equal keys this is
// the earliest. The list keeps ownership of the row returned, though the caller may change it.
CMOXExternalIssueAttachment* CMOXExternalIssueAttachmentList::FindIssueAttachment(const CZQString& connectionName,
                                                                                  const CZQString& issueID) const {
    CMOXExternalIssueAttachment key;
    key.m_connectionName = connectionName;
    key.m_issueID = issueID;
    const uint32_t index = ZQLowerBound(GetCount(), [&](uint32_t i) {
        const CMOXExternalIssueAttachment* e = At(i);
        return e == nullptr || Compare(*e, key) < 0;
    });
    CMOXExternalIssueAttachment* found = At(index);
    // The place found may hold a greater key or lie past the last row, so equality is checked
    // before the row counts as a match.
    return found != nullptr && Compare(*found, key) == 0 ? found : nullptr;
}

bool CMOXExternalIssueAttachmentList::IsIssueFixed(const CZQString& connectionName, const CZQString& issueID) const {
    const CMOXExternalIssueAttachment* a = FindIssueAttachment(connectionName, issueID);
    return a != nullptr && a->m_fixed != 0;
}

// Marks one attachment per issue ID and gives it its own copy of the fields; IDs without an
// attachment are passed over. The fix values are replaced even when fixed is 0. Where two rows
// share a key, only the first is changed.
void CMOXExternalIssueAttachmentList::SetFixForAttachments(const CZQString& connectionName,
                                                           const CZQStringList& issueIDs,
                                                           const CMOXExternalIssueCustomFieldList& fields,
                                                           uint8_t fixed) {
    for (uint32_t i = 1; i <= issueIDs.GetCount(); ++i) {
        const CZQString* id = issueIDs.GetStringAt(i);
        CMOXExternalIssueAttachment* a = id != nullptr ? FindIssueAttachment(connectionName, *id) : nullptr;
        if (a == nullptr) continue;
        a->m_fixed = fixed;
        a->m_fixValues.CopyFrom(fields);
    }
}

void CMOXExternalIssueAttachmentList::PruneListFromFailedList(const CMOXExternalIssueFailedAttachmentList* failed) {
    if (failed == nullptr) return;
    for (uint32_t i = 1; i <= failed->GetCount(); ++i) {
        const CMOXExternalIssueFailedAttachment* f = failed->FetchFailedAttachmentAt(i);
        CMOXExternalIssueAttachment* a = f != nullptr ? FindIssueAttachment(f->m_connectionName, f->m_issueID) : nullptr;
        if (a == nullptr) continue;
        // The lookup returns a pointer, not an index, so the row is located again by address.
        // Leaving the loop after the removal matters, as the pointer is no longer valid. One
        // failed entry removes one row, even if others share its key.
        for (uint32_t j = 1; j <= GetCount(); ++j)
            if (At(j) == a) {
                RemoveRowAt(j);
                break;
            }
    }
}

// The list is ordered by names, not by record ID, so each row has to be looked at until one
// matches.
CMOXExternalIssueAttachment* CMOXExternalIssueAttachmentList::LinearSearchByDBRecordId(uint32_t recordID) const {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (CMOXExternalIssueAttachment* a = At(i); a != nullptr && a->m_recordID == recordID) return a;
    return nullptr;
}

bool CMOXExternalIssueAttachmentList::IsChangelistEventIdInFileList(uint32_t changelistEventID) const {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXExternalIssueAttachment* a = At(i); a != nullptr && a->m_files.IsChangelistEventIdInList(changelistEventID))
            return true;
    return false;
}

// Adds clones to out at their sorted places and does not empty it first, so results of several
// calls can gather in one list.
void CMOXExternalIssueAttachmentList::GetExternalAttachmentWithChangelistEventId(
    uint32_t changelistEventID, CMOXExternalIssueAttachmentList& out) const {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXExternalIssueAttachment* a = At(i); a != nullptr && a->m_files.IsChangelistEventIdInList(changelistEventID))
            out.AddIssueAttachmentToList(a->Clone());
}

void CMOXExternalIssueAttachmentList::RemoveExternalAttachmentWithChangelistEventId(uint32_t changelistEventID) {
    // Runs from the end so that a removal shifts only rows already checked. The whole attachment
    // goes, including its other files. Counting down to 1 keeps the unsigned index from wrapping
    // below 0.
    for (uint32_t i = GetCount(); i >= 1; --i)
        if (const CMOXExternalIssueAttachment* a = At(i); a != nullptr && a->m_files.IsChangelistEventIdInList(changelistEventID))
            RemoveRowAt(i);
}

void CMOXExternalIssueAttachmentList::CopyFrom(const CMOXExternalIssueAttachmentList* other) {
    if (other != nullptr) CopyRowsThroughBuffer(*other);
}

CMOXExternalIssueAttachmentList* CMOXExternalIssueAttachmentList::Clone() const {
    auto copy = std::make_unique<CMOXExternalIssueAttachmentList>();
    copy->CopyRowsThroughBuffer(*this);
    return copy.release();
}

// Restores the order that the lookup needs, for instance after keys of listed rows changed. The
// sort is stable, so equal keys keep their order, as they do when added one at a time.
void CMOXExternalIssueAttachmentList::Sort() {
    std::vector<CMOXExternalIssueAttachment*> rows;
    for (uint32_t i = 1; i <= GetCount(); ++i) rows.push_back(At(i));
    std::stable_sort(rows.begin(), rows.end(), [](const CMOXExternalIssueAttachment* a,
                                                  const CMOXExternalIssueAttachment* b) {
        return a != nullptr && b != nullptr && Compare(*a, *b) < 0;
    });
    // The same row objects are appended again below, so this step may only forget the pointers;
    // EmptyListAndDeleteContents in its place would destroy them.
    Clear();
    for (CMOXExternalIssueAttachment* row : rows) AppendRow(row);
}

// Takes the issue ID and summary only; the connection name stays as it was. Both names are sort
// keys, so fill in the connection before adding the attachment to a list, and sort again if it is
// already in one.
void CMOXExternalIssueAttachment::PopulateAttachmentFromIssue(const CMOXExternalIssueItem& issue) {
    m_issueID = issue.m_issueID;
    m_summary = issue.m_summary;
}
