// The changelists pane's Add to Code Review: committed adds and check-ins go
// to a review as items; a pending changelist, or one of its adds or
// check-ins, takes a review that its files join when committed.
#include <QList>
#include <QTreeWidgetItem>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/review/CMOXCodeReviewAddItemDlg.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "records/CMOXBranch.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXEventOptions.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"

namespace {

// All bits set stands for no review, so 0 is not treated as "none".
constexpr uint32_t kNoReview = 0xFFFFFFFFu;

bool IsAddOrCheckIn(const CMOXChangelistEvent* event) {
    return event && (event->GetType() == kEventOptionsAdd || event->GetType() == kEventOptionsCheckIn);
}

// The review id among a pending add's or check-in's options.
uint32_t* ReviewOf(CMOXChangelistEvent* event) {
    // Returns the address of the id, not its value, so one function serves for reading the preset
    // and for writing the choice. It is null for no action and for kinds that have no review. The
    // casts rely on the type code matching the object's class.
    if (!event) return nullptr;
    if (event->GetType() == kEventOptionsAdd)
        return &static_cast<CMOXChangelistAddEvent*>(event)->m_codeReviewID;
    if (event->GetType() == kEventOptionsCheckIn)
        return &static_cast<CMOXChangelistCheckInEvent*>(event)->m_codeReviewID;
    return nullptr;
}

// A list of actions that does not own them.
class BorrowedEvents : public CMOXChangelistEventList {
public:
    // Emptied before the base destructor runs, because the actions still belong to the pane's
    // changelists.
    ~BorrowedEvents() override {
        while (GetCount() > 0) RemoveItemsAt(1, 1);
    }
};

}  // namespace

// Passes on all the actions of the changelist unfiltered; the function it calls picks out the adds
// and check-ins.
bool CMOXChangelistsPane::HandleAddCommitedChangelistToCodeReview(CMOXChangelist* changelist) {
    if (!m_doc || !changelist) return false;
    BorrowedEvents events;
    for (uint32_t i = 1; i <= changelist->GetEventCount(); ++i) events.AddEvent(changelist->GetEventAtNonConst(i));
    return HandleAddChangelistFilesToCodeReview(events);
}

// Turns committed adds and check-ins into file records and opens the add-item dialog on them.
// Returns true only if the dialog was accepted with a review, which tells the slot to refresh the
// pane.
bool CMOXChangelistsPane::HandleAddChangelistFilesToCodeReview(CMOXChangelistEventList& events) {
    if (!m_doc) return false;
    CMOXFileList items;
    CZQString branchName;
    bool first = true;
    for (uint32_t i = 1; i <= events.GetCount(); ++i) {
        const CMOXChangelistEvent* event = events.FetchEventAt(i);
        if (!IsAddOrCheckIn(event)) continue;
        // The dialog takes one branch for all items, and the first add or check-in supplies it.
        // Skipped actions before it have no say.
        if (first) branchName = event->m_branch;
        first = false;
        // The record names the file at the version this action committed, not at its latest
        // version.
        auto* item = new CMOXFileListObj();
        item->m_name = event->m_name;
        item->m_repositoryPath = event->m_repository;
        item->m_parentID = event->m_repositoryID;
        item->m_recordID = event->m_fileID;
        item->m_version = event->m_version;
        items.AddMOXFileListObjToList(item, false, false);
    }
    const CMOXBranchTreeModel* model =
        m_doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
    // The branch found is owned here and outlives the dialog, which is only lent the pointer.
    // Without a model the dialog gets null.
    std::unique_ptr<CMOXBranch> branch(model ? model->FindMOXBranchByName(branchName, m_mainline) : nullptr);
    CMOXCodeReviewAddItemDlg dialog(this, m_doc, branch.get(), &items, false);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The dialog was lent the items too, so they are deleted only after it has closed, and before
    // the test below so that a cancel frees them as well.
    items.EmptyListAndDeleteContents();
    if (!accepted || dialog.GetTargetReviewID() == CMOXCodeReviewAddItemDlg::kNoReview) return false;
    // The review's data in the list controller predates the new items, so it is refreshed for just
    // this review.
    m_doc->ClientCache()->Part<CMOXCodeReviewListController>().RefreshDataForCodeReview(
        m_mainline, dialog.GetTargetReviewID(), nullptr);
    return true;
}

