// What every QTest program stands on: the temporary HOME of its main and the
// devserver runner.
#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include "support/DevServer.h"
#include "support/qt/QtTestMain.h"

// Checks what the shared main sets up before any test runs, namely a HOME of its own, a private
// runtime folder and a display platform that needs no screen, and then one start and stop of the
// server that other tests can use.
class QtTestSupportTest : public QObject {
    Q_OBJECT

private slots:
    void homeIsATemporaryFolder() {
        const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
        QCOMPARE(home, QString::fromLocal8Bit(tmoxqtest::TempHomePath()));
        QVERIFY(home.contains(QStringLiteral("tmox-qtest-")));
        // Creating a folder proves that HOME exists and can be written to, not just that the
        // variable is set.
        QVERIFY(QDir(home).mkpath(QStringLiteral(".corvane")));
        const QFileInfo runtime(QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")));
        QVERIFY(runtime.isDir());
        // Keeps only the read bits of group and others, which must both be clear: mode 0700 passes
        // and 0750 fails.
        QCOMPARE(runtime.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
    }

    void devServerStartsAndStops() {
        tmoxtest::DevServer server;
        // On failure the server's own error text is printed, and the test ends before the port is
        // looked at.
        QVERIFY2(server.Start({"--user", "ann:pw"}), server.error().c_str());
        QVERIFY(server.running());
        QVERIFY(server.port() != 0);
        server.Stop();
        QVERIFY(!server.running());
    }
};
TMOX_QTEST_CLASS(QtTestSupportTest)

#include "QtTestSupport_test.moc"
