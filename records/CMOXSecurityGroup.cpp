/*
 * Holds security groups, a group's repository entries and repository/branch pairs in memory and
 * turns them into bytes and back. Each read takes the fields in the order its write put them, so
 * the two must change together, and group copies use the same pair: write, reset the cursor, read.
 * The lists store plain pointers to objects they own, counted from 1; an object is deleted or
 * handed on when its slot goes. Removing a saved entry only marks it, so that the mark can travel
 * with the list, while an unsaved one disappears at once.
 */
#include "records/CMOXSecurityGroup.h"

#include <algorithm>
#include <memory>
#include <string>

#include "records/MOXRecordCopy.h"
#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Folds a text comparison of any size into the three results the list sort knows, so 7 becomes
// kCompareGreater and -2 becomes kCompareLess.
CompareResult Sign(int r) { return r < 0 ? kCompareLess : (r > 0 ? kCompareGreater : kCompareEqual); }

// An array of 4-byte ids; anything else (a cut array or another item size)
// leaves it empty and gives false.
bool ReadIdArray(CAdvDynamicArray& ids, CZQReqBuffer& buffer) {
    const bool ok = ids.ReadFromReqBuffer(buffer);
    // An empty array is accepted whatever item size it came with, and is replaced by one of item
    // size 4 so that ids can be added to it later.
    if (ok && ids.GetCount() == 0) {
        ids = CAdvDynamicArray(4);
        return true;
    }
    if (ok && ids.GetItemSize(1) == 4) return true;
    ids = CAdvDynamicArray(4);
    return false;
}

// Linear search that gives the 1-based position of the first match. 0 means absent and can never
// be a position, so callers use the result both as a test and as an index.
uint32_t FindId(const CAdvDynamicArray& ids, uint32_t value) {
    for (uint32_t i = 1; i <= ids.GetCount(); ++i)
        if (ids.GetUInt32At(i) == value) return i;
    return 0;
}

// The path with '/' separators and no '/' at either end.
CZQString NormalizedPath(const CZQString& path) {
    // Example: "\repo\src\" becomes "/repo/src/" and then "repo/src". Doubled separators inside
    // the path stay, and a path of separators alone gives an empty string.
    std::string text(path.GetSafeStringPtr());
    std::replace(text.begin(), text.end(), '\\', '/');
    const size_t first = text.find_first_not_of('/');
    if (first == std::string::npos) return CZQString();
    const size_t last = text.find_last_not_of('/');
    return CZQString(text.substr(first, last - first + 1).c_str());
}

// Splits at '/' only: "repo/src" gives "repo", a path without '/' comes back whole, and "/repo"
// gives an empty string because its first component is empty.
CZQString FirstComponent(const CZQString& path) {
    std::string text(path.GetSafeStringPtr());
    const size_t slash = text.find('/');
    return CZQString(slash == std::string::npos ? text.c_str() : text.substr(0, slash).c_str());
}

}  // namespace

// ---------------------------------------------------------------------------
// CMOXSecurityGroup

CMOXSecurityGroup::CMOXSecurityGroup() : CItemToTrack(CMOXSecurityGroupList::kEntityType) {}

CMOXSecurityGroup::~CMOXSecurityGroup() = default;

bool CMOXSecurityGroup::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_name;
    buffer += m_description;
    buffer += m_notes;
    // Command ids go out before user ids, the reverse of the order in which the two members are
    // declared. ReadMembersFromReqBuffer relies on this; swapped, the two arrays would trade
    // places unnoticed, as both hold 4-byte ids.
    m_commandIds.WriteToReqBuffer(buffer);
    m_userIds.WriteToReqBuffer(buffer);
    return true;
}

bool CMOXSecurityGroup::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    // The read stands to the left of && so that it runs even after an earlier failure. With ok
    // first, short-circuiting would skip the remaining fields.
    ok = buffer.GetDetail(m_name) && ok;
    ok = buffer.GetDetail(m_description) && ok;
    ok = buffer.GetDetail(m_notes) && ok;
    ok = ReadIdArray(m_commandIds, buffer) && ok;
    ok = ReadIdArray(m_userIds, buffer) && ok;
    return ok;
}

