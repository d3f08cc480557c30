// Comparing files: the byte comparison, the dispatch by tool kind with its
// messages, and the compares that fetch server versions (through the
// devserver) with their titles and temporary files.
#include <unistd.h>

#include <QtTest>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXDiffMergeSettings.h"
#include "records/CMOXShelf.h"
#include "support/DevServer.h"
#include "support/ShelvedFile.h"
#include "support/TemporaryTransfer.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"

namespace {

using tmoxqtest::Bracketed;

using Kind = CMOXDiffMergeSettings::MOXDiffMergeType;
using Strings = std::vector<std::string>;

// Expected boxes are compared as a whole list, so a missing box, an extra one or a different order
// fails as much as a wrong text.
QStringList Texts(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts) list << QString::fromUtf8(text);
    return list;
}

CZQString Z(const std::string& text) { return CZQString::fromUTF8(text.c_str()); }

const char* const kIdentical = "The selected files are identical.";
const char* const kMissing = "The file does not exist in the local directory.";

}  // namespace

// Qt Test runs the private slots that take no parameters and return nothing. ToolRun stands among
// them but has parameters and a result, so it is a helper and not a test of its own.
class CMOXClientDocCompareTest : public QObject {
    Q_OBJECT

private slots:
    void bytesCompared() {
        tmoxtest::TempDir dir;
        const std::string block(1024, 'x');
        const std::string a = dir.write("a", "same text"), b = dir.write("b", "same text");
        // One file differs from the first in its last letter at equal length, the other repeats it
        // entirely and adds a character. Neither a size check nor a comparison up to the shorter
        // end would catch both.
        const std::string c = dir.write("c", "same texT"), d = dir.write("d", "same text!");
        // The longer file equals the 1024-byte block and then has one more byte, so the difference
        // lies wholly behind the shared part.
        const std::string e = dir.write("e", block), f = dir.write("f", block + "y"), g = dir.write("g", block);
        const std::string empty1 = dir.write("empty1", ""), empty2 = dir.write("empty2", "");
        // The targets do not exist under this directory, so opening a link would fail. The
        // expected results, equal for the same target text and different otherwise, require
        // comparing the links themselves.
        const std::string link1 = dir.file("link1"), link2 = dir.file("link2"), link3 = dir.file("link3");
        QCOMPARE(::symlink("target/one", link1.c_str()), 0);
        QCOMPARE(::symlink("target/one", link2.c_str()), 0);
        QCOMPARE(::symlink("target/two", link3.c_str()), 0);
        const std::string unreadable = dir.write("unreadable", "same text");
        ::chmod(unreadable.c_str(), 0);
        // The results are 1 for equal, 2 for different, 6 when one of the two files does not
        // exist, on either side, and 0 when no comparison is possible, as with an empty path. Two
        // empty files are equal, and a link differs from a regular file.
        const struct {
            std::string one, two;
            int32_t expected;
        } rows[] = {
            {a, b, 1},          {a, c, 2},          {a, d, 2},           {e, g, 1},
            {e, f, 2},          {empty1, empty2, 1}, {empty1, a, 2},     {a, dir.file("none"), 6},
            {dir.file("none"), a, 6}, {"", a, 0},   {a, "", 0},          {link1, link2, 1},
            {link1, link3, 2},  {link1, a, 2},
        };
        for (const auto& row : rows)
            QCOMPARE(CMOXClientDoc::GetBinaryFileDiff(Z(row.one), Z(row.two)), row.expected);
        // Root can read a file whatever its mode, so the unreadable case exists for other users
        // alone. The contents equal the first file's, hence 0 can come from nothing but the failed
        // read.
        if (::geteuid() != 0) QCOMPARE(CMOXClientDoc::GetBinaryFileDiff(Z(a), Z(unreadable)), 0);
    }

