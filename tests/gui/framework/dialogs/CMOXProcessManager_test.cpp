// The external process manager: programs that end (normally or by a signal)
// have their temporary files removed at the next cleanup, running ones keep
// them, a program that cannot start loses them at once, read-only copies go
// too, no file other than the responses' own is touched, and destroying the
// manager deletes no program's files.
#include <sys/stat.h>

#include <QtTest>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/dialogs/CMOXProcessManager.h"
#include "protocol/CZQRequestFileTransfer.h"
#include "support/TemporaryTransfer.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

CZQRequestFileTransferResponse* TempResponse(const tmoxtest::TempDir& dir, const std::string& name, bool readOnly) {
    return tmoxtest::TemporaryTransfer(dir, name, readOnly);
}

std::unique_ptr<CZQStringList> Arguments(std::initializer_list<std::string> items) {
    auto list = std::make_unique<CZQStringList>();
    for (const std::string& item : items) list->AddStringToList(item.c_str());
    return list;
}

// A shell script (an argument, not a command line) that runs until the
// file named by its second argument exists.
std::unique_ptr<CZQStringList> WaitFor(const std::string& stopFile) {
    return Arguments({"/bin/sh", "-c", "while [ ! -e \"$0\" ]; do sleep 0.05; done", stopFile});
}

// True once the process whose id the file holds has ended (a zombie not
// yet collected, or gone).
bool Ended(const std::string& pidFile) {
    const std::string pid = tmoxtest::TempDir::read(pidFile);
    if (pid.empty() || pid.back() != '\n') return false;
    std::ifstream stat("/proc/" + pid.substr(0, pid.size() - 1) + "/stat");
    if (!stat) return true;
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    return close != std::string::npos && line.compare(close, 3, ") Z") == 0;
}

// Stops, when it goes, a program that runs until its stop file exists and
// waits (with a deadline) until it has ended, so that a failing test leaves
// none behind.
struct StopWhenDone {
    std::string stopFile, pidFile;
    ~StopWhenDone() {
        std::ofstream(stopFile).put('\n');
        // Past the bound the test goes on; nothing here checks the end.
        (void)QTest::qWaitFor([this] { return Ended(pidFile); }, 10000);
    }
};

}  // namespace

