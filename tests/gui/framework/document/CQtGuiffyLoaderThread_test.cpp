// The Java-based tool's loader: settings only before it is prepared, its
// status and error texts, the searches (a stand-in tool folder, the system's
// Java runtime), launches of a stand-in java program that records its
// arguments, the merge wait, and the document replacing saved folders that
// are no longer valid.
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CQtGuiffyLoaderThread.h"
#include "support/TemporaryTransfer.h"
#include "support/TestSupport.h"
#include "support/TextLines.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/GuiffyStandIn.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxtest::Text;

using StandIn = tmoxqtest::GuiffyStandIn;

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Whether the process (its id as text, a line end after it) has ended: gone,
// or a zombie no one has collected yet.
bool Ended(const std::string& pid) {
    const std::string stat = tmoxtest::TempDir::read("/proc/" + pid.substr(0, pid.find('\n')) + "/stat");
    // The program name stands in parentheses and may itself hold spaces or a ')', so the search
    // runs from the end. The state letter follows one space later: in "42 (java) Z 1" it is the Z.
    const size_t name = stat.rfind(')');
    // No ')' at all means there was no stat text to read, so the process is gone.
    return name == std::string::npos || name + 2 >= stat.size() || stat[name + 2] == 'Z';
}

// A list shorter than count comes back whole, which keeps the iterator arithmetic inside the
// vector and lets the caller's comparison fail cleanly.
std::vector<std::string> Tail(const std::vector<std::string>& lines, size_t count) {
    return lines.size() < count ? lines : std::vector<std::string>(lines.end() - count, lines.end());
}

}  // namespace

class CQtGuiffyLoaderThreadTest : public QObject {
    Q_OBJECT

private slots:
    void preparedOnceWithItsReason() {
        const StandIn standIn;
        const struct {
            const char* name;
            bool runtime, tool;
            int status;
            const char* error;
        } rows[] = {
            {"nothing set", false, false, CQtGuiffyLoaderThread::kError, "Java Runtime path is not set."},
            {"no tool", true, false, CQtGuiffyLoaderThread::kError, "Guiffy path is not set."},
            {"both", true, true, CQtGuiffyLoaderThread::kReady, ""},
        };
        for (const auto& row : rows) {
            CQtGuiffyLoaderThread loader;
            QCOMPARE(loader.GetGuiffyStatus(), int(CQtGuiffyLoaderThread::kNotStarted));
            // The path is given with a trailing slash and is expected back without it further
            // down.
            if (row.runtime) loader.SetJREPath(CZQString((standIn.home + "/").c_str()));
            if (row.tool) loader.SetGuiffyPath(CZQString(standIn.tool.c_str()));
            QVERIFY(loader.SetMaxHeapSize(1024));
            QVERIFY(!loader.SetMaxHeapSize(1025));
            // Refused while the loader still takes settings, so the refusal is for the text itself
            // and not for the loader's state.
            QVERIFY(!loader.SetAdditionalJVMCommandLine(CZQString("-Xss1m -verbose")));
            // Returns true even when a path is not set; whether the loader can be used shows only
            // in the status and the error text.
            QVERIFY(loader.StartGUIGuiffyLoading());
            QVERIFY2(loader.GetGuiffyStatus() == row.status, row.name);
            QCOMPARE(Text(loader.GetErrorText()), std::string(row.error));
            // Nothing is taken or searched once prepared.
            QVERIFY(!loader.SetMaxHeapSize(256));
            QVERIFY(!loader.SetAdditionalJVMCommandLine(CZQString("-Xss1m")));
            QVERIFY(!loader.SetRunGuiffyAsSeparateProcess(true));
            // This folder holds both a runtime and a tool, so the searches below fail only because
            // the loader is already prepared.
            loader.SetSearchFolder(CZQString(standIn.dir.path().c_str()));
            QVERIFY(!loader.FindJRE());
            QVERIFY(!loader.FindGuiffy());
            if (row.runtime) QCOMPARE(Text(loader.GetJREPath()), standIn.home);
            // No launch outside the ready state.
            CZQRequestFileTransferResponse *first = nullptr, *second = nullptr;
            if (row.status != CQtGuiffyLoaderThread::kReady)
                QVERIFY(!loader.LaunchGUIDiffWithoutWait(CZQString("a"), CZQString("b"), CZQString(), CZQString(),
                                                         CZQString(), first, second, false));
            // Refused in all three rows, the ready one included.
            QVERIFY(!loader.LaunchGUIAutoMergeAndWait(CZQString("a"), CZQString("b"), CZQString("c"), CZQString("d"),
                                                      CZQString("e")));
        }
    }

