#include "integration/paths/ZazoFormattedStrings.h"

#include <cctype>
#include <cstdint>
#include <string>

const char* const g_cpszZazoUserTagOpen = "<user>";
const char* const g_cpszZazoUserTagClose = "</user>";
const char* const g_cpszZazoPwdTagOpen = "<pwd>";
const char* const g_cpszZazoPwdTagClose = "</pwd>";

namespace {

std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString Z(const std::string& s) { return CZQString::fromUTF8(s.c_str(), static_cast<unsigned int>(s.size())); }

// The text between the first open tag and the close tag after it.
bool Between(const std::string& text, const char* open, const char* close, std::string& inside) {
    const size_t start = text.find(open);
    if (start == std::string::npos) return false;
    const size_t from = start + std::char_traits<char>::length(open);
    const size_t end = text.find(close, from);
    if (end == std::string::npos) return false;
    inside = text.substr(from, end - from);
    return true;
}

bool ReadPort(const std::string& text, int64_t& port) {
    // As the C library reads a signed 64-bit integer: blanks first, a sign,
    // the digits up to the first other character (none: 0). A number past
    // the 64-bit range is refused rather than read as its limit.
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    uint64_t value = 0;
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const unsigned digit = unsigned(text[i] - '0');
        if (value > (limit - digit) / 10) return false;
        value = value * 10 + digit;
    }
    port = negative ? (value == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -int64_t(value)) : int64_t(value);
    return true;
}

}  // namespace

bool ConstructBranchRepositoryFormattedString_Internal(const CZQString& branch, const CZQString& repository,
                                                       CZQString& out) {
    out = Z(Str(branch) + ":" + Str(repository));
    return true;
}

bool DestructBranchRepositoryFormattedString_Internal(CZQString& branch, CZQString& repository,
                                                      const CZQString& text) {
    const std::string s = Str(text);
    const size_t colon = s.find(':');
    if (s.empty() || colon == std::string::npos) {
        branch = Z("");
        repository = Z("");
        return false;
    }
    branch = Z(s.substr(0, colon));
    repository = Z(s.substr(colon + 1));
    return true;
}

bool ConstructServerAddressFormattedString_Internal(const CZQString& address, int64_t port, CZQString& out) {
    out = Z(Str(address) + ":" + std::to_string(port));
    return true;
}

bool DestructServerAddressFormattedString_Internal(CZQString& address, int64_t& port, const CZQString& text) {
    const std::string s = Str(text);
    const size_t colon = s.find(':');
    int64_t value = 0;
    if (s.empty() || colon == std::string::npos || !ReadPort(s.substr(colon + 1), value)) {
        address = Z("");
        port = 0;
        return false;
    }
    address = Z(s.substr(0, colon));
    port = value;
    return true;
}

bool ConstructUsernamePasswordFormattedString_Internal(const CZQString& user, const CZQString& password,
                                                       CZQString& out) {
    out = Z(std::string(g_cpszZazoUserTagOpen) + Str(user) + g_cpszZazoUserTagClose + g_cpszZazoPwdTagOpen +
            Str(password) + g_cpszZazoPwdTagClose);
    return true;
}

bool DestructUsernamePasswordFormattedString_Internal(CZQString& user, CZQString& password, const CZQString& text) {
    const std::string s = Str(text);
    std::string u, p;
    if (s.empty() || !Between(s, g_cpszZazoUserTagOpen, g_cpszZazoUserTagClose, u) ||
        !Between(s, g_cpszZazoPwdTagOpen, g_cpszZazoPwdTagClose, p)) {
        user = Z("");
        password = Z("");
        return false;
    }
    user = Z(u);
    password = Z(p);
    return true;
}

bool DestructDeprecatedUsernameFormattedString_Internal(CZQString& user, const CZQString& text) {
    std::string u;
    if (!Between(Str(text), g_cpszZazoUserTagOpen, g_cpszZazoUserTagClose, u) || u.empty()) {
        user = Z("");
        return false;
    }
    user = Z(u);
    return true;
}
