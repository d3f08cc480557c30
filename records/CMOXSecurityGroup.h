// Security groups as they travel between client and server: a group with its
// granted command ids and member user ids, the list of groups, a group with
// its repository security entries, and the repository/branch pairs that carry
// their own security.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers/LArray.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CItemToTrack.h"
#include "foundation/records/CPermissions.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

// Branch id of a repository-wide entry, and "no branch".
constexpr uint32_t kMOXAllBranchesID = 0xFFFFFFFEu;
constexpr uint32_t kMOXNoBranchID = 0xFFFFFFFFu;

// Wire form: record base (u32 id, u8 modified, u8 marked for deletion),
// string name, string description, string notes, the command ids, then the
// user ids (each: u32 item size 4, u32 count, the ids).
class CMOXSecurityGroup : public CItemToTrack {
public:
    CMOXSecurityGroup();
    ~CMOXSecurityGroup() override;

    using CItemToTrack::WriteMembersToReqBuffer;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    // False when the record is cut or an id array is not of 4-byte items
    // (that array is then left empty).
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    CItemToTrack* CloneItemToTrack() const override;
    const char* GetDescriptor(CZQString& out) override;
    const char* GetDescriptor(CZQString& out, CVRLookup* lookup) override;
    const CZQString* GetDescriptorPtr() const override { return &m_name; }

    // A heap copy through the wire form; the caller owns it.
    virtual CMOXSecurityGroup* Clone() const;
    void CopyFrom(const CMOXSecurityGroup& other);

    void AddUser(uint32_t userId);
    bool RemoveUser(uint32_t userId);
    void RemoveAllUsers();
    void AddPermission(uint32_t commandId);
    void AddPermissions(const CAdvDynamicArray& ids);
    bool RemovePermission(uint32_t commandId);
    void RemovePermissions(const CAdvDynamicArray& ids);
    void RemoveAllPermissions();

    const CAdvDynamicArray& GetUserIds() const { return m_userIds; }
    const CAdvDynamicArray& GetCommandIds() const { return m_commandIds; }

    CZQString m_name;
    CZQString m_description;
    CZQString m_notes;

protected:
    CAdvDynamicArray m_userIds{4};
    CAdvDynamicArray m_commandIds{4};
};

// A group with its repository security entries. Wire form: the group, then
// u32 count and the entries.
class CMOXSecurityGroupDetail : public CMOXSecurityGroup {
public:
    // One repository security entry. Wire form: u8 saved, u8 removed,
    // u32 branch id, string path, u32 permission mask (read masked to 15 bits).
    class CSecurityOverride {
    public:
        CSecurityOverride() = default;
        virtual ~CSecurityOverride() = default;
        virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
        virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;

        bool m_saved = false;
        bool m_removed = false;
        uint32_t m_branchId = kMOXNoBranchID;
        CZQString m_path;
        CPermissions m_permissions;
    };

    // Owning list of entries, 1-based: an LList of pointers to the entries
    // (not public), re-exposing the array's own FetchItemAt, RemoveItemsAt
    // and AdjustAllocation. Deleting or emptying the list deletes every
    // entry; the array's RemoveItemsAt only takes entries out, and the
    // caller deletes what it removed.
    class CSecurityOverrideList : private LList {
    public:
        CSecurityOverrideList() = default;
        CSecurityOverrideList(const CSecurityOverrideList&) = delete;
        CSecurityOverrideList& operator=(const CSecurityOverrideList&) = delete;
        ~CSecurityOverrideList() override;

        using LList::AdjustAllocation;
        using LList::FetchItemAt;
        using LList::GetCount;
        using LList::RemoveItemsAt;
        // The entry itself; null outside 1..count.
        CSecurityOverride* FetchItemAt(uint32_t index) const;

        const CSecurityOverride* GetOverride(uint32_t branchId, const CZQString& path, bool removed) const;
        CSecurityOverride* GetOverrideNonConst(uint32_t branchId, const CZQString& path, bool removed,
                                               uint32_t* index = nullptr);
        // Takes ownership of entry in every case: an entry that is not
        // stored is deleted, so the caller never uses the pointer again.
        // False for null and for a live duplicate (same branch, path ignoring
        // case). Under keepOrder an entry whose branch and exact path are
        // already listed counts as present: true, nothing inserted.
        bool AddOverride(CSecurityOverride* entry, bool keepOrder);
        // A saved live entry is marked removed; an unsaved one is deleted.
        void RemoveOverride(uint32_t branchId, const CZQString& path);
        void RemoveItemsMatchingBranchID(uint32_t branchId);
        // Moves the entries of a mainline (the path's first component, case
        // ignored) into other, emptied first; they arrive in reverse order.
        bool MoveItemsMatchingGivenRepo(const CZQString& mainline, CSecurityOverrideList& other);
        // Drops unsaved removed entries; paths get '/' separators and no '/'
        // at either end.
        void ClearIrrelevantItemsFromList();
        bool IsListValid() const;
        void EmptyListAndDeleteContents();

