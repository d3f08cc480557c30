#include "foundation/records/CEmailTemplate.h"

#include "foundation/records/CZQDropdownData.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

const CZQString CEmailTemplate::mHyperlinkFieldCode("%NURL%");
const CZQString CEmailTemplate::mProjectNameFieldCode("%PRNM%");
const CZQString CEmailTemplate::mChangesFieldCode("%CHNG%");
const CZQString CEmailTemplate::mChangesHtmlFieldCode("%CHNGHTML%");
const CZQString CEmailTemplate::mZERodeduHyperlinkFieldCode("%ZERODEDUURL%");
const CZQString CEmailTemplate::mHTTPHyperlinkFieldCode("%HTTPURL%");

CEmailTemplateBase::CEmailTemplateBase() = default;
CEmailTemplateBase::~CEmailTemplateBase() = default;

bool CEmailTemplateBase::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_name;
    buffer += static_cast<unsigned int>(m_entityType);
    buffer += m_allGroups;
    m_allowedGroups.WriteToReqBuffer(buffer);
    return true;
}

bool CEmailTemplateBase::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(m_name) && ok;
    unsigned int u = 0;
    ok = buffer.GetDetail(&u) && ok;
    m_entityType = u;
    ok = buffer.GetDetail(&m_allGroups) && ok;
    return m_allowedGroups.ReadFromReqBuffer(buffer) && ok;
}

void CEmailTemplateBase::InitializeFrom(const CEmailTemplate& full) {
    m_recordID = full.GetDBRecordID();
    m_name = full.m_name;
    m_allGroups = full.m_allGroups;
    m_allowedGroups = full.m_allowedGroups;
}

bool CEmailTemplateBase::CanUserGroupView(uint32_t groupID) const {
    return m_allowedGroups.FetchIndexOf(&groupID) != 0;
}

uint32_t CEmailTemplateBase::AddUserGroup(uint32_t groupID) {
    uint32_t index = m_allowedGroups.FetchIndexOf(&groupID);
    if (index != 0) return index;
    return m_allowedGroups.AddUInt32(groupID);
}

void CEmailTemplateBase::RemoveUserGroup(uint32_t groupID) {
    uint32_t index = m_allowedGroups.FetchIndexOf(&groupID);
    if (index != 0) m_allowedGroups.RemoveItemsAt(1, index);
}

void CEmailTemplateBase::RemoveAllUserGroups() { m_allowedGroups.Clear(); }

// ---------------------------------------------------------------------------

bool CEmailTemplate::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CEmailTemplateBase::WriteMembersToReqBuffer(buffer);
    buffer += m_text1;
    buffer += m_text2;
    buffer += m_body;
    buffer += m_multipleRecipients;
    buffer += m_html;
    return true;
}

bool CEmailTemplate::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CEmailTemplateBase::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(m_text1) && ok;
    ok = buffer.GetDetail(m_text2) && ok;
    ok = buffer.GetDetail(m_body) && ok;
    ok = buffer.GetDetail(&m_multipleRecipients) && ok;
    return buffer.GetDetail(&m_html) && ok;
}

void CEmailTemplate::CloneInto(CEmailTemplate& target) const {
    CZQReqBuffer buffer;
    WriteMembersToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    target.m_allowedGroups.Clear();
    target.ReadMembersFromReqBuffer(buffer);
}

bool CEmailTemplate::DoesTemplateContainString(const CZQString& text) const {
    return m_text2.Find(text, 0, false) >= 0 || m_body.Find(text, 0, false) >= 0;
}

bool CEmailTemplate::Validate(CZQString* errorText) const {
    const char* error = nullptr;
    if (m_name.IsEmpty())
        error = "The email template name is a required field.";
    else if (m_multipleRecipients && DoesTemplateContainString(mHyperlinkFieldCode))
        error = "Email notification hyperlinks are not valid for templates that allow multiple recipients.";
    else if (!m_allGroups && m_allowedGroups.GetCount() == 0)
        error = "You must select at least one security group.";
    if (error == nullptr) return true;
    if (errorText != nullptr) *errorText = error;
    return false;
}

