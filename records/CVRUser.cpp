#include "records/CVRUser.h"

#include "foundation/wire/CZQReqBuffer.h"

const char* const CVRUser::kSystemUserName = "System";
const char* const CVRUser::kUnknownUserName = "Unknown";

namespace {

// Reads details one after another, remembering the first that could not be
// read (a short buffer never throws here: every read checks the remainder).
class Reader {
public:
    explicit Reader(CZQReqBuffer& buffer) : m_b(buffer) {}
    bool ok() const { return m_ok; }
    void Fail() { m_ok = false; }
    uint32_t Remaining() const { return m_b.GetRemaining(); }
    uint32_t U32() {
        unsigned int v = 0;
        if (m_ok && (m_b.GetRemaining() < 4 || !m_b.GetDetail(&v))) m_ok = false;
        return m_ok ? v : 0;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    int16_t I16() {
        short v = 0;
        if (m_ok && (m_b.GetRemaining() < 2 || !m_b.GetDetail(&v))) m_ok = false;
        return m_ok ? v : 0;
    }
    bool Bool() {
        unsigned char v = 0;
        if (m_ok && (m_b.GetRemaining() < 1 || !m_b.GetDetail(&v))) m_ok = false;
        return m_ok && v != 0;
    }
    CZQString Str() {
        CZQString s;
        if (m_ok && (m_b.GetRemaining() < 4 || !m_b.GetDetail(s))) m_ok = false;
        return m_ok ? s : CZQString();
    }
    CVRDateTime Date() {
        CVRDateTime d;
        if (m_ok && (m_b.GetRemaining() < 1 || !m_b.GetDetail(d))) m_ok = false;
        return d;
    }
    void Base(CItemWithDBRecordId& record) {
        record.SetDBRecordID(U32());
        record.SetModified(Bool());
        record.SetMarkedForDeletion(Bool());
    }

private:
    CZQReqBuffer& m_b;
    bool m_ok = true;
};

void WriteBase(const CItemWithDBRecordId& record, CZQReqBuffer& buffer) {
    buffer += static_cast<unsigned int>(record.GetDBRecordID());
    buffer += record.IsModified();
    buffer += record.IsMarkedForDeletion();
}

CZQString WithoutCRLF(const CZQString& text) {
    std::string bytes(text.GetSafeStringPtr(), text.GetLength());
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) out += bytes[i];
    return CZQString(out.c_str());
}

bool SameText(const CZQString& a, const CZQString& b) {
    return a.GetLength() == b.GetLength() && a.Compare(b, false) == 0;
}

// Reads count records of class T into items; a count larger than the
// remaining bytes could hold is refused before anything is allocated.
template <class T>
bool ReadRecords(CZQReqBuffer& buffer, int32_t count, std::vector<std::unique_ptr<T>>& items) {
    if (count <= 0) return true;
    if (static_cast<uint32_t>(count) > buffer.GetRemaining() / T::kMinWireSize) return false;
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<T> item(new T());
        if (!item->ReadMembersFromReqBuffer(buffer)) return false;
        items.push_back(std::move(item));
    }
    return true;
}

// The record base and the names that open both user records.
void WriteUserHead(const CUserBase& user, CZQReqBuffer& buffer) {
    WriteBase(user, buffer);
    buffer += user.m_firstName;
    buffer += user.m_lastName;
    buffer += user.m_userName;
}

void ReadUserHead(Reader& r, CUserBase& user) {
    r.Base(user);
    user.m_firstName = r.Str();
    user.m_lastName = r.Str();
    user.m_userName = r.Str();
}

// The details that both user records carry after their own.
void WriteUserDetails(const CUserBase& user, CZQReqBuffer& buffer) {
    buffer += user.m_selfEdit;
    buffer += user.m_extraFlag3;
    buffer += user.m_middleInitial;
    buffer += user.m_division;
    buffer += user.m_department;
    buffer += user.m_extraFlag4;
    buffer += static_cast<int>(user.m_extraCode);
}

