// The branch maintenance pieces without a server: the button rule by
// rights and selections, the tree's texts, placement and filters, the
// exports' escaping, and the index details pages.
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <set>

#include "gui/branchmaint/CMOXBranchIndexDetailsDlg.h"
#include "gui/branchmaint/CMOXBranchMaintenanceDlg.h"
#include "gui/branchmaint/CMOXBranchMaintenanceTreeView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "records/CMOXBranch.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "foundation/containers/LArray.h"

namespace {

// The user id passed as the current user and the id of some other owner. The rules below only need
// the two to differ from each other and from 0, the owner given to mainlines, baselines and
// snapshots.
constexpr uint32_t kMe = 7, kOther = 9;

// A plain aggregate, so the brace lists in the tests fill it in field order: name, id, parent,
// type, owner, flags, removed. In these fixtures type 0 is a workspace, 1 a baseline or mainline
// and 2 a snapshot. A mainline is type 1 with id 0 and kNoBranchID as its parent.
struct B {
    const char* name;
    uint32_t id;
    uint32_t parent;
    int16_t type;
    uint32_t owner;
    uint32_t flags;
    bool removed;
};

// Returns a new branch that the caller must take over: the tests either wrap it in a unique_ptr or
// hand it to a CMOXBranchList. The mainline argument becomes the root repository path, which tells
// branches of different mainlines apart when their parent ids are equal.
CMOXBranch* Make(const B& b, const char* mainline = "Demo") {
    auto* branch = new CMOXBranch();
    branch->m_name = b.name;
    branch->SetDBRecordID(b.id);
    branch->m_parentBranchID = b.parent;
    branch->m_type = b.type;
    branch->m_ownerUserID = b.owner;
    branch->m_flags = b.flags;
    branch->m_rootRepositoryPath = mainline;
    branch->SetMarkedForDeletion(b.removed);
    return branch;
}

// The parent id tells a mainline from its direct children: the mainline has kNoBranchID, while
// parent 0 in the rows below means "directly under the mainline", whose own id is 0.
const B kMainline{"Demo", 0, CMOXBranch::kNoBranchID, 1, 0, 0, false};
const B kMyWorkspace{"Mine", 10, 0, 0, kMe, 0, false};
const B kOtherWorkspace{"Theirs", 11, 0, 0, kOther, 0, false};
const B kBaseline{"Rel", 12, 0, 1, 0, 0, false};
const B kRemovedBaseline{"Gone", 13, 0, 1, 0, 0, true};
const B kRemovedSnapshot{"Snap", 14, 0, 2, 0, 0, true};
const B kFrozenBaseline{"Ice", 15, 0, 1, 0, CMOXBranch::kFlagFrozen, false};
const B kInactiveWorkspace{"Idle", 16, 0, 0, kMe, CMOXBranch::kFlagInactive, false};

// The buttons on: f frozen, a active, c caching, h hidden, t change type,
// r remove, d destroy, s restore, i indexing, x details.
QString On(const MOXBranchMaintenanceButtons& b) {
    // Letters come out in the order of this table, not alphabetically, so an expected string must
    // keep the order f a c h t r d s i x. editTemplate has no letter here; editTemplateEnabling
    // tests it.
    QString s;
    const std::pair<char, bool> flags[] = {{'f', b.toggleFrozen}, {'a', b.toggleActive}, {'c', b.toggleCaching},
                                           {'h', b.toggleHidden}, {'t', b.changeType},  {'r', b.remove},
                                           {'d', b.destroy},      {'s', b.restore},     {'i', b.toggleIndexing},
                                           {'x', b.details}};
    for (const auto& f : flags)
        if (f.second) s += QLatin1Char(f.first);
    return s;
}

// The branch pointers as the tree takes them.
struct Pointers {
    // The elements are the pointers themselves, hence the element size of one pointer.
    LArray array{sizeof(void*)};
    Pointers(std::initializer_list<const void*> items = {}) {
        // Passes the address of the loop variable, not p, so that the element is the pointer and
        // not the first bytes of the branch behind it. Inserting at the end keeps the order of the
        // initializer, which matters for a list with a null entry in the middle.
        for (const void* p : items) array.InsertItemsAt(1, LArray::index_Last, &p, sizeof p);
    }
    // Lets a temporary such as Pointers() go straight into BuildView. Calls that fill a list need
    // a modifiable array and take the member instead.
    operator const LArray&() const { return array; }
    // Casts each entry to CMOXBranch, so it may be used only on lists of branches, not on the tree
    // rows that GetSelectedItems returns.
    QStringList Names() const {
        QStringList names;
        // LArray indexes run from 1 to GetCount() inclusive.
        for (uint32_t i = 1; i <= array.GetCount(); ++i) {
            void* p = nullptr;
            if (array.FetchItemAt(i, &p) && p) names << ToQString(static_cast<const CMOXBranch*>(p)->m_name);
        }
        return names;
    }
};

}  // namespace

