// User records shared by the server's user lists and the global user
// directory: the user base record (names, organisation, states), the full
// user record with its password, notes, contact lists, former passwords and
// former user names, its phone number and e-mail records, and the list of
// full user records that the global user directory sends.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/containers/LArray.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CItemToTrack.h"
#include "foundation/records/CZQSecurityInfo.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CZQPasswordOptions;
class CVRLookup;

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
    // A new record written through a request buffer; the caller owns it.
    CPhoneNumber* Clone() const { return TClone(*this); }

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
    // A new record written through a request buffer; the caller owns it.
    CEmail* Clone() const { return TClone(*this); }

    uint32_t m_userRecordId = 0xFFFFFFFFu;
    uint32_t m_type = kEMailInternet;
    CZQString m_address;
};

// A former user name of a user. Wire form: record base, u32 user record
// id, string name.
class CVROldUsername : public CItemWithDBRecordId {
public:
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    // A new record written through a request buffer; the caller owns it.
    CVROldUsername* Clone() const { return TClone(*this); }

    uint32_t m_userRecordId = 0xFFFFFFFFu;
    CZQString m_name;
};

// Owning list of T: an LList of pointers, 1-based; emptying or destroying it
// deletes every element. Wire form: i32 count (0 or less: none), then the
// elements. Reading appends.
template <class T>
class CVRUserElementList : public LList {
public:
    CVRUserElementList() = default;
    CVRUserElementList(const CVRUserElementList&) = delete;
    CVRUserElementList& operator=(const CVRUserElementList&) = delete;
    ~CVRUserElementList() override { EmptyListAndDeleteContents(); }

    // Null outside 1..count; the list keeps ownership.
    T* FetchAt(uint32_t index) const {
        void* item = nullptr;
        return index >= 1 && index <= GetCount() && FetchItemAt(index, &item) ? static_cast<T*>(item)
                                                                              : nullptr;
    }
    // Appends; takes ownership. False for null.
    bool Add(T* item) {
        if (!item) return false;
        void* pointer = item;
        return InsertItemsAt(1, index_Last, &pointer) != index_Bad;
    }
    void EmptyListAndDeleteContents() {
        for (uint32_t i = 1; i <= GetCount(); ++i) delete FetchAt(i);
        if (GetCount() > 0) RemoveItemsAt(GetCount(), 1);
    }
    // Deletes every element with that record id, from the last one up.
    void RemoveByRecordId(uint32_t recordId) {
        for (uint32_t i = GetCount(); i >= 1; --i) {
            T* item = FetchAt(i);
            if (!item || item->GetDBRecordID() != recordId) continue;
            RemoveItemsAt(1, i);
            delete item;
        }
    }
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // False when the list is cut or its count cannot fit in the bytes that
    // remain (the elements read until then stay).
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    // Appends copies of other's elements after those held.
    void CopyFrom(const CVRUserElementList& other);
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
    // Some address of other is one of this list's (byte for byte, types
    // ignored); two empty lists have all in common, an empty and a
    // non-empty one nothing.
    bool HasAnyEmailAddressesInCommon(const CEmailList& other) const;
    // The first element takes address and type; false when the list is empty.
    bool UpdateFirstEmail(const CZQString& address, uint32_t type);
};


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
    bool IsUserGlobalAndInactive() const { return m_global && !(m_locallyActive && m_active); }
    bool IsUserLocalAndActive() const { return !m_global && m_locallyActive; }
    bool IsUserLocalAndInactive() const { return !m_global && !m_locallyActive; }
    bool IsUserGlobalAndActiveOrLocalAndActive() const { return IsUserGlobalAndActive() || IsUserLocalAndActive(); }
    bool IsUserGlobalAndInactiveOrLocalAndInactive() const {
        return IsUserGlobalAndInactive() || IsUserLocalAndInactive();
    }

    // Each stores its text with every line break turned into one blank and
    // white space stripped at both ends.
    void SetCompany(const CZQString& text);
    void SetDivision(const CZQString& text);
    void SetDepartment(const CZQString& text);
    void SetLookupEmail(const CZQString& text);
    void SetLookupPhoneNumber(const CZQString& text);
    void SetLookupInformation(const CZQString& email, const CZQString& phone);

    // A new plain user base record (the caller owns it) holding this record's
    // user base layout, whatever its own class.
    CUserBase* CreateUserBase() const;
    // A new record of this class (the caller owns it) holding a copy of this
    // one, so that lists of plain user base records copy whole.
    CUserBase* Clone() const;
    CItemToTrack* CloneItemToTrack() const override { return Clone(); }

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

