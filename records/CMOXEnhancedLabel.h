// Labels: named sets of file versions within one mainline, bound to a branch
// or global. The label and its lists (one per mainline, and a list of those),
// the entries of a label's history, and the file versions a label holds.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CItemToTrack.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

class CMOXEnhancedLabel : public CItemToTrack {
public:
    static constexpr uint32_t kEntityType = 0x6D786C62u;  // 'mxlb'
    static constexpr uint32_t kGlobalBranchID = 0xFFFFFFFFu;

    CMOXEnhancedLabel();
    CMOXEnhancedLabel(uint32_t labelID, uint32_t mainlineID, uint32_t branchID, bool hidden, const CZQString& name,
                      const CZQString& description);
    CMOXEnhancedLabel(uint32_t labelID, uint32_t mainlineID, uint32_t branchID, bool hidden, const CZQString& name,
                      const CZQString& description, uint32_t ownerID, const CVRBaseDateTime& created,
                      int32_t extraValue);
    CMOXEnhancedLabel(const CMOXEnhancedLabel&) = delete;
    CMOXEnhancedLabel& operator=(const CMOXEnhancedLabel&) = delete;
    ~CMOXEnhancedLabel() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    using CItemToTrack::CloneItemToTrack;
    CItemToTrack* CloneItemToTrack() const override;
    using CItemToTrack::GetDescriptor;
    const char* GetDescriptor(CZQString& out) override;

    CMOXEnhancedLabel* Clone() const;
    void CopyFrom(const CMOXEnhancedLabel& other);

    // Branch id 0xFFFFFFFF, or a branch text beginning "Global for mainline".
    bool IsGlobal() const;

    uint32_t m_mainlineID = 0xFFFFFFFFu;
    CZQString m_mainline;
    uint32_t m_branchID = kGlobalBranchID;
    CZQString m_branch;
    bool m_hidden = false;
    CZQString m_name;
    CZQString m_description;
    uint32_t m_ownerID = 0xFFFFFFFFu;
    CZQString m_owner;
    CVRDateTime m_created;
    int32_t m_extraValue = 0;
};

// Owning list of labels, sorted by name (ignoring case) by default.
class CMOXEnhancedLabelList : public CMOXItemToTrackList {
public:
    enum : int32_t {
        kColumnName = 1,
        kColumnOwner = 2,
        kColumnCreated = 3,
        kColumnDescription = 4,
        kColumnBranch = 5,
        kColumnMainline = 7,
    };

    CMOXEnhancedLabelList();
    ~CMOXEnhancedLabelList() override;

    CompareResult Compare(void* a, void* b) const override;
    void EmptyListAndDeleteContents() override;
    CItemToTrack* NewItemToTrack() override;
    CItemToTrackList* NewItemToTrackList() const override;
    CompareResult CompareItemsBy(int32_t column, CItemToTrack* a, CItemToTrack* b) const override;
    // i32 count, labels; a label that cannot be fetched is skipped (false).
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    static bool WriteToReqBuffer(const CMOXEnhancedLabelList* list, CZQReqBuffer& buffer);
    // Empties the list; count -1 gives false; labels go to their sorted place.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;

    bool AddMOXLabelToList(CMOXEnhancedLabel* label, bool sorted);
    CMOXEnhancedLabel* FetchMOXLabelAt(uint32_t index) const;
    CMOXEnhancedLabel* FindMOXLabel(uint32_t labelID) const;
    // Ignoring case; a binary search when more than 10 labels are held and
    // the caller vouches that the list is sorted by name.
    CMOXEnhancedLabel* FindMOXLabelByName(const CZQString& name, bool listIsSorted) const;
    // A deep copy with the default sort settings (hides the sharing Clone of the base).
    CMOXEnhancedLabelList* Clone() const;
    void CopyFrom(const CMOXEnhancedLabelList& other);
    void MergeFrom(const CMOXEnhancedLabelList& other, bool sort);
};

// One label list per mainline; owns the lists.
class CMOXEnhancedLabelListList : public LList {
public:
    CMOXEnhancedLabelListList();
    CMOXEnhancedLabelListList(const CMOXEnhancedLabelListList&) = delete;
    CMOXEnhancedLabelListList& operator=(const CMOXEnhancedLabelListList&) = delete;
    ~CMOXEnhancedLabelListList() override;

    bool AddMOXLabelListToList(CMOXEnhancedLabelList* list);
    CMOXEnhancedLabelList* FetchMOXLabelListAt(uint32_t index) const;
    void EmptyListAndDeleteContents();
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
};

class CMOXEnhancedLabelEvent : public CItemWithDBRecordId {
public:
    enum enumEventType : int16_t {
        kEventNone = -1,
        kEventCreate = 0,
        kEventApplied = 1,
        kEventRemoved = 2,
        kEventRenamed = 3,
        kEventHidden = 4,
        kEventUnhidden = 5,
        kEventVersionUpdated = 6,
    };

    CMOXEnhancedLabelEvent();
    CMOXEnhancedLabelEvent(uint32_t reference1, uint32_t eventID, uint32_t reference2, uint32_t localValue,
                           int16_t eventType, uint32_t reference3, const CVRBaseDateTime& timestamp,
                           const CZQString& comment);
    ~CMOXEnhancedLabelEvent() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    CMOXEnhancedLabelEvent* Clone() const;
    void CopyFrom(const CMOXEnhancedLabelEvent& other);

