#include "foundation/containers/CZQStringSortedList.h"

#include <cstring>

#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

const CZQString* StringFromItem(const void* item) {
    if (!item) return nullptr;
    const CZQString* s;
    std::memcpy(&s, item, sizeof s);
    return s;
}

constexpr uint32_t kMinStringDetail = 4;

}  // namespace

// ---------------------------------------------------------------------------
// Comparator

int32_t CZQStringSortedListComparator::Undirected(const void* a, const void* b) const {
    const CZQString* sa = StringFromItem(a);
    const CZQString* sb = StringFromItem(b);
    if (sa && sb) {
        if (sa == sb) return 0;
        int c = sa->Compare(*sb, m_case != CZQStringSortedList::csCaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (sa) return -1;
    if (sb) return 1;
    return 0;
}

int32_t CZQStringSortedListComparator::Compare(const void* a, const void* b, uint32_t, uint32_t) const {
    int32_t c = Undirected(a, b);
    return m_sortMode == CZQStringSortedList::smDescending ? -c : c;
}

bool CZQStringSortedListComparator::IsEqualTo(const void* a, const void* b, uint32_t, uint32_t) const {
    return Undirected(a, b) == 0;
}

int32_t CZQStringSortedListComparator::CompareToKey(const void*, uint32_t, const void*) const { return 0; }

bool CZQStringSortedListComparator::IsEqualToKey(const void*, uint32_t, const void*) const { return false; }

// ---------------------------------------------------------------------------
// List

CZQStringSortedList::CZQStringSortedList()
    : m_strings(8, new CZQStringSortedListComparator, true),
      m_comparator(static_cast<CZQStringSortedListComparator*>(m_strings.GetComparator())) {}

CZQStringSortedList::~CZQStringSortedList() { Clear(); }

CZQString* CZQStringSortedList::StringAt(uint32_t index) const {
    CZQString* s = nullptr;
    if (!m_strings.FetchItemAt(index, &s)) return nullptr;
    return s;
}

void CZQStringSortedList::AddString(const CZQString& s, bool allowDuplicates) {
    if (!allowDuplicates && Contains(s)) return;
    CZQString* copy = new CZQString(s);
    try {
        m_strings.InsertItemsAt(1, LArray::index_Last, &copy);
    } catch (...) {
        delete copy;
        throw;
    }
}

void CZQStringSortedList::ConsumeString(CZQString*& s, bool allowDuplicates) {
    if (!s) return;
    CZQString* item = s;
    s = nullptr;
    if (!allowDuplicates && Contains(*item)) {
        delete item;
        return;
    }
    try {
        m_strings.InsertItemsAt(1, LArray::index_Last, &item);
    } catch (...) {
        delete item;
        throw;
    }
}

void CZQStringSortedList::Protected_AddString(CZQString*& s, bool allowDuplicates) { ConsumeString(s, allowDuplicates); }

bool CZQStringSortedList::Contains(const CZQString& s, uint32_t* outIndex) const {
    const CZQString* p = &s;
    uint32_t index = m_strings.FetchIndexOf(&p);
    if (outIndex) *outIndex = index;
    return index != 0;
}

const CZQString* CZQStringSortedList::GetAt(uint32_t index) const { return StringAt(index); }

void CZQStringSortedList::RemoveString(const CZQString& s) {
    uint32_t index = 0;
    if (Contains(s, &index)) m_strings.RemoveItemsAt(1, index);
}

void CZQStringSortedList::RemoveAndDeleteAt(uint32_t index) {
    CZQString* s = StringAt(index);
    if (!s) return;
    m_strings.RemoveItemsAt(1, index);
    delete s;
}

uint32_t CZQStringSortedList::RemoveAndDeleteMultipleStrings(const CZQString& s) {
    CZQString probe(s);  // s may be one of the strings deleted
    uint32_t index = 0;
    while (Contains(probe, &index)) RemoveAndDeleteAt(index);
    return 0;
}

void CZQStringSortedList::Clear() {
    for (uint32_t i = 1; i <= m_strings.GetCount(); ++i) delete StringAt(i);
    m_strings.RemoveItemsAt(m_strings.GetCount(), 1);
}

CZQStringSortedList::SortMode CZQStringSortedList::GetSortMode() const {
    return m_comparator ? m_comparator->m_sortMode : smAscending;
}

CZQStringSortedList::Case CZQStringSortedList::GetCase() const {
    return m_comparator ? m_comparator->m_case : csIgnoreCase;
}

void CZQStringSortedList::Resort(SortMode mode, Case c) {
    if (!m_comparator || (mode == m_comparator->m_sortMode && c == m_comparator->m_case)) return;
    m_comparator->m_sortMode = mode;
    m_comparator->m_case = c;
    m_strings.SetIsSorted(m_strings.GetCount() <= 1);
    m_strings.Sort();
}

bool CZQStringSortedList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += int32_t(GetSortMode());
    buffer += int32_t(GetCase());
    buffer += uint32_t(m_strings.GetCount());
    for (uint32_t i = 1; i <= m_strings.GetCount(); ++i) {
        const CZQString* s = StringAt(i);
        buffer += s ? *s : CZQString::kEmptyString;
    }
    return true;
}

bool CZQStringSortedList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    Clear();
    int32_t mode = 0, c = 0;
    buffer.GetDetail(&mode);
    buffer.GetDetail(&c);
    // Kept as read: any mode but descending sorts ascending, any case but
    // case-sensitive ignores case, and a write gives the same values back.
    if (m_comparator) {
        m_comparator->m_sortMode = static_cast<SortMode>(mode);
        m_comparator->m_case = static_cast<Case>(c);
    }
    uint32_t count = 0;
    if (!buffer.GetDetail(&count)) return true;
    if (count > buffer.GetRemaining() / kMinStringDetail) return true;
    m_strings.EnsureSpaceForAdditionalItems(count);
    for (uint32_t i = 0; i < count; ++i) {
        CZQString* s = new CZQString;
        try {
            buffer.GetDetail(*s);
        } catch (...) {
            delete s;
            throw;
        }
        ConsumeString(s, true);
    }
    return true;
}
