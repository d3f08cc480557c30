/*
 * Holds the included and excluded repository paths of branch templates, answers which repositories
 * they cover, and carries templates over the wire. Set and list entries are numbered from 1, and
 * path tests inside a template follow its m_caseSensitive flag. Those tests rest on two helpers:
 * AtOrUnder accepts the path itself, ProperAncestor does not, and both want a '/' right after the
 * shared part. The list owns its templates through plain pointers, and it copies another list by
 * writing it to a buffer and reading that back.
 */
#include "records/CMOXBranchTemplate.h"

#include <initializer_list>
#include <memory>

#include "records/MOXRecordCopy.h"
#include "records/MOXWireLists.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Null stands for an entry that cannot be fetched, and callers have to test for it before they use
// the text.
const CZQString* TextAt(const CZQDropdownData& set, uint32_t index) {
    const CZQString* text = nullptr;
    if (!set.GetEntryTextPtrAt(index, &text)) return nullptr;
    return text;
}

// The data value of an entry that carries no archive id (and of one that
// cannot be fetched).
constexpr uint32_t kNoArchiveId = 0xFFFFFFFFu;

uint32_t DataAt(const CZQDropdownData& set, uint32_t index) {
    uint32_t data = kNoArchiveId;
    set.GetEntryDataAt(index, &data);
    return data;
}

// Cuts text before its last '/'; false (unchanged) when it has none.
bool CutBeforeLastSlash(CZQString& text) {
    // "trunk/src/ui" becomes "trunk/src", while "trunk" stays as it is.
    unsigned int pos = 0;
    if (!text.InStrReverse('/', &pos)) return false;
    text.TruncateAfterByte(pos);
    return true;
}

// The dropdown form: u32 count, u32 selected index, then per entry u32 data
// and the text. Replaces what the set held.
bool ReadPathSet(CZQReqBuffer& buffer, CZQDropdownData& set) {
    set.ClearEntries();
    unsigned int count = 0, selected = 0;
    if (!buffer.GetDetail(&count) || !buffer.GetDetail(&selected)) return false;
    // The loop is bounded by what the remaining bytes can hold at 8 bytes an entry, so a huge
    // count cannot drive it. Entries that do fit are kept in the set, and the comparison at the
    // end reports a count that had to be cut.
    uint32_t n = MOXWire::BoundCount(buffer, count, 8);
    for (uint32_t i = 0; i < n; ++i) {
        unsigned int data = 0;
        CZQString text;
        if (!buffer.GetDetail(&data) || !buffer.GetDetail(text)) return false;
        set.AddEntry(data, text);
    }
    set.SetSelectedIndex(selected);
    return n == count;
}

// Empty text gives false, which is why IsValid tests for emptiness separately.
bool HasSlashAtEnds(const CZQString& text) {
    uint32_t n = text.GetLength();
    return n > 0 && (text[0u] == '/' || text[n - 1] == '/');
}

// Whether parent is a proper ancestor of child under the case rule.
bool ProperAncestor(const CZQString& parent, const CZQString& child, bool caseSensitive) {
    // The length test comes first so that child[n] exists. For parent "trunk/lib" n is 9:
    // "trunk/lib/net" has '/' there and passes, while "trunk/library" has 'r' and fails although
    // it begins with the parent's text.
    uint32_t n = parent.GetLength();
    if (n >= child.GetLength()) return false;
    if (!child.BeginsWith(parent, !caseSensitive)) return false;
    return child[n] == '/';
}

}  // namespace

// ---------------------------------------------------------------------------
// CMOXBranchTemplate

CMOXBranchTemplate::CMOXBranchTemplate() = default;
CMOXBranchTemplate::~CMOXBranchTemplate() = default;

// The field order here is the one ReadMembersFromReqBuffer expects.
bool CMOXBranchTemplate::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_name;
    buffer += static_cast<unsigned int>(m_id);
    buffer += static_cast<unsigned char>(m_caseSensitive ? 1 : 0);
    bool ok = m_included.WriteToReqBuffer(buffer);
    // The excluded set is written even when the included one reports failure; the failure still
    // reaches the caller through ok.
    ok = m_excluded.WriteToReqBuffer(buffer) && ok;
    return ok;
}

