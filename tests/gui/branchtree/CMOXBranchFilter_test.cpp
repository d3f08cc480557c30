// The branch filter: the tree built and refreshed from branch lists, the
// check rules with and without enforcement, filtering by ids, the proxy's
// hiding and sorting, and the tree view's context menu.
#include <QAction>
#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "BranchTreeFixture.h"
#include "gui/branchtree/CMOXBranchFilter.h"
#include "support/qt/QtTestMain.h"

using namespace branchtreetest;

namespace {

// The names of the checked branches in pre-order, joined by ",".
QString Checked(const CMOXBranchFilterModel& model) {
    // The caller owns the list that GetCheckedBranchList returns, so the unique_ptr frees it here.
    // Branch lists count from 1, so the loop runs from 1 to GetCount() inclusive.
    std::unique_ptr<CMOXBranchList> list(model.GetCheckedBranchList());
    QStringList names;
    for (uint32_t i = 1; i <= list->GetCount(); ++i) names << ToQString(list->FetchMOXBranchAt(i)->m_name);
    return names.join(",");
}

// Takes ownership of the list, so a getter's result can be passed straight in inside a QCOMPARE
// without leaking. Don't pass a list that something else still owns.
QString Names(CMOXBranchList* raw) {
    std::unique_ptr<CMOXBranchList> list(raw);
    QStringList names;
    for (uint32_t i = 1; i <= list->GetCount(); ++i) names << ToQString(list->FetchMOXBranchAt(i)->m_name);
    return names.join(",");
}

// The proxy's rows as "name(children)" in pre-order.
QString Shown(const QAbstractItemModel& proxy, const QModelIndex& parent = QModelIndex()) {
    // Recurses into column 0. A row without visible children gets no parentheses, so Main over
    // Alpha and Zulu reads "Main(Alpha,Zulu)". The order is the proxy's own, which lets one string
    // check hiding, nesting and sorting together.
    QStringList out;
    for (int row = 0; row < proxy.rowCount(parent); ++row) {
        const QModelIndex at = proxy.index(row, 0, parent);
        const QString below = Shown(proxy, at);
        out << at.data().toString() + (below.isEmpty() ? QString() : "(" + below + ")");
    }
    return out.join(",");
}

}  // namespace

// Each slot builds its own model or controller, so no marks or options carry over from one test to
// the next. Branches are addressed by the fixture's ids, which makes a step such as "+3" mean
// Feat.
class CMOXBranchFilterTest : public QObject {
    Q_OBJECT

private slots:
    void buildsTheTreeAndDropsOrphans() {
        CMOXBranchFilterModel model;
        CMOXBranchList* list = List({{"Main", 0, kNone, 1, 0}, {"Dev", 1, 0, 0, 0}, {"Lost", 7, 99, 0, 0},
                                     {"Feat", 3, 1, 0, 0}});
        model.PopulateOrUpdateModel(list);
        // The call takes the pointer by reference and resets it, so the caller can neither use nor
        // delete the list through it afterwards.
        QVERIFY(list == nullptr);
        QCOMPARE(model.rowCount(), 1);
        const QModelIndex main = model.index(0, 0);
        QCOMPARE(main.data().toString(), QStringLiteral("Main"));
        // Only Dev counts here. Lost names parent 99, which is not in the list, so it gets no row
        // anywhere instead of being moved up to the mainline.
        QCOMPARE(model.rowCount(main), 1);
        const QModelIndex dev = model.index(0, 0, main);
        QCOMPARE(dev.data().toString(), QStringLiteral("Dev"));
        QCOMPARE(model.index(0, 0, dev).data().toString(), QStringLiteral("Feat"));
        QVERIFY(!model.GetModelIndexForBranchID(7).isValid());
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Branches"));
        QVERIFY(!model.headerData(1, Qt::Horizontal).isValid());
        // A foreign parent index gives no rows.
        CMOXBranchFilterModel other;
        CMOXBranchList* more = Family();
        other.PopulateOrUpdateModel(more);
        // The other model's Main has two children, Dev and Rel, so a count of 0 can't come from
        // reading the foreign node. The model has to notice that the index is not its own.
        QCOMPARE(model.rowCount(other.index(0, 0)), 0);
        // Row 0 exists, so the refusal is not about the range: rows can't be taken out through the
        // Qt interface.
        QVERIFY(!model.removeRows(0, 1, QModelIndex()));
    }

