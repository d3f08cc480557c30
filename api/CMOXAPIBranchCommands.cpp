// The interface's branch commands (see CMOXAPIBranchCommands.h).
#include "api/CMOXAPIBranchCommands.h"

#include "records/CMOXUserSummaryEntry.h"
#include "records/MOXOptionEnums.h"

void CMOXAPILsbranch::SetArgs(TMOXContext* context, const CZQString& repository, bool allBranches,
                              uint32_t filter) {
    m_context = context;
    m_repository = repository;
    m_all = allBranches;
    m_includeWorkspaces = true;
    m_withPaths = false;
    m_includeRemoved = false;
    m_filter = filter;
}

void CMOXAPILsbranch::AddBranchToResults(const CMOXBranch* branch, const CMOXUserSummaryEntry* owner,
                                         const std::vector<CMOXUserSummaryEntry>*) {
    if (!branch) return;
    const uint32_t id = branch->GetDBRecordID();
    const bool kept = m_filter == kNoFilter ? id == 0 : branch->m_parentBranchID == m_filter;
    if (!kept) return;
    m_branches.emplace_back(branch->Clone());
    m_owners.push_back(owner ? owner->m_userName : CZQString());
}

void CMOXAPIMkbranch::SetArgs(TMOXContext* context, const CZQString& parent, const CZQString& repository,
                              const CZQString& newName, const CZQString& comment, int32_t type,
                              bool copyCustomFields) {
    m_context = context;
    m_parentBranch = parent;
    m_repository = repository;
    m_newBranch = newName;
    m_comment = comment;
    m_branchType = type;
    m_customFieldOption = copyCustomFields ? kBranchCFCopyParent : kBranchCFDefault;
}

void CMOXAPIMkbranch::SetArgs(TMOXContext* context, const CZQString& parent, const CZQString& repository,
                              const CZQString& newName, const CVRDateTime& time, bool includeRemoved,
                              const CZQString& comment, int32_t type, bool copyCustomFields) {
    SetArgs(context, parent, repository, newName, comment, type, copyCustomFields);
    m_timestamp = time;
    m_excludeRemovedFiles = !includeRemoved;
}

void CMOXAPIMkbranch::SetArgs(TMOXContext* context, const CZQString& parent, const CZQString& repository,
                              const CZQString& newName, const CZQString& label, bool includeRemoved,
                              const CZQString& comment, int32_t type, bool copyCustomFields) {
    SetArgs(context, parent, repository, newName, comment, type, copyCustomFields);
    m_label = label;
    m_excludeRemovedFiles = !includeRemoved;
}

void CMOXAPIRmbranch::SetArgs(TMOXContext* context, const CZQString& branch, const CZQString& repository,
                              const CZQString& comment, bool destroy, const CZQString& owner) {
    m_context = context;
    m_branch = branch;
    m_repository = repository;
    m_comment = comment;
    m_destroy = destroy;
    m_ownerNameGiven = !owner.IsEmpty();
    m_ownerName = owner;
    m_ownerIdGiven = false;
    m_noConfirmation = true;
}

void CMOXAPIRestoreBranch::SetArgs(TMOXContext* context, const CZQString& branch,
                                   const CZQString& baseRepository, const CZQString& comment,
                                   const CZQString& owner) {
    m_context = context;
    m_branch = branch;
    m_baseRepository = baseRepository;
    m_comment = comment;
    m_ownerNameGiven = !owner.IsEmpty();
    m_ownerName = owner;
    m_ownerIdGiven = false;
    m_ownerId = 0;
}
