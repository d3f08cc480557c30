/*
 * Loads a repository's events from the document into one model and answers questions about the
 * rows its views show. The history item, since date and two flags are only stored;
 * UpdateDataForView is what fetches with them. Rows are shared while filters belong to each view's
 * proxy, so a reload through one view changes the rows of the others, but a filter change does
 * not. Indexes that come from a view are mapped through its proxies to the model before a row is
 * read.
 */
#include "gui/panes/history/CMOXRepositoryHistoryController.h"

#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "records/CMOXEvent.h"
#include "records/CMOXEventContainer.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXCmdStatus.h"
#include "records/MOX_Constants.h"

// Until SetSinceDate is called, the infinitely old date keeps a load from being limited by age.
CMOXRepositoryHistoryController::CMOXRepositoryHistoryController(CMOXClientDoc* doc) : m_doc(doc) {
    m_since.MakeInfinitelyOld();
}

CMOXRepositoryHistoryController::~CMOXRepositoryHistoryController() = default;

bool CMOXRepositoryHistoryController::SetHistoryItem(const CZQString& mainline, const CZQString& branch,
                                                     const CMOXFileListObj* item) {
    m_mainline = mainline;
    m_branch = branch;
    // The clone is made before reset drops the former item, so passing the item held now also
    // works.
    m_item.reset(item ? item->Clone() : nullptr);
    return true;
}

void CMOXRepositoryHistoryController::RegisterView(QAbstractItemView* view) {
    auto* tree = qobject_cast<CMOXTreeView*>(view);
    if (!tree) return;
    // The proxy is a child of the tree and is deleted with it; setModel itself takes no ownership.
    tree->setModel(new CMOXRepositoryHistorySortFilterProxyModel(tree, &m_model, tree));
    CVRQAbstractController::RegisterView(tree);
}

// The returned index is invalid on success and failure alike, so GetLastFailureText is what tells
// them apart. Without a view or document nothing changes, neither the rows nor the former failure
// text.
QModelIndex CMOXRepositoryHistoryController::UpdateDataForView(QAbstractItemView* view) {
    if (!view || !m_doc) return QModelIndex();
    // Cleared before the request, so a failed load cannot leave the rows of an earlier item on
    // show.
    m_model.Clear();
    CMOXEventContainerList* raw = nullptr;
    CZQString error;
    const uint8_t status = m_doc->GetRepositoryHistory(view->window(), m_mainline, m_branch, m_item.get(), m_since,
                                                       m_includeFileHistory, m_listRecursively, raw, error);
    // Owned before the status is looked at, so a list that came with a failure is freed on the
    // early returns.
    std::unique_ptr<CMOXEventContainerList> list(raw);
    m_failureText = CZQString();
    // This answer's own text is shown without the prefix used below, and its box does not depend
    // on the outage check.
    if (status == kCmdStatusTooManyItems) {
        m_failureText = error;
        VRMessageBox(error, view->window(), QMessageBox::NoIcon);
        return QModelIndex();
    }
    if (status != kCmdStatusOK) {
        if (error.IsEmpty()) MOXGetDefaultErrorTextForCmdStatus(status, error);
        m_failureText = "Error retrieving history: ";
        m_failureText += error;
        // One box per outage: a failure of one already told shows none.
        if (CMOXServerOutage::Instance().ShouldTell(status))
            VRMessageBox(m_failureText, view->window(), QMessageBox::NoIcon);
        return QModelIndex();
    }
    if (!list) return QModelIndex();
    return m_model.AddEventsToModel(*list);
}

// Looks only at the view's direct model: a further proxy set on top of the history proxy gives
// null here.
CMOXRepositoryHistorySortFilterProxyModel* CMOXRepositoryHistoryController::ProxyOf(QAbstractItemView* view) {
    return view ? qobject_cast<CMOXRepositoryHistorySortFilterProxyModel*>(view->model()) : nullptr;
}

bool CMOXRepositoryHistoryController::SetFilterByUserForView(QAbstractItemView* view, const QString& user) {
    CMOXRepositoryHistorySortFilterProxyModel* proxy = ProxyOf(view);
    if (!proxy) return false;
    proxy->SetUserFilter(user);
    proxy->InvalidateFilter();
    return true;
}

bool CMOXRepositoryHistoryController::SetFilterByActionForView(QAbstractItemView* view, int action) {
    CMOXRepositoryHistorySortFilterProxyModel* proxy = ProxyOf(view);
    if (!proxy) return false;
    proxy->SetActionFilter(action);
    proxy->InvalidateFilter();
    return true;
}

void CMOXRepositoryHistoryController::GetFilterableUsersForView(QAbstractItemView* view, QStringList& users) {
    CMOXRepositoryHistorySortFilterProxyModel* proxy = ProxyOf(view);
    users = proxy ? proxy->GetFilterableUserList() : QStringList();
}

void CMOXRepositoryHistoryController::GetFilterableActionsForView(QAbstractItemView* view, QList<int>& actions) {
    CMOXRepositoryHistorySortFilterProxyModel* proxy = ProxyOf(view);
    actions = proxy ? proxy->GetFilterableActionList() : QList<int>();
}

// Unwraps any number of stacked proxies. The model check then refuses invalid indexes and those of
// another model, whose items must not be looked up in this one.
const CMOXRepositoryHistoryModelItem* CMOXRepositoryHistoryController::RowOf(const QModelIndex& index) const {
    QModelIndex source = index;
    while (auto* proxy = qobject_cast<const QAbstractProxyModel*>(source.model())) source = proxy->mapToSource(source);
    if (source.model() != &m_model) return nullptr;
    return dynamic_cast<const CMOXRepositoryHistoryModelItem*>(m_model.GetItemForIndex(source));
}

const CMOXEventContainer* CMOXRepositoryHistoryController::GetContainerForIndex(const QModelIndex& index) {
    const CMOXRepositoryHistoryModelItem* row = index.isValid() ? RowOf(index) : nullptr;
    return row ? row->GetContainer() : nullptr;
}

// Repository "a/b" with file "c.txt" gives "a/b/c.txt"; without a file name the path is the
// repository alone. Without a container, path and branch keep their former values. The event still
// belongs to the row's container, so do not delete it or keep it across a reload.
CMOXEvent* CMOXRepositoryHistoryController::GetEventDetailsForIndex(const QModelIndex& index, CZQString& path,
                                                                    CZQString& branch) {
    const CMOXEventContainer* container = GetContainerForIndex(index);
    if (!container) return nullptr;
    path = container->GetRepository();
    if (!container->GetFileName().IsEmpty()) {
        path += "/";
        path += container->GetFileName();
    }
    branch = m_branch;
    return const_cast<CMOXEvent*>(container->GetEvent());
}

CMOXEvent* CMOXRepositoryHistoryController::GetEventForIndex(const QModelIndex& index) {
    const CMOXEventContainer* container = GetContainerForIndex(index);
    return container ? const_cast<CMOXEvent*>(container->GetEvent()) : nullptr;
}
