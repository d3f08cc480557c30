#include "foundation/richtext/CZQFormattedString.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "foundation/containers/CZQStringList.h"
#include "foundation/containers/CZQStringSortedList.h"
#include "foundation/records/CItemWithDBRecordId.h"
#include "foundation/richtext/RichTextScan.h"
#include "foundation/richtext/WysiwygUtils.h"
#include "foundation/wire/CZQReqBuffer.h"

using namespace RichTextScan;

// ---------------------------------------------------------------------------
// CLFAsciiCharStrIdxInfo

CLFAsciiCharStrIdxInfo::~CLFAsciiCharStrIdxInfo() = default;

bool CLFAsciiCharStrIdxInfo::Equals(const CLFAsciiCharStrIdxInfo* other) const {
    return other != nullptr && other->m_length == m_length && other->m_offset == m_offset;
}

// ---------------------------------------------------------------------------
// CLFAsciiCharStrList

template <class IdxInfo>
CLFAsciiCharStrList<IdxInfo>::~CLFAsciiCharStrList() {
    std::free(m_pool);
}

template <class IdxInfo>
void CLFAsciiCharStrList<IdxInfo>::ReservePool(uint32_t bytes) {
    if (bytes == m_capacity) return;
    if (bytes < m_used) bytes = m_used;
    if (bytes == 0) {
        std::free(m_pool);
        m_pool = nullptr;
        m_capacity = 0;
        return;
    }
    char* p = static_cast<char*>(std::realloc(m_pool, bytes));
    if (p == nullptr) throw std::bad_alloc();
    m_pool = p;
    m_capacity = bytes;
}

template <class IdxInfo>
const char* CLFAsciiCharStrList<IdxInfo>::GetStrAt(int index, uint32_t& length) const {
    length = 0;
    if (index < 0 || index >= m_count || m_pool == nullptr) return nullptr;
    const IdxInfo& e = m_index[static_cast<size_t>(index)];
    if (e.m_offset >= m_used || e.m_length > m_used - e.m_offset) return nullptr;
    length = e.m_length;
    return m_pool + e.m_offset;
}

template <class IdxInfo>
const IdxInfo* CLFAsciiCharStrList<IdxInfo>::GetIdxInfoAt(int index) const {
    if (index < 0 || index >= m_count) return nullptr;
    return &m_index[static_cast<size_t>(index)];
}

template <class IdxInfo>
void CLFAsciiCharStrList<IdxInfo>::Insert(int index, const char* bytes, int length) {
    if (index < 0 || index > m_count || bytes == nullptr || length <= 0) return;
    // The bytes may lie in this pool, which can move.
    std::string copy;
    if (m_pool != nullptr && bytes >= m_pool && bytes < m_pool + m_capacity) {
        copy.assign(bytes, static_cast<size_t>(length));
        bytes = copy.data();
    }
    const uint64_t newUsed = static_cast<uint64_t>(m_used) + static_cast<uint32_t>(length);
    if (newUsed > 0xFFFFFFFFull) throw std::bad_alloc();
    if (newUsed > m_capacity) ReservePool(static_cast<uint32_t>(newUsed));
    const uint32_t offset = index < m_count ? m_index[static_cast<size_t>(index)].m_offset : m_used;
    std::memmove(m_pool + offset + length, m_pool + offset, m_used - offset);
    std::memcpy(m_pool + offset, bytes, static_cast<size_t>(length));
    for (size_t j = static_cast<size_t>(index); j < m_index.size(); ++j) m_index[j].m_offset += length;
    m_index.insert(m_index.begin() + index, IdxInfo(static_cast<uint32_t>(length), offset));
    m_used = static_cast<uint32_t>(newUsed);
    ++m_count;
}

template <class IdxInfo>
void CLFAsciiCharStrList<IdxInfo>::RemoveStrAt(int index) {
    if (index < 0 || index >= m_count) return;
    const IdxInfo e = m_index[static_cast<size_t>(index)];
    uint32_t off = e.m_offset < m_used ? e.m_offset : m_used;
    uint32_t len = e.m_length <= m_used - off ? e.m_length : m_used - off;
    if (len > 0) std::memmove(m_pool + off, m_pool + off + len, m_used - off - len);
    m_used -= len;
    for (size_t j = static_cast<size_t>(index) + 1; j < m_index.size(); ++j) m_index[j].m_offset -= len;
    m_index.erase(m_index.begin() + index);
    --m_count;
}

