// The main window's Add Existing Mainline Branch command (the mainline named
// in the add existing dialog added; conflicts it brings offered to the
// resolution dialog; then activated and selected) and Resolve Custom
// Fields/Workflow command (the resolution dialog on the active source view's
// mainline; accepted, its decisions are sent, the cached definitions and
// templates read again and the mainline activated).
#include <QPointer>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/admin/customfields/CMOXResolveCustomFieldsWorkflowDlg.h"
#include "gui/admin/database/CMOXAddExistingBaseRepoDlg.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"
#include "records/MOXCmdStatus.h"

namespace {

// A null list and an empty one count alike, so a list the add never filled in can be passed
// without a check.
bool HasRecords(const CItemWithDBRecordIdList* list) { return list && list->GetCount() > 0; }

}  // namespace

// Shared by both commands, this reads the decisions straight out of the dialog, so the dialog must
// still exist when it is called. Without a client cache nothing is sent and the caller gets
// kCmdStatusClientFailure, which it reports like any other failed status.
uint8_t CMOXDocWindow::SendResolvedConflicts(const CZQString& mainline, CMOXResolveCustomFieldsWorkflowDlg& dialog) {
    if (!ClientCache()) return kCmdStatusClientFailure;
    const uint8_t status = ClientCache()->AddDeleteResolvedCustomFieldStateWorkflows(
        mainline, dialog.GetResolvedCustomFieldList(), dialog.GetResolvedStateList(),
        dialog.GetResolvedWorkflowList(), false);
    if (status == kCmdStatusOK) {
        // Read again from the server: the resolution dropped them from the
        // cache.
        ClientCache()->GetCustomFieldDefinitions(this);
        ClientCache()->GetWorkflowList(this);
    }
    return status;
}

// Failure is reported here and not returned, so the callers carry on with their refreshes whether
// or not the activation worked. A null progressParent is allowed: callers pass a guarded view
// pointer that may have been cleared by then, and the main window takes its place.
void CMOXDocWindow::ActivateAttachedMainline(const CZQString& mainline, QWidget* progressParent) {
    if (!Comms()) return;
    CVRProgressDlg progress(progressParent ? progressParent : this, CZQString("Activate Branch"),
                            CZQString("Working..."), false, nullptr, nullptr, true);
    progress.SetRange(0, 10);
    progress.SetValue(0);
    progress.setMinimumDuration(2000);
    const uint8_t status =
        Comms()->SetBranchAttributes(mainline, mainline, 4, 0, false, CZQString(), &progress);
    progress.SetValue(10);
    // Hidden before the result is reported, so that the progress dialog does not stay up beside an
    // error message.
    progress.hide();
    MOXShowFailure(this, CZQString("Error activating mainline branch: "), Comms()->ResultOf(status));
}

void CMOXDocWindow::slotactionResolveCustomFieldsWorkflow() {
    // The dialog's run may close the view.
    const QPointer<CMOXSourceView> view(IsLoggedIn() ? GetActiveSourceViewWindow() : nullptr);
    // The pointer is null both when nobody is logged in and when no source view is active; either
    // way the command ends before the refresh is held.
    if (!view) return;
    // Copied out while the view surely exists; everything after the dialog works from this name.
    const CZQString mainline = view->GetMainlineBranchName();
    if (mainline.IsEmpty()) return;
    // From here to the matching call below, any added return must first allow the refresh again.
    SetRefreshIsAllowed(false);
    bool resolved = false;
    {
        // No lists are handed over here, unlike in the add command, which passes on the ones it
        // received.
        CMOXResolveCustomFieldsWorkflowDlg dialog(this, this, mainline, false, nullptr, nullptr, nullptr, false);
        if (dialog.exec() == QDialog::Accepted) {
            const uint8_t status = SendResolvedConflicts(mainline, dialog);
            MOXShowFailure(this, CZQString("Error resolving custom fields and workflow: \n"), Comms()->ResultOf(status));
            resolved = status == kCmdStatusOK;
        }
    }
    // The dialog is already destroyed at this point. If the view closed meanwhile, the guarded
    // pointer gives null and the progress dialog falls back to the main window.
    if (resolved) ActivateAttachedMainline(mainline, view);
    SetRefreshIsAllowed(true);
    if (resolved) {
        // The mainline's own record loses its conflicts: no cache stamp
        // tells the soft refresh so.
        slotactionRefreshMainline(mainline, false);
        slotactionSoftRefresh();
    }
    if (moxApp) moxApp->ResetKeyState();
}

