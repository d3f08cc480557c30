#include "foundation/containers/CZQStringKeyMap.h"

#include <cstring>

#include "foundation/wire/CZQReqBuffer.h"

namespace {

const CZQStringKeyContainer* EntryFromItem(const void* item) {
    if (!item) return nullptr;
    const CZQStringKeyContainer* e;
    std::memcpy(&e, item, sizeof e);
    return e;
}

int32_t Order(uint32_t a, uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// An entry needs its 4 key bytes and the 4 length bytes of its text.
constexpr uint32_t kMinEntryDetail = 8;

}  // namespace

// ---------------------------------------------------------------------------
// Comparator

uint32_t CZQStringKeyContainerComparator::GetKeyFromItem(const void* item) {
    const CZQStringKeyContainer* e = EntryFromItem(item);
    return e ? e->key : 0;
}

const CZQString& CZQStringKeyContainerComparator::GetStringFromItem(const void* item) {
    const CZQStringKeyContainer* e = EntryFromItem(item);
    return e ? e->text : CZQString::kEmptyString;
}

uint32_t CZQStringKeyContainerComparator::GetKeyFromKey(const void* key) {
    return key ? *static_cast<const uint32_t*>(key) : 0;
}

int32_t CZQStringKeyContainerComparator::Compare(const void* a, const void* b, uint32_t, uint32_t) const {
    if (m_byKey) return Order(GetKeyFromItem(a), GetKeyFromItem(b));
    int c = GetStringFromItem(a).Compare(GetStringFromItem(b), true);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool CZQStringKeyContainerComparator::IsEqualTo(const void* a, const void* b, uint32_t sizeA, uint32_t sizeB) const {
    return Compare(a, b, sizeA, sizeB) == 0;
}

int32_t CZQStringKeyContainerComparator::CompareToKey(const void* item, uint32_t, const void* key) const {
    return Order(GetKeyFromItem(item), GetKeyFromKey(key));
}

bool CZQStringKeyContainerComparator::IsEqualToKey(const void* item, uint32_t, const void* key) const {
    return GetKeyFromItem(item) == GetKeyFromKey(key);
}

// ---------------------------------------------------------------------------
// Entry list

CZQStringKeyContainerList::CZQStringKeyContainerList() : LList(8, 0) {
    SetComparator(new CZQStringKeyContainerComparator(true));
    SetKeepSorted(true);
}

CZQStringKeyContainerList::~CZQStringKeyContainerList() { CZQStringKeyContainerList::Clear(); }

CZQStringKeyContainer* CZQStringKeyContainerList::EntryAt(uint32_t index) const {
    CZQStringKeyContainer* e = nullptr;
    if (!FetchItemAt(index, &e)) return nullptr;
    return e;
}

void CZQStringKeyContainerList::Clear() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete EntryAt(i);
    RemoveItemsAt(m_itemCount, 1);
}

// ---------------------------------------------------------------------------
// Map

CZQStringKeyMap::CZQStringKeyMap() = default;

CZQStringKeyMap::~CZQStringKeyMap() = default;

void CZQStringKeyMap::SetStr(uint32_t key, const CZQString& text) {
    uint32_t index = m_entries.FetchIndexOfKey(&key);
    CZQStringKeyContainer* entry;
    if (index) {
        entry = m_entries.EntryAt(index);
    } else {
        entry = new CZQStringKeyContainer;
        entry->key = key;
        try {
            m_entries.InsertItemsAt(1, LArray::index_Last, &entry);
        } catch (...) {
            delete entry;
            throw;
        }
    }
    entry->text = text;
    uint64_t total = uint64_t(m_total) + text.GetLength();
    m_total = total > UINT32_MAX ? UINT32_MAX : uint32_t(total);
}

const CZQString& CZQStringKeyMap::GetStr(uint32_t key) const {
    uint32_t index = m_entries.FetchIndexOfKey(&key);
    CZQStringKeyContainer* e = index ? m_entries.EntryAt(index) : nullptr;
    return e ? e->text : m_emptyText;
}

const CZQString& CZQStringKeyMap::GetStrByIndex(uint32_t index) const {
    CZQStringKeyContainer* e = m_entries.EntryAt(index);
    return e ? e->text : m_emptyText;
}

uint32_t CZQStringKeyMap::GetKeyByIndex(uint32_t index) const {
    CZQStringKeyContainer* e = m_entries.EntryAt(index);
    return e ? e->key : 0;
}

bool CZQStringKeyMap::Contains(uint32_t key, uint32_t* outIndex) const {
    uint32_t index = m_entries.FetchIndexOfKey(&key);
    if (outIndex) *outIndex = index;
    return index != 0;
}

void CZQStringKeyMap::MakeDelimitedStrFromElements(CZQString& out, bool commas) const {
    const char* separator = commas ? ", " : "; ";
    // The exact size of the join (the running total only ever grows).
    uint64_t need = 1;
    for (uint32_t i = 1; i <= m_entries.GetCount(); ++i)
        if (CZQStringKeyContainer* e = m_entries.EntryAt(i)) need += e->text.GetLength() + 2;
    out.Empty(need < 0x7FFFFFFF ? uint32_t(need) : 0);
    bool first = true;
    for (uint32_t i = 1; i <= m_entries.GetCount(); ++i) {
        CZQStringKeyContainer* e = m_entries.EntryAt(i);
        if (!e || e->text.IsEmpty()) continue;
        if (!first) out.Append(separator);
        out.Append(e->text);
        first = false;
    }
}

void CZQStringKeyMap::WriteToReqBuff(CZQReqBuffer& buffer) const {
    buffer += uint32_t(m_entries.GetCount());
    for (uint32_t i = 1; i <= m_entries.GetCount(); ++i) {
        CZQStringKeyContainer* e = m_entries.EntryAt(i);
        buffer += uint32_t(e ? e->key : 0);
        buffer += e ? e->text : CZQString::kEmptyString;
    }
}

void CZQStringKeyMap::ReadFromReqBuff(CZQReqBuffer& buffer) {
    m_entries.Clear();
    uint32_t count = 0;
    if (!buffer.GetDetail(&count)) return;
    if (count > buffer.GetRemaining() / kMinEntryDetail) return;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t key = 0;
        CZQString text;
        buffer.GetDetail(&key);
        buffer.GetDetail(text);
        SetStr(key, text);
    }
}