    void searchesFromTheFolderThenTheSystemsRuntime() {
        const StandIn standIn;
        CQtGuiffyLoaderThread found;
        found.SetSearchFolder(CZQString((standIn.dir.path() + "/").c_str()));
        QVERIFY(found.FindJRE());
        QVERIFY(found.FindGuiffy());
        QCOMPARE(Text(found.GetJREPath()), standIn.home);
        QCOMPARE(Text(found.GetGuiffyPath()), standIn.tool);

        const tmoxtest::TempDir empty;
        CQtGuiffyLoaderThread system;
        system.SetSearchFolder(CZQString(empty.path().c_str()));
        QVERIFY(!system.FindGuiffy());
        // With a null buffer realpath allocates the result, so it is copied into a string and then
        // freed. It resolves the links behind /usr/bin/java, since the search is expected to give
        // the real runtime folder.
        char* real = ::realpath("/usr/bin/java", nullptr);
        if (!real) QSKIP("no java program installed");
        const std::string java(real);
        ::free(real);
        // The search folder is empty, so this result can only come from the runtime installed on
        // the system.
        QVERIFY(system.FindJRE());
        QCOMPARE(Text(system.GetJREPath()) + "/bin/java", java);
        QVERIFY(CQtGuiffyLoaderThread::IsPathValidJRE(system.GetJREPath()));
    }

    void aComparisonTakesItsFilesAndFreesThemWhenItEnds() {
        const StandIn standIn;
        CQtGuiffyLoaderThread loader;
        standIn.Prepare(loader);
        QCOMPARE(loader.GetGuiffyStatus(), int(CQtGuiffyLoaderThread::kReady));
        tmoxtest::TempDir files;
        CZQRequestFileTransferResponse* first = tmoxtest::TemporaryTransfer(files, "one.txt", true);
        CZQRequestFileTransferResponse* second = tmoxtest::TemporaryTransfer(files, "two.txt", false);
        QVERIFY(loader.LaunchGUIDiffWithoutWait(CZQString("/w/one file.txt"), CZQString("/w/two.txt"),
                                                CZQString("Mine"), CZQString(), CZQString(), first, second, false));
        // The launch takes the pointers by reference and sets both to null: the loader now owns
        // the transfers, and the caller must not free them.
        QVERIFY(!first && !second);
        QCOMPARE(loader.GetLaunchedProcessCount(), size_t(1));
        // Between the count of 1 above and the count of 0 below, this polling is the only call
        // made on the loader.
        QTRY_VERIFY_WITH_TIMEOUT(loader.HasLastProcessExited(), 10000);
        QCOMPARE(loader.GetLaunchedProcessCount(), size_t(0));
        QVERIFY(!Exists(files.file("one.txt")) && !Exists(files.file("two.txt")));
        const std::vector<std::string> args = standIn.Arguments();
        QVERIFY(args.size() > 7);
        QCOMPARE(args.front(), std::string("-Xmx128m"));
        // The tool folder without its trailing slashes.
        QVERIFY(std::find(args.begin(), args.end(), ".:" + standIn.home + ":" + standIn.home + "/lib:" +
                                                        standIn.home + "/lib/dt.jar:" + standIn.tool + ":" +
                                                        standIn.tool + "/Guiffy.jar:" + standIn.tool +
                                                        "/ExtDirpane.jar:" + standIn.tool + "/jh.jar:" +
                                                        standIn.tool + "/guiffy3p.jar:" + standIn.tool +
                                                        "/guiffyid.jar:" + standIn.tool +
                                                        "/jakarta-regexp-1.2.jar:" + standIn.tool +
                                                        "/CorvaneGuiffy.jar") != args.end());
        // One title alone goes with an empty partner.
        QVERIFY(Tail(args, 10) == std::vector<std::string>({"SeparateCorvaneGuiffy", "10000", "5", "0", "guidiff2",
                                                            "DEFAULT_ENCODING", "/w/one file.txt", "/w/two.txt",
                                                            "Mine", ""}));
    }

