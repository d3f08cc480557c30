#include "foundation/richtext/CZQHtmlTagIterator.h"

#include <cstring>
#include <string>

#include "foundation/files/CZQFile.h"
#include "foundation/richtext/CZQFormattedString.h"
#include "foundation/richtext/RichTextScan.h"

using namespace RichTextScan;

namespace {

std::string Bytes(const CZQString& s) {
    return std::string(s.GetSafeStringPtr(), s.GetLength());
}

bool SameNoCase(const CZQString& a, const CZQString& b) {
    return a.GetLength() == b.GetLength() && AsciiEqualNoCase(a.GetSafeStringPtr(), b.GetSafeStringPtr(), a.GetLength());
}

bool SameBytes(const CZQString& a, const char* b) {
    const size_t n = std::strlen(b);
    return a.GetLength() == n && std::memcmp(a.GetSafeStringPtr(), b, n) == 0;
}

// What the writer puts for a backslash that would stand before the closing
// quote.
const char kBackslashReference[] = "&#92;";

// An attribute value's bytes with the writer's references decoded in one
// pass: those AppendUnescaped knows and the backslash reference.
void AppendValueUnescaped(std::string& out, const char* p, size_t n) {
    const size_t refLength = sizeof kBackslashReference - 1;
    size_t from = 0;
    for (size_t i = 0; i + refLength <= n; ++i) {
        if (std::memcmp(p + i, kBackslashReference, refLength) != 0) continue;
        AppendUnescaped(out, p + from, i - from);
        out.push_back('\\');
        from = i + refLength;
        i = from - 1;
    }
    AppendUnescaped(out, p + from, n - from);
}

}  // namespace

// ---------------------------------------------------------------------------
// Sources

CZQAbstractHtmlSource::~CZQAbstractHtmlSource() = default;

bool CZQAbstractHtmlSource::ReplaceCharsAtInFragment(int fragment, int offset, int count, const CZQString& text) {
    if (fragment < 0 || offset < 0 || count < 0 || fragment >= GetNumFragments()) return false;
    unsigned length = 0;
    if (GetFragmentStrAt(fragment, length) == nullptr) return false;
    if (static_cast<unsigned>(offset) >= length) return false;
    if (static_cast<unsigned>(count) > length - static_cast<unsigned>(offset)) {
        count = static_cast<int>(length - static_cast<unsigned>(offset));
    }
    return ReplaceCharsAtInFragment_Protected(fragment, offset, count, text);
}

int CZQAbstractHtmlSource::GetFragmentIndexForPosition(unsigned) {
    return 0;
}

int CZQAbstractHtmlSource::GetOffsetForFragmentPosition(int, int position) {
    return position;
}

bool CZQAbstractHtmlSource::GetAbsolutePositionFromOffset(int, unsigned offset, unsigned& position) {
    position = offset;
    return true;
}

CZQString CZQStringHtmlSource::m_gEmptyStr;

const char* CZQStringHtmlSource::GetFragmentStrAt(int fragment, unsigned& length) {
    length = 0;
    if (fragment != 0 || m_source == nullptr) return nullptr;
    length = m_source->GetLength();
    return m_source->GetSafeStringPtr();
}

unsigned CZQStringHtmlSource::GetHtmlSourceLength() const {
    return m_source != nullptr ? m_source->GetLength() : 0;
}

void CZQStringHtmlSource::GetSource(CZQString& out) const {
    if (m_source != nullptr) out = *m_source;
}

bool CZQStringHtmlSource::ReplaceCharsAtInFragment_Protected(int fragment, int offset, int count,
                                                             const CZQString& text) {
    if (fragment != 0 || m_source == nullptr) return false;
    std::string s = Bytes(*m_source);
    s.replace(static_cast<size_t>(offset), static_cast<size_t>(count), Bytes(text));
    SetStringBytes(*m_source, s);
    return true;
}

CZQFormattedString CZQFormattedStringHtmlSource::m_gEmptyFmtStr;

CZQFormattedStringHtmlSource::CZQFormattedStringHtmlSource() : m_source(&m_gEmptyFmtStr) {}

