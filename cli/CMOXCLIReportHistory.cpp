#include "cli/CMOXCLIReportHistory.h"

#include <memory>

#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "cli/vr_outstream.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/containers/LArray.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/CZQFile.h"
#include "records/CHistoryReportLineList.h"
#include "records/CMOXClientHiddenFile.h"
#include "reports/CEventPathRelationList.h"
#include "reports/CMOXSummaryStyleHistoryReportFormatter_Ver4.h"
#include "reports/CMOXTableStyleHistoryReportFormatter_Ver4.h"

namespace {

using PU = CMOXCLIParseUtils;

// The actions of a report without -a: the change actions.
const int32_t kDefaultActions[] = {1, 10, 4, 6, 7, 13, 14, 5, 27, 28, 29};
// The word "All" among the actions.
constexpr int32_t kAllActions = 0;

const char* const kDescription1 =
    "\nDescription:\nGenerate a history report for files for a repository.\n\nFileOrRepo: Full file or repository "
    "path.\n            Default repository is set in the working directory.\n-a:   Action to display history for. "
    "Default is AllChanges. \n      Enter All for all actions. Actions include:\n       AddFromBranch, AddToBranch, "
    "AddToRepository, AttachToIssue, \n       BranchDestroyed, BranchOwnerChange, BranchRemoved, BranchRenamed, \n"
    "       BranchRestored, BranchTypeChange, BreakShare, CheckIn, FileDestroyed, \n       FileRenamed, Label, "
    "PromoteFrom, PromoteFromWithMerge, PromoteTo, \n       Rebase, RebaseWithMerge, Remove, RepoDestroyed, "
    "RepoRenamed, Restore, \n       RollbackFile, RollbackPromote, RollbackRebase, Share.\n-b:   Branch to report "
    "on.\n      If not specified, the default working directory branch is used.\n-c:   Ignore whitespace amount "
    "changes.\n-d:   Date range to display history for. Format: yyyymmddhh:mm:ss.\n      Separate the two dates "
    "with a dash. Default is all dates.\n-f:   Report format:\n         For Summary report: Spaces or HTML\n"
    "         For Table report: Spaces, Tabs, or HTML\n      Default for both formats is Spaces. The Tabs option "
    "helps with importing\n      data into third party applications.\n-h:   Display online help for this "
    "command.\n-i:   Include all repositories in the report. Default is to only include\n      repositories that "
    "contain files matching the specified criteria.\n      This option only applies if a repository and -qSummary "
    "is specified.\n-j:   Ignore case differences.\n";
const char* const kDescription2 =
    "-k:   Ignore blank lines.\n-l:   Output format: unified or context. Default is unified.\n-m:   Number of "
    "context output lines. Default is 3.\n-n:   Sort option. This option only applies when -qTable is specified.\n"
    "         Date: Sort by the date.\n         File: Sort by the order that files are listed in the repository\n"
    "               (default).\n-o:   File to send output to.\n      All output is written to this file instead "
    "of displayed on the screen.\n-q:   Report format: Summary or Table. Default is Summary.\n-u:   Usernames to "
    "include information for in the report.\n      Separate multiple usernames with a comma. Default is all "
    "users.\n-w:   Ignore all whitespace.\n-x:   Maximum number of difference to report. Default is 100.\n      "
    "Enter -x- to display all differences.\n      Enter -x if you do not want to display differences.\n"
    TMOX_CLI_USER_OPTION_HELP "\n-z:   Tavrin MOX Server address and port number. If the server is configured\n      to use "
    "RSA key exchange, enter the full path to a file that contains the\n      server connection information "
    "instead.\n+u:   Display output in Unicode (Windows only). The output cannot be sent to\n      a file. If "
    "Unicode output is enabled for all commands, enter +u- to\n      disable for this command.\n";

}  // namespace

const char* const CMOXCLIReportHistory::kUsage =
    "tmox reporthistory [FileOrRepo [-bBranch]] [-c] [-qSummary|-qTable]\n  [-aAction1,Action2,...] "
    "[-uUser1,User2,...] [-dDateTimeFrom-DateTimeTo]\n  [-i|-i-] [-j] [-k] [-fSpaces|-fTabs|-fHTML] "
    "[-lUnified|-lContext] [-mLines]\n  [-nDate|-nFile] [-s|-s-] [-r] [-oReportFile] [-h] [-w] [-xMaximum|-x-]\n"
    "  " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: rh\n\n*** This command has "
    "been deprecated ***\n";

const std::string& CMOXCLIReportHistory::Help() {
    static const std::string help = std::string("\nSyntax:\n") + kUsage + kDescription1 + kDescription2;
    return help;
}

CMOXCLIReportHistory::CMOXCLIReportHistory() {
    m_differences.limitDifferences = true;
    m_differences.maxDifferences = 100;
    RetrieveClientOptions();
    CMOXClientHiddenFile metadata;
    m_hiddenFileExists = metadata.DoesHiddenFileExist();
    if (m_hiddenFileExists && !metadata.GetMOXBranchAndRepository(m_hiddenBranch, m_hiddenRepository)) {
        m_hiddenBranch = CZQString();
        m_hiddenRepository = CZQString();
    }
    for (int32_t type : kDefaultActions) m_request.filter.AddEventToFilter(type);
}

