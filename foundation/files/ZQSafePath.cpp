#include "foundation/files/ZQSafePath.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/files/ZQPathHelpers.h"
#include "foundation/files/ZQTempJournal.h"

const char* const kZQMetadataFileName = ".MyMOXServerInfo";

namespace {

bool IsSafeComponent(const char* p, size_t n) {
    if (n == 1 && p[0] == '.') return false;
    if (n == 2 && p[0] == '.' && p[1] == '.') return false;
    if (p[0] != '.') return true;  // as the names the client keeps for itself begin
    // The metadata file and the journal of the client's temporary files.
    static const size_t metadata = std::strlen(kZQMetadataFileName);
    static const size_t journal = std::strlen(ZQTempJournal::kJournalName);
    if (n == metadata && ::strncasecmp(p, kZQMetadataFileName, n) == 0) return false;
    if (n == journal && ::strncasecmp(p, ZQTempJournal::kJournalName, n) == 0) return false;
    return true;
}

// The components of a path with "." dropped and ".." applied (".." above
// the start is dropped too).
std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos) end = path.size();
        std::string c = path.substr(pos, end - pos);
        if (c == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!c.empty() && c != ".") {
            parts.push_back(c);
        }
        pos = end + 1;
    }
    return parts;
}

}  // namespace

bool ZQIsSafeRelativeName(const char* bytes, size_t n, bool allowSubfolders) {
    if (!bytes || n == 0) return false;
    if (bytes[0] == '/') return false;
    // One pass: eight bytes at a time while none of them is a control byte
    // or a slash, else each byte, and each component where it ends.
    constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    auto anyBelow = [](uint64_t w, uint64_t n) { return ((w - kOnes * n) & ~w & kHighs) != 0; };
    size_t start = 0;
    for (size_t i = 0; i < n;) {
        if (n - i >= 8) {
            uint64_t w;
            std::memcpy(&w, bytes + i, 8);
            if (!anyBelow(w, 0x20) && !anyBelow(w ^ (kOnes * 0x7F), 1) && !anyBelow(w ^ (kOnes * '/'), 1)) {
                i += 8;
                continue;
            }
        }
        for (const size_t end = std::min(n, i + 8); i < end; ++i) {
            const unsigned char c = static_cast<unsigned char>(bytes[i]);
            if (c < 0x20 || c == 0x7F) return false;  // NUL, line ends, other controls
            if (c != '/') continue;
            if (!allowSubfolders) return false;
            if (i > start && !IsSafeComponent(bytes + start, i - start)) return false;
            start = i + 1;
        }
    }
    return n <= start || IsSafeComponent(bytes + start, n - start);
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

bool ZQLinkTargetStaysInside(const std::string& root, const std::string& linkPath, const std::string& target) {
    if (target.empty() || target[0] == '/' || target.find('\0') != std::string::npos) return false;
    std::vector<std::string> base = Components(root), here = Components(linkPath);
    if (here.empty()) return false;
    here.pop_back();  // the link's own name
    if (here.size() < base.size() || !std::equal(base.begin(), base.end(), here.begin())) return false;
    // Depth below root, then walk the target from the link's folder.
    size_t depth = here.size() - base.size();
    size_t pos = 0;
    while (pos <= target.size()) {
        size_t end = target.find('/', pos);
        if (end == std::string::npos) end = target.size();
        std::string c = target.substr(pos, end - pos);
        if (c == "..") {
            if (depth == 0) return false;
            --depth;
        } else if (!c.empty() && c != ".") {
            ++depth;
        }
        pos = end + 1;
    }
    return true;
}
