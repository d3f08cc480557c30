// The local differences report runner: the options' arguments, a run of the
// system's diff with names that a shell would read (each one argument), and
// every failing way out (no program, a program that does not end in time,
// diff's trouble status), which leave the output file as it was and no
// temporary file behind; the output file column: absent or holding an older
// report.
#include <QDir>
#include <QtTest>
#include <string>
#include <sys/stat.h>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/panes/history/CMOXReportDiffInfo.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

// Checks the report runner by its argument lists, its error text, the content of the output file
// and the file names left in the folder. One test only reads the arguments built from the options;
// two others generate reports from real files in temporary folders, using the system's diff, a
// script or a path with no program. The last looks at how a program name is resolved. The helpers
// turn 1-based string lists and folder listings into Qt lists that can be compared whole.
QStringList Arguments(const CZQStringList& list, uint32_t from = 1) {
    QStringList out;
    for (uint32_t i = from; i <= list.GetCount(); ++i) out << ToQString(*list.GetStringAt(i));
    return out;
}

// Hidden files are included, so a leftover temporary file whose name starts with a dot is noticed
// too. Sorting by name makes two listings of the same folder equal.
QStringList FilesIn(const std::string& folder) {
    return QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The file needs the execute permission, or starting it would fail and a slow program could not be
// told from a missing one.
std::string Script(const tmoxtest::TempDir& dir, const std::string& name, const std::string& body) {
    const std::string path = dir.write(name, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path;
}

}  // namespace

// The class has no data members: each row builds its own folders and report object, so rows do not
// depend on their order.
class CMOXReportDiffInfoTest : public QObject {
    Q_OBJECT

private slots:
    void optionArguments_data() {
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<bool>("ignoreWhitespace");
        QTest::addColumn<bool>("ignoreAmount");
        QTest::addColumn<bool>("ignoreBlank");
        QTest::addColumn<bool>("unified");
        QTest::addColumn<int>("context");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("case, blank lines, context 5") << true << false << false << true << false << 5
                                                      << QStringList{"-a", "-i", "-B", "-c5"};
        QTest::newRow("all white space, unified 3") << false << true << false << false << true << 3
                                                    << QStringList{"-a", "-w", "-u3"};
        // The white space flags do not replace each other: -w and -b both appear, in this fixed
        // order. A context of 0 is still written out, as -u0.
        QTest::newRow("every flag, unified 0") << true << true << true << true << true << 0
                                               << QStringList{"-a", "-i", "-w", "-b", "-B", "-u0"};
    }
    void optionArguments() {
        QFETCH(bool, ignoreCase);
        QFETCH(bool, ignoreWhitespace);
        QFETCH(bool, ignoreAmount);
        QFETCH(bool, ignoreBlank);
        QFETCH(bool, unified);
        QFETCH(int, context);
        QFETCH(QStringList, arguments);
        structDiffReportOptions options;
        options.ignoreCase = ignoreCase;
        options.ignoreWhitespace = ignoreWhitespace;
        options.ignoreWhitespaceAmount = ignoreAmount;
        options.ignoreBlankLines = ignoreBlank;
        options.unifiedFormat = unified;
        options.contextLines = context;
        // Only the argument list is asked for and no report is generated, so the output path need
        // not be writable.
        CMOXReportDiffInfo report(CZQString("/nowhere/report.txt"), options);
        QCOMPARE(Arguments(report.GetOptionArguments()), arguments);
    }

    // Names a shell would act on reach diff as they are; the report takes
    // the output file's place whether it was there or not.
    void aReportOfTwoFiles_data() {
        QTest::addColumn<bool>("outputExists");
        QTest::newRow("no output file yet") << false;
        QTest::newRow("an older report") << true;
    }
    void aReportOfTwoFiles() {
        QFETCH(bool, outputExists);
        tmoxtest::TempDir dir;
        // A shell would run the touch inside $(...) here, and would end the command at the
        // semicolon in the second name.
        const std::string from = dir.write("-a b\"$(touch pwned).txt", "one\ntwo\n");
        const std::string to = dir.write("new; touch pwned", "one\nthree\n");
        const std::string output = dir.file("report.txt");
        if (outputExists) dir.write("report.txt", "older report\n");
        structDiffReportOptions options;
        // The format is left at its default, which the expected -u1 shows to be unified.
        options.contextLines = 1;
        CMOXReportDiffInfo report(CZQString(output.c_str()), options);
        // The first file has a branch name and gets the label "version 1 in <...>"; the second has
        // an empty one and its label stops at "version 2". The files differ, so diff ends with
        // status 1, which has to count as success.
        QVERIFY(report.GenerateDiffInfo(CZQString("1"), CZQString("ma\"in` <x>"), CZQString(from.c_str()),
                                        CZQString("2"), CZQString(), CZQString(to.c_str())));
        QCOMPARE(ToQString(report.GetLastErrorText()), QString());
        // Starts at place 2 to leave the list's first entry out of the comparison.
        const QStringList arguments = Arguments(report.GetLastArguments(), 2);
        // The "--" ends diff's options, so nothing after it can be read as one.
        QCOMPARE(arguments, (QStringList{"-a", "-u1", "-L", "version 1 in <ma\"in` <x>>", "-L", "version 2", "--",
                                         QString::fromStdString(from), QString::fromStdString(to)}));
        QCOMPARE(QString::fromStdString(tmoxtest::TempDir::read(output)),
                 QStringLiteral("--- version 1 in <ma\"in` <x>>\n+++ version 2\n@@ -1,2 +1,2 @@\n one\n-two\n+three\n"));
        // Nothing ran through a shell, and no temporary file stayed.
        QCOMPARE(FilesIn(dir.path()), (QStringList{QString::fromStdString(from.substr(dir.path().size() + 1)),
                                                   "new; touch pwned", "report.txt"}));
    }

    // Each failure: "Diff process error.", the output file as it was, no
    // temporary file left.
    void failuresLeaveTheOutputAlone_data() {
        QTest::addColumn<QString>("program");  // "missing", "slow", "trouble"
        QTest::addColumn<bool>("outputExists");
        // Three programs with two output states give six rows, with names such as "slow, older
        // report".
        for (const char* program : {"missing", "slow", "trouble"})
            for (bool exists : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(program).arg(exists ? "older report" : "none")))
                    << QString::fromLatin1(program) << exists;
    }
    void failuresLeaveTheOutputAlone() {
        QFETCH(QString, program);
        QFETCH(bool, outputExists);
        tmoxtest::TempDir tools;
        tmoxtest::TempDir dir;
        const std::string from = dir.write("a.txt", "one\n");
        std::string to = dir.write("b.txt", "two\n");
        const std::string output = dir.file("report.txt");
        if (outputExists) dir.write("report.txt", "older report\n");
        std::string diff = "/usr/bin/diff";
        if (program == QLatin1String("missing")) diff = tools.file("no such diff");
        // The script writes a line before it hangs, so there is partial output that must not reach
        // the report. With exec, sleep takes over the shell's process, so ending that process
        // leaves no sleep running behind it.
        if (program == QLatin1String("slow")) diff = Script(tools, "slow", "echo partial\nexec sleep 30\n");
        if (program == QLatin1String("trouble")) to = dir.file("gone.txt");  // diff ends with 2
        // Taken once all inputs are written. It holds report.txt only in the rows with an older
        // report, so the later comparison catches a lost or newly made output file as well as a
        // leftover.
        const QStringList before = FilesIn(dir.path());
        CMOXReportDiffInfo report(CZQString(output.c_str()), structDiffReportOptions(), CZQString(diff.c_str()));
        // One second is far below the script's 30, so the slow row ends by the time limit.
        report.SetWaitSeconds(1);
        QVERIFY(!report.GenerateDiffInfo(CZQString("1"), CZQString("main"), CZQString(from.c_str()), CZQString("2"),
                                         CZQString("main"), CZQString(to.c_str())));
        QCOMPARE(ToQString(report.GetLastErrorText()), QStringLiteral("Diff process error."));
        QCOMPARE(FilesIn(dir.path()), before);
        // Without an older report the text read is empty; the folder comparison above is what
        // tells a missing file from an empty one.
        QCOMPARE(QString::fromStdString(tmoxtest::TempDir::read(output)),
                 outputExists ? QStringLiteral("older report\n") : QString());
    }

    void theProgramIsFoundAlongPath() {
        QVERIFY(!ToQString(CMOXReportDiffInfo::ResolveProgram(CZQString("diff"))).isEmpty());
        // A full path comes back unchanged, while a name not found along PATH and an empty name
        // both give an empty string.
        QCOMPARE(CMOXReportDiffInfo::ResolveProgram(CZQString("/opt/x/diff")), CZQString("/opt/x/diff"));
        QCOMPARE(CMOXReportDiffInfo::ResolveProgram(CZQString("no-such-program-here")), CZQString());
        QCOMPARE(CMOXReportDiffInfo::ResolveProgram(CZQString()), CZQString());
    }
};

TMOX_QTEST_CLASS(CMOXReportDiffInfoTest)
#include "CMOXReportDiffInfo_test.moc"
