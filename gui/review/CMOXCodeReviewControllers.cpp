/*
 * Turns the class of the proxy on a view into the server call that view needs. Registration puts a
 * proxy over the controller's one shared model; later UpdateDataForView casts the view's model
 * back to find out which fetch to run and reads the names and ids for the request from the proxy.
 * A view must therefore be registered, and its proxy filled in, before a refresh can load
 * anything. Results go to the shared rows, or to a root belonging to one proxy when that proxy has
 * a custom filter or shows a branch file's comments. The history controller follows the same path
 * with its own model and a single kind of proxy.
 */
#include "gui/review/CMOXCodeReviewControllers.h"

#include <QAbstractItemView>
#include <QListView>
#include <memory>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/review/CMOXCodeReviewCommentItemDelegate.h"
#include "gui/review/CMOXCodeReviewListProxyModels.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXCodeReviewEvent.h"
#include "records/CMOXNamedFilter.h"

namespace {

// Both the view and its model may be null: qobject_cast gives null for a null model just as for a
// model of another class. Callers can thus use the result as the test for the kind of view.
template <class Proxy>
Proxy* ProxyOf(QAbstractItemView* view) {
    return view ? qobject_cast<Proxy*>(view->model()) : nullptr;
}

// The review list proxy of a view whose filter is a per-view result list.
CMOXCodeReviewListSortFilterProxyModel* CustomListProxyOf(QAbstractItemView* view) {
    auto* proxy = ProxyOf<CMOXCodeReviewListSortFilterProxyModel>(view);
    return proxy && proxy->HasCustomResultFilter() ? proxy : nullptr;
}

// The window server failures of a view's fetch are shown over; null for none.
QWidget* WindowOf(QWidget* widget) { return widget ? widget->window() : nullptr; }

}  // namespace

CMOXCodeReviewListController::CMOXCodeReviewListController(CMOXClientCacheManager* cacheManager)
    : m_cacheManager(cacheManager), m_model(cacheManager) {}

CMOXCodeReviewListController::~CMOXCodeReviewListController() = default;

// The id is read from the model at each call, so the controller keeps no copy of its own.
uint32_t CMOXCodeReviewListController::CurrentUserID() const { return m_model.GetCurrentUserID(); }

// Gives null for an empty name, a missing cache manager or a missing branch tree. The result
// belongs to the caller, and each caller here puts it straight into a unique_ptr, so early returns
// free it too.
CMOXBranch* CMOXCodeReviewListController::LookUpMainline(const CZQString& mainline) const {
    CMOXBranchTreeModel* branches =
        m_cacheManager ? m_cacheManager->Part<CMOXBranchRepoFileModelManager>().GetBranchTreeModel() : nullptr;
    return branches && !mainline.IsEmpty() ? branches->FindMOXBranchByName(mainline, mainline) : nullptr;
}

// ---- views ----

template <class Proxy>
void CMOXCodeReviewListController::RegisterTreeView(QAbstractItemView* view) {
    auto* tree = qobject_cast<CMOXTreeView*>(view);
    // A second registration is ignored. It would otherwise put a fresh proxy on the view, losing
    // the mainline, review id or filter already set on the old one, and connect the destroyed
    // handler twice.
    if (!tree || IsViewRegistered(tree)) return;
    auto* proxy = new Proxy(tree, &m_model);
    // The user id is set before setModel, so the proxy already has it when the view first asks for
    // rows.
    proxy->m_userID = CurrentUserID();
    tree->setModel(proxy);
    RegisterItemView(tree);
}

// Shared last step of the registrations, run once the proxy is on the view. The handler calls the
// base class's UnregisterView by name: when destroyed is emitted the view is no more than a
// QObject, and this class's override would still ask it for its model.
void CMOXCodeReviewListController::RegisterItemView(QAbstractItemView* view) {
    CVRQAbstractController::RegisterView(view);
    // A view destroyed without unregistering must not stay in the registry.
    connect(view, &QObject::destroyed, this, [this, view]() { CVRQAbstractController::UnregisterView(view); });
}

void CMOXCodeReviewListController::RegisterView(QAbstractItemView* view) {
    RegisterTreeView<CMOXCodeReviewListSortFilterProxyModel>(view);
}

