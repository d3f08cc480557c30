#include "foundation/records/CItemToTrack.h"

#include <cstring>
#include <string>

#include "foundation/records/RecordListUtils.h"
#include "foundation/text/CZQString.h"

// ---------------------------------------------------------------------------
// CItemToTrack

CItemToTrack::CItemToTrack() : CItemWithDBRecordId(), m_entityType(0) {}

CItemToTrack::CItemToTrack(uint32_t entityType) : CItemWithDBRecordId(), m_entityType(entityType) {}

CItemToTrack::~CItemToTrack() = default;

bool CItemToTrack::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    return CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
}

bool CItemToTrack::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    return CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
}

uint32_t CItemToTrack::GetEntityType() const {
    return m_entityType;
}

void CItemToTrack::SetEntityType(uint32_t entityType) {
    m_entityType = entityType;
}

uint32_t CItemToTrack::GetSubtypeID() const {
    return 0;
}

void CItemToTrack::SetSubtypeID(uint32_t) {}

bool CItemToTrack::WriteMembersToReqBuffer(CZQReqBuffer& buffer, bool, bool) const {
    return WriteMembersToReqBuffer(buffer);
}

CItemToTrack* CItemToTrack::CloneItemToTrack() const {
    return nullptr;
}

bool CItemToTrack::Validate(CZQString&, CVRLookup*) {
    return true;
}

bool CItemToTrack::CanEditFieldInPlace(int) {
    return false;
}

bool CItemToTrack::SetFieldText(uint32_t, const CZQString&) {
    return true;
}

void CItemToTrack::ResetCustomPopupField(uint32_t) {}

void CItemToTrack::ResetFieldsOnTab(short) {}

const char* CItemToTrack::GetDescriptor(CZQString& out) {
    out = "--Not Set--";
    return out.GetSafeStringPtr();
}

const char* CItemToTrack::GetDescriptor(CZQString& out, CVRLookup*) {
    return GetDescriptor(out);
}

const CZQString* CItemToTrack::GetDescriptorPtr() const {
    return nullptr;
}

bool CItemToTrack::DoesItemHaveUncachedData() const {
    return false;
}

bool CItemToTrack::FetchUncachedDataFromDB(CItemToTrack_DataFetcher&) {
    return true;
}

void CItemToTrack::ClearCachedDBData() {}

void CItemToTrack::CloneItemToTrack(CItemToTrack* target) const {
    if (target == nullptr) return;
    CComputeDetailSizeReqBuffer measure;
    WriteMembersToReqBuffer(measure);
    CZQReqBuffer buffer(measure.GetComputedSizeForNoReallocs(), 1024);
    WriteMembersToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    target->ReadMembersFromReqBuffer(buffer);
}

// ---------------------------------------------------------------------------
// CItemToTrackList

CItemToTrackList::CItemToTrackList(uint32_t entityType) : USortedList(), m_entityType(entityType) {}

CItemToTrackList::~CItemToTrackList() = default;

CompareResult CItemToTrackList::ApplyDirection(CompareResult r, short direction) {
    // Equal stays equal in either direction, so sorted searches find items.
    if (direction != kDescending || r == kCompareEqual) return r;
    return r == kCompareGreater ? kCompareLess : kCompareGreater;
}

CompareResult CItemToTrackList::Compare(void* a, void* b) const {
    CItemToTrack* ia = static_cast<CItemToTrack*>(a);
    CItemToTrack* ib = static_cast<CItemToTrack*>(b);
    if (ia == nullptr || ib == nullptr)
        return ia == ib ? kCompareEqual : (ia == nullptr ? kCompareLess : kCompareGreater);
    CompareResult r = CompareItemsBy(m_primarySortColumn, ia, ib);
    if (r != kCompareEqual) return ApplyDirection(r, m_primarySortDirection);
    if (m_secondarySortColumn == -1)
        return ApplyDirection(CompareULongIntegers(ia->GetDBRecordID(), ib->GetDBRecordID()),
                              m_primarySortDirection);
    r = CompareItemsBy(m_secondarySortColumn, ia, ib);
    if (r == kCompareEqual) r = CompareULongIntegers(ia->GetDBRecordID(), ib->GetDBRecordID());
    if (r == kCompareEqual) return kCompareEqual;
    return ApplyDirection(r, m_secondarySortDirection);
}

void CItemToTrackList::Copy(const CItemToTrackList& other) {
    if (&other == this) return;
    LArray::Copy(other);
    m_entityType = other.m_entityType;
    m_primarySortColumn = other.m_primarySortColumn;
    m_primarySortDirection = other.m_primarySortDirection;
    m_secondarySortColumn = other.m_secondarySortColumn;
    m_secondarySortDirection = other.m_secondarySortDirection;
    m_ownsItems = false;
}

void CItemToTrackList::EmptyListAndDeleteContents() {
    if (!m_ownsItems) return;
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete GetItemAt(i);
    RemoveItemsAt(m_itemCount, 1);
}

void CItemToTrackList::AddItemToTrack(CItemToTrack* item) {
    Insert(item);
}

