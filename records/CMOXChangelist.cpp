/*
 * Reads and writes changelists, their events and the results of a commit as flat request buffers,
 * and copies a whole list of changelists through that same wire form. A list writes a count and
 * then its entries; inside a changelist, a 16-bit type goes ahead of each event and picks the
 * class to build when reading. Readers take the fields in the order the writers put them, so both
 * sides must change together. The lists hold raw pointers, count from 1 and delete their contents.
 * The rest sorts and searches changelists, gives them record ids and looks up files in their
 * events.
 */
#include "records/CMOXChangelist.h"

#include <memory>

#include "records/MOXRecordCopy.h"
#include "records/MOXWireLists.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/text/StringUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Reduces a signed comparison result to the three sort values, so the size of the number is
// dropped: -7 becomes kCompareLess, 0 becomes kCompareEqual.
CompareResult Sign(int r) { return r < 0 ? kCompareLess : (r > 0 ? kCompareGreater : kCompareEqual); }

// Removes every leading and trailing '/' and '\'.
CZQString StripSeparators(const CZQString& text) {
    // Separators inside the text stay, so "/src/lib/" becomes "src/lib".
    CZQString out(text);
    out.TrimLeftAscii("/\\");
    out.TrimRightAscii("/\\");
    return out;
}

// The smallest wire form of an event entry: int16 type, five empty strings,
// the presence byte and four ids, before the options.
constexpr uint32_t kMinEventEntrySize = 2 + 5 * 4 + 1 + 4 * 4;

}  // namespace

// ---------------------------------------------------------------------------
// CMOXChangelistEvent

CMOXChangelistEvent::CMOXChangelistEvent() = default;
CMOXChangelistEvent::~CMOXChangelistEvent() = default;

// Writes the part that all event kinds share. The event type is not in it: the event list writes
// the type ahead of this call, because the reader must know the class before it can build the
// object.
bool CMOXChangelistEvent::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_branch;
    buffer += m_repository;
    buffer += m_name;
    buffer += m_computer;
    buffer += m_version;
    // An empty action list costs one byte: 0 is written and the list itself is left out. A 1 tells
    // the reader that the list follows.
    bool hasActions = m_attachActions.GetCount() > 0;
    buffer += static_cast<unsigned char>(hasActions ? 1 : 0);
    bool ok = true;
    if (hasActions) ok = m_attachActions.WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_eventID);
    buffer += static_cast<unsigned int>(m_repositoryID);
    buffer += static_cast<unsigned int>(m_fileID);
    buffer += static_cast<unsigned int>(m_furtherID);
    return ok;
}

// Mirrors WriteToReqBuffer field by field. The read stands to the left of "&& ok" on purpose: it
// still runs after an earlier failure, and one failed field makes the whole result false. With the
// operands swapped, later fields would be skipped after a failure.
bool CMOXChangelistEvent::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(m_branch);
    ok = buffer.GetDetail(m_repository) && ok;
    ok = buffer.GetDetail(m_name) && ok;
    ok = buffer.GetDetail(m_computer) && ok;
    ok = buffer.GetDetail(m_version) && ok;
    // Emptied before the presence byte is looked at, since a 0 there means no actions at all.
    // Otherwise an event that is read into twice would keep the actions of the first read.
    m_attachActions.EmptyListAndDeleteContents();
    unsigned char present = 0;
    ok = buffer.GetDetail(&present) && ok;
    if (present != 0) ok = m_attachActions.ReadMembersFromReqBuffer(buffer) && ok;
    unsigned int u = 0;
    ok = buffer.GetDetail(&u) && ok;
    m_eventID = u;
    ok = buffer.GetDetail(&u) && ok;
    m_repositoryID = u;
    ok = buffer.GetDetail(&u) && ok;
    m_fileID = u;
    ok = buffer.GetDetail(&u) && ok;
    m_furtherID = u;
    return ok;
}

void CMOXChangelistEvent::CopyFrom(const CMOXChangelistEvent& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyWhole(other, *this);
}

// Builds the copy from GetType(), so it has the same concrete class as this event even when called
// through the base class. Returns null when the type has no class in the factory below. The caller
// owns the result.
CMOXChangelistEvent* CMOXChangelistEvent::Clone() const {
    std::unique_ptr<CMOXChangelistEvent> copy(ConstuctChangelistEventOfType(static_cast<int16_t>(GetType())));
    if (!copy) return nullptr;
    copy->CopyFrom(*this);
    return copy.release();
}

// Maps a wire type to its class. The caller owns the new event; null means the type is not known,
// which the list reader treats as an entry to skip. A new kind needs a case here, a name in
// GetNameForEventType and an explicit instantiation of its template below.
CMOXChangelistEvent* CMOXChangelistEvent::ConstuctChangelistEventOfType(int16_t type) {
    switch (type) {
        case kEventOptionsAdd:
            return new CMOXChangelistAddEvent();
        case kEventOptionsRemove:
            return new CMOXChangelistRemoveEvent();
        case kEventOptionsRename:
            return new CMOXChangelistRenameEvent();
        case kEventOptionsCheckIn:
            return new CMOXChangelistCheckInEvent();
        case kEventOptionsCreateRepository:
            return new CMOXChangelistCreateRepositoryEvent();
        case kEventOptionsCopyFile:
            return new CMOXChangelistCopyFileEvent();
        case kEventOptionsMove:
            return new CMOXChangelistMoveEvent();
        default:
            return nullptr;
    }
}

