/*
 * Carries user records, their phone numbers, e-mail addresses and former login names, and lists of
 * users between memory and the wire, and compares, copies and merges them. Simple fields are read
 * through Reader, which remembers the first failure, while nested records and lists read from the
 * same buffer and so share its cursor. A write method and its read method must name the same
 * fields in the same order. CVRUser sends its five layouts through one pair, WriteLayout and
 * ReadLayout, and copies itself through the full one. CVRUserList notes users it created in
 * m_made, so its destructor can delete them even without the owning flag.
 */
#include "records/CVRUser.h"

#include <cstring>

#include "foundation/containers/USortedList.h"
#include "foundation/records/CZQPasswordOptions.h"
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
        // Once a read has failed, the m_ok test keeps the later ones off the buffer and they give
        // 0, so a caller can read a run of fields and ask ok() once at the end. A 0 alone does not
        // tell a failed read from a stored zero.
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
    // Drops a carriage return only where a line feed follows: "a\r\nb\rc" becomes "a\nb\rc", the
    // lone one staying.
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) out += bytes[i];
    return CZQString(out.c_str());
}

// Exact text equality: the false asks for a comparison that minds case, so "Ann" and "ann" differ.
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
        // The record that fails is dropped, but those before it stay in items for the caller to
        // keep.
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
    // Fields are assigned as they are read, so after a false result the record holds what came
    // before the break, then zeros and empty text.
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

// A missing number equals one with empty text, whatever its type: null against a fax entry with no
// digits gives true. Two present records must agree in type and in exact text.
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

template <class T>
bool CVRUserElementList<T>::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const T* item = FetchAt(i)) item->WriteMembersToReqBuffer(buffer);
    return true;
}

// Adds to what the list holds; a caller that wants to replace the contents empties the list first,
// as ReadLayout does. Records read whole before a break are still added, and the result is then
// false. A count of 0 or below adds nothing and gives true.
template <class T>
bool CVRUserElementList<T>::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    Reader r(buffer);
    const int32_t count = r.I32();
    if (!r.ok()) return false;
    std::vector<std::unique_ptr<T>> read;
    const bool whole = ReadRecords(buffer, count, read);
    for (auto& item : read) Add(item.release());
    return whole;
}

// Appends copies of other's records. The self test matters because the loop asks other for its
// count on each pass: on the same list, Add would push the end away as fast as the loop runs
// towards it.
template <class T>
void CVRUserElementList<T>::CopyFrom(const CVRUserElementList& other) {
    if (&other == this) return;
    for (uint32_t i = 1; i <= other.GetCount(); ++i)
        if (const T* item = other.FetchAt(i)) Add(new T(*item));
}

// The template bodies above are in this source file, so other files can link only against the
// element types instantiated here; a new one needs its own line.
template class CVRUserElementList<CPhoneNumber>;
template class CVRUserElementList<CEmail>;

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

bool CEmailList::HasAnyEmailAddressesInCommon(const CEmailList& other) const {
    // Two empty lists count as having something in common; an empty list against a filled one does
    // not.
    if (other.GetCount() == 0) return GetCount() == 0;
    for (uint32_t i = 1; i <= other.GetCount(); ++i)
        if (HasEmailAddress(other.FetchAt(i)->m_address)) return true;
    return false;
}

bool CVROldUsername::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    WriteBase(*this, buffer);
    buffer += static_cast<unsigned int>(m_userRecordId);
    buffer += m_name;
    return true;
}

bool CVROldUsername::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    Reader r(buffer);
    r.Base(*this);
    m_userRecordId = r.U32();
    m_name = r.Str();
    return r.ok();
}

// Changes position 1 only: the other addresses stay, and an empty list gives false with nothing
// added. The modified flag is set even when address and type are what they were.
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
    // The result of CanUserReceiveEmail is sent, and the reading side stores it in
    // m_canReceiveEmail, so a plain copy of a derived user keeps the answer that user gave.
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

