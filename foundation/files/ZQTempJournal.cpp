#include "foundation/files/ZQTempJournal.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/files/ZQReplacedFiles.h"
#include "platform/LocalFault.h"

namespace ZQTempJournal {

const char* const kJournalName = ".MyMOXServerInfo.temps";

namespace {

struct Registry {
    std::mutex lock;
    std::unordered_map<std::string, size_t> live;  // folder -> temporaries of ours there
    std::unordered_set<std::string> recorded;      // their paths
    // Per folder, names this process recorded whose temporaries are gone
    // while their lines stay in the journal (until the lines are dropped),
    // with the process that wrote them: the next temporary of the same
    // prefix there takes one instead of writing a line again (a metadata
    // file rewritten before and after its folder's files are placed).
    struct FreeName {
        long pid;
        std::string path;
    };
    std::unordered_map<std::string, std::vector<FreeName>> free;
    // Per folder, prefixes of temporaries about to be made there: the next
    // line written into its journal takes a spare name of each along.
    std::unordered_map<std::string, std::vector<std::string>> spares;
    int holds = 0;
    // Folders a Folder scope reaches through a descriptor: that descriptor,
    // the journal kept open there (-1: none yet), and how many scopes.
    struct Scope {
        int folderFd = -1;
        int journalFd = -1;
        int depth = 0;
        // The kept journal's identity, and while it holds nothing but what
        // this process appended through it, how many bytes that is (a
        // journal of that size then holds this process's lines alone:
        // others take away only their own lines).
        dev_t dev = 0;
        ino_t ino = 0;
        bool onlyOurs = false;
        size_t ours = 0;
    };
    std::unordered_map<std::string, Scope> scopes;
    // Per folder, what this process intended there (Intend) while their
    // lines are in the journal. Unsettled ones' lines stay when the folder's
    // lines are dropped; settled ones' go then. Those a run left unsettled
    // when it ended (the last Hold went) are orphans: this process takes
    // them for a killed run's, as another does once it has ended.
    struct OwnIntent {
        char kind;
        std::string text;
        bool orphan = false;
        bool settled = false;
    };
    std::unordered_map<std::string, std::vector<OwnIntent>> intents;
    // Per folder, how many of its first intents are all settled or orphans
    // (none of them is looked for again): a run settles its intents about
    // in the order it made them, so the next one is found near there, not
    // by a walk over every intent settled before it. Gone (zero) whenever
    // intents before it are taken away.
    std::unordered_map<std::string, size_t> settledBefore;
    // While a run goes on (a Hold lives), a journal this process empties
    // under a Passing scope moves, empty and open, into the folder the scope
    // names (under a Parking scope alone, stays where it is, to be moved
    // into the next folder that needs one), to be its journal there instead
    // of a new file (making a file costs a disk's file system far more than
    // moving one): the folder it stands in (reached through dirFd, a
    // descriptor of its own, or by path when -1), its descriptor and
    // identity. Under the io lock. The run's end
    // removes it if it is still empty; a killed run leaves an empty journal,
    // as one killed between making a journal and writing its first line does.
    // Under a Parking scope a few wait at once (kMostParked), the oldest
    // first to go: the journals a get's rewrites behind it empty come back
    // some folders after the next folder needs one, and one file each for
    // the folders between goes round instead of one made and removed for
    // each.
    struct Carried {
        int fd = -1;
        int dirFd = -1;
        std::string folder;
        dev_t dev = 0;
        ino_t ino = 0;
    };
    std::vector<Carried> carried;  // the oldest first
    // The folder a Passing scope names (none: empty), and its descriptor.
    struct Passing {
        std::string folder;
        int folderFd = -1;
    } passing;
    // Parking scopes alive. Under the io lock.
    int parking = 0;
    // The journals this process holds its live lock on (HoldLive): the
    // journal's identity, the process that took it (a forked child's copy
    // is its parent's, let go when the child first looks) and the open file
    // the lock belongs to. Under the io lock.
    struct LiveLock {
        dev_t dev = 0;
        ino_t ino = 0;
        long pid = 0;
        int fd = -1;
    };
    std::vector<LiveLock> liveLocks;
    // Journals found not to be ones, named once.
    std::unordered_set<std::string> warned;
    std::function<void(const std::string&)> sink;
    // Taken around every use of a journal (before lock, never after it):
    // a kept journal is locked through one open file, which locks nothing
    // against the process's other threads.
    std::mutex io;
    std::mt19937_64 random{std::random_device{}() ^
                           static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                           (static_cast<uint64_t>(::getpid()) << 32)};
};

Registry& Reg() {
    static Registry* registry = new Registry();
    return *registry;
}

std::atomic<size_t> gMaxJournalBytes{kDefaultMaxJournalBytes};

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\n') == std::string::npos && name != kJournalName;
}

// Names a file of the journal's name that is not one, once a process.
void WarnNotAJournal(const std::string& folder) {
    Registry& reg = Reg();
    const std::string path = Join(folder, kJournalName);
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> guard(reg.lock);
        if (!reg.warned.insert(path).second) return;
        sink = reg.sink;
    }
    if (sink)
        sink("The file " + path +
             " is not this client's record of its temporary files: it is left as it is, and no file in its folder "
             "that needs a temporary name is placed until it is moved away.");
}

struct Line {
    long pid = 0;
    // When the process started (StartOf), after a ":" beside its number;
    // empty in a line written without it.
    std::string start;
    char kind = 0;  // 0: a temporary's name; else an intent of that kind
    std::string name;  // or the intent's text
};

// The longest start a line may carry.
constexpr size_t kMaxStart = 40;
// The start a line without one is rewritten with once its run is known to
// be gone (no process's start is only a "-"): it was judged by the number's
// process having started after the journal was written, which a rewrite's
// new time would no longer tell.
const char* const kGoneStart = "-";

// Whether the n bytes at text begin one of a journal's lines, cut short
// (its number at least, and nothing a line could not hold so far).
bool IsCutLine(const char* text, size_t n) {
    size_t at = 0;
    while (at < n && at < 19 && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == 0 || text[0] == '0') return false;
    if (at == n) return true;
    if (text[at] == ':') {
        const size_t from = ++at;
        while (at < n && at - from <= kMaxStart &&
               ((text[at] >= '0' && text[at] <= '9') || (text[at] >= 'a' && text[at] <= 'f') || text[at] == '-'))
            ++at;
        if (at - from > kMaxStart) return false;
        if (at == n) return true;
        if (at == from) return false;
    }
    if (text[at] != ' ') return false;
    if (++at == n) return true;
    const bool intent = text[at] == '=' || text[at] == '<' || text[at] == '>';
    if (!intent && text[at] != '.' && text[at] != 'Z') return false;
    for (size_t i = at; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F || (!intent && c == '/')) return false;
    }
    return true;
}

// The whole lines of a journal; false when one of them is none of its
// forms (then it is not a journal). A last line without its line end is one
// a kill cut short: it names nothing. NUL bytes where a line begins are what
// a crash or a power cut leaves of lines that never reached the disk (the
// file grew, its bytes were not written): nothing either, to the end of the
// file or to a line end, and a line written after them is read as itself.
// So is a line that begins as one of the journal's and runs on in NUL bytes
// to its line end (its end was in a block never written, the block after it
// was): it names nothing.
bool Parse(const std::string& bytes, std::vector<Line>* lines) {
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t from = at;
        while (at < bytes.size() && bytes[at] == '\0') ++at;
        if (at == bytes.size()) break;
        const size_t end = bytes.find('\n', at);
        if (end == std::string::npos) break;
        if (end == at && at > from) {
            at = end + 1;
            continue;
        }
        const char* text = bytes.data() + at;
        const size_t n = end - at;
        at = end + 1;
        if (const void* nul = std::memchr(text, '\0', n)) {
            const size_t cut = static_cast<size_t>(static_cast<const char*>(nul) - text);
            size_t run = cut;
            while (run < n && text[run] == '\0') ++run;
            if (run == n && IsCutLine(text, cut)) continue;
            return false;
        }
        size_t digits = 0;
        while (digits < n && digits < 19 && text[digits] >= '0' && text[digits] <= '9') ++digits;
        if (digits == 0 || text[0] == '0' || digits + 1 >= n) return false;
        Line line;
        line.pid = std::strtol(std::string(text, digits).c_str(), nullptr, 10);
        if (line.pid <= 0) return false;
        size_t head = digits;
        if (text[head] == ':') {
            // The process's start: digits, a "-" and a boot's hex digits.
            const size_t from = ++head;
            while (head < n && head - from <= kMaxStart &&
                   ((text[head] >= '0' && text[head] <= '9') || (text[head] >= 'a' && text[head] <= 'f') ||
                    text[head] == '-'))
                ++head;
            if (head == from || head - from > kMaxStart) return false;
            line.start.assign(text + from, head - from);
        }
        if (head + 1 >= n || text[head] != ' ') return false;
        const char* rest = text + head + 1;
        const size_t restLength = n - head - 1;
        if (rest[0] == '=' || rest[0] == '<' || rest[0] == '>') {
            if (restLength < 2) return false;
            line.kind = rest[0];
            line.name.assign(rest + 1, restLength - 1);
        } else {
            line.name.assign(rest, restLength);
            if (!IsPlainName(line.name) || !IsTemporaryName(line.name)) return false;
        }
        if (lines) lines->push_back(std::move(line));
    }
    return true;
}

