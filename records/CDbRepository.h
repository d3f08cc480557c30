// A mainline database record as the server reports it (name and state), its
// owning list, and the database analyzer's checks.
// Wire form of a record: the base record (u32 record id, u8 modified, u8
// deleted), string name, string second text, i16 list order, u8 active, u8
// second flag, u32 load state (0 loaded, 6 load pending, else failed), u32
// value, string third text. The list: i32 count (-1: no list), the records.
#pragma once

#include <cstdint>
#include "foundation/containers/LArray.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CZQStringList;

class CDbRepository : public CItemWithDBRecordId {
public:
    // Bytes of the smallest record on the wire (empty texts).
    static constexpr uint32_t kMinWireSize = kBaseWireSize + 3 * 4 + 2 + 1 + 1 + 4 + 4;

    // A new heap copy (base record included) that the caller owns.
    CDbRepository* Clone() const;
    // Takes every field of other, base record included.
    void CopyFrom(const CDbRepository& other);

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    // False when the record is cut.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    CZQString m_name;
    CZQString m_text;
    // The database's place in the server's list.
    int16_t m_listOrder = 0;
    uint8_t m_active = 1;
    uint8_t m_flag = 0;
    uint32_t m_loadState = 0;
    uint32_t m_number = 0xFFFFFFFFu;
    CZQString m_otherText;
};

// Orders by list order, the highest first; 0 when either record is missing.
// Called with pointers to two list items (CDbRepository*).
class CDbRepositoryListOrderComparator : public LComparator {
public:
    int32_t Compare(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    bool IsEqualTo(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    // One process-wide instance; never deleted.
    static CDbRepositoryListOrderComparator* GetComparator();
};

// Orders by name ignoring case (CompareStrings); 0 when either is missing.
class CDbRepositoryListNameComparator : public LComparator {
public:
    int32_t Compare(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    bool IsEqualTo(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    static CDbRepositoryListNameComparator* GetComparator();
};

// Owns its records (1-based); created without a comparator of its own.
class CDbRepositoryList : public LList {
public:
    CDbRepositoryList() = default;
    ~CDbRepositoryList() override;

    // Appends and owns; false for null.
    bool AddDbRepository(CDbRepository* record) { return AddDbRepositoryToList(record, true); }
    // Owns the record. append: at the end; otherwise after the last record
    // whose list order is not above its own (first when there is none), so
    // that a list built this way stays in ascending list order. False for
    // null.
    bool AddDbRepositoryToList(CDbRepository* record, bool append);
    // 1-based; null out of range.
    CDbRepository* FetchDbRepositoryAt(uint32_t index) const;
    void EmptyListAndDeleteContents();
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // The list's form, or for no list (null) the count -1 alone.
    static bool WriteToReqBuffer(const CDbRepositoryList* list, CZQReqBuffer& buffer);
    // Appends the records read after those held. False (the list as it was)
    // for a count of -1, a count the bytes cannot hold, or a cut record.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    // The highest list order first.
    void SortByListOrder();
    // Ascending names, ignoring case.
    void SortByName();

private:
    // Sorts with a shared comparator, which the list never owns.
    void SortWith(LComparator* comparator);
};

// One check or repair of the database analyzer: the text shown beside its
// box and the option name sent to the server.
struct RDBMSAnalyzerOptionEntry {
    char displayText[70];
    char optionName[30];
};

extern const RDBMSAnalyzerOptionEntry listDynamicAnalyzeOnlyOptions[];
extern const int32_t kNumDynamicAnalyzeOnlyOptions;
extern const RDBMSAnalyzerOptionEntry listDynamicAnalyzeAndRepairOptions[];
extern const int32_t kNumDynamicAnalyzeAndRepairOptions;
extern const RDBMSAnalyzerOptionEntry listDynamicRepairOnlyOptions[];
extern const int32_t kNumDynamicRepairOnlyOptions;

// The names of the analyzer's checks, compared without regard to case.
class CMOXRDBMSAnalyzerOptions {
public:
    // Empties the list and puts in the thirteen checks of a standard analysis.
    static void InitOptionsListWithDefaults(CZQStringList& list);
    // Whether the list holds the forced repair (REINDEX).
    static bool IsAnyForceRepairOptionSet(const CZQStringList& list);
    // Whether the list holds a check (an analyze-and-repair one or Checkdb).
    static bool IsAnyAnalyzeOptionSet(const CZQStringList& list);
    // One of the fifteen option names.
    static bool IsValidAnalyzerOption(const CZQString& name);
};
