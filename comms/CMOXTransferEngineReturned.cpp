// The transfer engine's placement of one version the server sent back for a
// working file (shelving with the original or latest version, unshelving).
#include "comms/CMOXTransferEngine.h"
#include "comms/MOXPathUtils.h"
#include "foundation/files/CZQFile.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

void SetMode(const CZQString& path, CMOXReturnedFile::Mode mode) {
    if (mode == CMOXReturnedFile::kWritable) CZQFile::SetFileReadWrite(path);
    if (mode == CMOXReturnedFile::kReadOnly) CZQFile::SetFileReadOnly(path);
}

}  // namespace

uint8_t CMOXTransferEngine::PlaceReturnedFile(const CMOXReturnedFile& file, CMOXCachedClientHiddenFile*& cache,
                                              CZQString& errorText) {
    errorText = CZQString();
    const CZQString folder = MOXPathUtils::FolderOf(file.localPath);
    const bool link = file.fileType == kMOXFileTypeSymlink;
    int error = 0;
    // A failed rename leaves the working file as it was.
    if (!PlaceFile(file.temp, file.localPath, link, folder, errorText, error)) {
        if (!link) SetMode(file.temp, file.mode);
        return kStatusNotPlaced;
    }
    if (file.record) {
        if (!cache || !cache->IsForWorkingDir(folder)) {
            delete cache;
            cache = new CMOXCachedClientHiddenFile(folder, false, 0);
        }
        if (cache->DoesHiddenFileExist()) {
            CZQFile::SetFileReadWrite(cache->GetHiddenFilename());
            CVRDateTime modified;
            if (file.recordedTime)
                modified = *file.recordedTime;
            else
                CMOXFileListObj::GetModifiedTimestampForLocalFile(file.localPath, modified,
                                                                  static_cast<enumMOXFileType>(file.fileType));
            cache->UpdateServerFileInfo(file.localPath, file.crc, modified, &file.version, nullptr, &file.firstId,
                                        &file.secondId);
            cache->RefreshCache(0);
        }
    }
    if (!link) SetMode(file.localPath, file.mode);
    return kCmdStatusOK;
}
