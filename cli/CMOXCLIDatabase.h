// The server database commands: analyzedb starts, follows or cancels the
// server's analysis (and optional repair) of its databases; dblock shows,
// takes or releases the lock that freezes the databases for a backup.
#pragma once

#include <string>

#include "cli/CMOXCLIAdminCommand.h"
#include "comms/MOXDatabaseLock.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"

class CMOXCLIAnalyzedb : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIAnalyzedb();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    // Splits value at "," and ";" onto the option list; false with the
    // invalid names (or "No analyzer option specified.") in the message.
    bool ParseAnalyzerOptions(const CZQString& value);
    // The checks that span options; false with the message set.
    bool PerformExtensiveChecks();

    CZQString m_connectionName;
    CZQStringList m_options;
    bool m_repair = false;
    bool m_cancel = false;
    bool m_noWait = false;

private:
    bool Failed(const CZQString& errorText, uint8_t status);
};

class CMOXCLIDblock : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIDblock();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;
    bool PerformExtensiveChecks();

    CZQString m_databaseName;  // no option sets it: always sent empty
    CZQString m_mainline;
    MOXDatabaseLockAction m_action = MOXDatabaseLockAction::kShow;
    bool m_allDatabases = false;
};
