// The label differences tree on hand-made records: headers, cell texts and
// tints, skipped empty positions, appending that moves records, sorting per
// column, the show options and the file search, and the view's header keys.
#include "gui/operations/CMOXLabelDiffTree.h"

#include <QColor>
#include <QHeaderView>
#include <QtTest>
#include <memory>

#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "records/CMOXLabelDiffItem.h"
#include "support/qt/QtTestMain.h"

namespace {

// Every text is a plain C string, so a row can be written as one brace list of literals. The tests
// expect kind 3 to read Version, 2 Missing and 1 Identical; other numbers read Unknown.
struct Row {
    int16_t kind;
    const char* branch;
    const char* path;
    const char* first;
    const char* second;
};

// The caller owns the returned record. Here it goes straight into a Records list, whose destructor
// deletes it.
CMOXLabelDiffItem* Item(const Row& row) {
    auto* item = new CMOXLabelDiffItem();
    item->m_kind = row.kind;
    item->m_branch = row.branch;
    item->m_filePath = row.path;
    item->m_firstVersion = row.first;
    item->m_secondVersion = row.second;
    return item;
}

// An owning list of the rows, deleted with its items.
struct Records {
    explicit Records(std::initializer_list<Row> rows) {
        // The order of the rows becomes the order in the list. List positions count from 1 while
        // model rows count from 0, so the first row is position 1 and model row 0.
        for (const Row& row : rows) list.AddCMLabelDiffItemToList(Item(row), false);
    }
    // Models built on this list are declared after it in the tests, so they are destroyed before
    // their records are.
    ~Records() { list.EmptyListAndDeleteContents(); }
    CMOXLabelDiffItemList list;
};

// Column's texts of the proxy's rows, in display order.
QStringList Column(const QAbstractItemModel& model, int column) {
    QStringList texts;
    // Only top-level rows are read, which is enough because the rows of this tree have no
    // children. It works on the source model and on a proxy alike, and an empty cell adds an empty
    // text.
    for (int row = 0; row < model.rowCount(); ++row) texts << model.index(row, column).data().toString();
    return texts;
}

QStringList Headers(const QAbstractItemModel& model) {
    QStringList texts;
    for (int section = 0; section < model.columnCount(); ++section)
        texts << model.headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    return texts;
}

}  // namespace

