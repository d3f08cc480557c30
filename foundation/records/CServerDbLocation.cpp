#include "foundation/records/CServerDbLocation.h"

#include <initializer_list>

#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/records/CZQDropdownData.h"
#include "foundation/wire/CZQReqBuffer.h"

// ---------------------------------------------------------------------------
// CQtDatabaseUtils

namespace CQtDatabaseUtils {

bool IsQTDatabaseType(short type) {
    return type >= 2 && type <= 6;
}

bool IsSQLiteDatabaseType(short type) {
    return type == 6;
}

bool RequiresHostName(short type) {
    return type >= 3 && type <= 5;
}

bool RequiresPortNumber(short type) {
    return type >= 3 && type <= 5;
}

void GetQTDriverForDBType(short type, CZQString& out) {
    static const char* const kDrivers[] = {"QODBC3", "QOCI8", "QMYSQL", "QPSQL", "QSQLITE"};
    out = IsQTDatabaseType(type) ? kDrivers[type - 2] : "";
}

void GetDatabaseTypeName(short type, CZQString& out) {
    static const char* const kNames[] = {"ODBC - SQL Server", "Oracle", "MySQL", "PostgreSQL", "SQLite"};
    out = IsQTDatabaseType(type) ? kNames[type - 2] : "Unknown";
}

short GetVRDBTypeForDriverType(const CZQString& driver) {
    static const struct {
        const char* name;
        short type;
    } kMap[] = {{"QODBC3", 2}, {"QOCI8", 3}, {"QPrefetchODBC", 2}, {"QMYSQL", 4}, {"QPSQL", 5}, {"QSQLITE", 6}};
    for (const auto& m : kMap)
        if (driver.Compare(m.name, true) == 0) return m.type;
    return 0;
}

void GetServerTypeName(short platform, CZQString& out) {
    static const char* const kNames[] = {"Windows x86", "MacOSX",      "Solaris 32", "Linux x86", "MacOSX",
                                         "Windows x64", "Linux x64", "Solaris 64", "MacOSX"};
    out = (platform >= 1 && platform <= 9) ? kNames[platform - 1] : "";
}

bool ServerSupportsRDBMS(short platform) {
    return platform >= 1 && platform <= 9;
}

bool ServerSupportsOracle(short platform) {
    return ServerSupportsRDBMS(platform);
}

bool ServerSupportsMySQL(short platform) {
    return ServerSupportsRDBMS(platform);
}

bool ServerSupportsPostgreSQL(short platform) {
    return ServerSupportsRDBMS(platform);
}

bool ServerSupportsODBC(short platform) {
    return platform == 1 || platform == 6;
}

bool ServerSupportsSQLite(short) {
    return false;
}

bool ServerSupportsDBType(short platform, short type) {
    if (type == 2) return ServerSupportsODBC(platform);
    if (type >= 3 && type <= 5) return ServerSupportsRDBMS(platform);
    return false;
}

short DefaultVRDbTypeForServer(short platform) {
    if (platform >= 1 && platform <= 5) return 1;
    if (platform == 6) return 2;
    if (platform >= 7 && platform <= 9) return 5;
    return 0;
}

short DefaultVendorForDBType(short type) {
    static const short kVendors[] = {2, 1, 3, 4, 5};
    return IsQTDatabaseType(type) ? kVendors[type - 2] : 0;
}

}  // namespace CQtDatabaseUtils

// ---------------------------------------------------------------------------
// CServerDbLocation

namespace {

const char* DataSourceLabel(short type) {
    switch (type) {
        case 3: return "service name";
        case 4:
        case 5: return "database name";
        case 6: return "database file";
        default: return "data source name";
    }
}

}  // namespace

CServerDbLocation::~CServerDbLocation() = default;

bool CServerDbLocation::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<short>(m_type);
    buffer += m_dataSource;
    buffer += m_userName;
    buffer += m_password;
    buffer += m_text6;
    buffer += m_nativeLocation;
    buffer += static_cast<short>(m_vendor);
    buffer += m_hostName;
    buffer += m_port;
    buffer += m_text7;
    return true;
}

bool CServerDbLocation::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    short s = 0;
    buffer.GetDetail(&s);
    m_type = s;
    buffer.GetDetail(m_dataSource);
    buffer.GetDetail(m_userName);
    buffer.GetDetail(m_password);
    buffer.GetDetail(m_text6);
    buffer.GetDetail(m_nativeLocation);
    s = 0;
    buffer.GetDetail(&s);
    m_vendor = s;
    buffer.GetDetail(m_hostName);
    buffer.GetDetail(m_port);
    buffer.GetDetail(m_text7);
    return true;
}

void CServerDbLocation::Clear() {
    m_type = 0;
    m_vendor = 0;
    m_value = 0;
    for (CZQString* s : {&m_nativeLocation, &m_dataSource, &m_userName, &m_password, &m_hostName, &m_port, &m_text6})
        *s = "";
}

void CServerDbLocation::CloneInto(CServerDbLocation& other) const {
    if (&other == this) return;
    CZQReqBuffer buffer;
    WriteMembersToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    other.ReadMembersFromReqBuffer(buffer);
}

CServerDbLocation* CServerDbLocation::Clone() const {
    auto* copy = new CServerDbLocation();
    CloneInto(*copy);
    return copy;
}

void CServerDbLocation::GetDatabaseTypeName(short type, CZQString& out) {
    if (type == 1)
        out = "Legacy Brindel Native";
    else
        CQtDatabaseUtils::GetDatabaseTypeName(type, out);
}

