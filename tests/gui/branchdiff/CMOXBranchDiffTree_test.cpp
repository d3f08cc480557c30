// The branch comparison trees: the rows of a comparison built into a
// repository and file tree (rows missing in both branches left out, a
// moved file placed by its second record), the column texts and colours per
// side, the collapsed repository's "<differences>", sizes in kilobytes; the
// filter flags and the sort order through the shared proxy, with both
// per-side proxies showing the same rows in the same order; the tree
// view's selection of files, collection of items and saved columns.
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

#include "foundation/containers/LArray.h"
#include "gui/branchdiff/CMOXBranchDiffTreeModel.h"
#include "gui/branchdiff/CMOXBranchDiffTreeSortFilterModel.h"
#include "gui/branchdiff/CMOXBranchDiffTreeView.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "records/CMOXBranchDiffResultsObj.h"
#include "records/CMOXFileListObj.h"
#include "comms/CMOXComms.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "records/CMOXBranch.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

using Row = CMOXBranchDiffResultsObj;
// In a row with kStateMissing, this bit in both records' flags keeps the row out of the tree even
// though both records exist. gone.c in Comparison() depends on it; New.c, missing with one record
// and no such bit, stays.
constexpr uint32_t kRemoved = 0x40;

// Each call makes a new record, so the two sides of a row do not share one. The default version
// "1" is the text treeFromTheComparisonRows expects in column 2 for New.c.
CMOXFileListObj* Record(const char* path, const char* name, uint32_t flags = 0, int64_t size = 0,
                        const char* version = "1") {
    auto* record = new CMOXFileListObj();
    record->m_repositoryPath = path;
    record->m_name = name;
    record->m_flags = flags;
    record->m_size = size;
    record->m_version = version;
    return record;
}

// A repository row present on both sides.
Row* Repository(const char* path, uint32_t state = 0) {
    auto* row = new Row();
    row->m_state = Row::kStateRepository | state;
    const char* slash = std::strrchr(path, '/');
    // The shown name is the last part of the path: "Main/src" gives "src", while "Main" has no
    // slash and is taken whole.
    row->m_name1 = row->m_name2 = slash ? slash + 1 : path;
    // A repository's record holds its whole path and an empty name, unlike a file's record, which
    // keeps folder and name apart.
    row->SetItem1(Record(path, "", CMOXFileListObj::kFlagRepository));
    row->SetItem2(Record(path, "", CMOXFileListObj::kFlagRepository));
    return row;
}

// A file row; a null folder leaves that side without a record.
Row* File(const char* name, const char* folder1, const char* folder2, uint32_t state = 0, uint32_t flags = 0,
          int64_t size = 0) {
    auto* row = new Row();
    row->m_state = state;
    // Both names are set even when one side has no record, so New.c still has a text in column 0
    // when the tree is read for the first side.
    row->m_name1 = row->m_name2 = name;
    if (folder1) row->SetItem1(Record(folder1, name, flags, size));
    if (folder2) row->SetItem2(Record(folder2, name, flags, size));
    return row;
}

// The comparison used by most cases, in the server's order.
CMOXBranchDiffResultsList* Comparison() {
    auto* list = new CMOXBranchDiffResultsList();
    // Repositories come before their files, and src before doc, b.c before a.c, so that list order
    // and name order differ and a test can tell which one it sees. The files cover the cases
    // identical (state 0), changed, gone, added, moved and excluded. Of these nine rows, eight
    // reach the tree.
    for (Row* row : {Repository("Main"), Repository("Main/src"), File("b.c", "Main/src", "Main/src"),
                     File("a.c", "Main/src", "Main/src", Row::kStateChanged),
                     File("gone.c", "Main/src", "Main/src", Row::kStateMissing, kRemoved),
                     File("New.c", nullptr, "Main/src", Row::kStateMissing), Repository("Main/doc"),
                     File("m.txt", "Main/doc", "Main/doc", Row::kStateMoved),
                     File("x.txt", "Main/doc", "Main/doc", Row::kStateExcluded)})
        list->AddMOXBranchDiffResultsObjToList(row);
    return list;
}

