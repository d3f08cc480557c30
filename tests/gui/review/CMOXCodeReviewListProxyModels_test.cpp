// The code review proxies: sorting a review list through its view's header
// with the name as tie-break, the search text, which rows accept drops and
// which drops are taken, the file list's root, "File" header, "Completed"
// box and grey approved files, a "Find results" list before its fetch, and
// the comment behind a comment row.
#include "gui/review/CMOXCodeReviewListProxyModels.h"

#include <QColor>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "gui/framework/widgets/CMOXListView.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/review/CMOXCodeReviewListModel.h"
#include "records/CMOXNamedFilter.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/CodeReviewRecords.h"

using namespace crtest;

namespace {

// Joins a model, a tree view and the review list proxy, with Ann as the current user and "Main" as
// the mainline. Members are built in declaration order, so the model gets its cache from an
// offline document that already exists. They are destroyed in reverse, so the view goes while the
// model is still alive. The rights are handed to the offline document.
struct ListView {
    explicit ListView(std::initializer_list<uint32_t> rights = {}) : offline(rights), model(offline.Cache()) {
        proxy = new CMOXCodeReviewListSortFilterProxyModel(&view, &model);
        proxy->m_userID = kAnn;
        proxy->m_mainlineName = "Main";
        view.setModel(proxy);
    }
    // Stores the reviews as the list of "Main", then points the view at that list's root. The
    // order matters: the root is looked up in the model, so the update has to come first. The list
    // object itself is freed on return.
    void Load(std::initializer_list<CMOXCodeReview*> reviews) {
        std::unique_ptr<CMOXCodeReviewList> list(Reviews(reviews));
        model.UpdateCodeReviewListForMainline(*Mainline("Main"), *list, nullptr);
        view.setRootIndex(proxy->mapFromSource(proxy->GetSourceRootIndex()));
    }
    // The shown names, top to bottom.
    QStringList Names() {
        QStringList names;
        // Counts under the view's root rather than the top level, so the result shows both what
        // the proxy filtered out and how it sorted. Load() must have set that root.
        for (int row = 0; row < proxy->rowCount(view.rootIndex()); ++row)
            names << proxy->index(row, 0, view.rootIndex()).data().toString();
        return names;
    }
    // The lookup gives a source index, while the proxy's flags() and dropMimeData() expect one of
    // its own, hence the mapping.
    QModelIndex Row(uint32_t id) { return proxy->mapFromSource(model.FindModelIndexForCodeReview("Main", id)); }

    OfflineDoc offline;
    CMOXCodeReviewListModel model;
    CMOXTreeView view{nullptr, true};
    CMOXCodeReviewListSortFilterProxyModel* proxy = nullptr;
};

// Builds drag data whose format is what the tests vary; the payload is the same each time. When
// called inside an expression, the object lives until the end of that statement, so a pointer from
// get() must not be kept longer.
std::unique_ptr<QMimeData> Drag(const char* format) {
    std::unique_ptr<QMimeData> data(new QMimeData());
    data->setData(format, QByteArray("files"));
    return data;
}

}  // namespace

// Each test builds its own document, model and view, so none depends on what another left behind.
// Qt Test calls dropFlags() once for each row that dropFlags_data() adds.
class CMOXCodeReviewListProxyModelsTest : public QObject {
    Q_OBJECT

private slots:
    void sortByHeaderWithNameAsTieBreak() {
        ListView v;
        // The reviews are given as ID, name and status, in neither ID nor name order, so a sort
        // that did nothing would show.
        v.Load({Review(3, "gamma", 2), Review(1, "Beta", 4), Review(2, "alpha", 2), Review(4, "delta", 1)});
        v.view.Sort(kCodeReviewColID, Qt::AscendingOrder, -1, Qt::AscendingOrder);
        QCOMPARE(v.Names().join(","), QString("Beta,alpha,gamma,delta"));
        v.view.Sort(kCodeReviewColID, Qt::DescendingOrder, -1, Qt::AscendingOrder);
        QCOMPARE(v.Names().join(","), QString("delta,gamma,alpha,Beta"));
        // Equal statuses fall back to the name.
        v.view.Sort(kCodeReviewColStatus, Qt::AscendingOrder, -1, Qt::AscendingOrder);
        // Status 4 (Beta) comes first and status 1 (delta) last, so ascending here is not the
        // numeric order of the codes. The two reviews with status 2 test the tie: gamma was loaded
        // first and also stood before alpha in the previous sort, yet alpha now leads.
        QCOMPARE(v.Names().join(","), QString("Beta,alpha,gamma,delta"));
    }