void CMOXCodeReviewListController::RegisterViewForCodeReviewFiles(QAbstractItemView* view) {
    RegisterTreeView<CMOXCodeReviewFileListSortFilterProxyModel>(view);
}

// Takes any item view, not just a CMOXTreeView, and does not set a user id on the proxy.
void CMOXCodeReviewListController::RegisterViewForCodeReviewComments(QAbstractItemView* view) {
    if (!view || IsViewRegistered(view)) return;
    view->setModel(new CMOXCodeReviewCommentSortFilterProxyModel(view, &m_model));
    // A list view gets the comment cards; the delegate goes with the view.
    if (auto* list = qobject_cast<QListView*>(view)) new CMOXCodeReviewCommentItemDelegate(list, list);
    RegisterItemView(view);
}

void CMOXCodeReviewListController::UnregisterView(QAbstractItemView* view) {
    if (!view) return;
    CVRQAbstractController::UnregisterView(view);
    // Drops the handler that RegisterItemView connected. Without this, a view that is unregistered
    // and registered again would carry two of them.
    disconnect(view, &QObject::destroyed, this, nullptr);
    // Needs the proxy to be still on the view, as the proxy is the key under which the model finds
    // the custom root.
    ClearModelDataForCustomView(view);
}

// Casts to the common proxy base class, so it serves review lists with a result filter and comment
// lists alike.
void CMOXCodeReviewListController::ClearModelDataForCustomView(QAbstractItemView* view) {
    if (auto* proxy = ProxyOf<CVRQAbstractSortFilterProxyModel>(view)) m_model.RemoveCustomRootModelItemForProxyModel(proxy);
}

void CMOXCodeReviewListController::ForceUpdateForMainline(const CZQString& mainline) {
    ForceUpdateForIndex(m_model.GetRootIndexForMainline(mainline));
}

// The proxy's class decides the fetch; a view with none of the three kinds of proxy gets an
// invalid index and no server call. The helpers for comments and review lists cast the model again
// without a null check, so they may be called only after the matching test here.
QModelIndex CMOXCodeReviewListController::UpdateDataForView(QAbstractItemView* view) {
    if (!view || !m_cacheManager) return QModelIndex();
    if (ProxyOf<CMOXCodeReviewCommentSortFilterProxyModel>(view)) return UpdateCommentsForView(view);
    if (auto* files = ProxyOf<CMOXCodeReviewFileListSortFilterProxyModel>(view)) {
        // A file list is filled by fetching its whole review. The null view sends the result to
        // the shared rows, where other views of the same review see it too.
        std::unique_ptr<CMOXBranch> mainline(LookUpMainline(files->m_mainlineName));
        return mainline ? UpdateDataForCodeReview_Private(*mainline, files->m_reviewID, nullptr) : QModelIndex();
    }
    if (ProxyOf<CMOXCodeReviewListSortFilterProxyModel>(view)) return UpdateReviewListForView(view);
    return QModelIndex();
}

// Precondition: the view's model is a comment proxy and the cache manager is set, both of which
// UpdateDataForView has checked.
QModelIndex CMOXCodeReviewListController::UpdateCommentsForView(QAbstractItemView* view) {
    auto* proxy = ProxyOf<CMOXCodeReviewCommentSortFilterProxyModel>(view);
    // A review file's comments come with the review's files.
    if (!proxy->IsBranchFileMode()) return QModelIndex();
    CMOXComms& comms = m_cacheManager->GetComms();
    CMOXCodeReviewCommentList* raw = nullptr;
    const uint8_t status =
        comms.GetCodeReviewCommentsForFile(proxy->m_branchName, proxy->m_repositoryPath, proxy->m_fileName, 1, raw);
    // Ownership is taken before the status is looked at, so a list handed back along with an error
    // is freed as well.
    std::unique_ptr<CMOXCodeReviewCommentList> comments(raw);
    if (status != kCmdStatusOK) {
        if (QWidget* window = WindowOf(view))
            MOXShowFailure(window, CZQString("Error getting code review comments for file: "),
                           comms.ResultOf(status));
        return QModelIndex();
    }
    // An empty list too: the file's last comment may have gone.
    return comments ? m_model.UpdateCustomCodeReviewCommentListForProxyModel(proxy, *comments) : QModelIndex();
}

