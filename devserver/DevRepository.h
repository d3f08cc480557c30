// The development server's version-control content: mainlines and branches,
// their repositories, files with versions and their bytes, labels and the
// users' working-directory mappings. Filled from a seed file and shared by
// all connection threads behind one lock.
//
// Seed file: one directive a line; blank lines and lines starting with "#"
// are skipped. TEXT is the rest of the line with the escapes \n \r \t \\ \xHH.
//   mainline NAME [ID]                 a mainline (its root repository NAME)
//   repo PATH                          a repository (parents are created)
//   file PATH TYPE VERSION SECONDS TEXT
//                                      a version of the file PATH (repository
//                                      part first); TYPE a number or text,
//                                      binary, symlink, utf8; SECONDS the
//                                      check-in time (0 = now)
//   rawfile REPO NAME TYPE VERSION SECONDS TEXT
//                                      the same with a name taken as it is
//                                      (for tests of hostile names)
//   remove PATH                        marks the file removed
//   removerepo PATH                    marks the repository removed
//   gen REPO PREFIX COUNT SIZE         COUNT text files PREFIX0.txt... of SIZE bytes
//   big REPO NAME SIZE                 one binary file of SIZE bytes
//   label NAME PATH VERSION            puts a label on a file version
//   legacylabel NAME PATH VERSION      puts a legacy label on a file version
//   branch NAME MAINLINE               a branch of a mainline (sharing its content)
//   workdir USER BRANCH REPO FOLDER    a user's working directory mapping,
//                                      which the repositories below inherit
//   workdirtop USER BRANCH REPO FOLDER the same for the repository alone
//   allow checkin-without-checkout     a check-in of a file that the user has
//                                      not checked out is taken
//   checkout USER BRANCH PATH MODE FOLDER
//                                      USER has the file PATH checked out in
//                                      the branch to FOLDER; MODE exclusive
//                                      or shared (the latest version)
//   childbranch NAME PARENT            a branch whose parent is the branch PARENT
//   branchfile BRANCH PATH TEXT        a version of the file PATH in the
//                                      branch's own line (see BranchParentOf)
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <functional>
#include <unordered_map>
#include <string>
#include <vector>

class DevServer;
class CMOXFileListObj;
class CZQRequestFileTransferResponse;
// Registers the file-list and get-file handlers (bundles included).
void RegisterFileHandlers(DevServer& server);

// An append-only list whose elements never move: one writer (holding the
// repository lock) appends while other threads read or iterate without the
// lock. An element is complete before the size that shows it is published;
// elements are not changed once shown. Chunks double in size, so an index
// needs no table that could be reallocated under a reader.
template <typename T>
class DevAppendList {
public:
    DevAppendList() = default;
    DevAppendList(const DevAppendList& other) { *this = other; }
    DevAppendList(DevAppendList&& other) noexcept { *this = std::move(other); }
    DevAppendList& operator=(const DevAppendList& other) {
        if (this == &other) return *this;
        Clear();
        for (const T& v : other) push_back(v);
        return *this;
    }
    DevAppendList& operator=(DevAppendList&& other) noexcept {
        if (this == &other) return *this;
        Clear();
        for (size_t i = 0; i < kChunks; ++i) m_chunks[i] = std::move(other.m_chunks[i]);
        m_size.store(other.m_size.load(std::memory_order_acquire), std::memory_order_release);
        other.m_size.store(0, std::memory_order_release);
        return *this;
    }

    size_t size() const { return m_size.load(std::memory_order_acquire); }
    bool empty() const { return size() == 0; }
    const T& operator[](size_t i) const { return Slot(i); }
    T& operator[](size_t i) { return Slot(i); }
    const T& front() const { return Slot(0); }
    const T& back() const { return Slot(size() - 1); }
    T& back() { return Slot(size() - 1); }

    void push_back(T value) {
        const size_t i = m_size.load(std::memory_order_relaxed);
        size_t chunk, offset;
        Locate(i, chunk, offset);
        if (!m_chunks[chunk]) m_chunks[chunk].reset(new T[kFirst << chunk]);
        m_chunks[chunk][offset] = std::move(value);
        m_size.store(i + 1, std::memory_order_release);
    }

    // Walks the chunks in order: no index arithmetic per step.
    template <typename L, typename V>
    class Iter {
    public:
        Iter(L* list, size_t i) : m_list(list), m_i(i) { Locate(i, m_chunk, m_offset); }
        V& operator*() const { return m_list->m_chunks[m_chunk][m_offset]; }
        V* operator->() const { return &m_list->m_chunks[m_chunk][m_offset]; }
        Iter& operator++() {
            ++m_i;
            if (++m_offset == (kFirst << m_chunk)) {
                ++m_chunk;
                m_offset = 0;
            }
            return *this;
        }
        bool operator!=(const Iter& o) const { return m_i != o.m_i; }
        bool operator==(const Iter& o) const { return m_i == o.m_i; }

