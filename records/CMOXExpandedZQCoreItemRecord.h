// Issue-tracker item records as the server hands them to the client: a
// defect, test case or requirement with its number, field texts, summary,
// description and flags, and the owning list of them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/text/CZQString.h"
#include "records/CMOXZQDatabaseConfiguration.h"

class CAdvDynamicArray;
class CMOXExpandedZQDefectRecord;
class CZQReqBuffer;

// Wire form: u32 item type, u32 record id, i32 item number, field values (i32
// count and the texts), u32 summary field index, summary text, description,
// bool locked, bool grey.
class CMOXExpandedZQCoreItemRecord {
public:
    CMOXExpandedZQCoreItemRecord() = default;
    CMOXExpandedZQCoreItemRecord(const CMOXExpandedZQCoreItemRecord& other);
    CMOXExpandedZQCoreItemRecord& operator=(const CMOXExpandedZQCoreItemRecord& other);
    // A defect: the defect type, and the defect's resolved summary as the
    // summary text.
    CMOXExpandedZQCoreItemRecord& operator=(const CMOXExpandedZQDefectRecord& defect);
    virtual ~CMOXExpandedZQCoreItemRecord();
    // A copy through the wire form, owned by the caller.
    CMOXExpandedZQCoreItemRecord* Clone() const;

    // A type, a record id and a number above 0.
    bool IsValid() const { return m_itemType != 0 && m_recordId != 0 && m_itemNumber > 0; }
    void AddFieldToList(const CZQString& text) { m_fields.AddStringToList(text); }
    // 1-based; empty for 0 or an index past the end.
    const CZQString& GetFieldValueAtIndex(uint32_t index) const;
    // The summary text, or field value n when the summary field index is n.
    const CZQString& GetSummary() const;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // False when the record is cut or its field count cannot fit in the bytes
    // that remain.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    uint32_t m_itemType = 0x64666374;  // defect
    uint32_t m_recordId = 0;
    int32_t m_itemNumber = 0;
    CZQStringList m_fields;
    uint32_t m_summaryFieldIndex = 0;
    CZQString m_summary;
    CZQString m_description;
    bool m_locked = false;
    bool m_grey = false;
};

// Owning list in insertion order; wire form: i32 count, then the records.
class CMOXExpandedZQCoreItemRecordList {
public:
    CMOXExpandedZQCoreItemRecordList() = default;
    CMOXExpandedZQCoreItemRecordList(const CMOXExpandedZQCoreItemRecordList&) = delete;
    CMOXExpandedZQCoreItemRecordList& operator=(const CMOXExpandedZQCoreItemRecordList&) = delete;
    virtual ~CMOXExpandedZQCoreItemRecordList();

    void EmptyListAndDeleteContents() { m_records.clear(); }
    uint32_t GetCount() const { return static_cast<uint32_t>(m_records.size()); }
    // Takes ownership; false for null.
    bool AddZQItemRecordToList(CMOXExpandedZQCoreItemRecord* record);
    // 1-based; null outside the list.
    CMOXExpandedZQCoreItemRecord* GetZQItemRecord(uint32_t index) const;
    // The first record of that type with that number (or record id); null
    // when none.
    CMOXExpandedZQCoreItemRecord* GetZQItemRecordByNumber(uint32_t itemType, int32_t number) const;
    CMOXExpandedZQCoreItemRecord* GetZQItemRecordByRecordID(uint32_t itemType, uint32_t recordId) const;
    // 0 when out of range or not found.
    uint32_t GetZQItemRecordIDAtIndex(uint32_t index) const;
    int32_t GetZQItemNumberAtIndex(uint32_t index) const;
    uint32_t GetRecordIDByZQItemNumber(uint32_t itemType, int32_t number) const;
    int32_t GetZQItemNumberByRecordID(uint32_t itemType, uint32_t recordId) const;
    // Field fieldIndex of record recordIndex (both 1-based); empty outside.
    const CZQString& GetFieldValueAtIndex(uint32_t recordIndex, uint32_t fieldIndex) const;
    // Makes target a deep copy of this list; nothing when target is this list.
    void Clone(CMOXExpandedZQCoreItemRecordList& target) const;
    // Moves the other list's records to the end of this one; the other list
    // ends empty.
    void AppendItemsFromList(CMOXExpandedZQCoreItemRecordList& other);

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends the records read; false (nothing appended) when the list is cut
    // or its count cannot fit in the bytes that remain.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

private:
    std::vector<std::unique_ptr<CMOXExpandedZQCoreItemRecord>> m_records;
};

