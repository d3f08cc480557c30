// The natives of TMOXNativeInterface as a Java development environment
// calls them: a plain Java program (host/TMOXJavaHost.java) loads the
// integration library by path and drives it under the VM's JNI checks,
// against the devserver, with Qt offscreen. Every dialog the library shows
// there is closed as the user's Escape would (host/DialogCloser.cpp). The
// Java side checks each result and the server's answer for the files; this
// side prepares the server, the saved login and the working directory, and
// reads the local files afterwards.
#include <QtTest>
#include <fstream>

#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"
#include "tests/integration/jni/JavaHostRun.h"

using namespace javahost;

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

    // Natives whose operations the server refuses with texts of their own
    // (a get, an undo check-out): each result tells its own call's text,
    // and a later call that succeeds tells no stale failure; the refused
    // file's copy stays as it was.
    void refusalsReportTheirOwnText_data() {
        QTest::addColumn<QString>("host");
        QTest::newRow("IntelliJ IDEA") << "IntelliJ IDEA";
        QTest::newRow("Eclipse") << "Eclipse";
    }
    void refusalsReportTheirOwnText() {
        QFETCH(QString, host);
        JavaRun run;
        QVERIFY(run.Start({"refuse 1558 Demo/src/a.txt Archived offline.",
                           "refuse 1578 Demo/src/b.txt The build holds it."}));
        QFile mine(run.Folder() + "/a.txt");
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.write("the user's own a\n");
        mine.close();
        QVERIFY(Passed(run.Run("refusals", host.toUtf8().constData())));
        QCOMPARE(Contents(run.Folder() + "/a.txt"), QByteArray("the user's own a\n"));
        QCOMPARE(Contents(run.Folder() + "/b.txt"), QByteArray("two\n"));
    }

    // The commit's trace line: the call's success, and the status of the
    // file-status fetch that ends it. The add of a file the server holds
    // fails the commit (76); the fetch after it succeeds.
    void commitTraceLine() {
        JavaRun run;
        QVERIFY(run.Start());
        {
            std::ofstream settings(tmoxqtest::ClientSettingsPath(), std::ios::app);
            settings << "SCC Trace:1\n";
        }
        run.workingDirectory = run.work.path().toStdString();
        const tmoxtest::ProgramResult result = run.Run("traced-commit");
        QVERIFY(Passed(result));
        const QString out = QString::fromStdString(result.out);
        const int at = out.indexOf(QStringLiteral("COMMIT "));
        QVERIFY2(at >= 0, qPrintable(out));
        const QString commit = out.mid(at, out.indexOf(QLatin1Char('\n'), at) - at);
        QFile trace(run.work.path() + "/VRidea_tr.log");
        QVERIFY(trace.open(QIODevice::ReadOnly));
        QString line;
        for (const QString& each : QString::fromUtf8(trace.readAll()).split(QLatin1Char('\n')))
            if (each.contains(QStringLiteral("call to jniZazoCheckin "))) line = each;
        QVERIFY2(commit.startsWith(QStringLiteral("COMMIT status 76 success false")), qPrintable(commit));
        QVERIFY2(line.endsWith(QStringLiteral(" -  Unable to process call to jniZazoCheckin (CmdStatus=0, "
                                              "AppError=0), from application IntelliJ IDEA.")),
                 qPrintable(line));
    }

    // An exception inside a native is traced, except in the project
    // transfers, which trace only a result (both calls answer 255).
    void exceptionTraceLines() {
        JavaRun run;
        QVERIFY(run.Start());
        {
            std::ofstream settings(tmoxqtest::ClientSettingsPath(), std::ios::app);
            settings << "SCC Trace:1\n";
        }
        run.workingDirectory = run.work.path().toStdString();
        QVERIFY(Passed(run.Run("traced-exceptions")));
        QFile trace(run.work.path() + "/VRidea_tr.log");
        QVERIFY(trace.open(QIODevice::ReadOnly));
        const QString lines = QString::fromUtf8(trace.readAll());
        QVERIFY2(lines.contains(QStringLiteral("Call to jniZazoFetchFileStatus threw an exception.")),
                 qPrintable(lines));
        QVERIFY2(!lines.contains(QStringLiteral("Call to jniZazoPostProject threw an exception.")),
                 qPrintable(lines));
    }

    // The server is gone before the commit adds its two new files: the
    // commit fails with the connect's status and leaves them in place.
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
