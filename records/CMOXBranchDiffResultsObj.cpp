/*
 * Builds, orders, counts and serializes the rows of a comparison between two branches. A
 * repository row works out its state bits from the two repositories and templates, while a file
 * row takes the bits its caller passes. Each row owns its two optional items, and the list owns
 * its rows through raw pointers. CompareRows sets the order for a list that keeps itself sorted
 * and also steers the binary search in FindMatchingResultsObj, so a change to it affects both. The
 * wire form has no field tags: the write and read methods must handle the fields in the same
 * order, and the list's Clone depends on that too.
 */
#include "records/CMOXBranchDiffResultsObj.h"

#include <initializer_list>

#include "records/CMOXBranchTemplate.h"
#include "records/CRepositoryFile.h"
#include "records/CRepositoryObj.h"
#include "records/MOXRecordCopy.h"
#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Without a template nothing counts as excluded, so the constructor then marks an absent
// repository as missing.
bool Excludes(const CMOXBranchTemplate* t, const CZQString& path) {
    return t != nullptr && t->IsRepoExcludedByTemplate(path);
}

// A parent that is an excluded repository with no parent of its own.
bool IsExcludedTopLevel(const CRepositoryObj* r) { return r != nullptr && r->IsExcluded() && r->GetParent() == nullptr; }

// The part of a repository name after its last '/'; a name without '/' comes back whole.
CZQString LastComponent(const CZQString& name) {
    unsigned int pos = 0;
    if (!name.InStrReverse('/', &pos)) return name;
    CZQString out;
    name.GetSubStrInto(out, pos + 1, 0, true);
    return out;
}

// Reads one presence byte and, if it is not 0, the item after it. A 0 byte drops an item the row
// already held, so reading into a used row leaves no stale item behind.
bool ReadOptionalItem(CZQReqBuffer& buffer, CMOXBranchDiffResultsObj& row, bool first) {
    unsigned char present = 0;
    if (!buffer.GetDetail(&present)) return false;
    if (present == 0) {
        first ? row.SetItem1(nullptr) : row.SetItem2(nullptr);
        return true;
    }
    // An item the row already holds is read into again. The const_cast is needed because the
    // getters return const pointers, although the row owns the item.
    const CMOXFileListObj* held = first ? row.GetItem1() : row.GetItem2();
    CMOXFileListObj* item = const_cast<CMOXFileListObj*>(held);
    if (item == nullptr) {
        // The row takes ownership before the read, so a failed read does not leak the new item.
        item = new CMOXFileListObj();
        first ? row.SetItem1(item) : row.SetItem2(item);
    }
    return item->ReadMembersFromReqBuffer(buffer);
}

// State 4, two presence bytes, and 4 for each empty name: 14 bytes. Must follow any change to the
// row's wire form.
constexpr uint32_t kRowMinWireSize = 4 + 1 + 1 + 4 + 4;

}  // namespace

// ---------------------------------------------------------------------------
// CMOXBranchDiffResultsObj

CMOXBranchDiffResultsObj::CMOXBranchDiffResultsObj() = default;

