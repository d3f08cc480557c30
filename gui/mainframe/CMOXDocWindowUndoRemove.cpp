// The main window's Undo Check Out over the active source view's selection:
// only while logged in, the automatic refresh held while the dialog runs,
// the selected repository and the activity log refreshed after it.
#include <memory>

#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXUndoCheckoutDlg.h"
#include "records/CMOXFileListObj.h"

namespace {

const char kSelectFileOrRepository[] = "You must select one file or repository before continuing.";

}  // namespace

void CMOXDocWindow::slotactionUndoCheckOut() {
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        if (CMOXSourceView* view = GetActiveSourceViewWindow()) {
            // The dialog takes the list and its entries over.
            auto* files = new CMOXFileList;
            view->GetActiveSelections(*files, false, nullptr, false);
            if (files->GetCount() == 0) {
                delete files;
                VRMessageBox(CZQString(kSelectFileOrRepository), this, QMessageBox::Information);
            } else {
                bool accepted = false;
                {
                    CMOXUndoCheckoutDlg dialog(this, view->GetCurrentBranchName(), this);
                    dialog.SetFilesToRetrieve(files, true);
                    accepted = dialog.exec() == QDialog::Accepted;
                }
                if (accepted) {
                    RefreshSelectedRepositoryOf(*view);
                    RefreshActivityLog();
                    // Files may have left their pending changelists.
                    RefreshChangelistsPane();
                }
            }
        }
        SetRefreshIsAllowed(true);
    }
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}
