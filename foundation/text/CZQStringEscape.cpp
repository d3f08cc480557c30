// CZQString escaping and text forms: XML, HTML, CSV, JavaScript, URIs,
// hexadecimal digits, Base64, password placeholders and length checks.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "foundation/text/CZQBase64.h"
#include "foundation/text/CZQString.h"
#include "foundation/text/CZQStringInternal.h"

using namespace czqstring_detail;

const char* const CZQString::tagsXML[31][2] = {
    {"&", "&amp;"},   {"<", "&lt;"},    {">", "&gt;"},    {"\x01", ""}, {"\x02", ""}, {"\x03", ""},
    {"\x04", ""},     {"\x05", ""},     {"\x06", ""},     {"\x07", ""}, {"\x08", ""}, {"\x0B", ""},
    {"\x0C", ""},     {"\x0E", ""},     {"\x0F", ""},     {"\x10", ""}, {"\x11", ""}, {"\x12", ""},
    {"\x13", ""},     {"\x14", ""},     {"\x15", ""},     {"\x16", ""}, {"\x17", ""}, {"\x18", ""},
    {"\x19", ""},     {"\x1A", ""},     {"\x1B", ""},     {"\x1C", ""}, {"\x1D", ""}, {"\x1E", ""},
    {"\x1F", ""}};
const char* const CZQString::fromTagsHTML[4] = {"\"", ">", "<", "'"};
const char* const CZQString::toTagsHTML[4] = {"&quot;", "&gt;", "&lt;", "&#39;"};

