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
    if (column == m_lastSortColumn && order == m_lastSortOrder) {
        invalidate();
    } else {
        sort(column, order);
    }
    m_lastSortColumn = column;
    m_lastSortOrder = order;
}
