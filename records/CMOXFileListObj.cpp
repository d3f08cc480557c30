/*
 * Builds listing rows from repository and file records, moves them to and from the request buffer,
 * and keeps them in lists or in a tree. One member order rules the wire: the writer sets it, and
 * the whole-row reader, the member-by-member reader and the skipping code follow it. Rows of a
 * UTF-8 buffer are first tried as one block; a row that is cut short or has custom field values
 * takes the slower path. Lists and tree nodes own their rows, and list positions start at 1. The
 * list classes differ mainly in Compare, which sorting relies on.
 */
#include "records/CMOXFileListObj.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "records/CMOXCheckoutInfo.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXCustomFieldValue.h"
#include "records/CMOXState.h"
#include "records/CMOXVersionInfo.h"
#include "records/CRepositoryFile.h"
#include "records/CRepositoryObj.h"
#include "records/MOXRecordCopy.h"
#include "records/MOXWireLists.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

CompareResult Sign(int r) { return r < 0 ? kCompareLess : (r > 0 ? kCompareGreater : kCompareEqual); }

// Reads a presence byte; any non-zero value counts as present.
bool ReadPresence(CZQReqBuffer& buffer) {
    unsigned char present = 0;
    buffer.GetDetail(&present);
    return present != 0;
}

// An absent text and an empty one differ: absent is a single 0 byte and leaves member null, empty
// is a 1 byte followed by a string of length 0. A string that member already holds is read into
// again instead of being replaced.
void ReadOptionalString(CZQReqBuffer& buffer, std::unique_ptr<CZQString>& member) {
    if (!ReadPresence(buffer)) {
        member.reset();
        return;
    }
    if (!member) member = std::make_unique<CZQString>();
    buffer.GetDetail(*member);
}

void WriteOptionalString(CZQReqBuffer& buffer, const std::unique_ptr<CZQString>& member) {
    if (!member) {
        buffer += static_cast<unsigned char>(0);
        return;
    }
    buffer += static_cast<unsigned char>(1);
    buffer += *member;
}

// The leading decimal number of a version text; 0 when there is none.
long long VersionNumber(const CZQString& text) { return std::strtoll(text.GetSafeStringPtr(), nullptr, 10); }

// Size in KiB rounded up, without overflow for any 64-bit size.
long long SizeInKiB(int64_t size) { return static_cast<long long>((static_cast<__int128>(size) + 1023) / 1024); }

bool IsSharedFile(const CMOXFileListObj& item) {
    return item.IsFile() && (item.m_flags & CMOXFileListObj::kFlagShared) != 0;
}

// A share's base path: its share base path when present, else its own path.
CZQString ShareBasePath(const CMOXFileListObj& item) {
    // A base row "a.c" in "trunk/src" without a stored base path gives "trunk/src/a.c". A share
    // that stores this same text as its base path therefore compares equal to the base itself.
    if (item.GetSharedBaseName() != nullptr) return *item.GetSharedBaseName();
    CZQString path(item.m_repositoryPath);
    path.Append("/");
    path.Append(item.m_name);
    return path;
}

// A row qualifies by naming its base or by being the base. For a shared row with neither,
// ShareBasePath would give the row's own path, which says nothing about what it is shared with.
bool HasShareBase(const CMOXFileListObj& item) {
    return item.GetSharedBaseName() != nullptr || (item.m_flags & CMOXFileListObj::kFlagShareBase) != 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// CMOXFileListObj

CMOXFileListObj::CMOXFileListObj() = default;

CMOXFileListObj::CMOXFileListObj(const CRepositoryObj* repository, const CZQString& repositoryPath)
    : m_flags(kFlagRepository), m_repositoryPath(repositoryPath) {
    if (repository == nullptr) return;
    m_archiveID = static_cast<uint32_t>(repository->m_archiveRepositoryID);
    const CRepositoryObj* parent = repository->GetParent();
    if (parent != nullptr)
        m_parentID = parent->GetDBRecordID();
    else
        m_flags |= kFlagTopLevel;
    // The repository's own exclusion wins over the parent's, so at most one of the two flags is
    // set. The parent's exclusion counts only when that parent has no parent itself; an excluded
    // parent deeper in the tree sets no flag.
    if (repository->IsExcluded())
        m_flags |= kFlagExcluded;
    else if (parent != nullptr && parent->IsExcluded() && parent->GetParent() == nullptr)
        m_flags |= kFlagParentExcluded;
    if (repository->HasNonDeletedSubRepository()) m_flags |= kFlagHasSubRepositories;
    if (repository->HasNonDeletedRepositoryFile()) m_flags |= kFlagHasFiles;
    if (repository->IsMarkedForDeletion()) m_flags |= kFlagRemoved;
    m_name = repository->m_name;
    // For a repository row the state slot carries the workflow ID; a file row has its state there.
    m_stateID = static_cast<uint32_t>(repository->GetWorkflowID());
    m_recordID = repository->GetDBRecordID();
}

CMOXFileListObj::CMOXFileListObj(const CRepositoryFile* file, const CZQString& repositoryPath,
                                 const CZQString& userName, bool withCustomFields)
    : m_repositoryPath(repositoryPath), m_stateID(1) {
    if (file == nullptr) return;
    m_name = file->m_name;
    m_archiveID = static_cast<uint32_t>(file->m_archiveFileID);
    m_fileType = file->m_fileType;
    m_size = file->m_size;
    m_version = file->m_currentVersion;
    m_lastModified = file->m_lastModified;
    m_lastCheckin = file->m_lastCheckin;
    if (file->m_fileFlags & CRepositoryFile::kFlagBranched) m_flags |= kFlagBranched;
    if (file->m_fileFlags & (CRepositoryFile::kFlagShare | CRepositoryFile::kFlagShareBase)) m_flags |= kFlagShared;
    if (file->m_fileFlags & CRepositoryFile::kFlagShareBase) m_flags |= kFlagShareBase;
    if (file->IsMarkedForDeletion()) m_flags |= kFlagRemoved;
    if (file->IsShare() && file->GetBaseFilePath() != nullptr) SetSharedBaseName(*file->GetBaseFilePath());

    const CMOXCheckoutInfoList* checkouts = file->GetCheckoutInfoList();
    if (checkouts != nullptr && checkouts->GetCount() > 0) {
        const CMOXCheckoutInfo* shown = nullptr;
        if (!userName.IsEmpty() && userName != "*") {
            shown = checkouts->FindMOXCheckoutInfoFor(userName);
            if (shown != nullptr) {
                // Bit 0x40 is tested first: flags of 0x42 give kFlagUserCheckoutFlag40 and not
                // kFlagUserCheckoutModified. Both row flags speak of the named user's own
                // check-out, so they stay clear when the oldest check-out is shown in its place.
                if (shown->m_flags & 0x40)
                    m_flags |= kFlagUserCheckoutFlag40;
                else if (shown->m_flags & 0x1E)
                    m_flags |= kFlagUserCheckoutModified;
            }
        }
        if (shown == nullptr) shown = checkouts->FindOldestMOXCheckoutInfo();
        if (shown != nullptr) {
            m_checkedOutBy = shown->m_user;
            m_checkoutLocation = shown->m_directory;
            m_checkoutComputer = shown->m_computer;
            m_checkedOutVersion = shown->m_version;
            m_checkoutDate = shown->m_date;
            m_flags |= kFlagCheckedOut;
            if (shown->IsExclusive())
                m_flags |= kFlagExclusiveCheckout;
            else if (checkouts->GetCount() >= 2)
                m_flags |= kFlagMultipleCheckouts;
        }
    }
    // The version list is asked first, since it has both the internal number and the record ID.
    // When it lacks the current version, the file's own record ID is used unless it is -1, and the
    // internal number keeps its default.
    const CMOXVersionInfo* current = file->GetVersions().FetchMOXVersionInfoForLocalVersion(file->m_currentVersion);
    if (current != nullptr) {
        m_internalVersionNumber = static_cast<int32_t>(current->m_internalVersionNumber);
        m_versionRecordID = static_cast<uint32_t>(current->m_versionRecordID);
    } else if (file->m_currentVersionRecordID != -1) {
        m_versionRecordID = static_cast<uint32_t>(file->m_currentVersionRecordID);
    }
    if (withCustomFields && file->GetCustomFieldValues() != nullptr)
        m_customFieldValues.reset(file->GetCustomFieldValues()->Clone());
    m_stateID = file->GetFileState(CZQString());
    if (file->GetRepository() != nullptr) m_parentID = file->GetRepository()->GetDBRecordID();
    m_recordID = file->GetDBRecordID();
}

CMOXFileListObj::~CMOXFileListObj() = default;

// Makes a file row describe the given version. Size and modification time are cleared because they
// belong to the version shown before and are not taken from the new one; flags, check-out details
// and path stay as they are. A null version or a repository row changes nothing.
void CMOXFileListObj::UpdateFromVersionInfo(const CMOXVersionInfo* version) {
    if (version == nullptr || IsRepository()) return;
    m_version = CZQString::fromUInt(version->m_localVersion);
    m_stateID = version->m_stateID;
    m_internalVersionNumber = static_cast<int32_t>(version->m_internalVersionNumber);
    m_versionRecordID = static_cast<uint32_t>(version->m_versionRecordID);
    m_size = 0;
    m_lastModified.UnsetDateTime();
    m_lastCheckin = version->m_date;
}

// This order is the wire format. LayOut, ReadMembersOneByOne and SkipMembersInReqBuffer repeat it
// by hand, so a member added, moved or resized here must change in all three, or later members are
// read from the wrong place.
bool CMOXFileListObj::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_flags);
    buffer += m_repositoryPath;
    buffer += m_name;
    buffer += static_cast<unsigned int>(m_archiveID);
    buffer += static_cast<short>(m_fileType);
    buffer += static_cast<long long>(m_size);
    buffer += m_lastModified;
    buffer += m_version;
    buffer += static_cast<unsigned int>(m_internalVersionNumber);
    buffer += m_checkedOutBy;
    buffer += m_checkoutLocation;
    // The computer travels before the checked-out version.
    buffer += m_checkoutComputer;
    buffer += m_checkedOutVersion;
    buffer += m_lastCheckin;
    WriteOptionalString(buffer, m_checkoutWorkDir);
    WriteOptionalString(buffer, m_sharedBasePath);
    if (m_customFieldValues) {
        buffer += static_cast<unsigned char>(1);
        m_customFieldValues->WriteToReqBuffer(buffer);
    } else {
        buffer += static_cast<unsigned char>(0);
    }
    buffer += static_cast<unsigned int>(m_stateID);
    buffer += static_cast<unsigned int>(m_parentID);
    buffer += static_cast<unsigned int>(m_recordID);
    buffer += static_cast<unsigned int>(m_versionRecordID);
    buffer += m_checkoutDate;
    return true;
}

