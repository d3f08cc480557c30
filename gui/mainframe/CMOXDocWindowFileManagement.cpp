// The main window's commands that change where files live and what they
// carry: Add Files, Move Files, Move Repository, Change State and Bulk
// Custom Field Changes; and the small edit and view commands (Copy, Select
// All, Select None, Existing Source Tree). The ViewMOX functions take their
// input from arguments, so that the source view's drops and state submenu
// reuse them.
#include <QApplication>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QTextCursor>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/widgets/CMOXActivityLog.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/framework/document/MOXRepositoryWorkingDir.h"
#include "gui/operations/CMOXAddFilesDlg.h"
#include "gui/operations/CMOXBulkCustomFieldChangeDlg.h"
#include "gui/operations/CMOXChangeStateDlg.h"
#include "gui/operations/CMOXMoveDlg.h"
#include "gui/panes/reports/CMOXPreview.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

namespace {

// The command slots check the login, pass the work to a ViewMOX function or to RunFileCommand, and
// leave the window with its keys reset. The working functions share one order: hold the automatic
// refresh, gather the items, run the dialog in a block of its own, copy its results out before it
// is destroyed, free the items, refresh what changed and allow the automatic refresh again. A
// log-off is signalled last, when neither the dialog nor the view is needed any more. The edit
// commands go to the activity log while it has the focus and otherwise to the active view.
const char kSelectFileOrRepository[] = "You must select one file or repository before continuing.";

// The flags of a branch's root repository (either bit).
constexpr uint32_t kRootRepositoryFlags = 0x10010;

}  // namespace

// ---------------------------------------------------------------- add

void CMOXDocWindow::slotactionAddFile() {
    if (IsLoggedIn()) ViewMOXAddFiles();
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}

void CMOXDocWindow::ViewMOXAddFiles() {
    SetRefreshIsAllowed(false);
    CMOXSourceView* view = GetActiveSourceViewWindow();
    // The selected repository is owned here. Without a view, a controller or a selection the
    // function leaves quietly, and it must allow the refresh again on that path too.
    std::unique_ptr<CMOXFileListObj> repository(view && view->GetController() ? view->GetSelectedRepo() : nullptr);
    if (!repository) {
        SetRefreshIsAllowed(true);
        return;
    }
    bool accepted = false, loggedOff = false;
    {
        // The wait cursor covers building and filling the dialog. It is dropped before exec, or it
        // would stay for as long as the user works in the dialog.
        std::unique_ptr<CVRChangeCursor> wait(new CVRChangeCursor(Qt::WaitCursor));
        CMOXAddFilesDlg dialog(this, repository->m_repositoryPath, GetCurrentChosenBranch(),
                               MOXRepositoryWorkingDir(*repository), this);
        // Files dropped on the window fill the dialog's list, once.
        if (!m_filesToBeAdded.isEmpty()) {
            // Two lists run in step, the folder and the name of one file sharing an index:
            // /tmp/a/x.txt becomes /tmp/a in the first and x.txt in the second.
            QStringList folders, names;
            for (const QString& path : m_filesToBeAdded) {
                const QFileInfo info(path);
                folders << info.absolutePath();
                names << info.fileName();
            }
            dialog.SetAddFilesList(folders, names);
            m_filesToBeAdded.clear();
        }
        wait.reset();
        accepted = dialog.exec() == QDialog::Accepted;
        loggedOff = dialog.ShouldLogOff();
    }
    if (accepted) {
        // The view cannot be null here, since the repository came from it.
        RefreshBranchInView(view);
        RefreshActivityLog();
        RefreshChangelistsPane();
    }
    SetRefreshIsAllowed(true);
    if (loggedOff) emit signalForceServerDisconnectAndLogoff();
}

// ---------------------------------------------------------------- move

void CMOXDocWindow::slotactionMoveFile() {
    // Null arguments mean that the items come from the view's own selection and that no
    // destination is preset.
    if (IsLoggedIn()) ViewMOXMoveFileOrRepo(false, nullptr, nullptr);
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}

void CMOXDocWindow::slotactionMoveRepo() {
    if (IsLoggedIn()) ViewMOXMoveFileOrRepo(true, nullptr, nullptr);
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}

