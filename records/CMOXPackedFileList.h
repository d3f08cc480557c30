// CMOXPackedFileList: a file listing kept in its wire form, its rows read one
// at a time into a row the caller keeps. A recursive listing of 100,000 files
// then costs its wire bytes and four bytes a row (a listing received into a
// file: a window of its bytes and four bytes a 64 rows), not a heap row with
// a heap string per field; a walk that looks at each row once decodes each
// once, into the same row. CMOXFileList holds the listing as rows for those
// that sort, merge or keep them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/wire/CZQReqBuffer.h"

class CMOXFileList;
class CZQSpooledBody;
class CMOXFileListObj;
class CZQString;

class CMOXPackedFileList {
public:
    CMOXPackedFileList();
    CMOXPackedFileList(const CMOXPackedFileList&) = delete;
    CMOXPackedFileList& operator=(const CMOXPackedFileList&) = delete;
    ~CMOXPackedFileList();

    // Reads a list's wire form as CMOXFileList::ReadFromReqBuffer does (the
    // same rows, however the bytes end): false for a negative count, which
    // reads nothing more. The buffer's cursor ends after the rows; the rows'
    // bytes are copied.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    // The same in two steps, for a message that reads fields after the list:
    // Index reads the rows' positions; KeepBytesOf, called with the same
    // buffer unchanged once the message is read, copies their bytes or takes
    // the buffer's storage where it may be taken. Rows are read only after it.
    bool Index(CZQReqBuffer& buffer);
    void KeepBytesOf(CZQReqBuffer& buffer);
    // For a message received into a spooled body (too long to hold): buffer
    // holds the body's first bytes, its cursor at the list; the rows stay in
    // body and are read from there a window at a time (every position is the
    // same in buffer and body). False for a negative count. end receives
    // where the rows end in body.
    bool IndexSpooled(CZQReqBuffer& buffer, std::shared_ptr<CZQSpooledBody> body, uint64_t& end);
    bool IsSpooled() const { return m_spool != nullptr; }
    // After IndexSpooled gave false: the body could not be read (or a window
    // of it held), which is no list at all.
    bool ReadFailed() const { return m_readFailed; }
    // Packs a list's rows (through their wire form).
    void Pack(const CMOXFileList& list);
    // The list of rows, as CMOXFileList::ReadFromReqBuffer reads them.
    std::unique_ptr<CMOXFileList> Unpack() const;
    // The wire form of a list: i32 count, u8 case flag, rows.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;

    uint32_t GetCount() const { return m_spool ? m_spoolCount : static_cast<uint32_t>(m_offsets.size()); }
    bool IsCaseSensitive() const { return m_caseSensitive; }
    // Reads row index (1-based) into row, every member of it; false (row
    // unchanged) out of range, or when a spooled body cannot be read back.
    bool FetchAt(uint32_t index, CMOXFileListObj& row) const;
    // The same, the row's texts borrowed from texts (see
    // CMOXFileListObj::ReadMembersBorrowing).
    bool FetchAt(uint32_t index, CMOXFileListObj& row, std::vector<char>& texts) const;
    // A row's flag word and repository path without reading the rest of it;
    // 0 and empty out of range.
    uint32_t FlagsAt(uint32_t index) const;
    bool RepositoryPathAt(uint32_t index, CZQString& path) const;
    bool IsRepositoryAt(uint32_t index) const;
    // A row's size as FetchAt would read it (0 out of range).
    int64_t SizeAt(uint32_t index) const;
    // The file rows (not repositories) and the sum of their sizes, as
    // IsRepositoryAt and SizeAt give them; counted as the rows were indexed.
    // The sum stops at INT64_MAX and a negative size adds nothing
    // (ZQAddByteCount).
    void CountFiles(uint32_t& files, int64_t& bytes) const;
    // Drops every row (1-based index) for which drop says so, keeping the
    // others' order; one pass however many go.
    void RemoveRows(const std::function<bool(uint32_t index)>& drop);

private:
    // The kept bytes with the cursor at row index (1-based, in range); null
    // when a spooled body cannot be read back.
    CZQReqBuffer* At(uint32_t index) const;
    // The same for a spooled body, the row not found in order.
    CZQReqBuffer* SpooledAt(uint32_t index) const;
    // Spooled: m_bytes becomes the header and the body's bytes from at, up to
    // length of them and not past until; false when they cannot be read.
    bool LoadWindow(uint64_t at, uint32_t length, uint64_t until) const;
    void Forget();
    bool Fetch(uint32_t index, CMOXFileListObj& row, std::vector<char>* texts) const;
    // Spooled rows' positions: every kMarkEvery-th row's offset is kept; the
    // rows between are found by passing over those before them from the
    // mark, or from the last row read (the next row starts where a row read
    // ended).
    void AddSpooledRow(uint32_t offset, uint32_t length);
    uint32_t SpooledOffset(uint32_t index) const;  // 1-based, after removals
    // Where the spooled row that starts at offset ends; false when the body
    // cannot be read back.
    bool SpooledRowEnd(uint32_t offset, uint32_t& end) const;
    // Spooled: m_bytes holds the row that starts at offset, its cursor there.
    bool HoldRowAt(uint32_t offset) const;
    // Whether the window m_bytes holds holds that row.
    bool Holds(uint32_t offset) const;
    // The rows' flags and sizes, as indexed.
    void Count(uint32_t flags, int64_t size);

    // The frame's header (its flags say how strings are encoded) followed by
    // the rows' bytes; reads move its cursor, so one listing is read by one
    // thread at a time.
    mutable CZQReqBuffer m_bytes;
    // Where each row starts in m_bytes (after Index: in the read buffer);
    // unused for a spooled body.
    std::vector<uint32_t> m_offsets;
    // After Index: the rows' bytes in the read buffer.
    uint32_t m_start = 0;
    uint32_t m_end = 0;
    bool m_caseSensitive = false;
    // The frame's strings are UTF-8 (as its header says).
    bool m_utf8 = false;

    // Spooled: the body the rows are in, its header, the window of it that
    // m_bytes holds (from m_windowAt, m_windowLength bytes) and the longest
    // row, so that a window that holds a row's start and that many bytes
    // after it (or the rows' end) holds the row. Offsets and m_end are
    // positions in the body.
    std::shared_ptr<CZQSpooledBody> m_spool;
    uint8_t m_header[CZQReqBuffer::kHeaderSize] = {};
    mutable uint64_t m_windowAt = 0;
    mutable uint32_t m_windowLength = 0;
    uint32_t m_longestRow = 0;
    bool m_strict = false;
    static constexpr uint32_t kMarkEvery = 64;
    static constexpr uint32_t kNoRow = 0xFFFFFFFFu;
    std::vector<uint32_t> m_marks;
    // After RemoveRows dropped some: the physical rows kept, in order.
    std::vector<uint32_t> m_kept;
    uint32_t m_spoolCount = 0;
    // The physical row asked for last, where it starts, and where it ends
    // (m_lastEnd 0: not known yet).
    mutable uint32_t m_lastRow = kNoRow;
    mutable uint32_t m_lastOffset = 0;
    mutable uint32_t m_lastEnd = 0;
    bool m_readFailed = false;
    // The file rows and their sizes as indexed (m_counted false: rows were
    // removed since, and they are counted again when asked for).
    uint32_t m_files = 0;
    int64_t m_fileBytes = 0;
    bool m_counted = true;
};
