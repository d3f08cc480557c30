/*
 * Sits between the code review model and the views, with one proxy for lists of reviews, one for
 * the files of a single review and one for comments. Each picks its part of the source tree in
 * GetSourceRootIndex from the mainline name and ids it holds. The review and comment proxies
 * prefer a private root kept for them in the model, and remove it when they are destroyed.
 * Completing a file is not done here: the file proxy's setData only emits a signal that asks for
 * it.
 */
#include "gui/review/CMOXCodeReviewListProxyModels.h"

#include <QColor>
#include <QMimeData>

#include "gui/review/CMOXCodeReviewListModel.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXNamedFilter.h"

// A drag is recognised by an exact match with one of these two strings, here and in the pane's
// slotDroppedData, so whatever starts the drag has to use the same text.
const char* const kCodeReviewDropMimeFileList = "application/tavrinmoxfilelistCZQREQUEST_PROTOCOL_VERSION_clientMOXGUI";
const char* const kCodeReviewDropMimeAnalyzeRiskFileList =
    "application/tavrinmoxfilelist_arCZQREQUEST_PROTOCOL_VERSION_clientMOXGUI";

namespace {

// Stands for no review: the file proxy then shows no rows, and its signals carry this id when the
// parent review cannot be found.
constexpr uint32_t kNoID = 0xFFFFFFFFu;

// The signals' id type travels through queued connections and spies.
const int kRecordIDMetaType = qRegisterMetaType<RecordID>("RecordID");

// The array counts from 1. An empty one gives false.
bool Contains(const CAdvDynamicArray& ids, uint32_t id) {
    for (uint32_t i = 1; i <= ids.GetCount(); ++i)
        if (ids.GetUInt32At(i) == id) return true;
    return false;
}

}  // namespace

// ---- review lists ----

CMOXCodeReviewListSortFilterProxyModel::CMOXCodeReviewListSortFilterProxyModel(QTreeView* view,
                                                                               QAbstractItemModel* source)
    : CVRQTreeViewSortFilterProxyModel(view, source, view) {
    m_fallbackSortCol = kCodeReviewColReviewFile;
}

// The private list dies with the proxy (removed while the proxy is whole, so
// that it follows the removal like every other proxy).
CMOXCodeReviewListSortFilterProxyModel::~CMOXCodeReviewListSortFilterProxyModel() {
    if (CMOXCodeReviewListModel* model = GetCodeReviewListModel()) model->RemoveCustomRootModelItemForProxyModel(this);
}

// Null both when no source model is set and when it is of another class, so callers test the
// result.
CMOXCodeReviewListModel* CMOXCodeReviewListSortFilterProxyModel::GetCodeReviewListModel() const {
    return qobject_cast<CMOXCodeReviewListModel*>(sourceModel());
}

// A named filter with record id 0 counts as a custom one. No filter at all gives false.
bool CMOXCodeReviewListSortFilterProxyModel::HasCustomResultFilter() const {
    return m_namedFilter && m_namedFilter->GetDBRecordID() == 0;
}

// The order matters: a private root wins, then a custom filter that has no private root yet gives
// an invalid index, and only then comes the mainline's shared list. Without the middle step a
// custom filter would show that full list.
QModelIndex CMOXCodeReviewListSortFilterProxyModel::GetSourceRootIndex() {
    CMOXCodeReviewListModel* model = GetCodeReviewListModel();
    if (!model) return QModelIndex();
    if (model->FindCustomProxyRootModelItem(this)) return model->GetRootIndexForProxyModel(this, m_mainlineName);
    if (HasCustomResultFilter()) return QModelIndex();
    return model->GetRootIndexForMainline(m_mainlineName);
}

// Puts a star on both sides so that the text matches anywhere: "fix" becomes "*fix*". Empty text
// removes the search. The mappings are invalidated in every case, even when nothing was set
// before.
void CMOXCodeReviewListSortFilterProxyModel::SetCodeReviewSearch(const CZQString& text) {
    if (!text.IsEmpty()) {
        // The expression refers to the text, so the old one goes first.
        m_searchExpression.reset();
        m_searchText = "*";
        m_searchText += text;
        m_searchText += "*";
        m_searchExpression.reset(new CVRWildcardExp(m_searchText, false, true));
    } else if (m_searchExpression) {
        m_searchExpression.reset();
        m_searchText = CZQString();
    }
    InvalidateModelMappings();
}

