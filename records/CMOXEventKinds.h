// The history event kinds: one class per event type, each writing and
// reading its own fields after the common ones and describing itself.
#pragma once

#include <cstdint>

#include "records/CMOXEvent.h"

class CMOXCustomFieldValueList;
class CMOXZQDatabaseConfiguration;

// What a rollback of a rebase or promote did to an item.
enum eRollbackPromoteRebaseAction : int32_t {
    kRollbackActionXFlagReset = 0,
    kRollbackActionRemoved = 1,
    kRollbackActionForceRemoved = 2,
    kRollbackActionRestored = 3,
    kRollbackActionRestoredToo = 4,
    kRollbackActionAutoRolledBack = 5,
    kRollbackActionManuallyRolledBack = 6,
};

// Kinds without fields of their own describe themselves with the action text.
// 1 add, 4 check in, 7 promote, 11 restore, 18 remove branch, 19 restore branch.
#define TMOX_EVENT_KIND(Name, Base, Type)  \
    class Name : public Base {               \
    public:                                  \
        Name() : Base(Type) {}               \
    }

TMOX_EVENT_KIND(CMOXEventAddedToRepository, CMOXEvent, kMOXEventAddedToRepository);
TMOX_EVENT_KIND(CMOXEventCheckedIn, CMOXEvent, kMOXEventCheckedIn);
TMOX_EVENT_KIND(CMOXEventPromoted, CMOXEvent, kMOXEventPromoted);
TMOX_EVENT_KIND(CMOXEventUndeleted, CMOXEvent, kMOXEventUndeleted);
TMOX_EVENT_KIND(CMOXEventBranchRemoved, CMOXEvent, kMOXEventBranchRemoved);
TMOX_EVENT_KIND(CMOXEventBranchRestored, CMOXEvent, kMOXEventBranchRestored);

// 2: branch name, branch id.
class CMOXEventAddedToBranch : public CMOXEvent {
public:
    CMOXEventAddedToBranch();
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    void GetDetailedEventDescription(CZQString& out) const override;
    void SetBranchName(const CZQString& name) override { m_branchName = name; }

    const CZQString& GetBranchName() const { return m_branchName; }
    uint32_t GetBranchID() const { return m_branchID; }
    void SetBranchID(uint32_t id) { m_branchID = id; }

protected:
    CZQString m_branchName;
    uint32_t m_branchID = kNoID;
};

// 3 and its subclasses (5, 6, 12, 13, 14, 29, 35): branch name, branch version.
class CMOXEventAddedFromBranch : public CMOXEvent {
public:
    CMOXEventAddedFromBranch();
    CMOXEventAddedFromBranch(const CZQString& userName, uint32_t userID, const CZQString& comment,
                             const CVRBaseDateTime& timestamp, const CZQString& version,
                             const CZQString& branchName, const CZQString& branchVersion);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    void GetDetailedEventDescription(CZQString& out) const override;
    void SetBranchName(const CZQString& name) override { m_branchName = name; }
    void SetBranchVersion(const CZQString& version) override { m_branchVersion = version; }

    const CZQString& GetBranchName() const { return m_branchName; }
    const CZQString& GetBranchVersion() const { return m_branchVersion; }

protected:
    explicit CMOXEventAddedFromBranch(MOXEventType type) : CMOXEvent(type) {}

    CZQString m_branchName;
    CZQString m_branchVersion;
};

// Each describes itself with the texts of its type.
TMOX_EVENT_KIND(CMOXEventRebased, CMOXEventAddedFromBranch, kMOXEventRebased);
TMOX_EVENT_KIND(CMOXEventRebasedWithMerge, CMOXEventAddedFromBranch, kMOXEventRebasedWithMerge);
TMOX_EVENT_KIND(CMOXEventPromotedToBranch, CMOXEventAddedFromBranch, kMOXEventPromotedToBranch);
TMOX_EVENT_KIND(CMOXEventPromotedFromBranchWithMerge, CMOXEventAddedFromBranch,
                kMOXEventPromotedFromBranchWithMerge);
TMOX_EVENT_KIND(CMOXEventPromotedFromBranchWithoutMerge, CMOXEventAddedFromBranch,
                kMOXEventPromotedFromBranchWithoutMerge);

