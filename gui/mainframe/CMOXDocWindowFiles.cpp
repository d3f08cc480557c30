// The main window's file commands over the active source view's selection:
// Get, Check In, Check Out, Add Label, Attach, Break Shares, Merge, View,
// Edit and Open Local File. Each runs only while logged in, holds the
// automatic refresh off while its dialog is open, refreshes what the dialog
// changed, and gives the window back its key state (and, unless it is one
// of the commands that work beside the window, its activation).
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/text/ZQShownName.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/commands/CMOXActionManager.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtLaunchUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/mainframe/CMOXCommandEnd.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/issues/CMOXAttachToBrindelDlg.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "gui/operations/CMOXAddToLabelDlg.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/operations/CMOXBreakShareDlg.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/operations/CMOXCheckoutFilesDlg.h"
#include "gui/run/CMOXDesktopGet.h"
#include "gui/operations/CMOXGetFilesDlg.h"
#include "gui/run/CMOXDesktopTransfer.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXBranch.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXMainlineOptions.h"
#include "records/MOX_Constants.h"
#include "records/MOXOptionEnums.h"

namespace {

// Commands collect the selection into a list, run a dialog over it and turn the dialog's results
// into flags that decide how wide a refresh follows. RunFileCommand supplies the common frame, and
// RunCheckoutStateDialog adds the selection check and the refreshes of a check-out; Get, Check In,
// Merge and the single-file commands build their own frame. Ownership of the list differs: some
// dialogs take it over, while others only borrow it and the command frees it afterwards. Edit and
// Open Local File also settle the working directory before a file is launched. A path that holds
// the refresh must allow it again before it returns.
const char kSelectFileOrRepository[] = "You must select one file or repository before continuing.";

// a, the separator, b.
CZQString Join(const CZQString& a, const char* separator, const CZQString& b) {
    // Nothing is trimmed or checked: C:/work and a.txt with a slash give C:/work/a.txt, while an
    // empty first part gives /a.txt. Callers that build local paths therefore test for an empty
    // working directory first.
    CZQString joined = a;
    joined += separator;
    joined += b;
    return joined;
}

// A view without the check box counts as not recursive.
bool Recursive(const CMOXSourceView& view) { return view.m_checkRecursive && view.m_checkRecursive->isChecked(); }

}  // namespace

// Frame for a command over the active source view. The end object is built first, so it is
// destroyed last, after the refresh is allowed again, and also on the return for a logged-out
// user. The body may return early without any cleanup of this frame's state. Without an active
// source view the body is not run and no message appears.
void CMOXDocWindow::RunFileCommand(const std::function<void(CMOXSourceView&)>& body) {
    const CMOXCommandEnd end(*this);
    if (!IsLoggedIn()) return;
    SetRefreshIsAllowed(false);
    if (CMOXSourceView* view = GetActiveSourceViewWindow()) body(*view);
    SetRefreshIsAllowed(true);
}

// Ownership of the list passes to run, which must hand it on or free it; this function deletes it
// only when the selection is empty and run is not called. Run returns true when the views should
// be refreshed. The optional flag is filled before run is called, so the caller's lambda can read
// it through a reference.
void CMOXDocWindow::RunCheckoutStateDialog(CMOXSourceView& view, bool recursive, bool* severalRepositories,
                                           const std::function<bool(CMOXFileList* files)>& run) {
    auto* files = new CMOXFileList;
    view.GetActiveSelections(*files, recursive, severalRepositories, false);
    if (files->GetCount() == 0) {
        delete files;
        VRMessageBox(CZQString(kSelectFileOrRepository), this, QMessageBox::NoIcon);
        return;
    }
    // The list belongs to run's side from here on, so it is not touched again, whatever the
    // answer.
    if (!run(files)) return;
    RefreshRepositoryInView(&view);
    RefreshActivityLog();
    // Files may have left their pending changelists.
    RefreshChangelistsPane();
}