namespace {

// The control characters that XML 1.0 text cannot hold (TAB, LF, CR excepted).
inline bool IsXmlControl(uint8_t b) { return b >= 0x01 && b <= 0x1F && b != 0x09 && b != 0x0A && b != 0x0D; }

// Rewrites every byte through f(byte, out) into a new text; keeps the string
// untouched when nothing changed.
template <class F>
void Rewrite(const uint8_t* p, uint32_t n, std::string& out, F f) {
    out.clear();
    out.reserve(n + n / 8 + 8);
    for (uint32_t i = 0; i < n; ++i) f(p, i, out);
}

inline int HexValue(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

inline int UpperHexValue(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

const char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

// ---------------------------------------------------------------------------
// XML and HTML

#define CZQ_REWRITE(body)                                                                      \
    do {                                                                                       \
        PrepareForChange();                                                                    \
        if (m_byteLength == 0) return;                                                         \
        std::string out_;                                                                      \
        Rewrite(m_data, m_byteLength, out_, [&](const uint8_t* p_, uint32_t i_, std::string& o_) { \
            uint8_t b = p_[i_];                                                                \
            body                                                                               \
        });                                                                                    \
        if (out_.size() != m_byteLength || std::memcmp(out_.data(), m_data, m_byteLength) != 0) \
            SetBytes(out_.data(), CheckedLength(out_.size()));                                 \
    } while (0)

void CZQString::EscForPCDATA() {
    CZQ_REWRITE({
        if (b == '&') o_.append("&amp;");
        else if (b == '<') o_.append("&lt;");
        else if (b == '>') o_.append("&gt;");
        else if (!IsXmlControl(b)) o_.push_back(static_cast<char>(b));
    });
}

void CZQString::EscForCDATAAttrib(bool doubleQuoted) {
    CZQ_REWRITE({
        if (b == '&') o_.append("&amp;");
        else if (b == '<') o_.append("&lt;");
        else if (b == '>') o_.append("&gt;");
        else if (b == '"' && doubleQuoted) o_.append("&quot;");
        else if (b == '\'' && !doubleQuoted) o_.append("&apos;");
        else if (!IsXmlControl(b)) o_.push_back(static_cast<char>(b));
    });
}

void CZQString::StripControlCharacters() {
    CZQ_REWRITE({
        if (!IsXmlControl(b)) o_.push_back(static_cast<char>(b));
    });
}

void CZQString::UnescapeForPCDATA() {
    static const char* finds[] = {"&lt;", "&gt;", "&amp;"};
    static const char* repls[] = {"<", ">", "&"};
    if (m_byteLength == 0) return;
    ReplaceStringsInString(finds, repls, 3);
}

void CZQString::UnescapeCDATAAttrib() {
    static const char* finds[] = {"&lt;", "&gt;", "&quot;", "&apos;", "&amp;"};
    static const char* repls[] = {"<", ">", "\"", "'", "&"};
    if (m_byteLength == 0) return;
    ReplaceStringsInString(finds, repls, 5);
}

bool CZQString::XtoE() {
    // "&" is escaped first so that the result reads back as the original text.
    PrepareForChange();
    if (m_byteLength == 0) return true;
    std::string out_;
    Rewrite(m_data, m_byteLength, out_, [&](const uint8_t* p_, uint32_t i_, std::string& o_) {
        uint8_t b = p_[i_];
        if (b == '&') o_.append("&amp;");
        else if (b == '"') o_.append("&quot;");
        else if (b == '>') o_.append("&gt;");
        else if (b == '<') o_.append("&lt;");
        else if (b == '\'') o_.append("&#39;");
        else o_.push_back(static_cast<char>(b));
    });
    if (out_.size() != m_byteLength) SetBytes(out_.data(), CheckedLength(out_.size()));
    return true;
}

bool CZQString::EtoX() {
    static const char* finds[] = {"&quot;", "&gt;", "&lt;", "&#39;", "&amp;"};
    static const char* repls[] = {"\"", ">", "<", "'", "&"};
    return ReplaceStringsInString(finds, repls, 5);
}

// ---------------------------------------------------------------------------
// Removing markup

namespace {

std::string RemoveTags(const uint8_t* p, uint32_t n, bool stopAtLineEnd) {
    std::string out;
    out.reserve(n);
    uint32_t i = 0;
    while (i < n) {
        if (p[i] != '<') {
            out.push_back(static_cast<char>(p[i++]));
            continue;
        }
        uint32_t k = i + 1;
        while (k < n && p[k] != '>' && p[k] != '<' && !(stopAtLineEnd && p[k] == '\n')) ++k;
        if (k < n && p[k] == '>') {
            i = k + 1;
        } else {
            out.push_back('<');
            ++i;
        }
    }
    return out;
}

}  // namespace

void CZQString::RemoveHTMLTags() {
    PrepareForChange();
    if (m_byteLength == 0) return;
    std::string out = RemoveTags(m_data, m_byteLength, true);
    SetDetected(out.c_str(), static_cast<uint32_t>(strnlenCompat(out.c_str(), CheckedLength(out.size()))));
}

void CZQString::StripAllTags() {
    PrepareForChange();
    if (m_byteLength == 0) return;
    std::string out = RemoveTags(m_data, m_byteLength, false);
    SetDetected(out.c_str(), static_cast<uint32_t>(strnlenCompat(out.c_str(), CheckedLength(out.size()))));
}

void CZQString::RemoveHTMLStyle() {
    PrepareForChange();
    if (m_byteLength == 0) return;
    std::string text(reinterpret_cast<const char*>(m_data), m_byteLength), out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t at = text.find("<style", i);
        if (at == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, at - i);
        size_t end = text.find("</style>", at + 6);
        if (end == std::string::npos) break;
        i = end + 8;
    }
    SetDetected(out.c_str(), static_cast<uint32_t>(strnlenCompat(out.c_str(), CheckedLength(out.size()))));
}

void CZQString::RemoveXmlRootTag() {
    PrepareForChange();
    if (m_byteLength < 5 || std::strncmp(GetSafeStringPtr(), "<?xml", 5) != 0) return;
    const char* end = std::strstr(GetSafeStringPtr() + 5, "?>");
    if (!end) return;
    uint32_t cut = static_cast<uint32_t>(end - GetSafeStringPtr()) + 2;
    std::memmove(m_data, m_data + cut, m_byteLength - cut);
    SetLengthAndTerminate(m_byteLength - cut);
}

// ---------------------------------------------------------------------------
// CSV and JavaScript

void CZQString::EscForCSV(bool enclose) {
    PrepareForChange();
    if (m_byteLength == 0) return;
    std::string out;
    out.reserve(m_byteLength + 8);
    if (enclose) out.push_back('"');
    for (uint32_t i = 0; i < m_byteLength; ++i) {
        if (m_data[i] == '"') out.push_back('"');
        out.push_back(static_cast<char>(m_data[i]));
    }
    if (enclose) out.push_back('"');
    SetBytes(out.data(), CheckedLength(out.size()));
}

void CZQString::EscForJS() {
    // A lone CR is escaped too, so that no raw line end reaches the literal.
    CZQ_REWRITE({
        if (b == '\\') o_.append("\\\\");
        else if (b == '"') o_.append("\\\"");
        else if (b == '\'') o_.append("\\'");
        else if (b == '\n') o_.append("\\n");
        else if (b == '\r') {
            if (i_ + 1 < m_byteLength && p_[i_ + 1] == '\n') {
                // CR LF: the LF that follows writes the one "\n".
            } else {
                o_.append("\\r");
            }
        } else o_.push_back(static_cast<char>(b));
    });
}

// ---------------------------------------------------------------------------
// URIs

void CZQString::PercentEncodeUTF8ForURI(CZQString& target) const {
    std::string out;
    out.reserve(static_cast<size_t>(m_byteLength) * 3);
    for (uint32_t i = 0; i < m_byteLength; ++i) {
        uint8_t b = m_data[i];
        bool escape = b >= 0x80;
        switch (b) {
        case ' ': case '"': case '#': case '%': case '&': case '*': case '+':
        case '<': case '=': case '>': case '?': case '@':
            escape = true;
            break;
        default:
            break;
        }
        if (escape) {
            out.push_back('%');
            out.push_back(kHexDigits[b >> 4]);
            out.push_back(kHexDigits[b & 15]);
        } else {
            out.push_back(static_cast<char>(b));
        }
    }
    target.SetBytes(out.data(), CheckedLength(out.size()));
    if (!target.m_data) target.GrowTo(1, false);
}

void CZQString::PercentEncodeUTF8ForURI() {
    PrepareForChange();
    PercentEncodeUTF8ForURI(*this);
}

void CZQString::ConvertURLHexToNormalStr() {
    // Only a "%" with two hexadecimal digits that give a non-NUL byte is
    // decoded; anything else stays as it is.
    PrepareForChange();
    if (m_byteLength == 0) return;
    uint8_t* p = m_data;
    uint32_t n = m_byteLength, w = 0;
    for (uint32_t r = 0; r < n;) {
        if (p[r] == '%' && r + 2 < n) {
            int hi = HexValue(p[r + 1]), lo = HexValue(p[r + 2]);
            if (hi >= 0 && lo >= 0 && (hi | lo) != 0) {
                p[w++] = static_cast<uint8_t>((hi << 4) | lo);
                r += 3;
                continue;
            }
        }
        p[w++] = p[r++];
    }
    SetLengthAndTerminate(w);
}

void CZQString::PercentDecodeURIToUTF8(CZQString& target) const {
    CZQString decoded;
    decoded.SetBytes(GetSafeStringPtr(), m_byteLength);
    decoded.ConvertURLHexToNormalStr();
    const uint8_t* p = reinterpret_cast<const uint8_t*>(decoded.GetSafeStringPtr());
    if (IsLegalUTF8(p, decoded.m_byteLength)) {
        target = std::move(decoded);
        return;
    }
    std::string out;
    DetectToUTF8(p, decoded.m_byteLength, out);
    target.SetBytes(out.data(), CheckedLength(out.size()));
}

void CZQString::PercentDecodeURIToUTF8() {
    PrepareForChange();
    PercentDecodeURIToUTF8(*this);
}

unsigned char CZQString::HexCharFrom2ByteStr(char* digits) {
    if (!digits) return 0;
    int hi = HexValue(static_cast<uint8_t>(digits[0]));
    int lo = hi < 0 ? -1 : HexValue(static_cast<uint8_t>(digits[1]));
    return static_cast<unsigned char>(((hi < 0 ? 0 : hi) << 4) | (lo < 0 ? 0 : lo));
}

// ---------------------------------------------------------------------------
// Hexadecimal digit strings

CZQString* CZQString::GetStrToHexDigits(const char* bytes, int count) {
    if (!bytes || count < 1) return nullptr;
    std::string out;
    out.reserve(static_cast<size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
        uint8_t b = static_cast<uint8_t>(bytes[i]);
        out.push_back(kHexDigits[b >> 4]);
        out.push_back(kHexDigits[b & 15]);
    }
    CZQString* s = new CZQString();
    s->SetBytes(out.data(), CheckedLength(out.size()));
    return s;
}

CZQString* CZQString::GetStrToHexDigits() const {
    if (m_byteLength == 0) return nullptr;
    return GetStrToHexDigits(GetSafeStringPtr(), static_cast<int>(m_byteLength));
}

bool CZQString::GetStrFromHexDigits(const char* text, int& count, char* target) {
    if (count == 0) return true;
    if (!text || !target) {
        count = 0;
        return true;
    }
    size_t n = count < 0 ? std::strlen(text) : strnlenCompat(text, static_cast<unsigned long>(count));
    int written = 0;
    bool stopped = false;
    size_t i = 0;
    for (; i < n; i += 2) {
        if (i + 1 >= n) {
            stopped = true;
            break;
        }
        int hi = UpperHexValue(static_cast<uint8_t>(text[i]));
        int lo = UpperHexValue(static_cast<uint8_t>(text[i + 1]));
        if (hi < 0 || lo < 0) {
            stopped = true;
            break;
        }
        target[written++] = static_cast<char>((hi << 4) | lo);
    }
    target[written] = 0;
    count = written;
    return stopped;
}

CZQString* CZQString::GetStrFromHexDigits() const {
    if (m_byteLength == 0 || (m_byteLength & 1)) return nullptr;
    std::string block(m_byteLength / 2 + 1, '\0');
    int count = static_cast<int>(m_byteLength);
    if (GetStrFromHexDigits(GetSafeStringPtr(), count, &block[0])) return nullptr;
    CZQString* s = new CZQString();
    s->SetFromUTF8(reinterpret_cast<const unsigned char*>(block.c_str()));
    return s;
}

// ---------------------------------------------------------------------------
// Base64

void CZQString::Base64Encode(const unsigned char* bytes, unsigned int count, CZQString& target) {
    if (!bytes) return;
    if (count == 0xFFFFFFFF) count = CheckedLength(std::strlen(reinterpret_cast<const char*>(bytes)));
    uint32_t len = Base64::EncodedLength(count);
    std::string out(static_cast<size_t>(len) + 1, '\0');
    uint32_t n = Base64::EncodeBytes(bytes, count, &out[0]);
    target.SetBytes(out.data(), n);
    if (!target.m_data) target.GrowTo(1, false);
}

void CZQString::Base64EncodeUTF8(CZQString& target, unsigned int maximum) const {
    uint32_t n = m_byteLength;
    if (maximum != 0 && maximum < (m_byteLength / 3) * 4) n = (maximum / 4) * 3;
    if (&target == this) {
        std::string copy(GetSafeStringPtr(), n);
        Base64Encode(reinterpret_cast<const unsigned char*>(copy.data()), n, target);
        return;
    }
    Base64Encode(reinterpret_cast<const unsigned char*>(GetSafeStringPtr()), n, target);
}

bool CZQString::Base64Decode(const CZQString& text, CZQBuffer& buffer) {
    if (static_cast<const CZQBuffer*>(&text) != &buffer) return Base64::DecodeBase64(text, buffer);
    // A string decoded into itself keeps its text unless the whole of it
    // decodes, and then holds exactly the decoded bytes (zero bytes
    // included), its length consistent with them.
    if (text.m_byteLength == 0) return true;
    const uint32_t size = Base64::CalculateBase64DataSize(text.GetSafeStringPtr(), text.m_byteLength);
    if (size == 0) return false;
    auto* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size) + 1));
    if (!block) throw std::bad_alloc();
    uint32_t written = 0;
    if (!Base64::DecodeBase64(text.GetSafeStringPtr(), text.m_byteLength, block, size, &written)) {
        std::free(block);
        return false;
    }
    static_cast<CZQString&>(buffer).AdoptBlock(block, written + 1, written);
    return true;
}

