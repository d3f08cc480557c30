#include "records/CMOXZQDatabaseConfiguration.h"

#include "records/MOXRecordCopy.h"
#include "foundation/wire/CZQReqBuffer.h"

CMOXZQDatabaseConfiguration::CMOXZQDatabaseConfiguration() = default;

CMOXZQDatabaseConfiguration::CMOXZQDatabaseConfiguration(const CMOXZQDatabaseConfiguration& other)
    : CItemToTrack() {
    *this = other;
}

CMOXZQDatabaseConfiguration& CMOXZQDatabaseConfiguration::operator=(const CMOXZQDatabaseConfiguration& other) {
    if (&other == this) return *this;
    MOXRecordCopy::CopyMembers(other, *this);
    m_entityType = other.m_entityType;
    return *this;
}

CMOXZQDatabaseConfiguration::~CMOXZQDatabaseConfiguration() = default;

bool CMOXZQDatabaseConfiguration::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemToTrack::WriteMembersToReqBuffer(buffer);
    buffer += m_connectionName;
    buffer += m_serverAddress;
    buffer += static_cast<int>(m_port);
    buffer += m_databaseName;
    buffer += static_cast<unsigned int>(m_databaseID);
    buffer += static_cast<int>(m_orderNumber);
    buffer += m_projectUUID;
    buffer += m_secondKey;
    return true;
}

bool CMOXZQDatabaseConfiguration::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemToTrack::ReadMembersFromReqBuffer(buffer);
    int i = 0;
    unsigned int u = 0;
    ok = buffer.GetDetail(m_connectionName) && ok;
    ok = buffer.GetDetail(m_serverAddress) && ok;
    ok = buffer.GetDetail(&i) && ok;
    m_port = i;
    ok = buffer.GetDetail(m_databaseName) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_databaseID = u;
    ok = buffer.GetDetail(&i) && ok;
    m_orderNumber = i;
    ok = buffer.GetDetail(m_projectUUID) && ok;
    ok = buffer.GetDetail(m_secondKey) && ok;
    return ok;
}

void CMOXZQDatabaseConfiguration::SetZQServerIP(const CZQString& address) { m_serverAddress = address; }
void CMOXZQDatabaseConfiguration::SetZQServerPort(int port) { m_port = port; }
void CMOXZQDatabaseConfiguration::SetZQDatabaseName(const CZQString& name) { m_databaseName = name; }
void CMOXZQDatabaseConfiguration::SetZQDatabaseID(uint32_t id) { m_databaseID = id; }
void CMOXZQDatabaseConfiguration::SetZQProjectUUID(const CZQString& uuid) { m_projectUUID = uuid; }
