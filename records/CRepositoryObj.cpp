#include "records/CRepositoryObj.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#include "records/CMOXEvent.h"
#include "records/MOXWireLists.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CZQDropdownData.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

CompareResult Sign(int r) { return r < 0 ? kCompareLess : (r > 0 ? kCompareGreater : kCompareEqual); }

// Repository trees nest no deeper than this when read; a deeper (hostile)
// nesting ends the read as if the buffer had ended there.
constexpr int kMaxReadDepth = 1000;
thread_local int tReadDepth = 0;

struct ReadDepthGuard {
    ReadDepthGuard() { ++tReadDepth; }
    ~ReadDepthGuard() { --tReadDepth; }
    bool TooDeep() const { return tReadDepth > kMaxReadDepth; }
};

// Splits at the first "/": first component and what follows it.
bool SplitFirst(const CZQString& path, CZQString& first, CZQString& rest) {
    const char* p = path.GetSafeStringPtr();
    uint32_t n = path.GetLength();
    uint32_t slash = 0;
    while (slash < n && p[slash] != '/') ++slash;
    first.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(p), slash);
    if (slash >= n) {
        rest = CZQString();
        return false;
    }
    rest.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(p + slash + 1), n - slash - 1);
    return true;
}

CZQString WithoutLeadingSlash(const CZQString& path) {
    const char* p = path.GetSafeStringPtr();
    if (path.GetLength() == 0 || p[0] != '/') return path;
    CZQString out;
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(p + 1), path.GetLength() - 1);
    return out;
}

CZQString Tail(const CZQString& text, uint32_t from) {
    CZQString out;
    if (from < text.GetLength())
        out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(text.GetSafeStringPtr() + from),
                                  text.GetLength() - from);
    return out;
}

// The path of a repository from the top-level one: names joined by "/".
CZQString FullPath(const CRepositoryObj& repository) {
    std::vector<const CRepositoryObj*> chain;
    for (const CRepositoryObj* r = &repository; r != nullptr; r = r->GetParent()) chain.push_back(r);
    CZQString path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) path.Append("/");
        path.Append((*it)->m_name);
    }
    return path;
}

void AppendID(CAdvDynamicArray* ids, int32_t id) {
    if (ids == nullptr) return;
    uint32_t value = static_cast<uint32_t>(id);
    ids->InsertItemsAt(1, LArray::index_Last, &value);
}

}  // namespace

// ---------------------------------------------------------------------------
// CMOXZQProRepositoryIntegration

bool CMOXZQProRepositoryIntegration::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned char>(m_canOverrideDefaultConnection ? 1 : 0);
    buffer += m_defaultConnectionName;
    buffer += static_cast<unsigned int>(m_defectMode);
    buffer += static_cast<unsigned int>(m_testCaseMode);
    buffer += static_cast<unsigned int>(m_requirementMode);
    return true;
}

bool CMOXZQProRepositoryIntegration::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned char c = 0;
    unsigned int u = 0;
    bool ok = buffer.GetDetail(&c);
    m_canOverrideDefaultConnection = c != 0;
    ok = buffer.GetDetail(m_defaultConnectionName) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_defectMode = u;
    ok = buffer.GetDetail(&u) && ok;
    m_testCaseMode = u;
    ok = buffer.GetDetail(&u) && ok;
    m_requirementMode = u;
    return ok;
}

bool CMOXZQProRepositoryIntegration::operator==(const CMOXZQProRepositoryIntegration& o) const {
    return m_defectMode == o.m_defectMode && m_testCaseMode == o.m_testCaseMode &&
           m_requirementMode == o.m_requirementMode &&
           m_canOverrideDefaultConnection == o.m_canOverrideDefaultConnection &&
           m_defaultConnectionName == o.m_defaultConnectionName;
}

CMOXZQProRepositoryIntegrationList::~CMOXZQProRepositoryIntegrationList() { EmptyListAndDeleteContents(); }

bool CMOXZQProRepositoryIntegrationList::AddItemToList(CMOXZQProRepositoryIntegration* item) {
    if (item == nullptr) return false;
    void* p = item;
    InsertItemsAt(1, index_Last, &p);
    return true;
}

bool CMOXZQProRepositoryIntegrationList::AddItemToList(const CMOXZQProRepositoryIntegration& item) {
    return AddItemToList(new CMOXZQProRepositoryIntegration(item));
}

CMOXZQProRepositoryIntegration* CMOXZQProRepositoryIntegrationList::GetAt(uint32_t index) const {
    void* p = nullptr;
    if (!FetchItemAt(index, &p)) return nullptr;
    return static_cast<CMOXZQProRepositoryIntegration*>(p);
}

bool CMOXZQProRepositoryIntegrationList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXZQProRepositoryIntegration* item = GetAt(i);
        (item != nullptr ? *item : CMOXZQProRepositoryIntegration()).WriteMembersToReqBuffer(buffer);
    }
    return true;
}

