// The rows of a repository's history: CMOXRepositoryHistoryModel holds one
// CMOXRepositoryHistoryModelItem per event container (the row owns it) and
// remembers every user and event type it has been given, across clears, so
// that a pane's filter lists keep what earlier loads offered.
// CMOXRepositoryHistorySortFilterProxyModel is one view's filter (user and
// action) over it; the rows sort themselves by column.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "gui/framework/widgets/models/CVRQAbstractModel.h"
#include "gui/framework/widgets/models/CVRQAbstractSortFilterProxyModel.h"

class CMOXEvent;
class CMOXEventContainer;
class CMOXEventContainerList;

class CMOXRepositoryHistoryModelItem : public CVRQAbstractModelItem {
public:
    // Takes the container (may be null).
    CMOXRepositoryHistoryModelItem(CVRQAbstractModelItem* parent, CMOXEventContainer* container);
    ~CMOXRepositoryHistoryModelItem() override;

    QVariant Data(int column, int role) const override;
    bool NeedToShowItem(const CVRQAbstractSortFilterProxyModel* proxy) override;
    int LessThanByColumn(int column, const CVRQAbstractModelItem* other) const override;

    const CMOXEventContainer* GetContainer() const { return m_container.get(); }
    // Null without a container or event.
    const CMOXEvent* GetEvent() const;
    // The cell's text; empty without a container or event.
    QString Text(int column) const;

private:
    std::unique_ptr<CMOXEventContainer> m_container;
};

class CMOXRepositoryHistoryModel : public CVRQAbstractModel {
    Q_OBJECT

public:
    enum Column {
        kColumnTimestamp = 0,
        kColumnUser,
        kColumnRepositoryPath,
        kColumnFileName,
        kColumnVersion,
        kColumnAction,
        kColumnComments,
        kColumnChangelist,
        kColumnDestinationBranch,
        kColumnSourceBranch,
        kColumnLabel,
        kColumnCount
    };

    explicit CMOXRepositoryHistoryModel(QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Takes every container out of the list, the last first, each a row
    // under the root; notes its user and type at the front of the seen
    // lists unless already there. Returns the root (the invalid index).
    QModelIndex AddEventsToModel(CMOXEventContainerList& containers);
    // Removes every row; the seen users and types stay.
    void Clear();
    const QStringList& GetUserList() const { return m_users; }
    const QList<int>& GetEventTypeList() const { return m_eventTypes; }

private:
    QStringList m_users;
    QList<int> m_eventTypes;
};

class CMOXRepositoryHistorySortFilterProxyModel : public CVRQTreeViewSortFilterProxyModel {
    Q_OBJECT

public:
    CMOXRepositoryHistorySortFilterProxyModel(QObject* parent, CMOXRepositoryHistoryModel* source, QTreeView* view);

    QModelIndex GetSourceRootIndex() override { return QModelIndex(); }

    void SetUserFilter(const QString& user) { m_userFilter = user; }
    void SetActionFilter(int action) { m_actionFilter = action; }
    const QString& GetUserFilter() const { return m_userFilter; }
    int GetActionFilter() const { return m_actionFilter; }
    QStringList GetFilterableUserList() const;
    QList<int> GetFilterableActionList() const;

private:
    CMOXRepositoryHistoryModel* m_historyModel;
    QString m_userFilter;
    int m_actionFilter = -1;
};

// "All Users"
extern const char* const g_pszAllUsers;
