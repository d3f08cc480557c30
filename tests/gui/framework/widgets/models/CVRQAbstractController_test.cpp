// The controller: which refresh fetches again, which only re-roots, and
// which views stop painting while the data is rebuilt.
#include <QSet>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QtTest>

#include <functional>
#include <memory>

#include "TestTreeModel.h"
#include "gui/framework/widgets/models/CVRQAbstractController.h"
#include "gui/framework/widgets/models/CVRQAbstractSortFilterProxyModel.h"
#include "support/qt/QtTestMain.h"

namespace {

// A proxy whose root the test chooses; it counts its re-sorts and hides
// the nodes the test names until its mappings are rebuilt.
class RootedProxy : public CVRQAbstractSortFilterProxyModel {
public:
    RootedProxy(QAbstractItemModel* source) : CVRQAbstractSortFilterProxyModel(nullptr, source) {}
    // Returns an index of the source model, not of the proxy. It is invalid until a test sets
    // m_root, which is the state the invalid-root case asks for.
    QModelIndex GetSourceRootIndex() override { return m_root; }
    // Counts, then sorts as usual. The count is how aLateRootIsSetAfterOneRebuild tells one
    // rebuild of the mappings from two.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override {
        ++m_sorts;
        CVRQAbstractSortFilterProxyModel::sort(column, order);
    }
    // Persistent, so that the chosen root goes on pointing at its node when rows around it are
    // inserted or removed.
    QPersistentModelIndex m_root;
    // Changing this set does not touch the mappings already built: filterAcceptsRow reads it the
    // next time rows are filtered. The late-root test relies on that delay.
    QSet<const CVRQAbstractModelItem*> m_hidden;
    int m_sorts = 0;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override {
        const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
        // The test's own list comes first; a node that is not on it still has to pass the base
        // filter.
        if (m_hidden.contains(GetItemForIndex(index))) return false;
        return CVRQAbstractSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
    }
};

// Counts updates and records which views were frozen during each.
class CountingController : public CVRQAbstractController {
public:
    // Stands in for the fetch and changes no data. RefreshDataForView calls it while the affected
    // views are frozen, so the state of the viewports has to be read here: after the refresh they
    // paint again. The set is cleared first and so describes the latest update alone.
    QModelIndex UpdateDataForView(QAbstractItemView* view) override {
        ++m_updates;
        m_frozen.clear();
        for (QTreeView* v : m_all) {
            if (!v->viewport()->updatesEnabled()) m_frozen.insert(v);
        }
        m_updatedView = view;
        return QModelIndex();
    }
    // Borrowed pointers, filled in by the fixture, which owns the views.
    QList<QTreeView*> m_all;
    int m_updates = 0;
    QSet<QTreeView*> m_frozen;
    QAbstractItemView* m_updatedView = nullptr;
};

// The tree: A (A1 (A11)), B (B1); views v0, v1, v2 each with its own proxy.
struct Fixture {
    // Members are built in this order, and the node initialisers below call into the model, so the
    // model has to stay first. It is also destroyed last, after the proxies and views that read
    // from it.
    TestModel model;
    TestNode* a = model.AddTop({QStringLiteral("A")});
    TestNode* a1 = model.AddChild(a, {QStringLiteral("A1")});
    TestNode* a11 = model.AddChild(a1, {QStringLiteral("A11")});
    TestNode* b = model.AddTop({QStringLiteral("B")});
    TestNode* b1 = model.AddChild(b, {QStringLiteral("B1")});
    CountingController controller;
    std::vector<std::unique_ptr<QTreeView>> views;
    std::vector<std::unique_ptr<RootedProxy>> proxies;

    Fixture() {
        for (int i = 0; i < 3; ++i) {
            proxies.push_back(std::make_unique<RootedProxy>(&model));
            views.push_back(std::make_unique<QTreeView>());
            views.back()->setModel(proxies.back().get());
            controller.m_all.append(views.back().get());
        }
    }
    // Runs before any member is destroyed, so each view is still alive when the controller lets go
    // of it.
    ~Fixture() {
        for (auto& v : views) controller.UnregisterView(v.get());
    }
    QModelIndex Index(CVRQAbstractModelItem* node) const { return model.GetIndexForModelItem(node); }
    // A null node gives an invalid index, which is how a case asks for a view without a root.
    void Root(int view, CVRQAbstractModelItem* node) { proxies[view]->m_root = Index(node); }
    // Registers the view and brings it up to date.
    void Load(int view, CVRQAbstractModelItem* node) {
        Root(view, node);
        controller.RefreshDataForView(views[view].get(), false);
        // The first refresh of a view counts as an update. Clearing the counters afterwards leaves
        // a case with the updates caused by the refresh it tests.
        controller.m_updates = 0;
        controller.m_frozen.clear();
    }
    QTreeView* V(int i) const { return views[i].get(); }
};

