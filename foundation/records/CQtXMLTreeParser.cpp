/*
 * Turns one block of UTF-8 XML into a tree of heap nodes. parseFile loads the bytes and passes
 * them to parseString, which checks pointer, size and encoding and then runs a Reader over them.
 * The Reader scans once from left to right and reports starts, ends and text to the content
 * handler, which hangs each new node under its current one. The Reader's stack of open names and
 * the handler's current node move in step. On success the root leaves through TakeRoot and belongs
 * to the caller; after a failure the handler keeps what was built until its next Reset.
 */
#include "foundation/records/CQtXMLTreeParser.h"

#include <cstdio>
#include <cstring>

#include "foundation/files/CZQFile.h"

namespace {

// The key is the exact bytes of the name, so attribute lookup is case-sensitive.
std::string Key(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

CZQString FromBytes(const std::string& s) { return CZQString(CZQString::ConstructorType(2), s.data(), s.size()); }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Any byte that is not a delimiter counts, so the bytes of a multi-byte character stay inside a
// name and a name may begin with a digit.
bool IsNameChar(char c) {
    return !(IsSpace(c) || c == '/' || c == '>' || c == '<' || c == '=' || c == '"' || c == '\'' || c == '&' ||
             c == '\0');
}

// Expects a code point that Decode has already checked (not 0, no surrogate, at most 0x10FFFF).
// U+20AC takes the three-byte branch: 0xE0|2, 0x80|0x02, 0x80|0x2C, which gives E2 82 AC.
void AppendUTF8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// ---------------------------------------------------------------------------

CQtXMLTreeNode::~CQtXMLTreeNode() { DestroyChildren(); }

bool CQtXMLTreeNode::GetProperty(const CZQString& name, CZQString& out) const {
    auto it = m_attributes.find(Key(name));
    if (it == m_attributes.end()) {
        out.Empty(0);
        return false;
    }
    out = it->second;
    return true;
}

// An absent attribute and one with an empty value look the same here; HasProperty tells them
// apart.
CZQString CQtXMLTreeNode::GetProperty(const CZQString& name) const {
    CZQString out;
    GetProperty(name, out);
    return out;
}

bool CQtXMLTreeNode::HasProperty(const CZQString& name) const { return m_attributes.count(Key(name)) != 0; }

// A later value replaces an earlier one with the same key. Since the Reader passes local names,
// a:id and b:id on one element share the key id and the last in document order stays.
void CQtXMLTreeNode::SetProperty(const CZQString& name, const CZQString& value) { m_attributes[Key(name)] = value; }

CQtXMLTreeNode* CQtXMLTreeNode::operator[](uint32_t index) const {
    return index < m_children.size() ? m_children[index] : nullptr;
}

// The node is not removed from a former parent. It must not already be in a child list, or two
// parents would delete it.
void CQtXMLTreeNode::AppendChild(CQtXMLTreeNode* node) {
    if (node == nullptr) return;
    node->m_parent = this;
    m_children.push_back(node);
}

CQtXMLTreeNode* CQtXMLTreeNode::FirstChildWithType(const CZQString& name) const {
    for (CQtXMLTreeNode* c : m_children)
        if (c->m_name == name) return c;
    return nullptr;
}

void CQtXMLTreeNode::DestroyChildren() {
    // Iteratively, so that a deep tree cannot exhaust the stack.
    std::vector<CQtXMLTreeNode*> pending;
    pending.swap(m_children);
    while (!pending.empty()) {
        CQtXMLTreeNode* n = pending.back();
        pending.pop_back();
        // The children move to pending and the list is cleared before the delete, because the
        // node's destructor calls DestroyChildren again. It then finds an empty list and neither
        // recurses nor frees a child twice.
        for (CQtXMLTreeNode* c : n->m_children) pending.push_back(c);
        n->m_children.clear();
        delete n;
    }
}

// ---------------------------------------------------------------------------

CQtXMLTreeContentHandler::~CQtXMLTreeContentHandler() { Reset(); }

// m_current points into the tree that m_root owns, so both are cleared together.
void CQtXMLTreeContentHandler::Reset() {
    delete m_root;
    m_root = nullptr;
    m_current = nullptr;
}

bool CQtXMLTreeContentHandler::startElement(const CZQString&, const CZQString&, const CZQString& qName,
                                            const Attributes& attributes) {
    // A root without a current node means that the top-level element has already been closed.
    if (m_current == nullptr && m_root != nullptr) return false;
    auto* node = new CQtXMLTreeNode(qName);
    for (const auto& a : attributes) node->SetProperty(a.first, a.second);
    if (m_current != nullptr)
        m_current->AppendChild(node);
    else
        m_root = node;
    // Empty elements become current too; the Reader sends their endElement straight afterwards.
    m_current = node;
    return true;
}

bool CQtXMLTreeContentHandler::endElement(const CZQString&, const CZQString&, const CZQString&) {
    if (m_current == nullptr) return false;
    // The root's parent is null, so closing the root leaves m_current null, the state in which
    // startElement and characters refuse further content.
    m_current = m_current->GetParent();
    return true;
}

bool CQtXMLTreeContentHandler::characters(const CZQString& text) {
    if (m_current == nullptr) return false;
    // Each run of text arrives as its own call. With x before a child element and y after it, the
    // parent ends up with the text y.
    m_current->SetText(text);
    return true;
}

CQtXMLTreeNode* CQtXMLTreeContentHandler::TakeRoot() {
    CQtXMLTreeNode* root = m_root;
    // Giving up the pointer keeps Reset and the destructor from deleting a tree the caller now
    // owns.
    m_root = nullptr;
    m_current = nullptr;
    return root;
}

// ---------------------------------------------------------------------------

class CQtXMLTreeParser::Reader {
public:
    // Borrows both the bytes and the handler; they must outlive the Reader.
    Reader(const char* p, size_t n, CQtXMLTreeContentHandler& handler) : m_p(p), m_n(n), m_handler(handler) {}

    bool Parse();
    const std::string& Error() const { return m_error; }
    // Counts the newlines before m_pos on demand, so a successful parse pays nothing for it. The
    // line is where scanning stopped: for a bad reference in text, that is the markup following
    // the text.
    size_t Line() const {
        size_t line = 1;
        for (size_t i = 0; i < m_pos && i < m_n; ++i)
            if (m_p[i] == '\n') ++line;
        return line;
    }

private:
    // Keeps the first message, so an outer failure cannot hide the inner cause. The constant false
    // lets callers fail and return in one statement.
    bool Fail(const char* what) {
        if (m_error.empty()) m_error = what;
        return false;
    }
    bool StartsWith(const char* s) const {
        size_t len = std::strlen(s);
        // The length test comes first so that memcmp never reads past the end. The subtraction
        // cannot wrap because m_pos stays at or below m_n.
        return m_n - m_pos >= len && std::memcmp(m_p + m_pos, s, len) == 0;
    }
    void SkipSpace() {
        while (m_pos < m_n && IsSpace(m_p[m_pos])) ++m_pos;
    }
    // Skips past the terminator; false when the input ends first.
    bool SkipPast(const char* terminator) {
        // Searches by length, so the input needs no closing NUL. On a miss m_pos stays put, and
        // the reported line is then near the start of the open construct rather than at the end of
        // the document.
        const char* hit = static_cast<const char*>(memmem(m_p + m_pos, m_n - m_pos, terminator, std::strlen(terminator)));
        if (hit == nullptr) return false;
        m_pos = static_cast<size_t>(hit - m_p) + std::strlen(terminator);
        return true;
    }
    bool ReadName(std::string& name) {
        size_t start = m_pos;
        while (m_pos < m_n && IsNameChar(m_p[m_pos])) ++m_pos;
        // An empty name is a failure, and m_pos has not moved in that case.
        if (m_pos == start) return false;
        name.assign(m_p + start, m_pos - start);
        return true;
    }
    // Decodes the references of raw text into out.
    bool Decode(const char* s, size_t n, std::string& out);
    bool SkipDoctype();
    bool ParseElementStart();
    bool ParseElementEnd();
    bool FlushText(size_t start, size_t end);

    const char* m_p;
    size_t m_n;
    // Offset of the next unread byte; never above m_n.
    size_t m_pos = 0;
    CQtXMLTreeContentHandler& m_handler;
    // Qualified names of the elements still open, outermost first; its size is the current depth.
    std::vector<std::string> m_open;
    // Set by the first start tag and never cleared. Together with an empty m_open it means that
    // the root is complete.
    bool m_sawRoot = false;
    std::string m_error;
};

bool CQtXMLTreeParser::Reader::Decode(const char* s, size_t n, std::string& out) {
    out.clear();
    // No reference decodes to more bytes than it takes up in the source, so n bytes are enough for
    // the result.
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        char c = s[i];
        if (c != '&') {
            out += c;
            continue;
        }
        const char* semi = static_cast<const char*>(std::memchr(s + i, ';', n - i));
        // The distance includes the ampersand, so up to 11 characters may stand before the
        // semicolon. The longest plain form, #x10FFFF, has 9.
        if (semi == nullptr || semi - (s + i) > 12) return Fail("unterminated reference");
        std::string ref(s + i + 1, static_cast<size_t>(semi - (s + i) - 1));
        // Leaves i on the semicolon; the loop's increment steps past it.
        i = static_cast<size_t>(semi - s);
        if (ref == "lt") out += '<';
        else if (ref == "gt") out += '>';
        else if (ref == "amp") out += '&';
        else if (ref == "quot") out += '"';
        else if (ref == "apos") out += '\'';
        else if (ref.size() >= 2 && ref[0] == '#') {
            // Only a lower-case x marks hexadecimal; an upper-case X is taken as a decimal digit
            // and fails. With #x41 the digits are 41, so cp becomes 4 and then 4 * 16 + 1 = 65,
            // the letter A.
            bool hex = ref[1] == 'x';
            const std::string digits = ref.substr(hex ? 2 : 1);
            if (digits.empty()) return Fail("bad character reference");
            uint32_t cp = 0;
            for (char d : digits) {
                int v;
                if (d >= '0' && d <= '9') v = d - '0';
                else if (hex && d >= 'a' && d <= 'f') v = d - 'a' + 10;
                else if (hex && d >= 'A' && d <= 'F') v = d - 'A' + 10;
                else return Fail("bad character reference");
                cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(v);
                // Testing after each digit also bounds the next multiplication: 0x10FFFF * 16 + 15
                // still fits in 32 bits, so a long number cannot wrap round to a valid one.
                if (cp > 0x10FFFF) return Fail("bad character reference");
            }
            // NUL and the surrogate range are numbers that XML does not allow as characters.
            if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return Fail("bad character reference");
            AppendUTF8(out, cp);
        } else {
            // No entity declared in a document is ever expanded.
            return Fail("undefined entity");
        }
    }
    return true;
}

bool CQtXMLTreeParser::Reader::SkipDoctype() {
    if (m_sawRoot) return Fail("document type after the root element");
    m_pos += 9;  // "<!DOCTYPE"
    // Bracket depth of the internal subset. A closing angle bracket ends the declaration only at
    // depth 0 and outside quotes, so those that end inner declarations, or stand in quoted values,
    // are passed over.
    int depth = 0;
    char quote = 0;
    for (; m_pos < m_n; ++m_pos) {
        char c = m_p[m_pos];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            --depth;
        } else if (c == '>' && depth <= 0) {
            ++m_pos;
            return true;
        }
    }
    return Fail("unterminated document type declaration");
}