// Takes the exclusive lock of fd, waiting for it through interruptions; 0
// once held.
int LockWaiting(int fd) {
    int r;
    do r = ::flock(fd, LOCK_EX);
    while (r != 0 && errno == EINTR);
    return r;
}

// The carried journal's folder and name, as the folder is reached.
int CarriedDir(const Registry::Carried& c) { return c.dirFd >= 0 ? c.dirFd : AT_FDCWD; }
std::string CarriedName(const Registry::Carried& c) {
    return c.dirFd >= 0 ? std::string(kJournalName) : Join(c.folder, kJournalName);
}

// Whether the carried journal (locked by the caller) is still the empty
// journal of its folder; held receives its status.
bool CarriedStillThere(const Registry::Carried& c, struct stat* held = nullptr) {
    struct stat open, named;
    if (::fstat(c.fd, &open) != 0 || open.st_nlink == 0 || open.st_size != 0 || open.st_ino != c.ino ||
        open.st_dev != c.dev)
        return false;
    if (::fstatat(CarriedDir(c), CarriedName(c).c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        named.st_ino != c.ino || named.st_dev != c.dev)
        return false;
    if (held) *held = open;
    return true;
}

// Closes the carried journal at (its descriptor unless taken: -1) and no
// longer carries it; the next one.
std::vector<Registry::Carried>::iterator ForgetCarried(std::vector<Registry::Carried>::iterator at) {
    if (at->fd >= 0) ::close(at->fd);
    if (at->dirFd >= 0) ::close(at->dirFd);
    return Reg().carried.erase(at);
}

// Set once a rename that keeps what stands at its target is not known here.
bool gCarryRefused = false;

// Removes the carried journals past the first keep (the oldest go first),
// each still empty where it was left, and lets them go. Under the io lock.
void DisposeCarried(size_t keep = 0) {
    std::vector<Registry::Carried>& carried = Reg().carried;
    while (carried.size() > keep) {
        Registry::Carried& c = carried.front();
        const int r = LockWaiting(c.fd);
        if (r == 0 && CarriedStillThere(c)) ::unlinkat(CarriedDir(c), CarriedName(c).c_str(), 0);
        ForgetCarried(carried.begin());
    }
}

// Moves fd, the locked journal of folder (reached through folderFd unless
// -1) that this process has just emptied of its lines, into the folder a
// Passing scope names, where none stands, as the carried journal (empty,
// unlocked), or, under a Parking scope alone, keeps it there as one of the
// carried ones; false when it is not carried (it is then removed as
// before). Under the io lock.
bool TryCarry(int fd, const std::string& folder, int folderFd) {
    Registry& reg = Reg();
    {
        std::lock_guard<std::mutex> guard(reg.lock);
        if (reg.holds == 0) return false;
    }
    const Registry::Passing& next = reg.passing;
    // Kept where it stands (Parking): moved when a folder needs one.
    const bool park = next.folder.empty() && reg.parking > 0;
    if (gCarryRefused || (next.folder.empty() && !park) || next.folder == folder) return false;
    struct stat held;
    if (::fstat(fd, &held) != 0) return false;
    // This very journal, opened again, is only let go (it is locked here).
    // One carried already (moved for a folder that did not need it) goes;
    // parked ones wait beside it, a few at most.
    for (auto it = reg.carried.begin(); it != reg.carried.end();)
        it = it->ino == held.st_ino && it->dev == held.st_dev ? ForgetCarried(it) : it + 1;
    DisposeCarried(park ? kMostParked - 1 : 0);
    // It stands in the scope's folder (or stays in its own), reached through
    // a descriptor of the module's own.
    const std::string& there = park ? folder : next.folder;
    const int thereFd = park ? folderFd : next.folderFd;
    const int dirFd = thereFd >= 0 ? ::fcntl(thereFd, F_DUPFD_CLOEXEC, 0) : -1;
    if (thereFd >= 0 && dirFd < 0) return false;
    Registry::Carried c;
    const std::string from = folderFd >= 0 ? std::string(kJournalName) : Join(folder, kJournalName);
    const std::string to = dirFd >= 0 ? std::string(kJournalName) : Join(there, kJournalName);
    if ((held.st_size != 0 && ::ftruncate(fd, 0) != 0) ||
        (!park && ::renameat2(folderFd >= 0 ? folderFd : AT_FDCWD, from.c_str(), dirFd >= 0 ? dirFd : AT_FDCWD,
                              to.c_str(), RENAME_NOREPLACE) != 0)) {
        if (errno == EINVAL || errno == ENOSYS) gCarryRefused = true;
        if (dirFd >= 0) ::close(dirFd);
        return false;
    }
    c.fd = fd;
    c.dirFd = dirFd;
    c.folder = there;
    c.dev = held.st_dev;
    c.ino = held.st_ino;
    reg.carried.push_back(std::move(c));
    ::flock(fd, LOCK_UN);
    return true;
}

// A carried journal made folder's journal (reached through folderFd
// unless -1), open and locked, with its status: one parked there, else the
// oldest; -1 when there is none or it cannot be (a journal stands there, or
// another file system: made as before). Under the io lock.
int BringCarried(const std::string& folder, int folderFd, struct stat* status) {
    std::vector<Registry::Carried>& carried = Reg().carried;
    if (carried.empty()) return -1;
    auto at = std::find_if(carried.begin(), carried.end(),
                           [&](const Registry::Carried& one) { return one.folder == folder; });
    if (at == carried.end()) at = carried.begin();
    Registry::Carried& c = *at;
    const int e = errno;
    const int r = LockWaiting(c.fd);
    struct stat held;
    // Removed or written meanwhile (another process took it for a killed
    // run's, or for its own): no longer ours to carry.
    if (r != 0 || !CarriedStillThere(c, &held)) {
        ForgetCarried(at);
        errno = e;
        return -1;
    }
    const int to = folderFd >= 0 ? folderFd : AT_FDCWD;
    const std::string toName = folderFd >= 0 ? std::string(kJournalName) : Join(folder, kJournalName);
    struct stat there;
    const bool here = ::fstatat(to, toName.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && there.st_ino == c.ino &&
                      there.st_dev == c.dev;
    if (!here && ::renameat2(CarriedDir(c), CarriedName(c).c_str(), to, toName.c_str(), RENAME_NOREPLACE) != 0) {
        const int failed = errno;
        if (failed == EEXIST) {
            // That folder has a journal of its own: it is used, and this one
            // waits for the next folder.
            ::flock(c.fd, LOCK_UN);
        } else {
            if (failed == EINVAL || failed == ENOSYS) gCarryRefused = true;
            ::unlinkat(CarriedDir(c), CarriedName(c).c_str(), 0);
            ForgetCarried(at);
        }
        errno = e;
        return -1;
    }
    const int fd = c.fd;
    c.fd = -1;  // now the caller's
    ForgetCarried(at);
    if (status) *status = held;
    errno = e;
    return fd;
}

// Whether fd is a carried journal. Under the io lock.
bool IsCarried(int fd) {
    const std::vector<Registry::Carried>& carried = Reg().carried;
    struct stat st;
    if (carried.empty() || ::fstat(fd, &st) != 0) return false;
    return std::any_of(carried.begin(), carried.end(), [&](const Registry::Carried& c) {
        return st.st_ino == c.ino && st.st_dev == c.dev;
    });
}

// The folder's journal, open and locked (exclusively), or -1. With create
// a missing journal is made. folderFd: an open descriptor of the folder to
// look the journal up through (-1: by its path).
int OpenLocked(const std::string& folder, bool create, int folderFd = -1, struct stat* status = nullptr) {
    const std::string path = Join(folder, kJournalName);
    const int flags = O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (create ? O_CREAT : 0);
    if (create) {
        const int carried = BringCarried(folder, folderFd, status);
        if (carried >= 0) return carried;
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = folderFd >= 0 ? ::openat(folderFd, kJournalName, flags, 0600) : ::open(path.c_str(), flags, 0600);
        if (fd < 0) {
            // Something of its name that this user cannot write, or that is
            // no file (a link, a folder): never a journal of this system's.
            const int e = errno;
            struct stat there;
            const bool present = folderFd >= 0 ? ::fstatat(folderFd, kJournalName, &there, AT_SYMLINK_NOFOLLOW) == 0
                                               : ::lstat(path.c_str(), &there) == 0;
            if (present && (e == EACCES || e == EPERM || e == ELOOP || e == EISDIR || e == ENXIO || e == EROFS ||
                            e == ETXTBSY || !S_ISREG(there.st_mode))) {
                if (e != EROFS) {
                    WarnNotAJournal(folder);
                    errno = kNotAJournal;
                    return -1;
                }
            }
            errno = e;
            return -1;
        }
        const int r = LockWaiting(fd);
        struct stat held, named;
        // Another process may have removed the journal while this one waited.
        const bool namedOk = folderFd >= 0 ? ::fstatat(folderFd, kJournalName, &named, AT_SYMLINK_NOFOLLOW) == 0
                                            : ::lstat(path.c_str(), &named) == 0;
        if (r == 0 && ::fstat(fd, &held) == 0 && held.st_nlink > 0 && namedOk &&
            named.st_ino == held.st_ino && named.st_dev == held.st_dev) {
            // This system makes its journal a file of the user's that no
            // one else may read.
            const uid_t us = ::geteuid();
            if (!S_ISREG(held.st_mode) || (held.st_mode & 077) != 0 || held.st_uid != us) {
                ::close(fd);
                WarnNotAJournal(folder);
                errno = kNotAJournal;
                return -1;
            }
            if (status) *status = held;
            return fd;
        }
        const int e = errno;
        ::close(fd);
        if (r != 0) {
            errno = e;
            return -1;
        }
    }
    errno = EAGAIN;
    return -1;
}

std::string ReadAll(int fd);

// The descriptor a Folder scope reaches folder through (-1: none, or by
// path), and the scope (null: none). Under the registry's io lock.
Registry::Scope* ScopeOf(const std::string& folder) {
    Registry& reg = Reg();
    std::lock_guard<std::mutex> guard(reg.lock);
    auto it = reg.scopes.find(folder);
    return it == reg.scopes.end() ? nullptr : &it->second;
}

int FolderFdOf(const std::string& folder) {
    Registry& reg = Reg();
    std::lock_guard<std::mutex> guard(reg.lock);
    auto it = reg.scopes.find(folder);
    return it == reg.scopes.end() ? -1 : it->second.folderFd;
}

// The folder's journal, locked: a scope's kept one while it is still the
// journal there, else opened (and kept by the scope). -1 when there is none
// (or, with create, it could not be made; errno kNotAJournal when the file
// of its name is not one). Under the registry's io lock. status receives
// the locked journal's status; bytes, when given, the journal's bytes when
// it was read to be judged (cleared when it was not read).
int LockJournal(const std::string& folder, bool create, int folderFd, Registry::Scope* scope,
                struct stat* status = nullptr, std::string* bytes = nullptr, bool* read = nullptr) {
    if (read) *read = false;
    struct stat named;
    if (scope && scope->journalFd >= 0) {
        const int fd = scope->journalFd;
        const int r = LockWaiting(fd);
        // Still the one kept (the name leads to it): removed or replaced by
        // hand else, as a run leaves a journal that holds lines of a running
        // process alone.
        const bool namedOk = folderFd >= 0 ? ::fstatat(folderFd, kJournalName, &named, AT_SYMLINK_NOFOLLOW) == 0
                                            : ::lstat(Join(folder, kJournalName).c_str(), &named) == 0;
        if (r == 0 && namedOk && named.st_ino == scope->ino && named.st_dev == scope->dev) {
            if (status) *status = named;
            return fd;
        }
        ::close(fd);
        scope->journalFd = -1;
    }
    int fd = OpenLocked(folder, create, folderFd, &named);
    // A journal opened with something in it is judged first: one that is
    // none is never written.
    if (fd >= 0 && named.st_size > 0) {
        std::string local;
        std::string& judged = bytes ? *bytes : local;
        judged.clear();
        const bool fits = static_cast<size_t>(named.st_size) <= gMaxJournalBytes.load();
        if (fits) judged = ReadAll(fd);
        if (!fits || judged.size() > gMaxJournalBytes.load() || !Parse(judged, nullptr)) {
            ::close(fd);
            judged.clear();
            WarnNotAJournal(folder);
            errno = kNotAJournal;
            return -1;
        }
        if (read) *read = true;
    }
    if (fd >= 0 && scope) {
        scope->journalFd = fd;
        scope->dev = named.st_dev;
        scope->ino = named.st_ino;
        scope->onlyOurs = named.st_size == 0;
        scope->ours = 0;
    }
    if (fd >= 0 && status) *status = named;
    return fd;
}

// Lets a journal LockJournal gave go: a kept one stays open. gone: it was
// removed (a kept one is closed then).
void UnlockJournal(int fd, Registry::Scope* scope, bool gone = false) {
    if (scope && scope->journalFd == fd) {
        if (!gone) {
            ::flock(fd, LOCK_UN);
            return;
        }
        scope->journalFd = -1;
    }
    ::close(fd);
}

std::string ReadAll(int fd) {
    std::string bytes;
    char buf[8192];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buf, static_cast<size_t>(n));
        at += n;
        // Short of the buffer: the end of the file (locked, nothing is
        // appended meanwhile).
        if (static_cast<size_t>(n) < sizeof buf) break;
    }
    return bytes;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Rewrites the locked journal with the lines keep says to keep; an empty
// journal is removed (true then; looked up through folderFd unless -1),
// unless carry, when given, keeps it for the next folder (true as well).
// gone, when given, says of a kept line without a start whether its run is
// gone: it is written with kGoneStart then.
bool Rewrite(int fd, const std::string& folder, int folderFd, const std::vector<Line>& lines,
             const std::function<bool(const Line&)>& keep, const std::function<bool()>& carry = {},
             const std::function<bool(const Line&)>& gone = {}) {
    // Also as it was, without the starts given to gone lines: written
    // instead where the disk has no room for those few bytes more.
    std::string out, plain;
    bool pinned = false;
    const auto append = [](std::string& to, const Line& line, const char* start) {
        to += std::to_string(line.pid);
        if (*start) {
            to += ':';
            to += start;
        }
        to += ' ';
        if (line.kind) to += line.kind;
        to += line.name;
        to += '\n';
    };
    for (const Line& line : lines) {
        if (!keep(line)) continue;
        const bool pin = line.start.empty() && gone && gone(line);
        if (pin && !pinned) plain = out;
        pinned = pinned || pin;
        append(out, line, pin ? kGoneStart : line.start.c_str());
        if (pinned) append(plain, line, line.start.c_str());
    }
    if (out.empty()) {
        if (carry && carry()) return true;
        if (folderFd >= 0) ::unlinkat(folderFd, kJournalName, 0);
        else ::unlink(Join(folder, kJournalName).c_str());
        return true;
    }
    if (::ftruncate(fd, 0) == 0 && !WriteAll(fd, out) && pinned && ::ftruncate(fd, 0) == 0) WriteAll(fd, plain);
    return false;
}

// This process's id, asked of the system once (again in a forked child).
std::atomic<long> gOwnPid{0};
long OwnPid() {
    long pid = gOwnPid.load(std::memory_order_relaxed);
    if (pid == 0) {
        static const int registered = ::pthread_atfork(nullptr, nullptr, [] { gOwnPid.store(0); });
        (void)registered;
        pid = static_cast<long>(::getpid());
        gOwnPid.store(pid, std::memory_order_relaxed);
    }
    return pid;
}

// When the process pid started, as a text no later process of that number
// shares: its start in clock ticks since the system booted, a "-" and the
// first eight hex digits of the boot's id (a number given again after a
// reboot, or in another container started at the same tick of its own, has
// another). False when it cannot be read. ended: whether it has ended
// (killed, not yet waited for by its parent: a zombie, which runs nothing).
bool StartOf(long pid, std::string& start, bool* ended = nullptr, unsigned long long* ticks = nullptr) {
    static const std::string boot = [] {
        std::string id;
        if (FILE* f = std::fopen("/proc/sys/kernel/random/boot_id", "re")) {
            char text[64] = {0};
            if (std::fgets(text, sizeof text, f)) id = text;
            std::fclose(f);
        }
        std::string hex;
        for (char c : id)
            if (hex.size() < 8 && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) hex += c;
        return hex;
    }();
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[1024];
    ssize_t n;
    do n = ::read(fd, text, sizeof text - 1);
    while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n <= 0) return false;
    text[n] = 0;
    // The fields after the name, which ends at its last ")": the state is
    // the third of the line, the start time the twenty-second.
    const char* at = std::strrchr(text, ')');
    if (!at) return false;
    ++at;
    while (*at == ' ') ++at;
    if (ended) *ended = *at == 'Z' || *at == 'X' || *at == 'x';
    for (int field = 3; field < 22; ++field) {
        while (*at == ' ') ++at;
        while (*at && *at != ' ') ++at;
        if (!*at) return false;
    }
    while (*at == ' ') ++at;
    const char* end = at;
    while (*end >= '0' && *end <= '9') ++end;
    if (end == at) return false;
    start.assign(at, static_cast<size_t>(end - at));
    if (ticks) *ticks = std::strtoull(start.c_str(), nullptr, 10);
    if (!boot.empty()) start += "-" + boot;
    return start.size() <= kMaxStart;
}

