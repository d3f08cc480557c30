// The commands of the code review list pane: open, create, start, add
// files, delete, report, and files dropped onto a review. Each checks its
// own button first; after a change that a dialog or the server accepted the
// list is refreshed.
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "comms/CMOXComms.h"
#include "comms/MOXCodeReviewBundles.h"
#include "foundation/files/CZQFile.h"
#include "foundation/files/ZQPathHelpers.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/widgets/MOXDraggedFileList.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CMOXConnectionScope.h"
#include "gui/framework/document/MOXHostedLibrary.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/review/CMOXCodeReviewCreateDlg.h"
#include "gui/review/CMOXCodeReviewListModel.h"
#include "gui/review/CMOXCodeReviewListPane.h"
#include "gui/review/CMOXCodeReviewListProxyModels.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXUserDetail.h"
#include "records/MOXCmdStatus.h"

namespace {

using Item = CMOXCodeReviewListModelItem_Base;

// All bits set, 4294967295. slotOpenCodeReview skips a review or file that carries it, as there is
// no record to ask for.
constexpr uint32_t kNoID = 0xFFFFFFFFu;
// Handed to CanUserDo. Without this right a user can delete, or drop files onto, only reviews that
// list them as an author.
constexpr uint32_t kRightEditOthers = 93;
// Needed for the delete command whatever is selected; being an author does not replace it.
constexpr uint32_t kRightDelete = 94;

void Warn(const char* text, QWidget* parent, QPixmap* icon = nullptr) {
    VRMessageBox(CZQString(text), parent, QMessageBox::Warning, icon);
}

// Shows the question and, on a second line, the warning. Callers send nothing to the server until
// this has returned true.
bool AskBeforeDeleting(const char* question, QWidget* parent) {
    CZQString text(question);
    text += "\n";
    text += "There is no undo available.";
    return VRMessageBoxYesNo(text, parent, false, CZQString(kMOXProductName), QMessageBox::Warning);
}

// For calls that return only a status byte: ResultOf turns it into the result that MOXShowFailure
// takes. DeleteFiles gets a full result and calls MOXShowFailure itself.
void ShowFailure(uint8_t status, const char* prefix, CMOXComms& comms, QWidget* parent) {
    MOXShowFailure(parent, CZQString(prefix), comms.ResultOf(status), g_ppixmapDelete);
}

}  // namespace

// Opens either one review or the selected files of one review. A single selected review is tried
// first, and only without one are the selected files looked at.
void CMOXCodeReviewListPane::slotOpenCodeReview() {
    if (!m_doc || !Available(m_buttonOpenReview)) return;
    CVRChangeCursor wait(Qt::WaitCursor);
    const CZQString mainline = GetMainlineName();
    if (const CMOXCodeReview* review = GetSingleSelectedCodeReview()) {
        m_doc->OpenCodeReview(mainline, review->GetDBRecordID(), false);
        return;
    }
    CMOXCodeReviewFileListShared files;
    // Fills the list and returns the review the files belong to. Null, an empty list or a review
    // without an id ends the command silently.
    const CMOXCodeReview* review = GetSelectedCodeReviewFiles(files, true);
    if (!review || files.GetCount() == 0 || review->GetDBRecordID() == kNoID) return;
    const uint32_t reviewID = review->GetDBRecordID();
    if (files.GetCount() == 1) {
        // Record lists count from 1, so the only entry is at 1 and not at 0.
        m_doc->OpenCodeReviewFile(mainline, reviewID, files.FetchCodeReviewFileAtNonConst(1)->GetDBRecordID(), false);
        return;
    }
    // Collects each id once, in the order of the selection, before anything is opened: files 7, 9,
    // 7 give 7, 9 and so two open calls.
    QList<uint32_t> ids;
    for (uint32_t i = 1; i <= files.GetCount(); ++i) {
        const uint32_t id = files.FetchCodeReviewFileAtNonConst(i)->GetDBRecordID();
        if (!ids.contains(id)) ids << id;
    }
    for (uint32_t id : ids)
        if (id != kNoID) m_doc->OpenCodeReviewFile(mainline, reviewID, id, false);
}

