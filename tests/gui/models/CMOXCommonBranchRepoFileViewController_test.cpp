// The view controller over a manager without a document (trees hung on the
// branch items directly): the models it is handed, the branch data freed by
// the last view, branch selection into the repository tree, repository
// selection by path and archive id, collapsing above the selection, the
// expanded rows per mainline, the state kept across a refresh (and a row
// that cannot be read while it is saved), the shown trees let go at a
// connect again and a logout, forced selection of hidden and restricted
// branches, and the codes of a link selection.
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QThreadPool>
#include <QtTest>
#include <memory>
#include <stdexcept>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "gui/models/CMOXBranchTreeSortFilterModel.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/models/CMOXFileListContainerModelItem.h"
#include "gui/models/CMOXFileListModel.h"
#include "gui/models/CMOXFileListSortFilterModel.h"
#include "gui/models/CMOXPendingFileListWrapper.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "gui/models/CMOXRepoTreeSortFilterModel.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "comms/CMOXAsyncQueries.h"
#include "foundation/containers/CZQStringList.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "BranchTreeFixture.h"
#include "FileListFixture.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxtest::MakeRepoNode;
// Marks a record without a parent, that is, a mainline.
constexpr uint32_t kNone = tmoxtest::kNoParent;

// Mainline Alpha with Dev and Fix below it, a hidden and a restricted
// branch; Alpha's and Dev's trees hold Alpha/src/lib and Alpha/doc (Dev's
// doc with another archive id).
struct Fixture {
    // Alpha and Dev get repository trees; Fix, Hidden and Secret have none, so tests that select
    // those look at branch behaviour alone. The branch ids matter later: 4 is the Dev whose file
    // status is stored and read back.
    Fixture() {
        tmoxtest::FillBranchTree(*manager.GetBranchTreeModel(),
                                 {tmoxtest::MakeBranchList("{A}", {{0, kNone, "Alpha", "Alpha", 1, 0},
                                                                   {4, 0, "Dev", "Alpha", 0, 0},
                                                                   {7, 4, "Fix", "Alpha", 1, 0},
                                                                   {8, 0, "Hidden", "Alpha", 1, CMOXBranch::kFlagHidden},
                                                                   {9, 0, "Secret", "Alpha", 1, CMOXBranch::kFlagRestricted}})},
                                 Stamp());
        // The two trees differ in the archive id of Alpha/doc, 40 against 50, so a lookup by id 50
        // can succeed in Dev's tree alone.
        Hang("Alpha", 40);
        Hang("Dev", 50);
    }
    // One fixed time serves the branch list and the trees, so a test can pass the same time again
    // to say that nothing has changed.
    static CVRDateTime Stamp() {
        CVRDateTime time;
        time.SetDateTime(2024, 5, 1, 8, 0, 0);
        return time;
    }
    // The model keeps its item as a void pointer under Qt::UserRole, and the cast does not check
    // it. The item belongs to the model, so the pointer must be fetched again after the branch
    // tree is rebuilt. An invalid index has no data and gives null.
    CMOXBranchTreeModelItem* Item(const char* branch) const {
        return static_cast<CMOXBranchTreeModelItem*>(
            manager.GetBranchTreeModel()->FindIndexForBranch(branch, "Alpha").data(Qt::UserRole).value<void*>());
    }
    // Hangs a small tree on the branch and replaces one already there. The archive ids are 1 for
    // Alpha, 2 for Alpha/src, 3 for Alpha/src/lib and docID for Alpha/doc; the selection tests use
    // these numbers. The branch must exist in the model.
    void Hang(const char* branch, uint32_t docID) {
        manager.GetBranchTreeModel()->BuildRepositoryTreeModelForBranch(
            Item(branch),
            MakeRepoNode("Alpha", 1, {MakeRepoNode("Alpha/doc", docID, {}),
                                      MakeRepoNode("Alpha/src", 2, {MakeRepoNode("Alpha/src/lib", 3, {})})}),
            Stamp());
    }
    CMOXBranchRepoFileModelManager manager{nullptr};
};

// CZQStringList counts from 1, so the loop runs from 1 up to and including the count; an empty
// list gives an empty result.
QStringList Texts(const CZQStringList& list) {
    QStringList texts;
    for (uint32_t at = 1; at <= list.GetCount(); ++at) texts << ToQString(*list.GetStringAt(at));
    return texts;
}

// One window's worth of views with their controller. The views are declared before the controller,
// so they exist when its constructor takes their addresses and are destroyed after it. The manager
// is only referred to and must outlive the panes, which is why tests create the Fixture first.
struct Panes {
    explicit Panes(CMOXBranchRepoFileModelManager& manager) : controller(&manager, &branches, &repositories) {}
    // The cached record stays with the controller and is not freed here, unlike the one from
    // GetSelectedRepo. No selection reads as an empty string.
    QString Selected() const {
        const CMOXFileListObj* repo = controller.GetCachedSelectedRepo();
        return repo ? ToQString(repo->m_repositoryPath) : QString();
    }
    // The views work on proxy indexes, while a path is looked up in the source model, so the index
    // has to be mapped. It is fetched anew for each use, because changing the shown branch
    // replaces the rows.
    QModelIndex Shown(const char* path) {
        return controller.GetRepoProxy()->mapFromSource(
            controller.GetRepoTreeModel()->FindModelIndexForProjectPath(path));
    }
    CMOXTreeView branches{nullptr, false};
    CMOXTreeView repositories{nullptr, false};
    CMOXCommonBranchRepoFileViewController controller;
};

}  // namespace