bool CZQString::Base64Decode() {
    if (m_byteLength == 0) return false;
    PrepareForChange();
    uint32_t size = Base64::CalculateBase64DataSize(GetSafeStringPtr(), m_byteLength);
    std::string block(static_cast<size_t>(size) + 1, '\0');
    uint32_t written = 0;
    if (!Base64::DecodeBase64(GetSafeStringPtr(), m_byteLength, reinterpret_cast<unsigned char*>(&block[0]), size,
                              &written))
        return false;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(block.data());
    if (IsLegalUTF8(p, written)) {
        SetBytes(p, written);
    } else {
        std::string out;
        DetectToUTF8(p, strnlenCompat(block.data(), written), out);
        SetBytes(out.data(), CheckedLength(out.size()));
    }
    if (!m_data) GrowTo(1, false);
    return true;
}

// ---------------------------------------------------------------------------
// Passwords and length checks

void CZQString::SetToObscuredPasswordValue() { SetBytes(kGenericPasswordStr.GetSafeStringPtr(), 8); }

bool CZQString::IsObscuredPasswordValue() const { return *this == kGenericPasswordStr; }

void CZQString::UpdateIfInParamNotReservedPwdStr(const CZQString& entered) {
    if (!entered.IsObscuredPasswordValue()) *this = entered;
}