// Joins the parts that are not empty with one space: Ann, no middle initial, Lee gives "Ann Lee".
// out is cleared first, so it must not be one of this record's own name fields.
CZQString& CUserBase::GetFirstLastName(CZQString& out) const {
    out = CZQString();
    for (const CZQString* part : {&m_firstName, &m_middleInitial, &m_lastName}) {
        if (part->IsEmpty()) continue;
        if (!out.IsEmpty()) out.Append(" ");
        out.Append(*part);
    }
    return out;
}

// Gives "Lee, Ann Q" for a full name; the comma is left out when either the first or the last name
// is empty, so "Lee" alone stays "Lee".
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

namespace {

CZQString Cleaned(const CZQString& text) {
    CZQString out(text);
    out.ConvertNewLinesToSpaces();
    out.StripWhiteSpace();
    return out;
}

}  // namespace

void CUserBase::SetCompany(const CZQString& text) { m_company = Cleaned(text); }
void CUserBase::SetDivision(const CZQString& text) { m_division = Cleaned(text); }
void CUserBase::SetDepartment(const CZQString& text) { m_department = Cleaned(text); }
void CUserBase::SetLookupEmail(const CZQString& text) { m_lookupEmail = Cleaned(text); }
void CUserBase::SetLookupPhoneNumber(const CZQString& text) { m_lookupPhoneNumber = Cleaned(text); }

void CUserBase::SetLookupInformation(const CZQString& email, const CZQString& phone) {
    SetLookupEmail(email);
    SetLookupPhoneNumber(phone);
}

// Two passes over the same layout: the first only measures, the second writes into a buffer of
// that size. The CUserBase:: calls bypass an override, so a derived user also gives a plain user
// base. The caller owns the result.
CUserBase* CUserBase::CreateUserBase() const {
    CComputeDetailSizeReqBuffer measure;
    CUserBase::WriteMembersToReqBuffer(measure);
    CZQReqBuffer buffer(measure.GetComputedSizeForNoReallocs(), 1024);
    CUserBase::WriteMembersToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    auto* copy = new CUserBase();
    copy->CUserBase::ReadMembersFromReqBuffer(buffer);
    return copy;
}

CUserBase* CUserBase::Clone() const {
    // Through the user base layout on both sides, so that a derived record
    // asked for its user base part gives that part, not a misread.
    CComputeDetailSizeReqBuffer measure;
    CUserBase::WriteMembersToReqBuffer(measure);
    CZQReqBuffer buffer(measure.GetComputedSizeForNoReallocs(), 1024);
    CUserBase::WriteMembersToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    auto* copy = new CUserBase();
    copy->CUserBase::ReadMembersFromReqBuffer(buffer);
    return copy;
}

// Orders by the preferred name: nameOrder 0 compares "Ann Lee", another value "Lee, Ann". A null
// user comes before a present one and two nulls are equal; the name buffers are then left
// untouched. The result is cut down to -1, 0 or 1, which CVRUserList casts to CompareResult.
int CompareUsers(const CUserBase* a, const CUserBase* b, int16_t nameOrder, CZQString& nameA, CZQString& nameB) {
    if (!a && !b) return 0;
    if (!a) return -1;
    if (!b) return 1;
    a->GetPreferredName(nameA, nameOrder);
    b->GetPreferredName(nameB, nameOrder);
    const int order = CompareStrings(nameA, nameB);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int CompareUsers(const CUserBase* a, const CUserBase* b, int16_t nameOrder) {
    CZQString nameA, nameB;
    return CompareUsers(a, b, nameOrder, nameA, nameB);
}

// ---------------------------------------------------------------------------
// CUserBaseList

namespace {

// The filtered list layout: presence byte, i32 count, then per entry a
// presence byte and a record when it is set. make creates a record, read
// reads it and keep takes it over; reserve makes room for the count.
template <class Reserve, class Make, class Keep>
bool ReadFilteredList(CZQReqBuffer& buffer, Reserve reserve, Make make, Keep keep) {
    Reader r(buffer);
    // A clear presence byte means no list and gives true; a buffer with no byte left also reads as
    // false here, and ok() then turns the result to false.
    if (!r.Bool()) return r.ok();
    const int32_t count = r.I32();
    if (!r.ok()) return false;
    if (count <= 0) return true;
    // An entry takes at least its presence byte, so 5 bytes left allow 5 entries at most. Checked
    // before reserve, which would otherwise be asked for whatever count was sent.
    if (static_cast<uint32_t>(count) > r.Remaining()) return false;
    reserve(static_cast<uint32_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // A clear byte is an entry without a record and is passed over, so fewer records than
        // count may be kept. Those kept before a failure remain with the caller.
        if (!r.Bool()) {
            if (!r.ok()) return false;
            continue;
        }
        auto record = make();
        if (!record || !record->ReadMembersFromReqBuffer(buffer)) return false;
        keep(std::move(record));
    }
    return true;
}

}  // namespace

CUserBaseList::CUserBaseList() : CItemToTrackList(CUserBase::kItemKind) { SetOwnsItems(true); }

CUserBaseList::~CUserBaseList() { EmptyListAndDeleteContents(); }

CItemToTrack* CUserBaseList::NewItemToTrack() { return new CUserBase(); }

CItemToTrackList* CUserBaseList::NewItemToTrackList() const { return new CUserBaseList(); }

CUserBase* CUserBaseList::FindUserByLoginName(const CZQString& name) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        auto* user = dynamic_cast<CUserBase*>(GetItemAt(i));
        if (user && user->m_userName.Compare(name, true) == 0) return user;
    }
    return nullptr;
}