// The display texts of a proxy's rows in tree order (children indented).
QStringList Rows(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex(), int depth = 0) {
    // The walk puts a row ahead of its children and indents two spaces a level, so one list
    // comparison checks both nesting and order: a.c below Main and src becomes "    a.c". It reads
    // through the general model interface and so serves the source model and the side proxies
    // alike.
    QStringList out;
    for (int i = 0; i < model.rowCount(parent); ++i) {
        const QModelIndex at = model.index(i, 0, parent);
        out << QString(depth * 2, QLatin1Char(' ')) + at.data().toString();
        out += Rows(model, at, depth + 1);
    }
    return out;
}

// Searches depth first by the text in column 0, without indentation, and returns the first match,
// or an invalid index if there is none. The index belongs to the model passed in; callers reach
// the other columns with sibling().
QModelIndex Find(const QAbstractItemModel& model, const QString& text, const QModelIndex& parent = QModelIndex()) {
    for (int i = 0; i < model.rowCount(parent); ++i) {
        const QModelIndex at = model.index(i, 0, parent);
        if (at.data().toString() == text) return at;
        const QModelIndex below = Find(model, text, at);
        if (below.isValid()) return below;
    }
    return QModelIndex();
}

// The model stack of the results window, without the window.
struct Stack {
    explicit Stack(CMOXBranchDiffResultsList* rows)
        : model(nullptr, nullptr, nullptr, CZQString("Main"), true, rows),
          left(nullptr),
          right(nullptr),
          sortFilter(nullptr, &model, &left) {
        // false makes a controller for the first branch, true for the second. Both read the one
        // sortFilter, which is why a filter or sort set once must show in both trees.
        side1.SetSide(false);
        side1.SetSortFilterModel(&sortFilter);
        side2.SetSide(true);
        side2.SetSortFilterModel(&sortFilter);
        left.setModel(&side1);
        right.setModel(&side2);
        // Starts in ascending name order, which the expected rows of filterFlags and the collected
        // items of selectionAndCollectedItems rely on without sorting again.
        SortBy(0, Qt::AscendingOrder);
    }
    // The sort is described in the left view's header, the view sortFilter was built with, and
    // takes effect with Sort(). The right header is not touched, yet the right tree has to follow.
    void SortBy(int column, Qt::SortOrder order) {
        left.GetSortHeader()->m_primarySortCol = column;
        left.GetSortHeader()->m_primarySortOrder = order;
        sortFilter.Sort();
    }
    // Members are built in this order whatever the initialiser list says: sortFilter takes the
    // addresses of model and left, so both stand before it. Destruction runs backwards, so the
    // controllers go before the sortFilter they point to, and the model goes last.
    CMOXBranchDiffTreeModel model;
    CMOXBranchDiffTreeView left;
    CMOXBranchDiffTreeView right;
    CMOXBranchDiffTreeSortFilterModel sortFilter;
    CMOXBranchDiffControllerModel side1;
    CMOXBranchDiffControllerModel side2;
};

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows that the
// slot of the same name reads with QFETCH. Each test builds its own list and model, so none
// depends on what another left behind.
class CMOXBranchDiffTreeTest : public QObject {
    Q_OBJECT

private slots:
    void treeFromTheComparisonRows() {
        // The list alone is enough to build the tree: document and both branches are null here.
        // The model shows the rows in list order, b.c before a.c; sorting is left to the proxy.
        CMOXBranchDiffTreeModel model(nullptr, nullptr, nullptr, CZQString("Main"), true, Comparison());
        QCOMPARE(Rows(model), (QStringList{"Main", "  src", "    b.c", "    a.c", "    New.c", "  doc", "    m.txt",
                                           "    x.txt"}));
        QCOMPARE(model.columnCount(), 7);
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Last Check In"));
        QVERIFY(!model.headerData(3, Qt::Vertical).isValid());

        const QModelIndex a = Find(model, "a.c");
        const QModelIndex b = Find(model, "b.c");
        QCOMPARE(a.sibling(a.row(), 1).data().toString(), QStringLiteral("changed"));
        QCOMPARE(a.data(Qt::BackgroundRole).value<QColor>(), QColor(249, 246, 205));
        // An identical file caches "identical" but shows no difference.
        QVERIFY(!b.sibling(b.row(), 1).data().isValid());
        // The item is asked directly because the model's data() holds this text back. Both checks
        // are needed: one for the cached text, one for the empty cell.
        QCOMPARE(CMOXBranchDiffTreeModel::ItemOf(b)->GetDifferenceText(1), QStringLiteral("identical"));
        QVERIFY(!b.data(Qt::BackgroundRole).isValid());
        // New.c lives only in the second branch.
        const QModelIndex added = Find(model, "New.c");
        // The third argument of data() picks the side, 1 or 2. The same cell is empty for side 1,
        // which has no record, and holds the version for side 2.
        QVERIFY(!model.data(added.sibling(added.row(), 2), Qt::DisplayRole, 1).isValid());
        QCOMPARE(model.data(added.sibling(added.row(), 2), Qt::DisplayRole, 2).toString(), QStringLiteral("1"));

        // A collapsed repository with differences below says so; expanding
        // clears the mark and its colour. A moved file marks nothing.
        const QModelIndex src = Find(model, "src");
        const QModelIndex doc = Find(model, "doc");
        QCOMPARE(src.sibling(src.row(), 1).data().toString(), QStringLiteral("<differences>"));
        QCOMPARE(src.data(Qt::BackgroundRole).value<QColor>(), QColor(245, 245, 235));
        model.SetItemExpandedInViews(src, true);
        QVERIFY(!src.sibling(src.row(), 1).data().isValid());
        QVERIFY(!src.data(Qt::BackgroundRole).isValid());
        QCOMPARE(doc.sibling(doc.row(), 1).data().toString(), QStringLiteral("<differences>"));  // excluded x.txt
        // The last index is the last row at the deepest level of the tree's end, not the last
        // top-level row, which would be Main.
        QVERIFY(model.FindLastIndexInModel() == Find(model, "x.txt"));
        // Removal at the top level is refused, while below src it works: the first of b.c, a.c and
        // New.c goes and two remain. The index src stays usable because its own row is not moved.
        QVERIFY(!model.removeRows(0, 1, QModelIndex()));
        QVERIFY(model.removeRows(0, 1, src));
        QCOMPARE(model.rowCount(src), 2);
    }

