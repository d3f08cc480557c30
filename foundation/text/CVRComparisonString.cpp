#include "foundation/text/CVRComparisonString.h"

#include "foundation/containers/CZQStringList.h"

namespace {

enum class Tok { End, Literal, One, Star };

// Reads one pattern token at p and moves p past it.
Tok NextToken(const unsigned char*& p, bool escapes, unsigned char& literal) {
    unsigned char c = *p;
    if (c == 0) return Tok::End;
    if (escapes && c == '\\' && (p[1] == '*' || p[1] == '?' || p[1] == '\\')) {
        literal = p[1];
        p += 2;
        return Tok::Literal;
    }
    ++p;
    if (c == '*') return Tok::Star;
    if (c == '?') return Tok::One;
    literal = c;
    return Tok::Literal;
}

unsigned char FoldAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 0x20 : c; }

bool SameByte(unsigned char a, unsigned char b, bool caseSensitive) {
    return a == b || (!caseSensitive && FoldAscii(a) == FoldAscii(b));
}

}  // namespace

// ---------------------------------------------------------------------------
// CVRWildcardExp

CVRWildcardExp::CVRWildcardExp(const CZQString& pattern, bool caseSensitive, bool escapes)
    : m_pattern(pattern), m_caseSensitive(caseSensitive), m_escapes(escapes) {}

bool CVRWildcardExp::IsMatch(const CZQString& text) const {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(m_pattern.GetSafeStringPtr());
    const unsigned char* t = reinterpret_cast<const unsigned char*>(text.GetSafeStringPtr());
    const unsigned char* end = t + text.GetLength();

    // Head: literal bytes and "?" up to the first "*".
    for (;;) {
        const unsigned char* at = p;
        unsigned char lit = 0;
        Tok tok = NextToken(p, m_escapes, lit);
        if (tok == Tok::Star) return MatchFromStar(at, t, end);
        if (tok == Tok::End) return t == end;
        if (t == end) return false;
        if (tok == Tok::Literal && !SameByte(lit, *t, m_caseSensitive)) return false;
        ++t;
    }
}

bool CVRWildcardExp::RecursiveWildMatch(const unsigned char* patternAtStar, const unsigned char* text) const {
    if (!patternAtStar) return false;
    if (!text) text = reinterpret_cast<const unsigned char*>("");
    const unsigned char* end = text;
    while (*end) ++end;
    return MatchFromStar(patternAtStar, text, end);
}

// Each segment between stars is matched at its leftmost place; that choice is
// final because the star that follows absorbs whatever lies after it. The
// last segment must end with the text.
bool CVRWildcardExp::MatchFromStar(const unsigned char* p, const unsigned char* t, const unsigned char* end) const {
    for (;;) {
        // Skip the run of stars.
        const unsigned char* segment = p;
        unsigned char lit = 0;
        for (;;) {
            const unsigned char* at = segment;
            Tok tok = NextToken(segment, m_escapes, lit);
            if (tok == Tok::End) return true;  // trailing star takes the rest
            if (tok != Tok::Star) {
                segment = at;
                break;
            }
        }

        bool matched = false;
        for (const unsigned char* start = t; start <= end && !matched; ++start) {
            const unsigned char* q = segment;
            const unsigned char* s = start;
            for (;;) {
                const unsigned char* at = q;
                Tok tok = NextToken(q, m_escapes, lit);
                if (tok == Tok::Star) {
                    // Segment found: continue from this star with the rest.
                    p = at;
                    t = s;
                    matched = true;
                    break;
                }
                if (tok == Tok::End) {
                    if (s == end) return true;
                    break;  // the last segment must end with the text
                }
                if (s == end) break;
                if (tok == Tok::Literal && !SameByte(lit, *s, m_caseSensitive)) break;
                ++s;
            }
        }
        if (!matched) return false;
    }
}

// ---------------------------------------------------------------------------
// CVRComparisonString

CVRComparisonString::CVRComparisonString(const CZQString& text, bool caseSensitive) : m_text(text) {
    if (caseSensitive) m_flags |= kIsCaseSensitive;
    ResetWildcardFlag();
}

CVRComparisonString::CVRComparisonString(const char* text, bool caseSensitive) : m_text(text) {
    if (caseSensitive) m_flags |= kIsCaseSensitive;
    ResetWildcardFlag();
}