void CMOXDocWindow::slotactionAddExistingBaseRepo() {
    if (!IsLoggedIn() || !Comms() || !ClientCache()) return;
    // The dialogs' runs may close the view.
    const QPointer<CMOXSourceView> view(GetActiveSourceViewWindow());
    // Every way out from here on has to allow the refresh again, as the cancelled dialog and the
    // failed connection below do.
    SetRefreshIsAllowed(false);
    bool isRDBMS = true;
    CZQString connectionName, location;
    {
        CMOXAddExistingBaseRepoDlg dialog(this, this);
        if (dialog.exec() != QDialog::Accepted) {
            SetRefreshIsAllowed(true);
            EndCommand();
            return;
        }
        isRDBMS = dialog.GetIsRDBMSMainline();
        // For a mainline that is not RDBMS the connection name stays empty and only the location
        // identifies it.
        if (isRDBMS) dialog.GetRDBMSConnName(connectionName);
        location = dialog.GetMainlineLocation();
    }
    CMOXConnectionScope connection(*Comms(), [this] { return Connect(false, true); });
    if (!connection.IsConnected()) {
        SetRefreshIsAllowed(true);
        EndCommand();
        return;
    }
    // The server names the mainline it attached.
    CZQString mainline("/");
    CMOXCustomFieldList* fieldsRaw = nullptr;
    CMOXStateList* statesRaw = nullptr;
    CMOXWorkflowList* workflowsRaw = nullptr;
    uint8_t status;
    {
        QWidget* parent = view ? static_cast<QWidget*>(view.data()) : this;
        CVRProgressDlg progress(parent, CZQString("Add Existing Mainline Branch"), CZQString("Working..."), false,
                                nullptr, g_ppixmapAddExistingMainlineBranch, true);
        progress.SetRange(0, 10);
        progress.SetValue(0);
        progress.setMinimumDuration(2000);
        status = ClientCache()->AddBaseRepository(mainline, isRDBMS, connectionName, location, CZQString(),
                                                  &fieldsRaw, &statesRaw, &workflowsRaw, false, &progress);
        progress.SetValue(10);
        progress.hide();
    }
    // The add hands back raw pointers; owning them at once frees the lists on every path,
    // including when the user declines to resolve.
    std::unique_ptr<CMOXCustomFieldList> fields(fieldsRaw);
    std::unique_ptr<CMOXStateList> states(statesRaw);
    std::unique_ptr<CMOXWorkflowList> workflows(workflowsRaw);
    // The error text of the add, before the resolution's requests.
    CMOXResult result = Comms()->ResultOf(status);
    // Released before the question, so the connection is not held while the user decides.
    connection.Release();
    // Taken from the add's own status and kept, because a resolution overwrites status further
    // down. Activation and selection below still depend on this first outcome.
    const bool differs = status == kCmdStatusCustomFieldsDiffer || status == kCmdStatusWorkflowDiffers;
    const bool workflowDiffers = HasRecords(states.get()) || HasRecords(workflows.get());
    const bool fieldsDiffer = HasRecords(fields.get());
    // Both a differing status and at least one record are needed. With
    // kCmdStatusCustomFieldsDiffer and three empty lists no question is asked, yet the mainline is
    // still activated below.
    if (differs && (workflowDiffers || fieldsDiffer)) {
        // States count as workflow differences: two states, no workflows and no fields give the
        // question about workflow templates alone.
        const char* question =
            workflowDiffers && fieldsDiffer
                ? "This mainline includes different workflow templates and custom fields than the server. Do you "
                  "want to resolve them now?"
                : workflowDiffers ? "This mainline includes different workflow templates than the server. Do you "
                                    "want to resolve them now?"
                                  : "This mainline includes different custom fields than the server. Do you want "
                                    "to resolve them now?";
        // The answer is the button's index, so 0 is Yes.
        if (VRAskBox(CZQString(question), this, QMessageBox::Question, "&Yes", "&No", nullptr,
                     CZQString(kMOXProductName), 0, 1) == 0) {
            // The dialog takes the lists over.
            CMOXResolveCustomFieldsWorkflowDlg dialog(this, this, location, !isRDBMS, fields.release(),
                                                      states.release(), workflows.release(), false);
            if (dialog.exec() == QDialog::Accepted) {
                status = SendResolvedConflicts(mainline, dialog);
                result = Comms()->ResultOf(status);
            }
        }
    }
    // This status warns but still counts as an added mainline below. The two differing statuses
    // show no message, even when the user declined to resolve.
    if (status == kCmdStatusSecurityOverridesRemoved) {
        CZQString text;
        MOXGetDefaultErrorTextForCmdStatus(status, text);
        VRMessageBox(text, this, QMessageBox::Warning);
    } else if (status != kCmdStatusOK && status != kCmdStatusCustomFieldsDiffer &&
               status != kCmdStatusWorkflowDiffers) {
        MOXShowFailure(this, CZQString("Error adding existing mainline branch: \n"), result);
    }
    SetRefreshIsAllowed(true);
    if (differs) ActivateAttachedMainline(mainline, view);
    // The attached mainline joins the branch lists (with its conflicts or
    // without them).
    if (mainline.Compare("/") != 0) slotactionRefreshMainline(mainline, false);
    slotactionSoftRefresh();
    const bool added = status == kCmdStatusOK || differs || status == kCmdStatusSecurityOverridesRemoved;
    // The selection moves only if the view from the start of the command still exists and is still
    // the active one; a view the user has since switched to keeps its own selection.
    if (added && !mainline.IsEmpty() && mainline.Compare("/") != 0 && view && view == GetActiveSourceViewWindow())
        view->SetDefaultBranchSelection(mainline, mainline);
    EndCommand();
}
