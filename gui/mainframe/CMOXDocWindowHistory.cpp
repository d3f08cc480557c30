// The main window's History command: the history dialog of the selected
// file or repository of the active source view. The changelists pane is
// refreshed afterwards; the branch and the activity log when the dialog's
// commands changed something on the server. And the file history column
// layout that every file history pane of the connection shares. Annotate:
// the annotate dialog for the selected file (of a snapshot branch, its
// version in the parent branch).
#include <QApplication>
#include <QCursor>
#include <memory>

#include "foundation/files/ZQPathHelpers.h"
#include "gui/browse/CMOXBranchTreeView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/commands/CMOXActionManager.h"
#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/mainframe/CMOXCommandEnd.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/panes/history/CMOXAnnotateDlg.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

namespace {

constexpr int16_t kSnapshotBranchType = 2;

// Restores the cursor however the preparation ends.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { Restore(); }
    void Restore() {
        if (m_on) QApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = true;
};

}  // namespace

void CMOXDocWindow::slotactionHistory() {
    const CMOXCommandEnd end(*this);
    CMOXSourceView* view = IsLoggedIn() ? GetActiveSourceViewWindow() : nullptr;
    if (!view) return;
    SetRefreshIsAllowed(false);
    bool changed = false;
    {
        WaitCursor cursor;
        CMOXFileList selection;
        view->GetActiveSelections(selection, false, nullptr, false);
        const CMOXFileListObj* first = selection.FetchMOXFileListObjAt(1);
        std::unique_ptr<CMOXFileListObj> repository;
        if (first && first->IsRepository())
            repository.reset(view->GetSelectedRepo());
        else if (first) {
            repository.reset(view->GetCurrentRepositoryFromFileView());
            // The history list takes the columns as the source view's
            // history shows them now.
            TakeFileHistoryColumnsFrom(*view);
        }
        if (!repository) {
            cursor.Restore();
            selection.EmptyListAndDeleteContents();
            SetRefreshIsAllowed(true);
            VRMessageBox(CZQString("Unable to find the repository for the selected files."), this,
                         QMessageBox::NoIcon);
            return;
        }
        bool snapshot = false;
        if (m_mdiArea) {
            std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
            snapshot = branch && branch->m_type == kSnapshotBranchType;
        }
        CMOXHistoryDlg dialog(this, this, true, false, false, false);
        dialog.SetItemToHistory(GetCurrentChosenBranch(), snapshot, repository.get(), first);
        cursor.Restore();
        dialog.exec();
        changed = dialog.WereChangesMade();
        selection.EmptyListAndDeleteContents();
    }
    RefreshChangelistsPane();
    if (changed) {
        RefreshBranch(view->GetMainlineBranchName(), view->GetCurrentBranchName());
        RefreshActivityLog();
    }
    SetRefreshIsAllowed(true);
}

void CMOXDocWindow::SetDefaultHistoryColumnSettings(const CZQString& settings) {
    CMOXClientDoc::SetDefaultHistoryColumnSettings(settings);
    emit signalRestoreHistoryColumns();
}

void CMOXDocWindow::slotactionAnnotate() {
    // Runs with the automatic refresh held off while its dialog is open.
    const auto annotate = [this] {
        CMOXSourceView* view = GetActiveSourceViewWindow();
        if (!view) {
            VRMessageBox(CZQString("Could not access active source view."), this, QMessageBox::Warning);
            return;
        }
        CMOXFileList selection;
        view->GetActiveFileSelections(selection, false, nullptr, false, nullptr);
        if (selection.GetCount() != 1) {
            selection.EmptyListAndDeleteContents();
            VRMessageBox(CZQString("You must select one file before continuing."), this, QMessageBox::NoIcon);
            return;
        }
        std::unique_ptr<CMOXFileListObj> file(selection.FetchMOXFileListObjAt(1)->Clone());
        selection.EmptyListAndDeleteContents();
        if (file->IsRepository()) return;
        std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
        bool accepted = false;
        if (branch && branch->m_type == kSnapshotBranchType) {
            // A snapshot's own versions are its parent's: annotate there.
            CMOXBranchTreeView* tree = view->m_pBranchTreeView;
            std::unique_ptr<CMOXBranch> parent(
                tree && tree->window()->isActiveWindow() ? tree->GetParentOfSelectedBranch() : nullptr);
            if (!parent) return;
            CZQString path, relatedBranch = parent->m_name;
            GetFullFilePathnameFromDirectoryAndFilename(file->m_repositoryPath, file->m_name, path);
            CMOXFileListObj* related = nullptr;
            uint32_t version = 0;
            GetFileVersionInRelatedBranch(this, view->GetCurrentBranchName(), path, CZQString("1"), relatedBranch,
                                          related, &version);
            std::unique_ptr<CMOXFileListObj> relatedFile(related);
            if (!relatedFile) return;
            CMOXAnnotateDlg dialog(this, relatedFile.get(), relatedBranch, this, version, true);
            accepted = dialog.exec() == QDialog::Accepted;
        } else {
            CMOXAnnotateDlg dialog(this, file.get(), view->GetCurrentBranchName(), this, 0, true);
            accepted = dialog.exec() == QDialog::Accepted;
        }
        if (accepted) GetActionManager().slotSourceViewLostFocus();
    };
    const CMOXCommandEnd end(*this);
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        annotate();
        SetRefreshIsAllowed(true);
    }
}
