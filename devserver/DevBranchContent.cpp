// The branches' own content: a branch that is not a mainline sees its
// parent's files (up to the mainline) except those it holds versions of its
// own; check-ins, promotes and copies into a branch write such versions. A
// removal in a branch marks its own line removed: the branch then sees no
// file of that path, its parents' included, until a restore.
#include <algorithm>
#include <ctime>
#include <memory>
#include <string>

#include "devserver/DevRepository.h"

namespace {

using F = std::string (*)(const std::string&);
const F Fold = DevRepository::Fold;
constexpr int kMaxDepth = DevRepository::kMaxBranchDepth;
std::string NextOf(const std::string& v) { return DevRepository::NextVersionAfter(v); }

}  // namespace

// The caller holds m_lock. A parent named in m_branchParents wins; otherwise the branch hangs
// directly below the mainline kept in m_branches. Empty names, mainlines and unknown branches give
// an empty string, which is what ends the upward walks of the other methods.
std::string DevRepository::BranchParentOfLocked(const std::string& branch) const {
    const std::string f = Fold(branch);
    if (f.empty() || m_mainlines.count(f)) return std::string();
    auto named = m_branchParents.find(f);
    if (named != m_branchParents.end()) return named->second;
    auto it = m_branches.find(f);
    if (it == m_branches.end()) return std::string();
    // m_branches holds the folded mainline name. The repository's own path is preferred, and the
    // folded name is only the fallback when no such repository is held.
    auto root = m_repos.find(it->second);
    return root != m_repos.end() ? root->second->path : it->second;
}

std::string DevRepository::BranchParentOf(const std::string& branch) const {
    // m_lock is a plain std::mutex, which a thread may not lock twice. Methods that already hold
    // it must therefore call the Locked form and not this one.
    std::lock_guard<std::mutex> guard(m_lock);
    return BranchParentOfLocked(branch);
}

// Walks from the branch up to the mainline, and the first level that says something about the path
// decides. With dev below rel below a mainline and versions held only in rel, dev has no line, so
// the walk steps up and gives rel's last version. The caller holds m_lock. On false, out, type and
// archiveId keep the caller's values, which callers use for their defaults; type and archiveId may
// be null.
bool DevRepository::BranchViewLocked(const std::string& branchIn, const std::string& fullPath, DevFileVersion& out,
                                     int32_t* type, uint32_t* archiveId) const {
    std::string branch = branchIn;
    // The limit also ends the walk if the named parents ever form a circle; a path not settled
    // within kMaxDepth levels counts as not seen.
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        const std::string f = Fold(branch);
        // An empty branch name means the mainline, whose files are not kept in m_branchLines.
        if (f.empty() || m_mainlines.count(f)) {
            const DevFile* file = FindFile(fullPath);
            if (!file || file->removed || file->versions.empty()) return false;
            out = file->versions.back();
            if (type) *type = file->type;
            if (archiveId) *archiveId = file->archiveId;
            return true;
        }
        auto lines = m_branchLines.find(f);
        if (lines != m_branchLines.end()) {
            auto line = lines->second.find(Fold(fullPath));
            // This test has to come before the one for versions: a removed line keeps its
            // versions, and would otherwise still show the last of them.
            if (line != lines->second.end() && line->second.removed) return false;
            // A line that is neither removed nor holds a version decides nothing, and the walk
            // goes on to the parent.
            if (line != lines->second.end() && !line->second.versions.empty()) {
                out = line->second.versions.back();
                if (type) *type = line->second.type;
                if (archiveId) *archiveId = line->second.archiveId;
                return true;
            }
        }
        branch = BranchParentOfLocked(branch);
        if (branch.empty()) return false;
    }
    return false;
}

bool DevRepository::IsRemovedLocked(const std::string& fullPath) const {
    const DevFile* file = FindFile(fullPath);
    return file && file->removed;
}