class CMOXProcessManagerTest : public QObject {
    Q_OBJECT

private slots:
    void endedProgramsLoseTheirFiles_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("exits") << "exit 0" << false;
        QTest::newRow("exits with an error") << "exit 3" << false;
        QTest::newRow("crashes") << "kill -KILL $$" << false;
        QTest::newRow("read-only copies") << "exit 0" << true;
    }
    void endedProgramsLoseTheirFiles() {
        QFETCH(QString, script);
        QFETCH(bool, readOnly);
        tmoxtest::TempDir dir;
        const std::string other = dir.write("working.txt", "the user's file");
        CZQRequestFileTransferResponse* first = TempResponse(dir, "left.tmp", readOnly);
        CZQRequestFileTransferResponse* second = TempResponse(dir, "right.tmp", readOnly);
        CMOXProcessManager manager;
        QVERIFY(manager.RunProcess(*Arguments({"/bin/sh", "-c", script.toStdString()}), first, second));
        QCOMPARE(first, nullptr);
        QCOMPARE(second, nullptr);
        QVERIFY(manager.GetCleanupTimer().isActive());
        QTRY_VERIFY_WITH_TIMEOUT((manager.slotPerformCleanup(), manager.GetProcessCount() == 0), 10000);
        QVERIFY(!Exists(dir.file("left.tmp")));
        QVERIFY(!Exists(dir.file("right.tmp")));
        QVERIFY(Exists(other));
        QVERIFY(!manager.GetCleanupTimer().isActive());
    }

    void runningProgramsKeepTheirFilesUntilTheyEnd() {
        tmoxtest::TempDir dir;
        const std::string stopMiddle = dir.file("stop-middle"), stopOthers = dir.file("stop-others");
        CZQRequestFileTransferResponse* responses[3][2];
        const char* names[3] = {"a", "b", "c"};
        CMOXProcessManager manager;
        for (int i = 0; i < 3; ++i) {
            responses[i][0] = TempResponse(dir, std::string(names[i]) + "1.tmp", false);
            responses[i][1] = nullptr;
            QVERIFY(manager.RunProcess(*WaitFor(i == 1 ? stopMiddle : stopOthers), responses[i][0], responses[i][1]));
        }
        manager.slotPerformCleanup();
        QCOMPARE(manager.GetProcessCount(), size_t(3));
        dir.write("stop-middle", "");
        QTRY_VERIFY_WITH_TIMEOUT((manager.slotPerformCleanup(), manager.GetProcessCount() == 2), 10000);
        QVERIFY(Exists(dir.file("a1.tmp")));
        QVERIFY(!Exists(dir.file("b1.tmp")));
        QVERIFY(Exists(dir.file("c1.tmp")));
        QVERIFY(manager.GetCleanupTimer().isActive());
        dir.write("stop-others", "");
        QTRY_VERIFY_WITH_TIMEOUT((manager.slotPerformCleanup(), manager.GetProcessCount() == 0), 10000);
        QVERIFY(!Exists(dir.file("a1.tmp")));
        QVERIFY(!Exists(dir.file("c1.tmp")));
    }

    // The timer does the cleanup by itself; each start restarts it.
    void theTimerCleansUpAfterTheLastStart() {
        tmoxtest::TempDir dir;
        CMOXProcessManager manager;
        QCOMPARE(manager.GetCleanupTimer().interval(), 60000);
        QVERIFY(!manager.GetCleanupTimer().isActive());
        manager.SetCleanupInterval(300);
        CZQRequestFileTransferResponse* first = TempResponse(dir, "one.tmp", false);
        QVERIFY(manager.RunProcess(CZQString("/bin/true"), first));
        // Some of the interval gone, the next start gives the timer all of it
        // again.
        QTRY_VERIFY(manager.GetCleanupTimer().remainingTime() < 250);
        const int left = manager.GetCleanupTimer().remainingTime();
        CZQRequestFileTransferResponse* second = TempResponse(dir, "two.tmp", false);
        QVERIFY(manager.RunProcess(CZQString("/bin/true"), second));
        QVERIFY2(manager.GetCleanupTimer().remainingTime() > left, qPrintable(QString::number(left)));
        QTRY_VERIFY_WITH_TIMEOUT(manager.GetProcessCount() == 0, 10000);
        QVERIFY(!Exists(dir.file("one.tmp")));
        QVERIFY(!Exists(dir.file("two.tmp")));
        QVERIFY(!manager.GetCleanupTimer().isActive());
    }

    void programsThatCannotStart() {
        tmoxtest::TempDir dir;
        CMOXProcessManager manager;
        CZQRequestFileTransferResponse* first = TempResponse(dir, "x.tmp", false);
        CZQRequestFileTransferResponse* second = TempResponse(dir, "y.tmp", true);
        // An empty command leaves the responses with the caller.
        QVERIFY(!manager.RunProcess(CZQString(), first, second));
        QVERIFY(first && second);
        QVERIFY(!manager.RunProcess(CZQStringList(), first, second));
        QVERIFY(first && second);
        // A missing program: false, and the files are gone at once.
        QVERIFY(!manager.RunProcess(CZQString((dir.path() + "/no-such-tool %1").c_str()), first, second));
        QCOMPARE(first, nullptr);
        QCOMPARE(second, nullptr);
        QVERIFY(!Exists(dir.file("x.tmp")));
        QVERIFY(!Exists(dir.file("y.tmp")));
        QCOMPARE(manager.GetProcessCount(), size_t(0));
        QVERIFY(!manager.GetCleanupTimer().isActive());
        QVERIFY(!manager.RunProcess(CZQString("")));
    }

    // Closing the document's manager deletes none of its programs: one that
    // has ended and one still running both keep their temporary files.
    void destroyingTheManagerKeepsEveryProgramsFiles() {
        tmoxtest::TempDir dir;
        const std::string pidFile = dir.file("ended.pid"), runningPid = dir.file("running.pid");
        const std::string stop = dir.file("stop");
        const StopWhenDone stopped{stop, runningPid};
        CZQRequestFileTransferResponse* ended = TempResponse(dir, "ended.tmp", true);
        CZQRequestFileTransferResponse* running = TempResponse(dir, "running.tmp", false);
        CZQRequestFileTransferResponse* none = nullptr;
        {
            CMOXProcessManager manager;
            QVERIFY(manager.RunProcess(*Arguments({"/bin/sh", "-c", "echo $$ > \"$0\"", pidFile}), ended, none));
            QVERIFY(manager.RunProcess(
                *Arguments({"/bin/sh", "-c", "echo $$ > \"$1\"; while [ ! -e \"$0\" ]; do sleep 0.05; done",
                            stop, runningPid}),
                running, none));
            QTRY_VERIFY_WITH_TIMEOUT(Ended(pidFile), 10000);
            QCOMPARE(manager.GetProcessCount(), size_t(2));
        }
        QVERIFY(Exists(dir.file("ended.tmp")));
        QVERIFY(Exists(dir.file("running.tmp")));
        QVERIFY(!Ended(runningPid));
    }

    // A response whose file is not its temporary one keeps the file.
    void onlyTheResponsesTemporaryFilesAreRemoved() {
        tmoxtest::TempDir dir;
        const std::string kept = dir.write("kept.txt", "not temporary");
        auto* response = new CZQRequestFileTransferResponse;
        response->SetLocalFilename(CZQString(kept.c_str()));
        CZQRequestFileTransferResponse* first = response;
        CMOXProcessManager manager;
        QVERIFY(manager.RunProcess(CZQString("/bin/true"), first));
        QTRY_VERIFY_WITH_TIMEOUT((manager.slotPerformCleanup(), manager.GetProcessCount() == 0), 10000);
        QVERIFY(Exists(kept));
    }
};

TMOX_QTEST_CLASS(CMOXProcessManagerTest)
#include "CMOXProcessManager_test.moc"
