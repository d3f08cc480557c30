/*
 * Converts user records and lists of them to and from the request buffer, and keeps the groups,
 * directories and password forms of each record. The write and read methods of a record must
 * handle the same fields in the same order, and copying depends on them too, since a copy is a
 * write into a scratch buffer followed by a read. Passwords have two separate scramblings, one
 * applied while writing to the buffer and one marked by a trailing byte for values held in memory.
 * The list stores records by pointer with 1-based positions, deletes them when emptied, and sorts
 * by a primary key with a tie-break.
 */
#include "records/CMOXUserDetail.h"
#include "foundation/containers/USortedList.h"

#include <algorithm>

#include "foundation/text/PasswordScrambler.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// An empty password is sent as an empty string without going through the scrambler, and
// WireUnscramble mirrors this, so "no password" survives the trip.
CZQString WireScramble(const CZQString& plain) {
    CZQString out;
    if (!plain.IsEmpty())
        EncryptString(plain.GetSafeStringPtr(), out, kUserWirePasswordMinLength, kUserWirePasswordKey);
    return out;
}

CZQString WireUnscramble(const CZQString& text) {
    CZQString out;
    if (!text.IsEmpty()) DecryptString(text.GetSafeStringPtr(), out, kUserWirePasswordKey);
    return out;
}

// Clears out before the size test, so a failed read leaves an empty string and not the value of an
// earlier field.
bool ReadString(CZQReqBuffer& buffer, CZQString& out) {
    out = CZQString();
    return buffer.GetRemaining() >= 4 && buffer.GetDetail(out);
}

bool EndsInMarker(const CZQString& value) {
    const uint32_t n = value.GetLength();
    return n > 0 && value.GetSafeStringPtr()[n - 1] == '\x03';
}

}  // namespace

CMOXUserDetail::CMOXUserDetail() = default;

CMOXUserDetail::CMOXUserDetail(const CMOXUserDetail& other) : CVRUser() { CopyFrom(other); }

// Assigning a record to itself skips the trip through the scratch buffer.
CMOXUserDetail& CMOXUserDetail::operator=(const CMOXUserDetail& other) {
    if (this != &other) CopyFrom(other);
    return *this;
}

CMOXUserDetail::~CMOXUserDetail() = default;

// Passwords are scrambled as they stand: a member already in the marked in-memory form is not
// turned back to plain text first.
bool CMOXUserDetail::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CVRUser::WriteMembersToReqBuffer(buffer);
    buffer += m_trackerUser;
    buffer += WireScramble(m_trackerPassword);
    buffer += m_externalTrackerUser;
    buffer += WireScramble(m_externalTrackerPassword);
    m_groups.WriteToReqBuffer(buffer);
    m_workingDirs.WriteToReqBuffer(buffer);
    return true;
}

// Fields are stored as they are read, so after a false result the record may hold a mix of new and
// old values.
bool CMOXUserDetail::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    if (!CVRUser::ReadMembersFromReqBuffer(buffer)) return false;
    CZQString scrambled;
    if (!ReadString(buffer, m_trackerUser) || !ReadString(buffer, scrambled)) return false;
    m_trackerPassword = WireUnscramble(scrambled);
    if (!ReadString(buffer, m_externalTrackerUser) || !ReadString(buffer, scrambled)) return false;
    m_externalTrackerPassword = WireUnscramble(scrambled);
    // The group ids replace the record's as the server sends them (only
    // the setters keep each id once).
    CAdvDynamicArray groups(4);
    // The eight bytes are the item size and the count that precede the ids. Reading into a local
    // array keeps the old ids when the data is cut or, with ids present, their size is not 4.
    if (buffer.GetRemaining() < 8 || !groups.ReadFromReqBuffer(buffer)) return false;
    if (groups.GetCount() > 0 && groups.GetItemSize(1) != 4) return false;
    m_groups = groups;
    // The old mappings go before the new ones are read, so a failure from here on leaves the
    // record without them.
    m_workingDirs.EmptyListAndDeleteContents();
    return buffer.GetRemaining() >= 4 && m_workingDirs.ReadFromReqBuffer(buffer);
}

