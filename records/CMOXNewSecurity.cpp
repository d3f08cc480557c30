/*
 * Decides whether a user may run a command on a repository path of a branch, using permission
 * entries that arrive over the wire. The path question first finds the mainline's group, then the
 * branch whose entries count, then whether the path is visible, and only then lets the nearest
 * entry or the general grants answer. Lookups pick linear or binary search by list size or by a
 * sorted flag, so whatever fills a list must also restore the order or clear the flag before the
 * next lookup. Reading replaces the old contents and sorts the long lists once all items are in.
 */
#include "records/CMOXNewSecurity.h"

#include <algorithm>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"
#include "foundation/wire/ReqCountBounds.h"
#include "records/MOXRecordCopy.h"

namespace {

// A command id, as passed to CanUserDo. It is both the question "is this path visible?" and the
// general grant asked when no entry lies on the path.
constexpr uint32_t kRepoListVisible = 43;
// A bit of an entry's permission mask, not a command id; it is tested on CPermissions, while 43 is
// tested on CMOXSecurity.
constexpr uint32_t kViewRepositoryListBit = 0x1;
// Smallest wire forms: an id; an inheritance item; an entry (empty path,
// id, mask); a group security (empty name, three counts).
constexpr uint32_t kIdBytes = 4;
// Two u32 values: 4 + 4.
constexpr uint32_t kInheritedBytes = 8;
// An empty string takes 4 bytes, so 4 + 4 + 4. Like the other sizes here it must be the true
// minimum, because a larger figure would refuse valid short lists.
constexpr uint32_t kEntryBytes = 12;
constexpr uint32_t kGroupBytes = 16;

std::string Utf8(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString FromUtf8(const std::string& s) { return CZQString::fromUTF8(s.c_str()); }

// The flag makes the compare ignore case. Sorting and searching both rely on this one function, so
// their orders cannot drift apart.
int CompareNoCase(const CZQString& a, const CZQString& b) {
    const int c = a.Compare(b, true);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Entries order by branch id taken as signed (so the repository-wide id
// comes first), then by path ignoring case.
int CompareEntries(uint32_t branchA, const CZQString& pathA, uint32_t branchB, const CZQString& pathB) {
    // Example: 0xFFFFFFFE becomes -2 and sorts before branch 7. The sort in SortIfLong and the
    // binary search in GetSecurityForBranchRepo must both use this order.
    const int32_t a = static_cast<int32_t>(branchA), b = static_cast<int32_t>(branchB);
    if (a != b) return a < b ? -1 : 1;
    return CompareNoCase(pathA, pathB);
}

// The path with its last part cut off; false when it has no '/'.
bool ParentPath(std::string& path) {
    // "Main/a/b" becomes "Main/a", then "Main", and the next call returns false with the text
    // unchanged, which ends the callers' loops after the mainline itself was tried.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return false;
    path.resize(slash);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// CGroupSecurity

CGroupSecurity::CGroupSecurity(const CZQString& mainline) : m_mainline(mainline) {}

// The mainline name stays; the reader resets it separately.
void CGroupSecurity::EmptyListsAndDeleteContents() {
    m_following.clear();
    m_inherited.clear();
    m_entries.clear();
    m_sorted = false;
}

bool CGroupSecurity::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListsAndDeleteContents();
    m_mainline = CZQString();
    auto fail = [this]() {
        EmptyListsAndDeleteContents();
        return false;
    };
    unsigned int count = 0;
    // The count comes from the wire, so it is checked against the buffer before reserve allocates
    // memory by it. The same holds for the two lists below.
    if (!buffer.GetDetail(m_mainline) || !buffer.GetDetail(&count) || !ZQCountFits(count, kIdBytes, buffer))
        return fail();
    m_following.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        unsigned int id = 0;
        if (!buffer.GetDetail(&id)) return fail();
        m_following.push_back(id);
    }
    if (!buffer.GetDetail(&count) || !ZQCountFits(count, kInheritedBytes, buffer)) return fail();
    m_inherited.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        unsigned int from = 0, id = 0;
        if (!buffer.GetDetail(&from) || !buffer.GetDetail(&id)) return fail();
        // The wire carries the inherits-from id first, but the struct declares the branch id
        // first, hence the swapped order in the braces.
        m_inherited.push_back(CInheritedItem{id, from});
    }
    if (!buffer.GetDetail(&count) || !ZQCountFits(count, kEntryBytes, buffer)) return fail();
    m_entries.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        // Held by a unique_ptr from the start, so an entry that is cut short is deleted on the way
        // out.
        std::unique_ptr<CBranchSecurity> entry(new CBranchSecurity());
        unsigned int id = 0, mask = 0;
        if (!buffer.GetDetail(entry->m_path) || !buffer.GetDetail(&id) || !buffer.GetDetail(&mask)) return fail();
        entry->m_branchId = id;
        entry->m_permissions = CPermissions(mask);
        m_entries.push_back(std::move(entry));
    }
    SortIfLong();
    return true;
}

// Writes the lists in their present order, so a sorted list goes out sorted. The order of fields
// must mirror the reader, including inherits-from ahead of the branch id.
bool CGroupSecurity::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_mainline;
    buffer += static_cast<unsigned int>(m_following.size());
    for (uint32_t id : m_following) buffer += static_cast<unsigned int>(id);
    buffer += static_cast<unsigned int>(m_inherited.size());
    for (const CInheritedItem& item : m_inherited) {
        buffer += static_cast<unsigned int>(item.m_inheritsFrom);
        buffer += static_cast<unsigned int>(item.m_branchId);
    }
    buffer += static_cast<unsigned int>(m_entries.size());
    for (const auto& entry : m_entries) {
        buffer += entry->m_path;
        buffer += static_cast<unsigned int>(entry->m_branchId);
        buffer += static_cast<unsigned int>(entry->m_permissions.GetBits());
    }
    return true;
}