bool CQtXMLTreeParser::Reader::FlushText(size_t start, size_t end) {
    if (end <= start) return true;
    // Outside the root only white space may appear, and it produces no event. References are not
    // decoded there, so even one that stands for a space is an error.
    if (m_open.empty()) {
        for (size_t i = start; i < end; ++i)
            if (!IsSpace(m_p[i])) return Fail("text outside the root element");
        return true;
    }
    std::string text;
    // Decode has already recorded the message, so a bare false is enough. Inside an element, runs
    // of white space alone are reported as well.
    if (!Decode(m_p + start, end - start, text)) return false;
    if (!m_handler.characters(FromBytes(text))) return Fail("text outside an element");
    return true;
}

bool CQtXMLTreeParser::Reader::ParseElementStart() {
    ++m_pos;  // '<'
    std::string qname;
    if (!ReadName(qname)) return Fail("bad element name");
    CQtXMLTreeContentHandler::Attributes attributes;
    std::vector<std::string> seen;
    bool empty = false;
    for (;;) {
        // Remembers the position so that the loop can tell whether any space was skipped. The
        // tag's end is tested first because it needs no space before it; a second attribute right
        // behind a closing quote fails.
        size_t before = m_pos;
        SkipSpace();
        if (m_pos >= m_n) return Fail("unexpected end of document");
        if (m_p[m_pos] == '>') {
            ++m_pos;
            break;
        }
        if (StartsWith("/>")) {
            m_pos += 2;
            empty = true;
            break;
        }
        if (m_pos == before) return Fail("expected white space before an attribute");
        std::string name;
        if (!ReadName(name)) return Fail("bad attribute name");
        // Compares names as written, prefix included, so id and a:id are not duplicates of each
        // other here.
        for (const std::string& s : seen)
            if (s == name) return Fail("duplicate attribute");
        seen.push_back(name);
        SkipSpace();
        if (m_pos >= m_n || m_p[m_pos] != '=') return Fail("expected '=' after an attribute name");
        ++m_pos;
        SkipSpace();
        if (m_pos >= m_n || (m_p[m_pos] != '"' && m_p[m_pos] != '\'')) return Fail("expected a quoted value");
        char quote = m_p[m_pos++];
        // Only the quote that opened the value closes it; the other kind may stand inside.
        const char* end = static_cast<const char*>(std::memchr(m_p + m_pos, quote, m_n - m_pos));
        if (end == nullptr) return Fail("unterminated attribute value");
        size_t len = static_cast<size_t>(end - (m_p + m_pos));
        // Runs on the raw bytes before decoding, so the reference lt remains usable in a value.
        if (std::memchr(m_p + m_pos, '<', len) != nullptr) return Fail("'<' in an attribute value");
        std::string value;
        if (!Decode(m_p + m_pos, len, value)) return false;
        m_pos += len + 1;
        // Attributes are passed on without their prefix: xlink:href becomes href.
        size_t colon = name.find(':');
        std::string local = colon == std::string::npos ? name : name.substr(colon + 1);
        attributes.emplace_back(FromBytes(local), FromBytes(value));
    }
    if (m_open.empty() && m_sawRoot) return Fail("a second top-level element");
    // 256 nested elements are accepted and the next start tag is refused, even for an empty
    // element.
    if (m_open.size() >= kMaxDepth) return Fail("elements nested too deeply");
    size_t colon = qname.find(':');
    CZQString q = FromBytes(qname);
    CZQString local = FromBytes(colon == std::string::npos ? qname : qname.substr(colon + 1));
    if (!m_handler.startElement(CZQString(), local, q, attributes)) return Fail("a second top-level element");
    m_sawRoot = true;
    // An empty element gets its end event at once and never enters m_open, so no end tag is
    // expected for it.
    if (empty) {
        if (!m_handler.endElement(CZQString(), local, q)) return Fail("end without a start");
    } else {
        m_open.push_back(qname);
    }
    return true;
}

