// The changelists pane's file commands through the devserver, each from its
// button: Edit File (the local file of the user's own pending add or
// check-in goes to the editor; another user's changelist or a local file
// that is gone is refused; other kinds do nothing); Get (each file once, a
// file renamed since found by its record id, a file the server no longer
// holds skipped and told, removals passed over); History (and a branch that
// is gone); Differences and Merge with a stand-in tool; View File; Add to
// Label (the names separated, and an action without its record id);
// Duplicate Changes and Rollback Changes on the rows they take.
#include <QtTest>
#include <sys/stat.h>
#include <memory>
#include <string>
#include <vector>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "comms/CMOXComms.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/operations/CMOXAddToLabelDlg.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/operations/CMOXDuplicateChangesDlg.h"
#include "gui/operations/CMOXRollbackChangesDlg.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "records/CMOXDiffMergeSettings.h"
#include "records/CMOXFileListObj.h"
#include "records/MOX_Constants.h"
#include "support/qt/ScriptTool.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/panes/text/CMOXEditFileDlg.h"
#include "records/CMOXChangelist.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;
using Pane = CMOXChangelistsPane;

// The same text covers two refusals in editFile_data: the local file of the user's own add is
// gone, and the pending check-in belongs to someone else.
const char* const kRefusal = "Unable to edit pending file check in.";
// The path is part of the message, so rows that expect it have to name Main/gone.txt, which kFiles
// leaves out.
const char* const kGone = "Error getting file information: The file Main/gone.txt was not found.";
const char* const kNotCheckedOut = "File is not checked out and cannot be merged.";

// Main/a.txt in two versions, Main/new.txt (renamed from old.txt).
const std::vector<std::string> kFiles = {"file Main/a.txt text 1 0 one\\n", "file Main/a.txt text 2 0 two\\n",
                                         "file Main/new.txt text 1 0 renamed\\n"};

// The lines come in by value, so kFiles itself stays unchanged between tests. The additions go to
// the end, which keeps the seeded files ahead of the changelists whose actions refer to them.
std::vector<std::string> With(std::vector<std::string> lines, const QStringList& more) {
    for (const QString& line : more) lines.push_back(line.toStdString());
    return lines;
}

// The server's record id of Main's file, 0xFFFFFFFF when it has none.
uint32_t RecordIdOf(CMOXClientDoc& doc, const char* name) {
    // The call hands its list back through a raw pointer. The unique_ptr takes it over at once, so
    // the list is freed on both ways out, and a pointer left null is simply an empty owner.
    CMOXFileList* raw = nullptr;
    doc.Comms()->GetFileListObj(CZQString("Main"), CZQString("Main"), CZQString(name), raw);
    std::unique_ptr<CMOXFileList> list(raw);
    // The file's entry is read at position 2. A null list or one with fewer than two entries
    // therefore counts as "no such file" and ends in 0xFFFFFFFF instead of a fetch past the end.
    const CMOXFileListObj* file = list && list->GetCount() >= 2 ? list->FetchMOXFileListObjAt(2) : nullptr;
    return file ? file->m_recordID : 0xFFFFFFFFu;
}

// The full pane shows the user's committed changelists.
void ShowCommitted(Pane& pane) {
    // findText gives -1 when the combo lacks the entry, so this relies on the pane offering the
    // committed filter. The tests that check the row count next would notice a list that was not
    // switched.
    const int at = pane.m_comboFilterChangelistsBy->findText(Pane::kFilterMyCommitted);
    pane.m_comboFilterChangelistsBy->setCurrentIndex(at);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal
    // is sent by hand to make the pane react as if the user had picked the entry.
    emit pane.m_comboFilterChangelistsBy->activated(at);
}

// Selects the first changelist row (whole) or only its first action row.
void SelectFirst(Pane& pane, bool wholeChangelist) {
    // Needs a filled tree: topLevelItem(0) is null in an empty one, and the first changelist must
    // have an action when wholeChangelist is false. Call it after ShowCommitted.
    CMOXTreeWidget* tree = pane.GetTreeWidget();
    tree->clearSelection();
    QTreeWidgetItem* row = tree->topLevelItem(0);
    (wholeChangelist ? row : row->child(0))->setSelected(true);
    // Callers look at isEnabled and click right afterwards, and click() on a disabled button does
    // nothing, so the buttons must match the new selection by now.
    pane.slotUpdateButtonEnables();
}

