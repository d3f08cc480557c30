/*
 * Holds the outcome of comparing two labels file by file, and moves it between memory and request
 * buffers. An item writes and reads its wire fields in one fixed order, while the list adds a
 * count, owns the items through raw pointers and deletes them when emptied or destroyed. Positions
 * are 1-based throughout. Items arrive from a buffer, as clones through MergeFrom or as moved
 * pointers through StealFrom. Sorting goes through Compare, whose order depends on
 * m_alternativeOrder, so a change of that flag takes effect at the next sort.
 */
#include "records/CMOXLabelDiffItem.h"

#include <memory>

#include "records/MOXRecordCopy.h"
#include "records/MOXWireLists.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

// Ids and values default to 0xFFFFFFFF. Compared unsigned, that default sorts behind every other
// value; as a signed number it would be -1 and come first.
CompareResult Unsigned(uint32_t a, uint32_t b) { return CompareULongIntegers(a, b); }

}  // namespace

// ---------------------------------------------------------------------------
// CMOXLabelDiffItem

CMOXLabelDiffItem::~CMOXLabelDiffItem() = default;

// The casts fix the width of each number on the wire. ReadMembersFromReqBuffer takes the fields in
// this same order, so the two must change together.
bool CMOXLabelDiffItem::WriteMembersToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<short>(m_kind);
    buffer += m_branch;
    buffer += m_filePath;
    buffer += m_firstVersion;
    buffer += m_secondVersion;
    buffer += static_cast<unsigned int>(m_branchFileID);
    buffer += static_cast<short>(m_fileType);
    return true;
}

// Each read stands before "&& ok", so a failed field does not short-circuit the ones after it; the
// result is true when all seven succeeded. The numbers pass through locals and are stored even
// when the result is false.
bool CMOXLabelDiffItem::ReadMembersFromReqBuffer(CZQReqBuffer& buffer) {
    short kind = 0, type = 0;
    unsigned int id = 0xFFFFFFFFu;
    bool ok = buffer.GetDetail(&kind);
    ok = buffer.GetDetail(m_branch) && ok;
    ok = buffer.GetDetail(m_filePath) && ok;
    ok = buffer.GetDetail(m_firstVersion) && ok;
    ok = buffer.GetDetail(m_secondVersion) && ok;
    ok = buffer.GetDetail(&id) && ok;
    ok = buffer.GetDetail(&type) && ok;
    m_kind = kind;
    m_branchFileID = id;
    m_fileType = type;
    return ok;
}

// The two in-memory values are not carried over, so a clone has 0xFFFFFFFF in both and sorts
// behind items with real values under the alternative order. The caller owns the result.
CMOXLabelDiffItem* CMOXLabelDiffItem::Clone() const {
    auto copy = std::make_unique<CMOXLabelDiffItem>();
    copy->CopyFrom(*this);
    return copy.release();
}

void CMOXLabelDiffItem::CopyFrom(const CMOXLabelDiffItem& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyMembers(other, *this);
}

// The texts are function statics, so the returned reference stays valid after the item is gone.
const CZQString& CMOXLabelDiffItem::GetDiffText() const {
    static const CZQString identical("Identical"), missing("Missing"), version("Version"), unknown("Unknown");
    switch (m_kind) {
        case kIdentical:
            return identical;
        case kMissing:
            return missing;
        case kVersion:
            return version;
        default:
            return unknown;
    }
}

// ---------------------------------------------------------------------------
// CMOXLabelDiffItemList

CMOXLabelDiffItemList::CMOXLabelDiffItemList() = default;
CMOXLabelDiffItemList::~CMOXLabelDiffItemList() { EmptyListAndDeleteContents(); }

// Example for the alternative order: items with second/first values 5/9, 5/2 and 3/7 sort as 3/7,
// 5/2, 5/9. The first value matters when the second values tie.
CompareResult CMOXLabelDiffItemList::Compare(void* a, void* b) const {
    auto* ia = static_cast<const CMOXLabelDiffItem*>(a);
    auto* ib = static_cast<const CMOXLabelDiffItem*>(b);
    if (!m_alternativeOrder) return Unsigned(ia->m_branchFileID, ib->m_branchFileID);
    const CompareResult r = Unsigned(ia->m_secondValue, ib->m_secondValue);
    return r != kCompareEqual ? r : Unsigned(ia->m_firstValue, ib->m_firstValue);
}

uint16_t CMOXLabelDiffItemList::GetGrowSize() const { return 4096; }

CMOXLabelDiffItem* CMOXLabelDiffItemList::NewItemToTrack() { return new CMOXLabelDiffItem(); }

CMOXLabelDiffItemList* CMOXLabelDiffItemList::NewItemToTrackList() const { return new CMOXLabelDiffItemList(); }

// The items are deleted first, then their pointers are taken out in one call. The list itself
// remains usable, and an empty list skips the removal.
void CMOXLabelDiffItemList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete FetchMOXLabelDiffItemAt(i);
    if (m_itemCount > 0) RemoveItemsAt(m_itemCount, 1);
}

// A sorted insert relies on the list already being in the order Compare gives at that moment. The
// unsorted path appends and judges success by whether the count grew by one. Null is refused.
bool CMOXLabelDiffItemList::AddCMLabelDiffItemToList(CMOXLabelDiffItem* item, bool sorted) {
    if (item == nullptr) return false;
    const uint32_t before = m_itemCount;
    if (sorted) {
        Insert(item);
        return true;
    }
    void* p = item;
    InsertItemsAt(1, index_Last, &p);
    return m_itemCount == before + 1;
}

