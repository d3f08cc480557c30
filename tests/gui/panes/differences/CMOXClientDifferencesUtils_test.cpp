// The difference layouts over two local files compared by the diff program:
// the combined and split texts and their line marks for the block shapes
// that move display lines (an added block at line 1, 2-to-5 and 5-to-2
// modified blocks, a removed block, identical files, an empty old file);
// blocks that do not fit the files refused; the size limit of the simple
// layout at its edge; change navigation with and without wrap; the diff
// program stopped at its time limit with no script file left.
#include "gui/panes/differences/CMOXClientDifferencesUtils.h"

#include <signal.h>
#include <sys/stat.h>

#include <QDir>
#include <QTextBlock>
#include <QtTest>

#include <fstream>
#include <string>
#include <vector>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXContentDifference.h"
#include "support/TestSupport.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/QtTestMain.h"

namespace {

using Lines = QList<quint32>;

// The text goes over as a C string, so a NUL inside it would end it early; the paths and texts
// used here hold none.
CZQString Z(const std::string& text) { return CZQString(text.c_str()); }

// The scope difference of two local files, alone in a list.
std::unique_ptr<CMOXContentDifferenceList> Compare(const std::string& oldPath, const std::string& newPath,
                                                   const std::string& folder) {
    // The difference is a raw pointer until the list takes it: a failed build has to delete it
    // here, while after AddContentDifference it is left to the list. Callers get null for a failed
    // comparison, which differs from a list whose scope holds no blocks.
    auto* scope = new CMOXContentDifference(CMOXContentDifference::kScope, 1, 2);
    if (!scope->BuildFromFiles(Z(oldPath), Z(newPath), Z(folder), structEdScriptGenOptions())) {
        delete scope;
        return nullptr;
    }
    auto list = std::make_unique<CMOXContentDifferenceList>();
    list->AddContentDifference(scope);
    return list;
}

// Both ends are included and each line ends in a line feed: Numbered(1, 2) gives "line1\nline2\n".
// A first number above the last gives an empty text.
std::string Numbered(int first, int last, const char* prefix = "line") {
    std::string text;
    for (int i = first; i <= last; ++i) text += std::string(prefix) + std::to_string(i) + "\n";
    return text;
}

// Signal 0 delivers nothing and only asks whether the process exists. Zero and negative ids
// address process groups, hence the test for pid > 0. A killed child that nobody has waited for
// still exists as a zombie and counts as alive here, so a false result means it was reaped as
// well.
bool ProcessAlive(pid_t pid) { return pid > 0 && ::kill(pid, 0) == 0; }

}  // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data, so every row
// works on its own temporary folder and views. Two ways of counting meet here: line marks and
// cursor positions are 0-based display lines, while difference blocks and navigation results are
// 1-based file lines.
class CMOXClientDifferencesUtilsTest : public QObject {
    Q_OBJECT

private slots:
    // QTEST in layouts() looks up these columns by name, so a renamed column has to be renamed
    // there too. The padding columns list the blank lines that keep one split view level with the
    // other.
    void layouts_data() {
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QString>("combined");
        QTest::addColumn<Lines>("added");
        QTest::addColumn<Lines>("struck");
        QTest::addColumn<Lines>("changed");
        QTest::addColumn<QString>("splitOld");
        QTest::addColumn<QString>("splitNew");
        QTest::addColumn<Lines>("oldPadding");
        QTest::addColumn<Lines>("newPadding");
        QTest::addColumn<Lines>("oldMarked");  // changed or removed in the old view
        QTest::addColumn<Lines>("newMarked");  // added or changed in the new view

        QTest::newRow("three lines added at line 1")
            << "a\nb\n" << "x\ny\nz\na\nb\n" << "x\ny\nz\na\nb\n" << Lines{0, 1, 2} << Lines{} << Lines{}
            << "\n\n\na\nb\n" << "x\ny\nz\na\nb\n" << Lines{0, 1, 2} << Lines{} << Lines{} << Lines{0, 1, 2};
        // The combined view stacks both sides: old b and c are struck at 1 and 2, the five new
        // lines follow at 3 to 7. Side by side the old text is 5 - 2 = 3 lines short, so blanks
        // fill 3 to 5 below b and c.
        QTest::newRow("two lines become five")
            << "a\nb\nc\nd\n" << "a\n1\n2\n3\n4\n5\nd\n" << "a\nb\nc\n1\n2\n3\n4\n5\nd\n" << Lines{}
            << Lines{1, 2} << Lines{3, 4, 5, 6, 7} << "a\nb\nc\n\n\n\nd\n" << "a\n1\n2\n3\n4\n5\nd\n"
            << Lines{3, 4, 5} << Lines{} << Lines{1, 2} << Lines{1, 2, 3, 4, 5};
        QTest::newRow("five lines become two")
            << "a\n1\n2\n3\n4\n5\nd\ne\n" << "a\nb\nc\nd\nX\n"
            << "a\n1\n2\n3\n4\n5\nb\nc\nd\ne\nX\n" << Lines{} << Lines{1, 2, 3, 4, 5, 9} << Lines{6, 7, 10}
            << "a\n1\n2\n3\n4\n5\nd\ne\n" << "a\nb\nc\n\n\n\nd\nX\n" << Lines{} << Lines{3, 4, 5}
            << Lines{1, 2, 3, 4, 5, 7} << Lines{1, 2, 7};
        // The mirror of an addition: the combined view keeps b and strikes it, and the blank line
        // goes into the new view at 1.
        QTest::newRow("a line removed")
            << "a\nb\nc\n" << "a\nc\n" << "a\nb\nc\n" << Lines{} << Lines{1} << Lines{} << "a\nb\nc\n"
            << "a\n\nc\n" << Lines{} << Lines{1} << Lines{1} << Lines{};
        // No blocks at all still has to count as a successful comparison, and both layouts must
        // show the plain text without marks.
        QTest::newRow("identical files") << "a\nb\n" << "a\nb\n" << "a\nb\n" << Lines{} << Lines{} << Lines{}
                                         << "a\nb\n" << "a\nb\n" << Lines{} << Lines{} << Lines{} << Lines{};
        // The old view consists of padding alone, one blank line for each added line.
        QTest::newRow("an empty old file") << "" << "a\nb\n" << "a\nb\n" << Lines{0, 1} << Lines{} << Lines{}
                                           << "\n\n" << "a\nb\n" << Lines{0, 1} << Lines{} << Lines{} << Lines{0, 1};
    }

