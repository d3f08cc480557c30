// The main window's Changelists, Save File List, Print File List, Void Check
// Out and Database Lock commands: each takes its inputs from the active
// source view, runs the dialog that does the work and refreshes what that
// dialog changed. The database lock asks the server for the lock state, may
// lock it, then offers the unlock; a failure of any step is told once, at
// the end.
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/MOXDatabaseLock.h"
#include "gui/browse/CMOXSavePrintFileListDlg.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/operations/CMOXVoidCheckoutDlg.h"
#include "records/CMOXBranch.h"
#include "records/MOXCmdStatus.h"

namespace {

const char kNoActiveMainlineText[] = "You must select a branch from an active mainline to view changelists.";
const char kLockQuestion[] =
    "Locking the database prevents any changes to the database files.\n"
    "You can safely back up the database directories while it is locked.";
const char kUnlockQuestion[] =
    "The database is locked.\nChanges cannot be made to a locked database.\n"
    "It is now safe to back up the database directories.";

}  // namespace

void CMOXDocWindow::EndCommand() {
    if (moxApp) moxApp->ResetKeyState();
    activateWindow();
}

void CMOXDocWindow::RefreshAfterFileChanges(CMOXSourceView& view) {
    RefreshBranchInView(&view);
    RefreshActivityLog();
    if (m_showPendingChangelists && m_changelistsPane) m_changelistsPane->Refresh();
}

void CMOXDocWindow::slotactionChangelists() {
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        CMOXSourceView* view = GetActiveSourceViewWindow();
        std::unique_ptr<CMOXBranch> branch(view && view->GetController() ? view->GetSelectedBranch() : nullptr);
        const CZQString mainline = view ? view->GetMainlineBranchName() : CZQString();
        if (!view || !branch || mainline.IsEmpty() || (branch->m_flags & CMOXBranch::kFlagInactive)) {
            VRMessageBox(CZQString(kNoActiveMainlineText), this, QMessageBox::NoIcon);
        } else {
            bool changed = false;
            {
                CMOXChangelistsDlg dialog(this, mainline, this, 0xFFFFFFFFu, false, false, CZQString());
                dialog.exec();
                changed = dialog.WasChangeToFilesMade();
            }
            if (changed) RefreshAfterFileChanges(*view);
        }
        SetRefreshIsAllowed(true);
    }
    EndCommand();
}

void CMOXDocWindow::SaveOrPrintFileList(bool save) {
    SetRefreshIsAllowed(false);
    // The analyze-risk window saves and prints its own list.
    if (SaveOrPrintAnalyzeRiskList(save)) {
    } else if (CMOXSourceView* view = GetActiveSourceViewWindow()) {
        CMOXSavePrintFileListDlg dialog(this, this, view->GetController(), save);
        dialog.exec();
    }
    SetRefreshIsAllowed(true);
    EndCommand();
}

void CMOXDocWindow::slotactionSaveFileList() { SaveOrPrintFileList(true); }

void CMOXDocWindow::slotactionPrintFileList() { SaveOrPrintFileList(false); }

void CMOXDocWindow::slotactionVoidCheckOut() {
    if (IsLoggedIn()) {
        SetRefreshIsAllowed(false);
        if (CMOXSourceView* view = GetActiveSourceViewWindow()) {
            bool changed = false;
            {
                CMOXVoidCheckoutDlg dialog(this, view->GetMainlineBranchName(), view->GetCurrentBranchName(), this);
                dialog.exec();
                changed = dialog.WereChangesMade();
            }
            if (changed) RefreshAfterFileChanges(*view);
        }
        SetRefreshIsAllowed(true);
    }
    EndCommand();
}

void CMOXDocWindow::slotactionLockDatabase() {
    if (IsLoggedIn()) {
        CMOXConnectionScope connection(*this, true);
        CMOXResult result = Comms()->ResultOf(connection.Status());
        if (connection.IsConnected()) {
            bool locked = false;
            result = MOXSendDatabaseLock(*Comms(), MOXDatabaseLockAction::kShow, &locked);
            if (result.Ok() && !locked) {
                const int answer = VRAskBox(kLockQuestion, this, QMessageBox::Warning, "Lock Database", "Cancel",
                                            nullptr, CZQString("Database Lock"), 0, 1,
                                            g_ppixmapLockDatabase);
                if (answer == 0) {
                    result = MOXSendDatabaseLock(*Comms(), MOXDatabaseLockAction::kLock);
                    locked = result.Ok();
                }
            }
            if (result.Ok() && locked) {
                const int answer = VRAskBox(kUnlockQuestion, this, QMessageBox::Warning, "Unlock Database", "Cancel",
                                            nullptr, CZQString("Database Unlock"), 0, 1,
                                            g_ppixmapLockDatabase);
                if (answer == 0) result = MOXSendDatabaseLock(*Comms(), MOXDatabaseLockAction::kUnlock);
            }
            connection.Release();
        }
        MOXShowFailure(this, CZQString("Error: "), result, g_ppixmapLockDatabase);
    }
    EndCommand();
}
