// The issue-tracker database a link points at: connection name, server
// address and port, database name and id, order number and two key texts.
// Its record id identifies the configuration.
#pragma once

#include <cstdint>

#include "foundation/records/CItemToTrack.h"
#include "foundation/text/CZQString.h"
#include "records/MOXOwnedRowArray.h"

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

// Owning list of connections, 1-based. Wire form: i32 count, then each
// connection's members.
class CMOXZQDatabaseConfigurationList : public MOXOwnedRowArray<CMOXZQDatabaseConfiguration> {
public:
    // False, adding nothing, for null.
    bool AddZQDatabaseConfigurationToList(CMOXZQDatabaseConfiguration* c) { return AppendRow(c); }
    CMOXZQDatabaseConfiguration* GetZQDatabaseConfiguration(uint32_t index) const { return RowAt(index); }
    // The first connection with that name, without regard to case; null for none.
    CMOXZQDatabaseConfiguration* FindByName(const CZQString& name) const;
    // Removes and deletes the connection at a 1-based index.
    bool RemoveAt(uint32_t index) { return RemoveRowAt(index); }
    // Orders the connections by order number, smallest first (stable).
    void SortByOrderNumber();
    void EmptyListAndDeleteContents() { DeleteRows(); }
    // Replaces the connections with copies of other's.
    void CopyFrom(const CMOXZQDatabaseConfigurationList& other);

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends; a negative count reads nothing. False when cut short.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
};

// The tracker's item filters. Wire form: i32 count, then per filter u32
// record id and name.
struct CMOXZQDefectFilter {
    uint32_t m_recordID = 0;
    CZQString m_name;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
};

class CMOXZQDefectFilterList : public MOXOwnedRowArray<CMOXZQDefectFilter> {
public:
    bool AddFilter(uint32_t recordID, const CZQString& name);
    CMOXZQDefectFilter* GetFilter(uint32_t index) const { return RowAt(index); }
    void EmptyListAndDeleteContents() { DeleteRows(); }
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
};
