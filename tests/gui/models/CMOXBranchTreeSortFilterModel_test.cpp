// The branch tree proxy: which branches each option hides (and the hidden
// branches kept on the way to a visible or selected one), the mainline and
// contains-path limits, the order by name then id, and unselectable rows;
// the unshelve variant's hidden and disabled branches.
#include <QtTest>
#include <memory>

#include "BranchTreeFixture.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXBranchTreeSortFilterModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXShelf.h"
#include "records/CMOXWorkingDirList.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxtest::MakeBranchList;
// Parent id given to a record that has no parent, which makes it a mainline; other records name
// their parent by the id in the first field.
constexpr uint32_t kNone = tmoxtest::kNoParent;
constexpr uint32_t kHidden = CMOXBranch::kFlagHidden, kInactive = CMOXBranch::kFlagInactive,
                   kFrozen = CMOXBranch::kFlagFrozen, kRestricted = CMOXBranch::kFlagRestricted;

// Main: Hid (hidden) > Kid; Snap (snapshot); Old (inactive); Ice (frozen);
// Locked (restricted, nothing below); dev (id 9) and Dev (id 8);
// Sub rooted at Main/src/lib, Other at Main/doc. Side: its own mainline.
void Fill(CMOXBranchTreeModel& model) {
    // Sub's root is written in capitals, so the contains-path limit "Main/src/lib" finds it only
    // if paths compare without case. dev (9) is listed before Dev (8) and Hid comes first, so
    // neither source order nor list position can pass for the sorted order.
    tmoxtest::FillBranchTree(model, {MakeBranchList("{M}", {{0, kNone, "Main", "Main", 1, 0},
                                               {2, 0, "Hid", "Main/src", 1, kHidden},
                                               {3, 2, "Kid", "Main/src/lib/x", 1, 0},
                                               {4, 0, "Snap", "Main", 2, 0},
                                               {5, 0, "Old", "Main", 1, kInactive},
                                               {6, 0, "Ice", "Main", 1, kFrozen},
                                               {7, 0, "Locked", "Main", 1, kRestricted},
                                               {9, 0, "dev", "Main", 1, 0},
                                               {8, 0, "Dev", "Main", 1, 0},
                                               {10, 0, "Sub", "MAIN/SRC/LIB", 1, 0},
                                               {11, 0, "Other", "Main/doc", 1, 0}}),
                                    MakeBranchList("{S}", {{0, kNone, "Side", "Side", 1, 0}})},
                             CVRDateTime());
}

// The visible rows depth-first, as "name" with children in order.
void Collect(const QAbstractItemModel& model, const QModelIndex& parent, QStringList& out) {
    // Works on a proxy as well as on the source model, since it goes through the plain item model
    // interface. The recursion ends at a row with no children.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        // The lookup hands over a branch the caller must free, hence the unique_ptr for each row.
        std::unique_ptr<CMOXBranch> branch(CMOXBranchTreeModel::GetMOXBranchForIndex(index));
        out << ToQString(branch->m_name);
        Collect(model, index, out);
    }
}

// The depth is not written out: a child simply follows its parent, so a row moved one level up can
// read the same. The names in these models hold no spaces, so the joined text stays unambiguous
// otherwise.
QString Visible(const QAbstractItemModel& model) {
    QStringList names;
    Collect(model, QModelIndex(), names);
    return names.join(' ');
}

// Gives the filter a selected branch without a tree view behind it. A null m_selected stands for
// no selection, and the proxy owns the branch it reports.
class SelectingProxy : public CMOXBranchTreeSortFilterModel {
public:
    std::unique_ptr<CMOXBranch> m_selected;

protected:
    const CMOXBranch* GetSelectedBranch() const override { return m_selected.get(); }
};

}  // namespace