    void aMergeWaitsForItsToolAndCleansUpEndedOnes() {
        const StandIn standIn;
        CQtGuiffyLoaderThread loader;
        standIn.Prepare(loader);
        tmoxtest::TempDir files;
        CZQRequestFileTransferResponse* first = tmoxtest::TemporaryTransfer(files, "server.txt", true);
        CZQRequestFileTransferResponse* none = nullptr;
        // The pause makes the wait visible: a launch that returned early would leave the process
        // running, and the count checked after it would be 1.
        standIn.dir.write("jre/Contents/Home/bin/sleep", "0.3");
        QVERIFY(loader.LaunchGUIMergeAndWait(CZQString("/w/local.txt"), CZQString("/w/server.txt"), CZQString(),
                                             CZQString(), CZQString("/w/out.txt"), CZQString("/w/base.txt"),
                                             CZQString("UTF-8"), first, none, false));
        // Back only once the tool has ended, its files gone with it.
        QCOMPARE(loader.GetLaunchedProcessCount(), size_t(0));
        QVERIFY(!Exists(files.file("server.txt")));
        // The recorded order differs from the call's: the encoding moves from the end to the place
        // right after the command word, and the two empty titles leave no arguments.
        QVERIFY(Tail(standIn.Arguments(), 6) ==
                std::vector<std::string>({"guimerge3", "UTF-8", "/w/local.txt", "/w/server.txt", "/w/out.txt",
                                          "/w/base.txt"}));

        // Two comparisons in a row are both kept; a third after the first
        // ended removes it.
        CZQRequestFileTransferResponse *a = nullptr, *b = nullptr;
        // Long enough for the first comparison to be still running while the second starts and
        // ends. The old args.txt is deleted next, so that its return marks this new process.
        standIn.dir.write("jre/Contents/Home/bin/sleep", "5");
        ::unlink((standIn.home + "/bin/args.txt").c_str());
        QVERIFY(loader.LaunchGUIDiffWithoutWait(CZQString("x"), CZQString("y"), CZQString(), CZQString(),
                                                CZQString(), a, b, false));
        // It has read its pause once it wrote its arguments.
        QTRY_VERIFY_WITH_TIMEOUT(Exists(standIn.home + "/bin/args.txt"), 10000);
        // Changed only after the first process has read its own pause, or that one would end at
        // once too.
        standIn.dir.write("jre/Contents/Home/bin/sleep", "0");
        ::unlink((standIn.home + "/bin/args.txt").c_str());
        QVERIFY(loader.LaunchGUIDiffWithoutWait(CZQString("x"), CZQString("y"), CZQString(), CZQString(),
                                                CZQString(), a, b, false));
        QCOMPARE(loader.GetLaunchedProcessCount(), size_t(2));
        // The second has ended (its process waits to be collected).
        QTRY_VERIFY_WITH_TIMEOUT(Exists(standIn.home + "/bin/args.txt"), 10000);
        const std::string second = tmoxtest::TempDir::read(standIn.home + "/bin/pid.txt");
        QVERIFY(!second.empty());
        // Watches the process from outside, because asking the loader could already remove the
        // entry. A zombie counts as ended here, since the loader, its parent, has not collected it
        // yet.
        QTRY_VERIFY_WITH_TIMEOUT(Ended(second), 10000);
        // This launch first drops the ended second comparison: 2 - 1 + 1 leaves 2, the first still
        // in its pause and this one.
        QVERIFY(loader.LaunchGUIDiffWithoutWait(CZQString("x"), CZQString("y"), CZQString(), CZQString(),
                                                CZQString(), a, b, false));
        QCOMPARE(loader.GetLaunchedProcessCount(), size_t(2));
    }