void ReadUserDetails(Reader& r, CUserBase& user) {
    user.m_selfEdit = r.Bool();
    user.m_extraFlag3 = r.Bool();
    user.m_middleInitial = r.Str();
    user.m_division = r.Str();
    user.m_department = r.Str();
    user.m_extraFlag4 = r.Bool();
    user.m_extraCode = r.I32();
}

}  // namespace

// ---------------------------------------------------------------------------
// Phone numbers, e-mail addresses, former passwords

bool CPhoneNumber::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    WriteBase(*this, buffer);
    buffer += static_cast<unsigned int>(m_userRecordId);
    buffer += static_cast<unsigned int>(m_type);
    buffer += m_number;
    return true;
}

bool CPhoneNumber::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    Reader r(buffer);
    r.Base(*this);
    m_userRecordId = r.U32();
    m_type = r.U32();
    m_number = r.Str();
    return r.ok();
}

const char* CPhoneNumber::GetPhoneNumberTypeString(uint32_t type) {
    switch (type) {
        case kPhoneWork:
            return "Work";
        case kPhoneFax:
            return "Fax";
        case kPhoneHome:
            return "Home";
        case kPhonePager:
            return "Pager";
        case kPhoneMobile:
            return "Mobile";
        default:
            return "Other";
    }
}

bool CPhoneNumber::ComparePhoneNumbers(const CPhoneNumber* a, const CPhoneNumber* b) {
    if (!a && !b) return true;
    if (!a) return b->m_number.IsEmpty();
    if (!b) return a->m_number.IsEmpty();
    return a->m_type == b->m_type && SameText(a->m_number, b->m_number);
}

bool CEmail::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    WriteBase(*this, buffer);
    buffer += static_cast<unsigned int>(m_userRecordId);
    buffer += static_cast<unsigned int>(m_type);
    buffer += m_address;
    return true;
}

bool CEmail::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    Reader r(buffer);
    r.Base(*this);
    m_userRecordId = r.U32();
    m_type = r.U32();
    m_address = r.Str();
    return r.ok();
}

bool CEmail::CompareEmails(const CEmail* a, const CEmail* b) {
    if (!a && !b) return true;
    if (!a) return b->m_address.IsEmpty();
    if (!b) return a->m_address.IsEmpty();
    return a->m_type == b->m_type && SameText(a->m_address, b->m_address);
}

bool CVRUserOldPassword::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    WriteBase(*this, buffer);
    buffer += static_cast<unsigned int>(m_userRecordId);
    buffer += m_password;
    buffer += m_date;
    return true;
}

bool CVRUserOldPassword::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    Reader r(buffer);
    r.Base(*this);
    m_userRecordId = r.U32();
    m_password = r.Str();
    m_date = r.Date();
    return r.ok();
}

template <class T>
bool CVRUserElementList<T>::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_items.size());
    for (const auto& item : m_items) item->WriteMembersToReqBuffer(buffer);
    return true;
}

template <class T>
bool CVRUserElementList<T>::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    Reader r(buffer);
    const int32_t count = r.I32();
    if (!r.ok()) return false;
    return ReadRecords(buffer, count, m_items);
}

template <class T>
void CVRUserElementList<T>::CopyFrom(const CVRUserElementList& other) {
    m_items.clear();
    for (const auto& item : other.m_items) m_items.emplace_back(new T(*item));
}

template class CVRUserElementList<CPhoneNumber>;
template class CVRUserElementList<CEmail>;
template class CVRUserElementList<CVRUserOldPassword>;

CPhoneNumber* CPhoneNumberList::FindPhoneNumber(uint32_t type, const CZQString& number) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CPhoneNumber* phone = FetchAt(i);
        if (phone->m_type == type && SameText(phone->m_number, number)) return phone;
    }
    return nullptr;
}

CEmail* CEmailList::FindEmailAddress(uint32_t type, const CZQString& address) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CEmail* email = FetchAt(i);
        if (email->m_type == type && SameText(email->m_address, address)) return email;
    }
    return nullptr;
}

bool CEmailList::HasEmailAddress(const CZQString& address) const {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (SameText(FetchAt(i)->m_address, address)) return true;
    return false;
}

