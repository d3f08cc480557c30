// The server's user record: the full user record followed by the user's
// issue-tracker log-ins, security group ids and working-directory mappings;
// and the owning list in which the server sends its users.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CItemToTrack.h"
#include "foundation/text/CZQString.h"
#include "records/CMOXWorkingDirList.h"
#include "records/CVRUser.h"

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

// Owning list of user details, 1-based, a tracked-item list of the user
// record kind ("lsus") whose sort state is the base list's. Wire form: i32
// count (-1: no list), then each record.
class CMOXUserDetailList : public CItemToTrackList {
public:
    CMOXUserDetailList();
    CMOXUserDetailList(const CMOXUserDetailList&) = delete;
    CMOXUserDetailList& operator=(const CMOXUserDetailList&) = delete;
    // Empties the list first (its records are deleted).
    ~CMOXUserDetailList() override;

    // Appends; takes ownership. False for null.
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
    static constexpr int32_t kRecordIDKey = kRecordIDColumn;
    void SetSortState(int32_t primary, int32_t secondary, short order);

    // -1, 0 or 1 by the primary key, then (when equal) by the secondary key,
    // else by user name; negated for a descending order.
    CompareResult Compare(void* a, void* b) const override;
    int Compare(const CMOXUserDetail& a, const CMOXUserDetail& b) const;
    // -1, 0 or 1 by one key.
    CompareResult CompareItemsBy(int32_t key, CItemToTrack* a, CItemToTrack* b) const override;
    static int CompareItemsBy(int32_t key, const CMOXUserDetail& a, const CMOXUserDetail& b);
    // Deletes the records and empties the list.
    void EmptyListAndDeleteContents() override;
    // A new default CMOXUserDetail, and a new empty list of this kind.
    CItemToTrack* NewItemToTrack() override;
    CItemToTrackList* NewItemToTrackList() const override;
    // Appends copies of other's records.
    void CopyFrom(const CMOXUserDetailList& other);

    // Room for the records is made at once: 1000 bytes each, growing by
    // 500 bytes a record after that.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    static bool WriteToReqBuffer(const CMOXUserDetailList* list, CZQReqBuffer& buffer);
    // Appends; false for the count -1, a count that cannot fit in the bytes
    // that remain, or a record that cannot be read (those read stay).
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;

private:
    CMOXUserDetail* UserAt(uint32_t index) const { return static_cast<CMOXUserDetail*>(GetItemAt(index)); }
};
