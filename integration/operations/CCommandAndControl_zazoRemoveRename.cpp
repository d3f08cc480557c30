// Removing files and repositories from the server and renaming files for a
// host. Removal runs the desktop client's remove engine over a file list;
// a rename runs the rename step directly when the host names the new name,
// else the rename dialog. Nothing local is touched: the host refreshes.
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/operations/CMOXRenameDlg.h"
#include "gui/run/MOXDesktopRemove.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/CFileActionError.h"
#include "integration/operations/CCommandAndControl_zazo.h"
#include "integration/operations/ZazoOperationFrame.h"
#include "integration/options/CZazoRemoveOptions.h"
#include "integration/paths/ZazoHostText.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

constexpr uint8_t kNoContext = 71;
const char* const kRemovingFiles = "Removing files...";
const char* const kNoRepositoryForFile = "Unable to determine a repository for %s because of missing hidden file.";
const char* const kMoveNotSupported = "Tavrin MOX does not support moving files between repositories.";
const char* const kErrorRenamingFile = "Error renaming file: ";

std::string Bytes(const CZQString& text) { return text.GetSafeStringPtr(); }
CZQString Text(const std::string& bytes) {
    return CZQString::fromUTF8(bytes.c_str(), static_cast<unsigned int>(bytes.size()));
}

// The folder part of a path, up to its last "/" (empty without one).
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
void TrimSeparators(std::string& path) {
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
}

// A connect that failed, with the connect's text.
uint8_t ConnectFailed(CConnectionContext* context, uint8_t status) {
    return ZazoFinishWithResult(context, status, context->ResultOf(status));
}

// The remove event options the engine gets: the option set's own, or a
// default record made for this call (freed with the holder).
const CMOXRemoveEventOptions& RemoveEventOptions(const CZazoRemoveOptions& options,
                                                 std::unique_ptr<CMOXRemoveEventOptions>& made) {
    CMOXRemoveEventOptions* own = options.IsValid() ? options.GetRemoveOptions() : nullptr;
    if (own) return *own;
    made = std::make_unique<CMOXRemoveEventOptions>();
    return *made;
}

// The progress window of a removal: no Cancel button, closed by the caller.
std::unique_ptr<CMOXProgressDlg> RemoveProgress(QWidget* parent, int count) {
    auto progress = std::make_unique<CMOXProgressDlg>(parent, CZQString(kRemovingFiles), false, g_ppixmapRemoveFiles);
    progress->setAutoClose(false);
    progress->SetRange(0, count);
    progress->show();
    return progress;
}

// Runs the remove engine over the list with the option set's settings; the
// set's show-errors answer comes back as the engine leaves it. outcome gets
// how the run ended, perItem each visited item's result.
uint8_t RunRemoveEngine(CConnectionContext* context, QWidget* parent, CZazoRemoveOptions& options,
                        const CZQString& branch, const CMOXFileList& items, CMOXProgressDlg& progress,
                        CAdvDynamicArray& statuses, CMOXResult& outcome, std::vector<CMOXResult>& perItem) {
    std::unique_ptr<CMOXRemoveEventOptions> made;
    const CMOXRemoveEventOptions& events = RemoveEventOptions(options, made);
    bool showErrors = options.GetShowErrors();
    const uint8_t status =
        MOXDesktopRemove(parent, &context->GetDocument(), branch, &items, events, options.GetChangelistID(), &progress,
                         &showErrors, options.GetCancelAllowed(), &statuses, &outcome, &perItem);
    options.SetShowErrors(showErrors);
    if (progress.wasCanceled() || !progress.isVisible())
        progress.reset();
    else
        progress.SetValue(progress.Maximum());
    return status;
}

// One error line per item the engine did not remove, with the text of its
// own refusal (52, already checked out, is no failure here).
void ReportRemoveFailures(CConnectionContext* context, const CMOXFileList& items, const CAdvDynamicArray& statuses,
                          const std::vector<CMOXResult>& perItem, bool repositoryPaths) {
    for (uint32_t i = 1; i <= statuses.GetCount(); ++i) {
        const uint32_t entry = statuses.GetUInt32At(i);
        const CMOXFileListObj* item = items.FetchMOXFileListObjAt(i);
        if (entry == kCmdStatusOK || entry == kCmdStatusAlreadyCheckedOut || !item) continue;
        std::string path = Bytes(item->m_repositoryPath) + "/" + Bytes(item->m_name);
        if (repositoryPaths) TrimSeparators(path);
        const CZQString text = i <= perItem.size() ? perItem[i - 1].text : CZQString();
        CFileActionError::ReportError(context, text, Text(path), CFileActionError::FileRemove,
                                      static_cast<uint8_t>(entry));
    }
}

void FinishProgress(CMOXProgressDlg& progress) {
    progress.SetValue(progress.Maximum());
    progress.close();
}

