// The file history's events model within Qt's model rules: no flags for an
// invalid index, and children only under a row's first column (a version
// that came from another branch can be expanded there, and only there).
#include <QAbstractItemModelTester>
#include <QtTest>

#include "HistoryServer.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "support/qt/QtTestMain.h"

class CMOXHistoryEventsModelRulesTest : public QObject {
    Q_OBJECT

private slots:
    void flagsAndChildrenByTheRules() {
        // Version 2 came from Dev.
        HistoryServer server(
            "author Main/a.txt 1 ann one\n"
            "event Main Main/a.txt 3 2 ann 200000 Dev 1 merged\n",
            {"file Main/a.txt text 1 86400 one\\n", "branch Dev Main"});
        QVERIFY2(server.ok, server.error().c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        QVERIFY(pane.SetItemToHistory("Main", false, server.repository, server.file));
        CMOXHistoryEventsModel* model = pane.GetEventsModel();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->flags(QModelIndex()), Qt::ItemFlags(Qt::NoItemFlags));
        int expandable = 0;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->hasChildren(model->index(row, 0))) ++expandable;
            for (int column = 1; column < model->columnCount(); ++column) {
                const QModelIndex cell = model->index(row, column);
                QVERIFY(cell.isValid());
                QVERIFY2(!model->hasChildren(cell),
                         qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(column)));
                QCOMPARE(model->rowCount(cell), 0);
            }
        }
        QCOMPARE(expandable, 1);
    }
};

TMOX_QTEST_CLASS(CMOXHistoryEventsModelRulesTest)
#include "CMOXHistoryEventsModelRules_test.moc"
