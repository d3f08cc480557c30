#include "cli/CMOXCLIParseUtils.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CMOXCLIPathUtils.h"
#include "records/CMOXBranchTemplate.h"
#include "records/CMOXDateTimeMediator.h"
#include "records/CMOXOptions.h"
#include "records/CMOXSecurity.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/containers/LArray.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"

CMOXCLIParseUtils::~CMOXCLIParseUtils() = default;

namespace {

// Bytes [start, start + count) of s (clamped).
CZQString Bytes(const CZQString& s, uint32_t start, uint32_t count = 0xFFFFFFFF) {
    uint32_t len = s.GetLength();
    CZQString out;
    if (start >= len) return out;
    if (count > len - start) count = len - start;
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(s.GetSafeStringPtr() + start), count);
    return out;
}

// Position of the first (or last) byte c, -1 when absent.
int FindByte(const CZQString& s, char c, uint32_t from = 0) {
    const char* p = s.GetSafeStringPtr();
    for (uint32_t i = from; i < s.GetLength(); ++i)
        if (p[i] == c) return static_cast<int>(i);
    return -1;
}
int FindLastByte(const CZQString& s, char c) {
    const char* p = s.GetSafeStringPtr();
    for (uint32_t i = s.GetLength(); i > 0; --i)
        if (p[i - 1] == c) return static_cast<int>(i - 1);
    return -1;
}
bool HasByte(const CZQString& s, char c) { return FindByte(s, c) >= 0; }

int FindText(const CZQString& s, const char* needle, uint32_t from = 0) {
    const char* p = s.GetSafeStringPtr();
    if (from > s.GetLength()) return -1;
    const char* hit = std::strstr(p + from, needle);
    return hit ? static_cast<int>(hit - p) : -1;
}

bool EqI(const CZQString& s, const char* keyword) { return s.Compare(keyword, true) == 0; }
bool Eq(const CZQString& s, const char* text) { return std::strcmp(s.GetSafeStringPtr(), text) == 0; }

CZQString Trimmed(const CZQString& s) {
    CZQString t(s);
    t.StripWhiteSpace();
    return t;
}

void AppendNamed(CZQString& error, const char* before, const char* name, const char* after) {
    error.Append(before);
    error.Append(name);
    error.Append(after);
}

struct Keyword {
    const char* word;
    int32_t value;
};

template <size_t N>
bool LookUp(const CZQString& value, const Keyword (&table)[N], int32_t& out) {
    for (const Keyword& k : table)
        if (EqI(value, k.word)) {
            out = k.value;
            return true;
        }
    return false;
}

bool AllDigits(const CZQString& s) { return s.ContainsOnlyNumberCharacters(); }

// The typed number must read back as itself, apart from leading zeros: when the
// decimal text of the value differs in length, the last characters must agree.
bool NumberTextMatches(const CZQString& typed, long value) {
    std::string dec = std::to_string(value);
    uint32_t n = typed.GetLength();
    if (dec.size() == n) return true;
    if (n == 0) return false;
    return typed.GetSafeStringPtr()[n - 1] == dec.back();
}

// A server port typed as text: nullptr with port set, or the error text. A
// port outside 1-65535 cannot name a server.
const char* PortFromText(const CZQString& text, uint32_t& port) {
    int32_t p = text.AtoI();
    if (p == 0) return "Port number of server expected.\n";
    if (!NumberTextMatches(text, p) || p < 0 || p > 65535) return "Incorrect input format of host address/port.\n";
    port = static_cast<uint32_t>(p);
    return nullptr;
}

// "yyyymmddhh:mm:ss" in local time, stored as UTC.
bool ParseLocal16(const CZQString& text, CVRDateTime& out) {
    if (text.GetLength() != 16) return false;
    CVRDateTime local;
    if (!local.SetBaseDateTimeFrom16CharFormat(text.GetSafeStringPtr(), true) || !local.IsDateTimeSet())
        return false;
    out.SetGMTDateTimeFromLocal(local);
    return out.IsDateTimeSet();
}

// The pair rules of first:second values.
bool SplitPair(const CZQString& value, CZQString& first, CZQString& second, const char* formatText,
               const char* quoteText, CZQString& error, bool* splitUnquoted = nullptr) {
    CZQString t;
    if (splitUnquoted) *splitUnquoted = false;
    if (CMOXCLIParseUtils::RemoveOutQuote(value, t)) {
        if (t.IsEmpty()) {
            error.Append(formatText);
            return false;
        }
        int colon = FindByte(t, ':');
        if (colon >= 0) {
            first = Bytes(t, 0, static_cast<uint32_t>(colon));
            second = Bytes(t, static_cast<uint32_t>(colon) + 1);
            if (splitUnquoted) *splitUnquoted = true;
        } else {
            first = t;
            second = CZQString();
        }
    } else {
        int colon = FindByte(value, ':');
        if (colon < 0) {
            error.Append(formatText);
            return false;
        }
        if (!CMOXCLIParseUtils::RemoveOutQuote(Bytes(value, 0, static_cast<uint32_t>(colon)), first) ||
            !CMOXCLIParseUtils::RemoveOutQuote(Bytes(value, static_cast<uint32_t>(colon) + 1), second)) {
            error.Append(quoteText);
            return false;
        }
    }
    first.StripWhiteSpace();
    second.StripWhiteSpace();
    return true;
}

bool UnquoteRequire(const CZQString& value, CZQString& out, const char* quoteText, const char* emptyText,
                    CZQString& error) {
    CZQString t;
    if (!CMOXCLIParseUtils::RemoveOutQuote(value, t)) {
        error.Append(quoteText);
        return false;
    }
    if (t.IsEmpty()) {
        error.Append(emptyText);
        return false;
    }
    out = t;
    return true;
}

void NormalizeRepository(CZQString& s) {
    s.ReplaceChar('\\', '/');
    if (Eq(s, "/")) return;
    uint32_t n = 0;
    while (n < s.GetLength() && s.GetSafeStringPtr()[n] == '/') ++n;
    if (n) s = Bytes(s, n);
}

void AppendSpecialCharText(CZQString& error, const char* name) {
    AppendNamed(error, "You probably used a special character \\\" on option ", name, ".\n");
}

void AppendInt32(LArray& array, int32_t v) { array.InsertItemsAt(1, LArray::index_Last, &v); }

// The pieces between separators, empty ones included ("a:" gives "a" and "").
std::vector<CZQString> Pieces(const CZQString& value, char separator) {
    std::vector<CZQString> pieces;
    uint32_t start = 0;
    for (;;) {
        int at = FindByte(value, separator, start);
        if (at < 0) break;
        pieces.push_back(Bytes(value, start, static_cast<uint32_t>(at) - start));
        start = static_cast<uint32_t>(at) + 1;
    }
    pieces.push_back(Bytes(value, start));
    return pieces;
}

}  // namespace

// ---------------------------------------------------------------- quoting

bool CMOXCLIParseUtils::RemoveOutQuote(const CZQString& in, CZQString& out) {
    const uint32_t len = in.GetLength();
    const char* s = in.GetSafeStringPtr();
    if (len < 2) {
        out = in;
        out.StripWhiteSpace();
        return true;
    }
    const bool opens = s[0] == '"';
    const bool closes = s[len - 1] == '"';
    if (opens != closes) {
        out = in;
        return false;
    }
    if ((opens && closes) || (s[0] == '\'' && s[len - 1] == '\''))
        out = Bytes(in, 1, len - 2);
    else
        out = in;
    out.StripWhiteSpace();
    return true;
}

bool CMOXCLIParseUtils::StripDoubleQuotePair(const CZQString& in, CZQString& out) {
    std::string kept;
    uint32_t quotes = 0;
    const char* s = in.GetSafeStringPtr();
    for (uint32_t i = 0; i < in.GetLength(); ++i) {
        if (s[i] == '"')
            ++quotes;
        else
            kept += s[i];
    }
    if (quotes % 2) {
        out = CZQString();
        return false;
    }
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(kept.data()),
                              static_cast<unsigned>(kept.size()));
    return true;
}

// ---------------------------------------------------------------- plain values

bool CMOXCLIParseUtils::ParseString(const CZQString& value, const char* name, CZQString& out, CZQString& error,
                                    bool allowEmpty) {
    CZQString t;
    if (!RemoveOutQuote(value, t)) {
        AppendNamed(error, "Incorrect quotation for ", name, ".\n");
        return false;
    }
    if (t.IsEmpty() && !allowEmpty) {
        AppendNamed(error, "", name, " expected.\n");
        return false;
    }
    out = t;
    return true;
}

bool CMOXCLIParseUtils::ParseFileOrRepositoryItem(const CZQString& arg, CZQStringList& items, CZQString& error) {
    std::string s = CMOXCLIPathUtils::Std(arg);
    for (char& c : s)
        if (c == '\\') c = '/';
    CZQString item;
    if (!ParseRepository(CMOXCLIPathUtils::Z(s), "file/repository", item, error, false)) return false;
    items.AddStringToList(item);
    return true;
}

