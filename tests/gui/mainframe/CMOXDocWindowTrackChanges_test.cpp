// The main window's Track Changes through the devserver, from where the user
// starts: the dialog opens on the view's branch with a changelist to choose
// (nothing asked until one is chosen); a committed changelist, a defect
// chosen in the tracker's browser and a label show the branches whose files
// hold their changes, also when Browse picks the changelist or label (here
// and in Duplicate Changes); the list saves in the three formats, and a save that
// cannot be written whole leaves no file. The duplicate changes dialog's
// Track Changes opens it over the listed files, and over its label: asked
// for as it is made current and as the dialog opens, a hidden label named
// as it is. The labels
// chooser lists the labels again, after a reload or a label gone, without
// a request and keeping what the box showed.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QFileDialog>
#include <QtTest>
#include <deque>
#include <memory>

#include "support/qt/MainWindowTest.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/issues/CMOXBrindelBrowser.h"
#include "gui/operations/CMOXTrackChangesDlg.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/operations/CMOXDuplicateChangesDlg.h"
#include "gui/operations/CMOXLabelsDlg.h"
#include "records/CMOXEnhancedLabel.h"
#include "comms/CMOXComms.h"
#include "records/CMOXChangelist.h"
#include "protocol/CMOXRequestDuplicateChanges.h"
#include "protocol/CMOXRequestZQItemQueries.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::ChooseFileWithFilter;
using tmoxqtest::Driver;
using tmoxqtest::On;
using Dlg = CMOXTrackChangesDlg;

// Demo/src/a.txt at version 2 in the mainline; Dev holds the same contents
// of its own, Rel other contents; the committed changelist "Fixes" with
// a.txt's check-in, the label "Ship" on version 2 and defect 10 linked to
// it.
class Session {
public:
    // extra: more devserver arguments (seed lines, fault switches).
    explicit Session(const std::vector<std::string>& extra = {}) {
        // The path is fixed before the argument list is built, because the last fault switch below
        // hands it to the server, and Sent() later reads the same file.
        m_record = m_dir.file("requests");
        // Each seed line builds on names that earlier lines introduced: the folder before its
        // file, version 1 before version 2, a branch before its file contents. The doubled
        // backslash leaves a backslash and an n in the argument, not a line break. Dev gets the
        // same contents as version 2 ("two") and Rel gets "other", which is why the tests expect
        // Dev beside the mainline and no Rel.
        std::vector<std::string> args{
            "--line", "repo Demo/src", "--line", "file Demo/src/a.txt text 1 1000 one\\n", "--line",
            "file Demo/src/a.txt text 2 2000 two\\n", "--line", "branch Dev Demo", "--line", "listbranch Dev",
            "--line", "branchfile Dev Demo/src/a.txt two\\n", "--line", "branch Rel Demo", "--line",
            "listbranch Rel", "--line", "branchfile Rel Demo/src/a.txt other\\n", "--line",
            "changelist Demo Demo demo committed 2000 Fixes", "--line",
            "changelistaction checkin Demo/src/a.txt version=2", "--line", "label Ship Demo/src/a.txt 2",
            "--line", "serveroption tracker", "--line",
            "trackeritem dfct 201 10 0 ann.tracker - Crash on save|10|High", "--line",
            "trackerlink dfct 201 2 Demo Demo::/src/a.txt Main Tracker", "--fault", "record=" + m_record};
        // Extra seed lines come last, so they can refer to Demo/src/a.txt and its versions, as the
        // tests that add the labels Alpha and Old do.
        args.insert(args.end(), extra.begin(), extra.end());
        // The result is kept instead of checked here: a QVERIFY in a constructor would leave just
        // the constructor and the test would run on. Each test therefore checks started() first
        // and prints error().
        m_started = mainwintest::StartServer(m_server, args);
        // The settings need the port of a running server, so they are written after a successful
        // start, and before a test makes its window.
        if (m_started)
            mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
    }
    bool started() const { return m_started; }
    // The count runs from the start of the server, so a test that wants to know what one step sent
    // has to compare two readings.
    int Sent(int type) const { return mainwintest::RecordedRequests(QString::fromStdString(m_record), type); }
    std::string error() const { return m_server.error(); }
    QString Path(const char* name) const { return QString::fromStdString(m_dir.file(name)); }
    QString Dir() const { return QString::fromStdString(m_dir.path()); }

private:
    // Members are destroyed in reverse order, so the server goes before the directory that holds
    // its record file. Keep the directory declared first.
    tmoxtest::TempDir m_dir;
    std::string m_record;
    tmoxtest::DevServer m_server;
    bool m_started = false;
};

// Flattens the two levels of the tree so that one list comparison checks texts, order and nesting:
// a branch gives "Dev|1 of 1" and a file under it gives its first column after two spaces. Deeper
// levels and other columns of a file row are left out.
QStringList Tree(const QTreeWidget& tree) {
    QStringList texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* branch = tree.topLevelItem(i);
        texts << branch->text(0) + "|" + branch->text(1);
        for (int c = 0; c < branch->childCount(); ++c) texts << "  " + branch->child(c)->text(0);
    }
    return texts;
}

