// The main window's Create Mainline Branch and Destroy Mainline Branch
// commands: the create mainline dialog (the mainline created from its
// choices, the dialog shown again with them after a refusal) and the
// destroy removed mainline dialog, with the automatic refresh held while
// each is open.
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/admin/database/CMOXCreateBaseRepositoryDlg.h"
#include "gui/admin/database/CMOXDestroyMainlineDlg.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/mainframe/CMOXCommandEnd.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

// Logged in is enough: an idle connection closed by the delayed disconnect
// opens again with the dialog's first request.
void CMOXDocWindow::slotactionDestroyMainline() {
    MOXRunHeldDialogCommand<CMOXDestroyMainlineDlg>(*this, this, this);
}

void CMOXDocWindow::slotactionCreateBaseRepo() {
    ViewMOXCreateBaseRepository();
    EndCommand();
}

// Logged in is enough to open the dialog: the mainline list's request opens
// an idle connection again. The attempts then hold one use of the
// connection.
bool CMOXDocWindow::ViewMOXCreateBaseRepository() {
    if (!Comms() || !IsLoggedIn() || !ClientCache()) return false;
    SetRefreshIsAllowed(false);
    CZQStringList* names = nullptr;
    CVRDateTimeList* dates = nullptr;
    ClientCache()->GetBaseRepositoryList(true, names, dates);
    const bool exists = names && names->GetCount() > 0;
    delete names;
    delete dates;
    CMOXCreateBaseRepositoryDlg dialog(this, this, exists);
    if (dialog.exec() != QDialog::Accepted) {
        SetRefreshIsAllowed(true);
        return false;
    }
    CMOXConnectionScope connection(*Comms(), [this] { return Connect(false, true); });
    if (!connection.IsConnected()) {
        SetRefreshIsAllowed(true);
        return false;
    }
    CZQString created;
    for (;;) {
        CZQString mainline = dialog.GetBaseRepo();
        CZQString connection;
        dialog.GetRDBMSConnName(connection);
        const uint8_t status = ClientCache()->AddBaseRepository(mainline, false, connection, CZQString(),
                                                                dialog.GetComments(), nullptr, nullptr, nullptr,
                                                                dialog.GetCaseSensitive(), nullptr);
        if (status == kCmdStatusOK) {
            created = mainline;
            break;
        }
        CMOXResult result = Comms()->ResultOf(status);
        if (result.text.IsEmpty() && status == kCmdStatusRepositoryAlreadyExists)
            result.text = "Mainline branch already exists.";
        MOXShowFailure(this, CZQString("Error creating mainline branch: "), result);
        if (dialog.exec() != QDialog::Accepted) break;
    }
    connection.Release();
    SetRefreshIsAllowed(true);
    if (created.IsEmpty()) return false;
    ClientCache()->Part<CMOXBranchRepoFileModelManager>().RefreshAllBranches();
    const int slash = created.ReverseFind('/');
    const CZQString last = slash < 0 ? created : created.Mid(slash + 1, static_cast<int>(created.GetLength()) - slash - 1);
    if (CMOXSourceView* view = GetActiveSourceViewWindow()) view->SetDefaultBranchSelection(last, last);
    return true;
}
