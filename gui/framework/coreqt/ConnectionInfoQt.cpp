/*
 * Refills a tree widget with connection names, sorting the caller's own list on the way.
 */
#include "gui/framework/coreqt/ConnectionInfoQt.h"

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CVRQTreeWidget.h"
#include "gui/framework/widgets/CVRQTreeWidgetItem.h"

void PopulateQTreeWidget(CVRConnectionInfoList& list, CVRQTreeWidget* tree) {
    if (!tree) return;
    tree->clear();
    list.SortList();
    // Positions in the list start at 1, so GetCount itself is the last one.
    for (uint32_t i = 1; i <= list.GetCount(); ++i) {
        const CVRConnectionInfo* connection = list.GetAt(i);
        if (!connection) continue;
        auto* item = new CVRQTreeWidgetItem(tree);
        item->setText(0, ToQString(connection->m_name));
    }
}
