// The server's user record: the full user record followed by the user's
// issue-tracker log-ins, security group ids and working-directory mappings;
// and the owning list in which the server sends its users.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "records/CMOXWorkingDirList.h"
#include "records/CVRUser.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

// Scrambler parameters of the issue-tracker passwords inside user records on
// the wire (server and client must agree), and of the in-memory form.
constexpr uint32_t kUserWirePasswordMinLength = 16;
constexpr int32_t kUserWirePasswordKey = 2047;
constexpr int32_t kUserMemoryPasswordKey = 1553;

// Wire form: the CVRUser layout, string tracker user, scrambled tracker
// password, string external tracker user, scrambled external password, the
// group ids (u32 item size 4, u32 count, the ids), the working directories.
class CMOXUserDetail : public CVRUser {
public:
    // A lower bound of the bytes of one record.
    static constexpr uint32_t kMinWireSize = CVRUser::kMinWireSize + 28;

    CMOXUserDetail();
    CMOXUserDetail(const CMOXUserDetail& other);
    CMOXUserDetail& operator=(const CMOXUserDetail& other);
    ~CMOXUserDetail() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    // False when the record is cut or holds what cannot be read.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    const char* GetDescriptor(CZQString& out) override;

    // A heap copy; the caller owns it.
    CMOXUserDetail* Clone() const;
    void CopyFrom(const CMOXUserDetail& other);
    // Replaces the full-user-record part only.
    void CopyFrom(const CVRUser& other);

    void AddSecurityGroup(uint32_t groupId);
    bool RemoveSecurityGroup(uint32_t groupId);
    void RemoveAllSecurityGroups();
    void SetSecurityGroupList(const CAdvDynamicArray& ids);
    const CAdvDynamicArray& GetSecurityGroups() const { return m_groups; }
    void SetWorkingDirList(const CMOXWorkingDirList& list);
    const CMOXWorkingDirList& GetWorkingDirList() const { return m_workingDirs; }

    // The password, tracker password and external tracker password into the
    // in-memory scrambled form (a trailing 0x03 byte marks it) and back.
    void EncryptPasswordMembers();
    void DecryptPasswordMembers();
    static void EncryptPasswordValueIfNeeded(CZQString& value);
    static void DecryptPasswordValueIfNeeded(CZQString& value);

    CZQString m_trackerUser;
    CZQString m_trackerPassword;  // never logged or printed
    CZQString m_externalTrackerUser;
    CZQString m_externalTrackerPassword;  // never logged or printed

private:
    CAdvDynamicArray m_groups{4};
    CMOXWorkingDirList m_workingDirs;
};

// Owning list of user details, 1-based. Wire form: i32 count (-1: no list),
// then each record.
class CMOXUserDetailList {
public:
    CMOXUserDetailList() = default;
    CMOXUserDetailList(const CMOXUserDetailList&) = delete;
    CMOXUserDetailList& operator=(const CMOXUserDetailList&) = delete;

    uint32_t GetCount() const { return static_cast<uint32_t>(m_users.size()); }
    // Takes ownership; false for null.
    bool AddMOXUserDetailToList(CMOXUserDetail* user);
    CMOXUserDetail* FetchMOXUserDetailAt(uint32_t index) const;
    // The first user whose user name equals name ignoring case; null if none.
    CMOXUserDetail* FetchMOXUserDetailByName(const CZQString& name) const;
    // 1-based position of that user; 0 when none.
    uint32_t GetIndexByName(const CZQString& name) const;
    // The first user whose former user names hold name (case ignored).
    CMOXUserDetail* FindUserByOldUsername(const CZQString& name, uint32_t* index = nullptr) const;
    // Ascending user names (case ignored), or ascending record ids.
    void SortByUsername();
    void SortByUserID();
    // The sort state: the primary key (1 the user names, case ignored; any
    // other the record ids, unsigned), the secondary key (-1: none) and the
    // order (kAscending or kDescending); Sort orders by it.
    static constexpr int32_t kUserNameKey = 1;
    static constexpr int32_t kRecordIDKey = 23456;
    static constexpr short kAscending = 1;
    static constexpr short kDescending = 2;
    void SetSortState(int32_t primary, int32_t secondary, short order);
    void Sort();
    // -1, 0 or 1 by the primary key, then (when equal) by the secondary key,
    // else by user name; negated for a descending order.
    int Compare(const CMOXUserDetail& a, const CMOXUserDetail& b) const;
    // -1, 0 or 1 by one key.
    static int CompareItemsBy(int32_t key, const CMOXUserDetail& a, const CMOXUserDetail& b);
    void EmptyListAndDeleteContents() { m_users.clear(); }
    // Appends copies of other's records.
    void CopyFrom(const CMOXUserDetailList& other);

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    static bool WriteToReqBuffer(const CMOXUserDetailList* list, CZQReqBuffer& buffer);
    // Appends; false for the count -1, a count that cannot fit in the bytes
    // that remain, or a record that cannot be read (those read stay).
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

private:
    std::vector<std::unique_ptr<CMOXUserDetail>> m_users;
    int32_t m_primaryKey = 0;
    int32_t m_secondaryKey = -1;
    short m_order = kAscending;
};
