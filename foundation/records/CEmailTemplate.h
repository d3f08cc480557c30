// Outgoing mail records: e-mail templates (light and full forms, with field
// codes and the split of an HTML body), mail recipients of trigger e-mails,
// the electronic signature of signed operations, and the mail protocol and
// secure-connection choices with their default ports.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/LArray.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/records/CSerializable.h"
#include "foundation/text/CZQString.h"

class CZQDropdownData;
class CEmailTemplate;
class CEmailTemplateList;

class CEmailTemplateBase : public CItemWithDBRecordId {
public:
    CEmailTemplateBase();
    CEmailTemplateBase(const CEmailTemplateBase&) = delete;
    CEmailTemplateBase& operator=(const CEmailTemplateBase&) = delete;
    ~CEmailTemplateBase() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    // Record id, name, all-groups flag and allowed groups (not the entity type).
    void InitializeFrom(const CEmailTemplate& full);
    bool CanUserGroupView(uint32_t groupID) const;
    uint32_t AddUserGroup(uint32_t groupID);
    void RemoveUserGroup(uint32_t groupID);
    void RemoveAllUserGroups();

    CZQString m_name;
    uint32_t m_entityType = 0;
    bool m_allGroups = true;
    CAdvDynamicArray m_allowedGroups{4};
};

class CEmailTemplate : public CEmailTemplateBase {
public:
    static const CZQString mHyperlinkFieldCode;
    static const CZQString mProjectNameFieldCode;
    static const CZQString mChangesFieldCode;
    static const CZQString mChangesHtmlFieldCode;
    static const CZQString mZERodeduHyperlinkFieldCode;
    static const CZQString mHTTPHyperlinkFieldCode;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    void CloneInto(CEmailTemplate& target) const;
    bool DoesTemplateContainString(const CZQString& text) const;
    // The first failing rule's text goes to errorText when given.
    bool Validate(CZQString* errorText) const;
    void SetAllowedUserGroupsFromEdit(const CAdvDynamicArray& groups);

    void GetEmailTemplateHeaderSection(CZQString& out) const;
    void GetEmailTemplateBodySection(CZQString& out) const;
    void GetEmailTemplateFooterSection(CZQString& out) const;
    void AppendEmailTemplateHeaderSection(CZQString& out) const;
    void AppendEmailTemplateFooterSection(CZQString& out) const;

    CZQString m_text1;
    CZQString m_text2;
    CZQString m_body;
    bool m_multipleRecipients = false;
    bool m_html = false;
};

class CEmailTemplateBaseList : public CItemWithDBRecordIdList {
public:
    CItemWithDBRecordId* CreateNewItem() override;

    void InitializeFrom(const CEmailTemplateList& full);
    void GetEmailTemplatesDropdownData(uint32_t groupID, uint32_t entityType, CZQDropdownData& out, bool ignoreGroups,
                                       bool sorted, bool useIndex) const;
    void RemoveUserGroupFromTemplates(uint32_t groupID);
    void GetEmailTemplatesForEntityType(CEmailTemplateBaseList& out, uint32_t entityType) const;

    CEmailTemplateBase* GetTemplateAt(uint32_t index) const;
};

class CEmailTemplateList : public CEmailTemplateBaseList {
public:
    CItemWithDBRecordId* CreateNewItem() override;
    void Clone(CEmailTemplateList& target) const;
    // i32 count, then each template's light form.
    bool WriteBaseListToReqBuffer(CZQReqBuffer& buffer) const;
};

class CElectronicSignature : public CSerializable {
public:
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    CElectronicSignature* Clone(bool clearTime) const;
    void Clone(CElectronicSignature& target, bool clearTime) const;

    // A signature behind a presence byte, as the messages that carry one
    // send it. Read gives null for an absent or cut signature.
    static void WriteOptional(CZQReqBuffer& buffer, const CElectronicSignature* signature);
    static std::unique_ptr<CElectronicSignature> ReadOptional(CZQReqBuffer& buffer);

