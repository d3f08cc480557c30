// The views a Java development environment reads of a file (its working
// directory, one version's bytes, its server record, its history, its
// annotation) when the server is gone: each native answers the failed
// connect (the login dialog, closed by the user) and hands back nothing of
// the file. Also a version too large for the host's own memory.
#include <QtTest>

#include <QStringList>

#include "support/qt/QtTestMain.h"
#include "tests/integration/jni/JavaHostRun.h"

using namespace javahost;

class JavaHostOfflineTest : public QObject {
    Q_OBJECT
private slots:
    void viewsWithoutTheServer_data() {
        QTest::addColumn<QString>("host");
        QTest::newRow("IntelliJ IDEA") << "IntelliJ IDEA";
        QTest::newRow("Eclipse") << "Eclipse";
    }
    void viewsWithoutTheServer() {
        QFETCH(QString, host);
        JavaRun run;
        QVERIFY(run.Start());
        run.server.Stop();
        const tmoxtest::ProgramResult result = run.Run("offline-views", host.toUtf8().constData());
        QVERIFY(Passed(result));
        QStringList lines;
        for (const QString& line : QString::fromStdString(result.out).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("OFFLINE "))) lines << line.mid(8);
        // The login dialog each connect shows after the failure, closed: cancelled.
        const QStringList expected = {
            "working directory status 76 success false null known false null",
            "file source status 76 success false null bytes 0",
            "file properties status 76 success false null null",
            "revision history status 76 success false null events 0",
            "annotate status 76 success false null blocks 0",
        };
        if (lines != expected) qWarning("%s", result.out.c_str());
        QCOMPARE(lines, expected);
        QCOMPARE(QString::fromStdString(result.out).count(QStringLiteral("DIALOG Tavrin MOX Login")), 5);
    }

    // A version's bytes the host's memory cannot take (a Java heap smaller
    // than the file): a failure naming the file, not an empty file.
    void sourceTooLargeForTheHost() {
        JavaRun run;
        QVERIFY(run.Start({"big Demo/src big.bin 25165824"}));
        const tmoxtest::ProgramResult result = run.Run("big-source", "IntelliJ IDEA", {"-Xmx16m"});
        QVERIFY(Passed(result));
        const std::string line = "BIG status 16 success false [The file is too large for the host to read: " +
                                 run.Folder().toStdString() + "/big.bin] bytes 0";
        QVERIFY2(result.out.find(line) != std::string::npos, result.out.c_str());
    }
};

TMOX_QTEST_CLASS(JavaHostOfflineTest)
#include "JavaHostOffline_test.moc"
