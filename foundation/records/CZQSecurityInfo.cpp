#include "foundation/records/CZQSecurityInfo.h"

#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

bool COldPassword::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_userRecordId);
    buffer += m_password;
    buffer += m_date;
    return true;
}

bool COldPassword::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    if (buffer.GetRemaining() < kBaseWireSize || !CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer)) return false;
    unsigned int user = 0;
    if (buffer.GetRemaining() < 4 || !buffer.GetDetail(&user)) return false;
    m_userRecordId = user;
    if (buffer.GetRemaining() < 4 || !buffer.GetDetail(m_password)) return false;
    return buffer.GetRemaining() >= 1 && buffer.GetDetail(m_date);
}

COldPasswordList::~COldPasswordList() { EmptyListAndDeleteContents(); }

COldPassword* COldPasswordList::FetchOldPasswordAt(uint32_t index) const {
    void* item = nullptr;
    return index >= 1 && index <= GetCount() && FetchItemAt(index, &item) ? static_cast<COldPassword*>(item)
                                                                          : nullptr;
}

bool COldPasswordList::AddOldPasswordToList(COldPassword* entry) {
    if (!entry) return false;
    void* pointer = entry;
    return InsertItemsAt(1, index_Last, &pointer) != index_Bad;
}

void COldPasswordList::AddOldPassword(const CZQString& password, const CVRDateTime& date) {
    AddOldPasswordToList(new COldPassword(0xFFFFFFFFu, password, date));
}

bool COldPasswordList::PasswordPreviouslyUsed(const CZQString& password, int& days) const {
    days = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const COldPassword* e = FetchOldPasswordAt(i);
        if (e && e->m_password.Compare(password, true) == 0) {
            CVRDateTime now;
            now.SetWithCurrentDateTime();
            days = now.GetDifferenceInDaysSince(e->m_date);
            return true;
        }
    }
    return false;
}

void COldPasswordList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= GetCount(); ++i) delete FetchOldPasswordAt(i);
    if (GetCount() > 0) RemoveItemsAt(GetCount(), 1);
}

void COldPasswordList::RemoveByRecordId(uint32_t recordId) {
    for (uint32_t i = GetCount(); i >= 1; --i) {
        COldPassword* e = FetchOldPasswordAt(i);
        if (!e || e->GetDBRecordID() != recordId) continue;
        RemoveItemsAt(1, i);
        delete e;
    }
}

void COldPasswordList::CopyFrom(const COldPasswordList& other) {
    if (&other == this) return;
    EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= other.GetCount(); ++i)
        if (const COldPassword* e = other.FetchOldPasswordAt(i)) AddOldPasswordToList(new COldPassword(*e));
}

bool COldPasswordList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const COldPassword* e = FetchOldPasswordAt(i)) e->WriteMembersToReqBuffer(buffer);
    return true;
}

bool COldPasswordList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (buffer.GetRemaining() < 4 || !buffer.GetDetail(&count)) return false;
    if (count <= 0) return true;
    if (static_cast<uint32_t>(count) > buffer.GetRemaining() / COldPassword::kMinWireSize) return false;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<COldPassword> entry(new COldPassword());
        if (!entry->ReadMembersFromReqBuffer(buffer)) return false;
        AddOldPasswordToList(entry.release());
    }
    return true;
}

// ---------------------------------------------------------------------------

CZQSecurityInfo::~CZQSecurityInfo() = default;

bool CZQSecurityInfo::ReadFromRequestBuffer(CZQReqBuffer& buffer) {
    m_securityType = buffer.GetDetailEnumAsInt();
    return buffer.GetDetail(&m_allowed);
}

bool CZQSecurityInfo::WriteToRequestBuffer(CZQReqBuffer& buffer) const {
    buffer.WriteEnumAsInt(m_securityType);
    buffer += m_allowed;
    return true;
}

CZQSecurityInfoList::CZQSecurityInfoList() = default;
CZQSecurityInfoList::~CZQSecurityInfoList() { EmptyListAndDeleteContents(); }

CZQSecurityInfo* CZQSecurityInfoList::GetEntryAt(uint32_t index) const {
    return ZQPtrAt<CZQSecurityInfo>(*this, index);
}

void CZQSecurityInfoList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= GetCount(); ++i) delete GetEntryAt(i);
    Clear();
}

bool CZQSecurityInfoList::AddEntry(CZQSecurityInfo* info) {
    if (info == nullptr) return false;
    ZQAppendPtr(*this, info);
    return true;
}

bool CZQSecurityInfoList::IsActionAllowed(int securityType) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CZQSecurityInfo* s = GetEntryAt(i);
        if (s != nullptr && s->GetSecurityType() == securityType) return s->IsAllowed();
    }
    return false;
}