// The older, defect-only form of an item record: no item type (always a
// defect). Wire form: u32 record id, i32 defect number, then the item
// record's from the field values on.
class CMOXExpandedZQDefectRecord {
public:
    virtual ~CMOXExpandedZQDefectRecord() = default;
    bool IsValid() const { return m_recordId != 0 && m_defectNumber > 0; }
    void AddFieldToList(const CZQString& text) { m_fields.AddStringToList(text); }
    const CZQString& GetFieldValueAtIndex(uint32_t index) const;
    const CZQString& GetSummary() const;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    CMOXExpandedZQDefectRecord* Clone() const;

    uint32_t m_recordId = 0;
    int32_t m_defectNumber = 0;
    CZQStringList m_fields;
    uint32_t m_summaryFieldIndex = 0;
    CZQString m_summary;
    CZQString m_description;
    bool m_locked = false;
    bool m_grey = false;
};

// Owning list in insertion order; wire form: i32 count, then the records.
class CMOXExpandedZQDefectRecordList {
public:
    CMOXExpandedZQDefectRecordList() = default;
    CMOXExpandedZQDefectRecordList(const CMOXExpandedZQDefectRecordList&) = delete;
    CMOXExpandedZQDefectRecordList& operator=(const CMOXExpandedZQDefectRecordList&) = delete;
    virtual ~CMOXExpandedZQDefectRecordList();
    void EmptyListAndDeleteContents() { m_records.clear(); }
    uint32_t GetCount() const { return static_cast<uint32_t>(m_records.size()); }
    bool AddZQDefectRecordToList(CMOXExpandedZQDefectRecord* record);
    CMOXExpandedZQDefectRecord* GetZQDefectRecord(uint32_t index) const;
    CMOXExpandedZQDefectRecord* GetZQDefectRecordByDefectNumber(int32_t number) const;
    CMOXExpandedZQDefectRecord* GetZQDefectRecordByRecordID(uint32_t recordId) const;
    uint32_t GetDefectRecordIDAtIndex(uint32_t index) const;
    int32_t GetDefectNumberAtIndex(uint32_t index) const;
    uint32_t GetRecordIDByDefectNumber(int32_t number) const;
    int32_t GetDefectNumberByRecordID(uint32_t recordId) const;
    const CZQString& GetFieldValueAtIndex(uint32_t recordIndex, uint32_t fieldIndex) const;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // As the item list's reader.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    void Clone(CMOXExpandedZQDefectRecordList& target) const;
    // Item records made from the defects (only those whose record id the
    // array lists, when one is given), in order; a null target gets a new
    // list that the caller owns, a given one is emptied first.
    void ConvertToGenericItemList(CMOXExpandedZQCoreItemRecordList*& target,
                                  const CAdvDynamicArray* recordIDs = nullptr) const;

private:
    std::vector<std::unique_ptr<CMOXExpandedZQDefectRecord>> m_records;
};

// An item record paired with the tracker connection it comes from (the
// connection id is the connection record's record id). Memory only.
class CMOXExpandedZQRecordWithConfig : public CMOXExpandedZQCoreItemRecord {
public:
    // The item part is copied through its wire form (only the item part,
    // also from a record with connection); the connection by assignment.
    CMOXExpandedZQRecordWithConfig(const CMOXExpandedZQCoreItemRecord& record,
                                   const CMOXZQDatabaseConfiguration& connection);
    ~CMOXExpandedZQRecordWithConfig() override;
    CMOXZQDatabaseConfiguration m_connection;
};

// Owning, in insertion order, 1-based.
class CMOXExpandedZQRecordWithConfigList {
public:
    CMOXExpandedZQRecordWithConfigList() = default;
    CMOXExpandedZQRecordWithConfigList(const CMOXExpandedZQRecordWithConfigList&) = delete;
    CMOXExpandedZQRecordWithConfigList& operator=(const CMOXExpandedZQRecordWithConfigList&) = delete;
    virtual ~CMOXExpandedZQRecordWithConfigList();

    uint32_t GetCount() const { return static_cast<uint32_t>(m_records.size()); }
    // Appends a new record made from the two.
    bool AddZQRecordToList(const CMOXExpandedZQCoreItemRecord& record, const CMOXZQDatabaseConfiguration& connection);
    // The first record of that connection (by record id), item type and
    // record id; null for none.
    CMOXExpandedZQRecordWithConfig* FindZQRecord(const CMOXZQDatabaseConfiguration& connection, uint32_t itemType,
                                                 uint32_t recordID) const;
    // Null outside the list.
    CMOXExpandedZQRecordWithConfig* GetZQRecordWithConfig(uint32_t index) const;
    // Removes and deletes that record; false when the list does not hold it.
    bool RemoveZQRecord(const CMOXExpandedZQRecordWithConfig* record);
    // Takes over other's records, from its last to its first: one this list
    // already holds (same connection, item type and record id) stays in
    // other, every other one moves here (appended).
    void StealZQRecordsFromList(CMOXExpandedZQRecordWithConfigList& other);

private:
    std::vector<std::unique_ptr<CMOXExpandedZQRecordWithConfig>> m_records;
};