// Assigns a review to the whole pending changelist. The selector opens with the review it has now.
bool CMOXChangelistsPane::HandleAddUncommitedChangelistToCodeReview(CMOXChangelist* changelist) {
    if (!changelist || !m_doc || !m_doc->Comms()) return false;
    CZQString chosenMainline;
    uint32_t chosen = kNoReview;
    if (!MOXOpeners::Ask<CMOXCodeReviewSelector>(m_doc, this, m_mainline, changelist->m_codeReviewID, chosenMainline,
                                                chosen, CMOXCodeReviewSelector::kFilterMine))
        return false;
    // The assignment is sent for the pane's own mainline, so a review chosen from another one is
    // dropped without a message.
    if (!(chosenMainline == m_mainline)) return false;
    // A refused assignment is told and changes nothing.
    const CMOXResult result = m_doc->Comms()->ResultOf(
        m_doc->Comms()->SetCodeReviewForChangelist(m_mainline, chosen, changelist->GetDBRecordID()));
    if (!result.Ok()) {
        MOXShowFailure(this, CZQString("Error adding changelist to code review: "), result);
        return false;
    }
    return true;
}

bool CMOXChangelistsPane::HandleAddUncommitedChangelistEventToCodeReview(CMOXChangelist* changelist,
                                                                          CMOXChangelistEventList& events) {
    // The selector sets one review for one action, so exactly one action is accepted.
    if (!changelist || events.GetCount() == 0 || !m_doc || !m_doc->Comms() || events.GetCount() >= 2) return false;
    CMOXChangelistEvent* event = events.FetchEventAtNonConst(1);
    const uint32_t* own = ReviewOf(event);
    const uint32_t preset = own ? *own : kNoReview;
    CZQString chosenMainline;
    uint32_t chosen = kNoReview;
    if (!MOXOpeners::Ask<CMOXCodeReviewSelector>(m_doc, this, m_mainline, preset, chosenMainline, chosen,
                                                CMOXCodeReviewSelector::kFilterMine))
        return false;
    // Choosing the review the action already has sends nothing: with preset 7, choosing 7 returns
    // false, while choosing 9 goes on to the request.
    if (!(chosenMainline == m_mainline) || chosen == preset) return false;
    // The choice is written to a copy. If the server refuses, the pane's own action still shows
    // its former review.
    std::unique_ptr<CMOXChangelistEvent> copy(event->Clone());
    uint32_t* review = ReviewOf(copy.get());
    if (!review) return false;
    *review = chosen;
    // This list is a plain one, not a borrowing one: it takes the copy over from the unique_ptr,
    // and emptying it after the request deletes the copy.
    CMOXChangelistEventList one;
    one.AddEvent(copy.release());
    CMOXComms* comms = m_doc->Comms();
    const CMOXResult result = comms->ResultOf(comms->AddEventsToChangelist(changelist->GetDBRecordID(), &one));
    one.EmptyListAndDeleteContents();
    if (!result.Ok()) {
        MOXShowFailure(this, CZQString("Error updating pending changelist event."), result);
        return false;
    }
    return true;
}

// A single row may be a changelist or an action, pending or committed, and each case has its own
// handler. Several rows are taken only if all are adds or check-ins of committed changelists.
void CMOXChangelistsPane::slotAddToCodeReview() {
    if (!m_listChangelists) return;
    const QList<QTreeWidgetItem*> rows = m_listChangelists->selectedItems();
    if (rows.isEmpty()) return;
    BorrowedEvents events;
    bool changed = false;
    if (rows.size() == 1) {
        QTreeWidgetItem* row = rows.front();
        if (row->parent()) {
            CMOXChangelist* changelist = ChangelistOfRow(row->parent());
            CMOXChangelistEvent* event = EventOfRow(row);
            if (!changelist || !IsAddOrCheckIn(event)) return;
            events.AddEvent(event);
            changed = changelist->m_pending ? HandleAddUncommitedChangelistEventToCodeReview(changelist, events)
                                            : HandleAddChangelistFilesToCodeReview(events);
        } else {
            CMOXChangelist* changelist = ChangelistOfRow(row);
            if (!changelist) return;
            // A pending changelist may take a review whatever it contains, as later files can join
            // it. A committed one needs at least one add or check-in, or there would be nothing to
            // put in the review.
            if (changelist->m_pending)
                changed = HandleAddUncommitedChangelistToCodeReview(changelist);
            else if (changelist->ContainsAddOrCheckInEvent())
                changed = HandleAddCommitedChangelistToCodeReview(changelist);
            else
                return;
        }
    } else {
        // One unsuitable row ends the command for the whole selection, before any dialog opens. A
        // changelist row is unsuitable here, since without a parent it yields no changelist. The
        // actions may come from different changelists.
        for (QTreeWidgetItem* row : rows) {
            const CMOXChangelist* changelist = row->parent() ? ChangelistOfRow(row->parent()) : nullptr;
            CMOXChangelistEvent* event = EventOfRow(row);
            if (!changelist || changelist->m_pending || !IsAddOrCheckIn(event)) return;
            events.AddEvent(event);
        }
        changed = HandleAddChangelistFilesToCodeReview(events);
    }
    // The rebuild neither marks the state dirty nor tells the main window.
    if (changed) Refresh();
}
