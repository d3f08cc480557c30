// The create mainline dialog through the devserver: from the Create
// Mainline Branch command (the name's characters and checks, the question
// when a mainline exists, a refused name shown again with the values, the
// case-sensitivity question), and from the first login of a server without
// a mainline.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/records/CZQDbRDBMSConnection.h"
#include "gui/admin/database/CMOXCreateBaseRepositoryDlg.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;

// Asks the server for its mainline names and returns them sorted, so a comparison does not depend
// on the order in which the server lists them. The call hands back two heap lists through its
// pointer arguments, and this helper owns both. If names stays null the result is an empty list,
// which then fails the caller's comparison instead of crashing.
QStringList Mainlines(CMOXDocWindow& window) {
    CZQStringList* names = nullptr;
    CVRDateTimeList* dates = nullptr;
    CVRDateTime when;
    window.Comms()->GetBaseRepositoryList(false, names, dates, when);
    // Both lists are wrapped before anything else happens, so they are freed on return. The dates
    // are never read, but they still have to be released here.
    std::unique_ptr<CZQStringList> ownedNames(names);
    std::unique_ptr<CVRDateTimeList> ownedDates(dates);
    QStringList out;
    // CZQStringList counts from 1 and its last entry is at GetCount(), so the loop bounds differ
    // from those of a Qt list. The null test comes first because the count is read through the
    // same pointer.
    for (uint32_t i = 1; names && i <= names->GetCount(); ++i) out << ToQString(*names->GetStringAt(i));
    out.sort();
    return out;
}

// Compared with the whole message, so the line breaks inside the text are part of what is checked.
const QString kExists =
    "A mainline branch already exists.  You cannot search, branch,\npromote, or rebase across mainline "
    "branches.\nAre you sure you want to create a new mainline branch?";

// A new devserver (mainline Demo), saved as the server the next window
// logs in to with nothing reopened.
bool StartSaved(tmoxtest::DevServer& server) {
    // Nothing is saved when the start fails. The saving has to come second because it needs the
    // port of the running server.
    if (!mainwintest::StartServer(server)) return false;
    mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
    return true;
}

// Logs the window in and reports whether it ended up logged in. The answerer lives only as long as
// this call, so it is gone before a test sets up a Driver for its own dialogs.
bool LogIn(CMOXDocWindow& window) {
    mainwintest::ModalAnswerer login;
    return window.InitAfterShow() && window.IsLoggedIn();
}

}  // namespace

// Tests that need a server start one of their own with their own window, so mainlines made in one
// test cannot change the lists or the questions seen in another.
class CMOXCreateBaseRepositoryDlgTest : public QObject {
    Q_OBJECT

private slots:
    // A refill that finds no row to keep selects the server's first
    // connection, not the first in the Connection column's order.
    void locationFallsBackToTheServersFirst() {
        tmoxtest::DevServer server;
        // The two added connections sort on either side of ServerDatabase: A comes before S, and S
        // before z. With three rows, the server's first connection is therefore neither the top
        // nor the bottom one, and a fallback by row position would be noticed.
        QVERIFY(mainwintest::StartServer(server, {"--line", "rdbms 5 AAA h 1 u", "--line", "rdbms 5 zzz h 1 u"}));
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        // Built directly and never executed, so the test can refill the list itself without a
        // modal loop.
        CMOXCreateBaseRepositoryDlg dialog(&window, &window, false);
        CMOXTreeWidget& tree = *dialog.m_treewidgetRDBMSConnections;
        QCOMPARE(tree.topLevelItemCount(), 3);
        QVERIFY(dialog.GetSelectedRDBMSConnection());
        QCOMPARE(dialog.GetSelectedRDBMSConnection()->GetDBRecordID(), 0u);
        QTreeWidgetItem* last = tree.topLevelItem(2);
        // Cleared first so that the last row is the one selected row, whatever selection mode the
        // tree uses.
        tree.clearSelection();
        last->setSelected(true);
        // The id is copied out before the connection is deleted and the list rebuilt, so nothing
        // here depends on the old record afterwards. It must differ from 0, because record 0 is
        // the one the fallback is expected to find.
        const uint32_t gone = dialog.GetSelectedRDBMSConnection()->GetDBRecordID();
        QVERIFY(gone != 0u);
        // Deleted through the comms object, behind the dialog's back: the tree is brought up to
        // date by the explicit rebuild that follows. A result of 0 means the server accepted the
        // deletion.
        QCOMPARE(window.Comms()->DeleteRDBMSConnection(gone), uint8_t(0));
        dialog.RebuildRDBMSConnectionList();
        QCOMPARE(tree.topLevelItemCount(), 2);
        QVERIFY(dialog.GetSelectedRDBMSConnection());
        QCOMPARE(dialog.GetSelectedRDBMSConnection()->GetDBRecordID(), 0u);
        // "AAA" sorts first and is not the one chosen.
        QVERIFY(!tree.topLevelItem(0)->isSelected());
    }