bool CMOXZQProRepositoryIntegrationList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    buffer.GetDetail(&count);
    if (count < 0) return false;
    uint32_t n = static_cast<uint32_t>(count);
    EnsureSpaceForAdditionalItems(MOXWire::BoundCount(buffer, n, 17));
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t before = buffer.GetCursor();
        if (buffer.GetRemaining() == 0) break;
        auto item = std::make_unique<CMOXZQProRepositoryIntegration>();
        item->ReadMembersFromReqBuffer(buffer);
        AddItemToList(item.release());
        if (buffer.GetCursor() == before) break;
    }
    return true;
}

void CMOXZQProRepositoryIntegrationList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete GetAt(i);
    RemoveItemsAt(m_itemCount, 1);
}

// ---------------------------------------------------------------------------
// CRepositoryObjList

CRepositoryObjList::CRepositoryObjList() : USortedList() {}

CRepositoryObjList::~CRepositoryObjList() { EmptyListAndDeleteContents(); }

CompareResult CRepositoryObjList::CompareNames(const CZQString& a, const CZQString& b) const {
    return Sign(a.Compare(b, !m_caseSensitive));
}

CompareResult CRepositoryObjList::CompareItemsBy(uint32_t key, const CRepositoryObj* a, const CRepositoryObj* b) const {
    if (a == nullptr || b == nullptr) return a == b ? kCompareEqual : (a == nullptr ? kCompareLess : kCompareGreater);
    switch (key) {
        case kKeyName:
            return CompareNames(a->m_name, b->m_name);
        case kKeyBranchID:
            return CompareULongIntegers(static_cast<uint32_t>(a->m_branchID), static_cast<uint32_t>(b->m_branchID));
        case kKeyNotes:
            return CompareStrings(a->m_notes, b->m_notes);
        case kKeyRecordID:
            return CompareULongIntegers(a->GetDBRecordID(), b->GetDBRecordID());
        default:
            return kCompareEqual;
    }
}

CompareResult CRepositoryObjList::Compare(void* a, void* b) const {
    CompareResult r = CompareItemsBy(kKeyName, static_cast<const CRepositoryObj*>(a), static_cast<const CRepositoryObj*>(b));
    return m_direction == kDescending ? OppositeCompareResult(r) : r;
}

void CRepositoryObjList::Sort() {
    if (m_itemCount < 2) return;
    void** items = reinterpret_cast<void**>(m_items);
    std::stable_sort(items, items + m_itemCount, [this](void* a, void* b) { return Compare(a, b) == kCompareLess; });
}

bool CRepositoryObjList::AddRepositoryObjToList(CRepositoryObj* repository) {
    if (repository == nullptr || FindRepositoryObj(repository->m_name) != nullptr) return false;
    Insert(repository);
    return true;
}

CRepositoryObj* CRepositoryObjList::FetchRepositoryObjAt(uint32_t index) const {
    if (index < 1 || index > m_itemCount) return nullptr;
    return static_cast<CRepositoryObj*>(At(index));
}

CRepositoryObj* CRepositoryObjList::FindRepositoryObj(const char* name, int32_t length, uint32_t* index) const {
    if (name == nullptr) {
        if (index != nullptr) *index = 0;
        return nullptr;
    }
    CZQString key;
    size_t n = length < 0 ? std::strlen(name) : static_cast<size_t>(length);
    key.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(name), static_cast<unsigned int>(n));
    return FindRepositoryObj(key, index);
}

CRepositoryObj* CRepositoryObjList::FindRepositoryObj(const CZQString& name, uint32_t* index) const {
    if (index != nullptr) *index = 0;
    if (m_direction == kAscending && m_itemCount >= 11) {
        uint32_t lo = ZQLowerBound(m_itemCount, [&](uint32_t i) {
            const CRepositoryObj* r = FetchRepositoryObjAt(i);
            return r != nullptr && CompareNames(r->m_name, name) == kCompareLess;
        });
        CRepositoryObj* r = FetchRepositoryObjAt(lo);
        if (r != nullptr && CompareNames(r->m_name, name) == kCompareEqual) {
            if (index != nullptr) *index = lo;
            return r;
        }
        return nullptr;
    }
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CRepositoryObj* r = FetchRepositoryObjAt(i);
        if (r != nullptr && CompareNames(r->m_name, name) == kCompareEqual) {
            if (index != nullptr) *index = i;
            return r;
        }
    }
    return nullptr;
}

CRepositoryObj* CRepositoryObjList::TakeRepositoryObjAt(uint32_t index) {
    CRepositoryObj* r = FetchRepositoryObjAt(index);
    if (r != nullptr) RemoveItemsAt(1, index);
    return r;
}

bool CRepositoryObjList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    buffer += static_cast<unsigned char>(m_caseSensitive ? 1 : 0);
    return MOXWire::WriteEachItem(buffer, *this, &CRepositoryObjList::FetchRepositoryObjAt);
}

bool CRepositoryObjList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    int count = 0;
    buffer.GetDetail(&count);
    if (count < 0) return false;
    unsigned char caseSensitive = 0;
    buffer.GetDetail(&caseSensitive);
    m_caseSensitive = caseSensitive != 0;
    uint32_t n = static_cast<uint32_t>(count);
    EnsureSpaceForAdditionalItems(MOXWire::BoundCount(buffer, n, CRepositoryObj::kMinWireSize));
    // A repository named twice keeps its first record.
    return MOXWire::ReadItemsUntilExhausted<CRepositoryObj>(buffer, n, [this](std::unique_ptr<CRepositoryObj> r) {
        if (FindRepositoryObj(r->m_name) == nullptr) Insert(r.release());
    });
}

