// The changelists pane's commands on whole changelists: rename, remove (with
// the undo of its check-ins' check-outs when asked), set comments, and
// attach to issue-tracker items.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/dialogs/QtRenamableFieldCodes.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/operations/CMOXChangelistRenameDlg.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/operations/CMOXUndoCheckoutDlg.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "records/CMOXCachedClientHiddenFile.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXDetachAction.h"
#include "records/CMOXExternalIssueAttachment.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

// The security command of checking a file in.
constexpr uint32_t kCheckInFileCommand = 28;

// This text goes with the three-button box, where removing and undoing the check-outs are separate
// answers. The shorter text below goes with the plain yes/no box.
const char* const kRemoveQuestionWithUndo =
    "Are you sure you want to remove the selected changelists?\nYou can also undo check out for files in the "
    "changelist after\nthe changelist is removed.\n\nThere is no undo available.";
const char* const kRemoveQuestion = "Are you sure you want to remove the selected changelists?\nThere is no undo "
                                    "available.";

// The top-level rows in order, then each one's children: the tree order the
// commands read the selection in.
template <typename Visit>
void WalkRows(QTreeWidget* tree, Visit visit) {
    // The visitor returns false to end the whole walk, not just the current changelist's children.
    // Rows are visited whether or not they are selected or expanded, so each visitor tests the
    // selection itself. Only two levels are walked: changelists at the top and their actions
    // below.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = tree->topLevelItem(i);
        if (!visit(row)) return;
        for (int j = 0; j < row->childCount(); ++j)
            if (!visit(row->child(j))) return;
    }
}

// The dialog kind whose minimum comment length applies to an action kind.
CGenericFilesCommentsDlg::eDlgType CommentKindFor(int32_t kind) {
    // Kinds without a case of their own, check-in among them, use the check-in dialog type.
    switch (kind) {
        case kEventOptionsAdd:
        case kEventOptionsCreateRepository:
            return static_cast<CGenericFilesCommentsDlg::eDlgType>(7);
        case kEventOptionsRemove:
            return static_cast<CGenericFilesCommentsDlg::eDlgType>(3);
        case kEventOptionsMove:
            return static_cast<CGenericFilesCommentsDlg::eDlgType>(8);
        case kEventOptionsRename:
            return static_cast<CGenericFilesCommentsDlg::eDlgType>(9);
        default:
            return CGenericFilesCommentsDlg::kDlgTypeCheckIn;
    }
}

// A list of actions that does not own them.
class BorrowedEvents : public CMOXChangelistEventList {
public:
    // The list must be emptied here, before the base class's destructor runs, so that the base
    // finds no items that belong to someone else.
    ~BorrowedEvents() override { Release(); }
    // Positions in these lists start at 1, so taking off item 1 until the count is 0 empties the
    // list. It is also called between requests to reuse the same list.
    void Release() {
        while (GetCount() > 0) RemoveItemsAt(1, 1);
    }
};

}  // namespace

// Selected action rows do not count: with only an action selected the result is null, even though
// that action has a changelist. The pointer is to the pane's own changelist and is not the
// caller's to delete.
CMOXChangelist* CMOXChangelistsPane::FirstSelectedChangelist() const {
    CMOXChangelist* found = nullptr;
    WalkRows(m_listChangelists, [&found](QTreeWidgetItem* row) {
        // A selected row that yields no changelist leaves found null, so the walk goes on to the
        // next selected one.
        if (!row->parent() && row->isSelected()) found = ChangelistOfRow(row);
        return !found;
    });
    return found;
}

// The commands call this as their last step, because it drops the cached changelists that their
// pointers came from. The state is marked dirty and saved before the caches go, and the display is
// updated only after that. Set comments and attach also drop the cached commit results; rename and
// remove keep them.
void CMOXChangelistsPane::RefreshAfterChange(bool dropCommitResults) {
    m_stateDirty = true;
    SaveState();
    DeleteCachedChangelists();
    if (dropCommitResults) DeleteCachedCommitStatus();
    slotUpdateDialogDisplay();
    ChangeToFilesWasMade();
}

// The flag is set before the signal goes out, so a slot that runs at once already finds it set.
void CMOXChangelistsPane::ChangeToFilesWasMade() {
    m_filesChanged = true;
    emit signalChangeToFilesWasMade();
}

