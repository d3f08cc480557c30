// The working directories dialog and the add-or-edit dialog without a
// server: the computer combo and the rows per computer,
// the buttons' states, and the refusals made before any request.
#include "gui/workdirs/CEditWorkingDirectoriesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/workdirs/CAddEditWorkingDirectoryDlg.h"
#include "records/CMOXBranch.h"
#include "records/CMOXWorkingDirList.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::Driver;
using tmoxqtest::On;

// The branch is made with new and left to the caller; Branches hands it on to a list. The mainline
// is stored as given, with or without a slash at its end.
CMOXBranch* Branch(uint32_t id, const char* name, const char* mainline) {
    auto* branch = new CMOXBranch();
    branch->SetDBRecordID(id);
    branch->m_name = CZQString(name);
    branch->m_rootRepositoryPath = CZQString(mainline);
    return branch;
}

// Mainlines Main (record 0) and Other (record 0), branch Dev (7) of Main.
CMOXBranchList* Branches() {
    // Both mainlines have record 0, so the id alone does not tell them apart: a mapping with id 0
    // needs its repository path to find its mainline. Dev's "Main/" must still count as Main.
    auto* list = new CMOXBranchList();
    list->AddMOXBranchToList(Branch(0, "Main", "Main"));
    list->AddMOXBranchToList(Branch(0, "Other", ""));
    list->AddMOXBranchToList(Branch(7, "Dev", "Main/"));
    return list;
}

// The rows live only as long as the call, so the list receives clones. The caller takes over the
// list.
CMOXWorkingDirList* Mappings(std::initializer_list<CMOXWorkingDirListObj> rows) {
    auto* list = new CMOXWorkingDirList();
    for (const CMOXWorkingDirListObj& row : rows)
        list->AddMOXWorkingDirListObjToList(row.Clone(), true, false);
    return list;
}

// Finds a row by its repository in column 2, in exact case, and gives null if there is none. The
// other columns are computer (0), branch (1), directory (3) and recursive (4).
QTreeWidgetItem* RowOf(CMOXTreeWidget* tree, const QString& repository) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(2) == repository) return tree->topLevelItem(i);
    return nullptr;
}

// setSelected adds to a selection where the tree allows several rows, so the old one is cleared
// first. The row must not be null.
void SelectOnly(CMOXTreeWidget* tree, QTreeWidgetItem* row) {
    tree->clearSelection();
    row->setSelected(true);
}

}  // namespace

