// The key and focus event filters: Return and Enter (the keypad's too) are
// reported and still reach the watched line edit; focus in and out are
// reported; nothing else is.
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include "gui/framework/widgets/CVRKeyAndFocusEvents.h"
#include "support/qt/QtTestMain.h"

// Installs each filter on a real QLineEdit and counts, with QSignalSpy, what the filter reports
// beside what the edit itself does. The second count matters: a filter that swallowed the event
// would still report it, but returnPressed or the change of focus would then be missing. The key
// test runs once per data row, while the focus test moves the focus between two edits in one
// active window.
class CVRKeyAndFocusEventsTest : public QObject {
    Q_OBJECT

private slots:
    void enterKeysAreReportedAndStillTyped_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("reported");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("a letter") << int(Qt::Key_A) << int(Qt::NoModifier) << false;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
    }
    void enterKeysAreReportedAndStillTyped() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, reported);
        QLineEdit edit;
        CVREnterKeyEvent filter;
        edit.installEventFilter(&filter);
        QSignalSpy enter(&filter, &CVREnterKeyEvent::signalEnterKeyPressed);
        QSignalSpy returned(&edit, &QLineEdit::returnPressed);
        // keyClick sends a press and a release, so a count of 1 also shows that the release is not
        // reported a second time.
        QTest::keyClick(&edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(enter.count(), reported ? 1 : 0);
        // The line edit handled the key itself as well.
        QCOMPARE(returned.count(), reported ? 1 : 0);
        if (key == Qt::Key_A) QCOMPARE(edit.text(), QStringLiteral("a"));
    }

    void focusInAndOutAreReported() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* watched = new QLineEdit(&window);
        auto* other = new QLineEdit(&window);
        layout->addWidget(watched);
        layout->addWidget(other);
        CVRFocusEvent filter;
        watched->installEventFilter(&filter);
        QSignalSpy in(&filter, &CVRFocusEvent::signalFocusIn);
        QSignalSpy out(&filter, &CVRFocusEvent::signalFocusOut);
        window.show();
        // Keyboard focus needs an active window: hasFocus stays false in a window that is merely
        // shown.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        // Showing the window may already have given the watched edit the focus and taken it away
        // again. Clearing both spies once the other edit has it makes the counts below start from
        // zero.
        in.clear();
        out.clear();
        watched->setFocus();
        QTRY_COMPARE(in.count(), 1);
        QVERIFY(watched->hasFocus());
        QCOMPARE(out.count(), 0);
        other->setFocus();
        QTRY_COMPARE(out.count(), 1);
        QCOMPARE(in.count(), 1);
        // The watched field still took and lost the focus itself.
        QVERIFY(other->hasFocus() && !watched->hasFocus());
    }
};
TMOX_QTEST_CLASS(CVRKeyAndFocusEventsTest)

#include "CVRKeyAndFocusEvents_test.moc"
