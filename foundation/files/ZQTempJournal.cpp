#include "foundation/files/ZQTempJournal.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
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

// The folder's journal, open and locked (exclusively), or -1. With create
// a missing journal is made. folderFd: an open descriptor of the folder to
// look the journal up through (-1: by its path).
int OpenLocked(const std::string& folder, bool create, int folderFd = -1, struct stat* status = nullptr) {
    const std::string path = Join(folder, kJournalName);
    const int flags = O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = folderFd >= 0 ? ::openat(folderFd, kJournalName, flags, 0600) : ::open(path.c_str(), flags, 0600);
        if (fd < 0) return -1;
        int r;
        do r = ::flock(fd, LOCK_EX);
        while (r != 0 && errno == EINTR);
        struct stat held, named;
        // Another process may have removed the journal while this one waited.
        const bool namedOk = folderFd >= 0 ? ::fstatat(folderFd, kJournalName, &named, AT_SYMLINK_NOFOLLOW) == 0
                                            : ::lstat(path.c_str(), &named) == 0;
        if (r == 0 && ::fstat(fd, &held) == 0 && held.st_nlink > 0 && namedOk &&
            named.st_ino == held.st_ino && named.st_dev == held.st_dev && S_ISREG(held.st_mode)) {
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
// (or, with create, it could not be made). Under the registry's io lock.
// status receives the locked journal's status.
int LockJournal(const std::string& folder, bool create, int folderFd, Registry::Scope* scope,
                struct stat* status = nullptr) {
    struct stat named;
    if (scope && scope->journalFd >= 0) {
        const int fd = scope->journalFd;
        int r;
        do r = ::flock(fd, LOCK_EX);
        while (r != 0 && errno == EINTR);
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
    const int fd = OpenLocked(folder, create, folderFd, &named);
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

struct Line {
    long pid = 0;
    std::string name;
};

std::vector<Line> Parse(const std::string& bytes) {
    std::vector<Line> lines;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        // A line cut short by a kill names nothing complete.
        if (end == std::string::npos) break;
        const std::string text = bytes.substr(at, end - at);
        at = end + 1;
        const size_t space = text.find(' ');
        if (space == std::string::npos || space == 0) continue;
        Line line;
        char* stop = nullptr;
        line.pid = std::strtol(text.c_str(), &stop, 10);
        if (stop != text.c_str() + space || line.pid <= 0) continue;
        line.name = text.substr(space + 1);
        if (IsPlainName(line.name)) lines.push_back(line);
    }
    return lines;
}

// Rewrites the locked journal with the lines keep says to keep; an empty
// journal is removed (true then; looked up through folderFd unless -1).
bool Rewrite(int fd, const std::string& folder, int folderFd, const std::vector<Line>& lines,
             const std::function<bool(const Line&)>& keep) {
    std::string out;
    for (const Line& line : lines)
        if (keep(line)) out += std::to_string(line.pid) + " " + line.name + "\n";
    if (out.empty()) {
        if (folderFd >= 0) ::unlinkat(folderFd, kJournalName, 0);
        else ::unlink(Join(folder, kJournalName).c_str());
        return true;
    }
    if (::ftruncate(fd, 0) == 0) WriteAll(fd, out);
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

// Drops this process's lines from the folder's journal (all of them, or
// only the one of name).
void DropOwnLines(const std::string& folder, const std::string* name = nullptr) {
    const int e = errno;
    std::lock_guard<std::mutex> io(Reg().io);
    Registry::Scope* scope = ScopeOf(folder);
    const int folderFd = scope ? scope->folderFd : -1;
    struct stat status;
    const int fd = LockJournal(folder, false, folderFd, scope, &status);
    if (fd >= 0) {
        const long us = OwnPid();
        // Holding this process's lines alone, it goes unread.
        const bool oursAlone = !name && scope && scope->journalFd == fd && scope->onlyOurs &&
                               static_cast<size_t>(status.st_size) == scope->ours;
        const std::vector<Line> lines = oursAlone ? std::vector<Line>() : Parse(ReadAll(fd));
        const bool gone = Rewrite(fd, folder, folderFd, lines, [&](const Line& line) {
            return line.pid != us || (name && line.name != *name);
        });
        if (!gone && scope) scope->onlyOurs = false;
        UnlockJournal(fd, scope, gone);
    }
    errno = e;
}

bool IsRunning(long pid) {
    if (pid == OwnPid()) return false;  // checked by the caller against the registry
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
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

bool Record(const std::string& folder, const std::string& name) {
    if (!IsPlainName(name)) {
        errno = EINVAL;
        return false;
    }
    Registry& reg = Reg();
    const long us = OwnPid();
    const std::string pid = std::to_string(us);
    std::string text = pid + " " + name + "\n";
    // The spares asked for here go in the same write.
    std::vector<std::string> spareNames;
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
        const int fd = LockJournal(folder, true, scope ? scope->folderFd : -1, scope);
        if (fd < 0) return false;
        ok = WriteAll(fd, text);
        e = errno;
        if (scope && scope->journalFd == fd) {
            if (ok) scope->ours += text.size();
            else scope->onlyOurs = false;
        }
        UnlockJournal(fd, scope);
    }
    if (!ok) {
        // A line cut short names nothing; whole lines of spares not taken
        // go with the folder's other lines.
        errno = e ? e : EIO;
        return false;
    }
    std::lock_guard<std::mutex> guard(reg.lock);
    if (reg.recorded.insert(Join(folder, name)).second) ++reg.live[folder];
    if (!spareNames.empty()) {
        // Held by the live temporary's line: its folder's lines are dropped
        // together, the spares' with them.
        std::vector<Registry::FreeName>& names = reg.free[folder];
        for (std::string& spare : spareNames) names.push_back({us, std::move(spare)});
    }
    return true;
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

bool IsRecorded(const std::string& path) {
    Registry& reg = Reg();
    std::lock_guard<std::mutex> guard(reg.lock);
    return reg.recorded.count(path) != 0;
}

size_t Recover(const std::string& folder, int folderFd) {
    const int e = errno;
    std::lock_guard<std::mutex> io(Reg().io);
    Registry::Scope* scope = ScopeOf(folder);
    if (scope && scope->folderFd >= 0) folderFd = scope->folderFd;
    const int fd = LockJournal(folder, false, folderFd, scope);
    if (fd < 0) {
        errno = e;
        return 0;
    }
    const int dir = folderFd >= 0 ? folderFd : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::vector<Line> lines = Parse(ReadAll(fd));
    const long us = OwnPid();
    size_t removed = 0;
    const bool gone = Rewrite(fd, folder, folderFd, lines, [&](const Line& line) {
        if (line.pid == us ? IsRecorded(Join(folder, line.name)) || IsFree(Join(folder, line.name))
                           : IsRunning(line.pid))
            return true;
        struct stat st;
        if (dir >= 0 && ::fstatat(dir, line.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            st.st_uid == ::geteuid() && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) &&
            ::unlinkat(dir, line.name.c_str(), 0) == 0)
            ++removed;
        return false;
    });
    if (dir >= 0 && dir != folderFd) ::close(dir);
    if (!gone && scope) scope->onlyOurs = false;
    UnlockJournal(fd, scope, gone);
    errno = e;
    return removed;
}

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
}

}  // namespace ZQTempJournal
