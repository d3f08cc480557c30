/*
 * Holds branch records, lists of them and lists of those lists, and moves each through a request
 * buffer. A list stores plain pointers but owns its branches: whatever is added is deleted when
 * the list is emptied or destroyed. Positions start at 1, and lookups are linear scans that return
 * null or a marker value when nothing fits. Copying a branch list goes through the wire form, so a
 * copy has just the fields that travel. Write and read methods must keep the same field order.
 */
#include "records/CMOXBranch.h"

#include <memory>

#include "records/MOXRecordCopy.h"
#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Reduces a string comparison of any size to one of three results, so -7 becomes kCompareLess and
// 7 kCompareGreater.
CompareResult Sign(int r) { return r < 0 ? kCompareLess : (r > 0 ? kCompareGreater : kCompareEqual); }

bool EqualIgnoringCase(const CZQString& a, const CZQString& b) { return a.Compare(b, true) == 0; }

}  // namespace

// ---------------------------------------------------------------------------
// CMOXBranchIndexInfo

CMOXBranchIndexInfo::~CMOXBranchIndexInfo() = default;

// The index state and health go out signed and the four measures before them unsigned; the reader
// uses the same types in the same order.
bool CMOXBranchIndexInfo::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_progress);
    buffer += static_cast<unsigned int>(m_sizeMB);
    buffer += static_cast<unsigned int>(m_initialIndexingSeconds);
    buffer += static_cast<unsigned int>(m_averageSearchMilliseconds);
    buffer += static_cast<int>(m_indexState);
    buffer += static_cast<int>(m_health);
    buffer += m_lastUpdate;
    buffer += m_location;
    return true;
}

// Each number goes through a local of the wire type before it reaches its member. Each read is
// made even after a failure, and one failure makes the result false.
bool CMOXBranchIndexInfo::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int u = 0;
    int i = 0;
    bool ok = buffer.GetDetail(&u);
    m_progress = u;
    ok = buffer.GetDetail(&u) && ok;
    m_sizeMB = u;
    ok = buffer.GetDetail(&u) && ok;
    m_initialIndexingSeconds = u;
    ok = buffer.GetDetail(&u) && ok;
    m_averageSearchMilliseconds = u;
    ok = buffer.GetDetail(&i) && ok;
    m_indexState = i;
    ok = buffer.GetDetail(&i) && ok;
    m_health = i;
    ok = buffer.GetDetail(m_lastUpdate) && ok;
    ok = buffer.GetDetail(m_location) && ok;
    return ok;
}

// The unique_ptr frees the copy if copying throws; on success the caller owns the result.
CMOXBranchIndexInfo* CMOXBranchIndexInfo::Clone() const {
    auto copy = std::make_unique<CMOXBranchIndexInfo>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXBranchIndexInfo::CopyFrom(const CMOXBranchIndexInfo& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyMembers(other, *this);
}

// ---------------------------------------------------------------------------
// CMOXBranch

CMOXBranch::CMOXBranch() : CItemToTrack(kEntityType) {}

CMOXBranch::~CMOXBranch() = default;

// The type and the creation basis go out as shorts, so their values must fit 16 bits. The index
// information comes last and supplies the return value.
bool CMOXBranch::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    // The record base's form; the tracked-item fields do not travel.
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_name;
    buffer += static_cast<short>(m_type);
    buffer += static_cast<unsigned int>(m_ownerUserID);
    buffer += static_cast<unsigned int>(m_parentBranchID);
    buffer += m_rootRepositoryPath;
    buffer += m_created;
    buffer += m_lastModified;
    buffer += m_comments;
    buffer += m_archiveName;
    buffer += static_cast<unsigned int>(m_baseRepositoryID);
    buffer += static_cast<unsigned int>(m_flags);
    buffer += static_cast<unsigned int>(m_createdByUserID);
    buffer += static_cast<short>(m_creationBasis);
    buffer += static_cast<unsigned int>(m_basedOnStateID);
    buffer += static_cast<unsigned int>(m_basedOnLabelID);
    buffer += m_basedOnTimestamp;
    return m_indexInfo.WriteMembersToReqBuffer(buffer);
}

