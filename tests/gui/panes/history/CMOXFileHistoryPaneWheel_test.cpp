// The file history pane as an event filter: a wheel turned over a watched
// list stops at the pane (the list does not scroll), while a key passes on
// to the list.
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

#include "HistoryServer.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "support/qt/QtTestMain.h"

class CMOXFileHistoryPaneWheelTest : public QObject {
    Q_OBJECT

private slots:
    void wheelStopsAtThePane() {
        HistoryServer server("author Main/a.txt 1 ann one\n", {"file Main/a.txt text 1 86400 one\\n"});
        QVERIFY2(server.ok, server.error().c_str());
        CMOXFileHistoryPane pane(&server.doc, nullptr, true, false, false, false);
        pane.resize(800, 600);
        // A list long enough to scroll, watched by the pane.
        auto* list = new QListWidget(&pane);
        for (int i = 0; i < 200; ++i) list->addItem(QString::number(i));
        list->resize(200, 100);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QScrollBar* bar = list->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        const auto wheel = [&] {
            const QPointF at(50, 50);
            QWheelEvent event(at, list->viewport()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            return QApplication::sendEvent(list->viewport(), &event);
        };
        // Unwatched, the wheel scrolls the list.
        wheel();
        QVERIFY(bar->value() > 0);
        bar->setValue(0);

        list->viewport()->installEventFilter(&pane);
        list->installEventFilter(&pane);
        wheel();
        QCOMPARE(bar->value(), 0);
        QWheelEvent direct(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
        QVERIFY(pane.eventFilter(list->viewport(), &direct));
        // A key passes: End takes the list to its last row.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
        QVERIFY(!pane.eventFilter(list->viewport(), &key));
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(list->currentRow(), 199);
    }
};

TMOX_QTEST_CLASS(CMOXFileHistoryPaneWheelTest)
#include "CMOXFileHistoryPaneWheel_test.moc"
