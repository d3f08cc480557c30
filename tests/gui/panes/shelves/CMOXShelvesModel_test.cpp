// The shelves model, its proxy and its controller: merges of fetched lists
// in place (under Qt's model tester), the rows' texts, the owner filters
// against the sharing modes, the search with its wildcards, and drops.
#include "gui/panes/shelves/CMOXShelvesModel.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>
#include <memory>

#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/panes/shelves/CMOXShelvesController.h"
#include "gui/panes/shelves/CMOXShelvesSortFilterProxyModel.h"
#include "records/CMOXBranch.h"
#include "records/CMOXShelf.h"
#include "records/CMOXUserDetail.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

// An id with all bits set stands for "none". The tests use it as a base file id (the row then
// reads "New file"), as a shelf's owner, as an entry in a sharing list and as an unknown current
// user.
constexpr uint32_t kNone = 0xFFFFFFFFu;
// kMe is ann in OfflineDoc and the current user every View starts with, so a shelf owned by 5
// counts as mine and one owned by 9 as bob's.
constexpr uint32_t kMe = 5, kBob = 9;

// The model joins path and name, so File(11, "a.c") shows as "Main/src/a.c". The default base of 1
// makes a content change; kNone makes a new file. The raw pointer is meant to go straight into
// Shelf, as nothing here deletes it.
CMOXShelfFile* File(uint32_t id, const char* name, uint32_t base = 1, const char* version = "1") {
    auto* file = new CMOXShelfFile();
    file->SetDBRecordID(id);
    file->SetRepositoryPath("Main/src");
    file->m_fileName = name;
    file->m_baseFileID = base;
    file->m_version = version;
    return file;
}

// Builds a shelf from raw files, ready to be handed to List. The defaults give an unshared shelf
// without files or listed users, so a test names just what it is about.
CMOXShelf* Shelf(uint32_t id, const char* name, uint32_t owner, std::initializer_list<CMOXShelfFile*> files = {},
                 int mode = CMOXShelf::kNotShared, std::initializer_list<uint32_t> shared = {}) {
    auto* shelf = new CMOXShelf();
    shelf->SetDBRecordID(id);
    shelf->m_name = name;
    shelf->m_ownerUserID = owner;
    shelf->m_sharingMode = mode;
    // Positions count from 1, so inserting at count + 1 appends: the first id goes to 1, the
    // second to 2. The order given is kept, and the sharing text depends on it.
    for (uint32_t user : shared) shelf->m_sharedUserIDs.InsertItemsAt(1, shelf->m_sharedUserIDs.GetCount() + 1, &user);
    for (CMOXShelfFile* file : files) shelf->m_files.AddMOXShelfFile(file);
    return shelf;
}

// A merge takes the shelves out of the list and leaves it empty, so a list serves for one merge
// and a second fetch needs a new one.
std::unique_ptr<CMOXShelfList> List(std::initializer_list<CMOXShelf*> shelves) {
    auto list = std::make_unique<CMOXShelfList>();
    for (CMOXShelf* shelf : shelves) list->AddMOXShelf(shelf);
    return list;
}

std::unique_ptr<CMOXBranch> Mainline(const char* name, uint32_t flags = 0) {
    auto branch = std::make_unique<CMOXBranch>();
    branch->SetDBRecordID(0);
    branch->m_name = name;
    branch->m_flags = flags;
    return branch;
}

// The shelf rows' names under a parent, in row order, with their files
// after a ":".
QStringList Rows(const QAbstractItemModel& model, const QModelIndex& parent) {
    // An invalid parent means the top level in Qt, where the mainlines are, not the shelves.
    // Callers therefore need a valid mainline root before the result can be read as shelves.
    // Nothing is sorted here, so comparisons also check the model's own order.
    QStringList rows;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex shelf = model.index(r, 0, parent);
        QStringList files;
        for (int f = 0; f < model.rowCount(shelf); ++f) files << model.index(f, 0, shelf).data().toString();
        rows << shelf.data().toString() + (files.isEmpty() ? QString() : ":" + files.join(","));
    }
    return rows;
}

