#include "records/CMOXNamedFilter.h"

#include <memory>
#include <algorithm>

#include "foundation/wire/CZQReqBuffer.h"

CMOXNamedFilter::CMOXNamedFilter() = default;

CMOXNamedFilter::~CMOXNamedFilter() = default;

bool CMOXNamedFilter::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    CItemWithDBRecordId::WriteMembersToReqBuffer(buffer);
    buffer += m_name;
    buffer += static_cast<unsigned int>(m_ownerUserID);
    buffer += m_public;
    buffer += m_recursive;
    return m_rules.WriteToReqBuffer(buffer);
}

bool CMOXNamedFilter::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    bool ok = CItemWithDBRecordId::ReadMembersFromReqBuffer(buffer);
    ok = buffer.GetDetail(m_name) && ok;
    unsigned int owner = kNoOwner;
    ok = buffer.GetDetail(&owner) && ok;
    m_ownerUserID = owner;
    ok = buffer.GetDetail(&m_public) && ok;
    ok = buffer.GetDetail(&m_recursive) && ok;
    return m_rules.ReadFromReqBuffer(buffer) && ok;
}

const char* CMOXNamedFilter::GetDescriptor(CZQString& out) {
    out = m_name;
    return out.GetSafeStringPtr();
}

CMOXNamedFilter* CMOXNamedFilter::Clone() const {
    CMOXNamedFilter* copy = new CMOXNamedFilter();
    copy->CopyFrom(*this);
    return copy;
}

void CMOXNamedFilter::CopyFrom(const CMOXNamedFilter& other) {
    if (&other == this) return;
    CZQReqBuffer buffer(1024, 1024);
    other.WriteMembersToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    ReadMembersFromReqBuffer(buffer);
}

bool CMOXNamedFilter::IsFilterUsingServerSideFiltering() const {
    for (uint32_t i = 1; i <= m_rules.GetCount(); ++i)
        if (m_rules.FetchRuleAt(i)->GetRuleType() != CMOXRule::kRuleLocalFileStatus) return true;
    return false;
}

bool CMOXNamedFilter::AllowRecursiveAutoRefresh() const {
    for (uint32_t i = 1; i <= m_rules.GetCount(); ++i) {
        const CMOXRule* rule = m_rules.FetchRuleAt(i);
        switch (rule->GetRuleType()) {
            case CMOXRule::kRuleText:
            case CMOXRule::kRuleEventMatch:
            case CMOXRule::kRuleLabelMatch:
            case CMOXRule::kRuleItemNumber:
                return false;
            case CMOXRule::kRuleListField: {
                const auto* items = dynamic_cast<const CMOXListFieldRule*>(rule);
                if (!items || !items->m_allItems) return false;
                break;
            }
            case CMOXRule::kRuleUser: {
                const auto* users = dynamic_cast<const CMOXUserRule*>(rule);
                if (!users || !(users->m_currentUser || users->m_allUsers)) return false;
                break;
            }
            default:
                break;
        }
    }
    return true;
}

bool CMOXNamedFilter::IsFilterUsingClientSideFiltering() const {
    for (uint32_t i = 1; i <= m_rules.GetCount(); ++i)
        if (m_rules.FetchRuleAt(i)->GetRuleType() == CMOXRule::kRuleLocalFileStatus) return true;
    return false;
}

// ---------------------------------------------------------------------------
// CMOXNamedFilterList

namespace {

// The smallest filter on the wire: record base, empty name, owner, two flags,
// empty rule count.
constexpr uint32_t kMinFilterWireSize = CItemWithDBRecordId::kBaseWireSize + 4 + 4 + 2 + 4;
// Item kind of the list; no message carries it.
constexpr uint32_t kNamedFilterListKind = 0x4E464C54;  // "NFLT"

}  // namespace

CMOXNamedFilterList::CMOXNamedFilterList() : CMOXItemToTrackList(kNamedFilterListKind) {
    SetPrimarySort(kSortByName, kAscending);
    SetSecondarySort(-1, kAscending);
}

CMOXNamedFilterList::~CMOXNamedFilterList() { EmptyListAndDeleteContents(); }

void CMOXNamedFilterList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= GetCount(); ++i) delete static_cast<CMOXNamedFilter*>(GetItemAt(i));
    RemoveItemsAt(GetCount(), 1);
}

CompareResult CMOXNamedFilterList::CompareItemsBy(int32_t column, CItemToTrack* a, CItemToTrack* b) const {
    auto* fa = static_cast<CMOXNamedFilter*>(a);
    auto* fb = static_cast<CMOXNamedFilter*>(b);
    switch (column) {
        case kSortByName:
            return CompareStrings(fa->m_name, fb->m_name);
        case kSortByOwner:
            return CompareULongIntegers(fa->m_ownerUserID, fb->m_ownerUserID);
        case kSortByPublic:
            return CompareBooleans(fa->m_public, fb->m_public);
        case kRecordIDColumn:
            return CompareULongIntegers(fa->GetDBRecordID(), fb->GetDBRecordID());
        default:
            return kCompareEqual;
    }
}

