// Upgrade Mainline Branch and Convert Mainline Branch from their commands
// through the devserver: a mainline outside a server database (both
// questions for the older format, the destination dialog, the upgrade sent
// and followed in the progress dialog, the flags gone after the refresh);
// one with conflicts stops before the upgrade; one in a server database in
// the older format through the upgrade RDBMS dialog (its location
// preselected, "Current" after the upgrade); an active mainline refused; an
// inactive one converted into a working location, and into an unreachable
// one (the test result shown, nothing converted). The progress dialog on its
// own: three locations upgraded in turn, a location's error stopping the
// rest, a failed connect told with nothing to end on the server, a failed
// status told, and the connection's uses given back.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "gui/admin/customfields/CMOXResolveCustomFieldsWorkflowDlg.h"
#include "gui/admin/database/CMOXConvertServerDbProgressDlg.h"
#include "gui/admin/database/CMOXMainlineDestinationDlg.h"
#include "gui/admin/database/CMOXTestRDBMSConnectionResultsDlg.h"
#include "gui/admin/database/CMOXUpgradeRDBMSDlg.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "protocol/CMOXRequestRDBMSConnection.h"
#include "protocol/CMOXRequestServerAdmin.h"
#include "protocol/CMOXRequestUpgradeMainline.h"
#include "records/CMOXBranch.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;

// The second question, asked only of a mainline in the older format. It holds a blank line of its
// own, so the test that compares it collapses whitespace on both sides.
const QString kOlderQuestion =
    "The selected mainline is in an older format. The non-RDBMS mainline database needs to be upgraded to the Tavrin "
    "MOX 2008 format before upgrading to an RDBMS format.\n\nDo you want to continue?";

// Builds the first question with the mainline's name in double quotes. The tests compare it
// character for character, so a change to the command's wording must be repeated here.
QString UpgradeQuestion(const QString& mainline) {
    return "The \"" + mainline +
           "\" mainline branch will be upgraded to the current format. You may want to back up the mainline branch "
           "before running this command.\n\nAre you sure you want to continue?";
}

// The server's flags of the mainline's own record.
uint32_t MainlineFlags(CMOXDocWindow& window, const char* mainline) {
    // GetBranchList hands the list back through the raw pointer. The unique_ptr takes it over at
    // once, so each return below frees it.
    CMOXBranchList* raw = nullptr;
    window.Comms()->GetBranchList(CZQString(mainline), raw);
    std::unique_ptr<CMOXBranchList> list(raw);
    // Positions in the list run from 1 up to and including GetCount(). A list that came back null
    // skips the loop and ends in the fallback value.
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
        if (list->FetchMOXBranchAt(i)->IsMainline()) return list->FetchMOXBranchAt(i)->m_flags;
    // With every bit set, a failed lookup cannot pass for cleared flags: the callers mask the
    // value and expect 0, and 0xFFFFFFFF masked with any flag is that flag itself.
    return 0xFFFFFFFFu;
}

// Logged in, a source view on the mainline with its branch selected.
CMOXSourceView* ViewOn(CMOXDocWindow& window, const char* mainline) {
    {
        // Scoped to the login, so it is gone before a test starts a Driver of its own for the
        // boxes that follow.
        mainwintest::ModalAnswerer login;
        if (!window.InitAfterShow() || !window.IsLoggedIn()) return nullptr;
    }
    // Set before ViewMOXSource is called, so the new view can already start from the wanted
    // branch. The loop below still asks for the selection itself if the view comes up with another
    // one.
    window.GetSourceViewDefaults().defaultBranch = mainline;
    window.show();
    CMOXSourceView* view = window.ViewMOXSource(false, false);
    if (!view) return nullptr;
    const QString wanted = QString::fromUtf8(mainline);
    // The condition acts as well as tests: while the wanted branch is not selected it asks for it
    // again, so a request that had no effect is repeated on the next pass. qWaitFor keeps events
    // running between passes, for up to 20 seconds.
    const bool shown = QTest::qWaitFor(
        [&] {
            // The name alone is not enough: the selection must also be the mainline's own branch,
            // since the commands under test work on a mainline.
            if (ToQString(view->GetCurrentBranchName()) == wanted && view->IsMainlineBranchSelected()) return true;
            view->SetDefaultBranchSelection(CZQString(mainline), CZQString(mainline));
            return false;
        },
        20000);
    // A timeout gives null, as a failed login does, so a caller needs just one check before it
    // triggers a command.
    return shown ? view : nullptr;
}

// The window's picture into TMOX_SCREENSHOT_DIR when that is set.
void Picture(QWidget& window, const char* name) {
    // The name becomes the file name, so a second picture under the same name replaces the first.
    // The two cases of the first test both save mainline-destination-upgrade, and the one for the
    // older format remains.
    if (qEnvironmentVariableIsSet("TMOX_SCREENSHOT_DIR"))
        window.grab().save(qEnvironmentVariable("TMOX_SCREENSHOT_DIR") + "/" + name + ".png");
}

