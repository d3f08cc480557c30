// Branch comparison results: one row per file or repository that exists in
// either of two branches, with the item as each branch has it and state bits;
// the owning list of rows with counts per state, and the row order used when
// the list keeps itself sorted.
#pragma once

#include <cstdint>
#include <memory>

#include "records/CMOXFileListObj.h"
#include "foundation/containers/LArray.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CRepositoryObj;
class CRepositoryFile;
class CMOXBranchTemplate;

class CMOXBranchDiffResultsObj {
public:
    // State bits.
    static constexpr uint32_t kStateRepository = 0x1;
    static constexpr uint32_t kStateChanged = 0x2;
    static constexpr uint32_t kStateMissing = 0x4;
    static constexpr uint32_t kStateRenamed = 0x8;
    static constexpr uint32_t kStateNoText1 = 0x10;
    static constexpr uint32_t kStateNoText2 = 0x20;
    static constexpr uint32_t kStateMoved = 0x80;
    static constexpr uint32_t kStateExcluded = 0x100;
    static constexpr uint32_t kStateMatched = 0x1000;
    // A row with none of these counts as identical.
    static constexpr uint32_t kDifferenceBits = kStateChanged | kStateMissing | kStateRenamed | kStateMoved | kStateExcluded;

    CMOXBranchDiffResultsObj();
    // A repository row; either repository may be null, either template too.
    CMOXBranchDiffResultsObj(const CRepositoryObj* repository1, const CRepositoryObj* repository2,
                             const CZQString& path1, const CZQString& path2, const CMOXBranchTemplate* template1,
                             const CMOXBranchTemplate* template2);
    // A file row with the given state bits; either file may be null.
    CMOXBranchDiffResultsObj(const CRepositoryFile* file1, const CRepositoryFile* file2, const CZQString& path1,
                             const CZQString& path2, uint32_t state);
    CMOXBranchDiffResultsObj(const CMOXBranchDiffResultsObj&) = delete;
    CMOXBranchDiffResultsObj& operator=(const CMOXBranchDiffResultsObj&) = delete;
    virtual ~CMOXBranchDiffResultsObj();

    // u32 state, u8 presence and item 1, u8 presence and item 2, two names.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    CMOXBranchDiffResultsObj* Clone() const;
    void CopyFrom(const CMOXBranchDiffResultsObj& other);

    bool IsRepositoryRow() const { return (m_state & kStateRepository) != 0; }
    bool IsMissingOrRemovedInBothBranches() const;

    const CMOXFileListObj* GetItem1() const { return m_item1.get(); }
    const CMOXFileListObj* GetItem2() const { return m_item2.get(); }
    // Take ownership; null removes.
    void SetItem1(CMOXFileListObj* item) { m_item1.reset(item); }
    void SetItem2(CMOXFileListObj* item) { m_item2.reset(item); }

    uint32_t m_state = 0;
    CZQString m_name1;
    CZQString m_name2;

private:
    std::unique_ptr<CMOXFileListObj> m_item1;
    std::unique_ptr<CMOXFileListObj> m_item2;
};

class CMOXBranchDiffResultsListComparator : public LComparator {
public:
    // Rows without an item in branch 1 first; repository rows before file
    // rows; then record ids and parent ids of the items.
    static int32_t CompareRows(const CMOXBranchDiffResultsObj* a, const CMOXBranchDiffResultsObj* b);
    int32_t Compare(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    // The key is a row pointer.
    int32_t CompareToKey(const void* item, uint32_t size, const void* key) const override;
};

// Owning list of rows, growing 500 at a time.
class CMOXBranchDiffResultsList : public CVRGrowList {
public:
    CMOXBranchDiffResultsList();
    CMOXBranchDiffResultsList(const CMOXBranchDiffResultsList&) = delete;
    CMOXBranchDiffResultsList& operator=(const CMOXBranchDiffResultsList&) = delete;
    ~CMOXBranchDiffResultsList() override;

    // Keeps the rows in the comparator's order from now on.
    void KeepSorted();

    bool AddMOXBranchDiffResultsObjToList(CMOXBranchDiffResultsObj* row);
    CMOXBranchDiffResultsObj* FetchMOXBranchDiffResultsObjAt(uint32_t index) const;
    // Moves every row of other to the end of this list.
    bool AppendResultsList(CMOXBranchDiffResultsList* other);
    // The row of this list that stands for the same item, or null.
    CMOXBranchDiffResultsObj* FindMatchingResultsObj(const CMOXBranchDiffResultsObj& row) const;
    uint32_t GetFileCounts(bool skipRemoved, uint32_t& identical, uint32_t& changed, uint32_t& missing,
                           uint32_t& renamed, uint32_t& moved, uint32_t& excluded) const;
    uint32_t GetRepoCount(bool skipRemoved) const;

    // i32 count (-1: no list), rows.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    static bool WriteToReqBuffer(const CMOXBranchDiffResultsList* list, CZQReqBuffer& buffer);
    // Count -1 gives false; rows read are appended.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    CMOXBranchDiffResultsList* Clone() const;
    void EmptyListAndDeleteContents();
};
