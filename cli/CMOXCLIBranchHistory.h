// branchhistory: the events of a branch itself (renamed, removed, restored,
// destroyed, type and owner changes), filtered by user and date.
#pragma once

#include "cli/CMOXCLIAdminCommand.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CMOXEventList;
struct CMOXUserSummaryEntry;

class CMOXCLIBranchHistory : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const char* const kPurpose;
    static const char* const kEntries;

    CMOXCLIBranchHistory();

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    // Fills a missing branch or base repository from the working directory;
    // false with a message when it cannot.
    bool PerformExtensiveChecks();
    // Drops the events of other users (the -u user's events recorded under
    // one of its former user names stay) and those outside the dates.
    void FilterEventList(CMOXEventList* events, const CMOXUserSummaryEntry* user);

    CZQString m_branch;
    CZQString m_baseRepository;
    bool m_datesGiven = false;
    CVRDateTime m_fromDate;
    CVRDateTime m_toDate;
    CZQString m_user;
    bool m_workDirKnown = false;
    CZQString m_workDirRepository;
    CZQString m_workDirBranch;
};