// Fills a repository row and derives its state. With one side absent the row gets only the
// excluded or missing bit; renamed and moved need both repositories.
CMOXBranchDiffResultsObj::CMOXBranchDiffResultsObj(const CRepositoryObj* repository1,
                                                   const CRepositoryObj* repository2, const CZQString& path1,
                                                   const CZQString& path2, const CMOXBranchTemplate* template1,
                                                   const CMOXBranchTemplate* template2)
    : m_state(kStateRepository) {
    if (repository1 != nullptr) {
        m_item1 = std::make_unique<CMOXFileListObj>(repository1, path1);
        m_name1 = path1;
    } else {
        // A repository the template leaves out is excluded rather than missing. For example,
        // absent in branch 1, excluded by template1 and present in branch 2 gives 0x1 | 0x100 =
        // 0x101.
        m_state |= Excludes(template1, path1) ? kStateExcluded : kStateMissing;
    }
    if (repository2 == nullptr) {
        m_state |= Excludes(template2, path2) ? kStateExcluded : kStateMissing;
        return;
    }
    m_item2 = std::make_unique<CMOXFileListObj>(repository2, path2);
    m_name2 = path2;
    // Everything below dereferences both repositories.
    if (repository1 == nullptr) return;

    const CRepositoryObj* parent1 = repository1->GetParent();
    const CRepositoryObj* parent2 = repository2->GetParent();
    // An excluded repository that has a parent settles the row: the renamed, moved and deletion
    // checks are skipped. An excluded one without a parent goes on to them.
    if ((repository1->IsExcluded() && parent1 != nullptr) || (repository2->IsExcluded() && parent2 != nullptr)) {
        m_state |= kStateExcluded;
        return;
    }
    // Parents can be compared when both exist and neither is an excluded top-level repository.
    bool comparableParents =
        parent1 != nullptr && parent2 != nullptr && !IsExcludedTopLevel(parent1) && !IsExcludedTopLevel(parent2);
    // With comparable parents any difference in the names is a rename. Otherwise just the last
    // components count: "a/src" against "b/src" is no rename, "a/src" against "b/lib" is.
    if (repository1->m_name != repository2->m_name) {
        if (comparableParents || LastComponent(repository1->m_name) != LastComponent(repository2->m_name))
            m_state |= kStateRenamed;
    }
    // Differing paths alone are not a move; the parents must also have different archive
    // repository ids.
    if (path1.Compare(path2, true) != 0 && comparableParents &&
        parent1->m_archiveRepositoryID != parent2->m_archiveRepositoryID)
        m_state |= kStateMoved;
    // Marked for deletion in one branch but not in the other counts as missing. Marked in both
    // adds no bit here.
    if (repository1->IsMarkedForDeletion() != repository2->IsMarkedForDeletion()) m_state |= kStateMissing;
}

// Nothing is derived here: the state is stored as passed, so it must not contain kStateRepository
// if the row is to count as a file. The names come from the files, not from the paths as in a
// repository row.
CMOXBranchDiffResultsObj::CMOXBranchDiffResultsObj(const CRepositoryFile* file1, const CRepositoryFile* file2,
                                                   const CZQString& path1, const CZQString& path2, uint32_t state)
    : m_state(state) {
    if (file1 != nullptr) {
        m_item1 = std::make_unique<CMOXFileListObj>(file1, path1, CZQString(), true);
        m_name1 = file1->m_name;
    }
    if (file2 != nullptr) {
        m_item2 = std::make_unique<CMOXFileListObj>(file2, path2, CZQString(), true);
        m_name2 = file2->m_name;
    }
}

CMOXBranchDiffResultsObj::~CMOXBranchDiffResultsObj() = default;

bool CMOXBranchDiffResultsObj::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_state);
    bool ok = true;
    // Item 1 goes before item 2, as ReadMembersFromReqBuffer expects them.
    for (const CMOXFileListObj* item : {m_item1.get(), m_item2.get()}) {
        buffer += static_cast<unsigned char>(item != nullptr ? 1 : 0);
        // The write stands left of && so that item 2 is still written after item 1 has failed.
        if (item != nullptr) ok = item->WriteMembersToReqBuffer(buffer) && ok;
    }
    buffer += m_name1;
    buffer += m_name2;
    return ok;
}

// Stops at the first field that fails, so a false result can leave the row partly filled.
bool CMOXBranchDiffResultsObj::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int u = 0;
    bool ok = buffer.GetDetail(&u);
    m_state = u;
    ok = ok && ReadOptionalItem(buffer, *this, true);
    ok = ok && ReadOptionalItem(buffer, *this, false);
    ok = ok && buffer.GetDetail(m_name1);
    ok = ok && buffer.GetDetail(m_name2);
    return ok;
}

