#include "cli/CMOXCLIDiffReport.h"

#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLIPathUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "cli/vr_outstream.h"
#include "comms/CMOXItemValues.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/CZQFile.h"
#include "records/CMOXEvent.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOX_Constants.h"
#include "records/structDiffReportOptions.h"

const char* const CMOXCLIDiffReport::kUsage =
    "tmox diffreport File [-a] [-bBranch] [-c] [-d] [-h] [-i] [-k] \n"
    " [-lUnified|-lContext] [-nLines] [-oReportFile] [-pRepository] \n"
    " [-vVersion1:Version2...] [-w] " TMOX_CLI_USER_OPTION_PARAMETER " \n"
    " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: dr\n";

const char* const CMOXCLIDiffReport::kDescription =
    "\n"
    "Description:\n"
    "Generate a report of differences between text file versions.\n"
    "\n"
    "File: Files to display differences for.\n"
    "-a:   Include the report header.\n"
    "-b:   Branch that contains the files to report differences for.\n"
    "      If not specified, the default working directory branch is used.\n"
    "-c:   Ignore whitespace changes.\n"
    "-d:   Display differences between versions selected in -v.\n"
    "      If -d is not specified, differences are shown between\n"
    "      the selected version and the previous version.\n"
    "-h:   Display online help for this command.\n"
    "-i:   Ignore case differences.\n"
    "-k:   Ignore blank lines.\n"
    "-l:   Output format: unified or context.\n"
    "-n:   Number of context output lines. Default is 3.\n"
    "-o:   File to send output to.\n"
    "      All output is written to this file instead of displayed on the screen.\n"
    "      Default is to display on the screen.\n";

const char* const CMOXCLIDiffReport::kClosing =
    "-p:   Full path to the repository, including parent repositories.\n"
    "      If not specified, the default working directory repository is used.\n"
    "-v:   File versions to display differences for. Default is all versions.\n"
    "-w:   Ignore all whitespace.\n"
    TMOX_CLI_USER_OPTION_HELP "\n" TMOX_CLI_HELP_SERVER_OPTION "\n" TMOX_CLI_HELP_UNICODE_OPTION
    "\n"
    "Examples:\n"
    "      tmox diffreport file.c              Display differences for all versions.\n"
    "      tmox diffreport file.c -v3          Display differences between\n"
    "                                           versions 2 and 3.\n"
    "      tmox diffreport file.c -v2:3:5 -d   Display differences between\n"
    "                                           versions 2 and 3, 3 and 5.\n"
    "      tmox diffreport file.c -v2:3:5      Display differences between\n"
    "                                           versions 1 and 2, 2 and 3, 4 and 5.\n";

namespace {

using CMOXCLIPathUtils::Std;
using CMOXCLIPathUtils::Z;

constexpr int16_t kDeleteEvent = 10;

bool InList(const CZQStringList& list, const CZQString& text) { return list.IsStringInList(text, false); }

// The version before a version text, in decimal.
CZQString Previous(const CZQString& version, int by = 1) {
    return Z(std::to_string(static_cast<long long>(version.AtoI()) - by));
}

bool IsBlank(const std::string& line) {
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') return false;
    return true;
}

}  // namespace

// A lone "-" is an option without a letter here, not a word.
CMOXCLIDiffReport::CMOXCLIDiffReport() {
    m_loneDashIsOption = true;
    RetrieveClientOptions();
}

CMOXCLIDiffReport::~CMOXCLIDiffReport() { DiscardReport(); }

void CMOXCLIDiffReport::SetHelpText() { SetHelp(HelpText().c_str()); }

std::string CMOXCLIDiffReport::HelpText() { return UsageHelp(kUsage, kDescription) + kClosing; }

