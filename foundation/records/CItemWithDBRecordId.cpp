#include "foundation/records/CItemWithDBRecordId.h"

#include "foundation/records/RecordListUtils.h"

// ---------------------------------------------------------------------------
// CItemWithDBRecordId

CItemWithDBRecordId::CItemWithDBRecordId(uint32_t recordID, bool modified, bool markedForDeletion)
    : m_recordID(recordID), m_modified(modified), m_markedForDeletion(markedForDeletion) {}

CItemWithDBRecordId::~CItemWithDBRecordId() = default;

void CItemWithDBRecordId::Clear() {
    m_recordID = kNewRecordID;
    m_modified = false;
    m_markedForDeletion = false;
}

uint32_t CItemWithDBRecordId::GetDBRecordID() const {
    return m_recordID;
}

bool CItemWithDBRecordId::IsNewDBRecordID() const {
    return m_recordID == kNewRecordID;
}

bool CItemWithDBRecordId::IsInNewRecordIDRange() const {
    return (m_recordID & 0x80000000u) != 0;
}

uint32_t CItemWithDBRecordId::GetRecordID() const {
    return GetDBRecordID();
}

bool CItemWithDBRecordId::GetRequiresDbSave() const {
    if (m_modified || m_markedForDeletion) return true;
    return IsNewDBRecordID();
}

bool CItemWithDBRecordId::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    return WriteMembersToReqBuffer(buffer);
}

bool CItemWithDBRecordId::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    return ReadMembersFromReqBuffer(buffer);
}

bool CItemWithDBRecordId::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_recordID;
    buffer += m_modified;
    buffer += m_markedForDeletion;
    return true;
}

bool CItemWithDBRecordId::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int id = 0;
    bool ok = buffer.GetDetail(&id);
    m_recordID = id;
    ok = buffer.GetDetail(&m_modified) && ok;
    ok = buffer.GetDetail(&m_markedForDeletion) && ok;
    return ok;
}

void CItemWithDBRecordId::CopyMembersFrom(const CItemWithDBRecordId& other) {
    m_recordID = other.m_recordID;
    m_modified = other.m_modified;
    m_markedForDeletion = other.m_markedForDeletion;
}

// ---------------------------------------------------------------------------
// CItemWithDBRecordIdList

CItemWithDBRecordIdList::CItemWithDBRecordIdList() : USortedList() {}

CItemWithDBRecordIdList::~CItemWithDBRecordIdList() {
    EmptyListAndDeleteContents();
}

CompareResult CItemWithDBRecordIdList::Compare(void* a, void* b) const {
    const CItemWithDBRecordId* ra = static_cast<const CItemWithDBRecordId*>(a);
    const CItemWithDBRecordId* rb = static_cast<const CItemWithDBRecordId*>(b);
    if (ra == nullptr || rb == nullptr) return ra == rb ? kCompareEqual : (ra == nullptr ? kCompareLess : kCompareGreater);
    return CompareLongIntegers(static_cast<int32_t>(ra->GetDBRecordID()), static_cast<int32_t>(rb->GetDBRecordID()));
}

void CItemWithDBRecordIdList::Copy(const CItemWithDBRecordIdList& other) {
    if (&other == this) return;
    EmptyListAndDeleteContents();
    LArray::Copy(other);
    m_ownsRecords = false;
}

CItemWithDBRecordId* CItemWithDBRecordIdList::FetchItemByRecordID(uint32_t id) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CItemWithDBRecordId* r = GetRecordAt(i);
        if (r != nullptr && r->GetRecordID() == id) return r;
    }
    return nullptr;
}

uint32_t CItemWithDBRecordIdList::GetArrayIndexByRecID(uint32_t id) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CItemWithDBRecordId* r = GetRecordAt(i);
        if (r != nullptr && r->GetRecordID() == id) return i;
    }
    return 0;
}

CItemWithDBRecordId* CItemWithDBRecordIdList::CreateNewItem() {
    return new CItemWithDBRecordId();
}

uint32_t CItemWithDBRecordIdList::AddItem(CItemWithDBRecordId** item) {
    if (item == nullptr) return 0;
    void* p = *item;
    return InsertItemsAt(1, index_Last, &p);
}

bool CItemWithDBRecordIdList::DeleteDBItemByIndex(uint32_t index) {
    CItemWithDBRecordId* r = GetRecordAt(index);
    if (r == nullptr) return false;
    if (r->IsNewDBRecordID()) {
        RemoveItemsAt(1, index);
        delete r;
    } else {
        r->SetMarkedForDeletion(true);
    }
    return true;
}

bool CItemWithDBRecordIdList::DeleteDBItem(CItemWithDBRecordId** item) {
    if (item == nullptr || *item == nullptr) return false;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        if (GetRecordAt(i) != *item) continue;
        bool wasNew = (*item)->IsNewDBRecordID();
        DeleteDBItemByIndex(i);
        if (wasNew) *item = nullptr;
        return true;
    }
    return false;
}

