// The transfer engine's placement of one version the server sent back for a
// working file (shelving with the original or latest version, unshelving).
#include "comms/CMOXTransferEngine.h"
#include "comms/MOXPathUtils.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQTempJournal.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

#include <string>
#include <vector>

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
    // The line the placed file is to have (its time aside) goes into the
    // folder's journal first: a run killed between the placing and the
    // rewrite of its line leaves it for the next command there, which writes
    // it where the file holds the bytes it names. (A line that keeps a
    // recorded time records another file's state, and is left as it is.)
    std::vector<std::string> intent;
    const std::string path = MOXPathUtils::Std(file.localPath), version = MOXPathUtils::Std(file.version);
    const std::string name = path.substr(path.rfind('/') + 1);
    if (file.record && !file.recordedTime && version.find_first_of(";|\r\n") == std::string::npos &&
        CMOXClientHiddenFile(folder).DoesHiddenFileExist()) {
        intent.push_back(MOXIntendedFileLine(name, file.crc, version, file.firstId, file.secondId));
        if (!ZQTempJournal::Intend(MOXPathUtils::Std(folder), '=', intent)) intent.clear();
    }
    // Done with once the line is written, or nothing was placed; a line
    // that could not be written stays intended, for the next command there.
    auto settle = [&] {
        if (!intent.empty()) ZQTempJournal::Settle(MOXPathUtils::Std(folder), '=', intent);
    };
    int error = 0;
    // A failed rename leaves the working file as it was.
    if (!PlaceFile(file.temp, file.localPath, link, folder, errorText, error)) {
        settle();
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
            if (cache->UpdateServerFileInfo(file.localPath, file.crc, modified, &file.version, nullptr,
                                            &file.firstId, &file.secondId))
                settle();
            cache->RefreshCache(0);
        }
    }
    if (!link) SetMode(file.localPath, file.mode);
    return kCmdStatusOK;
}
