// Workflow events of items (the general record and the issue tracker's one
// with its item kind), and the column records of object and issue lists.
#pragma once

#include <cstdint>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CCustomValue.h"
#include "foundation/records/CFileAttachment.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/text/CZQString.h"

class CVREvent : public CItemWithDBRecordId, public CItemWithFakeRecordID {
public:
    CVREvent();
    CVREvent(const CVREvent&) = delete;
    CVREvent& operator=(const CVREvent&) = delete;
    ~CVREvent() override;

    // The full form (default options).
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    // Always the full form; empties the attachments first, appends custom values.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    // With the export flag: text with LF line ends, two members left out,
    // assigned users sorted, attachments in their compact form.
    virtual bool WriteMembersToReqBuffer(CZQReqBuffer& buffer, const CZQFieldDefMgrSerializationOptions& options) const;
    virtual CVREvent* Clone() const = 0;
    virtual bool RemoveUserFromEvent(uint32_t oldUserID, uint32_t newUserID);

    uint32_t GetIDOfThisEvent() const { return IsNewDBRecordID() ? m_tempEventID : m_recordID; }
    void ClearAssignedUserList() { m_assignedUsers.Clear(); }

    uint32_t GetEventEnteredByFieldID() const { return FieldID(1); }
    uint32_t GetEventDateFieldID() const { return FieldID(2); }
    uint32_t GetEventNotesFieldID() const { return FieldID(3); }
    uint32_t GetEventTimeSpentFieldID() const { return FieldID(4); }
    uint32_t GetEventResultingStateFieldID() const { return FieldID(5); }
    uint32_t GetEventAssignedToFieldID() const { return FieldID(6); }
    uint32_t GetEventReleaseNotesVersionFieldID() const { return FieldID(7); }
    uint32_t GetEventMarkSuspectFieldID() const { return FieldID(8); }
    uint32_t GetEventVersionFieldID() const { return FieldID(9); }

    // Members in wire order after the two bases.
    uint32_t m_firstID = 0xFFFFFFFFu;
    uint32_t m_eventTypeID = 0xFFFFFFFFu;
    uint32_t m_enteredByUserID = 0xFFFFFFFFu;
    CVRDateTime m_eventDateTime;
    CZQString m_eventText;
    short m_short1 = 0;
    double m_real1 = -1.0;
    int32_t m_int1 = 0;
    uint32_t m_tempEventID = 0xFFFFFFFFu;
    CZQString m_text2;
    short m_short2 = 0;
    uint32_t m_secondID = 0xFFFFFFFFu;
    double m_real2 = -1.0;
    bool m_flag1 = false;
    uint32_t m_secondUserID = 0;
    short m_short3 = 2;
    CAdvDynamicArray m_assignedUsers{4};
    CCustomValueList m_customValues;
    CFileAttachmentList m_attachments{true};
    bool m_flag2 = false;

protected:
    uint32_t FieldID(uint32_t n) const { return m_eventTypeID * 65536u + n; }
};

// A workflow event of an issue-tracker item, with the item's kind.
class CZQEvent : public CVREvent {
public:
    CZQEvent();

    bool IsNewDBRecordID() const override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer, const CZQFieldDefMgrSerializationOptions& options) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    CVREvent* Clone() const override;

    uint32_t m_itemKind = 0xFFFFFFFFu;
};

// A status column of an object list: a value and a sorted set of ids.
class CObjectStatusColumn {
public:
    CObjectStatusColumn();
    CObjectStatusColumn(const CObjectStatusColumn& other);
    CObjectStatusColumn& operator=(const CObjectStatusColumn& other);
    virtual ~CObjectStatusColumn();

    virtual bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    virtual bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    uint32_t m_value = 0;
    CAdvDynamicArray m_ids{4};
};

// A status column of an issue list.
class CZQDefectStatusColumn {
public:
    virtual ~CZQDefectStatusColumn();
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    uint32_t m_value = 0;
    CAdvDynamicArray m_ids{4};
};

// A custom-field column of an issue list.
class CZQCustomFieldColumn {
public:
    virtual ~CZQCustomFieldColumn();
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadFromReqBuffer(CZQReqBuffer& buffer);

    uint32_t m_value = 0;
    int32_t m_signedValue = 0;
    CZQString m_text;
};
