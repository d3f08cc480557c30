#include "foundation/files/ZQSafePath.h"

#include <strings.h>

#include <cstring>

#include "foundation/files/ZQPathHelpers.h"

const char* const kZQMetadataFileName = ".MyMOXServerInfo";

namespace {

bool IsSafeComponent(const char* p, size_t n) {
    if (n == 1 && p[0] == '.') return false;
    if (n == 2 && p[0] == '.' && p[1] == '.') return false;
    size_t reserved = std::strlen(kZQMetadataFileName);
    if (n == reserved && ::strncasecmp(p, kZQMetadataFileName, n) == 0) return false;
    return true;
}

}  // namespace

bool ZQIsSafeRelativeName(const char* bytes, size_t n, bool allowSubfolders) {
    if (!bytes || n == 0) return false;
    if (bytes[0] == '/') return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x20 || c == 0x7F) return false;  // NUL, line ends, other controls
        if (c == '/' && !allowSubfolders) return false;
    }
    size_t start = 0;
    while (start < n) {
        const char* slash = static_cast<const char*>(std::memchr(bytes + start, '/', n - start));
        size_t end = slash ? static_cast<size_t>(slash - bytes) : n;
        if (end > start && !IsSafeComponent(bytes + start, end - start)) return false;
        start = end + 1;
    }
    return true;
}

bool ZQIsSafeRelativeName(const CZQString& name, bool allowSubfolders) {
    return ZQIsSafeRelativeName(name.GetSafeStringPtr(), name.GetLength(), allowSubfolders);
}

bool ZQJoinInsideFolder(const CZQString& folder, const CZQString& relative, CZQString& out) {
    out = "";
    if (!ZQIsSafeRelativeName(relative, true)) return false;
    GetFullFilePathnameFromDirectoryAndFilename(folder, relative, out, '/');
    return true;
}