// Returns a string literal that must not be freed, or null for a type without a name, so callers
// have to check before they print it.
const char* CMOXChangelistEvent::GetNameForEventType(int32_t type) {
    switch (type) {
        case kEventOptionsAdd:
            return "Add";
        case kEventOptionsRemove:
            return "Remove";
        case kEventOptionsRename:
            return "Rename";
        case kEventOptionsCheckIn:
            return "Check In";
        case kEventOptionsCreateRepository:
            return "Create Repository";
        case kEventOptionsCopyFile:
            return "Copy";
        case kEventOptionsMove:
            return "Move";
        default:
            return nullptr;
    }
}

// The comment is kept in the options of the event, not in the event itself. Without options this
// gives an empty string, and SetComment drops the text silently.
CZQString CMOXChangelistEvent::GetComment() const {
    const CMOXEventOptions* options = GetOptions();
    return options != nullptr ? options->GetComment() : CZQString();
}

void CMOXChangelistEvent::SetComment(const CZQString& comment) {
    CMOXEventOptions* options = GetOptions();
    if (options != nullptr) options->SetComment(comment);
}

// Compares the identifying fields, the type and the four ids. Attach actions and options are left
// out, so two events that differ just in their comment count as equal. A null argument gives
// false.
bool CMOXChangelistEvent::Compare(const CMOXChangelistEvent* other) const {
    return other != nullptr && m_branch == other->m_branch && m_repository == other->m_repository &&
           m_name == other->m_name && m_computer == other->m_computer && m_version == other->m_version &&
           GetType() == other->GetType() && m_eventID == other->m_eventID &&
           m_repositoryID == other->m_repositoryID && m_fileID == other->m_fileID &&
           m_furtherID == other->m_furtherID;
}

// Builds the qualified name of this event's file from branch, repository and name, then takes over
// the actions recorded for exactly that name. The event gets clones, so the list passed in keeps
// its own objects.
void CMOXChangelistEvent::AddDefectAttachesForThisFileFromList(const CMOXAttachActionList& actions) {
    CZQString qualified;
    ConstructTavrinToVIZor5QualifiedFilename(m_branch, m_repository, m_name, qualified);
    for (uint32_t i = 1; i <= actions.GetCount(); ++i) {
        const CMOXAttachAction* a = actions.GetAttachAction(i);
        if (a != nullptr && a->m_qualifiedFileName == qualified) m_attachActions.AddAttachActionToList(a->Clone());
    }
}

// Puts three parts in a row: the shared event fields, the options and, for kinds with
// HasLocalPath, the local path. Of the kinds instantiated below, add and check-in events carry
// that path.
template <class Options, int32_t Type, bool HasLocalPath>
bool CMOXChangelistEventKind<Options, Type, HasLocalPath>::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    bool ok = CMOXChangelistEvent::WriteToReqBuffer(buffer);
    ok = Options::WriteToReqBuffer(buffer) && ok;
    if (HasLocalPath) buffer += m_localFilePath;
    return ok;
}

template <class Options, int32_t Type, bool HasLocalPath>
bool CMOXChangelistEventKind<Options, Type, HasLocalPath>::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXChangelistEvent::ReadFromReqBuffer(buffer);
    // The cursor is noted here so that the number of bytes used by the options can be checked
    // after they are read.
    uint32_t before = buffer.GetCursor();
    bool optionsOk = Options::ReadFromReqBuffer(buffer);
    // The options read their own type; the kind's type stays the class's.
    this->m_type = Type;
    // The options reader is lenient: a record cut short reads as defaults.
    // In a UTF-8 buffer a whole record takes exactly the bytes it writes.
    if (buffer.IsUTF8Encoded()) {
        // Writing the options just read into a measuring buffer gives the size they should have
        // had. For example, if reading moved the cursor from 100 to 140 but writing takes 52
        // bytes, 40 is not 52 and the read counts as failed. In other encodings the byte counts
        // need not match, so this test is left out there.
        CComputeDetailSizeReqBuffer measure;
        Options::WriteToReqBuffer(measure);
        if (buffer.GetCursor() - before != measure.GetDetailLength()) optionsOk = false;
    }
    // Options that used no bytes at all count as a failure too. This check applies in every
    // encoding.
    ok = optionsOk && buffer.GetCursor() > before && ok;
    if (HasLocalPath) ok = buffer.GetDetail(m_localFilePath) && ok;
    return ok;
}

