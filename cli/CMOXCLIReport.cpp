#include "cli/CMOXCLIReport.h"

#include <cstdio>
#include <memory>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "cli/vr_outstream.h"
#include "comms/CMOXReportValues.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchRepoRule.h"
#include "records/CMOXOptions.h"
#include "records/CMOXReport.h"
#include "records/CReportLineList.h"
#include "records/CVRReportPluginInfo.h"
#include "reports/MOXReportOutput.h"

namespace {

const char* const kServerAndUnicodeHelp =
    TMOX_CLI_USER_OPTION_HELP "\n"
    "-z:   Tavrin MOX Server address and port number. If the server is configured\n"
    "      to use RSA key exchange, enter the full path to a file that contains the\n"
    "      server connection information instead.\n"
    "+u:   Display output in Unicode (Windows only). The output cannot be sent to\n"
    "      a file. If output is enabled for all commands, enter +u- to\n"
    "      disable for this command.\n";
const char* const kNoReportId = "Cannot run report: You must enter a report ID to run.\n";

// The help of both commands: the syntax block, the description, the shared
// entries.
std::string ReportHelp(const char* usage, const char* description) {
    return std::string("\nSyntax:\n") + usage + description + kServerAndUnicodeHelp;
}

// The report's branch and repository rule, or null.
const CMOXBranchRepoRule* BranchRepoRule(const CMOXReport& report) {
    return dynamic_cast<const CMOXBranchRepoRule*>(
        report.m_listRules.FindRuleForType(CMOXRule::kCategoryItem, CMOXRule::kRuleBranchRepo));
}

}  // namespace

const char* const CMOXCLILsReport::kUsage =
    "tmox lsreport [-h] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: lr\n";
const char* const CMOXCLILsReport::kDescription =
    "\nDescription:\n"
    "Display a list of all saved reports.\n"
    "\n"
    "-h:   Display online help for this command.\n";

const char* const CMOXCLIRunReport::kUsage =
    "tmox runreport ReportID [-oOutputFile] [-bBranch] [-pRepository] [-h]\n"
    " " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: rr\n";
const char* const CMOXCLIRunReport::kDescription =
    "\nDescription:\n"
    "Run a report.\n"
    "\n"
    "ReportID:   Report ID number to run. Use lsreport to find the report ID.\n"
    "-b:   Branch to report on.\n"
    "      If not specified, the default working directory branch is used.\n"
    "-p:   Full path to the repository to report on.\n"
    "      If not specified, the default working directory repository is used.\n"
    "-o:   File to send output to.\n"
    "      All output is written to this file instead of displayed on the screen.\n"
    "-h:   Display online help for this command.\n";

// ---------------------------------------------------------------------------

CMOXCLILsReport::CMOXCLILsReport() { RetrieveClientOptions(); }

bool CMOXCLILsReport::Parse(const CZQStringList& list) {
    BeginParse("lsreport");
    m_loneDashIsOption = true;
    // Options only: a word fails with the syntax block alone.
    const WordHandler refused = [](const CZQString&) { return false; };
    return ParseOptionTable(list, 3, {}, refused, ReportHelp(kUsage, kDescription), kUsage);
}

