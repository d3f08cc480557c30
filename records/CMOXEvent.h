// History events: the event type enumeration and its description table, the
// event base class with its wire form, descriptions and copies, the factory
// that builds the class of a type number, and the owning, sortable list of
// events.
//
// An event's wire form is the record base, then the common fields below, then
// the fields of its kind. Where an event travels in a list or a container an
// int16 copy of its type precedes it so that the reader can build the right
// class first.
#pragma once

#include <cstdint>

#include "foundation/containers/USortedList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

enum MOXEventType : int16_t {
    kMOXEventUnknown = 0,
    kMOXEventAddedToRepository = 1,
    kMOXEventAddedToBranch = 2,
    kMOXEventAddedFromBranch = 3,
    kMOXEventCheckedIn = 4,
    kMOXEventRebased = 5,
    kMOXEventRebasedWithMerge = 6,
    kMOXEventPromoted = 7,
    kMOXEventLabeled = 8,
    kMOXEventAttachedToDefect = 9,
    kMOXEventDeleted = 10,
    kMOXEventUndeleted = 11,
    kMOXEventPromotedToBranch = 12,
    kMOXEventPromotedFromBranchWithMerge = 13,
    kMOXEventPromotedFromBranchWithoutMerge = 14,
    kMOXEventSharedFile = 15,
    kMOXEventBreakSharedFile = 16,
    kMOXEventBranchRenamed = 17,
    kMOXEventBranchRemoved = 18,
    kMOXEventBranchRestored = 19,
    kMOXEventFileRenamed = 20,
    kMOXEventRepoRenamed = 21,
    kMOXEventBranchDestroyed = 22,
    kMOXEventFileDestroyed = 23,
    kMOXEventRepoDestroyed = 24,
    kMOXEventBranchTypeChange = 25,
    kMOXEventBranchOwnerChange = 26,
    kMOXEventRollbackRebase = 27,
    kMOXEventRollbackPromote = 28,
    kMOXEventRollbackFile = 29,
    kMOXEventCustomFieldChanged = 30,
    kMOXEventStateChanged = 31,
    kMOXEventUnLabeled = 32,
    kMOXEventAttachedToTestCase = 33,
    kMOXEventAttachedToRequirement = 34,
    kMOXEventDuplicateChanges = 35,
    kMOXEventFileMoved = 36,
    kMOXEventRepoMoved = 37,
    kMOXEventAttachedToExternal = 38,
    kMOXEventRollbackChanges = 39,
    kMOXEventExportRepositoryToMainline = 40,
    kMOXEventRemoveSharedFile = 41,
};

constexpr int16_t kMOXEventTypeFirst = 1;
constexpr int16_t kMOXEventTypeLast = 41;

// One row of the description table. The texts keep the renamable field codes
// (%DFLS_L%, %TCLS_L%, %RQLS_L%); whoever shows them replaces the codes.
struct MOXEventActionDescription {
    const char* action;             // action text
    const char* specificName;       // null where the row has none
    const char* filterDescription;  // filter description
};

// Indexed by type; row 0 is the unknown type.
extern const MOXEventActionDescription sgEventActionDescription[42];

class CMOXEvent : public CItemWithDBRecordId {
public:
    static constexpr uint32_t kNoID = 0xFFFFFFFFu;
    // Bytes of the smallest wire form of an event (base fields only).
    static constexpr uint32_t kMinWireSize = 45;
    // Length limit of the descriptions that are built with one.
    static constexpr uint32_t kDescriptionLimit = 1024;

    CMOXEvent();
    // The changelist fields keep their defaults; a null timestamp stays unset.
    CMOXEvent(MOXEventType type, const CZQString& userName, uint32_t userID, const CZQString& comment,
              const CVRBaseDateTime* timestamp, const CZQString& version, const CZQString& label);
    ~CMOXEvent() override;