CItemToTrack* CMOXSecurityGroup::CloneItemToTrack() const { return Clone(); }

const char* CMOXSecurityGroup::GetDescriptor(CZQString& out) {
    // The returned pointer belongs to out, so it is good only while out lives and is not changed.
    out = m_name;
    return out.GetSafeStringPtr();
}

const char* CMOXSecurityGroup::GetDescriptor(CZQString& out, CVRLookup*) { return GetDescriptor(out); }

CMOXSecurityGroup* CMOXSecurityGroup::Clone() const {
    auto copy = std::make_unique<CMOXSecurityGroup>();
    // The copy stays in a unique_ptr until it is filled, so an exception on the way frees it.
    // Ownership passes to the caller at release.
    MOXRecordCopy::CopyMembers<CMOXSecurityGroup>(*this, *copy);
    return copy.release();
}

void CMOXSecurityGroup::CopyFrom(const CMOXSecurityGroup& other) {
    if (&other == this) return;
    CZQReqBuffer buffer(512, 1024);
    // The class name in front switches off virtual dispatch here and in the read below, so just
    // the group's own members are copied. Otherwise a plain group copied into a
    // CMOXSecurityGroupDetail would run the detail's read, which empties its entries and then
    // looks for an entry count that was never written.
    other.CMOXSecurityGroup::WriteMembersToReqBuffer(buffer);
    buffer.ResetCursor();
    CMOXSecurityGroup::ReadMembersFromReqBuffer(buffer);
}

// Adding an id twice changes nothing; a new id goes to the end, so the array keeps the order of
// adding.
void CMOXSecurityGroup::AddUser(uint32_t userId) {
    if (FindId(m_userIds, userId) == 0) m_userIds.AddUInt32(userId);
}

// Removes the first match and tells whether there was one. AddUser stores an id once, but ids read
// from a buffer are taken as they come.
bool CMOXSecurityGroup::RemoveUser(uint32_t userId) {
    const uint32_t at = FindId(m_userIds, userId);
    if (at == 0) return false;
    // The first argument is how many items to remove, the second the 1-based position to start
    // from.
    m_userIds.RemoveItemsAt(1, at);
    return true;
}

// Assigning a fresh array, as ReadIdArray does, empties the list and keeps the item size at 4.
void CMOXSecurityGroup::RemoveAllUsers() { m_userIds = CAdvDynamicArray(4); }

void CMOXSecurityGroup::AddPermission(uint32_t commandId) {
    if (FindId(m_commandIds, commandId) == 0) m_commandIds.AddUInt32(commandId);
}

void CMOXSecurityGroup::AddPermissions(const CAdvDynamicArray& ids) {
    // An array of another item size is ignored as a whole, since its items could not be read as
    // 32-bit ids.
    if (ids.GetCount() == 0 || ids.GetItemSize(1) != 4) return;
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) AddPermission(ids.GetUInt32At(i));
}

bool CMOXSecurityGroup::RemovePermission(uint32_t commandId) {
    const uint32_t at = FindId(m_commandIds, commandId);
    if (at == 0) return false;
    m_commandIds.RemoveItemsAt(1, at);
    return true;
}

// Ids the group lacks are passed over. ids must not be the group's own command array: each removal
// moves the later ids down and shortens the array while the loop index goes up.
void CMOXSecurityGroup::RemovePermissions(const CAdvDynamicArray& ids) {
    if (ids.GetCount() == 0 || ids.GetItemSize(1) != 4) return;
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) RemovePermission(ids.GetUInt32At(i));
}

void CMOXSecurityGroup::RemoveAllPermissions() { m_commandIds = CAdvDynamicArray(4); }

// ---------------------------------------------------------------------------
// CMOXSecurityGroupDetail::CSecurityOverride