// Arrange prepares the fixture, then the view numbered by refreshed is refreshed once. Updated is
// the expected return value, updates the expected number of fetches, and frozen the numbers of the
// views that must not paint during the fetch.
struct Case {
    const char* name;
    std::function<void(Fixture&)> arrange;
    int refreshed;
    bool force;
    bool updated;
    int updates;
    QList<int> frozen;
};

}  // namespace

class CVRQAbstractControllerTest : public QObject {
    Q_OBJECT

private slots:
    void refreshCases() {
        const std::vector<Case> cases = {
            {"first refresh registers and updates", [](Fixture& f) { f.Root(0, f.a); }, 0, false, true, 1, {0}},
            {"unchanged root does nothing", [](Fixture& f) { f.Load(0, f.a); }, 0, false, false, 0, {}},
            {"invalid root always updates and freezes every view",
             [](Fixture& f) {
                 // With no root the update may touch the whole tree, so v1 on B is frozen along
                 // with the two views on A.
                 f.Load(0, f.a);
                 f.Load(1, f.b);
                 f.Load(2, f.a);
                 f.Root(0, nullptr);
             },
             0, false, true, 1, {0, 1, 2}},
            {"two views on one node: a forced node updates both",
             [](Fixture& f) {
                 // The refresh is asked of v1 alone, yet v0 shows the same node and is frozen with
                 // it. v2 on B is outside the stale subtree and goes on painting.
                 f.Load(0, f.a);
                 f.Load(1, f.a);
                 f.Load(2, f.b);
                 f.controller.ForceUpdateForIndex(f.Index(f.a));
             },
             1, false, true, 1, {0, 1}},
            {"stale grandchild updates its view, sibling subtree untouched",
             [](Fixture& f) {
                 // A11 lies two levels below v0's root, so the search for stale nodes has to cover
                 // the whole subtree and not just the root and its children.
                 f.Load(0, f.a);
                 f.Load(1, f.b);
                 f.controller.ForceUpdateForIndex(f.Index(f.a11));
             },
             0, false, true, 1, {0}},
            {"a view rooted below the stale node is frozen too",
             [](Fixture& f) {
                 // v1 starts at A1, inside the subtree of A that is being fetched again. Its rows
                 // may change during the update even though its own root is not the stale node.
                 f.Load(0, f.a);
                 f.Load(1, f.a1);
                 f.controller.ForceUpdateForIndex(f.Index(f.a));
             },
             0, false, true, 1, {0, 1}},
            {"stale node in another subtree does nothing",
             [](Fixture& f) {
                 // B1 is not below A, so the refresh of v0 finds nothing to do and returns false.
                 f.Load(0, f.a);
                 f.controller.ForceUpdateForIndex(f.Index(f.b1));
             },
             0, false, false, 0, {}},
            {"forced refresh updates", [](Fixture& f) { f.Load(0, f.a); }, 0, true, true, 1, {0}},
            {"another loaded root only re-roots",
             [](Fixture& f) {
                 // A change of root is not a reason to fetch: no entry is pending for B and the
                 // refresh is not forced. That the view does move to B is checked in
                 // reRootingSetsTheViewsRoot.
                 f.Load(0, f.a);
                 f.Root(0, f.b);
             },
             0, false, false, 0, {}},
        };
        for (const Case& c : cases) {
            // Registrations and pending entries live in the controller, so each case starts with a
            // new one.
            Fixture f;
            c.arrange(f);
            const bool updated = f.controller.RefreshDataForView(f.V(c.refreshed), c.force);
            QVERIFY2(updated == c.updated, c.name);
            QVERIFY2(f.controller.m_updates == c.updates, c.name);
            QSet<QTreeView*> frozen;
            for (int i : c.frozen) frozen.insert(f.V(i));
            QVERIFY2(f.controller.m_frozen == frozen, c.name);
            // Painting must be back on for all three views, whether or not an update ran; a view
            // left frozen would stop showing changes.
            for (auto& v : f.views) QVERIFY2(v->viewport()->updatesEnabled(), c.name);
            QVERIFY2(f.controller.IsViewRegistered(f.V(c.refreshed)), c.name);
        }
    }

