/*
 * Takes path text apart, joins and normalizes it, and lists folders. The path helpers copy their
 * input into a std::string, edit the copy and write the result out last, so the out string may be
 * the same object as an input. They work on text alone, except the one for typed paths, which asks
 * for the working folder. Full-path listings recurse through one shared list and a stack of the
 * folders now open; the two bare-name listings share a single one-level scan.
 */
#include "foundation/files/ZQPathHelpers.h"

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/text/CZQStringInternal.h"

namespace {

const uint32_t kAppend = 0x7FFFFFFF;

std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

// The returned pointer belongs to out and lasts only until out is changed or destroyed.
const char* Set(CZQString& out, const std::string& s) {
    ZQSetBytes(out, s.data(), s.size());
    return out.GetSafeStringPtr();
}

bool IsSep(char c) { return c == '/' || c == '\\'; }

size_t LastSep(const std::string& s) { return s.find_last_of("/\\"); }

// Both kinds of separator go here, although the repository helpers then split at '/' only; text
// made of nothing but separators becomes empty.
std::string StripLeadingSeps(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && IsSep(s[i])) ++i;
    return s.substr(i);
}

bool IsDotOrDotDot(const char* n) { return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)); }

bool Append(CZQStringList& list, const std::string& s) {
    CZQString item;
    ZQSetBytes(item, s.data(), s.size());
    return list.AddStringToList(item, kAppend);
}

// active holds device and inode of the folders between the top and the current one, not of every
// folder seen. That cuts loops, yet a folder reachable by two separate branches is listed in both.
bool ListFolder(const std::string& path, CZQStringList& list, bool recurse, bool listFolders,
                std::vector<std::pair<dev_t, ino_t>>& active) {
    CZQString p;
    ZQSetBytes(p, path.data(), path.size());
    // A file given as the path is listed as itself, whatever listFolders says.
    if (zq_isfile(p, 'r')) return Append(list, path);
    if (listFolders && !Append(list, path)) return false;

    std::string folder = path;
    if (folder.empty() || folder.back() != '/') folder += '/';
    CZQString folderStr;
    ZQSetBytes(folderStr, folder.data(), folder.size());
    struct stat self;
    bool haveSelf = ::stat(folder.c_str(), &self) == 0;
    CZQString name;
    DIR* dir = zq_startscandir(folderStr, name);
    // A folder that cannot be opened counts as empty, so one unreadable folder does not end the
    // whole listing.
    if (!dir) return true;
    if (haveSelf) active.emplace_back(self.st_dev, self.st_ino);
    bool ok = true;
    do {
        const char* n = name.GetSafeStringPtr();
        // The first name came with the opening of the scan; continue in this do-while still runs
        // the condition, which fetches the next name.
        if (IsDotOrDotDot(n) || !*n) continue;
        std::string full = folder + std::string(n, name.GetLength());
        CZQString fullStr;
        ZQSetBytes(fullStr, full.data(), full.size());
        bool descend = false;
        struct stat st;
        // stat follows links, so a link is compared by the folder it leads to: in /a/b, a link to
        // /a matches the entry for /a and is added as a plain name.
        if (recurse && zq_isdir(fullStr, 'r') && ::stat(full.c_str(), &st) == 0) {
            descend = true;
            for (const auto& a : active)
                if (a.first == st.st_dev && a.second == st.st_ino) descend = false;
        }
        // The recursive call adds the sub-folder's own path, hence the fixed true: listFolders
        // decides only about the top folder.
        ok = descend ? ListFolder(full, list, true, true, active) : Append(list, full);
    } while (ok && zq_scandirnext(dir, name));
    // Popped before either return, so that folders beside this one are not taken for its
    // descendants.
    if (haveSelf) active.pop_back();
    if (!ok) {
        zq_scandirclose(dir);
        return false;
    }
    return zq_scandirclose(dir);
}

