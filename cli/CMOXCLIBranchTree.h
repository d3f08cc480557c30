// branchtree: one branch with its kind, its parent and its children, with -a
// their owners and attributes.
#pragma once

#include <memory>
#include <vector>

#include "cli/CMOXCLIAdminCommand.h"
#include "foundation/text/CZQString.h"

class CMOXBranch;
class CMOXBranchList;
struct CMOXUserSummaryEntry;

class CMOXCLIBranchTree : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const char* const kPurpose;
    static const char* const kEntries;

    CMOXCLIBranchTree();

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    void AddNoRepositoryMessage() override;
    bool PerformExtensiveChecks();

    // Appends the branch, its parent and its children to the output text,
    // or the invalid-mainline text when the branch is not in the list.
    void DisplayBranchTree(const CMOXBranchList* branches, const std::vector<CMOXUserSummaryEntry>* users);
    // The first branch named like the branch member decides: it when it is
    // of the wanted mainline, else none.
    const CMOXBranch* FindBranchToDisplay(const CMOXBranchList* branches) const;
    static const CMOXBranch* FindParentBranchForBranch(const CMOXBranch* branch, const CMOXBranchList* branches);
    static std::vector<const CMOXBranch*> FindChildBranchesForBranch(const CMOXBranch* branch,
                                                                    const CMOXBranchList* branches);
    // The branch's line: name, root repository, kind and (with -a) the
    // attributes, ending in a line feed.
    CZQString GetBranchDisplayInfo(const CMOXBranch* branch, const std::vector<CMOXUserSummaryEntry>* users) const;

    bool m_allProperties = false;
    CZQString m_mainline;
    CZQString m_branch;
    bool m_workDirKnown = false;
    CZQString m_workDirMainline;
    CZQString m_workDirBranch;
};
