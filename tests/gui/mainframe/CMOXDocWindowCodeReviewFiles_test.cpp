// The main window's Review File, View Code Reviews (of a file) and View
// Unaddressed Comments through the devserver, from the file pane's selection:
// Review File opens the file's window once (the second use
// brings it forward) with the file's latest version and its comments; View
// Unaddressed Comments on a file without any says so and opens nothing,
// and with one opens a window of its own listing it.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXListView.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/panes/differences/CMOXDifferencesPaneText.h"
#include "gui/review/CMOXCodeReviewFilePane.h"
#include "gui/review/CMOXCodeReviewFileWindow.h"
#include "gui/review/CMOXCodeReviewListPane.h"
#include "gui/review/CMOXCodeReviewListWindow.h"
#include "gui/review/CMOXCodeReviewListProxyModels.h"
#include "gui/panes/differences/CMOXCodeReviewTextEdit.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"
#include "support/qt/ModalSteps.h"
#include "gui/framework/document/CVRMDIWindow.h"

namespace {

// Gathers the review file windows still in use. An entry that reports WasClosed is left out even
// while the window list still holds it, so the counts below don't depend on when a closed window
// is destroyed.
QList<CMOXCodeReviewFileWindow*> FileWindows(CMOXDocWindow& window) {
    QList<CMOXCodeReviewFileWindow*> found;
    for (QWidget* open : window.GetWindowList())
        if (auto* file = qobject_cast<CMOXCodeReviewFileWindow*>(open))
            if (!file->WasClosed()) found << file;
    return found;
}

// Counts the rows under the list view's own root index, not those at the top level of the proxy. A
// pane without a proxy gives -1, so a check for 0 rows fails there instead of passing by accident.
int CommentRows(CMOXCodeReviewFilePane* pane) {
    CMOXCodeReviewCommentSortFilterProxyModel* proxy = pane->GetCommentProxy();
    return proxy ? proxy->rowCount(pane->m_listviewComments->rootIndex()) : -1;
}

// With TMOX_TEST_PICTURES set (a folder), the main window as shown, for a look.
void SavePicture(QWidget& window, const char* name) {
    const QByteArray folder = qgetenv("TMOX_TEST_PICTURES");
    if (folder.isEmpty()) return;
    // Pending layout and paint events run first, so the grab shows the window as it has settled.
    QApplication::processEvents();
    window.grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
}

// Whether the main window allowed its automatic refresh each time a
// document window or message box was shown.
class RefreshWhenShown : public QObject {
public:
    // A filter on the application object sees the events of all widgets in its thread, including
    // windows and boxes created after this point. The main window is held by reference and must
    // outlive this object; the test declares it first, so it is destroyed last.
    explicit RefreshWhenShown(CMOXDocWindow& window) : m_window(window) { qApp->installEventFilter(this); }
    ~RefreshWhenShown() override { qApp->removeEventFilter(this); }
    // One entry for each matching Show event, in order. It stays empty when nothing was shown,
    // which a caller has to check separately.
    QStringList seen;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        // The Show event arrives while the command that opened the window is still running, so the
        // entry records the refresh state at that very moment. Asking after the command returned
        // would only tell the state it left behind.
        if (event->type() == QEvent::Show && (qobject_cast<CVRMDIWindow*>(object) || qobject_cast<QMessageBox*>(object)))
            seen << (m_window.IsRefreshAllowed() ? "allowed" : "held");
        // False passes the event on to its target. True would swallow it, and the window would
        // miss its own Show event.
        return false;
    }

private:
    CMOXDocWindow& m_window;
};

}  // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to get the rows
// for the slot of the same name. Each test builds its own server and main window as locals, so
// nothing opened or recorded on a server in one test or row carries over to the next.
class CMOXDocWindowCodeReviewFilesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all the tests. If the resources fail to load, Qt Test skips the test
    // functions instead of letting each fail in its own way.
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    // Review File opens one window for each selected file.
    void reviewFileOpensAWindowPerSelectedFile_data() {
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("one file") << QStringList{"a.txt"};
        QTest::newRow("two files") << QStringList{"a.txt", "b.txt"};
    }
    void reviewFileOpensAWindowPerSelectedFile() {
        QFETCH(QStringList, selected);
        // Declared before the main window and so destroyed after it: the window can still reach
        // its server while it is taken down.
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "repo Demo/src", "--line",
                                                   "file Demo/src/a.txt text 1 0 one\\n", "--line",
                                                   "file Demo/src/b.txt text 1 0 two\\n"}),
                 server.error().c_str());
        // The port is known only once the server has started, and the settings have to be written
        // before the main window is constructed and logged in.
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QVERIFY(mainwintest::SelectFiles(*view, selected));
        // Has to exist before the trigger: a modal box runs its own event loop inside trigger(),
        // and with nobody to answer it the test would hang there.
        mainwintest::ModalAnswerer answers;
        window.GetActions().actionReviewFile->m_pMenuAction->trigger();
        QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("|")));
        QStringList titles;
        for (CMOXCodeReviewFileWindow* open : FileWindows(window)) titles << open->windowTitle();
        // The order of the window list is not part of the check, so the titles are sorted. The
        // expected list is not, so a new row must name its files in alphabetical order.
        titles.sort();
        QStringList expected;
        for (const QString& name : selected) expected << "Review File - " + name;
        QCOMPARE(titles, expected);
    }

    // The file review commands act on the files selected while the file
    // pane has the focus: with the repository tree or the "List recursively"
    // box focused they open nothing. View Code Reviews takes exactly one
    // file.
    void theFileReviewCommandsTakeTheFilePanesSelection_data() {
        // The focus column takes "files" to leave the focus in the file pane, or "repository" or
        // "check box" to move it away. An empty opened list means the command must do nothing at
        // all, since the test accepts no message in any row.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("opened");
        const QStringList a{"a.txt"};
        const QStringList ab{"a.txt", "b.txt"};
        QTest::newRow("review file") << "review" << a << "files" << QStringList{"Review File - a.txt"};
        QTest::newRow("review file, repository tree focused") << "review" << a << "repository" << QStringList();
        QTest::newRow("review file, check box focused") << "review" << a << "check box" << QStringList();
        QTest::newRow("code reviews") << "reviews" << a << "files"
                                      << QStringList{"View Code Reviews - Demo/src/a.txt"};
        QTest::newRow("code reviews, two files") << "reviews" << ab << "files" << QStringList();
        QTest::newRow("code reviews, repository tree focused") << "reviews" << a << "repository" << QStringList();
        QTest::newRow("code reviews, check box focused") << "reviews" << a << "check box" << QStringList();
    }
    void theFileReviewCommandsTakeTheFilePanesSelection() {
        QFETCH(QString, command);
        QFETCH(QStringList, selected);
        QFETCH(QString, focus);
        QFETCH(QStringList, opened);
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "repo Demo/src", "--line",
                                                   "file Demo/src/a.txt text 1 0 one\\n", "--line",
                                                   "file Demo/src/b.txt text 1 0 two\\n"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        // Qt gives the keyboard focus only to widgets of the active window, so this comes before
        // the selection and every focus check.
        QApplication::setActiveWindow(&window);
        QVERIFY(mainwintest::SelectFiles(*view, selected));
        // a.txt in a review, by its record.
        uint32_t fileID = 0;
        {
            CMOXFileList files;
            view->GetActiveSelections(files, false, nullptr, false);
            // The list counts from 1, so the loop runs up to and including GetCount(). With two
            // files selected the name decides which record is taken, whatever their order.
            for (uint32_t i = 1; i <= files.GetCount(); ++i)
                if (ToQString(files.FetchMOXFileListObjAt(i)->m_name) == QStringLiteral("a.txt"))
                    fileID = files.FetchMOXFileListObjAt(i)->m_recordID;
            // Deletes the entries, so no pointer fetched above may be used from here on. Only the
            // record number, a plain copy, leaves the block.
            files.EmptyListAndDeleteContents();
        }
        // Zero is the starting value and means a.txt was not among the selected files. Without
        // this check the review would be given a file that was never found.
        QVERIFY(fileID != 0);
        CMOXCodeReview record;
        record.m_name = "Demo review";
        record.m_authors.AddUInt32(2);
        uint32_t reviewID = 0;
        // The calls return 0 on success and fill in reviewID, which the next call needs. The cast
        // gives both sides of QCOMPARE the same type, which it requires.
        QCOMPARE(window.Comms()->CreateCodeReview("Demo", record, reviewID), uint8_t(0));
        CAdvDynamicArray versions(4);
        versions.AddUInt32(1);
        // Putting a.txt in a review gives View Code Reviews something to open. The rows that
        // expect no window therefore show the effect of the focus or of the second file, not of a
        // missing review.
        QCOMPARE(window.Comms()->AddFileToCodeReview("Demo", reviewID, 0, fileID, "Demo/src", "a.txt", versions),
                 uint8_t(0));
        // The focus moves only after the files are selected and the review is made, so these rows
        // differ from the plain ones in nothing but the focus.
        if (focus == "repository") {
            QVERIFY(view->SetFocusToRepo());
            QTRY_VERIFY(view->RepoTreeHasFocus());
        } else if (focus == "check box") {
            view->m_checkRecursive->setFocus(Qt::OtherFocusReason);
            QTRY_VERIFY(view->m_checkRecursive->hasFocus());
        }
        // Checked both ways: the file pane must have the focus in the "files" rows and must have
        // lost it in the others. The check retries because focus changes can arrive through the
        // event loop.
        QTRY_COMPARE(view->FileContainerHasFocus(), focus == "files");
        // The source view is already in the list, so only windows missing from this snapshot count
        // as opened by the command.
        const QList<QWidget*> before = window.GetWindowList();
        mainwintest::ModalAnswerer answers;
        (command == "review" ? window.GetActions().actionReviewFile : window.GetActions().actionViewCodeReviewsForFile)
            ->m_pMenuAction->trigger();
        QCOMPARE(answers.messages(), QStringList());
        QStringList titles;
        for (QWidget* open : window.GetWindowList())
            if (!before.contains(open)) titles << open->windowTitle();
        QCOMPARE(titles, opened);
    }

    // The three review commands hold the automatic refresh off while they
    // open their window (or say there is nothing to show) and allow it again
    // afterwards.
    void theReviewCommandsHoldTheRefreshOff_data() {
        // Each row fills either opened or messages, so both outcomes are covered: a document
        // window being shown and a message box being shown.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        const QStringList noComments{"The selected file has no unaddressed code review comments."};
        QTest::newRow("review file") << "review" << QStringList{"Review File - a.txt"} << none;
        // No review is made in this test, so View Code Reviews ends in its message box instead of
        // a window.
        QTest::newRow("code reviews") << "reviews" << none
                                      << QStringList{"The selected file does not exist in any code reviews."};
        QTest::newRow("unaddressed comments") << "unaddressed" << none << noComments;
    }
    void theReviewCommandsHoldTheRefreshOff() {
        QFETCH(QString, command);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, messages);
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "repo Demo/src", "--line",
                                                   "file Demo/src/a.txt text 1 0 one\\n"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QApplication::setActiveWindow(&window);
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        QTRY_VERIFY(view->FileContainerHasFocus());
        CMOXActions& actions = window.GetActions();
        // Any command text other than "review" and "reviews" picks View Unaddressed Comments.
        CMOXAction* chosen = command == "review"    ? actions.actionReviewFile
                             : command == "reviews" ? actions.actionViewCodeReviewsForFile
                                                    : actions.actionViewUnaddressedComments;
        const QList<QWidget*> before = window.GetWindowList();
        // Created after the login, so the showing of the source view is not recorded, only what
        // the command itself shows.
        RefreshWhenShown shown(window);
        mainwintest::ModalAnswerer answers;
        chosen->m_pMenuAction->trigger();
        QCOMPARE(answers.messages(), messages);
        QStringList titles;
        for (QWidget* open : window.GetWindowList())
            if (!before.contains(open)) titles << open->windowTitle();
        QCOMPARE(titles, opened);
        // The next check passes on an empty list, so this one first makes sure that a window or
        // box was seen at all.
        QVERIFY(!shown.seen.isEmpty());
        QVERIFY2(!shown.seen.contains("allowed"), qPrintable(shown.seen.join("|")));
        // The hold has to end with the command. By now trigger() has returned and the box, if
        // there was one, has been answered.
        QVERIFY(window.IsRefreshAllowed());
    }

    // View Code Reviews on a file opens the window of the reviews that hold
    // it, its status bar counting them: one review in the singular, two in
    // the plural.
    void theFileReviewsWindowCountsInTheRightNumber() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "repo Demo/src", "--line",
                                                   "file Demo/src/a.txt text 1 0 one\\n"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QApplication::setActiveWindow(&window);
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        QTRY_VERIFY(view->FileContainerHasFocus());
        // a.txt in a review, by its record.
        uint32_t fileID = 0;
        {
            CMOXFileList files;
            view->GetActiveSelections(files, false, nullptr, false);
            // The record is taken only when exactly one file is selected; otherwise fileID stays 0
            // and the check below fails.
            if (files.GetCount() == 1) fileID = files.FetchMOXFileListObjAt(1)->m_recordID;
            files.EmptyListAndDeleteContents();
        }
        QVERIFY(fileID != 0);
        // Makes one more review that holds a.txt and tells whether both calls succeeded. The &&
        // matters: it finishes the left call, which fills in reviewID, before the right one uses
        // it, and skips the right one if the left failed.
        const auto review = [&](const char* name) {
            CMOXCodeReview record;
            record.m_name = name;
            record.m_authors.AddUInt32(2);
            uint32_t reviewID = 0;
            CAdvDynamicArray versions(4);
            versions.AddUInt32(1);
            return window.Comms()->CreateCodeReview("Demo", record, reviewID) == 0 &&
                   window.Comms()->AddFileToCodeReview("Demo", reviewID, 0, fileID, "Demo/src", "a.txt", versions) ==
                       0;
        };
        QVERIFY(review("First"));
        QAction* command = window.GetActions().actionViewCodeReviewsForFile->m_pMenuAction;
        // Gives the text of the first review list window found. QVERIFY can't be used in a lambda
        // that returns a value, because it leaves with a bare return, so a missing window or label
        // comes back as words that show up in the failed comparison.
        const auto count = [&]() -> QString {
            for (QWidget* open : window.GetWindowList())
                if (auto* list = qobject_cast<CMOXCodeReviewListWindow*>(open))
                    return list->GetCountLabel() ? list->GetCountLabel()->text() : QStringLiteral("no label");
            return QStringLiteral("no window");
        };
        {
            mainwintest::ModalAnswerer answers;
            command->trigger();
            QCOMPARE(answers.messages(), QStringList());
        }
        QCOMPARE(count(), QStringLiteral("1 code reviews (1 unapproved)"));
        QVERIFY(review("Second"));
        {
            mainwintest::ModalAnswerer answers;
            // The window that is already open is refreshed instead of a second one being opened,
            // so the new count must come from the same label being updated.
            for (QWidget* open : window.GetWindowList())
                if (auto* list = qobject_cast<CMOXCodeReviewListWindow*>(open)) list->RefreshView();
            QCOMPARE(answers.messages(), QStringList());
        }
        QCOMPARE(count(), QStringLiteral("2 code reviews (2 unapproved)"));
    }

    // View Code Reviews on a file lays its list out as the last list of all
    // code reviews was left: the columns' order and widths and the sort
    // column.
    void theFileReviewsWindowTakesTheListsColumns() {
        // Done before the main window exists, so that a column layout kept there by an earlier run
        // can't decide the result. A file that isn't there is no error: remove() just returns
        // false.
        QFile::remove(QDir::homePath() + QStringLiteral("/.corvane/vrmoxdialogs.conf"));
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "repo Demo/src", "--line",
                                                   "file Demo/src/a.txt text 1 0 one\\n"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QApplication::setActiveWindow(&window);
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        // The test owns the returned object and keeps it for its record number, which is needed
        // when the file is added to the review.
        std::unique_ptr<CMOXFileListObj> file(window.Get1SelectedFile(true));
        QVERIFY(file);
        CMOXCodeReview record;
        record.m_name = "First";
        record.m_authors.AddUInt32(2);
        uint32_t reviewID = 0;
        CAdvDynamicArray versions(4);
        versions.AddUInt32(1);
        QCOMPARE(window.Comms()->CreateCodeReview("Demo", record, reviewID), uint8_t(0));
        QCOMPARE(window.Comms()->AddFileToCodeReview("Demo", reviewID, 0, file->m_recordID, "Demo/src", "a.txt",
                                                     versions),
                 uint8_t(0));
        // Finds the open review list of the wanted kind, the list of all reviews or the one for a
        // file, and passes over closed windows. It returns null when there is none, so it also
        // serves as the condition to wait on after a close.
        const auto listWindow = [&window](bool allReviews) -> CMOXCodeReviewListWindow* {
            for (QWidget* open : window.GetWindowList())
                if (auto* list = qobject_cast<CMOXCodeReviewListWindow*>(open))
                    if (!list->WasClosed() && list->IsViewAllCodeReviews() == allReviews) return list;
            return nullptr;
        };
        mainwintest::ModalAnswerer answers;
        window.GetActions().actionViewCodeReviews->m_pMenuAction->trigger();
        CMOXCodeReviewListWindow* all = listWindow(true);
        QVERIFY(all);
        QHeaderView* header = all->GetPane()->m_treeviewCodeReviews->header();
        // moveSection() takes positions on screen, not column numbers, so column 3 is first turned
        // into its present position. Starting from the order 0, 1, 2, 3, moving it to position 1
        // gives 0, 3, 1, 2.
        header->moveSection(header->visualIndex(3), 1);
        // Unlike moveSection(), this takes the column number itself, so the move above doesn't
        // change which column is resized.
        header->resizeSection(0, 211);
        all->GetPane()->m_treeviewCodeReviews->sortByColumn(2, Qt::AscendingOrder);
        // The list is closed before the file's list is opened, because the layout under test is
        // the one the last list was left with.
        all->close();
        // Once no list of all reviews is found, the later listWindow(true) can only return the
        // newly opened one and not this window with its hand-made layout.
        QTRY_VERIFY(!listWindow(true));

        QApplication::setActiveWindow(&window);
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        // Triggering a disabled action does nothing, so the test waits until the new selection and
        // focus have enabled it.
        QTRY_VERIFY(window.GetActions().actionViewCodeReviewsForFile->isEnabled());
        window.GetActions().actionViewCodeReviewsForFile->m_pMenuAction->trigger();
        CMOXCodeReviewListWindow* forFile = listWindow(false);
        QVERIFY(forFile);
        QHeaderView* shown = forFile->GetPane()->m_treeviewCodeReviews->header();
        // Column 3 has to stand at position 1, where it was moved in the other list, and the sort
        // mark has to be on column 2.
        QCOMPARE(shown->visualIndex(3), 1);
        QCOMPARE(shown->sortIndicatorSection(), 2);
        // The widths too, as a new list of all reviews shows them (both
        // fitted to the window area alike).
        const CZQString fileColumns = forFile->GetColumnSettingsInSaveFormat();
        window.GetActions().actionViewCodeReviews->m_pMenuAction->trigger();
        QVERIFY(listWindow(true));
        QCOMPARE(ToQString(fileColumns), ToQString(listWindow(true)->GetColumnSettingsInSaveFormat()));
        QCOMPARE(answers.messages(), QStringList());
    }

    // A caller holding only the document opens the review file windows: a
    // file to review shows, and one with no unaddressed comments opens none.
    // A document without windows opens and finds none.
    void theDocumentOpensReviewFileWindows() {
        // A document on its own, with no main window around it. The two open calls must report
        // failure and the search must find nothing, and none of the three may rely on a window
        // being there.
        CMOXClientDoc alone(true);
        CMOXFileListObj nothing;
        QVERIFY(!alone.OpenReviewFileWindow(0, nothing));
        QVERIFY(!alone.OpenViewUnaddressedCommentsWindow(0, nothing));
        QVERIFY(!alone.FindOpenReviewFileWindow("Demo", 1, 1));

        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "repo Demo/src", "--line",
                                                   "file Demo/src/a.txt text 1 0 one\\ntwo\\n", "--line",
                                                   "file Demo/src/a.txt text 2 0 one\\ntwo\\nthree\\n"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        std::unique_ptr<CMOXFileListObj> file(window.Get1SelectedFile(true));
        // Both objects are returned to the test to own. The branch is asked of the source view,
        // while the file comes from the main window.
        std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
        QVERIFY(file && branch);
        // From here the calls go through the document's interface alone, as a caller that knows
        // nothing of the main window would make them.
        CMOXClientDoc& doc = window;
        mainwintest::ModalAnswerer answers;
        QVERIFY(doc.OpenReviewFileWindow(branch->GetDBRecordID(), *file));
        QCOMPARE(FileWindows(window).size(), 1);
        // False means no window was opened. The count must then stay at 1, the review window from
        // the call before; it is retried so that a window on its way out has time to go.
        QVERIFY(!doc.OpenViewUnaddressedCommentsWindow(branch->GetDBRecordID(), *file));
        QTRY_COMPARE(FileWindows(window).size(), 1);
    }

    // View Unaddressed Comments on a file without comments, in either window
    // mode (docked with the source view maximized, as a new sub-window then
    // opens maximized): the box stands alone, with no window of the file
    // behind it, and once it is answered none is left; the source view is
    // still the maximized one.
    void noUnaddressedCommentsShowNoWindowBehindTheBox() {
        for (const bool docked : {true, false}) {
            // The modes run in a plain loop and not as data rows, so this text tells in a failure
            // message which of them failed.
            const char* row = docked ? "docked" : "top-level";
            tmoxtest::DevServer server;
            QVERIFY2(mainwintest::StartServer(server, {"--line", "repo Demo/src", "--line",
                                                       "file Demo/src/a.txt text 1 0 one\\ntwo\\n"}),
                     server.error().c_str());
            mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
            // Changes the settings SaveServer has just written, so it has to come after that call
            // and before the main window reads them. The check on IsDockedUIMode() below confirms
            // that the change took effect.
            if (!docked)
                mainwintest::WriteSettings(mainwintest::ReadSettings().replaceInStrings(
                    QStringLiteral("IsDockedUIMode:true"), QStringLiteral("IsDockedUIMode:false")));
            CMOXDocWindow window;
            CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
            QVERIFY2(view, row);
            QCOMPARE(window.IsDockedUIMode(), docked);
            if (docked) view->GetGeometryWidget()->showMaximized();
            QVERIFY2(mainwintest::SelectFile(*view, "a.txt"), row);
            // The review file windows shown, as sub-windows or on their own.
            const auto shownReviewWindows = [&] {
                int shown = 0;
                for (QMdiSubWindow* sub : window.GetMDIArea()->subWindowList())
                    shown += sub->isVisible() && qobject_cast<CMOXCodeReviewFileWindow*>(sub->widget());
                for (QWidget* top : QApplication::topLevelWidgets())
                    shown += top->isVisible() && qobject_cast<CMOXCodeReviewFileWindow*>(top);
                return shown;
            };
            // Stays -1 if no message box ever appears, so the later check for 0 fails in that case
            // as well.
            int behindTheBox = -1;
            QStringList shown;
            {
                mainwintest::ModalAnswerer answers;
                // The windows are counted while the box is still up, before accept() lets the
                // command go on; afterwards the moment under test is gone. False is returned for a
                // modal that isn't a message box, which leaves it unhandled here.
                tmoxqtest::Driver driver({[&](QWidget* modal) {
                    auto* box = qobject_cast<QMessageBox*>(modal);
                    if (!box) return false;
                    behindTheBox = shownReviewWindows();
                    box->accept();
                    return true;
                }});
                // Both sources of messages go into one list, so the comparison below demands
                // exactly one message in total, whichever of the two helpers reports it.
                shown << driver.Run([&] { window.GetActions().actionViewUnaddressedComments->m_pMenuAction->trigger(); });
                shown << answers.messages();
            }
            QCOMPARE(shown, QStringList{"The selected file has no unaddressed code review comments."});
            QVERIFY2(behindTheBox == 0, row);
            // Destroys at once whatever was handed to deleteLater(), which would otherwise wait
            // for the event loop. What is still found after this is really left over.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(shownReviewWindows() == 0 && FileWindows(window).isEmpty(), row);
            if (docked) {
                // The one sub-window is the source view. An empty frame left behind by a discarded
                // window would make it two.
                QCOMPARE(window.GetMDIArea()->subWindowList().size(), 1);
                QVERIFY(view->GetGeometryWidget()->isMaximized());
            }
        }
    }

    // One long run in which every stage needs the state left by the one before: no comments, then
    // a review window without a review, then a comment made through the server, then the comments
    // window, and last a fresh review window.
    void reviewFileAndUnaddressedComments() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "repo Demo/src", "--line",
                                                   "file Demo/src/a.txt text 1 0 one\\ntwo\\n", "--line",
                                                   "file Demo/src/a.txt text 2 0 one\\ntwo\\nthree\\n"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        QAction* review = window.GetActions().actionReviewFile->m_pMenuAction;
        QAction* unaddressed = window.GetActions().actionViewUnaddressedComments->m_pMenuAction;

        // No comments yet: nothing to show, no window.
        {
            mainwintest::ModalAnswerer answers;
            unaddressed->trigger();
            QCOMPARE(answers.messages(), QStringList{"The selected file has no unaddressed code review comments."});
        }
        QTRY_COMPARE(FileWindows(window).size(), 0);
        // The box gone, the window is active again with the file list focused
        // (the window system's part, which the offscreen platform leaves out).
        QApplication::setActiveWindow(&window);
        QTRY_VERIFY(view->FileContainerHasFocus());

        {
            mainwintest::ModalAnswerer answers;
            review->trigger();
            // Counted between the two triggers, so that the single window found after the second
            // is known to be the first one used again and not a late first opening.
            QCOMPARE(FileWindows(window).size(), 1);
            review->trigger();
            QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("|")));
        }
        QCOMPARE(FileWindows(window).size(), 1);
        // Kept to tell this window from the comments window later on. After it is closed below,
        // the pointer is not used again.
        CMOXCodeReviewFileWindow* reviewWindow = FileWindows(window).first();
        QCOMPARE(reviewWindow->windowTitle(), QStringLiteral("Review File - a.txt"));
        CMOXCodeReviewFilePane* pane = reviewWindow->GetPane();
        QCOMPARE(pane->m_stackDifferencesPane->currentIndex(), int(CMOXCodeReviewFilePane::kPageText));
        QCOMPARE(ToQString(pane->GetToVersion()), QStringLiteral("2"));
        // The word "three" is only in version 2, so this shows that the text displayed is the
        // latest one and not just that the version label says so.
        QVERIFY(pane->m_paneDifferencesText->m_editSimpleView->toPlainText().contains(QStringLiteral("three")));
        QCOMPARE(CommentRows(pane), 0);
        QVERIFY(!pane->m_checkShowAddressed->isEnabled());

        // A comment on the file in a review: View Unaddressed Comments lists it.
        CMOXCodeReview record;
        record.m_name = "Demo review";
        record.m_authors.AddUInt32(2);
        uint32_t reviewID = 0;
        QCOMPARE(window.Comms()->CreateCodeReview("Demo", record, reviewID), uint8_t(0));
        CAdvDynamicArray versions(4);
        // The same version as the comment's m_version below, so that the comment lies on a version
        // the review holds.
        versions.AddUInt32(2);
        QCOMPARE(window.Comms()->AddFileToCodeReview("Demo", reviewID, 0, 0xFFFFFFFFu, "Demo/src", "a.txt", versions),
                 uint8_t(0));
        CMOXCodeReview* held = nullptr;
        CMOXCodeReviewFileList* files = nullptr;
        QCOMPARE(window.Comms()->GetCodeReview("Demo", reviewID, held, files), uint8_t(0));
        // The call hands back raw pointers, which are taken over right away so that both objects
        // are freed even when a later check leaves the test early.
        std::unique_ptr<CMOXCodeReview> heldReview(held);
        std::unique_ptr<CMOXCodeReviewFileList> heldFiles(files);
        CMOXCodeReviewComment comment;
        comment.m_text = "check line two";
        comment.m_version = 2;
        comment.m_startLine = 2;
        comment.m_startColumn = 1;
        comment.m_endLine = 2;
        comment.m_endColumn = 4;
        comment.m_branch = 0;
        // The comment is attached to the file's record inside the review, not to the repository
        // file, so the review has to be read back first. This list counts from 1 too.
        QCOMPARE(window.Comms()->AddEditCodeReviewComment("Demo", heldFiles->FetchCodeReviewFileAtNonConst(1)->GetDBRecordID(),
                                                          comment),
                 uint8_t(0));
        {
            mainwintest::ModalAnswerer answers;
            // The source view active again, its file selected.
            window.GetMDIArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view->GetGeometryWidget()));
            QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
            unaddressed->trigger();
            QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("|")));
        }
        QCOMPARE(FileWindows(window).size(), 2);
        CMOXCodeReviewFileWindow* comments = nullptr;
        // The window that isn't the earlier review window must be the new one; the order of the
        // list is not relied on.
        for (CMOXCodeReviewFileWindow* open : FileWindows(window))
            if (open != reviewWindow) comments = open;
        QVERIFY(comments);
        QCOMPARE(comments->windowTitle(), QStringLiteral("View Unaddressed Comments - a.txt"));
        QCOMPARE(comments->GetDialogType(), kMOXDialogType_ViewUnaddressedComments);
        QCOMPARE(CommentRows(comments->GetPane()), 1);
        // isHidden() tells that the box itself was hidden. isVisible() would be no proof, since it
        // is false for every child of a window not yet shown, and the main window is shown only
        // further down.
        QVERIFY(comments->GetPane()->m_checkShowAddressed->isHidden());
        // The cast is not checked at run time: it relies on the review pane using this kind of
        // editor for its simple view.
        auto* simple = static_cast<CMOXCodeReviewTextEdit*>(comments->GetPane()->m_paneDifferencesText->m_editSimpleView);
        QVERIFY(simple->GetCommentLineFrame()->m_commentedLines.contains(2));
        // The comment selected: its text selected in the view (the simple
        // view's margin marks no range).
        CMOXCodeReviewFilePane* commentsPane = comments->GetPane();
        // The index has to come from the proxy the view shows and lie under the view's root index.
        // One from the top level of the model would select something other than the comment.
        commentsPane->m_listviewComments->setCurrentIndex(
            commentsPane->GetCommentProxy()->index(0, 0, commentsPane->m_listviewComments->rootIndex()));
        const QTextCursor cursor = simple->textCursor();
        QVERIFY(cursor.hasSelection());
        QCOMPARE(simple->document()->findBlock(cursor.selectionStart()).blockNumber(), 1);
        QCOMPARE(cursor.selectionEnd() - cursor.selectionStart(), 3);
        QCOMPARE(simple->GetCommentLineFrame()->SelectedLineNumbers, QList<quint32>());
        window.resize(1000, 750);
        window.show();
        SavePicture(window, "review-file-comments");

        // Review File on it again, its first window closed: the file is shown
        // outside a review, and its list holds the comment a review made on
        // it (read only: no review file to edit it in), never a blank row of
        // the shared model's top level.
        reviewWindow->close();
        // The close may finish later, so the count is retried. The window that remains is the
        // comments window.
        QTRY_COMPARE(FileWindows(window).size(), 1);
        {
            mainwintest::ModalAnswerer answers;
            window.GetMDIArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view->GetGeometryWidget()));
            QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
            review->trigger();
            QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("|")));
        }
        QCOMPARE(FileWindows(window).size(), 2);
        CMOXCodeReviewFilePane* again = nullptr;
        // The first review window is gone, so the one that isn't the comments window is the newly
        // opened one.
        for (CMOXCodeReviewFileWindow* open : FileWindows(window))
            if (open != comments) again = open->GetPane();
        QVERIFY(again);
        // The first review window listed 0 comments for this file. The row now comes from the
        // comment made in the meantime, though this window too was opened outside a review.
        QCOMPARE(CommentRows(again), 1);
        CMOXCodeReviewCommentSortFilterProxyModel* proxy = again->GetCommentProxy();
        // Asks for the comment behind the row, because a row count of 1 would also be reached by a
        // row with no comment in it. The pointer is checked before its text is read.
        const CMOXCodeReviewComment* listed =
            proxy->GetCodeReviewCommentForIndex(proxy->index(0, 0, again->m_listviewComments->rootIndex()));
        QVERIFY(listed);
        QCOMPARE(ToQString(listed->m_text), QStringLiteral("check line two"));
        QVERIFY(!again->m_checkShowAddressed->isEnabled());
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowCodeReviewFilesTest)

#include "CMOXDocWindowCodeReviewFiles_test.moc"
