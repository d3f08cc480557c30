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

// An owning list of recipients, 1-based. On the wire: i32 count, then each
// recipient's members.
class CZQMailRecipientList {
public:
    // Appends and owns; false for null.
    bool AddRecipientToList(CZQMailRecipient* recipient);
    // 1-based; null past the end.
    CZQMailRecipient* GetRecipientAt(uint32_t index) const;
    uint32_t GetCount() const { return static_cast<uint32_t>(m_items.size()); }
    void EmptyListAndDeleteContents() { m_items.clear(); }
    // Drops the recipients that cannot be sent to, or whose address is not
    // an Internet one; the others keep their order.
    void RemoveUnsendableRecipients();
    void RemoveNonSMTPRecipients();
    // Moves every recipient to the end of other, last first (other receives
    // them reversed); this list ends empty.
    void TransferAllRecipientsToOtherList(CZQMailRecipientList& other);
    // Moves the first recipient to the end of other; false when empty.
    bool TransferOneRecipientToOtherList(CZQMailRecipientList& other);

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends the recipients read behind those held. A count of 0 or less
    // reads nothing; false for a count the bytes cannot hold (nothing read)
    // or a cut recipient (those read whole are kept).
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

private:
    std::vector<std::unique_ptr<CZQMailRecipient>> m_items;
};

class CZQMailMessage : public CItemWithDBRecordId {
public:
    // The length of the error text of a message that has none yet.
    static constexpr unsigned int kBlankErrorLength = 512;

    // A new message: no recipients, no attempts, the error text blank.
    CZQMailMessage() { InitMembers(); }
    // Clears both flags and the attempts, and appends the blank error text
    // (what the text held stays in front).
    void InitMembers();

    // The smallest recipient: the base, two texts, two 16-bit values, a flag
    // and a 32-bit value.
    static constexpr uint32_t kMinRecipientWireSize = kBaseWireSize + 4 + 4 + 2 + 2 + 1 + 4;
    static constexpr uint32_t kMinWireSize =
        kBaseWireSize + 4 * 4 + 1 + 2 + 2 * CVRBaseDateTime::kWireSize + 4 + 1 + 4;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    // False when the record is cut or its recipient count cannot fit in the
    // bytes that remain.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    uint32_t CountRecipients() const { return static_cast<uint32_t>(m_recipients.size()); }
    void AddRecipient(const CZQString& name, const CZQString& address, short mailType, short kind,
                      uint32_t extraNumber);
    // Appends the recipient; the message owns it from then on (a pointer
    // the caller keeps stays valid while the message holds it). False for
    // null.
    bool AddRecipient(CZQMailRecipient* recipient);
    // Replaces the recipients by copies of the list's.
    void SetRecipientList(const CZQMailRecipientList& list);
    // 1-based; null out of range. The message keeps it.
    const CZQMailRecipient* GetRecipient(uint32_t index) const;
    // Empty, 0 or "Unknown" out of range. The type is the recipient's kind
    // (1 To, 2 CC, 3 BCC); the type text names its mail type.
    CZQString GetRecipientName(uint32_t index) const;
    CZQString GetRecipientAddress(uint32_t index) const;
    short GetRecipientType(uint32_t index) const;
    CZQString& GetRecipientTypeStr(uint32_t index, CZQString& out) const;
    bool HasInvalidRecipients() const;
    // Appends TAB name "; " address LF for each recipient that cannot be
    // sent to.
    void GetInvalidRecipientsString(CZQString& out) const;
    // One more attempt, stamped now (UTC, whole seconds).
    void RegisterFailedAttempt();
    // Makes target a copy of this message without recipients.
    void MakeCopyExceptRecipientList(CZQMailMessage& target) const;
    // Every line end of the subject and body becomes a lone CR.
    void ConvertCR_LFtoCR();
    // Replaces every occurrence of find (nothing for null or empty) by
    // replacement (null: empty) in the subject and body.
    void ReplaceStrInMsgWith(const char* find, const char* replacement);
    // True when the body holds a character of more than one byte.
    bool GetSendAsUTF8Encoded() const { return m_body.GetCharLength() != m_body.GetLength(); }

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
    // Owned, in order.
    std::vector<std::unique_ptr<CZQMailRecipient>> m_recipients;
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
    // Appends the messages read behind those held; a count of 0 or less reads
    // nothing. True for -1 (no list) and a whole list; false for a count the
    // bytes cannot hold (nothing read) or a cut message (the messages read
    // whole are kept).
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

private:
    std::vector<std::unique_ptr<CZQMailMessage>> m_items;
};