// Each test slot builds its own manager and branches, so selections, expanded paths and queued
// lists do not leak from one test to the next.
class CMOXCommonBranchRepoFileViewControllerTest : public QObject {
    Q_OBJECT

private slots:
    void controllersGetModelsForTheirPanesOnce() {
        Fixture fixture;
        Panes panes(fixture.manager);
        QVERIFY(panes.controller.GetBranchProxy() && panes.controller.GetRepoTreeModel());
        // The controller filters through a proxy of its own, but the model beneath it is the
        // manager's shared branch tree.
        QCOMPARE(panes.controller.GetBranchProxy()->sourceModel(), fixture.manager.GetBranchTreeModel());
        CMOXBranchTreeSortFilterModel* proxy = panes.controller.GetBranchProxy();
        // Registering a second time must keep the proxy: views and callers may already hold a
        // pointer to it.
        fixture.manager.RegisterViewController(&panes.controller);
        QCOMPARE(panes.controller.GetBranchProxy(), proxy);
        CMOXTreeView view(nullptr, false);
        // A controller gets models just for the views it was given: with a branch view alone there
        // is a branch proxy and no repository model, and with no views there is neither.
        CMOXBranchViewController branchOnly(&fixture.manager, &view);
        QVERIFY(branchOnly.GetBranchProxy() && !branchOnly.GetRepoTreeModel());
        CMOXCommonBranchRepoFileViewController none(&fixture.manager, nullptr, nullptr);
        QVERIFY(!none.GetBranchProxy() && !none.GetRepoTreeModel());
        // The test never registers this controller, so being registered comes from its
        // construction, even without any view.
        QVERIFY(fixture.manager.IsViewControllerRegistered(&none));
    }

    // A repository's record is looked up as a copy the caller keeps: the
    // branch's tree may be replaced (and the old one freed) meanwhile.
    void aRepositoryRecordFoundOutlivesItsTree() {
        Fixture fixture;
        // Both parts must match: an unknown repository in a known branch and a known repository in
        // an unknown branch give null.
        const std::unique_ptr<CMOXFileListObj> found = fixture.manager.FindRepository("Dev", "Alpha/doc");
        QVERIFY(found);
        QVERIFY(!fixture.manager.FindRepository("Dev", "Alpha/none"));
        QVERIFY(!fixture.manager.FindRepository("Nowhere", "Alpha/doc"));
        // Replaces Dev's tree, with 60 as the new id of Alpha/doc. Waiting for the thread pool
        // lets work queued there, such as freeing the old tree, end before the record is read
        // again.
        fixture.Hang("Dev", 60);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
        QCOMPARE(ToQString(found->m_repositoryPath), QStringLiteral("Alpha/doc"));
        const std::unique_ptr<CMOXFileListObj> again =
            fixture.manager.GetBranchTreeModel()->FindMOXFileObjForRepo("Dev", "Alpha/doc");
        // The first record is still alive, so a different address proves that the second lookup
        // made an object of its own rather than reusing the first.
        QVERIFY(again && again.get() != found.get());
        QCOMPARE(ToQString(again->m_repositoryPath), QStringLiteral("Alpha/doc"));
    }

    // A combo box alone as the branch picker (as the dialogs have it): while
    // the manager rebuilds the branch model the box shows no row, and rows
    // selected in its drop-down meanwhile pick nothing; afterwards it shows
    // the branch it showed before.
    void aBranchComboPicksNothingWhileTheBranchesAreRebuilt() {
        Fixture fixture;
        CMOXBranchComboBox combo;
        CMOXCommonBranchRepoFileViewController controller(&fixture.manager, nullptr, nullptr, nullptr, &combo,
                                                          nullptr);
        QVERIFY(controller.SetSelectedBranch("Dev", "Alpha", true, false));
        QCOMPARE(combo.currentText(), QStringLiteral("Dev"));
        // Two signals are watched, the one QComboBox itself sends on a user's choice and the
        // combo's own selection signal; neither may report a row selected during the rebuild.
        QSignalSpy activated(&combo, QOverload<int>::of(&QComboBox::activated));
        QSignalSpy picked(&combo, &CMOXHierarchicalComboBox::signalComboBoxSelectionChanged);
        fixture.manager.BeginUpdateBranchTreeModel();
        // An index of -1 is how QComboBox says that no row is current.
        QCOMPARE(combo.currentIndex(), -1);
        fixture.manager.EndUpdateBranchTreeModel();
        QCOMPARE(combo.currentText(), QStringLiteral("Dev"));
        // Drops what the rebuild may have sent, so that the counts below speak for the selection
        // of Fix alone.
        activated.clear();
        picked.clear();
        // Saves the state directly instead of through the manager. The branch model stays filled,
        // so Fix still has a valid row to select while the controller is between saving and
        // restoring.
        controller.SaveBranchViewState();
        const QModelIndex fix = controller.GetBranchProxy()->mapFromSource(
            fixture.manager.GetBranchTreeModel()->FindIndexForBranch("Fix", "Alpha"));
        QVERIFY(fix.isValid());
        combo.GetTree()->SelectOnly(fix);
        QCOMPARE(activated.count(), 0);
        QCOMPARE(picked.count(), 0);
        QCOMPARE(combo.currentText(), QStringLiteral("Dev"));
        controller.RestoreBranchViewState();
        QCOMPARE(combo.currentText(), QStringLiteral("Dev"));
        // GetSelectedBranch returns a branch the caller frees; the temporary unique_ptr lives to
        // the end of the comparison, long enough for the name to be read.
        QCOMPARE(ToQString(std::unique_ptr<CMOXBranch>(controller.GetSelectedBranch())->m_name), QStringLiteral("Dev"));
    }

