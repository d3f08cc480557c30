/*
 * Keeps mappings from repository paths to local folders, each tied to a branch and a machine, and
 * answers which folder belongs to a repository path and the reverse. The list owns its entries
 * through untyped pointers and numbers them from 1; on the wire it is a count followed by the
 * entries, and copying goes through that same form. Several lookups share m_remembered, the index
 * of an earlier hit or 0 for none, so code that moves or drops entries has to clear it. Setting
 * and removing a mapping normalise the paths they are given first, while other lookups compare
 * them as they come. The free functions at the end split file arguments and translate full paths
 * between a mapped repository and its folder without a list.
 */
#include "records/CMOXWorkingDirList.h"

#include <memory>
#include <cstring>
#include <string>

#include "records/CMOXClientHiddenFile.h"
#include "records/MOXItemPath.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQNativeMacFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/files/ZQSafePath.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Copies by length rather than up to a terminator, so a zero byte inside the text does not cut it
// short.
std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

CZQString Z(const std::string& s) {
    CZQString out;
    ZQSetBytes(out, s.data(), s.size());
    return out;
}

// The case-blind branch goes through CZQString::Compare, so these helpers fold case the same way
// as the direct Compare calls on machine names.
bool Equal(const std::string& a, const std::string& b, bool ignoreCase) {
    if (!ignoreCase) return a == b;
    return Z(a).Compare(Z(b), true) == 0;
}

// s begins with prefix (byte for byte, or ignoring case).
bool Prefix(const std::string& s, const std::string& prefix, bool ignoreCase) {
    // A match says nothing about a folder boundary: "a/b" is a prefix of "a/bc" too. Callers that
    // mean "at or below" must also look at the character after the prefix.
    if (prefix.size() > s.size()) return false;
    return Equal(s.substr(0, prefix.size()), prefix, ignoreCase);
}

// Local paths compare ignoring case when they hold no "/" or hold a ":".
bool LocalIgnoresCase(const std::string& path) {
    // "/home/u" has a slash and no colon, so case counts; "C:\work" has no slash and "C:/work" has
    // a colon, so both ignore case.
    return path.find('/') == std::string::npos || path.find(':') != std::string::npos;
}

std::string TrimTrailingSeparators(std::string s) {
    while (!s.empty() && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
}

// std::string::substr throws when the position is past the end; here that yields an empty string,
// which callers rely on when they skip a separator that may not be there.
std::string From(const std::string& s, size_t pos) { return pos < s.size() ? s.substr(pos) : std::string(); }

// The part of a path below a mapping (without its leading "/") must stay inside.
bool RestStaysInside(const std::string& rest) {
    // Leading slashes are only the joint between mapping and rest, so they are skipped before the
    // name is judged. A rest that is empty or nothing but slashes is the mapped folder itself and
    // passes.
    size_t start = 0;
    while (start < rest.size() && rest[start] == '/') ++start;
    if (start == rest.size()) return true;
    return ZQIsSafeRelativeName(rest.data() + start, rest.size() - start, true);
}

// The cast is unchecked, so nothing but CMOXWorkingDirListObj pointers may ever be put into the
// list.
CMOXWorkingDirListObj* Obj(void* p) { return static_cast<CMOXWorkingDirListObj*>(p); }

}  // namespace

// ---------------------------------------------------------------- one mapping

CMOXWorkingDirListObj::CMOXWorkingDirListObj(const CZQString& repository, uint32_t branchId,
                                             const CZQString& machine, const CZQString& localDirectory,
                                             bool recursive)
    : m_repositoryPath(repository),
      m_branchId(branchId),
      m_machineName(machine),
      m_localDirectory(localDirectory),
      m_recursive(recursive ? 1 : 0) {}

CMOXWorkingDirListObj::~CMOXWorkingDirListObj() = default;

// The field order here is the wire format; ReadMembersFromReqBuffer must take the fields in the
// same order.
bool CMOXWorkingDirListObj::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_repositoryPath;
    buffer += static_cast<unsigned int>(m_branchId);
    buffer += m_machineName;
    buffer += m_localDirectory;
    buffer += static_cast<unsigned char>(m_recursive);
    return true;
}

bool CMOXWorkingDirListObj::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // The two numbers are read into locals and stored only once the whole entry has been read, but
    // the strings go straight into the members. After false the object can therefore be half
    // updated and should be discarded, as the list's reader does.
    unsigned int branch = 0;
    unsigned char recursive = 0;
    bool ok = buffer.GetDetail(m_repositoryPath);
    // Once one field fails, the short circuit keeps the later ones from being read at a wrong
    // position.
    ok = ok && buffer.GetDetail(&branch);
    ok = ok && buffer.GetDetail(m_machineName);
    ok = ok && buffer.GetDetail(m_localDirectory);
    ok = ok && buffer.GetDetail(&recursive);
    if (!ok) return false;
    m_branchId = branch;
    m_recursive = recursive;
    return true;
}

