// Save As answered by the modal driver: the filters offered, the extension
// added, the folder each owner starts in and remembers, the overwrite
// questions for existing and read-only files (No asks again in the same
// folder), lists shown in one-line fields, and the writing of a report file
// through a temporary file renamed over the target.
#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <cerrno>
#include <memory>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "foundation/containers/CZQStringList.h"
#include "foundation/files/CZQFile.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialog.h"
#include "gui/framework/dialogs/CVRDialog.h"
#include "gui/framework/dialogs/VRSaveAs.h"
#include "gui/framework/document/CMOXBrowsePathMgr.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

// What the windows of a Save As showed: the filters and start folder of each
// file dialog, and each question as it stands.
struct Shown {
    // Each file dialog replaces this list, while the two lists below grow. A test can therefore
    // tell the first dialog's folder from a repeated dialog's by first() and last().
    QStringList filtersOffered;
    QStringList startFolders;
    QStringList questions;
};

// A step on a file dialog that notes what it offers (once per dialog, not
// again when the driver answers it again) and chooses file with filter (an
// empty file cancels).
tmoxqtest::Step Choose(const QString& file, const QString& filter, Shown& shown) {
    // Built once and captured by value, so the step does not depend on file and filter after this
    // function returns.
    const tmoxqtest::Step choose =
        file.isEmpty() ? tmoxqtest::ChooseFile(QString()) : tmoxqtest::ChooseFileWithFilter(file, filter);
    // The pointer is shared because copies of the step must agree on which dialog was noted last.
    // QPointer turns null when the dialog is destroyed, so a second dialog that happens to get the
    // same address still counts as a new one.
    auto noted = std::make_shared<QPointer<QFileDialog>>();
    // Shown is captured by reference, so it must outlive the driver holding the step; the tests
    // declare it before the driver for that reason. A window of another kind gets false and is
    // left untouched.
    return [choose, noted, &shown](QWidget* modal) {
        auto* files = qobject_cast<QFileDialog*>(modal);
        if (!files) return false;
        // Noting has to come before choose(modal), since choosing a file can move the dialog to
        // another folder or close it, and the start folder would then be lost.
        if (noted->data() != files) {
            *noted = files;
            shown.filtersOffered = files->nameFilters();
            shown.startFolders << files->directory().absolutePath();
        }
        return choose(modal);
    };
}

// A step on a question that notes its text and clicks button.
tmoxqtest::Step Reply(const QString& button, Shown& shown) {
    // Works like Choose, with a message box in place of the file dialog: the text is recorded once
    // for a box, then the named button is clicked.
    const tmoxqtest::Step answer = tmoxqtest::Answer(button);
    auto noted = std::make_shared<QPointer<QMessageBox>>();
    return [answer, noted, &shown](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return false;
        // Without this check, a box the driver answers twice would add its text twice and break
        // the tests that count the questions.
        if (noted->data() != box) {
            *noted = box;
            shown.questions << box->text();
        }
        return answer(modal);
    };
}

// Serves both as the filter the driver picks and as the text expected among the filters offered,
// so it must match the dialog's wording exactly.
const QString kTab = QStringLiteral("Tab Delimited (*.txt)");

}  // namespace

