// CMOXRepositoryHistoryController: fetches one repository's history on one
// branch for the views registered with it (each a CMOXTreeView with its own
// filter proxy over the one model). A load asks the document for the events
// since the since date; a failure shows one box (none for a failure of an
// outage already told) and leaves the list empty, its text kept for the
// pane to say why the list is empty.
#pragma once

#include <QList>
#include <QStringList>
#include <memory>

#include "foundation/datetime/CVRDateTime.h"
#include "foundation/text/CZQString.h"
#include "gui/framework/widgets/models/CVRQAbstractController.h"
#include "gui/panes/history/CMOXRepositoryHistoryModel.h"

class CMOXClientDoc;
class CMOXEvent;
class CMOXFileListObj;

class CMOXRepositoryHistoryController : public CVRQAbstractController {
public:
    explicit CMOXRepositoryHistoryController(CMOXClientDoc* doc);
    ~CMOXRepositoryHistoryController() override;

    // Keeps a copy of the item (none for null). Always true.
    bool SetHistoryItem(const CZQString& mainline, const CZQString& branch, const CMOXFileListObj* item);
    // Only a CMOXTreeView; it gets a proxy of its own.
    void RegisterView(QAbstractItemView* view) override;
    QModelIndex UpdateDataForView(QAbstractItemView* view) override;

    // False when the view has no history proxy.
    bool SetFilterByUserForView(QAbstractItemView* view, const QString& user);
    bool SetFilterByActionForView(QAbstractItemView* view, int action);
    void GetFilterableUsersForView(QAbstractItemView* view, QStringList& users);
    void GetFilterableActionsForView(QAbstractItemView* view, QList<int>& actions);
    // The row's event (null without one) with its full path and the branch.
    CMOXEvent* GetEventDetailsForIndex(const QModelIndex& index, CZQString& path, CZQString& branch);
    CMOXEvent* GetEventForIndex(const QModelIndex& index);
    // The row's container; null without one.
    const CMOXEventContainer* GetContainerForIndex(const QModelIndex& index);

    void SetSinceDate(const CVRDateTime& since) { m_since = since; }
    const CVRDateTime& GetSinceDate() const { return m_since; }
    void SetIncludeFileHistory(bool include) { m_includeFileHistory = include; }
    void SetListRecursively(bool recursive) { m_listRecursively = recursive; }
    bool GetIncludeFileHistory() const { return m_includeFileHistory; }
    bool GetListRecursively() const { return m_listRecursively; }
    const CZQString& GetMainline() const { return m_mainline; }
    const CZQString& GetBranch() const { return m_branch; }
    const CMOXFileListObj* GetHistoryItem() const { return m_item.get(); }
    CMOXRepositoryHistoryModel* GetModel() { return &m_model; }
    // The text of the last load's failure as its box words it; empty after
    // a load that succeeded.
    const CZQString& GetLastFailureText() const { return m_failureText; }

private:
    static CMOXRepositoryHistorySortFilterProxyModel* ProxyOf(QAbstractItemView* view);
    const CMOXRepositoryHistoryModelItem* RowOf(const QModelIndex& index) const;

    CMOXRepositoryHistoryModel m_model;
    CMOXClientDoc* m_doc;
    CZQString m_mainline;
    CZQString m_branch;
    std::unique_ptr<CMOXFileListObj> m_item;
    CVRDateTime m_since;
    bool m_includeFileHistory = false;
    bool m_listRecursively = false;
    CZQString m_failureText;
};
