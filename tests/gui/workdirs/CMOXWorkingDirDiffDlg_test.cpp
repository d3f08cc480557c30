// The working directory comparison dialog: the enabling rules of its
// buttons by selection and rights, the saved layouts of versions 0 to 2,
// the differences report of the active view (frame, filters, order, escaping)
// and a report file that cannot be written; local renames that ask before
// replacing a file, local deletes that never follow a link nor leave the
// working folder; through the devserver, Add with the folders that exist only
// locally, the check-outs in bundles, the view
// state across a refresh and the switch to the list and back.
#include "gui/workdirs/CMOXWorkingDirDiffDlg.h"

#include <sys/stat.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>
#include <deque>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "WorkingDirDiffDlgFixture.h"
#include "WorkingDirDiffFixture.h"
#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/operations/CMOXAddFilesDlg.h"
#include "gui/operations/CMOXMoveDlg.h"
#include "gui/workdirs/CMOXWorkingDirDiffController.h"
#include "gui/workdirs/CMOXWorkingDirDiffModel.h"
#include "records/CMOXBranch.h"
#include "records/MOXCloakedRepoList.h"
#include "support/DevServer.h"
#include "support/ImmutableFile.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::File;
using tmoxqtest::Fixture;
using tmoxqtest::Repo;
using tmoxqtest::Filled;
using tmoxqtest::kAllRights;
using tmoxqtest::MainBranch;
using tmoxqtest::Served;
using tmoxqtest::TestDlg;

}  // namespace

// Exercises the dialog in two settings. Filled brings a dialog whose rows come from a local
// fixture, with the rights set by the test; Served and DevServer put a real server behind it for
// what depends on server data. Modal boxes would block a test, so their answers are handed to a
// Driver before the call that opens them, and the texts it returns are compared with the expected
// questions and failures. Tables of rows build a new dialog or folder per row wherever a row
// changes files on disk, so that no row sees the leftovers of another.
class CMOXWorkingDirDiffDlgTest : public QObject {
    Q_OBJECT

private slots:
    void enablingRulesBySelectionAndRights() {
        // A row gives the selected names, the rights held and the exact buttons expected. Pairs of
        // rows with one selection show what the rights decide: gone.txt with all rights offers
        // History and Remove, with 27 alone it keeps View, Properties and Get.
        const struct {
            QStringList selection;
            std::set<uint32_t> rights;
            QStringList enabled;
            const char* resolveMenu;  // the first entry of Resolve Missing's menu, or ""
        } rows[] = {
            {{"edited.txt"},
             kAllRights,
             {"Diff", "Merge", "View", "History", "Properties", "Get", "CheckIn", "Shelve"},
             ""},
            {{"edited.txt"}, {}, {"View", "Properties"}, ""},
            // Missing locally: no differences, merge, view local or check in.
            {{"gone.txt"}, kAllRights, {"View", "History", "Properties", "Get", "Remove"}, ""},
            {{"gone.txt"}, {27}, {"View", "Properties", "Get"}, ""},
            // Missing on the server: Remove without any right, Add with its own.
            {{"local.txt"}, {}, {"View", "Remove"}, ""},
            {{"local.txt"}, kAllRights, {"View", "Add", "Shelve", "Remove"}, ""},
            {{"same.txt"}, kAllRights, {"View", "History", "Properties", "Get"}, ""},
            {{"newer.txt"}, kAllRights, {"Diff", "Merge", "View", "History", "Properties", "Get"}, ""},
            {{"sub"}, kAllRights, {"History", "Properties", "Get", "CheckIn"}, ""},
            {{"extra"}, kAllRights, {"Add", "Shelve", "Remove"}, ""},
            // Several rows.
            {{"local.txt", "outside"}, {}, {"Remove"}, ""},
            // An identical file pairs with one missing on the server too.
            {{"local.txt", "same.txt"}, kAllRights, {"ResolveMissing"}, "Rename Local..."},
            {{"edited.txt", "touched.txt"}, kAllRights, {"Get", "CheckIn", "Shelve"}, ""},
            {{"edited.txt", "sub"}, kAllRights, {}, ""},
            // A file missing on the server with one missing locally in the same
            // repository: rename; a file with a repository: nothing.
            {{"local.txt", "gone.txt"}, kAllRights, {"ResolveMissing"}, "Rename Local..."},
            {{"local.txt", "sub"}, kAllRights, {}, ""},
        };
        Filled filled;
        for (const auto& row : rows) {
            // The rights go in before the selection, so that the buttons worked out for the new
            // selection already follow this row's rights and not those of the row before.
            filled.dialog.m_rights = row.rights;
            filled.Select(row.selection);
            QList<CMOXWorkingDirDiffModelItem*> items;
            filled.dialog.GetSelectedFileList(items, nullptr);
            // A name that is not in the view, or that stands there twice, would make the expected
            // buttons meaningless, so the count is checked first.
            QCOMPARE(items.size(), row.selection.size());
            // The whole list is compared, order included, so a button that is enabled beyond the
            // expected ones fails the row just as a missing one does.
            QVERIFY2(filled.Enabled() == row.enabled,
                     qPrintable(row.selection.join(',') + ": " + filled.Enabled().join(',')));
            // The context menu's commands follow their buttons.
            const CMOXActions& actions = *filled.dialog.m_actions;
            // Nine commands have a button of the same meaning. They must agree after every change
            // of selection, or the context menu would offer what the button refuses.
            const std::pair<QAction*, QPushButton*> mirrored[] = {
                {actions.actionWDDiffDifferences, filled.dialog.m_buttonDiff},
                {actions.actionWDDiffMerge, filled.dialog.m_buttonMerge},
                {actions.actionWDDiffHistory, filled.dialog.m_buttonHistory},
                {actions.actionWDDiffProperties, filled.dialog.m_buttonProperties},
                {actions.actionWDDiffGet, filled.dialog.m_buttonGet},
                {actions.actionWDDiffAdd, filled.dialog.m_buttonAdd},
                {actions.actionWDDiffCheckIn, filled.dialog.m_buttonCheckIn},
                {actions.actionWDDiffShelve, filled.dialog.m_buttonShelve},
                {actions.actionWDDiffRemove, filled.dialog.m_buttonRemove},
            };
            for (const auto& pair : mirrored) QCOMPARE(pair.first->isEnabled(), pair.second->isEnabled());
            // The button carries a menu only while there is something to resolve, so the pointer
            // is tested before the first entry is read.
            QMenu* menu = filled.dialog.m_buttonResolveMissing->menu();
            QCOMPARE(menu ? menu->actions().first()->text() : QString(), QString(row.resolveMenu));
        }
        QCOMPARE(filled.dialog.m_popupMenu->actions().size(), 12);  // eleven commands and a separator
        // Removing files missing locally needs the right in each one's own
        // repository, and no check-out among them.
        filled.dialog.m_rights = kAllRights;
        // With all rights and the same file, the table above expects Remove to be enabled.
        // Refusing the right in Main/src, the repository of gone.txt, is the one change, and
        // Select has to come after it because nothing later in this test works out the buttons
        // again.
        filled.dialog.m_refusedIn = "Main/src";
        filled.Select({"gone.txt"});
        QVERIFY(!filled.dialog.m_buttonRemove->isEnabled());
    }