bool CMOXCLIDiffReport::Parse(const CZQStringList& list) {
    if (!BeginFileFirstParse(list, "diffreport", kUsage, [this] { SetHelpText(); })) return false;
    const std::vector<CMOXCLIOption> options = {
        OptYesNo('a', "include report header information", m_includeHeader),
        OptBranch('b', m_branch),
        OptYesNo('c', "ignore changes in the amount of whitespace", m_ignoreWhitespaceAmount),
        OptYesNo('d', "report differences between versions", m_betweenListed),
        OptYesNo('i', "ignore case differences in file contents", m_ignoreCase),
        OptYesNo('k', "ignore blank lines", m_ignoreBlankLines),
        OptCall('l',
                [this](const CZQString& value) {
                    return CMOXCLIParseUtils::ParseOutputDiffFormat(value, "output difference format", m_unified,
                                                                    m_message);
                }),
        OptCall('n',
                [this](const CZQString& value) {
                    int16_t lines = 0;
                    if (!CMOXCLIParseUtils::ParseShortNumber(value, "number of context lines", lines, m_message,
                                                             false))
                        return false;
                    m_contextLines = lines;
                    return true;
                }),
        OptOutputFile('o', m_reportPath),
        OptRepository('p', "repository", m_repository),
        OptCall('v',
                [this](const CZQString& value) {
                    m_versions.FillListFromDelimetedString(value, ":");
                    if (m_versions.GetCount() > 0) return true;
                    m_message.Append("When specifying the -v option you must include at least one version.\n");
                    return false;
                }),
        OptYesNo('w', "ignore all whitespace", m_ignoreAllWhitespace),
    };
    const LoopResult result = RunOptionTable(
        list, 3, options,
        OneItemWord("Too many file arguments.\n",
                    [this](const CZQString& word, CZQString& error) {
                        return CMOXCLIParseUtils::ParseRepository(word, "file", m_file, error, true);
                    }),
        HelpText());
    if (result == kLoopHelp) return false;
    bool ok = result == kLoopDone;
    if (ok && m_betweenListed && m_versions.GetCount() < 2) {
        m_message.Append("Option -v must exist and include at least 2 versions if -d is specified.\n");
        ok = false;
    }
    if (!ok) AppendSyntaxBlock(kUsage, true);
    return ok;
}

void CMOXCLIDiffReport::DiscardReport() {
    if (!m_report) return;
    m_report->Close();
    if (!m_report->GetFileName().IsEmpty()) ::unlink(Std(m_report->GetFileName()).c_str());
    m_report.reset();
}

