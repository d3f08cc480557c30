// The code review list controller through the devserver: which views get
// which proxy, a list fetched for a view through its filter (with the files
// of reviews awaiting review), a failed fetch, one review refreshed after a
// change on the server, a "Find results" list, a branch file's comments,
// comments marked addressed, and the model emptied at logout.
#include "gui/review/CMOXCodeReviewControllers.h"

#include <QPersistentModelIndex>
#include <QTreeView>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/widgets/CMOXListView.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/review/CMOXCodeReviewListProxyModels.h"
#include "records/CMOXNamedFilter.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/CodeReviewRecords.h"

using namespace crtest;

namespace {

constexpr const char* kMain = "Main";

// ann logged in to a devserver with Main/a.txt and Main/b.txt; faults:
// more devserver arguments.
struct Session {
    // The extra arguments go after the common ones, so one test can add a fault while the users,
    // mainline and files stay the same.
    explicit Session(const std::vector<std::string>& faults = {}) {
        std::vector<std::string> args = {"--user", "ann:pw", "--line", "mainline Main MID-1", "--line",
                                         "file Main/a.txt text 1 0 a", "--line", "file Main/b.txt text 1 0 b"};
        args.insert(args.end(), faults.begin(), faults.end());
        // No login is attempted when the server did not start. Each test checks ok before it goes
        // on.
        ok = server.Start(args) && tmoxqtest::LogInToDevServer(doc, server);
    }
    CMOXComms& Comms() { return *doc.Comms(); }
    CMOXCodeReviewListController& Controller() { return doc.ClientCache()->Part<CMOXCodeReviewListController>(); }
    CMOXCodeReviewListModel& Model() { return Controller().GetModel(); }
    const CMOXNamedFilter* BuiltIn(uint32_t id) {
        // The list is kept in the session because the pointer returned points into it; a local
        // shared_ptr could let the list go as the function returns. The result is null if the item
        // found is not a named filter.
        filters = doc.ClientCache()->GetCodeReviewFilterList();
        return dynamic_cast<const CMOXNamedFilter*>(filters->FindItemByRecordID(id));
    }
    // A review by ann with the files (names in Main), started with the
    // reviewers when given; its id.
    uint32_t Create(const char* name, std::initializer_list<const char*> files,
                    std::initializer_list<uint32_t> reviewers = {}) {
        std::unique_ptr<CMOXCodeReview> review(Review(0xFFFFFFFFu, name, 1, {kAnn}));
        uint32_t id = 0;
        // Any step that fails gives id 0, and the steps after it are not tried.
        if (Comms().CreateCodeReview(kMain, *review, id) != 0) return 0;
        for (const char* file : files)
            if (Comms().AddFileToCodeReview(kMain, id, 0, 0xFFFFFFFFu, kMain, file, Ids({1})) != 0) return 0;
        // Started last, when the files are in. Without reviewers the review is left unstarted,
        // which is how the tests get one that is still in progress.
        if (reviewers.size() && Comms().StartCodeReview(kMain, id, CVRDateTime(), Ids(reviewers), "go") != 0) return 0;
        return id;
    }
    // The review's files as the server holds them (the caller owns them).
    std::unique_ptr<CMOXCodeReviewFileList> Held(uint32_t id) {
        // Only the file list is wanted, but GetCodeReview hands over the review as well, so that
        // is freed here. Both pointers start null in case the call sets neither.
        CMOXCodeReview* review = nullptr;
        CMOXCodeReviewFileList* files = nullptr;
        Comms().GetCodeReview(kMain, id, review, files);
        delete review;
        return std::unique_ptr<CMOXCodeReviewFileList>(files);
    }
    // Adds the comment on the server only; the model learns of it at its next refresh. No author
    // is set, yet branchFileComments expects the header to begin with "ann", the user logged in.
    bool AddComment(uint32_t fileID, const char* text, uint32_t branch = 0xFFFFFFFFu) {
        CMOXCodeReviewComment comment;
        comment.m_text = text;
        comment.m_version = 1;
        comment.m_branch = branch;
        return Comms().AddEditCodeReviewComment(kMain, fileID, comment) == 0;
    }
    // Reads the review from the server, changes the status and sends the whole record back, so its
    // other fields keep their values. The id must be one the server holds, as the answer is used
    // unchecked. The model still shows the old status until it is refreshed.
    void SetStatus(uint32_t id, int32_t status) {
        CMOXCodeReview* review = nullptr;
        CMOXCodeReviewFileList* files = nullptr;
        Comms().GetCodeReview(kMain, id, review, files);
        std::unique_ptr<CMOXCodeReview> owned(review);
        std::unique_ptr<CMOXCodeReviewFileList> ownedFiles(files);
        owned->m_status = status;
        Comms().EditCodeReview(kMain, *owned);
    }

