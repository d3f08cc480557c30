// The file history pane's code review commands on the selected versions:
// Add to Code Review, Review Changes and View Code Reviews, registered at
// start as the pane's openers.
#include "gui/review/MOXFileHistoryReviewCommands.h"

#include <QModelIndex>
#include <memory>

#include "comms/CMOXItemValues.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "gui/review/CMOXCodeReviewAddItemDlg.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "gui/review/CMOXCodeReviewFileDlg.h"
#include "gui/review/CMOXCodeReviewListDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXEvent.h"
#include "records/CMOXFileListObj.h"

namespace {

uint32_t VersionNumber(const CZQString& text) { return static_cast<uint32_t>(text.AtoUI()); }

// The ID is read as signed to rule out -1 and -5, so 4294967291 is refused because it is -5 in 32
// bits. Zero passes only where the caller allows it.
bool IsAuthor(uint32_t id, bool zeroToo) {
    const int32_t signedId = static_cast<int32_t>(id);
    return signedId != -1 && signedId != -5 && (zeroToo || id != 0);
}

void AddUnique(CAdvDynamicArray& list, uint32_t value) { list.AddItemIfUnique(&value); }

// The pane's item and the record of the branch it is on; false without a
// document, an item or a known branch.
bool PaneItemOnBranch(CMOXFileHistoryPane& pane, const CMOXFileListObj*& item, std::unique_ptr<CMOXBranch>& branch) {
    CMOXHistoryEventsModel* model = pane.GetEventsModel();
    item = model ? model->GetItem() : nullptr;
    if (!pane.GetClientDoc() || !item) return false;
    branch = pane.FindPaneBranch();
    return branch != nullptr;
}

// Gathers the distinct versions and authors of the selected rows, lets the dialog add them to a
// review and, once accepted, refreshes that review in the cached review list.
void AddSelectionToCodeReview(CMOXFileHistoryPane& pane) {
    CMOXClientDoc* doc = pane.GetClientDoc();
    CMOXHistoryEventsModel* model = pane.GetEventsModel();
    const CMOXFileListObj* item = nullptr;
    std::unique_ptr<CMOXBranch> branch;
    if (!PaneItemOnBranch(pane, item, branch)) return;
    CAdvDynamicArray versions(4);
    CAdvDynamicArray authors(4);
    for (const QModelIndex& row : pane.SelectedRows()) {
        const CMOXEvent* event = CMOXFileHistoryPane::EventAt(row);
        // Only top-level rows stand for versions here; child rows and rows without an event are
        // passed over.
        if (row.parent().isValid() || !event) continue;
        const uint32_t version = VersionNumber(event->GetVersion());
        if (version == 0) continue;
        AddUnique(versions, version);
        // An event that changed the file names its author directly. For other events the user may
        // be someone else, so the author is looked up by version.
        const uint32_t author = event->EventTypeCausesFileChange()
                                    ? event->GetUserID()
                                    : model->GetAuthorIDForVersion(event->GetVersion());
        if (IsAuthor(author, false)) AddUnique(authors, author);
    }
    // Nothing usable was selected, for example only child rows, so no dialog opens.
    if (versions.GetCount() == 0) return;
    uint32_t review = CMOXCodeReviewAddItemDlg::kNoReview;
    bool accepted = false;
    {
        CMOXCodeReviewAddItemDlg dialog(&pane, doc, branch.get(), item, versions, authors);
        accepted = dialog.exec() == QDialog::Accepted;
        review = dialog.GetTargetReviewID();
    }
    if (!accepted) return;
    if (CMOXClientCacheManager* cache = doc->ClientCache())
        cache->Part<CMOXCodeReviewListController>().RefreshDataForCodeReview(pane.GetMainline(), review, nullptr);
    // The history itself did not change: it is not fetched again.
    pane.ChangeMadeElsewhere();
}

// Review Changes: the selected version, or the changes between the two
// selected, in the review changes dialog.
void ReviewSelectionChanges(CMOXFileHistoryPane& pane) {
    CMOXClientDoc* doc = pane.GetClientDoc();
    CMOXHistoryEventsModel* model = pane.GetEventsModel();
    const CMOXFileListObj* item = nullptr;
    std::unique_ptr<CMOXBranch> branch;
    if (!PaneItemOnBranch(pane, item, branch)) return;
    const QModelIndexList rows = pane.SelectedRows();
    uint32_t high = 0, low = 0;
    // Reads the version of a top-level row; false for a child row or a row without an event, which
    // ends the command.
    auto topVersion = [](const QModelIndex& row, uint32_t& version) {
        const CMOXEvent* event = row.parent().isValid() ? nullptr : CMOXFileHistoryPane::EventAt(row);
        if (!event) return false;
        version = VersionNumber(event->GetVersion());
        return true;
    };
    if (rows.size() == 1) {
        if (!topVersion(rows.first(), high) || high == 0) return;
        // One version is compared with the one before it: version 7 gives 7 against 6. Version 1
        // gives a low of 0, which means the file is shown whole.
        low = high - 1;
    } else if (rows.size() == 2) {
        uint32_t upper = 0, lower = 0;
        // The selection may come in any order, so the rows are first put in their order on screen.
        const bool firstAbove = rows[0].row() <= rows[1].row();
        if (!topVersion(firstAbove ? rows[0] : rows[1], upper) || !topVersion(firstAbove ? rows[1] : rows[0], lower))
            return;
        // The larger number becomes the newer side whichever way the list is sorted: 3 above 8
        // gives high 8 and low 3. Two rows of the same version, say 5 and 5, are treated as that
        // version alone, 5 against 4; the inner test keeps 0 from wrapping around.
        if (lower >= upper) {
            high = lower;
            low = lower == upper ? upper - (upper > 0 ? 1 : 0) : upper;
        } else {
            high = upper;
            low = lower;
        }
    } else {
        return;
    }
    if (high == 0) return;
    // A version made by a remove has nothing to compare with: the newer
    // version is shown whole.
    uint32_t floor = 0;
    const CMOXFileHistory* root = model->GetRootHistoryResponseData();
    const CMOXEventList* events = root ? root->GetEventList() : nullptr;
    // Looks for a remove event at the low version. Setting low to 0 also ends the loop, through
    // its own condition.
    for (uint32_t i = 1; low != 0 && events && i <= events->GetCount(); ++i) {
        const CMOXEvent* event = events->FetchMOXEventAt(i);
        if (event && event->GetEventType() == kMOXEventDeleted && VersionNumber(event->GetVersion()) == low) {
            floor = low;
            low = 0;
        }
    }
    CAdvDynamicArray authors(4);
    // Collects the authors of the versions after low up to high, newest first: high 7 and low 4
    // ask for 7, 6 and 5. If 6 was a remove, high 7 has low 0 and floor 6, and only 7 is asked
    // for; without the floor the authors of 1 to 6 would be added as well.
    for (uint32_t i = high; i > low && i > floor; --i) {
        CZQString text;
        text += static_cast<unsigned int>(i);
        const uint32_t author = model->GetAuthorIDForVersion(text);
        // Zero is accepted as an author here, unlike when adding to a review.
        if (IsAuthor(author, true)) AddUnique(authors, author);
    }
    CZQString newer, older;
    newer += static_cast<unsigned int>(high);
    older += static_cast<unsigned int>(low);
    CMOXCodeReviewFileDlg dialog(&pane, doc);
    // A low of 0 means there is no older version, so the file is loaded alone instead of as a
    // difference. Either way the dialog opens only if its content could be loaded.
    if (low != 0) {
        if (!dialog.SetBranchFileDifferencesToDialog(&pane, branch->GetDBRecordID(), *item, older, newer, authors)) {
            VRMessageBox(CZQString("Error generating difference information for review changes."), &pane,
                         QMessageBox::Warning, g_ppixmapCodeReview);
            return;
        }
    } else if (!dialog.SetBranchFileToDialog(&pane, branch->GetDBRecordID(), *item, newer, authors)) {
        return;
    }
    dialog.exec();
    // Runs however the dialog was closed, since its result is not looked at.
    pane.ChangeMadeElsewhere();
}

// Works on exactly one top-level row; any other selection does nothing.
void ViewSelectionCodeReviews(CMOXFileHistoryPane& pane) {
    CMOXClientDoc* doc = pane.GetClientDoc();
    CMOXHistoryEventsModel* model = pane.GetEventsModel();
    const CMOXFileListObj* item = model ? model->GetItem() : nullptr;
    const QModelIndexList rows = pane.SelectedRows();
    if (!doc || !item || rows.size() != 1 || rows.first().parent().isValid()) return;
    const CMOXEvent* event = CMOXFileHistoryPane::EventAt(rows.first());
    if (!event) return;
    CMOXCodeReviewListDlg dialog(&pane, doc, pane.GetMainline(), pane.EventBranch(), *item, event->GetVersion());
    // The dialog is built before the test because it is the one that knows whether the list is
    // empty. If so, a message is shown and the dialog never opens.
    if (dialog.IsCodeReviewListEmpty())
        VRMessageBox(CZQString("The selected file version does not exist in any code reviews."), &pane,
                     QMessageBox::Warning, g_ppixmapCodeReview);
    else
        dialog.exec();
}

}  // namespace

// The openers are set on the pane class, not on one pane, so each function receives the pane it is
// to work on and captures nothing.
void MOXRegisterFileHistoryReviewCommands() {
    CMOXFileHistoryPane::SetOpener(CMOXFileHistoryPane::kOpenerAddToCodeReview, [](CMOXFileHistoryPane& pane) {
        AddSelectionToCodeReview(pane);
        return false;
    });
    CMOXFileHistoryPane::SetOpener(CMOXFileHistoryPane::kOpenerReviewChanges, [](CMOXFileHistoryPane& pane) {
        ReviewSelectionChanges(pane);
        return false;
    });
    CMOXFileHistoryPane::SetOpener(CMOXFileHistoryPane::kOpenerViewCodeReviews, [](CMOXFileHistoryPane& pane) {
        ViewSelectionCodeReviews(pane);
        return false;
    });
}