CMOXLabelDiffItem* CMOXLabelDiffItemList::FetchMOXLabelDiffItemAt(uint32_t index) const {
    return static_cast<CMOXLabelDiffItem*>(At(index));
}

void CMOXLabelDiffItemList::CopyFrom(const CMOXLabelDiffItemList& other) {
    if (&other == this) return;
    MOXRecordCopy::CopyWhole(other, *this);
}

bool CMOXLabelDiffItemList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<int>(m_itemCount);
    return MOXWire::WriteEachItem(buffer, *this, &CMOXLabelDiffItemList::FetchMOXLabelDiffItemAt);
}

bool CMOXLabelDiffItemList::WriteToReqBuffer(const CMOXLabelDiffItemList* list, CZQReqBuffer& buffer) {
    return MOXWire::WriteListOrAbsent(list, buffer);
}

// BoundCount may allow fewer items than announced. If the count says 10 and 4 are allowed, those 4
// are read and kept, and the result is false.
bool CMOXLabelDiffItemList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    EmptyListAndDeleteContents();
    int count = 0;
    if (!buffer.GetDetail(&count) || count < 0) return false;
    const uint32_t wanted = static_cast<uint32_t>(count);
    const uint32_t n = MOXWire::BoundCount(buffer, wanted, MOXRecordCopy::MinMembersSize<CMOXLabelDiffItem>());
    EnsureSpaceForAdditionalItems(n);
    for (uint32_t i = 0; i < n; ++i) {
        auto item = std::make_unique<CMOXLabelDiffItem>();
        // An item that fails midway is freed by its unique_ptr; the items read before it stay in
        // the list.
        if (!item->ReadMembersFromReqBuffer(buffer)) return false;
        AddCMLabelDiffItemToList(item.release(), false);
    }
    return n == wanted;
}

void CMOXLabelDiffItemList::MergeFrom(const CMOXLabelDiffItemList& other, bool sort) {
    // Merging a list into itself would never end, because each appended clone raises the count the
    // loop tests. This return also skips the sort.
    if (&other == this) return;
    EnsureSpaceForAdditionalItems(other.GetCount());
    for (uint32_t i = 1; i <= other.GetCount(); ++i)
        if (const CMOXLabelDiffItem* item = other.FetchMOXLabelDiffItemAt(i))
            AddCMLabelDiffItemToList(item->Clone(), false);
    if (sort) Sort();
}

// Moves pointers rather than cloning, so the in-memory values survive, unlike in MergeFrom.
// Stealing from itself moves nothing but still sorts on request.
void CMOXLabelDiffItemList::StealFrom(CMOXLabelDiffItemList& other, bool sort) {
    if (&other != this) {
        EnsureSpaceForAdditionalItems(other.GetCount());
        for (uint32_t i = 1; i <= other.GetCount(); ++i) {
            void* p = other.At(i);
            if (p != nullptr) InsertItemsAt(1, index_Last, &p);
        }
        // Takes the pointers out of the other list without deleting the items, which now belong
        // here. Left in both lists, they would be deleted twice.
        if (other.GetCount() > 0) other.RemoveItemsAt(other.GetCount(), 1);
    }
    if (sort) Sort();
}

// An item of another kind counts in the result but in none of the three totals: kinds 1, 3 and 0
// give identical 1, different 1, missing 0 and a result of 3.
uint32_t CMOXLabelDiffItemList::GetFileCounts(uint32_t& missing, uint32_t& different, uint32_t& identical) const {
    missing = different = identical = 0;
    uint32_t walked = 0;
    for (const CMOXLabelDiffItem* item; (item = FetchMOXLabelDiffItemAt(walked + 1)) != nullptr; ++walked) {
        if (item->m_kind == CMOXLabelDiffItem::kMissing) ++missing;
        if (item->m_kind == CMOXLabelDiffItem::kVersion) ++different;
        if (item->m_kind == CMOXLabelDiffItem::kIdentical) ++identical;
    }
    return walked;
}

// In the default order the last item is taken to hold the highest id, which needs a list sorted by
// id. The alternative order says nothing about ids, so there all items are searched. Without items
// the answer is 0.
uint32_t CMOXLabelDiffItemList::GetLastBranchFileIDInList() const {
    if (!m_alternativeOrder) {
        const CMOXLabelDiffItem* last = FetchMOXLabelDiffItemAt(m_itemCount);
        return last ? last->m_branchFileID : 0;
    }
    uint32_t highest = 0;
    for (uint32_t i = 1; const CMOXLabelDiffItem* item = FetchMOXLabelDiffItemAt(i); ++i)
        if (item->m_branchFileID > highest) highest = item->m_branchFileID;
    return highest;
}

// Works independently of m_alternativeOrder. An unknown key makes all items equal.
CompareResult CMOXLabelDiffItemList::CompareItemsBy(int key, const CMOXLabelDiffItem& a, const CMOXLabelDiffItem& b) {
    switch (key) {
        case 1:
            return CompareLongIntegers(a.m_kind, b.m_kind);
        case 2:
            return CompareStrings(a.m_filePath, b.m_filePath);
        case 3:
            return CompareStrings(a.m_branch, b.m_branch);
        case 4:
            return CompareStrings(a.m_firstVersion, b.m_firstVersion);
        case 5:
            return CompareStrings(a.m_secondVersion, b.m_secondVersion);
        case 6:
            return Unsigned(a.m_secondValue, b.m_secondValue);
        case 7:
            return Unsigned(a.m_firstValue, b.m_firstValue);
        case 8:
            return Unsigned(a.m_branchFileID, b.m_branchFileID);
        default:
            return kCompareEqual;
    }
}
