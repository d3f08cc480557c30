// The wire form of a file list's reply, row by row.
#include "devserver/DevListingRows.h"

#include <algorithm>
#include <cstring>

#include "devserver/DevText.h"
#include "protocol/CZQRequest.h"
#include "records/CMOXFileListObj.h"

void DevStartDetails(CZQReqBuffer& buffer, uint32_t flags) {
    buffer.ClearBuffer();
    buffer.SetHeaderRequestFlags(flags);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
}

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

DevListingWriter::DevListingWriter(bool utf8) : m_utf8(utf8) {
    const CMOXFileListObj plain;
    m_internalVersion = static_cast<uint32_t>(plain.m_internalVersionNumber);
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

void DevListingWriter::Grow(size_t n) {
    m_rows.resize(std::max(m_used + n, std::max<size_t>(2 * m_rows.size(), 4096)));
}

void DevListingWriter::Text(const std::string& text) {
    // ASCII goes as it is in either encoding (a NUL ends a local 8-bit
    // text); anything else is converted as the records convert it.
    unsigned char high = 0;
    for (const char c : text) high |= static_cast<unsigned char>(c);
    if (high < 0x80 && (m_utf8 || std::memchr(text.data(), 0, text.size()) == nullptr)) {
        U32(static_cast<uint32_t>(text.size()));
        Raw(text.data(), text.size());
        return;
    }
    Scratch() += DevStr(text);
    TakeScratch();
}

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
    const uint16_t type = static_cast<uint16_t>(file.type);
    const char typeBytes[2] = {static_cast<char>(type), static_cast<char>(type >> 8)};
    Raw(typeBytes, 2);
    const uint64_t size = static_cast<uint64_t>(file.size);
    U32(static_cast<uint32_t>(size));
    U32(static_cast<uint32_t>(size >> 32));
    Time(m_modified, file.modified);
    Text(*file.version);
    U32(m_internalVersion);
    // No check-out: its user, location, computer and version are empty.
    static const char kNoCheckout[16] = {};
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

void DevListingWriter::Row(const CMOXFileListObj& row) {
    row.WriteMembersToReqBuffer(Scratch());
    TakeScratch();
    ++m_count;
}

std::string DevListingWriter::Finish(const CZQRequestResponse& reply) {
    // The reply with an empty list: the byte that says a list follows, the
    // list's count and its case flag, then what follows the list. The rows
    // were written after room for the first three.
    const std::string head = DevDetailsAfterStatus(reply, m_utf8);
    std::string out;
    if (head.size() >= kRowsAt && head[0] == 1) {
        m_rows.resize(m_used);
        std::memcpy(&m_rows[0], head.data(), kRowsAt);
        const uint32_t n = m_count;
        const char count[4] = {static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                               static_cast<char>(n >> 24)};
        std::memcpy(&m_rows[kCountAt], count, 4);
        m_rows.append(head, kRowsAt, std::string::npos);
        out.swap(m_rows);
    }
    std::string().swap(m_rows);
    m_used = kRowsAt;
    m_count = 0;
    return out;
}