// The pending changelists window the option set asked for; the host learns
// the files of the changelists committed there.
void ShowPendingChangelists(CCommandAndControl_zazo& operations, CConnectionContext* context,
                                   QWidget* parent, const CZQString& mainline, const uint32_t* select) {
    CMOXChangelistsDlg dialog(&context->GetDocument(), mainline, parent);
    if (select) dialog.updateSelection(*select);
    dialog.exec();
    if (const CMOXChangelistsPane* pane = dialog.GetPane())
        if (const CMOXChangelistList* committed = pane->GetRecentlyCommitedChangelists())
            operations.UpdateChangedFilesList(context, *committed);
}

}  // namespace

uint8_t CCommandAndControl_zazo::RemoveFiles(CConnectionContext* context, QWidget* parent,
                                             CZazoRemoveOptions& options, const CZQString& mainline,
                                             const CZQStringList& localPaths) {
    if (localPaths.GetCount() == 0) return kCmdStatusOK;
    if (!context) return kNoContext;
    context->ClearFileStatusesToUpdate();
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    if (!connection.IsConnected()) return connection.Status();

    CZQStringList branches, repositoryFilePaths;
    ProcessLocalFileList(context, parent, localPaths, nullptr, nullptr, branches, nullptr,
                         &repositoryFilePaths, nullptr, nullptr, nullptr, false);
    const CZQString* first = branches.GetStringAt(1);
    return RemoveFiles(context, parent, options, mainline, first ? *first : CZQString(), repositoryFilePaths);
}

uint8_t CCommandAndControl_zazo::RemoveFiles(CConnectionContext* context, QWidget* parent,
                                             CZazoRemoveOptions& options, const CZQString& mainline,
                                             const CZQString& branch, const CZQStringList& repositoryFilePaths) {
    if (branch.IsEmpty()) return kCmdStatusInvalidParameter;
    if (!context) return kNoContext;
    if (repositoryFilePaths.GetCount() == 0) return kCmdStatusOK;
    // The comment asked for below is the removal's even when the host's
    // option set is of another kind.
    CZazoRunRecord runRecord(options, kEventOptionsRemove);
    context->ClearFileStatusesToUpdate();
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    uint8_t status = connection.Status();
    if (!connection.IsConnected()) return ConnectFailed(context, status);

    CMOXFileList* fetched = nullptr;
    CZQString text;
    status = FetchFileListForBranch(context, branch, repositoryFilePaths, fetched, text, 0, false, false,
                                    CZQString(), false, nullptr, 0);
    // How the removal ended, its text taken as each step returned.
    CMOXResult outcome = context->ResultOf(status);
    std::unique_ptr<CMOXFileList> items(fetched);
    if (items && status == kCmdStatusOK && items->GetCount() > 0) {
        const uint8_t prompted =
            PromptForComments(parent, &context->GetDocument(), CFileActionError::FileRemove, options, mainline);
        if (prompted == kCmdStatusCancelled) {
            items->EmptyListAndDeleteContents();
            return prompted;
        }
        std::unique_ptr<CMOXProgressDlg> progress = RemoveProgress(parent, static_cast<int>(items->GetCount()));
        CAdvDynamicArray statuses;
        std::vector<CMOXResult> perItem;
        status = RunRemoveEngine(context, parent, options, branch, *items, *progress, statuses, outcome, perItem);
        ReportRemoveFailures(context, *items, statuses, perItem, false);
        FinishProgress(*progress);
    }
    if (items) items->EmptyListAndDeleteContents();
    items.reset();

    if (status == kCmdStatusOK && options.GetShowPendingChangelists()) {
        const uint32_t select = options.GetChangelistID();
        ShowPendingChangelists(*this, context, parent, mainline, &select);
    }
    return ZazoFinishWithResult(context, status, outcome);
}

uint8_t CCommandAndControl_zazo::RemoveRepository(CConnectionContext* context, QWidget* parent,
                                                  CZazoRemoveOptions& options, const CZQString& mainline,
                                                  const CZQString& branch, const CZQString& repositoryPath) {
    if (branch.IsEmpty()) return kCmdStatusInvalidParameter;
    if (!context) return kNoContext;
    CZazoRunRecord runRecord(options, kEventOptionsRemove);
    context->ClearFileStatusesToUpdate();
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    uint8_t status = connection.Status();
    if (!connection.IsConnected()) return ConnectFailed(context, status);

    CMOXFileList items;
    auto* item = new CMOXFileListObj();
    item->m_repositoryPath = repositoryPath;
    item->m_flags |= CMOXFileListObj::kFlagRepository;
    items.AddMOXFileListObjToList(item, false, false);

    const uint8_t prompted =
        PromptForComments(parent, &context->GetDocument(), CFileActionError::FileRemove, options, mainline);
    if (prompted == kCmdStatusCancelled) {
        items.EmptyListAndDeleteContents();
        return prompted;
    }
    CMOXResult outcome;
    {
        std::unique_ptr<CMOXProgressDlg> progress = RemoveProgress(parent, 1);
        CAdvDynamicArray statuses;
        std::vector<CMOXResult> perItem;
        status = RunRemoveEngine(context, parent, options, branch, items, *progress, statuses, outcome, perItem);
        ReportRemoveFailures(context, items, statuses, perItem, true);
        FinishProgress(*progress);
    }
    items.EmptyListAndDeleteContents();
    connection.Release();

    if (status == kCmdStatusOK) {
        if (options.GetShowPendingChangelists()) ShowPendingChangelists(*this, context, parent, mainline, nullptr);
        return kCmdStatusOK;
    }
    return ZazoFinishWithResult(context, status, outcome);
}

