// Pending fixes on issue-tracker items and the tracker's answers on whether a
// fix may be entered. A fix action names the item (record id, number,
// connection) and holds the workflow event to enter; a fix permission says
// whether the event is allowed and within which dates. Both lists own their
// elements, keep the order of adding, and travel as an i32 count (-1 for no
// list) followed by the elements. Records copy through a request buffer.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/records/CListOfFieldDropdownList.h"
#include "foundation/records/CVREvent.h"
#include "foundation/text/CZQString.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/MOXOwnedRowArray.h"

class CZQReqBuffer;

class CMOXFixDefectAction {
public:
    CMOXFixDefectAction() = default;
    CMOXFixDefectAction(const CMOXFixDefectAction& other) { *this = other; }
    CMOXFixDefectAction& operator=(const CMOXFixDefectAction& other);
    virtual ~CMOXFixDefectAction() = default;

    // i32 item record id, i32 item number, the connection's members, two
    // texts, i16 event presence, the event's members when present, u32 trailing value.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // An event presence of 0 deletes a held event.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    uint32_t m_trailingValue = 0xFFFFFFFFu;
    int32_t m_itemRecordID = 0;
    int32_t m_itemNumber = 0;
    CMOXZQDatabaseConfiguration m_connection;
    std::unique_ptr<CZQEvent> m_event;
    CZQString m_firstText;
    CZQString m_secondText;
};

class CMOXFixDefectActionList : public MOXOwnedRowArray<CMOXFixDefectAction> {
public:
    // False, adding nothing, for null; else appends and takes ownership.
    bool AddFixDefectActionToList(CMOXFixDefectAction* action) { return AppendRow(action); }
    CMOXFixDefectAction* GetFixDefectAction(uint32_t index) const { return RowAt(index); }
    // The first action for that item number whose connection has that name
    // (byte for byte), or that record id; null when none.
    CMOXFixDefectAction* GetFixDefectAction(const CZQString& connectionName, int32_t itemNumber) const;
    CMOXFixDefectAction* GetFixDefectAction(const uint32_t& connectionID, int32_t itemNumber) const;
    // Take the first match out of the list without deleting it; the caller owns it.
    CMOXFixDefectAction* RemoveFixDefectAction(const CZQString& connectionName, int32_t itemNumber);
    CMOXFixDefectAction* RemoveFixDefectAction(const uint32_t& connectionID, int32_t itemNumber);
    // Appends a copy of every action of other; true when each was added.
    bool AddFixDefectActionListToList(const CMOXFixDefectActionList& other);
    // Makes target a copy of this list; nothing when target is this list.
    void Clone(CMOXFixDefectActionList& target) const;
    void EmptyListAndDeleteContents() { DeleteRows(); }

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // Writes -1 for a null list.
    static bool WriteMembersToReqBuffer(const CMOXFixDefectActionList* list, CZQReqBuffer& buffer);
    // Count -1 gives false, the list unchanged; otherwise the actions read are
    // appended. False when they are cut short.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

private:
    template <class Match>
    uint32_t IndexOf(Match match) const;
};

class CMOXFixDefectAllowed {
public:
    CMOXFixDefectAllowed() = default;
    CMOXFixDefectAllowed(const CMOXFixDefectAllowed& other) { *this = other; }
    CMOXFixDefectAllowed& operator=(const CMOXFixDefectAllowed& other);
    virtual ~CMOXFixDefectAllowed() = default;

    // i32 item number, connection name, u8 allowed, two date-times, i16
    // dropdown presence, the dropdown lists when present.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    int32_t m_itemNumber = 0;
    CZQString m_connectionName;
    bool m_allowed = false;
    CVRDate m_earliestDate;
    CVRDate m_latestDate;
    std::unique_ptr<CListOfFieldDropdownList> m_fieldDropdowns;
};

class CMOXFixDefectAllowedList : public MOXOwnedRowArray<CMOXFixDefectAllowed> {
public:
    bool AddFixDefectAllowedToList(CMOXFixDefectAllowed* allowed) { return AppendRow(allowed); }
    CMOXFixDefectAllowed* GetFixDefectAllowed(uint32_t index) const { return RowAt(index); }
    // Keyed by connection name (byte for byte) and item number; first match.
    bool IsFixDefectAllowed(const CZQString& connectionName, long itemNumber) const;
    CMOXFixDefectAllowed* GetFixDefectAllowed(const CZQString& connectionName, long itemNumber) const;
    // Takes the first match out without deleting it; the caller owns it.
    CMOXFixDefectAllowed* RemoveFixDefectAllowed(const CZQString& connectionName, long itemNumber);
    void Clone(CMOXFixDefectAllowedList& target) const;
    void EmptyListAndDeleteContents() { DeleteRows(); }

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

private:
    uint32_t IndexOf(const CZQString& connectionName, long itemNumber) const;
};
