// Merging into a local file: two- and three-way merges through a script
// tool that saves or does not save the target, the tool's files and the
// user's file, and the merges that fetch server versions (through the
// devserver).
#include <sys/stat.h>

#include <QtTest>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXDiffMergeSettings.h"
#include "support/DevServer.h"
#include "support/TemporaryTransfer.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/GuiffyStandIn.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"

namespace {

using tmoxqtest::Bracketed;

using Kind = CMOXDiffMergeSettings::MOXDiffMergeType;
using Strings = std::vector<std::string>;

CZQString Z(const std::string& text) { return CZQString::fromUTF8(text.c_str()); }

// The text a target holds after a script told to edit it has run; the checks compare against it to
// tell a saved merge from an untouched file.
const std::string kMerged = "merged by the tool\n";
const std::string kMine = "the user's work\n";

}  // namespace

// Most slots follow one pattern: write the files, register a tool for a file pattern with UseTool,
// merge, then compare the message boxes, the tool's arguments and the target's bytes. In the
// templates %1 is the other side, %2 the local target and %3 the ancestor, so a script that edits
// argument 2 plays a tool that saves.
class CMOXClientDocMergeTest : public QObject {
    Q_OBJECT

private slots:
    // The target's state (writable or not) and what the tool does are the
    // columns; the user's work survives every tool that does not save. A
    // tool that ran and exited with 0 merged as far as the merge can tell:
    // whether it saved, its callers see by the target's time.
    void twoWayMergesThroughAScriptTool() {
        // kSaves writes the target and exits with 0, kLeaves exits with 0 without writing, kFails
        // exits with 1, and kMissing names a program that does not exist.
        enum Tool { kSaves, kLeaves, kFails, kMissing };
        // The result follows the exit code, not the saving: kLeaves gives true with the target
        // unchanged. A tool that ran and failed gives false without a box; one that could not
        // start gives false with a message.
        const struct {
            Tool tool;
            bool readOnly;
            bool result;
            QStringList messages;
        } rows[] = {
            {kSaves, false, true, {}},
            {kSaves, true, true, {}},
            {kLeaves, false, true, {}},
            {kFails, true, false, {}},
            {kMissing, true, false,
             {"An error occurred while attempting to launch the associated 2-way merge utility."}},
        };
        for (const auto& row : rows) {
            // The files, the script and the document are made anew for each row, so no saved text,
            // recorded argument or tool count carries over.
            tmoxtest::TempDir dir;
            const std::string theirs = dir.write("theirs.txt", "their text\n");
            const std::string target = dir.write("mine.txt", kMine);
            if (row.readOnly) ::chmod(target.c_str(), 0444);
            const tmoxqtest::ScriptTool tool;
            if (row.tool == kSaves) tool.EditArgument(2);
            if (row.tool == kFails) tool.ExitWith(1);
            CMOXClientDoc doc;
            // A two-way merge has no ancestor, so %3, put last here, reaches the tool as an empty
            // argument: the "" that ends the expected list.
            tmoxqtest::UseTool(doc, "*.txt", false, Kind::kSelectedApplication,
                               row.tool == kMissing ? "/no/such/tool %1 %2" : tool.Template(" %1 %2 %4 %5 %3"));
            // Starts as the opposite of what the row expects, so the comparison passes only if the
            // merge really set it.
            bool result = !row.result;
            const QStringList shown = tmoxqtest::MessagesDuring([&] {
                result = doc.PerformMerge(nullptr, Z(theirs), Z(target), Z("Their side"), Z("Mine"),
                                          kMOXFileTypeText, CZQString());
            });
            QCOMPARE(result, row.result);
            QCOMPARE(shown, row.messages);
            QCOMPARE(tmoxtest::TempDir::read(target), row.tool == kSaves ? kMerged : kMine);
            // Holds for the failing and the missing tool as well: the target stays writable after
            // a merge that did not happen.
            QVERIFY(!tmoxtest::IsReadOnly(target));  // made writable before any tool
            if (row.tool != kMissing)
                QCOMPARE(Bracketed(tool.Arguments()), Bracketed({theirs, target, "Their side", "Mine", ""}));
            // The other side is input; it keeps its text even when the tool saves.
            QCOMPARE(tmoxtest::TempDir::read(theirs), std::string("their text\n"));
        }
    }