// This process's start (empty when it cannot be read: its lines are then
// written without one), asked once (again in a forked child).
const std::string& OwnStart() {
    static std::mutex lock;
    static long known = 0;
    static std::string start;
    const long pid = OwnPid();
    std::lock_guard<std::mutex> guard(lock);
    if (known != pid) {
        start.clear();
        if (!StartOf(pid, start)) start.clear();
        known = pid;
    }
    return start;
}

// What a line of the process pid that started at start (empty: unknown)
// begins with, before its space.
std::string TagOf(long pid, const std::string& start) {
    return std::to_string(pid) + (start.empty() ? std::string() : ":" + start);
}

// What this process writes before the space of each of its lines.
std::string OwnTag() { return TagOf(OwnPid(), OwnStart()); }

// Whether a line is this process's own: its number, and its start (a line
// of a gone process that had the same number has another, or none).
bool IsOwn(const Line& line) { return line.pid == OwnPid() && line.start == OwnStart(); }

// A run holds a read lock on one byte of each journal its lines are in, far
// past any journal's end and chosen by the tag its lines begin with, for as
// long as they are there: the system lets it go when the process ends, and
// every process that opens the journal sees it, whatever numbers its own
// process-number space gives (a run in a container that shares the folder
// with its host is number 1 there, and the host's number 1 is another
// process). The lock is the open file's (not the process's, which any close
// of the journal would let go), and it is taken on no file system that
// makes whole-file locks of flock's (a network one), where the two would
// stand in each other's way; there, as for the lines of runs that took no
// lock, the process's number and start tell.
constexpr off_t kLiveBytes = off_t(1) << 62;
constexpr size_t kMostLiveLocks = 256;