// A document whose cache knows ann (5), bob (9) and the current user ann.
struct OfflineDoc {
    // Fills the cache by hand, so no server or login is needed. Just 5 and 9 have names; other ids
    // in the tests, such as 77, 7 and 3, find no user.
    OfflineDoc() {
        auto* users = new CMOXUserDetailList();
        for (const auto& row : {std::pair<uint32_t, const char*>{kMe, "ann"}, {kBob, "bob"}}) {
            auto* user = new CMOXUserDetail();
            user->SetDBRecordID(row.first);
            user->m_userName = row.second;
            users->AddMOXUserDetailToList(user);
        }
        doc.ClientCache()->SetUserSummaryListCache(users, tmoxqtest::CacheStamp(100));
        // The current user is cached by a call of its own and gets a separate record, so the list
        // and this entry do not hold the same pointer.
        auto* me = new CMOXUserDetail();
        me->SetDBRecordID(kMe);
        me->m_userName = "ann";
        doc.ClientCache()->SetCurrentUserSummaryCache(me, tmoxqtest::CacheStamp(100));
    }
    CMOXClientDoc doc;
};

// A view with its proxy over the model, rooted at Main with the filter.
struct View {
    // The filter fields are set before the proxy is put to work. They are plain members, so a test
    // that changes one afterwards must call invalidate() for the rows to follow. The model is held
    // by reference and has to outlive the view.
    View(CMOXShelvesModel& model, int filter) : tree(nullptr, true) {
        proxy = new CMOXShelvesSortFilterProxyModel(&tree, &model, &tree);
        proxy->currentUserID = kMe;
        proxy->mainlineName = "Main";
        proxy->filterOption = filter;
        tree.setModel(proxy);
        proxy->sort(0);
    }
    // The result is a proxy index, invalid when the proxy's mainline has no row in the model.
    QModelIndex Root() { return proxy->mapFromSource(proxy->GetSourceRootIndex()); }
    // Filters again first, since a test may have assigned the proxy's fields directly. Call it
    // with a valid Root(); otherwise Rows would list the top level.
    QStringList Shown() {
        proxy->invalidate();
        return Rows(*proxy, Root());
    }
    CMOXTreeView tree;
    CMOXShelvesSortFilterProxyModel* proxy;
};

}  // namespace

