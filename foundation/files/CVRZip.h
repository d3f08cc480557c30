// CVRZip: extracts a zip archive into a new private temporary folder and builds
// a zip archive from a file or folder tree (minizip).
//
// Extraction never writes outside its folder: an entry whose name is absolute,
// has a "." or ".." component, or holds control characters is refused ('\'
// counts as '/') and the extraction stops there. Files are created (or truncated) without following symbolic
// links; a file that fails part-way is removed. Inflated sizes are capped per
// entry and per archive (4 GiB each by default); an entry that passes either
// cap is removed and the extraction stops.
#pragma once

#include <cstdint>

#include "foundation/text/CZQString.h"

struct tm_zip_s;
struct tm_unz_s;

class CVRZip {
public:
    CVRZip();
    virtual ~CVRZip();
    CVRZip(const CVRZip&) = delete;
    CVRZip& operator=(const CVRZip&) = delete;

    // Extracts every entry in archive order; folderOut receives the extraction
    // folder (ending in '/'). Later archives go into the same folder.
    bool UnzipFile(CZQString& archivePath, CZQString& folderOut);
    // Extracts the library's current entry: 0, or a negative code.
    int DoExtractCurrentFile(void* archive);
    // Creates (replaces) the archive and adds the source tree. relativeNames:
    // entries are named by their path below the source, else by their last
    // component; includeFolders adds folder entries ("name/").
    bool ZipFile(const CZQString& sourcePath, const CZQString& archivePath, bool relativeNames, bool includeFolders);

    // The path's modification time as local calendar fields; time 0 and false
    // when it cannot be read ("-" always gets time 0). unused is not written.
    static bool FileTime(const CZQString& path, tm_zip_s* date, unsigned long* unused);
    // Sets access and modification times from an entry date (local time);
    // 0 on success.
    static int ChangeFileDate(const CZQString& path, unsigned int unused, tm_unz_s date);

    static constexpr uint64_t kDefaultMaxSize = uint64_t(4) << 30;

    // Limit on the inflated bytes of one entry.
    void SetMaxFileSize(uint64_t max) { m_maxFileSize = max; }
    uint64_t GetMaxFileSize() const { return m_maxFileSize; }
    // Limit on the inflated bytes of all entries of one archive.
    void SetMaxTotalSize(uint64_t max) { m_maxTotalSize = max; }
    uint64_t GetMaxTotalSize() const { return m_maxTotalSize; }

    const CZQString& GetErrorText() const { return m_error; }
    const CZQString& GetExtractionFolder() const { return m_folder; }

private:
    CZQString m_folder;
    CZQString m_error;
    uint64_t m_maxFileSize = kDefaultMaxSize;
    uint64_t m_maxTotalSize = kDefaultMaxSize;
    uint64_t m_extractedTotal = 0;  // inflated bytes of the current archive
};
