#include "records/CMOXFixDefectActionList.h"

#include "foundation/wire/CZQReqBuffer.h"
#include "records/MOXRecordCopy.h"

using MOXWire::ReadFlag;
using MOXWire::ReadI32;
using MOXWire::ReadShortPresence;
using MOXWire::ReadU32;

namespace {

// Writes -1 for a null list, else the list.
template <class List>
bool WriteListOrNone(const List* list, CZQReqBuffer& buffer) {
    if (list == nullptr) {
        buffer += -1;
        return true;
    }
    return list->WriteMembersToReqBuffer(buffer);
}

// Reads an i32 count into count; false for -1 (no list).
bool ReadListCount(CZQReqBuffer& buffer, int& count) { return buffer.GetDetail(&count) && count != -1; }

template <class List>
void CloneThroughBuffer(const List& source, List& target) {
    if (&target == &source) return;
    target.EmptyListAndDeleteContents();
    CZQReqBuffer scratch;
    source.WriteMembersToReqBuffer(scratch);
    scratch.ResetCursor();
    target.ReadMembersFromReqBuffer(scratch);
}

}  // namespace

// ---------------------------------------------------------------------------
// CMOXFixDefectAction

CMOXFixDefectAction& CMOXFixDefectAction::operator=(const CMOXFixDefectAction& other) {
    if (&other != this) MOXRecordCopy::CopyMembers(other, *this);
    return *this;
}

bool CMOXFixDefectAction::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemRecordID);
    buffer += static_cast<int>(m_itemNumber);
    bool ok = m_connection.WriteMembersToReqBuffer(buffer);
    buffer += m_firstText;
    buffer += m_secondText;
    buffer += static_cast<short>(m_event ? 1 : 0);
    if (m_event) ok = m_event->WriteMembersToReqBuffer(buffer) && ok;
    buffer += static_cast<unsigned int>(m_trailingValue);
    return ok;
}

bool CMOXFixDefectAction::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool present = false;
    bool ok = ReadI32(buffer, m_itemRecordID) && ReadI32(buffer, m_itemNumber) &&
              m_connection.ReadMembersFromReqBuffer(buffer) && buffer.GetDetail(m_firstText) &&
              buffer.GetDetail(m_secondText) && ReadShortPresence(buffer, present);
    if (!ok) return false;
    if (!present) {
        m_event.reset();
    } else {
        if (!m_event) m_event = std::make_unique<CZQEvent>();
        if (!m_event->ReadMembersFromReqBuffer(buffer)) return false;
    }
    return ReadU32(buffer, m_trailingValue);
}

// ---------------------------------------------------------------------------
// CMOXFixDefectActionList

template <class Match>
uint32_t CMOXFixDefectActionList::IndexOf(Match match) const {
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CMOXFixDefectAction* a = RowAt(i); a != nullptr && match(*a)) return i;
    return 0;
}

CMOXFixDefectAction* CMOXFixDefectActionList::GetFixDefectAction(const CZQString& connectionName,
                                                                 int32_t itemNumber) const {
    return RowAt(IndexOf([&](const CMOXFixDefectAction& a) {
        return a.m_itemNumber == itemNumber && a.m_connection.GetConnectionName() == connectionName;
    }));
}

CMOXFixDefectAction* CMOXFixDefectActionList::GetFixDefectAction(const uint32_t& connectionID,
                                                                 int32_t itemNumber) const {
    return RowAt(IndexOf([&](const CMOXFixDefectAction& a) {
        return a.m_itemNumber == itemNumber && a.m_connection.GetDBRecordID() == connectionID;
    }));
}

CMOXFixDefectAction* CMOXFixDefectActionList::RemoveFixDefectAction(const CZQString& connectionName,
                                                                    int32_t itemNumber) {
    const uint32_t index = IndexOf([&](const CMOXFixDefectAction& a) {
        return a.m_itemNumber == itemNumber && a.m_connection.GetConnectionName() == connectionName;
    });
    CMOXFixDefectAction* a = RowAt(index);
    if (a != nullptr) RemoveItemsAt(1, index);
    return a;
}

CMOXFixDefectAction* CMOXFixDefectActionList::RemoveFixDefectAction(const uint32_t& connectionID, int32_t itemNumber) {
    const uint32_t index = IndexOf([&](const CMOXFixDefectAction& a) {
        return a.m_itemNumber == itemNumber && a.m_connection.GetDBRecordID() == connectionID;
    });
    CMOXFixDefectAction* a = RowAt(index);
    if (a != nullptr) RemoveItemsAt(1, index);
    return a;
}