namespace {

// Where the members of a whole row lie (offsets from its start), as one
// pass over its lengths finds them.
struct RowLayout {
    // The texts' bytes and lengths: repository path, name, version, the
    // check-out's user, location, computer and version, then the check-out
    // working directory and the share base when present.
    enum { kPath, kName, kVersion, kUser, kLocation, kComputer, kCheckedOutVersion, kWorkDir, kShareBase, kTexts };
    uint32_t at[kTexts];
    uint32_t length[kTexts];
    // Indexed by k - kWorkDir, 0 for the working directory and 1 for the share base, so the two
    // must stay next to each other in the enum, in this order. The offset and length of an absent
    // text are not filled in; present has to be tested before they are used.
    bool present[2];      // the two optional texts
    uint32_t fixedAt;     // archive, type, size, last modified
    uint32_t numberAt;    // internal version number
    uint32_t checkinAt;   // last check-in
    uint32_t tailAt;      // state, parent, record, version record, check-out date
};

// The length of a whole row that starts at p (of n bytes) and has no custom
// field values, and where its members lie; 0 when it is cut short or has
// them.
inline uint32_t LayOut(const uint8_t* p, uint32_t n, RowLayout& row) {
    // Lengths are little-endian, as the wire is. Each length and presence
    // byte is read only when it lies before the end; the fixed members
    // between them are passed over, and the row's end checked against n at
    // last (positions only grow, and 64 bits hold any sum of lengths, so a
    // row that passes ends within n with every member before its end).
    uint64_t at = 4;
    uint32_t length;
// Reads a length, notes where its text lies and steps over it. The casts can cut off only a
// position beyond 32 bits, thus beyond n, and such a row fails a later check, so a cut position is
// never used. The return leaves LayOut itself, not only the macro.
#define TMOX_TEXT(k)                        \
    do {                                    \
        if (at + 4 > n) return 0;           \
        std::memcpy(&length, p + at, 4);    \
        at += 4;                            \
        row.at[k] = static_cast<uint32_t>(at); \
        row.length[k] = length;             \
        at += length;                       \
    } while (0)
#define TMOX_OPTIONAL(k)                                        \
    do {                                                        \
        if (at + 1 > n) return 0;                               \
        const bool present = p[at++] != 0;                      \
        row.present[k - RowLayout::kWorkDir] = present;         \
        if (present) TMOX_TEXT(k);                              \
    } while (0)
    // With all texts empty and no optional ones, fixedAt is 12, numberAt 39, checkinAt 59 and
    // tailAt 71, and the row ends at 96.
    TMOX_TEXT(RowLayout::kPath);
    TMOX_TEXT(RowLayout::kName);
    row.fixedAt = static_cast<uint32_t>(at);
    // A date takes nine bytes, one that says whether it is set and a double of seconds.
    // ReadWholeRow counts on these sizes: type at fixedAt + 4, size at + 6, last modified at + 14.
    at += 4 + 2 + 8 + 9;  // archive, type, size, last modified
    TMOX_TEXT(RowLayout::kVersion);
    row.numberAt = static_cast<uint32_t>(at);
    at += 4;
    TMOX_TEXT(RowLayout::kUser);
    TMOX_TEXT(RowLayout::kLocation);
    TMOX_TEXT(RowLayout::kComputer);
    TMOX_TEXT(RowLayout::kCheckedOutVersion);
    row.checkinAt = static_cast<uint32_t>(at);
    at += 9;
    TMOX_OPTIONAL(RowLayout::kWorkDir);
    TMOX_OPTIONAL(RowLayout::kShareBase);
    if (at + 1 > n || p[at] != 0) return 0;  // custom field values: read member by member
    ++at;
    row.tailAt = static_cast<uint32_t>(at);
    at += 16 + 9;
#undef TMOX_TEXT
#undef TMOX_OPTIONAL
    return at <= n ? static_cast<uint32_t>(at) : 0;
}

// The same, giving the row's flags and size when it is whole.
inline uint32_t WholeRowEnd(const uint8_t* p, uint32_t n, uint32_t& flags, int64_t& size) {
    RowLayout row;
    const uint32_t end = LayOut(p, n, row);
    if (end) {
        std::memcpy(&flags, p, 4);
        std::memcpy(&size, p + row.fixedAt + 4 + 2, 8);
    }
    return end;
}

}  // namespace

