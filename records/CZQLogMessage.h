// Server log entries and their lists: an owning (or, after level filtering,
// borrowing) list, and a list that keeps a sort kind and direction.
#pragma once

#include <cstdint>

#include "foundation/containers/USortedList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

// Wire form after the record base: date-time, i16 level, string message,
// i32 error number, string database, string user.
class CZQLogMessage : public CItemWithDBRecordId {
public:
    // Severity levels; a smaller number is more severe.
    enum : int16_t { kSevereError = 1, kError = 2, kWarning = 3, kUnusualActivity = 4, kInformation = 5 };
    // Smallest wire form: base, date-time, i16, three empty strings and an i32.
    static constexpr uint32_t kMinWireSize = kBaseWireSize + CVRBaseDateTime::kWireSize + 2 + 4 + 3 * 4;

    CZQLogMessage();
    ~CZQLogMessage() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    // A copy through a request buffer; the caller owns it.
    CZQLogMessage* Clone() const;

    CVRDateTime m_logDate;
    int16_t m_level = 0;
    CZQString m_message;
    int32_t m_errorNumber = 0;
    CZQString m_database;
    CZQString m_user;
};

// List of log entries, 1-based. While it owns its entries, emptying or
// destroying it deletes them; a borrowing list is only emptied. Null slots
// (entries taken out by a caller) are skipped when deleting.
class CZQLogMessageList : public USortedList {
public:
    CZQLogMessageList();
    CZQLogMessageList(const CZQLogMessageList&) = delete;
    CZQLogMessageList& operator=(const CZQLogMessageList&) = delete;
    ~CZQLogMessageList() override;

    void EmptyListAndDeleteContents();
    // Appends at the end; the list takes the entry as it takes all others.
    bool AddLogMessageToList(CZQLogMessage* entry);
    // 1-based; null for 0, past the end or a slot emptied by a caller.
    CZQLogMessage* FetchLogMessageAt(uint32_t index) const;
    // Hands the entry at index to the caller and leaves a null slot.
    CZQLogMessage* TakeLogMessageAt(uint32_t index);

    // i32 count, then each entry's members; false when a slot was empty (a
    // default entry stands in for it).
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // A null list is written as the count -1.
    static bool WriteToReqBuffer(const CZQLogMessageList* list, CZQReqBuffer& buffer);
    // -1 (or no count): reads nothing more and gives false. Otherwise appends
    // the entries read to those already held; a count beyond the bytes left
    // reserves no more than they can hold, and reading stops at the end. False
    // when fewer entries than counted read completely.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    bool GetOwnsEntries() const { return m_ownsEntries; }
    void SetOwnsEntries(bool owns) { m_ownsEntries = owns; }

protected:
    bool m_ownsEntries = true;
};

class CZQLogMessageFilteredList : public CZQLogMessageList {
public:
    enum LogSortType : int32_t {
        kSortNone = 0,
        kSortDate = 1,
        kSortLevel = 2,
        kSortErrorNumber = 3,
        kSortMessage = 4,
        kSortDatabase = 5,
        kSortUser = 6,
    };
    enum LogFilterType : int32_t {
        kFilterAndMoreSevere = 0,
        kFilterAndLessSevere = 1,
        kFilterOnly = 2,
    };

    CZQLogMessageFilteredList();
    ~CZQLogMessageFilteredList() override;

    // By the sort kind, then by record id (never equal), inverted when descending.
    CompareResult Compare(void* a, void* b) const override;

    // Empties the list (deleting entries it owns), stops owning, and appends
    // the source's entries that pass the level filter; sorts when a kind is set.
    void CopyListUsingLevelFilter(const CZQLogMessageList* source, int16_t level, LogFilterType filter);
    void ResortList();
    void SetSortOrder(LogSortType kind, bool ascending);
    void ReverseOrder();

    LogSortType GetSortKind() const { return m_sortKind; }
    bool IsAscending() const { return m_ascending; }

    // Whether an entry of this level passes the filter for the given level.
    static bool PassesLevelFilter(int16_t entryLevel, int16_t level, LogFilterType filter);

private:
    LogSortType m_sortKind = kSortNone;
    bool m_ascending = true;
};
