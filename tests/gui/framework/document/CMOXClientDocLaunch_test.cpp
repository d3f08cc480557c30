// Starting external tools from command templates: the template filled as an
// argument vector, and the three ways of starting a program.
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "foundation/files/CVRProcess.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "protocol/CZQRequestFileTransfer.h"
#include "support/TemporaryTransfer.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"

namespace {

using tmoxqtest::Bracketed;

using Strings = std::vector<std::string>;

// Fills a template and copies the result into a vector that can be compared whole. The switches
// and titles default to empty, so a call names them only where it needs them.
Strings Expanded(const char* command, const char* file1, const char* file2, const char* file3,
                 const char* switches = "", const char* title1 = "", const char* title2 = "",
                 const char* title3 = "") {
    CZQStringList arguments;
    CMOXClientDoc::ExpandExternalAppCommand(CZQString::fromUTF8(command), CZQString::fromUTF8(file1),
                                            CZQString::fromUTF8(file2), CZQString::fromUTF8(file3),
                                            CZQString::fromUTF8(switches), CZQString::fromUTF8(title1),
                                            CZQString::fromUTF8(title2), CZQString::fromUTF8(title3), arguments);
    Strings out;
    // GetStringAt counts from 1, so the loop includes GetCount itself; an empty list gives an
    // empty vector.
    for (uint32_t i = 1; i <= arguments.GetCount(); ++i) out.push_back(tmoxtest::Text(*arguments.GetStringAt(i)));
    return out;
}

}  // namespace

// The first slot checks the filling alone; the others go through the three launch calls, which
// differ in who owns what afterwards. LaunchExternalAppWithFileResp takes over the temporary files
// once it has a program to try, and LaunchExternalAppUsingVRProcess gives the caller a process to
// wait for and delete.
class CMOXClientDocLaunchTest : public QObject {
    Q_OBJECT

private slots:
    // %1 to %3 stand for the files, %4 and %5 for titles and %z for the switches. A file or title
    // stays one argument whatever blanks it holds, while switches are split with their quotes
    // honoured. Without placeholders the non-empty files are appended: "/bin/diff" with "/one", ""
    // and "/three" gives three arguments. A leading dash is covered only where the file is the
    // whole argument: "-rf" becomes "./-rf", but "--file=%1" gives "--file=-rf". An empty title
    // leaves no argument, unlike an empty file.
    void templatesFillAsArgumentVectors() {
        const struct {
            const char* command;
            const char* file1;
            const char* file2;
            const char* file3;
            const char* switches;
            const char* title1;
            const char* title2;
            Strings expected;
        } rows[] = {
            {"/bin/diff %1 %2", "/a b/one.txt", "/c d/two.txt", "", "", "", "", {"/bin/diff", "/a b/one.txt", "/c d/two.txt"}},
            {"/bin/diff", "/one", "", "/three", "", "", "", {"/bin/diff", "/one", "/three"}},
            {"/bin/diff \"%1\" %2", "/x y", "/z", "", "", "", "", {"/bin/diff", "/x y", "/z"}},
            {"\"/my tools/diff\" --left=%1 %2", "/a b", "/c", "", "", "", "", {"/my tools/diff", "--left=/a b", "/c"}},
            // File names keep quotes, "%" signs and placeholders as they are.
            {"/t %1 %2", "/q\"uote", "/p%2c%z", "", "-s", "", "", {"/t", "/q\"uote", "/p%2c%z"}},
            {"/t %1 %2", "-rf", "/ok", "", "", "", "", {"/t", "./-rf", "/ok"}},
            {"/t --file=%1", "-rf", "", "", "", "", "", {"/t", "--file=-rf"}},
            // An empty file stays an empty argument where a blank precedes it.
            {"/t %1 %2 %3", "/a", "/b", "", "", "", "", {"/t", "/a", "/b", ""}},
            {"/t %1 %2 %z", "/a", "/b", "", "/TitleLeft \"Main/x.c, Branch Main\"", "", "",
             {"/t", "/a", "/b", "/TitleLeft", "Main/x.c, Branch Main"}},
            {"/t %z %1", "/a", "", "", "", "", "", {"/t", "/a"}},
            {"/t %1 %4 -R %5", "/a", "", "", "", "Main/x.c, Branch Main", "", {"/t", "/a", "Main/x.c, Branch Main", "-R"}},
            {"/t %1 \"%4\" %5", "/a", "", "", "", "bare", "two words", {"/t", "/a", "bare", "two words"}},
            {"/t 100% %1", "/a", "", "", "", "", "", {"/t", "100%", "/a"}},
            {"  /t   %1  ", "/a", "", "", "", "", "", {"/t", "/a"}},
        };
        // The third title has no column here; %6, which takes it, is tried with the merge tool
        // below.
        for (const auto& row : rows)
            QCOMPARE(Bracketed(Expanded(row.command, row.file1, row.file2, row.file3, row.switches, row.title1,
                                     row.title2)),
                     Bracketed(row.expected));
        // Files are not appended when the template names no program: an empty template and one of
        // blanks both give an empty list.
        QCOMPARE(Bracketed(Expanded("", "/a", "/b", "")), QByteArray());
        QCOMPARE(Bracketed(Expanded("   ", "/a", "/b", "")), QByteArray());
    }