// A whole row's members straight from its bytes (LayOut vouched for every
// length), each as the buffer's readers of a UTF-8 buffer set it.
uint32_t CMOXFileListObj::ReadWholeRow(const uint8_t* p, uint32_t n, std::vector<char>* texts, bool& ok) {
    RowLayout layout;
    const uint32_t end = LayOut(p, n, layout);
    // Nothing has been changed yet, neither the row nor ok, so the caller can still read the same
    // bytes member by member.
    if (end == 0) return 0;
    // Borrowed texts: the row's bytes are copied whole, once, and each text
    // borrowed where it lies in the copy, a NUL written over the byte after
    // it (every text is followed by another member, read from p instead).
    char* copy = nullptr;
    if (texts) {
        // A new vector is swapped in instead of resizing, which spares copying the old bytes. It
        // gets half as much again, at least 256: a row of 100 bytes gets 256, one of 400 gets 600.
        // Texts that an earlier row borrowed from this vector are overwritten or freed here, so
        // they hold only until the next read with it.
        if (texts->size() < end) std::vector<char>(std::max<size_t>(end + end / 2, 256)).swap(*texts);
        copy = texts->data();
        std::memcpy(copy, p, end);
    }
    static const char kNoText[] = "";
    auto text = [&](CZQString& out, int k) {
        const uint32_t at = layout.at[k];
        const uint32_t length = layout.length[k];
        const uint8_t* bytes = p + at;
        if (copy) {
            // An empty one borrows no bytes of the row; one empty already
            // (most rows have no check-out) stays as it is.
            if (length == 0) {
                if (!out.IsEmpty()) out.BorrowTerminatedBytes(kNoText, 0);
                return;
            }
            // The byte after a text begins a length, number, date or presence byte, never another
            // text, so ending one text with a NUL cannot damage the next one.
            copy[at + length] = 0;
            out.BorrowTerminatedBytes(copy + at, length);
            return;
        }
        // A member that already holds the text (a walk's row keeps the
        // repository path of the rows before, and most rows have no
        // check-out) is left as it is.
        const bool own = !out.IsBorrowed() && out.GetAllocatedLength() != 0;
        if (length == 0) {
            // As an empty detail reads: no text, and a buffer to hold none.
            if (!own) out.Empty(0);
            else if (!out.IsEmpty()) out.SetFromUTF8WithLength(nullptr, 0);
            return;
        }
        // An own buffer is required before the text may be left alone: a borrowed string points
        // into bytes that may go away, even if it reads the same now.
        if (own && out.GetLength() == length && std::memcmp(out.GetSafeStringPtr(), bytes, length) == 0)
            return;
        out.SetFromUTF8WithLength(bytes, length);
    };
    auto u32 = [p](uint32_t at) {
        uint32_t v;
        std::memcpy(&v, p + at, 4);
        return v;
    };
    // Each date is set even after one was refused, as SetFromDetail stands left of &&. A refused
    // date makes ok false, yet the row still counts as read to its end.
    bool datesOk = true;
    auto date = [p, &datesOk](CVRBaseDateTime& out, uint32_t at) {
        double seconds;
        std::memcpy(&seconds, p + at + 1, 8);
        datesOk = out.SetFromDetail(p[at] != 0, seconds) && datesOk;
    };
    // An optional text that goes keeps its string for the next row that has
    // one (a folder's row has a working directory, its files none).
    auto optional = [&](std::unique_ptr<CZQString>& member, int k) {
        // A dropped string moves to m_spareText if that is free, otherwise reset deletes it. The
        // next optional text that needs a string takes the spare, and text() gives it the new
        // content, so one allocation can serve many rows.
        if (!layout.present[k - RowLayout::kWorkDir]) {
            if (member && !m_spareText) m_spareText = std::move(member);
            member.reset();
            return;
        }
        if (!member) member = m_spareText ? std::move(m_spareText) : std::make_unique<CZQString>();
        text(*member, k);
    };
    m_flags = u32(0);
    text(m_repositoryPath, RowLayout::kPath);
    text(m_name, RowLayout::kName);
    m_archiveID = u32(layout.fixedAt);
    int16_t type;
    std::memcpy(&type, p + layout.fixedAt + 4, 2);
    m_fileType = type;
    int64_t size;
    std::memcpy(&size, p + layout.fixedAt + 6, 8);
    m_size = size;
    date(m_lastModified, layout.fixedAt + 14);
    text(m_version, RowLayout::kVersion);
    m_internalVersionNumber = static_cast<int32_t>(u32(layout.numberAt));
    text(m_checkedOutBy, RowLayout::kUser);
    text(m_checkoutLocation, RowLayout::kLocation);
    text(m_checkoutComputer, RowLayout::kComputer);
    text(m_checkedOutVersion, RowLayout::kCheckedOutVersion);
    date(m_lastCheckin, layout.checkinAt);
    optional(m_checkoutWorkDir, RowLayout::kWorkDir);
    optional(m_sharedBasePath, RowLayout::kShareBase);
    m_customFieldValues.reset();
    m_stateID = u32(layout.tailAt);
    m_parentID = u32(layout.tailAt + 4);
    m_recordID = u32(layout.tailAt + 8);
    m_versionRecordID = u32(layout.tailAt + 12);
    date(m_checkoutDate, layout.tailAt + 16);
    ok = datesOk;
    return end;
}

// Borrowing happens only on the whole-row path. There the strings point into texts, which must
// outlive them; a row read member by member gets its strings from the buffer's own readers and
// leaves texts alone.
bool CMOXFileListObj::ReadMembersBorrowing(CZQReqBuffer& buffer, std::vector<char>& texts) {
    return ReadMembers(buffer, buffer.IsUTF8Encoded(), &texts);
}

bool CMOXFileListObj::ReadMembers(CZQReqBuffer& buffer, bool utf8, std::vector<char>* texts) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "details are read in place");
    // A whole row of a UTF-8 buffer (every row a listing sends) is read
    // from its bytes at once; any other member by member.
    if (utf8) {
        // ReadWholeRow takes the text bytes as they lie, so it is tried for UTF-8 buffers only. ok
        // is set when it returns a length and not otherwise, hence the return inside the if.
        if (const uint32_t remaining = buffer.GetRemaining()) {
            const uint32_t start = buffer.GetCursor();
            bool ok;
            if (const uint32_t length = ReadWholeRow(buffer.GetData() + start, remaining, texts, ok)) {
                // The cursor goes past the row even when a date was refused, so the next row
                // starts at the right place.
                buffer.SetCursor(start + length);
                return ok;
            }
        }
    }
    return ReadMembersOneByOne(buffer);
}

bool CMOXFileListObj::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    return ReadMembers(buffer, buffer.IsUTF8Encoded(), nullptr);
}

bool CMOXFileListObj::ReadMembersOneByOne(CZQReqBuffer& buffer) {
    unsigned int u = 0;
    short s = 0;
    long long ll = 0;
    bool ok = buffer.GetDetail(&u);
    m_flags = u;
    // The reads stand left of && so that they still run after a failure; with the order turned
    // round, one failed member would leave the rest unread and the cursor in the middle of the
    // row.
    ok = buffer.GetDetail(m_repositoryPath) && ok;
    ok = buffer.GetDetail(m_name) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_archiveID = u;
    ok = buffer.GetDetail(&s) && ok;
    m_fileType = s;
    ok = buffer.GetDetail(&ll) && ok;
    m_size = ll;
    ok = buffer.GetDetail(m_lastModified) && ok;
    ok = buffer.GetDetail(m_version) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_internalVersionNumber = static_cast<int32_t>(u);
    ok = buffer.GetDetail(m_checkedOutBy) && ok;
    ok = buffer.GetDetail(m_checkoutLocation) && ok;
    ok = buffer.GetDetail(m_checkoutComputer) && ok;
    ok = buffer.GetDetail(m_checkedOutVersion) && ok;
    ok = buffer.GetDetail(m_lastCheckin) && ok;
    ReadOptionalString(buffer, m_checkoutWorkDir);
    ReadOptionalString(buffer, m_sharedBasePath);
    m_customFieldValues.reset();
    if (ReadPresence(buffer)) {
        auto values = std::make_unique<CMOXCustomFieldValueList>();
        values->ReadFromReqBuffer(buffer);
        m_customFieldValues = std::move(values);
    }
    ok = buffer.GetDetail(&u) && ok;
    m_stateID = u;
    ok = buffer.GetDetail(&u) && ok;
    m_parentID = u;
    ok = buffer.GetDetail(&u) && ok;
    m_recordID = u;
    ok = buffer.GetDetail(&u) && ok;
    m_versionRecordID = u;
    ok = buffer.GetDetail(m_checkoutDate) && ok;
    return ok;
}

namespace {

// Past one string as CZQReqBuffer::GetDetail(CZQString&) reads it: its
// four-byte length, then its bytes when they are all there.
void SkipString(CZQReqBuffer& buffer) {
    unsigned int length = 0;
    if (!buffer.GetDetail(&length) || length == 0) return;
    // Without a place to copy to the bytes are passed over; too few of them
    // are an underrun and leave the cursor where it is.
    buffer.GetDetail(static_cast<void*>(nullptr), length);
}

void SkipDate(CZQReqBuffer& buffer) {
    bool set = false;
    double seconds = 0;
    buffer.GetDetail(&set);
    buffer.GetDetail(&seconds);
}

}  // namespace