// The caller owns the copy. The unique_ptr frees it if CopyFrom throws.
CMOXBranchDiffResultsObj* CMOXBranchDiffResultsObj::Clone() const {
    auto copy = std::make_unique<CMOXBranchDiffResultsObj>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXBranchDiffResultsObj::CopyFrom(const CMOXBranchDiffResultsObj& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyMembers(other, *this);
}

// A side counts as gone when it has no item or its item carries the removed flag. One item that is
// present and not removed makes the result false.
bool CMOXBranchDiffResultsObj::IsMissingOrRemovedInBothBranches() const {
    auto gone = [](const CMOXFileListObj* item) {
        return item == nullptr || (item->m_flags & CMOXFileListObj::kFlagRemoved) != 0;
    };
    return gone(m_item1.get()) && gone(m_item2.get());
}

// ---------------------------------------------------------------------------
// CMOXBranchDiffResultsListComparator

int32_t CMOXBranchDiffResultsListComparator::CompareRows(const CMOXBranchDiffResultsObj* a,
                                                         const CMOXBranchDiffResultsObj* b) {
    // A null row sorts before a real one, and two null rows are equal.
    if (b == nullptr) return a != nullptr ? 1 : 0;
    if (a == nullptr) return -1;
    auto byItems = [](const CMOXBranchDiffResultsObj* x, const CMOXBranchDiffResultsObj* y, const CMOXFileListObj* ix,
                      const CMOXFileListObj* iy) -> int32_t {
        // The row kind outranks the ids: a repository with record id 900 comes before a file with
        // record id 5.
        if (x->IsRepositoryRow() != y->IsRepositoryRow()) return x->IsRepositoryRow() ? -1 : 1;
        int32_t r = CompareULongIntegers(ix->m_recordID, iy->m_recordID);
        if (r != 0) return r;
        return CompareULongIntegers(ix->m_parentID, iy->m_parentID);
    };
    const CMOXFileListObj* a1 = a->GetItem1();
    const CMOXFileListObj* b1 = b->GetItem1();
    // If just one row lacks item 1, that row comes first; the ids are not looked at.
    if ((a1 == nullptr) != (b1 == nullptr)) return a1 == nullptr ? -1 : 1;
    if (a1 != nullptr) return byItems(a, b, a1, b1);
    // Both rows lack item 1 here, so item 2 decides.
    const CMOXFileListObj* a2 = a->GetItem2();
    const CMOXFileListObj* b2 = b->GetItem2();
    if (a2 == nullptr || b2 == nullptr) return -1;
    return byItems(a, b, a2, b2);
}

// The list stores row pointers, so a and b are addresses of such pointers and need one extra
// dereference.
int32_t CMOXBranchDiffResultsListComparator::Compare(const void* a, const void* b, uint32_t, uint32_t) const {
    const auto* ra = a ? *static_cast<CMOXBranchDiffResultsObj* const*>(a) : nullptr;
    const auto* rb = b ? *static_cast<CMOXBranchDiffResultsObj* const*>(b) : nullptr;
    return CompareRows(ra, rb);
}

// Unlike item, key is the row pointer itself and is not dereferenced a second time.
int32_t CMOXBranchDiffResultsListComparator::CompareToKey(const void* item, uint32_t, const void* key) const {
    const auto* row = item ? *static_cast<CMOXBranchDiffResultsObj* const*>(item) : nullptr;
    return CompareRows(row, static_cast<const CMOXBranchDiffResultsObj*>(key));
}

// ---------------------------------------------------------------------------
// CMOXBranchDiffResultsList

CMOXBranchDiffResultsList::CMOXBranchDiffResultsList() { m_growSize = 500; }

CMOXBranchDiffResultsList::~CMOXBranchDiffResultsList() { EmptyListAndDeleteContents(); }

// The list is marked unsorted before sorting is switched on, because rows already held were added
// without this order.
void CMOXBranchDiffResultsList::KeepSorted() {
    SetComparator(new CMOXBranchDiffResultsListComparator());
    SetIsSorted(false);
    SetKeepSorted(true);
}

// When this returns true the list owns the row and will delete it. Null is refused, and on false
// the row is not in the list.
bool CMOXBranchDiffResultsList::AddMOXBranchDiffResultsObjToList(CMOXBranchDiffResultsObj* row) {
    if (row == nullptr) return false;
    void* p = row;
    return InsertItemsAt(1, index_Last, &p) != index_Bad;
}

// Indexes start at 1; 0 or a failed fetch gives null. The row still belongs to the list.
CMOXBranchDiffResultsObj* CMOXBranchDiffResultsList::FetchMOXBranchDiffResultsObjAt(uint32_t index) const {
    void* p = nullptr;
    if (index == 0 || !FetchItemAt(index, &p)) return nullptr;
    return static_cast<CMOXBranchDiffResultsObj*>(p);
}

bool CMOXBranchDiffResultsList::AppendResultsList(CMOXBranchDiffResultsList* other) {
    if (other == nullptr) return false;
    // Appending a list to itself would raise the very count the loop below runs up to.
    if (other == this) return true;
    EnsureSpaceForAdditionalItems(other->GetCount());
    for (uint32_t i = 1; i <= other->GetCount(); ++i) AddMOXBranchDiffResultsObjToList(other->FetchMOXBranchDiffResultsObjAt(i));
    // Takes the pointers out of other without deleting the rows, which now belong to this list;
    // otherwise both lists would delete them.
    if (other->GetCount() > 0) other->RemoveItemsAt(other->GetCount(), 1);
    return true;
}

CMOXBranchDiffResultsObj* CMOXBranchDiffResultsList::FindMatchingResultsObj(const CMOXBranchDiffResultsObj& row) const {
    bool movedRepository = row.IsRepositoryRow() && (row.m_state & CMOXBranchDiffResultsObj::kStateMoved) != 0;
    // The binary search matches on row kind, record id and parent id. A moved repository can have
    // another parent id in the other list, so it goes to the linear scan below.
    if (IsKeepSorted() && !movedRepository) {
        uint32_t low = 1, high = m_itemCount;
        while (low <= high) {
            uint32_t mid = low + (high - low) / 2;
            CMOXBranchDiffResultsObj* probe = FetchMOXBranchDiffResultsObjAt(mid);
            int32_t r = CMOXBranchDiffResultsListComparator::CompareRows(probe, &row);
            if (r == 0) return probe;
            if (r < 0)
                low = mid + 1;
            else if (mid == 1)
                break;
            else
                high = mid - 1;
        }
        return nullptr;
    }
    // The record id is enough unless the candidate is marked moved; then the parent id and the
    // repository path must agree too.
    auto sameItem = [](const CMOXBranchDiffResultsObj& candidate, const CMOXFileListObj* a, const CMOXFileListObj* b) {
        if (a->m_recordID != b->m_recordID) return false;
        if ((candidate.m_state & CMOXBranchDiffResultsObj::kStateMoved) == 0) return true;
        return a->m_parentID == b->m_parentID && a->m_repositoryPath == b->m_repositoryPath;
    };
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXBranchDiffResultsObj* c = FetchMOXBranchDiffResultsObjAt(i);
        // The scan passes over rows already marked as matched, so one candidate does not serve
        // twice once its caller has set that bit.
        if (c == nullptr || (c->m_state & CMOXBranchDiffResultsObj::kStateMatched) != 0) continue;
        if (c->IsRepositoryRow() != row.IsRepositoryRow()) continue;
        // Items are compared on the same side: branch 1 if both rows have it, else branch 2. Rows
        // with no side in common do not match.
        if (row.GetItem1() != nullptr && c->GetItem1() != nullptr) {
            if (sameItem(*c, row.GetItem1(), c->GetItem1())) return c;
        } else if (row.GetItem2() != nullptr && c->GetItem2() != nullptr) {
            if (sameItem(*c, row.GetItem2(), c->GetItem2())) return c;
        }
    }
    return nullptr;
}