    private:
        L* m_list;
        size_t m_i;
        size_t m_chunk, m_offset;
    };
    using iterator = Iter<DevAppendList, T>;
    using const_iterator = Iter<const DevAppendList, const T>;
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, size()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

private:
    static constexpr size_t kFirst = 16;
    static constexpr size_t kChunks = 40;
    // Chunk c starts at kFirst * (2^c - 1), so i + kFirst lies in
    // [kFirst << c, kFirst << (c + 1)).
    static void Locate(size_t i, size_t& chunk, size_t& offset) {
        static_assert((kFirst & (kFirst - 1)) == 0, "kFirst is a power of two");
        const size_t biased = i + kFirst;
        const unsigned top = 63u - static_cast<unsigned>(__builtin_clzll(static_cast<unsigned long long>(biased)));
        chunk = top - static_cast<unsigned>(__builtin_ctzll(kFirst));
        offset = biased - (kFirst << chunk);
    }
    const T& Slot(size_t i) const {
        size_t chunk, offset;
        Locate(i, chunk, offset);
        return m_chunks[chunk][offset];
    }
    T& Slot(size_t i) {
        size_t chunk, offset;
        Locate(i, chunk, offset);
        return m_chunks[chunk][offset];
    }
    void Clear() {
        for (auto& c : m_chunks) c.reset();
        m_size.store(0, std::memory_order_release);
    }

    std::unique_ptr<T[]> m_chunks[kChunks];
    std::atomic<size_t> m_size{0};
};

struct DevFileVersion {
    std::string version;
    std::shared_ptr<const std::string> bytes;  // stored with LF line ends for text
    int64_t checkin = 0;                       // seconds since 1970, UTC
    int64_t modified = -1;                     // the file's time when it was checked in; -1: the check-in's
    uint32_t recordId = 0;
    std::string user;     // who checked it in (empty for seeded versions)
    std::string comment;  // its check-in comment
    int64_t Modified() const { return modified >= 0 ? modified : checkin; }
};

// Files and versions are appended while other threads read them (see
// DevAppendList); a shown version never changes.
struct DevFile {
    std::string name;
    int32_t type = 2;
    uint32_t archiveId = 0;
    bool removed = false;
    // The name label and timestamp listings give as the file's earlier one.
    std::string historicName;
    // Put in place by a share: another file of its archive is the share's
    // base.
    bool shareCopy = false;
    DevAppendList<DevFileVersion> versions;
    // The seed's labels and legacy labels (label -> version); the label
    // model (DevLabels.h) takes them in and answers every label query.
    std::map<std::string, std::string> labels;
    std::map<std::string, std::string> legacyLabels;
};

struct DevRepo {
    std::string path;
    uint32_t id = 0;
    bool removed = false;  // listed removed, in listings that include removed entries
    DevAppendList<DevFile> files;  // in insertion order
    std::vector<std::string> emptyLegacyLabels;  // legacy labels of the mainline applied to no file
    const DevFile* Find(const std::string& name) const;
    // The index in files of the first file of a folded name, or npos: in a
    // repository of more than kSearchedInOrder files by a hash of the names,
    // kept up as files are appended; a name the hash does not hold (or holds
    // for a file renamed since) is looked for in order.
    // Without a match in the index every name is compared (a name renamed
    // in place leaves the index behind); with indexOnly the index answers
    // alone (while a seed is read, when no name changes).
    size_t IndexOf(const std::string& foldedName, bool indexOnly = false) const;
    static constexpr size_t kSearchedInOrder = 32;

private:
    // A hash of our own: the standard one for strings makes a small map
    // (a repository of twenty files) search its names one by one.
    struct NameHash {
        size_t operator()(const std::string& name) const { return std::hash<std::string>()(name); }
    };
    mutable std::mutex m_indexLock;
    mutable std::unordered_map<std::string, size_t, NameHash> m_index;
    mutable size_t m_indexed = 0;
};

// One user's check-out of a file in a branch.
struct DevCheckout {
    std::string user;      // as the user logged on
    std::string folder;    // the working directory the file was checked out to
    std::string version;   // the version checked out
    std::string computer;  // the computer it was checked out from (may be empty)
    std::string comment;   // the check-out's comment, as sent
    bool exclusive = false;
    int64_t when = 0;  // seconds since 1970, UTC
};

// A user's pending changelist and the files it holds actions for.
struct DevChangelist {
    uint32_t id = 0;
    std::string name, mainline, branch, user, computer;
    std::vector<std::string> files;  // full paths (repository + "/" + name)
};

// A repository's code review settings: its parent's, or its own modes
// (1 enable, 2 disable, 3 require).
struct DevReviewSettings {
    bool inherit = true;
    int32_t onCheckin = 1;
    int32_t onAdd = 1;
};

// What a file-list question selects.
struct DevSelect {
    std::string label;
    std::string labelledVersion;  // the version the label puts on the file at hand (DevLabelledVersion)
    int64_t timestamp = -1;  // -1: latest
};

class DevRepository {
public:
    static DevRepository& Instance();

    // Reads a seed file; false with a message naming the line.
    bool LoadSeed(const std::string& path, std::string& error);
    // One seed directive; a word where a number is wanted refuses the line,
    // naming it.
    bool Apply(const std::string& line, std::string& error);