// Measures a row without reading it. 0 means empty input, a row cut short or one with custom field
// values, and then flags and size are not set.
uint32_t CMOXFileListObj::WholeRowLength(const uint8_t* p, uint32_t n, uint32_t& flags, int64_t& size) {
    return n ? WholeRowEnd(p, n, flags, size) : 0;
}

void CMOXFileListObj::SkipMembersInReqBuffer(CZQReqBuffer& buffer) {
    uint32_t flags;
    int64_t size;
    SkipMembersInReqBuffer(buffer, flags, size);
}

// Moves the cursor over one row and gives its flags and size, so a caller can count or total rows
// without building their strings. A whole row costs one pass over its lengths; otherwise the code
// below has to take the same members as ReadMembersOneByOne, in the same order, or the next row
// starts at the wrong byte.
void CMOXFileListObj::SkipMembersInReqBuffer(CZQReqBuffer& buffer, uint32_t& flags, int64_t& size) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "lengths are read in place");
    const uint32_t start = buffer.GetCursor();
    if (const uint32_t remaining = buffer.GetRemaining()) {
        if (const uint32_t length = WholeRowEnd(buffer.GetData() + start, remaining, flags, size)) {
            buffer.SetCursor(start + length);
            return;
        }
    }
    // A row cut short, or with custom field values: member by member, in
    // the order ReadMembersFromReqBuffer reads them.
    unsigned int u = 0;
    short s = 0;
    long long ll = 0;
    buffer.GetDetail(&u);  // flags
    flags = u;
    SkipString(buffer);    // repository path
    SkipString(buffer);    // name
    buffer.GetDetail(&u);  // archive
    buffer.GetDetail(&s);  // file type
    buffer.GetDetail(&ll);  // size
    size = ll;
    SkipDate(buffer);       // last modified
    SkipString(buffer);     // version
    buffer.GetDetail(&u);   // internal version number
    for (int i = 0; i < 4; ++i) SkipString(buffer);  // the check-out's user, location, computer, version
    SkipDate(buffer);                                 // last check-in
    for (int i = 0; i < 2; ++i)                       // check-out working directory, share base
        if (ReadPresence(buffer)) SkipString(buffer);
    if (ReadPresence(buffer)) {
        // Rare: custom field values are read as they are.
        CMOXCustomFieldValueList values;
        values.ReadFromReqBuffer(buffer);
    }
    for (int i = 0; i < 4; ++i) buffer.GetDetail(&u);  // state, parent, record, version record
    SkipDate(buffer);                                    // check-out date
}

CMOXFileListObj* CMOXFileListObj::Clone() const {
    auto copy = std::make_unique<CMOXFileListObj>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXFileListObj::CopyFrom(const CMOXFileListObj& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyMembers(other, *this);
}

void CMOXFileListObj::SetSharedBaseName(const CZQString& path) {
    if (m_sharedBasePath)
        *m_sharedBasePath = path;
    else
        m_sharedBasePath = std::make_unique<CZQString>(path);
}

void CMOXFileListObj::SetCheckoutWorkDir(const CZQString& path) {
    if (m_checkoutWorkDir)
        *m_checkoutWorkDir = path;
    else
        m_checkoutWorkDir = std::make_unique<CZQString>(path);
}

// The row takes ownership of values and deletes the list it had; null leaves it without custom
// values.
void CMOXFileListObj::SetCustomFieldValues(CMOXCustomFieldValueList* values) { m_customFieldValues.reset(values); }

// What comes back depends on the field: 0 or 1 for the three flags, the address of the member for
// the other listed fields, and the address of a custom field value from 1000 on. The caller has to
// cast to the member's type, and an address holds no longer than the row. 0 also stands for a
// field below 1000 without a case, such as 6, and for a custom field when the row has no custom
// values.
uintptr_t CMOXFileListObj::GetValueForFilterFieldID(uint32_t fieldID) const {
    switch (fieldID) {
        case 1:
            return (m_flags & kFlagBranched) ? 1 : 0;
        case 2:
            return (m_flags & kFlagShared) ? 1 : 0;
        case 3:
            return (m_flags & kFlagShareBase) ? 1 : 0;
        case 4:
            return reinterpret_cast<uintptr_t>(&m_name);
        case 5:
            return reinterpret_cast<uintptr_t>(&m_fileType);
        case 7:
            return reinterpret_cast<uintptr_t>(&m_size);
        case 8:
            return reinterpret_cast<uintptr_t>(&m_lastModified);
        case 9:
            return reinterpret_cast<uintptr_t>(&m_lastCheckin);
        case 10:
            return reinterpret_cast<uintptr_t>(&m_version);
        case 11:
            return reinterpret_cast<uintptr_t>(&m_stateID);
        default:
            break;
    }
    if (fieldID < 1000 || !m_customFieldValues) return 0;
    return reinterpret_cast<uintptr_t>(m_customFieldValues->FindCustomFieldValueWithFieldID(fieldID));
}

// The local path is built from the check-out location and the name. A symlink is asked through
// lstat, which gives the time of the link itself, while stat would follow it to its target. For a
// repository row date is left unchanged.
void CMOXFileListObj::GetModifiedTimestampForLocalFile(CVRDateTime& date) const {
    if (IsRepository()) return;
    CZQString path;
    GetFullFilePathnameFromDirectoryAndFilename(m_checkoutLocation, m_name, path);
    if (m_fileType == kMOXFileTypeSymlink)
        zq_lstat_getmodifiedtime(path, date);
    else
        zq_stat_getmodifiedtime(path, date);
}

void CMOXFileListObj::GetModifiedTimestampForLocalFile(const CZQString& path, CVRDateTime& date,
                                                       enumMOXFileType type) {
    // The disk is asked too, so a path that is a symlink now is treated as one even if type says
    // something else.
    if (type == kMOXFileTypeSymlink || zq_issymlink(path))
        zq_lstat_getmodifiedtime(path, date);
    else
        zq_stat_getmodifiedtime(path, date);
}

// ---------------------------------------------------------------------------
// CMOXFileList

CMOXFileList::CMOXFileList() : USortedList() {}

CMOXFileList::CMOXFileList(bool caseSensitive) : USortedList(), m_caseSensitive(caseSensitive) {}

CMOXFileList::~CMOXFileList() { EmptyListAndDeleteContents(); }

CompareResult CMOXFileList::CompareNames(const CZQString& a, const CZQString& b) const {
    return Sign(a.Compare(b, !m_caseSensitive));
}

// Sorts by repository path, then repositories before files, then name: in "trunk" a repository
// "zeta" comes before the file "alpha.c". Null rows come first. Sort has the same order a second
// time on prepared keys, so a change here must be made there as well.
CompareResult CMOXFileList::Compare(void* a, void* b) const {
    const CMOXFileListObj* ia = static_cast<const CMOXFileListObj*>(a);
    const CMOXFileListObj* ib = static_cast<const CMOXFileListObj*>(b);
    if (ia == nullptr || ib == nullptr)
        return ia == ib ? kCompareEqual : (ia == nullptr ? kCompareLess : kCompareGreater);
    CompareResult r = CompareNames(ia->m_repositoryPath, ib->m_repositoryPath);
    if (r != kCompareEqual) return r;
    if (ia->IsRepository() != ib->IsRepository()) return ia->IsRepository() ? kCompareLess : kCompareGreater;
    return CompareNames(ia->m_name, ib->m_name);
}

namespace {

// A sort key of the plain file-list order: the texts as the string comparison
// sees them (up to the first NUL; ASCII letters folded to lower case when
// case is ignored), kept in one shared arena, so that byte order of the keys
// is the comparison's order.
struct FileListSortKey {
    uint32_t pathOffset, pathLength, nameOffset, nameLength;
    bool file;
    void* item;
};

// Appends the key text of text to arena; false when it needs the full
// Unicode folding.
bool AppendKeyText(const CZQString& text, bool fold, std::string& arena, uint32_t& offset, uint32_t& length) {
    const char* p = text.GetSafeStringPtr();
    uint32_t n = 0;
    while (n < text.GetLength() && p[n] != 0) ++n;
    offset = static_cast<uint32_t>(arena.size());
    length = n;
    for (uint32_t i = 0; i < n; ++i) {
        unsigned char b = static_cast<unsigned char>(p[i]);
        if (fold) {
            // Bytes from 0x80 on belong to non-ASCII characters, whose folding is more than adding
            // 0x20. The caller then drops all keys and sorts through Compare, so the half-written
            // text in arena does no harm.
            if (b >= 0x80) return false;
            if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b + 0x20);
        }
        arena.push_back(static_cast<char>(b));
    }
    return true;
}

int CompareKeyTexts(const std::string& arena, uint32_t aOffset, uint32_t aLength, uint32_t bOffset,
                    uint32_t bLength) {
    // A text that is the beginning of another comes first: "src" before "src/a".
    int r = std::memcmp(arena.data() + aOffset, arena.data() + bOffset, std::min(aLength, bLength));
    if (r != 0) return r;
    return aLength < bLength ? -1 : (aLength > bLength ? 1 : 0);
}

}  // namespace

