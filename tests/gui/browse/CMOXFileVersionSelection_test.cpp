// The file version picker: rows from changelist events, change objects and
// a label's pages (through the devserver), merging into the rows of a
// file, the order of each column, the check box and the disabling of
// reviewed versions, and what a row tells its owner.
#include <QSignalSpy>
#include <QtTest>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/records/CAdvDynamicArray.h"
#include "gui/browse/CMOXFileVersionSelectionController.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/models/CMOXBranchRepoFileModelManager.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangeObject.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXZQDatabaseConfiguration.h"
#include "support/DevServer.h"
#include "support/RecordedRequests.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/QtTestMain.h"

namespace {

// Stands for no id. An event with this file id adds no row, and a failed lookup of a row's data
// sets both the branch id and the file id to it.
constexpr uint32_t kNoID = 0xFFFFFFFFu;
// The request type by which the recorded label requests are counted. The fault arguments in
// aServerThatNeverMovesOnEndsTheLabelFill spell out the same number, so both have to change
// together.
constexpr uint16_t kLabelFilesType = 1753;

// One changelist event in short form. Types 1 and 5 give rows in the picker, while the tests show
// 2, 3 and 13 giving none.
struct Event {
    int16_t type;
    uint32_t fileID;
    const char* name;
    const char* version;
};

// A changelist of events in branch Main, repository Main/src.
std::unique_ptr<CMOXChangelist> MakeChangelist(bool pending, const std::vector<Event>& events) {
    auto changelist = std::make_unique<CMOXChangelist>();
    changelist->m_pending = pending;
    for (const Event& e : events) {
        // The type picks the kind of event object, so it is passed at creation and not set
        // afterwards like the other fields. The pointer goes to the changelist below and is not
        // deleted here.
        CMOXChangelistEvent* event = CMOXChangelistEvent::ConstuctChangelistEventOfType(e.type);
        event->m_branch = "Main";
        event->m_repository = "Main/src";
        event->m_name = e.name;
        event->m_version = e.version;
        event->m_fileID = e.fileID;
        changelist->AddEventToList(event);
    }
    return changelist;
}

// File 31 at versions 3 and 5, file 32 at 3, 5 and 8.
std::unique_ptr<CMOXChangelist> ReviewedAndNewer() {
    // The reviewed versions in the tests are 3 and 5. They cover all of file 31, but leave version
    // 8 of file 32 uncovered, so just the first row can become disabled.
    return MakeChangelist(false, {{5, 31, "reviewed.c", "3"},
                                  {5, 31, "reviewed.c", "5"},
                                  {5, 32, "newer.c", "3"},
                                  {5, 32, "newer.c", "5"},
                                  {5, 32, "newer.c", "8"}});
}

// "file|repository|branch|versions" per row, in model order.
QStringList Rows(CMOXFileVersionSelectionModel& model) {
    // Reads the controller's own model and not the proxy, so the order is that of filling,
    // whatever the view sorts by. Column 0 is skipped because it holds the check box and has no
    // text.
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 1; column <= 4; ++column) cells << model.index(row, column).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// A picker with one registered tree view.
struct Picker {
    explicit Picker(CMOXClientDoc* doc = nullptr) : controller(doc) { controller.RegisterView(&view); }
    // Found through the view, because registering the view is what puts the proxy in place. The
    // cast gives null if the view has some other model, which theCheckBoxAndReviewedVersions
    // checks before using it.
    CMOXFileVersionSelectionSortFilterProxyModel* Proxy() const {
        return qobject_cast<CMOXFileVersionSelectionSortFilterProxyModel*>(view.model());
    }
    // The view has to stay declared before the controller. Members are built in this order, so the
    // view exists when the constructor registers it, and it is still there when the controller is
    // destroyed.
    CMOXTreeView view{nullptr, false};
    CMOXFileVersionSelectionController controller;
};

// The seed's sixty files of Main/lib, each labelled "Rel" at version 1
// (more than one page of label files), and the document logged on.
struct LabelSession {
    bool Start(const std::vector<std::string>& faults = {}) {
        // The list starts from the record's own arguments, which tie this server to the record.
        // Without them the counts of requests in the label tests would have nothing to count.
        std::vector<std::string> args = record.ServerArgs();
        for (const std::string& fault : faults) args.insert(args.end(), {"--fault", fault});
        for (const char* line : {"mainline Main MID-1", "repo Main/lib"}) args.insert(args.end(), {"--line", line});
        // Starting the names at 100 keeps them all three digits long, from f100.txt to f159.txt,
        // so sorting by name and by number agree. The first and last rows are checked by these
        // names.
        for (int i = 0; i < 60; ++i) {
            const std::string path = "Main/lib/f" + std::to_string(100 + i) + ".txt";
            args.insert(args.end(), {"--line", "file " + path + " text 1 0 one", "--line", "label Rel " + path + " 1"});
        }
        args.insert(args.end(), {"--user", "ann:pw"});
        return server.Start(args) && tmoxqtest::LogInToDevServer(doc, server);
    }

