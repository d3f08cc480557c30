// What other handler groups read of the server's RDBMS connections.
#pragma once

#include <cstdint>

// The data source of the server's own database connection (record id 0).
inline constexpr char kDevServerDatabaseSource[] = "ServerDatabase";
inline constexpr uint32_t kDevServerDatabaseConnectionId = 0;