// QtTest runs the private slots as separate tests. They share no state: each builds its own model
// and proxies, so they can run alone or in any order.
class CMOXBranchTreeSortFilterModelTest : public QObject {
    Q_OBJECT

private slots:
    void optionsHideBranchesButKeepTheWayToVisibleOnes() {
        CMOXBranchTreeModel model(nullptr);
        Fill(model);
        // The mainline rows use "side" and "MAIN" to show that mainline names match without regard
        // to case. In the last row Hid (Main/src) passes as lying above Main/src/lib, Kid
        // (Main/src/lib/x) as lying below it, and Other (Main/doc) drops out.
        const struct {
            bool showHidden, hideSnapshots, thisMainlineOnly, hideInactive, hideFrozen, excludeMainline;
            const char* mainline;
            const char* containsPath;
            const char* visible;
        } rows[] = {
            // Quick acceptance still drops a restricted branch with nothing below it.
            {true, false, false, false, false, false, "", "", "Main Dev dev Hid Kid Ice Old Other Snap Sub Side"},
            // A hidden branch stays for its visible child.
            {false, false, false, false, false, false, "", "", "Main Dev dev Hid Kid Ice Old Other Snap Sub Side"},
            {true, true, false, true, true, false, "", "", "Main Dev dev Hid Kid Other Sub Side"},
            {true, false, true, false, false, false, "side", "", "Side"},
            {true, false, false, false, false, true, "MAIN", "", "Side"},
            // Mainline, repository, sub-repository and below pass; another repository does not.
            {true, false, true, false, false, false, "Main", "Main/src/lib", "Main Dev dev Hid Kid Ice Old Snap Sub"},
        };
        // A new proxy for each row, so that no option or mapping is carried over from the row
        // before.
        for (const auto& row : rows) {
            CMOXBranchTreeSortFilterModel proxy;
            proxy.setSourceModel(&model);
            // The mainline and path are plain members, set before the options and the sort so that
            // the rows read below were filtered with them.
            proxy.m_mainline = row.mainline;
            proxy.m_containsPath = row.containsPath;
            proxy.SetFilterOptions(row.showHidden, row.hideSnapshots, row.thisMainlineOnly, row.hideInactive,
                                   row.hideFrozen, row.excludeMainline);
            // A QSortFilterProxyModel shows source order until a sort column is set; without this
            // call Hid would come straight after Main.
            proxy.sort(0);
            QCOMPARE(Visible(proxy), QString::fromLatin1(row.visible));
        }
    }

    // Locked is restricted and has nothing below it, so the filter drops it in the option rows
    // above. Here it is the selected branch and must stay, while Snap, Old and Ice go by their
    // options and Hid again stays for Kid.
    void theSelectedBranchAndItsAncestorsStay() {
        CMOXBranchTreeModel model(nullptr);
        Fill(model);
        SelectingProxy proxy;
        proxy.setSourceModel(&model);
        // The found branch passes to the proxy, and is set before the options so that filtering
        // already knows the selection.
        proxy.m_selected.reset(model.FindMOXBranchByName("Locked", "Main"));
        proxy.SetFilterOptions(false, true, false, true, true, false);
        proxy.sort(0);
        QCOMPARE(Visible(proxy), QStringLiteral("Main Dev dev Hid Kid Locked Other Sub Side"));
    }

    void sortingIsByNameThenRecordID() {
        CMOXBranchTreeModel model(nullptr);
        Fill(model);
        CMOXBranchTreeSortFilterModel proxy;
        proxy.setSourceModel(&model);
        proxy.SetFilterOptions(true, false, false, false, false, false);
        // dev stands before Hid, so names compare without case; Dev (8) and dev (9) then tie and
        // the record id decides. Descending order turns both keys round, giving "dev Dev", but
        // works within siblings: a parent still precedes its children.
        const struct {
            Qt::SortOrder order;
            const char* visible;
        } rows[] = {
            {Qt::AscendingOrder, "Main Dev dev Hid Kid Ice Old Other Snap Sub Side"},
            {Qt::DescendingOrder, "Side Main Sub Snap Other Old Ice Hid Kid dev Dev"},
        };
        for (const auto& row : rows) {
            proxy.sort(0, row.order);
            QCOMPARE(Visible(proxy), QString::fromLatin1(row.visible));
            // A re-sort of the chain keeps the order asked for.
            proxy.InvalidateModelMappings();
            // Rebuilding the mappings must not fall back to ascending order, which the descending
            // row would show.
            QCOMPARE(Visible(proxy), QString::fromLatin1(row.visible));
        }
    }

    void unselectableRowsAreShownButCannotBeChosen() {
        CMOXBranchTreeModel model(nullptr);
        Fill(model);
        CMOXBranchTreeSortFilterModel proxy;
        proxy.setSourceModel(&model);
        // The indexes are taken once and used to the end, which is sound because nothing below
        // refilters or sorts the proxy.
        const QModelIndex old = proxy.mapFromSource(model.FindIndexForBranch("Old", "Main"));
        const QModelIndex dev = proxy.mapFromSource(model.FindIndexForBranch("dev", "Main"));
        const QModelIndex snap = proxy.mapFromSource(model.FindIndexForBranch("Snap", "Main"));
        // 33 is Qt::ItemIsSelectable (1) plus Qt::ItemIsEnabled (32); 32 alone is a row drawn as
        // enabled that cannot be chosen.
        QCOMPARE(int(proxy.flags(old)), 33);  // no name set: inactive branches are selectable
        QCOMPARE(int(proxy.flags(QModelIndex())), 32);
        // Setting a name switches on two rules: the named branch cannot be chosen, and neither can
        // an inactive one. Old therefore falls from 33 to 32 although its name is not "dev", while
        // Snap keeps 33.
        proxy.m_unselectableBranchName = "dev";
        const struct {
            QModelIndex index;
            int flags;
        } rows[] = {{old, 32}, {dev, 32}, {snap, 33}};
        for (const auto& row : rows) QCOMPARE(int(proxy.flags(row.index)), row.flags);
        // No mime types and no drop actions, so the rows take no part in drag and drop.
        QVERIFY(proxy.mimeTypes().isEmpty());
        QCOMPARE(int(proxy.supportedDropActions()), 0);
    }

