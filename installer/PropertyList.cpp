#include "installer/PropertyList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace tmoxinstaller {

const PlistValue* PlistValue::Find(std::string_view key) const {
    if (kind != Kind::Dictionary) return nullptr;
    for (std::size_t i = keys.size(); i-- > 0;) {
        if (keys[i] == key) return &values[i];
    }
    return nullptr;
}

namespace {

bool IsXmlChar(std::uint32_t c) {
    if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    if (c == 0xFFFE || c == 0xFFFF) return false;
    return c <= 0x10FFFF;
}

void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The document's text as the parser sees it: well-formed UTF-8 of XML
// characters only, with line ends made line feeds (CR LF and a lone CR). A
// byte-order mark in front is dropped. Nothing for anything else.
std::optional<std::string> NormalizedText(std::string_view in) {
    if (in.substr(0, 3) == "\xEF\xBB\xBF") in.remove_prefix(3);
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        const auto b = static_cast<unsigned char>(in[i]);
        if (b < 0x80) {
            if (b == '\r') {
                out += '\n';
                i += (i + 1 < in.size() && in[i + 1] == '\n') ? 2 : 1;
                continue;
            }
            if (!IsXmlChar(b)) return std::nullopt;
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        std::size_t n;
        std::uint32_t c;
        if ((b & 0xE0) == 0xC0) {
            n = 2;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            n = 3;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            n = 4;
            c = b & 0x07;
        } else {
            return std::nullopt;
        }
        if (n > in.size() - i) return std::nullopt;
        for (std::size_t k = 1; k < n; ++k) {
            const auto t = static_cast<unsigned char>(in[i + k]);
            if ((t & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (t & 0x3F);
        }
        static const std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kLeast[n] || !IsXmlChar(c)) return std::nullopt;
        out.append(in.substr(i, n));
        i += n;
    }
    return out;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
           u == '_' || u == ':' || u == '-' || u == '.' || u >= 0x80;
}

bool IsNameStart(char c) {
    return IsNameChar(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.';
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool IsDigits(std::string_view s, bool hex) {
    if (s.empty()) return false;
    for (char c : s) {
        const bool digit = c >= '0' && c <= '9';
        const bool hexLetter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit && !(hex && hexLetter)) return false;
    }
    return true;
}

bool IsIntegerText(std::string_view s) {
    s = Trimmed(s);
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) return IsDigits(s.substr(2), true);
    return IsDigits(s, false);
}

bool IsRealText(std::string_view s) {
    std::string text(Trimmed(s));
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

// YYYY-MM-DDTHH:MM:SSZ
bool IsDateText(std::string_view s) {
    s = Trimmed(s);
    static const char kShape[] = "dddd-dd-ddTdd:dd:ddZ";
    if (s.size() != sizeof kShape - 1) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (kShape[i] == 'd' ? !(s[i] >= '0' && s[i] <= '9') : s[i] != kShape[i]) return false;
    }
    return true;
}

bool IsBase64Text(std::string_view s) {
    for (char c : s) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '+' || c == '/' || c == '=' || IsSpace(c);
        if (!ok) return false;
    }
    return true;
}

class Reader {
public:
    explicit Reader(std::string_view text) : m_s(text) {}

    std::optional<PlistValue> Document() {
        if (!Prolog()) return std::nullopt;
        std::string name;
        bool empty = false;
        if (!StartTag(name, empty)) return std::nullopt;
        std::optional<PlistValue> top;
        if (name == "plist") {
            top = PlistBody(empty);
        } else {
            top = Value(name, empty);
        }
        if (!top || !Trailer()) return std::nullopt;
        return top;
    }

private:
    bool AtEnd() const { return m_pos >= m_s.size(); }
    bool LooksAt(std::string_view what) const { return m_s.substr(m_pos, what.size()) == what; }
    void SkipSpace() {
        while (!AtEnd() && IsSpace(m_s[m_pos])) ++m_pos;
    }
    bool Expect(std::string_view what) {
        if (!LooksAt(what)) return false;
        m_pos += what.size();
        return true;
    }
    bool RequireSpace() {
        if (AtEnd() || !IsSpace(m_s[m_pos])) return false;
        SkipSpace();
        return true;
    }