    void theDispatchByToolKind() {
        tmoxtest::TempDir dir;
        const std::string one = dir.write("one.txt", "left\n"), two = dir.write("two.txt", "right\n");
        const std::string same = dir.write("same.txt", "left\n");
        // The result does not simply say whether the files differ: identical files give false,
        // while a missing file gives true along with its message. Guiffy is given identical files
        // on purpose, since its configuration message has to come before the check for identity.
        const struct {
            const char* what;
            int32_t kind;
            std::string file2;
            bool result;
            QStringList messages;
        } rows[] = {
            {"identical, binary", Kind::kBinaryComparison, same, false, Texts({kIdentical})},
            {"identical, application", Kind::kSelectedApplication, same, false, Texts({kIdentical})},
            {"missing", Kind::kSelectedApplication, dir.file("gone.txt"), true, Texts({kMissing})},
            {"binary different", Kind::kBinaryComparison, two, true,
             Texts({"The selected binary files are different."})},
            {"Word", Kind::kMicrosoftWord, two, false,
             Texts({"Error: Microsoft Word Diff not supported on this platform."})},
            {"Araxis", Kind::kAraxisMerge, two, false,
             Texts({"Error launching Araxis Merge: Make sure that Araxis Merge is properly installed and "
                    "configured, or select a different utility for the selected file type."})},
            {"image compare", Kind::kIntegratedImageCompare, two, false,
             Texts({"The integrated image comparison is not available."})},
            {"Guiffy unconfigured, even for identical files", Kind::kGuiffy, same, false,
             Texts({"Unable to use Guiffy because the configuration options are incorrect.\nPlease verify the "
                    "settings in User Options."})},
            {"no tool", Kind::kNotSet, two, false,
             Texts({"The diff cannot be performed because a diff utility has not been selected."})},
        };
        for (const auto& row : rows) {
            CMOXClientDoc doc;
            // The command names a tool that does not exist, so no row can pass by starting a real
            // program on the machine.
            tmoxqtest::UseTool(doc, "*.txt", true, row.kind, "/no/such/tool %1 %2");
            const CMOXDiffMergeSettings* settings = doc.GetDiffMergeSettingsForFile(Z(one), kMOXFileTypeText, true);
            QVERIFY(settings);
            // The result starts as the opposite of what the row expects, so it has to be set by
            // the call itself.
            bool result = !row.result;
            CZQRequestFileTransferResponse* none = nullptr;
            const QStringList shown = tmoxqtest::MessagesDuring([&] {
                // With no kind and no command given, the settings row alone decides how the files
                // are compared.
                result = doc.PerformDiff(nullptr, Z(one), Z(row.file2), settings, CZQString(), CZQString(),
                                         CZQString(), CZQString(), none, Kind::kNotSet, CZQString(), false);
            });
            QVERIFY2(result == row.result, row.what);
            QVERIFY2(shown == row.messages, row.what);
        }
        // A null settings row is refused even though a kind is given and the last argument is
        // true. Forcing a kind replaces the row's tool but not the row itself.
        CMOXClientDoc doc;
        CZQRequestFileTransferResponse* none = nullptr;
        QCOMPARE(tmoxqtest::MessagesDuring([&] {
                     QVERIFY(!doc.PerformDiff(nullptr, Z(one), Z(two), nullptr, CZQString(), CZQString(), CZQString(),
                                              CZQString(), none, Kind::kBinaryComparison, CZQString(), true));
                 }),
                 Texts({"The diff cannot be performed because a diff utility has not been selected."}));
    }