CVRComparisonString::~CVRComparisonString() { delete m_matcher; }

void CVRComparisonString::SetComparisonString(const CZQString& text) {
    m_text = text;
    ResetWildcardFlag();
}

void CVRComparisonString::SetComparisonString(const char* text) {
    m_text = text;
    ResetWildcardFlag();
}

void CVRComparisonString::SetIsCaseSensitive(bool caseSensitive) {
    if (caseSensitive)
        m_flags |= kIsCaseSensitive;
    else
        m_flags &= uint8_t(~kIsCaseSensitive);
    if (m_matcher) m_matcher->SetCaseSensitive(caseSensitive);
}

// A pattern holds a "*" or a "?" that does not stand right after a
// backslash (one at the start counts); any other text is compared as it is.
void CVRComparisonString::ResetWildcardFlag() {
    m_flags &= uint8_t(~kIsWildcard);
    const char* p = m_text.GetSafeStringPtr();
    for (uint32_t i = 0; i < m_text.GetLength(); ++i) {
        if ((p[i] == '*' || p[i] == '?') && (i == 0 || p[i - 1] != '\\')) {
            m_flags |= kIsWildcard;
            return;
        }
    }
}

CVRWildcardExp& CVRComparisonString::Matcher() {
    if (!m_matcher) m_matcher = new CVRWildcardExp(m_text, IsCaseSensitive(), true);
    return *m_matcher;
}

int32_t CVRComparisonString::Compare(const CZQString& text) {
    if (!IsWildcard()) return m_text.Compare(text, !IsCaseSensitive());
    return Matcher().IsMatch(text) ? 0 : 1;
}

int32_t CVRComparisonString::Compare(const char* text) {
    if (!IsWildcard()) return m_text.Compare(text ? text : "", !IsCaseSensitive());
    return Matcher().IsMatch(CZQString(text)) ? 0 : 1;
}

// ---------------------------------------------------------------------------
// CVRComparisonStringList

CVRComparisonStringList::CVRComparisonStringList() : LList(8, 0) {}

CVRComparisonStringList::~CVRComparisonStringList() { EmptyListAndDeleteContents(); }

void CVRComparisonStringList::EmptyListAndDeleteContents() {
    for (uint32_t i = 1; i <= m_itemCount; ++i) delete GetComparisonStringAt(i);
    RemoveItemsAt(m_itemCount, 1);
}

void CVRComparisonStringList::AddComparisonString(const CZQString& text, bool caseSensitive) {
    CVRComparisonString* s = new CVRComparisonString(text, caseSensitive);
    try {
        InsertItemsAt(1, index_Last, &s);
    } catch (...) {
        delete s;
        throw;
    }
}

void CVRComparisonStringList::AddComparisonString(const char* text, bool caseSensitive) {
    AddComparisonString(CZQString(text), caseSensitive);
}

void CVRComparisonStringList::SetIsCaseSensitive(bool caseSensitive) {
    for (uint32_t i = 1; i <= m_itemCount; ++i)
        if (CVRComparisonString* s = GetComparisonStringAt(i)) s->SetIsCaseSensitive(caseSensitive);
}

CVRComparisonString* CVRComparisonStringList::GetComparisonStringAt(uint32_t index) const {
    CVRComparisonString* s = nullptr;
    if (!FetchItemAt(index, &s)) return nullptr;
    return s;
}

int32_t CVRComparisonStringList::Compare(const CZQString& text) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CVRComparisonString* s = GetComparisonStringAt(i);
        if (s && s->Compare(text) == 0) return 0;
    }
    return 1;
}

int32_t CVRComparisonStringList::Compare(const char* text) const {
    for (uint32_t i = 1; i <= m_itemCount; ++i) {
        CVRComparisonString* s = GetComparisonStringAt(i);
        if (s && s->Compare(text) == 0) return 0;
    }
    return 1;
}

int32_t CVRComparisonStringList::Compare(const CZQStringList& names, bool all) const {
    for (uint32_t i = 1; i <= names.GetCount(); ++i) {
        const CZQString* name = names.GetStringAt(i);
        if (!name) continue;
        bool matches = Compare(*name) == 0;
        if (all && !matches) return 1;
        if (!all && matches) return 0;
    }
    return all ? 0 : 1;
}