bool CUserBaseList::ReadFilteredBaseListFromReqBuffer(CZQReqBuffer& buffer) {
    return ReadFilteredList(
        buffer, [this](uint32_t count) { EnsureSpaceForAdditionalItems(count); },
        [this] { return std::unique_ptr<CItemToTrack>(NewItemToTrack()); },
        [this](std::unique_ptr<CItemToTrack> record) { AddItemToTrack(record.release()); });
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

// The full layouts carry the password and former passwords; the limited ones leave them out, and
// reading a limited one leaves both as they were in the target.
bool CVRUser::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    return WriteLayout(buffer, Layout::kFull);
}
bool CVRUser::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) { return ReadLayout(buffer, Layout::kFull); }
bool CVRUser::WriteMembersToReqBuffer_Oldv15(CZQReqBuffer& buffer) const {
    return WriteLayout(buffer, Layout::kFullV15);
}
bool CVRUser::ReadMembersFromReqBuffer_Oldv15(CZQReqBuffer& buffer) {
    return ReadLayout(buffer, Layout::kFullV15);
}
bool CVRUser::WriteLimitedToReqBuffer_Oldv12(CZQReqBuffer& buffer) const {
    return WriteLayout(buffer, Layout::kLimitedV12);
}
bool CVRUser::ReadLimitedFromReqBuffer_Oldv12(CZQReqBuffer& buffer) {
    return ReadLayout(buffer, Layout::kLimitedV12);
}
bool CVRUser::WriteLimitedToReqBuffer_Oldv15(CZQReqBuffer& buffer) const {
    return WriteLayout(buffer, Layout::kLimitedV15);
}
bool CVRUser::ReadLimitedFromReqBuffer_Oldv15(CZQReqBuffer& buffer) {
    return ReadLayout(buffer, Layout::kLimitedV15);
}
bool CVRUser::WriteLimitedToReqBuffer(CZQReqBuffer& buffer) const {
    return WriteLayout(buffer, Layout::kLimited);
}
bool CVRUser::ReadLimitedFromReqBuffer(CZQReqBuffer& buffer) { return ReadLayout(buffer, Layout::kLimited); }

bool CVRUser::GetFieldText(uint32_t, CZQString&, CVRLookup*, int32_t) const { return false; }

bool CVRUser::GetFieldDataPtr(uint32_t, const void*&, uint32_t&, CVRLookup*, int32_t, bool) const {
    return false;
}

namespace {

// What each layout carries beyond the fields all five share.
struct LayoutFields {
    bool secrets;  // password and former passwords
    // Carried by kLimitedV15 and kLimited but by neither full layout, which is why CopyFrom brings
    // the value over itself.
    bool extraDateTime3;
    bool extraText;
};

}  // namespace

