#include "foundation/containers/CZQStringList.h"

#include <cstring>

#include "foundation/containers/CStringTokenizer.h"
#include "foundation/containers/USortedList.h"
#include "foundation/text/CZQString.h"
#include "foundation/wire/CZQReqBuffer.h"

namespace {

const CZQString* StringFromItem(const void* item) {
    if (!item) return nullptr;
    const CZQString* s;
    std::memcpy(&s, item, sizeof s);
    return s;
}

bool SameStrings(const CZQString* a, const CZQString* b) {
    if (!a || !b) return a == b;
    return a == b || a->Compare(*b, false) == 0;
}

// A string detail needs at least its 4 length bytes.
constexpr uint32_t kMinStringDetail = 4;

}  // namespace

// ---------------------------------------------------------------------------
// Comparators

int32_t CZQStringListAscendingComparator::Compare(const void* a, const void* b, uint32_t, uint32_t) const {
    return CompareStrings(StringFromItem(a), StringFromItem(b));
}

bool CZQStringListAscendingComparator::IsEqualTo(const void* a, const void* b, uint32_t, uint32_t) const {
    return SameStrings(StringFromItem(a), StringFromItem(b));
}

CZQStringListAscendingComparator* CZQStringListAscendingComparator::GetComparator() {
    static CZQStringListAscendingComparator* instance = new CZQStringListAscendingComparator;
    return instance;
}

int32_t CZQStringListDescendingComparator::Compare(const void* a, const void* b, uint32_t, uint32_t) const {
    return OppositeCompareResult(CompareStrings(StringFromItem(a), StringFromItem(b)));
}

bool CZQStringListDescendingComparator::IsEqualTo(const void* a, const void* b, uint32_t, uint32_t) const {
    return SameStrings(StringFromItem(a), StringFromItem(b));
}

CZQStringListDescendingComparator* CZQStringListDescendingComparator::GetComparator() {
    static CZQStringListDescendingComparator* instance = new CZQStringListDescendingComparator;
    return instance;
}

// ---------------------------------------------------------------------------
// CZQStringList

CZQStringList::CZQStringList() : CVRGrowList(8, 0) {}

CZQStringList::~CZQStringList() { EmptyListAndDeleteContents(); }

bool CZQStringList::AddStringToList(CZQString* s, uint32_t index) {
    if (!s) return false;
    try {
        return InsertItemsAt(1, index, &s) != index_Bad;
    } catch (...) {
        delete s;
        throw;
    }
}

bool CZQStringList::AddStringToList(const CZQString& s, uint32_t index) {
    return AddStringToList(new CZQString(s), index);
}

bool CZQStringList::AddStringToList(const char* text, uint32_t index) {
    if (!text) return false;
    return AddStringToList(new CZQString(text), index);
}

bool CZQStringList::AddStringToList(const unsigned char* utf8, uint32_t index) {
    if (!utf8) return false;
    CZQString* s = new CZQString;
    s->SetFromUTF8(utf8);
    return AddStringToList(s, index);
}

bool CZQStringList::AddStringListToList(const CZQStringList& other) {
    bool ok = true;
    uint32_t n = other.GetCount();  // fixed first: other may be this list
    for (uint32_t i = 1; i <= n; ++i) {
        const CZQString* s = other.GetStringAt(i);
        if (!s || !AddStringToList(*s, index_Last)) ok = false;
    }
    return ok;
}

const CZQString* CZQStringList::GetStringAt(uint32_t index) const {
    CZQString* s = nullptr;
    if (!FetchItemAt(index, &s)) return nullptr;
    return s;
}

CZQString* CZQStringList::GetNonConstStringAt(uint32_t index) {
    CZQString* s = nullptr;
    if (!FetchItemAt(index, &s)) return nullptr;
    return s;
}

bool CZQStringList::GetStringCopyAt(CZQString& out, uint32_t index) const {
    const CZQString* s = GetStringAt(index);
    if (!s) {
        out = CZQString::kEmptyString;
        return false;
    }
    if (s != &out) out = *s;
    return true;
}

bool CZQStringList::DeleteStringAt(uint32_t index) {
    if (!ValidIndex(index)) return false;
    CZQString* s = GetNonConstStringAt(index);
    RemoveItemsAt(1, index);
    delete s;
    return true;
}

bool CZQStringList::DeleteLastEqual(const CZQString& s, bool ignoreCase) {
    for (uint32_t i = m_itemCount; i >= 1; --i) {
        const CZQString* item = GetStringAt(i);
        if (item && item->Compare(s, ignoreCase) == 0) return DeleteStringAt(i);
    }
    return false;
}

bool CZQStringList::DeleteString(const char* text, bool ignoreCase) {
    if (!text) return false;
    return DeleteLastEqual(CZQString(text), ignoreCase);
}

bool CZQStringList::DeleteString(const CZQString* s, bool ignoreCase) {
    if (!s) return false;
    CZQString copy(*s);  // s may be one of the list's own strings
    return DeleteLastEqual(copy, ignoreCase);
}