    void rowsGoneInBothBranchesAreLeftOut() {
        auto* list = new CMOXBranchDiffResultsList();
        list->AddMOXBranchDiffResultsObjToList(File("a", "Main", "Main", Row::kStateMissing, kRemoved));
        // The second way to be gone on both sides: no record at all, so there are no flags to look
        // at.
        list->AddMOXBranchDiffResultsObjToList(File("b", nullptr, nullptr, Row::kStateMissing));
        CMOXBranchDiffTreeModel model(nullptr, nullptr, nullptr, CZQString("Main"), true, list);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.FindLastIndexInModel().isValid());
        CMOXProgressTarget* none = nullptr;
        // Without a document there is no server to ask, and the refresh reports 255 instead of the
        // 0 of a successful one.
        QCOMPARE(int(model.FullRefresh(none)), 255);
    }

    void aMovedFileIsPlacedByItsSecondRecord() {
        auto* list = new CMOXBranchDiffResultsList();
        list->AddMOXBranchDiffResultsObjToList(Repository("Main"));
        list->AddMOXBranchDiffResultsObjToList(Repository("Main/old"));
        list->AddMOXBranchDiffResultsObjToList(Repository("Main/new"));
        // Both folders exist as repositories, so placing the file by its first record would also
        // work and show it below "old". Only the expected rows tell the two apart.
        Row* moved = File("f.c", "Main/old", "Main/new", Row::kStateMoved);
        moved->m_name1 = "old/f.c";
        list->AddMOXBranchDiffResultsObjToList(moved);
        CMOXBranchDiffTreeModel model(nullptr, nullptr, nullptr, CZQString("Main"), true, list);
        QCOMPARE(Rows(model), (QStringList{"Main", "  old", "  new", "    old/f.c"}));
        // Each side shows its own name: the first side "old/f.c" from m_name1, the second "f.c"
        // from m_name2, although both sides share one place in the tree.
        QCOMPARE(model.data(Find(model, "old/f.c"), Qt::DisplayRole, 2).toString(), QStringLiteral("f.c"));
    }

    void columnTexts_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("text");
        QTest::newRow("0 bytes") << qint64(0) << "0K";
        // Sizes are rounded up to whole kilobytes: 1 byte and 1024 bytes both give 1K, and 1025
        // gives 2K.
        QTest::newRow("1 byte") << qint64(1) << "1K";
        QTest::newRow("1024 bytes") << qint64(1024) << "1K";
        QTest::newRow("1025 bytes") << qint64(1025) << "2K";
        // 4,294,967,295 is the largest count that fits in 32 bits, so this row and the next stand
        // on either side of that limit. A count cut to 32 bits would show 4 TiB as 0K and 5 TiB as
        // 1,073,741,824K.
        QTest::newRow("4 TiB - 1 KiB") << (qint64(4) << 40) - 1024 << "4,294,967,295K";
        QTest::newRow("4 TiB") << (qint64(4) << 40) << "4,294,967,296K";
        QTest::newRow("5 TiB") << (qint64(5) << 40) << "5,368,709,120K";
        // A negative size is shown as zero, not as -2K.
        QTest::newRow("below zero") << qint64(-2048) << "0K";
    }

    void columnTexts() {
        QFETCH(qint64, size);
        auto* list = new CMOXBranchDiffResultsList();
        // Both records carry the size, so the empty cell on the second side comes from the state
        // and not from a missing record. No row for Main is in the list, which puts the file at
        // the top level, where index(0, 0) finds it.
        list->AddMOXBranchDiffResultsObjToList(File("a", "Main", "Main", Row::kStateNoText2, 0, size));
        CMOXBranchDiffTreeModel model(nullptr, nullptr, nullptr, CZQString("Main"), true, list);
        const QModelIndex a = model.index(0, 0);
        QTEST(model.data(a.sibling(0, 5), Qt::DisplayRole, 1).toString(), "text");
        // The restricted side shows only that it is restricted.
        QCOMPARE(model.data(a, Qt::DisplayRole, 2).toString(), QStringLiteral("<restricted>"));
        QVERIFY(!model.data(a.sibling(0, 5), Qt::DisplayRole, 2).isValid());
    }

    void filterFlags_data() {
        // The flags are in the order of SetFilterOptions' arguments. By the rows below, the first
        // governs identical files such as b.c, the second changed ones such as a.c, and the sixth
        // excluded ones such as x.txt. The last is false throughout.
        QTest::addColumn<QList<bool>>("flags");
        QTest::addColumn<QStringList>("rows");
        // In name order (both trees sorted by "Repo/File").
        QTest::newRow("defaults: excluded hidden")
            << QList<bool>{true, true, true, true, true, false, false}
            << QStringList{"Main", "  doc", "    m.txt", "  src", "    a.c", "    b.c", "    New.c"};
        QTest::newRow("everything") << QList<bool>{true, true, true, true, true, true, false}
                                    << QStringList{"Main", "  doc", "    m.txt", "    x.txt", "  src", "    a.c",
                                                   "    b.c",  "    New.c"};
        QTest::newRow("no identical rows")
            << QList<bool>{false, true, true, true, true, false, false}
            << QStringList{"Main", "  doc", "    m.txt", "  src", "    a.c", "    New.c"};
        // With m.txt and x.txt both filtered out, doc has no row left and disappears itself; src
        // stays for the sake of a.c.
        QTest::newRow("changed only: a repository with nothing left goes")
            << QList<bool>{false, true, false, false, false, false, false} << QStringList{"Main", "  src", "    a.c"};
    }

    void filterFlags() {
        QFETCH(QList<bool>, flags);
        Stack stack(Comparison());
        stack.sortFilter.SetFilterOptions(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], flags[6]);
        QTEST(Rows(stack.side1), "rows");
        // Both trees: the same rows in the same order.
        QCOMPARE(Rows(stack.side2), Rows(stack.side1));
    }

    void sorting_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("name ascending") << 0 << int(Qt::AscendingOrder)
                                        << QStringList{"Main", "  doc", "    m.txt", "    x.txt", "  src", "    a.c",
                                                       "    b.c", "    New.c"};
        // The order is reversed within each level only: files stay below their repository, and src
        // comes before doc.
        QTest::newRow("name descending") << 0 << int(Qt::DescendingOrder)
                                         << QStringList{"Main", "  src", "    New.c", "    b.c", "    a.c", "  doc",
                                                        "    x.txt", "    m.txt"};
        // Differences are not ordered by their cached text: b.c, cached as "identical", comes
        // before a.c, which is "changed", though the alphabet would have it the other way round.
        QTest::newRow("differences, repositories first")
            << 1 << int(Qt::AscendingOrder)
            << QStringList{"Main", "  doc", "    x.txt", "    m.txt", "  src", "    b.c", "    a.c", "    New.c"};
    }

    void sorting() {
        QFETCH(int, column);
        QFETCH(int, order);
        Stack stack(Comparison());
        // The sixth flag lets x.txt in, so that all eight rows of the tree take part in the sort.
        stack.sortFilter.SetFilterOptions(true, true, true, true, true, true, false);
        stack.SortBy(column, static_cast<Qt::SortOrder>(order));
        QTEST(Rows(stack.side1), "rows");
        QCOMPARE(Rows(stack.side2), Rows(stack.side1));
    }

    void sortIndicatorOnTheSortSide() {
        Stack stack(Comparison());
        // Both views are given the same branch number, and the one whose side it names shows the
        // indicator.
        stack.left.SetSortBranch(2);
        stack.right.SetSortBranch(2);
        QVERIFY(!stack.left.header()->isSortIndicatorShown());
        QVERIFY(stack.right.header()->isSortIndicatorShown());
        stack.left.SetSortBranch(1);
        // 7 names neither side, so the right view hides the indicator it showed before.
        stack.right.SetSortBranch(7);
        QVERIFY(stack.left.header()->isSortIndicatorShown());
        QVERIFY(!stack.right.header()->isSortIndicatorShown());
    }

    // Only a side's controller is shown; another model is ignored (the
    // selection still reaches the kept controller's items), and none
    // forgets the kept controller. Both leave the shown model.
    void onlyAControllerIsShown() {
        Stack stack(Comparison());
        QCOMPARE(stack.left.model(), &stack.side1);
        QCOMPARE(stack.left.GetControllerModel(), &stack.side1);
        QStandardItemModel other;
        const struct {
            const char* name;
            QAbstractItemModel* model;
            bool kept;
        } rows[] = {{"another model", &other, true}, {"none", nullptr, false}};
        for (const auto& row : rows) {
            // The controller is set again on each pass, and the selection is made while it is in
            // place, so a pass does not depend on what the one before it left.
            stack.left.setModel(&stack.side1);
            stack.left.expandAll();
            stack.left.SetAllFilesSelected();
            stack.left.setModel(row.model);
            QVERIFY2(stack.left.model() == &stack.side1, row.name);
            QVERIFY2((stack.left.GetControllerModel() == &stack.side1) == row.kept, row.name);
            LArray items(sizeof(void*));
            // The four files are New.c, a.c, b.c and m.txt; x.txt is hidden by the default filter.
            // For "none" this asks only that the count is not four.
            QVERIFY2((stack.left.GetSelectedModelItems(items, false) == 4u) == row.kept, row.name);
        }
        // A controller is accepted even though the last pass ended with none kept, and it replaces
        // both the shown model and the kept one.
        stack.left.setModel(&stack.side2);
        QCOMPARE(stack.left.model(), &stack.side2);
        QCOMPARE(stack.left.GetControllerModel(), &stack.side2);
    }

    void selectionAndCollectedItems() {
        Stack stack(Comparison());
        stack.left.expandAll();
        stack.left.SetAllFilesSelected();
        QStringList selected;
        for (const QModelIndex& at : stack.left.selectionModel()->selectedRows()) selected << at.data().toString();
        // QStringList sorts by character code, so the capital N puts New.c first here, while the
        // tree's name order has it after b.c.
        selected.sort();
        QCOMPARE(selected, (QStringList{"New.c", "a.c", "b.c", "m.txt"}));

        // A collapsed repository selected brings every filtered-in row below.
        stack.left.collapseAll();
        stack.left.selectionModel()->clearSelection();
        const QModelIndex main = stack.side1.index(0, 0);
        // Rows extends the selection over all columns, so that Main counts as a selected row and
        // not as a single cell.
        stack.left.selectionModel()->select(main, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        LArray items(sizeof(void*));
        // Seven are the eight rows of the tree less x.txt, which the filter hides. They come in
        // the order of the sorted tree, doc before src, not in that of the list.
        QCOMPARE(stack.left.GetSelectedModelItems(items, true), 7u);
        QStringList names;
        // LArray counts from 1, so the loop runs up to and including GetCount(). The items are
        // pointers, which FetchItemAt writes into p.
        for (uint32_t i = 1; i <= items.GetCount(); ++i) {
            void* p = nullptr;
            items.FetchItemAt(i, &p);
            names << static_cast<CMOXBranchDiffTreeModelItem*>(p)->data(0, Qt::DisplayRole, 1).toString();
        }
        QCOMPARE(names, (QStringList{"Main", "doc", "m.txt", "src", "a.c", "b.c", "New.c"}));
        // With false the rows below are not brought in, and Main alone is counted.
        QCOMPARE(stack.left.GetSelectedModelItems(items, false), 1u);
    }

    // A refresh from the server: items whose rows are still there keep
    // their place and take the new rows, a row the server no longer has
    // goes, a row missing from the tree is added under its parent, and no
    // item points into the old list (which is deleted).
    void refreshFromTheServer() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main", "--line", "file Main/a.txt text 1 0 a\\n",
                               "--line", "file Main/src/b.c text 1 0 b\\n", "--line", "file Main/src/c.c text 1 0 c\\n",
                               "--line", "branch Dev Main", "--line", "branchfile Dev Main/a.txt dev\\n"}),
                 server.error().c_str());
        CMOXClientDoc doc;
        QCOMPARE(tmoxqtest::PointAtDevServer(doc, server), uint8_t(0));
        CMOXBranchDiffResultsList* rows = nullptr;
        // Starting from the server's own answer gives the rows real records, which the refresh can
        // match; the tree is then made to differ from it in two places by hand.
        QCOMPARE(int(doc.Comms()->GetBranchDiff("Main", "Dev", "Main", true, rows, nullptr)), 0);
        QVERIFY(rows);
        // The tree starts without c.c and with a file the server does not have.
        for (uint32_t i = 1; i <= rows->GetCount(); ++i) {
            Row* row = rows->FetchMOXBranchDiffResultsObjAt(i);
            if (row->m_name1 == "c.c" || row->m_name2 == "c.c") {
                // The row is taken out of the list first and deleted by the test afterwards. The
                // loop ends there, as the positions after i have shifted.
                rows->RemoveItemsAt(1, i);
                delete row;
                break;
            }
        }
        Row* stale = File("stale.c", "Main/src", "Main/src");
        // GetItem1 and GetItem2 return const pointers, hence the casts. The ID gives the invented
        // file an identity of its own on both sides, so that the refresh finds no partner for it.
        const_cast<CMOXFileListObj*>(stale->GetItem1())->m_recordID = 99999;
        const_cast<CMOXFileListObj*>(stale->GetItem2())->m_recordID = 99999;
        rows->AddMOXBranchDiffResultsObjToList(stale);
        CMOXBranch main, dev;
        main.m_name = "Main";
        dev.m_name = "Dev";
        CMOXBranchDiffTreeModel model(&doc, &main, &dev, CZQString("Main"), true, rows);
        QStringList before = Rows(model);
        QVERIFY2(before.contains("    stale.c") && !before.contains("    c.c"), qPrintable(before.join('|')));
        // The item's address is kept across the refresh. Finding the same address for a.txt
        // afterwards shows that the item was reused, not rebuilt with the same text.
        CMOXBranchDiffTreeModelItem* kept = CMOXBranchDiffTreeModel::ItemOf(Find(model, "a.txt"));
        QVERIFY(kept);
        QCOMPARE(kept->data(1, Qt::DisplayRole, 1).toString(), QStringLiteral("changed"));

        QCOMPARE(int(model.FullRefresh(nullptr)), 0);
        const QStringList after = Rows(model);
        QVERIFY2(!after.contains("    stale.c") && after.contains("    c.c"), qPrintable(after.join('|')));
        QCOMPARE(CMOXBranchDiffTreeModel::ItemOf(Find(model, "a.txt")), kept);
        // Every item's row is one of the new list's.
        CMOXBranchDiffResultsList* now = model.GetResults();
        // A std::function lets the lambda call itself by name for the children. A failing QVERIFY
        // leaves only the current call, but the test still counts as failed.
        std::function<void(CMOXBranchDiffTreeModelItem*)> check = [&](CMOXBranchDiffTreeModelItem* item) {
            for (int i = 0; i < item->childCount(); ++i) {
                Row* row = item->child(i)->GetRow();
                bool listed = false;
                for (uint32_t k = 1; k <= now->GetCount() && !listed; ++k)
                    listed = now->FetchMOXBranchDiffResultsObjAt(k) == row;
                QVERIFY(listed);
                // The matching mark is for use during a refresh and must not be left in a row's
                // state when it is over.
                QVERIFY(!(row->m_state & CMOXBranchDiffTreeModelItem::kStateMatched));
                check(item->child(i));
            }
        };
        check(model.GetRoot());
    }

    // A refresh by a document whose connection object is gone sends
    // nothing and keeps the rows the tree has.
    void aRefreshWithoutTheConnectionObjectKeepsTheRows() {
        tmoxtest::TempDir dir;
        const std::string record = dir.file("requests");
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--fault", "record=" + record, "--line", "mainline Main",
                               "--line", "file Main/a.txt text 1 0 a\\n", "--line", "branch Dev Main",
                               "--line", "branchfile Dev Main/a.txt dev\\n"}),
                 server.error().c_str());
        tmoxqtest::DroppingCommsDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        CMOXBranch main, dev;
        main.m_name = "Main";
        dev.m_name = "Dev";
        // The kinds of request the comparison sends, and how many of them
        // came (the document's own requests after its login may still come
        // in while the test runs: they are not the comparison's).
        const auto lines = [&] {
            // The record file is read afresh on each call, and a line is cut at its first space,
            // leaving the request type; a line without a space is kept whole.
            std::vector<std::string> all;
            std::istringstream in(tmoxtest::TempDir::read(record));
            for (std::string line; std::getline(in, line);) all.push_back(line.substr(0, line.find(' ')));
            return all;
        };
        CMOXBranchDiffTreeModel model(&doc, &main, &dev, CZQString("Main"), true, Comparison());
        // What a refresh with the connection object sends.
        const size_t earlier = lines().size();
        model.FullRefresh(nullptr);
        const std::vector<std::string> refreshed = lines();
        // Both iterators must come from the one stored vector; two calls of lines() would give
        // iterators into different ones.
        const std::set<std::string> comparison(refreshed.begin() + static_cast<std::ptrdiff_t>(earlier),
                                               refreshed.end());
        // With an empty set, comparisons() would be 0 before and after, and the check at the end
        // would hold whatever was sent.
        QVERIFY(!comparison.empty());
        // Taken after the first refresh, so these are the server's rows and no longer those of
        // Comparison().
        const QStringList before = Rows(model);
        const auto comparisons = [&] {
            const std::vector<std::string> all = lines();
            return std::count_if(all.begin(), all.end(),
                                 [&](const std::string& type) { return comparison.count(type) != 0; });
        };
        const auto sent = comparisons();
        // The connection object is away for this one refresh only, and DropComms(false) ends that
        // before the checks. The count in sent was taken before, so a request of the comparison's
        // kinds sent meanwhile would show.
        doc.DropComms();
        model.FullRefresh(nullptr);
        doc.DropComms(false);
        QCOMPARE(Rows(model), before);
        QCOMPARE(comparisons(), sent);
        QVERIFY(!doc.KeptComms().IsConnected());
    }

    void savedColumns() {
        Stack stack(Comparison());
        QCOMPARE(stack.left.header()->sectionSize(0), 175);
        // Column 2 keeps its third place after this text, although it is the only column listed
        // without an s.
        stack.left.UpdateColumnSettingsFromSaveFormat(QStringLiteral("s1-0;2-10;"));
        QCOMPARE(stack.left.header()->visualIndex(2), 2);
        // Entries are column-width pairs in the order shown: column 2 moves to the front with 60,
        // column 0 follows with 200. The entry with an s is not a width, as column 1 is 100 wide
        // afterwards and not 1.
        stack.left.UpdateColumnSettingsFromSaveFormat(QStringLiteral("2-60;0-200;s1-1;"));
        QCOMPARE(stack.left.header()->visualIndex(2), 0);
        QCOMPARE(stack.left.header()->visualIndex(0), 1);
        QCOMPARE(stack.left.header()->sectionSize(2), 60);
        QCOMPARE(stack.left.header()->sectionSize(0), 200);
        QCOMPARE(stack.left.header()->sectionSize(1), 100);
    }
};

// The moc file is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its generated code in the same translation unit.
TMOX_QTEST_CLASS(CMOXBranchDiffTreeTest)
#include "CMOXBranchDiffTree_test.moc"