int CZQFormattedStringHtmlSource::GetNumFragments() const {
    return m_source != nullptr ? m_source->GetRunCount() : 0;
}

const char* CZQFormattedStringHtmlSource::GetFragmentStrAt(int fragment, unsigned& length) {
    length = 0;
    if (m_source == nullptr) return nullptr;
    uint32_t len = 0;
    const char* s = m_source->GetRuns().GetStrAt(fragment, len);
    length = len;
    return s;
}

bool CZQFormattedStringHtmlSource::ReplaceCharsAtInFragment_Protected(int fragment, int offset, int count,
                                                                      const CZQString& text) {
    unsigned length = 0;
    const char* s = GetFragmentStrAt(fragment, length);
    if (s == nullptr) return false;
    std::string run(s, length);
    run.replace(static_cast<size_t>(offset), static_cast<size_t>(count), Bytes(text));
    return m_source->ReplaceRunText(fragment, run.data(), static_cast<uint32_t>(run.size()));
}

int CZQHtmlSourceFragment::GetOffsetForPosition(unsigned position) const {
    if (position < m_start || position > m_end) return -1;
    return static_cast<int>(position - m_start);
}

bool CZQHtmlSourceFragment::GetPositionFromOffset(unsigned offset, unsigned& position) const {
    position = 0;
    if (m_end < m_start || offset > m_end - m_start + 1) return false;
    position = m_start + offset;
    return true;
}

CZQFileHtmlSource::CZQFileHtmlSource(const CZQString& path) {
    m_file = new CZQFile(path);
    m_scratch = new CZQString();
    if (!m_file->OpenReadOnly()) return;
    m_fileLength = m_file->GetLength();
    CZQString line;
    unsigned start = m_file->GetPosition();
    while (m_file->ReadString(line) > 0) {
        const unsigned after = m_file->GetPosition();
        m_fragments.emplace_back(start, after);
        if (after <= start) break;
        start = after;
    }
}

CZQFileHtmlSource::~CZQFileHtmlSource() {
    if (m_file != nullptr) m_file->Close();
    delete m_file;
    delete m_scratch;
}

const char* CZQFileHtmlSource::GetFragmentStrAt(int fragment, unsigned& length) {
    length = 0;
    if (fragment < 0 || fragment >= GetNumFragments() || !m_file->IsOpen()) return nullptr;
    if (!m_file->SeekTo(m_fragments[static_cast<size_t>(fragment)].m_start)) return nullptr;
    if (m_file->ReadString(*m_scratch) == 0) return nullptr;
    length = m_scratch->GetLength();
    return m_scratch->GetSafeStringPtr();
}

int CZQFileHtmlSource::GetFragmentIndexForPosition(unsigned position) {
    if (position >= m_fileLength) return -1;
    for (size_t i = 0; i < m_fragments.size(); ++i) {
        if (m_fragments[i].GetOffsetForPosition(position) >= 0) return static_cast<int>(i);
    }
    return -1;
}

int CZQFileHtmlSource::GetOffsetForFragmentPosition(int fragment, int position) {
    if (fragment < 0 || fragment >= GetNumFragments() || position < 0) return -1;
    return m_fragments[static_cast<size_t>(fragment)].GetOffsetForPosition(static_cast<unsigned>(position));
}

bool CZQFileHtmlSource::GetAbsolutePositionFromOffset(int fragment, unsigned offset, unsigned& position) {
    position = 0;
    if (fragment < 0 || fragment >= GetNumFragments()) return false;
    return m_fragments[static_cast<size_t>(fragment)].GetPositionFromOffset(offset, position);
}

unsigned CZQFileHtmlSource::GetHtmlSourceLength() const {
    return m_fileLength;
}

bool CZQFileHtmlSource::GetHtml(unsigned start, unsigned end, CZQString& out) {
    if (start > end || end >= m_fileLength || !m_file->IsOpen()) return false;
    if (!m_file->SeekTo(start)) return false;
    std::string bytes(static_cast<size_t>(end - start) + 1, '\0');
    const unsigned got = m_file->Read(&bytes[0], static_cast<unsigned>(bytes.size()));
    bytes.resize(got);
    SetStringBytes(out, bytes);
    return got == end - start + 1;
}

