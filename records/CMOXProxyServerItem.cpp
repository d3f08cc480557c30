/*
 * Describes proxy servers as records: a block of settings, a tracked item that adds address, state
 * and default users to it, and a list that owns its items. The wire form has no field tags, so
 * each write method and its read counterpart must keep the same fields in the same order and
 * width. Settings are also cloned through that form, by writing to a buffer, resetting its cursor
 * and reading back. List positions are 1-based, and the list's methods reach items through one
 * bounds-checked fetch that gives null out of range.
 */
#include "records/CMOXProxyServerItem.h"

#include <cmath>
#include <limits>
#include <memory>
#include <typeinfo>

#include "records/CMOXUserDetail.h"
#include "records/MOXRecordCopy.h"
#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

CompareResult Sign(int r) { return r < 0 ? kCompareLess : (r > 0 ? kCompareGreater : kCompareEqual); }

// Narrows a double from the wire: values beyond the float range become
// infinities instead of an undefined conversion.
float NarrowToFloat(double d) {
    // NaN is tested first because it compares false with both limits and would otherwise fall
    // through to the cast. Beyond the limits, 1e39 becomes infinity and -1e39 negative infinity.
    if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
    if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// Differs, counting a value that is not a number as a difference.
bool NumberDiffers(double a, double b) { return std::isnan(a) || std::isnan(b) || a != b; }

}  // namespace

// ---------------------------------------------------------------------------
// CMOXProxyServerSettings

CMOXProxyServerSettings::CMOXProxyServerSettings() = default;
CMOXProxyServerSettings::~CMOXProxyServerSettings() = default;

// Port and frequency go out in 16 bits and the flags in one byte, so only values within those
// widths survive a round trip. The two float fields are widened to double, which is exact, so
// narrowing them on reading gives back the same value.
bool CMOXProxyServerSettings::WriteSettingsToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += m_proxyName;
    buffer += static_cast<unsigned short>(m_port);
    buffer += static_cast<double>(m_refreshInterval);
    buffer += m_maxCacheDiskSpace;
    buffer += static_cast<double>(m_ageLimit);
    buffer += static_cast<unsigned char>(m_autoPreCache);
    buffer += static_cast<unsigned short>(m_preCacheFrequency);
    buffer += m_preCacheTime;
    buffer += static_cast<unsigned char>(m_encryptClients);
    buffer += static_cast<unsigned char>(m_compressMaster);
    buffer += static_cast<unsigned char>(m_encryptMaster);
    return true;
}

// Tries every field even after one has failed, and assigns the members whatever the result. False
// therefore means the object may hold a mix of read values and defaults, not that it is unchanged.
bool CMOXProxyServerSettings::ReadSettingsFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = buffer.GetDetail(m_proxyName);
    // These starting values are what a field gets when GetDetail does not fill it, for example
    // kDefaultPort, a refresh of 0.5 and encryptMaster 1.
    unsigned short port = kDefaultPort, frequency = 0;
    double refresh = 0.5, maxCache = 0.0, ageLimit = 0.0;
    unsigned char preCache = 0, encryptClients = 0, compressMaster = 0, encryptMaster = 1;
    // The read stands left of && so that it runs even when ok is already false; the other way
    // round, the first failure would skip all later reads.
    ok = buffer.GetDetail(&port) && ok;
    ok = buffer.GetDetail(&refresh) && ok;
    ok = buffer.GetDetail(&maxCache) && ok;
    ok = buffer.GetDetail(&ageLimit) && ok;
    ok = buffer.GetDetail(&preCache) && ok;
    ok = buffer.GetDetail(&frequency) && ok;
    ok = buffer.GetDetail(m_preCacheTime) && ok;
    ok = buffer.GetDetail(&encryptClients) && ok;
    ok = buffer.GetDetail(&compressMaster) && ok;
    ok = buffer.GetDetail(&encryptMaster) && ok;
    m_port = port;
    m_refreshInterval = NarrowToFloat(refresh);
    m_maxCacheDiskSpace = maxCache;
    m_ageLimit = NarrowToFloat(ageLimit);
    m_autoPreCache = preCache;
    m_preCacheFrequency = frequency;
    m_encryptClients = encryptClients;
    m_compressMaster = compressMaster;
    m_encryptMaster = encryptMaster;
    return ok;
}

bool CMOXProxyServerSettings::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    return WriteSettingsToReqBuffer(buffer);
}