bool CVRUser::WriteLayout(CZQReqBuffer& buffer, Layout layout) const {
    // Comes out as: kFull secrets and extra text, kFullV15 secrets only, kLimitedV12 none of the
    // three, kLimitedV15 the extra date, kLimited the extra date and text. ReadLayout has the same
    // table, and both have to change together.
    const LayoutFields has{layout == Layout::kFull || layout == Layout::kFullV15,
                           layout == Layout::kLimitedV15 || layout == Layout::kLimited,
                           layout == Layout::kFull || layout == Layout::kLimited};
    WriteUserHead(*this, buffer);
    if (has.secrets) buffer += m_password;
    // With m_notesLineEnds set, the stored notes keep their line ends and only the bytes sent lose
    // the carriage returns. A copy made through a layout therefore has the shorter text.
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
    if (has.secrets) m_oldPasswords.WriteToReqBuffer(buffer);
    buffer += static_cast<unsigned int>(m_oldUserNames.GetCount());
    for (uint32_t i = 1; i <= m_oldUserNames.GetCount(); ++i) buffer += *m_oldUserNames.GetStringAt(i);
    buffer += m_lastModified;
    WriteUserDetails(*this, buffer);
    buffer += m_extraFlag6;
    if (has.extraDateTime3) buffer += m_extraDateTime3;
    if (has.extraText) buffer += m_extraText;
    return true;
}

bool CVRUser::ReadLayout(CZQReqBuffer& buffer, Layout layout) {
    const LayoutFields has{layout == Layout::kFull || layout == Layout::kFullV15,
                           layout == Layout::kLimitedV15 || layout == Layout::kLimited,
                           layout == Layout::kFull || layout == Layout::kLimited};
    Reader r(buffer);
    ReadUserHead(r, *this);
    if (has.secrets) m_password = r.Str();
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
    // The list reads append, so without emptying, a second read into the same user would add to
    // the old numbers and addresses. Former passwords are emptied only when the layout brings new
    // ones.
    m_phones.EmptyListAndDeleteContents();
    m_emails.EmptyListAndDeleteContents();
    if (has.secrets) m_oldPasswords.EmptyListAndDeleteContents();
    m_oldUserNames.EmptyListAndDeleteContents();
    // r is asked first because the lists read from the buffer with readers of their own, which
    // know nothing of an earlier failure in r.
    if (!r.ok() || !m_phones.ReadFromReqBuffer(buffer) || !m_emails.ReadFromReqBuffer(buffer)) return false;
    if (r.U32() != 0) return false;  // reserved records cannot be read here
    // A failed U32 also gives 0 and passes the test above, so ok() has to be asked again.
    if (!r.ok() || (has.secrets && !m_oldPasswords.ReadFromReqBuffer(buffer))) return false;
    const uint32_t names = r.U32();
    // A string takes at least 4 bytes: with 10 bytes left at most 10 / 4 = 2 names can follow.
    if (!r.ok() || names > r.Remaining() / 4) return false;
    for (uint32_t i = 0; i < names && r.ok(); ++i) m_oldUserNames.AddStringToList(r.Str());
    m_lastModified = r.Date();
    ReadUserDetails(r, *this);
    m_extraFlag6 = r.Bool();
    if (has.extraDateTime3) m_extraDateTime3 = r.Date();
    if (has.extraText) m_extraText = r.Str();
    return r.ok();
}

CItemToTrack* CVRUser::CloneItemToTrack() const { return Clone(); }

CVRUser* CVRUser::Clone() const {
    auto* copy = new CVRUser();
    Clone(*copy);
    return copy;
}

void CVRUser::Clone(CVRUser& target) const { target.CopyFrom(*this); }

