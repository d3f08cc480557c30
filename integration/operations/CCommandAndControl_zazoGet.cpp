// Get: a host's local files (or the folders they name) at the latest
// version, by label, timestamp or workflow state; whole repositories into
// their working directories; one file, optionally one version of it. The
// desktop client's get engine writes the files and their metadata lines.
#include "integration/operations/CCommandAndControl_zazo.h"

#include <QProgressDialog>

#include <cstdio>
#include <memory>
#include <vector>

#include "comms/CMOXComms.h"
#include "comms/CMOXTransferEngine.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/StringUtils.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/run/CMOXDesktopGet.h"
#include "gui/run/CMOXDesktopPrompt.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/CFileActionError.h"
#include "integration/core/ZazoHostKinds.h"
#include "integration/options/CZazoGetOptions.h"
#include "integration/operations/ZazoOperationFrame.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXWorkingDirList.h"

namespace {

constexpr uint8_t kOK = 0;
constexpr uint8_t kNoServerObject = 6;
constexpr uint8_t kNoWorkingDirectory = 46;
constexpr uint8_t kNoContext = 71;
constexpr uint8_t kNotInWorkingDirectory = 80;
constexpr uint8_t kNothingProcessed = 255;

const char* const kNoMetadataText = "Unable to determine a repository for %s because of missing hidden file.";
const char* const kSetWorkingDirectoryQuestion =
    "The selected branch/repository does not have a working directory. \nDo you want to set its working "
    "directory to the local path \"%s\"? \n\nIt is unlikely the integration will work until this is resolved.";
const char* const kSetWorkingDirectoryFailedText = "Enable to set working directory for branch: \"%s\", repository \"%s\".";


// format with one or two texts, cut to 1024 bytes.
CZQString Formatted(const char* format, const CZQString& first, const CZQString* second = nullptr) {
    char buffer[1024];
    if (second)
        std::snprintf(buffer, sizeof buffer, format, first.GetSafeStringPtr(), second->GetSafeStringPtr());
    else
        std::snprintf(buffer, sizeof buffer, format, first.GetSafeStringPtr());
    return CZQString(buffer);
}

// The part of path up to its last "/" (empty without one), and the rest.
CZQString FolderOf(const CZQString& path) {
    const int slash = path.ReverseFind('/');
    return slash < 0 ? CZQString() : path.Left(slash);
}
CZQString LastPartOf(const CZQString& path) {
    const int slash = path.ReverseFind('/');
    return slash < 0 ? path : path.Mid(slash + 1, static_cast<int>(path.GetLength()) - slash - 1);
}

// The folder-less paths only these hosts may hand over: they name files
// relative to a folder of their own.
bool MayNameBareFiles(const CConnectionContext* context) {
    const CZQString& name = context->GetCallerApp();
    return ZazoHostName::ContainsExact(name, "Corvane BrindelPro") || ZazoHostName::ContainsExact(name, "Xcode4");
}

// The web editor keeps its metadata reader from one call to the next.
bool KeepsMetadataReader(const CConnectionContext* context) {
    return ZazoHostName::Contains(context->GetCallerApp(), "4.0 [en]");
}

void FreeList(CMOXFileList* list) {
    if (!list) return;
    list->EmptyListAndDeleteContents();
    delete list;
}

}  // namespace