    void anEmptyTemplateStartsNothing() {
        CMOXClientDoc doc;
        tmoxtest::TempDir dir;
        CZQRequestFileTransferResponse* first = tmoxtest::TemporaryTransfer(dir, "one.tmp", true);
        // Null stands for "no second file". The launch takes both pointers by reference, so it can
        // clear them when it takes the files over.
        CZQRequestFileTransferResponse* second = nullptr;
        const CZQString none;
        QVERIFY(!doc.LaunchExternalApp(none, CZQString("/a"), none, none, none, none, none, none));
        // An empty template is refused before the files change hands, so first must still be set
        // afterwards and is deleted here.
        QVERIFY(!doc.LaunchExternalAppWithFileResp(none, CZQString("/a"), none, none, none, none, none, none, first,
                                                   second));
        QVERIFY(first);  // still the caller's
        delete first;
        CVRProcess* process = nullptr;
        // Starts as true so that the check below proves the call wrote false on its way out.
        bool started = true;
        QVERIFY(!doc.LaunchExternalAppUsingVRProcess(none, CZQString("/a"), none, none, none, none, none, none,
                                                     process, started));
        QVERIFY(!started);
        QVERIFY(!process);
    }

    void aViewerStartsWithItsArguments() {
        const tmoxqtest::ScriptTool tool;
        tmoxtest::TempDir files;
        // The blank in the name shows that the path reaches the tool as one argument without
        // quotes in the template.
        const std::string file = files.write("my file.txt", "viewed\n");
        CMOXClientDoc doc;
        const CZQString none;
        // %4 takes the first of the three titles, which come after the switches in the call.
        QVERIFY(doc.LaunchExternalApp(CZQString(tool.Template(" %1 %4").c_str()), CZQString(file.c_str()), none,
                                      none, none, CZQString("a title"), none, none));
        QVERIFY(tool.Ran());
        QCOMPARE(Bracketed(tool.Arguments()), Bracketed({file, "a title"}));
        QCOMPARE(tool.FileAt(1), std::string("viewed\n"));
        QVERIFY(tool.WaitForExit());
        // A program that does not exist is reported through the return value, so a caller can tell
        // it from a viewer that started.
        QVERIFY(!doc.LaunchExternalApp(CZQString("/no/such/viewer %1"), CZQString(file.c_str()), none, none, none,
                                       none, none, none));
        // No application bundles to open here, quoted or not.
        QVERIFY(!doc.LaunchExternalApp(CZQString("\"/Applications/My Viewer.app\" %1"), CZQString(file.c_str()), none,
                                       none, none, none, none, none));
    }

