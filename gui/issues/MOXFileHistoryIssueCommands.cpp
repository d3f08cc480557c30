// The file history pane's issue-tracker commands on the selected version:
// Attach To and View Attached (a tracker item in the tracker's own window,
// an external issue in its details), registered at start as the pane's
// openers.
#include "gui/issues/MOXFileHistoryIssueCommands.h"

#include <QModelIndex>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/CMOXItemValues.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/framework/document/CMOXBrindelIntegrationManager.h"
#include "gui/framework/document/CMOXBrindelLibrarySessionManager.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/issues/CMOXAttachToBrindelDlg.h"
#include "gui/issues/CMOXExternalIssueViewDetailsDlg.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventKinds.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXOptions.h"
#include "records/CMOXZQDatabaseConfiguration.h"

namespace {

// The three item kinds are what ViewSelectionAttachment hands on to ViewBrindelItem. It tells them
// apart only by the event type, and it lets kDefect alone through when no tracker interface is
// loaded.
constexpr uint32_t kDefect = 0x64666374u;
constexpr uint32_t kTestCase = 0x74737463u;
constexpr uint32_t kRequirement = 0x72716d74u;
// These are compared with GetEventType() cast to int. An event type equal to none of the three is
// taken as a defect attachment.
constexpr int kEventAttachTestCase = 33;
constexpr int kEventAttachRequirement = 34;
constexpr int kEventAttachExternal = 38;

// Whether an attachment was made.
bool AttachSelectionToIssue(CMOXFileHistoryPane& pane) {
    CMOXClientDoc* doc = pane.GetClientDoc();
    CMOXHistoryEventsModel* model = pane.GetEventsModel();
    const QModelIndexList rows = pane.SelectedRows();
    const CMOXFileListObj* item = model ? model->GetItem() : nullptr;
    const CMOXEvent* event = rows.isEmpty() ? nullptr : CMOXFileHistoryPane::EventAt(rows.first());
    if (!doc || !item || !event) return false;
    CMOXFileList files;
    // The clone takes the event's version, so the item held by the pane's model stays as it was.
    // The list gets the clone, and the emptying at the end deletes it.
    CMOXFileListObj* version = item->Clone();
    version->m_version = event->GetVersion();
    files.AddMOXFileListObjToList(version, false, false);
    CMOXAttachActionList attachActions;
    CMOXFixDefectActionList fixActions;
    CMOXExternalIssueAttachmentList external;
    bool changed = false;
    {
        // The dialog is given the file list and the three result lists, so it lives in a block of
        // its own and is destroyed before those lists are emptied below.
        CMOXAttachToBrindelDlg dialog(doc, &pane, model->GetBranch(), &files, attachActions, fixActions, external);
        // The user may leave out item kinds the settings ask for.
        dialog.SetRequiredCheckOff(true);
        if (dialog.exec() == QDialog::Accepted) {
            changed = doc->ProcessPendingAttachments(&pane, attachActions, fixActions, 0);
            // The call stands left of the || so that it runs even when the first step already
            // changed something. With true from the first step and false from this one, the result
            // is still true.
            changed = doc->ProcessExternalIssueAttachments(&external, pane.GetMainline(), &pane, 0xFFFFFFFFu, 1) ||
                      changed;
        }
    }
    // The lists hold plain pointers, so their contents are deleted here both after OK and after
    // Cancel. On Cancel changed is still false.
    files.EmptyListAndDeleteContents();
    attachActions.EmptyListAndDeleteContents();
    fixActions.EmptyListAndDeleteContents();
    external.EmptyListAndDeleteContents();
    return changed;
}

void ViewExternalAttachment(CMOXFileHistoryPane& pane, const CMOXEvent& event) {
    CMOXClientDoc* doc = pane.GetClientDoc();
    const auto* attached = dynamic_cast<const CMOXEventAttachedToExternal*>(&event);
    CMOXClientCacheManager* cache = doc ? doc->ClientCache() : nullptr;
    if (!attached || !cache) return;
    const auto options = cache->GetServerOptions(&pane);
    const CZQString active = options ? options->GetActiveExternalIssuePluginUUID() : CZQString();
    // The plug-in is checked before the comments are read, because an issue recorded through one
    // plug-in cannot be looked up through another.
    if (active.Compare(attached->GetPluginUUID(), true) != 0) {
        VRMessageBox(CZQString("Unable to view attachment because a different external issue plugin is currently "
                               "active."),
                     &pane, QMessageBox::NoIcon);
        return;
    }
    CZQString issueID, provider;
    attached->ReadItemDataFromComments(issueID, provider);
    CMOXExternalIssueViewDetailsDlg details(doc, &pane);
    details.LoadIssueDetails(issueID, provider);
    details.exec();
}

void ViewSelectionAttachment(CMOXFileHistoryPane& pane) {
    CMOXClientDoc* doc = pane.GetClientDoc();
    const QModelIndexList rows = pane.SelectedRows();
    const CMOXEvent* event = rows.isEmpty() ? nullptr : CMOXFileHistoryPane::EventAt(rows.first());
    if (!doc || !event) return;
    const int type = static_cast<int>(event->GetEventType());
    if (type == kEventAttachExternal) {
        ViewExternalAttachment(pane, *event);
        return;
    }
    // Type 34 gives kRequirement, 33 gives kTestCase and everything else kDefect. An event that is
    // no tracker attachment also gets kDefect here, and the cast below then turns it away.
    const uint32_t kind =
        type == kEventAttachRequirement ? kRequirement : (type == kEventAttachTestCase ? kTestCase : kDefect);
    const bool loaded = doc->GetBrindelIntegrationManager().GetSessionManager().GetInterface().HasInterface();
    if (!loaded && kind != kDefect) return;
    const auto* attached = dynamic_cast<const CMOXEventAttachedToBrindel*>(event);
    if (!attached) return;
    uint32_t number = 0;
    CMOXZQDatabaseConfiguration* record = nullptr;
    attached->ReadZQItemDataFromComments(number, record);
    // The record comes back as a plain pointer and is owned from here, so each later return frees
    // it.
    std::unique_ptr<CMOXZQDatabaseConfiguration> owned(record);
    // An ID of -1 marks a record that cannot be opened yet. The server is asked for the full one,
    // with the stored record as the key.
    if (owned && static_cast<int32_t>(owned->GetZQDatabaseID()) == -1 && doc->Comms()) {
        CMOXZQDatabaseConfiguration* fetched = nullptr;
        const uint8_t status = doc->Comms()->FetchZQDatabaseConfiguration(0xFFFFFFFFu, owned.get(), fetched);
        std::unique_ptr<CMOXZQDatabaseConfiguration> full(fetched);
        // The stored record is replaced only when the status is 0 and a record came back.
        // Otherwise the ID stays -1 and the message below is shown.
        if (status == 0 && full) owned = std::move(full);
    }
    if (owned && static_cast<int32_t>(owned->GetZQDatabaseID()) != -1) {
        doc->GetBrindelIntegrationManager().ViewBrindelItem(&pane, kind, number, *owned);
        return;
    }
    CZQString text(
        "Error viewing %DFLS_L%: Unable to connect to the Pelcor ALM database using the Pelcor ALM Connection "
        "information stored in the selected history event.");
    // The %DFLS_L% code must be replaced before the text is shown, or the user would see the code
    // itself.
    QtReplaceRenamableFieldCodesInCZQString(text, doc);
    VRMessageBox(text, &pane, QMessageBox::Warning);
}

}  // namespace

void MOXRegisterFileHistoryIssueCommands() {
    CMOXFileHistoryPane::SetOpener(CMOXFileHistoryPane::kOpenerAttachToDefect,
                                   [](CMOXFileHistoryPane& pane) { return AttachSelectionToIssue(pane); });
    // Viewing attaches nothing, so this opener answers false, while the attach opener passes on
    // whether something changed.
    CMOXFileHistoryPane::SetOpener(CMOXFileHistoryPane::kOpenerViewDefect, [](CMOXFileHistoryPane& pane) {
        ViewSelectionAttachment(pane);
        return false;
    });
}