// Waits in the progress dialog until Close is enabled (short timers), keeps
// the status and notes, then clicks Close.
struct Followed {
    // Holds copies of the dialog's texts, because the dialog is gone by the time the test compares
    // them.
    QString title, status, notes;
    // True when Close became enabled within the wait, which means the job came to an end. It does
    // not say that the dialog was left.
    bool closed = false;
};

// Runs inside the dialog's own exec(), as a Driver step. qWaitFor processes events, so the
// dialog's timers go on firing and the job moves forward while this function waits.
void Follow(CMOXConvertServerDbProgressDlg& d, Followed& out) {
    // Done before the wait, so the job is followed at intervals of milliseconds and fits the
    // 20-second limit.
    d.SetTimerIntervals(10, 20, 40);
    out.title = d.windowTitle();
    out.closed = QTest::qWaitFor([&] { return d.m_buttonClose->isEnabled(); }, 20000);
    // Status and notes are read after the job's end but before the click, which closes the dialog.
    out.status = d.m_labelStatus->text();
    out.notes = d.m_editNotes->toPlainText();
    Picture(d, d.windowTitle() == "Upgrade Status" ? "upgrade-status" : "conversion-status");
    // A click on a disabled button does nothing in Qt, so after a timeout the dialog stays open
    // and out.closed remains false.
    d.m_buttonClose->click();
}

// Turns the tree into lines that can be compared as text. Columns are joined with a bar, then a
// star marks a selected row and a plus an expanded one: "ServerDatabase|PostgreSQL|mox|Old*+" is
// four columns, selected and expanded. Children follow their row with two leading spaces and their
// first column only, and deeper levels are left out.
QStringList Rows(const QTreeWidget* tree) {
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = tree->topLevelItem(i);
        QString text = row->text(0);
        for (int c = 1; c < tree->columnCount(); ++c) text += "|" + row->text(c);
        // The star goes before the plus. The expected texts rely on that order, as in "Old*+".
        if (row->isSelected()) text += "*";
        if (row->isExpanded()) text += "+";
        rows << text;
        for (int k = 0; k < row->childCount(); ++k) rows << "  " + row->child(k)->text(0);
    }
    return rows;
}

}  // namespace