// The returned pointer points into out and holds only while out lives and is unchanged.
const char* CMOXUserDetail::GetDescriptor(CZQString& out) {
    out = m_userName;
    return out.GetSafeStringPtr();
}

CMOXUserDetail* CMOXUserDetail::Clone() const { return new CMOXUserDetail(*this); }

// Carries over exactly what the wire form holds. A new member is copied only once both
// WriteMembersToReqBuffer and ReadMembersFromReqBuffer handle it.
void CMOXUserDetail::CopyFrom(const CMOXUserDetail& other) {
    CZQReqBuffer scratch;
    other.WriteMembersToReqBuffer(scratch);
    // The record's bytes start behind the buffer's header, so reading must start there too.
    scratch.SetCursor(CZQReqBuffer::kHeaderSize);
    ReadMembersFromReqBuffer(scratch);
}

// The qualified call matters: a plain CopyFrom(other) would pick this same overload and recurse
// without end.
void CMOXUserDetail::CopyFrom(const CVRUser& other) { CVRUser::CopyFrom(other); }

void CMOXUserDetail::AddSecurityGroup(uint32_t groupId) {
    for (uint32_t i = 1; i <= m_groups.GetCount(); ++i)
        if (m_groups.GetUInt32At(i) == groupId) return;
    m_groups.AddUInt32(groupId);
}

// Rebuilds the array without the id, which takes out repeated entries too, as a record read from
// the server may hold them: removing 5 from 5, 7, 5 leaves 7.
bool CMOXUserDetail::RemoveSecurityGroup(uint32_t groupId) {
    CAdvDynamicArray kept(4);
    bool found = false;
    for (uint32_t i = 1; i <= m_groups.GetCount(); ++i) {
        const uint32_t id = m_groups.GetUInt32At(i);
        if (id == groupId)
            found = true;
        else
            kept.AddUInt32(id);
    }
    if (found) m_groups = kept;
    return found;
}

void CMOXUserDetail::RemoveAllSecurityGroups() { m_groups = CAdvDynamicArray(4); }

// Repeats are dropped on the way in, so 3, 3, 8 becomes 3, 8. The argument must not be this
// record's own array, which is emptied before ids is read.
void CMOXUserDetail::SetSecurityGroupList(const CAdvDynamicArray& ids) {
    RemoveAllSecurityGroups();
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) AddSecurityGroup(ids.GetUInt32At(i));
}

void CMOXUserDetail::SetWorkingDirList(const CMOXWorkingDirList& list) {
    m_workingDirs.EmptyListAndDeleteContents();
    m_workingDirs.CopyFrom(list);
}

// A value whose last byte is 0x03 counts as scrambled already, so a second call changes nothing.
// Empty values stay empty and unmarked.
void CMOXUserDetail::EncryptPasswordValueIfNeeded(CZQString& value) {
    if (value.IsEmpty() || EndsInMarker(value)) return;
    CZQString scrambled;
    EncryptString(value.GetSafeStringPtr(), scrambled, kUserWirePasswordMinLength, kUserMemoryPasswordKey);
    scrambled.Append("\x03");
    value = scrambled;
}

void CMOXUserDetail::DecryptPasswordValueIfNeeded(CZQString& value) {
    if (!EndsInMarker(value)) return;
    // The marker is not part of the scrambled text, so trailing 0x03 bytes come off before
    // decoding.
    std::string bytes(value.GetSafeStringPtr(), value.GetLength());
    while (!bytes.empty() && bytes.back() == '\x03') bytes.pop_back();
    CZQString plain;
    DecryptString(bytes.c_str(), plain, kUserMemoryPasswordKey);
    value = plain;
}

