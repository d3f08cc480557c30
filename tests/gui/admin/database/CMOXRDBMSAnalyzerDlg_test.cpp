// The database analyzer: its options dialog as a table (names ticked
// ignoring case, unknown names, OK and Cancel, the group buttons), and the
// window from the main window's Analyze/Repair Database command through the
// devserver: an analysis followed to its end with the options chosen in the
// options dialog, a cancelled one, a window closed while it follows a job
// (the connection's use given back) and opened again onto the running job,
// and a repair offered after the server suggests one, with the refresh after.
#include "gui/admin/database/CMOXRDBMSAnalyzerDlg.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "support/qt/MainWindowTest.h"
#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/admin/database/CMOXRDBMSAnalyzerOptionsDlg.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "protocol/CMOXRequestDatabaseAdmin.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::Driver;
using tmoxqtest::On;

// CZQStringList counts from 1, so the loop runs from 1 up to and including GetCount(). An empty
// list gives an empty QStringList.
QStringList Names(const CZQStringList& list) {
    QStringList out;
    for (uint32_t i = 1; i <= list.GetCount(); ++i) out << ToQString(*list.GetStringAt(i));
    return out;
}

// Empties the list first, so it ends up holding just these names in this order, whatever it held
// before.
void Fill(CZQStringList& list, const QStringList& names) {
    list.EmptyListAndDeleteContents();
    for (const QString& name : names) list.AddStringToList(CZQStringFromQString(name));
}

// Returns the option names kept under Qt::UserRole, not the row captions: the repair-only row
// reads "Force reindex" but comes back as "REINDEX". A row in the Qt::PartiallyChecked state is
// left out.
QStringList Checked(const QListWidget* list) {
    QStringList out;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->checkState() == Qt::Checked)
            out << list->item(row)->data(Qt::UserRole).toString();
    return out;
}

// Row captions in box order, so a comparison covers the order as well as the names.
QStringList Items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

// The enables of Options, Analyze, Repair and Cancel Processing as "OARC",
// a disabled one as '-'.
QString Enables(const CMOXRDBMSAnalyzerPane& pane) {
    // Always four characters with a fixed place for each button: "O-R-" means Options and Repair
    // are enabled, Analyze and Cancel Processing disabled.
    QString out;
    out += pane.m_buttonOptions->isEnabled() ? 'O' : '-';
    out += pane.m_buttonAnalyze->isEnabled() ? 'A' : '-';
    out += pane.m_buttonRepair->isEnabled() ? 'R' : '-';
    out += pane.m_buttonCancelProcessing->isEnabled() ? 'C' : '-';
    return out;
}

// qWaitFor keeps the event loop running, so the dialog's poll timer can go on firing meanwhile.
// Gives false if kFinished is not reached within 30 seconds; a cancelled job ends in kFinished
// too.
bool WaitFinished(CMOXRDBMSAnalyzerDlg& d) {
    return QTest::qWaitFor([&] { return d.GetProcessingState() == CMOXRDBMSAnalyzerDlg::kFinished; }, 30000);
}

// A dev server, the file it records requests to, and a logged-in main window. The member order
// matters: record is built from dir, and destruction runs backwards, so the window goes before the
// server it talks to and the server before the directory it writes in.
struct Session {
    tmoxtest::TempDir dir;
    std::string record = dir.file("requests");
    tmoxtest::DevServer server;
    std::unique_ptr<CMOXDocWindow> window;