    // Record base, type, user name, user id, timestamp, version, comment,
    // label, changelist name, changelist id. Reading overwrites every field,
    // the type included, and returns false when the buffer ran out.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    // The action text of the type here; the kinds describe themselves.
    virtual void GetDetailedEventDescription(CZQString& out) const;
    // No effect here; the kinds that carry these fields override them.
    virtual void SetBranchName(const CZQString& name);
    virtual void SetBranchVersion(const CZQString& version);
    virtual void SetBranchAction(uint32_t action);

    // Outside 1..41: "Unknown". With specific and a specific name: that name.
    static const char* GetBasicDescription(MOXEventType type, bool specific);
    // Outside 1..41: "Unknown action".
    static const char* GetFilterDescription(MOXEventType type);
    // A new empty event of the class of the type, its type set; any other
    // number gives a plain event of type 0. The caller owns it.
    static CMOXEvent* ConstructEventOfType(int16_t type);
    // A deep copy of the class of this event's type; the caller owns it.
    CMOXEvent* Clone() const;
    // A deep copy of the event into this one when both have the same type;
    // nothing otherwise.
    void CopyFrom(const CMOXEvent& other);

    // The type (a rollback of changes with a resolution event: the
    // resolution event's type) changes the file's contents.
    bool EventTypeCausesFileChange() const;
    // A file change, or a remove or restore.
    bool EventTypeCausesNewVersion() const;
    // Whether the type lies in 1..35 and changes a file's contents.
    static bool IsFileChangingType(int16_t type);

    MOXEventType GetEventType() const { return m_eventType; }
    void SetEventType(MOXEventType type) { m_eventType = type; }
    const CZQString& GetUserName() const { return m_userName; }
    void SetUserName(const CZQString& name) { m_userName = name; }
    uint32_t GetUserID() const { return m_userID; }
    void SetUserID(uint32_t id) { m_userID = id; }
    const CVRDateTime& GetTimestamp() const { return m_timestamp; }
    void SetTimestamp(const CVRBaseDateTime& timestamp) { m_timestamp = CVRDateTime(timestamp); }
    const CZQString& GetVersion() const { return m_version; }
    void SetVersion(const CZQString& version) { m_version = version; }
    const CZQString& GetComment() const { return m_comment; }
    void SetComment(const CZQString& comment) { m_comment = comment; }
    const CZQString& GetLabel() const { return m_label; }
    void SetLabel(const CZQString& label) { m_label = label; }
    const CZQString& GetChangelistName() const { return m_changelistName; }
    void SetChangelistName(const CZQString& name) { m_changelistName = name; }
    uint32_t GetChangelistID() const { return m_changelistID; }
    void SetChangelistID(uint32_t id) { m_changelistID = id; }

protected:
    explicit CMOXEvent(MOXEventType type) : m_eventType(type) {}
    // The action text of this event's type.
    const char* ActionText() const { return GetBasicDescription(m_eventType, false); }
    // Copies from a same-typed event through a scratch buffer.
    void CopyThroughBuffer(const CMOXEvent& other);

    MOXEventType m_eventType = kMOXEventUnknown;
    CZQString m_userName;
    uint32_t m_userID = kNoID;
    CVRDateTime m_timestamp;
    CZQString m_version;
    CZQString m_comment;
    CZQString m_label;
    CZQString m_changelistName;
    uint32_t m_changelistID = kNoID;
};

// Owning, 1-based list of events. Sorted insertion and Sort use Compare:
// primary key, then the secondary key (or the timestamps), then record id and
// type; order 2 inverts the result.
class CMOXEventList : public USortedList {
public:
    // Sort keys of CompareItemsBy.
    enum : int16_t {
        kKeyType = 1,
        kKeyUserName = 2,
        kKeyVersion = 3,
        kKeyTimestamp = 4,
        kKeyComment = 5,
        kKeyNone = -1,
    };
    static constexpr int32_t kKeyRecordID = 23456;
    static constexpr int16_t kAscending = 1;
    static constexpr int16_t kDescending = 2;

    CMOXEventList();
    CMOXEventList(const CMOXEventList&) = delete;
    CMOXEventList& operator=(const CMOXEventList&) = delete;
    ~CMOXEventList() override;