// Writes source in the full layout into a scratch buffer measured beforehand and reads it back
// into this user. A field outside that layout is copied only by a line of its own, as
// m_extraDateTime3 is at the end.
void CVRUser::CopyFrom(const CVRUser& source) {
    CComputeDetailSizeReqBuffer measure;
    source.WriteMembersToReqBuffer(measure);
    CZQReqBuffer scratch(measure.GetComputedSizeForNoReallocs(), 1024);
    source.WriteMembersToReqBuffer(scratch);
    scratch.SetCursor(CZQReqBuffer::kHeaderSize);
    CVRUser::ReadMembersFromReqBuffer(scratch);
    m_extraDateTime3 = source.m_extraDateTime3;
}

void CVRUser::AddPhoneNumber(CPhoneNumber* phone) { m_phones.Add(phone); }
void CVRUser::AddEmail(CEmail* email) { m_emails.Add(email); }
void CVRUser::AddOldPassword(COldPassword* password) { m_oldPasswords.AddOldPasswordToList(password); }

void CVRUser::RemovePhoneNumber(const CPhoneNumber* phone) {
    if (phone) RemovePhoneNumber(phone->GetDBRecordID());
}
void CVRUser::RemovePhoneNumber(uint32_t recordId) { m_phones.RemoveByRecordId(recordId); }
void CVRUser::RemoveEmail(const CEmail* email) {
    if (email) RemoveEmail(email->GetDBRecordID());
}
void CVRUser::RemoveEmail(uint32_t recordId) { m_emails.RemoveByRecordId(recordId); }
void CVRUser::RemoveOldPassword(const COldPassword* password) {
    if (password) RemoveOldPassword(password->GetDBRecordID());
}
void CVRUser::RemoveOldPassword(uint32_t recordId) { m_oldPasswords.RemoveByRecordId(recordId); }

void CVRUser::UpdateEmail(const CZQString& address, uint32_t type) { m_emails.UpdateFirstEmail(address, type); }

void CVRUser::RemoveOldUsername(const CZQString& name, bool ignoreCase) {
    // Runs from the end so that a deletion shifts only entries already looked at; every match
    // goes, not just the first. The loop stops at 0, which is also where it starts for an empty
    // list.
    for (uint32_t i = m_oldUserNames.GetCount(); i >= 1; --i) {
        const CZQString* old = m_oldUserNames.GetStringAt(i);
        if (old && old->Compare(name, ignoreCase) == 0) m_oldUserNames.DeleteStringAt(i);
    }
}

void CVRUser::SetOldUsernames(const CZQStringList& names) {
    // names must not be this user's own list, which is emptied before the names are added.
    m_oldUserNames.EmptyListAndDeleteContents();
    m_oldUserNames.AddStringListToList(names);
}

bool CVRUser::DoesOldUsernameExist(const CZQString& name) const {
    return m_oldUserNames.IsStringInList(name, true);
}

bool CVRUser::Validate(CZQString& message, CVRLookup*) {
    bool ok = true;
    // Both checks run: when a first or last name and the login name are missing, the second
    // message replaces the first. A valid user leaves message untouched.
    if (m_firstName.IsEmpty() || m_lastName.IsEmpty()) {
        message = "Please enter a unique name for this user to distinguish her or him from other users.";
        ok = false;
    }
    if (m_userName.IsEmpty()) {
        message = "Please enter a unique login name for this user.";
        ok = false;
    }
    return ok;
}

bool CVRUser::ValidatePassword(CZQString& message, const CZQPasswordOptions& policy) const {
    if (m_userName.IsEmpty()) return true;
    const int code = policy.Validate(m_password, m_userName, m_firstName, m_lastName, &m_oldPasswords, true);
    if (code == 0) return true;
    policy.GetErrorStr(code, message);
    return false;
}

bool CVRUser::isLDAPUser(const CVRUser* user) {
    // Null, a user marked for deletion and a directory id of 0xFFFFFFFF give false; another id, 0
    // included, gives true.
    return user && !user->IsMarkedForDeletion() && user->m_directoryId != 0xFFFFFFFFu;
}

