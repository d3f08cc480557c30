// The main window's Rollback Promote and Rollback Rebase over the active
// source view's selected branch: the server's promotes of the branch (or the
// files its last rebase changed), the branch dialog for the comment (and,
// for a promote, the branch the promote went to), the files, then the
// results dialog, which rolls them back; the branches' repositories and the
// activity log are refreshed when it changed something.
#include <QPointer>
#include <QProgressDialog>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/text/ZQShownName.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/operations/CRollbackPromoteRebaseDlg.h"
#include "gui/operations/CRollbackPromoteRebaseResultsDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXMainlineOptions.h"
#include "records/CMOXUserDetail.h"
#include "records/CRollbackFileResult.h"
#include "records/MOXCmdStatus.h"

namespace {

// "Error: " and the connection's text (or the status's).
void ShowError(uint8_t status, CMOXComms& comms, QWidget* parent) {
    MOXShowFailure(parent, CZQString("Error: "), comms.ResultOf(status));
}

// A message naming branches, each as it shows.
CZQString Formatted(const char* format, const CZQString& a, const CZQString& b = CZQString()) {
    CZQString text;
    // Both ZQShownName temporaries live until the end of this statement, so the pointers taken
    // from them hold for the whole SafeFormat call; keeping such a pointer in a variable for a
    // later call could leave it dangling. A message with a single %s leaves the second name
    // unread.
    text.SafeFormat(format, ZQShownName(a).GetSafeStringPtr(), ZQShownName(b).GetSafeStringPtr());
    return text;
}

}  // namespace

// The comment rule of the options that bear the branch's own name; a branch
// whose name is no mainline's takes the server's default mainline options.
uint32_t CMOXDocWindow::RollbackMinimumComment(const CZQString& branch) {
    // Without a cache or without options the minimum is 0, so the dialog is still opened and no
    // length is imposed from here.
    CMOXClientCacheManager* cache = ClientCache();
    const std::shared_ptr<CMOXMainlineOptions> options = cache ? cache->GetMainlineOptions(branch, true, this) : nullptr;
    // The clamp comes before the conversion to unsigned: a stored -1 gives 0 here, whereas
    // converting it directly would give 4294967295, a length no comment could reach.
    return options ? uint32_t(std::max<int16_t>(0, options->GetMinCommentLengthForPromoteRebase())) : 0;
}

// Both rollback slots call this only after their results dialog reports changes. They pass a
// QPointer, which arrives here as null if the view was destroyed while a dialog ran.
void CMOXDocWindow::RefreshAfterRollback(const CMOXSourceView* view, const CZQString& first,
                                         const CZQString& second) {
    // A view the dialogs closed leaves only the activity log to refresh.
    const CZQString mainline = view ? view->GetMainlineBranchName() : CZQString();
    // An empty mainline name, from a missing view or from the view itself, skips both branches but
    // not the activity log.
    if (!mainline.IsEmpty()) {
        for (const CZQString& branch : {first, second}) {
            if (branch.IsEmpty()) continue;
            // The scope is opened anew for each branch, so a connection that fails for the first
            // does not keep the second from being tried.
            CMOXConnectionScope connection(*this, true);
            if (connection.IsConnected())
                ClientCache()->Part<CMOXBranchRepoFileModelManager>().RefreshBranchesRepositories(mainline, branch);
        }
    }
    RefreshActivityLog();
}