// The caller owns the copy.
CMOXWorkingDirListObj* CMOXWorkingDirListObj::Clone() const {
    auto* copy = new CMOXWorkingDirListObj();
    copy->CopyFrom(*this);
    return copy;
}

// Copies through the wire form, so a new field is copied only if both the write and the read
// method handle it.
void CMOXWorkingDirListObj::CopyFrom(const CMOXWorkingDirListObj& other) {
    if (&other == this) return;
    CZQReqBuffer scratch;
    other.WriteMembersToReqBuffer(scratch);
    // Writing and reading share the buffer; the cursor has to go back to the start before the
    // fields are read again.
    scratch.ResetCursor();
    ReadMembersFromReqBuffer(scratch);
}

// ---------------------------------------------------------------- the list

CMOXWorkingDirList::CMOXWorkingDirList() = default;

// The base holds bare void pointers and cannot delete the entries by their type, so it has to
// happen here.
CMOXWorkingDirList::~CMOXWorkingDirList() { EmptyListAndDeleteContents(); }

uint16_t CMOXWorkingDirList::GetGrowSize() const { return 5; }

// Only stores the keys. Entries already in the list keep their places until Sort is called.
void CMOXWorkingDirList::SetSortKeys(uint16_t direction, uint16_t primary, uint16_t secondary) {
    m_sortDirection = direction;
    m_primaryKey = primary;
    m_secondaryKey = secondary;
}

CompareResult CMOXWorkingDirList::CompareItemsBy(const CMOXWorkingDirListObj& a, const CMOXWorkingDirListObj& b,
                                            uint16_t key) const {
    switch (key) {
        case kSortRepositoryPath: {
            // Paths are ordered byte by byte, so case counts and "B" comes before "a".
            int c = Str(a.m_repositoryPath).compare(Str(b.m_repositoryPath));
            return c < 0 ? kCompareLess : (c > 0 ? kCompareGreater : kCompareEqual);
        }
        case kSortBranchId:
            return CompareULongIntegers(a.m_branchId, b.m_branchId);
        case kSortMachineName:
            return CompareStrings(a.m_machineName, b.m_machineName);
        case kSortLocalDirectory:
            return CompareStrings(a.m_localDirectory, b.m_localDirectory);
        case kSortRecursive:
            return CompareBools(a.m_recursive != 0, b.m_recursive != 0);
        // With an unknown key, entries tie, which lets Compare fall through to the secondary key.
        default:
            return kCompareEqual;
    }
}

CompareResult CMOXWorkingDirList::Compare(void* a, void* b) const {
    // Null ranks below a real entry in both directions, because this returns before the direction
    // is applied.
    if (!a || !b) return a == b ? kCompareEqual : (a ? kCompareGreater : kCompareLess);
    CompareResult r = CompareItemsBy(*Obj(a), *Obj(b), m_primaryKey);
    // The secondary key only breaks ties left by the primary one.
    if (r == kCompareEqual && m_secondaryKey != kSortNone) r = CompareItemsBy(*Obj(a), *Obj(b), m_secondaryKey);
    // Direction 2 is descending; other values leave the result as it is.
    return m_sortDirection == 2 ? OppositeCompareResult(r) : r;
}

void CMOXWorkingDirList::Sort() {
    USortedList::Sort();
    // Sorting moves entries, so the remembered index may now point at a different mapping.
    m_remembered = 0;
}

// Does not touch m_remembered, though later entries move down by one. RemoveWorkingDirectory and
// CheckForWorkingDirectoryConflict reset it themselves after calling this.
void CMOXWorkingDirList::RemoveAndDeleteAt(uint32_t index) {
    // The pointer is fetched first, since after the removal this index belongs to the next entry.
    CMOXWorkingDirListObj* obj = Obj(At(index));
    RemoveItemsAt(1, index);
    delete obj;
}

void CMOXWorkingDirList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= GetCount(); ++i) delete Obj(At(i));
    Clear();
    m_remembered = 0;
}

// A deep copy by way of the wire form: entries keep the other list's order, and this list keeps
// its own sort keys, which are not part of that form.
void CMOXWorkingDirList::CopyFrom(const CMOXWorkingDirList& other) {
    if (&other == this) return;
    EmptyListAndDeleteContents();
    CZQReqBuffer scratch;
    other.WriteToReqBuffer(scratch);
    scratch.ResetCursor();
    ReadFromReqBuffer(scratch);
    m_remembered = 0;
}