bool CZQFileHtmlSource::ReplaceCharsAtInFragment_Protected(int, int, int, const CZQString&) {
    return false;  // read-only
}

// ---------------------------------------------------------------------------
// CZQHtmlTagIterator_Base

CZQHtmlTagIterator_Base::~CZQHtmlTagIterator_Base() = default;

void CZQHtmlTagIterator_Base::Reset() {
    m_fragment = m_tagStart = m_tagEnd = m_attrStart = m_attrEnd = -1;
    m_tagKind = kNone;
}

void CZQHtmlTagIterator_Base::SetIteratorPosition(int position) {
    Reset();
    CZQAbstractHtmlSource* src = GetSource();
    if (src == nullptr || position < 0) return;
    m_fragment = src->GetFragmentIndexForPosition(static_cast<unsigned>(position));
    m_tagEnd = m_fragment >= 0 ? src->GetOffsetForFragmentPosition(m_fragment, position) : -1;
}

bool CZQHtmlTagIterator_Base::ValidFragment() const {
    CZQAbstractHtmlSource* src = GetSource();
    return src != nullptr && m_fragment >= 0 && m_fragment < src->GetNumFragments();
}

const char* CZQHtmlTagIterator_Base::CurFragment(unsigned& length) const {
    length = 0;
    if (!ValidFragment()) return nullptr;
    return GetSource()->GetFragmentStrAt(m_fragment, length);
}

bool CZQHtmlTagIterator_Base::IsOnTag() const {
    return ValidFragment() && m_tagStart >= 0 && m_tagEnd >= 0;
}

bool CZQHtmlTagIterator_Base::IsOnAttribute() const {
    return IsOnTag() && m_attrStart >= 0 && m_attrEnd >= 0;
}

bool CZQHtmlTagIterator_Base::NextTag() {
    CZQAbstractHtmlSource* src = GetSource();
    if (src == nullptr) return false;
    const int count = src->GetNumFragments();
    int frag = m_fragment >= 0 ? m_fragment : 0;
    int64_t start = (m_fragment >= 0 && m_tagEnd >= 0) ? static_cast<int64_t>(m_tagEnd) + 1 : 0;
    Reset();
    bool inComment = false;
    for (; frag < count; ++frag, start = 0) {
        unsigned length = 0;
        const char* p = src->GetFragmentStrAt(frag, length);
        if (p == nullptr) continue;
        const char* end = p + length;
        for (int64_t i = start; i < static_cast<int64_t>(length);) {
            const char* at = p + i;
            if (inComment) {
                if (IsCommentEnd(at, end)) {
                    inComment = false;
                    i += 3;
                } else {
                    ++i;
                }
                continue;
            }
            if (IsCommentStart(at, end)) {
                inComment = true;
                i += 3;
                continue;
            }
            if (!IsTagStart(at, end)) {
                ++i;
                continue;
            }
            // A tag: kind, name and end, with quotes tracked.
            m_fragment = frag;
            m_tagStart = static_cast<int32_t>(i);
            unsigned j = static_cast<unsigned>(i) + 1;
            m_tagKind = kStartTag;
            if (p[j] == '/') {
                m_tagKind = kEndTag;
                ++j;
            }
            const unsigned nameStart = j;
            int64_t nameEnd = -1;
            char quote = 0;
            for (unsigned k = j; k < length; ++k) {
                const char c = p[k];
                if (quote != 0) {
                    if (c == quote && p[k - 1] != '\\') quote = 0;
                    continue;
                }
                if ((c == '"' || c == '\'') && p[k - 1] != '\\') {
                    quote = c;
                    continue;
                }
                if (nameEnd < 0 && (IsWhite(c) || c == '/' || c == '>')) nameEnd = k;
                if (c == '>') {
                    m_tagEnd = static_cast<int32_t>(k);
                    if (p[k - 1] == '/' && m_tagKind == kStartTag) m_tagKind = kSelfClosing;
                    SetStringBytes(m_tagName, std::string(p + nameStart, static_cast<size_t>(nameEnd - nameStart)));
                    return true;
                }
            }
            // Unterminated: the rest of the fragment.
            m_tagKind = kNone;
            m_tagEnd = static_cast<int32_t>(length) - 1;
            unsigned e = static_cast<unsigned>(i) + 1;
            while (e < length && !IsWhite(p[e]) && p[e] != '/') ++e;
            SetStringBytes(m_tagName, std::string(p + i + 1, e - static_cast<unsigned>(i) - 1));
            return true;
        }
    }
    return false;
}

