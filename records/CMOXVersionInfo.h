// Version information: the versions of one file in its branch, oldest first,
// with local and internal numbers, inheritance, promote, rebase and rollback
// marks; and the small list of unique (version, branch) text pairs.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

class CMOXVersionInfo {
public:
    enum : uint16_t {
        kInherited = 0x01,
        kPromoteNoMerge = 0x02,
        kPromoteWithMerge = 0x04,
        kRebaseNoMerge = 0x08,
        kRebaseWithMerge = 0x10,
        kPromotedOnward = 0x20,
        kCreatedByRebase = 0x40,
        kRolledBack = 0x80,
        kStored = 0x2000,
        kChangedSinceStored = 0x4000,
    };
    static constexpr uint32_t kNoID = 0xFFFFFFFFu;
    // Bytes of the wire form with empty texts.
    static constexpr uint32_t kMinWireSize = 47;

    CMOXVersionInfo() = default;
    CMOXVersionInfo(const CMOXVersionInfo&) = default;
    CMOXVersionInfo& operator=(const CMOXVersionInfo&) = default;
    virtual ~CMOXVersionInfo();

    // Local version, internal version, version record id, date, flags,
    // alternate version, alternate branch, inherited-from branch,
    // promoted-to branch, internal version number, state. Reading returns
    // false when the buffer ran out.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    CMOXVersionInfo* Clone() const;
    void CopyFrom(const CMOXVersionInfo& other);

    void ClearFlagsAfterRollingBackRebase();
    void ClearPromoteToFlagsAfterRollingBackPromote();
    void ClearPromoteFromFlagsAfterRollingBackPromote();

    bool HasFlag(uint16_t flag) const { return (m_flags & flag) != 0; }
    bool IsInherited() const { return HasFlag(kInherited); }
    bool IsRolledBack() const { return HasFlag(kRolledBack); }
    // Sets 0x4000 when the record is stored.
    void MarkChanged() {
        if (HasFlag(kStored)) m_flags |= kChangedSinceStored;
    }

    uint32_t m_localVersion = 0;
    CZQString m_internalVersion;
    int32_t m_versionRecordID = -1;
    uint32_t m_internalVersionNumber = 0;
    CVRDateTime m_date;
    uint16_t m_flags = 0;
    CZQString m_alternateVersion;
    uint32_t m_alternateBranchID = kNoID;
    uint32_t m_inheritedFromBranchID = kNoID;
    uint32_t m_promotedToBranchID = kNoID;
    uint32_t m_stateID = 1;
};

// Owning, 1-based, oldest first, in insertion order.
class CMOXVersionInfoList : public LList {
public:
    CMOXVersionInfoList() = default;
    CMOXVersionInfoList(const CMOXVersionInfoList&) = delete;
    CMOXVersionInfoList& operator=(const CMOXVersionInfoList&) = delete;
    ~CMOXVersionInfoList() override;

    bool AddMOXVersionInfoToList(CMOXVersionInfo* info);
    CMOXVersionInfo* FetchMOXVersionInfoAt(uint32_t index) const;
    // Newest first.
    CMOXVersionInfo* FetchMOXVersionInfoForLocalVersion(const CZQString& localVersion) const;
    // Oldest first.
    CMOXVersionInfo* FetchMOXVersionInfoForLocalVersion(uint32_t localVersion) const;
    CMOXVersionInfo* FetchMOXVersionInfoForInternalVersion(const CZQString& internalVersion) const;
    bool GetInternalVersionForLocalVersion(const CZQString& localVersion, CZQString& internalVersion,
                                           uint32_t* internalVersionNumber = nullptr) const;
    bool GetLocalVersionForInternalVersion(const CZQString& internalVersion, CZQString& localVersion) const;
    bool GetStateIDForLocalVersion(const CZQString& localVersion, uint32_t& stateID) const;
    bool GetLatestLocalVersionForStateID(uint32_t stateID, CZQString& localVersion) const;
    CMOXVersionInfo* FindLatestVersionInfoForStateID(uint32_t stateID) const;
    // The newest version dated at or before the date.
    CMOXVersionInfo* FindVersionInfoForTimestamp(const CVRBaseDateTime& date) const;
    // "1" for an empty list, else the newest local version + 1.
    bool GetNextLocalVersionValue(CZQString& out) const;
    CMOXVersionInfo* GetMostRecentInheritedOrRebasedInternalVersion(CZQString& internalVersion,
                                                                    CVRDateTime& date) const;
    CMOXVersionInfo* FindAltInternalVersionForPromote(const CZQString& internalVersion) const;
    CMOXVersionInfo* GetVersionBeforeVersionToRollback(uint32_t index) const;
    // Where this branch's history of the file meets the other list's; via
    // other is set when the result is a record of the other list.
    CMOXVersionInfo* FetchCommonAncestorMOXVersionInfo(const CMOXVersionInfoList* other,
                                                       const CMOXVersionInfo* start, bool* viaOther) const;