// A list of 10 items keeps its arrival order, one of 11 is sorted. The flag covers the entries
// only; lookups in the other two lists go by size alone. The stable sorts keep duplicates in
// arrival order, so binary search finds the same first item that a linear search would.
void CGroupSecurity::SortIfLong() {
    m_sorted = false;
    if (m_following.size() > kSortAbove) std::sort(m_following.begin(), m_following.end());
    if (m_inherited.size() > kSortAbove)
        std::stable_sort(m_inherited.begin(), m_inherited.end(),
                         [](const CInheritedItem& a, const CInheritedItem& b) { return a.m_branchId < b.m_branchId; });
    if (m_entries.size() > kSortAbove) {
        std::stable_sort(m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) {
            return CompareEntries(a->m_branchId, a->m_path, b->m_branchId, b->m_path) < 0;
        });
        m_sorted = true;
    }
}

bool CGroupSecurity::AddFollowingBranch(uint32_t branchId) {
    m_following.push_back(branchId);
    // IsFollowingBranch switches to binary search at this same size, so the list has to be in
    // order from the eleventh id on.
    if (m_following.size() > kSortAbove) std::sort(m_following.begin(), m_following.end());
    return true;
}

bool CGroupSecurity::AddInheritanceRelationship(uint32_t branchId, uint32_t inheritsFrom) {
    m_inherited.push_back(CInheritedItem{branchId, inheritsFrom});
    SortIfLong();
    return true;
}

bool CGroupSecurity::AddSecurityItem(CBranchSecurity* entry) {
    if (!entry) return false;
    m_entries.emplace_back(entry);
    SortIfLong();
    return true;
}

bool CGroupSecurity::IsFollowingBranch(uint32_t branchId) const {
    if (m_following.size() > kSortAbove) return std::binary_search(m_following.begin(), m_following.end(), branchId);
    return std::find(m_following.begin(), m_following.end(), branchId) != m_following.end();
}

// Goes one step only. The result is also 0xFFFFFFFF when the item itself holds that id, and the
// caller treats both cases as no inheritance.
uint32_t CGroupSecurity::GetBranchIDForBranchInheriting(uint32_t branchId) const {
    if (m_inherited.size() > kSortAbove) {
        auto it = std::lower_bound(m_inherited.begin(), m_inherited.end(), branchId,
                                   [](const CInheritedItem& item, uint32_t id) { return item.m_branchId < id; });
        return it != m_inherited.end() && it->m_branchId == branchId ? it->m_inheritsFrom : kNoBranch;
    }
    for (const CInheritedItem& item : m_inherited)
        if (item.m_branchId == branchId) return item.m_inheritsFrom;
    return kNoBranch;
}