void CMOXDocWindow::slotactionGet() {
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        if (CMOXSourceView* view = GetActiveSourceViewWindow()) {
            // The dialog takes the list and its entries over.
            auto* files = new CMOXFileList;
            bool severalRepositories = false;
            view->GetActiveSelections(*files, Recursive(*view), &severalRepositories, false);
            // Noted before the dialog opens, since the focus can move while it runs. The same
            // answer picks the repository here and the width of the refresh afterwards.
            const bool fromTree = view->RepoTreeHasFocus();
            std::unique_ptr<CMOXFileListObj> repository(fromTree ? view->GetSelectedRepo()
                                                                 : view->GetCurrentRepositoryFromFileView());
            if (files->GetCount() == 0) {
                files->EmptyListAndDeleteContents();
                delete files;
                VRMessageBox(CZQString(kSelectFileOrRepository), this, QMessageBox::NoIcon);
            } else if (!repository) {
                // The list has not been handed to a dialog on this path, so its entries and the
                // list itself are freed here. The command then ends without a message.
                files->EmptyListAndDeleteContents();
                delete files;
            } else {
                // Stays at this value when there is no MDI area or no selected branch, and the
                // dialog is told so through its last argument.
                uint32_t branchId = CMOXGetFilesDlg::kNoSecurityBranch;
                if (m_mdiArea) {
                    std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
                    if (branch) branchId = branch->GetRecordID();
                }
                bool accepted = false, recursive = false;
                {
                    CMOXGetFilesDlg dialog(this, repository.get(), view->GetCurrentBranchName(), severalRepositories,
                                           this, branchId);
                    // From this call the dialog owns the list, which is why no cleanup follows.
                    dialog.SetFilesToRetrieve(files, true);
                    accepted = dialog.exec() == QDialog::Accepted;
                    // A get that failed part way placed files all the same.
                    accepted = accepted || dialog.GetRan();
                    // Asked of the dialog rather than taken from the view's check box, so it
                    // reflects what was really done.
                    recursive = dialog.WasDoneRecursively();
                }
                if (accepted) {
                    // A recursive get that began at the tree can reach repositories below the
                    // selected one, so the whole branch is refreshed. In the other cases, such as
                    // a recursive get started from the file list, the current repository is
                    // enough.
                    if (fromTree && recursive)
                        RefreshBranchInView(view);
                    else
                        RefreshRepositoryInView(view);
                    if (view->GetController()) view->GetController()->RefreshCloakingForSelectedRepo();
                }
                // A get that could not start says why in the log too.
                RefreshActivityLog();
            }
        }
        SetRefreshIsAllowed(true);
    }
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}

void CMOXDocWindow::slotactionCheckIn() {
    // Declared outside the blocks, so that the answer outlives the dialog and the signal can be
    // sent as the very last step.
    bool loggedOff = false;
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        if (CMOXSourceView* view = GetActiveSourceViewWindow()) {
            CMOXFileList files;
            bool severalRepositories = false;
            view->GetActiveSelections(files, false, &severalRepositories, false);
            // With nothing selected the command ends without a message, unlike Get and Check Out.
            if (files.GetCount() > 0) {
                std::unique_ptr<CMOXFileListObj> repository(view->GetController() ? view->GetSelectedRepo()
                                                                                   : nullptr);
                bool changed = false;
                {
                    CMOXCheckInDlg dialog(this, this, view->GetCurrentBranchName(), repository.get(),
                                          severalRepositories, view->GetMainlineBranchName());
                    // The dialog works on its own copy of the files.
                    const CMOXFileListObj* first = files.FetchMOXFileListObjAt(1);
                    // When the selection starts with a repository the dialog gets no file list,
                    // only the repository passed to its constructor.
                    if (first && !first->IsRepository()) dialog.SetFilesToCheckin(&files);
                    // Removing files counts as a change even if the dialog was then cancelled, so
                    // the views are refreshed in that case too.
                    changed = dialog.exec() == QDialog::Accepted || dialog.GetFilesRemoved();
                    loggedOff = dialog.GetSessionEnded();
                }
                // A session the server ended is not refreshed: the logoff
                // below closes it.
                if (changed && !loggedOff) {
                    RefreshRepositoryInView(view);
                    RefreshActivityLog();
                    RefreshChangelistsPane();
                }
            }
            // Done after the dialog's block has ended, and also for an empty selection. The list
            // stayed with this function throughout.
            files.EmptyListAndDeleteContents();
        }
        SetRefreshIsAllowed(true);
    }
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
    // The server ended the session while the dialog ran.
    if (loggedOff) emit signalForceServerDisconnectAndLogoff();
}