    void refreshKeepsMarksAndStatesAndDropsLeftBranches() {
        CMOXBranchFilterModel model;
        CMOXBranchList* list = Family();
        model.PopulateOrUpdateModel(list);
        // Feat and Rel are marked without their parents. After the refresh Feat must still be
        // marked, while Rel's mark has to go together with the branch.
        model.SetBranchChecked(3, true, false);
        model.SetBranchChecked(2, true, false);
        // The same branches again, Rel gone, a new child of Feat, Dev renamed.
        list = List({{"Main", 0, kNone, 1, 0}, {"Develop", 1, 0, 0, 0}, {"Feat", 3, 1, 0, 0},
                     {"Snap", 4, 2, 2, 0}, {"Tiny", 9, 3, 0, 0}});
        model.PopulateOrUpdateModel(list);
        QCOMPARE(Checked(model), QStringLiteral("Feat"));
        const QModelIndex dev = model.GetModelIndexForBranchID(1);
        QCOMPARE(dev.data().toString(), QStringLiteral("Develop"));
        QVERIFY(!model.GetModelIndexForBranchID(2).isValid());
        QVERIFY(!model.GetModelIndexForBranchID(4).isValid());  // its parent went
        QVERIFY(model.GetModelIndexForBranchID(9).isValid());
        // Tiny is new and hangs below Feat, a branch that was there before, so a refresh has to
        // attach new nodes to the ones it keeps.
        QCOMPARE(model.GetModelIndexForBranchID(9).parent(), model.GetModelIndexForBranchID(3));
    }