bool CZQHtmlTagIterator_Base::NextTag(const CZQString& name) {
    while (NextTag()) {
        if (SameNoCase(m_tagName, name)) return true;
    }
    return false;
}

bool CZQHtmlTagIterator_Base::NextTag(const CZQString& name, const CZQString& scopeName) {
    int depth = 1;
    while (NextTag()) {
        if (SameNoCase(m_tagName, scopeName)) {
            if (m_tagKind == kStartTag) ++depth;
            else if (m_tagKind == kEndTag) --depth;
            if (depth == 0) return false;
        }
        if (SameNoCase(m_tagName, name)) return true;
    }
    return false;
}

bool CZQHtmlTagIterator_Base::MoveToClosingTag() {
    if (!IsOnTag()) return false;
    const CZQString name(m_tagName);
    int depth = 1;
    while (NextTag()) {
        if (!SameNoCase(m_tagName, name)) continue;
        if (m_tagKind == kStartTag) ++depth;
        else if (m_tagKind == kEndTag) --depth;
        if (depth == 0) return true;
    }
    return false;
}

bool CZQHtmlTagIterator_Base::NextAttribute() {
    if (!IsOnTag()) return false;
    unsigned length = 0;
    const char* p = CurFragment(length);
    if (p == nullptr || static_cast<unsigned>(m_tagEnd) >= length) return false;
    // Attributes lie before the ">" of a terminated tag, or run to the end of
    // an unterminated one.
    const int64_t stop = m_tagKind != kNone ? m_tagEnd : static_cast<int64_t>(m_tagEnd) + 1;
    int64_t k = m_attrEnd >= 0 ? static_cast<int64_t>(m_attrEnd) + 1
                               : static_cast<int64_t>(m_tagStart) + m_tagName.GetLength() + 1 +
                                     (m_tagKind == kEndTag ? 1 : 0);
    m_attrStart = m_attrEnd = -1;
    while (k < stop) {
        while (k < stop && IsWhite(p[k])) ++k;
        if (k >= stop) break;
        const int64_t nameStart = k;
        while (k < stop && p[k] != '=' && !IsWhite(p[k])) ++k;
        const int64_t nameEnd = k;
        while (k < stop && IsWhite(p[k])) ++k;
        if (k >= stop) break;
        if (p[k] != '=') continue;  // a name without a value; this byte starts the next name
        const int64_t eq = k;
        SetStringBytes(m_attrName, std::string(p + nameStart, static_cast<size_t>(nameEnd - nameStart)));
        if (m_tagKind != kNone && eq == static_cast<int64_t>(m_tagEnd) - 1) {
            m_attrStart = static_cast<int32_t>(nameStart);
            m_attrEnd = static_cast<int32_t>(eq);
            m_attrValue = "";
            return true;
        }
        k = eq + 1;
        while (k < stop && IsWhite(p[k])) ++k;
        if (k >= stop) break;
        int64_t valueStart, valueEnd, attrEnd;
        if (p[k] == '"' || p[k] == '\'') {
            const char q = p[k];
            valueStart = k + 1;
            int64_t e = valueStart;
            while (e < stop && !(p[e] == q && p[e - 1] != '\\')) ++e;
            if (e < stop) {
                valueEnd = e;
                attrEnd = e;
            } else {
                valueEnd = stop;
                attrEnd = stop - 1;
            }
        } else {
            valueStart = k;
            int64_t e = k;
            while (e < stop && !IsWhite(p[e])) ++e;
            valueEnd = e;
            attrEnd = e - 1;
        }
        m_attrStart = static_cast<int32_t>(nameStart);
        m_attrEnd = static_cast<int32_t>(attrEnd);
        // The value reads back as SetCurAttributeValue was given it: the
        // references its escaping writes are decoded.
        std::string value;
        AppendValueUnescaped(value, p + valueStart, static_cast<size_t>(valueEnd - valueStart));
        SetStringBytes(m_attrValue, value);
        return true;
    }
    m_attrStart = m_attrEnd = -1;
    return false;
}