    // The mainline that a path starts with (ignoring case), or empty.
    std::string MainlineOf(const std::string& path) const;
    std::string MainlineId(const std::string& mainline) const;
    // The mainlines in the order they were first seeded, spelled as their
    // root repositories are.
    std::vector<std::string> Mainlines() const;
    // Whether branch names the mainline or one of its branches.
    bool IsBranchOf(const std::string& branch, const std::string& mainline) const;
    // A branch's name as it was given when the branch was made or renamed
    // (names compare ignoring case); the name as given for anything else.
    std::string BranchSpelling(const std::string& branch) const;

    // The repository at path and, when recursive, those below it, in path
    // order; empty when the repository is unknown. Repositories live as long
    // as the process.
    std::vector<const DevRepo*> Repos(const std::string& path, bool recursive) const;
    // The repositories directly below the one at path, in path order.
    std::vector<const DevRepo*> ChildRepos(const std::string& path) const;
    // Whether a repository has one below it (one lookup, whatever the tree's depth).
    bool HasChildRepos(const std::string& path) const;

    // The version of a file that the selection picks; null when none.
    static const DevFileVersion* Pick(const DevFile& file, const DevSelect& select);
    // The file and version at a full path (repository + "/" + name); an empty
    // version is the latest. False when there is none.
    bool FindVersion(const std::string& fullPath, const std::string& version, DevFile& file,
                     DevFileVersion& out) const;

    // ---- changes made by clients (under the lock; readers of Repos() see
    // a new file or version only once it is complete) ----
    // Creates a repository (and its parents) inside a mainline: 0, 1 when
    // no mainline holds the path or a part of it is empty, 2 when it exists
    // already.
    uint8_t CreateRepo(const std::string& path);
    // Adds a file with its first version "1" to an existing repository: 0, 6
    // when the repository is unknown, 2 when a file of that name (ignoring
    // case) exists, 7 when it exists removed (restoreRemoved: it comes back
    // with the bytes as its next version), 1 for an empty name or one
    // holding "/". when 0 is now. checkOnly answers the same and adds nothing.
    uint8_t AddNewFile(const std::string& repoPath, const std::string& name, int32_t type,
                       const std::string& bytes, const std::string& user, const std::string& comment,
                       int64_t when, std::string* version = nullptr, bool checkOnly = false,
                       bool restoreRemoved = false);

    // What a check-in asks for.
    struct CheckinAsk {
        std::string user;
        std::string branch;    // empty: the file's mainline
        std::string fullPath;  // repository + "/" + name
        std::string bytes;     // the new content (LF line ends for text)
        std::string comment;
        bool keepCheckedOut = false;
        bool updateIfUnchanged = false;  // a new version even when the bytes are the same
        bool withoutCheckout = false;    // the server lets a file in that is not checked out
        int64_t when = 0;                // 0: now
        bool checkOnly = false;          // answer as the check-in would, changing nothing
    };
    struct CheckinResult {
        std::string version;  // the new version; empty when none was made
        uint32_t recordId = 0;
        uint32_t archiveId = 0;
        int32_t type = 2;
    };
    // Checks a new version in: 0, 6 (no such file), 53 (not checked out by
    // the user, unless withoutCheckout or the seed allows it), 54 (another
    // user holds it exclusively). Unchanged bytes make no version unless
    // updateIfUnchanged. The user's check-out ends unless kept.
    uint8_t Checkin(const CheckinAsk& ask, CheckinResult& result);
    // Whether the seed allows check-ins of files that are not checked out.
    bool CheckinWithoutCheckout() const;
    // Whether the seed put a label or legacy label on any file (only the
    // seed fills DevFile::labels and legacyLabels).
    bool HasSeedLabels() const;
    // The computer the clients run on, as the seed names it; empty: this
    // host's name.
    std::string ClientComputer() const;

    // Working directories are kept per user, branch and repository (names
    // compared ignoring case).
    // The user's working directory of a repository in the branch, as the
    // server resolves it: the repository's own mapping; for a mapping with
    // an empty folder, its parent's working directory with the repository's
    // name below it; for a repository without a mapping, that of the nearest
    // mapped repository above it with the rest of the path below it, when
    // that mapping is recursive (its children inherit it); else empty.
    std::string WorkingDir(const std::string& user, const std::string& branch, const std::string& repo) const;
    // The computer a seeded mapping was given; empty for every other one.
    std::string WorkingDirComputer(const std::string& user, const std::string& branch, const std::string& repo) const;
    // The repository's own mapping (replacing one it has): a folder, or an
    // empty one to follow the parent; recursive when the repositories below
    // inherit it.
    void SetWorkingDir(const std::string& user, const std::string& branch, const std::string& repo,
                       const std::string& folder, bool recursive = true);
    // Whether the repository's working directory comes from its parent: it
    // has one (WorkingDir) without an own mapping to a folder of its own.
    bool IsWorkingDirInherited(const std::string& user, const std::string& branch, const std::string& repo) const;
    // Whether the repository's own mapping is recursive; false without one.
    bool IsWorkingDirRecursive(const std::string& user, const std::string& branch, const std::string& repo) const;
    // The repository's own working directory, or the nearest mapped parent's
    // folder with the rest of the path below it; empty when none.
    std::string InheritedWorkingDir(const std::string& user, const std::string& branch, const std::string& repo) const;
    // False when none was set.
    bool RemoveWorkingDir(const std::string& user, const std::string& branch, const std::string& repo);
    struct WorkDir {
        std::string branch, repo, folder;  // folder empty: the mapping follows its parent
        std::string computer;              // a seeded mapping's computer; empty: every computer
        bool recursive = true;             // the repositories below inherit it
    };
    // The user's mappings that name a folder (not the repositories that
    // follow their parent or inherit a mapping), in branch and repository
    // order.
    std::vector<WorkDir> WorkingDirs(const std::string& user) const;

