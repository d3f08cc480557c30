#include "foundation/richtext/UrlUtils.h"

#include <string>

#include "foundation/richtext/RichTextScan.h"
#include "foundation/text/CZQString.h"
#include "foundation/text/ZQRegex.h"

namespace UrlUtils {

const char* const kAddressPattern =
    R"(\b(?:(?:zerodedu|tmox|ftp|http|https|nntp|telnet|file|doors)://|(?:mailto|news):(?!/)|www[0-9]?(?=\.)|ftp(?=\.)))"
    R"((?:[$_.+!*(),;/\\?:@&~=-](?=[A-Za-z0-9%])|[A-Za-z0-9%*]))"
    R"((?:[A-Za-z0-9)]|[$_.+!*(,;/\\?:@&~=-](?!\s|$)|%[A-Fa-f0-9]{2})*)"
    R"((?:#[/a-zA-Z0-9][a-zA-Z0-9$_.+!*(),;/\\?:@&~=%-]*)?)";

namespace {

std::string Bytes(const CZQString& s) {
    return std::string(s.GetSafeStringPtr(), s.GetLength());
}

const std::regex& UrlExpression() {
    static const std::regex expression(kAddressPattern, std::regex::ECMAScript | std::regex::icase);
    return expression;
}

}  // namespace

bool IsUrl(CZQString& text) {
    const std::string s = Bytes(text);
    std::smatch match;
    if (!std::regex_search(s, match, UrlExpression()) || match.length(0) < 1) return false;
    RichTextScan::SetStringBytes(text, match.str(0));
    RemoveTrailingParen(text);
    return true;
}

void RemoveTrailingParen(CZQString& text) {
    static const std::regex trailing("\\b[\\s\\S]*\\)[,.!?'\":;]?$");
    std::string s = Bytes(text);
    if (!std::regex_search(s, trailing)) return;
    const bool open = s.find('(') != std::string::npos;
    if (s.size() >= 2 && s[s.size() - 2] == ')') {
        s.erase(s.size() - (open ? 1 : 2));
    } else if (!s.empty() && s.back() == ')' && !open) {
        s.pop_back();
    } else {
        return;
    }
    RichTextScan::SetStringBytes(text, s);
}

bool UrlHasProtocol(const CZQString& text) {
    static const char* const prefixes[] = {"\\",       "http://", "https://", "ftp://",  "ftp.",
                                           "file://",  "mailto:", "telnet://", "news:",  "nntp://",
                                           "tmox://",  "zerodedu://", "doors://"};
    const std::string s = Bytes(text);
    for (const char* p : prefixes) {
        const std::string prefix(p);
        if (s.size() >= prefix.size() && RichTextScan::AsciiEqualNoCase(s.data(), prefix.data(), prefix.size())) {
            return true;
        }
    }
    return false;
}

void EnsureUrlHasProtocol(CZQString& text) {
    if (!UrlHasProtocol(text)) text.Insert("http://", 0);
}

void EnsureUrlHasHTTPSProtocol(CZQString& text) {
    if (!UrlHasProtocol(text)) text.Insert("https://", 0);
}

}  // namespace UrlUtils
