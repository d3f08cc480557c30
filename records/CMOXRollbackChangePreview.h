// The rollback preview of a committed changelist: one record per changelist
// event saying whether and how it can be rolled back (resolution), the
// preview or outcome status, the reason flags, and where the item lives now;
// and the owning list the rollback replies carry.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/LArray.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;
class CMOXChangelistEvent;

// Wire form: i16 event presence (only 1 means an event follows), i16 event
// type and the event's own form when present, i16 resolution, i16 status,
// i16 reason flags, branch, repository, item name, current version, i16 file
// type.
class CMOXRollbackChangePreview {
public:
    // Status codes.
    static constexpr int16_t kStatusPreviewOk = 0, kStatusWarning = 1, kStatusError = 2, kStatusSuccess = 3;
    // Resolutions 9 and 10 roll a checked-in file's change back, or the file
    // back to the version before the change; 11 none available.
    static constexpr int16_t kResolutionRollbackChange = 9, kResolutionRollbackToVersion = 10,
                             kResolutionNone = 11;
    // Reason flags.
    static constexpr uint16_t kReasonAlreadyRolledBack = 0x1, kReasonDestroyed = 0x2, kReasonNameDiffers = 0x4,
                              kReasonRepositoryDiffers = 0x8, kReasonNeedsMerge = 0x10,
                              kReasonRepositoryNotEmpty = 0x20, kReasonNotFound = 0x40,
                              kReasonNotLatestVersion = 0x80, kReasonRemoved = 0x100, kReasonNoLongerRemoved = 0x200,
                              kReasonBinary = 0x400, kReasonNewFile = 0x800, kReasonLocked = 0x1000;
    // Bytes of a record without an event and with empty texts.
    static constexpr uint32_t kMinWireSize = 2 + 2 * 3 + 4 * 4 + 2;

    CMOXRollbackChangePreview();
    CMOXRollbackChangePreview(const CMOXRollbackChangePreview&) = delete;
    CMOXRollbackChangePreview& operator=(const CMOXRollbackChangePreview&) = delete;
    virtual ~CMOXRollbackChangePreview();

    // Stores a deep copy of event (null clears it).
    void SetChangelistEvent(const CMOXChangelistEvent* event);
    const CMOXChangelistEvent* GetChangelistEvent() const { return m_event.get(); }

    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // False when the event's type is unknown: the record then keeps no event
    // and its other fields as they were, and the rest of it is not read.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    // A deep copy through the wire form; the caller owns it.
    CMOXRollbackChangePreview* Clone() const;

    // The event's record id; 0xFFFFFFFF without an event.
    uint32_t GetChangelistEventID() const;
    // The id of the event that resolved an earlier rollback; 0xFFFFFFFF
    // without an event.
    uint32_t GetRollbackResolutionEventID() const;
    // The version the event produced; empty without an event.
    const CZQString& GetChangelistEventVersion() const;

    int16_t m_resolution = 0;
    int16_t m_status = 0;
    uint16_t m_reasonFlags = 0;
    CZQString m_branch;
    CZQString m_repository;
    CZQString m_itemName;
    CZQString m_currentVersion;
    int16_t m_fileType = 0;

private:
    std::unique_ptr<CMOXChangelistEvent> m_event;
};

// Owning list of preview records (pointer items, 1-based, in the order added
// or read).
class CMOXRollbackChangePreviewList : public LList {
public:
    CMOXRollbackChangePreviewList() = default;
    CMOXRollbackChangePreviewList(const CMOXRollbackChangePreviewList&) = delete;
    CMOXRollbackChangePreviewList& operator=(const CMOXRollbackChangePreviewList&) = delete;
    ~CMOXRollbackChangePreviewList() override;

    // Takes the record; null is refused (false).
    bool AddPreview(CMOXRollbackChangePreview* preview);
    // 1-based; null out of range. The list keeps ownership.
    CMOXRollbackChangePreview* FetchPreviewAt(uint32_t index) const;
    void EmptyListAndDeleteContents();

    // u32 count, then each record.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // Appends the records read; false at the first record that does not read
    // (it is dropped, those before it stay).
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
};