void CMOXDocWindow::ViewMOXMoveFileOrRepo(bool repository, const CMOXFileList* files,
                                          const CMOXFileListObj* destination) {
    SetRefreshIsAllowed(false);
    CMOXSourceView* view = GetActiveSourceViewWindow();
    std::unique_ptr<CMOXBranch> branch(view ? view->GetSelectedBranch() : nullptr);
    if (!branch) {
        SetRefreshIsAllowed(true);
        return;
    }
    // The dialog copies the items; given ones stay the caller's.
    CMOXFileList items((branch->m_flags & CMOXBranch::kFlagCaseSensitive) != 0);
    // The caller's entries are cloned, so the cleanup at the end frees the clones only. List
    // positions start at 1.
    if (files) {
        for (uint32_t i = 1; i <= files->GetCount(); ++i) {
            const CMOXFileListObj* item = files->FetchMOXFileListObjAt(i);
            if (!item) continue;
            // A repository move looks at the first entry present and stops there. If that entry is
            // a file, nothing is added and nothing moves, even when a repository follows it.
            if (repository) {
                if (item->IsRepository()) items.AddMOXFileListObjToList(item->Clone(), false, false);
                break;
            }
            if (!item->IsRepository()) items.AddMOXFileListObjToList(item->Clone(), false, false);
        }
    } else if (repository) {
        // The view exists here because a branch was obtained from it. The list takes over the
        // selected repository, and the cleanup below frees it.
        if (CMOXFileListObj* selected = view->GetSelectedRepo()) items.AddMOXFileListObjToList(selected, false, false);
    } else {
        view->GetActiveFileSelections(items, false, nullptr, false, nullptr);
    }
    // Points into the list, so it must not be used after the list is emptied below.
    const CMOXFileListObj* first = items.FetchMOXFileListObjAt(1);
    bool accepted = false;
    if (!first) {
        // Nothing to move.
    } else if (repository && ((first->m_flags & kRootRepositoryFlags) != 0 ||
                              first->m_repositoryPath == view->GetCurrentBranchName())) {
        // The branch's root: by its flags, or by its path (the branch's
        // name), since the repository tree's copies do not carry the flags.
        VRMessageBox(CZQString("You cannot move the root repository."), this, QMessageBox::Information);
    } else {
        CMOXMoveDlg dialog(this, this, view->GetMainlineBranchName(), branch.get(),
                           destination ? destination->m_repositoryPath : CZQString(), &items);
        // The destination tree opens in the same sort direction as the view's repository tree.
        dialog.m_treeviewDestinationRepo->sortByColumn(
            0, view->GetRepoTreeSortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    items.EmptyListAndDeleteContents();
    if (accepted) {
        // A moved repository is left out here, because the whole mainline is refreshed for it at
        // the end, once the automatic refresh is allowed again.
        if (!repository) RefreshBranchInView(view);
        RefreshActivityLog();
        RefreshChangelistsPane();
    }
    SetRefreshIsAllowed(true);
    if (accepted && repository) slotactionRefreshMainline(view->GetMainlineBranchName(), true);
}

// ---------------------------------------------------------------- workflow state and custom fields

void CMOXDocWindow::slotactionChangeState() {
    if (IsLoggedIn()) ViewMOXChangeState(nullptr, CMOXChangeStateDlg::kNoState);
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}

void CMOXDocWindow::ViewMOXChangeState(const CMOXFileList* files, uint32_t stateId) {
    SetRefreshIsAllowed(false);
    CMOXSourceView* view = GetActiveSourceViewWindow();
    CMOXFileList selection;
    // Only a call without files reads the selection. With no view either, it stays empty and the
    // user gets the message below.
    if (!files && view) view->GetActiveSelections(selection, true, nullptr, true);
    const CMOXFileList* items = files ? files : &selection;
    if (items->GetCount() == 0) {
        VRMessageBox(CZQString(kSelectFileOrRepository), this, QMessageBox::Information);
        SetRefreshIsAllowed(true);
        return;
    }
    bool accepted = false, loggedOff = false;
    {
        CMOXChangeStateDlg dialog(this, this, GetCurrentChosenBranch(), items, stateId);
        accepted = dialog.exec() == QDialog::Accepted;
        loggedOff = dialog.IsLogOffRequested();
    }
    // Frees only what was read from the view. When the caller passed files this list is empty, and
    // the caller's own entries are left alone.
    selection.EmptyListAndDeleteContents();
    if (accepted) {
        if (view) RefreshBranchInView(view);
        RefreshActivityLog();
    }
    SetRefreshIsAllowed(true);
    // A log-off request counts only when the dialog was not accepted; an accepted run refreshes
    // instead.
    if (!accepted && loggedOff) emit signalForceServerDisconnectAndLogoff();
}

void CMOXDocWindow::slotactionBulkFieldChange() {
    // RunFileCommand checks the login, holds the refresh and finds the view. A return inside this
    // body leaves the body alone, so the refresh is still allowed again afterwards.
    RunFileCommand([this](CMOXSourceView& view) {
        CMOXFileList items;
        view.GetActiveSelections(items, false, nullptr, false);
        if (items.GetCount() == 0) {
            VRMessageBox(CZQString(kSelectFileOrRepository), this, QMessageBox::Information);
            return;
        }
        bool changed = false;
        {
            CMOXBulkCustomFieldChangeDlg dialog(this, GetCurrentChosenBranch(), &items, this);
            // Acceptance alone is not enough: if the dialog was accepted without changes, nothing
            // is refreshed.
            changed = dialog.exec() == QDialog::Accepted && dialog.WereChangesMade();
        }
        items.EmptyListAndDeleteContents();
        if (changed) {
            RefreshRepositoryInView(&view);
            RefreshActivityLog();
        }
    });
}

// ---------------------------------------------------------------- edit and view commands

void CMOXDocWindow::slotactionCopy() {
    if (m_activityLogPane && m_activityLogPane->hasFocus()) {
        m_activityLogPane->copy();
    } else if (auto* preview = dynamic_cast<CMOXPreviewView*>(GetActiveView())) {
        // Without focus in the activity log, a preview is the one kind of view that copies here;
        // for other views the command does nothing.
        preview->doCopyToClipboard();
    }
}

void CMOXDocWindow::slotactionSelectAll() {
    if (m_activityLogPane && m_activityLogPane->hasFocus()) {
        m_activityLogPane->selectAll();
    } else if (CVRMDIWindow* view = GetActiveView()) {
        view->slotEditSelectAll();
    }
}

void CMOXDocWindow::slotactionSelectNone() {
    if (m_activityLogPane && m_activityLogPane->hasFocus()) {
        // textCursor returns a copy, so clearing its selection shows only after the cursor is set
        // back on the pane.
        QTextCursor cursor = m_activityLogPane->textCursor();
        cursor.clearSelection();
        m_activityLogPane->setTextCursor(cursor);
    } else if (CVRMDIWindow* view = GetActiveView()) {
        view->slotEditUnselectAll();
    }
}

void CMOXDocWindow::slotactionViewExistingSourceTree() {
    if (!m_mdiArea) return;
    CVRMDIWindow* source = GetAnySourceView();
    if (!source) {
        ViewMOXSource(false, false);
        return;
    }
    // In docked mode the window sits inside a sub-window frame, and it is the frame that is
    // minimized, maximized or activated. Undocked, or without a parent, the window is its own
    // frame.
    QWidget* frame = m_dockedUIMode && source->parentWidget() ? source->parentWidget() : source;
    if (frame->isMinimized()) {
        // A minimized source window comes back in the style of the active one: maximized if that
        // is maximized or itself minimized, normal if it is neither or if no window is active.
        CVRMDIWindow* active = GetActiveView();
        QWidget* activeFrame = active && m_dockedUIMode && active->parentWidget() ? active->parentWidget() : active;
        if (activeFrame && (activeFrame->isMaximized() || activeFrame->isMinimized()))
            frame->showMaximized();
        else
            frame->showNormal();
    } else if (m_dockedUIMode) {
        // If the parent is not an MDI sub-window the cast gives null, and the source view only
        // takes the focus.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) m_mdiArea->setActiveSubWindow(sub);
        source->setFocus(Qt::ActiveWindowFocusReason);
    } else {
        source->activateWindow();
    }
}