void CMOXCLILsReport::Describe(const CMOXReport& report, const CVRReportPluginInfoList* plugins, CZQString& type,
                               CZQString& branch, CZQString& repository) {
    type = MOXReportTypeName(report.GetReportType());
    if (report.GetReportType() == kReportTypeExternal) {
        type = "External";
        const auto& external = static_cast<const CMOXExternalReport&>(report);
        if (const CVRReportPluginInfo* plugin = plugins ? plugins->FindPluginInfoByGUID(external.m_info.m_text3) : nullptr)
            type = plugin->m_name;
        return;
    }
    const CMOXBranchRepoRule* rule = BranchRepoRule(report);
    if (!rule) {
        branch = "<all branches>";
        repository = "<all repositories>";
    } else if (rule->m_currentSelected) {
        branch = "<current branch>";
        repository = "<current repository>";
    } else {
        repository = rule->m_repository;
        if (rule->m_branchID == CMOXBranchRepoRule::kAllBranches) {
            branch = "<all branches>";
            return;
        }
        if (!m_branchesFetched) {
            m_branchesFetched = true;
            m_branches = std::make_unique<CMOXBranchList>();
            // A failed fetch leaves branches unknown; the listing goes on.
            if (!GetListAllBranches(*m_branches)) m_branches->EmptyListAndDeleteContents();
        }
        CZQString mainline;
        GetRootFromRepoPath(rule->m_repository, mainline);
        const CMOXBranch* found = m_branches->FindBranch(rule->m_branchID, mainline);
        branch = found ? found->m_name : CZQString("<unknown branch>");
    }
}

bool CMOXCLILsReport::ProcessCommand() {
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXReportList> reports;
    const CMOXResult listed = MOXGetSavedReports(channel, reports);
    EmptyBuffers();
    if (!listed.Ok()) {
        AddCommunicationMessage(listed.status, listed.text, CZQString(), CZQString(), CZQString());
        return false;
    }
    // The plug-in list is asked for once the reports came, listed or not;
    // without it, external reports show without their plug-in.
    CVRReportPluginInfoList services;
    const bool plugins = MOXGetReportPlugins(channel, services).Ok();
    if (!reports) return true;
    char line[1025];
    std::snprintf(line, sizeof line, "%3s %-12s %-20s %-16s %-20s %-7s %-7s\n", "ID", "Report Name", "Type", "Branch",
                  "Repository", "Public?", "Owner");
    m_helpOut.Append(line);
    m_helpOut.Append("--- ------------ ------------------ ---------------- -------------------- ------- -------\n");
    for (uint32_t i = 1; i <= reports->GetCount(); ++i) {
        const CMOXReport* report = reports->FetchReportAt(i);
        if (!report) continue;
        CZQString type, branch, repository;
        Describe(*report, plugins ? &services : nullptr, type, branch, repository);
        std::snprintf(line, sizeof line, "%3d %-12s %-20s %-16s %-20s %-7s %-7s\n",
                      static_cast<int>(report->GetDBRecordID()), report->m_strName.GetSafeStringPtr(),
                      type.GetSafeStringPtr(), branch.GetSafeStringPtr(), repository.GetSafeStringPtr(),
                      report->m_bPublic ? "public" : "private", report->m_strOwner.GetSafeStringPtr());
        m_helpOut.Append(line);
    }
    return true;
}

// ---------------------------------------------------------------------------

CMOXCLIRunReport::CMOXCLIRunReport() { RetrieveClientOptions(); }

bool CMOXCLIRunReport::Parse(const CZQStringList& list) {
    BeginParse("runreport");
    m_loneDashIsOption = true;
    const std::vector<CMOXCLIOption> options = {
        OptCall('b',
                [this](const CZQString& value) {
                    m_branchGiven = true;
                    return CMOXCLIParseUtils::ParseBranch(value, m_branch, nullptr, m_message);
                }),
        OptCall('p',
                [this](const CZQString& value) {
                    m_repositoryGiven = true;
                    return CMOXCLIParseUtils::ParseRepository(value, "repository", m_repository, m_message);
                }),
        OptOutputFile('o', m_outputPath, &m_outputPathGiven),
    };
    // The report id; 0 names none.
    const WordHandler reportId = [this](const CZQString& word) {
        if (m_reportIdGiven) {
            m_message.Append("Too many arguments.\n");
            return false;
        }
        long id = 0;
        if (!CMOXCLIParseUtils::ParseLongNumber(word, "report id", id, m_message)) return false;
        if (id != 0) {
            m_reportId = static_cast<uint32_t>(static_cast<unsigned long>(id));
            m_reportIdGiven = true;
        }
        return true;
    };
    const LoopResult result = RunOptionTable(list, 3, options, reportId, ReportHelp(kUsage, kDescription));
    if (result == kLoopHelp) return false;
    // A missing report id is told after any other failure.
    if (!m_reportIdGiven) m_message.Append(kNoReportId);
    if (result == kLoopDone && m_reportIdGiven) return true;
    AppendSyntaxBlock(kUsage);
    return false;
}