bool CMOXBranch::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // The record base must be read first, as it was written first; all the fields below depend on
    // the cursor standing after it.
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    short s = 0;
    unsigned int u = 0;
    ok = buffer.GetDetail(m_name) && ok;
    ok = buffer.GetDetail(&s) && ok;
    m_type = s;
    ok = buffer.GetDetail(&u) && ok;
    m_ownerUserID = u;
    ok = buffer.GetDetail(&u) && ok;
    m_parentBranchID = u;
    ok = buffer.GetDetail(m_rootRepositoryPath) && ok;
    ok = buffer.GetDetail(m_created) && ok;
    ok = buffer.GetDetail(m_lastModified) && ok;
    ok = buffer.GetDetail(m_comments) && ok;
    ok = buffer.GetDetail(m_archiveName) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_baseRepositoryID = u;
    ok = buffer.GetDetail(&u) && ok;
    m_flags = u;
    ok = buffer.GetDetail(&u) && ok;
    m_createdByUserID = u;
    ok = buffer.GetDetail(&s) && ok;
    m_creationBasis = s;
    ok = buffer.GetDetail(&u) && ok;
    m_basedOnStateID = u;
    ok = buffer.GetDetail(&u) && ok;
    m_basedOnLabelID = u;
    ok = buffer.GetDetail(m_basedOnTimestamp) && ok;
    ok = m_indexInfo.ReadMembersFromReqBuffer(buffer) && ok;
    return ok;
}

CItemToTrack* CMOXBranch::CloneItemToTrack() const { return Clone(); }

// The returned pointer refers to the text in out, so it is good only while out lives and is not
// changed.
const char* CMOXBranch::GetDescriptor(CZQString& out) {
    out = m_name;
    return out.GetSafeStringPtr();
}

CMOXBranch* CMOXBranch::Clone() const {
    auto copy = std::make_unique<CMOXBranch>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXBranch::CopyFrom(const CMOXBranch& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyMembers(other, *this);
}

// A mainline is its own answer. For other branches the name is the first part of the root
// repository path: in "/Main/src" start stops at 1 and end at 5, giving the 4 characters "Main".
// An empty path gives an empty name.
CZQString CMOXBranch::GetMainlineName() const {
    if (IsMainline()) return m_name;
    const char* p = m_rootRepositoryPath.GetSafeStringPtr();
    uint32_t n = m_rootRepositoryPath.GetLength();
    uint32_t start = 0;
    while (start < n && (p[start] == '/' || p[start] == '\\')) ++start;
    uint32_t end = start;
    while (end < n && p[end] != '/') ++end;
    CZQString out;
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(p + start), end - start);
    return out;
}

// ---------------------------------------------------------------------------
// CMOXBranchList

CMOXBranchList::CMOXBranchList() : CMOXItemToTrackList(CMOXBranch::kEntityType) {
    // A new list sorts by name, ascending. The -1 stands for no secondary column, which Compare
    // treats specially.
    m_primarySortDirection = kAscending;
    m_primarySortColumn = kColumnName;
    m_secondarySortColumn = -1;
}

// The contents must be deleted here, while the object is still a CMOXBranchList and its items can
// be deleted as branches.
CMOXBranchList::~CMOXBranchList() { EmptyListAndDeleteContents(); }

// Compares by the primary column and settles ties by the secondary one. With no secondary column
// set, ties fall back to the name, so two branches of the same type appear in name order.
CompareResult CMOXBranchList::Compare(void* a, void* b) const {
    CItemToTrack* ia = static_cast<CItemToTrack*>(a);
    CItemToTrack* ib = static_cast<CItemToTrack*>(b);
    CompareResult r = CompareItemsBy(m_primarySortColumn, ia, ib);
    if (r == kCompareEqual) {
        int32_t column = m_secondarySortColumn;
        if (column == -1) {
            // The names have just been found equal, so comparing them again would add nothing.
            if (m_primarySortColumn == kColumnName) return kCompareEqual;
            column = kColumnName;
        }
        r = CompareItemsBy(column, ia, ib);
    }
    // The reversal comes after the tie-break and so covers both columns: sorted by type
    // descending, branches of equal type run from Z to A.
    if (m_primarySortDirection == kDescending) return OppositeCompareResult(r);
    return r;
}

uint16_t CMOXBranchList::GetGrowSize() const { return 20; }

// The array holds untyped pointers, so each must be cast back to a branch for its destructor to
// run. The slots go afterwards, as the loop still needs them.
void CMOXBranchList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete static_cast<CMOXBranch*>(GetItemAt(i));
    RemoveItemsAt(m_itemCount, 1);
}

CItemToTrack* CMOXBranchList::NewItemToTrack() { return new CMOXBranch(); }

CItemToTrackList* CMOXBranchList::NewItemToTrackList() const { return new CMOXBranchList(); }

