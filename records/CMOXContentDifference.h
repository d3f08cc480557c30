// How one version of a text file differs from another, as line blocks
// (added, modified, removed), and the comparisons the server sends with a
// version difference or a code review file.
//
// Wire forms: a block is its i32 line offset and i32 line count (a modified
// block adds i32 new lines); a block list is a u32 count, then per block its
// i16 type and fields; a content difference is its i16 kind, the block list,
// u32 first and u32 second version numbers; a content-difference list is a
// u32 count and the records.
#pragma once

#include <cstdint>

#include "foundation/containers/USortedList.h"
#include "foundation/text/CZQString.h"
#include "records/CMOXGenerateEdScript.h"

class CZQReqBuffer;
class CMOXEdScriptParser;

// One block; offsets count lines of the older file from 1.
class CMOXDifferenceBlock {
public:
    enum : int16_t { kAdded = 1, kModified = 2, kRemoved = 3 };

    virtual ~CMOXDifferenceBlock() = default;
    // A new empty block of the type; null for any other type.
    static CMOXDifferenceBlock* ConstructBlockOfType(int16_t type);
    // A new block for the parser's next command; null when the script is
    // finished or the parser failed.
    static CMOXDifferenceBlock* NextDifferenceBlock(CMOXEdScriptParser& parser);

    int16_t GetBlockType() const { return m_type; }
    int32_t GetOffset() const { return m_offset; }
    int32_t GetLineCount() const { return m_count; }
    void SetLineCount(int32_t count) { m_count = count; }
    // Lines in the newer file.
    virtual int32_t GetLineCountAfter() const = 0;
    // Change in line numbering past this block.
    virtual int32_t GetLineOffset() const = 0;
    // Whether a line at the block's own offset lies after it.
    virtual bool InclusiveOffset() const { return true; }
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    virtual void WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;

protected:
    CMOXDifferenceBlock(int16_t type, int32_t offset, int32_t count) : m_type(type), m_offset(offset), m_count(count) {}

    int16_t m_type;
    int32_t m_offset;
    int32_t m_count;
};

class CMOXAddedBlock : public CMOXDifferenceBlock {
public:
    CMOXAddedBlock(int32_t offset = -1, int32_t count = -1) : CMOXDifferenceBlock(kAdded, offset, count) {}
    int32_t GetLineCountAfter() const override { return m_count; }
    int32_t GetLineOffset() const override { return m_count; }
};

class CMOXRemovedBlock : public CMOXDifferenceBlock {
public:
    CMOXRemovedBlock(int32_t offset = -1, int32_t count = -1) : CMOXDifferenceBlock(kRemoved, offset, count) {}
    int32_t GetLineCountAfter() const override { return 0; }
    int32_t GetLineOffset() const override { return -m_count; }
};

// count old lines replaced by newLines lines.
class CMOXModifiedBlock : public CMOXDifferenceBlock {
public:
    CMOXModifiedBlock(int32_t offset = -1, int32_t count = -1, int32_t newLines = 0)
        : CMOXDifferenceBlock(kModified, offset, count), m_newLines(newLines) {}
    int32_t GetNewLines() const { return m_newLines; }
    int32_t GetLineCountAfter() const override { return m_newLines; }
    int32_t GetLineOffset() const override { return m_newLines - m_count; }
    bool InclusiveOffset() const override { return false; }
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    void WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;

private:
    int32_t m_newLines;
};

// Owning list of blocks by line offset (signed).
class CMOXDifferenceList : public USortedList {
public:
    // The smallest entry on the wire: a type alone (an unknown one has no
    // fields).
    static constexpr uint32_t kMinEntryWireSize = 2;

    CMOXDifferenceList() = default;
    CMOXDifferenceList(const CMOXDifferenceList&) = delete;
    CMOXDifferenceList& operator=(const CMOXDifferenceList&) = delete;
    ~CMOXDifferenceList() override;