bool CQtXMLTreeParser::Reader::ParseElementEnd() {
    m_pos += 2;  // "</"
    std::string name;
    if (!ReadName(name)) return Fail("bad end tag");
    SkipSpace();
    if (m_pos >= m_n || m_p[m_pos] != '>') return Fail("bad end tag");
    ++m_pos;
    // The match is exact, prefix and case included, and only the innermost open element may be
    // closed.
    if (m_open.empty() || m_open.back() != name) return Fail("mismatched end tag");
    m_open.pop_back();
    CZQString q = FromBytes(name);
    if (!m_handler.endElement(CZQString(), q, q)) return Fail("end without a start");
    return true;
}

bool CQtXMLTreeParser::Reader::Parse() {
    // Skips a UTF-8 byte order mark, which would otherwise count as text outside the root.
    if (m_n >= 3 && std::memcmp(m_p, "\xEF\xBB\xBF", 3) == 0) m_pos = 3;
    // Start of the text not yet handed to the handler; everything before it has been dealt with.
    size_t textStart = m_pos;
    while (m_pos < m_n) {
        char c = m_p[m_pos];
        if (c == '\0') return Fail("NUL in document");
        if (c != '<') {
            ++m_pos;
            continue;
        }
        // Pending text goes out before the markup is read, so that it reaches the element that was
        // open at that point.
        if (!FlushText(textStart, m_pos)) return false;
        // The bare declaration prefix is tested after comment, character data and document type,
        // because all three begin with it.
        if (StartsWith("<!--")) {
            if (!SkipPast("-->")) return Fail("unterminated comment");
        } else if (StartsWith("<![CDATA[")) {
            if (m_open.empty()) return Fail("character data outside the root element");
            size_t start = m_pos + 9;
            m_pos = start;
            if (!SkipPast("]]>")) return Fail("unterminated character data section");
            // m_pos now stands behind the three-byte terminator. For a section at offset 0 holding
            // ab, start is 9 and m_pos 14, so the length is 14 - 3 - 9 = 2. The bytes are passed
            // on without decoding references.
            std::string raw(m_p + start, m_pos - 3 - start);
            if (!m_handler.characters(FromBytes(raw))) return Fail("text outside an element");
        } else if (StartsWith("<!DOCTYPE")) {
            if (!SkipDoctype()) return false;
        } else if (StartsWith("<?")) {
            if (!SkipPast("?>")) return Fail("unterminated processing instruction");
        } else if (StartsWith("</")) {
            if (!ParseElementEnd()) return false;
        } else if (StartsWith("<!")) {
            return Fail("unsupported declaration");
        } else {
            if (!ParseElementStart()) return false;
        }
        // Comments and processing instructions restart the text too, so they split one run into
        // two events.
        textStart = m_pos;
    }
    if (!FlushText(textStart, m_pos)) return false;
    if (!m_open.empty()) return Fail("unexpected end of document");
    if (!m_sawRoot) return Fail("no root element");
    return true;
}

