// The main window's History command: the history dialog of the selected
// file or repository of the active source view. The changelists pane is
// refreshed afterwards; the branch and the activity log when the dialog's
// commands changed something on the server. And the file history column
// layout that every file history pane of the connection shares.
#include <QApplication>
#include <QCursor>
#include <memory>

#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/mainframe/CMOXDocWindow.h"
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
        else if (first)
            repository.reset(view->GetCurrentRepositoryFromFileView());
        if (!repository) {
            cursor.Restore();
            selection.EmptyListAndDeleteContents();
            SetRefreshIsAllowed(true);
            VRMessageBox(CZQString("Unable to find the repository for the selected files."), this,
                         QMessageBox::Information);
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
    if (moxApp) moxApp->ResetKeyState();
}

void CMOXDocWindow::SetDefaultHistoryColumnSettings(const CZQString& settings) {
    CMOXClientDoc::SetDefaultHistoryColumnSettings(settings);
    emit signalRestoreHistoryColumns();
}