bool CMOXCLIReportHistory::Fail() { return FailParse(kUsage, true); }

bool CMOXCLIReportHistory::Parse(const CZQStringList& list) {
    BeginParse("reporthistory");
    uint32_t start = 3;
    const CZQString* first = list.GetStringAt(3);
    if (first && OptionLetter(*first) == 0) {
        if (!PU::ParseRepository(*first, "FileOrRepo", m_request.path, m_message)) return Fail();
        start = 4;
    }
    switch (RunOptionTable(list, start, Options(), ExpectedOptionWord(), Help())) {
        case kLoopHelp: return false;
        case kLoopFailed: return Fail();
        case kLoopDone: break;
    }
    // A check's refusal stands as written, without the syntax text: only
    // what the arguments themselves got wrong is shown with it.
    return PerformExtensiveChecks();
}

template <class Choice>
CMOXCLIOption CMOXCLIReportHistory::WordOption(char letter, const char* name, const char* first, const char* second,
                                               const char* refusal, Choice& out) {
    return OptCall(letter, [this, name, first, second, refusal, &out](const CZQString& value) {
        CZQString word;
        if (!PU::ParseString(value, name, word, m_message)) return false;
        if (word.Compare(first, true) == 0 || word.Compare(second, true) == 0) {
            out = static_cast<Choice>(word.Compare(first, true) == 0 ? 0 : 1);
            return true;
        }
        m_message.Append(refusal);
        return false;
    });
}

std::vector<CMOXCLIOption> CMOXCLIReportHistory::Options() {
    auto refuse = [this](const char* text) {
        m_message.Append(text);
        return false;
    };
    return {
        OptCall('a',
                [this](const CZQString& value) {
                    LList types(sizeof(int32_t), 0);
                    if (!PU::ParseEventListFromCommaSeparatedString(value, types, m_message)) return false;
                    m_request.filter.SetEventsToFilterFromList(&types);
                    int32_t all = kAllActions;
                    if (types.FetchIndexOf(&all) != 0) m_request.filter.SetAllEventsToFilter();
                    return true;
                }),
        OptCall('b',
                [this](const CZQString& value) {
                    m_branchGiven = true;
                    return PU::ParseBranch(value, m_request.branch, nullptr, m_message);
                }),
        OptYesNo('c', "ignore changes in the amount of whitespace", m_differences.ignoreWhitespaceAmount),
        OptCall('d',
                [this, refuse](const CZQString& value) {
                    auto& filter = m_request.filter;
                    if (!PU::ParseDateTimeRange(value, filter.m_fromDate, filter.m_toDate, m_message))
                        return false;
                    if (filter.m_fromDate.IsDateTimeSet() && filter.m_toDate.IsDateTimeSet() &&
                        filter.m_fromDate > filter.m_toDate)
                        return refuse("The from date of the -d option is later than its to date.\n");
                    return true;
                }),
        OptCall('f',
                [this](const CZQString& value) {
                    return PU::ParseReportFormatOption(value, m_format, m_message);
                }),
        OptCall('i',
                [this](const CZQString& value) {
                    return PU::ParseBoolOption2(value, "Include all repositories", m_includeAllRepositories, m_message);
                }),
        OptYesNo('j', "ignore case differences in file contents", m_differences.ignoreCase),
        OptYesNo('k', "ignore blank lines", m_differences.ignoreBlankLines),
        OptCall('l',
                [this](const CZQString& value) {
                    return PU::ParseOutputDiffFormat(value, "output difference format", m_differences.unifiedFormat,
                                                     m_message);
                }),
        OptCall('m',
                [this](const CZQString& value) {
                    int16_t lines = 0;
                    if (!PU::ParseShortNumber(value, "number of context lines", lines, m_message))
                        return false;
                    m_differences.contextLines = lines;
                    return true;
                }),
        WordOption('n', "SortBy", "File", "Date",
                   "Invalid option for -n flag. Valid options are Date and File.\n", m_sortBy),
        OptOutputFile('o', m_outputPath),
        WordOption('q', "Report type", "Summary", "Table",
                   "Invalid option for -q flag. Valid options are Summary and Table.\n", m_style),
        OptCall('r',
                [this](const CZQString& value) {
                    bool recursive = m_request.recursive;
                    if (!PU::ParseBoolOption2(value, "Recursive", recursive, m_message)) return false;
                    m_request.recursive = recursive;
                    return true;
                }),
        WordOption('s', "SortOrder", "Ascending", "Descending",
                   "Invalid option for -s flag. Valid options are Ascending and Descending.\n", m_sortOrder),
        OptCall('u',
                [this, refuse](const CZQString& value) {
                    m_request.filter.m_userNames.FillListFromDelimetedString(value, ",");
                    if (m_request.filter.m_userNames.GetCount() == 0)
                        return refuse("When specifying the -u option you must include at least one user.\n");
                    return true;
                }),
        OptYesNo('w', "ignore all whitespace", m_differences.ignoreWhitespace),
        OptCall('x',
                [this](const CZQString& value) {
                    long maximum = static_cast<long>(m_differences.maxDifferences);
                    if (!PU::ParseMaxDiffNum(value, "maximum number of differences", m_showDifferences,
                                             m_differences.limitDifferences, maximum, m_message))
                        return false;
                    m_differences.maxDifferences = static_cast<uint64_t>(maximum);
                    return true;
                }),
    };
}

