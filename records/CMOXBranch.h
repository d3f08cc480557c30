// Branch records: one branch of a mainline with its search-index state, the
// branches of one mainline, and a list of those lists (one per mainline).
#pragma once

#include <cstdint>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CItemToTrack.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

// Search-index state of one branch.
class CMOXBranchIndexInfo {
public:
    // Bytes of the wire form when the location is empty.
    static constexpr uint32_t kMinWireSize = 4 * 4 + 4 * 2 + 9 + 4;

    enum : int32_t {
        kIndexStateNotIndexed = -1,
        kIndexStateWaiting = 0,
        kIndexStateInProgress = 1,
        kIndexStateComplete = 2,
    };
    static constexpr int32_t kHealthCorrupt = 1;

    CMOXBranchIndexInfo() = default;
    CMOXBranchIndexInfo(const CMOXBranchIndexInfo&) = default;
    CMOXBranchIndexInfo& operator=(const CMOXBranchIndexInfo&) = default;
    virtual ~CMOXBranchIndexInfo();

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    CMOXBranchIndexInfo* Clone() const;
    void CopyFrom(const CMOXBranchIndexInfo& other);

    uint32_t m_progress = 0;
    uint32_t m_sizeMB = 0;
    uint32_t m_initialIndexingSeconds = 0;
    uint32_t m_averageSearchMilliseconds = 0;
    int32_t m_indexState = kIndexStateNotIndexed;
    int32_t m_health = -1;
    CVRDateTime m_lastUpdate;
    CZQString m_location;
};

class CMOXBranch : public CItemToTrack {
public:
    // Item kind of branch lists: 'mxbr'.
    static constexpr uint32_t kEntityType = 0x6D786272u;
    // Record id of the mainline branch itself.
    static constexpr uint32_t kMainlineRecordID = 0;
    static constexpr uint32_t kNoBranchID = 0xFFFFFFFFu;
    // Bytes of the wire form when every string is empty.
    static constexpr uint32_t kMinWireSize =
        CItemWithDBRecordId::kBaseWireSize + 4 + 2 + 4 + 4 + 4 + 9 + 9 + 4 + 4 + 4 + 4 + 4 + 2 + 4 + 4 + 9 +
        CMOXBranchIndexInfo::kMinWireSize;

    // Flag bits.
    static constexpr uint32_t kFlagFrozen = 0x1;
    static constexpr uint32_t kFlagDestroyed = 0x2;
    static constexpr uint32_t kFlagInactive = 0x4;
    static constexpr uint32_t kFlagHidden = 0x8;
    static constexpr uint32_t kFlagCachedOnDemand = 0x10;
    static constexpr uint32_t kFlagCaseSensitive = 0x20;
    static constexpr uint32_t kFlagTemplated = 0x40;
    static constexpr uint32_t kFlagIndexingOn = 0x80;
    static constexpr uint32_t kFlagOldDatabaseFormat = 0x20000;
    static constexpr uint32_t kFlagCacheLoadError = 0x40000;
    static constexpr uint32_t kFlagLoadError = 0x80000;
    static constexpr uint32_t kFlagRestricted = 0x100000;
    static constexpr uint32_t kFlagCacheLoadPending = 0x200000;
    static constexpr uint32_t kFlagCustomFieldConflicts = 0x400000;
    static constexpr uint32_t kFlagWorkflowConflicts = 0x800000;
    static constexpr uint32_t kFlagNonRDBMSFormat = 0x1000000;
    static constexpr uint32_t kFlagLoading = 0x8000000;

    CMOXBranch();
    CMOXBranch(const CMOXBranch&) = delete;
    CMOXBranch& operator=(const CMOXBranch&) = delete;
    ~CMOXBranch() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    using CItemToTrack::CloneItemToTrack;
    CItemToTrack* CloneItemToTrack() const override;
    using CItemToTrack::GetDescriptor;
    // Sets out to the name.
    const char* GetDescriptor(CZQString& out) override;

    // A copy through the wire form; the caller owns it.
    CMOXBranch* Clone() const;
    void CopyFrom(const CMOXBranch& other);

    // The name for the mainline (record id 0); for other branches the root
    // repository path without leading '\' and '/', cut before the next '/'.
    CZQString GetMainlineName() const;

    bool IsMainline() const { return m_recordID == kMainlineRecordID; }
    bool IsDestroyed() const { return (m_flags & kFlagDestroyed) != 0; }

