// Record locks that the server grants for editing, and the per-session list.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CSerializable.h"

class CCorvaneRecordIdentifierList;

class CRecordLock : public CSerializable {
public:
    // Bytes of the wire form: four u32 and a date-time.
    static constexpr uint32_t kWireSize = 25;

    CRecordLock();
    // Takes the values in wire order and stamps the current time (UTC).
    CRecordLock(uint32_t recordID, uint32_t entityType, uint32_t holder, uint32_t sessionID);

    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    void SetLockInfo(uint32_t recordID, uint32_t entityType, uint32_t holder, uint32_t sessionID);
    // A copy through a default-sized request buffer; the caller owns it.
    CRecordLock* Clone() const;

    uint32_t GetRecordID() const { return m_recordID; }
    uint32_t GetEntityType() const { return m_entityType; }
    uint32_t GetHolder() const { return m_holder; }
    uint32_t GetSessionID() const { return m_sessionID; }
    const CVRDateTime& GetLockTime() const { return m_lockTime; }

private:
    uint32_t m_recordID = 0xFFFFFFFFu;
    uint32_t m_entityType = 0xFFFFFFFFu;
    uint32_t m_holder = 0xFFFFFFFFu;
    uint32_t m_sessionID = 0;
    CVRDateTime m_lockTime;
};

// Owning list of locks (1-based).
class CRecordLockList : public LList {
public:
    CRecordLockList();
    CRecordLockList(const CRecordLockList&) = delete;
    CRecordLockList& operator=(const CRecordLockList&) = delete;
    ~CRecordLockList() override;

    CRecordLock* FindLockInList(uint32_t recordID, uint32_t entityType, uint32_t* index) const;
    CRecordLock* FindLockInList(uint32_t entityType, uint32_t* index) const;
    bool AddNewLockToList(CRecordLock* lock);
    bool DoesUserSessionHaveLock(uint32_t recordID, uint32_t entityType, uint32_t sessionID) const;
    void RemoveLockFromList(uint32_t recordID, uint32_t entityType, uint32_t sessionID);
    // The identifier list is accepted and not used.
    void RemoveAllLocksForUserSession(uint32_t sessionID, const CCorvaneRecordIdentifierList* identifiers);
    // Appends to out a copy of every lock whose item is in the identifiers.
    void FindLocksForItems(const CCorvaneRecordIdentifierList& identifiers, CRecordLockList& out) const;

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends the locks read; a count that cannot fit in the bytes that
    // remain reads nothing further (false).
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    void EmptyListAndDeleteContents();

    CRecordLock* GetLockAt(uint32_t index) const;
};