// ---------------------------------------------------------------------------

CQtXMLTreeParser::CQtXMLTreeParser() = default;
CQtXMLTreeParser::~CQtXMLTreeParser() = default;

CZQString CQtXMLTreeParser::errorString() const { return m_failed ? m_errorHandler.errorString() : CZQString(); }

CQtXMLTreeNode* CQtXMLTreeParser::parseString(const CZQString& xml) {
    return parseString(xml.GetSafeStringPtr(), xml.GetLength());
}

CQtXMLTreeNode* CQtXMLTreeParser::parseString(const char* bytes, size_t length) {
    // Frees a partial tree left by an earlier failure and clears the handler's position, without
    // which the first start tag could land in the old tree.
    m_contentHandler.Reset();
    m_errorDetail.Empty(0);
    m_failed = false;
    std::string detail;
    bool ok = false;
    // The size limit is tested before the encoding, so length fits the unsigned int cast in the
    // UTF-8 check.
    if (bytes == nullptr) {
        detail = "no document";
    } else if (length > kMaxDocumentBytes) {
        detail = "document too large";
    } else if (!CZQString::IsLegalUTF8String(reinterpret_cast<const unsigned char*>(bytes),
                                             static_cast<unsigned int>(length))) {
        detail = "document is not UTF-8";
    } else {
        Reader reader(bytes, length, m_contentHandler);
        ok = reader.Parse();
        if (!ok) {
            char line[32];
            std::snprintf(line, sizeof line, " at line %zu", reader.Line());
            detail = reader.Error() + line;
        }
    }
    if (!ok) {
        m_failed = true;
        m_errorHandler.fatalError(FromBytes(detail));
        m_errorDetail = m_errorHandler.errorString();
        m_errorDetail.Append(": ");
        m_errorDetail.Append(FromBytes(detail));
        // A partial tree stays with the handler until the next parse or the
        // parser's destruction.
        return nullptr;
    }
    return m_contentHandler.TakeRoot();
}