bool DevRepository::IsFileRemoved(const std::string& branch, const std::string& fullPath) const {
    {
        // The inner block gives the lock back before BranchRemovedFile takes it again; one lock
        // around both would block the thread on itself.
        std::lock_guard<std::mutex> guard(m_lock);
        if (IsRemovedLocked(fullPath)) return true;
    }
    DevFile file;
    DevFileVersion version;
    return BranchRemovedFile(branch, fullPath, file, version);
}

// The pointer is static and so shared by all repository objects, which is why the directive
// function gets the repository as a parameter.
void DevRepository::InstallBranchDirectives() { s_branchDirective = &DevRepository::ApplyBranchDirectiveLocked; }

// Carries out one directive and gives false with a text in error when it cannot. For childbranch,
// first is the new branch and second its parent; for the others, first is the branch and second a
// path. A command that is none of the three tested names is handled as branchfile at the end. The
// caller holds the lock, as nothing in here takes it.
bool DevRepository::ApplyBranchDirectiveLocked(DevRepository& repo, const std::string& cmd, const std::string& first,
                                               const std::string& second, const std::string& text,
                                               std::string& error) {
    if (cmd == "childbranch") {
        const std::string parent = Fold(second);
        auto it = repo.m_branches.find(parent);
        // A parent that is a mainline gives its own name, any other the mainline stored for it. In
        // a chain of child branches every entry so names the same mainline, and a parent has to be
        // declared before its children.
        const std::string mainline =
            repo.m_mainlines.count(parent) ? parent : it != repo.m_branches.end() ? it->second : "";
        // The comma sets the error text first and then returns false; the status methods below
        // return their code with a text in the same way.
        if (mainline.empty()) return error = "childbranch: no branch " + second, false;
        repo.m_branches[Fold(first)] = mainline;
        repo.m_branchSpelling[Fold(first)] = first;
        repo.m_branchParents[Fold(first)] = second;
        return true;
    }
    auto it = repo.m_branches.find(Fold(first));
    // The branch must be known, must not be a mainline itself, and must belong to the mainline
    // that the path lies in.
    if (it == repo.m_branches.end() || repo.m_mainlines.count(Fold(first)) ||
        Fold(repo.MainlineOf(second)) != it->second)
        return error = cmd + ": " + first + " is no branch of the mainline of " + second, false;
    if (cmd == "branchexclude") {
        // The branch's template leaves the repository out.
        if (repo.m_repos.find(Fold(second)) == repo.m_repos.end())
            return error = "branchexclude: no repository " + second, false;
        repo.m_branchTemplates[Fold(first)].excluded.push_back(second);
        return true;
    }
    if (cmd == "branchkeep") {
        // A later version of the parent leaves the branch's file as it was,
        // until a rebase brings it.
        DevFileVersion seen;
        int32_t type = 2;
        uint32_t archiveId = 0;
        if (!repo.BranchViewLocked(first, second, seen, &type, &archiveId))
            return error = "branchkeep: " + first + " sees no file " + second, false;
        // The lookup makes the line if there is none, so an empty version list tells a fresh line
        // from one the branch already holds. It comes after the view check, so a path the branch
        // does not see leaves no line behind.
        BranchLine& line = repo.m_branchLines[Fold(first)][Fold(second)];
        if (!line.versions.empty()) return error = "branchkeep: " + first + " holds " + second + " already", false;
        line.fullPath = second;
        line.type = type;
        line.archiveId = archiveId;
        line.baseRecord = seen.recordId;
        // The version seen now becomes the line's own last version. From here on BranchViewLocked
        // stops at this line, and later versions of the parent stay hidden.
        line.versions.push_back(seen);
        return true;
    }
    // The path needs a repository and a name after the last slash: "a.txt" and "src/" are both
    // refused, and "src/a.txt" passes if the repository src exists.
    const size_t slash = second.rfind('/');
    if (slash == std::string::npos || slash + 1 == second.size() ||
        repo.m_repos.find(Fold(second.substr(0, slash))) == repo.m_repos.end())
        return error = "branchfile: no repository for " + second, false;
    DevFileVersion from, seen;
    from.bytes = std::make_shared<const std::string>(text);
    int32_t type = 2;
    uint32_t archiveId = 0;
    // The result is ignored on purpose: for a path the branch does not see, type and archiveId
    // keep their defaults, and the 0 makes WriteBranchVersion give out a new archive id.
    repo.BranchViewLocked(first, second, seen, &type, &archiveId);
    DevFileVersion made;
    if (!repo.WriteBranchVersion(first, second, from, type, archiveId, BranchMoveAsk(), made))
        return error = "branchfile: cannot write " + second, false;
    return true;
}

