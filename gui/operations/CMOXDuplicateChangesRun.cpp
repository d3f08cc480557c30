// The duplicate run: one preview or real duplicate of changes under a
// progress dialog, its outcome shown in the results dialog (duplicate-changes
// mode) or a message, and the version text of a change.
#include <QCoreApplication>

#include "comms/CMOXComms.h"
#include "comms/MOXBranchChanges.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/operations/CMOXDuplicateChangesDlg.h"
#include "gui/operations/CMOXPromoteRebaseFailedDlg.h"
#include "records/CMOXChangeObject.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

namespace {

// The progress title of the preview and of the real duplicate alike.
const char kProgressTitle[] = "Generating duplicate changes preview...";
const char kNothing[] = "There are no changes to duplicate.";

}  // namespace

// These are defined here because the header only forward-declares the four payload types, and a
// unique_ptr needs the complete type to delete its object.
CMOXDuplicateChangesOutcome::CMOXDuplicateChangesOutcome() = default;
CMOXDuplicateChangesOutcome::~CMOXDuplicateChangesOutcome() = default;

bool CMOXDuplicateChangesDlg::IsTextFileType(int32_t type) { return MOXIsTextFileType(type); }

// Equal versions are tested first, so 5 and 5 give "5" for a binary file too. A binary change from
// 4 to 5 gives the "5 (Binary ...)" text, but one from 0 to 1 gives "0 and 1", because a toVersion
// below 2 takes the plain form for every file type.
CZQString CMOXDuplicateChangesDlg::DetermineVersionDisplay(uint32_t fromVersion, uint32_t toVersion,
                                                           enumMOXFileType type) {
    QString text;
    if (fromVersion == toVersion)
        text = QString::number(fromVersion);
    else if (toVersion < 2 || IsTextFileType(type))
        text = QString::number(fromVersion) + QStringLiteral(" and ") + QString::number(toVersion);
    else
        text = QString::number(toVersion) + QStringLiteral(" (Binary - unable to determine differences)");
    return CZQStringFromQString(text);
}

bool CMOXDuplicateChangesDlg::HandleDuplicate(const CMOXDuplicateChangesRun& run, CMOXClientDoc* doc,
                                              QWidget* parent, CMOXDuplicateChangesOutcome& outcome) {
    // The caller may pass an outcome used before, so everything is cleared before the first
    // return. Without a connection the status therefore stays 0, and only the false result tells
    // that nothing ran.
    outcome.status = 0;
    outcome.cancelled = outcome.performRequested = outcome.forceLogoff = false;
    outcome.comment.clear();
    outcome.labelToApply = CMOXPromoteRebaseFailedDlg::kNoLabel;
    outcome.changes.reset();
    outcome.files.reset();
    outcome.actions.reset();
    outcome.reasons.reset();
    CMOXComms* comms = doc ? doc->Comms() : nullptr;
    if (!comms) return false;
    CMOXResult result;
    {
        // The inner scope ends the wait cursor and the progress dialog before any message or
        // results dialog opens.
        CVRChangeCursor cursor(Qt::WaitCursor);
        CVRProgressDlg progress(parent, CZQString(kProgressTitle), CZQString(), true, nullptr, nullptr, true);
        progress.m_elideLabel = false;
        CMOXBranchChangeResults results;
        result = MOXDuplicateChanges(*comms, run, results, &progress);
        // The payloads are moved out before the status is looked at, so the caller keeps what
        // arrived even after a failure or a cancel.
        outcome.changes = std::move(results.changes);
        outcome.files = std::move(results.resultingFiles);
        outcome.actions = std::move(results.actions);
        outcome.reasons = std::move(results.reasons);
        if (progress.wasCanceled() || !progress.isVisible())
            progress.reset();
        else
            progress.setValue(progress.maximum());
    }
    outcome.status = result.status;
    outcome.cancelled = result.Cancelled();
    // A cancelled preview shows nothing.
    if (outcome.cancelled && run.preview) return true;
    // Unresolved merge conflicts are let through with success, since the results dialog has to
    // list them. A cancelled real run passes as well and is turned into false only at the end.
    if (!result.Ok() && result.status != kCmdStatusUnresolvedMergeConflicts && !outcome.cancelled) {
        MOXShowFailure(parent, CZQString("Error duplicating: "), result);
        return false;
    }
    // A cancelled duplicate shows the results the server sent before it
    // stopped, and is not taken for a finished one: the results dialog's
    // rows stay to be done, and the duplicate changes dialog stays open.
    const bool listed = outcome.changes && outcome.files && outcome.changes->GetCount() > 0 &&
                        outcome.files->GetCount() > 0;
    // Both lists must have entries: 3 changes with no resulting file count as nothing to
    // duplicate, which shows the message and still returns true.
    if (listed) {
        CMOXPromoteRebaseFailedDlg results(doc, run.sourceBranch, run.targetBranch, run.mainline, run.comment, true,
                                           false, true, run.preview, run.labelToApply, parent);
        // The dialog gets plain pointers while the outcome keeps ownership, so the payloads must
        // not be reset while the dialog lives.
        results.SetFileList(outcome.changes.get(), outcome.files.get(), outcome.actions.get(),
                            outcome.reasons.get());
        // Confirming a preview starts nothing here. It only records the choices, and the caller
        // has to begin the real run. Accepting the results of a real run changes nothing in the
        // outcome.
        if (results.exec() == QDialog::Accepted && run.preview) {
            outcome.performRequested = true;
            outcome.comment = results.GetComments();
            outcome.labelToApply =
                results.IsLabelChecked() ? results.m_idLabelToApply : CMOXPromoteRebaseFailedDlg::kNoLabel;
        }
        // This is read whichever way the dialog closed, for previews and real runs alike.
        if (results.m_bForceLogoff) outcome.forceLogoff = true;
    } else if (!outcome.cancelled) {
        VRMessageBox(CZQString(kNothing), parent, QMessageBox::NoIcon);
    }
    return !outcome.cancelled;
}
