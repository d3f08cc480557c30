// The check a link from the server passes before it is placed, against a
// small tree of real folders, files and links. Each input line makes one
// entry below the working folder W, as a listing would bring them in
// order: "D path" a folder, "F path" a file, "L path target" a link, placed
// (over a file or link, never over a folder) only when ZQLinkLeadsInside
// lets it through. After every placing, every link placed so far leads,
// as the kernel resolves it, inside W or nowhere: no chain of them reaches
// the folder beside W.
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/files/ZQSafePath.h"
#include "fuzz/FuzzTempFolder.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// A path below W of at most four components of one to three bytes of
// [a-d.], none of them "." or ".."; empty when the text is none.
std::string PathBelow(const std::string& text) {
    if (text.empty() || text.size() > 15 || text.front() == '/' || text.back() == '/') return std::string();
    size_t parts = 0, length = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '/') {
            const std::string part = text.substr(i - length, length);
            if (length == 0 || length > 3 || part == "." || part == ".." || ++parts > 4) return std::string();
            length = 0;
            continue;
        }
        if (!((text[i] >= 'a' && text[i] <= 'd') || text[i] == '.')) return std::string();
        ++length;
    }
    return text;
}

// The folders above path, made as real folders; false when something else
// is in the way.
bool MakeParents(const std::string& root, const std::string& path) {
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = root + "/" + path.substr(0, slash);
        struct stat st;
        if (::lstat(folder.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return false;
        } else if (::mkdir(folder.c_str(), 0755) != 0) {
            return false;
        }
    }
    return true;
}

int RemoveOne(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::string& top = fuzztmp::Folder("fuzz_link_chain");
    const std::string root = top + "/W", beside = top + "/beside";
    ::nftw(root.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
    ::mkdir(root.c_str(), 0755);
    ::mkdir(beside.c_str(), 0755);
    fuzztmp::WriteFile(beside + "/secret", "x");
    char real[PATH_MAX];
    Check(::realpath(root.c_str(), real) != nullptr);
    const std::string inside = real;
    std::vector<std::string> placed;
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    for (int count = 0; count < 32 && std::getline(lines, line); ++count) {
        if (line.size() < 3 || line[1] != ' ') continue;
        const size_t space = line.find(' ', 2);
        const std::string path = PathBelow(line.substr(2, line[0] == 'L' ? space - 2 : std::string::npos));
        if (path.empty() || !MakeParents(root, path)) continue;
        const std::string full = root + "/" + path;
        struct stat st;
        const bool there = ::lstat(full.c_str(), &st) == 0;
        if (line[0] == 'D') {
            if (!there) ::mkdir(full.c_str(), 0755);
        } else if (line[0] == 'F') {
            if (!there) fuzztmp::WriteFile(full, "a file\n");
        } else if (line[0] == 'L' && space != std::string::npos) {
            const std::string target = line.substr(space + 1);
            if ((there && S_ISDIR(st.st_mode)) || !ZQLinkLeadsInside(root, full, target)) continue;
            ::unlink(full.c_str());
            if (::symlink(target.c_str(), full.c_str()) != 0) continue;
            placed.push_back(full);
            for (const std::string& link : placed) {
                if (!::realpath(link.c_str(), real)) continue;  // leads nowhere (missing, a loop)
                const std::string at = real;
                Check(at == inside || at.compare(0, inside.size() + 1, inside + "/") == 0);
            }
        }
    }
    return 0;
}