// The tests call the slots directly and look at the widgets from within a Driver step, while exec
// is running. Each step that works on an open dialog ends it with accept or reject, or leaves that
// to a later step.
class CEditWorkingDirectoriesDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Computers differing in case give one item; this computer is offered;
    // each item shows its computer's rows; Edit only for this computer's
    // rows with a known branch; the search hides rows.
    void computersRowsAndButtons() {
        CMOXClientDoc doc;
        doc.Comms()->SetClientDescription("ws1");
        // Two spellings of this computer, one other computer, and a mapping whose branch 9 is not
        // in the branch list.
        CEditWorkingDirectoriesDlg dialog(nullptr, &doc,
                                          Mappings({{"Main/a", 0, "ws1", "/w/a", true},
                                                    {"Main/b", 0, "WS1", "/w/b", false},
                                                    {"Main/c", 0, "other", "/w/c", true},
                                                    {"Main/d", 9, "ws1", "/w/d", true}}),
                                          Branches());
        // A failed check inside the lambda returns only from the lambda, and a step that never ran
        // would report nothing. The flag turns true only after all the checks.
        bool checked = false;
        Driver driver({On<CEditWorkingDirectoriesDlg>([&](CEditWorkingDirectoriesDlg& d) {
            QComboBox* combo = d.m_comboMachine;
            QStringList items;
            for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
            QCOMPARE(items, (QStringList{"<All>", "other", "ws1"}));
            QCOMPARE(combo->currentIndex(), 2);
            CMOXTreeWidget* tree = d.m_treewidgetWorkDirs;
            // Main/a, Main/b and Main/d: WS1 counts as ws1, and Main/c belongs to the other
            // computer.
            QCOMPARE(tree->topLevelItemCount(), 3);
            QTreeWidgetItem* b = RowOf(tree, "Main/b");
            QVERIFY(b);
            // The combo merges the two spellings, but the row keeps its own.
            QCOMPARE(b->text(0), QString("WS1"));
            QCOMPARE(b->text(1), QString("Main"));
            QCOMPARE(b->text(3), QString("/w/b"));
            QCOMPARE(b->text(4), QString("No"));
            // Branch 9 cannot be resolved, so the row says so instead of being left out. It can be
            // deleted but not edited.
            QCOMPARE(RowOf(tree, "Main/d")->text(1), QString("unknown"));
            QVERIFY(!d.m_buttonEdit->isEnabled() && !d.m_buttonDelete->isEnabled());
            SelectOnly(tree, b);
            QVERIFY(d.m_buttonEdit->isEnabled() && d.m_buttonDelete->isEnabled());
            SelectOnly(tree, RowOf(tree, "Main/d"));
            QVERIFY(!d.m_buttonEdit->isEnabled() && d.m_buttonDelete->isEnabled());
            // Adds to the selection instead of replacing it: with two rows selected, one of them
            // of an unknown branch, Edit stays off while Delete stays on.
            RowOf(tree, "Main/a")->setSelected(true);
            QVERIFY(!d.m_buttonEdit->isEnabled() && d.m_buttonDelete->isEnabled());
            // Item 1 is "other", so only Main/c is left; item 0 further down is "<All>" and brings
            // back all four rows.
            d.slotactionMachineNameChanged(1);
            QCOMPARE(tree->topLevelItemCount(), 1);
            SelectOnly(tree, RowOf(tree, "Main/c"));
            QVERIFY(!d.m_buttonEdit->isEnabled() && d.m_buttonDelete->isEnabled());
            d.slotactionClickedEdit();  // another computer's row: nothing opens
            d.slotactionMachineNameChanged(0);
            QCOMPARE(tree->topLevelItemCount(), 4);
            d.slotSearchTextEntered("/w/c");
            // The search hides rows but does not remove them, so topLevelItemCount would still
            // give 4; only Main/c has the directory searched for.
            int shown = 0;
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                shown += tree->topLevelItem(i)->isHidden() ? 0 : 1;
            QCOMPARE(shown, 1);
            // The repository is compared without regard to case, and only this computer's mappings
            // count: Main/c is in the tree, yet it does not exist for ws1.
            QVERIFY(d.DoesWorkingDirectoryExist("main/A", 0));
            QVERIFY(!d.DoesWorkingDirectoryExist("Main/c", 0));
            checked = true;
            // TMOX_SCREENSHOT_DIR set: the dialog's picture is kept there.
            if (!qEnvironmentVariableIsEmpty("TMOX_SCREENSHOT_DIR")) {
                // An empty search shows the hidden rows again, so that the picture holds the whole
                // list.
                d.slotSearchTextEntered(QString());
                d.grab().save(qEnvironmentVariable("TMOX_SCREENSHOT_DIR") + "/working-directories.png");
            }
            d.accept();
        })});
        // The empty list also proves that the click on Edit for the other computer's row gave no
        // message.
        QCOMPARE(driver.Run([&]() { dialog.exec(); }), QStringList());
        QVERIFY(checked);
        // Filtering, searching and a refused edit do not count as changes.
        QVERIFY(!dialog.WasChanged());
    }

    // Without a name of this computer: "<All>" is chosen and Add does nothing.
    void withoutThisComputer() {
        CMOXClientDoc doc;
        doc.Comms()->SetClientDescription("");
        bool picked = false;
        // The picker is static and so shared by all these dialogs. This one only notes that it was
        // asked, which shows whether Add went ahead.
        CEditWorkingDirectoriesDlg::SetBranchRepoPicker(
            [&](QWidget*, CMOXClientDoc*, auto&) { return picked = true; });
        CEditWorkingDirectoriesDlg dialog(nullptr, &doc, Mappings({{"Main/a", 0, "box", "/w/a", true}}),
                                          Branches());
        Driver driver({On<CEditWorkingDirectoriesDlg>([&](CEditWorkingDirectoriesDlg& d) {
            QCOMPARE(d.m_comboMachine->count(), 2);
            QCOMPARE(d.m_comboMachine->currentIndex(), 0);
            d.slotactionClickedAdd();
            d.accept();
        })});
        driver.Run([&]() { dialog.exec(); });
        // The picker refers to the local variable picked, so it must be taken out before this
        // function ends, or a later dialog could call into a dead frame.
        CEditWorkingDirectoriesDlg::SetBranchRepoPicker(nullptr);
        QVERIFY(!picked);
        // Without a list of mappings exec gives 0 at once; no Driver is running that could close a
        // dialog.
        CEditWorkingDirectoriesDlg missing(nullptr, &doc, nullptr, Branches());
        QCOMPARE(missing.exec(), 0);
    }

    // A mapping that cannot be set here never shows the dialog.
    void addEditShowsOnlyForASettableMapping() {
        CMOXClientDoc doc;
        std::unique_ptr<CMOXBranchList> branches(Branches());
        // Left empty, so that no row can be refused as a duplicate of an existing mapping.
        std::unique_ptr<CMOXWorkingDirList> mappings(Mappings({}));
        // Each row spoils one condition of a mapping that could be set. Branch 7, for instance,
        // exists but belongs to Main, so it does not fit Other/a.
        const struct {
            const char* name;
            CMOXWorkingDirListObj mapping;
            bool withDoc;
        } rows[] = {
            {"no branch id", {"Main/a", 0xFFFFFFFFu, "ws1", "", true}, true},
            {"branch not listed", {"Main/a", 8, "ws1", "", true}, true},
            {"branch of another mainline", {"Other/a", 7, "ws1", "", true}, true},
            {"no repository", {"", 0, "ws1", "", true}, true},
            {"no computer", {"Main/a", 0, "", "", true}, true},
            {"no document", {"Main/a", 0, "ws1", "", true}, false},
        };
        for (const auto& row : rows) {
            CMOXWorkingDirListObj mapping(row.mapping);
            CAddEditWorkingDirectoryDlg dialog(nullptr, row.withDoc ? &doc : nullptr,
                                               CAddEditWorkingDirectoryDlg::kAdd, mapping, *mappings,
                                               *branches);
            bool shown = false;
            // This step is expected to stay unused. It rejects the dialog if it does appear, so
            // that a failure ends the test instead of leaving it in exec.
            Driver driver({On<CAddEditWorkingDirectoryDlg>([&](CAddEditWorkingDirectoryDlg& d) {
                shown = true;
                d.reject();
            })});
            int result = -1;
            driver.Run([&]() { result = dialog.exec(); });
            QCOMPARE(result, 0);
            QVERIFY2(!shown, row.name);
        }
    }

    // OK follows the folder field; an empty field is refused with the
    // dialog kept open; a second mapping of the branch and repository on
    // this computer is refused before any request.
    void addEditChecksBeforeSending() {
        CMOXClientDoc doc;
        std::unique_ptr<CMOXBranchList> branches(Branches());
        // The existing mapping says WS1 and the new one ws1: the two must be taken for the same
        // computer for the duplicate to be found.
        std::unique_ptr<CMOXWorkingDirList> mappings(Mappings({{"Main/a", 7, "WS1", "/w/a", true}}));
        CMOXWorkingDirListObj mapping("Main/a", 7, "ws1", "", true);
        CAddEditWorkingDirectoryDlg dialog(nullptr, &doc, CAddEditWorkingDirectoryDlg::kAdd, mapping,
                                           *mappings, *branches);
        QCOMPARE(dialog.windowTitle(), QString("Add Working Directory"));
        QCOMPARE(dialog.m_peditBranch->text(), QString("Dev"));
        QVERIFY(dialog.m_peditBranch->isReadOnly() && dialog.m_peditRepo->isReadOnly());
        QVERIFY(dialog.m_checkRecursive->isChecked());
        QVERIFY(!dialog.m_pbuttonOK->isEnabled());
        bool stayedOpen = false;
        Driver driver({On<CAddEditWorkingDirectoryDlg>([&](CAddEditWorkingDirectoryDlg& d) {
                           d.m_peditWorkingDir->setText("x");
                           QVERIFY(d.m_pbuttonOK->isEnabled());
                           d.m_peditWorkingDir->clear();
                           QVERIFY(!d.m_pbuttonOK->isEnabled());
                           // OK is disabled by now, so accept is called directly: it has to check
                           // for the empty field itself and not rely on the button.
                           d.accept();
                       }),
                       tmoxqtest::Answer("OK"),
                       On<CAddEditWorkingDirectoryDlg>([&](CAddEditWorkingDirectoryDlg& d) {
                           stayedOpen = d.isVisible();
                           // The folder differs from the existing /w/a, yet the mapping is
                           // refused: branch, repository and computer decide, not the folder.
                           d.m_peditWorkingDir->setText("/w/new");
                           d.accept();
                       })});
        int result = -1;
        const QStringList messages = driver.Run([&]() { result = dialog.exec(); });
        QVERIFY(stayedOpen);
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(messages,
                 (QStringList{"Please specify a working directory.",
                              "A working directory already exists for this branch and repository.\nEither "
                              "edit the existing working directory entry or delete it and then add it "
                              "again."}));
    }
};

// Qt Test runs the slots in the order of their declaration within one process, so static state
// such as the picker carries over unless a test resets it.
TMOX_QTEST_CLASS(CEditWorkingDirectoriesDlgTest)
#include "CEditWorkingDirectoriesDlg_test.moc"