bool CZQHtmlTagIterator_Base::NextAttribute(const CZQString& name) {
    while (NextAttribute()) {
        if (SameNoCase(m_attrName, name)) return true;
    }
    return false;
}

void CZQHtmlTagIterator_Base::GetCurTag(CZQString& out) const {
    out = "";
    if (!IsOnTag()) return;
    unsigned length = 0;
    const char* p = CurFragment(length);
    if (p == nullptr || m_tagStart > m_tagEnd || static_cast<unsigned>(m_tagEnd) >= length) return;
    SetStringBytes(out, std::string(p + m_tagStart, static_cast<size_t>(m_tagEnd - m_tagStart) + 1));
}

void CZQHtmlTagIterator_Base::GetCurAttribute(CZQString& out) const {
    out = "";
    if (!IsOnAttribute()) return;
    unsigned length = 0;
    const char* p = CurFragment(length);
    if (p == nullptr || m_attrStart > m_attrEnd || static_cast<unsigned>(m_attrEnd) >= length) return;
    SetStringBytes(out, std::string(p + m_attrStart, static_cast<size_t>(m_attrEnd - m_attrStart) + 1));
}

int CZQHtmlTagIterator_Base::AbsolutePosition(int offset) const {
    CZQAbstractHtmlSource* src = GetSource();
    if (src == nullptr || !IsOnTag() || offset < 0) return -1;
    unsigned position = 0;
    if (!src->GetAbsolutePositionFromOffset(m_fragment, static_cast<unsigned>(offset), position)) return -1;
    return static_cast<int>(position);
}

int CZQHtmlTagIterator_Base::GetCurTagStartAbsolutePosition() const {
    return AbsolutePosition(m_tagStart);
}

int CZQHtmlTagIterator_Base::GetCurTagEndAbsolutePosition() const {
    return AbsolutePosition(m_tagEnd);
}

int CZQHtmlTagIterator_Base::GetIteratorPosition() const {
    CZQAbstractHtmlSource* src = GetSource();
    if (src == nullptr || m_fragment < 0 || m_tagEnd < 0) return -1;
    unsigned position = 0;
    if (!src->GetAbsolutePositionFromOffset(m_fragment, static_cast<unsigned>(m_tagEnd), position)) return -1;
    return static_cast<int>(position);
}

void CZQHtmlTagIterator_Base::GetImageSizeFromTag(int& width, int& height) {
    width = height = 0;
    if (!IsOnTag() || !SameBytes(m_tagName, "img")) return;
    const int32_t savedStart = m_attrStart, savedEnd = m_attrEnd;
    const CZQString savedName(m_attrName), savedValue(m_attrValue);
    m_attrStart = m_attrEnd = -1;
    while ((width == 0 || height == 0) && NextAttribute()) {
        if (SameBytes(m_attrName, "width")) width = m_attrValue.AtoI();
        else if (SameBytes(m_attrName, "height")) height = m_attrValue.AtoI();
    }
    m_attrStart = savedStart;
    m_attrEnd = savedEnd;
    m_attrName = savedName;
    m_attrValue = savedValue;
}

