#include "foundation/files/CVRZip.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/files/ZQSafePath.h"

namespace {

const size_t kExtractBufferSize = 8192;
const size_t kCompressBufferSize = 16384;
const size_t kMaxEntryName = 256;

std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }

void SetText(CZQString& out, const std::string& s) { ZQSetBytes(out, s.data(), s.size()); }

// "Zip module: " message with one name and, when given, one code.
std::string Message(const char* before, const std::string& name, const char* middle = nullptr, int code = 0,
                    const char* after = "") {
    std::string m = std::string("Zip module: ") + before + name;
    if (middle) m += middle + std::to_string(code);
    return m + after;
}

void Fill(tm_zip& out, const struct tm& t) {
    out.tm_sec = static_cast<uInt>(t.tm_sec);
    out.tm_min = static_cast<uInt>(t.tm_min);
    out.tm_hour = static_cast<uInt>(t.tm_hour);
    out.tm_mday = static_cast<uInt>(t.tm_mday);
    out.tm_mon = static_cast<uInt>(t.tm_mon);
    out.tm_year = static_cast<uInt>(t.tm_year);
}

}  // namespace

CVRZip::CVRZip() {}

CVRZip::~CVRZip() {}

// ---------------------------------------------------------------- extraction

bool CVRZip::UnzipFile(CZQString& archivePath, CZQString& folderOut) {
    m_error = "";
    if (archivePath.IsEmpty()) {
        m_error = "Zip module: A blank filename was given for decompression.";
        return false;
    }
    unzFile zf = unzOpen64(archivePath.GetSafeStringPtr());
    if (!zf) {
        m_error =
            "Zip module: Unable to open zip file for decompression.  It is possible the file is not a correct zip "
            "archive.";
        return false;
    }
    bool ok = true;
    m_extractedTotal = 0;
    unz_global_info64 gi;
    if (unzGetGlobalInfo64(zf, &gi) != UNZ_OK) {
        m_error = "Zip module: Unable to get global info from zip file.";
        ok = false;
    }
    for (ZPOS64_T i = 0; ok && i < gi.number_entry; ++i) {
        if (i > 0) {
            int rc = unzGoToNextFile(zf);
            if (rc != UNZ_OK) {
                SetText(m_error,
                        Message("Going to next file in the zip archive failed with error code: [", std::to_string(rc),
                                nullptr, 0, "]"));
                ok = false;
                break;
            }
        }
        if (DoExtractCurrentFile(zf) != 0) ok = false;
    }
    unzClose(zf);
    folderOut = m_folder;
    return ok;
}

