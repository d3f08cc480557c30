// The simple model, controller and tree view: row values and their
// notifications, searching, sorting by header clicks (Shift-click for the
// secondary key), selection helpers and moving rows.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/CVRQSearchLineEdit.h"
#include "gui/framework/widgets/CVRQSimpleTreeView.h"
#include "support/qt/QtTestMain.h"

namespace {

// Adds one row under the parent, or at the top level of the view when the parent is null, and
// fills its display values from column 0 on. Constructing the item with a view or a parent row
// already puts it into the model, so callers need the returned pointer only for later changes.
CVRQSimpleModelItem* Row(CVRQSimpleTreeView& view, const QVariantList& values,
                         CVRQSimpleModelItem* parent = nullptr) {
    auto* item = parent ? new CVRQSimpleModelItem(parent) : new CVRQSimpleModelItem(&view);
    for (int c = 0; c < values.size(); ++c) {
        // A null value is skipped, not stored, so the cell stays without data. {"p", QVariant(),
        // "k"} fills columns 0 and 2 and leaves column 1 empty, which the sorting and search cases
        // depend on.
        if (!values.at(c).isNull()) item->setData(Qt::DisplayRole, c, values.at(c));
    }
    return item;
}

// Column 0 of the visible rows, in display order (children indented by ">").
QStringList Shown(const CVRQSimpleTreeView& view) {
    QStringList texts;
    // This is the view's proxy, not GetModel(), so the result reflects the filter and the sort
    // order. Expansion plays no part: children of a collapsed row are listed too.
    const QAbstractItemModel* model = view.model();
    // The lambda calls itself, so it needs a named std::function to capture by reference. A parent
    // is written before its children: a row p with a child q gives "p", ">q", and a child of q
    // would start with ">>".
    std::function<void(const QModelIndex&, const QString&)> walk = [&](const QModelIndex& parent,
                                                                        const QString& prefix) {
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex index = model->index(r, 0, parent);
            texts << prefix + index.data().toString();
            walk(index, prefix + QLatin1Char('>'));
        }
    };
    walk(QModelIndex(), QString());
    return texts;
}

// A tree view with three columns and no rows. Valid sections are therefore 0 to 2, and 3 is the
// first one out of range, which several cases use as their boundary.
struct View {
    CVRQSimpleTreeView view;
    View() {
        view.GetModel().AddColumn("Name");
        view.GetModel().AddColumn(QStringLiteral("Size"));
        view.GetModel().AddColumn(CZQString("Kind"));
        view.resize(500, 300);
    }
    // A click on a header section, with Shift held as the application sees it.
    void ClickHeader(int section, bool shift) {
        QHeaderView* header = view.header();
        // Aims five pixels inside the left edge of the section, at half the header's height. The
        // position is in viewport coordinates, the same ones the click below is sent in.
        const QPoint at(header->sectionViewportPosition(section) + 5, header->height() / 2);
        // The modifier passed with the mouse click reaches only that mouse event. The key press is
        // sent as well so that the application's own record of Shift is set, and the release
        // afterwards must match it, or the next plain click would still count as a Shift-click.
        if (shift) QTest::keyPress(&view, Qt::Key_Shift);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier, at);
        if (shift) QTest::keyRelease(&view, Qt::Key_Shift);
    }
};

}  // namespace

