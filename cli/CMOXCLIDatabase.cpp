#include "cli/CMOXCLIDatabase.h"

#include <memory>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXDatabaseAnalysis.h"
#include "foundation/files/ZQFileSystem.h"
#include "records/CDbRepository.h"

namespace {

using PU = CMOXCLIParseUtils;

constexpr unsigned kStatusPollMilliseconds = 400;

// The name column of the dblock status table.
std::string Padded(const std::string& name) {
    std::string out = name;
    size_t characters = 0;
    for (unsigned char c : name) characters += (c & 0xC0) != 0x80;
    if (characters < 14) out.append(14 - characters, ' ');
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------

const char* const CMOXCLIAnalyzedb::kUsage =
    "tmox analyzedb [ConnectionName] [-c] [-h] \n"
    "[-n] [-oAnalysisOption[,AnalysisOption]] [-r]\n"
    TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: adb\n";

const std::string& CMOXCLIAnalyzedb::Help() {
    static const std::string help = BuildHelp(
        kUsage, "Analyze the Tavrin database for issues.",
        "ConnectionName: RDBMS connection to the database to analyze. If not specified,\n"
        "                all active connections are analyzed.\n"
        "-c:   Cancel the currently running analysis.\n"
        "-h:   Display online help for this command.\n"
        "-n:   Do not wait for analysis to complete.\n"
        "-o:   Analysis options. Valid options are:\n"
        "       Checkdb: Perform CHECKDB (SQL Server only).\n"
        "       CurrentVersions: Check for inconsistent current versions.\n"
        "       DuplicateRootRepo: Check for branches with duplicate root repositories.\n"
        "       InvalidTipVersions: Check for invalid tip versions.\n"
        "       FilenameConflicts: Check for duplicate filename conflicts.\n"
        "       MergeEvents: Check for undestroyed merge events.\n"
        "       MismarkedRevisions: Check for mismarked revision records.\n"
        "       MissingCheckoutComputer: Check for check outs missing a computer name.\n"
        "       OrphanedChangelists: Check for orphaned changelists.\n"
        "       OrphanedCheckouts: Check for orphaned check outs.\n"
        "       OrphanedFilters: Check for orphaned filters.\n"
        "       Reindex: Force reindex.\n"
        "       Shares: Check for share corruption.\n"
        "       UndestroyedRepos: Check for undestroyed repositories.\n"
        "       VacuumNeeded: Check if VACUUM needed (PostgreSQL only).\n"
        "      By default, a standard analysis will be performed.\n"
        "-r:   Repair all issues detected during the analysis.\n");
    return help;
}

CMOXCLIAnalyzedb::CMOXCLIAnalyzedb() { RetrieveClientOptions(); }

bool CMOXCLIAnalyzedb::ParseAnalyzerOptions(const CZQString& value) {
    CZQStringList parts;
    parts.FillListFromDelimetedString(value, ",;");
    for (uint32_t i = 1; i <= parts.GetCount(); ++i)
        if (!parts.GetStringAt(i)->IsEmpty()) m_options.AddStringToList(*parts.GetStringAt(i));
    if (m_options.GetCount() == 0) {
        m_message.Append("No analyzer option specified.");
        return false;
    }
    CZQString invalid;
    for (uint32_t i = 1; i <= m_options.GetCount(); ++i) {
        const CZQString& name = *m_options.GetStringAt(i);
        if (CMOXRDBMSAnalyzerOptions::IsValidAnalyzerOption(name)) continue;
        invalid.Append(invalid.IsEmpty() ? "Invalid analyzer option specified: " : "; ");
        invalid.Append(name);
    }
    if (invalid.IsEmpty()) return true;
    m_message.Append(invalid);
    return false;
}

bool CMOXCLIAnalyzedb::PerformExtensiveChecks() {
    if (m_cancel && (m_repair || m_options.GetCount() > 0)) {
        m_message.Append("The -c option is not valid with the -o or -r options.");
        return false;
    }
    if (!m_repair && CMOXRDBMSAnalyzerOptions::IsAnyForceRepairOptionSet(m_options)) {
        m_message.Append("The -r option is expected when using a repair option.");
        return false;
    }
    return true;
}

bool CMOXCLIAnalyzedb::Parse(const CZQStringList& list) {
    BeginParse("analyzedb");
    m_repair = m_cancel = m_noWait = false;
    const std::vector<CMOXCLIOption> options = {
        OptFlag('c', m_cancel),
        OptFlag('n', m_noWait),
        OptFlag('r', m_repair),
        OptCall('o', [this](const CZQString& value) { return ParseAnalyzerOptions(value); }),
    };
    const WordHandler word = [this](const CZQString& w) {
        m_connectionName = w;
        return true;
    };
    switch (RunOptionTable(list, 3, options, word, Help())) {
        case kLoopHelp: return false;
        case kLoopFailed: return FailParse(kUsage, true);
        case kLoopDone: break;
    }
    return PerformExtensiveChecks() || FailParse(kUsage, true);
}

bool CMOXCLIAnalyzedb::Failed(const CZQString& errorText, uint8_t status) {
    m_lastCommandStatus = status;
    m_message.Append(errorText);
    return false;
}

// Flow: cancel (status request with cancel set) or start (the options, the
// standard set when none were given); then, unless -n, poll the status every
// 400 ms, printing what the analysis wrote, until it no longer runs.
bool CMOXCLIAnalyzedb::ProcessCommand() {
    EmptyBuffers();
    CMOXCLITransferChannel channel;
    CMOXAnalyzeDbJobStatus job;
    uint32_t position = 0;
    if (m_cancel) {
        const CMOXResult asked = MOXGetAnalyzeDatabaseStatus(channel, 0, true, job);
        if (!asked.Ok()) return Failed(asked.TextOrDefault(), asked.status);
        if (job.state == CMOXAnalyzeDbJobStatus::kRunning) {
            m_helpOut.Append("Cancel request sent to currently running analyze.");
            position = job.jobId;
            FlushOutput();
        } else {
            m_noWait = true;
            m_helpOut.Append("There is no currently running analyze to cancel.");
        }
    } else {
        if (m_options.GetCount() == 0) CMOXRDBMSAnalyzerOptions::InitOptionsListWithDefaults(m_options);
        const CMOXResult started = MOXAnalyzeDatabase(channel, m_repair, m_connectionName, m_options, job);
        if (!started.Ok()) return Failed(started.TextOrDefault(), started.status);
        position = job.jobId;
        m_helpOut.Append(job.output);
        if (!m_helpOut.IsEmpty()) FlushOutput();
    }
    while (!m_noWait) {
        zq_sleepmilliseconds(kStatusPollMilliseconds);
        const CMOXResult asked = MOXGetAnalyzeDatabaseStatus(channel, position, false, job);
        if (!asked.Ok()) return Failed(asked.TextOrDefault(), asked.status);
        if (!job.output.IsEmpty()) {
            m_helpOut.Empty(0);
            m_helpOut.Append("\n");
            m_helpOut.Append(job.output);
            FlushOutput();
        }
        position = job.jobId;
        if (job.state != CMOXAnalyzeDbJobStatus::kRunning) m_noWait = true;
    }
    return true;
}

// ---------------------------------------------------------------------------

const char* const CMOXCLIDblock::kUsage =
    "tmox dblock [acquire|release] [-a | -bMainlineBranchName]\n"
    " [-h] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: dbl\n";

const std::string& CMOXCLIDblock::Help() {
    static const std::string help = BuildHelp(
        kUsage,
        "Lock the Tavrin MOX Server database so you can create backup copies without\n"
        "stopping the Tavrin MOX Server.",
        "acquire|release: Lock or unlock the database specified in -a or -b. If\n"
        "                 not specified, the current database lock status is displayed.\n"
        "-a:   Lock or unlock the server database and all mainline branch databases\n"
        "      (default).\n"
        "-b:   Mainline branch database to lock or unlock. Use MOXServDb to lock or\n"
        "      unlock the server database.\n"
        "-h:   Display online help for this command.\n");
    return help;
}

CMOXCLIDblock::CMOXCLIDblock() { RetrieveClientOptions(); }

bool CMOXCLIDblock::PerformExtensiveChecks() {
    if (m_allDatabases && !m_mainline.IsEmpty()) {
        m_message.Append("The -a and -b options are mutually exclusive.");
        return false;
    }
    if (m_mainline.IsEmpty()) m_allDatabases = true;
    return true;
}

bool CMOXCLIDblock::Parse(const CZQStringList& list) {
    BeginParse("dblock");
    m_allDatabases = false;
    const std::vector<CMOXCLIOption> options = {
        OptFlag('a', m_allDatabases),
        OptText('b', "Mainline branch name", m_mainline),
    };
    const WordHandler word = [this](const CZQString& w) {
        if (w == "acquire") {
            m_action = MOXDatabaseLockAction::kLock;
        } else if (w == "release") {
            m_action = MOXDatabaseLockAction::kUnlock;
        } else {
            m_message.Append("Unrecognized argument: ");
            m_message.Append(w);
            return false;
        }
        return true;
    };
    switch (RunOptionTable(list, 3, options, word, Help())) {
        case kLoopHelp: return false;
        case kLoopFailed: return FailParse(kUsage, true);
        case kLoopDone: break;
    }
    return PerformExtensiveChecks() || FailParse(kUsage, true);
}

bool CMOXCLIDblock::ProcessCommand() {
    EmptyBuffers();
    CMOXCLITransferChannel channel;
    MOXDatabaseLockState state;
    if (!CheckResult(MOXLockDatabase(channel, m_action, m_mainline, m_databaseName, m_allDatabases, state)))
        return false;
    std::string table = "Database      Lock Status\n";
    table += Padded("MOXServDb");
    table += state.serverLock.IsEmpty() ? " - read-write - " : " - read-only  - ";
    table += state.serverNote.GetSafeStringPtr();
    table += "\n";
    for (const MOXDatabaseLockEntry& database : state.databases) {
        if (!database.loaded) continue;
        table += Padded(database.name.GetSafeStringPtr());
        table += !database.lock.IsEmpty() ? " - read-only  - "
                 : !database.active       ? " -  inactive  - "
                                          : " - read-write - ";
        table += "\n";
    }
    m_helpOut.Append(table.c_str());
    return true;
}
