// A queued e-mail message of the server's mail queue, its recipients, and
// the owning list the mail list reply carries.
//
// Wire form of a message: the record base (u32 record id, u8 modified, u8
// marked for deletion), sender, reply-to address, subject and body texts, u8
// HTML body, i16 delivery attempts, the last attempt's and the send
// date-times, the last error text, u8 a further flag, then the recipients (i32
// count, -1: none; CZQMailRecipient records, whose second 16-bit value is the
// kind: 1 To, 2 CC, 3 BCC). The list: i32 count (-1: no list), then each
// message.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CEmailTemplate.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/text/CZQString.h"

class CZQMailMessage : public CItemWithDBRecordId {
public:
    // The smallest recipient: the base, two texts, two 16-bit values, a flag
    // and a 32-bit value.
    static constexpr uint32_t kMinRecipientWireSize = kBaseWireSize + 4 + 4 + 2 + 2 + 1 + 4;
    static constexpr uint32_t kMinWireSize =
        kBaseWireSize + 4 * 4 + 1 + 2 + 2 * CVRBaseDateTime::kWireSize + 4 + 1 + 4;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    // False when the record is cut or its recipient count cannot fit in the
    // bytes that remain.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    CZQString m_sender;
    CZQString m_replyTo;
    CZQString m_subject;
    CZQString m_body;
    bool m_htmlBody = false;
    int16_t m_attempts = 0;
    CVRDateTime m_lastAttempt;
    CVRDateTime m_sendDate;
    CZQString m_lastError;
    bool m_flag = false;
    std::vector<CZQMailRecipient> m_recipients;
};

class CZQMailMessageList {
public:
    // Appends and owns; false for null.
    bool AddMailMessage(CZQMailMessage* message);
    // 1-based; null past the end.
    const CZQMailMessage* FetchMailMessageAt(uint32_t index) const;
    uint32_t GetCount() const { return static_cast<uint32_t>(m_items.size()); }
    void EmptyListAndDeleteContents() { m_items.clear(); }

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Empties the list first. True for -1 (no list) and a whole list; false
    // for a count the bytes cannot hold (nothing read) or a cut message (the
    // messages read whole are kept).
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

private:
    std::vector<std::unique_ptr<CZQMailMessage>> m_items;
};
