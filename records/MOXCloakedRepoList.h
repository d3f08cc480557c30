// Cloaked repositories: repositories of a branch that a user leaves out of
// file lists, recursive gets and repository trees on this computer. The list
// of all users and branches lives in the client settings store under numbered
// keys, with a timestamp key that keeps windows and processes sharing the
// settings from overwriting each other's changes.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "foundation/text/CZQString.h"

class CZQRegistryInd;
class CZQStringList;

class CMOXCloakedRepo {
public:
    CMOXCloakedRepo() = default;
    CMOXCloakedRepo(const CZQString& branch, const CZQString& repository, const CZQString& user)
        : m_branch(branch), m_repository(repository), m_user(user) {}
    virtual ~CMOXCloakedRepo() = default;

    CZQString m_branch;
    CZQString m_repository;
    CZQString m_user;
};

class CMOXCloakedRepoList : public LArray {
public:
    static const char* const kKeyCount;      // "CloakedCount"
    static const char* const kKeyBranch;     // "CloakedBranch" + index
    static const char* const kKeyRepo;       // "CloakedRepo" + index
    static const char* const kKeyUser;       // "CloakedUser" + index
    static const char* const kKeyTimestamp;  // "CloakedTimestamp"

    CMOXCloakedRepoList();
    ~CMOXCloakedRepoList() override;
    CMOXCloakedRepoList(const CMOXCloakedRepoList&) = delete;
    CMOXCloakedRepoList& operator=(const CMOXCloakedRepoList&) = delete;

    void EmptyListAndDeleteContents();
    const CMOXCloakedRepo* FetchCloakedRepoAt(uint32_t index) const;
    CMOXCloakedRepo* FetchCloakedRepoAtNonConst(uint32_t index);

    // Takes the entry on success; false when a cloaked parent already covers
    // it (the caller keeps the entry). Entries it makes redundant are removed.
    bool AddRepo(CMOXCloakedRepo* entry);
    bool AddRepo(const CZQString& branch, const CZQString& repository, const CZQString& user);
    // Appends without checks or trimming.
    bool ForceAddRepo(CMOXCloakedRepo* entry);
    bool ForceAddRepo(const CZQString& branch, const CZQString& repository, const CZQString& user);
    bool RemoveRepo(const CZQString& branch, const CZQString& repository, const CZQString& user);
    bool IsRepoCloaked(const CZQString& branch, const CZQString& repository, const CZQString& user,
                       bool* exact = nullptr, const CMOXCloakedRepo** entry = nullptr) const;
    void BuildCloakedRepoListForRepo(const CZQString& branch, const CZQString& repository, const CZQString& user,
                                     CZQStringList& list) const;
    bool DoesUserHaveCloakedItems(const CZQString& user, const CZQString& branch) const;

    // The store is re-read first when it holds no unsaved changes, so that
    // writes of other processes are seen.
    bool IsCacheOutOfDate(CZQRegistryInd& store);
    bool RefreshCache(CZQRegistryInd& store);
    bool ReadFromRegistry(CZQRegistryInd& store);
    // Refused (false, nothing written) when the stored list changed since this one read it.
    bool WriteToRegistry(CZQRegistryInd& store);

    const CZQString& GetTimestamp() const { return m_timestamp; }

private:
    void RemoveAndDeleteAt(uint32_t index);

    CZQString m_timestamp;
};