template <class IdxInfo>
void CLFAsciiCharStrList<IdxInfo>::Append(const CLFAsciiCharStrList& other) {
    if (&other == this) {
        CLFAsciiCharStrList copy;
        copy.Append(other);
        Append(copy);
        return;
    }
    const uint64_t total = static_cast<uint64_t>(m_used) + other.m_used;
    if (total > 0xFFFFFFFFull) throw std::bad_alloc();
    if (total > m_capacity) ReservePool(static_cast<uint32_t>(total));
    m_index.reserve(static_cast<size_t>(m_count) + static_cast<size_t>(other.m_count));
    for (int i = 0; i < other.m_count; ++i) {
        uint32_t len = 0;
        const char* s = other.GetStrAt(i, len);
        if (s != nullptr && len > 0) {
            Insert(m_count, s, static_cast<int>(len));
        } else {
            // Keep the entry count in step with the other list.
            m_index.push_back(IdxInfo(0, m_used));
            ++m_count;
        }
    }
}

template <class IdxInfo>
void CLFAsciiCharStrList<IdxInfo>::AllocForContents(int count, uint32_t bytes) {
    if (count <= 0) {
        m_index.clear();
        m_count = 0;
        m_used = 0;
        return;
    }
    if (bytes != m_capacity) ReservePool(bytes);
    m_index.reserve(static_cast<size_t>(count));
}

template <class IdxInfo>
void CLFAsciiCharStrList<IdxInfo>::Clear(bool keepStorage) {
    m_used = 0;
    m_count = 0;
    m_index.clear();
    if (!keepStorage) {
        std::free(m_pool);
        m_pool = nullptr;
        m_capacity = 0;
        std::vector<IdxInfo>().swap(m_index);
    }
}

template <class IdxInfo>
void CLFAsciiCharStrList<IdxInfo>::Consume(CLFAsciiCharStrList& other) {
    if (&other == this) return;
    std::free(m_pool);
    m_pool = other.m_pool;
    m_capacity = other.m_capacity;
    m_used = other.m_used;
    m_count = other.m_count;
    m_index.swap(other.m_index);
    other.m_pool = nullptr;
    other.m_capacity = 0;
    other.m_used = 0;
    other.m_count = 0;
    other.m_index.clear();
}

template <class IdxInfo>
bool CLFAsciiCharStrList<IdxInfo>::Equals(const CLFAsciiCharStrList& other) const {
    if (m_used != other.m_used || m_count != other.m_count) return false;
    if (m_used > 0 && std::memcmp(m_pool, other.m_pool, m_used) != 0) return false;
    for (int i = 0; i < m_count; ++i) {
        if (!m_index[static_cast<size_t>(i)].Equals(&other.m_index[static_cast<size_t>(i)])) return false;
    }
    return true;
}

template <class IdxInfo>
bool CLFAsciiCharStrList<IdxInfo>::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(m_used);
    if (m_used > 0) buffer.AddDetail(m_pool, m_used);
    buffer += static_cast<int>(m_count);
    for (int i = 0; i < m_count; ++i) {
        buffer += static_cast<unsigned int>(m_index[static_cast<size_t>(i)].m_length);
        buffer += static_cast<unsigned int>(m_index[static_cast<size_t>(i)].m_offset);
    }
    return true;
}

template <class IdxInfo>
bool CLFAsciiCharStrList<IdxInfo>::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    Clear(false);
    unsigned int used = 0;
    if (!buffer.GetDetail(&used)) return false;
    if (used > buffer.GetRemaining()) return false;
    if (used > 0) {
        ReservePool(used);
        if (!buffer.GetDetail(m_pool, used)) {
            Clear(false);
            return false;
        }
        m_used = used;
    }
    int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    if (count <= 0) return true;
    if (static_cast<uint64_t>(count) * 8u > buffer.GetRemaining()) {
        Clear(false);
        return false;
    }
    m_index.reserve(static_cast<size_t>(count));
    bool contiguous = true;
    uint64_t expected = 0;
    for (int i = 0; i < count; ++i) {
        unsigned int len = 0, off = 0;
        buffer.GetDetail(&len);
        buffer.GetDetail(&off);
        if (off != expected) contiguous = false;
        expected += len;
        m_index.push_back(IdxInfo(len, off));
    }
    m_count = count;
    if (!contiguous || expected != m_used) {
        // Repack: entries that lie inside the pool keep their bytes while the
        // repacked pool stays within the pool's size (overlapping entries
        // cannot multiply it); others become empty. Offsets become contiguous.
        std::string pool;
        pool.reserve(m_used);
        for (IdxInfo& e : m_index) {
            if (e.m_offset <= m_used && e.m_length <= m_used - e.m_offset &&
                e.m_length <= m_used - pool.size()) {
                pool.append(m_pool + e.m_offset, e.m_length);
            } else {
                e.m_length = 0;
            }
        }
        uint32_t at = 0;
        for (IdxInfo& e : m_index) {
            e.m_offset = at;
            at += e.m_length;
        }
        if (!pool.empty()) std::memcpy(m_pool, pool.data(), pool.size());
        m_used = static_cast<uint32_t>(pool.size());
    }
    return true;
}