    // One comparison feeds both layouts, so the combined and split expectations of a row are
    // checked against the same blocks.
    void layouts() {
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        tmoxtest::TempDir dir;
        const std::string oldPath = dir.write("old.txt", oldText.toStdString());
        const std::string newPath = dir.write("new.txt", newText.toStdString());
        auto list = Compare(oldPath, newPath, dir.path());
        QVERIFY(list);

        CMOXDifferencesTextView combined;
        QVERIFY(CMOXClientDifferencesUtils::PopulateContentDifferencesToDiffTextEdit(nullptr, Z(oldPath), Z(newPath),
                                                                                    list.get(), &combined));
        QTEST(combined.toPlainText(), "combined");
        QTEST(combined.AddedLines, "added");
        QTEST(combined.InlineRemovedLines, "struck");
        QTEST(combined.ChangedLines, "changed");

        CMOXDifferencesTextView oldView, newView;
        QVERIFY(CMOXClientDifferencesUtils::PopulateContentDifferencesToSplitDiffTextEdits(
            nullptr, Z(oldPath), Z(newPath), list.get(), &oldView, &newView));
        QTEST(oldView.toPlainText(), "splitOld");
        QTEST(newView.toPlainText(), "splitNew");
        QTEST(oldView.FillerLinesForAdded, "oldPadding");
        QTEST(newView.FillerLinesForAdded, "newPadding");
        // Removed and changed lines are kept in separate lists, and joining them does not give
        // line order. They are sorted so that the row can name the marked lines of a view in one
        // ascending list.
        Lines oldMarked = oldView.ChangedLines + oldView.RemovedLines;
        Lines newMarked = newView.AddedLines + newView.ChangedLines;
        std::sort(oldMarked.begin(), oldMarked.end());
        std::sort(newMarked.begin(), newMarked.end());
        QTEST(oldMarked, "oldMarked");
        QTEST(newMarked, "newMarked");
        // Equal lines stand side by side: both views have as many lines.
        QCOMPARE(oldView.blockCount(), newView.blockCount());
    }

