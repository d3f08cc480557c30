#include "foundation/records/CVREvent.h"

#include "foundation/wire/CZQReqBuffer.h"

CVREvent::CVREvent() : CItemWithDBRecordId(), CItemWithFakeRecordID(0xFFFFFFFFu) {}
CVREvent::~CVREvent() = default;

bool CVREvent::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    return WriteMembersToReqBuffer(buffer, CZQFieldDefMgrSerializationOptions());
}

bool CVREvent::WriteMembersToReqBuffer(CZQReqBuffer& buffer, const CZQFieldDefMgrSerializationOptions& options) const {
    const bool exportForm = options.m_exportForm;
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    CItemWithFakeRecordID::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_firstID);
    buffer += static_cast<unsigned int>(m_eventTypeID);
    buffer += static_cast<unsigned int>(m_enteredByUserID);
    buffer += m_eventDateTime;
    buffer.AddString(m_eventText, exportForm);
    if (!exportForm) buffer += m_short1;
    buffer += m_real1;
    buffer += static_cast<int>(m_int1);
    buffer += static_cast<unsigned int>(m_tempEventID);
    buffer += m_text2;
    buffer += m_short2;
    buffer += static_cast<unsigned int>(m_secondID);
    if (!exportForm) buffer += m_real2;
    buffer += m_flag1;
    buffer += static_cast<unsigned int>(m_secondUserID);
    buffer += m_short3;
    if (exportForm) {
        CZQString text;
        m_assignedUsers.CopyListToCommaSepString(text, false, true);
        CAdvDynamicArray sorted(4);
        sorted.SetKeepSorted(true);
        sorted.CopyListFromCommaSepString(text.GetSafeStringPtr());
        sorted.WriteToReqBuffer(buffer);
    } else {
        m_assignedUsers.WriteToReqBuffer(buffer);
    }
    m_customValues.WriteToReqBuffer(buffer, options);
    m_attachments.WriteMembersToReqBuffer(buffer, exportForm);
    buffer += m_flag2;
    return true;
}

bool CVREvent::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    m_attachments.EmptyListAndDeleteContents();
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    ok = CItemWithFakeRecordID::ReadMembersFromReqBuffer(buffer) && ok;
    unsigned int u = 0;
    int i = 0;
    ok = buffer.GetDetail(&u) && ok;
    m_firstID = u;
    ok = buffer.GetDetail(&u) && ok;
    m_eventTypeID = u;
    ok = buffer.GetDetail(&u) && ok;
    m_enteredByUserID = u;
    ok = buffer.GetDetail(m_eventDateTime) && ok;
    ok = buffer.GetDetail(m_eventText) && ok;
    ok = buffer.GetDetail(&m_short1) && ok;
    ok = buffer.GetDetail(&m_real1) && ok;
    ok = buffer.GetDetail(&i) && ok;
    m_int1 = i;
    ok = buffer.GetDetail(&u) && ok;
    m_tempEventID = u;
    ok = buffer.GetDetail(m_text2) && ok;
    ok = buffer.GetDetail(&m_short2) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_secondID = u;
    ok = buffer.GetDetail(&m_real2) && ok;
    ok = buffer.GetDetail(&m_flag1) && ok;
    ok = buffer.GetDetail(&u) && ok;
    m_secondUserID = u;
    ok = buffer.GetDetail(&m_short3) && ok;
    ok = m_assignedUsers.ReadFromReqBuffer(buffer) && ok;
    ok = m_customValues.ReadMembersFromReqBuffer(buffer) && ok;
    ok = m_attachments.ReadMembersFromReqBuffer(buffer) && ok;
    return buffer.GetDetail(&m_flag2) && ok;
}

bool CVREvent::RemoveUserFromEvent(uint32_t oldUserID, uint32_t newUserID) {
    bool changed = false;
    if (m_enteredByUserID == oldUserID) {
        m_enteredByUserID = newUserID;
        changed = true;
    }
    if (m_secondUserID == oldUserID) {
        m_secondUserID = newUserID;
        changed = true;
    }
    for (uint32_t i = 1; i <= m_assignedUsers.GetCount(); ++i) {
        if (m_assignedUsers.GetUInt32At(i) == oldUserID) {
            m_assignedUsers.AssignItemsAt(1, i, &newUserID);
            changed = true;
            break;
        }
    }
    return changed;
}

// ---------------------------------------------------------------------------

CZQEvent::CZQEvent() = default;

bool CZQEvent::IsNewDBRecordID() const { return (m_recordID & 0x80000000u) != 0; }

bool CZQEvent::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    return WriteMembersToReqBuffer(buffer, CZQFieldDefMgrSerializationOptions());
}

bool CZQEvent::WriteMembersToReqBuffer(CZQReqBuffer& buffer, const CZQFieldDefMgrSerializationOptions& options) const {
    CVREvent::WriteMembersToReqBuffer(buffer, options);
    buffer += static_cast<unsigned int>(m_itemKind);
    return true;
}

bool CZQEvent::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CVREvent::ReadMembersFromReqBuffer(buffer);
    unsigned int u = 0;
    ok = buffer.GetDetail(&u) && ok;
    m_itemKind = u;
    return ok;
}

CVREvent* CZQEvent::Clone() const {
    auto* copy = new CZQEvent();
    CComputeDetailSizeReqBuffer measure;
    WriteMembersToReqBuffer(measure);
    CZQReqBuffer buffer(measure.GetComputedSizeForNoReallocs(), 1024);
    WriteMembersToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    copy->ReadMembersFromReqBuffer(buffer);
    return copy;
}

// ---------------------------------------------------------------------------

CObjectStatusColumn::CObjectStatusColumn() { m_ids.SetKeepSorted(true); }
CObjectStatusColumn::CObjectStatusColumn(const CObjectStatusColumn& other) : m_value(other.m_value) {
    // A copy keeps its ids sorted as every column does, whatever it reads later.
    m_ids.SetKeepSorted(true);
    m_ids = other.m_ids;
}
CObjectStatusColumn& CObjectStatusColumn::operator=(const CObjectStatusColumn& other) {
    m_value = other.m_value;
    m_ids = other.m_ids;
    return *this;
}
CObjectStatusColumn::~CObjectStatusColumn() = default;

bool CObjectStatusColumn::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_value);
    return m_ids.WriteToReqBuffer(buffer);
}

bool CObjectStatusColumn::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int u = 0;
    bool ok = buffer.GetDetail(&u);
    m_value = u;
    return m_ids.ReadFromReqBuffer(buffer) && ok;
}

CZQDefectStatusColumn::~CZQDefectStatusColumn() = default;

bool CZQDefectStatusColumn::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_value);
    m_ids.WriteToReqBuffer(buffer);
    return true;
}

bool CZQDefectStatusColumn::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int u = 0;
    buffer.GetDetail(&u);
    m_value = u;
    m_ids.ReadFromReqBuffer(buffer);
    return true;
}

CZQCustomFieldColumn::~CZQCustomFieldColumn() = default;

bool CZQCustomFieldColumn::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_value);
    buffer += static_cast<int>(m_signedValue);
    buffer += m_text;
    return true;
}

bool CZQCustomFieldColumn::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int u = 0;
    int i = 0;
    buffer.GetDetail(&u);
    buffer.GetDetail(&i);
    m_value = u;
    m_signedValue = i;
    buffer.GetDetail(m_text);
    return true;
}