void CMOXFileList::Sort() {
    if (m_itemCount < 2) return;
    void** items = reinterpret_cast<void**>(m_items);
    // The keys express the order of CMOXFileList::Compare and no other. A derived class may have
    // its own Compare, so the exact type is required here, and other lists are sorted through the
    // virtual call at the end.
    if (typeid(*this) == typeid(CMOXFileList)) {
        // The plain order on precomputed keys, when every text allows it.
        std::vector<FileListSortKey> keys(m_itemCount);
        std::string arena;
        size_t bytes = 0;
        for (uint32_t i = 0; i < m_itemCount; ++i) {
            const CMOXFileListObj* item = static_cast<const CMOXFileListObj*>(items[i]);
            if (item != nullptr) bytes += item->m_repositoryPath.GetLength() + item->m_name.GetLength();
        }
        // Key offsets are 32 bits wide, so the total has to fit. bytes is an upper bound, since a
        // key text ends at the first NUL, and reserving it keeps arena from reallocating while it
        // is filled.
        bool usable = bytes < UINT32_MAX;
        if (usable) arena.reserve(bytes);
        for (uint32_t i = 0; i < m_itemCount && usable; ++i) {
            const CMOXFileListObj* item = static_cast<const CMOXFileListObj*>(items[i]);
            if (item == nullptr) {
                usable = false;
                break;
            }
            FileListSortKey& key = keys[i];
            key.file = item->IsFile();
            key.item = items[i];
            usable = AppendKeyText(item->m_repositoryPath, !m_caseSensitive, arena, key.pathOffset, key.pathLength) &&
                     AppendKeyText(item->m_name, !m_caseSensitive, arena, key.nameOffset, key.nameLength);
        }
        if (usable) {
            // The sort is stable, so rows that compare equal keep the order in which they stood,
            // as in the fallback below.
            std::stable_sort(keys.begin(), keys.end(), [&arena](const FileListSortKey& a, const FileListSortKey& b) {
                int r = CompareKeyTexts(arena, a.pathOffset, a.pathLength, b.pathOffset, b.pathLength);
                if (r != 0) return r < 0;
                if (a.file != b.file) return !a.file;
                return CompareKeyTexts(arena, a.nameOffset, a.nameLength, b.nameOffset, b.nameLength) < 0;
            });
            for (uint32_t i = 0; i < m_itemCount; ++i) items[i] = keys[i].item;
            return;
        }
    }
    std::stable_sort(items, items + m_itemCount, [this](void* a, void* b) { return Compare(a, b) == kCompareLess; });
}

// Grows by half the current count, at least GetGrowSize(): 10 rows ask for 16 spare places, 100
// rows for 50. Growth in proportion keeps the number of reallocations low when rows are appended
// one by one. The second argument is ignored.
void CMOXFileList::AdjustStorage(int32_t deltaItems, int32_t) {
    uint32_t grow = std::max<uint32_t>(GetGrowSize(), m_itemCount / 2);
    AdjustStorageWithSpare(deltaItems, grow);
}

uint16_t CMOXFileList::GetGrowSize() const { return 16; }

// On false the item was not taken and still belongs to the caller; on true the list owns it. A
// duplicate is a row of the same path, name and kind, so a repository and a file may share a name.
// Without sorted the row goes to the end, and the order is left to a later Sort.
bool CMOXFileList::AddMOXFileListObjToList(CMOXFileListObj* item, bool sorted, bool refuseDuplicates) {
    if (item == nullptr) return false;
    if (refuseDuplicates && FindMOXFileListObj(item->m_repositoryPath, item->m_name, item->IsFile()) != nullptr)
        return false;
    if (sorted) {
        Insert(item);
    } else {
        void* p = item;
        InsertItemsAt(1, index_Last, &p);
    }
    return true;
}

CMOXFileListObj* CMOXFileList::FindMOXFileListObj(const CZQString& repositoryPath, const CZQString& name,
                                                  bool file) const {
    // Searches row by row rather than by halving, because rows may have been appended unsorted.
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXFileListObj* item = FetchMOXFileListObjAt(i);
        if (item == nullptr || item->IsFile() != file) continue;
        if (CompareNames(item->m_name, name) == kCompareEqual &&
            CompareNames(item->m_repositoryPath, repositoryPath) == kCompareEqual)
            return item;
    }
    return nullptr;
}

CMOXFileListObj* CMOXFileList::FindMOXFileListObjByArchiveID(const CZQString& repositoryPath, uint32_t archiveID,
                                                             bool file) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXFileListObj* item = FetchMOXFileListObjAt(i);
        if (item == nullptr || item->IsFile() != file) continue;
        if (item->m_archiveID == archiveID && CompareNames(item->m_repositoryPath, repositoryPath) == kCompareEqual)
            return item;
    }
    return nullptr;
}

CMOXFileListObj* CMOXFileList::FetchMOXFileListObjAt(uint32_t index) const {
    if (index < 1 || index > m_itemCount) return nullptr;
    return static_cast<CMOXFileListObj*>(At(index));
}

uint32_t CMOXFileList::GetFileCount() const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXFileListObj* item = FetchMOXFileListObjAt(i);
        if (item != nullptr && item->IsFile()) ++n;
    }
    return n;
}

uint32_t CMOXFileList::GetSubListCount() const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXFileListObj* item = FetchMOXFileListObjAt(i);
        if (item != nullptr && item->IsRepository()) ++n;
    }
    return n;
}

uint32_t CMOXFileList::GetNonRemovedFileCount() const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CMOXFileListObj* item = FetchMOXFileListObjAt(i);
        if (item != nullptr && item->IsFile() && !(item->m_flags & CMOXFileListObj::kFlagRemoved)) ++n;
    }
    return n;
}

// Takes over the files of other as copies and passes over its repositories. A row already here
// with the same path and name is replaced in place, a new one goes to its sorted position. other
// is not changed, and merging a list with itself has nothing to do.
bool CMOXFileList::MergeExpandedFileList(const CMOXFileList* other) {
    if (other == nullptr) return false;
    if (other == this) return true;
    for (uint32_t i = 1; i <= other->GetCount(); ++i) {
        const CMOXFileListObj* theirs = other->FetchMOXFileListObjAt(i);
        if (theirs == nullptr || !theirs->IsFile()) continue;
        std::unique_ptr<CMOXFileListObj> copy(theirs->Clone());
        uint32_t found = 0;
        for (uint32_t j = 1; j <= m_itemCount && found == 0; ++j) {
            const CMOXFileListObj* mine = FetchMOXFileListObjAt(j);
            if (mine != nullptr && CompareNames(mine->m_name, copy->m_name) == kCompareEqual &&
                CompareNames(mine->m_repositoryPath, copy->m_repositoryPath) == kCompareEqual)
                found = j;
        }
        if (found != 0) {
            CMOXFileListObj* old = FetchMOXFileListObjAt(found);
            // The new row is put in before the old one is deleted, so the list at no time holds a
            // freed pointer.
            AtPut(found, copy.release());
            delete old;
        } else {
            Insert(copy.release());
        }
    }
    return true;
}

