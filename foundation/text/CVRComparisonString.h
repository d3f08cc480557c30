// Matching names against user-supplied texts that may hold the wildcards "*"
// (any run of bytes) and "?" (one byte).
#pragma once

#include <cstdint>

#include "foundation/containers/LArray.h"
#include "foundation/text/CZQString.h"

class CZQStringList;

// A wildcard pattern over a string it does not copy: the string must outlive
// the expression, and changes to it are seen.
//
// "*" matches any run of bytes (none included), "?" exactly one byte (a UTF-8
// character of n bytes needs n question marks). With escapes on, "\*", "\?"
// and "\\" match the literal character; any other backslash, and every
// backslash with escapes off, is a literal backslash. Without case
// sensitivity only ASCII letters are folded. The match is anchored at both
// ends; an empty pattern matches only the empty text.
class CVRWildcardExp {
public:
    CVRWildcardExp(const CZQString& pattern, bool caseSensitive, bool escapes);

    bool IsMatch(const CZQString& text) const;
    // The match of the pattern from one of its "*" onwards against a
    // NUL-terminated text.
    bool RecursiveWildMatch(const unsigned char* patternAtStar, const unsigned char* text) const;

    void SetCaseSensitive(bool caseSensitive) { m_caseSensitive = caseSensitive; }
    bool IsCaseSensitive() const { return m_caseSensitive; }
    bool UsesEscapes() const { return m_escapes; }

private:
    const CZQString& m_pattern;
    bool m_caseSensitive;
    bool m_escapes;

    bool MatchFromStar(const unsigned char* p, const unsigned char* t, const unsigned char* end) const;
};

// One comparison text that is either a wildcard pattern (it holds an
// unescaped "*" or "?") or a plain text compared as it is.
class CVRComparisonString {
public:
    enum : uint8_t {
        kIsWildcard = 0x01,
        kIsCaseSensitive = 0x02,
    };

    CVRComparisonString(const CZQString& text, bool caseSensitive);
    CVRComparisonString(const char* text, bool caseSensitive);
    CVRComparisonString(const CVRComparisonString&) = delete;
    CVRComparisonString& operator=(const CVRComparisonString&) = delete;
    virtual ~CVRComparisonString();

    void SetComparisonString(const CZQString& text);
    void SetComparisonString(const char* text);
    void SetIsCaseSensitive(bool caseSensitive);
    // Decides again whether the text is a pattern.
    void ResetWildcardFlag();

    // Plain text: negative, 0 or positive as the string comparison. Pattern:
    // 0 when it matches, else 1.
    int32_t Compare(const CZQString& text);
    int32_t Compare(const char* text);

    const CZQString& GetComparisonString() const { return m_text; }
    bool IsWildcard() const { return (m_flags & kIsWildcard) != 0; }
    bool IsCaseSensitive() const { return (m_flags & kIsCaseSensitive) != 0; }

private:
    uint8_t m_flags = 0;
    CZQString m_text;
    CVRWildcardExp* m_matcher = nullptr;

    CVRWildcardExp& Matcher();
};

// Owns its comparison strings.
class CVRComparisonStringList : public LList {
public:
    CVRComparisonStringList();
    ~CVRComparisonStringList() override;

    void AddComparisonString(const CZQString& text, bool caseSensitive);
    void AddComparisonString(const char* text, bool caseSensitive);
    void SetIsCaseSensitive(bool caseSensitive);
    void EmptyListAndDeleteContents();

    // 0 when some comparison string gives 0, else 1 (also for an empty list).
    int32_t Compare(const CZQString& text) const;
    int32_t Compare(const char* text) const;
    // all: 1 as soon as a name matches nothing, else 0. Otherwise 0 as soon
    // as a name matches something, else 1.
    int32_t Compare(const CZQStringList& names, bool all) const;
    CVRComparisonString* GetComparisonStringAt(uint32_t index) const;
};
