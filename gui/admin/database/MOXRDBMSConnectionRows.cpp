#include "gui/admin/database/MOXRDBMSConnectionRows.h"

#include <QCoreApplication>

#include "comms/CMOXComms.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "records/MOXCmdStatus.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("RDBMSConnections", text); }

}  // namespace

void MOXSetUpRDBMSConnectionColumns(CMOXTreeWidget& tree) {
    tree.setColumnCount(3);
    tree.setHeaderLabels({Tr("Connection"), Tr("Type"), Tr("Username")});
    tree.setSortingEnabled(true);
    tree.Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
}

CZQDbRDBMSConnection* MOXSelectedRDBMSConnection(const CMOXTreeWidget& tree) {
    const QTreeWidgetItem* row = tree.GetFirstSelectedItem();
    return row ? static_cast<CZQDbRDBMSConnection*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

uint8_t MOXFillRDBMSConnectionRows(CMOXClientDoc* doc, CMOXTreeWidget& tree, CZQDbRDBMSConnectionList& connections,
                                   bool retry) {
    if (!doc || !doc->Comms()) return 0;
    const CZQDbRDBMSConnection* selected = MOXSelectedRDBMSConnection(tree);
    const int64_t remembered = selected ? static_cast<int64_t>(selected->GetDBRecordID()) : -1;
    tree.clear();
    connections.EmptyListAndDeleteContents();
    uint8_t status = doc->Comms()->GetRDBMSConnectionList(connections, nullptr);
    if (retry && status == kCmdStatusCommunicationError) {
        connections.EmptyListAndDeleteContents();
        status = doc->Comms()->GetRDBMSConnectionList(connections, nullptr);
    }
    bool chosen = false;
    // The tree sorts its rows as soon as one is asked for by position: the
    // fallback is the server's first, remembered as it is made.
    QTreeWidgetItem* first = nullptr;
    for (uint32_t i = 1; i <= connections.GetCount(); ++i) {
        CZQDbRDBMSConnection* connection = connections.FetchDbRDBMSConnectionAt(i);
        if (!connection) continue;
        auto* row = new CMOXTreeWidgetItem(&tree, QStringList{QString(), Tr(connection->GetConnectionTypeString()),
                                                              ToShownQString(connection->m_userName)});
        // The requests take the connection's own name (RawNameOf).
        SetShownName(row, 0, connection->GetConnectionSourceString(true));
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(connection)));
        if (!first) first = row;
        const int64_t id = connection->GetDBRecordID();
        if (!chosen && (remembered >= 0 ? id == remembered : id == 0)) {
            row->setSelected(true);
            tree.setCurrentItem(row);
            chosen = true;
        }
    }
    if (!chosen && first) {
        first->setSelected(true);
        tree.setCurrentItem(first);
    }
    tree.Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    if (QTreeWidgetItem* current = tree.GetFirstSelectedItem()) tree.scrollToItem(current);
    return status;
}