// Returns early only when the button is both hidden and enabled. With a disabled button a review
// row still gets as far as slotOpenCodeReview, which checks the button again, while a file row is
// opened from here without that check.
void CMOXCodeReviewListPane::slotItemDoubleClicked(const QModelIndex& index) {
    if (m_buttonOpenReview->isHidden() && m_buttonOpenReview->isEnabled()) return;
    CVRChangeCursor wait(Qt::WaitCursor);
    CMOXCodeReviewListSortFilterProxyModel* proxy = GetProxy();
    if (!proxy || !index.isValid()) return;
    const int kind = Item::GetModelItemTypeForIndex(index);
    // Review rows go through the button's command, which works from the selection and not from the
    // clicked index.
    if (kind == Item::kItemCodeReview) {
        slotOpenCodeReview();
        return;
    }
    if (kind != Item::kItemCodeReviewFile || !m_fileActivation || !m_doc) return;
    // The review is read from the parent row, so a file row that sits under anything but a review
    // is ignored.
    const QModelIndex parent = index.parent();
    if (Item::GetModelItemTypeForIndex(parent) != Item::kItemCodeReview) return;
    const CMOXCodeReview* review = ReviewOfRow(parent);
    // The role carries the record as a bare void pointer. The cast holds only because the row was
    // found to be a file row above.
    const auto* file = static_cast<const CMOXCodeReviewFile*>(index.data(kCodeReviewFileRecordRole).value<void*>());
    if (!review || !file) return;
    m_doc->OpenCodeReviewFile(GetMainlineName(), review->GetDBRecordID(), file->GetDBRecordID(), false);
}

void CMOXCodeReviewListPane::slotCreateCodeReview() {
    if (!Available(m_buttonCreateReview)) return;
    CMOXCodeReviewCreateDlg dialog(this, m_doc, GetMainlineName());
    if (dialog.exec() == QDialog::Accepted) slotMainlineChanged();
}

void CMOXCodeReviewListPane::slotStartCodeReview() {
    if (!m_buttonStartReview->isEnabled()) return;
    const CMOXCodeReview* review = GetSingleSelectedCodeReview();
    // The opener takes the review by reference, so there must be one before it is asked.
    if (!review) return;
    if (MOXOpeners::Ask<CMOXCodeReviewStartOpener>(this, m_doc, GetMainlineName(), *review))
        slotMainlineChanged();
}

void CMOXCodeReviewListPane::slotAddFiles() {
    // Leads to a desktop-only window: nothing in a hosted build.
    if (MOXIsHostedLibrary()) return;
    if (!Available(m_buttonAddFiles)) return;
    // The review goes in as a pointer and is not tested here: without a single selected review the
    // opener gets null.
    if (MOXOpeners::Ask<CMOXCodeReviewAddContainerOpener>(this, m_doc, GetMainlineName(),
                                                          GetSingleSelectedCodeReview()))
        slotMainlineChanged();
}

// Reviews take precedence over files. With both selected only the reviews are deleted, and the
// files are considered when no review is selected.
void CMOXCodeReviewListPane::slotDelete() {
    // DeleteReviews and DeleteFiles use the document without testing it, so it has to be checked
    // here.
    if (!m_doc || !m_doc->ClientCache() || !m_doc->Comms() || !Available(m_buttonDelete)) return;
    const std::shared_ptr<CMOXUserDetail> user = m_doc->ClientCache()->GetCurrentUserSummary(this);
    if (!user || !CanUserDo(kRightDelete)) return;
    CMOXCodeReviewListShared reviews;
    GetSelectedCodeReviews(reviews);
    if (reviews.GetCount() > 0) {
        DeleteReviews(reviews, user->GetDBRecordID());
        return;
    }
    CMOXCodeReviewFileListShared files;
    const CMOXCodeReview* review = GetSelectedCodeReviewFiles(files, true);
    if (review && files.GetCount() > 0) DeleteFiles(*review, files, user->GetDBRecordID());
}

