#include "records/CZQMailMessage.h"

#include "foundation/wire/ReqCountBounds.h"

bool CZQMailMessage::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_sender;
    buffer += m_replyTo;
    buffer += m_subject;
    buffer += m_body;
    buffer += static_cast<unsigned char>(m_htmlBody ? 1 : 0);
    buffer += static_cast<short>(m_attempts);
    buffer += m_lastAttempt;
    buffer += m_sendDate;
    buffer += m_lastError;
    buffer += static_cast<unsigned char>(m_flag ? 1 : 0);
    buffer += static_cast<int>(m_recipients.size());
    for (const CZQMailRecipient& r : m_recipients) r.WriteMembersToReqBuffer(buffer);
    return true;
}

bool CZQMailMessage::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    m_recipients.clear();
    short attempts = 0;
    int count = 0;
    const bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer) && buffer.GetDetail(m_sender) &&
                    buffer.GetDetail(m_replyTo) && buffer.GetDetail(m_subject) && buffer.GetDetail(m_body) &&
                    buffer.GetDetail(&m_htmlBody) && buffer.GetDetail(&attempts) &&
                    buffer.GetDetail(m_lastAttempt) && buffer.GetDetail(m_sendDate) &&
                    buffer.GetDetail(m_lastError) && buffer.GetDetail(&m_flag) && buffer.GetDetail(&count);
    m_attempts = attempts;
    if (!ok) return false;
    if (count < 0) return true;
    if (!ZQCountFits(static_cast<uint64_t>(count), kMinRecipientWireSize, buffer)) return false;
    m_recipients.resize(static_cast<size_t>(count));
    for (CZQMailRecipient& r : m_recipients) {
        if (!r.ReadMembersFromReqBuffer(buffer)) {
            m_recipients.clear();
            return false;
        }
    }
    return true;
}

bool CZQMailMessageList::AddMailMessage(CZQMailMessage* message) {
    if (!message) return false;
    m_items.emplace_back(message);
    return true;
}

const CZQMailMessage* CZQMailMessageList::FetchMailMessageAt(uint32_t index) const {
    return index >= 1 && index <= m_items.size() ? m_items[index - 1].get() : nullptr;
}

bool CZQMailMessageList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_items.size());
    for (const auto& message : m_items) message->WriteMembersToReqBuffer(buffer);
    return true;
}

bool CZQMailMessageList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    m_items.clear();
    int count = -1;
    if (!buffer.GetDetail(&count)) return false;
    if (count < 0) return true;
    if (!ZQCountFits(static_cast<uint64_t>(count), CZQMailMessage::kMinWireSize, buffer)) return false;
    for (int i = 0; i < count; ++i) {
        auto message = std::make_unique<CZQMailMessage>();
        if (!message->ReadMembersFromReqBuffer(buffer)) return false;
        m_items.push_back(std::move(message));
    }
    return true;
}