void CZQHtmlTagIterator_Base::GetImageSourceFromTag(CZQString& source) {
    source = "";
    if (!IsOnTag() || !SameBytes(m_tagName, "img")) return;
    const int32_t savedStart = m_attrStart, savedEnd = m_attrEnd;
    const CZQString savedName(m_attrName), savedValue(m_attrValue);
    m_attrStart = m_attrEnd = -1;
    while (NextAttribute()) {
        if (SameBytes(m_attrName, "src")) {
            source = m_attrValue;
            break;
        }
    }
    m_attrStart = savedStart;
    m_attrEnd = savedEnd;
    m_attrName = savedName;
    m_attrValue = savedValue;
}

// ---------------------------------------------------------------------------
// CZQHtmlTagIterator

CZQHtmlTagIterator::CZQHtmlTagIterator(const CZQHtmlTagIterator& other)
    : CZQHtmlTagIterator_Base(other), m_source(other.m_source), m_ownsSource(false) {}

CZQHtmlTagIterator::~CZQHtmlTagIterator() {
    DropSource();
}

void CZQHtmlTagIterator::DropSource() {
    if (m_ownsSource) delete m_source;
    m_source = nullptr;
    m_ownsSource = false;
}

void CZQHtmlTagIterator::SetHtmlSource(CZQFormattedString& text) {
    SetHtmlSource(new CZQFormattedStringHtmlSource(text));
}

void CZQHtmlTagIterator::SetHtmlSource(CZQString& text) {
    SetHtmlSource(new CZQStringHtmlSource(text));
}

void CZQHtmlTagIterator::SetHtmlSource(CZQAbstractHtmlSource* source) {
    if (source == m_source) {
        m_ownsSource = source != nullptr;
        return;
    }
    DropSource();
    m_source = source;
    m_ownsSource = source != nullptr;
}

void CZQHtmlTagIterator::EscapeAttributeValue(CZQString& value) {
    // Every ampersand is escaped, even one that already looks like a
    // reference: the reader decodes "&amp;", so "R&amp;D.png" is written
    // "R&amp;amp;D.png" to read back as given.
    const std::string s = Bytes(value);
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        switch (c) {
            case '"': out.append("&quot;"); break;
            case '<': out.append("&lt;"); break;
            case '>': out.append("&gt;"); break;
            case '&': out.append("&amp;"); break;
            default: out.push_back(c); break;
        }
    }
    // A backslash before the closing quote would make the reader take that
    // quote for part of the value: the last one is written as a reference.
    if (!out.empty() && out.back() == '\\') {
        out.pop_back();
        out.append(kBackslashReference);
    }
    if (out.size() != s.size()) SetStringBytes(value, out);
}

bool CZQHtmlTagIterator::ReplaceCurTag(const CZQString& text) {
    if (m_source == nullptr || m_tagStart < 0 || m_tagEnd < 0 || m_tagEnd < m_tagStart) return false;
    const int count = m_tagEnd - m_tagStart + 1;
    unsigned length = 0;
    if (CurFragment(length) == nullptr || static_cast<unsigned>(m_tagStart) >= length) return false;
    const int clipped = static_cast<unsigned>(count) > length - static_cast<unsigned>(m_tagStart)
                            ? static_cast<int>(length - static_cast<unsigned>(m_tagStart))
                            : count;
    if (!m_source->ReplaceCharsAtInFragment(m_fragment, m_tagStart, count, text)) return false;
    m_tagEnd += static_cast<int32_t>(text.GetLength()) - clipped;
    m_attrStart = m_attrEnd = -1;
    return true;
}

bool CZQHtmlTagIterator::SetCurAttributeValue(const CZQString& value) {
    if (m_source == nullptr || !IsOnAttribute() || m_tagKind == kNone || m_attrEnd < m_attrStart) return false;
    CZQString escaped(value);
    EscapeAttributeValue(escaped);
    const std::string text = Bytes(m_attrName) + "=\"" + Bytes(escaped) + "\"";
    CZQString replacement;
    SetStringBytes(replacement, text);
    const int count = m_attrEnd - m_attrStart + 1;
    if (!m_source->ReplaceCharsAtInFragment(m_fragment, m_attrStart, count, replacement)) return false;
    const int32_t delta = static_cast<int32_t>(text.size()) - count;
    m_attrEnd += delta;
    m_tagEnd += delta;
    m_attrValue = value;
    return true;
}

