// The branch comparison results window: the command enabling for one and
// for several selected rows as a table (states, removed and restricted
// sides, frozen and snapshot branches, related and unrelated branches, the
// side the user works in; rights from a logged-in main window against the
// devserver), the selection mirrored into the other tree, the status
// counters and the six show check boxes, the report's path padding, the
// per-server default view string and the saved layout of versions 0 to 2;
// the branch list asked for the compared repository to relate the branches;
// Merge into the user's own check-out, History of a moved repository under
// its row's name, Remove listing a record two moved rows reach once.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/branchdiff/CMOXBranchDiffResultsDlg.h"
#include "gui/branchdiff/CMOXBranchDiffTreeModel.h"
#include "gui/branchdiff/CMOXBranchDiffTreeSortFilterModel.h"
#include "gui/branchdiff/CMOXBranchDiffTreeView.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfiguration.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/operations/CMOXRemoveFilesReposDlg.h"
#include "gui/operations/CMOXRenameDlg.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "support/qt/MainWindowTest.h"
#include "protocol/CMOXRequestGetBranchDiff.h"
#include "protocol/CMOXRequestGetBranchProperties.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchDiffResultsObj.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/qt/CommandTables.h"
#include "support/qt/QtTestMain.h"

namespace {

using Row = CMOXBranchDiffResultsObj;
using Window = CMOXBranchDiffResultsDlg;
constexpr uint32_t kRemoved = CMOXFileListObj::kFlagRemoved;

// Returns a new record that the callers hand to a row through SetItem1 or SetItem2. Path and name
// are separate: the path is the repository, the name the last part alone.
CMOXFileListObj* Record(const char* path, const char* name, uint32_t flags) {
    auto* record = new CMOXFileListObj();
    record->m_repositoryPath = path;
    record->m_name = name;
    record->m_flags = flags;
    record->m_version = "1";
    record->m_fileType = 5;
    return record;
}

// 0 absent, 1 present, 2 removed.
CMOXFileListObj* Side(int kind, const char* name) {
    // Kind 0 gives a null record, which is how a row says that a branch lacks the file. Kind 2
    // still gives a record, only with the removed flag, so "removed" and "absent" are different
    // cases for the window.
    return kind == 0 ? nullptr : Record("Demo/src", name, kind == 2 ? kRemoved : 0);
}

// Builds a row for Demo/src that is present in both branches. The extra flags go to side 1 alone,
// which lets a test remove or exclude the repository in branch 1 while branch 2 keeps it.
Row* RepositoryRow(uint32_t state, uint32_t flags1) {
    auto* row = new Row();
    row->m_state = Row::kStateRepository | state;
    row->m_name1 = row->m_name2 = "Demo/src";
    row->SetItem1(Record("Demo/src", "src", CMOXFileListObj::kFlagRepository | flags1));
    row->SetItem2(Record("Demo/src", "src", CMOXFileListObj::kFlagRepository));
    return row;
}

// An absent side gets an empty name as well as a null record. A removed side keeps its name:
// FileRow("gone.c", state, 2, 0) has name 1 "gone.c" and an empty name 2.
Row* FileRow(const char* name, uint32_t state, int one, int two) {
    auto* row = new Row();
    row->m_state = state;
    row->m_name1 = one ? name : "";
    row->m_name2 = two ? name : "";
    row->SetItem1(Side(one, name));
    row->SetItem2(Side(two, name));
    return row;
}

// The relation of two branches follows from the numbers given here. Demo has id 0 and the parent
// 0xFFFFFFFF; Dev has id 500, and with parent 0 it is Demo's child. A parent of 777 fits neither
// branch, so the two count as unrelated.
CMOXBranch* Branch(const char* name, uint32_t id, uint32_t parent, uint32_t flags = 0, int16_t type = 0) {
    auto* b = new CMOXBranch();
    b->m_name = name;
    b->SetDBRecordID(id);
    b->m_parentBranchID = parent;
    b->m_rootRepositoryPath = "Demo";
    b->m_flags = flags;
    b->m_type = type;
    return b;
}

// Finds the row by its address, not its name, so rows with equal texts are not confused. The
// search goes depth first through column 0, and an invalid index means that the model does not
// show the row, for example because a show option filters it out.
QModelIndex FindRow(const QAbstractItemModel& model, const Row* row, const QModelIndex& parent = QModelIndex()) {
    for (int i = 0; i < model.rowCount(parent); ++i) {
        const QModelIndex at = model.index(i, 0, parent);
        const CMOXBranchDiffTreeModelItem* item = CMOXBranchDiffTreeModel::ItemOf(at);
        if (item && item->GetRow() == row) return at;
        const QModelIndex below = FindRow(model, row, at);
        if (below.isValid()) return below;
    }
    return QModelIndex();
}

// Flattens the tree into the texts of column 0, each parent before its children. Given a side's
// proxy model it lists the rows that pass the filter, whether or not the view has them expanded.
QStringList Rows(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex()) {
    QStringList out;
    for (int i = 0; i < model.rowCount(parent); ++i) {
        const QModelIndex at = model.index(i, 0, parent);
        out << at.data().toString();
        out += Rows(model, at);
    }
    return out;
}

// The fourteen commands the enabling decides, by the names the table uses.
QString Enabled(const Window& w) {
    // The order of this table is the order of the words in the result. An expected string in
    // enabling_data must list its commands in the same order, or the comparison fails even when
    // the right buttons are on.
    const std::pair<const char*, QPushButton*> buttons[] = {
        {"Differences", w.m_buttonDifferences}, {"Report", w.m_buttonDiffReport}, {"View", w.m_buttonView},
        {"History", w.m_buttonHistory},         {"Info", w.m_buttonProperties},   {"Merge1", w.m_buttonMergeTo1},
        {"Merge2", w.m_buttonMergeTo2},         {"Copy1", w.m_buttonCopyTo1},     {"Copy2", w.m_buttonCopyTo2},
        {"Rename", w.m_buttonRename},           {"Remove", w.m_buttonRemove},     {"Restore", w.m_buttonRestore},
        {"Rebase", w.m_buttonRebase},           {"Promote", w.m_buttonPromote}};
    QStringList on;
    for (const auto& b : buttons)
        if (b.second->isEnabled()) on << QString::fromLatin1(b.first);
    return on.join(QLatin1Char(' '));
}

// The actions follow their buttons.
bool ActionsFollowButtons(const Window& w) {
    // Compares six buttons with their menu actions. The two are separate objects, so a change to
    // the enabling has to reach both.
    const CMOXActions& a = *w.GetActions();
    const std::pair<QPushButton*, QAction*> pairs[] = {
        {w.m_buttonDifferences, a.actionBranchDiffDifferences}, {w.m_buttonDiffReport, a.actionBranchDiffDiffReport},
        {w.m_buttonCopyTo1, a.actionBranchDiffCopyTo1},         {w.m_buttonCopyTo2, a.actionBranchDiffCopyTo2},
        {w.m_buttonRestore, a.actionBranchDiffRestore},         {w.m_buttonPromote, a.actionBranchDiffPromote}};
    for (const auto& p : pairs)
        if (p.first->isEnabled() != p.second->isEnabled()) return false;
    return true;
}

// One repository and eight files. The moved state gets three files, so its counter cannot be
// confused with the others that show 1. Seven files are shown, as gone.c is neither counted nor
// listed; the Ctrl+A test relies on that seven.
CMOXBranchDiffResultsList* CountsList() {
    auto* list = new CMOXBranchDiffResultsList();
    list->AddMOXBranchDiffResultsObjToList(RepositoryRow(0, 0));
    list->AddMOXBranchDiffResultsObjToList(FileRow("same.c", 0, 1, 1));
    list->AddMOXBranchDiffResultsObjToList(FileRow("changed.c", Row::kStateChanged, 1, 1));
    list->AddMOXBranchDiffResultsObjToList(FileRow("missing.c", Row::kStateMissing, 1, 0));
    list->AddMOXBranchDiffResultsObjToList(FileRow("renamed.c", Row::kStateRenamed, 1, 1));
    for (const char* name : {"m1.c", "m2.c", "m3.c"})
        list->AddMOXBranchDiffResultsObjToList(FileRow(name, Row::kStateMoved, 1, 1));
    // Removed in one branch and absent in the other: not counted.
    list->AddMOXBranchDiffResultsObjToList(FileRow("gone.c", Row::kStateMissing, 2, 0));
    return list;
}

// Selects the rows in the tree of that side, which the user then works in.
bool SelectRows(Window& w, int side, std::initializer_list<const Row*> rows) {
    // Replaces the selection in one tree and reports whether the window now takes that side as the
    // one in use. The focus is not set here: the selection alone has to decide the side, and the
    // commands then act on it.
    CMOXBranchDiffTreeView* tree =
        side == 2 ? w.m_pBranchDiffTreeViewBranch2 : w.m_pBranchDiffTreeViewBranch1;
    tree->expandAll();
    tree->selectionModel()->clearSelection();
    // Rows are added to the selection one at a time, so clearing it first matters: a row left from
    // before would change which commands are on.
    for (const Row* row : rows) {
        const QModelIndex at = FindRow(*tree->model(), row);
        if (!at.isValid()) return false;
        tree->selectionModel()->select(at, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    return w.GetFocusedSide() == side;
}

// A window without a main window over the rows (branch 1 kept beside it).
struct Offline {
    // Members are made in the order they are declared, and the window's initializer already reads
    // the first branch, so "one" has to stay above "window". The reverse order on destruction lets
    // the window go before the branch it points to.
    explicit Offline(CMOXBranchDiffResultsList* rows)
        : one(Branch("Demo", 0, 0xFFFFFFFFu)),
          window(new Window(nullptr, one.get(), Branch("Dev", 500, 0), CZQString("Demo/src"), true, rows, nullptr)) {}
    Window* operator->() const { return window.get(); }
    Window* get() const { return window.get(); }
    std::unique_ptr<CMOXBranch> one;
    std::unique_ptr<Window> window;
};

}  // namespace

// The tests share one main window that is logged in to one development server, and a record of the
// requests that server gets. Each test builds its own result rows in memory and opens a results
// window over them, so the comparison itself needs no server. Tests of commands and rights pass
// the main window; those about layout, sorting and counters pass none. Dialogs that a command
// opens are worked by a driver while the click is still running.
class CMOXBranchDiffResultsDlgTest : public QObject {
    Q_OBJECT

private slots:
    // renamed.c must exist on the server because the rename test really renames it; the other rows
    // of the tests are made in memory. The record's own arguments are added so that requests can
    // be counted and read back later.
    void initTestCase() {
        std::vector<std::string> args{"--line", "repo Demo/src", "--line", "file Demo/src/renamed.c text 1 0 one"};
        for (const std::string& a : m_record.ServerArgs()) args.push_back(a);
        QVERIFY2(mainwintest::StartServer(m_server, args), m_server.error().c_str());
        mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        m_window = std::make_unique<CMOXDocWindow>();
        // Stands ready to answer a modal dialog during the login, which would otherwise block this
        // function; it has to live until InitAfterShow returns.
        mainwintest::ModalAnswerer login;
        QVERIFY(m_window->InitAfterShow());
        QVERIFY(m_window->IsLoggedIn());
    }
    // Closes the main window while its server is still running.
    void cleanupTestCase() { m_window.reset(); }

    // "one" and "two" give the kind of each side of a.txt as Side() takes them. A stateB of -1
    // leaves b.txt out. "select" names rows by letter: r for the repository, a and b for the
    // files. "branches" is a word that the test turns into flags, types or a parent id.
    void enabling_data() {
        QTest::addColumn<int>("stateA");
        QTest::addColumn<int>("oneA");
        QTest::addColumn<int>("twoA");
        QTest::addColumn<int>("stateB");
        QTest::addColumn<bool>("parentRemoved");
        QTest::addColumn<QString>("select");
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("branches");
        QTest::addColumn<QString>("expected");
        const int C = Row::kStateChanged, M = Row::kStateMissing, R = Row::kStateRenamed;
        const int X2 = Row::kStateNoText2;
        QTest::newRow("nothing selected") << 0 << 1 << 1 << -1 << false << "" << 1 << "" << "";
        QTest::newRow("identical file") << 0 << 1 << 1 << -1 << false << "a" << 1 << ""
                                        << "Report View History Info";
        // A frozen branch 1 turns off what would write to it, here Merge1, Copy1 and Promote. The
        // commands towards branch 2 stay on.
        QTest::newRow("changed, branch 1 frozen")
            << C << 1 << 1 << -1 << false << "a" << 1 << "frozen1"
            << "Differences Report View History Info Merge2 Copy2 Rebase";
        QTest::newRow("missing in 2, tree 1") << M << 1 << 0 << -1 << false << "a" << 1 << ""
                                              << "Report View History Info Copy2 Remove Rebase";
        // The same row as above, used from tree 2, where the file has no record: View, History,
        // Info and Remove have nothing to act on, while Copy2 and Rebase still bring the file over
        // from branch 1.
        QTest::newRow("missing in 2, tree 2") << M << 1 << 0 << -1 << false << "a" << 2 << ""
                                              << "Report Copy2 Rebase";
        // Branch 1 has only a removed record, so Copy2 is off and Restore is on. The next row
        // removes the parent repository too, and Restore alone goes off.
        QTest::newRow("removed in 1, parent present")
            << C << 2 << 1 << -1 << false << "a" << 1 << ""
            << "Differences Report View History Info Merge1 Merge2 Copy1 Restore Rebase Promote";
        QTest::newRow("removed in 1, parent removed")
            << C << 2 << 1 << -1 << true << "a" << 1 << ""
            << "Differences Report View History Info Merge1 Merge2 Copy1 Rebase Promote";
        // Without the right to the text in branch 2, the report, both copies, Rebase and Promote
        // go off. From tree 2, in the next row, History and Info go as well.
        QTest::newRow("restricted in 2, tree 1") << (C | X2) << 1 << 1 << -1 << false << "a" << 1 << ""
                                                 << "Differences View History Info Merge1 Merge2";
        QTest::newRow("restricted in 2, tree 2") << (C | X2) << 1 << 1 << -1 << false << "a" << 2 << ""
                                                 << "Differences View Merge1 Merge2";
        // Rebase and Promote need related branches; merging and copying do not.
        QTest::newRow("unrelated branches") << C << 1 << 1 << -1 << false << "a" << 1 << "unrelated"
                                            << "Differences Report View History Info Merge1 Merge2 Copy1 Copy2";
        // A renamed file with equal contents offers Rename but neither Differences nor the merges,
        // since those go with the changed state.
        QTest::newRow("renamed, tree 2") << R << 1 << 1 << -1 << false << "a" << 2 << ""
                                         << "Report View History Info Rename Rebase Promote";
        // The mirror of the frozen case: what writes to branch 2, here Merge2, Copy2 and Rebase,
        // is off.
        QTest::newRow("snapshot branch 2") << C << 1 << 1 << -1 << false << "a" << 2 << "snapshot2"
                                           << "Differences Report View History Info Merge1 Copy1 Promote";
        QTest::newRow("excluded repository") << 0 << 1 << 1 << -1 << false << "r" << 1 << "excluded"
                                             << "Report History";
        // With several rows selected, one that cannot take part turns a command off for all: the
        // changed file would allow merging alone, but the identical one beside it leaves just the
        // report.
        QTest::newRow("two files, one identical") << C << 1 << 1 << 0 << false << "ab" << 1 << "" << "Report";
        QTest::newRow("a repository and a file") << M << 1 << 0 << -1 << false << "ra" << 1 << "" << "Report";
        QTest::newRow("two missing files") << M << 1 << 0 << M << false << "ab" << 1 << ""
                                           << "Report Copy2 Remove Rebase";
        // Copy2 writes to the other branch and stays on, while Remove would change the snapshot
        // itself. Rebase goes off too, unlike with a frozen branch 1.
        QTest::newRow("two missing files, snapshot tree") << M << 1 << 0 << M << false << "ab" << 1 << "snapshot1"
                                                          << "Report Copy2";
    }
    void enabling() {
        QFETCH(int, stateA);
        QFETCH(int, oneA);
        QFETCH(int, twoA);
        QFETCH(int, stateB);
        QFETCH(bool, parentRemoved);
        QFETCH(QString, select);
        QFETCH(int, side);
        QFETCH(QString, branches);
        QFETCH(QString, expected);
        auto* list = new CMOXBranchDiffResultsList();
        const bool excluded = branches == QLatin1String("excluded");
        // An excluded repository is marked twice, in the row's state and in the flags of its
        // record in branch 1.
        Row* repo = RepositoryRow(excluded ? Row::kStateExcluded : 0,
                                  (parentRemoved ? kRemoved : 0) | (excluded ? CMOXFileListObj::kFlagExcluded : 0));
        Row* a = FileRow("a.txt", static_cast<uint32_t>(stateA), oneA, twoA);
        // b.txt is present in branch 1 in every case; in branch 2 it is absent when its state is
        // exactly the missing one.
        Row* b = stateB >= 0 ? FileRow("b.txt", static_cast<uint32_t>(stateB), 1, stateB == Row::kStateMissing ? 0 : 1)
                             : nullptr;
        list->AddMOXBranchDiffResultsObjToList(repo);
        list->AddMOXBranchDiffResultsObjToList(a);
        if (b) list->AddMOXBranchDiffResultsObjToList(b);
        // Branch 1 stays with the test and is declared before the window, so it is destroyed after
        // it. The window only gets a plain pointer to it.
        std::unique_ptr<CMOXBranch> one(Branch("Demo", 0, 0xFFFFFFFFu, branches == "frozen1" ? CMOXBranch::kFlagFrozen : 0,
                                               branches == "snapshot1" ? 2 : 0));
        CMOXBranch* two = Branch("Dev", 500, branches == "unrelated" ? 777 : 0, 0, branches == "snapshot2" ? 2 : 0);
        Window w(m_window.get(), one.get(), two, CZQString("Demo/src"), true, list, nullptr);
        // Checks the setup before the buttons: Dev's parent 0 is Demo's id, so Demo is the
        // ancestor, while parent 777 leads nowhere.
        QCOMPARE(w.IsBranch1AncestorOf2(), branches != "unrelated");
        CMOXBranchDiffTreeView* tree =
        side == 2 ? w.m_pBranchDiffTreeViewBranch2 : w.m_pBranchDiffTreeViewBranch1;
        QAbstractItemModel* model = tree->model();
        w.m_pBranchDiffTreeViewBranch1->expandAll();
        for (const QChar c : select) {
            const Row* row = c == 'r' ? repo : c == 'a' ? a : b;
            const QModelIndex at = FindRow(*model, row);
            QVERIFY(at.isValid());
            // Select without Clear adds to the selection, so "ab" ends with both files selected.
            tree->selectionModel()->select(at, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        // With nothing selected no side has been chosen, so there is none to compare.
        if (!select.isEmpty()) QCOMPARE(w.GetFocusedSide(), side);
        QCOMPARE(Enabled(w), expected);
        QVERIFY(ActionsFollowButtons(w));
        // The other tree holds the same selection.
        QCOMPARE(w.m_pBranchDiffTreeViewBranch1->selectionModel()->selectedRows().size(), select.size());
        // Even a file that branch 2 lacks has a row in tree 2, so the numbers agree in both trees
        // for every case.
        QCOMPARE(w.m_pBranchDiffTreeViewBranch2->selectionModel()->selectedRows().size(), select.size());
    }

    // Promote and Rebase read their arrows from the relation.
    void relationLabels_data() {
        QTest::addColumn<bool>("secondIsChild");
        QTest::addColumn<QString>("promote");
        QTest::addColumn<QString>("rebase");
        QTest::newRow("branch 2 is branch 1's child") << true << "<< Pro&mote" << "Re&base >>";
        QTest::newRow("branch 1 is branch 2's child") << false << "Pro&mote >>" << "<< Re&base";
    }
    void relationLabels() {
        QFETCH(bool, secondIsChild);
        QFETCH(QString, promote);
        QFETCH(QString, rebase);
        // The same two branches are passed in either order. The arrows have to follow parent and
        // child, not first and second: with Dev as branch 1, Promote points right towards Demo.
        std::unique_ptr<CMOXBranch> one(secondIsChild ? Branch("Demo", 0, 0xFFFFFFFFu) : Branch("Dev", 500, 0));
        CMOXBranch* two = secondIsChild ? Branch("Dev", 500, 0) : Branch("Demo", 0, 0xFFFFFFFFu);
        // There is no main window here, so the relation has to come from the ids the branches
        // carry themselves.
        Window w(nullptr, one.get(), two, CZQString("Demo/src"), true, new CMOXBranchDiffResultsList(), nullptr);
        QCOMPARE(w.m_buttonPromote->text(), promote);
        QCOMPARE(w.m_buttonRebase->text(), rebase);
        QCOMPARE(w.GetActions()->actionBranchDiffPromote->text(), promote);
        QVERIFY(w.IsDirectParent());
    }

    // Branches neither of which is the other's parent: their ancestry comes
    // from the branch list of the compared repository.
    void relationAsksForTheComparedRepository_data() {
        QTest::addColumn<QString>("repository");
        QTest::newRow("a sub-repository") << "Demo/src";
        QTest::newRow("the mainline") << "Demo";
    }
    void relationAsksForTheComparedRepository() {
        QFETCH(QString, repository);
        // The record covers the whole run, the login and earlier tests included, so the test
        // counts from here instead of from zero.
        const size_t before = m_record.Count(CMOXRequestGetBranchList::kType);
        std::unique_ptr<CMOXBranch> one(Branch("Demo", 0, 0xFFFFFFFFu));
        // Parent 777 is neither branch, so the two objects alone do not settle the ancestry and
        // the window has to ask for the list.
        CMOXBranch* two = Branch("Dev", 500, 777);
        Window w(m_window.get(), one.get(), two, CZQStringFromQString(repository), true,
                 new CMOXBranchDiffResultsList(), nullptr);
        QVERIFY(!w.IsBranch1AncestorOf2());
        const std::vector<std::string> sent = m_record.All(CMOXRequestGetBranchList::kType);
        // Exactly one request, even though the relation has been asked for by now: the window must
        // not ask again for an answer it has.
        QCOMPARE(sent.size(), before + 1);
        CMOXRequestGetBranchList asked;
        // The record keeps requests as hex text; reading one back into its type lets its fields be
        // checked one by one.
        QVERIFY(tmoxtest::RequestRecord::ReadHex(sent.back(), asked));
        QCOMPARE(ToQString(asked.m_repository), repository);
        QVERIFY(asked.m_branch.IsEmpty() && asked.m_fileName.IsEmpty());
    }

    // Merge into a copy the user checked out: its working folder is used
    // when the check-out is the logged-in user's, whatever the case of the
    // name.
    void mergeUsesTheUsersCheckout_data() {
        QTest::addColumn<QString>("checkedOutBy");
        QTest::addColumn<bool>("local");
        QTest::newRow("the user, as logged in") << "demo" << true;
        QTest::newRow("the user, another case") << "DEMO" << true;
        QTest::newRow("another user") << "carl" << false;
    }
    void mergeUsesTheUsersCheckout() {
        QFETCH(QString, checkedOutBy);
        QFETCH(bool, local);
        auto* list = new CMOXBranchDiffResultsList();
        list->AddMOXBranchDiffResultsObjToList(RepositoryRow(0, 0));
        Row* a = FileRow("a.txt", Row::kStateChanged, 1, 1);
        // The merge goes into branch 2, so it is side 2's record that carries the check-out. It
        // takes the place of the plain record that FileRow made.
        CMOXFileListObj* target = Record("Demo/src", "a.txt", CMOXFileListObj::kFlagCheckedOut);
        target->m_checkedOutBy = CZQStringFromQString(checkedOutBy);
        target->SetCheckoutWorkDir("/work/dev");
        a->SetItem2(target);
        list->AddMOXBranchDiffResultsObjToList(a);
        std::unique_ptr<CMOXBranch> one(Branch("Demo", 0, 0xFFFFFFFFu));
        Window w(m_window.get(), one.get(), Branch("Dev", 500, 0), CZQString("Demo/src"), true, list,
                 nullptr);
        QVERIFY(SelectRows(w, 1, {a}));
        QVERIFY(w.m_buttonMergeTo2->isEnabled());
        // A text that no row expects. If the dialog never opened, an empty starting value would
        // look like the right answer for another user's check-out.
        QString workingFile = "<no dialog>";
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXAdvancedDiffDlg>([&](CMOXAdvancedDiffDlg& d) {
            workingFile = ToQString(d.WorkingFilePath());
            // Rejecting leaves the dialog without merging, since the path it was opened with is
            // all the test needs.
            d.reject();
        })});
        driver.Run([&] { w.m_buttonMergeTo2->click(); });
        QVERIFY(driver.Done());
        // The path is the check-out's working folder plus the file name. For another user's
        // check-out the dialog opens with no working file.
        QCOMPARE(workingFile, local ? QStringLiteral("/work/dev/a.txt") : QString());
    }

    // A moved repository's name in a branch is the row's, even where it
    // differs from the record's path in case alone.
    void movedRepositoryTakesTheRowsName_data() {
        QTest::addColumn<QString>("name2");
        QTest::newRow("another case") << "Demo/Src";
        QTest::newRow("another name") << "Demo/lib";
        QTest::newRow("the same") << "Demo/src";
    }
    void movedRepositoryTakesTheRowsName() {
        QFETCH(QString, name2);
        auto* list = new CMOXBranchDiffResultsList();
        Row* repo = RepositoryRow(Row::kStateMoved, 0);
        // Only the row's name changes; the record of side 2 still says Demo/src. History must
        // therefore show Demo/Src or Demo/lib from the row, which tells the two sources apart.
        repo->m_name2 = CZQStringFromQString(name2);
        list->AddMOXBranchDiffResultsObjToList(repo);
        std::unique_ptr<CMOXBranch> one(Branch("Demo", 0, 0xFFFFFFFFu));
        Window w(m_window.get(), one.get(), Branch("Dev", 500, 0), CZQString("Demo"), true, list, nullptr);
        // Side 2 is the one with the changed name, so the command has to be started from tree 2.
        QVERIFY(SelectRows(w, 2, {repo}));
        QVERIFY(w.m_buttonHistory->isEnabled());
        QString shown = "<no dialog>";
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXHistoryDlg>([&](CMOXHistoryDlg& d) {
            shown = ToQString(d.GetCurrentShownFile());
            d.reject();
        })});
        driver.Run([&] { w.m_buttonHistory->click(); });
        QVERIFY(driver.Done());
        QCOMPARE(shown, name2);
    }