// Every action of every changelist row gets the record id the server holds
// for its name ("old.txt" stands for new.txt renamed).
void GiveRecordIds(Pane& pane, CMOXClientDoc& doc) {
    // Works on the events behind the rows, so it has to run after the list has been loaded and
    // before the command under test. A later reload of the rows could bring events without these
    // ids.
    CMOXTreeWidget* tree = pane.GetTreeWidget();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j) {
            CMOXChangelistEvent* event = Pane::EventOfRow(tree->topLevelItem(i)->child(j));
            const QString name = ToQString(event->m_name);
            // An action seeded as Main/old.txt gets the id of Main/new.txt: its name no longer
            // finds anything on the server, but its id does. A name the server lacks gets
            // 0xFFFFFFFF. The temporary from toUtf8 lives until the call has returned, so the
            // pointer stays valid for the lookup.
            event->m_fileID = RecordIdOf(doc, name == "old.txt" ? "new.txt" : name.toUtf8().constData());
        }
}

}  // namespace

// Drives the pane's file commands against a seeded server. A test builds its own Session from text
// lines, logs in, opens the pane, selects rows and then runs the command inside a Driver, which
// answers the modal dialogs and returns the messages shown. The checks compare those messages,
// whether a dialog opened, and the files or tool input left behind. Seeding must come before the
// login and the pane, and the selection before the click. Functions ending in _data supply the
// rows for the test of the same name.
class CMOXChangelistsPaneFilesTest : public QObject {
    Q_OBJECT

private slots:
    // The rows separate three outcomes: the editor opens without a message, the refusal appears
    // without an editor, or neither happens. The "ANN" row requires the owner to be compared
    // without regard to case, since the login is ann's.
    void editFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<bool>("editorShown");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("own add") << "add" << "ann" << true << true << QStringList();
        QTest::newRow("own check-in, owner in other letters") << "checkin" << "ANN" << true << true << QStringList();
        QTest::newRow("own add, local file gone") << "add" << "ann" << false << false << QStringList{kRefusal};
        QTest::newRow("another user's check-in") << "checkin" << "bob" << true << false << QStringList{kRefusal};
        QTest::newRow("remove: nothing") << "remove" << "ann" << true << false << QStringList();
    }
    void editFile() {
        QFETCH(QString, kind);
        QFETCH(QString, owner);
        QFETCH(bool, fileThere);
        QFETCH(bool, editorShown);
        QFETCH(QStringList, messages);
        tmoxtest::TempDir dir;
        // Both branches give a path in the temporary folder, but only write creates the file. In
        // the "gone" row the action thus points at a plausible path with nothing there.
        const std::string local = fileThere ? dir.write("new.txt", "my edits\n") : dir.file("new.txt");
        Session s({"changelist Main Main ann pending 1600000000 Work",
                   "changelistaction " + kind.toStdString() + " Main/new.txt local=" + local});
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        Pane pane(&s.doc, "Main", true, nullptr);
        CMOXTreeWidget* tree = pane.GetTreeWidget();
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* row = tree->topLevelItem(0);
        // The seed says ann in all rows, and the owner is changed on the changelist the pane has
        // already loaded. The row is therefore listed in each case, and only the command's own
        // ownership check sees bob or ANN.
        Pane::ChangelistOfRow(row)->m_user = CZQString::fromUTF8(owner.toUtf8().constData());
        tree->clearSelection();
        row->child(0)->setSelected(true);
        bool shown = false;
        // The flag is needed because some rows expect no dialog and leave this step unused.
        // Rejecting ends the modal loop without saving, which the later comparison with "my edits"
        // relies on.
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXEditFileDlg>([&](CMOXEditFileDlg& d) {
            shown = true;
            d.reject();
        })});
        // The slot is called directly, so the command's own checks are reached whatever state its
        // button is in.
        const QStringList seen = driver.Run([&]() { pane.slotactionCLEditFile(); });
        QCOMPARE(seen, messages);
        QCOMPARE(shown, editorShown);
        if (fileThere) QCOMPARE(tmoxtest::TempDir::read(local), std::string("my edits\n"));
    }

    // Get of the selected changelist: its files land in the working folder
    // at the action's version; a renamed file under its current name.
    void get_data() {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<bool>("recordIds");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("files");  // name=contents in the folder afterwards
        // The server also holds version 2 with "two", so finding "one" proves that the action's
        // version was fetched and not the latest.
        QTest::newRow("a check-in at its version")
            << QStringList{"changelistaction checkin Main/a.txt version=1"} << false << QStringList()
            << QStringList{"a.txt=one\n"};
        // The server knows only new.txt, so a lookup by the name old.txt has nothing to find. The
        // file must arrive as new.txt, and an old.txt in the folder would add an entry and fail
        // the comparison.
        QTest::newRow("renamed since: found by its record id")
            << QStringList{"changelistaction checkin Main/old.txt version=1"} << true << QStringList()
            << QStringList{"new.txt=renamed\n"};
        // The missing file comes first on purpose: a.txt can only arrive if Get goes on after
        // reporting the failure.
        QTest::newRow("a file the server no longer holds: told, the next one got")
            << QStringList{"changelistaction checkin Main/gone.txt version=1",
                           "changelistaction checkin Main/a.txt version=2"}
            << false << QStringList{kGone} << QStringList{"a.txt=two\n"};
        QTest::newRow("removals passed over without a word")
            << QStringList{"changelistaction remove Main/x.txt", "changelistaction remove Main/sub repo",
                           "changelistaction createrepo Main/made", "changelistaction checkin Main/a.txt version=1"}
            << false << QStringList() << QStringList{"a.txt=one\n"};
    }
    void get() {
        QFETCH(QStringList, actions);
        QFETCH(bool, recordIds);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, files);
        // Action lines belong to the changelist line before them, so the header goes first and the
        // row's actions follow it.
        Session s(With(kFiles, QStringList{"changelist Main Main ann committed 1600000000 Work"} + actions));
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        Pane pane(&s.doc, "Main", true, nullptr);
        ShowCommitted(pane);
        QCOMPARE(pane.GetTreeWidget()->topLevelItemCount(), 1);
        // Without this step the events keep the ids they were loaded with, and the renamed file
        // could not be traced from its old name.
        if (recordIds) GiveRecordIds(pane, s.doc);
        SelectFirst(pane, true);
        QVERIFY(pane.m_buttonGet->isEnabled());
        QSignalSpy changed(&pane, &Pane::signalChangeToFilesWasMade);
        // No steps are given because plain messages need none: they come back in the returned
        // list, as the kGone row shows.
        tmoxqtest::Driver driver({});
        const QStringList seen = driver.Run([&]() { pane.m_buttonGet->click(); });
        QCOMPARE(seen, messages);
        // One signal is expected per command, not per file, and also in the row where the first of
        // two files could not be fetched.
        QCOMPARE(changed.count(), 1);
        QStringList found;
        // The names are probed in a fixed order and the whole list is compared, so a file that
        // should not be there fails the test just as a missing one does.
        for (const char* name : {"a.txt", "new.txt", "old.txt", "gone.txt"})
            if (tmoxtest::Exists(s.work.file(name)))
                found << QString(name) + "=" + QString::fromStdString(tmoxtest::TempDir::read(s.work.file(name)));
        QCOMPARE(found, files);
    }

    // Get over local copies the user has: each is asked about, never
    // replaced unasked; "Replace All" or "Skip All" answers once for the
    // whole changelist; Replace and Skip answer for one file; Cancel leaves
    // the rest alone.
    void getOverLocalCopies_data() {
        // The two flags set the write permission of the local a.txt and new.txt. The count of
        // questions matters as much as the contents: Skip All and two single Skips would leave the
        // same files, but with one question against two.
        QTest::addColumn<bool>("firstWritable");
        QTest::addColumn<bool>("secondWritable");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QStringList>("files");
        // Each string is a file name and its contents in the form the test builds below. "Theirs"
        // is version 1 of each file in kFiles, the version both actions name.
        const QString mineA = "a.txt=mine a\n", mineB = "new.txt=mine b\n";
        const QString theirsA = "a.txt=one\n", theirsB = "new.txt=renamed\n";
        QTest::newRow("Replace All at the first: both replaced")
            << true << true << QStringList{"Re&place All"} << 1 << QStringList{theirsA, theirsB};
        QTest::newRow("Skip All at the first: both kept")
            << true << true << QStringList{"S&kip All"} << 1 << QStringList{mineA, mineB};
        QTest::newRow("Cancel at the first: the second untouched")
            << true << true << QStringList{"Cancel"} << 1 << QStringList{mineA, mineB};
        // Two answers and two questions: the first replaces a.txt with "one", the second keeps
        // "mine b". An answer for a single file must not carry over to the next.
        QTest::newRow("Replace, then Skip: each file its own answer")
            << true << true << QStringList{"R&eplace", "&Skip"} << 2 << QStringList{theirsA, mineB};
        // Copies the folder's metadata does not record are the user's own,
        // read-only or not: asked about too.
        QTest::newRow("read-only copies of the user's own: Replace All for both")
            << false << false << QStringList{"Re&place All"} << 1 << QStringList{theirsA, theirsB};
        // The answer given for a read-only copy has to hold for a writable one as well, so the two
        // kinds may not keep separate "all" answers.
        QTest::newRow("read-only first, writable second: Skip All for both")
            << false << true << QStringList{"S&kip All"} << 1 << QStringList{mineA, mineB};
    }
    void getOverLocalCopies() {
        QFETCH(bool, firstWritable);
        QFETCH(bool, secondWritable);
        QFETCH(QStringList, answers);
        QFETCH(int, questions);
        QFETCH(QStringList, files);
        Session s(With(kFiles, {"changelist Main Main ann committed 1600000000 Work",
                                "changelistaction checkin Main/a.txt version=1",
                                "changelistaction checkin Main/new.txt version=1"}));
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        // The copies are put straight into the working folder without a Get, so the folder's
        // metadata has no record of them. They exist before the click, or there would be nothing
        // to ask about.
        const std::string a = s.work.write("a.txt", "mine a\n"), b = s.work.write("new.txt", "mine b\n");
        ::chmod(a.c_str(), firstWritable ? 0644 : 0444);
        ::chmod(b.c_str(), secondWritable ? 0644 : 0444);
        Pane pane(&s.doc, "Main", true, nullptr);
        ShowCommitted(pane);
        QCOMPARE(pane.GetTreeWidget()->topLevelItemCount(), 1);
        SelectFirst(pane, true);
        QVERIFY(pane.m_buttonGet->isEnabled());
        std::deque<tmoxqtest::Step> steps;
        for (const QString& answer : answers) steps.push_back(tmoxqtest::Answer(answer));
        tmoxqtest::Driver driver(steps);
        const QStringList seen = driver.Run([&]() { pane.m_buttonGet->click(); });
        QCOMPARE(seen.size(), questions);
        // The count alone would also accept an error box in place of a question, so each text
        // shown is checked to be the replace question.
        for (const QString& question : seen) QVERIFY2(question.contains("Do you want to replace it"), qPrintable(question));
        QStringList found;
        // The part after the last slash is the file name, so a path ending in "/a.txt" holding
        // "one" gives "a.txt=one". The order a, b matches the order in the expected lists.
        for (const std::string& path : {a, b})
            found << QString::fromStdString(path.substr(path.rfind('/') + 1)) + "=" +
                         QString::fromStdString(tmoxtest::TempDir::read(path));
        QCOMPARE(found, files);
    }

    // A changelist of a branch without a working directory: Get says so for
    // the first file and stops there; nothing is written.
    void getWithoutWorkingDirectoryStops() {
        // The changelist lies on Dev, not on the pane's Main. It has two check-ins, so that
        // stopping after the first can be told from reporting each file.
        Session s(With(kFiles, {"branch Dev Main", "listbranch Dev", "changelist Main Dev ann committed 1600000000 Work",
                                "changelistaction checkin Main/a.txt version=1",
                                "changelistaction checkin Main/new.txt version=1"}));
        QVERIFY(s.ok && s.LogInWithBranches());
        Pane pane(&s.doc, "Main", true, nullptr);
        ShowCommitted(pane);
        QCOMPARE(pane.GetTreeWidget()->topLevelItemCount(), 1);
        SelectFirst(pane, true);
        QVERIFY(pane.m_buttonGet->isEnabled());
        tmoxqtest::Driver driver({});
        const QStringList seen = driver.Run([&]() { pane.m_buttonGet->click(); });
        // The comparison is with a list of exactly one message: a second one for new.txt would
        // mean that Get had gone on after the first failure.
        QCOMPARE(seen, QStringList{"Error: Cannot get file a.txt:\nNo working directory set."});
        for (const char* name : {"a.txt", "new.txt"}) QVERIFY2(!tmoxtest::Exists(s.work.file(name)), name);
    }

    // Differences of a check-in action: the stand-in tool reads the action's
    // version; without the file on the server nothing opens.
    void differences_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("ran");
        QTest::newRow("a check-in") << "Main/a.txt" << QStringList() << true;
        QTest::newRow("a file the server no longer holds") << "Main/gone.txt" << QStringList{kGone} << false;
    }
    void differences() {
        QFETCH(QString, path);
        QFETCH(QStringList, messages);
        QFETCH(bool, ran);
        Session s(With(kFiles, {"changelist Main Main ann committed 1600000000 Work",
                                "changelistaction checkin " + path + " version=1"}));
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        const tmoxqtest::ScriptTool tool;
        tmoxqtest::UseTool(s.doc, "*.txt", true, CMOXDiffMergeSettings::kSelectedApplication, tool.Template(" %1 %2"));
        Pane pane(&s.doc, "Main", true, nullptr);
        ShowCommitted(pane);
        SelectFirst(pane, false);
        QVERIFY(pane.m_buttonDifferences->isEnabled());
        // Starts as true, the value the test rejects, so the check after the run passes only if
        // the dialog really opened with Merge not being its default button.
        bool merging = true;
        // The advanced part is opened before the historic version is chosen, and the diff is
        // started last. If the dialog is still up after that, it is rejected, since a modal dialog
        // left open would keep the click from returning.
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXAdvancedDiffDlg>([&](CMOXAdvancedDiffDlg& d) {
            merging = d.m_buttonMerge->isDefault();
            d.m_buttonAdvanced->click();
            d.m_radioHistoricVersion->click();
            d.m_buttonDiff->click();
            if (d.isVisible()) d.reject();
        })});
        const QStringList seen = driver.Run([&]() { pane.m_buttonDifferences->click(); });
        QCOMPARE(seen.join("|"), messages.join("|"));
        QCOMPARE(driver.Done(), ran);
        QCOMPARE(tool.Ran(ran ? 5000 : 100), ran);
        // Without a run there are no tool arguments to read, so the rest applies to the opened
        // case alone.
        if (!ran) return;
        QVERIFY(!merging);
        // Which version goes to which side is left open: sorting turns either order into "one",
        // "two". Both seeded versions must be present, so comparing a version with itself fails.
        QStringList read{QString::fromStdString(tool.FileAt(1)), QString::fromStdString(tool.FileAt(2))};
        read.sort();
        QCOMPARE(read, (QStringList{"one\n", "two\n"}));
        // The tool and the session are destroyed when the test returns, so the started tools have
        // to be finished by then.
        QVERIFY(tmoxqtest::ToolsEnded(s.doc));
    }

    // Merge: only into the user's own check-out; the merge dialog opens in
    // merge mode and the files count as changed.
    void merge_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("checkedOutBy");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("dropped");  // the document's connection object gone before the click
        QTest::newRow("checked out by the user") << "Main/a.txt"
                                                 << "ann" << QStringList() << true << false;
        // The file is checked out here, but by bob. The message is the same as for no check-out at
        // all, so what counts is the user's own check-out.
        QTest::newRow("checked out by another user")
            << "Main/a.txt"
            << "bob" << QStringList{kNotCheckedOut} << false << false;
        QTest::newRow("not checked out") << "Main/a.txt"
                                         << "" << QStringList{kNotCheckedOut} << false << false;
        // This file is not checked out either, yet the expected message is kGone: the server
        // lookup has to come before the check-out test.
        QTest::newRow("a file the server no longer holds") << "Main/gone.txt"
                                                           << "" << QStringList{kGone} << false << false;
        // Nothing is looked up, nothing opens.
        QTest::newRow("without the connection object") << "Main/a.txt"
                                                       << "ann" << QStringList() << false << true;
    }
    void merge() {
        QFETCH(QString, path);
        QFETCH(QString, checkedOutBy);
        QFETCH(QStringList, messages);
        QFETCH(bool, opened);
        QFETCH(bool, dropped);
        QStringList lines{"changelist Main Main ann committed 1600000000 Work",
                          "changelistaction checkin " + path + " version=1"};
        // An empty name adds no check-out line. The line names Main/a.txt whatever the row's path
        // is, which works because the gone.txt row leaves the name empty.
        if (!checkedOutBy.isEmpty()) lines << "checkout " + checkedOutBy + " Main Main/a.txt exclusive {work}";
        Session s(With(kFiles, lines));
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        Pane pane(&s.doc, "Main", true, nullptr);
        ShowCommitted(pane);
        SelectFirst(pane, false);
        QVERIFY(pane.m_buttonMerge->isEnabled());
        QString version;
        // Starts as false, the opposite of the start value in differences, because here the opened
        // dialog must set it to true and an unopened one must leave it false.
        bool merging = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXAdvancedDiffDlg>([&](CMOXAdvancedDiffDlg& d) {
            merging = d.m_buttonMerge->isDefault();
            d.reject();
        })});
        // The connection goes only now, after login, listing and selection have used it. The row
        // has ann's check-out and would otherwise open the dialog, so the missing connection is
        // its sole obstacle.
        s.doc.DropComms(dropped);
        // The record already holds the traffic of the login and the listing, so it is read just
        // before the click. Equal contents afterwards mean that the command sent nothing.
        const std::string sent = tmoxtest::TempDir::read(s.record.Path());
        const QStringList seen = driver.Run([&]() { pane.m_buttonMerge->click(); });
        // The connection comes back before any check, because a failing QCOMPARE returns at once
        // and would leave the pane and the session to be torn down without it.
        s.doc.DropComms(false);
        QCOMPARE(seen, messages);
        QCOMPARE(driver.Done(), opened);
        QCOMPARE(merging, opened);
        // The dialog is rejected in this test, yet the files must count as changed: opening the
        // merge is enough to set the flag.
        QCOMPARE(pane.GetFilesChanged(), opened);
        if (dropped) QCOMPARE(tmoxtest::TempDir::read(s.record.Path()), sent);
    }

    // History opens on the action's item; a branch the server no longer
    // has gets the invalid-branch warning and no dialog.
    void history_data() {
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("opened");
        QTest::newRow("the mainline") << "Main" << QStringList() << true;
        // No seed line creates the branch Gone; it is named only by the changelist. The changelist
        // can still be listed while its branch cannot be opened.
        QTest::newRow("a branch that is gone")
            << "Gone"
            << QStringList{"Error getting file information: The selected branch has been removed, made inactive, or "
                           "is a private workspace branch."}
            << false;
    }
    void history() {
        QFETCH(QString, branch);
        QFETCH(QStringList, messages);
        QFETCH(bool, opened);
        Session s(With(kFiles, QStringList{"changelist Main " + branch + " ann committed 1600000000 Work",
                                "changelistaction checkin Main/a.txt version=1"}));
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        Pane pane(&s.doc, "Main", true, nullptr);
        ShowCommitted(pane);
        SelectFirst(pane, false);
        pane.m_buttonHistory->setEnabled(true);  // the rights of a gone branch are not asked here
        QString title;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXHistoryDlg>([&](CMOXHistoryDlg& d) {
            // The cast gives null for any other kind of pane. The substitute text then lacks
            // "a.txt", so the final check fails and prints the reason instead of crashing on a
            // null pointer.
            auto* files = qobject_cast<CMOXFileHistoryPane*>(d.GetPane());
            title = files ? files->m_editFile->text() : QStringLiteral("no file pane");
            d.reject();
        })});
        const QStringList seen = driver.Run([&]() { pane.m_buttonHistory->click(); });
        QCOMPARE(seen, messages);
        QCOMPARE(driver.Done(), opened);
        if (opened) QVERIFY2(title.contains("a.txt"), qPrintable(title));
    }

    // View File shows the action's version in the internal viewer.
    void viewFile() {
        Session s(With(kFiles, {"changelist Main Main ann committed 1600000000 Work",
                                "changelistaction checkin Main/a.txt version=1"}));
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        Pane pane(&s.doc, "Main", true, nullptr);
        ShowCommitted(pane);
        SelectFirst(pane, false);
        QVERIFY(pane.m_buttonViewFile->isEnabled());
        QString title;
        // The viewer is the same dialog class that Edit File opens. The step is required here:
        // Done is checked below, so a command that opened nothing would fail.
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXEditFileDlg>([&](CMOXEditFileDlg& d) {
            title = d.windowTitle();
            d.reject();
        })});
        const QStringList seen = driver.Run([&]() { pane.m_buttonViewFile->click(); });
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join("|")));
        QVERIFY(driver.Done());
        QVERIFY2(title.contains("a.txt"), qPrintable(title));
    }

    // Add to Label: the names of the selected actions, separated; the
    // branch when all share it; an action without a record id refuses.
    void addToLabel_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("recordIds");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("names");
        // a.txt is expected twice, once per selected action, so repeated names are not merged. In
        // the second changelist new.txt is seeded before a.txt but expected after it, so the names
        // do not follow the order of the seed.
        QTest::newRow("two changelists on one branch")
            << QStringList{"changelist Main Main ann committed 1600000000 First",
                           "changelistaction checkin Main/a.txt version=2",
                           "changelist Main Main ann committed 1600000100 Second",
                           "changelistaction add Main/new.txt version=1",
                           "changelistaction checkin Main/a.txt version=1"}
            << true << QStringList() << "a.txt, a.txt, new.txt";
        // GiveRecordIds is skipped for this row, so the event lacks a usable id although a.txt
        // exists on the server. The empty name stands for a dialog that never opened.
        QTest::newRow("an action without its record id")
            << QStringList{"changelist Main Main ann committed 1600000000 First",
                           "changelistaction checkin Main/a.txt version=2"}
            << false
            << QStringList{"Unable to label files.  Historic changelist event does not contain required "
                           "information or file no longer exists."}
            << "";
    }
    void addToLabel() {
        QFETCH(QStringList, lines);
        QFETCH(bool, recordIds);
        QFETCH(QStringList, messages);
        QFETCH(QString, names);
        Session s(With(kFiles, lines));
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        Pane pane(&s.doc, "Main", true, nullptr);
        ShowCommitted(pane);
        if (recordIds) GiveRecordIds(pane, s.doc);
        CMOXTreeWidget* tree = pane.GetTreeWidget();
        tree->clearSelection();
        // Only the action rows are selected and the changelist rows stay out, so the names can
        // come from nothing but the selected actions.
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
                tree->topLevelItem(i)->child(j)->setSelected(true);
        pane.slotUpdateButtonEnables();
        QVERIFY(pane.m_buttonLabel->isEnabled());
        QString shown;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXAddToLabelDlg>([&](CMOXAddToLabelDlg& d) {
            shown = d.m_editFileRepo->text();
            d.reject();
        })});
        const QStringList seen = driver.Run([&]() { pane.m_buttonLabel->click(); });
        QCOMPARE(seen, messages);
        QCOMPARE(shown, names);
    }

    // Duplicate Changes takes the one selected row when it is a changelist's;
    // Rollback Changes the first selected row in the tree's order when it is
    // a committed changelist's. Rows are "i" (changelist i) or "i.j" (its
    // action j); "pending" marks the selected changelist rows pending.
    void duplicateAndRollbackTakeTheirRows_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("opens");
        QTest::newRow("duplicate: one changelist") << "duplicate" << QStringList{"0"} << false << true;
        // The action belongs to the selected changelist, but it still counts as a second row, and
        // Duplicate Changes takes exactly one.
        QTest::newRow("duplicate: a changelist and its action")
            << "duplicate" << QStringList{"0", "0.0"} << false << false;
        QTest::newRow("duplicate: two changelists") << "duplicate" << QStringList{"0", "1"} << false << false;
        QTest::newRow("rollback: one changelist") << "rollback" << QStringList{"1"} << false << true;
        // Action 0.0 stands above changelist 1 in the tree, so it is the first selected row and
        // decides the outcome. The committed changelist further down does not make up for it.
        QTest::newRow("rollback: an action row first")
            << "rollback" << QStringList{"0.0", "1"} << false << false;
        QTest::newRow("rollback: a pending changelist") << "rollback" << QStringList{"1"} << true << false;
    }
    void duplicateAndRollbackTakeTheirRows() {
        QFETCH(QString, command);
        QFETCH(QStringList, rows);
        QFETCH(bool, pending);
        QFETCH(bool, opens);
        Session s(With(kFiles, {"changelist Main Main ann committed 1600000000 First",
                                "changelistaction checkin Main/a.txt version=2",
                                "changelist Main Main ann committed 1600000100 Second",
                                "changelistaction checkin Main/a.txt version=2"}));
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        Pane pane(&s.doc, "Main", true, nullptr);
        ShowCommitted(pane);
        CMOXTreeWidget* tree = pane.GetTreeWidget();
        QCOMPARE(tree->topLevelItemCount(), 2);
        tree->clearSelection();
        for (const QString& at : rows) {
            // "0.0" splits into two parts, changelist 0 and then its action 0, while "1" has a
            // single part and stays on the changelist row.
            const QStringList parts = at.split('.');
            QTreeWidgetItem* row = tree->topLevelItem(parts[0].toInt());
            if (parts.size() > 1) row = row->child(parts[1].toInt());
            QVERIFY(row);
            row->setSelected(true);
            // The mark is set on the loaded changelist after the listing, so the row stays among
            // the committed ones while the command finds it pending. Rows without a changelist of
            // their own are skipped.
            if (pending && Pane::ChangelistOfRow(row)) Pane::ChangelistOfRow(row)->m_pending = true;
        }
        // Runs after both the selection and the pending marks are in place, because the branch
        // below depends on whether the button is enabled.
        pane.slotUpdateButtonEnables();
        int shown = 0;
        // One step waits for the dialog of the command under test. In the refused rows it stays
        // unused, so the counter is compared at the end and Done is not asked.
        tmoxqtest::Driver driver({command == "duplicate"
                                      ? tmoxqtest::On<CMOXDuplicateChangesDlg>([&](CMOXDuplicateChangesDlg& d) {
                                            ++shown;
                                            d.reject();
                                        })
                                      : tmoxqtest::On<CMOXRollbackChangesDlg>([&](CMOXRollbackChangesDlg& d) {
                                            ++shown;
                                            d.reject();
                                        })});
        // The button where it is enabled; the command itself where the
        // selection leaves it disabled.
        QPushButton* button = command == "duplicate" ? pane.m_buttonDuplicateChanges : pane.m_buttonRollbackChanges;
        // Clicking a disabled button does nothing and would pass the refused rows without running
        // any command code. Calling the slot makes the command itself turn the selection down.
        const QStringList seen = driver.Run([&]() {
            if (button->isEnabled())
                button->click();
            else if (command == "duplicate")
                pane.slotactionCLDuplicateChanges();
            else
                pane.slotactionCLRollbackChanges();
        });
        // Refused selections are turned down silently: no message is expected in any row, whether
        // the dialog opens or not.
        QCOMPARE(seen, QStringList());
        QCOMPARE(shown, opens ? 1 : 0);
    }
};

// The test class is declared in a .cpp, so its moc output has to be included after the class for
// the Q_OBJECT parts to be defined.
TMOX_QTEST_CLASS(CMOXChangelistsPaneFilesTest)
#include "CMOXChangelistsPaneFiles_test.moc"
