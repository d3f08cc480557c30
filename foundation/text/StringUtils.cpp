#include "foundation/text/StringUtils.h"
#include "platform/TmoxVersion.h"

#include <cctype>
#include <cstring>
#include <string>

#include "foundation/files/CZQRegistry.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/wire/CZQReqBuffer.h"

const char* const g_cpszZAZOCorvaneBranchSeperator = "::";

namespace {

const char kDefaultACUVersion[] = TMOX_VERSION_DIGITS;
const uint32_t kMaxFieldCodeBytes = 64;

std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

void Set(CZQString& out, const std::string& s) { ZQSetBytes(out, s.data(), s.size()); }

bool IsCharStart(unsigned char b) { return b < 0x80 || b >= 0xC0; }

uint32_t CharCount(const std::string& s) {
    uint32_t n = 0;
    for (unsigned char b : s) n += IsCharStart(b);
    return n;
}

// Splits at the first separator; false when there is none.
bool SplitAtSeparator(const std::string& s, std::string& before, std::string& after) {
    size_t at = s.find(g_cpszZAZOCorvaneBranchSeperator);
    if (at == std::string::npos) return false;
    before = s.substr(0, at);
    after = s.substr(at + 2);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- trimming C strings

void StripWhiteSpaceAfter(char* s) {
    if (!s || !*s) return;
    size_t n = std::strlen(s);
    while (n > 0 && s[n - 1] == ' ') s[--n] = 0;
}

void StripWhiteSpaceBefore(char* s) {
    if (!s || !*s) return;
    size_t skip = 0;
    while (s[skip] == ' ') ++skip;
    if (skip) std::memmove(s, s + skip, std::strlen(s + skip) + 1);
}

void StripWhiteSpaceBeforeAndAfter(char* s) {
    StripWhiteSpaceAfter(s);
    StripWhiteSpaceBefore(s);
}

void StripQuotesBeforeAndAfter(char* s) {
    if (!s || s[0] != '"') return;
    size_t n = std::strlen(s);
    std::memmove(s, s + 1, n);  // terminator included
    --n;
    if (n > 0 && s[n - 1] == '"') s[n - 1] = 0;
}

// ---------------------------------------------------------------- wire strings

void WriteColLengthLimitedString(CZQReqBuffer& buffer, const CZQString& text, uint32_t maxChars) {
    std::string bytes = Str(text);
    if (maxChars <= 2 || CharCount(bytes) <= maxChars) {
        buffer += text;
        return;
    }
    uint32_t keepChars = maxChars - 2;
    size_t end = 0, chars = 0;
    for (; end < bytes.size(); ++end) {
        if (IsCharStart(static_cast<unsigned char>(bytes[end]))) {
            if (chars == keepChars) break;
            ++chars;
        }
    }
    std::string detail = bytes.substr(0, end) + "\xE2\x80\xA6\xE2\x80\x8F";
    buffer.AddDetailWithLen(detail.data(), static_cast<unsigned int>(detail.size()));
}

// ---------------------------------------------------------------- qualified file names

bool ConstructTavrinToVIZor5QualifiedFilename(const CZQString& branch, const CZQString& path, CZQString& out) {
    Set(out, Str(branch) + g_cpszZAZOCorvaneBranchSeperator + Str(path));
    return true;
}

bool ConstructTavrinToVIZor5QualifiedFilename(const CZQString& branch, const CZQString& directory,
                                             const CZQString& file, CZQString& out) {
    CZQString joined;
    GetFullFilePathnameFromDirectoryAndFilename(directory, file, joined, '/');
    return ConstructTavrinToVIZor5QualifiedFilename(branch, joined, out);
}

bool DestructTavrinToVIZor5QualifiedFilename(const CZQString& name, CZQString& branch, CZQString& path) {
    std::string b, p;
    if (!SplitAtSeparator(Str(name), b, p)) return false;
    Set(branch, b);
    Set(path, p);
    return true;
}

bool DestructTavrinToVIZor5QualifiedFilename(const CZQString& name, CZQString& branch, CZQString& directory,
                                            CZQString& file) {
    CZQString path;
    if (!DestructTavrinToVIZor5QualifiedFilename(name, branch, path)) return false;
    GetDirectoryFromFullFilePathname(path, directory, '/');
    GetFilenameFromFullFilePathname(path, file);
    return true;
}

bool ConstructTavrinToVIZor5QualifiedFilenameWithLocalPath(const CZQString& branch, const CZQString& path,
                                                          CZQString& out) {
    Set(out, Str(out) + Str(branch) + g_cpszZAZOCorvaneBranchSeperator + Str(path));
    return true;
}

bool ConstructTavrinToVIZor5QualifiedFilenameWithLocalPath(const CZQString& branch, const CZQString& path,
                                                          const CZQString& localPath, CZQString& out) {
    Set(out, Str(branch) + g_cpszZAZOCorvaneBranchSeperator + Str(path) + g_cpszZAZOCorvaneBranchSeperator +
                 Str(localPath));
    return true;
}

bool DestructTavrinToVIZor5QualifiedFilenameWithLocalPath(const CZQString& name, CZQString& branch, CZQString& path,
                                                         CZQString& localPath) {
    std::string b, rest, p, l;
    if (!SplitAtSeparator(Str(name), b, rest)) return false;
    Set(branch, b);
    if (!SplitAtSeparator(rest, p, l)) return false;
    Set(path, p);
    Set(localPath, l);
    return true;
}

bool DestructTavrinToVUDur47FilenameWithLocalPath(const CZQString& name, CZQString& branch, CZQString& path) {
    return DestructTavrinToVIZor5QualifiedFilename(name, branch, path);
}

namespace StringUtils {

// ---------------------------------------------------------------- adaptors

CZQRenamableFieldCodeStringAdaptor::~CZQRenamableFieldCodeStringAdaptor() = default;
CVRRenamableFieldCodeLookupInterface::~CVRRenamableFieldCodeLookupInterface() = default;

CZQRenamableFieldCodeCZQStringAdaptor::CZQRenamableFieldCodeCZQStringAdaptor(CZQString& target) : m_target(target) {
    m_work.StealCZQStringFromCZQString(target);
}

CZQRenamableFieldCodeCZQStringAdaptor::~CZQRenamableFieldCodeCZQStringAdaptor() = default;

uint32_t CZQRenamableFieldCodeCZQStringAdaptor::GetLength() const { return m_work.GetLength(); }

void CZQRenamableFieldCodeCZQStringAdaptor::ReplaceCharactersAt(uint32_t position, uint32_t count, const char* text) {
    m_work.ReplaceCharsAtByte(position, count, CZQString::fromUTF8(text ? text : ""));
}

void CZQRenamableFieldCodeCZQStringAdaptor::FinalizeReplacement() { m_target.StealCZQStringFromCZQString(m_work); }

char CZQRenamableFieldCodeCZQStringAdaptor::GetCharAt(uint32_t index) const {
    return index < m_work.GetLength() ? m_work.GetSafeStringPtr()[index] : 0;
}

// ---------------------------------------------------------------- character checks

bool IsHtmlCommentStart(const char* p) { return p && std::strncmp(p, "<!--", 4) == 0; }
bool IsHtmlCommentEnd(const char* p) { return p && std::strncmp(p, "-->", 3) == 0; }

bool IsQuoteChar(const char* p, char* outQuote) {
    if (!p || (*p != '"' && *p != '\'')) return false;
    if (outQuote) *outQuote = *p;
    return true;
}

bool IsUnescapedQuoteChar(const char* text, int32_t pos, char* outQuote) {
    if (!text || pos < 0) return false;
    if (text[pos] != '"' && text[pos] != '\'') return false;
    if (pos > 0 && text[pos - 1] == '\\') return false;
    if (outQuote) *outQuote = text[pos];
    return true;
}

bool IsUnescapedMatchingQuoteChar(const char* text, int32_t pos, char quote) {
    return IsUnescapedQuoteChar(text, pos, nullptr) && text[pos] == quote;
}

bool IsWhitespace(const char* p) { return p && (*p == '\t' || *p == '\n' || *p == '\r' || *p == ' '); }
bool IsEscapeChar(const char* p) { return p && *p == '\\'; }

bool IsTagBegin(const char* p) {
    if (!p || *p != '<') return false;
    unsigned char n = static_cast<unsigned char>(p[1]);
    return (n < 0x80 && std::isalpha(n)) || n == '/' || n == '!' || n == '?';
}

bool IsTagEnd(const char* p) { return p && *p == '>'; }
bool IsNewLine(const char* p) { return p && (*p == '\r' || *p == '\n'); }

// ---------------------------------------------------------------- matching and replacing

bool DoesCurPosMatchAsciiStr(const char* data, int32_t length, int32_t pos, const CZQString& s, bool caseSensitive) {
    if (!data || pos < 0) return false;
    int64_t n = s.GetLength();
    if (static_cast<int64_t>(pos) + n > length) return false;
    const char* p = s.GetSafeStringPtr();
    if (caseSensitive) return std::memcmp(data + pos, p, static_cast<size_t>(n)) == 0;
    for (int64_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(data[pos + i])) != std::tolower(static_cast<unsigned char>(p[i])))
            return false;
    }
    return true;
}

bool DoesPosMatchAnyInAsciiCZQStringArray(const char* data, int32_t length, int32_t pos, const CZQString* strings,
                                          int32_t count, int32_t& outIndex, bool caseSensitive) {
    outIndex = -1;
    if (!strings) return false;
    for (int32_t i = 0; i < count; ++i) {
        if (DoesCurPosMatchAsciiStr(data, length, pos, strings[i], caseSensitive)) {
            outIndex = i;
            return true;
        }
    }
    return false;
}

int32_t FindIndexOfInStr(const CZQString& text, const CZQString& s, bool caseSensitive, int32_t start) {
    int32_t len = static_cast<int32_t>(text.GetLength());
    int32_t n = static_cast<int32_t>(s.GetLength());
    if (start < 0) start = 0;
    if (start >= len || n > len) return -1;
    for (int32_t i = start; i + n <= len; ++i)
        if (DoesCurPosMatchAsciiStr(text.GetSafeStringPtr(), len, i, s, caseSensitive)) return i;
    return -1;
}

int32_t ReplaceStrsInSubStr(CZQString& text, int32_t start, int32_t end, const CZQString* from, const CZQString* to,
                            int32_t count) {
    if (start < 0 || start >= end || static_cast<uint32_t>(end) > text.GetLength() || !from || !to) return 0;
    int32_t total = 0;
    int32_t pos = start;
    while (pos < end) {
        bool matched = false;
        for (int32_t j = 0; j < count; ++j) {
            uint32_t flen = from[j].GetLength();
            if (flen == 0) continue;
            if (static_cast<uint64_t>(pos) + flen > text.GetLength()) continue;
            if (std::memcmp(text.GetSafeStringPtr() + pos, from[j].GetSafeStringPtr(), flen) != 0) continue;
            int32_t tlen = static_cast<int32_t>(to[j].GetLength());
            text.ReplaceRawBytesAtByteWithStr(pos, static_cast<int>(flen), to[j].GetSafeStringPtr());
            int32_t delta = tlen - static_cast<int32_t>(flen);
            end += delta;
            total += delta;
            pos += tlen;
            matched = true;
            break;
        }
        if (!matched) ++pos;
    }
    return total;
}

int32_t GetSizeDeltaIfReplaced(const char* data, int32_t length, int32_t start, int32_t end, const CZQString* from,
                               const CZQString* to, int32_t count) {
    if (!data || !from || !to || end < start || start >= length || start >= end || start < 0) return 0;
    int32_t stop = end < length ? end : length;
    int32_t total = 0;
    for (int32_t i = start; i < stop; ++i) {
        int32_t j = -1;
        if (DoesPosMatchAnyInAsciiCZQStringArray(data, length, i, from, count, j, true))
            total += static_cast<int32_t>(to[j].GetLength()) - static_cast<int32_t>(from[j].GetLength());
    }
    return total;
}

// ---------------------------------------------------------------- other helpers

CZQString& CreateHMTimePeriodString(CZQString& out, uint32_t minutes) {
    std::string s;
    if (minutes == 0) s = "< 1 m";
    else if (minutes < 60) s = std::to_string(minutes) + " m";
    else s = std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " m";
    Set(out, s);
    return out;
}

bool RemoveQuotesAroundStringIfNeeded(CZQString& s) {
    std::string t = Str(s);
    size_t before = t.size();
    if (!t.empty() && t.front() == '"') t.erase(0, 1);
    if (!t.empty() && t.back() == '"') t.pop_back();
    if (t.size() == before) return false;
    Set(s, t);
    return true;
}

bool CleanupTokenStringForTextImport(CZQString& s) {
    uint32_t before = s.GetLength();
    s.StripWhiteSpace();
    RemoveQuotesAroundStringIfNeeded(s);
    return s.GetLength() != before;
}

void GetDuplicatedNameValue(const CZQString& name, CZQString& out, short n, short maxLength) {
    std::string suffix = "." + std::to_string(n);
    out = name;
    int keep = static_cast<int>(maxLength) - static_cast<int>(suffix.size());
    out.TruncateAfterChar(keep > 0 ? static_cast<unsigned int>(keep) : 0u);
    out.Append(suffix.c_str());
}

uint32_t LeadingDigitCount(const char* data, uint32_t length) {
    if (!data) return 0;
    uint32_t n = 0;
    while (n < length && std::isdigit(static_cast<unsigned char>(data[n]))) ++n;
    return n;
}

void ReplaceFieldCodesInString(CZQRenamableFieldCodeStringAdaptor& adaptor,
                               const CVRRenamableFieldCodeLookupInterface& lookup) {
    std::string code;
    code.reserve(kMaxFieldCodeBytes + 1);
    uint32_t start = 0;
    bool inCode = false;
    uint32_t i = 0;
    while (i < adaptor.GetLength()) {
        char c = adaptor.GetCharAt(i);
        if (!inCode) {
            if (c == '%') {
                inCode = true;
                code = "%";
                start = i;
            }
            ++i;
            continue;
        }
        if (c == '\n') {
            inCode = false;
            ++i;
            continue;
        }
        if (c == 0) {
            ++i;
            continue;
        }
        if (c != '%') {
            code += c;
            if (code.size() >= kMaxFieldCodeBytes) inCode = false;
            ++i;
            continue;
        }
        if (code.size() == 1) {  // "%%" stands for one percent sign
            adaptor.ReplaceCharactersAt(start, 2, "%");
            inCode = false;
            i = start + 1;
            continue;
        }
        code += '%';
        const CZQString& answer = lookup.LookupFieldCode(code.c_str());
        if (!answer.IsEmpty()) {
            adaptor.ReplaceCharactersAt(start, CharCount(code), answer.GetSafeStringPtr());
            inCode = false;
            i = start + answer.GetLength();
            continue;
        }
        // Unknown: this percent sign may open the next code.
        code = "%";
        start = i;
        ++i;
    }
    adaptor.FinalizeReplacement();
}

}  // namespace StringUtils

// ---------------------------------------------------------------- client version

void NVersionInfo::GetACUVersion(CZQString& out) {
    out = kDefaultACUVersion;
    CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    settings.Init();
    CZQString value;
    if (settings.GetProperty("ACUCorvaneQAClientVersion", value, 0)) out = value;
}

bool NVersionInfo::VerifyVersionMajorMinorRelease(const CZQString& version) {
    CZQString mine;
    GetACUVersion(mine);
    return mine.GetLength() == version.GetLength() &&
           std::memcmp(mine.GetSafeStringPtr(), version.GetSafeStringPtr(), mine.GetLength()) == 0;
}