// Equal means byte for byte the same full wire form, so record id, flags, password and the order
// of the phone numbers count as well. m_extraDateTime3 is not in that layout and does not count.
bool CVRUser::CompareGlobalUsers(const CVRUser* other) const {
    if (!other) return false;
    CZQReqBuffer mine, theirs;
    WriteMembersToReqBuffer(mine);
    other->WriteMembersToReqBuffer(theirs);
    return mine.GetLength() == theirs.GetLength() &&
           std::memcmp(mine.GetData(), theirs.GetData(), mine.GetLength()) == 0;
}

bool CVRUser::AddOldUsername(const CZQString& name) {
    if (DoesOldUsernameExist(name)) return true;
    return m_oldUserNames.AddStringToList(name);
}

// ---------------------------------------------------------------------------
// CVRUserList

CVRUserList::CVRUserList() {
    SetEntityType(CVRUser::kItemKind);
    SetOwnsItems(true);
}

CVRUserList::~CVRUserList() {
    // The base destructors would empty the list by the owning flag alone. A
    // user the list does not own may be gone already: it is not touched.
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CItemToTrack* item = GetItemAt(i);
        if (Deletes(item)) delete item;
    }
    // The entries go before the base destructors run, which would otherwise still find the deleted
    // users in the list.
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
    m_made.clear();
}

CVRUser* CVRUserList::UserAt(uint32_t index) const { return static_cast<CVRUser*>(GetItemAt(index)); }

// Decides by address alone and does not follow the pointer, which may lead to a user already gone.
bool CVRUserList::Deletes(const CItemToTrack* user) const { return m_ownsItems || m_made.count(user) != 0; }

// For users this list created: the entry in m_made makes RemoveAt and the destructor delete them
// even when the owning flag is off.
void CVRUserList::InsertMade(CVRUser* user) {
    m_made.insert(user);
    Insert(static_cast<CItemToTrack*>(user));
}

void CVRUserList::RemoveAt(uint32_t index) {
    CItemToTrack* user = GetItemAt(index);
    RemoveItemsAt(1, index);
    // Asked before the erase, because without the owning flag m_made is the only sign that the
    // user is this list's to delete. The erase is needed too: a later user at the same address
    // would otherwise count as created here.
    const bool deletes = Deletes(user);
    m_made.erase(user);
    if (deletes) delete user;
}

CompareResult CVRUserList::Compare(void* a, void* b) const {
    // Items are stored as CItemToTrack pointers, so the void pointer goes back through that type
    // first; a direct cast to CVRUser could give a wrong address.
    const CVRUser* first = static_cast<const CVRUser*>(static_cast<CItemToTrack*>(a));
    const CVRUser* second = static_cast<const CVRUser*>(static_cast<CItemToTrack*>(b));
    if (!first || !second) return first == second ? kCompareEqual : (first ? kCompareGreater : kCompareLess);
    return static_cast<CompareResult>(Compare(*first, *second));
}

void CVRUserList::EmptyListAndDeleteContents() {
    if (!m_ownsItems) return;
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete UserAt(i);
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
    m_made.clear();
}

CItemToTrack* CVRUserList::NewItemToTrack() { return new CVRUser(); }

CItemToTrackList* CVRUserList::NewItemToTrackList() const { return new CVRUserList(); }

CompareResult CVRUserList::CompareItemsBy(int32_t key, CItemToTrack* a, CItemToTrack* b) const {
    const CVRUser* first = dynamic_cast<const CVRUser*>(a);
    const CVRUser* second = dynamic_cast<const CVRUser*>(b);
    if (!first || !second) return first == second ? kCompareEqual : (first ? kCompareGreater : kCompareLess);
    return static_cast<CompareResult>(CompareItemsBy(key, *first, *second));
}

const CVRUser* CVRUserList::FetchCVRUserAtConst(uint32_t index) const {
    return index >= 1 && index <= m_itemCount ? UserAt(index) : nullptr;
}

// Appends at the end and gives false for null. The user is not noted in m_made, so here only the
// owning flag makes the list delete it; Clone and ReadFromReqBuffer note theirs beforehand.
bool CVRUserList::AddCVRUserToList(CVRUser* user) {
    if (!user) return false;
    void* item = static_cast<CItemToTrack*>(user);
    return InsertItemsAt(1, index_Last, &item) != index_Bad;
}

