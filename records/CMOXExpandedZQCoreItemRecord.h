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

class CZQReqBuffer;

// Wire form: u32 item type, u32 record id, i32 item number, field values (i32
// count and the texts), u32 summary field index, summary text, description,
// bool locked, bool grey.
class CMOXExpandedZQCoreItemRecord {
public:
    CMOXExpandedZQCoreItemRecord() = default;
    CMOXExpandedZQCoreItemRecord(const CMOXExpandedZQCoreItemRecord& other);
    CMOXExpandedZQCoreItemRecord& operator=(const CMOXExpandedZQCoreItemRecord& other);
    virtual ~CMOXExpandedZQCoreItemRecord();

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
