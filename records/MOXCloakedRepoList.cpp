#include "records/MOXCloakedRepoList.h"

#include <unistd.h>

#include <atomic>
#include <string>

#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/CZQRegistry.h"

const char* const CMOXCloakedRepoList::kKeyCount = "CloakedCount";
const char* const CMOXCloakedRepoList::kKeyBranch = "CloakedBranch";
const char* const CMOXCloakedRepoList::kKeyRepo = "CloakedRepo";
const char* const CMOXCloakedRepoList::kKeyUser = "CloakedUser";
const char* const CMOXCloakedRepoList::kKeyTimestamp = "CloakedTimestamp";

namespace {

void TrimSlashes(CZQString& s) {
    s.TrimLeftAscii("/\\");
    s.TrimRightAscii("/\\");
}

// repo begins with parent and continues with "/" right after it.
bool IsBelow(const CZQString& repo, const CZQString& parent) {
    uint32_t n = parent.GetLength();
    return repo.GetLength() > n && repo.GetSafeStringPtr()[n] == '/' && repo.BeginsWith(parent, false);
}

std::string Indexed(const char* key, uint32_t i) { return std::string(key) + std::to_string(i); }

}  // namespace

CMOXCloakedRepoList::CMOXCloakedRepoList() : LArray(sizeof(void*)) {}

CMOXCloakedRepoList::~CMOXCloakedRepoList() { EmptyListAndDeleteContents(); }

void CMOXCloakedRepoList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= GetCount(); ++i) delete FetchCloakedRepoAtNonConst(i);
    Clear();
}

const CMOXCloakedRepo* CMOXCloakedRepoList::FetchCloakedRepoAt(uint32_t index) const {
    CMOXCloakedRepo* p = nullptr;
    return FetchItemAt(index, &p) ? p : nullptr;
}

CMOXCloakedRepo* CMOXCloakedRepoList::FetchCloakedRepoAtNonConst(uint32_t index) {
    CMOXCloakedRepo* p = nullptr;
    return FetchItemAt(index, &p) ? p : nullptr;
}

void CMOXCloakedRepoList::RemoveAndDeleteAt(uint32_t index) {
    CMOXCloakedRepo* p = FetchCloakedRepoAtNonConst(index);
    RemoveItemsAt(1, index);
    delete p;
}

bool CMOXCloakedRepoList::ForceAddRepo(CMOXCloakedRepo* entry) {
    if (!entry) return false;
    uint32_t before = GetCount();
    InsertItemsAt(1, index_Last, &entry);
    return GetCount() == before + 1;
}

bool CMOXCloakedRepoList::ForceAddRepo(const CZQString& branch, const CZQString& repository, const CZQString& user) {
    auto* entry = new CMOXCloakedRepo(branch, repository, user);
    if (ForceAddRepo(entry)) return true;
    delete entry;
    return false;
}

bool CMOXCloakedRepoList::AddRepo(CMOXCloakedRepo* entry) {
    if (!entry) return false;
    TrimSlashes(entry->m_repository);
    for (uint32_t i = GetCount(); i >= 1; --i) {
        CMOXCloakedRepo* e = FetchCloakedRepoAtNonConst(i);
        if (e->m_user.Compare(entry->m_user, true) != 0 || e->m_branch != entry->m_branch) continue;
        if (IsBelow(entry->m_repository, e->m_repository)) return false;
        if (IsBelow(e->m_repository, entry->m_repository)) RemoveAndDeleteAt(i);
    }
    return ForceAddRepo(entry);
}

bool CMOXCloakedRepoList::AddRepo(const CZQString& branch, const CZQString& repository, const CZQString& user) {
    auto* entry = new CMOXCloakedRepo(branch, repository, user);
    if (AddRepo(entry)) return true;
    delete entry;
    return false;
}

bool CMOXCloakedRepoList::RemoveRepo(const CZQString& branch, const CZQString& repository, const CZQString& user) {
    CZQString r(repository);
    TrimSlashes(r);
    for (uint32_t i = GetCount(); i >= 1; --i) {
        const CMOXCloakedRepo* e = FetchCloakedRepoAt(i);
        if (e->m_user.Compare(user, true) == 0 && e->m_branch == branch && e->m_repository == r) {
            RemoveAndDeleteAt(i);
            return true;
        }
    }
    return false;
}

