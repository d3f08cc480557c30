// Detach actions: one link between a changelist and an issue-tracker item
// that the user removed, named by the item's table code and record id and
// the tracker connection of the link. The list keeps the order of adding.
#pragma once

#include <cstdint>

#include "records/CMOXZQDatabaseConfiguration.h"
#include "records/MOXOwnedRowArray.h"
#include "foundation/text/CZQString.h"

class CZQReqBuffer;

class CMOXDetachAction {
public:
    static constexpr uint32_t kDefectTable = 0x64666374u;  // 'dfct'

    CMOXDetachAction() = default;
    CMOXDetachAction(uint32_t changelistID, int32_t recordID) : m_recordID(recordID), m_changelistID(changelistID) {}
    CMOXDetachAction(const CMOXDetachAction&) = default;
    CMOXDetachAction& operator=(const CMOXDetachAction&) = default;
    virtual ~CMOXDetachAction() = default;

    // u32 table code, i32 record id, i32 item number, the connection's members,
    // mainline, u32 changelist id.
    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);

    uint32_t m_tableCode = kDefectTable;
    int32_t m_recordID = 0;
    int32_t m_itemNumber = 0;
    CMOXZQDatabaseConfiguration m_connection;
    CZQString m_mainline;
    uint32_t m_changelistID = 0;
};

// Owning, 1-based. Wire form: i32 count (-1 for no list), then the actions.
class CMOXDetachActionList : public MOXOwnedRowArray<CMOXDetachAction> {
public:
    // False, adding nothing, for null.
    bool AddDetachActionToList(CMOXDetachAction* action) { return AppendRow(action); }
    // Appends a copy of every action of other.
    bool AddDetachActionListToList(const CMOXDetachActionList& other);
    CMOXDetachAction* GetDetachAction(uint32_t index) const { return RowAt(index); }

    bool WriteMembersToReqBuffer(CZQReqBuffer& buffer) const;
    // Writes -1 for a null list.
    static bool WriteMembersToReqBuffer(const CMOXDetachActionList* list, CZQReqBuffer& buffer);
    // Count -1 gives false and reads nothing more; otherwise appends the
    // actions read. False when the actions are cut short.
    bool ReadMembersFromReqBuffer(CZQReqBuffer& buffer);
    // Makes target a copy of this list; nothing when target is this list.
    void Clone(CMOXDetachActionList& target) const;
    void EmptyListAndDeleteContents() { DeleteRows(); }
};