bool CMOXCLIParseUtils::ParseRepository(const CZQString& value, const char* name, CZQString& out,
                                        CZQString& error, bool normalize) {
    CZQString t;
    if (!ParseString(value, name, t, error)) return false;
    if (normalize) NormalizeRepository(t);
    if (HasByte(t, '"')) {
        AppendSpecialCharText(error, name);
        return false;
    }
    if (t.GetLength() > 255) {
        error.Append("Repository name length cannot be larger than 255.");
        return false;
    }
    out = t;
    return true;
}

bool CMOXCLIParseUtils::ParseDir(const CZQString& value, const char* name, CZQString& out, CZQString& error) {
    CZQString t;
    if (!ParseString(value, name, t, error)) return false;
    if (HasByte(t, '"')) {
        AppendSpecialCharText(error, name);
        return false;
    }
    out = t;
    return true;
}

bool CMOXCLIParseUtils::ParseRepositoryList(const CZQString& value, const char* name, CZQStringList& list,
                                            CZQString& error, bool normalize) {
    CZQString t;
    if (!ParseString(value, name, t, error)) return false;
    if (HasByte(t, '"')) {
        AppendSpecialCharText(error, name);
        return false;
    }
    // The whole value is normalised, as one repository would be, and then
    // split: only its first path loses a leading "/".
    if (normalize) NormalizeRepository(t);
    CZQStringList pieces;
    pieces.FillListFromDelimetedString(t, ":");
    uint32_t added = 0;
    for (uint32_t i = 1; const CZQString* piece = pieces.GetStringAt(i); ++i) {
        const CZQString& p = *piece;
        if (p.IsEmpty()) continue;
        if (p.GetLength() > 255) {
            error.Append("Repository name length cannot be larger than 255.");
            return false;
        }
        list.AddStringToList(p);
        ++added;
    }
    if (added == 0) {
        error.Append("Invalid repository list specified.");
        return false;
    }
    return true;
}

namespace {

// The number at the start of s as atol reads it; false when it lies outside
// [low, high] (atol's own result would be undefined or wrapped there).
bool LeadingNumberInRange(const char* s, long low, long high, long& v) {
    errno = 0;
    v = std::strtol(s, nullptr, 10);
    return errno != ERANGE && v >= low && v <= high;
}

}  // namespace

bool CMOXCLIParseUtils::ParseLongNumber(const CZQString& value, const char* name, long& out, CZQString& error) {
    const char* s = value.GetSafeStringPtr();
    long v = 0;
    const bool inRange = s[0] != '-' && LeadingNumberInRange(s, LONG_MIN, LONG_MAX, v);
    if (!inRange || (v == 0 && !Eq(value, "0"))) {
        AppendNamed(error, "", name, " expects a valid number.\n");
        return false;
    }
    out = v;
    return true;
}

bool CMOXCLIParseUtils::ParseShortNumber(const CZQString& value, const char* name, int16_t& out,
                                         CZQString& error, bool nonNegative) {
    // A signed 16-bit field: a wider number would be stored as another one
    // (40000 as -25536), so it is refused.
    long wide = 0;
    const bool inRange = LeadingNumberInRange(value.GetSafeStringPtr(), INT16_MIN, INT16_MAX, wide);
    const int16_t v = static_cast<int16_t>(wide);
    if (!inRange || (v == 0 && !Eq(value, "0")) || (nonNegative && v < 0)) {
        AppendNamed(error, "", name, " expects a valid number.\n");
        return false;
    }
    out = v;
    return true;
}

bool CMOXCLIParseUtils::ParseDouble(const CZQString& value, const char* name, double& out, CZQString& error) {
    CZQString t(value);
    t.ReplaceChar(',', '.');
    double v = std::atof(t.GetSafeStringPtr());
    if (v == 0 && !Eq(t, "0") && !Eq(t, "0.0")) {
        AppendNamed(error, "", name, " expects a valid number.\n");
        return false;
    }
    out = v;
    return true;
}

bool CMOXCLIParseUtils::ParseDiffUtility(const CZQString& value, CZQString& out, CZQString& error) {
    CZQString t;
    if (!ParseString(value, "Diff utility", t, error)) return false;
    t.ReplaceChar('\'', '"');
    int p1 = FindText(t, "%1");
    int p2 = FindText(t, "%2");
    if (p1 < 0) {
        error = "%1 does not exist in diff utility string.\n";
        return false;
    }
    if (p2 < 0) {
        error = "%2 does not exist in diff utility string.\n";
        return false;
    }
    if (p2 < p1 + 2) {
        error = "%1 should appear before %2 in the diff utility string.\n";
        return false;
    }
    if (p2 == p1 + 2) {
        error = "There should be space between %1 and %2 in the diff utility string.\n";
        return false;
    }
    out = t;
    return true;
}

bool CMOXCLIParseUtils::ParseMergeUtility(const CZQString& value, CZQString& out, CZQString& error) {
    CZQString t;
    if (!ParseString(value, "Merge utility", t, error)) return false;
    t.ReplaceChar('\'', '"');
    if (FindText(t, "%1") < 0) {
        error = "%1 not found in merge utility string.\n";
        return false;
    }
    if (FindText(t, "%2") < 0) {
        error = "%2 not found in merge utility string.\n";
        return false;
    }
    out = t;
    return true;
}

bool CMOXCLIParseUtils::ParseOverrideComputerName(const CZQString& value, bool& on, CZQString& name,
                                                  CZQString& error) {
    if (value.IsEmpty() || Eq(value, "-")) {
        on = false;
        return true;
    }
    if (!ParseString(value, "Override local computer name", name, error)) return false;
    on = true;
    return true;
}

bool CMOXCLIParseUtils::ParseProxyServerUsage(const CZQString& value, eProxyUserOption& usage, CZQString& proxy,
                                              CZQString& error) {
    proxy = CZQString();
    if (value.IsEmpty()) {
        usage = kProxyUseDefault;
        return true;
    }
    if (Eq(value, "-")) {
        usage = kProxyUseNone;
        return true;
    }
    if (!ParseString(value, "Using proxy server", proxy, error)) return false;
    usage = kProxyUseNamed;
    return true;
}