    void aToolThatCannotStartFreesItsFiles() {
        const StandIn standIn;
        CQtGuiffyLoaderThread loader;
        standIn.Prepare(loader);
        // Taking away the execute permission after Prepare leaves the loader ready, so it is the
        // start of the process that fails.
        QCOMPARE(::chmod((standIn.home + "/bin/java").c_str(), 0644), 0);
        tmoxtest::TempDir files;
        CZQRequestFileTransferResponse* first = tmoxtest::TemporaryTransfer(files, "one.txt", true);
        CZQRequestFileTransferResponse* none = nullptr;
        QVERIFY(!loader.LaunchGUIMergeAndWait(CZQString("a"), CZQString("b"), CZQString(), CZQString(),
                                              CZQString("out"), CZQString(), first, none, false));
        // Ownership passes even when the launch fails: the pointer is null and the file deleted,
        // so the caller has nothing left to free.
        QVERIFY(!first);
        QVERIFY(!Exists(files.file("one.txt")));
        QCOMPARE(Text(loader.GetErrorText()), std::string("Error lauching CorvaneGuiffy process."));
        QCOMPARE(loader.GetLaunchedProcessCount(), size_t(0));
    }

    void savedFoldersNoLongerValidAreReplaced() {
        const StandIn standIn;
        const tmoxtest::TempDir other;
        // An empty file of this name is enough for the folder to count as a valid tool folder.
        other.write("Guiffy/CorvaneGuiffy.jar", "");
        const std::string kept = other.path() + "/Guiffy";
        const struct {
            const char* name;
            std::string stored;  // the saved tool folder
            bool search;         // the stand-in folder searched, else an empty one
            std::string tool;
        } rows[] = {
            {"a valid folder stays", kept, true, kept},
            {"a missing folder is replaced", other.path() + "/gone", true, standIn.tool},
            {"nothing found leaves it empty", other.path() + "/gone", false, ""},
        };
        const tmoxtest::TempDir empty;
        for (const auto& row : rows) {
            QVERIFY(tmoxqtest::WriteClientSettings("JavaRuntimePath:/nowhere\nGuiffyPath:" + row.stored + "\n"));
            CMOXClientDoc doc;
            // The document has already read the settings once when it was made. The search folder
            // can only be set afterwards, so the options are read again below to search in it.
            doc.GetGuiffyLoader().SetSearchFolder(CZQString((row.search ? standIn.dir.path() : empty.path()).c_str()));
            QVERIFY(doc.GetSavedOptions(nullptr));
            QVERIFY2(Text(doc.GetUserOptions().GetIntegratedGuiffyPath()) == row.tool, row.name);
            // Replaced already when the document was made (by the system's
            // runtime, when there is one).
            const CZQString& runtime = doc.GetUserOptions().GetIntegratedJavaRuntimePath();
            // The saved runtime folder is not valid, so it must never survive. It is empty when
            // the system has no runtime to take its place.
            QVERIFY(Text(runtime) != "/nowhere");
            QVERIFY(runtime.IsEmpty() || CQtGuiffyLoaderThread::IsPathValidJRE(runtime));
        }
    }
};

TMOX_QTEST_CLASS(CQtGuiffyLoaderThreadTest)
#include "CQtGuiffyLoaderThread_test.moc"