    // Declared before doc and so destroyed after it: the document can still reach its server while
    // it is torn down.
    tmoxtest::DevServer server;
    CMOXClientDoc doc;
    std::shared_ptr<CMOXNamedFilterList> filters;
    bool ok = false;
};

// A review list view of Main through the filter, registered.
struct ReviewList {
    // Registering gives the view its proxy, so the cast has to come after it. The proxy keeps the
    // filter's address, so the filter must outlive this object. Nothing is fetched until
    // Refresh().
    ReviewList(Session& s, const CMOXNamedFilter* filter) : session(s) {
        s.Controller().RegisterView(&view);
        proxy = qobject_cast<CMOXCodeReviewListSortFilterProxyModel*>(view.model());
        proxy->m_mainlineName = kMain;
        proxy->m_namedFilter = filter;
    }
    // The controller drops the view here, while the view and its proxy still exist.
    ~ReviewList() { session.Controller().UnregisterView(&view); }
    // Passes true; tests that ask whether a fetch is due at all call RefreshDataForView themselves
    // with false.
    bool Refresh() { return session.Controller().RefreshDataForView(&view, true); }
    // The names shown, sorted.
    QStringList Names() {
        // Rows are counted under the view's root index, so the names are those of the list the
        // view shows and not of the whole model. Sorting frees the tests from the proxy's order.
        QStringList names;
        for (int row = 0; row < proxy->rowCount(view.rootIndex()); ++row)
            names << proxy->index(row, 0, view.rootIndex()).data().toString();
        names.sort();
        return names;
    }

    Session& session;
    CMOXTreeView view{nullptr, false};
    CMOXCodeReviewListSortFilterProxyModel* proxy = nullptr;
};

}  // namespace

