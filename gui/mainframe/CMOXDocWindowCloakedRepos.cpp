// The main window's Cloaked Repositories command: the dialog over the user's
// cloaked repositories of the connection's mainlines; what it uncloaked is
// written to the settings and the branch trees show it.
#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQRegistry.h"
#include "gui/admin/login/CMOXCloakedRepositoriesDlg.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/commands/CMOXActionManager.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "records/MOXCloakedRepoList.h"

void CMOXDocWindow::slotactionCloakedRepositories() {
    if (IsLoggedIn()) {
        CZQRegistry settings(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
        settings.Init();
        // Another window or process may have changed the list meanwhile.
        const bool reloaded = GetCloakedRepoList().RefreshCache(settings);
        CMOXBranchRepoFileModelManager& models = ClientCache()->Part<CMOXBranchRepoFileModelManager>();
        CMOXBranchTreeModel* tree = models.GetBranchTreeModel();
        CZQStringList mainlines;
        if (tree) tree->GetMainlineNames(mainlines);
        bool uncloaked = false;
        {
            SetRefreshIsAllowed(false);
            CMOXCloakedRepositoriesDlg dialog(this, &mainlines, this);
            dialog.exec();
            uncloaked = dialog.WasUncloaked();
            SetRefreshIsAllowed(true);
        }
        if (uncloaked) {
            GetCloakedRepoList().WriteToRegistry(settings);
            if (tree) tree->RefreshCloakingForAllBranches();
        }
        if (reloaded) {
            if (tree) tree->RefreshCloakingForAllBranches();
            models.RefreshAllBranches();
        }
        if (uncloaked || reloaded) {
            if (CMOXSourceView* view = GetActiveSourceViewWindow()) m_actionManager->SourceViewGainedFocus(view);
        }
    }
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}