void CRepositoryObjList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchRepositoryObjAt(i);
    RemoveItemsAt(m_itemCount, 1);
}

bool CRepositoryObjBranchList::AddRepositoryObjToList(CRepositoryObj* repository) {
    if (repository == nullptr || FindRepositoryObj(repository->m_name, repository->m_branchID) != nullptr)
        return false;
    Insert(repository);
    return true;
}

CRepositoryObj* CRepositoryObjBranchList::FindRepositoryObj(const CZQString& name, int32_t branchID) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CRepositoryObj* r = FetchRepositoryObjAt(i);
        if (r != nullptr && r->m_branchID == branchID && CompareNames(r->m_name, name) == kCompareEqual) return r;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// CRepositoryObj

CRepositoryObj::CRepositoryObj() = default;

CRepositoryObj::~CRepositoryObj() = default;

bool CRepositoryObj::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_name;
    buffer += static_cast<unsigned int>(m_branchID);
    buffer += m_archiveDirectoryName;
    buffer += static_cast<unsigned int>(m_archiveRepositoryID);
    buffer += m_notes;
    buffer += static_cast<unsigned int>(m_flags);
    bool ok = m_files.WriteToReqBuffer(buffer);
    ok = m_subRepositories.WriteToReqBuffer(buffer) && ok;
    buffer += static_cast<unsigned char>(m_parent == nullptr ? 1 : 0);
    buffer += static_cast<unsigned char>(m_inheritIntegrationSettings ? 1 : 0);
    m_integrationSettings.WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_inheritCodeReviewSettings ? 1 : 0);
    m_codeReviewSettings.WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned char>(m_history ? 1 : 0);
    if (m_history) m_history->WriteToReqBuffer(buffer);
    buffer += m_dateLastRenamed;
    buffer += static_cast<unsigned char>(m_workflowMode);
    if (m_workflowMode == kWorkflowOwn) buffer += static_cast<unsigned int>(m_workflowID);
    return ok;
}

bool CRepositoryObj::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    m_files.EmptyListAndDeleteContents();
    m_subRepositories.EmptyListAndDeleteContents();
    m_history.reset();
    ReadDepthGuard depth;
    if (depth.TooDeep()) {
        buffer.SetCursor(buffer.GetLength());
        return false;
    }
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    unsigned int u = 0;
    unsigned char c = 0;
    ok = buffer.GetDetail(m_name) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_branchID = static_cast<int32_t>(u);
    ok = buffer.GetDetail(m_archiveDirectoryName) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_archiveRepositoryID = static_cast<int32_t>(u);
    ok = buffer.GetDetail(m_notes) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_flags = u;
    m_files.ReadFromReqBuffer(buffer);
    ok = m_subRepositories.ReadFromReqBuffer(buffer) && ok;
    unsigned char topLevel = 0;
    ok = buffer.GetDetail(&topLevel) && ok;
    ok = buffer.GetDetail(&c) && ok;
    m_inheritIntegrationSettings = c != 0;
    ok = m_integrationSettings.ReadMembersFromReqBuffer(buffer) && ok;
    ok = buffer.GetDetail(&c) && ok;
    m_inheritCodeReviewSettings = c != 0;
    ok = m_codeReviewSettings.ReadMembersFromReqBuffer(buffer) && ok;
    c = 0;
    buffer.GetDetail(&c);
    if (c != 0) {
        auto history = std::make_unique<CMOXEventList>();
        history->ReadFromReqBuffer(buffer);
        m_history = std::move(history);
    }
    ok = buffer.GetDetail(m_dateLastRenamed) && ok;
    c = kWorkflowInherit;
    ok = buffer.GetDetail(&c) && ok;
    m_workflowMode = c;
    if (m_workflowMode == kWorkflowOwn) {
        ok = buffer.GetDetail(&u) && ok;
        m_workflowID = static_cast<int32_t>(u);
    }
    if (topLevel == 1) UpdateChildrensParentPointers(nullptr);
    return ok;
}

const char* CRepositoryObj::GetDescriptor(CZQString& out) const {
    out = m_name;
    return out.GetSafeStringPtr();
}

CRepositoryObj* CRepositoryObj::Clone() const {
    auto copy = std::make_unique<CRepositoryObj>();
    copy->CRepositoryObj::CopyFrom(*this);
    return copy.release();
}

void CRepositoryObj::CopyFrom(const CRepositoryObj& other) {
    if (&other == this) return;
    CZQReqBuffer buffer;
    other.CRepositoryObj::WriteMembersToReqBuffer(buffer);
    buffer.ResetCursor();
    CRepositoryObj::ReadMembersFromReqBuffer(buffer);
}

bool CRepositoryObj::AddRepositoryFile(CRepositoryFile* file, bool append) {
    if (file == nullptr) return false;
    if (!append && m_files.FindRepositoryFile(file->m_name) != nullptr) return false;
    if (file->m_archiveFileID != -1 && m_files.FindRepositoryFileByArchiveFileID(file->m_archiveFileID) != nullptr)
        return false;
    if (!append && m_subRepositories.FindRepositoryObj(file->m_name) != nullptr) return false;
    file->SetRepository(this);
    return m_files.AddRepositoryFileToList(file, append);
}

