// The client document's comparison of local files with their working
// folder's metadata file, and which local files it can show as images.
#include <sys/stat.h>

#include <QImageReader>
#include <string>

#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQFileSystem.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/views/QFreeImageHandler.h"
#include "records/CMOXClientHiddenFile.h"

namespace {

// Works on a byte copy, so the caller's path stays as it was. In UTF-8 the backslash byte never
// occurs inside a longer character, so replacing single bytes cannot damage a name.
CZQString WithForwardSlashes(const CZQString& path) {
    std::string bytes(path.GetSafeStringPtr(), path.GetLength());
    for (char& c : bytes)
        if (c == '\\') c = '/';
    return CZQString::fromUTF8(bytes.c_str());
}

// Accepts either slash: "src/a\b.txt" gives "b.txt", a name without a slash comes back whole, and
// a path ending in one gives an empty name.
CZQString LastComponent(const CZQString& path) {
    const std::string bytes(path.GetSafeStringPtr(), path.GetLength());
    const size_t slash = bytes.find_last_of("/\\");
    return CZQString::fromUTF8((slash == std::string::npos ? bytes : bytes.substr(slash + 1)).c_str());
}

}  // namespace

// A failed zq_lstat gives kLocalDiffUnknown, not kLocalDiffMissing, so a caller that must tell a
// missing file apart has to test for it first, as the longer GetFileDifferences does.
int32_t CMOXClientDoc::GetLocalFileDifferencesPrivate(const CZQString& localPath, MOXComparisonMethod method,
                                                      bool forceCRC, const CVRDateTime& recordedTime,
                                                      uint32_t recordedCRC) {
    struct stat st;
    if (zq_lstat(localPath, &st) != 0) return kLocalDiffUnknown;
    return MOXCompareWithRecordedLine(localPath, st, method, forceCRC, recordedTime.GetSecondsSince1970GMT(),
                                      recordedCRC, true);
}

// The metadata is looked up by the last path component alone, so the record passed in must be that
// of the file's own folder. No version is weighed here, only content and time.
int32_t CMOXClientDoc::GetLocalFileDifferences(CMOXClientHiddenFile* metadata, const CZQString& localPath,
                                               MOXComparisonMethod method, bool forceCRC) {
    const CZQString path = WithForwardSlashes(localPath);
    uint64_t crc = 0;
    CVRDateTime recorded;
    if (!metadata || !metadata->GetMOXFileInfo(LastComponent(path), crc, &recorded)) return kLocalDiffUnknown;
    return GetLocalFileDifferencesPrivate(path, method, forceCRC, recorded, static_cast<uint32_t>(crc));
}

int32_t CMOXClientDoc::GetFileDifferences(CMOXClientHiddenFile* metadata, const CZQString& localPath,
                                          const CZQString& serverVersion, MOXComparisonMethod method, bool forceCRC,
                                          bool* modified, const uint32_t* id1, const uint32_t* id2) {
    return GetFileDifferences(metadata, LastComponent(localPath), localPath, serverVersion, method, forceCRC,
                              modified, id1, id2);
}

int32_t CMOXClientDoc::GetFileDifferences(CMOXClientHiddenFile* metadata, const CZQString& fileName,
                                          const CZQString& localPath, const CZQString& serverVersion,
                                          MOXComparisonMethod method, bool forceCRC, bool* modified,
                                          const uint32_t* id1, const uint32_t* id2) {
    if (localPath.IsEmpty()) return kLocalDiffUnknown;
    // A symbolic link is never reported missing here, whatever zq_access says about it.
    if (!zq_issymlink(localPath) && !zq_access(localPath, 'f')) return kLocalDiffMissing;
    uint64_t crc = 0;
    CVRDateTime recorded;
    CZQString version;
    uint32_t recordedId1 = 0, recordedId2 = 0;
    if (!metadata || !metadata->DoesHiddenFileExist() ||
        !metadata->GetMOXFileInfo(fileName, crc, &recorded, &version, nullptr, &recordedId1, &recordedId2))
        return kLocalDiffUnknown;
    const bool idsMatch = id1 && id2 && *id1 == recordedId1 && *id2 == recordedId2;
    auto compare = [&] {
        return GetLocalFileDifferencesPrivate(localPath, method, forceCRC, recorded, static_cast<uint32_t>(crc));
    };
    // Without both versions there is no telling which is newer. Only ids equal to the recorded
    // pair then justify a comparison, and a null id pointer counts as no match.
    if (version.IsEmpty() || serverVersion.IsEmpty()) return idsMatch ? compare() : kLocalDiffUnknown;
    const bool same = version == serverVersion;
    const bool newer = serverVersion.CompareNumeric(version) > 0;
    // Neither equal nor newer, for instance 5 recorded and 3 on the server. Matching ids return
    // the plain comparison. Otherwise the answer is kLocalDiffUnknown, and the file is compared
    // only if the caller wants the modified flag.
    if (!same && !newer) {
        if (idsMatch) return compare();
        if (!modified) return kLocalDiffUnknown;
    }
    const int32_t code = compare();
    // The flag is written only here. Every earlier return leaves it untouched, so the caller must
    // initialise it.
    if (modified) *modified = MOXIsModifiedCode(code);
    if (same || newer) return MOXCombineOldAndModified(newer, code);
    return kLocalDiffUnknown;
}

// The name must be a path that can be opened unless byNameOnly is set, because the last test has
// Qt look into the file.
bool CMOXClientDoc::IsFileAGraphicFile(const CZQString& fileName, bool byNameOnly) {
    const FREE_IMAGE_FORMAT format = FIQT_GetFIFFromFilename(fileName.GetSafeStringPtr());
    if (format == FIF_UNKNOWN || !FIQT_FIFSupportsReading(format)) return false;
    if (byNameOnly) return true;
    // These formats are accepted on the name alone even when content was asked for, so Qt is not
    // consulted about them.
    switch (format) {
    case FIF_KOALA:
    case FIF_MNG:
    case FIF_CUT:
    case FIF_J2K:
    case FIF_PICT:
        return true;
    default:
        return !QImageReader::imageFormat(QString::fromUtf8(fileName.GetSafeStringPtr())).isEmpty();
    }
}