    void aGivenKindOrCommandOverridesTheRow() {
        tmoxtest::TempDir dir;
        const std::string one = dir.write("one.txt", "left\n"), two = dir.write("two.txt", "right\n");
        const tmoxqtest::ScriptTool tool;
        CMOXClientDoc doc;
        tmoxqtest::UseTool(doc, "*.txt", true, Kind::kNotSet, "");
        const CMOXDiffMergeSettings* row = doc.GetDiffMergeSettingsForFile(Z(one), kMOXFileTypeText, true);
        CZQRequestFileTransferResponse* none = nullptr;
        // Forced: a row without a tool goes on with the given kind.
        QCOMPARE(tmoxqtest::MessagesDuring([&] {
                     QVERIFY(doc.PerformDiff(nullptr, Z(one), Z(two), row, CZQString(), CZQString(), CZQString(),
                                             CZQString(), none, Kind::kBinaryComparison, CZQString(), true));
                 }),
                 Texts({"The selected binary files are different."}));
        // The row is looked up again after the settings change, so the calls below work with the
        // new tool and not with a pointer taken before it.
        tmoxqtest::UseTool(doc, "*.txt", true, Kind::kSelectedApplication, "/no/such/tool %1 %2");
        row = doc.GetDiffMergeSettingsForFile(Z(one), kMOXFileTypeText, true);
        // The row's own command cannot run, so a run of the script proves that the given command
        // took its place. The template swaps the files and asks for %4, which gives the second
        // file, the first file and then the left title.
        QVERIFY(doc.PerformDiff(nullptr, Z(one), Z(two), row, CZQString(), Z("left title"), CZQString(),
                                CZQString(), none, Kind::kNotSet, Z(tool.Template(" %2 %1 %4")), false));
        QVERIFY(tool.Ran());
        QCOMPARE(Bracketed(tool.Arguments()), Bracketed({two, one, "left title"}));
        QVERIFY(tmoxqtest::ToolsEnded(doc));
        // The same row without a given command falls back to its own tool, which does not exist:
        // the call returns false and shows the launch error.
        QCOMPARE(tmoxqtest::MessagesDuring([&] {
                     QVERIFY(!doc.PerformDiff(nullptr, Z(one), Z(two), row, CZQString(), CZQString(), CZQString(),
                                              CZQString(), none, Kind::kNotSet, CZQString(), false));
                 }),
                 Texts({"An error occurred while attempting to launch the associated 2-way diff utility."}));
    }

    void theImageCompareAndAraxisRunWhenThere() {
        tmoxtest::TempDir dir;
        const std::string one = dir.write("one.png", "left"), two = dir.write("two.png", "right");
        CMOXClientDoc doc;
        QStringList opened;
        // The document has no image compare of its own and calls whatever opener was set; without
        // one, the dispatch test above gets the "not available" message. This opener just records
        // its arguments, so the files need not be real images.
        doc.SetGraphicDiffOpener([&](CMOXClientDoc&, QWidget*, const CZQString& a, const CZQString& b,
                                     const CZQString& t1, const CZQString& t2) {
            opened << ToQString(a) << ToQString(b) << ToQString(t1) << ToQString(t2);
        });
        tmoxqtest::UseTool(doc, "*.png", true, Kind::kIntegratedImageCompare, "");
        const CMOXDiffMergeSettings* row = doc.GetDiffMergeSettingsForFile(Z(one), kMOXFileTypeBinary, true);
        CZQRequestFileTransferResponse* none = nullptr;
        QVERIFY(doc.PerformDiff(nullptr, Z(one), Z(two), row, CZQString(), Z("L"), Z("R"), CZQString(), none,
                                Kind::kNotSet, CZQString(), false));
        // Both paths arrive unchanged and in order, followed by the left and right titles.
        QCOMPARE(opened, (QStringList{QString::fromStdString(one), QString::fromStdString(two), "L", "R"}));
        QStringList compared;
        // The runner is static, shared by all documents in the process, and this lambda refers to
        // a local list. It is reset below so that it neither outlives that list nor changes what
        // other tests get.
        CMOXClientDoc::SetAraxisRunner([&](const CZQStringList& paths) {
            // CZQStringList counts from 1, so the loop runs up to and including the count.
            for (uint32_t i = 1; i <= paths.GetCount(); ++i) compared << ToQString(*paths.GetStringAt(i));
            return true;
        });
        QVERIFY(CMOXClientDoc::AraxisTwoWayCompare(Z(one), Z(two), nullptr));
        CMOXClientDoc::SetAraxisRunner(nullptr);
        QCOMPARE(compared, (QStringList{QString::fromStdString(one), QString::fromStdString(two)}));
    }

