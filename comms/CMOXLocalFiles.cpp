#include "comms/CMOXLocalFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "comms/MOXPathUtils.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/files/ZQSafePath.h"
#include "foundation/text/CVRComparisonString.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXOptions.h"
#include "records/CMOXPackedFileList.h"
#include "records/MOXCloakedRepoList.h"

namespace {

using MOXPathUtils::Std;
using MOXPathUtils::Z;

const char* const kUnknownVersion = "4294967295";

// A metadata line's version as a number: decimal digits alone, and not the
// unknown version a line that names none records; false for any other text.
bool PlainVersion(std::string_view text, uint64_t& number) {
    if (text.empty() || text.size() > 18 || text == kUnknownVersion) return false;
    number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
}

void SplitPath(const CZQString& path, CZQString& dir, CZQString& name) {
    const int slash = path.ReverseFind('/');
    if (slash < 0) {
        dir.Empty(0);
        name = path;
    } else {
        dir = path.Left(slash);
        name = path.Mid(slash + 1, static_cast<int>(path.GetLength()) - slash - 1);
    }
}

}  // namespace

CMOXLocalFiles::~CMOXLocalFiles() = default;

CMOXCachedClientHiddenFile* CMOXLocalFiles::SwitchCache(const CZQString& folder, int folderFd) {
    // The cache of the folder before gives its storage to the next.
    std::unique_ptr<CMOXCachedClientHiddenFile> before = std::move(m_cache);
    m_cache.reset(new CMOXCachedClientHiddenFile(folder, false, 0, folderFd, before.get()));
    before.reset();
    IndexCache(nullptr);
    return m_cache.get();
}

std::unique_ptr<CMOXCachedClientHiddenFile> CMOXLocalFiles::AdoptCache(
    std::unique_ptr<CMOXCachedClientHiddenFile> cache) {
    std::swap(m_cache, cache);
    IndexCache(nullptr);
    return cache;
}

namespace {
uint32_t NameHash(const char* name, size_t length) {
    return static_cast<uint32_t>(std::hash<std::string_view>()(std::string_view(name, length)));
}
}  // namespace

void CMOXLocalFiles::KeepReadBytesFor(const CZQString& folder) {
    if (!m_cache || !m_cache->HasReadBytes()) return;
    const CZQString& dir = m_cache->GetWorkingDir();
    if (dir.GetLength() != folder.GetLength() ||
        std::memcmp(dir.GetSafeStringPtr(), folder.GetSafeStringPtr(), folder.GetLength()) != 0)
        return;
    ReadMetadata read;
    if (!m_cache->TakeReadBytes(read.bytes, read.status)) return;
    read.folder = Std(folder);
    m_readBytesKept += read.bytes.size();
    m_reads.push_back(std::move(read));
    while (m_reads.size() > 1 && (m_reads.size() > kKeptReads || m_readBytesKept > kKeptReadBytes)) {
        m_readBytesKept -= m_reads.front().bytes.size();
        m_reads.pop_front();
    }
}

bool CMOXLocalFiles::TakeReadBytesOf(const CZQString& folder, std::string& bytes, struct stat& status) {
    const std::string_view name(folder.GetSafeStringPtr(), folder.GetLength());
    // Folders are placed in the order they were kept: the oldest first.
    for (size_t i = 0; i < m_reads.size(); ++i) {
        ReadMetadata& read = m_reads[i];
        if (read.taken || read.folder != name) continue;
        bytes.swap(read.bytes);
        status = read.status;
        m_readBytesKept -= bytes.size();
        read.taken = true;
        read.bytes = std::string();
        while (!m_reads.empty() && m_reads.front().taken) m_reads.pop_front();
        return true;
    }
    return false;
}

namespace {
// Names in byte order (then the shorter first).
int CompareNames(const char* a, size_t aLength, const char* b, size_t bLength) {
    const int c = std::memcmp(a, b, std::min(aLength, bLength));
    if (c != 0) return c;
    return aLength < bLength ? -1 : (aLength > bLength ? 1 : 0);
}
}  // namespace

void CMOXLocalFiles::IndexCache(const std::unordered_set<std::string>* seen) {
    m_lastFound = 0;
    m_index.clear();
    m_indexed = 0;
    m_byArchive.clear();
    const uint32_t count = m_cache->GetRecordCount();
    m_byArchive.reserve(count);
    // A metadata file a get wrote has its names in rising byte order, one
    // line each: they are found by bisection, with no index. Any other
    // order is indexed by hash.
    m_sortedNames = true;
    const CMOXCachedClientHiddenFile::RecordText* before = nullptr;
    for (uint32_t i = 1; i <= count; ++i) {
        const auto* rec = m_cache->GetRecordAt(i);
        if (!rec) {
            m_sortedNames = false;
            continue;
        }
        m_byArchive.emplace_back(rec->m_archiveId, i);
        const auto& name = rec->m_fileName;
        if (m_sortedNames && before &&
            CompareNames(before->GetSafeStringPtr(), before->GetLength(), name.GetSafeStringPtr(),
                         name.GetLength()) >= 0)
            m_sortedNames = false;
        before = &name;
    }
    if (m_sortedNames) {
        m_indexed = count;
    } else {
        size_t slots = 16;
        while (slots < 2 * static_cast<size_t>(count)) slots *= 2;
        m_index.assign(slots, IndexSlot());
        const size_t mask = slots - 1;
        for (uint32_t i = 1; i <= count; ++i) {
            const auto* rec = m_cache->GetRecordAt(i);
            if (!rec) continue;
            const char* name = rec->m_fileName.GetSafeStringPtr();
            const uint32_t length = rec->m_fileName.GetLength();
            const uint32_t hash = NameHash(name, length);
            // The first line of a name wins.
            for (size_t at = hash & mask;; at = (at + 1) & mask) {
                IndexSlot& slot = m_index[at];
                if (slot.record == 0) {
                    slot.record = i;
                    slot.hash = hash;
                    ++m_indexed;
                    break;
                }
                if (slot.hash != hash) continue;
                const auto& other = m_cache->GetRecordAt(slot.record)->m_fileName;
                if (other.GetLength() == length && std::memcmp(other.GetSafeStringPtr(), name, length) == 0) break;
            }
        }
    }
    // A get writes ids rising with the names: mostly sorted already.
    if (!std::is_sorted(m_byArchive.begin(), m_byArchive.end())) std::sort(m_byArchive.begin(), m_byArchive.end());
    m_archiveAlone.assign(count + 1, false);
    for (size_t from = 0; from < m_byArchive.size();) {
        size_t to = from + 1;
        while (to < m_byArchive.size() && m_byArchive[to].first == m_byArchive[from].first) ++to;
        if (to == from + 1) m_archiveAlone[m_byArchive[from].second] = true;
        from = to;
    }
    m_seen.assign(count + 1, false);
    m_unseen = m_indexed;
    if (!seen) return;
    for (uint32_t record : IndexedRecords()) {
        if (!seen->count(m_cache->GetRecordAt(record)->m_fileName.Bytes())) continue;
        m_seen[record] = true;
        --m_unseen;
    }
}

std::vector<uint32_t> CMOXLocalFiles::IndexedRecords() const {
    std::vector<uint32_t> records;
    if (m_sortedNames) {
        records.reserve(m_indexed);
        for (uint32_t i = 1; i <= m_indexed; ++i) records.push_back(i);
        return records;
    }
    records.reserve(m_indexed);
    for (const IndexSlot& slot : m_index)
        if (slot.record != 0) records.push_back(slot.record);
    std::sort(records.begin(), records.end());
    return records;
}

uint32_t CMOXLocalFiles::IndexOf(const char* name, size_t length) const {
    if (!m_cache || (!m_sortedNames && m_index.empty())) return 0;
    auto sameAsLast = [&] {
        const auto* last = m_lastFound ? m_cache->GetRecordAt(m_lastFound) : nullptr;
        return last && last->m_fileName.GetLength() == length &&
               std::memcmp(last->m_fileName.GetSafeStringPtr(), name, length) == 0;
    };
    if (!m_sortedNames && sameAsLast()) return m_lastFound;
    if (m_sortedNames) {
        // The line after the last one found first: a walk takes the names
        // in the file's order.
        const uint32_t count = static_cast<uint32_t>(m_indexed);
        if (m_lastFound < count) {
            const auto& next = m_cache->GetRecordAt(m_lastFound + 1)->m_fileName;
            if (next.GetLength() == length && std::memcmp(next.GetSafeStringPtr(), name, length) == 0)
                return ++m_lastFound;
        }
        if (sameAsLast()) return m_lastFound;
        uint32_t low = 1, high = count;
        while (low <= high) {
            const uint32_t middle = low + (high - low) / 2;
            const auto& other = m_cache->GetRecordAt(middle)->m_fileName;
            const int c = CompareNames(other.GetSafeStringPtr(), other.GetLength(), name, length);
            if (c == 0) return m_lastFound = middle;
            if (c < 0) low = middle + 1;
            else high = middle - 1;
        }
        return 0;
    }
    const size_t mask = m_index.size() - 1;
    const uint32_t hash = NameHash(name, length);
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const IndexSlot& slot = m_index[at];
        if (slot.record == 0) return 0;
        if (slot.hash != hash) continue;
        const auto& other = m_cache->GetRecordAt(slot.record)->m_fileName;
        if (other.GetLength() == length && std::memcmp(other.GetSafeStringPtr(), name, length) == 0)
            return m_lastFound = slot.record;
    }
}