void CMOXChangelistsPane::slotactionCLRenameCL() {
    if (!m_listChangelists || m_listChangelists->topLevelItemCount() == 0) return;
    CMOXChangelist* changelist = FirstSelectedChangelist();
    if (!changelist) return;
    // The dialog is told whether attaching is possible by way of the attach button's current
    // state, so that button has to be up to date when the command starts.
    CMOXChangelistRenameDlg dialog(m_doc, m_mainline, this, CZQString(), m_buttonAttachToDefect->isEnabled(),
                                   changelist);
    if (dialog.exec() == QDialog::Accepted) RefreshAfterChange(false);
}

// Returns 0 for remove and undo the check-outs, 1 for remove only and 2 for cancel. The undo is
// offered only when the changelist's user is the current one, the selection has a check-in, and
// the user may check in at the repository and branch of each action.
int CMOXChangelistsPane::HandleRemoveChangelistPrompt(const CMOXChangelist& changelist) const {
    CMOXComms* comms = m_doc ? m_doc->Comms() : nullptr;
    const CZQString user = comms ? comms->GetUserName() : CZQString();
    bool mayUndo = changelist.m_user.Compare(user, true) == 0 && m_selectionHasCheckIn;
    CMOXClientCacheManager* cache = m_doc ? m_doc->ClientCache() : nullptr;
    for (uint32_t i = 1; mayUndo && i <= changelist.GetEventCount(); ++i) {
        const CMOXChangelistEvent* event = changelist.GetEventAt(i);
        // Actions of all kinds are tested, not just check-ins, and one refusal withdraws the offer
        // for the whole changelist. Without a client cache the permission can't be established, so
        // the first action found withdraws it too.
        if (event && (!cache || !cache->CanUserDo(event->m_repository, event->m_branch, kCheckInFileCommand)))
            mayUndo = false;
    }
    if (mayUndo) {
        const int answer = VRAskBox(CZQString(kRemoveQuestionWithUndo), const_cast<CMOXChangelistsPane*>(this),
                                    QMessageBox::Warning, "Remove and Undo Check Out", "Remove Only", "Cancel",
                                    CZQString("Remove Changelist"), 2, 2);
        // Whatever is neither of the first two buttons counts as a cancel, so an unexpected answer
        // never removes anything.
        return answer == 0 ? 0 : answer == 1 ? 1 : 2;
    }
    // This box can't return 0, so slotactionCLRemoveCL never starts an undo that was not offered.
    return VRMessageBoxYesNo(CZQString(kRemoveQuestion), const_cast<CMOXChangelistsPane*>(this), false,
                             CZQString("Remove Changelist"), QMessageBox::Warning)
               ? 1
               : 2;
}

void CMOXChangelistsPane::slotactionCLRemoveCL() {
    if (!m_buttonRemoveChangelist->isEnabled() || !m_listChangelists || !m_doc || !m_doc->Comms() ||
        m_listChangelists->topLevelItemCount() == 0)
        return;
    CMOXChangelist* changelist = FirstSelectedChangelist();
    if (!changelist) return;
    CMOXComms* comms = m_doc->Comms();
    const int answer = HandleRemoveChangelistPrompt(*changelist);
    if (answer != 2) {
        // The server is told the record id. The local changelist object stays until
        // RefreshAfterChange, which is why its name and its actions can still be read after the
        // removal.
        const CMOXResult result =
            comms->ResultOf(comms->RemoveChangelist(m_mainline, changelist->GetDBRecordID()));
        CZQString prefix("Error removing changelist: ");
        prefix += changelist->m_name;
        prefix += "\n";
        MOXShowFailure(this, prefix, result);
    }
    // The user asked for the undo: it is offered also where the removal
    // failed (its dialog asks which files and what becomes of their copies).
    if (answer == 0) UndoCheckoutsOf(*changelist);
    RefreshAfterChange(false);
}

// The undo of the check-outs of the changelist's check-in actions: the
// files as the server knows them on its branch, handed to the undo
// check-out dialog, which asks for the local-file choice.
void CMOXChangelistsPane::UndoCheckoutsOf(const CMOXChangelist& changelist) {
    CZQStringList paths;
    for (uint32_t i = 1; i <= changelist.GetEventCount(); ++i) {
        const CMOXChangelistEvent* event = changelist.GetEventAt(i);
        // Actions of other kinds are left out; only a check-in action has a check-out behind it to
        // undo.
        if (!event || event->GetType() != kEventOptionsCheckIn) continue;
        // The path is repository, slash, name: repository "Main/src" and name "a.cpp" give
        // "Main/src/a.cpp".
        CZQString path(event->m_repository);
        path += "/";
        path += event->m_name;
        paths.AddStringToList(path);
    }
    UndoCheckoutsOfPaths(changelist.m_branch, paths);
}

