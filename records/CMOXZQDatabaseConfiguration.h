// The issue-tracker database a link points at: connection name, server
// address and port, database name and id, order number and two key texts.
// Its record id identifies the configuration.
#pragma once

#include <cstdint>

#include "foundation/records/CItemToTrack.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

class CMOXZQDatabaseConfiguration : public CItemToTrack {
public:
    CMOXZQDatabaseConfiguration();
    CMOXZQDatabaseConfiguration(const CMOXZQDatabaseConfiguration& other);
    // Copies through a request-buffer round trip.
    CMOXZQDatabaseConfiguration& operator=(const CMOXZQDatabaseConfiguration& other);
    ~CMOXZQDatabaseConfiguration() override;

    // Record base, connection name, server address, i32 port, database name,
    // u32 database id, i32 order number, project UUID, second key text.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    // Each only stores the value.
    virtual void SetZQServerIP(const CZQString& address);
    virtual void SetZQServerPort(int port);
    virtual void SetZQDatabaseName(const CZQString& name);
    virtual void SetZQDatabaseID(uint32_t id);
    virtual void SetZQProjectUUID(const CZQString& uuid);

    const CZQString& GetConnectionName() const { return m_connectionName; }
    void SetConnectionName(const CZQString& name) { m_connectionName = name; }
    const CZQString& GetZQServerIP() const { return m_serverAddress; }
    int GetZQServerPort() const { return m_port; }
    const CZQString& GetZQDatabaseName() const { return m_databaseName; }
    uint32_t GetZQDatabaseID() const { return m_databaseID; }
    int32_t GetOrderNumber() const { return m_orderNumber; }
    void SetOrderNumber(int32_t n) { m_orderNumber = n; }
    const CZQString& GetZQProjectUUID() const { return m_projectUUID; }
    const CZQString& GetSecondKey() const { return m_secondKey; }
    void SetSecondKey(const CZQString& key) { m_secondKey = key; }

private:
    CZQString m_connectionName;
    CZQString m_serverAddress;
    int32_t m_port = 0;
    CZQString m_databaseName;
    uint32_t m_databaseID = 0xFFFFFFFFu;
    int32_t m_orderNumber = 0;
    CZQString m_projectUUID;
    CZQString m_secondKey;
};
