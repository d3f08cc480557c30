// The main window's Server Options command through the devserver: one
// changed option is stored (one set request), OK without a change sends
// none, a regenerated key pair followed by Cancel logs off and asks for a new
// login, the server settings file downloads as the server gives it, and a key
// the dialog refuses still shows its date.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <future>
#include <sys/resource.h>

#include "comms/CMOXComms.h"
#include "foundation/datetime/CVRDateTime.h"
#include "gui/admin/database/CMOXAddEditRDBMSConnectionDlg.h"
#include "gui/admin/database/CMOXConvertServerDbProgressDlg.h"
#include "gui/admin/login/CMOXConfigureConnectionDlg.h"
#include "gui/admin/users/CMOXEditZQFieldLabelDlg.h"
#include "gui/browse/CMOXSourceFileDetailsPane.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/issues/CZQDatabaseConfigureAddEditDlg.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRTextEdit.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXBackgroundTransfer.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/options/CMOXServerOptionsDlg.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "records/CMOXOptions.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "protocol/CZQRequestConnect.h"
#include "gui/framework/coreqt/CVRDateTimeQt.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CVRQClickableLabel.h"
#include "support/qt/DesktopHandlerStandIn.h"
#include "support/qt/DocumentWindowTest.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;

// Opens the server options dialog from a logged-in main window and judges each case by what the
// dialog showed, what the devserver recorded and what the options read back as. A test starts its
// own server, saves a login for its port, logs a window in, then triggers the command inside a
// Driver whose steps answer the dialogs in the order they open. Steps hand values out through
// captured locals, compared only after Run has returned. The request type numbers here are what
// the tests count in the server's record file.
constexpr int kSetServerOptions = 1553;
constexpr int kIssuePluginList = 1781;
// Some of these numbers are also written out in fault switches such as error-type=372 and in
// expected message texts such as "request type 1553.", so a changed constant has to be changed
// there as well.
constexpr int kUpdateCheck = 372;
constexpr int kIndexingControl = 1826;
constexpr int kRDBMSList = 1738;
constexpr int kBundle = 1601;
constexpr int kChangeServerDB = 1744;
constexpr int kEndConversion = 1746;
constexpr int kUpgradeMainline = 1602;

// Waits in the progress dialog until Close is enabled, keeps its status
// line, then clicks Close.
tmoxqtest::Step FollowProgress(QString& status) {
    // The step runs long after this function has returned and writes through the captured
    // reference, so the caller's string has to outlive the Driver's run.
    return On<CMOXConvertServerDbProgressDlg>([&status](CMOXConvertServerDbProgressDlg& d) {
        d.SetTimerIntervals(10, 20, 40);
        // qWaitFor keeps processing events, which lets the dialog's timers and replies go on while
        // the step waits. It gives up after 20 seconds.
        const bool ended = QTest::qWaitFor([&] { return d.m_buttonClose->isEnabled(); }, 20000);
        // A timeout yields "<running>", a text no test expects, so the caller's comparison fails
        // with a readable reason.
        status = ended ? d.m_labelStatus->text() : QString("<running>");
        d.m_buttonClose->click();
    });
}

// FollowProgress's status line, and the notes as Close is clicked.
tmoxqtest::Step FollowProgressNotes(QString& status, QString& notes) {
    // Both strings are captured by reference and have to live until the Driver's run is over, as
    // with the shorter variant above.
    return On<CMOXConvertServerDbProgressDlg>([&status, &notes](CMOXConvertServerDbProgressDlg& d) {
        d.SetTimerIntervals(10, 20, 40);
        const bool ended = QTest::qWaitFor([&] { return d.m_buttonClose->isEnabled(); }, 20000);
        status = ended ? d.m_labelStatus->text() : QString("<running>");
        // The notes are read before the click on Close, while the dialog and its text are certain
        // to be there still.
        notes = d.m_editNotes->toPlainText();
        d.m_buttonClose->click();
    });
}

QStringList Rows(const QTreeWidget* tree) {
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = tree->topLevelItem(i);
        QStringList children;
        for (int c = 0; c < row->childCount(); ++c) children << row->child(c)->text(0);
        // Without children the joined part is empty, so the text ends in a slash, as in
        // "sales/PostgreSQL/Current/". Expected values have to keep that slash.
        rows << row->text(0) + "/" + row->text(1) + "/" + row->text(3) + "/" + children.join(",");
    }
    return rows;
}

// Selects by the exact, case-sensitive text of the first column. The old selection is cleared
// first, so a name that no row has leaves nothing selected instead of the previous row, and the
// button states read afterwards show that.
void SelectRow(QTreeWidget* tree, const QString& source) {
    tree->clearSelection();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == source) tree->topLevelItem(i)->setSelected(true);
}

// Fills the connection dialog with a PostgreSQL location and clicks OK.
tmoxqtest::Step AddLocation(const QString& name) {
    // The name is captured by value because the step runs later, when the temporary string a
    // caller passed, such as "sales", no longer exists.
    return On<CMOXAddEditRDBMSConnectionDlg>([name](CMOXAddEditRDBMSConnectionDlg& d) {
        d.m_peditName->setText(name);
        d.m_peditHost->setText("dbhost");
        d.m_peditPort->setText("5432");
        d.m_pbuttonOK->click();
    });
}

// Logs in with the server entry that SaveServer stored beforehand. Whatever dialogs the login
// raises are left to the ModalAnswerer, which is gone once this returns, so it can't take dialogs
// meant for the test's own Driver steps. IsLoggedIn is asked only if InitAfterShow succeeded.
bool LogIn(CMOXDocWindow& window) {
    mainwintest::ModalAnswerer login;
    return window.InitAfterShow() && window.IsLoggedIn();
}

// Hands out the menu action itself, so a test triggers the command as the menu does. The tests
// read their results as soon as trigger() and the Driver's run have returned, which relies on the
// command ending only after its dialog has closed.
QAction* Command(CMOXDocWindow& window) { return window.GetActions().actionServerOptions->m_pMenuAction; }

}  // namespace

