/*
 * Keeps a client's settings as key and value pairs in a cache and mirrors them in a text file.
 * Init works out m_path from the client ID, the location and the given name, creates the file
 * where the ID calls for it, and parses it into m_cache. Lookups use the cache alone. A set or
 * delete changes the cache, rewrites the whole file and takes the change back if that fails,
 * unless the write is put off. Loading records in m_fileMark, m_unreadable and m_lineTooLong what
 * saving must respect, and m_error holds the text of a failure.
 */
#include "foundation/files/CZQRegistry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/containers/LArray.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQPathHelpers.h"

const CZQString CZQRegistryInd::kDefaultMaxNumTRsToGen("5000");

namespace {

struct FileRow {
    uint32_t id;
    CZQRegistryInd::RegKeyLocation location;
    const char* relativePath;
};

// Used when no file name was given. The row's location replaces the one passed to the constructor:
// user paths are taken from the home folder, system paths from /etc. An ID without a row has no
// file, and InitRegState fails for it.
const FileRow kFiles[] = {
    {0, CZQRegistryInd::kLocationUser, ".corvane/vrmoxclient.conf"},
    {10, CZQRegistryInd::kLocationUser, ".corvane/vrmoxdialogs.conf"},
    {11, CZQRegistryInd::kLocationSystem, "vrmox.conf"},
    {14, CZQRegistryInd::kLocationUser, ".corvane/vrmoxbrowsepaths.conf"},
    {17, CZQRegistryInd::kLocationSystem, "vrmox.conf"},
    {18, CZQRegistryInd::kLocationUser, ".corvane/vrmoxbookmarks.conf"},
};

const char kCorvane[] = ".corvane";

// The length is passed along, so a NUL byte inside the string does not cut it short.
std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

CZQString FromBytes(const std::string& s) {
    CZQString out;
    ZQSetBytes(out, s.data(), s.size());
    return out;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

// Writes bytes as the file's whole contents, keeping its owner, group, other
// names and extended attributes; errno tells a failure.
bool WriteWhole(const CZQString& path, const std::string& bytes, int mode, bool& openFailed) {
    return CZQFile::RewriteWhole(path, bytes.data(), bytes.size(), mode, &openFailed);
}

// The text of a settings file: its bytes less the mark, UTF-16 and UTF-32
// as UTF-8. False when it cannot be read whole (or its bytes are not what
// its mark says).
bool ReadWhole(int fd, std::string& text, CZQFile::fileBOM& mark, bool& lineTooLong) {
    mark = CZQFile::fbNone;
    text.clear();
    lineTooLong = false;
    std::string bytes;
    char chunk[16384];
    size_t lineBytes = 0;  // of the line read so far, after its last line end
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        // A signal can interrupt the call before any byte has arrived; the read is simply
        // repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        // Read no further than a line of the bound: the file is not read.
        for (ssize_t i = 0; i < got; ++i) {
            // The count runs on from one chunk to the next, so a line that spans two chunks is
            // measured whole. CR bytes are not counted.
            if (chunk[i] == '\n') {
                lineBytes = 0;
            } else if (chunk[i] != '\r' && ++lineBytes > CZQRegistryInd::kMaxLineBytes) {
                lineTooLong = true;
                return false;
            }
        }
        // Keeps the total within a 32-bit length.
        if (bytes.size() + static_cast<size_t>(got) >= 0xFFFFFFFFu) return false;
        bytes.append(chunk, static_cast<size_t>(got));
    }
    const bool decoded = CZQFile::DecodeTextBytes(bytes, mark, text);
    // A UTF-16 mark before text that holds no NUL byte (keys are ASCII: in
    // UTF-16 every other byte of them is one) is a stray mark before UTF-8
    // text: read as that, and written back without it.
    const size_t markLength = CZQFile::GetFileBOMLength(mark);
    if ((mark == CZQFile::fbUTF16LE || mark == CZQFile::fbUTF16BE) && bytes.size() > markLength &&
        bytes.find('\0', markLength) == std::string::npos) {
        // Replaces whatever the decoder made of the bytes, even when it reported a failure.
        mark = CZQFile::fbNone;
        text.assign(bytes, markLength, std::string::npos);
        return true;
    }
    return decoded;
}

}  // namespace

// ---------------------------------------------------------------- CZQRegistryInd