// 29: the branch version holds the version the file was rolled back to.
class CMOXEventRollbackFile : public CMOXEventAddedFromBranch {
public:
    CMOXEventRollbackFile() : CMOXEventAddedFromBranch(kMOXEventRollbackFile) {}
    void GetDetailedEventDescription(CZQString& out) const override;
};

// 35: as 3, then the source branch id.
class CMOXEventDuplicateChanges : public CMOXEventAddedFromBranch {
public:
    CMOXEventDuplicateChanges() : CMOXEventAddedFromBranch(kMOXEventDuplicateChanges) {}
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    uint32_t GetSourceBranchID() const { return m_sourceBranchID; }
    void SetSourceBranchID(uint32_t id) { m_sourceBranchID = id; }

protected:
    uint32_t m_sourceBranchID = kNoID;
};

// 8: the label is the common label field.
class CMOXEventLabeled : public CMOXEvent {
public:
    CMOXEventLabeled() { m_eventType = kMOXEventLabeled; }
    void GetDetailedEventDescription(CZQString& out) const override;
};

// 32.
class CMOXEventUnLabeled : public CMOXEvent {
public:
    CMOXEventUnLabeled() { m_eventType = kMOXEventUnLabeled; }
    void GetDetailedEventDescription(CZQString& out) const override;
};

// Base of the issue-tracker attach events (9, 33, 34): the project UUID of
// the tracker; the attached item's data is kept in the comment as
// "Key: value;" pairs.
class CMOXEventAttachedToBrindel : public CMOXEvent {
public:
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    // "RecordID: " as a signed decimal; 0xFFFFFFFF without the key.
    void ReadZQItemIDFromComments(uint32_t& id) const;
    // "Number: "; empty without the key.
    CZQString ReadZQItemNumberFromComments() const;
    // Creates the configuration when the pointer is null (the caller owns
    // it), then sets address, port, database name, database id 0xFFFFFFFF
    // and project UUID from the comment and this event.
    void ReadZQDBConfigFromComments(CMOXZQDatabaseConfiguration*& config) const;
    void ReadZQItemDataFromComments(uint32_t& id, CMOXZQDatabaseConfiguration*& config) const;

    const CZQString& GetProjectUUID() const { return m_projectUUID; }
    void SetProjectUUID(const CZQString& uuid) { m_projectUUID = uuid; }

protected:
    explicit CMOXEventAttachedToBrindel(MOXEventType type) : CMOXEvent(type) {}

    CZQString m_projectUUID;
};

TMOX_EVENT_KIND(CMOXEventAttachedToDefect, CMOXEventAttachedToBrindel, kMOXEventAttachedToDefect);
TMOX_EVENT_KIND(CMOXEventAttachedToTestCase, CMOXEventAttachedToBrindel, kMOXEventAttachedToTestCase);
TMOX_EVENT_KIND(CMOXEventAttachedToRequirement, CMOXEventAttachedToBrindel, kMOXEventAttachedToRequirement);

// 10: removal id.
class CMOXEventDeleted : public CMOXEvent {
public:
    CMOXEventDeleted() { m_eventType = kMOXEventDeleted; }
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    uint32_t GetRemovalID() const { return m_removalID; }
    void SetRemovalID(uint32_t id) { m_removalID = id; }

protected:
    uint32_t m_removalID = kNoID;
};

// 15 and its subclasses (16, 41): share path, the other end of the share.
class CMOXEventSharedFile : public CMOXEvent {
public:
    CMOXEventSharedFile() { m_eventType = kMOXEventSharedFile; }
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    void GetDetailedEventDescription(CZQString& out) const override;

    const CZQString& GetSharePath() const { return m_sharePath; }
    void SetSharePath(const CZQString& path) { m_sharePath = path; }

protected:
    explicit CMOXEventSharedFile(MOXEventType type) : CMOXEvent(type) {}

    CZQString m_sharePath;
};

class CMOXEventBreakSharedFile : public CMOXEventSharedFile {
public:
    CMOXEventBreakSharedFile() : CMOXEventSharedFile(kMOXEventBreakSharedFile) {}
};