    // A combo box alone whose branch and mainline are both gone after the
    // branches are rebuilt (its mainline deleted on the server) picks its
    // drop-down's first selectable row: a first mainline the box may not
    // pick (the branch difference dialog's second box) is passed over.
    void aComboWhoseBranchIsGonePicksItsFirstSelectableRow() {
        using tmoxtest::MakeBranchList;
        // Functions rather than values, so that each of the two fills gets newly built lists.
        const auto alpha = [] { return MakeBranchList("{A}", {{0, kNone, "Alpha", "Alpha", 1, 0}}); };
        const auto beta = [] { return MakeBranchList("{B}", {{0, kNone, "Beta", "Beta", 1, 0}}); };
        CMOXBranchRepoFileModelManager manager(nullptr);
        CMOXBranchTreeModel& model = *manager.GetBranchTreeModel();
        tmoxtest::FillBranchTree(model,
                                 {alpha(), beta(),
                                  MakeBranchList("{G}", {{0, kNone, "Gamma", "Gamma", 1, 0}, {4, 0, "Dev", "Gamma", 0, 0}})},
                                 Fixture::Stamp());
        CMOXBranchComboBox combo;
        CMOXCommonBranchRepoFileViewController controller(&manager, nullptr, nullptr, nullptr, &combo, nullptr);
        // Alpha comes first in the drop-down but may not be chosen, so picking simply the first
        // row would give the wrong branch.
        controller.SetBranchTreeViewFilterUnselectableBranchName("Alpha");
        QVERIFY(controller.SetSelectedBranch("Dev", "Gamma", true, false));
        QCOMPARE(combo.currentText(), QStringLiteral("Dev"));
        manager.BeginUpdateBranchTreeModel();
        // The second fill leaves out Gamma and with it Dev, between the saving in the begin call
        // and the restoring in the end call. The saved branch and its mainline then both fail to
        // be found, and Alpha is passed over in favour of Beta.
        tmoxtest::FillBranchTree(model, {alpha(), beta()}, Fixture::Stamp());
        manager.EndUpdateBranchTreeModel();
        const std::unique_ptr<CMOXBranch> selected(controller.GetSelectedBranch());
        QVERIFY(selected);
        QCOMPARE(ToQString(selected->m_name), QStringLiteral("Beta"));
        // The box adds "(mainline)" to a mainline's name, while the record's own name stays
        // "Beta".
        QCOMPARE(combo.currentText(), QStringLiteral("Beta (mainline)"));
    }