    CompareResult Compare(void* a, void* b) const override;
    uint16_t GetGrowSize() const override;
    static CompareResult CompareItemsBy(int key, const CMOXEvent* a, const CMOXEvent* b);

    void EmptyListAndDeleteContents();
    // Takes ownership; sorted: at Compare's place after equal items; else
    // appended. False (the caller keeps it) for null.
    bool AddMOXEventToList(CMOXEvent* event, bool sorted);
    CMOXEvent* FetchMOXEventAt(uint32_t index) const;
    // Same type, timestamp, version, user name and label.
    bool IsMOXEventAlreadyInList(const CMOXEvent* event) const;
    void CopyFrom(const CMOXEventList& other);
    // i32 count, then per event an int16 type and the event. False when a
    // slot held no event (an empty event of type 0 stands in for it).
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // A null list writes the count -1 alone.
    static bool WriteToReqBuffer(const CMOXEventList* list, CZQReqBuffer& buffer);
    // Replaces the events with those read, appended in wire order. A count
    // of -1 (or any negative count) gives false and an empty list. Room is
    // reserved only for the events the remaining bytes can hold; when the
    // buffer runs out inside an event, that event is dropped, the complete
    // ones are kept and the result is false.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    // A deep copy with every id that only the source mainline knows cleared.
    void CopyFromForExport(const CMOXEventList& other);
    // Appends deep copies of other's events not yet in this list, then sorts
    // when asked.
    void MergeFrom(const CMOXEventList& other, bool sort);
    // Moves other's events to the end of this list; other is left empty.
    void StealEventsFromList(CMOXEventList& other);

    // Type 0 matches any event; 12, 13 and 14 also match promotes (7).
    static bool MatchesByType(MOXEventType requested, const CMOXEvent* event);
    CMOXEvent* FindNextEventByType(MOXEventType type, uint64_t& position) const;
    CMOXEvent* FindNextEventByTypeForVersion(MOXEventType type, const CZQString& version, uint64_t& position) const;
    bool DoesEventTypeExistInList(MOXEventType type) const;
    bool FindEventTextByEventType(MOXEventType type, const CZQString& text, bool caseSensitive) const;
    bool FindEventByLabelText(MOXEventType type, const CZQString& label, bool caseSensitive) const;
    CMOXEvent* FetchEventByLabelText(MOXEventType type, const CZQString& label, bool caseSensitive) const;
    CMOXEvent* FetchNonConstMOXEventByLabel(const CZQString& label, bool ignoreCase);
    CMOXEvent* FindMOXEventByRecordID(uint32_t id) const;
    // Keeps only destroy-file and destroy-repository events of that name
    // (ignoring case).
    void RemoveEventsNotRelatedToDestroyedFileOrRepo(const CZQString& name);

    int16_t GetSortOrder() const { return m_sortOrder; }
    void SetSortOrder(int16_t order) { m_sortOrder = order; }
    int16_t GetPrimarySortKey() const { return m_primaryKey; }
    void SetPrimarySortKey(int16_t key) { m_primaryKey = key; }
    int16_t GetSecondarySortKey() const { return m_secondaryKey; }
    void SetSecondarySortKey(int16_t key) { m_secondaryKey = key; }

private:
    void AppendOwned(CMOXEvent* event);

    int16_t m_sortOrder = kAscending;
    int16_t m_primaryKey = kKeyVersion;
    int16_t m_secondaryKey = kKeyTimestamp;
};

// Reads an int16 type and an event of that type's class; null (nothing
// kept) when the buffer ran out inside the event. Shared by the list, the
// containers and the rollback events.
CMOXEvent* MOXReadTypedEvent(CZQReqBuffer& buffer, int16_t type);
// Reads a date-time; false only when the buffer ran out (a value out of
// range reads as unset and counts as read).
bool MOXReadDateTime(CZQReqBuffer& buffer, CVRBaseDateTime& value);
