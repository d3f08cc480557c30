/*
 * Holds guards that change process-wide state (HOME, TZ, the current folder, the file size limit)
 * in the constructor and put the earlier value back in the destructor, beside helpers for files,
 * folders and text. Guards of one kind must end in the reverse order of their making, as each
 * restores what it found. Programs started while a guard lives inherit its setting. The filtered
 * listings build on Names, and so keep its sorted order.
 */
#include "support/TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/files/CZQFile.h"

namespace tmoxtest {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the X's in place, so tmpl holds the real
    // name afterwards.
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/tmoxtest.XXXXXX";
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir() { RemoveTree(m_path); }

std::string TempDir::file(const std::string& name) const { return m_path + "/" + name; }

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
    std::string full = file(name);
    // Makes one parent per slash after m_path: "a/b/c.txt" gives a, then a/b. A folder that exists
    // already makes mkdir fail, which does no harm here.
    for (size_t pos = m_path.size() + 1; (pos = full.find('/', pos)) != std::string::npos; ++pos)
        mkdir(full.substr(0, pos).c_str(), 0700);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream is flushed and closed as the function returns, so the caller can read the file at
    // once.
    return full;
}

std::string TempDir::read(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

long GonePid() {
    const pid_t pid = ::fork();
    if (pid == 0) _exit(0);
    // Waiting matters: until then the ended child stays as a zombie and its id still counts as a
    // process.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return static_cast<long>(pid);
}

bool RemoveTree(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a link is removed itself and its target stays. A path
    // already absent counts as removed.
    if (lstat(path.c_str(), &st) != 0) return true;
    if (S_ISDIR(st.st_mode)) {
        // A test may have taken away the folder's own permissions, without which its entries
        // cannot be listed or removed.
        chmod(path.c_str(), 0700);
        if (DIR* d = opendir(path.c_str())) {
            while (dirent* e = readdir(d)) {
                std::string n = e->d_name;
                if (n == "." || n == "..") continue;
                RemoveTree(path + "/" + n);
            }
            closedir(d);
        }
        // Results of the inner calls need no check: an entry left behind makes this rmdir fail.
        return rmdir(path.c_str()) == 0;
    }
    return unlink(path.c_str()) == 0;
}

TempHome::TempHome() {
    const char* old = std::getenv("HOME");
    // Kept apart from the value, so that an unset HOME is not restored as an empty one.
    m_hadOld = old != nullptr;
    if (old) m_old = old;
    setenv("HOME", m_dir.path().c_str(), 1);
}

// m_dir is destroyed after this body, so HOME has left the folder before it is removed.
TempHome::~TempHome() {
    if (m_hadOld)
        setenv("HOME", m_old.c_str(), 1);
    else
        unsetenv("HOME");
}

ScopedCwd::ScopedCwd(const std::string& folder) {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer)) m_previous = buffer;
    // When the present folder is unknown there is no way back, so the new one is not entered and
    // ok() stays false.
    m_ok = !m_previous.empty() && chdir(folder.c_str()) == 0;
}

ScopedCwd::~ScopedCwd() {
    // Ending the process keeps later tests from running in the wrong folder.
    if (m_ok && chdir(m_previous.c_str()) != 0) std::abort();
}

ScopedTZ::ScopedTZ(const char* tz) {
    const char* old = std::getenv("TZ");
    m_had = old != nullptr;
    if (m_had) m_old = old;
    setenv("TZ", tz, 1);
    tzset();
}

ScopedTZ::~ScopedTZ() {
    if (m_had)
        setenv("TZ", m_old.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

FileSizeLimit::FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &m_old);
    // The default action of SIGXFSZ would end the process before write could return EFBIG.
    m_oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit r = m_old;
    // Just the soft limit changes; with the hard one untouched, an unprivileged process may raise
    // it again.
    r.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &r);
}

FileSizeLimit::~FileSizeLimit() {
    // The limit goes back first, so no write meets the low limit with the old handler in place.
    setrlimit(RLIMIT_FSIZE, &m_old);
    signal(SIGXFSZ, m_oldHandler);
}

bool Within(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // The last look counts a condition that came true late. With a limit of 50 ms and a quick
        // done(), looks fall at about 0, 20, 40 and 60 ms, then once more.
        if (std::chrono::steady_clock::now() >= until) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsReadOnly(const std::string& path) {
    struct stat st;
    // Follows links, unlike Exists, and goes by mode bits, so root gets the same answer: 0444 is
    // read-only, 0644 is not.
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

int OpenDescriptors() {
    int count = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (struct dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++count;
        closedir(d);
    }
    return count - 1;  // the one opendir holds
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (struct dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names = Names(folder);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const std::string& n) { return n.compare(0, prefix.size(), prefix) != 0; }),
                names.end());
    return names;
}

std::vector<std::string> VisibleNames(const std::string& folder) {
    std::vector<std::string> names = Names(folder);
    names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& n) { return n[0] == '.'; }),
                names.end());
    return names;
}

std::string ValueAfter(const std::string& text, const std::string& key) {
    const size_t at = text.find(key);
    if (at == std::string::npos) return std::string();
    // Blanks are skipped but not a newline, so a key at the end of its line gives an empty value.
    // "Id:  7" with key "Id:" gives "7".
    size_t from = at + key.size();
    while (from < text.size() && (text[from] == ' ' || text[from] == '\t')) ++from;
    const size_t end = text.find('\n', from);
    return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

std::map<std::string, std::string> SettingsPairs(const std::string& path) {
    std::map<std::string, std::string> pairs;
    const std::string text = TempDir::read(path);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        const size_t colon = line.find(':');
        // The first colon splits and nothing is trimmed: "a:b:c" gives "a" and "b:c". A later line
        // with the same key replaces the earlier one.
        if (colon != std::string::npos) pairs[line.substr(0, colon)] = line.substr(colon + 1);
        at = end + 1;
    }
    return pairs;
}

void SetFileTime(const std::string& path, long seconds) {
    struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ::lutimes(path.c_str(), times);
}

uint32_t FileCRC32(const std::string& path) {
    CZQFile file{CZQString(path.c_str())};
    return file.Open(CZQFile::kOpenReadOnly) ? file.GetCRC32(true, nullptr, nullptr) : 0;
}

InFolder::InFolder(const std::string& folder) {
    char buffer[4096];
    m_old = ::getcwd(buffer, sizeof buffer) ? buffer : "/";
    // A throw here means the destructor does not run, and the current folder has not changed.
    if (::chdir(folder.c_str()) != 0) throw std::runtime_error("cannot enter " + folder);
}

InFolder::~InFolder() {
    if (::chdir(m_old.c_str()) != 0) std::abort();
}

}  // namespace tmoxtest
