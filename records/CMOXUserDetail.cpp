#include "records/CMOXUserDetail.h"
#include "foundation/containers/USortedList.h"

#include <algorithm>

#include "foundation/text/PasswordScrambler.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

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

CMOXUserDetail& CMOXUserDetail::operator=(const CMOXUserDetail& other) {
    if (this != &other) CopyFrom(other);
    return *this;
}

CMOXUserDetail::~CMOXUserDetail() = default;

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

bool CMOXUserDetail::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    if (!CVRUser::ReadMembersFromReqBuffer(buffer)) return false;
    CZQString scrambled;
    if (!ReadString(buffer, m_trackerUser) || !ReadString(buffer, scrambled)) return false;
    m_trackerPassword = WireUnscramble(scrambled);
    if (!ReadString(buffer, m_externalTrackerUser) || !ReadString(buffer, scrambled)) return false;
    m_externalTrackerPassword = WireUnscramble(scrambled);
    CAdvDynamicArray groups(4);
    if (buffer.GetRemaining() < 8 || !groups.ReadFromReqBuffer(buffer)) return false;
    if (groups.GetCount() > 0 && groups.GetItemSize(1) != 4) return false;
    SetSecurityGroupList(groups);
    m_workingDirs.EmptyListAndDeleteContents();
    return buffer.GetRemaining() >= 4 && m_workingDirs.ReadFromReqBuffer(buffer);
}

const char* CMOXUserDetail::GetDescriptor(CZQString& out) {
    out = m_userName;
    return out.GetSafeStringPtr();
}

CMOXUserDetail* CMOXUserDetail::Clone() const { return new CMOXUserDetail(*this); }

void CMOXUserDetail::CopyFrom(const CMOXUserDetail& other) {
    CZQReqBuffer scratch;
    other.WriteMembersToReqBuffer(scratch);
    scratch.SetCursor(CZQReqBuffer::kHeaderSize);
    ReadMembersFromReqBuffer(scratch);
}

void CMOXUserDetail::CopyFrom(const CVRUser& other) { CVRUser::CopyFrom(other); }

void CMOXUserDetail::AddSecurityGroup(uint32_t groupId) {
    for (uint32_t i = 1; i <= m_groups.GetCount(); ++i)
        if (m_groups.GetUInt32At(i) == groupId) return;
    m_groups.AddUInt32(groupId);
}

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

void CMOXUserDetail::SetSecurityGroupList(const CAdvDynamicArray& ids) {
    RemoveAllSecurityGroups();
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) AddSecurityGroup(ids.GetUInt32At(i));
}

void CMOXUserDetail::SetWorkingDirList(const CMOXWorkingDirList& list) {
    m_workingDirs.EmptyListAndDeleteContents();
    m_workingDirs.CopyFrom(list);
}

void CMOXUserDetail::EncryptPasswordValueIfNeeded(CZQString& value) {
    if (value.IsEmpty() || EndsInMarker(value)) return;
    CZQString scrambled;
    EncryptString(value.GetSafeStringPtr(), scrambled, kUserWirePasswordMinLength, kUserMemoryPasswordKey);
    scrambled.Append("\x03");
    value = scrambled;
}

void CMOXUserDetail::DecryptPasswordValueIfNeeded(CZQString& value) {
    if (!EndsInMarker(value)) return;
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

bool CMOXUserDetailList::AddMOXUserDetailToList(CMOXUserDetail* user) {
    if (!user) return false;
    m_users.emplace_back(user);
    return true;
}

CMOXUserDetail* CMOXUserDetailList::FetchMOXUserDetailAt(uint32_t index) const {
    return index >= 1 && index <= m_users.size() ? m_users[index - 1].get() : nullptr;
}

CMOXUserDetail* CMOXUserDetailList::FetchMOXUserDetailByName(const CZQString& name) const {
    const uint32_t index = GetIndexByName(name);
    return index ? m_users[index - 1].get() : nullptr;
}

uint32_t CMOXUserDetailList::GetIndexByName(const CZQString& name) const {
    for (size_t i = 0; i < m_users.size(); ++i)
        if (m_users[i]->m_userName.Compare(name, true) == 0) return static_cast<uint32_t>(i + 1);
    return 0;
}

CMOXUserDetail* CMOXUserDetailList::FindUserByOldUsername(const CZQString& name, uint32_t* index) const {
    for (size_t i = 0; i < m_users.size(); ++i) {
        if (!m_users[i]->DoesOldUsernameExist(name)) continue;
        if (index) *index = static_cast<uint32_t>(i + 1);
        return m_users[i].get();
    }
    return nullptr;
}

void CMOXUserDetailList::SortByUsername() {
    SetSortState(kUserNameKey, m_secondaryKey, kAscending);
    Sort();
}

void CMOXUserDetailList::SortByUserID() {
    SetSortState(kRecordIDKey, m_secondaryKey, kAscending);
    Sort();
}

void CMOXUserDetailList::SetSortState(int32_t primary, int32_t secondary, short order) {
    m_primaryKey = primary;
    m_secondaryKey = secondary;
    m_order = order;
}

void CMOXUserDetailList::Sort() {
    std::stable_sort(m_users.begin(), m_users.end(),
                     [this](const auto& a, const auto& b) { return Compare(*a, *b) < 0; });
}

int CMOXUserDetailList::CompareItemsBy(int32_t key, const CMOXUserDetail& a, const CMOXUserDetail& b) {
    if (key == kUserNameKey) return CompareStrings(a.m_userName, b.m_userName);
    const uint32_t x = a.GetDBRecordID(), y = b.GetDBRecordID();
    return x < y ? -1 : x > y ? 1 : 0;
}

int CMOXUserDetailList::Compare(const CMOXUserDetail& a, const CMOXUserDetail& b) const {
    int r = CompareItemsBy(m_primaryKey, a, b);
    if (r == 0) {
        if (m_secondaryKey == -1 && m_primaryKey == kUserNameKey) return 0;
        r = CompareItemsBy(m_secondaryKey == -1 ? kUserNameKey : m_secondaryKey, a, b);
    }
    return m_order == kDescending ? -r : r;
}

void CMOXUserDetailList::CopyFrom(const CMOXUserDetailList& other) {
    for (const auto& user : other.m_users) m_users.emplace_back(user->Clone());
}

bool CMOXUserDetailList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_users.size());
    for (const auto& user : m_users) user->WriteMembersToReqBuffer(buffer);
    return true;
}

bool CMOXUserDetailList::WriteToReqBuffer(const CMOXUserDetailList* list, CZQReqBuffer& buffer) {
    if (list) return list->WriteToReqBuffer(buffer);
    buffer += static_cast<int>(-1);
    return true;
}

bool CMOXUserDetailList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (buffer.GetRemaining() < 4 || !buffer.GetDetail(&count) || count < 0) return false;
    if (static_cast<uint32_t>(count) > buffer.GetRemaining() / CMOXUserDetail::kMinWireSize) return false;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<CMOXUserDetail> user(new CMOXUserDetail());
        if (!user->ReadMembersFromReqBuffer(buffer)) return false;
        m_users.push_back(std::move(user));
    }
    return true;
}