QStringList Items(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
    return items;
}

QString Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<none>");
    return QString::fromUtf8(file.readAll());
}

// The mainline's version 2, and Dev's own version with its contents.
const QStringList kTracked{"Demo|1 of 1", "  Demo/src/a.txt (version 2)", "Dev|1 of 1",
                           "  Demo/src/a.txt (version 2.1)"};

// The label's record id in the mainline Demo (0 when it has none).
uint32_t LabelIdOf(CMOXComms& comms, const char* name) {
    CMOXEnhancedLabelList* raw = nullptr;
    bool pending = false;
    const uint8_t status = comms.GetEnhancedLabelList(raw, pending, "Demo", CZQString(), CZQString());
    // Takes over the raw list at once, before the status is looked at, so the list is freed on
    // each way out, including the return from inside the loop.
    std::unique_ptr<CMOXEnhancedLabelList> labels(raw);
    // The list counts from 1, so the last valid index is GetCount() itself. A failed request or a
    // null list skips the loop and gives 0, the same answer as for an unknown name.
    for (uint32_t i = 1; status == 0 && labels && i <= labels->GetCount(); ++i)
        if (const CMOXEnhancedLabel* label = labels->FetchMOXLabelAt(i))
            if (ToQString(label->m_name) == QLatin1String(name)) return label->GetDBRecordID();
    return 0;
}

// Works in two steps, since the update needs the record id as well as the name. An id of 0 stops
// the expression before a request is sent, so an unknown label gives false and changes nothing. It
// needs a window that is already logged in.
bool HideLabel(CMOXComms& comms, const char* name) {
    uint32_t id = LabelIdOf(comms, name);
    CZQString label(name), description;
    return id != 0 && comms.UpdateLabel(label, description, "Demo", CZQString(), true, id, false, false, 0, 0) == 0;
}

// The labels dialog's row of the label, made current and selected.
bool SelectLabelRow(CMOXLabelsDlg& l, const QString& name) {
    // Returns false when no row has the name, so that a step can reject the dialog; a dialog left
    // open would keep the driver waiting.
    for (int i = 0; i < l.m_treewidgetLabels->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = l.m_treewidgetLabels->topLevelItem(i);
        if (item->text(CMOXLabelsDlg::kColumnName) != name) continue;
        // The old selection is dropped first, so the dialog's buttons act on this one label and
        // not on a row that was selected before.
        l.m_treewidgetLabels->clearSelection();
        l.m_treewidgetLabels->setCurrentItem(item);
        item->setSelected(true);
        return true;
    }
    return false;
}

}  // namespace

// The tests share one shape: start a Session, log a window in, queue one driver step for each
// dialog expected, then trigger the menu action. The steps mostly copy what they see into locals,
// and the checks come after Run(). A failing QVERIFY inside a step would return from that lambda
// alone and could leave its dialog open.
class CMOXDocWindowTrackChangesTest : public QObject {
    Q_OBJECT

private slots:
    // Browse for a changelist reaches the changelists dialog through its opener.
    void init() { CMOXChangelistsDlg::RegisterAsChangelistChooser(); }