void CItemToTrackList::DeleteItemToTrack(CItemToTrack* item, bool leaveInList) {
    if (item == nullptr) return;
    item->SetMarkedForDeletion(true);
    if (!leaveInList) {
        // The sorted search finds an item comparing equal; remove this one.
        uint32_t index = GetItemIndex(item);
        if (index != 0 && GetItemAt(index) != item) {
            index = 0;
            for (uint32_t i = 1; i <= m_itemCount; ++i)
                if (GetItemAt(i) == item) index = i;
        }
        if (index != 0) RemoveItemsAt(1, index);
    }
}

CItemToTrack* CItemToTrackList::NewItemToTrack() {
    return nullptr;
}

CItemToTrackList* CItemToTrackList::NewItemToTrackList() const {
    return new CItemToTrackList(m_entityType);
}

void CItemToTrackList::CloneItems(CItemToTrackList& target) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CItemToTrack* item = GetItemAt(i);
        if (item == nullptr) continue;
        CItemToTrack* copy = item->CloneItemToTrack();
        if (copy == nullptr) continue;
        void* p = copy;
        target.InsertItemsAt(1, i, &p);
    }
}

CompareResult CItemToTrackList::CompareItemsBy(int32_t, CItemToTrack*, CItemToTrack*) const {
    return kCompareEqual;
}

CItemToTrack* CItemToTrackList::FindItemByRecordID(uint32_t id) const {
    return FindItemByRecordID(id, nullptr);
}

CItemToTrack* CItemToTrackList::FindItemByRecordID(uint32_t id, uint32_t* index) const {
    if (index != nullptr) *index = 0;
    if (m_primarySortColumn == kRecordIDColumn) {
        uint32_t lo = 0, hi = m_itemCount + 1;
        bool usable = true;
        while (lo < hi - 1) {
            uint32_t mid = lo + (hi - lo) / 2;
            CItemToTrack* item = GetItemAt(mid);
            if (item == nullptr) {
                usable = false;
                break;
            }
            uint32_t probe = item->GetDBRecordID();
            if (probe == id) {
                if (index != nullptr) *index = mid;
                return item;
            }
            if (probe > id)
                hi = mid;
            else
                lo = mid;
        }
        if (usable) return nullptr;
    }
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CItemToTrack* item = GetItemAt(i);
        if (item != nullptr && item->GetDBRecordID() == id) {
            if (index != nullptr) *index = i;
            return item;
        }
    }
    return nullptr;
}

namespace {

// Byte count of the character at text[i] and whether it is white space, by
// the string layer's rule (an illegal byte is one character, never white space).
uint32_t CharAt(const char* text, uint32_t length, uint32_t i, bool* space) {
    unsigned short unit = 0;
    const int k = CZQString::UTF8CharToUCS2Char(reinterpret_cast<const unsigned char*>(text + i), length - i, &unit);
    *space = k > 0 && CZQStringUnicodeTables::IsWhiteSpace(unit);
    return k > 0 ? static_cast<uint32_t>(k) : 1u;
}

// Each run of white space, ASCII or not, shrinks to its first character.
std::string CollapseWhiteSpace(const char* text, uint32_t length) {
    std::string out;
    out.reserve(length);
    bool previousSpace = false;
    for (uint32_t i = 0; i < length;) {
        bool space = false;
        const uint32_t n = CharAt(text, length, i, &space);
        if (!(space && previousSpace)) out.append(text + i, n);
        previousSpace = space;
        i += n;
    }
    return out;
}

}  // namespace

CItemToTrack* CItemToTrackList::FindItemByDescriptor(const CZQString& text, bool collapseWhiteSpace) const {
    std::string wanted(text.GetSafeStringPtr(), text.GetLength());
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CItemToTrack* item = GetItemAt(i);
        if (item == nullptr) continue;
        CZQString descriptor;
        item->GetDescriptor(descriptor);
        std::string have = collapseWhiteSpace
                               ? CollapseWhiteSpace(descriptor.GetSafeStringPtr(), descriptor.GetLength())
                               : std::string(descriptor.GetSafeStringPtr(), descriptor.GetLength());
        if (have == wanted) return item;
    }
    return nullptr;
}

void CItemToTrackList::SetCurrentUserID(uint32_t) {}

bool CItemToTrackList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    buffer += m_primarySortDirection;
    buffer += static_cast<int>(m_primarySortColumn);
    buffer += static_cast<int>(m_secondarySortColumn);
    buffer += m_entityType;
    buffer += m_ownsItems;
    buffer += m_secondarySortDirection;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CItemToTrack* item = GetItemAt(i);
        if (item != nullptr) item->WriteMembersToReqBuffer(buffer);
    }
    return true;
}

