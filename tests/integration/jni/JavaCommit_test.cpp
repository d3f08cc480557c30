// A Java development environment's commit window through TMOXNativeInterface:
// a plain Java program (host/TMOXJavaCommitHost.java) commits change sets and
// asks for check-in options under the VM's JNI checks, against the devserver,
// with Qt offscreen and the library's dialogs answered by the dialog driver
// from a script of each case. The Java side checks the results and the
// server's answer for the files; this side prepares the server and reads
// the requests the server saw.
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

struct CommitRun {
    QTemporaryDir work;
    tmoxtest::DevServer server;

    QString Folder() const { return work.path() + "/demo"; }
    QString Record() const { return work.path() + "/requests.txt"; }
    QString Script() const { return work.path() + "/dialogs.script"; }

    bool Start(const QStringList& lines, const QString& script) {
        std::vector<std::string> args = {
            "--user", "ann:pw", "--fault", "record=" + Record().toStdString(), "--line", "mainline Demo", "--line",
            "repo Demo/src", "--line", "file Demo/src/a.txt text 1 0 one\\n", "--line",
            "file Demo/src/b.txt text 1 0 two\\n", "--line",
            "workdiron " + QSysInfo::machineHostName().toStdString() + " ann Demo Demo/src " + Folder().toStdString()};
        // "fault:" entries are fault switches, the others seed lines.
        for (const QString& line : lines)
            args.insert(args.end(), {line.startsWith("fault:") ? "--fault" : "--line",
                                     line.mid(line.startsWith("fault:") ? 6 : 0).toStdString()});
        if (!server.Start(args)) {
            qWarning("%s", server.error().c_str());
            return false;
        }
        zazotest::SaveLogin(server, "ann", "pw");
        if (QTest::currentTestFailed()) return false;
        QDir().mkpath(Folder() + "/gone");
        QFile file(Script());
        if (!file.open(QIODevice::WriteOnly) || file.write(script.toUtf8()) != script.toUtf8().size()) return false;
        file.close();
        // A folder of a repository the server does not hold.
        return zazotest::MakeWorkingDirectory(Folder(), "Demo", "Demo/src") &&
               zazotest::MakeWorkingDirectory(Folder() + "/gone", "Demo", "Demo/gone");
    }

    tmoxtest::ProgramResult Run(const QString& scenario) {
        std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "TMOX_DIALOG_SCRIPT=" + Script().toStdString(),
                                        "TMOX_DIALOG_MESSAGES=" + (work.path() + "/messages.txt").toStdString()};
        const std::string preload = TMOX_JAVA_HOST_PRELOAD;
        if (!preload.empty()) {
            env.push_back("LD_PRELOAD=" + preload);
            qputenv("ASAN_OPTIONS", "detect_leaks=0:handle_segv=0:allow_user_segv_handler=1");
        }
        return tmoxtest::RunProgram(TMOX_JAVA_EXECUTABLE,
                                    {"-Xcheck:jni", "-cp", TMOX_JAVA_HOST_CLASSPATH, "TMOXJavaCommitHost",
                                     scenario.toStdString(), TMOX_SCCI_LIBRARY, TMOX_DRIVER_STARTER,
                                     Folder().toStdString(), "IntelliJ IDEA"},
                                    std::string(), env);
    }

    // The request types the server read, in order (bundle members too).
    QList<int> RequestTypes() const {
        QList<int> types;
        QFile file(Record());
        if (!file.open(QIODevice::ReadOnly)) return types;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty()) types << line.left(line.indexOf(' ')).toInt();
        return types;
    }
};

bool Passed(const tmoxtest::ProgramResult& run) {
    // The dialog driver's own failures (a dialog left waiting under a
    // progress dialog) are the test's.
    const bool driverFailed = run.err.find("modal driver:") != std::string::npos;
    const bool jniWarnings = run.out.find("WARNING in native method") != std::string::npos ||
                             run.err.find("WARNING in native method") != std::string::npos ||
                             run.out.find("FATAL ERROR in native method") != std::string::npos;
    if (run.exitCode != 0 || run.out.find("DONE") == std::string::npos || jniWarnings || driverFailed) {
        qWarning("exit %d\n--- out\n%s\n--- err\n%s", run.exitCode, run.out.c_str(), run.err.c_str());
        return false;
    }
    return true;
}