    // The comments as handed on: trailing blanks removed, a line end, a tab
    // and leading blanks kept.
    void commentsLoseTrailingBlanksOnly() {
        // A plain client document is enough here: the comment text is read straight back from the
        // dialog, without a server or a login.
        CMOXClientDoc doc;
        // Trimming runs from the end and stops at the first character that is not a blank. In "a b
        // \n " the last blank goes, the line end stops the trimming, and the blank before it
        // stays, which leaves "a b \n". Text made of blanks alone becomes empty.
        const struct {
            const char* typed;
            const char* handed;
        } rows[] = {{"note  ", "note"},   {"note\n", "note\n"},  {"note\t", "note\t"},
                    {"  note", "  note"}, {"a b \n ", "a b \n"}, {"   ", ""}};
        // The messages collected during the run are ignored, since this test is about the text
        // alone.
        tmoxqtest::MessagesDuring([&] {
            CMOXCreateBaseRepositoryDlg dialog(&doc, nullptr, false);
            for (const auto& row : rows) {
                dialog.m_editComments->setPlainText(QString::fromUtf8(row.typed));
                // The typed text is the failure message, which tells the rows apart. A failed
                // check returns from the lambda, so the rows after it are not tried.
                QVERIFY2(ToQString(dialog.GetComments()) == QString::fromUtf8(row.handed), row.typed);
            }
        });
    }

    // Walks one command through a blank name, the case question, the existing mainline question, a
    // refusal by the server and a second attempt that succeeds. Values are stored inside the
    // dialog steps and compared after the run, when the dialogs are closed.
    void fromTheCommand() {
        tmoxtest::DevServer server;
        QVERIFY(StartSaved(server));
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        QString typed, typedLong, connection;
        // Each flag starts as the opposite of what is expected, so a step that never ran fails the
        // check.
        bool caseAfterNo = true, caseAfterYes = false;
        QString refusedName;
        // Steps are listed in the order in which the dialogs appear, not in which they finish: the
        // answers belong to boxes opened by clicks inside the first step. Messages without a
        // choice, such as the one for the blank name, have no step but do appear in the returned
        // list.
        Driver driver({On<CMOXCreateBaseRepositoryDlg>([&](CMOXCreateBaseRepositoryDlg& d) {
                           connection = d.m_treewidgetRDBMSConnections->topLevelItem(0)->text(0) +
                                        (d.m_treewidgetRDBMSConnections->topLevelItem(0)->isSelected() ? "*" : "");
                           // Sent as key presses because setText does not pass through a line
                           // edit's validator. The colon, slash, backslashes, quote, question mark
                           // and asterisk are dropped, which leaves "abcdefg".
                           QTest::keyClicks(d.m_editMainlineName, "a:b/c\\\\d\"e?f*g");
                           typed = d.m_editMainlineName->text();
                           d.m_editMainlineName->clear();
                           // One character more than fits: 129 are typed and 128 remain.
                           QTest::keyClicks(d.m_editMainlineName, QString(129, QLatin1Char('n')));
                           typedLong = d.m_editMainlineName->text();
                           d.m_editMainlineName->setText("   ");
                           d.m_buttonOK->click();  // blank
                           // The click checks the box and raises the question; No takes the check
                           // back, so the next click raises the question again.
                           d.m_checkCaseSensitive->click();  // No
                           caseAfterNo = d.m_checkCaseSensitive->isChecked();
                           d.m_checkCaseSensitive->click();  // Yes
                           caseAfterYes = d.m_checkCaseSensitive->isChecked();
                           // The blanks around the name stay in the field when the dialog comes
                           // back, which refusedName checks further down.
                           d.m_editMainlineName->setText("  Demo  ");
                           d.m_editComments->setPlainText("  made here  ");
                           // No returns to the open dialog with its values, so the next click can
                           // ask the same question again.
                           d.m_buttonOK->click();  // the question: No
                           d.m_buttonOK->click();  // the question: Yes
                       }),
                       Answer("No"), Answer("Yes"), Answer("&No"), Answer("&Yes"),
                       // Refused (Demo exists): shown again with the values.
                       On<CMOXCreateBaseRepositoryDlg>([&](CMOXCreateBaseRepositoryDlg& d) {
                           refusedName = d.m_editMainlineName->text();
                           d.m_editMainlineName->setText("Fresh Line");
                           // Turning the option off raises no question. The seven messages counted
                           // below leave no room for one.
                           d.m_checkCaseSensitive->setChecked(false);
                           d.m_buttonOK->click();
                       }),
                       Answer("&Yes")});
        const QStringList shown = driver.Run([&] { window.GetActions().actionCreateBaseRepo->m_pMenuAction->trigger(); });
        QVERIFY(driver.Done());
        QCOMPARE(connection, QString("ServerDatabase*"));
        QCOMPARE(typed, QString("abcdefg"));
        QCOMPARE(typedLong.size(), 128);
        QVERIFY(!caseAfterNo && caseAfterYes);
        QCOMPARE(refusedName, QString("  Demo  "));
        // Seven messages: the blank name, the case question twice, the existing mainline question
        // twice, the server's refusal, and the existing mainline question for the second attempt.
        // The indexes below follow that order.
        QCOMPARE(shown.size(), 7);
        QCOMPARE(shown[0], QString("You must specify a mainline branch name."));
        QCOMPARE(shown[3], kExists);
        QVERIFY2(shown[5].startsWith("Error creating mainline branch: "), qPrintable(shown[5]));
        // The refused attempt left nothing behind, and the one that succeeded added a single name.
        QCOMPARE(Mainlines(window), (QStringList{"Demo", "Fresh Line"}));
    }