    // The order of the members matters on destruction: the document goes first, then the server,
    // then the record its arguments came from.
    tmoxtest::RequestRecord record;
    tmoxtest::DevServer server;
    CMOXClientDoc doc;
};

}  // namespace

class CMOXFileVersionSelectionTest : public QObject {
    Q_OBJECT

private slots:
    // Each case fills a fresh picker, so no row can come from an earlier case. In the first,
    // check-ins 7 and 3 of file 11 meet in one row and read "3, 7", although they arrived the
    // other way round.
    void changelistsGiveTheirAddsAndCheckIns() {
        const struct {
            const char* what;
            bool pending;
            std::vector<Event> events;
            QStringList rows;
        } cases[] = {
            {"two check-ins of one file, one row ascending", false,
             {{5, 11, "a.c", "7"}, {5, 11, "a.c", "3"}},
             {QStringLiteral("a.c|Main/src|Main|3, 7")}},
            {"an add and a check-in of two files", false,
             {{1, 12, "b.c", "1"}, {5, 11, "a.c", "4"}},
             {QStringLiteral("b.c|Main/src|Main|1"), QStringLiteral("a.c|Main/src|Main|4")}},
            {"rename, remove and move add nothing", false,
             {{3, 11, "a.c", "2"}, {2, 11, "a.c", "2"}, {13, 11, "a.c", "2"}},
             {}},
            {"file ids 0 and none add nothing", false, {{5, 0, "a.c", "2"}, {5, kNoID, "b.c", "2"}}, {}},
            {"a pending changelist adds nothing", true, {{5, 11, "a.c", "2"}}, {}},
        };
        // A pending changelist is turned down as a whole: its case holds a type 5 event with a
        // valid file id, which would give a row if the changelist were submitted.
        for (const auto& c : cases) {
            std::unique_ptr<CMOXChangelist> changelist = MakeChangelist(c.pending, c.events);
            Picker picker;
            picker.controller.UpdateForChangelist(changelist.get(), true);
            QVERIFY2(Rows(picker.controller.GetModel()) == c.rows, c.what);
        }
        Picker none;
        // A null changelist is accepted and leaves the model empty.
        none.controller.UpdateForChangelist(nullptr, true);
        QCOMPARE(none.controller.GetModel().rowCount(), 0);
    }

    void fillingTwiceMergesIntoTheRowsOfTheFiles() {
        Picker picker;
        // Has to come before the fills, because a row takes the default check state when it is
        // created.
        picker.controller.GetModel().SetDefaultCheckState(true);
        // The changelist is a temporary that is gone after this statement, so the rows read
        // further down cannot depend on it.
        picker.controller.UpdateForChangelist(MakeChangelist(false, {{5, 11, "a.c", "5"}}).get(), true);
        // The last argument is false, so the rows stay and are added to. File 11 holds 5 and is
        // given 2 and 5 again, which makes "2, 5" with no repeat, and file 12 gets a new row after
        // it.
        picker.controller.UpdateForChangelist(
            MakeChangelist(false, {{5, 11, "a.c", "2"}, {5, 12, "b.c", "9"}, {5, 11, "a.c", "5"}}).get(), false);
        QCOMPARE(Rows(picker.controller.GetModel()),
                 QStringList({QStringLiteral("a.c|Main/src|Main|2, 5"), QStringLiteral("b.c|Main/src|Main|9")}));
        // New rows take the model's default check state; the view sees them.
        QCOMPARE(picker.Proxy()->rowCount(), 2);
        QVERIFY(picker.controller.IsIndexSelected(picker.Proxy()->index(1, 0)));
        // Emptying first leaves only the new fill.
        picker.controller.UpdateForChangelist(MakeChangelist(false, {{1, 13, "c.c", "1"}}).get(), true);
        QCOMPARE(Rows(picker.controller.GetModel()), QStringList({QStringLiteral("c.c|Main/src|Main|1")}));
        QCOMPARE(picker.Proxy()->rowCount(), 1);
    }