    // A row of the branch picker that cannot be read while the state is
    // saved (its proxy throws) ends the walk: the expanded row read before
    // it opens again after the rebuild, and the combo still keeps out of the
    // rebuild what its drop-down selects meanwhile.
    void anUnreadableRowEndsTheSavedBranchWalk() {
        // Throws once when the chosen row is mapped to the source. It disarms itself before
        // throwing, so the same row can be read normally afterwards, and the cleared index also
        // tells the test that the walk got that far. The index is mutable because mapToSource is
        // const.
        struct UnreadableRow : CMOXBranchTreeSortFilterModel {
            mutable QPersistentModelIndex armed;
            QModelIndex mapToSource(const QModelIndex& index) const override {
                if (armed.isValid() && index == armed) {
                    armed = QPersistentModelIndex();
                    throw std::runtime_error("unreadable row");
                }
                return CMOXBranchTreeSortFilterModel::mapToSource(index);
            }
        };
        Fixture fixture;
        CMOXBranchComboBox combo;
        CMOXCommonBranchRepoFileViewController controller(&fixture.manager, nullptr, nullptr, nullptr, &combo,
                                                          nullptr);
        // The controller is handed the proxy, which the test does not delete; the check that
        // follows shows that the combo's drop-down now runs on it too.
        auto* proxy = new UnreadableRow;
        controller.ReplaceBranchTreeViewSortFilter(proxy);
        QCOMPARE(combo.GetTreeModel(), static_cast<QSortFilterProxyModel*>(proxy));
        // Looks the row up on every call, since indexes taken before the rebuild no longer hold
        // after it.
        const auto row = [&](const char* name) { return controller.GetProxyIndexForMOXBranch(name, "Alpha", false); };
        QVERIFY(controller.SetSelectedBranch("Alpha", "Alpha", true, false));
        // Both rows are open before the save. The walk meets Alpha first and records it, then
        // fails on Dev, so Alpha alone is expected to open again.
        combo.ExpandBranch(row("Alpha"));
        combo.ExpandBranch(row("Dev"));
        QVERIFY(combo.isExpanded(row("Dev")));
        QSignalSpy picked(&controller, &CMOXCommonBranchRepoFileViewController::signalBranchSelectionChanged);
        proxy->armed = row("Dev");
        // The exception must not leave this call. Had it done so, the test would end here and the
        // rebuild would stay half begun.
        fixture.manager.BeginUpdateBranchTreeModel();
        QVERIFY(!proxy->armed.isValid());
        // The selection falls inside the rebuild, after the walk was cut short, and must still be
        // held back from the controller's listeners.
        combo.GetTree()->SelectOnly(row("Fix"));
        QCOMPARE(picked.count(), 0);
        fixture.manager.EndUpdateBranchTreeModel();
        QVERIFY(combo.isExpanded(row("Alpha")));
        QVERIFY(!combo.isExpanded(row("Dev")));
        QCOMPARE(ToQString(std::unique_ptr<CMOXBranch>(controller.GetSelectedBranch())->m_name),
                 QStringLiteral("Alpha"));
        // The same selection after the rebuild is reported, which shows that the holding back
        // ended with it.
        combo.GetTree()->SelectOnly(row("Fix"));
        QVERIFY(picked.count() > 0);
    }

    // The lists queued during a rebuild: a recursive view's list below a
    // later recursive view's is dropped (that one's fetch holds it); one that
    // only starts with the same letters is not below it and is kept.
    void aRecursiveListDropsOnlyTheListsBelowIt() {
        // The first list is queued, then the second. "Alpha/src/lib" continues "Alpha/src" with a
        // slash and is dropped; "Alpha/srcs" continues it with a letter and is kept. The last row
        // shows that this works in one direction: a later list below an earlier one removes
        // nothing, and both stay queued.
        const struct {
            const char* first;
            const char* second;
            const char* queued;
        } rows[] = {
            {"Alpha/src/lib", "Alpha/src", "Alpha/src"},
            {"Alpha/srcs", "Alpha/src", "Alpha/srcs Alpha/src"},
            {"Alpha/src2/lib", "Alpha/src", "Alpha/src2/lib Alpha/src"},
            {"Alpha/doc", "Alpha/src", "Alpha/doc Alpha/src"},
            {"Alpha/src", "Alpha/src/lib", "Alpha/src Alpha/src/lib"},
        };
        for (const auto& row : rows) {
            Fixture fixture;
            // Two controllers, as the queued lists are to come from different views.
            Panes first(fixture.manager), second(fixture.manager);
            first.controller.SetPendingFileList(
                new CMOXPendingFileListWrapper(nullptr, &first.controller, "Alpha", row.first, true, false));
            second.controller.SetPendingFileList(
                new CMOXPendingFileListWrapper(nullptr, &second.controller, "Alpha", row.second, true, false));
            // The order of these two calls is what the test is about: it makes the second path the
            // later one.
            fixture.manager.PreserveFileListForController(&first.controller);
            fixture.manager.PreserveFileListForController(&second.controller);
            QStringList queued;
            for (const CMOXPendingFileListWrapper* entry : fixture.manager.GetPendingFileLists())
                queued << ToQString(entry->m_repository);
            QCOMPARE(queued.join(' '), QString::fromUtf8(row.queued));
            // Empties the queue while both controllers still exist, since the queued entries were
            // built with pointers to them.
            fixture.manager.ClearPendingFileLists();
        }
    }

    void theLastViewOfABranchFreesItsData() {
        Fixture fixture;
        // Held by unique_ptr so that each view can be closed at a chosen point while the manager
        // lives on.
        auto first = std::make_unique<Panes>(fixture.manager);
        auto second = std::make_unique<Panes>(fixture.manager);
        QVERIFY(first->controller.SetSelectedBranch("Dev", "Alpha", true, false));
        QVERIFY(second->controller.SetSelectedBranch("Dev", "Alpha", true, false));
        // Stores status 3 under mainline id "{A}", branch 4 (Dev) and archive id 1; it must vanish
        // together with Dev's tree.
        fixture.manager.StoreFileStatusInDataStore("{A}", 4, 1, 3);
        first.reset();
        // The second view still shows Dev, so closing the first frees neither the tree nor the
        // stored status.
        QVERIFY(fixture.Item("Dev")->GetTopmostRepoTreeModelItem());
        QCOMPARE(fixture.manager.GetFileStatusFromDataStore("{A}", 4, 1), int64_t(3));
        second.reset();
        QVERIFY(!fixture.Item("Dev")->GetTopmostRepoTreeModelItem());
        // -1 is the answer when nothing is stored.
        QCOMPARE(fixture.manager.GetFileStatusFromDataStore("{A}", 4, 1), int64_t(-1));
        // No view shows Alpha at this point, yet its tree stays: closing a view frees the data of
        // the branch that view had, not of all branches without a view.
        QVERIFY(fixture.Item("Alpha")->GetTopmostRepoTreeModelItem());
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
    }

