// The branch pickers over a seeded branch tree (a mainline with a workspace,
// an inactive, a snapshot and a hidden branch): answers without a
// controller, selection by record, collapsing above the selection, the
// hidden and snapshot switches, the closed combo box's keys, and the branch
// browser's OK button.
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "gui/browse/CMOXBranchBrowser.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/browse/CMOXBranchTreeView.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeSortFilterModel.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "records/CMOXBranch.h"
#include "../models/BranchTreeFixture.h"
#include "support/qt/QtTestMain.h"

namespace {

constexpr uint32_t kNone = tmoxtest::kNoParent;

// Alpha (mainline) with Work below it, Fix below Work, and Old (inactive),
// Snap (snapshot) and Secret (hidden) beside Work.
void SeedBranches(CMOXBranchRepoFileModelManager& manager) {
    CVRDateTime stamp;
    stamp.SetDateTime(2024, 5, 1, 8, 0, 0);
    tmoxtest::FillBranchTree(*manager.GetBranchTreeModel(),
                             {tmoxtest::MakeBranchList("{A}", {{0, kNone, "Alpha", "Alpha", 1, 0},
                                                               {4, 0, "Work", "Alpha", 0, 0},
                                                               {7, 4, "Fix", "Alpha", 0, 0},
                                                               {5, 0, "Old", "Alpha", 0, CMOXBranch::kFlagInactive},
                                                               {6, 0, "Snap", "Alpha", 2, 0},
                                                               {8, 0, "Secret", "Alpha", 0, CMOXBranch::kFlagHidden}})},
                             stamp);
}

// The manager is seeded before any view looks at it.
struct SeededManager {
    SeededManager() { SeedBranches(manager); }
    CMOXBranchRepoFileModelManager manager{nullptr};
};

struct Picker : SeededManager {
    Picker() { view.SetViewController(&controller, nullptr); }
    QString Selected() const {
        std::unique_ptr<CMOXBranch> branch(view.GetSelectedBranch());
        return branch ? ToQString(branch->m_name) : QString();
    }
    QModelIndex Row(const char* name) {
        return controller.GetProxyIndexForMOXBranch(name, "Alpha", false);
    }
    // The names below the mainline row, in view order.
    QStringList Children() const {
        QStringList names;
        const QModelIndex alpha = view.model()->index(0, 0, view.rootIndex());
        for (int row = 0; row < view.model()->rowCount(alpha); ++row)
            names << view.model()->index(row, 0, alpha).data().toString();
        return names;
    }
    CMOXBranchTreeView view{nullptr, nullptr, nullptr};
    CMOXBranchViewController controller{&manager, &view};
};

CMOXBranch* Record(uint32_t id, const char* name, const char* path) {
    return tmoxtest::MakeBranch({id, kNone, name, path, 0, 0});
}

}  // namespace

class CMOXBranchPickersTest : public QObject {
    Q_OBJECT

private slots:
    void withoutControllerEveryQueryIsEmpty() {
        CMOXBranchTreeView view(nullptr, nullptr, nullptr);
        std::unique_ptr<CMOXBranch> mainline(Record(0, "Alpha", ""));
        QVERIFY(!view.SetSelectedBranch(mainline.get()));
        QVERIFY(!view.SetSelectedBranch("Alpha", "Alpha", true));
        QVERIFY(!view.GetSelectedBranch() && !view.GetParentOfSelectedBranch());
        std::unique_ptr<CMOXBranch> cached(view.GetCachedSelectedBranch());
        QVERIFY(cached && cached->m_name.IsEmpty());
        QVERIFY(view.GetMainlineNameForSelectedBranch().IsEmpty());
        QVERIFY(!view.IsShowingHiddenBranches() && !view.IsHidingSnapshotBranches());
        QVERIFY(!view.IsSelectedBranchTheOnlyVisibleBranchForTheMainline());
        QCOMPARE(view.GetCurrentSortOrder(), Qt::AscendingOrder);
        view.ShowHiddenBranches(true);
        QVERIFY(!view.IsShowingHiddenBranches());

        CMOXBranchComboBox combo;
        QVERIFY(!combo.SetSelectedBranch("Alpha", "Alpha", true, false));
        QVERIFY(!combo.SetSelectedBranchToParentOfBranch("Work", "Alpha", true, false));
        QVERIFY(!combo.SetSelectedMainlineByUUID("{A}"));
        QVERIFY(!combo.GetSelectedBranch());
        QVERIFY(!combo.SetSelectedModelIndex(QModelIndex(), false));
        QVERIFY(!combo.isExpanded(QModelIndex()) && !combo.indexBelow(QModelIndex()).isValid());
    }

