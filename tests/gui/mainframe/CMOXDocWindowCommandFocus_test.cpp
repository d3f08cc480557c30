// The main window's commands act on what the user sees, in either window
// mode, after the user's click went somewhere that runs no command: a menu
// opened and closed with Escape (the menu bar keeps the keys), the status
// bar or the address field of the top-level mode's window of the menus.
// Nor do a mode switch, Window > Tile or Cascade of a maximized window, or
// the Information pane floated and docked again (by its float button too,
// the platform then leaving no window active) take the commands from the
// selection, nor does the view coming back (View > Existing Source Tree,
// the Users window closed, the first docking after a top-level start): the
// toolbar's Get stays enabled, the address field names the selection, and
// Get (its command and its key) and History open on it; Edit
// > Select All and Select None select every file of the list and none.
// Leaving the window of the menus for another window than the view, or
// closing the view from its Window menu, withdraws the view's commands, as
// leaving the view for that window does.
#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QtTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/admin/users/CMOXUserView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/widgets/MOXQMacAddressLineEdit.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/mainframe/CMOXDockWidget.h"
#include "gui/mainframe/MOXMenuWindow.h"
#include "gui/operations/CMOXGetFilesDlg.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/DocumentWindowTest.h"
#include "support/qt/MainWindowTest.h"
#include "support/qt/QtTestMain.h"

namespace {

// A devserver with Demo/a.txt and demo's working folder, the main window
// logged in in the mode, shown as the client shows it, with a source view
// at Demo made active (none when a step failed).
struct Session {
    tmoxtest::TempDir work;
    tmoxtest::DevServer server;
    std::unique_ptr<CMOXDocWindow> window;
    CMOXSourceView* view = nullptr;

    // more: further seed lines; onlyView: the login reopens no window of
    // its own, so that the view is the only one.
    explicit Session(bool docked, const std::vector<std::string>& more = {}, bool onlyView = false) {
        std::vector<std::string> seed{"--line", "file Demo/a.txt text 1 0 alpha", "--line",
                                      "workdir demo Demo Demo " + work.path()};
        for (const std::string& line : more) seed.insert(seed.end(), {"--line", line});
        if (!mainwintest::StartServer(server, seed)) return;
        mainwintest::SaveServer(server.port(), "demo", "demo", true,
                                onlyView ? mainwintest::NoWindowsReopened() : QStringList());
        if (!docked) {
            QStringList settings = mainwintest::ReadSettings();
            settings.removeAll(QStringLiteral("IsDockedUIMode:true"));
            mainwintest::WriteSettings(settings);
        }
        window = std::make_unique<CMOXDocWindow>();
        // As wide as the client opens on the screen of the display the
        // walk used (1280 pixels): the toolbar shows its address field.
        if (!docked) MOXShowTopLevelModeMainWindow(*window);
        CMOXSourceView* opened = mainwintest::LogInWithSourceViewAt(*window, "Demo");
        if (!opened) return;
        window->resize(1200, window->height());
        if (!Activate(opened)) return;
        view = opened;
    }

    // The window made active as a click on it makes it.
    static bool Activate(QWidget* widget) {
        widget->activateWindow();
        return QTest::qWaitForWindowActive(widget);
    }

    // The pane selected and focused as the user's click leaves it: Demo in
    // the repository tree, or a.txt in the file list.
    bool Select(const QString& pane) {
        if (pane == "file list") return mainwintest::SelectFile(*view, "a.txt");
        view->SetFocusToRepo();
        return QTest::qWaitFor([&] { return view->RepoTreeHasFocus(); }, 5000);
    }

    // The link the address field shows for the pane's selection.
    QString Link(const QString& pane) const {
        return QStringLiteral("tmox://127.0.0.1:%1//Demo//Demo/%2")
            .arg(server.port())
            .arg(pane == "file list" ? QStringLiteral("a.txt") : QString());
    }

