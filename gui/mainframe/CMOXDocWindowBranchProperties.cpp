// The main window's Branch Info: the branch properties dialog for the active
// source view's branch (in mainline mode for the mainline itself) and the
// mainline's refresh after it saved something.
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/MOXPropertiesBranchDlg.h"
#include "records/CMOXBranch.h"

void CMOXDocWindow::slotactionBranchProperties() {
    CMOXSourceView* view = IsLoggedIn() ? GetActiveSourceViewWindow() : nullptr;
    std::unique_ptr<CMOXBranch> branch(view ? view->GetSelectedBranch() : nullptr);
    const CZQString mainline = branch ? branch->GetMainlineName() : CZQString();
    const CZQString name = view ? view->GetCurrentBranchName() : CZQString();
    if (!mainline.IsEmpty() && !name.IsEmpty() && Comms()) {
        SetRefreshIsAllowed(false);
        CMOXConnectionScope connection(*Comms(), [this] { return Connect(false, true); });
        bool accepted = false;
        if (connection.IsConnected()) {
            CMOXPropertiesBranchDlg dialog(this, mainline, name, this, branch->IsMainline());
            accepted = dialog.exec() == QDialog::Accepted;
        }
        connection.Release();
        SetRefreshIsAllowed(true);
        if (accepted) slotactionRefreshMainline(mainline, true);
    }
    if (moxApp) moxApp->ResetKeyState();
}