bool CMOXSecurityGroupDetail::CSecurityOverride::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // Everything is read into locals and stored at the end, even after a failed read. A false
    // result therefore means the entry's contents are not to be used, and the list's read drops
    // such an entry.
    unsigned char saved = 0, removed = 0;
    unsigned int branch = kMOXNoBranchID, mask = 0;
    bool ok = buffer.GetDetail(&saved);
    ok = buffer.GetDetail(&removed) && ok;
    ok = buffer.GetDetail(&branch) && ok;
    ok = buffer.GetDetail(m_path) && ok;
    ok = buffer.GetDetail(&mask) && ok;
    // Any byte other than 0 counts as set, so a 2 is read as true and written back as 1.
    m_saved = saved != 0;
    m_removed = removed != 0;
    m_branchId = branch;
    // Bits above the lowest 15 are dropped, so a mask of 0x18003 becomes 0x0003.
    m_permissions = CPermissions(mask & 0x7FFFu);
    return ok;
}

bool CMOXSecurityGroupDetail::CSecurityOverride::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_saved ? 1 : 0);
    buffer += static_cast<unsigned char>(m_removed ? 1 : 0);
    buffer += static_cast<unsigned int>(m_branchId);
    buffer += m_path;
    buffer += static_cast<unsigned int>(m_permissions.GetBits());
    return true;
}

// ---------------------------------------------------------------------------
// CMOXSecurityGroupDetail::CSecurityOverrideList

using COverride = CMOXSecurityGroupDetail::CSecurityOverride;
using COverrideList = CMOXSecurityGroupDetail::CSecurityOverrideList;

// The base array knows only untyped pointers, so the entries have to be deleted here, before it
// goes.
COverrideList::~CSecurityOverrideList() { EmptyListAndDeleteContents(); }

COverride* COverrideList::FetchItemAt(uint32_t index) const {
    void* item = nullptr;
    return index >= 1 && index <= GetCount() && LList::FetchItemAt(index, &item)
               ? static_cast<COverride*>(item)
               : nullptr;
}

void COverrideList::InsertAt(uint32_t position, COverride* entry) {
    // The slot holds exactly a CSecurityOverride pointer as void*, the type FetchItemAt casts back
    // to. Storing a pointer of another type would make that cast invalid.
    void* item = entry;
    InsertItemsAt(1, position, &item);
}

// The pointer is fetched before its slot is removed, since afterwards the index names the next
// entry. A slot holding null is removed too and gives null, so DeleteAt can also clear empty
// slots.
COverride* COverrideList::TakeAt(uint32_t index) {
    COverride* entry = FetchItemAt(index);
    if (index >= 1 && index <= GetCount()) LList::RemoveItemsAt(1, index);
    return entry;
}

void COverrideList::DeleteAt(uint32_t index) { delete TakeAt(index); }

void COverrideList::EmptyListAndDeleteContents() {
    // The entries are deleted while their slots still lead to them; then all slots go in one call.
    // On an empty list the loop does not run, as i starts at 0.
    for (uint32_t i = GetCount(); i >= 1; --i) delete FetchItemAt(i);
    if (GetCount() > 0) LList::RemoveItemsAt(GetCount(), 1);
}

// Branch id and removed flag must match exactly, the path ignoring case. kMOXAllBranchesID is no
// wildcard here: such an entry is found only when that id is asked for.
const COverride* COverrideList::GetOverride(uint32_t branchId, const CZQString& path, bool removed) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const COverride* item = FetchItemAt(i);
        if (item && item->m_branchId == branchId && item->m_removed == removed &&
            item->m_path.Compare(path, true) == 0)
            return item;
    }
    return nullptr;
}

COverride* COverrideList::GetOverrideNonConst(uint32_t branchId, const CZQString& path, bool removed,
                                              uint32_t* index) {
    // Set first, so that a miss leaves 0, which is no valid position.
    if (index) *index = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        COverride* item = FetchItemAt(i);
        if (item && item->m_branchId == branchId && item->m_removed == removed &&
            item->m_path.Compare(path, true) == 0) {
            if (index) *index = i;
            return item;
        }
    }
    return nullptr;
}

