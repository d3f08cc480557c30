// tmox reporthistory (alias rh, deprecated): the history report of a file or
// repository on a branch, chosen by actions, users and a date range given on
// the command line; the server sends the history lines and the older history
// formatters write them as a summary (text or HTML, difference blocks under
// changed versions) or a table (text, tab-separated text or HTML) into the
// -o file, or onto standard output.
#pragma once

#include <cstdint>
#include <string>

#include "cli/CMOXCLIAdminCommand.h"
#include "comms/CMOXReportValues.h"
#include "foundation/text/CZQString.h"
#include "records/MOXOptionEnums.h"
#include "records/structDiffReportOptions.h"

class CMOXCLIReportHistory : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    enum eStyle : int32_t { kSummary = 0, kTable = 1 };
    enum eSortBy : int32_t { kSortByFile = 0, kSortByDate = 1 };
    enum eSortOrder : int32_t { kAscending = 0, kDescending = 1 };
    // The relation list's columns that -nFile and -nDate sort by.
    static constexpr uint32_t kPathColumn = 1;
    static constexpr uint32_t kDateTimeColumn = 4;

    CMOXCLIReportHistory();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    // Takes the missing branch and repository from the working-directory
    // metadata file; false with one text when the report cannot run.
    bool PerformExtensiveChecks();

    // What the report asks; its include flag is set from the include
    // option when the report is asked for.
    CMOXHistoryReportQuery m_request;
    bool m_branchGiven = false;
    bool m_includeAllRepositories = false;
    eStyle m_style = kSummary;
    eSortBy m_sortBy = kSortByFile;
    eSortOrder m_sortOrder = kAscending;
    eReportFormat m_format = kReportFormatSpaces;
    CZQString m_outputPath;  // empty: standard output
    bool m_showDifferences = true;
    // Every difference setting but the switch.
    structDiffReportOptions m_differences;
    bool m_hiddenFileExists = false;
    CZQString m_hiddenRepository;
    CZQString m_hiddenBranch;

private:
    std::vector<CMOXCLIOption> Options();
    // An option whose value is one of two words (ignoring case): out becomes
    // 0 for the first, 1 for the second; anything else appends the refusal.
    template <class Choice>
    CMOXCLIOption WordOption(char letter, const char* name, const char* first, const char* second,
                             const char* refusal, Choice& out);
    // The formatted report into the slot's file; false with the text appended.
    bool Format(const CHistoryReportLineList& lines, CZQFile*& file);
    bool Fail();
};