// The template bodies are in this source file, so each kind has to be instantiated here for other
// sources to link against it. The last argument says whether a local path follows the options, and
// it is part of the wire format: changing it makes existing buffers of that kind unreadable.
template class CMOXChangelistEventKind<CMOXAddEventOptions, kEventOptionsAdd, true>;
template class CMOXChangelistEventKind<CMOXRemoveEventOptions, kEventOptionsRemove, false>;
template class CMOXChangelistEventKind<CMOXRenameEventOptions, kEventOptionsRename, false>;
template class CMOXChangelistEventKind<CMOXCheckInEventOptions, kEventOptionsCheckIn, true>;
template class CMOXChangelistEventKind<CMOXCreateRepositoryEventOptions, kEventOptionsCreateRepository, false>;
template class CMOXChangelistEventKind<CMOXCopyFileEventOptions, kEventOptionsCopyFile, false>;
template class CMOXChangelistEventKind<CMOXMoveEventOptions, kEventOptionsMove, false>;

// ---------------------------------------------------------------------------
// CMOXChangelistEventList

CMOXChangelistEventList::CMOXChangelistEventList() : LArray(sizeof(void*)) {}

// The array stores plain pointers and does not know what they point to, so the events have to be
// deleted here.
CMOXChangelistEventList::~CMOXChangelistEventList() { EmptyListAndDeleteContents(); }

// Deletes the events while their pointers can still be fetched, then drops the slots in one call.
// The other order would lose the pointers and leak the events. The count test avoids a removal on
// an empty list.
void CMOXChangelistEventList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchEventAtNonConst(i);
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

// Writes the count, then a 16-bit type and the body of each event. Writing goes on after a failed
// event, so the number of entries still matches the count.
bool CMOXChangelistEventList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    if (m_itemCount == 0) return true;
    // Makes room in one step, at 590 bytes per event, instead of growing again and again: 10
    // events behind 100 bytes already written ask for 6000. The sum is done in 64 bits so that a
    // large list cannot wrap it to a small number. At kMaxSize or above the step is skipped.
    uint64_t want = uint64_t(buffer.GetLength()) + uint64_t(m_itemCount) * 590u;
    if (want < CZQReqBuffer::kMaxSize) buffer.GrowByBlock(static_cast<uint32_t>(want), buffer.GetBlockSize());
    bool ok = true;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXChangelistEvent* e = FetchEventAt(i);
        // An empty slot still has to fill its place in the count, so it becomes a bare type 0
        // without a body, and the result turns false.
        if (e == nullptr) {
            buffer += static_cast<short>(0);
            ok = false;
            continue;
        }
        buffer += static_cast<short>(e->GetType());
        ok = e->WriteToReqBuffer(buffer) && ok;
    }
    return ok;
}

bool CMOXChangelistEventList::WriteToReqBuffer(const CMOXChangelistEventList* list, CZQReqBuffer& buffer) {
    return MOXWire::WriteListOrAbsent(list, buffer);
}

// Adds the events read to those already in the list, so a caller that wants to replace the
// contents must empty the list first. A negative count gives false. After a failure part way
// through, the events read before it stay in the list.
bool CMOXChangelistEventList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    uint32_t n = static_cast<uint32_t>(count);
    // The count comes from the buffer, so it is bounded before memory is reserved. An entry takes
    // at least the 2 bytes of its type, so 100 remaining bytes can hold 50 entries at most,
    // whatever the count says. The loop still runs to the full count and stops when the bytes run
    // out.
    EnsureSpaceForAdditionalItems(MOXWire::BoundCount(buffer, n, 2));
    for (uint32_t i = 0; i < n; ++i) {
        short type = 0;
        if (!buffer.GetDetail(&type)) return false;
        // The pointer owns the event until it is handed to the list, so an event that fails to
        // read is deleted on return.
        std::unique_ptr<CMOXChangelistEvent> e(CMOXChangelistEvent::ConstuctChangelistEventOfType(type));
        if (!e) continue;  // a type without a kind carries nothing more
        // The smallest entry has 39 bytes and its 2 type bytes are already read, so fewer than 37
        // remaining bytes cannot hold a body.
        if (buffer.GetRemaining() < kMinEventEntrySize - 2) return false;
        if (!e->ReadFromReqBuffer(buffer)) return false;
        AddEvent(e.release());
    }
    return true;
}

// Appends the event. On success the list owns it; on false, for null or a failed insert, it is not
// in the list and stays with the caller. The array copies a pointer-sized item from the address it
// gets, hence the local variable.
bool CMOXChangelistEventList::AddEvent(CMOXChangelistEvent* event) {
    if (event == nullptr) return false;
    void* p = event;
    return InsertItemsAt(1, index_Last, &p) != index_Bad;
}

bool CMOXChangelistEventList::InsertEvent(CMOXChangelistEvent* event, uint32_t index) {
    if (event == nullptr) return false;
    void* p = event;
    return InsertItemsAt(1, index, &p) != index_Bad;
}

