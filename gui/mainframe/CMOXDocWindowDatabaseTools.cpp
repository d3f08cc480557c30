// The main window's Analyze/Repair Database and Export Repository to
// Mainline commands.
#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "gui/admin/database/CMOXExportRepositoryToMainlineDlg.h"
#include "gui/admin/database/CMOXRDBMSAnalyzerDlg.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

namespace {

// Runs two dialogs with the automatic refresh held and, once a dialog is gone, refreshes the views
// by what it reported. Maintenance needs to know only whether a repair began. The export copies
// names and a connection id out of its dialog while that still exists, then uses them to select
// either the new mainline or the destination repository in the source view. The helper here takes
// the first part of a path: /Main/src/lib gives Main, Main gives itself, and an empty path or one
// of slashes alone gives an empty string.
CZQString MainlineOf(const CZQString& path) {
    const std::string text = path.GetSafeStringPtr();
    const size_t start = text.find_first_not_of('/');
    if (start == std::string::npos) return CZQString();
    const size_t end = text.find('/', start);
    return CZQString(text.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str());
}

}  // namespace

void CMOXDocWindow::slotactionRDBMSMaintenance() {
    if (!Comms() || !Comms()->IsLoggedOn()) {
        EndCommand();
        return;
    }
    SetRefreshIsAllowed(false);
    bool repaired = false;
    {
        CMOXRDBMSAnalyzerDlg dialog(this, this);
        dialog.exec();
        // Read while the dialog still exists. A started repair counts however the dialog was
        // closed, so the result of exec is not looked at.
        repaired = dialog.GetRepairStarted();
    }
    SetRefreshIsAllowed(true);
    if (repaired) slotactionHardRefresh();
    EndCommand();
}

void CMOXDocWindow::slotactionExportRepoToMainline() {
    if (Comms() && Comms()->IsLoggedOn() && ClientCache()) ViewMOXExportRepositoryToMainline();
    EndCommand();
}

bool CMOXDocWindow::ViewMOXExportRepositoryToMainline() {
    if (!Comms() || !ClientCache()) return false;
    SetRefreshIsAllowed(false);
    CZQString newMainline, sourceBranch, sourceRepository, destination, destinationRepository, comments;
    // All bits set stands for no connection; the selection step below tests for this value after
    // the dialog has had its chance to replace it.
    uint32_t connectionId = 0xFFFFFFFFu;
    bool exported = false;
    {
        CMOXExportRepositoryToMainlineDlg dialog(this, this);
        if (CMOXSourceView* view = GetActiveSourceViewWindow()) {
            const CZQString branch = view->GetCurrentBranchName();
            std::unique_ptr<CMOXFileListObj> repository(view->GetSelectedRepo());
            // The source is preset only when both a branch and a repository are selected;
            // otherwise the dialog opens without one.
            if (!branch.IsEmpty() && repository) dialog.SetBranchRepositorySrc(branch, repository.get());
        }
        if (dialog.exec() == QDialog::Accepted) {
            exported = true;
            newMainline = dialog.GetNewMainlineName();
            dialog.GetSrcAndDestInformation(sourceBranch, sourceRepository, destination,
                                            destinationRepository, comments, connectionId);
        }
    }
    SetRefreshIsAllowed(true);
    if (exported) {
        slotactionSoftRefresh();
        // The active view is looked up again, after the dialog and the refresh, rather than kept
        // from before them.
        if (CMOXSourceView* view = GetActiveSourceViewWindow()) {
            // The name box keeps its text when the existing-mainline option
            // is chosen, so the kind of export decides what is selected.
            if (connectionId != 0xFFFFFFFFu && !newMainline.IsEmpty())
                view->SetDefaultBranchSelection(newMainline, newMainline);
            else {
                // The destination branch's repository tree is fetched at once
                // so that the repository can be selected in it.
                CMOXBranchRepoFileModelManager& manager = ClientCache()->Part<CMOXBranchRepoFileModelManager>();
                // Switched on just around the selection, so that later fetches are not forced to
                // be synchronous.
                manager.SetForceSynchronousFetch(true);
                view->SetSelectionTo(MainlineOf(destinationRepository), destination, destinationRepository);
                manager.SetForceSynchronousFetch(false);
            }
        }
    }
    return exported;
}
