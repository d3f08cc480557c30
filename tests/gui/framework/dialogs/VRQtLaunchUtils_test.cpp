// Outside applications: an application (a program or a bundle's program)
// started with its documents as arguments through a stand-in that records
// them (empty documents left out, a name beginning with "-" given as "./"
// and its name), a bundle without a program refused; the comparison tool's
// script texts with quotes and backslashes in paths, its installed check,
// and the client's runner through the document: with no way to run
// scripts the document shows its message and starts nothing.
#include "gui/framework/dialogs/VRQtLaunchUtils.h"

#include <sys/stat.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QtTest>

#include <string>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "support/TestSupport.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/QtTestMain.h"

namespace {

CZQString Z(const std::string& text) { return CZQString(text.c_str()); }

// A program that writes its arguments, one a line, into "args" beside it.
std::string RecordingProgram(const tmoxtest::TempDir& dir, const std::string& name) {
    // The arguments go to a temporary name that is then renamed, so whoever waits for "args" never
    // sees it half written. The quoted "$@" keeps "/a/two b.txt" as one line. With no arguments
    // the loop prints nothing, but the redirection still creates the file, which tells "started
    // without arguments" from "not started".
    const std::string path = dir.write(name, "#!/bin/sh\n"
                                             "out=\"" + dir.file("args") + "\"\n"
                                             "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.tmp\"\n"
                                             "mv \"$out.tmp\" \"$out\"\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

QStringList RecordedArguments(const tmoxtest::TempDir& dir) {
    QFile file(QString::fromStdString(dir.file("args")));
    QElapsedTimer waited;
    // The started program runs in its own time, so its file is polled for up to 10 seconds. After
    // that, the marker line below makes the comparison fail with a readable result.
    waited.start();
    while (!file.exists() && waited.elapsed() < 10000) QTest::qWait(20);
    if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("<nothing started>")};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Every line ends in a newline, so splitting leaves one empty piece at the end: "a\n" gives
    // "a" and "". Only that piece is dropped; an empty argument passed by mistake would still show
    // as an empty entry.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

const char kAraxisMissing[] =
    "Error launching Araxis Merge: Make sure that Araxis Merge is properly installed and configured, or select a "
    "different utility for the selected file type.";

}  // namespace

// The script runner and the document's runner are set through static or free functions and outlive
// a single test. Tests install the ones they need, and cleanup takes them away again.
class VRQtLaunchUtilsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        // Qt Test calls this after each test and each data row, even when a check failed. Some
        // runners below hold references to a test's local variables, so one left in place could
        // write to variables that no longer exist.
        SetAraxisScriptRunner(nullptr);
        CMOXClientDoc::SetAraxisRunner(nullptr);
    }

    void applicationStartsWithItsDocuments_data() {
        QTest::addColumn<bool>("bundle");
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("three documents") << false << QStringList{"/a/one.txt", "/a/two b.txt", "/a/three.txt"}
                                         << QStringList{"/a/one.txt", "/a/two b.txt", "/a/three.txt"};
        // Empty documents are dropped wherever they stand and the rest close up, so the program
        // gets one argument, not three.
        QTest::newRow("empty ones left out") << false << QStringList{"", "/a/two.txt", ""}
                                             << QStringList{"/a/two.txt"};
        // Without the "./" a program would read "-rf" or "--help.txt" as options. The path still
        // names the same file in the current folder.
        QTest::newRow("a name beginning with -") << false << QStringList{"-rf", "--help.txt", ""}
                                                 << QStringList{"./-rf", "./--help.txt"};
        QTest::newRow("a bundle's program") << true << QStringList{"/a/one.txt", "", ""}
                                            << QStringList{"/a/one.txt"};
        QTest::newRow("no documents") << true << QStringList{"", "", ""} << QStringList{};
    }