// Each slot starts its own server and window, so flags, locations and request counts do not carry
// over between slots. Modal dialogs block the call that opens them, so their answers are queued in
// a Driver first and the handlers copy what they see into locals. The checks come after Run
// returns, because a failing QVERIFY inside a lambda would leave the lambda and not the test.
class CMOXDocWindowUpgradeMainlineTest : public QObject {
    Q_OBJECT

private slots:
    // A mainline outside a server database: the questions, the destination
    // dialog with the ignore-errors option, the upgrade (a preliminary one
    // for the older format) and its progress, the flags gone afterwards.
    void upgradeOutsideAServerDatabase() {
        // The second case differs in three ways further down: one more question, one more upgrade
        // request, and one more flag to clear.
        const struct {
            const char* mainline;
            bool older;
        } cases[] = {{"NonRDBMSMain", false}, {"NonRDBMSOldFormatMain", true}};
        for (const auto& c : cases) {
            // Declared before the server, so it is destroyed after it and the record file's
            // directory outlives the server object that is told to write there.
            tmoxtest::TempDir dir;
            const std::string record = dir.file("requests");
            tmoxtest::DevServer server;
            QVERIFY(mainwintest::StartServer(
                server, {"--line", std::string("mainline ") + c.mainline, "--fault", "record=" + record}));
            mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
            CMOXDocWindow window;
            CMOXSourceView* view = ViewOn(window, c.mainline);
            QVERIFY(view);
            // The command may become enabled some time after the branch is selected, so its state
            // is waited for and not checked once.
            QVERIFY(QTest::qWaitFor([&] { return window.GetActions().actionUpgradeBranch->isEnabled(); }, 10000));
            QString prompt, name;
            // Both start as the opposite of what is expected, so a handler that never runs fails
            // the checks below.
            bool ignoreShown = false, ignoreKept = true;
            QStringList rows;
            Followed followed;
            // Steps are taken in the order the boxes appear. For the older format that is Yes,
            // Yes, the destination dialog, No to the ignore-errors question, then the progress
            // dialog.
            std::deque<tmoxqtest::Step> steps{Answer("&Yes")};
            if (c.older) steps.push_back(Answer("&Yes"));
            // This handler is still running when its click on the check box opens the
            // ignore-errors question. That question therefore takes the next step in the queue,
            // nested inside this one.
            steps.push_back(On<CMOXMainlineDestinationDlg>([&](CMOXMainlineDestinationDlg& d) {
                prompt = d.m_labelSelectDestination->text();
                name = d.m_valueMainlineName->text();
                ignoreShown = d.m_checkBoxIgnoreErrors->isVisible();
                // Read before any click, so the star in the row shows the dialog's own
                // preselection.
                rows = Rows(d.m_treewidgetRDBMSConnections);
                Picture(d, "mainline-destination-upgrade");
                // Ticking asks first; No clears the box again.
                d.m_checkBoxIgnoreErrors->click();
                ignoreKept = d.m_checkBoxIgnoreErrors->isChecked();
                // No row is chosen here: OK goes with the location the dialog had already
                // selected.
                d.m_buttonOK->click();
            }));
            // Answers the question raised by the click inside the previous handler, which is why
            // it stands after the dialog's step and not before it.
            steps.push_back(Answer("&No"));
            steps.push_back(On<CMOXConvertServerDbProgressDlg>(
                [&](CMOXConvertServerDbProgressDlg& d) { Follow(d, followed); }));
            Driver driver(std::move(steps));
            const QStringList shown = driver.Run([&] { window.GetActions().actionUpgradeBranch->trigger(); });
            QVERIFY2(driver.Done(), qPrintable(shown.join("\n")));
            // value() gives an empty string for a missing position, so if a question was not shown
            // the comparison fails with readable text and not with an index out of range.
            QStringList questions{UpgradeQuestion(c.mainline)};
            if (c.older) questions << kOlderQuestion;
            QCOMPARE(shown.value(0), questions.value(0));
            // The box breaks its long lines.
            if (c.older) QCOMPARE(shown.value(1).simplified(), kOlderQuestion.simplified());
            QCOMPARE(prompt, QString("Select the destination database for the upgraded mainline: "));
            QCOMPARE(name, QString(c.mainline));
            QVERIFY(ignoreShown);
            QVERIFY(!ignoreKept);
            QCOMPARE(rows, QStringList{"ServerDatabase|PostgreSQL|mox*"});
            QVERIFY(followed.closed);
            QCOMPARE(followed.title, QString("Upgrade Status"));
            QCOMPARE(followed.status, QString("Upgrade process completed successfully."));
            QCOMPARE(followed.notes, QString("Upgrade of %1 complete.").arg(c.mainline));
            // The older format takes two upgrade requests but a single progress step is queued for
            // it, so both run under one progress dialog and one click on Close.
            QCOMPARE(mainwintest::RecordedRequests(QString::fromStdString(record), CMOXRequestUpgradeMainline::kType),
                     c.older ? 2 : 1);
            const uint32_t flags = MainlineFlags(window, c.mainline);
            // Just these two flags are looked at, since the record may carry others that have
            // nothing to do with the format.
            QCOMPARE(flags & (CMOXBranch::kFlagNonRDBMSFormat | CMOXBranch::kFlagOldDatabaseFormat), 0u);
        }
    }