class CMOXCodeReviewListControllerTest : public QObject {
    Q_OBJECT

private slots:
    void viewsAndTheirProxies() {
        OfflineDoc offline;
        CMOXCodeReviewListController& controller = offline.Cache()->Part<CMOXCodeReviewListController>();
        // A plain QTreeView is not one of the view classes the controller takes: both calls must
        // leave it unregistered and without a model.
        QTreeView plain;
        controller.RegisterView(&plain);
        controller.RegisterViewForCodeReviewFiles(&plain);
        QVERIFY(!controller.IsViewRegistered(&plain));
        QVERIFY(!plain.model());
        CMOXTreeView reviews(nullptr, false), files(nullptr, false);
        CMOXListView comments;
        controller.RegisterView(&reviews);
        controller.RegisterViewForCodeReviewFiles(&files);
        controller.RegisterViewForCodeReviewComments(&comments);
        // A null view must be accepted without effect.
        controller.RegisterViewForCodeReviewComments(nullptr);
        auto* list = qobject_cast<CMOXCodeReviewListSortFilterProxyModel*>(reviews.model());
        // The second cast makes sure that a review list was not given the proxy meant for file
        // lists.
        QVERIFY(list && !qobject_cast<CMOXCodeReviewFileListSortFilterProxyModel*>(list));
        // The proxy gets the logged-in user when the view is registered; the test has not set it.
        QCOMPARE(list->m_userID, kAnn);
        auto* fileList = qobject_cast<CMOXCodeReviewFileListSortFilterProxyModel*>(files.model());
        QVERIFY(fileList);
        QCOMPARE(fileList->m_userID, kAnn);
        QVERIFY(qobject_cast<CMOXCodeReviewCommentSortFilterProxyModel*>(comments.model()));
        QVERIFY(controller.IsViewRegistered(&reviews) && controller.IsViewRegistered(&files) &&
                controller.IsViewRegistered(&comments));
        for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{&reviews, &files, &comments})
            controller.UnregisterView(view);
        QVERIFY(!controller.IsViewRegistered(&reviews));
        // A view destroyed while registered leaves the registry.
        auto* gone = new CMOXTreeView(nullptr, false);
        controller.RegisterView(gone);
        delete gone;
        QVERIFY(!controller.IsViewRegistered(gone));
    }

    // A list through "All reviews": every review; a review awaiting review
    // comes with its files, another review with files only shows the
    // expander. A review the next list leaves out stays when it fails the
    // filter.
    void listFetchedThroughTheFilter() {
        Session s;
        QVERIFY2(s.ok, s.server.error().c_str());
        // One review for each case: wip has a file but was not started, waiting has two files and
        // ann as reviewer, and done has no files and is set to approved.
        const uint32_t wip = s.Create("wip", {"a.txt"});
        const uint32_t waiting = s.Create("waiting", {"a.txt", "b.txt"}, {kAnn});
        const uint32_t done = s.Create("done", {});
        s.SetStatus(done, CMOXCodeReview::kApproved);
        ReviewList all(s, s.BuiltIn(6));
        QVERIFY(all.Refresh());
        QCOMPARE(all.Names(), QStringList({"done", "waiting", "wip"}));
        CMOXCodeReviewListModel& model = s.Model();
        // Both files are in the model straight after the list fetch, with no separate refresh of
        // this review.
        QCOMPARE(model.rowCount(model.FindModelIndexForCodeReview(kMain, waiting)), 2);
        const QModelIndex wipRow = model.FindModelIndexForCodeReview(kMain, wip);
        // No file rows yet, but hasChildren() is true, so a tree still offers to open the row and
        // the files can be fetched then.
        QCOMPARE(model.rowCount(wipRow), 0);
        QVERIFY(model.hasChildren(wipRow));
        QCOMPARE(Text(model.FindModelIndexForCodeReviewFile(kMain, waiting, s.Held(waiting)->FetchCodeReviewFileAtNonConst(1)->GetDBRecordID()),
                      kCodeReviewColReviewers),
                 QString("ann"));
        // "Unapproved reviews I am a reviewer for": only the one ann reviews.
        ReviewList mine(s, s.BuiltIn(2));
        // This second list goes into the same model as the first, so the checks below show what it
        // leaves of the reviews already there.
        QVERIFY(mine.Refresh());
        QCOMPARE(mine.Names(), QStringList({"waiting"}));
        // The approved review, not in that list, fails its filter and stays.
        QVERIFY(model.FindModelIndexForCodeReview(kMain, done).isValid());
        // wip has no reviewers, so it is not in the second list either and must not be taken out
        // because of that.
        QVERIFY(model.FindModelIndexForCodeReview(kMain, wip).isValid());
        // Refreshing again without a change runs no new fetch.
        QVERIFY(!all.session.Controller().RefreshDataForView(&all.view, false));
        // The mainline forced stale fetches again.
        s.Controller().ForceUpdateForMainline(kMain);
        // The same call with false returned false just above; now it has to report a fetch.
        QVERIFY(s.Controller().RefreshDataForView(&all.view, false));
    }

    void failedListEmptiesTheView() {
        // The fault has to spare the login, since ok must still be true; it shows when the list is
        // fetched.
        Session s({"--fault", "error-type=1799"});
        QVERIFY2(s.ok, s.server.error().c_str());
        // The model is filled by hand, because no fetch succeeds here to put anything in it.
        // Review 1 has status 2 and review 2 is approved, status 4.
        std::unique_ptr<CMOXCodeReviewList> held(Reviews({Review(1, "open", 2), Review(2, "approved", 4)}));
        s.Model().UpdateCodeReviewListForMainline(*Mainline(kMain), *held, nullptr);
        // Only reviews that pass the view's filter are dropped after the failure. Review 1 is
        // unapproved and goes; review 2 is approved, was not part of what this view asked for, and
        // stays.
        ReviewList unapproved(s, s.BuiltIn(3));
        const QStringList boxes = tmoxqtest::MessagesDuring([&]() { unapproved.Refresh(); });
        QCOMPARE(boxes.size(), 1);
        // Only the fixed start is compared; the rest of the text comes from the error itself.
        QVERIFY2(boxes.at(0).startsWith("Error getting code review list: "), qPrintable(boxes.at(0)));
        QVERIFY(!s.Model().FindModelIndexForCodeReview(kMain, 1).isValid());
        QVERIFY(s.Model().FindModelIndexForCodeReview(kMain, 2).isValid());
    }

    // A change on the server reaches the model through one review's refresh;
    // the rows of what did not change keep their indexes.
    void oneReviewRefreshedAfterAChange() {
        Session s;
        QVERIFY2(s.ok, s.server.error().c_str());
        const uint32_t id = s.Create("r", {"a.txt"}, {kAnn});
        ReviewList all(s, s.BuiltIn(6));
        QVERIFY(all.Refresh());
        CMOXCodeReviewListModel& model = s.Model();
        // Create returns just the review's id, so the file's id is asked from the server.
        const uint32_t fileID = s.Held(id)->FetchCodeReviewFileAtNonConst(1)->GetDBRecordID();
        // A persistent index follows its row when others are added and turns invalid when the row
        // is removed. These two therefore show whether the refresh updates rows in place or throws
        // them away and builds new ones.
        QPersistentModelIndex review(model.FindModelIndexForCodeReview(kMain, id));
        QPersistentModelIndex file(model.FindModelIndexForCodeReviewFile(kMain, id, fileID));
        QVERIFY(file.isValid());
        QCOMPARE(model.rowCount(file), 0);
        // Two changes of different kinds, a comment and a second file, made on the server behind
        // the model's back. The one refresh below has to bring in both.
        QVERIFY(s.AddComment(fileID, "why?"));
        QVERIFY(s.Comms().AddFileToCodeReview(kMain, id, 0, 0xFFFFFFFFu, kMain, "b.txt", Ids({1})) == 0);
        QVERIFY(s.Controller().RefreshDataForCodeReview(CZQString(kMain), id, nullptr));
        QVERIFY(review.isValid() && file.isValid());
        // The file had 0 rows before and now has 1, the comment. The review goes from 1 file to 2,
        // and the count of unaddressed comments follows.
        QCOMPARE(model.rowCount(file), 1);
        QCOMPARE(model.rowCount(review), 2);
        QCOMPARE(file.sibling(file.row(), kCodeReviewColUnaddressed).data().toUInt(), 1u);
        // The branch form; a review not in the model yet is added.
        const uint32_t fresh = s.Create("fresh", {});
        QVERIFY(s.Controller().RefreshDataForCodeReview(*Mainline(kMain), fresh, &all.view));
        QVERIFY(model.FindModelIndexForCodeReview(kMain, fresh).isValid());
        // The new review shows in the view without a new list fetch, because the refresh put it
        // into the model the view is built on.
        QCOMPARE(all.Names(), QStringList({"fresh", "r"}));
        // Unknown reviews and mainlines.
        QVERIFY(!s.Controller().RefreshDataForCodeReview(CZQString(kMain), 999, nullptr));
        QVERIFY(!s.Controller().RefreshDataForCodeReview(CZQString("Nowhere"), id, nullptr));
        // The check-in dialog's refresh after its check-in joined a review.
        QVERIFY(s.Controller().RefreshDataForCodeReview(CZQString(kMain), id, static_cast<QWidget*>(nullptr)));
        // Cleared mainline, then logout empties everything.
        s.Controller().ClearCodeReviewListForMainline(kMain);
        // Clearing removes the rows themselves, so the persistent index that lasted through the
        // refresh is now invalid.
        QVERIFY(!review.isValid());
        QVERIFY(s.Controller().RefreshDataForCodeReview(CZQString(kMain), id, nullptr));
        // A refresh after clearing builds the mainline's row again, and it is the single top-level
        // row. Logout must then take the model down to 0.
        QCOMPARE(model.rowCount(), 1);
        s.doc.ClientCache()->LogoutAndClearCache();
        QCOMPARE(model.rowCount(), 0);
        // Logout empties the data but leaves the views registered, so they can be filled again
        // after the next login.
        QVERIFY(s.Controller().IsViewRegistered(&all.view));
    }

    // A review's file list fetches that review; its root is the review.
    void fileListFetchesItsReview() {
        Session s;
        QVERIFY2(s.ok, s.server.error().c_str());
        const uint32_t id = s.Create("r", {"a.txt", "b.txt"}, {kAnn});
        CMOXTreeView view(nullptr, false);
        s.Controller().RegisterViewForCodeReviewFiles(&view);
        auto* proxy = qobject_cast<CMOXCodeReviewFileListSortFilterProxyModel*>(view.model());
        proxy->m_mainlineName = kMain;
        proxy->m_reviewID = id;
        // Passing false is enough here: the review was created on the server and is not in the
        // model yet, so a fetch is due.
        QVERIFY(s.Controller().RefreshDataForView(&view, false));
        // The view's root, mapped back to the model, has to be the review's own row. Its children
        // are the files, which gives the 2 rows checked next.
        QCOMPARE(QPersistentModelIndex(proxy->mapToSource(view.rootIndex())),
                 QPersistentModelIndex(s.Model().FindModelIndexForCodeReview(kMain, id)));
        QCOMPARE(proxy->rowCount(view.rootIndex()), 2);
        // An unknown mainline fetches nothing.
        proxy->m_mainlineName = "Nowhere";
        QVERIFY(!s.Controller().UpdateDataForView(&view).isValid());
        s.Controller().UnregisterView(&view);
    }

    // "Find results": the view's own list, and its review refreshes go there.
    void findResultsList() {
        Session s;
        QVERIFY2(s.ok, s.server.error().c_str());
        const uint32_t one = s.Create("one", {});
        s.Create("two", {});
        // Record id 0 marks the filter as one for results and gives the view a list of its own. It
        // is declared before found because the proxy keeps its address.
        CMOXNamedFilter results;
        results.SetDBRecordID(0);
        ReviewList found(s, &results);
        // Before the first refresh there is no list for this proxy, and so no root to show.
        QVERIFY(!found.proxy->GetSourceRootIndex().isValid());
        QVERIFY(found.Refresh());
        QCOMPARE(found.Names(), QStringList({"one", "two"}));
        // The list hangs under a root of its own that is found by its proxy. The mainline's root
        // is not created, so results do not mix with the normal list.
        QVERIFY(s.Model().FindCustomProxyRootModelItem(found.proxy));
        QVERIFY(!s.Model().GetRootIndexForMainline(kMain).isValid());
        s.SetStatus(one, CMOXCodeReview::kNeedsAttention);
        // The view passed here is what sends the refreshed review to that view's list.
        QVERIFY(s.Controller().RefreshDataForCodeReview(CZQString(kMain), one, &found.view));
        const QModelIndex custom = s.Model().GetRootIndexForProxyModel(found.proxy, kMain);
        // The row is looked up by name, as its position is not fixed. seen stays false both when
        // "one" is missing and when its status is still the old one.
        bool seen = false;
        for (int row = 0; row < s.Model().rowCount(custom); ++row) {
            const QModelIndex index = s.Model().index(row, 0, custom);
            if (index.data().toString() == "one") seen = Text(index, kCodeReviewColStatus) == "Needs attention";
        }
        QVERIFY(seen);
        // Removes this view's list from the model but not its registration, unlike UnregisterView.
        s.Controller().ClearModelDataForCustomView(&found.view);
        QVERIFY(!s.Model().FindCustomProxyRootModelItem(found.proxy));
        QVERIFY(s.Controller().IsViewRegistered(&found.view));
    }

    void branchFileComments() {
        Session s;
        QVERIFY2(s.ok, s.server.error().c_str());
        const uint32_t id = s.Create("r", {"a.txt"});
        const uint32_t fileID = s.Held(id)->FetchCodeReviewFileAtNonConst(1)->GetDBRecordID();
        // Branch 0 is given on purpose; the other tests leave the comment without a branch,
        // 0xFFFFFFFF.
        QVERIFY(s.AddComment(fileID, "first", 0));
        CMOXListView view;
        s.Controller().RegisterViewForCodeReviewComments(&view);
        auto* proxy = qobject_cast<CMOXCodeReviewCommentSortFilterProxyModel*>(view.model());
        // Branch, path and file name take the place of the mainline, review and file ids: the list
        // is asked for by the file's place, across whatever reviews hold comments on it.
        proxy->m_branchName = kMain;
        proxy->m_repositoryPath = kMain;
        proxy->m_fileName = "a.txt";
        QVERIFY(s.Controller().RefreshDataForView(&view, true));
        const QModelIndex root = proxy->GetSourceRootIndex();
        QCOMPARE(s.Model().rowCount(root), 1);
        auto* comment = dynamic_cast<CMOXCodeReviewCommentModelItem*>(s.Model().GetItemForIndex(s.Model().index(0, 0, root)));
        QVERIFY(comment);
        // The 1 is the version AddComment gave the comment, and Main is the branch it was made on.
        QCOMPARE(comment->GetCachedContext(), QString("Version 1 (Main)"));
        // Only the author part is compared: the first 6 characters are "ann - ".
        QCOMPARE(comment->GetCachedHeader().left(6), QString("ann - "));
        // The file's last comment gone: the list empties.
        QVERIFY(s.Comms().DeleteCodeReviewComment(kMain, fileID, comment->GetCodeReviewComment()->GetDBRecordID()) == 0);
        // An empty answer has to clear the old row and still count as a successful refresh.
        QVERIFY(s.Controller().RefreshDataForView(&view, true));
        QCOMPARE(s.Model().rowCount(proxy->GetSourceRootIndex()), 0);
        s.Controller().UnregisterView(&view);
        // This list belongs to the proxy, so unregistering the view takes its root out of the
        // model as well.
        QVERIFY(!s.Model().FindCustomProxyRootModelItem(proxy));
    }

    // Three comments marked with a parent: the second fails (gone on the
    // server), one box, the third is not sent. Without a parent all are tried.
    void commentsMarkedAddressed_data() {
        // The held column lists what is left on the server as text:addressed, joined by commas.
        // "second" appears in neither row because the test deletes it. "first:1,third:0" means
        // that third was never sent.
        QTest::addColumn<bool>("withParent");
        QTest::addColumn<QString>("held");
        QTest::newRow("parent: stops at the failure") << true << "first:1,third:0";
        QTest::newRow("no parent: goes on") << false << "first:1,third:1";
    }
    void commentsMarkedAddressed() {
        QFETCH(bool, withParent);
        QFETCH(QString, held);
        Session s;
        QVERIFY2(s.ok, s.server.error().c_str());
        const uint32_t id = s.Create("r", {"a.txt"}, {kAnn});
        const uint32_t fileID = s.Held(id)->FetchCodeReviewFileAtNonConst(1)->GetDBRecordID();
        QVERIFY(s.AddComment(fileID, "first") && s.AddComment(fileID, "second") && s.AddComment(fileID, "third"));
        // The model has to hold all three comments before one is deleted, so that their indexes
        // can be handed to the controller.
        QVERIFY(s.Controller().RefreshDataForCodeReview(CZQString(kMain), id, nullptr));
        CMOXCodeReviewListModel& model = s.Model();
        const QModelIndex file = model.FindModelIndexForCodeReviewFile(kMain, id, fileID);
        QModelIndexList comments;
        uint32_t secondID = 0;
        // The indexes are collected by text, in the order first, second, third, whatever order the
        // model's rows have. The comment that fails has to sit between the two others for the stop
        // to show.
        for (const char* text : {"first", "second", "third"})
            for (int row = 0; row < model.rowCount(file); ++row) {
                const QModelIndex index = model.index(row, 0, file);
                // The role gives the record as a bare void pointer, so the cast is right only for
                // comment rows. The rows under a file are comments.
                auto* record = static_cast<CMOXCodeReviewComment*>(index.data(kCodeReviewCommentRecordRole).value<void*>());
                if (record->m_text == text) {
                    comments << index;
                    if (QString(text) == "second") secondID = record->GetDBRecordID();
                }
            }
        QCOMPARE(comments.size(), 3);
        // Only a comment's row can count as an unaddressed comment; the file and review above it
        // give false even though they contain some.
        QVERIFY(s.Controller().IsUnaddressedComment(comments.at(0)));
        QVERIFY(!s.Controller().IsUnaddressedComment(file));
        QVERIFY(!s.Controller().IsUnaddressedComment(model.FindModelIndexForCodeReview(kMain, id)));
        // Deleted on the server with no refresh after it, so the model still lists it and marking
        // it has to fail.
        QVERIFY(s.Comms().DeleteCodeReviewComment(kMain, fileID, secondID) == 0);
        QWidget parent;
        const QStringList boxes = tmoxqtest::MessagesDuring([&]() {
            // The file's own index is added to the end of the list. It is no comment and must be
            // passed over without an error or a box of its own.
            s.Controller().MarkAllCommentsAddressed(kMain, fileID, comments << file, withParent ? &parent : nullptr);
        });
        // Without a parent the same failure happens but shows no box, and the loop goes on to the
        // third comment.
        QCOMPARE(boxes.size(), withParent ? 1 : 0);
        if (withParent)
            QVERIFY2(boxes.at(0).startsWith("Error marking review comment as addressed: "), qPrintable(boxes.at(0)));
        // The first comment's row has changed in the model with no refresh by the test, so the
        // controller updates it when the server accepts the mark.
        QVERIFY(!s.Controller().IsUnaddressedComment(comments.at(0)));
        QStringList states;
        // Fetched anew, so the states below are the server's and not the model's. The list below
        // is part of files, which has to live until the loop ends.
        std::unique_ptr<CMOXCodeReviewFileList> files = s.Held(id);
        const CMOXCodeReviewCommentList& onServer = files->FetchCodeReviewFileAtNonConst(1)->m_comments;
        for (uint32_t i = 1; i <= onServer.GetCount(); ++i) {
            const CMOXCodeReviewComment* c = onServer.FetchCodeReviewCommentAtNonConst(i);
            states << QString(c->m_text.GetSafeStringPtr()) + ":" + QString::number(c->m_addressed);
            // Marking must record who did it as well as the flag: ann, the user logged in.
            if (c->m_addressed) QCOMPARE(c->m_addressedBy, kAnn);
        }
        QCOMPARE(states.join(","), held);
    }
};

TMOX_QTEST_CLASS(CMOXCodeReviewListControllerTest)

#include "CMOXCodeReviewControllers_test.moc"
