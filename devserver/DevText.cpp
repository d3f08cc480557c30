/*
 * Converts between the library's strings and UTF-8 std::string by explicit length, so embedded
 * zero bytes survive. It also resolves data-file escapes and turns seconds into date-times.
 */
#include "devserver/DevText.h"

#include <cctype>
#include <cstdlib>
#include <ctime>

std::string DevText(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

CZQString DevStr(const std::string& s) {
    CZQString out;
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(s.data()), static_cast<unsigned>(s.size()));
    return out;
}

std::string DevUnescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        if (c == 'n') {
            out += '\n';
        } else if (c == 'r') {
            out += '\r';
        } else if (c == 't') {
            out += '\t';
        } else if (c == 'x' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            // Reads the two checked digits as one byte: \x41 gives "A". With fewer than two hex
            // digits the last branch applies, so \x4 at the end gives "x4".
            out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {
// Taken as the program starts, before the seed is read.
const int64_t gStarted = static_cast<int64_t>(std::time(nullptr));
}  // namespace

int64_t DevStartSeconds() { return gStarted; }

CVRDateTime DevTimeOf(int64_t seconds) {
    CVRDateTime t;
    t.SetDateTimeFromSeconds(static_cast<long>(seconds));
    return t;
}

