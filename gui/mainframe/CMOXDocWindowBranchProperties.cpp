// The main window's Branch Info: the branch properties dialog for the one
// branch selected in the active graphical branch tree, else for the active
// source view's branch (in mainline mode for the mainline itself), and the
// mainline's refresh after it saved something.
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/branchtree/CMOXGraphicalBranchTreeWindow.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/MOXPropertiesBranchDlg.h"
#include "records/CMOXBranch.h"

void CMOXDocWindow::slotactionBranchProperties() {
    CZQString mainline, name;
    bool isMainline = false;
    auto* tree = IsLoggedIn() ? dynamic_cast<CMOXGraphicalBranchTreeWindow*>(GetActiveView()) : nullptr;
    CMOXSourceView* view = IsLoggedIn() && !tree ? GetActiveSourceViewWindow() : nullptr;
    if (tree) {
        CMOXBranchList selected;
        tree->GetSelectedBranchList(selected);
        if (const CMOXBranch* one = selected.GetCount() == 1 ? selected.FetchMOXBranchAt(1) : nullptr) {
            name = one->m_name;
            isMainline = one->m_parentBranchID == CMOXBranch::kNoBranchID;
            mainline = isMainline ? one->m_name : one->GetMainlineName();
        }
    } else if (view) {
        std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
        if (branch) {
            mainline = branch->GetMainlineName();
            isMainline = branch->IsMainline();
        }
        name = view->GetCurrentBranchName();
    }
    if (!mainline.IsEmpty() && !name.IsEmpty() && Comms()) {
        SetRefreshIsAllowed(false);
        CMOXConnectionScope connection(*Comms(), [this] { return Connect(false, true); });
        bool accepted = false;
        if (connection.IsConnected()) {
            CMOXPropertiesBranchDlg dialog(this, mainline, name, this, isMainline);
            accepted = dialog.exec() == QDialog::Accepted;
        }
        connection.Release();
        SetRefreshIsAllowed(true);
        if (accepted) slotactionRefreshMainline(mainline, true);
    }
    EndCommand();
}
