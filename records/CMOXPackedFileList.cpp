#include "records/CMOXPackedFileList.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/containers/ZQByteTotal.h"
#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQSpooledBody.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXWireLists.h"

CMOXPackedFileList::CMOXPackedFileList() = default;

CMOXPackedFileList::~CMOXPackedFileList() = default;

namespace {
// Bytes of a spooled body read at a time.
const uint32_t kWindow = 256u * 1024u;
}  // namespace

void CMOXPackedFileList::Forget() {
    m_offsets.clear();
    m_bytes.ClearBuffer();
    m_start = m_end = 0;
    m_spool.reset();
    m_windowAt = 0;
    m_windowLength = 0;
    m_longestRow = 0;
    m_readFailed = false;
    m_marks.clear();
    m_marks.shrink_to_fit();
    m_kept.clear();
    m_spoolCount = 0;
    m_lastRow = kNoRow;
    m_lastEnd = 0;
    m_files = 0;
    m_fileBytes = 0;
    m_counted = true;
    m_utf8 = false;
}

inline void CMOXPackedFileList::Count(uint32_t flags, int64_t size) {
    if (flags & CMOXFileListObj::kFlagRepository) return;
    ++m_files;
    m_fileBytes = ZQAddByteCount(m_fileBytes, size);
}

void CMOXPackedFileList::CountFiles(uint32_t& files, int64_t& bytes) const {
    if (m_counted) {
        files = m_files;
        bytes = m_fileBytes;
        return;
    }
    files = 0;
    bytes = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        if (IsRepositoryAt(i)) continue;
        ++files;
        bytes = ZQAddByteCount(bytes, SizeAt(i));
    }
}

bool CMOXPackedFileList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    const bool listed = Index(buffer);
    const bool mayBeTaken = buffer.StorageMayBeTaken();
    buffer.SetStorageMayBeTaken(false);
    KeepBytesOf(buffer);
    buffer.SetStorageMayBeTaken(mayBeTaken);
    return listed;
}

bool CMOXPackedFileList::Index(CZQReqBuffer& buffer) {
    Forget();
    int count = 0;
    buffer.GetDetail(&count);
    if (count < 0) return false;
    unsigned char caseSensitive = 0;
    buffer.GetDetail(&caseSensitive);
    m_caseSensitive = caseSensitive != 0;
    m_utf8 = buffer.IsUTF8Encoded();
    const uint32_t n = static_cast<uint32_t>(count);
    m_start = buffer.GetCursor();
    m_offsets.reserve(MOXWire::BoundCount(buffer, n, CMOXFileListObj::kMinWireSize));
    // The rows are passed over as CMOXFileList reads them
    // (MOXWire::ReadItemsUntilExhausted), to find where each begins and where
    // the last ends. A row's reading depends only on its bytes and on how
    // many follow (every member is assigned, however it reads), so reading it
    // from the kept bytes, which end where the last row's reading ended,
    // gives the row the list would hold.
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t before = buffer.GetCursor();
        if (buffer.GetRemaining() == 0) break;
        uint32_t flags;
        int64_t size;
        CMOXFileListObj::SkipMembersInReqBuffer(buffer, flags, size);
        m_offsets.push_back(before);
        Count(flags, size);
        if (buffer.GetCursor() == before) break;
    }
    m_end = buffer.GetCursor();
    return true;
}

void CMOXPackedFileList::KeepBytesOf(CZQReqBuffer& buffer) {
    if (m_spool) return;
    if (m_end <= m_start) {
        Forget();
        return;
    }
    if (buffer.StorageMayBeTaken()) {
        // The whole frame is kept; the rows stay where they are in it.
        m_bytes.TakeStorage(buffer);
        return;
    }
    const uint32_t length = m_end - m_start;
    CZQBuffer block(CZQReqBuffer::kHeaderSize + length);
    std::memcpy(block.GetData(), buffer.GetData(), CZQReqBuffer::kHeaderSize);
    std::memcpy(block.GetData() + CZQReqBuffer::kHeaderSize, buffer.GetData() + m_start, length);
    m_bytes.AdoptBuffer(block);
    m_bytes.SetStrict(buffer.IsStrict());
    for (uint32_t& offset : m_offsets) offset = offset - m_start + CZQReqBuffer::kHeaderSize;
}

