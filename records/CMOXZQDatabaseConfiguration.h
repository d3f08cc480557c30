// The issue-tracker database a link points at: connection name, server
// address and port, database name and id, order number, project UUID and the
// tracker server's RSA public key. Its record id identifies the configuration.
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
    // Every field but the record id and flags, byte for byte.
    bool operator==(const CMOXZQDatabaseConfiguration& other) const;
    bool operator!=(const CMOXZQDatabaseConfiguration& other) const { return !(*this == other); }
    // A copy the caller owns.
    CMOXZQDatabaseConfiguration* Clone() const { return new CMOXZQDatabaseConfiguration(*this); }
    // Name, address and project name set; a project id other than 0 and
    // 0xFFFFFFFF, or else a project UUID; a port that is not negative.
    virtual bool IsValid() const;
    // The connection name.
    using CItemToTrack::GetDescriptor;
    const char* GetDescriptor(CZQString& out) override;

    // Record base, connection name, server address, i32 port, database name,
    // u32 database id, u32 order number, project UUID, public key.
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
    uint32_t GetOrderNumber() const { return m_orderNumber; }
    void SetOrderNumber(uint32_t n) { m_orderNumber = n; }
    const CZQString& GetZQProjectUUID() const { return m_projectUUID; }
    const CZQString& GetRSAPublicKey() const { return m_publicKey; }
    void SetRSAPublicKey(const CZQString& key) { m_publicKey = key; }

private:
    CZQString m_connectionName;
    CZQString m_serverAddress;
    int32_t m_port = 0;
    CZQString m_databaseName;
    uint32_t m_databaseID = 0;
    uint32_t m_orderNumber = 0;
    CZQString m_projectUUID;
    CZQString m_publicKey;
};

// Owning list of connections, 1-based, of item kind 'zqdb', sorted by column 0
// ascending unless told otherwise. Sort columns: 1 the connection name and 2
// the project name (each ignoring case), 23456 the record id. Wire form: i32
// count, then each connection's members.
class CMOXZQDatabaseConfigurationList : public CMOXItemToTrackList {
public:
    static constexpr uint32_t kEntityType = 0x7A716462u;  // 'zqdb'
    static constexpr int32_t kColumnConnectionName = 1;
    static constexpr int32_t kColumnProjectName = 2;

    CMOXZQDatabaseConfigurationList();
    ~CMOXZQDatabaseConfigurationList() override;

    // The primary column, then the secondary one, or the connection name
    // when there is none (unless it is the primary column); the primary
    // direction applies.
    CompareResult Compare(void* a, void* b) const override;
    void EmptyListAndDeleteContents() override;
    CompareResult CompareItemsBy(int32_t column, CItemToTrack* a, CItemToTrack* b) const override;

    // False, adding nothing, for null.
    bool AddZQDatabaseConfigurationToList(CMOXZQDatabaseConfiguration* c);
    // Null outside 1..count.
    CMOXZQDatabaseConfiguration* GetZQDatabaseConfiguration(uint32_t index) const;
    // The first connection with that name, without regard to case; null for none.
    CMOXZQDatabaseConfiguration* FindByName(const CZQString& name) const;
    // Removes and deletes the connection at a 1-based index.
    bool RemoveAt(uint32_t index);
    // Takes out the first entry that is this very object (not an equal
    // copy), deleting it when asked; false for null or no match.
    bool RemoveZQDatabaseConfiguration(CMOXZQDatabaseConfiguration* c, bool deleteIt);
    // The record id of the first connection named exactly name; 0xFFFFFFFF for none.
    uint32_t GetConfigIDByName(const CZQString& name) const;
    // The first connection with exactly that project UUID; its 1-based index
    // to index (when given). Null for none.
    CMOXZQDatabaseConfiguration* FetchObjectByProjectUUID(const CZQString& uuid, uint32_t* index = nullptr) const;
    // The connection of that record id; its 1-based index to index (when
    // given). Null for none.
    CMOXZQDatabaseConfiguration* FetchObjectByID(uint32_t id, uint32_t* index = nullptr) const;
    CMOXZQDatabaseConfiguration* FetchObjectByName(const CZQString& name, uint32_t* index = nullptr) const;
    // One more than the largest order number; 1 for an empty list.
    uint32_t GetNextAvailableOrderNum() const;
    // Orders the connections by order number, smallest first (stable).
    void SortByOrderNumber();
    // Replaces the connections with copies of other's.
    void CopyFrom(const CMOXZQDatabaseConfigurationList& other);

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends. False when cut short, and for a negative count (-1: no
    // list), which reads nothing.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
};

// The tracker's item filters. Wire form: i32 count, then per filter u32
// record id and name.
struct CMOXZQDefectFilter {
    CMOXZQDefectFilter() = default;
    CMOXZQDefectFilter(uint32_t recordID, const CZQString& name) : m_recordID(recordID), m_name(name) {}
    CMOXZQDefectFilter(const CMOXZQDefectFilter& other) = default;
    CMOXZQDefectFilter& operator=(const CMOXZQDefectFilter& other) = default;
    virtual ~CMOXZQDefectFilter() = default;

    uint32_t m_recordID = 0;
    CZQString m_name;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
};

class CMOXZQDefectFilterList : public MOXOwnedRowArray<CMOXZQDefectFilter> {
public:
    bool AddFilter(uint32_t recordID, const CZQString& name);
    // Takes ownership; false for null.
    bool AddZQDefectFilterToList(CMOXZQDefectFilter* filter) { return AppendRow(filter); }
    CMOXZQDefectFilter* GetFilter(uint32_t index) const { return RowAt(index); }
    CMOXZQDefectFilter* GetZQDefectFilter(uint32_t index) const { return RowAt(index); }
    // First match (names byte for byte), null for none.
    CMOXZQDefectFilter* GetZQDefectFilterByFilterName(const CZQString& name) const;
    CMOXZQDefectFilter* GetZQDefectFilterByRecordID(uint32_t recordID) const;
    // 0, or the empty text, for none.
    uint32_t GetFilterRecordIDAtIndex(uint32_t index) const;
    uint32_t GetFilterRecordIDByFilterName(const CZQString& name) const;
    CZQString GetFilterNameByRecordID(uint32_t recordID) const;
    CZQString GetFilterNameAtIndex(uint32_t index) const;
    // Makes target a copy of this list; nothing when target is this list.
    void Clone(CMOXZQDefectFilterList& target) const;
    void EmptyListAndDeleteContents() { DeleteRows(); }
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
};