bool CRepositoryObj::RemoveRepositoryFile(const CZQString& name) {
    uint32_t index = 0;
    if (m_files.FindRepositoryFile(name, &index) == nullptr) return false;
    return RemoveRepositoryFileAt(index);
}

bool CRepositoryObj::RemoveRepositoryFileAt(uint32_t index) {
    CRepositoryFile* file = m_files.TakeRepositoryFileAt(index);
    delete file;
    return file != nullptr;
}

CRepositoryFile* CRepositoryObj::RemoveRepositoryFileDoNotDestroyObject(const CZQString& name) {
    uint32_t index = 0;
    if (m_files.FindRepositoryFile(name, &index) == nullptr) return nullptr;
    CRepositoryFile* file = m_files.TakeRepositoryFileAt(index);
    if (file != nullptr) file->SetRepository(nullptr);
    return file;
}

bool CRepositoryObj::IsSelfOrAncestor(const CRepositoryObj* repository) const {
    for (const CRepositoryObj* r = this; r != nullptr; r = r->m_parent)
        if (r == repository) return true;
    return false;
}

bool CRepositoryObj::AddSubRepositoryObj(CRepositoryObj* repository, bool append) {
    // This repository or one of its ancestors would make a cycle, in either mode.
    if (repository == nullptr || IsSelfOrAncestor(repository)) return false;
    if (append) {
        repository->UpdateChildrensParentPointers(this);
        void* p = repository;
        m_subRepositories.InsertItemsAt(1, LArray::index_Last, &p);
        m_subRepositories.m_direction = CRepositoryObjList::kNotSorted;
        return true;
    }
    if (m_subRepositories.FindRepositoryObj(repository->m_name) != nullptr ||
        m_files.FindRepositoryFile(repository->m_name) != nullptr)
        return false;
    repository->UpdateChildrensParentPointers(this);
    m_subRepositories.Insert(repository);
    return true;
}

bool CRepositoryObj::RemoveSubRepositoryObj(const CZQString& name) {
    CRepositoryObj* r = RemoveSubRepositoryObjDoNotDestroyObject(name);
    delete r;
    return r != nullptr;
}

CRepositoryObj* CRepositoryObj::RemoveSubRepositoryObjDoNotDestroyObject(const CZQString& name) {
    uint32_t index = 0;
    if (m_subRepositories.FindRepositoryObj(name, &index) == nullptr) return nullptr;
    CRepositoryObj* r = m_subRepositories.TakeRepositoryObjAt(index);
    if (r != nullptr) {
        r->m_detachMark = 0xFFFFFFFFu;
        r->m_parent = nullptr;
    }
    return r;
}

void CRepositoryObj::UpdateChildrensParentPointers(CRepositoryObj* parent) {
    m_parent = parent;
    if (parent != nullptr) {
        m_branchID = parent->m_branchID;
        m_flags = (m_flags & ~kFlagCaseSensitive) | (parent->m_flags & kFlagCaseSensitive);
    }
    m_subRepositories.m_caseSensitive = IsCaseSensitive();
    m_files.m_caseSensitive = IsCaseSensitive();
    for (uint32_t i = 1; i <= m_files.GetCount(); ++i) {
        CRepositoryFile* f = m_files.FetchRepositoryFileAt(i);
        if (f != nullptr) f->SetRepository(this);
    }
    for (uint32_t i = 1; i <= m_subRepositories.GetCount(); ++i) {
        CRepositoryObj* r = m_subRepositories.FetchRepositoryObjAt(i);
        if (r != nullptr) r->UpdateChildrensParentPointers(this);
    }
}

uint32_t CRepositoryObj::GetNonDeletedRepositoryFileCount(bool recursive) const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= m_files.GetCount(); ++i) {
        const CRepositoryFile* f = m_files.FetchRepositoryFileAt(i);
        if (f != nullptr && !f->IsMarkedForDeletion()) ++n;
    }
    if (recursive) {
        for (uint32_t i = 1; i <= m_subRepositories.GetCount(); ++i) {
            const CRepositoryObj* r = m_subRepositories.FetchRepositoryObjAt(i);
            if (r != nullptr && !r->IsMarkedForDeletion()) n += r->GetNonDeletedRepositoryFileCount(true);
        }
    }
    return n;
}

bool CRepositoryObj::HasNonDeletedRepositoryFile() const { return GetNonDeletedRepositoryFileCount(false) > 0; }

uint32_t CRepositoryObj::GetNonExcludedSubRepositoryCount() const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= m_subRepositories.GetCount(); ++i) {
        const CRepositoryObj* r = m_subRepositories.FetchRepositoryObjAt(i);
        if (r != nullptr && !r->IsExcluded()) ++n;
    }
    return n;
}

uint32_t CRepositoryObj::GetNonDeletedSubRepositoryCount() const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= m_subRepositories.GetCount(); ++i) {
        const CRepositoryObj* r = m_subRepositories.FetchRepositoryObjAt(i);
        if (r != nullptr && !r->IsMarkedForDeletion() && !r->IsExcluded()) ++n;
    }
    return n;
}

