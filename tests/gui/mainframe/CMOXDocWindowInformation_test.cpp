// The Information command shows and hides the Information pane: hiding takes
// its pages away, showing an empty pane opens it on the activity log, and
// the pages come back as the user left them otherwise. The main window's
// activity log adders show a line at once, as plain text, and never two
// blank lines; a refresh shows the same text. In separate windows, a page
// turned on brings the Information window already open to the front.
#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QtTest>

#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/widgets/CMOXActivityLog.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/mainframe/CMOXDockWidget.h"
#include "support/qt/QtTestMain.h"

namespace {

bool PaneShown(CMOXDocWindow& window) {
    CMOXDockWidget* pane = window.GetInformationWindow();
    // Docked, the pane lives in its dock container; else it is a window.
    CMOXDockWidgetContainer* container = window.IsDockedUIMode() ? pane->GetContainer() : nullptr;
    return container ? !container->isHidden() : !pane->isHidden();
}

QStringList Tabs(CMOXDocWindow& window) {
    QStringList tabs;
    for (int i = 0; i < window.GetInformationTabs()->count(); ++i) tabs << window.GetInformationTabs()->tabText(i);
    return tabs;
}

}  // namespace

class CMOXDocWindowInformationTest : public QObject {
    Q_OBJECT

private slots:
    void informationShowsAndHidesThePane_data() {
        QTest::addColumn<bool>("docked");
        QTest::newRow("docked") << true;
        QTest::newRow("separate windows") << false;
    }
    void informationShowsAndHidesThePane() {
        QFETCH(bool, docked);
        CMOXDocWindow window;
        if (docked != window.IsDockedUIMode())
            (docked ? window.GetActions().actionViewMDI : window.GetActions().actionViewSemiSDI)->trigger();
        QCOMPARE(window.IsDockedUIMode(), docked);
        window.show();
        CMOXActions& actions = window.GetActions();
        QAction* information = actions.actionViewInformation;
        QVERIFY(information->isEnabled());
        // Both pages shown, then Information hides the pane.
        if (!Tabs(window).contains("Activity Log")) actions.actionViewActivityLog->trigger();
        if (!Tabs(window).contains("Pending Changelists"))
            actions.actionViewPendingChangelists->trigger();
        QVERIFY(PaneShown(window));
        information->trigger();
        QVERIFY(!PaneShown(window));
        QCOMPARE(Tabs(window), QStringList());
        QVERIFY(!actions.actionViewActivityLog->isChecked());
        QVERIFY(!actions.actionViewPendingChangelists->isChecked());
        // Shown again: on the activity log alone.
        information->trigger();
        QVERIFY(PaneShown(window));
        QCOMPARE(Tabs(window), QStringList{"Activity Log"});
        QVERIFY(actions.actionViewActivityLog->isChecked());
        information->trigger();
        QVERIFY(!PaneShown(window));
    }

    // Separate windows: a page turned on while the Information window is on
    // the screen behind another window brings it to the front.
    void aPageTurnedOnBringsTheWindowForward_data() {
        QTest::addColumn<bool>("logFirst");
        QTest::newRow("pending changelists beside the log") << true;
        QTest::newRow("activity log beside the changelists") << false;
    }
    void aPageTurnedOnBringsTheWindowForward() {
        QFETCH(bool, logFirst);
        CMOXDocWindow window;
        CMOXActions& actions = window.GetActions();
        if (window.IsDockedUIMode()) actions.actionViewSemiSDI->trigger();
        QVERIFY(!window.IsDockedUIMode());
        window.show();
        QAction* first = logFirst ? actions.actionViewActivityLog : actions.actionViewPendingChangelists;
        QAction* second = logFirst ? actions.actionViewPendingChangelists : actions.actionViewActivityLog;
        if (actions.actionViewActivityLog->isChecked()) actions.actionViewActivityLog->trigger();
        if (actions.actionViewPendingChangelists->isChecked())
            actions.actionViewPendingChangelists->trigger();
        first->trigger();
        CMOXDockWidget* information = window.GetInformationWindow();
        QTRY_VERIFY_WITH_TIMEOUT(information->isVisible(), 5000);
        // The user goes on in another window; the Information window stays
        // open behind it.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &other, 5000);
        second->trigger();
        QCOMPARE(Tabs(window).size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(information), 5000);
    }

    void activityLogLinesShowAtOnceAsPlainText() {
        CMOXDocWindow window;
        window.ClearActivityLog();
        window.RefreshActivityLog();
        window.AddActivityLogLine("<b>Get</b> &amp; main.c");
        window.AddActivityLogBlankLine();
        window.AddActivityLogBlankLine();  // never two blank lines
        window.AddActivityLogLine(CZQString("done"));
        const QString shown = window.GetActivityLogPane()->toPlainText();
        QCOMPARE(shown, QStringLiteral("<b>Get</b> &amp; main.c\n\ndone\n"));
        QCOMPARE(QString::fromUtf8(window.GetActivityLog().GetSafeStringPtr()), shown);
        // A refresh shows the same.
        window.RefreshActivityLog();
        QCOMPARE(window.GetActivityLogPane()->toPlainText(), shown);
    }

    // A line naming a file from outside: an override and an escape sequence
    // show escaped as the line is added and after a refresh alike; the log
    // itself keeps the bytes.
    void activityLogLinesShowOutsideNamesEscaped() {
        CMOXDocWindow window;
        window.ClearActivityLog();
        window.RefreshActivityLog();
        window.AddActivityLogLine(CZQString("Get ev\xE2\x80\xAEil.c\x1B[2J"));
        const QString shown = QString::fromUtf8("Get ev\\u{202E}il.c\\x1B[2J\n");
        QCOMPARE(window.GetActivityLogPane()->toPlainText(), shown);
        window.RefreshActivityLog();
        QCOMPARE(window.GetActivityLogPane()->toPlainText(), shown);
        QCOMPARE(QByteArray(window.GetActivityLog().GetSafeStringPtr()), QByteArray("Get ev\xE2\x80\xAEil.c\x1B[2J\n"));
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowInformationTest)
#include "CMOXDocWindowInformation_test.moc"