    CompareResult Compare(void* a, void* b) const override;
    // False for null; else inserted at its place and owned.
    bool AddDifferenceBlock(CMOXDifferenceBlock* block);
    // 1-based; null out of range.
    CMOXDifferenceBlock* FetchDifferenceBlockAt(uint32_t index) const;
    // Every block of the parser until it gives none; blocks are ordered once
    // at the end, so a long script costs no repeated shifting.
    void AddEdScriptParserResults(CMOXEdScriptParser& parser);
    // The shift of an older-file line number into the newer file.
    int32_t GetLineCountOffset(int32_t line) const;
    void EmptyListAndDeleteContents();
    // Empties the list first. An entry of an unknown type is skipped without
    // reading further fields for it. False when the blocks did not read
    // completely.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
};

// One comparison between two versions.
class CMOXContentDifference {
public:
    enum : int16_t { kScope = 1, kInReview = 2, kOutsideReview = 3 };
    // Kind, an empty block count and the two version numbers.
    static constexpr uint32_t kMinWireSize = 2 + 4 + 4 + 4;

    CMOXContentDifference() = default;
    CMOXContentDifference(int16_t kind, uint32_t first, uint32_t second)
        : m_kind(kind), m_firstVersion(first), m_secondVersion(second) {}
    virtual ~CMOXContentDifference() = default;
    CMOXContentDifference(const CMOXContentDifference&) = delete;
    CMOXContentDifference& operator=(const CMOXContentDifference&) = delete;

    // Kind 1 first; then by first, then second version number (unsigned).
    static CompareResult Compare(const CMOXContentDifference& a, const CMOXContentDifference& b);
    // Replaces the blocks with the comparison of two local files through an ed
    // script that the diff program writes into a new temporary file of folder
    // (made exclusively, removed on every path). A program still running after
    // limitSeconds is killed. False when the script could not be made or
    // parsed; the blocks read before a parser error stay.
    bool BuildFromFiles(
        const CZQString& firstPath, const CZQString& secondPath, const CZQString& folder,
        const structEdScriptGenOptions& options, CZQString* errorText = nullptr,
        const CZQString& diffProgram = CZQString(CMOXGenerateEdScript::kSearchPathDiffProgram),
        int limitSeconds = 60);
    // Drops the blocks held before reading.
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;

    int16_t m_kind = 0;
    CMOXDifferenceList m_blocks;
    uint32_t m_firstVersion = 0;
    uint32_t m_secondVersion = 0;
};

// Owning list of comparisons in Compare's order; equal records are never
// both kept. The repository path and the show-outside-review flag stay on
// the client.
class CMOXContentDifferenceList : public USortedList {
public:
    CMOXContentDifferenceList() = default;
    CMOXContentDifferenceList(const CMOXContentDifferenceList&) = delete;
    CMOXContentDifferenceList& operator=(const CMOXContentDifferenceList&) = delete;
    ~CMOXContentDifferenceList() override;

    CompareResult Compare(void* a, void* b) const override;
    // False (not added, still the caller's) for null or when an equal record
    // is listed; else added and owned.
    bool AddContentDifference(CMOXContentDifference* record);
    CMOXContentDifference* FetchContentDifferenceAt(uint32_t index) const;
    uint32_t GetIgnoredBlockCount() const;
    // The first record when it is of kind 1, else null.
    CMOXContentDifference* GetScopeDifference() const;
    bool GetScopeVersions(uint32_t& first, uint32_t& second) const;
    // Whether a block of the scope difference needs a reviewer's attention:
    // always with one record; else when a record of versions in the review
    // (or, while they are shown, outside it) overlaps the block's lines.
    bool IsAttentionBlock(const CMOXDifferenceBlock* block) const;
    void EmptyListAndDeleteContents();
    // Empties the list first; a record equal to a listed one is dropped.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;

    CZQString m_repositoryPath;
    bool m_showOutsideReview = false;
};
