// The label files tree: the headers and the empty tree, the proxy's sorting
// (versions as numbers, names ignoring case) and search (file name and
// repository only, removed rows always hidden), appending a chunk, the
// view's header clicks and its sort keys.
#include "gui/operations/CMOXLabelFilesTree.h"

#include <QHeaderView>
#include <QtTest>
#include <memory>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "records/CMOXEnhancedLabel.h"
#include "support/qt/QtTestMain.h"

namespace {

using Item = CMOXLabelFilesTreeModelItem;

struct Row {
    const char* branch;
    const char* repository;
    const char* name;
    int32_t version;
};

CMOXEnhancedLabelFile* File(const Row& row) {
    auto* file = new CMOXEnhancedLabelFile(1, 0xFFFFFFFFu, 7, row.version);
    file->m_branch = row.branch;
    file->m_repository = row.repository;
    file->m_fileName = row.name;
    return file;
}

// An owning list of the rows, in order.
struct Files {
    explicit Files(std::initializer_list<Row> rows) {
        for (const Row& row : rows) list.AddMOXLabelFileToList(File(row), false);
    }
    ~Files() { list.EmptyListAndDeleteContents(); }
    CMOXEnhancedLabelFileList list;
};

// Deletes the record at a position and leaves the position empty.
void ClearPosition(CMOXEnhancedLabelFileList& list, uint32_t index) {
    delete list.FetchMOXLabelFileAt(index);
    list.AtPut(index, nullptr);
}

// A column's texts as the proxy shows them, top to bottom.
QStringList Column(const QAbstractItemModel& model, int column) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) texts << model.index(row, column).data().toString();
    return texts;
}

const std::initializer_list<Row> kRows = {
    {"Main", "Main/src", "beta.c", 10},
    {"dev2", "Main/docs", "Alpha.c", 2},
    {"Dev", "Main/src/util", "alpha.c", 1},
    {"Rel", "Main/Gamma", "zeta.c", 30},
};

}  // namespace