    bool Name(std::string& out) {
        if (AtEnd() || !IsNameStart(m_s[m_pos])) return false;
        const std::size_t from = m_pos;
        while (!AtEnd() && IsNameChar(m_s[m_pos])) ++m_pos;
        out.assign(m_s.substr(from, m_pos - from));
        return true;
    }

    // A quoted literal (its raw text, undecoded).
    bool Quoted(std::string_view& out) {
        if (AtEnd() || (m_s[m_pos] != '"' && m_s[m_pos] != '\'')) return false;
        const char quote = m_s[m_pos++];
        const std::size_t close = m_s.find(quote, m_pos);
        if (close == std::string_view::npos) return false;
        out = m_s.substr(m_pos, close - m_pos);
        m_pos = close + 1;
        return true;
    }

    // "<!--" seen: the comment up to "-->", which holds no "--" of its own.
    bool Comment() {
        m_pos += 4;
        const std::size_t dashes = m_s.find("--", m_pos);
        if (dashes == std::string_view::npos || m_s.substr(dashes, 3) != "-->") return false;
        m_pos = dashes + 3;
        return true;
    }

    // "<?" seen: a processing instruction; an XML declaration is only allowed first.
    bool ProcessingInstruction() {
        m_pos += 2;
        std::string target;
        if (!Name(target)) return false;
        if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' &&
            (target[2] | 0x20) == 'l')
            return false;
        const std::size_t close = m_s.find("?>", m_pos);
        if (close == std::string_view::npos) return false;
        m_pos = close + 2;
        return true;
    }

