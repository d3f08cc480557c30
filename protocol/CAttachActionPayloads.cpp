#include "protocol/CAttachActionPayloads.h"

#include "foundation/wire/CZQReqBuffer.h"

uint32_t CAttachDefectIds::At(uint32_t index) const {
    return index == 0 || index > m_ids.size() ? 0xFFFFFFFFu : m_ids[index - 1];
}

void CAttachDefectIds::Write(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_ids.size());
    for (uint32_t id : m_ids) buffer += static_cast<unsigned int>(id);
}

bool CAttachDefectIds::Read(CZQReqBuffer& buffer) {
    unsigned int count = 0;
    if (!buffer.GetDetail(&count) || !ZQCountFits(count, 4, buffer)) return false;
    m_ids.reserve(m_ids.size() + count);
    for (unsigned int i = 0; i < count; ++i) {
        unsigned int id = 0;
        buffer.GetDetail(&id);
        m_ids.push_back(id);
    }
    return true;
}

using MOXWire::ReadFlag;
using MOXWire::ReadI32;
using MOXWire::ReadU32;

CAttachMOXChangelistToDefect::CAttachMOXChangelistToDefect(const CZQString& first, const CZQString& second,
                                                           uint32_t id, uint32_t defectID)
    : m_id(id), m_firstText(first), m_secondText(second) {
    m_defects.Append(defectID);
}

CAttachMOXChangelistToDefect& CAttachMOXChangelistToDefect::operator=(const CAttachMOXChangelistToDefect& other) {
    if (&other == this) return *this;
    m_defects = other.m_defects;
    m_texts.EmptyListAndDeleteContents();
    CZQReqBuffer scratch;
    other.m_texts.WriteToReqBuffer(scratch);
    scratch.ResetCursor();
    m_texts.ReadFromReqBuffer(scratch);
    m_id = other.m_id;
    m_firstText = other.m_firstText;
    m_secondText = other.m_secondText;
    m_flag = other.m_flag;
    return *this;
}

bool CAttachMOXChangelistToDefect::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    m_defects.Write(buffer);
    m_texts.WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_id);
    buffer += m_firstText;
    buffer += m_secondText;
    buffer += m_flag;
    return true;
}

bool CAttachMOXChangelistToDefect::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    return m_defects.Read(buffer) && MOXWire::ReadStringListWhole(buffer, m_texts) && ReadU32(buffer, m_id) &&
           buffer.GetDetail(m_firstText) && buffer.GetDetail(m_secondText) && ReadFlag(buffer, m_flag);
}

bool CAttachMOXChangelistToCoreItem::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_id);
    buffer += m_firstText;
    buffer += m_secondText;
    buffer += m_flag;
    m_texts.WriteToReqBuffer(buffer);
    m_items.WriteToReqBuffer(buffer);
    return true;
}

bool CAttachMOXChangelistToCoreItem::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    return ReadU32(buffer, m_id) && buffer.GetDetail(m_firstText) && buffer.GetDetail(m_secondText) &&
           ReadFlag(buffer, m_flag) && MOXWire::ReadStringListWhole(buffer, m_texts) && m_items.ReadFromReqBuffer(buffer);
}

bool CAttachDetachMOXChangelistToCoreItem::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_id);
    buffer += m_firstText;
    buffer += m_secondText;
    buffer += m_firstFlag;
    buffer += m_secondFlag;
    buffer += m_dropdown;
    m_items.WriteToReqBuffer(buffer);
    return true;
}

bool CAttachDetachMOXChangelistToCoreItem::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    return ReadU32(buffer, m_id) && buffer.GetDetail(m_firstText) && buffer.GetDetail(m_secondText) &&
           ReadFlag(buffer, m_firstFlag) && ReadFlag(buffer, m_secondFlag) && buffer.GetDetail(m_dropdown) &&
           m_items.ReadFromReqBuffer(buffer);
}

bool CAttachMOXFileToDefect::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_file;
    m_defects.Write(buffer);
    buffer += static_cast<int>(m_fixedRevision);
    buffer += m_timestamp;
    buffer += m_comment;
    return true;
}

bool CAttachMOXFileToDefect::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    return buffer.GetDetail(m_file) && m_defects.Read(buffer) && ReadI32(buffer, m_fixedRevision) &&
           buffer.GetDetail(m_timestamp) && buffer.GetDetail(m_comment);
}

bool CAttachMOXFileToCoreItem::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_file;
    buffer += static_cast<int>(m_fixedRevision);
    buffer += m_timestamp;
    buffer += m_comment;
    m_items.WriteToReqBuffer(buffer);
    return true;
}

bool CAttachMOXFileToCoreItem::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    return buffer.GetDetail(m_file) && ReadI32(buffer, m_fixedRevision) && buffer.GetDetail(m_timestamp) &&
           buffer.GetDetail(m_comment) && m_items.ReadFromReqBuffer(buffer);
}

CAttachMOXFileToCoreItem* CAttachMOXFileToCoreItemList::GetAttachActionForFile(const CZQString& file,
                                                                               int32_t revision) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CAttachMOXFileToCoreItem* a = GetAttachAction(i);
        if (a != nullptr && a->m_fixedRevision == revision && a->m_file == file) return a;
    }
    return nullptr;
}