    void recordsSelectTheirRowAndTheirMainline() {
        Picker picker;
        const struct {
            uint32_t id;
            const char* name;
            const char* path;
            bool toMainline;
            const char* selected;
        } rows[] = {
            {0, "Alpha", "", false, "Alpha"},          // the mainline's own record, by its name
            {4, "Work", "Alpha", false, "Work"},       // a workspace, under its path's mainline
            {7, "Fix", "/Alpha/src", false, "Fix"},
            {7, "Fix", "Alpha", true, "Alpha"},        // the mainline of a branch
            {0, "Alpha", "", true, "Alpha"},
            {4, "Nowhere", "Alpha", false, "Alpha"},   // no such branch: the selection stays
        };
        for (const auto& row : rows) {
            std::unique_ptr<CMOXBranch> record(Record(row.id, row.name, row.path));
            if (row.toMainline)
                picker.view.SetSelectedBranchToMainlineOfBranch(record.get());
            else
                picker.view.SetSelectedBranch(record.get());
            QCOMPARE(picker.Selected(), QString::fromUtf8(row.selected));
            QCOMPARE(ToQString(picker.view.GetMainlineNameForSelectedBranch()), QStringLiteral("Alpha"));
        }
        QVERIFY(picker.view.SetSelectedBranch("Fix", "Alpha", true));
        std::unique_ptr<CMOXBranch> parent(picker.view.GetParentOfSelectedBranch());
        QVERIFY(parent && parent->m_name == "Work");
    }

    void collapsingAboveTheSelectionSelectsTheCollapsedBranch() {
        const struct {
            const char* collapse;
            bool fromCombo;
            const char* selected;
        } rows[] = {
            {"Work", false, "Work"},   // Fix lies below Work
            {"Alpha", false, "Alpha"},
            {"Old", false, "Fix"},     // not above the selection
            {"Work", true, "Fix"},     // forwarded from the combo box's drop-down
        };
        for (const auto& row : rows) {
            Picker picker;
            QVERIFY(picker.view.SetSelectedBranch("Fix", "Alpha", true));
            const QModelIndex collapsed = picker.Row(row.collapse);
            QVERIFY2(collapsed.isValid(), row.collapse);
            picker.view.expand(collapsed);
            if (row.fromCombo)
                picker.view.ComboBoxTreeViewCollapsed(collapsed);
            else
                picker.view.collapse(collapsed);
            QVERIFY2(picker.Selected() == QString::fromUtf8(row.selected), row.collapse);
            QVERIFY(!picker.view.isExpanded(collapsed));
        }
    }

    void hiddenAndSnapshotSwitchesFilterTheTree() {
        Picker picker;
        QCOMPARE(picker.Children(), QStringList({"Old", "Snap", "Work"}));
        picker.view.ShowHiddenBranches(true);
        QVERIFY(picker.view.IsShowingHiddenBranches());
        QCOMPARE(picker.Children(), QStringList({"Old", "Secret", "Snap", "Work"}));
        picker.view.HideSnapshotBranches(true);
        QVERIFY(picker.view.IsHidingSnapshotBranches());
        QCOMPARE(picker.Children(), QStringList({"Old", "Secret", "Work"}));
        picker.view.HideSnapshotBranches(false);
        picker.view.ShowHiddenBranches(false);
        QCOMPARE(picker.Children(), QStringList({"Old", "Snap", "Work"}));
        picker.controller.SetBranchTreeViewFilterSortOrder(Qt::DescendingOrder);
        QCOMPARE(picker.view.GetCurrentSortOrder(), Qt::DescendingOrder);
        QCOMPARE(picker.Children(), QStringList({"Work", "Snap", "Old"}));
    }

    void aClosedComboBoxOpensOnlyOnF4AndSpace() {
        CMOXBranchRepoFileModelManager manager(nullptr);
        SeedBranches(manager);
        CMOXBranchTreeSortFilterModel proxy;
        proxy.setSourceModel(manager.GetBranchTreeModel());
        const struct {
            int key;
            Qt::KeyboardModifiers modifiers;
            bool opens;
        } rows[] = {
            {Qt::Key_W, Qt::NoModifier, false},
            {Qt::Key_Home, Qt::NoModifier, false},
            {Qt::Key_F4, Qt::NoModifier, true},
            {Qt::Key_Space, Qt::NoModifier, true},
        };
        for (const auto& row : rows) {
            QWidget parent;
            CMOXBranchComboBox combo(&parent);
            combo.SetModel(&proxy);
            parent.show();
            QVERIFY(QTest::qWaitForWindowExposed(&parent));
            const int before = combo.currentIndex();
            QKeyEvent press(QEvent::KeyPress, row.key, row.modifiers);
            QApplication::sendEvent(&combo, &press);
            QCOMPARE(combo.IsPopupShown(), row.opens);
            QCOMPARE(press.isAccepted(), row.opens);
            if (!row.opens) QCOMPARE(combo.currentIndex(), before);
            combo.hidePopup();
        }
    }

