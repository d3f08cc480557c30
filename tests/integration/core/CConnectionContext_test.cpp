// The connection context against tmox-devserver: a connect from the saved
// settings, one more use of an open connection, the idle connection closed
// by the context's timer, the host login dialog after a wrong password and
// its cancel, a login kept for the session only and reused by a second
// context, the parameters form, the issue tracker never prompted; the text
// output with and without the host's callback, the accessors.
#include <clocale>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "comms/CMOXComms.h"
#include "foundation/files/CZQRegistry.h"
#include "integration/core/CConnectionContext.h"
#include "integration/core/CZazoTracer.h"
#include "integration/dialogs/CZazoLoginDlg.h"
#include "integration/support/Latin1Locale.h"
#include "support/DevServer.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

using tmoxqtest::Driver;
using tmoxqtest::On;

namespace {

// Decodes the string as UTF-8, so that QCOMPARE can work on QStrings and print both sides when
// they differ.
QString Q(const CZQString& text) { return QString::fromUtf8(text.GetSafeStringPtr()); }

// The client settings: the one saved server "dev" at the devserver, and a
// saved login when a user is given.
void SaveSettings(const tmoxtest::DevServer& server, const char* user = nullptr, const char* password = nullptr,
                  const std::string& more = std::string()) {
    // The port differs from run to run because it is the one the started server reports, so Start
    // has to succeed before this helper is called.
    const std::string port = std::to_string(server.port());
    // The tests rely on this write replacing what an earlier test stored: rememberedLoginIsSaved
    // leaves a user name behind, and later tests still expect "Username" to be missing. The text
    // in more goes last, as further lines of the form name:value.
    QVERIFY(tmoxqtest::WriteClientSettings("TotalConnection:1\nConnectionName1:dev\nConnectionAddress1:127.0.0.1\n"
                                           "ConnectionPublicKey1:\nConnectionPort1:" + port +
                                           "\nConnectionOrder1:1\nConnectionSSO1:0\n" + more));
    const CZQString address("127.0.0.1");
    const long serverPort = server.port();
    const CZQString key;
    // Each argument is a pointer and null stands for a value that is not given, which is why
    // address, port and key need named locals. The user name passed as null here stays unwritten:
    // Setting("Username") gives "<missing>" afterwards.
    QVERIFY(CMOXClientDoc::SetSavedConnectionConfig(nullptr, nullptr, nullptr, nullptr, nullptr, &address, &serverPort,
                                                    &key));
    // Without a user no login is stored, so a context finds a server but nobody to log in as. A
    // user without a password is stored with an empty one.
    if (user) {
        const bool save = true;
        const CZQString name(user), secret(password ? password : "");
        QVERIFY(CMOXClientDoc::SetSavedConnectionConfig(&save, nullptr, nullptr, &name, &secret, nullptr, nullptr,
                                                        nullptr));
    }
}

// Reads one stored value as raw text, so a flag compares as "true" or "false". The marker
// "<missing>" keeps a key that was never written apart from one with an empty value.
QString Setting(const char* key) {
    CZQRegistry store(CZQRegistryInd::kClientSettings, CZQRegistryInd::kLocationByClientID, nullptr);
    store.Init();
    CZQString value;
    return store.GetProperty(key, value, 0) ? Q(value) : QStringLiteral("<missing>");
}

// Logs in through the shown dialog with this password.
tmoxqtest::Step LogInWith(const char* user, const char* password, const char* remember = nullptr) {
    // The step runs later, inside Driver::Run, when this function has long returned, so the
    // arguments are captured by value. Only the pointers are copied; the texts must outlive the
    // step, which string literals do.
    return On<CZazoLoginDlg>([=](CZazoLoginDlg& dialog) {
        dialog.m_editUsername->setText(QString::fromUtf8(user));
        dialog.m_editPassword->setText(QString::fromUtf8(password));
        // remember is the Qt object name of a radio button and must name one that the dialog has.
        // Null leaves the choice the dialog opened with.
        if (remember) dialog.findChild<QRadioButton*>(QString::fromLatin1(remember))->setChecked(true);
        dialog.m_buttonConnect->click();
    });
}

// The host's callback is a plain function pointer with no room for a context argument, so its
// calls are collected in a global. A test that reads it has to clear it first.
QStringList gTextOut;
long RecordText(const char* text, long kind) {
    // Hex shows the exact bytes, which a decoded string would hide: kind 1 with the single byte E9
    // is recorded as "1:e9". The return value 17 lets the test see that WriteToTextOut hands the
    // callback's result through.
    gTextOut << QString::number(kind) + ":" + QString::fromLatin1(QByteArray(text).toHex());
    return 17;
}

}  // namespace