bool CMOXCLIParseUtils::ParseFileExtensionList(const CZQString& value, const char* name, CZQStringList& list,
                                               CZQString& error) {
    CZQString text;
    if (!ParseString(value, name, text, error)) return false;
    CZQString reason;
    if (!CMOXOptions::IsFileExtensionsStringValid(text, &reason, CZQString(","))) {
        error.Append(reason);
        error.Append("\n");
        return false;
    }
    bool added = false;
    for (CZQString& piece : Pieces(text, ',')) {
        piece.TrimLeftAscii(" \t*");
        piece.TrimRight();
        if (piece.IsEmpty()) continue;
        list.AddStringToList(piece);
        added = true;
    }
    if (!added) {
        error.Append("No extensions specified.");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- unquote and require

bool CMOXCLIParseUtils::ParseEventExpression(const CZQString& value, CZQString& out, CZQString& error) {
    return UnquoteRequire(value, out, "Incorrect quotation for event expression.\n", "expression expected.\n",
                          error);
}

bool CMOXCLIParseUtils::ParseLabelExpression(const CZQString& value, CZQString& out, CZQString& error) {
    return UnquoteRequire(value, out, "Incorrect quotation for label expression.\n", "expression expected.\n",
                          error);
}

bool CMOXCLIParseUtils::ParseFileContent(const CZQString& value, CZQString& out, CZQString& error) {
    CZQString path;
    if (!UnquoteRequire(value, path, "Incorrect quotation of batch text file.\n", "Batch text file expected.\n",
                        error))
        return false;
    CZQString content;
    if (!zq_isfile(path, 'r') || !content.LoadFromFile(path, nullptr, nullptr)) {
        error.Append("Cannot load from the batch text file.\n");
        return false;
    }
    content.StripWhiteSpace();
    out = content;
    return true;
}

bool CMOXCLIParseUtils::ParseOutputFile(const CZQString& value, CZQFile& file, CZQString& error) {
    CZQString path;
    if (!UnquoteRequire(value, path, "Incorrect quotation of result file.\n", "Result file expected.\n", error))
        return false;
    file.Initialize(path);
    return true;
}

bool CMOXCLIParseUtils::ParseJavaRuntimePath(const CZQString& value, CZQString& out, CZQString& error) {
    return UnquoteRequire(value, out, "Incorrect quotation of path.\n", "Path expected.\n", error);
}

bool CMOXCLIParseUtils::ParseGuiffyPath(const CZQString& value, CZQString& out, CZQString& error) {
    return UnquoteRequire(value, out, "Incorrect quotation of path.\n", "Path expected.\n", error);
}

// ---------------------------------------------------------------- pairs

bool CMOXCLIParseUtils::ParseBranch(const CZQString& value, CZQString& branch, CZQString* second,
                                    CZQString& error) {
    if (!second)
        return UnquoteRequire(value, branch, "Incorrect quotation for branch.\n", "Branch name expected.\n", error);
    CZQString a, b;
    if (!SplitPair(value, a, b, "Incorrect input format of branch option.\n",
                   "Incorrect quotation of branch option.\n", error))
        return false;
    branch = a;
    *second = b;
    return true;
}

bool CMOXCLIParseUtils::ParseVersion(const CZQString& value, CZQString& version, CZQString* second,
                                     CZQString& error) {
    if (!second)
        return UnquoteRequire(value, version, "Incorrect quotation for version.\n",
                              "Version expected following the option.\n", error);
    CZQString a, b;
    bool split = false;
    if (!SplitPair(value, a, b, "Incorrect input format of version option.\n",
                   "Incorrect quotation of version option.\n", error, &split))
        return false;
    if (split) {
        if (a.GetLength() && a.GetSafeStringPtr()[a.GetLength() - 1] == '"') a = Bytes(a, 0, a.GetLength() - 1);
        if (b.GetLength() && b.GetSafeStringPtr()[0] == '"') b = Bytes(b, 1);
    }
    version = a;
    *second = b;
    return true;
}

bool CMOXCLIParseUtils::ParseVersionRange(const CZQString& value, CZQString& from, CZQString& to,
                                          CZQString& error) {
    to = CZQString();
    if (!ParseVersion(value, from, &to, error)) return false;
    if (from.IsEmpty() || to.IsEmpty()) {
        error.Append("Only 1 version number specified.\n");
        return false;
    }
    return true;
}

bool CMOXCLIParseUtils::ParseCompanyInfo(const CZQString& value, CZQString& name, CZQString& address,
                                         CZQString& error) {
    CZQString a, b;
    if (!SplitPair(value, a, b, "Incorrect input format of company name/address.\n",
                   "Incorrect quotation of company name/address input.\n", error))
        return false;
    if (a.IsEmpty()) {
        error.Append("No company name provided.\n");
        return false;
    }
    name = a;
    address = b;
    return true;
}

bool CMOXCLIParseUtils::ParseCustomFieldValue(const CZQString& value, int32_t& fieldId, CZQString& text,
                                              CZQString& error) {
    CZQString a, b;
    if (!SplitPair(value, a, b, "Incorrect input format of custom field value option.\n",
                   "Incorrect quotation of custom field value option.\n", error))
        return false;
    int32_t id = a.AtoI();
    if (id < 1000) {
        error.Append("Invalid custom field id.\n");
        return false;
    }
    fieldId = id;
    text = b;
    return true;
}

namespace {
const char* const kUserPasswordFormatText = "Incorrect input format of username/password.\n";

// Splits "user:password" (either part may be quoted); user and password are
// set only when both parts are valid.
bool SplitUserPassword(const CZQString& value, CZQString& user, CZQString& password, CZQString& error) {
    CZQString a, b;
    if (!SplitPair(value, a, b, kUserPasswordFormatText, "Incorrect quotation of username/password input.\n", error))
        return false;
    if (HasByte(a, ':') || HasByte(b, ':')) {
        error.Append("colon character not allowed in username or password.\n");
        return false;
    }
    if (a.IsEmpty() && b.IsEmpty()) {
        error.Append("Both username and password cannot be empty.\n");
        return false;
    }
    user = a;
    password = b;
    return true;
}
}  // namespace

bool CMOXCLIParseUtils::ParseRDBMSUser(const CZQString& value, CZQString& user, CZQString& password,
                                       CZQString& error) {
    if (!HasByte(value, ':')) {
        error.Append(kUserPasswordFormatText);
        return false;
    }
    return SplitUserPassword(value, user, password, error);
}

bool CMOXCLIParseUtils::ParseBranchRepositoryList(const CZQString& value, CZQStringList& branches,
                                                  CZQStringList& repositories, CZQString& error) {
    CZQString t;
    RemoveOutQuote(value, t);
    if (t.IsEmpty()) {
        error.Append("Expect branch and repository following -f option.\n");
        return false;
    }
    int colon = FindByte(t, ':');
    if (colon < 0) {
        error.Append("Incorrect input on -f option.\n");
        return false;
    }
    CZQString branch = Bytes(t, 0, static_cast<uint32_t>(colon));
    CZQString repository = Bytes(t, static_cast<uint32_t>(colon) + 1);
    if (t != value) {
        if (branch.GetLength() && branch.GetSafeStringPtr()[branch.GetLength() - 1] == '"')
            branch = Bytes(branch, 0, branch.GetLength() - 1);
        if (repository.GetLength() && repository.GetSafeStringPtr()[0] == '"') repository = Bytes(repository, 1);
    }
    branches.AddStringToList(branch);
    repositories.AddStringToList(repository);
    return true;
}

bool CMOXCLIParseUtils::ParseUser(const CZQString& value, CZQString& user, CZQString* password,
                                  bool& singleSignOn, bool& externalAuth, CZQString& externalAuthFolder,
                                  CZQString& error) {
    singleSignOn = false;
    externalAuth = false;
    const char* s = value.GetSafeStringPtr();
    if (s[0] == '+') {
        singleSignOn = true;
        return true;
    }
    if (s[0] == '=') {
        externalAuth = true;
        externalAuthFolder = Bytes(value, 1);
        uint32_t n = externalAuthFolder.GetLength();
        if (n == 0 || externalAuthFolder.GetSafeStringPtr()[n - 1] != '"') externalAuthFolder.TrimRight();
        return true;
    }
    if (password) {
        if (value.IsEmpty()) {
            error.Append(kUserPasswordFormatText);
            return false;
        }
        return SplitUserPassword(value, user, *password, error);
    }
    CZQString name;
    if (!UnquoteRequire(value, name, "Incorrect quotation for username.\n", "Username expected.\n", error))
        return false;
    if (HasByte(name, ':')) {
        error.Append("colon character not allowed in username.\n");
        return false;
    }
    user = name;
    return true;
}

bool CMOXCLIParseUtils::ParseConnectEnd(const CZQString& value, CZQString& address, uint32_t& port,
                                        CZQString& publicKey, CZQString& error) {
    publicKey = CZQString();
    const bool isFile = !HasByte(value, ':') || HasByte(value, '/') || HasByte(value, '\\') ||
                        value.EndsWith(CZQString(".xml"), false);
    if (isFile) {
        CZQString path;
        if (!RemoveOutQuote(value, path)) path = value;
        return ParseConnectionInfoFromPath(path, address, port, publicKey, error);
    }
    const char* formatText = "Incorrect input format of host address/port.\n";
    int colon = FindLastByte(value, ':');
    int bracket = FindLastByte(value, ']');
    if (colon <= 0 || (bracket >= 0 && colon < bracket)) {
        error.Append(formatText);
        return false;
    }
    CZQString host = Bytes(value, 0, static_cast<uint32_t>(colon));
    const uint32_t hl = host.GetLength();
    const bool bracketed = hl >= 2 && host.GetSafeStringPtr()[0] == '[' && host.GetSafeStringPtr()[hl - 1] == ']';
    if (HasByte(host, ':') && !bracketed) {
        error.Append("You must enclose an IPv6 host address within square brackets.");
        return false;
    }
    if (bracketed) host = Bytes(host, 1, hl - 2);
    uint32_t p = 0;
    if (const char* portError = PortFromText(Bytes(value, static_cast<uint32_t>(colon) + 1), p)) {
        error.Append(portError);
        return false;
    }
    address = host;
    port = p;
    return true;
}

bool CMOXCLIParseUtils::ParseConnectionInfoFromPath(const CZQString& path, CZQString& address, uint32_t& port,
                                                    CZQString& publicKey, CZQString& error) {
    CZQString text;
    if (!zq_isfile(path, 'r') || !text.LoadFromFile(path, nullptr, nullptr)) {
        if (zq_access(path, 'f'))
            error = "Error reading from server settings file.";
        else
            error.Format(static_cast<unsigned>(path.GetLength() + 64), "Specified server settings file not found [%s].",
                         path.GetSafeStringPtr());
        return false;
    }
    const char* parseError = "Error parsing server settings file.";
    int open = FindText(text, "<tmoxserver>");
    int close = open >= 0 ? FindText(text, "</tmoxserver>", static_cast<uint32_t>(open)) : -1;
    if (open < 0 || close < 0) {
        error = FindText(text, "<zqserver>") >= 0 ? "Specified server settings file is for a Pelcor ALM server."
                                                  : parseError;
        return false;
    }
    const CZQString body = Bytes(text, static_cast<uint32_t>(open) + 12);
    auto element = [&body](const char* tag, CZQString& out) {
        std::string o = std::string("<") + tag + ">";
        std::string c = std::string("</") + tag + ">";
        int a = FindText(body, o.c_str());
        if (a < 0) return false;
        uint32_t start = static_cast<uint32_t>(a) + static_cast<uint32_t>(o.size());
        int b = FindText(body, c.c_str(), start);
        if (b < 0) return false;
        out = Bytes(body, start, static_cast<uint32_t>(b) - start);
        return true;
    };
    bool ok = true;
    CZQString v;
    if (element("address", v))
        address = v;
    else
        ok = false;
    if (element("port", v)) {
        // An empty port is the default one. A port outside 1-65535 cannot
        // name a server (it would be cut to another one).
        bool overflow = false;
        const int32_t p = v.IsEmpty() ? 4900 : v.AtoI(&overflow);
        if (overflow || p <= 0 || p > 65535) {
            error = p == 0 && !overflow ? "Port number of server expected."
                                        : "Incorrect input format of host address/port.";
            return false;
        }
        port = static_cast<uint32_t>(p);
    } else {
        ok = false;
    }
    if (element("publicKey", v))
        publicKey = v;
    else
        ok = false;
    if (!ok) error = parseError;
    return ok;
}

bool CMOXCLIParseUtils::ParseComment(const CZQString& value, CZQString& comment, CZQString& error) {
    if (value.IsEmpty()) {
        error.Append("Comment expected following the option.\n");
        return false;
    }
    if (Eq(value, "-")) {
        comment = CZQString();
        return true;
    }
    const char kind = value.GetSafeStringPtr()[0];
    if (kind != 'c' && kind != 'C' && kind != 'p' && kind != 'P') {
        error.Append("Incorrect comment format.\n");
        return false;
    }
    CZQString rest;
    if (!RemoveOutQuote(Bytes(value, 1), rest)) {
        error.Append("Incorrect comment format.\n");
        return false;
    }
    if (kind == 'c' || kind == 'C') {
        if (rest.IsEmpty()) {
            error.Append("Comment is missing.\n");
            return false;
        }
        comment = rest;
        return true;
    }
    if (rest.IsEmpty()) {
        error.Append("Comment file path is missing.\n");
        return false;
    }
    CZQString content;
    if (!zq_isfile(rest, 'r') || !content.LoadFromFile(rest, nullptr, nullptr)) {
        error.Append("File ");
        error.Append(rest);
        error.Append(" does not exist. Check the file path.\n");
        return false;
    }
    content.StripWhiteSpace();
    comment = content;
    return true;
}

// ---------------------------------------------------------------- keywords

namespace {
template <class E, size_t N>
bool KeywordParser(const CZQString& value, const Keyword (&table)[N], E& out, const char* errorText,
                   CZQString& error) {
    int32_t v;
    if (!LookUp(value, table, v)) {
        error.Append(errorText);
        return false;
    }
    out = static_cast<E>(v);
    return true;
}
}  // namespace

bool CMOXCLIParseUtils::ParseFileDate(const CZQString& value, FileDate& out, CZQString& error) {
    static const Keyword t[] = {{"current", 0}, {"modify", 1}, {"checkin", 2}};
    return KeywordParser(value, t, out, "Incorrect value to set local file date.\n", error);
}

bool CMOXCLIParseUtils::ParseFileKeywordOption(const CZQString& value, FileKeywordOption& out, CZQString& error) {
    static const Keyword t[] = {{"default", 0}, {"off", 1}, {"on", 2}};
    return KeywordParser(value, t, out, "Incorrect option format for keyword expansion.\n", error);
}

bool CMOXCLIParseUtils::ParseFileType(const CZQString& value, enumMOXFileType& out, CZQString& error) {
    static const Keyword t[] = {{"auto_detect", 1}, {"text", 2},       {"binary", 3},    {"mac_binary", 4},
                                {"macbinary", 4},   {"utf8", 5},       {"utf16", 6},     {"text-CRLF", 8},
                                {"text-LF", 9},     {"utf8-CRLF", 10}, {"utf8-LF", 11}};
    return KeywordParser(value, t, out, "Incorrect option format for file type.\n", error);
}

bool CMOXCLIParseUtils::ParseFileOperation(const CZQString& value, FileOverwriteOperation& out, CZQString& error) {
    static const Keyword t[] = {{"original", 0}, {"latest", 1}, {"leave", 2}};
    return KeywordParser(value, t, out, "Incorrect value to handle a local file.\n", error);
}

bool CMOXCLIParseUtils::ParseWritablFileOperation(const CZQString& value, WritableFileOperation& out,
                                                  CZQString& error) {
    static const Keyword t[] = {{"Prompt", 0}, {"Replace", 1}, {"Skip", 2}};
    return KeywordParser(value, t, out, "Incorrect value to set writable file operation.\n", error);
}

bool CMOXCLIParseUtils::ParseBranchCFOption(const CZQString& value, BranchCFOption& out, CZQString& error) {
    static const Keyword t[] = {{"default", 0}, {"copyparent", 1}};
    return KeywordParser(value, t, out, "Incorrect value for custom field option.\n", error);
}

bool CMOXCLIParseUtils::ParseBranchType(const CZQString& value, BranchType& out, CZQString& error) {
    static const Keyword t[] = {{"workspace", 0}, {"baseline", 1}, {"snapshot", 2}};
    return KeywordParser(value, t, out, "Incorrect value for branch type option.\n", error);
}

bool CMOXCLIParseUtils::ParseZQItemAttach(const CZQString& value, ZQItemAttachment& out, CZQString& error) {
    static const Keyword t[] = {{"enable", 1}, {"disable", 2}, {"require", 3}};
    return KeywordParser(value, t, out, "Incorrect value to set Pelcor ALM attachment status.\n", error);
}

bool CMOXCLIParseUtils::ParseOutputDiffFormat(const CZQString& value, const char* name, bool& unified,
                                              CZQString& error) {
    if (EqI(value, "Unified")) {
        unified = true;
        return true;
    }
    if (EqI(value, "Context")) {
        unified = false;
        return true;
    }
    AppendNamed(error, "Incorrect option format of ", name, ".\n");
    return false;
}

bool CMOXCLIParseUtils::ParseReportFormatOption(const CZQString& value, eReportFormat& out, CZQString& error) {
    static const Keyword t[] = {{"spaces", 0}, {"tabs", 1}, {"html", 2}};
    int32_t v;
    if (value.IsEmpty()) {
        error = "Missing report formation option.";
        return false;
    }
    if (!LookUp(value, t, v)) {
        error.Format(static_cast<unsigned>(value.GetLength() + 64), "Incorrect report format option \"%s\".",
                     value.GetSafeStringPtr());
        return false;
    }
    out = static_cast<eReportFormat>(v);
    return true;
}

bool CMOXCLIParseUtils::ParseEOLFormatType(const CZQString& value, eEOLFormat& out, CZQString& error) {
    static const Keyword t[] = {{"Windows", 0},       {"Unix", 1},       {"Mac", 2},
                                {"WindowsAppend", 3}, {"UnixAppend", 4}, {"MacAppend", 5}};
    int32_t v;
    if (value.IsEmpty()) {
        v = 0;
    } else if (Eq(value, "-")) {
        v = 1;
    } else if (!LookUp(value, t, v)) {
        error = "Incorrect file end-of-line format type.";
        return false;
    }
    out = static_cast<eEOLFormat>(v);
    return true;
}

bool CMOXCLIParseUtils::ParseProxyAutoPreCacheFrequency(const CZQString& value, int16_t& out, CZQString& error) {
    static const Keyword t[] = {{"EveryRefresh", 0}, {"EveryDay", 1}};
    return KeywordParser(value, t, out, "Incorrect option format for proxy server auto pre-cache frequency.\n",
                         error);
}

bool CMOXCLIParseUtils::ParseRDBMSConnectionType(const CZQString& value, int16_t& out, CZQString& error) {
    static const Keyword t[] = {{"ODBC", 2}, {"Oracle", 3}, {"MySQL", 4}, {"PostgreSQL", 5}};
    out = 0;
    return KeywordParser(value, t, out, "Incorrect value for connection type option.\n", error);
}

bool CMOXCLIParseUtils::ParseBranchSelfSecurity(const CZQString& value, int32_t& out, CZQString& error) {
    static const Keyword t[] = {{"i", 3}, {"o", 4}, {"d", 5}};
    return KeywordParser(value, t, out, "Incorrect value for branch own security option.\n", error);
}

namespace {
const Keyword kEventTypes[] = {
    {"all", 0},                {"addtorepository", 1},  {"addtobranch", 2},        {"addfrombranch", 3},
    {"checkin", 4},            {"rebase", 5},           {"rebasewithmerge", 6},    {"promote", 7},
    {"label", 8},              {"attachtodefect", 9},   {"attachtoissue", 9},      {"remove", 10},
    {"restore", 11},           {"promoteto", 12},       {"promotefromwithmerge", 13}, {"promotefrom", 14},
    {"share", 15},             {"breakshare", 16},      {"branchrenamed", 17},     {"branchremoved", 18},
    {"branchrestored", 19},    {"filerenamed", 20},     {"reporenamed", 21},       {"branchdestroyed", 22},
    {"filedestroyed", 23},     {"repodestroyed", 24},   {"branchtypechange", 25},  {"branchownerchange", 26},
    {"rollbackrebase", 27},    {"rollbackpromote", 28}, {"rollbackfile", 29},      {"attachtotestcase", 33},
    {"attachtorequirement", 34}, {"duplicate", 35},     {"filemoved", 36},         {"repomoved", 37},
    {"attachtoexternal", 38},  {"allchanges", -1}};
}  // namespace

bool CMOXCLIParseUtils::ParseEventType(const CZQString& value, int32_t& out, CZQString& error) {
    if (LookUp(value, kEventTypes, out)) return true;
    CZQString text;
    text.Format(512, "Unrecognized action \"%s\"!\n.", value.GetSafeStringPtr());
    if (text.GetLength() > 512) text.TruncateAfterByte(512);
    error.Append(text);
    return false;
}

bool CMOXCLIParseUtils::ReverseParseEventType(int32_t type, CZQString& out) {
    if (type == 9) {
        out = "attachtoissue";
        return true;
    }
    if (type != 35 && type != 38) {
        for (const Keyword& k : kEventTypes)
            if (k.value == type) {
                out = k.word;
                return true;
            }
    }
    out = "unknown event";
    return false;
}

bool CMOXCLIParseUtils::ParseEventListFromCommaSeparatedString(const CZQString& value, LArray& types,
                                                               CZQString& error) {
    CZQStringList pieces;
    value.Split(',', pieces, true);
    for (uint32_t i = 1; const CZQString* piece = pieces.GetStringAt(i); ++i) {
        int32_t type;
        if (!ParseEventType(*piece, type, error)) return false;
        if (type == -1) {
            static const int32_t all[] = {1, 10, 4, 6, 7, 13, 14, 5, 27, 28, 29};
            for (int32_t t : all) types.AddItemIfUnique(&t);
        } else {
            types.AddItemIfUnique(&type);
        }
    }
    return true;
}

// ---------------------------------------------------------------- flags

bool CMOXCLIParseUtils::ParseBoolOption(const CZQString& value, const char* name, bool& flag, CZQString& error) {
    if (!value.IsEmpty()) {
        AppendNamed(error, "No value expected following option ", name, ".\n");
        return false;
    }
    flag = true;
    return true;
}

bool CMOXCLIParseUtils::ParseBoolOption2(const CZQString& value, const char* name, bool& flag, CZQString& error) {
    if (value.IsEmpty()) {
        flag = true;
        return true;
    }
    if (Eq(value, "-")) {
        flag = false;
        return true;
    }
    AppendNamed(error, "Incorrect option format of ", name, ".\n");
    return false;
}

bool CMOXCLIParseUtils::ParseBoolOption3(const CZQString& value, const char* name, bool& flag, CZQString& error) {
    if (value.IsEmpty()) {
        flag = false;
        return true;
    }
    if (Eq(value, "+")) {
        flag = true;
        return true;
    }
    AppendNamed(error, "Incorrect option format of ", name, ".\n");
    return false;
}

bool CMOXCLIParseUtils::ParseMultiBoolOption(const CZQString& value, const char* name, bool& first, bool& second,
                                             CZQString& error) {
    if (value.IsEmpty()) {
        first = second = true;
    } else if (Eq(value, "+")) {
        first = true;
        second = false;
    } else if (Eq(value, "-")) {
        first = false;
        second = true;
    } else {
        AppendNamed(error, "Incorrect option format of ", name, ".\n");
        return false;
    }
    return true;
}

bool CMOXCLIParseUtils::ParseKeepLock(const CZQString& value, bool& keep, bool& exclusive, CZQString& error) {
    if (value.IsEmpty()) {
        keep = true;
        exclusive = false;
        return true;
    }
    if (Eq(value, "e")) {
        keep = exclusive = true;
        return true;
    }
    error.Append("Incorrect option format of keep-lock.\n");
    return false;
}

bool CMOXCLIParseUtils::ParseMaxDiffNum(const CZQString& value, const char* name, bool& show, bool& limited,
                                        long& maximum, CZQString& error) {
    if (value.IsEmpty()) {
        show = false;
        return true;
    }
    if (Eq(value, "-")) {
        show = true;
        limited = false;
        return true;
    }
    long n = 0;
    if (!ParseLongNumber(value, name, n, error)) {
        AppendNamed(error, "Incorrect option format of ", name, ".\n");
        return false;
    }
    maximum = n;
    show = limited = n != 0;
    return true;
}

bool CMOXCLIParseUtils::ParseMatchCaseOption(const CZQString& value, const char* name, bool& f, bool& e, bool& l,
                                             CZQString& error) {
    if (value.IsEmpty()) {
        AppendNamed(error, "Value expected on following option ", name, ".\n");
        return false;
    }
    bool hasF = false, hasE = false, hasL = false;
    const char* s = value.GetSafeStringPtr();
    for (uint32_t i = 0; i < value.GetLength(); ++i) {
        switch (s[i]) {
            case 'f': case 'F': hasF = true; break;
            case 'e': case 'E': hasE = true; break;
            case 'l': case 'L': hasL = true; break;
            default: break;
        }
    }
    uint32_t distinct = (hasF ? 1u : 0u) + (hasE ? 1u : 0u) + (hasL ? 1u : 0u);
    if (distinct != value.GetLength()) {
        AppendNamed(error, "Invalid value for ", name, ".\n");
        return false;
    }
    f = hasF;
    e = hasE;
    l = hasL;
    return true;
}

// ---------------------------------------------------------------- dates and times

bool CMOXCLIParseUtils::ParseDateRange(const CZQString& value, CVRDateTime& from, CVRDateTime& to,
                                       CZQString& error) {
    const char* s = value.GetSafeStringPtr();
    if (value.GetLength() != 17 || s[8] != ':' || !from.SetDateFrom8CharFormat(Bytes(value, 0, 8).GetSafeStringPtr()) ||
        !to.SetDateFrom8CharFormat(Bytes(value, 9).GetSafeStringPtr()) || !from.IsDateTimeSet() ||
        !to.IsDateTimeSet()) {
        error.Append("Incorrect input format of date range (-dyyyymmdd:yyyymmdd).\n");
        return false;
    }
    return true;
}

bool CMOXCLIParseUtils::ParseDateTimeRange(const CZQString& value, CVRDateTime& from, CVRDateTime& to,
                                           CZQString& error) {
    from.UnsetDateTime();
    to.UnsetDateTime();
    const char* formatText =
        "Incorrect input format of date time range (-dyyyymmddhh:mm:ss-yyyymmddhh:mm:ss).\n";
    const char* s = value.GetSafeStringPtr();
    bool ok;
    if (Eq(value, "-")) {
        ok = true;
    } else if (s[0] == '-') {
        ok = ParseLocal16(Bytes(value, 1), to);
    } else if (value.GetLength() >= 17 && s[16] == '-') {
        ok = ParseLocal16(Bytes(value, 0, 16), from);
        CZQString rest = Bytes(value, 17);
        if (ok && !rest.IsEmpty()) ok = ParseLocal16(rest, to);
    } else {
        ok = false;
    }
    if (!ok) error.Append(formatText);
    return ok;
}

bool CMOXCLIParseUtils::ParseTimeStamp(const CZQString& value, CVRDateTime& time, CZQString& error) {
    if (!ParseLocal16(value, time)) {
        error.Append("Incorrect input format of timestamp (-syyyymmddhh:mm:ss).\n");
        return false;
    }
    return true;
}

namespace {
// A number as the C conversions read it (leading blanks, a sign), in
// [0, maximum]. Its digits must end the text: a typo such as "3O" is
// refused, not read as 3.
bool WholeNumber(const std::string& text, int maximum, int& out) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    long value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        if (value > maximum) return false;
    }
    if (negative && value != 0) return false;
    out = static_cast<int>(value);
    return true;
}

// One two-byte field of hh:mm:ss; a field that reads as 0 must be "00".
bool TwoDigits(const CZQString& s, uint32_t start, int maximum, int& out) {
    const std::string field(s.GetSafeStringPtr() + start, 2);
    return WholeNumber(field, maximum, out) && (out != 0 || field == "00");
}
}  // namespace