void CItemWithDBRecordIdList::DeleteAllDBItems() {
    for (uint32_t i = m_itemCount; i >= 1; --i) {
        CItemWithDBRecordId* r = GetRecordAt(i);
        if (r != nullptr) DeleteDBItem(&r);
    }
}

bool CItemWithDBRecordIdList::RemoveAndDelete(uint32_t id) {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CItemWithDBRecordId* r = GetRecordAt(i);
        if (r != nullptr && r->GetDBRecordID() == id) {
            RemoveItemsAt(1, i);
            delete r;
            return true;
        }
    }
    return false;
}

uint32_t CItemWithDBRecordIdList::ForceRemoveItemsMarkedForDeletion(bool deleteRecords) {
    uint32_t removed = 0;
    for (uint32_t i = m_itemCount; i >= 1; --i) {
        CItemWithDBRecordId* r = GetRecordAt(i);
        if (r != nullptr && r->IsMarkedForDeletion()) {
            RemoveItemsAt(1, i);
            if (deleteRecords) delete r;
            ++removed;
        }
    }
    return removed;
}

uint32_t CItemWithDBRecordIdList::GetNonDeletedCount() const {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CItemWithDBRecordId* r = GetRecordAt(i);
        if (r != nullptr && !r->IsMarkedForDeletion()) ++n;
    }
    return n;
}

void CItemWithDBRecordIdList::EmptyListAndDeleteContents() {
    if (m_ownsRecords) {
        for (uint32_t i = 1; i <= m_itemCount; ++i) delete GetRecordAt(i);
    }
    RemoveItemsAt(m_itemCount, 1);
}

bool CItemWithDBRecordIdList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    uint32_t countPosition = buffer.GetCursor();
    uint32_t slots = m_itemCount;
    buffer += slots;
    uint32_t written = 0;
    for (uint32_t i = 1; i <= slots; ++i) {
        CItemWithDBRecordId* r = GetRecordAt(i);
        if (r == nullptr) continue;
        r->WriteMembersToReqBuffer(buffer);
        ++written;
    }
    if (written < slots) buffer.SetUIntAt(countPosition, written);
    return true;
}

bool CItemWithDBRecordIdList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    int count = 0;
    buffer.GetDetail(&count);
    if (count <= 0) return true;
    // Every record takes at least the base form's bytes, so the remaining
    // bytes bound what a damaged count may reserve.
    EnsureSpaceForAdditionalItems(ZQBoundCount(static_cast<uint32_t>(count), CItemWithDBRecordId::kBaseWireSize, buffer));
    for (int i = 0; i < count; ++i) {
        if (buffer.GetRemaining() == 0) break;  // nothing left: no further records
        CItemWithDBRecordId* r = CreateNewItem();
        if (r == nullptr) continue;
        uint32_t before = buffer.GetCursor();
        r->ReadMembersFromReqBuffer(buffer);
        if (buffer.GetCursor() == before) {
            // Too few bytes for any field: the rest of the count cannot follow.
            delete r;
            break;
        }
        AddItem(&r);
    }
    return true;
}

// ---------------------------------------------------------------------------
// CItemWithFakeRecordID

CItemWithFakeRecordID::~CItemWithFakeRecordID() = default;

bool CItemWithFakeRecordID::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_fakeRecordID;
    return true;
}

bool CItemWithFakeRecordID::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int id = 0;
    bool ok = buffer.GetDetail(&id);
    m_fakeRecordID = id;
    return ok;
}

// ---------------------------------------------------------------------------
// CComputeDetailSizeReqBuffer

CComputeDetailSizeReqBuffer::CComputeDetailSizeReqBuffer() : CZQReqBuffer() {}

void CComputeDetailSizeReqBuffer::ClearBuffer() {
    m_computedDetailLength = 0;
}

bool CComputeDetailSizeReqBuffer::GrowTo(uint32_t, bool) {
    return true;
}

bool CComputeDetailSizeReqBuffer::ReAlloc(uint32_t) {
    return true;
}

bool CComputeDetailSizeReqBuffer::Alloc(uint32_t) {
    return true;
}

uint32_t CComputeDetailSizeReqBuffer::GetDetailLength() const {
    return m_computedDetailLength;
}

void CComputeDetailSizeReqBuffer::Count(uint64_t n) {
    uint64_t total = uint64_t(m_computedDetailLength) + n;
    m_computedDetailLength = total > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(total);
}

void CComputeDetailSizeReqBuffer::AddDetail(const void*, unsigned int length) {
    Count(length);
}

void CComputeDetailSizeReqBuffer::AddDetailWithLen(const void*, unsigned int length) {
    Count(uint64_t(length) + 4);
}

uint32_t CComputeDetailSizeReqBuffer::GetComputedSizeForNoReallocs() const {
    uint64_t n = uint64_t(m_computedDetailLength) + 12;
    return n > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(n);
}