    // Rename into a pending changelist: the comparison asks the server
    // again only when the changelists were shown after the rename (where
    // the user may have committed it); otherwise the row is marked pending.
    void renameIntoAChangelistRefreshesWhenShown_data() {
        QTest::addColumn<bool>("repository");
        QTest::addColumn<bool>("showChangelists");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("file, changelists shown") << false << true << 1;
        QTest::newRow("file, not shown") << false << false << 0;
        QTest::newRow("repository, changelists shown") << true << true << 1;
        QTest::newRow("repository, not shown") << true << false << 0;
    }
    void renameIntoAChangelistRefreshesWhenShown() {
        QFETCH(bool, repository);
        QFETCH(bool, showChangelists);
        QFETCH(int, refreshes);
        uint32_t id = 0xFFFFFFFFu;
        // Makes a real changelist on the server and gets its id back in "id". Each of the four
        // rows makes another one with the name "work", so the name alone would not tell them
        // apart.
        QCOMPARE(int(m_window->Comms()->NewChangelist("Demo", "work", id, "Demo")), 0);
        auto* list = new CMOXBranchDiffResultsList();
        Row* repo = RepositoryRow(Row::kStateRenamed, 0);
        // The record in branch 2 gets another name, lib here and new.c for the file below, so that
        // the two sides really differ by a rename.
        repo->SetItem2(Record("Demo/src", "lib", CMOXFileListObj::kFlagRepository));
        list->AddMOXBranchDiffResultsObjToList(repo);
        Row* file = FileRow("renamed.c", Row::kStateRenamed, 1, 1);
        file->SetItem2(Record("Demo/src", "new.c", 0));
        list->AddMOXBranchDiffResultsObjToList(file);
        std::unique_ptr<CMOXBranch> one(Branch("Demo", 0, 0xFFFFFFFFu));
        Window w(m_window.get(), one.get(), Branch("Dev", 500, 0), CZQString("Demo/src"), true, list, nullptr);
        Row* renamed = repository ? repo : file;
        QVERIFY(SelectRows(w, 1, {renamed}));
        QVERIFY(w.m_buttonRename->isEnabled());
        int viewed = 0;
        // Puts a counter in place of the changelists viewer, so no window opens. It refers to the
        // local "viewed", and is taken out again right after the run, before any check can leave
        // the function.
        MOXOpeners::Install<CMOXChangelistsViewer>(
            [&](CMOXClientDoc*, QWidget*, const CZQString&, uint32_t) { ++viewed; });
        const size_t before = m_record.Count(CMOXRequestGetBranchDiff::kType);
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXRenameDlg>([&](CMOXRenameDlg& d) {
            d.m_checkRenameInChangelist->setChecked(true);
            // Chosen by the id stored with the entry, because earlier rows leave changelists of
            // the same name on the server.
            d.m_comboChangelist->setCurrentIndex(d.m_comboChangelist->findData(QVariant(uint(id))));
            d.m_checkViewPending->setChecked(showChangelists);
            d.m_buttonOK->click();
        })});
        driver.Run([&] { w.m_buttonRename->click(); });
        MOXOpeners::Install<CMOXChangelistsViewer>({});
        QVERIFY(driver.Done());
        QCOMPARE(viewed, showChangelists ? 1 : 0);
        QCOMPARE(int(m_record.Count(CMOXRequestGetBranchDiff::kType) - before), refreshes);
        // Read only when no refresh took place, since after a refresh the rows given to the window
        // may have been replaced. The repository rows are checked by their request count alone.
        if (!repository && !refreshes)
            QVERIFY(renamed->GetItem1()->m_flags & CMOXFileListObj::kFlagChangePending);
    }

    // Two moved rows that reach one record list it once for removal.
    void removeListsAMovedRecordOnce() {
        auto* list = new CMOXBranchDiffResultsList();
        list->AddMOXBranchDiffResultsObjToList(RepositoryRow(0, 0));
        Row* from = FileRow("a.txt", Row::kStateMissing | Row::kStateMoved, 1, 0);
        Row* to = FileRow("b.txt", Row::kStateMissing | Row::kStateMoved, 1, 0);
        // b.txt's record now has the path and name of a.txt's, but is an object of its own. The
        // window has to compare what the records say, not their addresses, to see that they are
        // the same file.
        to->SetItem1(Record("Demo/src", "a.txt", 0));
        Row* other = FileRow("c.txt", Row::kStateMissing, 1, 0);
        list->AddMOXBranchDiffResultsObjToList(from);
        list->AddMOXBranchDiffResultsObjToList(to);
        list->AddMOXBranchDiffResultsObjToList(other);
        std::unique_ptr<CMOXBranch> one(Branch("Demo", 0, 0xFFFFFFFFu));
        Window w(m_window.get(), one.get(), Branch("Dev", 500, 0), CZQString("Demo/src"), true, list,
                 nullptr);
        QVERIFY(SelectRows(w, 1, {from, to, other}));
        QVERIFY(w.m_buttonRemove->isEnabled());
        QString items = "<no dialog>";
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXRemoveFilesReposDlg>([&](CMOXRemoveFilesReposDlg& d) {
            items = d.m_editFiles->text();
            d.reject();
        })});
        driver.Run([&] { w.m_buttonRemove->click(); });
        QVERIFY(driver.Done());
        // Three rows are selected and two names are listed: a.txt once, reached from both moved
        // rows, and c.txt.
        QCOMPARE(items.split(QStringLiteral(", ")).size(), 2);
        QVERIFY2(items.contains("a.txt") && items.contains("c.txt"), qPrintable(items));
    }

    void countersAndShowOptions() {
        Offline w(CountsList());
        QCOMPARE(w->m_labelIdentical->text(), QStringLiteral("1 identical files"));
        QCOMPARE(w->m_labelChanged->text(), QStringLiteral("1 changed files"));
        QCOMPARE(w->m_labelMissing->text(), QStringLiteral("1 missing files"));
        QCOMPARE(w->m_labelRenamed->text(), QStringLiteral("1 renamed files"));
        QCOMPARE(w->m_labelMoved->text(), QStringLiteral("3 moved files "));
        QCOMPARE(w->m_labelExcluded->text(), QStringLiteral("0 excluded files "));
        // The order of the boxes is the order GetShowOption counts in, so index i means the same
        // option in both.
        QCheckBox* boxes[] = {w->m_checkShowIdentical, w->m_checkShowChanged, w->m_checkShowMissing,
                              w->m_checkShowRenamed,   w->m_checkShowMoved,   w->m_checkShowExcluded};
        // Excluded files start hidden, the other five kinds shown.
        const bool initial[] = {true, true, true, true, true, false};
        for (int i = 0; i < 6; ++i) QCOMPARE(boxes[i]->isChecked(), initial[i]);
        w->m_pBranchDiffTreeViewBranch1->expandAll();
        const QStringList all = Rows(*w->GetSideProxy(1));
        QVERIFY2(all.contains("changed.c") && all.contains("m2.c") && !all.contains("gone.c"), qPrintable(all.join(",")));
        // Each box hides its own state in both trees, and the counters stay.
        const char* hidden[] = {"same.c", "changed.c", "missing.c", "renamed.c", "m1.c"};
        // Stops before the sixth box: Excluded is off at the start, and the list has no excluded
        // row to hide. m1.c stands for the three moved files.
        for (int i = 0; i < 5; ++i) {
            boxes[i]->click();
            QVERIFY(!w->GetShowOption(i));
            const QStringList left = Rows(*w->GetSideProxy(1));
            QVERIFY2(!left.contains(QString::fromLatin1(hidden[i])), qPrintable(left.join(",")));
            // The trees show the same rows side by side, so a filter that reached one alone would
            // put them out of step.
            QCOMPARE(Rows(*w->GetSideProxy(2)).size(), left.size());
            // The second click turns the kind on again, so each pass starts with the same rows.
            boxes[i]->click();
            QVERIFY(w->GetShowOption(i));
        }
        QCOMPARE(w->m_labelMoved->text(), QStringLiteral("3 moved files "));
    }

    // What the user does in one tree happens in the other: expansion,
    // sorting by the clicked tree's side, column sizes, moves and hidden
    // columns, scrolling; Ctrl+A selects the files, then every row.
    void treesMirrorEachOther() {
        Offline w(CountsList());
        CMOXBranchDiffTreeView* one = w->m_pBranchDiffTreeViewBranch1;
        CMOXBranchDiffTreeView* two = w->m_pBranchDiffTreeViewBranch2;
        const QModelIndex top1 = w->GetSideProxy(1)->index(0, 0), top2 = w->GetSideProxy(2)->index(0, 0);
        QVERIFY(one->isExpanded(top1) && two->isExpanded(top2));
        // Only the first repository open: nothing to collapse.
        QVERIFY(!w->m_buttonCollapseAll->isEnabled());
        two->collapse(top2);
        QVERIFY(!one->isExpanded(top1));
        QVERIFY(w->m_buttonExpandAll->isEnabled());
        two->expand(top2);
        QVERIFY(one->isExpanded(top1));
        // The trees' context menu: Expand All reaches its handler; no
        // command is left without one.
        QCOMPARE(tmoxqtest::CommandsWithoutHandler(*w->GetActions()), QStringList());
        // Collapsed again so that Expand All has something to do and is on.
        two->collapse(top2);
        QVERIFY(w->GetActions()->actionBranchDiffExpandAll->isEnabled());
        w->GetActions()->actionBranchDiffExpandAll->trigger();
        QVERIFY(one->isExpanded(top1) && two->isExpanded(top2));

        // A click on tree 2's header sorts both trees by branch 2's values.
        two->header()->sectionClicked(2);
        QCOMPARE(w->GetSortFilterModel()->m_sortSide2, true);
        QCOMPARE(one->GetSortBranch(), 2);
        QCOMPARE(Rows(*w->GetSideProxy(1)).size(), Rows(*w->GetSideProxy(2)).size());

        one->header()->resizeSection(1, 222);
        QCOMPARE(two->header()->sectionSize(1), 222);
        // moveSection takes positions on screen, not column numbers, so column 3 is first looked
        // up. The other tree then has to show that same column at position 1.
        two->header()->moveSection(two->header()->visualIndex(3), 1);
        QCOMPARE(one->header()->visualIndex(3), 1);

        QAction hide(QStringLiteral("Version"), nullptr);
        hide.setCheckable(true);
        // The action carries the column number, and its check mark means "shown": unchecked hides
        // the column, checked brings it back.
        hide.setData(2);
        hide.setChecked(false);
        w->slotHeaderActionClicked(&hide);
        QVERIFY(one->header()->isSectionHidden(2) && two->header()->isSectionHidden(2));
        hide.setChecked(true);
        w->slotHeaderActionClicked(&hide);
        QVERIFY(!one->header()->isSectionHidden(2) && !two->header()->isSectionHidden(2));
        // A column shown again gets a width of 100 in both trees, not a width of zero that would
        // keep it out of sight.
        QCOMPARE(one->header()->sectionSize(2), 100);
        QCOMPARE(two->header()->sectionSize(2), 100);

        w->resize(760, 300);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Scroll bars need a real layout, so the window is shown first. Seven columns of 300 make
        // 2100 pixels in a window 760 wide, which leaves room to scroll to 120.
        for (int c = 0; c < 7; ++c) one->header()->resizeSection(c, 300);
        QVERIFY(one->horizontalScrollBar()->maximum() > 0);
        one->horizontalScrollBar()->setValue(120);
        QCOMPARE(two->horizontalScrollBar()->value(), 120);
        two->horizontalScrollBar()->setValue(40);
        QCOMPARE(one->horizontalScrollBar()->value(), 40);

        // Ctrl+A: every file first (and everything expanded), then every row.
        one->setFocus();
        QTest::keyClick(one, Qt::Key_A, Qt::ControlModifier);
        // The files of CountsList that are shown: eight less gone.c. The second Ctrl+A adds the
        // repository row, which makes eight selected rows.
        const int files = 7;
        QCOMPARE(one->selectionModel()->selectedRows().size(), files);
        QCOMPARE(two->selectionModel()->selectedRows().size(), files);
        QVERIFY(w->AllFilesAreSelected());
        QTest::keyClick(one, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(one->selectionModel()->selectedRows().size(), files + 1);
        QCOMPARE(two->selectionModel()->selectedRows().size(), files + 1);
        w->hide();
    }

    // A click on either tree's header, as the user makes it (the header's
    // own indicator step first): both headers show the same column and
    // order, a second click on that column reverses the rows, a new column
    // starts ascending.
    void headerClicksSortAsTheyShow() {
        Offline w(CountsList());
        CMOXBranchDiffTreeView* one = w->m_pBranchDiffTreeViewBranch1;
        CMOXBranchDiffTreeView* two = w->m_pBranchDiffTreeViewBranch2;
        w->resize(900, 400);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Clicks in the middle of the column, away from the edges where a header would take the
        // press as a resize. The event goes to the viewport, the part of a header that receives
        // the mouse.
        const auto click = [](CMOXBranchDiffTreeView* tree, int column) {
            QHeaderView* header = tree->header();
            const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        };
        // Writes each header as "column,order,indicator" and wants both texts equal and starting
        // with the given column. A sort on column 0 could read "0,1,1 0,1,1"; any difference
        // between the trees breaks the match.
        const auto sorts = [&](int column) {
            QStringList both;
            for (CMOXBranchDiffTreeView* tree : {one, two}) {
                const CVRQCustSortHeaderView* h = tree->GetSortHeader();
                both << QStringLiteral("%1,%2,%3")
                            .arg(h->m_primarySortCol)
                            .arg(int(h->m_primarySortOrder))
                            .arg(int(h->sortIndicatorOrder()));
            }
            return both.join(' ') == QStringLiteral("%1 %1").arg(both.value(0)) &&
                   both.value(0).startsWith(QStringLiteral("%1,").arg(column));
        };
        const auto order = [&](const CVRQCustSortHeaderView* h) { return h->m_primarySortOrder; };
        const auto files = [&]() {
            const QAbstractItemModel& proxy = *w->GetSideProxy(1);
            // Takes the children of the repository row alone. The parent stays on top in either
            // order, so with it in the list the rows could never be an exact reverse.
            return Rows(proxy, proxy.index(0, 0));
        };
        const auto reversed = [](QStringList list) {
            std::reverse(list.begin(), list.end());
            return list;
        };
        struct Step {
            int side;
            int column;
        };
        // Tree 2 twice on one column, tree 1 on it, tree 2 on a new column.
        const Step steps[] = {{2, 0}, {2, 0}, {1, 0}, {2, 1}};
        QStringList before = files();
        int sortedColumn = one->GetSortHeader()->m_primarySortCol;
        // No side yet, so the first click is not compared with the rows from before it, which may
        // have been sorted by other values.
        int lastSide = 0;
        for (const Step& step : steps) {
            CMOXBranchDiffTreeView* tree = step.side == 1 ? one : two;
            const bool again = sortedColumn == step.column;
            // Read before the click, which changes it.
            const Qt::SortOrder was = order(tree->GetSortHeader());
            // The window sorts the shared list once per click; the tree does
            // not sort it by itself first.
            QSignalSpy sorted(w->GetSortFilterModel(), &QAbstractItemModel::layoutChanged);
            click(tree, step.column);
            QCOMPARE(sorted.count(), 1);
            QVERIFY2(sorts(step.column), qPrintable(QStringLiteral("side %1 column %2").arg(step.side).arg(step.column)));
            const Qt::SortOrder now = order(one->GetSortHeader());
            if (again) {
                QCOMPARE(int(now), int(was == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder));
                // The same column by the same side: the rows turn round.
                if (lastSide == step.side) QCOMPARE(files(), reversed(before));
            } else {
                QCOMPARE(int(now), int(Qt::AscendingOrder));
            }
            QCOMPARE(w->GetSortFilterModel()->m_sortSide2, step.side == 2);
            sortedColumn = step.column;
            lastSide = step.side;
            before = files();
        }
        w->hide();
    }

    void reportPadding_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("spaces");
        // Short paths are filled to 60 characters, so 59 get one space and the ten of "Demo/a.txt"
        // get 50. From 60 on the path goes up to the next multiple of ten, and an exact multiple
        // gets ten more: 65 gets 5, while 60 and 70 get 10. A space thus always follows the path.
        QTest::newRow("59 characters") << QString(59, 'a') << 1;
        QTest::newRow("60 characters") << QString(60, 'a') << 10;
        QTest::newRow("65 characters") << QString(65, 'a') << 5;
        QTest::newRow("70 characters") << QString(70, 'a') << 10;
        QTest::newRow("short") << QStringLiteral("Demo/a.txt") << 50;
        // The letter takes two bytes in UTF-8. Counting bytes would give 118 and a different
        // padding; the result of 1 shows that characters are counted.
        QTest::newRow("59 two-byte characters") << QString(59, QChar(0xE9)) << 1;
    }
    void reportPadding() {
        QFETCH(QString, path);
        QFETCH(int, spaces);
        const QString padded = ToQString(Window::PaddedReportPath(CZQStringFromQString(path)));
        QCOMPARE(padded, path + QString(spaces, QLatin1Char(' ')));
    }

    void viewState_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // The digits of "shows" are the options from identical to excluded, so 111110 is the
        // starting state. A width or height of -1 is this table's sign for "stays as it was".
        QTest::newRow("empty") << "" << "111110" << -1 << -1;
        QTest::newRow("every key") << "0-175;1-100;s1-0;s2-1;s3-0;s4-1;s5-0;s6-1;x-10;y-20;h-480;w-760;" << "010101"
                                   << 760 << 480;
        QTest::newRow("height 0 left alone") << "s1-1;h-0;w-770;" << "111110" << 770 << -1;
        // A key counts only with its closing semicolon: s3-0 is applied and turns the third digit
        // off, while s2-0 at the end of the text is passed over.
        QTest::newRow("a key without its end") << "s3-0;s2-0" << "110110" << -1 << -1;
        // Any value but 0 means shown, so s6-5 turns the excluded files on.
        QTest::newRow("keys in any order") << "w-780;s6-5;s1-0;" << "011111" << 780 << -1;
    }
    void viewState() {
        QFETCH(QString, text);
        QFETCH(QString, shows);
        QFETCH(int, width);
        QFETCH(int, height);
        Offline w(CountsList());
        // Taken before the settings are applied, to compare with where a size must not change.
        const QSize before = w->size();
        w->SetViewSettingsFromSaveFormat(CZQStringFromQString(text));
        QString got;
        for (int i = 0; i < 6; ++i) got += w->GetShowOption(i) ? '1' : '0';
        QCOMPARE(got, shows);
        QCOMPARE(w->width(), width < 0 ? before.width() : width);
        QCOMPARE(w->height(), height < 0 ? before.height() : height);
    }

    // Version 2 as written; versions 0 and 1 restore the boxes they hold
    // (the others keep their state); a wrong segment count or an unknown
    // version restores nothing.
    void savedLayout() {
        Offline w(CountsList());
        CMOXDialogConfiguration_Parts layout(w.get());
        const QString written = ToQString(layout.BuildCurrentConfiguration());
        const QStringList parts = written.split(QLatin1Char('|'));
        // Eleven parts: the version, three parts kept in "head" below, six boxes, and an empty
        // part after the closing bar.
        QCOMPARE(parts.size(), 11);
        QCOMPARE(parts.first(), QStringLiteral("2"));
        QCOMPARE(parts.mid(4), (QStringList{"1", "1", "1", "1", "1", "0", ""}));
        // The three parts are reused as written, so the texts below differ in nothing but the
        // version and the boxes.
        const QString head = parts.mid(1, 3).join(QLatin1Char('|')) + QLatin1Char('|');
        const auto shows = [&w] {
            QString s;
            for (int i = 0; i < 6; ++i) s += w->GetShowOption(i) ? '1' : '0';
            return s;
        };
        // Switched on first, so that a box the old layouts do not hold differs from its starting
        // state. Version 1 has five boxes: all five go off and Excluded keeps its 1, which gives
        // 000001.
        w->m_checkShowExcluded->setChecked(true);
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQStringFromQString("1|" + head + "0|0|0|0|0|")));
        QCOMPARE(shows(), QStringLiteral("000001"));
        // Version 0 has four boxes. 1, 0, 1, 0 set the first four, while Moved keeps 0 and
        // Excluded keeps 1 from before: 101001.
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQStringFromQString("0|" + head + "1|0|1|0|")));
        QCOMPARE(shows(), QStringLiteral("101001"));
        // Eight segments are not a version 2 layout; version 3 is unknown.
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQStringFromQString("2|" + head + "1|1|1|1|1|")));
        // Both calls report true although they change nothing, so a caller cannot tell from the
        // result that the boxes were restored. The unchanged 101001 shows it.
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQStringFromQString("3|" + head + "1|1|1|1|1|1|")));
        QCOMPARE(shows(), QStringLiteral("101001"));
        QVERIFY(layout.RestoreConfigurationFromRegistryString(CZQStringFromQString("2|" + head + "0|1|1|1|1|0|")));
        QCOMPARE(shows(), QStringLiteral("011110"));
        // An empty text is the case that returns false.
        QVERIFY(!layout.RestoreConfigurationFromRegistryString(CZQString()));
    }

private:
    // Shared by all tests of the class. Members are destroyed in reverse order, so the window goes
    // before the server it talks to, and the server before the record it was started with.
    tmoxtest::RequestRecord m_record;
    tmoxtest::DevServer m_server;
    std::unique_ptr<CMOXDocWindow> m_window;
};

TMOX_QTEST_CLASS(CMOXBranchDiffResultsDlgTest)
#include "CMOXBranchDiffResultsDlg_test.moc"