// Both types are columns of the data tables, and QFETCH needs them known as metatypes. The macro
// specializes a Qt template, so it has to stand outside the unnamed namespace that holds B.
Q_DECLARE_METATYPE(std::vector<B>)
Q_DECLARE_METATYPE(std::set<uint32_t>)

class CMOXBranchMaintenanceTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the slot of the same name without _data and then calls that slot
    // once for each row. Each row gives the selected branches, the rights held, and the letters of
    // On() expected with a document.
    void enablingByRights_data() {
        QTest::addColumn<std::vector<B>>("branches");
        QTest::addColumn<std::set<uint32_t>>("rights");
        QTest::addColumn<QString>("on");
        const std::set<uint32_t> all{34, 35, 36, 37, 45, 48, 54, 55, 60, 61, 97};
        QTest::newRow("own workspace, right 35") << std::vector<B>{kMyWorkspace} << std::set<uint32_t>{35}
                                                 << QString("rdx");
        QTest::newRow("other's workspace, right 35") << std::vector<B>{kOtherWorkspace} << std::set<uint32_t>{35}
                                                     << QString("x");
        QTest::newRow("other's workspace, right 54") << std::vector<B>{kOtherWorkspace} << std::set<uint32_t>{54}
                                                     << QString("rdx");
        // Right 35 covers the user's own workspace and 54 the other one, so both rights together
        // keep r and d on for the pair. x is gone because Details needs exactly one selected
        // branch.
        QTest::newRow("own and other's workspace, rights 35 and 54")
            << std::vector<B>{kMyWorkspace, kOtherWorkspace} << std::set<uint32_t>{35, 54} << QString("rd");
        // One branch that fails the rule turns the button off for the whole selection: 35 alone
        // does not reach the other user's workspace.
        QTest::newRow("own and other's workspace, right 35")
            << std::vector<B>{kMyWorkspace, kOtherWorkspace} << std::set<uint32_t>{35} << QString("");
        QTest::newRow("baseline, right 48") << std::vector<B>{kBaseline} << std::set<uint32_t>{48} << QString("dx");
        QTest::newRow("baseline, right 37") << std::vector<B>{kBaseline} << std::set<uint32_t>{37} << QString("rx");
        // Removing needs live branches and restoring needs removed ones, so a mix of both loses r
        // and s even though rights 37 and 34 are held. Destroying applies to either state and
        // stays.
        QTest::newRow("removed and live baseline, 48") << std::vector<B>{kRemovedBaseline, kBaseline}
                                                       << std::set<uint32_t>{34, 37, 48} << QString("d");
        QTest::newRow("removed baseline, right 34") << std::vector<B>{kRemovedBaseline} << std::set<uint32_t>{34}
                                                    << QString("sx");
        // The right to restore depends on the type: 34 restores the removed baseline above but not
        // this snapshot, which takes 36 in the next row.
        QTest::newRow("removed snapshot, right 34") << std::vector<B>{kRemovedSnapshot} << std::set<uint32_t>{34}
                                                    << QString("x");
        QTest::newRow("removed snapshot, right 36") << std::vector<B>{kRemovedSnapshot} << std::set<uint32_t>{36}
                                                    << QString("sx");
        // Even with every right in the set, a mainline offers no caching, change of type, removal
        // or destruction.
        QTest::newRow("mainline, every right") << std::vector<B>{kMainline} << all << QString("fahix");
        QTest::newRow("mainline and baseline, every right") << std::vector<B>{kMainline, kBaseline} << all
                                                            << QString("fahi");
        // Toggling needs one common starting state. One branch is frozen and the other is not, so
        // f is off, while a, c, h and i stay on because the two agree there.
        QTest::newRow("mixed frozen states") << std::vector<B>{kBaseline, kFrozenBaseline} << all << QString("achrdi");
        QTest::newRow("own workspace, every right") << std::vector<B>{kMyWorkspace} << all << QString("fachtrdix");
        QTest::newRow("own workspace without 55") << std::vector<B>{kMyWorkspace} << std::set<uint32_t>{35, 60}
                                                  << QString("achrdx");
        // Compared with the active workspace two rows up, f, c and t are off. a stays on, so the
        // branch can still be made active again.
        QTest::newRow("inactive workspace, every right") << std::vector<B>{kInactiveWorkspace} << all
                                                         << QString("ahrdix");
        QTest::newRow("nothing selected") << std::vector<B>{} << all << QString("");
        QTest::newRow("no rights") << std::vector<B>{kBaseline} << std::set<uint32_t>{} << QString("x");
    }
    void enablingByRights() {
        QFETCH(std::vector<B>, branches);
        QFETCH(std::set<uint32_t>, rights);
        QFETCH(QString, on);
        // Owns the branches for the length of the call, while selected holds only bare pointers in
        // the form the rule takes. The vector may move its unique_ptrs as it grows, but the
        // branches stay where they are.
        std::vector<std::unique_ptr<CMOXBranch>> owned;
        std::vector<const CMOXBranch*> selected;
        for (const B& b : branches) {
            owned.emplace_back(Make(b));
            selected.push_back(owned.back().get());
        }
        // Stands in for the rights lookup, so no server is asked.
        auto may = [&](uint32_t right) { return rights.count(right) > 0; };
        QCOMPARE(On(MOXBranchMaintenanceEnabling(selected, may, kMe, true)), on);
        // Without a document only Details (and Edit Template) stay.
        QCOMPARE(On(MOXBranchMaintenanceEnabling(selected, may, kMe, false)),
                 QString(selected.size() == 1 ? "x" : ""));
    }

    // Edit Template depends on the branch alone: no right is granted here, and the first branch
    // passes with and without a document. It has to be templated and the user's own. The frozen
    // baseline fails although it is templated.
    void editTemplateEnabling() {
        std::unique_ptr<CMOXBranch> mine(Make({"Mine", 10, 0, 0, kMe, CMOXBranch::kFlagTemplated, false}));
        std::unique_ptr<CMOXBranch> theirs(Make({"Theirs", 11, 0, 0, kOther, CMOXBranch::kFlagTemplated, false}));
        std::unique_ptr<CMOXBranch> frozen(
            Make({"Ice", 12, 0, 1, 0, CMOXBranch::kFlagTemplated | CMOXBranch::kFlagFrozen, false}));
        std::unique_ptr<CMOXBranch> plain(Make(kBaseline));
        auto none = [](uint32_t) { return false; };
        QVERIFY(MOXBranchMaintenanceEnabling({mine.get()}, none, kMe, true).editTemplate);
        QVERIFY(MOXBranchMaintenanceEnabling({mine.get()}, none, kMe, false).editTemplate);
        QVERIFY(!MOXBranchMaintenanceEnabling({theirs.get()}, none, kMe, true).editTemplate);
        QVERIFY(!MOXBranchMaintenanceEnabling({frozen.get()}, none, kMe, true).editTemplate);
        QVERIFY(!MOXBranchMaintenanceEnabling({plain.get()}, none, kMe, true).editTemplate);
        // The same branch given twice still counts as two selected entries, so the button goes
        // off.
        QVERIFY(!MOXBranchMaintenanceEnabling({mine.get(), mine.get()}, none, kMe, true).editTemplate);
    }

    // Columns 1 to 9 of one row from its branch's flags and index state.
    void rowTexts_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<uint32_t>("id");
        QTest::addColumn<uint32_t>("flags");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("texts");
        // With the indexing flag off the last two cells are "Off" and empty whatever the index
        // state. The rows that set this flag go through the states.
        const uint32_t on = CMOXBranch::kFlagIndexingOn;
        QTest::newRow("mainline") << 1 << 0u << 0u << false << -1 << "Mainline||unfrozen|active|N/A|visible|Off|";
        QTest::newRow("snapshot, templated, on demand")
            << 2 << 5u << (CMOXBranch::kFlagTemplated | CMOXBranch::kFlagCachedOnDemand) << false << -1
            << "Snapshot|Yes|unfrozen|active|on demand|visible|Off|";
        QTest::newRow("inactive") << 1 << 5u << CMOXBranch::kFlagInactive << false << -1
                                  << "Baseline||N/A|inactive|N/A|visible|Off|";
        // Removal wins over the flags: the branch is frozen, yet the Frozen cell reads N/A. The
        // tree's type text stays plain "Baseline"; the exports are what add " - deleted".
        QTest::newRow("removed") << 1 << 5u << CMOXBranch::kFlagFrozen << true << -1
                                 << "Baseline||N/A|N/A|N/A|N/A|Off|";
        QTest::newRow("load pending") << 1 << 5u << CMOXBranch::kFlagCacheLoadPending << false << -1
                                      << "Baseline - load pending||N/A|N/A|N/A|N/A|Off|";
        // The non-RDBMS flag alone changes only the type text. Together with the old format flag
        // in the next row, the four state cells turn to N/A as well.
        QTest::newRow("non-RDBMS only") << 1 << 5u << CMOXBranch::kFlagNonRDBMSFormat << false << -1
                                        << "Baseline - non-RDBMS format||unfrozen|active|always|visible|Off|";
        QTest::newRow("old non-RDBMS")
            << 1 << 5u << (CMOXBranch::kFlagNonRDBMSFormat | CMOXBranch::kFlagOldDatabaseFormat) << false << -1
            << "Baseline - old non-RDBMS format||N/A|N/A|N/A|N/A|Off|";
        QTest::newRow("hidden, frozen") << 1 << 5u << (CMOXBranch::kFlagHidden | CMOXBranch::kFlagFrozen) << false
                                        << -1 << "Baseline||frozen|active|always|hidden|Off|";
        QTest::newRow("waiting") << 1 << 5u << on << false << 0 << "Baseline||unfrozen|active|always|visible|On|40%  (Waiting...)";
        QTest::newRow("in progress") << 1 << 5u << on << false << 1
                                     << "Baseline||unfrozen|active|always|visible|On|40%  (In progress...)";
        QTest::newRow("not indexed") << 1 << 5u << on << false << -1
                                     << "Baseline||unfrozen|active|always|visible|On|40%  (Not indexed)";
        // A finished index shows 100% although the stored progress is 40. The blank after the
        // percent sign belongs to the text, also for the unknown state below, which gets no words
        // in parentheses.
        QTest::newRow("indexed counts 100") << 1 << 5u << on << false << 2
                                            << "Baseline||unfrozen|active|always|visible|On|100% ";
        QTest::newRow("unknown state") << 1 << 5u << on << false << 7
                                       << "Baseline||unfrozen|active|always|visible|On|40% ";
    }
    void rowTexts() {
        QFETCH(int, type);
        QFETCH(uint32_t, id);
        QFETCH(uint32_t, flags);
        QFETCH(bool, removed);
        QFETCH(int, state);
        QFETCH(QString, texts);
        // Declared before the tree, so it is destroyed after it. The tree keeps only a pointer to
        // the list.
        CMOXBranchList list;
        // Id 0 makes the row a mainline, which must have no parent; other ids hang directly under
        // a mainline that is not in the list, and still come out as the single top-level row.
        CMOXBranch* branch =
            Make({"B", id, id == 0 ? CMOXBranch::kNoBranchID : 0u, int16_t(type), 0, flags, removed});
        branch->m_indexInfo.m_indexState = state;
        // The same progress for every row, so that a cell showing 100% can come only from the
        // state.
        branch->m_indexInfo.m_progress = 40;
        list.AddMOXBranchToList(branch);
        CMOXBranchMaintenanceTreeView tree;
        tree.m_pBranchList = &list;
        // No rows to select or expand, all five filter settings on, and the last two switches off;
        // the first of those two selects the flat list view.
        tree.BuildView(Pointers(), Pointers(), true, true, true, true, true, false, false);
        QCOMPARE(tree.topLevelItemCount(), 1);
        QStringList cells;
        // Skips column 0, the name, and column 3, the owner. The eight cells left are type,
        // template, frozen, active, caching, hidden, indexing and index status.
        for (int column = 1; column < 10; ++column)
            if (column != 3) cells << tree.topLevelItem(0)->text(column);
        QCOMPARE(cells.join('|'), texts);
        tree.clear();
    }

    // Tree and list views of two mainlines; a branch whose parent is missing
    // goes under its mainline; the filters of the general view.
    void placementAndFilters() {
        CMOXBranchList list;
        // Fix has Rel (id 12) as its parent and so lands at depth two. Lost names parent 99, which
        // no branch has, and falls back to Demo.
        for (const B& b : {kMainline, B{"Rel", 12, 0, 1, 0, 0, false}, B{"Fix", 20, 12, 1, 0, 0, false},
                           B{"Lost", 21, 99, 1, 0, CMOXBranch::kFlagHidden, false}, kOtherWorkspace, kRemovedBaseline})
            list.AddMOXBranchToList(Make(b));
        // Both mainlines have id 0, so the parent id 0 of Side is ambiguous by itself. The root
        // path "Other" is what puts Side under the second mainline instead of Demo.
        list.AddMOXBranchToList(Make({"Other", 0, CMOXBranch::kNoBranchID, 1, 0, 0, false}, "Other"));
        list.AddMOXBranchToList(Make({"Side", 30, 0, 1, 0, 0, false}, "Other"));
        CMOXBranchMaintenanceTreeView tree;
        tree.m_pBranchList = &list;
        tree.m_nCurrentUserID = kMe;
        // Lists the rows that are not hidden, with one ">" for each ancestor. isHidden() reports
        // the row's own state, so the filters must hide each unwanted row itself for it to drop
        // out here.
        auto shown = [&] {
            QStringList rows;
            for (CMOXBranchMaintenanceTreeViewItem* row : tree.AllItems()) {
                int depth = 0;
                for (QTreeWidgetItem* up = row->parent(); up; up = up->parent()) ++depth;
                if (!row->isHidden()) rows << QString(depth, '>') + row->text();
            }
            return rows;
        };
        // The branches were added as Rel, Fix, Lost, Theirs, Gone; the expected rows show that
        // siblings are sorted by name.
        tree.BuildView(Pointers(), Pointers(), true, true, true, true, true, false, false);
        QCOMPARE(shown(), (QStringList{"Demo", ">Gone", ">Lost", ">Rel", ">>Fix", ">Theirs", "Other", ">Side"}));
        // Below one row only: the hidden Lost under Demo, nothing of Other.
        tree.ShowHiddenBranchesRecursively(tree.topLevelItem(0), false);
        // Called on Other, which has no removed branch, so Gone under Demo has to stay.
        tree.ShowDeletedBranchesRecursively(tree.topLevelItem(1), false);
        QCOMPARE(shown(), (QStringList{"Demo", ">Gone", ">Rel", ">>Fix", ">Theirs", "Other", ">Side"}));
        tree.BuildView(Pointers(), Pointers(), false, true, false, false, true, false, false);
        QCOMPARE(shown(), (QStringList{"Demo", ">Rel", ">>Fix", "Other", ">Side"}));
        // Showing hidden rows again overrides the other settings for them.
        tree.ShowHiddenBranches(true);
        QCOMPARE(shown(), (QStringList{"Demo", ">Lost", ">Rel", ">>Fix", "Other", ">Side"}));
        // Applying the same five settings as the last BuildView hides Lost again without building
        // the rows anew.
        tree.FilterForGeneralView(false, true, false, false, true);
        QCOMPARE(shown(), (QStringList{"Demo", ">Rel", ">>Fix", "Other", ">Side"}));
        // In the list view every branch is a top-level row, so there is nothing to expand and the
        // root decoration is off. The row text carries the mainline instead of the nesting.
        tree.BuildView(Pointers(), Pointers(), true, true, true, true, true, true, false);
        QVERIFY(!tree.rootIsDecorated());
        QCOMPARE(shown(), (QStringList{"Demo", "Demo:Fix", "Demo:Gone", "Demo:Lost", "Demo:Rel", "Demo:Theirs",
                                       "Other", "Other:Side"}));
        // The index view: mainlines and baselines, never workspaces.
        tree.FilterForIndexView(true, true, true);
        // Gone is missing too, although it is a baseline: the index view drops removed branches
        // even with all its settings on.
        QCOMPARE(shown(), (QStringList{"Demo", "Demo:Fix", "Demo:Lost", "Demo:Rel", "Other", "Other:Side"}));
        tree.clear();
    }

    // The list view names a branch by its created-from path's first part,
    // ":" and its name: nothing in front for a branch without a path.
    void listViewNamesByTheCreatedFromPath() {
        CMOXBranchList list;
        list.AddMOXBranchToList(Make(kMainline));
        // Only the part before the first slash counts: "Demo/src" gives "Demo:Rel". The mainline
        // itself stays "Demo" without a prefix.
        list.AddMOXBranchToList(Make(kBaseline, "Demo/src"));
        list.AddMOXBranchToList(Make({"Stray", 40, 0, 1, 0, 0, false}, ""));
        CMOXBranchMaintenanceTreeView tree;
        tree.m_pBranchList = &list;
        tree.BuildView(Pointers(), Pointers(), true, true, true, true, true, true, false);
        QStringList names;
        for (CMOXBranchMaintenanceTreeViewItem* row : tree.AllItems()) names << row->text();
        // Sorted here so that the check is about names only, not the order of rows. ":" sorts
        // before the letters, which puts ":Stray" first.
        names.sort();
        QCOMPARE(names, (QStringList{":Stray", "Demo", "Demo:Rel"}));
        tree.clear();
    }

    void selectionRestoredByIdNameAndPath() {
        CMOXBranchList list;
        for (const B& b : {kMainline, kBaseline, B{"Fix", 20, 12, 1, 0, 0, false}}) list.AddMOXBranchToList(Make(b));
        CMOXBranchMaintenanceTreeView tree;
        tree.m_pBranchList = &list;
        // Separate objects with the same id and name as branches in the list: the tree has to
        // match them by their values, since the pointers differ. renamed shares id 12 with Rel but
        // not the name, so it must select nothing.
        std::unique_ptr<CMOXBranch> wanted(Make({"Fix", 20, 12, 1, 0, 0, false}));
        std::unique_ptr<CMOXBranch> renamed(Make({"Fixed", 12, 0, 1, 0, 0, false}));
        tree.BuildView(Pointers({wanted.get(), renamed.get()}), Pointers(), true, true, true, true, true, false,
                       false);
        // The seed entry is a character pointer, not a branch. If it were still in the array,
        // Names() would cast it to CMOXBranch, so the count of 1 is checked first.
        Pointers selected{kMainline.name};  // emptied first
        QCOMPARE(tree.GetSelectedBranches(selected.array), 1u);
        QCOMPARE(selected.Names(), QStringList{"Fix"});
        Pointers rows;
        QCOMPARE(tree.GetSelectedItems(rows.array), 1u);
        // Expanded again from a list of branches, up to its first null entry.
        tree.clear();
        std::unique_ptr<CMOXBranch> rel(Make(kBaseline));
        // The null entry ends the list, so Fix after it is not looked at. Rel is reported as
        // expanded although its parent Demo is not; expanding a row does not expand the rows above
        // it.
        tree.BuildView(Pointers(), Pointers({rel.get(), nullptr, wanted.get()}), true, true, true, true, true, false,
                       false);
        Pointers expanded;
        QCOMPARE(tree.GetExpandedBranches(expanded.array), 1u);
        QCOMPARE(expanded.Names(), QStringList{"Rel"});
        tree.clear();
        tree.BuildView(Pointers({wanted.get()}), Pointers(), true, true, true, true, true, false, false);
        // Restoring a selection also makes the row current, not just selected.
        QCOMPARE(tree.currentItem()->text(0), QStringLiteral("Fix"));
        tree.clear();
    }

    // Both exports escape every cell; the text form indents by depth and
    // marks removed branches. The Owner values are written while the
    // Template column shows.
    void exportsEscapeEveryCell() {
        CMOXBranchList list;
        list.AddMOXBranchToList(Make(kMainline));
        // The name has all three characters that HTML must escape. Gone hangs below it to give a
        // third level of indent.
        list.AddMOXBranchToList(Make({"a<b>&c", 12, 0, 1, 0, 0, false}));
        list.AddMOXBranchToList(Make({"Gone", 13, 12, 1, 0, 0, true}));
        CMOXBranchMaintenanceDlg dialog(nullptr, nullptr, nullptr);
        dialog.m_treewidgetBranches->m_pBranchList = &list;
        dialog.m_treewidgetBranches->BuildView(Pointers(), Pointers(), true, true, true, false, true, false, false);
        // The Owner values go with the Template column (column 2), as on the
        // Indexing tab, where it is hidden.
        dialog.m_treewidgetBranches->setColumnHidden(2, true);
        CZQString text, html;
        // Three spaces per level come before the name, an empty line separates the rows, and the
        // last row ends in a single newline. The text keeps "a<b>&c" as it is; the HTML below
        // writes it with entities.
        dialog.GetListAsText(text);
        QCOMPARE(ToQString(text),
                 QStringLiteral("Demo\tMainline\t Frozen: unfrozen\t Active: active\t Caching: N/A\t Hidden: visible\n\n"
                                "   a<b>&c\tBaseline\t Frozen: unfrozen\t Active: active\t Caching: always\t Hidden: "
                                "visible\n\n"
                                "      Gone\tBaseline - deleted\t Frozen: N/A\t Active: N/A\t Caching: N/A\t Hidden: "
                                "N/A\n"));
        dialog.GetListAsHTML(html);
        const QString page = ToQString(html);
        QVERIFY2(page.contains("<tr><th>Branch</th><th>Type</th><th>Frozen</th><th>Active</th><th>Caching</th><th>"
                               "Hidden</th></tr>"),
                 qPrintable(page));
        QVERIFY2(page.contains("\n<tr><td>&nbsp;&nbsp;&nbsp;a&lt;b&gt;&amp;c</td><td>Baseline</td><td>unfrozen</td>"),
                 qPrintable(page));
        QVERIFY(page.contains("<td>Baseline - deleted</td>"));
        QVERIFY(!page.contains("a<b>"));
        // With the Template column shown they are written, the Owner column
        // hidden or not.
        dialog.m_treewidgetBranches->setColumnHidden(2, false);
        dialog.m_treewidgetBranches->setColumnHidden(3, true);  // Owner
        dialog.GetListAsText(text);
        QVERIFY2(ToQString(text).startsWith(QStringLiteral("Demo\tMainline\t\t Frozen: unfrozen")), qPrintable(ToQString(text)));
        dialog.GetListAsHTML(html);
        QVERIFY2(ToQString(html).contains("<tr><th>Branch</th><th>Type</th><th>Owner</th><th>Frozen</th>"),
                 qPrintable(ToQString(html)));
        dialog.m_treewidgetBranches->clear();
        // The list is a local of this test, so the dialog is left without a pointer to it before
        // its destructor runs.
        dialog.m_treewidgetBranches->m_pBranchList = nullptr;
    }

    // With no branch list and no rows the text export is empty, while the HTML still has its
    // header row followed at once by the end of the table.
    void emptyTreeExports() {
        CMOXBranchMaintenanceDlg dialog(nullptr, nullptr, nullptr);
        CZQString text, html;
        dialog.GetListAsText(text);
        QVERIFY(text.IsEmpty());
        dialog.GetListAsHTML(html);
        QVERIFY(ToQString(html).contains("</th></tr></table>"));
        // Neither Rejected (0) nor Accepted (1), so the check fails if exec() was never reached.
        int result = -1;
        tmoxqtest::Driver({}).Run([&] { result = dialog.exec(); });  // a dialog that shows is named and ended
        QCOMPARE(result, int(QDialog::Rejected));
    }

    // The pages of the index details for one row; the timer runs only on
    // the waiting-or-in-progress page.
    void indexDetailsPages_data() {
        QTest::addColumn<bool>("indexing");
        QTest::addColumn<int>("state");
        QTest::addColumn<uint32_t>("size");
        QTest::addColumn<uint32_t>("seconds");
        QTest::addColumn<int>("health");
        QTest::addColumn<QString>("shown");
        // The indexing flag is looked at before the state: state 2 would be the complete page, but
        // with indexing off page 0 is shown.
        QTest::newRow("off whatever the state") << false << 2 << 5u << 60u << 0 << "0 stopped";
        QTest::newRow("waiting") << true << 0 << 0u << 0u << 0 << "1 10000 Waiting";
        QTest::newRow("in progress") << true << 1 << 0u << 0u << 0 << "1 10000 Indexing in progress";
        QTest::newRow("not indexed") << true << -1 << 0u << 0u << 0 << "3 stopped";
        // Values below one unit get their own text instead of 0: size 0 reads "< 1 MB" and 59
        // seconds "< 1 min". In the next row 125 seconds read "2 min", without the 5 seconds left
        // over.
        QTest::newRow("size 0, 59 seconds") << true << 2 << 0u << 59u << 0 << "2 stopped < 1 MB < 1 min Healthy";
        QTest::newRow("125 seconds, corrupt") << true << 2 << 523u << 125u << 1 << "2 stopped 523 MB 2 min Corrupt";
        QTest::newRow("unknown state keeps the page") << true << 9 << 0u << 0u << 0 << "0 stopped";
    }
    void indexDetailsPages() {
        QFETCH(bool, indexing);
        QFETCH(int, state);
        QFETCH(uint32_t, size);
        QFETCH(uint32_t, seconds);
        QFETCH(int, health);
        QFETCH(QString, shown);
        CMOXBranchList list;
        CMOXBranch* branch = Make({"Rel", 12, 0, 1, 0, indexing ? CMOXBranch::kFlagIndexingOn : 0u, false});
        branch->m_indexInfo.m_indexState = state;
        branch->m_indexInfo.m_sizeMB = size;
        branch->m_indexInfo.m_initialIndexingSeconds = seconds;
        branch->m_indexInfo.m_health = health;
        list.AddMOXBranchToList(Make(kMainline));
        list.AddMOXBranchToList(branch);
        CMOXBranchMaintenanceTreeView tree;
        tree.m_pBranchList = &list;
        tree.BuildView(Pointers(), Pointers(), true, true, true, true, true, false, false);
        // Previous and Next go by visible rows, and Rel counts as one only while Demo is expanded.
        tree.expandAll();
        // The tree has two rows, Demo and Rel below it, so the last one is the row under test.
        CMOXBranchMaintenanceTreeViewItem* rel = tree.AllItems().back();
        CMOXBranchIndexDetailsDlg details(nullptr, nullptr, rel);
        // Fills the pages straight from the local branch, so the index values set above are the
        // ones shown.
        details.Populate_Private(branch);
        // A timer that does not exist counts as "stopped", the same as one that is not running.
        QString out = QString::number(details.m_stackDetails->currentIndex()) + " " +
                      (details.GetRefreshTimer() && details.GetRefreshTimer()->isActive()
                           ? QString::number(details.GetRefreshTimer()->interval())
                           : QStringLiteral("stopped"));
        if (details.m_stackDetails->currentIndex() == CMOXBranchIndexDetailsDlg::kPageInProgress)
            out += " " + details.labelInProgress->text();
        if (details.m_stackDetails->currentIndex() == CMOXBranchIndexDetailsDlg::kPageComplete)
            out += " " + details.labelCompleteSizeDetail->text() + " " + details.labelCompleteIndexingTimeDetail->text() +
                   " " + details.labelCompleteHealthDetail->text();
        QCOMPARE(out, shown);
        // The form's captions by their names.
        for (const char* name : {"labelBranch", "labelBranchType", "labelCompleteStatus", "labelCompleteState",
                                 "labelCompleteSize", "labelCompleteIndexingTime", "labelCompleteHealth",
                                 "labelCompleteAverageSearchTime", "labelCompleteLastUpdate", "labelCompleteLocation"})
            QVERIFY2(details.findChild<QLabel*>(QString::fromLatin1(name)), name);
        // The last visible row: Previous on, Next off; Previous moves without
        // touching the tree's selection.
        QVERIFY(details.buttonPrevious->isEnabled());
        QVERIFY(!details.buttonNext->isEnabled());
        // Cleared first, so a selection found after slotPrevious() can only come from that call.
        tree.clearSelection();
        details.slotPrevious();
        QCOMPARE(details.GetItem()->text(), QStringLiteral("Demo"));
        QVERIFY(tree.selectedItems().isEmpty());
        // Demo has no indexing flag, so moving to it must stop the timer that the waiting and
        // in-progress rows had started.
        QVERIFY(!details.GetRefreshTimer() || !details.GetRefreshTimer()->isActive());
        tree.clear();
    }
};

// The .moc file included after this is needed because the class with Q_OBJECT is defined in a
// source file, not in a header.
TMOX_QTEST_CLASS(CMOXBranchMaintenanceTest)
#include "CMOXBranchMaintenance_test.moc"
