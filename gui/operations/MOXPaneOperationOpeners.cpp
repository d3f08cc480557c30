/*
 * Connects the panes' operation requests to the dialogs that carry them out. One call installs a
 * function per opener type; each reads a request, runs its operation and returns a plain result,
 * so a caller needs none of the dialog classes. The functions capture nothing and keep no state
 * between calls. Results are read after exec returns and before the dialog is destroyed.
 */
#include "gui/operations/MOXPaneOperationOpeners.h"

#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/MOXPaneOperationDialogs.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/operations/CMOXAddToLabelDlg.h"
#include "gui/operations/CMOXAddToShelfDlg.h"
#include "gui/operations/CMOXChangeStateDlg.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/operations/CMOXCheckoutFilesDlg.h"
#include "gui/operations/CMOXGetFilesDlg.h"
#include "gui/operations/CMOXShelveFilesDlg.h"
#include "gui/run/CMOXDesktopUndoCheckout.h"
#include "gui/operations/CMOXUnshelveFilesDlg.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXOptionEnums.h"

void MOXRegisterPaneOperationDialogs() {
    MOXOpeners::Install<CMOXGetVersionOpener>([](const CMOXFileVersionRequest& r) {
        CMOXGetFilesDlg dialog(r.doc, r.branch, r.path, r.version, r.localFolder, r.parent);
        // Set before exec, so the dialog already has the history entry when it opens.
        dialog.SetHistoricalFileListObj(r.item);
        return dialog.exec() == QDialog::Accepted;
    });
    MOXOpeners::Install<CMOXCheckOutVersionOpener>([](const CMOXFileVersionRequest& r) {
        CMOXFileVersionOutcome outcome;
        CMOXCheckoutFilesDlg dialog(r.doc, r.branch, r.mainline, r.path, r.version, r.localFolder, r.parent);
        dialog.SetHistoricalFileListObj(r.item);
        outcome.accepted = dialog.exec() == QDialog::Accepted;
        // Reported apart from accepted, so the caller can tell a cancelled check-out from a dialog
        // that was merely closed.
        outcome.cancelled = dialog.GetCheckoutCancelled();
        return outcome;
    });
    // The labels offered are the mainline's on the branch, when they can be read.
    MOXOpeners::Install<CMOXLabelVersionOpener>([](const CMOXFileVersionRequest& r) {
        CMOXAddToLabelDlg dialog(r.doc, r.branch, r.path, r.version, r.parent);
        CMOXEnhancedLabelList* labels = nullptr;
        bool pending = false;
        const uint8_t status =
            r.doc && r.doc->Comms() ? r.doc->Comms()->GetEnhancedLabelList(labels, pending, r.mainline, r.branch,
                                                                          CZQString())
                                    : 255;
        // On success the list is passed to the dialog and not deleted here. Otherwise it is
        // deleted, which is harmless when it is still null.
        if (status == 0 && labels)
            dialog.SetLabelList(labels);
        else
            delete labels;
        return dialog.exec() == QDialog::Accepted;
    });
    MOXOpeners::Install<CMOXSetStateOpener>([](const CMOXSetStateRequest& r) {
        CMOXChangeStateDlg dialog(r.doc, r.parent, r.branch, r.files, CMOXChangeStateDlg::kNoState);
        dialog.m_versionText = r.version;
        dialog.m_versionStateId = r.versionState;
        const bool accepted = dialog.exec() == QDialog::Accepted;
        // Logging off waits until exec has returned, and the answer is saved beforehand so that it
        // is what the caller gets.
        if (dialog.IsLogOffRequested()) dialog.LogOffOrTell(r.parent);
        return accepted;
    });
    MOXOpeners::Install<CMOXUndoCheckoutOpener>([](const CMOXUndoCheckoutRequest& r) {
        CMOXCachedClientHiddenFile* hidden = nullptr;
        // The caller gets this status unchanged, not an accepted flag. The request's branches are
        // dereferenced and must not be null.
        const uint8_t status = MOXDesktopUndoCheckout(
            r.parent, r.doc, *r.branches, r.files, hidden, r.mainlineId, kFileOverwriteLeave, false, false, true,
            nullptr, nullptr, false, nullptr, nullptr, false);
        // The hidden-file object is an output that no one needs here, so it is deleted whatever
        // the status; it stays null if nothing was set.
        delete hidden;
        return status;
    });
    MOXOpeners::Install<CMOXCheckInFileOpener>([](const CMOXCheckinFileRequest& r) {
        CMOXCheckinFileOutcome outcome;
        CMOXCheckInDlg dialog(r.parent, r.doc, r.branch, nullptr, false, r.mainline);
        CMOXFileList files;
        // A clone goes into the list because the list's contents are deleted below, and the
        // request's own file must survive that. The file must not be null.
        files.AddMOXFileListObjToList(r.file->Clone(), false, false);
        dialog.SetFilesToCheckin(&files);
        // The clone is gone before exec, so the dialog must not depend on these objects while it
        // runs.
        files.EmptyListAndDeleteContents();
        outcome.accepted = dialog.exec() == QDialog::Accepted;
        outcome.keptCheckedOut = dialog.GetKeptCheckedOut();
        outcome.sessionEnded = dialog.GetSessionEnded();
        return outcome;
    });
    MOXOpeners::Install<CMOXShelveOpener>([](const CMOXShelveRequest& r) {
        CMOXShelveOutcome outcome;
        std::unique_ptr<CMOXShelveFilesDlg> dialog;
        // A repository request shelves from that repository and ignores the items; without one,
        // the listed items are used.
        if (r.repository)
            dialog = std::make_unique<CMOXShelveFilesDlg>(r.parent, r.doc, r.mainline, r.branch, r.repository, false,
                                                          r.presetShelf);
        else
            dialog = std::make_unique<CMOXShelveFilesDlg>(r.parent, r.doc, r.mainline, r.branch, false, r.items,
                                                          false, r.presetShelf);
        // An accepted dialog that left the shelf as it was reports changed as false, and viewShelf
        // keeps its default.
        if (dialog->exec() == QDialog::Accepted && dialog->m_bShelfChanged) {
            outcome.changed = true;
            dialog->ViewShelfOptionChecked(outcome.viewShelf);
        }
        return outcome;
    });
    MOXOpeners::Install<CMOXAddToShelfOpener>([](const CMOXAddToShelfRequest& r) {
        std::unique_ptr<CMOXAddToShelfDlg> dialog;
        {
            // The inner block limits the wait cursor to building the dialog, so it is gone before
            // the user has to work in it. The pointer is declared outside so that the dialog
            // outlives the block.
            CVRChangeCursor wait(Qt::WaitCursor);
            dialog = std::make_unique<CMOXAddToShelfDlg>(r.parent, r.doc, r.mainline, *r.shelf, r.paths);
        }
        // Accepting is not enough: the caller hears true only if something was really shelved.
        return dialog->exec() == QDialog::Accepted && dialog->WasShelved();
    });
    MOXOpeners::Install<CMOXUnshelveOpener>([](const CMOXUnshelveRequest& r) {
        CMOXUnshelveOutcome outcome;
        CMOXUnshelveFilesDlg dialog(r.parent, r.doc, r.shelf, r.files);
        outcome.accepted = dialog.exec() == QDialog::Accepted;
        // Read whether or not the dialog was accepted, so a change to the shelf is reported even
        // after a cancel.
        outcome.shelfChanged = dialog.IsShelfChanged();
        return outcome;
    });
}