const char* CServerDbLocation::GetDatabaseVendorName(short vendor) {
    switch (vendor) {
        case 1: return "Oracle";
        case 2: return "Microsoft SQL Server";
        case 3: return "MySQL";
        case 4: return "PostgreSQL";
        case 5: return "SQLite";
        default: return "Unknown";
    }
}

void CServerDbLocation::GetDriverStrForType(short type, CZQString& out) {
    CQtDatabaseUtils::GetQTDriverForDBType(type, out);
}

void CServerDbLocation::PopulateDatabaseTypeDropdown(CZQDropdownData& dropdown, short selectedType, bool withOracle,
                                                     bool withLegacyNative, bool withMySQL, bool withPostgreSQL,
                                                     bool withSQLite, bool withODBC) {
    const bool offered[] = {withLegacyNative, withODBC, withOracle, withMySQL, withPostgreSQL, withSQLite};
    for (short type = 1; type <= 6; ++type) {
        if (!offered[type - 1]) continue;
        CZQString name;
        GetDatabaseTypeName(type, name);
        dropdown.AddEntry(static_cast<uint32_t>(type), name);
    }
    uint32_t index = dropdown.FindIndexOfData(static_cast<uint32_t>(selectedType));
    dropdown.SetSelectedIndex(index != 0 ? index : (dropdown.GetCount() > 0 ? 1 : 0));
}

bool CServerDbLocation::ValidateBaseData(CZQString& errors) const {
    if (!CQtDatabaseUtils::IsQTDatabaseType(m_type)) {
        errors += "The selected database type is invalid. Please select a valid database type.";
        return false;
    }
    if (!CQtDatabaseUtils::IsSQLiteDatabaseType(m_type)) {
        if (m_dataSource.IsEmpty()) return false;
        if (!m_dataSource.DoMinMaxStrLenValidation(errors, DataSourceLabel(m_type), 1, 32, true)) return false;
    }
    if (!m_password.DoMinMaxStrLenValidation(errors, "password", 0, 64, false)) return false;
    if (CQtDatabaseUtils::RequiresHostName(m_type)) {
        if (!m_hostName.DoMinMaxStrLenValidation(errors, "hostname", 1, 128, true)) return false;
        if (!m_port.DoMinMaxStrLenValidation(errors, "port", 1, 5, true)) return false;
        if (!m_userName.DoMinMaxStrLenValidation(errors, "username", 1, 128, true)) return false;
    } else if (!m_userName.DoMinMaxStrLenValidation(errors, "username", 0, 128, false)) {
        return false;
    }
    return true;
}

void CServerDbLocation::ClearFieldsDueToTypeChange(short newType) {
    if (newType != 0 && newType != 1) return;
    m_dataSource = "";
    m_userName = "";
    m_password = "";
}

bool CServerDbLocation::AreDifferent(const CServerDbLocation& a, const CServerDbLocation& b,
                                     bool compareNativeLocation) {
    if (a.m_type != b.m_type) return true;
    if (CQtDatabaseUtils::IsQTDatabaseType(a.m_type)) {
        return a.m_userName != b.m_userName || a.m_password != b.m_password || a.m_dataSource != b.m_dataSource ||
               a.m_hostName != b.m_hostName || a.m_port != b.m_port;
    }
    if (a.m_type == 1 && compareNativeLocation) return a.m_nativeLocation != b.m_nativeLocation;
    return false;
}

bool CServerDbLocation::AreDifferent(const CServerDbLocation& a, CZQReqBuffer& buffer, bool compareNativeLocation) {
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    CServerDbLocation b;
    b.ReadMembersFromReqBuffer(buffer);
    return AreDifferent(a, b, compareNativeLocation);
}

bool CServerDbLocation::MakeRDBMSObjForTesting(CZQDbRDBMSConnection& connection) const {
    if (!CQtDatabaseUtils::IsQTDatabaseType(m_type)) return false;
    connection.SetConnectionByVRDBType(m_type);
    connection.m_userName = m_userName;
    connection.m_password = m_password;
    connection.m_dataSource = m_dataSource;
    connection.m_hostName = m_hostName;
    connection.m_port = m_port;
    return true;
}

void CServerDbLocation::SetFromRDBMSObj(const CZQDbRDBMSConnection& connection) {
    m_type = connection.GetConnectionVRDBType();
    m_vendor = CQtDatabaseUtils::DefaultVendorForDBType(m_type);
    m_userName = connection.m_userName;
    m_password = connection.m_password;
    m_dataSource = connection.m_dataSource;
    m_hostName = connection.m_hostName;
    m_port = connection.m_port;
}

const char* CServerDbLocation::GetServerDbConfigChangedWarning(CZQString& out, bool oneLine) {
    out = "Changes made to the server database configuration take effect the next time ";
    if (!oneLine) out += "\r\n";
    out += "the server is restarted.";
    out += "\r\n\r\n";
    out += "Do you want to continue?";
    return out.GetSafeStringPtr();
}

const char* CServerDbLocation::GetTextForWarnType(int warnType, CZQString& out) {
    out = warnType == 1 ? "Note: This database configuration reflects changes made to the server database. These "
                          "configuration changes will take effect when the server is restarted."
                        : "";
    return out.GetSafeStringPtr();
}

const char* CServerDbLocation::GetServerDbInUseWarning(CZQString& out) {
    out = "The server database is configured for use by another Tavrin server.";
    out += "\r\n";
    out += "Reconfiguring a server database that is in use may have unintended consequences.";
    out += "\r\n\r\n";
    out += "Are you sure you want to reconfigure the server database?";
    return out.GetSafeStringPtr();
}