    void aBranchSelectionShowsItsTreeAndRepositoriesSelectByPathOrId() {
        Fixture fixture;
        Panes panes(fixture.manager);
        QSignalSpy branchChanged(&panes.controller, &CMOXCommonBranchRepoFileViewController::signalBranchSelectionChanged);
        QVERIFY(panes.controller.SetSelectedBranch("Dev", "Alpha", true, false));
        // A single selection must be announced once, even though it also fills the repository tree
        // and selects a repository there.
        QCOMPARE(branchChanged.count(), 1);
        QCOMPARE(panes.controller.GetRepoTreeModel()->GetRoot(), fixture.Item("Dev")->GetTopmostRepoTreeModelItem());
        QCOMPARE(panes.Selected(), QStringLiteral("Alpha"));  // the default: the topmost repository
        QCOMPARE(panes.controller.GetBranchModelItemAssociatedWithController(), fixture.Item("Dev"));
        // An id of 0xFFFFFFFF means that no id is given and the path alone decides. With
        // "Alpha/doc" and id 2, the id belongs to Alpha/src and outranks the path. The rows run in
        // order on the same panes: the two that find nothing expect Alpha/doc because the row
        // before them left it selected.
        const struct {
            const char* path;
            uint32_t id;
            bool found;
            const char* selected;
        } rows[] = {
            {"Alpha/src", 0xFFFFFFFFu, true, "Alpha/src"},
            {"alpha/SRC/lib", 0xFFFFFFFFu, true, "Alpha/src/lib"},
            {"Alpha/doc", 2, true, "Alpha/src"},       // moved: the id wins
            {"Alpha/gone", 50, true, "Alpha/doc"},     // no such path: by id
            {"Alpha/doc", 50, true, "Alpha/doc"},
            {"Alpha/gone", 0xFFFFFFFFu, false, "Alpha/doc"},
            {"", 0xFFFFFFFFu, false, "Alpha/doc"},
        };
        for (const auto& row : rows) {
            QCOMPARE(panes.controller.SetSelectedRepo(row.path, false, row.id), row.found);
            QCOMPARE(panes.Selected(), QString::fromUtf8(row.selected));
        }
        // Collapsing a row above the selection selects that row.
        QVERIFY(panes.controller.SetSelectedRepo("Alpha/src/lib", false, 0xFFFFFFFFu));
        // The row has to be open first, since collapsing a closed row changes nothing in a
        // QTreeView. The selected Alpha/src/lib would then be hidden inside it.
        panes.repositories.expand(panes.Shown("Alpha/src"));
        panes.repositories.collapse(panes.Shown("Alpha/src"));
        QCOMPARE(panes.Selected(), QStringLiteral("Alpha/src"));
        // GetSelectedRepo returns a record for the caller to free, and it must agree with the
        // cached one read above.
        std::unique_ptr<CMOXFileListObj> selected(panes.controller.GetSelectedRepo());
        QVERIFY(selected && selected->m_repositoryPath == "Alpha/src");
        QCOMPARE(ToQString(panes.controller.GetParentOfSelectedRepo()->m_repositoryPath), QStringLiteral("Alpha"));
    }

    void expandedRepositoriesFollowTheMainlineAcrossBranches() {
        Fixture fixture;
        Panes panes(fixture.manager);
        QVERIFY(panes.controller.SetSelectedBranch("Alpha", "Alpha", true, false));
        // The rows are opened while Alpha is shown. Dev is never expanded by hand, so its open
        // rows later on can only come from what was kept for the common mainline.
        panes.repositories.expand(panes.Shown("Alpha"));
        panes.repositories.expand(panes.Shown("Alpha/src"));
        QVERIFY(panes.controller.SetSelectedRepo("Alpha/src/lib", false, 0xFFFFFFFFu));
        QVERIFY(panes.controller.SetSelectedBranch("Dev", "Alpha", true, false));
        // Dev's own tree must be on show, or the checks of expansion and selection would merely
        // find Alpha's rows again.
        QCOMPARE(panes.controller.GetRepoTreeModel()->GetRoot(), fixture.Item("Dev")->GetTopmostRepoTreeModelItem());
        QVERIFY(panes.repositories.isExpanded(panes.Shown("Alpha/src")));
        QCOMPARE(panes.Selected(), QStringLiteral("Alpha/src/lib"));
        // The call allocates the list and passes it out through the pointer, and the caller frees
        // it.
        CZQStringList* paths = nullptr;
        panes.controller.GetExpandedRepoPaths(paths, true);
        std::unique_ptr<CZQStringList> owned(paths);
        // The selected path comes first, and then the expanded rows from the top down.
        QCOMPARE(Texts(*owned), QStringList({QStringLiteral("Alpha/src/lib"), QStringLiteral("Alpha"), QStringLiteral("Alpha/src")}));
    }