void CMOXLocalFiles::ReloadCache() {
    std::unordered_set<std::string> seen;
    for (uint32_t record : IndexedRecords())
        if (m_seen[record]) seen.insert(m_cache->GetRecordAt(record)->m_fileName.Bytes());
    m_cache->RefreshCache(0);
    IndexCache(&seen);
}

void CMOXLocalFiles::DropCache() {
    m_lastFound = 0;
    m_cache.reset();
    m_index.clear();
    m_sortedNames = false;
    m_indexed = 0;
    m_byArchive.clear();
    m_archiveAlone.clear();
    m_seen.clear();
    m_unseen = 0;
}

const CMOXCachedClientHiddenFile::CHiddenFileCacheRecord* CMOXLocalFiles::FindRecord(const CZQString& name) const {
    if (!m_cache) return nullptr;
    const uint32_t at = IndexOf(name.GetSafeStringPtr(), name.GetLength());
    return at ? m_cache->GetRecordAt(at) : nullptr;
}

uint32_t CMOXLocalFiles::IndexOfPath(const CZQString& path) const {
    if (!m_cache) return 0;
    const char* bytes = path.GetSafeStringPtr();
    const char* slash = std::strrchr(bytes, '/');
    const char* name = slash ? slash + 1 : bytes;
    return IndexOf(name, path.GetLength() - static_cast<size_t>(name - bytes));
}

const CMOXCachedClientHiddenFile::CHiddenFileCacheRecord* CMOXLocalFiles::FindRecordOfPath(
    const CZQString& path) const {
    const uint32_t at = IndexOfPath(path);
    return at ? m_cache->GetRecordAt(at) : nullptr;
}

namespace {
// The (archive id, record) pairs of one archive id.
std::pair<std::vector<std::pair<uint32_t, uint32_t>>::const_iterator,
          std::vector<std::pair<uint32_t, uint32_t>>::const_iterator>
ArchiveRange(const std::vector<std::pair<uint32_t, uint32_t>>& byArchive, uint32_t archiveId) {
    return std::equal_range(byArchive.begin(), byArchive.end(), std::make_pair(archiveId, 0u),
                            [](const std::pair<uint32_t, uint32_t>& a, const std::pair<uint32_t, uint32_t>& b) {
                                return a.first < b.first;
                            });
}
}  // namespace

bool CMOXLocalFiles::RecordsUnderAnotherName(uint32_t archiveId, const CZQString& name) const {
    if (!m_cache || archiveId == 0xFFFFFFFFu) return false;
    auto range = ArchiveRange(m_byArchive, archiveId);
    for (auto it = range.first; it != range.second; ++it) {
        const auto* rec = m_cache->GetRecordAt(it->second);
        if (rec && !(rec->m_fileName == name)) return true;
    }
    return false;
}

bool CMOXLocalFiles::RecordsUnderAnotherName(uint32_t archiveId, const CZQString& name, uint32_t record) const {
    // The name's own line, alone with its archive id: no other name has it.
    if (record != 0 && m_cache && record < m_archiveAlone.size() && m_archiveAlone[record] &&
        m_cache->GetRecordAt(record)->m_archiveId == archiveId)
        return false;
    return RecordsUnderAnotherName(archiveId, name);
}

void CMOXLocalFiles::MarkSeen(const CZQString& name) {
    if (!m_cache) return;
    MarkSeenAt(IndexOf(name.GetSafeStringPtr(), name.GetLength()));
}

void CMOXLocalFiles::MarkSeenAt(uint32_t record) {
    if (record == 0 || record >= m_seen.size() || m_seen[record]) return;
    m_seen[record] = true;
    --m_unseen;
}

std::vector<CZQString> CMOXLocalFiles::UnseenNames() const {
    std::vector<uint32_t> found;
    for (uint32_t record : IndexedRecords())
        if (!m_seen[record]) found.push_back(record);
    std::vector<CZQString> names;
    names.reserve(found.size());
    for (uint32_t record : found) names.push_back(m_cache->GetRecordAt(record)->m_fileName.Str());
    return names;
}

int32_t CMOXLocalFiles::GetFileDifferences(int32_t method, const CZQString& localPathIn,
                                              const CZQString& serverVersion, CZQString& localVersion,
                                              const uint32_t* id1, const uint32_t* id2,
                                              const struct stat* known) {
    if (localPathIn.IsEmpty()) return kLocalUnknown;
    // A path with backslashes is read with slashes (copied only then).
    if (std::strchr(localPathIn.GetSafeStringPtr(), '\\')) {
        std::string p = Std(localPathIn);
        for (char& c : p) if (c == '\\') c = '/';
        const CZQString slashed = CZQString::fromUTF8(p.c_str());
        if (!slashed.IsEmpty()) return GetFileDifferences(method, slashed, serverVersion, localVersion, id1, id2, known);
    }
    const CZQString& localPath = localPathIn;
    if (!m_cache) {
        CZQString dir, name;
        SplitPath(localPath, dir, name);
        SwitchCache(dir);
    }
    // The status read here, or the caller's (not copied).
    struct stat own;
    const struct stat* status = known;
    if (known) {
        if (known->st_mode == 0) return kLocalMissing;
    } else if (zq_lstat(localPath, &own) != 0) {
        return kLocalMissing;
    } else {
        status = &own;
    }
    CZQString recorded;
    bool hasRecord = false;
    const int32_t result = CompareWithRecord(IndexOfPath(localPath), method, localPath, serverVersion,
                                             recorded, id1, id2, *status, &hasRecord);
    // A copy of its own: the record's text goes with the cache.
    if (hasRecord) ZQSetBytes(localVersion, recorded.GetSafeStringPtr(), recorded.GetLength());
    return result;
}

int32_t CMOXLocalFiles::CompareWithRecord(uint32_t record, int32_t method, const CZQString& localPath,
                                          const CZQString& serverVersion, CZQString& localVersion,
                                          const uint32_t* id1, const uint32_t* id2, const struct stat& st,
                                          bool* hasRecord) const {
    m_renewRecord = 0;
    if (st.st_mode == 0) return kLocalMissing;
    const auto* rec = m_cache && record ? m_cache->GetRecordAt(record) : nullptr;
    if (!rec) return kLocalUnknown;
    const uint64_t crc = rec->m_checksum;
    const int64_t recordedSeconds = rec->Modified().GetSecondsSince1970GMT();
    localVersion = rec->m_version.View();
    if (hasRecord) *hasRecord = true;
    const CZQString& version = localVersion;
    const uint32_t a1 = rec->m_archiveId, a2 = rec->m_secondFileId;
    bool old = false;
    if (!version.IsEmpty() && !serverVersion.IsEmpty() && !(version == serverVersion)) {
        if (!(version == kUnknownVersion)) {
            old = true;
        } else {
            const bool idsMatch = id1 && id2 && *id1 == a1 && *id2 == a2 && *id1 != 0 && *id2 != 0 &&
                                  *id1 != 0xFFFFFFFFu && *id2 != 0xFFFFFFFFu;
            if (!idsMatch) return kLocalUnknown;
        }
    }
    // The time compared is the file's own; a symbolic link's is the link's,
    // which is what its line records when it is placed (its target is
    // another file, whose time says nothing of the link). A file this user
    // may not read is still compared: its content cannot show it unchanged,
    // so an edit is never taken for the placed copy. A folder, a FIFO or a
    // device where the file belongs is never opened: it is not the copy its
    // line records.
    uint32_t textCRC = 0;
    const int32_t code =
        MOXCompareWithRecordedLine(localPath, st, method, false, recordedSeconds, static_cast<uint32_t>(crc), false,
                                   m_markChecked && !old, &textCRC);
    if (textCRC) {
        m_renewRecord = record;
        m_renewCRC = textCRC;
    }
    return MOXCombineOldAndModified(old, code);
}

void CMOXLocalFiles::RenewComparedLinkLine() {
    const uint32_t record = m_renewRecord;
    m_renewRecord = 0;
    const auto* rec = m_cache && record ? m_cache->GetRecordAt(record) : nullptr;
    if (!rec) return;
    CMOXClientHiddenFile writer(m_cache->GetWorkingDir());
    const CZQString version = rec->m_version.Str(), merge = rec->m_localMergeVersion.Str();
    const uint32_t first = rec->m_archiveId, second = rec->m_secondFileId;
    writer.UpdateServerFileInfo(rec->m_fileName.Str(), m_renewCRC, rec->Modified(), &version, &merge, &first,
                                &second);
}

namespace {
std::atomic<bool> g_crcAtAnySize{false};
}  // namespace

void MOXReadCRCAtAnySize(bool on) { g_crcAtAnySize = on; }

bool MOXLooksAsPlaced(const struct stat& st) {
    if (!S_ISREG(st.st_mode) || st.st_mtim.tv_nsec != 0) return false;
    // A file system that keeps whole seconds (or milliseconds) gives an
    // edit no sub-second part either.
    if (st.st_ctim.tv_nsec % 1000000 == 0) return false;
    const int64_t after = static_cast<int64_t>(st.st_ctim.tv_sec) - static_cast<int64_t>(st.st_mtim.tv_sec);
    return after >= 0 && after <= kPlacedStatusSeconds;
}