// Moves the pointers instead of copying the entries. They are appended in the other list's order,
// without regard to this list's sort keys.
void CMOXWorkingDirList::StealFrom(CMOXWorkingDirList& other) {
    if (&other == this) return;
    EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= other.GetCount(); ++i) {
        void* p = other.At(i);
        InsertItemsAt(1, index_Last, &p);
    }
    // Drops the slots without deleting the entries, which this list now owns; deleting them here
    // would leave it with dangling pointers.
    other.Clear();
    other.m_remembered = 0;
    m_remembered = 0;
}

bool CMOXWorkingDirList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXWorkingDirListObj* obj = Obj(At(i));
        // A null entry stops the write with the count and the earlier entries already in the
        // buffer, so after false the buffer holds an incomplete list.
        if (!obj || !obj->WriteMembersToReqBuffer(buffer)) return false;
    }
    return true;
}

// Writes a missing list as the count 0xFFFFFFFF, which differs from an empty list with count 0.
// ReadFromReqBuffer returns false on that marker.
bool CMOXWorkingDirList::WriteToReqBuffer(const CMOXWorkingDirList* list, CZQReqBuffer& buffer) {
    if (!list) {
        buffer += static_cast<unsigned int>(0xFFFFFFFFu);
        return true;
    }
    return list->WriteToReqBuffer(buffer);
}

// Appends to what the list already holds, so a caller that wants a replacement empties it first,
// as CopyFrom does. When an entry fails to read, the ones before it stay in the list.
bool CMOXWorkingDirList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int count = 0;
    if (!buffer.GetDetail(&count) || count == 0xFFFFFFFFu) return false;
    // Refuses a count that the remaining bytes could not hold before anything is allocated.
    // Dividing the remaining bytes, rather than multiplying the count, cannot overflow.
    if (count > buffer.GetRemaining() / kMinItemWireSize) return false;
    for (unsigned int i = 0; i < count; ++i) {
        // Owned before the read: a strict buffer throws from inside it.
        std::unique_ptr<CMOXWorkingDirListObj> obj(new CMOXWorkingDirListObj());
        if (!obj->ReadMembersFromReqBuffer(buffer)) return false;
        // From here on the list owns the entry.
        void* p = obj.release();
        InsertItemsAt(1, index_Last, &p);
    }
    return true;
}

// The list takes ownership only when this returns true; after false the item still belongs to the
// caller.
bool CMOXWorkingDirList::AddMOXWorkingDirListObjToList(CMOXWorkingDirListObj* item, bool caseSensitive,
                                                       bool keepSorted) {
    if (!item) return false;
    // Repository path, branch and machine together form the key; the local folder plays no part.
    // Because of how Search defines an exact hit, a new "a/b/" also clashes with an existing
    // "a/b".
    if (FindMOXWorkingDirListObj(item->m_repositoryPath, caseSensitive, item->m_branchId, item->m_machineName))
        return false;
    if (keepSorted) {
        Insert(item);
    } else {
        void* p = item;
        InsertItemsAt(1, index_Last, &p);
    }
    // An insertion in the middle shifts the entries behind it, so the remembered index can no
    // longer be relied on.
    m_remembered = 0;
    return true;
}

CMOXWorkingDirListObj* CMOXWorkingDirList::FetchMOXWorkingDirListObjAt(uint32_t index) const {
    return Obj(At(index));
}

// ---------------------------------------------------------------- normalising

void CMOXWorkingDirList::NormalizeProjectPath(CZQString& repository) {
    std::string s = Str(repository);
    // One trailing slash goes first, then all the leading ones: "/a/b/" becomes "a/b", and "/"
    // becomes empty.
    if (!s.empty() && s.back() == '/') s.pop_back();
    size_t lead = 0;
    while (lead < s.size() && s[lead] == '/') ++lead;
    repository = Z(s.substr(lead));
}

void CMOXWorkingDirList::NormalizeWorkingDir(CZQString& localDirectory) {
    std::string s = Str(localDirectory);
    if (s.size() < 2) return;  // "", "/" and one-letter folders stay as they are
    // A backslash right after a colon is kept, because on Windows "C:" means the current folder of
    // that drive, not its root. So "C:\work\" loses its last character and "C:\" does not.
    if (s.back() == '\\' && s[s.size() - 2] != ':') {
        s.pop_back();
    } else if (s.back() == '/') {
        s.pop_back();
    }
    localDirectory = Z(s);
}

// ---------------------------------------------------------------- lookups