bool CMOXProxyServerSettings::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    return ReadSettingsFromReqBuffer(buffer);
}

// Two objects of the same dynamic type exchange their full member form. Otherwise only the
// settings part is copied: an item's member form begins with its tracking members, which a plain
// settings reader would take for the proxy name.
void CMOXProxyServerSettings::Clone(CMOXProxyServerSettings& target) const {
    if (&target == this) return;
    CZQReqBuffer buffer;
    if (typeid(target) == typeid(*this)) {
        WriteMembersToReqBuffer(buffer);
        buffer.ResetCursor();
        target.ReadMembersFromReqBuffer(buffer);
    } else {
        WriteSettingsToReqBuffer(buffer);
        buffer.ResetCursor();
        target.ReadSettingsFromReqBuffer(buffer);
    }
}

// Looks at the settings block only, so for two items that differ just in address, password or
// default users the answer is false.
bool CMOXProxyServerSettings::IsSettingsChanged(const CMOXProxyServerSettings& other) const {
    if (m_proxyName.Compare(other.m_proxyName, false) != 0) return true;
    if (m_port != other.m_port) return true;
    // A NaN on either side counts as a change, so settings holding one differ even from
    // themselves; two equal infinities do not.
    if (NumberDiffers(m_refreshInterval, other.m_refreshInterval)) return true;
    if (NumberDiffers(m_maxCacheDiskSpace, other.m_maxCacheDiskSpace)) return true;
    if (NumberDiffers(m_ageLimit, other.m_ageLimit)) return true;
    if (m_autoPreCache != other.m_autoPreCache) return true;
    if (m_preCacheFrequency != other.m_preCacheFrequency) return true;
    if (!(m_preCacheTime == other.m_preCacheTime)) return true;
    return m_encryptClients != other.m_encryptClients || m_compressMaster != other.m_compressMaster ||
           m_encryptMaster != other.m_encryptMaster;
}

// ---------------------------------------------------------------------------
// CMOXProxyServerItem

CMOXProxyServerItem::CMOXProxyServerItem() : CItemToTrack(0), m_secondBookkeepingTime(kDateTimeNowGMT) {}

CMOXProxyServerItem::~CMOXProxyServerItem() = default;

bool CMOXProxyServerItem::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemToTrack::WriteMembersToReqBuffer(buffer);
    WriteSettingsToReqBuffer(buffer);
    buffer += m_password;
    buffer += m_address;
    buffer += static_cast<unsigned short>(m_connectionState);
    buffer += m_lastConnected;
    buffer += static_cast<unsigned int>(m_cachedFiles);
    buffer += m_diskSpaceUsed;
    buffer += m_minFileSizeForCache;
    m_defaultUsers.WriteToReqBuffer(buffer);
    buffer += m_firstBookkeepingTime;
    buffer += m_secondBookkeepingTime;
    return true;
}

bool CMOXProxyServerItem::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemToTrack::ReadMembersFromReqBuffer(buffer);
    ok = ReadSettingsFromReqBuffer(buffer) && ok;
    ok = buffer.GetDetail(m_password) && ok;
    ok = buffer.GetDetail(m_address) && ok;
    unsigned short state = 0;
    ok = buffer.GetDetail(&state) && ok;
    m_connectionState = state;
    ok = buffer.GetDetail(m_lastConnected) && ok;
    unsigned int cached = 0;
    ok = buffer.GetDetail(&cached) && ok;
    m_cachedFiles = cached;
    ok = buffer.GetDetail(&m_diskSpaceUsed) && ok;
    ok = buffer.GetDetail(&m_minFileSizeForCache) && ok;
    // Emptied before the read so that default users held earlier cannot remain beside the ones
    // from the buffer.
    m_defaultUsers.EmptyListAndDeleteContents();
    ok = m_defaultUsers.ReadFromReqBuffer(buffer) && ok;
    ok = buffer.GetDetail(m_firstBookkeepingTime) && ok;
    ok = buffer.GetDetail(m_secondBookkeepingTime) && ok;
    return ok;
}

CItemToTrack* CMOXProxyServerItem::CloneItemToTrack() const { return Clone(); }

// The returned pointer belongs to out, not to the item, so it is good only while out lives
// unchanged.
const char* CMOXProxyServerItem::GetDescriptor(CZQString& out) {
    out = m_proxyName;
    return out.GetSafeStringPtr();
}

const char* CMOXProxyServerItem::GetDescriptor(CZQString& out, CVRLookup*) { return GetDescriptor(out); }

