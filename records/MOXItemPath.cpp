#include "records/MOXItemPath.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQPathHelpers.h"
#include "records/CMOXClientHiddenFile.h"

namespace {

std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

CZQString Z(const std::string& s) {
    CZQString out;
    ZQSetBytes(out, s.data(), s.size());
    return out;
}

std::string Slashed(std::string s) {
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

std::string WithoutTrailingSlashes(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// The folder above an absolute path ("/" for a top folder and for "/").
std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

std::string LastStepOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A real folder at the path (a link to one is a file of its own).
bool IsLocalFolder(const std::string& path) {
    struct stat st;
    return zq_lstat(Z(path), &st) == 0 && S_ISDIR(st.st_mode);
}

// The repository and branch of a local folder: its metadata file's, else
// (walkUp) the nearest folder above with one, joined with the folders between.
bool RepositoryOfFolder(const std::string& folder, bool walkUp, CZQString& repository, CZQString& branch) {
    std::string below;
    for (std::string at = folder;;) {
        CMOXClientHiddenFile meta(Z(at));
        CZQString found;
        if (meta.GetMOXBranchAndRepository(branch, found) && !found.IsEmpty()) {
            repository = Z(WithoutTrailingSlashes(Str(found)) + below);
            return true;
        }
        if (!walkUp || at == "/" || at.empty()) break;
        below = "/" + LastStepOf(at) + below;
        at = ParentOf(at);
    }
    repository = CZQString();
    branch = CZQString();
    return false;
}

// The item of an absolute, normalised local path (marked a folder when it
// ended with "/" or named "." or "..").
bool ResolveLocalPath(const std::string& full, bool markedFolder, bool walkUp, MOXResolvedItem& out) {
    const std::string path = WithoutTrailingSlashes(full);
    const bool folder = markedFolder || path == "/" || (!HasWildcard(LastStepOf(path)) && IsLocalFolder(path));
    const std::string holder = folder ? path : ParentOf(path);
    out.name = folder ? CZQString() : Z(LastStepOf(path));
    out.localFolder = Z(holder);
    return RepositoryOfFolder(holder, walkUp, out.repository, out.branch);
}

bool MarkedFolder(const std::string& item) {
    if (item.empty() || item.back() == '/') return true;
    const std::string last = LastStepOf(item);
    return last == "." || last == "..";
}

}  // namespace

bool MOXResolveItem(const CZQString& repositoryArg, const CZQString& itemArg, MOXResolvedItem& out) {
    out = MOXResolvedItem();
    const std::string item = Slashed(Str(itemArg));
    if (!repositoryArg.IsEmpty()) {
        // On the server: the steps are taken within the repository path.
        const std::string base = WithoutTrailingSlashes(Slashed(Str(repositoryArg)));
        std::string joined = ZQNormalizePath(base + "/" + item);
        if (joined.empty() || joined == "." || joined.compare(0, 2, "..") == 0) return false;
        // The first component of the repository path stays.
        const std::string root = base.substr(0, base.find('/'));
        if (joined.compare(0, root.size(), root) != 0 || (joined.size() > root.size() && joined[root.size()] != '/'))
            return false;
        joined = WithoutTrailingSlashes(joined);
        if (MarkedFolder(item) || joined == root) {
            out.repository = Z(joined);
        } else {
            const size_t slash = joined.rfind('/');
            out.repository = Z(joined.substr(0, slash));
            out.name = Z(joined.substr(slash + 1));
        }
        return true;
    }
    CZQString cwd;
    if (!zq_getcwd(cwd)) return false;
    // The current folder's metadata file names the repository the item is
    // relative to; a folder without one is no working folder.
    CZQString ownRepository, ownBranch;
    if (!RepositoryOfFolder(Str(cwd), false, ownRepository, ownBranch)) return false;
    // A leading "/" counts from the current folder too.
    size_t start = 0;
    while (start < item.size() && item[start] == '/') ++start;
    const std::string relative = item.substr(start);
    // A folder below it not got yet is the current folder's repository
    // joined with the folders between.
    return ResolveLocalPath(ZQNormalizePath(Str(cwd) + "/" + relative), MarkedFolder(relative), true, out);
}

bool MOXResolveLocalItem(const CZQString& localPath, MOXResolvedItem& out) {
    out = MOXResolvedItem();
    const std::string item = Slashed(Str(localPath));
    std::string full = item;
    if (item.empty() || item[0] != '/') {
        CZQString cwd;
        if (!zq_getcwd(cwd)) return false;
        full = Str(cwd) + "/" + item;
    }
    // Only the metadata file of the folder that holds the item counts.
    return ResolveLocalPath(ZQNormalizePath(full), MarkedFolder(item), false, out);
}