template class CLFAsciiCharStrList<CLFAsciiCharStrIdxInfo>;

// ---------------------------------------------------------------------------
// CZQFormattedString: tables

const char* const CZQFormattedString::kEscapeSrc[3] = {"<", ">", "&"};
const char* const CZQFormattedString::kEscapeDst[3] = {"&lt;", "&gt;", "&amp;"};
const int CZQFormattedString::kEscapeLen = 3;
const char* const CZQFormattedString::kUnescapeSrc[4] = {"&lt;", "&gt;", "&amp;", "&quot;"};
const char* const CZQFormattedString::kUnescapeDst[4] = {"<", ">", "&", "\""};
const int CZQFormattedString::kUnescapeLen = 4;

const char* const* CZQFormattedString::InlineTagNames(int& count) {
    static const char* const g_inlineTags[] = {"a", "em", "strong", "u", "strike", "span"};
    count = 6;
    return g_inlineTags;
}

namespace {

std::string Bytes(const CZQString& s) {
    return std::string(s.GetSafeStringPtr(), s.GetLength());
}

int EscapeGrowth(const char* p, size_t n) {
    int growth = 0;
    for (size_t i = 0; i < n; ++i) {
        if (p[i] == '<' || p[i] == '>') growth += 3;
        else if (p[i] == '&') growth += 4;
    }
    return growth;
}

}  // namespace

// ---------------------------------------------------------------------------
// CZQFormattedString: setting and reading

CZQFormattedString::CZQFormattedString() = default;
CZQFormattedString::~CZQFormattedString() = default;

void CZQFormattedString::Clear(bool keepStorage) {
    m_runs.Clear(keepStorage);
    m_gaps.clear();
    if (keepStorage) {
        m_plain.Empty(0);
    } else {
        std::vector<int32_t>().swap(m_gaps);
        m_plain.FreeString();
    }
}

void CZQFormattedString::SetHtml(const char* html) {
    Clear(false);
    if (html == nullptr) return;
    const size_t n = std::strlen(html);
    // Counting pass.
    size_t plainBytes = 0, runBytes = 0, runs = 0;
    ScanHtml(
        html, n,
        [&](const char*, size_t segLen, const char*, size_t runLen) {
            plainBytes += segLen;
            runBytes += runLen;
            ++runs;
        },
        [&](const char*, size_t tailLen) { plainBytes += tailLen; });
    if (runBytes > 0xFFFFFFFFull || runs > 0x7FFFFFFF) throw std::bad_alloc();
    m_runs.AllocForContents(static_cast<int>(runs), static_cast<uint32_t>(runBytes));
    m_gaps.reserve(runs);
    std::string plain;
    plain.reserve(plainBytes);
    // Storing pass; each segment is decoded on its own.
    ScanHtml(
        html, n,
        [&](const char* seg, size_t segLen, const char* run, size_t runLen) {
            const size_t before = plain.size();
            AppendUnescaped(plain, seg, segLen);
            m_gaps.push_back(static_cast<int32_t>(plain.size() - before));
            m_runs.Insert(m_runs.GetCount(), run, static_cast<int>(runLen));
        },
        [&](const char* tail, size_t tailLen) { AppendUnescaped(plain, tail, tailLen); });
    SetStringBytes(m_plain, plain);
    Normalize();
}

void CZQFormattedString::SetUnescapedPlainText(const CZQString& text) {
    Clear(true);
    m_plain = text;
}

void CZQFormattedString::ConsumeUnescapedPlainText(CZQString& text) {
    Clear(true);
    m_plain.StealCZQStringFromCZQString(text);
}

void CZQFormattedString::GetFormattedText(CZQString& out, bool makeParagraphs) const {
    const std::string plain = Bytes(m_plain);
    std::string r;
    r.reserve(plain.size() + static_cast<size_t>(EscapeGrowth(plain.data(), plain.size())) + m_runs.GetUsedSize() + 1);
    size_t cur = 0;
    for (int i = 0; i < m_runs.GetCount(); ++i) {
        const int32_t g = i < static_cast<int>(m_gaps.size()) ? m_gaps[static_cast<size_t>(i)] : 0;
        if (g >= 0 && cur + static_cast<size_t>(g) <= plain.size()) {
            AppendEscaped(r, plain.data() + cur, static_cast<size_t>(g));
            cur += static_cast<size_t>(g);
        }
        uint32_t len = 0;
        const char* s = m_runs.GetStrAt(i, len);
        if (s != nullptr) r.append(s, len);
    }
    AppendEscaped(r, plain.data() + cur, plain.size() - cur);
    SetStringBytes(out, r);
    if (makeParagraphs && m_runs.GetCount() == 0 && !r.empty()) ConvertPlainTextToHtml(out);
}