    static const char* GetStrForEventType(int16_t type);
    const char* GetTypeStr() const { return GetStrForEventType(m_eventType); }

    uint32_t m_reference1 = 0xFFFFFFFFu;
    uint32_t m_reference2 = 0xFFFFFFFFu;
    int16_t m_eventType = kEventNone;
    uint32_t m_reference3 = 0xFFFFFFFFu;
    CVRDateTime m_timestamp;
    CZQString m_comment;
    CZQString m_text1;
    CZQString m_text2;
    CZQString m_user;
    CZQString m_text3;
    uint32_t m_numberOfFiles = 1;
    // Not on the wire.
    uint32_t m_localValue = 0xFFFFFFFFu;
    CZQString m_localText;
    uint32_t m_localValue2 = 0;
};

// Sort settings shared by the event and file lists.
struct MOXLabelSortSettings {
    int16_t order = 1;  // 2 = descending
    uint32_t column = 1;
    int16_t secondaryOrder = 1;
    uint32_t secondaryColumn = 0xFFFFFFFFu;  // none
};

class CMOXEnhancedLabelEventList : public CItemWithDBRecordIdList {
public:
    enum : uint32_t {
        kColumnTimestamp = 1,
        kColumnType = 3,
        kColumnReference3 = 4,
        kColumnReference2 = 5,
        kColumnComment = 6,
        kColumnRecordID = 23456,
    };

    CMOXEnhancedLabelEventList();
    ~CMOXEnhancedLabelEventList() override;

    CompareResult Compare(void* a, void* b) const override;
    uint16_t GetGrowSize() const override { return 500; }
    CItemWithDBRecordId* CreateNewItem() override;
    // Empties the list; count -1 gives false; events kept in arrival order.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    // i32 count, events.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    static CompareResult CompareItemsBy(uint32_t column, const CMOXEnhancedLabelEvent* a,
                                        const CMOXEnhancedLabelEvent* b);
    bool AddMOXLabelEventToList(CMOXEnhancedLabelEvent* event, bool sorted);
    CMOXEnhancedLabelEvent* FetchMOXLabelEventAt(uint32_t index) const;
    CMOXEnhancedLabelEvent* FindMOXLabelEvent(uint32_t eventID) const;
    void CopyFrom(const CMOXEnhancedLabelEventList& other);
    void MergeFrom(const CMOXEnhancedLabelEventList& other, bool sort);

    MOXLabelSortSettings m_sort;
};

class CMOXEnhancedLabelFile : public CItemWithDBRecordId {
public:
    CMOXEnhancedLabelFile();
    CMOXEnhancedLabelFile(uint32_t reference1, uint32_t reference2, uint32_t branchFileID, int32_t version);
    ~CMOXEnhancedLabelFile() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    virtual CMOXEnhancedLabelFile* CloneItemToTrack() const { return Clone(); }
    CMOXEnhancedLabelFile* Clone() const;
    void CopyFrom(const CMOXEnhancedLabelFile& other);

    uint32_t m_reference1 = 0xFFFFFFFFu;
    uint32_t m_reference2 = 0xFFFFFFFFu;
    uint32_t m_branchFileID = 0xFFFFFFFFu;
    int32_t m_version = 0;
    CZQString m_fileName;
    CZQString m_repository;
    CZQString m_branch;
    uint32_t m_reference3 = 0xFFFFFFFFu;
    // Not on the wire: a local value, and the branch id the client looks up.
    uint32_t m_localValue = 0xFFFFFFFFu;
    uint32_t m_branchID = 0xFFFFFFFFu;
};

class CMOXEnhancedLabelFileList : public CItemWithDBRecordIdList {
public:
    enum : uint32_t {
        kColumnReference2 = 1,
        kColumnReference1 = 2,
        kColumnBranchFileID = 3,
        kColumnVersion = 4,
        kColumnRecordID = 23456,
    };

    CMOXEnhancedLabelFileList();
    ~CMOXEnhancedLabelFileList() override;

    CompareResult Compare(void* a, void* b) const override;
    uint16_t GetGrowSize() const override { return 2048; }
    CItemWithDBRecordId* CreateNewItem() override;
    // Empties the list; count -1 gives false; files go to their sorted place.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;

    static CompareResult CompareItemsBy(uint32_t column, const CMOXEnhancedLabelFile* a,
                                        const CMOXEnhancedLabelFile* b);
    bool AddMOXLabelFileToList(CMOXEnhancedLabelFile* file, bool sorted);
    CMOXEnhancedLabelFile* FetchMOXLabelFileAt(uint32_t index) const;
    void CopyFrom(const CMOXEnhancedLabelFileList& other);
    void MergeFrom(const CMOXEnhancedLabelFileList& other, bool sort);
    // Moves other's files to the end of this list without copying.
    void StealFrom(CMOXEnhancedLabelFileList& other, bool sort);
    // Binary search over a list sorted ascending by branch file id.
    CMOXEnhancedLabelFile* FindMOXLabelFileByBranchFileID(uint32_t id) const;
    uint32_t GetLastBranchFileIDInList() const;
    bool IsRepoParentOfAnyFileInLabel(const CZQString& repositoryPath, bool ignoreCase, uint32_t branchID) const;

    MOXLabelSortSettings m_sort;
};
