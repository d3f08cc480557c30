// Running plug-in commands: the selection reaches the program as whole
// arguments (blanks, quotes and placeholder-like text inside a value never
// add arguments or get expanded), through TMOX_* variables that replace the
// client's own, a program past its time limit is stopped (SIGTERM to its
// group, then SIGKILL), and the exit status picks every matching response in
// declaration order.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <stdlib.h>

#include "foundation/files/CVRProcess.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/plugins/CMOXPluginCommand.h"
#include "gui/plugins/CMOXPluginCommandRun.h"
#include "support/qt/QtTestMain.h"

namespace {

// The caller passes only the shell commands, since the interpreter line is added here. An empty
// path means the file could not be opened. The script lives in the caller's QTemporaryDir, so that
// directory must outlast the run.
QString WriteScript(const QTemporaryDir& dir, const QString& name, const QByteArray& body) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write("#!/bin/sh\n" + body);
    // Closing writes out the buffered text and gives up the write handle; Linux refuses to execute
    // a file that is still open for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void Fill(CZQStringList& list, const QStringList& items) {
    for (const QString& item : items) AddStringToList(list, item);
}

// Only one final newline is dropped, so "a\nb\n" gives two items and an empty last line would
// still show up. Empty text gives an empty list, where split alone would give a list holding one
// empty string.
QStringList Lines(const CZQString& text) {
    QString s = ToQString(text);
    if (s.endsWith('\n')) s.chop(1);
    return s.isEmpty() ? QStringList() : s.split('\n');
}

// A selection on branch "Dev" of mainline "Main" in repository "Proj/src".
CMOXPluginSelection Selection(const QStringList& files) {
    CMOXPluginSelection selection;
    selection.Set(kPluginFieldUser, "demo");
    selection.Set(kPluginFieldClientMachine, "box");
    selection.Set(kPluginFieldMainline, "Main");
    selection.Set(kPluginFieldBranch, "Dev");
    selection.Set(kPluginFieldBranchType, "Workspace");
    selection.Set(kPluginFieldRepository, "Proj/src");
    // The local paths are plain text made by putting "/work/" before each name; no such files are
    // created. Names and paths are handed over in the same order, so "a.c" pairs with "/work/a.c".
    QStringList local;
    for (const QString& f : files) local << "/work/" + f;
    CZQStringList names, paths;
    Fill(names, files);
    Fill(paths, local);
    selection.SetFiles(names, paths);
    return selection;
}

// All three callbacks write tagged entries to one list, so a comparison checks the order between
// refreshes, boxes and log lines as well as their texts.
struct Recorder : CMOXPluginResponseTarget {
    QStringList events;
    void HardRefresh() override { events << "refresh"; }
    void ShowMessage(const CZQString& text) override { events << "box:" + ToQString(text); }
    void AddActivityLogLine(const CZQString& text) override { events << "log:" + ToQString(text); }
};

// Both outputs are added even when their text is empty, so the tests also show that an empty text
// produces no event: Values({3}, "three") must give a box and no log line.
CMOXPluginCommandResponse* Values(QList<int> values, const char* box = "", const char* log = "",
                                  bool refresh = false) {
    auto* r = new CMOXPluginCommandResponse(values);
    r->AddResponseOutput(kResponseMessageBox, CZQString(box));
    r->AddResponseOutput(kResponseActivityLog, CZQString(log));
    r->m_forceRefresh = refresh;
    return r;
}

// Both bounds are meant to be exclusive: status 0 matches neither Range(0, 10) nor a range that
// ends below 0.
CMOXPluginCommandResponse* Range(int greaterThan, int lessThan, const char* box = "", const char* log = "",
                                 bool refresh = false) {
    auto* r = new CMOXPluginCommandResponse(greaterThan, lessThan);
    r->AddResponseOutput(kResponseMessageBox, CZQString(box));
    r->AddResponseOutput(kResponseActivityLog, CZQString(log));
    r->m_forceRefresh = refresh;
    return r;
}

}  // namespace