bool CMOXCLIParseUtils::ParseTimeOnly(const CZQString& value, CVRDateTime& time, CZQString& error) {
    const char* s = value.GetSafeStringPtr();
    int h, m, sec;
    if (value.GetLength() != 8 || s[2] != ':' || s[5] != ':' || !TwoDigits(value, 0, 23, h) ||
        !TwoDigits(value, 3, 59, m) || !TwoDigits(value, 6, 59, sec)) {
        error.Append("Incorrect input format of time (-thh:mm:ss).\n");
        return false;
    }
    CVRDateTime now;
    now.SetWithCurrentDateTime();
    time.SetDateTime(now.GetBaseYearGMT(), now.GetBaseMonthGMT(), now.GetBaseDayGMT(), static_cast<short>(h),
                     static_cast<short>(m), static_cast<short>(sec));
    return true;
}

bool CMOXCLIParseUtils::ParseDateTimeCustomFieldValue(bool withTime, const CZQString& value, CVRDateTime& time,
                                                      CZQString& error) {
    CZQString text(value);
    bool ok;
    if (withTime) {
        ok = text.GetLength() <= 16 && ParseLocal16(text, time);
    } else {
        text.Append("00:00:00");
        ok = text.GetLength() <= 16 && ParseLocal16(text, time);
    }
    if (!ok) {
        error.Append(withTime ? "Incorrect input format of date time (yyyymmddhh:mm:ss).\n"
                              : "Incorrect input format of date (yyyymmdd).\n");
        return false;
    }
    return true;
}

