// The branch tree model: the first build from the login's branch lists, the
// Qt interface, row texts, images and colours, the lookups by name, id and
// mainline identifier, and the merge of a refreshed mainline.
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QtTest>
#include <memory>

#include "foundation/containers/CZQStringList.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "gui/models/CMOXBranchTreeModel.h"
#include "comms/CMOXComms.h"
#include "comms/MOXBrowseBundles.h"
#include "records/CMOXBranch.h"
#include "BranchTreeFixture.h"
#include "support/DevServer.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxtest::BranchRow;
using tmoxtest::MakeBranch;
// Parent number for a row without a parent, which is how the lists below mark the mainline's own
// branch.
constexpr uint32_t kNone = tmoxtest::kNoParent;

// Rows read as number, parent number, name, root path, kind, flags: {7, 4, "Fix", "Alpha/Dev/Fix",
// 1, 0} is branch 7 under branch 4. The list comes back as a raw pointer, so each caller either
// wraps it in a unique_ptr or hands it on to a model or an answer.
CMOXBranchList* MakeList(const char* uuid, std::initializer_list<BranchRow> rows) {
    return tmoxtest::MakeBranchList(uuid, rows);
}

// Mainline "Alpha" (Dev from it, Fix from Dev, Orphan with an unknown
// parent) and mainline "Beta" with a branch of the same name as Alpha's.
CMOXBranchList* AlphaList() {
    // No row has number 55, which makes Orphan unreachable from the mainline. Tests that count
    // rows under Alpha rely on this.
    return MakeList("{A}", {{0, kNone, "Alpha", "Alpha", 1, 0},
                            {4, 0, "Dev", "Alpha/Dev", 0, 0},
                            {7, 4, "Fix", "Alpha/Dev/Fix", 1, 0},
                            {9, 55, "Orphan", "Alpha/Orphan", 1, 0}});
}
// Number 4 and the name Dev both occur in Alpha's list too, so neither identifies a branch without
// its mainline.
CMOXBranchList* BetaList() {
    return MakeList("{B}", {{0, kNone, "Beta", "Beta", 1, 0}, {4, 0, "Dev", "Beta/Dev", 1, 0}});
}

// Times that differ in nothing but the day, so equal days compare as equal times and a different
// day stands for a changed list.
CVRDateTime Stamp(int day) {
    CVRDateTime time;
    time.SetDateTime(2024, 1, day, 12, 0, 0);
    return time;
}

void Fill(CMOXBranchTreeModel& model, std::initializer_list<CMOXBranchList*> lists, int day = 1) {
    tmoxtest::FillBranchTree(model, lists, Stamp(day));
}

// A bundle's answers: one branch list per list (null: an answer without a
// list), each stamped with its day, and one answer of another kind.
std::vector<MOXBranchListAnswer> Reply(std::initializer_list<std::pair<CMOXBranchList*, int>> lists) {
    std::vector<MOXBranchListAnswer> answers;
    for (const auto& [list, day] : lists) {
        // This reference is good only until the next emplace_back, which may move the vector's
        // elements, so the answer is filled completely within its own turn. The answer takes
        // ownership of the list.
        MOXBranchListAnswer& answer = answers.emplace_back();
        answer.branches.reset(list);
        answer.time = Stamp(day);
    }
    answers.emplace_back();
    return answers;
}

// Keeps the order of the names, so a comparison with an expected list checks the order of the asks
// as well as their content.
QStringList Requested(const std::vector<CZQString>& mainlines) {
    QStringList names;
    for (const CZQString& name : mainlines) names << ToQString(name);
    return names;
}

QString Text(const QModelIndex& index) { return index.data(Qt::DisplayRole).toString(); }

// What a connect hands the manager: the login's branch lists, each stamped
// with day.
void HandOver(CMOXBranchRepoFileModelManager& manager, std::initializer_list<CMOXBranchList*> lists, int day) {
    // Lists and times are paired by position, so each list added needs exactly one time added in
    // the same turn. Both containers go to the manager and are not freed here.
    auto* all = new CMOXBranchListList;
    auto* times = new CVRDateTimeList;
    for (CMOXBranchList* list : lists) {
        all->AddMOXBranchListToList(list);
        times->AddDateTime(new CVRDateTime(Stamp(day)));
    }
    manager.InitializeFrom(all, times);
}

}  // namespace

class CMOXBranchTreeModelTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other tests. The image test dereferences the global pixmap pointers,
    // which need the resources loaded.
    void initTestCase() { QVERIFY(MOXLoadAllResources()); }

    // A model that was never filled must answer every lookup without a tree to walk. "Not found"
    // is 0xFFFFFFFF for a number, since 0 is the valid number of a mainline's own branch. Adding a
    // mainline is refused with null here, while the same call on a filled model adds a row.
    void anEmptyModelFindsNothing() {
        CMOXBranchTreeModel model(nullptr);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.FindIndexForBranch("Alpha", "Alpha").isValid());
        QCOMPARE(model.FindBranchIDByName("Alpha", "Alpha"), 0xFFFFFFFFu);
        QVERIFY(!model.FindMOXBranchByID(0, "Alpha"));
        QVERIFY(!model.FindMainlineModelItemByName("Alpha"));
        QVERIFY(!model.AddNewMainlineToCache("Alpha"));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.EmitModelDataChanged();
        // With no rows there is no valid index range to announce, so the signal must not be
        // emitted at all.
        QCOMPARE(changed.count(), 0);
    }

    void theFirstBuildHangsBranchesUnderTheirParents() {
        CMOXBranchTreeModel model(nullptr);
        // The null list in the middle is skipped without leaving a gap: three arguments give two
        // rows, with Beta at row 1.
        Fill(model, {AlphaList(), nullptr, BetaList()});
        QCOMPARE(model.rowCount(), 2);
        const QModelIndex alpha = model.index(0, 0);
        QCOMPARE(Text(alpha), QStringLiteral("Alpha (mainline)"));
        QCOMPARE(model.rowCount(alpha), 1);  // the orphan never appears
        const QModelIndex dev = model.index(0, 0, alpha);
        QCOMPARE(Text(dev), QStringLiteral("Dev"));
        const QModelIndex fix = model.index(0, 0, dev);
        QCOMPARE(Text(fix), QStringLiteral("Fix"));
        // Index equality compares row, column, internal pointer and model, so parent() has to
        // arrive at the very row number and item that index() used on the way down.
        QCOMPARE(model.parent(fix), dev);
        QCOMPARE(model.parent(dev), alpha);
        QVERIFY(!model.parent(alpha).isValid());
        // Alpha has one child row and one column, so row 1 and column 1 are each just past the
        // end.
        QVERIFY(!model.index(1, 0, alpha).isValid());
        QVERIFY(!model.index(0, 1, alpha).isValid());
        QVERIFY(!model.hasChildren(fix) && model.hasChildren(dev) && model.hasChildren());
        QCOMPARE(model.FindMainlineUUIDByName("Beta"), CZQString("{B}"));
        QCOMPARE(model.FindIndexForMainlineByUUID("{B}"), model.index(1, 0));
        QVERIFY(!model.FindIndexForMainlineByUUID("").isValid());
        // The user role carries the address of the tree item as a void pointer. The item still
        // belongs to the model and must not be deleted by the reader.
        auto* fixItem = static_cast<CMOXBranchTreeModelItem*>(fix.data(Qt::UserRole).value<void*>());
        // The identifier and the time are given once per list, yet an item two levels below the
        // mainline can report both.
        QCOMPARE(fixItem->GetMainlineUUID(), CZQString("{A}"));
        QCOMPARE(fixItem->GetLastUpdate(), Stamp(1));
        CZQStringList names;
        model.GetMainlineNames(names);
        QCOMPARE(names.GetCount(), 2u);
        // Positions in this string list count from 1: of the two names, number 2 is the last one.
        QCOMPARE(*names.GetStringAt(2), CZQString("Beta"));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Branches"));
        QVERIFY(!model.headerData(1, Qt::Horizontal).isValid());
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
        QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
        // 33 is Qt's selectable (1) plus enabled (32). The 8 expected for the invalid index is
        // drop-enabled alone.
        QCOMPARE(int(model.flags(dev)), 33);
        QCOMPARE(int(model.flags(QModelIndex())), 8);
        model.EmptyModel();
        QCOMPARE(model.rowCount(), 0);
    }

    void lookupsMatchBranchNamesIgnoringCaseAndMainlinesExactly() {
        CMOXBranchTreeModel model(nullptr);
        // Alphabet begins with the letters of Alpha and has a Fix of its own, so a plain prefix
        // comparison of root paths would mix up the two mainlines.
        Fill(model, {AlphaList(), BetaList(),
                     MakeList("{C}", {{0, kNone, "Alphabet", "Alphabet", 1, 0},
                                      {3, 0, "Fix", "Alphabet/Fix", 1, 0}})});
        const struct {
            const char* branch;
            const char* mainline;
            uint32_t id;
        } rows[] = {
            {"dev", "Alpha", 4},
            {"FIX", "Alpha/Dev/Fix", 7},  // a whole path: its first component counts
            {"Fix", "Alphabet", 3},
            {"Dev", "Beta", 4},
            {"Alpha", "Alpha", 0},
            {"Dev", "alpha", 0xFFFFFFFFu},  // mainline letter case counts
            {"Fix", "Beta", 0xFFFFFFFFu},
            {"", "Alpha", 0xFFFFFFFFu},
        };
        // The mainline's own branch answers 0, so a caller has to compare with 0xFFFFFFFF and must
        // not treat zero as a miss.
        for (const auto& row : rows) QCOMPARE(model.FindBranchIDByName(row.branch, row.mainline), row.id);
        // "Alphabet/Fix" continues the mainline name with letters: not Alpha's.
        std::unique_ptr<CMOXBranch> fix(model.FindMOXBranchByName("fix", "Alpha"));
        QVERIFY(fix && fix->m_rootRepositoryPath == "Alpha/Dev/Fix");
        // The branch lookups return a new object that the caller owns, hence the unique_ptr around
        // each result.
        std::unique_ptr<CMOXBranch> mainline(model.FindMOXBranchByID(0, "Beta"));
        QVERIFY(mainline && mainline->m_name == "Beta");
        QCOMPARE(model.FindBranchNameByID(3, "Alphabet"), CZQString("Fix"));
        // Number 3 exists in Alphabet but not in Alpha. The answer is an empty string, not the
        // name from the other mainline.
        QCOMPARE(model.FindBranchNameByID(3, "Alpha"), CZQString());
        std::unique_ptr<CMOXBranch> fromIndex(CMOXBranchTreeModel::GetMOXBranchForIndex(model.FindIndexForBranch("Dev", "Beta")));
        QVERIFY(fromIndex && fromIndex->m_rootRepositoryPath == "Beta/Dev");
        QVERIFY(!CMOXBranchTreeModel::GetMOXBranchForIndex(QModelIndex()));
        // The argument is the caller's own copy, so the item has to be found by the branch's
        // content; comparing addresses would never match.
        QVERIFY(model.FindModelItemForBranch(fix.get()));
        QVERIFY(!model.FindModelItemForBranch(nullptr));
        QVERIFY(!model.FindMainlineModelItemByName("alpha"));
        QVERIFY(model.FindMainlineModelItemByName("Alphabet"));
    }

    // Several flags can be set while one text is shown, so the rows fix the precedence. Inactive
    // wins over non-RDBMS, a load error wins over loading, and non-RDBMS with the old format gives
    // one joint text. Restricted replaces the name of an ordinary branch but leaves a mainline's
    // text unchanged.
    void rowTextsTellTheBranchState() {
        const struct {
            BranchRow branch;
            const char* text;
        } rows[] = {
            {{4, 0, "Dev", "A/Dev", 1, CMOXBranch::kFlagRestricted}, "<restricted>"},
            {{4, 0, "Dev", "A/Dev", 1, CMOXBranch::kFlagLoading}, "Dev (loading)"},
            {{4, 0, "Dev", "A/Dev", 1, CMOXBranch::kFlagCacheLoadPending}, "Dev (loading)"},
            {{0, kNone, "A", "A", 1, CMOXBranch::kFlagRestricted}, "A (mainline)"},
            {{0, kNone, "A", "A", 1, CMOXBranch::kFlagInactive | CMOXBranch::kFlagNonRDBMSFormat}, "A (mainline - inactive)"},
            {{0, kNone, "A", "A", 1, CMOXBranch::kFlagNonRDBMSFormat | CMOXBranch::kFlagOldDatabaseFormat},
             "A (mainline - old non-RDBMS database)"},
            {{0, kNone, "A", "A", 1, CMOXBranch::kFlagNonRDBMSFormat}, "A (mainline - non-RDBMS database)"},
            {{0, kNone, "A", "A", 1, CMOXBranch::kFlagOldDatabaseFormat}, "A (mainline - old database)"},
            {{0, kNone, "A", "A", 1, CMOXBranch::kFlagCacheLoadError | CMOXBranch::kFlagLoading}, "A (mainline - error loading)"},
            {{0, kNone, "A", "A", 1, CMOXBranch::kFlagLoading}, "A (mainline - loading)"},
            {{0, kNone, "A", "A", 1, CMOXBranch::kFlagCustomFieldConflicts},
             "A (mainline - error loading: custom field conflicts)"},
            {{0, kNone, "A", "A", 1, CMOXBranch::kFlagWorkflowConflicts},
             "A (mainline - error loading: Workflow conflicts)"},
            // A name from the server cannot pass for another.
            {{4, 0, "ev\xE2\x80\xAEil\x0A", "A/Dev", 1, CMOXBranch::kFlagLoading}, "ev\\u{202E}il\\x0A (loading)"},
            {{0, kNone, "A\xE2\x80\xAE\r", "A", 1, CMOXBranch::kFlagLoading}, "A\\u{202E}\\x0D (mainline - loading)"},
        };
        for (const auto& row : rows) {
            std::unique_ptr<CMOXBranch> branch(MakeBranch(row.branch));
            QCOMPARE(ToQString(CMOXBranchTreeModel::GetTextForBranch(*branch)), QString::fromUtf8(row.text));
        }
    }

    void imagesAndColoursFollowKindAndState() {
        // Two flags compete for one picture, and the combined picture needs the index state as
        // well. Frozen and indexing together give it only once the index is complete; until then a
        // mainline shows as plainly frozen. Kind 2 shows its snapshot picture whatever these two
        // flags say, though a load error still replaces it.
        constexpr uint32_t frozen = CMOXBranch::kFlagFrozen, indexing = CMOXBranch::kFlagIndexingOn;
        const struct {
            BranchRow branch;
            bool indexComplete;
            QPixmap* pixmap;
        } rows[] = {
            {{0, kNone, "A", "A", 1, CMOXBranch::kFlagCacheLoadPending}, false, g_ppixmapMainlineError},
            {{0, kNone, "A", "A", 1, frozen | indexing}, true, g_ppixmapBranchFrozenIndexingOn},
            {{0, kNone, "A", "A", 1, frozen | indexing}, false, g_ppixmapBranchMainlineFrozen},
            {{0, kNone, "A", "A", 1, 0}, false, g_ppixmapBranchMainline},
            {{4, 0, "B", "A/B", 1, frozen | indexing}, true, g_ppixmapBranchFrozenIndexingOn},
            {{4, 0, "B", "A/B", 7, indexing}, true, g_ppixmapBranchBaselineIndexingOn},
            {{4, 0, "B", "A/B", 2, frozen | indexing}, true, g_ppixmapBranchSnapshot},
            {{4, 0, "B", "A/B", 2, CMOXBranch::kFlagCacheLoadError}, false, g_ppixmapBranchError},
            {{4, 0, "B", "A/B", 0, frozen}, false, g_ppixmapBranchWorkSpaceFrozen},
            {{4, 0, "B", "A/B", 0, CMOXBranch::kFlagInactive}, false, g_ppixmapBranchInactiveWorkspace},
        };
        for (const auto& row : rows) {
            std::unique_ptr<CMOXBranch> branch(MakeBranch(row.branch));
            // The flag says that indexing is on, this state that it has finished. Both are needed
            // for an indexing picture.
            if (row.indexComplete) branch->m_indexInfo.m_indexState = CMOXBranchIndexInfo::kIndexStateComplete;
            // QPixmap has no equality operator. Copies of one pixmap share a cache key, so equal
            // keys mean the very same image without comparing pixels.
            QCOMPARE(CMOXBranchTreeModel::GetPixmapForBranch(*branch).cacheKey(), row.pixmap->cacheKey());
            QVERIFY(!CMOXBranchTreeModel::GetIconForBranch(*branch).isNull());
        }
        std::unique_ptr<CMOXBranch> hidden(MakeBranch({4, 0, "B", "A/B", 1, CMOXBranch::kFlagHidden}));
        QCOMPARE(CMOXBranchTreeModel::GetTextColorForBranch(*hidden), QColor(Qt::gray));
        // Clearing the flags on the same object shows that the gray came from the hidden flag and
        // not from the branch's name or kind.
        hidden->m_flags = 0;
        QVERIFY(CMOXBranchTreeModel::GetTextColorForBranch(*hidden) != QColor(Qt::gray));
    }

    // The refresh has two steps: RefreshMainlineModelItem collects the new state in the updates
    // while the tree still shows the old one, and ProcessModelUpdates puts it in place. The
    // mainline's item survives both, so pointers to it held elsewhere stay valid; its child items
    // are replaced.
    void aRefreshedMainlineKeepsItsRowAndItem() {
        CMOXBranchTreeModel model(nullptr);
        Fill(model, {AlphaList(), BetaList()});
        CMOXBranchTreeMainlineModelItem* alpha = model.FindMainlineModelItemByName("Alpha");
        // This test keeps ownership of the new list and frees it at the end; the refresh only
        // reads it. The identifier differs from the old one on purpose, to show that it is
        // replaced too.
        std::unique_ptr<CMOXBranchList> fresh(MakeList(
            "{A2}", {{0, kNone, "Alpha", "Alpha", 1, 0}, {5, 0, "Release", "Alpha/Release", 1, 0}}));
        CMOXBranchTreeModel::MainlineUpdates updates;
        const CVRDateTime later = Stamp(2);
        model.RefreshMainlineModelItem(alpha, fresh.get(), &later, &updates);
        QCOMPARE(model.rowCount(model.index(0, 0)), 1);
        QCOMPARE(Text(model.index(0, 0, model.index(0, 0))), QStringLiteral("Dev"));  // nothing seen yet
        // The spies start after the first step, so the counts below cover just the applying step
        // and the announcement.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.ProcessModelUpdates(&updates);
        model.EmitModelDataChanged();
        // No row is inserted at any level: the changed children reach the views through the single
        // dataChanged alone.
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.FindMainlineModelItemByName("Alpha"), alpha);
        QCOMPARE(alpha->GetMainlineUUID(), CZQString("{A2}"));
        QCOMPARE(alpha->GetBranchListTime(), later);
        QCOMPARE(model.FindBranchIDByName("Release", "Alpha"), 5u);
        QCOMPARE(model.FindBranchIDByName("Dev", "Alpha"), 0xFFFFFFFFu);
        // The new branch must hang under the kept mainline row, or views could not walk from it
        // back to the top.
        QCOMPARE(model.parent(model.FindIndexForBranch("Release", "Alpha")), model.index(0, 0));
    }

    void mainlineRowsAreAddedAndRemovedInPlace() {
        CMOXBranchTreeModel model(nullptr);
        Fill(model, {AlphaList(), BetaList()});
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        // The new mainline goes to the end, at row 2 after Alpha and Beta, and has a usable branch
        // object at once, although no branch list has arrived for it.
        CMOXBranchTreeMainlineModelItem* gamma = model.AddNewMainlineToCache("Gamma");
        QVERIFY(gamma);
        QCOMPARE(Text(model.index(2, 0)), QStringLiteral("Gamma (mainline)"));
        QCOMPARE(model.GetPixmapForBranch(*gamma->GetBranch()).cacheKey(), g_ppixmapBranchMainline->cacheKey());
        // The list names what stays. Alpha is missing from it, so one row goes and the others move
        // up: Beta from 1 to 0, Gamma from 2 to 1.
        CZQStringList keep;
        keep.AddStringToList("Beta");
        keep.AddStringToList("Gamma");
        model.RemoveDeletedMainlinesFromCache(&keep);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(Text(model.index(0, 0)), QStringLiteral("Beta (mainline)"));
        // Branch rows go through removeRows; mainline rows never.
        QVERIFY(!model.removeRows(0, 1, QModelIndex()));
        // Removes Beta's only branch, Dev. The same call again finds no row 0 and has to return
        // false instead of reaching past the end.
        QVERIFY(model.removeRows(0, 1, model.index(0, 0)));
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        QVERIFY(!model.removeRows(0, 1, model.index(0, 0)));
        // The gamma pointer was taken before Alpha was removed and still works: removing one
        // mainline leaves the items of the others alone.
        model.SetBranchIsLoading(gamma, true);
        QCOMPARE(Text(model.index(1, 0)), QStringLiteral("Gamma (mainline - loading)"));
        model.SetBranchIsLoading(gamma, false);
        QCOMPARE(Text(model.index(1, 0)), QStringLiteral("Gamma (mainline)"));
        // With no list of names to keep, every mainline is removed.
        model.RemoveDeletedMainlinesFromCache(nullptr);
        QCOMPARE(model.rowCount(), 0);
    }

    void aRefreshAsksOnlyForChangedOrRestrictedMainlines() {
        CMOXBranchRepoFileModelManager manager(nullptr);
        CMOXBranchList* restricted = BetaList();
        // One restricted branch is enough to have its whole mainline asked for again, even when
        // the time is unchanged. The flag is set before the list goes to the model.
        restricted->FetchMOXBranchAt(1)->m_flags = CMOXBranch::kFlagRestricted;
        Fill(*manager.GetBranchTreeModel(), {AlphaList(), restricted, MakeList("{C}", {{0, kNone, "Gamma", "Gamma", 1, 0}})}, 1);
        manager.GetBranchTreeModel()->AddNewMainlineToCache("Delta");  // placeholder: no time yet
        const struct {
            const char* name;
            int day;
            bool asked;
        } rows[] = {
            {"Alpha", 1, false},  // unchanged
            {"Beta", 1, true},    // restricted
            {"Gamma", 2, true},   // another time
            {"Delta", 1, true},   // no time
            {"Omega", 1, true},   // no row
        };
        // Names and times are matched by position, so both are filled in the same turn of the loop
        // below.
        CZQStringList names;
        CVRDateTimeList times;
        QStringList expected;
        for (const auto& row : rows) {
            names.AddStringToList(row.name);
            times.AddDateTime(new CVRDateTime(Stamp(row.day)));
            if (row.asked) expected << QString::fromUtf8(row.name);
        }
        names.AddStringToList("Unpaired");  // no time at its position: skipped
        std::vector<CZQString> mainlines;
        manager.BuildBranchListAsks(&names, &times, &mainlines);
        // Alpha is the only paired name left out, so the asks are Beta, Gamma, Delta and Omega, in
        // the order the names were given.
        QCOMPARE(Requested(mainlines), expected);
        // Building the asks leaves the time objects with the caller, so they are deleted here.
        times.EmptyListAndDeleteContents();
    }

    void aBundleReplyInsertsNewMainlinesAndRebuildsChangedOnes() {
        CMOXBranchRepoFileModelManager manager(nullptr);
        CMOXBranchTreeModel& model = *manager.GetBranchTreeModel();
        Fill(model, {AlphaList(), BetaList()}, 1);
        CMOXBranchTreeMainlineModelItem* alpha = model.FindMainlineModelItemByName("Alpha");
        // The address of an item below Beta, kept to prove later that an unchanged mainline is not
        // rebuilt: a rebuild would put another item in its place.
        CMOXBranchTreeModelItem* betaDev = static_cast<CMOXBranchTreeModelItem*>(
            model.FindIndexForBranch("Dev", "Beta").data(Qt::UserRole).value<void*>());
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Against a tree stamped day 1, Alpha comes with day 2 and is rebuilt, losing its
        // branches. Beta has the same day and is kept. The empty list, the missing list and the
        // closing answer without a list add nothing, and New becomes the third row.
        auto reply = Reply({{MakeList("{A}", {{0, kNone, "Alpha", "Alpha", 1, 0}}), 2},
                            {BetaList(), 1},  // unchanged: kept as it is
                            {new CMOXBranchList, 3},
                            {nullptr, 3},
                            {MakeList("{N}", {{0, kNone, "New", "New", 1, 0}, {2, 0, "Side", "New/Side", 1, 0}}), 4}});
        manager.UpdateBranchModel(reply);
        // Only New causes an insertion. However many mainlines a reply changes, the views get one
        // dataChanged for the whole of it.
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.FindMainlineModelItemByName("Alpha"), alpha);
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        QCOMPARE(alpha->GetBranchListTime(), Stamp(2));
        QCOMPARE(model.FindIndexForBranch("Dev", "Beta").data(Qt::UserRole).value<void*>(), static_cast<void*>(betaDev));
        QCOMPARE(model.FindBranchIDByName("Side", "New"), 2u);
        QCOMPARE(model.FindMainlineModelItemByName("New")->GetBranchListTime(), Stamp(4));
        manager.UpdateBranchModel({});
        // Even a reply without answers ends with the announcement, which takes the count from 1 to
        // 2.
        QCOMPARE(changed.count(), 2);
    }

    // A failure to reach the server, or a busy one, is kept as the disconnect status and
    // signalled. A refusal of the request itself is not, because the server did answer. The next
    // branch list clears the status and raises the reconnect signal, but only if a failure was
    // held.
    void serverFailuresAreHeldUntilTheNextList() {
        CMOXBranchRepoFileModelManager manager(nullptr);
        Fill(*manager.GetBranchTreeModel(), {AlphaList()});
        QSignalSpy lost(&manager, &CMOXBranchRepoFileModelManager::signalServerDisconnect);
        QSignalSpy back(&manager, &CMOXBranchRepoFileModelManager::signalServerReconnect);
        const struct {
            CmdStatus status;
            bool held;
        } rows[] = {{kCmdStatusServerNotFound, true},     {kCmdStatusCommunicationError, true},
                    {kCmdStatusServerBusy, true},         {kCmdStatusInvalidRepository, false},
                    {kCmdStatusInvalidParameter, false},  {kCmdStatusOtherUserRollback, false},
                    {static_cast<CmdStatus>(197), false}};  // a code the table does not name
        for (const auto& row : rows) {
            // The manager and its spies are shared by all rows, so the signals are cleared each
            // time and every row has to leave the status at OK for the next.
            lost.clear();
            manager.ReportServerFailure(row.status);
            QCOMPARE(lost.count(), row.held ? 1 : 0);
            QCOMPARE(manager.GetDisconnectStatus(), row.held ? row.status : kCmdStatusOK);
            if (row.held) QCOMPARE(lost.at(0).at(0).value<CmdStatus>(), row.status);
            back.clear();
            // Two lists in one reply must raise the reconnect signal once, not once per list.
            // Lists without any branches are enough to show that the server is back.
            manager.UpdateBranchModel(Reply({{new CMOXBranchList, 1}, {new CMOXBranchList, 1}}));
            QCOMPARE(back.count(), row.held ? 1 : 0);
            QCOMPARE(manager.GetDisconnectStatus(), kCmdStatusOK);
        }
    }

    void branchListsFromTheServerBuildTheTree() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:secret", "--line", "mainline Main MID-1", "--line", "mainline Second MID-2"}),
                 server.error().c_str());
        CMOXComms comms;
        comms.SetReplyWaitSeconds(30);
        QCOMPARE(int(comms.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "ann", "secret", "tests",
                                                   false, false, false)),
                 0);
        CMOXBranchRepoFileModelManager manager(nullptr);
        // The tree starts with its structure but no rows, so both mainlines below can only have
        // come from the server's reply.
        manager.GetBranchTreeModel()->InitializeStructure();
        std::vector<MOXBranchListAnswer> answers;
        // One exchange asks for both mainlines and has to bring one answer for each, which the
        // size check confirms before the model reads them.
        QVERIFY(MOXGetBranchListsInBundle(comms, {CZQString("Main"), CZQString("Second")}, answers).Ok());
        QCOMPARE(answers.size(), size_t(2));
        manager.UpdateBranchModel(answers);
        CMOXBranchTreeModel& model = *manager.GetBranchTreeModel();
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(Text(model.index(1, 0)), QStringLiteral("Second (mainline)"));
        QVERIFY(model.FindMainlineModelItemByName("Main")->GetBranchListTime().IsDateTimeSet());
        QCOMPARE(model.FindBranchIDByName("Main", "Main"), 0u);
    }

    // Each connect hands the manager the login's branch lists (a connect
    // again without a logout too): the tree is built anew from them, the
    // old one gone.
    void aConnectAgainBuildsTheTreeFromItsOwnLists() {
        CMOXBranchRepoFileModelManager manager(nullptr);
        CMOXBranchTreeModel& model = *manager.GetBranchTreeModel();
        HandOver(manager, {AlphaList()}, 1);
        QCOMPARE(model.rowCount(), 1);
        // Nothing empties the model between the two connects. The count must be 2 and not 3, since
        // Alpha is replaced and not added a second time, and its time is now that of day 2.
        HandOver(manager, {AlphaList(), BetaList()}, 2);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(Text(model.index(1, 0)), QStringLiteral("Beta (mainline)"));
        QCOMPARE(model.FindMainlineModelItemByName("Alpha")->GetBranchListTime(), Stamp(2));
        QVERIFY(model.FindIndexForBranch("Fix", "Alpha").isValid());
    }

    // A branch view and its sorting proxy can outlive the tree they show (a
    // closed window not yet deleted, a host's repository browser): a connect
    // again and a logout replace or drop every item, so the views are told
    // the whole tree changed and read the new items, never the freed ones.
    void theViewsOverTheTreeFollowAConnectAgainAndALogout_data() {
        QTest::addColumn<bool>("logout");
        QTest::newRow("connect again") << false;
        QTest::newRow("logout") << true;
    }
    void theViewsOverTheTreeFollowAConnectAgainAndALogout() {
        QFETCH(bool, logout);
        CMOXBranchRepoFileModelManager manager(nullptr);
        CMOXBranchTreeModel& model = *manager.GetBranchTreeModel();
        // Beta is handed over first, so Alpha at row 0 of the proxy proves that the rows really
        // come through the sorting and not straight from the model.
        HandOver(manager, {BetaList(), AlphaList()}, 1);
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        proxy.sort(0);
        QTreeView view;
        view.setModel(&proxy);
        // A reset of the source model makes the proxy reset in turn, so counting on the proxy
        // shows that the announcement passed through the whole chain.
        QSignalSpy resets(&proxy, &QAbstractItemModel::modelReset);
        view.expandAll();
        const QModelIndex alpha = proxy.index(0, 0);
        QCOMPARE(Text(alpha), QStringLiteral("Alpha (mainline)"));
        // Makes the view hold on to Dev, an item that both variants destroy. Without a reset, the
        // view and the proxy would go on using an index that points to the freed item.
        view.setCurrentIndex(proxy.index(0, 0, alpha));
        QCOMPARE(Text(view.currentIndex()), QStringLiteral("Dev"));
        if (logout) {
            manager.EmptyModel();
        } else {
            // The second connect's Alpha has Dev no more.
            HandOver(manager,
                     {MakeList("{A}", {{0, kNone, "Alpha", "Alpha", 1, 0}, {5, 0, "Rel", "Alpha/Rel", 1, 0}})}, 2);
        }
        QCOMPARE(Text(view.currentIndex()), QString());
        QVERIFY(!view.currentIndex().isValid());
        // Exactly one reset: replacing the tree must not announce the emptying and the new build
        // separately.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(proxy.rowCount(), logout ? 0 : 1);
        if (logout) return;
        // Makes the view and proxy walk the new tree after the reset. Alpha now has Rel where Dev
        // used to be, so any leftover of the old mapping would show up here.
        model.EmitModelDataChanged();
        view.expandAll();
        QCOMPARE(Text(proxy.index(0, 0)), QStringLiteral("Alpha (mainline)"));
        QCOMPARE(Text(proxy.index(0, 0, proxy.index(0, 0))), QStringLiteral("Rel"));
    }

    void theManagerForwardsToItsModel() {
        CMOXBranchRepoFileModelManager manager(nullptr);
        QVERIFY(manager.GetBranchTreeModel());
        Fill(*manager.GetBranchTreeModel(), {AlphaList()});
        CMOXBranchTreeModel& model = *manager.GetBranchTreeModel();
        const QModelIndex fix = model.FindIndexForBranch("Fix", "Alpha");
        std::unique_ptr<CMOXBranch> branch(manager.FindMOXBranchFromIndex(fix));
        QVERIFY(branch && branch->m_name == "Fix");
        std::unique_ptr<CMOXBranch> parent(manager.FindMOXBranchParent(branch.get()));
        QVERIFY(parent && parent->m_name == "Dev");
        // Dev has one direct child, Fix. A null branch counts as having none.
        QCOMPARE(manager.GetBranchChildCount(parent.get()), 1);
        QCOMPARE(manager.GetBranchChildCount(nullptr), 0);
        QVERIFY(manager.FindMainlineModelItemByName("Alpha"));
        // Freeing the mainline's own stores keeps those of its branches.
        manager.StoreFileStatusInDataStore("{A}", 0, 1, 5);
        // Two stores under one mainline identifier: branch 0 is the mainline itself, branch 4 is
        // Dev.
        manager.StoreFileStatusInDataStore("{A}", 4, 1, 5);
        manager.DestroyFileDataStoreForBranchModelItem(manager.FindMainlineModelItemByName("Alpha"));
        QCOMPARE(manager.GetFileStatusFromDataStore("{A}", 0, 1), int64_t(-1));
        QCOMPARE(manager.GetFileStatusFromDataStore("{A}", 4, 1), int64_t(5));
        // A null item stands for everything: the store of branch 4, which the previous call left
        // alone, is now gone as well.
        manager.DestroyFileDataStoreForBranchModelItem(nullptr);
        QCOMPARE(manager.GetFileStatusFromDataStore("{A}", 4, 1), int64_t(-1));
        manager.EmptyModel();
        QCOMPARE(model.rowCount(), 0);
        // The model can be deleted from outside, and the manager must then report null and find
        // nothing instead of using a stale pointer. The reference named model is dangling from
        // here on.
        delete manager.GetBranchTreeModel();
        QVERIFY(!manager.GetBranchTreeModel());
        QVERIFY(!manager.FindMainlineModelItemByName("Alpha"));
        // No check follows: the call passes by coping with a manager that no longer has a model.
        manager.InitializeStructure();
    }
};
TMOX_QTEST_CLASS(CMOXBranchTreeModelTest)

#include "CMOXBranchTreeModel_test.moc"