// Unlike the recursive listing, a folder that cannot be opened is a failure here. Names added
// before a later failure stay in the list.
bool ListByKind(const CZQString& folder, CZQStringList& list, bool wantFolders, const CZQString* suffix) {
    CZQString name;
    bool isDir = false;
    zq_scandirExtHandle* h = zq_startscandirExt(folder, name, isDir);
    if (!h) return false;
    std::string suf = suffix ? Str(*suffix) : std::string();
    bool ok = true;
    do {
        const char* n = name.GetSafeStringPtr();
        if (IsDotOrDotDot(n) || isDir != wantFolders) continue;
        std::string s(n, name.GetLength());
        // The size test comes first because the subtraction would wrap for a name shorter than the
        // suffix. The comparison is by bytes, so case matters.
        if (!suf.empty() && (s.size() < suf.size() || s.compare(s.size() - suf.size(), suf.size(), suf) != 0))
            continue;
        ok = Append(list, s);
    } while (ok && zq_scandirnextExt(h, name, isDir));
    bool closed = zq_scandircloseExt(h);
    return ok && closed;
}

}  // namespace

void ZQSetBytes(CZQString& out, const char* bytes, size_t n) {
    // With no bytes the pointer is not used, so it may be null.
    if (n == 0) {
        out = "";
        return;
    }
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(bytes), static_cast<unsigned int>(n));
}

void ZQSetLineBytes(CZQString& out, const char* bytes, size_t n) {
    using namespace czqstring_detail;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes);
    std::string text;
    if (n == 0 || IsLegalUTF8(p, n)) {
        text.assign(bytes, n);
    } else {
        bool windows = false;
        for (size_t i = 0; i < n && !windows; ++i) windows = CZQString::gbProbableWin1252Char[p[i]];
        if (windows)
            Windows1252ToUTF8(p, n, text);
        else
            Latin1ToUTF8(p, n, text);
    }
    // The counted constructor keeps every byte of legal UTF-8.
    out = CZQString(text.data(), CheckedLength(text.size()));
}

// "/a/b/c.txt" gives "/a/b/" with '/' and "/a/b" with 0. Text without a separator is kept whole as
// the folder: "c" gives "c/". With 0, "/c" gives an empty string.
const char* GetDirectoryFromFullFilePathname(const CZQString& path, CZQString& folder, char sep) {
    std::string s = Str(path);
    if (s.empty()) return Set(folder, s);
    size_t last = LastSep(s);
    if (last != std::string::npos) s.resize(last + 1);
    if (sep != 0) {
        if (!IsSep(s.back())) s += sep;
    } else if (IsSep(s.back())) {
        s.pop_back();
    }
    return Set(folder, s);
}

const char* GetFilenameFromFullFilePathname(const CZQString& path, CZQString& name) {
    std::string s = Str(path);
    size_t last = LastSep(s);
    if (last != std::string::npos) s = s.substr(last + 1);
    return Set(name, s);
}

const char* GetFullFilePathnameFromDirectoryAndFilename(const CZQString& folder, const CZQString& name,
                                                        CZQString& path, char sep) {
    std::string d = Str(folder);
    std::string n = Str(name);
    // No separator is put before the name here, as that would turn a relative name into an
    // absolute path.
    if (d.empty()) return Set(path, n);
    if (sep == 0) sep = '/';
    else if (sep == '\\' && d.find('/') != std::string::npos) sep = '/';
    std::string r = d;
    // A separator is added only when neither side has one, and an empty name still gets it: "a"
    // and "" give "a/". When both sides have one, both stay.
    if (d.back() != sep && (n.empty() || n[0] != sep)) r += sep;
    r += n;
    return Set(path, r);
}

