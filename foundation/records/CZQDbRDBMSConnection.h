// The connection record of a relational server database: its kind and the
// credentials and address used to reach it. The password is kept in memory
// only for the connection; it is never logged or shown.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"

class CZQDbRDBMSConnection {
public:
    // Common database-type code 2..6 to RDBMS type 0..4; other codes change nothing.
    void SetConnectionByVRDBType(short type);
    // RDBMS type + 2, or 0 when the RDBMS type is above 4.
    short GetConnectionVRDBType() const;

    int16_t m_rdbmsType = 0;
    CZQString m_userName;
    CZQString m_password;
    CZQString m_dataSource;
    CZQString m_hostName;
    CZQString m_port;
};