    // ---- check-outs, per branch and file (the empty branch is the file's
    // mainline; names compare ignoring case) ----
    // Checks the file out for user: 0, or 6 (no such file), 52 (the user has
    // it checked out already), 54 (another user holds it exclusively), 93
    // (exclusive asked while another user has it checked out). holder, when
    // given, receives the user whose check-out refused it (54 and 93).
    uint8_t Checkout(const std::string& user, const std::string& branch, const std::string& fullPath,
                     const DevCheckout& checkout, std::string* holder = nullptr);
    // Ends user's check-out: 0, 6 (no such file) or 53 (not checked out by
    // user).
    uint8_t Uncheckout(const std::string& user, const std::string& branch, const std::string& fullPath);
    // The check-outs of a file, oldest first.
    std::vector<DevCheckout> Checkouts(const std::string& branch, const std::string& fullPath) const;

    // What a file list asks about check-outs: with checkedOutOnly only files
    // checked out by user ("*": by anyone; empty: by the asking user when
    // ownWhenNoUser, else by anyone).
    struct CheckoutFilter {
        bool checkedOutOnly = false;
        std::string user;
        bool ownWhenNoUser = false;
    };
    // Shows a file row's check-out state to the asking user: the check-out
    // flags, and the asking user's own check-out (else the oldest) in the
    // check-out fields; the user's own check-out to another folder than the
    // working directory also as the row's check-out working directory.
    // False when the filter leaves the file out.
    bool DescribeCheckouts(const std::string& branch, const std::string& fullPath,
                           const std::string& askingUser, const std::string& workingDir,
                           const CheckoutFilter& filter, CMOXFileListObj& row) const;
    // Whether a file of the repository at repoPath (or below it) may be
    // checked out in the branch: false only when none is, so a listing asks
    // about each file's check-outs only in folders where this is true.
    bool MayHaveCheckoutsIn(const std::string& branch, const std::string& repoPath) const;

    // ---- pending changelists (names, mainlines and paths ignoring case) ----
    // The user's pending changelists of a mainline (of one branch unless
    // branch is empty), oldest first.
    std::vector<DevChangelist> PendingChangelists(const std::string& mainline, const std::string& user,
                                                  const std::string& branch) const;
    // A new changelist; its id.
    uint32_t NewChangelist(const std::string& mainline, const std::string& user, const std::string& branch,
                           const std::string& name);
    // Records actions on files in the user's changelist: 0, or 16 when the
    // user has no such pending changelist in the mainline.
    uint8_t AddToChangelist(uint32_t id, const std::string& mainline, const std::string& user,
                            const std::vector<std::string>& fullPaths);
    // Whether a pending changelist of the user holds an action on the file.
    bool IsInPendingChangelist(const std::string& user, const std::string& fullPath) const;
    // Removes the file's actions from the user's pending changelists.
    void RemoveFromPendingChangelists(const std::string& user, const std::string& fullPath);

    // ---- code review settings (repository paths ignoring case) ----
    // Sets a repository's own settings or makes it follow its parent's; a
    // mode not given keeps the value the repository followed so far.
    void SetReviewSettings(const std::string& repo, bool inherit, const int32_t* onCheckin, const int32_t* onAdd);
    // The repository's settings as stored (inherit set when it has none).
    DevReviewSettings StoredReviewSettings(const std::string& repo) const;
    // The modes the repository follows: its own, else the nearest parent's
    // own, else both enabled.
    DevReviewSettings ReviewSettings(const std::string& repo) const;