    // The address fields of the main window's own toolbar.
    QStringList MenuWindowAddresses() const {
        QStringList texts;
        for (MOXQMacAddressLineEdit* field : window->findChildren<MOXQMacAddressLineEdit*>())
            if (field->window() == window.get()) texts << field->text();
        return texts;
    }
    // The one shown, once the toolbar has laid out its new width.
    MOXQMacAddressLineEdit* MenuWindowAddressField() const {
        MOXQMacAddressLineEdit* shown = nullptr;
        const auto find = [&] {
            for (MOXQMacAddressLineEdit* field : window->findChildren<MOXQMacAddressLineEdit*>())
                if (field->window() == window.get() && field->isVisible()) shown = field;
            return shown != nullptr;
        };
        return QTest::qWaitFor(find, 5000) ? shown : nullptr;
    }

    // The menu bar's menu of the title opened with a click and closed with
    // Escape. The offscreen platform makes the menu itself the active window
    // and leaves it so once hidden; an X display keeps the window of the menu
    // bar active, which then holds the keyboard in the menu bar: the
    // window is made active again, as there.
    bool OpenAndEscapeMenu(const QString& title) {
        QMenuBar* bar = window->menuBar();
        QAction* menu = nullptr;
        for (QAction* entry : bar->actions())
            if (entry->text() == title) menu = entry;
        if (!menu) return false;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu).center());
        if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000)) return false;
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000)) return false;
        // The platform's activation changes for the menu are taken first.
        QCoreApplication::processEvents();
        if (QApplication::activeWindow() != window.get()) QApplication::setActiveWindow(window.get());
        QCoreApplication::processEvents();
        return QApplication::activeWindow() == window.get() && QApplication::focusWidget() == bar;
    }

    // What Get (from the command, then from its key in the window that has
    // the keyboard) and History open: the dialogs' classes, the Get
    // dialog's files, and any message box.
    QStringList RunGetAndHistory() {
        QStringList seen;
        mainwintest::ModalAnswerer dialogs([&](QDialog* dialog) {
            seen << QString::fromUtf8(dialog->metaObject()->className());
            if (auto* get = qobject_cast<CMOXGetFilesDlg*>(dialog)) seen.last() += " " + get->m_editFiles->text();
            dialog->reject();
        });
        CMOXActions& actions = window->GetActions();
        // Each after the window that had the keyboard has it back, as an X
        // display gives it back when a dialog closes (the offscreen platform
        // leaves none active).
        QWidget* active = QApplication::activeWindow();
        const auto run = [&](const std::function<void()>& command) {
            if (QApplication::activeWindow() != active) QApplication::setActiveWindow(active);
            command();
        };
        run([] {
            QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
            QTest::keyClick(keys, Qt::Key_G, Qt::ControlModifier);
        });
        run([&] { actions.actionGet->m_pMenuAction->trigger(); });
        run([&] { actions.actionHistory->m_pMenuAction->trigger(); });
        for (const QString& message : dialogs.messages()) seen << "box: " + message;
        return seen;
    }
};

QString FilesShown(const QString& pane) { return pane == "file list" ? "Demo/a.txt" : "Demo"; }

}  // namespace

