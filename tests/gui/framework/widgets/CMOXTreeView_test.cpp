// The client's tree view, tree widget and sort-filter proxy base: two-level
// sorting over the three kinds of model and in the tree widget's items (ties
// to the secondary key, each key in its own order, typed values, greyed
// items last), header clicks and Shift-clicks, the typed three-way
// comparisons, Return left to the dialog, the scroll position, focus, and
// the top-level text filter.
#include "gui/framework/widgets/CMOXTreeView.h"

#include <QDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QtTest>
#include <cmath>
#include <memory>

#include "foundation/datetime/CVRDateTime.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/document/CMOXApplication.h"
#include "gui/framework/document/MOXHostedLibrary.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/framework/widgets/models/CMOXSortFilterProxyModel.h"
#include "gui/framework/widgets/models/CVRQAbstractSortFilterProxyModel.h"
#include "gui/framework/widgets/models/TestTreeModel.h"
#include "gui/operations/CMOXLabelFilesTree.h"
#include "support/qt/QtTestMain.h"

namespace {

// The name goes to column 0 and the size to column 1, both in the models and in the tree widget's
// items.
struct Row {
    const char* name;
    int size;
};

// Name and size rows: sizes 2, 1, 2, 1 with names that order the ties.
const Row kRows[] = {{"b", 2}, {"d", 1}, {"a", 2}, {"c", 1}};

// Primary size, secondary name, in every combination of orders.
struct TwoLevelCase {
    // The primary order applies to the size column and the secondary order to the name column;
    // want lists the names from top to bottom.
    Qt::SortOrder primary, secondary;
    QStringList want;
};

// Ascending sizes put the pair c, d (size 1) before a, b (size 2). The name order then works
// inside each pair: ascending gives c, d, a, b and descending gives d, c, b, a. Swapping the
// primary order swaps the pairs but leaves the order inside them to the secondary key.
QList<TwoLevelCase> TwoLevelCases() {
    return {
        {Qt::AscendingOrder, Qt::AscendingOrder, {"c", "d", "a", "b"}},
        {Qt::AscendingOrder, Qt::DescendingOrder, {"d", "c", "b", "a"}},
        {Qt::DescendingOrder, Qt::AscendingOrder, {"a", "b", "c", "d"}},
        {Qt::DescendingOrder, Qt::DescendingOrder, {"b", "a", "d", "c"}},
    };
}

// Four columns make 3 the highest valid column, which the range and insertion tests below rely on.
// The last two stay empty.
void Fill(QStandardItemModel& model) {
    model.setColumnCount(4);
    for (const Row& row : kRows) {
        auto* size = new QStandardItem;
        // Stored as an integer rather than a text, so that the sort compares numbers.
        size->setData(row.size, Qt::DisplayRole);
        model.appendRow(
            {new QStandardItem(QString::fromLatin1(row.name)), size, new QStandardItem, new QStandardItem});
    }
}

// Reads the rows in the order the given model presents them. For a proxy this is the sorted order,
// while its source keeps its own.
QStringList Names(const QAbstractItemModel* model) {
    QStringList names;
    for (int r = 0; r < model->rowCount(); ++r) names << model->index(r, 0).data().toString();
    return names;
}

// A client proxy comparing by the view's primary key, then its secondary key
// (in the secondary order relative to the primary one).
class TwoKeyProxy : public CMOXSortFilterProxyModel {
public:
    using CMOXSortFilterProxyModel::CMOXSortFilterProxyModel;
    int sorts = 0;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
        // The keys live in the view's header, not in the proxy. A proxy without a view falls back
        // to the column that Qt was asked to sort by.
        CVRQCustSortHeaderView* header = GetTreeView() ? GetTreeView()->GetSortHeader() : nullptr;
        if (!header) return Compare(sortColumn(), left, right) < 0;
        int result = Compare(header->m_primarySortCol, left, right);
        if (result == 0 && header->m_secondarySortCol >= 0) {
            result = Compare(header->m_secondarySortCol, left, right);
            // For a descending sort Qt's proxy swaps the arguments of lessThan, which would
            // reverse the secondary key as well. Negating it when the orders differ cancels that.
            // Example: size descending, name ascending, a and b both of size 2: the names give -1,
            // negated to 1, so a counts as the greater one and comes first in the descending
            // result.
            if (header->m_secondarySortOrder != header->m_primarySortOrder) result = -result;
        }
        return result < 0;
    }

private:
    // Looks up the siblings in the wanted column, since the indexes passed in belong to the column
    // being sorted. Column 1 is compared as numbers and the others as texts with case ignored.
    static int Compare(int column, const QModelIndex& left, const QModelIndex& right) {
        const QVariant a = left.sibling(left.row(), column).data(),
                       b = right.sibling(right.row(), column).data();
        if (column == 1) return CompareByInteger(a.toInt(), b.toInt());
        return CompareByString(CZQString(a.toString().toUtf8().constData()),
                               CZQString(b.toString().toUtf8().constData()), true);
    }
};

// Constructing the item with the tree as parent appends it at the top level and gives the tree
// ownership.
CMOXTreeWidgetItem* Item(CMOXTreeWidget& tree, const QString& name, int size) {
    auto* item = new CMOXTreeWidgetItem(&tree);
    item->setText(0, name);
    item->setInt(1, size);
    return item;
}

// Visits top-level items only, in their current order; children and hidden state play no part.
QStringList TopNames(const CMOXTreeWidget& tree) {
    QStringList names;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) names << tree.topLevelItem(i)->text(0);
    return names;
}

void ClickHeader(QHeaderView* header, int section, bool shift) {
    // Five pixels in from the section's left edge, so the click lands in the section and not on
    // the border used for resizing.
    const QPoint at(header->sectionViewportPosition(section) + 5, header->height() / 2);
    // Shift is sent as a key event and also as the click's modifier. The release has to follow,
    // because the tests afterwards expect moxApp to report the key as no longer held.
    if (shift) QTest::keyPress(header, Qt::Key_Shift);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier, at);
    if (shift) QTest::keyRelease(header, Qt::Key_Shift);
}

}  // namespace

class CMOXTreeViewTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test of the class.
    void initTestCase() { MOXLoadAllResources(); }

    void comparisons() {
        // NaN compares false with every number, so a plain less-than cannot place it. The table
        // expects it after numbers and equal to itself, which gives a sort one consistent order.
        const double nan = std::nan("");
        // The comparisons are evaluated while the table is built, and the results must be exactly
        // -1, 0 or 1, not merely have the right sign.
        struct Case {
            const char* what;
            int got;
            int want;
        } cases[] = {
            {"int less", CMOXSortFilterProxyModel::CompareByInteger(-5, 3), -1},
            {"int equal", CMOXSortFilterProxyModel::CompareByInteger(7, 7), 0},
            {"int extremes", CMOXSortFilterProxyModel::CompareByInteger(INT32_MAX, INT32_MIN), 1},
            {"unsigned extremes", CMOXSortFilterProxyModel::CompareByUnsignedInteger(0u, 0xFFFFFFFFu), -1},
            {"size 64", CMOXSortFilterProxyModel::CompareByUnsignedInteger64(5000000000ull, 4999999999ull),
             1},
            {"int 64", CMOXSortFilterProxyModel::CompareByInteger64(INT64_MIN, INT64_MAX), -1},
            {"double", CMOXSortFilterProxyModel::CompareByDouble(1.5, 2.5), -1},
            {"number then NaN", CMOXSortFilterProxyModel::CompareByDouble(1.0, nan), -1},
            {"NaN then number", CMOXSortFilterProxyModel::CompareByDouble(nan, 1.0), 1},
            {"NaN and NaN", CMOXSortFilterProxyModel::CompareByDouble(nan, nan), 0},
            {"case ignored",
             CMOXSortFilterProxyModel::CompareByString(CZQString("abc"), CZQString("ABC"), true), 0},
            {"case kept", CMOXSortFilterProxyModel::CompareByString(CZQString("B"), CZQString("a"), false),
             -1},
            {"case folded order",
             CMOXSortFilterProxyModel::CompareByString(CZQString("B"), CZQString("a"), true), 1},
            {"utf8 limit",
             CMOXSortFilterProxyModel::CompareByUTF8Buffers(reinterpret_cast<const unsigned char*>("abX"),
                                                            reinterpret_cast<const unsigned char*>("abY"), 2,
                                                            false, 0, 0),
             0},
            {"null buffer first",
             CMOXSortFilterProxyModel::CompareByUTF8Buffers(
                 nullptr, reinterpret_cast<const unsigned char*>("a"), -1, false, 0, 0),
             -1},
        };
        // The case's name is the failure message, which tells the rows of the table apart.
        for (const Case& c : cases) QVERIFY2(c.got == c.want, c.what);

        // An unset date-time comes before a set one and equals another unset one. The last
        // argument decides whether the time of day counts: 08:00 and 23:00 on the same day give -1
        // with true and 0 with false.
        CVRDateTime unset, early, later, sameDay;
        early.SetDateTime(2024, 3, 1, 8, 0, 0);
        later.SetDateTime(2024, 3, 2, 8, 0, 0);
        sameDay.SetDateTime(2024, 3, 1, 23, 0, 0);
        QCOMPARE(CMOXSortFilterProxyModel::CompareByCVRDateTime(unset, early, true), -1);
        QCOMPARE(CMOXSortFilterProxyModel::CompareByCVRDateTime(early, unset, true), 1);
        QCOMPARE(CMOXSortFilterProxyModel::CompareByCVRDateTime(unset, unset, true), 0);
        QCOMPARE(CMOXSortFilterProxyModel::CompareByCVRDateTime(later, early, true), 1);
        QCOMPARE(CMOXSortFilterProxyModel::CompareByCVRDateTime(early, sameDay, true), -1);
        QCOMPARE(CMOXSortFilterProxyModel::CompareByCVRDateTime(early, sameDay, false), 0);
    }

    // Primary size, secondary name, in every combination of orders, over a
    // plain model, a client proxy and the widget library's tree proxy.
    void twoLevelSortOverEveryModel() {
        const QList<TwoLevelCase> cases = TwoLevelCases();
        for (const TwoLevelCase& c : cases) {
            // Models and views are built anew for each case, so the rows start in the order of
            // kRows and no header state carries over from the previous case.
            QStandardItemModel plain;
            Fill(plain);
            CMOXTreeView plainView(nullptr, true);
            plainView.setModel(&plain);
            plainView.Sort(1, c.primary, 0, c.secondary);
            QCOMPARE(Names(&plain), c.want);

            QStandardItemModel source;
            Fill(source);
            CMOXTreeView proxyView(nullptr, true);
            // The proxy is given the view because its lessThan reads the sort keys from that
            // view's header.
            TwoKeyProxy proxy(nullptr, &proxyView);
            proxy.setSourceModel(&source);
            proxyView.setModel(&proxy);
            proxyView.Sort(1, c.primary, 0, c.secondary);
            QCOMPARE(Names(&proxy), c.want);
            // The proxy records the primary column as its last sort column; the secondary key is
            // not reflected there.
            QCOMPARE(proxy.GetLastSortColumn(), 1);

            TestModel tree;
            // The size goes in as an integer here too, so that the three models sort the same
            // kinds of value.
            for (const Row& row : kRows) tree.AddTop({QString::fromLatin1(row.name), row.size});
            CMOXTreeView treeView(nullptr, true);
            CVRQTreeViewSortFilterProxyModel treeProxy(nullptr, &tree, &treeView);
            treeView.setModel(&treeProxy);
            treeView.Sort(1, c.primary, 0, c.secondary);
            QCOMPARE(Names(&treeProxy), c.want);
        }
    }

    void sortKeepsHeaderForOutOfRangeArguments() {
        QStandardItemModel model;
        Fill(model);
        CMOXTreeView view(nullptr, true);
        view.setModel(&model);
        CVRQCustSortHeaderView* header = view.GetSortHeader();
        // Starting state for the table: primary column 1 descending, secondary column 0 ascending.
        // The cases run in sequence on one view, so each starts from what the previous one left.
        view.Sort(1, Qt::DescendingOrder, 0, Qt::AscendingOrder);
        // The order is an int so that the table can hold 2, which is neither of Qt's two sort
        // orders. An invalid primary column leaves the whole header as it was: with primary 4 even
        // the valid secondary 2 is ignored. An invalid order or secondary column is skipped on its
        // own: primary 1, order 2, secondary 4 changes the primary column and keeps descending and
        // secondary 0.
        struct Case {
            const char* what;
            int primary;
            int order;
            int secondary;
            int wantPrimary;
            Qt::SortOrder wantOrder;
            int wantSecondary;
        } cases[] = {
            {"primary at the limit", 3, 1, -1, 3, Qt::DescendingOrder, 0},
            {"primary one past", 4, 0, 2, 3, Qt::DescendingOrder, 0},
            {"primary five of four", 5, 0, 2, 3, Qt::DescendingOrder, 0},
            {"negative primary", -1, 0, 2, 3, Qt::DescendingOrder, 0},
            {"order 2 keeps the order", 1, 2, 4, 1, Qt::DescendingOrder, 0},
            {"secondary at the limit", 1, 0, 3, 1, Qt::AscendingOrder, 3},
        };
        for (const Case& c : cases) {
            view.Sort(c.primary, static_cast<Qt::SortOrder>(c.order), c.secondary, Qt::AscendingOrder);
            QVERIFY2(header->m_primarySortCol == c.wantPrimary, c.what);
            QVERIFY2(header->m_primarySortOrder == c.wantOrder, c.what);
            QVERIFY2(header->m_secondarySortCol == c.wantSecondary, c.what);
        }
        // Out of range, it still sorts by the header's keys.
        view.Sort(1, Qt::AscendingOrder, 0, Qt::AscendingOrder);
        // Sorting the model directly puts it in the order d, c, b, a while the header still holds
        // size, then name. The call with column 9 must therefore rearrange the rows to match the
        // header.
        model.sort(0, Qt::DescendingOrder);
        view.Sort(9, Qt::AscendingOrder, -1, Qt::AscendingOrder);
        QCOMPARE(Names(&model), QStringList({"c", "d", "a", "b"}));
    }

    void proxySortRemembersItsKey() {
        QStandardItemModel source;
        Fill(source);
        CMOXTreeView view(nullptr, false);
        TwoKeyProxy proxy(nullptr, &view);
        proxy.setSourceModel(&source);
        view.setModel(&proxy);
        // Sort() on the proxy takes no arguments; it picks up the primary key from the header of
        // the view it was given.
        view.GetSortHeader()->SetPrimarySortCol(1);
        proxy.Sort();
        QCOMPARE(Names(&proxy), QStringList({"c", "d", "a", "b"}));
        // The same key again re-sorts: a new secondary key takes effect.
        view.GetSortHeader()->SetSecondarySortCol(0);
        // The primary column and order stay the same here. Qt's own proxy sort can return early
        // for an unchanged column and order, so Sort has to get past that for the new tie order d,
        // c and b, a to appear.
        view.GetSortHeader()->m_secondarySortOrder = Qt::DescendingOrder;
        proxy.Sort();
        QCOMPARE(Names(&proxy), QStringList({"d", "c", "b", "a"}));
        // Primary key -1: nothing changes.
        view.GetSortHeader()->SetPrimarySortCol(-1);
        proxy.Sort();
        // With no primary column the call leaves both the remembered column and the row order from
        // the previous sort.
        QCOMPARE(proxy.GetLastSortColumn(), 1);
        QCOMPARE(Names(&proxy), QStringList({"d", "c", "b", "a"}));

        // Without a view there is no header to ask, so the sort falls back to column 0, ascending.
        TwoKeyProxy alone(nullptr, nullptr);
        alone.setSourceModel(&source);
        alone.Sort();
        QCOMPARE(alone.GetLastSortColumn(), 0);
        QCOMPARE(alone.GetLastSortOrder(), Qt::AscendingOrder);
    }

    void headerClicksAndShiftClicks() {
        QStandardItemModel model;
        Fill(model);
        CMOXTreeView view(nullptr, true);
        view.setModel(&model);
        view.resize(400, 200);
        // The clicks below need laid-out sections, so the view is shown and exposed first. The
        // steps build on each other: each click starts from the header state left by the one
        // before.
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        CVRQCustSortHeaderView* header = view.GetSortHeader();
        QCOMPARE(header->m_primarySortCol, 0);
        // Setting the model sorts it by the header's primary key.
        QCOMPARE(Names(&model), QStringList({"a", "b", "c", "d"}));

        // Column 0 is already the primary key, so a plain click reverses its order instead of
        // choosing a new column.
        ClickHeader(header, 0, false);  // toggles column 0
        QCOMPARE(header->m_primarySortOrder, Qt::DescendingOrder);
        QCOMPARE(Names(&model), QStringList({"d", "c", "b", "a"}));
        ClickHeader(header, 1, false);  // a new primary column, ascending
        QCOMPARE(header->m_primarySortCol, 1);
        QCOMPARE(header->m_primarySortOrder, Qt::AscendingOrder);
        ClickHeader(header, 0, true);  // Shift: secondary key
        QCOMPARE(header->m_secondarySortCol, 0);
        QCOMPARE(Names(&model), QStringList({"c", "d", "a", "b"}));
        ClickHeader(header, 0, true);  // again: its order toggles
        QCOMPARE(header->m_secondarySortOrder, Qt::DescendingOrder);
        QCOMPARE(Names(&model), QStringList({"d", "c", "b", "a"}));
        // A column cannot be both keys. Shift-clicking the primary column drops the secondary key
        // and puts its order back to ascending.
        ClickHeader(header, 1, true);  // secondary equal to primary: cleared
        QCOMPARE(header->m_secondarySortCol, -1);
        QCOMPARE(header->m_secondarySortOrder, Qt::AscendingOrder);
        QVERIFY(!moxApp->IsShiftKeyHeld());

        CMOXTreeView single(nullptr, false);  // no secondary sort: Shift-click is a click
        // Both views now share one model, so sorting through either of them reorders the rows the
        // other shows.
        single.setModel(&model);
        single.resize(400, 200);
        single.show();
        QVERIFY(QTest::qWaitForWindowExposed(&single));
        ClickHeader(single.header(), 1, true);
        QCOMPARE(single.GetSortHeader()->m_primarySortCol, 1);
        QCOMPARE(single.GetSortHeader()->m_secondarySortCol, -1);
        // Hosted in another program there is no secondary sort either.
        MOXSetHostedLibrary(true);
        // Primary is column 1 at this point. The click is taken as a plain one, so column 0
        // becomes the primary key, ascending, and the secondary key stays cleared.
        ClickHeader(header, 0, true);
        // The hosted flag outlives the test, so it is reset before the checks: a failing QCOMPARE
        // returns at once and would leave it set for the tests that follow.
        MOXSetHostedLibrary(false);
        QCOMPARE(header->m_primarySortCol, 0);
        QCOMPARE(header->m_primarySortOrder, Qt::AscendingOrder);
        QCOMPARE(header->m_secondarySortCol, -1);
        QCOMPARE(Names(&model), QStringList({"a", "b", "c", "d"}));

        model.setHorizontalHeaderLabels({"Name", "Size", "Kind", "Date"});
        view.Sort(1, Qt::AscendingOrder, 0, Qt::DescendingOrder);
        // The picture is for looking at. The test checks that it could be written, not what it
        // shows.
        const QString picture = tmoxqtest::TestOutputPath(QStringLiteral("CMOXTreeView-sorted.png"));
        view.setFocus();
        view.setCurrentIndex(model.index(1, 0));
        QVERIFY(view.grab().save(picture));
    }

    // Without the flag the view handles the key (it activates the current row)
    // before Qt's item view lets it go on.
    void returnGoesToTheDialog() {
        // The OK button is clicked in both passes, since the key reaches the dialog either way.
        // What differs is whether the view also activates the current row: not at all with the
        // flag, once per key without it.
        for (bool pass : {true, false}) {
            QDialog dialog;
            auto* layout = new QVBoxLayout(&dialog);
            auto* view = new CMOXTreeView(&dialog, false);
            auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
            layout->addWidget(view);
            layout->addWidget(ok);
            // QDialog clicks its default button when Return or Enter reaches it unhandled, which
            // makes the button a detector for keys the view let through.
            ok->setDefault(true);
            QStandardItemModel model;
            Fill(model);
            view->setModel(&model);
            view->m_passReturnToParent = pass;
            QSignalSpy clicked(ok, &QPushButton::clicked);
            QSignalSpy activated(view, &QAbstractItemView::activated);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            view->setFocus();
            // A current row is needed for the pass without the flag, as there would be nothing to
            // activate otherwise.
            view->setCurrentIndex(model.index(0, 0));
            QTest::keyClick(view, Qt::Key_Return);
            QTest::keyClick(view, Qt::Key_Enter);
            QCOMPARE(clicked.count(), 2);
            QCOMPARE(activated.count(), pass ? 0 : 2);
        }
    }

    void scrollPositionAndSelection() {
        QStandardItemModel model;
        model.setColumnCount(1);
        for (int i = 0; i < 200; ++i) model.appendRow(new QStandardItem(QString::number(i)));
        CMOXTreeView view(nullptr, false);
        view.setModel(&model);
        // With scrolling per item the scroll bar's value is the number of the row at the top, so
        // the values below can be read as rows.
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        view.resize(200, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        view.SelectItemAndEnsureVisible(model.index(50, 0));
        // Row 50 is selected and row 45 is at the top, so the saved position puts the selection
        // five rows down.
        view.verticalScrollBar()->setValue(45);
        view.saveScrollPosition();
        QCOMPARE(view.getViewIndex(model.index(50, 0)), 50);
        // An invalid index gives -1, and this value enters the calculation when the position is
        // restored with nothing selected.
        QCOMPARE(view.getViewIndex(QModelIndex()), -1);
        view.SelectItemAndEnsureVisible(model.index(80, 0));
        view.restoreScrollPosition();
        // The selection keeps its distance from the top rather than the old scroll value: 45 - 50
        // + 80 = 75.
        QCOMPARE(view.verticalScrollBar()->value(), 75);
        view.selectionModel()->clearSelection();
        view.restoreScrollPosition();  // nothing selected: max(0, 45 - 50 - 1)
        QCOMPARE(view.verticalScrollBar()->value(), 0);

        view.SelectItemAndEnsureVisible(model.index(3, 0));
        // Moving to another row replaces the selection; with one column, one row is one index.
        QCOMPARE(view.selectedIndexes().size(), 1);
        QCOMPARE(view.GetFirstSelectedModelIndex().row(), 3);
    }

    void resizeHeaderAndRoot() {
        QStandardItemModel model;
        model.setColumnCount(2);
        // Eighty wide letters need far more than the view's 150 pixels, which forces the case
        // where column 0 does not fit.
        auto* top = new QStandardItem(QString(80, QLatin1Char('W')));
        top->appendRow({new QStandardItem(QStringLiteral("child")), new QStandardItem});
        model.appendRow({top, new QStandardItem});
        CMOXTreeView view(nullptr, false);
        view.setModel(&model);
        view.resize(150, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.ResizeHeader();  // narrower than column 0's contents
        // When column 0 needs more room than the view has, it gets its full width and the last
        // section stops stretching. Once the text is short, the last section stretches again to
        // fill the view.
        QVERIFY(!view.header()->stretchLastSection());
        QVERIFY(view.columnWidth(0) > 150);
        top->setText(QStringLiteral("short"));
        view.ResizeHeader();
        QVERIFY(view.header()->stretchLastSection());

        // The selection shows whether the root change took effect: it survives the invalid index
        // and is cleared by the valid one.
        view.SelectFirstRow();
        view.setRootIndex(QModelIndex());  // ignored
        QVERIFY(view.selectionModel()->hasSelection());
        view.setRootIndex(top->index());
        QVERIFY(!view.selectionModel()->hasSelection());
        QCOMPARE(view.rootIndex(), top->index());
        // No override cursor may be left on the application's stack once the root has been
        // changed.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void closestInsertionIndex() {
        QStandardItemModel model;
        Fill(model);
        CMOXTreeView view(nullptr, false);
        view.setModel(&model);
        // Stretching would widen the last column and shift the boundaries that the positions below
        // are measured against.
        view.header()->setStretchLastSection(false);
        for (int c = 0; c < 4; ++c) view.setColumnWidth(c, 60);
        QCOMPARE(view.GetClosestInsertionIndex(), 3);  // no right-click yet: the last shown column
        // The columns are 60 wide, so their boundaries are at 0, 60, 120, 180 and 240, and the
        // nearest one wins. 30 is exactly halfway and goes to the right, giving 1; 95 is nearer to
        // 120 and gives 2. 235 is nearest to the right end, but the result stays at 3, the last
        // column.
        struct Case {
            int x;
            int want;
        } cases[] = {{10, 0}, {30, 1}, {70, 1}, {95, 2}, {200, 3}, {235, 3}};
        for (const Case& c : cases) {
            // The slot is invoked by name with a made-up position, which stands in for a
            // right-click; the view remembers that position for the next query.
            QMetaObject::invokeMethod(&view, "slotContextMenuRequested", Q_ARG(QPoint, QPoint(c.x, 5)));
            QCOMPARE(view.GetClosestInsertionIndex(), c.want);
        }
    }

    // Expansion signals before the view acts: keys, a press on the branch
    // strip, and the asterisk between its two signals; Space moves to its column.
    void keysAndBranchPresses() {
        // Three levels are needed: expanding the top row alone opens only its own level, so the
        // state of the child row tells whether the recursive expansion has happened.
        QStandardItemModel model;
        model.setColumnCount(2);
        auto* parent = new QStandardItem(QStringLiteral("parent"));
        auto* child = new QStandardItem(QStringLiteral("child"));
        child->appendRow({new QStandardItem(QStringLiteral("grandchild")), new QStandardItem});
        parent->appendRow({child, new QStandardItem});
        model.appendRow({parent, new QStandardItem(QStringLiteral("x"))});
        model.appendRow({new QStandardItem(QStringLiteral("leaf")), new QStandardItem});
        CMOXTreeView view(nullptr, false);
        view.setModel(&model);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // One list for the four signals, so that their order relative to each other is checked and
        // not just their number.
        QStringList events;
        connect(&view, &CMOXTreeView::signalAboutToExpand,
                [&](const QModelIndex& i) { events << "expand " + i.data().toString(); });
        connect(&view, &CMOXTreeView::signalAboutToCollapse,
                [&](const QModelIndex& i) { events << "collapse " + i.data().toString(); });
        // The state of the parent is recorded at the moment the signal arrives. It reads open,
        // because the second branch click has already expanded it.
        connect(&view, &CMOXTreeView::signalAboutToExpandRecursively, [&](const QModelIndex& i) {
            events << "all " + i.data().toString() + (view.isExpanded(parent->index()) ? " open" : " closed");
        });
        // Records the child instead of the parent: the child is open only if the rows below were
        // expanded before this signal was sent.
        connect(&view, &CMOXTreeView::signalFinishedExpandRecursively, [&](const QModelIndex& i) {
            events << "done " + i.data().toString() + (view.isExpanded(child->index()) ? " open" : " closed");
        });
        const QModelIndex top = parent->index();
        view.setFocus();
        view.setCurrentIndex(top);
        QTest::keyClick(&view, Qt::Key_Right);
        QTest::keyClick(&view, Qt::Key_Plus);  // already expanded: no signal
        // Taken after the first expansion. The branch strip lies to the left of the text's
        // rectangle, so half an indentation left of it hits the arrow. The first click there
        // collapses the row and the second expands it again.
        const QRect cell = view.visualRect(top);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          QPoint(cell.left() - view.indentation() / 2, cell.center().y()));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          QPoint(cell.left() - view.indentation() / 2, cell.center().y()));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());  // on the text: nothing
        QTest::keyClick(&view, Qt::Key_Asterisk);
        // Right gives the first expand, the two branch clicks give a collapse and an expand, and
        // the asterisk gives the last two entries. Plus and the click on the text add nothing.
        QCOMPARE(events, QStringList({"expand parent", "collapse parent", "expand parent", "all parent open",
                                      "done parent open"}));
        // With this flag the asterisk is taken without expanding anything, so the tree stays
        // collapsed.
        view.m_swallowExpandAllKey = true;
        view.collapseAll();
        QTest::keyClick(&view, Qt::Key_Asterisk);
        QVERIFY(!view.isExpanded(top));

        // Space keeps the row and moves the current cell to the column set here.
        view.m_spaceColumn = 1;
        view.setCurrentIndex(top);
        QTest::keyClick(&view, Qt::Key_Space);
        QCOMPARE(view.currentIndex(), top.sibling(top.row(), 1));
    }

    void tabFocusMakesFirstRowCurrentWithoutSelecting() {
        QStandardItemModel empty, filled;
        Fill(filled);
        // The empty model covers the case where there is no first row to make current.
        for (QStandardItemModel* model : {&empty, &filled}) {
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            auto* before = new QPushButton(&window);
            auto* view = new CMOXTreeView(&window, false);
            layout->addWidget(before);
            layout->addWidget(view);
            view->setModel(model);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QSignalSpy gained(view, &CMOXTreeView::signalGainedFocus);
            before->setFocus();
            // A real Tab key is sent because the view must see that focus arrived by tabbing;
            // setFocus() reports a different reason.
            QTest::keyClick(before, Qt::Key_Tab);
            QVERIFY(view->hasFocus());
            QCOMPARE(gained.count(), 1);
            QCOMPARE(view->currentIndex().isValid(), model == &filled);
            // The row becomes current so that the arrow keys have a starting point, but it must
            // not be selected, in either pass.
            QVERIFY(view->selectionModel()->selectedIndexes().isEmpty());
        }
    }
};