// Gives a copy of what this one branch holds, without a look at its parents, and also when the
// line is marked removed. An empty list means that the branch has no versions of its own.
std::vector<DevFileVersion> DevRepository::BranchOwnVersions(const std::string& branch,
                                                            const std::string& fullPath) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto lines = m_branchLines.find(Fold(branch));
    if (lines == m_branchLines.end()) return {};
    auto line = lines->second.find(Fold(fullPath));
    return line == lines->second.end() ? std::vector<DevFileVersion>() : line->second.versions;
}

bool DevRepository::BranchView(const std::string& branch, const std::string& fullPath, DevFileVersion& out) const {
    std::lock_guard<std::mutex> guard(m_lock);
    return BranchViewLocked(branch, fullPath, out);
}

bool DevRepository::BranchRemovedFile(const std::string& branch, const std::string& fullPath, DevFile& file,
                                      DevFileVersion& out) const {
    std::lock_guard<std::mutex> guard(m_lock);
    return BranchRemovedFileLocked(branch, fullPath, file, out);
}

// Finds the nearest branch line that decides about the path and succeeds only if that line is a
// removal. It then fills file and out from the line's last version. The walk ends before the
// mainline, so a file removed there gives false here. The caller holds m_lock.
bool DevRepository::BranchRemovedFileLocked(const std::string& branchIn, const std::string& fullPath, DevFile& file,
                                            DevFileVersion& out) const {
    std::string branch = branchIn;
    for (int depth = 0; depth < kMaxDepth && IsOwnLineBranchLocked(branch); ++depth) {
        auto lines = m_branchLines.find(Fold(branch));
        if (lines != m_branchLines.end()) {
            auto found = lines->second.find(Fold(fullPath));
            if (found != lines->second.end() && (found->second.removed || !found->second.versions.empty())) {
                const BranchLine& line = found->second;
                // A live line nearer to the branch ends the search, so a removal further up does
                // not count against it.
                if (!line.removed || line.versions.empty()) return false;
                // Without a slash rfind gives npos, and npos + 1 is 0, so the whole path becomes
                // the name.
                file.name = line.fullPath.substr(line.fullPath.rfind('/') + 1);
                file.type = line.type;
                file.archiveId = line.archiveId;
                file.removed = true;
                out = line.versions.back();
                return true;
            }
        }
        branch = BranchParentOfLocked(branch);
    }
    return false;
}

bool DevRepository::IsRepositoryPath(const std::string& path) const {
    std::lock_guard<std::mutex> guard(m_lock);
    // Removed repositories count as well, so that removing or restoring one goes to the
    // repository-wide methods and is not taken for a file in a branch.
    return m_repos.count(Fold(path)) || m_removedRepos.count(Fold(path));
}