// QtTest runs each private slot as a test of its own. Every slot builds its own records and
// models, so no test depends on another having run.
class CMOXLabelDiffTreeTest : public QObject {
    Q_OBJECT

private slots:
    // Headers fall back to Version_A and Version_B without label names;
    // vertical headers and other roles give nothing.
    void headers() {
        CMOXLabelDiffTreeModel unnamed(CZQString(), CZQString(), nullptr, nullptr);
        QCOMPARE(Headers(unnamed), (QStringList{"Difference", "Branch", "File", "Version_A", "Version_B"}));
        CMOXLabelDiffTreeModel named("Release 1", "Release 2", nullptr, nullptr);
        QCOMPARE(Headers(named), (QStringList{"Difference", "Branch", "File", "Release 1", "Release 2"}));
        // Section 0 does have a horizontal title, so only the orientation can make this value
        // invalid. In the next check only the role can, as section 3 is titled Release 2.
        QVERIFY(!named.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
        QVERIFY(!named.headerData(3, Qt::Horizontal, Qt::ToolTipRole).isValid());
        QCOMPARE(unnamed.rowCount(), 0);
        // The columns are fixed: even without a list of records there are five, so the headers can
        // still be shown.
        QCOMPARE(unnamed.columnCount(), 5);
    }

    // Cells, tints in every column by kind, and no value for other roles.
    void cellsAndTints() {
        // The kinds run through the three known ones and then 7, which stands for any number
        // without a text of its own.
        Records records({{3, "Main", "Main/a.txt", "1", "2"},
                         {2, "Main", "Main/b.txt", "4", ""},
                         {1, "Main", "Main/c.txt", "3", "3"},
                         {7, "Main", "Main/d.txt", "1", "1"}});
        CMOXLabelDiffTreeModel model("A", "B", &records.list, nullptr);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(Column(model, 0), (QStringList{"Version", "Missing", "Identical", "Unknown"}));
        const QStringList row0{"Version", "Main", "Main/a.txt", "1", "2"};
        for (int column = 0; column < 5; ++column)
            QCOMPARE(model.index(0, column).data().toString(), row0[column]);
        // An invalid QVariant as the colour means that the model must return no background at all,
        // which is expected for Identical and for the unknown kind.
        const struct {
            int row;
            QVariant colour;
        } tints[] = {
            {0, QColor(249, 246, 205)}, {1, QColor(254, 232, 229)}, {2, QVariant()}, {3, QVariant()}};
        for (const auto& tint : tints)
            for (int column = 0; column < 5; ++column)
                QCOMPARE(model.index(tint.row, column).data(Qt::BackgroundRole), tint.colour);
        QVERIFY(!model.index(0, 2).data(Qt::ToolTipRole).isValid());
        QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());
        // The flags are compared as a whole, so adding another one, such as editable or draggable,
        // fails here.
        QCOMPARE(model.flags(model.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
        // Records sit directly under the hidden root node. The model reports that root as an
        // invalid parent and never as an index.
        QVERIFY(!model.parent(model.index(1, 0)).isValid());
        // Four records give rows 0 to 3, so row 4 is the first one out of range.
        QVERIFY(!model.index(4, 0).isValid());
        QCOMPARE(model.rowCount(model.index(0, 1)), 0);
    }

    // Nodes: children out of range are null; a node its parent does not hold
    // has no row.
    void nodes() {
        // A node with neither record nor parent serves as the root. It also supplies the header
        // texts, which is why its column 4 reads Version_B further down.
        CMOXLabelDiffTreeModelItem root;
        auto* child = new CMOXLabelDiffTreeModelItem(nullptr, &root);
        root.appendChild(child);
        QCOMPARE(root.child(0), child);
        QVERIFY(!root.child(-1));
        QVERIFY(!root.child(1));
        QCOMPARE(root.row(), 0);
        QCOMPARE(child->row(), 0);
        // Passing a parent to the constructor does not add the node to that parent's children;
        // only appendChild does. The root therefore cannot find this node and its row is -1, while
        // the root itself, having no parent, reports 0.
        CMOXLabelDiffTreeModelItem stray(nullptr, &root);
        QCOMPARE(stray.row(), -1);
        QCOMPARE(root.data(4, Qt::DisplayRole).toString(), QString("Version_B"));
        QVERIFY(!root.data(5, Qt::DisplayRole).isValid());
    }

    // Empty positions are skipped; appending moves the records over (the
    // argument keeps its count with empty positions); a null list only
    // resets.
    void appendMovesRecords() {
        Records records({{3, "Main", "Main/a.txt", "1", "2"}, {1, "Main", "Main/b.txt", "1", "1"}});
        // The record must be fetched before its position is overwritten. From then on this pointer
        // is its only owner, because the list's destructor can no longer reach it.
        const std::unique_ptr<CMOXLabelDiffItem> taken(records.list.FetchMOXLabelDiffItemAt(1));
        records.list.AtPut(1, nullptr);
        CMOXLabelDiffTreeModel model(CZQString(), CZQString(), &records.list, nullptr);
        // Position 1 is empty, so the record at position 2 becomes model row 0. Row numbers and
        // list positions are not a fixed distance apart.
        QCOMPARE(Column(model, 2), QStringList{"Main/b.txt"});
        Records more({{2, "Main", "Main/c.txt", "1", ""}, {2, "Main", "Main/d.txt", "", "5"}});
        // Kept to show later that the very same object changes lists, rather than a copy of it.
        CMOXLabelDiffItem* moved = more.list.FetchMOXLabelDiffItemAt(2);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.AppendItemsToModel(&more.list);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(Column(model, 2), (QStringList{"Main/b.txt", "Main/c.txt", "Main/d.txt"}));
        // The cast gives both sides the same type, which QCOMPARE requires. The two positions
        // remain but are null, so the destructor of this list finds nothing to delete and each
        // record keeps a single owner.
        QCOMPARE(int(more.list.GetCount()), 2);
        QVERIFY(!more.list.FetchMOXLabelDiffItemAt(1) && !more.list.FetchMOXLabelDiffItemAt(2));
        // The target list had two positions, one of them empty, and the empty one still counts.
        // The moved records land at positions 3 and 4, although the model shows three rows.
        QCOMPARE(records.list.FetchMOXLabelDiffItemAt(4), moved);
        model.AppendItemsToModel(nullptr);
        QCOMPARE(resets.count(), 2);
        QCOMPARE(model.rowCount(), 3);
        CMOXLabelDiffTreeModel empty(CZQString(), CZQString(), nullptr, nullptr);
        // The argument holds three records here, yet a model built without a list has nowhere to
        // put them and stays empty.
        empty.AppendItemsToModel(&records.list);
        QCOMPARE(empty.rowCount(), 0);
    }

    // Per-column order: versions as numbers with empty first, branch and
    // file ignoring case, the kind texts as text.
    void sorting() {
        // The versions are chosen so that text order would differ: as numbers 9 comes before 10
        // and 2 before 11, as text it is the other way round. The lower-case main/A.txt would
        // likewise come last if case counted.
        Records records({{3, "dev", "Main/b.txt", "10", "2"},
                         {2, "Main", "main/A.txt", "9", ""},
                         {1, "Dev", "Main/c.txt", "", "11"}});
        CMOXLabelDiffTreeModel model(CZQString(), CZQString(), &records.list, nullptr);
        // Without a view the proxy has no header keys to read and sorts by the column given to
        // sort().
        CMOXLabelDiffTreeProxyModel proxy(nullptr);
        proxy.setSourceModel(&model);
        const struct {
            int column;
            QStringList files;
        } rows[] = {
            {0, {"Main/c.txt", "main/A.txt", "Main/b.txt"}},
            {2, {"main/A.txt", "Main/b.txt", "Main/c.txt"}},
            {3, {"Main/c.txt", "main/A.txt", "Main/b.txt"}},
            {4, {"main/A.txt", "Main/b.txt", "Main/c.txt"}},
        };
        for (const auto& row : rows) {
            proxy.sort(row.column, Qt::AscendingOrder);
            QCOMPARE(Column(proxy, 2), row.files);
        }
        proxy.sort(1, Qt::AscendingOrder);
        // Ignoring case, dev and Dev are equal, so their order is left open and only the last row
        // is checked.
        QCOMPARE(Column(proxy, 1).mid(2), QStringList{"Main"});
    }

    // The view's two keys: ties of the primary column in the secondary
    // one's order (its own direction), versions as numbers with an empty one
    // first, branches ignoring case; rows equal in both keep the list's order.
    void twoKeysThroughTheView() {
        // Kept as a list of plain rows, because each case below builds fresh records from it.
        const std::initializer_list<Row> rows = {{3, "dev", "Main/b.txt", "10", "2"},
                                                 {2, "Main", "main/A.txt", "9", ""},
                                                 {1, "Dev", "Main/c.txt", "", "11"},
                                                 {3, "main", "Main/d.txt", "9", "2"}};
        using Node = CMOXLabelDiffTreeModelItem;
        // In the first case dev and Dev form one group, where the empty version precedes 10:
        // c.txt, b.txt. Main and main follow, both with version 9, so A.txt and d.txt keep the
        // list's order. The third case shows that such a full tie is not reversed when the primary
        // column is descending.
        const struct Case {
            int primary;
            Qt::SortOrder primaryOrder;
            int secondary;
            Qt::SortOrder secondaryOrder;
            QStringList files;
        } cases[] = {
            {Node::kColumnBranch, Qt::AscendingOrder, Node::kColumnFirstVersion, Qt::AscendingOrder,
             {"Main/c.txt", "Main/b.txt", "main/A.txt", "Main/d.txt"}},
            {Node::kColumnDifference, Qt::DescendingOrder, Node::kColumnFile, Qt::AscendingOrder,
             {"Main/b.txt", "Main/d.txt", "main/A.txt", "Main/c.txt"}},
            {Node::kColumnFirstVersion, Qt::DescendingOrder, Node::kColumnBranch, Qt::AscendingOrder,
             {"Main/b.txt", "main/A.txt", "Main/d.txt", "Main/c.txt"}},
            {Node::kColumnSecondVersion, Qt::AscendingOrder, Node::kColumnDifference, Qt::DescendingOrder,
             {"main/A.txt", "Main/b.txt", "Main/d.txt", "Main/c.txt"}},
        };
        for (const Case& c : cases) {
            // Everything is rebuilt for each case, so that rows equal in both keys start from the
            // list's order and not from the result of the previous sort.
            Records records(rows);
            CMOXLabelDiffTreeModel model(CZQString(), CZQString(), &records.list, nullptr);
            CMOXLabelDiffTreeView view(nullptr);
            // The proxy is given a pointer to the view and is declared after it, so it is
            // destroyed first.
            CMOXLabelDiffTreeProxyModel proxy(nullptr, &view);
            proxy.setSourceModel(&model);
            view.setSortingEnabled(true);
            view.setModel(&proxy);
            view.Sort(c.primary, c.primaryOrder, c.secondary, c.secondaryOrder);
            QCOMPARE(Column(proxy, Node::kColumnFile), c.files);
            // The order is compared again without another call of Sort: the keys have to survive
            // the rebuilding of the proxy's mapping.
            proxy.InvalidateModelMappings();
            QCOMPARE(Column(proxy, Node::kColumnFile), c.files);
        }
    }

    // The show options hide by kind (never a kind outside 1 to 3); the search
    // matches the whole file path only, ignoring case.
    void filtering() {
        Records records({{3, "Main", "Main/src/a.txt", "1", "2"},
                         {2, "Main", "Main/src/b.txt", "1", ""},
                         {1, "Feature", "Main/doc/c.txt", "1", "1"},
                         {0, "Main", "Main/d.txt", "1", "1"}});
        CMOXLabelDiffTreeModel model(CZQString(), CZQString(), &records.list, nullptr);
        CMOXLabelDiffTreeProxyModel proxy(nullptr);
        proxy.setSourceModel(&model);
        const struct {
            // In the same order as the arguments of SetFilterOptions. They govern kinds 2, 3 and 1
            // in turn; swapping two of them would still compile.
            bool missing, different, identical;
            QStringList files;
        } options[] = {
            {true, true, true, {"Main/src/a.txt", "Main/src/b.txt", "Main/doc/c.txt", "Main/d.txt"}},
            {false, true, true, {"Main/src/a.txt", "Main/doc/c.txt", "Main/d.txt"}},
            {true, false, true, {"Main/src/b.txt", "Main/doc/c.txt", "Main/d.txt"}},
            {true, true, false, {"Main/src/a.txt", "Main/src/b.txt", "Main/d.txt"}},
            {false, false, false, {"Main/d.txt"}},
        };
        for (const auto& row : options) {
            proxy.SetFilterOptions(row.missing, row.different, row.identical);
            // Nothing has sorted this proxy, so the remaining rows are expected in the list's
            // order.
            QCOMPARE(Column(proxy, 2), row.files);
        }
        // The last options above hide everything but d.txt; without this call the searches would
        // run on that single row.
        proxy.SetFilterOptions(true, true, true);
        // Feature occurs only as a branch, so finding nothing proves that the branch column is not
        // searched. The final empty search brings all four rows back, as each search replaces the
        // one before.
        const struct {
            const char* search;
            QStringList files;
        } searches[] = {
            {"SRC/", {"Main/src/a.txt", "Main/src/b.txt"}},
            {"Feature", {}},
            {"c.t", {"Main/doc/c.txt"}},
            {"", {"Main/src/a.txt", "Main/src/b.txt", "Main/doc/c.txt", "Main/d.txt"}},
        };
        for (const auto& row : searches) {
            proxy.setFilterFixedString(row.search);
            QCOMPARE(Column(proxy, 2), row.files);
        }
    }

    // The view: widths, the sort keys a header click sets or flips (rows
    // sorted), and the key numbers.
    void viewSortKeys() {
        Records records({{3, "Main", "Main/a.txt", "10", "1"}, {2, "Main", "Main/b.txt", "9", "2"}});
        CMOXLabelDiffTreeModel model(CZQString(), CZQString(), &records.list, nullptr);
        // As the dialog makes them: the proxy reads the view's header keys.
        CMOXLabelDiffTreeView view(nullptr);
        CMOXLabelDiffTreeProxyModel proxy(nullptr, &view);
        proxy.setSourceModel(&model);
        view.setModel(&proxy);
        // A header has no sections until a model is set, so the widths can be read only from here
        // on.
        QCOMPARE(view.columnWidth(0), 100);
        QCOMPARE(view.columnWidth(1), 200);
        QCOMPARE(view.columnWidth(2), 200);
        QCOMPARE(view.columnWidth(3), 50);
        QVERIFY(view.m_allowSecondarySort);
        bool ascending = false;
        QCOMPARE(view.GetPrimarySortColumn(&ascending), 1);
        QVERIFY(ascending);
        // The keys are column numbers plus one, and 0 stands for no column: the new view sorts by
        // column 0 ascending and has no secondary key.
        QCOMPARE(view.GetSecondarySortColumn(&ascending), 0);
        // The slot is found by its name and argument types at run time. Renaming it would still
        // compile and show up only in the comparisons that follow.
        QMetaObject::invokeMethod(&view, "slotSortIndicatorChanged", Q_ARG(int, 3),
                                  Q_ARG(Qt::SortOrder, Qt::DescendingOrder));
        QCOMPARE(view.GetPrimarySortColumn(&ascending), 4);
        // Descending was passed but ascending is expected: a newly chosen column starts ascending
        // whatever the argument says. Version 9 then precedes 10, which puts b.txt first.
        QVERIFY(ascending);
        QCOMPARE(Column(proxy, 2), (QStringList{"Main/b.txt", "Main/a.txt"}));
        QMetaObject::invokeMethod(&view, "slotSortIndicatorChanged", Q_ARG(int, 3),
                                  Q_ARG(Qt::SortOrder, Qt::AscendingOrder));
        QCOMPARE(view.GetPrimarySortColumn(&ascending), 4);
        // The same column again, so its order flips to descending and a.txt with version 10 leads.
        // The argument is again the opposite of the result.
        QVERIFY(!ascending);
        QCOMPARE(Column(proxy, 2), (QStringList{"Main/a.txt", "Main/b.txt"}));
        // Columns 0 to 4 give 1 to 5 less the last pair's meaning: see the expected values, where
        // -1 and 5 lie just outside the columns and give 0.
        const int keys[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {-1, 0}, {5, 0}};
        for (const auto& key : keys) QCOMPARE(CMOXLabelDiffTreeView::MapSortColumnToEnum(key[0]), key[1]);
    }
};

TMOX_QTEST_CLASS(CMOXLabelDiffTreeTest)
#include "CMOXLabelDiffTree_test.moc"
