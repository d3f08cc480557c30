// The login dialog: its states (single sign-on, external authentication,
// fixed server, always-log-in enabling, preselection by short name, a server
// that is no saved connection offered as the first row), the
// server of the selected row when two names differ only in letter case, the
// blank-credentials check, the server editor offered when nothing is saved,
// a picture of it, and logging in to the devserver through it (a wrong
// password, external authentication).
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include "comms/CMOXComms.h"
#include "comms/VRExternalAuth.h"
#include "gui/admin/login/CMOXConfigureConnectionDlg.h"
#include "gui/admin/login/CMOXEditServerDlg.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "LoginDialogsTest.h"

using logintest::RunWith;
using logintest::SaveConnections;

namespace {

// Drives the login dialog through its widgets and setters and checks which server, credentials and
// options it hands back. Its rows are there as soon as the dialog is built, so a test saves its
// connections first, then makes the document, then the dialog. Steps that need the open dialog run
// inside RunWith, whose return value is the dialog's result. Pressing Connect only closes the
// dialog with that result; the last test then passes the accepted dialog to
// MOXConnectWithLoginDialog, which talks to a real server. Text crosses between Qt and CZQString
// as UTF-8, through Z one way and Q the other.
CZQString Z(const QString& text) { return CZQString(text.toUtf8().constData()); }

// A byte that is not valid UTF-8 would come out as a replacement character, so Q suits text known
// to be UTF-8. The name with a raw byte further down is therefore compared by its row text and its
// server's address, not through Q.
QString Q(const CZQString& text) { return QString::fromUtf8(text.GetSafeStringPtr()); }

}  // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table
// for the slot named without that ending, which then runs once per row. Document and dialog are
// locals of a slot, so they are new for each row; the settings outlast a slot, which is why the
// tests begin by saving their own connections.
class CMOXConfigureConnectionDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls a slot of this name once, before the first test, so the resources are loaded
    // before a dialog is built.
    void initTestCase() { MOXLoadAllResources(); }

    void opensWithTheSavedServers() {
        SaveConnections({{"Main", "main.example", 4900, ""}, {"Backup", "backup", 4901, ""}});
        CMOXClientDoc doc;
        CMOXConfigureConnectionDlg dialog(&doc, nullptr, false);
        QCOMPARE(dialog.windowTitle(), QString("Tavrin MOX Login"));
        QCOMPARE(dialog.m_comboServer->count(), 2);
        // With no server asked for, the first saved row is the current one, and the address and
        // port read below are that row's.
        QCOMPARE(dialog.m_comboServer->currentText(), QString("Main"));
        QVERIFY(dialog.m_buttonConnect->isEnabled() && dialog.m_buttonConnect->isDefault());
        QCOMPARE(dialog.m_authMethodStack->currentIndex(), 0);
        // The user name is still blank and single sign-on is off, so there is nothing to log in
        // with again. One typed letter is enough to enable the box, as singleSignOnAndAlwaysLogIn
        // shows.
        QVERIFY(!dialog.m_checkAlwaysLogin->isEnabled() && !dialog.m_checkAlwaysLogin->isChecked());
        QCOMPARE(dialog.m_editPassword->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.m_editUsername->maxLength(), 128);
        QCOMPARE(Q(dialog.GetServerAddress()), QString("main.example"));
        QCOMPARE(dialog.GetServerPort(), uint16_t(4900));
        QVERIFY(dialog.IsFixedWidth() && dialog.IsFixedHeight());

        // The picture of the first window a user meets.
        dialog.show();
        // The window has to be on the screen before it is grabbed. If it does not appear in time
        // the test ends here and saves no picture.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QString picture = tmoxqtest::TestOutputPath("login-dialog.png");
        QVERIFY(dialog.grab().save(picture));
        dialog.hide();
    }

    void preselectsByAddressOrShortName_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        // The return value needs its own column: Main is selected before the call, so a selected
        // Main alone does not tell a match from a search that found nothing.
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("selected");
        QTest::newRow("exact") << "backup" << 4901 << true << "Backup";
        // No saved address equals backup.corp.example, but its part before the first dot, backup,
        // is saved with the same port, so the Backup row is taken.
        QTest::newRow("short form of a dotted name") << "backup.corp.example" << 4901 << true << "Backup";
        QTest::newRow("other port") << "backup" << 4902 << false << "Main";
        // The shortening works one way: the asked name is cut at its dot, the saved one is not.
        // Asking for main does not match main.example.
        QTest::newRow("a saved dotted address is not found from its short form") << "main" << 4900 << false
                                                                                 << "Main";
        QTest::newRow("letter case counts") << "BACKUP" << 4901 << false << "Main";
        // 4901 + 65536 is 70437, whose low 16 bits are 4901 again. Cut to a uint16_t before the
        // comparison, it would wrongly match Backup.
        QTest::newRow("port past 16 bits") << "backup" << 4901 + 65536 << false << "Main";
    }
    void preselectsByAddressOrShortName() {
        QFETCH(QString, address);
        QFETCH(int, port);
        QFETCH(bool, found);
        QFETCH(QString, selected);
        SaveConnections({{"Main", "main.example", 4900, ""}, {"Backup", "backup", 4901, ""}});
        CMOXClientDoc doc;
        CMOXConfigureConnectionDlg dialog(&doc, nullptr, false);
        // The port goes in as unsigned long, wider than a port needs, so that 70437 reaches the
        // dialog whole and the dialog has to refuse it.
        QCOMPARE(dialog.SetServerAddressAndPort(Z(address), static_cast<unsigned long>(port)), found);
        QCOMPARE(dialog.m_comboServer->currentText(), selected);
    }

    void offersAnUnsavedServer_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<qlonglong>("port");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("row");
        QTest::newRow("unsaved") << "other.example" << 4900LL << true << "other.example:4900";
        // A server is known by address and port together: backup is saved with 4901, so backup
        // with 4902 counts as unsaved.
        QTest::newRow("saved address, other port") << "backup" << 4902LL << true << "backup:4902";
        // Without the brackets the row would read ::1:4900, where the colon before the port looks
        // like part of the address.
        QTest::newRow("IPv6 in brackets") << "::1" << 4900LL << true << "[::1]:4900";
        QTest::newRow("highest port") << "other.example" << 65535LL << true << "other.example:65535";
        // 65536 is one past the largest port and would become 0 if cut to 16 bits.
        QTest::newRow("port past 16 bits") << "other.example" << 65536LL << false << "";
        QTest::newRow("port 0") << "other.example" << 0LL << false << "";
        QTest::newRow("no address") << "" << 4900LL << false << "";
        // A server that is already a row is not offered a second time; the list and the selection
        // stay as they were.
        QTest::newRow("a saved server") << "backup" << 4901LL << false << "";
    }
    void offersAnUnsavedServer() {
        QFETCH(QString, address);
        QFETCH(qlonglong, port);
        QFETCH(bool, offered);
        QFETCH(QString, row);
        // Main has a key and the offered server has none, so the key read further down tells which
        // of the two the dialog is on.
        SaveConnections({{"Main", "main.example", 4900, "KEY"}, {"Backup", "backup", 4901, ""}});
        // Taken before the dialog is made and compared again after Connect, to show that offering
        // a server writes nothing to the settings.
        const QStringList stored = logintest::StoredConnections();
        CMOXClientDoc doc;
        CMOXConfigureConnectionDlg dialog(&doc, nullptr, false);
        QCOMPARE(dialog.OfferUnsavedServer(Z(address), static_cast<unsigned long>(port)), offered);
        QStringList rows;
        for (int i = 0; i < dialog.m_comboServer->count(); ++i) rows << dialog.m_comboServer->itemText(i);
        const QStringList saved{"Main", "Backup"};
        // An offered server goes on top, giving three rows, for example other.example:4900, Main,
        // Backup. A refused one leaves the two saved rows.
        QCOMPARE(rows, offered ? QStringList{row} + saved : saved);
        QCOMPARE(dialog.m_comboServer->currentIndex(), 0);
        // An offered row has no connection object behind it, so code that asks for the current
        // connection must expect null, while address and port still answer for the row.
        QCOMPARE(dialog.GetCurrentServerConnection() == nullptr, offered);
        QCOMPARE(Q(dialog.GetServerAddress()), offered ? address : QString("main.example"));
        QCOMPARE(dialog.GetServerPort(), uint16_t(offered ? port : 4900));
        QCOMPARE(Q(dialog.GetServerPublicKey()), offered ? QString() : QString("KEY"));
        // The saved rows keep their servers below the offered one.
        QVERIFY(dialog.SetServerAddressAndPort(CZQString("backup"), 4901));
        // The extra row moves Backup from position 1 to position 2. A lookup that took the row
        // number for the position in the saved list would now reach the wrong server.
        QCOMPARE(dialog.m_comboServer->currentText(), QString("Backup"));
        QCOMPARE(Q(dialog.GetServerAddress()), QString("backup"));
        // Main is row 1 below an offered server and row 0 otherwise; its key shows that the row
        // still leads to the saved connection.
        dialog.m_comboServer->setCurrentIndex(offered ? 1 : 0);
        QCOMPARE(Q(dialog.GetServerPublicKey()), QString("KEY"));
        // Blank credentials would be refused, so a user name is set before Connect is pressed.
        dialog.SetUsername(CZQString("ann"));
        QCOMPARE(RunWith(dialog, [&]() { QTest::mouseClick(dialog.m_buttonConnect, Qt::LeftButton); }),
                 int(QDialog::Accepted));
        QCOMPARE(logintest::StoredConnections(), stored);
    }

    void anUnsavedServerIsOfferedWithoutSavedServers() {
        SaveConnections({});
        CMOXClientDoc doc;
        CMOXConfigureConnectionDlg dialog(&doc, nullptr, false);
        // With no rows there is nothing to select, so the search fails and the server has to be
        // offered instead.
        QVERIFY(!dialog.SetServerAddressAndPort(CZQString("other.example"), 4900));
        QVERIFY(dialog.OfferUnsavedServer(CZQString("other.example"), 4900));
        // The offered row alone enables Connect. With an empty list the button is disabled, as
        // withoutSavedServersTheEditorComesFirst checks.
        QVERIFY(dialog.m_buttonConnect->isEnabled());
        dialog.SetUsername(CZQString("ann"));
        // No server editor first: the offered server is there to connect to.
        QCOMPARE(RunWith(dialog, [&]() { QTest::mouseClick(dialog.m_buttonConnect, Qt::LeftButton); }),
                 int(QDialog::Accepted));
        // The address is still readable after the dialog has closed, which a caller needs in order
        // to connect.
        QCOMPARE(Q(dialog.GetServerAddress()), QString("other.example"));
        QCOMPARE(logintest::StoredConnections(), QStringList());
    }

    // The two names are equal when letter case is ignored. A lookup by name that ignored case
    // would give one.example for both rows.
    void namesThatDifferInCaseReachTheirOwnServers() {
        SaveConnections({{"Build", "one.example", 4900, ""}, {"build", "two.example", 4902, ""}});
        CMOXClientDoc doc;
        CMOXConfigureConnectionDlg dialog(&doc, nullptr, false);
        const struct {
            int row;
            const char* address;
            uint16_t port;
        } rows[] = {{0, "one.example", 4900}, {1, "two.example", 4902}};
        for (const auto& r : rows) {
            dialog.m_comboServer->setCurrentIndex(r.row);
            QCOMPARE(Q(dialog.GetServerAddress()), QString(r.address));
            QCOMPARE(dialog.GetServerPort(), r.port);
        }
        // The search goes by address and port, so the similar names play no part in it.
        QVERIFY(dialog.SetServerAddressAndPort(CZQString("two.example"), 4902));
        QCOMPARE(dialog.m_comboServer->currentIndex(), 1);
        QCOMPARE(Q(dialog.GetServerAddress()), QString("two.example"));
    }

    // Saved names show as they are (a right-to-left override, a line feed,
    // a byte that is not UTF-8, escaped), come back from the settings file
    // byte for byte, and each row still reaches its own server, also when
    // another name shows alike but for its escapes; an offered server's
    // address shows escaped too.
    void savedNamesShowAsTheyAreAndReachTheirServers() {
        // The literal is split after \xAE because a hex escape takes in as many hex digits as
        // follow, and the e of exe is one. The three bytes E2 80 AE are the UTF-8 form of U+202E.
        SaveConnections({{"Lab\xE2\x80\xAE" "exe", "rlo.example", 4900, ""},
                         {"Lab\nnext", "lf.example", 4901, ""},
                         {"Lab\\x0Anext", "typed.example", 4902, ""}});
        {
            // Its bytes as they are: not taken for Latin-1.
            CZQString latin;
            // The length of 4 covers J, o, s and the single byte E9, which is not valid UTF-8 at
            // the end of a text.
            latin.AppendRawBytes("Jos\xE9", 4);
            // This list lives only inside the block, so the dialog made afterwards has to get the
            // name from what was stored. It was added last and becomes row 3.
            CVRConnectionInfoList list(false);
            QVERIFY(list.Add(new CVRConnectionInfo(latin, CZQString("latin.example"), 4903, CZQString(), 0, 0, 0),
                             true, true));
        }
        CMOXClientDoc doc;
        CMOXConfigureConnectionDlg dialog(&doc, nullptr, false);
        // The second and third names differ in the settings, one holding a real line feed and the
        // other a typed backslash, x, 0 and A. Doubling a typed backslash keeps them apart on the
        // screen: one backslash for the line feed, two for the typed text.
        const struct {
            int row;
            QString shown;
            const char* address;
        } rows[] = {
            {0, QStringLiteral("Lab\\u{202E}exe"), "rlo.example"},
            {1, QStringLiteral("Lab\\x0Anext"), "lf.example"},
            {2, QStringLiteral("Lab\\\\x0Anext"), "typed.example"},
            {3, QStringLiteral("Jos\\xE9"), "latin.example"},
        };
        QCOMPARE(dialog.m_comboServer->count(), 4);
        for (const auto& r : rows) {
            QCOMPARE(dialog.m_comboServer->itemText(r.row), r.shown);
            dialog.m_comboServer->setCurrentIndex(r.row);
            // The shown text goes into the failure message, so a failing row can be told from the
            // others.
            QVERIFY2(dialog.GetCurrentServerConnection(), qPrintable(r.shown));
            QCOMPARE(Q(dialog.GetServerAddress()), QString(r.address));
        }
        // Shown raw, the override would turn the direction of the text after it, and the row would
        // read as another address than the one connected to.
        QVERIFY(dialog.OfferUnsavedServer(CZQString("evil\xE2\x80\xAE" "moc.example"), 4900));
        QCOMPARE(dialog.m_comboServer->itemText(0), QStringLiteral("evil\\u{202E}moc.example:4900"));
    }

    void singleSignOnAndAlwaysLogIn() {
        SaveConnections({{"Main", "main.example", 4900, ""}});
        CMOXClientDoc doc;
        CMOXConfigureConnectionDlg dialog(&doc, nullptr, false);
        // Key events rather than setText, so the box is enabled by the same route as when a user
        // types.
        QTest::keyClicks(dialog.m_editUsername, "a");
        QVERIFY(dialog.m_checkAlwaysLogin->isEnabled());
        QVERIFY(!dialog.m_checkAlwaysLogin->isChecked());
        dialog.SetPassword(CZQString("secret"));
        // Turning single sign-on on empties and disables both credential fields, so that a typed
        // password does not stay behind in a field that is not used.
        dialog.m_checkUseSSO->click();
        QVERIFY(dialog.m_useSSO);
        QVERIFY(dialog.m_editUsername->text().isEmpty() && dialog.m_editPassword->text().isEmpty());
        QVERIFY(!dialog.m_editUsername->isEnabled() && !dialog.m_editPassword->isEnabled());
        // The user name is empty now, yet the box stays enabled, because single sign-on can log in
        // without one.
        QVERIFY(dialog.m_checkAlwaysLogin->isEnabled());
        dialog.m_checkUseSSO->click();
        QVERIFY(!dialog.m_useSSO && dialog.m_editUsername->isEnabled());
        // Turning it off again does not bring the old text back. With the name empty and single
        // sign-on off, the always-log-in box is disabled once more.
        QVERIFY(dialog.m_editUsername->text().isEmpty());
        QVERIFY(!dialog.m_checkAlwaysLogin->isEnabled());
        // With single sign-on the dialog accepts blank credentials.
        dialog.SetUseSSO(true);
        // Both fields are still empty from the steps above, which is what makes this a check of
        // blank credentials.
        QCOMPARE(RunWith(dialog, [&]() { QTest::mouseClick(dialog.m_buttonConnect, Qt::LeftButton); }),
                 int(QDialog::Accepted));
        QVERIFY(dialog.m_useSSO && !dialog.m_useExAuth);
    }

    void credentialsChecks_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("persist");
        QTest::addColumn<int>("result");
        // One filled field is enough to pass; only both blank is refused. Whether the pair is
        // right is left to the server.
        QTest::newRow("both blank") << "" << "" << false << int(QDialog::Rejected);
        QTest::newRow("user only") << "ann" << "" << true << int(QDialog::Accepted);
        QTest::newRow("password only") << "" << "pw" << false << int(QDialog::Accepted);
        QTest::newRow("both") << "ann" << "pw" << true << int(QDialog::Accepted);
    }
    void credentialsChecks() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, persist);
        QFETCH(int, result);
        SaveConnections({{"Main", "main.example", 4900, ""}});
        CMOXClientDoc doc;
        CMOXConfigureConnectionDlg dialog(&doc, nullptr, false);
        dialog.SetUsername(Z(user));
        dialog.SetPassword(Z(password));
        // The value comes back as m_alwaysLogIn after Connect. The table sets it only in rows with
        // a user name, because without a name and without single sign-on the box is disabled.
        dialog.SetPerist(persist);
        QStringList messages;
        QCOMPARE(RunWith(dialog, [&]() { QTest::mouseClick(dialog.m_buttonConnect, Qt::LeftButton); }, &messages),
                 result);
        QCOMPARE(messages, result == QDialog::Rejected ? QStringList{"Both username and password cannot be blank"}
                                                       : QStringList());
        // Options and password are compared only after acceptance, since a refused dialog has no
        // choice to hand over.
        if (result == QDialog::Accepted) {
            QCOMPARE(dialog.m_alwaysLogIn, persist);
            QCOMPARE(Q(dialog.GetPassword()), password);
        }
    }

    void aFixedServerCannotBeChanged() {
        SaveConnections({{"Main", "main.example", 4900, ""}});
        CMOXClientDoc doc;
        // The last argument fixes the server: neither the list nor the setup button can then be
        // used to move to another one. The other tests pass false.
        CMOXConfigureConnectionDlg dialog(&doc, nullptr, true);
        QVERIFY(!dialog.m_comboServer->isEnabled());
        QVERIFY(!dialog.m_buttonSetup->isEnabled());
    }

    void withoutSavedServersTheEditorComesFirst_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("OK in the editor") << true;
        QTest::newRow("Cancel in the editor") << false;
    }
    void withoutSavedServersTheEditorComesFirst() {
        QFETCH(bool, save);
        SaveConnections({});
        CMOXClientDoc doc;
        CMOXConfigureConnectionDlg dialog(&doc, nullptr, false);
        QVERIFY(!dialog.m_buttonConnect->isEnabled());
        QString editorTitle;
        // The driver has to be ready before exec, which does not return while the dialog is open.
        // It holds two steps in order: fill in and close the editor that comes up by itself, then
        // reject the login dialog so that exec ends.
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXEditServerDlg>([&](CMOXEditServerDlg& editor) {
                                      editorTitle = editor.windowTitle();
                                      editor.m_lineeditName->setText("First");
                                      editor.m_lineeditAddress->setText("first.example");
                                      QTest::mouseClick(save ? editor.m_buttonOk : editor.m_buttonCancel,
                                                        Qt::LeftButton);
                                  }),
                                  tmoxqtest::OnWindow(dialog, [&] { dialog.reject(); })});
        driver.Run([&] { dialog.exec(); });
        // Makes sure both steps ran. Without it, an editor that did not open would show up only
        // through the comparisons below.
        QVERIFY(driver.Done());
        QCOMPARE(editorTitle, QString("Add Tavrin MOX Server"));
        // After OK the new server is the current row and Connect is enabled; after Cancel the list
        // is still empty and Connect stays disabled.
        QCOMPARE(dialog.m_comboServer->currentText(), save ? QString("First") : QString());
        QCOMPARE(dialog.m_buttonConnect->isEnabled(), save);
    }

    void logsInToTheDevServer_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("exAuth");
        QTest::addColumn<bool>("connected");
        QTest::newRow("right password") << "pw" << false << true;
        QTest::newRow("wrong password") << "nope" << false << false;
        QTest::newRow("external authentication") << "" << true << true;
    }
    void logsInToTheDevServer() {
        QFETCH(QString, password);
        QFETCH(bool, exAuth);
        QFETCH(bool, connected);
        tmoxtest::DevServer server;
        QVERIFY(server.Start({"--user", "ann:pw"}));
        // Both entries have the same address and Other is the first row, so the login reaches the
        // devserver only if the row is chosen by port as well.
        SaveConnections({{"Other", "127.0.0.1", 1, ""}, {"Dev", "127.0.0.1", server.port(), ""}});
        tmoxtest::TempDir app;
        // The library is copied in for each row of the table; whether it is found depends on the
        // application directory set further down.
        const std::string folder = app.path() + "/client_authentication";
        QVERIFY(::mkdir(folder.c_str(), 0755) == 0);
        const std::string library = folder + "/" + kExAuthLibraryFileName;
        {
            const std::string bytes = tmoxtest::TempDir::read(TMOX_XAUTH_TEST_LIBRARY);
            FILE* f = std::fopen(library.c_str(), "wb");
            QVERIFY(f);
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
            ::chmod(library.c_str(), 0755);
        }
        // For the external authentication the application finds the library
        // in its folder; the document made after hands it to its connection.
        QVERIFY(moxApp);
        // Without external authentication the directory is not set, the load finds no library, and
        // the check below expects a null plugin.
        if (exAuth) CMOXApplication::SetHostedApplicationDirectory(CZQString(app.path().c_str()));
        moxApp->LoadExternalAuthPlugin();
        // A failed check returns from the slot at once, so the cleanup sits in a destructor.
        // Locals end in reverse order: the dialog and the document first, then this reset and
        // reload, and only then the temporary folder that holds the library.
        struct Restore {
            ~Restore() {
                CMOXApplication::SetHostedApplicationDirectory(CZQString());
                moxApp->LoadExternalAuthPlugin();
            }
        } restore;
        QCOMPARE(moxApp->GetExternalAuthPlugin() != nullptr, exAuth);
        setenv("TMOX_TEST_XAUTH_CREDENTIALS", "ann:pw", 1);

        CMOXClientDoc doc;
        CMOXConfigureConnectionDlg dialog(&doc, nullptr, false);
        QVERIFY(dialog.SetServerAddressAndPort(CZQString("127.0.0.1"), server.port()));
        if (exAuth) {
            // No user name or password is given here: external authentication takes the place of
            // both, and Connect accepts the blank fields.
            dialog.SetUseExAuth(true);
        } else {
            dialog.SetUsername(CZQString("ann"));
            dialog.SetPassword(Z(password));
        }
        // Accepted for the wrong password too, since the dialog itself does not ask the server.
        // The refusal comes from the connect call below.
        QCOMPARE(RunWith(dialog, [&]() { QTest::mouseClick(dialog.m_buttonConnect, Qt::LeftButton); }),
                 int(QDialog::Accepted));
        CMOXComms& comms = *doc.Comms();
        comms.SetReplyWaitSeconds(10);
        // Returns 0 when the login succeeds. It takes the server and credentials from the closed
        // dialog, which must therefore still exist.
        const uint8_t status = MOXConnectWithLoginDialog(dialog, doc, CZQString("tests"), false, true);
        // Done before the comparisons, as a failing one would leave the slot with the variable
        // still set for the next row.
        unsetenv("TMOX_TEST_XAUTH_CREDENTIALS");
        QCOMPARE(status == 0, connected);
        QCOMPARE(comms.IsLoggedOn(), connected);
        if (connected) {
            // With external authentication no name was typed, so ann can only have come from the
            // credentials ann:pw.
            QCOMPARE(Q(comms.GetUserName()), QString("ann"));
            // A finished login also fills the client cache, so the security data and the default
            // user options are there right after the call returns.
            QVERIFY(doc.ClientCache()->GetClientCache().GetSecurity() != nullptr);
            QVERIFY(doc.ClientCache()->GetClientCache().GetDefaultUserOptionsApplied());
            comms.ServerDisconnect(false);
        } else {
            QVERIFY(!comms.GetLastErrorMessage().IsEmpty());
        }
    }
};

TMOX_QTEST_CLASS(CMOXConfigureConnectionDlgTest)
// The login runs under the client's application object, which loads the
// external authentication library.
TMOX_QTEST_APPLICATION(CMOXApplication)
#include "CMOXConfigureConnectionDlg_test.moc"