bool CMOXCLIDiffReport::ProcessCommand() {
    CZQString repoPath, fileName;
    if (!DistributeServerFileAndRepoNames(m_repository, m_file, repoPath, fileName)) {
        m_message.Append("diffreport error: Cannot find repository information.\n");
        return false;
    }
    CZQString branch;
    DistributeServerFileAndBranchNames(m_branch, m_file, branch, nullptr);
    if (branch.IsEmpty()) {
        m_message.Append("diffreport error: Cannot find branch information.\n");
        return false;
    }

    // ---- the versions of the file's history ----
    CMOXFileHistoryQuery query;
    query.branch = branch;
    query.repositoryPath = repoPath;
    query.fileName = fileName;
    query.historyOption = 0;
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXFileHistory> events;
    const CMOXResult read = MOXGetFileHistory(channel, query, events);
    if (!read.Ok()) {
        AddCommunicationMessage(read.status, read.text, repoPath, branch, CZQString());
        return false;
    }
    CZQStringList versions, deleted;
    CZQString last;
    if (const CMOXEventList* list = events ? events->GetEventList() : nullptr) {
        for (uint32_t i = 1; i <= list->GetCount(); ++i) {
            const CMOXEvent* event = list->FetchMOXEventAt(i);
            if (!event || event->GetVersion() == last) continue;
            if (event->GetEventType() == kDeleteEvent)
                deleted.AddStringToList(event->GetVersion());
            else
                versions.AddStringToList(event->GetVersion());
            last = event->GetVersion();
        }
    }
    for (uint32_t i = 1; i <= m_versions.GetCount(); ++i) {
        const CZQString& v = *m_versions.GetStringAt(i);
        if (!InList(versions, v) && !InList(deleted, v)) {
            m_message = "Version ";
            m_message.Append(v);
            m_message.Append(" specified by -v does not exist.\n");
            return false;
        }
    }
    CZQString path = repoPath;
    path += "/";
    path += fileName;

    // ---- the report file ----
    m_report.reset(new CZQFile());
    if (!m_report->CreateTempFile(nullptr)) {
        m_report.reset();
        m_message = "Failed to create temporary file.\n";
        return false;
    }
    if (m_includeHeader) {
        std::ofstream out(Std(m_report->GetFileName()), std::ios::binary | std::ios::trunc);
        if (!out) {
            DiscardReport();
            m_message = "Failed to open file.\n";
            return false;
        }
        CVRDateTime now;
        now.SetWithCurrentDateTime();
        CZQString date;
        now.GetLongDateTimeLocal(date, false, false);
        out << std::string(30, ' ') << "Tavrin MOX Differences Report\n\n"
            << "Report Date: " << Std(date) << "\n"
            << "Branch:      " << Std(branch) << "\n"
            << "File:        " << Std(path) << "\n\n\n";
    }

    // ---- the pairs ----
    structDiffReportOptions options;
    options.ignoreCase = m_ignoreCase;
    options.ignoreWhitespace = m_ignoreAllWhitespace;
    options.ignoreWhitespaceAmount = m_ignoreWhitespaceAmount;
    options.ignoreBlankLines = m_ignoreBlankLines;
    options.contextLines = m_contextLines;
    options.unifiedFormat = m_unified;
    auto compare = [&](const CZQString& a, const CZQString& b) {
        return AddDiffInfoIntoReport(a, branch, b, branch, path, options);
    };
    bool ok = true;
    if (m_betweenListed) {
        auto listed = [&](uint32_t k) {
            const CZQString& v = *m_versions.GetStringAt(k);
            return InList(deleted, v) ? Previous(v) : v;
        };
        for (uint32_t k = 1; ok && k < m_versions.GetCount(); ++k) {
            const CZQString a = listed(k), b = listed(k + 1);
            if (a == b) continue;
            ok = compare(a, b);
        }
    } else if (m_versions.GetCount() > 0) {
        for (uint32_t k = 1; ok && k <= m_versions.GetCount(); ++k) {
            const CZQString& v = *m_versions.GetStringAt(k);
            if (InList(deleted, v) || v == CZQString("1")) continue;
            CZQString before = Previous(v);
            if (InList(deleted, before)) before = Previous(v, 2);
            ok = compare(before, v);
        }
    } else {
        for (uint32_t j = 2; ok && j <= versions.GetCount(); ++j)
            ok = compare(*versions.GetStringAt(j - 1), *versions.GetStringAt(j));
    }
    if (!ok) {
        DiscardReport();
        return false;
    }

    // ---- the result ----
    if (!m_reportPath.IsEmpty()) {
        if (!m_report->Rename(m_reportPath, true)) {
            m_message = "diffreport error: Cannot write the report file ";
            m_message.Append(m_reportPath);
            m_message.Append(".\n");
            DiscardReport();
            return false;
        }
        m_report.reset();
        return true;
    }
    std::ifstream in(Std(m_report->GetFileName()), std::ios::binary);
    std::string line;
    bool allBlank = true;
    while (std::getline(in, line)) {
        if (!in.eof()) line += '\n';
        if (!IsBlank(line)) allBlank = false;
        VRWriteConsoleSafe(vrcout, Z(line));
    }
    vrcout.flush();
    in.close();
    DiscardReport();
    if (allBlank) m_helpOut = "diffreport: There are no differences between the versions.\n";
    return true;
}

bool CMOXCLIDiffReport::AddDiffInfoIntoReport(const CZQString& firstVersion, const CZQString& firstBranch,
                                              const CZQString& secondVersion, const CZQString& secondBranch,
                                              const CZQString& path, const structDiffReportOptions& options) {
    CMOXVersionDiffQuery query;
    query.file = path;
    query.firstBranch = firstBranch;
    query.firstVersion = firstVersion;
    query.secondBranch = secondBranch;
    query.secondVersion = secondVersion;
    query.eolFormat = static_cast<uint8_t>(m_eolFormat);
    query.options = options;
    CMOXCLITransferChannel channel(CMOXCLIMessages::kQuiet);
    CZQString text;
    uint8_t replyStatus = kCmdStatusOK;
    const CMOXResult compared = MOXGetVersionDifference(channel, query, text, replyStatus);
    if (!compared.Ok()) {
        m_lastCommandStatus = compared.status;
        m_message = compared.text;
        return false;
    }
    std::ofstream out(Std(m_report->GetFileName()), std::ios::binary | std::ios::app);
    if (out) out << Std(text) << "\n";
    return true;
}