    // Checks both buttons against the state of the tree, from a tree with only its root open to a
    // fully expanded one and back.
    void expandAndCollapseAll() {
        Filled filled;
        QTreeView* tree = filled.dialog.GetActiveView();
        // This closes the root as well, which is why it is opened again on the next line. The
        // enabling is then updated by an explicit call, so the checks don't depend on which
        // signals the expanding sent.
        tree->collapseAll();
        filled.dialog.ExpandRootRepoItemIfTreeViewMode();
        filled.dialog.UpdateExpandCollapseButtonEnabling();
        // Only the root open: nothing to collapse in the tree.
        QVERIFY(filled.dialog.m_buttonExpandAllDiff->isEnabled());
        QVERIFY(!filled.dialog.m_buttonCollapseAllDiff->isEnabled());
        filled.dialog.slotExpandAll();
        QVERIFY(!filled.dialog.m_buttonExpandAllDiff->isEnabled());
        QVERIFY(filled.dialog.m_buttonCollapseAllDiff->isEnabled());
        // Collapse All leaves Expand All to the recursive comparison.
        for (const bool recursive : {false, true}) {
            // Expanding first gives both passes the same start, because the pass before left the
            // tree collapsed.
            filled.dialog.slotExpandAll();
            filled.dialog.m_checkRecursive->setChecked(recursive);
            filled.dialog.slotCollapseAll();
            QVERIFY(tree->isExpanded(tree->model()->index(0, 0)));
            // The first row below the root stands for the level that has to close, while the root
            // itself stays open. Collapse All therefore has nothing left to do and its button goes
            // off in both passes.
            QVERIFY(!tree->isExpanded(tree->model()->index(0, 0, tree->model()->index(0, 0))));
            QVERIFY(!filled.dialog.m_buttonCollapseAllDiff->isEnabled());
            QCOMPARE(filled.dialog.m_buttonExpandAllDiff->isEnabled(), recursive);
        }
    }

    // Covers reading and writing of the saved layout. Reading has two steps that share one string:
    // the first takes the size and the section, the later one the columns, the page and the boxes.
    // The test runs them one after the other and checks after each that the other's part was left
    // alone.
    void savedLayoutsOfEveryVersion() {
        // The columns of one view, as pairs of column and width: "0,300" is checked further down
        // as section 0 being 300 wide. The closing bar ends the segment.
        const char* const tree = "0,300;1,120;Sort0,0;|";
        const char* const list = "1,90;0,210;2,100;3,100;|";
        const MOXDialogType diff = kMOXDialogType_WorkingDirDiff, push = kMOXDialogType_PushToRepositoryDlg;
        const QList<bool> none{false, false, false, false, false, false, false};
        // After the version, size and two column segments come nine flags. The first is the page,
        // then identical 1, changed 0, timestamps 1, missing locally 0 and missing on server 1;
        // two more hold the excluded box and the section, and the last is the cloaked box.
        const std::string v2 = std::string("2|700,500|") + tree + list + "1|1|0|1|0|1|1|1|1|";
        // Eight flags: the one for timestamps is absent, so the 0 after the changed box's 0
        // already belongs to missing locally. Reading it with version 2's positions would shift
        // the boxes that follow.
        const std::string v1 = std::string("1|700,500|") + tree + list + "1|1|0|0|1|1|1|1|";
        // Seven flags, with neither timestamps nor cloaked. The page is 0 here, so the tree stays
        // in front.
        const std::string v0 = std::string("0|700,500|") + tree + list + "0|1|1|0|1|1|1|";
        // The row with the shortened version 2 value has 12 pieces where 13 are needed. Both
        // restore calls still return true for it, but size, section, page and boxes stay as they
        // were. In the push rows the page and size are taken and the boxes are not.
        const struct {
            std::string value;
            MOXDialogType type;
            bool sizeAndSection;
            int page;
            // identical, changed, timestamps, missing locally, missing on server, excluded, cloaked
            QList<bool> boxes;
        } rows[] = {
            {v2, diff, true, 1, {true, false, true, false, true, true, true}},
            // Version 1: no size or section, no timestamps box.
            {v1, diff, false, 1, {true, false, false, false, true, true, true}},
            // Version 0: no timestamps and no cloaked box.
            {v0, diff, true, 0, {true, true, false, false, true, true, false}},
            // Twelve segments are version 2's only.
            {std::string("2|700,500|") + tree + list + "1|1|0|1|0|1|1|1|", diff, false, 0, none},
            // The push dialog's boxes are its own: every version leaves them.
            {v2, push, true, 1, none},
            {v1, push, false, 1, none},
            {v0, push, true, 0, none},
        };
        for (const auto& row : rows) {
            Filled filled;
            TestDlg& d = filled.dialog;
            d.SetDialogType(row.type);
            QCOMPARE(d.GetDialogType(), row.type);
            // Boxes off, page 0, section closed and a known size: from this start a restored value
            // stands out, and one that was wrongly restored does too.
            for (QCheckBox* box : {d.m_checkShowIdentical, d.m_checkShowChanged,
                                   d.m_checkShowChangedTimestamp, d.m_checkShowMissingLocal,
                                   d.m_checkShowMissingServer, d.m_checkShowExcluded, d.m_checkShowCloaked})
                box->setChecked(false);
            d.m_stackViews->setCurrentIndex(0);
            d.m_frameChangelist->SetExpanded(false);
            d.resize(955, 840);
            // Read in the same order as the boxes list of the table, so that the two can be
            // compared directly.
            auto boxes = [&d] {
                return QList<bool>{
                    d.m_checkShowIdentical->isChecked(),        d.m_checkShowChanged->isChecked(),
                    d.m_checkShowChangedTimestamp->isChecked(), d.m_checkShowMissingLocal->isChecked(),
                    d.m_checkShowMissingServer->isChecked(),    d.m_checkShowExcluded->isChecked(),
                    d.m_checkShowCloaked->isChecked()};
            };
            CMOXDialogConfiguration_Parts layout(&d);
            const CZQString value(row.value.c_str());
            // The first show: the size and section, nothing of the views.
            QVERIFY(layout.RestoreConfigurationFromRegistryString(value));
            QCOMPARE(d.m_frameChangelist->IsExpanded(), row.sizeAndSection);
            // The dialog may hold the stored 700 by 500 to its minimum size, so the check asks
            // whether the size changed at all and not for exact numbers.
            QCOMPARE(d.size() != QSize(955, 840), row.sizeAndSection);  // within the minimum size
            QCOMPARE(d.m_stackViews->currentIndex(), 0);
            QCOMPARE(boxes(), none);
            // The stored width of 300 must not be there yet: the columns belong to the later step.
            QCOMPARE(d.m_treeviewDifferencesTree->header()->sectionSize(0) == 300, false);
            // Before the first fetch: the columns, page and boxes, nothing of the dialog.
            d.m_frameChangelist->SetExpanded(!row.sizeAndSection);
            d.resize(955, 840);
            QVERIFY(layout.RestoreLaterConfigurationFromRegistryString(value));
            QCOMPARE(d.m_frameChangelist->IsExpanded(), !row.sizeAndSection);
            QCOMPARE(d.size(), QSize(955, 840));
            QCOMPARE(d.m_stackViews->currentIndex(), row.page);
            QCOMPARE(d.m_buttonToggleView->isChecked(), row.page == 1);
            QCOMPARE(boxes(), row.boxes);
            // Picks the rows whose columns are restored. Version 0 needs its own condition because
            // its page is 0, the same as in the shortened version 2 value, whose columns are not
            // taken.
            if (row.page == 1 || row.value[0] == '0')
                QCOMPARE(d.m_treeviewDifferencesTree->header()->sectionSize(0), 300);
        }
        // The cast gives the null pointer the dialog's type for the constructor. Without a dialog
        // the later restore has to return false.
        QVERIFY(!CMOXDialogConfiguration_Parts(static_cast<CMOXDialog*>(nullptr))
                     .RestoreLaterConfigurationFromRegistryString(CZQString()));

        // The value written is version 2 with its twelve segments, in both types.
        for (const MOXDialogType type : {diff, push}) {
            Filled filled;
            TestDlg& d = filled.dialog;
            d.SetDialogType(type);
            d.resize(640, 480);
            d.m_checkShowIdentical->setChecked(false);
            d.m_checkShowChanged->setChecked(true);
            d.m_checkShowChangedTimestamp->setChecked(true);
            d.m_checkShowMissingLocal->setChecked(true);
            d.m_checkShowMissingServer->setChecked(true);
            d.m_checkShowCloaked->setChecked(true);
            d.m_checkShowExcluded->setChecked(false);
            d.m_frameChangelist->SetExpanded(false);
            // Moves to the list view, which is written as the 1 in front of the box flags.
            d.slotViewToggled(true);
            CMOXDialogConfiguration_Parts layout(&d);
            const std::string value = tmoxtest::Text(layout.BuildCurrentConfiguration());
            // A search that may start no later than position 0 can match only at the very
            // beginning, so this tests for the prefix with version and size.
            QVERIFY2(value.rfind("2|640,480|", 0) == 0, value.c_str());
            // The version and its twelve segments: the size, two column lists and nine flags.
            QCOMPARE(QString::fromStdString(value).split('|', Qt::SkipEmptyParts).size(), 13);
            CZQString expected;
            // The widths are whatever the two headers have at the moment, so the expected column
            // text comes from the same append function, tree first and list second. The rest of
            // the string is spelled out.
            CMOXDialogConfiguration::AppendCMOXTreeViewConfiguration(d.m_treeviewDifferencesTree, expected);
            CMOXDialogConfiguration::AppendCMOXTreeViewConfiguration(d.m_treeviewDifferencesFlat, expected);
            // The flags in order: page 1, identical 0, changed, timestamps, missing locally and
            // missing on server 1, then two zeros for the excluded box and the closed section, and
            // cloaked 1.
            QCOMPARE(value, "2|640,480|" + tmoxtest::Text(expected) + "1|0|1|1|1|1|0|0|1|");
            // In push mode the boxes are never restored.
            if (type == push) {
                // The string was written with the cloaked box ticked. Unticking it now shows
                // whether reading the string back would tick it again.
                d.m_checkShowCloaked->setChecked(false);
                QVERIFY(layout.RestoreLaterConfigurationFromRegistryString(CZQString(value.c_str())));
                QVERIFY(!d.m_checkShowCloaked->isChecked());
            }
        }
    }