    void applicationStartsWithItsDocuments() {
        QFETCH(bool, bundle);
        QFETCH(QStringList, documents);
        tmoxtest::TempDir dir;
        // The spaces and the "$(x)" in the names show that the path is used as it stands: a shell
        // given it unquoted would split or expand it, and the program would not be found.
        std::string application = RecordingProgram(dir, bundle ? "My Tool.app/Contents/MacOS/My Tool" : "tool $(x)");
        // For a bundle the launcher gets only the .app folder and has to find the program under
        // Contents/MacOS itself.
        if (bundle) application = dir.file("My Tool.app");
        CZQString error("untouched");
        QVERIFY(VRLaunchApplicationWithDocuments(Z(application), CZQStringFromQString(documents.at(0)),
                                                 CZQStringFromQString(documents.at(1)),
                                                 CZQStringFromQString(documents.at(2)), &error));
        QTEST(RecordedArguments(dir), "arguments");
        QCOMPARE(ToQString(error), QStringLiteral("untouched"));
    }

    void applicationWithoutAProgramIsRefused() {
        tmoxtest::TempDir dir;
        // The bundle has its Info.plist but no Contents/MacOS program, so there is nothing to
        // start.
        dir.write("Empty.app/Contents/Info.plist", "<plist></plist>");
        CZQString error;
        QVERIFY(!VRLaunchApplicationWithDocuments(Z(dir.file("Empty.app")), Z("/a/one.txt"), &error));
        QVERIFY(!error.IsEmpty());
        // A plain file that may not run is refused too.
        const std::string plain = dir.write("notes.txt", "text\n");
        QVERIFY(!VRLaunchApplicationWithDocuments(Z(plain), Z("/a/one.txt"), CZQString(), &error));
        QVERIFY(!tmoxtest::Exists(dir.file("args")));
    }

    void comparisonScripts() {
        const char* left = "/tmp/a \"quoted\".txt";
        const char* right = "C:\\dir\\b.txt";
        // Seen without the C++ escapes, each quote gets a backslash before it, and each backslash
        // is doubled: C:\dir\b.txt becomes C:\\dir\\b.txt. Otherwise a quote in a path would end
        // the AppleScript string early.
        QCOMPARE(ToQString(AraxisEscapedPath(left)), QStringLiteral("/tmp/a \\\"quoted\\\".txt"));
        QCOMPARE(ToQString(AraxisEscapedPath(right)), QStringLiteral("C:\\\\dir\\\\b.txt"));
        const QString twoWay = QStringLiteral(
            "set _result to 0\n"
            "tell application \"Araxis Merge\"\n"
            "  launch\n"
            "  set _document to compare {\"/tmp/a \\\"quoted\\\".txt\",\"C:\\\\dir\\\\b.txt\"}\n"
            "activate\n"
            "set theWindows to windows\n"
            "set win1 to item 1 of theWindows\n"
            "tell win1\n"
            "set index to 1\n"
            "set visible to false\n"
            "set visible to true\n"
            "end tell\n"
            "end tell");
        // The raw paths go in, and the script builder escapes them itself. A caller that escaped
        // them first would get them escaped twice.
        QCOMPARE(ToQString(AraxisTwoWayCompareScript(left, right)), twoWay);
        const QString threeWay = ToQString(AraxisThreeWayCompareScript("/x", "/y", "/z"));
        QVERIFY(threeWay.contains(QStringLiteral("  set _document to compare {\"/x\",\"/y\",\"/z\"}\n")));
        // The three-way script ends in a loop that keeps it running while the comparison document
        // exists; the two-way script above has no such loop.
        QVERIFY(threeWay.endsWith(QStringLiteral("end tell\nrepeat while exists _document\ndelay 1\nend repeat\nend tell")));
        // c starts at 0 and keeps that value if asking for the version fails, so "0" is the answer
        // for a tool that is not there.
        QCOMPARE(ToQString(AraxisInstalledCheckScript()),
                 QStringLiteral("set c to 0\ntell application \"Araxis Merge\"\ntry\nset c to version\non error\n"
                                "end try\nend tell\nreturn c"));
    }

    void installedCheck_data() {
        QTest::addColumn<bool>("canRun");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("installed");
        QTest::newRow("scripts cannot run here") << false << QString() << false;
        QTest::newRow("the tool gives no version") << true << QStringLiteral("0") << false;
        QTest::newRow("a version") << true << QStringLiteral("2024.1") << true;
    }

