// The main window's code review list windows through the devserver: "Code
// Reviews" opens a mainline window once and finds it again; a file window
// is found again for its file only; a file in no review is said so and no
// window stays open. A new list of all reviews (and a new shelves window)
// opens on the mainline of the branch the last source view showed.
#include <QAction>
#include <QFile>
#include <QMessageBox>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/review/CMOXCodeReviewListPane.h"
#include "gui/review/CMOXCodeReviewListWindow.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/panes/shelves/CMOXShelvesPane.h"
#include "gui/panes/shelves/CMOXShelvesWindow.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "records/CMOXShelf.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCodeReview.h"
#include "protocol/CMOXRequestCodeReview.h"
#include "protocol/CMOXRequestShelf.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

bool AfterShow(CMOXDocWindow& window) {
    mainwintest::ModalAnswerer login;
    return window.InitAfterShow();
}

int ReviewWindows(CMOXDocWindow& window) {
    int count = 0;
    for (QWidget* open : window.GetWindowList())
        if (qobject_cast<CMOXCodeReviewListWindow*>(open)) ++count;
    return count;
}

std::unique_ptr<CMOXFileListObj> DemoFile(const char* name, uint32_t id) {
    std::unique_ptr<CMOXFileListObj> file(new CMOXFileListObj());
    file->m_repositoryPath = "Demo";
    file->m_name = name;
    file->m_recordID = id;
    return file;
}

// The recorded requests of that type after the first `from` of them, each
// as its details in hex.
QStringList RequestsAfter(const std::string& record, int type, int from) {
    QFile file(QString::fromStdString(record));
    QStringList found;
    if (!file.open(QIODevice::ReadOnly)) return found;
    const QByteArray prefix = QByteArray::number(type) + " ";
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(prefix)) found << QString::fromLatin1(line.mid(prefix.size()));
    return found.mid(from);
}

// The names of the shelves the pane lists.
QStringList ShelfNames(CMOXShelvesPane& pane) {
    QAbstractItemModel* model = pane.m_treeviewShelves->model();
    const QModelIndex root = pane.m_treeviewShelves->rootIndex();
    QStringList names;
    for (int r = 0; r < model->rowCount(root); ++r) names << model->index(r, 0, root).data().toString();
    return names;
}

}  // namespace

