// Window glue: entering and leaving full screen with the notifier's wait
// (including a window that never changes state, and a window that goes
// away), leaving full screen only for top-level widgets, the queries on
// null widgets.
#include <QMainWindow>
#include <QPointer>
#include <QtTest>

#include "gui/commands/NativeWindowUtils.h"
#include "support/qt/QtTestMain.h"

class NativeWindowUtilsTest : public QObject {
    Q_OBJECT

private slots:
    void enterAndLeaveWithWait() {
        QMainWindow window;
        window.show();
        NativeWindowUtils::EnableNSWindowFullScreenMode(&window);
        QVERIFY(window.property("vrFullScreenPrimary").toBool());
        {
            VRCocoaFullScreenNotifier notifier;
            notifier.RegisterForFullScreenEnter(&window);
            NativeWindowUtils::ToggleNSWindowFullScreenMode(&window);
            notifier.WaitUntilNotificationDelivered(&window);
        }
        QVERIFY(NativeWindowUtils::IsNSWindowFullScreen(&window));
        VRCocoaFullScreenNotifier notifier;
        notifier.RegisterForFullScreenExit(&window);
        NativeWindowUtils::DisableNSWindowFullScreenMode(&window);
        notifier.WaitUntilNotificationDelivered(&window);
        QVERIFY(!NativeWindowUtils::IsNSWindowFullScreen(&window));
    }

    void waitsEnd() {
        // A window that never changes state: the wait returns.
        QMainWindow still;
        still.show();
        VRCocoaFullScreenNotifier notifier;
        notifier.RegisterForFullScreenEnter(&still);
        notifier.WaitUntilNotificationDelivered(&still);
        QVERIFY(!still.isFullScreen());
        // Already in the awaited state, and nothing registered.
        notifier.RegisterForFullScreenExit(&still);
        notifier.WaitUntilNotificationDelivered(&still);
        VRCocoaFullScreenNotifier idle;
        idle.WaitUntilNotificationDelivered(nullptr);
        // The window goes away while awaited.
        auto* gone = new QMainWindow;
        gone->show();
        VRCocoaFullScreenNotifier later;
        later.RegisterForFullScreenEnter(gone);
        delete gone;
        later.WaitUntilNotificationDelivered(nullptr);
    }

    void childWidgetsAndNull() {
        QMainWindow window;
        auto* child = new QWidget(&window);
        window.setCentralWidget(child);
        window.show();
        NativeWindowUtils::ToggleNSWindowFullScreenMode(child);
        QVERIFY(NativeWindowUtils::IsNSWindowFullScreen(child));
        NativeWindowUtils::DisableNSWindowFullScreenMode(child);
        QVERIFY(window.isFullScreen());
        NativeWindowUtils::DisableNSWindowFullScreenMode(&window);
        QVERIFY(!window.isFullScreen());
        // Not in full screen: left alone.
        NativeWindowUtils::DisableNSWindowFullScreenMode(&window);
        QVERIFY(!window.isFullScreen());
        QVERIFY(!NativeWindowUtils::IsNSWindowFullScreen(nullptr));
        NativeWindowUtils::ToggleNSWindowFullScreenMode(nullptr);
        NativeWindowUtils::EnableNSWindowFullScreenMode(nullptr);
        QCOMPARE(NativeWindowUtils::GetNSWindowPosition(nullptr), QPoint(0, 0));
        QWidget unshown;
        QCOMPARE(NativeWindowUtils::GetNSWindowPosition(&unshown), QPoint(0, 0));
        NativeWindowUtils::SendNativeClose(nullptr);
        QVERIFY(!NativeWindowUtils::AreAnyUnknownWindowsOpen());
    }
};

TMOX_QTEST_CLASS(NativeWindowUtilsTest)
#include "NativeWindowUtils_test.moc"
