// Login and connect through the devserver: the saved login after show, a
// message per failure status with the login dialog offered again, an
// expired password, the login dialog accepted, the saved password kept from
// a server it was not saved for, and the Disconnect command.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include "comms/CMOXComms.h"
#include "gui/admin/login/CMOXChangePasswordDlg.h"
#include "gui/admin/login/CMOXConfigureConnectionDlg.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "protocol/CMOXRequestLogon.h"
#include "gui/mainframe/CMOXDockWidget.h"
#include "support/DevServer.h"
#include "support/RefusedPort.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"

#include "support/qt/MainWindowTest.h"

namespace {

QString Q(const CZQString& text) { return ToQString(text); }

}  // namespace

class CMOXDocWindowLoginTest : public QObject {
    Q_OBJECT

private slots:
    void savedLoginAfterShowLingersThenDisconnect() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        mainwintest::ModalAnswerer answerer;
        QVERIFY(window.InitAfterShow());
        QCOMPARE(answerer.messages(), QStringList());
        QCOMPARE(answerer.dialogsSeen(), 0);
        QVERIFY(window.IsLoggedIn());
        QCOMPARE(window.GetLoginLabel()->text(), QStringLiteral(" Logged in as: demo"));
        // The login's use is given back: the connection lingers for its delay.
        QVERIFY(window.Comms()->IsConnected());
        QVERIFY(window.Comms()->HasDisconnectDue());
        QCOMPARE(window.Comms()->GetUseCount(), 1);
        QVERIFY(window.GetDelayedDisconnectTimer()->isActive());
        QCOMPARE(window.GetDelayedDisconnectTimer()->interval(), 60000);
        QVERIFY(!window.GetAutoRefreshTimer()->isActive());
        // No tracker plug-in on this server: the integration menu stays hidden.
        QCOMPARE(window.GetActions().actionAttachToDefect->text(), QStringLiteral("Attach to Pelcor ALM..."));

