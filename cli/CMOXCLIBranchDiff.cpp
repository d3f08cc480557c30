#include "cli/CMOXCLIBranchDiff.h"

#include <memory>
#include <string>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXItemValues.h"
#include "foundation/containers/CZQStringList.h"
#include "records/CMOXBranchDiffResultsObj.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/MOX_Constants.h"

namespace {

using PU = CMOXCLIParseUtils;
using Row = CMOXBranchDiffResultsObj;

// Characters (not bytes) of UTF-8 text.
uint32_t CharCount(const CZQString& text) {
    uint32_t n = 0;
    const char* s = text.GetSafeStringPtr();
    for (uint32_t i = 0; i < text.GetLength(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    return n;
}

// Blanks up to column 50.
void PadTo50(CZQString& line) {
    for (uint32_t n = CharCount(line); n < 50; ++n) line.Append(" ");
}

bool IsRemoved(const CMOXFileListObj* item) { return item && (item->m_flags & CMOXFileListObj::kFlagRemoved); }

// The first-branch name, with " {removed}" behind a removed item.
CZQString FirstName(const Row& row) {
    CZQString text = row.m_name1;
    if (IsRemoved(row.GetItem1())) text.Append(" {removed}");
    return text;
}

// Text types that get a difference report (not UTF-16).
bool IsReportType(int16_t type) {
    return type == 2 || type == 5 || type == 8 || type == 9 || type == 10 || type == 11;
}

void TrimBlanks(CZQString& text) {
    text.TrimLeft();
    text.TrimRight();
}

CZQString FullPath(const CMOXFileListObj& item) {
    CZQString path = item.m_repositoryPath;
    path.Append("/");
    path.Append(item.m_name);
    return path;
}

void AppendNumber(CZQString& out, const char* label, uint32_t value) {
    out.Append(label);
    out.Append(std::to_string(value).c_str());
}

}  // namespace

const char* const CMOXCLIBranchDiff::kUsage =
    "tmox branchdiff [-bBranchName1] BranchName2  [-pRepository] [-r|-r-] \n"
    "[-i] [-c] [-d [-k] [-j] [-w] [-lUnified|-lContext] [-nLines]]  [-h]\n"
    TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n\nShortcut command: bd\n";
const char* const CMOXCLIBranchDiff::kPurpose = "Display differences between two branches.";
const char* const CMOXCLIBranchDiff::kEntries =
    "-b:   First branch to diff. If not specified the default working directory\n"
    "      branch is used.\n\nBranchName2: Second branch to diff.\n\n"
    "-c:   Do not display changed files.\n"
    "-d:   Include file differences report in output.\n"
    "-h:   Display online help for this command.\n"
    "-i:   Do not display identical files.\n"
    "-j:   Ignore case differences in differences report. This option can only be\n"
    "      used with -d.\n"
    "-k:   Ignore changes whose lines are all blank in differences report. This \n"
    "      option can only be used with -d.\n"
    "-l:   Output format of differences report: unified or context. This option can\n"
    "      only be used with -d.\n"
    "-n:   Number of context output lines. Default is 3. This option can only be\n"
    "      used with -d.\n"
    "-p:   Mainline branch or full path to the repository, including parent\n"
    "      repositories. If not specified, the mainline branch or repository stored\n"
    "      in current working directory is used.\n"
    "-r:   Recursively display all repositories and files.\n"
    "-w:   Ignore all whitespace in differences report. This option can only be\n"
    "      used with -d.\n";

CMOXCLIBranchDiff::CMOXCLIBranchDiff() {
    RetrieveClientOptions();
    CMOXClientHiddenFile hidden;
    m_workDirKnown = hidden.DoesHiddenFileExist();
    if (m_workDirKnown && !hidden.GetMOXBranchAndRepository(m_workDirBranch, m_workDirRepository)) {
        m_workDirBranch = CZQString();
        m_workDirRepository = CZQString();
    }
}

bool CMOXCLIBranchDiff::Parse(const CZQStringList& list) {
    BeginParse("branchdiff");
    if (list.GetCount() < 3) {
        m_message.Append(kAtLeast1Parameter);
        return FailParse(kUsage, false);
    }
    const std::string help = BuildHelp(kUsage, kPurpose, kEntries);
    const std::vector<CMOXCLIOption> options = {
        OptCall('b',
                [this](const CZQString& value) {
                    if (!PU::ParseBranch(value, m_firstBranch, nullptr, m_message)) return false;
                    TrimBlanks(m_firstBranch);
                    return true;
                }),
        OptYesNo('c', "list changed", m_hideChanged),
        OptYesNo('d', "diff report", m_diffReport),
        OptYesNo('i', "list identical", m_hideIdentical),
        OptYesNo('j', "ignore case differences in file contents", m_ignoreCase),
        OptYesNo('k', "ignore blank lines", m_ignoreBlankLines),
        OptCall('l',
                [this](const CZQString& value) {
                    return PU::ParseOutputDiffFormat(value, "output difference format", m_unified, m_message);
                }),
        OptCall('n',
                [this](const CZQString& value) {
                    return PU::ParseShortNumber(value, "number of context lines", m_contextLines, m_message,
                                                true);
                }),
        OptCall('p',
                [this](const CZQString& value) {
                    if (!PU::ParseRepository(value, "Repository", m_repository, m_message, true))
                        return false;
                    TrimBlanks(m_repository);
                    return true;
                }),
        OptCall('r',
                [this](const CZQString& value) {
                    return PU::ParseBoolOption2(value, "recursive", m_recursive, m_message);
                }),
        OptYesNo('w', "ignore changes in the amount of whitespace", m_ignoreWhitespaceAmount),
    };
    const LoopResult result = RunOptionTable(
        list, 3, options,
        [&](const CZQString& word) {
            if (m_secondBranch.IsEmpty()) {
                m_secondBranch = word;
                return true;
            }
            return ExpectedOptionWord()(word);
        },
        help, NotRecognizedOption());
    if (result == kLoopHelp) return false;
    if (result == kLoopFailed || !PerformExtensiveChecks()) return FailParse(kUsage, true);
    return true;
}

bool CMOXCLIBranchDiff::PerformExtensiveChecks() {
    if (m_secondBranch.IsEmpty()) {
        m_message.Append("Second branch to diff not specified.\n");
        return false;
    }
    const bool branchGiven = !m_firstBranch.IsEmpty(), repositoryGiven = !m_repository.IsEmpty();
    if (branchGiven && repositoryGiven) return true;
    if (!m_workDirKnown) {
        m_message.Append(
            "Your current directory is not a working directory. Please specify a -pRepository and "
            "-bBranchName1.\n");
        return false;
    }
    if (!m_workDirBranch.IsEmpty()) {
        if (m_workDirRepository.IsEmpty() && !repositoryGiven) {
            m_message.Append(
                "the hidden file in the current directory does not contain a repository, please specify a "
                "-pRepository.\n");
            return false;
        }
        if (!branchGiven) m_firstBranch = m_workDirBranch;
    } else {
        if (m_workDirRepository.IsEmpty()) {
            m_message.Append(
                "the hidden file in the current directory does not contain a repository or branch name, please "
                "specify a -pRepository and -bBranchName1.\n");
            return false;
        }
        if (!branchGiven) {
            m_message.Append(
                "the hidden file in the current directory does not contain a branch name, please specify a "
                "-bBranchName1.\n");
            return false;
        }
    }
    if (m_repository.IsEmpty()) m_repository = m_workDirRepository;
    return true;
}

// Flow: send page after page (the continuation of each reply goes into the
// next request) until the continuation is empty; count each page's rows
// into the totals and print them; then the summary.
bool CMOXCLIBranchDiff::ProcessCommand() {
    CMOXCLITransferChannel channel;
    CMOXBranchDiffPage page;
    uint32_t compared = 0, identical = 0, changed = 0, missing = 0, renamed = 0, moved = 0, excluded = 0;
    bool failed = false;
    uint8_t status = 0;
    do {
        const bool firstPage = page.done == 0;
        const CZQString askedFrom = page.continuation;
        const uint32_t askedAt = page.done;
        const CMOXResult paged =
            MOXGetBranchDiffPage(channel, m_firstBranch, m_secondBranch, m_repository, m_recursive, page);
        status = paged.status;
        if (!paged.Ok() && !paged.wrongReply) {
            m_lastCommandStatus = status;
            if (status == kCmdStatusInvalidBranch)
                m_message.Append(paged.text);
            else
                AddCommunicationMessage(status, paged.text, m_repository, m_firstBranch, CZQString());
            failed = true;
            break;
        }
        if (!paged.Ok()) {
            m_message = "branchdiff error: server failed to return a response.";
            failed = true;
            break;
        }
        if (!page.results) {
            m_message = "branchdiff error: server failed to return a results list.";
            failed = true;
            break;
        }
        // A page that moves on no further would be asked for again and again:
        // the comparison ends there, that page left out.
        if (!askedFrom.IsEmpty() && page.continuation == askedFrom && page.done == askedAt) {
            m_lastCommandStatus = kCmdStatusGeneralError;
            m_message = "branchdiff error: the server answered the comparison page at ";
            m_message.Append(askedFrom);
            m_message.Append(" with the same page again.");
            failed = true;
            break;
        }
        if (page.results->GetCount() == 0) {
            m_message = "There are no differences available for ";
            m_message.Append(m_repository);
            m_message.Append("  in branch ");
            m_message.Append(m_firstBranch);
            m_message.Append(".\n");
            FlushOutput();
        } else {
            if (firstPage) {
                m_helpOut = "Branch differences between ";
                m_helpOut.Append(m_firstBranch);
                m_helpOut.Append(" and ");
                m_helpOut.Append(m_secondBranch);
                m_helpOut.Append("\n");
                FlushOutput();
            }
            uint32_t i = 0, c = 0, mi = 0, r = 0, mo = 0, e = 0;
            compared += page.results->GetFileCounts(true, i, c, mi, r, mo, e);
            identical += i;
            changed += c;
            missing += mi;
            renamed += r;
            moved += mo;
            excluded += e;
            PrintRows(*page.results);
        }
    } while (!failed && status == kCmdStatusOK && !page.continuation.IsEmpty());
    if (failed) return false;
    CZQString summary;
    AppendNumber(summary, "\nFiles compared: ", compared);
    AppendNumber(summary, "\n    Identical: ", identical);
    AppendNumber(summary, "   Changed: ", changed);
    AppendNumber(summary, "   Missing: ", missing);
    AppendNumber(summary, "   Renamed: ", renamed);
    AppendNumber(summary, "   Moved: ", moved);
    AppendNumber(summary, "   Excluded: ", excluded);
    summary.Append("\n");
    m_helpOut.Append(summary);
    CZQString wrapped;
    FormatOutput(m_helpOut, wrapped);
    m_helpOut = wrapped;
    return true;
}

void CMOXCLIBranchDiff::PrintRows(const CMOXBranchDiffResultsList& rows) {
    const Row* pending = nullptr;
    for (uint32_t n = 1; n <= rows.GetCount(); ++n) {
        const Row* row = rows.FetchMOXBranchDiffResultsObjAt(n);
        if (!row || row->IsMissingOrRemovedInBothBranches()) continue;
        const bool repository = row->IsRepositoryRow();
        if (repository) pending = row;
        const uint32_t state = row->m_state;
        const bool security = (state & (Row::kStateNoText1 | Row::kStateNoText2)) != 0;
        if (state & (Row::kStateChanged | Row::kStateMissing | Row::kStateRenamed | Row::kStateMoved |
                     Row::kStateExcluded)) {
            if (m_hideChanged || (state & Row::kStateExcluded)) continue;
            CZQString line;
            if (repository) {
                if (row->GetItem1()) line = FirstName(*row);
            } else {
                if (pending) {
                    m_helpOut.Append(pending->GetItem1() ? pending->m_name1
                                                         : pending->GetItem2() ? pending->m_name2 : CZQString());
                    m_helpOut.Append("\n");
                    FlushOutput();
                }
                line = "    ";
                line.Append(FirstName(*row));
            }
            PadTo50(line);
            if (security) {
                line.Append("   {security restrictions}");
            } else {
                if (state & Row::kStateMissing) {
                    line.Append("   [Missing]");
                    if (const CMOXFileListObj* second = row->GetItem2()) {
                        if (IsRemoved(second)) {
                            line.Append(" {removed}");
                        } else if (repository || !row->GetItem1()) {
                            line.Append(" ");
                            line.Append(row->m_name2);
                        }
                    }
                }
                if (state & Row::kStateMoved) line.Append("   [Moved]");
                if (state & Row::kStateChanged) line.Append("   [Changed]");
                if (state & Row::kStateRenamed) {
                    line.Append("   [Renamed]");
                    if (const CMOXFileListObj* second = row->GetItem2()) {
                        line.Append(" ");
                        line.Append(repository ? second->m_repositoryPath : row->m_name2);
                    }
                }
            }
            m_helpOut.Append(line);
            if (!repository && (state & Row::kStateChanged) && m_diffReport) AppendDifferenceReport(*row);
            m_helpOut.Append("\n");
            FlushOutput();
            pending = nullptr;
            continue;
        }
        if (m_hideIdentical) continue;
        const CMOXFileListObj* first = row->GetItem1();
        CZQString line;
        if (first && !IsRemoved(first)) {
            if (!repository) line = "    ";
            line.Append(row->m_name1);
        }
        if (repository) pending = nullptr;
        if (security) {
            PadTo50(line);
            line.Append("   {security restrictions}");
        }
        line.Append("\n");
        m_helpOut.Append(line);
        FlushOutput();
    }
}

void CMOXCLIBranchDiff::AppendDifferenceReport(const Row& row) {
    m_helpOut.Append("\n\n");
    const CMOXFileListObj* first = row.GetItem1();
    const CMOXFileListObj* second = row.GetItem2();
    if (!first || !second || !IsReportType(first->m_fileType)) return;
    CMOXVersionDiffQuery ask;
    ask.file = FullPath(*first);
    if (row.m_state & Row::kStateMoved) ask.secondFile = FullPath(*second);
    ask.firstBranch = m_firstBranch;
    ask.firstVersion = first->m_version;
    ask.secondBranch = m_secondBranch;
    ask.secondVersion = second->m_version;
    ask.eolFormat = static_cast<uint8_t>(GetEOLFormat());
    ask.options.ignoreCase = m_ignoreCase;
    ask.options.ignoreWhitespace = false;
    ask.options.ignoreWhitespaceAmount = m_ignoreWhitespaceAmount;
    ask.options.ignoreBlankLines = m_ignoreBlankLines;
    ask.options.contextLines = m_contextLines;
    ask.options.unifiedFormat = m_unified;
    CMOXCLITransferChannel channel(CMOXCLIMessages::kQuiet);
    CZQString text;
    uint8_t replyStatus = kCmdStatusOK;
    const CMOXResult compared = MOXGetVersionDifference(channel, ask, text, replyStatus);
    if (compared.Ok() && replyStatus == kCmdStatusOK) {
        m_helpOut.Append(text);
        return;
    }
    // A reply that carries a status of its own has the status's text.
    CZQString errorText = compared.text;
    if (compared.Ok()) MOXGetDefaultErrorTextForCmdStatus(replyStatus, errorText);
    m_message.Append("  Error generating file difference report: ");
    m_message.Append(errorText);
}