// Each case builds its own view, so rows, sort keys and searches do not carry over; only the
// application object and the loaded resources are shared. A slot whose name ends in _data supplies
// the rows for the slot of the same name without that ending.
class CVRQSimpleTreeViewTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots and skips them if it fails, so no case runs
    // without the application object.
    void initTestCase() {
        QVERIFY(moxApp != nullptr);
        MOXLoadAllResources();
    }

    void newRowsAndTheirNotifications() {
        View v;
        CVRQSimpleModel& model = v.view.GetModel();
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Size"));
        // Sections 0 to 2 exist, so 3 has to give an invalid value instead of a wrong title.
        QVERIFY(!model.headerData(3, Qt::Horizontal).isValid());
        QCOMPARE(model.flags(QModelIndex()), Qt::ItemFlags());
        auto* row = new CVRQSimpleModelItem(&v.view);
        QVERIFY(row->GetFilterMatch());
        QCOMPARE(row->GetItemFlags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        QVERIFY(!row->Data(0, Qt::DisplayRole).isValid());
        // The spy starts after the row has been added, so it counts value changes alone.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        row->setText(1, CZQString("x"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).value<QModelIndex>().column(), 1);
        // Graying a row sets a foreground colour in each of the three columns and notifies for
        // each one: one signal from setText plus three makes four.
        row->setGray(true);
        QCOMPARE(changed.count(), 4);
        for (int c = 0; c < 3; ++c) QCOMPARE(row->Data(c, Qt::ForegroundRole), QVariant(QColor(Qt::gray)));
        // Turning gray off takes the stored colour away instead of writing a default one, so the
        // role reads as invalid again.
        row->setGray(false);
        QVERIFY(!row->Data(2, Qt::ForegroundRole).isValid());
        // Giving a cell a check state is enough to make it user-checkable; the case sets no flag
        // itself.
        row->setCheckState(0, Qt::Checked);
        QVERIFY(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsUserCheckable));
        int a = 0, b = 0;
        row->SetPrimaryItemData_VoidPtr(&a);
        // Setting null through the ordinary setter is ignored, and the pointer to a stays.
        // Clearing takes the separate _SetToNull call below.
        row->SetPrimaryItemData_VoidPtr(nullptr);
        QCOMPARE(row->GetPrimaryItemData_VoidPtr(), static_cast<void*>(&a));
        row->SetPrimaryItemData_VoidPtr_SetToNull();
        QVERIFY(row->GetPrimaryItemData_VoidPtr() == nullptr);
        row->SetTertiaryItemData_VoidPtr(&b);
        QCOMPARE(row->GetTertiaryItemData_VoidPtr(), static_cast<void*>(&b));
        // A detached row only stores.
        CVRQSimpleModelItem loose(static_cast<CVRQSimpleModelItem*>(nullptr));
        changed.clear();
        loose.setText(0, CZQString("y"));
        loose.setGray(true);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(loose.Data(0, Qt::DisplayRole).toString(), QStringLiteral("y"));
        QVERIFY(!loose.Data(0, Qt::ForegroundRole).isValid());
    }

    void modelTesterOnTheSimpleModelAndItsProxy() {
        View v;
        // Both testers must exist before the first row is added. They check the models' signals,
        // indexes and parents on each later change and report through Qt Test, so the steps below
        // matter as much as the comparisons between them.
        QAbstractItemModelTester modelTester(&v.view.GetModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester proxyTester(v.view.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        CVRQSimpleModelItem* a = Row(v.view, {QStringLiteral("a"), 3});
        Row(v.view, {QStringLiteral("b"), 1});
        Row(v.view, {QStringLiteral("c"), 2}, a);
        CVRQSimpleModel& model = v.view.GetModel();
        // The top level was a, b; the blank row at 0 makes it blank, a, b. That is why the next
        // line takes position 1 to get a.
        model.insertTopLevelItem(0, new CVRQSimpleModelItem(static_cast<CVRQSimpleModelItem*>(nullptr)));
        CVRQSimpleModelItem* taken = model.takeTopLevelItem(1);
        QCOMPARE(taken, a);
        // After the take, blank and b remain, so position 2 is the end. The row comes back as the
        // same object, with its child c still attached.
        model.insertTopLevelItem(2, taken);  // moved, not deleted
        QCOMPARE(taken->ChildCount(), 1);
        CVRQSimpleModelItem* child = taken->ChildItem(0);
        // Taking an item hands it to the caller without deleting it, so the test has to delete the
        // child itself.
        QVERIFY(model.takeItem(child));
        QCOMPARE(taken->ChildCount(), 0);
        delete child;
        // Unlike a take, this also destroys the row, so the pointer must not be used afterwards.
        // Blank and b are left, hence a count of 2.
        model.DeleteNodeForModelItem(taken);
        QCOMPARE(model.rowCount(), 2);
        model.InitializeModel();
        QCOMPARE(v.view.model()->rowCount(), 0);
    }

    // Row i is named r0, r1 and so on in the order of the values, and the last column lists those
    // names as an ascending sort should show them.
    void sortingTable_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("ascending");
        // Numbers compare by value, so 9 (r1) comes before 10 (r0), where a text comparison would
        // put "10" first. The row without a value (r2) comes before both.
        QTest::newRow("numbers and a null") << 1 << QVariantList{10, 9, QVariant()} << QStringList{"r2", "r1", "r0"};
        QTest::newRow("texts ignore case") << 1 << QVariantList{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("c")}
                                           << QStringList{"r1", "r0", "r2"};
        // As soon as a text meets a number the two compare as texts: "5" and "7" come before "b",
        // which gives r1, r2, r0.
        QTest::newRow("mixed types compare as texts") << 1 << QVariantList{QStringLiteral("b"), 5, 7}
                                                      << QStringList{"r1", "r2", "r0"};
        // 9.5 (r2) precedes 10.5 (r1), and NaN (r0) gets a fixed place at the end. NaN is neither
        // less than nor greater than any number, so a bare less-than would give no consistent
        // order.
        QTest::newRow("doubles by value, NaN last")
            << 1 << QVariantList{std::numeric_limits<double>::quiet_NaN(), 10.5, 9.5} << QStringList{"r2", "r1", "r0"};
        QTest::newRow("dates") << 1 << QVariantList{QDate(2024, 5, 1), QDate(2023, 1, 1), QDate(2024, 1, 1)}
                               << QStringList{"r1", "r2", "r0"};
    }
    void sortingTable() {
        QFETCH(int, column);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, ascending);
        View v;
        for (int i = 0; i < values.size(); ++i) Row(v.view, {QStringLiteral("r%1").arg(i), values.at(i)});
        // A secondary column of -1 means there is no secondary key.
        v.view.Sort(column, Qt::AscendingOrder, -1, Qt::AscendingOrder);
        QCOMPARE(Shown(v.view), ascending);
        v.view.Sort(column, Qt::DescendingOrder, -1, Qt::AscendingOrder);
        // No data row holds two equal values, so the descending order has to be the exact mirror
        // of the ascending one. A row without a value thus moves from first to last, and NaN from
        // last to first.
        QStringList descending(ascending.rbegin(), ascending.rend());
        QCOMPARE(Shown(v.view), descending);
    }

    void headerClicksSetTheKeys() {
        View v;
        v.view.show();
        // The clicks need a header that is laid out on screen, so the case waits for the window.
        QVERIFY(QTest::qWaitForWindowExposed(&v.view));
        CVRQCustSortHeaderView* header = v.view.GetSortHeader();
        Row(v.view, {QStringLiteral("b"), 1, QStringLiteral("x")});
        Row(v.view, {QStringLiteral("a"), 2, QStringLiteral("x")});
        Row(v.view, {QStringLiteral("c"), 1, QStringLiteral("y")});
        // A new view already sorts by column 0, ascending, so rows added as b, a, c show as a, b,
        // c before any click.
        QCOMPARE(header->m_primarySortCol, 0);
        QCOMPARE(Shown(v.view), (QStringList{"a", "b", "c"}));
        // One click and the whole state expected after it. The entries build on each other: each
        // one starts from the keys the previous click left, so they cannot be reordered or run
        // alone.
        struct Click {
            int section;
            bool shift;
            int primary;
            Qt::SortOrder primaryOrder;
            int secondary;
            Qt::SortOrder secondaryOrder;
            QStringList shown;
        };
        const Qt::SortOrder asc = Qt::AscendingOrder, desc = Qt::DescendingOrder;
        // Clicking the current primary column flips its order, and another column starts
        // ascending. Ties keep the order in which rows were added: by Size, b and c both have 1
        // and show as b, c before a with 2; by Kind, b and a share "x" and come before c with "y".
        const std::vector<Click> clicks = {
            {0, false, 0, desc, -1, asc, {"c", "b", "a"}},
            {0, false, 0, asc, -1, asc, {"a", "b", "c"}},
            {1, true, 1, asc, -1, asc, {"b", "c", "a"}},  // secondary sorting off: the primary key
            {2, false, 2, asc, -1, asc, {"b", "a", "c"}},
        };
        for (const Click& c : clicks) {
            v.ClickHeader(c.section, c.shift);
            QCOMPARE(header->m_primarySortCol, c.primary);
            QCOMPARE(header->m_primarySortOrder, c.primaryOrder);
            QCOMPARE(header->m_secondarySortCol, c.secondary);
            QCOMPARE(header->m_secondarySortOrder, c.secondaryOrder);
            QCOMPARE(Shown(v.view), c.shown);
        }
        // The release sent by ClickHeader must have reached the application, or the plain clicks
        // that follow would be taken for Shift-clicks.
        QVERIFY(!moxApp->IsShiftKeyHeld());
        v.view.m_secondarySorting = true;
        // Starts with Kind ascending as the primary key, left by the last click above. With Size
        // as secondary key, b (1) precedes a (2) within "x", and a second Shift-click reverses
        // just those two. The last entry shows that a plain click on the primary column keeps the
        // secondary key: descending Kind puts c first, then a, b by name.
        const std::vector<Click> shiftClicks = {
            {1, true, 2, asc, 1, asc, {"b", "a", "c"}},
            {1, true, 2, asc, 1, desc, {"a", "b", "c"}},
            {2, true, 2, asc, -1, asc, {"b", "a", "c"}},  // equal to the primary: cleared
            {0, true, 2, asc, 0, asc, {"a", "b", "c"}},
            {2, false, 2, desc, 0, asc, {"c", "a", "b"}},
        };
        for (const Click& c : shiftClicks) {
            v.ClickHeader(c.section, c.shift);
            QCOMPARE(header->m_primarySortCol, c.primary);
            QCOMPARE(header->m_primarySortOrder, c.primaryOrder);
            QCOMPARE(header->m_secondarySortCol, c.secondary);
            QCOMPARE(header->m_secondarySortOrder, c.secondaryOrder);
            QCOMPARE(Shown(v.view), c.shown);
        }
        // Painting the sorted view and saving the image must succeed; the pixels themselves are
        // not compared.
        const QString picture = QDir(QString::fromLocal8Bit(tmoxqtest::TempHomePath())).filePath("sorted.png");
        QVERIFY(v.view.grab().save(picture));
    }

    void sortKeepsKeysOutOfRange() {
        View v;
        CVRQCustSortHeaderView* header = v.view.GetSortHeader();
        // An out-of-range primary key changes no key, the secondary one included.
        v.view.Sort(5, Qt::DescendingOrder, 1, Qt::DescendingOrder);
        QCOMPARE(header->m_primarySortCol, 0);
        QCOMPARE(header->m_primarySortOrder, Qt::AscendingOrder);
        QCOMPARE(header->m_secondarySortCol, -1);
        QCOMPARE(header->m_secondarySortOrder, Qt::AscendingOrder);
        // Column 1 is in range and accepted, while 7 is no sort order, so the key ends up
        // ascending.
        v.view.Sort(1, Qt::SortOrder(7), -1, Qt::AscendingOrder);
        QCOMPARE(header->m_primarySortCol, 1);
        QCOMPARE(header->m_primarySortOrder, Qt::AscendingOrder);
        // Sets both keys to values different from those in the next call, so that anything it
        // changed would show.
        v.view.Sort(2, Qt::DescendingOrder, 1, Qt::DescendingOrder);
        QCOMPARE(header->m_secondarySortCol, 1);
        QCOMPARE(header->m_secondarySortOrder, Qt::DescendingOrder);
        // Column 3 is one past the end. The secondary column 0 would be valid by itself, yet it is
        // dropped together with the primary one.
        v.view.Sort(3, Qt::AscendingOrder, 0, Qt::AscendingOrder);
        QCOMPARE(header->m_primarySortCol, 2);
        QCOMPARE(header->m_primarySortOrder, Qt::DescendingOrder);
        QCOMPARE(header->m_secondarySortCol, 1);
        QCOMPARE(header->m_secondarySortOrder, Qt::DescendingOrder);
    }

    // A column of -1 searches all columns. The rows searched are p with a child q, r, which cannot
    // be selected, and s; column 1 is empty throughout.
    void searchTable_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("shown");
        // Only q matches, through "xAby" in column 2. Its parent p stays because q could not be
        // shown without it, while s goes.
        QTest::newRow("any column, parent kept for its child") << "ab" << -1 << QStringList{"p", ">q"};
        QTest::newRow("one column") << "ab" << 1 << QStringList{};
        QTest::newRow("ignores case") << "XA" << -1 << QStringList{"p", ">q"};
        // r has no value in column 2, and p, q and s have one.
        QTest::newRow("empty text keeps rows with a value") << "" << 2 << QStringList{"p", ">q", "s"};
        QTest::newRow("empty text, any column: an unselectable row goes") << "" << -1 << QStringList{"p", ">q", "s"};
        // The text of r matches, but the row cannot be selected and has no children to keep it, so
        // nothing is shown.
        QTest::newRow("unselectable rows match only through children") << "r" << -1 << QStringList{};
    }
    void searchTable() {
        QFETCH(QString, text);
        QFETCH(int, column);
        QFETCH(QStringList, shown);
        View v;
        CVRQSimpleModelItem* p = Row(v.view, {QStringLiteral("p"), QVariant(), QStringLiteral("k")});
        Row(v.view, {QStringLiteral("q"), QVariant(), QStringLiteral("xAby")}, p);
        Row(v.view, {QStringLiteral("r")})->SetItemFlag(Qt::ItemIsSelectable, false);
        Row(v.view, {QStringLiteral("s"), QVariant(), QStringLiteral("k")});
        CVRQSearchLineEdit field(nullptr, QStringLiteral("Search"));
        v.view.GetController().RegisterSearchControl(&field, column);
        // Emitting the field's signal directly stands for the user's typing, so the result can be
        // checked at once.
        emit field.signalSearchTextEntered(text);
        QCOMPARE(Shown(v.view), shown);
    }

    void searchSelectsTheFirstSelectableRowAndRefreshes() {
        View v;
        Row(v.view, {QStringLiteral("header")})->SetItemFlag(Qt::ItemIsSelectable, false);
        Row(v.view, {QStringLiteral("alpha")});
        Row(v.view, {QStringLiteral("beta")});
        CVRQSearchLineEdit field(nullptr, QStringLiteral("Search"));
        v.view.GetController().RegisterSearchControl(&field, 0);
        // All three rows contain an "a", "header" included. That row cannot be selected, so the
        // selection goes to "alpha".
        emit field.signalSearchTextEntered(QStringLiteral("a"));
        QCOMPARE(v.view.GetFirstSelectedItem()->Data(0, Qt::DisplayRole).toString(), QStringLiteral("alpha"));
        // A refill searches again with the text in force (the field shows its placeholder: empty).
        v.view.GetModel().InitializeModel();
        Row(v.view, {QStringLiteral("gamma")});
        // A row without a value does not match the empty text, so "gamma" alone remains after the
        // refresh.
        Row(v.view, {QVariant()});
        v.view.GetController().RefreshSearch();
        QCOMPARE(Shown(v.view), QStringList{"gamma"});
    }

    void selectionHelpers() {
        View v;
        // Keeps the top level in the order added: closed 0, first 1, second 2. The row numbers
        // compared below rely on it, and inside, being a child, is not counted.
        v.view.setSortingEnabled(false);
        CVRQSimpleModelItem* closed = Row(v.view, {QStringLiteral("closed")});
        closed->SetItemFlag(Qt::ItemIsSelectable, false);
        CVRQSimpleModelItem* inside = Row(v.view, {QStringLiteral("inside")}, closed);
        CVRQSimpleModelItem* first = Row(v.view, {QStringLiteral("first")});
        CVRQSimpleModelItem* second = Row(v.view, {QStringLiteral("second")});
        // The record ID that GetRowForPrimaryRecordID looks for is the user-role value of column
        // 0. 42 is found at row 2, and an ID no row carries gives -1.
        first->setData(Qt::UserRole, 0, 41u);
        second->setData(Qt::UserRole, 0, 42u);
        // Passes over closed, which cannot be selected, and takes the next top-level row instead
        // of the child inside.
        QVERIFY(v.view.SelectFirstSelectableRow());
        QCOMPARE(v.view.selectedItems(), QList<CVRQSimpleModelItem*>{first});
        v.view.setSelectionMode(QAbstractItemView::SingleSelection);
        // In single selection the new row replaces the old one; in multi selection, further down,
        // first is added to second.
        v.view.SetItemSelected(second, true);
        QCOMPARE(v.view.selectedItems(), QList<CVRQSimpleModelItem*>{second});
        v.view.setSelectionMode(QAbstractItemView::MultiSelection);
        v.view.SetItemSelected(first, true);
        QCOMPARE(v.view.selectedItems().size(), 2);
        QCOMPARE(v.view.GetRowForPrimaryRecordID(42), 2);
        QCOMPARE(v.view.GetRowForPrimaryRecordID(43), -1);
        QCOMPARE(v.view.GetItemForRoleAndData(Qt::UserRole, 0, QVariant(41u)), first);
        v.view.SetItemExpanded(closed, true);
        QVERIFY(v.view.IsItemExpanded(closed));
        // Selecting through the item and asking through the view must agree, for a child row too.
        inside->setSelected(true);
        QVERIFY(v.view.IsItemSelected(inside));
        QCOMPARE(v.view.GetItemAtModelIndex(v.view.GetProxyIndexFromItem(second)), second);
    }

    // A row made without a view, or shown in another view, is not a row of
    // this view: selecting it or adding a child under it touches none of ours.
    void rowsOutsideTheModelAreLeftAlone() {
        View v, other;
        v.view.setSelectionMode(QAbstractItemView::MultiSelection);
        Row(v.view, {QStringLiteral("first")});
        Row(v.view, {QStringLiteral("second")});
        CVRQSimpleModelItem loose(static_cast<CVRQSimpleTreeView*>(nullptr));
        CVRQSimpleModelItem* foreign = Row(other.view, {QStringLiteral("foreign")});
        // Both kinds of row have no index in this view's proxy, so selecting them has to end as a
        // no-op and must not fall back on some other row.
        for (CVRQSimpleModelItem* row : {&loose, foreign}) {
            QVERIFY(!v.view.GetProxyIndexFromItem(row).isValid());
            v.view.SetItemSelected(row, true);
            QVERIFY(v.view.selectedItems().isEmpty());
            QVERIFY(!v.view.IsItemSelected(row));
        }
        QSignalSpy inserted(&v.view.GetModel(), &QAbstractItemModel::rowsInserted);
        auto* child = new CVRQSimpleModelItem(static_cast<CVRQSimpleTreeView*>(nullptr));
        v.view.GetModel().addChildItem(child, &loose);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(loose.ChildCount(), 0);
        // addChildItem refused the child, so no row owns it and the test frees it.
        delete child;
        QCOMPARE(Shown(v.view), (QStringList{"first", "second"}));
        QCOMPARE(Shown(other.view), QStringList{"foreign"});
    }

    void movingTheSelectedRow() {
        View v;
        // A list the user orders: no sorting, no sort column.
        v.view.setSortingEnabled(false);
        v.view.GetSortHeader()->SetPrimarySortCol(-1);
        v.view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        QList<CVRQSimpleModelItem*> rows;
        for (const char* name : {"a", "b", "c", "d"}) rows << Row(v.view, {QString::fromLatin1(name)});
        // The two results are passed by reference and begin as true, so a call that leaves them
        // alone can be told from one that writes false.
        bool up = true, down = true;
        v.view.CanSelectedItemBeMoved(up, down);  // nothing selected: untouched
        QVERIFY(up && down);
        rows[0]->setSelected(true);
        v.view.CanSelectedItemBeMoved(up, down);
        QVERIFY(!up && down);
        rows[0]->setSelected(false);
        rows[3]->setSelected(true);
        v.view.CanSelectedItemBeMoved(up, down);
        QVERIFY(up && !down);
        // Row c alone could move either way. Both answers are false because two rows are selected,
        // and a move handles a single one.
        rows[2]->setSelected(true);
        v.view.CanSelectedItemBeMoved(up, down);
        QVERIFY(!up && !down);
        v.view.clearSelection();
        rows[1]->setSelected(true);
        // b changes places with c and stays both selected and current, so the user can press the
        // button again to move the same row further.
        v.view.MoveSelectedItemDown();
        QCOMPARE(Shown(v.view), (QStringList{"a", "c", "b", "d"}));
        QCOMPARE(v.view.selectedItems(), QList<CVRQSimpleModelItem*>{rows[1]});
        QCOMPARE(v.view.currentItem(), rows[1]);
        v.view.MoveSelectedItemTop();
        QCOMPARE(Shown(v.view), (QStringList{"b", "a", "c", "d"}));
        v.view.MoveSelectedItemBottom();
        QCOMPARE(Shown(v.view), (QStringList{"a", "c", "d", "b"}));
        // While the view sorts, the order is not the user's to change: neither direction is
        // offered, and the move below leaves b at model row 3.
        v.view.setSortingEnabled(true);
        v.view.CanSelectedItemBeMoved(up, down);
        QVERIFY(!up && !down);
        v.view.MoveSelectedItemUp();
        QCOMPARE(rows[1]->Row(), 3);
    }
};
TMOX_QTEST_CLASS(CVRQSimpleTreeViewTest)
TMOX_QTEST_APPLICATION(CMOXApplication)

#include "CVRQSimpleTreeView_test.moc"