bool CMOXBranchTemplate::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(m_name);
    unsigned int u = 0;
    unsigned char b = 0;
    ok = buffer.GetDetail(&u) && ok;
    m_id = u;
    ok = buffer.GetDetail(&b) && ok;
    m_caseSensitive = b != 0;
    // Reading replaces both sets. Each is read here field by field, so that a
    // set cut short (fewer entries than its count, a text past the end) is a
    // failed read rather than a shorter set.
    for (CZQDropdownData* set : {&m_included, &m_excluded}) ok = ReadPathSet(buffer, *set) && ok;
    return ok;
}

// The caller owns the returned template. Until the copy is complete the unique_ptr holds it.
CMOXBranchTemplate* CMOXBranchTemplate::Clone() const {
    auto copy = std::make_unique<CMOXBranchTemplate>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXBranchTemplate::CopyFrom(const CMOXBranchTemplate& other) {
    // Without this test, copying a template onto itself would wipe the source in the resets below
    // before anything was copied.
    if (&other == this) return;
    m_name = CZQString();
    m_id = 0xFFFFFFFFu;
    m_caseSensitive = false;
    m_included.ClearEntries();
    m_excluded.ClearEntries();
    MOXRecordCopy::CopyMembers(other, *this);
}

// Finds a whole path, not a folder above it. The second argument of Compare asks for case to be
// ignored, hence the negated flag.
bool CMOXBranchTemplate::InSet(const CZQDropdownData& set, const CZQString& path, bool caseSensitive) {
    for (uint32_t i = 1; i <= set.GetCount(); ++i) {
        const CZQString* text = TextAt(set, i);
        if (text != nullptr && text->Compare(path, !caseSensitive) == 0) return true;
    }
    return false;
}

// Once the prefix matches, path is either just as long or longer, so path[n] is read only where it
// exists. "trunk/lib" is at or under "trunk/lib", and so is "trunk/lib/net", but "trunk/library"
// is not.
bool CMOXBranchTemplate::AtOrUnder(const CZQString& path, const CZQString& prefix) const {
    if (!path.BeginsWith(prefix, !m_caseSensitive)) return false;
    uint32_t n = prefix.GetLength();
    return path.GetLength() == n || path[n] == '/';
}

bool CMOXBranchTemplate::IsPathInIncludedList(const CZQString& path) const {
    return InSet(m_included, path, m_caseSensitive);
}

bool CMOXBranchTemplate::IsPathInExcludedList(const CZQString& path) const {
    return InSet(m_excluded, path, m_caseSensitive);
}

bool CMOXBranchTemplate::IsPathInExcludedList(const char* utf8Path) const {
    CZQString path;
    // A null pointer is looked up as the empty path.
    if (utf8Path != nullptr) path.SetFromUTF8(reinterpret_cast<const unsigned char*>(utf8Path));
    return IsPathInExcludedList(path);
}

// An archiveID of 0xFFFFFFFF matches an entry that carries no archive id, since DataAt returns
// that value for it.
bool CMOXBranchTemplate::IsArchiveIDInIncludedList(uint32_t archiveID) const {
    for (uint32_t i = 1; i <= m_included.GetCount(); ++i)
        if (DataAt(m_included, i) == archiveID) return true;
    return false;
}

bool CMOXBranchTemplate::IsArchiveIDInExcludedList(uint32_t archiveID) const {
    for (uint32_t i = 1; i <= m_excluded.GetCount(); ++i)
        if (DataAt(m_excluded, i) == archiveID) return true;
    return false;
}

// Removes the first match and returns at once, so the loop does not go on with indexes that the
// removal has shifted. A second entry with the same path would stay.
void CMOXBranchTemplate::RemoveIncludedPath(const CZQString& path) {
    for (uint32_t i = 1; i <= m_included.GetCount(); ++i) {
        const CZQString* text = TextAt(m_included, i);
        if (text != nullptr && Equal(*text, path)) {
            m_included.RemoveEntryAt(i);
            return;
        }
    }
}

void CMOXBranchTemplate::RemoveExcludedPath(const CZQString& path) {
    for (uint32_t i = 1; i <= m_excluded.GetCount(); ++i) {
        const CZQString* text = TextAt(m_excluded, i);
        if (text != nullptr && Equal(*text, path)) {
            m_excluded.RemoveEntryAt(i);
            return;
        }
    }
}

// Both paths and each entry get a closing '/' before they are compared, so that moving "trunk/lib"
// leaves "trunk/library" alone. Moving "trunk/lib" to "trunk/core" turns the entry "trunk/lib/net"
// into "trunk/lib/net/", keeps "net/" as the rest, builds "trunk/core/net/" and stores
// "trunk/core/net". An entry equal to the old path becomes the new path.
void CMOXBranchTemplate::UpdateRepoPaths(const CZQString& oldPath, const CZQString& newPath) {
    CZQString o(oldPath), n(newPath);
    if (o.GetLength() == 0 || o[o.GetLength() - 1] != '/') o += '/';
    if (n.GetLength() == 0 || n[n.GetLength() - 1] != '/') n += '/';
    // Equality follows the template's case rule, so in a case-insensitive template a rename that
    // changes only letter case leaves the entries as they are.
    if (Equal(o, n)) return;
    for (CZQDropdownData* set : {&m_included, &m_excluded}) {
        for (uint32_t i = 1; i <= set->GetCount(); ++i) {
            const CZQString* text = TextAt(*set, i);
            if (text == nullptr) continue;
            // Works on a copy, so that the added '/' does not get into the stored entry.
            CZQString t(*text);
            if (t.GetLength() == 0 || t[t.GetLength() - 1] != '/') t += '/';
            if (!t.BeginsWith(o, !m_caseSensitive)) continue;
            CZQString rest;
            t.GetSubStrInto(rest, o.GetLength(), 0, true);
            CZQString updated(n);
            updated += rest;
            // Takes off the closing '/' that was added for the comparison; stored paths must not
            // end in one, or IsValid refuses them.
            CutBeforeLastSlash(updated);
            set->SetTextAt(i, updated);
        }
    }
}

// Exclusion wins over inclusion. With "trunk" included and "trunk/docs" excluded, "trunk/src"
// gives false, "trunk/docs/img" gives true, and "tools" gives true because no included path covers
// it. With nothing included the first test is skipped and the excluded paths alone decide.
bool CMOXBranchTemplate::IsRepoExcludedByTemplate(const CZQString& path) const {
    if (m_included.GetCount() > 0) {
        bool under = false;
        for (uint32_t i = 1; i <= m_included.GetCount() && !under; ++i) {
            const CZQString* text = TextAt(m_included, i);
            under = text != nullptr && AtOrUnder(path, *text);
        }
        if (!under) return true;
    }
    for (uint32_t i = 1; i <= m_excluded.GetCount(); ++i) {
        const CZQString* text = TextAt(m_excluded, i);
        if (text != nullptr && AtOrUnder(path, *text)) return true;
    }
    return false;
}

// A listed path does not count as its own parent: with "trunk/src" included, "trunk" gives true
// and "trunk/src" gives false.
bool CMOXBranchTemplate::IsRepoParentOfIncludedRepo(const CZQString& path) const {
    for (uint32_t i = 1; i <= m_included.GetCount(); ++i) {
        const CZQString* text = TextAt(m_included, i);
        if (text != nullptr && ProperAncestor(path, *text, m_caseSensitive)) return true;
    }
    return false;
}

bool CMOXBranchTemplate::IsRepoParentOfExcludedRepo(const CZQString& path) const {
    for (uint32_t i = 1; i <= m_excluded.GetCount(); ++i) {
        const CZQString* text = TextAt(m_excluded, i);
        if (text != nullptr && ProperAncestor(path, *text, m_caseSensitive)) return true;
    }
    return false;
}

bool CMOXBranchTemplate::IsRepoParentOf(const CZQString& parent, const CZQString& child, bool caseSensitive) {
    return ProperAncestor(parent, child, caseSensitive);
}

// A path without '/' names a root, so a single included "trunk" gives true and "trunk/src" gives
// false.
bool CMOXBranchTemplate::IncludedRepoIsMainlineRootRepo() const {
    if (m_included.GetCount() != 1) return false;
    const CZQString* text = TextAt(m_included, 1);
    return text != nullptr && text->GetCharCount('/') == 0;
}

// A single included path is itself the root: "trunk/src" gives "trunk/src", where
// GetCommonBasePathForIncludedPaths would give its parent "trunk". With several paths the common
// base is used.
bool CMOXBranchTemplate::GetBranchRootPath(CZQString& out) const {
    if (m_included.GetCount() == 1) {
        const CZQString* text = TextAt(m_included, 1);
        if (text == nullptr) return false;
        out = *text;
        return true;
    }
    return GetCommonBasePathForIncludedPaths(out);
}

// Each path contributes its parent folder, or itself when it has no '/', and out shrinks to what
// they share. For "trunk/src/ui", "trunk/src/net" and "trunk/docs/a", out starts as "trunk/src",
// stays so for the second path, and meets "trunk/docs" at the third, which brings it down to
// "trunk". On a false result out is not a usable base.
bool CMOXBranchTemplate::GetCommonBasePathForIncludedPaths(CZQString& out) const {
    out = CZQString();
    if (m_included.GetCount() == 0) return false;
    bool ok = true;
    for (uint32_t i = 1; i <= m_included.GetCount() && ok; ++i) {
        const CZQString* text = TextAt(m_included, i);
        if (text == nullptr) return false;
        CZQString t(*text);
        CutBeforeLastSlash(t);
        if (out.IsEmpty()) {
            out = t;
        } else if (Equal(out, t)) {
        } else if (ProperAncestor(t, out, m_caseSensitive)) {
            out = t;
        } else if (ProperAncestor(out, t, m_caseSensitive)) {
        } else {
            // Neither folder lies above the other, so the longer one loses its last part until
            // both are equal; at the same length t is cut. "trunk" against "tools" has no '/' left
            // to cut, which ends the loop and makes the result false.
            while (ok && !Equal(out, t)) {
                CZQString& longer = out.GetLength() > t.GetLength() ? out : t;
                ok = CutBeforeLastSlash(longer);
            }
        }
    }
    return ok;
}

// A valid template has at least one included path, and its paths are neither empty nor begin or
// end with '/'. Within each set no path repeats another or lies above it. The included paths share
// a base, and each excluded path lies strictly below an included one.
bool CMOXBranchTemplate::IsValid() const {
    uint32_t ni = m_included.GetCount(), ne = m_excluded.GetCount();
    if (ni == 0) return false;
    for (uint32_t i = 1; i <= ni; ++i) {
        const CZQString* p = TextAt(m_included, i);
        if (p == nullptr || p->IsEmpty() || HasSlashAtEnds(*p)) return false;
        // Both orders of a pair come up as i and j run, so testing only whether p lies above q is
        // enough to find nesting either way.
        for (uint32_t j = 1; j <= ni; ++j) {
            if (j == i) continue;
            const CZQString* q = TextAt(m_included, j);
            if (q == nullptr) return false;
            if (ProperAncestor(*p, *q, m_caseSensitive) || Equal(*p, *q)) return false;
        }
    }
    for (uint32_t i = 1; i <= ne; ++i) {
        const CZQString* p = TextAt(m_excluded, i);
        if (p == nullptr || p->IsEmpty() || HasSlashAtEnds(*p)) return false;
        // An excluded path above an included one would cancel it. A path equal to an included one
        // passes this test but fails the last loop, since included paths do not nest.
        for (uint32_t j = 1; j <= ni; ++j) {
            const CZQString* q = TextAt(m_included, j);
            if (q == nullptr || ProperAncestor(*p, *q, m_caseSensitive)) return false;
        }
        for (uint32_t j = 1; j <= ne; ++j) {
            if (j == i) continue;
            const CZQString* q = TextAt(m_excluded, j);
            if (q == nullptr) return false;
            if (ProperAncestor(*p, *q, m_caseSensitive) || Equal(*p, *q)) return false;
        }
    }
    CZQString base;
    // Only success matters here, not the base itself: "trunk/a" with "tools/b" fails because the
    // two have no common root.
    if (!GetCommonBasePathForIncludedPaths(base)) return false;
    for (uint32_t i = 1; i <= ne; ++i) {
        const CZQString* p = TextAt(m_excluded, i);
        bool below = false;
        for (uint32_t j = 1; j <= ni && !below; ++j) {
            const CZQString* q = TextAt(m_included, j);
            below = q != nullptr && ProperAncestor(*q, *p, m_caseSensitive);
        }
        if (!below) return false;
    }
    return true;
}

// Compares the two sets and the case rule, not the name or the id. The order of entries does not
// matter.
bool CMOXBranchTemplate::HasSameInclusionsAndExclusions(const CMOXBranchTemplate& other) const {
    if (m_included.GetCount() != other.m_included.GetCount() || m_excluded.GetCount() != other.m_excluded.GetCount() ||
        m_caseSensitive != other.m_caseSensitive)
        return false;
    // Looks up each entry of mine in theirs and not the other way round; the count test above is
    // what turns away a set with extra entries.
    auto matches = [&other](const CZQDropdownData& mine, const CZQDropdownData& theirs) {
        for (uint32_t i = 1; i <= mine.GetCount(); ++i) {
            const CZQString* p = TextAt(mine, i);
            if (p == nullptr) return false;
            uint32_t data = DataAt(mine, i);
            bool found = false;
            // The path is tried first and the archive id second, so a repository listed as
            // "trunk/lib" with id 7 still matches "trunk/core" with id 7.
            for (uint32_t j = 1; j <= theirs.GetCount() && !found; ++j) {
                const CZQString* q = TextAt(theirs, j);
                found = q != nullptr && q->Compare(*p, !other.m_caseSensitive) == 0;
            }
            // An entry without an archive id can only match by its path.
            for (uint32_t j = 1; j <= theirs.GetCount() && !found && data != kNoArchiveId; ++j)
                found = DataAt(theirs, j) == data;
            if (!found) return false;
        }
        return true;
    };
    return matches(m_included, other.m_included) && matches(m_excluded, other.m_excluded);
}

// Without a list the first hit settles the answer; with one, the loops run to the end to collect
// the paths.
bool CMOXBranchTemplate::ExcludesRepositoriesIncludedBy(const CMOXBranchTemplate& other, CZQStringList* list) const {
    if (HasSameInclusionsAndExclusions(other)) return false;
    bool result = false;
    for (uint32_t i = 1; i <= other.m_included.GetCount(); ++i) {
        const CZQString* p = TextAt(other.m_included, i);
        if (p == nullptr || !IsRepoExcludedByTemplate(*p)) continue;
        result = true;
        if (list == nullptr) return true;
        list->AddStringToList(*p);
    }
    // The first loop tests only the paths that other lists. If other includes "trunk" and this
    // template excludes "trunk/docs", "trunk" itself is not excluded, and the difference shows up
    // here.
    for (uint32_t i = 1; i <= m_excluded.GetCount(); ++i) {
        const CZQString* p = TextAt(m_excluded, i);
        if (p == nullptr || other.IsRepoExcludedByTemplate(*p)) continue;
        result = true;
        if (list == nullptr) return true;
        list->AddStringToList(*p);
    }
    return result;
}

// Reduces the result to -1, 0 or 1. Names differ by case here, whereas GetTemplateByName ignores
// case.
int CMOXBranchTemplate::Compare(const CMOXBranchTemplate& other) const {
    int r = m_name.Compare(other.m_name, false);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------
// CMOXBranchTemplateList

CMOXBranchTemplateList::CMOXBranchTemplateList() = default;

CMOXBranchTemplateList::~CMOXBranchTemplateList() { EmptyListAndDeleteContents(); }

// On success the list owns the item and deletes it when emptied; on false it stays with the
// caller. InsertItemsAt takes the address of the pointer, hence the local variable.
bool CMOXBranchTemplateList::AddMOXBranchTemplateToList(CMOXBranchTemplate* item) {
    if (item == nullptr) return false;
    void* p = item;
    return InsertItemsAt(1, index_Last, &p) != index_Bad;
}

// Ownership passes only when this returns true, so after a refusal the caller still has to free
// the item.
bool CMOXBranchTemplateList::AddMOXBranchTemplateToListIfUnique(CMOXBranchTemplate* item) {
    if (item == nullptr || !item->IsValid()) return false;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXBranchTemplate* t = FetchMOXBranchTemplateAt(i);
        if (t != nullptr && t->HasSameInclusionsAndExclusions(*item)) return false;
    }
    return AddMOXBranchTemplateToList(item);
}

CMOXBranchTemplate* CMOXBranchTemplateList::GetTemplateByName(const CZQString& name) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXBranchTemplate* t = FetchMOXBranchTemplateAt(i);
        if (t != nullptr && t->m_name.Compare(name, true) == 0) return t;
    }
    return nullptr;
}

