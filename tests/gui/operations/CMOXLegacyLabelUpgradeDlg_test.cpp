// The legacy label upgrade dialog's branch tree, as a table: one label's
// branches with their counts and ancestors, every branch for several
// labels, parents listed after their children or in a loop, and snapshot
// branches shown only on request.
#include "gui/operations/CMOXLegacyLabelUpgradeDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "records/CMOXBranch.h"
#include "records/CMOXLabel.h"
#include "support/qt/QtTestMain.h"

namespace {

// Feeds hand-built branch lists to the dialog and compares the resulting tree, flattened to a
// string, with an expected one. Branches turns plain rows into the record list that ShowBranches
// takes over, and the two Shape overloads read the tree back, leaving out hidden rows. The test
// slots share only these helpers: documents, labels and dialogs are made afresh, so no slot
// depends on another having run. Within a slot the order matters, since the tree is read only
// after ShowBranches or a change of the checkbox.
struct B {
    uint32_t id;
    const char* name;
    uint32_t parent;
    int16_t type;
};

// Keeps the order of the rows given, so a test can list a child before its parent. The caller gets
// sole ownership of the list and moves it into the dialog.
std::unique_ptr<CMOXBranchList> Branches(const std::vector<B>& rows) {
    auto list = std::make_unique<CMOXBranchList>();
    for (const B& row : rows) {
        auto* branch = new CMOXBranch;
        branch->SetDBRecordID(row.id);
        branch->m_name = row.name;
        // Id 0 is the root and its path is the bare "M"; other rows get "M/" and their own name,
        // without the names of the branches between. W under B thus has "M/W", not "M/B/W". The
        // temporary string lives until the end of the statement, so its c_str() is still valid
        // during the conversion.
        branch->m_rootRepositoryPath = CZQString::fromUTF8(row.id == 0 ? "M" : (std::string("M/") + row.name).c_str());
        branch->m_parentBranchID = row.parent;
        branch->m_type = row.type;
        list->AddMOXBranchToList(branch);
    }
    return list;
}

// The shown rows, depth first: name, "(count)" when the column is shown,
// children in brackets; hidden rows left out.
QString Shape(QTreeWidgetItem* row, bool counts) {
    QString text = row->text(0) + (counts ? "(" + row->text(1) + ")" : QString());
    QStringList children;
    // A hidden child is dropped with everything below it, because the recursion never enters it.
    for (int i = 0; i < row->childCount(); ++i)
        if (!row->child(i)->isHidden()) children << Shape(row->child(i), counts);
    return children.isEmpty() ? text : text + "[" + children.join(",") + "]";
}

// Gives an empty string when no top row is visible, which is what the table expects for a label
// without counts.
QString Shape(CMOXTreeWidget& tree, bool counts) {
    QStringList rows;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        if (!tree.topLevelItem(i)->isHidden()) rows << Shape(tree.topLevelItem(i), counts);
    return rows.join(",");
}

// Parent id meaning "no parent". The ordering test also uses it as a record id, being the largest
// 32-bit value.
constexpr uint32_t kTop = 0xFFFFFFFFu;

}  // namespace