uint8_t DevRepository::RemoveItemIn(const std::string& branch, const std::string& repoIn, const std::string& name,
                                    bool destroy, bool force, std::string& text) {
    std::string repoPath = repoIn;
    while (repoPath.size() > 1 && repoPath.back() == '/') repoPath.pop_back();
    // Repositories have no lines of their own: they go in every branch.
    if (!IsOwnLineBranch(branch) || name.empty() || name == "/" || IsRepositoryPath(repoPath + "/" + name))
        return RemoveItem(repoIn, name, destroy, force, text);
    // Taken only now, because IsOwnLineBranch and IsRepositoryPath above lock the same mutex
    // themselves.
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_repos.count(Fold(repoPath))) return text = "Repository not found: " + repoPath, 1;
    const std::string fullPath = repoPath + "/" + name;
    const std::string f = Fold(branch);
    auto lines = m_branchLines.find(f);
    if (lines != m_branchLines.end()) {
        // This has to be looked at before the view below. BranchViewLocked gives false for a
        // removed file, so the answer would be 6 instead of 37, and a removed file could no longer
        // be destroyed.
        auto found = lines->second.find(Fold(fullPath));
        if (found != lines->second.end() && found->second.removed) {
            // A removed file can still be destroyed.
            if (!destroy || found->second.destroyed) return text = "The file is removed already: " + fullPath, 37;
            // Destroying only sets the flag; the line and its versions stay, so the parent's file
            // does not come back into view. RestoreItemIn refuses such a line.
            found->second.destroyed = true;
            return 0;
        }
    }
    DevFileVersion seen;
    int32_t type = 2;
    uint32_t archiveId = 0;
    if (!BranchViewLocked(branch, fullPath, seen, &type, &archiveId))
        return text = "File or repository not found: " + fullPath, 6;
    std::string key;
    // Without a key from CheckoutKey the folded branch and path are joined, as in "dev|src/a.txt".
    if (!CheckoutKey(branch, fullPath, key)) key = f + "|" + Fold(fullPath);
    auto held = m_checkouts.find(key);
    // An entry with nothing in it does not count as a checkout. A real one refuses the removal
    // with status 70 and an empty text.
    if (held != m_checkouts.end() && !held->second.empty()) return text = "", 70;
    // The line is made only after all refusals, so a refused removal changes nothing.
    BranchLine& line = m_branchLines[f][Fold(fullPath)];
    if (line.versions.empty()) {
        // The branch had the parent's file: its line starts at that version.
        line.fullPath = fullPath;
        line.type = type;
        line.archiveId = archiveId ? archiveId : m_nextId++;
        line.baseRecord = seen.recordId;
        // The removed line needs at least one version: BranchRemovedFileLocked reports no removal
        // without one, and a restore shows this version again.
        line.versions.push_back(seen);
    }
    line.removed = true;
    line.destroyed = destroy;
    line.changed = true;
    return 0;
}

// Takes back a removal that this branch itself made, by clearing the flag; the versions were kept,
// so the last one is seen again. A removal made in a parent branch has no removed line here, so
// asking from the child gives status 6 and leaves the parent alone.
uint8_t DevRepository::RestoreItemIn(const std::string& branch, const std::string& repoIn, const std::string& name,
                                     bool recursive, std::string& text) {
    std::string repoPath = repoIn;
    while (repoPath.size() > 1 && repoPath.back() == '/') repoPath.pop_back();
    if (!IsOwnLineBranch(branch) || name.empty() || name == "/" || IsRepositoryPath(repoPath + "/" + name))
        return RestoreItem(repoIn, name, recursive, text);
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string fullPath = repoPath + "/" + name;
    BranchLine* line = nullptr;
    auto lines = m_branchLines.find(Fold(branch));
    if (lines != m_branchLines.end()) {
        auto found = lines->second.find(Fold(fullPath));
        if (found != lines->second.end()) line = &found->second;
    }
    // Nothing to restore: status 66 tells that the branch sees the file, status 6 that it does
    // not.
    if (!line || !line->removed) {
        DevFileVersion seen;
        if (BranchViewLocked(branch, fullPath, seen)) return text = "", 66;
        return text = "File or repository not found: " + fullPath, 6;
    }
    if (line->destroyed) return text = "File or repository not found: " + fullPath, 6;
    line->removed = false;
    return 0;
}