// Null entries count as smaller than any branch, and two nulls are equal. An unknown column makes
// all branches equal, which leaves the order to the tie-break in Compare.
CompareResult CMOXBranchList::CompareItemsBy(int32_t column, CItemToTrack* a, CItemToTrack* b) const {
    const CMOXBranch* ba = static_cast<const CMOXBranch*>(a);
    const CMOXBranch* bb = static_cast<const CMOXBranch*>(b);
    if (ba == nullptr || bb == nullptr)
        return ba == bb ? kCompareEqual : (ba == nullptr ? kCompareLess : kCompareGreater);
    switch (column) {
        case kColumnName:
            return Sign(ba->m_name.Compare(bb->m_name, true));
        case kColumnType:
            return CompareLongIntegers(ba->m_type, bb->m_type);
        case kColumnOwner:
            return CompareULongIntegers(ba->m_ownerUserID, bb->m_ownerUserID);
        case kColumnCreated:
            return CompareDates(ba->m_created, bb->m_created, true);
        case kColumnLastModified:
            return CompareDates(ba->m_lastModified, bb->m_lastModified, true);
        case kColumnComments:
            return Sign(ba->m_comments.Compare(bb->m_comments, true));
        case kRecordIDColumn:
            return CompareULongIntegers(ba->GetDBRecordID(), bb->GetDBRecordID());
        default:
            return kCompareEqual;
    }
}

// The count and the mainline UUID come before the branches; the reader needs the count to know how
// many to expect.
bool CMOXBranchList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    buffer += m_mainlineUUID;
    return MOXWire::WriteEachItem(buffer, *this, &CMOXBranchList::FetchMOXBranchAt);
}

// Static, so it can be called with a null list, for which the helper has an absent form.
bool CMOXBranchList::WriteToReqBuffer(const CMOXBranchList* list, CZQReqBuffer& buffer) {
    return MOXWire::WriteListOrAbsent(list, buffer);
}

// Appends the branches read to those already held, and replaces the UUID. The result tells only
// that the count was not negative, not how many branches were read.
bool CMOXBranchList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    buffer.GetDetail(&count);
    if (count < 0) return false;
    buffer.GetDetail(m_mainlineUUID);
    uint32_t n = static_cast<uint32_t>(count);
    // The count comes from the buffer, so the space reserved is taken from BoundCount, which also
    // gets the smallest wire size of a branch, rather than from the count alone.
    EnsureSpaceForAdditionalItems(MOXWire::BoundCount(buffer, n, CMOXBranch::kMinWireSize));
    MOXWire::ReadItemsUntilExhausted<CMOXBranch>(buffer, n, [this](std::unique_ptr<CMOXBranch> branch) {
        // The list stores a bare pointer, so the unique_ptr has to let go; from here the list is
        // responsible for deleting the branch.
        void* p = branch.release();
        InsertItemsAt(1, index_Last, &p);
    });
    return true;
}

// Once added, the branch belongs to the list and must not be deleted by the caller. A null branch
// is refused with false.
bool CMOXBranchList::AddMOXBranchToList(CMOXBranch* branch) {
    if (branch == nullptr) return false;
    void* p = branch;
    return InsertItemsAt(1, index_Last, &p) != index_Bad;
}

// Index 0 and indexes past the count give null, so callers can loop from 1 to the count and need
// only a null test.
CMOXBranch* CMOXBranchList::FetchMOXBranchAt(uint32_t index) const {
    if (index < 1 || index > m_itemCount) return nullptr;
    return static_cast<CMOXBranch*>(GetItemAt(index));
}

CMOXBranch* CMOXBranchList::GetMainlineBranch(const CZQString& name) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXBranch* b = FetchMOXBranchAt(i);
        if (b != nullptr && b->IsMainline() && b->m_name == name) return b;
    }
    return nullptr;
}

// The record id alone does not decide. For the mainline id the name itself must match; for other
// ids the root path must begin with the mainline name, so with "Main" a branch at "Main/dev" fits.
// Both tests ignore case.
CMOXBranch* CMOXBranchList::FindBranch(uint32_t id, const CZQString& mainlineName) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXBranch* b = FetchMOXBranchAt(i);
        if (b == nullptr || b->GetDBRecordID() != id) continue;
        if (id == CMOXBranch::kMainlineRecordID) {
            if (EqualIgnoringCase(b->m_name, mainlineName)) return b;
        } else if (b->m_rootRepositoryPath.BeginsWith(mainlineName, true)) {
            return b;
        }
    }
    return nullptr;
}

