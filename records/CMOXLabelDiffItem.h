// One file of a comparison of two labels (its branch and path, its version
// in each label, how it differs, its type and branch file id) and the owning
// list that carries such items, ordered by branch file id.
#pragma once

#include <cstdint>

#include "foundation/containers/USortedList.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

// Wire form: i16 kind, strings branch, file path, first version, second
// version, u32 branch file id, i16 file type. The two in-memory values stay
// off the wire.
class CMOXLabelDiffItem {
public:
    enum : int16_t { kIdentical = 1, kMissing = 2, kVersion = 3 };

    CMOXLabelDiffItem() = default;
    CMOXLabelDiffItem(const CMOXLabelDiffItem&) = delete;
    CMOXLabelDiffItem& operator=(const CMOXLabelDiffItem&) = delete;
    virtual ~CMOXLabelDiffItem();

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    // Copies the wire fields only.
    CMOXLabelDiffItem* Clone() const;
    void CopyFrom(const CMOXLabelDiffItem& other);
    // "Identical", "Missing", "Version", else "Unknown".
    const CZQString& GetDiffText() const;

    int16_t m_kind = 0;
    CZQString m_branch;
    CZQString m_filePath;
    CZQString m_firstVersion;
    CZQString m_secondVersion;
    uint32_t m_branchFileID = 0xFFFFFFFFu;
    int16_t m_fileType = 0;
    uint32_t m_firstValue = 0xFFFFFFFFu;
    uint32_t m_secondValue = 0xFFFFFFFFu;
};

// Owns its items. Wire form: i32 count (-1: no list), then the items in list
// order; the reader keeps the wire order.
class CMOXLabelDiffItemList : public USortedList {
public:
    CMOXLabelDiffItemList();
    CMOXLabelDiffItemList(const CMOXLabelDiffItemList&) = delete;
    CMOXLabelDiffItemList& operator=(const CMOXLabelDiffItemList&) = delete;
    ~CMOXLabelDiffItemList() override;

    // By branch file id (unsigned); with the alternative order by the second
    // in-memory value, then the first.
    CompareResult Compare(void* a, void* b) const override;
    uint16_t GetGrowSize() const override;

    void EmptyListAndDeleteContents();
    // A new empty item and a new empty list (the caller owns them).
    CMOXLabelDiffItem* NewItemToTrack();
    CMOXLabelDiffItemList* NewItemToTrackList() const;
    // Takes ownership; sorted inserts after equal items.
    bool AddCMLabelDiffItemToList(CMOXLabelDiffItem* item, bool sorted);
    CMOXLabelDiffItem* FetchMOXLabelDiffItemAt(uint32_t index) const;
    void CopyFrom(const CMOXLabelDiffItemList& other);
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    static bool WriteToReqBuffer(const CMOXLabelDiffItemList* list, CZQReqBuffer& buffer);
    // Empties the list; -1 gives false.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    // Appends clones of the other list's items.
    void MergeFrom(const CMOXLabelDiffItemList& other, bool sort);
    // Moves the other list's items onto the end (the other list is left
    // empty and usable).
    void StealFrom(CMOXLabelDiffItemList& other, bool sort);
    // Counts kinds 2, 3 and 1; returns the number of items walked.
    uint32_t GetFileCounts(uint32_t& missing, uint32_t& different, uint32_t& identical) const;
    uint32_t GetLastBranchFileIDInList() const;
    // Keys: 1 kind, 2 path, 3 branch, 4 and 5 the versions (ignoring case),
    // 6 and 7 the in-memory values, 8 branch file id.
    static CompareResult CompareItemsBy(int key, const CMOXLabelDiffItem& a, const CMOXLabelDiffItem& b);

    bool m_alternativeOrder = false;
};
