// User records shared by the server's user lists and the global user
// directory: the user base record (names, organisation, states), the full
// user record with its password, notes, contact lists, former passwords and
// former user names, its phone number and e-mail records, and the list of
// full user records that the global user directory sends.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CItemToTrack.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

// Phone number types.
enum PhoneNumType : uint32_t {
    kPhoneWork = 1,
    kPhoneFax = 2,
    kPhoneHome = 3,
    kPhonePager = 4,
    kPhoneMobile = 5,
};
// E-mail types.
enum EMailType : uint32_t {
    kEMailInternet = 1,
    kEMailMAPI = 2,
    kEMailOther = 3,
};

// Wire form: record base, u32 user record id, u32 type, string number.
class CPhoneNumber : public CItemWithDBRecordId {
public:
    static constexpr uint32_t kMinWireSize = kBaseWireSize + 12;

    CPhoneNumber() = default;
    CPhoneNumber(uint32_t userRecordId, uint32_t type, const CZQString& number)
        : m_userRecordId(userRecordId), m_type(type), m_number(number) {}

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    // False when the record is cut.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    // "Work", "Fax", "Home", "Pager", "Mobile"; "Other" for any other type.
    static const char* GetPhoneNumberTypeString(uint32_t type);
    // Same type and number (case matters); a null entry matches an empty one.
    static bool ComparePhoneNumbers(const CPhoneNumber* a, const CPhoneNumber* b);

    uint32_t m_userRecordId = 0xFFFFFFFFu;
    uint32_t m_type = kPhoneWork;
    CZQString m_number;
};

// Wire form: record base, u32 user record id, u32 type, string address.
class CEmail : public CItemWithDBRecordId {
public:
    static constexpr uint32_t kMinWireSize = kBaseWireSize + 12;

    CEmail() = default;
    CEmail(uint32_t userRecordId, uint32_t type, const CZQString& address)
        : m_userRecordId(userRecordId), m_type(type), m_address(address) {}

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    static bool CompareEmails(const CEmail* a, const CEmail* b);

    uint32_t m_userRecordId = 0xFFFFFFFFu;
    uint32_t m_type = kEMailInternet;
    CZQString m_address;
};

// A former password of a user with the date it was set. Wire form: record
// base, u32 user record id, string password, date-time. Never logged.
class CVRUserOldPassword : public CItemWithDBRecordId {
public:
    static constexpr uint32_t kMinWireSize = kBaseWireSize + 9;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_userRecordId = 0xFFFFFFFFu;
    CZQString m_password;
    CVRDateTime m_date;
};

// Owning list of T, 1-based. Wire form: i32 count (0 or less: none), then
// the elements. Reading appends.
template <class T>
class CVRUserElementList {
public:
    CVRUserElementList() = default;
    CVRUserElementList(const CVRUserElementList&) = delete;
    CVRUserElementList& operator=(const CVRUserElementList&) = delete;

    uint32_t GetCount() const { return static_cast<uint32_t>(m_items.size()); }
    // Null outside 1..count; the list keeps ownership.
    T* FetchAt(uint32_t index) const {
        return index >= 1 && index <= m_items.size() ? m_items[index - 1].get() : nullptr;
    }
    // Takes ownership; false for null.
    bool Add(T* item) {
        if (!item) return false;
        m_items.emplace_back(item);
        return true;
    }
    void EmptyListAndDeleteContents() { m_items.clear(); }
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // False when the list is cut or its count cannot fit in the bytes that
    // remain (the elements read until then stay).
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    // Replaces the contents with copies of other's elements.
    void CopyFrom(const CVRUserElementList& other);

private:
    std::vector<std::unique_ptr<T>> m_items;
};

class CPhoneNumberList : public CVRUserElementList<CPhoneNumber> {
public:
    CPhoneNumber* FetchPhoneNumberAt(uint32_t index) const { return FetchAt(index); }
    bool AddPhoneNumberToList(CPhoneNumber* phone) { return Add(phone); }
    // The first element of that type and number (case matters); null if none.
    CPhoneNumber* FindPhoneNumber(uint32_t type, const CZQString& number) const;
};

class CEmailList : public CVRUserElementList<CEmail> {
public:
    CEmail* FetchEmailAt(uint32_t index) const { return FetchAt(index); }
    bool AddEmailToList(CEmail* email) { return Add(email); }
    CEmail* FindEmailAddress(uint32_t type, const CZQString& address) const;
    bool HasEmailAddress(const CZQString& address) const;
    // The first element takes address and type; false when the list is empty.
    bool UpdateFirstEmail(const CZQString& address, uint32_t type);
};

class CVRUserOldPasswordList : public CVRUserElementList<CVRUserOldPassword> {};

// What every kind of user shares. Item kind 'usrb'.
class CUserBase : public CItemToTrack {
public:
    static constexpr uint32_t kItemKind = 0x75737262;  // 'usrb'