        // Disconnect logs out and forgets the user name and password.
        window.AddActivityLogLine("a line");
        window.slotactionDisconnect();
        QVERIFY(!window.IsLoggedIn());
        QVERIFY(!window.Comms()->IsConnected());
        QVERIFY(window.Comms()->GetUserName().IsEmpty());
        QVERIFY(window.GetActivityLog().IsEmpty());
        QCOMPARE(window.GetLoginLabel()->text(), QStringLiteral(" Not logged in."));
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Not connected."));
        QVERIFY(!window.GetActions().actionDisconnect->isEnabled());
        QVERIFY(answerer.messages().isEmpty());
        // With logons saved, a connect on demand takes the saved login again
        // and reads the mainline options, custom fields and states at once.
        QCOMPARE(window.Connect(false, false), uint8_t(0));
        QVERIFY(window.IsLoggedIn());
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Connected."));
        const CMOXClientCache& cache = window.ClientCache()->GetClientCache();
        QVERIFY(cache.GetMainlineOptions());
        QVERIFY(cache.GetCustomFieldDefinitions());
        QVERIFY(cache.GetStates());
    }

    void eachFailureHasItsMessage_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("serverRunning");
        QTest::addColumn<QString>("message");
        // The communications object's text of each failure comes first.
        QTest::newRow("bad password") << "demo" << "wrong" << true << "Invalid password";
        QTest::newRow("unknown user") << "nobody" << "demo" << true << "Unknown user";
        // A server that cannot be reached: the login's own box, with its address and port.
        QTest::newRow("no server") << "demo" << "demo" << false
                                   << "A connection to the Tavrin MOX Server could not be established.\nPlease verify "
                                      "that the Tavrin MOX Server at address 127.0.0.1 and port %1 is running.";
    }

    void eachFailureHasItsMessage() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, serverRunning);
        QFETCH(QString, message);
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        const uint16_t port = server.port();
        if (!serverRunning) server.Stop();
        mainwintest::SaveServer(port, user.toUtf8().constData(), password.toUtf8().constData());
        CMOXDocWindow window;
        mainwintest::ModalAnswerer answerer([](QDialog* dialog) {
            QVERIFY(qobject_cast<CMOXConfigureConnectionDlg*>(dialog));
        });
        const uint8_t status = window.InitialConnect(true, true);
        QVERIFY(status != 0);
        QCOMPARE(answerer.messages(), QStringList{message.contains("%1") ? message.arg(port) : message});
        // The login dialog is offered after the message, and cancelled.
        QCOMPARE(answerer.dialogsSeen(), 1);
        QVERIFY(!window.IsLoggedIn());
        QCOMPARE(window.GetLoginLabel()->text(), QStringLiteral(" Not logged in."));
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Connect cancelled."));
    }

    // A connect with the login given that fails, its login dialog cancelled:
    // the Information window comes back where the mode keeps it, as after
    // the first connect.
    void cancelledConnectPutsTheInformationWindowBack() {
        mainwintest::WriteSettings({QStringLiteral("IsDockedUIMode:true"), QStringLiteral("ShowActivityLog:true")});
        tmoxtest::RefusedPort refused;
        QVERIFY2(refused.port() != 0, refused.error().c_str());
        CMOXDocWindow window;
        window.show();
        CMOXDockWidgetContainer* container = window.GetInformationWindow()->GetContainer();
        QVERIFY(container);
        container->hide();
        mainwintest::ModalAnswerer answerer([](QDialog* dialog) {
            QVERIFY(qobject_cast<CMOXConfigureConnectionDlg*>(dialog));
        });
        const uint8_t status =
            window.Connect("demo", "demo", "127.0.0.1", refused.port(), CZQString(), false, false, true, false);
        QVERIFY(status != 0);
        QCOMPARE(answerer.dialogsSeen(), 1);
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Connect cancelled."));
        QVERIFY(!container->isHidden());
    }

    void expiredPassword_data() {
        QTest::addColumn<bool>("change");
        QTest::newRow("not changed") << false;
        QTest::newRow("changed") << true;
    }

    void expiredPassword() {
        // Not changed: the login ends (status 10, logged out). Changed: the
        // new password is kept, scrambled, with the saved login.
        QFETCH(bool, change);
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "password-expired"}), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        mainwintest::ModalAnswerer answerer([change](QDialog* dialog) {
            auto* dlg = qobject_cast<CMOXChangePasswordDlg*>(dialog);
            QVERIFY(dlg);
            if (!change) return;
            dlg->SetOriginalPassword("demo");
            dlg->SetNewPassword("fresh");
            dlg->SetConfirmPassword("fresh");
            dlg->accept();
        });
        const QString expired = QStringLiteral("Your password has expired.  You will need to enter a new password.");
        if (!change) {
            QCOMPARE(window.InitialConnect(true, true), uint8_t(10));
            QCOMPARE(answerer.messages(), QStringList{expired});
            QCOMPARE(answerer.dialogsSeen(), 1);
            QVERIFY(!window.Comms()->IsConnected());
            QVERIFY(!window.IsLoggedIn());
            QCOMPARE(window.GetLoginLabel()->text(), QStringLiteral(" Not logged in."));
            QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Not connected."));
            return;
        }
        QCOMPARE(window.InitialConnect(true, true), uint8_t(0));
        QCOMPARE(answerer.messages(), (QStringList{expired, QStringLiteral("Your password was successfully changed.")}));
        CZQString savedPassword;
        CMOXClientDoc::GetSavedConnectionConfig(nullptr, nullptr, nullptr, nullptr, &savedPassword, nullptr,
                                                nullptr, nullptr, false);
        QCOMPARE(Q(savedPassword), QStringLiteral("fresh"));
        QVERIFY(mainwintest::ReadSettings().filter(QRegularExpression(QStringLiteral(":fresh$"))).isEmpty());
    }

    void upgradeOfferedAndPutOff_data() {
        QTest::addColumn<QString>("upgrade");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("question");
        QTest::newRow("available") << "available" << 0
                                   << "A new version of Tavrin MOX is available. Do you want to upgrade?";
        QTest::newRow("required") << "required" << 10
                                  << "You must upgrade before you can connect to this Tavrin MOX Server.";
    }

    void upgradeOfferedAndPutOff() {
        // "Upgrade Later" keeps the login; a required upgrade declined ends it.
        QFETCH(QString, upgrade);
        QFETCH(int, status);
        QFETCH(QString, question);
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--fault", "upgrade=" + upgrade.toStdString()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        mainwintest::ModalAnswerer answerer;
        QCOMPARE(int(window.InitialConnect(false, true)), status);
        QCOMPARE(answerer.messages(), QStringList{question});
        QCOMPARE(window.IsLoggedIn(), status == 0);
        QCOMPARE(window.Comms()->IsConnected(), status == 0);
    }

    void loginDialogLogsIn() {
        // Logons not saved: no attempt, the dialog asks; its login is kept
        // without the user name and password.
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo", false);
        CMOXDocWindow window;
        QStringList shown;
        mainwintest::ModalAnswerer answerer([&](QDialog* dialog) {
            auto* login = qobject_cast<CMOXConfigureConnectionDlg*>(dialog);
            QVERIFY(login);
            shown << login->m_editUsername->text() << login->m_editPassword->text();
            login->m_editUsername->setText(QStringLiteral("demo"));
            login->m_editPassword->setText(QStringLiteral("demo"));
            login->accept();
        });
        QCOMPARE(window.InitialConnect(true, true), uint8_t(0));
        QCOMPARE(answerer.dialogsSeen(), 1);
        QCOMPARE(shown, (QStringList{QString(), QString()}));
        QVERIFY(window.IsLoggedIn());
        QCOMPARE(window.GetLoginLabel()->text(), QStringLiteral(" Logged in as: demo"));
        QCOMPARE(window.Comms()->GetUseCount(), 0);
        const QStringList saved = mainwintest::ReadSettings();
        QVERIFY(saved.contains(QStringLiteral("SaveLogonSettings:false")));
        QVERIFY(saved.contains(QStringLiteral("Username:")));
    }

    void savedLoginOnlyForItsServer() {
        // A link's server that is no saved connection gets neither the saved
        // user name nor the password: nothing is sent to it, the dialog asks.
        tmoxtest::DevServer saved, other;
        QVERIFY2(mainwintest::StartServer(saved), saved.error().c_str());
        tmoxtest::TempDir dir;
        const std::string record = dir.path() + "/requests";
        QVERIFY2(mainwintest::StartServer(other, {"--fault", "record=" + record}), other.error().c_str());
        mainwintest::SaveServer(saved.port(), "demo", "demo");
        CMOXDocWindow window;
        QStringList shown;
        mainwintest::ModalAnswerer answerer([&](QDialog* dialog) {
            auto* login = qobject_cast<CMOXConfigureConnectionDlg*>(dialog);
            QVERIFY(login);
            shown << login->m_editUsername->text() << login->m_editPassword->text();
        });
        window.ApplyLinkConnection(CZQString(), "127.0.0.1", CZQString(std::to_string(other.port()).c_str()));
        QVERIFY(window.InitialConnect(true, true) != 0);
        QCOMPARE(shown, (QStringList{QString(), QString()}));
        QCOMPARE(mainwintest::RecordedRequests(QString::fromStdString(record), CMOXRequestBeginLogon::kType), 0);
        QVERIFY(!window.IsLoggedIn());

        // The saved server named by the link logs in with the saved login.
        CMOXDocWindow second;
        second.ApplyLinkConnection(CZQString(), "127.0.0.1", CZQString(std::to_string(saved.port()).c_str()));
        QCOMPARE(second.InitialConnect(true, true), uint8_t(0));
        QVERIFY(second.IsLoggedIn());
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowLoginTest)
#include "CMOXDocWindowLogin_test.moc"