CMOXBranchTemplate* CMOXBranchTemplateList::FetchMOXBranchTemplateAt(uint32_t index) const {
    void* p = nullptr;
    if (index == 0 || !FetchItemAt(index, &p)) return nullptr;
    return static_cast<CMOXBranchTemplate*>(p);
}

bool CMOXBranchTemplateList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    bool ok = true;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXBranchTemplate* t = FetchMOXBranchTemplateAt(i);
        // The count is already written, so an empty slot must still fill its place: a default
        // template keeps the following ones readable, and the result turns false.
        if (t == nullptr) {
            CMOXBranchTemplate().WriteMembersToReqBuffer(buffer);
            ok = false;
            continue;
        }
        ok = t->WriteMembersToReqBuffer(buffer) && ok;
    }
    return ok;
}

bool CMOXBranchTemplateList::WriteToReqBuffer(const CMOXBranchTemplateList* list, CZQReqBuffer& buffer) {
    return MOXWire::WriteListOrAbsent(list, buffer);
}

// Templates read before a failure stay in the list, while the one that failed is freed. A count
// larger than the remaining bytes allow is cut, and the last line then gives false.
bool CMOXBranchTemplateList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    uint32_t n = MOXWire::BoundCount(buffer, static_cast<uint32_t>(count),
                                      MOXRecordCopy::MinMembersSize<CMOXBranchTemplate>());
    EnsureSpaceForAdditionalItems(n);
    for (uint32_t i = 0; i < n; ++i) {
        auto t = std::make_unique<CMOXBranchTemplate>();
        if (!t->ReadMembersFromReqBuffer(buffer)) return false;
        AddMOXBranchTemplateToList(t.release());
    }
    return n == static_cast<uint32_t>(count);
}