    // A merge tool that does not start ends no other tool's count: the
    // files kept while another external tool runs stay until it ends.
    void aToolThatDoesNotStartLeavesAnotherToolsFiles() {
        tmoxtest::TempDir dir;
        const std::string theirs = dir.write("theirs.txt", "their text\n");
        const std::string target = dir.write("mine.txt", kMine);
        CMOXClientDoc doc;
        tmoxtest::TempDir other;
        // Counts one external tool in use without starting a program; its file is kept until that
        // count ends.
        doc.KeepExternalToolTransfers(tmoxtest::TemporaryTransfer(other, "other.tmp", true), nullptr);
        QCOMPARE(doc.GetExternalToolUseCount(), 1);
        tmoxqtest::UseTool(doc, "*.txt", false, Kind::kSelectedApplication, "/no/such/tool %1 %2");
        const QStringList shown = tmoxqtest::MessagesDuring([&] {
            QVERIFY(!doc.PerformMerge(nullptr, Z(theirs), Z(target), Z("Their side"), Z("Mine"), kMOXFileTypeText,
                                      CZQString()));
        });
        QCOMPARE(shown.size(), 1);
        // Were the failed start to lower the count, it would go from 1 to 0 and the other tool's
        // file would be deleted under it.
        QCOMPARE(doc.GetExternalToolUseCount(), 1);
        QVERIFY(tmoxtest::Exists(other.file("other.tmp")));
        // Ends the remaining use, which shows that the file was held by the count and is released
        // with it.
        doc.KillExternalProcess();
        QVERIFY(!tmoxtest::Exists(other.file("other.tmp")));
    }

    void threeWayMergesAndTheirFallBacks() {
        tmoxtest::TempDir dir;
        const std::string theirs = dir.write("theirs.txt", "theirs\n"), base = dir.write("base.txt", "base\n");
        const std::string target = dir.write("mine.txt", kMine);
        // Only the three-way script edits the target, so the text of the target also tells which
        // of the two ran.
        const tmoxqtest::ScriptTool two, three;
        three.EditArgument(2);
        CMOXClientDoc doc;
        tmoxqtest::UseTool(doc, "*.txt", false, Kind::kSelectedApplication, two.Template(" %1 %2"),
                           Kind::kSelectedApplication, three.Template(" %1 %2 %3 %z %4 %5 %6"));
        // The test passes no switches; "/MergeRightOnly" in the arguments below is what the merge
        // itself supplies for %z.
        QVERIFY(doc.PerformMerge(nullptr, Z(theirs), Z(target), Z("T1"), Z("T2"), Z(base), Z("Base"), false,
                                 kMOXFileTypeText, CZQString()));
        QCOMPARE(Bracketed(three.Arguments()), Bracketed({theirs, target, base, "/MergeRightOnly", "T1", "T2", "Base"}));
        QCOMPARE(tmoxtest::TempDir::read(target), kMerged);
        // Without an ancestor, and for a row without a three-way tool, the
        // two-way tool runs.
        QVERIFY(doc.PerformMerge(nullptr, Z(theirs), Z(target), Z("T1"), Z("T2"), CZQString(), Z("Base"), false,
                                 kMOXFileTypeText, CZQString()));
        QCOMPARE(Bracketed(two.Arguments()), Bracketed({theirs, target}));
        // Registers no three-way tool this time. The swapped order, %2 before %1, sets the
        // arguments of this run apart from those the same script recorded above.
        tmoxqtest::UseTool(doc, "*.txt", false, Kind::kSelectedApplication, two.Template(" %2 %1"));
        QVERIFY(doc.PerformMerge(nullptr, Z(theirs), Z(target), Z("T1"), Z("T2"), Z(base), Z("Base"), false,
                                 kMOXFileTypeText, CZQString()));
        QCOMPARE(Bracketed(two.Arguments()), Bracketed({target, theirs}));
        // Without an ancestor the row is judged as a two-way merge: a binary
        // file goes to the two-way tool, whatever the three-way one is.
        const std::string image = dir.write("mine.bin", "\x01\x02"), imageTheirs = dir.write("theirs.bin", "\x03");
        // Guiffy refuses binary files with a message box. If the row were judged by its three-way
        // tool, that box or another would show up in the list below, which must stay empty.
        tmoxqtest::UseTool(doc, "*.bin", false, Kind::kSelectedApplication, two.Template(" %1 %2"), Kind::kGuiffy,
                           "");
        const QStringList shown = tmoxqtest::MessagesDuring([&] {
            doc.PerformMerge(nullptr, Z(imageTheirs), Z(image), Z("T1"), Z("T2"), CZQString(), CZQString(), false,
                             kMOXFileTypeBinary, CZQString());
        });
        QCOMPARE(shown, QStringList());
        QCOMPARE(Bracketed(two.Arguments()), Bracketed({imageTheirs, image}));
    }