    // The shelf holds files of Main/src and Main/doc. A has working
    // directories for both (Main/src through a recursive Main), B only for
    // Main/src but its child C for both, D and the mainline for neither.
    void unshelvingOffersOnlyBranchesWithEveryWorkingDirectory() {
        CMOXBranchTreeModel model(nullptr);
        tmoxtest::FillBranchTree(model, {MakeBranchList("{M}", {{0, kNone, "Main", "Main", 1, 0},
                                                               {1, 0, "A", "Main", 1, 0},
                                                               {2, 0, "B", "Main", 1, 0},
                                                               {3, 2, "C", "Main", 1, 0},
                                                               {4, 0, "D", "Main", 1, 0}}),
                                        MakeBranchList("{S}", {{0, kNone, "Side", "Side", 1, 0}})},
                                 CVRDateTime());
        CMOXClientDoc document;
        auto* folders = new CMOXWorkingDirList;
        // The number is the branch id. D maps Main/src/lib, which lies below the shelved Main/src
        // and so does not cover it, recursive or not.
        const struct {
            const char* repository;
            uint32_t branch;
            bool recursive;
        } mappings[] = {{"Main", 1, true}, {"Main/doc", 1, false}, {"MAIN/SRC", 2, false},
                        {"Main/src", 3, false}, {"Main/doc", 3, false}, {"Main/src/lib", 4, true}};
        for (const auto& m : mappings)
            folders->AddMOXWorkingDirListObjToList(
                new CMOXWorkingDirListObj(m.repository, m.branch, "host", "/tmp/w", m.recursive), false, false);
        // The list is handed to the client cache and is not deleted here.
        document.ClientCache()->GetClientCache().SetWorkingDirectories(folders);
        // Declared before the proxy that gets its address, and so destroyed after it; the same
        // holds for the document and the model.
        CMOXShelfFileList files;
        for (const char* repository : {"Main/src", "Main/doc"}) {
            auto* file = new CMOXShelfFile;
            file->SetRepositoryPath(repository);
            files.AddMOXShelfFile(file);
        }
        // The mainline is given as "main" and must still match Main, or the option for this
        // mainline alone would hide the whole tree. Side is hidden by that option.
        CMOXBranchTreeSortFilterModel_UnshelveBranch proxy(nullptr, &document, &files, "main");
        // Here the options come before the source model, the reverse of the other tests, and the
        // result must not depend on it.
        proxy.SetFilterOptions(true, false, true, false, false, false);
        proxy.setSourceModel(&model);
        proxy.sort(0);
        QCOMPARE(Visible(proxy), QStringLiteral("Main A B C"));
        // Flags of 0 are neither enabled nor selectable: Main and B are shown as the way to A and
        // C but cannot be picked. A and C have a working directory for both shelved repositories
        // and get the usual 33.
        const struct {
            const char* branch;
            int flags;
        } rows[] = {{"Main", 0}, {"A", 33}, {"B", 0}, {"C", 33}};
        for (const auto& row : rows)
            QCOMPARE(int(proxy.flags(proxy.mapFromSource(model.FindIndexForBranch(row.branch, "Main")))), row.flags);
        // Without shelf files nothing is classified.
        CMOXBranchTreeSortFilterModel_UnshelveBranch open(nullptr, &document, nullptr, "Main");
        open.SetFilterOptions(true, false, true, false, false, false);
        open.setSourceModel(&model);
        open.sort(0);
        // D is back because no repository is required of it, while Side stays hidden by the
        // mainline option.
        QCOMPARE(Visible(open), QStringLiteral("Main A B C D"));
    }
};
TMOX_QTEST_CLASS(CMOXBranchTreeSortFilterModelTest)

#include "CMOXBranchTreeSortFilterModel_test.moc"