bool COverrideList::AddOverride(COverride* entry, bool keepOrder) {
    // Owning the entry from the start makes each early return below delete it.
    std::unique_ptr<COverride> owned(entry);
    if (!owned) return false;
    // The end of the list is the place unless the ordered walk finds an earlier one.
    uint32_t position = GetCount() + 1;
    if (keepOrder) {
        // The order is branch id first, then path with case respected. With (1, "a"), (1, "c"),
        // (2, "a") listed, a new (1, "b") passes "a", meets "c" and gets position 2, while (2,
        // "b") passes them all and goes to position 4. The walk expects a list already in this
        // order.
        for (uint32_t i = 1; i <= GetCount(); ++i) {
            const COverride* item = FetchItemAt(i);
            if (!item) continue;
            if (item->m_branchId > owned->m_branchId) {
                position = i;
                break;
            }
            if (item->m_branchId == owned->m_branchId) {
                const int order = item->m_path.Compare(owned->m_path, false);
                if (order == 0) return true;  // already listed: the given entry is deleted, not stored
                if (order > 0) {
                    position = i;
                    break;
                }
            }
        }
    }
    // The walk compares paths with case, so "SRC" gets past a listed "src" on the same branch;
    // this search ignores case and refuses it. It also covers entries added without keepOrder.
    if (GetOverride(owned->m_branchId, owned->m_path, false) != nullptr) return false;
    InsertAt(position, owned.release());
    return true;
}

void COverrideList::RemoveOverride(uint32_t branchId, const CZQString& path) {
    uint32_t index = 0;
    COverride* item = GetOverrideNonConst(branchId, path, false, &index);
    if (!item) return;
    // A saved entry stays in the list with its mark, which is written along with it; deleting it
    // would lose the record of the removal. From then on searches for live entries pass over it.
    if (item->m_saved)
        item->m_removed = true;
    else
        DeleteAt(index);
}

// Deletes matching entries outright, saved ones included, without leaving a mark as RemoveOverride
// does. Going backwards keeps the index right, because a deletion shifts only entries already
// visited.
void COverrideList::RemoveItemsMatchingBranchID(uint32_t branchId) {
    for (uint32_t i = GetCount(); i >= 1; --i) {
        const COverride* item = FetchItemAt(i);
        if (item && item->m_branchId == branchId) DeleteAt(i);
    }
}

bool COverrideList::MoveItemsMatchingGivenRepo(const CZQString& mainline, CSecurityOverrideList& other) {
    // Emptying other would delete this list's own entries if both were the same list.
    if (&other == this) return false;
    other.EmptyListAndDeleteContents();
    // An empty name moves nothing, but other has been emptied by now.
    if (mainline.IsEmpty()) return true;
    for (uint32_t i = GetCount(); i >= 1; --i) {
        const COverride* item = FetchItemAt(i);
        if (!item || FirstComponent(item->m_path).Compare(mainline, true) != 0) continue;
        // The pointer leaves this list before it enters the other, so an entry never has two
        // owners. If entries 2 and 5 match, 5 arrives first and 2 after it.
        other.InsertAt(other.GetCount() + 1, TakeAt(i));
    }
    return true;
}

void COverrideList::ClearIrrelevantItemsFromList() {
    for (uint32_t i = GetCount(); i >= 1; --i) {
        COverride* item = FetchItemAt(i);
        // Saved entries marked as removed are kept, so their mark can still be written. Empty
        // slots are dropped as well, which also lets the path below be used without a further
        // check.
        if (!item || (!item->m_saved && item->m_removed)) {
            DeleteAt(i);
            continue;
        }
        item->m_path = NormalizedPath(item->m_path);
    }
}

// Rejects empty slots and empty paths. After ClearIrrelevantItemsFromList this includes paths made
// of separators alone, since "//" has become an empty string by then.
bool COverrideList::IsListValid() const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const COverride* item = FetchItemAt(i);
        if (!item || item->m_path.IsEmpty()) return false;
    }
    return true;
}