CZQSecurityInfoList* CZQSecurityInfoList::Clone() const {
    auto* copy = new CZQSecurityInfoList();
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CZQSecurityInfo* s = GetEntryAt(i)) copy->AddEntry(s->Clone());
    return copy;
}

bool CZQSecurityInfoList::ReadFromRequestBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    if (!ZQCountFits(count, CZQSecurityInfo::kWireSize, buffer)) return false;
    for (unsigned int i = 0; i < count; ++i) {
        auto* s = new CZQSecurityInfo();
        s->ReadFromRequestBuffer(buffer);
        AddEntry(s);
    }
    return true;
}

bool CZQSecurityInfoList::WriteToRequestBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CZQSecurityInfo* s = GetEntryAt(i)) s->WriteToRequestBuffer(buffer);
    return true;
}

// ---------------------------------------------------------------------------

bool CRepositorySecurityEditItem::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_value1);
    buffer += static_cast<unsigned int>(m_groupID);
    buffer += m_groupName;
    m_permissions.WriteMembersToReqBuffer(buffer);
    buffer += m_flag1;
    buffer += m_flag2;
    return true;
}

bool CRepositorySecurityEditItem::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int v = 0;
    bool ok = buffer.GetDetail(&v);
    m_value1 = v;
    ok = buffer.GetDetail(&v) && ok;
    m_groupID = v;
    ok = buffer.GetDetail(m_groupName) && ok;
    ok = m_permissions.ReadMembersFromReqBuffer(buffer) && ok;
    ok = buffer.GetDetail(&m_flag1) && ok;
    return buffer.GetDetail(&m_flag2) && ok;
}

CRepositorySecurityEditItemList::CRepositorySecurityEditItemList() = default;
CRepositorySecurityEditItemList::~CRepositorySecurityEditItemList() { EmptyListAndDeleteContents(); }

CRepositorySecurityEditItem* CRepositorySecurityEditItemList::GetItemAt(uint32_t index) const {
    return ZQPtrAt<CRepositorySecurityEditItem>(*this, index);
}

void CRepositorySecurityEditItemList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= GetCount(); ++i) delete GetItemAt(i);
    Clear();
}

bool CRepositorySecurityEditItemList::AddItem(CRepositorySecurityEditItem* item) {
    if (item == nullptr) return false;
    ZQAppendPtr(*this, item);
    return true;
}

const CRepositorySecurityEditItem* CRepositorySecurityEditItemList::GetItemByGroupID(uint32_t groupID, bool secondFlag,
                                                                                    uint32_t* index) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CRepositorySecurityEditItem* it = GetItemAt(i);
        if (it != nullptr && it->m_groupID == groupID && it->m_flag2 == secondFlag) {
            if (index != nullptr) *index = i;
            return it;
        }
    }
    if (index != nullptr) *index = 0;
    return nullptr;
}

CRepositorySecurityEditItem* CRepositorySecurityEditItemList::GetItemByGroupIDNonConst(uint32_t groupID,
                                                                                       bool secondFlag,
                                                                                       uint32_t* index) {
    return const_cast<CRepositorySecurityEditItem*>(GetItemByGroupID(groupID, secondFlag, index));
}

bool CRepositorySecurityEditItemList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    buffer.GetDetail(m_name);
    EmptyListAndDeleteContents();
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    if (!ZQCountFits(count, CRepositorySecurityEditItem::kMinWireSize, buffer)) return false;
    for (unsigned int i = 0; i < count; ++i) {
        auto* it = new CRepositorySecurityEditItem();
        it->ReadMembersFromReqBuffer(buffer);
        if (!AddItem(it)) delete it;
    }
    return true;
}

bool CRepositorySecurityEditItemList::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_name;
    buffer += static_cast<unsigned int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CRepositorySecurityEditItem* it = GetItemAt(i)) it->WriteMembersToReqBuffer(buffer);
    return true;
}

bool CRepositorySecurityEditInfo::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_mode);
    buffer += m_text;
    buffer += static_cast<unsigned int>(m_id);
    buffer += m_flag;
    m_list1.WriteMembersToReqBuffer(buffer);
    m_list2.WriteMembersToReqBuffer(buffer);
    return true;
}

bool CRepositorySecurityEditInfo::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int v = 0;
    bool ok = buffer.GetDetail(&v);
    m_mode = v;
    ok = buffer.GetDetail(m_text) && ok;
    ok = buffer.GetDetail(&v) && ok;
    m_id = v;
    ok = buffer.GetDetail(&m_flag) && ok;
    ok = m_list1.ReadMembersFromReqBuffer(buffer) && ok;
    return m_list2.ReadMembersFromReqBuffer(buffer) && ok;
}