    void aRefreshKeepsTheSelectionAndTheExpandedBranches() {
        Fixture fixture;
        Panes panes(fixture.manager);
        // The proxy index is used at once and looked up again after the refresh, because the
        // rebuilt model invalidates it.
        const QModelIndex alpha = panes.controller.GetBranchProxyIndexForBranch(fixture.Item("Alpha")->GetBranch());
        panes.branches.expand(alpha);
        QVERIFY(panes.controller.SetSelectedBranch("Fix", "Alpha", true, false));
        QSignalSpy failed(&panes.controller, &CMOXCommonBranchRepoFileViewController::signalErrorDuringUpdate);
        // The state is checked straight after this call, so the refresh has to be finished, with
        // the selection restored, by the time it returns.
        fixture.manager.RefreshAllBranches();
        QVERIFY(!panes.controller.IsUpdating());
        QCOMPARE(failed.count(), 0);
        std::unique_ptr<CMOXBranch> selected(panes.controller.GetSelectedBranch());
        QVERIFY(selected && selected->m_name == "Fix");
        QVERIFY(panes.branches.isExpanded(panes.controller.GetBranchProxyIndexForBranch(fixture.Item("Alpha")->GetBranch())));
        std::unique_ptr<CMOXBranch> parent(panes.controller.GetSelectedBranchParent());
        // Fix hangs below Dev, not directly below the mainline, so its parent is Dev; Dev carries
        // no restricted flag, which the last check relies on.
        QVERIFY(parent && parent->m_name == "Dev");
        QVERIFY(!panes.controller.IsImmediateParentBranchRestricted());
    }

    // A connect again builds the branch tree anew and a logout empties it: a
    // view still registered lets go of the old items (its branch's
    // repository tree and the file list shown from it among them); after a
    // connect again it shows its branch again from the new tree.
    void theShownTreeIsLetGoAtAConnectAgainAndALogout_data() {
        // QtTest calls the slot ending in _data first and then runs the test once for each row,
        // with the value read by QFETCH.
        QTest::addColumn<bool>("logout");
        QTest::newRow("connect again") << false;
        QTest::newRow("logout") << true;
    }
    void theShownTreeIsLetGoAtAConnectAgainAndALogout() {
        QFETCH(bool, logout);
        Fixture fixture;
        // The views are created here and not through Panes because a file list view is needed as
        // well. All of them are declared before the controller and so outlive it.
        CMOXTreeView branches(nullptr, false), repositories(nullptr, false);
        CMOXSourceFileListView files(nullptr, nullptr);
        CMOXCommonBranchRepoFileViewController controller(&fixture.manager, &branches, &repositories, &files);
        QVERIFY(controller.SetSelectedBranch("Dev", "Alpha", true, false));
        QVERIFY(controller.GetRepoTreeModel()->GetRoot());
        QVERIFY(repositories.model()->rowCount() > 0);
        CMOXRepoTreeModelItem* doc = fixture.manager.FindModelItemForRepo("Dev", "Alpha/doc");
        QVERIFY(doc);
        // One file is hung on the Alpha/doc item of the old tree and then shown, so the file list
        // model points into data that goes away with that tree.
        auto* list = new CMOXFileListContainerModelItem(
            doc, tmoxtest::MakeFileList("Alpha/doc", {{11, "a.txt", "1", 2}}), nullptr, &fixture.manager,
            Fixture::Stamp(), false);
        doc->SetFileList(list, false);
        controller.GetFileListModel()->DisplayFileListChanged(list, false);
        QCOMPARE(controller.GetFileListProxy()->rowCount(), 1);
        if (logout) {
            fixture.manager.EmptyModel();
        } else {
            // The two lists run in parallel, one time for each branch list. Both are passed to
            // InitializeFrom and not deleted here.
            auto* lists = new CMOXBranchListList;
            auto* times = new CVRDateTimeList;
            lists->AddMOXBranchListToList(tmoxtest::MakeBranchList(
                "{A}", {{0, kNone, "Alpha", "Alpha", 1, 0}, {4, 0, "Dev", "Alpha", 0, 0}, {7, 4, "Fix", "Alpha", 1, 0}}));
            times->AddDateTime(new CVRDateTime(Fixture::Stamp()));
            fixture.manager.InitializeFrom(lists, times);
        }
        QVERIFY(!controller.IsUpdating());
        // The text is read before the row count on purpose: a view model still holding old items
        // would have to touch them to answer. An emptied model gives an invalid index, whose data
        // is an empty string.
        QCOMPARE(repositories.model()->index(0, 0).data().toString(), QString());
        QCOMPARE(repositories.model()->rowCount(), 0);
        QVERIFY(!controller.GetRepoTreeModel()->GetRoot());
        QCOMPARE(controller.GetFileListProxy()->index(0, 0).data().toString(), QString());
        QCOMPARE(controller.GetFileListProxy()->rowCount(), 0);
        // The file list model must drop its container as well, since that belonged to an item of
        // the old tree.
        QVERIFY(!controller.GetFileListModel()->GetCurrentContainer());
        if (logout) {
            QCOMPARE(branches.model()->rowCount(), 0);
            // After a logout there is no branch to find again, so the rest concerns the connect
            // alone.
            return;
        }
        std::unique_ptr<CMOXBranch> selected(controller.GetSelectedBranch());
        QVERIFY(selected && selected->m_name == "Dev");
        // The selected item must be the one from the new tree; an item remembered from before
        // would differ from what the model now returns.
        QCOMPARE(controller.GetSelectedBranchModelItem(), fixture.Item("Dev"));
        // The new item starts without a repository tree, because nothing in this test fetches one,
        // which is also why the repository view above is empty.
        QVERIFY(!fixture.Item("Dev")->GetTopmostRepoTreeModelItem());
    }