    // Each row must end with false, exactly one message and the user's text untouched. The Guiffy
    // rows leave its paths unset, which brings out the order of the checks: a two-way merge
    // complains about the binary file first, a three-way merge about the configuration.
    void toolsThatCannotMerge() {
        const char* const configuration =
            "Unable to use Guiffy because the configuration options are incorrect.\nPlease verify the settings in "
            "User Options.";
        const char* const binary = "Guiffy cannot merge binary files.\nSelect a different merge utility in User Options.";
        const struct {
            // The kinds of the two-way and three-way tools. In the row for Araxis both are set,
            // and threeWay picks the overload with an ancestor.
            int32_t two, three;
            int32_t fileType;
            bool threeWay;
            const char* message;
        } rows[] = {
            {Kind::kNotSet, Kind::kNotSet, kMOXFileTypeText, false,
             "Merge cannot be performed because you need to select a merge utility."},
            {Kind::kGuiffy, Kind::kNotSet, kMOXFileTypeBinary, false, binary},
            {Kind::kGuiffy, Kind::kNotSet, kMOXFileTypeText, false, configuration},
            // Three-way: the configuration is looked at first.
            {Kind::kGuiffy, Kind::kGuiffy, kMOXFileTypeBinary, true, configuration},
            {Kind::kMicrosoftWord, Kind::kNotSet, kMOXFileTypeText, false,
             "Error: Microsoft Word Diff not supported on this platform."},
            {Kind::kAraxisMerge, Kind::kAraxisMerge, kMOXFileTypeText, true,
             "Error launching Araxis Merge: Make sure that Araxis Merge is properly installed and configured, or "
             "select a different utility for the selected file type."},
        };
        for (const auto& row : rows) {
            tmoxtest::TempDir dir;
            const std::string theirs = dir.write("theirs.txt", "theirs\n"), base = dir.write("base.txt", "b\n");
            const std::string target = dir.write("mine.txt", kMine);
            ::chmod(target.c_str(), 0444);
            CMOXClientDoc doc;
            tmoxqtest::UseTool(doc, "*.txt", false, row.two, "", row.three, "");
            // Starts as true, since every row expects false.
            bool result = true;
            const QStringList shown = tmoxqtest::MessagesDuring([&] {
                result = row.threeWay ? doc.PerformMerge(nullptr, Z(theirs), Z(target), CZQString(), CZQString(),
                                                         Z(base), CZQString(), false, row.fileType, CZQString())
                                      : doc.PerformMerge(nullptr, Z(theirs), Z(target), CZQString(), CZQString(),
                                                         row.fileType, CZQString());
            });
            // The message passed along names the failing row in the test log.
            QVERIFY2(!result, row.message);
            QCOMPARE(shown, QStringList{QString::fromUtf8(row.message)});
            QCOMPARE(tmoxtest::TempDir::read(target), kMine);
        }
    }