    // The report is built from the rows that the active view's filters let through, in that view's
    // order. The same dialog is taken through CSV from the tree, text from the list and HTML with
    // no rows left.
    void reportsFollowTheActiveView() {
        Filled filled;
        TestDlg& d = filled.dialog;
        const std::string root = filled.fixture.root;
        // Four filters go off, which leaves the rows missing on the server: the local-only folder,
        // reported as a missing repository, its file, and the three entries beside it.
        d.m_checkShowIdentical->setChecked(false);
        d.m_checkShowChanged->setChecked(false);
        d.m_checkShowChangedTimestamp->setChecked(false);
        d.m_checkShowMissingLocal->setChecked(false);
        d.slotFilterOptionsChanged();
        d.GetActiveView()->collapseAll();  // collapsed rows are in the report too
        CZQString csv;
        d.GetListAsCSV(csv);
        // Folders come first with their contents behind them, then the files by name. Fields are
        // quoted throughout and a quote inside a name is doubled, so q"a,b&<c>.txt appears as
        // q""a,b&<c>.txt and its comma does not split the field.
        QCOMPARE(tmoxtest::Text(csv),
                 "\"missing repository\",\"extra\",\"Main/src/extra\",\"" + root + "/extra\"\n" +
                     "\"missing on server\",\"x.txt\",\"Main/src/extra\",\"" + root + "/extra\"\n" +
                     "\"missing on server\",\"local.txt\",\"Main/src\",\"" + root + "\"\n" +
                     "\"missing on server\",\"outside\",\"Main/src\",\"" + root + "\"\n" +
                     "\"missing on server\",\"q\"\"a,b&<c>.txt\",\"Main/src\",\"" + root + "\"\n");
        // The list view's order, its sort descending by name.
        d.slotViewToggled(true);
        QCOMPARE(d.m_stackViews->currentIndex(), 1);
        // The files turn round, from x.txt down to local.txt, while the folder extra stays in
        // front with its own file behind it.
        d.GetActiveView()->sortByColumn(0, Qt::DescendingOrder);
        CZQString text;
        d.GetListAsText(text);
        QStringList names;
        // The text report has one row per line and tabs between the fields; field 1, counted from
        // 0, is the file name.
        for (const QString& line :
             QString::fromStdString(tmoxtest::Text(text)).split('\n', Qt::SkipEmptyParts))
            names << line.section('\t', 1, 1);
        QCOMPARE(names, (QStringList{"extra", "x.txt", "q\"a,b&<c>.txt", "outside", "local.txt"}));

        // An empty comparison in HTML: the frame alone.
        d.m_checkShowMissingServer->setChecked(false);
        d.slotFilterOptionsChanged();
        CZQString html;
        d.GetListAsHTML(html);
        QCOMPARE(tmoxtest::Text(html),
                 std::string(
                     "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                     "charset=UTF-8\"><title>Tavrin MOX Differences Report</title></head><body>\n"
                     "<h1><center>Tavrin MOX Differences Report</center></h1>\n"
                     "<table border>\n"
                     "<tr><th>Differences</th><th>Filename</th><th>Repository</th><th>Directory</th></tr>\n"
                     "</table>\n"
                     "</body></html>\n"));
    }