// Positions start at 1. Index 0 is turned away here, and an index the array cannot fetch gives
// null as well. The event remains owned by the list.
const CMOXChangelistEvent* CMOXChangelistEventList::FetchEventAt(uint32_t index) const {
    void* p = nullptr;
    if (index == 0 || !FetchItemAt(index, &p)) return nullptr;
    return static_cast<const CMOXChangelistEvent*>(p);
}

CMOXChangelistEvent* CMOXChangelistEventList::FetchEventAtNonConst(uint32_t index) {
    void* p = nullptr;
    if (index == 0 || !FetchItemAt(index, &p)) return nullptr;
    return static_cast<CMOXChangelistEvent*>(p);
}

// Returns the first event with this id in list order, or null. Ids are not checked for duplicates
// when events are added.
const CMOXChangelistEvent* CMOXChangelistEventList::GetChangelistEventByID(uint32_t id) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXChangelistEvent* e = FetchEventAt(i);
        if (e != nullptr && e->m_eventID == id) return e;
    }
    return nullptr;
}

bool CMOXChangelistEventList::ContainsAddOrCheckInEvent() const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXChangelistEvent* e = FetchEventAt(i);
        if (e != nullptr && (e->GetType() == kEventOptionsAdd || e->GetType() == kEventOptionsCheckIn)) return true;
    }
    return false;
}

// Looks for the file in two ways: by an exact match of name and repository with any event, and,
// for remove events with bit 0x2 set in their options, by testing whether the given directory lies
// at or below the removed item.
bool CMOXChangelistEventList::IsFileInChangelistEventList(const CZQString& repositoryPath, const CZQString& fileName,
                                                          bool caseSensitive) const {
    // Compare takes a flag to ignore case, the opposite of this parameter.
    bool ignoreCase = !caseSensitive;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXChangelistEvent* e = FetchEventAt(i);
        if (e == nullptr) continue;
        if (e->GetType() == kEventOptionsRemove) {
            const auto* options = static_cast<const CMOXRemoveEventOptions*>(e->GetOptions());
            if (options != nullptr && (options->GetBitmaskFromBools() & 0x2) != 0) {
                CZQString removed;
                GetFullFilePathnameFromDirectoryAndFilename(e->m_repository, e->m_name, removed);
                // The removed item itself or what lies below it.
                const uint32_t n = removed.GetLength();
                // A matching beginning is not enough; the path must end there or go on with '/'.
                // With "src/lib" removed, n is 7: "src/lib" and "src/lib/util" match, while
                // "src/library" has 'r' at position 7 and does not.
                if (repositoryPath.BeginsWith(removed, true) &&
                    (repositoryPath.GetLength() == n || repositoryPath.GetSafeStringPtr()[n] == '/'))
                    return true;
            }
        }
        // Reached for remove events as well when the test above did not match, so a removed file
        // is also found by its own name.
        if (e->m_name.Compare(fileName, ignoreCase) == 0 && e->m_repository.Compare(repositoryPath, ignoreCase) == 0)
            return true;
    }
    return false;
}

// The test for self comes first, since emptying the list would otherwise destroy the source.
// Emptying is needed because ReadFromReqBuffer adds to the contents.
void CMOXChangelistEventList::CopyFrom(const CMOXChangelistEventList& other) {
    if (&other == this) return;
    EmptyListAndDeleteContents();
    MOXRecordCopy::CopyWhole(other, *this);
}

CMOXChangelistEventList* CMOXChangelistEventList::Clone() const {
    auto copy = std::make_unique<CMOXChangelistEventList>();
    copy->CopyFrom(*this);
    return copy.release();
}

// ---------------------------------------------------------------------------
// CMOXChangelist

CMOXChangelist::CMOXChangelist() : CItemToTrack(kEntityType) {}
CMOXChangelist::~CMOXChangelist() = default;

// Writes the record fields of the base class, then the fields and lists of the changelist.
// m_mainlineName is not part of this form, so it has to be carried over or set separately.
bool CMOXChangelist::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    bool ok = CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_name;
    buffer += m_branch;
    buffer += m_user;
    buffer += m_computer;
    buffer += static_cast<unsigned char>(m_pending ? 1 : 0);
    buffer += m_date;
    ok = m_events.WriteToReqBuffer(buffer) && ok;
    ok = m_fixActions.WriteMembersToReqBuffer(buffer) && ok;
    ok = m_attachActions.WriteMembersToReqBuffer(buffer) && ok;
    buffer += static_cast<unsigned int>(m_furtherID);
    ok = m_externalAttachments.WriteToReqBuffer(buffer) && ok;
    buffer += static_cast<unsigned int>(m_codeReviewID);
    return ok;
}