int CVRZip::DoExtractCurrentFile(void* archive) {
    unzFile zf = static_cast<unzFile>(archive);
    unz_file_info64 info;
    char rawName[kMaxEntryName + 1] = {0};
    int rc = unzGetCurrentFileInfo64(zf, &info, rawName, sizeof rawName, nullptr, 0, nullptr, 0);
    std::string name(rawName, strnlen(rawName, sizeof rawName));
    if (rc != UNZ_OK) {
        m_error = "";
        SetText(m_error, Message("Getting file info on [", name, "] failed with error code [", rc, "]."));
        return rc < 0 ? rc : -1;
    }
    // A longer name would be cut short, and a NUL inside one would hide its rest.
    if (info.size_filename > kMaxEntryName || name.size() != info.size_filename) {
        SetText(m_error, Message("The entry [", name, "] has a name that is too long or holds a NUL byte."));
        return -1;
    }
    std::vector<char> buffer;
    try {
        buffer.resize(kExtractBufferSize);
    } catch (...) {
        m_error = "Zip module: Error allocating memory for decompression.";
        return -104;
    }
    for (char& c : name)
        if (c == '\\') c = '/';
    // A name written from the archive's root (/abs/x.txt) goes below the
    // extraction folder as abs/x.txt (the root itself names that folder);
    // its own ".." components are refused.
    size_t root = name.find_first_not_of('/');
    name.erase(0, root == std::string::npos ? name.size() : root);
    if (!name.empty() && !ZQIsSafeRelativeName(name.data(), name.size(), true)) {
        SetText(m_error, Message("The entry [", name, "] names a place outside the extraction folder; refused."));
        return -1;
    }
    size_t slash = name.rfind('/');
    std::string folderPart = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    std::string filePart = slash == std::string::npos ? name : name.substr(slash + 1);

    if (m_folder.IsEmpty()) {
        CZQString made;
        CZQString none;
        if (!CZQFile::CreateTempDirectory(made, none)) {
            SetText(m_error, Message("Unable to create directory [", Str(made), nullptr, 0, "]."));
            return -1;
        }
        m_folder = made;
        std::string f = Str(m_folder);
        if (f.empty() || f.back() != '/') {
            f += '/';
            SetText(m_folder, f);
        }
    }
    std::string targetFolder = Str(m_folder) + folderPart;
    if (!folderPart.empty()) {
        CZQString tf;
        SetText(tf, targetFolder);
        zq_mkdir(tf, true);
    }
    if (filePart.empty()) return 0;

    rc = unzOpenCurrentFile(zf);
    if (rc != UNZ_OK) {
        SetText(m_error, Message("Unzipping file [", name, "] failed with error code [", rc, "]."));
        return rc < 0 ? rc : -1;
    }
    std::string target = targetFolder + filePart;
    CZQString targetName;
    SetText(targetName, target);
    // Written beside the target and renamed into place once whole, so that an
    // entry that fails leaves a file already there (an earlier archive's) as
    // it was. Never through a symbolic link left at that name.
    struct stat there;
    const bool refused =
        ::lstat(target.c_str(), &there) == 0 && (S_ISLNK(there.st_mode) || S_ISDIR(there.st_mode));
    CZQString tempName, finalName;
    int fd = refused ? -1 : CZQFile::OpenReplacement(targetName, tempName, finalName, -1, false);
    if (fd < 0) {
        SetText(m_error, Message("Opening file [", target, nullptr, 0, "] for writing failed."));
        unzCloseCurrentFile(zf);
        return -1;
    }
    int result = 0;
    uint64_t written = 0;
    for (;;) {
        int n = unzReadCurrentFile(zf, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (n < 0) {
            SetText(m_error, Message("Reading file [", name, "] from ZIP failed with error code [", n, "]."));
            result = n;
            break;
        }
        if (n == 0) break;
        // The declared size may lie: count what actually inflates.
        written += static_cast<uint64_t>(n);
        m_extractedTotal += static_cast<uint64_t>(n);
        if (written > m_maxFileSize || m_extractedTotal > m_maxTotalSize) {
            const bool entry = written > m_maxFileSize;
            SetText(m_error, Message("The file [", name) +
                                 (entry ? "] is larger than the limit of " : "] takes the archive past its limit of ") +
                                 std::to_string(entry ? m_maxFileSize : m_maxTotalSize) +
                                 " bytes; extraction stopped.");
            result = -1;
            break;
        }
        if (!zq_writeall(fd, buffer.data(), static_cast<size_t>(n))) {
            SetText(m_error, Message("Writing file [", target, "] from ZIP failed with error code [", errno, "]."));
            result = -1;
            break;
        }
    }
    int closeRc = unzCloseCurrentFile(zf);
    if (result == 0 && closeRc != UNZ_OK) {
        SetText(m_error, Message("Closing file [", name, "] failed with error code [", closeRc, "]."));
        result = closeRc < 0 ? closeRc : -1;
    }
    if (result != 0) {
        // No half-written or unverified file is left behind, and only what
        // this extraction wrote is removed.
        CZQFile::AbandonReplacement(fd, tempName);
        return result;
    }
    if (!CZQFile::CommitReplacement(fd, tempName, finalName, false)) {
        SetText(m_error,
                Message("Writing file [", target, "] from ZIP failed with error code [", errno, "]."));
        return -1;
    }
    ChangeFileDate(targetName, 0, info.tmu_date);
    return 0;
}

int CVRZip::ChangeFileDate(const CZQString& path, unsigned int, tm_unz_s date) {
    struct tm t;
    std::memset(&t, 0, sizeof t);
    t.tm_sec = static_cast<int>(date.tm_sec);
    t.tm_min = static_cast<int>(date.tm_min);
    t.tm_hour = static_cast<int>(date.tm_hour);
    t.tm_mday = static_cast<int>(date.tm_mday);
    t.tm_mon = static_cast<int>(date.tm_mon);
    t.tm_year = static_cast<int>(date.tm_year > 1900 ? date.tm_year - 1900 : date.tm_year);
    t.tm_isdst = -1;
    time_t when = mktime(&t);
    struct timeval tv[2];
    tv[0].tv_sec = tv[1].tv_sec = when;
    tv[0].tv_usec = tv[1].tv_usec = 0;
    return utimes(path.GetSafeStringPtr(), tv);
}

// ---------------------------------------------------------------- compression

bool CVRZip::FileTime(const CZQString& path, tm_zip_s* date, unsigned long*) {
    time_t when = 0;
    bool ok = false;
    if (Str(path) != "-") {
        struct stat st;
        if (::stat(path.GetSafeStringPtr(), &st) == 0) {
            when = st.st_mtime;
            ok = true;
        }
    }
    struct tm t;
    std::memset(&t, 0, sizeof t);
    localtime_r(&when, &t);
    if (date) Fill(*date, t);
    return ok;
}

bool CVRZip::ZipFile(const CZQString& sourcePath, const CZQString& archivePath, bool relativeNames,
                     bool includeFolders) {
    m_error = "";
    std::vector<char> buffer;
    try {
        buffer.resize(kCompressBufferSize);
    } catch (...) {
        m_error = "Zip module: Unable to allocate memory for compression.";
        return false;
    }
    errno = 0;
    zipFile zf = zipOpen64(archivePath.GetSafeStringPtr(), APPEND_STATUS_CREATE);
    if (!zf) {
        std::string m = "Zip module: Unable to open zip file for compression.";
        if (errno) m += std::string("\n") + std::strerror(errno);
        SetText(m_error, m);
        return false;
    }
    std::string source = Str(sourcePath);
    std::string sourceFolder = source;
    while (sourceFolder.size() > 1 && sourceFolder.back() == '/') sourceFolder.pop_back();
    CZQStringList list;
    if (zq_isfile(sourcePath, 'r') && !zq_isdir(sourcePath, 'f')) list.AddStringToList(sourcePath);
    else if (!GetFileAndDirectoryListFromPath(sourcePath, list, true, true)) list.EmptyListAndDeleteContents();

    bool ok = true;
    for (uint32_t i = 1; ok && i <= list.GetCount(); ++i) {
        const CZQString& path = *list.GetStringAt(i);
        bool isDir = zq_isdir(path, 'r');
        bool isFile = !isDir && zq_isfile(path, 'r');
        if (!(isFile || (isDir && includeFolders))) continue;
        std::string p = Str(path);
        while (p.size() > 1 && p.back() == '/') p.pop_back();
        if (p == sourceFolder && isDir) continue;  // the source folder itself
        std::string entry;
        if (relativeNames && p.size() > source.size() && p.compare(0, source.size(), source) == 0)
            entry = p.substr(source.size());
        else {
            size_t slash = p.rfind('/');
            entry = slash == std::string::npos ? p : p.substr(slash + 1);
        }
        // Stored names are relative: a leading '/' would make them absolute.
        while (!entry.empty() && entry[0] == '/') entry.erase(0, 1);
        if (entry.empty()) continue;
        if (isDir) entry += '/';

        zip_fileinfo zi;
        std::memset(&zi, 0, sizeof zi);
        FileTime(path, &zi.tmz_date, nullptr);
        struct stat st;
        int zip64 = (isFile && ::stat(p.c_str(), &st) == 0 && st.st_size >= 0xFFFFFFFFLL) ? 1 : 0;
        if (zipOpenNewFileInZip64(zf, entry.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION, zip64) != ZIP_OK) {
            m_error = "Zip module: Unable to add new file to zip archive.";
            ok = false;
            break;
        }
        if (isFile) {
            int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                m_error = "Zip module: Unable to open file to read for insertion into zip archive.";
                ok = false;
            }
            while (ok) {
                ssize_t n = ::read(fd, buffer.data(), buffer.size());
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) {
                    m_error = "Zip module: Error during read of file for insertion into zip archive.";
                    ok = false;
                    break;
                }
                if (n == 0) break;
                if (zipWriteInFileInZip(zf, buffer.data(), static_cast<unsigned>(n)) != ZIP_OK) {
                    m_error = "Zip module: Unable to write file into zip archive.";
                    ok = false;
                }
            }
            if (fd >= 0) ::close(fd);
        }
        if (zipCloseFileInZip(zf) != ZIP_OK && ok) {
            m_error = "Zip module: Unable to close file inserted into zip archive.";
            ok = false;
        }
    }
    if (zipClose(zf, nullptr) != ZIP_OK && ok) {
        m_error = "Zip module: Unable to close zip archive.";
        ok = false;
    }
    return ok;
}