    // A range leaves out its first version unless it is a single version. So 4 to 7 without 6
    // gives 5 and 7, and 1 to 3 gives 2 and 3, but 4 to 4 gives 4. A reversed range gives none.
    void changeObjectsGiveTheVersionsTheyCover() {
        const struct {
            const char* what;
            uint32_t first;
            uint32_t last;
            std::vector<uint32_t> ignored;
            const char* versions;
        } cases[] = {
            {"4 to 7 without 6", 4, 7, {6}, "5, 7"},
            {"4 to 4", 4, 4, {}, "4"},
            {"4 to 4 ignored", 4, 4, {4}, ""},
            {"1 to 3", 1, 3, {}, "2, 3"},
            {"a reversed range", 7, 4, {}, ""},
        };
        for (const auto& c : cases) {
            CAdvDynamicArray ignored(4);
            for (uint32_t v : c.ignored) ignored.AddUInt32(v);
            // The path is split at its last slash: "Main::/src/a.txt" becomes repository
            // "Main::/src" and file "a.txt". The branch shown is the second argument, Dev, and not
            // the Main of the path.
            const CMOXChangeObject change("Main", "Dev", 21, "Main::/src/a.txt", c.first, c.last,
                                          kMOXFileTypeUnknown, &ignored);
            CMOXFileVersionSelectionModel model;
            model.AddChangeObjectDataToModel(change);
            // The row is added even when no version is left, as in the ignored and the reversed
            // case. An owner therefore has to expect rows with an empty version list.
            QCOMPARE(model.rowCount(), 1);
            QVERIFY2(Rows(model).at(0) == QStringLiteral("a.txt|Main::/src|Dev|") + c.versions, c.what);
            QCOMPARE(model.index(0, 0).data(Qt::UserRole + 1).toUInt(), 21u);
        }
    }