using Counts = QMap<int, int>;

const char* const kPickDefect = "CMOXBrindelBrowser\tselect m_treewidgetDefects=10\taccept\n";
const char* const kDefectSeed = "trackeritem dfct 201 10 0 ann.tracker - Crash on save|10|High";

}  // namespace

class JavaCommitTest : public QObject {
    Q_OBJECT
private slots:
    void commits_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QStringList>("seed");
        QTest::addColumn<QString>("script");
        // Request types the server must have read, at least so many times,
        // and ones it must not have read.
        QTest::addColumn<Counts>("seen");
        QTest::addColumn<QList<int>>("unseen");
        // 1556 add, 1577 check-in, 1670 the tracker links of the session's
        // adds and check-ins carried out, 1557 a file listing (one when the
        // project opens), 1652 the changelists listed, 1570 a repository
        // made.
        QTest::newRow("adds and a check-in")
            << "commit" << QStringList() << QString() << Counts{{1556, 2}, {1577, 1}, {1570, 1}}
            << QList<int>{1670, 1652};
        QTest::newRow("linked to a defect")
            << "link" << QStringList{"serveroption tracker", kDefectSeed}
            << QString::fromLatin1(kPickDefect) + "CMOXAttachToBrindelDlg\taccept\n"
            << Counts{{1556, 1}, {1577, 1}, {1670, 2}} << QList<int>();
        QTest::newRow("Cancel Check In")
            << "cancel" << QStringList{"serveroption tracker", kDefectSeed}
            << QString::fromLatin1(kPickDefect) + "CMOXAttachToBrindelDlg\tclick Cancel Check In\n"
            << Counts{{1638, 1}} << QList<int>{1556, 1577, 1670};
        QTest::newRow("a refused file")
            << "refused" << QStringList{"fault:member-error-type=1577:1"} << "CMOXChangelistsDlg\treject\n"
            << Counts{{1556, 1}, {1577, 2}} << QList<int>{1652};
        // An add refused as a file that exists, answered Skip: alone (no
        // progress dialog), or the second of two (in one bundle).
        QTest::newRow("a refused add")
            << "refusedSoleAdd" << QStringList{"fault:error-type=1556", "fault:error-status=57"}
            << "QMessageBox\tclick Skip\n" << Counts{{1556, 1}} << QList<int>{1577};
        QTest::newRow("a refused second add")
            << "refusedAdd" << QStringList{"fault:member-error-type=1556:1", "fault:error-status=57"}
            << "QMessageBox\tclick Skip\n" << Counts{{1556, 2}} << QList<int>{1577};
        QTest::newRow("another user's file")
            << "skipped" << QStringList{"checkout bob Demo Demo/src/b.txt exclusive /elsewhere"} << QString()
            << Counts{{1577, 1}} << QList<int>{1556};
        QTest::newRow("pending changelists")
            << "changelists" << QStringList() << "CMOXChangelistsDlg\treject\n" << Counts{{1556, 1}, {1652, 1}}
            << QList<int>{1577};
        QTest::newRow("advanced check-in")
            << "advanced" << QStringList() << "CZazoCheckInDlg\taccept\nCZazoCheckInDlg\treject\n"
            << Counts{{1557, 3}} << QList<int>{1556, 1577};
    }
    void commits() {
        QFETCH(QString, scenario);
        QFETCH(QStringList, seed);
        QFETCH(QString, script);
        QFETCH(Counts, seen);
        QFETCH(QList<int>, unseen);
        CommitRun run;
        QVERIFY(run.work.isValid());
        QVERIFY(run.Start(seed, script));
        QVERIFY(Passed(run.Run(scenario)));
        const QList<int> types = run.RequestTypes();
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            QVERIFY2(types.count(it.key()) >= it.value(), qPrintable(QString::number(it.key())));
        for (int type : unseen) QVERIFY2(!types.contains(type), qPrintable(QString::number(type)));
    }
};

TMOX_QTEST_CLASS(JavaCommitTest)
#include "JavaCommit_test.moc"