    // Marking A twice leaves one pending entry, and the refresh of v0 uses it up. v1 shows the
    // same node, so that one fetch has already covered it: its own refresh returns false and the
    // update count stays at 1.
    void aConsumedEntryDoesNotUpdateTheOtherView() {
        Fixture f;
        f.Load(0, f.a);
        f.Load(1, f.a);
        f.controller.ForceUpdateForIndex(f.Index(f.a));
        f.controller.ForceUpdateForIndex(f.Index(f.a));
        QCOMPARE(f.controller.PendingUpdateCount(), 1);
        QVERIFY(f.controller.RefreshDataForView(f.V(0), false));
        QCOMPARE(f.controller.PendingUpdateCount(), 0);
        QVERIFY(!f.controller.RefreshDataForView(f.V(1), false));
        QCOMPARE(f.controller.m_updates, 1);
    }

    // A forced refresh fetches without consulting the pending entries, so the one for A1 survives
    // although it lies below v0's root. The invalid index adds no entry, which is why the count is
    // 1 and not 2.
    void aForcedRefreshLeavesThePendingListAlone() {
        Fixture f;
        f.Load(0, f.a);
        f.controller.ForceUpdateForIndex(f.Index(f.a1));
        f.controller.ForceUpdateForIndex(QModelIndex());
        QVERIFY(f.controller.RefreshDataForView(f.V(0), true));
        QCOMPARE(f.controller.PendingUpdateCount(), 1);
    }

    void reRootingSetsTheViewsRoot() {
        Fixture f;
        f.Load(0, f.a);
        // The view's root is an index of its proxy, so it has to be mapped back before it can be
        // compared with an index of the model. The controller's stored root is already a source
        // index.
        QCOMPARE(f.proxies[0]->mapToSource(f.V(0)->rootIndex()), f.Index(f.a));
        f.Root(0, f.b);
        QVERIFY(!f.controller.RefreshDataForView(f.V(0), false));
        QCOMPARE(f.proxies[0]->mapToSource(f.V(0)->rootIndex()), f.Index(f.b));
        QCOMPARE(f.controller.GetStoredRootForView(f.V(0)), f.Index(f.b));
    }

    // After an update, a new root that maps only once the mappings are
    // rebuilt is set after one rebuild; one that maps at once is set and
    // then rebuilt once.
    void aLateRootIsSetAfterOneRebuild() {
        // In both rounds B begins hidden and then becomes the root. In the late round the filter
        // would accept B again but the mappings still leave it out, so B has no proxy index when
        // the refresh starts; in the other round it already has one.
        for (const bool late : {true, false}) {
            Fixture f;
            f.Load(0, f.a);
            RootedProxy& proxy = *f.proxies[0];
            proxy.m_hidden.insert(f.b);
            proxy.InvalidateModelMappings();  // B hidden now
            f.Root(0, f.b);
            if (late)
                proxy.m_hidden.clear();  // shown again only once rebuilt
            else {
                proxy.m_hidden.clear();
                proxy.InvalidateModelMappings();
            }
            // Reset last, so that rebuilds made while arranging the round are not counted.
            proxy.m_sorts = 0;
            QVERIFY(f.controller.RefreshDataForView(f.V(0), true));
            // One sort is allowed in either round. Setting the late root must not bring a second
            // rebuild with it.
            QCOMPARE(proxy.m_sorts, 1);
            QCOMPARE(proxy.mapToSource(f.V(0)->rootIndex()), f.Index(f.b));
        }
    }

    // The view needs a proxy of the controller's own family to supply the source root. A plain Qt
    // proxy and a null view are both turned away, even with force, and the view is not registered,
    // so it needs no unregistering at the end.
    void viewsWithoutTheProxyFamilyAreIgnored() {
        Fixture f;
        QSortFilterProxyModel plain;
        plain.setSourceModel(&f.model);
        QTreeView view;
        view.setModel(&plain);
        QVERIFY(!f.controller.RefreshDataForView(&view, true));
        QVERIFY(!f.controller.RefreshDataForView(nullptr, true));
        QCOMPARE(f.controller.m_updates, 0);
        QVERIFY(!f.controller.IsViewRegistered(&view));
    }
};
TMOX_QTEST_CLASS(CVRQAbstractControllerTest)

#include "CVRQAbstractController_test.moc"