void CMOXUserDetail::EncryptPasswordMembers() {
    EncryptPasswordValueIfNeeded(m_password);
    EncryptPasswordValueIfNeeded(m_trackerPassword);
    EncryptPasswordValueIfNeeded(m_externalTrackerPassword);
}

void CMOXUserDetail::DecryptPasswordMembers() {
    DecryptPasswordValueIfNeeded(m_password);
    DecryptPasswordValueIfNeeded(m_trackerPassword);
    DecryptPasswordValueIfNeeded(m_externalTrackerPassword);
}

// ---------------------------------------------------------------------------

CMOXUserDetailList::CMOXUserDetailList() : CItemToTrackList(CVRUser::kItemKind) { SetOwnsItems(true); }

CMOXUserDetailList::~CMOXUserDetailList() { EmptyListAndDeleteContents(); }

bool CMOXUserDetailList::AddMOXUserDetailToList(CMOXUserDetail* user) {
    if (!user) return false;
    // The pointer is stored as a CItemToTrack address, and Compare casts back by the same route.
    // Storing the derived pointer directly could give another address if the base is not at offset
    // zero.
    void* item = static_cast<CItemToTrack*>(user);
    return InsertItemsAt(1, index_Last, &item) != index_Bad;
}

CMOXUserDetail* CMOXUserDetailList::FetchMOXUserDetailAt(uint32_t index) const {
    return index >= 1 && index <= m_itemCount ? UserAt(index) : nullptr;
}

CMOXUserDetail* CMOXUserDetailList::FetchMOXUserDetailByName(const CZQString& name) const {
    const uint32_t index = GetIndexByName(name);
    return index ? UserAt(index) : nullptr;
}

uint32_t CMOXUserDetailList::GetIndexByName(const CZQString& name) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i)
        if (const CMOXUserDetail* user = UserAt(i); user && user->m_userName.Compare(name, true) == 0)
            return i;
    return 0;
}

// The position is written only on a match; when null is returned, *index keeps its earlier value.
CMOXUserDetail* CMOXUserDetailList::FindUserByOldUsername(const CZQString& name, uint32_t* index) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXUserDetail* user = UserAt(i);
        if (!user || !user->DoesOldUsernameExist(name)) continue;
        if (index) *index = i;
        return user;
    }
    return nullptr;
}

// The secondary key stays as it was, but its direction becomes ascending along with the primary
// one.
void CMOXUserDetailList::SortByUsername() {
    SetSortState(kUserNameKey, m_secondarySortColumn, kAscending);
    Sort();
}

void CMOXUserDetailList::SortByUserID() {
    SetSortState(kRecordIDKey, m_secondarySortColumn, kAscending);
    Sort();
}

void CMOXUserDetailList::SetSortState(int32_t primary, int32_t secondary, short order) {
    SetPrimarySort(primary, order);
    SetSecondarySort(secondary, order);
}

int CMOXUserDetailList::CompareItemsBy(int32_t key, const CMOXUserDetail& a, const CMOXUserDetail& b) {
    if (key == kUserNameKey) return CompareStrings(a.m_userName, b.m_userName);
    const uint32_t x = a.GetDBRecordID(), y = b.GetDBRecordID();
    // Compared and not subtracted, because ids are unsigned: 1 - 4000000000 wraps to 294967297,
    // which would put 1 after the larger id.
    return x < y ? -1 : x > y ? 1 : 0;
}

CompareResult CMOXUserDetailList::CompareItemsBy(int32_t key, CItemToTrack* a, CItemToTrack* b) const {
    const auto* first = dynamic_cast<const CMOXUserDetail*>(a);
    const auto* second = dynamic_cast<const CMOXUserDetail*>(b);
    // An item that is null or of another type sorts before user records, and two such items count
    // as equal.
    if (!first || !second) return first == second ? kCompareEqual : (first ? kCompareGreater : kCompareLess);
    return static_cast<CompareResult>(CompareItemsBy(key, *first, *second));
}