const CVRUser* CVRUserList::FindUserByLoginName(const CZQString& name, uint32_t* index) const {
    // Column 3 is the login name in CompareItemsBy, so a list kept in that order can be halved.
    // low and high stand just outside the part still to be searched, as positions start at 1: with
    // 5 users they are 0 and 6 and the first middle is 3, while an empty list starts with 0 and 1
    // and skips the loop.
    if (m_primarySortColumn == 3) {
        uint32_t low = 0, high = m_itemCount + 1;
        bool usable = true;
        while (low < high - 1) {
            const uint32_t middle = low + (high - low) / 2;
            const CVRUser* user = UserAt(middle);
            if (!user) {
                usable = false;
                break;
            }
            // A list sorted down (order 2) holds the names last first.
            const int compared = CompareStrings(name, user->m_userName);
            const int order = m_primarySortDirection == kDescending ? -compared : compared;
            if (order < 0) {
                high = middle;
            } else if (order > 0) {
                low = middle;
            } else {
                if (index) *index = middle;
                return user;
            }
        }
        // A completed search without a hit is final. Only a null entry, which gives no direction,
        // leads on to the scan from the first user.
        if (usable) return nullptr;
    }
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CVRUser* user = UserAt(i);
        if (!user || user->m_userName.Compare(name, true) != 0) continue;
        if (index) *index = i;
        return user;
    }
    return nullptr;
}

void CVRUserList::RemoveCVRUserFromList(const CZQString& name) {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CVRUser* user = UserAt(i);
        if (!user || CompareStrings(user->m_userName, name) != 0) continue;
        RemoveAt(i);
        return;
    }
}

CVRUser* CVRUserList::FetchUserByRecordID(uint32_t recordId, uint32_t* index) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CVRUser* user = UserAt(i);
        if (!user || user->GetDBRecordID() != recordId) continue;
        if (index) *index = i;
        return user;
    }
    return nullptr;
}

CVRUser* CVRUserList::FindUserByOldUsername(const CZQString& name, uint32_t* index) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CVRUser* user = UserAt(i);
        if (!user || !user->DoesOldUsernameExist(name)) continue;
        if (index) *index = i;
        return user;
    }
    return nullptr;
}

CVRUser* CVRUserList::FindUser(uint32_t recordId) const {
    return dynamic_cast<CVRUser*>(FindItemByRecordID(recordId));
}

void CVRUserList::SetAllUsersLastModifiedDateTime(const CVRDateTime& when) {
    for (uint32_t i = 1; i <= m_itemCount; ++i)
        if (CVRUser* user = UserAt(i)) user->m_lastModified = when;
}

// Copies the users too. They are appended in their present order, and null entries are left out,
// which moves later users up. The copies go into m_made because the owning flag taken over from
// this list may be off, and the new list must still delete them.
CVRUserList* CVRUserList::Clone() const {
    std::unique_ptr<CVRUserList> copy(new CVRUserList());
    copy->SetPrimarySort(m_primarySortColumn, m_primarySortDirection);
    copy->SetSecondarySort(m_secondarySortColumn, m_secondarySortDirection);
    copy->SetEntityType(m_entityType);
    copy->SetOwnsItems(m_ownsItems);
    copy->EnsureSpaceForAdditionalItems(m_itemCount);
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CVRUser* user = UserAt(i);
        if (!user) continue;
        CVRUser* made = user->Clone();
        copy->m_made.insert(made);
        copy->AddCVRUserToList(made);
    }
    return copy.release();
}