class CMOXEventRemoveSharedFile : public CMOXEventSharedFile {
public:
    CMOXEventRemoveSharedFile() : CMOXEventSharedFile(kMOXEventRemoveSharedFile) {}
};

// Base of 17, 20, 21: old name, new name.
class CMOXEventRenamed : public CMOXEvent {
public:
    // A null timestamp becomes the current date and time.
    CMOXEventRenamed(MOXEventType type, const CZQString& userName, uint32_t userID, const CZQString& oldName,
                     const CZQString& newName, const CZQString& comment, const CVRBaseDateTime* timestamp,
                     const CZQString& version);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    void GetDetailedEventDescription(CZQString& out) const override;

    const CZQString& GetOldName() const { return m_oldName; }
    const CZQString& GetNewName() const { return m_newName; }
    void SetOldName(const CZQString& name) { m_oldName = name; }
    void SetNewName(const CZQString& name) { m_newName = name; }

protected:
    explicit CMOXEventRenamed(MOXEventType type) : CMOXEvent(type) {}

    CZQString m_oldName;
    CZQString m_newName;
};

class CMOXEventBranchRenamed : public CMOXEventRenamed {
public:
    CMOXEventBranchRenamed() : CMOXEventRenamed(kMOXEventBranchRenamed) {}
    CMOXEventBranchRenamed(const CZQString& userName, uint32_t userID, const CZQString& oldName,
                           const CZQString& newName, const CZQString& comment, const CVRBaseDateTime* timestamp)
        : CMOXEventRenamed(kMOXEventBranchRenamed, userName, userID, oldName, newName, comment, timestamp,
                           CZQString()) {}
};

class CMOXEventFileRenamed : public CMOXEventRenamed {
public:
    CMOXEventFileRenamed() : CMOXEventRenamed(kMOXEventFileRenamed) {}
    CMOXEventFileRenamed(const CZQString& userName, uint32_t userID, const CZQString& oldName,
                         const CZQString& newName, const CZQString& comment, const CVRBaseDateTime* timestamp,
                         const CZQString& version)
        : CMOXEventRenamed(kMOXEventFileRenamed, userName, userID, oldName, newName, comment, timestamp, version) {}
};

class CMOXEventRepoRenamed : public CMOXEventRenamed {
public:
    CMOXEventRepoRenamed() : CMOXEventRenamed(kMOXEventRepoRenamed) {}
    CMOXEventRepoRenamed(const CZQString& userName, uint32_t userID, const CZQString& oldName,
                         const CZQString& newName, const CZQString& comment, const CVRBaseDateTime* timestamp)
        : CMOXEventRenamed(kMOXEventRepoRenamed, userName, userID, oldName, newName, comment, timestamp,
                           CZQString()) {}
};

// Base of 22, 23, 24: the destroyed item's name.
class CMOXEventDestroyed : public CMOXEvent {
public:
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    const CZQString& GetDestroyedName() const { return m_destroyedName; }
    void SetDestroyedName(const CZQString& name) { m_destroyedName = name; }

protected:
    explicit CMOXEventDestroyed(MOXEventType type) : CMOXEvent(type) {}

    CZQString m_destroyedName;
};

TMOX_EVENT_KIND(CMOXEventBranchDestroyed, CMOXEventDestroyed, kMOXEventBranchDestroyed);
TMOX_EVENT_KIND(CMOXEventFileDestroyed, CMOXEventDestroyed, kMOXEventFileDestroyed);
TMOX_EVENT_KIND(CMOXEventRepoDestroyed, CMOXEventDestroyed, kMOXEventRepoDestroyed);

// 25: previous owner, old and new branch type (int16).
class CMOXEventBranchTypeChange : public CMOXEvent {
public:
    CMOXEventBranchTypeChange();
    CMOXEventBranchTypeChange(const CZQString& userName, uint32_t userID, int16_t oldType, int16_t newType,
                              const CVRBaseDateTime& timestamp, const CZQString& comment,
                              const CZQString& previousOwner);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    void GetDetailedEventDescription(CZQString& out) const override;

