// Changelists: file operations a user prepares on the client and commits to
// the server as one unit. The changelist and its owning list, the prepared
// operations (changelist events, one kind per operation) and their list, and
// the per-event results of a commit.
#pragma once

#include <cstdint>

#include "records/CMOXAttachAction.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFixDefectActionList.h"
#include "foundation/containers/LArray.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CItemToTrack.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

// One prepared operation. The kinds below add the options of their operation.
class CMOXChangelistEvent {
public:
    CMOXChangelistEvent();
    CMOXChangelistEvent(const CMOXChangelistEvent&) = delete;
    CMOXChangelistEvent& operator=(const CMOXChangelistEvent&) = delete;
    virtual ~CMOXChangelistEvent();

    // The common part: five strings, u8 attach-action presence and the attach
    // action list when 1, then event id, repository id, file id, further id.
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Copies other's wire form into this event.
    virtual void CopyFrom(const CMOXChangelistEvent& other);
    // A new event of the same kind; null when the type has no kind.
    virtual CMOXChangelistEvent* Clone() const;
    virtual int32_t GetType() const = 0;

    // A new empty event of the kind of type 1, 2, 3, 5, 8, 12 or 13; null otherwise.
    static CMOXChangelistEvent* ConstuctChangelistEventOfType(int16_t type);
    // "Add", "Remove", "Rename", "Check In", "Create Repository", "Copy",
    // "Move"; null for other types.
    static const char* GetNameForEventType(int32_t type);
    const char* GetNameForEventType() const { return GetNameForEventType(GetType()); }

    // The options' comment (empty for other types).
    CZQString GetComment() const;
    void SetComment(const CZQString& comment);
    // The options record of this event; null for types without a kind.
    virtual CMOXEventOptions* GetOptions() { return nullptr; }
    virtual const CMOXEventOptions* GetOptions() const { return nullptr; }

    // Equal common fields, type and ids; options and attach actions not compared.
    bool Compare(const CMOXChangelistEvent* other) const;
    // Appends copies of the actions whose qualified file name is this file's.
    void AddDefectAttachesForThisFileFromList(const CMOXAttachActionList& actions);

    CZQString m_branch;
    CZQString m_repository;
    CZQString m_name;
    CZQString m_computer;
    CZQString m_version;
    CMOXAttachActionList m_attachActions;
    uint32_t m_eventID = 0xFFFFFFFFu;
    uint32_t m_repositoryID = 0xFFFFFFFFu;
    uint32_t m_fileID = 0xFFFFFFFFu;
    uint32_t m_furtherID = 0xFFFFFFFFu;
};

// Each kind: the common part, its options record, and for add and check in
// the local file path.
template <class Options, int32_t Type, bool HasLocalPath>
class CMOXChangelistEventKind : public CMOXChangelistEvent, public Options {
public:
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    int32_t GetType() const override { return Type; }
    using CMOXChangelistEvent::GetComment;
    using CMOXChangelistEvent::SetComment;
    CMOXEventOptions* GetOptions() override { return this; }
    const CMOXEventOptions* GetOptions() const override { return this; }

    CZQString m_localFilePath;  // add and check in only
};

class CMOXChangelistAddEvent : public CMOXChangelistEventKind<CMOXAddEventOptions, kEventOptionsAdd, true> {};
class CMOXChangelistRemoveEvent
    : public CMOXChangelistEventKind<CMOXRemoveEventOptions, kEventOptionsRemove, false> {};
class CMOXChangelistRenameEvent
    : public CMOXChangelistEventKind<CMOXRenameEventOptions, kEventOptionsRename, false> {};
class CMOXChangelistCheckInEvent
    : public CMOXChangelistEventKind<CMOXCheckInEventOptions, kEventOptionsCheckIn, true> {};
class CMOXChangelistCreateRepositoryEvent
    : public CMOXChangelistEventKind<CMOXCreateRepositoryEventOptions, kEventOptionsCreateRepository, false> {};
class CMOXChangelistCopyFileEvent
    : public CMOXChangelistEventKind<CMOXCopyFileEventOptions, kEventOptionsCopyFile, false> {};