// Reads in the order of WriteMembersToReqBuffer. Simple fields are all tried and their results
// joined, but a failed list ends the read at once. Since the event list adds to its contents, the
// target should be a new changelist or one whose events were emptied.
bool CMOXChangelist::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(m_name) && ok;
    ok = buffer.GetDetail(m_branch) && ok;
    ok = buffer.GetDetail(m_user) && ok;
    ok = buffer.GetDetail(m_computer) && ok;
    unsigned char b = 0;
    ok = buffer.GetDetail(&b) && ok;
    m_pending = b != 0;
    ok = buffer.GetDetail(m_date) && ok;
    // A list that cannot be read leaves the rest of the record unreadable.
    if (!ok || !m_events.ReadFromReqBuffer(buffer)) return false;
    if (!m_fixActions.ReadMembersFromReqBuffer(buffer)) return false;
    if (!m_attachActions.ReadMembersFromReqBuffer(buffer)) return false;
    unsigned int u = 0;
    // The result can start afresh here, because an earlier failure has already returned.
    ok = buffer.GetDetail(&u);
    m_furtherID = u;
    if (!ok || !m_externalAttachments.ReadFromReqBuffer(buffer)) return false;
    ok = buffer.GetDetail(&u);
    m_codeReviewID = u;
    return ok;
}

CItemToTrack* CMOXChangelist::CloneItemToTrack() const { return Clone(); }

// The pointer returned belongs to the string passed in, so it is valid only while that string
// lives and is not changed.
const char* CMOXChangelist::GetDescriptor(CZQString& out) {
    out = m_name;
    return out.GetSafeStringPtr();
}

CMOXChangelist* CMOXChangelist::Clone() const {
    auto copy = std::make_unique<CMOXChangelist>();
    copy->CopyFrom(*this);
    return copy.release();
}

// Empties the lists first, because reading events adds to what is there and the old events would
// stay beside the copied ones. The test for self protects the source from that emptying.
void CMOXChangelist::CopyFrom(const CMOXChangelist& other) {
    if (&other == this) return;
    m_events.EmptyListAndDeleteContents();
    m_fixActions.EmptyListAndDeleteContents();
    m_attachActions.EmptyListAndDeleteContents();
    m_externalAttachments.EmptyListAndDeleteContents();
    MOXRecordCopy::CopyMembers(other, *this, CZQReqBuffer::kDefaultSize, 4096);
    // Copied by hand because the wire form does not contain it.
    m_mainlineName = other.m_mainlineName;
}

// A negative index is passed on as 0. Cast directly, -1 would turn into 4294967295.
bool CMOXChangelist::InsertEventInList(CMOXChangelistEvent* event, int index) {
    return m_events.InsertEvent(event, index < 0 ? 0u : static_cast<uint32_t>(index));
}

// Takes clones of the actions that name this changelist's record id, so the id must be set before
// the call.
void CMOXChangelist::AddDefectAttachesForThisChangelistFromList(const CMOXAttachActionList& actions) {
    // With its own list as the source, each clone added would match again and lengthen the list
    // being walked, and the loop would not end.
    if (&actions == &m_attachActions) return;
    for (uint32_t i = 1; i <= actions.GetCount(); ++i) {
        const CMOXAttachAction* a = actions.GetAttachAction(i);
        if (a != nullptr && a->m_changelistID == GetDBRecordID()) m_attachActions.AddAttachActionToList(a->Clone());
    }
}

// ---------------------------------------------------------------------------
// CMOXChangelistList

CMOXChangelistList::CMOXChangelistList() : CMOXItemToTrackList(CMOXChangelist::kEntityType) {
    m_primarySortDirection = 0;
    m_primarySortColumn = 0;
    // -1 means that no second column is chosen; Compare then breaks ties by name.
    m_secondarySortColumn = -1;
    // Record ids start at 1 and end at 0xFFFFFFFE, which leaves 0 and 0xFFFFFFFF out of the range.
    m_nextRecordID = 1;
    m_highestRecordID = 0xFFFFFFFEu;
}

// The emptying has to happen in this destructor: once the base class destructor runs, a virtual
// call no longer reaches this class.
CMOXChangelistList::~CMOXChangelistList() { EmptyListAndDeleteContents(); }

// Compares by the primary column and breaks a tie by the secondary one, or by name if none is set.
// Descending order reverses the final result, tie-break included: sorted by user, two changelists
// "a" and "b" of one user first give less by name, which becomes greater, so "b" comes first.
CompareResult CMOXChangelistList::Compare(void* a, void* b) const {
    auto* ia = static_cast<CItemToTrack*>(a);
    auto* ib = static_cast<CItemToTrack*>(b);
    CompareResult r = CompareItemsBy(m_primarySortColumn, ia, ib);
    if (r == kCompareEqual) {
        int32_t column = m_secondarySortColumn;
        if (column == -1) {
            // The names have just been found equal, so comparing them again could not break the
            // tie.
            if (m_primarySortColumn == kColumnName) return kCompareEqual;
            column = kColumnName;
        }
        r = CompareItemsBy(column, ia, ib);
    }
    if (m_primarySortDirection == kDescending) return OppositeCompareResult(r);
    return r;
}

void CMOXChangelistList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete static_cast<CMOXChangelist*>(GetItemAt(i));
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