class CMOXLegacyLabelUpgradeDlgTest : public QObject {
    Q_OBJECT

private slots:
    void branchTree() {
        // S has type 2, the type the checkbox hides. U has type 4 like W, yet it disappears along
        // with S because it sits below it.
        const std::vector<B> family = {{0, "M", kTop, 1}, {1, "B", 0, 3}, {2, "W", 1, 4}, {3, "S", 0, 2},
                                       {4, "U", 3, 4}};
        const struct Row {
            const char* name;
            int labels;
            std::vector<B> branches;
            // Parallel lists: counts[i] belongs to the branch ids[i], so {1, 2} with {3, 4} gives
            // B(3) and W(4). They are passed on only when there is one label.
            std::vector<int32_t> ids, counts;
            bool snapshots;
            // Expected tree in the notation of Shape. In the loop case P (5) is made first and
            // finds no row for its parent 6, so it stays at the top; Q (6) then finds P, giving
            // "M,P[Q]".
            const char* shape;
        } rows[] = {
            {"one label in a workspace: its ancestors with 0", 1, family, {2}, {7}, false, "M(0)[B(0)[W(7)]]"},
            {"one label in B and W: B keeps its count", 1, family, {1, 2}, {3, 4}, false, "M(0)[B(3)[W(4)]]"},
            {"no counts from the server: nothing", 1, family, {}, {}, false, ""},
            {"several labels: every branch but snapshots and below", 2, family, {}, {}, false, "M[B[W]]"},
            {"several labels, snapshots shown", 2, family, {}, {}, true, "M[B[W],S[U]]"},
            {"one label under a snapshot, snapshots shown", 1, family, {4}, {2}, true, "M(0)[S(0)[U(2)]]"},
            // Rows are made in record-id order: a branch whose parent has a
            // higher id has no parent row yet and stays at the top.
            {"parents with higher ids than their children", 2,
             {{0, "M", kTop, 1}, {9, "Late", 0, 3}, {3, "Child", 9, 4}, {2, "Grand", 3, 4}}, {}, {}, false,
             "Child,Grand,M[Late]"},
            {"a parent with a lower id, listed after its child", 2,
             {{0, "M", kTop, 1}, {7, "Kid", 4, 4}, {4, "Base", 0, 3}}, {}, {}, false, "M[Base[Kid]]"},
            {"a loop of parents", 2, {{0, "M", kTop, 1}, {5, "P", 6, 3}, {6, "Q", 5, 3}}, {}, {}, false, "M,P[Q]"},
        };
        for (const Row& row : rows) {
            // The document and labels are declared before the dialog, which is given their
            // addresses, so they are destroyed after it.
            CMOXClientDoc doc;
            CMOXLabelList labels;
            for (int i = 0; i < row.labels; ++i) {
                auto* label = new CMOXLabel;
                label->SetDBRecordID(40 + i);
                label->m_name = i == 0 ? "Rel" : "Old";
                label->m_fileCount = 7;
                labels.AddMOXLabelToList(label, true);
            }
            CMOXLegacyLabelUpgradeDlg dialog(&doc, nullptr, "M", &labels);
            dialog.m_checkShowSnapshot->setChecked(row.snapshots);
            // Null and empty lists mean different things: null shows the branches without counts,
            // while one label with empty lists shows nothing.
            dialog.ShowBranches(Branches(row.branches), row.labels == 1 ? &row.ids : nullptr,
                                row.labels == 1 ? &row.counts : nullptr);
            const QString shape = Shape(*dialog.m_treeWidgetBranches, row.labels == 1);
            // A failed check returns from the whole slot, so later rows of the table are not run;
            // the message carries the row's name and the actual shape.
            QVERIFY2(shape == QString::fromUtf8(row.shape), qPrintable(QString(row.name) + ": " + shape));
            QVERIFY2(dialog.m_editDescription->isHidden() == (row.labels != 1), row.name);
            QVERIFY2(dialog.m_treeWidgetBranches->isColumnHidden(1) == (row.labels != 1), row.name);
            // Offline: no rights, so OK stays off whatever is selected.
            if (dialog.m_treeWidgetBranches->topLevelItemCount() > 0)
                dialog.m_treeWidgetBranches->topLevelItem(0)->setSelected(true);
            QVERIFY2(!dialog.m_buttonOK->isEnabled(), row.name);
        }
    }