void CMOXDocWindow::slotactionCheckOut() {
    RunFileCommand([this](CMOXSourceView& view) {
        bool severalRepositories = false;
        // The helper fills the flag before it calls the lambda, so the dialog sees whether the
        // selection spans several repositories.
        RunCheckoutStateDialog(view, Recursive(view), &severalRepositories, [&](CMOXFileList* files) {
            std::unique_ptr<CMOXFileListObj> repository(view.GetCurrentRepositoryFromFileView());
            CMOXCheckoutFilesDlg dialog(this, repository.get(), view.GetCurrentBranchName(),
                                        view.GetMainlineBranchName(), severalRepositories, this);
            // The dialog takes the list over here, which meets the helper's rule that run disposes
            // of it.
            dialog.SetFilesToRetrieve(files, true);
            return dialog.exec() == QDialog::Accepted;
        });
    });
}

// ---------------------------------------------------------------- label, attach, shares

void CMOXDocWindow::slotactionAddToLabel() {
    RunFileCommand([this](CMOXSourceView& view) {
        // Held by a smart pointer so that the return for an empty selection frees it; after that
        // the pointer is released to the dialog.
        std::unique_ptr<CMOXFileList> files(new CMOXFileList);
        view.GetActiveSelections(*files, false, nullptr, false);
        const CMOXFileListObj* first = files->FetchMOXFileListObjAt(1);
        if (!first) return;
        bool accepted = false;
        {
            // The first entry is looked at before the list is handed over, because the pointer
            // leads into that list. The last argument is true when the selection starts with a
            // file.
            CMOXAddToLabelDlg dialog(this, view.GetCurrentBranchName(), view.GetMainlineBranchName(), this,
                                     !first->IsRepository());
            // The dialog takes the list and its entries over.
            dialog.SetFilesToLabel(files.release());
            accepted = dialog.exec() == QDialog::Accepted;
        }
        if (accepted) {
            RefreshBranchInView(&view);
            RefreshActivityLog();
        }
    });
}

void CMOXDocWindow::slotactionAttachToDefect() {
    RunFileCommand([this](CMOXSourceView& view) {
        // Holds the connection through the selection, the dialog and the processing of its
        // results. If it cannot be made, the command stops before anything is selected.
        CMOXConnectionScope connection(*Comms(), [this] { return Connect(false, false); });
        if (!connection.IsConnected()) return;
        CMOXFileList files;
        view.GetActiveSelections(files, false, nullptr, false);
        // A repository at the head of the list is not something to attach to. It is taken out of
        // the list first and then deleted, so the final cleanup does not meet it again.
        if (const CMOXFileListObj* first = files.FetchMOXFileListObjAt(1); first && first->IsRepository()) {
            files.RemoveItemsAt(1, 1);
            delete first;
        }
        // The dialog gets these three lists by reference and fills them; they must outlive it,
        // because they are processed after it is gone.
        CMOXAttachActionList attach;
        CMOXFixDefectActionList fix;
        CMOXExternalIssueAttachmentList external;
        bool accepted = false;
        {
            CMOXAttachToBrindelDlg dialog(this, this, view.GetCurrentBranchName(), &files, attach, fix, external);
            dialog.SetAllowAttachToDefect(true);
            dialog.SetAllowAttachToTestCase(false);
            dialog.SetAllowAttachToRequirement(false);
            accepted = dialog.exec() == QDialog::Accepted;
        }
        bool attached = false;
        if (accepted) {
            if (attach.GetCount() > 0) attached = ProcessPendingAttachments(this, attach, fix, 0);
            // The call stands to the left of the or, so it runs even when the first kind of
            // attachment already succeeded. With the order reversed, a true value would skip it.
            // If the first succeeds and this one fails, the result is still true.
            if (external.GetCount() > 0)
                attached = ProcessExternalIssueAttachments(&external, view.GetMainlineBranchName(), this, 0xFFFFFFFF,
                                                           1) ||
                           attached;
        }
        if (attached) {
            RefreshBranchInView(&view);
            RefreshActivityLog();
        }
        files.EmptyListAndDeleteContents();
    });
}

