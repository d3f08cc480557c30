// The tracker login dialogs through the devserver, from the two User
// Settings commands, by a user whose only right is to set them: the stored
// logins shown (the password masked), the Tavrin MOX choice emptying the
// fields and the other refilling them, an empty user name refused, an empty
// password taken, the 128-character limit, a refused save kept open, and
// every saved login read back from the user's record.
#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/issues/CZQProUserSettingsDlg.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "protocol/CMOXRequestUser.h"
#include "records/CMOXUserDetail.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Driver;
using tmoxqtest::On;

// fay, in a group whose only right is setting her own tracker logins, logged
// in to a devserver.
class Session {
public:
    explicit Session(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--user", "fay:fay", "--line", "group Trackers fay 20"};
        args.insert(args.end(), extra.begin(), extra.end());
        m_started = mainwintest::StartServer(m_server, args);
        if (!m_started) return;
        mainwintest::SaveServer(m_server.port(), "fay", "fay", true, mainwintest::NoWindowsReopened());
        m_window = std::make_unique<CMOXDocWindow>();
        mainwintest::ModalAnswerer login;
        m_loggedIn = m_window->InitAfterShow() && m_window->IsLoggedIn();
        if (m_loggedIn) m_window->show();
    }
    bool ok() const { return m_started && m_loggedIn; }
    CMOXDocWindow& window() { return *m_window; }
    // The user's record as the server holds it: "user/password".
    QString Brindel() {
        const auto user = m_window->ClientCache()->RefreshCurrentUserSummary(m_window.get());
        return user ? ToQString(user->m_trackerUser) + "/" + ToQString(user->m_trackerPassword) : "none";
    }
    QString External() {
        const auto user = m_window->ClientCache()->RefreshCurrentUserSummary(m_window.get());
        return user ? ToQString(user->m_externalTrackerUser) + "/" + ToQString(user->m_externalTrackerPassword)
                    : "none";
    }

private:
    tmoxtest::DevServer m_server;
    std::unique_ptr<CMOXDocWindow> m_window;
    bool m_started = false;
    bool m_loggedIn = false;
};

template <typename Dialog>
QStringList FromCommand(Session& s, bool external, std::function<void(Dialog&)> act) {
    Driver driver({On<Dialog>(act)});
    CMOXActions& actions = s.window().GetActions();
    QAction* command = external ? actions.actionExternalIssueUserSettings
                                : actions.actionZQUserSettings;
    return driver.Run([command] { command->trigger(); });
}

}  // namespace

class CZQProUserSettingsDlgTest : public QObject {
    Q_OBJECT

private slots:
    // The Pelcor ALM login: shown as stored, the Tavrin MOX choice empties
    // and disables both fields, the other refills them; a new login with an
    // empty password is saved, then the Tavrin MOX login (stored empty),
    // after which the dialog opens on that choice.
    void brindelLogin() {
        Session s;
        QVERIFY(s.ok());
        QVERIFY(s.window().GetActions().actionZQUserSettings->isEnabled());
        QCOMPARE(s.Brindel(), QString("fay.tracker/t-fay"));
        bool seen = false;
        const QStringList shown = FromCommand<CZQProUserSettingsDlg>(s, false, [&](CZQProUserSettingsDlg& d) {
            seen = true;
            QCOMPARE(d.windowTitle(), QString("Pelcor ALM User Settings"));
            QVERIFY(d.m_pradioUserInput->isChecked());
            QCOMPARE(d.m_plineeditUsername->text(), QString("fay.tracker"));
            QCOMPARE(d.m_plineeditPassword->text(), QString("t-fay"));
            QCOMPARE(d.m_plineeditPassword->echoMode(), QLineEdit::Password);
            d.m_pradioMOXDefault->setChecked(true);
            QVERIFY(d.m_plineeditUsername->text().isEmpty() && d.m_plineeditPassword->text().isEmpty());
            QVERIFY(!d.m_plineeditUsername->isEnabled() && !d.m_plineeditPassword->isEnabled());
            d.m_pradioUserInput->setChecked(true);
            QCOMPARE(d.m_plineeditUsername->text(), QString("fay.tracker"));
            QCOMPARE(d.m_plineeditPassword->text(), QString("t-fay"));
            // An empty user name is refused; an empty password is taken.
            d.m_plineeditUsername->clear();
            d.m_pbuttonOk->click();
            QVERIFY(d.isVisible());
            d.m_plineeditUsername->setText("fay.alm");
            d.m_plineeditPassword->clear();
            d.m_pbuttonOk->click();
        });
        QVERIFY(seen);
        QCOMPARE(shown, QStringList{"You must enter a valid username!"});
        QCOMPARE(s.Brindel(), QString("fay.alm/"));
        FromCommand<CZQProUserSettingsDlg>(s, false, [&](CZQProUserSettingsDlg& d) {
            QCOMPARE(d.m_plineeditUsername->text(), QString("fay.alm"));
            d.m_pradioMOXDefault->setChecked(true);
            d.m_pbuttonOk->click();
        });
        QCOMPARE(s.Brindel(), QString("/"));
        FromCommand<CZQProUserSettingsDlg>(s, false, [&](CZQProUserSettingsDlg& d) {
            QVERIFY(d.m_pradioMOXDefault->isChecked());
            QVERIFY(d.m_plineeditUsername->text().isEmpty() && !d.m_plineeditUsername->isEnabled());
            d.reject();
        });
    }

