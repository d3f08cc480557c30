#include "integration/paths/ZazoHostText.h"

#include "integration/paths/ZazoFormattedStrings.h"

#include <clocale>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// The longest prefix of at most room bytes that ends on a character
// boundary of UTF-8 text.
size_t Utf8Cut(const char* bytes, size_t length, size_t room) {
    if (length <= room) return length;
    size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

// The same in the local multibyte encoding (stepping character by character).
size_t LocalCut(const char* bytes, size_t length, size_t room) {
    if (length <= room) return length;
    std::mbstate_t state{};
    size_t at = 0;
    while (at < length) {
        const size_t n = std::mbrlen(bytes + at, length - at, &state);
        const size_t step = (n == 0 || n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2)) ? 1 : n;
        if (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2)) state = std::mbstate_t{};
        if (at + step > room) break;
        at += step;
    }
    return at;
}

void Copy(const char* bytes, size_t length, char* buffer) {
    std::memcpy(buffer, bytes, length);
    buffer[length] = '\0';
}

}  // namespace

CZQString ZazoReadHostText(const char* text, bool& local) {
    if (!text) return CZQString("");
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    if (CZQString::IsLegalUTF8String(bytes, static_cast<unsigned int>(std::strlen(text))))
        return CZQString::fromUTF8(text);
    local = true;
    return CZQString::fromLocal8Bit(text);
}

std::string ZazoLocalHostText(const CZQString& text) {
    const char* converted = text.GetLocal8BitPtr();
    return converted ? converted : "";
}

void ZazoWriteHostText(const CZQString& text, char* buffer, bool local) {
    if (!buffer) return;
    if (!local) {
        ZazoWriteHostBytes(text.GetSafeStringPtr(), text.GetLength(), buffer, true);
        return;
    }
    const std::string bytes = ZazoLocalHostText(text);
    Copy(bytes.data(), LocalCut(bytes.data(), bytes.size(), kZazoHostBufferBytes - 1), buffer);
}

void ZazoWriteHostBytes(const char* bytes, size_t length, char* buffer, bool utf8) {
    if (!buffer) return;
    if (!bytes) length = 0;
    const size_t room = kZazoHostBufferBytes - 1;
    const size_t keep = utf8 ? Utf8Cut(bytes, length, room) : LocalCut(bytes, length, room);
    Copy(bytes ? bytes : "", keep, buffer);
}

bool ZazoDestructDeprecatedUsername(char* user, const char* text) {
    if (!user || !text || !*text) return false;
    const std::string s(text);
    const size_t open = s.find(g_cpszZazoUserTagOpen);
    const size_t from = open == std::string::npos ? open : open + std::strlen(g_cpszZazoUserTagOpen);
    const size_t close = from == std::string::npos ? from : s.find(g_cpszZazoUserTagClose, from);
    if (close == std::string::npos || close == from) {
        user[0] = '\0';
        return false;
    }
    const bool utf8 =
        CZQString::IsLegalUTF8String(reinterpret_cast<const unsigned char*>(text), static_cast<unsigned int>(s.size()));
    ZazoWriteHostBytes(s.data() + from, close - from, user, utf8);
    return true;
}
