// The application object: the process-wide pointer and the Shift and
// Control state it sees pass.
#include <QLineEdit>
#include <QtTest>

#include "gui/framework/document/CMOXApplication.h"
#include "support/qt/QtTestMain.h"

class CMOXApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void keyStateFollowsPressesAndReleases() {
        QVERIFY(moxApp != nullptr);
        QCOMPARE(moxApp, qobject_cast<CMOXApplication*>(qApp));
        QLineEdit field;
        QVERIFY(!moxApp->IsShiftKeyHeld());
        QTest::keyPress(&field, Qt::Key_Shift);
        QVERIFY(moxApp->IsShiftKeyHeld());
        QTest::keyClick(&field, Qt::Key_Alt);
        QTest::keyClick(&field, Qt::Key_A);
        QVERIFY(moxApp->IsShiftKeyHeld());
        QTest::keyPress(&field, Qt::Key_Control);
        QVERIFY(moxApp->IsControlKeyHeld());
        QTest::keyRelease(&field, Qt::Key_Shift);
        QVERIFY(!moxApp->IsShiftKeyHeld());
        QVERIFY(moxApp->IsControlKeyHeld());
        QTest::keyPress(&field, Qt::Key_Shift);
        moxApp->ResetKeyState();
        QVERIFY(!moxApp->IsShiftKeyHeld() && !moxApp->IsControlKeyHeld());
    }
};
TMOX_QTEST_CLASS(CMOXApplicationTest)
TMOX_QTEST_APPLICATION(CMOXApplication)

#include "CMOXApplication_test.moc"