    void searchTextWrapped() {
        ListView v;
        v.Load({Review(1, "Parser fix", 2), Review(2, "Lexer", 2, {kCarl}), Review(3, "UI", 4)});
        v.view.Sort(kCodeReviewColID, Qt::AscendingOrder, -1, Qt::AscendingOrder);
        // The text is wrapped in asterisks to match anywhere in a cell, and case is ignored: "ARS"
        // finds the middle of "Parser".
        v.proxy->SetCodeReviewSearch("ARS");
        QCOMPARE(QString(v.proxy->m_searchText.GetSafeStringPtr()), QString("*ARS*"));
        QCOMPARE(v.Names().join(","), QString("Parser fix"));
        // No review name contains this text. Lexer is found through its author, so the search
        // covers more than the name column.
        v.proxy->SetCodeReviewSearch("carl");
        QCOMPARE(v.Names().join(","), QString("Lexer"));
        // Matches the shown text of status 4, which UI alone has here.
        v.proxy->SetCodeReviewSearch("approved");
        QCOMPARE(v.Names().join(","), QString("UI"));
        // An empty search drops the expression altogether instead of leaving a pattern of bare
        // asterisks, and the rows come back in the ID order set earlier.
        v.proxy->SetCodeReviewSearch(CZQString());
        QVERIFY(!v.proxy->m_searchExpression);
        QVERIFY(v.proxy->m_searchText.IsEmpty());
        QCOMPARE(v.Names().join(","), QString("Parser fix,Lexer,UI"));
        // The filter still applies without a search.
        CMOXNamedFilter approved;
        approved.SetDBRecordID(4);
        auto* rule = new CMOXRecordIDListRule(4);
        rule->m_category = CMOXRule::kCategoryCodeReview;
        // The 4 is matched against the status, not the review ID: the reviews have IDs 1 to 3, and
        // the one that passes is UI, with ID 3 and status 4.
        rule->m_ids.AddUInt32(4);
        approved.Rules().AddRule(rule);
        v.proxy->m_namedFilter = &approved;
        // The filter is set by writing a field, which does not make the proxy filter again, so the
        // mappings must be dropped by hand. SetCodeReviewSearch() needed no such call.
        v.proxy->InvalidateModelMappings();
        QCOMPARE(v.Names().join(","), QString("UI"));
    }

