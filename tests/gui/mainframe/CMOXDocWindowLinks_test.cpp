// Links into the main window: the Go To Location dialog's prefill and
// checks, the command's loop (links navigated to, web addresses to the
// desktop handler, anything else refused), links from the desktop, and
// navigation through the devserver where a link names another server
// (saved or not, another port of the same host) or user, with nothing sent
// there before the login dialog is answered, and No the default of the
// switch questions; the login dialog offering a link's unsaved server.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/admin/login/CMOXConfigureConnectionDlg.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/mainframe/CMOXGoToLocationDlg.h"
#include "gui/panes/shelves/CMOXShelvesWindow.h"
#include "records/CMOXShelf.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/DesktopHandlerStandIn.h"
#include "support/qt/QtTestMain.h"

#include "support/qt/MainWindowTest.h"

namespace {

// InitAfterShow with its dialogs and messages answered.
bool AfterShow(CMOXDocWindow& window) {
    // Lives only for this call, so that dialogs coming up later fall to the answerer of the test
    // itself. It has no callback and fills nothing in: a login dialog that comes up is cancelled,
    // and the window is then up but not logged in.
    mainwintest::ModalAnswerer login;
    return window.InitAfterShow();
}

QString Link(const char* host, uint16_t port, const char* user = nullptr) {
    return QStringLiteral("tmox://%1%2:%3//Demo//Demo")
        .arg(user ? QString::fromUtf8(user) + QStringLiteral(":@") : QString(), QString::fromUtf8(host))
        .arg(port);
}

}  // namespace

// Tests the dialog without a server. What counts is which texts OK takes and what GetLocation()
// returns afterwards.
class CMOXGoToLocationDlgTest : public QObject {
    Q_OBJECT

private slots:
    // A text is taken when, with the blanks around it cut off, it is neither empty nor equal to
    // the prefill made from the connection. The location column holds what GetLocation() must
    // return, empty for a refused text.
    void acceptsOnlyANewAddress_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("location");
        // The prefill that the connection set up in the test leads to; the typed texts are built
        // around it.
        const QString server = QStringLiteral("tmox://myserver:4900//");
        QTest::newRow("untouched") << true << QString() << server << false << QString();
        QTest::newRow("blanks around the prefill") << true << QString() << "  " + server + " " << false << QString();
        QTest::newRow("empty") << true << QString() << QString() << false << QString();
        QTest::newRow("blanks only") << true << QString() << QStringLiteral("   ") << false << QString();
        QTest::newRow("trimmed") << true << QString() << " " + server + "Dev//Main " << true << server + "Dev//Main";
        // The comparison with the prefill heeds case, so the same address in capitals counts as a
        // new one and comes back as typed.
        QTest::newRow("case differs") << true << QString() << QStringLiteral("TMOX://MYSERVER:4900//") << true
                                      << QStringLiteral("TMOX://MYSERVER:4900//");
        // The marker "<preset>" tells the test to leave the field alone after SetLocation. A
        // preset is accepted untouched, because it differs from the connection's own prefill.
        QTest::newRow("preset kept") << true << server + "Dev//Main" << QString("<preset>") << true
                                     << server + "Dev//Main";
        // The dialog does not look at the kind of address: a web address passes here, and it is
        // the window's command that sorts links from the rest.
        QTest::newRow("no connection") << false << QString() << QStringLiteral("www.example.com") << true
                                       << QStringLiteral("www.example.com");
    }
    void acceptsOnlyANewAddress() {
        QFETCH(bool, connected);
        QFETCH(QString, preset);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, location);
        CMOXDocWindow window;
        // Only sets the connection's parameters; no server is started for this test. The dialog
        // takes its prefill from them, so this has to come before the dialog is made.
        if (connected)
            window.Comms()->SetConnectionParameters(CZQString("myserver"), 4900, CZQString(), CZQString("demo"),
                                                    CZQString(), CZQString("here"), false, false, false);
        CMOXGoToLocationDlg dialog(&window, &window);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Go To Location"));
        // Without a server address the link has no connection part.
        QCOMPARE(dialog.m_peditAddress->text(),
                 connected ? QStringLiteral("tmox://myserver:4900//") : QStringLiteral("tmox:////"));
        // Comes after the check of the prefill, which it replaces.
        if (!preset.isEmpty()) dialog.SetLocation(CZQStringFromQString(preset));
        if (typed != QStringLiteral("<preset>")) dialog.m_peditAddress->setText(typed);
        // A refused OK leaves the dialog open with its result still at the starting value 0, which
        // equals QDialog::Rejected. The comparison below therefore covers both a dialog not
        // finished and one rejected, and the empty location is the second sign.
        dialog.m_buttonOK->click();
        QCOMPARE(dialog.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(ToQString(dialog.GetLocation()), location);
    }

    // From the command of a window that never connected: the bare link.
    void prefillOfAWindowNeverConnected() {
        // Written before the window is made, so the setting is in place from its construction on.
        mainwintest::WriteSettings({QStringLiteral("IsDockedUIMode:true")});
        CMOXDocWindow window;
        QVERIFY(window.Comms()->GetServerAddress().IsEmpty());
        QStringList prefills;
        // Only reads the prefill and fills nothing in, so the dialog is cancelled and trigger()
        // returns.
        mainwintest::ModalAnswerer answerer([&](QDialog* dialog) {
            if (auto* go = qobject_cast<CMOXGoToLocationDlg*>(dialog)) prefills << go->m_peditAddress->text();
        });
        QAction* command = window.GetActions().actionGoToLocation;
        QVERIFY(command->isEnabled());
        command->trigger();
        // One entry, so the dialog came up once: a cancel ends the command and brings no second
        // pass.
        QCOMPARE(prefills, QStringList{"tmox:////"});
        QCOMPARE(answerer.messages(), QStringList());
    }

    void cancelRejectsWithoutAccept() {
        CMOXDocWindow window;
        CMOXGoToLocationDlg dialog(&window, &window);
        dialog.m_peditAddress->setText(QStringLiteral("tmox://a:1//B//C"));
        dialog.m_buttonCancel->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The result alone would prove little, since a dialog that never finished has the same
        // one. The empty location shows that the typed link was not taken over.
        QVERIFY(dialog.GetLocation().IsEmpty());
    }
};

