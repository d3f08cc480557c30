// The viewing operations: the client's own windows opened for a host's local
// file or folder (annotate, history, properties, changelists, differences)
// and the silent check whether a working file changed. Each resolves the
// host's path through the working-directory metadata files, fetches the
// item and runs the desktop client's dialog on the context's document.
#include <QDialog>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "foundation/datetime/CVRDateTime.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/operations/MOXPropertiesFileDlg.h"
#include "gui/operations/MOXPropertiesRepoDlg.h"
#include "gui/panes/history/CMOXAnnotateDlg.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "gui/workdirs/CMOXWorkingDirDiffDlg.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/CFileActionError.h"
#include "integration/core/ZazoHostKinds.h"
#include "integration/operations/CCommandAndControl_zazo.h"
#include "integration/options/CZazoActionOptions.h"
#include "integration/operations/ZazoOperationFrame.h"
#include "records/CMOXBranch.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXClientHiddenFile.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXMainlineOptions.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

constexpr int16_t kSnapshotBranchType = 2;
constexpr int kDialogOffset = 80;

// The host's option bits of a differences option set.
constexpr int64_t kDiffIgnoreCase = 0x02;
constexpr int64_t kDiffIgnoreWhiteSpace = 0x04;
constexpr int64_t kDiffQuickContents = 0x10;
constexpr int64_t kDiffQuickChecksum = 0x20;
constexpr int64_t kDiffQuickTime = 0x40;

// The return codes of differences, numbered as the source-code-control
// interface numbers them.
constexpr int kDiffNoDifference = 0;
constexpr int kDiffFileDiffers = 6;
constexpr int kDiffFolderFailed = -1;
constexpr int kDiffFolderIgnoreFlags = -14;
constexpr int kDiffNotControlled = -11;
constexpr int kDiffConnectionFailed = -29;

// The longest host line about a path without a working directory.
constexpr size_t kMaxUnresolvedLineBytes = 1024;

const char* const kUnresolvedPathFormat = "Unable to determine a repository for %s because of missing hidden file.";
const char* const kNoMainlineText = "Unable to determine the project's mainline branch association.";
// Appended to a folder path, it names a pretend file inside the folder, so
// the folder itself resolves as a working directory.
const char* const kFolderPlaceholder = "\\dumbyValue";

std::string Str(const CZQString& s) { return std::string(s.GetSafeStringPtr(), s.GetLength()); }
CZQString Z(const std::string& s) { return CZQString::fromUTF8(s.c_str(), static_cast<unsigned int>(s.size())); }


// A failed step's line to the host, with the step's own text.
void Report(CConnectionContext* context, const CZQString& name, CFileActionError::Action action,
            const CMOXResult& result) {
    CFileActionError::ReportError(context, result.text, name, action, result.status);
}

CZQString JoinPath(const CZQString& folder, const CZQString& name) {
    CZQString path;
    GetFullFilePathnameFromDirectoryAndFilename(folder, name, path);
    return path;
}

CZQString MainlineOf(const CZQString& repository) {
    CZQString mainline;
    GetRootFromRepoPath(repository, mainline);
    return mainline;
}

// The folder and file name of a local path ("/" and "\" both separate).
void SplitLocalPath(const CZQString& path, CZQString& folder, CZQString& name) {
    const std::string s = Str(path);
    const size_t cut = s.find_last_of("/\\");
    folder = Z(cut == std::string::npos ? std::string() : s.substr(0, cut == 0 ? 1 : cut));
    name = Z(cut == std::string::npos ? s : s.substr(cut + 1));
}

// The first entry of a fetched list, taken out of it (the caller owns it);
// null for an empty list.
std::unique_ptr<CMOXFileListObj> TakeFirst(CMOXFileList& list) {
    std::unique_ptr<CMOXFileListObj> first(list.FetchMOXFileListObjAt(1));
    if (first) list.RemoveItemsAt(1, 1);
    return first;
}

// The line for a path without a working directory, cut to the longest line
// the host takes without splitting a character.
CZQString UnresolvedPathLine(const CZQString& path) {
    const std::string format = kUnresolvedPathFormat;
    const size_t at = format.find("%s");
    std::string line = format.substr(0, at) + Str(path) + format.substr(at + 2);
    if (line.size() > kMaxUnresolvedLineBytes) {
        size_t cut = kMaxUnresolvedLineBytes;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        line.resize(cut);
    }
    return Z(line);
}