class CMOXChangelistMoveEvent : public CMOXChangelistEventKind<CMOXMoveEventOptions, kEventOptionsMove, false> {};

// Owning list of events, 1-based, in order.
class CMOXChangelistEventList : public LArray {
public:
    CMOXChangelistEventList();
    CMOXChangelistEventList(const CMOXChangelistEventList&) = delete;
    CMOXChangelistEventList& operator=(const CMOXChangelistEventList&) = delete;
    ~CMOXChangelistEventList() override;

    virtual void EmptyListAndDeleteContents();
    // i32 count (-1: no list), then per event its type as int16 and its form.
    // An entry of a type without a kind is skipped.
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    static bool WriteToReqBuffer(const CMOXChangelistEventList* list, CZQReqBuffer& buffer);

    bool AddEvent(CMOXChangelistEvent* event);
    bool InsertEvent(CMOXChangelistEvent* event, uint32_t index);
    const CMOXChangelistEvent* FetchEventAt(uint32_t index) const;
    CMOXChangelistEvent* FetchEventAtNonConst(uint32_t index);
    const CMOXChangelistEvent* GetChangelistEventByID(uint32_t id) const;
    bool ContainsAddOrCheckInEvent() const;
    bool IsFileInChangelistEventList(const CZQString& repositoryPath, const CZQString& fileName,
                                     bool caseSensitive) const;

    // Empties this list and reads a copy of other.
    void CopyFrom(const CMOXChangelistEventList& other);
    CMOXChangelistEventList* Clone() const;
};

class CMOXChangelist : public CItemToTrack {
public:
    // Item kind of changelist lists: 'mxcl'.
    static constexpr uint32_t kEntityType = 0x6D78636Cu;

    CMOXChangelist();
    CMOXChangelist(const CMOXChangelist&) = delete;
    CMOXChangelist& operator=(const CMOXChangelist&) = delete;
    ~CMOXChangelist() override;

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    using CItemToTrack::CloneItemToTrack;
    CItemToTrack* CloneItemToTrack() const override;
    using CItemToTrack::GetDescriptor;
    const char* GetDescriptor(CZQString& out) override;

    CMOXChangelist* Clone() const;
    // Empties the four lists, then reads a copy of other.
    void CopyFrom(const CMOXChangelist& other);

    uint32_t GetEventCount() const { return m_events.GetCount(); }
    const CMOXChangelistEvent* GetEventAt(uint32_t index) const { return m_events.FetchEventAt(index); }
    CMOXChangelistEvent* GetEventAtNonConst(uint32_t index) { return m_events.FetchEventAtNonConst(index); }
    bool ContainsAddOrCheckInEvent() const { return m_events.ContainsAddOrCheckInEvent(); }
    bool AddEventToList(CMOXChangelistEvent* event) { return m_events.AddEvent(event); }
    bool InsertEventInList(CMOXChangelistEvent* event, int index);
    // Appends copies of the actions whose changelist id is this record id.
    void AddDefectAttachesForThisChangelistFromList(const CMOXAttachActionList& actions);

    CZQString m_name;
    CZQString m_branch;
    CZQString m_user;
    CZQString m_computer;
    bool m_pending = true;
    CVRDateTime m_date;
    CMOXChangelistEventList m_events;
    CMOXFixDefectActionList m_fixActions;
    CMOXAttachActionList m_attachActions;
    uint32_t m_furtherID = 0xFFFFFFFFu;
    CMOXExternalIssueAttachmentList m_externalAttachments;
    uint32_t m_codeReviewID = 0xFFFFFFFFu;
    // The mainline the changelist was listed from, when a listing across
    // mainlines tagged it; kept by copies, never on the wire.
    CZQString m_mainlineName;
};

// Owning list of changelists, sorted by name (ignoring case) by default; hands
// out record ids 1 to 0xFFFFFFFE to changelists the client makes.
class CMOXChangelistList : public CMOXItemToTrackList {
public:
    enum : int32_t {
        kColumnName = 1,
        kColumnDate = 2,
        kColumnBranch = 3,
        kColumnUser = 4,
        kColumnComputer = 5,
        kColumnCodeReview = 6,
    };

    CMOXChangelistList();
    ~CMOXChangelistList() override;