CompareResult CMOXNamedFilterList::Compare(void* a, void* b) const {
    auto* fa = static_cast<CItemToTrack*>(a);
    auto* fb = static_cast<CItemToTrack*>(b);
    CompareResult r = CompareItemsBy(GetPrimarySortColumn(), fa, fb);
    if (r == kCompareEqual) {
        if (GetSecondarySortColumn() != -1)
            r = CompareItemsBy(GetSecondarySortColumn(), fa, fb);
        else if (GetPrimarySortColumn() != kSortByName)
            r = CompareItemsBy(kSortByName, fa, fb);
    }
    return ApplyDirection(r, GetPrimarySortDirection());
}

void CMOXNamedFilterList::Append(CMOXNamedFilter* filter, uint32_t position) {
    void* item = filter;
    InsertItemsAt(1, position, &item);
}

bool CMOXNamedFilterList::AddMOXNamedFilterToList(CMOXNamedFilter* filter, bool checkUnique) {
    if (!filter) return false;
    if (!checkUnique) {
        Append(filter, GetCount() + 1);
        return true;
    }
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        const CMOXNamedFilter* held = FetchMOXNamedFilterAt(i);
        if (held->m_name.Compare(filter->m_name, true) != 0) continue;
        if (held->m_public || filter->m_ownerUserID == CMOXNamedFilter::kNoOwner ||
            held->m_ownerUserID == filter->m_ownerUserID)
            return false;
        if (filter->m_public && filter->m_ownerUserID != CMOXNamedFilter::kNoOwner) return false;
    }
    // Behind every filter that compares equal.
    uint32_t low = 1, high = GetCount() + 1;
    while (low < high) {
        const uint32_t mid = low + (high - low) / 2;
        if (Compare(filter, GetItemAt(mid)) == kCompareLess)
            high = mid;
        else
            low = mid + 1;
    }
    Append(filter, low);
    return true;
}

CMOXNamedFilter* CMOXNamedFilterList::FindMOXNamedFilter(const CZQString& name, uint32_t ownerUserID) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXNamedFilter* f = FetchMOXNamedFilterAt(i);
        if (f->m_name.Compare(name, true) != 0) continue;
        if (f->m_public || ownerUserID == CMOXNamedFilter::kNoOwner || f->m_ownerUserID == ownerUserID)
            return f;
    }
    return nullptr;
}

CMOXNamedFilter* CMOXNamedFilterList::FindMOXNamedFilter(uint32_t recordID, uint32_t ownerUserID) const {
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CMOXNamedFilter* f = FetchMOXNamedFilterAt(i);
        if ((f->m_public || f->m_ownerUserID == ownerUserID) && f->GetRecordID() == recordID) return f;
    }
    return nullptr;
}

CMOXNamedFilter* CMOXNamedFilterList::FetchMOXNamedFilterAt(uint32_t position) const {
    return position >= 1 && position <= GetCount() ? static_cast<CMOXNamedFilter*>(GetItemAt(position))
                                                   : nullptr;
}

void CMOXNamedFilterList::GetPublicPrivateFilterNumbers(uint32_t& publicCount, uint32_t& privateCount) const {
    publicCount = privateCount = 0;
    for (uint32_t i = 1; i <= GetCount(); ++i)
        ++(FetchMOXNamedFilterAt(i)->m_public ? publicCount : privateCount);
}

bool CMOXNamedFilterList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) FetchMOXNamedFilterAt(i)->WriteMembersToReqBuffer(buffer);
    return true;
}

bool CMOXNamedFilterList::WriteToReqBuffer(const CMOXNamedFilterList* list, CZQReqBuffer& buffer) {
    if (list) return list->WriteToReqBuffer(buffer);
    buffer += static_cast<int>(-1);
    return true;
}

bool CMOXNamedFilterList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    // The count comes from the peer: only filters that can fit are read.
    const uint32_t fits = buffer.GetRemaining() / kMinFilterWireSize;
    for (uint32_t i = 0; i < static_cast<uint32_t>(count) && i < fits; ++i) {
        // Owned before the read: a strict buffer throws from inside it.
        std::unique_ptr<CMOXNamedFilter> filter(new CMOXNamedFilter());
        const bool ok = filter->ReadMembersFromReqBuffer(buffer);
        Append(filter.release(), GetCount() + 1);
        if (!ok) return false;
    }
    return static_cast<uint32_t>(count) <= fits;
}

void CMOXNamedFilterList::CopyFrom(const CMOXNamedFilterList& other) {
    if (&other == this) return;
    EmptyListAndDeleteContents();
    for (uint32_t i = 1; i <= other.GetCount(); ++i)
        Append(other.FetchMOXNamedFilterAt(i)->Clone(), GetCount() + 1);
}

CMOXNamedFilterList* CMOXNamedFilterList::Clone() const {
    auto* copy = new CMOXNamedFilterList();
    copy->CopyFrom(*this);
    return copy;
}