bool CMOXCLIParseUtils::ParsePurgeServerOption(const CZQString& value, int16_t& mode, int16_t& day,
                                               CVRDateTime& time, CZQString& error) {
    if (value.IsEmpty()) {
        mode = 0;
        return true;
    }
    if (Eq(value, "-")) {
        mode = 2;
        return true;
    }
    // D:hh:mm, exactly two colons; each part a whole number in its range
    // ("1:5:30" as well as "1:05:30" and " 1:+5:30").
    const std::string text(value.GetSafeStringPtr(), value.GetLength());
    const size_t first = text.find(':');
    const size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    int d = 0, h = 0, m = 0;
    const bool ok = second != std::string::npos && text.find(':', second + 1) == std::string::npos &&
                    WholeNumber(text.substr(0, first), 7, d) &&
                    WholeNumber(text.substr(first + 1, second - first - 1), 23, h) &&
                    WholeNumber(text.substr(second + 1), 59, m);
    if (!ok) {
        error.Append("Invalid format for purge scheduling.\n");
        return false;
    }
    mode = 1;
    day = static_cast<int16_t>(d == 0 ? 0 : d == 1 ? 7 : d - 1);
    CVRDateTime now;
    now.SetWithCurrentDateTime();
    time.SetDateTime(now.GetBaseYearGMT(), now.GetBaseMonthGMT(), now.GetBaseDayGMT(), static_cast<short>(h),
                     static_cast<short>(m), 0);
    return true;
}