bool CMOXFixDefectActionList::AddFixDefectActionListToList(const CMOXFixDefectActionList& other) {
    bool ok = true;
    for (uint32_t i = 1; i <= other.GetCount(); ++i)
        if (const CMOXFixDefectAction* a = other.RowAt(i)) ok = AppendRow(new CMOXFixDefectAction(*a)) && ok;
    return ok;
}

void CMOXFixDefectActionList::Clone(CMOXFixDefectActionList& target) const { CloneThroughBuffer(*this, target); }

bool CMOXFixDefectActionList::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(GetCount());
    return MOXWire::WriteEachItem(buffer, *this,
                                  static_cast<CMOXFixDefectAction* (CMOXFixDefectActionList::*)(uint32_t) const>(
                                      &CMOXFixDefectActionList::GetFixDefectAction));
}

bool CMOXFixDefectActionList::WriteMembersToReqBuffer(const CMOXFixDefectActionList* list, CZQReqBuffer& buffer) {
    return WriteListOrNone(list, buffer);
}

bool CMOXFixDefectActionList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!ReadListCount(buffer, count)) return false;
    return count <= 0 || ReadRows(buffer, static_cast<uint32_t>(count), MOXRecordCopy::MinMembersSize<CMOXFixDefectAction>());
}

// ---------------------------------------------------------------------------
// CMOXFixDefectAllowed

CMOXFixDefectAllowed& CMOXFixDefectAllowed::operator=(const CMOXFixDefectAllowed& other) {
    if (&other != this) MOXRecordCopy::CopyMembers(other, *this);
    return *this;
}

bool CMOXFixDefectAllowed::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemNumber);
    buffer += m_connectionName;
    buffer += static_cast<unsigned char>(m_allowed ? 1 : 0);
    buffer += m_earliestDate;
    buffer += m_latestDate;
    buffer += static_cast<short>(m_fieldDropdowns ? 1 : 0);
    return !m_fieldDropdowns || m_fieldDropdowns->WriteToReqBuffer(buffer);
}

bool CMOXFixDefectAllowed::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool present = false;
    if (!(ReadI32(buffer, m_itemNumber) && buffer.GetDetail(m_connectionName) && ReadFlag(buffer, m_allowed) &&
          buffer.GetDetail(m_earliestDate) && buffer.GetDetail(m_latestDate) && ReadShortPresence(buffer, present)))
        return false;
    if (!present) {
        m_fieldDropdowns.reset();
        return true;
    }
    if (!m_fieldDropdowns) m_fieldDropdowns = std::make_unique<CListOfFieldDropdownList>();
    return m_fieldDropdowns->ReadMembersFromReqBuffer(buffer);
}

// ---------------------------------------------------------------------------
// CMOXFixDefectAllowedList

uint32_t CMOXFixDefectAllowedList::IndexOf(const CZQString& connectionName, long itemNumber) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXFixDefectAllowed* a = RowAt(i);
        if (a != nullptr && static_cast<long>(a->m_itemNumber) == itemNumber && a->m_connectionName == connectionName)
            return i;
    }
    return 0;
}

bool CMOXFixDefectAllowedList::IsFixDefectAllowed(const CZQString& connectionName, long itemNumber) const {
    const CMOXFixDefectAllowed* a = GetFixDefectAllowed(connectionName, itemNumber);
    return a != nullptr && a->m_allowed;
}

CMOXFixDefectAllowed* CMOXFixDefectAllowedList::GetFixDefectAllowed(const CZQString& connectionName,
                                                                    long itemNumber) const {
    return RowAt(IndexOf(connectionName, itemNumber));
}

CMOXFixDefectAllowed* CMOXFixDefectAllowedList::RemoveFixDefectAllowed(const CZQString& connectionName,
                                                                       long itemNumber) {
    const uint32_t index = IndexOf(connectionName, itemNumber);
    CMOXFixDefectAllowed* a = RowAt(index);
    if (a != nullptr) RemoveItemsAt(1, index);
    return a;
}

void CMOXFixDefectAllowedList::Clone(CMOXFixDefectAllowedList& target) const { CloneThroughBuffer(*this, target); }

bool CMOXFixDefectAllowedList::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(GetCount());
    return MOXWire::WriteEachItem(buffer, *this,
                                  static_cast<CMOXFixDefectAllowed* (CMOXFixDefectAllowedList::*)(uint32_t) const>(
                                      &CMOXFixDefectAllowedList::GetFixDefectAllowed));
}

bool CMOXFixDefectAllowedList::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!ReadListCount(buffer, count)) return false;
    return count <= 0 ||
           ReadRows(buffer, static_cast<uint32_t>(count), MOXRecordCopy::MinMembersSize<CMOXFixDefectAllowed>());
}
