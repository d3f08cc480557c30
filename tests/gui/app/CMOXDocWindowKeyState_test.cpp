// The main window's commands end with the modifier keys released, logged in
// or not: a dialog may swallow the key's release, and a Control or Shift
// left held would change what the next click does. (This program runs under the client's own application, which
// keeps the key state.)
#include <QAction>
#include <QLineEdit>
#include <QMap>
#include <QtTest>

#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "support/qt/QtTestMain.h"

// Runs one command per data row while a modifier key counts as held, and checks that the
// application reports neither Control nor Shift held once the command returns. The data function
// names each command and its key; the test looks the name up in a map of the window's actions,
// presses the key, and triggers the menu action directly. Row names and map keys must therefore
// match. The window is never logged in, so each command runs in that state.
class CMOXDocWindowKeyStateTest : public QObject {
    Q_OBJECT

private slots:
    void commandsEndWithTheKeysReleased_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("key");
        QTest::newRow("Reports, Control") << "actionReports" << int(Qt::Key_Control);
        QTest::newRow("Trend quick report, Shift") << "actionQuickReportTrend" << int(Qt::Key_Shift);
        QTest::newRow("Filters, Control") << "actionFilters" << int(Qt::Key_Control);
        QTest::newRow("Advanced Find Files, Control") << "actionDoAdvancedFilter" << int(Qt::Key_Control);
        QTest::newRow("Review File, Control") << "actionReviewFile" << int(Qt::Key_Control);
        QTest::newRow("View Code Reviews for a file, Shift") << "actionViewCodeReviewsForFile" << int(Qt::Key_Shift);
        QTest::newRow("View Unaddressed Comments, Control") << "actionViewUnaddressedComments"
                                                            << int(Qt::Key_Control);
        QTest::newRow("Info, Shift") << "actionProperties" << int(Qt::Key_Shift);
        QTest::newRow("Remove File, Control") << "actionRemoveFile" << int(Qt::Key_Control);
        QTest::newRow("Remove Repository, Shift") << "actionRemoveRepo" << int(Qt::Key_Shift);
    }
    void commandsEndWithTheKeysReleased() {
        QFETCH(QString, command);
        QFETCH(int, key);
        QVERIFY(moxApp);
        CMOXDocWindow window;
        QVERIFY(!window.IsLoggedIn());
        CMOXActions& actions = window.GetActions();
        const QMap<QString, CMOXAction*> byName{
            {"actionReports", actions.actionReports},
            {"actionQuickReportTrend", actions.actionQuickReportTrend},
            {"actionFilters", actions.actionFilters},
            {"actionDoAdvancedFilter", actions.actionDoAdvancedFilter},
            {"actionReviewFile", actions.actionReviewFile},
            {"actionViewCodeReviewsForFile", actions.actionViewCodeReviewsForFile},
            {"actionViewUnaddressedComments", actions.actionViewUnaddressedComments},
            {"actionProperties", actions.actionProperties},
            {"actionRemoveFile", actions.actionRemoveFile},
            {"actionRemoveRepo", actions.actionRemoveRepo},
        };
        // QMap::value gives a null pointer for a name the map lacks, so a new row without its map
        // entry fails on the next line instead of crashing at the trigger.
        CMOXAction* chosen = byName.value(command);
        QVERIFY(chosen && chosen->m_pMenuAction);
        QLineEdit field;
        // A press without its release is what leaves the key held, as when a dialog takes the
        // release.
        QTest::keyPress(&field, Qt::Key(key));
        // Proves the press was recorded. Without this the last check would also pass if no key had
        // ever counted as held.
        QVERIFY(key == Qt::Key_Control ? moxApp->IsControlKeyHeld() : moxApp->IsShiftKeyHeld());
        chosen->m_pMenuAction->trigger();
        QVERIFY(!moxApp->IsControlKeyHeld() && !moxApp->IsShiftKeyHeld());
    }
};
TMOX_QTEST_CLASS(CMOXDocWindowKeyStateTest)

#include "CMOXDocWindowKeyState_test.moc"