    // The blocks are made by hand because a real comparison would not yield ones that miss the
    // files. The old file has two lines and the new one three, and each refused case stands beside
    // a fitting one at the edge.
    void blocksOutsideTheFilesAreRefused() {
        tmoxtest::TempDir dir;
        const std::string oldPath = dir.write("old.txt", "a\nb\n");
        const std::string newPath = dir.write("new.txt", "a\nb\nc\n");
        struct Case {
            const char* name;
            CMOXDifferenceBlock* block;
            bool fits;
        };
        const Case cases[] = {
            {"an add after the last line", new CMOXAddedBlock(3, 1), true},
            {"an add past the last line", new CMOXAddedBlock(4, 1), false},
            {"more new lines than the file has", new CMOXAddedBlock(3, 2), false},
            {"a removal of the last line", new CMOXRemovedBlock(2, 1), true},
            {"a removal past the end", new CMOXRemovedBlock(2, 2), false},
            {"a huge count", new CMOXModifiedBlock(1, 0x7FFFFFFF, 1), false},
            {"line 0", new CMOXRemovedBlock(0, 1), false},
        };
        for (const Case& c : cases) {
            auto* scope = new CMOXContentDifference(CMOXContentDifference::kScope, 1, 2);
            scope->m_blocks.AddDifferenceBlock(c.block);
            CMOXContentDifferenceList list;
            list.AddContentDifference(scope);
            CMOXDifferencesTextView view;
            // Text put in beforehand shows that a refusal empties the view; without it, a view
            // merely left alone would pass the check below too.
            view.setPlainText(QStringLiteral("before"));
            const bool filled = CMOXClientDifferencesUtils::PopulateContentDifferencesToDiffTextEdit(
                nullptr, Z(oldPath), Z(newPath), &list, &view);
            // These cases share one test function instead of being data rows, so the case name is
            // passed along to tell which one failed.
            QVERIFY2(filled == c.fits, c.name);
            if (!c.fits) QVERIFY2(view.AddedLines.isEmpty() && view.toPlainText().isEmpty(), c.name);
        }
    }

