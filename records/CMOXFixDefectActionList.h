// The issue-link lists a changelist carries: pending fix actions on tracker
// items and attachments to issues of an external tracker. Only the list forms
// live in the core; the desktop client supplies the element records (their
// members and wire forms), so the core reads and writes empty lists only and
// reports a list that holds elements it cannot read as a failed read.
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"

class CZQReqBuffer;

// A pending fix action; its content belongs to the desktop client.
class CMOXFixDefectAction {
public:
    virtual ~CMOXFixDefectAction();
    // The core knows no members: writing and reading fail.
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
};

// Owning list of fix actions, 1-based.
class CMOXFixDefectActionList : public LList {
public:
    // Makes the empty action that a read fills; the desktop client installs
    // one for its full action record. Without one the core's empty action is used.
    using ActionFactory = CMOXFixDefectAction* (*)();
    static void SetActionFactory(ActionFactory factory);

    CMOXFixDefectActionList();
    CMOXFixDefectActionList(const CMOXFixDefectActionList&) = delete;
    CMOXFixDefectActionList& operator=(const CMOXFixDefectActionList&) = delete;
    ~CMOXFixDefectActionList() override;

    // Appends and takes ownership; false for null.
    bool AddFixDefectAction(CMOXFixDefectAction* action);
    CMOXFixDefectAction* GetFixDefectAction(uint32_t index) const;

    // i32 count, then the actions.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // Writes -1 for a null list.
    static bool WriteMembersToReqBuffer(const CMOXFixDefectActionList* list, CZQReqBuffer& buffer);
    // Count -1 gives false; otherwise the actions are read and appended. A
    // count the core cannot read (any action) gives false and appends nothing.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    void EmptyListAndDeleteContents();
};

// An attachment to an external issue; its content belongs to the desktop client.
class CMOXExternalIssueAttachment {
public:
    virtual ~CMOXExternalIssueAttachment();
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    virtual bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
};

// Owning list of external issue attachments, 1-based.
class CMOXExternalIssueAttachmentList : public LList {
public:
    // As for the fix actions: the desktop client installs its full record.
    using AttachmentFactory = CMOXExternalIssueAttachment* (*)();
    static void SetAttachmentFactory(AttachmentFactory factory);

    CMOXExternalIssueAttachmentList();
    CMOXExternalIssueAttachmentList(const CMOXExternalIssueAttachmentList&) = delete;
    CMOXExternalIssueAttachmentList& operator=(const CMOXExternalIssueAttachmentList&) = delete;
    ~CMOXExternalIssueAttachmentList() override;

    bool AddIssueAttachmentToList(CMOXExternalIssueAttachment* attachment);
    CMOXExternalIssueAttachment* FetchIssueAttachmentAtNonConst(uint32_t index);

    // u32 count, then the attachments.
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    // Reads the count and, when not 0, that many attachments; false when
    // they cannot be read.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);
    void EmptyListAndDeleteContents();
};