// Qt Test runs each private slot as a test function. The class has no fields and each slot builds
// its own model, so the slots do not depend on their order.
class CMOXShelvesModelTest : public QObject {
    Q_OBJECT

private slots:
    // A second fetch merges in place: shelves and files gone lose their
    // rows, a known shelf's record is replaced in its item, new ones join;
    // the kept items (and so their expansion) are the same objects.
    void mergesKeepTheItems() {
        CMOXShelvesModel model(nullptr);
        // Attached before the first merge, so that every insertion, removal and change signal is
        // checked against the model's state; an inconsistency fails the test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const std::unique_ptr<CMOXBranch> main = Mainline("Main");
        std::unique_ptr<CMOXShelfList> first = List({Shelf(1, "keep", kMe, {File(11, "a.c"), File(12, "b.c")}),
                                                     Shelf(2, "gone", kMe, {File(21, "c.c")})});
        // The first merge is to give a single insertion: the mainline arrives as one row with its
        // two shelves and three files already under it.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QModelIndex root = model.UpdateShelvesForMainline(*main, *first, 0);
        QCOMPARE(first->GetCount(), 0u);  // every shelf taken over
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(model.rowCount(), 1);
        QVERIFY(root.isValid());
        // The model sorts shelves by name: "gone" comes before "keep" although the list had them
        // the other way round.
        QCOMPARE(Rows(model, root), (QStringList{"gone:Main/src/c.c", "keep:Main/src/a.c,Main/src/b.c"}));
        View view(model, 0);
        const QModelIndex keepRow = model.FindModelIndexForShelfID("Main", 1);
        view.tree.setRootIndex(view.Root());
        // Expansion belongs to the view and is kept by proxy index, so the model's index has to be
        // mapped first.
        view.tree.expand(view.proxy->mapFromSource(keepRow));
        auto* keepItem = model.GetItemForIndex(keepRow);

        // Shelf 1 gets a new name, loses file 11, keeps 12 and gains 13; shelf 2 is missing and
        // shelf 3 is new. One merge thus covers removal, replacement and insertion at both levels.
        std::unique_ptr<CMOXShelfList> second = List({Shelf(1, "kept, renamed", kMe, {File(12, "b.c"), File(13, "n.c")}),
                                                      Shelf(3, "new", kMe)});
        inserted.clear();
        // The root is taken anew from the call, because a plain QModelIndex must not be kept
        // across changes to the model.
        root = model.UpdateShelvesForMainline(*main, *second, 0);
        QCOMPARE(second->GetCount(), 0u);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(Rows(model, root), (QStringList{"kept, renamed:Main/src/b.c,Main/src/n.c", "new"}));
        // Looked up again by id, as keepRow is out of date: shelf 1 was row 1 below "gone" and is
        // now row 0. The same item pointer shows that the row was updated and not rebuilt.
        QCOMPARE(model.GetItemForIndex(model.FindModelIndexForShelfID("Main", 1)), keepItem);
        QVERIFY(view.tree.isExpanded(view.proxy->mapFromSource(model.FindModelIndexForShelfID("Main", 1))));
        QVERIFY(!model.FindModelIndexForShelfID("Main", 2).isValid());
        QCOMPARE(model.FindModelIndexForShelf("Main", "new"), model.FindModelIndexForShelfID("Main", 3));

        // A failed fetch merges an empty list: the mainline stays, empty.
        CMOXShelfList none;
        root = model.UpdateShelvesForMainline(*main, none, 0);
        QVERIFY(root.isValid());
        QCOMPARE(model.rowCount(root), 0);
        // Clearing the mainline removes its row.
        QCOMPARE(model.ClearShelvesForMainline("Main").row(), 0);
        QCOMPARE(model.rowCount(), 0);
    }

    // The filter a mainline was fetched with decides which views get a root.
    void rootsFollowTheFetchedFilter() {
        CMOXShelvesModel model(nullptr);
        const std::unique_ptr<CMOXBranch> main = Mainline("Main");
        CMOXShelfList empty;
        QVERIFY(!model.GetRootIndexForMainline("Main", 0).isValid());
        model.UpdateShelvesForMainline(*main, empty, 0);
        QVERIFY(model.GetRootIndexForMainline("Main", 0).isValid());
        // A fetch with filter 0 does not hold enough for filter 2, so that view gets no root until
        // a wider fetch has been merged.
        QVERIFY(!model.GetRootIndexForMainline("Main", 2).isValid());
        model.UpdateShelvesForMainline(*main, empty, 2);
        // Filter 2 covers the narrower ones, so one fetch with it serves 0, 1 and 2.
        for (int filter : {0, 1, 2}) QVERIFY(model.GetRootIndexForMainline("Main", filter).isValid());
        // The last fetch counts, not the widest: merging with 0 again takes the root away from
        // filter 2.
        model.UpdateShelvesForMainline(*main, empty, 0);
        QVERIFY(!model.GetRootIndexForMainline("Main", 2).isValid());
        // Mainline names are compared with case.
        QVERIFY(!model.GetRootIndexForMainline("main", 0).isValid());
    }