CZQRegistryInd::CZQRegistryInd(ClientID id, RegKeyLocation location, const char* fileName)
    : m_cache(true), m_clientID(id), m_location(location), m_givenName(fileName ? fileName : "") {}

CZQRegistryInd::~CZQRegistryInd() = default;

bool CZQRegistryInd::Init() { return CommonInit(nullptr); }

bool CZQRegistryInd::Init(LList* cgiOverrides) { return CommonInit(cgiOverrides); }

bool CZQRegistryInd::CommonInit(LList* cgiOverrides) {
    // The result needs no check: a failing InitRegState leaves m_path empty, and ProtectedInit
    // refuses an empty path.
    InitRegState();
    return ProtectedInit(cgiOverrides);
}

CZQString CZQRegistryInd::MakeKey(const char* name, int index) {
    CZQString key(name ? name : "");
    // Index 0 stands for the plain name: "Port" with 0 stays "Port", and with 3 it becomes
    // "Port.3".
    if (index != 0) {
        key.Append('.');
        key.Append(std::to_string(index).c_str());
    }
    return key;
}

// The file holds one pair per line and has no escapes. The first colon ends the key, so a key may
// not contain one while a value may. A line end in either part would split the pair in two.
bool CZQRegistryInd::IsStorablePair(const CZQString& key, const CZQString& value) {
    const char* k = key.GetSafeStringPtr();
    for (uint32_t i = 0; i < key.GetLength(); ++i)
        if (k[i] == ':' || k[i] == '\r' || k[i] == '\n' || k[i] == 0) return false;
    const char* v = value.GetSafeStringPtr();
    for (uint32_t i = 0; i < value.GetLength(); ++i)
        if (v[i] == '\r' || v[i] == '\n' || v[i] == 0) return false;
    return true;
}

bool CZQRegistryInd::UpdatePropertyInCache(const CZQString& key, const CZQString& value) {
    m_dirty = true;
    if (key.IsEmpty() || !IsStorablePair(key, value)) return false;
    return m_cache.SetValue(key, value);
}

// Moves the settings rather than copying them: the target first loses its own pairs, then takes
// the state and the NamedPair objects, and this object ends up with an empty cache.
void CZQRegistryInd::CopyForUnitTests(CZQRegistryInd& target) {
    if (&target == this) return;
    while (target.m_cache.GetCount() > 0) {
        NamedPair* p = nullptr;
        // Indexes start at 1, and the first pair is taken each time. If it cannot be deleted by
        // its key, its slot is removed and the pair freed by hand, so the loop still moves on.
        target.m_cache.GetNamedPairAtIndex(1, &p);
        CZQString k = p ? p->GetKey() : CZQString();
        if (!p || !target.m_cache.DeletePair(k)) {
            target.m_cache.RemoveItemsAt(1, 1);
            delete p;
        }
    }
    target.m_clientID = m_clientID;
    target.m_location = m_location;
    target.m_path = m_path;
    target.m_givenName = m_givenName;
    target.SetOnlyWriteSettingsToCache(m_onlyCache);
    target.m_dirty = m_dirty;
    target.m_error = m_error;
    target.m_fileMark = m_fileMark;
    target.m_unreadable = m_unreadable;
    target.m_lineTooLong = m_lineTooLong;
    // The pairs themselves change hands.
    for (uint32_t i = 1; i <= m_cache.GetCount(); ++i) {
        NamedPair* p = nullptr;
        if (m_cache.FetchItemAt(i, &p) && p) target.m_cache.InsertItemsAt(1, LArray::index_Last, &p);
    }
    // Drops the list entries without freeing the pairs, which now belong to the target.
    m_cache.RemoveItemsAt(m_cache.GetCount(), 1);
    m_onlyCache = false;
    // With both flags cleared, this object's destructor does not write the emptied cache over the
    // file.
    m_dirty = false;
    m_error = "";
}

void CZQRegistryInd::SetOnlyWriteSettingsToCache(bool onlyCache) { m_onlyCache = onlyCache; }

bool CZQRegistryInd::GetOnlyWriteSettingsToCache() { return m_onlyCache; }

// ---------------------------------------------------------------- CZQRegistry

CZQRegistry::CZQRegistry(ClientID id, RegKeyLocation location, const char* fileName)
    : CZQRegistryInd(id, location, fileName) {}