// QtTest runs each private slot as a test, in order of declaration, within one process. The client
// settings, g_sessionLoginConfig and gTextOut outlive a single test, so a test sets up the state
// it depends on. Q_OBJECT in a .cpp file also needs the .moc include at the end.
class CConnectionContextTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before every test function. Without the reset, a login kept for the
    // session by one test would log in the contexts of the next.
    void init() { g_sessionLoginConfig.Reset(); }

    void connectsFromTheSavedSettingsAndCountsUses() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        SaveSettings(server, "ann", "pw");
        CConnectionContext context(CZQString("Eclipse"), false);
        CMOXComms& comms = *context.Comms();
        // The second argument allows the login dialog; it is false here, so the saved login has to
        // be enough. The uint8_t status is cast to int to match the literal's type and to print as
        // a number.
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        QVERIFY(comms.IsConnected());
        QCOMPARE(comms.GetUseCount(), 1);
        QCOMPARE(Q(comms.GetUserName()), QString("ann"));
        QCOMPARE(comms.GetServerPort(), int64_t(server.port()));
        // The context checks for an idle connection with a repeating timer, by default once every
        // 60000 ms. It must not be single-shot, since one early check would otherwise be the last.
        QTimer* timer = context.GetDelayedDisconnectTimer();
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 60000);
        QVERIFY(!timer->isSingleShot());
        // The logon names this computer.
        QVERIFY(!comms.GetClientDescription().IsEmpty());
        // A second connect is one more use of the same connection.
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        QCOMPARE(comms.GetUseCount(), 2);
        QCOMPARE(context.GetDelayedDisconnectTimer(), timer);
        // Counting the context's QTimer children catches a second timer that
        // GetDelayedDisconnectTimer would not show.
        QCOMPARE(context.findChildren<QTimer*>().size(), 1);
        // Two releases match the two connects above. The call with true then closes the connection
        // at once instead of leaving it to the timer, and the state is checked only after that.
        QCOMPARE(int(context.Disconnect(false)), 0);
        QCOMPARE(int(context.Disconnect(false)), 0);
        QCOMPARE(int(context.Disconnect(true)), 0);
        QVERIFY(!comms.IsConnected());
    }

    void theTimerClosesTheIdleConnection() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        SaveSettings(server, "ann", "pw");
        CConnectionContext context(CZQString("Netbeans"), false);
        CMOXComms& comms = *context.Comms();
        // Two separate times: the timer looks every 20 ms, and a released connection may linger
        // for 200 ms. The close therefore comes with the first look after the delay has passed, at
        // roughly 200 to 220 ms.
        context.SetDelayedDisconnectInterval(20);
        comms.SetDisconnectDelay(std::chrono::milliseconds(200));
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        QElapsedTimer idle;
        QCOMPARE(int(context.Disconnect(false)), 0);
        idle.start();
        // The last use lingers for its delay, then the timer closes it.
        QVERIFY(comms.IsConnected());
        // The macro runs the event loop while it waits, and the timer can fire only there. The
        // limit of 5000 ms is generous for slow machines and is not the expected time.
        QTRY_VERIFY_WITH_TIMEOUT(!comms.IsConnected(), 5000);
        QVERIFY(idle.elapsed() >= 200);
        // A later operation connects again through the same timer.
        QTimer* timer = context.GetDelayedDisconnectTimer();
        QCOMPARE(int(context.Connect(nullptr, false, false)), 0);
        QCOMPARE(context.GetDelayedDisconnectTimer(), timer);
        // The count starts again at 1 for the new connection; the use released before the close is
        // not carried over.
        QCOMPARE(comms.GetUseCount(), 1);
        // A connection still in use is never closed by the timer: not by
        // checks past the delay it would have had.
        QElapsedTimer since;
        since.start();
        int late = 0;
        // Counts only the checks made more than 250 ms after the connect, which is past the 200 ms
        // delay. Three of them show that the timer really looked and left the used connection
        // open. The lambda refers to locals, so it is disconnected before they go away.
        const QMetaObject::Connection counting = QObject::connect(timer, &QTimer::timeout, [&] {
            if (since.elapsed() > 250) ++late;
        });
        QTRY_VERIFY(late >= 3);
        QObject::disconnect(counting);
        QVERIFY(comms.IsConnected());
        context.Disconnect(true);
    }

    void aWrongPasswordOpensTheLoginDialog() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        SaveSettings(server, "ann", "wrong");
        CConnectionContext context(CZQString("Eclipse"), false);
        // Starts at a value that is not success, so the 0 expected below can come only from
        // Connect. The tests that expect a failure start at 0 for the same reason.
        uint8_t status = 255;
        // Three logins take place: the saved "wrong" fails and opens the first dialog, "still
        // wrong" fails and opens the second, and "pw" succeeds. The steps are used in this order,
        // one for each dialog.
        Driver driver({LogInWith("ann", "still wrong"), LogInWith("ann", "pw")});
        // Connect does not return while a dialog is open, so it has to run inside the driver,
        // which works the dialogs and returns the message texts shown meanwhile.
        const QStringList messages = driver.Run([&]() { status = context.Connect(nullptr, true, false); });
        QVERIFY(driver.Done());
        QCOMPARE(int(status), 0);
        const QString invalid = QStringLiteral(
            "The username or password you entered is not valid. Please enter a valid username and password.");
        // Told before the first dialog (a user name was saved) and after the
        // second wrong password.
        QCOMPARE(messages, QStringList({invalid, invalid}));
        QVERIFY(context.Comms()->IsConnected());
        QVERIFY(context.GetDelayedDisconnectTimer());
        QVERIFY(context.GetLastErrorMessage().IsEmpty());
        // Not remembered: only the two choices are written.
        QCOMPARE(Setting("SaveLogonSettings"), QString("false"));
        QCOMPARE(Setting("UseSessionLogin"), QString("false"));
        // With neither choice made, the login is not held in memory for other contexts either.
        QVERIFY(!g_sessionLoginConfig.IsSet());
        context.Disconnect(true);
    }

    void rememberedLoginIsSaved() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        SaveSettings(server);
        CConnectionContext context(CZQString("Xcode"), false);
        context.SetProjectName("Calc");
        Driver driver({LogInWith("ann", "pw", "m_radioAlways")});
        uint8_t status = 255;
        const QStringList messages = driver.Run([&]() { status = context.Connect(nullptr, true, false); });
        QCOMPARE(int(status), 0);
        // No user name yet: the first dialog comes without a message.
        QCOMPARE(messages, QStringList());
        QCOMPARE(Setting("SaveLogonSettings"), QString("true"));
        QCOMPARE(Setting("Username"), QString("ann"));
        QCOMPARE(Setting("ServerPort"), QString::number(server.port()));
        // The password is read in two ways: through the settings class it comes back as "pw",
        // while the raw stored text must differ from it. A comparison with Setting("Password")
        // alone could not show that the value can be recovered.
        CZQString password;
        CMOXClientDoc::GetSavedConnectionConfig(nullptr, nullptr, nullptr, nullptr, &password, nullptr, nullptr,
                                                nullptr, false);
        QCOMPARE(Q(password), QString("pw"));
        QVERIFY(Setting("Password") != QString("pw"));
        context.Disconnect(true);
    }

    void cancelGives76AndForgetsTheChoices() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        // The session choice is preset to true, so that the test can see the dialog take it over
        // and the cancel set it back to false.
        SaveSettings(server, "ann", "wrong", "UseSessionLogin:true\n");
        CConnectionContext context(CZQString("Microsoft Visual C++"), false);
        // Both a path and a project name are given, with different results, to show that the path
        // wins for this host. The trailing slash is skipped: "/home/ann/projects/Calc/" gives
        // "Calc", not an empty name.
        context.SetLocalProjPath("/home/ann/projects/Calc/");
        context.SetProjectName("Ignored");
        QString label, title;
        bool sessionPreset = false;
        Driver driver({On<CZazoLoginDlg>([&](CZazoLoginDlg& dialog) {
            // The step only collects values, and the checks follow after Run. A failing check in
            // here would return from the lambda before the cancel click and leave the dialog open.
            // A missing label gives an empty text, which the later comparison reports.
            label = dialog.m_labelProject ? dialog.m_labelProject->text() : QString();
            title = dialog.windowTitle();
            sessionPreset = dialog.m_radioSessionOnly && dialog.m_radioSessionOnly->isChecked();
            dialog.m_buttonCancel->click();
        })});
        uint8_t status = 0;
        driver.Run([&]() { status = context.Connect(nullptr, true, false); });
        QVERIFY(driver.Done());
        QCOMPARE(int(status), 76);
        // The Microsoft hosts name the project folder's last component.
        QCOMPARE(label, QString("Logging in to the Calc project"));
        QCOMPARE(title, QString("Tavrin MOX Login - Calc"));
        QVERIFY(sessionPreset);
        QCOMPARE(Setting("SaveLogonSettings"), QString("false"));
        QCOMPARE(Setting("UseSessionLogin"), QString("false"));
        QVERIFY(!context.Comms()->IsConnected());
        // The timer is created by the first successful connect, so a context that never connected
        // has none.
        QVERIFY(!context.GetDelayedDisconnectTimer());
    }

    // A cancel after an accepted pass whose login failed writes the choices
    // of that pass; the user name and password are not saved.
    void cancelAfterAFailedPassKeepsItsChoices() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        SaveSettings(server);
        CConnectionContext context(CZQString("Xcode"), false);
        context.SetProjectName("Calc");
        // The first pass is accepted with the choice to remember and then fails at the server; the
        // second is cancelled. The choice of the first pass survives, unlike in
        // cancelGives76AndForgetsTheChoices, where no pass was accepted before the cancel.
        Driver driver({LogInWith("ann", "wrong", "m_radioAlways"),
                       On<CZazoLoginDlg>([](CZazoLoginDlg& dialog) { dialog.m_buttonCancel->click(); })});
        uint8_t status = 0;
        driver.Run([&]() { status = context.Connect(nullptr, true, false); });
        QVERIFY(driver.Done());
        QCOMPARE(int(status), 76);
        QCOMPARE(Setting("SaveLogonSettings"), QString("true"));
        QCOMPARE(Setting("UseSessionLogin"), QString("false"));
        QCOMPARE(Setting("Username"), QString("<missing>"));
        QVERIFY(!context.Comms()->IsConnected());
    }

    void aSessionLoginServesTheNextContext() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        SaveSettings(server);
        {
            // The inner scope ends the first context before the second is made, so only
            // g_sessionLoginConfig can carry the login over.
            CConnectionContext first(CZQString("KDev"), false);
            first.SetProjectName("Web");
            Driver driver({LogInWith("ann", "pw", "m_radioSessionOnly")});
            uint8_t status = 255;
            driver.Run([&]() { status = first.Connect(nullptr, true, false); });
            QCOMPARE(int(status), 0);
            first.Disconnect(true);
        }
        QCOMPARE(Setting("SaveLogonSettings"), QString("false"));
        QCOMPARE(Setting("UseSessionLogin"), QString("true"));
        QCOMPARE(Setting("Username"), QString("<missing>"));
        CZQString user, password, address;
        long port = 0;
        // Null skips a value the caller does not want. The address and port are kept along with
        // the login.
        QVERIFY(g_sessionLoginConfig.GetConnectionConfig(nullptr, nullptr, &user, &password, &address, &port, nullptr));
        QCOMPARE(Q(user), QString("ann"));
        QCOMPARE(Q(password), QString("pw"));
        QCOMPARE(port, long(server.port()));
        // A second context of the process logs in without a dialog.
        CConnectionContext second(CZQString("KDev"), false);
        // The driver has no steps, and prompting is allowed in the call below. That no dialog is
        // needed is thus due to the session login and not to a forbidden prompt.
        Driver none({});
        uint8_t status = 255;
        const QStringList messages = none.Run([&]() { status = second.Connect(nullptr, true, false); });
        QCOMPARE(int(status), 0);
        QCOMPARE(messages, QStringList());
        QCOMPARE(Q(second.Comms()->GetUserName()), QString("ann"));
        second.Disconnect(true);
        // A new process has no session login: the next context must log in.
        g_sessionLoginConfig.Reset();
        CConnectionContext third(CZQString("KDev"), false);
        // Prompting is off, because nothing here would answer a dialog. With the session login
        // gone and no user name saved, the connect has to fail.
        QVERIFY(third.Connect(nullptr, false, false) != 0);
    }

    void withoutPromptTheFailureTextStaysForTheHost() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        SaveSettings(server, "ann", "wrong");
        {
            // The issue tracker is never prompted, even when asked to be.
            CConnectionContext context{CZQString("Corvane BrindelPro5"), false};
            Driver driver({});
            uint8_t status = 0;
            const QStringList messages = driver.Run([&]() { status = context.Connect(nullptr, true, false); });
            // Either code counts as the refused login; the test does not depend on which of the
            // two is returned.
            QVERIFY(status == 3 || status == 4);
            QCOMPARE(messages, QStringList());
            QVERIFY(!context.GetLastErrorMessage().IsEmpty());
            // The context and its comms object report the same text after a failed login, and
            // ClearLastErrorMessages has to empty both. Clearing only the context's own text would
            // leave the old one readable through Comms().
            QCOMPARE(Q(context.GetLastErrorMessage()), Q(context.Comms()->GetLastErrorMessage()));
            QCOMPARE(Q(context.GetLastServerErrorMessage()), Q(context.Comms()->GetLastErrorMessage()));
            context.ClearLastErrorMessages();
            QVERIFY(context.GetLastErrorMessage().IsEmpty());
            QVERIFY(context.GetLastServerErrorMessage().IsEmpty());
            QVERIFY(context.Comms()->GetLastErrorMessage().IsEmpty());
        }
        // The second constructor argument makes the context silent. The error text must still be
        // kept, as it is the host's only way to learn the reason.
        CConnectionContext quiet(CZQString("Eclipse"), true);
        QVERIFY(quiet.OperatingSilently());
        const uint8_t status = quiet.Connect(nullptr, false, false);
        QVERIFY(status == 3 || status == 4);
        QVERIFY(!quiet.GetLastErrorMessage().IsEmpty());
    }

    void theParametersFormNeverPrompts() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        // The settings are emptied, so this form of Connect can work only with its arguments.
        QVERIFY(tmoxqtest::WriteClientSettings(""));
        CConnectionContext context(CZQString("CMIS"), false);
        Driver driver({});
        uint8_t status = 255;
        driver.Run([&]() {
            status = context.Connect(CZQString("127.0.0.1"), server.port(), CZQString(), CZQString("ann"),
                                     CZQString("wrong"));
        });
        QVERIFY(status == 3 || status == 4);
        QVERIFY(!context.GetDelayedDisconnectTimer());
        // The address and user stay: a second call keeps them (its user is
        // not taken while one is held).
        context.Comms()->SetPassword(CZQString("pw"));
        // Success shows that the values already held are used: neither "elsewhere" with port 1 nor
        // the password "x" would have reached this server and logged in. Only the password set
        // directly on the comms object changed since the failed call.
        QCOMPARE(int(context.Connect(CZQString("elsewhere"), 1, CZQString(), CZQString("bob"), CZQString("x"))), 0);
        QCOMPARE(Q(context.Comms()->GetUserName()), QString("ann"));
        QVERIFY(context.GetDelayedDisconnectTimer());
        // Empty arguments are enough once the connection is open; the call just adds a use, which
        // makes the count 2.
        QCOMPARE(int(context.Connect(CZQString(), 0, CZQString(), CZQString(), CZQString())), 0);
        QCOMPARE(context.Comms()->GetUseCount(), 2);
        context.Disconnect(true);
    }

    void textOutputReachesTheHost() {
        TraceOn();
        QTemporaryDir folder;
        const QString before = QDir::currentPath();
        // The trace file is created in the current directory, so the test moves into a temporary
        // folder. The old directory is restored at the end, before the folder object is destroyed
        // and removes it.
        QDir::setCurrent(folder.path());
        gTextOut.clear();
        CConnectionContext context(CZQString("Eclipse"), false);
        // Without a callback the result is -2, which differs from both the callback's 17 and the 0
        // of a host that gets nothing.
        QCOMPARE(context.WriteToTextOut(CZQString("none yet"), kZazoTextError), -2L);
        context.SetTextOutFunction(&RecordText);
        // The host gets its text in the local 8-bit encoding: "\xC3\xA9" is
        // one byte in Latin-1, two in UTF-8; the trace keeps UTF-8.
        const uint8_t status = 45;
        {
            zazotest::Latin1Locale latin1;
            QVERIFY(latin1.Made());
            QCOMPARE(context.WriteToTextOut(CZQString("\xC3\xA9t\xC3\xA9.txt"), kZazoTextInformation, &status), 17L);
        }
        // setlocale returns a pointer to storage that a later call may overwrite, so the name is
        // copied before the locale is changed.
        const std::string locale = std::setlocale(LC_CTYPE, nullptr);
        QVERIFY(std::setlocale(LC_CTYPE, "C.UTF-8"));
        QCOMPARE(context.WriteToTextOut(CZQString("\xC3\xA9t\xC3\xA9.txt"), kZazoTextWarning), 17L);
        QCOMPARE(context.WriteToTextOut(CZQString("New Version=2"), kZazoTextInformation), 17L);
        std::setlocale(LC_CTYPE, locale.c_str());
        // The same text arrives as 7 bytes under Latin-1 (e974e92e747874) and as 9 under UTF-8
        // (c3a974c3a92e747874). The digit in front is the kind: 1 for information, 2 for a
        // warning.
        QCOMPARE(gTextOut, QStringList({"1:" + QByteArray("\xE9t\xE9.txt").toHex(),
                                        "2:" + QByteArray("\xC3\xA9t\xC3\xA9.txt").toHex(),
                                        "1:" + QByteArray("New Version=2").toHex()}));
        QFile trace(QStringLiteral("VReclipse_tr.log"));
        QVERIFY(trace.open(QIODevice::ReadOnly));
        // Only the first of the three calls passed a status, and its line must still be the last
        // one. The two later calls without a status therefore added nothing after it.
        QVERIFY(trace.readAll().endsWith("Reported Error: \xC3\xA9t\xC3\xA9.txt; CmdStatus=45.\n"));
        // The web editor's warnings and errors wait as its last error.
        CConnectionContext web(CZQString("Dreamweaver 4.0 [en]"), false);
        // This host has no callback either, so both calls return -2; the kind decides whether the
        // text is kept. Information is dropped, while the warning becomes the last error.
        QCOMPARE(web.WriteToTextOut(CZQString("info"), kZazoTextInformation), -2L);
        QVERIFY(web.GetLastErrorMessage().IsEmpty());
        QCOMPARE(web.WriteToTextOut(CZQString("careful"), kZazoTextWarning), -2L);
        QCOMPARE(Q(web.GetLastErrorMessage()), QString("careful"));
        // CodeWarrior gets nothing, not even a trace line.
        CConnectionContext cw(CZQString("MCW"), false);
        cw.SetTextOutFunction(&RecordText);
        // A callback is set and a status is given, yet the result is 0 and gTextOut stays at the
        // three entries from before.
        QCOMPARE(cw.WriteToTextOut(CZQString("x"), kZazoTextError, &status), 0L);
        QCOMPARE(gTextOut.size(), 3);
        QVERIFY(!QFile::exists(QStringLiteral("VRcw_tr.log")));
        QDir::setCurrent(before);
    }

    void accessors() {
        CConnectionContext context(CZQString("Eclipse"), false);
        QCOMPARE(Q(context.GetCallerApp()), QString("Eclipse"));
        QVERIFY(!context.OperatingSilently());
        context.DoesIDESupportCancel(true);
        QVERIFY(context.GetIDESupportsCancel());
        // The overload for a plain C string takes its bytes as UTF-8, so the two-byte sequences
        // come back as single characters.
        context.SetProjectName("\xC3\xA9t\xC3\xA9");
        QCOMPARE(Q(context.GetProjectName()), QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
        context.SetProjectName(CZQString("P"));
        QCOMPARE(Q(context.GetProjectName()), QString("P"));
        context.SetLocalProjPath("/tmp/p");
        QCOMPARE(Q(context.GetLocalProjPath()), QString("/tmp/p"));
        context.SetExtProjectData("opaque;data");
        QCOMPARE(Q(context.GetExtProjectData()), QString("opaque;data"));
        context.SetLastErrorMessage("mine");
        context.Comms()->SetLastErrorMessage(CZQString("server's"));
        QCOMPARE(Q(context.Comms()->GetLastErrorMessage()), QString("server's"));
        // A failed result is stored first, so that the clearing below has something to reset:
        // afterwards it must read as Ok with an empty text.
        context.SetLastReported(CMOXResult::Of(16, CZQString("refused")));
        context.ClearLastErrorMessages();
        QVERIFY(context.GetLastErrorMessage().IsEmpty() && context.Comms()->GetLastErrorMessage().IsEmpty());
        QVERIFY(context.GetLastReported().Ok() && context.GetLastReported().text.IsEmpty());
        CZQStringList files;
        files.AddStringToList("a.c");
        files.AddStringToList("b.c");
        context.SetFileStatusesToUpdate(files);
        QCOMPARE(context.GetFileStatusesToUpdate().GetCount(), 2u);
        // Setting a list replaces the old one and does not add to it, so an empty list brings the
        // count from 2 to 0. The list is then filled again to give ClearFileStatusesToUpdate
        // something to remove.
        context.SetFileStatusesToUpdate(CZQStringList());
        QCOMPARE(context.GetFileStatusesToUpdate().GetCount(), 0u);
        context.SetFileStatusesToUpdate(files);
        context.ClearFileStatusesToUpdate();
        QCOMPARE(context.GetFileStatusesToUpdate().GetCount(), 0u);
        files.EmptyListAndDeleteContents();
        // The pop-list callbacks.
        QCOMPARE(context.WriteToPopList(CConnectionContext::PopListFunction(nullptr), nullptr, "p", 1, 1), 0L);
        // A lambda without captures converts to a function pointer, and the result travels through
        // the data pointer instead.
        auto pop = [](void* data, bool include, long status, const char* path) -> long {
            *static_cast<QString*>(data) = QString("%1 %2 %3").arg(include).arg(status).arg(path);
            return 5;
        };
        QString seen;
        // The callback takes the include flag before the status and the path, unlike the order
        // here. The 2 arrives as a bool and prints as 1, and 0x800 prints as 2048, hence "1 2048
        // a.c".
        QCOMPARE(context.WriteToPopList(pop, &seen, "a.c", 0x800, 2), 5L);
        QCOMPARE(seen, QString("1 2048 a.c"));
        auto pair = [](void* data, const char* a, const char* b) -> long {
            *static_cast<QString*>(data) = QString(a) + "|" + b;
            return 6;
        };
        QCOMPARE(context.WriteToPopList(pair, &seen, "12", "Fix"), 6L);
        QCOMPARE(seen, QString("12|Fix"));
        // Single sign-on and external authentication: the session login,
        // else the saved settings.
        QVERIFY(tmoxqtest::WriteClientSettings("UseSSO:true\nUseExAuth:false\n"));
        QVERIFY(context.GetIsSSO());
        QVERIFY(!context.GetIsExAuth());
        const bool off = false, on = true;
        // Both flags are the reverse of those in the settings file, so the changed answers can
        // come only from the session login. It is consulted at each call, since the context
        // already existed when it was set.
        g_sessionLoginConfig.SetConnectionConfig(&off, &on, nullptr, nullptr, nullptr, nullptr, nullptr);
        QVERIFY(!context.GetIsSSO());
        QVERIFY(context.GetIsExAuth());
    }

private:
    // Declared outside the slots section, so QtTest does not run it as a test of its own.
    static void TraceOn() { QVERIFY(tmoxqtest::WriteClientSettings("SCC Trace:1\n")); }
};

TMOX_QTEST_CLASS(CConnectionContextTest)
#include "CConnectionContext_test.moc"