    void theComboBoxSelectsAndForwardsExpansion() {
        Picker picker;
        CMOXBranchComboBox combo;
        combo.SetViewController(&picker.controller);
        combo.SetModel(picker.controller.GetBranchProxy());
        QSignalSpy expanded(&combo, &CMOXBranchComboBox::signalBranchExpanded);
        QSignalSpy collapsed(&combo, &CMOXBranchComboBox::signalBranchCollapsed);
        const QModelIndex alpha = picker.Row("Alpha");
        QVERIFY(combo.SetSelectedModelIndex(alpha, true));
        QVERIFY(combo.isExpanded(alpha));
        QCOMPARE(expanded.count(), 1);
        combo.CollapseBranch(alpha);
        QCOMPARE(collapsed.count(), 1);
        QVERIFY(combo.SetSelectedBranch("Work", "Alpha", true, false));
        std::unique_ptr<CMOXBranch> selected(combo.GetSelectedBranch());
        QVERIFY(selected && selected->m_name == "Work");
        QVERIFY(combo.SetSelectedBranchToParentOfBranch("Fix", "Alpha", true, false));
        QCOMPARE(picker.Selected(), QStringLiteral("Work"));
        // An update in between selects nothing through the drop-down.
        combo.SaveState();
        combo.GetTree()->SelectItemAndEnsureVisible(alpha);
        combo.RestoreState();
        combo.EnsureSelectionIsCurrent();
        QCOMPARE(combo.GetTree()->currentIndex(), picker.Row("Work"));
        // The drop-down and the tree view can share one selection.
        combo.SetItemSelectionModel(picker.view.selectionModel());
        QCOMPARE(combo.GetTree()->selectionModel(), picker.view.selectionModel());
        QVERIFY(picker.view.SetSelectedBranch("Fix", "Alpha", true));
        QCOMPARE(combo.GetTree()->currentIndex(), picker.Row("Fix"));
        QVERIFY(combo.GetTree()->rootIsDecorated());
        combo.SetShowMainlinesOnly();
        QVERIFY(!combo.GetTree()->rootIsDecorated());
    }

    void theBrowsersOKFollowsTheSelection() {
        CMOXClientDoc doc;
        SeedBranches(doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>());
        CMOXBranchBrowser browser(nullptr, &doc, nullptr);
        QCOMPARE(browser.windowTitle(), QStringLiteral("Tavrin MOX Branch Browser"));
        QCOMPARE(browser.GetDialogType(), kMOXDialogType_BranchBrowserDlg);
        QCOMPARE(browser.minimumSize(), QSize(400, 200));
        QVERIFY(browser.isModal());
        QVERIFY(!browser.GetOKButton()->isEnabled());
        QVERIFY(browser.GetOKButton()->isDefault());
        browser.SetFilterOptions(false, true, false, true, false, false);
        browser.PrepareDialogForShow();
        CMOXBranchTreeView* view = browser.GetBranchTreeView();
        QVERIFY(view->isExpanded(view->model()->index(0, 0)));
        const QModelIndex alpha = view->model()->index(0, 0);
        QStringList shown;
        for (int row = 0; row < view->model()->rowCount(alpha); ++row)
            shown << view->model()->index(row, 0, alpha).data().toString();
        QCOMPARE(shown, QStringList({"Work"}));
        QVERIFY(browser.SetSelectedBranch("Work", "Alpha", false));
        QVERIFY(browser.GetOKButton()->isEnabled());
        std::unique_ptr<CMOXBranch> chosen(browser.GetSelectedBranch());
        QVERIFY(chosen && chosen->m_name == "Work");
        QVERIFY(browser.SetSelectedBranchToParentOfBranch("Work", "Alpha", false));
        QVERIFY(browser.GetOKButton()->isEnabled());
        chosen.reset(browser.GetSelectedBranch());
        QVERIFY(chosen && chosen->m_name == "Alpha");
    }
};

TMOX_QTEST_CLASS(CMOXBranchPickersTest)
#include "CMOXBranchPickers_test.moc"