    // Branches are ordered by record id as unsigned numbers; the waiting row
    // is added beside the rows shown and held until the branches come.
    void orderAndWaitingRow() {
        CMOXBranch low, high, same;
        low.SetDBRecordID(2);
        // Read as a signed number this id would be -1 and sort before 2, so the comparison below
        // would come out the other way.
        high.SetDBRecordID(0xFFFFFFFFu);
        same.SetDBRecordID(2);
        QCOMPARE(CompareLabelByDBRecordID(&low, &high, nullptr), kCompareLess);
        QCOMPARE(CompareLabelByDBRecordID(&high, &low, nullptr), kCompareGreater);
        QCOMPARE(CompareLabelByDBRecordID(&low, &same, nullptr), kCompareEqual);
        std::unique_ptr<CMOXBranchList> list = Branches({{9, "N", 0, 3}, {kTop, "T", 0, 3}, {0, "M", kTop, 1}});
        list->SortBy(&CompareLabelByDBRecordID, nullptr);
        QStringList order;
        // The list counts from 1, so the loop runs up to and including GetCount().
        for (uint32_t i = 1; i <= list->GetCount(); ++i) order << ToQString(list->FetchMOXBranchAt(i)->m_name);
        QCOMPARE(order, (QStringList{"M", "N", "T"}));

        CMOXClientDoc doc;
        CMOXLabelList labels;
        // Two labels make the dialog show branches without needing any counts.
        for (const char* name : {"A", "B"}) {
            auto* label = new CMOXLabel;
            label->m_name = name;
            labels.AddMOXLabelToList(label, true);
        }
        CMOXLegacyLabelUpgradeDlg dialog(&doc, nullptr, "M", &labels);
        // X has no parent either, so it stands beside M and the tree starts with two top rows.
        dialog.ShowBranches(Branches({{0, "M", kTop, 1}, {5, "X", kTop, 3}}), nullptr, nullptr);
        QCOMPARE(dialog.m_treeWidgetBranches->topLevelItemCount(), 2);
        QVERIFY(!dialog.m_placeholderRow);
        // Called by name through the meta-object; the result is checked because a missing slot or
        // a wrong argument type shows up only as false. The dialog lives in this thread, so the
        // slot has finished when the call returns.
        QVERIFY(QMetaObject::invokeMethod(&dialog, "slotRefresh", Q_ARG(bool, true)));
        QCOMPARE(dialog.m_treeWidgetBranches->topLevelItemCount(), 3);
        QVERIFY(dialog.m_placeholderRow);
        QVERIFY(dialog.m_treeWidgetBranches->indexOfTopLevelItem(dialog.m_placeholderRow) >= 0);
        QCOMPARE(dialog.m_placeholderRow->text(0), QStringLiteral("Retrieving branch list..."));
        dialog.ShowBranches(Branches({{0, "M", kTop, 1}}), nullptr, nullptr);
        // The pointer must be null again once the branches arrive, as it also tells whether a
        // waiting row is present. The shape below confirms that X is no longer shown either.
        QVERIFY(!dialog.m_placeholderRow);
        QCOMPARE(Shape(*dialog.m_treeWidgetBranches, false), QStringLiteral("M"));
    }

    // Unchecking the box hides snapshot branches again.
    void snapshotToggle() {
        CMOXClientDoc doc;
        CMOXLabelList labels;
        for (const char* name : {"A", "B"}) {
            auto* label = new CMOXLabel;
            label->m_name = name;
            labels.AddMOXLabelToList(label, true);
        }
        CMOXLegacyLabelUpgradeDlg dialog(&doc, nullptr, "M", &labels);
        // The checkbox has not been touched yet, so the first comparison also fixes the default:
        // snapshots hidden.
        dialog.ShowBranches(Branches({{0, "M", kTop, 1}, {3, "S", 0, 2}, {4, "U", 3, 4}}), nullptr, nullptr);
        QCOMPARE(Shape(*dialog.m_treeWidgetBranches, false), QStringLiteral("M"));
        // The change signal is handled before setChecked returns, so the tree can be read at once,
        // with no second ShowBranches.
        dialog.m_checkShowSnapshot->setChecked(true);
        QCOMPARE(Shape(*dialog.m_treeWidgetBranches, false), QStringLiteral("M[S[U]]"));
        dialog.m_checkShowSnapshot->setChecked(false);
        QCOMPARE(Shape(*dialog.m_treeWidgetBranches, false), QStringLiteral("M"));
    }
};

// The .moc include has to follow the class, because a Q_OBJECT class defined in a .cpp file needs
// its generated code compiled in the same unit.
TMOX_QTEST_CLASS(CMOXLegacyLabelUpgradeDlgTest)
#include "CMOXLegacyLabelUpgradeDlg_test.moc"