// Works in two server queries with a dialog after each: who was promoted into the selected branch,
// then which files the chosen promote changed. Each query is checked in the same order (failed
// status, null list, empty list), and each of those ends the run with its own message.
void CMOXDocWindow::slotactionRollbackPromote() {
    SetRefreshIsAllowed(false);
    // The dialogs' runs may close the view.
    const QPointer<CMOXSourceView> view(GetActiveSourceViewWindow());
    // The branch record is owned here and freed on return. With no view, or a view without a
    // controller, it stays null and the slot does nothing but restore the refresh setting.
    std::unique_ptr<CMOXBranch> branch(view && view->GetController() ? view->GetSelectedBranch() : nullptr);
    CMOXComms* comms = Comms();
    if (branch && comms) {
        const CZQString name = branch->m_name;
        // A branch record without a mainline name is treated as its own mainline: for a branch
        // "main" with an empty field, both name and mainline are "main".
        const CZQString mainline = branch->GetMainlineName().IsEmpty() ? name : branch->GetMainlineName();
        const auto users = ClientCache()->GetUserSummaryList(this, false);
        CMOXBranchList* rawBranches = nullptr;
        uint8_t status = kCmdStatusOK;
        if (!users) {
            VRMessageBox(CZQString("Error: Server failed to return list of users."), this, QMessageBox::Warning);
        } else if ((status = comms->GetBranchesPromotedTo(name, mainline, rawBranches)) != kCmdStatusOK) {
            ShowError(status, *comms, this);
        } else if (!rawBranches) {
            VRMessageBox(Formatted("Error: Server failed to return list of branches promoted to %s", name), this,
                         QMessageBox::Warning);
        } else if (rawBranches->GetCount() == 0) {
            VRMessageBox(Formatted("There were no promotes to %s to rollback.", name), this,
                         QMessageBox::Information);
        } else {
            // The cached user list is shared, so the dialog is given a list of clones; passing the
            // cached records themselves would tie the dialog to objects the cache also holds.
            auto* copy = new CMOXUserDetailList();
            for (const CMOXUserDetail* user : *users)
                if (user) copy->AddMOXUserDetailToList(user->Clone());
            CRollbackPromoteRebaseDlg dialog(this, this, rawBranches, name, copy, RollbackMinimumComment(name));
            // The list now belongs to the dialog. Clearing the pointer keeps the delete at the end
            // of this block from freeing it a second time.
            rawBranches = nullptr;
            // Null after a cancel, and also when the dialog was accepted with no branch selected;
            // either way nothing more is asked of the server. The record comes from the dialog, so
            // it must not be used beyond the dialog's scope.
            const CMOXBranch* chosen = dialog.exec() == QDialog::Accepted ? dialog.GetSelectedBranch() : nullptr;
            CRollbackFileResultList* rawResults = nullptr;
            if (chosen) {
                // The chosen branch was promoted into the selected one: it
                // goes first, with its record's owner id, then the selected
                // branch and its mainline.
                status = comms->GetFilesChangedDuringPromote(chosen->m_name, name, mainline, rawResults,
                                                             chosen->m_ownerUserID);
                // Adopted before the status is looked at, so a list that arrives together with a
                // failure is freed too.
                std::unique_ptr<CRollbackFileResultList> results(rawResults);
                if (status != kCmdStatusOK) {
                    ShowError(status, *comms, this);
                } else if (!results) {
                    VRMessageBox(CZQString("Error: Server failed to return list of files changed for promote."),
                                 this, QMessageBox::Warning);
                } else if (results->GetCount() == 0) {
                    VRMessageBox(Formatted("There are no promotes to %s from %s to rollback.", name, chosen->m_name),
                                 this, QMessageBox::Information);
                } else {
                    // The release hands the file list over to the results dialog. The comment and
                    // the users are still read from the first dialog, which therefore has to
                    // outlive this one.
                    CRollbackPromoteRebaseResultsDlg resultsDialog(
                        this, this, CRollbackPromoteRebaseResultsDlg::kRollbackPromote, chosen->m_name, name,
                        results.release(), dialog.GetComment(), chosen->m_ownerUserID, dialog.GetUsers());
                    resultsDialog.exec();
                    // Refreshing is allowed again before RefreshAfterRollback runs, since that
                    // call is itself a refresh. The call at the end of the slot serves the paths
                    // that never get here.
                    SetRefreshIsAllowed(true);
                    // A requested logoff takes precedence: the branches are then not refreshed,
                    // even if files were rolled back.
                    if (resultsDialog.IsLogoffRequested())
                        emit signalForceServerDisconnectAndLogoff();
                    else if (resultsDialog.WereChangesMade())
                        RefreshAfterRollback(view, name, chosen->m_name);
                }
            }
        }
        // Frees the list on the paths that never built the dialog, including a failed query that
        // still returned one; after the handover the pointer is null and this does nothing.
        delete rawBranches;
    }
    SetRefreshIsAllowed(true);
}

// Follows the promote slot with one query fewer: there is just one last rebase, so the files are
// fetched first and the dialog then asks only for a comment.
void CMOXDocWindow::slotactionRollbackRebase() {
    SetRefreshIsAllowed(false);
    // The dialogs' runs may close the view.
    const QPointer<CMOXSourceView> view(GetActiveSourceViewWindow());
    std::unique_ptr<CMOXBranch> branch(view && view->GetController() ? view->GetSelectedBranch() : nullptr);
    CMOXComms* comms = Comms();
    // The mainline is turned away by its record id, without a message.
    if (branch && comms && branch->GetRecordID() != CMOXBranch::kMainlineRecordID) {
        const CZQString name = branch->m_name;
        const CZQString mainline = branch->GetMainlineName().IsEmpty() ? name : branch->GetMainlineName();
        CRollbackFileResultList* rawResults = nullptr;
        // Filled by the server call below with the branch the rebase came from; it is later shown
        // in the results dialog and refreshed along with the selected branch.
        CZQString parent;
        uint8_t status = kCmdStatusOK;
        {
            // The null cancel text leaves the dialog without a cancel button, so the query cannot
            // be interrupted from it. The enclosing block destroys the dialog before a message box
            // or the next dialog opens.
            QProgressDialog progress(ToQString(Formatted("Checking for last rebase of branch %s.", name)), QString(),
                                     0, 1, this, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
            progress.setWindowTitle(QStringLiteral("Rollback Rebase"));
            progress.setWindowModality(Qt::WindowModal);
            // In milliseconds: a query that is quick enough never shows the progress dialog.
            progress.setMinimumDuration(1000);
            status = comms->GetFilesChangedDuringLastRebase(mainline, name, rawResults, parent);
            progress.setValue(progress.maximum());
        }
        std::unique_ptr<CRollbackFileResultList> results(rawResults);
        if (status != kCmdStatusOK) {
            ShowError(status, *comms, this);
        } else if (!results) {
            VRMessageBox(CZQString("Error: Server failed to return list of files changed during last rebase."), this,
                         QMessageBox::Warning);
        } else if (results->GetCount() == 0) {
            VRMessageBox(Formatted("There were no rebases to branch %s to rollback", name), this,
                         QMessageBox::Information);
        } else {
            CRollbackPromoteRebaseDlg dialog(this, this, name, RollbackMinimumComment(name));
            if (dialog.exec() == QDialog::Accepted) {
                // The rebase's source takes the place the chosen branch has in a promote. There is
                // no owner to name and no user list, hence the 0 and the null.
                CRollbackPromoteRebaseResultsDlg resultsDialog(this, this,
                                                               CRollbackPromoteRebaseResultsDlg::kRollbackRebase,
                                                               parent, name, results.release(), dialog.GetComment(),
                                                               0, nullptr);
                resultsDialog.exec();
                SetRefreshIsAllowed(true);
                if (resultsDialog.IsLogoffRequested())
                    emit signalForceServerDisconnectAndLogoff();
                else if (resultsDialog.WereChangesMade())
                    RefreshAfterRollback(view, parent, name);
            }
        }
    }
    SetRefreshIsAllowed(true);
}