    // ---- file operations: remove, restore, rename, move, share, rollback.
    // A repository that changes is replaced by a changed copy (the one
    // replaced stays alive for readers that still hold it). Each returns a
    // status (0 done) and a text for a failure. An empty name (or "/") means
    // the repository itself; a name may also be a child repository's. ----
    uint8_t RemoveItem(const std::string& repo, const std::string& name, bool destroy, bool force,
                       std::string& text);
    uint8_t RestoreItem(const std::string& repo, const std::string& name, bool recursive, std::string& text);
    // The same in a branch: a branch that is not a mainline removes and
    // restores the file in its own line (defined in DevBranchContent.cpp);
    // a mainline, no branch, or a repository (live or removed; repositories
    // have no branch lines) goes to RemoveItem and RestoreItem.
    uint8_t RemoveItemIn(const std::string& branch, const std::string& repo, const std::string& name, bool destroy,
                         bool force, std::string& text);
    uint8_t RestoreItemIn(const std::string& branch, const std::string& repo, const std::string& name,
                          bool recursive, std::string& text);
    bool IsRepositoryPath(const std::string& path) const;
    // Renames a file (and its shares, unless refuseShared: then 138) or a
    // repository.
    uint8_t RenameItem(const std::string& repo, const std::string& name, const std::string& newName,
                       bool refuseShared, std::string& text);
    uint8_t MoveItem(const std::string& repo, const std::string& name, const std::string& destination,
                     std::string& text);
    // Shares the named files of source into destination (the same file in
    // both); no names shares the whole source repository as a child of
    // destination (with its children when recursive).
    uint8_t ShareFiles(const std::string& source, const std::string& destination,
                       const std::vector<std::string>& names, bool recursive, std::string& text);
    // The named files of repo (all when none; with children when recursive)
    // stop sharing their file with other repositories.
    uint8_t BreakShares(const std::string& repo, const std::vector<std::string>& names, bool recursive,
                        std::string& text);
    // A new version of the file with the contents of an earlier one.
    uint8_t RollbackFile(const std::string& fullPath, const std::string& version, const std::string& user,
                         const std::string& comment, std::string& newVersion, std::string& text);
    // Whether the file at fullPath is shared with another repository.
    bool IsShared(const std::string& fullPath) const;
    // The full paths of the files that share the file at fullPath, the
    // share's base first (the file that was shared, else the first in path
    // order); empty when it is not shared.
    std::vector<std::string> SharePaths(const std::string& fullPath) const;
    // The base's full path of every shared archive, by archive id.
    std::map<uint32_t, std::string> ShareBases() const;
    // Whether a removed repository is kept at path.
    bool IsRepoRemoved(const std::string& path) const;
    // Whether the file at the full path is kept as removed (the mainline's
    // removal, or the branch's own).
    bool IsFileRemoved(const std::string& branch, const std::string& fullPath) const;

    // A version's bytes as sent: stored LF text in the line-end form asked
    // for (the Append forms end with one more line end); other types as
    // stored.
    static std::string SendForm(const std::string& stored, int32_t type, uint8_t eolFormat);
    // The reply's contents, held in memory and streamed after its frame:
    // a copy of body; the shared bytes themselves; or a stored version in the
    // send form asked for (without a copy when that is the stored form).
    // False over 4 GiB.
    static bool AttachContents(CZQRequestFileTransferResponse& response, const std::string& body);
    static bool AttachShared(CZQRequestFileTransferResponse& response, std::shared_ptr<const std::string> bytes);
    static bool AttachStored(CZQRequestFileTransferResponse& response,
                             const std::shared_ptr<const std::string>& stored, int32_t type, uint8_t eolFormat);

    // ---- branch and mainline lifecycle (defined in
    // DevBranchLifecycleHandlers.cpp; names compare ignoring case, and a
    // branch name is unique among all branches and mainlines) ----
    // Whether a mainline (active or removed) or a branch has the name.
    bool IsBranchNameInUse(const std::string& name) const;
    // The seeded branches of the mainline that its branch lists name (the
    // "listbranch" directive), in seed order, each with its parent as
    // spelled (empty: the mainline).
    std::vector<std::pair<std::string, std::string>> ListedSeedBranches(const std::string& mainline) const;
    // A new mainline with its root repository: 0; 1 for an empty name or one
    // holding "/"; 59 when the name is in use.
    uint8_t AddMainline(const std::string& name);
    // Takes a mainline out of use (it is kept, with its repositories and
    // branches): 0, or 1 when no active mainline has the name.
    uint8_t DeactivateMainline(const std::string& name);
    // Puts a removed mainline back: 0, 6 when no removed mainline has the
    // name.
    uint8_t ReactivateMainline(const std::string& name);
    // The removed mainlines, spelled as their root repositories were.
    std::vector<std::string> InactiveMainlines() const;
    // Destroys a removed mainline: its repositories are retired and its name
    // is free again. 0, or 6 when no removed mainline has the name.
    uint8_t DestroyInactiveMainline(const std::string& name);
    // Renames a mainline and the repositories in it (those replaced stay
    // alive for readers); its branches stay with it: 0, 1 when no active
    // mainline has the old name, 59 when the new name is in use.
    uint8_t RenameMainline(const std::string& oldName, const std::string& newName);
    // Makes branch a branch of an active mainline (a child of parent when
    // parent names another branch): 0, 1 when there is no such mainline, 59
    // when the name is in use.
    uint8_t AddBranchOf(const std::string& branch, const std::string& mainline,
                        const std::string& parent = std::string());
    // Ends a branch of the mainline: false when it is not one.
    bool RemoveBranchOf(const std::string& branch, const std::string& mainline);
    // Renames a branch of the mainline: 0, 45 when it is not one, 59 when the
    // new name is in use.
    uint8_t RenameBranchOf(const std::string& branch, const std::string& mainline, const std::string& newName);
    // Copies the repository at from and those below it to to (the copies get
    // new repository and archive ids): 0, 1 when from is unknown or to's
    // parent is missing, 59 when a target exists (to itself may exist while
    // it holds no files and no repositories).
    uint8_t CopyRepositoryTree(const std::string& from, const std::string& to);