CMOXWorkingDirListObj* CMOXWorkingDirList::Search(const CZQString& repository, bool caseSensitive,
                                                  uint32_t branchId, const CZQString& machine, bool exactOnly) {
    // Finds the mapping for a repository path: an exact one wins at once, otherwise the nearest
    // mapped parent counts, provided exactOnly is off and that parent is recursive.
    const std::string r = Str(repository);
    auto classify = [&](CMOXWorkingDirListObj* e, bool& exact, bool& parent) {
        exact = parent = false;
        if (!e || e->m_branchId != branchId || e->m_machineName.Compare(machine, true) != 0) return false;
        std::string path = Str(e->m_repositoryPath);
        if (!Prefix(r, path, !caseSensitive)) return false;
        size_t n = path.size();
        // One trailing slash on the request is ignored. For an entry "a/b", the requests "a/b" and
        // "a/b/" are exact, "a/b/c" makes it a parent, and "a/bc" is neither because the character
        // at index 3 is not a slash.
        exact = r.size() == n || (r.size() == n + 1 && r.back() == '/');
        parent = r.size() > n && r[n] == '/';
        return true;
    };
    bool exact, parent;
    // Only an exact hit may be answered from the remembered entry; if it is merely a parent, a
    // deeper one may stand elsewhere in the list.
    if (m_remembered && classify(Obj(At(m_remembered)), exact, parent) && exact) return Obj(At(m_remembered));
    CMOXWorkingDirListObj* best = nullptr;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXWorkingDirListObj* e = Obj(At(i));
        if (!classify(e, exact, parent)) continue;
        if (exact) {
            m_remembered = i;
            return e;
        }
        // The longest repository path is the deepest parent.
        if (!exactOnly && parent &&
            (!best || e->m_repositoryPath.GetLength() > best->m_repositoryPath.GetLength()))
            best = e;
    }
    // Only the nearest parent decides. With "a" recursive and "a/b" not, a request for "a/b/c"
    // picks "a/b" and returns null instead of falling back to "a".
    return !exactOnly && best && best->m_recursive ? best : nullptr;
}

CMOXWorkingDirListObj* CMOXWorkingDirList::FindMOXWorkingDirListObj(const CZQString& repository, bool caseSensitive,
                                                                    uint32_t branchId, const CZQString& machine) {
    return Search(repository, caseSensitive, branchId, machine, true);
}

bool CMOXWorkingDirList::GetWorkingDirectory(const CZQString& repository, bool caseSensitive, uint32_t branchId,
                                             const CZQString& machine, CZQString& localDirectory, bool& isBelow,
                                             bool& recursive) {
    // Works on a normalised copy, because Search compares the text as it stands and a leading
    // slash would keep entries from matching.
    CZQString r(repository);
    NormalizeProjectPath(r);
    localDirectory = "";
    isBelow = recursive = false;
    CMOXWorkingDirListObj* e = Search(r, caseSensitive, branchId, machine, false);
    if (!e) return false;
    std::string rs = Str(r), path = Str(e->m_repositoryPath);
    // The same test for an exact hit as in Search, repeated because Search returns the entry but
    // not the way it matched.
    bool exact = rs.size() == path.size() || (rs.size() == path.size() + 1 && rs.back() == '/');
    if (exact) {
        localDirectory = e->m_localDirectory;
        recursive = e->m_recursive == 1;
        return true;
    }
    // With "a/b" mapped to "/w", a request for "a/b/c" leaves "/c" and gives "/w/c" with isBelow
    // set.
    std::string rest = From(rs, path.size());  // starts with "/"
    // The rest is appended to a real folder, so a rest that fails the check must not be used.
    // localDirectory stays empty in that case.
    if (!RestStaysInside(rest)) return false;
    std::string dir = Str(e->m_localDirectory);
    // A mapped folder such as "C:\" already ends in a separator, so the rest gives up its leading
    // slash to avoid a doubled one.
    if (!dir.empty() && (dir.back() == '/' || dir.back() == '\\')) rest.erase(0, 1);
    localDirectory = Z(dir + rest);
    isBelow = true;
    recursive = e->m_recursive == 1;
    return true;
}

// Returns true only when the list changed. An empty folder, or a mapping that already has this
// folder and flag, gives false.
bool CMOXWorkingDirList::SetWorkingDirectory(const CZQString& repository, bool caseSensitive, uint32_t branchId,
                                             const CZQString& machine, const CZQString& localDirectory,
                                             bool recursive) {
    CZQString r(repository), d(localDirectory);
    NormalizeProjectPath(r);
    NormalizeWorkingDir(d);
    if (d.IsEmpty()) return false;
    uint8_t flag = recursive ? 1 : 0;
    // An existing mapping is updated in place, so it keeps its position even when the list is
    // sorted by local folder or by the flag.
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXWorkingDirListObj* e = Obj(At(i));
        if (e->m_branchId != branchId || e->m_machineName.Compare(machine, true) != 0) continue;
        if (e->m_repositoryPath.Compare(r, !caseSensitive) != 0) continue;
        if (e->m_recursive == flag && e->m_localDirectory == d) return false;
        e->m_localDirectory = d;
        e->m_recursive = flag;
        m_remembered = 0;
        return true;
    }
    // No mapping had this key, so a new entry is created, and the list owns it.
    Insert(new CMOXWorkingDirListObj(r, branchId, machine, d, recursive));
    m_remembered = 0;
    return true;
}