// The server's entries for a file (the repository first, then the file)
// or for a repository (an empty name); 71 without a context.
CMOXResult FetchItem(CConnectionContext* context, const CZQString& branch, const CZQString& repository,
                     const CZQString& fileName, std::unique_ptr<CMOXFileList>& list) {
    CMOXComms* comms = context ? context->Comms() : nullptr;
    if (!comms) return CMOXResult::Of(kCmdStatusMainlineInactive);
    CMOXFileList* raw = nullptr;
    const uint8_t status = comms->GetFile(repository, branch, fileName, raw, nullptr, CZQString(), false, nullptr, 0);
    list.reset(raw);
    return comms->ResultOf(status);
}

// The steps history and properties share: the host's path resolved and
// shown through show (branch, repository, file name; an empty name shows a
// repository). A folder is shown as the repository below its parent's; a
// folder that is a working directory of its own, which that misses, is
// resolved through a pretend file inside it. A name with a "." is a file.
uint8_t ShowItemOfPath(
    CConnectionContext* context, QWidget* parent, const CZQString& localPath, bool* changed, bool isFolder,
    const std::function<CMOXResult(const CZQString&, const CZQString&, const CZQString&)>& show) {
    if (!context) return kCmdStatusMainlineInactive;
    if (changed) *changed = false;
    context->ClearFileStatusesToUpdate();
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    if (!connection.IsConnected())
        return ZazoFinishWithResult(context, connection.Status(), context->ResultOf(connection.Status()));
    CZQString branch, repository, fileName;
    CCommandAndControl::DetermineBranchRepositoryFile(context, localPath, branch, repository, fileName, nullptr,
                                                      false);
    CMOXResult shown;
    if (!isFolder || fileName.Find(CZQString(".")) >= 0) {
        shown = show(branch, repository, fileName);
    } else {
        CZQString folder = repository;
        folder += "/";
        folder += fileName;
        shown = show(branch, folder, CZQString());
        if (shown.status == kCmdStatusInvalidRepository) {
            CZQString placeholder = localPath;
            placeholder += kFolderPlaceholder;
            CCommandAndControl::DetermineBranchRepositoryFile(context, placeholder, branch, repository, fileName,
                                                              nullptr, false);
            shown = show(branch, repository, CZQString());
        }
    }
    return ZazoFinishWithResult(context, shown.status, shown);
}

// What to annotate asked in the annotate dialog, then the annotation shown
// in its results window; version fixes the annotated version (0: none).
void AnnotateInWindow(CConnectionContext* context, QWidget* parent, const CMOXFileListObj* file,
                      const CZQString& branch, uint32_t version) {
    CMOXAnnotateDlg dialog(context, file, branch, parent, version, false);
    CenterQtDialog(&dialog, kDialogOffset, kDialogOffset);
    if (dialog.exec() != QDialog::Accepted) return;
    // The parameters stay the dialog's.
    context->LaunchAnnotateResultsWindow(parent, branch, dialog.GetFullFilePath(),
                                         const_cast<CMOXAnnotationParameters*>(dialog.GetParameters()));
}

}  // namespace

uint8_t CCommandAndControl_zazo::Annotate(CConnectionContext* context, QWidget* parent, const CZQString& localPath) {
    if (!context) return kCmdStatusMainlineInactive;
    CMOXComms* comms = context->Comms();
    if (!comms) return kCmdStatusMainlineInactive;
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    // How the annotation ended, its text taken as each step returned.
    CMOXResult outcome = comms->ResultOf(connection.Status());
    CZQString branch, repository, fileName;
    if (connection.IsConnected() && DetermineBranchRepositoryFile(context, localPath, branch, repository, fileName, nullptr, false)) {
        std::unique_ptr<CMOXFileList> list;
        outcome = FetchItem(context, branch, repository, fileName, list);
        const CMOXFileListObj* file = outcome.Ok() && list ? list->FetchMOXFileListObjAt(2) : nullptr;
        if (file && !file->IsRepository()) {
            const CZQString mainline = MainlineOf(repository);
            CMOXBranch* readBranch = nullptr;
            uint32_t security = 0;
            comms->GetBranchProperties(mainline, branch, readBranch, security, false);
            std::unique_ptr<CMOXBranch> branchRecord(readBranch);
            if (branchRecord && branchRecord->m_type == kSnapshotBranchType) {
                // A snapshot's versions are its parent branch's: annotate there.
                std::unique_ptr<CMOXBranch> parentBranch;
                if (CMOXClientCacheManager* cache = context->ClientCache()) {
                    CMOXBranchRepoFileModelManager& models = cache->Part<CMOXBranchRepoFileModelManager>();
                    models.InitializeStructure();
                    models.RefreshMainline(mainline);
                    parentBranch.reset(models.FindMOXBranchParent(branchRecord.get()));
                }
                if (parentBranch) {
                    CZQString relatedBranch = parentBranch->m_name;
                    CMOXFileListObj* related = nullptr;
                    uint32_t version = 0;
                    outcome = comms->ResultOf(comms->GetFileVersionInRelatedBranch(
                        branch, JoinPath(repository, fileName), CZQString("1"), relatedBranch, related, &version));
                    std::unique_ptr<CMOXFileListObj> relatedFile(related);
                    if (outcome.Ok() && relatedFile)
                        AnnotateInWindow(context, parent, relatedFile.get(), relatedBranch, version);
                }
            } else {
                AnnotateInWindow(context, parent, file, branch, 0);
            }
        }
        if (list) list->EmptyListAndDeleteContents();
    }
    Report(context, localPath, CFileActionError::FileAnnotate, outcome);
    return ZazoFinishWithResult(context, outcome.status, outcome);
}

