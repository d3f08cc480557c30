// The files a find-in-files search found but has not returned yet: one small
// record per file, kept by the client and sent back unchanged to fetch the
// next page of results.
#pragma once

#include <cstdint>

#include "records/MOXOwnedRowArray.h"

class CZQReqBuffer;

class CMOXFindInFilesUnprocessedMatch {
public:
    CMOXFindInFilesUnprocessedMatch() = default;
    CMOXFindInFilesUnprocessedMatch(const CMOXFindInFilesUnprocessedMatch&) = delete;
    CMOXFindInFilesUnprocessedMatch& operator=(const CMOXFindInFilesUnprocessedMatch&) = delete;
    virtual ~CMOXFindInFilesUnprocessedMatch();

    // i32 relevance, u32 branch file id, u32 version, u8 processed (13 bytes).
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    CMOXFindInFilesUnprocessedMatch* Clone() const;
    void CopyFrom(const CMOXFindInFilesUnprocessedMatch& other);

    int32_t m_relevance = -1;
    uint32_t m_branchFileId = 0;
    uint32_t m_version = 0;
    uint8_t m_processed = 0;
};

// Orders the list's matches by branch file id as unsigned numbers; the key
// of a lookup is a u32 branch file id.
class CMOXFindInFilesUnprocessedMatchListComparator : public LComparator {
public:
    int32_t Compare(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    bool IsEqualTo(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const override;
    int32_t CompareToKey(const void* item, uint32_t size, const void* key) const override;
    bool IsEqualToKey(const void* item, uint32_t size, const void* key) const override;
};

class CMOXFindInFilesUnprocessedMatchList : public MOXOwnedRowArray<CMOXFindInFilesUnprocessedMatch> {
public:
    static constexpr uint32_t kWireSize = 13;

    ~CMOXFindInFilesUnprocessedMatchList() override;
    bool AddMOXFindInFilesUnprocessedMatch(CMOXFindInFilesUnprocessedMatch* match) { return AppendRow(match); }
    CMOXFindInFilesUnprocessedMatch* FetchMOXFindInFilesUnprocessedMatchAt(uint32_t index) const {
        return RowAt(index);
    }
    void EmptyListAndDeleteContents() { DeleteRows(); }
    // i32 count, then the matches.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends; the count -1 gives false and adds nothing.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    void CopyFrom(const CMOXFindInFilesUnprocessedMatchList& other);
    CMOXFindInFilesUnprocessedMatchList* Clone() const;
    // Orders by ascending branch file id (unsigned); the list then counts as
    // sorted until the next match is added.
    void SortOnBranchFileID();
    // The first match with the id (a binary search while the list counts as
    // sorted, else a scan); null for none.
    CMOXFindInFilesUnprocessedMatch* FindByBranchFileID(uint32_t id) const;
};