    // ---- promote, rebase and duplicated changes (defined in
    // DevPromoteHandlers.cpp). A branch that is not a mainline sees its
    // parent's content except for the files it holds versions of its own;
    // such a file remembers the record id of the parent's version it was
    // last brought in line with, and whether it changed since. ----
    // One result row of a promote, rebase or duplication.
    struct BranchMoveRow {
        std::string fullPath;  // repository + "/" + name, as spelled
        int32_t type = 2;
        uint32_t archiveId = 0;
        std::string sourceVersion;  // the version carried (or considered)
        std::string resultVersion;  // the destination's version afterwards
        int32_t action = 2;         // enumBranchActions
        int32_t reason = 0;         // enumBranchReasons
    };
    struct BranchMoveAsk {
        std::string branch;        // the child branch (the source of a duplication)
        std::string destination;   // promote: an ancestor (empty: the parent); duplication: the target
        std::vector<std::string> paths;  // repositories or files (full paths)
        bool recursive = true;     // repositories: with those below them
        bool preview = false;
        bool autoMerge = true;
        // Promote: go on over a file whose share the branch broke.
        bool ignoreBrokenShare = false;
        std::string user, comment;
    };
    // The parent of a branch: the one a "childbranch" directive named, else
    // its mainline; empty for a mainline or an unknown name.
    std::string BranchParentOf(const std::string& branch) const;
    // Lets the seed take the branch-content directives (the promote handlers
    // call it when they are linked in).
    static void InstallBranchDirectives();

    // A seed directive of a handler file: rest is the line after the
    // directive's name. Runs with the repository's lock held, so it may not
    // call back into the repository.
    using ExtraDirective = bool (*)(const std::string& rest, std::string& error);
    static bool AddDirective(const std::string& name, ExtraDirective apply);
    // Sets the type of a file (full path); false when there is none.
    bool SetFileType(const std::string& fullPath, int32_t type);
    // The version of a file that a branch sees (its own, else its parent's,
    // up to the mainline); false when it sees none.
    bool BranchView(const std::string& branch, const std::string& fullPath, DevFileVersion& out) const;
    // A file the branch's own line removed (not a mainline's removal): its
    // name, type and archive id and the last version it had; false when the
    // branch sees the file or never had it.
    bool BranchRemovedFile(const std::string& branch, const std::string& fullPath, DevFile& file,
                           DevFileVersion& out) const;
    // The versions of the file in the branch's own line, oldest first (none
    // for a mainline or a file the branch has not changed).
    std::vector<DevFileVersion> BranchOwnVersions(const std::string& branch, const std::string& fullPath) const;
    // A new version of the file in the branch's own line: 0, 45 when branch
    // is not a branch (a mainline neither), 6 when the repository is unknown.
    uint8_t BranchCheckin(const std::string& branch, const std::string& fullPath, const std::string& bytes,
                         const std::string& user, const std::string& comment);
    // Carries the branch's changed files to the destination (an ancestor):
    // 0 with one row per changed file, 45 for a branch that is not a branch
    // of the paths' mainline or a destination that is not its ancestor, 1
    // for paths outside any mainline. destination gets the branch the
    // changes went to.
    uint8_t PromoteBranchFiles(const BranchMoveAsk& ask, std::vector<BranchMoveRow>& rows, std::string& destination,
                               std::string& text);
    // Brings the parent's changes into the branch's own files.
    uint8_t RebaseBranchFiles(const BranchMoveAsk& ask, std::vector<BranchMoveRow>& rows, std::string& text);
    // Copies the version of a file that the source branch sees (or its
    // numbered mainline version when version is not 0) into the target. A
    // target whose file changed since the change's first version (a
    // numbered version, fromVersion) is left to the user, as a promote
    // leaves a file changed on both sides.
    uint8_t DuplicateFileChange(const BranchMoveAsk& ask, const std::string& fullPath, uint32_t fromVersion,
                                uint32_t version, BranchMoveRow& row, std::string& text);

    // ---- rolling back the last promote or rebase (recorded by
    // PromoteBranchFiles and RebaseBranchFiles; defined in
    // DevRollbackHandlers.cpp) ----
    struct MovedFile {
        std::string fullPath;  // as spelled
        int32_t type = 2;
        uint32_t archiveId = 0;
        bool existedBefore = false;   // the destination held the file before
        DevFileVersion before, after;  // the destination's version before and the one the move made
        uint32_t baseBefore = 0;       // a rebased line's base before
        bool changedBefore = false;    // and whether it had changed
    };
    struct MoveRecord {
        std::string source, destination;  // as spelled
        std::vector<MovedFile> files;
    };
    // eRollbackResult of a moved file as it stands: 7 (or 5 for a file the
    // move added) while the destination still holds what the move made,
    // else 8 (a merge by hand).
    int32_t RollbackStateOf(const MoveRecord& record, const MovedFile& file) const;
    // The branches whose last promote went into the branch.
    std::vector<std::string> PromotedTo(const std::string& branch) const;
    // The last promote of branch to destination; false when none is kept.
    bool LastPromote(const std::string& branch, const std::string& destination, MoveRecord& out) const;
    bool LastRebase(const std::string& branch, MoveRecord& out) const;
    // Rolls one file of the last promote (or rebase) back: 2 done, 3 when the
    // move did not change it, 8 when the destination changed since (unless
    // forced).
    int32_t RollbackPromotedFile(const std::string& branch, const std::string& destination,
                                 const std::string& fullPath, bool force, const std::string& user,
                                 const std::string& comment);
    int32_t RollbackRebasedFile(const std::string& branch, const std::string& fullPath, bool force,
                                const std::string& user, const std::string& comment);

