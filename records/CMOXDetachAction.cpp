#include "records/CMOXDetachAction.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "records/MOXRecordCopy.h"

bool CMOXDetachAction::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_tableCode);
    buffer += static_cast<int>(m_recordID);
    buffer += static_cast<int>(m_itemNumber);
    bool ok = m_connection.WriteMembersToReqBuffer(buffer);
    buffer += m_mainline;
    buffer += static_cast<unsigned int>(m_changelistID);
    return ok;
}

bool CMOXDetachAction::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int u = 0;
    int i = 0;
    bool ok = buffer.GetDetail(&u);
    m_tableCode = u;
    ok = ok && buffer.GetDetail(&i);
    m_recordID = i;
    ok = ok && buffer.GetDetail(&i);
    m_itemNumber = i;
    ok = ok && m_connection.ReadMembersFromReqBuffer(buffer);
    ok = ok && buffer.GetDetail(m_mainline);
    ok = ok && buffer.GetDetail(&u);
    if (ok) m_changelistID = u;
    return ok;
}

bool CMOXDetachActionList::AddDetachActionListToList(const CMOXDetachActionList& other) {
    EnsureSpaceForAdditionalItems(other.GetCount());
    bool ok = true;
    for (uint32_t i = 1; i <= other.GetCount(); ++i)
        if (const CMOXDetachAction* a = other.GetDetachAction(i)) ok = AppendRow(new CMOXDetachAction(*a)) && ok;
    return ok;
}

bool CMOXDetachActionList::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(GetCount());
    return MOXWire::WriteEachItem(buffer, *this, &CMOXDetachActionList::GetDetachAction);
}

bool CMOXDetachActionList::WriteMembersToReqBuffer(const CMOXDetachActionList* list, CZQReqBuffer& buffer) {
    if (list == nullptr) {
        buffer += -1;
        return true;
    }
    return list->WriteMembersToReqBuffer(buffer);
}

bool CMOXDetachActionList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    return ReadRows(buffer, static_cast<uint32_t>(count), MOXRecordCopy::MinMembersSize<CMOXDetachAction>());
}

void CMOXDetachActionList::Clone(CMOXDetachActionList& target) const {
    if (&target == this) return;
    target.EmptyListAndDeleteContents();
    CZQReqBuffer scratch;
    WriteMembersToReqBuffer(scratch);
    scratch.ResetCursor();
    target.ReadMembersFromReqBuffer(scratch);
}
