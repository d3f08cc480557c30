// The wire form of a file list's reply, written row by row as the rows are
// found: no row object and no list of them is made for a plain file row
// (the common one), and the bytes are those the list's own records would
// write (CMOXFileListObj::WriteMembersToReqBuffer, CMOXFileList).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/wire/CZQReqBuffer.h"

class CMOXFileListObj;
class CZQRequestResponse;

// A file row as a listing finds it; the texts are UTF-8 and are borrowed.
struct DevListedFile {
    uint32_t flags = 0;
    const std::string* repositoryPath = nullptr;
    const std::string* name = nullptr;
    uint32_t archiveId = 0;
    int16_t type = 0;
    int64_t size = 0;
    int64_t modified = 0;  // seconds since 1970, UTC
    const std::string* version = nullptr;
    int64_t checkin = 0;
    // The name the file had then (label and timestamp listings); null: none.
    const std::string* historicName = nullptr;
    uint32_t stateId = 0;
    uint32_t parentId = 0;
    uint32_t recordId = 0;
    uint32_t versionRecordId = 0;
};

// A repository row as a listing finds it.
struct DevListedRepository {
    uint32_t flags = 0;
    const std::string* path = nullptr;
    size_t nameAt = 0;  // its name is its path from here on
    // The user's working directory of it (its check-out location and, when
    // there is one, its check-out working directory).
    const std::string* folder = nullptr;
    uint32_t stateId = 0;
    bool hasParent = false;
    uint32_t parentId = 0;
    uint32_t recordId = 0;
};

// The row record of a listed file (for rows that need more than a plain
// file row holds, such as check-outs), and of a repository.
void DevFillRecord(const DevListedFile& file, CMOXFileListObj& row);
void DevFillRecord(const DevListedRepository& repository, CMOXFileListObj& row);

// A fresh buffer as a message's details are written into: header flags
// set, the cursor after the header.
void DevStartDetails(CZQReqBuffer& buffer, uint32_t flags);

// A reply's details after its status part (status, session, error text) as
// they go on the wire in one of the two text encodings.
std::string DevDetailsAfterStatus(const CZQRequestResponse& reply, bool utf8);

class DevListingWriter {
public:
    // utf8: the texts go as UTF-8, else in the local 8-bit form (the
    // session's encoding).
    explicit DevListingWriter(bool utf8);
    DevListingWriter(const DevListingWriter&) = delete;
    DevListingWriter& operator=(const DevListingWriter&) = delete;

    // A plain file row: no check-out, no custom field values.
    void File(const DevListedFile& file);
    void Repository(const DevListedRepository& repository);
    // Any row, in its record's own form.
    void Row(const CMOXFileListObj& row);
    uint32_t Count() const { return m_count; }
    // Room for rows of about this many bytes in all (not filled: the rows
    // are the first to write there).
    void Reserve(size_t bytes) { m_rows.reserve(m_rows.size() + bytes); }

    // The whole reply after its status part: reply is the file list's reply
    // with an empty list (its other details as they are to go); the rows
    // written take the list's place.
    std::string Finish(const CZQRequestResponse& reply);

private:
    void Raw(const void* bytes, size_t n) { m_rows.append(static_cast<const char*>(bytes), n); }
    void Byte(char b) { m_rows.push_back(b); }
    void U32(uint32_t v) {
        const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
        Raw(b, 4);
    }
    void U16(uint16_t v) {
        const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
        Raw(b, 2);
    }
    void U64(uint64_t v) {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    void Text(const char* text, size_t n);
    void Text(const std::string& text) { Text(text.data(), text.size()); }
    // The date-time of seconds, the last one of its slot kept.
    struct TimeSlot {
        bool made = false;
        int64_t seconds = 0;
        std::string bytes;
    };
    void Time(TimeSlot& slot, int64_t seconds);
    // The details written into a fresh buffer of the session's encoding.
    CZQReqBuffer& Scratch();
    void TakeScratch();

    const bool m_utf8;
    // Room for the list's head (the byte that says a list follows, the
    // count, the case flag) before the first row.
    static constexpr size_t kCountAt = 1, kRowsAt = kCountAt + 4 + 1;
    std::string m_rows = std::string(kRowsAt, '\0');
    uint32_t m_count = 0;
    CZQReqBuffer m_scratch;
    TimeSlot m_modified, m_checkin;
    // A default row's members that plain rows keep.
    uint32_t m_internalVersion = 0;
    uint32_t m_noArchive = 0, m_noVersionRecord = 0, m_noParent = 0;
    int16_t m_noType = 0;
    int64_t m_noSize = 0;
    std::string m_unsetDate;
};