// An id of 0 or kNoBranchID is answered without a search. An id not in the list gives the same
// kNoBranchID.
uint32_t CMOXBranchList::FindParentBranchIDFromChildBranchID(uint32_t id) const {
    if (id == 0 || id == CMOXBranch::kNoBranchID) return CMOXBranch::kNoBranchID;
    const CMOXBranch* b = static_cast<const CMOXBranch*>(FindItemByRecordID(id));
    return b != nullptr ? b->m_parentBranchID : CMOXBranch::kNoBranchID;
}

// Looks for another branch that shares the archive: the one called branchName is passed over. The
// first match in list order wins, and 0xFFFFFFFF means there is none.
uint32_t CMOXBranchList::FindBaseRepoIDByArchiveName(const CZQString& archiveName,
                                                     const CZQString& branchName) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXBranch* b = FetchMOXBranchAt(i);
        if (b != nullptr && b->m_archiveName == archiveName && b->m_name != branchName) return b->m_baseRepositoryID;
    }
    return 0xFFFFFFFFu;
}

// A clash with a branch of any type counts. Passing the branch being renamed as skip keeps it from
// clashing with its own present name; null skips nothing.
bool CMOXBranchList::IsBranchNameUniqueForNonWSBranch(const CZQString& name, const CMOXBranch* skip) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXBranch* b = FetchMOXBranchAt(i);
        if (b != nullptr && b != skip && EqualIgnoringCase(b->m_name, name)) return false;
    }
    return true;
}

bool CMOXBranchList::IsBranchNameUniqueForNewWSBranchOwner(const CZQString& name, uint32_t ownerUserID) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXBranch* b = FetchMOXBranchAt(i);
        if (b == nullptr || !EqualIgnoringCase(b->m_name, name)) continue;
        // Workspaces of different owners may share a name. If user 4 has a workspace "dev", user 5
        // may also create "dev" but user 4 may not, and a non-workspace branch "dev" rules it out
        // for both.
        if (b->m_type != 0 /* workspace */ || b->m_ownerUserID == ownerUserID) return false;
    }
    return true;
}

// Found by subtraction, so a null entry counts as not destroyed: 5 entries with 2 destroyed give
// 3.
uint32_t CMOXBranchList::GetNonDestroyedCount() const { return m_itemCount - GetDestroyedCount(); }

uint32_t CMOXBranchList::GetDestroyedCount() const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXBranch* b = FetchMOXBranchAt(i);
        if (b != nullptr && b->IsDestroyed()) ++n;
    }
    return n;
}

uint32_t CMOXBranchList::GetNonDeletedCount() const { return m_itemCount - GetDeletedCount(); }

uint32_t CMOXBranchList::GetDeletedCount() const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXBranch* b = FetchMOXBranchAt(i);
        if (b != nullptr && b->IsMarkedForDeletion()) ++n;
    }
    return n;
}

// Counts a branch only if indexing is on, it is not marked for deletion and its index state is
// complete; a finished index left after indexing was turned off does not count.
uint32_t CMOXBranchList::GetCompletedIndexesCount() const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXBranch* b = FetchMOXBranchAt(i);
        if (b != nullptr && (b->m_flags & CMOXBranch::kFlagIndexingOn) && !b->IsMarkedForDeletion() &&
            b->m_indexInfo.m_indexState == CMOXBranchIndexInfo::kIndexStateComplete)
            ++n;
    }
    return n;
}

// The first three numbers exclude one another and add up to the non-null branches, with inactive
// tested before on-demand. The other two are counted separately: an inactive branch with indexing
// on adds 1 to both inactive and indexed.
void CMOXBranchList::GetVariousBranchNumbers(uint32_t& cachedAlways, uint32_t& cachedOnDemand, uint32_t& inactive,
                                             uint32_t& indexed, uint32_t& templated) const {
    cachedAlways = cachedOnDemand = inactive = indexed = templated = 0;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXBranch* b = FetchMOXBranchAt(i);
        if (b == nullptr) continue;
        if (b->m_flags & CMOXBranch::kFlagInactive)
            ++inactive;
        else if (b->m_flags & CMOXBranch::kFlagCachedOnDemand)
            ++cachedOnDemand;
        else
            ++cachedAlways;
        if (b->m_flags & CMOXBranch::kFlagIndexingOn) ++indexed;
        if (b->m_flags & CMOXBranch::kFlagTemplated) ++templated;
    }
}