uint8_t CCommandAndControl_zazo::History(CConnectionContext* context, QWidget* parent, const CZQString& localPath,
                                         CZazoHistoryOptions& /*options*/, bool* changed, bool isFolder) {
    return ShowItemOfPath(context, parent, localPath, changed, isFolder,
                          [&](const CZQString& branch, const CZQString& repository, const CZQString& fileName) {
                              CMOXResult shown;
                              ShowHistory(context, parent, changed, branch, repository, fileName, &shown);
                              return shown;
                          });
}

uint8_t CCommandAndControl_zazo::ShowHistory(CConnectionContext* context, QWidget* parent, bool* changed,
                                             const CZQString& branch, const CZQString& repository,
                                             const CZQString& fileName, CMOXResult* result) {
    if (result) *result = CMOXResult::Of(kCmdStatusMainlineInactive);
    if (!context) return kCmdStatusMainlineInactive;
    std::unique_ptr<CMOXFileList> list;
    const CMOXResult fetched = FetchItem(context, branch, repository, fileName, list);
    if (result) *result = fetched;
    if (fetched.Ok() && list && list->GetCount() > 0) {
        CMOXHistoryDlg dialog(context, parent, true, true, false, false);
        const CMOXFileListObj* first = list->FetchMOXFileListObjAt(1);
        std::unique_ptr<CMOXFileListObj> repositoryEntry;
        if (!fileName.IsEmpty() && first->IsRepository()) repositoryEntry = TakeFirst(*list);
        const CMOXFileListObj* item = list->FetchMOXFileListObjAt(1);
        if (dialog.SetItemToHistory(branch, first, item)) {
            CenterQtDialog(&dialog, kDialogOffset, kDialogOffset);
            dialog.exec();
            if (changed) *changed = dialog.WereChangesMade();
        }
    }
    if (list) list->EmptyListAndDeleteContents();
    Report(context, fileName, CFileActionError::FileHistory, fetched);
    return fetched.status;
}

uint8_t CCommandAndControl_zazo::Properties(CConnectionContext* context, QWidget* parent, const CZQString& localPath,
                                            CZazoPropertiesOptions& /*options*/, bool* changed, bool isFolder) {
    return ShowItemOfPath(context, parent, localPath, changed, isFolder,
                          [&](const CZQString& branch, const CZQString& repository, const CZQString& fileName) {
                              CMOXResult shown;
                              ShowProperties(context, parent, changed, branch, repository, fileName, &shown);
                              return shown;
                          });
}

