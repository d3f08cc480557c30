// The main window when the server goes away under it, from the user's
// commands: a Get while the server is down says so in the user's words and
// leaves the client logged in, and once the server is back the next Get
// reaches it; Stop (the button or Escape) ends a get the server stalls at
// once, the get saying it was cancelled; a get the server cuts part way says
// the connection was lost (no socket words), logs how it ended under the
// files it got, and the file list shows the files it placed.
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

#include "gui/models/CMOXSourceFileListView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXFileListModel.h"
#include "gui/operations/CMOXGetFilesDlg.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

const QString kAdvice = QStringLiteral("Check that the server is running and can be reached, then try again.");

// The activity log's lines.
QStringList LogLines(CMOXDocWindow& window) {
    return ToQString(CZQString(window.GetActivityLog())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Runs the Get command on the selection and presses OK in its dialog;
// during the get, step (when given) acts on the progress dialog. The texts
// of the boxes shown.
QStringList GetWithOK(CMOXDocWindow& window, const std::function<bool(QWidget*)>& step = {}) {
    QStringList inside;
    mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
        auto* get = qobject_cast<CMOXGetFilesDlg*>(dialog);
        if (!get) return;
        std::deque<tmoxqtest::Step> steps;
        if (step) steps.push_back(step);
        tmoxqtest::Driver driver(steps);
        inside << driver.Run([&] { get->m_buttonOK->click(); });
    });
    window.GetActions().actionGet->m_pMenuAction->trigger();
    return inside + answers.messages();
}

}  // namespace

class CMOXDocWindowServerGoneTest : public QObject {
    Q_OBJECT

private slots:
    void aFailedGetLeavesTheClientReadyForTheServersReturn() {
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        const std::vector<std::string> seed{"--line", "file Demo/a.txt text 1 0 alpha", "--line",
                                            "workdir demo Demo Demo " + work.path()};
        QVERIFY2(mainwintest::StartServer(server, seed), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        window.activateWindow();
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(window.GetActions().actionGet->isEnabled(), 5000);

        server.Stop();
        const QStringList down = GetWithOK(window);
        QCOMPARE(down, QStringList{"Error getting files: Unable to connect to the server. " + kAdvice});
        // Still logged in, the commands still there.
        QVERIFY(window.IsLoggedIn());
        QVERIFY(window.GetActions().actionGet->isEnabled());

        // The server back on its port, as a fresh start.
        std::vector<std::string> again{"--user", "demo:demo", "--line", "mainline Demo", "--fault", "upgrade=none"};
        again.insert(again.end(), seed.begin(), seed.end());
        QVERIFY2(server.Restart(again), server.error().c_str());
        QCOMPARE(GetWithOK(window), QStringList());
        QCOMPARE(tmoxtest::TempDir::read(work.file("a.txt")), std::string("alpha"));
        QVERIFY(LogLines(window).contains("Retrieved file " + QString::fromStdString(work.file("a.txt"))));
    }

    // A large get the server stalls half-way: Stop or Escape ends it long
    // before the reply wait would, without a box; the activity log says it
    // was cancelled.
    void stopAnswersAtOnceWhileTheServerStalls_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Stop") << false;
        QTest::newRow("Escape") << true;
    }
    void stopAnswersAtOnceWhileTheServerStalls() {
        QFETCH(bool, escape);
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "big Demo big.bin 20000000", "--line",
                                                   "workdir demo Demo Demo " + work.path(), "--fault",
                                                   "stall-after=2000000"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        window.activateWindow();
        QVERIFY(mainwintest::SelectFile(*view, "big.bin"));
        QTRY_VERIFY_WITH_TIMEOUT(window.GetActions().actionGet->isEnabled(), 5000);
        QElapsedTimer stopped;
        const QStringList shown = GetWithOK(window, [&](QWidget* modal) {
            auto* progress = qobject_cast<QProgressDialog*>(modal);
            if (!progress) return false;
            // Once the transfer stalls, the interface still answers.
            tmoxqtest::ActFromTheEventLoop(
                progress,
                [progress, escape, &stopped] {
                    stopped.start();
                    // A user's Escape reaches the window they look at: the
                    // progress window is the active one, as on a desktop.
                    if (escape) {
                        QApplication::setActiveWindow(progress);
                        QTest::keyClick(progress->windowHandle(), Qt::Key_Escape);
                    } else if (auto* stop = progress->findChild<QPushButton*>()) {
                        stop->click();
                    }
                },
                1500);
            return true;
        });
        QVERIFY(stopped.isValid());
        // Well inside the minute the reply wait allows.
        QVERIFY2(stopped.elapsed() < 20000, qPrintable(QString::number(stopped.elapsed())));
        QCOMPARE(shown, QStringList());
        QVERIFY2(LogLines(window).contains("Get cancelled."), qPrintable(LogLines(window).join("|")));
        QVERIFY(window.IsLoggedIn());
        QVERIFY(!QFile::exists(QString::fromStdString(work.file("big.bin"))));
    }