// Permission is all or nothing: without the right to edit others' reviews, one foreign review
// among three selected means that none is deleted and the user is not even asked.
void CMOXCodeReviewListPane::DeleteReviews(const CMOXCodeReviewListShared& reviews, uint32_t user) {
    if (!CanUserDo(kRightEditOthers))
        for (uint32_t i = 1; i <= reviews.GetCount(); ++i)
            if (!IsAuthor(*reviews.FetchCodeReviewAtNonConst(i), user))
                return Warn("Unable to delete the selected code reviews because you do not have the required "
                            "permissions.",
                            this, g_ppixmapDelete);
    if (!AskBeforeDeleting("Are you sure you want to delete the selected code reviews?", this)) return;
    // The connection is opened only after the user agreed, and is held for the whole loop so that
    // all deletions share it.
    CMOXConnectionScope connection(*m_doc);
    if (!connection.IsConnected() || !m_doc->Comms()) return;
    CMOXComms& comms = *m_doc->Comms();
    const CZQString mainline = GetMainlineName();
    // The records belong to the model, which the refresh replaces: keep the
    // ids first.
    QList<uint32_t> ids;
    for (uint32_t i = 1; i <= reviews.GetCount(); ++i) ids << reviews.FetchCodeReviewAtNonConst(i)->GetDBRecordID();
    // Counts the successes before the first failure, which ends the loop. With ids 5, 8, 9 and 8
    // refused, 5 is gone, 9 is never sent, and the count of 1 still brings a refresh.
    int deleted = 0;
    for (uint32_t id : ids) {
        const uint8_t status = comms.DeleteCodeReview(mainline, id);
        if (status != kCmdStatusOK) {
            ShowFailure(status, "Error deleting code review: ", comms, this);
            break;
        }
        ++deleted;
    }
    // Let go before the refresh, so that the refresh does not run inside this scope.
    connection.Release();
    if (deleted > 0) slotMainlineChanged();
}

// All files belong to the one review, so a single author check covers them. They go to the server
// in one call, unlike reviews, which are deleted one by one.
void CMOXCodeReviewListPane::DeleteFiles(const CMOXCodeReview& review, const CMOXCodeReviewFileListShared& files,
                                         uint32_t user) {
    if (!CanUserDo(kRightEditOthers) && !IsAuthor(review, user))
        return Warn("Unable to delete the selected code review files because you do not have the required "
                    "permissions.",
                    this, g_ppixmapDelete);
    if (!AskBeforeDeleting("Are you sure you want to delete the selected code review files?", this)) return;
    // Refreshed when the server answered the files, also with a refusal: a
    // refused file stays listed, the others go.
    const CMOXResult result =
        MOXDeleteCodeReviewFiles(*m_doc->Comms(), GetMainlineName(), review.GetDBRecordID(), files);
    MOXShowFailure(this, CZQString("Error deleting code review files: "), result, g_ppixmapDelete);
    // A failure with a path filled in concerns a file, so others may be gone already. A failure
    // with an empty path leaves the list as it is.
    if (result.Ok() || !result.path.IsEmpty()) slotMainlineChanged();
}

// Adds dragged files to the review they were dropped on. Unsuitable data, rows or rights end it
// silently; only files from another mainline bring a message.
void CMOXCodeReviewListPane::slotDroppedData(const QMimeData* data, const QModelIndex& index) {
    static const QString plain = QString::fromLatin1(kCodeReviewDropMimeFileList);
    static const QString risk = QString::fromLatin1(kCodeReviewDropMimeAnalyzeRiskFileList);
    CMOXCodeReviewListSortFilterProxyModel* proxy = GetProxy();
    if (!data || (!data->hasFormat(plain) && !data->hasFormat(risk))) return;
    if (!proxy || !index.isValid() || !m_doc || !m_doc->ClientCache()) return;
    if (Item::GetModelItemTypeForIndex(index) != Item::kItemCodeReview) return;
    const CMOXCodeReview* review = ReviewOfRow(index);
    // The list proxy's flags() uses the same rule, author or right to edit others, to decide which
    // rows accept a drop.
    if (!review || (!IsAuthor(*review, CurrentUserID()) && !CanUserDo(kRightEditOthers))) return;
    const CZQString mainline = GetMainlineName();
    if (mainline.IsEmpty()) return;

    CMOXFileList items;
    CZQString branchName;
    // When the drag offers both formats the plain list is read.
    if (!MOXReadDraggedFileList(data->data(data->hasFormat(plain) ? plain : risk), items, branchName))
        return;
    // The first item stands for the whole drop: only its path is compared with the mainline.
    const CMOXFileListObj* first = items.FetchMOXFileListObjAt(1);
    if (!first) return;
    CZQString root;
    GetRootFromRepoPath(first->m_repositoryPath, root);
    if (root.Compare(mainline) != 0)
        return Warn("Error adding files to code review: You cannot add the files because they are in a different "
                    "mainline branch.",
                    this);
    const CMOXBranchTreeModel* branches =
        m_doc->ClientCache()->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel();
    // The branch found is owned here and freed on return; the opener only borrows it. It is null
    // when there is no branch tree or no branch of that name.
    std::unique_ptr<CMOXBranch> branch(branches ? branches->FindMOXBranchByName(branchName, mainline) : nullptr);
    if (!branch) return;
    if (MOXOpeners::Ask<CMOXCodeReviewAddItemsOpener>(this, m_doc, *branch, items, review->GetDBRecordID()))
        slotMainlineChanged();
}

