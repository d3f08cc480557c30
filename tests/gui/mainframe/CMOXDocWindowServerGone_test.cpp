// The main window when the server goes away under it, from the user's
// commands: a Get while the server is down says so in the user's words and
// leaves the client logged in, and once the server is back the next Get
// reaches it; Stop (the button or Escape) ends a get the server stalls at
// once, the get saying it was cancelled; a get the server cuts part way says
// the socket's own words for the lost connection, logs how it ended under the
// files it got, and the file list shows the files it placed.
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTreeWidget>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/browse/CMOXSourceFileDetailsPane.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXFileListModel.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/operations/CMOXAddToLabelDlg.h"
#include "gui/operations/CMOXCheckoutFilesDlg.h"
#include "gui/operations/CMOXCreateLabelDlg.h"
#include "gui/operations/CMOXGetFilesDlg.h"
#include "gui/operations/CMOXLabelsDlg.h"
#include "gui/panes/history/CMOXAbstractHistoryPane.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "gui/framework/widgets/CMOXActivityLog.h"
#include "protocol/CMOXRequestLabel.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/EventLoopPoll.h"
#include "support/qt/MainWindowTest.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// The activity log's lines.
QStringList LogLines(CMOXDocWindow& window) {
    return ToQString(CZQString(window.GetActivityLog())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The prefix and the reason of an outage: the server could not be reached,
// or the window's connection was found lost.
bool IsOutageReason(const QString& text, const char* prefix) {
    if (!text.startsWith(QString::fromUtf8(prefix)) || !text.endsWith('.')) return false;
    const QString reason = text.mid(int(std::strlen(prefix)));
    return QStringList({"Server not found.", "Socket closed.", "The connection to the server was lost.",
                        QString::fromLocal8Bit(std::strerror(ECONNRESET)) + ".",
                        QString::fromLocal8Bit(std::strerror(EPIPE)) + "."})
        .contains(reason);
}

// The server back on its port, as a fresh start with the seed lines.
bool RestartAsNew(tmoxtest::DevServer& server, const std::vector<std::string>& seed) {
    std::vector<std::string> again{"--user", "demo:demo", "--line", "mainline Demo", "--fault", "upgrade=none"};
    again.insert(again.end(), seed.begin(), seed.end());
    return server.Restart(again);
}

// The server started with the seed lines, saved as the login a window made
// after it starts with.
bool StartAsTheLogin(tmoxtest::DevServer& server, const std::vector<std::string>& seed) {
    if (!mainwintest::StartServer(server, seed)) return false;
    mainwintest::SaveServer(server.port(), "demo", "demo");
    return true;
}

// The window logged in, its source view at Demo with a.txt selected and Get
// enabled; none when any step failed.
CMOXSourceView* LogInWithAFileSelected(CMOXDocWindow& window) {
    CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
    if (!view) return nullptr;
    window.activateWindow();
    if (!mainwintest::SelectFile(*view, "a.txt")) return nullptr;
    return QTest::qWaitFor([&] { return window.GetActions().actionGet->isEnabled(); }, 5000) ? view : nullptr;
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
        QVERIFY2(StartAsTheLogin(server, seed), server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        window.activateWindow();
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(window.GetActions().actionGet->isEnabled(), 5000);

        server.Stop();
        const QStringList down = GetWithOK(window);
        QCOMPARE(down, QStringList{"Error getting files: Server not found."});
        // Still logged in, the commands still there (once the window the
        // box stood over is active again).
        QVERIFY(window.IsLoggedIn());
        QTRY_VERIFY(window.GetActions().actionGet->isEnabled());

        // The server back on its port, as a fresh start.
        QVERIFY2(RestartAsNew(server, seed), server.error().c_str());
        QCOMPARE(GetWithOK(window), QStringList());
        QCOMPARE(tmoxtest::TempDir::read(work.file("a.txt")), std::string("alpha"));
        QVERIFY(LogLines(window).contains("Retrieved file " + QString::fromStdString(work.file("a.txt"))));
    }

    // A large get the server stalls half-way: Stop or Escape ends it long
    // before the reply wait would, without a box or a line of its own in the
    // activity log.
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
            // Once the transfer stalls (the bar, in KB, at the last chunk the
            // server sends before it falls silent: 1,920 of its 2,000,000
            // bytes), the interface still answers.
            auto acting = std::make_shared<tmoxqtest::ActingOn>(progress);
            tmoxqtest::WhenFromTheEventLoop(
                progress, [progress] { return progress->maximum() > 10000 && progress->value() >= 1900; },
                [progress, escape, &stopped, acting](bool) {
                    stopped.start();
                    // A user's Escape reaches the window they look at: the
                    // progress window is the active one, as on a desktop.
                    if (escape) {
                        QApplication::setActiveWindow(progress);
                        QTest::keyClick(progress->windowHandle(), Qt::Key_Escape);
                    } else if (auto* stop = progress->findChild<QPushButton*>()) {
                        stop->click();
                    }
                });
            return true;
        });
        QVERIFY(stopped.isValid());
        // Well inside the minute the reply wait allows.
        QVERIFY2(stopped.elapsed() < 20000, qPrintable(QString::number(stopped.elapsed())));
        QCOMPARE(shown, QStringList());
        QVERIFY2(!LogLines(window).contains("Get cancelled."), qPrintable(LogLines(window).join("|")));
        QVERIFY(window.IsLoggedIn());
        QVERIFY(!QFile::exists(QString::fromStdString(work.file("big.bin"))));
    }

    // The server drops the connection part way through a get of 60 files:
    // the box says the connection was lost or a file could not be received
    // (where the cut falls in its contents), the activity log lists the files
    // got (the box, not the log, tells how the get ended), and the list shows
    // those files current.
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
        // The prefix, then the socket's own text (a cut inside a file's
        // contents is a file transfer error).
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.front() == "Error getting files: Socket closed." ||
                     shown.front() == "Error getting files: A file could not be received." ||
                     shown.front() == "Error getting files: " + QString::fromLocal8Bit(std::strerror(ECONNRESET)) ||
                     shown.front() == "Error getting files: " + QString::fromLocal8Bit(std::strerror(EPIPE)),
                 qPrintable(shown.front()));
        const QStringList lines = LogLines(window);
        int got = 0;
        for (const QString& line : lines) got += line.startsWith("Retrieved file ") ? 1 : 0;
        QVERIFY2(got > 0 && got < 60, qPrintable(lines.join("|")));
        QVERIFY2(!lines.contains(shown.front()), qPrintable(lines.join("|")));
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

    // A get that fails tells it over its dialog, which then closes: the box
    // stands over the Get Files dialog while it still shows, and Get is
    // enabled again once both are gone.
    void aFailedGetsBoxStandsOverItsDialog() {
        tmoxtest::DevServer server;
        const std::vector<std::string> seed{"--line", "file Demo/a.txt text 1 0 alpha"};
        QVERIFY2(StartAsTheLogin(server, seed), server.error().c_str());
        CMOXDocWindow window;
        QVERIFY(LogInWithAFileSelected(window));
        server.Stop();
        QPointer<CMOXGetFilesDlg> get;
        bool getShownUnderTheBox = false;
        bool getOpenAfter = true;
        QWidget* boxParent = nullptr;
        const QWidget* getDialog = nullptr;  // compared, never used once it is gone
        QStringList shown;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            get = qobject_cast<CMOXGetFilesDlg*>(dialog);
            if (!get) return;
            getDialog = get.data();
            tmoxqtest::Driver driver({[&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                if (!box) return false;
                getShownUnderTheBox = get && get->isVisible();
                boxParent = box->parentWidget();
                shown << box->text().trimmed();
                box->accept();
                return true;
            }});
            driver.Run([&] { get->m_buttonOK->click(); });
            getOpenAfter = get && get->isVisible();
        });
        window.GetActions().actionGet->m_pMenuAction->trigger();
        QCOMPARE(shown, QStringList{"Error getting files: Server not found."});
        QVERIFY(getShownUnderTheBox);
        QVERIFY(!getOpenAfter);
        QTRY_VERIFY(window.GetActions().actionGet->isEnabled());
        QVERIFY(getDialog && boxParent == getDialog);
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
        QVERIFY2(StartAsTheLogin(server, seed), server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        window.activateWindow();
        QLabel* login = window.GetLoginLabel();
        QCOMPARE(login->text(), QStringLiteral(" Logged in as: demo"));
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(window.GetActions().actionGet->isEnabled(), 5000);

        server.Stop();
        QCOMPARE(GetWithOK(window), QStringList{"Error getting files: Server not found."});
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
            // A box shows while the command runs, or from what it left for
            // the event loop.
            QVERIFY(tmoxqtest::AfterQueuedWork());
            QCOMPARE(answers.messages(), QStringList());
        }
        QCOMPARE(login->text(), QStringLiteral(" The server cannot be reached."));

        QVERIFY2(RestartAsNew(server, seed), server.error().c_str());
        QCOMPARE(GetWithOK(window), QStringList());
        QCOMPARE(tmoxtest::TempDir::read(work.file("a.txt")), std::string("alpha"));
        QTRY_COMPARE(login->text(), QStringLiteral(" Logged in as: demo"));
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Connected."));

        server.Stop();
        QCOMPARE(GetWithOK(window), QStringList{"Error getting files: Server not found."});
    }

    // Refresh (F5) is the first command to meet the outage: its box says so
    // and what to do, and the commands after it bring none (here Get, and
    // Refresh again), the status bar saying the rest.
    void anOutageRefreshMeetsFirstIsToldOnce() {
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        const std::vector<std::string> seed{"--line", "file Demo/a.txt text 1 0 alpha", "--line",
                                            "workdir demo Demo Demo " + work.path()};
        QVERIFY2(StartAsTheLogin(server, seed), server.error().c_str());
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
            QVERIFY(tmoxqtest::AfterQueuedWork());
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
            QVERIFY(tmoxqtest::AfterQueuedWork());
            QCOMPARE(answers.messages(), QStringList());
        }
    }

    // Add to Label in an outage already told, its dialog closing as a
    // labelling does: a new label refused by the outage (Create Label's box
    // tells the outage, and its own line says why), then an existing label
    // chosen and OK. The server stopped, OK's connect fails in the same
    // outage and brings no second box; dropping the connection at each
    // label request, OK connects again (the outage is over) and the
    // labelling's drop is a new outage, told in a box of its own. The
    // activity log gets no labelling line either way.
    void addToLabelInAnOutageAlreadyToldBoxesOnce() {
        CMOXCreateLabelDlg::RegisterAsLabelCreator();
        struct Uninstall {
            ~Uninstall() { MOXOpeners::Install<CMOXLabelCreator>({}); }
        } uninstall;
        const struct {
            const char* name;
            bool stop;
            const char* boxed;  // the start of the labelling's own box, when it has one
            int boxes;
        } rows[] = {
            {"server stopped", true,
             "Error labeling files / repository: A connection to the Tavrin MOX Server could not be established. ", 1},
            {"connection dropped", false, "Error labeling files / repository: Socket closed.",
             2},
        };
        for (const auto& row : rows) {
            tmoxtest::TempDir work;
            tmoxtest::DevServer server;
            std::vector<std::string> seed{"--line", "file Demo/a.txt text 1 0 alpha", "--line",
                                          "label Rel Demo/a.txt 1", "--line", "workdir demo Demo Demo " + work.path()};
            if (!row.stop)
                for (uint16_t type : {CMOXRequestUpdateLabel::kType, CMOXRequestLabelFileOrDirectory::kType})
                    seed.insert(seed.end(), {"--fault", "drop-type=" + std::to_string(type) + ":0"});
            QVERIFY2(StartAsTheLogin(server, seed), server.error().c_str());
            CMOXDocWindow window;
            QVERIFY(LogInWithAFileSelected(window));
            CMOXActions& a = window.GetActions();
            QTRY_VERIFY_WITH_TIMEOUT(a.actionAddToLabel->isEnabled(), 5000);
            QStringList inside;
            QString createLine;
            int result = -1;
            {
                mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                    auto* label = qobject_cast<CMOXAddToLabelDlg*>(dialog);
                    if (!label) return;
                    if (row.stop) server.Stop();
                    label->m_comboLabel->setCurrentIndex(
                        label->m_comboLabel->findText(QStringLiteral("<New label>")));
                    {
                        mainwintest::ModalAnswerer create([&](QDialog* inner) {
                            auto* made = qobject_cast<CMOXCreateLabelDlg*>(inner);
                            if (!made) return;
                            made->m_editName->setText(QStringLiteral("Fresh"));
                            mainwintest::ModalAnswerer refused;
                            made->m_buttonOK->click();
                            inside << refused.messages();
                            if (made->m_labelFailure->isVisible()) createLine = made->m_labelFailure->text();
                        });
                        label->m_buttonOK->click();
                        inside << create.messages();
                    }
                    QVERIFY(label->isVisible());
                    label->m_comboLabel->setCurrentIndex(label->m_comboLabel->findText(QStringLiteral("Rel")));
                    mainwintest::ModalAnswerer ok;
                    label->m_buttonOK->click();
                    inside << ok.messages();
                    result = label->result();
                });
                a.actionAddToLabel->m_pMenuAction->trigger();
                inside << answers.messages();
            }
            QVERIFY2(result == QDialog::Accepted, row.name);
            QVERIFY2(inside.size() == row.boxes, qPrintable(QString(row.name) + ": " + inside.join("|")));
            QVERIFY2(inside.first().startsWith("Error creating label: "), qPrintable(inside.join("|")));
            if (row.boxes == 2) QVERIFY2(inside.last().startsWith(row.boxed), qPrintable(inside.join("|")));
            QVERIFY2(createLine.startsWith("Error creating label: "), qPrintable(createLine));
            const QStringList log = LogLines(window);
            QVERIFY2(log.filter(QRegularExpression("^(Labeled |Error labeling)")).isEmpty(),
                     qPrintable(QString(row.name) + ": " + log.join("|")));
            CMOXServerOutage::Instance().End();
        }
    }

    // Add to Label the first to meet a stopped server (no outage told yet,
    // the idle connection closed): its box says the connection could not be
    // established, at the server's address and port, and it is the outage's
    // telling, so the Hard Refresh after it boxes nothing.
    void addToLabelsConnectBoxTellsTheOutage() {
        CMOXServerOutage::Instance().End();
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        const std::vector<std::string> seed{"--line", "file Demo/a.txt text 1 0 alpha", "--line",
                                            "label Rel Demo/a.txt 1", "--line",
                                            "workdir demo Demo Demo " + work.path()};
        QVERIFY2(StartAsTheLogin(server, seed), server.error().c_str());
        const int port = server.port();
        CMOXDocWindow window;
        QVERIFY(LogInWithAFileSelected(window));
        CMOXActions& a = window.GetActions();
        QTRY_VERIFY_WITH_TIMEOUT(a.actionAddToLabel->isEnabled(), 5000);
        QStringList inside;
        int result = -1;
        {
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* label = qobject_cast<CMOXAddToLabelDlg*>(dialog);
                if (!label) return;
                // The server gone once the idle connection was closed.
                server.Stop();
                window.Comms()->ServerDisconnect(true);
                label->m_comboLabel->setCurrentIndex(label->m_comboLabel->findText(QStringLiteral("Rel")));
                mainwintest::ModalAnswerer ok;
                label->m_buttonOK->click();
                inside << ok.messages();
                result = label->result();
            });
            a.actionAddToLabel->m_pMenuAction->trigger();
            inside << answers.messages();
        }
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY2(inside.size() == 1, qPrintable(inside.join("|")));
        QVERIFY2(inside.front().startsWith("A connection to the Tavrin MOX Server could not be established."),
                 qPrintable(inside.front()));
        QVERIFY2(inside.front().contains(QStringLiteral("port %1").arg(port)), qPrintable(inside.front()));
        QVERIFY(CMOXServerOutage::Instance().IsHeld());
        QVERIFY(window.IsLoggedIn());
        {
            mainwintest::ModalAnswerer answers;
            a.actionHardRefresh->m_pMenuAction->trigger();
            QCOMPARE(answers.messages(), QStringList());
        }
        CMOXServerOutage::Instance().End();
    }

    // The label dialogs in an outage already told (by a Get) box nothing
    // more, and each says why in its own line: Add Label's list, which
    // holds only "<New label>", the labels its Select... finds none of, and
    // Create Label, whose OK leaves it open with the name entered. Once the
    // server is back the labels are listed and the lines are gone.
    void theLabelDialogsSayWhyInAnOutageAlreadyTold() {
        CMOXCreateLabelDlg::RegisterAsLabelCreator();
        CMOXLabelsDlg::RegisterAsLabelSelector();
        struct Uninstall {
            ~Uninstall() {
                MOXOpeners::Install<CMOXLabelCreator>({});
                MOXOpeners::Install<CMOXLabelSelector>({});
            }
        } uninstall;
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        const std::vector<std::string> seed{"--line", "file Demo/a.txt text 1 0 alpha", "--line",
                                            "label Rel Demo/a.txt 1", "--line", "workdir demo Demo Demo " + work.path()};
        QVERIFY2(StartAsTheLogin(server, seed), server.error().c_str());
        CMOXDocWindow window;
        QVERIFY(LogInWithAFileSelected(window));
        server.Stop();
        QCOMPARE(GetWithOK(window).size(), 1);
        QAction* addLabel = window.GetActions().actionAddToLabel->m_pMenuAction;
        QTRY_VERIFY(addLabel->isEnabled());
        const auto comboTexts = [](QComboBox* combo) {
            QStringList texts;
            for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
            return texts;
        };
        QStringList listed, lines, inside;
        int selectorRows = -1;
        bool createStaysOpen = false;
        QString typedName;
        const auto shownLine = [](QLabel* line) { return line->isVisible() ? line->text() : QStringLiteral("<hidden>"); };
        {
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* label = qobject_cast<CMOXAddToLabelDlg*>(dialog);
                if (!label) return;
                listed = comboTexts(label->m_comboLabel);
                lines << shownLine(label->m_labelFailure);
                {
                    mainwintest::ModalAnswerer select([&](QDialog* inner) {
                        auto* labels = qobject_cast<CMOXLabelsDlg*>(inner);
                        if (!labels) return;
                        selectorRows = labels->m_treewidgetLabels->topLevelItemCount();
                        lines << shownLine(labels->m_labelFailure);
                        inner->reject();
                    });
                    label->m_buttonBrowseLabels->click();
                    inside << select.messages();
                }
                {
                    mainwintest::ModalAnswerer create([&](QDialog* inner) {
                        auto* made = qobject_cast<CMOXCreateLabelDlg*>(inner);
                        if (!made) return;
                        made->m_editName->setText(QStringLiteral("Fresh"));
                        mainwintest::ModalAnswerer refused;
                        made->m_buttonOK->click();
                        inside << refused.messages();
                        createStaysOpen = made->isVisible();
                        typedName = made->m_editName->text();
                        lines << shownLine(made->m_labelFailure);
                        made->reject();
                    });
                    label->m_comboLabel->setCurrentIndex(0);
                    label->m_buttonOK->click();
                    inside << create.messages();
                }
                QVERIFY(label->isVisible());
                label->reject();
            });
            addLabel->trigger();
            inside << answers.messages();
        }
        QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
        QCOMPARE(listed, QStringList{"<New label>"});
        QCOMPARE(selectorRows, 0);
        QVERIFY(createStaysOpen);
        QCOMPARE(typedName, QStringLiteral("Fresh"));
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].startsWith("Error retrieving labels: ") && lines[1].startsWith("Error retrieving labels: ") &&
                     lines[2].startsWith("Error creating label: "),
                 qPrintable(lines.join("|")));
        // The reason is the outage's: the server could not be reached, or
        // the connection the window held was found lost (which of the two
        // depends on whether the window's connection was still open).
        QVERIFY2(lines[0].contains("Server not found") || lines[0].endsWith(": Socket closed.") ||
                     lines[0].endsWith(QString::fromLocal8Bit(std::strerror(ECONNRESET))) ||
                     lines[0].endsWith(QString::fromLocal8Bit(std::strerror(EPIPE))) ||
                     lines[0].endsWith(": The connection to the server was lost."),
                 qPrintable(lines[0]));

        QVERIFY2(RestartAsNew(server, seed), server.error().c_str());
        listed.clear();
        lines.clear();
        {
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* label = qobject_cast<CMOXAddToLabelDlg*>(dialog);
                if (!label) return;
                listed = comboTexts(label->m_comboLabel);
                lines << shownLine(label->m_labelFailure);
                label->reject();
            });
            addLabel->trigger();
            QCOMPARE(answers.messages(), QStringList());
        }
        QCOMPARE(listed, (QStringList{"<New label>", "Rel"}));
        QCOMPARE(lines, QStringList{"<hidden>"});
    }

    // History in an outage already told (by a Get), in either window mode:
    // its dialog opens with an empty list and no box, its Branch and File
    // fields say whose history it is, and the pane's line says why, for a
    // file (the file history pane) and for a repository (the repository
    // history pane); once the server is back the next History lists the
    // events and the line is gone.
    void historySaysWhyItsListIsEmpty() {
        const struct {
            const char* name;
            bool repository;
            bool docked;
            const char* prefix;
            const char* item;  // the File (or Repository) field
        } rows[] = {
            {"file", false, true, "Error getting history: ", "Demo/a.txt"},
            {"file, top-level", false, false, "Error getting history: ", "Demo/a.txt"},
            {"repository", true, true, "Error retrieving history: ", "Demo"},
        };
        for (const auto& row : rows) {
            CMOXServerOutage::Instance().End();
            tmoxtest::DevServer server;
            const std::vector<std::string> seed{"--line", "file Demo/a.txt text 1 0 alpha"};
            QVERIFY2(StartAsTheLogin(server, seed), server.error().c_str());
            if (!row.docked)
                mainwintest::WriteSettings(mainwintest::ReadSettings().replaceInStrings(
                    QStringLiteral("IsDockedUIMode:true"), QStringLiteral("IsDockedUIMode:false")));
            CMOXDocWindow window;
            CMOXSourceView* view = LogInWithAFileSelected(window);
            QVERIFY2(view, row.name);
            server.Stop();
            QCOMPARE(GetWithOK(window).size(), 1);
            if (row.repository) {
                window.activateWindow();
                QVERIFY(view->SetFocusToRepo());
                QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
            }
            QAction* history = window.GetActions().actionHistory->m_pMenuAction;
            QTRY_VERIFY_WITH_TIMEOUT(history->isEnabled(), 5000);
            struct Seen {
                QString line;
                bool lineShown = false;
                int rows = -1;
                int dialogs = 0;
                bool settled = false;
                QString branch, item;
            };
            const auto open = [&](Seen& seen) {
                mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                    auto* shown = qobject_cast<CMOXHistoryDlg*>(dialog);
                    if (!shown || !shown->GetPane()) return;
                    CMOXAbstractHistoryPane* pane = shown->GetPane();
                    seen.branch = pane->m_editBranch->text();
                    seen.item = pane->m_editFile->text();
                    seen.line = pane->m_labelFailure->text();
                    seen.lineShown = pane->m_labelFailure->isVisibleTo(shown);
                    seen.rows = pane->m_treeviewDetails->model()->rowCount();
                    // With TMOX_TEST_PICTURES set (a folder), the dialog of the
                    // failed load as shown.
                    const QString pictures = qEnvironmentVariable("TMOX_TEST_PICTURES");
                    if (!pictures.isEmpty() && seen.lineShown)
                        shown->grab().save(pictures + "/history-" + QString(row.name).replace(", ", "-") + ".png");
                });
                history->trigger();
                seen.settled = tmoxqtest::AfterQueuedWork();
                seen.dialogs = answers.dialogsSeen();
                return answers.messages();
            };
            Seen down;
            QStringList shown = open(down);
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY(down.settled);
            QCOMPARE(down.dialogs, 1);
            QCOMPARE(down.rows, 0);
            QCOMPARE(window.IsDockedUIMode(), row.docked);
            QCOMPARE(down.branch, QStringLiteral("Demo"));
            QCOMPARE(down.item, QString::fromUtf8(row.item));
            QVERIFY2(down.lineShown, row.name);
            // The outage's reason: the server could not be reached, or the
            // window's connection was found lost (the status's own text ends
            // in "." in the file pane's words, as its box has it).
            QString reason = down.line.mid(int(std::strlen(row.prefix)));
            if (reason.endsWith('.')) reason.chop(1);
            QVERIFY2(down.line.startsWith(row.prefix) &&
                         QStringList({"Server not found", "Socket closed",
                                      QString::fromLocal8Bit(std::strerror(ECONNRESET)),
                                      QString::fromLocal8Bit(std::strerror(EPIPE)),
                                      "The connection to the server was lost"})
                             .contains(reason),
                     qPrintable(QString(row.name) + ": " + down.line));

            QVERIFY2(RestartAsNew(server, seed), server.error().c_str());
            Seen back;
            shown = open(back);
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY(back.settled);
            QCOMPARE(back.dialogs, 1);
            // (The seed gives the file its version's event; the repository
            // none of its own.)
            if (!row.repository) QVERIFY2(back.rows > 0, row.name);
            QVERIFY2(!back.lineShown, qPrintable(QString(row.name) + ": " + back.line));
        }
        CMOXServerOutage::Instance().End();
    }

    // Repository History opened in an outage already told, its line saying
    // why its list is empty; the server comes back while the dialog stays
    // open, and the user's next choice that loads the history again (Include
    // file history, List recursively, the date filter) lists the events and
    // takes the line away, with no box.
    void repositoryHistoryReloadedOnceTheServerIsBackDropsItsLine() {
        const char* rows[] = {"Include file history", "List recursively", "Filter by date"};
        for (const char* row : rows) {
            CMOXServerOutage::Instance().End();
            tmoxtest::DevServer server;
            const std::vector<std::string> seed{"--line", "file Demo/a.txt text 1 0 alpha"};
            QVERIFY2(StartAsTheLogin(server, seed), server.error().c_str());
            CMOXDocWindow window;
            CMOXSourceView* view = LogInWithAFileSelected(window);
            QVERIFY2(view, row);
            server.Stop();
            QCOMPARE(GetWithOK(window).size(), 1);
            window.activateWindow();
            QVERIFY(view->SetFocusToRepo());
            QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
            QAction* history = window.GetActions().actionHistory->m_pMenuAction;
            QTRY_VERIFY_WITH_TIMEOUT(history->isEnabled(), 5000);
            struct Seen {
                bool downShown = false;
                bool restarted = false;
                QString backLine;
                bool backShown = true;
                int backRows = -1;
            } seen;
            QStringList shown;
            {
                mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                    auto* opened = qobject_cast<CMOXHistoryDlg*>(dialog);
                    if (!opened || !opened->GetPane()) return;
                    CMOXAbstractHistoryPane* pane = opened->GetPane();
                    seen.downShown = pane->m_labelFailure->isVisibleTo(opened);
                    seen.restarted = RestartAsNew(server, seed);
                    if (!seen.restarted) return;
                    const QString choice = QString::fromUtf8(row);
                    if (choice == "Include file history")
                        pane->m_checkIncludeFileHistory->click();
                    else if (choice == "List recursively")
                        pane->m_checkListRecursively->click();
                    else
                        pane->m_checkFilterByDate->click();
                    seen.backLine = pane->m_labelFailure->text();
                    seen.backShown = pane->m_labelFailure->isVisibleTo(opened);
                    seen.backRows = pane->m_treeviewDetails->model()->rowCount();
                });
                history->trigger();
                QVERIFY(tmoxqtest::AfterQueuedWork());
                QCOMPARE(answers.dialogsSeen(), 1);
                shown = answers.messages();
            }
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row) + ": " + shown.join("|")));
            QVERIFY2(seen.downShown, row);
            QVERIFY2(seen.restarted, server.error().c_str());
            QVERIFY2(!seen.backShown, qPrintable(QString(row) + ": " + seen.backLine));
            QVERIFY2(seen.backRows >= 0, row);
        }
        CMOXServerOutage::Instance().End();
    }

    // One outage, one box: Get is the first command to meet the stopped
    // server and boxes it; Working Directories, which opens nothing without
    // the list of them, brings no second box and says why in the status bar
    // and the activity log (the Get's box is its only word). Once the server is back
    // Working Directories opens its dialog.
    void anOutageIsBoxedOnceAndEachCommandLogsWhy() {
        tmoxtest::DevServer server;
        const std::vector<std::string> seed{"--line", "file Demo/a.txt text 1 0 alpha"};
        QVERIFY2(StartAsTheLogin(server, seed), server.error().c_str());
        CMOXDocWindow window;
        QVERIFY(LogInWithAFileSelected(window));
        server.Stop();
        QCOMPARE(GetWithOK(window), QStringList{"Error getting files: Server not found."});
        QAction* workdirs = window.GetActions().actionEditWorkingDirectories->m_pMenuAction;
        QVERIFY(workdirs->isEnabled());
        {
            mainwintest::ModalAnswerer answers;
            workdirs->trigger();
            QVERIFY(tmoxqtest::AfterQueuedWork());
            QCOMPARE(answers.messages(), QStringList());
            QCOMPARE(answers.dialogsSeen(), 0);
        }
        // The reason is the outage's: the server could not be reached, or the
        // window's connection was found lost.
        const QString said = window.statusBar()->currentMessage();
        QVERIFY2(said.startsWith("Error getting working directory list: "), qPrintable(said));
        const QStringList log = LogLines(window);
        QVERIFY2(!log.contains("Error getting files: Server not found.") && log.contains(said),
                 qPrintable(log.join(" | ")));
        // The pane shows the log as it stands.
        QCOMPARE(window.GetActivityLogPane()->toPlainText().split('\n', Qt::SkipEmptyParts), log);
        QVERIFY2(RestartAsNew(server, seed), server.error().c_str());
        {
            mainwintest::ModalAnswerer answers;
            workdirs->trigger();
            QCOMPARE(answers.messages(), QStringList());
            QCOMPARE(answers.dialogsSeen(), 1);
        }
    }

    // The source view follows an outage a main-window command meets
    // (Working Directories, which asks nothing of the view's own lists): the
    // command's box is the outage's only one, and the view shows the error
    // in place of its file list and details, its filter combo, "List
    // recursively", branch combo and search field disabled. Once the server
    // is back the same command reaches it and the view shows its list again,
    // the four controls enabled.
    void theSourceViewFollowsAnOutageTheMainWindowMeets() {
        CMOXServerOutage::Instance().End();
        tmoxtest::DevServer server;
        const std::vector<std::string> seed{"--line", "file Demo/a.txt text 1 0 alpha"};
        QVERIFY2(StartAsTheLogin(server, seed), server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = LogInWithAFileSelected(window);
        QVERIFY(view);
        const auto controlsEnabled = [view](bool enabled) {
            for (QWidget* control :
                 {static_cast<QWidget*>(view->m_comboFilters), static_cast<QWidget*>(view->m_checkRecursive),
                  static_cast<QWidget*>(view->m_comboBranches), static_cast<QWidget*>(view->m_editFind)})
                if (control->isEnabled() != enabled) return false;
            return true;
        };
        QAbstractItemModel* files = view->m_pFileListView->GetDetailsView()->model();
        QCOMPARE(files->rowCount(), 1);
        QVERIFY(!view->m_pFileListView->IsShowingError());
        QVERIFY(controlsEnabled(true));
        QAction* workdirs = window.GetActions().actionEditWorkingDirectories->m_pMenuAction;

        server.Stop();
        {
            mainwintest::ModalAnswerer answers;
            workdirs->trigger();
            QVERIFY(tmoxqtest::AfterQueuedWork());
            QCOMPARE(answers.messages().size(), 1);
            QCOMPARE(answers.dialogsSeen(), 0);
        }
        QTRY_VERIFY(view->m_pFileListView->IsShowingError());
        const QString error = view->m_pFileListView->GetErrorLabel()->text();
        QVERIFY2(error == "Tavrin MOX encountered an error. Server not found" ||
                     error == "Tavrin MOX encountered an error. Communication error",
                 qPrintable(error));
        QCOMPARE(view->m_pFileDetailTabs->GetErrorLabel()->text(), error);
        QVERIFY(controlsEnabled(false));

        QVERIFY2(RestartAsNew(server, seed), server.error().c_str());
        {
            mainwintest::ModalAnswerer answers;
            workdirs->trigger();
            QCOMPARE(answers.messages(), QStringList());
            QCOMPARE(answers.dialogsSeen(), 1);
        }
        QTRY_VERIFY(!view->m_pFileListView->IsShowingError());
        QVERIFY(controlsEnabled(true));
        QCOMPARE(files->rowCount(), 1);
        CMOXServerOutage::Instance().End();
    }

    // Check Out's OK and Check In in an outage, in either window mode: the
    // first to meet it boxes it; after the outage's box (a Get's) neither
    // boxes again, and the status bar says why. Either way the activity
    // log does. Check Out's dialog stays open for the next try; Check In
    // opens none without the repository's policies.
    void checkOutAndCheckInInAnOutageSayWhy() {
        const struct {
            const char* name;
            bool docked;
            bool checkIn;
            bool boxedBefore;
        } rows[] = {
            {"check out, docked, after the box", true, false, true},
            {"check out, top-level, after the box", false, false, true},
            {"check out, docked, first", true, false, false},
            {"check in, docked, after the box", true, true, true},
            {"check in, top-level, after the box", false, true, true},
            {"check in, top-level, first", false, true, false},
        };
        for (const auto& row : rows) {
            CMOXServerOutage::Instance().End();
            tmoxtest::TempDir work;
            tmoxtest::DevServer server;
            // a.txt to check out, b.txt checked out to check in.
            const std::vector<std::string> seed{"--line", "file Demo/a.txt text 1 0 alpha", "--line",
                                                "file Demo/b.txt text 1 0 beta", "--line",
                                                "workdir demo Demo Demo " + work.path(), "--line",
                                                "checkout demo Demo Demo/b.txt exclusive " + work.path()};
            QVERIFY2(StartAsTheLogin(server, seed), server.error().c_str());
            if (!row.docked) {
                QStringList settings = mainwintest::ReadSettings();
                settings.replaceInStrings(QStringLiteral("IsDockedUIMode:true"),
                                          QStringLiteral("IsDockedUIMode:false"));
                mainwintest::WriteSettings(settings);
            }
            CMOXDocWindow window;
            CMOXSourceView* view = LogInWithAFileSelected(window);
            QVERIFY2(view, row.name);
            QCOMPARE(window.IsDockedUIMode(), row.docked);
            CMOXAction* command = row.checkIn ? window.GetActions().actionCheckIn : window.GetActions().actionCheckOut;
            // The file is chosen before the outage: once it is met, the
            // source view shows the error in place of its files.
            if (row.checkIn) QVERIFY2(mainwintest::SelectFile(*view, "b.txt"), row.name);
            QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 5000);
            server.Stop();
            if (row.boxedBefore) QCOMPARE(GetWithOK(window).size(), 1);
            window.activateWindow();
            QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 5000);
            bool stayedOpen = false;
            QStringList inside;
            int dialogs = 0;
            {
                mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                    auto* checkout = qobject_cast<CMOXCheckoutFilesDlg*>(dialog);
                    if (!checkout) return;
                    tmoxqtest::Driver driver({});
                    inside << driver.Run([&] { checkout->m_buttonOK->click(); });
                    stayedOpen = checkout->isVisible();
                });
                command->m_pMenuAction->trigger();
                QVERIFY(tmoxqtest::AfterQueuedWork());
                inside = answers.messages() + inside;
                dialogs = answers.dialogsSeen();
            }
            const char* prefix = row.checkIn ? "Error checking in files: " : "";
            QCOMPARE(dialogs, row.checkIn ? 0 : 1);
            if (!row.checkIn) QVERIFY2(stayedOpen, row.name);
            QStatusBar* bar = row.docked ? window.statusBar() : view->statusbar;
            QVERIFY2(bar, row.name);
            const QStringList log = LogLines(window);
            if (row.boxedBefore) {
                QVERIFY2(inside.isEmpty(), qPrintable(QString(row.name) + ": " + inside.join("|")));
                const QString said = bar->currentMessage();
                QVERIFY2(IsOutageReason(said, prefix), qPrintable(QString(row.name) + ": " + said));
                QVERIFY2(log.contains(said), qPrintable(QString(row.name) + ": " + log.join(" | ")));
            } else {
                QVERIFY2(inside.size() == 1 && IsOutageReason(inside.front(), prefix),
                         qPrintable(QString(row.name) + ": " + inside.join("|")));
                QVERIFY2(log.contains(inside.front()), qPrintable(QString(row.name) + ": " + log.join(" | ")));
            }
            QVERIFY2(window.IsLoggedIn(), row.name);
        }
        CMOXServerOutage::Instance().End();
    }

    // The connection dropped as a one-file check-out's request goes out (a
    // bundle is known by its member's type): the question about the file
    // names it by its server path, with the socket's reason.
    void aCheckOutCutOffNamesItsFile() {
        CMOXServerOutage::Instance().End();
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        QVERIFY2(StartAsTheLogin(server, {"--line", "file Demo/a.txt text 1 0 alpha", "--line",
                                          "workdir demo Demo Demo " + work.path(), "--fault", "drop-type=1576:0"}),
                 server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = LogInWithAFileSelected(window);
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(window.GetActions().actionCheckOut->isEnabled(), 5000);
        QStringList inside;
        bool stayedOpen = true;
        {
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* checkout = qobject_cast<CMOXCheckoutFilesDlg*>(dialog);
                if (!checkout) return;
                tmoxqtest::Driver driver({tmoxqtest::Answer("OK")});
                inside << driver.Run([&] { checkout->m_buttonOK->click(); });
                stayedOpen = checkout->isVisible();
            });
            window.GetActions().actionCheckOut->m_pMenuAction->trigger();
            QVERIFY(tmoxqtest::AfterQueuedWork());
            inside = answers.messages() + inside;
        }
        const QString question = QStringLiteral("Unable to check out the following file: \nDemo/a.txt.\n");
        QVERIFY2(inside.size() == 1 && inside[0].startsWith(question) &&
                     IsOutageReason(inside[0].mid(question.size()), ""),
                 qPrintable(inside.join("|")));
        QVERIFY(!stayedOpen);
        QVERIFY(!QFile::exists(QString::fromStdString(work.file("a.txt"))));
        CMOXServerOutage::Instance().End();
    }

    // The status bar's message of the command that boxes nothing shows
    // whole, in either window mode (top-level, the source view's status bar
    // shows it and no log pane is in sight): its fixed fields give it room.
    void theStatusBarShowsAnOutagesReasonWhole() {
        for (const bool docked : {true, false}) {
            const char* row = docked ? "docked" : "top-level";
            tmoxtest::DevServer server;
            QVERIFY2(StartAsTheLogin(server, {"--line", "file Demo/a.txt text 1 0 alpha"}), server.error().c_str());
            if (!docked) {
                QStringList settings = mainwintest::ReadSettings();
                settings.replaceInStrings(QStringLiteral("IsDockedUIMode:true"),
                                          QStringLiteral("IsDockedUIMode:false"));
                mainwintest::WriteSettings(settings);
            }
            CMOXDocWindow window;
            CMOXSourceView* view = LogInWithAFileSelected(window);
            QVERIFY2(view, row);
            QCOMPARE(window.IsDockedUIMode(), docked);
            server.Stop();
            QCOMPARE(GetWithOK(window).size(), 1);
            {
                mainwintest::ModalAnswerer answers;
                window.GetActions().actionEditWorkingDirectories->m_pMenuAction->trigger();
                QVERIFY(tmoxqtest::AfterQueuedWork());
                QCOMPARE(answers.dialogsSeen(), 0);
            }
            QStatusBar* bar = docked ? window.statusBar() : view->statusbar;
            QVERIFY2(bar && bar->isVisible(), row);
            const QString said = bar->currentMessage();
            QVERIFY2(said.startsWith("Error getting working directory list: "), qPrintable(said));
            // The message runs from the bar's left to its first fixed field.
            QApplication::processEvents();
            int room = bar->width();
            for (QLabel* field : bar->findChildren<QLabel*>())
                if (field->isVisible() && field->parentWidget() == bar) room = std::min(room, field->x());
            const int needed = bar->fontMetrics().horizontalAdvance(said) + 8;
            QVERIFY2(room >= needed, qPrintable(QStringLiteral("%1: %2 of %3 pixels").arg(row).arg(room).arg(needed)));
            // The message gone, the fields are back.
            bar->clearMessage();
            QApplication::processEvents();
            int shown = 0;
            for (QLabel* field : bar->findChildren<QLabel*>())
                if (field->parentWidget() == bar && field->isVisible()) ++shown;
            QVERIFY2(shown == 3, row);
            CMOXServerOutage::Instance().End();
        }
    }

    // A command that connects first (Branch Properties) refused by a
    // stopped server: its box, in the connect's own words, is the outage's
    // telling, so the Hard Refresh after it boxes nothing.
    void aConnectRefusedByAStoppedServerTellsTheOutage() {
        tmoxtest::DevServer server;
        QVERIFY2(StartAsTheLogin(server, {"--line", "file Demo/a.txt text 1 0 alpha"}), server.error().c_str());
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo"));
        window.activateWindow();
        CMOXActions& a = window.GetActions();
        QTRY_VERIFY_WITH_TIMEOUT(a.actionBranchProperties->isEnabled(), 5000);
        server.Stop();
        QStringList shown;
        {
            mainwintest::ModalAnswerer answers;
            a.actionBranchProperties->trigger();
            shown = answers.messages();
            QCOMPARE(answers.dialogsSeen(), 0);
        }
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.front().startsWith("A connection to the Tavrin MOX Server could not be established."),
                 qPrintable(shown.join("|")));
        QVERIFY(window.IsLoggedIn());
        {
            mainwintest::ModalAnswerer answers;
            a.actionHardRefresh->m_pMenuAction->trigger();
            QVERIFY(tmoxqtest::AfterQueuedWork());
            QCOMPARE(answers.messages(), QStringList());
        }
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowServerGoneTest)
#include "CMOXDocWindowServerGone_test.moc"