bool CMOXCloakedRepoList::IsRepoCloaked(const CZQString& branch, const CZQString& repository,
                                        const CZQString& user, bool* exact, const CMOXCloakedRepo** entry) const {
    CZQString r(repository);
    TrimSlashes(r);
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXCloakedRepo* e = FetchCloakedRepoAt(i);
        if (e->m_user.Compare(user, true) != 0 || e->m_branch.Compare(branch, true) != 0) continue;
        bool same = r == e->m_repository;
        if (!same && !IsBelow(r, e->m_repository)) continue;
        if (entry) *entry = e;
        if (exact) *exact = same;
        return true;
    }
    return false;
}

void CMOXCloakedRepoList::BuildCloakedRepoListForRepo(const CZQString& branch, const CZQString& repository,
                                                      const CZQString& user, CZQStringList& list) const {
    CZQString r(repository);
    TrimSlashes(r);
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXCloakedRepo* e = FetchCloakedRepoAt(i);
        if (e->m_user.Compare(user, true) == 0 && e->m_branch.Compare(branch, true) == 0 &&
            e->m_repository.BeginsWith(r, false))
            list.AddStringToList(e->m_repository);
    }
}

bool CMOXCloakedRepoList::DoesUserHaveCloakedItems(const CZQString& user, const CZQString& branch) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXCloakedRepo* e = FetchCloakedRepoAt(i);
        if (e->m_user.Compare(user, true) == 0 && e->m_branch == branch) return true;
    }
    return false;
}

bool CMOXCloakedRepoList::IsCacheOutOfDate(CZQRegistryInd& store) {
    if (!store.GetOnlyWriteSettingsToCache() && !store.IsDirty()) store.Init();
    CZQString stored;
    if (store.GetProperty(kKeyTimestamp, stored, 0)) return stored != m_timestamp;
    store.SetProperty(kKeyTimestamp, "", 0);
    return true;
}

bool CMOXCloakedRepoList::RefreshCache(CZQRegistryInd& store) {
    return IsCacheOutOfDate(store) ? ReadFromRegistry(store) : false;
}

bool CMOXCloakedRepoList::ReadFromRegistry(CZQRegistryInd& store) {
    if (GetCount() > 0) EmptyListAndDeleteContents();
    CZQString value;
    if (!store.GetProperty(kKeyCount, value, 0)) return false;
    uint64_t n = 0;
    const char* p = value.GetSafeStringPtr();
    for (; *p >= '0' && *p <= '9' && n <= 0xFFFFFFFFull; ++p) n = n * 10 + static_cast<uint64_t>(*p - '0');
    bool all = true;
    for (uint64_t i = 1; i <= n && all; ++i) {
        CZQString branch, repo, user;
        uint32_t k = static_cast<uint32_t>(i);
        all = store.GetProperty(Indexed(kKeyBranch, k).c_str(), branch, 0) &&
              store.GetProperty(Indexed(kKeyRepo, k).c_str(), repo, 0) &&
              store.GetProperty(Indexed(kKeyUser, k).c_str(), user, 0);
        if (all) ForceAddRepo(branch, repo, user);
    }
    store.GetProperty(kKeyTimestamp, m_timestamp, 0);
    return all;
}

bool CMOXCloakedRepoList::WriteToRegistry(CZQRegistryInd& store) {
    if (IsCacheOutOfDate(store)) return false;
    // Entries past the new count may stay in the file: reading stops at the
    // count.
    if (!store.SetProperty(kKeyCount, std::to_string(GetCount()).c_str(), 0)) return false;
    bool ok = true;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXCloakedRepo* e = FetchCloakedRepoAt(i);
        ok = store.SetProperty(Indexed(kKeyBranch, i).c_str(), e->m_branch.GetSafeStringPtr(), 0) && ok;
        ok = store.SetProperty(Indexed(kKeyRepo, i).c_str(), e->m_repository.GetSafeStringPtr(), 0) && ok;
        ok = store.SetProperty(Indexed(kKeyUser, i).c_str(), e->m_user.GetSafeStringPtr(), 0) && ok;
    }
    CZQString now;
    // Every write leaves a stamp of its own: two writes in one second, by
    // this process or another, must not leave the same text, or a reader of
    // the first would take the second for nothing new (and its own next
    // write would undo it). The time, then this process and its write.
    static std::atomic<uint64_t> writes{0};
    CVRDateTime(kDateTimeNowGMT).GetShortDateTimeGMT(now, true);
    now += (" " + std::to_string(static_cast<long long>(::getpid())) + "." + std::to_string(++writes)).c_str();
    store.SetProperty(kKeyTimestamp, now.GetSafeStringPtr(), 0);
    m_timestamp = now;
    return ok;
}
