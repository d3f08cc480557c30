#include "gui/framework/widgets/models/CMOXSortFilterProxyModel.h"

#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"

CMOXSortFilterProxyModel::CMOXSortFilterProxyModel(QObject* parent, CMOXTreeView* view)
    : QSortFilterProxyModel(parent), m_treeView(view) {}

void CMOXSortFilterProxyModel::Sort() {
    int column = 0;
    Qt::SortOrder order = Qt::AscendingOrder;
    if (CVRQCustSortHeaderView* header = m_treeView ? m_treeView->GetSortHeader() : nullptr) {
        column = header->m_primarySortCol;
        order = header->m_primarySortOrder;
        if (column < 0) return;
    }
    // Only a proxy already sorted by these keys is merely re-sorted: one
    // that never sorted (its view set the keys before it had the proxy)
    // starts sorting now, and keeps new rows in that order.
    if (column == sortColumn() && order == sortOrder()) {
        invalidate();
    } else {
        sort(column, order);
    }
    m_lastSortColumn = column;
    m_lastSortOrder = order;
}