void CEmailTemplate::SetAllowedUserGroupsFromEdit(const CAdvDynamicArray& groups) {
    m_allowedGroups.SetListItemsPreserveOrder(&groups);
}

namespace {

// Byte position just past the ">" that closes the opening body tag; -1 when absent.
int HeaderEnd(const CZQString& body) {
    int tag = body.Find(CZQString("<body"), 0, true);
    if (tag < 0) return -1;
    int close = body.Find(CZQString(">"), tag + 5, false);
    return close < 0 ? -1 : close + 1;
}

}  // namespace

void CEmailTemplate::GetEmailTemplateHeaderSection(CZQString& out) const {
    out.Empty(0);
    AppendEmailTemplateHeaderSection(out);
}

void CEmailTemplate::AppendEmailTemplateHeaderSection(CZQString& out) const {
    if (!m_html) return;
    int end = HeaderEnd(m_body);
    if (end > 0) out.Append(m_body.Left(end));
}

void CEmailTemplate::GetEmailTemplateBodySection(CZQString& out) const {
    out = m_body;
    if (!m_html) return;
    int start = HeaderEnd(m_body);
    if (start < 0) return;
    int end = m_body.Find(CZQString("</body>"), start, false);
    if (end < 0) return;
    out = m_body.Mid(start, end - start);
}

void CEmailTemplate::GetEmailTemplateFooterSection(CZQString& out) const {
    out.Empty(0);
    AppendEmailTemplateFooterSection(out);
}

void CEmailTemplate::AppendEmailTemplateFooterSection(CZQString& out) const {
    if (!m_html) return;
    int start = m_body.Find(CZQString("</body>"), 0, false);
    if (start >= 0) out.Append(m_body.Mid(start, static_cast<int>(m_body.GetLength()) - start));
}

// ---------------------------------------------------------------------------

CItemWithDBRecordId* CEmailTemplateBaseList::CreateNewItem() { return new CEmailTemplateBase(); }

CEmailTemplateBase* CEmailTemplateBaseList::GetTemplateAt(uint32_t index) const {
    return dynamic_cast<CEmailTemplateBase*>(GetRecordAt(index));
}

void CEmailTemplateBaseList::InitializeFrom(const CEmailTemplateList& full) {
    EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= full.GetCount(); ++i) {
        const auto* t = dynamic_cast<const CEmailTemplate*>(full.GetRecordAt(i));
        if (t == nullptr) continue;
        auto* light = new CEmailTemplateBase();
        light->InitializeFrom(*t);
        CItemWithDBRecordId* p = light;
        AddItem(&p);
    }
}

void CEmailTemplateBaseList::GetEmailTemplatesDropdownData(uint32_t groupID, uint32_t entityType,
                                                           CZQDropdownData& out, bool ignoreGroups, bool sorted,
                                                           bool useIndex) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CEmailTemplateBase* t = GetTemplateAt(i);
        if (t == nullptr || t->IsMarkedForDeletion() || t->m_entityType != entityType) continue;
        if (!ignoreGroups && !t->m_allGroups && !t->CanUserGroupView(groupID)) continue;
        uint32_t data = useIndex ? i : t->GetDBRecordID();
        if (sorted)
            out.AddEntrySortedByText(data, t->m_name);
        else
            out.AddEntry(data, t->m_name);
    }
}

void CEmailTemplateBaseList::RemoveUserGroupFromTemplates(uint32_t groupID) {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CEmailTemplateBase* t = GetTemplateAt(i);
        if (t != nullptr && !t->IsMarkedForDeletion()) t->RemoveUserGroup(groupID);
    }
}