    // Compares and merges with Guiffy: the document hands the user's
    // settings to the loader, waits for it, and starts the tool; a tool that
    // does not start says why.
    void guiffyThroughTheDocument() {
        const tmoxqtest::GuiffyStandIn standIn;
        tmoxtest::TempDir dir;
        const std::string theirs = dir.write("theirs.txt", "theirs\n"), base = dir.write("base.txt", "base\n");
        const std::string target = dir.write("mine.txt", kMine);
        ::chmod(target.c_str(), 0444);
        CMOXClientDoc doc;
        doc.GetUserOptions().SetIntegratedJavaRuntimePath(Z(standIn.home));
        doc.GetUserOptions().SetIntegratedGuiffyPath(Z(standIn.tool));
        tmoxqtest::UseTool(doc, "*.txt", false, Kind::kGuiffy, "", Kind::kGuiffy, "");
        QVERIFY(doc.PerformMerge(nullptr, Z(theirs), Z(target), Z("T1"), Z("T2"), Z(base), Z("Base"), false,
                                 kMOXFileTypeUTF8Text, CZQString()));
        // The merge does not return before the loader is done, so the status can be read here
        // without polling.
        QCOMPARE(doc.GetGuiffyLoader().GetGuiffyStatus(), int(CQtGuiffyLoaderThread::kReady));
        QVERIFY(!tmoxtest::IsReadOnly(target));
        const Strings args = standIn.Arguments();
        // Must come before the iterator arithmetic below: with fewer than eight arguments, end() -
        // 8 would point before the start.
        QVERIFY(args.size() >= 8);
        // Compares the tail alone, because what comes before it belongs to launching the runtime.
        // The target appears twice, before and after the titles, and the ancestor comes last.
        QCOMPARE(Bracketed(Strings(args.end() - 8, args.end())),
                 Bracketed({"guimerge3", "DEFAULT_ENCODING", theirs, target, "T1", "T2", target, base}));
        QCOMPARE(doc.StartupGuiffyThreadIfEnabled(), 0);  // already loaded

        // The flag picks the compare settings; the calls with false above set up merges.
        tmoxqtest::UseTool(doc, "*.txt", true, Kind::kGuiffy, "");
        const CMOXDiffMergeSettings* row = doc.GetDiffMergeSettingsForFile(Z(theirs), kMOXFileTypeText, true);
        CZQRequestFileTransferResponse* none = nullptr;
        ::unlink((standIn.home + "/bin/args.txt").c_str());
        // The recorded arguments were removed just before, so what is read afterwards comes from
        // this compare and not from the merge.
        QVERIFY(doc.PerformDiff(nullptr, Z(theirs), Z(target), row, CZQString(), Z("Left"), CZQString(), CZQString(),
                                none, Kind::kNotSet, CZQString(), false));
        // A compare returns while the tool may still be running, unlike the merge, so the test
        // polls for up to ten seconds before it reads the arguments.
        QTRY_VERIFY_WITH_TIMEOUT(doc.GetGuiffyLoader().HasLastProcessExited(), 10000);
        const Strings diffArgs = standIn.Arguments();
        QVERIFY(std::find(diffArgs.begin(), diffArgs.end(), theirs) != diffArgs.end());

        // A second document, because the first one's loader is already loaded and would not try
        // the missing runtime.
        CMOXClientDoc broken;
        broken.GetUserOptions().SetIntegratedJavaRuntimePath(Z(standIn.home + "/missing"));
        broken.GetUserOptions().SetIntegratedGuiffyPath(Z(standIn.tool));
        tmoxqtest::UseTool(broken, "*.txt", false, Kind::kGuiffy, "");
        bool result = true;
        const QStringList shown = tmoxqtest::MessagesDuring([&] {
            result = broken.PerformMerge(nullptr, Z(theirs), Z(target), CZQString(), CZQString(), kMOXFileTypeText,
                                         CZQString());
        });
        QVERIFY(!result);
        QCOMPARE(shown.size(), 1);
        // The loader takes the runtime as given; starting it fails.
        QCOMPARE(shown[0], QStringLiteral("There was an error launching Guiffy:\nError lauching CorvaneGuiffy process."));
        QCOMPARE(tmoxtest::TempDir::read(target), kMine);
    }

