// The Information window: its geometry string read and written, the width
// cap, the close report of its dock container, and the main window's
// Information tabs from the saved flags.
#include <QAction>
#include <QDockWidget>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/MOXDialogTypes.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDockWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/mainframe/MOXMenuWindow.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "support/qt/DragDivider.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

class CMOXDockWidgetTest : public QObject {
    Q_OBJECT

private slots:
    // No area (-1, or one that is none) marks the window floating in either
    // mode (the top-level mode writes -1 every time); fields the text lacks
    // keep the empty rectangle's values.
    void geometryStringsRead_data() {
        QTest::addColumn<bool>("docked");
        QTest::newRow("docked") << true;
        QTest::newRow("top-level") << false;
    }
    void geometryStringsRead() {
        QFETCH(bool, docked);
        mainwintest::WriteSettings(docked ? QStringList{QStringLiteral("IsDockedUIMode:true")}
                                          : QStringList());
        CMOXDocWindow main;
        QCOMPARE(main.IsDockedUIMode(), docked);
        const QRect untouched(33, 44, 555, 166);
        // The empty rectangle, at the frame margins (none while not shown).
        const QRect empty(QPoint(0, 0), QPoint(-1, -1));
        const struct {
            const char* text;
            QRect rect;
            bool floating;
            int area;
        } rows[] = {
            {"10,600,900,200,8", QRect(10, 600, 900, 200), false, 8},
            {"10,600,900,200,1", QRect(10, 600, 900, 200), false, 1},
            {"10,600,900,200,-1", QRect(10, 600, 900, 200), true, 8},
            {"10,600,900,200,3", QRect(10, 600, 900, 200), true, 8},
            // Four fields alone: the rectangle, the area as it was.
            {"10,600,900,200", QRect(10, 600, 900, 200), false, 8},
            // Two or three fields: the last one is a number too, not an area
            // (the right and bottom edges left at -1 give the widget no size).
            {"10,600", QRect(10, 600, 0, 0), false, 8},
            {"10,600,900", QRect(10, 600, 900, 0), false, 8},
            {"10,600,900,200,", QRect(10, 600, 900, 200), false, 8},
            // A dock area alone: the empty rectangle.
            {"2", empty, false, 2},
            {"5", empty, true, 8},
        };
        for (const auto& row : rows) {
            CMOXDockWidget dock(QStringLiteral("Information"), &main, nullptr, CZQString());
            dock.setGeometry(untouched);
            dock.SetWindowGeometryFromString(row.text);
            QCOMPARE(dock.geometry(), row.rect);
            QCOMPARE(dock.IsFloating(), row.floating);
            QCOMPARE(dock.GetDockArea(), row.area);
        }
    }

    void emptyStringLeavesThePlacement() {
        mainwintest::WriteSettings({});
        CMOXDocWindow main;
        CMOXDockWidget dock(QStringLiteral("Information"), &main, nullptr, CZQString());
        QVERIFY(!dock.IsFloating());
        QCOMPARE(dock.GetDockArea(), 8);
    }

    void geometryStringWrittenPerMode() {
        // Top-level mode writes -1 for the area; docked mode the container's
        // rectangle and its area.
        mainwintest::WriteSettings({});
        CMOXDocWindow topLevel;
        QVERIFY(!topLevel.IsDockedUIMode());
        CMOXDockWidget dock(QStringLiteral("Information"), &topLevel, nullptr, CZQString("10,600,900,200,8"));
        QCOMPARE(ToQString(dock.GetWindowGeometryString()), QStringLiteral("10,600,900,200,-1"));

        mainwintest::WriteSettings({QStringLiteral("IsDockedUIMode:true")});
        CMOXDocWindow docked;
        QVERIFY(docked.IsDockedUIMode());
        CMOXDockWidget* info = docked.GetInformationWindow();
        QVERIFY(info->GetContainer());
        info->GetContainer()->setGeometry(20, 30, 640, 180);
        QCOMPARE(ToQString(info->GetWindowGeometryString()), QStringLiteral("20,30,640,180,8"));
    }