    const CZQString& GetPreviousOwner() const { return m_previousOwner; }
    int16_t GetOldBranchType() const { return m_oldType; }
    int16_t GetNewBranchType() const { return m_newType; }
    void SetPreviousOwner(const CZQString& owner) { m_previousOwner = owner; }
    void SetBranchTypes(int16_t oldType, int16_t newType) {
        m_oldType = oldType;
        m_newType = newType;
    }

protected:
    CZQString m_previousOwner;
    int16_t m_oldType = 0;
    int16_t m_newType = 0;
};

// 26: old owner, new owner.
class CMOXEventBranchOwnerChange : public CMOXEvent {
public:
    CMOXEventBranchOwnerChange();
    CMOXEventBranchOwnerChange(const CZQString& userName, uint32_t userID, const CZQString& oldOwner,
                               const CZQString& newOwner, const CVRBaseDateTime& timestamp,
                               const CZQString& comment);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    void GetDetailedEventDescription(CZQString& out) const override;

    const CZQString& GetOldOwner() const { return m_oldOwner; }
    const CZQString& GetNewOwner() const { return m_newOwner; }
    void SetOwners(const CZQString& oldOwner, const CZQString& newOwner) {
        m_oldOwner = oldOwner;
        m_newOwner = newOwner;
    }

protected:
    CZQString m_oldOwner;
    CZQString m_newOwner;
};

// Base of 27 and 28: rollback action (u8 on the wire), branch name, branch
// version.
class CMOXEventRollbackPromoteRebase : public CMOXEvent {
public:
    // A null timestamp stays unset.
    CMOXEventRollbackPromoteRebase(MOXEventType type, eRollbackPromoteRebaseAction action, const CZQString& userName,
                                   uint32_t userID, const CVRBaseDateTime* timestamp, const CZQString& comment,
                                   const CZQString& branchName, const CZQString& branchVersion,
                                   const CZQString& version);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    void GetDetailedEventDescription(CZQString& out) const override;
    void SetBranchName(const CZQString& name) override { m_branchName = name; }
    void SetBranchVersion(const CZQString& version) override { m_branchVersion = version; }
    void SetBranchAction(uint32_t action) override { m_action = static_cast<eRollbackPromoteRebaseAction>(action); }

    eRollbackPromoteRebaseAction GetRollbackAction() const { return m_action; }
    const CZQString& GetBranchName() const { return m_branchName; }
    const CZQString& GetBranchVersion() const { return m_branchVersion; }

protected:
    explicit CMOXEventRollbackPromoteRebase(MOXEventType type) : CMOXEvent(type) {}

    eRollbackPromoteRebaseAction m_action = kRollbackActionXFlagReset;
    CZQString m_branchName;
    CZQString m_branchVersion;
};

#define TMOX_ROLLBACK_EVENT_KIND(Name, Type)                                                                    \
    class Name : public CMOXEventRollbackPromoteRebase {                                                       \
    public:                                                                                                    \
        Name() : CMOXEventRollbackPromoteRebase(Type) {}                                                       \
        Name(eRollbackPromoteRebaseAction action, const CZQString& userName, uint32_t userID,                  \
             const CVRBaseDateTime* timestamp, const CZQString& comment, const CZQString& branchName,           \
             const CZQString& branchVersion, const CZQString& version)                                         \
            : CMOXEventRollbackPromoteRebase(Type, action, userName, userID, timestamp, comment, branchName,   \
                                             branchVersion, version) {}                                        \
    }

TMOX_ROLLBACK_EVENT_KIND(CMOXEventRollbackRebase, kMOXEventRollbackRebase);
TMOX_ROLLBACK_EVENT_KIND(CMOXEventRollbackPromote, kMOXEventRollbackPromote);

// 30: new and old custom field values, each behind a presence byte.
class CMOXEventCustomFieldChanged : public CMOXEvent {
public:
    CMOXEventCustomFieldChanged();
    CMOXEventCustomFieldChanged(const CMOXEventCustomFieldChanged&) = delete;
    CMOXEventCustomFieldChanged& operator=(const CMOXEventCustomFieldChanged&) = delete;
    ~CMOXEventCustomFieldChanged() override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    const CMOXCustomFieldValueList* GetNewValues() const { return m_newValues; }
    const CMOXCustomFieldValueList* GetOldValues() const { return m_oldValues; }
    // Take ownership (null: none), deleting the lists held.
    void SetNewValues(CMOXCustomFieldValueList* values);
    void SetOldValues(CMOXCustomFieldValueList* values);

protected:
    CMOXCustomFieldValueList* m_newValues = nullptr;
    CMOXCustomFieldValueList* m_oldValues = nullptr;
};