bool CMOXPackedFileList::IndexSpooled(CZQReqBuffer& buffer, std::shared_ptr<CZQSpooledBody> body, uint64_t& end) {
    Forget();
    end = buffer.GetCursor();
    int count = 0;
    buffer.GetDetail(&count);
    if (count < 0) {
        end = buffer.GetCursor();
        return false;
    }
    unsigned char caseSensitive = 0;
    buffer.GetDetail(&caseSensitive);
    m_caseSensitive = caseSensitive != 0;
    m_utf8 = buffer.IsUTF8Encoded();
    std::memcpy(m_header, buffer.GetData(), CZQReqBuffer::kHeaderSize);
    m_strict = buffer.IsStrict();
    m_spool = std::move(body);
    const uint64_t total = m_spool->GetLength();
    uint64_t at = buffer.GetCursor();
    m_start = static_cast<uint32_t>(at);
    const uint32_t n = static_cast<uint32_t>(count);
    const uint64_t bound = at < total ? (total - at) / CMOXFileListObj::kMinWireSize + 1 : 1;
    m_marks.reserve(std::min<uint64_t>(n, bound) / kMarkEvery + 1);
    // The rows are passed over as Index does over a body held whole (its
    // end is the body's end), a window at a time. A window that ends before
    // the body is read strictly: a row that would need bytes past it throws,
    // and is passed over again from a window that starts with it (twice as
    // long when it already did). Where the window reaches the body's end the
    // reading is the lenient one of a whole body.
    uint32_t window = kWindow;
    bool loaded = false;
    for (uint32_t i = 0; i < n; ++i) {
        if (at >= total) break;
        if (loaded && at >= m_windowAt && at < m_windowAt + m_windowLength) {
            // A row whole in the window is passed over straight from its
            // bytes; one the window cuts, or with custom field values, below.
            const uint32_t from = static_cast<uint32_t>(at - m_windowAt);
            uint32_t flags;
            int64_t size;
            const uint32_t length = CMOXFileListObj::WholeRowLength(
                m_bytes.GetData() + CZQReqBuffer::kHeaderSize + from, m_windowLength - from, flags, size);
            if (length != 0) {
                AddSpooledRow(static_cast<uint32_t>(at), length);
                Count(flags, size);
                at += length;
                continue;
            }
        }
        uint64_t rowEnd = at;
        uint32_t flags = 0;
        int64_t size = 0;
        while (true) {
            if (!loaded || at < m_windowAt || at >= m_windowAt + m_windowLength) {
                if (!LoadWindow(at, window, total)) {
                    Forget();
                    m_readFailed = true;
                    return false;
                }
                loaded = true;
            }
            const bool reachesEnd = m_windowAt + m_windowLength >= total;
            m_bytes.SetStrict(!reachesEnd);
            m_bytes.SetCursor(static_cast<uint32_t>(CZQReqBuffer::kHeaderSize + (at - m_windowAt)));
            bool whole = true;
            try {
                CMOXFileListObj::SkipMembersInReqBuffer(m_bytes, flags, size);
            } catch (int) {
                if (reachesEnd) throw;
                whole = false;
            }
            if (whole) {
                rowEnd = m_windowAt + (m_bytes.GetCursor() - CZQReqBuffer::kHeaderSize);
                break;
            }
            if (at == m_windowAt) window = window > 0x40000000u ? 0x80000000u : window * 2;
            loaded = false;
        }
        AddSpooledRow(static_cast<uint32_t>(at), static_cast<uint32_t>(rowEnd - at));
        Count(flags, size);
        if (rowEnd == at) break;
        at = rowEnd;
    }
    m_end = static_cast<uint32_t>(at);
    end = at;
    m_bytes.SetStrict(m_strict);
    m_marks.shrink_to_fit();
    if (m_spoolCount == 0) {
        m_spool.reset();
        m_bytes.ClearBuffer();
    }
    return true;
}