CItemToTrack* CMOXChangelistList::NewItemToTrack() { return new CMOXChangelist(); }

CItemToTrackList* CMOXChangelistList::NewItemToTrackList() const { return new CMOXChangelistList(); }

// Sorts null before any changelist and treats two nulls as equal, which gives the sort a
// consistent order even with empty slots. Texts are compared without regard to case. An unknown
// column gives equal, so that Compare moves on to its tie-break.
CompareResult CMOXChangelistList::CompareItemsBy(int32_t column, CItemToTrack* a, CItemToTrack* b) const {
    auto* ca = static_cast<const CMOXChangelist*>(a);
    auto* cb = static_cast<const CMOXChangelist*>(b);
    if (ca == nullptr || cb == nullptr)
        return ca == cb ? kCompareEqual : (ca == nullptr ? kCompareLess : kCompareGreater);
    switch (column) {
        case kColumnName:
            return Sign(ca->m_name.Compare(cb->m_name, true));
        case kColumnDate:
            return CompareDates(ca->m_date, cb->m_date, true);
        case kColumnBranch:
            return Sign(ca->m_branch.Compare(cb->m_branch, true));
        case kColumnUser:
            return Sign(ca->m_user.Compare(cb->m_user, true));
        case kColumnComputer:
            return Sign(ca->m_computer.Compare(cb->m_computer, true));
        case kColumnCodeReview:
            return CompareULongIntegers(ca->m_codeReviewID, cb->m_codeReviewID);
        case kRecordIDColumn:
            return CompareULongIntegers(ca->GetDBRecordID(), cb->GetDBRecordID());
        default:
            return kCompareEqual;
    }
}

bool CMOXChangelistList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    bool ok = true;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXChangelist* c = FetchChangelistAt(i);
        // An empty slot is written as a default changelist, since the reader expects a full record
        // for each one counted. The result is false all the same.
        if (c == nullptr) {
            CMOXChangelist().WriteMembersToReqBuffer(buffer);  // keeps the count honest
            ok = false;
            continue;
        }
        ok = c->WriteMembersToReqBuffer(buffer) && ok;
    }
    return ok;
}

bool CMOXChangelistList::WriteToReqBuffer(const CMOXChangelistList* list, CZQReqBuffer& buffer) {
    return MOXWire::WriteListOrAbsent(list, buffer);
}

// Replaces the contents, unlike the reader of the event list. When a changelist cannot be read it
// is deleted, the ones before it stay in the list and the result is false.
bool CMOXChangelistList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    uint32_t n = MOXWire::BoundCount(buffer, static_cast<uint32_t>(count),
                                      MOXRecordCopy::MinMembersSize<CMOXChangelist>());
    EnsureSpaceForAdditionalItems(n);
    for (uint32_t i = 0; i < n; ++i) {
        auto c = std::make_unique<CMOXChangelist>();
        if (!c->ReadMembersFromReqBuffer(buffer)) return false;
        AddChangelist(c.release());
    }
    // The loop ran to the bounded count, so a smaller n means the buffer could not hold what it
    // announced. If 50 are announced and there is room for 20, up to 20 are read and the result is
    // still false.
    return n == static_cast<uint32_t>(count);
}

bool CMOXChangelistList::AddChangelist(CMOXChangelist* changelist) {
    if (changelist == nullptr) return false;
    void* p = changelist;
    return InsertItemsAt(1, index_Last, &p) != index_Bad;
}

// The id is set before the changelist goes into the list. Null is turned away before an id is
// requested, and when no id is available the changelist is left unchanged and stays with the
// caller.
bool CMOXChangelistList::AddChangelistAndSetRecordID(CMOXChangelist* changelist) {
    if (changelist == nullptr) return false;
    uint32_t id = 0;
    if (!GetNextAvailableRecordID(id)) return false;
    changelist->SetDBRecordID(id);
    return AddChangelist(changelist);
}

// Moves the changelists over without copying them; the other list ends up empty. Record ids are
// kept as they are and not checked against those already here.
bool CMOXChangelistList::AddChangelistListToList(CMOXChangelistList* other) {
    if (other == nullptr) return false;
    // Appending a list to itself would raise the count with each step, and the loop would never
    // reach its end.
    if (other == this) return true;
    for (uint32_t i = 1; i <= other->GetCount(); ++i) AddChangelist(other->FetchChangelistAtNonConst(i));
    // Drops just the slots. EmptyListAndDeleteContents would delete the changelists that this list
    // now owns.
    if (other->m_itemCount > 0) other->RemoveItemsAt(other->m_itemCount, 1);
    return true;
}

// Reading from a buffer does not set the mainline name, so this gives it to all changelists in the
// list at once.
void CMOXChangelistList::SetMainlineNameForZAZO(const CZQString& mainline) {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (CMOXChangelist* changelist = FetchChangelistAtNonConst(i)) changelist->m_mainlineName = mainline;
}