int CMOXUserDetailList::Compare(const CMOXUserDetail& a, const CMOXUserDetail& b) const {
    int r = CompareItemsBy(m_primarySortColumn, a, b);
    if (r == 0) {
        // With names equal and no secondary key, the fallback would compare the names again, so
        // the result is already known.
        if (m_secondarySortColumn == -1 && m_primarySortColumn == kUserNameKey) return 0;
        r = CompareItemsBy(m_secondarySortColumn == -1 ? kUserNameKey : m_secondarySortColumn, a, b);
    }
    // The direction is applied last and so turns the tie-break around as well.
    return m_primarySortDirection == kDescending ? -r : r;
}

CompareResult CMOXUserDetailList::Compare(void* a, void* b) const {
    const auto* first = static_cast<const CMOXUserDetail*>(static_cast<CItemToTrack*>(a));
    const auto* second = static_cast<const CMOXUserDetail*>(static_cast<CItemToTrack*>(b));
    if (!first || !second) return first == second ? kCompareEqual : (first ? kCompareGreater : kCompareLess);
    return static_cast<CompareResult>(Compare(*first, *second));
}

void CMOXUserDetailList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete UserAt(i);
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

CItemToTrack* CMOXUserDetailList::NewItemToTrack() { return new CMOXUserDetail(); }

CItemToTrackList* CMOXUserDetailList::NewItemToTrackList() const { return new CMOXUserDetailList(); }

// The other list must not be this one: each append would raise the count that the loop tests.
void CMOXUserDetailList::CopyFrom(const CMOXUserDetailList& other) {
    for (uint32_t i = 1; i <= other.m_itemCount; ++i)
        if (const CMOXUserDetail* user = other.UserAt(i)) AddMOXUserDetailToList(user->Clone());
}

bool CMOXUserDetailList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    if (m_itemCount > 0) {
        constexpr uint64_t kRoomPerRecord = 1000, kBlockPerRecord = 500;
        // Worked out in 64 bits: 5,000,000 records need 5,000,000,000 bytes, past the 32-bit
        // limit, so the early growth is skipped and the records are still written. For 200 records
        // the room is 200,000 bytes and the block 100,000.
        const uint64_t room = kRoomPerRecord * m_itemCount;
        const uint64_t block = kBlockPerRecord * m_itemCount;
        if (buffer.GetLength() + room <= UINT32_MAX)
            buffer.GrowByBlock(static_cast<uint32_t>(buffer.GetLength() + room), static_cast<uint32_t>(room));
        if (block <= UINT32_MAX) buffer.SetBlockSize(static_cast<uint32_t>(block));
    }
    for (uint32_t i = 1; i <= m_itemCount; ++i)
        if (const CMOXUserDetail* user = UserAt(i)) user->WriteMembersToReqBuffer(buffer);
    return true;
}

bool CMOXUserDetailList::WriteToReqBuffer(const CMOXUserDetailList* list, CZQReqBuffer& buffer) {
    if (list) return list->WriteToReqBuffer(buffer);
    // A null list is sent as count -1, which differs from an empty list's 0 and which
    // ReadFromReqBuffer refuses.
    buffer += static_cast<int>(-1);
    return true;
}

bool CMOXUserDetailList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (buffer.GetRemaining() < 4 || !buffer.GetDetail(&count) || count < 0) return false;
    // Bounds the count by the bytes left before anything is allocated. The 28 bytes that
    // kMinWireSize adds to the base record are four strings of at least 4, 8 for the group header
    // and 4 for the directories.
    if (static_cast<uint32_t>(count) > buffer.GetRemaining() / CMOXUserDetail::kMinWireSize) return false;
    for (int i = 0; i < count; ++i) {
        // The pointer owns the record until it is read whole, so a failed read frees that one and
        // leaves the earlier ones in the list.
        std::unique_ptr<CMOXUserDetail> user(new CMOXUserDetail());
        if (!user->ReadMembersFromReqBuffer(buffer)) return false;
        AddMOXUserDetailToList(user.release());
    }
    return true;
}