// Adds one version to the mainline's file or to the branch's own line and gives it back in made.
// The caller holds m_lock and has checked the branch name, since an unknown one would simply get a
// line. The mainline route can fail on the path; the branch route always succeeds.
bool DevRepository::WriteBranchVersion(const std::string& branch, const std::string& fullPath,
                                       const DevFileVersion& from, int32_t type, uint32_t archiveId,
                                       const BranchMoveAsk& ask, DevFileVersion& made) {
    // The reset comes before from is read, so made and from must be different objects or the
    // content would be lost.
    made = DevFileVersion();
    // The content is shared and not copied, which works because the string is const. Missing
    // content becomes an empty string, so no version made here has a null pointer.
    made.bytes = from.bytes ? from.bytes : std::make_shared<const std::string>();
    made.checkin = static_cast<int64_t>(std::time(nullptr));
    made.user = ask.user;
    made.comment = ask.comment;
    const std::string f = Fold(branch);
    // An empty name means whichever mainline the path lies in; callers pass it when they write
    // outside any branch.
    if (f.empty() || m_mainlines.count(f)) {
        if (DevFile* file = FindFile(fullPath)) {
            if (file->versions.empty()) return false;
            // An existing file keeps its type and archive id, and the given ones are not used.
            made.version = NextOf(file->versions.back().version);
            made.recordId = m_nextId++;
            file->versions.push_back(made);
            return true;
        }
        const size_t slash = fullPath.rfind('/');
        if (slash == std::string::npos || slash == 0 || slash + 1 == fullPath.size()) return false;
        const std::string repoPath = fullPath.substr(0, slash);
        // A named mainline must be the one the path lies in. An empty name skips this test, but
        // the next line still asks for some mainline.
        if (Fold(MainlineOf(repoPath)) != f && !f.empty()) return false;
        if (MainlineOf(repoPath).empty()) return false;
        DevRepo* repo = EnsureRepo(repoPath);
        DevFile file;
        file.name = fullPath.substr(slash + 1);
        file.type = type;
        file.archiveId = archiveId ? archiveId : m_nextId++;
        made.version = "1";
        made.recordId = m_nextId++;
        file.versions.push_back(made);
        repo->files.push_back(std::move(file));
        return true;
    }
    DevFileVersion seen;
    // seesOne is kept because the first version of a line depends on what the branch saw before
    // it.
    const bool seesOne = BranchViewLocked(branch, fullPath, seen);
    BranchLine& line = m_branchLines[f][Fold(fullPath)];
    if (line.versions.empty()) {
        line.fullPath = fullPath;
        line.type = type;
        line.archiveId = archiveId ? archiveId : m_nextId++;
        // Record id 0 marks a line that did not start from a parent's version.
        line.baseRecord = seesOne ? seen.recordId : 0;
        // If the branch saw version 5 of the parent, its first own version is 5.1. A file it did
        // not see starts at 1. Later versions follow the line's last one through NextOf.
        made.version = seesOne ? seen.version + ".1" : "1";
    } else {
        made.version = NextOf(line.versions.back().version);
    }
    made.recordId = m_nextId++;
    line.changed = true;
    line.versions.push_back(made);
    return true;
}