bool MOXLooksAsChecked(const struct stat& st) {
    if (!S_ISREG(st.st_mode) || st.st_mtim.tv_nsec != 0 || st.st_atim.tv_nsec != kCheckedNanoseconds) return false;
    // As for a placed file: sub-second parts are kept.
    if (st.st_ctim.tv_nsec % 1000000 == 0) return false;
    // The status changed no later than the access time, and not long before.
    const int64_t before = static_cast<int64_t>(st.st_atim.tv_sec) - static_cast<int64_t>(st.st_ctim.tv_sec);
    return (before > 0 || (before == 0 && st.st_ctim.tv_nsec <= st.st_atim.tv_nsec)) &&
           before <= kPlacedStatusSeconds;
}

bool MOXMarkAsChecked(int fd) {
    struct timespec now;
    if (::clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0) return false;
    // The next second: later than the status change the setting makes.
    const struct timespec times[2] = {{now.tv_sec + 1, kCheckedNanoseconds}, {0, UTIME_OMIT}};
    return ::futimens(fd, times) == 0;
}

std::string MOXWorkingFolderTrouble(const CZQString& folder, bool writing) {
    const std::string path = folder.IsEmpty() ? std::string(".") : Std(folder);
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::string();
        return "Cannot read directory " + MOXPathUtils::Printable(path) + ": " + std::strerror(errno);
    }
    const CMOXClientHiddenFile::Examined examined = CMOXClientHiddenFile::Examine(Z(path), fd);
    std::string trouble;
    if (examined.kind == CMOXClientHiddenFile::Examined::kTrouble)
        trouble = "Cannot use directory " + MOXPathUtils::Printable(path) + ": " + examined.why;
    else if (writing && ::faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) != 0)
        trouble = "Cannot write to directory " + MOXPathUtils::Printable(path) + ": " + std::strerror(errno);
    ::close(fd);
    return trouble;
}

bool MOXCheckinIntentName(std::string_view text, std::string_view& name) {
    size_t at = text.size();
    for (int k = 0; k < 4; ++k) {
        const size_t semi = at == 0 ? std::string_view::npos : text.rfind(';', at - 1);
        if (semi == std::string_view::npos) return false;
        at = semi;
    }
    name = text.substr(0, at);
    return !name.empty();
}

std::string MOXIntendedFileLine(std::string_view name, uint64_t crc, std::string_view version,
                                uint32_t firstId, uint32_t secondId) {
    std::string line(name);
    line += ';';
    line += std::to_string(crc);
    line += ';';
    line += version;
    line += ";0;|";
    line += std::to_string(firstId);
    line += '|';
    line += std::to_string(secondId);
    return line;
}

int32_t MOXCompareWithRecordedLine(const CZQString& path, const struct stat& st, int32_t method, bool forceCRC,
                                   int64_t recordedSeconds, uint32_t recordedCRC, bool macForm, bool mark,
                                   uint32_t* textCRC) {
    // Only a file or a link can be the copy a line records; anything else
    // (a folder, a FIFO, a device) is never opened, and differs.
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return kLocalModifiedByCRC;
    const bool timeDiffers = static_cast<int64_t>(st.st_mtime) != recordedSeconds;
    const int32_t byTime = timeDiffers ? kLocalModifiedByTime : kLocalCurrent;
    // The file as it was placed, or as it was when its bytes were last found
    // to match: no edit since, in that second or later.
    if (!forceCRC && !timeDiffers && (MOXLooksAsPlaced(st) || MOXLooksAsChecked(st))) return kLocalCurrent;
    // The metadata line keeps whole seconds: an edit saved in the second the
    // line was written has the recorded time, so an equal time proves
    // nothing and the content decides, whatever the method and the size.
    // Outside that second a file too long to read goes by its time.
    if (!forceCRC && timeDiffers &&
        (method != kComparisonByTimeAndCRC || (st.st_size > kLargestFileForCRC && !g_crcAtAnySize)))
        return byTime;
    if (S_ISLNK(st.st_mode)) {
        // A link's bytes are its target text, which its line's CRC-32 is of
        // (a link made again in the second of its line keeps the time). A
        // line that records no CRC-32 for it (0, as some older writes left)
        // leaves it to its time.
        if (recordedCRC == 0 && !forceCRC) return byTime;
        uint32_t crc = 0;
        if (!zq_symlinkcrc(path, crc)) return kLocalModifiedByCRC;
        if (crc == recordedCRC) return kLocalCurrent;
        // Earlier check-ins of a link the server did not send back recorded
        // the CRC-32 of the file it names: in the line's own second that
        // still tells the link unchanged, and its line is to take the
        // target text's.
        struct stat named;
        if (timeDiffers || ::stat(Std(path).c_str(), &named) != 0 || !S_ISREG(named.st_mode))
            return kLocalModifiedByCRC;
        CZQFile file(path);
        if (!file.Open(CZQFile::kOpenReadOnly | CZQFile::kOpenRegularOnly) ||
            file.GetCRC32(false, nullptr, nullptr) != recordedCRC)
            return kLocalModifiedByCRC;
        if (textCRC) *textCRC = crc;
        return kLocalCurrent;
    }
    // Opened without waiting: it may have become a FIFO since it was looked at.
    CZQFile file(path);
    if (!file.Open(CZQFile::kOpenReadOnly | CZQFile::kOpenRegularOnly)) return kLocalModifiedByCRC;
    unsigned int text = 0;
    if (file.GetCRC32(macForm, nullptr, &text) != recordedCRC) return kLocalModifiedByCRC;
    // Marked only as the file the caller looked at (not one that took its
    // name since), with the time it had then: a write since the look gave
    // it a sub-second part, which the mark does not take away.
    struct stat read;
    if (mark && !timeDiffers && S_ISREG(st.st_mode) && st.st_mtim.tv_nsec == 0 && !MOXLooksAsChecked(st) &&
        ::fstat(file.GetDescriptor(), &read) == 0 && read.st_dev == st.st_dev && read.st_ino == st.st_ino &&
        read.st_mtim.tv_sec == st.st_mtim.tv_sec && read.st_mtim.tv_nsec == 0)
        MOXMarkAsChecked(file.GetDescriptor());
    return kLocalCurrent;
}

bool MOXHoldsRecordedBytes(const CZQString& path, int64_t recordedSeconds, uint32_t recordedCRC) {
    struct stat st;
    return ::lstat(Std(path).c_str(), &st) == 0 &&
           MOXCompareWithRecordedLine(path, st, kComparisonByTimeAndCRC, true, recordedSeconds, recordedCRC, false) ==
               kLocalCurrent;
}

void CMOXLocalFiles::GetLocalFileStatusStr(int32_t method, const CZQString& directory, const CZQString& fileName,
                                              const CZQString& serverVersion, CZQString& status,
                                              bool showLocalVersion, const struct stat* known) {
    status.Empty(0);
    CZQString path;
    if (!directory.IsEmpty()) {
        path = directory;
        path += "/";
        path += fileName;
    }
    CZQString local;
    const int32_t result = GetFileDifferences(method, path, serverVersion, local, nullptr, nullptr, known);
    RenewComparedLinkLine();
    switch (result) {
        case kLocalCurrent: status = "current"; break;
        case kLocalOld: status = "old"; break;
        case kLocalMissing: status = "missing"; break;
        case kLocalOldAndModified: status = "old,modified"; break;
        case kLocalEOLDiffers:
        case kLocalModifiedByTime:
        case kLocalModifiedByCRC: status = "modified"; break;
        case 7: return;
        default: status = "unknown status"; return;
    }
    if (showLocalVersion && (result == kLocalOld || result == kLocalOldAndModified)) {
        status += "#";
        status += local;
    }
}

void CMOXLocalFiles::HandleUpdateHiddenFileInvalidFileEntries(const CZQString& localPath, const CZQString& version,
                                                                 uint32_t id1, uint32_t id2) {
    UpdateInvalidEntriesAt(IndexOfPath(localPath), localPath, version, id1, id2);
}

void CMOXLocalFiles::UpdateInvalidEntriesAt(uint32_t record, const CZQString& localPath, const CZQString& version,
                                            uint32_t id1, uint32_t id2) {
    const auto* rec = m_cache && record ? m_cache->GetRecordAt(record) : nullptr;
    if (!rec) return;
    const bool idsMissing = rec->m_archiveId == 0 && rec->m_secondFileId == 0 && id1 != 0xFFFFFFFFu &&
                            id2 != 0xFFFFFFFFu;
    if (rec->m_version == version && !idsMissing) return;
    CZQString dir, name;
    SplitPath(localPath, dir, name);
    CMOXClientHiddenFile writer(m_cache->GetWorkingDir());
    const CZQString merge = rec->m_localMergeVersion.Str();
    writer.UpdateServerFileInfo(name, rec->m_checksum, rec->Modified(), &version, &merge, &id1, &id2);
}