uint8_t CCommandAndControl_zazo::ShowProperties(CConnectionContext* context, QWidget* parent, bool* changed,
                                                const CZQString& branch, const CZQString& repository,
                                                const CZQString& fileName, CMOXResult* result) {
    if (result) *result = CMOXResult::Of(kCmdStatusMainlineInactive);
    if (!context) return kCmdStatusMainlineInactive;
    std::unique_ptr<CMOXFileList> list;
    const CMOXResult fetched = FetchItem(context, branch, repository, fileName, list);
    if (result) *result = fetched;
    if (fetched.Ok() && list && list->GetCount() > 0) {
        const CMOXFileListObj* first = list->FetchMOXFileListObjAt(1);
        if (!fileName.IsEmpty()) {
            CMOXPropertiesFileDlg dialog(context, first, branch, parent);
            // The dialog keeps the repository entry it was made for: it is
            // freed only after the dialog.
            std::unique_ptr<CMOXFileListObj> repositoryEntry;
            if (first->IsRepository()) repositoryEntry = TakeFirst(*list);
            dialog.SetFilesToProperties(list.get(), false);
            CenterQtDialog(&dialog, 0, 0);
            const int answer = dialog.exec();
            if (changed) *changed = answer == 1;
        } else {
            CMOXPropertiesRepoDlg dialog(context, first, branch, parent);
            dialog.SetReposToProperties(list.get(), false);
            CenterQtDialog(&dialog, 0, 0);
            const int answer = dialog.exec();
            if (changed) *changed = answer == 1;
        }
    }
    if (list) list->EmptyListAndDeleteContents();
    Report(context, fileName, CFileActionError::FileProperties, fetched);
    return fetched.status;
}

uint8_t CCommandAndControl_zazo::ShowChangelists(CConnectionContext* context, QWidget* parent,
                                                 const CZQString& localPath, bool* /*changed*/, bool useProjectData) {
    if (!context) return kCmdStatusMainlineInactive;
    context->ClearFileStatusesToUpdate();
    CZQString mainline, branch;
    if (!DetermineMainlineBranch(context, localPath, mainline, branch) || mainline.IsEmpty()) {
        mainline = useProjectData ? context->GetExtProjectData() : CZQString();
        if (mainline.IsEmpty()) {
            context->WriteToTextOut(CZQString(kNoMainlineText), kZazoTextError);
            return kCmdStatusInvalidParameter;
        }
    }
    // The window reads the changelists as it opens: a context that never
    // connected has no login for that, so the connection is held meanwhile.
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    if (!connection.IsConnected())
        return ZazoFinishWithResult(context, connection.Status(), context->ResultOf(connection.Status()));
    {
        CMOXChangelistsDlg dialog(context, mainline, parent, CZazoActionOptions::kNoChangelist, false, false,
                                  CZQString());
        dialog.exec();
        if (CMOXChangelistsPane* pane = dialog.GetPane())
            if (const CMOXChangelistList* committed = pane->GetRecentlyCommitedChangelists())
                UpdateChangedFilesList(context, *committed);
    }
    return kCmdStatusOK;
}

