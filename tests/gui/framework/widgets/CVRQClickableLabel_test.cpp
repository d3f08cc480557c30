// The clickable label and the completer that takes Tab.
#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStringListModel>
#include <QtTest>

#include "gui/framework/widgets/CVRQClickableLabel.h"
#include "support/qt/QtTestMain.h"

// Drives a label and a line edit in shown windows and reads the results through signal spies. The
// label is expected to count a press as a click when the release falls inside it, and to put up
// the application's override cursor between hover enter and hover leave. The completer is expected
// to accept on Tab while the focus stays in its field.
class CVRQClickableLabelTest : public QObject {
    Q_OBJECT

private slots:
    void releaseOverTheLabelClicksOnce() {
        QWidget window;
        auto* label = new CVRQClickableLabel(&window);
        label->setText(QStringLiteral("Next month"));
        label->setGeometry(10, 10, 100, 20);
        auto* elsewhere = new QWidget(&window);
        elsewhere->setGeometry(10, 50, 100, 20);
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicked(label, &CVRQClickableLabel::clicked);
        QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(clicked.count(), 1);
        QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // The release is built by hand so that it reaches the label that got the press, with a
        // position outside it: y 45 in a label 20 high, which is (15, 55) in the window and so
        // over the other widget. The count has to stay at 1.
        QMouseEvent release(QEvent::MouseButtonRelease, QPoint(5, 45), label->mapToGlobal(QPoint(5, 45)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(label, &release);
        QCOMPARE(clicked.count(), 1);
        QVERIFY(label->testAttribute(Qt::WA_Hover));
        QHoverEvent hoverEnter(QEvent::HoverEnter, QPointF(5, 5), QPointF(-1, -1));
        // The override cursor belongs to the whole application, so the leave event has to take it
        // away again or the hand would stay over other widgets.
        QApplication::sendEvent(label, &hoverEnter);
        QVERIFY(QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::PointingHandCursor);
        QHoverEvent hoverLeave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(5, 5));
        QApplication::sendEvent(label, &hoverLeave);
        QVERIFY(!QApplication::overrideCursor());
    }

    void tabAcceptsTheCompletion() {
        QWidget window;
        auto* field = new QLineEdit(&window);
        // A second field gives Tab somewhere to go; without it the focus checks below would prove
        // little.
        auto* next = new QLineEdit(&window);
        next->move(0, 40);
        auto* completer = new CVRQCompleter(QStringList{QStringLiteral("alpha"), QStringLiteral("alps"),
                                                        QStringLiteral("beta")},
                                            field);
        field->setCompleter(completer);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QSignalSpy texts(completer, QOverload<const QString&>::of(&QCompleter::activated));
        QTest::keyClicks(field, QStringLiteral("al"));
        QTRY_VERIFY(completer->popup()->isVisible());
        // No entry highlighted: the typed prefix is the completion.
        QTest::keyClick(completer->popup(), Qt::Key_Tab);
        QVERIFY(!completer->popup()->isVisible());
        QCOMPARE(texts.count(), 1);
        QCOMPARE(texts.first().at(0).toString(), QStringLiteral("al"));
        QVERIFY(field->hasFocus());
        // A highlighted entry is accepted.
        QTest::keyClicks(field, QStringLiteral("p"));
        QTRY_VERIFY(completer->popup()->isVisible());
        // The field now holds "alp", which offers alpha and alps; Down highlights the first of
        // them.
        QTest::keyClick(completer->popup(), Qt::Key_Down);
        QTest::keyClick(completer->popup(), Qt::Key_Tab);
        QCOMPARE(texts.last().at(0).toString(), QStringLiteral("alpha"));
        QCOMPARE(field->text(), QStringLiteral("alpha"));
        QVERIFY(field->hasFocus());
    }
};
TMOX_QTEST_CLASS(CVRQClickableLabelTest)

#include "CVRQClickableLabel_test.moc"