// Holds no data members, so no test depends on another having run. In each test the server is
// declared before the window, so the window is destroyed first, while its server still exists;
// keep that order. Captured locals mostly start with a value the checks would reject, so a step
// that never ran can't pass for one that did.
class CMOXDocWindowServerOptionsTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this once before the first test, so the resources are loaded before any window
    // is built.
    void initTestCase() { MOXLoadAllResources(); }

    // Runs the command twice in one window, first without and then with a change. The record file
    // keeps growing over both runs, so the counts 0 and then 1 show that the only set request came
    // from the second.
    void changedOptionIsStoredUnchangedSendsNothing() {
        // Declared before the server, so the folder, which QTemporaryDir deletes in its
        // destructor, outlives the server that writes the record into it.
        QTemporaryDir folder;
        const QString record = folder.filePath("requests");
        tmoxtest::DevServer server;
        // The record switch names the file in which the devserver logs the requests it gets;
        // RecordedRequests later counts the entries of one type in it.
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "record=" + record.toStdString()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        QVERIFY(Command(window)->isEnabled());
        std::shared_ptr<CMOXOptions> before = window.ClientCache()->RefreshServerOptions(&window);
        QVERIFY(before);
        // The starting value is noted instead of assumed, so the test holds whichever way the
        // server's default stands: after the click the option has to be !expand.
        const bool expand = before->GetExpandKeywords();

        // OK without a change: nothing is sent.
        Driver plain({On<CMOXServerOptionsDlg>([](CMOXServerOptionsDlg& d) { d.m_buttonOK->click(); })});
        // Run returns the texts of the message boxes that came up meanwhile. An empty list
        // therefore means the command ended without telling the user anything.
        const QStringList none = plain.Run([&] { Command(window)->trigger(); });
        QVERIFY(plain.Done());
        QVERIFY2(none.isEmpty(), qPrintable(none.join("|")));
        QCOMPARE(mainwintest::RecordedRequests(record, kSetServerOptions), 0);

        // One change on the mainline defaults page.
        Driver change({On<CMOXServerOptionsDlg>([](CMOXServerOptionsDlg& d) {
            // The category name is passed with a trailing space, here and in the other tests that
            // open this page. Trimming the literal would ask for a different name.
            d.ShowCategory("General ");
            // click() is used and not setChecked() because it toggles the box and emits clicked as
            // a user's click does; setChecked() would not emit clicked.
            d.m_checkExpandKeywords->click();
            d.m_buttonOK->click();
        })});
        const QStringList shown = change.Run([&] { Command(window)->trigger(); });
        QVERIFY(change.Done());
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(mainwintest::RecordedRequests(record, kSetServerOptions), 1);
        // The options are requested again so that the comparison is made on a new object and not
        // on the one read before the change.
        std::shared_ptr<CMOXOptions> after = window.ClientCache()->RefreshServerOptions(&window);
        QVERIFY(after);
        QCOMPARE(after->GetExpandKeywords(), !expand);
        // Storing the options must leave the session as it was: still logged in, with window
        // refreshes permitted again.
        QVERIFY(window.IsLoggedIn());
        QVERIFY(window.IsRefreshAllowed());
    }

    // After OK the open windows are refreshed when the change was stored;
    // a store the server refuses is told and refreshes nothing.
    void refreshOnlyAfterAStoredChange() {
        // Each pass has its own server and window, so the refresh counter starts from 0 both
        // times: the stored change has to bring it to 1, the refused one has to leave it at 0.
        for (bool refused : {false, true}) {
            tmoxtest::DevServer server;
            std::vector<std::string> args;
            // Makes the server answer the set request, type 1553, with an error. Login and reading
            // the options use other request types and go on working.
            if (refused) args = {"--fault", "error-type=" + std::to_string(kSetServerOptions)};
            QVERIFY2(mainwintest::StartServer(server, args), server.error().c_str());
            mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
            CMOXDocWindow window;
            QVERIFY(LogIn(window));
            // Plays the part of another window open in the MDI area. It counts its refreshes,
            // which is how the test sees whether the command refreshed the open windows.
            auto* other = new mainwintest::TestWindow(window.GetMDIArea()->viewport(), &window,
                                                      kMOXDialogType_UserListWindow);
            Driver change({On<CMOXServerOptionsDlg>([](CMOXServerOptionsDlg& d) {
                d.ShowCategory("General ");
                d.m_checkExpandKeywords->click();
                d.m_buttonOK->click();
            })});
            const QStringList shown = change.Run([&] { Command(window)->trigger(); });
            QVERIFY(change.Done());
            if (refused) {
                // The text is the client's own prefix followed by the reason from the server's
                // reply, so this also checks that the reason reaches the user.
                QCOMPARE(shown, QStringList{"Error setting server options: Fault switch: error reply for request "
                                            "type 1553."});
                QCOMPARE(other->refreshes, 0);
            } else {
                QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
                QCOMPARE(other->refreshes, 1);
            }
            // Checked in both passes: a refused store must not leave refreshing switched off.
            QVERIFY(window.IsRefreshAllowed());
        }
    }

    // A change on the Logging page goes to the server in one request and
    // reads back; a level and a cache limit no control shows come back as
    // they were.
    void loggingChangeIsStored() {
        QTemporaryDir folder;
        const QString record = folder.filePath("requests");
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "record=" + record.toStdString()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        std::shared_ptr<CMOXOptions> before = window.ClientCache()->RefreshServerOptions(&window);
        QVERIFY(before);
        // Changes made on two pages are sent together: one OK gives one set request, not one for
        // each page.
        Driver change({On<CMOXServerOptionsDlg>([](CMOXServerOptionsDlg& d) {
            d.ShowCategory("Logging");
            d.m_checkWriteAllStartupLog->click();
            // The list index is stored as the level itself, as the check for level 2 further down
            // shows. Reordering the items would therefore change what is stored.
            d.m_comboDBEventLogLevel->setCurrentIndex(2);
            d.ShowCategory("Caching");
            d.m_spinCacheTimeout->setValue(45);
            d.m_buttonOK->click();
        })});
        const QStringList shown = change.Run([&] { Command(window)->trigger(); });
        QVERIFY(change.Done());
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(mainwintest::RecordedRequests(record, kSetServerOptions), 1);
        std::shared_ptr<CMOXOptions> after = window.ClientCache()->RefreshServerOptions(&window);
        QVERIFY(after);
        QCOMPARE(after->GetWriteAllInfoToStartupLog(), !before->GetWriteAllInfoToStartupLog());
        QCOMPARE(int(after->GetLogLevelToServerDb()), 2);
        QCOMPARE(int(after->GetDynamicCacheInactivityLimit()), 45);
        // Not touched in the dialog, so it has to come back equal to the value read before. A
        // dialog that rebuilt the options from its controls alone would lose it.
        QCOMPARE(int(after->GetMaxDynamicCacheCount()), int(before->GetMaxDynamicCacheCount()));
    }

    // The SMTP test runs on the page's settings: refused without a host,
    // then the devserver's success and failure told; a changed account
    // is stored with the options.
    void smtpTestAndEmailOptions() {
        tmoxtest::DevServer server;
        // The switch makes connection tests to bad.example fail, while those to other hosts
        // succeed, so one server serves both outcomes.
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "smtp-fail=bad.example"}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        QStringList shown;
        Driver run({On<CMOXServerOptionsDlg>([](CMOXServerOptionsDlg& d) {
            d.ShowCategory("Email Servers");
            // click() toggles, so an unconditional click would switch SMTP off if the server
            // already had it on.
            if (!d.m_checkEnableSMTP->isChecked()) d.m_checkEnableSMTP->click();
            // Three tests in a row on unsaved page contents: no host, a good host, a failing host.
            // The last one leaves bad.example in the field, and OK still stores the options, so a
            // failed connection test doesn't prevent saving.
            d.m_editSMTPHost->clear();
            d.m_editSMTPPort->setText("25");
            d.m_buttonTestSMTPConn->click();
            d.m_editSMTPHost->setText("good.example");
            d.m_buttonTestSMTPConn->click();
            d.m_editSMTPHost->setText("bad.example");
            d.m_buttonTestSMTPConn->click();
            d.ShowCategory("Email Notifications");
            d.m_editNotifName->setText("MOX Notifier");
            d.m_buttonOK->click();
        })});
        shown = run.Run([&] { Command(window)->trigger(); });
        QVERIFY(run.Done());
        // One message for each click, in click order. No Answer step is listed for them; their
        // texts come back from Run all the same.
        QCOMPARE(shown.size(), 3);
        QVERIFY2(shown[0].contains("The port and host must be set."), qPrintable(shown[0]));
        QCOMPARE(shown[1], QString("The connection test was successful."));
        // Host and port are those typed on the page, which shows that the test uses the fields and
        // not the stored options.
        QCOMPARE(shown[2], QString("The connection test failed.\r\nCould not connect to bad.example:25."));
        std::shared_ptr<CMOXOptions> after = window.ClientCache()->RefreshServerOptions(&window);
        QVERIFY(after);
        QCOMPARE(QString::fromUtf8(after->GetReturnEmailName().GetSafeStringPtr()), QString("MOX Notifier"));
        QVERIFY(after->GetEnableSMTP());
    }

    // The SMTP test connects through the document: while a background
    // transfer holds the connection it sends nothing.
    void smtpTestWaitsForABackgroundTransfer() {
        QTemporaryDir folder;
        const QString record = folder.filePath("requests");
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "record=" + record.toStdString()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        // Set from the transfer's own result. Without it, an empty record could also mean that the
        // transfer never held the connection.
        bool ran = false;
        Driver run({On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
            d.ShowCategory("Email Servers");
            if (!d.m_checkEnableSMTP->isChecked()) d.m_checkEnableSMTP->click();
            d.m_editSMTPHost->setText("good.example");
            d.m_editSMTPPort->setText("25");
            // Uses the window's own connection object, the same one the dialog's test would need,
            // so the two compete for it.
            CMOXBackgroundTransfer transfer(*window.Comms(), nullptr);
            // Keeps the transfer waiting until the button click is over: the work blocks on the
            // future and the timer callback fulfils the promise.
            std::promise<void> go;
            std::future<void> released = go.get_future();
            // A zero timer fires as soon as events are processed again, which here is inside
            // transfer.Run. The scheme needs Run to do its work on another thread while it keeps
            // the GUI's event loop turning; otherwise the wait below would never end. With the
            // dialog as context the callback is dropped if the dialog goes first.
            QTimer::singleShot(0, &d, [&] {
                d.m_buttonTestSMTPConn->click();
                // Only after click() has returned, so the whole attempt falls within the time the
                // transfer holds the connection.
                go.set_value();
            });
            ran = transfer.Run([&] {
                      released.wait();
                      return CMOXResult::Of(kCmdStatusOK);
                  }).Ok();
            d.m_buttonCancel->click();
        })});
        const QStringList told = run.Run([&] { Command(window)->trigger(); });
        QVERIFY(run.Done());
        QVERIFY(ran);
        // Cancelled for now, as every connect of the document is then.
        QVERIFY2(told.isEmpty(), qPrintable(told.join("|")));
        // Together with the empty message list this pins both sides: the user is told nothing and
        // the server gets no test request.
        QVERIFY(tmoxtest::LastRecordedOfType(record.toStdString(), CZQRequestTestEmailConnection::kType).empty());
    }

    // The SMTP test sends the secure type the page shows: a stored type no
    // item stands for leaves the list without a choice and is sent as 0, a
    // stored type with an item is sent as stored, a choice made on the page
    // as chosen.
    void smtpTestSendsTheShownSecureType() {
        QTemporaryDir folder;
        const QString record = folder.filePath("requests");
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "record=" + record.toStdString()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        // Each row stores a secure type, may pick another on the page, and gives the text shown
        // and the number sent. Type 9 has no item, so the list shows "" and 0 is sent; 5 shows
        // "TLS 1.1" and goes out as 5; 9 followed by a choice of "STARTTLS 1.0" goes out as 4.
        const struct {
            int32_t stored;
            const char* chosen;  // the item the user picks; null: none
            const char* shown;
            int32_t sent;
        } rows[] = {
            {9, nullptr, "", 0},
            {0, nullptr, "", 0},
            {5, nullptr, "TLS 1.1", 5},
            {-1, nullptr, "<not set>", -1},
            {9, "STARTTLS 1.0", "STARTTLS 1.0", 4},
        };
        for (const auto& row : rows) {
            // Names the row in failure output, for instance "9" or "9 then STARTTLS 1.0", because
            // a failing line alone wouldn't tell which row it was.
            const QByteArray what = QByteArray::number(row.stored) + (row.chosen ? QByteArray(" then ") + row.chosen : "");
            std::shared_ptr<CMOXOptions> current = window.ClientCache()->RefreshServerOptions(&window);
            QVERIFY(current);
            // A copy of the server's present options with only the mail fields replaced, so
            // storing it changes nothing else.
            CMOXOptions stored(*current);
            stored.m_sendEmailSslType = row.stored;
            stored.m_enableSMTP = true;
            stored.m_smtpHost = "mail.example";
            stored.m_smtpPort = 2525;
            stored.m_smtpUsername = "mailer";
            stored.m_smtpPassword = "secret";
            CMOXComms* comms = window.Comms();
            // Stored directly through the connection and not through the dialog, since the page
            // has no item for a type such as 9. The request needs an open connection, hence
            // connect, set, disconnect; 0 is the success result of the first two.
            QCOMPARE(int(comms->ServerConnect(false)), 0);
            QCOMPARE(int(comms->SetServerOptions(&stored)), 0);
            comms->ServerDisconnect(false);
            // Brings the client's cached options up to date with what was just stored behind its
            // back, so the dialog opened next starts from this row's values.
            window.ClientCache()->RefreshServerOptions(&window);
            QString shown;
            Driver run({On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
                d.ShowCategory("Email Servers");
                // findText gives -1 for a text that isn't in the list, and setCurrentIndex(-1)
                // clears the choice. A renamed item would thus show up as an empty text in the
                // comparison below.
                if (row.chosen) d.m_comboSMTPProtocol->setCurrentIndex(d.m_comboSMTPProtocol->findText(row.chosen));
                // With no current item currentText() is empty, which is what the rows with an
                // empty expected text stand for.
                shown = d.m_comboSMTPProtocol->currentText();
                d.m_editSMTPPort->setText("2525");
                d.m_buttonTestSMTPConn->click();
                // Cancel keeps a choice made on the page from being stored; the next row stores
                // its own values anyway.
                d.m_buttonCancel->click();
            })});
            const QStringList told = run.Run([&] { Command(window)->trigger(); });
            QVERIFY2(run.Done(), what.constData());
            QCOMPARE(told, QStringList{"The connection test was successful."});
            QCOMPARE(shown, QString(row.shown));
            // The full request is built as it should be and compared as encoded bytes, so a
            // difference in any field fails the row, not just one in the secure type.
            CZQRequestTestEmailConnection expected;
            expected.m_host = "mail.example";
            expected.m_port = 2525;
            expected.m_userName = "mailer";
            expected.m_password = "secret";
            expected.m_secureType = row.sent;
            expected.m_mailProtocol = 2;
            // All rows share one record file, so the last test request is the one that belongs to
            // the current row.
            QVERIFY2(tmoxtest::LastRecordedOfType(record.toStdString(), CZQRequestTestEmailConnection::kType) ==
                         tmoxtest::RequestHex(expected),
                     what.constData());
        }
    }

    // The key pair regenerated at once; Cancel still logs off and opens the
    // connection dialog.
    void regenerateThenCancelAsksForANewLogin() {
        QTemporaryDir folder;
        const QString record = folder.filePath("requests");
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "record=" + record.toStdString()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        QString fingerprint;
        bool connectionDialog = false;
        // Steps are listed in the order the dialogs open, even when one opens inside another's
        // step. The click on the regenerate button brings up the question, the "&Yes" step answers
        // it while this lambda is still inside click(), and only then is the fingerprint read.
        Driver driver({On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
                           d.m_buttonRegenerateKey->click();
                           fingerprint = d.m_labelRSAFingerprint->text();
                           d.m_buttonCancel->click();
                       }),
                       Answer("&Yes"),
                       On<CMOXConfigureConnectionDlg>([&](CMOXConfigureConnectionDlg& d) {
                           connectionDialog = true;
                           // Turned down, so no new login takes place and the window is still
                           // logged off when the checks below look at it.
                           d.reject();
                       })});
        const QStringList shown = driver.Run([&] { Command(window)->trigger(); });
        QVERIFY(driver.Done());
        // value(0) gives an empty string if no message was shown, so the test fails in the
        // comparison instead of stopping on an index out of range.
        QCOMPARE(shown.value(0), QString("Regenerating the RSA key pair will require all users to modify their "
                                         "server settings. Do you want to continue?"));
        QVERIFY2(fingerprint.startsWith("Fingerprint: "), qPrintable(fingerprint));
        QVERIFY(connectionDialog);
        QVERIFY(!window.IsLoggedIn());
        // Regenerating goes to the server by another request, and Cancel must not send the options
        // after it.
        QCOMPARE(mainwintest::RecordedRequests(record, kSetServerOptions), 0);
    }

    // A key text the dialog cannot load shows "Invalid public key" and the
    // date its first field gives, not an unset one.
    void refusedKeyShowsItsDate() {
        // The expected date is formatted by the same date class from the key's first field,
        // 1500000000, so the comparison doesn't depend on the time zone or locale of the machine
        // running the test.
        CVRDateTime made;
        made.SetBaseDateTimeFromDouble(1500000000);
        CZQString when;
        made.GetLongDateTimeLocal(when);
        // Guards the expected value: with an empty date text the comparison below would no longer
        // say anything about the date shown.
        QVERIFY(!when.IsEmpty());
        // One key has further fields that don't make a key, the other has nothing but the date.
        // Neither can be loaded, yet both have to show the date.
        for (const char* key : {"1500000000,3,ABCD", "1500000000"}) {
            tmoxtest::DevServer server;
            // A --line argument gives the devserver one more line of its starting data, here the
            // stored public key.
            QVERIFY2(mainwintest::StartServer(server, {"--line", std::string("serveroption publickey ") + key}),
                     server.error().c_str());
            mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
            CMOXDocWindow window;
            QVERIFY(LogIn(window));
            QString fingerprint, generated;
            Driver driver({On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
                fingerprint = d.m_labelRSAFingerprint->text();
                generated = d.m_labelRSAGenerated->text();
                d.m_buttonCancel->click();
            })});
            driver.Run([&] { Command(window)->trigger(); });
            // The key text doubles as the failure message, telling which of the two passes broke.
            QVERIFY2(driver.Done(), key);
            QCOMPARE(fingerprint, QString("Fingerprint: Invalid public key"));
            QCOMPARE(generated, "Key pair generated on " + ToQString(when));
        }
    }

    // The tracker pages: the server's plug-in listed once, activated, a term
    // relabelled through the label dialog and the integration switched on;
    // one set request carries them, and they read back.
    void trackerPagesAreStored() {
        QTemporaryDir folder;
        const QString record = folder.filePath("requests");
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "record=" + record.toStdString()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        std::shared_ptr<CMOXOptions> before = window.ClientCache()->RefreshServerOptions(&window);
        QVERIFY(before);
        // Has to be off at the start, as the unconditional click on its check box further down is
        // meant to switch it on.
        QVERIFY(!before->GetEnableVUDurIntegration());
        // The main window's own reads of the list (its refresh after storing) are not the dialog's.
        const int listedBefore = mainwintest::RecordedRequests(record, kIssuePluginList);
        QStringList plugins, details;
        QString status, buttonText;
        int listedInDialog = -1;
        // Runs through both tracker pages in one visit of the dialog, so that a single OK has to
        // carry the activation, the label and the integration switch together.
        Driver driver({On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
                           d.ShowCategory("Issue Tracking Integration");
                           QTreeWidgetItem* row = d.m_treewidgetIntegrationPlugins->topLevelItem(0);
                           // With an empty list the step cancels at once. That avoids a null row,
                           // and the plugins list stays empty, so the comparison after the run
                           // reports the failure.
                           if (!row) return d.m_buttonCancel->click();
                           plugins << row->text(0) << row->text(1) << row->text(2)
                                   << QString::number(d.m_treewidgetIntegrationPlugins->topLevelItemCount());
                           row->setSelected(true);
                           // Read before the click, because the caption follows the selected
                           // plug-in's state: an inactive one offers "Set Active", an active one
                           // "Set Inactive".
                           buttonText = d.m_buttonActivateDeactivatePlugin->text();
                           details = d.m_editIntegrationDetails->toPlainText().split('\n');
                           d.m_buttonActivateDeactivatePlugin->click();
                           // The row is fetched from the tree again instead of through the earlier
                           // pointer, so this doesn't depend on the old item surviving the
                           // activation.
                           status = d.m_treewidgetIntegrationPlugins->topLevelItem(0)->text(2);
                           d.ShowCategory("Pelcor ALM Integration");
                           d.m_checkEnableVUDurIntegration->click();
                           d.m_treewidgetVUDurFieldLabels->topLevelItem(0)->setSelected(true);
                           // Opens the label dialog, which the second step fills in while this
                           // click is still running. When it returns, the new label is already on
                           // the page.
                           d.m_buttonEditFieldLabel->click();
                           // Taken before OK, since the main window reads the list again after
                           // storing and would add to the count.
                           listedInDialog = mainwintest::RecordedRequests(record, kIssuePluginList);
                           d.m_buttonOK->click();
                       }),
                       On<CMOXEditZQFieldLabelDlg>([](CMOXEditZQFieldLabelDlg& d) {
                           d.m_peditFieldLabel->setText("Defect");
                           d.m_buttonOK->click();
                       })});
        const QStringList shown = driver.Run([&] { Command(window)->trigger(); });
        QVERIFY(driver.Done());
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(plugins, QStringList({"Jira", "1.0", "Inactive", "1"}));
        QCOMPARE(buttonText, QString("Set Active"));
        // value(2) is the third line of the details text, or an empty string if there are fewer
        // lines.
        QCOMPARE(details.value(2), QString("Plugin UUID:     9d1e0c55-jira"));
        QCOMPARE(status, QString("Active"));
        // Listed once by the dialog, the activation and the page visits included.
        QCOMPARE(listedInDialog, listedBefore + 1);
        QCOMPARE(mainwintest::RecordedRequests(record, kSetServerOptions), 1);
        std::shared_ptr<CMOXOptions> after = window.ClientCache()->RefreshServerOptions(&window);
        QVERIFY(after);
        QVERIFY(after->GetEnableVUDurIntegration());
        QCOMPARE(QString::fromUtf8(after->GetActiveExternalIssuePluginUUID().GetSafeStringPtr()),
                 QString("9d1e0c55-jira"));
        // 26001 is the id behind the first row of the labels list, the row edited above.
        const CMOXFieldDisplayName* issue = after->GetDisplayNameList().GetDisplayNameByID(26001);
        QVERIFY(issue);
        QCOMPARE(QString::fromUtf8(issue->GetDisplayName().GetSafeStringPtr()), QString("Defect"));
    }

    // A label holding a right-to-left override (typed in a first visit)
    // shows escaped in the labels list and in the label dialog; left as it
    // shows while another label changes, the server keeps its own bytes.
    void fieldLabelsShowAsTheyAre() {
        QTemporaryDir folder;
        const QString record = folder.filePath("requests");
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "record=" + record.toStdString()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        // The three bytes E2 80 AE are the UTF-8 form of U+202E, which reverses the direction of
        // the text after it on screen.
        const QString hostile = QString::fromUtf8("Bu\xE2\x80\xAEg");
        // The escape is plain visible text here: a backslash, "u{202E}" and no control character
        // at all.
        const QString shown = QStringLiteral("Bu\\u{202E}g");
        // Three visits to the same server: the first types the label, the second presses OK on it
        // untouched, the third changes a different row. The last two would do harm if the escaped
        // text shown were written back in place of the real label.
        const struct Visit {
            const char* what;
            int row;
            QString typed;  // null: the label left as it shows
        } visits[] = {{"typed", 0, hostile}, {"left as it shows", 0, QString()}, {"another label", 1, "Task"}};
        QStringList inList, inField;
        for (const Visit& visit : visits) {
            Driver driver({On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
                               d.ShowCategory("Pelcor ALM Integration");
                               // Only the first visit finds the integration off and switches it
                               // on. A click in the second visit would switch it off again and
                               // count as a change, which would break the expected number of set
                               // requests.
                               if (!d.m_checkEnableVUDurIntegration->isChecked())
                                   d.m_checkEnableVUDurIntegration->click();
                               // Read before this visit edits anything, so it shows what the visit
                               // before stored: "Issue" first, then the escaped label twice.
                               inList << d.m_treewidgetVUDurFieldLabels->topLevelItem(0)->text(1);
                               // Clears a row that may be selected already, so the edit button
                               // works on the visit's row alone.
                               d.m_treewidgetVUDurFieldLabels->clearSelection();
                               d.m_treewidgetVUDurFieldLabels->topLevelItem(visit.row)->setSelected(true);
                               d.m_buttonEditFieldLabel->click();
                               d.m_buttonOK->click();
                           }),
                           On<CMOXEditZQFieldLabelDlg>([&](CMOXEditZQFieldLabelDlg& d) {
                               inField << d.m_peditFieldLabel->text();
                               // isNull() tells "leave it" from a label typed as an empty text,
                               // which isEmpty() could not.
                               if (!visit.typed.isNull()) d.m_peditFieldLabel->setText(visit.typed);
                               d.m_buttonOK->click();
                           })});
            const QStringList told = driver.Run([&] { Command(window)->trigger(); });
            QVERIFY2(driver.Done(), visit.what);
            QVERIFY2(told.isEmpty(), qPrintable(told.join("|")));
        }
        // The list and the label dialog are checked separately, since each has to escape the label
        // for itself.
        QCOMPARE(inList, (QStringList{"Issue", shown, shown}));
        // The third visit opened the label of row 1, so only the first two entries concern the
        // label under test.
        QCOMPARE(inField.mid(0, 2), (QStringList{"Issue", shown}));
        // Stored by the first visit and the last; the second changed nothing.
        QCOMPARE(mainwintest::RecordedRequests(record, kSetServerOptions), 2);
        std::shared_ptr<CMOXOptions> after = window.ClientCache()->RefreshServerOptions(&window);
        QVERIFY(after);
        const CMOXFieldDisplayName* issue = after->GetDisplayNameList().GetDisplayNameByID(26001);
        QVERIFY(issue);
        // Compared as raw bytes: the server has to hold the three-byte character and not the
        // escaped form the dialogs showed.
        QCOMPARE(QByteArray(issue->GetDisplayName().GetSafeStringPtr()), QByteArray("Bu\xE2\x80\xAEg"));
    }

    // A tracker plug-in activated in Server Options renames the Attach To
    // button and command of a history pane already open (the source view's
    // file details), which named Pelcor ALM before.
    void openHistoryPanesFollowTheTracker() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 alpha"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        // Stands in for LogIn here: it logs the window in and also opens the source view at
        // "Demo", whose file details hold the history pane.
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        // The pane is fetched once, before the options dialog opens, and the same pointer is
        // checked afterwards. That shows the existing pane being renamed rather than a new one
        // built with the right name.
        CMOXFileHistoryPane* pane = view->m_pFileDetailTabs->GetFileHistoryPane();
        QVERIFY(pane);
        QAction* attach = pane->GetActions()->actionHistoryAttachToDefect;
        QVERIFY(attach);
        // The state before the change is checked as well, so the test can't pass with a pane that
        // named Jira from the start.
        QCOMPARE(pane->m_buttonAttachToDefect->toolTip(), QStringLiteral("Attach to Pelcor ALM..."));
        QCOMPARE(attach->text(), QStringLiteral("&Attach to Pelcor ALM..."));
        Driver driver({On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
            d.ShowCategory("Issue Tracking Integration");
            QTreeWidgetItem* row = d.m_treewidgetIntegrationPlugins->topLevelItem(0);
            if (!row) return d.m_buttonCancel->click();
            row->setSelected(true);
            d.m_buttonActivateDeactivatePlugin->click();
            // OK is needed here: the pane is checked after the command has ended with the new
            // plug-in stored.
            d.m_buttonOK->click();
        })});
        const QStringList shown = driver.Run([&] { Command(window)->trigger(); });
        QVERIFY(driver.Done());
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(pane->m_buttonAttachToDefect->toolTip(), QStringLiteral("Attach to Jira..."));
        // The action's text carries an "&" for its keyboard mnemonic, the tooltips don't, so the
        // two need different expected strings.
        QCOMPARE(attach->text(), QStringLiteral("&Attach to Jira..."));
        QCOMPARE(attach->toolTip(), QStringLiteral("Attach to Jira..."));
    }

    // Sync With Pelcor ALM: the connection dialog in its sync mode, started
    // from the first stored connection; accepted, the tracker's labels
    // replace the page's (this tracker renames nothing, so an edited label
    // comes back to its term's text); cancelled, the labels stay.
    void syncTakesTheTrackersLabels() {
        // Both passes edit the label first and differ only in how the connection dialog ends, so
        // the label read afterwards tells which text won.
        for (bool accept : {false, true}) {
            tmoxtest::DevServer server;
            QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
            mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
            CMOXDocWindow window;
            QVERIFY(LogIn(window));
            QString title, address, label;
            bool syncOff = true;
            Driver driver({On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
                               d.ShowCategory("Pelcor ALM Integration");
                               if (!d.m_checkEnableVUDurIntegration->isChecked()) {
                                   // Read before the click that switches the integration on,
                                   // because the sync button is expected to be disabled only while
                                   // it is off.
                                   syncOff = !d.m_buttonSyncWZQPro->isEnabled();
                                   d.m_checkEnableVUDurIntegration->click();
                               }
                               d.m_treewidgetVUDurFieldLabels->topLevelItem(0)->setSelected(true);
                               // The label becomes "Defect" first. Left at "Issue", a label
                               // replaced by the sync would look the same as one that was never
                               // touched.
                               d.m_buttonEditFieldLabel->click();
                               d.m_buttonSyncWZQPro->click();
                               label = d.m_treewidgetVUDurFieldLabels->topLevelItem(0)->text(1);
                               // The outer dialog is cancelled in both passes; the label was
                               // already read from the page, so nothing has to be stored for the
                               // check.
                               d.m_buttonCancel->click();
                           }),
                           On<CMOXEditZQFieldLabelDlg>([](CMOXEditZQFieldLabelDlg& d) {
                               d.m_peditFieldLabel->setText("Defect");
                               d.m_buttonOK->click();
                           }),
                           On<CZQDatabaseConfigureAddEditDlg>([&](CZQDatabaseConfigureAddEditDlg& e) {
                               title = e.windowTitle();
                               address = e.m_peditServerAddress->text();
                               // The title and address are noted first, so they are checked in the
                               // cancelled pass as well.
                               if (!accept) return e.reject();
                               e.m_pbuttonFetch->click();
                               e.m_pbuttonOK->click();
                           })});
            const QStringList shown = driver.Run([&] { Command(window)->trigger(); });
            QVERIFY2(driver.Done(), qPrintable(shown.join("|")));
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QVERIFY(syncOff);
            QCOMPARE(title, QString("Sync with Pelcor ALM Project"));
            // No fixed address is expected, only that the dialog was filled from a stored
            // connection.
            QVERIFY2(!address.isEmpty(), "the first stored connection's address");
            QCOMPARE(label, accept ? QString("Issue") : QString("Defect"));
        }
    }

    // A stored plug-in the server does not list shows as "<unknown>" and
    // active; switched off it stays listed inactive, and an empty id is stored.
    void unknownActivePluginSwitchedOff() {
        QTemporaryDir folder;
        const QString record = folder.filePath("requests");
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "record=" + record.toStdString()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        std::shared_ptr<CMOXOptions> before = window.ClientCache()->RefreshServerOptions(&window);
        QVERIFY(before);
        // Becomes a full copy of the server's options by way of a request buffer, with one member
        // then replaced.
        CMOXOptions gone(true);
        {
            CZQReqBuffer b;
            before->WriteMembersToReqBuffer(b);
            // Writing leaves the cursor behind the last member. Reading has to start at the first
            // one, which follows the header, so the cursor is put back to the header's size.
            b.SetCursor(CZQReqBuffer::kHeaderSize);
            gone.ReadMembersFromReqBuffer(b);
        }
        // An id that the devserver's plug-in list doesn't contain, as if the plug-in had been
        // removed after it was made active.
        gone.m_activeExternalIssuePluginUUID = "removed-plugin";
        // Goes through the cache manager, which is also what the dialog's options are read from; 0
        // means stored.
        QCOMPARE(int(window.ClientCache()->SetServerOptions(&gone)), 0);
        QStringList rows;
        Driver driver({On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
            // Reads the tree anew on each call, so the same text can be taken before and after the
            // click. One row gives name, version and state, as in "Jira/1.0/Inactive".
            auto list = [&] {
                QStringList texts;
                for (int i = 0; i < d.m_treewidgetIntegrationPlugins->topLevelItemCount(); ++i) {
                    QTreeWidgetItem* row = d.m_treewidgetIntegrationPlugins->topLevelItem(i);
                    texts << row->text(0) + "/" + row->text(1) + "/" + row->text(2);
                }
                return texts.join(",");
            };
            d.ShowCategory("Issue Tracking Integration");
            rows << list();
            // The unknown row is found by its text and not by its place, so the test doesn't
            // depend on how the list is sorted at this point.
            for (int i = 0; i < d.m_treewidgetIntegrationPlugins->topLevelItemCount(); ++i) {
                QTreeWidgetItem* row = d.m_treewidgetIntegrationPlugins->topLevelItem(i);
                if (row->text(0) == "<unknown>") d.m_treewidgetIntegrationPlugins->setCurrentItem(row);
            }
            rows << d.m_buttonActivateDeactivatePlugin->text();
            d.m_buttonActivateDeactivatePlugin->click();
            // The "0" at the end says the button is disabled once the unknown plug-in is off: it
            // can be switched off but not on again.
            rows << list() << QString::number(d.m_buttonActivateDeactivatePlugin->isEnabled());
            d.m_buttonOK->click();
        })});
        const QStringList shown = driver.Run([&] { Command(window)->trigger(); });
        QVERIFY(driver.Done());
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(rows, QStringList({"<unknown>/<unknown>/Active,Jira/1.0/Inactive", "Set Inactive",
                                    "<unknown>/<unknown>/Inactive,Jira/1.0/Inactive", "0"}));
        std::shared_ptr<CMOXOptions> after = window.ClientCache()->RefreshServerOptions(&window);
        QVERIFY(after);
        // Empty, not "removed-plugin" and not Jira's id: switching one plug-in off doesn't make
        // another one active.
        QVERIFY(after->GetActiveExternalIssuePluginUUID().IsEmpty());
    }

    // Check for update shows the server's answer without touching the
    // record; the link opens the download page; a changed interval is
    // stored in one request and reads back.
    void updateCheckAndAutoUpdateSettings() {
        QTemporaryDir folder;
        const QString record = folder.filePath("requests");
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "record=" + record.toStdString()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        // Has to exist before the link is clicked: it takes the address the dialog opens, so no
        // real browser starts.
        tmoxqtest::DesktopHandlerStandIn browser;
        QStringList fields;
        Driver driver({On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
            d.ShowCategory("Update Check");
            d.m_buttonUpdateCheck->click();
            // Read straight after the click, so the answer has to be on the page by the time
            // click() returns.
            fields << d.m_editUpdateInstalledVersion->text() << d.m_editUpdateAvailableVersion->text()
                   << d.m_editUpdateReleaseNotes->toPlainText();
            // A label has no click() of its own as a button has, so a mouse press and release are
            // sent to it.
            QTest::mouseClick(d.m_clickLabelCorvaneURL, Qt::LeftButton);
            d.ShowCategory("Auto Update Check");
            d.m_spinAutoUpdateInterval->setValue(6);
            d.m_buttonOK->click();
        })});
        const QStringList shown = driver.Run([&] { Command(window)->trigger(); });
        QVERIFY(driver.Done());
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(fields, QStringList({"2018.2.0", "2018.2.1", "Maintenance release: fixes only."}));
        QCOMPARE(mainwintest::RecordedRequests(record, kUpdateCheck), 1);
        QCOMPARE(mainwintest::RecordedRequests(record, kSetServerOptions), 1);
        // Exactly one address is expected. Only its form is checked, an http address containing
        // "download", so a changed page path won't break the test.
        const QStringList opened = browser.Targets(1);
        QCOMPARE(opened.size(), 1);
        QVERIFY2(opened[0].startsWith("http") && opened[0].contains("download"), qPrintable(opened[0]));
        std::shared_ptr<CMOXOptions> after = window.ClientCache()->RefreshServerOptions(&window);
        QVERIFY(after);
        QCOMPARE(int(after->GetAutoUpdateCheckInterval()), 6);
    }

    // A server busy on every call: four calls, then the reply's text; the
    // fields stay as loaded and Cancel sends nothing.
    void updateCheckBusyFourTimes() {
        QTemporaryDir folder;
        const QString record = folder.filePath("requests");
        tmoxtest::DevServer server;
        // error-type picks the request to fail, 372 for the update check, and error-status sets
        // the status the reply carries. The fault holds for every such call, so the retries end by
        // their own limit.
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "record=" + record.toStdString(), "--fault",
                                                   "error-type=372", "--fault", "error-status=196"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        // Differs from the empty string expected below, so an empty field that was really read can
        // be told from a step that never got that far.
        QString available = "(unread)";
        Driver driver({On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
                           d.ShowCategory("Update Check");
                           d.m_buttonUpdateCheck->click();
                           available = d.m_editUpdateAvailableVersion->text();
                           d.m_buttonCancel->click();
                       }),
                       Answer("OK")});
        const QStringList shown = driver.Run([&] { Command(window)->trigger(); });
        QVERIFY(driver.Done());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0], QString("Error checking for updates: Fault switch: error reply for request type 372."));
        // Four calls but one message: the repeated attempts are silent and only the last failure
        // is told.
        QCOMPARE(mainwintest::RecordedRequests(record, kUpdateCheck), 4);
        QCOMPARE(available, QString());
        QCOMPARE(mainwintest::RecordedRequests(record, kSetServerOptions), 0);
    }

    // The indexing page reads the server's state as it opens; Stop and
    // Start act at once and read it again; a scheduled purge is stored.
    void indexingStopStartAndPurgeSchedule() {
        QTemporaryDir folder;
        const QString record = folder.filePath("requests");
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "record=" + record.toStdString()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        QStringList states;
        // Puts the four labels and the enabled states of Stop and Start into one line. "Running
        // 64MB 12MB 1.0 1 0" means Stop can be clicked and Start can't.
        auto state = [](CMOXServerOptionsDlg& d) {
            return QStringList({d.m_labelIndexingStatus->text(), d.m_labelIndexingMemoryUsage->text(),
                                d.m_labelIndexingStorageSize->text(), d.m_labelIndexingVersion->text(),
                                QString::number(d.m_buttonIndexingStop->isEnabled()),
                                QString::number(d.m_buttonIndexingStart->isEnabled())})
                .join(" ");
        };
        Driver driver({On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
            d.ShowCategory("Indexing Server");
            states << state(d);
            // The state is read right after each click without waiting, so the click has to return
            // only when the page shows the server's new state.
            d.m_buttonIndexingStop->click();
            states << state(d);
            d.m_buttonIndexingStart->click();
            states << state(d);
            d.ShowCategory("Purge Scheduling");
            d.m_radioPurgeSchedule->click();
            // Index 1 of the list is stored as day 7, as the check below shows, so the stored
            // number is not the list position.
            d.m_comboPurgeDayOfWeek->setCurrentIndex(1);
            d.m_dateTimeEditPurge->setTime(QTime(3, 15));
            d.m_buttonOK->click();
        })});
        const QStringList shown = driver.Run([&] { Command(window)->trigger(); });
        QVERIFY(driver.Done());
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(states, QStringList({"Running 64MB 12MB 1.0 1 0", "Stopped N/A N/A N/A 0 1",
                                      "Running 64MB 12MB 1.0 1 0"}));
        // One control request for Stop and one for Start. Reading the state, done three times,
        // isn't counted under this type.
        QCOMPARE(mainwintest::RecordedRequests(record, kIndexingControl), 2);
        QCOMPARE(mainwintest::RecordedRequests(record, kSetServerOptions), 1);
        std::shared_ptr<CMOXOptions> after = window.ClientCache()->RefreshServerOptions(&window);
        QVERIFY(after);
        QCOMPARE(int(after->GetPurgeOption()), 1);
        QCOMPARE(int(after->GetPurgeDayOfWeek()), 7);
        QDateTime when;
        // Read as GMT, the time comes back as the 3:15 that was typed, so no time zone shift may
        // be applied on the way to the server.
        QVERIFY(GetQDateTimeGMT(after->GetPurgeTimeOfDay(), when));
        QCOMPARE(when.time().hour(), 3);
        QCOMPARE(when.time().minute(), 15);
    }

    // A refused stop is told and the page keeps the state it showed.
    void indexingStopRefused() {
        tmoxtest::DevServer server;
        // 1826 is the control request behind Stop and Start. Reading the state uses a different
        // request and works, so the page can still show "Running" first.
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "error-type=1826"}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        QString status;
        Driver driver({On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
                           d.ShowCategory("Indexing Server");
                           d.m_buttonIndexingStop->click();
                           status = d.m_labelIndexingStatus->text();
                           d.m_buttonCancel->click();
                       }),
                       Answer("OK")});
        const QStringList shown = driver.Run([&] { Command(window)->trigger(); });
        QVERIFY(driver.Done());
        QCOMPARE(shown, QStringList({"Failed to stop indexing server: Fault switch: error reply for request type "
                                     "1826."}));
        QCOMPARE(status, QString("Running"));
    }

    // The database pages read the connections once, on the first visit of
    // either; Add goes through the connection dialog; Edit of a location in
    // use asks first (No edits nothing); a delete of a location
    // still in use is refused (201) and keeps the row selected, a delete of
    // an unused one removes it.
    void databasePagesListAddAndDelete() {
        QTemporaryDir folder;
        const QString record = folder.filePath("requests");
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "record=" + record.toStdString()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        // Login may already have sent requests of these types, so the counts at this point are
        // subtracted from the later ones.
        const int listsBefore = mainwintest::RecordedRequests(record, kRDBMSList);
        const int bundlesBefore = mainwintest::RecordedRequests(record, kBundle);
        QList<int> reads;
        QStringList first, serverPage, added, refused, deleted, enables;
        Driver driver({On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
                           d.ShowCategory("Merge");
                           // A page that has nothing to do with databases must not read the
                           // connections, so this entry is expected to be 0.
                           reads << mainwintest::RecordedRequests(record, kRDBMSList) - listsBefore;
                           d.ShowCategory("RDBMS Connections");
                           d.ShowCategory("Server Database");
                           d.ShowCategory("RDBMS Connections");
                           // After three visits to the two database pages the difference is still
                           // 1: they share one read of the list.
                           reads << mainwintest::RecordedRequests(record, kRDBMSList) - listsBefore
                                 << mainwintest::RecordedRequests(record, kBundle) - bundlesBefore;
                           first = Rows(d.m_treewidgetRDBMSConnections);
                           serverPage << d.m_valueServerDBType->text() << d.m_labelServerDBName->text()
                                      << d.m_valueServerDBName->text() << d.m_valueServerDBUser->text()
                                      << QString::number(d.m_labelServerDBWarning->isVisibleTo(&d));
                           // Two clicks, each answered by the next AddLocation step, so "sales" is
                           // added before "inuse1". The list afterwards shows them in sorted
                           // order, not in this one.
                           d.m_buttonRDBMSAdd->click();
                           d.m_buttonRDBMSAdd->click();
                           added = Rows(d.m_treewidgetRDBMSConnections);
                           // The server's own database can be neither edited nor deleted from this
                           // list, hence the two zeros that open the enables list.
                           SelectRow(d.m_treewidgetRDBMSConnections, "ServerDatabase");
                           enables << QString::number(d.m_buttonRDBMSEdit->isEnabled())
                                   << QString::number(d.m_buttonRDBMSDelete->isEnabled());
                           SelectRow(d.m_treewidgetRDBMSConnections, "inuse1");
                           enables << QString::number(d.m_buttonRDBMSEdit->isEnabled())
                                   << QString::number(d.m_buttonRDBMSDelete->isEnabled())
                                   << QString::number(d.m_buttonRDBMSUpgrade->isEnabled());
                           // Answered "&No" by the steps below, so no connection dialog opens. The
                           // delete that follows takes two answers, "&Yes" to the question and
                           // "OK" to the refusal.
                           d.m_buttonRDBMSEdit->click();
                           d.m_buttonRDBMSDelete->click();
                           refused = Rows(d.m_treewidgetRDBMSConnections);
                           // Added as a fourth entry after the three rows, so a refused delete
                           // that dropped either the row or the selection would be noticed.
                           refused << QString::number(d.GetSelectedRDBMSConnection() != nullptr);
                           SelectRow(d.m_treewidgetRDBMSConnections, "sales");
                           d.m_buttonRDBMSDelete->click();
                           deleted = Rows(d.m_treewidgetRDBMSConnections);
                           // After a delete that worked nothing is selected, and Edit is disabled
                           // along with it.
                           deleted << QString::number(d.GetSelectedRDBMSConnection() != nullptr)
                                   << QString::number(d.m_buttonRDBMSEdit->isEnabled());
                           d.m_buttonCancel->click();
                       }),
                       AddLocation("sales"), AddLocation("inuse1"), Answer("&No"), Answer("&Yes"), Answer("OK"),
                       Answer("&Yes")});
        const QStringList shown = driver.Run([&] { Command(window)->trigger(); });
        QVERIFY(driver.Done());
        QCOMPARE(reads, QList<int>({0, 1, 1}));
        QCOMPARE(first, QStringList({"ServerDatabase/PostgreSQL*/Current/<server db>,Demo"}));
        QCOMPARE(serverPage, QStringList({"PostgreSQL", "Database name:", "ServerDatabase", "mox", "0"}));
        // Sorted by the first column, without regard to case.
        QCOMPARE(added, QStringList({"inuse1/PostgreSQL/Current/Stored", "sales/PostgreSQL/Current/",
                                     "ServerDatabase/PostgreSQL*/Current/<server db>,Demo"}));
        QCOMPARE(enables, QStringList({"0", "0", "1", "1", "0"}));
        QCOMPARE(shown, QStringList({"The RDBMS connection is still in use by a mainline. All mainlines stored in the "
                                     "RDBMS must be removed before you can edit the connection information.\n\nDo "
                                     "you want to edit the minimum/maximum number of connections?",
                                     "Are you sure you want to delete the selected connection?\nThere is no undo "
                                     "available.",
                                     "The RDBMS connection is still used by mainline Stored.",
                                     "Are you sure you want to delete the selected connection?\nThere is no undo "
                                     "available."}));
        // Three rows and the selection flag; a smaller number would mean that the refused delete
        // had removed the row anyway.
        QCOMPARE(refused.size(), 4);
        QCOMPARE(refused.last(), QString("1"));
        QCOMPARE(deleted, QStringList({"inuse1/PostgreSQL/Current/Stored",
                                       "ServerDatabase/PostgreSQL*/Current/<server db>,Demo", "0", "0"}));
        QCOMPARE(mainwintest::RecordedRequests(record, kSetServerOptions), 0);
    }

    // Change keeps the new location pending (shown with the restart note)
    // until OK sends it; a send that fails is told and keeps the dialog open
    // with the change still pending; the next OK sends it.
    void pendingServerDatabaseChange() {
        QTemporaryDir folder;
        const QString record = folder.filePath("requests");
        tmoxtest::DevServer server;
        // The first 1744 (the connection dialog's validation) and the third
        // are answered; the second (OK's first send) fails.
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "record=" + record.toStdString(), "--fault",
                                                   "error-type=1744:1"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        QStringList page;
        // Starts as false, so the check passes only if the step saw the dialog still open after
        // the failed send.
        bool openAfterFailure = false;
        Driver driver({On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
                           d.ShowCategory("Server Database");
                           d.m_buttonChangeServerDB->click();
                           // The pending location shows in both places, the server page and the
                           // connections list, although the server hasn't taken it yet.
                           // isVisibleTo(&d) asks for the note's state within the dialog, whether
                           // or not the dialog itself is on screen.
                           page << d.m_valueServerDBName->text()
                                << QString::number(d.m_labelServerDBWarning->isVisibleTo(&d))
                                << d.m_treewidgetRDBMSConnections->topLevelItem(0)->text(0);
                           // The send fails and its message is closed by the final "OK" step while
                           // this click is still running, so the next line sees the dialog as the
                           // failure left it.
                           d.m_buttonOK->click();
                           openAfterFailure = d.isVisible();
                           d.m_buttonCancel->click();
                       }),
                       On<CMOXAddEditRDBMSConnectionDlg>([](CMOXAddEditRDBMSConnectionDlg& d) {
                           d.m_peditName->setText("moved");
                           d.m_pbuttonOK->click();
                       }),
                       Answer("OK")});
        const QStringList shown = driver.Run([&] { Command(window)->trigger(); });
        QVERIFY(driver.Done());
        QCOMPARE(page, QStringList({"moved", "1", "moved"}));
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith("Error changing the server database location: "), qPrintable(shown[0]));
        QVERIFY(openAfterFailure);
        // The validation and the one failed send; Cancel sends nothing more for the change that is
        // still pending.
        QCOMPARE(mainwintest::RecordedRequests(record, kChangeServerDB), 2);
        // The failed change of location ends the OK before the options are sent.
        QCOMPARE(mainwintest::RecordedRequests(record, kSetServerOptions), 0);
    }

    // A pending change sent by OK: told, the options unchanged send nothing
    // more, and the server reports the new location from then on.
    void pendingServerDatabaseChangeSent() {
        QTemporaryDir folder;
        const QString record = folder.filePath("requests");
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "record=" + record.toStdString()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        Driver driver({On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
                           d.ShowCategory("Server Database");
                           d.m_buttonChangeServerDB->click();
                           d.m_buttonOK->click();
                       }),
                       On<CMOXAddEditRDBMSConnectionDlg>([](CMOXAddEditRDBMSConnectionDlg& d) {
                           d.m_peditName->setText("moved");
                           d.m_pbuttonOK->click();
                       }),
                       Answer("OK")});
        const QStringList shown = driver.Run([&] { Command(window)->trigger(); });
        QVERIFY(driver.Done());
        QCOMPARE(shown, QStringList({"The server database location was successfully changed and will take effect "
                                     "when the server is restarted."}));
        // One from the connection dialog's validation and one from OK, the same count as in the
        // failing case.
        QCOMPARE(mainwintest::RecordedRequests(record, kChangeServerDB), 2);
        QCOMPARE(mainwintest::RecordedRequests(record, kSetServerOptions), 0);
        QString name;
        // A second visit in the same window opens the dialog again, so the name now comes from
        // what the server reports and not from the pending change.
        Driver again({On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
            d.ShowCategory("Server Database");
            name = d.m_valueServerDBName->text();
            d.m_buttonCancel->click();
        })});
        again.Run([&] { Command(window)->trigger(); });
        QVERIFY(again.Done());
        QCOMPARE(name, QString("moved"));
        QVERIFY(window.IsLoggedIn());
    }

    // Convert: refused while a page holds a change; otherwise the location
    // is entered (the current one less its database name), the conversion
    // runs and, completed, the server takes the new location after Yes,
    // which closes the dialog; ending without completion only ends it.
    void convertServerDatabase() {
        // The devserver plays the two codes as the conversion's progress: 12,13 ends completed and
        // 12,14 ends with errors. Everything that differs between the passes hangs on the flag
        // made from the second code.
        for (const char* code : {"13", "14"}) {
            QTemporaryDir folder;
            const QString record = folder.filePath("requests");
            tmoxtest::DevServer server;
            QVERIFY2(mainwintest::StartServer(server, {"--fault", "record=" + record.toStdString(), "--fault",
                                                       std::string("convert-codes=12,") + code}),
                     server.error().c_str());
            mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
            CMOXDocWindow window;
            QVERIFY(LogIn(window));
            const bool completed = QString(code) == "13";
            QString prefilled, status;
            // For the completed conversion both values start opposite to what is expected, so the
            // checks can't pass unless the step has run.
            bool openAfterChange = false, openAfterConvert = true;
            // The steps are collected in a deque first because only the completed conversion asks
            // a further question, whose answer is appended before the Driver takes the list.
            std::deque<tmoxqtest::Step> steps{
                On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
                    d.ShowCategory("Server Database");
                    d.ShowCategory("General ");
                    // Makes the page hold a change, so the first click on Convert is refused. The
                    // second toggle restores the value, and with nothing left unsaved the next
                    // click goes ahead.
                    d.m_checkExpandKeywords->click();
                    d.m_buttonConvertServerDB->click();
                    openAfterChange = d.isVisible();
                    d.m_checkExpandKeywords->click();
                    d.m_buttonConvertServerDB->click();
                    openAfterConvert = d.isVisible();
                    // A completed conversion has already closed the dialog by now; only the one
                    // that ended with errors still needs the Cancel.
                    if (d.isVisible()) d.m_buttonCancel->click();
                }),
                On<CMOXAddEditRDBMSConnectionDlg>([&](CMOXAddEditRDBMSConnectionDlg& d) {
                    // Name and host joined by a bar. "|localhost" means the name was left empty
                    // while the host was taken over from the current location.
                    prefilled = d.m_peditName->text() + "|" + d.m_peditHost->text();
                    d.m_peditName->setText("copy");
                    d.m_pbuttonOK->click();
                }),
                Answer("&Yes"),
                FollowProgress(status)};
            if (completed) steps.push_back(Answer("&Yes"));
            Driver driver(std::move(steps));
            const QStringList shown = driver.Run([&] { Command(window)->trigger(); });
            QVERIFY2(driver.Done(), qPrintable(shown.join("\n")));
            QVERIFY(openAfterChange);
            QCOMPARE(openAfterConvert, !completed);
            QCOMPARE(shown.value(0), QString("Unable to convert while there are unsaved changes."));
            QCOMPARE(prefilled, QString("|localhost"));
            QCOMPARE(shown.value(1), QString("The Tavrin MOX Server database will be converted. Users cannot log in "
                                             "to Tavrin MOX during the conversion process.\nBegin the conversion?"));
            QCOMPARE(status, completed ? QString("Conversion process completed successfully.")
                                       : QString("Conversion process completed with errors."));
            // mid(2) skips the refusal and the question to begin, which are the same in both
            // passes, and leaves the two messages that follow a completed conversion.
            if (completed) {
                QCOMPARE(shown.mid(2), QStringList({"The Tavrin MOX Server has been converted. \nDo you want to change "
                                                    "the server to use the new location?",
                                                    "The server database location was successfully changed and will "
                                                    "take effect when the server is restarted."}));
            }
            // The validation by the connection dialog, then the start.
            QCOMPARE(mainwintest::RecordedRequests(record, kChangeServerDB), 2);
            // The end request goes out once whichever way the conversion finished.
            QCOMPARE(mainwintest::RecordedRequests(record, kEndConversion), 1);
            QCOMPARE(mainwintest::RecordedRequests(record, kSetServerOptions), 0);
        }
    }

    // A conversion whose start the server refuses (the reply's validation
    // flag set, its status 0): the dialog says the process failed and the
    // notes give the server's reason, or that the location failed
    // validation, never the success text of status 0; Close ends it and
    // leaves the server options open.
    void refusedConversionStartIsTold() {
        // The same refusal without and with a reason from the server. Without one the notes fall
        // back to the client's own validation text; text after the "=" has to appear as it stands.
        const struct {
            const char* fault;
            const char* notes;
        } cases[] = {{"convert-refused", "The new server database location failed validation."},
                     {"convert-refused=The location is read-only.", "The location is read-only."}};
        for (const auto& c : cases) {
            QTemporaryDir folder;
            const QString record = folder.filePath("requests");
            tmoxtest::DevServer server;
            QVERIFY2(mainwintest::StartServer(server, {"--fault", "record=" + record.toStdString(), "--fault",
                                                       c.fault}),
                     server.error().c_str());
            mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
            CMOXDocWindow window;
            QVERIFY(LogIn(window));
            QString status, notes;
            // Expected to become true: the refusal ends only the conversion, and the options
            // dialog stays open behind it.
            bool openAfterConvert = false;
            Driver driver({On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
                               d.ShowCategory("Server Database");
                               d.m_buttonConvertServerDB->click();
                               openAfterConvert = d.isVisible();
                               if (d.isVisible()) d.m_buttonCancel->click();
                           }),
                           On<CMOXAddEditRDBMSConnectionDlg>([](CMOXAddEditRDBMSConnectionDlg& d) {
                               d.m_peditName->setText("copy");
                               d.m_pbuttonOK->click();
                           }),
                           Answer("&Yes"), FollowProgressNotes(status, notes)});
            const QStringList shown = driver.Run([&] { Command(window)->trigger(); });
            QVERIFY2(driver.Done(), qPrintable(shown.join("\n")));
            // The one message is the question to begin. The refusal is told in the progress dialog
            // and must not bring up a message box as well.
            QVERIFY2(shown.size() == 1, qPrintable(shown.join("\n")));
            QCOMPARE(status, QString("Conversion process failed."));
            // The fault switch is put in front of the notes in the failure text, so it is clear
            // which of the two cases broke.
            QVERIFY2(notes == c.notes, qPrintable(QString(c.fault) + ": " + notes));
            QVERIFY(openAfterConvert);
            QCOMPARE(mainwintest::RecordedRequests(record, kChangeServerDB), 2);
            // Sent although the conversion never started, so closing the progress dialog ends it
            // on the server after a refused start too.
            QCOMPARE(mainwintest::RecordedRequests(record, kEndConversion), 1);
        }
    }

    // Upgrade: enabled for a location in the older format, which it
    // upgrades after the question; the list shows it current afterwards.
    void upgradeLocation() {
        QTemporaryDir folder;
        const QString record = folder.filePath("requests");
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "record=" + record.toStdString(), "--line",
                                                   "rdbms 4 oldsales dbhost 3306 mox", "--line",
                                                   "rdbms 4 sales dbhost 3306 mox"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        QStringList enables, before, after;
        QString status;
        Driver driver({On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
                           d.ShowCategory("RDBMS Connections");
                           before = Rows(d.m_treewidgetRDBMSConnections);
                           // The location already in the current format comes first, to show that
                           // the button is off for it and not simply on for whatever is selected.
                           SelectRow(d.m_treewidgetRDBMSConnections, "sales");
                           enables << QString::number(d.m_buttonRDBMSUpgrade->isEnabled());
                           SelectRow(d.m_treewidgetRDBMSConnections, "oldsales");
                           enables << QString::number(d.m_buttonRDBMSUpgrade->isEnabled());
                           d.m_buttonRDBMSUpgrade->click();
                           // Taken without leaving the page, so the list has to renew itself after
                           // the upgrade.
                           after = Rows(d.m_treewidgetRDBMSConnections);
                           // The upgraded location is now in the current format, which turns the
                           // button off again and completes the expected 0, 1, 0.
                           enables << QString::number(d.m_buttonRDBMSUpgrade->isEnabled());
                           d.m_buttonCancel->click();
                       }),
                       Answer("&Yes"), FollowProgress(status)});
        const QStringList shown = driver.Run([&] { Command(window)->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(shown.join("\n")));
        // contains() compares whole entries, so the trailing slash is needed: this location has no
        // children in the list.
        QVERIFY2(before.contains("oldsales/MySQL/Old/"), qPrintable(before.join(" ")));
        QCOMPARE(enables, QStringList({"0", "1", "0"}));
        QCOMPARE(shown.value(0), QString("The RDBMS tables in the selected locations [oldsales] will be upgraded to the "
                                         "current format. You may want to back up the database locations before "
                                         "running this command.\nAre you sure you want to continue?"));
        QCOMPARE(status, QString("Conversion process completed successfully."));
        QVERIFY2(after.contains("oldsales/MySQL/Current/"), qPrintable(after.join(" ")));
        QCOMPARE(mainwintest::RecordedRequests(record, kUpgradeMainline), 1);
    }

    // Edit asks whether a location is in use by its name, an SQLite file's
    // too (the list shows no source for it): the one in use gets the
    // question, the other one opens for editing at once.
    void editAsksAboutTheLocationByItsName() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "rdbms 6 plain.db - - -", "--line",
                                                   "rdbms 6 inuse.db - - -"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        // Tries the rows one at a time and asks the dialog which connection each stands for,
        // because the row's text can't identify an SQLite file. On a match the row stays selected
        // and true is returned; without one the result is false.
        auto select = [](CMOXServerOptionsDlg& d, const char* source) {
            QTreeWidget* tree = d.m_treewidgetRDBMSConnections;
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                tree->clearSelection();
                tree->topLevelItem(i)->setSelected(true);
                const CZQDbRDBMSConnection* selected = d.GetSelectedRDBMSConnection();
                if (selected && selected->m_dataSource == source) return true;
            }
            return false;
        };
        QStringList steps;
        // Counts the editors opened. It is read after each click on Edit: still 0 after the
        // question was answered "&No", 1 after the second location.
        int editors = 0;
        Driver driver({On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
                           d.ShowCategory("RDBMS Connections");
                           steps << QString::number(select(d, "inuse.db"));
                           d.m_buttonRDBMSEdit->click();
                           steps << QString::number(editors);
                           steps << QString::number(select(d, "plain.db"));
                           d.m_buttonRDBMSEdit->click();
                           steps << QString::number(editors);
                           d.m_buttonCancel->click();
                       }),
                       Answer("&No"), On<CMOXAddEditRDBMSConnectionDlg>([&](CMOXAddEditRDBMSConnectionDlg& d) {
                           ++editors;
                           d.reject();
                       })});
        const QStringList shown = driver.Run([&] { Command(window)->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(shown.join("\n")));
        // In pairs: the location was found, then the number of editors so far. "1", "0" belongs to
        // the one in use and "1", "1" to the other.
        QCOMPARE(steps, QStringList({"1", "0", "1", "1"}));
        QCOMPARE(shown, QStringList({"The RDBMS connection is still in use by a mainline. All mainlines stored in the "
                                     "RDBMS must be removed before you can edit the connection information.\n\nDo "
                                     "you want to edit the minimum/maximum number of connections?"}));
    }

    // Lists the server does not give are told, not shown as empty lists:
    // the plug-ins as the dialog loads, the RDBMS connections on the first
    // visit of their page (and again on the next while none are held).
    // Without the list Change opens no connection dialog: there is no
    // server database record to take what it would validate on the server.
    void failedListsAreTold() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "error-type=1781", "--fault", "error-type=1738"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        int plugins = -1;
        bool connectionDialog = false;
        // The first "OK" comes before the step for the dialog because the plug-in failure is told
        // while the dialog is loading.
        Driver driver({Answer("OK"), On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
                           plugins = d.m_treewidgetIntegrationPlugins->topLevelItemCount();
                           d.ShowCategory("RDBMS Connections");
                           // Another page in between, so that moving on to the server database
                           // page is a new visit and tries the failed read again.
                           d.ShowCategory("Merge");
                           d.ShowCategory("Server Database");
                           // A Driver of its own for this one click, with a step that only notes
                           // whether the connection dialog opened. Its Done() isn't checked,
                           // because the step is expected to stay unused.
                           Driver change({On<CMOXAddEditRDBMSConnectionDlg>([&](CMOXAddEditRDBMSConnectionDlg& c) {
                               connectionDialog = true;
                               c.reject();
                           })});
                           change.Run([&] { d.m_buttonChangeServerDB->click(); });
                           d.m_buttonCancel->click();
                       }),
                       Answer("OK"), Answer("OK")});
        const QStringList shown = driver.Run([&] { Command(window)->trigger(); });
        QVERIFY(driver.Done());
        QVERIFY(!connectionDialog);
        // The count started at -1, so 0 means that the step did look at the list and found it
        // empty.
        QCOMPARE(plugins, 0);
        QCOMPARE(shown, QStringList({"Error getting the issue tracking plug-ins: Fault switch: error reply for "
                                     "request type 1781.",
                                     "Error getting the RDBMS connections: Fault switch: error reply for request "
                                     "type 1738.",
                                     "Error getting the RDBMS connections: Fault switch: error reply for request "
                                     "type 1738."}));
    }

    // The settings file as the server gives it; a write cut short (the
    // file size limit stands in for a full disk) is told, not taken for
    // saved.
    void settingsFileDownloads_data() {
        // QtTest calls this before the test and runs the test once for each row, passing the limit
        // in bytes.
        QTest::addColumn<int>("sizeLimit");  // 0: none
        QTest::newRow("written") << 0;
        // The expected file is longer than that: its opening XML declaration alone takes 21 bytes,
        // so a limit of 20 cuts the write off inside it.
        QTest::newRow("cut short") << 20;
    }
    // Saves the file through the dialog's download button, with the file size limit lowered only
    // around that click, and then checks either the error message or the file's bytes.
    void settingsFileDownloads() {
        QFETCH(int, sizeLimit);
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        QTemporaryDir folder;
        const QString path = folder.filePath("settings.xml");
        Driver driver({On<CMOXServerOptionsDlg>([&](CMOXServerOptionsDlg& d) {
                           // The limit in force is kept so that it can be put back right after the
                           // click; the limit applies to the whole process, later tests included.
                           struct rlimit before {};
                           ::getrlimit(RLIMIT_FSIZE, &before);
                           // By default SIGXFSZ ends the process when a write goes past the limit.
                           // With the signal ignored, the write fails with an error instead, which
                           // is the case the dialog has to report.
                           if (sizeLimit > 0) {
                               ::signal(SIGXFSZ, SIG_IGN);
                               // Only the soft limit is lowered. The hard limit stays as it was,
                               // because a process without special rights may raise its soft limit
                               // again only up to the hard one.
                               struct rlimit cut = before;
                               cut.rlim_cur = static_cast<rlim_t>(sizeLimit);
                               ::setrlimit(RLIMIT_FSIZE, &cut);
                           }
                           d.m_buttonDownloadKey->click();
                           ::setrlimit(RLIMIT_FSIZE, &before);
                           d.m_buttonCancel->click();
                       }),
                       tmoxqtest::ChooseFile(path)});
        const QStringList shown = driver.Run([&] { Command(window)->trigger(); });
        QVERIFY(driver.Done());
        QVERIFY(window.IsLoggedIn());
        if (sizeLimit > 0) {
            // The message names the file that was chosen. The pass ends here, as there is no
            // complete file to compare.
            QCOMPARE(shown, QStringList{"The server settings file could not be written:\n" + path});
            return;
        }
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared byte for byte, and opened without text mode, so a changed line end or an added
        // byte would fail as well.
        QCOMPARE(file.readAll(), QByteArray("<?xml version=\"1.0\"?><ServerSettings><Server>127.0.0.1</Server>"
                                            "</ServerSettings>"));
    }
};

// The .moc file is included after the class because a class with Q_OBJECT declared in a .cpp file
// needs its generated code in the same translation unit.
TMOX_QTEST_CLASS(CMOXDocWindowServerOptionsTest)
#include "CMOXDocWindowServerOptions_test.moc"
