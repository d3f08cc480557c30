// The main window's source views through the devserver: one opened on the
// default branch, registered and found as the active view, the selection
// queries with and without it, a link handed to it, the default branch
// text split, drops of the view's repositories (refused, or to the move
// dialog) and of local files.
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QMenu>
#include <QCheckBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>
#include <cstdlib>
#include <QtTest>
#include <memory>

#include "gui/models/CMOXSourceFileListView.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/browse/CMOXBranchTreeView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/dialogs/CMOXGraphicOptionPrompt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/operations/CMOXAddFilesDlg.h"
#include "gui/operations/CMOXCreateShareDlg.h"
#include "gui/operations/CMOXMoveDlg.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/qt/DragPayloads.h"
#include "support/qt/EventLoopPoll.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

// The main window with the view maximized in it, a file selected and the
// details pane shown, in details and then in thumbnails.
void SavePictures(CMOXDocWindow& window, CMOXSourceView& view, const char* folder) {
    window.resize(1200, 760);
    window.show();
    view.GetGeometryWidget()->showMaximized();
    view.ShowFileDetailPane();
    // The list fills from the server after the view opens, so the rows are waited for: index(0, 0)
    // of an empty model is invalid and would select nothing. On a timeout the macro marks the test
    // failed and returns from this helper, while the calling test goes on.
    QTRY_VERIFY_WITH_TIMEOUT(view.m_pFileListView->GetDetailsView()->model()->rowCount() > 0, 20000);
    view.m_pFileListView->GetDetailsView()->setCurrentIndex(view.m_pFileListView->GetDetailsView()->model()->index(0, 0));
    // Drawn once shown and once what the changes left for the event loop ran.
    if (!QTest::qWaitForWindowExposed(&window) || !tmoxqtest::AfterQueuedWork()) return;
    window.grab().save(QString::fromUtf8(folder) + QStringLiteral("/SourceViewDetails.png"));
    view.SetThumbnailsView(true);
    if (!tmoxqtest::AfterQueuedWork()) return;
    window.grab().save(QString::fromUtf8(folder) + QStringLiteral("/SourceViewThumbnails.png"));
    // Back to details, because the test that asked for the pictures goes on using this view and
    // its file list.
    view.SetThumbnailsView(false);
}

// The drag of one repository row of the view's tree, as the tree makes it.
QMimeData* RepositoryDrag(CMOXSourceView& view, const char* name) {
    // The search starts at the first top-level row and goes down into the children. It compares
    // the row's own text, so the name is "src" and not the path "Demo/src". One hit is asked for:
    // of two rows with the same text the first is taken.
    QAbstractItemModel* model = view.m_pRepoTreeView->model();
    const QModelIndexList found =
        model->match(model->index(0, 0), Qt::DisplayRole, QString::fromUtf8(name), 1,
                     Qt::MatchExactly | Qt::MatchRecursive);
    // The caller owns the returned data. A null means that no row had that name, which callers
    // check before they drop it.
    return found.isEmpty() ? nullptr : model->mimeData(found);
}

// Logs the window in and tells whether that worked. The answerer is a named local so that it lives
// for the whole of InitAfterShow and is gone on return; tests that watch for messages make their
// own afterwards, which then doesn't count what the login showed.
bool AfterShow(CMOXDocWindow& window) {
    mainwintest::ModalAnswerer login;
    return window.InitAfterShow();
}

}  // namespace

// Qt Test runs each private slot as a test of its own. The class has no fields: the server, the
// saved settings and the main window are locals of the test that needs them, so no test relies on
// one that ran before it.
class CMOXDocWindowSourceViewsTest : public QObject {
    Q_OBJECT

private slots:
    // A slash at the very end is not a place to split and stays with the branch: "Main/Dev/" gives
    // "Main" and "Dev/", and "Main/", which has no other slash, gives an empty mainline and
    // "Main/". Of several slashes the last one counts, so "A/B/C" gives "A/B" and "C". A closing
    // backslash is kept in the branch as well.
    void theDefaultBranchSplitsAtItsLastSlash() {
        const struct {
            const char* value;
            const char* mainline;
            const char* branch;
        } rows[] = {
            {"Main/Dev", "Main", "Dev"}, {"Main", "", "Main"},          {"Main/Dev/", "Main", "Dev/"},
            {"Main/", "", "Main/"},      {"A/B/C", "A/B", "C"},         {"Main/Dev\\", "Main", "Dev\\"},
        };
        for (const auto& row : rows) {
            // New strings for each row, so that a mainline left over from the row before can't
            // stand in for one that should have been set empty.
            CZQString mainline, branch;
            CMOXDocWindow::SplitDefaultBranch(row.value, mainline, branch);
            QCOMPARE(ToQString(mainline), QString::fromUtf8(row.mainline));
            QCOMPARE(ToQString(branch), QString::fromUtf8(row.branch));
        }
    }