const CZQString* CMOXProxyServerItem::GetDescriptorPtr() const { return &m_proxyName; }

// The caller owns the copy. The unique_ptr holds it until the members are copied, so an exception
// on the way does not leak it.
CMOXProxyServerItem* CMOXProxyServerItem::Clone() const {
    auto copy = std::make_unique<CMOXProxyServerItem>();
    MOXRecordCopy::CopyMembers(*this, *copy);
    return copy.release();
}

void CMOXProxyServerItem::CopyFrom(const CMOXProxyServerItem& other) {
    if (&other != this) MOXRecordCopy::CopyMembers(other, *this);
}

// ---------------------------------------------------------------------------
// CMOXProxyServerItemList

CMOXProxyServerItemList::CMOXProxyServerItemList() : CMOXItemToTrackList(kEntityType) {
    m_primarySortColumn = kRecordIDColumn;
    m_primarySortDirection = kAscending;
    m_secondarySortColumn = -1;
}

CMOXProxyServerItemList::~CMOXProxyServerItemList() { EmptyListAndDeleteContents(); }

// The pointers must have been stored as CItemToTrack*, as AddProxyServerItem does. Descending
// order flips the final result, tie-break included: with equal record IDs and names "a" and "b",
// the name decides "less", which is returned as "greater".
CompareResult CMOXProxyServerItemList::Compare(void* a, void* b) const {
    CItemToTrack* left = static_cast<CItemToTrack*>(a);
    CItemToTrack* right = static_cast<CItemToTrack*>(b);
    CompareResult r = CompareItemsBy(m_primarySortColumn, left, right);
    // Without a secondary column, ties are broken by name, unless name was the primary column and
    // comparing it again would change nothing.
    if (r == kCompareEqual && !(m_secondarySortColumn == -1 && m_primarySortColumn == kColumnName))
        r = CompareItemsBy(m_secondarySortColumn == -1 ? kColumnName : m_secondarySortColumn, left, right);
    return m_primarySortDirection == kDescending ? OppositeCompareResult(r) : r;
}

// Deletes the objects first and then drops their slots; in between the list holds dangling
// pointers, so nothing may fetch from it there.
void CMOXProxyServerItemList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchProxyServerItemAt(i);
    RemoveItemsAt(m_itemCount, 1);
}

CItemToTrack* CMOXProxyServerItemList::NewItemToTrack() { return new CMOXProxyServerItem(); }

CItemToTrackList* CMOXProxyServerItemList::NewItemToTrackList() const {
    return new CMOXProxyServerItemList();
}

CompareResult CMOXProxyServerItemList::CompareItemsBy(int32_t column, CItemToTrack* a,
                                                      CItemToTrack* b) const {
    const CMOXProxyServerItem* left = static_cast<const CMOXProxyServerItem*>(a);
    const CMOXProxyServerItem* right = static_cast<const CMOXProxyServerItem*>(b);
    // Null sorts before any item, and two nulls are equal, which keeps the order consistent.
    if (left == nullptr || right == nullptr)
        return left == right ? kCompareEqual : (left == nullptr ? kCompareLess : kCompareGreater);
    switch (column) {
        case kColumnName:
            return Sign(left->m_proxyName.Compare(right->m_proxyName, true));
        case kRecordIDColumn:
            return CompareULongIntegers(left->GetDBRecordID(), right->GetDBRecordID());
        // An unknown column makes all items equal, leaving the order to the tie-break.
        default:
            return kCompareEqual;
    }
}

bool CMOXProxyServerItemList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    return MOXWire::WriteEachItem(buffer, *this, &CMOXProxyServerItemList::FetchProxyServerItemAt);
}

bool CMOXProxyServerItemList::WriteToReqBuffer(const CMOXProxyServerItemList* list, CZQReqBuffer& buffer) {
    return MOXWire::WriteListOrAbsent(list, buffer);
}