    // A changelist: "<Select>" asks nothing; choosing "Fixes" tracks it; the
    // list saves as HTML, comma-separated and tab-delimited text.
    void changelistTrackedAndSaved() {
        // Declared before the window, so the window is destroyed first, while its server still
        // runs. The other tests keep the same order.
        Session session;
        QVERIFY2(session.started(), session.error().c_str());
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        QString kind, branch;
        QStringList before, after, tree;
        // The start values are the opposite of what is expected (-1 for a count, true for a button
        // that must be disabled), so a step that did not run cannot pass the checks.
        int sentBefore = -1;
        bool saveBefore = true, saveAfter = false, refreshHeld = false;
        QFileDialog::Options options;
        const QString html = session.Path("list.html"), csv = session.Path("list"), text = session.Path("list.txt");
        // Steps are used in order and dialogs nest: this one takes the Track Changes dialog, and
        // the three file steps after it run inside its three Save As clicks. A click added here
        // needs a step of its own.
        Driver driver({On<Dlg>([&](Dlg& d) {
                           // The timers leave the connection alone meanwhile.
                           refreshHeld = !window.IsRefreshAllowed();
                           kind = d.m_pcomboSelectContainer->currentText();
                           branch = d.m_pcomboBranch->currentText();
                           before = Items(*d.m_pcomboSelectValue);
                           // Read before anything is chosen; the expected 0 shows that opening the
                           // dialog on "<Select>" asks the server for no changes.
                           sentBefore = session.Sent(CMOXRequestGetTrackChangesList::kType);
                           saveBefore = d.m_groupSavePrint->isEnabled();
                           // The change of index does the tracking before it returns, so the tree
                           // can be read two lines below without waiting. The placeholder goes at
                           // the same time: the box holds "<Select>" and "Fixes" before, and
                           // "Fixes" alone after.
                           d.m_pcomboSelectValue->setCurrentIndex(d.m_pcomboSelectValue->findText("Fixes"));
                           after = Items(*d.m_pcomboSelectValue);
                           tree = Tree(*d.m_pBranchesWithChangesTree);
                           // A branch row is made current before the save group is looked at and
                           // used; the other reading was taken with no list shown.
                           d.m_pBranchesWithChangesTree->setCurrentItem(d.m_pBranchesWithChangesTree->topLevelItem(0));
                           saveAfter = d.m_groupSavePrint->isEnabled();
                           // Each click returns after its file dialog has closed and the file is
                           // written, so the three clicks meet the HTML, comma-separated and
                           // tab-delimited steps in that order.
                           d.m_buttonSaveAs->click();
                           d.m_buttonSaveAs->click();
                           d.m_buttonSaveAs->click();
                           // Closing the dialog is what lets trigger() return and Run() end.
                           d.reject();
                       }),
                       [&](QWidget* modal) {
                           // Asked as the changelists pane asks: the platform's
                           // own dialog where there is one.
                           if (auto* files = qobject_cast<QFileDialog*>(modal)) options = files->options();
                           // The ready-made step is built and called on the spot, after the
                           // options were noted. Its result is passed on so that the driver learns
                           // whether this dialog was the one it waited for.
                           return ChooseFileWithFilter(html, "HTML Formatted (*.html *.htm)")(modal);
                       },
                       ChooseFileWithFilter(csv, "Comma Separated (*.csv)"),
                       ChooseFileWithFilter(text, "Tab Delimited (*.txt)")});
        // Trigger returns when the dialog is closed, so the locals filled by the steps are
        // complete from here on. The returned list holds the texts of message boxes that came up
        // on the way; an undisturbed run gives an empty one.
        const QStringList shown = driver.Run([&] { window.GetActions().actionTrackChanges->m_pMenuAction->trigger(); });
        // Compares the whole set of options, so an added flag such as the one that turns off
        // native dialogs fails here too.
        QCOMPARE(options, QFileDialog::Options(QFileDialog::DontConfirmOverwrite));
        // A step left over means that a dialog did not come. This is checked before the values,
        // which would otherwise fail with less telling messages.
        QVERIFY2(driver.Done(), qPrintable(shown.join(" / ")));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(" / ")));
        // The pair shows that the command holds the refresh flag while its dialog is up and gives
        // it back afterwards; a flag left held would stop the automatic refresh.
        QVERIFY(refreshHeld);
        QVERIFY(window.IsRefreshAllowed());
        QCOMPARE(kind, QStringLiteral("Changelist"));
        // Just the start is compared, so the text that may follow the branch name in the box is
        // left open.
        QVERIFY2(branch.startsWith("Demo"), qPrintable(branch));
        QCOMPARE(before, (QStringList{"<Select>", "Fixes"}));
        QCOMPARE(sentBefore, 0);
        QVERIFY(!saveBefore);
        QCOMPARE(after, QStringList{"Fixes"});
        // Rel is absent from the expected tree because its a.txt has other contents, although it
        // is a branch of Demo like Dev.
        QCOMPARE(tree, kTracked);
        QVERIFY(saveAfter);
        // Counted after the whole run: one request for the one choice, and none added by the three
        // saves, which write the list already shown.
        QCOMPARE(session.Sent(CMOXRequestGetTrackChangesList::kType), 1);
        const QString saved = Read(html);
        // The expected text stops just inside the second cell of the file row, so what the report
        // writes there is not fixed by the test.
        QVERIFY2(saved.contains("<h1><center> for Changelist Fixes</center></h1>\n<table border>\n<tr><td>Demo</td>"
                                "<td>Changes count: 1 of 1</td></tr>\n\n<tr><td>Demo/src/a.txt (version 2)</td><td>"),
                 qPrintable(saved));
        // The name was entered as "list", without an extension, and the file is looked for as
        // "list.csv": the save has to add the extension of the chosen filter. An empty line
        // separates the two branches, and a file row ends in a space.
        QCOMPARE(Read(csv + ".csv"), QString("\"Demo\", 1 of 1\n\"Demo/src/a.txt (version 2)\" \n\n"
                                             "\"Dev\", 1 of 1\n\"Demo/src/a.txt (version 2.1)\" \n"));
        // Here the entered name already ends in ".txt" and must be kept as it is. The rows match
        // the comma-separated ones except for the tab between branch and count.
        QCOMPARE(Read(text), QString("\"Demo\"\t1 of 1\n\"Demo/src/a.txt (version 2)\" \n\n"
                                     "\"Dev\"\t1 of 1\n\"Demo/src/a.txt (version 2.1)\" \n"));
    }

    // A defect chosen in the tracker's browser (select mode), and a label
    // chosen in the list: each tracked on the branches holding its change.
    void defectAndLabelTracked() {
        Session session;
        QVERIFY2(session.started(), session.error().c_str());
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        QString defect, browserMode;
        QStringList defectTree, labels, labelTree;
        Driver driver({On<Dlg>([&](Dlg& d) {
                           // Position 1 in this box is the defect and position 2, used below, the
                           // label.
                           d.m_pcomboSelectContainer->setCurrentIndex(1);
                           // The tracker's browser opens inside this click and is handled by the
                           // next step, so the value box and the tree are up to date when the
                           // click returns.
                           d.m_buttonOpenBrowseFor->click();
                           defect = d.m_pcomboSelectValue->currentText();
                           defectTree = Tree(*d.m_pBranchesWithChangesTree);
                           d.m_pcomboSelectContainer->setCurrentIndex(2);
                           labels = Items(*d.m_pcomboSelectValue);
                           d.m_pcomboSelectValue->setCurrentIndex(d.m_pcomboSelectValue->findText("Ship"));
                           labelTree = Tree(*d.m_pBranchesWithChangesTree);
                           d.reject();
                       }),
                       On<CMOXBrindelBrowser>([&](CMOXBrindelBrowser& b) {
                           browserMode = b.m_buttonOK->text();
                           QTreeWidget* tree = b.m_treewidgetDefects;
                           // The row is found by the defect number 10 that the user sees, not by
                           // 201, the id that the seed lines use to tie the defect to its file.
                           for (int i = 0; i < tree->topLevelItemCount(); ++i)
                               if (tree->topLevelItem(i)->text(0) == "10") tree->topLevelItem(i)->setSelected(true);
                           b.accept();
                           // If the browser did not accept the choice it is still open; rejecting
                           // it ends the nested loop, and the checks below then fail instead of
                           // the test hanging.
                           if (b.isVisible()) b.reject();
                       })});
        const QStringList shown = driver.Run([&] { window.GetActions().actionTrackChanges->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(shown.join(" / ")));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(" / ")));
        QCOMPARE(browserMode, QStringLiteral("Select"));
        QCOMPARE(defect, QStringLiteral("Tracker Sample:10"));
        // The defect and the label both lead to version 2 of a.txt, as the changelist does, so the
        // same expected tree serves for all three.
        QCOMPARE(defectTree, kTracked);
        QCOMPARE(labels, (QStringList{"<Select>", "Ship"}));
        QCOMPARE(labelTree, kTracked);
    }

    // Browse in Track Changes and in Duplicate Changes picks the subject in
    // its chooser (the changelists dialog, the labels dialog): the value box
    // shows it and the window lists its changes. Picking it again, while it
    // is the current subject, asks the server nothing more.
    void browseChoosesTheSubjectInBothWindows() {
        struct Row {
            const char* name;
            bool track;
            int kind;  // 0 changelist, 2 label
            const char* subject;
        };
        const Row rows[] = {
            {"track, changelist", true, 0, "Fixes"},
            {"track, label", true, 2, "Ship"},
            {"duplicate, changelist", false, 0, "Fixes"},
            {"duplicate, label", false, 2, "Ship"},
        };
        // Each row gets a server and a window of its own, so its counts start at 0 and a failing
        // row leaves nothing behind for the next.
        for (const Row& row : rows) {
            Session session;
            QVERIFY2(session.started(), session.error().c_str());
            CMOXDocWindow window;
            QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
            QString chosen, again;
            QStringList listed, listedAgain;
            // The two windows list their changes with different requests, so the count has to
            // follow the window under test.
            const uint16_t asked = row.track ? CMOXRequestGetTrackChangesList::kType
                                             : CMOXRequestGetDuplicateChangesList::kType;
            int sentFirst = -1, sentAgain = -1;
            // A generic lambda, because the two dialogs have member names in common but are
            // different types. Their trees are named differently, so the tree is passed in. It
            // browses twice and takes the value, the list and the count after each time.
            const auto browse = [&](auto& d, QTreeWidget& list) {
                // Looks the kind up by its data, not by its position, so the row's number works in
                // both windows whatever order their entries have.
                d.m_pcomboSelectContainer->setCurrentIndex(d.m_pcomboSelectContainer->findData(row.kind));
                d.m_buttonOpenBrowseFor->click();
                chosen = d.m_pcomboSelectValue->currentText();
                listed = Tree(list);
                // The baseline for the second pick: what was sent up to here belongs to opening
                // the window and to the first choice.
                sentFirst = session.Sent(asked);
                d.m_buttonOpenBrowseFor->click();
                again = d.m_pcomboSelectValue->currentText();
                listedAgain = Tree(list);
                sentAgain = session.Sent(asked);
                d.reject();
            };
            // The window's own step must be first in the queue, since the chooser steps run inside
            // its Browse clicks.
            std::deque<tmoxqtest::Step> steps;
            if (row.track)
                steps.push_back(On<Dlg>([&](Dlg& d) { browse(d, *d.m_pBranchesWithChangesTree); }));
            else
                steps.push_back(On<CMOXDuplicateChangesDlg>(
                    [&](CMOXDuplicateChangesDlg& d) { browse(d, *d.m_ptreeWidgetDiffList); }));
            // One chooser step for each of the two Browse clicks, both picking the same subject.
            for (int pick = 0; pick < 2; ++pick) {
                if (row.kind == 0)
                    steps.push_back(On<CMOXChangelistsDlg>([&](CMOXChangelistsDlg& c) {
                        CMOXTreeWidget* tree = c.GetPane()->GetTreeWidget();
                        // The changelists may arrive after the dialog is shown, so the event loop
                        // runs until a row is there. After 10 seconds the dialog is rejected, so
                        // the test fails on its checks and does not hang.
                        if (!QTest::qWaitFor([&] { return tree->topLevelItemCount() > 0; }, 10000)) {
                            c.reject();
                            return;
                        }
                        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                            const CMOXChangelist* listedOne = CMOXChangelistsPane::ChangelistOfRow(tree->topLevelItem(i));
                            // A row may have no changelist behind it, hence the null check before
                            // its name is compared.
                            if (listedOne && ToQString(listedOne->m_name) == row.subject)
                                tree->setCurrentItem(tree->topLevelItem(i));
                        }
                        c.accept();
                    }));
                else
                    steps.push_back(On<CMOXLabelsDlg>([&](CMOXLabelsDlg& l) {
                        for (int i = 0; i < l.m_treewidgetLabels->topLevelItemCount(); ++i) {
                            QTreeWidgetItem* item = l.m_treewidgetLabels->topLevelItem(i);
                            if (item->text(CMOXLabelsDlg::kColumnName) != row.subject) continue;
                            l.m_treewidgetLabels->setCurrentItem(item);
                            item->setSelected(true);
                        }
                        l.m_buttonSelect->click();
                    }));
            }
            Driver driver(steps);
            CMOXAction* command =
                row.track ? window.GetActions().actionTrackChanges : window.GetActions().actionDuplicateChanges;
            const QStringList shown = driver.Run([&] { command->m_pMenuAction->trigger(); });
            QVERIFY2(driver.Done(), qPrintable(QString(row.name) + ": " + shown.join(" / ")));
            QVERIFY2(chosen == row.subject, qPrintable(QString(row.name) + ": " + chosen));
            // The Track Changes list is known exactly. For Duplicate Changes it is enough that
            // some row names the file, as the texts of that list are not the subject here.
            if (row.track)
                QCOMPARE(listed, kTracked);
            else
                QVERIFY2(!listed.filter("Demo/src/a.txt").isEmpty(), qPrintable(QString(row.name) + ": " + listed.join(";")));
            // At least one, not exactly one: the number of requests for the first choice is left
            // open, and the check on the second pick compares against it.
            QVERIFY2(sentFirst >= 1, qPrintable(QString(row.name) + ": " + QString::number(sentFirst)));
            QVERIFY2(again == row.subject, qPrintable(QString(row.name) + ": " + again));
            QVERIFY2(sentAgain == sentFirst,
                     qPrintable(QString("%1: %2 then %3").arg(row.name).arg(sentFirst).arg(sentAgain)));
            QCOMPARE(listedAgain, listed);
        }
    }

    // A save that cannot be written whole says so and leaves no file, not
    // even a cut one.
    void fullDiskLeavesNoFile() {
        Session session;
        QVERIFY2(session.started(), session.error().c_str());
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        const QString target = session.Path("full.html");
        // Taken before the save so that a leftover under another name, such as a temporary file,
        // is noticed as well. Names alone are compared, so the server's record file may grow
        // meanwhile.
        const QStringList existing = QDir(session.Dir()).entryList(QDir::Files);
        Driver driver({On<Dlg>([&](Dlg& d) {
                           d.m_pcomboSelectValue->setCurrentIndex(d.m_pcomboSelectValue->findText("Fixes"));
                           d.m_pBranchesWithChangesTree->setCurrentItem(d.m_pBranchesWithChangesTree->topLevelItem(0));
                           {
                               tmoxtest::FileSizeLimit limit(64);
                               d.m_buttonSaveAs->click();
                           }
                           d.reject();
                       }),
                       ChooseFileWithFilter(target, "HTML Formatted (*.html *.htm)")});
        const QStringList shown = driver.Run([&] { window.GetActions().actionTrackChanges->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(shown.join(" / ")));
        // The whole list is compared, so the failure has to be told once and with no second
        // message.
        QCOMPARE(shown, QStringList{"Unable to save the file. Make sure that the file is writable, and that you have "
                                    "permission to access it."});
        QVERIFY(!QFile::exists(target));
        QCOMPARE(QDir(session.Dir()).entryList(QDir::Files), existing);
    }

    // The duplicate changes dialog's Track Changes: the selected file's
    // change tracked as "<Selected files>" from the source branch.
    void fromDuplicateChanges() {
        Session session;
        QVERIFY2(session.started(), session.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        // The selected file is what the Duplicate Changes dialog starts from, and so what its
        // Track Changes button passes on.
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        bool enabled = false;
        QString kind;
        QStringList tree;
        Driver driver({On<CMOXDuplicateChangesDlg>([&](CMOXDuplicateChangesDlg& d) {
                           enabled = d.m_buttonTrackChanges->isEnabled();
                           // Track Changes opens on top of Duplicate Changes, so the second step
                           // runs inside this click and must close its dialog before this one can
                           // be rejected.
                           d.m_buttonTrackChanges->click();
                           d.reject();
                       }),
                       On<Dlg>([&](Dlg& d) {
                           kind = d.m_pcomboSelectContainer->currentText();
                           tree = Tree(*d.m_pBranchesWithChangesTree);
                           d.reject();
                       })});
        const QStringList shown =
            driver.Run([&] { window.GetActions().actionDuplicateChanges->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(shown.join(" / ")));
        QVERIFY(enabled);
        QCOMPARE(kind, QStringLiteral("<Selected files>"));
        QCOMPARE(tree, kTracked);
    }

    // Duplicate Changes hands its label to Track Changes. Made current in
    // the subject box, the label is tracked as a subject change is, and
    // again as the construction ends: the label listed first is the entry
    // the listing leaves current (asked for once), the label listed last
    // is not (asked for twice, each refusal told; the dialog then does not
    // open).
    void handedInSubjectTrackedAsItIsMadeCurrent() {
        // In each row, sent is the number of requests expected from the one click, and boxes the
        // messages expected with it. The refused row has one message for each of its two requests.
        const struct {
            const char* name;
            bool lastListed;
            const char* fault;
            int sent;
            QStringList boxes;
        } rows[] = {
            {"listed first", false, nullptr, 1, {}},
            {"listed last", true, nullptr, 2, {}},
            {"listed last, refused", true, "error-type=1776",
             2, {"Error tracking changes: General error.", "Error tracking changes: General error."}},
        };
        for (const auto& row : rows) {
            // With "Ship" this makes two labels, so that a first and a last one exist. The rows go
            // by position, not by name, and so do not depend on how the list is sorted.
            std::vector<std::string> extra{"--line", "label Alpha Demo/src/a.txt 2"};
            if (row.fault) extra.insert(extra.end(), {"--fault", row.fault});
            Session session(extra);
            QVERIFY2(session.started(), session.error().c_str());
            CMOXDocWindow window;
            QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
            QString handed, subject;
            QStringList listed, tree;
            int sentBefore = -1, sentAfter = -1;
            std::deque<tmoxqtest::Step> steps{On<CMOXDuplicateChangesDlg>([&](CMOXDuplicateChangesDlg& d) {
                d.m_pcomboSelectContainer->setCurrentIndex(d.m_pcomboSelectContainer->findData(2));
                QComboBox& values = *d.m_pcomboSelectValue;
                int at = values.count() - 1;
                // The first label stands behind the placeholder when there is one: with
                // "<Select>", A and B the first label is at 1 and the last at 2; without it they
                // are at 0 and 1.
                if (!row.lastListed) at = values.itemText(0) == "<Select>" ? 1 : 0;
                values.setCurrentIndex(at);
                handed = values.currentText();
                // Expected to be 0: choosing a label in Duplicate Changes sends no request of the
                // Track Changes kind, so what is counted after the click comes from the click.
                sentBefore = session.Sent(CMOXRequestGetTrackChangesList::kType);
                d.m_buttonTrackChanges->click();
                sentAfter = session.Sent(CMOXRequestGetTrackChangesList::kType);
                d.reject();
            })};
            // A refused request keeps the dialog from opening. A step queued for it would stay
            // unused and make Done() false.
            if (!row.fault)
                steps.push_back(On<Dlg>([&](Dlg& d) {
                    listed = Items(*d.m_pcomboSelectValue);
                    subject = d.m_pcomboSelectValue->currentText();
                    tree = Tree(*d.m_pBranchesWithChangesTree);
                    d.reject();
                }));
            Driver driver(steps);
            const QStringList shown =
                driver.Run([&] { window.GetActions().actionDuplicateChanges->m_pMenuAction->trigger(); });
            QVERIFY2(driver.Done(), qPrintable(QString(row.name) + ": " + shown.join(" / ")));
            QVERIFY2(shown == row.boxes, qPrintable(QString(row.name) + ": " + shown.join(" / ")));
            QVERIFY2(handed == "Alpha" || handed == "Ship", qPrintable(handed));
            QVERIFY2(sentBefore == 0 && sentAfter == row.sent,
                     qPrintable(QString("%1: %2 then %3").arg(row.name).arg(sentBefore).arg(sentAfter)));
            // No Track Changes step ran for this row, so there is nothing collected to compare.
            if (row.fault) continue;
            // Both labels and no "<Select>" are expected, as a subject is already chosen. That
            // puts the handed label at 0 when it was listed first and at 1 when last.
            QVERIFY2(listed.size() == 2 && listed.indexOf(handed) == (row.lastListed ? 1 : 0),
                     qPrintable(listed.join(",")));
            QCOMPARE(subject, handed);
            QCOMPARE(tree, kTracked);
        }
    }

    // A hidden label chosen in Duplicate Changes and handed to Track
    // Changes: the dialog names it (found among the hidden labels) over
    // its changes.
    void handedInHiddenLabelNamed() {
        Session session({"--line", "label Old Demo/src/a.txt 2"});
        QVERIFY2(session.started(), session.error().c_str());
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        // Hidden through the window's own connection, and so after the login; it also has to come
        // before the dialog reads its labels.
        QVERIFY(HideLabel(*window.Comms(), "Old"));
        QString handed, subject;
        QStringList listed, tree;
        Driver driver({On<CMOXDuplicateChangesDlg>([&](CMOXDuplicateChangesDlg& d) {
                           d.m_pcomboSelectContainer->setCurrentIndex(d.m_pcomboSelectContainer->findData(2));
                           // The box does not offer a hidden label, so it is picked through the
                           // labels dialog, which the second step handles.
                           d.m_buttonOpenBrowseFor->click();
                           handed = d.m_pcomboSelectValue->currentText();
                           d.m_buttonTrackChanges->click();
                           d.reject();
                       }),
                       On<CMOXLabelsDlg>([&](CMOXLabelsDlg& l) {
                           // A click toggles the box, so it is clicked only when it is off;
                           // otherwise the hidden labels would vanish from the list.
                           if (!l.m_checkShowHidden->isChecked()) l.m_checkShowHidden->click();
                           if (!SelectLabelRow(l, "Old")) return l.reject();
                           l.m_buttonSelect->click();
                       }),
                       On<Dlg>([&](Dlg& d) {
                           listed = Items(*d.m_pcomboSelectValue);
                           subject = d.m_pcomboSelectValue->currentText();
                           tree = Tree(*d.m_pBranchesWithChangesTree);
                           d.reject();
                       })});
        const QStringList shown =
            driver.Run([&] { window.GetActions().actionDuplicateChanges->m_pMenuAction->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(shown.join(" / ")));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(" / ")));
        QCOMPARE(handed, QStringLiteral("Old"));
        QCOMPARE(subject, QStringLiteral("Old"));
        // Sorted so that the check does not depend on where the box puts a hidden label among the
        // visible ones.
        listed.sort();
        QCOMPARE(listed, (QStringList{"Old", "Ship"}));
        QCOMPARE(tree, kTracked);
        // Handing the label over and naming it must cost no more than the one request for its
        // changes.
        QCOMPARE(session.Sent(CMOXRequestGetTrackChangesList::kType), 1);
    }

    // The labels chooser of Track Changes lists the labels again without
    // asking for changes: after the labels dialog reloaded its labels and
    // was cancelled, and after it chose a hidden label that was deleted
    // meanwhile (so that even the hidden labels do not hold it). The box,
    // and the saved report's heading, keep what they showed ("<Select>", or
    // the label whose changes are shown, here the last one listed); the
    // first label listed, chosen next, is tracked.
    void labelsListedAgain() {
        // Two questions crossed: whether a label's changes are shown before Browse, and whether
        // the labels dialog is cancelled after a reload or returns a label that is gone.
        const struct {
            const char* name;
            bool shownFirst;     // the last label listed chosen in the box first
            bool chooseDeleted;  // else a reload, then Cancel
        } rows[] = {
            {"reloaded, nothing chosen", false, false},
            {"reloaded, a label shown", true, false},
            {"deleted, nothing chosen", false, true},
            {"deleted, a label shown", true, true},
        };
        for (const auto& row : rows) {
            // Of the three labels "Old" is hidden below, which leaves two for the box: with
            // "<Select>" the list has three entries.
            Session session({"--line", "label Alpha Demo/src/a.txt 2", "--line", "label Old Demo/src/a.txt 2"});
            QVERIFY2(session.started(), session.error().c_str());
            CMOXDocWindow window;
            QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
            QVERIFY(HideLabel(*window.Comms(), "Old"));
            QString before, after, first, last, headingAfter;
            QStringList listed, treeBefore, treeAfter, treeLast;
            int sentBefore = -1, sentAfter = -1;
            Driver driver({On<Dlg>([&](Dlg& d) {
                               d.m_pcomboSelectContainer->setCurrentIndex(d.m_pcomboSelectContainer->findData(2));
                               listed = Items(*d.m_pcomboSelectValue);
                               // value(1) gives an empty text when the list is too short, where an
                               // index would fail hard; the size itself is checked after the run.
                               // The last step uses this name too.
                               first = listed.value(1);
                               if (row.shownFirst) d.m_pcomboSelectValue->setCurrentIndex(listed.size() - 1);
                               before = d.m_pcomboSelectValue->currentText();
                               treeBefore = Tree(*d.m_pBranchesWithChangesTree);
                               sentBefore = session.Sent(CMOXRequestGetTrackChangesList::kType);
                               // The first Browse uses the first labels step and must leave the
                               // box, the tree and the count as they were just read.
                               d.m_buttonOpenBrowseFor->click();
                               after = d.m_pcomboSelectValue->currentText();
                               treeAfter = Tree(*d.m_pBranchesWithChangesTree);
                               CZQString html;
                               d.GetListAsHTML(html);
                               // The heading is the third line of the report, counted from 0. It
                               // is escaped for HTML, so with nothing chosen it names the label as
                               // "&lt;Select&gt;".
                               headingAfter = ToQString(html).section('\n', 2, 2);
                               sentAfter = session.Sent(CMOXRequestGetTrackChangesList::kType);
                               // The second Browse chooses a visible label, to show that the box
                               // still works after its labels were listed again.
                               d.m_buttonOpenBrowseFor->click();
                               last = d.m_pcomboSelectValue->currentText();
                               treeLast = Tree(*d.m_pBranchesWithChangesTree);
                               d.reject();
                           }),
                           On<CMOXLabelsDlg>([&](CMOXLabelsDlg& l) {
                               if (!l.m_checkShowHidden->isChecked()) l.m_checkShowHidden->click();
                               if (!SelectLabelRow(l, "Old")) return l.reject();
                               if (!row.chooseDeleted) {
                                   // This click makes the dialog reload its labels; rejecting it
                                   // then returns no choice, so whatever Track Changes lists anew
                                   // comes from the reload.
                                   l.m_buttonToggleHidden->click();
                                   return l.reject();
                               }
                               // Deleted behind the dialog's back: the dialog still has the row
                               // and returns a label that the server no longer knows. The order
                               // matters, since Select closes the dialog.
                               window.Comms()->DeleteLabel(LabelIdOf(*window.Comms(), "Old"), "Demo");
                               l.m_buttonSelect->click();
                           }),
                           On<CMOXLabelsDlg>([&](CMOXLabelsDlg& l) {
                               // The name is captured by reference and read when this step runs,
                               // by which time the first step has filled it in.
                               if (!SelectLabelRow(l, first)) return l.reject();
                               l.m_buttonSelect->click();
                           })});
            const QStringList shown =
                driver.Run([&] { window.GetActions().actionTrackChanges->m_pMenuAction->trigger(); });
            QVERIFY2(driver.Done(), qPrintable(QString(row.name) + ": " + shown.join(" / ")));
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join(" / ")));
            QVERIFY2(listed.size() == 3 && listed[0] == "<Select>", qPrintable(listed.join(",")));
            QVERIFY2(before == (row.shownFirst ? listed[2] : listed[0]), qPrintable(QString(row.name) + ": " + before));
            QVERIFY2(after == before, qPrintable(QString(row.name) + ": " + after));
            // The saved report's heading names the label whose changes it lists.
            QVERIFY2(headingAfter == "<h1><center> for Label " + before.toHtmlEscaped() + "</center></h1>",
                     qPrintable(QString(row.name) + ": " + headingAfter));
            QVERIFY2(treeAfter == treeBefore, qPrintable(QString(row.name) + ": " + treeAfter.join(";")));
            // With nothing chosen the tree has to be empty, so the comparison of the trees above
            // also covers changes that appear where none were asked for.
            QVERIFY2(treeBefore == (row.shownFirst ? kTracked : QStringList{}), row.name);
            QVERIFY2(sentAfter == sentBefore,
                     qPrintable(QString("%1: %2 then %3").arg(row.name).arg(sentBefore).arg(sentAfter)));
            QVERIFY2(last == first, qPrintable(QString(row.name) + ": " + last));
            QVERIFY2(treeLast == kTracked, qPrintable(QString(row.name) + ": " + treeLast.join(";")));
            // One more request for the label chosen last. With a label shown first the counts are
            // 1, 1 and then 2; with nothing chosen they are 0, 0 and then 1.
            QVERIFY2(session.Sent(CMOXRequestGetTrackChangesList::kType) == sentAfter + 1, row.name);
        }
    }
};

// The moc output is included below the class because a class with Q_OBJECT that is defined in a
// source file needs its generated code in the same translation unit.
TMOX_QTEST_CLASS(CMOXDocWindowTrackChangesTest)
#include "CMOXDocWindowTrackChanges_test.moc"