    // Declining a question sends nothing; a mainline whose states conflict
    // with the server's goes through the resolve dialog: closed with the
    // conflicts left, no upgrade is sent; resolved, the upgrade carries the
    // decision and the mainline's conflicts are gone.
    void upgradeThroughTheConflicts() {
        tmoxtest::TempDir dir;
        const std::string record = dir.file("requests");
        tmoxtest::DevServer server;
        QVERIFY(mainwintest::StartServer(server, {"--line", "mainline StateConflictNonRDBMS", "--fault",
                                                  "record=" + record}));
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(ViewOn(window, "StateConflictNonRDBMS"));
        QVERIFY(QTest::qWaitFor([&] { return window.GetActions().actionUpgradeBranch->isEnabled(); }, 10000));
        {
            bool opened = false;
            // The second step is a trap: it is there so that a dialog opened by mistake is noted
            // and rejected and does not block the test. It should stay unused, so Done() is not
            // asked for here.
            Driver driver({Answer("&No"), On<CMOXMainlineDestinationDlg>([&](CMOXMainlineDestinationDlg& d) {
                               opened = true;
                               d.reject();
                           })});
            driver.Run([&] { window.GetActions().actionUpgradeBranch->trigger(); });
            QVERIFY(!opened);
        }
        // The order matters. Both passes share one server and one record file, and the resolving
        // pass removes the conflicts, so the pass that leaves them must come first. The request
        // count adds up over both: 0 after the first, 1 after the second.
        for (bool resolve : {false, true}) {
            QStringList states;
            Followed followed;
            std::deque<tmoxqtest::Step> steps{
                Answer("&Yes"), On<CMOXMainlineDestinationDlg>([&](CMOXMainlineDestinationDlg& d) { d.m_buttonOK->click(); }),
                On<CMOXResolveCustomFieldsWorkflowDlg>([&](CMOXResolveCustomFieldsWorkflowDlg& d) {
                    // The states are listed before anything is added, so the list holds the
                    // conflicts as the dialog first showed them.
                    QTreeWidget* tree = d.m_treewidgetStates;
                    for (int i = 0; i < tree->topLevelItemCount(); ++i) states << tree->topLevelItem(i)->text(1);
                    if (resolve) {
                        // Every row is selected before the single click on Add, so one click
                        // decides all the listed states together.
                        for (int i = 0; i < tree->topLevelItemCount(); ++i) tree->topLevelItem(i)->setSelected(true);
                        d.m_buttonAddState->click();
                    }
                    // With conflicts left, this click raises a question while the handler is still
                    // running, so its Yes is the next step in the queue.
                    d.m_buttonClose->click();
                })};
            // Closed with conflicts left: asked first, Yes gives up.
            if (!resolve) steps.push_back(Answer("&Yes"));
            // The progress step is queued only for the resolving pass, as the other pass must end
            // before any upgrade starts.
            if (resolve)
                steps.push_back(
                    On<CMOXConvertServerDbProgressDlg>([&](CMOXConvertServerDbProgressDlg& d) { Follow(d, followed); }));
            Driver driver(std::move(steps));
            const QStringList shown = driver.Run([&] { window.GetActions().actionUpgradeBranch->trigger(); });
            QVERIFY2(driver.Done(), qPrintable(shown.join("\n") + " | states: " + states.join(",") +
                                               (resolve ? " (resolved)" : " (left)")));
            QVERIFY2(!states.isEmpty(), "the conflicting states are listed");
            QCOMPARE(mainwintest::RecordedRequests(QString::fromStdString(record), CMOXRequestUpgradeMainline::kType),
                     resolve ? 1 : 0);
            if (!resolve) continue;
            QVERIFY(followed.closed);
            QCOMPARE(followed.status, QString("Upgrade process completed successfully."));
            // MainlineFlags asks for the branch list afresh on each try, so the check follows the
            // server's record until both flags are gone or 10 seconds have passed.
            QTRY_COMPARE_WITH_TIMEOUT(MainlineFlags(window, "StateConflictNonRDBMS") &
                                          (CMOXBranch::kFlagWorkflowConflicts | CMOXBranch::kFlagNonRDBMSFormat),
                                      0u, 10000);
        }
    }