bool CZQString::ValidatePasswordAgainstConfirmation(const CZQString& stored, const CZQString& entered,
                                                    const CZQString& confirmation, CZQString* message) {
    const char* reason = nullptr;
    if (!entered.IsObscuredPasswordValue()) {
        if (!(confirmation == entered))
            reason =
                "The entered password is not the same as the confirmed password.\r\n"
                "Make sure you have typed in the correct password to confirm the password.";
    } else if (confirmation.m_byteLength == 0) {
        // The field still shows the stored password: nothing was changed.
    } else if (confirmation.IsObscuredPasswordValue()) {
        reason = "The entered password is a reserved password and cannot be used.\r\nPlease enter a new password.";
    } else if (!(confirmation == stored)) {
        reason = "You must retype and confirm the password for security purposes.";
    }
    if (!reason) return true;
    if (message) *message = reason;
    return false;
}

bool CZQString::ValidatePasswordAgainstConfirmation(const CZQString& entered, const CZQString& confirmation,
                                                    CZQString* message) const {
    return ValidatePasswordAgainstConfirmation(*this, entered, confirmation, message);
}

bool CZQString::DoMinMaxStrLenValidation(CZQString& message, const char* fieldName, unsigned int minimum,
                                         unsigned int maximum, bool checkMinimum) const {
    if (m_byteLength <= maximum && (!checkMinimum || m_byteLength >= minimum)) return true;
    const char* name = fieldName ? fieldName : "";
    message += "The ";
    message += name;
    if (checkMinimum) {
        message += " must be between ";
        message += minimum;
        message += " and ";
    } else {
        message += " cannot be larger than ";
    }
    message += maximum;
    message += " characters. Please enter a valid ";
    message += name;
    message += ".";
    return false;
}