void CMOXDocWindow::slotactionBreakShare() {
    RunFileCommand([this](CMOXSourceView& view) {
        CMOXFileList files;
        bool severalRepositories = false;
        view.GetActiveSelections(files, Recursive(view), &severalRepositories, false);
        // Keeps the repository taken from the head of the list alive, because it may be needed as
        // a substitute below. If it is not, it is freed when the body ends.
        std::unique_ptr<CMOXFileListObj> leading;
        if (const CMOXFileListObj* first = files.FetchMOXFileListObjAt(1); first && first->IsRepository()) {
            files.RemoveItemsAt(1, 1);
            leading.reset(const_cast<CMOXFileListObj*>(first));
        }
        // The file view's repository comes first. Only when there is none does the one taken from
        // the selection stand in, and its ownership moves with it so that it is freed once.
        std::unique_ptr<CMOXFileListObj> repository(view.GetCurrentRepositoryFromFileView());
        if (!repository && leading) repository.reset(leading.release());
        bool broken = false;
        {
            CMOXBreakShareDlg dialog(this, view.GetCurrentBranchName(), repository.get(), &files, this);
            // The exec result is ignored on purpose; the refresh depends on whether a break was
            // attempted.
            dialog.exec();
            // Shares may be broken even when the dialog stays to report a
            // failure of a later request.
            broken = dialog.WasAttempted();
        }
        if (broken) {
            RefreshBranchInView(&view);
            RefreshActivityLog();
        }
        // The dialog had a pointer to this list, so it is emptied only after the dialog has gone.
        files.EmptyListAndDeleteContents();
    });
}

// ---------------------------------------------------------------- merge

namespace {

// The text encoding of the file's type in its mainline's options (empty
// without options).
CZQString EncodingFor(CMOXClientDoc& doc, const CMOXFileListObj& file) {
    CZQString mainline, encoding;
    // The options belong to a mainline, so its name is first taken from the file's repository
    // path.
    GetRootFromRepoPath(file.m_repositoryPath, mainline);
    if (auto options = doc.ClientCache()->GetMainlineOptions(mainline, true, nullptr, nullptr))
        options->GetEncodingForFileType(file.m_fileType, encoding);
    return encoding;
}

CZQString PathOf(const CMOXFileListObj& file) { return Join(file.m_repositoryPath, "/", file.m_name); }

bool ChangelistListHasFocus(CMOXChangelistsPane* pane) {
    // The focus may sit on a child of the tree instead of the tree itself, so descendants count as
    // well. With no pane, no tree or no focused widget the answer is false.
    QWidget* focus = QApplication::focusWidget();
    QWidget* list = pane ? pane->GetTreeWidget() : nullptr;
    return focus && list && (focus == list || list->isAncestorOf(focus));
}

}  // namespace