// Tests the way from a link to the window's navigation. A link counts as opened when the window
// emits signalOpenHyperlinkTarget, so the tests watch that signal with a spy and need not inspect
// the views.
class CMOXDocWindowLinksTest : public QObject {
    Q_OBJECT

private slots:
    void goToLocationOpensWhatWasEntered() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        // The port is known only once the server runs, and the window reads the saved login during
        // AfterShow, so the order is server, saved login, window.
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(AfterShow(window));
        QVERIFY(window.IsLoggedIn());
        const QString serverLink = QStringLiteral("tmox://127.0.0.1:%1//").arg(server.port());
        QSignalSpy opened(&window, &CMOXDocWindow::signalOpenHyperlinkTarget);
        tmoxqtest::DesktopHandlerStandIn handler;

        // One run of the command. The number of prefills is also the number of times the dialog
        // came up: one when the entry was taken or was the unchanged prefill, two when it was
        // refused and the dialog returned.
        struct Row {
            QStringList typed;  // one entry a pass; the last pass is cancelled when it runs out
            QStringList prefills;
            QStringList messages;
            QStringList browsed;
            int opened;
        };
        const QString link = Link("127.0.0.1", server.port());
        const QList<Row> rows = {
            {{serverLink}, {serverLink}, {}, {}, 0},
            {{link}, {serverLink}, {}, {}, 1},
            {{QStringLiteral("HTTPS://example.invalid/a")}, {serverLink}, {}, {QStringLiteral("HTTPS://example.invalid/a")}, 0},
            {{QStringLiteral("WWW.example.invalid")}, {serverLink}, {}, {QStringLiteral("http://WWW.example.invalid")}, 0},
            // The scheme is compared with case; the dialog comes back with the prefill.
            {{QStringLiteral("TMOX://127.0.0.1:1//Demo//Demo")}, {serverLink, serverLink},
             {QStringLiteral("Invalid URL format.")}, {}, 0},
            {{QStringLiteral("ftp://x")}, {serverLink, serverLink}, {QStringLiteral("Invalid URL format.")}, {}, 0},
        };
        // The handler keeps its targets across all rows, so this counts those that belong to
        // earlier ones. When the WWW row is checked it is 1: two targets are expected in all, and
        // mid(1) leaves the row's own.
        int browsedBefore = 0;
        for (const Row& row : rows) {
            opened.clear();
            QStringList prefills;
            int pass = 0;
            mainwintest::ModalAnswerer answerer([&](QDialog* dialog) {
                auto* go = qobject_cast<CMOXGoToLocationDlg*>(dialog);
                QVERIFY(go);
                prefills << go->m_peditAddress->text();
                // Once the typed texts are used up the dialog is left as it is and gets cancelled.
                // Without that, a refused entry would bring the dialog back without end.
                if (pass < row.typed.size()) {
                    go->m_peditAddress->setText(row.typed[pass++]);
                    go->accept();
                }
            });
            window.slotactionGoToLocation();
            QCOMPARE(prefills, row.prefills);
            QCOMPARE(answerer.messages(), row.messages);
            QCOMPARE(opened.size(), row.opened);
            if (row.opened) {
                QCOMPARE(opened[0][0].toString(), link);
                // The second argument asks for a new source view, as linksFromTheDesktop shows. A
                // link typed into the dialog does not ask for one.
                QCOMPARE(opened[0][1].toBool(), false);
                QCOMPARE(opened[0][2].toBool(), true);
                QCOMPARE(opened[0][3].toBool(), false);
            }
            const QStringList browsed = handler.Targets(browsedBefore + row.browsed.size()).mid(browsedBefore);
            QCOMPARE(browsed, row.browsed);
            browsedBefore += row.browsed.size();
        }

