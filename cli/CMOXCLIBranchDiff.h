// branchdiff: compares two branches as a whole. The server computes the
// comparison and sends it in pages; the command counts and prints the rows
// as they come (one flush per row), with an optional difference report per
// changed text file, and ends with the totals.
#pragma once

#include <cstdint>

#include "cli/CMOXCLIAdminCommand.h"
#include "foundation/text/CZQString.h"

class CMOXBranchDiffResultsList;
class CMOXBranchDiffResultsObj;

class CMOXCLIBranchDiff : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const char* const kPurpose;
    static const char* const kEntries;

    CMOXCLIBranchDiff();

    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    // Fills a missing first branch or repository from the working directory;
    // false with a message when it cannot.
    bool PerformExtensiveChecks();

    CZQString m_firstBranch;
    CZQString m_secondBranch;
    CZQString m_repository;
    bool m_recursive = false;
    bool m_hideIdentical = false;
    bool m_hideChanged = false;
    bool m_diffReport = false;
    bool m_ignoreWhitespaceAmount = false;
    bool m_ignoreCase = false;
    bool m_ignoreBlankLines = false;
    bool m_unified = true;
    int16_t m_contextLines = 3;
    bool m_workDirKnown = false;
    CZQString m_workDirRepository;
    CZQString m_workDirBranch;

private:
    // Prints the rows of one page.
    void PrintRows(const CMOXBranchDiffResultsList& rows);
    // Appends the difference report of a changed file row.
    void AppendDifferenceReport(const CMOXBranchDiffResultsObj& row);
};
