#include "comms/MOXPathUtils.h"

#include <sys/stat.h>

#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"

namespace MOXPathUtils {

std::string Std(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

CZQString Z(const std::string& s) { return CZQString::fromUTF8(s.c_str()); }

CZQString TrimSlashes(const CZQString& in) {
    std::string s = Std(in);
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return Z(s);
}

bool Exists(const CZQString& path) {
    struct stat st;
    return ::lstat(Std(path).c_str(), &st) == 0;
}

CZQString FolderOf(const CZQString& path) {
    const std::string text = Std(path);
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos) return Z(".");
    return Z(slash ? text.substr(0, slash) : "/");
}

uint32_t LocalFileCRC(const CZQString& path) {
    if (zq_issymlink(path)) return 0;
    CZQFile file(path);
    if (!file.Open(CZQFile::kOpenReadOnly)) return 0;
    const uint32_t crc = file.GetCRC32(false, nullptr, nullptr);
    file.Close();
    return crc;
}

}  // namespace MOXPathUtils