        // A location given by the caller prefills every pass.
        QStringList prefills;
        // The first pass enters something that is refused, the second is cancelled. Both must show
        // the caller's location, not the refused text and not the address of the connection.
        mainwintest::ModalAnswerer again([&](QDialog* dialog) {
            auto* go = qobject_cast<CMOXGoToLocationDlg*>(dialog);
            prefills << go->m_peditAddress->text();
            if (prefills.size() == 1) {
                go->m_peditAddress->setText(QStringLiteral("nonsense"));
                go->accept();
            }
        });
        window.ViewMOXGoToLocation(CZQString("tmox://127.0.0.1:1//Demo//Missing"));
        const QString missing = QStringLiteral("tmox://127.0.0.1:1//Demo//Missing");
        QCOMPARE(prefills, (QStringList{missing, missing}));
    }

    // Links handed over by the desktop go by stricter rules than those typed into the dialog: only
    // tmox links are followed, and a web address is not passed on to the desktop handler.
    void linksFromTheDesktop() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(AfterShow(window));
        QSignalSpy opened(&window, &CMOXDocWindow::signalOpenHyperlinkTarget);
        tmoxqtest::DesktopHandlerStandIn handler;
        mainwintest::ModalAnswerer answerer;
        // Three calls that must open nothing, though together they give only two messages. The
        // message for the malformed tmox link also quotes the link.
        window.slotactionGoToLocationWithURL(QString());
        window.slotactionGoToLocationWithURL(QStringLiteral("https://example.invalid"));
        window.slotactionGoToLocationWithURL(QStringLiteral("tmox://nothing"));
        QCOMPARE(answerer.messages(), (QStringList{QStringLiteral("Invalid URL format."),
                                                   QStringLiteral("Invalid URL format. \n[tmox://nothing]")}));
        // A web address sent back to the desktop handler could return here again, so nothing may
        // arrive there.
        QCOMPARE(handler.Targets(), QStringList());
        QCOMPARE(opened.size(), 0);
        // A new source view unless links open in the existing one.
        const QString link = Link("127.0.0.1", server.port());
        window.slotactionGoToLocationWithURL(link);
        // The window keeps the link as its start-up link even though it was running already.
        QCOMPARE(ToQString(window.GetStartupLink()), link);
        // The same link again with the option changed: the second argument of the signal turns
        // from true to false.
        window.GetUserOptions().SetOpenHyperlinksInExistingWindow(true);
        window.slotactionGoToLocationWithURL(link);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[0][1].toBool(), true);
        QCOMPARE(opened[1][1].toBool(), false);
    }

    // Each row gives the link, the answer to the question and the state afterwards. serverAfter is
    // an index into the two servers, and an empty question means that none may be asked.
    void linkSwitchesServerOrUser_data() {
        QTest::addColumn<int>("target");  // 0: the same server, 1: the other one
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("serverAfter");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("otherSaved");
        // The box text is compared as a whole, so the blank before the line break belongs to it.
        const QString otherServer = QStringLiteral("The address specifies a server that is not the currently connected "
                                                   "server. \nDo you want to disconnect and login to the other server?");
        const QString otherUser = QStringLiteral("The address specifies a username that is not the currently logged "
                                                 "in user. \nDo you want to disconnect and login as the new user?");
        // The link says DEMO while the login is demo. User names are compared without case, so
        // this is the same user, and the link opens without a question.
        QTest::newRow("same server and user") << 0 << "DEMO" << false << QString() << 0 << true << true;
        QTest::newRow("other server, no") << 1 << "demo" << false << otherServer << 0 << false << true;
        QTest::newRow("other server, yes") << 1 << "demo" << true << otherServer << 1 << true << true;
        QTest::newRow("unsaved other server, yes") << 1 << "guest" << true << otherServer << 1 << true << false;
        QTest::newRow("other user, no") << 0 << "guest" << false << otherUser << 0 << false << true;
        QTest::newRow("other user, yes") << 0 << "guest" << true << otherUser << 0 << true << true;
    }
    void linkSwitchesServerOrUser() {
        QFETCH(int, target);
        QFETCH(QString, user);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        QFETCH(int, serverAfter);
        QFETCH(bool, opened);
        QFETCH(bool, otherSaved);
        // Both servers know the user guest with the password guest, so a switch that is answered
        // Yes can really log in.
        tmoxtest::DevServer servers[2];
        for (tmoxtest::DevServer& server : servers)
            QVERIFY2(mainwintest::StartServer(server, {"--user", "guest:guest"}), server.error().c_str());
        mainwintest::SaveServer(servers[0].port(), "demo", "demo");
        // A saved second server is offered by its name, an unsaved one by its
        // address and port.
        CVRConnectionInfoList list(true);
        // Added before the window exists, so the login dialog finds it among the saved
        // connections.
        if (otherSaved)
            list.Add(new CVRConnectionInfo(CZQString("other"), CZQString("localhost"), servers[1].port(), CZQString(),
                                           0, 0, 0),
                     true, true);
        // What the server box of the login dialog has to show for the second server: its saved
        // name, or address and port when it was not saved.
        const QString otherRow =
            otherSaved ? QStringLiteral("other") : QStringLiteral("localhost:%1").arg(servers[1].port());
        CMOXDocWindow window;
        QVERIFY(AfterShow(window));
        QVERIFY(window.IsLoggedIn());
        QSignalSpy spy(&window, &CMOXDocWindow::signalOpenHyperlinkTarget);
        // The other server is also named by another host name.
        const QByteArray host = target ? "localhost" : "127.0.0.1";
        const QString link = Link(host.constData(), servers[target].port(), user.toUtf8().constData());
        QStringList loginsAsked;
        mainwintest::ModalAnswerer answerer(
            [&](QDialog* dialog) {
                // Message boxes are answered through the yes argument and collected apart, so a
                // dialog that arrives here has to be the login.
                auto* login = qobject_cast<CMOXConfigureConnectionDlg*>(dialog);
                QVERIFY(login);
                loginsAsked << login->m_comboServer->currentText();
                // The link's user is offered, without the saved user's password.
                QCOMPARE(login->m_editUsername->text().toLower(), user.toLower());
                if (user.toLower() != QStringLiteral("demo")) QCOMPARE(login->m_editPassword->text(), QString());
                // Each account used here has its own name in lower case as its password, so
                // lowering the link's user name gives the right one.
                login->m_editUsername->setText(user);
                login->m_editPassword->setText(user.toLower());
                login->accept();
            },
            yes);
        // Returns after the question and the login have been answered, so the results can be
        // compared at once.
        window.GotoHyperlinkAddress(CZQStringFromQString(link), false, false, true, false);
        QCOMPARE(answerer.messages(), question.isEmpty() ? QStringList() : QStringList{question});
        QCOMPARE(spy.size(), opened ? 1 : 0);
        QVERIFY(window.IsLoggedIn());
        // Both servers run on this machine, and the port is what tells them apart.
        QCOMPARE(window.Comms()->GetServerPort(), int64_t(servers[serverAfter].port()));
        // The user changes only if the question was answered Yes. In the first row the link opens
        // too, but nobody was asked and the login stays with demo.
        const QString expectedUser = opened && yes ? user : QStringLiteral("demo");
        QCOMPARE(ToQString(window.Comms()->GetUserName()).toLower(), expectedUser.toLower());
        // A link never carries a password: the login asks for it, on the link's server.
        QCOMPARE(loginsAsked, yes ? QStringList{target ? otherRow : QStringLiteral("devserver")} : QStringList());
        // An unsaved server is not added to the saved connections.
        CVRConnectionInfoList stored(false);
        // Read into a new list after the navigation. It holds devserver alone, or devserver and
        // other; an unsaved server that had been stored would make the count 2 where 1 is
        // expected.
        QCOMPARE(stored.GetCount(), otherSaved ? 2u : 1u);
        // The list counts from 1, so this is the first entry: the switch has not pushed the saved
        // login out of its place.
        QCOMPARE(ToQString(stored.GetAt(1)->m_name), QStringLiteral("devserver"));
    }

    // Both switch questions make No the default: Enter on them keeps the
    // current login and opens nothing.
    void switchQuestionsDefaultToNo_data() {
        // The two rows reach the two questions: the first link differs in the server only, the
        // second in the user only.
        QTest::addColumn<int>("target");  // 0: the same server, 1: the other one
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("question");
        QTest::newRow("other server")
            << 1 << "demo"
            << QStringLiteral(
                   "The address specifies a server that is not the currently connected server. \nDo you "
                   "want to disconnect and login to the other server?");
        QTest::newRow("other user")
            << 0 << "guest"
            << QStringLiteral(
                   "The address specifies a username that is not the currently logged in user. \nDo you "
                   "want to disconnect and login as the new user?");
    }
    void switchQuestionsDefaultToNo() {
        QFETCH(int, target);
        QFETCH(QString, user);
        QFETCH(QString, question);
        tmoxtest::DevServer servers[2];
        for (tmoxtest::DevServer& server : servers)
            QVERIFY2(mainwintest::StartServer(server, {"--user", "guest:guest"}), server.error().c_str());
        mainwintest::SaveServer(servers[0].port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(AfterShow(window));
        QVERIFY(window.IsLoggedIn());
        QSignalSpy spy(&window, &CMOXDocWindow::signalOpenHyperlinkTarget);
        QStringList shown;
        QStringList defaults;
        // The driver has no steps, so each dialog goes to the handler below. A ModalAnswerer would
        // pick the answer itself, but here the default button has to decide.
        tmoxqtest::Driver driver({});
        driver.Otherwise([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) {
                // A dialog that is no message box, such as a login, is noted by its class name and
                // rejected. The test then does not hang, and the failing comparison names what
                // came up.
                shown << modal->metaObject()->className();
                static_cast<QDialog*>(modal)->reject();
                return true;
            }
            shown << box->text().trimmed();
            // A box without a default button gives an empty string, which fails the comparison
            // with "&No".
            defaults << (box->defaultButton() ? box->defaultButton()->text() : QString());
            // Return presses the default button, so this tests what Enter really does and not only
            // which button is marked.
            QTest::keyClick(box, Qt::Key_Return);
            return true;
        });
        driver.Start();
        const QString link =
            Link(target ? "localhost" : "127.0.0.1", servers[target].port(), user.toUtf8().constData());
        window.GotoHyperlinkAddress(CZQStringFromQString(link), false, false, true, false);
        driver.Stop();
        // Exactly one box and nothing after it: a login dialog would have added its class name.
        QCOMPARE(shown, QStringList{question});
        QCOMPARE(defaults, QStringList{QStringLiteral("&No")});
        QCOMPARE(spy.size(), 0);
        // The question comes before the disconnect, so a No leaves server and user as they were.
        QVERIFY(window.IsLoggedIn());
        QCOMPARE(window.Comms()->GetServerPort(), int64_t(servers[0].port()));
        QCOMPARE(ToQString(window.Comms()->GetUserName()), QStringLiteral("demo"));
    }

    // A link naming another server but no user: the password given for the
    // current server is not tried there; the login dialog asks, without it.
    void linkToAnotherServerKeepsTheCurrentPassword() {
        // The saved login is for the first server alone; the second is reached only through the
        // link.
        tmoxtest::DevServer servers[2];
        for (tmoxtest::DevServer& server : servers)
            QVERIFY2(mainwintest::StartServer(server, {"--user", "guest:guest"}), server.error().c_str());
        mainwintest::SaveServer(servers[0].port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(AfterShow(window));
        QVERIFY(window.IsLoggedIn());
        QStringList passwordsShown;
        mainwintest::ModalAnswerer answerer(
            [&](QDialog* dialog) {
                auto* login = qobject_cast<CMOXConfigureConnectionDlg*>(dialog);
                QVERIFY(login);
                // Taken before the dialog is rejected, as it stands when the user first sees it.
                passwordsShown << login->m_editPassword->text();
                login->reject();
            },
            true);
        window.GotoHyperlinkAddress(CZQStringFromQString(Link("localhost", servers[1].port())), false, false, true,
                                    false);
        // A list with one empty string, which is not the same as an empty list: the login dialog
        // came up once, and its password field was blank.
        QCOMPARE(passwordsShown, QStringList{QString()});
        // The Yes gave up the old login before the new one was asked for, and cancelling the
        // dialog does not bring it back.
        QVERIFY(!window.IsLoggedIn());
    }

    // Links whose login must not take the current or saved login anywhere
    // else, through the second server's request record: the same host on
    // another port is another server (asked, then the login dialog with the
    // link's server, no password and no single sign-on, nothing sent there
    // before it is answered); so is an unsaved server while logged out with
    // the saved login's password still set.
    void linkLoginSendsNothingBeforeTheDialog_data() {
        // The two ways to a login at a foreign server: from a running login, with the switch
        // question first, and from none, where the login dialog comes up directly.
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("logged in, same host, other port") << true;
        QTest::newRow("logged out, unsaved server") << false;
    }
    void linkLoginSendsNothingBeforeTheDialog() {
        QFETCH(bool, loggedIn);
        // Declared before the servers, so the directory is removed only after the server that
        // writes its record there has stopped.
        tmoxtest::TempDir dir;
        const std::string record = dir.file("requests");
        tmoxtest::DevServer servers[2];
        QVERIFY2(mainwintest::StartServer(servers[0]), servers[0].error().c_str());
        // Only the second server keeps a record, so the traffic of the saved login with the first
        // one cannot be mistaken for traffic caused by the link.
        QVERIFY2(mainwintest::StartServer(servers[1], {"--user", "guest:guest", "--fault", "record=" + record}),
                 servers[1].error().c_str());
        // Logged out: the saved login's password is refused, the dialog
        // cancelled, and the password stays with the connection.
        mainwintest::SaveServer(servers[0].port(), "demo", loggedIn ? "demo" : "wrong", true,
                                mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        // True in both rows: a refused login does not make InitAfterShow fail, so the login state
        // is checked separately.
        QVERIFY(AfterShow(window));
        QCOMPARE(window.IsLoggedIn(), loggedIn);
        // The saved login uses single sign-on as well.
        const bool sso = true;
        // Set after the window's first login has run, so it can only matter for the login that the
        // link brings.
        QVERIFY(CMOXClientDoc::SetSavedConnectionConfig(nullptr, &sso, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                        nullptr));
        const QString recordPath = QString::fromStdString(record);
        // Adds up the recorded requests of four types, looking at the record anew on each call. It
        // can therefore be asked while the dialog is open and again at the end.
        const auto logons = [&] {
            int count = 0;
            for (int type : {1828, 1829, 1536, 392}) count += mainwintest::RecordedRequests(recordPath, type);
            return count;
        };
        QStringList shown;
        // Starts at -1, so that a login dialog that never came up is not taken for one with
        // nothing sent before it.
        int sentBefore = -1;
        mainwintest::ModalAnswerer answerer(
            [&](QDialog* dialog) {
                auto* login = qobject_cast<CMOXConfigureConnectionDlg*>(dialog);
                QVERIFY(login);
                // Has to come before accept(), which starts the login and with it the requests.
                sentBefore = logons();
                shown << login->m_comboServer->currentText() << login->m_editUsername->text()
                      << login->m_editPassword->text() << (login->m_useSSO ? "sso" : "no sso");
                login->m_editUsername->setText(QStringLiteral("guest"));
                login->m_editPassword->setText(QStringLiteral("guest"));
                login->accept();
            },
            true);
        const QString link = Link("127.0.0.1", servers[1].port());
        window.GotoHyperlinkAddress(CZQStringFromQString(link), false, false, true, false);
        const QString otherServer = QStringLiteral("The address specifies a server that is not the currently "
                                                   "connected server. \nDo you want to disconnect and login to the "
                                                   "other server?");
        // Logged out there is no login to give up, so no question is asked and the login dialog
        // comes at once.
        QCOMPARE(answerer.messages(), loggedIn ? QStringList{otherServer} : QStringList());
        QCOMPARE(sentBefore, 0);
        QCOMPARE(shown, (QStringList{QStringLiteral("127.0.0.1:%1").arg(servers[1].port()), QString(), QString(),
                                     QStringLiteral("no sso")}));
        QVERIFY(window.IsLoggedIn());
        QCOMPARE(window.Comms()->GetServerPort(), int64_t(servers[1].port()));
        QCOMPARE(ToQString(window.Comms()->GetUserName()), QStringLiteral("guest"));
        // The counterpart of the 0 before the dialog: the login did leave requests in the record,
        // so the 0 was not due to a record that stays empty.
        QVERIFY(logons() > 0);
    }

    void loginDialogOffersAnUnsavedServer() {
        // The dialog offers the server it is given first when it is no saved
        // connection; the saved login stays with the saved server.
        mainwintest::SaveServer(4900, "demo", "demo");
        // No server runs in this test; the dialog is only looked at and cancelled.
        CMOXDocWindow window;
        struct Row {
            const char* address;
            uint16_t port;
            QStringList shown;  // rows, selected, user name, password
        };
        const Row rows[] = {
            {"127.0.0.1", 4900, {"devserver", "devserver", "demo", "demo"}},
            {"localhost", 4900, {"localhost:4900", "devserver", "localhost:4900", "", ""}},
            {"127.0.0.1", 4901, {"127.0.0.1:4901", "devserver", "127.0.0.1:4901", "", ""}},
        };
        for (const Row& row : rows) {
            QStringList shown;
            // Reads the fields and leaves the dialog alone, so it is cancelled and
            // ViewMOXConfigureConnection returns false.
            mainwintest::ModalAnswerer answerer([&](QDialog* dialog) {
                auto* login = qobject_cast<CMOXConfigureConnectionDlg*>(dialog);
                QVERIFY(login);
                for (int i = 0; i < login->m_comboServer->count(); ++i) shown << login->m_comboServer->itemText(i);
                shown << login->m_comboServer->currentText() << login->m_editUsername->text()
                      << login->m_editPassword->text();
            });
            QVERIFY(!window.ViewMOXConfigureConnection(CZQString(row.address), row.port));
            QCOMPARE(shown, row.shown);
        }
    }

    // A link that names the server and no mainline shows the server in a
    // source view: a new one from the desktop, the open one when links open
    // in the existing window.
    void aLinkToTheServerAloneOpensASourceView() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(AfterShow(window));
        QVERIFY(window.IsLoggedIn());
        // Counted anew on each call, since the windows in the list change with every link.
        const auto sourceViews = [&window] {
            int count = 0;
            for (QWidget* widget : window.GetWindowList())
                if (qobject_cast<CMOXSourceView*>(widget)) ++count;
            return count;
        };
        // The login opened the first one.
        const int atLogin = sourceViews();
        mainwintest::ModalAnswerer answerer;
        // The link ends after the server part; there is no mainline for the window to go to.
        const QString link = QStringLiteral("tmox://127.0.0.1:%1//").arg(server.port());
        window.slotactionGoToLocationWithURL(link);
        // One more than at login from the first link, and still that many after the second, which
        // has to reuse a view.
        QCOMPARE(sourceViews(), atLogin + 1);
        window.GetUserOptions().SetOpenHyperlinksInExistingWindow(true);
        window.slotactionGoToLocationWithURL(link);
        QCOMPARE(sourceViews(), atLogin + 1);
        QCOMPARE(answerer.messages(), QStringList());
    }

    // A shelf link: the main window's shelves mainline becomes the link's,
    // and the shelves window shows that mainline with the shelf selected.
    // A shelves window opened later with no source view active starts on
    // that mainline.
    void aShelfLinkOpensTheShelvesWindowOnItsMainline() {
        // Registered before the link is followed, so that the window knows how to make a shelves
        // window when the link asks for one.
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_ShelfListWindow, &CMOXDocWindow::MakeShelvesWindow);
        tmoxtest::DevServer server;
        // A second mainline, so that showing the link's mainline cannot be confused with staying
        // on Demo.
        QVERIFY2(mainwintest::StartServer(server, {"--line", "mainline Other"}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(AfterShow(window));
        QVERIFY(window.IsLoggedIn());
        CMOXShelf shelf;
        shelf.m_name = "Parked";
        shelf.m_description = "for later";
        CZQString error;
        QCOMPARE(int(window.Comms()->AddEditShelf("Other", &shelf, error)), 0);
        // The shelf is read back from the server because the link names it by its record id. The
        // list is owned by the unique_ptr, and parked points into it; the id is copied out.
        CMOXShelfList* listed = nullptr;
        window.Comms()->GetShelfList("Other", CZQString(), false, true, listed);
        std::unique_ptr<CMOXShelfList> owned(listed);
        const CMOXShelf* parked = listed ? listed->FetchMOXShelfByName("Parked") : nullptr;
        QVERIFY(parked);
        const uint32_t id = parked->GetDBRecordID();
        // Empty before the link, so the value found later can only come from it.
        QCOMPARE(window.GetShelvesMainline(), CZQString());

        mainwintest::ModalAnswerer answerer;
        // Looks the window up each time instead of keeping a pointer, because the test closes it
        // further down. It gives null while there is none.
        const auto shelves = [&window] { return qobject_cast<CMOXShelvesWindow*>(window.GetShelvesWindow()); };
        window.slotactionGoToLocationWithURL(
            QStringLiteral("tmox://127.0.0.1:%1/shelf?mainline=Other&recordID=%2").arg(server.port()).arg(id));
        // The window may come up after the call has returned. If it does not, the failure prints
        // the messages that were shown instead.
        QTRY_VERIFY2_WITH_TIMEOUT(shelves(), qPrintable(answerer.messages().join("|")), 10000);
        QCOMPARE(ToQString(window.GetShelvesMainline()), QStringLiteral("Other"));
        QCOMPARE(ToQString(shelves()->GetMainlineName()), QStringLiteral("Other"));
        // The selection needs the shelves to be loaded first, so it has a wait of its own.
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(shelves()->GetSelectionName()), QStringLiteral("Parked"), 10000);

        // Closed, and opened again from its command with no source view.
        shelves()->close();
        // Without this wait the command below could find the old window still there and the test
        // would prove nothing.
        QTRY_VERIFY(!shelves());
        // A source view could supply a mainline of its own. With all of them closed, the shelves
        // window has only the mainline that the main window remembered from the link.
        for (QWidget* open : window.GetWindowList())
            if (qobject_cast<CMOXSourceView*>(open)) open->close();
        // The lambda runs again on each try until no source view is left in the window list.
        QTRY_VERIFY([&window] {
            for (QWidget* open : window.GetWindowList())
                if (qobject_cast<CMOXSourceView*>(open)) return false;
            return true;
        }());
        window.slotactionViewShelves();
        QVERIFY(shelves());
        QCOMPARE(ToQString(shelves()->GetMainlineName()), QStringLiteral("Other"));
        QCOMPARE(answerer.messages(), QStringList());
    }

    // Saved with no user name or password, so the start asks for the login and AfterShow cancels
    // it.
    void notLoggedInAfterALoginCancelled() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port());
        CMOXDocWindow window;
        QVERIFY(AfterShow(window));
        QVERIFY(!window.IsLoggedIn());
        QSignalSpy spy(&window, &CMOXDocWindow::signalOpenHyperlinkTarget);
        mainwintest::ModalAnswerer answerer;
        // The link names the very server of the cancelled login, so it is not a switch, and no
        // switch question may be asked.
        window.GotoHyperlinkAddress(CZQStringFromQString(Link("127.0.0.1", server.port())), false, false, true, false);
        QCOMPARE(answerer.messages(), QStringList{QStringLiteral("Not logged in to server.")});
        QCOMPARE(spy.size(), 0);
    }

    // A start-up link whose first login was cancelled tries again when it
    // opens: a second login dialog, and "Not logged in to server." only
    // once that one is cancelled too; answered, the link opens.
    void aStartupLinkAfterACancelledLoginAsksAgain_data() {
        QTest::addColumn<bool>("secondAnswered");
        QTest::newRow("second login cancelled") << false;
        QTest::newRow("second login answered") << true;
    }
    void aStartupLinkAfterACancelledLoginAsksAgain() {
        QFETCH(bool, secondAnswered);
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        // Saved with an empty password, so the first login cannot go through by itself and the
        // dialog comes up.
        mainwintest::SaveServer(server.port(), "demo", "", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        const QString link = Link("127.0.0.1", server.port());
        // Given before InitAfterShow, which follows the link once its own login attempt is over.
        window.SetCommandLineLink(CZQStringFromQString(link));
        QSignalSpy spy(&window, &CMOXDocWindow::signalOpenHyperlinkTarget);
        int logins = 0;
        QStringList messagesAtSecond;
        // Lets the callback ask its own answerer for messages. It is set right after the answerer
        // is made and before any dialog can run, so it is not null when the second login reads it.
        mainwintest::ModalAnswerer* running = nullptr;
        mainwintest::ModalAnswerer answerer([&](QDialog* dialog) {
            auto* login = qobject_cast<CMOXConfigureConnectionDlg*>(dialog);
            QVERIFY(login);
            // The first login dialog is only counted, and so gets cancelled. Any beyond the second
            // would be cancelled as well and show in the count.
            if (++logins != 2) return;
            // A copy taken at this moment, to show that the user is not told about the missing
            // login while there is still a second chance.
            messagesAtSecond = running->messages();
            if (!secondAnswered) return;
            login->m_editUsername->setText(QStringLiteral("demo"));
            login->m_editPassword->setText(QStringLiteral("demo"));
            login->accept();
        });
        running = &answerer;
        // Called directly and not through AfterShow, whose own answerer would get the login
        // dialogs this test has to count.
        QVERIFY(window.InitAfterShow());
        QCOMPARE(logins, 2);
        QVERIFY2(!messagesAtSecond.contains(QStringLiteral("Not logged in to server.")),
                 qPrintable(messagesAtSecond.join("|")));
        QCOMPARE(window.IsLoggedIn(), secondAnswered);
        // One message if the second dialog was cancelled too, none if it was answered. Two would
        // mean that the first cancel had been reported as well.
        QCOMPARE(answerer.messages().count(QStringLiteral("Not logged in to server.")), secondAnswered ? 0 : 1);
        QCOMPARE(spy.size(), secondAnswered ? 1 : 0);
    }

    // The plain case: the saved login is complete, so the link opens once and no message appears
    // on the way.
    void startupLinkLogsInToItsServer() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        const QString link = Link("127.0.0.1", server.port());
        // The link has to be set before InitAfterShow, since nothing else in this test makes the
        // window follow it.
        window.SetCommandLineLink(CZQStringFromQString(link));
        QSignalSpy spy(&window, &CMOXDocWindow::signalOpenHyperlinkTarget);
        mainwintest::ModalAnswerer answerer;
        QVERIFY(window.InitAfterShow());
        QVERIFY(answerer.messages().isEmpty());
        QVERIFY(window.IsLoggedIn());
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toString(), link);
    }
};

// Both test classes of this file are entered here, after their definitions, and share the one moc
// include that follows.
TMOX_QTEST_CLASS(CMOXGoToLocationDlgTest)
TMOX_QTEST_CLASS(CMOXDocWindowLinksTest)
#include "CMOXDocWindowLinks_test.moc"