// Here the items compare themselves through their own less-than operator, using the keys in the
// tree's header, with no separate model or proxy involved.
class CMOXTreeWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void twoLevelSortWithTies() {
        const QList<TwoLevelCase> cases = TwoLevelCases();
        for (const TwoLevelCase& c : cases) {
            CMOXTreeWidget tree(nullptr, true);
            tree.setColumnCount(3);
            // The items are appended in the order of kRows, so the expected orders are the same as
            // for the tree view's models.
            for (const Row& row : kRows) Item(tree, QString::fromLatin1(row.name), row.size);
            tree.Sort(1, c.primary, 0, c.secondary);
            QCOMPARE(TopNames(tree), c.want);
        }
        // Equal in both keys: neither is less, in either secondary order.
        CMOXTreeWidget tree(nullptr, true);
        tree.setColumnCount(3);
        CMOXTreeWidgetItem* x = Item(tree, QStringLiteral("same"), 1);
        CMOXTreeWidgetItem* y = Item(tree, QStringLiteral("same"), 1);
        // A sort requires that two equal items are not less than each other. Reversing the
        // secondary key by simply negating a less-than result would break this for ties, which is
        // why both orders are tried.
        for (Qt::SortOrder secondary : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            tree.Sort(1, Qt::AscendingOrder, 0, secondary);
            QVERIFY(!(*x < *y));
            QVERIFY(!(*y < *x));
        }
        // The secondary key equal to the primary one is cleared.
        tree.Sort(1, Qt::AscendingOrder, 1, Qt::DescendingOrder);
        // One column cannot serve as both keys, so the repeated one is dropped and the secondary
        // column reads -1.
        QCOMPARE(tree.GetSortHeader()->m_secondarySortCol, -1);
    }

    // Typed values, display values and texts, ascending.
    void typedComparisons() {
        const double nan = std::nan("");
        CVRDateTime unset, early, late;
        early.SetDateTime(2023, 1, 5, 10, 0, 0);
        late.SetDateTime(2024, 7, 1, 9, 30, 0);
        // The function fills column 1 of item number i, counting from 0. The items are named n0 to
        // n2 in column 0, so want shows where each of the three values ended up.
        struct Case {
            const char* what;
            std::function<void(CMOXTreeWidgetItem*, int)> set;
            QStringList want;  // names in ascending order
        } cases[] = {
            {"numbers, not texts",
             [](CMOXTreeWidgetItem* item, int i) {
                 // Compared as texts, -1, 10, 9 would give n2, n0, n1. Compared as numbers the
                 // order is -1, 9, 10.
                 item->setInt(1, QList<int>{10, 9, -1}.at(i));
             },
             {"n2", "n1", "n0"}},
            {"sizes above 2^31",
             [](CMOXTreeWidgetItem* item, int i) {
                 // Two of the values do not fit a signed 32-bit integer. Read as signed they would
                 // be negative and come before 5.
                 item->setULong(1, QList<unsigned>{3000000000u, 5u, 2147483648u}.at(i));
             },
             {"n1", "n2", "n0"}},
            {"doubles, NaN last",
             [nan](CMOXTreeWidgetItem* item, int i) {
                 item->setDouble(1, QList<double>{nan, 2.5, -1.0}.at(i));
             },
             {"n2", "n1", "n0"}},
            {"date-times, unset first",
             [&](CMOXTreeWidgetItem* item, int i) {
                 // Item n1 holds the unset value and comes first, followed by 2023 in n2 and 2024
                 // in n0.
                 item->setDateTime(1, QList<CVRDateTime>{late, unset, early}.at(i), true, CZQString());
             },
             {"n1", "n2", "n0"}},
            {"texts, case folded first",
             [](CMOXTreeWidgetItem* item, int i) {
                 item->setText(1, QStringList{"beta", "Alpha", "alpha"}.at(i));
             },
             {"n1", "n2", "n0"}},
        };
        for (const Case& c : cases) {
            CMOXTreeWidget tree(nullptr, false);
            tree.setColumnCount(2);
            for (int i = 0; i < 3; ++i) {
                auto* item = new CMOXTreeWidgetItem(&tree);
                item->setText(0, QStringLiteral("n%1").arg(i));
                c.set(item, i);
            }
            // None of the expected orders equals the order of insertion, so the sort has to move
            // items in each case. There is no secondary key.
            tree.Sort(1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
            QVERIFY2(TopNames(tree) == c.want, c.what);
        }
    }

    void greyedItemsLastInBothOrders() {
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            CMOXTreeWidget tree(nullptr, false);
            tree.m_sortGreyedItemsLast = true;
            tree.setColumnCount(2);
            // The greyed items have the smallest and the largest size, so sorting by size alone
            // would put one of them first in either order.
            Item(tree, QStringLiteral("a"), 1)->SetGray(true);
            Item(tree, QStringLiteral("b"), 2);
            Item(tree, QStringLiteral("c"), 3);
            Item(tree, QStringLiteral("d"), 4)->SetGray(true);
            tree.Sort(1, order, -1, Qt::AscendingOrder);
            const QStringList names = TopNames(tree);
            // Compared as a set: the greyed items must fill the last two places, but their order
            // between themselves is left open.
            QCOMPARE(QSet<QString>({names.at(2), names.at(3)}), QSet<QString>({"a", "d"}));
            // The remaining items still follow the requested order: b (2) leads when ascending, c
            // (3) when descending.
            QCOMPARE(names.at(0), order == Qt::AscendingOrder ? QStringLiteral("b") : QStringLiteral("c"));
        }
    }

    // A Shift-click on a header in each of the three views that sort on
    // header clicks (the tree view, the tree widget, the label files view):
    // on the desktop it sets the secondary key, then toggles its order;
    // hosted in another program it is a plain click on the primary key.
    void shiftClicksOnEachSortingView_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("hosted");
        // Three kinds of view, each on the desktop and hosted, make six rows.
        for (const char* kind : {"tree view", "tree widget", "label files view"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, desktop").arg(QLatin1String(kind))))
                << QString::fromLatin1(kind) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, hosted").arg(QLatin1String(kind))))
                << QString::fromLatin1(kind) << true;
        }
    }
    void shiftClicksOnEachSortingView() {
        QFETCH(QString, kind);
        QFETCH(bool, hosted);
        // The destructor resets the hosted flag on any way out of the test, including the early
        // return of a failed check.
        struct Hosting {
            explicit Hosting(bool on) { MOXSetHostedLibrary(on); }
            ~Hosting() { MOXSetHostedLibrary(false); }
        } hosting(hosted);
        // Declared before the view, so that it is destroyed after it and the view does not outlive
        // its model.
        QStandardItemModel model;
        Fill(model);
        std::unique_ptr<QTreeView> view;
        CVRQCustSortHeaderView* header = nullptr;
        if (kind == QLatin1String("tree widget")) {
            // A tree widget owns its items and accepts no outside model, so this branch fills it
            // row by row instead of using the model above.
            auto* tree = new CMOXTreeWidget(nullptr, true);
            view.reset(tree);
            tree->setColumnCount(2);
            for (const Row& row : kRows) Item(*tree, QString::fromLatin1(row.name), row.size);
            header = tree->GetSortHeader();
        } else {
            CMOXTreeView* tree = kind == QLatin1String("tree view") ? new CMOXTreeView(nullptr, true)
                                                                    : new CMOXLabelFilesTreeView(nullptr);
            view.reset(tree);
            tree->setSortingEnabled(true);
            tree->setModel(&model);
            header = tree->GetSortHeader();
        }
        // The checks below read the header's fields directly, so a null header has to end the test
        // here.
        QVERIFY(header);
        view->resize(500, 200);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // A plain click sets the same starting point in both modes: column 1 primary, no secondary
        // key.
        ClickHeader(header, 1, false);
        QCOMPARE(header->m_primarySortCol, 1);
        QCOMPARE(header->m_secondarySortCol, -1);

        // First Shift-click on column 0. On the desktop it becomes the secondary key and column 1
        // stays primary; hosted, column 0 replaces column 1 as the primary key.
        ClickHeader(header, 0, true);
        QCOMPARE(header->m_primarySortCol, hosted ? 0 : 1);
        QCOMPARE(header->m_primarySortOrder, Qt::AscendingOrder);
        QCOMPARE(header->m_secondarySortCol, hosted ? -1 : 0);
        QCOMPARE(header->m_secondarySortOrder, Qt::AscendingOrder);
        // The second Shift-click reverses the order of whichever key the first one set: the
        // secondary key on the desktop, the primary key when hosted.
        ClickHeader(header, 0, true);
        QCOMPARE(header->m_primarySortCol, hosted ? 0 : 1);
        QCOMPARE(header->m_primarySortOrder, hosted ? Qt::DescendingOrder : Qt::AscendingOrder);
        QCOMPARE(header->m_secondarySortCol, hosted ? -1 : 0);
        QCOMPARE(header->m_secondarySortOrder, hosted ? Qt::AscendingOrder : Qt::DescendingOrder);
        QVERIFY(!moxApp->IsShiftKeyHeld());
    }

    void headerClicksAndScrollAfterSort() {
        CMOXTreeWidget tree(nullptr, true);
        tree.setColumnCount(2);
        // The numbers are padded to three digits, so that text order is the same as number order.
        // Column 1 alternates between 0 and 1, which gives fifty ties for each value.
        for (int i = 0; i < 100; ++i)
            Item(tree, QStringLiteral("r%1").arg(i, 3, 10, QLatin1Char('0')), i % 2);
        tree.resize(300, 150);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        ClickHeader(tree.header(), 1, false);
        QCOMPARE(tree.GetSortHeader()->m_primarySortCol, 1);
        ClickHeader(tree.header(), 0, true);
        QCOMPARE(tree.GetSortHeader()->m_secondarySortCol, 0);
        // The even rows have 0 in column 1 and come first, with their names ascending. Reversing
        // the secondary key keeps the even rows in front but starts them from r098.
        QCOMPARE(TopNames(tree).mid(0, 2), QStringList({"r000", "r002"}));
        ClickHeader(tree.header(), 0, true);
        QCOMPARE(TopNames(tree).mid(0, 2), QStringList({"r098", "r096"}));

        // The selected row is the third top-level row: no scrolling.
        tree.scrollToBottom();
        // With 100 rows in a view 150 pixels high, the bottom position is far from the third row,
        // so an unwanted scroll would change the value.
        const int before = tree.verticalScrollBar()->value();
        tree.topLevelItem(2)->setSelected(true);
        tree.ScrollToSelectedAfterSort();
        QCOMPARE(tree.verticalScrollBar()->value(), before);
        // The first row selected: scrolled to the top.
        tree.clearSelection();
        tree.topLevelItem(0)->setSelected(true);
        tree.ScrollToSelectedAfterSort();
        QCOMPARE(tree.verticalScrollBar()->value(), 0);
    }

    void selectionHelpersWalkTheTree() {
        CMOXTreeWidget tree(nullptr, false);
        // Several rows have to be selected at once, and each setSelected call must add to the
        // selection.
        tree.setSelectionMode(QAbstractItemView::MultiSelection);
        CMOXTreeWidgetItem* a = Item(tree, QStringLiteral("a"), 1);
        CMOXTreeWidgetItem* b = Item(tree, QStringLiteral("b"), 2);
        auto* child = new CMOXTreeWidgetItem(a, QStringList{QStringLiteral("a1")});
        // Selected in the order b, child, a, which differs from the order in the tree. The
        // expected list a, child, b therefore shows that the tree is walked from top to bottom.
        b->setSelected(true);
        child->setSelected(true);
        a->setSelected(true);
        // The first selected item skips the hidden row but still finds its child, which is not
        // itself marked hidden. The count and the list include the hidden row.
        a->setHidden(true);
        QCOMPARE(tree.GetFirstSelectedItem(), child);
        QCOMPARE(tree.GetSelectedItemsCount(), 3);
        QCOMPARE(tree.selectedItems(), QList<QTreeWidgetItem*>({a, child, b}));
    }

    void searchTextAndFilter() {
        // Outer spaces are removed first, then a quote at both ends. A single quote left in the
        // middle is dropped, while a pair inside the text stays, as in the fourth case. Nothing
        // but spaces or an empty pair of quotes gives an empty text.
        struct Case {
            QString text, want;
        } cases[] = {
            {QStringLiteral("  \"abc\"  "), QStringLiteral("abc")},
            {QStringLiteral("ab\"c"), QStringLiteral("abc")},
            {QStringLiteral("\"one\" \"two\""), QStringLiteral("one\" \"two")},
            {QStringLiteral("x \"y\" z"), QStringLiteral("x \"y\" z")},
            {QStringLiteral("   "), QString()},
            {QStringLiteral("\"\""), QString()},
        };
        for (const Case& c : cases) QCOMPARE(CMOXTreeWidget::FormatSearchText(c.text), c.want);

        CMOXTreeWidget tree(nullptr, false);
        tree.setColumnCount(2);
        // The text replaces the number that Item has put in column 1, so that both columns hold
        // words to search.
        Item(tree, QStringLiteral("Alpha"), 1)->setText(1, QStringLiteral("first"));
        Item(tree, QStringLiteral("beta"), 2)->setText(1, QStringLiteral("alphabet"));
        Item(tree, QStringLiteral("gamma"), 3)->setText(1, QStringLiteral("third"));
        // Reads the hidden flags anew on each call, so it reflects the filter applied just before.
        const auto shown = [&tree]() {
            QStringList names;
            for (int i = 0; i < tree.topLevelItemCount(); ++i) {
                if (!tree.topLevelItem(i)->isHidden()) names << tree.topLevelItem(i)->text(0);
            }
            return names;
        };
        // The quotes are stripped and case is ignored. Column 1 is not searched here, so beta
        // stays hidden in spite of its text alphabet.
        tree.FilterTopLevelItemsByTextWithColumns(QStringLiteral("\"ALPHA\""), {0});
        QCOMPARE(shown(), QStringList({"Alpha"}));
        // A match in any of the listed columns is enough, and it may be part of a word: alphabet
        // now brings beta back.
        tree.FilterTopLevelItemsByTextWithColumns(QStringLiteral("alpha"), {0, 1});
        QCOMPARE(shown(), QStringList({"Alpha", "beta"}));
        // A blank filter shows the whole list again, including gamma, which both earlier filters
        // had hidden.
        tree.FilterTopLevelItemsByTextWithColumns(QStringLiteral("  "), {0});
        QCOMPARE(shown(), QStringList({"Alpha", "beta", "gamma"}));
    }

    void returnSwallowAndTabFocus() {
        for (bool swallow : {false, true}) {
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            auto* before = new QPushButton(&window);
            auto* tree = new CMOXTreeWidget(&window, false);
            layout->addWidget(before);
            layout->addWidget(tree);
            Item(*tree, QStringLiteral("first"), 1);
            Item(*tree, QStringLiteral("second"), 2);
            tree->m_swallowReturn = swallow;
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            before->setFocus();
            QTest::keyClick(before, Qt::Key_Tab);
            // Tabbing in makes the first item current without selecting it, as in the tree view,
            // and does not depend on the flag.
            QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
            QVERIFY(tree->selectedItems().isEmpty());
            // The event is built and sent by hand so that its accepted state can be read
            // afterwards. It is accepted beforehand, so a later ignored state must come from the
            // tree.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            press.accept();
            QApplication::sendEvent(tree, &press);
            if (swallow) QVERIFY(!press.isAccepted());
            QSignalSpy lost(tree, &CMOXTreeWidget::signalLostFocus);
            before->setFocus();
            QCOMPARE(lost.count(), 1);
        }
    }

    void tooltipsOnlyForCutTexts() {
        CMOXTreeWidget tree(nullptr, false);
        tree.setColumnCount(2);
        // The last section would otherwise stretch, and the widths that decide whether a text is
        // cut should stay as set.
        tree.header()->setStretchLastSection(false);
        tree.setColumnWidth(0, 80);
        CMOXTreeWidgetItem* item = Item(tree, QStringLiteral("ok"), 1);
        tree.resize(300, 200);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        // This short text fits into 80 pixels, so there is nothing to show in a tooltip.
        QCOMPARE(item->data(0, Qt::ToolTipRole).toString(), QString());
        const QString longText = QStringLiteral("a text far too long for eighty pixels <b>");
        item->setText(0, longText);
        // The automatic tooltip is rich text, so the angle brackets from the cell must be escaped
        // to appear as typed instead of being read as a tag.
        QCOMPARE(item->data(0, Qt::ToolTipRole).toString(),
                 QStringLiteral("<html>a text far too long for eighty pixels &lt;b&gt;</html>"));
        item->setToolTip(0, QStringLiteral("set"));
        // A tooltip set explicitly takes precedence over the automatic one, although the text is
        // still cut.
        QCOMPARE(item->data(0, Qt::ToolTipRole).toString(), QStringLiteral("set"));
        // An item outside a tree has no column whose width could cut its text, so even the long
        // text gives no tooltip.
        CMOXTreeWidgetItem detached;
        detached.setText(0, longText);
        QCOMPARE(detached.data(0, Qt::ToolTipRole).toString(), QString());
    }
};

TMOX_QTEST_CLASS(CMOXTreeViewTest)
TMOX_QTEST_CLASS(CMOXTreeWidgetTest)
#include "CMOXTreeView_test.moc"
