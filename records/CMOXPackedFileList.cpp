#include "records/CMOXPackedFileList.h"

#include <cstring>

#include "foundation/text/CZQString.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXWireLists.h"

CMOXPackedFileList::CMOXPackedFileList() = default;

CMOXPackedFileList::~CMOXPackedFileList() = default;

bool CMOXPackedFileList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    const bool listed = Index(buffer);
    const bool mayBeTaken = buffer.StorageMayBeTaken();
    buffer.SetStorageMayBeTaken(false);
    KeepBytesOf(buffer);
    buffer.SetStorageMayBeTaken(mayBeTaken);
    return listed;
}

bool CMOXPackedFileList::Index(CZQReqBuffer& buffer) {
    m_offsets.clear();
    m_bytes.ClearBuffer();
    m_start = m_end = 0;
    int count = 0;
    buffer.GetDetail(&count);
    if (count < 0) return false;
    unsigned char caseSensitive = 0;
    buffer.GetDetail(&caseSensitive);
    m_caseSensitive = caseSensitive != 0;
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
        CMOXFileListObj::SkipMembersInReqBuffer(buffer);
        m_offsets.push_back(before);
        if (buffer.GetCursor() == before) break;
    }
    m_end = buffer.GetCursor();
    return true;
}

void CMOXPackedFileList::KeepBytesOf(CZQReqBuffer& buffer) {
    if (m_end <= m_start) {
        m_offsets.clear();
        m_bytes.ClearBuffer();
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

CZQReqBuffer& CMOXPackedFileList::At(uint32_t index) const {
    m_bytes.SetCursor(m_offsets[index - 1]);
    return m_bytes;
}

bool CMOXPackedFileList::FetchAt(uint32_t index, CMOXFileListObj& row) const {
    if (index < 1 || index > GetCount()) return false;
    // Every member is assigned, so a row read before leaves nothing behind.
    row.ReadMembersFromReqBuffer(At(index));
    return true;
}

uint32_t CMOXPackedFileList::FlagsAt(uint32_t index) const {
    if (index < 1 || index > GetCount()) return 0;
    unsigned int flags = 0;
    At(index).GetDetail(&flags);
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
    CZQReqBuffer& bytes = At(index);
    bytes.GetDetail(&flags);
    bytes.GetDetail(path);
    return true;
}

int64_t CMOXPackedFileList::SizeAt(uint32_t index) const {
    if (index < 1 || index > GetCount()) return 0;
    // Flags, repository path and name, archive id, file type, then the size:
    // the two strings are passed over by their lengths, as a read does
    // (a length that passes the end consumes only itself).
    CZQReqBuffer& bytes = At(index);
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
    size_t kept = 0;
    for (size_t i = 0; i < m_offsets.size(); ++i)
        if (!drop(static_cast<uint32_t>(i + 1))) m_offsets[kept++] = m_offsets[i];
    m_offsets.resize(kept);
}