// Has the same precondition as UpdateCommentsForView, for a review list proxy. A proxy without a
// named filter sends null rules.
QModelIndex CMOXCodeReviewListController::UpdateReviewListForView(QAbstractItemView* view) {
    auto* proxy = ProxyOf<CMOXCodeReviewListSortFilterProxyModel>(view);
    std::unique_ptr<CMOXBranch> mainline(LookUpMainline(proxy->m_mainlineName));
    if (!mainline) return QModelIndex();
    CMOXComms& comms = m_cacheManager->GetComms();
    const CMOXNamedFilter* filter = proxy->m_namedFilter;
    CMOXCodeReviewList* raw = nullptr;
    const uint8_t status = comms.GetCodeReviewList(proxy->m_mainlineName, filter ? &filter->Rules() : nullptr, raw);
    std::unique_ptr<CMOXCodeReviewList> reviews(raw);
    const bool custom = proxy->HasCustomResultFilter();
    if (status == kCmdStatusOK && reviews) {
        // A result list is kept under the proxy's own root, so the shared list of the mainline
        // stays untouched. The files of its reviews are not fetched again here.
        if (custom) return m_model.UpdateCustomCodeReviewListForProxyModel(proxy, *mainline, *reviews);
        const QModelIndex root = m_model.UpdateCodeReviewListForMainline(*mainline, *reviews, filter);
        // Must follow the merge, since it walks the review rows that the merge has just put under
        // this root.
        RefreshReviewsWithFiles(*mainline, root);
        return root;
    }
    QWidget* window = WindowOf(view);
    // A successful reply without a list ends here as well, with no message and the model as it
    // was.
    if (status == kCmdStatusOK || !window) return QModelIndex();
    MOXShowFailure(window, CZQString("Error getting code review list: "), comms.ResultOf(status));
    // The reviews that pass the view's filter leave it.
    CMOXCodeReviewList empty;
    if (custom) m_model.UpdateCustomCodeReviewListForProxyModel(proxy, *mainline, empty);
    else m_model.UpdateCodeReviewListForMainline(*mainline, empty, filter);
    return QModelIndex();
}

void CMOXCodeReviewListController::RefreshReviewsWithFiles(const CMOXBranch& mainline,
                                                           const QModelIndex& mainlineIndex) {
    const CVRQAbstractModelItem* parent = m_model.GetItemForIndex(mainlineIndex);
    // An invalid index is turned away even if the model gave an item for it, so the loop below
    // walks only a real mainline's rows.
    if (!mainlineIndex.isValid() || !parent) return;
    // The ids are collected first and fetched afterwards, because each fetch updates the model and
    // could change the rows while the loop is still walking them.
    std::vector<uint32_t> wanted;
    for (int row = 0; row < parent->ChildCount(); ++row) {
        const auto* item = dynamic_cast<const CMOXCodeReviewModelItem*>(parent->ChildItem(row));
        const CMOXCodeReview* review = item ? item->GetCodeReview() : nullptr;
        if (!review || !item->HasChildren()) continue;
        // Say reviews 11, 12 and 13 all report children: 11 has 3 file items, 12 has 0 and awaits
        // review, 13 has 0 and another status. Then 11 and 12 are fetched and 13 is not. Each
        // fetch is one more server call, so this test bounds the cost of a list refresh.
        if (item->FileItemCount() > 0 || review->m_status == CMOXCodeReview::kAwaitingReview)
            wanted.push_back(review->GetDBRecordID());
    }
    for (uint32_t id : wanted) UpdateDataForCodeReview_Private(mainline, id, nullptr);
}

QModelIndex CMOXCodeReviewListController::UpdateDataForCodeReview_Private(const CZQString& mainline,
                                                                          uint32_t reviewID,
                                                                          QAbstractItemView* view) {
    std::unique_ptr<CMOXBranch> branch(LookUpMainline(mainline));
    return branch ? UpdateDataForCodeReview_Private(*branch, reviewID, view) : QModelIndex();
}

