// lsbranch: the branches of a mainline with their kinds, optionally with
// their paths, removed and workspace branches and their attributes.
#pragma once

#include <vector>

#include "cli/CMOXCLIAdminCommand.h"
#include "foundation/text/CZQString.h"

class CMOXBranch;
class CMOXBranchList;
struct CMOXUserSummaryEntry;

class CMOXCLILsbranch : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const char* const kPurpose;
    static const char* const kEntries;

    CMOXCLILsbranch();
    ~CMOXCLILsbranch() override;

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    // Appends the kind of a listed branch (and with -a its attributes) to
    // the output line; owner is the owner's user entry (null when unknown),
    // users the user list (null without -w and -a).
    virtual void AddBranchToResults(const CMOXBranch* branch, const CMOXUserSummaryEntry* owner,
                                    const std::vector<CMOXUserSummaryEntry>* users);
    // Writes one line per listed branch of list into the output text.
    void ListBranches(const CMOXBranchList& list, const std::vector<CMOXUserSummaryEntry>* users);

    CZQString m_file;
    CZQString m_repository;
    CZQString m_branch;
    bool m_withPaths = false;
    bool m_includeRemoved = false;
    bool m_includeWorkspaces = false;
    bool m_all = false;
};
