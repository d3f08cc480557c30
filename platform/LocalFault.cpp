/*
 * Turns one environment value into a fault rule during static initialization, then decides for
 * each file operation asked about whether it passes or fails with the rule's errno. A single Fault
 * object holds the rule and the count of what has passed, and its mutex guards that count. Check
 * serves creates and places, AllowedWrite serves writes, and both let everything through while
 * gArmed is false.
 */
#include "platform/LocalFault.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace tmoxfault {

namespace {

struct Fault {
    Op op = kCreate;
    int error = 0;
    unsigned long long allowed = 0;  // bytes or operations that pass first
    unsigned long long used = 0;
    std::string folder;              // without a trailing slash
    std::mutex lock;
};

// Built on first use, so it exists by the time gArmed's initializer parses into it.
Fault& TheFault() {
    static Fault fault;
    return fault;
}

int ErrorNamed(const std::string& name) {
    static const struct {
        const char* name;
        int error;
    } kErrors[] = {{"EDQUOT", EDQUOT}, {"EACCES", EACCES}, {"ENOSPC", ENOSPC}, {"EROFS", EROFS},
                   {"EPERM", EPERM},   {"EIO", EIO},       {"EFBIG", EFBIG}};
    for (const auto& e : kErrors)
        if (name == e.name) return e.error;
    return 0;
}

// Splits at the first three colons, so the folder may contain more. write:EIO:10:/tmp/a/ gives 10
// bytes and the folder /tmp/a; a rejected text may leave the rule half filled, which goes unread
// because gArmed is then false.
bool Parse(const char* value, Fault& fault) {
    if (!value) return false;
    const std::string text(value);
    const size_t a = text.find(':');
    const size_t b = a == std::string::npos ? a : text.find(':', a + 1);
    const size_t c = b == std::string::npos ? b : text.find(':', b + 1);
    if (c == std::string::npos) return false;
    const std::string op = text.substr(0, a);
    if (op == "create") fault.op = kCreate;
    else if (op == "write") fault.op = kWrite;
    else if (op == "place") fault.op = kPlace;
    else return false;
    fault.error = ErrorNamed(text.substr(a + 1, b - a - 1));
    const std::string count = text.substr(b + 1, c - b - 1);
    // Eighteen digits stay below 10^18, so strtoull cannot overflow.
    if (!fault.error || count.empty() || count.find_first_not_of("0123456789") != std::string::npos ||
        count.size() > 18)
        return false;
    fault.allowed = std::strtoull(count.c_str(), nullptr, 10);
    fault.folder = text.substr(c + 1);
    while (fault.folder.size() > 1 && fault.folder.back() == '/') fault.folder.pop_back();
    return !fault.folder.empty() && fault.folder[0] == '/';
}

// The prefix alone would take /tmp/ab as lying below /tmp/a, so the next character must end the
// path or be a slash.
bool Below(const std::string& folder, const char* path) {
    if (!path) return false;
    const size_t n = folder.size();
    if (std::strncmp(path, folder.c_str(), n) != 0) return false;
    return path[n] == '\0' || path[n] == '/' || folder == "/";
}

}  // namespace

namespace detail {
// Other builds never look at the environment.
bool gArmed = TMOX_LOCAL_FAULTS && Parse(std::getenv("TMOX_TEST_LOCAL_FAULT"), TheFault());
}

bool Built() { return TMOX_LOCAL_FAULTS != 0; }

// Keeps the earlier state, so a Lifted nested in another does not arm the switch when it ends.
Lifted::Lifted() : m_armed(detail::gArmed) { detail::gArmed = false; }

Lifted::~Lifted() { detail::gArmed = m_armed; }

int Check(Op op, const char* path) {
    Fault& fault = TheFault();
    if (!detail::gArmed || op != fault.op || op == kWrite || !Below(fault.folder, path)) return 0;
    std::lock_guard<std::mutex> guard(fault.lock);
    if (fault.used < fault.allowed) {
        ++fault.used;
        return 0;
    }
    return fault.error;
}

size_t AllowedWrite(int fd, size_t n, int& error) {
    Fault& fault = TheFault();
    error = 0;
    if (!detail::gArmed || fault.op != kWrite) return n;
    // The file's name as the kernel knows it (an unnamed temporary reads as
    // its folder's path with a made-up last part).
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t len = ::readlink(link.c_str(), path, sizeof path - 1);
    if (len <= 0) return n;
    path[len] = '\0';
    if (!Below(fault.folder, path)) return n;
    // As a quota's room: a write that does not fit fails whole, and a
    // smaller one after it may still fit.
    std::lock_guard<std::mutex> guard(fault.lock);
    // used never passes allowed, so the subtraction cannot wrap. With 100 allowed and 60 used, 50
    // bytes are refused and used stays 60.
    if (fault.allowed - fault.used >= n) {
        fault.used += n;
        return n;
    }
    error = fault.error;
    return 0;
}

unsigned ReplyTimeoutSeconds() {
    if (!TMOX_LOCAL_FAULTS) return 0;
    const char* value = std::getenv("TMOX_TEST_REPLY_TIMEOUT");
    if (!value || !*value || std::strlen(value) > 5 || std::strspn(value, "0123456789") != std::strlen(value))
        return 0;
    const unsigned long seconds = std::strtoul(value, nullptr, 10);
    return seconds >= 1 && seconds <= 86400 ? static_cast<unsigned>(seconds) : 0;
}

}  // namespace tmoxfault