    // The external tracker's login: no choice shown, the stored login, an
    // empty user name refused, the fields stop at 128 characters, a saved
    // login read back.
    void externalLogin() {
        Session s;
        QVERIFY(s.ok());
        bool seen = false;
        const QStringList shown = FromCommand<CMOXExtIssueUserSettingsDlg>(s, true, [&](CMOXExtIssueUserSettingsDlg& d) {
            seen = true;
            QCOMPARE(d.windowTitle(), QString("External Issue User Settings"));
            QCOMPARE(d.m_pgroupSettings->title(), QString("External Issue User Login"));
            QVERIFY(d.m_pradioMOXDefault->isHidden() && d.m_pradioUserInput->isHidden());
            QCOMPARE(d.m_plineeditUsername->text(), QString("fay.external"));
            QCOMPARE(d.m_plineeditPassword->text(), QString("x-fay"));
            QVERIFY(d.m_plineeditUsername->isEnabled());
            d.m_plineeditUsername->clear();
            d.m_pbuttonOk->click();
            for (QLineEdit* field : {d.m_plineeditUsername, d.m_plineeditPassword})
                for (int length : {128, 129}) {
                    field->clear();
                    QTest::keyClicks(field, QString(length, QLatin1Char('u')));
                    QCOMPARE(field->text().size(), 128);
                }
            d.m_plineeditUsername->setText("fay.jira");
            d.m_plineeditPassword->setText("secret");
            d.m_pbuttonOk->click();
        });
        QVERIFY(seen);
        QCOMPARE(shown, QStringList{"You must enter a valid username!"});
        QCOMPARE(s.External(), QString("fay.jira/secret"));
        // The other login stays as it was.
        QCOMPARE(s.Brindel(), QString("fay.tracker/t-fay"));
    }

    // A save the server refuses: "Unable to save your changes.", the dialog
    // open with the input; the record unchanged.
    void refusedSaveStaysOpen() {
        Session s({"--fault", "error-type=1539"});
        QVERIFY(s.ok());
        const QStringList shown = FromCommand<CZQProUserSettingsDlg>(s, false, [&](CZQProUserSettingsDlg& d) {
            d.m_plineeditUsername->setText("fay.other");
            d.m_pbuttonOk->click();
            QVERIFY(d.isVisible());
            QCOMPARE(d.m_plineeditUsername->text(), QString("fay.other"));
            d.reject();
        });
        QCOMPARE(shown, QStringList{"Unable to save your changes."});
        QCOMPARE(s.Brindel(), QString("fay.tracker/t-fay"));
    }
};

TMOX_QTEST_CLASS(CZQProUserSettingsDlgTest)
#include "CZQProUserSettingsDlg_test.moc"