    // A failed save has to return false and say so in one message, and a good one must stay
    // silent.
    void aReportFileThatCannotBeWrittenSaysSo() {
        Filled filled;
        tmoxtest::TempDir dir;
        const struct {
            std::string path;
            bool saved;
        } rows[] = {
            {dir.file("report.csv"), true},
            {dir.file("no/such/folder/report.csv"), false},
            {dir.path(), false},  // a folder
        };
        for (const auto& row : rows) {
            // Reset for each row, so that a true from the row before cannot stand in for a call
            // that never came to its end.
            bool saved = false;
            const QStringList messages = tmoxqtest::MessagesDuring(
                [&] { saved = filled.dialog.SaveReport(CZQString(row.path.c_str()), 4); });
            QCOMPARE(saved, row.saved);
            QCOMPARE(messages, row.saved
                                   ? QStringList()
                                   : QStringList{"Unable to save the file. Make sure that the file is "
                                                 "writable, and that you have permission to access it."});
        }
        // Read after the two failures, so this also shows that they left the first report in
        // place.
        QVERIFY(tmoxtest::Has(tmoxtest::TempDir::read(dir.file("report.csv")),
                              "\"missing on server\",\"local.txt\""));
    }

    // The rename starts with a question of its own. If a file stands at the target, a second
    // question follows, and when the rename itself fails a message ends the sequence. The table
    // crosses the state of the target with the read-only state of the source.
    void renameLocalAsksBeforeReplacingAFile() {
        enum class Target { kAbsent, kEdited, kEditedReadOnly };
        const struct {
            Target target;
            bool sourceReadOnly;
            const char* replace;  // the answer to the replace question, when asked
            bool renamed;
            bool folderLocked = false;  // the working folder immutable: the rename fails
        } rows[] = {
            {Target::kAbsent, false, nullptr, true},       {Target::kAbsent, true, nullptr, true},
            {Target::kEdited, false, "&No", false},        {Target::kEdited, false, "&Yes", true},
            {Target::kEditedReadOnly, true, "&No", false}, {Target::kEditedReadOnly, false, "&Yes", true},
            {Target::kAbsent, true, nullptr, false, true},
        };
        for (const auto& row : rows) {
            Filled filled;
            const std::string source = filled.fixture.root + "/local.txt";
            const std::string target = filled.fixture.root + "/gone.txt";
            // Written after the comparison was made, so the model still has gone.txt as missing
            // locally. The rename therefore has to look at the disk, not at the row, to find that
            // a file would be replaced.
            if (row.target != Target::kAbsent)
                filled.fixture.dir.write("work/gone.txt", "the user's own edit\n");
            if (row.target == Target::kEditedReadOnly) ::chmod(target.c_str(), 0444);
            if (row.sourceReadOnly) ::chmod(source.c_str(), 0444);
            filled.Select({"local.txt", "gone.txt"});
            // Declared after the dialog's fixture, so that on an early return the lock is lifted
            // before the folder it sits on is removed.
            std::unique_ptr<tmoxtest::ImmutableFile> locked;
            if (row.folderLocked) {
                // Permission bits alone would not stop a test that runs as root; an immutable
                // folder refuses the rename to root as well. Where the flag can't be set, the row
                // is skipped.
                locked.reset(new tmoxtest::ImmutableFile(filled.fixture.root));
                if (!locked->ok()) continue;  // no immutable flag here
            }
            // The question before the rename shows the warning picture.
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            // The steps answer the boxes in the order in which they appear, so the reply to the
            // replace question is added behind the first Yes, and only for rows in which a target
            // exists.
            std::deque<tmoxqtest::Step> steps{tmoxqtest::AnswerNotingIcon("&Yes", icon)};
            if (row.replace) steps.push_back(Answer(row.replace));
            const QStringList texts = Driver(steps).Run([&] { filled.dialog.slotMoveOrRenameLocal(); });
            QCOMPARE(icon, QMessageBox::Warning);
            QVERIFY2(!texts.isEmpty() &&
                         texts.first().startsWith("You are about to rename the local file from \"" +
                                                  QString::fromStdString(source) + "\" to \""),
                     qPrintable(texts.join('|')));
            // One text for a plain rename, two when the replace question is asked, and two for the
            // locked folder: the first question and the failure.
            QCOMPARE(texts.size(), 1 + (row.replace ? 1 : 0) + (row.folderLocked ? 1 : 0));
            // Lifted before the checks, so that the permission change at the end of the pass and
            // the removal of the folder can work.
            locked.reset();
            if (row.folderLocked) {
                QCOMPARE(texts.last(), "Unable to rename \"" + QString::fromStdString(source) + "\" to \"" +
                                           QString::fromStdString(target) + "\".");
                // The file to move keeps its contents and is read-only again.
                QVERIFY(!tmoxtest::Exists(target));
                QCOMPARE(tmoxtest::TempDir::read(source), std::string("new\n"));
                struct stat st {};
                QVERIFY(::stat(source.c_str(), &st) == 0);
                // The mask keeps the permission bits without the file type. The source was
                // read-only in this row, so after the failed rename its mode has to be 0444 once
                // more.
                QCOMPARE(int(st.st_mode & 07777), 0444);
            } else if (row.renamed) {
                QCOMPARE(tmoxtest::TempDir::read(target), std::string("new\n"));
                QVERIFY(!tmoxtest::Exists(source));
                // The read-only state travels with the renamed file. In the row with a read-only
                // target and a writable source the result is writable: what the replaced file had
                // does not count.
                QCOMPARE(tmoxtest::IsReadOnly(target), row.sourceReadOnly);
            } else {
                // The user's file and the one to move both stay as they were.
                QCOMPARE(tmoxtest::TempDir::read(target), std::string("the user's own edit\n"));
                QCOMPARE(tmoxtest::TempDir::read(source), std::string("new\n"));
                QCOMPARE(tmoxtest::IsReadOnly(source), row.sourceReadOnly);
            }
            ::chmod(target.c_str(), 0644);
        }
    }