void CEmailTemplateBaseList::GetEmailTemplatesForEntityType(CEmailTemplateBaseList& out, uint32_t entityType) const {
    out.SetOwnsRecords(false);
    out.Clear();
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CEmailTemplateBase* t = GetTemplateAt(i);
        if (t != nullptr && t->m_entityType == entityType) {
            CItemWithDBRecordId* p = t;
            out.AddItem(&p);
        }
    }
}

CItemWithDBRecordId* CEmailTemplateList::CreateNewItem() { return new CEmailTemplate(); }

void CEmailTemplateList::Clone(CEmailTemplateList& target) const {
    if (&target == this) return;
    target.EmptyListAndDeleteContents();
    target.SetOwnsRecords(true);
    CZQReqBuffer buffer;
    WriteToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    target.ReadFromReqBuffer(buffer);
}

bool CEmailTemplateList::WriteBaseListToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CEmailTemplateBase* t = GetTemplateAt(i);
        if (t == nullptr) return false;
        t->CEmailTemplateBase::WriteMembersToReqBuffer(buffer);
    }
    return true;
}

// ---------------------------------------------------------------------------

bool CElectronicSignature::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_signingTime;
    buffer += static_cast<unsigned int>(m_id1);
    buffer += static_cast<unsigned int>(m_id2);
    buffer += m_text;
    buffer += static_cast<int>(m_number1);
    buffer += static_cast<int>(m_number2);
    buffer += static_cast<unsigned int>(m_number3);
    buffer.WriteEnumAsInt(m_kind);
    return true;
}

void CElectronicSignature::WriteOptional(CZQReqBuffer& buffer, const CElectronicSignature* signature) {
    buffer += static_cast<unsigned char>(signature ? 1 : 0);
    if (signature) signature->WriteToReqBuffer(buffer);
}

std::unique_ptr<CElectronicSignature> CElectronicSignature::ReadOptional(CZQReqBuffer& buffer) {
    std::unique_ptr<CElectronicSignature> signature;
    unsigned char present = 0;
    if (!buffer.GetDetail(&present) || !present) return signature;
    signature.reset(new CElectronicSignature());
    if (!signature->ReadFromReqBuffer(buffer)) signature.reset();
    return signature;
}

bool CElectronicSignature::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(m_signingTime);
    unsigned int u = 0;
    int i = 0;
    ok = buffer.GetDetail(&u) && ok;
    m_id1 = u;
    ok = buffer.GetDetail(&u) && ok;
    m_id2 = u;
    ok = buffer.GetDetail(m_text) && ok;
    ok = buffer.GetDetail(&i) && ok;
    m_number1 = i;
    ok = buffer.GetDetail(&i) && ok;
    m_number2 = i;
    ok = buffer.GetDetail(&u) && ok;
    m_number3 = u;
    ok = buffer.GetRemaining() >= 4 && ok;
    m_kind = buffer.GetDetailEnumAsInt();
    return ok;
}

void CElectronicSignature::Clone(CElectronicSignature& target, bool clearTime) const {
    CZQReqBuffer buffer;
    WriteToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    target.ReadFromReqBuffer(buffer);
    if (clearTime) target.m_signingTime.UnsetDateTime();
}

CElectronicSignature* CElectronicSignature::Clone(bool clearTime) const {
    auto* copy = new CElectronicSignature();
    Clone(*copy, clearTime);
    return copy;
}

// ---------------------------------------------------------------------------

CZQMailRecipient::CZQMailRecipient() : CItemWithDBRecordId(0xFFFFFFFFu) {}

CZQMailRecipient::CZQMailRecipient(const CZQString& name, const CZQString& address, short mailType, short kind)
    : CItemWithDBRecordId(0xFFFFFFFFu), m_name(name), m_address(address), m_recipientType(mailType), m_value2(kind) {}

const char* CZQMailRecipient::GetRecipientTypeName(short type) {
    switch (type) {
        case kInternet: return "Internet";
        case kMAPI: return "MAPI";
        case kOther: return "Other";
        default: return "Unknown";
    }
}