void CMOXDocWindow::slotactionMerge() {
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        CMOXSourceView* view = GetActiveSourceViewWindow();
        // These choose the refresh at the end. Both stay false when the changelists pane does the
        // merge, so neither the branch nor the repository refresh is then requested here.
        bool workingDirSet = false, merged = false;
        if (ChangelistListHasFocus(m_changelistsPane)) {
            m_changelistsPane->slotactionCLMerge();
        } else {
            // Either the file list is in use with at least one file selected, or the tree has the
            // focus with exactly one repository selected. Two repositories selected in the tree,
            // or focus in the branch pane, leave the list empty and bring up the message.
            const bool acceptable =
                view && m_mdiArea &&
                ((!view->BranchPaneHasFocus() && !view->RepoTreeHasFocus() && view->GetNumberSelectedFiles() >= 1) ||
                 (view->RepoTreeHasFocus() && view->GetController() &&
                  view->GetController()->GetSelectedRepoItemCount() == 1));
            CMOXFileList files;
            if (acceptable) view->GetActiveSelections(files, false, nullptr, false);
            if (files.GetCount() == 0) {
                VRMessageBox(CZQString(kSelectFileOrRepository), this, QMessageBox::NoIcon);
            } else {
                const CZQString branch = GetCurrentChosenBranch();
                // One dialog opens for each file in turn. Repositories in the list are passed
                // over, so a selection of repositories alone opens no dialog and shows no message.
                for (uint32_t i = 1; i <= files.GetCount(); ++i) {
                    const CMOXFileListObj* file = files.FetchMOXFileListObjAt(i);
                    if (!file || file->IsRepository()) continue;
                    const CZQString encoding = EncodingFor(*this, *file);
                    CZQString workingDir;
                    // The working directory is looked for in three places in order: where the user
                    // has the file checked out, then the repository's own, and last by asking. A
                    // later source is tried only while the directory is still empty.
                    const bool mine = IsFileCheckedOutByMe(file);
                    if (mine && file->GetCheckoutWorkDir()) workingDir = *file->GetCheckoutWorkDir();
                    if (workingDir.IsEmpty() && !file->m_repositoryPath.IsEmpty() && view->GetController())
                        workingDir = MOXRepositoryWorkingDir(
                            view->GetController()->GetRepoFromProjectPath(file->m_repositoryPath));
                    if (workingDir.IsEmpty()) {
                        // A result other than zero ends the loop, so the remaining files are not
                        // offered. Merges already made are kept and still refreshed below.
                        if (GetWorkingDirForFile(branch, file->m_repositoryPath, file->m_name, true, this, workingDir,
                                                 nullptr) != 0)
                            break;
                        // A directory set here may matter beyond this repository, so the wider
                        // branch refresh is used afterwards, even if no file was merged.
                        workingDirSet = true;
                    }
                    CMOXAdvancedDiffDlg dialog(this, branch, PathOf(*file), file->m_version, true, workingDir, true,
                                               file->m_fileType, encoding, this, mine);
                    dialog.exec();
                    // Only ever set to true, so one changed file among several is enough for the
                    // refresh.
                    if (dialog.m_bChangesMade) merged = true;
                }
            }
            files.EmptyListAndDeleteContents();
        }
        // Allowed again before the refreshes below, which are requested after both kinds of merge.
        SetRefreshIsAllowed(true);
        if (view) {
            if (workingDirSet)
                RefreshBranchInView(view);
            else if (merged)
                RefreshRepositoryInView(view);
            slotactionRefreshViews();
        }
        RefreshActivityLog();
        RefreshChangelistsPane();
    }
    if (moxApp) moxApp->ResetKeyState();
}

// ---------------------------------------------------------------- view, edit, open locally

void CMOXDocWindow::slotactionViewFile() {
    if (IsLoggedIn()) ViewMOXEditFile(true);
    if (moxApp) moxApp->ResetKeyState();
}

void CMOXDocWindow::slotactionEditFile() {
    if (IsLoggedIn()) ViewMOXEditFile(false);
    if (moxApp) moxApp->ResetKeyState();
}