void CMOXBranchList::RemoveAndDeleteDestroyedBranchesFromList() {
    // Runs backwards because a removal moves later entries down: after removing entry 3, the old
    // entry 4 is at 3 but has already been checked. An empty list never enters the loop.
    for (uint32_t i = m_itemCount; i >= 1; --i) {
        CMOXBranch* b = FetchMOXBranchAt(i);
        if (b != nullptr && b->IsDestroyed()) {
            // The slot goes first, so the list never holds a pointer to a deleted branch.
            RemoveItemsAt(1, i);
            delete b;
        }
    }
}

void CMOXBranchList::CopyFrom(const CMOXBranchList& other) {
    if (&other == this) return;
    // Estimates 220 bytes a branch, so 10 branches ask for 2200. The product is 64 bits wide
    // because 20,000,000 branches would already pass the 32-bit range; an estimate over the
    // maximum falls back to the default size.
    uint64_t size = uint64_t(other.GetCount()) * 220u;
    if (size > CZQReqBuffer::kMaxSize) size = CZQReqBuffer::kDefaultSize;
    CZQReqBuffer buffer(static_cast<unsigned int>(size), 1024);
    other.WriteToReqBuffer(buffer);
    // Writing leaves the cursor at the end, so it must go back before the same buffer is read.
    buffer.ResetCursor();
    ReadFromReqBuffer(buffer);
}

// Appends copies of the branches that are not destroyed, one at a time through the wire form. The
// UUID is copied directly, as a single branch does not carry it.
void CMOXBranchList::CopyNonDestroyedFrom(const CMOXBranchList& other) {
    if (&other == this) return;
    m_mainlineUUID = other.m_mainlineUUID;
    EnsureSpaceForAdditionalItems(other.GetCount());
    CZQReqBuffer buffer;
    for (uint32_t i = 1; i <= other.GetCount(); ++i) {
        const CMOXBranch* b = other.FetchMOXBranchAt(i);
        if (b == nullptr || b->IsDestroyed()) continue;
        // One buffer serves all branches; without clearing it, the next read would start on the
        // previous branch again.
        buffer.ClearBuffer();
        b->WriteMembersToReqBuffer(buffer);
        buffer.ResetCursor();
        auto copy = std::make_unique<CMOXBranch>();
        copy->ReadMembersFromReqBuffer(buffer);
        AddMOXBranchToList(copy.release());
    }
}

// ---------------------------------------------------------------------------
// CMOXBranchListList

CMOXBranchListList::CMOXBranchListList() : LArray(sizeof(void*)) {}

CMOXBranchListList::~CMOXBranchListList() { EmptyListAndDeleteContents(); }

// Takes ownership of the list, which is deleted with this container; null is ignored.
void CMOXBranchListList::AddMOXBranchListToList(CMOXBranchList* list) {
    if (list == nullptr) return;
    void* p = list;
    InsertItemsAt(1, index_Last, &p);
}

CMOXBranchList* CMOXBranchListList::FetchMOXBranchListAt(uint32_t index) const {
    void* p = nullptr;
    if (!FetchItemAt(index, &p)) return nullptr;
    return static_cast<CMOXBranchList*>(p);
}

bool CMOXBranchListList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    bool ok = true;
    // The write stands before && ok, so a failure in one list does not keep the later ones from
    // being written and the number of entries still matches the count.
    for (uint32_t i = 1; i <= m_itemCount; ++i) ok = CMOXBranchList::WriteToReqBuffer(FetchMOXBranchListAt(i), buffer) && ok;
    return ok;
}

bool CMOXBranchListList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    buffer.GetDetail(&count);
    if (count < 0) return false;
    uint32_t n = static_cast<uint32_t>(count);
    // Each list takes at least its count and an empty UUID.
    EnsureSpaceForAdditionalItems(MOXWire::BoundCount(buffer, n, 8));
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t before = buffer.GetCursor();
        if (buffer.GetRemaining() == 0) break;
        auto list = std::make_unique<CMOXBranchList>();
        list->ReadFromReqBuffer(buffer);
        AddMOXBranchListToList(list.release());
        // A pass that did not move the cursor would repeat without end of data, adding an empty
        // list each time up to the count, so the loop stops.
        if (buffer.GetCursor() == before) break;
    }
    return true;
}

// Fills a container supplied by the caller instead of returning a new one; cloning onto itself
// does nothing.
void CMOXBranchListList::Clone(CMOXBranchListList& target) const {
    if (&target == this) return;
    MOXRecordCopy::CopyWhole(*this, target);
}

void CMOXBranchListList::EmptyListAndDeleteContents() {
    // Deleting each list also deletes the branches in it, so pointers to either are no longer
    // usable afterwards.
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchMOXBranchListAt(i);
    RemoveItemsAt(m_itemCount, 1);
}