bool CMOXLocalFiles::HandleRenameDeleteLocalFile(const CZQString& newPath, bool& deleteMode, bool& wasWritable,
                                                    uint32_t archiveId, int32_t method, bool quiet, std::string& out,
                                                    CMOXLocalRename* done,
                                                    const std::function<bool(const CMOXLocalRename&)>& failed) {
    CMOXLocalRename own;
    CMOXLocalRename& outcome = done ? *done : own;
    outcome = CMOXLocalRename();
    wasWritable = false;
    if (!m_cache || archiveId == 0xFFFFFFFFu) return false;
    CZQString dir, newName;
    SplitPath(newPath, dir, newName);
    // The last line of the archive id under another name.
    uint32_t found = 0;
    auto range = ArchiveRange(m_byArchive, archiveId);
    for (auto it = range.first; it != range.second; ++it) {
        const auto* rec = m_cache->GetRecordAt(it->second);
        if (rec && !(rec->m_fileName == newName) && it->second > found) found = it->second;
    }
    if (!found) return false;
    const auto* rec = m_cache->GetRecordAt(found);
    const CZQString oldName = rec->m_fileName.Str();
    MarkSeen(oldName);
    CZQString oldPath;
    if (!JoinInsideWithoutLinks(m_cache->GetWorkingDir(), oldName, oldPath, true)) return true;
    struct stat st;
    const bool exists = ::lstat(Std(oldPath).c_str(), &st) == 0;
    const bool isLink = exists && S_ISLNK(st.st_mode);
    outcome.oldPath = oldPath;
    CMOXClientHiddenFile writer(m_cache->GetWorkingDir());
    if (deleteMode) {
        if (exists) {
            if (!quiet) out += "  " + Std(oldPath) + "\n";
            CZQString local;
            const bool current = GetFileDifferences(method, oldPath, CZQString(), local) == kLocalCurrent;
            std::string ending = " not deleted locally\n";
            outcome.result = CMOXLocalRename::kNotDeleted;
            if (current) {
                const bool writable = isLink || !CZQFile::IsFileReadOnlyStat(oldPath);
                if (!isLink) CZQFile::SetFileReadWrite(oldPath);
                if (::unlink(Std(oldPath).c_str()) == 0) {
                    ending = " deleted locally\n";
                    outcome.result = CMOXLocalRename::kDeleted;
                } else {
                    outcome.errorText = Z(std::strerror(errno));
                    if (!writable) CZQFile::SetFileReadOnly(oldPath);
                    ending = " - unable to delete\n";
                    outcome.result = CMOXLocalRename::kUnableToDelete;
                }
            }
            if (!quiet) {
                if (!out.empty() && out.back() == '\n') out.pop_back();
                out += ending;
            }
        }
    } else if (!exists) {
        deleteMode = false;
    } else {
        if (!quiet) out += "  " + Std(oldPath) + "\n";
        wasWritable = isLink || !CZQFile::IsFileReadOnlyStat(oldPath);
        if (!isLink) CZQFile::SetFileReadWrite(oldPath);
        if (::rename(Std(oldPath).c_str(), Std(newPath).c_str()) == 0) {
            const CZQString version = rec->m_version.Str(), merge = rec->m_localMergeVersion.Str();
            const uint32_t id1 = rec->m_archiveId, id2 = rec->m_secondFileId;
            writer.UpdateServerFileInfo(newName, rec->m_checksum, rec->Modified(), &version, &merge, &id1,
                                        &id2);
            if (!quiet) out += " renamed locally\n";
            if (!wasWritable && !isLink) CZQFile::SetFileReadOnly(newPath);
            outcome.result = CMOXLocalRename::kRenamed;
        } else {
            outcome.errorText = Z(std::strerror(errno));
            if (!wasWritable && !isLink) CZQFile::SetFileReadOnly(oldPath);
            deleteMode = false;
            wasWritable = false;
            if (!quiet) out += " - unable to rename locally\n";
            outcome.result = CMOXLocalRename::kNotRenamed;
        }
    }
    const bool askedToStop = (outcome.result == CMOXLocalRename::kNotRenamed ||
                              outcome.result == CMOXLocalRename::kUnableToDelete) &&
                             failed && !failed(outcome);
    if (!askedToStop) writer.RemoveFile(oldName);
    ReloadCache();
    return true;
}

bool CMOXLocalFiles::DoesEOLFormatMatch(const CZQString& path, eEOLFormat format) {
    std::ifstream in(Std(path), std::ios::binary);
    if (!in) return false;
    if (format <= kEOLMac) {
        char c, prev = 0;
        while (in.get(c)) {
            if (c == '\n') return prev == '\r' ? format == kEOLWindows : format == kEOLUnix;
            if (prev == '\r') return format == kEOLMac;
            prev = c;
        }
        return prev == '\r' && format == kEOLMac;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0) return false;
    char tail[2] = {0, 0};
    const std::streamoff from = size >= 2 ? size - 2 : 0;
    in.seekg(from);
    in.read(tail + (size >= 2 ? 0 : 1), size >= 2 ? 2 : 1);
    if (tail[1] == '\r') return format == kEOLMacExtra;
    if (tail[1] == '\n') return tail[0] == '\r' ? format == kEOLWindowsExtra : format == kEOLUnixExtra;
    return false;
}

bool CMOXLocalFiles::FilterCloakedItemsOutOfList(const CMOXCloakedRepoList& cloaks, const CZQString& user,
                                                    const CZQString& branch, const CZQString& repository,
                                                    CMOXFileList*& list, bool deleteRemoved) {
    if (!list || cloaks.IsRepoCloaked(branch, repository, user)) return true;
    for (uint32_t i = list->GetCount(); i >= 1; --i) {
        CMOXFileListObj* row = list->FetchMOXFileListObjAt(i);
        if (!row || !cloaks.IsRepoCloaked(branch, row->m_repositoryPath, user)) continue;
        list->RemoveItemsAt(1, static_cast<int32_t>(i));
        if (deleteRemoved) delete row;
    }
    return true;
}

bool CMOXLocalFiles::FilterCloakedItemsOutOfList(const CMOXCloakedRepoList& cloaks, const CZQString& user,
                                                    const CZQString& branch, const CZQString& repository,
                                                    CMOXPackedFileList& list) {
    if (cloaks.GetCount() == 0 || cloaks.IsRepoCloaked(branch, repository, user)) return true;
    // The rows of one repository follow each other: each path is looked up once.
    CZQString path, last;
    bool known = false, lastCloaked = false;
    list.RemoveRows([&](uint32_t i) {
        list.RepositoryPathAt(i, path);
        if (!known || !(path == last)) {
            lastCloaked = cloaks.IsRepoCloaked(branch, path, user);
            last = path;
            known = true;
        }
        return lastCloaked;
    });
    return true;
}

void CMOXLocalFiles::FilterFilesWithWildCards(CZQStringList& paths, const CZQString& pattern) {
    const CVRWildcardExp wildcard(pattern, true, true);
    for (uint32_t i = paths.GetCount(); i >= 1; --i) {
        const CZQString* path = paths.GetStringAt(i);
        if (!path) continue;
        bool keep;
        // A file is matched by its name whether or not it can be read: the
        // caller tells an unreadable one, never passes it over.
        if (zq_isfile(*path, 'e')) {
            CZQString dir, name;
            SplitPath(*path, dir, name);
            keep = wildcard.IsMatch(name);
        } else {
            // A directory stays while the entry after it lies inside it.
            const CZQString* next = paths.GetStringAt(i + 1);
            keep = next != nullptr && next->InStr(*path, 0u);
        }
        if (!keep) paths.DeleteStringAt(i);
    }
}