    // The server drops the connection part way through a get of 60 files:
    // the box says the connection was lost, the activity log lists the files
    // got and how the get ended, and the list shows those files current.
    void aGetCutPartWayIsToldInTheUsersWords() {
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "gen Demo f 60 20000", "--line",
                                                   "workdir demo Demo Demo " + work.path(), "--fault",
                                                   "drop-after=1200000"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        window.activateWindow();
        QAbstractItemView* list = view->m_pFileListView->GetDetailsView();
        QTRY_VERIFY_WITH_TIMEOUT(list->model()->rowCount() == 60, 20000);
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(window.GetActions().actionGet->isEnabled(), 5000);
        const QStringList shown = GetWithOK(window);
        QCOMPARE(shown, QStringList{"Error getting files: The connection to the server was lost. " + kAdvice});
        const QStringList lines = LogLines(window);
        int got = 0;
        for (const QString& line : lines) got += line.startsWith("Retrieved file ") ? 1 : 0;
        QVERIFY2(got > 0 && got < 60, qPrintable(lines.join("|")));
        QCOMPARE(lines.last(), "Error getting files: The connection to the server was lost. " + kAdvice);
        // Each file got is on disk, whole, and the list says so.
        QDir folder(QString::fromStdString(work.path()));
        QCOMPARE(int(folder.entryList({"f*.txt"}, QDir::Files).size()), got);
        QAbstractItemModel* model = list->model();
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                int current = 0;
                for (int r = 0; r < model->rowCount(); ++r)
                    current += model->index(r, CMOXFileListModel::kColumnStatus).data().toString() == "current";
                return current == got;
            }(),
            10000);
    }

    // An outage as the user meets it: the first command that finds the
    // server gone says so and what to do; the status bar says it until the
    // server answers; the other commands of that outage bring no box; once
    // the server is back the next command reaches it, the status bar says
    // who is logged in again, and a new outage is told again.
    void anOutageIsToldOnceAndTheStatusBarSaysItUntilTheServerAnswers() {
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        const std::vector<std::string> seed{"--line", "file Demo/a.txt text 1 0 alpha", "--line",
                                            "file Demo/b.txt text 1 0 beta", "--line",
                                            "workdir demo Demo Demo " + work.path()};
        QVERIFY2(mainwintest::StartServer(server, seed), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        window.activateWindow();
        QLabel* login = window.GetLoginLabel();
        QCOMPARE(login->text(), QStringLiteral(" Logged in as: demo"));
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(window.GetActions().actionGet->isEnabled(), 5000);

        server.Stop();
        QCOMPARE(GetWithOK(window), QStringList{"Error getting files: Unable to connect to the server. " + kAdvice});
        QTRY_COMPARE(login->text(), QStringLiteral(" The server cannot be reached."));
        QVERIFY(login->toolTip().startsWith("Check that the server is running"));
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Not connected."));
        // The rest of the outage: other rows, the same command again, another command.
        QVERIFY(mainwintest::SelectFile(*view, "b.txt"));
        QCOMPARE(GetWithOK(window), QStringList());
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        {
            mainwintest::ModalAnswerer answers;
            window.GetActions().actionCheckOut->m_pMenuAction->trigger();
            QTest::qWait(200);
            QCOMPARE(answers.messages(), QStringList());
        }
        QCOMPARE(login->text(), QStringLiteral(" The server cannot be reached."));

        std::vector<std::string> again{"--user", "demo:demo", "--line", "mainline Demo", "--fault", "upgrade=none"};
        again.insert(again.end(), seed.begin(), seed.end());
        QVERIFY2(server.Restart(again), server.error().c_str());
        QCOMPARE(GetWithOK(window), QStringList());
        QCOMPARE(tmoxtest::TempDir::read(work.file("a.txt")), std::string("alpha"));
        QTRY_COMPARE(login->text(), QStringLiteral(" Logged in as: demo"));
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Connected."));

        server.Stop();
        QCOMPARE(GetWithOK(window), QStringList{"Error getting files: Unable to connect to the server. " + kAdvice});
    }

    // Refresh (F5) is the first command to meet the outage: its box says so
    // and what to do, and the commands after it bring none (here Get, and
    // Refresh again), the status bar saying the rest.
    void anOutageRefreshMeetsFirstIsToldOnce() {
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        const std::vector<std::string> seed{"--line", "file Demo/a.txt text 1 0 alpha", "--line",
                                            "workdir demo Demo Demo " + work.path()};
        QVERIFY2(mainwintest::StartServer(server, seed), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        window.activateWindow();
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(window.GetActions().actionGet->isEnabled(), 5000);
        server.Stop();
        QStringList shown;
        {
            mainwintest::ModalAnswerer answers;
            window.GetActions().actionHardRefresh->m_pMenuAction->trigger();
            QTest::qWait(200);
            shown = answers.messages();
        }
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.front().startsWith("A connection to the Tavrin MOX Server could not be established."),
                 qPrintable(shown.front()));
        QTRY_COMPARE(window.GetLoginLabel()->text(), QStringLiteral(" The server cannot be reached."));
        QCOMPARE(GetWithOK(window), QStringList());
        {
            mainwintest::ModalAnswerer answers;
            window.GetActions().actionHardRefresh->m_pMenuAction->trigger();
            QTest::qWait(200);
            QCOMPARE(answers.messages(), QStringList());
        }
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowServerGoneTest)
#include "CMOXDocWindowServerGone_test.moc"
