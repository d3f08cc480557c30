#include "foundation/richtext/RichTextScan.h"

#include <cstring>

#include "foundation/text/CZQString.h"

namespace RichTextScan {

namespace {

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

}  // namespace

const char* FindBytes(const char* p, const char* end, const char* text) {
    const size_t n = std::strlen(text);
    if (n == 0) return p;
    for (; static_cast<size_t>(end - p) >= n; ++p) {
        if (std::memcmp(p, text, n) == 0) return p;
    }
    return nullptr;
}

bool AsciiEqualNoCase(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

std::string TrimWhite(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && IsWhite(s[a])) ++a;
    while (b > a && IsWhite(s[b - 1])) --b;
    return s.substr(a, b - a);
}

void SetStringBytes(CZQString& target, const std::string& bytes) {
    // A string cannot start with NUL bytes; they carry no text and are dropped.
    size_t skip = 0;
    while (skip < bytes.size() && bytes[skip] == 0) ++skip;
    if (skip == bytes.size()) {
        target = "";
        return;
    }
    target.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(bytes.data() + skip),
                                 static_cast<unsigned int>(bytes.size() - skip));
}

void AppendEscaped(std::string& out, const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        switch (p[i]) {
            case '<': out.append("&lt;"); break;
            case '>': out.append("&gt;"); break;
            case '&': out.append("&amp;"); break;
            default: out.push_back(p[i]); break;
        }
    }
}

void AppendUnescaped(std::string& out, const char* p, size_t n) {
    static const char* const src[4] = {"&lt;", "&gt;", "&amp;", "&quot;"};
    static const char dst[4] = {'<', '>', '&', '"'};
    static const size_t len[4] = {4, 4, 5, 6};
    size_t i = 0;
    while (i < n) {
        if (p[i] == '&') {
            int k = 0;
            for (; k < 4; ++k) {
                if (n - i >= len[k] && std::memcmp(p + i, src[k], len[k]) == 0) break;
            }
            if (k < 4) {
                out.push_back(dst[k]);
                i += len[k];
                continue;
            }
        }
        out.push_back(p[i]);
        ++i;
    }
}

int ReplaceTableInRange(std::string& s, int start, int end, const char* const* src, const char* const* dst,
                        int count) {
    if (start < 0) start = 0;
    if (end > static_cast<int>(s.size())) end = static_cast<int>(s.size());
    if (start >= end || count <= 0) return 0;
    std::string out;
    out.reserve(s.size());
    out.append(s, 0, static_cast<size_t>(start));
    size_t i = static_cast<size_t>(start);
    const size_t e = static_cast<size_t>(end);
    while (i < e) {
        int k = 0;
        size_t fl = 0;
        for (; k < count; ++k) {
            fl = std::strlen(src[k]);
            if (fl > 0 && e - i >= fl && s.compare(i, fl, src[k]) == 0) break;
        }
        if (k < count) {
            out.append(dst[k]);
            i += fl;
        } else {
            out.push_back(s[i]);
            ++i;
        }
    }
    out.append(s, e, std::string::npos);
    const int delta = static_cast<int>(out.size()) - static_cast<int>(s.size());
    s.swap(out);
    return delta;
}

namespace {

// Replaces each match of a findSize-byte text that findFrom(from) locates at or
// after from (npos: no more); false when there is none.
template <class FindFrom>
bool ReplaceMatches(std::string& s, size_t findSize, const std::string& replacement, FindFrom findFrom) {
    size_t at = findFrom(0);
    if (at == std::string::npos) return false;
    std::string out;
    out.reserve(s.size());
    size_t from = 0;
    while (at != std::string::npos) {
        out.append(s, from, at - from);
        out.append(replacement);
        from = at + findSize;
        at = findFrom(from);
    }
    out.append(s, from, std::string::npos);
    s.swap(out);
    return true;
}

}  // namespace

bool ReplaceAll(std::string& s, const std::string& find, const std::string& replacement) {
    if (find.empty()) return false;
    return ReplaceMatches(s, find.size(), replacement, [&](size_t from) { return s.find(find, from); });
}

size_t FindNoCase(const std::string& s, const std::string& find, size_t from) {
    if (find.empty() || from > s.size()) return std::string::npos;
    for (size_t i = from; i + find.size() <= s.size(); ++i) {
        if (AsciiEqualNoCase(s.data() + i, find.data(), find.size())) return i;
    }
    return std::string::npos;
}

bool ReplaceAllNoCase(std::string& s, const std::string& find, const std::string& replacement) {
    return ReplaceMatches(s, find.size(), replacement, [&](size_t from) { return FindNoCase(s, find, from); });
}

}  // namespace RichTextScan
