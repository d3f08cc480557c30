// The wire form of a file list's reply, row by row.
#include "devserver/DevListingRows.h"

#include <algorithm>
#include <cstring>

#include "devserver/DevText.h"
#include "protocol/CZQRequest.h"
#include "records/CMOXFileListObj.h"

// Leaves the buffer empty with its cursor just past the header, so the next write is the first
// detail byte. The flags go in before any text, since they choose its encoding.
void DevStartDetails(CZQReqBuffer& buffer, uint32_t flags) {
    buffer.ClearBuffer();
    buffer.SetHeaderRequestFlags(flags);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
}

// Fills the record form of the row that File() writes straight to bytes, so a field changed here
// has to change there too. Only historicName may be null; the other pointers are followed
// unchecked.
void DevFillRecord(const DevListedFile& file, CMOXFileListObj& row) {
    row.m_flags = file.flags;
    row.m_repositoryPath = DevStr(*file.repositoryPath);
    row.m_name = DevStr(*file.name);
    row.m_archiveID = file.archiveId;
    row.m_fileType = file.type;
    row.m_size = file.size;
    row.m_lastModified = DevTimeOf(file.modified);
    row.m_version = DevStr(*file.version);
    row.m_lastCheckin = DevTimeOf(file.checkin);
    if (file.historicName) row.SetSharedBaseName(DevStr(*file.historicName));
    row.m_stateID = file.stateId;
    row.m_parentID = file.parentId;
    row.m_recordID = file.recordId;
    row.m_versionRecordID = file.versionRecordId;
}

void DevFillRecord(const DevListedRepository& repository, CMOXFileListObj& row) {
    row.m_flags = repository.flags;
    row.m_repositoryPath = DevStr(*repository.path);
    row.m_name = DevStr(repository.path->substr(repository.nameAt));
    row.m_recordID = repository.recordId;
    row.m_stateID = repository.stateId;
    // Without a parent the row keeps the id it came with, so the caller should pass a fresh
    // record; Repository() writes the default parent id in this case.
    if (repository.hasParent) row.m_parentID = repository.parentId;
    row.m_checkoutLocation = DevStr(*repository.folder);
    if (!repository.folder->empty()) row.SetCheckoutWorkDir(DevStr(*repository.folder));
}

// Serializes the reply twice, once with the base class part alone and once whole, and cuts the
// first length off the second. With 8 status bytes in 50, the last 42 are returned. This relies on
// the reply writing its base part first, and on both passes using the same flags so that the
// status text has equal length.
std::string DevDetailsAfterStatus(const CZQRequestResponse& reply, bool utf8) {
    const uint32_t flags = utf8 ? CZQReqBuffer::kFlagUTF8 : 0;
    CZQReqBuffer status, whole;
    DevStartDetails(status, flags);
    reply.CZQRequestResponse::GetRequestDetailsIntoBuffer(status);
    DevStartDetails(whole, flags);
    reply.GetRequestDetailsIntoBuffer(whole);
    const uint32_t skip = status.GetDetailLength();
    return std::string(reinterpret_cast<const char*>(whole.GetData()) + CZQReqBuffer::kHeaderSize + skip,
                       whole.GetDetailLength() - skip);
}

// Takes the values of fields that a row leaves unset from a default record, so that rows written
// by hand match those a record writes itself. The unset date is serialized once and kept as bytes.
DevListingWriter::DevListingWriter(bool utf8) : m_utf8(utf8) {
    const CMOXFileListObj plain;
    m_internalVersion = static_cast<uint32_t>(plain.m_internalVersionNumber);
    m_noArchive = plain.m_archiveID;
    m_noVersionRecord = plain.m_versionRecordID;
    m_noParent = plain.m_parentID;
    m_noType = plain.m_fileType;
    m_noSize = plain.m_size;
    Scratch() += plain.m_checkoutDate;
    m_unsetDate.assign(reinterpret_cast<const char*>(m_scratch.GetData()) + CZQReqBuffer::kHeaderSize,
                       m_scratch.GetDetailLength());
}

CZQReqBuffer& DevListingWriter::Scratch() {
    DevStartDetails(m_scratch, m_utf8 ? CZQReqBuffer::kFlagUTF8 : 0);
    return m_scratch;
}

void DevListingWriter::TakeScratch() {
    Raw(m_scratch.GetData() + CZQReqBuffer::kHeaderSize, m_scratch.GetDetailLength());
}

void DevListingWriter::Text(const char* text, size_t n) {
    // ASCII goes as it is in either encoding (a NUL ends a local 8-bit
    // text); anything else is converted as the records convert it.
    unsigned char high = 0;
    for (size_t i = 0; i < n; ++i) high |= static_cast<unsigned char>(text[i]);
    // One OR over all bytes finds any non-ASCII byte: a single 0xC3 lifts the result above 0x7F.
    // An empty text passes and is written as a zero length.
    if (high < 0x80 && (m_utf8 || std::memchr(text, 0, n) == nullptr)) {
        U32(static_cast<uint32_t>(n));
        Raw(text, n);
        return;
    }
    Scratch() += DevStr(std::string(text, n));
    TakeScratch();
}