bool CMOXPackedFileList::LoadWindow(uint64_t at, uint32_t length, uint64_t until) const {
    const uint64_t left = until > at ? until - at : 0;
    const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(length, left));
    if (n > CZQReqBuffer::kMaxSize - CZQReqBuffer::kHeaderSize) return false;
    const uint32_t size = CZQReqBuffer::kHeaderSize + n;
    if (m_windowLength && m_bytes.GetAllocatedLength() == size && m_bytes.GetLength() == size) {
        // A window as long as the last: read over it.
        m_windowLength = 0;
        if (m_spool->ReadAt(at, m_bytes.GetData() + CZQReqBuffer::kHeaderSize, n) != n) return false;
        m_windowAt = at;
        m_windowLength = n;
        return true;
    }
    CZQBuffer block;
    try {
        block.ReAlloc(CZQReqBuffer::kHeaderSize + n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::memcpy(block.GetData(), m_header, CZQReqBuffer::kHeaderSize);
    if (m_spool->ReadAt(at, block.GetData() + CZQReqBuffer::kHeaderSize, n) != n) return false;
    m_bytes.AdoptBuffer(block);
    m_bytes.SetStrict(m_strict);
    m_windowAt = at;
    m_windowLength = n;
    return true;
}

void CMOXPackedFileList::Pack(const CMOXFileList& list) {
    CZQReqBuffer buffer;
    list.WriteToReqBuffer(buffer);
    buffer.ResetCursor();
    ReadFromReqBuffer(buffer);
}

std::unique_ptr<CMOXFileList> CMOXPackedFileList::Unpack() const {
    std::unique_ptr<CMOXFileList> list(new CMOXFileList(m_caseSensitive));
    list->EnsureSpaceForAdditionalItems(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        auto row = std::make_unique<CMOXFileListObj>();
        FetchAt(i, *row);
        list->AddMOXFileListObjToList(row.release(), false, false);
    }
    return list;
}

bool CMOXPackedFileList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    // Each row is written as a row read from these bytes writes itself, in
    // the target's encoding.
    buffer += static_cast<int>(GetCount());
    buffer += static_cast<unsigned char>(m_caseSensitive ? 1 : 0);
    CMOXFileListObj row;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        FetchAt(i, row);
        row.WriteMembersToReqBuffer(buffer);
    }
    return true;
}

void CMOXPackedFileList::AddSpooledRow(uint32_t offset, uint32_t length) {
    if (m_spoolCount % kMarkEvery == 0) m_marks.push_back(offset);
    ++m_spoolCount;
    m_longestRow = std::max(m_longestRow, length);
}

inline bool CMOXPackedFileList::Holds(uint32_t offset) const {
    // The row lies within the longest row's length from its start, and
    // never past the rows: a window that holds that much after a row's start
    // (a window's worth of rows start before it must be read again) holds it.
    const uint64_t windowEnd = m_windowAt + m_windowLength;
    return m_windowLength != 0 && offset >= m_windowAt && offset < windowEnd &&
           (uint64_t(offset) + m_longestRow <= windowEnd || windowEnd >= m_end);
}

bool CMOXPackedFileList::HoldRowAt(uint32_t offset) const {
    if (!Holds(offset) && !LoadWindow(offset, kWindow + m_longestRow, m_end)) {
        // A body that cannot be read back has no rows to give.
        m_windowLength = 0;
        return false;
    }
    m_bytes.SetCursor(static_cast<uint32_t>(CZQReqBuffer::kHeaderSize + (offset - m_windowAt)));
    return true;
}