// 31: state id, state name, change kind (1 ordinary, 2 override), previous
// state id, previous state name.
class CMOXEventStateChanged : public CMOXEvent {
public:
    CMOXEventStateChanged() { m_eventType = kMOXEventStateChanged; }
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    void GetDetailedEventDescription(CZQString& out) const override;

    uint32_t GetStateID() const { return m_stateID; }
    void SetStateID(uint32_t id) { m_stateID = id; }
    const CZQString& GetStateName() const { return m_stateName; }
    void SetStateName(const CZQString& name) { m_stateName = name; }
    int16_t GetChangeKind() const { return m_changeKind; }
    void SetChangeKind(int16_t kind) { m_changeKind = kind; }
    uint32_t GetPreviousStateID() const { return m_previousStateID; }
    void SetPreviousStateID(uint32_t id) { m_previousStateID = id; }
    const CZQString& GetPreviousStateName() const { return m_previousStateName; }
    void SetPreviousStateName(const CZQString& name) { m_previousStateName = name; }

protected:
    uint32_t m_stateID = 0;
    CZQString m_stateName;
    int16_t m_changeKind = 1;
    uint32_t m_previousStateID = 0;
    CZQString m_previousStateName;
};

// Base of 36, 37: three ids only the source mainline knows, moved from,
// moved to.
class CMOXEventMoved : public CMOXEvent {
public:
    // A null timestamp becomes the current date and time.
    CMOXEventMoved(MOXEventType type, const CZQString& userName, uint32_t userID, uint32_t firstID,
                   uint32_t secondID, const CZQString& movedFrom, const CZQString& movedTo, const CZQString& comment,
                   const CVRBaseDateTime* timestamp, const CZQString& version, uint32_t thirdID);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    void GetDetailedEventDescription(CZQString& out) const override;

    uint32_t GetFirstID() const { return m_firstID; }
    uint32_t GetSecondID() const { return m_secondID; }
    uint32_t GetThirdID() const { return m_thirdID; }
    void SetIDs(uint32_t first, uint32_t second, uint32_t third) {
        m_firstID = first;
        m_secondID = second;
        m_thirdID = third;
    }
    const CZQString& GetMovedFrom() const { return m_movedFrom; }
    const CZQString& GetMovedTo() const { return m_movedTo; }
    void SetMovedFromTo(const CZQString& from, const CZQString& to) {
        m_movedFrom = from;
        m_movedTo = to;
    }

protected:
    explicit CMOXEventMoved(MOXEventType type) : CMOXEvent(type) {}

    uint32_t m_firstID = kNoID;
    uint32_t m_secondID = kNoID;
    CZQString m_movedFrom;
    CZQString m_movedTo;
    uint32_t m_thirdID = kNoID;
};

class CMOXEventFileMoved : public CMOXEventMoved {
public:
    CMOXEventFileMoved() : CMOXEventMoved(kMOXEventFileMoved) {}
    CMOXEventFileMoved(const CZQString& userName, uint32_t userID, uint32_t firstID, uint32_t secondID,
                       const CZQString& movedFrom, const CZQString& movedTo, const CZQString& comment,
                       const CVRBaseDateTime* timestamp, const CZQString& version, uint32_t thirdID)
        : CMOXEventMoved(kMOXEventFileMoved, userName, userID, firstID, secondID, movedFrom, movedTo, comment,
                         timestamp, version, thirdID) {}
};

class CMOXEventRepoMoved : public CMOXEventMoved {
public:
    CMOXEventRepoMoved() : CMOXEventMoved(kMOXEventRepoMoved) {}
    // The number becomes the version as decimal text; the third id is none.
    CMOXEventRepoMoved(const CZQString& userName, uint32_t userID, uint32_t firstID, uint32_t secondID,
                       const CZQString& movedFrom, const CZQString& movedTo, const CZQString& comment,
                       const CVRBaseDateTime* timestamp, uint32_t versionNumber);
};