    // The XML declaration: its encoding, when it names one, must be UTF-8.
    bool Declaration() {
        m_pos += 5;
        const std::size_t close = m_s.find("?>", m_pos);
        if (close == std::string_view::npos) return false;
        const std::string_view body = m_s.substr(m_pos, close - m_pos);
        m_pos = close + 2;
        const std::size_t at = body.find("encoding");
        if (at == std::string_view::npos) return true;
        std::size_t i = at + 8;
        while (i < body.size() && IsSpace(body[i])) ++i;
        if (i >= body.size() || body[i] != '=') return false;
        ++i;
        while (i < body.size() && IsSpace(body[i])) ++i;
        if (i >= body.size() || (body[i] != '"' && body[i] != '\'')) return false;
        const std::size_t end = body.find(body[i], i + 1);
        if (end == std::string_view::npos) return false;
        std::string encoding(body.substr(i + 1, end - i - 1));
        for (char& c : encoding) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c | 0x20 : c);
        return encoding == "utf-8" || encoding == "utf8";
    }

    // "<!DOCTYPE" seen: a name and at most an external identifier. An
    // internal subset (where a document declares entities of its own) makes
    // the document unreadable; the external DTD is never fetched.
    bool DocumentType() {
        m_pos += 9;
        std::string name;
        if (!RequireSpace() || !Name(name)) return false;
        SkipSpace();
        std::string_view literal;
        if (Expect("SYSTEM")) {
            SkipSpace();
            if (!Quoted(literal)) return false;
        } else if (Expect("PUBLIC")) {
            SkipSpace();
            if (!Quoted(literal)) return false;
            SkipSpace();
            if (!Quoted(literal)) return false;
        }
        SkipSpace();
        return Expect(">");
    }

    bool Prolog() {
        if (LooksAt("<?xml") && m_pos + 5 < m_s.size() && IsSpace(m_s[m_pos + 5]) && !Declaration())
            return false;
        bool sawDocumentType = false;
        for (;;) {
            SkipSpace();
            if (LooksAt("<!--")) {
                if (!Comment()) return false;
            } else if (LooksAt("<?")) {
                if (!ProcessingInstruction()) return false;
            } else if (LooksAt("<!DOCTYPE")) {
                if (sawDocumentType || !DocumentType()) return false;
                sawDocumentType = true;
            } else {
                return LooksAt("<") && !LooksAt("<!") && !LooksAt("</");
            }
        }
    }

    // After the top-level element: comments, processing instructions and blanks only.
    bool Trailer() {
        for (;;) {
            SkipSpace();
            if (AtEnd()) return true;
            if (LooksAt("<!--")) {
                if (!Comment()) return false;
            } else if (LooksAt("<?")) {
                if (!ProcessingInstruction()) return false;
            } else {
                return false;
            }
        }
    }

    // "&" seen: a predefined entity or a character reference, appended to out.
    bool Reference(std::string& out) {
        const std::size_t semi = m_s.find(';', m_pos);
        if (semi == std::string_view::npos) return false;
        const std::string_view ref = m_s.substr(m_pos + 1, semi - m_pos - 1);
        m_pos = semi + 1;
        if (ref == "amp") out += '&';
        else if (ref == "lt") out += '<';
        else if (ref == "gt") out += '>';
        else if (ref == "quot") out += '"';
        else if (ref == "apos") out += '\'';
        else if (ref.size() > 1 && ref[0] == '#') {
            const bool hex = ref[1] == 'x';
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            if (!IsDigits(digits, hex) || digits.size() > 8) return false;
            const unsigned long code = std::strtoul(std::string(digits).c_str(), nullptr, hex ? 16 : 10);
            if (code > 0x10FFFF || !IsXmlChar(static_cast<std::uint32_t>(code))) return false;
            AppendUtf8(out, static_cast<std::uint32_t>(code));
        } else {
            return false;  // an entity nobody may declare here
        }
        return true;
    }

    // After the element name: attributes (checked, then ignored) and the tag's end.
    bool TagRest(bool& empty) {
        for (;;) {
            const bool spaced = !AtEnd() && IsSpace(m_s[m_pos]);
            SkipSpace();
            if (Expect("/>")) {
                empty = true;
                return true;
            }
            if (Expect(">")) {
                empty = false;
                return true;
            }
            std::string attribute;
            if (!spaced || !Name(attribute)) return false;
            SkipSpace();
            if (!Expect("=")) return false;
            SkipSpace();
            std::string_view raw;
            if (!Quoted(raw) || raw.find('<') != std::string_view::npos) return false;
            Reader inner(raw);
            std::string ignored;
            while (!inner.AtEnd()) {
                if (inner.m_s[inner.m_pos] == '&') {
                    if (!inner.Reference(ignored)) return false;
                } else {
                    ++inner.m_pos;
                }
            }
        }
    }

    bool StartTag(std::string& name, bool& empty) {
        if (!Expect("<") || !Name(name)) return false;
        return TagRest(empty);
    }

    bool EndTag(const std::string& name) {
        std::string closing;
        if (!Expect("</") || !Name(closing) || closing != name) return false;
        SkipSpace();
        return Expect(">");
    }

    // The character data of a leaf element up to its end tag, decoded; a
    // child element makes it unreadable.
    bool LeafText(const std::string& name, std::string& out) {
        for (;;) {
            if (AtEnd()) return false;
            const char c = m_s[m_pos];
            if (c == '&') {
                if (!Reference(out)) return false;
            } else if (c != '<') {
                ++m_pos;
                out += c;
                if (out.size() >= 3 && out.compare(out.size() - 3, 3, "]]>") == 0) return false;
            } else if (LooksAt("<![CDATA[")) {
                m_pos += 9;
                const std::size_t close = m_s.find("]]>", m_pos);
                if (close == std::string_view::npos) return false;
                out.append(m_s.substr(m_pos, close - m_pos));
                m_pos = close + 3;
            } else if (LooksAt("<!--")) {
                if (!Comment()) return false;
            } else if (LooksAt("<?")) {
                if (!ProcessingInstruction()) return false;
            } else if (LooksAt("</")) {
                return EndTag(name);
            } else {
                return false;
            }
        }
    }

    // Between the children of a container: blanks, comments and processing
    // instructions. True when a child or the end tag follows.
    bool SkipBetween() {
        for (;;) {
            SkipSpace();
            if (LooksAt("<!--")) {
                if (!Comment()) return false;
            } else if (LooksAt("<?")) {
                if (!ProcessingInstruction()) return false;
            } else {
                return LooksAt("<") && !LooksAt("<!");
            }
        }
    }

    std::optional<PlistValue> PlistBody(bool empty) {
        if (empty || !SkipBetween() || LooksAt("</")) return std::nullopt;
        std::string name;
        bool childEmpty = false;
        if (!StartTag(name, childEmpty)) return std::nullopt;
        std::optional<PlistValue> value = Value(name, childEmpty);
        if (!value || !SkipBetween() || !EndTag("plist")) return std::nullopt;
        return value;
    }

    std::optional<PlistValue> Container(const std::string& name, bool empty, PlistValue::Kind kind) {
        PlistValue value;
        value.kind = kind;
        if (empty) return value;
        if (++m_depth > kMaxPlistDepth) return std::nullopt;
        for (;;) {
            if (!SkipBetween()) return std::nullopt;
            if (LooksAt("</")) break;
            std::string child;
            bool childEmpty = false;
            if (!StartTag(child, childEmpty)) return std::nullopt;
            if (kind == PlistValue::Kind::Dictionary) {
                if (child != "key") return std::nullopt;
                std::string key;
                if (!childEmpty && !LeafText(child, key)) return std::nullopt;
                if (!SkipBetween() || LooksAt("</")) return std::nullopt;  // a key without a value
                if (!StartTag(child, childEmpty)) return std::nullopt;
                value.keys.push_back(std::move(key));
            }
            std::optional<PlistValue> item = Value(child, childEmpty);
            if (!item) return std::nullopt;
            value.values.push_back(std::move(*item));
        }
        --m_depth;
        if (!EndTag(name)) return std::nullopt;
        return value;
    }

    // The value of the element whose start tag was just read.
    std::optional<PlistValue> Value(const std::string& name, bool empty) {
        if (name == "dict") return Container(name, empty, PlistValue::Kind::Dictionary);
        if (name == "array") return Container(name, empty, PlistValue::Kind::Array);
        PlistValue value;
        if (name == "string") value.kind = PlistValue::Kind::String;
        else if (name == "integer") value.kind = PlistValue::Kind::Integer;
        else if (name == "real") value.kind = PlistValue::Kind::Real;
        else if (name == "date") value.kind = PlistValue::Kind::Date;
        else if (name == "data") value.kind = PlistValue::Kind::Data;
        else if (name == "true" || name == "false") value.kind = PlistValue::Kind::Boolean;
        else return std::nullopt;
        if (!empty && !LeafText(name, value.text)) return std::nullopt;
        switch (value.kind) {
            case PlistValue::Kind::Integer:
                if (!IsIntegerText(value.text)) return std::nullopt;
                break;
            case PlistValue::Kind::Real:
                if (!IsRealText(value.text)) return std::nullopt;
                break;
            case PlistValue::Kind::Date:
                if (!IsDateText(value.text)) return std::nullopt;
                break;
            case PlistValue::Kind::Data:
                if (!IsBase64Text(value.text)) return std::nullopt;
                break;
            case PlistValue::Kind::Boolean:
                if (!Trimmed(value.text).empty()) return std::nullopt;
                value.text = name;
                break;
            default:
                break;
        }
        return value;
    }

    std::string_view m_s;
    std::size_t m_pos = 0;
    int m_depth = 0;
};

}  // namespace

std::optional<PlistValue> ParseXmlPropertyList(std::string_view bytes) {
    std::optional<std::string> text = NormalizedText(bytes);
    if (!text) return std::nullopt;
    return Reader(*text).Document();
}

std::optional<PlistValue> ParsePropertyList(std::string_view bytes) {
    return IsBinaryPropertyList(bytes) ? ParseBinaryPropertyList(bytes) : ParseXmlPropertyList(bytes);
}

std::optional<PlistValue> LoadPropertyListFile(const std::string& path) {
    if (path.empty()) return std::nullopt;
    // Not blocking on a pipe or device named in place of a file: only a
    // regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::string bytes;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    while (ok) {
        char chunk[16384];
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ok = false;
        if (got <= 0) break;
        bytes.append(chunk, static_cast<std::size_t>(got));
        if (bytes.size() > kMaxPlistFileBytes) ok = false;
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return ParsePropertyList(bytes);
}

}  // namespace tmoxinstaller