    CompareResult Compare(void* a, void* b) const override;
    void EmptyListAndDeleteContents() override;
    CItemToTrack* NewItemToTrack() override;
    CItemToTrackList* NewItemToTrackList() const override;
    CompareResult CompareItemsBy(int32_t column, CItemToTrack* a, CItemToTrack* b) const override;
    // i32 count, then the changelists; true when every item was fetched.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    static bool WriteToReqBuffer(const CMOXChangelistList* list, CZQReqBuffer& buffer);
    // Empties the list; count -1 gives false; else reads the changelists.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;

    bool AddChangelist(CMOXChangelist* changelist);
    bool AddChangelistAndSetRecordID(CMOXChangelist* changelist);
    void SetNextAvailableRecordId(uint32_t id) { m_nextRecordID = id; }
    uint32_t GetNextAvailableRecordIdForSavingOff() const { return m_nextRecordID; }
    // Moves every changelist of other to the end of this list.
    bool AddChangelistListToList(CMOXChangelistList* other);
    // Tags every changelist of the list with the mainline it came from.
    void SetMainlineNameForZAZO(const CZQString& mainline);
    const CMOXChangelist* FetchChangelistAt(uint32_t index) const;
    CMOXChangelist* FetchChangelistAtNonConst(uint32_t index);
    CMOXChangelist* FetchChangelistByIDCheckingForDuplicateNames(uint32_t id, const CZQString& name,
                                                                 bool& duplicate) const;
    bool IsFileInChangelistList(const CZQString& fullPath, bool caseSensitive) const;
    bool IsFileInChangelistList(const CZQString& repositoryPath, const CZQString& fileName,
                                bool caseSensitive) const;
    CMOXChangelist* IsFileInChangelistList(const CZQString& repositoryPath, const CZQString& fileName,
                                           bool caseSensitive);

    void CopyFrom(const CMOXChangelistList& other);
    // A deep copy with the constructor's settings (hides the sharing Clone of the base).
    CMOXChangelistList* Clone() const;
};

// What the server reports for one event of a committed changelist.
class CMOXCommitChangelistResult {
public:
    enum : int16_t { kResultLocalFileMissing = 3, kResultServerError = 4 };

    CMOXCommitChangelistResult();
    virtual ~CMOXCommitChangelistResult();

    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    virtual void CopyFrom(const CMOXCommitChangelistResult& other);
    CMOXCommitChangelistResult* Clone() const;

    CZQString m_firstText;
    CZQString m_item;
    int16_t m_resultKind = 0;
    uint8_t m_commandStatus = 0;
    CZQString m_errorText;
    bool m_getAgain = false;
    CVRDateTime m_firstDateTime;
    CVRDateTime m_secondDateTime;
    CZQString m_version;
    CZQString m_localDirectory;
    uint32_t m_branchRepositoryID = 0xFFFFFFFFu;
    uint32_t m_archiveID = 0xFFFFFFFFu;
    uint32_t m_versionRecordID = 0xFFFFFFFFu;
};

class CMOXCommitChangelistResultList : public LArray {
public:
    CMOXCommitChangelistResultList();
    CMOXCommitChangelistResultList(const CMOXCommitChangelistResultList&) = delete;
    CMOXCommitChangelistResultList& operator=(const CMOXCommitChangelistResultList&) = delete;
    ~CMOXCommitChangelistResultList() override;

    virtual void EmptyListAndDeleteContents();
    // Empties first; count -1 gives false and reads nothing more.
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    // i32 count, results, mainline name, changelist id.
    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    static bool WriteToReqBuffer(const CMOXCommitChangelistResultList* list, CZQReqBuffer& buffer);

    bool AddCommitResult(CMOXCommitChangelistResult* result);
    const CMOXCommitChangelistResult* FetchCommitResultAt(uint32_t index) const;
    CMOXCommitChangelistResult* FetchCommitResultAtNonConst(uint32_t index);
    void CopyFrom(const CMOXCommitChangelistResultList& other);
    CMOXCommitChangelistResultList* Clone() const;

    CZQString m_mainlineName;
    uint32_t m_changelistID = 0xFFFFFFFFu;
};
