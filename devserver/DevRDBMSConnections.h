// What other handler groups read of the server's RDBMS connections.
#pragma once

#include <cstdint>
#include <string>

// The data source of the server's own database connection (record id 0).
inline constexpr char kDevServerDatabaseSource[] = "ServerDatabase";
inline constexpr uint32_t kDevServerDatabaseConnectionId = 0;

// The mainline that a connection whose data source begins "inuse" holds
// (its delete is refused with 201, and its databases list it in use).
inline constexpr char kDevInUseMainline[] = "Stored";
bool DevRDBMSInUse(const std::string& dataSource);
// Whether a connection other than the server's own one has this source
// text (data source, with "::" and the user for Oracle); inUse as above.
bool DevRDBMSFindOtherConnection(const std::string& source, bool& inUse);