class CMOXDocWindowCommandFocusTest : public QObject {
    Q_OBJECT

private slots:
    // The Users command opens its window as the program's start registers it.
    void init() { CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_UserListWindow, &CMOXUserView::Make); }
    void cleanup() { CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_UserListWindow, {}); }

    // The click goes where no command runs; the commands stay on the pane
    // the user selected, and act on it.
    void theCommandsStayOnThePaneTheUserSees_data() {
        QTest::addColumn<bool>("docked");
        QTest::addColumn<QString>("click");
        QTest::addColumn<QString>("pane");
        for (const char* pane : {"repository tree", "file list"}) {
            QTest::newRow(qPrintable(QString("docked, a menu closed with Escape, %1").arg(pane)))
                << true << "a menu closed with Escape" << pane;
            for (const char* click : {"a menu closed with Escape", "the status bar", "the address field"})
                QTest::newRow(qPrintable(QString("top-level, %1 of the window of the menus, %2").arg(click, pane)))
                    << false << click << pane;
        }
    }
    void theCommandsStayOnThePaneTheUserSees() {
        QFETCH(bool, docked);
        QFETCH(QString, click);
        QFETCH(QString, pane);
        Session session(docked);
        QVERIFY(session.view);
        QVERIFY(session.Select(pane));
        CMOXActions& actions = session.window->GetActions();
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionGet->isEnabled(), 5000);
        QTRY_VERIFY(session.MenuWindowAddresses().contains(session.Link(pane)));

        // Top-level, the click makes the window of the menus active first.
        if (!docked) QVERIFY(Session::Activate(session.window.get()));
        if (click == "a menu closed with Escape") {
            QVERIFY(session.OpenAndEscapeMenu(QStringLiteral("&Repository")));
        } else if (click == "the status bar") {
            QTest::mouseClick(session.window->statusBar(), Qt::LeftButton);
        } else {
            MOXQMacAddressLineEdit* field = session.MenuWindowAddressField();
            QVERIFY(field && field->TextField());
            QTest::mouseClick(field->TextField(), Qt::LeftButton);
            QTRY_VERIFY(field->TextField()->hasFocus());
        }
        QCoreApplication::processEvents();

        QVERIFY(actions.actionGet->m_pToolbarAction->isEnabled());
        QVERIFY(actions.actionHistory->m_pToolbarAction->isEnabled());
        QVERIFY2(session.MenuWindowAddresses().contains(session.Link(pane)),
                 qPrintable(session.MenuWindowAddresses().join("|")));
        const QString get = "CMOXGetFilesDlg " + FilesShown(pane);
        QCOMPARE(session.RunGetAndHistory(), (QStringList{get, get, "CMOXHistoryDlg"}));
    }

    // Edit > Select All and Select None, the keys resting where the click
    // left them (with the menus, or in the window of the menus), act on the
    // file list the user selected a file in, in either window mode.
    void selectAllAndNoneActOnTheFileList_data() {
        QTest::addColumn<bool>("docked");
        QTest::addColumn<QString>("click");
        QTest::newRow("docked, a menu closed with Escape") << true << "a menu closed with Escape";
        QTest::newRow("top-level, a menu closed with Escape") << false << "a menu closed with Escape";
        QTest::newRow("top-level, the status bar") << false << "the status bar";
    }
    void selectAllAndNoneActOnTheFileList() {
        QFETCH(bool, docked);
        QFETCH(QString, click);
        Session session(docked, {"file Demo/b.txt text 1 0 beta"});
        QVERIFY(session.view);
        QVERIFY(mainwintest::SelectFile(*session.view, "a.txt"));
        CMOXActions& actions = session.window->GetActions();
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionSelectAll->isEnabled(), 5000);
        if (!docked) QVERIFY(Session::Activate(session.window.get()));
        if (click == "a menu closed with Escape")
            QVERIFY(session.OpenAndEscapeMenu(QStringLiteral("&Edit")));
        else
            QTest::mouseClick(session.window->statusBar(), Qt::LeftButton);
        QCoreApplication::processEvents();

        QVERIFY(actions.actionSelectAll->m_pMenuAction->isEnabled());
        actions.actionSelectAll->m_pMenuAction->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(session.view->GetNumberSelectedFiles(), 2, 5000);
        QVERIFY(actions.actionSelectNone->m_pMenuAction->isEnabled());
        actions.actionSelectNone->m_pMenuAction->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(session.view->GetNumberSelectedFiles(), 0, 5000);
    }

    // The window's arrangement changes under the user's selected file; the
    // commands stay on it.
    void aModeSwitchOrArrangementKeepsTheCommands_data() {
        QTest::addColumn<bool>("docked");
        QTest::addColumn<QString>("change");
        QTest::newRow("docked to top-level") << true << "docked to top-level";
        QTest::newRow("top-level to docked, from the window of the menus") << false << "top-level to docked";
        QTest::newRow("Tile with the window maximized") << true << "Tile";
        QTest::newRow("Cascade with the window maximized") << true << "Cascade";
        QTest::newRow("the Information pane floated and docked again") << true << "Information pane";
        QTest::newRow("the Information pane floated and docked by its float button")
            << true << "Information pane, float button";
    }
    void aModeSwitchOrArrangementKeepsTheCommands() {
        QFETCH(bool, docked);
        QFETCH(QString, change);
        Session session(docked);
        QVERIFY(session.view);
        const QString pane = QStringLiteral("file list");
        QVERIFY(session.Select(pane));
        CMOXDocWindow& window = *session.window;
        CMOXActions& actions = window.GetActions();
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionGet->isEnabled(), 5000);
        if (change == "docked to top-level") {
            actions.actionViewSemiSDI->trigger();
            QVERIFY(!window.IsDockedUIMode());
        } else if (change == "top-level to docked") {
            // Chosen from the View menu of the window of the menus.
            QVERIFY(Session::Activate(&window));
            actions.actionViewMDI->trigger();
            QVERIFY(window.IsDockedUIMode());
        } else if (change == "Tile" || change == "Cascade") {
            QMdiSubWindow* sub = window.GetMDIArea()->activeSubWindow();
            QVERIFY(sub && sub->widget() == session.view);
            sub->showMaximized();
            QTRY_VERIFY(sub->isMaximized());
            QTRY_VERIFY(session.view->FileContainerHasFocus());
            (change == "Tile" ? actions.actionWindowTile : actions.actionWindowCascade)->trigger();
            QTRY_VERIFY(!sub->isMaximized());
        } else if (change == "Information pane, float button") {
            // Its float button, pressed twice, as on an X display without a
            // window manager: the floating pane never counts as active, the
            // main window does throughout, and once the floating window is
            // gone the platform hands the focus to no window at all.
            auto* dock = window.findChild<QDockWidget*>();
            QVERIFY(dock && !dock->isFloating());
            auto* button = dock->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_floatbutton"));
            QVERIFY(button && button->isVisible());
            button->click();
            QTRY_VERIFY(dock->isFloating());
            QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&window));
            if (button->isVisible())
                button->click();
            else
                dock->setFloating(false);
            QVERIFY(!dock->isFloating());
            QApplication::setActiveWindow(nullptr);
        } else {
            // The user drags the pane out (its own window takes the
            // activation and the keys) and back in.
            auto* dock = window.findChild<QDockWidget*>();
            QVERIFY(dock && !dock->isFloating());
            dock->setFloating(true);
            // A floating pane counts as active with its main window: the
            // application's active window tells.
            dock->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(dock));
            QVERIFY(!actions.actionGet->isEnabled());
            dock->setFloating(false);
            // The platform tells of the floating window's going.
            QTRY_VERIFY(QApplication::activeWindow() != dock);
        }
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionGet->m_pToolbarAction->isEnabled(), 5000);
        QTRY_VERIFY2(session.view->FileContainerHasFocus(),
                     qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                            : "no focus"));
        QTRY_VERIFY2(session.MenuWindowAddresses().contains(session.Link(pane)),
                     qPrintable(session.MenuWindowAddresses().join("|")));
        const QString get = "CMOXGetFilesDlg " + FilesShown(pane);
        QCOMPARE(session.RunGetAndHistory(), (QStringList{get, get, "CMOXHistoryDlg"}));
    }

    // The only source view comes back under the user's chosen file: brought
    // forward by View > Existing Source Tree, the window the user works in
    // again once the Users window closes, docked for the first time after
    // a start in the top-level mode. The commands stay on the file and the
    // address field names it.
    void theCommandsStayWhenTheViewComesBack_data() {
        QTest::addColumn<bool>("docked");
        QTest::addColumn<QString>("change");
        for (bool docked : {true, false}) {
            const char* mode = docked ? "docked" : "top-level";
            QTest::newRow(qPrintable(QString("%1, View > Existing Source Tree").arg(mode)))
                << docked << "Existing Source Tree";
            QTest::newRow(qPrintable(QString("%1, Users closed from the Window menu").arg(mode)))
                << docked << "Users, Window > Close";
        }
        QTest::newRow("docked, Users closed by its close button") << true << "Users, its close button";
        QTest::newRow("docked, View > Existing Source Tree, the view maximized")
            << true << "maximized, Existing Source Tree";
        QTest::newRow("top-level start, docked for the first time") << false << "docked";
    }
    void theCommandsStayWhenTheViewComesBack() {
        QFETCH(bool, docked);
        QFETCH(QString, change);
        Session session(docked, {}, true);
        QVERIFY(session.view);
        CMOXDocWindow& window = *session.window;
        QCOMPARE(window.GetWindowList(), QList<QWidget*>{session.view});
        CMOXActions& actions = window.GetActions();
        if (change.startsWith("maximized, ")) {
            session.view->GetGeometryWidget()->showMaximized();
            QTRY_VERIFY(session.view->GetGeometryWidget()->isMaximized());
            change = change.mid(11);
        }
        const QString pane = QStringLiteral("file list");
        QVERIFY(session.Select(pane));
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionGet->m_pToolbarAction->isEnabled(), 5000);
        if (change == "Existing Source Tree") {
            actions.actionViewExistingSourceTree->m_pMenuAction->trigger();
            QCOMPARE(window.GetWindowList(), QList<QWidget*>{session.view});
        } else if (change == "docked") {
            QVERIFY(Session::Activate(&window));
            actions.actionViewMDI->trigger();
            QVERIFY(window.IsDockedUIMode());
        } else {
            actions.actionUsers->m_pMenuAction->trigger();
            CVRMDIWindow* users = window.GetUserView();
            QVERIFY(users);
            // The users window has the keyboard: the view's commands go.
            if (!docked) QVERIFY(Session::Activate(users));
            QTRY_VERIFY(!actions.actionGet->isEnabled());
            if (change == "Users, its close button")
                users->GetGeometryWidget()->close();
            else
                actions.actionWindowClose->trigger();
            mainwintest::DeleteClosedWindows();
            QCOMPARE(window.GetWindowList(), QList<QWidget*>{session.view});
            // Top-level, no window is active once it closes: the user
            // makes the view's window active.
            if (!docked) QVERIFY(Session::Activate(session.view));
        }
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionGet->m_pToolbarAction->isEnabled(), 5000);
        QTRY_VERIFY2(session.view->FileContainerHasFocus(),
                     qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                            : "no focus"));
        QTRY_VERIFY2(session.MenuWindowAddresses().contains(session.Link(pane)),
                     qPrintable(session.MenuWindowAddresses().join("|")));
        const QString get = "CMOXGetFilesDlg " + FilesShown(pane);
        QCOMPARE(session.RunGetAndHistory(), (QStringList{get, get, "CMOXHistoryDlg"}));
    }

    // Top-level: from the view to the window of the menus, then to the
    // Information window, or the view closed from the Window menu. The view
    // lost the focus to another window than the menus, or is gone: its
    // commands go and the address field empties, as when the view loses the
    // focus to that window directly.
    void leavingTheMenusForAnotherWindowWithdrawsTheViewsCommands_data() {
        QTest::addColumn<QString>("then");
        QTest::newRow("the Information window") << "the Information window";
        QTest::newRow("Window > Close") << "Window > Close";
    }
    void leavingTheMenusForAnotherWindowWithdrawsTheViewsCommands() {
        QFETCH(QString, then);
        Session session(false);
        QVERIFY(session.view);
        QVERIFY(session.Select(QStringLiteral("file list")));
        CMOXDocWindow& window = *session.window;
        CMOXActions& actions = window.GetActions();
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionGet->isEnabled(), 5000);
        QVERIFY(Session::Activate(&window));
        QCoreApplication::processEvents();
        QVERIFY(actions.actionGet->isEnabled());
        if (then == "the Information window") {
            CMOXDockWidget* information = window.GetInformationWindow();
            QVERIFY(information && information->isVisible() && information->isWindow());
            QVERIFY(Session::Activate(information));
        } else {
            QPointer<CMOXSourceView> view = session.view;
            actions.actionWindowClose->trigger();
            QTRY_VERIFY(!view || view->WasClosed());
            QVERIFY(!window.GetWindowList().contains(view.data()));
        }
        QTRY_VERIFY(!actions.actionGet->isEnabled());
        QVERIFY(!actions.actionHistory->isEnabled());
        QTRY_COMPARE(session.MenuWindowAddresses(), QStringList{QString()});
        if (then == "Window > Close") {
            // The closed window goes while the main window, whose models it
            // shows, is still there (as in the client's event loop).
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return;
        }
        // Back in the view, its commands come back.
        QVERIFY(Session::Activate(session.view));
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionGet->isEnabled(), 5000);
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowCommandFocusTest)
#include "CMOXDocWindowCommandFocus_test.moc"