bool COverrideList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // Smallest entry: two bytes, branch id, empty path, mask.
    constexpr uint32_t kMinEntry = 2 + 4 + MOXWire::kStringMin + 4;
    // Bounds the count by what the remaining bytes could hold before space is reserved for it.
    // Dividing avoids the overflow that count * kMinEntry could have: with one byte less than
    // three smallest entries left, the division gives 2 and a count of 3 is refused.
    if (count > buffer.GetRemaining() / kMinEntry) return false;
    EnsureSpaceForAdditionalItems(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<COverride>();
        if (!entry->ReadMembersFromReqBuffer(buffer)) return false;
        // Entries are appended as sent, without AddOverride's ordering or duplicate check. Those
        // read before a failure stay in the list.
        InsertAt(GetCount() + 1, entry.release());
    }
    return true;
}

bool COverrideList::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        if (const COverride* item = FetchItemAt(i))
            item->WriteMembersToReqBuffer(buffer);
        else
            COverride().WriteMembersToReqBuffer(buffer);
    }
    return true;
}

// ---------------------------------------------------------------------------
// CMOXSecurityGroupDetail

CMOXSecurityGroupDetail::CMOXSecurityGroupDetail() = default;

CMOXSecurityGroupDetail::~CMOXSecurityGroupDetail() = default;

bool CMOXSecurityGroupDetail::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CMOXSecurityGroup::WriteMembersToReqBuffer(buffer);
    return m_overrides.WriteMembersToReqBuffer(buffer);
}

bool CMOXSecurityGroupDetail::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CMOXSecurityGroup::ReadMembersFromReqBuffer(buffer);
    // The list's read appends, so the old entries must go first. They are gone even when the read
    // then fails.
    m_overrides.EmptyListAndDeleteContents();
    return m_overrides.ReadMembersFromReqBuffer(buffer) && ok;
}

CItemToTrack* CMOXSecurityGroupDetail::CloneItemToTrack() const { return Clone(); }

// Needed beside the group's Clone, which would create a plain CMOXSecurityGroup without the
// entries.
CMOXSecurityGroupDetail* CMOXSecurityGroupDetail::Clone() const {
    auto copy = std::make_unique<CMOXSecurityGroupDetail>();
    MOXRecordCopy::CopyMembers<CMOXSecurityGroupDetail>(*this, *copy);
    return copy.release();
}

// ---------------------------------------------------------------------------
// CMOXSecurityGroupList

CMOXSecurityGroupList::CMOXSecurityGroupList() : CMOXItemToTrackList(kEntityType) {
    m_primarySortColumn = 0;
    // -1 means that no second column is chosen; Compare then settles ties by name.
    m_secondarySortColumn = -1;
    m_primarySortDirection = kAscending;
}

// Once this destructor ends, a virtual call no longer reaches this class's
// EmptyListAndDeleteContents, so the groups are deleted here.
CMOXSecurityGroupList::~CMOXSecurityGroupList() { EmptyListAndDeleteContents(); }

CompareResult CMOXSecurityGroupList::Compare(void* a, void* b) const {
    CItemToTrack* left = static_cast<CItemToTrack*>(a);
    CItemToTrack* right = static_cast<CItemToTrack*>(b);
    CompareResult r = CompareItemsBy(m_primarySortColumn, left, right);
    if (r == kCompareEqual) {
        // Two groups with equal descriptions, sorted by description with no second column, are
        // ordered by name. When name is already the first column, comparing it again could not
        // break the tie.
        if (m_secondarySortColumn != -1)
            r = CompareItemsBy(m_secondarySortColumn, left, right);
        else if (m_primarySortColumn != kColumnName)
            r = CompareItemsBy(kColumnName, left, right);
    }
    // The direction is applied last, so descending order reverses the tie-breaker as well.
    return m_primarySortDirection == kDescending ? OppositeCompareResult(r) : r;
}

void CMOXSecurityGroupList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchMOXSecurityGroupAt(i);
    RemoveItemsAt(m_itemCount, 1);
}

CItemToTrack* CMOXSecurityGroupList::NewItemToTrack() { return new CMOXSecurityGroup(); }

CItemToTrackList* CMOXSecurityGroupList::NewItemToTrackList() const { return new CMOXSecurityGroupList(); }

