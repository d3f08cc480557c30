// CMOXNewSecurity: the logged-in user's granted commands (CMOXSecurity) with
// the repository security of every mainline, which answers "may the user
// run this file command on this repository path of this branch?".
//
// Per mainline a CGroupSecurity holds permission entries keyed by branch id
// and repository path (mainline/repository/..., compared ignoring case).
// Branch id 0xFFFFFFFE marks an entry for every branch that follows the
// mainline's repository security (the following branches); a branch may
// also take another branch's entries (an inheritance item, not followed
// further). The nearest entry on the path decides alone.
//
// Wire form: the CMOXSecurity members, then u32 count and the group
// securities; each is: string mainline name, u32 count + following branch
// ids, u32 count + inheritance items (u32 inherits-from, u32 branch id),
// u32 count + entries (string path, u32 branch id, u32 permission mask).
// Lists of more than 10 items are kept sorted after reading and searched
// binarily.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/records/CPermissions.h"
#include "foundation/text/CZQString.h"
#include "records/CMOXSecurity.h"

class CZQReqBuffer;

class CGroupSecurity {
public:
    static constexpr uint32_t kRepositoryWideBranch = 0xFFFFFFFEu;
    static constexpr uint32_t kNoBranch = 0xFFFFFFFFu;
    static constexpr uint32_t kSortAbove = 10;

    // A repository entry.
    struct CBranchSecurity {
        CZQString m_path;
        uint32_t m_branchId = kNoBranch;
        CPermissions m_permissions;
    };
    // A branch that uses another branch's entries.
    struct CInheritedItem {
        uint32_t m_branchId = kNoBranch;
        uint32_t m_inheritsFrom = kNoBranch;
    };

    explicit CGroupSecurity(const CZQString& mainline = CZQString());

    void EmptyListsAndDeleteContents();
    // Reading empties first; false (with the object empty) for a short or
    // malformed buffer.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;

    bool AddFollowingBranch(uint32_t branchId);
    bool AddInheritanceRelationship(uint32_t branchId, uint32_t inheritsFrom);
    // Takes ownership; false for null.
    bool AddSecurityItem(CBranchSecurity* entry);

    // The inherits-from id of the branch's item, or 0xFFFFFFFF.
    uint32_t GetBranchIDForBranchInheriting(uint32_t branchId) const;
    bool IsFollowingBranch(uint32_t branchId) const;
    // The entry of exactly that branch and path, or null.
    const CBranchSecurity* GetSecurityForBranchRepo(uint32_t branchId, const CZQString& path) const;
    // The same, the branch and path taken from a search entry.
    const CBranchSecurity* GetSecurityForBranchRepo(const CBranchSecurity& search) const {
        return GetSecurityForBranchRepo(search.m_branchId, search.m_path);
    }
    // The entry of the path or of its nearest parent, or null.
    const CBranchSecurity* FindSecurityForBranchRepo(uint32_t branchId, const CZQString& path) const;
    // Every repository from the path up to the mainline shows its list;
    // without any entry on the way, the granted command 43 decides.
    bool CanUserSeeAllReposLeadingToThisRepo(const CZQString& path, uint32_t branchId,
                                             const CMOXSecurity& security) const;

    const CZQString& GetMainlineName() const { return m_mainline; }
    uint32_t GetEntryCount() const { return static_cast<uint32_t>(m_entries.size()); }

private:
    void SortIfLong();

    CZQString m_mainline;
    std::vector<uint32_t> m_following;
    std::vector<CInheritedItem> m_inherited;
    std::vector<std::unique_ptr<CBranchSecurity>> m_entries;
    bool m_sorted = false;
};

class CGroupSecurityList {
public:
    void EmptyListAndDeleteContents();
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // Takes ownership; false for null.
    bool Add(CGroupSecurity* group);
    // The group security of the path's mainline, or null.
    const CGroupSecurity* GetSecurityForBaseRepo(const CZQString& path) const;
    uint32_t GetCount() const { return static_cast<uint32_t>(m_groups.size()); }
    // 1-based; null past the end.
    const CGroupSecurity* FetchAt(uint32_t index) const;

private:
    std::vector<std::unique_ptr<CGroupSecurity>> m_groups;
    bool m_sorted = false;
};

class CMOXNewSecurity : public CMOXSecurity {
public:
    CMOXNewSecurity();
    ~CMOXNewSecurity() override;

    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    void ClearAllEnabledCmds() override;
    // Serialisation form of the presence groups.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const { return WriteMembersToReqBuffer(buffer); }
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) { return ReadMembersFromReqBuffer(buffer); }

    using CMOXSecurity::CanUserDo;
    // May the user run the command on the repository path of the branch?
    bool CanUserDo(const CZQString& path, uint32_t branchId, uint32_t commandId) const;

    CMOXNewSecurity* Clone() const;
    void CopyFrom(const CMOXNewSecurity& other);

    CGroupSecurityList& GetGroupSecurityList() { return m_groups; }
    const CGroupSecurityList& GetGroupSecurityList() const { return m_groups; }

private:
    CGroupSecurityList m_groups;
};