// Does the work for both overloads. The review and its files are merged only when both arrived;
// otherwise the model is not touched and the invalid index tells the caller so. No message is
// shown from here.
QModelIndex CMOXCodeReviewListController::UpdateDataForCodeReview_Private(const CMOXBranch& mainline,
                                                                          uint32_t reviewID,
                                                                          QAbstractItemView* view) {
    if (!m_cacheManager) return QModelIndex();
    CMOXCodeReview* rawReview = nullptr;
    CMOXCodeReviewFileList* rawFiles = nullptr;
    const uint8_t status = m_cacheManager->GetComms().GetCodeReview(mainline.m_name, reviewID, rawReview, rawFiles);
    std::unique_ptr<CMOXCodeReview> review(rawReview);
    std::unique_ptr<CMOXCodeReviewFileList> files(rawFiles);
    if (status != kCmdStatusOK || !review || !files) return QModelIndex();
    // Only a review list with a custom result filter gets the review into its own list. A null
    // view, or one of another kind, falls through to the shared rows.
    if (CMOXCodeReviewListSortFilterProxyModel* proxy = CustomListProxyOf(view))
        return m_model.UpdateCustomCodeReviewForProxyModel(proxy, mainline, *review, *files);
    return m_model.UpdateCodeReview(mainline, *review, *files);
}

// ---- refresh after a change ----

bool CMOXCodeReviewListController::RefreshDataForCodeReviewWith(const CZQString& mainline, uint32_t reviewID,
                                                                QAbstractItemView* view, const CMOXBranch* branch) {
    QList<QAbstractItemView*> disabled;
    // The index is looked up before the fetch, to find the views that show the review as it stands
    // now. It is invalid when the review is not in the model yet.
    DisableViewsBeforeUpdate(m_model.FindModelIndexForCodeReview(mainline, reviewID), disabled, view);
    const QModelIndex result = branch ? UpdateDataForCodeReview_Private(*branch, reviewID, view)
                                      : UpdateDataForCodeReview_Private(mainline, reviewID, view);
    // Has to run whether or not the fetch succeeded, or the views in the list would stay disabled.
    // Keep early returns out of the lines between the two calls.
    EnableViewsAfterUpdate(disabled);
    return result.isValid();
}

// A widget that is not an item view becomes null in the cast, and the review then goes to the
// shared rows.
bool CMOXCodeReviewListController::RefreshDataForCodeReview(const CZQString& mainline, uint32_t reviewID,
                                                            QWidget* view) {
    return RefreshDataForCodeReviewWith(mainline, reviewID, qobject_cast<QAbstractItemView*>(view), nullptr);
}

// Saves the branch lookup, as the caller already has the branch. Its address is used only during
// this call.
bool CMOXCodeReviewListController::RefreshDataForCodeReview(const CMOXBranch& mainline, uint32_t reviewID,
                                                            QWidget* view) {
    return RefreshDataForCodeReviewWith(mainline.m_name, reviewID, qobject_cast<QAbstractItemView*>(view), &mainline);
}

void CMOXCodeReviewListController::ClearCodeReviewListForMainline(const CZQString& mainline) {
    // The views' stored roots are persistent indexes, which the removal
    // invalidates.
    m_model.ClearCodeReviewListForMainline(mainline);
}

void CMOXCodeReviewListController::ClearModel() { m_model.InitializeModel(); }

// ---- comments ----

bool CMOXCodeReviewListController::MarkOneCommentAddressed(const CZQString& mainline, uint32_t reviewFileID,
                                                           const QModelIndex& comment, uint32_t userID,
                                                           QWidget* parent) {
    // Rows that are not comments count as done, so a selection holding other rows does not stop
    // MarkAllCommentsAddressed.
    if (CMOXCodeReviewListModelItem_Base::GetModelItemTypeForIndex(comment) !=
        CMOXCodeReviewListModelItem_Base::kItemComment)
        return true;
    const QVariant value = comment.data(kCodeReviewCommentRecordRole);
    if (!value.canConvert<void*>()) return true;
    auto* record = static_cast<CMOXCodeReviewComment*>(value.value<void*>());
    // A comment already addressed is not sent again and keeps the user who addressed it first.
    if (!record || record->m_addressed) return true;
    record->m_addressed = true;
    record->m_addressedBy = userID;
    CMOXComms& comms = m_cacheManager->GetComms();
    const uint8_t status = comms.AddEditCodeReviewComment(mainline, reviewFileID, *record);
    QWidget* window = WindowOf(parent);
    // True lets the caller's loop go on to the next comment.
    if (status == kCmdStatusOK || !window) return true;
    MOXShowFailure(window, CZQString("Error marking review comment as addressed: "), comms.ResultOf(status));
    return false;
}

