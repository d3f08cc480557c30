// Shared test fixtures: temporary folders and a temporary HOME, and the small
// helpers every test folder uses (text of a string, folder listings, modes).
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/text/CZQString.h"

namespace tmoxtest {

// A fresh folder under $TMPDIR, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // path() + "/" + name
    std::string file(const std::string& name) const;
    // Writes bytes to path()/name, creating parent folders; returns the full path.
    std::string write(const std::string& name, const std::string& bytes) const;
    // Reads a whole file; empty when it cannot be read.
    static std::string read(const std::string& fullPath);

private:
    std::string m_path;
};

// Points HOME at a temporary folder for the life of the object.
class TempHome {
public:
    TempHome();
    ~TempHome();
    const std::string& path() const { return m_dir.path(); }

private:
    TempDir m_dir;
    std::string m_old;
    bool m_hadOld;
};

// Makes folder the current folder for the life of the object; the one
// before comes back afterwards. A folder that cannot be entered throws.
class InFolder {
public:
    explicit InFolder(const std::string& folder);
    ~InFolder();
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::string m_old;
};

// Sets TZ (and calls tzset) for the life of the object; the old value, or its
// absence, comes back afterwards.
class ScopedTZ {
public:
    explicit ScopedTZ(const char* tz);
    ~ScopedTZ();
    ScopedTZ(const ScopedTZ&) = delete;
    ScopedTZ& operator=(const ScopedTZ&) = delete;

private:
    bool m_had = false;
    std::string m_old;
};

// Runs the test process (and so the programs it starts) in a folder for the
// life of the object; ok() says whether it got there.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::string& folder);
    ~ScopedCwd();
    ScopedCwd(const ScopedCwd&) = delete;
    ScopedCwd& operator=(const ScopedCwd&) = delete;
    bool ok() const { return m_ok; }

private:
    std::string m_previous;
    bool m_ok = false;
};

// Makes writes beyond `limit` bytes fail with EFBIG (SIGXFSZ ignored) for the
// life of the object.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit m_old;
    void (*m_oldHandler)(int);
};

// Removes a file or folder tree; true when nothing is left.
bool RemoveTree(const std::string& path);

// The id of a process that has ended (a child started and waited for).
long GonePid();

// The bytes of a string, up to its length.
inline std::string Text(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The rest of the first line that holds `key`, leading blanks removed; empty
// when no line holds it.
std::string ValueAfter(const std::string& text, const std::string& key);

// The key:value pairs of a settings file (the text before a line's first
// ":" and the rest); empty when it cannot be read.
std::map<std::string, std::string> SettingsPairs(const std::string& path);

// Sets both times of a file, or of a link itself, to seconds since 1970.
void SetFileTime(const std::string& path, long seconds);
// The CRC-32 the metadata file records for a file; 0 when it cannot be read.
uint32_t FileCRC32(const std::string& path);

// Whether done() comes true within the limit, looked at every 20 ms (once
// more at the limit).
bool Within(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(60));

// True when a file or link (not followed) is at the path.
bool Exists(const std::string& path);
// True when the file exists and nobody may write it.
bool IsReadOnly(const std::string& path);
// The names in a folder, without "." and "..", sorted; empty when unreadable.
std::vector<std::string> Names(const std::string& folder);
// Those of the names that begin with prefix ("." for hidden ones).
std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& prefix);
// Those of the names that do not begin with ".".
std::vector<std::string> VisibleNames(const std::string& folder);
// The descriptors the process has open.
int OpenDescriptors();

}  // namespace tmoxtest