const CGroupSecurity::CBranchSecurity* CGroupSecurity::GetSecurityForBranchRepo(uint32_t branchId,
                                                                                const CZQString& path) const {
    if (m_sorted) {
        // The 0 is a dummy: the comparison ignores it and uses the captured branch and path, which
        // saves building a search entry.
        auto it = std::lower_bound(m_entries.begin(), m_entries.end(), 0, [&](const auto& entry, int) {
            return CompareEntries(entry->m_branchId, entry->m_path, branchId, path) < 0;
        });
        if (it != m_entries.end() && CompareEntries((*it)->m_branchId, (*it)->m_path, branchId, path) == 0)
            return it->get();
        return nullptr;
    }
    // The id and length tests come first, so the string compare runs only on likely matches.
    for (const auto& entry : m_entries)
        if (entry->m_branchId == branchId && entry->m_path.GetLength() == path.GetLength() &&
            CompareNoCase(entry->m_path, path) == 0)
            return entry.get();
    return nullptr;
}

const CGroupSecurity::CBranchSecurity* CGroupSecurity::FindSecurityForBranchRepo(uint32_t branchId,
                                                                                 const CZQString& path) const {
    // For "Main/a/b" the tries are "Main/a/b", "Main/a" and "Main", and the first hit wins, so a
    // closer entry hides those above it.
    std::string current = Utf8(path);
    do {
        if (const CBranchSecurity* entry = GetSecurityForBranchRepo(branchId, FromUtf8(current))) return entry;
    } while (ParentPath(current));
    return nullptr;
}

bool CGroupSecurity::CanUserSeeAllReposLeadingToThisRepo(const CZQString& path, uint32_t branchId,
                                                         const CMOXSecurity& security) const {
    // Unlike the nearest-entry search, this walk goes on after a hit. With the bit missing at
    // "Main" but set at "Main/a", the path "Main/a/b" is still hidden. Once an entry was found and
    // none refused, command 43 is not consulted.
    bool found = false;
    std::string current = Utf8(path);
    do {
        if (const CBranchSecurity* entry = GetSecurityForBranchRepo(branchId, FromUtf8(current))) {
            if (!entry->m_permissions.CanUserDo(kViewRepositoryListBit)) return false;
            found = true;
        }
    } while (ParentPath(current));
    return found || security.CanUserDo(kRepoListVisible);
}

// ---------------------------------------------------------------------------
// CGroupSecurityList

void CGroupSecurityList::EmptyListAndDeleteContents() {
    m_groups.clear();
    m_sorted = false;
}

bool CGroupSecurityList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    unsigned int count = 0;
    if (!buffer.GetDetail(&count) || !ZQCountFits(count, kGroupBytes, buffer)) return false;
    m_groups.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        std::unique_ptr<CGroupSecurity> group(new CGroupSecurity());
        // One bad group discards the groups already read, so no partial list is left to answer
        // questions.
        if (!group->ReadMembersFromReqBuffer(buffer)) {
            EmptyListAndDeleteContents();
            return false;
        }
        m_groups.push_back(std::move(group));
    }
    if (m_groups.size() > CGroupSecurity::kSortAbove) {
        std::stable_sort(m_groups.begin(), m_groups.end(), [](const auto& a, const auto& b) {
            return CompareNoCase(a->GetMainlineName(), b->GetMainlineName()) < 0;
        });
        m_sorted = true;
    }
    return true;
}

bool CGroupSecurityList::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_groups.size());
    for (const auto& group : m_groups) group->WriteMembersToReqBuffer(buffer);
    return true;
}

bool CGroupSecurityList::Add(CGroupSecurity* group) {
    if (!group) return false;
    m_groups.emplace_back(group);
    // The new group goes to the end, so the order no longer holds. Lookups run linearly until the
    // next read sorts the list again.
    m_sorted = false;
    return true;
}

const CGroupSecurity* CGroupSecurityList::FetchAt(uint32_t index) const {
    return index >= 1 && index <= m_groups.size() ? m_groups[index - 1].get() : nullptr;
}