    // The ancestor's file doubles as the output: when the runner changes it, its new text is
    // copied to the target; when it does not, the target keeps the user's work.
    void araxisThreeWaySavesThroughTheAncestor() {
        for (bool saves : {true, false}) {
            tmoxtest::TempDir dir;
            const std::string theirs = dir.write("theirs.txt", "theirs\n"), base = dir.write("base.txt", "base\n");
            const std::string target = dir.write("mine.txt", kMine);
            // Takes the place of starting the program. The lambda captures this round's directory
            // and flag by reference, so it must not outlive the round.
            CMOXClientDoc::SetAraxisRunner([&](const CZQStringList& paths) {
                if (saves) {
                    // Sets the second write of base.txt apart in time from the first, so that the
                    // save shows in the file's modification time.
                    QThread::msleep(20);
                    dir.write("base.txt", "saved by Araxis\n");
                }
                // Reports success only when all three paths were passed, so the QVERIFY below
                // checks their count too.
                return paths.GetCount() == 3;
            });
            QVERIFY(CMOXClientDoc::AraxisThreeWayCompare(Z(theirs), Z(base), Z(target), nullptr));
            // Taken out before dir and saves go out of scope, since a later call would otherwise
            // use dangling references.
            CMOXClientDoc::SetAraxisRunner(nullptr);
            QCOMPARE(tmoxtest::TempDir::read(target), saves ? std::string("saved by Araxis\n") : kMine);
        }
    }