off_t LiveByteOf(const std::string& tag) {
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : tag) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return kLiveBytes + static_cast<off_t>(hash % (uint64_t(1) << 61));
}

// Whether fd's file system keeps byte-range locks apart from flock's.
bool LiveLocksServe(int fd) {
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<uint32_t>(fs.f_type)) {
        case 0x6969u:      // NFS
        case 0x517Bu:      // SMB
        case 0xFF534D42u:  // CIFS
        case 0xFE534D42u:  // SMB2
        case 0x01021997u:  // 9P
            return false;
        default:
            return true;
    }
}

// Lets go of the live lock this process holds on the journal of that
// identity, and of the copies a forked child has of its parent's; with
// sweep, of those of journals no longer linked anywhere as well. Under the
// io lock.
void ReleaseLive(dev_t dev, ino_t ino, bool sweep = false) {
    std::vector<Registry::LiveLock>& locks = Reg().liveLocks;
    const long us = OwnPid();
    for (auto it = locks.begin(); it != locks.end();) {
        struct stat st;
        const bool drop = it->pid != us || (it->dev == dev && it->ino == ino) ||
                          (sweep && (::fstat(it->fd, &st) != 0 || st.st_nlink == 0));
        if (!drop) {
            ++it;
            continue;
        }
        ::close(it->fd);
        it = locks.erase(it);
    }
}