bool CZQStringList::DeleteString(const unsigned char* utf8, bool ignoreCase) {
    if (!utf8) return false;
    CZQString s;
    s.SetFromUTF8(utf8);
    return DeleteLastEqual(s, ignoreCase);
}

bool CZQStringList::IsStringInList(const CZQString& s, bool ignoreCase, uint32_t* outIndex) const {
    if (outIndex) *outIndex = 0;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CZQString* item = GetStringAt(i);
        if (item && item->Compare(s, ignoreCase) == 0) {
            if (outIndex) *outIndex = i;
            return true;
        }
    }
    return false;
}

bool CZQStringList::IsStringInList(const CZQString* s, bool ignoreCase, uint32_t* outIndex) const {
    if (!s) {
        if (outIndex) *outIndex = 0;
        return false;
    }
    return IsStringInList(*s, ignoreCase, outIndex);
}

bool CZQStringList::IsStringInList(const unsigned char* utf8, bool ignoreCase, uint32_t* outIndex) const {
    if (!utf8) {
        if (outIndex) *outIndex = 0;
        return false;
    }
    CZQString s;
    s.SetFromUTF8(utf8);
    return IsStringInList(s, ignoreCase, outIndex);
}

bool CZQStringList::IsStringInList(const char* text, bool ignoreCase, uint32_t* outIndex) const {
    if (!text) {
        if (outIndex) *outIndex = 0;
        return false;
    }
    CZQString s;
    if (CZQString::IsLegalUTF8String(reinterpret_cast<const unsigned char*>(text)))
        s.SetFromUTF8(reinterpret_cast<const unsigned char*>(text));
    else
        s.SetFromLatin1(text);
    return IsStringInList(s, ignoreCase, outIndex);
}

void CZQStringList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete GetNonConstStringAt(i);
    RemoveItemsAt(m_itemCount, 1);
}

void CZQStringList::Clone(CZQStringList& target) const {
    if (&target == this) return;
    target.EmptyListAndDeleteContents();
    target.EnsureSpaceForAdditionalItems(m_itemCount);
    target.AddStringListToList(*this);
}

uint32_t CZQStringList::MakeStringFromElements(CZQString& out, const char* separator, const char* prefix,
                                               const char* suffix, bool keepEmpty, const char* beforeLast,
                                               bool escapeForScript) const {
    if (!separator) separator = "\r\n";
    // Room for the whole join up front, so the appends do not reallocate.
    uint64_t need = uint64_t(out.GetLength()) + 1 + (prefix ? std::strlen(prefix) : 0) +
                    (suffix ? std::strlen(suffix) : 0) + (beforeLast ? std::strlen(beforeLast) : 0);
    size_t separatorLength = std::strlen(separator);
    for (uint32_t i = 1; i <= m_itemCount; ++i)
        if (const CZQString* s = GetStringAt(i)) need += s->GetLength() + separatorLength;
    if (!escapeForScript && need < 0x7FFFFFFF) out.GrowTo(uint32_t(need), true);

    if (prefix) out.Append(prefix);
    uint32_t written = 0;
    uint32_t lastStart = 0;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CZQString* s = GetStringAt(i);
        if (!s) continue;
        if (!keepEmpty && s->IsEmpty()) continue;
        if (written) out.Append(separator);
        lastStart = out.GetLength();
        if (escapeForScript) {
            CZQString escaped(*s);
            escaped.EscForJS();
            out.Append(escaped);
        } else {
            out.Append(*s);
        }
        ++written;
    }
    if (beforeLast && written >= 2) out.Insert(beforeLast, lastStart);
    if (suffix) out.Append(suffix);
    return written;
}

void CZQStringList::MakeCommaStringFromElements(CZQString& out, bool useAnd, const char* prefix,
                                                const char* suffix) const {
    uint32_t nonEmpty = 0;
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CZQString* s = GetStringAt(i);
        if (s && !s->IsEmpty()) ++nonEmpty;
    }
    if (useAnd && nonEmpty == 2)
        MakeStringFromElements(out, " and ", prefix, suffix, false, nullptr, false);
    else
        MakeStringFromElements(out, ", ", prefix, suffix, false, useAnd ? "and " : nullptr, false);
}

void CZQStringList::FillListFromDelimetedString(const CZQString& text, const char* delimiters) {
    if (text.IsEmpty()) return;
    CStringTokenizer tokenizer(static_cast<const CZQBuffer&>(text), delimiters);
    while (char* token = tokenizer.NextToken()) AddStringToList(static_cast<const char*>(token), index_Last);
}

void CZQStringList::SortAscending() {
    m_isSorted = false;
    SetComparator(CZQStringListAscendingComparator::GetComparator());
    SetOwnsComparator(false);
    Sort();
}

void CZQStringList::SortDescending() {
    m_isSorted = false;
    SetComparator(CZQStringListDescendingComparator::GetComparator());
    SetOwnsComparator(false);
    Sort();
}