    // The steps share one server, document and script, so the local file is written back before
    // each merge that follows a save.
    void serverVersionsMergedIntoTheLocalFile() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line", "file Main/src/a.txt text 1 0 one\\n",
                               "--line", "file Main/src/a.txt text 2 0 two\\n"}),
                 server.error().c_str());
        tmoxtest::TempDir work;
        const std::string local = work.write("a.txt", kMine);
        const tmoxqtest::ScriptTool tool;
        tool.EditArgument(2);
        CMOXClientDoc doc;
        QCOMPARE(tmoxqtest::PointAtDevServer(doc, server), uint8_t(0));
        // The templates differ in %3 and %6, so the recorded arguments show whether the merge ran
        // with an ancestor.
        tmoxqtest::UseTool(doc, "*.txt", false, Kind::kSelectedApplication, tool.Template(" %1 %2 %z %4"),
                           Kind::kSelectedApplication, tool.Template(" %1 %2 %3 %z %4 %6"));
        CZQString from;
        QVERIFY(doc.LaunchMerge(Z("Main"), Z("2"), Z("Main/src/a.txt"), Z(local), kMOXFileTypeText, CZQString(),
                                nullptr, &from));
        QCOMPARE(tmoxtest::Text(from), std::string("2"));
        Strings got = tool.Arguments();
        // Two paths, three arguments from %z ("/MergeRightOnly", "/TitleLeft" and the title) and
        // the title again from %4 make six.
        QCOMPARE(got.size(), size_t(6));
        // The rest of the temporary name is not fixed, so the test looks for the part that carries
        // branch, version and file name.
        QVERIFY2(tmoxtest::Has(got[0], ".Branch_Main.Version_2.a.txt"), got[0].c_str());
        const std::string title = "Main/src/a.txt, Branch Main, Version 2";
        QCOMPARE(Bracketed({got[1], got[2], got[3], got[4], got[5]}),
                 Bracketed({local, "/MergeRightOnly", "/TitleLeft", title, title}));
        QCOMPARE(tool.FileAt(1), std::string("two\n"));
        QCOMPARE(tmoxtest::TempDir::read(local), kMerged);
        // No other tool counted: the version's temporary file is gone.
        QVERIFY(!tmoxtest::Exists(got[0]));
        QCOMPARE(doc.GetKeptTransferCount(), size_t(0));

        work.write("a.txt", kMine);
        // Emptied because it still holds "2" from the first merge, the same value the next call
        // must report.
        from = CZQString();
        // The ancestor's version comes before the version to merge: "1" ends up as %3, while "2"
        // is %1 and is reported through from.
        QVERIFY(doc.LaunchMerge(Z("Main"), Z("Main"), Z("1"), Z("2"), Z("Main/src/a.txt"), Z("Main/src/a.txt"),
                                Z(local), kMOXFileTypeText, false, CZQString(), nullptr, &from, false));
        QCOMPARE(tmoxtest::Text(from), std::string("2"));
        got = tool.Arguments();
        // Again six, made up differently: three paths, one switch and two titles. The three-way
        // merge adds no "/TitleLeft".
        QCOMPARE(got.size(), size_t(6));
        QVERIFY2(tmoxtest::Has(got[2], ".Branch_Main.Version_1.a.txt"), got[2].c_str());
        QCOMPARE(Bracketed({got[1], got[3], got[4], got[5]}),
                 Bracketed({local, "/MergeRightOnly", title, "Main/src/a.txt, Branch Main, Version 1"}));
        QCOMPARE(tool.FileAt(3), std::string("one\n"));
        QVERIFY(!tmoxtest::Exists(got[0]) && !tmoxtest::Exists(got[2]));

        // While another external tool is counted, the merge's files stay
        // until that one ends too.
        work.write("a.txt", kMine);
        tmoxtest::TempDir other;
        doc.KeepExternalToolTransfers(tmoxtest::TemporaryTransfer(other, "other.tmp", true), nullptr);
        // The last pointer may be null when the caller does not need the version that was merged.
        QVERIFY(doc.LaunchMerge(Z("Main"), Z("2"), Z("Main/src/a.txt"), Z(local), kMOXFileTypeText, CZQString(),
                                nullptr, nullptr));
        got = tool.Arguments();
        QVERIFY(tmoxtest::Exists(got[0]) && tmoxtest::Exists(other.file("other.tmp")));
        // The merge has ended its own use and left the other one, yet its fetched file stays
        // because files go when the count reaches zero.
        QCOMPARE(doc.GetExternalToolUseCount(), 1);
        doc.KillExternalProcess();
        QVERIFY(!tmoxtest::Exists(got[0]) && !tmoxtest::Exists(other.file("other.tmp")));

        // A failing fetch of the ancestor shows the server's text; the
        // version already fetched goes.
        work.write("a.txt", kMine);
        bool result = true;
        const QStringList shown = tmoxqtest::MessagesDuring([&] {
            // Version 9 does not exist, so the ancestor cannot be fetched, while version 2 can.
            result = doc.LaunchMerge(Z("Main"), Z("Main"), Z("9"), Z("2"), Z("Main/src/a.txt"), Z("Main/src/a.txt"),
                                     Z(local), kMOXFileTypeText, false, CZQString(), nullptr, nullptr, false);
        });
        QVERIFY(!result);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith("Error getting file: "), qPrintable(shown[0]));
        // The script would have overwritten this file, so the unchanged text shows that no tool
        // ran after the failed fetch.
        QCOMPARE(tmoxtest::TempDir::read(local), kMine);
    }
};
TMOX_QTEST_CLASS(CMOXClientDocMergeTest)

#include "CMOXClientDocMerge_test.moc"