bool CMOXWorkingDirList::RemoveWorkingDirectory(const CZQString& repository, bool caseSensitive, uint32_t branchId,
                                                const CZQString& machine, bool recursive) {
    CZQString r(repository);
    NormalizeProjectPath(r);
    std::string rs = Str(r);
    bool removed = false;
    // The index advances only when the entry stays; after a removal the next entry has moved into
    // slot i and must be examined too.
    for (uint32_t i = 1; i <= GetCount();) {
        CMOXWorkingDirListObj* e = Obj(At(i));
        if (e->m_branchId == branchId && e->m_machineName.Compare(machine, true) == 0) {
            std::string path = Str(e->m_repositoryPath);
            if (Equal(path, rs, !caseSensitive)) {
                RemoveAndDeleteAt(i);
                removed = true;
                // Without recursive, one mapping is removed at most.
                if (!recursive) break;
                continue;
            }
            // The slash test keeps the removal of "a" from taking "ab" along with "a/b". The size
            // test comes first so that the index stays within the path.
            if (recursive && path.size() > rs.size() && path[rs.size()] == '/' && Prefix(path, rs, !caseSensitive)) {
                RemoveAndDeleteAt(i);
                removed = true;
                continue;
            }
        }
        ++i;
    }
    if (removed) m_remembered = 0;
    return removed;
}

CMOXWorkingDirListObj* CMOXWorkingDirList::CheckForWorkingDirectoryConflict(const CZQString& repository,
                                                                            uint32_t branchId,
                                                                            const CZQString& machine,
                                                                            const CZQString& localDirectory,
                                                                            uint8_t checkBelow, int mode) {
    // Looks for mappings of the same machine whose folder collides with a proposed one. Mode 0
    // returns the first conflict, still owned by the list; mode 1 deletes each conflict and
    // returns null; with other modes nothing is reported or removed. The folder is normalised
    // here, but the repository is compared as given.
    CZQString dz(localDirectory);
    NormalizeWorkingDir(dz);
    const std::string d = Str(dz), r = Str(repository);
    const bool icase = LocalIgnoresCase(d);
    for (uint32_t i = 1; i <= GetCount();) {
        CMOXWorkingDirListObj* e = Obj(At(i));
        // The mapping of this same repository path and branch is the one being set, so it cannot
        // conflict with itself.
        if ((e->m_branchId == branchId && e->m_repositoryPath == repository) ||
            e->m_machineName.Compare(machine, true) != 0) {
            ++i;
            continue;
        }
        const std::string ed = Str(e->m_localDirectory), er = Str(e->m_repositoryPath);
        bool conflict = false;
        if (Equal(ed, d, icase)) {
            conflict = true;
        } else if (e->m_recursive && ed.size() < d.size()) {
            // Taking one character more than the entry's folder and trimming separators tests for
            // a folder boundary. For "/w", the folder "/w/x" gives "/w/" and then "/w", which
            // matches; "/wx" stays "/wx" and does not.
            if (Equal(TrimTrailingSeparators(d.substr(0, ed.size() + 1)), ed, icase)) {
                std::string repoRest = TrimTrailingSeparators(From(r, er.size() + 1));
                std::string dirRest = TrimTrailingSeparators(From(d, ed.size() + 1));
                // A folder inside a recursive mapping is fine when it is where that mapping would
                // put it anyway. With "a" at "/w", placing "a/b" at "/w/b" compares "b" with "b"
                // and passes; placing it at "/w/c" is a conflict.
                conflict = !Equal(repoRest, dirRest, icase);
            }
        } else if (checkBelow && !d.empty() && ed.size() > d.size()) {
            // The reverse case, looked at only on request: the existing folder lies inside the
            // proposed one.
            conflict = Equal(TrimTrailingSeparators(ed.substr(0, d.size() + 1)), d, icase);
        }
        if (conflict && mode == 0) {
            m_remembered = 0;
            return e;
        }
        if (conflict && mode == 1) {
            RemoveAndDeleteAt(i);
            m_remembered = 0;
            // Slot i now holds the next entry, so the index must not advance.
            continue;
        }
        ++i;
    }
    return nullptr;
}