// Names and paths are compared with == and not with CompareNames, so the list's case setting plays
// no part. The base "a.c" in "trunk" and a share "a.c" with the base path "trunk/a.c" match if
// both have the same check-out location.
bool CMOXFileList::AreSharesOfOneFile(const CMOXFileListObj& a, const CMOXFileListObj& b) {
    if (!IsSharedFile(b)) return false;
    if (a.m_name != b.m_name || a.m_checkoutLocation != b.m_checkoutLocation) return false;
    if (!HasShareBase(a) || !HasShareBase(b)) return false;
    return ShareBasePath(a) == ShareBasePath(b);
}

void CMOXFileList::RemoveAt(uint32_t index, bool deleteItem) {
    // The pointer is fetched first, as the position belongs to the next row after the removal.
    // Without deleteItem the row is left to whoever else holds it.
    CMOXFileListObj* item = FetchMOXFileListObjAt(index);
    RemoveItemsAt(1, index);
    if (deleteItem) delete item;
}

// Thins out shared files with the same base, name and check-out location. If one of such a group
// has no check-out working directory, the first without one stays and the others go; if all have
// one, they all stay. Example: rows 1 and 2 have a directory, 3 and 4 have none. Row 2 is
// remembered, 3 turns on removeMode and stays, 4 is removed; then 2 and 1 go, and 3 is left.
void CMOXFileList::CleanListOfDuplicateShares(bool deleteItems) {
    bool goOn = true;
    std::vector<uint32_t> remembered;
    for (uint32_t i = 1; goOn && i <= m_itemCount; ++i) {
        remembered.clear();
        const CMOXFileListObj* a = FetchMOXFileListObjAt(i);
        if (a == nullptr || !IsSharedFile(*a)) continue;
        bool removeMode = a->GetCheckoutWorkDir() == nullptr;
        bool seen = false;
        for (uint32_t j = i + 1; j <= m_itemCount;) {
            const CMOXFileListObj* b = FetchMOXFileListObjAt(j);
            if (b == nullptr || b == a) {
                ++j;
                continue;
            }
            // Noted before b may be removed. If no shared file follows row i, no later pair can
            // match, and the outer loop ends.
            if (IsSharedFile(*b)) seen = true;
            if (AreSharesOfOneFile(*a, *b)) {
                if (removeMode) {
                    RemoveAt(j, deleteItems);
                    // j stays, since the next row has moved up to this position.
                    continue;
                }
                if (b->GetCheckoutWorkDir() != nullptr)
                    remembered.push_back(j);
                else
                    removeMode = true;
            }
            ++j;
        }
        if (removeMode) {
            // Goes from the highest position down, so that a removal does not shift those still to
            // come. The positions are still right because rows removed in the loop above lay
            // behind them.
            for (auto it = remembered.rbegin(); it != remembered.rend(); ++it) RemoveAt(*it, deleteItems);
            if (a->GetCheckoutWorkDir() != nullptr) {
                RemoveAt(i, deleteItems);
                // The next row now stands at i, and --i makes the loop's ++i come back to it. a
                // may be deleted by then and must not be used any more.
                --i;
            }
        }
        goOn = seen;
    }
}

// Removes the rows from start on that are shares of the same file as item, whether or not they
// have a check-out working directory. A start of 0 counts as 1.
void CMOXFileList::CleanListOfDuplicateSharesAfterFound(uint32_t start, const CMOXFileListObj* item, bool deleteItems) {
    if (item == nullptr || item->IsRepository() || start > m_itemCount) return;
    if (start < 1) start = 1;
    for (uint32_t j = start; j <= m_itemCount;) {
        const CMOXFileListObj* b = FetchMOXFileListObjAt(j);
        // The given row itself stays, so it is never used after deletion.
        if (b != nullptr && b != item && AreSharesOfOneFile(*item, *b)) {
            RemoveAt(j, deleteItems);
            continue;
        }
        ++j;
    }
}

bool CMOXFileList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    buffer += static_cast<unsigned char>(m_caseSensitive ? 1 : 0);
    return MOXWire::WriteEachItem(buffer, *this, &CMOXFileList::FetchMOXFileListObjAt);
}

bool CMOXFileList::WriteToReqBuffer(const CMOXFileList* list, CZQReqBuffer& buffer) {
    return MOXWire::WriteListOrAbsent(list, buffer);
}

// Appends to what the list holds, in wire order and without sorting, so a caller that wants a
// replacement empties it first, as CopyFrom does. The case setting is taken over from the wire. A
// negative count is refused before the list is touched.
bool CMOXFileList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    buffer.GetDetail(&count);
    if (count < 0) return false;
    unsigned char caseSensitive = 0;
    buffer.GetDetail(&caseSensitive);
    m_caseSensitive = caseSensitive != 0;
    uint32_t n = static_cast<uint32_t>(count);
    // The count comes from the wire, so space is reserved through BoundCount with the least size
    // of a row rather than for the bare number.
    EnsureSpaceForAdditionalItems(MOXWire::BoundCount(buffer, n, CMOXFileListObj::kMinWireSize));
    MOXWire::ReadItemsUntilExhausted<CMOXFileListObj>(buffer, n, [this](std::unique_ptr<CMOXFileListObj> item) {
        void* p = item.release();
        InsertItemsAt(1, index_Last, &p);
    });
    return true;
}

// The copy is a plain CMOXFileList even when this is a sorted kind, so a later Sort uses the
// default order; until then the rows stand as they do here.
CMOXFileList* CMOXFileList::Clone() const {
    auto copy = std::make_unique<CMOXFileList>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXFileList::CopyFrom(const CMOXFileList& other) {
    // The list is emptied before other is read, so copying it onto itself would lose its rows.
    if (&other == this) return;
    EmptyListAndDeleteContents();
    // The first pass only measures, so that the real buffer can be made large enough at once. The
    // rows then go through the wire form, and the cursor must return to the start before they are
    // read.
    CComputeDetailSizeReqBuffer measure;
    other.WriteToReqBuffer(measure);
    CZQReqBuffer buffer(measure.GetComputedSizeForNoReallocs(), 1024);
    if (!other.WriteToReqBuffer(buffer)) return;
    buffer.ResetCursor();
    ReadFromReqBuffer(buffer);
}

void CMOXFileList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchMOXFileListObjAt(i);
    RemoveItemsAt(m_itemCount, 1);
}

// ---------------------------------------------------------------------------
// CMOXSortedFileList

CMOXSortedFileList::CMOXSortedFileList() : CMOXFileList() {}

CMOXSortedFileList::CMOXSortedFileList(uint32_t primaryKey, bool primaryAscending, uint32_t secondaryKey,
                                       bool secondaryAscending, const CMOXCustomFieldList* customFields,
                                       const CMOXStateList* states, bool caseSensitive, bool groupByRepository)
    : CMOXFileList(caseSensitive),
      m_groupByRepository(groupByRepository),
      m_primaryKey(primaryKey),
      m_primaryAscending(primaryAscending),
      m_secondaryKey(secondaryKey),
      m_secondaryAscending(secondaryAscending),
      m_customFields(customFields),
      m_states(states) {}

// Grouping by path stays ascending whatever the sort direction. The repositories-first rule is
// treated as part of the primary key, so a descending primary sort puts files first.
// CompareItemsBy is reached only for two rows of one kind. Without a secondary key, ties are
// settled by name (key 4), ascending.
CompareResult CMOXSortedFileList::Compare(void* a, void* b) const {
    const CMOXFileListObj* ia = static_cast<const CMOXFileListObj*>(a);
    const CMOXFileListObj* ib = static_cast<const CMOXFileListObj*>(b);
    if (ia == nullptr || ib == nullptr)
        return ia == ib ? kCompareEqual : (ia == nullptr ? kCompareLess : kCompareGreater);
    if (m_groupByRepository) {
        CompareResult r = CompareNames(ia->m_repositoryPath, ib->m_repositoryPath);
        if (r != kCompareEqual) return r;
    }
    CompareResult r;
    if (ia->IsRepository() != ib->IsRepository())
        r = ia->IsRepository() ? kCompareLess : kCompareGreater;
    else
        r = CompareItemsBy(m_primaryKey, ia, ib);
    if (!m_primaryAscending) r = OppositeCompareResult(r);
    if (r != kCompareEqual) return r;
    if (m_secondaryKey != kNoKey) {
        r = CompareItemsBy(m_secondaryKey, ia, ib);
        return m_secondaryAscending ? r : OppositeCompareResult(r);
    }
    if (m_primaryKey == 4) return kCompareEqual;
    return CompareItemsBy(4, ia, ib);
}