    // The model holds the mainlines every view fetched; a view shows its own
    // mainline only. One without a mainline, or rooted at one the model has
    // not fetched, lists none of the others' rows (their shelves are not of
    // the mainline its commands act on).
    void aViewShowsItsOwnMainlineOnly() {
        CMOXShelvesModel model(nullptr);
        const std::unique_ptr<CMOXBranch> main = Mainline("Main");
        const std::unique_ptr<CMOXBranch> other = Mainline("Other");
        std::unique_ptr<CMOXShelfList> mine = List({Shelf(1, "here", kMe, {File(11, "a.c")})});
        std::unique_ptr<CMOXShelfList> theirs = List({Shelf(2, "there", kMe, {File(21, "b.c")})});
        model.UpdateShelvesForMainline(*main, *mine, 2);
        model.UpdateShelvesForMainline(*other, *theirs, 2);
        QCOMPARE(model.rowCount(), 2);
        // In turn: no mainline, one not fetched, one that differs in case alone, and the real one.
        for (const char* name : {"", "Gone", "main", "Main"}) {
            View view(model, 2);
            view.proxy->mainlineName = name;
            view.proxy->invalidate();
            // The top-level rows, by the mainline each one is.
            QStringList top;
            for (int r = 0; r < view.proxy->rowCount(); ++r) {
                // Mainline rows have no text of their own, so they are told apart by comparing
                // source indexes with the model's roots.
                const QModelIndex source = view.proxy->mapToSource(view.proxy->index(r, 0));
                for (const char* mainline : {"Main", "Other"})
                    if (source == model.GetRootIndexForMainline(mainline, 2)) top << mainline;
            }
            const bool own = QByteArray(name) == "Main";
            QVERIFY2(top == (own ? QStringList{"Main"} : QStringList()), qPrintable(top.join(',') + " for " + name));
            QCOMPARE(view.Root().isValid(), own);
            // Read just for the view's own mainline, since the other names give an invalid root.
            if (own) QCOMPARE(view.Shown(), QStringList{"here:Main/src/a.c"});
        }
    }

    // The rows' texts and record roles.
    void texts() {
        OfflineDoc offline;
        CMOXShelvesModel model(offline.doc.ClientCache());
        const std::unique_ptr<CMOXBranch> main = Mainline("Main");
        // Owner 77 is not a known user. In shelf 3's sharing list 7 and kNone have no name either,
        // so {7, kNone, 9, 5} comes out as "bob, ann", in list order.
        std::unique_ptr<CMOXShelfList> list =
            List({Shelf(1, "none", 77), Shelf(2, "one", kMe, {File(21, "a.c", kNone, "9")}, CMOXShelf::kSharedWithAll),
                  Shelf(3, "three", kBob, {File(31, "a"), File(32, "b"), File(33, "c")}, CMOXShelf::kSharedWithListed,
                        {7, kNone, kBob, kMe})});
        const QModelIndex root = model.UpdateShelvesForMainline(*main, *list, 2);
        // Rows are found by id, so these checks hold wherever sorting puts a shelf.
        auto row = [&](uint32_t id) { return model.FindModelIndexForShelfID("Main", id); };
        auto text = [&](uint32_t id, int column) { return row(id).sibling(row(id).row(), column).data().toString(); };
        QCOMPARE(text(1, 1), QStringLiteral("<not set>"));
        // A shelf without files shows nothing, not "(0 files)".
        QCOMPARE(text(1, 3), QString());
        QCOMPARE(text(2, 1), QStringLiteral("ann"));
        QCOMPARE(text(2, 3), QStringLiteral("(1 file)"));
        QCOMPARE(text(2, 5), QStringLiteral("<All users>"));
        QCOMPARE(text(3, 3), QStringLiteral("(3 files)"));
        QCOMPARE(text(3, 5), QStringLiteral("bob, ann"));
        const QModelIndex file = model.index(0, 0, row(2));
        // Column 3 has two meanings: the file count on a shelf row, the kind of change on a file
        // row. Here the base file id is kNone, hence a new file.
        QCOMPARE(file.sibling(0, 3).data().toString(), QStringLiteral("New file"));
        QCOMPARE(model.index(0, 3, row(3)).data().toString(), QStringLiteral("Content change"));
        QCOMPARE(file.sibling(0, 6).data().toString(), QStringLiteral("9"));
        // A file row answers the shelf role with its parent's record, so the shelf can be reached
        // from either kind of row. The file role, in contrast, is valid on file rows and not on
        // shelf rows.
        QCOMPARE(file.data(CMOXShelvesModel::kShelfRole).value<void*>(), row(2).data(CMOXShelvesModel::kShelfRole).value<void*>());
        QVERIFY(!row(2).data(CMOXShelvesModel::kShelfFileRole).isValid());
        QVERIFY(file.data(CMOXShelvesModel::kShelfFileRole).value<void*>());
        QVERIFY(!root.data().isValid());
        QCOMPARE(model.headerData(7, Qt::Horizontal).toString(), QStringLiteral("Date Shelved"));
    }