void CMOXDocWindow::slotactionOpenLocalFile() {
    if (IsLoggedIn()) OpenLocalFile();
    if (moxApp) moxApp->ResetKeyState();
}

// Shows a file or opens it for editing; both need exactly one selected file. Viewing launches it
// and returns at once, without a working directory or a refresh. Editing needs the current
// repository and its working directory, may ask two questions, and returns the launch result. The
// returns before the end of an edit skip the refreshes, but each allows the automatic refresh
// again.
bool CMOXDocWindow::ViewMOXEditFile(bool view) {
    SetRefreshIsAllowed(false);
    std::unique_ptr<CMOXFileListObj> file(Get1SelectedFile(true));
    if (!file) {
        VRMessageBox(CZQString("You must select one file to view or edit."), this, QMessageBox::NoIcon);
        SetRefreshIsAllowed(true);
        return false;
    }
    const CZQString branch = GetCurrentChosenBranch();
    if (view) {
        const bool launched = LaunchEditFile(branch, file.get(), CZQString(), CZQString(), true, false, this, nullptr,
                                             nullptr, nullptr, CZQString());
        SetRefreshIsAllowed(true);
        return launched;
    }
    CMOXSourceView* source = GetActiveSourceViewWindow();
    if (!source) {
        VRMessageBox(CZQString("You must select a valid repository before proceeding."), this,
                     QMessageBox::NoIcon);
        SetRefreshIsAllowed(true);
        return false;
    }
    // The commands stay those of the list's selection through the check-out
    // and the editor, and follow the list as it is refreshed.
    const CMOXActionManager::DialogRun dialogs(GetActionManager());
    // Stays false if there is no current repository or the directory step is declined; the
    // refreshes at the end still run in both cases.
    bool result = false;
    std::unique_ptr<CMOXFileListObj> repository(source->GetCurrentRepositoryFromFileView());
    if (repository) {
        const CZQString workingDir = MOXRepositoryWorkingDir(*repository);
        if (workingDir.IsEmpty()) {
            VRMessageBox(CZQString("Cannot edit: No working directory specified."), this, QMessageBox::NoIcon);
            SetRefreshIsAllowed(true);
            return false;
        }
        // Points into the file object, so it is valid only as long as that is kept. It may be
        // null, which gives an empty checked-out path.
        const CZQString* ownDir = file->GetCheckoutWorkDir();
        const CZQString checkedOutPath = ownDir ? Join(*ownDir, "/", file->m_name) : CZQString();
        const CZQString currentPath = Join(workingDir, "/", file->m_name);
        // The question is asked only if the file is checked out by this user, to a known
        // directory, and the two full paths differ. For example, a.txt checked out to D:/old while
        // the repository now works in D:/new asks; the same directory in both does not.
        if (ownDir && !ownDir->IsEmpty() && (file->m_flags & CMOXFileListObj::kFlagCheckedOut) &&
            file->m_checkedOutBy.Compare(Comms()->GetUserName(), true) == 0 && checkedOutPath != currentPath) {
            CZQString question;
            question.SafeFormat("The file %s is already checked out to %s. \nIf you continue, you will be editing the "
                            "file %s in your current working directory. \n\nContinue with Edit?",
                            ZQShownName(PathOf(*file)).GetSafeStringPtr(), checkedOutPath.GetSafeStringPtr(),
                            currentPath.GetSafeStringPtr());
            // An answer of 0 continues with the edit; any other ends the command before a
            // directory is made or the file launched.
            if (VRAskBox(question, this, QMessageBox::Question, "OK", "Cancel", nullptr, CZQString(kMOXProductName),
                         0, 1, g_ppixmapEditFile) != 0) {
                SetRefreshIsAllowed(true);
                return false;
            }
        }
        bool ask = true;
        const uint32_t answer = CMOXDesktopTransfer::CreateDir(
            this, this, workingDir, branch, file->m_repositoryPath, ask, GetUserOptions().GetAlwaysCreateLocalDir(),
            g_ppixmapCheckOut);
        // Only these two answers lead to the launch. Any other leaves the result false and goes on
        // to the refreshes.
        if (answer == CMOXCreateDirAnswer::kCreate || answer == CMOXCreateDirAnswer::kCreateAll) {
            const CZQString localPath = Join(workingDir, "/", file->m_name);
            bool edited = false;
            // The local path names the copy in the current working directory, even if the file is
            // checked out elsewhere and the user chose to continue.
            result = LaunchEditFile(branch, file.get(), CZQString(), localPath, false, false, this, &edited, nullptr,
                                    nullptr, CZQString());
        }
    }
    // Done whether or not the launch succeeded, because the file's state may have changed before
    // it failed.
    RefreshRepositoryInView(source);
    RefreshChangelistsPane();
    RefreshActivityLog();
    SetRefreshIsAllowed(true);
    return result;
}