bool CMOXPackedFileList::SpooledRowEnd(uint32_t offset, uint32_t& end) const {
    if (!HoldRowAt(offset)) return false;
    // Passed over as the index passed over it: the window holds the whole
    // row, or reaches the rows' end, where the index read leniently.
    struct Lenient {
        CZQReqBuffer& bytes;
        const bool strict;
        ~Lenient() { bytes.SetStrict(strict); }
    } lenient{m_bytes, m_strict};
    m_bytes.SetStrict(false);
    CMOXFileListObj::SkipMembersInReqBuffer(m_bytes);
    end = static_cast<uint32_t>(m_windowAt + (m_bytes.GetCursor() - CZQReqBuffer::kHeaderSize));
    return true;
}

uint32_t CMOXPackedFileList::SpooledOffset(uint32_t index) const {
    const uint32_t row = m_kept.empty() ? index - 1 : m_kept[index - 1];
    if (m_lastRow != kNoRow && row == m_lastRow) return m_lastOffset;
    if (m_lastEnd != 0 && row == m_lastRow + 1) {
        // In order after a row read: it starts where that one ended.
        m_lastRow = row;
        m_lastOffset = m_lastEnd;
        m_lastEnd = 0;
        return m_lastOffset;
    }
    // Each row starts where the one before it ends: passed over from the
    // nearest mark before it, or from the last row asked for when that is
    // nearer (in order, the row just read, whose end is known).
    uint32_t r = row - row % kMarkEvery;
    uint32_t offset = m_marks[r / kMarkEvery];
    uint32_t end = 0;
    if (m_lastRow != kNoRow && m_lastRow < row && m_lastRow >= r) {
        r = m_lastRow;
        offset = m_lastOffset;
        end = m_lastEnd;
    }
    for (; r < row; ++r) {
        if (end == 0 && !SpooledRowEnd(offset, end)) return kNoRow;
        offset = end;
        end = 0;
    }
    m_lastRow = row;
    m_lastOffset = offset;
    m_lastEnd = 0;
    return offset;
}

inline CZQReqBuffer* CMOXPackedFileList::At(uint32_t index) const {
    if (!m_spool) {
        m_bytes.SetCursor(m_offsets[index - 1]);
        return &m_bytes;
    }
    // Read in order, each row starts where the one read before it ended,
    // most often in the window that holds that one.
    if (m_lastEnd != 0 && m_kept.empty() && index - 1 == m_lastRow + 1 && Holds(m_lastEnd)) {
        m_lastRow = index - 1;
        m_lastOffset = m_lastEnd;
        m_lastEnd = 0;
        m_bytes.SetCursor(static_cast<uint32_t>(CZQReqBuffer::kHeaderSize + (m_lastOffset - m_windowAt)));
        return &m_bytes;
    }
    return SpooledAt(index);
}

CZQReqBuffer* CMOXPackedFileList::SpooledAt(uint32_t index) const {
    const uint32_t offset = SpooledOffset(index);
    if (offset == kNoRow || !HoldRowAt(offset)) {
        m_lastRow = kNoRow;
        m_lastEnd = 0;
        return nullptr;
    }
    return &m_bytes;
}

bool CMOXPackedFileList::FetchAt(uint32_t index, CMOXFileListObj& row) const { return Fetch(index, row, nullptr); }

bool CMOXPackedFileList::FetchAt(uint32_t index, CMOXFileListObj& row, std::vector<char>& texts) const {
    return Fetch(index, row, &texts);
}

bool CMOXPackedFileList::Fetch(uint32_t index, CMOXFileListObj& row, std::vector<char>* texts) const {
    if (index < 1 || index > GetCount()) return false;
    // Every member is assigned, so a row read before leaves nothing behind.
    CZQReqBuffer* bytes = At(index);
    if (!bytes) return false;
    row.ReadMembers(*bytes, m_utf8, texts);
    // The next row starts here.
    if (m_spool) m_lastEnd = static_cast<uint32_t>(m_windowAt + (bytes->GetCursor() - CZQReqBuffer::kHeaderSize));
    return true;
}

