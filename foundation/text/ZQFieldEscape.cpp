#include "foundation/text/ZQFieldEscape.h"

#include <cstring>
#include <string>

namespace {

bool IsSeparator(char c, const char* separators) { return c != '\0' && std::strchr(separators, c) != nullptr; }

CZQString FromBytes(const std::string& bytes) {
    CZQString out;
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<unsigned int>(bytes.size()));
    return out;
}

}  // namespace

CZQString ZQEscapeFieldText(const CZQString& text, const char* separators) {
    const char* p = text.GetSafeStringPtr();
    const unsigned int n = text.GetLength();
    std::string out;
    out.reserve(n);
    size_t run = 0;
    for (unsigned int i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == '\\') {
            ++run;
            continue;
        }
        if (IsSeparator(c, separators)) out.append(2 * run + 1, '\\');
        else out.append(run, '\\');
        run = 0;
        out += c;
    }
    out.append(2 * run, '\\');
    return FromBytes(out);
}

CZQString ZQUnescapeFieldText(const CZQString& field, const char* separators) {
    const char* p = field.GetSafeStringPtr();
    const unsigned int n = field.GetLength();
    std::string out;
    out.reserve(n);
    size_t run = 0;
    for (unsigned int i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == '\\') {
            ++run;
            continue;
        }
        if (IsSeparator(c, separators) && run % 2 == 1) out.append((run - 1) / 2, '\\');
        else out.append(run, '\\');
        run = 0;
        out += c;
    }
    out.append(run % 2 == 0 ? run / 2 : run, '\\');
    return FromBytes(out);
}

bool ZQFindFieldEnd(const CZQString& text, unsigned int start, char separator, unsigned int* pos) {
    const char* p = text.GetSafeStringPtr();
    const unsigned int n = text.GetLength();
    unsigned int run = 0;
    for (unsigned int i = start; i < n; ++i) {
        const char c = p[i];
        if (c == '\\') {
            ++run;
            continue;
        }
        if (c == separator && run % 2 == 0) {
            if (pos) *pos = i;
            return true;
        }
        run = 0;
    }
    return false;
}