    // The limit is 10 * 1024 * 1024 bytes and is itself still allowed.
    void simpleLayoutSizeLimit_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("shown");
        QTest::newRow("exactly 10,485,760 bytes") << qint64(10485760) << true;
        QTest::newRow("one byte more") << qint64(10485761) << false;
    }

    void simpleLayoutSizeLimit() {
        QFETCH(qint64, size);
        QFETCH(bool, shown);
        tmoxtest::TempDir dir;
        const std::string path = dir.file("big.txt");
        {
            // With its line feed a line is 64 bytes, and 163,840 of them make exactly 10,485,760.
            // For the larger size one more round writes min(64, 1) = 1 byte.
            std::string line(63, 'x');
            line += '\n';
            // Binary mode keeps the byte count exact, and the enclosing block closes the stream,
            // so the whole file is on disk before its size is judged.
            std::ofstream out(path, std::ios::binary);
            for (qint64 written = 0; written < size; written += 64)
                out.write(line.data(), static_cast<std::streamsize>(std::min<qint64>(64, size - written)));
        }
        CMOXDifferencesTextView view;
        bool result = false;
        const QStringList messages = tmoxqtest::MessagesDuring(
            [&]() { result = CMOXClientDifferencesUtils::PopulateFileToSimpleEdit(nullptr, Z(path), &view); });
        QCOMPARE(result, shown);
        QCOMPARE(messages, shown ? QStringList()
                                 : QStringList{QStringLiteral("File too large. Unable to view with internal viewer.")});
        QCOMPARE(view.toPlainText().isEmpty(), !shown);
    }

    void navigation_data() {
        QTest::addColumn<int>("cursorLine");  // 0-based display line of the combined view
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<bool>("nextFound");
        QTest::addColumn<uint>("nextLine");
        QTest::addColumn<bool>("previousFound");
        QTest::addColumn<uint>("previousLine");
        // Changes at new lines 3 and 7 (old lines 3 and 7 modified, the second
        // into two lines); display line 9 is the second change's last line.
        QTest::newRow("at the start") << 0 << false << true << 3u << false << 0u;
        QTest::newRow("between the changes") << 5 << false << true << 7u << true << 3u;
        // Searching back from within a change gives the start of that same change, 7, not the one
        // before it.
        QTest::newRow("inside the last change, no wrap") << 9 << false << false << 0u << true << 7u;
        QTest::newRow("inside the last change, wrap") << 9 << true << true << 3u << true << 7u;
        // Nothing lies before the first line, so wrapping takes the backward search to the last
        // change.
        QTest::newRow("at the start, wrap") << 0 << true << true << 3u << true << 7u;
    }

    void navigation() {
        QFETCH(int, cursorLine);
        QFETCH(bool, wrap);
        tmoxtest::TempDir dir;
        const std::string oldPath = dir.write("old.txt", Numbered(1, 10));
        std::string changed = Numbered(1, 2) + "three\n" + Numbered(4, 6) + "seven\nseven and a half\n" +
                              Numbered(8, 10);
        const std::string newPath = dir.write("new.txt", changed);
        auto list = Compare(oldPath, newPath, dir.path());
        QVERIFY(list);
        CMOXDifferencesTextView view;
        QVERIFY(CMOXClientDifferencesUtils::PopulateContentDifferencesToDiffTextEdit(nullptr, Z(oldPath), Z(newPath),
                                                                                    list.get(), &view));
        // The searches get no start line as an argument; the cursor placed in the view tells them
        // where to begin.
        QTextCursor cursor(view.document()->findBlockByNumber(cursorLine));
        view.setTextCursor(cursor);
        unsigned line = 0;
        QTEST(CMOXClientDifferencesUtils::FindNextChange(&view, false, list.get(), line, false, wrap), "nextFound");
        if (line) QTEST(uint(line), "nextLine");
        // Cleared so that the result of the forward search is not taken for one of the backward
        // search. In the row "at the start" a leftover 3 would be compared with the expected 0.
        line = 0;
        QTEST(CMOXClientDifferencesUtils::FindPreviousChange(&view, false, list.get(), line, false, wrap),
              "previousFound");
        if (line) QTEST(uint(line), "previousLine");
    }

    void aDiffProgramThatNeverEndsIsKilledAtTheLimit() {
        tmoxtest::TempDir dir;
        tmoxtest::TempDir scripts;
        // The shell writes its own id and then exec turns it into sleep under that same id, so the
        // file names the very process that has to be stopped. The spaces in the program's name
        // also require the path to be passed on as one word.
        const std::string program =
            dir.write("never ending diff", "#!/bin/sh\necho $$ > \"" + dir.file("pid") + "\"\nexec sleep 1000\n");
        ::chmod(program.c_str(), 0755);
        const std::string oldPath = dir.write("old.txt", "a\n");
        const std::string newPath = dir.write("new.txt", "b\n");
        CMOXContentDifference scope(CMOXContentDifference::kScope, 1, 2);
        CZQString why;
        // The last argument is the time limit, set to 1 so that the test does not wait long. The
        // scripts get a folder of their own, apart from the program, the inputs and the pid file,
        // so anything found there afterwards was left by this call.
        QVERIFY(!scope.BuildFromFiles(Z(oldPath), Z(newPath), Z(scripts.path()), structEdScriptGenOptions(), &why,
                                      Z(program), 1));
        QCOMPARE(ToQString(why), QStringLiteral("Diff process timeout."));
        std::ifstream pidFile(dir.file("pid"));
        pid_t pid = 0;
        pidFile >> pid;
        // Proves that the program really started. With a pid of 0 the next check would hold
        // without saying anything about a killed process.
        QVERIFY(pid > 0);
        QVERIFY(!ProcessAlive(pid));
        // Hidden files are asked for as well, since QDir leaves them out by default and a leftover
        // with a leading dot would go unnoticed.
        QCOMPARE(QDir(QString::fromStdString(scripts.path())).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }

    void scopeDescriptionsAndReviewScopes() {
        CMOXContentDifferenceList list;
        list.m_repositoryPath = "Main/src/a.c";
        // Version 0 on the old side is described as the removed version, while 4 is shown by its
        // number.
        list.AddContentDifference(new CMOXContentDifference(CMOXContentDifference::kScope, 0, 4));
        CZQString from, to;
        QVERIFY(CMOXClientDifferencesUtils::GetScopeFileVersionDescriptions(&list, from, to));
        QCOMPARE(ToQString(from), QStringLiteral("Main/src/a.c (Removed version)"));
        QCOMPARE(ToQString(to), QStringLiteral("Main/src/a.c (Version 4)"));
        QVERIFY(!CMOXClientDifferencesUtils::GetScopeFileVersionDescriptions(nullptr, from, to));

        struct Case {
            std::vector<uint32_t> versions;
            bool wholeFile;
            const char* from;
            const char* to;
        };
        // A review starting at version 3 is compared from the version before it, 2. One starting
        // at version 1 counts as a whole file and runs from 1 itself, and a file without versions
        // is a whole file too, with 0 on both sides.
        const Case cases[] = {
            {{1, 2, 3, 4}, true, "1", "4"},
            {{3, 4}, false, "2", "4"},
            {{}, true, "0", "0"},
        };
        for (const Case& c : cases) {
            // AddUInt32 appends, so each case needs a new file record; otherwise the versions of
            // the case before would still be in it.
            CMOXCodeReviewFile file;
            for (uint32_t v : c.versions) file.m_versions.AddUInt32(v);
            QCOMPARE(CMOXClientDifferencesUtils::IsWholeFileCodeReview(file), c.wholeFile);
            CMOXClientDifferencesUtils::GetDefaultDiffScopeForCodeReviewFile(file, from, to);
            QCOMPARE(ToQString(from), QString::fromLatin1(c.from));
            QCOMPARE(ToQString(to), QString::fromLatin1(c.to));
        }
    }
};

// The class with Q_OBJECT is defined in this source file, not in a header, so its moc output has
// to be included here, after the class.
TMOX_QTEST_CLASS(CMOXClientDifferencesUtilsTest)
#include "CMOXClientDifferencesUtils_test.moc"