bool CItemToTrackList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    buffer.GetDetail(&count);
    short primaryDirection = 0, secondaryDirection = 0;
    int primaryColumn = 0, secondaryColumn = 0;
    unsigned int entityType = 0;
    bool senderOwnsItems = false;
    buffer.GetDetail(&primaryDirection);
    buffer.GetDetail(&primaryColumn);
    buffer.GetDetail(&secondaryColumn);
    buffer.GetDetail(&entityType);
    buffer.GetDetail(&senderOwnsItems);
    buffer.GetDetail(&secondaryDirection);
    m_primarySortDirection = primaryDirection;
    m_primarySortColumn = primaryColumn;
    m_secondarySortColumn = secondaryColumn;
    m_entityType = entityType;
    m_secondarySortDirection = secondaryDirection;
    // The flag describes the sender's list, not this one: whether this list
    // deletes its items stays its own. Items it creates from the wire have no
    // other owner, so a list that holds none of someone else's owns them.
    bool ownedBefore = m_ownsItems || m_itemCount == 0;
    if (count <= 0) return true;
    // Every item takes at least the base record's bytes.
    EnsureSpaceForAdditionalItems(ZQBoundCount(static_cast<uint32_t>(count), CItemWithDBRecordId::kBaseWireSize, buffer));
    for (int i = 0; i < count; ++i) {
        if (buffer.GetRemaining() == 0) break;
        CItemToTrack* item = NewItemToTrack();
        if (item == nullptr) break;
        uint32_t before = buffer.GetCursor();
        item->ReadMembersFromReqBuffer(buffer);
        if (buffer.GetCursor() == before) {
            delete item;
            break;
        }
        void* p = item;
        InsertItemsAt(1, index_Last, &p);
        if (ownedBefore) m_ownsItems = true;
    }
    return true;
}

CItemToTrackList* CItemToTrackList::Clone() const {
    CItemToTrackList* list = NewItemToTrackList();
    if (list == nullptr) return nullptr;
    list->m_ownsItems = false;
    list->m_primarySortColumn = m_primarySortColumn;
    list->m_primarySortDirection = m_primarySortDirection;
    list->EnsureSpaceForAdditionalItems(m_itemCount);
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        void* p = At(i);
        list->InsertItemsAt(1, index_Last, &p);
    }
    return list;
}

CItemToTrackList* CItemToTrackList::CloneSorted(int32_t column, short direction) const {
    CItemToTrackList* list = NewItemToTrackList();
    if (list == nullptr) return nullptr;
    list->m_ownsItems = false;
    list->m_primarySortColumn = column;
    list->m_primarySortDirection = direction;
    list->EnsureSpaceForAdditionalItems(m_itemCount);
    for (uint32_t i = 1; i <= m_itemCount; ++i) list->Insert(At(i));
    return list;
}

// ---------------------------------------------------------------------------
// CMOXItemToTrackList

CMOXItemToTrackList::CMOXItemToTrackList(uint32_t entityType) : CItemToTrackList(entityType) {}

uint16_t CMOXItemToTrackList::GetGrowSize() const {
    return 3;
}

void CMOXItemToTrackList::SortByRecordID() {
    m_primarySortColumn = kRecordIDColumn;
    m_secondarySortColumn = -1;
    m_primarySortDirection = kAscending;
    Sort();
}

bool CMOXItemToTrackList::InitializeNextAvailableRecID() {
    try {
        m_nextRecordID = 0xFFFFFFFFu;
        SortByRecordID();
        m_primarySortColumn = 0;
        CItemToTrack* last = GetItemAt(m_itemCount);
        if (last == nullptr) {
            if (m_itemCount == 0) {
                m_nextRecordID = 1;
                m_wrapped = false;
                return true;
            }
            return false;
        }
        uint32_t lastID = last->GetDBRecordID();
        m_nextRecordID = lastID + 1;
        if (lastID == 0xFFFFFFFBu && m_itemCount >= 2) {
            CItemToTrack* before = GetItemAt(m_itemCount - 1);
            if (before != nullptr) m_nextRecordID = before->GetDBRecordID() + 1;
        }
        if (m_nextRecordID == 0) m_nextRecordID = 1;
        if (m_nextRecordID > m_highestRecordID) {
            m_nextRecordID = 1;
            m_wrapped = true;
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool CMOXItemToTrackList::GetNextAvailableRecordID(uint32_t& out) {
    out = 0xFFFFFFFFu;
    if (m_nextRecordID == 0xFFFFFFFFu) return false;
    if (!m_wrapped && m_nextRecordID <= m_highestRecordID) {
        out = m_nextRecordID++;
        return true;
    }
    m_wrapped = true;

    int32_t oldColumn = m_primarySortColumn;
    bool resort = oldColumn != kRecordIDColumn;
    if (resort) SortByRecordID();
    bool found = false;
    uint32_t candidate = 2;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CItemToTrack* item = GetItemAt(i);
        if (item == nullptr) continue;
        uint32_t id = item->GetDBRecordID();
        if (id > candidate) {
            found = true;
            break;
        }
        if (id == 0xFFFFFFFFu) break;  // no id lies beyond
        candidate = id + 1;
    }
    if (resort) {
        m_primarySortColumn = oldColumn;
        Sort();
    }
    if (!found) return false;
    out = candidate;
    return true;
}