bool CZQStringList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += int32_t(m_itemCount);
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        const CZQString* s = GetStringAt(i);
        buffer += s ? *s : CZQString::kEmptyString;
    }
    return true;
}

bool CZQStringList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int32_t count = 0;
    if (!buffer.GetDetail(&count)) return true;
    uint32_t n = uint32_t(count);
    if (n > buffer.GetRemaining() / kMinStringDetail) return true;
    EnsureSpaceForAdditionalItems(n);
    for (uint32_t i = 0; i < n; ++i) {
        CZQString* s = new CZQString;
        try {
            buffer.GetDetail(*s);
        } catch (...) {
            delete s;
            throw;
        }
        AddStringToList(s, index_Last);
    }
    return true;
}

// ---------------------------------------------------------------------------
// CZQStringListList

CZQStringListList::CZQStringListList() : CVRGrowList(8, 0) {}

CZQStringListList::CZQStringListList(uint32_t reserveItems) : CVRGrowList(8, reserveItems) {}

CZQStringListList::~CZQStringListList() {
    if (m_ownsLists) EmptyListAndDeleteContents();
}

bool CZQStringListList::AddStringListToList(CZQStringList* list) {
    if (!list) return false;
    try {
        return InsertItemsAt(1, index_Last, &list) != index_Bad;
    } catch (...) {
        if (m_ownsLists) delete list;
        throw;
    }
}

CZQStringList* CZQStringListList::GetStringListAt(uint32_t index) const {
    CZQStringList* list = nullptr;
    if (!FetchItemAt(index, &list)) return nullptr;
    return list;
}

bool CZQStringListList::DeleteStringListAt(uint32_t index) {
    if (!ValidIndex(index)) return false;
    CZQStringList* list = GetStringListAt(index);
    RemoveItemsAt(1, index);
    delete list;
    return true;
}

void CZQStringListList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete GetStringListAt(i);
    RemoveItemsAt(m_itemCount, 1);
}

bool CZQStringListList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += int32_t(m_itemCount);
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        if (const CZQStringList* list = GetStringListAt(i)) {
            list->WriteToReqBuffer(buffer);
        } else {
            buffer += int32_t(0);
        }
    }
    return true;
}

bool CZQStringListList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    int32_t count = 0;
    if (!buffer.GetDetail(&count)) return true;
    uint32_t n = uint32_t(count);
    // Each list needs at least its 4 count bytes.
    if (n > buffer.GetRemaining() / 4) return true;
    EnsureSpaceForAdditionalItems(n);
    for (uint32_t i = 0; i < n; ++i) {
        CZQStringList* list = new CZQStringList;
        try {
            list->ReadFromReqBuffer(buffer);
        } catch (...) {
            delete list;
            throw;
        }
        AddStringListToList(list);
    }
    return true;
}

void CZQStringListList::Clone(CZQStringListList& other) const {
    if (&other == this) return;
    CZQReqBuffer buffer;
    WriteToReqBuffer(buffer);
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    other.ReadFromReqBuffer(buffer);
}

// ---------------------------------------------------------------------------
// Splitting a string into a list (members of the string type)

namespace {

void AppendPiece(CZQStringList& list, const char* bytes, uint32_t n) {
    CZQString* s = new CZQString;
    s->SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(bytes), n);
    list.AddStringToList(s, LArray::index_Last);
}

}  // namespace

bool CZQString::Split(const CZQString& separator, CZQStringList& list, bool requireSeparator) const {
    const char* text = GetSafeStringPtr();
    const char* sep = separator.GetSafeStringPtr();
    uint32_t length = GetLength();
    uint32_t sepLength = separator.GetLength();
    uint32_t cursor = 0;
    bool found = false;
    while (sepLength > 0 && length - cursor >= sepLength) {
        while (cursor < length && (static_cast<unsigned char>(text[cursor]) & 0xC0) == 0x80) ++cursor;
        if (length - cursor < sepLength) break;
        const void* hit = memmem(text + cursor, length - cursor, sep, sepLength);
        if (!hit) break;
        uint32_t at = uint32_t(static_cast<const char*>(hit) - text);
        if (at > cursor) AppendPiece(list, text + cursor, at - cursor);
        cursor = at + sepLength;
        found = true;
    }
    if (cursor < length && (found || !requireSeparator)) AppendPiece(list, text + cursor, length - cursor);
    return list.GetCount() > 0;
}

bool CZQString::Split(char separator, CZQStringList& list, bool keepEmpty) const {
    const char* text = GetSafeStringPtr();
    uint32_t length = GetLength();
    uint32_t position = 0;
    while (position < length) {
        const void* hit = std::memchr(text + position, separator, length - position);
        uint32_t end = hit ? uint32_t(static_cast<const char*>(hit) - text) : length;
        if (end > position || keepEmpty) AppendPiece(list, text + position, end - position);
        position = end + 1;
    }
    return list.GetCount() > 0;
}