    // The command needs a login, not an open connection: after the idle
    // connection was closed (the delayed disconnect) the dialog opens and
    // creates the mainline; logged off, nothing opens.
    void createsAfterTheIdleConnectionClosed() {
        tmoxtest::DevServer server;
        QVERIFY(StartSaved(server));
        CMOXDocWindow window;
        QVERIFY(LogIn(window));
        // Closes the connection but keeps the login, which is the state the command has to cope
        // with.
        window.Comms()->ServerDisconnect(true);
        QVERIFY(!window.Comms()->IsConnected());
        Driver driver({On<CMOXCreateBaseRepositoryDlg>([](CMOXCreateBaseRepositoryDlg& d) {
                           d.m_editMainlineName->setText("Fresh");
                           d.m_buttonOK->click();
                       }),
                       Answer("&Yes")});
        const QStringList shown = driver.Run([&] { window.GetActions().actionCreateBaseRepo->m_pMenuAction->trigger(); });
        QVERIFY(driver.Done());
        // The question is the only message, so reconnecting went unnoticed by the user.
        QCOMPARE(shown, QStringList{kExists});
        QCOMPARE(Mainlines(window), (QStringList{"Demo", "Fresh"}));
        QVERIFY(window.IsRefreshAllowed());

        // Whether the mainline was created; the attempts' use of the
        // connection is given back.
        const int uses = window.Comms()->GetUseCount();
        // Set to the opposite of the expected result before the cancelled run.
        bool made = true;
        Driver cancelled({On<CMOXCreateBaseRepositoryDlg>([](CMOXCreateBaseRepositoryDlg& d) { d.reject(); })});
        QVERIFY(cancelled.Run([&] { made = window.ViewMOXCreateBaseRepository(); }).isEmpty());
        QVERIFY(!made);
        Driver another({On<CMOXCreateBaseRepositoryDlg>([](CMOXCreateBaseRepositoryDlg& d) {
                            d.m_editMainlineName->setText("Another");
                            d.m_buttonOK->click();
                        }),
                        Answer("&Yes")});
        QCOMPARE(another.Run([&] { made = window.ViewMOXCreateBaseRepository(); }), QStringList{kExists});
        QVERIFY(made);
        // Compared after one cancelled and one successful attempt, so a use kept by either path
        // would show up as a higher count.
        QCOMPARE(window.Comms()->GetUseCount(), uses);
        QCOMPARE(Mainlines(window), (QStringList{"Another", "Demo", "Fresh"}));

        // Unlike the disconnect above, this ends the login as well.
        window.slotactionDisconnect();
        QVERIFY(!window.IsLoggedIn());
        // An empty script: no dialog is expected. made is still true from the run before, so the
        // false checked below must come from this call.
        Driver none({});
        QVERIFY(none.Run([&] { made = window.ViewMOXCreateBaseRepository(); }).isEmpty());
        QVERIFY(!made);
        QVERIFY(window.IsRefreshAllowed());
    }

    // A server without a mainline: the first login offers to create one,
    // and Yes opens the dialog, which asks nothing more.
    void firstLoginWithoutMainline() {
        tmoxtest::DevServer server;
        // Started directly instead of through the StartServer helper, because this server must
        // come up without a mainline.
        QVERIFY(server.Start({"--user", "demo:demo", "--fault", "upgrade=none"}));
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        // The login runs under the Driver instead of LogIn, because the question raised during the
        // login is itself under test and must get a Yes.
        Driver driver({Answer("&Yes"), On<CMOXCreateBaseRepositoryDlg>([](CMOXCreateBaseRepositoryDlg& d) {
                           d.m_editMainlineName->setText("First");
                           d.m_buttonOK->click();
                       })});
        bool ok = false;
        const QStringList shown = driver.Run([&] { ok = window.InitAfterShow() && window.IsLoggedIn(); });
        QVERIFY(ok);
        QVERIFY(driver.Done());
        // A single message: with no mainline on the server, the question about an existing one is
        // not asked.
        QCOMPARE(shown, QStringList{"You must create at least one mainline branch before you start working with "
                                    "Tavrin MOX. Would you like to create one now?"});
        QCOMPARE(Mainlines(window), QStringList{"First"});
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included after it;
// without that the meta-object functions would be undefined at link time.
TMOX_QTEST_CLASS(CMOXCreateBaseRepositoryDlgTest)
#include "CMOXCreateBaseRepositoryDlg_test.moc"
