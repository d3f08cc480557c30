// Byte-level helpers shared by the rich text, the tag iterator and the HTML
// cleaners: tag and comment starts, the single-pass table replacement, and
// the HTML scanner that splits a fragment into plain text and format runs.
#pragma once

#include <cstddef>
#include <string>

class CZQString;

namespace RichTextScan {

inline bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// Tab, line feed, carriage return or space.
inline bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
// "<" followed by an ASCII letter, "/", "!" or "?".
inline bool IsTagStart(const char* p, const char* end) {
    return p + 1 < end && p[0] == '<' && (IsAsciiLetter(p[1]) || p[1] == '/' || p[1] == '!' || p[1] == '?');
}
inline bool StartsWith(const char* p, const char* end, const char* text, size_t n) {
    return static_cast<size_t>(end - p) >= n && std::char_traits<char>::compare(p, text, n) == 0;
}
inline bool IsCommentStart(const char* p, const char* end) {
    return StartsWith(p, end, "<!--", 4);
}
inline bool IsCommentEnd(const char* p, const char* end) {
    return StartsWith(p, end, "-->", 3);
}

// First occurrence of text in [p, end), or null.
const char* FindBytes(const char* p, const char* end, const char* text);
// ASCII letters compared ignoring case, other bytes exactly.
bool AsciiEqualNoCase(const char* a, const char* b, size_t n);
std::string TrimWhite(const std::string& s);
// Replaces the whole string by exactly these bytes (NULs kept).
void SetStringBytes(CZQString& target, const std::string& bytes);
// Appends with "<", ">" and "&" escaped.
void AppendEscaped(std::string& out, const char* p, size_t n);
// Appends with "&lt;", "&gt;", "&amp;" and "&quot;" decoded (one pass).
void AppendUnescaped(std::string& out, const char* p, size_t n);
// One pass over [start, end) (clamped): at each position the first table
// entry that matches inside the range is replaced, and scanning resumes after
// the inserted text. Returns the size change.
int ReplaceTableInRange(std::string& s, int start, int end, const char* const* src, const char* const* dst,
                        int count);
// Replaces every occurrence left to right, resuming after the inserted text.
// Returns whether anything was replaced.
bool ReplaceAll(std::string& s, const std::string& find, const std::string& replacement);
// The same, matching ASCII letters of find ignoring case.
bool ReplaceAllNoCase(std::string& s, const std::string& find, const std::string& replacement);
// Position of find at or after from, ASCII letters ignoring case; npos if none.
size_t FindNoCase(const std::string& s, const std::string& find, size_t from);

// Splits HTML into plain segments and runs. For each run, onRun(segment,
// segmentLength, run, runLength) receives the plain bytes since the previous
// run and the run's bytes; onTail receives the plain bytes after the last run.
// Adjacent tags and a tag directly followed by a comment form one run; a
// ">" inside a quoted attribute value does not end a tag; an unterminated tag
// or comment runs to the end of the input.
template <class OnRun, class OnTail>
void ScanHtml(const char* s, size_t n, OnRun onRun, OnTail onTail) {
    enum { kText, kTag, kQuoted, kCommentFromText, kCommentInTag } state = kText;
    const char* end = s + n;
    size_t pos = 0, segStart = 0, runStart = 0;
    char quote = 0;
    auto leaveText = [&](size_t at) { runStart = at; };
    auto enterText = [&](size_t at) {
        onRun(s + segStart, runStart - segStart, s + runStart, at - runStart);
        segStart = at;
    };
    while (pos < n) {
        const char* p = s + pos;
        switch (state) {
            case kText:
                if (IsCommentStart(p, end)) {
                    leaveText(pos);
                    state = kCommentFromText;
                    pos += 4;
                } else if (IsTagStart(p, end)) {
                    leaveText(pos);
                    state = kTag;
                    pos += 1;
                } else {
                    pos += 1;
                }
                break;
            case kTag:
                if (*p == '>') {
                    if (IsCommentStart(p + 1, end)) {
                        pos += 1;
                        state = kCommentFromText;
                    } else if (IsTagStart(p + 1, end)) {
                        pos += 2;
                    } else {
                        pos += 1;
                        state = kText;
                        enterText(pos);
                    }
                } else if (*p == '"' || *p == '\'') {
                    quote = *p;
                    pos += 1;
                    state = kQuoted;
                } else if (IsCommentStart(p, end)) {
                    pos += 4;
                    state = kCommentInTag;
                } else {
                    pos += 1;
                }
                break;
            case kQuoted:
                if (*p == quote) state = kTag;
                pos += 1;
                break;
            case kCommentFromText:
            case kCommentInTag:
                if (IsCommentEnd(p, end) && IsCommentStart(p + 3, end)) {
                    pos += 7;
                } else if (IsCommentEnd(p, end)) {
                    pos += 3;
                    if (state == kCommentFromText) {
                        state = kText;
                        enterText(pos);
                    } else {
                        state = kTag;
                    }
                } else {
                    pos += 1;
                }
                break;
        }
    }
    if (state == kText) {
        onTail(s + segStart, n - segStart);
    } else {
        enterText(n);
        onTail(s + n, 0);
    }
}

}  // namespace RichTextScan