class CMOXDocWindowCodeReviewsTest : public QObject {
    Q_OBJECT

private slots:
    // A source view closed on branch Dev of mainline Other leaves
    // "Other/Dev" as the default branch; Shelves and Code Reviews, with no
    // source view left to follow, open on Other, not on a mainline named
    // "Other/Dev" (which no list knows, so they showed the first mainline,
    // Demo).
    void newWindowsOpenOnTheMainlineOfTheLastBranch() {
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_ShelfListWindow, &CMOXDocWindow::MakeShelvesWindow);
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 a", "--line", "mainline Other",
                                                   "--line", "branch Dev Other", "--line", "listbranch Dev"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(AfterShow(window));
        QVERIFY(window.IsLoggedIn());
        window.GetSourceViewDefaults().defaultBranch = "Other/Dev";
        window.show();
        CMOXSourceView* view = window.ViewMOXSource(false, false);
        QVERIFY(view);
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (ToQString(view->GetCurrentBranchName()) == QStringLiteral("Dev")) return true;
                view->SetDefaultBranchSelection(CZQString("Other"), CZQString("Dev"));
                return false;
            },
            20000));
        view->close();
        QTRY_VERIFY(!window.GetActiveSourceViewWindow());
        QCOMPARE(ToQString(window.GetSourceViewDefaults().defaultBranch), QStringLiteral("Other/Dev"));

        mainwintest::ModalAnswerer answers;
        window.GetActions().actionViewShelves->m_pMenuAction->trigger();
        auto* shelves = qobject_cast<CMOXShelvesWindow*>(window.GetShelvesWindow());
        QVERIFY(shelves);
        QCOMPARE(ToQString(shelves->GetMainlineName()), QStringLiteral("Other"));
        window.GetActions().actionViewCodeReviews->m_pMenuAction->trigger();
        CMOXCodeReviewListWindow* reviews = window.GetCodeReviewListWindow(CZQString(), CZQString(), nullptr);
        QVERIFY(reviews && reviews->IsViewAllCodeReviews());
        QCOMPARE(ToQString(reviews->GetMainlineName()), QStringLiteral("Other"));
        QCOMPARE(answers.messages(), QStringList());
    }

    // After a source view on branch Dev of mainline Demo closes, the default
    // branch is "Demo/Dev". View > Shelves and the list of all code reviews,
    // in either window mode, then work on Demo, not on the first mainline
    // (as for a mainline "Demo/Dev", which no list knows): they ask the
    // server about Demo only, show Demo, and the shelves window lists
    // Demo's shelf, not Archive's.
    void newWindowsWorkOnTheMainlineOfAClosedViewsBranch() {
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_ShelfListWindow, &CMOXDocWindow::MakeShelvesWindow);
        for (const bool docked : {true, false}) {
            const char* row = docked ? "docked" : "top-level";
            tmoxtest::TempDir dir;
            const std::string record = dir.file("requests");
            tmoxtest::DevServer server;
            // Archive is the first mainline, the one a window shows when
            // it is given none it knows.
            QVERIFY2(server.Start({"--user", "demo:demo", "--line", "mainline Archive", "--line", "mainline Demo",
                                   "--line", "file Demo/a.txt text 1 0 a", "--line", "branch Dev Demo", "--line",
                                   "listbranch Dev", "--fault", "upgrade=none", "--fault", "record=" + record}),
                     server.error().c_str());
            mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
            if (!docked)
                mainwintest::WriteSettings(mainwintest::ReadSettings().replaceInStrings(
                    QStringLiteral("IsDockedUIMode:true"), QStringLiteral("IsDockedUIMode:false")));
            CMOXDocWindow window;
            CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
            QVERIFY2(view, row);
            QCOMPARE(window.IsDockedUIMode(), docked);
            for (const char* mainline : {"Archive", "Demo"}) {
                CMOXShelf shelf;
                shelf.m_name = std::string(mainline) == "Demo" ? "Parked" : "Old";
                CZQString error;
                QCOMPARE(int(window.Comms()->AddEditShelf(CZQString(mainline), &shelf, error)), 0);
            }
            QVERIFY2(QTest::qWaitFor(
                         [&] {
                             if (ToQString(view->GetCurrentBranchName()) == QStringLiteral("Dev")) return true;
                             view->SetDefaultBranchSelection(CZQString("Demo"), CZQString("Dev"));
                             return false;
                         },
                         20000),
                     row);
            view->close();
            QTRY_VERIFY2(!window.GetActiveSourceViewWindow(), row);
            QCOMPARE(ToQString(window.GetSourceViewDefaults().defaultBranch), QStringLiteral("Demo/Dev"));

            // "Demo" and "Demo/Dev" as the requests' details carry them.
            const QString demo = QStringLiteral("44656d6f"), demoDev = QStringLiteral("44656d6f2f446576");
            mainwintest::ModalAnswerer answers;
            const int shelfListsBefore =
                mainwintest::RecordedRequests(QString::fromStdString(record), CMOXRequestGetShelfList::kType);
            window.GetActions().actionViewShelves->m_pMenuAction->trigger();
            auto* shelves = qobject_cast<CMOXShelvesWindow*>(window.GetShelvesWindow());
            QVERIFY2(shelves, row);
            QCOMPARE(ToQString(shelves->GetMainlineName()), QStringLiteral("Demo"));
            QTRY_COMPARE_WITH_TIMEOUT(ShelfNames(*shelves->GetPane()), QStringList{"Parked"}, 10000);
            const QStringList shelfLists = RequestsAfter(record, CMOXRequestGetShelfList::kType, shelfListsBefore);
            QVERIFY2(!shelfLists.isEmpty(), row);
            for (const QString& details : shelfLists)
                QVERIFY2(details.contains(demo) && !details.contains(demoDev), qPrintable(details));

            const int reviewListsBefore =
                mainwintest::RecordedRequests(QString::fromStdString(record), CMOXRequestGetCodeReviewList::kType);
            window.GetActions().actionViewCodeReviews->m_pMenuAction->trigger();
            CMOXCodeReviewListWindow* reviews = window.GetCodeReviewListWindow(CZQString(), CZQString(), nullptr);
            QVERIFY2(reviews && reviews->IsViewAllCodeReviews(), row);
            QCOMPARE(ToQString(reviews->GetMainlineName()), QStringLiteral("Demo"));
            QTRY_VERIFY2(!RequestsAfter(record, CMOXRequestGetCodeReviewList::kType, reviewListsBefore).isEmpty(), row);
            for (const QString& details : RequestsAfter(record, CMOXRequestGetCodeReviewList::kType, reviewListsBefore))
                QVERIFY2(details.contains(demo) && !details.contains(demoDev), qPrintable(details));
            QCOMPARE(answers.messages(), QStringList());
        }
    }

    void codeReviewWindows() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 a", "--line",
                                                   "file Demo/b.txt text 1 0 b"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(AfterShow(window));
        QVERIFY(window.IsLoggedIn());
        CMOXCodeReview review;
        review.m_name = "Demo review";
        review.m_authors.AddUInt32(2);
        uint32_t id = 0;
        QCOMPARE(window.Comms()->CreateCodeReview("Demo", review, id), uint8_t(0));
        CAdvDynamicArray versions(4);
        versions.AddUInt32(1);
        QCOMPARE(window.Comms()->AddFileToCodeReview("Demo", id, 0, 11, "Demo", "a.txt", versions), uint8_t(0));

        mainwintest::ModalAnswerer answers;
        QVERIFY(window.GetActions().actionViewCodeReviews);
        window.GetActions().actionViewCodeReviews->m_pMenuAction->trigger();
        window.GetActions().actionViewCodeReviews->m_pMenuAction->trigger();
        QCOMPARE(ReviewWindows(window), 1);
        auto* mainlineWindow = qobject_cast<CMOXCodeReviewListWindow*>(
            window.ViewMOXCodeReviews(false, false, CZQString(), CZQString(), nullptr));
        QVERIFY(mainlineWindow && mainlineWindow->IsViewAllCodeReviews());
        // The list has the focus, not the address field above it.
        QApplication::setActiveWindow(&window);
        auto* list = mainlineWindow->findChild<CMOXCodeReviewListPane*>()->m_treeviewCodeReviews;
        window.show();
        QTRY_VERIFY2(QApplication::focusWidget() == list, QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");

        const std::unique_ptr<CMOXFileListObj> a = DemoFile("a.txt", 11);
        CVRMDIWindow* fileWindow = window.ViewMOXCodeReviews(false, false, "Demo", "Demo", a.get());
        QVERIFY(fileWindow && fileWindow != mainlineWindow);
        QCOMPARE(window.ViewMOXCodeReviews(true, false, "Demo", "Demo", a.get()), fileWindow);
        QCOMPARE(ReviewWindows(window), 2);
        // Each list is found by what it lists.
        QCOMPARE(static_cast<CVRMDIWindow*>(window.GetCodeReviewListWindow("Demo", "Demo", a.get())), fileWindow);
        QCOMPARE(window.GetCodeReviewListWindow(CZQString(), CZQString(), nullptr), mainlineWindow);

        const std::unique_ptr<CMOXFileListObj> b = DemoFile("b.txt", 12);
        QVERIFY(!window.GetCodeReviewListWindow("Demo", "Demo", b.get()));
        QVERIFY(!window.ViewMOXCodeReviews(false, false, "Demo", "Demo", b.get()));
        QCOMPARE(answers.messages(), QStringList{"The selected file does not exist in any code reviews."});
        QCOMPARE(answers.icons(), QList<QMessageBox::Icon>{QMessageBox::Warning});
        QTRY_COMPARE(ReviewWindows(window), 2);
    }

    // A new list of all code reviews lists the active source view's
    // mainline; one placed as the saved layout says lists the saved default
    // branch's mainline; a mainline asked for without a branch changes
    // neither. Only a mainline, a branch and a file together ask for the
    // list of one file.
    void aNewListTakesItsMainline_data() {
        QTest::addColumn<bool>("savedPlacement");
        QTest::addColumn<QString>("askedMainline");
        QTest::addColumn<QString>("askedBranch");
        QTest::addColumn<bool>("askedFile");
        QTest::addColumn<QString>("mainline");
        QTest::newRow("new") << false << "" << "" << false << "Demo";
        QTest::newRow("saved placement") << true << "" << "" << false << "Other";
        QTest::newRow("a mainline, no branch") << false << "Other" << "" << false << "Demo";
        QTest::newRow("a mainline, no branch, saved placement") << true << "Demo" << "" << false << "Other";
        QTest::newRow("a mainline and a file, no branch") << false << "Other" << "" << true << "Demo";
        QTest::newRow("a branch and a file, no mainline") << false << "" << "Other" << true << "Demo";
    }
    void aNewListTakesItsMainline() {
        QFETCH(bool, savedPlacement);
        QFETCH(QString, askedMainline);
        QFETCH(QString, askedBranch);
        QFETCH(bool, askedFile);
        QFETCH(QString, mainline);
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(
                     server, {"--line", "file Demo/a.txt text 1 0 a", "--line", "mainline Other"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo"));
        window.GetSourceViewDefaults().defaultBranch = "Other/Dev";
        mainwintest::ModalAnswerer answers;
        const std::unique_ptr<CMOXFileListObj> file = DemoFile("a.txt", 11);
        auto* list = qobject_cast<CMOXCodeReviewListWindow*>(
            window.ViewMOXCodeReviews(false, savedPlacement, CZQString(askedMainline.toUtf8().constData()),
                                      CZQString(askedBranch.toUtf8().constData()), askedFile ? file.get() : nullptr));
        QVERIFY(list && list->IsViewAllCodeReviews());
        QCOMPARE(ToQString(list->GetMainlineName()), mainline);
        QCOMPARE(answers.messages(), QStringList());
    }

    // "Code Reviews" opens the next list window as the last one was left:
    // its filter, columns and mainline. A list of one file's reviews, whose
    // filter box is hidden, leaves them as they were.
    void theNextListWindowStartsAsTheLastWasLeft() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 a"}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(AfterShow(window));
        mainwintest::ModalAnswerer answers;
        const auto open = [&window]() -> CMOXCodeReviewListWindow* {
            window.GetActions().actionViewCodeReviews->m_pMenuAction->trigger();
            for (QWidget* widget : window.GetWindowList())
                if (auto* reviews = qobject_cast<CMOXCodeReviewListWindow*>(widget)) return reviews;
            return nullptr;
        };
        CMOXCodeReviewListWindow* first = open();
        QVERIFY(first);
        auto* pane = first->findChild<CMOXCodeReviewListPane*>();
        QVERIFY(pane && pane->m_comboFilter->count() > 3);
        const uint32_t atFirst = first->GetCurrentFilterID();
        pane->m_comboFilter->setCurrentIndex(2);
        const uint32_t chosen = first->GetCurrentFilterID();
        QVERIFY(chosen != atFirst);
        pane->m_treeviewCodeReviews->sortByColumn(2, Qt::DescendingOrder);
        const CZQString columns = first->GetColumnSettingsInSaveFormat();
        const CZQString mainline = first->GetMainlineName();
        first->close();
        QTRY_VERIFY(!window.GetWindowList().contains(first));
        CMOXCodeReview review;
        review.m_name = "Demo review";
        review.m_authors.AddUInt32(2);
        uint32_t id = 0;
        QCOMPARE(window.Comms()->CreateCodeReview("Demo", review, id), uint8_t(0));
        CAdvDynamicArray versions(4);
        versions.AddUInt32(1);
        QCOMPARE(window.Comms()->AddFileToCodeReview("Demo", id, 0, 11, "Demo", "a.txt", versions), uint8_t(0));
        const std::unique_ptr<CMOXFileListObj> a = DemoFile("a.txt", 11);
        CVRMDIWindow* fileWindow = window.ViewMOXCodeReviews(false, false, "Demo", "Demo", a.get());
        QVERIFY(fileWindow);
        fileWindow->close();
        QTRY_VERIFY(!window.GetWindowList().contains(fileWindow));
        CMOXCodeReviewListWindow* next = open();
        QVERIFY(next);
        QCOMPARE(next->GetCurrentFilterID(), chosen);
        QCOMPARE(ToQString(next->GetColumnSettingsInSaveFormat()), ToQString(columns));
        QCOMPARE(ToQString(next->GetMainlineName()), ToQString(mainline));
        QCOMPARE(answers.messages(), QStringList());
    }

    // "Code Reviews" asks the server for the list, and again when the
    // mainline chooser's mainline gets its repository tree in the background
    // afterwards (the branch view controller announces the mainline's
    // selection, which refreshes the list); a second time the command brings
    // the open window forward without asking again, and keeps refresh
    // allowed; logged off it opens nothing.
    void codeReviewsCommandAgainAndLoggedOff() {
        tmoxtest::TempDir dir;
        const std::string record = dir.file("requests");
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 a", "--fault", "record=" + record}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(AfterShow(window));
        QVERIFY(window.IsLoggedIn());
        const auto lists = [&record] {
            return mainwintest::RecordedRequests(QString::fromStdString(record), CMOXRequestGetCodeReviewList::kType);
        };
        mainwintest::ModalAnswerer answers;
        QAction* command = window.GetActions().actionViewCodeReviews->m_pMenuAction;
        command->trigger();
        QCOMPARE(ReviewWindows(window), 1);
        // The server records a request before it answers it.
        QCOMPARE(lists(), 1);
        // The mainline's tree is on its way and comes through the event loop.
        CMOXBranchTreeMainlineModelItem* demo =
            window.ClientCache()->Part<CMOXBranchRepoFileModelManager>().FindMainlineModelItemByName("Demo");
        QVERIFY(demo && demo->GetBranch());
        QVERIFY(demo->GetBranch()->m_flags & CMOXBranch::kFlagLoading);
        QTRY_VERIFY(demo->GetTopmostRepoTreeModelItem() && !(demo->GetBranch()->m_flags & CMOXBranch::kFlagLoading));
        QTRY_COMPARE(lists(), 2);
        command->trigger();
        // Whatever the command left for the event loop runs before the count.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(ReviewWindows(window), 1);
        QCOMPARE(lists(), 2);
        QVERIFY(window.IsRefreshAllowed());

        // Reopened where the saved layout had it, a new list is read once
        // more after it is shown.
        for (QWidget* open : window.GetWindowList())
            if (qobject_cast<CMOXCodeReviewListWindow*>(open)) open->close();
        QTRY_COMPARE(ReviewWindows(window), 0);
        const int closed = lists();
        QVERIFY(window.ViewMOXCodeReviews(false, true, CZQString(), CZQString(), nullptr));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(lists(), closed + 2);
        const int asked = lists();

        window.slotactionDisconnect();
        QTRY_COMPARE(ReviewWindows(window), 0);
        window.slotactionViewCodeReviews();
        QCOMPARE(ReviewWindows(window), 0);
        QCOMPARE(lists(), asked);
        QVERIFY(answers.messages().isEmpty());
    }

    // In a small main window the list window opens inside the area: its
    // far side (the last columns, the buttons) is not cut off.
    void listWindowFitsTheArea() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 a"}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        for (const QSize mainSize : {QSize(640, 480), QSize(1280, 800)}) {
            CMOXDocWindow window;
            window.resize(mainSize);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(AfterShow(window));
            mainwintest::ModalAnswerer answers;
            window.GetActions().actionViewCodeReviews->m_pMenuAction->trigger();
            auto* reviews = qobject_cast<CMOXCodeReviewListWindow*>(
                window.ViewMOXCodeReviews(false, false, CZQString(), CZQString(), nullptr));
            QVERIFY(reviews);
            QWidget* frame = reviews->GetGeometryWidget();
            const QRect area = frame->parentWidget()->rect();
            QVERIFY2(area.contains(frame->geometry()) || frame->minimumSize().width() > area.width() ||
                         frame->minimumSize().height() > area.height(),
                     qPrintable(QString("%1x%2+%3+%4 in %5x%6")
                                    .arg(frame->width())
                                    .arg(frame->height())
                                    .arg(frame->x())
                                    .arg(frame->y())
                                    .arg(area.width())
                                    .arg(area.height())));
        }
    }
    // A code review link without the detail mode opens the mainline's list
    // on every review and selects the one it names, which Add Bookmark
    // then takes; also when the active source view shows another mainline.
    void aReviewLinkSelectsItsReview_data() {
        QTest::addColumn<QString>("linked");
        QTest::addColumn<bool>("sourceView");
        QTest::newRow("no source view") << "Demo" << false;
        QTest::newRow("a source view of another mainline") << "Other" << true;
    }
    void aReviewLinkSelectsItsReview() {
        QFETCH(QString, linked);
        QFETCH(bool, sourceView);
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 a", "--line", "mainline Other"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        if (sourceView)
            QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo"));
        else
            QVERIFY(AfterShow(window));
        QVERIFY(window.IsLoggedIn());
        const CZQString mainlineName(linked.toUtf8().constData());
        uint32_t ids[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            CMOXCodeReview review;
            review.m_name = i ? "second review" : "first review";
            review.m_authors.AddUInt32(2);
            QCOMPARE(window.Comms()->CreateCodeReview(mainlineName, review, ids[i]), uint8_t(0));
        }
        mainwintest::ModalAnswerer answers;
        const QString link = QStringLiteral("tmox://127.0.0.1:%1/codereview?mainline=%2&recordID=%3")
                                 .arg(server.port())
                                 .arg(linked)
                                 .arg(ids[1]);
        window.GotoHyperlinkAddress(CZQStringFromQString(link), false, false, true, false);
        QCOMPARE(answers.messages(), QStringList());
        QCOMPARE(ReviewWindows(window), 1);
        auto* list = qobject_cast<CMOXCodeReviewListWindow*>(
            window.ViewMOXCodeReviews(false, false, CZQString(), CZQString(), nullptr));
        QVERIFY(list);
        CZQString mainline;
        uint32_t reviewID = 0, fileID = 0;
        QTRY_VERIFY((list->PopulateSelectedData(mainline, reviewID, fileID), reviewID == ids[1]));
        QCOMPARE(ToQString(mainline), linked);
        QCOMPARE(ToQString(list->GetMainlineName()), linked);
        QCOMPARE(fileID, CMOXCodeReviewListPane::kNoID);
        QCOMPARE(window.GetWindowDefaults().codeReviewFilterID, 6u);
        // The selected review can be bookmarked.
        QTRY_VERIFY(window.GetActions().actionAddBookmark->isEnabled());
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowCodeReviewsTest)
#include "CMOXDocWindowCodeReviews_test.moc"