// 38: the UUID of the external issue plug-in that made the attachment.
class CMOXEventAttachedToExternal : public CMOXEvent {
public:
    static constexpr uint32_t kCommentLimit = 4096;

    CMOXEventAttachedToExternal() { m_eventType = kMOXEventAttachedToExternal; }
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    // Four lines: issue id, connection, plug-in provider, issue summary;
    // the comment is cut to 4096 characters.
    void BuildAndSetComment(const CZQString& issueID, const CZQString& connection, const CZQString& provider,
                            const CZQString& summary);
    void ReadItemDataFromComments(CZQString& issueID, CZQString& connection) const;

    const CZQString& GetPluginUUID() const { return m_pluginUUID; }
    void SetPluginUUID(const CZQString& uuid) { m_pluginUUID = uuid; }

protected:
    CZQString m_pluginUUID;
};

// 39: the change that was rolled back (owned, any kind), the original
// changelist id and name, the rolled-back version.
class CMOXEventRollbackChanges : public CMOXEvent {
public:
    // Rollbacks of changes nest inside each other at most this deep on the
    // wire; a deeper one fails the read.
    static constexpr int kMaxNesting = 8;

    CMOXEventRollbackChanges();
    CMOXEventRollbackChanges(const CMOXEventRollbackChanges&) = delete;
    CMOXEventRollbackChanges& operator=(const CMOXEventRollbackChanges&) = delete;
    ~CMOXEventRollbackChanges() override;
    // Without a resolution event an empty plain event is written in its
    // place, so one is always there after reading.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    void GetDetailedEventDescription(CZQString& out) const override;

    // Stores a deep copy (null: none).
    void SetResolutionEvent(const CMOXEvent* event);
    const CMOXEvent* GetResolutionEvent() const { return m_resolution; }
    CMOXEvent* GetResolutionEvent() { return m_resolution; }
    // Copies the common fields, record base included, from the resolution
    // event; the type stays 39.
    void SetCommonDataFromResolutionEvent();
    // 1 to 11 by the resolution event's type (and this event's version).
    uint32_t GetRollbackResolution() const;
    void GetSubDescription(CZQString& out) const;
    void GetBasicDescriptionWithSubDescription(CZQString& out) const;
    void GetResolutionText(CZQString& out) const;

    uint32_t GetOriginalChangelistID() const { return m_originalChangelistID; }
    void SetOriginalChangelistID(uint32_t id) { m_originalChangelistID = id; }
    const CZQString& GetOriginalChangelistName() const { return m_originalChangelistName; }
    void SetOriginalChangelistName(const CZQString& name) { m_originalChangelistName = name; }
    const CZQString& GetRolledBackVersion() const { return m_rolledBackVersion; }
    void SetRolledBackVersion(const CZQString& version) { m_rolledBackVersion = version; }

protected:
    CMOXEvent* m_resolution = nullptr;
    uint32_t m_originalChangelistID = kNoID;
    CZQString m_originalChangelistName;
    CZQString m_rolledBackVersion;
};

// 40: source, import-from repository, import-to repository.
class CMOXEventExportRepositoryToMainline : public CMOXEvent {
public:
    CMOXEventExportRepositoryToMainline() { m_eventType = kMOXEventExportRepositoryToMainline; }
    CMOXEventExportRepositoryToMainline(const CZQString& userName, uint32_t userID, const CZQString& comment,
                                        const CVRBaseDateTime& timestamp, const CZQString& source,
                                        const CZQString& importFrom, const CZQString& importTo);
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    void GetDetailedEventDescription(CZQString& out) const override;

    const CZQString& GetSource() const { return m_source; }
    const CZQString& GetImportFrom() const { return m_importFrom; }
    const CZQString& GetImportTo() const { return m_importTo; }
    void SetSource(const CZQString& source) { m_source = source; }
    void SetImportFromTo(const CZQString& from, const CZQString& to) {
        m_importFrom = from;
        m_importTo = to;
    }

protected:
    CZQString m_source;
    CZQString m_importFrom;
    CZQString m_importTo;
};
