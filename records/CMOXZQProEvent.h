// The tracker's workflow event as the server describes it for the attach
// dialog: the event's values (CMOXZQProEvent) with their custom values, the
// event's fields (CMOXZQProFieldDefinition), and the whole description with
// the field security and the choices the form offers
// (CMOXZQProEventWithDisplayInfo). Readers clear first, read the fixed wire
// order, and answer false for a record cut short; list counts are bounded by
// the bytes that remain.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/records/CZQDropdownData.h"
#include "foundation/text/CZQString.h"

class CFieldSecurityList;
class CZQEvent;

// Record base, u32 custom field id, text.
class CMOXZQProCustomValue : public CItemWithDBRecordId {
public:
    static constexpr uint32_t kMinWireSize = kBaseWireSize + 4 + 4;
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_customFieldID = 0xFFFFFFFFu;
    CZQString m_text;
};

// Kept sorted by record id; u32 count, then the values.
class CMOXZQProCustomValueList : public CItemWithDBRecordIdList {
public:
    CItemWithDBRecordId* CreateNewItem() override { return new CMOXZQProCustomValue(); }
    // False (the list emptied) for a count the bytes cannot hold or a value cut short.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;
    const CMOXZQProCustomValue* FetchValueAt(uint32_t index) const {
        return static_cast<const CMOXZQProCustomValue*>(GetRecordAt(index));
    }
};

class CMOXZQProEvent : public CItemWithDBRecordId {
public:
    CMOXZQProEvent() = default;
    CMOXZQProEvent(const CMOXZQProEvent&) = delete;
    CMOXZQProEvent& operator=(const CMOXZQProEvent&) = delete;

    // Back to the defaults: custom values deleted, choices emptied.
    void MyClear();
    // Record base, u32 owner number, event type id, entered by, date,
    // notes, version, assigned-to ids, f64 time spent, u32 resulting state,
    // custom values, choices.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;
    // Into the tracker's event form: type, entered by, date, notes (cut
    // after 65,535 characters), version, a copy of the assignees, time
    // spent, resulting state, and each custom value added as a new value
    // (its text as HTML) to those the form holds. Owner number and choices
    // stay behind.
    void CopyTo(CZQEvent& form) const;
    // Cleared, then filled from the tracker's event form: the owner number
    // given, type, entered by, date, notes, version, the assignees
    // appended, time spent, resulting state, and a new value per custom
    // value (its record and field ids, its text plain). The form's record
    // id is not taken.
    void SetFrom(uint32_t ownerNumber, const CZQEvent& form);

    uint32_t m_ownerNumber = 0;
    uint32_t m_eventTypeID = 0xFFFFFFFFu;
    uint32_t m_enteredBy = 0xFFFFFFFFu;
    CVRDateTime m_date;
    CZQString m_notes;
    CZQString m_version;
    CAdvDynamicArray m_assignedTo{4};
    double m_timeSpent = 0;  // negative: not entered
    uint32_t m_resultingState = 0xFFFFFFFFu;
    CMOXZQProCustomValueList m_customValues;
    CZQDropdownData m_choices;
};

// One field of the event form. Fields 1 to 16 travel in declaration order,
// then the line count, then the fifth number.
class CMOXZQProFieldDefinition : public CItemWithDBRecordId {
public:
    static constexpr uint32_t kMinWireSize = kBaseWireSize + 4 + 4 + 2 + 2 + 4 + 4 + 3 * 4 + 4 + 4 + 3 + 4 + 4 + 4;
    // Bit of m_flags: several values may be chosen.
    static constexpr uint32_t kFlagMultipleValues = 4;

    void MyClear();
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const override;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer) override;

    uint32_t m_firstNumber = 0;
    uint32_t m_secondNumber = 0;
    int16_t m_fieldID = 0;  // 1-9 the event's own fields; custom fields 300-3000 and 32668-32767
    int16_t m_fieldType = -1;
    uint32_t m_displayFormat = 0;  // 3 date with time, 5 multi-line text
    uint32_t m_flags = 0;
    CZQString m_shortName;
    CZQString m_secondText;
    CZQString m_thirdText;
    int32_t m_maximumLength = 0;
    uint32_t m_position = 0;
    bool m_shown = true;
    bool m_required = false;
    bool m_thirdFlag = true;
    uint32_t m_fourthNumber = 0xFFFFFFFCu;
    uint32_t m_fifthNumber = 0xFFFFFFFFu;
    uint32_t m_lineCount = 0;
};