bool CEmailList::UpdateFirstEmail(const CZQString& address, uint32_t type) {
    CEmail* first = FetchAt(1);
    if (!first) return false;
    first->m_address = address;
    first->m_type = type;
    first->SetModified(true);
    return true;
}

// ---------------------------------------------------------------------------
// CUserBase

CUserBase::CUserBase() : CItemToTrack(kItemKind) {}
CUserBase::CUserBase(uint32_t itemKind) : CItemToTrack(itemKind) {}
CUserBase::~CUserBase() = default;

bool CUserBase::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    WriteUserHead(*this, buffer);
    buffer += m_extraFlag1;
    buffer += m_company;
    buffer += m_active;
    buffer += m_global;
    buffer += static_cast<unsigned int>(m_extraNumber);
    buffer += m_extraFlag2;
    buffer += m_locallyActive;
    buffer += CanUserReceiveEmail(false);
    WriteUserDetails(*this, buffer);
    buffer += m_lookupEmail;
    buffer += m_lookupPhoneNumber;
    return true;
}

bool CUserBase::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    Reader r(buffer);
    ReadUserHead(r, *this);
    m_extraFlag1 = r.Bool();
    m_company = r.Str();
    m_active = r.Bool();
    m_global = r.Bool();
    m_extraNumber = r.U32();
    m_extraFlag2 = r.Bool();
    m_locallyActive = r.Bool();
    m_canReceiveEmail = r.Bool();
    ReadUserDetails(r, *this);
    m_lookupEmail = r.Str();
    m_lookupPhoneNumber = r.Str();
    return r.ok();
}

CZQString& CUserBase::GetFirstLastName(CZQString& out) const {
    out = CZQString();
    for (const CZQString* part : {&m_firstName, &m_middleInitial, &m_lastName}) {
        if (part->IsEmpty()) continue;
        if (!out.IsEmpty()) out.Append(" ");
        out.Append(*part);
    }
    return out;
}

CZQString& CUserBase::GetLastFirstName(CZQString& out) const {
    out = m_lastName;
    if (!m_firstName.IsEmpty() && !m_lastName.IsEmpty()) out.Append(", ");
    out.Append(m_firstName);
    if (!m_middleInitial.IsEmpty()) {
        out.Append(" ");
        out.Append(m_middleInitial);
    }
    return out;
}

CZQString& CUserBase::GetPreferredName(CZQString& out, int16_t nameOrder) const {
    return nameOrder == 0 ? GetFirstLastName(out) : GetLastFirstName(out);
}

// ---------------------------------------------------------------------------
// CVRUser

CVRUser::CVRUser() : CUserBase(kItemKind) { m_extraDateTime2.SetWithCurrentDateTime(); }

CVRUser::CVRUser(const CVRUser& other) : CUserBase(kItemKind) { CopyFrom(other); }

CVRUser& CVRUser::operator=(const CVRUser& other) {
    if (this != &other) CopyFrom(other);
    return *this;
}

CVRUser::~CVRUser() = default;

bool CVRUser::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    WriteUserHead(*this, buffer);
    buffer += m_password;
    buffer += m_notesLineEnds ? WithoutCRLF(m_notes) : m_notes;
    buffer += m_extraFlag1;
    buffer += m_extraDateTime1;
    buffer += m_company;
    buffer += m_companyAddress;
    buffer += m_active;
    buffer += m_global;
    buffer += m_reservedText;
    buffer += m_extraDateTime2;
    buffer += m_extraFlag5;
    buffer += static_cast<unsigned int>(m_directoryId);
    buffer += static_cast<int>(m_extraNumber2);
    m_phones.WriteToReqBuffer(buffer);
    m_emails.WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(0);  // reserved record list
    m_oldPasswords.WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_oldUserNames.GetCount());
    for (uint32_t i = 1; i <= m_oldUserNames.GetCount(); ++i) buffer += *m_oldUserNames.GetStringAt(i);
    buffer += m_lastModified;
    WriteUserDetails(*this, buffer);
    buffer += m_extraFlag6;
    buffer += m_extraText;
    return true;
}