const CMOXChangelist* CMOXChangelistList::FetchChangelistAt(uint32_t index) const {
    return static_cast<const CMOXChangelist*>(GetItemAt(index));
}

CMOXChangelist* CMOXChangelistList::FetchChangelistAtNonConst(uint32_t index) {
    return static_cast<CMOXChangelist*>(GetItemAt(index));
}

// Finds the changelist with this id and reports whether a different one has the given name; the
// changelist with the id itself does not count as a duplicate. The search ends at the first
// duplicate, so the pointer then covers only the items before it. Look at the flag before relying
// on the pointer.
CMOXChangelist* CMOXChangelistList::FetchChangelistByIDCheckingForDuplicateNames(uint32_t id, const CZQString& name,
                                                                                 bool& duplicate) const {
    duplicate = false;
    CMOXChangelist* found = nullptr;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        auto* c = static_cast<CMOXChangelist*>(GetItemAt(i));
        if (c == nullptr) continue;
        if (c->GetDBRecordID() == id) {
            found = c;
        } else if (c->m_name == name) {
            duplicate = true;
            break;
        }
    }
    return found;
}

bool CMOXChangelistList::IsFileInChangelistList(const CZQString& fullPath, bool caseSensitive) const {
    CZQString name;
    GetFilenameFromFullFilePathname(fullPath, name);
    CZQString directory;
    // What remains after taking off the file name is the directory, measured in UTF-8 bytes.
    // "/src/lib/a.cpp" has 14 bytes and "a.cpp" has 5, so the first 9, "/src/lib/", are kept and
    // then stripped to "src/lib".
    uint32_t cut = fullPath.GetLength() - name.GetLength();
    directory.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(fullPath.GetSafeStringPtr()), cut);
    return IsFileInChangelistList(StripSeparators(directory), StripSeparators(name), caseSensitive);
}

bool CMOXChangelistList::IsFileInChangelistList(const CZQString& repositoryPath, const CZQString& fileName,
                                                bool caseSensitive) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXChangelist* c = FetchChangelistAt(i);
        if (c != nullptr && c->m_events.IsFileInChangelistEventList(repositoryPath, fileName, caseSensitive))
            return true;
    }
    return false;
}

// Same search as the const overload, but it returns the first changelist that contains the file,
// or null. Whether the list is const decides which overload a call uses. The list keeps ownership
// of the result.
CMOXChangelist* CMOXChangelistList::IsFileInChangelistList(const CZQString& repositoryPath,
                                                           const CZQString& fileName, bool caseSensitive) {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXChangelist* c = FetchChangelistAtNonConst(i);
        if (c != nullptr && c->m_events.IsFileInChangelistEventList(repositoryPath, fileName, caseSensitive))
            return c;
    }
    return nullptr;
}

// Copies by writing the other list to a buffer and reading it back, so the two lists share no
// objects. The sort settings are not in the wire form, and this list keeps its own.
void CMOXChangelistList::CopyFrom(const CMOXChangelistList& other) {
    if (&other == this) return;
    EmptyListAndDeleteContents();
    CZQReqBuffer buffer(CZQReqBuffer::kDefaultSize, 4096);
    other.WriteToReqBuffer(buffer);
    // Puts the cursor back so that reading starts at the count written first.
    buffer.ResetCursor();
    ReadFromReqBuffer(buffer);
}

CMOXChangelistList* CMOXChangelistList::Clone() const {
    auto copy = std::make_unique<CMOXChangelistList>();
    copy->CopyFrom(*this);
    return copy.release();
}

// ---------------------------------------------------------------------------
// CMOXCommitChangelistResult

CMOXCommitChangelistResult::CMOXCommitChangelistResult() = default;
CMOXCommitChangelistResult::~CMOXCommitChangelistResult() = default;

// The result kind travels as 16 bits and the command status as a single byte, so values outside
// those ranges would not come back the same.
bool CMOXCommitChangelistResult::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_firstText;
    buffer += m_item;
    buffer += static_cast<short>(m_resultKind);
    buffer += static_cast<unsigned char>(m_commandStatus);
    buffer += m_errorText;
    buffer += static_cast<unsigned char>(m_getAgain ? 1 : 0);
    buffer += m_firstDateTime;
    buffer += m_secondDateTime;
    buffer += m_version;
    buffer += m_localDirectory;
    buffer += static_cast<unsigned int>(m_branchRepositoryID);
    buffer += static_cast<unsigned int>(m_archiveID);
    buffer += static_cast<unsigned int>(m_versionRecordID);
    return true;
}