    bool AddNonInheritedSimpleVersionInfo(const CZQString& localVersion, int32_t versionRecordID,
                                          const CZQString& internalVersion, uint32_t internalVersionNumber,
                                          const CVRBaseDateTime& date, uint32_t stateID);
    bool AddInheritedSimpleVersionInfo(const CZQString& localVersion, int32_t versionRecordID,
                                       const CZQString& internalVersion, uint32_t internalVersionNumber,
                                       const CVRBaseDateTime& date, uint32_t inheritedFrom, uint32_t stateID);
    bool AddInheritedSimpleVersionInfoPlus(int32_t versionRecordID, const CZQString& localVersion,
                                           const CZQString& internalVersion, uint32_t internalVersionNumber,
                                           const CVRBaseDateTime& date, uint32_t inheritedFrom, uint32_t stateID);
    bool AddNonInheritedVersionInfoForRebaseNoAltVers(const CZQString& localVersion, int32_t versionRecordID,
                                                      const CZQString& internalVersion,
                                                      uint32_t internalVersionNumber, const CVRBaseDateTime& date,
                                                      uint32_t stateID);
    bool AddNonInheritedVersionInfoForRebaseWithAltVers(const CZQString& localVersion, int32_t versionRecordID,
                                                        const CZQString& internalVersion,
                                                        uint32_t internalVersionNumber, const CVRBaseDateTime& date,
                                                        bool withMerge, uint32_t alternateBranchID,
                                                        const CZQString& alternateVersion, uint32_t stateID);
    bool AddInheritedVersionInfoForRebase(const CZQString& localVersion, int32_t versionRecordID,
                                          const CZQString& internalVersion, uint32_t internalVersionNumber,
                                          const CVRBaseDateTime& date, uint32_t inheritedFrom, uint32_t stateID);
    bool AddInheritedVersionInfoForPromote(const CZQString& localVersion, int32_t versionRecordID,
                                           const CZQString& internalVersion, uint32_t internalVersionNumber,
                                           const CVRBaseDateTime& date, uint32_t inheritedFrom,
                                           uint32_t promotedTo, uint32_t stateID);
    bool AddNonInheritedVersionInfoForPromoteNoAltVers(const CZQString& localVersion, int32_t versionRecordID,
                                                       const CZQString& internalVersion,
                                                       uint32_t internalVersionNumber, const CVRBaseDateTime& date,
                                                       uint32_t promotedTo, uint32_t stateID);
    bool AddVersionInfoToList(uint32_t localVersion, const CZQString& internalVersion,
                              uint32_t internalVersionNumber, const CVRBaseDateTime& date, uint16_t flags,
                              const CZQString& alternateVersion, uint32_t inheritedFrom, const CZQString& unused,
                              uint32_t promotedTo, uint32_t stateID);
    bool AddVersionInfoToList(const CZQString& localVersion, const CZQString& internalVersion,
                              uint32_t internalVersionNumber, const CVRBaseDateTime& date, uint16_t flags,
                              const CZQString& alternateVersion, uint32_t inheritedFrom, const CZQString& unused,
                              uint32_t promotedTo, uint32_t stateID);

    // i32 count, then the records.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // A null list writes the count -1 alone.
    static bool WriteToReqBuffer(const CMOXVersionInfoList* list, CZQReqBuffer& buffer);
    // Replaces the records. A negative count gives false and an empty list;
    // the count is bounded by the bytes that remain; when the buffer runs out
    // inside a record, that record is dropped and the result is false.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    void EmptyListAndDeleteContents();

private:
    bool AddNew(uint32_t localVersion, int32_t versionRecordID, const CZQString& internalVersion,
                uint32_t internalVersionNumber, const CVRBaseDateTime& date, uint16_t flags, uint32_t stateID,
                CMOXVersionInfo** made = nullptr);
};

class CMOXVerBranch {
public:
    CMOXVerBranch(const CZQString& version, const CZQString& branch) : m_version(version), m_branch(branch) {}
    virtual ~CMOXVerBranch();

    void SetData(const CZQString& version, const CZQString& branch) {
        m_version = version;
        m_branch = branch;
    }
    bool IsSameVerBranch(const CZQString& version, const CZQString& branch) const {
        return m_version == version && m_branch == branch;
    }
    bool IsSameVerBranch(const CMOXVerBranch& other) const { return IsSameVerBranch(other.m_version, other.m_branch); }

    const CZQString& GetVersion() const { return m_version; }
    const CZQString& GetBranch() const { return m_branch; }

private:
    CZQString m_version;
    CZQString m_branch;
};

// Owning, 1-based, newest addition first.
class CMOXVerBranchList : public LList {
public:
    CMOXVerBranchList() = default;
    CMOXVerBranchList(const CMOXVerBranchList&) = delete;
    CMOXVerBranchList& operator=(const CMOXVerBranchList&) = delete;
    ~CMOXVerBranchList() override;

    bool IsVerBranchUnique(const CZQString& version, const CZQString& branch) const;
    bool AddCMOXVerBranchIfUnique(const CZQString& version, const CZQString& branch);
    bool GetCMOXVerBranchAtIndex(uint32_t index, CMOXVerBranch*& out) const;
};
