// The identity of an issue-tracker record (entity type, record id, subtype
// and three further values carried unchanged) and the owning list of them,
// kept in ascending order of (entity type, record id).
#pragma once

#include <cstdint>

#include "foundation/containers/USortedList.h"
#include "foundation/records/CSerializable.h"

class CZQReqBuffer;
class CAdvDynamicArray;

class CCorvaneRecordIdentifier : public CSerializable {
public:
    // Record id that matches any record of the entity type in searches.
    static constexpr uint32_t kAnyRecordID = 0xFFFFFFFEu;

    CCorvaneRecordIdentifier() = default;
    // Note the order: the subtype is the third argument but the fourth member.
    CCorvaneRecordIdentifier(uint32_t entityType, uint32_t recordID, uint32_t subtype, uint32_t extra1,
                             uint32_t extra2, uint32_t extra3);
    CCorvaneRecordIdentifier(const CCorvaneRecordIdentifier& other) = default;
    CCorvaneRecordIdentifier& operator=(const CCorvaneRecordIdentifier& other) = default;
    ~CCorvaneRecordIdentifier() override;

    // The six members as uint32 in member order.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    uint32_t GetEntityType() const { return m_entityType; }
    uint32_t GetRecordID() const { return m_recordID; }
    uint32_t GetExtraValue1() const { return m_extra1; }
    uint32_t GetSubtype() const { return m_subtype; }
    uint32_t GetExtraValue2() const { return m_extra2; }
    uint32_t GetExtraValue3() const { return m_extra3; }
    void SetEntityType(uint32_t v) { m_entityType = v; }
    void SetRecordID(uint32_t v) { m_recordID = v; }
    void SetExtraValue1(uint32_t v) { m_extra1 = v; }
    void SetSubtype(uint32_t v) { m_subtype = v; }
    void SetExtraValue2(uint32_t v) { m_extra2 = v; }
    void SetExtraValue3(uint32_t v) { m_extra3 = v; }

private:
    uint32_t m_entityType = 0;
    uint32_t m_recordID = 0xFFFFFFFFu;
    uint32_t m_extra1 = 0;
    uint32_t m_subtype = 0;
    uint32_t m_extra2 = 0;
    uint32_t m_extra3 = 0xFFFFFFFFu;
};

class CCorvaneRecordIdentifierList : public USortedList {
public:
    // Bytes of one identifier on the wire.
    static constexpr uint32_t kWireSize = 24;

    CCorvaneRecordIdentifierList();
    CCorvaneRecordIdentifierList(const CCorvaneRecordIdentifierList& other);
    CCorvaneRecordIdentifierList& operator=(const CCorvaneRecordIdentifierList& other);
    ~CCorvaneRecordIdentifierList() override;

    // Plain positional insert (no sorting).
    uint32_t InsertItemsAt(uint32_t n, uint32_t index, const void* item, uint32_t size = 0) override;
    // (entity type, record id), both unsigned.
    CompareResult Compare(void* a, void* b) const override;
    virtual CCorvaneRecordIdentifier* CreateNewItem();

    void EmptyListAndDeleteContents();
    // Copies through a request buffer; the copies go to their sorted places.
    void Append(const CCorvaneRecordIdentifierList& other);
    // int32 count, then six uint32 per identifier.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // Adds the identifiers read (the list is not emptied first). A count that
    // cannot fit in the bytes that remain reads nothing and gives false.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    CCorvaneRecordIdentifier* GetIdentifierAt(uint32_t index) const {
        return static_cast<CCorvaneRecordIdentifier*>(At(index));
    }
    // Binary search; the record id 0xFFFFFFFE matches any record of the type.
    CCorvaneRecordIdentifier* FindItem(unsigned entityType, unsigned recordID) const;
    uint32_t FindItemIndex(unsigned entityType, unsigned recordID, bool binarySearch) const;
    bool EntityTypeExistsInList(unsigned entityType) const;
    bool SubtypeExistsInList(unsigned subtype) const;
    bool DoesAnyRowContainSubtype(unsigned subtype) const;
    uint32_t RecordCountForEntityType(unsigned entityType) const;
    bool AreAllRecordsTheSameEntityType(unsigned& entityType) const;

    // Returns the identifier already held for (entity type, record id)
    // unchanged, or a new one inserted at its sorted place.
    CCorvaneRecordIdentifier* AddRecordIdentifier(uint32_t entityType, uint32_t recordID, uint32_t subtype,
                                                  uint32_t extra1, uint32_t extra2, uint32_t extra3);
    CCorvaneRecordIdentifier* AddRecordIdentifierUnsorted(uint32_t entityType, uint32_t recordID, uint32_t subtype,
                                                          uint32_t extra1, uint32_t extra2, uint32_t extra3);
    CCorvaneRecordIdentifier* AddRecordIdentifierCopy(const CCorvaneRecordIdentifier& identifier);
    CCorvaneRecordIdentifier* AddRecordIdentifierCopyUnsorted(const CCorvaneRecordIdentifier& identifier);
    void RemoveRecordsForEntityType(unsigned entityType);
    // Record ids of the entity type, from the last identifier to the first.
    void GetRecordsForEntityType(unsigned entityType, CAdvDynamicArray& out) const;
    void GetRecordsForEntityType(unsigned entityType, CCorvaneRecordIdentifierList& out) const;
    void GetLListOfRecordIDs(LList& out) const;
    void GetListOfTableIDs(CAdvDynamicArray& out) const;
    void GetListOfUniqueSubtypes(LList& out) const;
    // A new list (owned by the caller) of copies in this list's order.
    CCorvaneRecordIdentifierList* CloneUnsorted() const;

    bool GetSortedInsert() const { return m_sortedInsert; }
    void SetSortedInsert(bool sorted) { m_sortedInsert = sorted; }

private:
    CCorvaneRecordIdentifier* AppendOwned(CCorvaneRecordIdentifier* identifier);

    bool m_sortedInsert = true;
};