bool CRepositoryObj::HasNonDeletedSubRepository() const { return GetNonDeletedSubRepositoryCount() > 0; }

uint32_t CRepositoryObj::GetMaxRepoDepthCount() const {
    uint32_t deepest = 0;
    for (uint32_t i = 1; i <= m_subRepositories.GetCount(); ++i) {
        const CRepositoryObj* r = m_subRepositories.FetchRepositoryObjAt(i);
        if (r != nullptr) deepest = std::max(deepest, r->GetMaxRepoDepthCount());
    }
    return 1 + deepest;
}

void CRepositoryObj::GetSummaryCounts(bool recursive, uint32_t& files, uint32_t& deletedFiles, uint32_t& repositories,
                                      uint32_t& deletedRepositories, bool reset) const {
    if (reset) files = deletedFiles = repositories = deletedRepositories = 0;
    for (uint32_t i = 1; i <= m_files.GetCount(); ++i) {
        const CRepositoryFile* f = m_files.FetchRepositoryFileAt(i);
        if (f == nullptr) continue;
        if (f->IsMarkedForDeletion())
            ++deletedFiles;
        else
            ++files;
    }
    if (!recursive) return;
    for (uint32_t i = 1; i <= m_subRepositories.GetCount(); ++i) {
        const CRepositoryObj* r = m_subRepositories.FetchRepositoryObjAt(i);
        if (r == nullptr || r->m_summaryMark != 0) continue;
        if (!r->IsExcluded()) {
            if (r->IsMarkedForDeletion())
                ++deletedRepositories;
            else
                ++repositories;
        }
        r->GetSummaryCounts(true, files, deletedFiles, repositories, deletedRepositories, false);
    }
}

void CRepositoryObj::SortRecursively() {
    m_files.m_primaryKey = CRepositoryFileList::kKeyName;
    m_files.m_primaryDirection = CRepositoryFileList::kAscending;
    m_files.Sort();
    m_subRepositories.m_direction = CRepositoryObjList::kAscending;
    m_subRepositories.Sort();
    for (uint32_t i = 1; i <= m_subRepositories.GetCount(); ++i) {
        CRepositoryObj* r = m_subRepositories.FetchRepositoryObjAt(i);
        if (r != nullptr) r->SortRecursively();
    }
}

bool CRepositoryObj::AcceptableInRedirectedTree(const CRepositoryObj* r) const {
    return r->GetDBRecordID() == kNewRecordID || r->m_branchID != kRedirectedTreeBranchID;
}

CRepositoryObj* CRepositoryObj::FindDirectSubRepository(const CZQString& name) const {
    CRepositoryObj* s = m_subRepositories.FindRepositoryObj(name);
    if (s == nullptr || m_branchID != kRedirectedTreeBranchID || s->GetDBRecordID() == kNewRecordID) return s;
    for (uint32_t i = 1; i <= m_subRepositories.GetCount(); ++i) {
        CRepositoryObj* twin = m_subRepositories.FetchRepositoryObjAt(i);
        if (twin == nullptr || !AcceptableInRedirectedTree(twin)) continue;
        if (!s->m_archiveDirectoryName.IsEmpty()) {
            if (twin->m_archiveDirectoryName.Compare(s->m_archiveDirectoryName, true) == 0) return twin;
        } else if (s->m_archiveRepositoryID != -1 && twin->m_archiveRepositoryID == s->m_archiveRepositoryID) {
            return twin;
        }
    }
    return nullptr;
}

CRepositoryObj* CRepositoryObj::FindPrefixSubRepository(const CZQString& path, CZQString& rest, bool& more) const {
    more = false;
    for (uint32_t i = 1; i <= m_subRepositories.GetCount(); ++i) {
        CRepositoryObj* r = m_subRepositories.FetchRepositoryObjAt(i);
        if (r == nullptr || r->m_name.IsEmpty()) continue;
        uint32_t n = r->m_name.GetLength();
        if (!path.BeginsWith(r->m_name, false)) continue;
        if (path.GetLength() == n) return r;
        if (path.GetSafeStringPtr()[n] != '/') continue;
        rest = Tail(path, n + 1);
        more = !rest.IsEmpty();
        return r;
    }
    return nullptr;
}

CRepositoryObj* CRepositoryObj::FindRepositoryObj(const CZQString& relativePath) const {
    const CRepositoryObj* t = this;
    CZQString path = relativePath;
    // Walks down one component at a time (no recursion).
    for (;;) {
        CZQString first, rest;
        bool hasSlash = SplitFirst(path, first, rest);
        CRepositoryObj* s = t->FindDirectSubRepository(first);
        if (s != nullptr && (!hasSlash || rest.IsEmpty())) return s;
        if (s != nullptr) {
            t = s;
            path = rest;
            continue;
        }
        if (!t->IsExcluded()) return nullptr;
        bool more = false;
        CZQString after;
        CRepositoryObj* p = t->FindPrefixSubRepository(path, after, more);
        if (p == nullptr || !more) return p;
        t = p;
        path = after;
    }
}