CompareResult CMOXSecurityGroupList::CompareItemsBy(int32_t column, CItemToTrack* a, CItemToTrack* b) const {
    const auto* left = dynamic_cast<const CMOXSecurityGroup*>(a);
    const auto* right = dynamic_cast<const CMOXSecurityGroup*>(b);
    // The casts give null for a null item and for one that is not a group. Two such items are
    // equal, and one of them sorts before a real group, so the comparisons below always have two
    // groups.
    if (left == nullptr || right == nullptr)
        return left == right ? kCompareEqual : (left == nullptr ? kCompareLess : kCompareGreater);
    switch (column) {
        case kColumnName:
            return Sign(left->m_name.Compare(right->m_name, true));
        case kColumnDescription:
            return Sign(left->m_description.Compare(right->m_description, true));
        case kRecordIDColumn:
            return CompareULongIntegers(left->GetDBRecordID(), right->GetDBRecordID());
        default:
            return kCompareEqual;
    }
}

CItemToTrack* CMOXSecurityGroupList::FindItemByDescriptor(const CZQString& text, bool) const {
    // The flag has no effect: the text is matched against whole names, ignoring case.
    return FetchNonConstMOXSecurityGroupByName(text);
}

bool CMOXSecurityGroupList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    return MOXWire::WriteEachItem(buffer, *this, &CMOXSecurityGroupList::FetchMOXSecurityGroupAt);
}

bool CMOXSecurityGroupList::WriteToReqBuffer(const CMOXSecurityGroupList* list, CZQReqBuffer& buffer) {
    return MOXWire::WriteListOrAbsent(list, buffer);
}

bool CMOXSecurityGroupList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // -1 stands for an absent list, unlike 0, which is a list without groups and gives true.
    if (count == -1) return false;
    if (count <= 0) return true;
    const uint32_t n = static_cast<uint32_t>(count);
    const uint32_t minBytes = MOXRecordCopy::MinMembersSize<CMOXSecurityGroup>();
    // As with the entries, the count is checked by division against the smallest size of a group,
    // before space is reserved.
    if (n > buffer.GetRemaining() / minBytes) return false;
    EnsureSpaceForAdditionalItems(n);
    uint32_t added = 0;
    bool ok = true;
    for (uint32_t i = 0; i < n; ++i) {
        auto group = std::make_unique<CMOXSecurityGroup>();
        if (!group->ReadMembersFromReqBuffer(buffer)) {
            ok = false;
            break;
        }
        // The group is released only once the list has taken it; otherwise the unique_ptr deletes
        // it. Reading goes on after a refused group, and the final comparison of added with n
        // reports the loss.
        if (AddMOXSecurityGroupToList(group.get())) {
            group.release();
            ++added;
        }
    }
    return ok && added == n;
}

CMOXSecurityGroupList* CMOXSecurityGroupList::Clone() const {
    auto copy = std::make_unique<CMOXSecurityGroupList>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXSecurityGroupList::CopyFrom(const CMOXSecurityGroupList& other) {
    if (&other == this) return;
    CZQReqBuffer buffer(190 * (other.GetCount() + 1), 1024);
    other.WriteToReqBuffer(buffer);
    buffer.ResetCursor();
    ReadFromReqBuffer(buffer);
}

// On true the list owns the group; on false the caller still does, unlike AddOverride, which takes
// the entry in every case.
bool CMOXSecurityGroupList::AddMOXSecurityGroupToList(CMOXSecurityGroup* group) {
    if (group == nullptr) return false;
    // Converted to CItemToTrack before it becomes void*, because Compare casts the stored pointer
    // back to that type.
    void* p = static_cast<CItemToTrack*>(group);
    return InsertItemsAt(1, index_Last, &p) != index_Bad;
}

CMOXSecurityGroup* CMOXSecurityGroupList::FetchMOXSecurityGroupAt(uint32_t index) const {
    if (index < 1 || index > m_itemCount) return nullptr;
    return static_cast<CMOXSecurityGroup*>(GetItemAt(index));
}

// name is written only when the group is found, so a caller's default survives a miss.
bool CMOXSecurityGroupList::GetGroupNameBasedonID(uint32_t recordId, CZQString& name) const {
    const CMOXSecurityGroup* group = FetchObjectByID(recordId);
    if (!group) return false;
    name = group->m_name;
    return true;
}

bool CMOXSecurityGroupList::GetGroupIDBasedonName(const CZQString& name, uint32_t& recordId) const {
    const CMOXSecurityGroup* group = FetchNonConstMOXSecurityGroupByName(name);
    if (!group) return false;
    recordId = group->GetDBRecordID();
    return true;
}

// The first group whose name matches, ignoring case, is returned. On a miss index is left as it
// was, not set to 0 as in GetOverrideNonConst, so callers must test the returned pointer.
CMOXSecurityGroup* CMOXSecurityGroupList::FetchNonConstMOXSecurityGroupByName(const CZQString& name,
                                                                              uint32_t* index) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXSecurityGroup* group = FetchMOXSecurityGroupAt(i);
        if (group && group->m_name.Compare(name, true) == 0) {
            if (index) *index = i;
            return group;
        }
    }
    return nullptr;
}

