#include "foundation/records/CZQDbRDBMSConnection.h"

void CZQDbRDBMSConnection::SetConnectionByVRDBType(short type) {
    if (type >= 2 && type <= 6) m_rdbmsType = static_cast<int16_t>(type - 2);
}

short CZQDbRDBMSConnection::GetConnectionVRDBType() const {
    return (m_rdbmsType >= 0 && m_rdbmsType <= 4) ? static_cast<short>(m_rdbmsType + 2) : 0;
}