void CZQFormattedString::AppendFormattedText(CZQString& out, bool makeParagraphs) const {
    CZQString text;
    GetFormattedText(text, false);
    out.Append(text);
    if (makeParagraphs && m_runs.GetCount() == 0 && !text.IsEmpty()) ConvertPlainTextToHtml(out);
}

uint32_t CZQFormattedString::GetFormattedTextByteLen() const {
    return GetPlainTextByteLen(true) + m_runs.GetUsedSize();
}

uint32_t CZQFormattedString::GetPlainTextByteLen(bool escaped) const {
    uint32_t n = m_plain.GetLength();
    if (escaped) n += static_cast<uint32_t>(EscapeGrowth(m_plain.GetSafeStringPtr(), m_plain.GetLength()));
    return n;
}

uint32_t CZQFormattedString::GetPlainTextConversionByteLen() const {
    CZQString copy(m_plain);
    ConvertPlainTextToHtml(copy);
    return copy.GetLength() - m_plain.GetLength();
}

void CZQFormattedString::SetFrom(const CZQFormattedString& other) {
    if (&other == this) return;
    CZQReqBuffer scratch;
    other.WriteToReqBuffer(scratch, false);
    scratch.SetCursor(CZQReqBuffer::kHeaderSize);
    ReadFromReqBuffer(scratch);
}

void CZQFormattedString::Consume(CZQFormattedString& other) {
    if (&other == this) return;
    m_runs.Consume(other.m_runs);
    m_gaps.swap(other.m_gaps);
    other.m_gaps.clear();
    m_plain.StealCZQStringFromCZQString(other.m_plain);
}

bool CZQFormattedString::Equals(const CZQFormattedString& other) const {
    return m_plain.GetLength() == other.m_plain.GetLength() &&
           std::memcmp(m_plain.GetSafeStringPtr(), other.m_plain.GetSafeStringPtr(), m_plain.GetLength()) == 0 &&
           HasSameFormattingAs(other);
}

bool CZQFormattedString::HasSameFormattingAs(const CZQFormattedString& other) const {
    return m_gaps == other.m_gaps && m_runs.Equals(other.m_runs);
}

// ---------------------------------------------------------------------------
// Positions

int CZQFormattedString::GetRunPosition(int index) const {
    if (index < 0 || index >= static_cast<int>(m_gaps.size())) return -1;
    int64_t p = 0;
    for (int i = 0; i <= index; ++i) p += m_gaps[static_cast<size_t>(i)];
    return static_cast<int>(p);
}

void CZQFormattedString::Normalize() {
    m_gaps.resize(static_cast<size_t>(m_runs.GetCount()), 0);
    const int64_t length = m_plain.GetLength();
    int64_t sum = 0;
    for (int32_t& g : m_gaps) {
        if (g < 0) g = 0;
        if (sum + g > length) g = static_cast<int32_t>(length - sum);
        sum += g;
    }
}

int CZQFormattedString::GetFragmentFollowing(int pos) const {
    int64_t p = 0;
    for (size_t i = 0; i < m_gaps.size(); ++i) {
        p += m_gaps[i];
        if (p > pos) return static_cast<int>(i);
    }
    return -1;
}

bool CZQFormattedString::GetFormatsIntersectingFragment(int start, int length, int& first, int& last,
                                                        int& firstPos) const {
    first = last = -1;
    firstPos = 0;
    const int64_t end = static_cast<int64_t>(start) + length;
    int64_t p = 0;
    for (size_t i = 0; i < m_gaps.size(); ++i) {
        p += m_gaps[i];
        if (p > start && p < end) {
            if (first < 0) {
                first = static_cast<int>(i);
                firstPos = static_cast<int>(p);
            }
            last = static_cast<int>(i);
        }
    }
    return first >= 0;
}

int CZQFormattedString::GetFormattedTextPosition(int pos) const {
    if (pos < 0 || static_cast<uint32_t>(pos) > m_plain.GetLength()) return -1;
    int64_t result = pos;
    int64_t p = 0;
    for (int i = 0; i < m_runs.GetCount() && i < static_cast<int>(m_gaps.size()); ++i) {
        p += m_gaps[static_cast<size_t>(i)];
        if (p > pos) break;
        uint32_t len = 0;
        m_runs.GetStrAt(i, len);
        result += len;
    }
    result += EscapeGrowth(m_plain.GetSafeStringPtr(), static_cast<size_t>(pos));
    return static_cast<int>(result);
}

bool CZQFormattedString::AreAllFormatsInline(int first, int last) const {
    if (last < first) return true;
    for (int i = first; i <= last; ++i) {
        uint32_t len = 0;
        const char* s = m_runs.GetStrAt(i, len);
        if (!AreFormatsInStrInline(s, len)) return false;
    }
    return true;
}

