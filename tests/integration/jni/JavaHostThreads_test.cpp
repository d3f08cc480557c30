// The thread of each call a Java development environment makes, by host.
// The hosted Qt application, the connection context with its timers and
// every dialog live on the library's own bridge thread; a Java host never
// calls from that thread. So for every host, the Swing ones and the others
// alike, the work of each call (initialisation included) is done there while
// the Java caller waits, and the listener of a transfer hears every text
// there before the caller's call returns. The stand-in Java host makes the
// calls from its main thread and from a second Java thread; a probe in its
// dialog closer library notes the thread of every Qt event a widget or the
// connection context receives (host/ThreadProbe.cpp).
#include <QtTest>

#include <QStringList>

#include "support/qt/QtTestMain.h"
#include "tests/integration/jni/JavaHostRun.h"

using namespace javahost;

namespace {

// The lines the host prints for the calls and transfers of the scenario.
QStringList ThreadLines(const std::string& out) {
    QStringList lines;
    for (const QString& line : QString::fromStdString(out).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("CALL")) || line.startsWith(QLatin1String("CALLBACKS"))) lines << line;
    return lines;
}

}  // namespace

class JavaHostThreadsTest : public QObject {
    Q_OBJECT
private slots:
    void callsAndCallbacksByHost_data() {
        QTest::addColumn<QString>("host");
        for (const char* host : {"Eclipse", "eclipse-3.7", "WebSphere Studio", "IntelliJ IDEA", "PhpStorm",
                                 "Netbeans", "Oracle JDeveloper", "Some Java IDE"})
            QTest::newRow(host) << QString::fromLatin1(host);
    }
    void callsAndCallbacksByHost() {
        QFETCH(QString, host);
        JavaRun run;
        QVERIFY(run.Start());
        const tmoxtest::ProgramResult result = run.Run("threads", host.toUtf8().constData());
        QVERIFY(Passed(result));
        const QStringList expected = {
            "CALL initialise: application",
            "CALL connect: application",
            "CALL open project: application",
            "CALL get: application",
            "CALL get with its dialog: application",
            "CALL check out: application",
            "CALL undo check-out: application",
            "CALL file status: application",
            "CALL file source: application",
            "CALLBACKS post project: application, caller waiting",
            "CALLBACKS post project from the main thread: application, caller waiting",
        };
        const QStringList lines = ThreadLines(result.out);
        if (lines != expected) qWarning("%s", result.out.c_str());
        QCOMPARE(lines, expected);
        // Qt's own complaints of an object used off its thread.
        for (const char* complaint : {"Cannot create children for a parent that is in a different thread",
                                      "Timers cannot be started from another thread",
                                      "Widgets must be created in the GUI thread"})
            QVERIFY2(result.err.find(complaint) == std::string::npos && result.out.find(complaint) == std::string::npos,
                     complaint);
    }
};

TMOX_QTEST_CLASS(JavaHostThreadsTest)
#include "JavaHostThreads_test.moc"