    static std::string Fold(const std::string& s);
    // Whether Fold(a) == Fold(b), without making either.
    static bool SameFolded(const std::string& a, const std::string& b);
    // The version after v: its last number counted up ("1.9" -> "1.10"); a
    // version without a trailing number gets ".1".
    static std::string NextVersionAfter(const std::string& v);
    static bool SameBytes(const DevFileVersion& a, const DevFileVersion& b);
    // Parents are followed at most this far (a seed could name a cycle).
    static constexpr int kMaxBranchDepth = 64;

    // ---- the branches' own content (defined in DevBranchContent.cpp) ----
    // The latest check-in the branch sees (seconds since 1970, UTC; 0 for
    // none): its own versions and those of its parents up to the mainline,
    // whose every file counts.
    int64_t BranchChangeTime(const std::string& branch) const;
    // Whether branch is a branch that holds content of its own (a branch
    // that is not a mainline).
    bool IsOwnLineBranch(const std::string& branch) const;
    // The file and version that branch sees at fullPath: an empty version is
    // the latest the branch sees; a named one is looked for in the branch's
    // own lines up to the mainline. An empty branch or a mainline reads the
    // mainline (as FindVersion). False when there is none.
    bool FindBranchVersion(const std::string& branch, const std::string& fullPath, const std::string& version,
                           DevFile& file, DevFileVersion& out) const;
    // The files that exist only in branch (or its parents up to the
    // mainline) in the repository at repoPath, each with the version the
    // branch sees as its only version, in path order; withRemoved adds those
    // the branch removed (marked removed, with their last version).
    std::vector<DevFile> BranchOnlyFiles(const std::string& branch, const std::string& repoPath,
                                         bool withRemoved = false) const;
    // Writes bytes as the next version of the file the branch sees (a new
    // file when it sees none): into the branch's own line, or the
    // mainline's file. 0; 6 when the repository is unknown; 1 for a bad path.
    uint8_t WriteFileVersion(const std::string& branch, const std::string& fullPath, const std::string& bytes,
                             int32_t type, const std::string& user, const std::string& comment,
                             std::string& version);
    // A renamed branch keeps its content; a destroyed one loses it.
    void RenameBranchContent(const std::string& oldName, const std::string& newName);
    void DropBranchContent(const std::string& branch);
    // A branch's repository template: included and excluded repository
    // paths (none included: everything).
    struct BranchTemplateData {
        std::string name;
        std::vector<std::string> included, excluded;
    };
    // A template without paths removes the branch's template.
    void SetBranchTemplate(const std::string& branch, const BranchTemplateData& data);
    // False when the branch has no template of its own.
    bool GetBranchTemplate(const std::string& branch, BranchTemplateData& out) const;
    // A branch's seeded attribute bits ("branchattr"; 0 when none) and the
    // index states its properties report one after the other
    // ("branchindex"): each properties read hands out the current state and
    // moves to the next, the last one staying; a branch list shows the
    // current one without moving on.
    struct BranchIndexStep {
        int32_t state = -1;
        uint32_t percent = 0;
        uint32_t sizeMB = 0;
        uint32_t seconds = 0;
        int32_t health = -1;
    };
    uint32_t SeedBranchFlags(const std::string& branch) const;
    bool BranchIndexState(const std::string& branch, bool advance, BranchIndexStep& out);
    // Whether the branch's template leaves the repository out.
    bool IsExcludedInBranch(const std::string& branch, const std::string& repoPath) const;

private:
    // The key of a file's check-outs; false when the path names no file.
    bool CheckoutKey(const std::string& branch, const std::string& fullPath, std::string& key) const;

    DevRepo* EnsureRepo(const std::string& path);
    // The repository and file at a full path (longest repository prefix);
    // null when there is none.
    DevFile* FindFile(const std::string& fullPath, DevRepo** repo = nullptr) const;
    bool AddVersion(const std::string& repo, const std::string& name, const std::string& type,
                    const std::string& version, const std::string& seconds, const std::string& text,
                    std::string& error);

    // ---- file operations (lock held) ----
    // Puts repo in place of the repository at its path; the one replaced is
    // retired (kept alive), not freed.
    DevRepo* PublishRepo(std::unique_ptr<DevRepo> repo);
    // Takes the repository at a folded path out of the live ones; null when none.
    std::unique_ptr<DevRepo> TakeRepo(const std::string& key);
    // A copy of a repository (optionally under another path).
    static std::unique_ptr<DevRepo> CopyOfRepo(const DevRepo& from, const std::string& path);
    // Whether a file, or any file below a repository, is checked out.
    bool IsCheckedOutAnywhere(const std::string& fullPath, bool below) const;
    size_t ShareCount(uint32_t archiveId) const;
    // The full paths of the archive's files, the base first (under the lock).
    std::vector<std::string> ArchivePaths(uint32_t archiveId) const;
    // Moves the repository at path and those below it to newPath.
    void RepathRepos(const std::string& path, const std::string& newPath);
    std::vector<std::unique_ptr<DevRepo>> m_retiredRepos;
    std::map<std::string, std::unique_ptr<DevRepo>> m_removedRepos;  // folded path -> removed repository