    void dropFlags_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("author");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("droppable");
        // In these rows a drop is possible when the status is not 4 and the user is either the
        // author or holds the right. The right does not override approval, as the last row shows.
        QTest::newRow("author, open") << 2 << true << false << true;
        QTest::newRow("author, approved") << 4 << true << false << false;
        QTest::newRow("other's review") << 2 << false << false << false;
        QTest::newRow("other's review with the right") << 1 << false << true << true;
        QTest::newRow("approved with the right") << 4 << false << true << false;
    }
    void dropFlags() {
        QFETCH(int, status);
        QFETCH(bool, author);
        QFETCH(bool, right);
        QFETCH(bool, droppable);
        // The right under test is number 93; without it the document gets an empty set of rights.
        ListView v(right ? std::initializer_list<uint32_t>{93} : std::initializer_list<uint32_t>{});
        // Ann is the proxy's user, so naming Carl as author makes this someone else's review.
        v.Load({Review(1, "R", status, {author ? kAnn : kCarl})});
        QCOMPARE(bool(v.proxy->flags(v.Row(1)) & Qt::ItemIsDropEnabled), droppable);
        // The root stands for the whole list, not a review, so it refuses drops whatever the
        // rights.
        QVERIFY(!(v.proxy->flags(v.view.rootIndex()) & Qt::ItemIsDropEnabled));
    }

    void drops() {
        ListView v;
        v.Load({Review(1, "R", 2, {kAnn})});
        // The comparison includes the order of the formats, not just their presence.
        QCOMPARE(v.proxy->mimeTypes(), QStringList({kCodeReviewDropMimeFileList, kCodeReviewDropMimeAnalyzeRiskFileList}));
        QCOMPARE(v.proxy->supportedDropActions(), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
        QList<QModelIndex> dropped;
        // Records the target of each announced drop. The model does not change during this test,
        // so the plain indexes stay valid.
        QObject::connect(v.proxy, &CVRQAbstractSortFilterProxyModel::signalDroppedData,
                         [&](const QMimeData*, const QModelIndex& onto) { dropped << onto; });
        const QModelIndex row = v.Row(1);
        QVERIFY(!v.proxy->dropMimeData(Drag("text/plain").get(), Qt::CopyAction, -1, -1, row));
        // A link is refused even with a known format, although supportedDropActions() lists it.
        QVERIFY(!v.proxy->dropMimeData(Drag(kCodeReviewDropMimeFileList).get(), Qt::LinkAction, -1, -1, row));
        // An ignored drop reports success but announces nothing, which is why the count below is
        // still 0 after three calls.
        QVERIFY(v.proxy->dropMimeData(Drag(kCodeReviewDropMimeFileList).get(), Qt::IgnoreAction, -1, -1, row));
        QCOMPARE(dropped.count(), 0);
        QVERIFY(v.proxy->dropMimeData(Drag(kCodeReviewDropMimeAnalyzeRiskFileList).get(), Qt::CopyAction, -1, -1, row));
        QCOMPARE(dropped.count(), 1);
        // The signal carries the source index, although the drop was made on a proxy index;
        // receivers must not map it again.
        QCOMPARE(dropped.at(0), v.model.FindModelIndexForCodeReview("Main", 1));
        QVERIFY(v.proxy->dropMimeData(Drag(kCodeReviewDropMimeFileList).get(), Qt::MoveAction, -1, -1, row));
        QCOMPARE(dropped.count(), 2);
    }

    void findResultsBeforeFetch() {
        ListView v;
        v.Load({Review(1, "R", 2)});
        QVERIFY(v.proxy->GetSourceRootIndex().isValid());
        CMOXNamedFilter results;
        // A filter with record ID 0 makes the proxy look for a list stored for itself. Until one
        // arrives the root is invalid, even though "Main" already has a list in the model.
        results.SetDBRecordID(0);
        v.proxy->m_namedFilter = &results;
        QVERIFY(!v.proxy->GetSourceRootIndex().isValid());
        std::unique_ptr<CMOXCodeReviewList> found(Reviews({Review(2, "found", 2)}));
        // The proxy is the key under which the model keeps this list. The root then leads to
        // "found" and not to "R" from the mainline's own list.
        v.model.UpdateCustomCodeReviewListForProxyModel(v.proxy, *Mainline("Main"), *found);
        const QModelIndex root = v.proxy->GetSourceRootIndex();
        QCOMPARE(v.model.rowCount(root), 1);
        QCOMPARE(v.model.index(0, 0, root).data().toString(), QString("found"));
        // The private list goes with the proxy.
        delete v.proxy;
        // Clears the pointer so that the helper does not keep the address of a deleted proxy.
        v.proxy = nullptr;
        QCOMPARE(v.model.rowCount(), 1);
    }

    void fileList() {
        OfflineDoc offline;
        CMOXCodeReviewListModel model(offline.Cache());
        // Carl is the author and Ann a reviewer. Each file lists its reviewers with a flag for
        // completed: Ann still has open.c to do, has finished done.c, and has no entry in
        // theirs.c.
        std::unique_ptr<CMOXCodeReview> review(Review(1, "R", 2, {kCarl}, {kAnn}));
        std::unique_ptr<CMOXCodeReviewFileList> list(Files({File(1, "Main", "open.c", 2, {{kAnn, false}}),
                                                            File(2, "Main", "done.c", 4, {{kAnn, true}}),
                                                            File(3, "Main", "theirs.c", 2, {{kCarl, false}})}));
        model.UpdateCodeReview(*Mainline("Main"), *review, *list);
        CMOXTreeView view(nullptr, false);
        auto* proxy = new CMOXCodeReviewFileListSortFilterProxyModel(&view, &model);
        view.setModel(proxy);
        proxy->m_userID = kAnn;
        proxy->m_mainlineName = "Main";
        QVERIFY(!proxy->GetSourceRootIndex().isValid());
        // No review: no rows at all.
        QCOMPARE(proxy->rowCount(), 0);
        proxy->m_reviewID = 1;
        // The rows were already asked for while no review was set, so that earlier result has to
        // be dropped before the new ID takes effect.
        proxy->InvalidateModelMappings();
        const QModelIndex root = proxy->mapFromSource(proxy->GetSourceRootIndex());
        QVERIFY(root.isValid());
        QCOMPARE(proxy->rowCount(root), 3);
        QCOMPARE(proxy->headerData(0, Qt::Horizontal).toString(), QString("File"));
        QCOMPARE(proxy->headerData(1, Qt::Horizontal).toString(), QString("Versions"));
        QVERIFY(proxy->mimeTypes().isEmpty());
        auto cell = [&](uint32_t id, int column) {
            // Looks the file up afresh on each call, so it can still be used after the model is
            // updated below. The column is changed on the source side, before mapping.
            const QModelIndex source = model.FindModelIndexForCodeReviewFile("Main", 1, id);
            return proxy->mapFromSource(source.sibling(source.row(), column));
        };
        QVERIFY(proxy->flags(cell(1, kCodeReviewColCompleted)) & Qt::ItemIsUserCheckable);
        QVERIFY(!(proxy->flags(cell(1, 0)) & Qt::ItemIsUserCheckable));
        // Approved files grey only when asked.
        QVERIFY(!cell(2, 0).data(Qt::ForegroundRole).isValid());
        // Takes effect without invalidating the mappings, since the colour is worked out when
        // data() is called. File 2 has status 4 and turns grey; file 1 has status 2 and keeps its
        // default.
        proxy->m_greyApproved = true;
        QCOMPARE(cell(2, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
        QVERIFY(!cell(1, 0).data(Qt::ForegroundRole).isValid());
        // The box asks; it changes nothing itself.
        QSignalSpy mark(proxy, &CMOXCodeReviewFileListSortFilterProxyModel::signalMarkAsComplete);
        QSignalSpy unmark(proxy, &CMOXCodeReviewFileListSortFilterProxyModel::signalUnmarkAsComplete);
        QVERIFY(proxy->setData(cell(1, kCodeReviewColCompleted), int(Qt::Checked), Qt::CheckStateRole));
        QCOMPARE(mark.count(), 1);
        // The arguments are mainline, review ID and file ID, in that order.
        QCOMPARE(mark.at(0).at(0).toString(), QString("Main"));
        QCOMPARE(mark.at(0).at(1).value<RecordID>(), 1u);
        QCOMPARE(mark.at(0).at(2).value<RecordID>(), 1u);
        // A true result from setData() means the request was sent. The box stays unchecked until
        // the model receives updated records.
        QCOMPARE(cell(1, kCodeReviewColCompleted).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // Reopening a completed file while another is still to complete.
        QVERIFY(proxy->setData(cell(2, kCodeReviewColCompleted), int(Qt::Unchecked), Qt::CheckStateRole));
        QCOMPARE(unmark.count(), 1);
        QCOMPARE(unmark.at(0).at(2).value<RecordID>(), 2u);
        // No entry for the user: nothing.
        QVERIFY(!proxy->setData(cell(3, kCodeReviewColCompleted), int(Qt::Checked), Qt::CheckStateRole));
        // Every file completed: the box of a completed one does nothing.
        std::unique_ptr<CMOXCodeReview> again(Review(1, "R", 2, {kCarl}, {kAnn}));
        std::unique_ptr<CMOXCodeReviewFileList> done(Files({File(1, "Main", "open.c", 2, {{kAnn, true}}),
                                                            File(2, "Main", "done.c", 4, {{kAnn, true}})}));
        // The new list has no theirs.c, so both remaining files are completed for Ann.
        model.UpdateCodeReview(*Mainline("Main"), *again, *done);
        proxy->InvalidateModelMappings();
        QVERIFY(!proxy->setData(cell(2, kCodeReviewColCompleted), int(Qt::Unchecked), Qt::CheckStateRole));
        // The spies add up over the whole test, so a count of 1 means nothing was sent since the
        // earlier requests.
        QCOMPARE(unmark.count(), 1);
        QCOMPARE(mark.count(), 1);
    }

    void commentRecords() {
        OfflineDoc offline;
        CMOXCodeReviewListModel model(offline.Cache());
        std::unique_ptr<CMOXCodeReview> review(Review(1, "R", 2));
        std::unique_ptr<CMOXCodeReviewFileList> list(
            Files({File(5, "Main", "a.c", 2, {}, {Comment(7, kCarl, false, 9), Comment(8, kCarl, true, 2)})}));
        model.UpdateCodeReview(*Mainline("Main"), *review, *list);
        CMOXListView view;
        auto* proxy = new CMOXCodeReviewCommentSortFilterProxyModel(&view, &model);
        view.setModel(proxy);
        proxy->m_mainlineName = "Main";
        proxy->m_reviewID = 1;
        proxy->m_fileID = 5;
        const QModelIndex source = proxy->GetSourceRootIndex();
        QCOMPARE(QPersistentModelIndex(source), QPersistentModelIndex(model.GetRootIndexForComments("Main", 1, 5)));
        proxy->sort(0);
        // Addressed comments are hidden by default, which leaves comment 7.
        QCOMPARE(proxy->rowCount(proxy->mapFromSource(source)), 1);
        proxy->m_showAddressed = true;
        proxy->InvalidateModelMappings();
        // The proxy root is mapped again because invalidating discards the old mappings. The
        // source index can be reused, as the model has not changed.
        const QModelIndex root = proxy->mapFromSource(source);
        QCOMPARE(proxy->rowCount(root), 2);
        // By start line: line 2 first.
        CMOXCodeReviewComment* first = proxy->GetCodeReviewCommentForIndex(proxy->index(0, 0, root));
        QVERIFY(first);
        QCOMPARE(first->GetDBRecordID(), 8u);
        // Source indexes are accepted as well as proxy ones. Comment 7 sits at source row 1
        // although it was listed first, so rows must not be assumed to follow the order of the
        // input.
        QCOMPARE(proxy->GetCodeReviewCommentForIndex(model.index(1, 0, source))->GetDBRecordID(), 7u);
        QVERIFY(!proxy->GetCodeReviewCommentForIndex(QModelIndex()));
        // The root is the parent of the comments, not a comment, so it yields null just as an
        // invalid index does.
        QVERIFY(!proxy->GetCodeReviewCommentForIndex(root));
        CMOXCodeReviewListModel other(nullptr);
        QVERIFY(!proxy->GetCodeReviewCommentForIndex(other.index(0, 0)));
        QVERIFY(!proxy->IsBranchFileMode());
    }
};

TMOX_QTEST_CLASS(CMOXCodeReviewListProxyModelsTest)

#include "CMOXCodeReviewListProxyModels_test.moc"