Qt::ItemFlags CMOXCodeReviewListSortFilterProxyModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags result = CVRQTreeViewSortFilterProxyModel::flags(index);
    CMOXCodeReviewListModel* model = GetCodeReviewListModel();
    if (!model || !index.isValid()) return result;
    // The index belongs to the proxy and the model knows only its own, so it is mapped first.
    const CMOXCodeReviewModelItem* item = model->GetCodeReviewModelItemForIndex(mapToSource(index));
    const CMOXCodeReview* review = item ? item->GetCodeReview() : nullptr;
    // Rows that are not reviews, and approved reviews, keep the base flags and gain no drop flag.
    if (!review || review->m_status == CMOXCodeReview::kApproved) return result;
    if (Contains(review->m_authors, m_userID) || model->CanCurrentUserEditOthersReviews())
        result |= Qt::ItemIsDropEnabled;
    return result;
}

QStringList CMOXCodeReviewListSortFilterProxyModel::mimeTypes() const {
    return {QString(kCodeReviewDropMimeFileList), QString(kCodeReviewDropMimeAnalyzeRiskFileList)};
}

Qt::DropActions CMOXCodeReviewListSortFilterProxyModel::supportedDropActions() const {
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

// Only copy and move in one of the two formats reach the base class. A link is refused although it
// is among the supported actions, and an ignored drop reports success with nothing done.
bool CMOXCodeReviewListSortFilterProxyModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                                          int column, const QModelIndex& parent) {
    if (!data) return false;
    if (!data->hasFormat(kCodeReviewDropMimeFileList) && !data->hasFormat(kCodeReviewDropMimeAnalyzeRiskFileList))
        return false;
    if (action == Qt::LinkAction) return false;
    if (action == Qt::IgnoreAction) return true;
    return CVRQTreeViewSortFilterProxyModel::dropMimeData(data, action, row, column, parent);
}

// ---- a review's files ----

CMOXCodeReviewFileListSortFilterProxyModel::CMOXCodeReviewFileListSortFilterProxyModel(QTreeView* view,
                                                                                       QAbstractItemModel* source)
    : CMOXCodeReviewListSortFilterProxyModel(view, source) {}

// Goes straight to the review's own node; unlike the review list it does not look for a private
// root or a custom filter.
QModelIndex CMOXCodeReviewFileListSortFilterProxyModel::GetSourceRootIndex() {
    CMOXCodeReviewListModel* model = GetCodeReviewListModel();
    return model ? model->GetRootIndexForCodeReview(m_mainlineName, m_reviewID) : QModelIndex();
}

