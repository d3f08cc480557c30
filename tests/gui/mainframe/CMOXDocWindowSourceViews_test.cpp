// The main window's source views through the devserver: one opened on the
// default branch, registered and found as the active view, the selection
// queries with and without it, a link handed to it, the default branch
// text split, and the dropped files handed to the add.
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/qt/QtTestMain.h"
#include "MainWindowTest.h"

namespace {

bool AfterShow(CMOXDocWindow& window) {
    mainwintest::ModalAnswerer login;
    return window.InitAfterShow();
}

}  // namespace

class CMOXDocWindowSourceViewsTest : public QObject {
    Q_OBJECT

private slots:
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
            CZQString mainline, branch;
            CMOXDocWindow::SplitDefaultBranch(row.value, mainline, branch);
            QCOMPARE(ToQString(mainline), QString::fromUtf8(row.mainline));
            QCOMPARE(ToQString(branch), QString::fromUtf8(row.branch));
        }
    }

    void theQueriesAnswerTheirDefaultsWithoutASourceView() {
        CMOXDocWindow window;
        QVERIFY(!window.GetActiveSourceViewWindow());
        QCOMPARE(window.GetCurrentChosenBranchID(), 0xFFFFFFFFu);
        QCOMPARE(window.GetCurrentChosenBranchType(), int16_t(1));
        QVERIFY(window.GetCurrentChosenBranch().IsEmpty());
        QVERIFY(!window.GetCurrentChosenRepo());
        QVERIFY(!window.GetAllSelected());
        QVERIFY(!window.Get1SelectedFile(true));
        QCOMPARE(window.GetNumberSelectedFiles(), 0);
        QCOMPARE(window.GetNumberSelectedRepos(), 0);
    }

    void aSourceViewOpensOnTheDefaultBranchAndTakesLinks() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "repo Demo/src", "--line",
                                                   "file Demo/src/a.txt text 1 1700000000 alpha"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(AfterShow(window));
        QVERIFY(window.IsLoggedIn());
        window.GetSourceViewDefaults().defaultBranch = "Demo";
        mainwintest::ModalAnswerer answers;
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
        QCOMPARE(window.GetWindowList().size(), 1);
        QVERIFY(answers.messages().isEmpty());

        // Dropped files wait for the add, which hands them on once.
        QSignalSpy added(&window, &CMOXDocWindow::signalAddDroppedFiles);
        window.SetFilesToBeAdded({QStringLiteral("/tmp/a.txt")});
        window.slotDoDragAndDropAddFiles();
        QCOMPARE(added.count(), 1);
        QVERIFY(window.GetFilesToBeAdded().isEmpty());
        window.slotDoDragAndDropAddFiles();
        QCOMPARE(added.count(), 1);
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowSourceViewsTest)
#include "CMOXDocWindowSourceViews_test.moc"