// Qt Test finds the private slots through the meta-object, hence Q_OBJECT and the .moc include at
// the end of the file. A slot ending in _data fills a table, and the slot of the same name without
// that ending runs once per row. The column names and types in the first must match the QFETCH
// lines in the second.
class SaveAsTest : public QObject {
    Q_OBJECT

private slots:
    void filtersAndExtensions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("chosen");
        // The filter picked is the tab-delimited one, whose pattern is *.txt, so "report" comes
        // back as "report.txt".
        QTest::newRow("no dot gets the extension") << "report" << "report.txt";
        // A name that already has a dot is taken as it is, even if its ending differs from the
        // filter's: "report.tsv" does not become "report.tsv.txt".
        QTest::newRow("a dot is kept") << "report.tsv" << "report.tsv";
    }
    void filtersAndExtensions() {
        QFETCH(QString, name);
        QFETCH(QString, chosen);
        // The folder starts empty, so no overwrite question can come up and a single step is
        // enough for the driver.
        QTemporaryDir dir;
        CMOXDialog dialog(nullptr);
        Shown shown;
        tmoxqtest::Driver driver({Choose(dir.filePath(name), kTab, shown)});
        CZQString path;
        // Starts at a value that is neither format, so the comparison below shows that OnSaveAs
        // wrote the chosen one through the pointer.
        int format = 0;
        bool chosenOne = false;
        // OnSaveAs returns after its dialogs have been answered, so the call is handed to the
        // driver, which answers them while it runs.
        driver.Run(
            [&] { chosenOne = dialog.OnSaveAs(path, kOutputTabDelimited | kOutputCommaSeparated, &format); });
        QVERIFY(chosenOne);
        // The caller's path must already carry the added extension; adding it is not left to the
        // caller.
        QCOMPARE(ToQString(path), dir.filePath(chosen));
        QCOMPARE(format, int(kOutputTabDelimited));
        // Two bits in the format mask give two filters, with tab-delimited first whatever the
        // order of the bits in the call.
        QCOMPARE(shown.filtersOffered, QStringList({kTab, QStringLiteral("Comma Separated (*.csv)")}));
    }

    // The file's state is a column: the user's file is left alone unless the
    // overwrite is confirmed.
    void existingFilesAreOverwrittenOnlyWhenConfirmed_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("reply");
        // The expected return value. It is false for No because the repeated file dialog is then
        // cancelled, which ends the whole Save As.
        QTest::addColumn<bool>("chosen");
        QTest::newRow("writable, yes") << false << "&Yes" << true;
        QTest::newRow("writable, no") << false << "&No" << false;
        QTest::newRow("read-only, yes") << true << "&Yes" << true;
        QTest::newRow("read-only, no") << true << "&No" << false;
    }
    void existingFilesAreOverwrittenOnlyWhenConfirmed() {
        QFETCH(bool, readOnly);
        QFETCH(QString, reply);
        QFETCH(bool, chosen);
        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("list.txt"));
        {
            // The inner scope closes the file, so its contents are on disk before the mode is
            // changed and the dialog looks at it.
            QFile file(existing);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the user's list");
        }
        // 0444 clears the write bits for owner, group and others; the S_IWUSR check at the end
        // depends on the owner's bit being off here.
        if (readOnly) QVERIFY(::chmod(QFile::encodeName(existing).constData(), 0444) == 0);
        CMOXDialog dialog(nullptr);
        Shown shown;
        // No asks again: the second file dialog is cancelled.
        tmoxqtest::Driver driver(
            {Choose(existing, kTab, shown), Reply(reply, shown), Choose(QString(), QString(), shown)});
        // A recognisable value, so that a cancelled Save As can be shown to leave the caller's
        // path alone.
        CZQString path("unchanged");
        // Starts as the opposite of what is expected. If the call never ran or never assigned its
        // result, the comparison would fail instead of passing by luck.
        bool answered = !chosen;
        driver.Run([&] { answered = dialog.OnSaveAs(path, kOutputTabDelimited); });
        QCOMPARE(answered, chosen);
        QCOMPARE(ToQString(path), chosen ? existing : QStringLiteral("unchanged"));
        // One question for either kind of file: a read-only file gets its own wording in place of
        // the "already exists" question, not a second one after it. After No and cancel there is
        // no further question either.
        QCOMPARE(shown.questions.size(), 1);
        // The text is compared whole, down to the full path in front and the two blanks at the
        // end.
        QCOMPARE(shown.questions.first(),
                 existing +
                     (readOnly ? QStringLiteral(" is read only.\nDo you want to overwrite it?")
                               : QStringLiteral(" already exists.\nDo you want to overwrite it?")) +
                     QStringLiteral("  "));
        if (!chosen) QCOMPARE(shown.startFolders.last(), dir.path());  // asked again in the same folder
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(existing).constData(), &st), 0);
        // Confirming on a read-only file also gives the owner write permission. Writable files
        // yield true in both rows; read-only with Yes yields false || true, so the bit must now be
        // set; read-only with No yields false, so the mode must be as it was.
        QCOMPARE(bool(st.st_mode & S_IWUSR), !readOnly || chosen);
        QFile file(existing);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("the user's list"));  // asking never writes
    }

    // Where Save As starts and what it remembers, by the dialog or window
    // asking: the branch maintenance list and the repository comparisons
    // keep their own folders, the risk analysis window one for the session,
    // every other owner none. A file chosen and then not overwritten
    // remembers its folder too, though the user cancels afterwards.
    void rememberedFoldersByOwner_data() {
        // Picks the kind of owner: true builds a CVRMDIWindow, false a CMOXDialog. Both offer
        // OnSaveAs, and both have to follow the same folder rules.
        QTest::addColumn<bool>("window");
        QTest::addColumn<int>("type");
        // The browse kind whose folder the owner uses, or 0 for an owner that has none. The checks
        // rely on 0 not being one of the kinds in the list below.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("declined");
        QTest::newRow("branch maintenance") << false << int(kMOXDialogType_BranchMaintenance)
                                            << int(CMOXBrowsePathMgr::kBranchMaintSaveAs) << false;
        // This row and the next name different owners but the same kind, so a folder remembered by
        // one is where the other starts.
        QTest::newRow("working folder comparison") << false << int(kMOXDialogType_WorkingDirDiff)
                                                   << int(CMOXBrowsePathMgr::kRepoDiffSaveAs) << false;
        QTest::newRow("push to repository") << false << int(kMOXDialogType_PushToRepositoryDlg)
                                            << int(CMOXBrowsePathMgr::kRepoDiffSaveAs) << false;
        QTest::newRow("label comparison: none") << false << int(kMOXDialogType_LabelDiff) << 0 << false;
        QTest::newRow("risk analysis window") << true << int(kMOXDialogType_AnalyzeRiskWindow)
                                              << int(CMOXBrowsePathMgr::kUnusedBrowser) << false;
        QTest::newRow("code review window: none") << true << int(kMOXDialogType_CodeReviewWindow) << 0 << false;
        // In the declined rows nothing is saved, yet the kind is still expected to hold the new
        // folder.
        QTest::newRow("branch maintenance, No, cancel") << false << int(kMOXDialogType_BranchMaintenance)
                                                        << int(CMOXBrowsePathMgr::kBranchMaintSaveAs) << true;
        QTest::newRow("push to repository, No, cancel") << false << int(kMOXDialogType_PushToRepositoryDlg)
                                                        << int(CMOXBrowsePathMgr::kRepoDiffSaveAs) << true;
        QTest::newRow("label comparison, No, cancel: none")
            << false << int(kMOXDialogType_LabelDiff) << 0 << true;
    }
    void rememberedFoldersByOwner() {
        QFETCH(bool, window);
        QFETCH(int, type);
        QFETCH(int, kind);
        QFETCH(bool, declined);
        // Two separate folders, so the one a dialog starts in cannot be confused with the one the
        // user goes to.
        QTemporaryDir remembered, chosen;
        const QString file = chosen.filePath(QStringLiteral("list.txt"));
        // The file exists in the declined rows alone; in the others no question is asked and the
        // single Choose step is enough.
        if (declined) {
            QFile existing(file);
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write("the user's list");
        }
        CMOXClientDoc doc;
        const QList<int> kinds{CMOXBrowsePathMgr::kBranchMaintSaveAs, CMOXBrowsePathMgr::kRepoDiffSaveAs,
                               CMOXBrowsePathMgr::kUnusedBrowser};
        // Every kind listed starts with the same folder, so a write to the wrong kind shows up at
        // the end as a changed path.
        for (int k : kinds) doc.GetBrowsePathMgr().SetPathForBrowse(k, remembered.path());
        Shown shown;
        // The steps are answered in this order: choose the file, then for a declined row say No
        // and cancel the dialog that comes back.
        std::deque<tmoxqtest::Step> steps{Choose(file, kTab, shown)};
        if (declined) {
            steps.push_back(Reply(QStringLiteral("&No"), shown));
            steps.push_back(Choose(QString(), QString(), shown));  // cancelled
        }
        tmoxqtest::Driver driver(steps);
        CZQString path("unchanged");
        bool saved = false;
        driver.Run([&] {
            if (window) {
                // The enum travels through the table as an int and is turned back here. The owner
                // lives inside the call, while the document outlives it, so the remembered folders
                // can be read afterwards.
                CVRMDIWindow owner(nullptr, &doc, MOXDialogType(type));
                saved = owner.OnSaveAs(path, kOutputTabDelimited);
            } else {
                CMOXDialog owner(&doc, MOXDialogType(type), nullptr);
                saved = owner.OnSaveAs(path, kOutputTabDelimited);
            }
        });
        // A declined row ends in cancel, so it returns false and leaves the path alone; the others
        // return the chosen file.
        QCOMPARE(saved, !declined);
        QCOMPARE(ToQString(path), declined ? QStringLiteral("unchanged") : file);
        QCOMPARE(shown.questions.size(), declined ? 1 : 0);
        QCOMPARE(shown.startFolders.size(), declined ? 2 : 1);
        // Compares two booleans, so it checks both directions: an owner with a kind must start in
        // the remembered folder, and an owner without one must start somewhere else.
        QCOMPARE(shown.startFolders.first() == remembered.path(), kind != 0);
        // After No the dialog reopens where the refused file was, even for the label comparison,
        // which remembers no folder between calls.
        if (declined) QCOMPARE(shown.startFolders.last(), chosen.path());
        // The kind in use must have moved to the chosen folder and the rest must be as they were.
        // With kind 0 the condition matches none of them, so all three must still hold the first
        // folder.
        for (int k : kinds)
            QCOMPARE(doc.GetBrowsePathMgr().GetPathForBrowse(k), k == kind ? chosen.path() : remembered.path());
    }

    // Two ways of showing a list in one field: PopulateStringListToEditor puts in the joined text,
    // while BuildAndSetFileListForDisplay also cuts it to the width of the field.
    void listsInOneLineFields() {
        CZQStringList strings;
        strings.AddStringToList(CZQString("main.c"));
        strings.AddStringToList(CZQString(""));
        strings.AddStringToList(CZQString("util.h"));
        CMOXDialog dialog(nullptr);
        QLineEdit edit;
        dialog.PopulateStringListToEditor(strings, &edit);
        QCOMPARE(edit.text(), QStringLiteral("main.c, util.h"));
        // With the cursor at the start, a list wider than the field shows its first names and not
        // its last.
        QCOMPARE(edit.cursorPosition(), 0);

        QLineEdit narrow;
        // The width is set by hand because the field is never shown or laid out, and the cut
        // depends on it. At 400 pixels the short list must pass whole.
        narrow.resize(400, 20);
        CVRDialog lists;
        lists.BuildAndSetFileListForDisplay(strings, &narrow);
        QCOMPARE(narrow.text(), QStringLiteral("main.c, util.h"));
        CZQStringList many;
        // 200 names of 27 characters with ", " between them make 5400 + 398 = 5798 characters, far
        // more than 400 pixels can show.
        for (int i = 0; i < 200; ++i) many.AddStringToList(CZQString("a-rather-long-file-name.cpp"));
        lists.BuildAndSetFileListForDisplay(many, &narrow);
        QVERIFY(narrow.text().endsWith(QStringLiteral("...")));
        // Measured in the field's own font, with 20 pixels of leeway over the frame width, so the
        // check does not hang on the exact metrics of one font.
        QVERIFY(narrow.fontMetrics().boundingRect(narrow.text()).width() <= narrow.frameGeometry().width() + 20);
    }
    // The report of the chosen format is the one written, and only it is
    // built; a format that is neither comma-separated nor tab-delimited gets
    // the HTML one.
    void reportOfTheChosenFormat_data() {
        // The table gives the bytes expected in the file. Each builder produces different bytes,
        // so the contents alone tell which one was used.
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("tab-delimited") << int(kOutputTabDelimited) << QByteArray("a\tb\n");
        QTest::newRow("comma-separated") << int(kOutputCommaSeparated) << QByteArray("a,b\n");
        QTest::newRow("HTML") << int(kOutputHTML) << QByteArray("<table></table>\n");
        QTest::newRow("no format chosen") << 0 << QByteArray("<table></table>\n");
    }
    void reportOfTheChosenFormat() {
        QFETCH(int, format);
        QFETCH(QByteArray, written);
        QTemporaryDir dir;
        const QString path = dir.path() + "/list.out";
        QStringList built;
        // The builders stand in the order HTML, comma-separated, tab-delimited. Each one notes
        // that it ran, which is how the test sees a report being built and then thrown away.
        const VRListReports reports{[&](CZQString& out) {
                                        built << "html";
                                        out = CZQString("<table></table>\n");
                                    },
                                    [&](CZQString& out) {
                                        built << "csv";
                                        out = CZQString("a,b\n");
                                    },
                                    [&](CZQString& out) {
                                        built << "text";
                                        out = CZQString("a\tb\n");
                                    }};
        QVERIFY(VRSaveReportFile(nullptr, CZQStringFromQString(path), format, reports));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), written);
        // Together with the contents check this proves that the other two builders were not
        // called.
        QCOMPARE(built.size(), 1);
    }

    // A report replaces the target only once written whole: a new file, an
    // existing one (its mode kept), a write cut short by the file-size limit
    // (the old file as it was, no temporary left) and a missing folder
    // (refused, said once).
    void reportFilesReplaceTheTargetWhole() {
        // The steps share one folder and build on each other: the file written over in the second
        // step is the one that has to survive the failed write in the third.
        QTemporaryDir dir;
        const QString folder = dir.path();
        const CZQString report("name,version\nmain.c,3\n");
        // A file that cannot be opened reads as "<missing>", so it is not mistaken for an empty
        // one.
        auto read = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
        };
        // Hidden files are listed too, or a leftover temporary file whose name starts with a dot
        // would go unnoticed. The list comes sorted by name, so it can be compared directly.
        auto entries = [&]() { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); };
        // Has no steps of its own; it closes the error boxes that come up and keeps their
        // messages. The count runs on through the whole test, so the later checks expect 1 and
        // then 2.
        tmoxqtest::Driver boxCloser({});
        boxCloser.Start();
        const auto boxes = [&]() { return boxCloser.Messages().size(); };

        const QString fresh = folder + "/new.csv";
        QVERIFY(VRSaveReportFile(nullptr, CZQStringFromQString(fresh), report));
        QCOMPARE(read(fresh), QByteArray("name,version\nmain.c,3\n"));

        const QString old = folder + "/old.csv";
        {
            QFile file(old);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Longer than the report that follows, so a save that wrote over the start without
            // dropping the rest would leave a visible tail.
            file.write("the user's old report, longer than the new one\n");
        }
        ::chmod(old.toLocal8Bit().constData(), 0640);
        QVERIFY(VRSaveReportFile(nullptr, CZQStringFromQString(old), report));
        QCOMPARE(read(old), QByteArray("name,version\nmain.c,3\n"));
        struct stat st;
        QCOMPARE(::stat(old.toLocal8Bit().constData(), &st), 0);
        // A file made anew under the common umask of 022 would get 0644, so 0640 shows that the
        // mode was carried over from the old file.
        QCOMPARE(int(st.st_mode & 0777), 0640);

        // A write cut short: the limit lets 8 bytes through.
        CZQString big;
        // 100 lines of 9 bytes make 900 bytes, well past the limit of 8.
        for (int i = 0; i < 100; ++i) big += "main.c,3\n";
        struct rlimit saved;
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default SIGXFSZ ends the process. While it is ignored, a write past the limit fails
        // with EFBIG instead, and that is the error the save has to handle.
        void (*previous)(int) = ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again without special rights.
        small.rlim_cur = 8;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // The result is kept and checked later, because a failing check returns from the function
        // at once and would leave the limit and the ignored signal in force for the rest of the
        // process.
        const bool cut = VRSaveReportFile(nullptr, CZQStringFromQString(old), big);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::signal(SIGXFSZ, previous);
        QVERIFY(!cut);
        // The contents expected are those of the earlier report, since the second step had already
        // replaced the user's text.
        QCOMPARE(read(old), QByteArray("name,version\nmain.c,3\n"));
        QCOMPARE(entries(), (QStringList{"new.csv", "old.csv"}));
        // The two successful saves showed no box, and the failed one showed exactly one.
        QCOMPARE(boxes(), 1);

        QVERIFY(!VRSaveReportFile(nullptr, CZQStringFromQString(folder + "/missing/report.csv"), report));
        QCOMPARE(boxes(), 2);
        QCOMPARE(entries(), (QStringList{"new.csv", "old.csv"}));
    }

    // A report saved over a file writes that file's contents: a second name
    // for it (a hard link) sees the report, an extended attribute on it (an
    // access list is one) stays, and so does its mode; a write cut short by
    // the file-size limit leaves the old contents under both names.
    void reportFilesKeepTheFileTheyOverwrite_data() {
        // secondName and attribute say what is tied to the old file, fits whether the limit lets
        // the report through, reservable whether room can be reserved, and shorter whether the
        // report is smaller than the old contents.
        QTest::addColumn<bool>("secondName");
        QTest::addColumn<bool>("attribute");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<bool>("reservable");
        QTest::addColumn<bool>("shorter");
        // Two settings for reserving room, three kinds of report and three kinds of file give 18
        // rows.
        for (const bool reservable : {true, false}) {
            for (const int kind : {0, 1, 2}) {
                // Kind 0 fits, kind 1 is too long and makes the file grow, and kind 2 is cut short
                // although it is smaller than the file it overwrites.
                const bool fits = kind == 0, shorter = kind == 2;
                const char* tail = fits ? "" : shorter ? ", shorter, cut short" : ", cut short";
                const char* room = reservable ? "" : ", no room reserved";
                // The lambda captures by reference and is called within the same pass of the loop,
                // so it sees that pass's values. A row's name is put together from them, as in
                // "both, cut short, no room reserved".
                const auto row = [&](const char* what, bool secondName, bool attribute) {
                    QTest::addRow("%s%s%s", what, tail, room)
                        << secondName << attribute << fits << reservable << shorter;
                };
                row("a second name", true, false);
                row("an attribute", false, true);
                row("both", true, true);
            }
        }
    }
    void reportFilesKeepTheFileTheyOverwrite() {
        QFETCH(bool, secondName);
        QFETCH(bool, attribute);
        QFETCH(bool, fits);
        QFETCH(bool, reservable);
        QFETCH(bool, shorter);
        QTemporaryDir dir;
        const QByteArray old = QFile::encodeName(dir.filePath("old.csv"));
        const QByteArray other = QFile::encodeName(dir.filePath("other.csv"));
        // These 22 bytes are what a failed save has to leave in place.
        const QByteArray mine("the user's old report\n");
        {
            QFile file(QString::fromLocal8Bit(old));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(mine) == mine.size());
        }
        QCOMPARE(::chmod(old.constData(), 0640), 0);
        // Both names now lead to one inode. A save that renamed a new file over old.csv would
        // leave other.csv with the old text.
        if (secondName) QCOMPARE(::link(old.constData(), other.constData()), 0);
        // The value is 4 bytes long, without a closing zero. User attributes depend on the file
        // system under the temporary folder, so a refusal skips the row and does not fail it.
        if (attribute && ::setxattr(old.constData(), "user.note", "kept", 4, 0) != 0)
            QSKIP("the file system refuses user attributes");
        struct stat before, after;
        QCOMPARE(::stat(old.constData(), &before), 0);
        tmoxqtest::Driver boxCloser({});
        boxCloser.Start();
        // The shorter report has 18 bytes against the 22 already in the file, so the file need not
        // grow to hold it, but the limit still stops the write. The other one has 22 bytes and
        // fits.
        CZQString report(shorter ? "name,version\nmain\n" : "name,version\nmain.c,3\n");
        // Adds 900 bytes for a total of 922, so the file would have to grow past the limit of 64.
        if (!fits && !shorter)
            for (int i = 0; i < 100; ++i) report += "main.c,3\n";
        // Where the file system cannot reserve room (NFSv3, FUSE).
        const CZQFile::RoomReserver none = [](int, off_t) { return EOPNOTSUPP; };
        // The reserver is a setting of the whole class. The call hands back the one it replaces,
        // which is put back after the save so that the next row starts from the same state.
        const CZQFile::RoomReserver reserver = CZQFile::SetRoomReserver(reservable ? nullptr : none);
        struct rlimit saved;
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        void (*previous)(int) = ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // With 64 the 22-byte report passes and the 922-byte one does not; with 10 the 18-byte
        // report stops partway, inside the length the file already has.
        small.rlim_cur = shorter ? 10 : 64;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // Limit, signal handling and reserver are all restored between this call and the first
        // check, so a failed check cannot carry them into another row.
        const bool written = VRSaveReportFile(nullptr, CZQStringFromQString(QString::fromLocal8Bit(old)), report);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::signal(SIGXFSZ, previous);
        CZQFile::SetRoomReserver(reserver);
        QCOMPARE(written, fits);
        QCOMPARE(boxCloser.Messages().size(), fits ? 0 : 1);
        auto read = [](const QByteArray& path) {
            QFile file(QString::fromLocal8Bit(path));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
        };
        // After a failed save the old bytes must be back in full, including any that the cut write
        // had already gone over.
        const QByteArray expected = fits ? QByteArray("name,version\nmain.c,3\n") : mine;
        QCOMPARE(read(old), expected);
        if (secondName) QCOMPARE(read(other), expected);
        QCOMPARE(::stat(old.constData(), &after), 0);
        // The same inode number shows that the file was written in place and not replaced by
        // another one of the same name.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(int(after.st_mode & 0777), 0640);
        if (attribute) {
            char got[16] = {};
            // getxattr returns the length and adds no closing zero, so the length decides how much
            // is compared. On an error it returns -1, which becomes an empty array and fails the
            // comparison.
            const ssize_t n = ::getxattr(old.constData(), "user.note", got, sizeof got);
            QCOMPARE(QByteArray(got, n > 0 ? int(n) : 0), QByteArray("kept"));
        }
        // Counts what is left in the folder, where a hard link is an entry of its own: two names
        // with the link, one without. Anything more would be a leftover temporary file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                 secondName ? 2 : 1);
    }
};
TMOX_QTEST_CLASS(SaveAsTest)

#include "VRSaveAs_test.moc"
