/*
 * Keeps an index from file name to the byte ranges of its lines, so that recording or forgetting a
 * file touches only those ranges and the end of the file. Record, Forget and Compact take the
 * folder lock first and then call OpenIndexed, which reuses the index while device, inode and size
 * still match and otherwise has Reindex read the whole file. Blanking keeps a line's length, so
 * the offsets of the other lines stay right. m_size doubles as the validity mark: a failed write
 * sets it to -1, and the next call indexes afresh.
 */
#include "records/CMOXHiddenFileRecorder.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/files/ZQSafePath.h"

namespace {

const char kKeyMainline[] = "MOXMainlineUUID=";

// Spaces up to an optional line end: a line the recorder blanked.
bool IsBlankedLine(const std::string& raw) {
    size_t end = raw.size();
    while (end > 0 && (raw[end - 1] == '\n' || raw[end - 1] == '\r')) --end;
    // A line with nothing but its line end does not count as blanked, so Compact keeps it.
    if (end == 0) return false;
    for (size_t i = 0; i < end; ++i)
        if (raw[i] != ' ') return false;
    return true;
}

bool ReadAll(int fd, off_t size, std::string& bytes) {
    bytes.resize(static_cast<size_t>(size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, &bytes[done], bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const std::string& bytes, off_t at) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

CZQString NameOf(const CZQString& path) {
    CZQString name;
    GetFilenameFromFullFilePathname(path, name);
    return name;
}

}  // namespace

CMOXHiddenFileRecorder::CMOXHiddenFileRecorder(const CZQString& workingDir) : CMOXClientHiddenFile(workingDir) {}

int CMOXHiddenFileRecorder::OpenIndexed(bool& missing) {
    missing = false;
    const int fd = ::open(m_hiddenFilePath.GetSafeStringPtr(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        missing = errno == ENOENT;
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > static_cast<off_t>(kMaxFileBytes)) {
        ::close(fd);
        return -1;
    }
    const bool same = m_size >= 0 && st.st_dev == m_device && st.st_ino == m_inode && st.st_size == m_size;
    if (!same && !Reindex(fd, st.st_size)) {
        ::close(fd);
        return -1;
    }
    m_device = st.st_dev;
    m_inode = st.st_ino;
    return fd;
}

bool CMOXHiddenFileRecorder::Reindex(int fd, off_t size) {
    m_lines.clear();
    m_blanked = 0;
    // Stays -1 until the scan is complete, so a failed read leaves no half-built index in use.
    m_size = -1;
    std::string bytes;
    if (!ReadAll(fd, size, bytes)) return false;
    LineReader reader(bytes);
    std::string raw;
    // The header: two lines, four when the third carries the mainline id.
    reader.Next(raw);
    reader.Next(raw);
    const size_t afterTwo = reader.Position();
    m_upgradeNeeded = true;
    if (reader.Next(raw) && LineText(raw).compare(0, sizeof kKeyMainline - 1, kKeyMainline) == 0) {
        m_upgradeNeeded = false;
        reader.Next(raw);
    } else {
        // The third line is already a file line here, so step back and let the loop below read it.
        reader.SetPosition(afterTwo);
    }
    m_upgradeKnown = true;
    while (reader.Next(raw)) {
        const off_t offset = static_cast<off_t>(reader.Position() - raw.size());
        if (IsBlankedLine(raw)) {
            ++m_blanked;
            continue;
        }
        std::string text = LineText(raw);
        size_t end = 0;
        if (!NameEndByPosition(text, end)) {
            end = text.size();
            while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
        }
        // A name may own several lines. The length includes the line end, so offset plus length is
        // where the next line starts.
        m_lines[text.substr(0, end)].push_back(Span{offset, raw.size()});
    }
    m_size = size;
    return true;
}

bool CMOXHiddenFileRecorder::BlankLines(int fd, const std::string& name) {
    auto it = m_lines.find(name);
    if (it == m_lines.end()) return true;
    for (const Span& span : it->second) {
        // The line end is read back from the file: "abc" with its newline becomes three spaces and
        // the newline, while a last line without one becomes spaces only.
        std::string line(span.length, ' ');
        char end = 0;
        if (::pread(fd, &end, 1, span.offset + static_cast<off_t>(span.length) - 1) == 1 && end == '\n')
            line.back() = '\n';
        if (!WriteAll(fd, line, span.offset)) return false;
        ++m_blanked;
    }
    m_lines.erase(it);
    return true;
}

bool CMOXHiddenFileRecorder::Record(const CZQString& file, uint64_t checksum, const CVRDateTime& modified,
                                    const CZQString& version, uint32_t archiveId, uint32_t secondFileId) {
    const CZQString name = NameOf(file);
    if (!ZQIsSafeRelativeName(name, false) || !IsStorableFieldValue(version)) return false;
    std::string line = FormatFileLine(name, checksum, modified, &version, nullptr, &archiveId, &secondFileId);
    FolderLock lock(*this);
    if (!lock.Held()) return false;
    bool missing = false;
    const int fd = OpenIndexed(missing);
    if (fd < 0) return false;
    // The old lines go first, so a failure after this leaves the name without a line rather than
    // with two.
    bool ok = BlankLines(fd, Bytes(name));
    if (ok) {
        char last = '\n';
        if (m_size > 0 && ::pread(fd, &last, 1, m_size - 1) != 1) ok = false;
        // A last line without its newline is ended first. With size 100 and a 40-byte line, 41
        // bytes go to offset 100, the span is {101, 40} and the size becomes 141.
        const off_t at = m_size + (last == '\n' ? 0 : 1);
        if (last != '\n') line.insert(line.begin(), '\n');
        if (ok && WriteAll(fd, line, m_size)) {
            m_lines[Bytes(name)].push_back(Span{at, line.size() - static_cast<size_t>(at - m_size)});
            m_size += static_cast<off_t>(line.size());
        } else {
            // Never leave part of a line behind.
            ok = false;
            if (::ftruncate(fd, m_size) != 0) m_size = -1;
        }
    }
    if (!ok) m_size = -1;
    ::close(fd);
    return ok;
}

bool CMOXHiddenFileRecorder::Forget(const CZQString& file) {
    const CZQString name = NameOf(file);
    FolderLock lock(*this);
    if (!lock.Held()) return false;
    bool missing = false;
    const int fd = OpenIndexed(missing);
    // With no file there is nothing to forget, so only that failure counts as success.
    if (fd < 0) return missing;
    const bool ok = BlankLines(fd, Bytes(name));
    if (!ok) m_size = -1;
    ::close(fd);
    return ok;
}

bool CMOXHiddenFileRecorder::Compact() {
    FolderLock lock(*this);
    if (!lock.Held()) return false;
    bool missing = false;
    const int fd = OpenIndexed(missing);
    if (fd < 0) return missing;
    ::close(fd);
    if (m_blanked == 0) return true;
    std::string bytes;
    if (LoadBytes(bytes) != kLoadOK) return false;
    EndLinesEndedByCR(bytes);
    LineReader reader(bytes);
    std::string out, raw;
    // The header lines, two or four as Reindex found, are copied without the blank test.
    for (int i = m_upgradeNeeded ? 2 : 4; i > 0 && reader.Next(raw); --i) out += raw;
    while (reader.Next(raw))
        if (!IsBlankedLine(raw)) out += raw;
    // The stored offsets are void once lines are dropped, so the index is given up before the
    // write, whether it succeeds or not.
    m_size = -1;
    return WriteBytes(out);
}
