#include "foundation/records/CZQSecurityInfo.h"

#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

void COldPasswordList::AddOldPassword(const CZQString& password, const CVRDateTime& date) {
    m_entries.push_back(Entry{password, date});
}

bool COldPasswordList::PasswordPreviouslyUsed(const CZQString& password, int& days) const {
    days = 0;
    for (const Entry& e : m_entries) {
        if (e.password.Compare(password, true) == 0) {
            CVRDateTime now;
            now.SetWithCurrentDateTime();
            days = now.GetDifferenceInDaysSince(e.date);
            return true;
        }
    }
    return false;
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