    // A mainline in a server database location of the older format: the
    // upgrade RDBMS dialog with that location preselected and expanded, the
    // location's tables upgraded after the question, "Current" afterwards.
    void upgradeInAServerDatabase() {
        tmoxtest::TempDir dir;
        const std::string record = dir.file("requests");
        tmoxtest::DevServer server;
        QVERIFY(mainwintest::StartServer(server, {"--line", "mainline OldFormatMain", "--line",
                                                  "rdbms 4 other dbhost 3306 mox", "--fault", "record=" + record}));
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(ViewOn(window, "OldFormatMain"));
        QVERIFY(QTest::qWaitFor([&] { return window.GetActions().actionUpgradeBranch->isEnabled(); }, 10000));
        QStringList before, after;
        bool upgradeBefore = false, upgradeAfter = true, notSelectable = false;
        int result = -1;
        Followed followed;
        // The dialog's handler spans the whole upgrade: the click on Upgrade returns after the
        // question and the progress dialog, which take the two later steps nested inside it. The
        // second reading of the rows therefore shows the finished state.
        Driver driver({On<CMOXUpgradeRDBMSDlg>([&](CMOXUpgradeRDBMSDlg& d) {
                           before = Rows(d.m_treewidgetRDBMSConnections);
                           upgradeBefore = d.m_buttonUpgrade->isEnabled();
                           Picture(d, "upgrade-rdbms-mainline");
                           // The current location cannot be chosen, and is not
                           // upgraded even when selected.
                           QTreeWidgetItem* current = d.m_treewidgetRDBMSConnections->topLevelItem(0);
                           notSelectable = !(current->flags() & Qt::ItemIsSelectable);
                           current->setSelected(true);
                           d.m_buttonUpgrade->click();
                           after = Rows(d.m_treewidgetRDBMSConnections);
                           // By now no row is marked Old, so there is nothing left to upgrade and
                           // the button should be off.
                           upgradeAfter = d.m_buttonUpgrade->isEnabled();
                           d.m_buttonClose->click();
                           result = d.result();
                       }),
                       Answer("&Yes"),
                       On<CMOXConvertServerDbProgressDlg>(
                           [&](CMOXConvertServerDbProgressDlg& d) { Follow(d, followed); })});
        const QStringList shown = driver.Run([&] { window.GetActions().actionUpgradeBranch->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(shown.join("\n")));
        // Joined into one text, so a mismatch prints the whole tree. The location named other
        // comes first, which is why the handler takes row 0 as the current one.
        QCOMPARE(before.join("\n"), QStringList({"other|MySQL|mox|Current", "ServerDatabase|PostgreSQL|mox|Old*+",
                                                  "  <server db>", "  Demo", "  OldFormatMain"})
                                         .join("\n"));
        QVERIFY(upgradeBefore);
        QVERIFY(notSelectable);
        // The brackets name ServerDatabase alone, although the handler had also called setSelected
        // on the row of the current location.
        QCOMPARE(shown.value(0), QString("The RDBMS tables in the selected locations [ServerDatabase] will be upgraded "
                                         "to the current format. You may want to back up the database locations "
                                         "before running this command.\nAre you sure you want to continue?"));
        QCOMPARE(followed.title, QString("Upgrade Status"));
        // A location upgrade ends with the word Conversion under the title Upgrade Status, while
        // the upgrade of a mainline outside a server database ends with "Upgrade process completed
        // successfully."
        QCOMPARE(followed.status, QString("Conversion process completed successfully."));
        // Compared with the earlier rows, Old has become Current and the star is gone, while the
        // plus shows that the row stayed expanded.
        QCOMPARE(after.join("\n"), QStringList({"other|MySQL|mox|Current", "ServerDatabase|PostgreSQL|mox|Current+",
                                                 "  <server db>", "  Demo", "  OldFormatMain"})
                                        .join("\n"));
        QVERIFY(!upgradeAfter);
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(mainwintest::RecordedRequests(QString::fromStdString(record), CMOXRequestUpgradeMainline::kType), 1);
    }

    // Convert Mainline Branch: an active mainline is refused; an inactive one
    // is converted into a working location after the question, and a
    // location whose test fails shows the result and converts nothing.
    void convert() {
        tmoxtest::TempDir dir;
        const std::string record = dir.file("requests");
        tmoxtest::DevServer server;
        QVERIFY(mainwintest::StartServer(server, {"--line", "mainline Spare", "--fault", "record=" + record}));
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(ViewOn(window, "Spare"));
        {
            // No step is queued: the refusal is a plain message that Run collects and returns, and
            // the list must hold that one text and nothing more.
            Driver driver({});
            const QStringList shown = driver.Run([&] { window.GetActions().actionConvertMainline->trigger(); });
            QCOMPARE(shown, QStringList{"The selected mainline is active. It must be inactivated before it can be "
                                        "converted."});
        }
        QCOMPARE(int(window.Comms()->SetBranchAttributes(CZQString("Spare"), CZQString("Spare"),
                                                         CMOXBranch::kFlagInactive, CMOXBranch::kFlagInactive, false,
                                                         CZQString(), nullptr)),
                 0);
        CZQDbRDBMSConnection unreachable;
        // Only the data source is filled in, so the row reads "nohost|MySQL|" with an empty
        // database column.
        unreachable.m_dataSource = "nohost";
        QCOMPARE(int(window.Comms()->AddRDBMSConnection(unreachable)), 0);
        // The attribute and the new location were sent straight through the connection, past the
        // window, so the view has to be refreshed before its branch shows the inactive flag.
        window.slotactionRefreshMainline(CZQString("Spare"), false);
        CMOXSourceView* view = window.GetActiveSourceViewWindow();
        QVERIFY(QTest::qWaitFor(
            [&] {
                // The caller owns the branch that GetSelectedBranch returns, so each pass frees
                // its own copy. It is null while nothing is selected, which counts as not ready
                // yet.
                std::unique_ptr<CMOXBranch> branch(view->GetSelectedBranch());
                return branch && (branch->m_flags & CMOXBranch::kFlagInactive);
            },
            20000));
        QString prompt, results;
        bool ignoreShown = true;
        QStringList rows;
        Followed followed;
        // One handler covers both attempts. The first OK opens the test result dialog, and the
        // second brings the question and then the progress dialog, so the three steps after this
        // one are all used up inside it.
        Driver driver({On<CMOXMainlineDestinationDlg>([&](CMOXMainlineDestinationDlg& d) {
                           prompt = d.m_labelSelectDestination->text();
                           ignoreShown = d.m_checkBoxIgnoreErrors->isVisible();
                           rows = Rows(d.m_treewidgetRDBMSConnections);
                           Picture(d, "mainline-destination-convert");
                           // The unreachable location: its test result, the dialog stays.
                           for (int i = 0; i < d.m_treewidgetRDBMSConnections->topLevelItemCount(); ++i) {
                               // Setting each row to the result of the comparison also clears the
                               // preselected ServerDatabase, so nohost is the only location chosen
                               // for the first OK.
                               QTreeWidgetItem* row = d.m_treewidgetRDBMSConnections->topLevelItem(i);
                               row->setSelected(row->text(0) == "nohost");
                           }
                           d.m_buttonOK->click();
                           for (int i = 0; i < d.m_treewidgetRDBMSConnections->topLevelItemCount(); ++i) {
                               // The dialog is still open after the failed test, and the same loop
                               // now moves the selection to the working location.
                               QTreeWidgetItem* row = d.m_treewidgetRDBMSConnections->topLevelItem(i);
                               row->setSelected(row->text(0) == "ServerDatabase");
                           }
                           d.m_buttonOK->click();
                       }),
                       On<CMOXTestRDBMSConnectionResultsDlg>([&](CMOXTestRDBMSConnectionResultsDlg& d) {
                           results = d.m_peditResults->toPlainText();
                           d.accept();
                       }),
                       Answer("&Yes"),
                       On<CMOXConvertServerDbProgressDlg>(
                           [&](CMOXConvertServerDbProgressDlg& d) { Follow(d, followed); })});
        const QStringList shown = driver.Run([&] { window.GetActions().actionConvertMainline->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(shown.join("\n")));
        QCOMPARE(prompt, QString("Select the destination database for the converted mainline: "));
        QVERIFY(!ignoreShown);
        // ServerDatabase carries the star although nohost is listed first, so the preselection
        // does not simply take the first row.
        QCOMPARE(rows, (QStringList{"nohost|MySQL|", "ServerDatabase|PostgreSQL|mox*"}));
        QVERIFY2(results.contains("nohost"), qPrintable(results));
        QCOMPARE(shown.value(0), QString("The Tavrin MOX mainline is going to be converted. The conversion process may "
                                         "take a while.\nBegin the conversion?"));
        QCOMPARE(followed.title, QString("Conversion Status"));
        QCOMPARE(followed.status, QString("Conversion process completed successfully."));
        QCOMPARE(followed.notes, QString("Conversion of Spare complete."));
        // One check and one start, both for the server database.
        QCOMPARE(mainwintest::RecordedRequests(QString::fromStdString(record), CMOXRequestConvertMainline::kType), 2);
    }

    // The progress dialog on its own, upgrading locations: the codes the
    // server reports decide whether the next location starts; a failed
    // status request and a failed connect are told and end the job; every
    // use of the connection comes back.
    void progressOfLocationUpgrades() {
        // In the first case 12 means still running and 13 done. The codes 12,13 finish the first
        // location, 13 the second and 12,13 the third, giving three upgrades and three notes, with
        // none for 12. With 13,9 the second location fails and the third is not started. Null
        // notes mean that some text must be there, whatever it says.
        const struct {
            const char* what;
            std::vector<std::string> faults;
            int upgrades;
            const char* status;
            const char* notes;
        } cases[] = {
            {"three completed", {"convert-codes=12,13,13,12,13"}, 3, "Conversion process completed successfully.",
             "Code 13.\nCode 13.\nCode 13."},
            {"second ends with an error", {"convert-codes=13,9"}, 2, "Upgrade all tables failure.",
             "Code 13.\nCode 9."},
            {"code 0 ends", {"convert-codes=0"}, 1, "Conversion process no error.", "Code 0."},
            {"status fails", {"error-type=1745"}, 1, "Failure getting status of conversion process.", nullptr},
            {"start fails", {"error-type=1602"}, 1, "Conversion process failed.", nullptr},
        };
        for (const auto& c : cases) {
            tmoxtest::TempDir dir;
            const std::string record = dir.file("requests");
            tmoxtest::DevServer server;
            std::vector<std::string> args{"--line", "rdbms 4 alpha h 1 mox", "--line", "rdbms 3 beta h 1 scott",
                                          "--fault", "record=" + record};
            // Each fault gets its own --fault option, added after the one that names the record
            // file.
            for (const std::string& f : c.faults) args.insert(args.end(), {"--fault", f});
            QVERIFY(mainwintest::StartServer(server, args));
            mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
            CMOXDocWindow window;
            {
                mainwintest::ModalAnswerer login;
                QVERIFY(window.InitAfterShow() && window.IsLoggedIn());
            }
            CZQDbRDBMSConnectionList all, locations;
            QCOMPARE(int(window.Comms()->GetRDBMSConnectionList(all, nullptr)), 0);
            // Positions start at 1. Each record is cloned, so the two lists do not share records.
            for (uint32_t i = 1; i <= all.GetCount(); ++i)
                locations.AddDbRDBMSConnectionToList(all.FetchDbRDBMSConnectionAt(i)->Clone());
            // The two locations given on the command line and the server's own ServerDatabase. The
            // table's counts rest on there being three.
            QCOMPARE(int(locations.GetCount()), 3);
            const int usesBefore = window.Comms()->GetUseCount();
            Followed followed;
            size_t usesHeld = 0;
            int result = -2;
            Driver driver({Answer("&Yes"), On<CMOXConvertServerDbProgressDlg>([&](CMOXConvertServerDbProgressDlg& d) {
                               d.SetTimerIntervals(10, 20, 40);
                               followed.closed = QTest::qWaitFor([&] { return d.m_buttonClose->isEnabled(); }, 20000);
                               followed.status = d.m_labelStatus->text();
                               followed.notes = d.m_editNotes->toPlainText();
                               // Read before the click on Close, while the dialog still holds the
                               // uses it took for the job.
                               usesHeld = d.GetConnectionUses();
                               // The window's close button is refused only while the job runs.
                               d.m_buttonClose->click();
                           })});
            QStringList shown;
            {
                // Given locations and no target, the dialog upgrades them one after the other. The
                // block ends its life before the use count is compared, so what it gives back on
                // destruction is included.
                CMOXConvertServerDbProgressDlg dialog(&window, &window, nullptr, CZQString(), false, &locations);
                shown = driver.Run([&] { result = dialog.exec(); });
            }
            QVERIFY2(driver.Done(), c.what);
            QVERIFY2(followed.closed, c.what);
            // The message names alpha by itself but the other added location as beta::scott.
            QCOMPARE(shown.value(0), QString("The RDBMS tables in the selected locations [ServerDatabase, alpha, "
                                             "beta::scott] will be upgraded to the current format. You may want to "
                                             "back up the database locations before running this command.\nAre you "
                                             "sure you want to continue?"));
            QCOMPARE(followed.status, QString(c.status));
            if (c.notes) {
                QCOMPARE(followed.notes, QString(c.notes));
            } else {
                QVERIFY2(!followed.notes.isEmpty(), c.what);
            }
            // Close accepts the dialog whatever became of the job, so the failed cases return 1 as
            // well. The outcome has to be read from the status text.
            QCOMPARE(result, 1);
            QCOMPARE(mainwintest::RecordedRequests(QString::fromStdString(record), CMOXRequestUpgradeMainline::kType),
                     c.upgrades);
            // The dialog holds one use of the connection for each upgrade request: 3 when all
            // locations ran, 2 when the second one failed.
            QCOMPARE(int(usesHeld), c.upgrades);
            QCOMPARE(window.Comms()->GetUseCount(), usesBefore);
        }
    }

    // Declined, nothing is sent and no timer runs. A server database
    // conversion whose start cannot connect says so and leaves Close off, so
    // nothing ends a job that never started: neither Close nor the window's
    // close button leaves it, the server back or not; Escape does, rejected,
    // with no request sent and no box.
    void progressDeclinedAndUnconnected() {
        tmoxtest::TempDir dir;
        const std::string record = dir.file("requests");
        tmoxtest::DevServer server;
        QVERIFY(mainwintest::StartServer(server, {"--fault", "record=" + record}));
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        {
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow() && window.IsLoggedIn());
        }
        // Passed by address to both dialogs below, so it is declared outside their blocks and
        // outlives them.
        CZQDbRDBMSConnection target;
        target.SetDBRecordID(0);
        {
            CMOXConvertServerDbProgressDlg dialog(&window, &window, &target, CZQString("Main"), false, nullptr);
            Driver driver({Answer("&No")});
            int result = 0;
            driver.Run([&] { result = dialog.exec(); });
            // Declining gives -1, which is neither Accepted (1) nor Rejected (0), so a caller can
            // tell it from leaving the dialog with Escape.
            QCOMPARE(result, -1);
            QCOMPARE(dialog.GetState(), int(CMOXConvertServerDbProgressDlg::kStateStartPending));
        }
        QCOMPARE(mainwintest::RecordedRequests(QString::fromStdString(record), CMOXRequestConvertMainline::kType), 0);
        // The server goes away: the start's connect fails.
        window.Comms()->ServerDisconnect(true);
        server.Stop();
        // Counted after the disconnect, so the later comparison covers just what the dialog takes
        // and gives back.
        const int usesBefore = window.Comms()->GetUseCount();
        QString status, notes;
        bool told = false, closeOff = false, stayed = false, left = false;
        int result = -2;
        {
            // With an empty mainline name the job is the server database itself, and the question
            // asked first differs from the one for a mainline.
            CMOXConvertServerDbProgressDlg dialog(&window, &window, &target, CZQString(), false, nullptr);
            Driver driver({Answer("&Yes"), On<CMOXConvertServerDbProgressDlg>([&](CMOXConvertServerDbProgressDlg& d) {
                               d.SetTimerIntervals(10, 20, 40);
                               // Waits for the status text and not for Close, because Close stays
                               // disabled on this path and waiting for it would run into the
                               // timeout.
                               told = QTest::qWaitFor(
                                   [&] { return d.m_labelStatus->text() == "Conversion process failed."; }, 20000);
                               status = d.m_labelStatus->text();
                               notes = d.m_editNotes->toPlainText();
                               closeOff = !d.m_buttonClose->isEnabled();
                               // The server is back: still nothing may end a job on it.
                               if (!server.Restart({"--user", "demo:demo", "--line", "mainline Demo", "--fault",
                                                    "upgrade=none", "--fault", "record=" + record}))
                                   return;
                               // The button is still disabled, so the click does nothing, and
                               // close() on the next line is refused by the dialog. The visibility
                               // check after them covers both.
                               d.m_buttonClose->click();
                               d.close();
                               stayed = d.isVisible();
                               QTest::keyClick(&d, Qt::Key_Escape);
                               left = QTest::qWaitFor([&] { return !d.isVisible(); }, 5000);
                           })});
            driver.Run([&] { result = dialog.exec(); });
            QVERIFY(driver.Done());
            QCOMPARE(driver.Messages(), QStringList({"The Tavrin MOX Server database will be converted. Users cannot "
                                                     "log in to Tavrin MOX during the conversion process.\nBegin the "
                                                     "conversion?"}));
            // The state stays busy after the failed connect and even after Escape, while the use
            // count beside it is back at 0.
            QCOMPARE(dialog.GetState(), int(CMOXConvertServerDbProgressDlg::kStateBusy));
            QCOMPARE(dialog.GetConnectionUses(), size_t(0));
        }
        QVERIFY(told);
        QCOMPARE(status, QString("Conversion process failed."));
        QVERIFY(!notes.isEmpty());
        QVERIFY(closeOff);
        QVERIFY(stayed);
        QVERIFY(left);
        QCOMPARE(result, 0);
        const QString requests = QString::fromStdString(record);
        // The restarted server was given the same record file, so these two zeros also cover the
        // time after its return.
        QCOMPARE(mainwintest::RecordedRequests(requests, CMOXRequestChangeConvertServerDB::kType), 0);
        QCOMPARE(mainwintest::RecordedRequests(requests, CMOXRequestEndConvertServerDBProcess::kType), 0);
        QCOMPARE(window.Comms()->GetUseCount(), usesBefore);
    }

    // While the job runs (the server reports it in progress) the window's
    // close button is refused and Escape leaves the dialog, rejected, its
    // polling stopped and every use of the connection given back.
    void escapeLeavesARunningJob() {
        // One code and 300 more make 301 answers of "in progress". Even at the shortest interval
        // set below, 10 ms, they last about 3 seconds, longer than the 2 seconds allowed for
        // Escape to work, so the job cannot end by itself first.
        std::string codes = "convert-codes=12";
        for (int i = 0; i < 300; ++i) codes += ",12";
        tmoxtest::DevServer server;
        QVERIFY(mainwintest::StartServer(server, {"--fault", codes}));
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        {
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow() && window.IsLoggedIn());
        }
        const int usesBefore = window.Comms()->GetUseCount();
        CZQDbRDBMSConnection target;
        target.SetDBRecordID(0);
        bool running = false, keptOpen = false, left = false, closeWasDisabled = false;
        int stateAfter = 0;
        int result = -2;
        {
            // With true as the fifth argument no question is asked first, so the steps begin with
            // the progress dialog itself.
            CMOXConvertServerDbProgressDlg dialog(&window, &window, &target, CZQString("Main"), true, nullptr);
            Driver driver({On<CMOXConvertServerDbProgressDlg>([&](CMOXConvertServerDbProgressDlg& d) {
                d.SetTimerIntervals(10, 20, 20);
                running = QTest::qWaitFor([&] { return d.m_labelStatus->text() == "Upgrade in progress."; }, 20000);
                closeWasDisabled = !d.m_buttonClose->isEnabled();
                // close() goes through the close event, which the dialog refuses while the job
                // runs. Escape reaches QDialog's reject() by another way, so the two have to be
                // tested apart.
                d.close();
                keptOpen = d.isVisible();
                QTest::keyClick(&d, Qt::Key_Escape);
                left = QTest::qWaitFor([&] { return !d.isVisible(); }, 2000);
                stateAfter = d.GetState();
                // Without this branch a dialog that ignored Escape would stay in exec() and the
                // test would hang, where it should fail on the check of left.
                if (!left) {
                    // Refused: let the job end so the dialog can be closed.
                    (void)QTest::qWaitFor([&] { return d.m_buttonClose->isEnabled(); }, 20000);
                    d.m_buttonClose->click();
                }
            })});
            driver.Run([&] { result = dialog.exec(); });
            QVERIFY(driver.Done());
        }
        QVERIFY(running);
        QVERIFY(closeWasDisabled);
        QVERIFY(keptOpen);
        QVERIFY(left);
        // Leaving with Escape does not reset the state: it still reads polling, so it cannot be
        // used to tell whether the timers are running.
        QCOMPARE(stateAfter, int(CMOXConvertServerDbProgressDlg::kStatePolling));
        QCOMPARE(result, 0);
        // Compared after the dialog's block has ended, so uses given back by its destructor count
        // as well.
        QCOMPARE(window.Comms()->GetUseCount(), usesBefore);
    }
};

// The test class is declared in this source file, so its moc output is included below, after the
// class. Without that include the members Q_OBJECT declares would have no definitions and the link
// would fail.
TMOX_QTEST_CLASS(CMOXDocWindowUpgradeMainlineTest)
#include "CMOXDocWindowUpgradeMainline_test.moc"
