#include "integration/webeditor/ZazoHFSPaths.h"

#include <cstdlib>
#include <cstring>

#include "foundation/text/CZQString.h"

namespace {

std::string BootVolumeName() {
    const char* name = std::getenv("TMOX_BOOT_VOLUME_NAME");
    return name && *name ? std::string(name) : std::string("Macintosh HD");
}

// The slot's text as UTF-8: legal UTF-8 as it is, anything else read as the
// 8-bit text of the host.
std::string SlotText(const char* slot, size_t length) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(slot);
    if (CZQString::IsLegalUTF8String(bytes, static_cast<unsigned int>(length))) return std::string(slot, length);
    const CZQString text = CZQString::fromLatin1(slot, static_cast<unsigned int>(length));
    return std::string(text.GetSafeStringPtr(), text.GetLength());
}

}  // namespace

bool ZazoHFSToPosix(const std::string& hfs, std::string& posix) {
    const size_t colon = hfs.find(':');
    if (hfs.empty() || colon == std::string::npos || colon == 0) return false;
    const std::string volume = hfs.substr(0, colon);
    std::string rest = hfs.substr(colon + 1);
    // A trailing ":" marks a folder; the path itself has none.
    while (!rest.empty() && rest.back() == ':') rest.pop_back();
    // In the colon form "." and ".." are names like any other; as POSIX
    // components they would step elsewhere, so such a path is not converted.
    for (size_t start = 0;;) {
        const size_t end = start == 0 ? colon : hfs.find(':', start);
        const std::string name = hfs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (name == "." || name == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::string out;
    if (volume != BootVolumeName()) {
        out = "/Volumes/";
        for (char c : volume) out += c == '/' ? ':' : c;
    }
    out += '/';
    for (char c : rest) out += c == ':' ? '/' : (c == '/' ? ':' : c);
    if (out.size() > 1 && out.back() == '/') out.pop_back();
    posix = out;
    return true;
}

void ConvertHFSPathToPosixPath(const char* source, char* destination, int count, int slotBytes) {
    if (count <= 0 || !source || !destination || slotBytes <= 0) return;
    for (int i = 0; i < count; ++i) {
        const char* slot = source + static_cast<size_t>(i) * slotBytes;
        char* target = destination + static_cast<size_t>(i) * slotBytes;
        const size_t length = strnlen(slot, static_cast<size_t>(slotBytes));
        std::string posix;
        if (!ZazoHFSToPosix(SlotText(slot, length), posix)) posix.assign(slot, length);
        size_t n = posix.size();
        if (n > static_cast<size_t>(slotBytes - 1)) {
            n = static_cast<size_t>(slotBytes - 1);
            while (n > 0 && (static_cast<unsigned char>(posix[n]) & 0xC0) == 0x80) --n;
        }
        std::memcpy(target, posix.data(), n);
        target[n] = '\0';
    }
}
