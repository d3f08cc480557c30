// The sort-filter proxies through which every view sees a tree model.
//
// The model's nodes decide which rows pass (NeedToShowItem, asked per row:
// a parent that must stay for a passing descendant says so itself) and how
// rows compare (LessThanByColumn, always ascending; Qt reverses the whole
// comparison for a descending sort). A proxy over a model of other rows
// compares them itself (CompareRows) and keeps the rest: the tie columns,
// the two-level header keys, one lessThan. The proxy names the source node its
// view shows as root (GetSourceRootIndex; invalid: the whole model, not yet
// loaded), maps between indexes and nodes through a chain of such proxies,
// and reports drops on a row as a signal without changing the model.
//
// CVRQAbstractSortFilterProxyModel keeps one primary key and a fallback
// column for ties. CVRQTreeViewSortFilterProxyModel reads both keys of its
// view's two-level sort header and gives cells whose text does not fit a
// tooltip.
#pragma once

#include <optional>

#include <QPointer>
#include <QSortFilterProxyModel>
#include <QTreeView>

class CVRQAbstractModel;
class CVRQAbstractModelItem;
class QMimeData;

class CVRQAbstractSortFilterProxyModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    CVRQAbstractSortFilterProxyModel(QObject* parent, QAbstractItemModel* source);

    virtual QModelIndex GetSourceRootIndex() { return QModelIndex(); }
    virtual void SetPrimarySortCol(int column) { m_primarySortCol = column; }
    virtual void SetPrimarySortOrder(Qt::SortOrder order) { m_primarySortOrder = order; }
    // Re-filters the chain from the bottom up.
    virtual void InvalidateFilter();
    virtual int LessThanByColumn(int column, const QModelIndex& left, const QModelIndex& right) const;
    virtual int GetPrimarySortCol() const { return m_primarySortCol; }
    virtual Qt::SortOrder GetPrimarySortOrder() const { return m_primarySortOrder; }

    // The node behind an index of this proxy or of its source; null for the
    // invalid index and for indexes of other models.
    CVRQAbstractModelItem* GetItemForIndex(const QModelIndex& index) const;
    // The index of this proxy showing the node; invalid when filtered out.
    QModelIndex GetIndexForModelItem(const CVRQAbstractModelItem& item) const;
    // Re-filters and re-sorts the chain from the bottom up, then sorts by the
    // proxy's own keys.
    void InvalidateModelMappings();

    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override { return Qt::IgnoreAction; }

    // Ties of the primary column; -1: none.
    int m_fallbackSortCol = -1;

signals:
    void signalDroppedData(const QMimeData* data, const QModelIndex& sourceParent);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

    // How two rows of the source compare on a column: -1, 0 or 1, always
    // ascending; the indexes may be of any column of their rows. By default
    // the rows' nodes answer; none when either row has no node, and the
    // rows then compare as Qt's proxy compares the cells.
    virtual std::optional<int> CompareRows(int column, const QModelIndex& left, const QModelIndex& right) const;

    CVRQAbstractModel* SourceTreeModel() const;
    CVRQAbstractSortFilterProxyModel* SourceProxy() const;
    // An index of this proxy mapped to the source; an index of the source
    // unchanged; anything else invalid.
    QModelIndex ToSource(const QModelIndex& index) const;

private:
    int m_primarySortCol = 0;
    Qt::SortOrder m_primarySortOrder = Qt::AscendingOrder;
};

class CVRQTreeViewSortFilterProxyModel : public CVRQAbstractSortFilterProxyModel {
    Q_OBJECT

public:
    CVRQTreeViewSortFilterProxyModel(QObject* parent, QAbstractItemModel* source, QTreeView* view);

    QModelIndex GetSourceRootIndex() override { return QModelIndex(); }
    int LessThanByColumn(int column, const QModelIndex& left, const QModelIndex& right) const override;
    int GetPrimarySortCol() const override;
    Qt::SortOrder GetPrimarySortOrder() const override;
    virtual int GetSecondarySortCol() const;
    virtual Qt::SortOrder GetSecondarySortOrder() const;
    // Without a view the column and order asked for are also the keys a
    // re-sort of the chain uses.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Adds a tooltip to a cell whose text does not fit its column.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    QTreeView* GetTreeView() const { return m_treeView; }

private:
    QPointer<QTreeView> m_treeView;
};
