// Filling a tree widget from the saved connections.
#include <QtTest>

#include "gui/framework/coreqt/ConnectionInfoQt.h"
#include "gui/framework/widgets/CVRQTreeWidget.h"
#include "support/qt/QtTestMain.h"

// Fills a CVRConnectionInfoList out of order, shows it in a tree that already has a row, and
// checks that PopulateQTreeWidget() replaces the rows and sorts them by m_order.
class ConnectionInfoQtTest : public QObject {
    Q_OBJECT

private slots:
    void oneRowPerConnectionInOrder() {
        CVRConnectionInfoList list(true);
        const std::pair<const char*, uint32_t> connections[] = {{"staging", 3}, {"main", 1}, {"backup", 2}};
        for (const auto& [name, order] : connections) {
            auto* c = new CVRConnectionInfo;
            c->m_name = CZQString(name);
            c->m_order = order;
            list.Add(c, false, false);
        }
        CVRQTreeWidget tree(nullptr, "connections");
        tree.setColumnCount(1);
        // The item joins the tree through its parent argument. It must be gone after the fill: a
        // count of 4 would mean that rows were added to the old ones.
        new QTreeWidgetItem(&tree, QStringList{QStringLiteral("old row")});
        PopulateQTreeWidget(list, &tree);
        QCOMPARE(tree.topLevelItemCount(), 3);
        QStringList names;
        for (int i = 0; i < 3; ++i) names << tree.topLevelItem(i)->text(0);
        // Orders 1, 2, 3 give main, backup, staging, which is neither the order of adding nor the
        // alphabetical one.
        QCOMPARE(names, (QStringList{"main", "backup", "staging"}));
        // A null tree must be accepted and do nothing.
        PopulateQTreeWidget(list, nullptr);
    }
};
TMOX_QTEST_CLASS(ConnectionInfoQtTest)

#include "ConnectionInfoQt_test.moc"
