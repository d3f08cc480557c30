#include "gui/framework/widgets/models/CVRQAbstractSortFilterProxyModel.h"

#include <QIcon>
#include <QPixmap>
#include <QStyle>

#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/widgets/models/CVRQAbstractModel.h"

// ---- the abstract proxy ----

CVRQAbstractSortFilterProxyModel::CVRQAbstractSortFilterProxyModel(QObject* parent, QAbstractItemModel* source)
    : CVRQAbstractSortFilterProxyModel(parent, source, nullptr) {}

CVRQAbstractSortFilterProxyModel::CVRQAbstractSortFilterProxyModel(QObject* parent, QAbstractItemModel* source,
                                                                   QTreeView* view)
    : CMOXSortFilterProxyModel(parent, view) {
    setSourceModel(source);
}

CVRQAbstractModel* CVRQAbstractSortFilterProxyModel::SourceTreeModel() const {
    return qobject_cast<CVRQAbstractModel*>(sourceModel());
}

CVRQAbstractSortFilterProxyModel* CVRQAbstractSortFilterProxyModel::SourceProxy() const {
    return qobject_cast<CVRQAbstractSortFilterProxyModel*>(sourceModel());
}

QModelIndex CVRQAbstractSortFilterProxyModel::ToSource(const QModelIndex& index) const {
    if (index.model() == this) return mapToSource(index);
    if (index.model() == sourceModel()) return index;
    return QModelIndex();
}

CVRQAbstractModelItem* CVRQAbstractSortFilterProxyModel::GetItemForIndex(const QModelIndex& index) const {
    if (!index.isValid()) return nullptr;
    if (CVRQAbstractModel* model = SourceTreeModel()) {
        const QModelIndex source = ToSource(index);
        return source.isValid() ? model->GetItemForIndex(source) : nullptr;
    }
    if (CVRQAbstractSortFilterProxyModel* proxy = SourceProxy()) {
        return proxy->GetItemForIndex(index.model() == this ? mapToSource(index) : index);
    }
    return nullptr;
}

QModelIndex CVRQAbstractSortFilterProxyModel::GetIndexForModelItem(const CVRQAbstractModelItem& item) const {
    QModelIndex source;
    if (CVRQAbstractModel* model = SourceTreeModel()) {
        source = model->GetIndexForModelItem(&item);
    } else if (CVRQAbstractSortFilterProxyModel* proxy = SourceProxy()) {
        source = proxy->GetIndexForModelItem(item);
    }
    return source.isValid() ? mapFromSource(source) : QModelIndex();
}

void CVRQAbstractSortFilterProxyModel::InvalidateModelMappings() {
    if (CVRQAbstractSortFilterProxyModel* proxy = SourceProxy()) proxy->InvalidateModelMappings();
    invalidate();
    sort(GetPrimarySortCol(), GetPrimarySortOrder());
}

void CVRQAbstractSortFilterProxyModel::InvalidateFilter() {
    if (CVRQAbstractSortFilterProxyModel* proxy = SourceProxy()) proxy->InvalidateFilter();
    invalidateFilter();
}

bool CVRQAbstractSortFilterProxyModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid()) return QSortFilterProxyModel::hasChildren(parent);
    if (SourceTreeModel()) {
        // An index of another model has no node here.
        const QModelIndex source = ToSource(parent);
        return source.isValid() && sourceModel()->hasChildren(source);
    }
    if (SourceProxy()) return sourceModel()->hasChildren(parent.model() == this ? mapToSource(parent) : parent);
    return QSortFilterProxyModel::hasChildren(parent);
}

QVariant CVRQAbstractSortFilterProxyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QSortFilterProxyModel::data(index, role);
    if (SourceTreeModel()) {
        const QModelIndex source = ToSource(index);
        return source.isValid() ? sourceModel()->data(source, role) : QVariant();
    }
    if (SourceProxy()) return sourceModel()->data(index.model() == this ? mapToSource(index) : index, role);
    return QSortFilterProxyModel::data(index, role);
}

QVariant CVRQAbstractSortFilterProxyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (SourceTreeModel() || SourceProxy()) return sourceModel()->headerData(section, orientation, role);
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

bool CVRQAbstractSortFilterProxyModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                                    const QModelIndex& parent) {
    if (action == Qt::IgnoreAction) return true;
    const QModelIndex target = parent.isValid() ? ToSource(parent) : QModelIndex();
    if (target.isValid()) emit signalDroppedData(data, target);
    return true;
}

bool CVRQAbstractSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (!sourceModel()) return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (!index.isValid()) return true;
    CVRQAbstractModelItem* node = GetItemForIndex(index);
    if (!node) return true;
    return node->NeedToShowItem(this);
}

std::optional<int> CVRQAbstractSortFilterProxyModel::CompareRows(int column, const QModelIndex& left,
                                                                 const QModelIndex& right) const {
    const CVRQAbstractModelItem* a = GetItemForIndex(left);
    const CVRQAbstractModelItem* b = GetItemForIndex(right);
    if (!a || !b) return std::nullopt;
    return a->LessThanByColumn(column, b);
}

int CVRQAbstractSortFilterProxyModel::LessThanByColumn(int column, const QModelIndex& left,
                                                       const QModelIndex& right) const {
    const std::optional<int> r = column < 0 ? std::nullopt : CompareRows(column, left, right);
    if (!r) return QSortFilterProxyModel::lessThan(left, right) ? -1 : 1;
    if (*r != 0) return *r;
    if (m_fallbackSortCol < 0 || m_fallbackSortCol == column) return 0;
    return CompareRows(m_fallbackSortCol, left, right).value_or(0);
}

// ---- the tree-view proxy ----

CVRQTreeViewSortFilterProxyModel::CVRQTreeViewSortFilterProxyModel(QObject* parent, QAbstractItemModel* source,
                                                                   QTreeView* view)
    : CVRQAbstractSortFilterProxyModel(parent, source, view) {}

void CVRQTreeViewSortFilterProxyModel::sort(int column, Qt::SortOrder order) {
    if (!GetView()) {
        SetPrimarySortCol(column);
        SetPrimarySortOrder(order);
    }
    CVRQAbstractSortFilterProxyModel::sort(column, order);
}

QVariant CVRQTreeViewSortFilterProxyModel::data(const QModelIndex& index, int role) const {
    const QVariant answer = CVRQAbstractSortFilterProxyModel::data(index, role);
    QTreeView* view = GetView();
    if (role != Qt::ToolTipRole || !view || answer.isValid()) return answer;
    const QVariant display = CVRQAbstractSortFilterProxyModel::data(index, Qt::DisplayRole);
    const QString text = display.toString();
    if (display.isNull() || text.isNull()) return QString();
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QRect rect = view->visualRect(index).adjusted(margin, 0, -margin, 0);
    if (rect.isEmpty() || !rect.isValid()) return QString();
    const int textWidth = view->fontMetrics().horizontalAdvance(text);
    const int available = rect.width();
    if (textWidth > available) return EscapeTooltip(text);
    const QVariant decoration = CVRQAbstractSortFilterProxyModel::data(index, Qt::DecorationRole);
    int decorationWidth = 0;
    if (decoration.userType() == QMetaType::QIcon) {
        QSize iconSize = view->iconSize();
        if (!iconSize.isValid()) {
            const int side = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
            iconSize = QSize(side, side);
        }
        decorationWidth = qvariant_cast<QIcon>(decoration).actualSize(iconSize, QIcon::Normal, QIcon::Off).width();
    } else if (decoration.userType() == QMetaType::QPixmap) {
        decorationWidth = qvariant_cast<QPixmap>(decoration).width();
    }
    if (textWidth + margin + decorationWidth > available) return EscapeTooltip(text);
    return QString();
}