class CMOXLabelFilesTreeTest : public QObject {
    Q_OBJECT

private slots:
    // No list, an empty list or one with empty positions: four headers,
    // display role only, no vertical header; records not owned.
    void headersAndEmptyTrees() {
        CMOXEnhancedLabelFileList empty;
        CMOXEnhancedLabelFileList* lists[] = {nullptr, &empty};
        for (CMOXEnhancedLabelFileList* list : lists) {
            CMOXLabelFilesTreeModel model(CZQString(), list, nullptr);
            QCOMPARE(model.rowCount(), 0);
            QCOMPARE(model.columnCount(), 4);
            QStringList headers;
            for (int i = 0; i < 4; ++i)
                headers << model.headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            QCOMPARE(headers, (QStringList{"Branch", "Repository", "Filename", "Version"}));
            QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
            QVERIFY(!model.headerData(4, Qt::Horizontal, Qt::DisplayRole).isValid());
            QVERIFY(!model.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
        }
        Files files({{"Main", "Main", "a.txt", 3}, {"Main", "Main", "gone.txt", 4}});
        ClearPosition(files.list, 2);
        {
            CMOXLabelFilesTreeModel model(CZQString(), &files.list, nullptr);
            QCOMPARE(model.rowCount(), 1);
            const QModelIndex version = model.index(0, Item::kColumnVersion);
            QCOMPARE(version.data().type(), QVariant::Int);
            QCOMPARE(version.data().toInt(), 3);
            QVERIFY(!version.data(Qt::EditRole).isValid());
            QCOMPARE(model.flags(version), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
            QVERIFY(!model.index(1, 0).isValid() && !model.index(0, 4).isValid());
            QVERIFY(!model.parent(version).isValid());
            QCOMPARE(model.rowCount(version), 0);
        }
        QCOMPARE(ToQString(files.list.FetchMOXLabelFileAt(1)->m_fileName), QString("a.txt"));
    }

    // Versions sort as numbers; names ignore case (names equal but for
    // case keep their order); branch and repository likewise.
    void sorting() {
        Files files(kRows);
        CMOXLabelFilesTreeModel model(CZQString(), &files.list, nullptr);
        CMOXLabelFilesTreeProxyModel proxy(nullptr);
        proxy.setSourceModel(&model);
        const struct Case {
            int column;
            QStringList names;
        } cases[] = {
            // First, so that the tie keeps the list's order.
            {Item::kColumnFilename, {"Alpha.c", "alpha.c", "beta.c", "zeta.c"}},
            {Item::kColumnVersion, {"alpha.c", "Alpha.c", "beta.c", "zeta.c"}},
            {Item::kColumnRepository, {"Alpha.c", "zeta.c", "beta.c", "alpha.c"}},
            // "Dev" begins "dev2".
            {Item::kColumnBranch, {"alpha.c", "Alpha.c", "beta.c", "zeta.c"}},
        };
        for (const Case& c : cases) {
            proxy.sort(c.column, Qt::AscendingOrder);
            QCOMPARE(Column(proxy, Item::kColumnFilename), c.names);
        }
        proxy.sort(Item::kColumnVersion, Qt::DescendingOrder);
        QCOMPARE(Column(proxy, Item::kColumnVersion), (QStringList{"30", "10", "2", "1"}));
    }

    // The view's two keys: ties of the primary column in the secondary
    // one's order (its own direction), versions as numbers, names ignoring
    // case; rows equal in both keep the list's order.
    void twoKeysThroughTheView() {
        const std::initializer_list<Row> rows = {{"Main", "Main/src", "b.c", 3},
                                                 {"main", "Main/src", "a.c", 3},
                                                 {"Dev", "Main/doc", "c.c", 12},
                                                 {"dev", "Main/doc", "A.c", 2}};
        const struct Case {
            int primary;
            Qt::SortOrder primaryOrder;
            int secondary;
            Qt::SortOrder secondaryOrder;
            QStringList names;
        } cases[] = {
            {Item::kColumnBranch, Qt::AscendingOrder, Item::kColumnVersion, Qt::AscendingOrder,
             {"A.c", "c.c", "b.c", "a.c"}},
            {Item::kColumnBranch, Qt::AscendingOrder, Item::kColumnVersion, Qt::DescendingOrder,
             {"c.c", "A.c", "b.c", "a.c"}},
            {Item::kColumnBranch, Qt::DescendingOrder, Item::kColumnFilename, Qt::AscendingOrder,
             {"a.c", "b.c", "A.c", "c.c"}},
            {Item::kColumnVersion, Qt::DescendingOrder, Item::kColumnFilename, Qt::AscendingOrder,
             {"c.c", "a.c", "b.c", "A.c"}},
        };
        for (const Case& c : cases) {
            Files files(rows);
            CMOXLabelFilesTreeModel model(CZQString(), &files.list, nullptr);
            CMOXLabelFilesTreeView view(nullptr);
            CMOXLabelFilesTreeProxyModel proxy(nullptr, &view);
            proxy.setSourceModel(&model);
            view.setSortingEnabled(true);
            view.setModel(&proxy);
            view.Sort(c.primary, c.primaryOrder, c.secondary, c.secondaryOrder);
            QCOMPARE(Column(proxy, Item::kColumnFilename), c.names);
            // A re-sort of the chain keeps the keys.
            proxy.InvalidateModelMappings();
            QCOMPARE(Column(proxy, Item::kColumnFilename), c.names);
        }
    }

    // The search looks at file name and repository only, ignoring case; a
    // removed row stays hidden whatever the search once the model is reset.
    void searchAndRemovedRows() {
        Files files(kRows);
        CMOXLabelFilesTreeModel model(CZQString(), &files.list, nullptr);
        CMOXLabelFilesTreeProxyModel proxy(nullptr);
        proxy.setSourceModel(&model);
        proxy.sort(Item::kColumnVersion, Qt::AscendingOrder);
        const struct Case {
            const char* search;
            QStringList names;
        } cases[] = {
            {"", {"alpha.c", "Alpha.c", "beta.c", "zeta.c"}},
            {"ALPHA", {"alpha.c", "Alpha.c"}},
            {"util", {"alpha.c"}},  // only in the repository path
            {"gamma", {"zeta.c"}},  // the repository's letter case differs
            {"Dev", {}},            // a branch is not searched
            {"10", {}},             // nor a version
            {"a.c", {"alpha.c", "Alpha.c", "beta.c", "zeta.c"}},
        };
        for (const Case& c : cases) {
            proxy.setFilterFixedString(c.search);
            QCOMPARE(Column(proxy, Item::kColumnFilename), c.names);
        }
        model.ItemAt(model.index(1, 0))->SetRemoved(true);  // Alpha.c
        model.AppendItemsToModel(nullptr);
        for (const char* search : {"", "Alpha", "docs"}) {
            proxy.setFilterFixedString(search);
            QVERIFY2(!Column(proxy, Item::kColumnFilename).contains("Alpha.c"), search);
        }
        proxy.setFilterFixedString("");
        QCOMPARE(proxy.rowCount(), 3);
    }

    // A chunk's records move to the end of the model's list, in chunk order;
    // the chunk keeps only empty positions; a model without a list takes none.
    void appendingAChunk() {
        Files files({{"Main", "Main", "old.txt", 1}});
        CMOXLabelFilesTreeModel model(CZQString(), &files.list, nullptr);
        Files chunk({{"Main", "Main", "new1.txt", 2},
                     {"Main", "Main", "gone.txt", 3},
                     {"Main", "Main", "new2.txt", 4}});
        ClearPosition(chunk.list, 2);
        model.AppendItemsToModel(&chunk.list);
        QCOMPARE(Column(model, Item::kColumnFilename), (QStringList{"old.txt", "new1.txt", "new2.txt"}));
        QCOMPARE(files.list.GetCount(), 3u);
        QCOMPARE(chunk.list.GetCount(), 3u);
        for (uint32_t i = 1; i <= 3; ++i) QVERIFY(!chunk.list.FetchMOXLabelFileAt(i));
        QCOMPARE(model.ItemAt(model.index(2, 0))->GetFile(), files.list.FetchMOXLabelFileAt(3));

        CMOXLabelFilesTreeModel none(CZQString(), nullptr, nullptr);
        Files more({{"Main", "Main", "x.txt", 1}});
        none.AppendItemsToModel(&more.list);
        QCOMPARE(none.rowCount(), 0);
        QVERIFY(more.list.FetchMOXLabelFileAt(1));
    }

    // A click on the primary column flips its order, on another column makes
    // it primary ascending; the view's sort keys and widths.
    void viewHeaderClicksAndKeys() {
        Files files(kRows);
        CMOXLabelFilesTreeModel model(CZQString(), &files.list, nullptr);
        // As the dialog makes them: the proxy reads the view's header keys.
        CMOXLabelFilesTreeView view(nullptr);
        CMOXLabelFilesTreeProxyModel proxy(nullptr, &view);
        proxy.setSourceModel(&model);
        QVERIFY(!view.GetLabelFilesWindow());
        view.setSortingEnabled(true);
        view.setModel(&proxy);
        view.Sort(Item::kColumnRepository, Qt::AscendingOrder, Item::kColumnFilename, Qt::AscendingOrder);
        QCOMPARE(view.columnWidth(0), 100);
        QCOMPARE(view.columnWidth(3), 50);
        QCOMPARE(Column(proxy, Item::kColumnFilename),
                 (QStringList{"Alpha.c", "zeta.c", "beta.c", "alpha.c"}));
        bool ascending = false;
        QCOMPARE(view.GetPrimarySortColumn(&ascending), 2);
        QVERIFY(ascending);
        QCOMPARE(view.GetSecondarySortColumn(&ascending), 3);

        CVRQCustSortHeaderView* head = view.GetSortHeader();
        emit head->sortIndicatorChanged(Item::kColumnRepository, Qt::AscendingOrder);
        QCOMPARE(head->m_primarySortOrder, Qt::DescendingOrder);
        QCOMPARE(Column(proxy, Item::kColumnFilename),
                 (QStringList{"alpha.c", "beta.c", "zeta.c", "Alpha.c"}));
        // The order argument plays no part.
        emit head->sortIndicatorChanged(Item::kColumnVersion, Qt::DescendingOrder);
        QCOMPARE(head->m_primarySortCol, int(Item::kColumnVersion));
        QCOMPARE(head->m_primarySortOrder, Qt::AscendingOrder);
        QCOMPARE(Column(proxy, Item::kColumnVersion), (QStringList{"1", "2", "10", "30"}));
        // The secondary key may not equal the primary one.
        emit head->sortIndicatorChanged(Item::kColumnFilename, Qt::AscendingOrder);
        QCOMPARE(head->m_secondarySortCol, -1);
        QCOMPARE(view.GetSecondarySortColumn(&ascending), 0);

        const struct Key {
            int column;
            int key;
        } keys[] = {{-1, 0}, {0, 1}, {3, 4}, {4, 0}};
        for (const Key& k : keys) QCOMPARE(CMOXLabelFilesTreeView::MapSortColumnToEnum(k.column), k.key);
    }
};

TMOX_QTEST_CLASS(CMOXLabelFilesTreeTest)
#include "CMOXLabelFilesTree_test.moc"