void CMOXCodeReviewListController::MarkReviewCommentAddressed(const CZQString& mainline, uint32_t reviewFileID,
                                                              const QModelIndex& comment, QWidget* parent) {
    if (!m_cacheManager) return;
    MarkOneCommentAddressed(mainline, reviewFileID, comment, CurrentUserID(), parent);
}

void CMOXCodeReviewListController::MarkAllCommentsAddressed(const CZQString& mainline, uint32_t reviewFileID,
                                                            const QModelIndexList& comments, QWidget* parent) {
    if (!m_cacheManager) return;
    const uint32_t userID = CurrentUserID();
    // With three comments, the second already addressed and the third failing with a window to
    // show it over, the first is sent, the second skipped, and the third shows its message and
    // ends the loop. The first stays marked.
    for (const QModelIndex& comment : comments)
        if (!MarkOneCommentAddressed(mainline, reviewFileID, comment, userID, parent)) return;
}

bool CMOXCodeReviewListController::IsUnaddressedComment(const QModelIndex& index) const {
    if (CMOXCodeReviewListModelItem_Base::GetModelItemTypeForIndex(index) !=
        CMOXCodeReviewListModelItem_Base::kItemComment)
        return false;
    // An empty QVariant yields a null pointer here, so a comment row without a record answers
    // false.
    const auto* record = static_cast<const CMOXCodeReviewComment*>(index.data(kCodeReviewCommentRecordRole).value<void*>());
    return record && !record->m_addressed;
}

// ---- history ----

CMOXCodeReviewHistoryController::~CMOXCodeReviewHistoryController() = default;

void CMOXCodeReviewHistoryController::RegisterView(QAbstractItemView* view) {
    auto* tree = qobject_cast<CMOXTreeView*>(view);
    if (!tree || IsViewRegistered(tree)) return;
    // The new proxy names no review yet. The owner must set the mainline and review id on it
    // before a refresh, as UpdateDataForView sends exactly those two.
    tree->setModel(new CMOXCodeReviewHistorySortFilterProxyModel(tree, &m_model, tree));
    CVRQAbstractController::RegisterView(tree);
    // A view destroyed without unregistering must not stay in the registry.
    connect(tree, &QObject::destroyed, this, [this, tree]() { CVRQAbstractController::UnregisterView(tree); });
}

QModelIndex CMOXCodeReviewHistoryController::UpdateDataForView(QAbstractItemView* view) {
    auto* proxy = ProxyOf<CMOXCodeReviewHistorySortFilterProxyModel>(view);
    if (!proxy || !m_cacheManager) return QModelIndex();
    CMOXCodeReviewEventList* raw = nullptr;
    const uint8_t status = m_cacheManager->GetComms().GetCodeReviewHistory(proxy->m_mainlineName, proxy->m_reviewID, raw);
    std::unique_ptr<CMOXCodeReviewEventList> events(raw);
    if (status != kCmdStatusOK || !events) return QModelIndex();
    // The container is found by mainline and review id together, the same pair that
    // ForceUpdateForCodeReview and ClearHistoryForCodeReview use.
    return m_model.UpdateHistoryForCodeReview(proxy->m_mainlineName, proxy->m_reviewID, *events);
}

void CMOXCodeReviewHistoryController::ForceUpdateForCodeReview(const CZQString& mainline, uint32_t reviewID) {
    ForceUpdateForIndex(m_model.GetRootIndexForCodeReview(mainline, reviewID));
}

void CMOXCodeReviewHistoryController::ClearHistoryForCodeReview(const CZQString& mainline, uint32_t reviewID) {
    // The views' stored roots are persistent indexes, which the removal
    // invalidates.
    m_model.ClearHistoryForCodeReview(mainline, reviewID);
}