// Sort comparators of users by their preferred names (the name-order
// switch as GetPreferredName takes it), ignoring case: -1, 0 or 1; a null
// record sorts first. The second form builds the names in the two strings
// given, so that a sort needs no new strings per comparison.
int CompareUsers(const CUserBase* a, const CUserBase* b, int16_t nameOrder);
int CompareUsers(const CUserBase* a, const CUserBase* b, int16_t nameOrder, CZQString& nameA, CZQString& nameB);

// Owning sorted list of user base records (item kind 'usrb'); records sort
// by record id.
class CUserBaseList : public CItemToTrackList {
public:
    CUserBaseList();
    ~CUserBaseList() override;

    CItemToTrack* NewItemToTrack() override;
    CItemToTrackList* NewItemToTrackList() const override;

    // The first record, in list order, whose user name equals name ignoring
    // case; null when none.
    CUserBase* FindUserByLoginName(const CZQString& name) const;
    // Appends the records of a filtered list: a presence byte (0: nothing),
    // an i32 count (0 or less: nothing), then per entry a presence byte and,
    // when it is set, one record in the list's record layout. A count the
    // remaining bytes cannot hold (one byte per entry at least) is refused
    // before anything is read; a record that cannot be read ends the read
    // with false, the records read before it stay.
    bool ReadFilteredBaseListFromReqBuffer(CZQReqBuffer& buffer);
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
    // Clone().
    CItemToTrack* CloneItemToTrack() const override;
    // A new full record (the caller owns it) holding a copy of this one:
    // every member of the current full layout, the lists, extra date-time 3.
    CVRUser* Clone() const;
    // The same copy made into target.
    void Clone(CVRUser& target) const;

    // The older and the limited layouts, read with the same checks. The
    // version 15 full layout lacks the extra text; the limited ones carry
    // neither the password nor the former passwords (reading one leaves
    // both as they were), and only those of version 15 and later carry
    // extra date-time 3.
    virtual bool WriteMembersToReqBuffer_Oldv15(CZQReqBuffer& buffer) const;
    virtual bool ReadMembersFromReqBuffer_Oldv15(CZQReqBuffer& buffer);
    bool WriteLimitedToReqBuffer_Oldv12(CZQReqBuffer& buffer) const;
    bool ReadLimitedFromReqBuffer_Oldv12(CZQReqBuffer& buffer);
    bool WriteLimitedToReqBuffer_Oldv15(CZQReqBuffer& buffer) const;
    bool ReadLimitedFromReqBuffer_Oldv15(CZQReqBuffer& buffer);
    bool WriteLimitedToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadLimitedFromReqBuffer(CZQReqBuffer& buffer);

    // A user record offers no field texts or field data: both return false
    // and leave their outputs untouched.
    virtual bool GetFieldText(uint32_t fieldID, CZQString& out, CVRLookup* lookup, int32_t number) const;
    virtual bool GetFieldDataPtr(uint32_t fieldID, const void*& data, uint32_t& size, CVRLookup* lookup,
                                 int32_t number, bool flag) const;

    // Source written once by its own writer (sized by a counting pass),
    // and only the CVRUser part of that layout read; then extra date-time 3.
    void CopyFrom(const CVRUser& source);

    // "Please enter a unique name ..." without a first or last name, "Please
    // enter a unique login name ..." without a user name; the lookup is not
    // used.
    bool Validate(CZQString& message, CVRLookup* lookup) override;
    // The record's password through the policy with the user's names and
    // the former passwords the record holds (reuse checked); true at once
    // without a user name. On a refusal the rule's message goes into
    // message.
    bool ValidatePassword(CZQString& message, const CZQPasswordOptions& policy) const;
    // Not marked for deletion and with a directory id.
    static bool isLDAPUser(const CVRUser* user);
    // The two records' current full layouts are the same bytes.
    bool CompareGlobalUsers(const CVRUser* other) const;

    // The list operations: a null element does nothing; an added element
    // belongs to the list; a removal deletes every element with the record
    // id (of the element given, which goes too when it is in the list).
    void AddPhoneNumber(CPhoneNumber* phone);
    void AddEmail(CEmail* email);
    void AddOldPassword(COldPassword* password);
    void RemovePhoneNumber(const CPhoneNumber* phone);
    void RemovePhoneNumber(uint32_t recordId);
    void RemoveEmail(const CEmail* email);
    void RemoveEmail(uint32_t recordId);
    void RemoveOldPassword(const COldPassword* password);
    void RemoveOldPassword(uint32_t recordId);
    // The first e-mail takes the address and type; nothing without one.
    void UpdateEmail(const CZQString& address, uint32_t type);
    void RemoveOldUsername(const CZQString& name, bool ignoreCase);
    void SetOldUsernames(const CZQStringList& names);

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
    COldPasswordList m_oldPasswords;  // the one former password list
    uint32_t m_directoryId = 0xFFFFFFFFu;
    int32_t m_extraNumber2 = 0;
    CZQStringList m_oldUserNames;
    CVRDateTime m_lastModified;
    CVRDateTime m_extraDateTime3;
    bool m_extraFlag6 = false;
    CZQString m_extraText;
    // Every CR LF of the notes is written as LF; not serialised.
    bool m_notesLineEnds = false;

private:
    enum class Layout { kFull, kFullV15, kLimitedV12, kLimitedV15, kLimited };
    bool WriteLayout(CZQReqBuffer& buffer, Layout layout) const;
    bool ReadLayout(CZQReqBuffer& buffer, Layout layout);
};