// Writes only into a known branch that is not a mainline. Status 45 means the branch is none of
// these or the path lies in another mainline; status 6 means the repository is missing.
uint8_t DevRepository::BranchCheckin(const std::string& branch, const std::string& fullPath,
                                     const std::string& bytes, const std::string& user,
                                     const std::string& comment) {
    std::lock_guard<std::mutex> guard(m_lock);
    const std::string f = Fold(branch);
    auto it = m_branches.find(f);
    if (f.empty() || it == m_branches.end() || m_mainlines.count(f)) return 45;
    if (Fold(MainlineOf(fullPath)) != it->second) return 45;
    DevFileVersion from, seen;
    from.bytes = std::make_shared<const std::string>(bytes);
    int32_t type = 2;
    uint32_t archiveId = 0;
    // The result does not matter: a file the branch sees passes on its type and archive id, and a
    // new one keeps the defaults set above.
    BranchViewLocked(branch, fullPath, seen, &type, &archiveId);
    const size_t slash = fullPath.rfind('/');
    if (slash == std::string::npos || m_repos.find(Fold(fullPath.substr(0, slash))) == m_repos.end()) return 6;
    BranchMoveAsk ask;
    ask.user = user;
    ask.comment = comment;
    DevFileVersion made;
    return WriteBranchVersion(branch, fullPath, from, type, archiveId, ask, made) ? 0 : 6;
}


// Gives the newest check-in time among the last versions in the branch, its parents and the whole
// mainline, or 0 when there are none. A change in a parent so counts for each branch below it,
// even if the branch holds its own version of that file.
int64_t DevRepository::BranchChangeTime(const std::string& branchIn) const {
    std::lock_guard<std::mutex> guard(m_lock);
    int64_t latest = 0;
    auto take = [&latest](const DevFileVersion& v) { latest = std::max(latest, v.checkin); };
    std::string branch = branchIn;
    for (int depth = 0; depth < kMaxDepth && !branch.empty(); ++depth) {
        const std::string f = Fold(branch);
        if (m_mainlines.count(f)) {
            auto files = [&take](const DevRepo& repo) {
                for (const DevFile& file : repo.files)
                    if (!file.versions.empty()) take(file.versions.back());
            };
            if (auto root = m_repos.find(f); root != m_repos.end()) files(*root->second);
            // The slash keeps neighbours out: for the mainline "main" the range holds "main/src"
            // but not "main2". All such keys stand together in the sorted map, so the loop can
            // stop at the first one that does not match.
            const std::string below = f + "/";
            for (auto it = m_repos.lower_bound(below);
                 it != m_repos.end() && it->first.compare(0, below.size(), below) == 0; ++it)
                files(*it->second);
            break;
        }
        auto lines = m_branchLines.find(f);
        if (lines != m_branchLines.end())
            for (const auto& line : lines->second)
                if (!line.second.versions.empty()) take(line.second.versions.back());
        branch = BranchParentOfLocked(branch);
    }
    return latest;
}

bool DevRepository::IsOwnLineBranchLocked(const std::string& branch) const {
    const std::string f = Fold(branch);
    // An unknown name gives false just as a mainline does, so callers treat it the mainline way.
    return !f.empty() && !m_mainlines.count(f) && m_branches.count(f);
}

bool DevRepository::IsOwnLineBranch(const std::string& branch) const {
    std::lock_guard<std::mutex> guard(m_lock);
    return IsOwnLineBranchLocked(branch);
}

// Without a version this gives what the branch sees; with one it looks through the lines from the
// branch upward and then asks FindVersion. The name, type and archive id come from the place where
// the version was found.
bool DevRepository::FindBranchVersion(const std::string& branch, const std::string& fullPath,
                                      const std::string& version, DevFile& file, DevFileVersion& out) const {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (IsOwnLineBranchLocked(branch)) {
            const size_t slash = fullPath.rfind('/');
            if (slash == std::string::npos) return false;
            file.name = fullPath.substr(slash + 1);
            // No fallback here: a file removed in the branch gives false, although the mainline
            // may still have it.
            if (version.empty()) return BranchViewLocked(branch, fullPath, out, &file.type, &file.archiveId);
            // A named version: the branch's own lines first, up to the mainline.
            std::string b = branch;
            // The removed flag is not tested, so versions of a removed line can still be fetched
            // by number. From a child of rel, 5.1 held in rel is found on the second round.
            for (int depth = 0; depth < kMaxDepth && IsOwnLineBranchLocked(b); ++depth) {
                auto lines = m_branchLines.find(Fold(b));
                if (lines != m_branchLines.end()) {
                    auto line = lines->second.find(Fold(fullPath));
                    if (line != lines->second.end())
                        for (const DevFileVersion& v : line->second.versions)
                            if (v.version == version) {
                                file.name = line->second.fullPath.substr(line->second.fullPath.rfind('/') + 1);
                                file.type = line->second.type;
                                file.archiveId = line->second.archiveId;
                                out = v;
                                return true;
                            }
                }
                b = BranchParentOfLocked(b);
            }
        }
    }
    return FindVersion(fullPath, version, file, out);
}