// Adds to the items already present; it does not empty the list. A missing count or -1 gives
// false, while 0 or another negative count gives true with nothing added. If 3 items are announced
// and only 2 are added, those 2 stay in the list and the result is false.
bool CMOXProxyServerItemList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    if (count == -1) return false;
    if (count <= 0) return true;
    uint32_t n = static_cast<uint32_t>(count);
    // Space is reserved for a count bounded by the buffer and the smallest item size, not for the
    // raw n, which comes from the wire.
    EnsureSpaceForAdditionalItems(
        MOXWire::BoundCount(buffer, n, MOXRecordCopy::MinMembersSize<CMOXProxyServerItem>()));
    uint32_t added = 0;
    bool ok = MOXWire::ReadItemsUntilExhausted<CMOXProxyServerItem>(
        buffer, n, [this, &added](std::unique_ptr<CMOXProxyServerItem> item) {
            // The unique_ptr lets go only once the list has taken the item; a refused one is freed
            // and leaves added short of n.
            if (AddProxyServerItem(item.get())) {
                item.release();
                ++added;
            }
        });
    return ok && added == n;
}

CMOXProxyServerItemList* CMOXProxyServerItemList::Clone() const {
    auto copy = std::make_unique<CMOXProxyServerItemList>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXProxyServerItemList::CopyFrom(const CMOXProxyServerItemList& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyWhole(other, *this);
}

// On true the list owns the item; on false the caller still does.
bool CMOXProxyServerItemList::AddProxyServerItem(CMOXProxyServerItem* item) {
    if (item == nullptr) return false;
    // Converted to the base pointer before becoming void*, because Compare casts the void* back to
    // CItemToTrack*.
    void* p = static_cast<CItemToTrack*>(item);
    return InsertItemsAt(1, index_Last, &p) != index_Bad;
}

bool CMOXProxyServerItemList::AddProxyServerItemAndSetRecordID(CMOXProxyServerItem* item) {
    if (item == nullptr) return false;
    item->SetDBRecordID(GetNextFieldID());
    return AddProxyServerItem(item);
}

// One more than the highest record ID, or 1 for an empty list: IDs 3, 7 and 5 give 8. Removing the
// item with the highest ID makes that ID available again.
uint32_t CMOXProxyServerItemList::GetNextFieldID() const {
    uint32_t next = 1;
    for (uint32_t i = m_itemCount; i >= 1; --i) {
        const CMOXProxyServerItem* item = FetchProxyServerItemAt(i);
        if (item != nullptr && item->GetDBRecordID() >= next) next = item->GetDBRecordID() + 1;
    }
    return next;
}

CMOXProxyServerItem* CMOXProxyServerItemList::FetchProxyServerItemAt(uint32_t index) const {
    if (index < 1 || index > m_itemCount) return nullptr;
    return static_cast<CMOXProxyServerItem*>(GetItemAt(index));
}

CMOXProxyServerItem* CMOXProxyServerItemList::FindProxyServerItemByDefaultUser(const CZQString& user) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXProxyServerItem* item = FetchProxyServerItemAt(i);
        if (item != nullptr && item->m_defaultUsers.IsStringInList(user, true)) return item;
    }
    return nullptr;
}

// Takes the given users off every proxy except those named proxyName, so that they remain default
// users there alone.
void CMOXProxyServerItemList::MakeUniqueProxyDefaultUsers(const CZQStringList& users,
                                                          const CZQString& proxyName) {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXProxyServerItem* item = FetchProxyServerItemAt(i);
        if (item == nullptr || item->m_proxyName.Compare(proxyName, false) == 0) continue;
        for (uint32_t u = 1; u <= users.GetCount(); ++u) {
            const CZQString* user = users.GetStringAt(u);
            if (user == nullptr) continue;
            // Repeats until nothing more is deleted, so duplicates of a name go too.
            while (item->m_defaultUsers.DeleteString(user, false)) {
            }
        }
    }
}

void CMOXProxyServerItemList::FixupAnyRenamedDefaultUsers(const CMOXUserDetailList& users) {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CMOXProxyServerItem* item = FetchProxyServerItemAt(i);
        if (item == nullptr) continue;
        CZQStringList& names = item->m_defaultUsers;
        // Goes from the end down because the body deletes and adds names while the loop runs, and
        // the count is read only once.
        for (uint32_t n = names.GetCount(); n >= 1; --n) {
            const CZQString* name = names.GetStringAt(n);
            // A name that still belongs to a current user is kept, even if another user once had
            // it.
            if (name == nullptr || users.FetchMOXUserDetailByName(*name) != nullptr) continue;
            const CMOXUserDetail* renamed = users.FindUserByOldUsername(*name);
            if (renamed == nullptr) continue;
            // Copied because name points into the list, and the string it points to may be gone
            // once the entry is deleted.
            const CZQString former(*name);
            names.DeleteString(&former, false);
            names.AddStringToList(renamed->m_userName);
        }
    }
}