CQtXMLTreeNode* CQtXMLTreeParser::parseFile(const CZQString& path) {
    CZQFile file(path);
    if (!file.OpenReadOnly()) {
        // Failures before parseString do its bookkeeping themselves, so no tree or detail from an
        // earlier parse lingers.
        m_contentHandler.Reset();
        m_failed = true;
        m_errorDetail = m_errorHandler.errorString();
        m_errorDetail.Append(": cannot read the file");
        return nullptr;
    }
    int64_t size = file.GetLength64();
    // The sign is tested before the cast, which would turn a negative size into a huge one.
    if (size < 0 || static_cast<uint64_t>(size) > kMaxDocumentBytes) {
        m_contentHandler.Reset();
        m_failed = true;
        m_errorDetail = m_errorHandler.errorString();
        m_errorDetail.Append(": document too large");
        return nullptr;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    // An empty file skips the read and goes on to parseString, where it still fails for lack of a
    // root element.
    uint32_t got = size == 0 ? 0 : file.Read(&bytes[0], static_cast<unsigned int>(size));
    file.Close();
    // A short read is a failure; otherwise the zero bytes left in the buffer would be parsed as
    // content.
    if (got != static_cast<uint32_t>(size)) {
        m_contentHandler.Reset();
        m_failed = true;
        m_errorDetail = m_errorHandler.errorString();
        m_errorDetail.Append(": cannot read the file");
        return nullptr;
    }
    bytes.resize(got);
    return parseString(bytes.data(), bytes.size());
}