bool CVRUser::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    Reader r(buffer);
    ReadUserHead(r, *this);
    m_password = r.Str();
    m_notes = r.Str();
    m_extraFlag1 = r.Bool();
    m_extraDateTime1 = r.Date();
    m_company = r.Str();
    m_companyAddress = r.Str();
    m_active = r.Bool();
    m_global = r.Bool();
    m_reservedText = r.Str();
    m_extraDateTime2 = r.Date();
    m_extraFlag5 = r.Bool();
    m_directoryId = r.U32();
    m_extraNumber2 = r.I32();
    m_phones.EmptyListAndDeleteContents();
    m_emails.EmptyListAndDeleteContents();
    m_oldPasswords.EmptyListAndDeleteContents();
    m_oldUserNames.EmptyListAndDeleteContents();
    if (!r.ok() || !m_phones.ReadFromReqBuffer(buffer) || !m_emails.ReadFromReqBuffer(buffer)) return false;
    if (r.U32() != 0) return false;  // reserved records cannot be read here
    if (!r.ok() || !m_oldPasswords.ReadFromReqBuffer(buffer)) return false;
    const uint32_t names = r.U32();
    if (!r.ok() || names > r.Remaining() / 4) return false;
    for (uint32_t i = 0; i < names && r.ok(); ++i) m_oldUserNames.AddStringToList(r.Str());
    m_lastModified = r.Date();
    ReadUserDetails(r, *this);
    m_extraFlag6 = r.Bool();
    m_extraText = r.Str();
    return r.ok();
}

CItemToTrack* CVRUser::CloneItemToTrack() const { return new CVRUser(*this); }

void CVRUser::CopyFrom(const CVRUser& source) {
    CZQReqBuffer scratch;
    source.CVRUser::WriteMembersToReqBuffer(scratch);
    scratch.SetCursor(CZQReqBuffer::kHeaderSize);
    CVRUser::ReadMembersFromReqBuffer(scratch);
    m_extraDateTime3 = source.m_extraDateTime3;
}

bool CVRUser::DoesOldUsernameExist(const CZQString& name) const {
    return m_oldUserNames.IsStringInList(name, true);
}

bool CVRUser::AddOldUsername(const CZQString& name) {
    if (DoesOldUsernameExist(name)) return true;
    return m_oldUserNames.AddStringToList(name);
}

// ---------------------------------------------------------------------------
// CVRUserList

const CVRUser* CVRUserList::FetchCVRUserAtConst(uint32_t index) const {
    return index >= 1 && index <= m_users.size() ? m_users[index - 1].get() : nullptr;
}

bool CVRUserList::AddCVRUserToList(CVRUser* user) {
    if (!user) return false;
    m_users.emplace_back(user);
    return true;
}

const CVRUser* CVRUserList::FindUserByLoginName(const CZQString& name, uint32_t* index) const {
    for (size_t i = 0; i < m_users.size(); ++i) {
        if (m_users[i]->m_userName.Compare(name, true) != 0) continue;
        if (index) *index = static_cast<uint32_t>(i + 1);
        return m_users[i].get();
    }
    return nullptr;
}

void CVRUserList::RemoveCVRUserFromList(const CZQString& name) {
    for (size_t i = 0; i < m_users.size(); ++i) {
        if (m_users[i]->m_userName.Compare(name, true) != 0) continue;
        m_users.erase(m_users.begin() + static_cast<long>(i));
        return;
    }
}

bool CVRUserList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_users.size());
    buffer += static_cast<short>(m_sortOrder);
    buffer += static_cast<int>(m_sortKey);
    buffer += static_cast<int>(m_secondarySortKey);
    buffer += static_cast<unsigned int>(CVRUser::kItemKind);
    buffer += true;
    buffer += static_cast<short>(m_secondarySortOrder);
    for (const auto& user : m_users) user->WriteMembersToReqBuffer(buffer);
    return true;
}

bool CVRUserList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    Reader r(buffer);
    const int32_t count = r.I32();
    m_sortOrder = r.I16();
    m_sortKey = r.I32();
    m_secondarySortKey = r.I32();
    r.U32();   // item kind
    r.Bool();  // owning
    m_secondarySortOrder = r.I16();
    if (!r.ok()) return false;
    return ReadRecords(buffer, count, m_users);
}