uint8_t CCommandAndControl_zazo::Differences(CConnectionContext* context, QWidget* parent, const CZQString& localPath,
                                             CZazoDifferencesOptions& options, const CZQString& firstVersion,
                                             const CZQString& secondVersion, int* returnCode, bool isFolder) {
    if (!context) return kCmdStatusMainlineInactive;
    const int64_t bits = options.GetHostOptionBits();
    int code = (bits & (kDiffIgnoreCase | kDiffIgnoreWhiteSpace)) ? kDiffFolderIgnoreFlags : kDiffFolderFailed;
    // How the comparison ended, its text taken as each step returned.
    CMOXResult outcome;
    CMOXComms* comms = context->Comms();
    CZQString branch, repository, fileName;
    bool ownFile = false;
    if (isFolder && comms && DetermineBranchRepository(context, localPath, branch, repository, nullptr, false)) {
        // The requests and the comparison window need the host's login: a
        // context that never connected has none, so connect here too.
        CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
        if (!connection.IsConnected()) {
            outcome = comms->ResultOf(connection.Status());
            code = kDiffConnectionFailed;
        } else {
            std::unique_ptr<CMOXFileList> list;
            outcome = FetchItem(context, branch, repository, CZQString(), list);
            const CMOXFileListObj* item = outcome.Ok() && list ? list->FetchMOXFileListObjAt(1) : nullptr;
            if (item) {
                CMOXBranch* readBranch = nullptr;
                uint32_t security = 0;
                comms->GetBranchProperties(MainlineOf(repository), branch, readBranch, security, false);
                std::unique_ptr<CMOXBranch> branchRecord(readBranch);
                if (branchRecord) {
                    CMOXWorkingDirDiffDlg dialog(parent, context, branchRecord.get(), item);
                    dialog.exec();
                }
            }
            if (list) list->EmptyListAndDeleteContents();
        }
    } else if (DetermineBranchRepositoryFile(context, localPath, branch, repository, fileName, &ownFile, false)) {
        if (bits & (kDiffQuickContents | kDiffQuickChecksum | kDiffQuickTime)) {
            // A quick comparison with the metadata line: no connection.
            bool timeDiffers = false, contentsDiffer = false;
            SilentlyDiffFile(context, parent, localPath, &timeDiffers, &contentsDiffer);
            bool differs;
            if ((bits & kDiffQuickTime) && (bits & (kDiffQuickContents | kDiffQuickChecksum)))
                differs = timeDiffers || contentsDiffer;
            else if (bits & (kDiffQuickContents | kDiffQuickChecksum))
                differs = contentsDiffer;
            else
                differs = timeDiffers;
            code = differs ? kDiffFileDiffers : kDiffNoDifference;
        } else {
            CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
            if (!connection.IsConnected()) {
                outcome = context->ResultOf(connection.Status());
                code = kDiffConnectionFailed;
            } else {
                CZQString folder, localName;
                SplitLocalPath(localPath, folder, localName);
                CZQString first = firstVersion;
                const CZQString second = secondVersion;
                if (ownFile && first.IsEmpty()) {
                    CMOXClientHiddenFile metadata{folder};
                    uint64_t checksum = 0;
                    CZQString recorded;
                    if (metadata.GetMOXFileInfo(fileName, checksum, nullptr, &recorded)) first = recorded;
                }
                const CZQString path = JoinPath(repository, fileName);
                CZQString encoding;
                if (CMOXClientCacheManager* cache = context->ClientCache())
                    if (const std::shared_ptr<CMOXMainlineOptions> mainlineOptions =
                            cache->GetMainlineOptions(MainlineOf(repository), true, parent))
                        mainlineOptions->GetEncodingForFileType(kMOXFileTypeText, encoding);
                if (!second.IsEmpty()) {
                    if (first.Find(CZQString("LOCAL")) >= 0)
                        context->LaunchDiff(parent, branch, path, second, localPath, kMOXFileTypeAutoDetect, encoding);
                    else
                        context->LaunchDiff(parent, branch, branch, path, path, first, second, kMOXFileTypeText,
                                            encoding, 1, CZQString());
                } else {
                    bool timeDiffers = false, contentsDiffer = false;
                    SilentlyDiffFile(context, parent, localPath, &timeDiffers, &contentsDiffer);
                    if (timeDiffers || contentsDiffer) {
                        CMOXAdvancedDiffDlg dialog(context, branch, path, first, false, folder, false,
                                                   kMOXFileTypeAutoDetect, encoding, parent);
                        dialog.enableLocalVersionDiff(CZQString(), first);
                        dialog.exec();
                    } else {
                        context->LaunchDiff(parent, branch, path, CZQString(), localPath, kMOXFileTypeAutoDetect,
                                            encoding);
                    }
                }
                code = kDiffNoDifference;
            }
        }
    } else {
        context->WriteToTextOut(UnresolvedPathLine(localPath), kZazoTextError);
        outcome = CMOXResult::Of(kCmdStatusHiddenFileNotFound);
        code = kDiffNotControlled;
    }
    Report(context, localPath, CFileActionError::FileDifferences, outcome);
    if (returnCode) *returnCode = code;
    return outcome.status;
}

uint8_t CCommandAndControl_zazo::SilentlyDiffFile(CConnectionContext* /*context*/, QWidget* /*parent*/,
                                                  const CZQString& localPath, bool* timeDiffers,
                                                  bool* contentsDiffer) {
    if (!timeDiffers && !contentsDiffer) return kCmdStatusOK;
    CZQString folder, name;
    SplitLocalPath(localPath, folder, name);
    CMOXClientHiddenFile metadata{folder};
    uint64_t checksum = 0;
    CVRDateTime recorded;
    if (!metadata.DoesHiddenFileExist() || !metadata.GetMOXFileInfo(name, checksum, &recorded)) {
        if (timeDiffers) *timeDiffers = true;
        if (contentsDiffer) *contentsDiffer = true;
        return kCmdStatusOK;
    }
    if (timeDiffers) {
        struct stat st;
        *timeDiffers = ::stat(Str(localPath).c_str(), &st) != 0 ||
                       static_cast<int64_t>(st.st_mtime) != recorded.GetSecondsSince1970GMT();
    }
    if (contentsDiffer) {
        CZQFile file(localPath);
        *contentsDiffer = !file.Open(CZQFile::kOpenReadOnly) ||
                          file.GetCRC32(false, nullptr, nullptr) != static_cast<uint32_t>(checksum);
    }
    return kCmdStatusOK;
}