    // Deletes the same kinds of rows first with No, then with Yes, and then a whole folder that
    // holds a link. After each Yes, the file in the folder outside has to be there still.
    void deletingLocalRowsNeverFollowsALink() {
        Filled filled;
        const std::string outside = filled.fixture.outside.path();
        ::symlink(outside.c_str(), (filled.fixture.root + "/extra/inner-link").c_str());
        // Gives the folder a second level, so that deleting it has to work through a nested folder
        // and not just a list of files.
        filled.fixture.dir.write("work/extra/deep/y.txt", "y\n");
        // Answered No: nothing goes.
        filled.Select({"local.txt", "outside", "q\"a,b&<c>.txt"});
        QVERIFY(filled.dialog.m_buttonRemove->isEnabled());
        // The question shows the warning picture.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList texts =
            Driver({tmoxqtest::AnswerNotingIcon("&No", icon)}).Run([&] { filled.dialog.slotRemove(); });
        // The link named outside points at a folder but is counted among the three files: the
        // question goes by the row itself and not by the link's target.
        QCOMPARE(texts,
                 QStringList{"You are about to delete the 3 selected files from your computer.\nThere is no "
                             "undo available.\nAre you sure you want to delete these files?"});
        QCOMPARE(icon, QMessageBox::Warning);
        QVERIFY(tmoxtest::Exists(filled.fixture.root + "/local.txt"));
        // Yes: the files and the link go, what it points at stays.
        ::chmod((filled.fixture.root + "/local.txt").c_str(), 0444);
        // local.txt has just been made read-only. The delete goes through all the same, and the
        // count of one text means that the question was not followed by a failure report.
        texts = Driver({Answer("&Yes")}).Run([&] { filled.dialog.slotRemove(); });
        QCOMPARE(texts.size(), 1);
        QVERIFY(!tmoxtest::Exists(filled.fixture.root + "/local.txt"));
        QVERIFY(!tmoxtest::Exists(filled.fixture.root + "/outside"));
        QVERIFY(tmoxtest::Exists(outside + "/secret.txt"));
        // A local-only folder with a link inside: the folder goes, the
        // link's target stays.
        filled.Select({"extra"});
        // Cleared because it still holds the warning of the first question, which would let the
        // next check pass without a new one.
        icon = QMessageBox::NoIcon;
        texts = Driver({tmoxqtest::AnswerNotingIcon("&Yes", icon)}).Run([&] { filled.dialog.slotRemove(); });
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(texts,
                 QStringList{"You are about to delete the selected directory from your computer.\nThere is "
                             "no undo available.\nAre you sure you want to delete this directory?"});
        QVERIFY(!tmoxtest::Exists(filled.fixture.root + "/extra"));
        QVERIFY(tmoxtest::Exists(outside + "/secret.txt"));
    }

    // A row inside a selected folder goes with it and is no failure; a file
    // that cannot go is named and stays, and so does every row not selected.
    // (A folder's rows always follow it, in either view.)
    void deletingAFolderWithItsSelectedRowsReportsOnlyRealFailures() {
        const QString kFolders =
            "You are about to delete the 2 selected directories from your computer.\nThere is no undo "
            "available.\nAre you sure you want to delete these directories?";
        const QString kFiles =
            "You are about to delete the 2 selected files from your computer.\nThere is no undo "
            "available.\nAre you sure you want to delete these files?";
        // The rows vary the selection, the view and what stands in the way of the delete. In the
        // locked row with folder and file both are named as failed; with x.txt and local.txt
        // selected, x.txt alone is named and local.txt goes, so one failure does not stop the
        // rest.
        const struct {
            QStringList selection;
            bool listView;
            bool fileReadOnly;   // extra/x.txt
            bool folderLocked;   // extra not writable
            QStringList failed;  // below the working folder
            QStringList gone;
            QString question = QString();  // empty: by the first selected row
            bool answerNo = false;
        } rows[] = {
            {{"extra", "x.txt"}, false, false, false, {}, {"extra"}},
            {{"extra", "x.txt"}, true, false, false, {}, {"extra"}},
            {{"extra", "x.txt"}, false, true, false, {}, {"extra"}},
            {{"extra", "deep"}, false, false, false, {}, {"extra"}},
            {{"extra", "deep"}, true, true, false, {}, {"extra"}},
            {{"extra", "x.txt"}, false, false, true, {"extra", "extra/x.txt"}, {}},
            {{"x.txt", "local.txt"}, false, true, true, {"extra/x.txt"}, {"local.txt"}},
            {{"x.txt", "local.txt"}, false, false, true, {"extra/x.txt"}, {"local.txt"}},
            // A folder and a file beside it: the file's repository comes
            // first, so the question speaks of files.
            {{"extra", "extra.txt"}, false, false, false, {}, {"extra", "extra.txt"}, kFiles},
            {{"extra", "extra.txt"}, true, false, false, {}, {"extra", "extra.txt"}, kFiles},
            {{"extra", "extra.txt"}, false, true, false, {}, {}, kFiles, true},
        };
        for (const auto& row : rows) {
            const QString name = row.selection.join(',') + (row.listView ? " list" : "") +
                                 (row.fileReadOnly ? " read-only" : "") + (row.folderLocked ? " locked" : "");
            Filled filled;
            const std::string root = filled.fixture.root;
            filled.fixture.dir.write("work/extra/deep/y.txt", "y\n");
            filled.fixture.dir.write("work/extra.txt", "e\n");
            // The two files were written after the dialog had its rows. Without a second
            // comparison, deep and extra.txt would not be there to select.
            filled.Compare();
            if (row.fileReadOnly) ::chmod((root + "/extra/x.txt").c_str(), 0444);
            std::unique_ptr<tmoxtest::ImmutableFile> locked;
            if (row.folderLocked) {
                ::chmod((root + "/extra").c_str(), 0555);
                // Two locks for two kinds of user: the mode holds back an ordinary one, the
                // immutable flag root. An ordinary user can do without the flag, so only a root
                // run in which it can't be set skips the row.
                locked.reset(new tmoxtest::ImmutableFile(root + "/extra"));
                if (::geteuid() == 0 && !locked->ok()) continue;  // root deletes anywhere
            }
            // The view changes before the selection, so that the rows are picked in the view from
            // which they are deleted.
            if (row.listView) filled.dialog.slotViewToggled(true);
            filled.Select(row.selection);
            QVERIFY2(filled.dialog.m_buttonRemove->isEnabled(), qPrintable(name));
            const QStringList texts =
                Driver({Answer(row.answerNo ? "&No" : "&Yes")}).Run([&] { filled.dialog.slotRemove(); });
            // Without a text of its own, a row's question follows its first name: extra gives the
            // one about directories, another name the one about files. The rows that start with
            // extra and expect the files question carry that text themselves.
            QStringList expected{!row.question.isEmpty()           ? row.question
                                 : row.selection.first() == "extra" ? kFolders
                                                                    : kFiles};
            // The failures come in a single message after the question, with full paths, one to a
            // line and in the order the table gives.
            if (!row.failed.isEmpty()) {
                QStringList paths;
                for (const QString& path : row.failed) paths << QString::fromStdString(root) + "/" + path;
                expected << "Unable to delete the following from your computer:\n" + paths.join('\n');
            }
            QVERIFY2(texts == expected, qPrintable(name + ": " + texts.join('|')));
            // Both locks go before the checks and before the next pass, since a folder that stays
            // locked could not be removed with its fixture.
            locked.reset();
            ::chmod((root + "/extra").c_str(), 0755);
            for (const QString& path : row.gone)
                QVERIFY2(!tmoxtest::Exists(root + "/" + path.toStdString()), qPrintable(name + ": " + path));
            if (!row.gone.contains("extra")) {
                QVERIFY2(tmoxtest::TempDir::read(root + "/extra/x.txt") == "x\n", qPrintable(name));
                // A file that could not go keeps its mode: read-only stays read-only.
                struct stat st {};
                QVERIFY2(::stat((root + "/extra/x.txt").c_str(), &st) == 0, qPrintable(name));
                // Making a file writable in order to delete it must not outlast a failed delete: a
                // file that was read-only has 0444 afterwards, the others 0644.
                QVERIFY2(int(st.st_mode & 07777) == (row.fileReadOnly ? 0444 : 0644),
                         qPrintable(name + ": " + QString::number(st.st_mode & 07777, 8)));
            }
            // Neither of these two files is selected in any row, so their contents must come
            // through every pass unchanged.
            QCOMPARE(tmoxtest::TempDir::read(root + "/edited.txt"), std::string("after, longer\n"));
            QCOMPARE(tmoxtest::TempDir::read(root + "/sub/s.txt"), std::string("s\n"));
            if (!row.gone.contains("local.txt"))
                QCOMPARE(tmoxtest::TempDir::read(root + "/local.txt"), std::string("new\n"));
            if (!row.gone.contains("extra.txt"))
                QCOMPARE(tmoxtest::TempDir::read(root + "/extra.txt"), std::string("e\n"));
        }
    }