uint8_t CCommandAndControl_zazo::GetFiles(CConnectionContext* context, QWidget* parent, CZazoGetOptions& options,
                                          const CZQStringList& localPaths, const CZQString& targetDirectory) {
    if (!context) return kNoContext;
    const bool folders = (options.GetHostOptionBits() & 0x1) != 0;
    if (localPaths.GetCount() == 1 && !folders)
        return GetHistoricalFile(context, parent, *localPaths.GetStringAt(1), CZQString(), options, targetDirectory);

    context->ClearFileStatusesToUpdate();
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    uint8_t status = connection.Status();
    if (!connection.IsConnected()) return ZazoFinishWithResult(context, status, context->ResultOf(status));
    // How the get ended, its text taken as each step returned.
    CMOXResult outcome;

    CZQStringList branches;
    CMOXFileList* files = nullptr;
    CZQString listText;
    if (folders) {
        files = new CMOXFileList();
        ProcessLocalPathList(context, parent, localPaths, &options, branches, *files, listText);
    } else {
        CZQStringList serverPaths;
        ProcessLocalFileList(context, parent, localPaths, nullptr, nullptr, branches, nullptr, &serverPaths,
                             nullptr, nullptr, nullptr, true);
        // The get takes a branch per item.
        ZazoDropProjectBranch(branches, localPaths.GetCount());
        const ZazoGetSelection selection =
            ZazoSelectionOfGet(options.IsValid() ? options.GetGetOptions() : nullptr);
        const CZQString* first = branches.GetStringAt(1);
        status = FetchFileListForBranch(context, first ? *first : CZQString(), serverPaths, files, listText, 1, false,
                                        false, selection.label, selection.includeRemoved, selection.timestamp,
                                        selection.stateId);
        outcome = context->ResultOf(status);
        serverPaths.EmptyListAndDeleteContents();

        if (files && !targetDirectory.IsEmpty())
            for (uint32_t i = 1; i <= files->GetCount(); ++i)
                if (CMOXFileListObj* item = files->FetchMOXFileListObjAt(i)) item->SetCheckoutWorkDir(targetDirectory);
        // One branch entry per item: a repository entry the listing put
        // before its files gets an empty branch of its own.
        if (files && files->GetCount() > 1 && branches.GetCount() > 1 && files->GetCount() != branches.GetCount()) {
            for (uint32_t i = files->GetCount(); i >= 1 && branches.GetCount() != files->GetCount(); --i) {
                const CMOXFileListObj* item = files->FetchMOXFileListObjAt(i);
                if (!item || !item->IsRepository()) continue;
                const int64_t at = static_cast<int64_t>(i) + branches.GetCount() - files->GetCount() + 1;
                if (at < 1) break;
                branches.AddStringToList(CZQString(), static_cast<uint32_t>(at));
            }
        }
    }

    if (status == kOK && files && files->GetCount() > 0) {
        CMOXProgressDlg progress(parent, CZQString("Getting files"), true, g_ppixmapGet);
        progress.setAutoClose(false);
        status = CCommandAndControl::GetFiles(context, parent, &progress, options, branches, *files, listText,
                                              m_cachedHiddenFile, targetDirectory.IsEmpty(), &outcome);
        delete m_cachedHiddenFile;
        m_cachedHiddenFile = nullptr;
        progress.SetValue(progress.Maximum());
        progress.close();
    }
    FreeList(files);
    branches.EmptyListAndDeleteContents();
    return ZazoFinishWithResult(context, status, outcome);
}

uint8_t CCommandAndControl_zazo::GetRepository(CConnectionContext* context, QWidget* parent,
                                               CZazoGetOptions& /*options*/, const CZQStringList& localPaths) {
    if (!context) return kNoContext;
    context->ClearFileStatusesToUpdate();
    uint8_t status = kNothingProcessed;
    CMOXClientDoc& doc = context->GetDocument();
    for (uint32_t i = 1; i <= localPaths.GetCount(); ++i) {
        const CZQString* path = localPaths.GetStringAt(i);
        CZQString branch, repository;
        DetermineBranchRepository(context, path ? *path : CZQString(), branch, repository, nullptr, false);
        // The server's object of the repository: without one the walk ends.
        std::unique_ptr<CMOXFileListObj> object(GetFileObject(context, branch, repository, repository, true, nullptr));
        if (!object) break;
        object.reset();

        // The whole tree below it into the working directories the server
        // records; the get run lists it, leaves out the cloaked repositories
        // and makes each missing folder (asked about) with its metadata file.
        CMOXGetOptions get;
        get.branch = branch;
        get.repository = repository;
        get.recursive = true;
        get.fileDate = kFileDateCurrent;
        CMOXProgressDlg progress(parent, CZQString("Recursive Get Files"), false, nullptr);
        progress.show();
        CMOXDesktopGet desktop(parent, &doc, &progress);
        desktop.options = get;
        // Writable local files are skipped; a removed file edited here is asked about.
        desktop.policies.writable = kWritableFileSkip;
        desktop.policies.checkedOut = kWritableFileSkip;
        desktop.policies.modified = kWritableFileSkip;
        desktop.policies.removedModified = kWritableFilePrompt;
        const CMOXResult& result = desktop.IntoWorkingDirectories({CZQString("/")});
        status = result.status;
        if (progress.WasCancelled() || !progress.IsVisible()) progress.reset();
        else progress.SetValue(progress.Maximum());
        doc.AddActivityLogBlankLine();
        // The run's own text (every failure it met), else the result's.
        if (!result.Ok() && !result.text.IsEmpty()) doc.Comms()->SetLastErrorMessage(result.text);
        progress.close();
    }
    return status;
}