    void aCompareToolKeepsItsFilesUntilItEnds() {
        const tmoxqtest::ScriptTool tool;
        // Keeps the script alive while the checks below look at the running process and its files;
        // a script that ended at once could have its files removed before they are seen.
        tool.SleepFor("0.5");
        tmoxtest::TempDir dir;
        CZQRequestFileTransferResponse* first = tmoxtest::TemporaryTransfer(dir, "left version.tmp", true);
        CZQRequestFileTransferResponse* second = tmoxtest::TemporaryTransfer(dir, "right.tmp", false);
        const std::string left = dir.file("left version.tmp"), right = dir.file("right.tmp");
        CMOXClientDoc doc;
        const CZQString none;
        // The switches arrive as two arguments, "/TitleLeft" and "x, Branch Main": the quotes
        // group the words and are then dropped.
        QVERIFY(doc.LaunchExternalAppWithFileResp(CZQString(tool.Template(" %1 %2 %z").c_str()),
                                                  CZQString(left.c_str()), CZQString(right.c_str()), none,
                                                  CZQString("/TitleLeft \"x, Branch Main\""), none, none, none,
                                                  first, second));
        // Cleared pointers mean that the document owns both files now; the caller must not delete
        // them.
        QVERIFY(!first && !second);
        QCOMPARE(doc.GetProcessManager().GetProcessCount(), size_t(1));
        QVERIFY(tool.Ran());
        QCOMPARE(Bracketed(tool.Arguments()), Bracketed({left, right, "/TitleLeft", "x, Branch Main"}));
        QCOMPARE(tool.FileAt(1), std::string("version text"));
        // Has to come before ToolsEnded, because the files go when the tool ends.
        QVERIFY(tmoxtest::Exists(left) && tmoxtest::Exists(right));
        QVERIFY(tmoxqtest::ToolsEnded(doc));
        QVERIFY(!tmoxtest::Exists(left) && !tmoxtest::Exists(right));

        // A program that cannot start has its files deleted at once.
        first = tmoxtest::TemporaryTransfer(dir, "again.tmp", false);
        second = nullptr;
        QVERIFY(!doc.LaunchExternalAppWithFileResp(CZQString("/no/such/tool %1"), CZQString("/a"), none, none, none,
                                                   none, none, none, first, second));
        // Cleared on this failure too, unlike the empty template: once there is a program to try,
        // the files are the document's even if it does not start.
        QVERIFY(!first);
        QVERIFY(!tmoxtest::Exists(dir.file("again.tmp")));
    }

    void aMergeToolIsHandedBackToBeWaitedFor() {
        const tmoxqtest::ScriptTool tool;
        // An exit code other than 0 or 1 shows that the tool's own code comes through, not a plain
        // success or failure.
        tool.ExitWith(3);
        CMOXClientDoc doc;
        const CZQString none;
        CVRProcess* raw = nullptr;
        bool started = false;
        // %6 takes the third title. The first two are empty, and the template does not ask for
        // them.
        QVERIFY(doc.LaunchExternalAppUsingVRProcess(CZQString(tool.Template(" %1 %2 %3 %z %6").c_str()),
                                                    CZQString("/a"), CZQString("/b"), CZQString("/c"),
                                                    CZQString("/MergeRightOnly"), none, none,
                                                    CZQString("base title"), raw, started));
        // Takes ownership at once, since a failing QVERIFY returns from the slot and would
        // otherwise leak the process.
        std::unique_ptr<CVRProcess> process(raw);
        QVERIFY(started && process);
        // The exit code and the recorded arguments are read after this wait, when the script has
        // finished.
        QVERIFY(process->WaitForProcessToComplete(10));
        QCOMPARE(process->GetProcessReturnValue(), 3);
        QCOMPARE(Bracketed(tool.Arguments()), Bracketed({"/a", "/b", "/c", "/MergeRightOnly", "base title"}));

        // The first process stays with the unique_ptr, so clearing the raw pointer loses nothing
        // and lets the next check see what the second call hands out.
        raw = nullptr;
        QVERIFY(!doc.LaunchExternalAppUsingVRProcess(CZQString("/no/such/tool"), CZQString("/a"), none, none, none,
                                                     none, none, none, raw, started));
        // Deletes the finished process and takes the second one. A failed start still hands out an
        // object, so callers must delete it whatever started says.
        process.reset(raw);
        QVERIFY(!started);
        QVERIFY(process);  // the caller's to delete
    }
};
TMOX_QTEST_CLASS(CMOXClientDocLaunchTest)

#include "CMOXClientDocLaunch_test.moc"