    CUserBase();
    explicit CUserBase(uint32_t itemKind);
    ~CUserBase() override;

    // The user base layout.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    // First name, middle initial and last name, the non-empty ones joined by
    // blanks.
    CZQString& GetFirstLastName(CZQString& out) const;
    // "Last, First MI" (the comma only when both names are there).
    CZQString& GetLastFirstName(CZQString& out) const;
    // Switch 0: first name first; any other value: last name first.
    virtual CZQString& GetPreferredName(CZQString& out, int16_t nameOrder) const;
    virtual bool CanUserReceiveEmail(bool) const { return m_canReceiveEmail; }

    bool IsUserGlobalAndActive() const { return m_global && m_locallyActive && m_active; }
    bool IsUserLocalAndActive() const { return !m_global && m_locallyActive; }

    uint32_t m_extraNumber = 0;
    CZQString m_firstName;
    CZQString m_lastName;
    CZQString m_userName;
    bool m_extraFlag1 = false;
    CZQString m_company;
    CZQString m_division;
    CZQString m_department;
    bool m_active = true;
    bool m_global = false;
    bool m_extraFlag2 = false;
    bool m_selfEdit = true;
    bool m_locallyActive = true;
    bool m_canReceiveEmail = false;
    bool m_extraFlag3 = false;
    CZQString m_middleInitial;
    bool m_extraFlag4 = true;
    int32_t m_extraCode = 1;
    CZQString m_lookupEmail;
    CZQString m_lookupPhoneNumber;
};

// The full user record. Item kind 'lsus'. Every exchange uses the current
// full layout (WriteMembersToReqBuffer / ReadMembersFromReqBuffer).
class CVRUser : public CUserBase {
public:
    static constexpr uint32_t kItemKind = 0x6C737573;  // 'lsus'
    // A lower bound of the bytes of one record in the current full layout.
    static constexpr uint32_t kMinWireSize = 90;
    static const char* const kSystemUserName;   // "System"
    static const char* const kUnknownUserName;  // "Unknown"

    CVRUser();
    CVRUser(const CVRUser& other);
    CVRUser& operator=(const CVRUser& other);
    ~CVRUser() override;

    // False when the record is cut, a count cannot fit in the bytes that
    // remain, or the reserved record list is not empty (its records are
    // not readable here).
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    CItemToTrack* CloneItemToTrack() const override;

    // Only the CVRUser part of source's layout is read.
    void CopyFrom(const CVRUser& source);

    bool AddOldUsername(const CZQString& name);
    bool DoesOldUsernameExist(const CZQString& name) const;

    CZQString m_password;  // never logged or printed
    CZQString m_notes;
    CVRDateTime m_extraDateTime1;
    CZQString m_companyAddress;
    CPhoneNumberList m_phones;
    CEmailList m_emails;
    CZQString m_reservedText;
    CVRDateTime m_extraDateTime2;
    bool m_extraFlag5 = false;
    CVRUserOldPasswordList m_oldPasswords;
    uint32_t m_directoryId = 0xFFFFFFFFu;
    int32_t m_extraNumber2 = 0;
    CZQStringList m_oldUserNames;
    CVRDateTime m_lastModified;
    CVRDateTime m_extraDateTime3;
    bool m_extraFlag6 = false;
    CZQString m_extraText;
    // Every CR LF of the notes is written as LF; not serialised.
    bool m_notesLineEnds = false;
};

// Owning list of full user records, 1-based. Wire form: i32 count, i16 sort
// order, i32 sort key, i32 secondary key, u32 item kind ('lsus'), bool
// owning, i16 secondary order, then the users in the current full layout.
class CVRUserList {
public:
    CVRUserList() = default;
    CVRUserList(const CVRUserList&) = delete;
    CVRUserList& operator=(const CVRUserList&) = delete;

    uint32_t GetCount() const { return static_cast<uint32_t>(m_users.size()); }
    const CVRUser* FetchCVRUserAtConst(uint32_t index) const;
    // Takes ownership; false for null.
    bool AddCVRUserToList(CVRUser* user);
    // The first user whose user name equals name ignoring case; null if none.
    const CVRUser* FindUserByLoginName(const CZQString& name, uint32_t* index = nullptr) const;
    // Deletes the first user of that name (case ignored).
    void RemoveCVRUserFromList(const CZQString& name);
    void EmptyListAndDeleteContents() { m_users.clear(); }

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends; false when the list is cut, a count cannot fit in the bytes
    // that remain or a user cannot be read (the users read stay).
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    int16_t m_sortOrder = 1;
    int32_t m_sortKey = 0;
    int32_t m_secondarySortKey = -1;
    int16_t m_secondarySortOrder = 1;

private:
    std::vector<std::unique_ptr<CVRUser>> m_users;
};