    CVRDateTime m_signingTime;
    uint32_t m_id1 = 0;
    uint32_t m_id2 = 0xFFFFFFFFu;
    CZQString m_text;
    int32_t m_number1 = 0;
    int32_t m_number2 = 0;
    uint32_t m_number3 = 0;
    int m_kind = 2;
};

// A mail recipient record.
class CZQMailRecipient : public CItemWithDBRecordId {
public:
    enum : short { kInternet = 1, kMAPI = 2, kOther = 3 };

    CZQMailRecipient();
    // Name, address, mail type and kind (1 To, 2 CC, 3 BCC); sendable, no
    // extra number, a new record.
    CZQMailRecipient(const CZQString& name, const CZQString& address, short mailType, short kind);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    // A copy of the wire fields; the caller owns it.
    CZQMailRecipient* Clone() const { return new CZQMailRecipient(*this); }
    // "Internet", "MAPI", "Other" or "Unknown".
    static const char* GetRecipientTypeName(short type);
    // The name of this recipient's mail type, in out; returns out.
    CZQString& GetRecipientTypeStr(CZQString& out) const {
        out = GetRecipientTypeName(m_recipientType);
        return out;
    }

    CZQString m_name;
    CZQString m_address;
    short m_recipientType = kOther;
    short m_value2 = 1;
    bool m_cannotSend = false;
    uint32_t m_value3 = 0;
};

class CMOXMailRecipient : public CZQMailRecipient {
public:
    CMOXMailRecipient();
    CMOXMailRecipient(const CZQString& name, const CZQString& address, uint32_t extraID, short extraValue,
                      bool extraFlag, short recipientType, short value2, short extraCode);
    CMOXMailRecipient(const CZQString& name, const CZQString& address, short recipientType, short value2);

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    CMOXMailRecipient* Clone() const;

    uint32_t m_extraID = 0;
    short m_extraValue = 0;
    bool m_extraFlag = false;
    short m_extraCode = 0;
};

class CMOXMailRecipientList : public LList {
public:
    CMOXMailRecipientList();
    CMOXMailRecipientList(const CMOXMailRecipientList&) = delete;
    CMOXMailRecipientList& operator=(const CMOXMailRecipientList&) = delete;
    ~CMOXMailRecipientList() override;

    bool AddRecipientToList(CMOXMailRecipient* recipient);
    bool AddUniqueRecipientToList(CMOXMailRecipient* recipient);
    void RemoveUnsendableRecipients();
    void RemoveNonSMTPRecipients();
    void TransferAllRecipientsToOtherList(CMOXMailRecipientList* other);
    bool TransferOneRecipientToOtherList(CMOXMailRecipientList* other);
    // i32 count (-1 for a null list), then each recipient.
    static bool WriteToReqBuffer(const CMOXMailRecipientList* list, CZQReqBuffer& buffer);
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const { return WriteToReqBuffer(this, buffer); }
    // False for the count -1 (list unchanged) or a count that cannot fit in
    // the bytes that remain; else appends the recipients read.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    void EmptyListAndDeleteContents();
    CMOXMailRecipient* GetRecipientAt(uint32_t index) const;
};

// Mail settings choices. The secure-connection values include legacy
// protocols because stored settings may name them.
namespace VRMailUtils {
enum MailProtocol { kPOP3 = 0, kIMAP = 1, kSMTP = 2 };
enum SslType {
    kSslNotSet = -1,
    kSsl30 = 1,
    kTls10 = 2,
    kNegotiate = 3,
    kStartTls10 = 4,
    kTls11 = 5,
    kTls12 = 6,
};

void MakeMailProtocolDropdown(CZQDropdownData& out, const MailProtocol* selected);
void MakeSslTypeDropdown(CZQDropdownData& out, const SslType* selected);
int GetDefaultPort(MailProtocol protocol, SslType secure);
bool IsSslEnabled(SslType secure);
bool IsStartTlsEnabled(SslType secure);
double GetSslCertificateErrorLoggingInterval();
}  // namespace VRMailUtils