bool CMOXCLIParseUtils::ParseDateTimeCustomFieldDefault(const CZQString& value, CMOXDateTimeMediator& rule,
                                                        CZQString& error) {
    if (EqI(value, "Current")) {
        rule.SetDateType(kMOXDTDateCurrent);
        rule.SetTimeType(kMOXDTTimeCurrent);
        return true;
    }
    CZQString word(value), number;
    int colon = FindByte(value, ':');
    if (colon >= 0) {
        word = Bytes(value, 0, static_cast<uint32_t>(colon));
        number = Bytes(value, static_cast<uint32_t>(colon) + 1);
    }
    static const Keyword kUnits[] = {{"Days", kMOXDTRelativeDays},
                                     {"Weeks", kMOXDTRelativeWeeks},
                                     {"Months", kMOXDTRelativeMonths},
                                     {"Years", kMOXDTRelativeYears}};
    int32_t unit;
    if (colon >= 0 && EqI(word, "Hours")) {
        rule.SetDateType(kMOXDTDateCurrent);
        rule.SetTimeType(kMOXDTTimeOffset);
        rule.SetMinuteOffset(number.AtoI() * 60);
        return true;
    }
    if (colon >= 0 && LookUp(word, kUnits, unit)) {
        rule.SetDateType(kMOXDTDateRelative);
        rule.SetTimeType(kMOXDTTimeCurrent);
        rule.SetRelativeOption(unit);
        rule.SetRelativeAmount(number.AtoI());
        return true;
    }
    CVRDateTime fixed;
    if (ParseLocal16(value, fixed)) {
        rule.SetDateType(kMOXDTDateFixed);
        rule.SetTimeType(kMOXDTTimeFixed);
        rule.SetFixedDateTime(fixed);
        return true;
    }
    error.Append("Incorrect input format of timestamp (-vyyyymmddhh:mm:ss).\n");
    rule.SetDateType(kMOXDTDateNotSet);
    rule.SetTimeType(kMOXDTTimeCurrent);
    return false;
}

bool CMOXCLIParseUtils::ParseVersionByParameter(const CZQString& value, const char* name, CZQString& version,
                                                CZQString& label, CZQString& stateId, CVRDateTime& timestamp,
                                                CZQString& error) {
    version = CZQString();
    label = CZQString();
    stateId = CZQString();
    timestamp.UnsetDateTime();
    if (value.IsEmpty()) {
        AppendNamed(error, "Value expected on following option ", name, ".\n");
        return false;
    }
    const char* s = value.GetSafeStringPtr();
    if (value.GetLength() < 2 || s[1] != ':') {
        AppendNamed(error, "Incorrect input format for option ", name, ".\n");
        return false;
    }
    CZQString text = Bytes(value, 2);
    switch (s[0]) {
        case 'V': case 'v':
        case 'S': case 's': {
            if (text.IsEmpty()) return false;
            if (!NumberTextMatches(text, text.AtoI())) {
                AppendNamed(error, "Incorrect input format for option ", name, ".\n");
                return false;
            }
            (s[0] == 'V' || s[0] == 'v' ? version : stateId) = text;
            return true;
        }
        case 'L': case 'l':
            if (text.IsEmpty()) {
                error.Append("Missing label name.");
                return false;
            }
            label = text;
            return true;
        case 'T': case 't':
            if (!ParseLocal16(text, timestamp)) {
                error.Append("Incorrect input format of timestamp (yyyymmddhh:mm:ss).\n");
                return false;
            }
            return true;
        default: {
            CZQString t;
            t.Format(64, "Unrecognized version selection method %c for option ", s[0]);
            error.Append(t);
            error.Append(name);
            error.Append(".\n");
            return false;
        }
    }
}

// ---------------------------------------------------------------- lists

bool CMOXCLIParseUtils::ParseZQItemNum(const CZQString& value, LArray& numbers, CZQString& error) {
    CZQStringList pieces;
    if (value.IsEmpty() || value.GetSafeStringPtr()[value.GetLength() - 1] == ':') {
        error.Append("Attachment item numbers expected.\n");
        return false;
    }
    value.Split(':', pieces, true);
    for (uint32_t i = 1; const CZQString* piece = pieces.GetStringAt(i); ++i)
        AppendInt32(numbers, static_cast<int32_t>(std::atol(piece->GetSafeStringPtr())));
    return true;
}

bool CMOXCLIParseUtils::ParseExternalIssueIdList(const CZQString& value, CZQStringList& ids, CZQString& error) {
    if (value.IsEmpty()) {
        error.Append("External IDs expected.\n");
        return false;
    }
    CZQStringList pieces;
    value.Split(':', pieces, true);
    for (uint32_t i = 1; const CZQString* piece = pieces.GetStringAt(i); ++i) ids.AddStringToList(*piece);
    return true;
}

bool CMOXCLIParseUtils::ParseUserList(const CZQString& value, CZQStringList& users, bool& clear,
                                      CZQString& error) {
    if (value.IsEmpty()) {
        error.Append("Usernames expected.\n");
        return false;
    }
    if (Eq(value, "-")) {
        clear = true;
        return true;
    }
    CZQStringList pieces;
    value.Split(':', pieces, true);
    bool added = false;
    for (uint32_t i = 1; const CZQString* piece = pieces.GetStringAt(i); ++i)
        if (!piece->IsEmpty()) {
            users.AddStringToList(*piece);
            added = true;
        }
    return added;
}

bool CMOXCLIParseUtils::ParseAddDelUser(const CZQString& value, CZQStringList& add, CZQStringList& remove,
                                        CZQString& error) {
    // Unbalanced outer quotes are left for the names' own checks.
    CZQString text;
    RemoveOutQuote(value, text);
    if (text.IsEmpty()) {
        error.Append("Expect usernames to be added or deleted.\n");
        return false;
    }
    CZQStringList pieces;
    text.Split(':', pieces, true);
    for (uint32_t i = 1; const CZQString* piece = pieces.GetStringAt(i); ++i) {
        const char sign = piece->GetSafeStringPtr()[0];
        if (sign != '+' && sign != '-') {
            error.Append("+/- missed before a user name.\n");
            return false;
        }
        CZQString name;
        if (!RemoveOutQuote(Bytes(*piece, 1), name)) {
            error.Append("Incorrect quotation for a username to be added or deleted.\n");
            return false;
        }
        if (name.IsEmpty()) {
            error.Append("Expect username to be added or deleted.\n");
            return false;
        }
        (sign == '+' ? add : remove).AddStringToList(name);
    }
    return true;
}

