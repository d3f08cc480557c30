// Attach actions (links from a file version or a changelist to an item of the
// issue tracker) with their owning list, and archive locations (where one
// archive file lives in each branch of a mainline) with their list kept in
// branch-id order.
#pragma once

#include <cstdint>

#include "records/CMOXZQDatabaseConfiguration.h"
#include "foundation/containers/LArray.h"
#include "foundation/containers/USortedList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

class CMOXAttachAction {
public:
    // Item kinds of tracker items.
    static constexpr uint32_t kItemKindDefect = 0x64666374u;       // 'dfct'
    static constexpr uint32_t kItemKindRequirement = 0x72716D74u;  // 'rqmt'
    static constexpr uint32_t kItemKindTestCase = 0x74737463u;     // 'tstc'
    static constexpr uint32_t kPendingAttachmentID = 0xFFFFFFFFu;

    CMOXAttachAction();
    // A file attach.
    CMOXAttachAction(const CZQString& qualifiedFileName, int32_t itemRecordID);
    // A changelist attach.
    CMOXAttachAction(uint32_t changelistID, int32_t itemRecordID, const CZQString& mainline);
    CMOXAttachAction(const CMOXAttachAction& other);
    CMOXAttachAction& operator=(const CMOXAttachAction& other);
    virtual ~CMOXAttachAction();

    CMOXAttachAction* Clone() const;

    // Sets the changelist id and marks the action as a changelist attach.
    void SetChangelistID(uint32_t id);

    // Parts of the qualified file name "branch::repository/file", split at the
    // first "::". Null when there is no "::"; otherwise a new string that the
    // caller owns.
    CZQString* GetBranchName() const;
    CZQString* GetRepositoryName() const;
    CZQString* GetFileName() const;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    uint32_t m_itemKind = kItemKindDefect;
    uint32_t m_itemRecordID = 0;
    int32_t m_itemNumber = 0;
    CMOXZQDatabaseConfiguration m_trackerDatabase;
    CZQString m_trackerUserName;
    CZQString m_trackerPassword;
    CZQString m_qualifiedFileName;
    int32_t m_version = 0;
    CVRDateTime m_timestamp;
    CZQString m_comment;
    CZQString m_mainline;
    uint32_t m_changelistID = 0;
    bool m_changelistAttach = false;
    uint32_t m_attachmentID = kPendingAttachmentID;
    uint32_t m_eventID = 0xFFFFFFFFu;
};

// Owning list of attach actions, 1-based.
class CMOXAttachActionList : public LList {
public:
    CMOXAttachActionList();
    CMOXAttachActionList(const CMOXAttachActionList&) = delete;
    CMOXAttachActionList& operator=(const CMOXAttachActionList&) = delete;
    ~CMOXAttachActionList() override;

    // False for null; else appends and takes ownership.
    bool AddAttachActionToList(CMOXAttachAction* action);
    // False, adding nothing (the caller keeps the action), when an action with
    // the same tracker database id, item kind, item record id, changelist id,
    // mainline and qualified file name is held.
    bool AddAttachActionToListIfUnique(CMOXAttachAction* action);
    // Appends a copy of every action of other.
    bool AddAttachActionListToList(const CMOXAttachActionList& other);
    CMOXAttachAction* GetAttachAction(uint32_t index) const;

    bool AddCommentToAttachAction(uint32_t index, const CZQString& comment);
    bool AddFixedRevToAttachAction(uint32_t index, int32_t version);
    bool AddTimestampToAttachAction(uint32_t index, const CVRBaseDateTime& timestamp);

    CMOXAttachAction* FindAttachAction(const CMOXZQDatabaseConfiguration& database, uint32_t itemKind,
                                       uint32_t itemRecordID) const;
    // Removes and deletes every action of another changelist.
    void FilterForChangelist(uint32_t changelistID);

    // i32 count, then the actions.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // Writes -1 for a null list.
    static bool WriteMembersToReqBuffer(const CMOXAttachActionList* list, CZQReqBuffer& buffer);
    // Count -1 gives false; actions read are appended.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    // Empties this list and reads a copy of other into it.
    void CopyFrom(const CMOXAttachActionList& other);
    // The same into target, unless target is this list.
    void Clone(CMOXAttachActionList& target) const;
    CMOXAttachActionList* Clone() const;

    void EmptyListAndDeleteContents();
};

class CMOXArchiveObjLocationData {
public:
    CMOXArchiveObjLocationData();
    virtual ~CMOXArchiveObjLocationData();

    // u32 file id, repository id, branch id, fourth id; repository path; file
    // name; u8 flag; u32 fifth value; second text.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    CMOXArchiveObjLocationData* Clone() const;
    void CopyFrom(const CMOXArchiveObjLocationData& other);

    uint32_t m_branchFileID = 0xFFFFFFFFu;
    uint32_t m_branchRepositoryID = 0xFFFFFFFFu;
    uint32_t m_branchID = 0xFFFFFFFFu;
    uint32_t m_fourthID = 0xFFFFFFFFu;
    uint8_t m_flag = 0;
    CZQString m_repositoryPath;
    CZQString m_secondText;
    CZQString m_fileName;
    uint32_t m_fifthValue = 0;
};

// Owning list of locations in ascending branch-id order.
class CMOXArchiveObjLocationDataList : public USortedList {
public:
    CMOXArchiveObjLocationDataList();
    CMOXArchiveObjLocationDataList(const CMOXArchiveObjLocationDataList&) = delete;
    CMOXArchiveObjLocationDataList& operator=(const CMOXArchiveObjLocationDataList&) = delete;
    ~CMOXArchiveObjLocationDataList() override;

    CompareResult Compare(void* a, void* b) const override;

    // False for null; else inserts at its sorted place and takes ownership.
    bool AddArchiveObjLocationDataToList(CMOXArchiveObjLocationData* location);
    const CMOXArchiveObjLocationData* FetchArchiveObjLocationDataAt(uint32_t index) const;
    CMOXArchiveObjLocationData* FetchArchiveObjLocationDataAtNonConst(uint32_t index);
    CMOXArchiveObjLocationData* FindByBranchId(uint32_t branchID) const;
    CMOXArchiveObjLocationData* LinearSearchForBranchFileId(uint32_t id) const;
    CMOXArchiveObjLocationData* LinearSearchForBranchRepoId(uint32_t id) const;

    // u32 header value, u8 header byte, u32 count, locations.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Replaces the header values and appends the locations read.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    void EmptyListAndDeleteContents();

    uint32_t m_headerValue = 0xFFFFFFFFu;
    uint8_t m_headerByte = 0;
};
