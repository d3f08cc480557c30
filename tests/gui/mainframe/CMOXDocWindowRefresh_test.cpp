// The main window's refreshes end to end through the devserver: the Refresh
// command reuses cached reads until the server moves a category's stamp,
// Hard Refresh reads everything again, the timer asks after the source
// views' branches once, a modal dialog keeps the commands and
// the timer out, and a stopped server gives the connection message.
#include <QDialog>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "support/qt/DocumentWindowTest.h"
#include "support/qt/MainWindowTest.h"
#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CMOXActivityLog.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "protocol/CMOXRequestGetBranchDiff.h"
#include "protocol/CMOXRequestGetFileList.h"
#include "protocol/CMOXRequestGetRepositoryTree.h"
#include "gui/browse/CMOXSourceView.h"
#include "records/CMOXCustomFieldDefinition.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

using mainwintest::TestWindow;

// Runs the call while a modal dialog is on screen, then closes the dialog.
void UnderModalDialog(CMOXDocWindow& main, const std::function<void()>& call) {
    QDialog dialog(&main);
    tmoxqtest::ExecWith(dialog, [&dialog, &call] {
        call();
        dialog.reject();
    });
}

}  // namespace

class CMOXDocWindowRefreshTest : public QObject {
    Q_OBJECT

private slots:
    void init() { mainwintest::WriteSettings({QStringLiteral("IsDockedUIMode:true")}); }

    // Refresh keeps the cached custom fields while the server's stamp stays;
    // after another client's write the refresh's connect brings the new
    // stamps, drops the category and reads it again. Hard Refresh drops the
    // whole cache and reads again. Every open window is refreshed each time.
    void cachedReadsReusedUntilTheStampMoves() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        CMOXDocWindow main;
        CMOXDocWindow other;
        QVERIFY(tmoxqtest::LogInToDevServer(main, server));
        QCOMPARE(tmoxqtest::PointAtDevServer(other, server), uint8_t(0));
        main.SetRefreshIsAllowed(true);
        auto* window = new TestWindow(main.GetMDIArea()->viewport(), &main, kMOXDialogType_UserListWindow);
        CMOXClientCacheManager& manager = *main.ClientCache();

        main.slotactionSoftRefresh();
        QCOMPARE(window->refreshes, 1);
        const std::shared_ptr<CMOXCustomFieldList> fields =
            manager.GetClientCache().GetCustomFieldDefinitions();
        QVERIFY2(fields, main.Comms()->GetLastErrorMessage().GetSafeStringPtr());
        main.slotactionSoftRefresh();
        QCOMPARE(window->refreshes, 2);
        QVERIFY(manager.GetClientCache().GetCustomFieldDefinitions() == fields);

        QVERIFY(tmoxqtest::SwapCustomFieldOrder(*other.Comms()));
        main.slotactionSoftRefresh();
        QCOMPARE(window->refreshes, 3);
        const std::shared_ptr<CMOXCustomFieldList> reread =
            manager.GetClientCache().GetCustomFieldDefinitions();
        QVERIFY(reread);
        QVERIFY(reread != fields);
        QCOMPARE(reread->GetCount(), fields->GetCount());