void CMOXCodeReviewListPane::slotReportOn() {
    // Leads to a desktop-only window: nothing in a hosted build.
    if (MOXIsHostedLibrary()) return;
    if (!Available(m_buttonReportOn)) return;
    CMOXCodeReviewListShared reviews;
    CAdvDynamicArray fileIDs(4);
    CAdvDynamicArray fileReviewIDs(4);
    GetSelectedCodeReviewsForReportOn(m_radioAllReviews->isChecked(), reviews, fileIDs, fileReviewIDs);
    CZQFile* report = nullptr;
    // The opener hands the file back through the last argument. It may have set it even when it
    // returns false, so it is deleted here; if it did not, deleting null does nothing.
    if (!MOXOpeners::Ask<CMOXCodeReviewReportOpener>(this, m_doc, GetMainlineName(), reviews, fileIDs,
                                                     fileReviewIDs, report))
        return delete report;
    // Owns the file until the display accepts it. From then on the display is responsible, and
    // release() keeps it from being deleted here as well.
    std::unique_ptr<CZQFile> owned(report);
    if (owned && owned->Exists() && MOXOpeners::Ask<CMOXCodeReviewReportDisplay>(m_doc, owned.get()))
        owned.release();
}

// Appends to the three lists. With files 11 and 12 of review 3 and then review 5 selected, fileIDs
// gets 11, 12, fileReviewIDs gets 3, and reviews gets 3 and 5.
void CMOXCodeReviewListPane::GetSelectedCodeReviewsForReportOn(bool allReviews, CMOXCodeReviewListShared& reviews,
                                                               CAdvDynamicArray& fileIDs,
                                                               CAdvDynamicArray& fileReviewIDs) const {
    CMOXCodeReviewListSortFilterProxyModel* proxy = GetProxy();
    if (!proxy) return;
    // Adds a review once by id, since it can turn up as its own row and again through each of its
    // files. AddItem wants the address of a base class pointer, hence the extra variable.
    const auto addReview = [&reviews](CMOXCodeReview* review) {
        if (!review || reviews.FetchCodeReviewByIDNonConst(review->GetDBRecordID())) return;
        CItemWithDBRecordId* item = review;
        reviews.AddItem(&item);
    };
    if (allReviews) {
        // indexBelow follows the rows as the tree lays them out, so reviews under a collapsed node
        // are not reached. Each row comes up once, which makes a check for duplicates needless.
        for (QModelIndex row = proxy->index(0, 0, m_treeviewCodeReviews->rootIndex()); row.isValid();
             row = m_treeviewCodeReviews->indexBelow(row))
            if (Item::GetModelItemTypeForIndex(row) == Item::kItemCodeReview) {
                CItemWithDBRecordId* item = ReviewOfRow(row);
                if (item) reviews.AddItem(&item);
            }
        return;
    }
    for (const QModelIndex& row : SelectedRecordRows()) {
        CMOXCodeReview* review = ReviewOfRow(row);
        if (Item::GetModelItemTypeForIndex(row) == Item::kItemCodeReview) {
            addReview(review);
            continue;
        }
        const auto* file = static_cast<const CMOXCodeReviewFile*>(row.data(kCodeReviewFileRecordRole).value<void*>());
        if (!file || !review) continue;
        fileIDs.AddUInt32(file->GetDBRecordID());
        // A review's id is listed once however many of its files are selected, so fileIDs and
        // fileReviewIDs do not run in parallel.
        bool listed = false;
        for (uint32_t i = 1; i <= fileReviewIDs.GetCount(); ++i)
            listed = listed || fileReviewIDs.GetUInt32At(i) == review->GetDBRecordID();
        if (!listed) fileReviewIDs.AddUInt32(review->GetDBRecordID());
        addReview(review);
    }
}