    CZQString m_name;
    int16_t m_type = 0;
    uint32_t m_ownerUserID = 0;
    uint32_t m_parentBranchID = kNoBranchID;
    CZQString m_rootRepositoryPath;
    CVRDateTime m_created;
    CVRDateTime m_lastModified;
    CZQString m_comments;
    CZQString m_archiveName;
    uint32_t m_baseRepositoryID = 0xFFFFFFFFu;
    uint32_t m_flags = 0;
    uint32_t m_createdByUserID = 0;
    int16_t m_creationBasis = 0;
    uint32_t m_basedOnStateID = 0;
    uint32_t m_basedOnLabelID = 0;
    CVRDateTime m_basedOnTimestamp;
    CMOXBranchIndexInfo m_indexInfo;
    // Not on the wire: the time of the views' cached copy.
    CVRDateTime m_cachedTime;
};

// The branches of one mainline, with the mainline's UUID. Owns its branches.
class CMOXBranchList : public CMOXItemToTrackList {
public:
    enum : int32_t {
        kColumnName = 1,
        kColumnType = 2,
        kColumnOwner = 3,
        kColumnCreated = 4,
        kColumnLastModified = 5,
        kColumnComments = 6,
    };

    CMOXBranchList();
    ~CMOXBranchList() override;

    CompareResult Compare(void* a, void* b) const override;
    uint16_t GetGrowSize() const override;
    void EmptyListAndDeleteContents() override;
    CItemToTrack* NewItemToTrack() override;
    CItemToTrackList* NewItemToTrackList() const override;
    CompareResult CompareItemsBy(int32_t column, CItemToTrack* a, CItemToTrack* b) const override;
    // i32 count, mainline UUID, branches; true when every item was fetched.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    // A negative count (-1: no list) gives false and reads nothing more;
    // otherwise the branches are appended to those already held.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    // Writes the count -1 for a null list.
    static bool WriteToReqBuffer(const CMOXBranchList* list, CZQReqBuffer& buffer);

    // Appends and takes ownership; true when an index was assigned.
    bool AddMOXBranchToList(CMOXBranch* branch);
    // 1-based; null outside 1..count.
    CMOXBranch* FetchMOXBranchAt(uint32_t index) const;

    // Record id 0 and exactly this name.
    CMOXBranch* GetMainlineBranch(const CZQString& name) const;
    // The branch with this id; for id 0 named like the mainline, otherwise
    // with a root path beginning with the mainline name (both ignoring case).
    CMOXBranch* FindBranch(uint32_t id, const CZQString& mainlineName) const;
    // 0xFFFFFFFF for 0, 0xFFFFFFFF or an unknown id.
    uint32_t FindParentBranchIDFromChildBranchID(uint32_t id) const;
    // Base repository id of the first other branch with this archive name.
    uint32_t FindBaseRepoIDByArchiveName(const CZQString& archiveName, const CZQString& branchName) const;
    bool IsBranchNameUniqueForNonWSBranch(const CZQString& name, const CMOXBranch* skip) const;
    bool IsBranchNameUniqueForNewWSBranchOwner(const CZQString& name, uint32_t ownerUserID) const;

    uint32_t GetNonDestroyedCount() const;
    uint32_t GetDestroyedCount() const;
    uint32_t GetNonDeletedCount() const;
    uint32_t GetDeletedCount() const;
    uint32_t GetCompletedIndexesCount() const;
    void GetVariousBranchNumbers(uint32_t& cachedAlways, uint32_t& cachedOnDemand, uint32_t& inactive,
                                 uint32_t& indexed, uint32_t& templated) const;
    void RemoveAndDeleteDestroyedBranchesFromList();

    // Adds copies of the other list's branches (and takes its UUID).
    void CopyFrom(const CMOXBranchList& other);
    // Takes the UUID and appends copies of the branches not destroyed.
    void CopyNonDestroyedFrom(const CMOXBranchList& other);

    const CZQString& GetMainlineUUID() const { return m_mainlineUUID; }
    void SetMainlineUUID(const CZQString& uuid) { m_mainlineUUID = uuid; }

private:
    CZQString m_mainlineUUID;
};

// One branch list per mainline. Owns the lists.
class CMOXBranchListList : public LArray {
public:
    CMOXBranchListList();
    ~CMOXBranchListList() override;

    void AddMOXBranchListToList(CMOXBranchList* list);
    CMOXBranchList* FetchMOXBranchListAt(uint32_t index) const;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // A negative count gives false; lists read are appended.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    // Adds copies of this one's lists to target.
    void Clone(CMOXBranchListList& target) const;
    void EmptyListAndDeleteContents();
};
