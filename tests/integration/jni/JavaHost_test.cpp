// The natives of TMOXNativeInterface as a Java development environment
// calls them: a plain Java program (host/TMOXJavaHost.java) loads the
// integration library by path and drives it under the VM's JNI checks,
// against the devserver, with Qt offscreen. Every dialog the library shows
// there is closed as the user's Escape would (host/DialogCloser.cpp). The
// Java side checks each result and the server's answer for the files; this
// side prepares the server, the saved login and the working directory, and
// reads the local files afterwards.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/qt/QtTestMain.h"
#include "tests/integration/support/ZazoOperationsSupport.h"

namespace {

struct JavaRun {
    QTemporaryDir work;
    tmoxtest::DevServer server;

    QString Folder() const { return work.path() + "/demo"; }

    bool Start() {
        const std::vector<std::string> args = {
            "--user", "ann:pw", "--line", "mainline Demo", "--line", "repo Demo/src", "--line",
            "file Demo/src/a.txt text 1 0 one\\n", "--line", "file Demo/src/b.txt text 1 0 two\\n", "--line",
            "workdiron " + QSysInfo::machineHostName().toStdString() + " ann Demo Demo/src " + Folder().toStdString()};
        if (!server.Start(args)) {
            qWarning("%s", server.error().c_str());
            return false;
        }
        zazotest::SaveLogin(server, "ann", "pw");
        if (QTest::currentTestFailed()) return false;
        QDir().mkpath(Folder());
        return zazotest::MakeWorkingDirectory(Folder(), "Demo", "Demo/src");
    }

    // Runs the Java host on a scenario; true when it ran every check.
    tmoxtest::ProgramResult Run(const char* scenario, const char* host = "IntelliJ IDEA") {
        std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen"};
        const std::string preload = TMOX_JAVA_HOST_PRELOAD;
        if (!preload.empty()) {
            env.push_back("LD_PRELOAD=" + preload);
            // The VM handles its own SIGSEGV and keeps its heap to the end;
            // the child takes these in place of this program's own.
            qputenv("ASAN_OPTIONS", "detect_leaks=0:handle_segv=0:allow_user_segv_handler=1");
        }
        return tmoxtest::RunProgram(TMOX_JAVA_EXECUTABLE,
                                    {"-Xcheck:jni", "-cp", TMOX_JAVA_HOST_CLASSPATH, "TMOXJavaHost", scenario,
                                     TMOX_SCCI_LIBRARY, TMOX_DIALOG_CLOSER, Folder().toStdString(), host},
                                    std::string(), env);
    }
};

bool Passed(const tmoxtest::ProgramResult& run) {
    const bool jniWarnings = run.out.find("WARNING in native method") != std::string::npos ||
                             run.err.find("WARNING in native method") != std::string::npos ||
                             run.out.find("FATAL ERROR in native method") != std::string::npos;
    if (run.exitCode != 0 || run.out.find("DONE") == std::string::npos || jniWarnings) {
        qWarning("exit %d\n--- out\n%s\n--- err\n%s", run.exitCode, run.out.c_str(), run.err.c_str());
        return false;
    }
    return true;
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

class JavaHostTest : public QObject {
    Q_OBJECT
private slots:
    void nativesBeforeInitialisation() {
        JavaRun run;
        QVERIFY(run.work.isValid());
        QVERIFY(Passed(run.Run("uninitialised")));
    }

    // Connect, open the project, get, check out, check in, undo, remove and
    // add files named beyond ASCII, for a Swing host (its calls move to the
    // main thread) and for an Eclipse-family one (Qt brought up per call).
    void fileCommands_data() {
        QTest::addColumn<QString>("host");
        QTest::newRow("IntelliJ IDEA") << "IntelliJ IDEA";
        QTest::newRow("Netbeans") << "Netbeans";
        QTest::newRow("Eclipse") << "Eclipse";
    }
    void fileCommands() {
        QFETCH(QString, host);
        JavaRun run;
        QVERIFY(run.Start());
        const tmoxtest::ProgramResult result = run.Run("commands", host.toUtf8().constData());
        QVERIFY(Passed(result));
        // The host check-in dialog, from the check-in and from the advanced check-in.
        QCOMPARE(QString::fromStdString(result.out).count(QStringLiteral("DIALOG Check In")), 2);
        QCOMPARE(QString::fromStdString(result.out).count(QStringLiteral("DIALOG Create Repository Comment")), 1);
        // The repository browser of an import, closed without a choice.
        QCOMPARE(QString::fromStdString(result.out).count(QStringLiteral("DIALOG Tavrin MOX Repository Browser: 'Demo' project")), 1);
        // The renamed server file, fetched under its new name.
        QCOMPARE(Contents(run.Folder() + QStringLiteral("/renamed \u00e9.txt")), QByteArray("edited\n"));
        QCOMPARE(Contents(run.Folder() + QStringLiteral("/clef \U0001D11E.txt")), QByteArray("text 2\n"));
    }

    // The server is gone before the commit adds its two new files: the
    // commit fails, names both files, and leaves them in place.
    void commitWithoutTheServer() {
        JavaRun run;
        QVERIFY(run.Start());
        run.server.Stop();
        const tmoxtest::ProgramResult result = run.Run("offline-commit");
        QVERIFY(Passed(result));
        QCOMPARE(Contents(run.Folder() + "/new one.txt"), QByteArray("1\n"));
    }
};

TMOX_QTEST_CLASS(JavaHostTest)
#include "JavaHost_test.moc"