CRepositoryFile* CRepositoryObj::FindRepositoryFile(const CZQString& relativePath) const {
    const CRepositoryObj* t = this;
    CZQString path = relativePath;
    for (;;) {
        CZQString first, rest;
        if (!SplitFirst(path, first, rest)) return t->m_files.FindRepositoryFile(path);
        CRepositoryObj* s = t->FindDirectSubRepository(first);
        if (s != nullptr) {
            t = s;
            path = rest;
            continue;
        }
        if (!t->IsExcluded()) return nullptr;
        bool more = false;
        CZQString after;
        CRepositoryObj* p = t->FindPrefixSubRepository(path, after, more);
        if (p == nullptr || !more) return nullptr;
        t = p;
        path = after;
    }
}

const CRepositoryObj* CRepositoryObj::GetTopLevel() const {
    const CRepositoryObj* r = this;
    while (r->m_parent != nullptr) r = r->m_parent;
    return r;
}

CRepositoryFile* CRepositoryObj::FindRepositoryFileUsingFullRepositoryName(const CZQString& path) const {
    const CRepositoryObj* top = GetTopLevel();
    CZQString p = WithoutLeadingSlash(path);
    const CZQString& name = top->m_name;
    if (!name.IsEmpty() && p.BeginsWith(name, !top->IsCaseSensitive())) {
        if (p.GetLength() <= name.GetLength() || p.GetSafeStringPtr()[name.GetLength()] != '/') return nullptr;
        p = Tail(p, name.GetLength() + 1);
    }
    return top->FindRepositoryFile(p);
}

CRepositoryObj* CRepositoryObj::FindRepositoryObjUsingFullRepositoryName(const CZQString& path) const {
    CRepositoryObj* top = const_cast<CRepositoryObj*>(GetTopLevel());
    CZQString t = WithoutLeadingSlash(path);
    CZQString first, rest;
    SplitFirst(t, first, rest);
    bool ignoreCase = !top->IsCaseSensitive();
    if (first.Compare(top->m_name, ignoreCase) == 0) return rest.IsEmpty() ? top : top->FindRepositoryObj(rest);
    if (top->m_branchID == 0) return nullptr;
    if (rest.IsEmpty()) return top;
    // Top-level names that contain "/".
    if (t.Compare(top->m_name, ignoreCase) == 0) return top;
    if (!top->m_name.IsEmpty() && t.BeginsWith(top->m_name, ignoreCase)) {
        CZQString after = Tail(t, top->m_name.GetLength() + 1);
        return after.IsEmpty() ? top : top->FindRepositoryObj(after);
    }
    return nullptr;
}

CRepositoryObj* CRepositoryObj::GetRepositoryObjByArchiveBaseName(const CZQString& name, uint32_t* index) const {
    if (index != nullptr) *index = 0;
    for (uint32_t i = 1; i <= m_subRepositories.GetCount(); ++i) {
        CRepositoryObj* r = m_subRepositories.FetchRepositoryObjAt(i);
        if (r != nullptr && AcceptableInRedirectedTree(r) && r->m_archiveDirectoryName.Compare(name, true) == 0) {
            if (index != nullptr) *index = i;
            return r;
        }
    }
    return nullptr;
}

CRepositoryObj* CRepositoryObj::GetRepositoryObjByArchiveRepoID(int32_t id, uint32_t* index) const {
    if (index != nullptr) *index = 0;
    for (uint32_t i = 1; i <= m_subRepositories.GetCount(); ++i) {
        CRepositoryObj* r = m_subRepositories.FetchRepositoryObjAt(i);
        if (r != nullptr && AcceptableInRedirectedTree(r) && r->m_archiveRepositoryID == id) {
            if (index != nullptr) *index = i;
            return r;
        }
    }
    return nullptr;
}

CRepositoryObj* CRepositoryObj::GetRepositoryObjByBranchRepoID(uint32_t id, uint32_t* index) const {
    if (index != nullptr) *index = 0;
    for (uint32_t i = 1; i <= m_subRepositories.GetCount(); ++i) {
        CRepositoryObj* r = m_subRepositories.FetchRepositoryObjAt(i);
        if (r != nullptr && AcceptableInRedirectedTree(r) && r->GetDBRecordID() == id) {
            if (index != nullptr) *index = i;
            return r;
        }
    }
    return nullptr;
}

namespace {

// Breadth-first over the repositories below root (root itself first when
// asked), stopping at the first for which visit returns true.
template <class Visit>
const CRepositoryObj* BreadthFirst(const CRepositoryObj* root, bool includeRoot, Visit visit) {
    std::vector<const CRepositoryObj*> work;
    work.reserve(100);
    work.push_back(root);
    for (size_t next = 0; next < work.size(); ++next) {
        const CRepositoryObj* r = work[next];
        if ((r != root || includeRoot) && visit(*r)) return r;
        const CRepositoryObjList& subs = r->GetSubRepositories();
        for (uint32_t i = 1; i <= subs.GetCount(); ++i)
            if (const CRepositoryObj* s = subs.FetchRepositoryObjAt(i)) work.push_back(s);
    }
    return nullptr;
}

}  // namespace