bool CMOXCLIParseUtils::ParseAddDelCmd(const CZQString& value, CAdvDynamicArray& add, CAdvDynamicArray& remove,
                                       CZQString& error) {
    // Unbalanced outer quotes are left for the category and command checks.
    CZQString text;
    RemoveOutQuote(value, text);
    if (text.IsEmpty()) {
        error.Append("Expect security group commands to be added or deleted.\n");
        return false;
    }
    for (const CZQString& item : Pieces(text, ':')) {
        int sign = FindByte(item, '+');
        if (sign < 0) sign = FindByte(item, '-');
        if (sign < 0) {
            error.Append("+/- missed in a group command to be added/deleted.\n");
            return false;
        }
        CZQString category, command;
        if (!RemoveOutQuote(Bytes(item, 0, static_cast<uint32_t>(sign)), category)) {
            error.Append("Incorrect quotation for a group name.\n");
            return false;
        }
        if (category.IsEmpty()) {
            error.Append("Expect group name.\n");
            return false;
        }
        if (!RemoveOutQuote(Bytes(item, static_cast<uint32_t>(sign) + 1), command)) {
            error.Append("Incorrect quotation for a command.\n");
            return false;
        }
        if (command.IsEmpty()) {
            error.Append("Expect a command.\n");
            return false;
        }
        CAdvDynamicArray& ids = item.GetSafeStringPtr()[sign] == '+' ? add : remove;
        if (!CMOXSecurity::AddCmdsToCAdvArrayFromCategoryCmdStr(ids, category, command)) {
            error.Append("Incorrect spelling in category/command to be added or deleted.\n");
            return false;
        }
    }
    return true;
}

bool CMOXCLIParseUtils::PopulateAddDelFilesCmd(const CZQString& value, CPermissions& add, CPermissions* remove,
                                               CZQString& error) {
    static const char kMissedSign[] = "+/- missed for commands to be added/deleted on repository security option.\n";
    const uint32_t length = value.GetLength();
    const char* s = value.GetSafeStringPtr();
    if (length < 2) {
        error.Append(kMissedSign);
        return false;
    }
    if (!remove && HasByte(value, '-')) {
        error.Append("Unexpected minus sign for commands to be added on repository security option.\n");
        return false;
    }
    if (s[0] != '+' && s[0] != '-') {
        error.Append(kMissedSign);
        return false;
    }
    uint32_t at = 0;
    while (at < length) {
        const char sign = s[at];
        uint32_t end = at + 1;
        while (end < length && s[end] != '+' && s[end] != '-') ++end;
        CZQString command;
        if (!RemoveOutQuote(Bytes(value, at + 1, end - at - 1), command)) {
            error.Append("Incorrect quotation for a command on repository security option.\n");
            return false;
        }
        if (command.IsEmpty()) {
            error.Append("Expect a command on repository security option.\n");
            return false;
        }
        CPermissions& target = sign == '+' ? add : *remove;
        if (!target.AddPermissionByCommandString(command)) {
            error.Append("Incorrect spelling in command to be added or deleted.\n");
            return false;
        }
        at = end;
    }
    return true;
}

bool CMOXCLIParseUtils::ParseCmdGroup(const CZQString& value, CZQStringList& categories, CZQString& error) {
    CZQString text;
    if (!StripDoubleQuotePair(value, text)) {
        error.Append("Quotation not paired in the command category option.\n");
        return false;
    }
    for (const CZQString& piece : Pieces(text, ':')) {
        const CZQString name = Trimmed(piece);
        if (name.IsEmpty()) {
            error.Append("Expect command category in the option.\n");
            return false;
        }
        CZQString canonical;
        if (!CMOXSecurity::IsCategoryNameValid(name, &canonical)) {
            CZQStringList names;
            CMOXSecurity::FetchListOfCategories(names);
            CZQString joined;
            names.MakeStringFromElements(joined, " | ");
            error.Append("Invalid command category name.\nExpecting: [");
            error.Append(joined);
            error.Append("]\n");
            return false;
        }
        categories.AddStringToList(canonical);
    }
    return true;
}

// ---------------------------------------------------------------- settings values

namespace {
// "setting" or "setting:kind", split at the last ":" when it is not at byte 0.
void SplitSettingKind(const CZQString& value, CZQString& setting, CZQString& kind) {
    int colon = FindLastByte(value, ':');
    if (colon > 0) {
        setting = Bytes(value, 0, static_cast<uint32_t>(colon));
        kind = Bytes(value, static_cast<uint32_t>(colon) + 1);
    } else {
        setting = value;
        kind = CZQString();
    }
}
const Keyword kAttachSettings[] = {{"enable", 1}, {"disable", 2}, {"require", 3}};
}  // namespace

bool CMOXCLIParseUtils::ParseAttachBrindel(const CZQString& value, ZQItemAttachment& defect,
                                           ZQItemAttachment& testCase, ZQItemAttachment& requirement,
                                           CZQString& error) {
    CZQString setting, kind;
    SplitSettingKind(value, setting, kind);
    int32_t v;
    if (!LookUp(setting, kAttachSettings, v)) {
        error.Append("Incorrect value to set Pelcor ALM attachment status.\n");
        return false;
    }
    ZQItemAttachment a = static_cast<ZQItemAttachment>(v);
    if (kind.IsEmpty() && !HasByte(value, ':')) {
        defect = testCase = requirement = a;
    } else if (EqI(kind, "defect") || EqI(kind, "issue")) {
        defect = a;
    } else if (EqI(kind, "testcase")) {
        testCase = a;
    } else if (EqI(kind, "requirement")) {
        requirement = a;
    } else {
        error.Append("Incorrect value to set Pelcor ALM attachment status.\n");
        return false;
    }
    return true;
}

bool CMOXCLIParseUtils::ParseCodeReviewOptions(const CZQString& value, int32_t& checkin, int32_t& add,
                                               CZQString& error) {
    CZQString setting, kind;
    SplitSettingKind(value, setting, kind);
    int32_t v;
    if (!LookUp(setting, kAttachSettings, v)) {
        error.Append("Incorrect value for code review option.\n");
        return false;
    }
    if (kind.IsEmpty() && !HasByte(value, ':')) {
        checkin = add = v;
    } else if (EqI(kind, "checkin")) {
        checkin = v;
    } else if (EqI(kind, "add")) {
        add = v;
    } else {
        error.Append("Incorrect value for code review option.\n");
        return false;
    }
    return true;
}

bool CMOXCLIParseUtils::ParseEmail(const CZQString& value, int16_t& type, CZQString& address, CZQString& error) {
    int colon = FindByte(value, ':');
    if (value.IsEmpty() || colon < 0) {
        error.Append("Incorrect input format of email type/address.\n");
        return false;
    }
    if (colon == 0) {
        error.Append("Email type expected.\n");
        return false;
    }
    static const Keyword t[] = {{"Internet", 1}, {"Other", 3}};
    int32_t v;
    if (!LookUp(Bytes(value, 0, static_cast<uint32_t>(colon)), t, v)) {
        error.Append("unsupported email type.\n");
        return false;
    }
    type = static_cast<int16_t>(v);
    address = Bytes(value, static_cast<uint32_t>(colon) + 1);
    return true;
}

bool CMOXCLIParseUtils::ParsePhone(const CZQString& value, int16_t& type, CZQString& number, CZQString& error) {
    int colon = FindByte(value, ':');
    if (value.IsEmpty() || colon < 0) {
        error.Append("Incorrect input format of phone type/number.\n");
        return false;
    }
    if (colon == 0) {
        error.Append("Phone type expected.\n");
        return false;
    }
    static const Keyword t[] = {{"Work", 1}, {"Fax", 2}, {"Home", 3}, {"Pager", 4}, {"Mobile", 5}};
    int32_t v;
    if (!LookUp(Bytes(value, 0, static_cast<uint32_t>(colon)), t, v)) {
        error.Append("Unsupported phone type.\n");
        return false;
    }
    type = static_cast<int16_t>(v);
    number = Bytes(value, static_cast<uint32_t>(colon) + 1);
    return true;
}

bool CMOXCLIParseUtils::Parse2Phones(const CZQString& value, int16_t& type1, CZQString& number1, int16_t& type2,
                                     CZQString& number2, CZQString& error) {
    int semi = FindByte(value, ';');
    if (value.IsEmpty() || semi == 0) {
        error.Append("Incorrect input format of phone type/number.\n");
        return false;
    }
    if (semi < 0) return ParsePhone(value, type1, number1, error);
    return ParsePhone(Bytes(value, 0, static_cast<uint32_t>(semi)), type1, number1, error) &&
           ParsePhone(Bytes(value, static_cast<uint32_t>(semi) + 1), type2, number2, error);
}

bool CMOXCLIParseUtils::ParseRDBMSLocation(const CZQString& value, CZQString& host, uint32_t& port,
                                           CZQString& error) {
    int colon = FindLastByte(value, ':');
    if (colon < 0) {
        error.Append("Incorrect input format of connection host address/port.\n");
        return false;
    }
    CZQString h = Trimmed(Bytes(value, 0, static_cast<uint32_t>(colon)));
    if (h.IsEmpty()) {
        error.Append("Connection host address expected.\n");
        return false;
    }
    int32_t p = Bytes(value, static_cast<uint32_t>(colon) + 1).AtoI();
    if (p == 0) {
        error.Append("Port number of connection host expected.\n");
        return false;
    }
    host = h;
    port = static_cast<uint32_t>(p);
    return true;
}

