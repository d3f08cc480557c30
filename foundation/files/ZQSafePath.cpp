#include "foundation/files/ZQSafePath.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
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

namespace {

// The components of a link's target, in order (empty ones dropped).
std::deque<std::string> TargetComponents(const std::string& target) {
    std::deque<std::string> parts;
    size_t pos = 0;
    while (pos <= target.size()) {
        size_t end = target.find('/', pos);
        if (end == std::string::npos) end = target.size();
        if (end > pos) parts.push_back(target.substr(pos, end - pos));
        pos = end + 1;
    }
    return parts;
}

bool Refuse(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

}  // namespace

bool ZQLinkLeadsInside(const std::string& root, const std::string& linkPath, const std::string& target,
                       std::string* why) {
    if (target.empty() || target.find('\0') != std::string::npos)
        return Refuse(why, "the link's target is empty or holds a NUL character");
    if (target[0] == '/') return Refuse(why, "the link's target is an absolute path");
    // Cheap first: a target that leaves lexically leaves.
    if (!ZQLinkTargetStaysInside(root, linkPath, target)) return Refuse(why, "it leads outside the working folder");
    const std::vector<std::string> base = Components(root);
    std::vector<std::string> here = Components(linkPath);
    const std::string own = here.back();
    here.pop_back();
    // The folders below root the walk is in, each a real folder on disk, with
    // the text (0 the new link's, then one per link followed) whose name
    // entered it.
    std::vector<std::string> real(here.begin() + static_cast<std::ptrdiff_t>(base.size()), here.end());
    std::vector<int> enteredBy(real.size(), -1);
    const std::vector<std::string> ownFolder = real;
    std::string top = root[0] == '/' ? "" : ".";
    for (const std::string& c : base) top += "/" + c;
    auto pathOf = [&](const std::string& name) {
        std::string path = top;
        for (const std::string& c : real) path += "/" + c;
        return path + "/" + name;
    };
    // The texts being walked, innermost last: a link's target is walked
    // from the folder it stands in (the walk's folder when it is met).
    struct Text {
        std::deque<std::string> rest;
        size_t from;  // how deep the walk was when it began
        int id;
    };
    std::vector<Text> texts{{TargetComponents(target), real.size(), 0}};
    bool unknown = false;  // a name on the way is no folder on disk (yet)
    int followed = 1;      // the new link itself
    while (!texts.empty()) {
        Text& text = texts.back();
        if (text.rest.empty()) {
            texts.pop_back();
            continue;
        }
        const std::string c = text.rest.front();
        text.rest.pop_front();
        if (c == ".") continue;
        if (c == "..") {
            if (unknown) return Refuse(why, "its \"..\" follows a name that is not a folder yet");
            if (real.empty()) return Refuse(why, "it leads outside the working folder");
            // A ".." leaves a folder the same text entered, or one the walk
            // was in when the text began (a link's own folder and above);
            // never one a link led to, whose target may change.
            if (real.size() > text.from && enteredBy.back() != text.id)
                return Refuse(why, "its \"..\" goes back through a link, whose target may change");
            real.pop_back();
            enteredBy.pop_back();
            if (text.from > real.size()) text.from = real.size();
            continue;
        }
        if (unknown) continue;
        std::string next;
        if (real == ownFolder && c == own) {
            // The new link itself, once it is there.
            next = target;
        } else {
            struct stat st;
            const std::string path = pathOf(c);
            if (::lstat(path.c_str(), &st) != 0) {
                if (errno != ENOENT && errno != ENOTDIR)
                    return Refuse(why, "a name on its way cannot be looked at (" + std::string(std::strerror(errno)) +
                                           ")");
                unknown = true;
                continue;
            }
            if (S_ISDIR(st.st_mode)) {
                real.push_back(c);
                enteredBy.push_back(text.id);
                continue;
            }
            if (!S_ISLNK(st.st_mode)) {
                unknown = true;  // a file: nothing goes on below it
                continue;
            }
            char buf[PATH_MAX];
            const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
            if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return Refuse(why, "a link on its way cannot be read");
            next.assign(buf, static_cast<size_t>(n));
            if (next[0] == '/') return Refuse(why, "a link on its way leads to an absolute path");
        }
        if (++followed > kZQMostLinksFollowed) return Refuse(why, "its links form a loop");
        texts.push_back({TargetComponents(next), real.size(), followed});
    }
    return true;
}
