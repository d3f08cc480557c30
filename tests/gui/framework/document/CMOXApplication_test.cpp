// The application object: the process-wide pointer, the Shift and Control
// state it sees pass, its folders, the link among the arguments, and the
// links later starts hand over through the link socket.
#include <sys/stat.h>

#include <QLineEdit>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QtTest>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "platform/qt/QtLinkEvents.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/MainWindowTest.h"
#include "support/qt/QtTestMain.h"

namespace {

// Sends bytes as one connection to the link socket.
bool SendRaw(const QByteArray& bytes) {
    QLocalSocket socket;
    // The server runs in this same process. The connection can be made before the server handles
    // it, and the bytes are read once the caller's QTRY check lets events run.
    socket.connectToServer(QtLinkEventServer::SocketPath());
    if (!socket.waitForConnected(2000)) return false;
    socket.write(bytes);
    // Sends the bytes before the connection is closed. The true below means that the connection
    // was made, not that the server accepted the text; callers look at the signal for that.
    socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    return true;
}

}  // namespace

// The tests share one application object and its process-wide settings, so a test that registers
// the link handler also unregisters it, and changed key states, paths and folder modes are put
// back before the next test.
class CMOXApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void keyStateFollowsPressesAndReleases() {
        QVERIFY(moxApp != nullptr);
        QCOMPARE(moxApp, qobject_cast<CMOXApplication*>(qApp));
        QLineEdit field;
        QVERIFY(!moxApp->IsShiftKeyHeld());
        // A press without a release, so Shift counts as held for the lines that follow. The
        // application sees the event on its way to the field.
        QTest::keyPress(&field, Qt::Key_Shift);
        QVERIFY(moxApp->IsShiftKeyHeld());
        // These clicks carry no modifier flags, yet Shift must stay held: the state follows the
        // presses and releases of the key itself, not the flags of other keys' events.
        QTest::keyClick(&field, Qt::Key_Alt);
        QTest::keyClick(&field, Qt::Key_A);
        QVERIFY(moxApp->IsShiftKeyHeld());
        QTest::keyPress(&field, Qt::Key_Control);
        QVERIFY(moxApp->IsControlKeyHeld());
        QTest::keyRelease(&field, Qt::Key_Shift);
        QVERIFY(!moxApp->IsShiftKeyHeld());
        QVERIFY(moxApp->IsControlKeyHeld());
        // Control is still down from above, so both keys are held when the reset clears them
        // without any release.
        QTest::keyPress(&field, Qt::Key_Shift);
        moxApp->ResetKeyState();
        QVERIFY(!moxApp->IsShiftKeyHeld() && !moxApp->IsControlKeyHeld());
    }

    void applicationFolderLeavesTheBundle() {
        const struct {
            const char* path;
            const char* folder;
        } rows[] = {
            {"/opt/tavrin/bin", "/opt/tavrin/bin"},
            {"/Applications/Tavrin MOX/Tavrin MOX Client.app/Contents/MacOS", "/Applications/Tavrin MOX"},
            {".app/Contents/MacOS", ".app/Contents/MacOS"},
            {"X.app/Contents", ""},
        };
        for (const auto& row : rows)
            QCOMPARE(CMOXApplication::FolderOutsideBundle(QString::fromUtf8(row.path)), QString::fromUtf8(row.folder));
    }

    void installFolderComesFromSystemSettings() {
        tmoxtest::TempDir dir;
        // Gives the path without creating the file, so the first query finds no settings and falls
        // back to the folder of the executable.
        const std::string file = dir.file("vrmox.conf");
        CMOXApplication::SetSystemSettingsPath(CZQString(file.c_str()));
        CZQString folder;
        CMOXApplication::GetInstallDirectory(folder);
        QCOMPARE(ToQString(folder), QCoreApplication::applicationDirPath());
        // The next call already sees this file, so the settings are read again and not kept from
        // the first query. The folder is returned as written, without a check that it exists.
        dir.write("vrmox.conf", "ApplicationDirectory:/no/such/folder\n");
        CMOXApplication::GetInstallDirectory(folder);
        QCOMPARE(ToQString(folder), QStringLiteral("/no/such/folder"));
        // True makes the install folder the whole list of library paths, false the executable's
        // folder; neither adds to what was there.
        CMOXApplication::SetPluginLibraryPaths(true);
        QCOMPARE(QCoreApplication::libraryPaths(), QStringList{QStringLiteral("/no/such/folder")});
        CMOXApplication::SetPluginLibraryPaths(false);
        QCOMPARE(QCoreApplication::libraryPaths(), QStringList{QCoreApplication::applicationDirPath()});
        // The path is static and would outlive the temporary folder it points into. Setting a
        // default-constructed string brings back the standard path.
        CMOXApplication::SetSystemSettingsPath(CZQString());
        QCOMPARE(ToQString(CMOXApplication::GetSystemSettingsPath()), QStringLiteral("/etc/vrmox.conf"));
    }

    void firstTmoxArgumentIsTheLink() {
        const struct {
            QStringList args;
            bool found;
            const char* link;
        } rows[] = {
            {{"client"}, false, "kept"},
            {{"client", "-x", "http://a"}, false, "kept"},
            {{"tmox://program-name-is-skipped"}, false, "kept"},
            {{"client", "TMOX://upper", "Tmox://mixed"}, false, "kept"},
            {{"client", "x", "tmox://first", "tmox://second"}, true, "tmox://first"},
        };
        for (const auto& row : rows) {
            // Filled beforehand to show that the caller's string is left alone when no link is
            // found.
            CZQString link("kept");
            QCOMPARE(CMOXApplication::FindHyperlinkArgument(row.args, link), row.found);
            QCOMPARE(ToQString(link), QString::fromUtf8(row.link));
        }
        CZQString own("kept");
        QVERIFY(!moxApp->GetHyperlinkCommandLineParameter(own));
        QCOMPARE(ToQString(own), QStringLiteral("kept"));
    }

    void handedOverLinksReachTheMainWindowSignal() {
        QVERIFY(moxApp->RegisterURLEventHandler());
        QSignalSpy spy(moxApp, &CMOXApplication::sendURLToDocWindow);
        // HandOver is the sending side, as a later start would use it, and true means that the
        // running server took the link.
        QVERIFY(QtLinkEventServer::HandOver(QStringLiteral("tmox://host:1/one"), 2000));
        QTRY_COMPARE(spy.count(), 1);
        // The items of one event arrive in order, each as it came (the main
        // window tells one that is no link of ours).
        QVERIFY(SendRaw("tmox://host:1/two\nhttp://elsewhere\nTMOX://upper\n\ntmox://host:1/three"));
        QTRY_COMPARE(spy.count(), 5);
        QStringList received;
        for (const QList<QVariant>& call : spy) received << call[0].toString();
        QCOMPARE(received, (QStringList{"tmox://host:1/one", "tmox://host:1/two", "http://elsewhere", "TMOX://upper",
                                        "tmox://host:1/three"}));
        // Called directly, the application passes on any text without looking at the scheme.
        moxApp->ApplicationCalledWithURL(QStringLiteral("anything"));
        QCOMPARE(spy.count(), 6);
        moxApp->UnregisterURLEventHandler();
        // With the handler gone nobody answers on the socket, so the hand-over reports failure and
        // the link is not lost silently.
        QVERIFY(!QtLinkEventServer::HandOver(QStringLiteral("tmox://host:1/late"), 500));
    }

    // A text without our scheme sent to the running client reaches the
    // logged-in main window (wired as the client's start wires it), which
    // warns of it.
    void aForeignTextSentToTheClientIsTold() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server), server.error().c_str());
        // The entry needs the port of the running server, so it can be saved only after the start,
        // and it has to be there before the window logs in.
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        {
            // This answerer ends with the login, so the one created below records nothing but the
            // message about the foreign text.
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow() && window.IsLoggedIn());
        }
        QVERIFY(moxApp->RegisterURLEventHandler());
        // The window is the receiving object, so the connection ends when the window is destroyed
        // at the end of the test.
        QObject::connect(moxApp, &CMOXApplication::sendURLToDocWindow, &window,
                         &CMOXDocWindow::slotactionGoToLocationWithURL);
        mainwintest::ModalAnswerer answerer;
        QVERIFY(SendRaw("http://elsewhere\n"));
        QTRY_COMPARE_WITH_TIMEOUT(answerer.messages(), QStringList{"Invalid URL format."}, 20000);
        QCOMPARE(answerer.icons(), QList<QMessageBox::Icon>{QMessageBox::Warning});
        moxApp->UnregisterURLEventHandler();
    }

    void aConnectionSendsAtMostTheLimit() {
        QVERIFY(moxApp->RegisterURLEventHandler());
        QSignalSpy spy(moxApp, &CMOXApplication::sendURLToDocWindow);
        const QByteArray head("tmox://h/");
        // The ending newline counts towards the limit: 9 bytes of head, the filling and 1 newline
        // add up to exactly kMaxLinkBytes.
        const QByteArray atLimit = head + QByteArray(QtLinkEventServer::kMaxLinkBytes - head.size() - 1, 'a') + '\n';
        QCOMPARE(atLimit.size(), QtLinkEventServer::kMaxLinkBytes);
        QVERIFY(SendRaw(atLimit));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toString().size(), atLimit.size() - 1);
        // One connection that goes past the limit loses everything it sent, including the first
        // line, which would have been accepted alone.
        QVERIFY(SendRaw(atLimit + "tmox://h/past\n"));
        // Sent afterwards as a marker. Had anything from the oversized connection been delivered,
        // it would stand at index 1 in place of this link.
        QVERIFY(SendRaw("tmox://h/after\n"));
        QTRY_COMPARE(spy.count(), 2);
        QCOMPARE(spy[1][0].toString(), QStringLiteral("tmox://h/after"));
        // The sending side refuses as well when the link itself is over the limit.
        QVERIFY(!QtLinkEventServer::HandOver(QString::fromLatin1(atLimit + "x"), 500));
        moxApp->UnregisterURLEventHandler();
    }

    void aFolderOthersCanReachIsRefused() {
        // Drops the last part of the socket's path, which leaves the folder that holds it.
        const QString folder = QtLinkEventServer::SocketPath().section(QLatin1Char('/'), 0, -2);
        const QByteArray path = QFile::encodeName(folder);
        struct stat st;
        QCOMPARE(::stat(path.constData(), &st), 0);
        QCOMPARE(static_cast<int>(st.st_mode & 0777), 0700);
        // Opens the folder to group and others for reading. That alone must make Listen refuse,
        // and the application's handler with it.
        QCOMPARE(::chmod(path.constData(), 0755), 0);
        QtLinkEventServer server;
        QVERIFY(!server.Listen());
        QVERIFY(server.ErrorText().contains(QStringLiteral("not a private folder")));
        QVERIFY(!moxApp->RegisterURLEventHandler());
        // The mode is put back before the next attempt, which also shows that a server object can
        // listen after an earlier refusal.
        QCOMPARE(::chmod(path.constData(), 0700), 0);
        QVERIFY(server.Listen());
        // A second server while one answers keeps the first.
        QtLinkEventServer second;
        // The second server must neither take over the socket nor remove it; the hand-over below
        // succeeds only if the first one still answers.
        QVERIFY(!second.Listen());
        QVERIFY(QtLinkEventServer::HandOver(QStringLiteral("tmox://still/first"), 2000));
    }
};
TMOX_QTEST_CLASS(CMOXApplicationTest)
TMOX_QTEST_APPLICATION(CMOXApplication)

#include "CMOXApplication_test.moc"