CMOXSecurityGroup* CMOXSecurityGroupList::FetchObjectByID(uint32_t recordId, uint32_t* index) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXSecurityGroup* group = FetchMOXSecurityGroupAt(i);
        if (group && group->GetDBRecordID() == recordId) {
            if (index) *index = i;
            return group;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// CMOXBranchesWithSpecificSecurity

CMOXBranchesWithSpecificSecurity::~CMOXBranchesWithSpecificSecurity() { EmptyListAndDeleteContents(); }

const CMOXBranchesWithSpecificSecurity::Item* CMOXBranchesWithSpecificSecurity::FetchPairAt(
    uint32_t index) const {
    void* item = nullptr;
    return index >= 1 && index <= GetCount() && FetchItemAt(index, &item) ? static_cast<const Item*>(item)
                                                                          : nullptr;
}

void CMOXBranchesWithSpecificSecurity::EmptyListAndDeleteContents() {
    // Pairs are deleted first and their slots dropped afterwards, since the array itself holds
    // only pointers.
    for (uint32_t i = 1; i <= GetCount(); ++i) delete FetchPairAt(i);
    if (GetCount() > 0) RemoveItemsAt(GetCount(), 1);
}

// The branch id must be equal and the path equal ignoring case. A pair stored with
// kMOXAllBranchesID does not answer for other branches.
bool CMOXBranchesWithSpecificSecurity::DoesBranchHaveSpecificSecuritySet(const CZQString& path,
                                                                         uint32_t branchId) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const Item* item = FetchPairAt(i);
        if (item && item->m_branchId == branchId && item->m_path.Compare(path, true) == 0) return true;
    }
    return false;
}

bool CMOXBranchesWithSpecificSecurity::AddRepoBranchItemWithSpecificSecurity(const CZQString& path,
                                                                             uint32_t branchId) {
    void* item = new Item{path, branchId};
    return InsertItemsAt(1, index_Last, &item) != index_Bad;
}

bool CMOXBranchesWithSpecificSecurity::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // The smallest pair is an empty path and a 4-byte branch id; a count the remaining bytes
    // cannot hold is refused before space is reserved.
    if (count > buffer.GetRemaining() / (MOXWire::kStringMin + 4)) return false;
    EnsureSpaceForAdditionalItems(count);
    for (uint32_t i = 0; i < count; ++i) {
        CZQString path;
        unsigned int branch = kMOXNoBranchID;
        // The pair is added only when both parts were read; pairs added before a cut stay in the
        // list.
        if (!buffer.GetDetail(path) || !buffer.GetDetail(&branch)) return false;
        AddRepoBranchItemWithSpecificSecurity(path, branch);
    }
    return true;
}

bool CMOXBranchesWithSpecificSecurity::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const Item* item = FetchPairAt(i);
        // An empty slot is written as an empty path with kMOXNoBranchID, so that the number of
        // pairs agrees with the count already written.
        buffer += item ? item->m_path : CZQString();
        buffer += static_cast<unsigned int>(item ? item->m_branchId : kMOXNoBranchID);
    }
    return true;
}
