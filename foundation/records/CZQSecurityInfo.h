// Security records: former passwords, the allowed actions of the logged-in
// user, and the payload of a repository's security properties (one entry per
// security group, with its permission set).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers/LArray.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/records/CPermissions.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

// A former password of a user with the date it was set. Wire form: record
// base, u32 user record id, string password, date-time. Never logged.
class COldPassword : public CItemWithDBRecordId {
public:
    static constexpr uint32_t kMinWireSize = kBaseWireSize + 9;

    COldPassword() = default;
    COldPassword(uint32_t userRecordId, const CZQString& password, const CVRDateTime& date)
        : m_userRecordId(userRecordId), m_password(password), m_date(date) {}

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    // False when the record is cut.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    // A new record written through a request buffer; the caller owns it.
    COldPassword* Clone() const { return TClone(*this); }

    uint32_t m_userRecordId = 0xFFFFFFFFu;
    CZQString m_password;
    CVRDateTime m_date;
};

// The one list of a user's former passwords: the user record carries it and
// the password policy checks a new password against it. An LList of owned
// pointers, 1-based; emptying or destroying it deletes every entry. Wire
// form: i32 count (0 or less: none), then the elements; reading appends.
class COldPasswordList : public LList {
public:
    COldPasswordList() = default;
    COldPasswordList(const COldPasswordList&) = delete;
    COldPasswordList& operator=(const COldPasswordList&) = delete;
    ~COldPasswordList() override;

    // Null outside 1..count; the list keeps ownership.
    COldPassword* FetchOldPasswordAt(uint32_t index) const;
    // Takes ownership; false for null.
    bool AddOldPasswordToList(COldPassword* entry);
    void AddOldPassword(const CZQString& password, const CVRDateTime& date);
    // The first former password equal to password (ignoring case) sets days
    // to the whole days since its date and gives true; else days 0, false.
    bool PasswordPreviouslyUsed(const CZQString& password, int& days) const;
    void EmptyListAndDeleteContents();
    // Deletes every entry with that record id, from the last one up.
    void RemoveByRecordId(uint32_t recordId);
    // Replaces the entries with copies of other's.
    void CopyFrom(const COldPasswordList& other);

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // False when the list is cut or counts more entries than the bytes that
    // remain can hold (those read stay).
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
};

// One allowed-or-denied action.
class CZQSecurityInfo {
public:
    // Bytes of the wire form: i32 type, bool allowed.
    static constexpr uint32_t kWireSize = 5;

    explicit CZQSecurityInfo(int securityType = 0, bool allowed = false)
        : m_securityType(securityType), m_allowed(allowed) {}
    virtual ~CZQSecurityInfo();

    virtual CZQSecurityInfo* Clone() const { return new CZQSecurityInfo(m_securityType, m_allowed); }
    virtual bool ReadFromRequestBuffer(CZQReqBuffer& buffer);
    virtual bool WriteToRequestBuffer(CZQReqBuffer& buffer) const;

    int GetSecurityType() const { return m_securityType; }
    bool IsAllowed() const { return m_allowed; }

private:
    int m_securityType;
    bool m_allowed;
};

class CZQSecurityInfoList : public LList {
public:
    CZQSecurityInfoList();
    CZQSecurityInfoList(const CZQSecurityInfoList&) = delete;
    CZQSecurityInfoList& operator=(const CZQSecurityInfoList&) = delete;
    ~CZQSecurityInfoList() override;

    bool AddEntry(CZQSecurityInfo* info);
    bool IsActionAllowed(int securityType) const;
    CZQSecurityInfoList* Clone() const;
    // Replaces the entries; false when the count cannot fit in the bytes
    // that remain (the list is left empty).
    bool ReadFromRequestBuffer(CZQReqBuffer& buffer);
    bool WriteToRequestBuffer(CZQReqBuffer& buffer) const;
    void EmptyListAndDeleteContents();
    CZQSecurityInfo* GetEntryAt(uint32_t index) const;
};

// One security group's entry in a repository's security properties.
struct CRepositorySecurityEditItem {
    // Bytes of the smallest wire form (empty group name).
    static constexpr uint32_t kMinWireSize = 18;

    uint32_t m_value1 = 0;
    uint32_t m_groupID = 0xFFFFFFFFu;
    CZQString m_groupName;
    CPermissions m_permissions;
    bool m_flag1 = false;
    bool m_flag2 = false;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
};

class CRepositorySecurityEditItemList : public LList {
public:
    CRepositorySecurityEditItemList();
    CRepositorySecurityEditItemList(const CRepositorySecurityEditItemList&) = delete;
    CRepositorySecurityEditItemList& operator=(const CRepositorySecurityEditItemList&) = delete;
    ~CRepositorySecurityEditItemList() override;

    bool AddItem(CRepositorySecurityEditItem* item);
    const CRepositorySecurityEditItem* GetItemByGroupID(uint32_t groupID, bool secondFlag, uint32_t* index) const;
    CRepositorySecurityEditItem* GetItemByGroupIDNonConst(uint32_t groupID, bool secondFlag, uint32_t* index);
    void EmptyListAndDeleteContents();
    // Name, then replaces the entries; false when the count cannot fit in
    // the bytes that remain.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    CRepositorySecurityEditItem* GetItemAt(uint32_t index) const;

    CZQString m_name;
};

// The security properties of one repository as its properties dialog edits them.
struct CRepositorySecurityEditInfo {
    uint32_t m_mode = 3;
    CZQString m_text;
    uint32_t m_id = 0xFFFFFFFFu;
    bool m_flag = false;
    CRepositorySecurityEditItemList m_list1;
    CRepositorySecurityEditItemList m_list2;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
};