// List of full user records (item kind 'lsus'), 1-based; owning unless told
// otherwise; sort key 0, ascending, when made. Wire form (the tracked-item
// list's): i32 count, i16 sort order, i32 sort key, i32 secondary key, u32
// item kind, bool owning, i16 secondary order, then the users in the current
// full layout.
//
// A list that does not own its users neither deletes nor empties them: users
// handed to it stay their giver's. The users a list makes itself (read from a
// buffer, added by a merge, copied by Clone) are always its own and go with
// it, so that no list leaves a record nobody deletes.
class CVRUserList : public CUserBaseList {
public:
    CVRUserList();
    // Empties the list first (the users it owns are deleted).
    ~CVRUserList() override;

    // The users' order under the list's sort key and order: CompareItemsBy
    // with the sort key, turned round when the order is 2. No tie-break.
    CompareResult Compare(void* a, void* b) const override;
    // Deletes every user and empties the list when it owns its users; a
    // list that does not own them is left as it is.
    void EmptyListAndDeleteContents() override;
    // A new default CVRUser.
    CItemToTrack* NewItemToTrack() override;
    // A new empty CVRUserList.
    CItemToTrackList* NewItemToTrackList() const override;
    // Key 1 first names, 2 last names, 3 user names, 4 companies, 5
    // divisions, 6 departments, 23456 record ids (turned round for order 2,
    // so that the list's Compare keeps them ascending), any other the
    // first-last name forms; texts ignoring case. -1, 0 or 1.
    CompareResult CompareItemsBy(int32_t key, CItemToTrack* a, CItemToTrack* b) const override;

    // The same comparisons on two users.
    int CompareItemsBy(int32_t key, const CVRUser& a, const CVRUser& b) const;
    int Compare(const CVRUser& a, const CVRUser& b) const;

    const CVRUser* FetchCVRUserAtConst(uint32_t index) const;
    // Appends; the list takes the user over when it owns its users. False
    // for null.
    bool AddCVRUserToList(CVRUser* user);
    // The user whose user name equals name ignoring case; null if none. A
    // list sorted by user name (key 3) is bisected; any other is scanned
    // from the first user on.
    const CVRUser* FindUserByLoginName(const CZQString& name, uint32_t* index = nullptr) const;
    // Takes out the first user of that name (case ignored), deleting it when
    // the list owns it.
    void RemoveCVRUserFromList(const CZQString& name);
    // The first user, in list order, with that record id or whose former
    // user names hold the name (case ignored); its position when asked.
    CVRUser* FetchUserByRecordID(uint32_t recordId, uint32_t* index = nullptr) const;
    CVRUser* FindUserByOldUsername(const CZQString& name, uint32_t* index = nullptr) const;
    // The user with that record id (the tracked-item lookup: bisected when
    // the list sorts by record id, else the first in list order).
    CVRUser* FindUser(uint32_t recordId) const;
    void SetAllUsersLastModifiedDateTime(const CVRDateTime& when);

    // Merges input by record id: a user this list holds takes the input's
    // values in place (re-sorted only when the list sorts by user name and
    // the name changed), one it lacks is added at its sorted place; when
    // given, when stamps every user taken over. Nothing is removed, and the
    // input is not changed.
    void UpdateUsersFromInputUserList(const CVRUserList* input, const CVRDateTime* when = nullptr);
    // A new list with this one's sort keys, orders, item kind and owning
    // flag, holding a copy of every user in the same order. The caller owns
    // it.
    CVRUserList* Clone() const;

    // The filtered list layout of CUserBaseList, with full user records.
    bool ReadFilteredBaseListFromReqBuffer(CZQReqBuffer& buffer);
    // Appends; false when the list is cut, a count cannot fit in the bytes
    // that remain or a user cannot be read (the users read stay). The sort
    // keys, orders and item kind read are taken over; the owning flag is
    // not: the users read are the list's.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;

private:
    CVRUser* UserAt(uint32_t index) const;
    // Takes over a user the list made itself.
    void InsertMade(CVRUser* user);
    // Whether the list deletes this user when it lets it go.
    bool Deletes(const CItemToTrack* user) const;
    // Takes the user at index out and deletes it when the list owns it.
    void RemoveAt(uint32_t index);

    // The users this list made itself while it did not own its users.
    std::unordered_set<const CItemToTrack*> m_made;
};