bool CZQFormattedString::AreFormatsInStrInline(const char* bytes, unsigned length) {
    if (bytes == nullptr || length == 0) return true;
    int nameCount = 0;
    const char* const* names = InlineTagNames(nameCount);
    for (unsigned i = 0; i < length; ++i) {
        if (!IsTagStart(bytes + i, bytes + length)) continue;
        unsigned j = i + 1;
        if (bytes[j] == '/') ++j;
        bool ok = false;
        for (int k = 0; k < nameCount && !ok; ++k) {
            const unsigned nl = static_cast<unsigned>(std::strlen(names[k]));
            if (j + nl >= length) continue;
            if (!AsciiEqualNoCase(bytes + j, names[k], nl)) continue;
            const char after = bytes[j + nl];
            ok = after == ' ' || after == '/' || after == '>';
        }
        if (!ok) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Editing

void CZQFormattedString::RemoveRuns(int first, int last) {
    if (first < 0) first = 0;
    if (last >= m_runs.GetCount()) last = m_runs.GetCount() - 1;
    if (last < first) return;
    int64_t moved = 0;
    for (int i = first; i <= last; ++i) moved += m_gaps[static_cast<size_t>(i)];
    m_gaps.erase(m_gaps.begin() + first, m_gaps.begin() + last + 1);
    for (int i = last; i >= first; --i) m_runs.RemoveStrAt(i);
    if (static_cast<size_t>(first) < m_gaps.size()) m_gaps[static_cast<size_t>(first)] += static_cast<int32_t>(moved);
}

void CZQFormattedString::InsertRunAt(int index, const char* bytes, uint32_t length, int pos) {
    if (bytes == nullptr || length == 0 || index < 0 || index > m_runs.GetCount()) return;
    const int prev = index > 0 ? GetRunPosition(index - 1) : 0;
    const int32_t gap = pos - prev;
    m_runs.Insert(index, bytes, static_cast<int>(length));
    m_gaps.insert(m_gaps.begin() + index, gap);
    if (static_cast<size_t>(index) + 1 < m_gaps.size()) m_gaps[static_cast<size_t>(index) + 1] -= gap;
}

bool CZQFormattedString::ReplaceRunText(int index, const char* bytes, uint32_t length) {
    if (index < 0 || index >= m_runs.GetCount()) return false;
    if (bytes == nullptr || length == 0) {
        RemoveRuns(index, index);
        return true;
    }
    if (length > 0x7FFFFFFF) return false;
    const int pos = GetRunPosition(index);
    std::string copy(bytes, length);
    RemoveRuns(index, index);
    InsertRunAt(index, copy.data(), length, pos);
    return true;
}

void CZQFormattedString::EnsureHasFormatting() {
    if (m_runs.GetCount() > 0) return;
    CZQString html;
    GetFormattedText(html, true);
    if (!html.IsEmpty()) SetHtml(html.GetSafeStringPtr());
}

void CZQFormattedString::Append(const CZQFormattedString& other) {
    if (&other == this) {
        CZQFormattedString copy;
        copy.SetFrom(other);
        Append(copy);
        return;
    }
    EnsureHasFormatting();
    int64_t sum = 0;
    for (int32_t g : m_gaps) sum += g;
    const int64_t length = m_plain.GetLength();
    const size_t firstNew = m_gaps.size();
    m_plain.Append(other.m_plain);
    m_runs.Append(other.m_runs);
    m_gaps.insert(m_gaps.end(), other.m_gaps.begin(), other.m_gaps.end());
    if (firstNew < m_gaps.size()) m_gaps[firstNew] += static_cast<int32_t>(length - sum);
    Normalize();
}

namespace {

// Escaped, paragraphs made and laid out for reading.
void PreparePlainTextForHtml(CZQString& text) {
    CZQFormattedString::EscapeStr(text);
    CZQFormattedString::ConvertPlainTextToHtml(text);
    WysiwygUtils::MakeHtmlPlainTextDisplayable(text);
}

}  // namespace

void CZQFormattedString::AppendPlainText(const CZQString& text) {
    if (text.IsEmpty()) return;
    CZQString html(text);
    PreparePlainTextForHtml(html);
    html.Insert("\n", 0);
    CZQFormattedString temp;
    temp.SetHtml(html.GetSafeStringPtr());
    Append(temp);
}

void CZQFormattedString::PrependPlainText(const CZQString& text) {
    if (text.IsEmpty()) return;
    EnsureHasFormatting();
    CZQString html(text);
    PreparePlainTextForHtml(html);
    html.Append("\n");
    CZQFormattedString temp;
    temp.SetHtml(html.GetSafeStringPtr());
    temp.Append(*this);
    Consume(temp);
}

bool CZQFormattedString::ReplaceInPlainText(const CZQString& find, const CZQString& replacement, bool all) {
    CZQString repl(replacement);
    UnescapeStr(repl);
    uint32_t cursor = 0;
    bool any = false;
    while (cursor < m_plain.GetLength()) {
        if (Protected_ReplaceInPlainText(find, repl, cursor)) {
            any = true;
            if (!all) break;
        }
    }
    return any;
}

bool CZQFormattedString::Protected_ReplaceInPlainText(const CZQString& find, const CZQString& replacement,
                                                      uint32_t& cursor) {
    const std::string plain = Bytes(m_plain);
    const std::string f = Bytes(find);
    const std::string r = Bytes(replacement);
    const size_t at = f.empty() ? std::string::npos : plain.find(f, cursor);
    if (at == std::string::npos) {
        cursor = static_cast<uint32_t>(plain.size());
        return false;
    }
    const int64_t n = static_cast<int64_t>(f.size());
    const int64_t m = static_cast<int64_t>(r.size());
    const int64_t fpos = static_cast<int64_t>(at);
    // Runs strictly inside the match, and the first run after its start.
    int d = -1, e = -1, after = -1;
    int64_t p = 0;
    for (size_t i = 0; i < m_gaps.size(); ++i) {
        p += m_gaps[i];
        if (p > fpos && after < 0) after = static_cast<int>(i);
        if (p > fpos && p < fpos + n) {
            if (d < 0) d = static_cast<int>(i);
            e = static_cast<int>(i);
        }
    }
    std::string newPlain = plain.substr(0, at) + r + plain.substr(at + f.size());
    if (d < 0) {
        if (after >= 0) m_gaps[static_cast<size_t>(after)] += static_cast<int32_t>(m - n);
        SetStringBytes(m_plain, newPlain);
        cursor = static_cast<uint32_t>(fpos + m);
        return true;
    }
    if (!AreAllFormatsInline(d, e)) {
        cursor = static_cast<uint32_t>(fpos + n);
        return false;
    }
    CZQFormatRunList starts, ends, selfClosing;
    for (int i = d; i <= e; ++i) {
        uint32_t len = 0;
        const char* s = m_runs.GetStrAt(i, len);
        if (s != nullptr) WysiwygUtils::ParseFormatsString(s, static_cast<int>(len), starts, ends, selfClosing);
    }
    RemoveRuns(d, e);
    if (static_cast<size_t>(d) < m_gaps.size()) m_gaps[static_cast<size_t>(d)] += static_cast<int32_t>(m - n);
    SetStringBytes(m_plain, newPlain);
    cursor = static_cast<uint32_t>(fpos + m);
    int index = d;
    if (starts.GetCount() > 0) {
        std::string all(starts.GetPool(), starts.GetUsedSize());
        InsertRunAt(index, all.data(), static_cast<uint32_t>(all.size()), static_cast<int>(fpos));
        ++index;
    }
    if (ends.GetCount() > 0) {
        std::string all(ends.GetPool(), ends.GetUsedSize());
        InsertRunAt(index, all.data(), static_cast<uint32_t>(all.size()), static_cast<int>(fpos + m));
    }
    Normalize();
    return true;
}

// ---------------------------------------------------------------------------
// Attributes

uint32_t CZQFormattedString::GetTagAttributeStrings(const char* tagName, CZQStringList& out) const {
    const size_t nl = tagName != nullptr ? std::strlen(tagName) : 0;
    for (int r = 0; r < m_runs.GetCount() && nl > 0; ++r) {
        uint32_t len = 0;
        const char* s = m_runs.GetStrAt(r, len);
        if (s == nullptr) continue;
        const char* end = s + len;
        const char* p = s;
        while (p < end) {
            if (IsCommentStart(p, end)) {
                const char* c = FindBytes(p + 4, end, "-->");
                if (c == nullptr) break;
                p = c + 3;
                continue;
            }
            if (!IsTagStart(p, end)) {
                ++p;
                continue;
            }
            const char* name = p + 1;
            if (static_cast<size_t>(end - name) > nl && std::memcmp(name, tagName, nl) == 0 && IsWhite(name[nl])) {
                const char* a = name + nl;
                const char* gt = static_cast<const char*>(std::memchr(a, '>', static_cast<size_t>(end - a)));
                const char* aend = gt != nullptr ? gt : end;
                std::string text(a, static_cast<size_t>(aend - a));
                CZQString value;
                if (text.size() > 1) SetStringBytes(value, TrimWhite(text));
                out.AddStringToList(value);
                p = gt != nullptr ? gt + 1 : end;
            } else {
                const char* gt = static_cast<const char*>(std::memchr(p + 1, '>', static_cast<size_t>(end - p - 1)));
                if (gt == nullptr) break;
                p = gt + 1;
            }
        }
    }
    return out.GetCount();
}

bool CZQFormattedString::GetAttributeValue(const char* attributeText, const char* name, CZQString& value) {
    if (attributeText == nullptr || *attributeText == 0 || name == nullptr || *name == 0) return false;
    const std::string s(attributeText);
    const size_t nl = std::strlen(name);
    const size_t n = s.size();
    // End of a quoted section opened at q (index of the quote): the next same
    // quote not preceded by a backslash, or n.
    auto closeQuote = [&](size_t q) {
        size_t i = q + 1;
        while (i < n && !(s[i] == s[q] && s[i - 1] != '\\')) ++i;
        return i;
    };
    bool boundary = true;
    size_t i = 0;
    while (i < n) {
        const char c = s[i];
        if (c == '"' || c == '\'') {
            i = closeQuote(i) + 1;
            boundary = false;
            continue;
        }
        if (boundary && i + nl < n && s.compare(i, nl, name) == 0 && s[i + nl] == '=') {
            const size_t k = i + nl + 1;
            if (k < n && (s[k] == '"' || s[k] == '\'')) {
                const size_t e = closeQuote(k);
                SetStringBytes(value, s.substr(k + 1, e - k - 1));
            } else {
                size_t e = k;
                while (e < n && !IsWhite(s[e])) ++e;
                SetStringBytes(value, s.substr(k, e - k));
            }
            return true;
        }
        boundary = IsWhite(c);
        ++i;
    }
    return false;
}

uint32_t CZQFormattedString::GetTagAttributeValues(const char* tagName, const char* attributeName,
                                                   CZQStringSortedList& out, bool allowDuplicates) const {
    CZQStringList texts;
    GetTagAttributeStrings(tagName, texts);
    for (uint32_t i = 1; i <= texts.GetCount(); ++i) {
        const CZQString* t = texts.GetStringAt(i);
        CZQString value;
        if (t != nullptr && GetAttributeValue(t->GetSafeStringPtr(), attributeName, value)) {
            out.AddString(value, allowDuplicates);
        }
    }
    return out.GetCount();
}

uint32_t CZQFormattedString::GetUniqueTagAttributeValues(const char* tagName, const char* attributeName,
                                                         CZQStringSet& out) const {
    CZQStringList texts;
    GetTagAttributeStrings(tagName, texts);
    for (uint32_t i = 1; i <= texts.GetCount(); ++i) {
        const CZQString* t = texts.GetStringAt(i);
        CZQString value;
        if (t != nullptr && GetAttributeValue(t->GetSafeStringPtr(), attributeName, value)) out.insert(value);
    }
    return static_cast<uint32_t>(out.size());
}

bool CZQFormattedString::AreImgTagsWellFormed() const {
    CZQStringList texts;
    GetTagAttributeStrings("img", texts);
    for (uint32_t i = 1; i <= texts.GetCount(); ++i) {
        const CZQString* t = texts.GetStringAt(i);
        CZQString width, height;
        if (t == nullptr || !GetAttributeValue(t->GetSafeStringPtr(), "width", width) ||
            !GetAttributeValue(t->GetSafeStringPtr(), "height", height)) {
            return false;
        }
        if (width.AtoI() <= 0 || height.AtoI() <= 0) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Escaping

int CZQFormattedString::EscapeStr(CZQString& text) {
    return EscapeSubString(text, 0, static_cast<int>(text.GetLength()));
}

int CZQFormattedString::UnescapeStr(CZQString& text) {
    return UnescapeSubString(text, 0, static_cast<int>(text.GetLength()));
}

int CZQFormattedString::EscapeSubString(CZQString& text, int start, int end) {
    std::string s = Bytes(text);
    const int delta = ReplaceTableInRange(s, start, end, kEscapeSrc, kEscapeDst, kEscapeLen);
    if (delta != 0) SetStringBytes(text, s);
    return delta;
}

int CZQFormattedString::UnescapeSubString(CZQString& text, int start, int end) {
    std::string s = Bytes(text);
    const int delta = ReplaceTableInRange(s, start, end, kUnescapeSrc, kUnescapeDst, kUnescapeLen);
    if (delta != 0) SetStringBytes(text, s);
    return delta;
}

int CZQFormattedString::GetSubStrSizeDeltaIfEscaped(const char* bytes, int length, int start, int end) {
    if (bytes == nullptr || length <= 0) return 0;
    std::string s(bytes, static_cast<size_t>(length));
    return ReplaceTableInRange(s, start, end, kEscapeSrc, kEscapeDst, kEscapeLen);
}

int CZQFormattedString::GetSubStrSizeDeltaIfUnescaped(const char* bytes, int length, int start, int end) {
    if (bytes == nullptr || length <= 0) return 0;
    std::string s(bytes, static_cast<size_t>(length));
    return ReplaceTableInRange(s, start, end, kUnescapeSrc, kUnescapeDst, kUnescapeLen);
}

void CZQFormattedString::ConvertPlainTextToHtml(CZQString& text) {
    static const std::string NB = "\xC2\xA0";
    const std::string E = "<p>" + NB + "</p>";
    std::string s = Bytes(text);
    size_t pos = 0;
    for (;;) {
        if (s.compare(pos, 2, "\r\n") == 0) {
            s.replace(pos, 2, E);
        } else if (pos < s.size() && (s[pos] == '\n' || s[pos] == '\r')) {
            s.replace(pos, 1, E);
        } else {
            break;
        }
        pos += E.size();
    }
    if (pos < s.size()) {
        s.insert(pos, "<p>");
        s.append("</p>");
    }
    ReplaceAll(s, "\r\n", "</p><p>");
    ReplaceAll(s, "\n", "</p><p>");
    ReplaceAll(s, "\r", "</p><p>");
    ReplaceAll(s, "<p></p>", E);
    ReplaceAll(s, "<p> ", "<p>" + NB);
    while (ReplaceAll(s, "  ", " " + NB)) {
    }
    ReplaceAll(s, "</p><p>", "</p>\n<p>");
    SetStringBytes(text, s);
}

// ---------------------------------------------------------------------------
// Wire forms

bool CZQFormattedString::WriteToReqBuffer(CZQReqBuffer& buffer, bool asHtml) const {
    if (asHtml) {
        CZQString html;
        GetFormattedText(html, false);
        buffer.AddString(html, true);
        return true;
    }
    m_runs.WriteToReqBuffer(buffer);
    buffer += static_cast<int>(m_gaps.size());
    for (int32_t g : m_gaps) buffer += static_cast<int>(g);
    buffer += m_plain;
    return true;
}

bool CZQFormattedString::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    Clear(false);
    bool ok = m_runs.ReadFromReqBuffer(buffer);
    if (ok) {
        int count = 0;
        buffer.GetDetail(&count);
        if (count > 0 && static_cast<uint64_t>(count) * 4u > buffer.GetRemaining()) {
            ok = false;
        } else if (count > 0) {
            m_gaps.reserve(static_cast<size_t>(count));
            for (int i = 0; i < count; ++i) {
                int g = 0;
                buffer.GetDetail(&g);
                m_gaps.push_back(g);
            }
        }
        if (ok) ok = buffer.GetDetail(m_plain);
    }
    Normalize();
    return ok;
}

// ---------------------------------------------------------------------------
// CZQFormattedStringList

CZQFormattedStringList::CZQFormattedStringList() = default;

CZQFormattedStringList::~CZQFormattedStringList() {
    Clear();
}

void CZQFormattedStringList::Clear() {
    for (uint32_t i = 1; i <= GetCount(); ++i) delete FetchStringAt(i);
    LList::Clear();
}

bool CZQFormattedStringList::AppendString(CZQFormattedString* text) {
    if (text == nullptr) return false;
    InsertItemsAt(1, index_Last, &text);
    return true;
}

CZQFormattedString* CZQFormattedStringList::FetchStringAt(uint32_t index) const {
    CZQFormattedString* p = nullptr;
    if (!FetchItemAt(index, &p)) return nullptr;
    return p;
}

bool CZQFormattedStringList::WriteToReqBuffer(CZQReqBuffer& buffer) const {
    buffer += static_cast<unsigned int>(GetCount());
    for (uint32_t i = 1; i <= GetCount(); ++i) {
        CZQFormattedString* p = FetchStringAt(i);
        if (p != nullptr) {
            p->WriteToReqBuffer(buffer, false);
        } else {
            CZQFormattedString empty;
            empty.WriteToReqBuffer(buffer, false);
        }
    }
    return true;
}

bool CZQFormattedStringList::ReadFromReqBuffer(CZQReqBuffer& buffer) {
    unsigned int count = 0;
    if (!buffer.GetDetail(&count)) return false;
    // Each rich text takes at least 16 bytes (four counts and lengths).
    if (static_cast<uint64_t>(count) * 16u > buffer.GetRemaining()) return false;
    EnsureSpaceForAdditionalItems(count);
    bool ok = true;
    for (unsigned int i = 0; i < count; ++i) {
        CZQFormattedString* p = new CZQFormattedString();
        if (!p->ReadFromReqBuffer(buffer)) ok = false;
        AppendString(p);
        if (!ok) break;
    }
    return ok;
}

void CZQFormattedStringList::CloneInto(CZQFormattedStringList& target) const {
    if (&target == this) return;
    CComputeDetailSizeReqBuffer measure;
    WriteToReqBuffer(measure);
    CZQReqBuffer buffer(measure.GetComputedSizeForNoReallocs(), 1024);
    WriteToReqBuffer(buffer);
    target.Clear();
    buffer.SetCursor(CZQReqBuffer::kHeaderSize);
    target.ReadFromReqBuffer(buffer);
}