    // The window is neither shown nor logged in, so no server is needed. Callers may ask these
    // questions with no view open and must get a plain "nothing" back.
    void theQueriesAnswerTheirDefaultsWithoutASourceView() {
        CMOXDocWindow window;
        QVERIFY(!window.GetActiveSourceViewWindow());
        // This value is the answer for "no branch". The test that opens a view on a default branch
        // checks that the ID is then a different one.
        QCOMPARE(window.GetCurrentChosenBranchID(), 0xFFFFFFFFu);
        QCOMPARE(window.GetCurrentChosenBranchType(), int16_t(1));
        QVERIFY(window.GetCurrentChosenBranch().IsEmpty());
        QVERIFY(!window.GetCurrentChosenRepo());
        QVERIFY(!window.GetAllSelected());
        QVERIFY(!window.Get1SelectedFile(true));
        QCOMPARE(window.GetNumberSelectedFiles(), 0);
        QCOMPARE(window.GetNumberSelectedRepos(), 0);
    }

    // "&New Source Tree" opens a source view each time it is chosen.
    void theNewSourceTreeCommandOpensASourceView() {
        // The server is declared before the window, here and in the tests below, so that it is
        // destroyed after it and still runs while the window shuts down.
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "repo Demo/src"}), server.error().c_str());
        // The port is known once the server has started, and the settings must be in place before
        // the window logs in. With no windows reopened, the source views counted below are those
        // the test opened itself.
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(AfterShow(window));
        QVERIFY(window.IsLoggedIn());
        // The handler does nothing with a dialog; the answerer is here for its list of messages,
        // which has to be empty at the end.
        mainwintest::ModalAnswerer answers([](QDialog*) {});
        QVERIFY(!window.GetAnySourceView());
        QVERIFY(window.GetActions().actionViewSourceTree);
        window.GetActions().actionViewSourceTree->trigger();
        QVERIFY(window.GetAnySourceView());
        // Two windows after the second trigger show that the command made a new view and did not
        // just bring the first one forward.
        window.GetActions().actionViewSourceTree->trigger();
        QCOMPARE(window.GetWindowList().size(), 2);
        QVERIFY(answers.messages().isEmpty());
    }

    // Top-level mode: a second source view closed, waiting for its
    // deferred delete, when the main window goes (no event loop ran in
    // between): it goes with the main window, before the models it shows.
    void aClosedTopLevelViewGoesWithTheMainWindow() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "repo Demo/src"}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        // The entry is taken out of the settings that SaveServer has just written, so this must
        // follow it and come before the window is made. removeAll matches whole entries and does
        // nothing if there is none, which is why the mode is checked again after the login.
        QStringList settings = mainwintest::ReadSettings();
        settings.removeAll(QStringLiteral("IsDockedUIMode:true"));
        mainwintest::WriteSettings(settings);
        // Held by pointer, because the test has to destroy the window at a chosen point and look
        // at what is left.
        auto window = std::make_unique<CMOXDocWindow>();
        QVERIFY(AfterShow(*window));
        QVERIFY(!window->IsDockedUIMode());
        mainwintest::ModalAnswerer answers([](QDialog*) {});
        CMOXActions& a = window->GetActions();
        a.actionViewSourceTree->trigger();
        // A QPointer turns null when its object is destroyed, so the test can ask after the views
        // without touching freed memory.
        QPointer<CVRMDIWindow> first = window->GetAnySourceView();
        a.actionViewSourceTree->trigger();
        QPointer<CVRMDIWindow> second;
        // The list holds both views in no order the test relies on; the one that isn't the first
        // is the second.
        for (QWidget* shown : window->GetWindowList())
            if (shown != first.data()) second = qobject_cast<CVRMDIWindow*>(shown);
        QVERIFY(first && second);
        // Window > Close acts on the active window, so the wait makes sure that the second view is
        // the one it closes.
        second->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(second));
        a.actionWindowClose->trigger();
        // Closed, yet still in memory: this is the state the test is about. Nothing from here to
        // the reset may run the event loop, or the deferred delete would be carried out and the
        // main window would have no closed view left to take with it.
        QVERIFY(second && second->WasClosed());
        // Both pointers must be null straight after this, with no event loop run in between: the
        // open view and the closed one are destroyed as part of the main window's own destruction.
        window.reset();
        QVERIFY(!first);
        QVERIFY(!second);
        // Runs the deferred deletes that are still queued, so that one left behind for a view
        // already gone would do its harm inside this test and not in a later one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(answers.messages().isEmpty());
    }

    // Window > Minimize, then Close All: the next New Source Tree opens a
    // window the user can see, not one the size of the minimized one's
    // title bar.
    void aNewSourceTreeAfterAMinimizedOneIsNotMinimized() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "repo Demo/src"}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(AfterShow(window));
        mainwintest::ModalAnswerer answers([](QDialog*) {});
        window.show();
        CMOXActions& a = window.GetActions();
        a.actionViewSourceTree->trigger();
        QVERIFY(window.GetAnySourceView());
        // Taken before the window is minimized, as the measure for the new window below. The
        // geometry widget is the frame around the view, and it is the frame that gets minimized,
        // not the view inside it.
        const QSize shown = window.GetAnySourceView()->GetGeometryWidget()->size();
        a.actionWindowMinimize->trigger();
        QVERIFY(window.GetAnySourceView()->GetGeometryWidget()->isMinimized());
        a.actionWindowCloseAll->trigger();
        // The closed windows may leave the list only when the event loop runs, so this waits.
        // Opening the next view earlier could make GetAnySourceView return the old one.
        QTRY_COMPARE(window.GetWindowList().size(), 0);
        a.actionViewSourceTree->trigger();
        CVRMDIWindow* view = window.GetAnySourceView();
        QVERIFY(view);
        const QWidget* frame = view->GetGeometryWidget();
        QVERIFY(!frame->isMinimized());
        QVERIFY(view->isVisible());
        // Its lists, not only a title bar: the closed window's layout kept
        // the size it had when shown.
        QVERIFY2(frame->height() >= shown.height() - 20 && frame->width() >= shown.width() - 20,
                 qPrintable(QString("%1x%2").arg(frame->width()).arg(frame->height())));
        QVERIFY(answers.messages().isEmpty());
    }

    // The status bar counts the files of the active view's list once the
    // list has come (after the repository was selected), and follows the
    // view that is activated.
    void theStatusBarCountsTheListThatCame() {
        tmoxtest::DevServer server;
        // Two files in Demo/src and one in Demo, so that the text in the status bar tells which
        // repository's list was counted.
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/src/a.c text 1 0 a", "--line",
                                                   "file Demo/src/b.c text 1 0 b", "--line",
                                                   "file Demo/readme.txt text 1 0 r"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        // Gathers the text of every label in the bar, so the test doesn't depend on which label
        // holds the count. The waits below call it anew on each try and so see the labels as they
        // are then.
        const auto texts = [&] {
            QStringList all;
            for (QLabel* label : window.statusBar()->findChildren<QLabel*>()) all << label->text();
            return all;
        };
        // a.c and b.c make "2 files". Demo itself has just readme.txt, which gives the singular "1
        // file" further down: files of repositories below it are not counted.
        QTRY_VERIFY2(texts().contains(QStringLiteral(" 0 selected files (0K), 2 files total (1K)")),
                     qPrintable(texts().join("|")));
        // A second view on Demo: while it is active the bar shows its list,
        // and the first view's again once that is activated.
        auto* second = qobject_cast<CMOXSourceView*>(window.ViewMOXSource(false, false));
        QVERIFY(second && second != view);
        second->SetDefaultRepositorySelection(CZQString("Demo"), true);
        // The second view must have reached Demo before the windows are switched, or the bar could
        // still be showing a count from before the change.
        QTRY_COMPARE(ToQString(second->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo"));
        auto* firstFrame = qobject_cast<QMdiSubWindow*>(view->GetGeometryWidget());
        auto* secondFrame = qobject_cast<QMdiSubWindow*>(second->GetGeometryWidget());
        QVERIFY(firstFrame && secondFrame);
        window.GetMDIArea()->setActiveSubWindow(secondFrame);
        QTRY_VERIFY2(texts().contains(QStringLiteral(" 0 selected files (0K), 1 file total (1K)")),
                     qPrintable(texts().join("|")));
        // No repository is selected again here, so the count has to come back from the list the
        // first view already holds.
        window.GetMDIArea()->setActiveSubWindow(firstFrame);
        QTRY_VERIFY2(texts().contains(QStringLiteral(" 0 selected files (0K), 2 files total (1K)")),
                     qPrintable(texts().join("|")));
    }

    // Thumbnails turned on in Server Options and chosen in the View menu,
    // then turned off in Server Options: the view goes back to details and
    // the menu's check mark moves with it.
    void thumbnailsTurnedOffOnTheServerMoveTheCheckMarkToDetails() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "repo Demo/src", "--line", "mainlineoptions Demo"}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        CMOXActions& a = window.GetActions();
        // Opens Server Options, sets the check box and presses OK. The handler leaves quietly if
        // it can't find the box or the button, so "set" records that it got that far; without it a
        // dialog that never opened would pass as a change made.
        const auto serverThumbnails = [&a](bool on) {
            bool set = false;
            mainwintest::ModalAnswerer answers([on, &set](QDialog* dialog) {
                auto* thumbnails = dialog->findChild<QCheckBox*>(QStringLiteral("m_checkUseThumbnails"));
                auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("m_buttonOK"));
                if (!thumbnails || !ok) return;
                thumbnails->setChecked(on);
                set = true;
                ok->click();
            });
            a.actionServerOptions->m_pMenuAction->trigger();
            return set && answers.messages().isEmpty();
        };
        QVERIFY(serverThumbnails(true));
        // The user comes back to the view's window.
        auto* frame = qobject_cast<QMdiSubWindow*>(view->GetGeometryWidget());
        QVERIFY(frame);
        // Activating a window that is already active changes nothing. Clearing the active window
        // first makes the next line a real activation, on which the commands are brought up to
        // date with the new server option.
        window.GetMDIArea()->setActiveSubWindow(nullptr);
        window.GetMDIArea()->setActiveSubWindow(frame);
        QTRY_VERIFY(a.actionViewSourceThumbs->isEnabled());
        a.actionViewSourceThumbs->trigger();
        QVERIFY(view->IsThumbnailsPageShown());
        QVERIFY(a.actionViewSourceThumbs->isChecked() && !a.actionViewSourceDetails->isChecked());
        QVERIFY(serverThumbnails(false));
        // Checked at once and without activating the window again: turning the option off has to
        // reach the open view and the menu by itself.
        QVERIFY(!view->IsThumbnailsPageShown());
        QVERIFY(a.actionViewSourceDetails->isChecked());
        QVERIFY(!a.actionViewSourceThumbs->isChecked());
    }

    // A second source view opened while the first is maximized comes up
    // maximized too, laid out over the whole area like the first.
    void aSecondViewWhileTheFirstIsMaximized() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "repo Demo/src"}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(AfterShow(window));
        window.resize(1200, 760);
        window.show();
        mainwintest::ModalAnswerer answers([](QDialog*) {});
        window.GetActions().actionViewSourceTree->trigger();
        auto* first = dynamic_cast<CMOXSourceView*>(window.GetAnySourceView());
        QVERIFY(first);
        // The second view can take this state over only if the first is maximized before the
        // command is triggered.
        first->GetGeometryWidget()->showMaximized();
        // Maximized, the view covers the area (wait for its layout).
        QWidget* area = first->GetGeometryWidget()->parentWidget();
        QVERIFY(area);
        QTRY_COMPARE_WITH_TIMEOUT(first->size(), area->size(), 20000);
        // Pictures are saved only when this variable names a folder; an ordinary run skips them.
        if (const char* folder = ::getenv("TMOX_SCREENSHOT_DIR"))
            window.grab().save(QString::fromUtf8(folder) + QStringLiteral("/FirstSourceViewMaximized.png"));
        // Read after the wait above, when the first view has its final layout, since these sizes
        // are what the second view is measured against.
        const QSize tree = first->m_pRepoTreeView->size(), files = first->m_pFileListView->size();
        window.GetActions().actionViewSourceTree->trigger();
        auto* second = window.GetActiveSourceViewWindow();
        QVERIFY(second && second != first);
        QTRY_VERIFY(second->GetGeometryWidget()->isMaximized());
        QTRY_COMPARE_WITH_TIMEOUT(second->size(), area->size(), 20000);
        // A view can cover the whole area while its inner panes still have the sizes from before
        // the layout, so the tree and the file list are compared as well.
        QTRY_COMPARE(second->m_pRepoTreeView->size(), tree);
        QTRY_COMPARE(second->m_pFileListView->size(), files);
        if (const char* folder = ::getenv("TMOX_SCREENSHOT_DIR"))
            window.grab().save(QString::fromUtf8(folder) + QStringLiteral("/SecondSourceViewMaximized.png"));
        QVERIFY(answers.messages().isEmpty());
    }

    // One window and one view serve the whole test, and the steps build on each other: the
    // selected repository, the signal counts and the list of messages carry over from one part to
    // the next, so moving a part changes what the later ones must expect.
    void aSourceViewOpensOnTheDefaultBranchAndTakesLinks() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "repo Demo/src", "--line", "repo Demo/doc", "--line",
                                                   "file Demo/src/a.txt text 1 1700000000 alpha", "--line",
                                                   "file Demo/src/main.c text 2 1700000100 int", "--line",
                                                   "file Demo/src/logo.png binary 1 1700000200 PNG"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(AfterShow(window));
        QVERIFY(window.IsLoggedIn());
        // Set after the login and before the view is opened, because the view picks its branch
        // when it opens.
        window.GetSourceViewDefaults().defaultBranch = "Demo";
        QStringList dialogs, addRows;
        bool keepOffered = false;
        // Writes down each dialog that comes up. Move and share dialogs also get source and
        // target, as in "CMOXMoveDlg Demo/doc -> Demo/src", read here while the dialog still
        // exists. The variables it fills are declared before the answerer so that they outlive it.
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            dialogs << QString::fromUtf8(dialog->metaObject()->className());
            if (auto* prompt = qobject_cast<CMOXGraphicOptionPrompt*>(dialog))
                keepOffered = prompt->ui.m_checkAlwaysPerform->isEnabled();
            if (auto* move = qobject_cast<CMOXMoveDlg*>(dialog)) {
                // The tree hands out an object that the caller has to delete, hence the
                // unique_ptr; it is null when nothing is selected, and the text then ends after
                // the arrow.
                std::unique_ptr<CMOXFileListObj> destination(move->m_treeviewDestinationRepo->GetSelectedRepo());
                dialogs.back() += QStringLiteral(" ") + move->m_editFileOrRepo->text() + QStringLiteral(" -> ") +
                                  (destination ? ToQString(destination->m_repositoryPath) : QString());
            }
            if (auto* share = qobject_cast<CMOXCreateShareDlg*>(dialog)) {
                std::unique_ptr<CMOXFileListObj> destination(share->m_ptreeviewDestination->GetSelectedRepo());
                dialogs.back() += QStringLiteral(" ") + share->m_peditSourceRepo->text() + QStringLiteral(" -> ") +
                                  (destination ? ToQString(destination->m_repositoryPath) : QString());
            }
            if (auto* add = qobject_cast<CMOXAddFilesDlg*>(dialog))
                if (QTreeWidgetItem* row = add->m_listSpecificFilesToAdd->topLevelItem(0))
                    addRows << row->text(0) << row->text(1);
        });
        CMOXSourceView* view = window.ViewMOXSource(false, false);
        QVERIFY(view);
        QCOMPARE(window.GetActiveSourceViewWindow(), view);
        QCOMPARE(window.GetAnySourceView(), static_cast<CVRMDIWindow*>(view));
        QCOMPARE(ToQString(window.GetCurrentChosenBranch()), QStringLiteral("Demo"));
        QVERIFY(window.GetCurrentChosenBranchID() != 0xFFFFFFFFu);
        QTRY_COMPARE_WITH_TIMEOUT(view->GetShownPage(), 0, 20000);

        // A link ends in the open view.
        const QString link = QStringLiteral("tmox://127.0.0.1:%1//Demo//Demo/src").arg(server.port());
        window.GotoHyperlinkAddress(CZQStringFromQString(link), true, false, false, false);
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo/src"),
                                  20000);
        // Still one window: the link was followed in the open view and did not open another.
        QCOMPARE(window.GetWindowList().size(), 1);
        QVERIFY(answers.messages().isEmpty());
        if (const char* folder = ::getenv("TMOX_SCREENSHOT_DIR")) SavePictures(window, *view, folder);

        // The three right-click menus, run as a right click runs them: the
        // menu bar's own commands, so enabled as there ("Undo Check Out"
        // disabled until its handler is built).
        const auto shownOnRightClick = [&](QWidget* tree, bool fileList) {
            QStringList shown;
            // The menu runs its own event loop and would hold up the emit below until somebody
            // closed it. The timer, queued beforehand, fires inside that loop, notes the entries
            // and closes the menu. If no menu comes up the list stays empty and the size checks
            // fail.
            QTimer::singleShot(0, [&shown] {
                auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!popup) return;
                for (QAction* entry : popup->actions())
                    if (!entry->isSeparator())
                        shown << entry->text() + (entry->isEnabled() ? QString() : QStringLiteral(" (off)"));
                popup->close();
            });
            // The file list's signal carries a point on the screen, while the trees' signal
            // carries one relative to the widget.
            if (fileList)
                emit view->m_pFileListView->customFileViewContextMenuRequested(tree->mapToGlobal(QPoint(5, 5)));
            else
                emit tree->customContextMenuRequested(QPoint(5, 5));
            return shown;
        };
        const QStringList repoMenu = shownOnRightClick(view->m_pRepoTreeView, false);
        // Built from the command's present state, so the check holds whether or not it is enabled:
        // what matters is that the popup shows the same state as the menu bar.
        const QString setWorkingDir = QStringLiteral("Set &Working Directory...") +
                                      (window.GetActions().actionSetWorkingDir->isEnabled() ? "" : " (off)");
        QVERIFY2(repoMenu.contains(setWorkingDir), qPrintable(repoMenu.join('|')));
        QVERIFY2(repoMenu.contains(QStringLiteral("&Undo Check Out (off)")), qPrintable(repoMenu.join('|')));
        // The counts leave out separators, so adding a command to one of these menus means
        // changing its number here.
        QCOMPARE(repoMenu.size(), 16);
        QCOMPARE(shownOnRightClick(view->m_pBranchTreeView, false).size(), 13);
        const QStringList fileMenu = shownOnRightClick(view->m_pFileListView, true);
        QCOMPARE(fileMenu.size(), 20);
        QVERIFY(fileMenu.contains(QStringLiteral("&Differences...")) ||
                fileMenu.contains(QStringLiteral("&Differences... (off)")));
        // Compares pointers: the popup holds the menu bar's own action and not a copy with the
        // same text.
        QCOMPARE(view->GetFileListMenu()->actions().first(), window.GetActions().actionGet->m_pMenuAction);
        QVERIFY(view->GetStateMenu());

        // "List recursively" is undone on a change of repository when the
        // user asks for it, and kept otherwise.
        for (bool undo : {false, true}) {
            window.GetUserOptions().SetUndoListRecursivelyRepo(undo);
            view->m_checkRecursive->setChecked(true);
            QVERIFY(view->GetController()->IsRecursive());
            // Each round has to be a real change of repository, so the targets differ: from
            // Demo/src to Demo with the option off, where the check mark stays, then from Demo to
            // Demo/doc with it on, where it goes.
            view->SetDefaultRepositorySelection(CZQString(undo ? "Demo/doc" : "Demo"), true);
            QCOMPARE(view->m_checkRecursive->isChecked(), !undo);
            QCOMPARE(view->GetController()->IsRecursive(), !undo);
            view->m_checkRecursive->setChecked(false);
        }
        // The parts below count on Demo/src being selected again, most of all the Add Files dialog
        // at the end.
        view->SetDefaultRepositorySelection(CZQString("Demo/src"), true);

        // Drops of the view's own repositories: refused into themselves or
        // their parents, else handed to the create share dialog or to the
        // move dialog, which get the dragged repository and the target.
        QSignalSpy shares(view, &CMOXSourceView::signalShareDroppedItems);
        QSignalSpy moves(view, &CMOXSourceView::signalMoveDroppedItems);
        // A null message means the drop is accepted and a null dialog means none may open. The
        // messages are matched as parts of the text shown. "src" is refused on Demo/src, which is
        // itself, and on Demo, its parent, while "doc" may go into Demo/src.
        const struct {
            const char* dragged;
            const char* target;
            eDragAndDropSourceOption option;
            const char* message;
            int shares, moves;
            const char* dialog;
        } drops[] = {
            {"src", "Demo/src", kDragAndDropShare, "You cannot move or share a repository into itself.", 0, 0,
             nullptr},
            {"src", "Demo", kDragAndDropMove, "into the repository in which it exists.", 0, 0, nullptr},
            {"doc", "Demo/src", kDragAndDropShare, nullptr, 1, 0, "CMOXCreateShareDlg Demo/doc -> Demo/src"},
            {"doc", "Demo/src", kDragAndDropMove, nullptr, 1, 1, "CMOXMoveDlg Demo/doc -> Demo/src"},
        };
        // From another branch, or files onto their own repository.
        const struct {
            const char* branch;
            uint32_t fileFlags;
            eDragAndDropSourceOption option;
            const char* message;
        } foreign[] = {
            {"Other", CMOXFileListObj::kFlagRepository, kDragAndDropAsk,
             "Unable to move or share the selected repository. A repository can only be moved or shared between "
             "repositories in the same branch."},
            {"Other", 0, kDragAndDropShare,
             "Unable to share the selected files. Files can only be shared between repositories in the same branch."},
            {"Demo", 0, kDragAndDropMove,
             "Unable to move or share the selected files. You cannot move or share files into the repository in "
             "which they exist."},
        };
        // These drags are put together by hand, because the view's tree can offer rows of its own
        // branch only, and two of the cases need a drag that says it comes from "Other".
        for (const auto& row : foreign) {
            window.SetDragAndDropSourceOption(row.option);
            CMOXFileList list;
            auto* repository = new CMOXFileListObj;
            repository->m_repositoryPath = "Demo/src";
            repository->m_flags = CMOXFileListObj::kFlagRepository;
            list.AddMOXFileListObjToList(repository, false, false);
            if (!(row.fileFlags & CMOXFileListObj::kFlagRepository)) {
                auto* file = new CMOXFileListObj;
                file->m_repositoryPath = "Demo/src";
                file->m_name = "a.txt";
                list.AddMOXFileListObjToList(file, false, false);
            }
            QMimeData data;
            data.setData(QStringLiteral("application/tavrinmoxfilelistCZQREQUEST_PROTOCOL_VERSION_clientMOXGUI"),
                         tmoxqtest::FileListDragBytes(list, row.branch));
            CMOXFileListObj target;
            target.m_repositoryPath = "Demo/src";
            // The message list grows through the whole test, so a drop is judged by the one
            // message it adds.
            const int before = answers.messages().size();
            view->slotDroppedData(&data, &target);
            QCOMPARE(answers.messages().size(), before + 1);
            QCOMPARE(answers.messages().back(), QString::fromUtf8(row.message));
        }
        for (const auto& row : drops) {
            window.SetDragAndDropSourceOption(row.option);
            std::unique_ptr<QMimeData> data(RepositoryDrag(*view, row.dragged));
            QVERIFY2(data, row.dragged);
            CMOXFileListObj target;
            target.m_repositoryPath = row.target;
            target.m_flags = CMOXFileListObj::kFlagRepository;
            const int before = answers.messages().size();
            dialogs.clear();
            view->slotDroppedData(data.get(), &target);
            QCOMPARE(answers.messages().size(), before + (row.message ? 1 : 0));
            if (row.message) QVERIFY2(answers.messages().back().contains(row.message), row.message);
            // The first row expects 0 and 0, which also shows that the hand-made drags before this
            // loop sent neither signal.
            QCOMPARE(shares.count(), row.shares);
            QCOMPARE(moves.count(), row.moves);
            QCOMPARE(dialogs, row.dialog ? QStringList{QString::fromUtf8(row.dialog)} : QStringList());
            // However the drop ended, by a refusal or by a dialog, the window must be open to
            // refreshes again afterwards.
            QVERIFY(window.IsRefreshAllowed());
        }
        // Asked, the prompt offers to keep the answer only where the server
        // leaves the option to the user; Cancel changes nothing.
        for (bool required : {false, true}) {
            // Marks the option as laid down by the server or as left to the user; the check box
            // for keeping the answer must be enabled in the second case alone.
            window.GetUserOptions().GetRequiredOptions().Set(CMOXDefaultUserOptions::kDragAndDropAction, required);
            window.SetDragAndDropSourceOption(kDragAndDropAsk);
            std::unique_ptr<QMimeData> data(RepositoryDrag(*view, "doc"));
            QVERIFY(data);
            CMOXFileListObj target;
            target.m_repositoryPath = "Demo/src";
            target.m_flags = CMOXFileListObj::kFlagRepository;
            dialogs.clear();
            // Starts as the opposite of what is expected, so the comparison fails if the handler
            // never saw the prompt and left the variable alone.
            keepOffered = required;
            view->slotDroppedData(data.get(), &target);
            QCOMPARE(dialogs, QStringList{QStringLiteral("CMOXGraphicOptionPrompt")});
            QCOMPARE(keepOffered, !required);
            // Still the totals from the drops above: a cancelled prompt adds neither a share nor a
            // move.
            QCOMPARE(shares.count(), 1);
            QCOMPARE(moves.count(), 1);
            QCOMPARE(window.GetUserOptions().GetDragAndDropSourceViewOption(), kDragAndDropAsk);
        }
        window.GetUserOptions().GetRequiredOptions().Set(CMOXDefaultUserOptions::kDragAndDropAction, false);
        dialogs.clear();

        // Local files dropped on the view open the Add Files dialog into its
        // repository once the drop's timer runs; the metadata file stays out.
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/w/a.txt")),
                       QUrl::fromLocalFile(QStringLiteral("/tmp/w/.MyMOXServerInfo"))});
        CMOXFileListObj target;
        target.m_repositoryPath = "Demo/doc";
        view->slotDroppedData(&files, &target);
        // Looked at before the event loop runs again: the drop itself just stores the paths, and
        // the dialog takes them up later from the timer. Of the two dropped files one is left.
        QCOMPARE(window.GetFilesToBeAdded(), QStringList{QStringLiteral("/tmp/w/a.txt")});
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.size(), 1, 5000);
        QCOMPARE(dialogs.front(), QStringLiteral("CMOXAddFilesDlg"));
        // The local path and the path on the server. The second lies in Demo/src, the repository
        // selected in the view, and not in Demo/doc, the target passed with the drop.
        QCOMPARE(addRows, (QStringList{QStringLiteral("/tmp/w/a.txt"), QStringLiteral("Demo/src/a.txt")}));
        // The dialog ran and closed inside the wait above, so the stored paths must have been used
        // up by now; otherwise they would turn up again with the next drop.
        QVERIFY(window.GetFilesToBeAdded().isEmpty());
    }
};

// The class is declared in a .cpp file, so the code moc writes for its Q_OBJECT has to be included
// here, below the class it refers to.
TMOX_QTEST_CLASS(CMOXDocWindowSourceViewsTest)
#include "CMOXDocWindowSourceViews_test.moc"