// The sorted argument is ignored, since a row appended at the end would break the order this list
// keeps.
bool CMOXSortedFileList::AddMOXFileListObjToList(CMOXFileListObj* item, bool, bool refuseDuplicates) {
    return CMOXFileList::AddMOXFileListObjToList(item, true, refuseDuplicates);
}

// Keys below 1000 are members of the row, those from 1000 on custom field IDs. An unknown key, or
// one whose definitions (states, custom fields) were not given, makes the rows equal, and Compare
// goes on to its next criterion.
CompareResult CMOXSortedFileList::CompareItemsBy(uint32_t key, const CMOXFileListObj* a,
                                                 const CMOXFileListObj* b) const {
    if (a == nullptr || b == nullptr) return kCompareEqual;
    switch (key) {
        case 4:
            return CompareNames(a->m_name, b->m_name);
        case 5: {
            if (a->m_fileType == b->m_fileType) return kCompareEqual;
            // UTF-8 comes before UTF-16 whatever their descriptions say; other pairs of types are
            // ordered by description.
            if (a->m_fileType == kMOXFileTypeUTF8Text && b->m_fileType == kMOXFileTypeUTF16Text) return kCompareLess;
            if (a->m_fileType == kMOXFileTypeUTF16Text && b->m_fileType == kMOXFileTypeUTF8Text)
                return kCompareGreater;
            return CompareStrings(GetDescriptionForFileType(static_cast<enumMOXFileType>(a->m_fileType), false),
                                  GetDescriptionForFileType(static_cast<enumMOXFileType>(b->m_fileType), false));
        }
        case 7:
            // Sizes are compared in whole KiB, so 4097 and 5000 bytes both count as 5 and tie,
            // while 4096 counts as 4.
            return CompareLongLongIntegers(SizeInKiB(a->m_size), SizeInKiB(b->m_size));
        case 8:
            return CompareDates(a->m_lastModified, b->m_lastModified, true);
        case 9:
            return CompareDates(a->m_lastCheckin, b->m_lastCheckin, true);
        case 10:
            // As numbers "9" comes before "10", which text order would turn round. A version that
            // does not start with a number counts as 0.
            return CompareLongLongIntegers(VersionNumber(a->m_version), VersionNumber(b->m_version));
        case 11: {
            if (m_states == nullptr) return kCompareEqual;
            const CMOXState* sa = m_states->FindStateWithStateID(a->m_stateID);
            const CMOXState* sb = m_states->FindStateWithStateID(b->m_stateID);
            if (sa == nullptr || sb == nullptr)
                return sa == sb ? kCompareEqual : (sa == nullptr ? kCompareLess : kCompareGreater);
            return CompareStrings(sa->GetName(), sb->GetName());
        }
        case 12:
            return CompareNames(a->m_repositoryPath, b->m_repositoryPath);
        case 15:
            return CompareStrings(a->m_checkoutLocation, b->m_checkoutLocation);
        case 18:
            return CompareStrings(a->m_checkedOutBy, b->m_checkedOutBy);
        case 19:
            return CompareStrings(a->m_checkoutComputer, b->m_checkoutComputer);
        case 26:
            return CompareDates(a->m_checkoutDate, b->m_checkoutDate, true);
        default:
            break;
    }
    if (key < 1000 || key == kNoKey) return kCompareEqual;
    const CMOXCustomFieldValueList* la = a->GetCustomFieldValues();
    const CMOXCustomFieldValueList* lb = b->GetCustomFieldValues();
    if (la == nullptr || lb == nullptr || m_customFields == nullptr) return kCompareEqual;
    const CMOXCustomField* definition = m_customFields->FindCustomFieldWithFieldID(key);
    if (definition == nullptr) return kCompareEqual;
    const CMOXCustomFieldValue* va = la->FindCustomFieldValueWithFieldID(key);
    const CMOXCustomFieldValue* vb = lb->FindCustomFieldValueWithFieldID(key);
    if (va == nullptr || vb == nullptr) return va == vb ? kCompareEqual : (va == nullptr ? kCompareLess : kCompareGreater);
    switch (definition->GetType()) {
        case kMOXCustomFieldTypeInteger:
            return CompareLongIntegers(va->GetInteger(), vb->GetInteger());
        case kMOXCustomFieldTypeFloat:
            return CompareDoubles(va->GetDouble(), vb->GetDouble());
        case kMOXCustomFieldTypeDateTime: {
            // The field definition decides whether the time of day takes part; one that is not a
            // CMOXCustomDateTimeField is compared with time.
            const auto* dateField = dynamic_cast<const CMOXCustomDateTimeField*>(definition);
            bool withTime = dateField == nullptr || dateField->IncludesTime();
            return CompareDates(va->GetDateTime(), vb->GetDateTime(), withTime);
        }
        case kMOXCustomFieldTypeCheckBox:
            return CompareBools(va->IsChecked(), vb->IsChecked());
        case kMOXCustomFieldTypeText:
        case kMOXCustomFieldTypeList:
        case kMOXCustomFieldTypeMOXUser:
            return CompareStrings(va->GetText(), vb->GetText());
        default:
            return kCompareEqual;
    }
}

// ---------------------------------------------------------------------------
// CMOXFindInFilesSortedFileList

CMOXFindInFilesSortedFileList::CMOXFindInFilesSortedFileList(uint32_t primaryKey, bool primaryAscending,
                                                             uint32_t secondaryKey, bool secondaryAscending)
    : CMOXFileList(false),
      m_primaryKey(primaryKey),
      m_primaryAscending(primaryAscending),
      m_secondaryKey(secondaryKey),
      m_secondaryAscending(secondaryAscending) {}

// There is no repositories-first rule and no grouping here. When the keys tie, the name decides,
// in the direction of the last key used: the secondary one if there is one, else the primary. With
// a descending primary key alone, tied rows "a.c" and "b.c" come out as "b.c", "a.c".
// CMOXSortedFileList instead has its name tie-break ascending.
CompareResult CMOXFindInFilesSortedFileList::Compare(void* a, void* b) const {
    const CMOXFileListObj* ia = static_cast<const CMOXFileListObj*>(a);
    const CMOXFileListObj* ib = static_cast<const CMOXFileListObj*>(b);
    if (ia == nullptr || ib == nullptr)
        return ia == ib ? kCompareEqual : (ia == nullptr ? kCompareLess : kCompareGreater);
    CompareResult r = CompareItemsBy(m_primaryKey, ia, ib);
    if (!m_primaryAscending) r = OppositeCompareResult(r);
    if (r != kCompareEqual) return r;
    bool hasSecondary = m_secondaryKey != kNoKey;
    if (hasSecondary) {
        r = CompareItemsBy(m_secondaryKey, ia, ib);
        if (!m_secondaryAscending) r = OppositeCompareResult(r);
        if (r != kCompareEqual) return r;
    }
    // If the name was a key already, it has tied, and comparing it again would bring nothing.
    if (m_primaryKey == kKeyName || m_secondaryKey == kKeyName) return kCompareEqual;
    r = CompareItemsBy(kKeyName, ia, ib);
    bool reverse = hasSecondary ? !m_secondaryAscending : !m_primaryAscending;
    return reverse ? OppositeCompareResult(r) : r;
}

CompareResult CMOXFindInFilesSortedFileList::CompareItemsBy(uint32_t key, const CMOXFileListObj* a,
                                                            const CMOXFileListObj* b) const {
    if (a == nullptr || b == nullptr) return kCompareEqual;
    switch (key) {
        case kKeyInternalVersion:
            return CompareLongIntegers(a->m_internalVersionNumber, b->m_internalVersionNumber);
        case kKeyRepositoryPath:
            return Sign(a->m_repositoryPath.Compare(b->m_repositoryPath, true));
        case kKeyName:
            return Sign(a->m_name.Compare(b->m_name, true));
        default:
            return kCompareEqual;
    }
}