// Counts file rows and returns how many were counted. The categories overlap: a state of 0x2 | 0x8
// raises both changed and renamed but adds one to the result, so the categories can sum to more
// than it.
uint32_t CMOXBranchDiffResultsList::GetFileCounts(bool skipRemoved, uint32_t& identical, uint32_t& changed,
                                                  uint32_t& missing, uint32_t& renamed, uint32_t& moved,
                                                  uint32_t& excluded) const {
    identical = changed = missing = renamed = moved = excluded = 0;
    uint32_t counted = 0;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXBranchDiffResultsObj* r = FetchMOXBranchDiffResultsObjAt(i);
        if (r == nullptr || r->IsRepositoryRow()) continue;
        if (skipRemoved && r->IsMissingOrRemovedInBothBranches()) continue;
        ++counted;
        uint32_t s = r->m_state;
        if (s & CMOXBranchDiffResultsObj::kStateChanged) ++changed;
        if (s & CMOXBranchDiffResultsObj::kStateRenamed) ++renamed;
        if (s & CMOXBranchDiffResultsObj::kStateMissing) ++missing;
        if (s & CMOXBranchDiffResultsObj::kStateMoved) ++moved;
        if (s & CMOXBranchDiffResultsObj::kStateExcluded) ++excluded;
        // Bits outside kDifferenceBits do not matter here: a row with just kStateNoText1 (0x10) is
        // still identical.
        if ((s & CMOXBranchDiffResultsObj::kDifferenceBits) == 0) ++identical;
    }
    return counted;
}