const CRepositoryObj* CRepositoryObj::FindConstRepositoryObjUsingArchiveBaseName(const CZQString& name) const {
    if (m_archiveDirectoryName.IsEmpty()) return nullptr;
    auto match = [&name](const CRepositoryObj& r) { return r.m_archiveDirectoryName.Compare(name, true) == 0; };
    if (match(*this)) return this;
    return BreadthFirst(GetTopLevel(), true, match);
}

const CRepositoryObj* CRepositoryObj::FindConstRepositoryObjUsingArchiveRepoID(int32_t id, bool subtreeOnly) const {
    auto match = [id](const CRepositoryObj& r) { return r.m_archiveRepositoryID == id; };
    if (match(*this)) return this;
    if (!subtreeOnly)
        for (const CRepositoryObj* r = m_parent; r != nullptr; r = r->m_parent)
            if (match(*r)) return r;
    return BreadthFirst(subtreeOnly ? this : GetTopLevel(), false, match);
}

CRepositoryObj* CRepositoryObj::FindRepositoryObjUsingBranchRepoID(uint32_t id) const {
    auto match = [id](const CRepositoryObj& r) { return r.GetDBRecordID() == id; };
    if (match(*this)) return const_cast<CRepositoryObj*>(this);
    for (const CRepositoryObj* r = m_parent; r != nullptr; r = r->m_parent)
        if (match(*r)) return const_cast<CRepositoryObj*>(r);
    return const_cast<CRepositoryObj*>(BreadthFirst(GetTopLevel(), false, match));
}

namespace {

template <class Find>
CRepositoryFile* FindFileInTree(const CRepositoryObj& start, Find find) {
    if (start.GetParent() != nullptr)
        if (CRepositoryFile* f = find(start.GetFiles())) return f;
    CRepositoryFile* found = nullptr;
    BreadthFirst(start.GetTopLevel(), true, [&](const CRepositoryObj& r) {
        found = find(r.GetFiles());
        return found != nullptr;
    });
    return found;
}

}  // namespace

CRepositoryFile* CRepositoryObj::FindRepositoryFileUsingBranchFileID(uint32_t id) const {
    return FindFileInTree(*this, [id](const CRepositoryFileList& l) { return l.FindRepositoryFileByBranchFileID(id); });
}

CRepositoryFile* CRepositoryObj::FindRepositoryFileUsingArchiveFileID(int32_t id) const {
    return FindFileInTree(*this, [id](const CRepositoryFileList& l) { return l.FindRepositoryFileByArchiveFileID(id); });
}

CRepositoryFile* CRepositoryObj::FindRepositoryFileShareByBaseIdThatDoesntMatchPath(uint32_t baseRecordID,
                                                                                    const CZQString& path) const {
    return FindFileInTree(*this, [&](const CRepositoryFileList& l) {
        return l.FindRepositoryFileShareByBaseIdThatDoesntMatchPath(baseRecordID, path);
    });
}

void CRepositoryObj::SetEventList(CMOXEventList* list) {
    if (list != m_history.get()) m_history.reset(list);
}

uint32_t CRepositoryObj::GetEventListCount() const { return m_history ? m_history->GetCount() : 0; }

CMOXEvent* CRepositoryObj::GetEventAt(uint32_t index) const {
    return m_history ? m_history->FetchMOXEventAt(index) : nullptr;
}

bool CRepositoryObj::BuildRepositoryPathString(CZQString& path, bool leadingSlash) const {
    path = FullPath(*this);
    if (leadingSlash && (path.IsEmpty() || path.GetSafeStringPtr()[0] != '/')) {
        CZQString withSlash("/");
        withSlash.Append(path);
        path = withSlash;
    }
    return true;
}

bool CRepositoryObj::BuildArchivePathString(CZQString& path) const {
    path = CZQString();
    if (m_archiveDirectoryName.IsEmpty() || m_archiveDirectoryName.GetSafeStringPtr()[0] != '/') path.Append("/");
    path.Append(m_archiveDirectoryName);
    path.Append("/data");
    return true;
}

const CMOXZQProRepositoryIntegration& CRepositoryObj::GetVUDurIntegrationSettings() const {
    const CRepositoryObj* r = this;
    while (r->m_inheritIntegrationSettings && r->m_parent != nullptr) r = r->m_parent;
    return r->m_integrationSettings;
}

const CMOXCodeReviewRepoSettings& CRepositoryObj::GetCodeReviewSettings() const {
    const CRepositoryObj* r = this;
    while (r->m_inheritCodeReviewSettings && r->m_parent != nullptr) r = r->m_parent;
    return r->m_codeReviewSettings;
}

int32_t CRepositoryObj::GetWorkflowID() const {
    for (const CRepositoryObj* r = this; r != nullptr; r = r->m_parent) {
        if (r->m_workflowMode == kWorkflowOwn) return r->m_workflowID;
        if (r->m_workflowMode != kWorkflowInherit) return 0;
    }
    return kDefaultWorkflowID;
}

