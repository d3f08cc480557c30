#include "protocol/CAttachItemIdentifierList.h"

#include "foundation/wire/CZQReqBuffer.h"

bool CAttachItemIdentifierList::AppendIdentifier(uint32_t tableCode, uint32_t recordId) {
    m_items.push_back(CAttachItemIdentifier{tableCode, recordId});
    return true;
}

void CAttachItemIdentifierList::AppendIdentifier(std::unique_ptr<CAttachItemIdentifier> identifier) {
    if (identifier) m_items.push_back(*identifier);
}

bool CAttachItemIdentifierList::IsIdentifierInList(uint32_t tableCode, uint32_t recordId) const {
    for (const CAttachItemIdentifier& i : m_items)
        if (i.m_tableCode == tableCode && i.m_recordId == recordId) return true;
    return false;
}

bool CAttachItemIdentifierList::IsTableInList(uint32_t tableCode) const {
    for (const CAttachItemIdentifier& i : m_items)
        if (i.m_tableCode == tableCode) return true;
    return false;
}

const CAttachItemIdentifier* CAttachItemIdentifierList::GetIdentifierAt(uint32_t index) const {
    return index == 0 || index > m_items.size() ? nullptr : &m_items[index - 1];
}

void CAttachItemIdentifierList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_items.size());
    for (const CAttachItemIdentifier& i : m_items) {
        buffer += static_cast<unsigned int>(i.m_tableCode);
        buffer += static_cast<unsigned int>(i.m_recordId);
    }
}

bool CAttachItemIdentifierList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int count = 0;
    if (buffer.GetRemaining() < 4 || !buffer.GetDetail(&count) || count > buffer.GetRemaining() / 8) return false;
    m_items.reserve(m_items.size() + count);
    for (unsigned int n = 0; n < count; ++n) {
        CAttachItemIdentifier i;
        unsigned int code = 0, id = 0;
        buffer.GetDetail(&code);
        buffer.GetDetail(&id);
        i.m_tableCode = code;
        i.m_recordId = id;
        m_items.push_back(i);
    }
    return true;
}