    // Started in the top-level mode (no saved settings, a first start): the
    // Information window is a window of its own and the menu window holds
    // no dock of it, where an empty "Information" dock stayed in it.
    void aFirstStartInTheTopLevelModeLeavesNoEmptyDock() {
        mainwintest::WriteSettings({});
        CMOXDocWindow main;
        QVERIFY(!main.IsDockedUIMode());
        MOXShowTopLevelModeMainWindow(main);
        CMOXDockWidget* info = main.GetInformationWindow();
        QVERIFY(info);
        QVERIFY(!info->GetContainer());
        QVERIFY(info->isWindow());
        QCOMPARE(main.findChildren<QDockWidget*>().size(), 0);
        // Docked, then top-level again: the same.
        main.GetActions().actionViewMDI->trigger();
        QVERIFY(info->GetContainer());
        main.GetActions().actionViewSemiSDI->trigger();
        QVERIFY(!info->GetContainer());
        QCOMPARE(main.findChildren<QDockWidget*>().size(), 0);
    }

    void widthCapBelowTheMinimumFixesTheWidth() {
        mainwintest::WriteSettings({});
        CMOXDocWindow main;
        CMOXDockWidget dock(QStringLiteral("Information"), &main, nullptr, CZQString());
        dock.setMinimumWidth(300);
        dock.SetMaximumWidth(100, false);
        QCOMPARE(dock.maximumWidth(), dock.minimumWidth());
        QVERIFY(dock.minimumWidth() < 300);
        dock.setMinimumWidth(50);
        dock.SetMaximumWidth(700, false);
        QCOMPARE(dock.maximumWidth(), 700);
    }