uint8_t CRepositoryObj::GetWorkflowSettingsRecursively(int32_t& id) const {
    if (m_workflowMode == kWorkflowOwn)
        id = m_workflowID;
    else if (m_workflowMode != kWorkflowInherit)
        id = 0;
    else if (m_parent != nullptr)
        m_parent->GetWorkflowSettingsRecursively(id);
    else
        id = kDefaultWorkflowID;
    return m_workflowMode;
}

bool CRepositoryObj::DoesRepoHaveAnyExcludedSubRepos() const {
    return BreadthFirst(this, false, [](const CRepositoryObj& r) { return r.IsExcluded(); }) != nullptr;
}

bool CRepositoryObj::GetExcludedRepoPaths(CZQDropdownData& dropdown, CAdvDynamicArray* ids) const {
    std::vector<const CRepositoryObj*> stack;
    for (uint32_t i = m_subRepositories.GetCount(); i >= 1; --i)
        if (const CRepositoryObj* r = m_subRepositories.FetchRepositoryObjAt(i)) stack.push_back(r);
    while (!stack.empty()) {
        const CRepositoryObj* r = stack.back();
        stack.pop_back();
        if (r->IsExcluded()) {
            dropdown.AddEntry(static_cast<uint32_t>(r->m_archiveRepositoryID), FullPath(*r));
            AppendID(ids, r->m_archiveRepositoryID);
            continue;
        }
        const CRepositoryObjList& subs = r->GetSubRepositories();
        for (uint32_t i = subs.GetCount(); i >= 1; --i)
            if (const CRepositoryObj* s = subs.FetchRepositoryObjAt(i)) stack.push_back(s);
    }
    return true;
}

bool CRepositoryObj::GetIncludedRepoPaths(CZQDropdownData& dropdown, CAdvDynamicArray* ids) const {
    if (m_parent != nullptr || !IsExcluded()) return false;
    for (uint32_t i = 1; i <= m_subRepositories.GetCount(); ++i) {
        const CRepositoryObj* r = m_subRepositories.FetchRepositoryObjAt(i);
        if (r == nullptr) continue;
        dropdown.AddEntry(static_cast<uint32_t>(r->m_archiveRepositoryID), FullPath(*r));
        AppendID(ids, r->m_archiveRepositoryID);
    }
    return true;
}

// ---------------------------------------------------------------------------
// CRepositoryObjStub

void CRepositoryObjStub::CopyFrom(const CRepositoryObj& other) { CopyFrom(other, true); }

void CRepositoryObjStub::CopyFrom(const CRepositoryObj& other, bool withFiles) {
    if (&other == this) return;
    CZQReqBuffer base;
    other.CItemWithDBRecordId::WriteMembersToReqBuffer(base);
    base.ResetCursor();
    CItemWithDBRecordId::ReadMembersFromReqBuffer(base);
    m_name = other.m_name;
    m_branchID = other.m_branchID;
    m_notes = other.m_notes;
    if (m_notes.GetCharLength() > 4096) m_notes.TruncateAfterChar(4096);
    m_flags = other.m_flags;
    m_files.EmptyListAndDeleteContents();
    if (withFiles) {
        const CRepositoryFileList& files = other.GetFiles();
        m_files.m_caseSensitive = files.m_caseSensitive;
        for (uint32_t i = 1; i <= files.GetCount(); ++i) {
            const CRepositoryFile* f = files.FetchRepositoryFileAt(i);
            if (f == nullptr) continue;
            CRepositoryFile* copy = f->Clone();
            copy->SetRepository(this);
            m_files.AddRepositoryFileToList(copy, true);
        }
    }
    m_inheritIntegrationSettings = other.m_inheritIntegrationSettings;
    m_inheritCodeReviewSettings = other.m_inheritCodeReviewSettings;
    m_integrationSettings = other.GetVUDurIntegrationSettings();
    m_codeReviewSettings = other.GetCodeReviewSettings();
    m_archiveDirectoryName = other.m_archiveDirectoryName;
    m_dateLastRenamed = other.m_dateLastRenamed;
    m_archiveRepositoryID = other.m_archiveRepositoryID;
    m_workflowMode = other.m_workflowMode;
    m_workflowID = other.m_workflowID;
    m_history.reset();
    m_parent = nullptr;
    m_subRepositories.EmptyListAndDeleteContents();
    m_subRepositories.m_caseSensitive = other.IsCaseSensitive();
    const CRepositoryObjList& subs = other.GetSubRepositories();
    for (uint32_t i = 1; i <= subs.GetCount(); ++i) {
        const CRepositoryObj* s = subs.FetchRepositoryObjAt(i);
        if (s == nullptr) continue;
        auto bare = std::make_unique<CRepositoryObj>();
        bare->m_name = s->m_name;
        bare->SetMarkedForDeletion(s->IsMarkedForDeletion());
        bare->SetDBRecordID(s->GetDBRecordID());
        bare->m_flags = s->m_flags;
        if (AddSubRepositoryObj(bare.get(), false)) bare.release();
    }
}

CRepositoryObjStub* CRepositoryObjStub::Clone() const {
    auto copy = std::make_unique<CRepositoryObjStub>();
    CZQReqBuffer buffer;
    WriteMembersToReqBuffer(buffer);
    buffer.ResetCursor();
    copy->ReadMembersFromReqBuffer(buffer);
    return copy.release();
}