bool CMOXLocalFiles::GetFileAndDirectoryListFromPathCLI(const CZQString& path, CZQStringList& list,
                                                           const CMOXOptions& options, bool recursive,
                                                           bool listDirectories) {
    if (zq_isfile(path, 'r')) return list.AddStringToList(path);
    if (listDirectories && !list.AddStringToList(path)) return false;
    CZQString name;
    DIR* dir = zq_startscandir(path, name);
    if (!dir) return true;
    bool ok = true;
    bool more = true;
    while (ok && more) {
        if (!(name == ".") && !(name == "..") && !options.ShouldFileBeExcludedOnAdd(name)) {
            CZQString full = path;
            if (!full.IsEmpty() && full.GetSafeStringPtr()[full.GetLength() - 1] != '/') full += "/";
            full += name;
            struct stat st;
            // Symbolic links are listed, never followed into.
            const bool isDir = ::lstat(Std(full).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            if (isDir && recursive)
                ok = GetFileAndDirectoryListFromPathCLI(full, list, options, true, true);
            else
                ok = list.AddStringToList(full);
        }
        more = zq_scandirnext(dir, name);
    }
    zq_scandirclose(dir);
    return ok;
}

bool CMOXLocalFiles::JoinInsideWithoutLinks(const CZQString& folder, const CZQString& relative, CZQString& out,
                                               bool lastMayBeLink, struct stat* last, int folderFd,
                                               const struct stat* known) {
    // An output that is also an input is emptied before anything is read.
    const bool aliased = &out == &folder || &out == &relative;
    if (aliased && !out.IsEmpty()) out.Empty(0);
    if (!ZQIsSafeRelativeName(relative, true)) {
        if (last) std::memset(last, 0, sizeof *last);
        if (!out.IsEmpty()) out.Empty(0);
        return false;
    }
    const std::string_view rel(relative.GetSafeStringPtr(), relative.GetLength());
    // With the folder's descriptor the components are looked up from it
    // alone; a bare name (what a get joins) is its only component, and the
    // path is put together where it goes.
    const char* const base = folder.GetSafeStringPtr();
    const uint32_t baseLength = folder.GetLength();
    if (folderFd >= 0 && baseLength != 0 && base[0] != 0 && !aliased &&
        std::memchr(rel.data(), '/', rel.size()) == nullptr) {
        // The name's lstat, when the caller has it, or one fstatat.
        struct stat own;
        const struct stat* st = known;
        if (!st) st = ::fstatat(folderFd, relative.GetSafeStringPtr(), &own, AT_SYMLINK_NOFOLLOW) == 0 ? &own : nullptr;
        if (st && S_ISLNK(st->st_mode) && !lastMayBeLink) {
            if (last) std::memset(last, 0, sizeof *last);
            if (!out.IsEmpty()) out.Empty(0);
            return false;
        }
        if (last) {
            if (st) *last = *st;
            else std::memset(last, 0, sizeof *last);
        }
        // The folder, a "/" unless it ends with one, and the name, set at
        // once (put together on the stack when it fits).
        const size_t slash = base[baseLength - 1] != '/' ? 1 : 0;
        const size_t total = baseLength + slash + rel.size();
        char small[1024];
        std::string large;
        char* joined = small;
        if (total > sizeof small) {
            large.resize(total);
            joined = &large[0];
        }
        std::memcpy(joined, base, baseLength);
        joined[baseLength] = '/';
        std::memcpy(joined + baseLength + slash, rel.data(), rel.size());
        ZQSetBytes(out, joined, total);
        return true;
    }
    if (last) std::memset(last, 0, sizeof *last);
    if (!out.IsEmpty()) out.Empty(0);
    // Joined as ZQJoinInsideFolder joins, in storage kept from call to call
    // (the engine joins every file of a tree).
    static thread_local std::string joined, partial;
    joined.assign(base, baseLength);
    if (!joined.empty() && joined.back() != '/' && (rel.empty() || rel[0] != '/')) joined += '/';
    joined.append(rel.data(), rel.size());
    // Every existing component below the folder must be a real folder.
    if (folderFd >= 0) partial.clear();
    else partial.assign(folder.GetSafeStringPtr(), folder.GetLength());
    size_t start = 0;
    while (start < rel.size()) {
        size_t end = rel.find('/', start);
        if (end == std::string::npos) end = rel.size();
        if (end > start) {
            if (folderFd < 0 || !partial.empty()) partial += '/';
            partial.append(rel, start, end - start);
            struct stat st;
            const bool isLast = rel.find_first_not_of('/', end) == std::string::npos;
            const bool found = folderFd >= 0 ? ::fstatat(folderFd, partial.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
                                             : ::lstat(partial.c_str(), &st) == 0;
            if (found && S_ISLNK(st.st_mode) && !(isLast && lastMayBeLink)) return false;
            if (last) {
                if (isLast && found) *last = st;
                else std::memset(last, 0, sizeof *last);
            }
        }
        start = end + 1;
    }
    ZQSetBytes(out, joined.data(), joined.size());
    return true;
}

void CMOXLocalFiles::FolderJoin::Start(const CZQString& folder, int folderFd) {
    m_folder.assign(folder.GetSafeStringPtr(), folder.GetLength());
    m_fd = folderFd;
    m_prefix = m_folder.size();
    if (m_path.size() < m_prefix + 2) m_path.resize(m_prefix + 2 + kNameRoom);
    std::memcpy(m_path.data(), m_folder.data(), m_prefix);
    if (m_prefix != 0 && m_folder.back() != '/') m_path[m_prefix++] = '/';
    m_path[m_prefix] = 0;
}

bool CMOXLocalFiles::FolderJoin::Join(const CZQString& name, bool checked, CZQString& out, struct stat& last,
                                      const struct stat* known) {
    const char* const bytes = name.GetSafeStringPtr();
    const size_t length = name.GetLength();
    if (!checked &&
        (length == 0 || std::memchr(bytes, '/', length) != nullptr || !ZQIsSafeRelativeName(bytes, length, false))) {
        std::memset(&last, 0, sizeof last);
        if (!out.IsEmpty()) out.Empty(0);
        return false;
    }
    // A folder joined otherwise (none, or only slashes) is joined as ever.
    if (m_prefix <= 1) return JoinInsideWithoutLinks(Z(m_folder), name, out, true, &last, m_fd, known);
    const size_t total = m_prefix + length;
    if (m_path.size() < total + 1) m_path.resize(total + 1 + kNameRoom);
    std::memcpy(m_path.data() + m_prefix, bytes, length);
    m_path[total] = 0;
    if (known) {
        last = *known;
    } else if ((m_fd >= 0 ? ::fstatat(m_fd, bytes, &last, AT_SYMLINK_NOFOLLOW) : ::lstat(m_path.data(), &last)) != 0) {
        std::memset(&last, 0, sizeof last);
    }
    out.BorrowTerminatedBytes(m_path.data(), static_cast<uint32_t>(total));
    return true;
}

namespace {

// A regular file opened for reading without waiting (-1: anything else).
int OpenRegular(const std::string& path, int extra, struct stat& st) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | extra);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Up to n bytes, fewer only at the end; -1 when a read fails.
ssize_t ReadUpTo(int fd, char* buf, size_t n) {
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, buf + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    return static_cast<ssize_t>(got);
}

bool SameBytesOf(const std::string& a, int aFlags, const std::string& b) {
    struct stat sa, sb;
    const int x = OpenRegular(a, aFlags, sa);
    if (x < 0) return false;
    const int y = OpenRegular(b, 0, sb);
    bool same = y >= 0 && sa.st_size == sb.st_size;
    static thread_local char bx[65536], by[65536];
    while (same) {
        const ssize_t n = ReadUpTo(x, bx, sizeof bx), m = ReadUpTo(y, by, sizeof by);
        same = n >= 0 && n == m && std::memcmp(bx, by, static_cast<size_t>(n)) == 0;
        if (n == 0) break;
    }
    ::close(x);
    if (y >= 0) ::close(y);
    return same;
}

}  // namespace

bool CMOXLocalFiles::SameBytes(const std::string& a, const std::string& b) {
    // Regular files only, opened without waiting: a FIFO is never read.
    return SameBytesOf(a, 0, b);
}

bool CMOXLocalFiles::SameBytesAsItStands(const std::string& local, const std::string& other) {
    return SameBytesOf(local, O_NOFOLLOW, other);
}

bool CMOXLocalFiles::IsLinkTargetInside(const CZQString& root, const CZQString& linkPath,
                                        const std::string& target, std::string* why) {
    return ZQLinkLeadsInside(Std(root), Std(linkPath), target, why);
}

CZQString CMOXHiddenFileBatch::NameOf(const CZQString& file) {
    const int slash = file.ReverseFind('/');
    return slash < 0 ? file : file.Mid(slash + 1, static_cast<int>(file.GetLength()) - slash - 1);
}

bool CMOXHiddenFileBatch::LineNameOf(const char* line, size_t n, std::string_view& name) {
    size_t end = 0;
    if (!NameEndByPosition(line, n, end)) return false;
    name = std::string_view(line, end);
    return true;
}

bool CMOXHiddenFileBatch::Queue(const CZQString& file, uint64_t checksum, const CVRDateTime& modified,
                                const CZQString& version, uint32_t archiveId, uint32_t secondFileId) {
    const CZQString name = NameOf(file);
    if (!ZQIsSafeRelativeName(name, false) || !IsStorableFieldValue(version)) return false;
    std::string line = Bytes(name);
    char num[48];
    std::snprintf(num, sizeof num, ";%" PRIu64 ";", checksum);
    line += num;
    line += Bytes(version);
    std::snprintf(num, sizeof num, ";%" PRId64 ";", modified.GetSecondsSince1970GMT());
    line += num;
    line += "|" + std::to_string(archiveId) + "|" + std::to_string(secondFileId);
    line += Bytes(g_zqstringEndOfLine);
    m_unsettled.erase(Bytes(name));
    auto it = m_pending.find(Bytes(name));
    if (it != m_pending.end()) {
        m_lines[it->second] = line;
    } else {
        m_pending[Bytes(name)] = m_lines.size();
        m_lines.push_back(line);
    }
    return true;
}

void CMOXHiddenFileBatch::Drop(const CZQString& file) {
    const std::string name = Bytes(NameOf(file));
    // Its lines are kept for Restore, as the file holds them.
    std::string lines;
    if (FindLines(name, &lines)) m_dropped[name] = std::move(lines);
    auto it = m_pending.find(name);
    if (it != m_pending.end()) {
        m_lines[it->second].clear();
    } else {
        m_pending[name] = m_lines.size();
        m_lines.emplace_back();
    }
}

void CMOXHiddenFileBatch::Unsettle(const CZQString& file) {
    Drop(file);
    CVRDateTime never;
    never.SetDateTimeFromSeconds(0);
    if (Queue(file, 0, never, CZQString(kUnknownVersion), 0xFFFFFFFFu, 0xFFFFFFFFu))
        m_unsettled.insert(Bytes(NameOf(file)));
}

void CMOXHiddenFileBatch::Restore(const CZQString& file) {
    const std::string name = Bytes(NameOf(file));
    const bool unsettled = m_unsettled.erase(name) != 0;
    auto was = m_dropped.find(name);
    if (was == m_dropped.end()) return;
    auto it = m_pending.find(name);
    if (it == m_pending.end()) {
        m_pending[name] = m_lines.size();
        m_lines.push_back(was->second);
    } else if (m_lines[it->second].empty() || unsettled) {
        m_lines[it->second] = was->second;
    }
    m_dropped.erase(was);
}


bool CMOXHiddenFileBatch::HasLine(const CZQString& file) { return FindLines(Bytes(NameOf(file)), nullptr); }

bool CMOXHiddenFileBatch::MayRecordTime(const CZQString& file, int64_t seconds) {
    std::string lines;
    bool unread = false;
    if (!FindLines(Bytes(NameOf(file)), &lines, &unread)) return false;
    if (unread) return true;
    LineReader reader(lines);
    std::string raw;
    while (reader.Next(raw)) {
        const std::string& text = raw;
        size_t end = 0;
        FileLine f;
        if (!NameEndByPosition(text, end) || !SplitFileLine(text, end, f) || !f.hasTime) return true;
        // The reader keeps the time as a date: its seconds are the ones compared.
        CVRDateTime when;
        when.SetDateTimeFromSeconds(static_cast<long>(f.seconds));
        if (f.seconds == seconds || when.GetSecondsSince1970GMT() == seconds) return true;
    }
    return false;
}

void CMOXHiddenFileBatch::UseFolderDescriptor(std::shared_ptr<void> keeper, int fd) {
    if (fd < 0 || m_journalScope) return;
    m_folderKeeper = std::move(keeper);
    SetFolderDescriptor(fd);
    const CZQString& dir = GetWorkingDir();
    m_journalScope.reset(new ZQTempJournal::Folder(dir.IsEmpty() ? std::string(".") : Std(dir), fd));
}

void CMOXHiddenFileBatch::StartFrom(CMOXLocalFiles& local) {
    if (m_haveReadBytes || m_create || m_linesKnown) return;
    if (!local.TakeReadBytesOf(GetWorkingDir(), m_readBytes, m_readStatus)) return;
    // What the command decided on: the lines as that reader read them.
    m_baseStatus = m_readStatus;
    m_haveBase = true;
    m_haveReadBytes = true;
    m_readElsewhere = true;
    m_readIndexed = false;
}

void CMOXHiddenFileBatch::KnowLines() {
    // Bytes another reader read serve while the file is the one they came from.
    if (m_haveReadBytes && m_readElsewhere) {
        struct stat now;
        if (!StatHiddenFile(now) || !SameFileStatus(now, m_readStatus)) {
            m_haveReadBytes = false;
            m_readBytes.clear();
        }
        m_readElsewhere = false;
    }
    // The bytes this batch last wrote serve as they are; else the file is
    // read (a large one only to find where its lines lie).
    if (!m_haveReadBytes) {
        SettleBeforeReading(FolderDescriptor());
        struct stat st;
        LoadResult loaded = kLoadOK;
        const int fd = OpenForReading(FolderDescriptor(), GetHiddenFilename(), st, loaded);
        // The batch's first look is what it decides on (a look again, at a
        // file another writer rewrote since, is not).
        if (fd >= 0 && !m_haveBase) {
            m_baseStatus = st;
            m_haveBase = true;
        }
        if (fd >= 0 && static_cast<uint64_t>(st.st_size) > kHeldWholeBytes) {
            std::unique_ptr<RunReader> file(new RunReader);
            file->Adopt(fd, st);
            if (IndexRuns(std::move(file))) {
                m_linesKnown = true;
                return;
            }
            // Read whole after all.
            loaded = LoadBytes(m_readBytes, FolderDescriptor(), &st);
        } else if (fd >= 0) {
            loaded = ReadOpened(fd, st, m_readBytes);
        }
        m_haveReadBytes = loaded == kLoadOK;
        if (m_haveReadBytes) m_readStatus = st;
    }
    // Its form comes from the same bytes, not from a second read.
    if (m_haveReadBytes && !m_upgradeKnown) {
        m_upgradeNeeded = BytesNeedUpgrade(m_readBytes);
        m_upgradeKnown = true;
    }
    if (m_haveReadBytes) IndexLines(DoesHiddenFileNeedUpgrade());
    else ForgetIndex();
    m_linesKnown = true;
}

void CMOXHiddenFileBatch::ForgetIndex() {
    m_lineAt.clear();
    m_lineAt.shrink_to_fit();
    m_nameSlots.clear();
    m_nameSlots.shrink_to_fit();
    m_readIndexed = false;
    m_runs.clear();
    m_runs.shrink_to_fit();
    m_runsFile.reset();
}

bool CMOXHiddenFileBatch::FindLines(std::string_view name, std::string* lines, bool* unread) {
    if (!m_linesKnown) KnowLines();
    if (lines) lines->clear();
    if (!m_runsFile) {
        if (FirstLineOf(name) == kNoLine) return false;
        if (lines) *lines = LinesOf(name);
        return true;
    }
    // The lines of the name's hash, in the file's order, read again: those
    // that name it are its (each ended with a line feed: lines kept for
    // Restore may go back anywhere, before others).
    const uint64_t hash = std::hash<std::string_view>()(name);
    auto it = std::lower_bound(m_runs.begin(), m_runs.end(), hash,
                               [](const LineRun& run, uint64_t h) { return run.hash < h; });
    bool found = false;
    std::string raw;
    for (; it != m_runs.end() && it->hash == hash; ++it) {
        const uint64_t from = it->at >> kTakeBits;
        const size_t take = static_cast<size_t>(it->at & ((uint64_t{1} << kTakeBits) - 1));
        if (!m_runsFile->ReadAt(from, take, raw)) {
            found = true;
            if (unread) *unread = true;
            continue;
        }
        std::string_view named;
        if (!LineNameOf(raw.data(), raw.size(), named) || named != name) continue;
        found = true;
        if (lines) AppendEndedLine(*lines, raw.data(), raw.size());
    }
    return found;
}

bool CMOXHiddenFileBatch::IndexRuns(std::unique_ptr<RunReader> file) {
    ForgetIndex();
    std::vector<LineRun> runs;
    // Room for lines of 16 bytes: what longer lines leave is never touched.
    runs.reserve(static_cast<size_t>(file->Size()) / 16 + 16);
    std::string_view run;
    uint64_t offset = 0;
    int header = -1;
    while (file->Next(run, offset)) {
        LineReader reader(run);
        if (header < 0) {
            // The form from the first run, which holds the header's lines.
            if (!m_upgradeKnown) {
                m_upgradeNeeded = BytesNeedUpgrade(run);
                m_upgradeKnown = true;
            }
            header = DoesHiddenFileNeedUpgrade() ? 2 : 4;
        }
        size_t from = 0, take = 0;
        for (; header > 0 && reader.NextAt(from, take); --header) {
        }
        while (reader.NextAt(from, take)) {
            std::string_view name;
            if (!LineNameOf(run.data() + from, take, name)) continue;
            // A line too long to be placed so is looked at whole.
            if (take >= (uint64_t{1} << kTakeBits)) return false;
            runs.push_back({std::hash<std::string_view>()(name), (offset + from) << kTakeBits | take});
        }
    }
    if (file->Failed()) return false;
    std::sort(runs.begin(), runs.end(), [](const LineRun& a, const LineRun& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.at < b.at;
    });
    m_runs = std::move(runs);
    m_runsFile = std::move(file);
    return true;
}

std::string_view CMOXHiddenFileBatch::LineName(const std::string& bytes, size_t i) const {
    const LineAt& at = m_lineAt[i];
    if (at.nameLen == kNoName) return {};
    return std::string_view(bytes.data() + at.from, at.nameLen);
}

uint32_t CMOXHiddenFileBatch::FirstLineOf(std::string_view name) const {
    return FirstLineOf(m_readBytes, name);
}

uint32_t CMOXHiddenFileBatch::FirstLineOf(const std::string& bytes, std::string_view name) const {
    if (m_nameSlots.empty()) return kNoLine;
    const size_t mask = m_nameSlots.size() - 1;
    for (size_t s = std::hash<std::string_view>()(name) & mask;; s = (s + 1) & mask) {
        const uint32_t slot = m_nameSlots[s];
        if (slot == 0) return kNoLine;
        if (LineName(bytes, slot - 1) == name) return slot - 1;
    }
}

std::string CMOXHiddenFileBatch::LinesOf(std::string_view name) const {
    // Each ended with a line feed, as FindLines gives them.
    std::string lines;
    for (uint32_t i = FirstLineOf(name); i != kNoLine; i = m_lineAt[i].nextSame)
        AppendEndedLine(lines, m_readBytes.data() + m_lineAt[i].from, m_lineAt[i].take);
    return lines;
}

void CMOXHiddenFileBatch::IndexLines(bool oldForm) {
    ForgetIndex();
    const std::string& bytes = m_readBytes;
    LineReader reader(bytes);
    size_t from = 0, take = 0;
    for (int i = oldForm ? 2 : 4; i > 0 && reader.NextAt(from, take); --i) {
    }
    m_headerEnd = reader.Position();
    // No more lines than line ends, and one cut short: the index is made
    // once at its size (twice as many slots, a power of two).
    const auto isLineEnd = [](char c) { return c == '\n' || c == '\r'; };
    const size_t most =
        static_cast<size_t>(std::count_if(bytes.begin() + static_cast<std::ptrdiff_t>(m_headerEnd), bytes.end(),
                                          isLineEnd)) +
        1;
    m_lineAt.reserve(most);
    size_t slots = 16;
    while (slots < 2 * most) slots *= 2;
    m_nameSlots.assign(slots, 0);
    const size_t mask = slots - 1;
    while (reader.NextAt(from, take)) {
        const uint32_t index = static_cast<uint32_t>(m_lineAt.size());
        LineAt at;
        at.from = from;
        at.take = static_cast<uint32_t>(take);
        std::string_view lineName;
        const bool named = LineNameOf(bytes.data() + from, take, lineName);
        if (named) at.nameLen = static_cast<uint32_t>(lineName.size());
        m_lineAt.push_back(at);
        if (!named) continue;
        const std::string_view name = LineName(bytes, index);
        for (size_t s = std::hash<std::string_view>()(name) & mask;; s = (s + 1) & mask) {
            uint32_t& slot = m_nameSlots[s];
            if (slot == 0) {
                slot = index + 1;
                break;
            }
            if (LineName(bytes, slot - 1) != name) continue;
            // Another line of a name seen: chained after its last one.
            LineAt& first = m_lineAt[slot - 1];
            m_lineAt[first.lastSame == kNoLine ? slot - 1 : first.lastSame].nextSame = index;
            first.lastSame = index;
            break;
        }
    }
    m_readIndexed = true;
    m_indexedOldForm = oldForm;
}

bool CMOXHiddenFileBatch::CreateOnFlush(const CZQString& branch, const CZQString& repository,
                                        const CZQString& mainlineId, uint32_t branchRepoId, int mode) {
    if (!FormatHeader(branch, repository, mainlineId, branchRepoId, m_newHeader)) return false;
    m_create = true;
    m_newMode = mode;
    // Nothing to read: the file holds no lines.
    m_upgradeNeeded = false;
    m_upgradeKnown = true;
    m_readBytes.clear();
    m_haveReadBytes = false;
    ForgetIndex();
    m_linesKnown = true;
    return true;
}

bool CMOXHiddenFileBatch::Flush() {
    const bool writes = !m_lines.empty() || m_create;
    const CZQString& dir = GetWorkingDir();
    const std::string folder = dir.IsEmpty() ? std::string(".") : Std(dir);
    // The names this flush records a version for, where the folder has a
    // journal: a check-in or add a gone run left there for one of them is
    // over once its file is recorded again (a copy got or checked out since
    // the cut is the user's now, never removed or unrecorded later).
    std::unordered_set<std::string> versioned;
    if (!m_lines.empty()) {
        struct stat st;
        const int fd = FolderDescriptor();
        const bool journal =
            fd >= 0 ? ::fstatat(fd, ZQTempJournal::kJournalName, &st, AT_SYMLINK_NOFOLLOW) == 0
                    : ::lstat((folder + "/" + ZQTempJournal::kJournalName).c_str(), &st) == 0;
        if (journal)
            for (const auto& queued : m_pending)
                if (!m_lines[queued.second].empty() && !m_unsettled.count(queued.first))
                    versioned.insert(queued.first);
    }
    const bool ok = WriteQueued();
    if (ok && !versioned.empty())
        ZQTempJournal::Withdraw(folder, FolderDescriptor(), '>', [&](const std::string& text) {
            std::string_view name;
            return MOXCheckinIntentName(text, name) && versioned.count(std::string(name)) != 0;
        });
    // The lines of the files placed so far are in the file now: what their
    // folder's journal says was to be made true is.
    if (ok && (!m_toSettle.empty() || !m_toSettleOld.empty())) {
        if (!m_toSettle.empty()) ZQTempJournal::Settle(folder, '=', m_toSettle);
        if (!m_toSettleOld.empty()) ZQTempJournal::Settle(folder, '<', m_toSettleOld);
        m_toSettle.clear();
        m_toSettleOld.clear();
    }
    // A run whose journal went (moved away, as the warning about one that
    // was not this client's asks) left its staging files beside the
    // folder's files, named nowhere: a run that has written the folder's
    // lines removes them.
    if (ok && writes && !m_lookedForStaging) {
        m_lookedForStaging = true;
        ZQTempJournal::RemoveUnjournalled(folder, FolderDescriptor(), [this](const std::string& name) {
            return name == kHiddenFileName || FindLines(name, nullptr);
        });
    }
    return ok;
}

size_t CMOXHiddenFileBatch::HeldBytes() const {
    size_t lines = 0;
    for (const std::string& line : m_lines) lines += line.size() + sizeof line;
    // The read bytes, their index (where each line lies and its name's slot)
    // and what the flush keeps of the new file.
    return 2 * m_readBytes.size() + m_lineAt.size() * (sizeof(LineAt) + 2 * sizeof(uint32_t)) +
           m_runs.size() * sizeof(LineRun) + 2 * lines;
}

void CMOXHiddenFileBatch::SettleWithNextFlush(std::vector<std::string>&& texts, char kind) {
    std::vector<std::string>& to = kind == '<' ? m_toSettleOld : m_toSettle;
    if (to.empty()) {
        to = std::move(texts);
        return;
    }
    for (std::string& text : texts) to.push_back(std::move(text));
}

const std::string* CMOXHiddenFileBatch::DroppedLines(const CZQString& file) const {
    auto it = m_dropped.find(Bytes(NameOf(file)));
    return it == m_dropped.end() ? nullptr : &it->second;
}

bool CMOXHiddenFileBatch::KeepsNewerLine(const std::string& ours, const char* theirs, size_t n) const {
    if (ours.empty()) return false;
    FileLineFields o, t;
    if (!ParseFileLineAt(ours.data(), ours.size(), o) || !ParseFileLineAt(theirs, n, t) || !o.hasChecksum ||
        !t.hasChecksum)
        return false;
    uint64_t ourVersion = 0, theirVersion = 0;
    if (!PlainVersion(std::string_view(ours.data() + o.versionBegin, o.versionEnd - o.versionBegin),
                      ourVersion) ||
        !PlainVersion(std::string_view(theirs + t.versionBegin, t.versionEnd - t.versionBegin),
                      theirVersion) ||
        theirVersion < ourVersion)
        return false;
    const CZQString& dir = GetWorkingDir();
    CZQString path = dir.IsEmpty() ? CZQString(".") : dir;
    path += "/";
    path += FromBytes(ours.substr(0, o.nameEnd));
    if (theirVersion == ourVersion) {
        // The same version of the same bytes, recorded with the time the
        // file has now, where ours records the time it had when this run
        // looked at it: another run placed it again since (a check-in's
        // copy coming back while a get compared the one before) and wrote
        // its line after. Ours, written last, would make the file look
        // changed.
        struct stat st;
        return o.checksum == t.checksum && o.hasTime && t.hasTime && o.seconds != t.seconds &&
               ::lstat(Std(path).c_str(), &st) == 0 && static_cast<int64_t>(st.st_mtime) == t.seconds;
    }
    // A newer version of the very bytes ours names: ours would set the
    // file back to an older version of what it holds.
    if (o.checksum == t.checksum) return true;
    // Other bytes: the line of the bytes the file holds now stands.
    const uint64_t now = MOXPathUtils::LocalFileCRC(path);
    return now == t.checksum && now != o.checksum;
}

bool CMOXHiddenFileBatch::WriteQueued() {
    if (m_lines.empty() && !m_create) return true;
    FolderLock lock(*this);
    if (!lock.Held()) return false;
    if (m_create) {
        // Made whole under the lock; linked in only where no file is.
        m_create = false;
        std::string out;
        out.swap(m_newHeader);
        size_t added = 0;
        for (const std::string& line : m_lines) {
            if (line.empty()) continue;
            out += line;
            ++added;
        }
        const bool ok = WriteNewBytes(out, m_newMode);
        if (ok || errno != EEXIST) {
            if (ok) {
                m_haveBase = StatHiddenFile(m_baseStatus);
                m_recorded = added;
                // Known as written (the file's status is not looked at).
                m_readBytes.swap(out);
                IndexLines(false);
            }
            m_pending.clear();
            m_lines.clear();
            return ok;
        }
        // Another writer made it meanwhile: its header stands.
        m_newHeader.clear();
        m_upgradeKnown = false;
        m_linesKnown = false;
        if (m_lines.empty()) return true;
    }
    // One look at the file: it is there, a regular file, and the one the
    // bytes HasLine read came from (which then serve); the rewrite keeps
    // its mode and owner.
    struct stat now;
    if (!StatHiddenFile(now) || !S_ISREG(now.st_mode)) return false;
    std::string bytes;
    const bool same = m_haveReadBytes && SameFileStatus(now, m_readStatus);
    // A large file is read a run of lines at a time as the new one is
    // written, never whole.
    RunReader runs;
    std::string_view run;
    uint64_t runAt = 0;
    const bool streamed = !same && static_cast<uint64_t>(now.st_size) > kHeldWholeBytes;
    if (same) {
        bytes.swap(m_readBytes);
    } else if (streamed) {
        if (runs.Open(*this, FolderDescriptor(), &now) != kLoadOK) return false;
        if (!runs.Next(run, runAt) && runs.Failed()) return false;
    } else if (LoadBytes(bytes, FolderDescriptor(), &now) != kLoadOK) {
        return false;
    }
    // The form, when not known yet, from the bytes rewritten (the first
    // run holds the header's lines).
    if (!m_upgradeKnown) {
        m_upgradeNeeded = streamed ? BytesNeedUpgrade(run) : BytesNeedUpgrade(bytes);
        m_upgradeKnown = true;
    }
    const bool oldForm = m_upgradeNeeded;
    const bool indexed = same && m_linesKnown && m_readIndexed && m_indexedOldForm == oldForm;
    m_haveReadBytes = false;
    m_readElsewhere = false;
    m_readBytes.clear();
    // The new file as pieces: the runs of the old bytes kept, then the
    // queued lines (written one after another, never copied whole).
    std::vector<std::string_view> pieces;
    size_t size = 0;
    char lastByte = 0;
    auto keep = [&](const char* from, size_t take) {
        if (take == 0) return;
        if (!pieces.empty() && pieces.back().data() + pieces.back().size() == from)
            pieces.back() = std::string_view(pieces.back().data(), pieces.back().size() + take);
        else
            pieces.emplace_back(from, take);
        size += take;
        lastByte = from[take - 1];
    };
    // A kept line that ends with a CR alone (an old Mac file, with no line
    // feed after it) gets a line feed after its CR: the lines written after
    // it end with one, which would join every such line before it into one.
    static const char kLineEnd = '\n';
    auto endLine = [&]() {
        pieces.emplace_back(&kLineEnd, 1);
        ++size;
        lastByte = '\n';
    };
    auto keepLine = [&](const char* from, size_t take) {
        keep(from, take);
        if (take > 0 && from[take - 1] == '\r') endLine();
    };
    // Each queued line takes the place of the first line of its name (its
    // other lines go), and the line of a name the file has none of goes in
    // before the first line of a greater name: the names of a file whose
    // names rise keep rising, so that its next read finds them in order.
    size_t kept = 0, added = 0;
    std::vector<bool> put(m_lines.size(), false);
    auto queued = m_pending.begin();  // the queued names in order, up to the first not put
    const auto putLine = [&](size_t line) {
        if (put[line]) return;
        put[line] = true;
        if (m_lines[line].empty()) return;
        pieces.emplace_back(m_lines[line]);
        size += m_lines[line].size();
        lastByte = m_lines[line].back();
        ++added;
    };
    const auto putBefore = [&](std::string_view name) {
        for (; queued != m_pending.end() && std::string_view(queued->first) < name; ++queued)
            putLine(queued->second);
    };
    // A file another writer rewrote since the batch first read it (or a
    // reader handed it the lines it read), or since it last wrote it: a
    // line it holds that records a newer version than the one queued for
    // its name stays (KeepsNewerLine), and the queued one goes. Decided
    // before anything is written: a queued line may go in before its
    // name's line is come to. A batch that never looked at the file knows
    // of no other writer.
    std::unordered_set<std::string> theirs;
    if (m_haveBase && !SameFileStatus(now, m_baseStatus)) {
        int skip = oldForm ? 2 : 4;
        std::unordered_set<std::string> looked;
        const auto scan = [&](std::string_view text) {
            LineReader reader(text);
            size_t from = 0, take = 0;
            for (; skip > 0 && reader.NextAt(from, take); --skip) {
            }
            while (reader.NextAt(from, take)) {
                std::string_view name;
                if (!LineNameOf(text.data() + from, take, name)) continue;
                const auto queuedLine = m_pending.find(name);
                if (queuedLine == m_pending.end() || !looked.insert(std::string(name)).second) continue;
                if (KeepsNewerLine(m_lines[queuedLine->second], text.data() + from, take))
                    theirs.insert(std::string(name));
            }
        };
        if (!streamed) {
            scan(bytes);
        } else {
            RunReader again;
            std::string_view part;
            uint64_t partAt = 0;
            if (again.Open(*this, FolderDescriptor(), nullptr) != kLoadOK) return false;
            while (again.Next(part, partAt)) scan(part);
            if (again.Failed()) return false;
        }
        for (const std::string& name : theirs) put[m_pending.find(name)->second] = true;
    }
    std::unordered_set<std::string> keptTheirs;
    // A line after the header: kept, or (a line of a queued name) replaced.
    const auto line = [&](const char* from, size_t take, bool named, std::string_view name, bool replaced) {
        if (named) putBefore(name);
        // The first line of a name whose line stays is kept (its others go).
        if (replaced && !theirs.empty() && theirs.count(std::string(name)) &&
            keptTheirs.insert(std::string(name)).second)
            replaced = false;
        if (!replaced) {
            keepLine(from, take);
            ++kept;
            if (named && queued != m_pending.end() && queued->first == name) ++queued;
        } else if (queued != m_pending.end() && queued->first == name) {
            putLine(queued->second);
            ++queued;
        } else {
            // A file whose names do not rise: the name's line went in already, or goes here.
            putLine(m_pending.find(name)->second);
        }
    };
    if (indexed) {
        // The lines as indexed when they were looked at: not split again.
        // The queued names' lines are found by the index, not each line
        // looked up among the queued names.
        std::vector<bool> replaced(m_lineAt.size(), false);
        for (const auto& name : m_pending)
            for (uint32_t i = FirstLineOf(bytes, name.first); i != kNoLine; i = m_lineAt[i].nextSame)
                replaced[i] = true;
        // The header's lines split alone as in the whole file (a line that
        // ends at a CR has no line feed after it there either).
        LineReader head(std::string_view(bytes.data(), m_headerEnd));
        for (size_t from = 0, take = 0; head.NextAt(from, take);) keepLine(bytes.data() + from, take);
        for (size_t i = 0; i < m_lineAt.size(); ++i) {
            const LineAt& at = m_lineAt[i];
            line(bytes.data() + at.from, at.take, at.nameLen != kNoName, LineName(bytes, i), replaced[i]);
        }
    }
    // Otherwise each line's name is looked up among the queued ones by its hash.
    std::unordered_set<std::string_view> names;
    if (!indexed) {
        names.reserve(m_pending.size());
        for (const auto& name : m_pending) names.insert(name.first);
    }
    int header = oldForm ? 2 : 4;
    const auto lines = [&](std::string_view text) {
        LineReader reader(text);
        size_t from = 0, take = 0;
        for (; header > 0 && reader.NextAt(from, take); --header) keepLine(text.data() + from, take);
        while (reader.NextAt(from, take)) {
            const char* at = text.data() + from;
            std::string_view name;
            const bool named = LineNameOf(at, take, name);
            line(at, take, named, name, named && names.count(name));
        }
    };
    if (!indexed && !streamed) lines(bytes);
    // What is left goes at the end, after a line end.
    const auto rest = [&]() {
        if (size > 0 && lastByte != '\n') endLine();
        for (; queued != m_pending.end(); ++queued) putLine(queued->second);
    };
    // The index described the bytes read: gone with them once written.
    ForgetIndex();
    m_linesKnown = false;
    bool ok = false;
    if (streamed) {
        // Each run's kept lines are written before the next run is read.
        ok = WriteOver(
            [&](int fd) {
                for (bool more = !run.empty(); more; more = runs.Next(run, runAt)) {
                    lines(run);
                    if (!WritePieces(fd, pieces)) return false;
                    pieces.clear();
                }
                if (runs.Failed()) {
                    errno = EIO;
                    return false;
                }
                rest();
                return WritePieces(fd, pieces);
            },
            now);
    } else {
        rest();
        ok = WritePiecesOver(pieces, now);
        // What finishes a killed run's work, not written (a full disk): this
        // process reads it in the file's place meanwhile.
        if (!ok && m_keepUnwritten) {
            const int e = errno;
            std::string unwritten;
            unwritten.reserve(size);
            for (const std::string_view& piece : pieces) unwritten.append(piece.data(), piece.size());
            KeepUnwrittenBytes(Std(GetWorkingDir()), now, std::move(unwritten));
            errno = e;
        }
    }
    if (ok) {
        m_haveBase = StatHiddenFile(m_baseStatus);
        m_recorded = kept + added;
        // The written bytes are what the next flush or look at the lines
        // starts from while the file stays as written (looked at under the
        // lock, as the rename left it): a folder flushed before and after
        // its files are placed is read once. A large file's are read again
        // when next looked at instead: kept, they would be made beside the
        // old bytes and the queued lines, three copies of the folder's lines.
        const bool keepWritten = !streamed && !m_lastFlush && size <= kKeptWrittenBytes;
        std::string written;
        if (keepWritten) {
            written.reserve(size);
            for (const std::string_view& piece : pieces) written.append(piece.data(), piece.size());
        }
        pieces.clear();
        bytes = std::string();
        if (keepWritten) {
            m_readBytes.swap(written);
            if (StatHiddenFile(m_readStatus)) {
                m_haveReadBytes = true;
            } else {
                IndexLines(oldForm);
                m_linesKnown = true;
            }
        }
    }
    m_pending.clear();
    m_lines.clear();
    return ok;
}