bool CMOXCLIRunReport::ProcessCommand() {
    if (!m_reportIdGiven) {
        m_message.Append(kNoReportId);
        return false;
    }
    CMOXCLITransferChannel channel;
    std::unique_ptr<CMOXReport> report;
    {
        std::unique_ptr<CMOXReportList> reports;
        const CMOXResult listed = MOXGetSavedReports(channel, reports);
        if (!listed.Ok()) {
            AddCommunicationMessage(listed.status, listed.text, CZQString(), CZQString(), CZQString());
            return false;
        }
        if (!reports) return true;
        const CMOXReport* found = reports->FindReportWithID(m_reportId);
        if (found) report.reset(found->Clone());
    }
    if (!report) {
        CZQString text;
        text.SafeFormat("Cannot run report: There is no saved report with the ID %u.\n", m_reportId);
        m_message.Append(text);
        return false;
    }
    if (report->GetReportType() == kReportTypeExternal) {
        m_message.Append("External reports cannot be run from the command line.\n"
                         "Please use the graphical Tavrin MOX client to perform this operation.\n");
        return false;
    }
    const CMOXBranchRepoRule* rule = BranchRepoRule(*report);
    if (rule && !rule->m_currentSelected && (m_branchGiven || m_repositoryGiven)) {
        m_message.Append("Cannot run report: Selected report already has Branch / Repository defined. Can not use "
                         "branch / Repository specified in parameters.\n");
        return false;
    }
    std::unique_ptr<CReportLineList> lines;
    CZQString reportText;
    const CMOXResult generated =
        MOXRunSavedReport(channel, m_reportId, m_branch, m_repository, lines, reportText);
    if (!generated.Ok()) {
        AddCommunicationMessage(generated.status, generated.text, CZQString(), CZQString(), CZQString());
        return false;
    }
    if (!lines) return true;
    // The formatters work with whatever the caches hold when a fetch fails.
    RetrieveCustomFieldDefinitions();
    RetrieveStates();
    GetServerOptions();
    CZQFile* file = nullptr;
    CZQString formatError;
    const bool written = MOXGenerateFormattedReportOutput(this, report.get(), lines.get(), reportText,
                                                          formatError, file, m_outputPath);
    std::unique_ptr<CZQFile> owned(file);
    if (!written) {
        m_helpOut.Append(formatError);
        return false;
    }
    m_helpOut.Empty(0);
    if (!m_outputPathGiven) PrintAndRemove(*owned);
    return true;
}

void CMOXCLIRunReport::PrintAndRemove(CZQFile& file) {
    if (file.OpenReadOnly()) {
        CZQString line;
        while (file.ReadString(line) > 0) VRWriteConsoleSafe(vrcout, line);
        vrcout.flush();
        file.Close();
    }
    file.Remove();
}

bool MOXGenerateFormattedReportOutput(CMOXCLICommand* command, const CMOXReport* report,
                                      const CReportLineList* lines, const CZQString& text, CZQString& errorText,
                                      CZQFile*& fileSlot, const CZQString& outputPath) {
    // A history report's difference blocks hold the fixed line: the command
    // line writes no differences.
    MOXReportOutputSources sources;
    if (command) {
        sources.customFields = command->GetCustomFieldDefinitions();
        sources.states = command->GetStates();
        // Column titles and event names in the server's terms.
        if (CMOXOptions* options = command->GetServerOptions())
            sources.displayNames = &options->GetDisplayNameList();
    }
    return MOXGenerateFormattedReportOutput(sources, report, lines, text, errorText, fileSlot, outputPath);
}