int CVRUserList::CompareItemsBy(int32_t key, const CVRUser& a, const CVRUser& b) const {
    auto texts = [](const CZQString& x, const CZQString& y) {
        const int order = CompareStrings(x, y);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    };
    switch (key) {
        case 1: return texts(a.m_firstName, b.m_firstName);
        case 2: return texts(a.m_lastName, b.m_lastName);
        case 3: return texts(a.m_userName, b.m_userName);
        case 4: return texts(a.m_company, b.m_company);
        case 5: return texts(a.m_division, b.m_division);
        case 6: return texts(a.m_department, b.m_department);
        case 23456: {
            // Compare turns the sign once more for a descending list, so as the primary key record
            // ids run upwards in both directions: 5 against 9 then gives 1 here and -1 there.
            const uint32_t x = a.GetDBRecordID(), y = b.GetDBRecordID();
            const int order = x < y ? -1 : (x > y ? 1 : 0);
            return m_primarySortDirection == kDescending ? -order : order;
        }
        default: {
            CZQString x, y;
            return CompareUsers(&a, &b, 0, x, y);
        }
    }
}

int CVRUserList::Compare(const CVRUser& a, const CVRUser& b) const {
    const int order = CompareItemsBy(m_primarySortColumn, a, b);
    return m_primarySortDirection == kDescending ? -order : order;
}

// Overwrites users matched by record id in place, so pointers to them stay good, and adds copies
// of the rest. A null input changes nothing.
void CVRUserList::UpdateUsersFromInputUserList(const CVRUserList* input, const CVRDateTime* when) {
    if (!input) return;
    // Users whose new name moves them wait here, still this list's, until
    // every input user is merged.
    std::vector<CVRUser*> held;
    for (uint32_t i = input->GetCount(); i >= 1; --i) {
        const CVRUser* from = input->FetchCVRUserAtConst(i);
        if (!from) continue;
        uint32_t at = 0;
        if (CVRUser* existing = FetchUserByRecordID(from->GetDBRecordID(), &at)) {
            // In a list sorted by login name the user has to leave before the name changes, or the
            // order that the binary search relies on would break. With adams and brown in
            // ascending order, renaming adams to clark takes it out now and puts it back after
            // brown at the end. A change of case alone does not move it.
            if (m_primarySortColumn == 3 && existing->m_userName.Compare(from->m_userName, true) != 0) {
                held.push_back(existing);
                // This only takes the pointer out; m_made keeps its entry, so who deletes the user
                // does not change.
                RemoveItemsAt(1, at);
            }
            existing->CopyFrom(*from);
            // Set after CopyFrom, which has just overwritten the date with the input's.
            if (when) existing->m_lastModified = *when;
            continue;
        }
        CVRUser* added = new CVRUser();
        added->CopyFrom(*from);
        if (when) added->m_lastModified = *when;
        InsertMade(added);
    }
    for (CVRUser* user : held) Insert(static_cast<CItemToTrack*>(user));
}

bool CVRUserList::ReadFilteredBaseListFromReqBuffer(CZQReqBuffer& buffer) {
    return ReadFilteredList(
        buffer, [this](uint32_t count) { EnsureSpaceForAdditionalItems(count); },
        [] { return std::make_unique<CVRUser>(); },
        [this](std::unique_ptr<CVRUser> user) { InsertMade(user.release()); });
}

bool CVRUserList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    Reader r(buffer);
    // The header is 4 + 2 + 4 + 4 + 4 + 1 + 2 = 21 bytes. Nothing in the list is changed until it
    // has been read whole.
    const int32_t count = r.I32();
    const int16_t sortOrder = r.I16();
    const int32_t sortKey = r.I32();
    const int32_t secondaryKey = r.I32();
    const uint32_t kind = r.U32();
    r.Bool();  // owning: the users read are the list's whatever it says
    const int16_t secondaryOrder = r.I16();
    if (!r.ok()) return false;
    SetPrimarySort(sortKey, sortOrder);
    SetSecondarySort(secondaryKey, secondaryOrder);
    SetEntityType(kind);
    std::vector<std::unique_ptr<CVRUser>> read;
    const bool whole = ReadRecords(buffer, count, read);
    EnsureSpaceForAdditionalItems(static_cast<uint32_t>(read.size()));
    for (auto& user : read) {
        // Noted in m_made before release gives up the pointer. The users are appended in wire
        // order, so a list marked as sorted by login name relies on their arriving sorted.
        m_made.insert(user.get());
        AddCVRUserToList(user.release());
    }
    // After a break the users read whole are already in the list, and the result is false.
    return whole;
}