// Asks the server for the current records of the paths on one branch, then lets the undo dialog do
// the rest. It uses the comms object unchecked, so the caller must have made sure that there is
// one.
void CMOXChangelistsPane::UndoCheckoutsOfPaths(const CZQString& branch, const CZQStringList& paths) {
    CMOXComms* comms = m_doc->Comms();
    CMOXFileList* raw = nullptr;
    CAdvDynamicArray* values = nullptr;
    CZQString text;
    const uint8_t status = comms->GetSelectFileList(raw, values, text, branch, paths, nullptr, false, CZQString(),
                                                    false, false, CZQString(), false, false, nullptr, 0);
    // The call hands back raw pointers. The file list is taken over and the unused values are
    // deleted before the status is looked at, so the early return below leaks neither.
    std::unique_ptr<CMOXFileList> files(raw);
    delete values;
    // A failed request or an empty answer ends the command without a message, as there is nothing
    // to show in the dialog.
    if (status != kCmdStatusOK || !files || files->GetCount() == 0) return;
    CMOXUndoCheckoutDlg dialog(m_doc, branch, this);
    // release() gives the list up to the dialog; files is null from here on and must not be used
    // again.
    dialog.SetFilesToRetrieve(files.release(), true);
    dialog.exec();
}

// The dialog opens with the first comment found in the selection, and the action it came from
// decides which minimum length applies. The text accepted there then replaces the comments of all
// the selected actions.
void CMOXChangelistsPane::slotactionCLSetComment() {
    int32_t kind = kEventOptionsCheckIn;
    CZQString preset;
    if (m_listChangelists && m_listChangelists->topLevelItemCount() > 0) {
        // The walk ends at the first comment that is not empty. If there is none, the preset stays
        // empty and the kind is that of the last action looked at; with no action selected it
        // stays check-in.
        WalkRows(m_listChangelists, [&kind, &preset](QTreeWidgetItem* row) {
            if (!row->isSelected()) return true;
            if (!row->parent()) {
                const CMOXChangelist* changelist = ChangelistOfRow(row);
                // With the comments "", "fix" and "done" in a selected changelist, the loop stops
                // after the second action: the preset is "fix" and the kind is the second
                // action's.
                for (uint32_t i = 1; changelist && i <= changelist->GetEventCount() && preset.IsEmpty(); ++i) {
                    kind = changelist->GetEventAt(i)->GetType();
                    preset = changelist->GetEventAt(i)->GetComment();
                }
            } else if (const CMOXChangelistEvent* event = EventOfRow(row)) {
                kind = event->GetType();
                preset = event->GetComment();
            }
            return preset.IsEmpty();
        });
    }
    CGenericFilesCommentsDlg dialog(m_mainline, m_doc, CommentKindFor(kind), this, nullptr, true,
                                    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    dialog.setWindowTitle(QStringLiteral("Set Comments"));
    if (g_ppixmapChangelist) dialog.setWindowIcon(QIcon(*g_ppixmapChangelist));
    // The comment dialog is shared with file commands. Here the comment goes to actions, not to a
    // list of files, so the file and branch fields are hidden.
    dialog.m_labelFiles->hide();
    dialog.m_peditFiles->hide();
    dialog.m_labelBranch->hide();
    dialog.m_peditBranch->hide();
    dialog.SetCommentsText(preset);
    SwapQtOkCancelButtonsOnMac(dialog.m_buttonOK, dialog.m_buttonCancel);
    if (dialog.exec() != QDialog::Accepted) return;
    CZQString comment;
    dialog.GetCommentsText(comment);
    // SendComments uses the list, the document and its comms without checks, so they are tested
    // here, after the modal dialog has run its own event loop.
    if (!m_listChangelists || !m_doc || !m_doc->Comms()) return;
    SendComments(comment);
    RefreshAfterChange(true);
}

// Each changelist's selected actions (all of a selected changelist's, then
// its selected action rows') get the comment in one request per changelist,
// in tree order; a failure ends the walk.
void CMOXChangelistsPane::SendComments(const CZQString& comment) {
    CMOXComms* comms = m_doc->Comms();
    BorrowedEvents group;
    CMOXChangelist* current = nullptr;
    // Sends what has been gathered for the current changelist. With no changelist or no actions it
    // sends nothing and counts as a success, so changelists without a selection cost no request.
    auto flush = [&]() {
        if (!current || group.GetCount() == 0) return true;
        // The list is borrowed, so this writes the comment into the pane's own action objects
        // before the server has answered. RefreshAfterChange drops those cached objects
        // afterwards.
        for (uint32_t i = 1; i <= group.GetCount(); ++i) group.FetchEventAtNonConst(i)->SetComment(comment);
        const CMOXResult result = comms->ResultOf(comms->AddEventsToChangelist(current->GetDBRecordID(), &group));
        MOXShowFailure(this, CZQString("Error setting comments: "), result);
        // The group is emptied after a failure as well, so actions of one changelist never travel
        // under the record id of the next.
        group.Release();
        return result.Ok();
    };
    bool ok = true;
    WalkRows(m_listChangelists, [&](QTreeWidgetItem* row) {
        if (!row->parent()) {
            // A top-level row means that the previous changelist's rows are finished. With
            // changelists A and B, row A flushes nothing, row B sends A, and the call after the
            // walk sends B. The flush has to come before current changes, or A's actions would be
            // sent to B.
            if (!(ok = flush())) return false;
            current = ChangelistOfRow(row);
            if (current && row->isSelected())
                for (uint32_t i = 1; i <= current->GetEventCount(); ++i)
                    group.AddEvent(current->GetEventAtNonConst(i));
            return true;
        }
        if (CMOXChangelistEvent* event = row->isSelected() ? EventOfRow(row) : nullptr) group.AddEvent(event);
        return true;
    });
    // The last changelist has no top-level row after it to trigger its request. After a failure it
    // is not sent.
    if (ok) flush();
}

namespace {

bool CarriesFile(const CMOXChangelistEvent* event) {
    return event && (event->GetType() == kEventOptionsAdd || event->GetType() == kEventOptionsCheckIn);
}

// The attach list of an add or check-in action.
CMOXAttachActionList& AttachesOf(CMOXChangelistEvent& event) { return event.m_attachActions; }

// An external attachment belongs to an action when its record id equals the action's event id. An
// empty action list ties nothing.
bool TiedToAny(const CMOXExternalIssueAttachment& attachment, const CMOXChangelistEventList& actions) {
    for (uint32_t i = 1; i <= actions.GetCount(); ++i)
        if (attachment.m_recordID == actions.FetchEventAt(i)->m_eventID) return true;
    return false;
}

}  // namespace

// What the attach command works on: the actions collected (borrowed), the
// changelist they belong to, and the dialog's three lists.
struct CMOXChangelistsPane::AttachWork {
    BorrowedEvents actions;
    CMOXChangelist* changelist = nullptr;
    CMOXAttachActionList attaches;
    CMOXFixDefectActionList fixes;
    CMOXExternalIssueAttachmentList external;
};

// Ends in one of two states. A selected pending changelist fills the three lists and leaves the
// actions empty; selected add and check-in rows are collected as actions. The caller tells the two
// apart by the action count.
void CMOXChangelistsPane::GatherForAttach(AttachWork& work) const {
    // itemBelow follows the rows as displayed, so actions under a collapsed changelist are not
    // reached here, unlike in WalkRows.
    for (QTreeWidgetItem* row = m_listChangelists->topLevelItemCount() ? m_listChangelists->topLevelItem(0) : nullptr;
         row; row = m_listChangelists->itemBelow(row)) {
        // Once actions have been collected, the next top-level row ends the walk. With two actions
        // selected under one changelist and three under the next, only the first two are taken.
        if (!row->parent() && work.actions.GetCount() > 0) return;
        if (!row->isSelected()) continue;
        if (!row->parent()) {
            CMOXChangelist* changelist = ChangelistOfRow(row);
            if (!changelist) continue;
            work.changelist = changelist;
            // A committed changelist is only remembered, and the walk goes on to the action rows
            // below it. A pending one is handled as a whole, and the return further down keeps its
            // action rows from being collected.
            if (!changelist->m_pending) continue;
            work.external.AddIssueAttachmentListToList(&changelist->m_externalAttachments);
            work.attaches.AddAttachActionListToList(changelist->m_attachActions);
            work.fixes.AddFixDefectActionListToList(changelist->m_fixActions);
            for (uint32_t i = 1; i <= changelist->GetEventCount(); ++i)
                if (CarriesFile(changelist->GetEventAt(i)))
                    work.attaches.AddAttachActionListToList(changelist->GetEventAt(i)->m_attachActions);
            return;
        }
        CMOXChangelistEvent* event = EventOfRow(row);
        if (!CarriesFile(event)) continue;
        // The fixes are stored on the changelist, not on the action, so they are added once, when
        // the first action brings the changelist in, and not again for each further action.
        if (!work.changelist) {
            work.changelist = ChangelistOfRow(row->parent());
            if (work.changelist && work.changelist->m_pending)
                work.fixes.AddFixDefectActionListToList(work.changelist->m_fixActions);
        }
        work.actions.AddEvent(event);
        if (!work.changelist) continue;
        if (work.changelist->m_pending) work.attaches.AddAttachActionListToList(event->m_attachActions);
        // The changelist holds the external attachments of all its actions, so those of this
        // action are picked out by id: event id 12 takes the attachments with record id 12. They
        // are cloned because the changelist keeps its own.
        const CMOXExternalIssueAttachmentList& own = work.changelist->m_externalAttachments;
        for (uint32_t i = 1; i <= own.GetCount(); ++i)
            if (own.FetchIssueAttachmentAt(i)->m_recordID == event->m_eventID)
                work.external.AddIssueAttachmentToList(own.FetchIssueAttachmentAt(i)->Clone());
    }
}

void CMOXChangelistsPane::slotactionCLLinkWithDefects() {
    if (!m_doc || !m_doc->Comms() || !m_listChangelists) return;
    AttachWork work;
    GatherForAttach(work);
    // Collected actions are enough to go on, even if no changelist was found for them.
    if (work.actions.GetCount() == 0 && !work.changelist) return;
    // The dialog links the collected actions, else the changelist itself.
    CMOXAttachRequest request;
    request.doc = m_doc;
    request.parent = this;
    if (work.actions.GetCount() > 0) {
        request.events = &work.actions;
    } else {
        request.changelist = work.changelist;
        request.changelistText = m_mainline;
    }
    // The request holds the addresses of the lists in work, and SendAttachments reads those same
    // lists afterwards. That is why work has to outlive the dialog.
    request.attachActions = &work.attaches;
    request.fixActions = &work.fixes;
    request.externalAttachments = &work.external;
    if (MOXOpeners::Ask<CMOXAttachOpener>(request) != CMOXAttachOutcome::kAccepted) return;
    SendAttachments(work);
    RefreshAfterChange(true);
}

// First brings the local objects in line with the accepted lists, then sends: detaches, the
// changelist's own links, external attachments, actions and last the fixes. A failure is reported,
// but the later steps still run.
void CMOXChangelistsPane::SendAttachments(AttachWork& work) {
    CMOXComms* comms = m_doc->Comms();
    CMOXChangelist* changelist = work.changelist;
    const bool pending = changelist && changelist->m_pending;
    CMOXExternalIssueAttachmentList external;
    CMOXDetachActionList detaches;
    if (work.actions.GetCount() > 0) {
        for (uint32_t i = 1; i <= work.actions.GetCount(); ++i) {
            CMOXChangelistEvent* event = work.actions.FetchEventAtNonConst(i);
            // The old links are cleared first; otherwise a link taken out in the dialog would stay
            // on the action next to the new ones.
            AttachesOf(*event).EmptyListAndDeleteContents();
            event->AddDefectAttachesForThisFileFromList(work.attaches);
        }
        // Attachments tied to actions outside the selection are carried over, as the dialog's list
        // covers only the collected ones. With record ids 12 and 13 and only action 12 collected,
        // 13 is cloned here and 12 comes from the dialog's list.
        const CMOXExternalIssueAttachmentList* own = changelist ? &changelist->m_externalAttachments : nullptr;
        for (uint32_t i = 1; own && i <= own->GetCount(); ++i)
            if (!TiedToAny(*own->FetchIssueAttachmentAt(i), work.actions))
                external.AddIssueAttachmentToList(own->FetchIssueAttachmentAt(i)->Clone());
    } else if (changelist) {
        // The clone has to be made before the list is emptied, since the old links are compared
        // with the new ones below to find what was taken off.
        std::unique_ptr<CMOXAttachActionList> kept(changelist->m_attachActions.Clone());
        changelist->m_attachActions.EmptyListAndDeleteContents();
        changelist->AddDefectAttachesForThisChangelistFromList(work.attaches);
        if (pending) {
            for (uint32_t i = 1; i <= kept->GetCount(); ++i) {
                const CMOXAttachAction* old = kept->GetAttachAction(i);
                // A link is the same if tracker database, item kind and item record id all match.
                // With old links to items 5 and 8 and only 8 left, one detach is made, for 5.
                if (changelist->m_attachActions.FindAttachAction(old->m_trackerDatabase, old->m_itemKind,
                                                                 old->m_itemRecordID))
                    continue;
                auto* detach = new CMOXDetachAction(changelist->GetDBRecordID(), static_cast<int32_t>(old->m_itemRecordID));
                detach->m_tableCode = old->m_itemKind;
                detach->m_itemNumber = old->m_itemNumber;
                detach->m_connection = old->m_trackerDatabase;
                detach->m_mainline = m_mainline;
                detaches.AddDetachActionToList(detach);
            }
            for (uint32_t i = 1; i <= changelist->GetEventCount(); ++i) {
                CMOXChangelistEvent* event = changelist->GetEventAtNonConst(i);
                if (!CarriesFile(event)) continue;
                // Adding the files' actions here is what makes the pending branch further down
                // send them. Without it the count would stay 0 and their new links would remain
                // local.
                work.actions.AddEvent(event);
                AttachesOf(*event).EmptyListAndDeleteContents();
                event->AddDefectAttachesForThisFileFromList(work.attaches);
            }
        }
    }
    external.AddIssueAttachmentListToList(&work.external);
    // Detaches arise only for a pending changelist that was itself selected. They go out before
    // any new link is attached.
    if (detaches.GetCount() > 0) {
        CZQString user, password;
        m_doc->ClientCache()->GetBrindelUsername(user, true);
        m_doc->ClientCache()->GetBrindelPassword(password, true);
        // The server keeps the links it did not take off: say so.
        const CMOXResult detached = comms->ResultOf(comms->DetachChangelistFromDefects(detaches, user, password, 0));
        CZQString detachPrefix("Error detaching from %DFLS_L%: ");
        QtReplaceRenamableFieldCodesInCZQString(detachPrefix, m_doc);
        MOXShowFailure(this, detachPrefix, detached);
    }
    // A pending changelist's fixes are saved with the changelist at the end, so an empty list is
    // passed here to keep them from being processed twice.
    CMOXFixDefectActionList noFixes;
    if (changelist)
        m_doc->ProcessPendingAttachments(this, changelist->m_attachActions, pending ? noFixes : work.fixes, 0);
    if (changelist)
        m_doc->ProcessExternalIssueAttachments(&external, m_mainline, this, changelist->GetDBRecordID(),
                                               changelist->m_pending ? 1 : 0);
    CZQString prefix("Error attaching to %DFLS_L%: ");
    QtReplaceRenamableFieldCodesInCZQString(prefix, m_doc);
    CMOXResult result;
    // For a pending changelist the actions are sent again with their new links, under the
    // changelist's record id.
    if (work.actions.GetCount() > 0 && changelist && pending) {
        result = comms->ResultOf(comms->AddEventsToChangelist(changelist->GetDBRecordID(), &work.actions));
    } else if (work.actions.GetCount() > 0) {
        CMOXAttachActionList fresh;
        for (uint32_t i = 1; i <= work.actions.GetCount(); ++i) {
            const CMOXAttachActionList& links = work.actions.FetchEventAt(i)->m_attachActions;
            // Only links still carrying the pending id are new. Those with another attachment id
            // are skipped, so they are not attached a second time. The copies go into a list of
            // their own because the action keeps its links.
            for (uint32_t j = 1; j <= links.GetCount(); ++j)
                if (links.GetAttachAction(j)->m_attachmentID == CMOXAttachAction::kPendingAttachmentID)
                    fresh.AddAttachActionToList(links.GetAttachAction(j)->Clone());
        }
        m_doc->ProcessPendingAttachments(this, fresh, noFixes, 0);
    }
    MOXShowFailure(this, prefix, result);
    // pending is true only if there is a changelist, so the pointer can be used here without
    // another test.
    if (work.fixes.GetCount() > 0 && pending) {
        MOXShowFailure(this, prefix,
                       comms->ResultOf(comms->SaveBrindelEventActionsToChangelist(&work.fixes, m_mainline,
                                                                                   changelist->GetDBRecordID())));
    }
}