const CGroupSecurity* CGroupSecurityList::GetSecurityForBaseRepo(const CZQString& path) const {
    const std::string text = Utf8(path);
    if (m_sorted) {
        // Without a '/' find returns npos and substr takes the whole text, so the mainline's own
        // path works too.
        const CZQString name = FromUtf8(text.substr(0, text.find('/')));
        auto it = std::lower_bound(m_groups.begin(), m_groups.end(), 0, [&](const auto& group, int) {
            return CompareNoCase(group->GetMainlineName(), name) < 0;
        });
        return it != m_groups.end() && CompareNoCase((*it)->GetMainlineName(), name) == 0 ? it->get() : nullptr;
    }
    for (const auto& group : m_groups) {
        const std::string name = Utf8(group->GetMainlineName());
        if (name.size() > text.size()) continue;
        if (CompareNoCase(FromUtf8(text.substr(0, name.size())), group->GetMainlineName()) != 0) continue;
        // The match must end at a part boundary: the name "Main" fits "Main" and "main/a", but not
        // "Mainline/a", where the next byte is 'l'.
        if (text.size() == name.size() || text[name.size()] == '/') return group.get();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// CMOXNewSecurity

CMOXNewSecurity::CMOXNewSecurity() = default;

CMOXNewSecurity::~CMOXNewSecurity() = default;

bool CMOXNewSecurity::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // Emptied before the base part is read, so a failure there leaves no groups from an earlier
    // read.
    m_groups.EmptyListAndDeleteContents();
    if (!CMOXSecurity::ReadMembersFromReqBuffer(buffer)) return false;
    return m_groups.ReadMembersFromReqBuffer(buffer);
}

bool CMOXNewSecurity::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    return CMOXSecurity::WriteMembersToReqBuffer(buffer) && m_groups.WriteMembersToReqBuffer(buffer);
}

void CMOXNewSecurity::ClearAllEnabledCmds() {
    CMOXSecurity::ClearAllEnabledCmds();
    // The groups must go too, since their entries answer path questions without asking the base
    // class. With no groups left, each path question is answered with false.
    m_groups.EmptyListAndDeleteContents();
}

// A path whose mainline has no group is refused whatever the general grants say. Those count only
// inside a known mainline, when no entry lies on the path.
bool CMOXNewSecurity::CanUserDo(const CZQString& path, uint32_t branchId, uint32_t commandId) const {
    std::string text = Utf8(path);
    // Group names and entries are matched on '/'-separated text without outer slashes:
    // "\Main\src\" becomes "Main/src".
    std::replace(text.begin(), text.end(), '\\', '/');
    const size_t first = text.find_first_not_of('/');
    // Text made of slashes alone gives npos, for which substr would throw.
    text = first == std::string::npos ? std::string() : text.substr(first);
    while (!text.empty() && text.back() == '/') text.pop_back();
    const CZQString normalised = FromUtf8(text);

    const CGroupSecurity* group = m_groups.GetSecurityForBaseRepo(normalised);
    if (!group) return false;
    // Following wins over inheritance. A following branch 7 searches under 0xFFFFFFFE, a branch 8
    // that inherits from 5 searches under 5, and any other branch uses its own id. The new id is
    // not looked up again, so whether 5 itself follows or inherits plays no part.
    uint32_t effective = branchId;
    if (group->IsFollowingBranch(branchId)) {
        effective = CGroupSecurity::kRepositoryWideBranch;
    } else {
        const uint32_t from = group->GetBranchIDForBranchInheriting(branchId);
        if (from != CGroupSecurity::kNoBranch) effective = from;
    }
    // 0xFFFFFFFF is also the default id of an entry, so it must not be used as a search key.
    if (effective == CGroupSecurity::kNoBranch) return false;
    const bool visible = group->CanUserSeeAllReposLeadingToThisRepo(normalised, effective, *this);
    // A hidden path refuses each command before its own permission is looked at. Command 43 asks
    // for visibility alone and ends here.
    if (commandId == kRepoListVisible || !visible) return visible;
    const uint32_t mask = CPermissions::ConvertMOXPermToCPerms(commandId);
    // The nearest entry is final: if it lacks the bit, neither a parent entry nor the general
    // grants can allow the command.
    if (const CGroupSecurity::CBranchSecurity* entry = group->FindSecurityForBranchRepo(effective, normalised))
        return entry->m_permissions.CanUserDo(mask);
    return CMOXSecurity::CanUserDo(commandId);
}

CMOXNewSecurity* CMOXNewSecurity::Clone() const {
    // The caller owns the copy and must delete it.
    auto* copy = new CMOXNewSecurity();
    MOXRecordCopy::CopyMembers(*this, *copy, 4096);
    return copy;
}

void CMOXNewSecurity::CopyFrom(const CMOXNewSecurity& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyMembers(other, *this, 4096);
}