uint8_t CCommandAndControl_zazo::RenameLocalFile(CConnectionContext* context, QWidget* parent,
                                                 const CZQString& localPath, CZQString& newLocalPath,
                                                 const CZQString& comment) {
    if (!context) return kNoContext;
    context->ClearFileStatusesToUpdate();
    CMOXConnectionScope connection = context->ConnectScope(parent, true, false);
    uint8_t status = connection.Status();
    if (!connection.IsConnected()) return ConnectFailed(context, status);

    CZQString branch, repository, fileName;
    // The rename's own result; the steps before it write their own lines.
    CMOXResult renamed;
    if (!DetermineBranchRepositoryFile(context, localPath, branch, repository, fileName, nullptr, false)) {
        // Formatted into the host's buffer size, cut at a character.
        const std::string message = [&] {
            std::string line(kNoRepositoryForFile);
            const size_t at = line.find("%s");
            line.replace(at, 2, Bytes(localPath));
            char buffer[kZazoHostBufferBytes];
            ZazoWriteHostBytes(line.data(), line.size(), buffer, true);
            return std::string(buffer);
        }();
        context->WriteToTextOut(Text(message), kZazoTextError);
        status = kCmdStatusHiddenFileNotFound;
    } else {
        const std::string itemPath = Bytes(repository) + "/" + Bytes(fileName);
        const std::string wanted = Bytes(newLocalPath);
        if (!wanted.empty() && FolderOf(wanted) != FolderOf(Bytes(localPath))) {
            status = kCmdStatusUnsupportedCommand;
            context->WriteToTextOut(CZQString(kMoveNotSupported), kZazoTextError, &status);
        } else {
            const std::string repositoryText = Bytes(repository);
            const CZQString mainline = Text(repositoryText.substr(0, repositoryText.find('/')));
            CZQString workingComment = comment;
            const uint8_t prompted = PromptForComments(parent, &context->GetDocument(), workingComment, mainline);
            if (prompted != kCmdStatusOK) return prompted;
            CZQString newName = wanted.empty() ? CZQString() : Text(NameOf(wanted));
            status = RenameFileRepository(context, parent, branch, Text(itemPath), newName, workingComment, false,
                                          &renamed);
            if (status == kCmdStatusOK && wanted.empty()) newLocalPath = newName;
        }
    }
    return ZazoFinishWithResult(context, status, renamed);
}

uint8_t CCommandAndControl_zazo::RenameFileRepository(CConnectionContext* context, QWidget* parent,
                                                      const CZQString& branch, const CZQString& repositoryPath,
                                                      CZQString& newName, const CZQString& comment,
                                                      bool isRepository, CMOXResult* result) {
    if (result) *result = CMOXResult::Of(kNoContext);
    if (!context) return kNoContext;
    context->ClearFileStatusesToUpdate();
    uint8_t status = kCmdStatusOK;
    CMOXResult renamed;
    if (!newName.IsEmpty()) {
        std::string path = Bytes(repositoryPath);
        TrimSeparators(path);
        const size_t slash = path.find_last_of("/\\");
        std::string parentPath = slash == std::string::npos ? std::string() : path.substr(0, slash);
        TrimSeparators(parentPath);
        const std::string currentName = slash == std::string::npos ? path : path.substr(slash + 1);
        status = CMOXRenameDlg::RenameFileOrRepository(parent, &context->GetDocument(), branch.GetSafeStringPtr(),
                                                       parentPath.c_str(), currentName.c_str(),
                                                       newName.GetSafeStringPtr(), comment.GetSafeStringPtr(),
                                                       CMOXRenameDlg::eRenameFile);
        renamed = context->ResultOf(status);
        if (status != kCmdStatusOK && status != kCmdStatusSharedRenameInChangelist) {
            CZQString line(kErrorRenamingFile), standard;
            MOXGetDefaultErrorTextForCmdStatus(status, standard);
            line += standard;
            context->WriteToTextOut(line, kZazoTextError, &status);
        }
    } else {
        CMOXRenameDlg dialog(parent, &context->GetDocument(), branch, repositoryPath, isRepository);
        if (dialog.exec() == QDialog::Accepted) newName = dialog.GetNewName();
    }
    CFileActionError::ReportError(context, renamed.text, repositoryPath, CFileActionError::FileRename, status);
    if (result) *result = renamed;
    return status;
}