    mutable std::mutex m_lock;
    std::map<std::string, std::unique_ptr<DevRepo>> m_repos;  // folded path -> repository
    bool m_readingSeed = false;  // LoadSeed runs
    std::map<std::string, std::string> m_mainlines;           // folded name -> id
    std::vector<std::string> m_mainlineOrder;                 // folded names, first seeding first
    struct WorkDirEntry {
        std::string user;
        WorkDir dir;
    };
    std::map<std::string, WorkDirEntry> m_workdirs;  // folded user|branch|repo -> entry
    // WorkingDir with the lock held.
    std::string ResolveWorkingDirLocked(const std::string& user, const std::string& branch,
                                        const std::string& repo) const;
    std::map<std::string, std::string> m_branches;   // folded branch -> folded mainline
    std::map<std::string, std::string> m_branchSpelling;  // folded branch -> its name as given
    uint32_t m_nextId = 100;
    std::map<std::string, std::vector<DevCheckout>> m_checkouts;  // folded branch|repo/name -> check-outs
    std::vector<DevChangelist> m_changelists;
    uint32_t m_nextChangelist = 1;
    std::map<std::string, DevReviewSettings> m_reviewSettings;  // folded repository path -> settings
    DevReviewSettings ReviewSettingsLocked(const std::string& repo) const;
    bool m_checkinWithoutCheckout = false;
    std::atomic<bool> m_seedLabels{false};
    std::string m_clientComputer;
    // Branch and mainline lifecycle: removed mainlines (folded name -> id,
    // and their spelling in removal order).
    std::map<std::string, std::string> m_inactiveMainlines;
    std::vector<std::string> m_inactiveMainlineOrder;
    // Promote and rebase (lock held): the branches' own file lines (folded
    // branch -> folded full path -> line) and the parents "childbranch"
    // named (folded branch -> parent as spelled).
    struct BranchLine {
        std::string fullPath;
        int32_t type = 2;
        uint32_t archiveId = 0;
        uint32_t baseRecord = 0;  // the parent's version it follows; 0: new in the branch
        bool changed = false;
        // Removed in the branch: the branch no longer sees the file (nor its
        // parents' file of that path); its versions stay for a restore.
        bool removed = false;
        bool destroyed = false;  // removed for good: no restore
        std::vector<DevFileVersion> versions;
    };
    std::map<std::string, std::map<std::string, BranchLine>> m_branchLines;
    std::map<std::string, std::string> m_branchParents;
    std::vector<std::string> m_listedBranches;  // "listbranch", as spelled
    std::map<std::string, BranchTemplateData> m_branchTemplates;  // folded branch -> its template
    std::map<std::string, uint32_t> m_seedBranchFlags;  // folded branch -> "branchattr" bits
    struct IndexSteps {
        std::vector<BranchIndexStep> steps;
        size_t at = 0;
    };
    std::map<std::string, IndexSteps> m_branchIndex;  // folded branch -> "branchindex" states
    std::map<std::string, std::map<std::string, MoveRecord>> m_lastPromotes;  // folded source -> folded destination
    std::map<std::string, MoveRecord> m_lastRebases;                            // folded branch
    int32_t RollbackStateLocked(const MoveRecord& record, const MovedFile& file) const;
    bool IsOwnLineBranchLocked(const std::string& branch) const;
    // The seed directives of this area; false when cmd is not one of them
    // (or the promote handlers are not linked in).
    bool ApplyBranchContentDirective(const std::string& cmd, std::string& rest, std::string& error, bool& ok);
    bool ApplyLocked(const std::string& line, std::string& error);
    // Applies one of them to the words and the unescaped text (lock held).
    using BranchDirective = bool (*)(DevRepository& repository, const std::string& cmd, const std::string& first,
                                     const std::string& second, const std::string& text, std::string& error);
    static BranchDirective s_branchDirective;
    static bool ApplyBranchDirectiveLocked(DevRepository& repository, const std::string& cmd,
                                           const std::string& first, const std::string& second,
                                           const std::string& text, std::string& error);
    std::string BranchParentOfLocked(const std::string& branch) const;
    bool BranchRemovedFileLocked(const std::string& branch, const std::string& fullPath, DevFile& file,
                                 DevFileVersion& out) const;
    // Whether the mainline's file at fullPath is marked removed.
    bool IsRemovedLocked(const std::string& fullPath) const;
    bool BranchViewLocked(const std::string& branch, const std::string& fullPath, DevFileVersion& out,
                          int32_t* type = nullptr, uint32_t* archiveId = nullptr) const;
    // Writes bytes as the destination's next version of the file; false
    // when the mainline has no such repository.
    bool WriteBranchVersion(const std::string& branch, const std::string& fullPath, const DevFileVersion& from,
                            int32_t type, uint32_t archiveId, const BranchMoveAsk& ask, DevFileVersion& made);
};
