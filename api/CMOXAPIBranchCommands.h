// The interface's branch commands: lsbranch keeps copies of the branches a
// filter selects, with their owners' names, instead of describing them in
// the output; mkbranch takes its three forms as typed arguments; rmbranch
// and restorebranch take the owner by name only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "api/CMOXAPICommands.h"
#include "cli/CMOXCLILsbranch.h"
#include "cli/CMOXCLIMkbranch.h"
#include "foundation/datetime/CVRDateTime.h"
#include "records/CMOXBranch.h"

class CMOXAPILsbranch : public CMOXAPICommand<CMOXCLILsbranch> {
public:
    static constexpr uint32_t kNoFilter = 0xFFFFFFFFu;

    // Workspace branches are listed (so owners are known); paths and removed
    // branches are not. filter kNoFilter keeps the mainline branch alone,
    // any other id the branches whose parent it is.
    void SetArgs(TMOXContext* context, const CZQString& repository, bool allBranches, uint32_t filter);
    void AddBranchToResults(const CMOXBranch* branch, const CMOXUserSummaryEntry* owner,
                            const std::vector<CMOXUserSummaryEntry>* users) override;

    // Parallel: a kept branch and its owner's user name (empty without one).
    const std::vector<std::unique_ptr<CMOXBranch>>& Branches() const { return m_branches; }
    const std::vector<CZQString>& Owners() const { return m_owners; }

private:
    uint32_t m_filter = kNoFilter;
    std::vector<std::unique_ptr<CMOXBranch>> m_branches;
    std::vector<CZQString> m_owners;
};

class CMOXAPIMkbranch : public CMOXAPICommand<CMOXCLIMkbranch> {
public:
    // From the parent's current state; type 0 workspace, 1 baseline, 2
    // snapshot; copyCustomFields takes the parent's custom field values.
    void SetArgs(TMOXContext* context, const CZQString& parent, const CZQString& repository,
                 const CZQString& newName, const CZQString& comment, int32_t type, bool copyCustomFields);
    // From the parent's state at a time.
    void SetArgs(TMOXContext* context, const CZQString& parent, const CZQString& repository,
                 const CZQString& newName, const CVRDateTime& time, bool includeRemoved,
                 const CZQString& comment, int32_t type, bool copyCustomFields);
    // From a label of the parent.
    void SetArgs(TMOXContext* context, const CZQString& parent, const CZQString& repository,
                 const CZQString& newName, const CZQString& label, bool includeRemoved,
                 const CZQString& comment, int32_t type, bool copyCustomFields);
};

class CMOXAPIRmbranch : public CMOXAPICommand<CMOXCLIRmbranch> {
public:
    // A destroy asks no confirmation. owner: the owner of a workspace
    // branch (empty: none given).
    void SetArgs(TMOXContext* context, const CZQString& branch, const CZQString& repository,
                 const CZQString& comment, bool destroy, const CZQString& owner);
};

class CMOXAPIRestoreBranch : public CMOXAPICommand<CMOXCLIRestoreBranch> {
public:
    void SetArgs(TMOXContext* context, const CZQString& branch, const CZQString& baseRepository,
                 const CZQString& comment, const CZQString& owner);
};