uint8_t CCommandAndControl_zazo::GetHistoricalFile(CConnectionContext* context, QWidget* parent,
                                                   const CZQString& localPath, const CZQString& version,
                                                   const CZazoGetOptions& options,
                                                   const CZQString& targetDirectory) {
    if (!context) return kNoContext;
    context->ClearFileStatusesToUpdate();
    const bool qualifiedNames = IsIssueTrackerHost(context);
    const CZQString folder = FolderOf(localPath);
    // A bare file name would be written into whatever folder the host
    // process happens to run in and then still fail: refuse it first.
    if (!qualifiedNames && folder.IsEmpty() && !MayNameBareFiles(context)) {
        CFileActionError::ReportError(context, CZQString(), localPath, CFileActionError::FileGet, kNoWorkingDirectory);
        return kNoWorkingDirectory;
    }
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    uint8_t status = connection.Status();
    if (!connection.IsConnected()) return ZazoFinishWithResult(context, status, context->ResultOf(status));
    CMOXClientDoc& doc = context->GetDocument();

    CZQString branch, repository;
    // The finish writes the line and makes it the call's last result.
    if (!DetermineBranchRepository(context, folder, branch, repository, nullptr, false))
        return ZazoFinishWithResult(
            context, kNotInWorkingDirectory,
            CMOXResult::Of(kNotInWorkingDirectory, Formatted(kNoMetadataText, localPath)));

    CZQString fileName, repositoryFilePath, destination, localFolder;
    CZQString errorText;  // the text of the failing step, taken as it returned
    if (qualifiedNames) {
        CZQString qualifiedBranch;
        DestructTavrinToVIZor5QualifiedFilenameWithLocalPath(localPath, qualifiedBranch, repositoryFilePath,
                                                             localFolder);
        fileName = LastPartOf(repositoryFilePath);
        destination = targetDirectory.IsEmpty() ? localFolder : targetDirectory;
        destination += "/";
        destination += fileName;
    } else {
        fileName = LastPartOf(localPath);
        repositoryFilePath = repository;
        repositoryFilePath += "/";
        repositoryFilePath += fileName;
        destination = localPath;
        localFolder = folder;
        bool ask = folder.IsEmpty();
        CMOXClientCacheManager* cache = doc.ClientCache();
        if (!ask && cache) {
            const std::shared_ptr<CMOXWorkingDirList> known = cache->GetWorkingDirectoriesForLocalMachine(parent);
            ask = known && !known->IsValidWorkingDirectory(folder, doc.Comms()->GetClientDescription());
        }
        if (ask) {
            const int answer = CMOXDesktopPrompt::Ask(parent, Formatted(kSetWorkingDirectoryQuestion, folder),
                                                             {CVRMessageBox::MBYes, CVRMessageBox::MBNo}, 1,
                                                             g_ppixmapSourceView);
            if (answer == CVRMessageBox::MBYes && cache) {
                status = cache->SetWorkingDirectory(parent, branch, repository, folder, false, true, false, 1,
                                                    doc.GetUserOptions().GetAlwaysCreateLocalDir());
                errorText = context->ResultOf(status).text;
                if (status != kOK)
                    context->WriteToTextOut(Formatted(kSetWorkingDirectoryFailedText, branch, &repository),
                                            kZazoTextError);
            } else if (answer != CVRMessageBox::MBYes) {
                status = kNoWorkingDirectory;
            }
        }
    }

    if (status == kOK) {
        CMOXProgressDlg progress(parent, CZQString("Getting files"), true, g_ppixmapGet);
        progress.m_transferDirection = 2;  // receiving
        progress.SetSingleFileMode(true);
        progress.setAutoClose(false);
        CZQString workingVersion(version);

        const CMOXGetEventOptions* get = options.IsValid() ? options.GetGetOptions() : nullptr;
        const int32_t basis = get ? get->m_getBy : 0;
        const bool bySnapshot = basis == CMOXGetEventOptions::kGetByLabel ||
                                basis == CMOXGetEventOptions::kGetByTimestamp ||
                                basis == CMOXGetEventOptions::kGetByVersion;
        CMOXResult fetched;
        std::unique_ptr<CMOXFileListObj> object(
            GetFileObject(context, branch, repository, fileName, false, &options, &fetched));
        if (object) {
            if (workingVersion.IsEmpty()) workingVersion = object->m_version;
            object.reset();
        } else if (workingVersion.IsEmpty() && bySnapshot) {
            status = kNoServerObject;
            errorText = fetched.text;
        }
        if (status == kOK) {
            CMOXDesktopGet one(parent, &doc, &progress);
            one.options.branch = branch;
            one.options.version = workingVersion;
            one.options.fileDate = static_cast<FileDate>(get ? get->m_fileTimestamp : kFileDateCurrent);
            one.options.editable = get && get->m_makeWritable;
            one.options.force = get && get->m_forceFetch;
            const CMOXResult& got = one.OneFile(
                repositoryFilePath, destination,
                static_cast<WritableFileOperation>(get ? get->m_writableFileOperation : kWritableFilePrompt),
                !qualifiedNames || targetDirectory.IsEmpty());
            status = got.status;
            errorText = got.text;
        }
        progress.SetValue(progress.Maximum());
        progress.close();
    }

    // The failing step's own text; the host's later questions for the last
    // error read it too.
    const CMOXResult outcome = CMOXResult::Of(status, status != kOK ? errorText : CZQString());
    if (status != kOK && !errorText.IsEmpty()) doc.Comms()->SetLastErrorMessage(errorText);

    if (!KeepsMetadataReader(context)) {
        delete m_cachedHiddenFile;
        m_cachedHiddenFile = nullptr;
    }
    CFileActionError::ReportError(context, outcome.text, localPath, CFileActionError::FileGet, status);
    return ZazoFinishWithResult(context, status, outcome);
}