// Tells whether a local path is a mapped folder or lies in one that a recursive mapping covers. An
// exact hit is valid whether or not the mapping is recursive.
bool CMOXWorkingDirList::IsValidWorkingDirectory(const CZQString& localPath, const CZQString& machine) {
    const std::string p = Str(localPath);
    const bool icase = LocalIgnoresCase(p);
    auto candidate = [&](CMOXWorkingDirListObj* e, size_t& k) {
        if (!e || e->m_machineName.Compare(machine, true) != 0) return false;
        std::string dir = Str(e->m_localDirectory);
        if (!Prefix(p, dir, icase)) return false;
        // k is where the separator must stand in the path. A folder stored as "/w/" gives 2 just
        // like "/w", so "/w/x" passes the later test at p[2] with either spelling.
        k = dir.size() - (!dir.empty() && dir.back() == '/' ? 1 : 0);
        return true;
    };
    size_t k = 0;
    if (m_remembered) {
        CMOXWorkingDirListObj* e = Obj(At(m_remembered));
        // Only an exact hit answers at once: a path inside the remembered
        // mapping may fall under a deeper one.
        if (candidate(e, k) && p.size() == e->m_localDirectory.GetLength()) return true;
    }
    bool answer = false;
    uint32_t best = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXWorkingDirListObj* e = Obj(At(i));
        if (!candidate(e, k)) continue;
        if (p.size() == e->m_localDirectory.GetLength()) {
            m_remembered = i;
            return true;
        }
        if (k < p.size() && p[k] == '/') {
            uint32_t len = e->m_repositoryPath.GetLength();
            if (e->m_recursive) {
                // Mappings around the path are ranked by the length of their repository path. With
                // "a" at "/w" recursive, followed by "a/b" at "/w/b" not recursive, the path
                // "/w/b/c" first gets true with best 1, then false with best 3.
                if (best < len) {
                    best = len;
                    answer = true;
                }
            } else if (answer && best != 0 && best < len) {
                best = len;
                answer = false;
            }
        }
    }
    if (answer) m_remembered = 0;
    return answer;
}

// Works like IsValidWorkingDirectory but returns the mapping itself, which the list still owns, or
// null.
CMOXWorkingDirListObj* CMOXWorkingDirList::FindMOXWorkingDirListObjByLocalPath(const CZQString& localPath,
                                                                               const CZQString& machine) {
    const std::string p = Str(localPath);
    const bool icase = LocalIgnoresCase(p);
    auto candidate = [&](CMOXWorkingDirListObj* e) {
        return e && e->m_machineName.Compare(machine, true) == 0 && Prefix(p, Str(e->m_localDirectory), icase);
    };
    if (m_remembered) {
        CMOXWorkingDirListObj* e = Obj(At(m_remembered));
        // As above, a remembered mapping that merely contains the path is not enough, since a
        // deeper one may exist.
        if (candidate(e) && p.size() == e->m_localDirectory.GetLength()) return e;
    }
    CMOXWorkingDirListObj* answer = nullptr;
    uint32_t best = 0;
    // A length of 0 cannot stand for "nothing found yet" here, because a mapping with an empty
    // repository path has that length too.
    bool haveBest = false;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXWorkingDirListObj* e = Obj(At(i));
        if (!candidate(e)) continue;
        size_t n = e->m_localDirectory.GetLength();
        if (p.size() == n) {
            m_remembered = i;
            return e;
        }
        if (n < p.size() && p[n] == '/') {
            uint32_t len = e->m_repositoryPath.GetLength();
            if (e->m_recursive) {
                if (!haveBest || best < len) {
                    best = len;
                    haveBest = true;
                    answer = e;
                }
            } else if (answer && best < len) {
                best = len;
                // A deeper mapping that is not recursive cancels the one found so far, but best
                // keeps its length, so a shallower recursive one later in the list cannot bring
                // the answer back.
                answer = nullptr;
            }
        }
    }
    return answer;
}

// Answers for the branch on whatever machine, ignoring case: the repository path is mapped itself
// or lies below a recursive mapping.
bool CMOXWorkingDirList::IsWorkingDirectorySet(uint32_t branchId, const CZQString& repository) {
    const std::string r = Str(repository);
    auto matches = [&](CMOXWorkingDirListObj* e) {
        if (!e || e->m_branchId != branchId) return false;
        std::string path = Str(e->m_repositoryPath);
        if (!Prefix(r, path, true)) return false;
        return r.size() == path.size() || (e->m_recursive && r.size() > path.size() && r[path.size()] == '/');
    };
    // Only yes or no is asked, so a remembered match will do even if another entry is closer.
    if (m_remembered && matches(Obj(At(m_remembered)))) return true;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        if (matches(Obj(At(i)))) {
            m_remembered = i;
            return true;
        }
    }
    return false;
}

