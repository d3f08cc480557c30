// Where a server keeps its data: the database kinds and their Qt SQL drivers,
// which kinds each server platform supports, and the location record that a
// server-database configuration dialog edits. The location holds a database
// password: it travels on the wire as the server expects but is never logged
// or shown.
#pragma once

#include <cstdint>

#include "foundation/records/CZQDbRDBMSConnection.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CZQDropdownData;

namespace CQtDatabaseUtils {
bool IsQTDatabaseType(short type);
bool IsSQLiteDatabaseType(short type);
bool RequiresHostName(short type);
bool RequiresPortNumber(short type);
void GetQTDriverForDBType(short type, CZQString& out);
void GetDatabaseTypeName(short type, CZQString& out);
// Ignoring case; 0 for an unknown driver.
short GetVRDBTypeForDriverType(const CZQString& driver);
void GetServerTypeName(short platform, CZQString& out);
bool ServerSupportsRDBMS(short platform);
bool ServerSupportsOracle(short platform);
bool ServerSupportsMySQL(short platform);
bool ServerSupportsPostgreSQL(short platform);
bool ServerSupportsODBC(short platform);
bool ServerSupportsSQLite(short platform);
bool ServerSupportsDBType(short platform, short type);
short DefaultVRDbTypeForServer(short platform);
short DefaultVendorForDBType(short type);
}  // namespace CQtDatabaseUtils

class CServerDbLocation {
public:
    CServerDbLocation() = default;
    CServerDbLocation(const CServerDbLocation&) = delete;
    CServerDbLocation& operator=(const CServerDbLocation&) = delete;
    virtual ~CServerDbLocation();

    // i16 type | data source | user name | password | sixth text | native
    // location | i16 vendor | host name | port | seventh text.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    // Keeps the seventh text.
    void Clear();
    CServerDbLocation* Clone() const;
    void CloneInto(CServerDbLocation& other) const;

    static void GetDatabaseTypeName(short type, CZQString& out);
    static const char* GetDatabaseVendorName(short vendor);
    static void GetDriverStrForType(short type, CZQString& out);
    static void PopulateDatabaseTypeDropdown(CZQDropdownData& dropdown, short selectedType, bool withOracle,
                                             bool withLegacyNative, bool withMySQL, bool withPostgreSQL,
                                             bool withSQLite, bool withODBC);
    // Appends a message and answers false at the first failure.
    bool ValidateBaseData(CZQString& errors) const;
    void ClearFieldsDueToTypeChange(short newType);
    static bool AreDifferent(const CServerDbLocation& a, const CServerDbLocation& b, bool compareNativeLocation);
    // Reads the second location from the buffer (from its first detail).
    static bool AreDifferent(const CServerDbLocation& a, CZQReqBuffer& buffer, bool compareNativeLocation);
    bool MakeRDBMSObjForTesting(CZQDbRDBMSConnection& connection) const;
    void SetFromRDBMSObj(const CZQDbRDBMSConnection& connection);
    static const char* GetServerDbConfigChangedWarning(CZQString& out, bool oneLine);
    static const char* GetTextForWarnType(int warnType, CZQString& out);
    static const char* GetServerDbInUseWarning(CZQString& out);

    int16_t m_type = 0;
    int16_t m_vendor = 0;
    CZQString m_nativeLocation;
    CZQString m_dataSource;
    CZQString m_userName;
    CZQString m_password;
    CZQString m_hostName;
    CZQString m_port;
    CZQString m_text6;
    int32_t m_value = 0;
    CZQString m_text7;
};
