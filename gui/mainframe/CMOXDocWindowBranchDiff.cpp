// The main window's Branch Differences: the selection dialog for the
// branch of the active source view (at its repository), or for the first of
// two branches selected in the active graphical branch tree with the second
// preselected; then the report the comparison left, and the refresh of the
// mainline when a branch changed.
#include <QMdiSubWindow>
#include <memory>

#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "gui/branchdiff/CMOXBranchDiffDlg.h"
#include "gui/branchtree/CMOXGraphicalBranchTreeWindow.h"
#include "gui/browse/CMOXBranchTreeView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"

namespace {

bool StartsWithNoCase(const QString& text, const char* prefix) {
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

}  // namespace

// Either view fills the same values: branch, path and, from the tree alone, preselected. No scope
// guard ends the command here, so each return calls EndCommand itself, and a return added after
// SetRefreshIsAllowed(false) must also allow the refresh again.
void CMOXDocWindow::slotactionBranchDiff() {
    if (!IsLoggedIn()) {
        EndCommand();
        return;
    }
    std::unique_ptr<CMOXBranch> branch;
    CZQString path, preselected;
    Qt::SortOrder order = Qt::AscendingOrder;
    if (auto* tree = dynamic_cast<CMOXGraphicalBranchTreeWindow*>(GetActiveView())) {
        CMOXBranchList selected;
        tree->GetSelectedBranchList(selected);
        // Indexes in this list start at 1: the first branch becomes the dialog's own, the second
        // only lends its name for the preselection.
        if (selected.GetCount() != 2) {
            EndCommand();
            return;
        }
        // The unique_ptr deletes what it holds, so it gets a clone and not the list's record.
        branch.reset(selected.FetchMOXBranchAt(1)->Clone());
        path = branch->GetRecordID() == 0 ? branch->m_name : branch->m_rootRepositoryPath;
        preselected = selected.FetchMOXBranchAt(2)->m_name;
    } else if (CMOXSourceView* view = GetActiveSourceViewWindow()) {
        branch.reset(view->GetSelectedBranch());
        path = view->GetCurrentRepositoryProjectPath();
        // Without a current path the topmost repository stands in; with no controller either, path
        // stays empty and the check below ends the command.
        if (path.IsEmpty())
            if (const CMOXFileListObj* top = view->GetController() ? view->GetController()->GetTopmostRepository() : nullptr)
                path = top->m_repositoryPath;
        if (view->m_pBranchTreeView) order = view->m_pBranchTreeView->GetCurrentSortOrder();
    }
    // Also catches an active view of neither kind, which leaves both values unset.
    if (!branch || path.IsEmpty()) {
        EndCommand();
        return;
    }
    SetRefreshIsAllowed(false);
    CMOXBranchDiffDlg dialog(this, branch.get(), path, this, order, GetUserOptions().GetHideSnapshotBranches(),
                             GetUserOptions().GetShowHiddenBranches());
    if (!preselected.IsEmpty() && !dialog.SetBranchSelection(preselected)) {
        VRMessageBox(CZQString("Cannot preform the selected branch differences because the branches selected do "
                               "not share a common repository."),
                     this, QMessageBox::Warning);
        SetRefreshIsAllowed(true);
        EndCommand();
        return;
    }
    dialog.exec();
    // The dialog lives until the method returns, so its pointer is cleared once the report is
    // taken over; from here the report is either deleted below or passed to ShowReportWindow.
    if (CZQFile* report = dialog.m_reportFile) {
        dialog.m_reportFile = nullptr;
        bool shown = false;
        if (dialog.m_reportHtml && GetUserOptions().GetViewHTMLReportsInExternalBrowser()) {
            QString name = ToQString(report->GetFileName());
            if (!name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) &&
                report->Rename(CZQStringFromQString(name + QStringLiteral(".html")), false))
                name = ToQString(report->GetFileName());
            if (!StartsWithNoCase(name, "file://")) name.prepend(QStringLiteral("file://"));
            // The file is removed only when no browser opened, as a started browser still has to
            // read it. shown is set in both cases, because report is deleted and must not reach
            // the preview.
            if (!OpenBrowserToAddress(CZQStringFromQString(name), this)) report->Remove();
            delete report;
            shown = true;
        }
        if (!shown) ShowReportWindow("Preview Branch Differences Report", report, dialog.m_reportHtml, true);
    }
    SetRefreshIsAllowed(true);
    if (dialog.m_branch1Changed) {
        CZQString mainline;
        GetRootFromRepoPath(path, mainline);
        slotactionRefreshMainline(mainline, false);
    }
    UpdateChangelistsPaneWithNewMainline(true);
    EndCommand();
}