    // Without a user summary list (not logged in, nothing cached) no owner
    // or sharing text is made, whatever the sharing mode.
    void textsWithoutAUserList() {
        // Unlike OfflineDoc, this document's cache is left unfilled.
        CMOXClientDoc doc;
        CMOXShelvesModel model(doc.ClientCache());
        const std::unique_ptr<CMOXBranch> main = Mainline("Main");
        std::unique_ptr<CMOXShelfList> list =
            List({Shelf(1, "all", kMe, {}, CMOXShelf::kSharedWithAll),
                  Shelf(2, "some", kBob, {}, CMOXShelf::kSharedWithListed, {kMe})});
        model.UpdateShelvesForMainline(*main, *list, 2);
        for (uint32_t id : {1u, 2u}) {
            const QModelIndex row = model.FindModelIndexForShelfID("Main", id);
            // Owners 5 and 9 are real ids but cannot be named here. The sharing column stays empty
            // even for the shelf shared with all, whose text would need no name.
            QCOMPARE(row.sibling(row.row(), 1).data().toString(), QStringLiteral("<not set>"));
            QCOMPARE(row.sibling(row.row(), 5).data().toString(), QString());
        }
    }

    // The owner filters against each sharing mode; my-and-shared takes a
    // shelf whose id list names me whatever its mode says.
    void ownerFilters() {
        // For example, bob's unshared shelf listing 5: filter 0 compares owners, 9 against 5, and
        // hides it; filter 1 finds 5 in the list and shows it; filter 2 shows every shelf; filter
        // 3 shows none.
        const struct Row {
            const char* name;
            uint32_t owner;
            int mode;
            std::initializer_list<uint32_t> shared;
            bool shown[4];  // filters 0, 1, 2, 3
            // The last two rows set this to kNone. Owner and user are then compared as plain ids,
            // so a shelf without an owner passes as mine while bob's does not.
            uint32_t me = kMe;  // the logged-in user's id, kNone when not known
        } rows[] = {
            {"mine, unshared", kMe, CMOXShelf::kNotShared, {}, {true, true, true, false}},
            {"bob's, unshared", kBob, CMOXShelf::kNotShared, {}, {false, false, true, false}},
            {"bob's, unshared, a list naming me", kBob, CMOXShelf::kNotShared, {kMe}, {false, true, true, false}},
            {"bob's, shared with all", kBob, CMOXShelf::kSharedWithAll, {}, {false, true, true, false}},
            {"bob's, shared with me", kBob, CMOXShelf::kSharedWithListed, {3, kMe}, {false, true, true, false}},
            {"bob's, shared with others", kBob, CMOXShelf::kSharedWithListed, {3, kNone}, {false, false, true, false}},
            {"bob's, an unknown mode listing me", kBob, 7, {kMe}, {false, true, true, false}},
            {"no known user, a shelf of no owner", kNone, CMOXShelf::kNotShared, {}, {true, true, true, false}, kNone},
            {"no known user, bob's", kBob, CMOXShelf::kNotShared, {}, {false, false, true, false}, kNone},
        };
        for (const Row& row : rows) {
            CMOXShelvesModel model(nullptr);
            const std::unique_ptr<CMOXBranch> main = Mainline("Main");
            std::unique_ptr<CMOXShelfList> list = List({Shelf(1, "s", row.owner, {File(11, "f")}, row.mode, row.shared)});
            // Fetched with filter 2, so that the model holds the shelf whoever owns it and the
            // proxy's filter alone decides what is seen.
            model.UpdateShelvesForMainline(*main, *list, 2);
            for (int filter = 0; filter < 4; ++filter) {
                View view(model, filter);
                view.proxy->currentUserID = row.me;
                view.proxy->invalidate();
                const QStringList expected = row.shown[filter] ? QStringList{"s:Main/src/f"} : QStringList{};
                // The root is asked for with filter 0, which the fetch with 2 also serves, so the
                // lookup stays the same while the view's filter varies.
                QVERIFY2(Rows(*view.proxy, view.proxy->mapFromSource(model.GetRootIndexForMainline("Main", 0))) == expected,
                         qPrintable(QString("%1, filter %2").arg(row.name).arg(filter)));
            }
        }
    }

