#include "devserver/DevText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <mutex>

std::string DevText(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

CZQString DevStr(const std::string& s) {
    CZQString out;
    out.SetFromUTF8WithLength(reinterpret_cast<const unsigned char*>(s.data()), static_cast<unsigned>(s.size()));
    return out;
}

std::string DevUnescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        if (c == 'n') {
            out += '\n';
        } else if (c == 'r') {
            out += '\r';
        } else if (c == 't') {
            out += '\t';
        } else if (c == 'x' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

CVRDateTime DevTimeOf(int64_t seconds) {
    CVRDateTime t;
    t.SetDateTimeFromSeconds(static_cast<long>(seconds));
    return t;
}

namespace {

constexpr unsigned kCacheEntries = 9;

// Seconds since 1970 of each position (1-based), behind one lock.
struct CacheStamps {
    std::mutex lock;
    int64_t seconds[kCacheEntries + 1];
    int64_t latest;

    // At first each position a second later than the one before it, the
    // last at the start time.
    CacheStamps() : latest(static_cast<int64_t>(std::time(nullptr))) {
        for (unsigned i = 0; i <= kCacheEntries; ++i) seconds[i] = latest - kCacheEntries + i;
    }
};

CacheStamps& Stamps() {
    static CacheStamps* stamps = new CacheStamps();
    return *stamps;
}

}  // namespace

CVRDateTimeList* DevCacheTimestamps() {
    CacheStamps& stamps = Stamps();
    std::lock_guard<std::mutex> guard(stamps.lock);
    auto* list = new CVRDateTimeList();
    for (unsigned i = 1; i <= kCacheEntries; ++i) list->AddDateTime(new CVRDateTime(DevTimeOf(stamps.seconds[i])));
    return list;
}

void DevTouchCacheCategory(unsigned position) {
    if (position < 2 || position > kCacheEntries) return;
    CacheStamps& stamps = Stamps();
    std::lock_guard<std::mutex> guard(stamps.lock);
    stamps.latest = std::max(stamps.latest + 1, static_cast<int64_t>(std::time(nullptr)));
    stamps.seconds[position] = stamps.seconds[1] = stamps.latest;
}