// QtTest runs each private slot as a test, and a slot whose name ends in "_data" supplies the rows
// for the slot with the same name without that ending.
class CMOXPluginCommandRunTest : public QObject {
    Q_OBJECT

private slots:
    // The arguments a program gets, one per line in brackets, for argument
    // templates against selections of no file, one and two.
    void placeholdersStayInsideTheirArgument_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QStringList>("arguments");
        // A placeholder without a value leaves an empty argument in place and does not drop it,
        // hence the leading "[]". In the last item the inner brackets come from the template and
        // the outer ones from the script.
        QTest::newRow("no file") << QStringList{} << "\"%1\" %TMOX_FILE% n=%TMOX_NUMFILES% [%TMOX_FILELIST%]"
                                 << QStringList{"[]", "[n=0]", "[[]]"};
        QTest::newRow("one file with blanks and quotes")
            << QStringList{"my \"odd\" file.c"} << "\"%1\" %TMOX_FILE% \"%TMOX_LOCALFILE%\" %TMOX_NUMFILES%"
            << QStringList{"[my \"odd\" file.c]", "[/work/my \"odd\" file.c]", "[1]"};
        // With two files the single-file placeholder is empty and the names move to the lists,
        // joined with a comma and a blank. The blank in "b c.h" and the ones after the commas must
        // not split the list into more arguments.
        QTest::newRow("two files")
            << QStringList{"a.c", "b c.h"} << "\"%1\" %TMOX_FILE% %TMOX_NUMFILES% %TMOX_FILELIST% %TMOX_LOCALFILELIST%"
            << QStringList{"[]", "[2]", "[a.c, b c.h]", "[/work/a.c, /work/b c.h]"};
        // Values are put in once and not scanned again; a second pass would turn this name into
        // "demo.txt".
        QTest::newRow("a value naming a placeholder is not expanded")
            << QStringList{"%TMOX_USER%.txt"} << "\"%1\" %TMOX_FILE%" << QStringList{"[%TMOX_USER%.txt]"};
        // Text around placeholders stays in the same argument: "--at=" + "Dev" + "/" + "Proj/src"
        // + ":" + "x.c". Quotes in the template group words and are then removed.
        QTest::newRow("several in one argument, quoted blanks kept")
            << QStringList{"x.c"} << "\"%1\" --at=%TMOX_BRANCH%/%TMOX_REPOSITORY%:%TMOX_FILE% \"two words\" -v"
            << QStringList{"[--at=Dev/Proj/src:x.c]", "[two words]", "[-v]"};
        QTest::newRow("unknown and lower-case placeholders stay")
            << QStringList{} << "\"%1\" %TMOX_NOTHING% %tmox_user% %TMOX_USER"
            << QStringList{"[%TMOX_NOTHING%]", "[%tmox_user%]", "[%TMOX_USER]"};
    }
    void placeholdersStayInsideTheirArgument() {
        QFETCH(QStringList, files);
        QFETCH(QString, commandLine);
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        // Quoting "$@" keeps each argument whole, and the brackets make empty ones visible. The
        // script's own name holds a blank, which is why the rows put "%1" in quotes.
        const QString script = WriteScript(dir, "print args.sh", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n");
        // QString::arg replaces only the numbered "%1", so the TMOX placeholders reach the command
        // untouched. The line is split into program and argument templates here, before any
        // selection is known, so blanks and quotes in a value come too late to split anything.
        const CMOXPluginCommand command(CZQStringFromQString(commandLine.arg(script)), true, 20);
        QCOMPARE(ToQString(command.GetProgram()), script);
        const CMOXPluginRunOutcome outcome = MOXStartPluginProgram(command.GetProgram(), command.GetArgumentTemplates(),
                                                                   Selection(files), true, 20);
        QCOMPARE(int(outcome.kind), int(CMOXPluginRunOutcome::kEnded));
        QCOMPARE(outcome.exitStatus, 0);
        QCOMPARE(Lines(outcome.output), arguments);
    }

    // Every non-empty field becomes its variable; one the client already
    // has is replaced (given once), and an empty one is not given, so a
    // stale value of the client's never reaches the program.
    void environmentReplacesTheClientsVariables() {
        QTemporaryDir dir;
        // The pattern is anchored at "^" and "=", so FILE does not also match FILELIST, and other
        // variables of the test machine are left out. FILEVERSION and FILELINK are listed although
        // the selection never sets them, which checks that they are absent.
        const QString script = WriteScript(dir, "env.sh",
                                          "env | grep -E '^TMOX_(USER|CLIENTMACHINE|MAINLINE|BRANCH|BRANCHTYPE|"
                                          "REPOSITORY|FILE|FILEVERSION|FILELINK|LOCALFILE|NUMFILES|FILELIST|"
                                          "LOCALFILELIST|OTHER)='\n");
        // The three variables cover three cases: the selection has a branch, so "stale" must
        // become "Dev"; the single-file field is empty in both runs, so "stale.c" must vanish;
        // TMOX_OTHER is no selection field and must pass through.
        qputenv("TMOX_BRANCH", "stale");
        qputenv("TMOX_FILE", "stale.c");
        qputenv("TMOX_OTHER", "kept");
        const CMOXPluginRunOutcome none =
            MOXStartPluginProgram(CZQStringFromQString(script), CZQStringList(), Selection({}), true, 20);
        const CMOXPluginRunOutcome two =
            MOXStartPluginProgram(CZQStringFromQString(script), CZQStringList(), Selection({"a.c", "b.c"}), true, 20);
        // The variables are removed before the first comparison, because a failing QCOMPARE
        // returns from the function and would leave them set for later tests.
        qunsetenv("TMOX_BRANCH");
        qunsetenv("TMOX_FILE");
        qunsetenv("TMOX_OTHER");
        QStringList gotNone = Lines(none.output), gotTwo = Lines(two.output);
        // The order in which env prints is not fixed, so both sides are sorted. A variable given
        // twice would add a line and fail the comparison.
        gotNone.sort();
        gotTwo.sort();
        const QStringList common{"TMOX_BRANCH=Dev", "TMOX_BRANCHTYPE=Workspace", "TMOX_CLIENTMACHINE=box",
                                 "TMOX_MAINLINE=Main", "TMOX_OTHER=kept", "TMOX_REPOSITORY=Proj/src",
                                 "TMOX_USER=demo"};
        // A count of 0 is still the non-empty text "0", so it is given, while the empty file lists
        // are not.
        QStringList expectNone = common + QStringList{"TMOX_NUMFILES=0"};
        QStringList expectTwo = common + QStringList{"TMOX_FILELIST=a.c, b.c",
                                                     "TMOX_LOCALFILELIST=/work/a.c, /work/b.c", "TMOX_NUMFILES=2"};
        expectNone.sort();
        expectTwo.sort();
        QCOMPARE(gotNone, expectNone);
        QCOMPARE(gotTwo, expectTwo);
    }

    // Past its limit the program's group gets SIGTERM; one that ignores it
    // is killed 2 seconds later. Either way no status is taken.
    void timeoutStopsTheProgram_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("minimumMs");
        QTest::addColumn<int>("maximumMs");
        // With exec the sleep takes over the shell's process, so the pid written to the file is
        // the one to be stopped. The limit is 1 second; ending before 2600 ms shows that the 2
        // second grace period was not waited out.
        QTest::newRow("ends on SIGTERM") << QByteArray("echo $$ > \"$1\"\nexec sleep 60\n") << 900 << 2600;
        // The ignored signal is inherited by each sleep, so only SIGKILL ends the loop. 1 second
        // of limit plus 2 of grace gives about 3 seconds, hence the lower bound of 2900 ms.
        QTest::newRow("ignores SIGTERM") << QByteArray("trap '' TERM\necho $$ > \"$1\"\nwhile :; do sleep 1; done\n")
                                         << 2900 << 6000;
    }
    void timeoutStopsTheProgram() {
        QFETCH(QByteArray, body);
        QFETCH(int, minimumMs);
        QFETCH(int, maximumMs);
        QTemporaryDir dir;
        const QString script = WriteScript(dir, "slow.sh", body);
        const QString pidFile = dir.filePath("pid");
        QElapsedTimer timer;
        timer.start();
        CZQStringList arguments;
        Fill(arguments, {pidFile});
        const CMOXPluginRunOutcome outcome =
            MOXStartPluginProgram(CZQStringFromQString(script), arguments, Selection({}), true, 1);
        const qint64 elapsed = timer.elapsed();
        QCOMPARE(int(outcome.kind), int(CMOXPluginRunOutcome::kTimedOut));
        QVERIFY2(elapsed >= minimumMs && elapsed <= maximumMs, qPrintable(QString::number(elapsed)));
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const pid_t pid = file.readAll().trimmed().toInt();
        QVERIFY(pid > 0);
        // Signal 0 sends nothing and only asks whether the process exists. An ended process that
        // nobody has waited for still counts as existing, so -1 shows that the program was stopped
        // and also reaped.
        QCOMPARE(::kill(pid, 0), -1);
    }

    // Exit statuses arrive as 0 to 255; a program that cannot start, or
    // one not waited for, gives no status.
    void exitStatusAndStarts() {
        QTemporaryDir dir;
        const QString exit255 = WriteScript(dir, "exit.sh", "echo out; echo err >&2; exit 255\n");
        CMOXPluginRunOutcome ended =
            MOXStartPluginProgram(CZQStringFromQString(exit255), CZQStringList(), Selection({}), true, 0);
        QCOMPARE(int(ended.kind), int(CMOXPluginRunOutcome::kEnded));
        QCOMPARE(ended.exitStatus, 255);
        QCOMPARE(Lines(ended.output).size(), 2);  // output and errors together
        const CMOXPluginRunOutcome missing = MOXStartPluginProgram(CZQStringFromQString(dir.filePath("missing.sh")),
                                                                   CZQStringList(), Selection({}), true, 0);
        QCOMPARE(int(missing.kind), int(CMOXPluginRunOutcome::kNotStarted));
        // This file exists and holds a valid script but lacks the execute permission that
        // WriteScript would set, so it is written by hand to cover a failed start other than a
        // missing file.
        const QString plain = dir.filePath("plain.sh");
        QFile file(plain);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nexit 0\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(int(MOXStartPluginProgram(CZQStringFromQString(plain), CZQStringList(), Selection({}), true, 0).kind),
                 int(CMOXPluginRunOutcome::kNotStarted));
        // Without waiting, the outcome says only that the program started, so the marker file is
        // the proof that it ran. Polling for it also keeps the temporary directory in place until
        // the script has written there.
        const QString marker = dir.filePath("ran");
        const QString touch = WriteScript(dir, "touch.sh", "echo ran > \"$1\"\n");
        CZQStringList arguments;
        Fill(arguments, {marker});
        const CMOXPluginRunOutcome started =
            MOXStartPluginProgram(CZQStringFromQString(touch), arguments, Selection({}), false, 0);
        QCOMPARE(int(started.kind), int(CMOXPluginRunOutcome::kStarted));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
    }

    // Every matching response runs, in declaration order: refresh, box,
    // log line, with "%stdoutput%" as the output each time it appears.
    void responsesByExitStatus_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("events");
        // Status 3 matches the list {3} and then the range from 0 to 10. The box of the first
        // response therefore precedes the refresh and log line of the second.
        QTest::newRow("3: listed and in range") << 3 << QStringList{"box:three", "refresh", "log:r=[out]"};
        QTest::newRow("255 listed") << 255 << QStringList{"box:[out] and [out]"};
        // Zero lies on the edge of both ranges and inside neither, and no list names it.
        QTest::newRow("0: none") << 0 << QStringList{};
        QTest::newRow("-1 (signal): range below 0") << -1 << QStringList{"log:killed"};
    }
    void responsesByExitStatus() {
        QFETCH(int, status);
        QFETCH(QStringList, events);
        CMOXPluginCommandResponseList responses;
        responses.Append(Values({3}, "three"));
        responses.Append(Range(0, 10, "", "r=%stdoutput%", true));
        responses.Append(Values({255}, "%stdoutput% and %stdoutput%"));
        responses.Append(Range(CMOXPluginCommandResponse::kNoLowerBound, 0, "", "killed"));
        Recorder recorder;
        MOXProcessPluginResponses(responses, status, CZQString("[out]"), recorder);
        QCOMPARE(recorder.events, events);
    }

    // A whole run: the responses of a waited program, the launch error for
    // one that cannot start or takes too long, nothing at all for one not
    // waited for, and a stored report left to the window.
    void wholeRuns() {
        QTemporaryDir dir;
        // The argument is printed without a newline, so the log text must match exactly, and the
        // markup in the file name must arrive unchanged. Status 3 is the one that the response
        // below listens for.
        const QString script = WriteScript(dir, "three.sh", "printf '%s' \"$1\"; exit 3\n");
        const QString slow = WriteScript(dir, "slow.sh", "exec sleep 30\n");
        // "RunReport=42" differs from "runreport=42" only in case, yet it is taken as a program
        // name that cannot be started, so the prefix must match case exactly.
        const struct {
            const char* name;
            QString line;
            bool wait;
            unsigned int timeout;
            QStringList events;
        } rows[] = {
            {"waited", "\"" + script + "\" \"%TMOX_FILE%\"", true, 0, {"log:got <b>x</b>.c"}},
            {"not waited", "\"" + script + "\" x", false, 0, {}},
            {"missing program", "\"" + dir.filePath("none.sh") + "\"", true, 0, {QString("box:") + kPluginLaunchError}},
            {"too slow", "\"" + slow + "\"", true, 1, {QString("box:") + kPluginLaunchError}},
            {"stored report without a window", "runreport=42", true, 0, {}},
            {"RunReport= is a program", "RunReport=42", true, 0, {QString("box:") + kPluginLaunchError}},
        };
        for (const auto& row : rows) {
            CMOXPluginCommand command(CZQStringFromQString(row.line), row.wait, row.timeout);
            // Every row gets the same response, so a row without a log event shows that no status
            // 3 was processed for it.
            command.GetResponses().Append(Values({3}, "", "got %stdoutput%"));
            Recorder recorder;
            MOXRunPluginCommand(command, Selection({"<b>x</b>.c"}), nullptr, recorder);
            // The rows are looped over here and not fed through a data slot, so the message has to
            // carry the row's name and the events received.
            QVERIFY2(recorder.events == row.events, qPrintable(QString(row.name) + ": " + recorder.events.join("|")));
        }
    }

    void fieldTable() {
        // Valid indexes run from 0 to 12. Placeholders carry percent signs and variable names do
        // not, and an index just outside either end gives null.
        QCOMPARE(QString(MOXPluginFieldPlaceholder(0)), QString("%TMOX_USER%"));
        QCOMPARE(QString(MOXPluginFieldPlaceholder(12)), QString("%TMOX_LOCALFILELIST%"));
        QCOMPARE(QString(MOXPluginFieldEnvName(6)), QString("TMOX_FILE"));
        QVERIFY(!MOXPluginFieldPlaceholder(13));
        QVERIFY(!MOXPluginFieldEnvName(-1));
    }
};

TMOX_QTEST_CLASS(CMOXPluginCommandRunTest)
#include "CMOXPluginCommandRun_test.moc"