CZQRegistry::~CZQRegistry() {
    // Changes made in cache-only mode reach the file here. No caller can see the result of this
    // save.
    if (m_onlyCache && m_dirty) SaveProperties(m_cache);
}

bool CZQRegistry::GetHomeFolder(CZQString& home) {
    const char* h = std::getenv("HOME");
    // An empty HOME counts as missing, and the password database is asked instead.
    if (h && *h) {
        home = CZQString::fromUTF8(h);
        return true;
    }
    struct passwd pw;
    struct passwd* found = nullptr;
    // The strings that pw points to live in this buffer, so it must last until pw_dir has been
    // used.
    std::string buf(16384, '\0');
    if (::getpwuid_r(::getuid(), &pw, &buf[0], buf.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir) {
        home = CZQString::fromUTF8(found->pw_dir);
        return true;
    }
    home = "";
    return false;
}

// There are three ways to a path. Without a given name the table decides: ID 0 with the home
// folder /home/u gives /home/u/.corvane/vrmoxclient.conf. With a given name, kProjectFile places
// it under .corvane/projects/ in the home folder, and other IDs use the name as the path itself.
bool CZQRegistry::InitRegState() {
    CZQString home;
    if (m_givenName.IsEmpty()) {
        const FileRow* row = nullptr;
        for (const FileRow& r : kFiles)
            if (r.id == static_cast<uint32_t>(m_clientID)) row = &r;
        // Cleared before the checks, so that each failing return below leaves no path behind.
        m_path = "";
        if (!row) return false;  // no file of its own
        m_location = row->location;
        if (m_location == kLocationUser) {
            if (!GetHomeFolder(home)) return false;
            m_path = home;
            m_path.Append('/');
            m_path.Append(row->relativePath);
        } else {
            m_path = "/etc/";
            m_path.Append(row->relativePath);
        }
        return true;
    }
    if (m_clientID == kProjectFile) {
        m_path = "";
        if (!GetHomeFolder(home)) return false;
        m_path = home;
        m_path.Append("/.corvane/projects/");
        m_path.Append(m_givenName);
        return true;
    }
    m_path = m_givenName;
    // The table is not consulted for a given name, so a location that was to come from it falls
    // back to the system one.
    if (m_location == kLocationByClientID) m_location = kLocationSystem;
    return true;
}

bool CZQRegistry::ProtectedInit(LList* cgiOverrides) {
    if (m_path.IsEmpty()) return false;
    if (!IfRequiredCreateConfFileIfNotExist()) return false;
    // The result is the number of pairs in the cache, so Init reports false when the cache ends up
    // empty, also for a file that was just created.
    return InitFromFile(m_path, m_cache, cgiOverrides) != 0;
}

bool CZQRegistry::IfRequiredCreateConfFileIfNotExist() {
    uint32_t id = m_clientID;
    bool applies = (id == 0 && m_location == kLocationUser) || id == 1 || id == 2 || id == 3 || id == 4 || id == 7 ||
                   id == 9 || id == 15;
    // For other IDs a missing file is not an error yet; InitFromFile reports it when it cannot
    // open the file.
    if (!applies) return true;
    if (CreateConfFile()) return true;
    m_error = "The configuration file <";
    m_error.Append(m_path);
    m_error.Append("> did not exist and could not be created.");
    return false;
}

int CZQRegistry::FileModeForSave() const { return m_location == kLocationUser ? 0600 : -1; }

// Works in a fixed order: make the settings folder, stop if the file exists, take over an older
// file of the same name, and otherwise write an empty one.
bool CZQRegistry::CreateConfFile() {
    std::string path = Str(m_path);
    bool inCorvane = path.find(kCorvane) != std::string::npos;
    if (inCorvane) {
        size_t slash = path.rfind('/');
        if (slash != std::string::npos) {
            CZQString folder = FromBytes(path.substr(0, slash + 1));
            // The mode is set only on a folder made by this call; one that was there before keeps
            // its own.
            if (!zq_access(folder, 'w') && zq_mkdir(folder, false)) zq_chmod(folder, 0700);
        }
    }
    // An existing file ends the work here, so its contents are never replaced by the steps below.
    if (zq_access(m_path, 'f')) return true;
    bool openFailed = false;
    if (inCorvane) {
        CZQString home;
        if (GetHomeFolder(home)) {
            CZQString name;
            GetFilenameFromFullFilePathname(m_path, name);
            // The older file is looked for directly in the home folder: for
            // .corvane/vrmoxclient.conf that is vrmoxclient.conf. It is copied, and the original
            // stays where it is.
            CZQString old = home;
            old.Append('/');
            old.Append(name);
            if (zq_isfile(old, 'r')) {
                CZQFile in(old);
                if (!in.OpenReadOnly()) return false;
                int64_t len = in.GetLength64();
                // Checked before the memory is allocated; the bound also keeps the cast of len to
                // unsigned int exact.
                if (len < 0 || len > 64 * 1024 * 1024) return false;
                std::string bytes(static_cast<size_t>(len), '\0');
                unsigned int got = len ? in.Read(&bytes[0], static_cast<unsigned int>(len)) : 0;
                in.Close();
                // A partial copy is not written, since the next start would find the file present
                // and take it for complete.
                if (got != static_cast<uint64_t>(len)) return false;
                return WriteWhole(m_path, bytes, 0600, openFailed);
            }
        }
    }
    return WriteWhole(m_path, std::string(), inCorvane || m_location == kLocationUser ? 0600 : -1, openFailed);
}

int32_t CZQRegistry::InitFromFile(const CZQString& path, LList* cgiOverrides) {
    return InitFromFile(path, m_cache, cgiOverrides);
}

int32_t CZQRegistry::InitFromFile(const CZQString& path, AssocArray& cache, LList* cgiOverrides) {
    if (path.IsEmpty()) {
        m_error = "There was an error initializing the configuration file. The configuration file name was missing.";
        return 0;
    }
    // Opened without blocking: a FIFO or device in its place is refused,
    // never waited on. The bytes are read as they are: a mark is taken off
    // and remembered, the other bytes are kept whatever their encoding (no
    // conversion from the local one), so that a save writes back what the
    // user's file held for every pair the client did not set.
    const bool ours = path == m_path;
    // Only the object's own file may change the flags that SaveProperties obeys. Another file read
    // into the cache leaves them alone.
    if (ours) {
        m_fileMark = CZQFile::fbNone;
        m_unreadable = false;
        m_lineTooLong = false;
    }
    const int fd = ::open(path.GetSafeStringPtr(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // Stays 0 when the open itself worked, so a folder or FIFO that could be opened also sets
    // m_unreadable below.
    const int openError = fd < 0 ? errno : 0;
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        // A file that is there but could not be read (not the user's to
        // read, a FIFO, a folder) is never saved over: its settings would
        // be lost. Only a missing file is made by the next save.
        if (ours && openError != ENOENT && openError != ENOTDIR) m_unreadable = true;
        m_error = "Could not read configuration file: ";
        m_error.Append(path);
        m_error.Append("\n");
        return 0;
    }
    std::string text;
    CZQFile::fileBOM mark = CZQFile::fbNone;
    bool lineTooLong = false;
    const bool read = ReadWhole(fd, text, mark, lineTooLong);
    ::close(fd);
    if (ours) {
        m_fileMark = mark;
        // An empty file was read without trouble and stays writable, although it is reported as
        // blank further down and gives 0.
        m_unreadable = !read;
        m_lineTooLong = lineTooLong;
    }
    // Tested before the general failure, because ReadWhole returns false for a long line too and
    // the message would be less exact.
    if (lineTooLong) {
        m_error = "Configuration file error [";
        m_error.Append(path);
        m_error.Append("]: a line is longer than ");
        m_error.Append(CZQString::fromUInt(static_cast<uint32_t>(kMaxLineBytes)));
        m_error.Append(" bytes, so the file is not read\n");
        return 0;
    }
    if (!read || text.empty()) {
        m_error = path;
        m_error.Append(" could not be read or is blank.\n");
        return 0;
    }
    const char* p = text.data();
    const size_t n = text.size();
    std::string key, value;
    bool inKey = true;
    for (size_t i = 0; i <= n; ++i) {
        // One step past the end a line end is supplied, so a last line without one is stored as
        // well.
        char c = i < n ? p[i] : '\n';
        // CR is dropped wherever it stands, so files with CRLF line ends give the same pairs.
        if (c == '\r') continue;
        if (c != '\n') {
            // Only the first colon of a line separates: "Url: a:b" gives the key "Url" and, once
            // stripped, the value "a:b".
            if (inKey && c == ':') inKey = false;
            else (inKey ? key : value) += c;
            continue;
        }
        CZQString k = FromBytes(key), v = FromBytes(value);
        k.StripWhiteSpace();
        v.StripWhiteSpace();
        // A line without a colon becomes a key with an empty value. Blank lines and lines that
        // begin with a colon have no key and are skipped.
        if (!k.IsEmpty() && IsStorablePair(k, v)) {
            cache.SetValue(k, v);
            if (cgiOverrides) {
                std::string ks = Str(k);
                const char* rest = nullptr;
                // The offsets 10 and 9 are the lengths of the two prefixes, so rest points at the
                // number: "FormsPath.12" adds 12 to the list. Text that is not a number adds 0.
                if (StartsWith(ks, "FormsPath.")) rest = k.GetSafeStringPtr() + 10;
                else if (StartsWith(ks, "HTMLPath.")) rest = k.GetSafeStringPtr() + 9;
                if (rest) {
                    // Written wide so that 4- and 8-byte item lists both take it.
                    int64_t number = static_cast<int32_t>(std::strtol(rest, nullptr, 10));
                    cgiOverrides->InsertItemsAt(1, LArray::index_Last, &number);
                }
            }
        }
        key.clear();
        value.clear();
        inKey = true;
    }
    return static_cast<int32_t>(cache.GetCount());
}

bool CZQRegistry::GetProperty(const char* name, CZQString& value, int index) const {
    if (m_cache.GetCount() == 0) return false;
    CZQString key = MakeKey(name, index);
    if (key.IsEmpty()) return false;
    return m_cache.GetValue(key, value);
}

bool CZQRegistry::GetProperty(const char* name, CZQString& value, const CZQString& defaultValue, int index) const {
    if (GetProperty(name, value, index)) return true;
    // The default is filled in but the result stays false, so a caller can tell a stored value
    // from a default one.
    value = defaultValue;
    return false;
}

bool CZQRegistry::SetProperty(const char* name, const char* value, int index) {
    CZQString key = MakeKey(name, index);
    // The value's bytes as they are: a byte that is not UTF-8 is the
    // caller's, never taken for Latin-1 and converted.
    CZQString v;
    if (value) ZQSetBytes(v, value, std::strlen(value));
    CZQString old;
    // The old value is fetched before the update, because a failed save has to put it back.
    // Without an old value the new pair is deleted instead.
    bool hadOld = !key.IsEmpty() && m_cache.GetValue(key, old);
    if (!UpdatePropertyInCache(key, v)) {
        m_error = "Unable to set property with key ";
        m_error.Append(key);
        if (!key.IsEmpty() && !IsStorablePair(key, v))
            m_error.Append(": keys may not hold ':' or line ends, nor values line ends");
        m_error.Append(".\n");
        return false;
    }
    // UpdatePropertyInCache has already set m_dirty, so the destructor will write the change.
    if (m_onlyCache) return true;
    if (SaveProperties()) return true;
    // The file still holds the old value: so does the cache.
    if (hadOld) m_cache.SetValue(key, old);
    else m_cache.DeletePair(key);
    return false;
}

bool CZQRegistry::DeleteProperty(const CZQString& key, bool deferSave) {
    CZQString old;
    if (key.IsEmpty() || !m_cache.GetValue(key, old)) {
        m_error = "Unable to delete property with key ";
        m_error.Append(key);
        m_error.Append(".\n");
        return false;
    }
    m_cache.DeletePair(key);
    if (deferSave || m_onlyCache) {
        // The mark alone does not cause a write outside cache-only mode: the deletion then reaches
        // the file with the next save of the cache.
        m_dirty = true;
        return true;
    }
    if (SaveProperties()) return true;
    // The file still holds the pair, so the cache gets it back.
    m_cache.SetValue(key, old);
    return false;
}

bool CZQRegistry::DeleteProperty(const char* key, bool deferSave) { return DeleteProperty(CZQString(key ? key : ""), deferSave); }

bool CZQRegistry::DeleteCGIOverride(int n) {
    const char* prefixes[2] = {"FormsPath.", "HTMLPath."};
    // Each key is deleted and saved on its own, and the first failure ends the loop. For n = 3
    // these are "FormsPath.3" and then "HTMLPath.3"; if the second is missing, the first is
    // already gone.
    for (const char* prefix : prefixes) {
        CZQString key(prefix);
        key.Append(std::to_string(n).c_str());
        if (!DeleteProperty(key, false)) {
            m_error = "Unable to delete property with key ";
            m_error.Append(key);
            return false;
        }
    }
    return true;
}

bool CZQRegistry::SaveProperties() { return SaveProperties(m_cache); }

// The whole text is built and checked in memory before the disk is touched, so a refused pair, a
// missing path or an unreadable file leaves the old file as it was.
bool CZQRegistry::SaveProperties(const AssocArray& pairs) {
    std::string text;
    text.reserve(static_cast<size_t>(pairs.GetCount()) * 30);
    // Runs from the last index down to 1 and does not start for an empty cache, which is saved as
    // an empty text.
    for (uint32_t i = pairs.GetCount(); i >= 1; --i) {
        NamedPair* p = nullptr;
        if (!pairs.GetNamedPairAtIndex(i, &p) || !p || p->GetKey().IsEmpty()) continue;
        if (!IsStorablePair(p->GetKey(), p->GetValue())) {
            m_error = "Configuration file error [";
            m_error.Append(m_path);
            m_error.Append("]: the key ");
            m_error.Append(p->GetKey());
            m_error.Append(" cannot be stored");
            return false;
        }
        text.append(p->GetKey().GetSafeStringPtr(), p->GetKey().GetLength());
        text += ':';
        text.append(p->GetValue().GetSafeStringPtr(), p->GetValue().GetLength());
        text += '\n';
    }
    if (m_path.IsEmpty()) {
        m_error = "Configuration file error []: no file";
        return false;
    }
    if (m_unreadable) {
        // Written over, the file would lose every setting the client could
        // not read in it.
        m_error = "Configuration file error [";
        m_error.Append(m_path);
        const std::string why = m_lineTooLong ? " (a line is longer than " + std::to_string(kMaxLineBytes) + " bytes)"
                                              : std::string();
        m_error.Append(("]: the file could not be read" + why + ", so it is left as it is").c_str());
        return false;
    }
    // The file is written as UTF-8, whatever encoding it was read in; a
    // UTF-8 mark it had stays in front.
    const CZQFile::fileBOM mark = m_fileMark == CZQFile::fbUTF8 ? CZQFile::fbUTF8 : CZQFile::fbNone;
    text = CZQFile::EncodeTextBytes(text, mark);
    // The client's own settings folder is made where it is missing; where it
    // cannot be, that is the reason (the home folder missing, a file, or not
    // the user's to write).
    const std::string path = Str(m_path);
    const size_t slash = path.rfind('/');
    struct stat st;
    // The error branch is reached only if the folder is missing, mkdir fails, and the failure is
    // not that the folder has appeared in the meantime. mkdir makes just the last level, so a
    // missing parent is an error too. The test slash > 0 avoids an empty folder name.
    if (path.find(kCorvane) != std::string::npos && slash != std::string::npos && slash > 0 &&
        ::stat(path.substr(0, slash).c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR) &&
        ::mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) {
        m_error = "Configuration file error [";
        m_error.Append(m_path);
        m_error.Append("]: its folder ");
        m_error.Append(FromBytes(path.substr(0, slash)));
        m_error.Append(" could not be made (");
        m_error.Append(std::strerror(errno));
        m_error.Append(")");
        return false;
    }
    bool openFailed = false;
    if (!WriteWhole(m_path, text, FileModeForSave(), openFailed)) {
        // Taken at once, before the calls that build the message can change errno.
        const char* sys = std::strerror(errno);
        if (openFailed) {
            m_error = "Configuration file error [";
            m_error.Append(m_path);
            m_error.Append("]: ");
            m_error.Append(sys);
        } else {
            m_error = sys;
        }
        return false;
    }
    // Set only after a successful write, when the file really is in the new encoding: one read as
    // UTF-16 now counts as having no mark. Clearing m_dirty spares the destructor a second save.
    m_fileMark = mark;
    m_dirty = false;
    return true;
}
