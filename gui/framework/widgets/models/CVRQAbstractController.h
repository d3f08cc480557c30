// CVRQAbstractController decides when the data under a view must be fetched
// again. One controller serves one tree model shown by several views, each
// through its own proxy, which names the source node the view shows as root.
//
// Per view it keeps the root the view was last set to; it also keeps a list
// of stale source nodes. A refresh then does nothing (same root, nothing
// stale under it), only re-roots the view (another root already loaded), or
// runs a real update: the views rooted in the affected subtree stop
// painting, UpdateDataForView fetches and rebuilds, and the views are
// re-rooted, re-sorted and painted again. A pending entry is consumed by the
// first refresh of a view rooted at or above it.
#pragma once

#include <QAbstractItemView>
#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <map>

class CVRQAbstractController : public QObject {
public:
    CVRQAbstractController() = default;
    ~CVRQAbstractController() override = default;

    // Adds the view with an invalid stored root; null or known: nothing.
    virtual void RegisterView(QAbstractItemView* view);
    // A view must be unregistered before it is destroyed.
    virtual void UnregisterView(QAbstractItemView* view);
    virtual QModelIndex GetSourceRootIndexForView(QAbstractItemView* view);
    // Fetches and rebuilds what the view's proxy asks for; returns the root
    // it worked on (the refresh reads the root again from the proxy).
    virtual QModelIndex UpdateDataForView(QAbstractItemView* view) = 0;

    // Marks a source node stale (held once; invalid: nothing).
    void ForceUpdateForIndex(QModelIndex index);
    // True when a real update ran.
    bool RefreshDataForView(QAbstractItemView* view, bool forceUpdate);
    void DisableViewsBeforeUpdate(QModelIndex root, QList<QAbstractItemView*>& disabled, QAbstractItemView* view);
    void EnableViewsAfterUpdate(QList<QAbstractItemView*>& disabled);

    bool IsViewRegistered(QAbstractItemView* view) const { return m_views.count(view) != 0; }
    QModelIndex GetStoredRootForView(QAbstractItemView* view) const;
    int PendingUpdateCount() const { return m_pendingUpdates.size(); }

private:
    // Sets the view's root to the source root through its proxy and re-sorts.
    void Reroot(QAbstractItemView* view, const QModelIndex& root);

    std::map<QAbstractItemView*, QPersistentModelIndex> m_views;
    QList<QPersistentModelIndex> m_pendingUpdates;
};