bool CZQMailRecipient::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_name;
    buffer += m_address;
    buffer += m_recipientType;
    buffer += m_value2;
    buffer += m_cannotSend;
    buffer += static_cast<unsigned int>(m_value3);
    return true;
}

bool CZQMailRecipient::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(m_name) && ok;
    ok = buffer.GetDetail(m_address) && ok;
    ok = buffer.GetDetail(&m_recipientType) && ok;
    ok = buffer.GetDetail(&m_value2) && ok;
    ok = buffer.GetDetail(&m_cannotSend) && ok;
    unsigned int u = 0;
    ok = buffer.GetDetail(&u) && ok;
    m_value3 = u;
    return ok;
}

CMOXMailRecipient::CMOXMailRecipient() = default;

CMOXMailRecipient::CMOXMailRecipient(const CZQString& name, const CZQString& address, uint32_t extraID,
                                     short extraValue, bool extraFlag, short recipientType, short value2,
                                     short extraCode)
    : m_extraID(extraID), m_extraValue(extraValue), m_extraFlag(extraFlag), m_extraCode(extraCode) {
    m_name = name;
    m_address = address;
    m_recipientType = recipientType;
    m_value2 = value2;
}

CMOXMailRecipient::CMOXMailRecipient(const CZQString& name, const CZQString& address, short recipientType,
                                     short value2)
    : CMOXMailRecipient(name, address, 0, 0, false, recipientType, value2, 0) {}

bool CMOXMailRecipient::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CZQMailRecipient::WriteMembersToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_extraID);
    buffer += m_extraValue;
    buffer += m_extraFlag;
    buffer += m_extraCode;
    return true;
}

bool CMOXMailRecipient::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CZQMailRecipient::ReadMembersFromReqBuffer(buffer);
    unsigned int u = 0;
    ok = buffer.GetDetail(&u) && ok;
    m_extraID = u;
    ok = buffer.GetDetail(&m_extraValue) && ok;
    ok = buffer.GetDetail(&m_extraFlag) && ok;
    return buffer.GetDetail(&m_extraCode) && ok;
}

CMOXMailRecipient* CMOXMailRecipient::Clone() const {
    auto* copy = new CMOXMailRecipient();
    CZQReqBuffer buffer;
    WriteMembersToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    copy->ReadMembersFromReqBuffer(buffer);
    return copy;
}

// ---------------------------------------------------------------------------

CMOXMailRecipientList::CMOXMailRecipientList() = default;
CMOXMailRecipientList::~CMOXMailRecipientList() { EmptyListAndDeleteContents(); }

CMOXMailRecipient* CMOXMailRecipientList::GetRecipientAt(uint32_t index) const {
    return ZQPtrAt<CMOXMailRecipient>(*this, index);
}

void CMOXMailRecipientList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= GetCount(); ++i) delete GetRecipientAt(i);
    Clear();
}

bool CMOXMailRecipientList::AddRecipientToList(CMOXMailRecipient* recipient) {
    if (recipient == nullptr) return false;
    ZQAppendPtr(*this, recipient);
    return true;
}

bool CMOXMailRecipientList::AddUniqueRecipientToList(CMOXMailRecipient* recipient) {
    if (recipient == nullptr) return false;
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXMailRecipient* r = GetRecipientAt(i);
        if (r != nullptr && r->m_name.Compare(recipient->m_name, true) == 0) return false;
    }
    return AddRecipientToList(recipient);
}

void CMOXMailRecipientList::RemoveUnsendableRecipients() {
    for (uint32_t i = GetCount(); i >= 1; --i) {
        CMOXMailRecipient* r = GetRecipientAt(i);
        if (r != nullptr && r->m_cannotSend) {
            RemoveItemsAt(1, i);
            delete r;
        }
    }
}

void CMOXMailRecipientList::RemoveNonSMTPRecipients() {
    for (uint32_t i = GetCount(); i >= 1; --i) {
        CMOXMailRecipient* r = GetRecipientAt(i);
        if (r != nullptr && r->m_recipientType != CZQMailRecipient::kInternet) {
            RemoveItemsAt(1, i);
            delete r;
        }
    }
}