// Each slot remembers the bytes of its last time, so a run of rows with equal times converts it
// once. The made flag tells a slot never filled from one that holds second 0.
void DevListingWriter::Time(TimeSlot& slot, int64_t seconds) {
    if (!slot.made || slot.seconds != seconds) {
        Scratch() += DevTimeOf(seconds);
        slot.bytes.assign(reinterpret_cast<const char*>(m_scratch.GetData()) + CZQReqBuffer::kHeaderSize,
                          m_scratch.GetDetailLength());
        slot.seconds = seconds;
        slot.made = true;
    }
    Raw(slot.bytes.data(), slot.bytes.size());
}

void DevListingWriter::File(const DevListedFile& file) {
    U32(file.flags);
    Text(*file.repositoryPath);
    Text(*file.name);
    U32(file.archiveId);
    U16(static_cast<uint16_t>(file.type));
    U64(static_cast<uint64_t>(file.size));
    Time(m_modified, file.modified);
    Text(*file.version);
    U32(m_internalVersion);
    // No check-out: its user, location, computer and version are empty.
    static const char kNoCheckout[16] = {};
    // Four empty texts, each just a 32-bit zero length, make the 16 bytes.
    Raw(kNoCheckout, sizeof kNoCheckout);
    Time(m_checkin, file.checkin);
    // No check-out working directory; the historic name if any; no custom
    // field values.
    Byte('\0');
    if (file.historicName) {
        Byte('\1');
        Text(*file.historicName);
    } else {
        Byte('\0');
    }
    Byte('\0');
    U32(file.stateId);
    U32(file.parentId);
    U32(file.recordId);
    U32(file.versionRecordId);
    Raw(m_unsetDate.data(), m_unsetDate.size());
    ++m_count;
}

void DevListingWriter::Repository(const DevListedRepository& repository) {
    U32(repository.flags);
    Text(*repository.path);
    // The name is the tail of the path: for "$/a/b" with nameAt 4 it is the one byte "b". nameAt
    // must not exceed the path's length, or the unsigned difference wraps.
    Text(repository.path->data() + repository.nameAt, repository.path->size() - repository.nameAt);
    U32(m_noArchive);
    U16(static_cast<uint16_t>(m_noType));
    U64(static_cast<uint64_t>(m_noSize));
    Raw(m_unsetDate.data(), m_unsetDate.size());
    // No version; no one has it checked out; its check-out location is the
    // working directory.
    Text("", 0);
    U32(m_internalVersion);
    Text("", 0);
    Text(*repository.folder);
    Text("", 0);
    Text("", 0);
    Raw(m_unsetDate.data(), m_unsetDate.size());
    if (repository.folder->empty()) {
        Byte('\0');
    } else {
        Byte('\1');
        Text(*repository.folder);
    }
    // No shared base, no custom field values.
    Byte('\0');
    Byte('\0');
    U32(repository.stateId);
    U32(repository.hasParent ? repository.parentId : m_noParent);
    U32(repository.recordId);
    U32(m_noVersionRecord);
    // The check-out date closes the row; the two unset dates above stand for the modified and
    // check-in times.
    Raw(m_unsetDate.data(), m_unsetDate.size());
    ++m_count;
}

// For a row that already exists as a record, which serializes itself; it may be mixed freely with
// the other row kinds, as all append to the same bytes and count.
void DevListingWriter::Row(const CMOXFileListObj& row) {
    row.WriteMembersToReqBuffer(Scratch());
    TakeScratch();
    ++m_count;
}

// Joins the rows to the reply's own bytes. The reply must hold a present but empty list; if it has
// none, the rows are dropped and the result is empty.
std::string DevListingWriter::Finish(const CZQRequestResponse& reply) {
    // The reply with an empty list: the byte that says a list follows, the
    // list's count and its case flag, then what follows the list. The rows
    // were written after room for the first three.
    const std::string head = DevDetailsAfterStatus(reply, m_utf8);
    std::string out;
    if (head.size() >= kRowsAt && head[0] == 1) {
        std::memcpy(&m_rows[0], head.data(), kRowsAt);
        const uint32_t n = m_count;
        // Overwrites the empty list's zero count, low byte first: 300 rows give 0x2C, 0x01, 0, 0.
        const char count[4] = {static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                               static_cast<char>(n >> 24)};
        std::memcpy(&m_rows[kCountAt], count, 4);
        m_rows.append(head, kRowsAt, std::string::npos);
        out.swap(m_rows);
    }
    // Swapping with a temporary releases the memory, which clear() need not do. The room for the
    // list's head is then set aside again, so the writer can start another list.
    std::string().swap(m_rows);
    m_rows.assign(kRowsAt, '\0');
    m_count = 0;
    return out;
}