bool CZQHtmlTagIterator::InsertAttributeInCurTag(const CZQString& name, const CZQString& value) {
    if (m_source == nullptr || m_tagStart < 0 || m_tagEnd < 0 || m_tagKind == kNone || !ValidFragment()) return false;
    const int tagLength = m_tagEnd - m_tagStart + 1;
    if (tagLength <= 2) return false;
    const int offset = m_tagKind == kSelfClosing ? tagLength - 2 : tagLength - 1;
    if (offset <= 0) return false;
    CZQString escaped(value);
    EscapeAttributeValue(escaped);
    const std::string text = " " + Bytes(name) + "=\"" + Bytes(escaped) + "\"";
    CZQString insertion;
    SetStringBytes(insertion, text);
    if (!m_source->ReplaceCharsAtInFragment(m_fragment, m_tagStart + offset, 0, insertion)) return false;
    m_tagEnd += static_cast<int32_t>(text.size());
    return true;
}

bool CZQHtmlTagIterator::RemoveCurAttribute() {
    if (m_source == nullptr || !IsOnAttribute() || m_attrEnd < m_attrStart) return false;
    unsigned length = 0;
    const char* p = CurFragment(length);
    if (p == nullptr || static_cast<unsigned>(m_attrEnd) >= length) return false;
    int from = m_attrStart;
    const int to = m_attrEnd;
    const bool endsClean = static_cast<unsigned>(to) + 1 < length &&
                           (p[to + 1] == '>' || p[to + 1] == '/' || IsWhite(p[to + 1]));
    if (endsClean && from > 0 && IsWhite(p[from - 1])) --from;
    const int count = to - from + 1;
    if (!m_source->ReplaceCharsAtInFragment(m_fragment, from, count, CZQString())) return false;
    // The next attribute is looked for from the first byte after the removed
    // range, which now stands at its start (that byte may begin the next
    // attribute's name).
    m_attrEnd = from - 1;
    m_tagEnd -= count;
    NextAttribute();
    return true;
}

void CZQHtmlTagIterator::SetImageSizeOnTag(int width, int height) {
    if (width == 0 && height == 0) return;
    if (!IsOnTag() || !SameBytes(m_tagName, "img")) return;
    const struct {
        const char* name;
        int value;
    } sizes[] = {{"width", width}, {"height", height}};
    // The attribute the caller stood on is found again afterwards, moved by
    // the rewrites before it (an inserted attribute goes after every other).
    int32_t savedStart = IsOnAttribute() ? m_attrStart : -1;
    for (const auto& size : sizes) {
        if (size.value <= 0) continue;
        m_attrStart = m_attrEnd = -1;
        bool found = false;
        while (NextAttribute()) {
            if (SameBytes(m_attrName, size.name)) {
                found = true;
                break;
            }
        }
        const CZQString text(size.value);
        if (found) {
            const int32_t at = m_attrStart, before = m_attrEnd;
            if (SetCurAttributeValue(text) && savedStart > at) savedStart += m_attrEnd - before;
        } else {
            InsertAttributeInCurTag(CZQString(size.name), text);
        }
    }
    m_attrStart = -1;
    m_attrEnd = savedStart > 0 ? savedStart - 1 : -1;
    if (savedStart <= 0 || !NextAttribute()) m_attrStart = m_attrEnd = -1;
}

// ---------------------------------------------------------------------------
// CZQHtmlTagConstIterator

CZQHtmlTagConstIterator::~CZQHtmlTagConstIterator() {
    delete m_source;
}

CZQAbstractHtmlSource* CZQHtmlTagConstIterator::SetHtmlSource(const CZQString& text) {
    delete m_source;
    m_source = new CZQStringHtmlSource(const_cast<CZQString&>(text));
    return m_source;
}

CZQAbstractHtmlSource* CZQHtmlTagConstIterator::SetHtmlSource(const CZQFormattedString& text) {
    delete m_source;
    m_source = new CZQFormattedStringHtmlSource(const_cast<CZQFormattedString&>(text));
    return m_source;
}