    void closingTheFloatingContainerReportsTheClose() {
        mainwintest::WriteSettings({QStringLiteral("IsDockedUIMode:true")});
        CMOXDocWindow main;
        CMOXDockWidget* info = main.GetInformationWindow();
        QSignalSpy closed(info, &CMOXDockWidget::signalWasClosed);
        info->GetContainer()->setFloating(true);
        QVERIFY(info->IsFloating());
        QVERIFY(!CMOXDockWidget::IsValidDockArea(info->GetDockArea()));
        QVERIFY(ToQString(info->GetWindowGeometryString()).endsWith(QStringLiteral(",-1")));
        info->GetContainer()->close();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!main.IsShowingActivityLog());
        QCOMPARE(main.GetInformationTabs()->count(), 0);
    }

    void informationTabsFollowTheSavedFlags() {
        const struct {
            const char* activityLog;
            const char* pending;
            QStringList tabs;
        } rows[] = {
            {nullptr, nullptr, {QStringLiteral("Activity Log")}},
            {"true", "true", {QStringLiteral("Activity Log"), QStringLiteral("Pending Changelists")}},
            {"false", "true", {QStringLiteral("Pending Changelists")}},
            {"false", "false", {}},
        };
        for (const auto& row : rows) {
            QStringList lines{QStringLiteral("IsDockedUIMode:true")};
            if (row.activityLog) lines << QStringLiteral("ShowActivityLog:") + row.activityLog;
            if (row.pending) lines << QStringLiteral("ShowPendingChangelists:") + row.pending;
            mainwintest::WriteSettings(lines);
            CMOXDocWindow main;
            main.show();
            QStringList tabs;
            for (int i = 0; i < main.GetInformationTabs()->count(); ++i) tabs << main.GetInformationTabs()->tabText(i);
            QCOMPARE(tabs, row.tabs);
            QCOMPARE(main.GetInformationWindow()->GetContainer()->isVisible(), !row.tabs.isEmpty());
        }
    }

    // The View menu's two page commands: a page shown comes to the front,
    // a page hidden goes, and the pane hides with its last page and shows
    // again with the next.
    void pageCommandsShowTheirPage() {
        mainwintest::WriteSettings({QStringLiteral("IsDockedUIMode:true")});
        CMOXDocWindow main;
        main.show();
        QAction* log = main.GetActions().actionViewActivityLog;
        QAction* pending = main.GetActions().actionViewPendingChangelists;
        QTabWidget* tabs = main.GetInformationTabs();
        QWidget* container = main.GetInformationWindow()->GetContainer();
        const struct {
            QAction* command;
            QStringList tabs;
            const char* current;
        } steps[] = {
            {pending, {"Activity Log", "Pending Changelists"}, "Pending Changelists"},
            {pending, {"Activity Log"}, "Activity Log"},
            {pending, {"Activity Log", "Pending Changelists"}, "Pending Changelists"},
            {log, {"Pending Changelists"}, "Pending Changelists"},
            {log, {"Activity Log", "Pending Changelists"}, "Activity Log"},
            {log, {"Pending Changelists"}, "Pending Changelists"},
            {pending, {}, ""},
            {log, {"Activity Log"}, "Activity Log"},
        };
        QCOMPARE(tabs->count(), 1);
        for (const auto& step : steps) {
            step.command->trigger();
            QStringList shown;
            for (int i = 0; i < tabs->count(); ++i) shown << tabs->tabText(i);
            QCOMPARE(shown, step.tabs);
            QCOMPARE(tabs->currentIndex() < 0 ? QString() : tabs->tabText(tabs->currentIndex()),
                     QString::fromUtf8(step.current));
            QCOMPARE(container->isVisible(), !step.tabs.isEmpty());
            QCOMPARE(log->isChecked(), step.tabs.contains("Activity Log"));
            QCOMPARE(pending->isChecked(), step.tabs.contains("Pending Changelists"));
        }
    }

    // Closing stores the pending changelists pane's columns under
    // "ChangelistsPane", keeping the version and size an earlier string had.
    void closeSavesThePendingChangelistsColumns() {
        const struct {
            const char* before;
            const char* start;
        } rows[] = {
            {nullptr, "0|-1,-1|0,321;"},
            {"0|640,480|0,50;|", "0|640,480|0,321;"},
            {"0|640,480|", "0|-1,-1|0,321;"},
            {"0|640,480|0,50;|9,9;|", "0|-1,-1|0,321;"},
        };
        for (const auto& row : rows) {
            mainwintest::WriteSettings({QStringLiteral("IsDockedUIMode:true")});
            {
                CMOXDialogConfigurationManager store;
                store.DeleteProperty(
                    CMOXDialogConfigurationManager::LookupKeyForMOXDialogType(kMOXDialogType_ChangelistsPane), false);
                if (row.before)
                    QVERIFY(store.SetSavedConfiguration(kMOXDialogType_ChangelistsPane, CZQString(row.before)));
            }
            {
                CMOXDocWindow main;
                main.show();
                tmoxqtest::DragDivider(main.GetChangelistsPane()->GetTreeWidget()->header(), 0, 321);
                QVERIFY(main.close());
            }
            const QString saved =
                ToQString(CMOXDialogConfigurationManager().GetSavedConfiguration(kMOXDialogType_ChangelistsPane));
            QVERIFY2(saved.startsWith(QString::fromLatin1(row.start)) && saved.endsWith(QLatin1Char('|')),
                     qPrintable(saved));
        }
    }

    // Docked, the Information window comes back at the height it was left
    // at, and the window area keeps its room: left as a first start sized
    // it, or dragged higher by the user, then File > Exit and a new start,
    // twice over.
    void aRestartBringsTheInformationWindowBackAsItWas_data() {
        QTest::addColumn<int>("dragged");  // 0: as the first start left it
        QTest::newRow("as a first start left it") << 0;
        QTest::newRow("dragged higher") << 260;
    }
    void aRestartBringsTheInformationWindowBackAsItWas() {
        QFETCH(int, dragged);
        mainwintest::WriteSettings({QStringLiteral("IsDockedUIMode:true"), QStringLiteral("AppWindowX:10"),
                                    QStringLiteral("AppWindowY:10"), QStringLiteral("AppWindowWidth:800"),
                                    QStringLiteral("AppWindowHeight:600")});
        const auto heights = [](CMOXDocWindow& main) {
            return QStringLiteral("%1/%2").arg(main.GetInformationWindow()->GetContainer()->height()).arg(
                main.GetMDIArea()->height());
        };
        QString first;
        for (int start = 0; start < 3; ++start) {
            CMOXDocWindow main;
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            CMOXDockWidget* info = main.GetInformationWindow();
            QVERIFY(info && info->GetContainer() && info->GetContainer()->isVisible());
            if (start == 0) {
                if (dragged) main.resizeDocks({info->GetContainer()}, {dragged}, Qt::Vertical);
                QTRY_VERIFY(!dragged || info->GetContainer()->height() == dragged);
                first = heights(main);
            } else {
                QTRY_COMPARE(heights(main), first);
            }
            main.GetActions().actionExit->trigger();
        }
    }

    // Docked at the bottom: at the saved height, never under the least;
    // without a saved geometry (a first start) at a quarter of the main
    // window (600 pixels high), never under the least, where its contents'
    // preferred height took 240 of the 600.
    void dockedHeightFollowsTheSavedGeometry_data() {
        QTest::addColumn<QString>("geometry");
        QTest::addColumn<int>("height");
        QTest::newRow("none saved: a quarter of the window, at least the least") << QString() << 150;
        QTest::newRow("saved") << QStringLiteral("10,300,700,210,8") << 210;
        QTest::newRow("saved at the least") << QStringLiteral("10,300,700,150,8") << 150;
        QTest::newRow("saved under the least") << QStringLiteral("10,300,700,149,8") << 150;
    }
    void dockedHeightFollowsTheSavedGeometry() {
        QFETCH(QString, geometry);
        QFETCH(int, height);
        QStringList settings{QStringLiteral("IsDockedUIMode:true"), QStringLiteral("AppWindowX:10"),
                             QStringLiteral("AppWindowY:10"), QStringLiteral("AppWindowWidth:800"),
                             QStringLiteral("AppWindowHeight:600")};
        if (!geometry.isEmpty()) settings << QStringLiteral("InformationWindowGeometry:") + geometry;
        mainwintest::WriteSettings(settings);
        CMOXDocWindow main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QDockWidget* container = main.GetInformationWindow()->GetContainer();
        QVERIFY(container && container->isVisible());
        QCOMPARE(main.dockWidgetArea(container), Qt::BottomDockWidgetArea);
        QCOMPARE(container->minimumHeight(), 150);
        QTRY_COMPARE(container->height(), height);
    }

    void closeSavesTheLayout() {
        mainwintest::WriteSettings({QStringLiteral("IsDockedUIMode:true"), QStringLiteral("ShowStatusbar:false"),
                                    QStringLiteral("InformationWindowGeometry:")});
        {
            CMOXDocWindow main;
            main.show();
            main.GetInformationWindow()->GetContainer()->setGeometry(0, 300, 700, 200);
            QVERIFY(main.close());
        }
        const QStringList saved = mainwintest::ReadSettings();
        QVERIFY(saved.contains(QStringLiteral("IsDockedUIMode:true")));
        QVERIFY(saved.contains(QStringLiteral("ShowStatusbar:false")));
        QVERIFY(saved.contains(QStringLiteral("ShowActivityLog:true")));
        QVERIFY(saved.contains(QStringLiteral("ShowingInformationTab:0")));
        QVERIFY(saved.filter(QRegularExpression(QStringLiteral("^InformationWindowGeometry:-?\\d+,-?\\d+,700,200,8$")))
                    .size() == 1);
    }
};

TMOX_QTEST_CLASS(CMOXDockWidgetTest)
#include "CMOXDockWidget_test.moc"
