// serverrdbmsoption: lists, shows, adds, edits and deletes the server's RDBMS
// connections. The connection table is also the last section of the server
// options listing. A connection's password is sent (scrambled) but never
// shown.
#pragma once

#include <cstdint>
#include <string>

#include "cli/CMOXCLIAdminCommand.h"
#include "foundation/text/CZQString.h"

class CZQDbRDBMSConnection;
class CZQDbRDBMSConnectionList;

class CMOXCLIServerRDBMSOption : public CMOXCLIAdminCommand {
public:
    static const char* const kUsage;
    static const std::string& Help();

    CMOXCLIServerRDBMSOption();
    bool Parse(const CZQStringList& list) override;
    bool ProcessCommand() override;

    // Appends the heading, the dashes and one line per connection (none
    // without a list).
    static void ShowRDBMSConnectionList(const CZQDbRDBMSConnectionList* connections, CZQString& output);
    // Appends the detail lines of one connection; nothing without one.
    static void ShowSingleRDBMSConnection(const CZQDbRDBMSConnection* connection, CZQString& output);

    CZQString m_connectionId;  // a record id in decimal, or "+" for a new one
    bool m_delete = false;
    bool m_edit = false;
    bool m_minMaxGiven = false;
    int16_t m_connectionType = 0;  // common database-type code; 0 not given
    CZQString m_dataSource;
    CZQString m_host;
    CZQString m_port;
    CZQString m_userName;
    CZQString m_password;
    int32_t m_minConnections = 1;
    int32_t m_maxConnections = 999;

private:
    bool PerformExtensiveChecks();
    // The record to send for an edit of found.
    void BuildEdited(const CZQDbRDBMSConnection& found, CZQDbRDBMSConnection& edited) const;
    bool SendConnection(const CZQDbRDBMSConnection& connection);
};
