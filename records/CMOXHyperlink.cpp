/*
 * Builds links from record objects and parses links back into new records. Build picks a builder
 * by the record's kind; each builder starts with Build_BaseLink and adds its own part, with
 * characters that would split the link percent-encoded. Parse cuts the text at its slashes, works
 * out from what is present whether the first part is a host or a branch, and decodes the fields
 * only after the cut. The partial readers, apart from ParseUsernameInfo, run Parse, copy what they
 * need and delete the record. Encoding and splitting depend on one another, so a separator added
 * on one side must be known on the other.
 */
#include "records/CMOXHyperlink.h"

#include <cstring>
#include <string>
#include <vector>

const char* const CMOXHyperlink::kScheme = "tmox://";
const char* const CMOXHyperlink::kDefaultPort = "4900";

namespace {

// The length of kScheme. Searches in a link start here so that the scheme's own ":" and "//" are
// not found.
const size_t kAfterScheme = 7;
// Marks an ID as absent, both in the records and during parsing, so it cannot also be a real ID.
const uint32_t kNone = 0xFFFFFFFF;

std::string Bytes(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

CZQString Text(const std::string& s) {
    return CZQString(CZQString::ctUTF8, s.data(), static_cast<unsigned>(s.size()));
}

// The substring [from, to), empty when the range is empty.
std::string Span(const std::string& s, size_t from, size_t to) {
    return to > from && from < s.size() ? s.substr(from, to - from) : std::string();
}

// The link form of a field: only what would split the link or be decoded
// differently is encoded ("%" and "?&=@#", and the extra characters given
// that split the field's part of the link); blanks, other punctuation and
// non-ASCII letters stay as they are, so the link reads as the names do.
CZQString Encoded(const CZQString& field, const char* extra = "") {
    static const char kSplitting[] = "%?&=@#";
    std::string out;
    for (char c : Bytes(field)) {
        // strchr also finds the terminating zero of its string, so a zero character has to be
        // ruled out first. "a&b" becomes "a%26b".
        const bool escape = c != '\0' && (std::strchr(kSplitting, c) || std::strchr(extra, c));
        if (!escape) {
            out.push_back(c);
            continue;
        }
        static const char kHex[] = "0123456789ABCDEF";
        out.push_back('%');
        out.push_back(kHex[static_cast<unsigned char>(c) >> 4]);
        out.push_back(kHex[c & 15]);
    }
    return Text(out);
}

// An IPv6 host in brackets carries only its zone's "%" encoded.
CZQString EncodedBracketedHost(const CZQString& host) {
    std::string out;
    for (char c : Bytes(host)) {
        if (c == '%')
            out += "%25";
        else
            out.push_back(c);
    }
    return Text(out);
}

CZQString Decoded(const std::string& field) {
    CZQString decoded;
    Text(field).PercentDecodeURIToUTF8(decoded);
    return decoded;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trimmed(const std::string& s) {
    size_t first = 0, last = s.size();
    while (first < last && IsBlank(s[first])) ++first;
    while (last > first && IsBlank(s[last - 1])) --last;
    return s.substr(first, last - first);
}

// A query value: as Encoded with "/", and its blanks at either end encoded
// too, since the query's pairs are read trimmed.
CZQString EncodedQueryValue(const CZQString& field) {
    // The "/" must be encoded because Parse looks for slashes in the whole link: one in a mainline
    // name would make the link read as a branch and path.
    const std::string value = Bytes(Encoded(field, "/"));
    size_t first = 0, last = value.size();
    while (first < last && IsBlank(value[first])) ++first;
    while (last > first && IsBlank(value[last - 1])) --last;
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        // Only the blanks outside first and last are encoded here: " a b " becomes "%20a b%20". A
        // value of blanks alone has first equal to its size, so each blank is encoded.
        if (i >= first && i < last) {
            out.push_back(value[i]);
            continue;
        }
        out.push_back('%');
        out.push_back(kHex[static_cast<unsigned char>(value[i]) >> 4]);
        out.push_back(kHex[value[i] & 15]);
    }
    return Text(out);
}

std::vector<std::string> NonEmptyPieces(const std::string& s, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // Runs of separators leave no empty pieces: "a&&b&" gives "a" and "b". When no separator is
    // left, start moves past the size, which ends the loop.
    while (start <= s.size()) {
        size_t end = s.find(separator, start);
        if (end == std::string::npos) end = s.size();
        if (end > start) pieces.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// A signed decimal number (leading blanks skipped, digits up to the first
// other character, 0 without any) kept in its low 32 bits; the value is held
// within 64 bits, so a long run of digits cannot overflow.
uint32_t ReadLow32(const std::string& value) {
    size_t i = 0;
    while (i < value.size() && IsBlank(value[i])) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
    int64_t n = 0;
    // Up to this limit n * 10 + 9 still fits; above it n becomes INT64_MAX and stays there for the
    // remaining digits.
    const int64_t limit = INT64_MAX / 10 - 1;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        if (n > limit) {
            n = INT64_MAX;
            continue;
        }
        n = n * 10 + (value[i] - '0');
    }
    // 4294967297 gives 1, and -1 gives 0xFFFFFFFF, the same as kNone. A run of digits too long for
    // 64 bits, without a minus, also ends at 0xFFFFFFFF and so counts as no ID.
    return static_cast<uint32_t>(static_cast<uint64_t>(negative ? -n : n));
}

bool BeginsNoCase(const std::string& s, size_t at, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (at + i >= s.size()) return false;
        char a = s[at + i], b = prefix[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

// Splits "?ver=N" (any case) off a path; any other query is dropped.
void SplitVersion(std::string& path, std::string& version) {
    // "src/a.c?ver=3" leaves "src/a.c" and version "3". The first "?" counts, which works because
    // Encoded writes a "?" of the path itself as "%3F".
    const size_t q = path.find('?');
    if (q == std::string::npos) return;
    if (BeginsNoCase(path, q, "?ver=")) version = path.substr(q + 5);
    path.resize(q);
}

void AppendQueryIDs(CZQString& query, uint32_t recordID) {
    query += "&recordID=";
    query += static_cast<unsigned int>(recordID);
}

}  // namespace

// ---- records ---------------------------------------------------------------

CMOXHyperlinkData_Base::CMOXHyperlinkData_Base(const CZQString& userName, const CZQString& host,
                                               const CZQString& port, const CZQString& branch)
    : m_userName(userName), m_host(host), m_port(port), m_branch(branch) {}

CMOXHyperlinkData_Base::~CMOXHyperlinkData_Base() = default;

void CMOXHyperlinkData_Base::PopulateMembers(CZQString& userName, CZQString& host, CZQString& port,
                                             CZQString& branch) const {
    userName = m_userName;
    host = m_host;
    port = m_port;
    branch = m_branch;
}

CMOXHyperlinkData_SourceView::CMOXHyperlinkData_SourceView(const CZQString& userName, const CZQString& host,
                                                           const CZQString& port, const CZQString& branch,
                                                           const CZQString& path, const CZQString& version)
    : CMOXHyperlinkData_Base(userName, host, port, branch), m_path(path), m_version(version) {
    // Build chooses by m_kind, so each derived constructor sets the value that fits its class.
    m_kind = kSourceView;
}

CMOXHyperlinkData_SourceView::~CMOXHyperlinkData_SourceView() = default;

void CMOXHyperlinkData_SourceView::PopulateMembers(CZQString& userName, CZQString& host, CZQString& port,
                                                   CZQString& branch, CZQString& path, CZQString& version) const {
    CMOXHyperlinkData_Base::PopulateMembers(userName, host, port, branch);
    path = m_path;
    version = m_version;
}

CMOXHyperlinkData_CodeReview::CMOXHyperlinkData_CodeReview(const CZQString& userName, const CZQString& host,
                                                           const CZQString& port, const CZQString& mainline,
                                                           uint32_t recordID, uint32_t branchFileID, bool detail)
    : CMOXHyperlinkData_Base(userName, host, port, mainline),
      m_recordID(recordID),
      m_branchFileID(branchFileID),
      m_detail(detail) {
    m_kind = kCodeReview;
}

CMOXHyperlinkData_CodeReview::~CMOXHyperlinkData_CodeReview() = default;

void CMOXHyperlinkData_CodeReview::PopulateMembers(CZQString& userName, CZQString& host, CZQString& port,
                                                   CZQString& mainline, unsigned& recordID, unsigned& branchFileID,
                                                   bool& detail) const {
    CMOXHyperlinkData_Base::PopulateMembers(userName, host, port, mainline);
    recordID = m_recordID;
    branchFileID = m_branchFileID;
    detail = m_detail;
}

CMOXHyperlinkData_Shelf::CMOXHyperlinkData_Shelf(const CZQString& userName, const CZQString& host,
                                                 const CZQString& port, const CZQString& mainline, uint32_t recordID)
    : CMOXHyperlinkData_Base(userName, host, port, mainline), m_recordID(recordID) {
    m_kind = kShelf;
}

CMOXHyperlinkData_Shelf::~CMOXHyperlinkData_Shelf() = default;

void CMOXHyperlinkData_Shelf::PopulateMembers(CZQString& userName, CZQString& host, CZQString& port,
                                              CZQString& mainline, unsigned& recordID) const {
    CMOXHyperlinkData_Base::PopulateMembers(userName, host, port, mainline);
    recordID = m_recordID;
}

// ---- building --------------------------------------------------------------

bool CMOXHyperlink::IsHyperlink(const CZQString& text) { return text.BeginsWith(CZQString(kScheme), false); }

bool CMOXHyperlink::Build(CZQString& link, const CMOXHyperlinkData_Base& record) {
    // Kind and class must agree: when the cast fails the result is false and link is left as it
    // was.
    switch (record.m_kind) {
    case CMOXHyperlinkData_Base::kSourceView:
        if (auto* r = dynamic_cast<const CMOXHyperlinkData_SourceView*>(&record)) return Build_SourceViewLink(link, *r);
        return false;
    case CMOXHyperlinkData_Base::kCodeReview:
        if (auto* r = dynamic_cast<const CMOXHyperlinkData_CodeReview*>(&record)) return Build_CodeReviewLink(link, *r);
        return false;
    case CMOXHyperlinkData_Base::kShelf:
        if (auto* r = dynamic_cast<const CMOXHyperlinkData_Shelf*>(&record)) return Build_ShelfLink(link, *r);
        return false;
    default:
        return false;
    }
}

// True means that host and port are in place, or that user and host are both empty, and the caller
// then adds its own separator. User bob, host srv and port 4900 add "bob:@srv:4900" to the scheme.
bool CMOXHyperlink::Build_BaseLink(CZQString& link, const CZQString& userName, const CZQString& host,
                                   const CZQString& port) {
    link = kScheme;
    if (!userName.IsEmpty()) {
        // A ":" or "/" inside the name is encoded too, since Parse ends the name at the first
        // colon and accepts the "@" only before the first slash. The ":" written next has nothing
        // between it and the "@".
        link += Encoded(userName, ":/");
        link += ":@";
    }
    if (host.IsEmpty()) return userName.IsEmpty();
    // A colon marks the host as an IPv6 address. Without the brackets Parse would take its first
    // colon as the start of the port.
    if (host.Find(CZQString(":")) >= 0) {
        link += "[";
        link += EncodedBracketedHost(host);
        link += "]";
    } else {
        link += Encoded(host, ":/");
    }
    link += ":";
    if (port.IsEmpty()) return false;
    link += Encoded(port, ":/");
    return true;
}

bool CMOXHyperlink::Build_SourceViewLink(CZQString& link, const CMOXHyperlinkData_SourceView& record) {
    // With host srv, port 4900, branch main, path src/a.c and version 3 the text after the scheme
    // is "srv:4900//main//src/a.c?ver=3". Slashes in the path are not encoded, as the path runs to
    // the "?" or the end of the link.
    if (Build_BaseLink(link, record.m_userName, record.m_host, record.m_port)) link += "//";
    if (!record.m_branch.IsEmpty()) {
        link += Encoded(record.m_branch);
        link += "//";
    }
    if (!record.m_path.IsEmpty()) link += Encoded(record.m_path);
    if (!record.m_version.IsEmpty()) {
        link += "?ver=";
        link += Encoded(record.m_version);
    }
    return !record.m_branch.IsEmpty() && !record.m_path.IsEmpty();
}

bool CMOXHyperlink::Build_CodeReviewLink(CZQString& link, const CMOXHyperlinkData_CodeReview& record) {
    if (Build_BaseLink(link, record.m_userName, record.m_host, record.m_port)) link += "/codereview?";
    if (!record.m_branch.IsEmpty()) {
        link += "mainline=";
        link += EncodedQueryValue(record.m_branch);
    }
    // Parse_CodeReviewPortion goes by position, so mainline, recordID, branchFileID and mode have
    // to be written in this order.
    if (record.m_recordID != kNone) AppendQueryIDs(link, record.m_recordID);
    if (record.m_branchFileID != kNone) {
        link += "&branchFileID=";
        link += static_cast<unsigned int>(record.m_branchFileID);
    }
    if (record.m_detail) link += "&mode=detail";
    if (record.m_branch.IsEmpty() || record.m_recordID == kNone) {
        // Unlike the shelf and source builders, this one empties the link when the mainline or the
        // record ID is absent.
        link = "";
        return false;
    }
    return true;
}

bool CMOXHyperlink::Build_ShelfLink(CZQString& link, const CMOXHyperlinkData_Shelf& record) {
    if (Build_BaseLink(link, record.m_userName, record.m_host, record.m_port)) link += "/shelf?";
    if (!record.m_branch.IsEmpty()) {
        link += "mainline=";
        link += EncodedQueryValue(record.m_branch);
    }
    if (record.m_recordID != kNone) AppendQueryIDs(link, record.m_recordID);
    return !record.m_branch.IsEmpty() && record.m_recordID != kNone;
}

// ---- parsing ---------------------------------------------------------------

NamedPair CMOXHyperlink::GetURLPair(const CZQString& piece) {
    const std::vector<std::string> parts = NonEmptyPieces(Trimmed(Bytes(piece)), '=');
    // A pair needs both sides: "mainline=" gives one piece and so an empty pair. A "=" inside a
    // value arrives as "%3D" and does not add a piece.
    if (parts.size() != 2) return NamedPair(CZQString(), CZQString());
    return NamedPair(Text(parts[0]), Text(parts[1]));
}

bool CMOXHyperlink::Parse_CodeReviewPortion(const CZQString& query, CZQString& mainline, unsigned& recordID,
                                            unsigned& branchFileID, bool& detail) {
    const std::vector<std::string> pieces = NonEmptyPieces(Bytes(query), '&');
    // Mainline and record ID are the least a review link needs. The outputs change only where a
    // pair is found, so the caller sets recordID to kNone and leaves mainline empty beforehand for
    // the last test to work.
    if (pieces.size() < 2) return false;
    NamedPair pair = GetURLPair(Text(pieces[0]));
    if (pair == "mainline") mainline = Decoded(Bytes(pair.GetValue()));
    pair = GetURLPair(Text(pieces[1]));
    if (pair == "recordID") recordID = ReadLow32(Bytes(pair.GetValue()));
    if (pieces.size() > 2) {
        pair = GetURLPair(Text(pieces[2]));
        if (pair == "branchFileID")
            branchFileID = ReadLow32(Bytes(pair.GetValue()));
        else if (pieces[2] == "mode=detail")
            detail = true;
    }
    if (pieces.size() > 3) detail = Trimmed(pieces[3]) == "mode=detail";
    return !mainline.IsEmpty() && recordID != kNone;
}

bool CMOXHyperlink::Parse_ShelfPortion(const CZQString& query, CZQString& mainline, unsigned& recordID) {
    const std::vector<std::string> pieces = NonEmptyPieces(Bytes(query), '&');
    // A third piece makes a shelf link invalid, while a review link may carry more.
    if (pieces.size() != 2) return false;
    NamedPair pair = GetURLPair(Text(pieces[0]));
    if (pair == "mainline") mainline = Decoded(Bytes(pair.GetValue()));
    pair = GetURLPair(Text(pieces[1]));
    if (pair == "recordID") recordID = ReadLow32(Bytes(pair.GetValue()));
    return !mainline.IsEmpty() && recordID != kNone;
}

bool CMOXHyperlink::Parse(const CZQString& linkText, CMOXHyperlinkData_Base*& record) {
    if (!IsHyperlink(linkText)) return false;
    const std::string link = Bytes(linkText);
    const size_t npos = std::string::npos;
    std::string userName, host, port, branch, path, version;
    uint32_t recordID = kNone, branchFileID = kNone;
    bool detail = false;
    int32_t kind = CMOXHyperlinkData_Base::kSourceView;
    CZQString mainline;

    // A double slash after the scheme means a source link. With none, the first single slash ends
    // the host part, and a link with no slash at all is refused.
    const size_t d = link.find("//", kAfterScheme);
    const bool doubleSlash = d != npos;
    const size_t s = doubleSlash ? npos : link.find('/', kAfterScheme);
    if (!doubleSlash && s == npos) return false;
    const size_t e = doubleSlash ? d : s;

    // The user name; whatever stands between its colon and the "@" is skipped.
    const size_t a = link.find('@', kAfterScheme);
    const size_t f = link.find('/', kAfterScheme);
    const bool hasUser = a != npos && f != npos && a < f;
    size_t h = kAfterScheme;
    if (hasUser) {
        const size_t colon = link.find(':', kAfterScheme);
        userName = Span(link, kAfterScheme, colon != npos && colon < a ? colon : a);
        h = a + 1;
    }

    bool valid = true, bracketed = false, segmentHeld = false;
    std::string segment;
    const size_t r = h < link.size() && link[h] == '[' ? link.find(']', h) : npos;
    const size_t c = link.find(':', h);
    if (r != npos && r < e && r + 1 < link.size() && link[r + 1] == ':') {
        host = Span(link, h + 1, r);
        port = Span(link, r + 2, e);
        bracketed = true;
    } else if (c != npos && c < e) {
        host = Span(link, h, c);
        port = Span(link, c + 1, e);
    } else if (hasUser) {
        if (doubleSlash) valid = false;
    } else {
        // Without user or port this part can be a host or a branch. It is held until the slashes
        // further on decide.
        segment = Span(link, kAfterScheme, e);
        segmentHeld = !segment.empty();
    }

    if (doubleSlash) {
        const size_t p = d + 2;
        const size_t d2 = link.find("//", p);
        // After the scheme, "srv//main//a.c" has a second double slash, so srv is the host with
        // the default port and main the branch. In "main//src/a.c" there is none, so main is the
        // branch, and host and port stay empty.
        if (d2 != npos) {
            if (segmentHeld) {
                host = segment;
                port = kDefaultPort;
            }
            branch = Span(link, p, d2);
            path = link.substr(d2 + 2);
        } else if (segmentHeld) {
            branch = segment;
            path = Span(link, p, link.size());
        } else {
            // With "srv:4900//main/src/a.c" the branch is the first folder of the path, and the
            // path keeps it: branch main, path main/src/a.c.
            path = Span(link, p, link.size());
            branch = path.substr(0, path.find('/'));
        }
        SplitVersion(path, version);
    } else {
        const size_t p = s + 1;
        if (segmentHeld) {
            branch = segment;
            path = Span(link, p, link.size());
        } else {
            // In "srv:4900/main/src/a.c" the next slash parts branch main from path src/a.c. A
            // review or shelf query as built here has no further slash, since its mainline is
            // encoded with "/" included, so both stay empty and the query is tried below.
            const size_t s2 = link.find('/', p);
            if (s2 != npos) {
                branch = Span(link, p, s2);
                path = link.substr(s2 + 1);
            }
        }
        if (!branch.empty() && !path.empty()) {
            SplitVersion(path, version);
        } else {
            const std::string q = Span(link, p, link.size());
            if (BeginsNoCase(q, 0, "codereview?")) {
                kind = CMOXHyperlinkData_Base::kCodeReview;
                valid = Parse_CodeReviewPortion(Text(q.substr(11)), mainline, recordID, branchFileID, detail);
            } else if (BeginsNoCase(q, 0, "shelf?")) {
                kind = CMOXHyperlinkData_Base::kShelf;
                valid = Parse_ShelfPortion(Text(q.substr(6)), mainline, recordID);
            } else {
                valid = false;
            }
        }
    }
    // Nothing has been allocated up to here, so a refused link leaves record as the caller set it.
    if (!valid) return false;

    const CZQString user = Decoded(userName), portText = Decoded(port);
    // A bracketed host may hold a zone with a plain "%", which decoding could damage. It is
    // decoded only when "%25" shows that the zone was encoded.
    const bool decodeHost = !bracketed || host.find("%25") != npos;
    const CZQString hostText = decodeHost ? Decoded(host) : Text(host);
    switch (kind) {
    case CMOXHyperlinkData_Base::kCodeReview:
        // The caller owns the new record and has to delete it. The mainline was already decoded by
        // the portion parser; decoding it again would turn the name "a%41" into "aA".
        record = new CMOXHyperlinkData_CodeReview(user, hostText, portText, mainline, recordID, branchFileID, detail);
        break;
    case CMOXHyperlinkData_Base::kShelf:
        record = new CMOXHyperlinkData_Shelf(user, hostText, portText, mainline, recordID);
        break;
    default:
        record = new CMOXHyperlinkData_SourceView(user, hostText, portText, Decoded(branch), Decoded(path),
                                                  Decoded(version));
        break;
    }
    return true;
}

// ---- partial readers -------------------------------------------------------

bool CMOXHyperlink::ParseUsernameInfo(const CZQString& linkText, CZQString& userName) {
    if (!IsHyperlink(linkText)) return false;
    const std::string link = Bytes(linkText);
    const size_t a = link.find('@', kAfterScheme);
    const size_t f = link.find('/', kAfterScheme);
    // Needs no slash, so "bob:@srv" after the scheme gives bob although Parse refuses that text.
    if (a == std::string::npos || (f != std::string::npos && f < a)) return false;
    const size_t colon = link.find(':', kAfterScheme);
    userName = Decoded(Span(link, kAfterScheme, colon != std::string::npos && colon < a ? colon : a));
    return true;
}

bool CMOXHyperlink::ParseConnectionInfo(const CZQString& link, CZQString& host, CZQString& port) {
    CMOXHyperlinkData_Base* record = nullptr;
    if (!Parse(link, record)) return false;
    host = record->m_host;
    port = record->m_port;
    delete record;
    // A source link without a host passes Parse but ends with false here, and the outputs then
    // hold the empty fields.
    return !host.IsEmpty() && !port.IsEmpty();
}

bool CMOXHyperlink::ParseFileInfo(const CZQString& link, CZQString& branch, CZQString& path) {
    CMOXHyperlinkData_Base* record = nullptr;
    if (!Parse(link, record)) return false;
    bool result = true;
    // A review or shelf link that parses gives true and leaves branch and path as they were.
    if (auto* location = dynamic_cast<CMOXHyperlinkData_SourceView*>(record)) {
        branch = location->m_branch;
        path = location->m_path;
        result = !branch.IsEmpty() && !path.IsEmpty();
    }
    delete record;
    return result;
}

bool CMOXHyperlink::ParseCodeReviewInfo(const CZQString& link, CZQString& mainline, CZQString& query) {
    CMOXHyperlinkData_Base* record = nullptr;
    if (!Parse(link, record)) return false;
    bool result = true;
    if (auto* review = dynamic_cast<CMOXHyperlinkData_CodeReview*>(record)) {
        mainline = review->m_branch;
        // Appends to query, so earlier text in it stays. A link with mainline Main and record 12
        // adds "mainline=Main&recordID=12".
        query += "mainline=";
        query += EncodedQueryValue(review->m_branch);
        AppendQueryIDs(query, review->m_recordID);
        if (review->m_branchFileID != kNone) {
            query += "&branchFileID=";
            query += static_cast<unsigned int>(review->m_branchFileID);
        }
        if (review->m_detail) query += "&mode=detail";
    }
    delete record;
    return result;
}

bool CMOXHyperlink::ParseShelfInfo(const CZQString& link, CZQString& mainline, CZQString& query) {
    CMOXHyperlinkData_Base* record = nullptr;
    if (!Parse(link, record)) return false;
    bool result = true;
    if (auto* shelf = dynamic_cast<CMOXHyperlinkData_Shelf*>(record)) {
        mainline = shelf->m_branch;
        query += "mainline=";
        // The record holds the decoded name, so it is encoded again to make a query that can be
        // split at "&".
        query += EncodedQueryValue(shelf->m_branch);
        AppendQueryIDs(query, shelf->m_recordID);
    }
    delete record;
    return result;
}