// Looks downwards, unlike Search: an entry matches when its path is the repository or lies below
// it, so "a" is answered by a mapping of "a/b". On false localDirectory is left untouched.
bool CMOXWorkingDirList::InBranchOrMainline(const CZQString& repository, bool anyBranch, uint32_t branchId,
                                            CZQString& localDirectory) {
    const std::string r = Str(repository);
    auto matches = [&](CMOXWorkingDirListObj* e) {
        if (!e || (!anyBranch && e->m_branchId != branchId)) return false;
        std::string path = Str(e->m_repositoryPath);
        if (!Prefix(path, r, true)) return false;
        // The prefix test has already shown that the path is at least as long as r, so when the
        // lengths differ the index is within the path.
        return path.size() == r.size() || path[r.size()] == '/';
    };
    if (m_remembered && matches(Obj(At(m_remembered)))) {
        localDirectory = Obj(At(m_remembered))->m_localDirectory;
        return true;
    }
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXWorkingDirListObj* e = Obj(At(i));
        if (matches(e)) {
            m_remembered = i;
            localDirectory = e->m_localDirectory;
            return true;
        }
    }
    return false;
}

bool CMOXWorkingDirList::IsWorkingDirectorySetInBranch(const CZQString& repository, uint32_t branchId,
                                                       CZQString& localDirectory) {
    return InBranchOrMainline(repository, false, branchId, localDirectory);
}

bool CMOXWorkingDirList::IsWorkingDirectorySetInMainline(const CZQString& repository, CZQString& localDirectory) {
    // The branch id 0 has no effect, because anyBranch turns the branch test off.
    return InBranchOrMainline(repository, true, 0, localDirectory);
}

// Picks a folder at or below the repository that can be read. If localDir lies within such a
// mapping, localDir itself is the answer; otherwise it is the first readable mapped folder, and
// false if there is none.
bool CMOXWorkingDirList::UsableForShelf(const CZQString& localDir, const CZQString& repository, bool anyBranch,
                                        uint32_t branchId, CZQString& localDirectory) {
    localDirectory = "";
    const std::string l = Str(localDir), r = Str(repository);
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXWorkingDirListObj* e = Obj(At(i));
        if (!anyBranch && e->m_branchId != branchId) continue;
        std::string path = Str(e->m_repositoryPath), dir = Str(e->m_localDirectory);
        if (!Prefix(path, r, true) || (path.size() != r.size() && path[r.size()] != '/')) continue;
        // A mapping whose folder fails the read check is passed over, so it cannot become the
        // fallback either.
        if (!zq_access(e->m_localDirectory, 'r')) continue;
        if (!l.empty() && Prefix(l, dir, true) && (l.size() == dir.size() || l[dir.size()] == '/')) {
            localDirectory = localDir;
            return true;
        }
        // The first usable folder is kept as a fallback while the search goes on for a mapping
        // that contains localDir. Without a localDir there is nothing better to find, so it is
        // returned at once.
        if (localDirectory.IsEmpty()) {
            localDirectory = e->m_localDirectory;
            m_remembered = i;
            if (l.empty()) return true;
        }
    }
    return !localDirectory.IsEmpty();
}

bool CMOXWorkingDirList::IsWorkingDirectorySetInBranchUsableForAddToShelf(const CZQString& localDir,
                                                                          const CZQString& repository,
                                                                          uint32_t branchId,
                                                                          CZQString& localDirectory) {
    return UsableForShelf(localDir, repository, false, branchId, localDirectory);
}

bool CMOXWorkingDirList::IsWorkingDirectorySetInMainlineUsableForAddToShelf(const CZQString& localDir,
                                                                            const CZQString& repository,
                                                                            CZQString& localDirectory) {
    return UsableForShelf(localDir, repository, true, 0, localDirectory);
}

// ---------------------------------------------------------------- free path helpers

namespace {

void SplitFileArgument(const CZQString& fileArg, CZQString& fileName, CZQString& folderPart) {
    std::string f = Str(fileArg);
    // Any separator or a colon makes the argument a path; a bare name is passed on unchanged with
    // an empty folder part.
    if (f.find_first_of("\\/:") != std::string::npos) {
        GetFilenameFromFullFilePathname(fileArg, fileName);
        GetDirectoryFromFullFilePathname(fileArg, folderPart, 0);
    } else {
        fileName = fileArg;
        folderPart = "";
    }
}

void TrimTrailingSlashes(CZQString& s) { s.TrimRightAscii("/"); }

}  // namespace

bool DistributeClientFileAndRepoNames(const CZQString& repositoryArg, const CZQString& fileArg,
                                      CZQString& repository, CZQString& fileName) {
    CZQString folderPart;
    SplitFileArgument(fileArg, fileName, folderPart);
    // Stays true when the caller names the repository, since nothing has to be resolved then.
    bool ok = true;
    if (!repositoryArg.IsEmpty()) {
        repository = repositoryArg;
    } else {
        // The repository of the folder the local file is in.
        MOXResolvedItem resolved;
        // A bare file name has no folder part, so the current folder is looked up instead.
        ok = MOXResolveLocalItem(folderPart.IsEmpty() ? CZQString(".") : Z(Str(folderPart) + "/"), resolved);
        repository = resolved.repository;
    }
    TrimTrailingSlashes(repository);
    return ok;
}