uint32_t CMOXPackedFileList::FlagsAt(uint32_t index) const {
    if (index < 1 || index > GetCount()) return 0;
    unsigned int flags = 0;
    if (CZQReqBuffer* bytes = At(index)) bytes->GetDetail(&flags);
    return flags;
}

bool CMOXPackedFileList::IsRepositoryAt(uint32_t index) const {
    return (FlagsAt(index) & CMOXFileListObj::kFlagRepository) != 0;
}

bool CMOXPackedFileList::RepositoryPathAt(uint32_t index, CZQString& path) const {
    if (index < 1 || index > GetCount()) {
        path.Empty(0);
        return false;
    }
    unsigned int flags = 0;
    CZQReqBuffer* bytes = At(index);
    if (!bytes) {
        path.Empty(0);
        return false;
    }
    bytes->GetDetail(&flags);
    bytes->GetDetail(path);
    return true;
}

int64_t CMOXPackedFileList::SizeAt(uint32_t index) const {
    if (index < 1 || index > GetCount()) return 0;
    // Flags, repository path and name, archive id, file type, then the size:
    // the two strings are passed over by their lengths, as a read does
    // (a length that passes the end consumes only itself).
    CZQReqBuffer* at = At(index);
    if (!at) return 0;
    CZQReqBuffer& bytes = *at;
    {
        // Where all of it is there, straight from the bytes.
        static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "details are read in place");
        const uint32_t n = bytes.GetRemaining();
        const uint8_t* p = n ? bytes.GetData() + bytes.GetCursor() : nullptr;
        uint32_t at = 4, length = 0;
        bool whole = n >= at;
        for (int k = 0; k < 2 && whole; ++k) {
            whole = n - at >= 4;
            if (whole) std::memcpy(&length, p + at, 4);
            whole = whole && n - at - 4 >= length;
            at += 4 + length;
        }
        if (whole && n - at >= 4 + 2 + 8) {
            int64_t size;
            std::memcpy(&size, p + at + 4 + 2, 8);
            return size;
        }
    }
    unsigned int u = 0;
    bytes.GetDetail(&u);
    for (int k = 0; k < 2; ++k) {
        u = 0;
        if (!bytes.GetDetail(&u)) return 0;
        if (u <= bytes.GetRemaining()) bytes.SetCursor(bytes.GetCursor() + u);
    }
    short type = 0;
    long long size = 0;
    bytes.GetDetail(&u);
    bytes.GetDetail(&type);
    bytes.GetDetail(&size);
    return size;
}

void CMOXPackedFileList::RemoveRows(const std::function<bool(uint32_t index)>& drop) {
    if (m_spool) {
        // The rows kept are listed only when some go.
        std::vector<uint32_t> kept;
        bool dropped = false;
        for (uint32_t i = 1; i <= m_spoolCount; ++i) {
            if (drop(i)) {
                dropped = true;
            } else {
                kept.push_back(m_kept.empty() ? i - 1 : m_kept[i - 1]);
            }
        }
        if (!dropped) return;
        m_counted = false;
        m_lastRow = kNoRow;
        m_lastEnd = 0;
        m_kept = std::move(kept);
        m_spoolCount = static_cast<uint32_t>(m_kept.size());
        if (m_kept.empty()) m_kept.push_back(kNoRow);  // none left, and no longer every row
        return;
    }
    size_t kept = 0;
    for (size_t i = 0; i < m_offsets.size(); ++i)
        if (!drop(static_cast<uint32_t>(i + 1))) m_offsets[kept++] = m_offsets[i];
    if (kept != m_offsets.size()) m_counted = false;
    m_offsets.resize(kept);
}