uint32_t CMOXBranchDiffResultsList::GetRepoCount(bool skipRemoved) const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXBranchDiffResultsObj* r = FetchMOXBranchDiffResultsObjAt(i);
        if (r == nullptr || !r->IsRepositoryRow()) continue;
        if (skipRemoved && r->IsMissingOrRemovedInBothBranches()) continue;
        ++n;
    }
    return n;
}

bool CMOXBranchDiffResultsList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    bool ok = true;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXBranchDiffResultsObj* r = FetchMOXBranchDiffResultsObjAt(i);
        // The placeholder is a default row with state 0 and no items, so the reader stays in step
        // with the rows after it. The result still turns false.
        if (r == nullptr) {
            CMOXBranchDiffResultsObj().WriteMembersToReqBuffer(buffer);  // keeps the count honest
            ok = false;
            continue;
        }
        ok = r->WriteMembersToReqBuffer(buffer) && ok;
    }
    return ok;
}

bool CMOXBranchDiffResultsList::WriteToReqBuffer(const CMOXBranchDiffResultsList* list, CZQReqBuffer& buffer) {
    return MOXWire::WriteListOrAbsent(list, buffer);
}

bool CMOXBranchDiffResultsList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    // The announced count is bounded by the minimum row size before any space is reserved for it.
    uint32_t n = MOXWire::BoundCount(buffer, static_cast<uint32_t>(count), kRowMinWireSize);
    EnsureSpaceForAdditionalItems(n);
    for (uint32_t i = 0; i < n; ++i) {
        auto r = std::make_unique<CMOXBranchDiffResultsObj>();
        // The unique_ptr frees the row that failed; rows read before it stay in the list.
        if (!r->ReadMembersFromReqBuffer(buffer)) return false;
        AddMOXBranchDiffResultsObjToList(r.release());
    }
    // False when the count had to be cut, even though the rows that were read are kept.
    return n == static_cast<uint32_t>(count);
}

// Copies the rows through the wire form. The copy starts as a plain list, so KeepSorted must be
// called on it again if its order matters.
CMOXBranchDiffResultsList* CMOXBranchDiffResultsList::Clone() const {
    auto copy = std::make_unique<CMOXBranchDiffResultsList>();
    CZQReqBuffer buffer;
    WriteToReqBuffer(buffer);
    // Writing and reading share one buffer, so the cursor must go back to the start before the
    // read.
    buffer.ResetCursor();
    copy->ReadFromReqBuffer(buffer);
    return copy.release();
}

void CMOXBranchDiffResultsList::EmptyListAndDeleteContents() {
    // The rows are deleted while their pointers can still be fetched; the slots are removed
    // afterwards, so the list can be filled again.
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchMOXBranchDiffResultsObjAt(i);
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}