    // Steps run from left to right on the fixture's family. In "+3,+4,-1" with the rule on, +3
    // marks 0, 1 and 3, +4 adds 2 and 4, and -1 clears 1 and 3, which leaves Main, Rel and Snap.
    void checkRules_data() {
        QTest::addColumn<bool>("enforce");
        QTest::addColumn<QString>("steps");  // "+id" checks, "-id" clears, by click
        QTest::addColumn<QString>("checked");
        QTest::newRow("on: a leaf checks its ancestors") << true << "+3" << "Main,Dev,Feat";
        QTest::newRow("on: clearing clears below") << true << "+3,+4,-1" << "Main,Rel,Snap";
        QTest::newRow("on: clearing the mainline clears all") << true << "+3,+4,-0" << "";
        QTest::newRow("off: only the clicked one") << false << "+3,+4" << "Feat,Snap";
        QTest::newRow("off: clearing a parent leaves children") << false << "+1,+3,-1" << "Feat";
    }
    void checkRules() {
        QFETCH(bool, enforce);
        QFETCH(QString, steps);
        QFETCH(QString, checked);
        CMOXBranchFilterModel model;
        model.SetEnforceParentChildCheckmark(enforce);
        CMOXBranchList* list = Family();
        model.PopulateOrUpdateModel(list);
        // The spy starts after the model is filled, so it counts the signals of the steps alone.
        QSignalSpy changed(&model, &CMOXBranchFilterModel::signalBranchSelectionChanged);
        const QStringList list2 = steps.split(',');
        for (const QString& step : list2) {
            // Dropping the sign leaves the id: "+3" becomes 3. The sign itself picks the check
            // state on the next line.
            const QModelIndex at = model.GetModelIndexForBranchID(step.mid(1).toUInt());
            QVERIFY(model.setData(at, step.startsWith('+') ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
        }
        QCOMPARE(Checked(model), checked);
        // A step gives one signal however many branches it changes. "+3,+4,-1" must give 3,
        // although +3 alone marks three branches.
        QCOMPARE(changed.count(), list2.size());
        // Only the check state can be set through the model; a new text for a name is refused.
        QVERIFY(!model.setData(model.GetModelIndexForBranchID(1), QStringLiteral("x"), Qt::EditRole));
    }

    void operationsOnIdsAndSignals() {
        CMOXBranchFilterModel model;
        model.SetEnforceParentChildCheckmark(true);
        CMOXBranchList* list = Family();
        model.PopulateOrUpdateModel(list);
        QSignalSpy changed(&model, &CMOXBranchFilterModel::signalBranchSelectionChanged);
        model.SetBranchChecked(77, true, true);  // unknown: nothing, no signal
        QCOMPARE(changed.count(), 0);
        model.SetBranchAndAncestorsChecked(77, true);  // still signals
        QCOMPARE(changed.count(), 1);
        model.SetBranchAndAncestorsChecked(4, true);
        QCOMPARE(Checked(model), QStringLiteral("Main,Rel,Snap"));
        // The kNone entry matches no branch and must not stop the loop over the list: Rel, which
        // comes after it, still has to be cleared.
        model.SetBranchListChecked({4, kNone, 2}, false);
        QCOMPARE(Checked(model), QStringLiteral("Main"));
        // One signal came from the unknown id 77, one from branch 4 with its ancestors, and one
        // for the whole list of three ids, not one per id.
        QCOMPARE(changed.count(), 3);
        model.SetBranchAndChildrenChecked(1, true);
        // Main was still marked from the earlier steps; this call adds Dev and its child Feat.
        // Clearing from id 0 then empties the whole tree.
        QCOMPARE(Checked(model), QStringLiteral("Main,Dev,Feat"));
        model.SetBranchAndChildrenChecked(0, false);
        QCOMPARE(Checked(model), QString());
    }

    void filterByIdsGreysAncestors() {
        CMOXBranchFilterModel model;
        model.SetEnforceParentChildCheckmark(true);
        CMOXBranchList* list = Family();
        model.PopulateOrUpdateModel(list);
        model.SetBranchAndAncestorsChecked(3, true);
        model.SetBranchChecked(4, true, false);
        model.ApplyFilter({3, 4}, true);
        // As the checks below show, state 0 is a listed branch, 1 an ancestor kept only to hold
        // the tree together, and 2 a hidden branch. The lookup by id must succeed, because the
        // item is used without a test for null.
        auto state = [&](uint32_t id) { return CMOXBranchFilterModel::ItemForIndex(model.GetModelIndexForBranchID(id))->GetFilterState(); };
        QCOMPARE(state(0), 1);
        QCOMPARE(state(1), 1);
        QCOMPARE(state(2), 1);
        QCOMPARE(state(3), 0);
        QCOMPARE(state(4), 0);
        // Main and Dev were marked before the filter was applied. Greyed out, they drop out of the
        // checked list, so callers get just the branches that passed the filter.
        QCOMPARE(Checked(model), QStringLiteral("Feat,Snap"));
        // A greyed row shows unchecked and can be neither checked nor selected.
        const QModelIndex dev = model.GetModelIndexForBranchID(1);
        QCOMPARE(model.flags(dev), Qt::NoItemFlags);
        QVERIFY(!model.setData(dev, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(dev.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(dev.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
        // An empty list hides every branch, the mainline included.
        model.ApplyFilter({}, true);
        QCOMPARE(state(0), 2);
        QCOMPARE(state(3), 2);
    }

    void proxyHidesAndSorts() {
        CMOXBranchFilterTreeView view;
        CMOXBranchFilterController controller;
        controller.RegisterBranchFilterView(&view);
        CMOXBranchFilterTreeView second;
        controller.RegisterBranchFilterView(&second);  // ignored
        // A controller serves the first view registered with it. A later one gets no model and so
        // stays empty.
        QVERIFY(second.model() == nullptr);
        CMOXBranchList* list = List({{"Main", 0, kNone, 1, 0},
                                     {"zeta", 1, 0, 0, 0},
                                     {"Alpha", 2, 0, 0, 0},
                                     {"beta", 3, 0, 0, CMOXBranch::kFlagHidden},
                                     {"Snap", 4, 0, 2, 0},
                                     {"Zulu", 5, 0, 0, 0}});
        controller.PopulateOrUpdateModel(list);
        QVERIFY(list == nullptr);
        // Hidden and snapshot branches are left out until the options change, which drops beta
        // (flag) and Snap (type 2). Names sort by character code, capitals first, so Zulu comes
        // before zeta.
        QCOMPARE(Shown(*view.model()), QStringLiteral("Main(Alpha,Zulu,zeta)"));
        controller.ShowHiddenBranches(true);
        QCOMPARE(Shown(*view.model()), QStringLiteral("Main(Alpha,Zulu,beta,zeta)"));
        controller.HideSnapshotBranches(false);
        QCOMPARE(Shown(*view.model()), QStringLiteral("Main(Alpha,Snap,Zulu,beta,zeta)"));
        // The checked branches in the tree's order; re-sorting signals.
        controller.GetModel().SetBranchListChecked({0, 1, 2, 5}, true);
        // This list follows the sorted rows of the view, while the next one follows the order in
        // which the branches were loaded: zeta, Alpha, Zulu.
        QCOMPARE(Names(controller.GetCheckedBranchListFromProxy()), QStringLiteral("Main,Alpha,Zulu,zeta"));
        QCOMPARE(Names(controller.GetCheckedBranchList()), QStringLiteral("Main,zeta,Alpha,Zulu"));
        QSignalSpy resorted(&view, &CMOXBranchFilterTreeView::signalViewResorted);
        view.header()->setSortIndicator(0, Qt::DescendingOrder);
        // At least one signal is asked for, not exactly one, so the test does not depend on how
        // often the header reports a single change.
        QVERIFY(resorted.count() >= 1);
        QCOMPARE(Names(controller.GetCheckedBranchListFromProxy()), QStringLiteral("Main,zeta,Zulu,Alpha"));
        // Switching the options kept the marks.
        QCOMPARE(Names(controller.GetCheckedBranchList()), QStringLiteral("Main,zeta,Alpha,Zulu"));
    }

    void contextMenuFollowsChildren() {
        CMOXBranchFilterTreeView view;
        QVERIFY(!view.PrepareContextMenu());  // no models
        CMOXBranchFilterController controller;
        controller.RegisterBranchFilterView(&view);
        CMOXBranchList* list = Family();
        controller.PopulateOrUpdateModel(list);
        controller.SetEnforceParentChildCheckmark(true);
        QVERIFY(!view.PrepareContextMenu());  // no selection
        controller.SelectBranch(3);
        QVERIFY(view.PrepareContextMenu());
        // Feat has no children, so both recursive commands are disabled, yet the menu itself may
        // still open.
        QVERIFY(!view.GetSelectRecursivelyAction()->isEnabled());
        QVERIFY(!view.GetClearRecursivelyAction()->isEnabled());
        controller.SelectBranch(1);
        QVERIFY(view.PrepareContextMenu());
        QVERIFY(view.GetSelectRecursivelyAction()->isEnabled());
        view.GetSelectRecursivelyAction()->trigger();
        // The command marks Dev and Feat; Main comes from the parent rule switched on above.
        QCOMPARE(Checked(controller.GetModel()), QStringLiteral("Main,Dev,Feat"));
        controller.SelectBranch(0);
        // PrepareContextMenu last ran for Dev and left the action enabled; a disabled QAction
        // would ignore trigger(). The action works on the row selected now, the mainline, so
        // everything is cleared.
        view.GetClearRecursivelyAction()->trigger();
        QCOMPARE(Checked(controller.GetModel()), QString());
        // A branch not in the tree selects nothing new.
        controller.SelectBranch(77);
        QCOMPARE(view.selectionModel()->selectedRows().size(), 1);
    }
};
TMOX_QTEST_CLASS(CMOXBranchFilterTest)

#include "CMOXBranchFilter_test.moc"
