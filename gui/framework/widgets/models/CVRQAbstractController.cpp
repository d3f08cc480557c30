/*
 * Keeps several item views in step with a shared source model by remembering, for each registered
 * view, the source index it was last rooted at. RefreshDataForView decides between doing nothing,
 * moving the view to a new root, and a full update; the full update freezes the affected views,
 * runs UpdateDataForView, then rebuilds their proxy mappings and thaws them. Indexes queued by
 * ForceUpdateForIndex turn a later refresh into a full one.
 */
#include "gui/framework/widgets/models/CVRQAbstractController.h"

#include "gui/framework/widgets/models/CVRQAbstractSortFilterProxyModel.h"

namespace {

// Equal row, column, internal pointer and model.
bool Same(const QModelIndex& a, const QModelIndex& b) {
    // Two invalid indexes count as equal, so a view registered but not yet rooted matches an
    // invalid root.
    return a.row() == b.row() && a.column() == b.column() && a.internalPointer() == b.internalPointer() &&
           a.model() == b.model();
}

// True when `root` is `index` or one of its ancestors.
bool IsAtOrAbove(const QModelIndex& root, QModelIndex index) {
    // The walk ends before an invalid index is compared, so an invalid root is above nothing.
    for (; index.isValid(); index = index.parent()) {
        if (Same(index, root)) return true;
    }
    return false;
}

CVRQAbstractSortFilterProxyModel* ProxyOf(QAbstractItemView* view) {
    return view ? qobject_cast<CVRQAbstractSortFilterProxyModel*>(view->model()) : nullptr;
}

}  // namespace

void CVRQAbstractController::RegisterView(QAbstractItemView* view) {
    // The stored root starts invalid; registering a view again keeps the root it already has.
    if (view && !m_views.count(view)) m_views.emplace(view, QPersistentModelIndex());
}

void CVRQAbstractController::UnregisterView(QAbstractItemView* view) {
    if (view) m_views.erase(view);
}

QModelIndex CVRQAbstractController::GetSourceRootIndexForView(QAbstractItemView* view) {
    CVRQAbstractSortFilterProxyModel* proxy = ProxyOf(view);
    return proxy ? proxy->GetSourceRootIndex() : QModelIndex();
}

QModelIndex CVRQAbstractController::GetStoredRootForView(QAbstractItemView* view) const {
    const auto it = m_views.find(view);
    // A persistent index follows its row when the model changes and becomes invalid once the row
    // is removed.
    return it == m_views.end() ? QModelIndex() : QModelIndex(it->second);
}

void CVRQAbstractController::ForceUpdateForIndex(QModelIndex index) {
    if (!index.isValid()) return;
    for (const QPersistentModelIndex& pending : m_pendingUpdates) {
        // An index already waiting is not queued twice.
        if (Same(pending, index)) return;
    }
    m_pendingUpdates.append(QPersistentModelIndex(index));
}

void CVRQAbstractController::Reroot(QAbstractItemView* view, const QModelIndex& root) {
    CVRQAbstractSortFilterProxyModel* proxy = ProxyOf(view);
    if (!proxy) return;
    QModelIndex mapped = proxy->mapFromSource(root);
    if (mapped.isValid()) {
        view->setRootIndex(mapped);
        proxy->InvalidateModelMappings();
        return;
    }
    // The root may be missing from the present mappings, so they are rebuilt and the lookup is
    // tried once more; if that fails too, the view keeps its old root.
    proxy->InvalidateModelMappings();
    mapped = proxy->mapFromSource(root);
    if (mapped.isValid()) {
        view->setRootIndex(mapped);
        proxy->InvalidateModelMappings();
    }
}

// True only when UpdateDataForView ran; a mere change of root returns false. An invalid source
// root always leads to the full update, whatever forceUpdate says.
bool CVRQAbstractController::RefreshDataForView(QAbstractItemView* view, bool forceUpdate) {
    CVRQAbstractSortFilterProxyModel* proxy = ProxyOf(view);
    if (!proxy) return false;
    bool force = forceUpdate;
    if (!m_views.count(view)) {
        RegisterView(view);
        force = true;
        if (!m_views.count(view)) return false;
    }
    const QModelIndex root = proxy->GetSourceRootIndex();
    if (root.isValid()) {
        if (!force) {
            for (int i = 0; i < m_pendingUpdates.size(); ++i) {
                // A queued index counts when it is the root or lies below it: for root A and
                // queued A/B/C the walk goes C, B, A and matches. One entry is used up per call,
                // so another below the same root forces the next refresh as well.
                if (IsAtOrAbove(root, m_pendingUpdates.at(i))) {
                    force = true;
                    m_pendingUpdates.removeAt(i);
                    break;
                }
            }
        }
        if (!force) {
            // The view is registered here, since a first registration sets force and skips this
            // branch.
            QPersistentModelIndex& stored = m_views[view];
            if (Same(stored, root)) return false;
            stored = QPersistentModelIndex(root);
            Reroot(view, root);
            return false;
        }
    }
    QList<QAbstractItemView*> disabled;
    DisableViewsBeforeUpdate(root, disabled, view);
    UpdateDataForView(view);
    EnableViewsAfterUpdate(disabled);
    return true;
}

void CVRQAbstractController::DisableViewsBeforeUpdate(QModelIndex root, QList<QAbstractItemView*>& disabled,
                                                      QAbstractItemView* view) {
    for (const auto& [candidate, stored] : m_views) {
        if (!candidate) continue;
        bool freeze = false;
        // Without a valid root the extent of the update is unknown, so every registered view with
        // a viewport is frozen. Otherwise it is the refreshed view itself, plus views still
        // accepting updates whose stored root lies at or below this one.
        if (!root.isValid()) {
            freeze = candidate->viewport() != nullptr;
        } else if (candidate == view) {
            freeze = true;
        } else if (candidate->model()) {
            freeze = candidate->updatesEnabled() && IsAtOrAbove(root, stored);
        }
        if (freeze && candidate->viewport()) {
            candidate->viewport()->setUpdatesEnabled(false);
            disabled.append(candidate);
        }
    }
}

void CVRQAbstractController::EnableViewsAfterUpdate(QList<QAbstractItemView*>& disabled) {
    for (QAbstractItemView* view : disabled) {
        if (CVRQAbstractSortFilterProxyModel* proxy = ProxyOf(view)) {
            // The root is asked for again because the update may have changed the source since the
            // views were frozen.
            const QModelIndex root = proxy->GetSourceRootIndex();
            auto it = m_views.find(view);
            const bool same = it != m_views.end() && Same(it->second, root);
            if (!root.isValid() || same) {
                proxy->InvalidateModelMappings();
            } else {
                if (it != m_views.end()) it->second = QPersistentModelIndex(root);
                // A root that maps only once the mappings are rebuilt needs
                // no further rebuild after it is set.
                QModelIndex mapped = proxy->mapFromSource(root);
                if (mapped.isValid()) {
                    view->setRootIndex(mapped);
                    proxy->InvalidateModelMappings();
                } else {
                    proxy->InvalidateModelMappings();
                    mapped = proxy->mapFromSource(root);
                    if (mapped.isValid()) view->setRootIndex(mapped);
                }
            }
        } else if (auto* plain = qobject_cast<QSortFilterProxyModel*>(view->model())) {
            plain->invalidate();
        }
        // Reached on every path, even when no root could be mapped, since a viewport left disabled
        // would no longer repaint.
        view->viewport()->setUpdatesEnabled(true);
    }
}