    // Gives false when the server does not start, and window is then still null, so a test must
    // check the result before it uses window. The user name also serves as the password, so a test
    // that adds an account has to match them, as in "fay:fay".
    bool Start(std::vector<std::string> extra = {}, const char* user = "demo") {
        // Recording is one more "--fault" pair, added after the test's own arguments, so a test
        // can pass faults of its own without losing the record.
        extra.insert(extra.end(), {"--fault", "record=" + record});
        if (!mainwintest::StartServer(server, extra)) return false;
        mainwintest::SaveServer(server.port(), user, user, true, mainwintest::NoWindowsReopened());
        window = std::make_unique<CMOXDocWindow>();
        // Has to exist before InitAfterShow runs. It is destroyed when Start returns, so it plays
        // no part in the dialogs a test opens later through its own steps.
        mainwintest::ModalAnswerer login;
        return window->InitAfterShow() && window->IsLoggedIn();
    }
    // The record covers the whole session, login included. Tests that care about a single action
    // take the count before it and compare again afterwards.
    int Requests(int type) const {
        return mainwintest::RecordedRequests(QString::fromStdString(record), type);
    }
    // Triggers the command with the steps; the messages shown.
    QStringList Run(std::deque<tmoxqtest::Step> steps, bool* done = nullptr) {
        // The steps are moved into the driver, so each Run needs a fresh set. Steps write into the
        // caller's locals by reference, and those are read once Run has returned.
        Driver driver(std::move(steps));
        const QStringList shown =
            driver.Run([&] { window->GetActions().actionRDBMSMaintenance->m_pMenuAction->trigger(); });
        // Stays false when a step's dialog never came up, so tests verify it before they trust
        // values filled in by a step; otherwise they would be comparing initial values.
        if (done) *done = driver.Done();
        return shown;
    }
};

}  // namespace

