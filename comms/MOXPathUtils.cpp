/*
 * Converts between the two string classes, trims and splits paths, checks name lengths against the
 * system's limits and reads file checksums. The path tests work on raw bytes, so lengths are bytes
 * and not characters. Std keeps a NUL inside a string while Z ends at it, so a round trip through
 * both can shorten the text.
 */
#include "comms/MOXPathUtils.h"

#include <limits.h>
#include <sys/stat.h>

#include <cstring>
#include <string_view>

#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/text/ZQShownName.h"

namespace MOXPathUtils {

std::string Std(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

CZQString Z(const std::string& s) { return CZQString::fromUTF8(s.c_str()); }

std::string Printable(const std::string& name) {
    const size_t shown = name.size() > 255 ? 255 : name.size();
    std::string out = ZQShownName(name.data(), shown);
    // A name of 300 bytes shows its first 255 and then "... (300 bytes)".
    if (shown < name.size()) out += "... (" + std::to_string(name.size()) + " bytes)";
    return out;
}

bool FitsAsName(const std::string& component) { return FitsAsName(component.size()); }

bool FitsAsName(size_t componentLength) { return componentLength != 0 && componentLength <= NAME_MAX; }

bool FitsAsPath(const std::string& path) { return FitsAsPath(path.data(), path.size()); }

bool FitsAsPath(const char* bytes, size_t size) {
    const std::string_view path(bytes, size);
    // PATH_MAX counts the closing NUL, so a path of exactly that length is already too long.
    if (path.size() >= PATH_MAX) return false;
    size_t start = 0;
    // For "a/b" the pieces are bytes 0 to 1 and 2 to 3, then start is 4 and the loop ends. Empty
    // pieces, as in "a//b" or after a last slash, pass.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end - start > NAME_MAX) return false;
        start = end + 1;
    }
    return true;
}

CZQString TrimSlashes(const CZQString& in) {
    const char* const bytes = in.GetSafeStringPtr();
    size_t keep = in.GetLength();
    while (keep > 1 && (bytes[keep - 1] == '/' || bytes[keep - 1] == '\\')) --keep;
    // Up to a NUL, as a string made from the bytes ends there.
    return CZQString::fromUTF8(bytes, static_cast<unsigned int>(keep));
}

void TrimSlashesInPlace(std::string& s) {
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    // The cut comes after the trimming, so a slash just before a NUL stays, as in TrimSlashes.
    s.resize(::strnlen(s.data(), s.size()));
}

bool Exists(const CZQString& path) {
    struct stat st;
    return ::lstat(Std(path).c_str(), &st) == 0;
}

CZQString FolderOf(const CZQString& path) {
    const std::string text = Std(path);
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos) return Z(".");
    // "/a" has its slash at 0 and gives "/", where the substring would be empty; "/a/b" gives
    // "/a".
    return Z(slash ? text.substr(0, slash) : "/");
}

uint32_t LocalFileCRC(const CZQString& path) {
    // Links come first because stat and Open below would follow them to the target.
    if (zq_issymlink(path)) {
        uint32_t text = 0;
        return zq_symlinkcrc(path, text) ? text : 0;
    }
    // Only a regular file is read: opening a FIFO would wait for a writer.
    struct stat st;
    if (::stat(Std(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    CZQFile file(path);
    if (!file.Open(CZQFile::kOpenReadOnly)) return 0;
    const uint32_t crc = file.GetCRC32(false, nullptr, nullptr);
    file.Close();
    return crc;
}

}  // namespace MOXPathUtils
