#include "cli/CMOXCLIServerRDBMSOption.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "cli/CMOXCLIApp.h"
#include "cli/CMOXCLIParseUtils.h"
#include "cli/CMOXCLITransferChannel.h"
#include "comms/CMOXMainlineValues.h"
#include "foundation/records/CZQDbRDBMSConnection.h"

namespace {

using PU = CMOXCLIParseUtils;

const char kNew[] = "+";
const char kTableFormat[] = "%-5s %-17s %-24s %-6s %-23s\n";

// A printf format with one or more texts, the result never cut.
template <class... Texts>
void AppendFormatted(CZQString& output, const char* format, const Texts&... texts) {
    const int n = std::snprintf(nullptr, 0, format, texts...);
    if (n <= 0) return;
    std::string line(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(&line[0], line.size(), format, texts...);
    line.resize(static_cast<size_t>(n));
    output.Append(line.c_str());
}

std::string Decimal(int64_t value) { return std::to_string(value); }

}  // namespace

const char* const CMOXCLIServerRDBMSOption::kUsage =
    "tmox serverrdbmsoption [ConnectionId|+] [-d] [-tConnectionType]\n"
    " [-sDataSource] [-cConnectionHost:Port] [-uUsername:Password]\n"
    " [-mMin:Max] [-h] " TMOX_CLI_USER_OPTION_PARAMETER " [-zMOXServerAddr:PortNum|-zPath] [+u]\n"
    "\n"
    "Shortcut command: sro\n";

const std::string& CMOXCLIServerRDBMSOption::Help() {
    static const std::string help = BuildHelp(
        kUsage, "Display or set server options for RDBMS connections.",
        "ConnectionID: Recordid of connection to modify or display. Enter + to\n"
        "              add a new connection. Use a value of zero for the server\n"
        "              database connection. If not specified, all configured\n"
        "              connections are displayed.\n"
        "-d:   Delete the specified connection. Only valid if ConnectionID specified.\n"
        "-t:   The connection type. Valid options are: ODBC, PostgreSQL or Oracle.\n"
        "      Default is PostgreSQL when adding a new connection.\n"
        "-s:   Data source name for ODBC connections, service name\n"
        "      for Oracle connections or database name for other connection types.\n"
        "-c:   Hostname and port of the database provider.\n"
        "      Non-ODBC connection types only.\n"
        "-u:   Username and password for the database connection.\n"
        "-m:   Minimum and maximum number of allowed connections. Default is -m1:999\n"
        "-h:   Display online help for this command.\n");
    return help;
}

CMOXCLIServerRDBMSOption::CMOXCLIServerRDBMSOption() { RetrieveClientOptions(); }

bool CMOXCLIServerRDBMSOption::Parse(const CZQStringList& list) {
    BeginParse("serverrdbmsoption");
    if (list.GetCount() < 3) return true;
    // Every option but -d edits the connection, given well or not.
    auto editing = [this](char letter, std::function<bool(const CZQString&)> parse) {
        return OptCall(letter, [this, parse](const CZQString& value) {
            const bool ok = parse(value);
            m_edit = true;
            return ok;
        });
    };
    const WordHandler word = [this](const CZQString& w) {
        if (PU::ParseString(w, "ConnectionID", m_connectionId, m_message)) return true;
        m_message.Append(kTooManyArguments);
        return false;
    };
    if (!ParseOptionTable(
            list, 3,
            {
                OptFlag('d', m_delete),
                editing('t',
                        [this](const CZQString& value) {
                            return PU::ParseRDBMSConnectionType(value, m_connectionType, m_message);
                        }),
                editing('s',
                        [this](const CZQString& value) {
                            return PU::ParseString(value, "Data source", m_dataSource, m_message);
                        }),
                editing('c',
                        [this](const CZQString& value) {
                            uint32_t port = 0;
                            if (!PU::ParseRDBMSLocation(value, m_host, port, m_message)) return false;
                            m_port = CZQString(Decimal(port).c_str());
                            return true;
                        }),
                editing('u',
                        [this](const CZQString& value) {
                            if (!PU::ParseRDBMSUser(value, m_userName, m_password, m_message)) return false;
                            if (m_password.IsEmpty() && isatty(STDIN_FILENO) == 1)
                                PU::PromptForPasswd("Password: ", m_password);
                            return true;
                        }),
                editing('m',
                        [this](const CZQString& value) {
                            const bool ok = PU::ParseRDBMSMinMax(value, m_minConnections, m_maxConnections,
                                                                 m_message);
                            m_minMaxGiven = m_minMaxGiven || ok;
                            return ok;
                        }),
            },
            word, Help(), kUsage))
        return false;
    if (!PerformExtensiveChecks()) return FailParse(kUsage, false);
    m_message.Empty(0);
    return true;
}

bool CMOXCLIServerRDBMSOption::PerformExtensiveChecks() {
    if (m_edit && m_connectionId.IsEmpty()) {
        m_message.Append("You must specify the ConnectionId when using any of the -c, -d, -m, -s, -t, or -u options.\n");
        return false;
    }
    if (m_edit && m_delete) {
        m_message.Append("The -d option is not valid when used with the -c, -m, -s, -t, or -u options.\n");
        return false;
    }
    if (m_delete && (m_connectionId.IsEmpty() || m_connectionId == kNew)) {
        m_message.Append("The -d option requires a ConnectionID.\n");
        return false;
    }
    return true;
}

bool CMOXCLIServerRDBMSOption::ProcessCommand() {
    if (m_connectionId == kNew) {
        CZQDbRDBMSConnection added;
        added.SetConnectionByVRDBType(m_connectionType >= 2 && m_connectionType <= 5 ? m_connectionType : 5);
        added.m_dataSource = m_dataSource;
        added.m_hostName = m_host;
        added.m_port = m_port;
        added.m_userName = m_userName;
        added.m_password = m_password;
        added.m_minConnections = m_minConnections;
        added.m_maxConnections = m_maxConnections;
        return SendConnection(added);
    }
    CMOXCLITransferChannel channel;
    CZQDbRDBMSConnectionList connections;
    if (!CheckResult(MOXGetRDBMSConnections(channel, connections))) return false;
    if (m_connectionId.IsEmpty()) {
        ShowRDBMSConnectionList(&connections, m_helpOut);
        return true;
    }
    const char* digits = m_connectionId.GetSafeStringPtr();
    char* end = nullptr;
    const unsigned long id = std::strtoul(digits, &end, 10);
    const bool number = end != digits && *digits >= '0' && *digits <= '9' && id <= 0xFFFFFFFFul;
    const CZQDbRDBMSConnection* found =
        number ? connections.FetchDbRDBMSConnectionByRecordID(static_cast<uint32_t>(id)) : nullptr;
    if (!found) {
        m_message.Append("Invalid ConnectionID!\n");
        return false;
    }
    if (m_delete) {
        return CheckResult(MOXDeleteRDBMSConnection(channel, found->GetDBRecordID()));
    }
    if (m_edit) {
        CZQDbRDBMSConnection edited;
        BuildEdited(*found, edited);
        return SendConnection(edited);
    }
    ShowSingleRDBMSConnection(found, m_helpOut);
    return true;
}

void CMOXCLIServerRDBMSOption::BuildEdited(const CZQDbRDBMSConnection& found, CZQDbRDBMSConnection& edited) const {
    auto pick = [](const CZQString& given, const CZQString& stored) { return given.IsEmpty() ? stored : given; };
    edited.SetDBRecordID(found.GetDBRecordID());
    edited.SetConnectionByVRDBType(m_connectionType >= 2 && m_connectionType <= 5 ? m_connectionType
                                                                                  : found.GetConnectionVRDBType());
    edited.m_dataSource = pick(m_dataSource, found.m_dataSource);
    edited.m_hostName = pick(m_host, found.m_hostName);
    edited.m_port = pick(m_port, found.m_port);
    edited.m_userName = pick(m_userName, found.m_userName);
    edited.m_password = pick(m_password, found.m_password);
    edited.m_minConnections = m_minMaxGiven ? m_minConnections : found.m_minConnections;
    edited.m_maxConnections = m_minMaxGiven ? m_maxConnections : found.m_maxConnections;
}

bool CMOXCLIServerRDBMSOption::SendConnection(const CZQDbRDBMSConnection& connection) {
    CMOXCLITransferChannel channel;
    return CheckResult(MOXSaveRDBMSConnection(channel, connection));
}

void CMOXCLIServerRDBMSOption::ShowRDBMSConnectionList(const CZQDbRDBMSConnectionList* connections,
                                                       CZQString& output) {
    AppendFormatted(output, kTableFormat, "ID", "Connection Type", "Hostname", "Port", "Data source");
    output.Append("----- ----------------- ------------------------ ------ -----------------------\n");
    for (uint32_t i = 1; connections && i <= connections->GetCount(); ++i) {
        const CZQDbRDBMSConnection* c = connections->FetchDbRDBMSConnectionAt(i);
        const bool odbc = c->m_rdbmsType == CZQDbRDBMSConnection::kODBC;
        AppendFormatted(output, kTableFormat, Decimal(c->GetDBRecordID()).c_str(), c->GetConnectionTypeString(),
                        c->m_hostName.GetSafeStringPtr(), odbc ? "" : c->m_port.GetSafeStringPtr(),
                        c->GetConnectionSourceString(true).GetSafeStringPtr());
    }
}

void CMOXCLIServerRDBMSOption::ShowSingleRDBMSConnection(const CZQDbRDBMSConnection* c, CZQString& output) {
    if (!c) return;
    const short code = c->GetConnectionVRDBType();
    const char* sourceLine = code == 2   ? "Data source name:\t%s\n"
                             : code == 3 ? "Service name:\t\t%s\n"
                                         : "Database name:\t\t%s\n";
    AppendFormatted(output, "ConnectionID:\t\t%s\n", Decimal(c->GetDBRecordID()).c_str());
    AppendFormatted(output, "Connection type:\t%s\n", c->GetConnectionTypeString());
    AppendFormatted(output, "Hostname:\t\t%s\n", c->m_hostName.GetSafeStringPtr());
    AppendFormatted(output, "Port:\t\t\t%s\n", c->m_port.GetSafeStringPtr());
    AppendFormatted(output, sourceLine, c->GetConnectionSourceString(false).GetSafeStringPtr());
    AppendFormatted(output, "Username:\t\t%s\n", c->m_userName.GetSafeStringPtr());
    AppendFormatted(output, "Minimum Connections:\t%s\n", Decimal(c->m_minConnections).c_str());
    AppendFormatted(output, "Maximum Connections:\t%s\n", Decimal(c->m_maxConnections).c_str());
}