// Lists the files directly in the repository that the mainline has no entry for, each with the one
// version the branch sees. Results come sorted by folded name. With withRemoved, files removed in
// the branch are listed too, marked as removed.
std::vector<DevFile> DevRepository::BranchOnlyFiles(const std::string& branch, const std::string& repoPath,
                                                    bool withRemoved) const {
    std::lock_guard<std::mutex> guard(m_lock);
    std::map<std::string, DevFile> found;  // folded name -> file
    const std::string prefix = Fold(repoPath) + "/";
    std::string b = branch;
    for (int depth = 0; depth < kMaxDepth && IsOwnLineBranchLocked(b); ++depth) {
        auto lines = m_branchLines.find(Fold(b));
        if (lines != m_branchLines.end()) {
            for (auto it = lines->second.lower_bound(prefix);
                 it != lines->second.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
                const std::string rest = it->first.substr(prefix.size());
                // Skips files in deeper repositories, names already found nearer to the branch,
                // and paths for which the mainline holds a file; the last two would give
                // duplicates.
                if (rest.find('/') != std::string::npos || found.count(rest) || FindFile(it->second.fullPath)) continue;
                DevFile f;
                // Takes the name in its own spelling from the end of the full path:
                // "Main/Src/Foo.TXT" with the folded rest "foo.txt" gives "Foo.TXT". This relies
                // on folding not changing the length.
                f.name = it->second.fullPath.substr(it->second.fullPath.size() - rest.size());
                f.type = it->second.type;
                f.archiveId = it->second.archiveId;
                DevFileVersion seen;
                // The view starts at the branch asked for and not at b, so a file added in a
                // parent but removed in the branch is left out. In the second test
                // BranchRemovedFileLocked also fills f and sets its removed mark.
                if (!BranchViewLocked(branch, it->second.fullPath, seen) &&
                    !(withRemoved && BranchRemovedFileLocked(branch, it->second.fullPath, f, seen)))
                    continue;
                f.versions.push_back(seen);
                found.emplace(rest, std::move(f));
            }
        }
        b = BranchParentOfLocked(b);
    }
    std::vector<DevFile> out;
    for (auto& entry : found) out.push_back(std::move(entry.second));
    return out;
}

// Moves the lines and the template to the new name and replaces what was stored there. The tables
// of branches and parents are not touched here.
void DevRepository::RenameBranchContent(const std::string& oldName, const std::string& newName) {
    std::lock_guard<std::mutex> guard(m_lock);
    // A change of case alone keeps the same folded key, so there is nothing to move.
    if (Fold(oldName) == Fold(newName)) return;
    auto lines = m_branchLines.find(Fold(oldName));
    if (lines != m_branchLines.end()) {
        // Moved out first, because the erase destroys the entry that lines points to.
        auto moved = std::move(lines->second);
        m_branchLines.erase(lines);
        m_branchLines[Fold(newName)] = std::move(moved);
    }
    auto t = m_branchTemplates.find(Fold(oldName));
    if (t != m_branchTemplates.end()) {
        BranchTemplateData data = t->second;
        m_branchTemplates.erase(t);
        m_branchTemplates[Fold(newName)] = data;
    }
}