    void forcingShowsAHiddenBranchButNeverARestrictedOne() {
        Fixture fixture;
        Panes panes(fixture.manager);
        // The third argument forces the selection. Without it a branch that the filter hides is
        // refused; with it Hidden is shown and selected, but Secret is still refused.
        QVERIFY(!panes.controller.SetSelectedBranch("Hidden", "Alpha", false, false));
        QVERIFY(panes.controller.SetSelectedBranch("Hidden", "Alpha", true, false));
        std::unique_ptr<CMOXBranch> selected(panes.controller.GetSelectedBranch());
        QVERIFY(selected && selected->m_name == "Hidden");
        QVERIFY(!panes.controller.SetSelectedBranch("Secret", "Alpha", true, false));
        // An empty mainline looks the mainline up by its own name.
        QVERIFY(panes.controller.SetSelectedBranch("Alpha", "", true, false));
        QVERIFY(panes.controller.IsImmediateParentBranchRestricted());  // a mainline has no parent
    }

    void anUnchangedMainlineAsksNothingButItsTreesGoOutdated() {
        Fixture fixture;
        // Names and times are matched by position, and the time given for Alpha is the one its
        // branch list was filled with, so there is nothing new to ask for.
        CZQStringList names;
        names.AddStringToList("Alpha");
        CVRDateTimeList times;
        times.AddDateTime(new CVRDateTime(Fixture::Stamp()));
        std::vector<CZQString> mainlines;
        // Checked beforehand, so that the change below is known to come from BuildBranchListAsks.
        QVERIFY(!fixture.Item("Dev")->GetTopmostRepoTreeModelItem()->IsCacheOutdated(Fixture::Stamp(), true));
        fixture.manager.BuildBranchListAsks(&names, &times, &mainlines);
        QCOMPARE(mainlines.size(), size_t(0));
        for (const char* branch : {"Alpha", "Dev"}) {
            const CMOXRepoTreeTopmostModelItem* tree = fixture.Item(branch)->GetTopmostRepoTreeModelItem();
            // Asking with the tree's own update time rules out a difference in times as the
            // reason: the tree itself has been marked outdated. This reaches Dev too, though just
            // the mainline was named.
            QVERIFY(tree->IsCacheOutdated(tree->GetLastUpdate(), true));
        }
        // An invalid index names no branch, so the call reports false.
        QVERIFY(!fixture.manager.ProcessBranchSelectionChangeForModelIndex(QModelIndex(), true));
    }

    void aFetchedTreeOrItsFailureIsApplied() {
        // A server not found or busy counts as a lost connection and leaves the old tree in place.
        // An inactive mainline takes the tree away without a disconnect. A refusal of access
        // changes neither.
        const struct {
            CmdStatus status;
            bool withTree;
            bool treeAfter;   // Dev has a tree afterwards
            bool replaced;    // by the fetched one
            int disconnects;
        } rows[] = {
            {kCmdStatusOK, true, true, true, 0},
            {kCmdStatusServerNotFound, false, true, false, 1},
            {kCmdStatusServerBusy, false, true, false, 1},
            {kCmdStatusMainlineInactive, false, false, false, 0},
            {kCmdStatusNoSecurityAccess, false, true, false, 0},
        };
        for (const auto& row : rows) {
            Fixture fixture;
            Panes panes(fixture.manager);
            QVERIFY(panes.controller.SetSelectedBranch("Dev", "Alpha", true, false));
            QSignalSpy lost(&fixture.manager, &CMOXBranchRepoFileModelManager::signalServerDisconnect);
            CMOXBranchTreeModelItem* dev = fixture.Item("Dev");
            const CMOXRepoTreeTopmostModelItem* before = dev->GetTopmostRepoTreeModelItem();
            // Set as if a fetch were under way; the flag must be cleared whatever the status, or
            // the branch would go on looking busy after a failure.
            fixture.manager.SetBranchIsLoading(dev, true);
            CVRDateTime later;
            later.SetDateTime(2024, 6, 1, 8, 0, 0);
            fixture.manager.HandleUpdateRepoTree(dev, row.status,
                                                 row.withTree ? MakeRepoNode("Alpha", 1, {}) : nullptr, later);
            QCOMPARE(dev->GetTopmostRepoTreeModelItem() != nullptr, row.treeAfter);
            // The pointers differ in two cases, when a fetched tree took the old one's place and
            // when no tree is left, as null also differs from the old address.
            QCOMPARE(dev->GetTopmostRepoTreeModelItem() != before, row.replaced || !row.treeAfter);
            QCOMPARE(lost.count(), row.disconnects);
            QVERIFY(!(dev->GetBranch()->m_flags & CMOXBranch::kFlagLoading));
            // The view shows whatever the branch holds now, never the old tree.
            QCOMPARE(panes.controller.GetRepoTreeModel()->GetRoot(), dev->GetTopmostRepoTreeModelItem());
            // Lets work on the pool end before this row's manager and views are destroyed.
            QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
        }
    }