// Reads the fields in the order they were written. The small local variables are reused for
// several fields, so each value must be stored in its member before the next read overwrites it.
bool CMOXCommitChangelistResult::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    short s = 0;
    unsigned char b = 0;
    unsigned int u = 0;
    bool ok = buffer.GetDetail(m_firstText);
    ok = buffer.GetDetail(m_item) && ok;
    ok = buffer.GetDetail(&s) && ok;
    m_resultKind = s;
    ok = buffer.GetDetail(&b) && ok;
    m_commandStatus = b;
    ok = buffer.GetDetail(m_errorText) && ok;
    ok = buffer.GetDetail(&b) && ok;
    m_getAgain = b != 0;
    ok = buffer.GetDetail(m_firstDateTime) && ok;
    ok = buffer.GetDetail(m_secondDateTime) && ok;
    ok = buffer.GetDetail(m_version) && ok;
    ok = buffer.GetDetail(m_localDirectory) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_branchRepositoryID = u;
    ok = buffer.GetDetail(&u) && ok;
    m_archiveID = u;
    ok = buffer.GetDetail(&u) && ok;
    m_versionRecordID = u;
    return ok;
}

void CMOXCommitChangelistResult::CopyFrom(const CMOXCommitChangelistResult& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyWhole(other, *this);
}

CMOXCommitChangelistResult* CMOXCommitChangelistResult::Clone() const {
    auto copy = std::make_unique<CMOXCommitChangelistResult>();
    copy->CopyFrom(*this);
    return copy.release();
}

// ---------------------------------------------------------------------------
// CMOXCommitChangelistResultList

CMOXCommitChangelistResultList::CMOXCommitChangelistResultList() : LArray(sizeof(void*)) {}

CMOXCommitChangelistResultList::~CMOXCommitChangelistResultList() { EmptyListAndDeleteContents(); }

void CMOXCommitChangelistResultList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchCommitResultAtNonConst(i);
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

// Writes the count and the results, then two fields that belong to the list as a whole: the
// mainline name and the changelist id. An empty slot is written as a default result to keep the
// count right, and turns the return value false.
bool CMOXCommitChangelistResultList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    bool ok = true;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXCommitChangelistResult* r = FetchCommitResultAt(i);
        if (r == nullptr) {
            CMOXCommitChangelistResult().WriteToReqBuffer(buffer);
            ok = false;
            continue;
        }
        r->WriteToReqBuffer(buffer);
    }
    buffer += m_mainlineName;
    buffer += static_cast<unsigned int>(m_changelistID);
    return ok;
}

bool CMOXCommitChangelistResultList::WriteToReqBuffer(const CMOXCommitChangelistResultList* list,
                                                      CZQReqBuffer& buffer) {
    return MOXWire::WriteListOrAbsent(list, buffer);
}

// Empties the list first, then reads the results and the two closing fields. Results read before a
// failure stay in the list.
bool CMOXCommitChangelistResultList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    // The sum is the smallest size of one result, 54 bytes: two empty texts, the kind, the status,
    // the error text, the flag, 9 for each of the two times, two more empty texts and three ids.
    // It has to follow any change to the fields that a result writes.
    uint32_t n = MOXWire::BoundCount(buffer, static_cast<uint32_t>(count), 2 * 4 + 2 + 1 + 4 + 1 + 9 + 9 + 8 + 12);
    EnsureSpaceForAdditionalItems(n);
    for (uint32_t i = 0; i < n; ++i) {
        auto r = std::make_unique<CMOXCommitChangelistResult>();
        if (!r->ReadFromReqBuffer(buffer)) return false;
        AddCommitResult(r.release());
    }
    // If the count had to be cut, the cursor is not known to stand at the closing fields, so they
    // are not read.
    if (n != static_cast<uint32_t>(count)) return false;
    bool ok = buffer.GetDetail(m_mainlineName);
    unsigned int u = 0;
    ok = buffer.GetDetail(&u) && ok;
    m_changelistID = u;
    return ok;
}

// The list owns the result once this returns true. On false it was not stored and still belongs to
// the caller.
bool CMOXCommitChangelistResultList::AddCommitResult(CMOXCommitChangelistResult* result) {
    if (result == nullptr) return false;
    void* p = result;
    return InsertItemsAt(1, index_Last, &p) != index_Bad;
}

const CMOXCommitChangelistResult* CMOXCommitChangelistResultList::FetchCommitResultAt(uint32_t index) const {
    void* p = nullptr;
    if (index == 0 || !FetchItemAt(index, &p)) return nullptr;
    return static_cast<const CMOXCommitChangelistResult*>(p);
}

CMOXCommitChangelistResult* CMOXCommitChangelistResultList::FetchCommitResultAtNonConst(uint32_t index) {
    void* p = nullptr;
    if (index == 0 || !FetchItemAt(index, &p)) return nullptr;
    return static_cast<CMOXCommitChangelistResult*>(p);
}

// Without the test for self, emptying the list would delete the results that are about to be
// copied.
void CMOXCommitChangelistResultList::CopyFrom(const CMOXCommitChangelistResultList& other) {
    if (&other == this) return;
    EmptyListAndDeleteContents();
    MOXRecordCopy::CopyWhole(other, *this);
}

CMOXCommitChangelistResultList* CMOXCommitChangelistResultList::Clone() const {
    auto copy = std::make_unique<CMOXCommitChangelistResultList>();
    copy->CopyFrom(*this);
    return copy.release();
}