bool CMOXCLIParseUtils::ParseRDBMSMinMax(const CZQString& value, int32_t& minimum, int32_t& maximum,
                                         CZQString& error) {
    int colon = FindByte(value, ':');
    if (colon < 0) {
        error.Append("Incorrect input format of minimum/maximum allowable connections.\n");
        return false;
    }
    CZQString a = Bytes(value, 0, static_cast<uint32_t>(colon));
    CZQString b = Bytes(value, static_cast<uint32_t>(colon) + 1);
    if (a.IsEmpty()) {
        error.Append("Minimum allowable connections value expected.\n");
        return false;
    }
    int32_t mx = b.AtoI();
    if (mx == 0) {
        error.Append("Maximum allowable connections value expected.\n");
        return false;
    }
    int32_t mn = a.AtoI();
    if (mx < mn) {
        error.Append("The number of minimum allowable connections cannot be greater than the maximum.\n");
        return false;
    }
    minimum = mn;
    maximum = mx;
    return true;
}

bool CMOXCLIParseUtils::ParseLargeFilesServerOption(const CZQString& value, uint32_t& maximum,
                                                    uint32_t& deltaMaximum, CZQString& error) {
    int colon = FindByte(value, ':');
    if (colon < 0) {
        error.Append("Invalid format for large file size limits.");
        return false;
    }
    uint32_t mx = Bytes(value, 0, static_cast<uint32_t>(colon)).AtoUI();
    uint32_t dx = Bytes(value, static_cast<uint32_t>(colon) + 1).AtoUI();
    if (mx < 1 || mx > 99999) {
        error.Append("Invalid value for maximum file size limit.");
        return false;
    }
    if (dx < 1 || dx > 2000) {
        error.Append("Invalid value for delta maximum file size limit.");
        return false;
    }
    maximum = mx;
    deltaMaximum = dx;
    return true;
}

bool CMOXCLIParseUtils::ParseThumbnailServerOption(const CZQString& value, bool& on, int32_t& width,
                                                   int32_t& height, CZQString& error) {
    if (value.IsEmpty()) {
        on = true;
        return true;
    }
    if (Eq(value, "-")) {
        on = false;
        return true;
    }
    int colon = FindByte(value, ':');
    if (colon < 0) {
        error.Append("Invalid option format for thumbnails.\n");
        return false;
    }
    int32_t w = Bytes(value, 0, static_cast<uint32_t>(colon)).AtoI();
    int32_t h = Bytes(value, static_cast<uint32_t>(colon) + 1).AtoI();
    if (w <= 0 || h <= 0) {
        error.Append("Invalid [Width:Height] option for thumbnails.\n");
        return false;
    }
    on = true;
    width = w;
    height = h;
    return true;
}

bool CMOXCLIParseUtils::ParseChanglistServerOption(const CZQString& value, bool& usageSet, int16_t& usage,
                                                   bool& historySet, bool& keepHistory, CZQString& error) {
    CZQString t;
    if (!ParseString(value, "changelist options", t, error)) return false;
    int16_t u = -1;
    if (Eq(t, "c") || Eq(t, "C"))
        u = 0;
    else if (Eq(t, "m") || Eq(t, "M"))
        u = 1;
    else if (Eq(t, "n") || Eq(t, "N"))
        u = 2;
    if (u >= 0) {
        if (usageSet) {
            error.Append("Conflicting changelist options specified.\n");
            return false;
        }
        usageSet = true;
        usage = u;
        return true;
    }
    if (EqI(t, "h")) {
        historySet = true;
        keepHistory = true;
        return true;
    }
    if (EqI(t, "h-")) {
        historySet = true;
        keepHistory = false;
        return true;
    }
    error.Append("Invalid format for changelist option.\n");
    return false;
}

bool CMOXCLIParseUtils::ParseContainerAndValue(const CZQString& value, const char* name, int16_t& kind,
                                               uint32_t& id, CZQString& text, CZQString& project,
                                               CZQString& error) {
    int colon = FindByte(value, ':');
    if (colon <= 0) {
        AppendNamed(error, "Incorrect input format for option ", name, ".\n");
        return false;
    }
    CZQString word = Bytes(value, 0, static_cast<uint32_t>(colon));
    CZQString rest = Bytes(value, static_cast<uint32_t>(colon) + 1);
    if (EqI(word, "ChangelistID")) {
        if (!AllDigits(rest)) {
            AppendNamed(error, "Incorrect input format for option ", name, ".\n");
            return false;
        }
        kind = 0;
        id = rest.AtoUI();
        return true;
    }
    if (EqI(word, "Issue") || EqI(word, "Defect")) {
        int c2 = FindByte(rest, ':');
        CZQString number = c2 >= 0 ? Bytes(rest, static_cast<uint32_t>(c2) + 1) : CZQString();
        if (c2 <= 0 || !AllDigits(number)) {
            AppendNamed(error, "Incorrect input format for option ", name, ".\n");
            return false;
        }
        kind = 1;
        project = Bytes(rest, 0, static_cast<uint32_t>(c2));
        id = number.AtoUI();
        return true;
    }
    if (EqI(word, "Label")) {
        if (rest.IsEmpty()) {
            AppendNamed(error, "Incorrect input format for option ", name, ".\n");
            return false;
        }
        kind = 2;
        text = rest;
        return true;
    }
    AppendNamed(error, "Unrecognized container selection for -s option ", name, ".\n");
    return false;
}

bool CMOXCLIParseUtils::ParseVersionForLabel(const CZQString& value, uint32_t& from, uint32_t& to, bool& plus,
                                             bool& minus, CZQString& error) {
    const char* formatText = "Incorrect input format of version option.\n";
    plus = minus = false;
    const uint32_t n = value.GetLength();
    const char last = n ? value.GetSafeStringPtr()[n - 1] : '\0';
    int colon = FindByte(value, ':');
    if (colon >= 0) {
        CZQString a = Bytes(value, 0, static_cast<uint32_t>(colon));
        CZQString b = Bytes(value, static_cast<uint32_t>(colon) + 1);
        if (!AllDigits(a) || !AllDigits(b) || a.AtoUI() < 1 || b.AtoUI() < 1 || b.AtoUI() < a.AtoUI()) {
            error.Append(formatText);
            return false;
        }
        from = a.AtoUI();
        to = b.AtoUI();
        return true;
    }
    CZQString digits = (last == '+' || last == '-') ? Bytes(value, 0, n - 1) : value;
    if (!AllDigits(digits) || digits.AtoUI() < 1) {
        error.Append(formatText);
        return false;
    }
    from = to = digits.AtoUI();
    plus = last == '+';
    minus = last == '-';
    return true;
}

bool CMOXCLIParseUtils::ParseMinCommentOption(const CZQString& value, CMOXMinCommentLengths& lengths,
                                              CZQString& error) {
    static const char* const kActions[CMOXMinCommentLengths::kCount] = {
        "Checkin", "Add",   "Rename",      "Move",          "Share",           "Remove",         "Restore",
        "PromoteRebase", "DuplicateChanges", "Label", "StateChange", "BranchActions", "CodeReviewNotes",
        "CodeReviewComments"};
    CZQStringList pairs;
    value.Split(',', pairs, false);
    for (uint32_t i = 1; const CZQString* pair = pairs.GetStringAt(i); ++i) {
        int colon = FindByte(*pair, ':');
        if (colon < 0) {
            error = "Incorrect format for minimum comment option.";
            return false;
        }
        CZQString action = Trimmed(Bytes(*pair, 0, static_cast<uint32_t>(colon)));
        int which = -1;
        for (int k = 0; k < CMOXMinCommentLengths::kCount; ++k)
            if (EqI(action, kActions[k])) which = k;
        if (which < 0) {
            error = "Invalid actionname for minimum comment option: ";
            error.Append(action);
            return false;
        }
        lengths.set[which] = true;
        lengths.length[which] = static_cast<int16_t>(Bytes(*pair, static_cast<uint32_t>(colon) + 1).AtoI());
    }
    return true;
}

bool CMOXCLIParseUtils::ParseTemplateInformation(const CZQString& value, CMOXBranchTemplate* branchTemplate,
                                                 CZQString& error) {
    if (!branchTemplate) {
        error.Append("Invalid branch template.");
        return false;
    }
    const char kind = value.IsEmpty() ? 0 : value.GetSafeStringPtr()[0];
    const CZQString rest = Bytes(value, 1);
    if (kind == 'b') return ParseBranch(rest, branchTemplate->m_name, nullptr, error);
    if (kind == 'r') {
        CZQStringList repos;
        if (!ParseRepositoryList(rest, "excluded repositories", repos, error, true)) return false;
        for (uint32_t i = 1; const CZQString* path = repos.GetStringAt(i); ++i)
            if (!branchTemplate->IsPathInExcludedList(*path)) branchTemplate->AddExcludedPath(*path, 0);
        return true;
    }
    error.Append("Invalid format for branch template or excluded repository option.");
    return false;
}

bool CMOXCLIParseUtils::IsNumericStringArg(const char* text) {
    if (!text) return true;
    for (; *text; ++text)
        if (!((*text >= '0' && *text <= '9') || *text == '+' || *text == ',' || *text == '-' || *text == '.'))
            return false;
    return true;
}
