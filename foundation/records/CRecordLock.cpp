/*
 * Keeps track of who holds which record for editing, and moves that information through request
 * buffers. A lock carries its identifiers and the time it was set; the list owns the lock pointers
 * put into it, so taking one out also deletes it. Lookups are linear scans over 1-based positions
 * that skip null entries. Writing and reading must keep the same field order, because copying a
 * lock also goes through a buffer.
 */
#include "foundation/records/CRecordLock.h"

#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/records/RecordListUtils.h"
#include "foundation/richtext/CCorvaneRecordIdentifier.h"
#include "foundation/wire/CZQReqBuffer.h"

CRecordLock::CRecordLock() = default;

CRecordLock::CRecordLock(uint32_t recordID, uint32_t entityType, uint32_t holder, uint32_t sessionID) {
    SetLockInfo(recordID, entityType, holder, sessionID);
}

// Each call stamps a fresh time, so reusing a lock object for new values also restarts its lock
// time.
void CRecordLock::SetLockInfo(uint32_t recordID, uint32_t entityType, uint32_t holder, uint32_t sessionID) {
    m_recordID = recordID;
    m_entityType = entityType;
    m_holder = holder;
    m_sessionID = sessionID;
    m_lockTime.SetWithCurrentDateTime();
}

bool CRecordLock::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_recordID);
    buffer += static_cast<unsigned int>(m_entityType);
    buffer += static_cast<unsigned int>(m_holder);
    buffer += static_cast<unsigned int>(m_sessionID);
    buffer += m_lockTime;
    return true;
}

bool CRecordLock::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int v[4] = {0, 0, 0, 0};
    bool ok = true;
    // The call stands before "&& ok" so that a failed read does not short-circuit the later ones;
    // every value is attempted and the failure is still remembered.
    for (unsigned int& x : v) ok = buffer.GetDetail(&x) && ok;
    m_recordID = v[0];
    m_entityType = v[1];
    m_holder = v[2];
    m_sessionID = v[3];
    return buffer.GetDetail(m_lockTime) && ok;
}

// Goes through the wire form, so the copy keeps the original lock time instead of getting a new
// stamp.
CRecordLock* CRecordLock::Clone() const {
    auto* copy = new CRecordLock();
    CZQReqBuffer buffer;
    WriteToReqBuffer(buffer);
    // Reading has to start just past the buffer header, where the first written value lies.
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    copy->ReadFromReqBuffer(buffer);
    return copy;
}

// ---------------------------------------------------------------------------

CRecordLockList::CRecordLockList() = default;
CRecordLockList::~CRecordLockList() { EmptyListAndDeleteContents(); }

CRecordLock* CRecordLockList::GetLockAt(uint32_t index) const { return ZQPtrAt<CRecordLock>(*this, index); }

// Deletes the locks before clearing, while the pointers can still be reached; pointers handed out
// earlier by the find methods dangle afterwards.
void CRecordLockList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= GetCount(); ++i) delete GetLockAt(i);
    Clear();
}

// Returns the first match, still owned by the list. The index is optional; since positions start
// at 1, 0 can mean "not found".
CRecordLock* CRecordLockList::FindLockInList(uint32_t recordID, uint32_t entityType, uint32_t* index) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CRecordLock* l = GetLockAt(i);
        if (l != nullptr && l->GetRecordID() == recordID && l->GetEntityType() == entityType) {
            if (index != nullptr) *index = i;
            return l;
        }
    }
    if (index != nullptr) *index = 0;
    return nullptr;
}

CRecordLock* CRecordLockList::FindLockInList(uint32_t entityType, uint32_t* index) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CRecordLock* l = GetLockAt(i);
        if (l != nullptr && l->GetEntityType() == entityType) {
            if (index != nullptr) *index = i;
            return l;
        }
    }
    if (index != nullptr) *index = 0;
    return nullptr;
}

// True means the list has taken ownership; on false the lock still belongs to the caller, which
// must delete it. Duplicates are not checked for.
bool CRecordLockList::AddNewLockToList(CRecordLock* lock) {
    if (lock == nullptr) return false;
    uint32_t before = GetCount();
    ZQAppendPtr(*this, lock);
    return GetCount() == before + 1;
}

bool CRecordLockList::DoesUserSessionHaveLock(uint32_t recordID, uint32_t entityType, uint32_t sessionID) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CRecordLock* l = GetLockAt(i);
        if (l != nullptr && l->GetRecordID() == recordID && l->GetEntityType() == entityType &&
            l->GetSessionID() == sessionID)
            return true;
    }
    return false;
}

// Removes every matching lock, not just the first; a lock on the same record held by another
// session stays.
void CRecordLockList::RemoveLockFromList(uint32_t recordID, uint32_t entityType, uint32_t sessionID) {
    // Runs backwards because a removal shifts the later items down: taking out 3 of 5 moves item 4
    // to position 3, and the next one visited is 2, so nothing is skipped.
    for (uint32_t i = GetCount(); i >= 1; --i) {
        CRecordLock* l = GetLockAt(i);
        if (l != nullptr && l->GetRecordID() == recordID && l->GetEntityType() == entityType &&
            l->GetSessionID() == sessionID) {
            RemoveItemsAt(1, i);
            delete l;
        }
    }
}

void CRecordLockList::RemoveAllLocksForUserSession(uint32_t sessionID, const CCorvaneRecordIdentifierList*) {
    for (uint32_t i = GetCount(); i >= 1; --i) {
        CRecordLock* l = GetLockAt(i);
        if (l != nullptr && l->GetSessionID() == sessionID) {
            RemoveItemsAt(1, i);
            delete l;
        }
    }
}

void CRecordLockList::FindLocksForItems(const CCorvaneRecordIdentifierList& identifiers, CRecordLockList& out) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CRecordLock* l = GetLockAt(i);
        if (l != nullptr && identifiers.FindItem(l->GetEntityType(), l->GetRecordID()) != nullptr) {
            // The other list gets its own copy, since both lists delete their contents.
            CRecordLock* copy = TClone(*l);
            if (!out.AddNewLockToList(copy)) delete copy;
        }
    }
}

bool CRecordLockList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i)
        if (const CRecordLock* l = GetLockAt(i)) l->WriteToReqBuffer(buffer);
    return true;
}

bool CRecordLockList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // Checked before reserving space, so a corrupt count cannot cause a huge allocation; 4 locks,
    // for example, need 100 bytes.
    if (!ZQCountFits(count, CRecordLock::kWireSize, buffer)) return false;
    EnsureSpaceForAdditionalItems(count);
    for (unsigned int i = 0; i < count; ++i) {
        auto* l = new CRecordLock();
        l->ReadFromReqBuffer(buffer);
        if (!AddNewLockToList(l)) delete l;
    }
    return true;
}