bool GetFullPathFromAnyPathInput(const CZQString& input, CZQString& fullPath, bool* isItem) {
    std::string in = Str(input);
    bool contents = false;
    // The star counts only right after a separator, so "a*" remains an ordinary name.
    if (in.size() >= 2 && in.back() == '*' && IsSep(in[in.size() - 2])) {
        while (!in.empty() && in.back() == '*') in.pop_back();
        contents = true;
    }
    bool star = Str(input) == "*";
    if (!in.empty() && in[0] == '/') {
        Set(fullPath, in);
    } else {
        CZQString cwd;
        if (!zq_getcwd(cwd)) return false;
        if (in == "." || in == "*") {
            fullPath = cwd;
        } else {
            CZQString rel;
            ZQSetBytes(rel, in.data(), in.size());
            GetFullFilePathnameFromDirectoryAndFilename(cwd, rel, fullPath, 0);
        }
    }
    std::string full = ZQNormalizePath(Str(fullPath));
    // A full path that named a folder's contents keeps its trailing separator.
    if (contents && !full.empty() && full.back() != '/') full += '/';
    Set(fullPath, full);
    if (isItem) *isItem = !(contents || star);
    return true;
}

// "/a/./b//../c/" collects a and b, drops b at "..", adds c and returns "/a/c/".
std::string ZQNormalizePath(const std::string& path) {
    const bool absolute = !path.empty() && path[0] == '/';
    const bool trailing = path.size() > 1 && path.back() == '/';
    std::vector<std::string> steps;
    size_t at = 0;
    // The bound includes the size itself: after a trailing '/' one last empty step is read and
    // skipped, and at then passes the end.
    while (at <= path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        const std::string step = path.substr(at, end - at);
        at = end + 1;
        if (step.empty() || step == ".") continue;
        if (step == "..") {
            // A kept ".." must not be cancelled by the next one, so "../../x" stays as it is; in
            // "/../a" there is nothing to drop and the result is "/a".
            if (!steps.empty() && steps.back() != "..") steps.pop_back();
            else if (!absolute) steps.push_back(step);
            continue;
        }
        steps.push_back(step);
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < steps.size(); ++i) {
        if (i) out += '/';
        out += steps[i];
    }
    // When every step cancels out, "a/.." becomes "." so that it still names a folder; only empty
    // input gives empty output.
    if (out.empty()) return absolute ? "/" : (path.empty() ? std::string() : std::string("."));
    if (trailing && out.back() != '/') out += '/';
    return out;
}

// "/repo/a/b" gives "repo"; without a further slash the whole name is the root.
const char* GetRootFromRepoPath(const CZQString& repoPath, CZQString& root) {
    std::string s = StripLeadingSeps(Str(repoPath));
    size_t slash = s.find('/');
    if (slash != std::string::npos) s.resize(slash);
    return Set(root, s);
}

// "/repo/a/b" gives "repo/a/" or, without keepSlash, "repo/a". The leading slash is gone either
// way, and a single name has an empty parent.
const char* GetPathFromFullRepoPath(const CZQString& repoPath, CZQString& parent, bool keepSlash) {
    std::string s = StripLeadingSeps(Str(repoPath));
    size_t slash = s.rfind('/');
    if (slash == std::string::npos) s.clear();
    else s.resize(keepSlash ? slash + 1 : slash);
    return Set(parent, s);
}

const char* GetFilenameFromFullRepoPath(const CZQString& repoPath, CZQString& name) {
    std::string s = Str(repoPath);
    size_t slash = s.rfind('/');
    if (slash != std::string::npos) s = s.substr(slash + 1);
    return Set(name, s);
}

bool GetFileAndDirectoryListFromPath(const CZQString& path, CZQStringList& list, bool recurse, bool listFolders) {
    // The stack starts empty for each listing and is balanced by the recursion.
    std::vector<std::pair<dev_t, ino_t>> active;
    return ListFolder(Str(path), list, recurse, listFolders, active);
}

bool GetFileListForDirectory(const CZQString& folder, CZQStringList& list, const CZQString* suffix) {
    if (zq_isfile(folder, 'r')) return false;
    return ListByKind(folder, list, false, suffix);
}

// Uses the same scan as the file listing with the flag reversed, so an entry's kind puts it in one
// or the other.
bool GetDirListForDirectory(const CZQString& folder, CZQStringList& list) {
    return ListByKind(folder, list, true, nullptr);
}