void CMOXMailRecipientList::TransferAllRecipientsToOtherList(CMOXMailRecipientList* other) {
    if (other == nullptr || other == this) return;
    for (uint32_t i = GetCount(); i >= 1; --i) {
        CMOXMailRecipient* r = GetRecipientAt(i);
        RemoveItemsAt(1, i);
        if (r != nullptr) other->AddRecipientToList(r);
    }
}

bool CMOXMailRecipientList::TransferOneRecipientToOtherList(CMOXMailRecipientList* other) {
    if (other == nullptr || other == this || GetCount() == 0) return false;
    CMOXMailRecipient* r = GetRecipientAt(1);
    RemoveItemsAt(1, 1);
    if (r != nullptr) other->AddRecipientToList(r);
    return true;
}

bool CMOXMailRecipientList::WriteToReqBuffer(const CMOXMailRecipientList* list, CZQReqBuffer& buffer) {
    if (list == nullptr) {
        buffer += -1;
        return true;
    }
    buffer += static_cast<int>(list->GetCount());
    for (uint32_t i = 1; i <= list->GetCount(); ++i)
        if (const CMOXMailRecipient* r = list->GetRecipientAt(i)) r->WriteMembersToReqBuffer(buffer);
    return true;
}

bool CMOXMailRecipientList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count) || count == -1) return false;
    if (count <= 0) return true;
    // Base record, two empty strings, two int16, a flag, three more values.
    if (!ZQCountFits(static_cast<uint32_t>(count), 6 + 8 + 5 + 4 + 5, buffer)) return false;
    for (int i = 0; i < count; ++i) {
        auto* r = new CMOXMailRecipient();
        r->ReadMembersFromReqBuffer(buffer);
        AddRecipientToList(r);
    }
    return true;
}

// ---------------------------------------------------------------------------

namespace VRMailUtils {

void MakeMailProtocolDropdown(CZQDropdownData& out, const MailProtocol* selected) {
    out.ClearEntries();
    out.AddEntry(static_cast<uint32_t>(kPOP3), CZQString("POP"));
    out.AddEntry(static_cast<uint32_t>(kIMAP), CZQString("IMAP"));
    if (selected != nullptr) {
        uint32_t index = out.FindIndexOfData(static_cast<uint32_t>(*selected));
        if (index != 0) out.SetSelectedIndex(index);
    }
}

void MakeSslTypeDropdown(CZQDropdownData& out, const SslType* selected) {
    static const struct {
        SslType type;
        const char* text;
    } kChoices[] = {{kSslNotSet, "<not set>"}, {kNegotiate, "Negotiate"},  {kSsl30, "SSL 3.0"},
                    {kStartTls10, "STARTTLS 1.0"}, {kTls10, "TLS 1.0"}, {kTls11, "TLS 1.1"},
                    {kTls12, "TLS 1.2"}};
    out.ClearEntries();
    for (const auto& c : kChoices) out.AddEntry(static_cast<uint32_t>(c.type), CZQString(c.text));
    if (selected != nullptr) {
        uint32_t index = out.FindIndexOfData(static_cast<uint32_t>(*selected));
        if (index != 0) out.SetSelectedIndex(index);
    }
}

int GetDefaultPort(MailProtocol protocol, SslType secure) {
    const bool plain = secure == kSslNotSet || secure == kStartTls10;
    switch (protocol) {
        case kSMTP: return plain ? 25 : 465;
        case kIMAP: return plain ? 143 : 993;
        case kPOP3: return plain ? 110 : 995;
        default: return 0;
    }
}

bool IsSslEnabled(SslType secure) { return secure != kSslNotSet; }
bool IsStartTlsEnabled(SslType secure) { return secure == kStartTls10; }
double GetSslCertificateErrorLoggingInterval() { return 24.0; }

}  // namespace VRMailUtils
