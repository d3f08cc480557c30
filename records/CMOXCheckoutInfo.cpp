/*
 * Moves single check-outs to and from a request buffer and keeps an owning list of them with no
 * second entry for a user. Reading a list sends each record through the same add call as any other
 * caller, so the rule against duplicates has one home and a refused record is freed on the spot.
 * Lookups, removals and the search for the oldest entry are linear walks over 1-based indexes that
 * pass over null entries. Pointers handed out by the lookups stay owned by the list and die with
 * their entry.
 */
#include "records/CMOXCheckoutInfo.h"

#include <memory>

#include "records/CMOXEvent.h"
#include "records/MOXRecordCopy.h"
#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

// ---------------------------------------------------------------------------
// CMOXCheckoutInfo

CMOXCheckoutInfo::CMOXCheckoutInfo() = default;

CMOXCheckoutInfo::~CMOXCheckoutInfo() = default;

// The reader takes the fields by position, so order and widths must change together with
// ReadMembersFromReqBuffer and with kMinWireSize (48 bytes).
bool CMOXCheckoutInfo::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_user;
    buffer += m_date;
    buffer += m_comments;
    buffer += m_directory;
    buffer += m_computer;
    buffer += m_version;
    buffer += static_cast<unsigned char>(m_flags);
    buffer += static_cast<unsigned int>(m_furtherValue);
    buffer += m_furtherText;
    buffer += static_cast<unsigned int>(m_userID);
    return true;
}

// Each read stands to the left of "&& ok", so the later fields are still attempted after one has
// failed and the result tells whether all succeeded.
bool CMOXCheckoutInfo::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    unsigned char flags = 0;
    unsigned int u = 0;
    ok = buffer.GetDetail(m_user) && ok;
    ok = MOXReadDateTime(buffer, m_date) && ok;
    ok = buffer.GetDetail(m_comments) && ok;
    ok = buffer.GetDetail(m_directory) && ok;
    ok = buffer.GetDetail(m_computer) && ok;
    ok = buffer.GetDetail(m_version) && ok;
    ok = buffer.GetDetail(&flags) && ok;
    m_flags = flags;
    ok = buffer.GetDetail(&u) && ok;
    m_furtherValue = u;
    ok = buffer.GetDetail(m_furtherText) && ok;
    // u still holds the further value here; the reset keeps that number from passing as a user id
    // when the read delivers nothing.
    u = kNoUserID;
    ok = buffer.GetDetail(&u) && ok;
    m_userID = u;
    return ok;
}

CMOXCheckoutInfo* CMOXCheckoutInfo::Clone() const {
    auto copy = std::make_unique<CMOXCheckoutInfo>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXCheckoutInfo::CopyFrom(const CMOXCheckoutInfo& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyMembers(other, *this);
}

// ---------------------------------------------------------------------------
// CMOXCheckoutInfoList

CMOXCheckoutInfoList::~CMOXCheckoutInfoList() { EmptyListAndDeleteContents(); }

void CMOXCheckoutInfoList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchMOXCheckoutInfoAt(i);
    // RemoveItemsAt takes the count first, then the index: the whole list goes in one call, after
    // the loop has freed what the entries point to.
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

CMOXCheckoutInfo* CMOXCheckoutInfoList::FetchMOXCheckoutInfoAt(uint32_t index) const {
    if (index < 1 || index > m_itemCount) return nullptr;
    CMOXCheckoutInfo* p = nullptr;
    FetchItemAt(index, &p);
    return p;
}

CMOXCheckoutInfo* CMOXCheckoutInfoList::FindMOXCheckoutInfoFor(uint32_t userID) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXCheckoutInfo* c = FetchMOXCheckoutInfoAt(i);
        if (c != nullptr && c->m_userID == userID) return c;
    }
    return nullptr;
}

CMOXCheckoutInfo* CMOXCheckoutInfoList::FindMOXCheckoutInfoFor(const CZQString& userName) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXCheckoutInfo* c = FetchMOXCheckoutInfoAt(i);
        if (c != nullptr && c->m_user.Compare(userName, true) == 0) return c;
    }
    return nullptr;
}

// When info has an id, the id alone decides; without one its name is compared with every entry,
// those with ids included.
bool CMOXCheckoutInfoList::AddMOXCheckoutInfoToList(CMOXCheckoutInfo* info) {
    if (info == nullptr) return false;
    if (info->m_userID != CMOXCheckoutInfo::kNoUserID) {
        if (FindMOXCheckoutInfoFor(info->m_userID) != nullptr) return false;
    } else if (FindMOXCheckoutInfoFor(info->m_user) != nullptr) {
        return false;
    }
    void* p = info;
    return InsertItemsAt(1, index_Last, &p) != index_Bad;
}

CMOXCheckoutInfo* CMOXCheckoutInfoList::FindOldestMOXCheckoutInfo() const {
    CMOXCheckoutInfo* oldest = nullptr;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXCheckoutInfo* c = FetchMOXCheckoutInfoAt(i);
        if (c == nullptr) continue;
        if (oldest == nullptr || CompareDates(c->m_date, oldest->m_date, true) == kCompareLess) oldest = c;
    }
    return oldest;
}

// The record is freed first, while the index still leads to it.
void CMOXCheckoutInfoList::RemoveAndDeleteAt(uint32_t index) {
    delete FetchMOXCheckoutInfoAt(index);
    RemoveItemsAt(1, index);
}

bool CMOXCheckoutInfoList::RemoveMOXCheckoutInfoFor(uint32_t userID) {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXCheckoutInfo* c = FetchMOXCheckoutInfoAt(i);
        if (c != nullptr && c->m_userID == userID) {
            // Removal shifts the later entries down, so the walk ends here instead of going on
            // with a stale index.
            RemoveAndDeleteAt(i);
            return true;
        }
    }
    return false;
}

bool CMOXCheckoutInfoList::RemoveMOXCheckoutInfoFor(const CZQString& userName) {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXCheckoutInfo* c = FetchMOXCheckoutInfoAt(i);
        if (c != nullptr && c->m_user.Compare(userName, true) == 0) {
            RemoveAndDeleteAt(i);
            return true;
        }
    }
    return false;
}

bool CMOXCheckoutInfoList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    return MOXWire::WriteEachItem(buffer, *this, &CMOXCheckoutInfoList::FetchMOXCheckoutInfoAt);
}

bool CMOXCheckoutInfoList::WriteToReqBuffer(const CMOXCheckoutInfoList* list, CZQReqBuffer& buffer) {
    return MOXWire::WriteListOrAbsent(list, buffer);
}

bool CMOXCheckoutInfoList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    uint32_t n = static_cast<uint32_t>(count);
    // Only the reservation is bounded by the bytes left; the loop still runs to the count sent and
    // ends at the first record that cannot be read, keeping those already added.
    EnsureSpaceForAdditionalItems(MOXWire::BoundCount(buffer, n, CMOXCheckoutInfo::kMinWireSize));
    for (uint32_t i = 0; i < n; ++i) {
        auto c = std::make_unique<CMOXCheckoutInfo>();
        if (!c->ReadMembersFromReqBuffer(buffer)) return false;
        // The list owns the record only after a successful add; otherwise the unique_ptr frees the
        // duplicate.
        if (AddMOXCheckoutInfoToList(c.get())) c.release();
    }
    return true;
}
