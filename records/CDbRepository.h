// A mainline database record as the server reports it (name and state), its
// owning list, and the names of the database analyzer's checks.
// Wire form of a record: string name, string second text, i16 value, u8
// active, u8 second flag, u32 load state (0 loaded, 6 load pending), u32
// value, string third text. The list: i32 count (-1: no list), the records.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CZQStringList;

class CDbRepository {
public:
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // False when the record is cut.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    CZQString m_name;
    CZQString m_text;
    int16_t m_value = 0;
    uint8_t m_active = 1;
    uint8_t m_flag = 0;
    uint32_t m_loadState = 0;
    uint32_t m_number = 0xFFFFFFFFu;
    CZQString m_otherText;
};

class CDbRepositoryList {
public:
    // Appends and owns; false for null.
    bool AddDbRepository(CDbRepository* record);
    // 1-based; null out of range.
    CDbRepository* FetchDbRepositoryAt(uint32_t index) const;
    uint32_t GetCount() const { return static_cast<uint32_t>(m_items.size()); }
    void EmptyListAndDeleteContents() { m_items.clear(); }
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Empties the list first; false for a count of -1, a count the bytes
    // cannot hold, or a cut record.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

private:
    std::vector<std::unique_ptr<CDbRepository>> m_items;
};

// The names of the analyzer's checks, compared without regard to case.
class CMOXRDBMSAnalyzerOptions {
public:
    // Empties the list and puts in the thirteen checks of a standard analysis.
    static void InitOptionsListWithDefaults(CZQStringList& list);
    // Whether the list holds the forced repair (REINDEX).
    static bool IsAnyForceRepairOptionSet(const CZQStringList& list);
    // A default check, Checkdb or REINDEX.
    static bool IsValidAnalyzerOption(const CZQString& name);
};
