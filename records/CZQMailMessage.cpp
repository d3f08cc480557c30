/*
 * Holds mail messages with their recipients, plus separate lists of each, and converts them to and
 * from their wire form. The containers own their items through unique_ptr: add functions take over
 * the pointer passed in, while getters only lend one. Indexes are 1-based, and one out of range
 * gives null or a fallback value. Reading a message list reads each message, which in turn reads
 * its recipients, and each level checks its count against the bytes left before it creates items.
 */
#include "records/CZQMailMessage.h"

#include "foundation/wire/ReqCountBounds.h"

#include <algorithm>
#include <string>

bool CZQMailRecipientList::AddRecipientToList(CZQMailRecipient* recipient) {
    // Refusing null keeps every slot filled, which the removal and write loops rely on when they
    // dereference items without a check.
    if (!recipient) return false;
    m_items.emplace_back(recipient);
    return true;
}

CZQMailRecipient* CZQMailRecipientList::GetRecipientAt(uint32_t index) const {
    return index >= 1 && index <= m_items.size() ? m_items[index - 1].get() : nullptr;
}

void CZQMailRecipientList::RemoveUnsendableRecipients() {
    // remove_if moves the kept recipients to the front in their old order; erase then destroys the
    // rest.
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(), [](const auto& r) { return r->m_cannotSend; }),
                  m_items.end());
}

void CZQMailRecipientList::RemoveNonSMTPRecipients() {
    // Any type other than kInternet is dropped, whether or not the recipient can be sent to.
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(),
                                 [](const auto& r) { return r->m_recipientType != CZQMailRecipient::kInternet; }),
                  m_items.end());
}

void CZQMailRecipientList::TransferAllRecipientsToOtherList(CZQMailRecipientList& other) {
    // Appending to the vector being walked would invalidate the iterators.
    if (&other == this) return;
    // The walk runs from the back, so the recipients arrive reversed: moving {A, B} onto {X} gives
    // {X, B, A}. The moves leave null pointers behind, which the clear below removes.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) other.m_items.push_back(std::move(*it));
    m_items.clear();
}

// Moves the first recipient to the end of the other list, so repeated calls keep the order, unlike
// TransferAllRecipientsToOtherList. False means there was nothing to move or both lists are the
// same.
bool CZQMailRecipientList::TransferOneRecipientToOtherList(CZQMailRecipientList& other) {
    if (m_items.empty() || &other == this) return false;
    other.m_items.push_back(std::move(m_items.front()));
    m_items.erase(m_items.begin());
    return true;
}

bool CZQMailRecipientList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_items.size());
    for (const auto& r : m_items) r->WriteMembersToReqBuffer(buffer);
    return true;
}

bool CZQMailRecipientList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    if (count <= 0) return true;
    // Without this check a corrupt count could make reserve ask for a huge block. Recipients are
    // appended to those already held, and the ones read before a failure stay.
    if (!ZQCountFits(static_cast<uint64_t>(count), CZQMailMessage::kMinRecipientWireSize, buffer)) return false;
    m_items.reserve(m_items.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto recipient = std::make_unique<CZQMailRecipient>();
        if (!recipient->ReadMembersFromReqBuffer(buffer)) return false;
        m_items.push_back(std::move(recipient));
    }
    return true;
}

void CZQMailMessage::InitMembers() {
    m_htmlBody = false;
    m_attempts = 0;
    m_flag = false;
    // Append adds to the present text, so the result is exactly kBlankErrorLength spaces only if
    // m_lastError was empty before.
    m_lastError.Append(std::string(kBlankErrorLength, ' ').c_str());
}

void CZQMailMessage::AddRecipient(const CZQString& name, const CZQString& address, short mailType, short kind,
                                  uint32_t extraNumber) {
    m_recipients.push_back(std::make_unique<CZQMailRecipient>(name, address, mailType, kind));
    // The constructor call does not take this number, so it is set on the recipient just appended.
    m_recipients.back()->m_value3 = extraNumber;
}

bool CZQMailMessage::AddRecipient(CZQMailRecipient* recipient) {
    if (!recipient) return false;
    m_recipients.emplace_back(recipient);
    return true;
}

// Replaces the present recipients with clones, so the message and the list each own their own
// objects and either may be destroyed first.
void CZQMailMessage::SetRecipientList(const CZQMailRecipientList& list) {
    m_recipients.clear();
    for (uint32_t i = 1; i <= list.GetCount(); ++i)
        if (const CZQMailRecipient* r = list.GetRecipientAt(i)) m_recipients.emplace_back(r->Clone());
}

const CZQMailRecipient* CZQMailMessage::GetRecipient(uint32_t index) const {
    return index >= 1 && index <= m_recipients.size() ? m_recipients[index - 1].get() : nullptr;
}

CZQString CZQMailMessage::GetRecipientName(uint32_t index) const {
    const CZQMailRecipient* r = GetRecipient(index);
    return r ? r->m_name : CZQString();
}

CZQString CZQMailMessage::GetRecipientAddress(uint32_t index) const {
    const CZQMailRecipient* r = GetRecipient(index);
    return r ? r->m_address : CZQString();
}

// 0 is also the answer for an index out of range, so it does not prove that the recipient exists.
short CZQMailMessage::GetRecipientType(uint32_t index) const {
    const CZQMailRecipient* r = GetRecipient(index);
    return r ? r->m_value2 : 0;
}