    void aResultForABranchThatLeftTheModelIsDropped() {
        Fixture fixture;
        // The branch is built by hand and never added to the model, like one deleted while its
        // query was running. The result must be dropped without harm to the trees of other
        // branches, for which Dev stands here.
        auto* gone = new CMOXBranch;
        gone->m_name = "Gone";
        gone->m_rootRepositoryPath = "Alpha";
        fixture.manager.slotCommsThreadResult(
            new CMOXCommsThreadQuery_GetRepoTree(gone, "Alpha", true, false, 500, true, nullptr));
        QVERIFY(fixture.Item("Dev")->GetTopmostRepoTreeModelItem());
    }

    void expandedPathsAreKeptWithTheirAncestorsPerBranch() {
        Fixture fixture;
        Panes panes(fixture.manager);
        QVERIFY(panes.controller.SetSelectedBranch("Dev", "Alpha", true, false));
        panes.repositories.expand(panes.Shown("Alpha"));
        panes.repositories.expand(panes.Shown("Alpha/src"));
        QVERIFY(panes.controller.SetSelectedRepo("Alpha/src/lib", false, 0xFFFFFFFFu));
        // Kept twice in a row to show that a repeat adds no second key and no duplicate paths.
        fixture.manager.PreserveExpandedRepoListForController(&panes.controller);
        fixture.manager.PreserveExpandedRepoListForController(&panes.controller);
        // A reference to the manager's own map, so it sees the clearing below without being
        // fetched again.
        const auto& map = fixture.manager.GetExpandedRepoPathMap();
        // The key joins branch and mainline as "Dev::Alpha", which keeps branches of the same name
        // in different mainlines apart.
        QCOMPARE(map.keys(), QStringList({QStringLiteral("Dev::Alpha")}));
        // Parents come before their children, so the rows can be opened again in list order.
        // Alpha/src/lib was never expanded and is there as the selected repository.
        QCOMPARE(Texts(*map.value(QStringLiteral("Dev::Alpha"))),
                 QStringList({QStringLiteral("Alpha"), QStringLiteral("Alpha/src"), QStringLiteral("Alpha/src/lib")}));
        fixture.manager.ClearExpandedRepoPaths();
        QVERIFY(fixture.manager.GetExpandedRepoPathMap().isEmpty());
    }

    void linkSelectionCodes() {
        Fixture fixture;
        Panes panes(fixture.manager);
        // 0 means that the branch was not found, 1 that the branch was found but no repository,
        // and 2 that a repository was selected. In "Alpha/doc/readme.txt" the last part is taken
        // as a file name and Alpha/doc is selected; "Alpha/none/x.c" stays at 1 because the part
        // before the file name does not exist either.
        const struct {
            const char* branch;
            const char* path;
            int code;
            const char* selected;  // repository afterwards, or null to skip
        } rows[] = {
            {"Nope", "Alpha/src", 0, nullptr},
            {"Dev", "", 1, nullptr},
            {"Dev", "Alpha/src/", 2, "Alpha/src"},
            {"Dev", "Alpha/src/lib", 2, "Alpha/src/lib"},
            {"Dev", "Alpha/doc/readme.txt", 2, "Alpha/doc"},  // no file list to select the file in
            {"Dev", "Alpha/none/", 1, nullptr},
            {"Dev", "Alpha/none/x.c", 1, nullptr},
        };
        for (const auto& row : rows) {
            QCOMPARE(panes.controller.SetSelectionTo("Alpha", row.branch, row.path), row.code);
            // The selection is compared for code 2 alone; the other rows carry null and leave it
            // open.
            if (row.selected) QCOMPARE(panes.Selected(), QString::fromUtf8(row.selected));
        }
    }
};
TMOX_QTEST_CLASS(CMOXCommonBranchRepoFileViewControllerTest)

#include "CMOXCommonBranchRepoFileViewController_test.moc"
