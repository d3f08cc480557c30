// The server log commands: lsserverlog shows one filtered, sorted page of
// the server's log with the date where each page begins; rmserverlog deletes
// the whole log or the entries older than a moment.
#pragma once

#include <cstdint>
#include <string>

#include "cli/CMOXCLIAdminCommand.h"
#include "foundation/datetime/CVRDateTime.h"

class CZQLogMessage;

class CMOXCLILsserverlog : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();
    // The two lines of one log entry.
    static void AppendLogEntry(const CZQLogMessage& entry, CZQString& out);

    CMOXCLILsserverlog();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

protected:
    int16_t m_logLevel = 5;
    int16_t m_filterType = 1;
    long m_pageNumber = 1;
    long m_pageSize = 20;
    int16_t m_sortField = 1;
    bool m_ascending = false;
};

class CMOXCLIRmserverlog : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIRmserverlog();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

protected:
    bool m_deleteAll = false;
    CVRDateTime m_timestamp;
};