        main.slotactionHardRefresh();
        QCOMPARE(window->refreshes, 4);
        const std::shared_ptr<CMOXCustomFieldList> hard =
            manager.GetClientCache().GetCustomFieldDefinitions();
        QVERIFY(hard);
        QVERIFY(hard != reread);
        QVERIFY(main.IsRefreshAllowed());
        QVERIFY(main.Comms()->IsLoggedOn());
    }

    // Under a modal dialog (as while a command's dialog runs) and while
    // refresh is not allowed, neither the commands nor the timer's refresh
    // do anything; afterwards the timer's refresh reaches every window but
    // source views and code review windows.
    void refreshSkippedUnderAModalDialog() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        CMOXDocWindow main;
        QVERIFY(tmoxqtest::LogInToDevServer(main, server));
        QWidget* area = main.GetMDIArea()->viewport();
        auto* users = new TestWindow(area, &main, kMOXDialogType_UserListWindow);
        auto* view = new TestWindow(area, &main, kMOXDialogType_SourceView);
        auto* review = new TestWindow(area, &main, kMOXDialogType_CodeReviewWindow);

        main.SetRefreshIsAllowed(false);
        main.slotactionAutoRefresh();
        main.slotactionSoftRefresh();
        main.slotactionRefreshViews();
        QCOMPARE(users->refreshes, 0);

        main.SetRefreshIsAllowed(true);
        UnderModalDialog(main, [&main] {
            main.slotactionAutoRefresh();
            main.slotactionSoftRefresh();
            main.slotactionHardRefresh();
            main.slotactionRefreshViews();
            main.slotactionRefreshMainline(CZQString("Demo"), true);
        });
        QCOMPARE(users->refreshes, 0);
        QVERIFY(main.IsRefreshAllowed());

        main.slotactionAutoRefresh();
        QCOMPARE(users->refreshes, 1);
        QCOMPARE(view->refreshes, 0);
        QCOMPARE(review->refreshes, 0);
        QVERIFY(main.IsRefreshAllowed());
        main.slotactionRefreshViews();
        QCOMPARE(users->refreshes, 2);
        QCOMPARE(view->refreshes, 1);
        QCOMPARE(review->refreshes, 1);
    }

    // A window that goes while another one refreshes (its message box
    // running an event loop) is passed over.
    void windowGoneDuringTheRefreshIsPassedOver() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        CMOXDocWindow main;
        QVERIFY(tmoxqtest::LogInToDevServer(main, server));
        main.SetRefreshIsAllowed(true);
        QWidget* area = main.GetMDIArea()->viewport();
        QPointer<TestWindow> first(new TestWindow(area, &main, kMOXDialogType_UserListWindow));
        QPointer<TestWindow> second(new TestWindow(area, &main, kMOXDialogType_ShelfListWindow));
        // Whichever refreshes first takes the other away.
        const auto takeOther = [&first, &second](TestWindow* self) {
            TestWindow* other = self == first ? second.data() : first.data();
            if (other) delete other->GetGeometryWidget();
        };
        first->onRefresh = [&takeOther, &first] { takeOther(first); };
        second->onRefresh = [&takeOther, &second] { takeOther(second); };
        main.slotactionRefreshViews();
        QCOMPARE(main.GetWindowList().size(), 1);
        QCOMPARE((first ? first->refreshes : 0) + (second ? second->refreshes : 0), 1);
    }

    // A log of 64000 bytes is shown whole; one byte more and it keeps the
    // whole lines of its last 50000 bytes, from the line break before them. Clearing it empties log and pane,
    // and a blank line after that adds nothing.
    void activityLogTrimmedPastItsLimit() {
        const struct {
            int lines;        // of 99 letters and a line end
            int lastLetters;  // letters of one more line
            int keptBytes;
        } rows[] = {
            {640, -1, 64000},
            {639, 100, 64001 - 14099},
            {500, -1, 50000},
        };
        for (const auto& row : rows) {
            CMOXDocWindow main;
            for (int i = 0; i < row.lines; ++i)
                main.AddActivityLogLine(CZQString(std::string(99, 'a' + i % 26).c_str()));
            if (row.lastLetters >= 0)
                main.AddActivityLogLine(CZQString(std::string(row.lastLetters, 'z').c_str()));
            main.RefreshActivityLog();
            const CZQString& log = main.GetActivityLog();
            QCOMPARE(static_cast<int>(log.GetLength()), row.keptBytes);
            QCOMPARE(main.GetActivityLogPane()->toPlainText(), QString::fromUtf8(log.GetSafeStringPtr()));
            // The kept text starts at a line break, before a whole line.
            if (row.keptBytes < 50000) {
                QCOMPARE(log.GetSafeStringPtr()[0], '\n');
                QCOMPARE(log.GetSafeStringPtr()[1], char('a' + 141 % 26));
            }
        }
        CMOXDocWindow main;
        main.AddActivityLogLine("Checked in 2 files.");
        main.RefreshActivityLog();
        main.slotactionClearActivityLog();
        main.AddActivityLogBlankLine();
        QCOMPARE(main.GetActivityLog().GetLength(), 0u);
        QVERIFY(main.GetActivityLogPane()->toPlainText().isEmpty());
    }

    // The timer's refresh asks once after the branches of the repositories
    // the source views show, before it refreshes the other windows.
    void theTimerAsksAfterTheShownBranches() {
        tmoxtest::RequestRecord record;
        std::vector<std::string> args = record.ServerArgs();
        args.insert(args.end(), {"--user", "ann:pw", "--line", "mainline Main MID-1", "--line", "repo Main/src"});
        tmoxtest::DevServer server;
        QVERIFY2(server.Start(args), server.error().c_str());
        CMOXDocWindow main;
        QVERIFY(tmoxqtest::LogInToDevServer(main, server));
        main.SetRefreshIsAllowed(true);
        CMOXBranchRepoFileModelManager& manager = main.ClientCache()->Part<CMOXBranchRepoFileModelManager>();
        manager.SetForceSynchronousFetch(true);
        CMOXTreeView branches(nullptr, false);
        CMOXTreeView repositories(nullptr, false);
        CMOXCommonBranchRepoFileViewController view(&manager, &branches, &repositories);
        QVERIFY(view.SetSelectedBranch("Main", "Main", true, false));
        QVERIFY(view.SetSelectedRepo("Main/src", false, 0xFFFFFFFFu));
        const size_t before = record.Count(CMOXRequestCheckBranchTimestamps::kType);
        main.slotactionAutoRefresh();
        QCOMPARE(record.Count(CMOXRequestCheckBranchTimestamps::kType), before + 1);
        QVERIFY(main.IsRefreshAllowed());
    }

    // After an operation: the view's selected repository is listed again,
    // and its branch's repositories; without a view nothing is asked.
    void aViewsRepositoryAndBranchReloaded() {
        tmoxtest::RequestRecord record;
        std::vector<std::string> args = record.ServerArgs();
        args.insert(args.end(), {"--line", "repo Demo/src", "--line", "file Demo/src/a.txt text 1 0 a"});
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServerForDemo(server, args), server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        const int uses = window.Comms()->GetUseCount();
        const size_t listed = record.Count(CMOXRequestGetFileList::kType);
        const size_t trees = record.Count(CMOXRequestGetRepositoryTree::kType);
        window.RefreshRepositoryInView(nullptr);
        window.RefreshBranchInView(nullptr);
        window.UpdateFindInFilesWindow();
        QCOMPARE(record.Count(CMOXRequestGetFileList::kType), listed);
        QCOMPARE(record.Count(CMOXRequestGetRepositoryTree::kType), trees);
        window.RefreshRepositoryInView(view);
        QTRY_VERIFY(record.Count(CMOXRequestGetFileList::kType) > listed);
        window.RefreshBranchInView(view);
        QTRY_VERIFY(record.Count(CMOXRequestGetRepositoryTree::kType) > trees);
        QCOMPARE(window.Comms()->GetUseCount(), uses);
    }

    // With the server gone, Refresh and Hard Refresh name the address and
    // port, leave the windows as they were and allow refresh again; the
    // client stays logged in, so each command the user gives tries again,
    // but one box tells the outage (the status bar says the rest), and the
    // timer's refresh says nothing.
    void stoppedServerGivesTheConnectionMessage() {
        const struct {
            const char* name;
            void (CMOXDocWindow::*refresh)();
        } rows[] = {
            {"soft", &CMOXDocWindow::slotactionSoftRefresh},
            {"hard", &CMOXDocWindow::slotactionHardRefresh},
        };
        for (const auto& row : rows) {
            tmoxtest::DevServer server;
            QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
            CMOXDocWindow main;
            QVERIFY(tmoxqtest::LogInToDevServer(main, server));
            const uint16_t port = server.port();
            auto* users = new TestWindow(main.GetMDIArea()->viewport(), &main, kMOXDialogType_UserListWindow);
            main.SetRefreshIsAllowed(true);
            main.Comms()->ServerDisconnect(true);
            server.Stop();

            const QString expected =
                QStringLiteral(
                    "A connection to the Tavrin MOX Server could not be established.\nPlease verify that the "
                    "Tavrin MOX Server at address 127.0.0.1 and port %1 is running.")
                    .arg(port);
            mainwintest::ModalAnswerer answerer;
            (main.*row.refresh)();
            (main.*row.refresh)();
            main.slotactionAutoRefresh();
            QCOMPARE(answerer.messages(), QStringList{expected});
            QVERIFY(main.IsLoggedIn());
            QCOMPARE(users->refreshes, 0);
            QVERIFY2(main.IsRefreshAllowed(), row.name);
        }
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowRefreshTest)
#include "CMOXDocWindowRefresh_test.moc"