// Without a review no row is accepted, whatever the root index turns out to be.
bool CMOXCodeReviewFileListSortFilterProxyModel::filterAcceptsRow(int sourceRow,
                                                                  const QModelIndex& sourceParent) const {
    if (m_reviewID == kNoID) return false;
    return CMOXCodeReviewListSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

// Files share the column that holds reviews in the other list, so only its displayed title is
// replaced.
QVariant CMOXCodeReviewFileListSortFilterProxyModel::headerData(int section, Qt::Orientation orientation,
                                                                int role) const {
    if (section == kCodeReviewColReviewFile && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QString(CODEREVIEWCOL_FILE);
    return CMOXCodeReviewListSortFilterProxyModel::headerData(section, orientation, role);
}

// Calls the common base and skips the review list's version, so no drop flag is added for files.
// The completed column has to be checkable, or Qt's delegate would not pass a click on to setData.
Qt::ItemFlags CMOXCodeReviewFileListSortFilterProxyModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags result = CVRQTreeViewSortFilterProxyModel::flags(index);
    if (index.isValid() && index.column() == kCodeReviewColCompleted) result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant CMOXCodeReviewFileListSortFilterProxyModel::data(const QModelIndex& index, int role) const {
    // The cast gives null for a row that is not a file, which then keeps its normal colour. A
    // file's status uses the same constants as a review's.
    if (role == Qt::ForegroundRole && m_greyApproved) {
        const auto* file = dynamic_cast<const CMOXCodeReviewFileModelItem*>(GetItemForIndex(index));
        if (file && file->GetCodeReviewFile() && file->GetCodeReviewFile()->m_status == CMOXCodeReview::kApproved)
            return QColor(Qt::gray);
    }
    return CVRQTreeViewSortFilterProxyModel::data(index, role);
}

// A click on the completed box is turned into a request. The new value is ignored: the current
// user's reviewer entry decides whether to mark or unmark. The record is not changed here, so true
// means only that the signal was sent.
bool CMOXCodeReviewFileListSortFilterProxyModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || index.column() != kCodeReviewColCompleted)
        return QSortFilterProxyModel::setData(index, value, role);
    const auto* item = dynamic_cast<const CMOXCodeReviewFileModelItem*>(GetItemForIndex(index));
    const CMOXCodeReviewFile* file = item ? item->GetCodeReviewFile() : nullptr;
    if (!file) return QSortFilterProxyModel::setData(index, value, role);
    const CMOXCodeReviewFileReviewer* entry = file->m_reviewers.FetchCodeReviewFileReviewerByID(m_userID);
    // A user who is not a reviewer of this file has nothing to complete.
    if (!entry) return false;
    const CMOXCodeReviewModelItem* review = item->GetParentReviewItem();
    const CMOXCodeReviewMainlineModelItem* mainline = item->GetParentMainlineItem();
    // A missing parent does not stop the request: the mainline name is then empty, and the review
    // id below becomes kNoID.
    const QString mainlineName = mainline ? QString::fromUtf8(mainline->GetMainlineName().GetSafeStringPtr()) : QString();
    const RecordID reviewID = review && review->GetCodeReview() ? review->GetCodeReview()->GetDBRecordID() : kNoID;
    const RecordID fileID = file->GetDBRecordID();
    if (!entry->m_reviewComplete) {
        emit signalMarkAsComplete(mainlineName, reviewID, fileID);
        return true;
    }
    // The last file the user still has to complete cannot be reopened here.
    if (item->GetAssignedFileCountForUser(m_userID) < 1) return false;
    // Reached when the count is 1 or more; with 0 the method has already returned false and the
    // box stays checked.
    emit signalUnmarkAsComplete(mainlineName, reviewID, fileID);
    return true;
}

// ---- comments ----

CMOXCodeReviewCommentSortFilterProxyModel::CMOXCodeReviewCommentSortFilterProxyModel(QObject* parent,
                                                                                     QAbstractItemModel* source)
    : CVRQAbstractSortFilterProxyModel(parent, source) {}

// This proxy does not derive from the review list proxy, so it has to remove its private root
// itself.
CMOXCodeReviewCommentSortFilterProxyModel::~CMOXCodeReviewCommentSortFilterProxyModel() {
    if (CMOXCodeReviewListModel* model = GetCodeReviewListModel()) model->RemoveCustomRootModelItemForProxyModel(this);
}

CMOXCodeReviewListModel* CMOXCodeReviewCommentSortFilterProxyModel::GetCodeReviewListModel() const {
    return qobject_cast<CMOXCodeReviewListModel*>(sourceModel());
}

// All three names are needed; with one of them empty the answer is false.
bool CMOXCodeReviewCommentSortFilterProxyModel::IsBranchFileMode() const {
    return !m_branchName.IsEmpty() && !m_repositoryPath.IsEmpty() && !m_fileName.IsEmpty();
}

// A private root is looked up with an empty mainline name. Otherwise mainline, review and file
// together pick the node.
QModelIndex CMOXCodeReviewCommentSortFilterProxyModel::GetSourceRootIndex() {
    CMOXCodeReviewListModel* model = GetCodeReviewListModel();
    if (!model) return QModelIndex();
    if (model->FindCustomProxyRootModelItem(this)) return model->GetRootIndexForProxyModel(this, CZQString());
    return model->GetRootIndexForComments(m_mainlineName, m_reviewID, m_fileID);
}

CMOXCodeReviewComment* CMOXCodeReviewCommentSortFilterProxyModel::GetCodeReviewCommentForIndex(
    const QModelIndex& index) const {
    if (!index.isValid() || !GetCodeReviewListModel()) return nullptr;
    const QModelIndex source = ToSource(index);
    if (!source.isValid()) return nullptr;
    // The role gives a bare pointer to the record, not a copy, so it must not be deleted by the
    // caller. A row that returns no value for the role gives null.
    return static_cast<CMOXCodeReviewComment*>(source.data(kCodeReviewCommentRecordRole).value<void*>());
}