// Qt Test runs each private slot as a separate test. The first two build their widgets directly
// and need no server; the others start their own Session, so request counts and jobs do not carry
// over from one test to the next.
class CMOXRDBMSAnalyzerDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Each case builds a new dialog from the given names, checks the ticks, lets act change them,
    // presses OK or Cancel and reads the options back.
    void optionsDialogTable() {
        // act may be empty. ok picks the button that ends the dialog, and after is what
        // GetAnalyzerOptions must then return.
        struct Case {
            const char* name;
            QStringList given;
            std::function<void(CMOXRDBMSAnalyzerOptionsDlg&)> act;
            bool ok;
            QStringList ticked;  // before acting, every group in table order
            QStringList after;
        };
        // The whole analyze-and-repair group in row order. The lists are compared exactly, so an
        // option added to that group has to be added here at its place and in the count of 13
        // below.
        const QStringList defaults = {"Shares",
                                      "FilenameConflicts",
                                      "OrphanedCheckouts",
                                      "MissingCheckoutComputer",
                                      "OrphanedChangelists",
                                      "UndestroyedRepos",
                                      "CurrentVersions",
                                      "InvalidTipVersions",
                                      "MergeEvents",
                                      "DuplicateRootRepo",
                                      "OrphanedFilters",
                                      "MismarkedRevisions",
                                      "VacuumNeeded"};
        // The expected lists follow the groups, not the order given: "Shares", "Checkdb",
        // "REINDEX" comes back as "Checkdb", "Shares", "REINDEX", since the analyze-only group is
        // read first and the repair-only group last.
        const std::vector<Case> cases = {
            {"lower case ticks, OK spells as the table",
             {"shares", "reindex"},
             {},
             true,
             {"Shares", "REINDEX"},
             {"Shares", "REINDEX"}},
            {"unknown dropped at OK", {"Sharez", "Checkdb"}, {}, true, {"Checkdb"}, {"Checkdb"}},
            {"Cancel keeps the set, unknown included",
             {"Sharez", "Checkdb"},
             [](CMOXRDBMSAnalyzerOptionsDlg& d) {
                 // Unticks Checkdb, the only row of its group. After Cancel this must have no
                 // effect, so the result still holds Checkdb.
                 d.m_listAnalyzeOnly->item(0)->setCheckState(Qt::Unchecked);
             },
             false,
             {"Checkdb"},
             {"Sharez", "Checkdb"}},
            {"all unticked gives nothing",
             {"Shares", "Checkdb", "REINDEX"},
             [](CMOXRDBMSAnalyzerOptionsDlg& d) {
                 // The button clears its own 13 rows only. The other two groups have one row each
                 // and no visible buttons, so their rows are unticked directly.
                 d.m_buttonSelectNoneAnalyzeAndRepair->click();
                 d.m_listAnalyzeOnly->item(0)->setCheckState(Qt::Unchecked);
                 d.m_listRepairOnly->item(0)->setCheckState(Qt::Unchecked);
             },
             true,
             {"Checkdb", "Shares", "REINDEX"},
             {}},
            {"Select All touches its own group only",
             {"REINDEX"},
             [](CMOXRDBMSAnalyzerOptionsDlg& d) { d.m_buttonSelectAllAnalyzeAndRepair->click(); },
             true,
             {"REINDEX"},
             defaults + QStringList{"REINDEX"}},
            {"partly checked does not count",
             {"Shares"},
             [](CMOXRDBMSAnalyzerOptionsDlg& d) {
                 // Row 0 is Shares, the only ticked entry of this case, so once it is partly
                 // checked nothing is left to return.
                 d.m_listAnalyzeAndRepair->item(0)->setCheckState(Qt::PartiallyChecked);
             },
             true,
             {"Shares"},
             {}},
        };
        for (const Case& c : cases) {
            CZQStringList given;
            Fill(given, c.given);
            CMOXRDBMSAnalyzerOptionsDlg dialog(nullptr, nullptr, given);
            QCOMPARE(dialog.windowTitle(), QString("Analyze and Repair Options"));
            QCOMPARE(dialog.m_listAnalyzeOnly->count(), 1);
            QCOMPARE(dialog.m_listAnalyzeAndRepair->count(), 13);
            QCOMPARE(dialog.m_listRepairOnly->item(0)->text(), QString("Force reindex"));
            // Single-entry groups have no button row.
            QVERIFY(dialog.m_buttonSelectAllAnalyzeOnly->isHidden() &&
                    dialog.m_buttonSelectNoneRepairOnly->isHidden());
            QVERIFY(!dialog.m_buttonSelectAllAnalyzeAndRepair->isHidden());
            // Joined in the order analyze only, analyze and repair, repair only, which is the
            // order the ticked column is written in.
            QCOMPARE(Checked(dialog.m_listAnalyzeOnly) + Checked(dialog.m_listAnalyzeAndRepair) +
                         Checked(dialog.m_listRepairOnly),
                     c.ticked);
            // Calling an empty std::function throws std::bad_function_call, so cases without an
            // action are skipped here.
            if (c.act) c.act(dialog);
            if (c.ok)
                dialog.m_buttonOK->click();
            else
                dialog.m_buttonCancel->click();
            QCOMPARE(dialog.result(), c.ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
            CZQStringList out;
            // This entry shows that GetAnalyzerOptions replaces the list it is given. In the case
            // with everything unticked, a call that only added names would leave "stale" behind.
            out.AddStringToList(CZQString("stale"));
            dialog.GetAnalyzerOptions(out);
            QVERIFY2(Names(out) == c.after, c.name);
        }
    }

    // The connection box: all active connections first (an empty name), the
    // connections by their source text (Oracle with its schema), a name
    // chosen exactly or no row at all, the single and unset forms disabled.
    void connectionBox() {
        CMOXRDBMSAnalyzerPane pane(nullptr);
        QCOMPARE(Items(pane.m_comboConnections), QStringList{"<not set>"});
        QVERIFY(!pane.m_comboConnections->isEnabled());
        CZQDbRDBMSConnectionList connections;
        // The pointer is handed to the list and not deleted here. The oracle one is read again
        // further down, while connections is still alive.
        auto* sql = new CZQDbRDBMSConnection();
        sql->m_rdbmsType = CZQDbRDBMSConnection::kODBC;
        sql->m_dataSource = "Main DB";
        connections.AddDbRDBMSConnection(sql);
        auto* oracle = new CZQDbRDBMSConnection();
        oracle->m_rdbmsType = CZQDbRDBMSConnection::kOracle;
        oracle->m_dataSource = "orcl";
        oracle->m_userName = "mox";
        connections.AddDbRDBMSConnection(oracle);
        pane.SetRDBMSConnectionList(connections);
        QCOMPARE(Items(pane.m_comboConnections),
                 (QStringList{"<all active connections>", "Main DB", "orcl::mox"}));
        QVERIFY(pane.m_comboConnections->isEnabled());
        struct Row {
            const char* name;
            int current;
            const char* selected;
        };
        // The rows build on one another, so their order matters. The empty name leaves the choice
        // alone and keeps index 2 from the row before; "main db" differs in case and clears the
        // choice to -1; "Main DB" sets it to 1 and "Gone" clears it again.
        const Row rows[] = {{"orcl::mox", 2, "orcl::mox"},
                            {"", 2, "orcl::mox"},
                            {"main db", -1, ""},
                            {"Main DB", 1, "Main DB"},
                            {"Gone", -1, ""}};
        for (const Row& row : rows) {
            pane.SetSelectedConnectionName(CZQString(row.name));
            QCOMPARE(pane.m_comboConnections->currentIndex(), row.current);
            // Preset so that a call which leaves its argument untouched when no row is chosen
            // would show up as "stale" instead of an empty name.
            CZQString selected("stale");
            pane.GetSelectedConnectionName(selected);
            QCOMPARE(ToQString(selected), QString(row.selected));
        }
        // Row 0 stands for all active connections and gives an empty name, the same answer as when
        // no row is chosen.
        pane.m_comboConnections->setCurrentIndex(0);
        CZQString all("stale");
        pane.GetSelectedConnectionName(all);
        QVERIFY(all.IsEmpty());
        // A direct connection replaces the whole list: one row, no entry for all connections, and
        // nothing to choose, hence the disabled box.
        pane.SetDirectRDBMSConnection(*oracle);
        QCOMPARE(Items(pane.m_comboConnections), QStringList{"orcl::mox"});
        QVERIFY(!pane.m_comboConnections->isEnabled());
        pane.ClearRDBMSConnection();
        QCOMPARE(Items(pane.m_comboConnections), QStringList{"<not set>"});
        // The box takes its size from its items when first shown and keeps
        // it when they change afterwards.
        pane.SetRDBMSConnectionList(connections);
        // The width is fixed at the first show, so the pane has to be really exposed before the
        // size hint is read.
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        const int shownWidth = pane.m_comboConnections->sizeHint().width();
        CZQDbRDBMSConnectionList longer;
        auto* wide = new CZQDbRDBMSConnection();
        wide->m_rdbmsType = CZQDbRDBMSConnection::kODBC;
        wide->m_dataSource = "A data source with a much longer name than any before";
        longer.AddDbRDBMSConnection(wide);
        pane.SetRDBMSConnectionList(longer);
        // The new name is far longer than "orcl::mox", so a box that sized itself again would
        // report a larger width here.
        QCOMPARE(pane.m_comboConnections->sizeHint().width(), shownWidth);
        pane.hide();
        pane.ClearRDBMSConnection();
        // No connections: nothing to act on.
        pane.m_canAnalyze = pane.m_canRepair = true;
        // Both rights were just granted by hand, so the empty connection list is what keeps all
        // four buttons disabled.
        pane.SetRDBMSConnectionList(CZQDbRDBMSConnectionList());
        pane.slotUpdateButtonEnables();
        QCOMPARE(Items(pane.m_comboConnections), QStringList{"<all active connections>"});
        QCOMPARE(Enables(pane), QString("----"));
    }

    // A failed connection list or in-progress check is told; the window is
    // not shown.
    void openingFailuresAreToldAndShowNothing() {
        // Each row pairs the request type the server is told to fail with the start of the message
        // the user must see.
        const std::pair<uint16_t, const char*> rows[] = {
            {1738, "Error getting list of connections:"},
            {CMOXRequestAnalyzeDbStatus::kType, "Error checking for analyze in-progress:"},
        };
        for (const auto& row : rows) {
            // The failing type is a server start argument, so every row needs a server of its own.
            Session s;
            QVERIFY(s.Start({"--fault", "error-type=" + std::to_string(row.first)}));
            const int uses = s.window->Comms()->GetUseCount();
            // Starts as true, so the check below passes only if Run has really written false.
            bool shownWindow = true;
            // The step is not expected to run. It is there so that a window which does open is
            // closed again and fails the test instead of waiting for input.
            const QStringList shown =
                s.Run({On<CMOXRDBMSAnalyzerDlg>([](CMOXRDBMSAnalyzerDlg& d) { d.reject(); })}, &shownWindow);
            QVERIFY2(!shownWindow, row.second);
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown[0].startsWith(row.second), qPrintable(shown[0]));
            // A failed opening must not keep a use of the connection.
            QCOMPARE(s.window->Comms()->GetUseCount(), uses);
        }
    }

    // Repair right without the analysis right: Options, and Repair once
    // REINDEX is chosen; Analyze never.
    void repairRightAlone() {
        Session s;
        QVERIFY(s.Start({"--user", "fay:fay", "--line", "group Repairers fay 12"}, "fay"));
        QStringList enables;
        bool done = false;
        s.Run({On<CMOXRDBMSAnalyzerDlg>([&](CMOXRDBMSAnalyzerDlg& d) {
                   enables << Enables(*d.m_pane);
                   // Opens the options dialog from inside this step. The second step answers it,
                   // and click() returns only when that dialog has closed, so the next line
                   // already sees the new choice.
                   d.m_pane->m_buttonOptions->click();
                   enables << Enables(*d.m_pane);
                   d.m_buttonClose->click();
               }),
               On<CMOXRDBMSAnalyzerOptionsDlg>([](CMOXRDBMSAnalyzerOptionsDlg& d) {
                   d.m_buttonSelectAllRepairOnly->click();  // hidden, but acts on its own group
                   d.m_buttonOK->click();
               })},
              &done);
        QVERIFY(done);
        QCOMPARE(enables, (QStringList{"O---", "O-R-"}));
    }

    // Options chosen in the options dialog, then an analysis followed to its
    // end: every line the server reports is shown, the connection's use is
    // given back, no refresh follows.
    void analyseToTheEnd() {
        Session s;
        QVERIFY(s.Start());
        // Taken after login as the base value; the window adds one use while it follows a job and
        // drops it at the end.
        const int uses = s.window->Comms()->GetUseCount();
        QStringList combo, enablesBefore, enablesWhile, sentOptions;
        QString results, enablesAfter;
        int usesWhile = -1;
        bool finished = false;
        bool done = false;
        const QStringList shown = s.Run({On<CMOXRDBMSAnalyzerDlg>([&](CMOXRDBMSAnalyzerDlg& d) {
                                             combo = Items(d.m_pane->m_comboConnections);
                                             enablesBefore << Enables(*d.m_pane);
                                             d.m_pane->m_buttonOptions->click();
                                             enablesBefore << Enables(*d.m_pane);
                                             CZQStringList options;
                                             d.m_pane->GetAnalyzerOptions(options);
                                             sentOptions = Names(options);
                                             d.m_pane->m_buttonAnalyze->click();
                                             // Read straight after the click with no event loop
                                             // run in between, so the buttons must switch within
                                             // the click itself and not with the first reply.
                                             enablesWhile << Enables(*d.m_pane);
                                             usesWhile = s.window->Comms()->GetUseCount();
                                             // Kept in a variable and verified after Run, so the
                                             // steps go on to close the window even if the wait
                                             // times out.
                                             finished = WaitFinished(d);
                                             results = d.m_pane->m_editResults->toPlainText();
                                             enablesAfter = Enables(*d.m_pane);
                                             d.m_buttonClose->click();
                                         }),
                                         On<CMOXRDBMSAnalyzerOptionsDlg>([](CMOXRDBMSAnalyzerOptionsDlg& d) {
                                             d.m_buttonSelectNoneAnalyzeAndRepair->click();
                                             // Rows count from 0 in the order of the options
                                             // table: 0 is Shares and 8 is MergeEvents, the two
                                             // names expected to be sent.
                                             d.m_listAnalyzeAndRepair->item(0)->setCheckState(Qt::Checked);
                                             d.m_listAnalyzeAndRepair->item(8)->setCheckState(Qt::Checked);
                                             d.m_buttonOK->click();
                                         })},
                                        &done);
        QVERIFY(done);
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(combo, (QStringList{"<all active connections>", "ServerDatabase"}));
        // The standard set analyses; Repair waits for a suggestion or REINDEX.
        QCOMPARE(enablesBefore, (QStringList{"OA--", "OA--"}));
        QCOMPARE(sentOptions, (QStringList{"Shares", "MergeEvents"}));
        QCOMPARE(enablesWhile, QStringList{"---C"});
        QCOMPARE(usesWhile, uses + 1);
        QVERIFY(finished);
        QCOMPARE(results,
                 QString("Checking Shares: no issues found.\nChecking MergeEvents: no issues found.\n"
                         "Analysis complete.\n"));
        QCOMPARE(enablesAfter, QString("OA--"));
        QCOMPARE(s.window->Comms()->GetUseCount(), uses);
        // Following the job uses status requests, which have their own type, so one analysis gives
        // exactly one request of this type.
        QCOMPARE(s.Requests(CMOXRequestAnalyzeDb::kType), 1);
    }

    void cancelStopsTheJob() {
        Session s;
        QVERIFY(s.Start());
        const int uses = s.window->Comms()->GetUseCount();
        QString results;
        bool finished = false;
        int statusBefore = 0;
        bool done = false;
        s.Run({On<CMOXRDBMSAnalyzerDlg>([&](CMOXRDBMSAnalyzerDlg& d) {
                  // No options are set here, so the standard set runs and checks are still to come
                  // after the first result line.
                  d.m_pane->m_buttonAnalyze->click();
                  // Waits for the first line of output, so that the cancel reaches a job which is
                  // under way.
                  QVERIFY(QTest::qWaitFor([&] { return !d.m_pane->m_editResults->toPlainText().isEmpty(); },
                                          10000));
                  // The cancel travels as an analyze status request. The count is taken right
                  // before the click and no event loop runs between them, so a timed poll cannot
                  // be mistaken for it: with 2 recorded before, there must be 3 after.
                  statusBefore = s.Requests(CMOXRequestAnalyzeDbStatus::kType);
                  d.m_pane->m_buttonCancelProcessing->click();
                  // The cancel goes out at once.
                  QCOMPARE(s.Requests(CMOXRequestAnalyzeDbStatus::kType), statusBefore + 1);
                  finished = WaitFinished(d);
                  results = d.m_pane->m_editResults->toPlainText();
                  d.m_buttonClose->click();
              })},
              &done);
        QVERIFY(done);
        QVERIFY(finished);
        // Output from before the cancel stays in the box, and the closing line tells a cancelled
        // job from a completed one.
        QVERIFY2(results.startsWith("Checking Shares: no issues found.\n") &&
                     results.endsWith("Analysis cancelled.\n"),
                 qPrintable(results));
        QVERIFY(!results.contains("Analysis complete."));
        QCOMPARE(s.window->Comms()->GetUseCount(), uses);
    }

    // Closed while it follows a job: the job goes on, the use is given back,
    // and the next opening follows the same job to its end.
    void closeWhilePollingThenReopen() {
        Session s;
        QVERIFY(s.Start());
        const int uses = s.window->Comms()->GetUseCount();
        int usesWhile = -1;
        bool done = false;
        s.Run({On<CMOXRDBMSAnalyzerDlg>([&](CMOXRDBMSAnalyzerDlg& d) {
                  CZQStringList options;
                  Fill(options, {"Shares", "MergeEvents", "VacuumNeeded"});
                  // Sets the options on the pane directly, without going through the options
                  // dialog.
                  d.m_pane->SetAnalyzerOptions(options);
                  // Row 1 is ServerDatabase, after the row for all connections. A named choice
                  // gives the second opening something definite to show.
                  d.m_pane->m_comboConnections->setCurrentIndex(1);
                  d.m_pane->m_buttonAnalyze->click();
                  QVERIFY(QTest::qWaitFor([&] { return !d.m_pane->m_editResults->toPlainText().isEmpty(); },
                                          10000));
                  usesWhile = s.window->Comms()->GetUseCount();
                  // Closes while the job is still being polled, so the window has to drop its use
                  // of the connection without waiting for the end.
                  d.m_buttonClose->click();
              })},
              &done);
        QVERIFY(done);
        QCOMPARE(usesWhile, uses + 1);
        QCOMPARE(s.window->Comms()->GetUseCount(), uses);

        QString connection, enablesAtOpening, results;
        QStringList options;
        int stateAtOpening = -1, intervalAtOpening = -1;
        // Base value for the second opening, which sends one status request to check for a running
        // job. If 4 were recorded, 5 means no poll has gone out yet and the timer must be waiting
        // with kFirstPollMs. At 6 or more the first poll is past, and the expected value is filled
        // in instead.
        const int statusRequests = s.Requests(CMOXRequestAnalyzeDbStatus::kType);
        bool finished = false;
        done = false;
        s.Run({On<CMOXRDBMSAnalyzerDlg>([&](CMOXRDBMSAnalyzerDlg& d) {
                  stateAtOpening = d.GetProcessingState();
                  // Unless a slow start let the first poll out already.
                  if (s.Requests(CMOXRequestAnalyzeDbStatus::kType) == statusRequests + 1)
                      intervalAtOpening = d.GetTimer()->isActive() ? d.GetTimer()->interval() : -1;
                  else
                      intervalAtOpening = CMOXRDBMSAnalyzerDlg::kFirstPollMs;
                  // This opening sets neither connection nor options, so the values read here must
                  // have been restored by the window itself.
                  connection = d.m_pane->m_comboConnections->currentText();
                  enablesAtOpening = Enables(*d.m_pane);
                  CZQStringList held;
                  d.m_pane->GetAnalyzerOptions(held);
                  options = Names(held);
                  finished = WaitFinished(d);
                  results = d.m_pane->m_editResults->toPlainText();
                  d.m_buttonClose->click();
              })},
              &done);
        QVERIFY(done);
        QCOMPARE(stateAtOpening, int(CMOXRDBMSAnalyzerDlg::kPolling));
        QCOMPARE(intervalAtOpening, CMOXRDBMSAnalyzerDlg::kFirstPollMs);
        QCOMPARE(connection, QString("ServerDatabase"));
        QCOMPARE(enablesAtOpening, QString("---C"));
        QCOMPARE(options, (QStringList{"Shares", "MergeEvents", "VacuumNeeded"}));
        QVERIFY(finished);
        // The Shares line was already delivered to the first window and does not come again, so
        // the text starts with the next check.
        QVERIFY2(results.startsWith("Checking MergeEvents") && results.endsWith("Analysis complete.\n"),
                 qPrintable(results));
        QCOMPARE(s.window->Comms()->GetUseCount(), uses);
        // Only the first opening started a job.
        QCOMPARE(s.Requests(CMOXRequestAnalyzeDb::kType), 1);
    }

    // The server suggests repairs: Repair becomes available, runs a repair
    // and the main window refreshes after the window closes.
    void repairAfterASuggestion() {
        Session s;
        QVERIFY(s.Start({"--fault", "analyze-suggests-repair"}));
        QString afterAnalysis, afterRepair, repairResults;
        bool done = false;
        int mainlineLists = -1;
        s.Run({On<CMOXRDBMSAnalyzerDlg>([&](CMOXRDBMSAnalyzerDlg& d) {
                  CZQStringList options;
                  // REINDEX is left out on purpose, since choosing it would enable Repair without
                  // any suggestion from the server.
                  Fill(options, {"Shares"});
                  d.m_pane->SetAnalyzerOptions(options);
                  d.m_pane->slotUpdateButtonEnables();
                  d.m_pane->m_buttonAnalyze->click();
                  QVERIFY(WaitFinished(d));
                  afterAnalysis = Enables(*d.m_pane);
                  d.m_pane->m_buttonRepair->click();
                  // The analysis has left the state at kFinished, so this wait depends on the
                  // Repair click having moved it to kPolling before it returns; otherwise it would
                  // end at once.
                  QVERIFY(QTest::qWaitFor(
                      [&] { return d.GetProcessingState() != CMOXRDBMSAnalyzerDlg::kPolling; }, 30000));
                  repairResults = d.m_pane->m_editResults->toPlainText();
                  afterRepair = Enables(*d.m_pane);
                  QVERIFY(d.GetRepairStarted());
                  // Taken before the window closes, so only requests sent later can raise it.
                  mainlineLists = s.Requests(1546);
                  d.m_buttonClose->click();
              })},
              &done);
        QVERIFY(done);
        QCOMPARE(afterAnalysis, QString("OAR-"));
        // This is the text of a single run. A repair whose output was added below that of the
        // analysis would not match.
        QCOMPARE(repairResults, QString("Checking Shares: no issues found.\nAnalysis complete.\n"));
        // A repair's end suggests nothing more.
        QCOMPARE(afterRepair, QString("OA--"));
        // The refresh shows as a further request of type 1546. It may come after Run has returned,
        // so the event loop is kept running for up to 10 seconds.
        QVERIFY(QTest::qWaitFor([&] { return s.Requests(1546) > mainlineLists; }, 10000));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the generated .moc has to be included after it;
// without that its meta-object code would be missing when linking.
TMOX_QTEST_CLASS(CMOXRDBMSAnalyzerDlgTest)
#include "CMOXRDBMSAnalyzerDlg_test.moc"
