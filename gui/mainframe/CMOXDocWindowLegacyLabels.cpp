// The main window's Upgrade Legacy Labels command: the legacy labels dialog
// for the active source view's mainline (the automatic refresh held while it
// is open), then a soft refresh.
#include "comms/CMOXComms.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXLegacyLabelDlg.h"

void CMOXDocWindow::slotactionUpgradeLegacyLabels() {
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        CMOXSourceView* view = GetActiveSourceViewWindow();
        {
            CMOXLegacyLabelDlg dialog(this, this, view ? view->GetMainlineBranchName() : CZQString());
            dialog.exec();
        }
        SetRefreshIsAllowed(true);
        slotactionSoftRefresh();
    }
    if (moxApp) moxApp->ResetKeyState();
}