// ---------------------------------------------------------------------------
// CMOXRepositoryTreeChildObjList

CMOXRepositoryTreeChildObjList::CMOXRepositoryTreeChildObjList() : LArray(sizeof(void*)) {}

CMOXRepositoryTreeChildObjList::~CMOXRepositoryTreeChildObjList() { EmptyListAndDeleteContents(); }

void CMOXRepositoryTreeChildObjList::AddChild(CMOXRepositoryTreeObj* child) {
    void* p = child;
    InsertItemsAt(1, index_Last, &p);
}

const CMOXRepositoryTreeObj* CMOXRepositoryTreeChildObjList::FetchChildAt(uint32_t index) const {
    return FetchChildAtNonConst(index);
}

CMOXRepositoryTreeObj* CMOXRepositoryTreeChildObjList::FetchChildAtNonConst(uint32_t index) const {
    void* p = nullptr;
    if (!FetchItemAt(index, &p)) return nullptr;
    return static_cast<CMOXRepositoryTreeObj*>(p);
}

void CMOXRepositoryTreeChildObjList::EmptyListAndDeleteContents() {
    // Each child empties its own subtree without recursion.
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchChildAtNonConst(i);
    RemoveItemsAt(m_itemCount, 1);
}

// ---------------------------------------------------------------------------
// CMOXRepositoryTreeObj

CMOXRepositoryTreeObj::CMOXRepositoryTreeObj(CMOXFileListObj* data) : m_data(data) {}

CMOXRepositoryTreeObj::~CMOXRepositoryTreeObj() { EmptyTreeAndDeleteContents(); }

// Hands the row over to the caller. m_data is cleared so that the destructor does not delete it.
CMOXFileListObj* CMOXRepositoryTreeObj::TakeData() {
    CMOXFileListObj* data = m_data;
    m_data = nullptr;
    return data;
}

// The node takes ownership of child. The child list is made when it is first needed, so a leaf can
// do without one.
void CMOXRepositoryTreeObj::AddChild(CMOXRepositoryTreeObj* child) {
    if (child == nullptr) return;
    if (m_children == nullptr) m_children = new CMOXRepositoryTreeChildObjList();
    m_children->AddChild(child);
}

// Does nothing once a child list exists, so it has to come before the first AddChild.
void CMOXRepositoryTreeObj::PreAllocForChildren(uint32_t n) {
    if (n == 0 || m_children != nullptr) return;
    m_children = new CMOXRepositoryTreeChildObjList();
    m_children->EnsureSpaceForAdditionalItems(n);
}

uint32_t CMOXRepositoryTreeObj::GetChildCount() const { return m_children ? m_children->GetCount() : 0; }

const CMOXRepositoryTreeObj* CMOXRepositoryTreeObj::FetchChildAt(uint32_t index) const {
    return m_children ? m_children->FetchChildAt(index) : nullptr;
}

CMOXRepositoryTreeObj* CMOXRepositoryTreeObj::FetchChildAtNonConst(uint32_t index) {
    return m_children ? m_children->FetchChildAtNonConst(index) : nullptr;
}

// Takes the child out without deleting it; the caller owns it and its subtree, and the children
// after it move up by one. A non-null child shows that m_children exists.
CMOXRepositoryTreeObj* CMOXRepositoryTreeObj::TakeChildAt(uint32_t index) {
    CMOXRepositoryTreeObj* child = FetchChildAtNonConst(index);
    if (child != nullptr) m_children->RemoveItemsAt(1, index);
    return child;
}

void CMOXRepositoryTreeObj::EmptyTreeAndDeleteContents() {
    // Detach every descendant onto a work list first, so that a deep tree is
    // freed without deep recursion.
    std::vector<CMOXRepositoryTreeObj*> work;
    if (m_children != nullptr) {
        for (uint32_t i = 1; i <= m_children->GetCount(); ++i) work.push_back(m_children->FetchChildAtNonConst(i));
        // The child list's destructor deletes the children it still holds, so it is emptied first;
        // they now belong to work.
        m_children->RemoveItemsAt(m_children->GetCount(), 1);
        delete m_children;
        m_children = nullptr;
    }
    while (!work.empty()) {
        CMOXRepositoryTreeObj* node = work.back();
        work.pop_back();
        if (node == nullptr) continue;
        if (node->m_children != nullptr) {
            for (uint32_t i = 1; i <= node->m_children->GetCount(); ++i)
                work.push_back(node->m_children->FetchChildAtNonConst(i));
            node->m_children->RemoveItemsAt(node->m_children->GetCount(), 1);
        }
        // The destructor calls EmptyTreeAndDeleteContents again, but with no children left it
        // frees only the empty list and the row, so the calls nest no deeper however deep the tree
        // is.
        delete node;  // its child list is empty now
    }
    delete m_data;
    m_data = nullptr;
}

// Writes the tree in pre-order, each node as its row and its child count: a root with children A
// and B, where A has a child C, gives root 2, A 1, C 0, B 0. An explicit stack takes the place of
// recursion, so a deep tree does not use up the call stack. A null node or one without data is
// written as an empty row, which keeps the reader in step.
bool CMOXRepositoryTreeObj::WriteToReqBuffer(const CMOXRepositoryTreeObj* node, CZQReqBuffer& buffer) {
    const CMOXFileListObj empty;
    struct Frame {
        const CMOXRepositoryTreeObj* node;
        uint32_t next;
    };
    std::vector<Frame> stack;
    auto writeNode = [&](const CMOXRepositoryTreeObj* n) {
        const CMOXFileListObj* data = n != nullptr && n->m_data != nullptr ? n->m_data : &empty;
        data->WriteMembersToReqBuffer(buffer);
        uint32_t count = n != nullptr ? n->GetChildCount() : 0;
        buffer += static_cast<unsigned int>(count);
        if (count != 0) stack.push_back({n, 1});
    };
    writeNode(node);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next > top.node->GetChildCount()) {
            stack.pop_back();
            continue;
        }
        const CMOXRepositoryTreeObj* child = top.node->FetchChildAt(top.next++);
        writeNode(child);  // may grow the stack; top is not used after this
    }
    return true;
}

bool CMOXRepositoryTreeObj::WriteToReqBuffer(CZQReqBuffer& buffer) const { return WriteToReqBuffer(this, buffer); }

// Rebuilds the tree from the pre-order form, with left counting the children a node still expects.
// The row of this node is replaced, while children read are appended to those it has, so it suits
// a node without children. If the bytes run out, the nodes read up to then stay.
bool CMOXRepositoryTreeObj::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    struct Frame {
        CMOXRepositoryTreeObj* node;
        uint32_t left;
    };
    std::vector<Frame> stack;
    // Reads a node's row and count; false when it consumed no bytes.
    auto readNode = [&](CMOXRepositoryTreeObj* n) {
        // The cursor shows whether anything was read. Without this check, a count larger than what
        // the buffer holds could go on adding empty nodes.
        uint32_t before = buffer.GetCursor();
        auto data = std::make_unique<CMOXFileListObj>();
        data->ReadMembersFromReqBuffer(buffer);
        delete n->m_data;
        n->m_data = data.release();
        int count = 0;
        buffer.GetDetail(&count);
        if (count > 0) {
            uint32_t c = static_cast<uint32_t>(count);
            n->PreAllocForChildren(MOXWire::BoundCount(buffer, c, CMOXFileListObj::kMinWireSize + 4));
            stack.push_back({n, c});
        }
        return buffer.GetCursor() != before;
    };
    if (!readNode(this)) return true;
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.left == 0 || buffer.GetRemaining() == 0) {
            stack.pop_back();
            continue;
        }
        // left is lowered and parent copied out before readNode runs, because it may push onto the
        // stack and move the frames, after which top is no longer valid.
        --top.left;
        CMOXRepositoryTreeObj* parent = top.node;
        auto child = std::make_unique<CMOXRepositoryTreeObj>();
        CMOXRepositoryTreeObj* raw = child.get();
        // The child is attached before it is read, so the tree owns it from then on and an early
        // end leaves nothing to free.
        parent->AddChild(child.release());
        if (!readNode(raw)) break;
    }
    return true;
}