// Takes this process's live lock on the journal fd (locked by the caller,
// its name folder's) before a line of its goes in, unless it holds it.
// Under the io lock. Where it cannot be taken the line goes in without it.
void HoldLive(int fd, const std::string& folder, int folderFd) {
    struct stat held;
    if (::fstat(fd, &held) != 0) return;
    std::vector<Registry::LiveLock>& locks = Reg().liveLocks;
    const long us = OwnPid();
    bool inherited = false;
    for (const Registry::LiveLock& lock : locks) {
        if (lock.pid != us) inherited = true;
        else if (lock.dev == held.st_dev && lock.ino == held.st_ino) return;
    }
    // Those of journals removed meanwhile go first; past kMostLiveLocks the
    // line goes in without one (each holds a descriptor open).
    if (inherited || locks.size() >= kMostLiveLocks) ReleaseLive(0, 0, locks.size() >= kMostLiveLocks);
    if (locks.size() >= kMostLiveLocks || !LiveLocksServe(fd)) return;
    // An open file of its own, which no other use of the journal closes
    // (the lock goes with its last descriptor). The name leads to the
    // journal locked here: it is renamed and removed only under that lock.
    const int own = folderFd >= 0 ? ::openat(folderFd, kJournalName, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)
                                  : ::open(Join(folder, kJournalName).c_str(),
                                           O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (own < 0) return;
    struct stat opened;
    struct flock range = {};
    range.l_type = F_RDLCK;
    range.l_whence = SEEK_SET;
    range.l_start = LiveByteOf(OwnTag());
    range.l_len = 1;
    if (::fstat(own, &opened) != 0 || opened.st_dev != held.st_dev || opened.st_ino != held.st_ino ||
        ::fcntl(own, F_OFD_SETLK, &range) != 0) {
        ::close(own);
        return;
    }
    Registry::LiveLock lock;
    lock.dev = held.st_dev;
    lock.ino = held.st_ino;
    lock.pid = us;
    lock.fd = own;
    locks.push_back(lock);
}

// A read of a journal, locked through fd: what its lines' runs are judged
// by. written: when the journal was last written.
struct Seen {
    explicit Seen(int journalFd) : fd(journalFd) {
        struct stat st;
        if (fd >= 0 && ::fstat(fd, &st) == 0) {
            written = st.st_mtim;
            dev = st.st_dev;
            ino = st.st_ino;
        }
        locks = fd >= 0 && LiveLocksServe(fd);
    }
    int fd;
    dev_t dev = 0;
    ino_t ino = 0;
    bool locks = false;
    struct timespec written = {};
    // What was found of each tag (a journal holds many lines of one run).
    mutable std::unordered_map<std::string, bool> running;
};

// Whether a run holds its live lock on the journal seen for the lines of tag.
bool HoldsLive(const Seen& seen, const std::string& tag) {
    if (!seen.locks) return false;
    struct flock range = {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = LiveByteOf(tag);
    range.l_len = 1;
    return ::fcntl(seen.fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

constexpr long long kNanosecondsPerSecond = 1000000000LL;

// When the system booted, in nanoseconds of the clock: the clock now less
// the time since the boot, read one after the other (the boot's time in
// /proc/stat has whole seconds, which would leave a process started in the
// second or two after a journal's last write looking as if it could have
// written it). 0: unknown.
long long BootNanoseconds() {
    static const long long boot = [] {
        struct timespec now, up;
        if (::clock_gettime(CLOCK_REALTIME, &now) != 0 || ::clock_gettime(CLOCK_BOOTTIME, &up) != 0) return 0LL;
        const long long ns = (static_cast<long long>(now.tv_sec) - up.tv_sec) * kNanosecondsPerSecond +
                             (static_cast<long long>(now.tv_nsec) - up.tv_nsec);
        return ns > 0 ? ns : 0LL;
    }();
    return boot;
}

// How far behind the clock a time written to a file may be: the step of
// the clock's coarse form, which file times are taken from.
long long FileTimeLagNanoseconds() {
    static const long long lag = [] {
        struct timespec res;
        if (::clock_getres(CLOCK_REALTIME_COARSE, &res) != 0) return 10000000LL;
        const long long ns = static_cast<long long>(res.tv_sec) * kNanosecondsPerSecond + res.tv_nsec;
        return ns > 0 ? ns : 10000000LL;
    }();
    return lag;
}

// Whether a process that started ticks clock ticks after the boot started
// after written. Its start is known to a tick (cut down to one: it started
// no earlier), and the journal's time is the coarse clock's when its last
// line was written (behind it by a step at most): a process that started
// more than a step after that time cannot have written a line of it.
bool StartedAfter(unsigned long long ticks, const struct timespec& written) {
    const long long boot = BootNanoseconds();
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (boot <= 0 || perSecond <= 0 || written.tv_sec <= 0) return false;
    const unsigned long long per = static_cast<unsigned long long>(perSecond);
    const long long start = boot + static_cast<long long>(ticks / per) * kNanosecondsPerSecond +
                            static_cast<long long>(ticks % per) * (kNanosecondsPerSecond / perSecond);
    const long long at = static_cast<long long>(written.tv_sec) * kNanosecondsPerSecond + written.tv_nsec;
    return start > at + FileTimeLagNanoseconds();
}

// Whether the process that wrote a line (not this one) still runs: it holds
// its live lock on the journal, or a process of its number runs, has not
// ended (a killed process its parent has not waited for yet is there as a
// zombie), and started when the line says. A line without a start goes by
// the number, unless the process of that number started after the journal
// was last written (it cannot have written the line); so does one whose
// process's start cannot be read.
bool IsRunningUncached(const Line& line, const Seen& seen, const std::string& tag) {
    if (HoldsLive(seen, tag)) return true;
    // This process's own lines are checked by the caller against the
    // registry; others of its number are an earlier process's.
    if (line.pid == OwnPid()) return false;
    if (::kill(static_cast<pid_t>(line.pid), 0) != 0 && errno != EPERM) return false;
    std::string start;
    bool ended = false;
    unsigned long long ticks = 0;
    if (!StartOf(line.pid, start, &ended, &ticks)) return true;
    if (ended) return false;
    if (line.start.empty()) return !StartedAfter(ticks, seen.written);
    return start == line.start;
}

bool IsRunning(const Line& line, const Seen& seen) {
    const std::string tag = TagOf(line.pid, line.start);
    auto it = seen.running.find(tag);
    if (it == seen.running.end()) it = seen.running.emplace(tag, IsRunningUncached(line, seen, tag)).first;
    return it->second;
}

// Drops this process's lines from the folder's journal (all of them, or
// only the one of the temporary name); with settledOnly, only the lines of
// intents settled by now (its temporaries' lines and its spares stay, as the
// run goes on working there).
void DropOwnLines(const std::string& folder, const std::string* name = nullptr, bool settledOnly = false) {
    const int e = errno;
    std::lock_guard<std::mutex> io(Reg().io);
    Registry::Scope* scope = ScopeOf(folder);
    const int folderFd = scope ? scope->folderFd : -1;
    struct stat status;
    std::string bytes;
    bool read = false;
    const int fd = LockJournal(folder, false, folderFd, scope, &status, &bytes, &read);
    if (fd >= 0) {
        // What this process intended there and has not settled stays.
        std::vector<Registry::OwnIntent> kept;
        bool keeps = false;
        {
            std::lock_guard<std::mutex> guard(Reg().lock);
            auto it = Reg().intents.find(folder);
            if (it != Reg().intents.end()) {
                std::vector<Registry::OwnIntent>& own = it->second;
                // Forgotten now, with the lines about to go: one settled
                // meanwhile keeps its line, and its record, until the next drop.
                if (settledOnly) {
                    own.erase(std::remove_if(own.begin(), own.end(),
                                             [](const Registry::OwnIntent& k) { return k.settled; }),
                              own.end());
                    Reg().settledBefore.erase(folder);
                }
                kept = own;
            }
            for (const Registry::OwnIntent& own : kept) keeps = keeps || !own.settled;
        }
        // Holding this process's lines alone, none of them kept, it goes unread.
        const bool oursAlone = !name && !settledOnly && !read && !keeps && scope && scope->journalFd == fd &&
                               scope->onlyOurs && static_cast<size_t>(status.st_size) == scope->ours;
        std::vector<Line> lines;
        if (!oursAlone && !read) bytes = ReadAll(fd);
        std::unordered_map<std::string, size_t> unsettled;
        for (const Registry::OwnIntent& own : kept)
            if (!own.settled) ++unsettled[std::string(1, own.kind) + own.text];
        // One that became something else meanwhile is left as it is.
        bool carried = false;
        if (oursAlone || Parse(bytes, &lines)) {
            bool oursKept = false;
            std::unique_ptr<Seen> seen;
            const bool gone = Rewrite(fd, folder, folderFd, lines, [&](const Line& line) {
                if (!IsOwn(line)) return true;
                bool keep;
                if (line.kind) {
                    // Each unsettled intent keeps one line of its text.
                    auto k = unsettled.find(std::string(1, line.kind) + line.name);
                    keep = name || (k != unsettled.end() && k->second > 0);
                    if (!name && keep) --k->second;
                } else {
                    keep = settledOnly || (name && line.name != *name);
                }
                oursKept = oursKept || keep;
                return keep;
            }, [&] { return carried = TryCarry(fd, folder, folderFd); }, [&](const Line& line) {
                // Judged as the journal was before this rewrite gives it a
                // new time (its time read once, when there is such a line).
                if (IsOwn(line)) return false;
                if (!seen) seen.reset(new Seen(fd));
                return !IsRunning(line, *seen);
            });
            // None of its lines left there, the journal is no longer this
            // run's to hold.
            if (gone || !oursKept) ReleaseLive(status.st_dev, status.st_ino);
            // The settled ones' lines are gone.
            if (!name && !settledOnly) {
                std::lock_guard<std::mutex> guard(Reg().lock);
                auto it = Reg().intents.find(folder);
                if (it != Reg().intents.end()) {
                    std::vector<Registry::OwnIntent>& own = it->second;
                    own.erase(std::remove_if(own.begin(), own.end(),
                                             [](const Registry::OwnIntent& k) { return k.settled; }),
                              own.end());
                    Reg().settledBefore.erase(folder);
                    if (own.empty()) Reg().intents.erase(it);
                }
            }
            if (carried) {
                // Kept open as the carried one, no longer the scope's.
                if (scope && scope->journalFd == fd) scope->journalFd = -1;
            } else {
                if (!gone && scope) scope->onlyOurs = false;
                UnlockJournal(fd, scope, gone);
            }
        } else {
            if (scope) scope->onlyOurs = false;
            UnlockJournal(fd, scope);
        }
    }
    errno = e;
}

}  // namespace

namespace {

const char kNameChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Spares asked for in one folder before its next line is written.
const size_t kMaxSpares = 64;

}  // namespace

std::string StagingPrefix(const std::string& path, const char* tag) {
    const std::string name = NameOf(path);
    return name.size() > 200 ? std::string(".") + tag : "." + name + "." + tag;
}

std::string RandomName(const std::string& prefix) {
    std::string name = prefix;
    Registry& reg = Reg();
    std::lock_guard<std::mutex> guard(reg.lock);
    for (int i = 0; i < 12; ++i) name += kNameChars[reg.random() % (sizeof kNameChars - 1)];
    return name;
}

namespace {

// What follows the last line end of a journal of size bytes (fd, locked) is
// nothing (a line a kill cut short, or NUL bytes a crash left): it is cut
// off before a line is appended, so that every line starts on a line of its
// own and is read as itself. cut: whether there was any. False (errno set)
// when it could not be read or cut.
bool CutUnendedTail(int fd, off_t size, bool& cut) {
    cut = false;
    char buf[4096];
    for (off_t end = size; end > 0;) {
        const off_t from = end > static_cast<off_t>(sizeof buf) ? end - static_cast<off_t>(sizeof buf) : 0;
        // The last byte alone first: most journals end with a line end.
        const off_t at = end == size ? end - 1 : from;
        const size_t n = static_cast<size_t>(end - at);
        ssize_t got;
        do got = ::pread(fd, buf, n, at);
        while (got < 0 && errno == EINTR);
        if (got != static_cast<ssize_t>(n)) {
            if (got >= 0) errno = EIO;
            return false;
        }
        for (size_t i = n; i > 0; --i) {
            if (buf[i - 1] != '\n') continue;
            if (at + static_cast<off_t>(i) == size) return true;
            cut = true;
            return ::ftruncate(fd, at + static_cast<off_t>(i)) == 0;
        }
        end = at;
    }
    cut = size > 0;
    return !cut || ::ftruncate(fd, 0) == 0;
}

// Whether a line of bytes begins with a number alone (no start).
bool HasNumberAlone(const std::string& bytes) {
    for (size_t at = 0; at < bytes.size();) {
        size_t i = at;
        while (i < bytes.size() && bytes[i] == '\0') ++i;
        const size_t from = i;
        while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') ++i;
        if (i > from && i < bytes.size() && bytes[i] == ' ') return true;
        const size_t end = bytes.find('\n', i);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return false;
}

// Gives the lines of the number alone whose runs are gone, in the journal
// fd (locked; bytes as read), a start no process has, before a write gives
// the journal a new time that would no longer tell them gone. status
// receives the journal's afterwards.
void PinGoneLines(int fd, const std::string& folder, int folderFd, const std::string& bytes, struct stat& status) {
    if (!HasNumberAlone(bytes)) return;
    std::vector<Line> lines;
    if (!Parse(bytes, &lines)) return;
    const Seen seen(fd);
    const auto gone = [&](const Line& line) { return line.start.empty() && !IsOwn(line) && !IsRunning(line, seen); };
    if (std::none_of(lines.begin(), lines.end(), gone)) return;
    Rewrite(fd, folder, folderFd, lines, [](const Line&) { return true; }, {}, gone);
    ::fstat(fd, &status);
}

// Appends text (whole lines of this process's) to folder's journal, with
// the lines of the spares asked for there, in one write; false (errno set)
// when it could not be written. spareNames receives the spares' paths.
bool AppendWithSpares(const std::string& folder, std::string text, std::vector<std::string>& spareNames) {
    Registry& reg = Reg();
    const std::string pid = OwnTag();
    {
        std::lock_guard<std::mutex> guard(reg.lock);
        auto wanted = reg.spares.find(folder);
        if (wanted != reg.spares.end()) {
            for (const std::string& prefix : wanted->second) {
                std::string spare = prefix;
                for (int i = 0; i < 12; ++i) spare += kNameChars[reg.random() % (sizeof kNameChars - 1)];
                text += pid + " " + spare + "\n";
                spareNames.push_back(Join(folder, spare));
            }
            reg.spares.erase(wanted);
        }
    }
    bool ok;
    int e;
    {
        std::lock_guard<std::mutex> io(reg.io);
        Registry::Scope* scope = ScopeOf(folder);
        struct stat status;
        bool gone = false;
        std::string seen;
        bool read = false;
        const int fd = LockJournal(folder, true, scope ? scope->folderFd : -1, scope, &status, &seen, &read);
        if (fd < 0) return false;
        if (read) PinGoneLines(fd, folder, scope ? scope->folderFd : -1, seen, status);
        // This process's whole lines alone end where it wrote them.
        const bool ours = scope && scope->journalFd == fd && scope->onlyOurs &&
                          static_cast<size_t>(status.st_size) == scope->ours;
        bool cut = false;
        ok = ours || CutUnendedTail(fd, status.st_size, cut);
        if (cut && scope && scope->journalFd == fd) scope->onlyOurs = false;
        if (ok) {
            HoldLive(fd, folder, scope ? scope->folderFd : -1);
            // Where the journal ends before the write (cut: seen again).
            struct stat now;
            const off_t before = !cut ? status.st_size : ::fstat(fd, &now) == 0 ? now.st_size : -1;
            ok = WriteAll(fd, text);
            e = errno;
            // A write the disk had no room for (or the file size limit)
            // leaves nothing of itself: its whole lines would name what no
            // one made nor intends, held by no record of this process, and
            // take the room a later, shorter line of the run needs; a
            // journal it leaves empty goes, as an emptied one does.
            if (!ok && before >= 0) {
                int r;
                do r = ::ftruncate(fd, before);
                while (r != 0 && errno == EINTR);
                const int dirFd = scope ? scope->folderFd : -1;
                if (r == 0 && before == 0) {
                    gone = (dirFd >= 0 ? ::unlinkat(dirFd, kJournalName, 0)
                                       : ::unlink(Join(folder, kJournalName).c_str())) == 0;
                    if (gone) ReleaseLive(status.st_dev, status.st_ino);
                }
            }
            errno = e;
        }
        e = errno;
        if (scope && scope->journalFd == fd) {
            if (ok) scope->ours += text.size();
            else scope->onlyOurs = false;
        }
        UnlockJournal(fd, scope, gone);
    }
    if (!ok) {
        // What could not be taken back goes with the folder's other lines
        // (a line cut short names nothing).
        errno = e ? e : EIO;
        return false;
    }
    return true;
}

// Keeps the spares written with a line of this process in folder as free
// names (their lines go with the folder's others). Under the registry's lock.
void KeepSpares(const std::string& folder, std::vector<std::string>& spareNames) {
    Registry& reg = Reg();
    const long us = OwnPid();
    if (!spareNames.empty()) {
        // Held by the live temporary's line: its folder's lines are dropped
        // together, the spares' with them.
        std::vector<Registry::FreeName>& names = reg.free[folder];
        for (std::string& spare : spareNames) names.push_back({us, std::move(spare)});
    }
}

}  // namespace

namespace {

// Forgets one registered unsettled intent of each text (of kind) in
// folder, or (settle) marks it settled: its line goes with the folder's.
void UnregisterIntents(const std::string& folder, char kind, const std::vector<std::string>& texts,
                       bool settle = false) {
    Registry& reg = Reg();
    std::lock_guard<std::mutex> guard(reg.lock);
    auto it = reg.intents.find(folder);
    if (it == reg.intents.end()) return;
    std::vector<Registry::OwnIntent>& own = it->second;
    size_t& from = reg.settledBefore[folder];
    if (from > own.size()) from = 0;
    for (const std::string& text : texts) {
        for (size_t i = from; i < own.size(); ++i) {
            Registry::OwnIntent& k = own[i];
            if (k.settled || k.orphan || k.kind != kind || k.text != text) continue;
            if (settle) k.settled = true;
            else own.erase(own.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
        while (from < own.size() && (own[from].settled || own[from].orphan)) ++from;
    }
    if (own.empty()) {
        reg.intents.erase(it);
        reg.settledBefore.erase(folder);
    }
}

}  // namespace

bool Record(const std::string& folder, const std::string& name) {
    if (!IsPlainName(name) || !IsTemporaryName(name)) {
        errno = EINVAL;
        return false;
    }
    std::vector<std::string> spareNames;
    if (!AppendWithSpares(folder, OwnTag() + " " + name + "\n", spareNames)) return false;
    Registry& reg = Reg();
    std::lock_guard<std::mutex> guard(reg.lock);
    if (reg.recorded.insert(Join(folder, name)).second) ++reg.live[folder];
    KeepSpares(folder, spareNames);
    return true;
}

bool Intend(const std::string& folder, char kind, const std::vector<std::string>& texts) {
    if (texts.empty()) return true;
    if (kind != '=' && kind != '<' && kind != '>') {
        errno = EINVAL;
        return false;
    }
    const std::string pid = OwnTag();
    std::string text;
    for (const std::string& one : texts) {
        if (one.empty() || one.find('\n') != std::string::npos) {
            errno = EINVAL;
            return false;
        }
        text += pid;
        text += ' ';
        text += kind;
        text += one;
        text += '\n';
    }
    std::vector<std::string> spareNames;
    // Registered before the line is there: a drop meanwhile keeps it.
    Registry& reg = Reg();
    {
        std::lock_guard<std::mutex> guard(reg.lock);
        std::vector<Registry::OwnIntent>& own = reg.intents[folder];
        for (const std::string& one : texts) own.push_back({kind, one, false});
    }
    if (!AppendWithSpares(folder, std::move(text), spareNames)) {
        const int e = errno;
        UnregisterIntents(folder, kind, texts);
        errno = e;
        return false;
    }
    std::lock_guard<std::mutex> guard(reg.lock);
    // The folder's lines are dropped (but these) at the run's end.
    reg.live.emplace(folder, 0);
    KeepSpares(folder, spareNames);
    return true;
}

void Settle(const std::string& folder, char kind, const std::vector<std::string>& texts) {
    if (texts.empty()) return;
    UnregisterIntents(folder, kind, texts, true);
    Registry& reg = Reg();
    bool dropSettled = false;
    {
        std::lock_guard<std::mutex> guard(reg.lock);
        auto it = reg.live.find(folder);
        const bool temporaries = it != reg.live.end() && it->second > 0;
        // The run goes on: its end drops them (or the last temporary's
        // going), unless many wait in this folder (a get of one large folder
        // settles its files' intents a batch at a time): then the settled
        // ones' lines go now, so that neither the journal nor this record of
        // them grows with the folder.
        if (temporaries && reg.holds == 0) return;
        if (reg.holds > 0) {
            reg.live.emplace(folder, 0);
            size_t settled = 0;
            auto own = reg.intents.find(folder);
            if (own != reg.intents.end())
                for (const Registry::OwnIntent& k : own->second) settled += k.settled ? 1 : 0;
            if (settled < kDropSettledAt) return;
            dropSettled = true;
        } else {
            if (it != reg.live.end()) reg.live.erase(it);
            reg.free.erase(folder);
        }
    }
    DropOwnLines(folder, nullptr, dropSettled);
}

bool IsWorkingIn(const std::string& folder) {
    Registry& reg = Reg();
    std::lock_guard<std::mutex> guard(reg.lock);
    if (reg.live.count(folder) || reg.scopes.count(folder) || reg.free.count(folder)) return true;
    auto it = reg.intents.find(folder);
    if (it == reg.intents.end()) return false;
    for (const Registry::OwnIntent& own : it->second)
        if (!own.orphan) return true;
    return false;
}

void Spare(const std::string& path) {
    const std::string prefix = StagingPrefix(path, "ZQt");
    Registry& reg = Reg();
    std::lock_guard<std::mutex> guard(reg.lock);
    std::vector<std::string>& wanted = reg.spares[FolderOf(path)];
    if (wanted.size() < kMaxSpares) wanted.push_back(prefix);
}

namespace {

// A free name of this process in folder made of prefix and a random part,
// recorded again as a live temporary (its line is in the journal); false
// when there is none.
bool TakeFreeName(const std::string& folder, const std::string& prefix, std::string& path) {
    Registry& reg = Reg();
    const long us = OwnPid();
    const std::string start = Join(folder, prefix);
    std::lock_guard<std::mutex> guard(reg.lock);
    auto it = reg.free.find(folder);
    if (it == reg.free.end()) return false;
    std::vector<Registry::FreeName>& names = it->second;
    for (size_t i = 0; i < names.size(); ++i) {
        const Registry::FreeName& n = names[i];
        if (n.pid != us || n.path.size() != start.size() + 12 || n.path.compare(0, start.size(), start) != 0)
            continue;
        path = n.path;
        names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
        if (reg.recorded.insert(path).second) ++reg.live[folder];
        return true;
    }
    return false;
}

bool IsFree(const std::string& path) {
    Registry& reg = Reg();
    const long us = OwnPid();
    std::lock_guard<std::mutex> guard(reg.lock);
    auto it = reg.free.find(FolderOf(path));
    if (it == reg.free.end()) return false;
    for (const Registry::FreeName& n : it->second)
        if (n.pid == us && n.path == path) return true;
    return false;
}

}  // namespace

bool MakeNamed(const std::string& folder, const std::string& prefix,
               const std::function<bool(const std::string& path)>& create, std::string& path) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        // A name whose line is still there needs no new line.
        const bool reused = attempt == 0 && TakeFreeName(folder, prefix, path);
        const std::string name = reused ? path.substr(path.size() - prefix.size() - 12) : RandomName(prefix);
        if (!reused && !Record(folder, name)) return false;
        path = Join(folder, name);
        if (create(path)) return true;
        const int e = errno;
        {
            Registry& reg = Reg();
            std::lock_guard<std::mutex> guard(reg.lock);
            if (reg.recorded.erase(path) && --reg.live[folder] == 0 && reg.holds == 0) reg.live.erase(folder);
        }
        // A file of that name that is not ours must never look ours.
        DropOwnLines(folder, &name);
        errno = e;
        if (e != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

int CreateNamed(const std::string& folder, const std::string& prefix, int flags, mode_t mode, std::string& path) {
    int fd = -1;
    if (const int injected = tmoxfault::Injected(tmoxfault::kCreate, folder.c_str())) {
        errno = injected;
        return -1;
    }
    const int folderFd = FolderFdOf(folder);
    if (!MakeNamed(folder, prefix,
                   [&](const std::string& name) {
                       fd = folderFd >= 0 ? ::openat(folderFd, NameOf(name).c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, mode)
                                          : ::open(name.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, mode);
                       return fd >= 0;
                   },
                   path))
        return -1;
    return fd;
}

int CreateNamedIn(const std::string& folder, int folderFd, const std::string& prefix, int flags, mode_t mode,
                  std::string& path) {
    Folder scope(folder, folderFd);
    return CreateNamed(folder, prefix, flags, mode, path);
}

namespace {

// Moves a journalled staging name over path; on failure the staging name goes
// and errno is the rename's. The name leaves the journal either way.
bool RenameStagedIntoPlace(const std::string& staging, const std::string& path, int folderFd) {
    // The file replaced is freed off this thread.
    const int replaced = folderFd >= 0 ? ZQReplacedFiles::Hold(folderFd, NameOf(path).c_str())
                                       : ZQReplacedFiles::Hold(AT_FDCWD, path.c_str());
    const bool ok = folderFd >= 0
                        ? ::renameat(folderFd, NameOf(staging).c_str(), folderFd, NameOf(path).c_str()) == 0
                        : ::rename(staging.c_str(), path.c_str()) == 0;
    const int e = errno;
    ZQReplacedFiles::LetGo(replaced);
    if (!ok) folderFd >= 0 ? ::unlinkat(folderFd, NameOf(staging).c_str(), 0) : ::unlink(staging.c_str());
    Forget(staging);
    if (!ok) errno = e;
    return ok;
}

}  // namespace

bool ReplaceWithLink(const std::string& linkText, const std::string& path) {
    if (const int injected = tmoxfault::Injected(tmoxfault::kPlace, path.c_str())) {
        errno = injected;
        return false;
    }
    std::string staging;
    const std::string folder = FolderOf(path);
    const int folderFd = FolderFdOf(folder);
    if (!MakeNamed(folder, StagingPrefix(path, "tmox-link-"),
                   [&](const std::string& at) {
                       return (folderFd >= 0 ? ::symlinkat(linkText.c_str(), folderFd, NameOf(at).c_str())
                                             : ::symlink(linkText.c_str(), at.c_str())) == 0;
                   },
                   staging))
        return false;
    return RenameStagedIntoPlace(staging, path, folderFd);
}

bool PlaceUnnamed(const std::string& unnamedPath, const std::string& path, bool replacing) {
    if (const int injected = tmoxfault::Injected(tmoxfault::kPlace, path.c_str())) {
        errno = injected;
        return false;
    }
    const std::string folder = FolderOf(path);
    const int folderFd = FolderFdOf(folder);
    const auto linkAt = [&](const std::string& at) {
        return (folderFd >= 0 ? ::linkat(AT_FDCWD, unnamedPath.c_str(), folderFd, NameOf(at).c_str(), AT_SYMLINK_FOLLOW)
                              : ::linkat(AT_FDCWD, unnamedPath.c_str(), AT_FDCWD, at.c_str(), AT_SYMLINK_FOLLOW)) == 0;
    };
    if (!replacing) {
        if (linkAt(path)) return true;
        if (errno != EEXIST) return false;
    }
    std::string staging;
    if (!MakeNamed(folder, StagingPrefix(path, "ZQt"), linkAt, staging)) return false;
    return RenameStagedIntoPlace(staging, path, folderFd);
}

void Forget(const std::string& path) {
    Registry& reg = Reg();
    std::string folder = FolderOf(path);
    {
        std::lock_guard<std::mutex> guard(reg.lock);
        if (!reg.recorded.erase(path)) return;
        auto it = reg.live.find(folder);
        if (it == reg.live.end() || --it->second > 0 || reg.holds > 0) {
            // Its line stays until the folder's lines are dropped.
            reg.free[folder].push_back({OwnPid(), path});
            return;
        }
        reg.live.erase(it);
        reg.free.erase(folder);
    }
    DropOwnLines(folder);
}

std::string LineTagOf(long pid) {
    if (pid == OwnPid()) return OwnTag();
    std::string start;
    if (!StartOf(pid, start)) start.clear();
    return TagOf(pid, start);
}

bool IsRecorded(const std::string& path) {
    Registry& reg = Reg();
    std::lock_guard<std::mutex> guard(reg.lock);
    return reg.recorded.count(path) != 0;
}

namespace {

// Whether a line's run still runs: this process's temporary while it is
// recorded or free, its intent while it works in the folder; another
// process's while that process lives.
bool IsLiveLine(const Line& line, const std::string& folder, const Seen& seen) {
    if (!IsOwn(line)) return IsRunning(line, seen);
    if (line.kind) {
        Registry& reg = Reg();
        std::lock_guard<std::mutex> guard(reg.lock);
        auto it = reg.intents.find(folder);
        if (it == reg.intents.end()) return false;
        for (const Registry::OwnIntent& own : it->second)
            if (!own.orphan && own.kind == line.kind && own.text == line.name) return true;
        return false;
    }
    const std::string path = Join(folder, line.name);
    return IsRecorded(path) || IsFree(path);
}

// Forgets this process's orphaned intents in folder that no line of lines
// holds any more (the journal went, or lost them), and with dropped those
// whose lines are about to go.
void ReconcileOrphans(const std::string& folder, const std::vector<Line>& lines,
                      const std::function<bool(const Line&)>& dropped = {}) {
    // Judged before the registry is locked (the judge looks at it).
    std::vector<Line> there;
    for (const Line& line : lines)
        if (IsOwn(line) && line.kind && !(dropped && dropped(line))) there.push_back(line);
    Registry& reg = Reg();
    std::lock_guard<std::mutex> guard(reg.lock);
    auto it = reg.intents.find(folder);
    if (it == reg.intents.end()) return;
    std::vector<Registry::OwnIntent>& own = it->second;
    for (auto k = own.begin(); k != own.end();) {
        bool found = false;
        for (auto l = there.begin(); l != there.end() && !found; ++l)
            if (l->kind == k->kind && l->name == k->text) {
                there.erase(l);
                found = true;
            }
        if (!found && k->orphan) k = own.erase(k);
        else ++k;
    }
    reg.settledBefore.erase(folder);
    if (own.empty()) reg.intents.erase(it);
}

// The folder's journal locked for a read of it (the caller holds the
// registry's io lock): its descriptor and bytes, or -1 with errno saying why.
// The folder is reached through its scope's descriptor when it has one.
int LockJournalToRead(const std::string& folder, int& folderFd, Registry::Scope*& scope, std::string& bytes) {
    scope = ScopeOf(folder);
    if (scope && scope->folderFd >= 0) folderFd = scope->folderFd;
    bool read = false;
    const int fd = LockJournal(folder, false, folderFd, scope, nullptr, &bytes, &read);
    if (fd >= 0 && !read) bytes = ReadAll(fd);
    return fd;
}

}  // namespace

JournalState KilledRunsOf(const std::string& folder, int folderFd, std::vector<Intent>& intents) {
    intents.clear();
    const int e = errno;
    std::lock_guard<std::mutex> io(Reg().io);
    Registry::Scope* scope = nullptr;
    std::string bytes;
    const int fd = LockJournalToRead(folder, folderFd, scope, bytes);
    if (fd < 0) {
        const JournalState state = errno == kNotAJournal ? JournalState::kForeign : JournalState::kNone;
        if (state == JournalState::kNone) ReconcileOrphans(folder, {});
        errno = e;
        return state;
    }
    // The empty journal this process carries is none of a killed run's.
    if (bytes.empty() && IsCarried(fd)) {
        UnlockJournal(fd, scope);
        errno = e;
        return JournalState::kNone;
    }
    std::vector<Line> lines;
    JournalState state = JournalState::kForeign;
    if (Parse(bytes, &lines)) {
        const Seen seen(fd);
        ReconcileOrphans(folder, lines);
        // An empty one was left between its making and its first line.
        state = lines.empty() ? JournalState::kKilled : JournalState::kLive;
        for (Line& line : lines) {
            if (IsLiveLine(line, folder, seen)) continue;
            if (line.kind == '>') {
                if (state == JournalState::kLive) state = JournalState::kCheckins;
            } else {
                state = JournalState::kKilled;
            }
            if (line.kind) intents.push_back({line.kind, std::move(line.name)});
        }
    }
    UnlockJournal(fd, scope);
    errno = e;
    return state;
}

size_t Recover(const std::string& folder, int folderFd, const std::function<bool(const std::string&)>& known,
               const std::string& keepKinds, bool temporaries) {
    const int e = errno;
    std::lock_guard<std::mutex> io(Reg().io);
    Registry::Scope* scope = nullptr;
    std::string bytes;
    const int fd = LockJournalToRead(folder, folderFd, scope, bytes);
    if (fd < 0) {
        errno = e;
        return 0;
    }
    if (bytes.empty() && IsCarried(fd)) {
        UnlockJournal(fd, scope);
        errno = e;
        return 0;
    }
    std::vector<Line> lines;
    if (!Parse(bytes, &lines)) {
        // Not a journal after all (something else took its name): left alone.
        if (scope) scope->onlyOurs = false;
        UnlockJournal(fd, scope);
        WarnNotAJournal(folder);
        errno = e;
        return 0;
    }
    const Seen seen(fd);
    const int dir = folderFd >= 0 ? folderFd : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    size_t removed = 0;
    // This process's own orphans whose lines go are forgotten with them.
    ReconcileOrphans(folder, lines, [&](const Line& line) {
        return !IsLiveLine(line, folder, seen) && keepKinds.find(line.kind) == std::string::npos;
    });
    const bool gone = Rewrite(fd, folder, folderFd, lines, [&](const Line& line) {
        if (IsLiveLine(line, folder, seen)) return true;
        if (line.kind) return keepKinds.find(line.kind) != std::string::npos;
        if (!temporaries) return true;
        // Only what this system made: a temporary's name (the parse saw to
        // it) that no listed or recorded file has, a file or link of ours.
        struct stat st;
        if (dir >= 0 && !(known && known(line.name)) &&
            ::fstatat(dir, line.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_uid == ::geteuid() &&
            (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) && ::unlinkat(dir, line.name.c_str(), 0) == 0)
            ++removed;
        return false;
    }, {}, [&](const Line& line) { return !IsLiveLine(line, folder, seen); });
    if (dir >= 0 && dir != folderFd) ::close(dir);
    if (!gone && scope) scope->onlyOurs = false;
    if (gone) ReleaseLive(seen.dev, seen.ino);
    UnlockJournal(fd, scope, gone);
    errno = e;
    return removed;
}

size_t Withdraw(const std::string& folder, int folderFd, char kind,
                const std::function<bool(const std::string&)>& which) {
    const int e = errno;
    std::lock_guard<std::mutex> io(Reg().io);
    Registry::Scope* scope = nullptr;
    std::string bytes;
    const int fd = LockJournalToRead(folder, folderFd, scope, bytes);
    if (fd < 0) {
        errno = e;
        return 0;
    }
    std::vector<Line> lines;
    if (bytes.empty() || !Parse(bytes, &lines)) {
        if (!bytes.empty() && scope) scope->onlyOurs = false;
        UnlockJournal(fd, scope);
        errno = e;
        return 0;
    }
    const Seen seen(fd);
    const auto taken = [&](const Line& line) {
        return line.kind == kind && !IsLiveLine(line, folder, seen) && which(line.name);
    };
    size_t count = 0;
    for (const Line& line : lines) count += taken(line) ? 1 : 0;
    if (count == 0) {
        UnlockJournal(fd, scope);
        errno = e;
        return 0;
    }
    // This process's own orphans among them are forgotten with their lines.
    ReconcileOrphans(folder, lines, taken);
    const bool gone = Rewrite(fd, folder, folderFd, lines, [&](const Line& line) { return !taken(line); }, {},
                              [&](const Line& line) { return !IsLiveLine(line, folder, seen); });
    if (!gone && scope) scope->onlyOurs = false;
    if (gone) ReleaseLive(seen.dev, seen.ino);
    UnlockJournal(fd, scope, gone);
    errno = e;
    return count;
}

size_t RemoveUnjournalled(const std::string& folder, int folderFd,
                          const std::function<bool(const std::string&)>& folderFile) {
    const int e = errno;
    // The names of a staging form whose file is one of the folder's.
    std::vector<std::string> staged;
    {
        const int listed = folderFd >= 0 ? ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                         : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
        if (!dir) {
            if (listed >= 0) ::close(listed);
            errno = e;
            return 0;
        }
        while (const struct dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (!IsPlainName(name) || !IsTemporaryName(name)) continue;
            const std::string prefix = name.substr(0, name.size() - 12);
            std::string of;
            for (const char* tag : {".ZQt", ".tmox-link-"}) {
                const size_t n = std::strlen(tag);
                if (prefix.size() > n + 1 && prefix.compare(prefix.size() - n, n, tag) == 0)
                    of = prefix.substr(1, prefix.size() - n - 1);
            }
            if (!of.empty() && folderFile(of) && !folderFile(name)) staged.push_back(name);
        }
        ::closedir(dir);
    }
    if (staged.empty()) {
        errno = e;
        return 0;
    }
    // Looked at under the journal's lock, where one stands: a run records a
    // name there before it makes the file, and no run writes a line while
    // the lock is held.
    std::lock_guard<std::mutex> io(Reg().io);
    Registry::Scope* scope = nullptr;
    std::string bytes;
    int fromFd = folderFd;
    const int fd = LockJournalToRead(folder, fromFd, scope, bytes);
    std::vector<Line> lines;
    if ((fd < 0 && errno != ENOENT) || (fd >= 0 && !Parse(bytes, &lines))) {
        if (fd >= 0) UnlockJournal(fd, scope);
        errno = e;
        return 0;
    }
    std::unordered_set<std::string> named;
    for (const Line& line : lines)
        if (!line.kind) named.insert(line.name);
    const int dir = fromFd >= 0 ? fromFd : AT_FDCWD;
    const uid_t us = ::geteuid();
    size_t removed = 0;
    for (const std::string& name : staged) {
        if (named.count(name) || IsRecorded(Join(folder, name)) || IsFree(Join(folder, name))) continue;
        const std::string at = fromFd >= 0 ? name : Join(folder, name);
        struct stat st;
        if (::fstatat(dir, at.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_uid == us &&
            (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) && ::unlinkat(dir, at.c_str(), 0) == 0)
            ++removed;
    }
    if (fd >= 0) UnlockJournal(fd, scope);
    errno = e;
    return removed;
}

bool IsTemporaryName(const std::string& name) {
    static const size_t kRandom = 12;
    if (name.size() <= kRandom) return false;
    const size_t prefixEnd = name.size() - kRandom;
    for (size_t i = prefixEnd; i < name.size(); ++i)
        if (!std::strchr(kNameChars, name[i]) || name[i] == '\0') return false;
    const std::string prefix = name.substr(0, prefixEnd);
    if (prefix == "ZQf") return true;
    if (prefix[0] != '.') return false;
    for (const char* tag : {".ZQt", ".tmox-link-"}) {
        const size_t n = std::strlen(tag);
        // "." + tag alone (a name too long to be part of it), or "." + name + "." + tag.
        if (prefix == tag || (prefix.size() > n + 1 && prefix.compare(prefix.size() - n, n, tag) == 0)) return true;
    }
    return false;
}

void SetWarningSink(std::function<void(const std::string&)> sink) {
    Registry& reg = Reg();
    std::lock_guard<std::mutex> guard(reg.lock);
    reg.sink = std::move(sink);
}

void SetMaxJournalBytes(size_t bytes) { gMaxJournalBytes = bytes; }

Folder::Folder(const std::string& folder, int folderFd) : m_folder(folder) {
    Registry& reg = Reg();
    std::lock_guard<std::mutex> io(reg.io);
    std::lock_guard<std::mutex> guard(reg.lock);
    Registry::Scope& scope = reg.scopes[folder];
    if (scope.depth++ == 0) scope.folderFd = folderFd;
}

Folder::~Folder() {
    Registry& reg = Reg();
    bool drop = false;
    {
        std::lock_guard<std::mutex> io(reg.io);
        std::lock_guard<std::mutex> guard(reg.lock);
        auto it = reg.scopes.find(m_folder);
        if (it == reg.scopes.end() || --it->second.depth > 0) return;
        // Its lines (a folder this process wrote lines into has a count)
        // go now, unless a temporary of ours is still there.
        auto live = reg.live.find(m_folder);
        drop = live != reg.live.end() && live->second == 0;
        if (drop) {
            reg.live.erase(live);
            reg.free.erase(m_folder);
            reg.spares.erase(m_folder);
        }
        if (!drop) {
            if (it->second.journalFd >= 0) ::close(it->second.journalFd);
            reg.scopes.erase(it);
        }
    }
    if (!drop) return;
    // Dropped through the scope's descriptors, which go after.
    DropOwnLines(m_folder);
    std::lock_guard<std::mutex> io(reg.io);
    std::lock_guard<std::mutex> guard(reg.lock);
    auto it = reg.scopes.find(m_folder);
    if (it == reg.scopes.end() || it->second.depth > 0) return;
    if (it->second.journalFd >= 0) ::close(it->second.journalFd);
    reg.scopes.erase(it);
}

Passing::Passing(const std::string& nextFolder, int nextFolderFd) {
    Registry& reg = Reg();
    std::lock_guard<std::mutex> io(reg.io);
    reg.passing.folder = nextFolder;
    reg.passing.folderFd = nextFolderFd;
}

Passing::~Passing() {
    Registry& reg = Reg();
    std::lock_guard<std::mutex> io(reg.io);
    reg.passing = Registry::Passing();
}

Parking::Parking() {
    Registry& reg = Reg();
    std::lock_guard<std::mutex> io(reg.io);
    ++reg.parking;
}

Parking::~Parking() {
    Registry& reg = Reg();
    std::lock_guard<std::mutex> io(reg.io);
    // What the last one kept and no folder took goes with it.
    if (--reg.parking == 0) DisposeCarried();
}

Hold::Hold() {
    Registry& reg = Reg();
    std::lock_guard<std::mutex> guard(reg.lock);
    ++reg.holds;
}

Hold::~Hold() {
    Registry& reg = Reg();
    std::vector<std::string> settled;
    {
        std::lock_guard<std::mutex> guard(reg.lock);
        if (--reg.holds > 0) return;
        reg.spares.clear();
        // What the run left unsettled is a killed run's to this process too.
        for (auto& folder : reg.intents)
            for (Registry::OwnIntent& own : folder.second)
                if (!own.settled) own.orphan = true;
        for (auto it = reg.live.begin(); it != reg.live.end();) {
            if (it->second == 0) {
                settled.push_back(it->first);
                reg.free.erase(it->first);
                it = reg.live.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const std::string& folder : settled) DropOwnLines(folder);
    std::lock_guard<std::mutex> io(reg.io);
    DisposeCarried();
}

}  // namespace ZQTempJournal
