// The sort-filter proxies through which every view sees a tree model, on the
// one sorting base (CMOXSortFilterProxyModel).
//
// The model's nodes decide which rows pass (NeedToShowItem, asked per row:
// a parent that must stay for a passing descendant says so itself) and how
// rows compare (LessThanByColumn, always ascending); a proxy over a model of
// other rows compares them itself (CompareRows). The proxy names the source
// node its view shows as root (GetSourceRootIndex; invalid: the whole model,
// not yet loaded), maps between indexes and nodes through a chain of such
// proxies, and reports drops on a row as a signal without changing the model.
//
// CVRQAbstractSortFilterProxyModel has no view: it sorts by the keys it is
// given, with no secondary key; rows equal on whichever column is asked are
// ordered by the fallback column. CVRQTreeViewSortFilterProxyModel reads
// the keys of its view's header (primary, then secondary, then the fallback
// column in the primary order) and gives cells whose text does not fit a
// tooltip.
#pragma once

#include <optional>

#include <QTreeView>

#include "gui/framework/widgets/models/CMOXSortFilterProxyModel.h"

class CVRQAbstractModel;
class CVRQAbstractModelItem;
class QMimeData;

class CVRQAbstractSortFilterProxyModel : public CMOXSortFilterProxyModel {
    Q_OBJECT

public:
    CVRQAbstractSortFilterProxyModel(QObject* parent, QAbstractItemModel* source);

    virtual QModelIndex GetSourceRootIndex() { return QModelIndex(); }
    // Re-filters the chain from the bottom up.
    void InvalidateFilter() override;

    // The node behind an index of this proxy or of its source; null for the
    // invalid index and for indexes of other models.
    CVRQAbstractModelItem* GetItemForIndex(const QModelIndex& index) const;
    // The index of this proxy showing the node; invalid when filtered out.
    QModelIndex GetIndexForModelItem(const CVRQAbstractModelItem& item) const;
    // Re-filters and re-sorts the chain from the bottom up, then sorts by the
    // proxy's own keys.
    void InvalidateModelMappings();

    // The rows on the column (-1, 0 or 1, ascending); equal there, on the
    // fallback column when that is another one. A negative column or a row
    // without a node: the toolkit's own comparison.
    int LessThanByColumn(int column, const QModelIndex& left, const QModelIndex& right) const override;

    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override { return Qt::IgnoreAction; }

signals:
    void signalDroppedData(const QMimeData* data, const QModelIndex& sourceParent);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

    // By default the rows' nodes answer; none when either row has no node.
    std::optional<int> CompareRows(int column, const QModelIndex& left, const QModelIndex& right) const override;

    CVRQAbstractModel* SourceTreeModel() const;
    CVRQAbstractSortFilterProxyModel* SourceProxy() const;
    // An index of this proxy mapped to the source; an index of the source
    // unchanged; anything else invalid.
    QModelIndex ToSource(const QModelIndex& index) const;

    CVRQAbstractSortFilterProxyModel(QObject* parent, QAbstractItemModel* source, QTreeView* view);
};

class CVRQTreeViewSortFilterProxyModel : public CVRQAbstractSortFilterProxyModel {
    Q_OBJECT

public:
    CVRQTreeViewSortFilterProxyModel(QObject* parent, QAbstractItemModel* source, QTreeView* view);

    QModelIndex GetSourceRootIndex() override { return QModelIndex(); }
    // Without a view the column and order asked for are also the keys a
    // re-sort of the chain uses.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Under the view's keys: the column; for the primary column, on a tie
    // the secondary key (turned round when the two orders differ), then the
    // fallback column. A negative column or a row without a node: the
    // toolkit's own comparison.
    int LessThanByColumn(int column, const QModelIndex& left, const QModelIndex& right) const override {
        return CMOXSortFilterProxyModel::LessThanByColumn(column, left, right);
    }

    // Adds a tooltip to a cell whose text does not fit its column.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    QTreeView* GetTreeView() const { return GetView(); }
};