    void columnsAndRoles() {
        CMOXFileVersionSelectionModel model;
        QCOMPARE(model.columnCount(), 5);
        const QStringList headers = {QString(), QStringLiteral("File"), QStringLiteral("Repository"),
                                     QStringLiteral("Branch"), QStringLiteral("Versions")};
        for (int section = 0; section < 5; ++section)
            QCOMPARE(model.headerData(section, Qt::Horizontal).toString(), headers.at(section));
        // Headers exist for the horizontal direction and the display role. Other requests get an
        // invalid value, which Qt takes as nothing to show.
        QVERIFY(!model.headerData(1, Qt::Vertical).isValid());
        QVERIFY(!model.headerData(1, Qt::Horizontal, Qt::ToolTipRole).isValid());
        // The row is created under the model's root item and is not deleted here.
        auto* row = new CMOXFileVersionSelectionModelItem(model.GetRootItem(), QStringLiteral("Main"),
                                                          QStringLiteral("Main/src"), QStringLiteral("a.c"), 9, true);
        // The check state belongs to column 0 alone. The file id under Qt::UserRole + 1 and the
        // pointer to the row under Qt::UserRole are read from other columns as well, so an index
        // need not be moved to column 0 first.
        QCOMPARE(row->Data(0, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(!row->Data(1, Qt::CheckStateRole).isValid());
        QCOMPARE(row->Data(3, Qt::UserRole + 1).toUInt(), 9u);
        QCOMPARE(row->Data(2, Qt::UserRole).value<void*>(), static_cast<void*>(row));
        QVERIFY(!row->Data(0, Qt::DisplayRole).isValid());
        QCOMPARE(row->GetVersionsText(), QString());
        // Versions arrive unordered and with 3 twice. The row keeps them ascending and without
        // repeats, hence "3, 7, 12".
        for (int version : {12, 3, 7, 3}) row->AddFileVersion(version);
        QCOMPARE(row->GetVersionsText(), QStringLiteral("3, 7, 12"));
        // True as soon as one version of the row is missing from the list, here 7. The second list
        // covers the whole row, and its extra 40, which the row does not have, makes no
        // difference.
        QVERIFY(row->ContainsVersionsNotInList({3, 12}));
        QVERIFY(!row->ContainsVersionsNotInList({3, 7, 12, 40}));
    }

    void rowsSortByEachColumn() {
        CMOXFileVersionSelectionModel model;
        CVRQAbstractModelItem* root = model.GetRootItem();
        // All rows share one branch, repository and file id. They differ just in name, check state
        // and versions, so columns 1, 0 and 4 are the ones that can tell them apart.
        auto row = [&](const char* name, bool checked, std::initializer_list<int> versions) {
            auto* item = new CMOXFileVersionSelectionModelItem(root, QStringLiteral("Main"), QStringLiteral("Main/src"),
                                                               QString::fromUtf8(name), 1, checked);
            for (int v : versions) item->AddFileVersion(v);
            return item;
        };
        // The names "b.c" and "B.C" differ in case alone, so the result 0 for column 1 shows that
        // file names are compared without regard to case.
        CMOXFileVersionSelectionModelItem* twoNine = row("b.c", true, {2, 9});
        CMOXFileVersionSelectionModelItem* three = row("B.C", false, {3});
        CMOXFileVersionSelectionModelItem* two = row("a.c", false, {2});
        // The order is -1, 0 or 1. Versions compare from the lowest on: {2, 9} comes before {3}
        // because 2 is less than 3, and {2} before {2, 9} because it ends first. Unchecked rows
        // come before checked ones. A column that does not exist, here 9, gives 1.
        const struct {
            int column;
            const CMOXFileVersionSelectionModelItem* left;
            const CMOXFileVersionSelectionModelItem* right;
            int order;
        } cases[] = {
            {4, twoNine, three, -1}, {4, two, twoNine, -1}, {4, three, two, 1}, {4, two, two, 0},
            {0, three, twoNine, -1}, {0, twoNine, three, 1}, {0, three, two, 0},
            {1, twoNine, three, 0},  {1, two, three, -1},   {2, two, three, 0},
            {9, two, three, 1},
        };
        for (const auto& c : cases)
            QVERIFY2(c.left->LessThanByColumn(c.column, c.right) == c.order,
                     qPrintable(QStringLiteral("column %1 %2/%3").arg(c.column).arg(c.left->GetFileName(),
                                                                                  c.right->GetFileName())));
    }

    void theCheckBoxAndReviewedVersions() {
        Picker picker;
        picker.controller.UpdateForChangelist(ReviewedAndNewer().get(), true);
        CMOXFileVersionSelectionSortFilterProxyModel* proxy = picker.Proxy();
        QVERIFY(proxy);
        // These indexes are used to the end of the test, so the picker must not be filled again in
        // between. Row 0 is file 31 and row 1 is file 32, the order in which ReviewedAndNewer
        // names them.
        const QModelIndex reviewed = proxy->index(0, 0);
        const QModelIndex newer = proxy->index(1, 0);
        QVERIFY(proxy->flags(reviewed) & Qt::ItemIsUserCheckable);
        QVERIFY(!(proxy->flags(proxy->index(0, 1)) & Qt::ItemIsUserCheckable));
        // Marked versions count only once the mode is on.
        proxy->SetDisabledVersionsForFile(31, {3, 5});
        proxy->SetDisabledVersionsForFile(32, {3, 5});
        QVERIFY(proxy->flags(reviewed) & Qt::ItemIsEnabled);
        proxy->SetVersionsDisabled(true);
        // A row is disabled when all its versions are marked, which holds for 3 and 5 of file 31.
        // The whole row goes, as the check on column 3 shows. File 32 still has version 8 to
        // choose and stays enabled.
        QVERIFY(!(proxy->flags(reviewed) & Qt::ItemIsEnabled));
        QVERIFY(!(proxy->flags(proxy->index(0, 3)) & Qt::ItemIsEnabled));
        QVERIFY(proxy->flags(newer) & Qt::ItemIsEnabled);
        // Replaced, not added to.
        proxy->SetDisabledVersionsForFile(31, {3});
        // Version 5 is no longer marked, so the row has something to offer again. Had {3} been
        // added to the earlier {3, 5}, the row would still be disabled.
        QVERIFY(proxy->flags(reviewed) & Qt::ItemIsEnabled);

        // Created after the disabling, so it counts the setData calls alone. Setting Checked a
        // second time still returns true but emits nothing, so the count goes 1, 1, 2.
        QSignalSpy changed(proxy, &CMOXFileVersionSelectionSortFilterProxyModel::signalCheckStateChanged);
        QVERIFY(!picker.controller.IsIndexSelected(newer));
        QVERIFY(proxy->setData(newer, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(changed.count(), 1);
        QVERIFY(picker.controller.IsIndexSelected(newer));
        QCOMPARE(newer.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(proxy->setData(newer, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(changed.count(), 1);
        QVERIFY(proxy->setData(newer, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(changed.count(), 2);
        QVERIFY(!picker.controller.IsIndexSelected(newer));
        // An invalid index counts as not selected, so a caller may pass the view's current index
        // without testing it.
        QVERIFY(!picker.controller.IsIndexSelected(QModelIndex()));
    }

    // The same disabling as in the test before, but with the versions fetched from a code review
    // on the server and not set by hand.
    void theVersionsOfACodeReviewAreDisabled() {
        tmoxtest::DevServer server;
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                               "file Main/src/reviewed.c text 1 1000 r", "--line", "file Main/src/newer.c text 1 1000 n"}),
                 server.error().c_str());
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        CMOXCodeReview review;
        review.m_name = "Picker";
        review.m_authors.AddUInt32(2);
        uint32_t id = kNoID;
        // The id starts as kNoID and is filled in by the call. The later requests and the table of
        // cases use it, so a failed creation has to end the test here.
        QCOMPARE(doc.Comms()->CreateCodeReview("Main", review, id), uint8_t(0));
        CAdvDynamicArray versions(4);
        for (uint32_t v : {3u, 5u}) versions.AddUInt32(v);
        // Marked versions are matched to rows by file id, so 31 and 32 have to be the ids used in
        // ReviewedAndNewer. Both files get versions 3 and 5.
        for (uint32_t file : {31u, 32u})
            QCOMPARE(doc.Comms()->AddFileToCodeReview("Main", id, 0, file, "Main/src", file == 31 ? "reviewed.c" : "newer.c",
                                                      versions),
                     uint8_t(0));
        const struct {
            const char* what;
            uint32_t review;
            bool reviewedEnabled;
        } cases[] = {{"the review", id, false}, {"a review the server does not hold", id + 100, true}};
        for (const auto& c : cases) {
            Picker picker(&doc);
            picker.controller.SetMainlineName("Main");
            picker.controller.UpdateForChangelist(ReviewedAndNewer().get(), true);
            picker.controller.SetDisabledVersionsByCodeReview(&picker.view, c.review);
            CMOXFileVersionSelectionSortFilterProxyModel* proxy = picker.Proxy();
            // The mode is switched on even for a review the server does not hold. No versions are
            // marked then, so every row stays enabled, which the second case expects.
            QVERIFY2(proxy->AreVersionsDisabled(), c.what);
            QVERIFY2(bool(proxy->flags(proxy->index(0, 0)) & Qt::ItemIsEnabled) == c.reviewedEnabled, c.what);
            QVERIFY2(proxy->flags(proxy->index(1, 0)) & Qt::ItemIsEnabled, c.what);
        }
    }

    void aLabelsPagesGiveOneRowPerFile() {
        LabelSession session;
        QVERIFY2(session.Start(), session.server.error().c_str());
        Picker picker(&session.doc);
        picker.controller.SetMainlineName("Main");
        // The label is asked for by id, and Rel is the one label the session creates. The 60 files
        // come as a page of 50 and a page of 10.
        picker.controller.UpdateForLabel(1, true);
        const QStringList rows = Rows(picker.controller.GetModel());
        QCOMPARE(rows.size(), 60);
        QCOMPARE(rows.first(), QStringLiteral("f100.txt|Main/lib|Main|1"));
        QCOMPARE(rows.last(), QStringLiteral("f159.txt|Main/lib|Main|1"));
        // Pages of 50: the second call fetched the rest.
        QCOMPARE(session.record.Count(kLabelFilesType), size_t(2));
        QCOMPARE(picker.Proxy()->rowCount(), 60);

        // The outputs start at 7, a value that neither a success nor a failure gives, so a call
        // that left them untouched would be noticed.
        uint32_t branchID = 7;
        uint32_t fileID = 7;
        QString repository;
        QString fileName;
        QList<int32_t> versions;
        // Column 2 is as good as any other here, because the lookup works on the row behind the
        // index.
        QVERIFY(picker.controller.GetFileVersionInfoForIndex(picker.Proxy()->index(0, 2), branchID, fileID, repository,
                                                             fileName, versions));
        QCOMPARE(branchID, 0u);  // the mainline's own record
        // Row 0 of the proxy is compared with row 0 of the model, which holds as long as the
        // sorting does not reorder the rows.
        QCOMPARE(fileID, picker.controller.GetModel().RowAt(0)->GetFileID());
        QVERIFY(fileID != 0 && fileID != kNoID);
        QCOMPARE(repository + "/" + fileName, QStringLiteral("Main/lib/f100.txt"));
        QCOMPARE(versions, QList<int32_t>({1}));
        // A failed lookup also resets its outputs: the ids become kNoID and the texts and the list
        // are emptied. Values from the lookup before cannot be taken for this one's.
        QVERIFY(!picker.controller.GetFileVersionInfoForIndex(QModelIndex(), branchID, fileID, repository, fileName,
                                                              versions));
        QCOMPARE(branchID, kNoID);
        QCOMPARE(fileID, kNoID);
        QVERIFY(repository.isEmpty() && fileName.isEmpty() && versions.isEmpty());

        // Filled again without emptying: the same rows.
        picker.controller.UpdateForLabel(1, false);
        QCOMPARE(picker.controller.GetModel().rowCount(), 60);
        // Files of a branch the branch tree does not know are left out.
        session.doc.ClientCache()->Part<CMOXBranchRepoFileModelManager>().EmptyModel();
        picker.controller.UpdateForLabel(1, true);
        QCOMPARE(picker.controller.GetModel().rowCount(), 0);
    }

    // The fault applies to label requests alone, so the login still works. The fill has to stop
    // after the first failing reply: a count of 1 shows that it does not keep asking for the same
    // page.
    void aServerThatNeverMovesOnEndsTheLabelFill() {
        LabelSession session;
        QVERIFY2(session.Start({"error-type=1753", "error-status=202"}), session.server.error().c_str());
        Picker picker(&session.doc);
        picker.controller.SetMainlineName("Main");
        picker.controller.UpdateForLabel(1, true);
        QCOMPARE(picker.controller.GetModel().rowCount(), 0);
        QCOMPARE(session.record.Count(kLabelFilesType), size_t(1));
    }

    void aTrackerItemGivesItsLinkedVersions() {
        tmoxtest::DevServer server;
        // The two lines for a.txt give it versions 1 and 2, so that both can be linked below.
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                               "file Main/src/a.txt text 1 1000 one", "--line", "file Main/src/a.txt text 2 2000 two",
                               "--line", "file Main/src/b.txt text 1 1000 one"}),
                 server.error().c_str());
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        // Versions 2 and 1 of a.txt and version 1 of b.txt linked to the
        // first defect.
        CMOXZQDatabaseConfiguration tracker;
        tracker.SetConnectionName("Main Tracker");
        CMOXAttachActionList attach;
        // Version 2 of a.txt is linked before version 1, so "1, 2" in the expected row shows that
        // they were merged and put in order. The "Main::/src" form of the path is shown as it was
        // attached, unlike the "Main/src" of label files.
        for (const auto& [path, version] : {std::pair<const char*, int>{"Main::/src/a.txt", 2}, {"Main::/src/a.txt", 1},
                                            {"Main::/src/b.txt", 1}}) {
            // The link is handed to the list as a raw pointer and not deleted here.
            auto* link = new CMOXAttachAction(CZQString(path), 101);
            link->m_version = version;
            link->m_mainline = "Main";
            link->m_trackerDatabase = tracker;
            attach.AddAttachActionToList(link);
        }
        uint8_t attachStatus = 9;
        CZQString attachError;
        // The second list is empty, so the request attaches files without fixing any defect.
        QCOMPARE(doc.Comms()->AttachToBrindel(attach, CMOXFixDefectActionList(), attachStatus, attachError, 0),
                 uint8_t(0));
        Picker picker(&doc);
        picker.controller.SetMainlineName("Main");
        picker.controller.UpdateForBrindel(CMOXAttachAction::kItemKindDefect, "Crash on save:1", 1, true);
        QCOMPARE(Rows(picker.controller.GetModel()),
                 QStringList({QStringLiteral("a.txt|Main::/src|Main|1, 2"), QStringLiteral("b.txt|Main::/src|Main|1")}));
        QCOMPARE(picker.Proxy()->rowCount(), 2);
    }

    // A labelled file whose name holds a right-to-left override and a line
    // feed: its cell shows the name escaped (so it cannot pass for another),
    // and what the row gives its owner for the request is the name's own
    // bytes, its branch found in the branch tree.
    void aHostileNameShowsEscapedAndIsGivenBackRaw() {
        // A hex escape runs on for as long as hex digits follow. It ends here because "i" and "."
        // are none, so a new name must not put a digit or a letter from a to f right behind an
        // escape.
        const char kName[] = "ev\xE2\x80\xAEil\x0A.txt";
        tmoxtest::DevServer server;
        // The doubled backslashes send the escapes as plain text, and the server turns them into
        // bytes. The file line and the label line have to spell the name alike, or the label would
        // point to another file.
        QVERIFY2(server.Start({"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                               "rawfile Main/src ev\\xE2\\x80\\xAEil\\x0A.txt text 1 0 one", "--line",
                               "label Rel Main/src/ev\\xE2\\x80\\xAEil\\x0A.txt 1"}),
                 server.error().c_str());
        CMOXClientDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, server));
        Picker picker(&doc);
        picker.controller.SetMainlineName("Main");
        picker.controller.UpdateForLabel(1, true);
        QCOMPARE(Rows(picker.controller.GetModel()),
                 QStringList({QString::fromUtf8("ev\\u{202E}il\\x0A.txt|Main/src|Main|1")}));
        uint32_t branchID = 7, fileID = 7;
        // These are CZQString where the label test above passes QString, so the overload that
        // gives back the name's bytes is the one called.
        CZQString repository, fileName;
        QList<int32_t> versions;
        QVERIFY(picker.controller.GetFileVersionInfoForIndex(picker.Proxy()->index(0, 1), branchID, fileID, repository,
                                                             fileName, versions));
        QCOMPARE(branchID, 0u);
        // Compared by length and not up to the first zero, so missing or added bytes would show.
        // The repository has no unusual bytes and is compared as plain text.
        QCOMPARE(QByteArray(fileName.GetSafeStringPtr(), fileName.GetLength()), QByteArray(kName));
        QCOMPARE(QByteArray(repository.GetSafeStringPtr()), QByteArray("Main/src"));
        QCOMPARE(versions, QList<int32_t>({1}));
    }

    // The picker has no document here. Filling from a label or a tracker item then leaves the
    // model empty and does not fail.
    void withoutDocumentNothingIsAsked() {
        Picker picker;
        picker.controller.UpdateForLabel(1, true);
        picker.controller.UpdateForBrindel(1, "Crash:1", 1, true);
        QCOMPARE(picker.controller.GetModel().rowCount(), 0);
        picker.controller.SetDisabledVersionsByCodeReview(&picker.view, 1);
        // Without a document the mode is not even switched on. That differs from a review unknown
        // to the server, where it is on with nothing marked.
        QVERIFY(!picker.Proxy()->AreVersionsDisabled());
        // Only tree views of the client take part.
        QTreeView plain;
        // Registering some other tree view is ignored without an error, so a caller has to ask
        // IsViewRegistered to find out. The picker's own view stays registered.
        picker.controller.RegisterView(&plain);
        QVERIFY(!picker.controller.IsViewRegistered(&plain));
        QVERIFY(picker.controller.IsViewRegistered(&picker.view));
    }
};

// Registers the class so that its slots are run. The .moc include has to follow the class, since
// the code generated for Q_OBJECT needs its full definition.
TMOX_QTEST_CLASS(CMOXFileVersionSelectionTest)
#include "CMOXFileVersionSelection_test.moc"