CZQString& CZQMailMessage::GetRecipientTypeStr(uint32_t index, CZQString& out) const {
    const CZQMailRecipient* r = GetRecipient(index);
    // The caller's string is filled on either path. For a missing recipient the reference returned
    // is that same string, valid only as long as it lives.
    if (r) return r->GetRecipientTypeStr(out);
    out = "Unknown";
    return out;
}

bool CZQMailMessage::HasInvalidRecipients() const {
    return std::any_of(m_recipients.begin(), m_recipients.end(), [](const auto& r) { return r->m_cannotSend; });
}

// Adds one line per unsendable recipient, as tab, name, "; ", address and newline. Text already in
// out is kept, so a caller can put a heading there first.
void CZQMailMessage::GetInvalidRecipientsString(CZQString& out) const {
    for (const auto& r : m_recipients) {
        if (!r->m_cannotSend) continue;
        out.Append("\t");
        out.Append(r->m_name);
        out.Append("; ");
        out.Append(r->m_address);
        out.Append("\n");
    }
}

// Counts the attempt and stamps its time together; the error text is left alone.
void CZQMailMessage::RegisterFailedAttempt() {
    ++m_attempts;
    m_lastAttempt.SetWithCurrentDateTime();
}

void CZQMailMessage::MakeCopyExceptRecipientList(CZQMailMessage& target) const {
    // Without this check, the clear at the end would wipe the message's own recipients.
    if (&target == this) return;
    // The cast limits this assignment to the base part. The members follow one by one because the
    // recipients are held by unique_ptr and cannot be copied by assignment; a new member has to be
    // added here too.
    static_cast<CItemWithDBRecordId&>(target) = *this;
    target.m_sender = m_sender;
    target.m_replyTo = m_replyTo;
    target.m_subject = m_subject;
    target.m_body = m_body;
    target.m_htmlBody = m_htmlBody;
    target.m_attempts = m_attempts;
    target.m_lastAttempt = m_lastAttempt;
    target.m_sendDate = m_sendDate;
    target.m_lastError = m_lastError;
    target.m_flag = m_flag;
    target.m_recipients.clear();
}

void CZQMailMessage::ConvertCR_LFtoCR() {
    for (CZQString* text : {&m_subject, &m_body}) {
        // Pairs must go first: "a\r\nb\nc" becomes "a\rb\rc". Replacing single line feeds first
        // would turn the pair into two carriage returns.
        text->ReplaceCharSequence("\r\n", "\r");
        text->ReplaceChar('\n', '\r');
    }
}

void CZQMailMessage::ReplaceStrInMsgWith(const char* find, const char* replacement) {
    // There is nothing to search for in a null or empty string. A null replacement counts as empty
    // and so deletes the matches.
    if (!find || !*find) return;
    const char* with = replacement ? replacement : "";
    m_subject.ReplaceCharSequence(find, with);
    m_body.ReplaceCharSequence(find, with);
}

// ReadMembersFromReqBuffer expects exactly this order and these widths. Flags travel as one byte,
// the attempts as a short, and the recipient count comes last, directly before the recipients.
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
    for (const auto& r : m_recipients) r->WriteMembersToReqBuffer(buffer);
    return true;
}

bool CZQMailMessage::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    // Clearing first lets a message be read into again without keeping old recipients.
    m_recipients.clear();
    short attempts = 0;
    int count = 0;
    // The chain stops at the first field that fails; members read before it keep their new values.
    const bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer) && buffer.GetDetail(m_sender) &&
                    buffer.GetDetail(m_replyTo) && buffer.GetDetail(m_subject) && buffer.GetDetail(m_body) &&
                    buffer.GetDetail(&m_htmlBody) && buffer.GetDetail(&attempts) &&
                    buffer.GetDetail(m_lastAttempt) && buffer.GetDetail(m_sendDate) &&
                    buffer.GetDetail(m_lastError) && buffer.GetDetail(&m_flag) && buffer.GetDetail(&count);
    m_attempts = attempts;
    if (!ok) return false;
    // A negative count is accepted as a message without recipients.
    if (count < 0) return true;
    if (!ZQCountFits(static_cast<uint64_t>(count), kMinRecipientWireSize, buffer)) return false;
    m_recipients.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto r = std::make_unique<CZQMailRecipient>();
        if (!r->ReadMembersFromReqBuffer(buffer)) {
            // A recipient cut short discards those read before it, so the message never keeps a
            // partial set. The other fields stay as read.
            m_recipients.clear();
            return false;
        }
        m_recipients.push_back(std::move(r));
    }
    return true;
}

// The list owns the message from here on; after a refused null there is nothing to own.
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
    int count = -1;
    if (!buffer.GetDetail(&count)) return false;
    // A negative count reads as an empty list, not as a failure.
    if (count < 0) return true;
    // Each message needs at least kMinWireSize bytes, so a count the rest of the buffer cannot
    // hold is refused before any message is created.
    if (!ZQCountFits(static_cast<uint64_t>(count), CZQMailMessage::kMinWireSize, buffer)) return false;
    for (int i = 0; i < count; ++i) {
        auto message = std::make_unique<CZQMailMessage>();
        // Messages completed before the failure stay in the list, after any it held earlier; only
        // the unfinished one is freed.
        if (!message->ReadMembersFromReqBuffer(buffer)) return false;
        m_items.push_back(std::move(message));
    }
    return true;
}