    void serverVersionsComparedThroughTheTool() {
        tmoxtest::DevServer server;
        // The file name contains a space, written as \x20 because the seed line is split at
        // spaces. It checks that such a name survives the fetch, the temporary file's name and the
        // tool's command line.
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line", "repo Main/src",
                               "--line", "rawfile Main/src a\\x20b.txt text 1 0 one\\n", "--line",
                               "rawfile Main/src a\\x20b.txt text 2 0 two\\n", "--line", "branch Dev Main"}),
                 server.error().c_str());
        tmoxtest::TempDir work;
        const std::string local = work.write("a b.txt", "local edit\n");
        const tmoxqtest::ScriptTool tool;
        // The delay keeps the tool running for a while after it starts, so a temporary file
        // removed at launch, and not at the tool's end, would show up in the checks below.
        tool.SleepFor("0.3");
        CMOXClientDoc doc;
        QCOMPARE(tmoxqtest::PointAtDevServer(doc, server), uint8_t(0));
        tmoxqtest::UseTool(doc, "*.txt", true, Kind::kSelectedApplication, tool.Template(" %1 %2 %z"));

        QVERIFY(doc.LaunchDiff(nullptr, Z("Main"), Z("Main/src/a b.txt"), Z("1"), Z(local), kMOXFileTypeAutoDetect,
                               CZQString()));
        QVERIFY(tool.Ran());
        Strings got = tool.Arguments();
        // The template's %1 and %2 give one argument each and %z gives two, the title switch and
        // its text. The local file has no title, so there is no /TitleRight pair and the count is
        // 4, not 6.
        QCOMPARE(got.size(), size_t(4));
        // The temporary file's name carries the branch, the version and the original name, so a
        // user can tell the sides apart in a tool that shows just file names.
        QVERIFY2(tmoxtest::Has(got[0], ".Branch_Main.Version_1.a b.txt"), got[0].c_str());
        QCOMPARE(Bracketed({got[1], got[2], got[3]}),
                 Bracketed({local, "/TitleLeft", "Main/src/a b.txt, Branch Main, Version 1"}));
        QCOMPARE(tool.FileAt(1), std::string("one\n"));
        // The tool's temporary file goes once the tool has ended.
        QVERIFY(tmoxqtest::ToolsEnded(doc));
        QVERIFY(!tmoxtest::Exists(got[0]));
    }

    // The arguments of one compare through the script tool; its temporary
    // files gone once the tool has ended.
    static Strings ToolRun(CMOXClientDoc& doc, const tmoxqtest::ScriptTool& tool,
                           std::map<size_t, std::string>& contents) {
        // The map is emptied first so that contents from an earlier compare cannot satisfy a check
        // on this one.
        contents.clear();
        // An empty result stands for any failure here; callers check the argument count first, so
        // they stop there before indexing into the list.
        if (!tool.Ran()) return Strings();
        const Strings got = tool.Arguments();
        // Keys count from 1 to match %1 and %2, while the argument vector counts from 0. The files
        // have to be read before Forget discards what the tool recorded.
        for (size_t i = 0; i < got.size(); ++i) contents[i + 1] = tool.FileAt(static_cast<int>(i + 1));
        tool.Forget();
        // Temporary files go when the tool ends, so waiting here lets callers test for their
        // absence straight away.
        return tmoxqtest::ToolsEnded(doc) ? got : Strings();
    }

    void twoVersionsAndShelvedFilesCompared() {
        // Main has two versions of a.txt and Dev has its own contents for it, so the bytes the
        // tool reads show which branch and version was fetched. The .c file matches no *.txt row
        // and serves the type-based choice below.
        const std::vector<std::string> seed = {"--user", "ann:pw", "--line", "mainline Main", "--line",
                                               "file Main/src/a.txt text 1 0 one\n", "--line",
                                               "file Main/src/a.txt text 2 0 two\n", "--line",
                                               "file Main/src/b.c text 1 0 bee\n", "--line", "branch Dev Main",
                                               "--line", "branchfile Dev Main/src/a.txt dev\n"};
        tmoxtest::DevServer server;
        QVERIFY2(server.Start(seed), server.error().c_str());
        tmoxtest::TempDir work;
        const std::string local = work.write("a.txt", "local edit\n");
        const tmoxqtest::ScriptTool tool;
        std::map<size_t, std::string> read;  // the bytes the tool read, by argument
        CMOXClientDoc doc;
        QCOMPARE(tmoxqtest::PointAtDevServer(doc, server), uint8_t(0));
        tmoxqtest::UseTool(doc, "*.txt", true, Kind::kSelectedApplication, tool.Template(" %1 %2 %z"));

        // The left side asks for version 1 on Main; the right side gives no version, which means
        // the newest one on Dev.
        QVERIFY(doc.LaunchDiff(nullptr, Z("Main"), Z("Dev"), Z("Main/src/a.txt"), Z("Main/src/a.txt"), Z("1"),
                               CZQString(), kMOXFileTypeText, CZQString(), Kind::kNotSet, CZQString()));
        Strings got = ToolRun(doc, tool, read);
        // Both sides come from the server, so both have titles: two paths and two pairs of switch
        // and text make 6 arguments.
        QCOMPARE(got.size(), size_t(6));
        QCOMPARE(Bracketed({got[2], got[3], got[4]}),
                 Bracketed({"/TitleLeft", "Main/src/a.txt, Branch Main, Version 1", "/TitleRight"}));
        // The right side's version is the one the server reports.
        QVERIFY2(tmoxtest::Has(got[5], "Main/src/a.txt, Branch Dev, Version "), got[5].c_str());
        QCOMPARE(read[1] + read[2], std::string("one\ndev\n"));
        QVERIFY(!tmoxtest::Exists(got[0]) && !tmoxtest::Exists(got[1]));

        // A first version the branch lacks compares as an empty file.
        QVERIFY(doc.LaunchDiff(nullptr, Z("Main"), Z("Main"), Z("Main/src/a.txt"), Z("Main/src/a.txt"), Z("7"),
                               Z("2"), kMOXFileTypeText, CZQString(), Kind::kNotSet, CZQString()));
        got = ToolRun(doc, tool, read);
        QCOMPARE(got.size(), size_t(6));
        QVERIFY2(tmoxtest::Has(got[0], ".Branch_Main.Version_7.a.txt"), got[0].c_str());
        // The bar between the contents makes the empty side visible. Without it, "two\n" could
        // have come from either side.
        QCOMPARE(read[1] + "|" + read[2], std::string("|two\n"));
        QVERIFY(!tmoxtest::Exists(got[0]));
        // ... and with the type left to the server, the second version's
        // type picks the row: a text file goes to the text files' tool, not
        // to the binary comparison.
        tmoxqtest::UseTool(doc, "All other text files", true, Kind::kSelectedApplication,
                           tool.Template(" %1 %2 %z"));
        // The binary comparison would show a message box here, so the empty message list rules it
        // out, and the script's arguments then confirm that the text files' tool ran.
        QCOMPARE(tmoxqtest::MessagesDuring([&] {
                     QVERIFY(doc.LaunchDiff(nullptr, Z("Main"), Z("Main"), Z("Main/src/b.c"), Z("Main/src/b.c"),
                                            Z("7"), Z("1"), kMOXFileTypeAutoDetect, CZQString(), Kind::kNotSet,
                                            CZQString()));
                 }),
                 QStringList());
        got = ToolRun(doc, tool, read);
        QCOMPARE(got.size(), size_t(6));
        QCOMPARE(read[1] + "|" + read[2], std::string("|bee\n"));
        // Puts back the *.txt row for the compares of a.txt further down, which use the same
        // document.
        tmoxqtest::UseTool(doc, "*.txt", true, Kind::kSelectedApplication, tool.Template(" %1 %2 %z"));

        // The same, the type left to the server: the refusal's type (text)
        // picks the text files' row, not the binary files' byte comparison;
        // a refusal that types the file Auto Detect leaves it to the second
        // version's type (text).
        for (const bool detecting : {false, true}) {
            // The first pass uses the server already running. The second starts another with the
            // same seed plus the fault that sets the refusal's type, so the type is the sole
            // difference between them.
            qInfo("the refusal types the file %s", detecting ? "Auto Detect" : "text");
            tmoxtest::DevServer autoDetect;
            if (detecting) {
                std::vector<std::string> args = seed;
                args.insert(args.end(),
                            {"--fault", "missing-version-type=" + std::to_string(kMOXFileTypeAutoDetect)});
                QVERIFY2(autoDetect.Start(args), autoDetect.error().c_str());
            }
            // A fresh document for each pass keeps the connection and the settings of one server
            // away from the other.
            CMOXClientDoc typed;
            QCOMPARE(tmoxqtest::PointAtDevServer(typed, detecting ? autoDetect : server), uint8_t(0));
            tmoxqtest::UseTool(typed, "All other text files", true, Kind::kSelectedApplication,
                               tool.Template(" %1 %2"));
            // Auto Detect and Unknown both leave the type to the server, so they must lead to the
            // same tool.
            for (const int32_t type : {kMOXFileTypeAutoDetect, kMOXFileTypeUnknown}) {
                const QStringList shown = tmoxqtest::MessagesDuring([&] {
                    QVERIFY(typed.LaunchDiff(nullptr, Z("Main"), Z("Main"), Z("Main/src/a.txt"),
                                             Z("Main/src/a.txt"), Z("7"), Z("2"), type, CZQString(), Kind::kNotSet,
                                             CZQString()));
                });
                QCOMPARE(shown, QStringList());
                got = ToolRun(typed, tool, read);
                // This template has no %z, so the arguments are just the two paths.
                QCOMPARE(got.size(), size_t(2));
                QCOMPARE(read[1] + "|" + read[2], std::string("|two\n"));
            }
        }

        // A local file against a shelved one: only the right side has a title.
        const std::string shelvedSource = work.write("shelved/a.txt", "shelved\n");
        // The shelf is created over the document's own connection. The file taken from it below is
        // a reference into the shelf, so the shelf has to live as long as the compares that use
        // it.
        std::unique_ptr<CMOXShelf> shelf =
            tmoxtest::ShelveOneFile(*doc.Comms(), "Main", "Work", "Main/src", "a.txt", shelvedSource);
        QVERIFY(shelf && shelf->m_files.GetCount() == 1);
        const CMOXShelfFile& file = *shelf->m_files.FetchMOXShelfFileAt(1);
        // The local file is passed to the tool under its own path, not as a copy. The cleanup
        // after the tool must therefore remove the shelved side's temporary file and leave this
        // one alone, which the checks below confirm for both.
        QVERIFY(doc.LaunchDiff(nullptr, Z(local), *shelf, file));
        got = ToolRun(doc, tool, read);
        QCOMPARE(got.size(), size_t(4));
        QCOMPARE(Bracketed({got[0], got[2], got[3]}),
                 Bracketed({local, "/TitleRight", "Main/src/a.txt, Shelf Work"}));
        QCOMPARE(read[2], std::string("shelved\n"));
        QVERIFY(!tmoxtest::Exists(got[1]));
        QCOMPARE(tmoxtest::TempDir::read(local), std::string("local edit\n"));

        // A server version against the shelved one.
        QVERIFY(doc.LaunchDiff(nullptr, Z("Main"), Z("Main/src/a.txt"), CZQString(), *shelf, file));
        // No version was given for the left side, and its title names the one that was fetched,
        // version 2 on Main.
        got = ToolRun(doc, tool, read);
        QCOMPARE(got.size(), size_t(6));
        QCOMPARE(Bracketed({got[2], got[3], got[4], got[5]}),
                 Bracketed({"/TitleLeft", "Main/src/a.txt, Branch Main, Version 2", "/TitleRight",
                            "Main/src/a.txt, Shelf Work"}));
        QCOMPARE(read[1] + read[2], std::string("two\nshelved\n"));

        // A file the server does not have: its text, no tool.
        const QStringList shown = tmoxqtest::MessagesDuring([&] {
            // The failed fetch ends the compare before any tool is chosen: the call returns false
            // and shows one box. Its fixed beginning is checked, not the rest of the text.
            QVERIFY(!doc.LaunchDiff(nullptr, Z("Main"), Z("Main/src/none.txt"), CZQString(), Z(local),
                                    kMOXFileTypeText, CZQString()));
        });
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith("Error getting file: "), qPrintable(shown[0]));
    }

    // A refusal of the first version that carries a file: that file is the
    // left side (the server's newest contents here), typed as it says, or
    // as the second version is where the refusal types it Auto Detect.
    void aMissingFirstVersionSentWithContents_data() {
        // Qt Test runs the test below once for each row added here, with the row's value read by
        // QFETCH under the same column name.
        QTest::addColumn<QString>("refusalType");  // "" for the file's own (text)
        QTest::newRow("typed text") << QString();
        QTest::newRow("typed Auto Detect") << QString::number(kMOXFileTypeAutoDetect);
    }
    void aMissingFirstVersionSentWithContents() {
        QFETCH(QString, refusalType);
        std::vector<std::string> args = {"--user", "ann:pw", "--fault", "missing-version-contents", "--line",
                                         "mainline Main", "--line", "file Main/src/a.txt text 1 0 one\n", "--line",
                                         "file Main/src/a.txt text 2 0 two\n"};
        // An empty value adds no type fault, so the refusal keeps the file's own type.
        if (!refusalType.isEmpty())
            args.insert(args.end(), {"--fault", "missing-version-type=" + refusalType.toStdString()});
        tmoxtest::DevServer server;
        QVERIFY2(server.Start(args), server.error().c_str());
        const tmoxqtest::ScriptTool tool;
        std::map<size_t, std::string> read;
        CMOXClientDoc doc;
        QCOMPARE(tmoxqtest::PointAtDevServer(doc, server), uint8_t(0));
        tmoxqtest::UseTool(doc, "All other text files", true, Kind::kSelectedApplication, tool.Template(" %1 %2"));
        const QStringList shown = tmoxqtest::MessagesDuring([&] {
            // Version 7 does not exist, and the right side asks for version 1 and not the newest.
            // The left side's newest contents, version 2, thus differ from the right side's.
            QVERIFY(doc.LaunchDiff(nullptr, Z("Main"), Z("Main"), Z("Main/src/a.txt"), Z("Main/src/a.txt"), Z("7"),
                                   Z("1"), kMOXFileTypeAutoDetect, CZQString(), Kind::kNotSet, CZQString()));
        });
        QCOMPARE(shown, QStringList());
        const Strings got = ToolRun(doc, tool, read);
        QCOMPARE(got.size(), size_t(2));
        QVERIFY2(tmoxtest::Has(got[0], ".Branch_Main"), got[0].c_str());
        // Unlike the plain refusal, which gives an empty left side, this one supplies "two\n" as
        // the left side, against version 1's "one\n" on the right.
        QCOMPARE(read[1] + "|" + read[2], std::string("two\n|one\n"));
        QVERIFY(!tmoxtest::Exists(got[0]) && !tmoxtest::Exists(got[1]));
    }

    // A document whose connection object is gone compares nothing, in each
    // form: nothing sent, no tool run, no box, and the local file as it was.
    void aDocumentWithoutItsConnectionObjectComparesNothing() {
        tmoxtest::TempDir work;
        // The server writes the requests it receives to this file, so equal contents before and
        // after a compare show that nothing was sent.
        const std::string record = work.file("requests");
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--fault", "record=" + record, "--line", "mainline Main",
                               "--line", "file Main/src/a.txt text 1 0 one\n", "--line",
                               "file Main/src/a.txt text 2 0 two\n"}),
                 server.error().c_str());
        const std::string local = work.write("a.txt", "local edit\n");
        const std::string shelvedSource = work.write("shelved/a.txt", "shelved\n");
        const tmoxqtest::ScriptTool tool;
        tmoxqtest::DroppingCommsDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        tmoxqtest::UseTool(doc, "*.txt", true, Kind::kSelectedApplication, tool.Template(" %1 %2"));
        // The shelf has to be made while the connection still works; the rows below use it after
        // the connection object is gone.
        std::unique_ptr<CMOXShelf> shelf =
            tmoxtest::ShelveOneFile(*doc.Comms(), "Main", "Work", "Main/src", "a.txt", shelvedSource);
        QVERIFY(shelf && shelf->m_files.GetCount() == 1);
        const CMOXShelfFile& file = *shelf->m_files.FetchMOXShelfFileAt(1);
        // Disconnecting first means that a compare which reached the server after all would have
        // to connect again, and the check on the kept object would see that.
        doc.Comms()->ServerDisconnect(false);
        // The four rows cover the four forms of LaunchDiff. They are stored as callables so that
        // each runs with the connection object dropped and gets the same checks.
        const struct {
            const char* name;
            std::function<bool()> launch;
        } rows[] = {
            {"a version against the local file",
             [&] {
                 return doc.LaunchDiff(nullptr, Z("Main"), Z("Main/src/a.txt"), Z("1"), Z(local),
                                       kMOXFileTypeText, CZQString());
             }},
            {"two versions",
             [&] {
                 return doc.LaunchDiff(nullptr, Z("Main"), Z("Main"), Z("Main/src/a.txt"),
                                       Z("Main/src/a.txt"), Z("1"), Z("2"), kMOXFileTypeText, CZQString(),
                                       Kind::kNotSet, CZQString());
             }},
            {"the local file against a shelved one",
             [&] { return doc.LaunchDiff(nullptr, Z(local), *shelf, file); }},
            {"a version against a shelved one",
             [&] {
                 return doc.LaunchDiff(nullptr, Z("Main"), Z("Main/src/a.txt"), CZQString(), *shelf, file);
             }},
        };
        for (const auto& row : rows) {
            qInfo("%s", row.name);
            // Read anew for each row, so the disconnect and earlier rows do not count as traffic
            // of this one.
            const std::string before = tmoxtest::TempDir::read(record);
            doc.DropComms();
            // Starts as true because a refusal is expected; a compare that did not run at all
            // would then fail the check.
            bool launched = true;
            const QStringList shown = tmoxqtest::MessagesDuring([&] { launched = row.launch(); });
            // The connection object is put back before the checks, so a failing check does not
            // leave the document without it, and the next row starts from the same state.
            doc.DropComms(false);
            QVERIFY(!launched);
            QCOMPARE(shown, QStringList());
            // No compare may have started the script in any row, so its record has to be empty
            // throughout the loop.
            QVERIFY(!tool.Ran(0));
            QCOMPARE(tmoxtest::TempDir::read(record), before);
            QVERIFY(!doc.KeptComms().IsConnected());
            QCOMPARE(tmoxtest::TempDir::read(local), std::string("local edit\n"));
        }
    }
};
TMOX_QTEST_CLASS(CMOXClientDocCompareTest)

#include "CMOXClientDocCompare_test.moc"