// Kept sorted by record id; u32 list value, u32 count, then the definitions.
class CMOXZQProFieldDefinitionList : public CItemWithDBRecordIdList {
public:
    static constexpr int16_t kCustomFieldsNotSetBaseFieldID = 32767;

    CItemWithDBRecordId* CreateNewItem() override { return new CMOXZQProFieldDefinition(); }
    bool WriteToReqBuffer(CZQReqBuffer& buffer) const override;
    // Deletes the definitions first; false (the list emptied) for a count the
    // bytes cannot hold or a definition cut short.
    bool ReadFromReqBuffer(CZQReqBuffer& buffer) override;

    const CMOXZQProFieldDefinition* FetchFieldDefinitionAt(uint32_t index) const {
        return static_cast<const CMOXZQProFieldDefinition*>(GetRecordAt(index));
    }
    const CMOXZQProFieldDefinition* FetchFieldDefinitionByFieldID(int16_t id) const;
    const CMOXZQProFieldDefinition* FetchFieldDefinitionByPosition(uint32_t position) const;
    const CMOXZQProFieldDefinition* FetchFieldDefinitionByShortName(const CZQString& name) const;
    // The definitions of custom fields (ids 300-3000 and 32668-32767).
    uint32_t GetCustomFieldsCount() const;

    uint32_t m_value = 0;
};

class CMOXZQProEventWithDisplayInfo {
public:
    CMOXZQProEventWithDisplayInfo();
    // Copies go through the wire form; each has its own field security list.
    CMOXZQProEventWithDisplayInfo(const CMOXZQProEventWithDisplayInfo& other);
    CMOXZQProEventWithDisplayInfo& operator=(const CMOXZQProEventWithDisplayInfo& other);
    virtual ~CMOXZQProEventWithDisplayInfo();

    // Event id, name, event, field definitions, i32 presence and the field
    // security list (its sub-type part left out when generalOnly), user
    // choices, i16 assignment mode, u8 time spent shown, u8 version shown,
    // version and state choices, text, the two user and customer lists, u8
    // versions typed.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer, bool generalOnly) const;
    // Always the full form. A present list is read into the held one (made
    // when there is none); an absent one deletes it.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    uint32_t m_eventID = 0;
    CZQString m_eventName;
    CMOXZQProEvent m_event;
    CMOXZQProFieldDefinitionList m_fieldDefinitions;
    std::unique_ptr<CFieldSecurityList> m_fieldSecurity;
    CZQDropdownData m_userChoices;
    int16_t m_assignmentMode = 2;  // 1 shows the assigned-to field
    bool m_timeSpentShown = false;
    bool m_versionShown = false;
    CZQDropdownData m_versionChoices;
    CZQDropdownData m_stateChoices;  // the field is shown with two or more
    CZQDropdownData m_firstUserList;
    CZQDropdownData m_firstCustomerList;
    CZQDropdownData m_secondUserList;
    CZQDropdownData m_secondCustomerList;
    CZQString m_text;
    bool m_versionsTyped = false;
};

// A workflow event with the two values the server sends with it: the
// version number (0x80000 or more: dates are shown with a time) and whether
// the event keeps its preset date. Owns its event. Memory only.
class CMOXZQProEventWithDisplayInfoPlus {
public:
    CMOXZQProEventWithDisplayInfoPlus() = default;
    CMOXZQProEventWithDisplayInfoPlus(CMOXZQProEventWithDisplayInfo* event, uint32_t versionNumber, bool keepEventDate)
        : m_event(event), m_versionNumber(versionNumber), m_keepEventDate(keepEventDate) {}
    CMOXZQProEventWithDisplayInfoPlus(const CMOXZQProEventWithDisplayInfoPlus&) = delete;
    CMOXZQProEventWithDisplayInfoPlus& operator=(const CMOXZQProEventWithDisplayInfoPlus&) = delete;
    virtual ~CMOXZQProEventWithDisplayInfoPlus() = default;

    std::unique_ptr<CMOXZQProEventWithDisplayInfo> m_event;
    uint32_t m_versionNumber = 0;
    bool m_keepEventDate = false;
};