bool CMOXCLIReportHistory::PerformExtensiveChecks() {
    const char* text = nullptr;
    if (!m_request.path.IsEmpty()) {
        if (!m_branchGiven) {
            if (!m_hiddenFileExists)
                text = "the hidden file was not found, please specify a branch.\n";
            else if (m_hiddenBranch.IsEmpty())
                text = "the hidden file did not contain a branch name, please specify a branch.\n";
            else
                m_request.branch = m_hiddenBranch;
        }
    } else if (m_branchGiven) {
        text = "when specifying a branch you must also specify a file or repository path.\n";
    } else if (!m_hiddenFileExists) {
        text = "the hidden file was not found, please specify a file or repository path and branch.\n";
    } else if (!m_hiddenBranch.IsEmpty() && !m_hiddenRepository.IsEmpty()) {
        m_request.branch = m_hiddenBranch;
        m_request.path = m_hiddenRepository;
    } else if (!m_hiddenBranch.IsEmpty()) {
        text = "the hidden file did not contain a repository path, please specify a file or repository path.\n";
    } else if (!m_hiddenRepository.IsEmpty()) {
        text = "the hidden file did not contain a branch name, please specify a branch.\n";
    } else {
        text =
            "the hidden file did not contain a repository path or branch name, please specify a file or repository "
            "path and branch.\n";
    }
    if (!text && m_style == kSummary && m_format == kReportFormatTabs)
        text = "Tabs is not a valid formatting option for the summary style report.\n";
    if (!text) return true;
    m_message.Append(text);
    return false;
}

bool CMOXCLIReportHistory::Format(const CHistoryReportLineList& lines, CZQFile*& file) {
    if (m_style == kTable) {
        CEventPathRelationList relations(
            &lines, false, m_sortBy == kSortByDate ? kDateTimeColumn : kPathColumn,
            m_sortOrder == kDescending ? CEventPathRelationList::kDescending : CEventPathRelationList::kAscending,
            0xFFFFFFFFu, CEventPathRelationList::kDescending, nullptr);
        if (!relations.Initialize()) {
            m_message.Append("Memory allocation failure");
            return false;
        }
        CMOXTableStyleHistoryReportFormatter_Ver4 formatter(&relations, file, kEOLTypeLF, m_outputPath);
        if (formatter.FormatReport(m_format)) return true;
        m_message.Append(formatter.GetErrorText());
        return false;
    }
    // The command line writes no differences: each block holds the fixed
    // line in their place.
    CMOXSummaryStyleHistoryReportFormatter_Ver4 formatter(&lines, file, kEOLTypeLF, CVRDateTime::Now(),
                                                          m_request.filter, m_outputPath,
                                                          m_showDifferences ? &m_differences : nullptr);
    if (formatter.FormatReport(m_format == kReportFormatHTML)) return true;
    m_message.Append(formatter.GetErrorText());
    return false;
}

bool CMOXCLIReportHistory::ProcessCommand() {
    BeginParse("reporthistory");
    // The request's flag includes repositories without matching files; a
    // table has no repository rows, so it never asks for them.
    m_request.includeAllRepositories = m_style == kSummary && m_includeAllRepositories;
    CMOXCLITransferChannel channel;
    std::unique_ptr<CHistoryReportLineList> lines;
    const CMOXResult answered = MOXGetHistoryReport(channel, m_request, lines);
    if (!answered.Ok() && !answered.wrongReply) {
        AddCommunicationMessage(answered.status, answered.text, m_request.path, m_request.branch,
                                CZQString());
        return false;
    }
    if (!lines) {
        m_message.Append("Server failed to return report.");
        return false;
    }
    if (lines->GetCount() == 0) {
        m_message = CZQString("There was no data to report.");
        return false;
    }
    CZQFile* file = nullptr;
    const bool written = Format(*lines, file);
    std::unique_ptr<CZQFile> owned(file);
    if (!written) return false;
    m_helpOut = CZQGrowString();
    if (m_outputPath.IsEmpty() && owned) {
        if (owned->OpenReadOnly()) {
            CZQString line;
            while (owned->ReadString(line) > 0) VRWriteConsoleSafe(vrcout, line);
            vrcout.flush();
            owned->Close();
        }
        owned->Remove();
    }
    return true;
}