// Checks the repository, the working directory and the selected file in that order, and reports
// only the first one missing. A readable local copy is opened as it stands, without asking the
// server; otherwise the file is fetched first. The branches all meet at the end, where the
// automatic refresh is allowed again.
void CMOXDocWindow::OpenLocalFile() {
    SetRefreshIsAllowed(false);
    CMOXSourceView* view = GetActiveSourceViewWindow();
    if (!view) {
        SetRefreshIsAllowed(true);
        return;
    }
    // Used for two cases, no current repository and no single selected file, since the user's
    // remedy is the same.
    const CZQString single("You must select a single file to be opened locally.");
    std::unique_ptr<CMOXFileListObj> repository(view->GetCurrentRepositoryFromFileView());
    const CZQString workingDir = MOXRepositoryWorkingDir(repository.get());
    std::unique_ptr<CMOXFileListObj> file;
    if (!repository) {
        VRMessageBox(single, this, QMessageBox::NoIcon);
    } else if (workingDir.IsEmpty()) {
        VRMessageBox(CZQString("The local file could not be opened because the working directory is not set."), this,
                     QMessageBox::NoIcon);
    } else if (!(file.reset(Get1SelectedFile(true)), file)) {
        VRMessageBox(single, this, QMessageBox::NoIcon);
    } else {
        const CZQString localPath = Join(workingDir, "/", file->m_name);
        const QString local = ToQString(localPath);
        if (!QFileInfo(local).isReadable()) {
            // No readable local copy: the server's copy is fetched into the
            // working directory first (asking before a writable file is
            // replaced), then opened.
            CMOXDesktopGet get(this, this);
            // The version comes from the list entry, so the copy fetched is the one the view
            // shows.
            get.options.branch = GetCurrentChosenBranch();
            get.options.version = file->m_version;
            get.options.fileDate = kFileDateCurrent;
            const CMOXResult& got = get.OneFile(PathOf(*file), localPath, kWritableFilePrompt, true);
            // The status gives the general result; a text from the get itself, when there is one,
            // replaces the general wording.
            CMOXResult result = Comms()->ResultOf(got.status);
            if (!got.text.IsEmpty()) result.text = got.text;
            MOXShowFailure(this, CZQString("Error getting file: "), result);
            // Only a fetch needs these refreshes, so they are inside this branch; opening an
            // existing copy skips them.
            RefreshRepositoryInView(view);
            RefreshChangelistsPane();
            RefreshActivityLog();
        }
        // Readability is tested again because the fetch may have failed or been declined. In that
        // case nothing is launched and this message does not appear; it is kept for a file that is
        // there but could not be opened.
        if (QFileInfo(local).isReadable() && !VRLaunchAssociatedApplication(localPath, nullptr))
            VRMessageBox(CZQString("The local file could not be opened."), this, QMessageBox::NoIcon);
    }
    SetRefreshIsAllowed(true);
}