    // The path is checked when the delete happens: a row that was a plain folder during the scan
    // may have become something else since.
    void aFolderOutsideTheWorkingFolderIsNeverDeleted() {
        Filled filled;
        const std::string elsewhere = filled.fixture.outside.path();
        // A local-only row whose folder names a place outside (a link swapped
        // in for the folder after the scan): refused and reported.
        filled.Select({"extra"});
        // The row stays selected while its folder is taken away and a link of the same name put in
        // its place, so the model knows nothing of the change.
        tmoxtest::RemoveTree(filled.fixture.root + "/extra");
        ::symlink(elsewhere.c_str(), (filled.fixture.root + "/extra").c_str());
        const QStringList texts = Driver({Answer("&Yes")}).Run([&] { filled.dialog.slotRemove(); });
        // The question and the failure report. The link's target has kept its file.
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts.last().startsWith("Unable to delete the following from your computer:"),
                 qPrintable(texts.last()));
        QVERIFY(tmoxtest::Exists(elsewhere + "/secret.txt"));
    }

    // Check-outs are sent in groups of at most 31 files. 62 files fill two groups exactly; the
    // 63rd needs a third. The file refused to ann takes up a place in its group like the others.
    void checkOutsGoInBundlesOf31() {
        const struct {
            int files;
            int bundles;
        } rows[] = {{62, 2}, {63, 3}};
        for (const auto& row : rows) {
            tmoxtest::TempDir dir;
            const std::string record = dir.file("record.txt");
            tmoxtest::DevServer server;
            // The server is told to write a record file, which the test reads afterwards to count
            // the groups. f0.txt is checked out by bob before ann's run begins, so that one
            // refusal lies inside the first group.
            const std::vector<std::string> args{
                "--user",  "ann:pw",
                "--user",  "bob:pw",
                "--fault", "record=" + record,
                "--line",  "mainline Main MID-1",
                "--line",  "gen Main/src f " + std::to_string(row.files) + " 10",
                "--line",  "checkout bob Main Main/src/f0.txt exclusive /elsewhere",
                "--line",  "workdir ann Main Main/src " + dir.path()};
            QVERIFY2(server.Start(args), server.error().c_str());
            CMOXClientDoc doc;
            QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
            // Branch and repository are handed to the dialog as bare pointers and are declared
            // before it, so they outlive it.
            std::unique_ptr<CMOXBranch> branch(MainBranch());
            std::unique_ptr<CMOXFileListObj> repository(Repo("Main/src", 1, 0, dir.path()));
            TestDlg dialog(nullptr, &doc, branch.get(), repository.get());
            // Holds the file objects, while the list passed to the dialog has plain pointers to
            // them. They must last until the flags have been checked at the end of the pass.
            std::vector<std::unique_ptr<CMOXFileListObj>> owned;
            std::vector<CMOXFileListObj*> files, received;
            CZQStringList versions;
            for (int i = 0; i < row.files; ++i) {
                const std::string name = "f" + std::to_string(i) + ".txt";
                owned.emplace_back(File("Main/src", name.c_str(), 100 + i, 1, "1"));
                files.push_back(owned.back().get());
                // The versions run parallel to the files, one entry for each file at the same
                // position.
                versions.AddStringToList("1");
            }
            const QStringList texts = Driver({Answer("&Skip")}).Run([&] {
                dialog.ProcessCheckOuts(nullptr, versions, files, received);
            });
            // bob's exclusive check-out locks f0.txt; every other file is ann's.
            QVERIFY2(texts.size() == 1, qPrintable(texts.mid(0, 2).join('|')));
            QCOMPARE(texts.first(),
                     QString("Unable to check out the following file: \nMain/src/f0.txt \nIt is locked "
                             "by another user."));
            // 61 of 62 files, or 62 of 63: the refused one is missing from the received list.
            QCOMPARE(int(received.size()), row.files - 1);
            // The marks are looked up on the objects that were passed in, so a successful
            // check-out has to update these and not just the received list.
            QVERIFY(!(files[0]->m_flags & CMOXFileListObj::kFlagCheckedOutByMe));
            QVERIFY(files[1]->m_flags & CMOXFileListObj::kFlagCheckedOutByMe);
            QCOMPARE(tmoxtest::Text(files[1]->m_checkedOutBy), std::string("ann"));
            int bundles = 0;
            std::istringstream lines(tmoxtest::TempDir::read(record));
            // A search limited to position 0 tests for the start of the line, and the true or
            // false it yields is added as 1 or 0.
            for (std::string line; std::getline(lines, line);) bundles += line.rfind("1601 ", 0) == 0;
            QCOMPARE(bundles, row.bundles);
            // Nothing was written locally.
            QVERIFY(!tmoxtest::Exists(dir.file("f1.txt")));
        }
    }

    // A refused check-out's text is cut to 1047 bytes, never inside a
    // character: at the limit it is whole, one past it loses its last byte,
    // and a two-byte letter across the cut goes whole.
    void aRefusedCheckOutsTextIsCutAtACharacterBoundary() {
        // Head and tail are the fixed parts of the message, 50 and 31 bytes long. The test steers
        // the length of the whole text through the file name between them.
        const QByteArray head("Unable to check out the following file: \nMain/src/");
        const QByteArray tail(" \nIt is locked by another user.");
        const QByteArray letter("\xc3\xa9");  // a two-byte letter
        const struct {
            int total;  // the whole text's bytes
            bool letterAtCut;
            int shown;
        } rows[] = {{1047, false, 1047}, {1048, false, 1047}, {1100, true, 1046}, {1100, false, 1047}};
        for (const auto& row : rows) {
            // The name: a's, then (for a letter at the cut) two-byte letters
            // whose bytes 1046 and 1047 of the text are one letter.
            QByteArray name;
            // What is left for the name without its ending. For a total of 1047 that is 1047 - 50
            // - 31 - 4 = 962 letters.
            const int room = row.total - head.size() - tail.size() - 4;  // ".txt"
            if (row.letterAtCut) {
                // 996 plain letters bring the text to 1046 bytes, so the first two-byte letter
                // takes the bytes at 1046 and 1047, counted from 0. A cut after 1047 bytes would
                // keep its first half; the letter goes as a whole and 1046 bytes are shown.
                const int plain = 1046 - head.size();
                name = QByteArray(plain, 'a');
                while (name.size() + letter.size() <= room) name += letter;
            } else {
                name = QByteArray(room, 'a');
            }
            name += ".txt";
            const QByteArray whole = head + name + tail;
            // Not checked for the two-byte letters: they fill the 1015 bytes of room in steps of
            // two from 996 and stop at 1014, which makes the whole text 1099 bytes and not 1100.
            if (!row.letterAtCut) QCOMPARE(whole.size(), row.total);
            tmoxtest::TempDir dir;
            tmoxtest::DevServer server;
            const std::string path = "Main/src/" + name.toStdString();
            const std::vector<std::string> args{"--user", "ann:pw", "--user", "bob:pw",
                                                "--line", "mainline Main MID-1",
                                                "--line", "file " + path + " text 1 0 a",
                                                "--line", "checkout bob Main " + path + " exclusive /elsewhere",
                                                "--line", "workdir ann Main Main/src " + dir.path()};
            QVERIFY2(server.Start(args), server.error().c_str());
            CMOXClientDoc doc;
            QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
            std::unique_ptr<CMOXBranch> branch(MainBranch());
            std::unique_ptr<CMOXFileListObj> repository(Repo("Main/src", 1, 0, dir.path()));
            TestDlg dialog(nullptr, &doc, branch.get(), repository.get());
            std::unique_ptr<CMOXFileListObj> file(File("Main/src", name.constData(), 100, 1, "1"));
            std::vector<CMOXFileListObj*> files{file.get()}, received;
            CZQStringList versions;
            versions.AddStringToList("1");
            const QStringList texts = Driver({Answer("&Skip")}).Run([&] {
                dialog.ProcessCheckOuts(nullptr, versions, files, received);
            });
            QCOMPARE(texts.size(), 1);
            // In the row of 1048 bytes the text loses its closing full stop and nothing else. The
            // comparison is made in bytes, since the limit counts bytes and not characters.
            QCOMPARE(texts.first().toUtf8(), whole.left(row.shown).trimmed());
            // The only file was refused, so nothing may be reported as checked out.
            QVERIFY(received.empty());
        }
    }

    // Selects the two files and not the folders above them. The server knows neither new nor
    // deeper, so adding the files has to create both levels first.
    void addCreatesTheFoldersThatExistOnlyLocally() {
        tmoxtest::TempDir dir;
        const std::string work = dir.path() + "/work";
        dir.write("work/a.txt", "a\n");
        dir.write("work/new/deeper/n.txt", "n\n");
        dir.write("work/new/deeper/m.txt", "m\n");
        Served served;
        QVERIFY2(served.Start(work, {"file Main/src/a.txt text 1 0 a"}), served.server.error().c_str());
        TestDlg& dialog = *served.dialog;
        CMOXClientDoc& doc = served.doc;
        QTreeView* tree = dialog.GetActiveView();
        // The loop below moves with indexBelow, which steps through the rows of expanded folders
        // only. Without this the nested files would not be reached.
        tree->expandAll();
        for (QModelIndex index = tree->model()->index(0, 0); index.isValid(); index = tree->indexBelow(index))
            if (index.data().toString().endsWith(".txt") && index.data().toString() != "a.txt")
                tree->selectionModel()->select(index,
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(dialog.m_buttonAdd->isEnabled());
        // The Add dialog is accepted as it opens, so what it proposes for the selected files is
        // what gets added.
        Driver({tmoxqtest::On<CMOXAddFilesDlg>([](CMOXAddFilesDlg& add) { add.accept(); })}).Run([&] {
            dialog.slotAdd();
        });
        CMOXFileList* raw = nullptr;
        // Asks the server afresh, so the checks are about what it now holds and not about the
        // dialog's rows. The list comes back through the pointer and belongs to the caller, hence
        // the unique_ptr.
        QCOMPARE(int(doc.Comms()->GetFileList(CMOXFileListQuery("Main/src", "Main", true).FifthFlag(), raw)), 0);
        std::unique_ptr<CMOXFileList> list(raw);
        QVERIFY(list->FindMOXFileListObj("Main/src/new/deeper", "n.txt", true));
        QVERIFY(list->FindMOXFileListObj("Main/src/new/deeper", "m.txt", true));
        // The files are looked up with true as the last argument; the folder itself is looked up
        // under its own name, with false.
        QVERIFY(list->FindMOXFileListObj("Main/src/new/deeper", "deeper", false));
    }

    // Shelve (of a file only the working folder holds) follows the user's
    // Modify Shelves right, whatever the repository's permissions hold.
    void shelveFollowsTheShelvesRightAlone() {
        // The two rows pull in opposite directions: the first has the narrow mask and gets the
        // button, the second has the wide one and does not. 27 is in both command lists; 90 is in
        // the first alone.
        const struct {
            const char* commands;
            const char* mask;  // of the group's entry on Main/src
            bool shelve;
        } rows[] = {
            {"27,90", "0x9", true},               // shown and got only
            {"25,26,27,28,33", "0x7FFF", false},  // every permission, no shelves
        };
        for (const auto& row : rows) {
            tmoxtest::TempDir dir;
            const std::string work = dir.path() + "/work";
            dir.write("work/local.txt", "new\n");
            Served served;
            QVERIFY2(served.Start(work,
                                  {"file Main/src/a.txt text 1 0 a", std::string("group G bob ") + row.commands,
                                   std::string("grouprepo G all Main/src ") + row.mask},
                                  "bob"),
                     served.server.error().c_str());
            TestDlg& dialog = *served.dialog;
            // Set before the buttons are worked out, since this test is about the rights that the
            // seed lines give bob's group and not about a set filled in by hand.
            dialog.m_serverRights = true;
            QTreeView* tree = dialog.GetActiveView();
            tree->expandAll();
            // Stays invalid when the loop finds no local.txt, which the next check reports before
            // the index is used.
            QModelIndex file;
            for (QModelIndex index = tree->model()->index(0, 0); index.isValid(); index = tree->indexBelow(index))
                if (index.data().toString() == "local.txt") file = index;
            QVERIFY(file.isValid());
            tree->selectionModel()->select(file, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            dialog.slotUpdateButtonEnabling();
            QList<CMOXWorkingDirDiffModelItem*> items;
            dialog.GetSelectedFileList(items, nullptr);
            QCOMPARE(items.size(), 1);
            // Makes sure that the row could be shelved by its status, so that a disabled button in
            // the second row can come from the rights alone.
            QCOMPARE(items.first()->GetStatus(), int32_t(kWorkingDirDiffMissingServer));
            QCOMPARE(dialog.m_buttonShelve->isEnabled(), row.shelve);
            QCOMPARE(dialog.m_actions->actionWDDiffShelve->isEnabled(), row.shelve);
        }
    }

    // Move pairs a file that the server lacks with one of the same name elsewhere. The first half
    // has two different names and gets a message; the second has a matching pair and gets the
    // dialog.
    void moveServerNeedsMatchingNames() {
        Filled filled;
        filled.Select({"local.txt", "gone.txt"});
        // No answers are prepared, because the message about the names is the one box expected
        // here.
        QStringList texts = Driver({}).Run([&] { filled.dialog.slotMoveServer(); });
        QCOMPARE(texts, QStringList{"You cannot move missing files that do not have matching filenames."});
        // Equal names in two repositories: the move dialog opens on the server's file.
        filled.fixture.dir.write("work/s.txt", "moved here\n");
        filled.dialog.HandleF5Refresh();
        std::unique_ptr<CMOXFileList> list(filled.fixture.ServerList());
        CMOXCloakedRepoList cloaked;
        // The fixture's server list goes straight into the model, so no server takes part. The
        // filter has to be applied again and the rights given before the rows are selected, or the
        // move action would be judged on the old state.
        filled.dialog.GetController()->GetModel()->UpdateWorkingDirDiffResults(nullptr, cloaked, *list, true,
                                                                               false, nullptr);
        filled.dialog.slotFilterOptionsChanged();
        filled.dialog.m_rights = kAllRights;
        filled.Select({"s.txt"});
        QVERIFY(filled.dialog.m_actionMoveServer->isEnabled());
        QList<CMOXWorkingDirDiffModelItem*> items;
        filled.dialog.GetSelectedFileList(items, nullptr);
        // One name was given and two rows are selected, because s.txt now stands in the working
        // folder as well as in sub. These two are the pair to be moved.
        QCOMPARE(items.size(), 2);
        // Set from inside the step, as proof that the move dialog really came up; the empty list
        // of texts alone would also fit a slot that did nothing.
        bool opened = false;
        texts = Driver({tmoxqtest::On<CMOXMoveDlg>([&](CMOXMoveDlg& move) {
                    opened = true;
                    move.reject();
                })}).Run([&] { filled.dialog.slotMoveServer(); });
        QVERIFY(opened);
        QCOMPARE(texts, QStringList());
    }

    // Follows one selection through a refresh, into the list view and back. Rows are looked up by
    // name each time, because an index taken before a refresh need not be valid after it.
    void viewStateSurvivesARefreshThroughTheDevServer() {
        tmoxtest::TempDir dir;
        const std::string work = dir.path() + "/work";
        dir.write("work/local.txt", "new\n");
        dir.write("work/sub/s2.txt", "x\n");
        Served served;
        QVERIFY2(served.Start(work, {"file Main/src/a.txt text 1 0 a", "file Main/src/sub/s.txt text 1 0 s",
                                     "workdir ann Main Main/src/sub " + work + "/sub"}),
                 served.server.error().c_str());
        TestDlg& dialog = *served.dialog;
        QTreeView* tree = dialog.GetActiveView();
        // Finds a row only while the folders above it are expanded, which is why sub is opened
        // before s2.txt is asked for. The view is captured by reference, so the helper follows
        // when tree is set to another view.
        auto rowOf = [&](const QString& name) {
            for (QModelIndex index = tree->model()->index(0, 0); index.isValid();
                 index = tree->indexBelow(index))
                if (index.data().toString() == name) return index;
            return QModelIndex();
        };
        tree->expand(rowOf("sub"));
        QVERIFY(rowOf("s2.txt").isValid());
        tree->selectionModel()->select(rowOf("s2.txt"),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        tree->selectionModel()->select(rowOf("a.txt"),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Sorted, because the order in which a selection model returns its rows says nothing here.
        auto selectedNames = [&] {
            QStringList names;
            for (const QModelIndex& index : tree->selectionModel()->selectedRows())
                names << index.data().toString();
            names.sort();
            return names;
        };
        const QStringList selected{"a.txt", "s2.txt"};
        QCOMPARE(selectedNames(), selected);
        QVERIFY(dialog.HandleF5Refresh());
        // Finding s2.txt among the selected names is not enough: the folder has to be open again
        // as well, as it was before the refresh.
        QVERIFY(tree->isExpanded(rowOf("sub")));
        QCOMPARE(selectedNames(), selected);
        // To the list and back: the rows stay selected.
        dialog.slotViewToggled(true);
        QCOMPARE(dialog.m_buttonToggleView->toolTip(), QString("Display tree view mode"));
        // Both helpers read through this variable, so it must be set again after each switch, or
        // they would go on looking at the hidden view.
        tree = dialog.GetActiveView();
        QCOMPARE(selectedNames(), selected);
        dialog.slotViewToggled(false);
        tree = dialog.GetActiveView();
        QCOMPARE(selectedNames(), selected);

        // Two folders that exist only locally, each holding x.txt: the one
        // selected is the one selected after a refresh, alone.
        dir.write("work/la/x.txt", "1\n");
        dir.write("work/lb/x.txt", "2\n");
        // The first refresh brings the two new folders in as rows; the one further down is the
        // refresh under test.
        QVERIFY(dialog.HandleF5Refresh());
        tree->expandAll();
        // The name x.txt fits two rows, so the parent's name decides which of them is meant.
        auto fileIn = [&](const QString& folder) {
            for (QModelIndex index = tree->model()->index(0, 0); index.isValid();
                 index = tree->indexBelow(index))
                if (index.data().toString() == "x.txt" && index.parent().data().toString() == folder)
                    return index;
            return QModelIndex();
        };
        QVERIFY(fileIn("la").isValid() && fileIn("lb").isValid());
        // a.txt and s2.txt are still selected from the part above and would show up in the list of
        // names.
        tree->selectionModel()->clearSelection();
        tree->selectionModel()->select(fileIn("la"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(dialog.HandleF5Refresh());
        tree->expandAll();
        // If the state were kept by file name alone, both files would be selected and the list
        // would hold x.txt twice. The next check tells which of the two it is.
        QCOMPARE(selectedNames(), QStringList{"x.txt"});
        QVERIFY(tree->selectionModel()->isSelected(fileIn("la")));

        // The picture is taken only when the variable names a folder. The dialog has to be exposed
        // on the screen before it is grabbed, so the test waits for that.
        if (const char* folder = ::getenv("TMOX_SCREENSHOT_DIR")) {
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            dialog.grab().save(QString::fromUtf8(folder) + "/WorkingDirDiff.png");
        }
    }
};

TMOX_QTEST_CLASS(CMOXWorkingDirDiffDlgTest)
#include "CMOXWorkingDirDiffDlg_test.moc"