    void installedCheck() {
        QFETCH(bool, canRun);
        QFETCH(QString, answer);
        // Without a runner no script can be run, which must count as "not installed" and not as an
        // error.
        if (canRun)
            SetAraxisScriptRunner([answer](const CZQString&, CZQString& result) {
                result = CZQStringFromQString(answer);
                return true;
            });
        QTEST(isAraxisInstalledOSX(), "installed");
        // A null path runs no script.
        QVERIFY(!twoWayCompare(nullptr, "/b"));
        // Where a runner is set it reports success for any script, so the false results here come
        // from the null paths, the middle one included.
        QVERIFY(!threeWayCompare("/a", nullptr, "/c"));
    }

    void theDocumentTellsTheToolIsMissingAndStartsNothing() {
        // This routes the document's comparison through the script runner, which is still unset
        // for the first call.
        CMOXClientDoc::SetAraxisRunner(&CMOXClientDoc::RunScriptedAraxis);
        QStringList scripts;
        // Starting from true, the check below shows that the call itself gave false.
        bool result = true;
        // No way to run scripts (as on this platform): the message, nothing run.
        QStringList messages = tmoxqtest::MessagesDuring(
            [&]() { result = CMOXClientDoc::AraxisTwoWayCompare(Z("/a/one"), Z("/a/two"), nullptr); });
        QVERIFY(!result);
        QCOMPARE(messages, QStringList{QString::fromUtf8(kAraxisMissing)});

        // A platform that runs them: the check, then the comparison of the paths.
        QList<bool> onWorker;
        // The lists have no lock, although the runner is called from two threads. This relies on
        // the comparison having finished before the document call returns and the lists are read.
        SetAraxisScriptRunner([&scripts, &onWorker](const CZQString& script, CZQString& answer) {
            scripts << ToQString(script);
            onWorker << (QThread::currentThread() != QCoreApplication::instance()->thread());
            // Any answer that counts as a version lets the installed check pass, so that the
            // comparison follows.
            answer = "2024.1";
            return true;
        });
        messages = tmoxqtest::MessagesDuring(
            [&]() { result = CMOXClientDoc::AraxisTwoWayCompare(Z("/a/one"), Z("/a/two"), nullptr); });
        QVERIFY(result);
        QCOMPARE(messages, QStringList());
        // Exactly two scripts may run, and their order matters: the check comes first, because a
        // missing tool must stop the comparison.
        QCOMPARE(scripts.size(), 2);
        QCOMPARE(scripts.at(0), ToQString(AraxisInstalledCheckScript()));
        QCOMPARE(scripts.at(1), ToQString(AraxisTwoWayCompareScript("/a/one", "/a/two")));
        // The check runs here; the comparison on a thread of its own.
        QCOMPARE(onWorker, (QList<bool>{false, true}));
    }

    // The wrapper returns only when the three-way script has returned (the
    // user closed the comparison), with the script's result.
    void threeWayComparisonIsWaitedFor() {
        QElapsedTimer ran;
        ran.start();
        // -1 stands for a script that has not finished, so a call that returned too early would
        // fail the check on 150.
        qint64 scriptEnded = -1;
        SetAraxisScriptRunner([&](const CZQString& script, CZQString&) {
            QThread::msleep(150);
            scriptEnded = ran.elapsed();
            // The runner succeeds only if the script holds the waiting loop, so a true result also
            // proves that the three-way script was the one sent.
            return ToQString(script).contains(QStringLiteral("repeat while exists _document"));
        });
        bool result = false;
        {
            AraxisMacWrapper wrapper;
            result = wrapper.ThreeWayCompare("/a", "/b", "/c");
            // These checks stand inside the wrapper's scope, so it is the call that must have
            // waited, not the destructor.
            QVERIFY(scriptEnded >= 150);
            QVERIFY(ran.elapsed() >= scriptEnded);
        }
        QVERIFY(result);
        // A runner that reports failure takes over, and the wrapper has to pass that failure on to
        // its caller.
        SetAraxisScriptRunner([](const CZQString&, CZQString&) { return false; });
        AraxisMacWrapper failing;
        QVERIFY(!failing.TwoWayCompare("/a", "/b"));
    }
};

TMOX_QTEST_CLASS(VRQtLaunchUtilsTest)
#include "VRQtLaunchUtils_test.moc"
