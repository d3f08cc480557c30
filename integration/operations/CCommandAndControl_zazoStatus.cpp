// The status words hosts draw their file icons from: a local check of each
// file against its working directory's metadata file, then one status query
// to the server for the whole list; and the folder word telling whether a
// folder is a working directory.
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "integration/core/CConnectionContext.h"
#include "integration/operations/CCommandAndControl_zazo.h"
#include "integration/operations/ZazoOperationFrame.h"
#include "records/CMOXBaseUserOptions.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/MOXCmdStatus.h"

namespace {

constexpr uint8_t kNoContext = 71;
const char* const kMetadataFileName = ".MyMOXServerInfo";
// The metadata file's own word: under control and locked.
constexpr int64_t kMetadataFileWord = 0x81;
constexpr int64_t kFolderIsWorkingDirectory = 0x1;

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The hosts that ask for status while drawing and must never see a prompt.
bool IsSilentStatusHost(const CZQString& caller) {
    return caller == "Mac OS X Finder Integration" || caller == "Windows Shell Integration";
}

}  // namespace

uint8_t CCommandAndControl_zazo::QueryFileStatus(CConnectionContext* context, QWidget* parent,
                                                 const CZQStringList& localPaths, int64_t* statuses,
                                                 bool viaCache) {
    if (!context) return kNoContext;
    CMOXConnectionScope connection =
        context->ConnectScope(parent, !IsSilentStatusHost(context->GetCallerApp()), false);
    uint8_t status = connection.Status();
    // How the query ended, its text taken as the step returned.
    CMOXResult queried = context->ResultOf(status);
    if (connection.IsConnected()) {
        CZQStringList branches, repositoryPaths, versions;
        ProcessLocalFileList(context, parent, localPaths, nullptr, nullptr, branches, nullptr,
                             &repositoryPaths, nullptr, nullptr, nullptr, true);

        const uint32_t count = localPaths.GetCount();
        // The query takes one branch for all paths or one per path.
        ZazoDropProjectBranch(branches, count);
        bool metadataListed = false;
        uint32_t metadataIndex = 0;
        // One reader per run of paths in the same folder.
        std::unique_ptr<CMOXCachedClientHiddenFile> reader;
        std::string readerFolder;
        for (uint32_t i = 1; i <= count; ++i) {
            statuses[i - 1] = 0;
            const CZQString* listed = localPaths.GetStringAt(i);
            const std::string path = listed ? listed->GetSafeStringPtr() : "";
            if (EndsWith(path, kMetadataFileName)) {
                metadataListed = true;
                metadataIndex = i;
                versions.AddStringToList(CZQString());
                continue;
            }
            const size_t slash = path.find_last_of("/\\");
            const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
            const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
            if (!reader || readerFolder != folder) {
                reader = std::make_unique<CMOXCachedClientHiddenFile>(
                    CZQString::fromUTF8(folder.c_str(), static_cast<unsigned int>(folder.size())), false, 0);
                readerFolder = folder;
            }
            const int32_t local =
                CMOXClientDoc::GetLocalFileDifferences(reader.get(), *listed, kCompareByTimestampAndCRC, false);
            if (local == kLocalEOLDiffers || local == kLocalModifiedByTime || local == kLocalModifiedByCRC)
                statuses[i - 1] |= kZazoStatusModified;
            uint64_t checksum = 0;
            CZQString version;
            const CZQString fileName = CZQString::fromUTF8(name.c_str(), static_cast<unsigned int>(name.size()));
            if (!reader->GetMOXFileInfo(fileName, checksum, nullptr, &version)) version = CZQString();
            versions.AddStringToList(version);
        }
        reader.reset();

        const long listedCount = static_cast<long>(count);
        status = viaCache ? GetStatusCache().QueryFileStatus(context, branches, repositoryPaths, versions,
                                                             listedCount, statuses, true, &queried)
                          : GetStatusCache().QueryFileStatusFromBackEnd(context, branches, repositoryPaths,
                                                                        versions, listedCount, statuses, &queried);
        if (metadataListed) statuses[metadataIndex - 1] = kMetadataFileWord;
    }
    return ZazoFinishWithResult(context, status, queried);
}

uint8_t CCommandAndControl_zazo::QueryDirStatus(CConnectionContext* context, QWidget* parent,
                                                const CZQStringList& folders, int64_t* statuses, bool /*last*/) {
    if (!context) return kNoContext;
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    if (!connection.IsConnected()) return connection.Status();
    for (uint32_t i = 1; i <= folders.GetCount(); ++i) {
        const CZQString* folder = folders.GetStringAt(i);
        if (!folder || folder->IsEmpty()) continue;
        CMOXCachedClientHiddenFile metadata(*folder, false, 0);
        if (metadata.DoesHiddenFileExist()) statuses[i - 1] |= kFolderIsWorkingDirectory;
    }
    return kCmdStatusOK;
}