void CMOXBranchTemplateList::CopyFrom(const CMOXBranchTemplateList& other) {
    if (&other == this) return;
    // A starting size of 150 bytes a template: 4 templates ask for 600. An empty list gives 0 and
    // takes the default size, as does a total above the maximum.
    uint64_t size = uint64_t(other.GetCount()) * 150u;
    if (size < 12 || size > CZQReqBuffer::kMaxSize) size = CZQReqBuffer::kDefaultSize;
    CZQReqBuffer buffer(static_cast<unsigned int>(size), 1024);
    other.WriteToReqBuffer(buffer);
    buffer.ResetCursor();
    ReadFromReqBuffer(buffer);
}

void CMOXBranchTemplateList::EmptyListAndDeleteContents() {
    // The templates are deleted while the slots still hold their pointers; the slots go
    // afterwards.
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchMOXBranchTemplateAt(i);
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

// ---------------------------------------------------------------------------
// CMOXBranchTemplateListComparator

int32_t CMOXBranchTemplateListComparator::Compare(const void* a, const void* b, uint32_t, uint32_t) const {
    // a and b are addresses of list slots, and each slot holds a template pointer, so one more
    // level has to be followed.
    const auto* ta = a ? *static_cast<CMOXBranchTemplate* const*>(a) : nullptr;
    const auto* tb = b ? *static_cast<CMOXBranchTemplate* const*>(b) : nullptr;
    if (ta == nullptr || tb == nullptr) return 0;
    return ta->Compare(*tb);
}

int32_t CMOXBranchTemplateListComparator::CompareToKey(const void* item, uint32_t size, const void* key) const {
    // The key is a template pointer itself, so its address is passed to give Compare the same two
    // levels as a slot.
    return Compare(item, &key, size, sizeof(void*));
}