bool DistributeServerFileAndRepoNames(const CZQString& repositoryArg, const CZQString& fileArg,
                                      CZQString& serverPath, CZQString& fileName) {
    MOXResolvedItem resolved;
    const bool ok = MOXResolveItem(repositoryArg, fileArg, resolved);
    // The outputs are filled from the resolver even when it failed, so callers have to check the
    // result before using them.
    serverPath = resolved.repository;
    fileName = resolved.name;
    TrimTrailingSlashes(serverPath);
    return ok;
}

bool DistributeServerFileAndBranchNames(const CZQString& branchArg, const CZQString& fileArg, CZQString& branch,
                                        CZQString* fileName) {
    MOXResolvedItem resolved;
    // Runs even when a branch is given, but its result then has no influence on the answer.
    const bool ok = MOXResolveItem(CZQString(), fileArg, resolved);
    if (fileName) {
        CZQString folderPart;
        SplitFileArgument(fileArg, *fileName, folderPart);
    }
    // An explicit branch wins and counts as success even if the file could not be resolved.
    if (!branchArg.IsEmpty()) {
        branch = branchArg;
        return true;
    }
    // The branch of the folder the item is in.
    branch = resolved.branch;
    return ok;
}

bool MapFullRepositoryIntoClientFullDirectory(const CZQString& fullRepository, const CZQString& mappedRepository,
                                              const CZQString& mappedDirectory, CZQString& localDirectory) {
    const std::string p = Str(fullRepository), q = Str(mappedRepository);
    // An empty mapped repository would be a prefix of every path, so it is refused.
    if (q.empty() || !Prefix(p, q, true)) return false;
    // The repository must be the mapped one or lie below it.
    if (p.size() > q.size() && p[q.size()] != '/') return false;
    std::string rest = From(p, q.size());
    if (!RestStaysInside(rest)) return false;
    std::string out = Str(mappedDirectory);
    // The folder always ends in a slash before the rest is added, and the loop drops a slash that
    // would follow another. With "a/b" at "/w", "a/b/c" becomes "/w/c", and "a/b" itself becomes
    // "/w/" with the slash kept.
    if (out.empty() || out.back() != '/') out += '/';
    for (char c : rest) {
        if (c == '/' && out.back() == '/') continue;
        out += c;
    }
    localDirectory = Z(out);
    return true;
}

bool MapClientFullDirectoryIntoServerFullPath(const CZQString& fullDirectory, const CZQString& mappedDirectory,
                                              const CZQString& mappedRepository, CZQString& repository) {
    const std::string p = Str(fullDirectory), q = Str(mappedDirectory);
    if (q.empty() || !Prefix(p, q, true)) return false;
    // When the mapped folder ends in a slash, the boundary is already inside the prefix: for "/w/"
    // and "/w/c" the next character is "c", and that is a match.
    if (p.size() > q.size() && p[q.size()] != '/' && q.back() != '/') return false;
    std::string rest = From(p, q.size());
    if (!RestStaysInside(rest)) return false;
    std::string out = Str(mappedRepository);
    if (out.empty() || out.back() != '/') out += '/';
    // The repository already ends in a slash by now, so the one at the start of the rest is
    // dropped. With "/w" mapped to "a/b", "/w/c" becomes "a/b/c".
    if (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
    repository = Z(out + rest);
    return true;
}

// Expects a path without a leading slash: "main/src" gives "main", and a path with no slash is
// returned whole.
CZQString MOXMainlineOf(const CZQString& path) {
    const int slash = path.Find("/");
    return slash < 0 ? path : path.Left(slash);
}

void GetMainlineBranchFromFullRepoPath(const CZQString& repository, CZQString& mainline) {
    std::string s = Str(repository);
    if (s.empty()) {
        mainline = "";
        return;
    }
    // More lenient than MOXMainlineOf: one leading separator is dropped and backslashes count as
    // slashes, so "\main\src" gives "main".
    if (s[0] == '/' || s[0] == '\\') s.erase(0, 1);
    for (char& c : s) {
        if (c == '\\') c = '/';
    }
    // Without a slash, find returns npos and substr then takes the whole string, so a bare
    // mainline name comes back as it is.
    mainline = Z(s.substr(0, s.find('/')));
}

// Settles only the native Mac case; other files are left to automatic detection rather than called
// text or binary here.
enumMOXFileType CheckMacFileType(const CZQString& localPath) {
    return IsFileNativeMac(localPath) ? kMOXFileTypeMacBinary : kMOXFileTypeAutoDetect;
}