    // The search: anywhere in a shelf's texts, ASCII case ignored, with
    // "*", "?" and backslash escapes; file rows come with their shelf.
    void search() {
        // Expected rows are in name order. Shelf "other" holds abc.c, yet "abc" does not find it:
        // file names are not searched. The C++ literal "\\*" reaches the proxy as a backslash and
        // a star, which matches a real star; a bare star would be a wildcard.
        const struct Row {
            const char* text;
            QStringList shown;
        } rows[] = {
            {"", {"abc", "literal*star", "other:Main/src/abc.c", "plain"}},
            {"abc", {"abc", "plain"}},  // plain's description is XABCY
            {"a?c", {"abc", "plain"}},
            {"l*r", {"literal*star"}},
            {"\\*", {"literal*star"}},
            {"bob", {"other:Main/src/abc.c"}},  // its owner
            {"zzz", {}},
        };
        // The search for "bob" matches the owner's name, which needs the cached user list.
        OfflineDoc offline;
        CMOXShelvesModel model(offline.doc.ClientCache());
        const std::unique_ptr<CMOXBranch> main = Mainline("Main");
        std::unique_ptr<CMOXShelfList> list =
            List({Shelf(1, "abc", kMe), Shelf(2, "plain", kMe), Shelf(3, "literal*star", kMe),
                  Shelf(4, "other", kBob, {File(41, "abc.c")})});
        // Position 2, counted from 1, is "plain". This has to come before the merge, which empties
        // the list.
        list->FetchMOXShelfAtNonConst(2)->m_description = "XABCY";
        model.UpdateShelvesForMainline(*main, *list, 2);
        View view(model, 2);
        // One view serves all rows, so each search must fully replace the one before it.
        for (const Row& row : rows) {
            view.proxy->SetShelfSearch(row.text);
            QVERIFY2(view.Shown() == row.shown, qPrintable(QString(row.text) + ": " + view.Shown().join("|")));
        }
    }