        // u32 count, then the entries. Reading appends; false when cut.
        virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
        virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;

    private:
        // Puts the entry at the 1-based position (count + 1: at the end).
        void InsertAt(uint32_t position, CSecurityOverride* entry);
        // Takes the entry out without deleting it.
        CSecurityOverride* TakeAt(uint32_t index);
        // Takes the entry out and deletes it.
        void DeleteAt(uint32_t index);
    };

    CMOXSecurityGroupDetail();
    ~CMOXSecurityGroupDetail() override;

    using CItemToTrack::WriteMembersToReqBuffer;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    CItemToTrack* CloneItemToTrack() const override;
    CMOXSecurityGroupDetail* Clone() const override;

    CSecurityOverrideList& GetOverrides() { return m_overrides; }
    const CSecurityOverrideList& GetOverrides() const { return m_overrides; }

private:
    CSecurityOverrideList m_overrides;
};

// Owning list of groups, item kind 'scsg'. Wire form: i32 count (-1 for no
// list), then each group's members.
class CMOXSecurityGroupList : public CMOXItemToTrackList {
public:
    static constexpr uint32_t kEntityType = 0x73637367;  // 'scsg'
    static constexpr int32_t kColumnName = 1;
    static constexpr int32_t kColumnDescription = 2;

    CMOXSecurityGroupList();
    ~CMOXSecurityGroupList() override;

    CompareResult Compare(void* a, void* b) const override;
    void EmptyListAndDeleteContents() override;
    CItemToTrack* NewItemToTrack() override;
    CItemToTrackList* NewItemToTrackList() const override;
    CompareResult CompareItemsBy(int32_t column, CItemToTrack* a, CItemToTrack* b) const override;
    CItemToTrack* FindItemByDescriptor(const CZQString& text, bool collapseWhiteSpace) const override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    static bool WriteToReqBuffer(const CMOXSecurityGroupList* list, CZQReqBuffer& buffer);
    // -1 (or no count) leaves the list and gives false; otherwise the groups
    // read are appended, false when fewer than counted read completely.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;

    CMOXSecurityGroupList* Clone() const;
    void CopyFrom(const CMOXSecurityGroupList& other);

    bool AddMOXSecurityGroupToList(CMOXSecurityGroup* group);
    CMOXSecurityGroup* FetchMOXSecurityGroupAt(uint32_t index) const;
    bool GetGroupNameBasedonID(uint32_t recordId, CZQString& name) const;
    bool GetGroupIDBasedonName(const CZQString& name, uint32_t& recordId) const;
    CMOXSecurityGroup* FetchNonConstMOXSecurityGroupByName(const CZQString& name,
                                                           uint32_t* index = nullptr) const;
    CMOXSecurityGroup* FetchObjectByID(uint32_t recordId, uint32_t* index = nullptr) const;
};

// Repository/branch pairs that carry their own security: an LList of owned
// pairs, 1-based; emptying or destroying it deletes every pair. Wire form:
// u32 count, then (string path, u32 branch id) per pair.
class CMOXBranchesWithSpecificSecurity : public LList {
public:
    struct Item {
        CZQString m_path;
        uint32_t m_branchId = kMOXNoBranchID;
    };

    CMOXBranchesWithSpecificSecurity() = default;
    CMOXBranchesWithSpecificSecurity(const CMOXBranchesWithSpecificSecurity&) = delete;
    CMOXBranchesWithSpecificSecurity& operator=(const CMOXBranchesWithSpecificSecurity&) = delete;
    ~CMOXBranchesWithSpecificSecurity() override;

    bool DoesBranchHaveSpecificSecuritySet(const CZQString& path, uint32_t branchId) const;
    // Appends a new pair; no check for duplicates.
    bool AddRepoBranchItemWithSpecificSecurity(const CZQString& path, uint32_t branchId);
    void EmptyListAndDeleteContents();
    // The pair at the 1-based index; null outside 1..count.
    const Item* FetchPairAt(uint32_t index) const;

    // Reading appends; false when cut.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
};

// An owning list of tracked security items that grows by 100 items; its
// items go with it.
class CMOXCachedSecurityList : public CItemToTrackList {
public:
    CMOXCachedSecurityList() { SetOwnsItems(true); }
    ~CMOXCachedSecurityList() override { EmptyListAndDeleteContents(); }
    CMOXCachedSecurityList(const CMOXCachedSecurityList&) = delete;
    CMOXCachedSecurityList& operator=(const CMOXCachedSecurityList&) = delete;

    uint16_t GetGrowSize() const override { return 100; }
};
