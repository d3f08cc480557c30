// The main window's tool commands of the user's own settings: Working
// Directories (every mapping of the user, on any computer; a list that
// cannot be read is told, in the status bar and the activity log when its
// outage was boxed already) and Change Password.
#include <memory>

#include "gui/browse/CMOXSourceView.h"
#include "comms/CMOXComms.h"
#include "gui/framework/document/MOXTellFailure.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/workdirs/CEditWorkingDirectoriesDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXWorkingDirList.h"
#include "records/MOXCmdStatus.h"

void CMOXDocWindow::slotactionEditWorkingDirectories() {
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        CMOXWorkingDirList* mappings = nullptr;
        CMOXBranchList* branches = nullptr;
        const CMOXResult read = Comms()->ResultOf(ClientCache()->GetWorkingDirectories(mappings, branches));
        bool changed = false;
        if (!read.Ok() || !branches) {
            delete mappings;
            delete branches;
            // The command opens nothing without the list: its box, one an
            // outage, else the status bar, and the activity log say why.
            MOXTellFailure(this, this, CZQString("Error getting working directory list: "), read);
        } else {
            if (!mappings) mappings = new CMOXWorkingDirList;
            // The dialog takes both lists.
            CEditWorkingDirectoriesDlg dialog(this, this, mappings, branches);
            dialog.exec();
            changed = dialog.WasChanged();
        }
        SetRefreshIsAllowed(true);
        if (changed) {
            ClientCache()->Part<CMOXBranchRepoFileModelManager>().RefreshAllBranches();
            RefreshActivityLog();
            // The working directory texts of the views' status bars, and the
            // main window's for the active view's repository.
            for (QWidget* window : GetWindowList())
                if (auto* view = qobject_cast<CMOXSourceView*>(window)) view->slotUpdateStatusBarWorkingDirText();
        }
    }
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}

void CMOXDocWindow::slotactionChangePassword() {
    if (IsLoggedIn()) ViewMOXChangePassword(false);
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}