    // Drops: only URLs or the client's file lists, never a link, only on a
    // shelf row; an accepted one names the shelf row of the model.
    void drops() {
        CMOXShelvesModel model(nullptr);
        const std::unique_ptr<CMOXBranch> main = Mainline("Main");
        std::unique_ptr<CMOXShelfList> list = List({Shelf(1, "s", kMe, {File(11, "f")})});
        model.UpdateShelvesForMainline(*main, *list, 0);
        View view(model, 0);
        const QModelIndex shelfRow = view.proxy->mapFromSource(model.FindModelIndexForShelfID("Main", 1));
        const QModelIndex fileRow = view.proxy->index(0, 0, shelfRow);
        QVERIFY(view.proxy->flags(shelfRow) & Qt::ItemIsDropEnabled);
        QVERIFY(!(view.proxy->flags(fileRow) & Qt::ItemIsDropEnabled));
        QCOMPARE(view.proxy->mimeTypes(),
                 (QStringList{"text/uri-list", "application/tavrinmoxfilelistCZQREQUEST_PROTOCOL_VERSION_clientMOXGUI"}));
        QSignalSpy dropped(view.proxy, &CVRQAbstractSortFilterProxyModel::signalDroppedData);
        // The table below points at these three objects, so they have to outlive it.
        QMimeData text, urls, items;
        text.setText("plain");
        urls.setUrls({QUrl::fromLocalFile("/tmp/x.c")});
        items.setData(CMOXShelvesSortFilterProxyModel::kFileListMimeType, QByteArray("x"));
        const struct Row {
            const char* name;
            const QMimeData* data;
            Qt::DropAction action;
            bool accepted;
            // The trailing underscore is needed because Qt defines "signals" as a macro. The count
            // is separate from the result because an ignored action is accepted without a signal.
            int signals_;
        } rows[] = {
            {"plain text", &text, Qt::CopyAction, false, 0},
            {"a link of URLs", &urls, Qt::LinkAction, false, 0},
            {"nothing to do", &urls, Qt::IgnoreAction, true, 0},
            {"URLs copied", &urls, Qt::CopyAction, true, 1},
            {"file list moved", &items, Qt::MoveAction, true, 1},
        };
        for (const Row& row : rows) {
            dropped.clear();
            // Row and column -1 with a valid parent is Qt's way of saying that the drop landed on
            // the item itself, not between rows.
            QVERIFY2(view.proxy->dropMimeData(row.data, row.action, -1, -1, shelfRow) == row.accepted, row.name);
            QVERIFY2(dropped.count() == row.signals_, row.name);
            // The signal is read just where one is expected. Its second argument is an index of
            // the source model, not of the proxy that took the drop, so it compares equal to the
            // model's own lookup.
            if (row.signals_)
                QVERIFY2(dropped.at(0).at(1).value<QModelIndex>() == model.FindModelIndexForShelfID("Main", 1), row.name);
        }
    }

    // The controller registers tree views only, gives each a proxy with
    // the current user, and empties the model at ClearModel.
    void controllerRegistersTreeViews() {
        OfflineDoc offline;
        CMOXShelvesController& controller = offline.doc.ClientCache()->Part<CMOXShelvesController>();
        CMOXTreeView tree(nullptr, true);
        // A plain QTreeView is not a CMOXTreeView, so registering it has no effect.
        QTreeView plain;
        controller.RegisterView(&plain);
        QVERIFY(!controller.IsViewRegistered(&plain));
        controller.RegisterView(&tree);
        QVERIFY(controller.IsViewRegistered(&tree));
        // Registration is what gives the tree its model; the cast yields null if that model is of
        // another type.
        auto* proxy = qobject_cast<CMOXShelvesSortFilterProxyModel*>(tree.model());
        QVERIFY(proxy);
        QCOMPARE(proxy->currentUserID, kMe);
        // No mainline, or one the branch model does not know: no root.
        QVERIFY(!controller.UpdateDataForView(&tree).isValid());
        const std::unique_ptr<CMOXBranch> main = Mainline("Main");
        CMOXShelfList empty;
        // Merged straight into the controller's model, so that ClearModel has a row to remove.
        controller.GetModel().UpdateShelvesForMainline(*main, empty, 0);
        controller.ClearModel();
        QCOMPARE(controller.GetModel().rowCount(), 0);
        // Done while tree and controller both still exist; the tree, declared later, is destroyed
        // before the document.
        controller.UnregisterView(&tree);
    }
};

// The class uses Q_OBJECT inside a .cpp, so moc's output is included below, after the full class
// definition.
TMOX_QTEST_CLASS(CMOXShelvesModelTest)
#include "CMOXShelvesModel_test.moc"