// Drops versions, removals and the template of this branch only; lines of branches below it stay.
void DevRepository::DropBranchContent(const std::string& branch) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_branchLines.erase(Fold(branch));
    m_branchTemplates.erase(Fold(branch));
}

void DevRepository::SetBranchTemplate(const std::string& branch, const BranchTemplateData& data) {
    std::lock_guard<std::mutex> guard(m_lock);
    // A template without entries is stored as none, so GetBranchTemplate then gives false.
    if (data.included.empty() && data.excluded.empty())
        m_branchTemplates.erase(Fold(branch));
    else
        m_branchTemplates[Fold(branch)] = data;
}

bool DevRepository::GetBranchTemplate(const std::string& branch, BranchTemplateData& out) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_branchTemplates.find(Fold(branch));
    if (it == m_branchTemplates.end()) return false;
    out = it->second;
    return true;
}

namespace {

// Whether the folded path is p or lies below it.
bool AtOrBelow(const std::string& path, const std::string& p) {
    // The slash test keeps "main/srcx" from counting as below "main/src". Both paths must be
    // folded already, as the comparison is exact.
    return path == p || (path.size() > p.size() && path.compare(0, p.size(), p) == 0 && path[p.size()] == '/');
}

}  // namespace

// Exclusions come first and win over inclusions. Without a template nothing is left out, and
// without inclusions everything not excluded stays. Only the branch's own template is asked, not
// those of its parents.
bool DevRepository::IsExcludedInBranch(const std::string& branch, const std::string& repoPath) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_branchTemplates.find(Fold(branch));
    if (it == m_branchTemplates.end()) return false;
    const std::string path = Fold(repoPath);
    for (const std::string& e : it->second.excluded)
        if (AtOrBelow(path, Fold(e))) return true;
    if (it->second.included.empty()) return false;
    // With "main/src/ui" included, "main/src" and "main/src/ui/icons" stay, while "main/doc" is
    // left out.
    for (const std::string& i : it->second.included)
        // A parent of an included repository stays, to reach it.
        if (AtOrBelow(path, Fold(i)) || AtOrBelow(Fold(i), path)) return false;
    return true;
}

// Writes content as the next version or as a new file and gives the version's name back. Status 1
// means a path without a repository or a name, status 6 a missing repository or a failed write.
uint8_t DevRepository::WriteFileVersion(const std::string& branch, const std::string& fullPath,
                                        const std::string& bytes, int32_t type, const std::string& user,
                                        const std::string& comment, std::string& version) {
    const size_t slash = fullPath.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == fullPath.size()) return 1;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_repos.find(Fold(fullPath.substr(0, slash))) == m_repos.end()) return 6;
        DevFile* file = FindFile(fullPath);
        const bool ownLine = IsOwnLineBranchLocked(branch);
        // A branch takes this way even for a new file, as its line can start from nothing. On the
        // mainline only a file that already has versions does; a new one is left to AddNewFile.
        if (ownLine || (file && !file->versions.empty())) {
            DevFileVersion from, seen, made;
            from.bytes = std::make_shared<const std::string>(bytes);
            int32_t seenType = type;
            uint32_t archiveId = file ? file->archiveId : 0;
            // A file that is already seen keeps its type, and the type given by the caller counts
            // only for a new one.
            if (BranchViewLocked(branch, fullPath, seen, &seenType, &archiveId)) type = seenType;
            BranchMoveAsk by;
            by.user = user;
            by.comment = comment;
            // Anything but a known branch is passed as an empty name, which makes
            // WriteBranchVersion write to the mainline of the path.
            if (!WriteBranchVersion(ownLine ? branch : std::string(), fullPath, from, type, archiveId, by, made))
                return 6;
            version = made.version;
            return 0;
        }
    }
    return AddNewFile(fullPath.substr(0, slash), fullPath.substr(slash + 1), type, bytes, user, comment, 0,
                      &version);
}
