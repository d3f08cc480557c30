// The code review history model and its controller: event rows and their
// texts, merges that only add new events, the order of each column, the
// proxy showing one review, and through the devserver the history fetched
// once, fetched again when forced, a failed and a cut-short reply.
#include "gui/review/CMOXCodeReviewHistoryModel.h"

#include <QAbstractItemModelTester>
#include <QTreeView>
#include <algorithm>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "records/CMOXCodeReviewEvent.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/CodeReviewListSession.h"
#include "support/qt/CodeReviewRecords.h"

using namespace crtest;

namespace {

// The notes column ends a cut text with a space and these UTF-8 bytes, so the expected text has to
// be built through QString::fromUtf8 to match.
const char kEllipsis[] = "\xE2\x80\xA6\xE2\x80\x8F";

// Days of January 2026 (0: unset) for the event time and the due date.
CMOXCodeReviewEvent* Event(uint32_t id, int32_t kind, const char* user, const char* notes = "", int when = 0,
                           int due = 0) {
    // Returns a raw pointer that nothing frees here; the tests pass it straight to Events, which
    // adds it to a list. With when = 4 and due = 9 the event is stamped 2026-01-04 10:00:00 and
    // due 2026-01-09 at midnight.
    auto* event = new CMOXCodeReviewEvent();
    event->SetDBRecordID(id);
    event->m_kind = kind;
    event->m_user = user;
    event->m_notes = notes;
    if (when) event->m_timestamp.SetDateTime(2026, 1, when, 10, 0, 0);
    if (due) event->m_dueDate.SetDateTime(2026, 1, due, 0, 0, 0);
    return event;
}

std::unique_ptr<CMOXCodeReviewEventList> Events(std::initializer_list<CMOXCodeReviewEvent*> events) {
    auto list = std::make_unique<CMOXCodeReviewEventList>();
    // A null entry is passed on as it is and the list does not count it: two events with a null
    // between them give a count of 2.
    for (CMOXCodeReviewEvent* event : events) list->AddCodeReviewEvent(event);
    return list;
}

// The container's event ids, sorted.
QList<uint32_t> EventIds(const CMOXCodeReviewEventContainerModelItem* container) {
    QList<uint32_t> ids;
    // The container is tested before its child count is read, so a null container gives an empty
    // list. The cast relies on each child of a container being an event item.
    for (int row = 0; container && row < container->ChildCount(); ++row)
        ids << static_cast<const CMOXCodeReviewEventModelItem*>(container->ChildItem(row))
                   ->GetEvent()
                   ->GetDBRecordID();
    // Sorted so that a test compares which events are present, without depending on the order the
    // merge left them in.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Linear search by record id. Unlike EventIds it needs a non-null container, and its callers use
// the result unchecked, so they must ask for an id the container holds.
const CMOXCodeReviewEventModelItem* ItemOf(const CMOXCodeReviewEventContainerModelItem* container, uint32_t id) {
    for (int row = 0; row < container->ChildCount(); ++row) {
        auto* item = static_cast<const CMOXCodeReviewEventModelItem*>(container->ChildItem(row));
        if (item->GetEvent()->GetDBRecordID() == id) return item;
    }
    return nullptr;
}

// A history view registered with the connection's controller.
struct HistoryView {
    explicit HistoryView(CMOXCodeReviewHistoryController& c) : controller(c) {
        // Registering is what gives the view its proxy model, so the proxy can only be read
        // afterwards. The cast gives null if the view's model is of another type.
        controller.RegisterView(&view);
        proxy = qobject_cast<CMOXCodeReviewHistorySortFilterProxyModel*>(view.model());
    }
    // Runs before the members are destroyed, so the controller lets go of the view while it still
    // exists. The controller must therefore outlive this object.
    ~HistoryView() { controller.UnregisterView(&view); }
    // Points the proxy at a review and returns whether the controller fetched. Mainline and id are
    // set before the refresh because the controller is handed only the view and has to learn the
    // review from its proxy.
    bool Show(const char* mainline, uint32_t review, bool force = false) {
        proxy->m_mainlineName = mainline;
        proxy->m_reviewID = review;
        const bool fetched = controller.RefreshDataForView(&view, force);
        // Without a fetch the proxy's review may still have changed, so its mappings are rebuilt
        // here for the view to show the new one.
        if (!fetched) proxy->InvalidateModelMappings();
        return fetched;
    }
    QStringList Actions() {
        QStringList texts;
        // Rows are counted under the view's root index, which stands for the review, so these are
        // the events on show and not the review containers.
        for (int row = 0; row < proxy->rowCount(view.rootIndex()); ++row)
            texts << proxy->index(row, CMOXCodeReviewHistoryModel::kColAction, view.rootIndex()).data().toString();
        return texts;
    }

    CMOXCodeReviewHistoryController& controller;
    CMOXTreeView view{nullptr, false};
    CMOXCodeReviewHistorySortFilterProxyModel* proxy = nullptr;
};

}  // namespace

// QtTest runs the private slots as tests; one whose name ends in _data only supplies rows, and its
// namesake runs once for each row.
class CMOXCodeReviewHistoryModelTest : public QObject {
    Q_OBJECT

private slots:
    void headers() {
        CMOXCodeReviewHistoryModel model;
        const QStringList titles = {"Timestamp", "User", "Action", "Due Date", "Notes"};
        QCOMPARE(model.columnCount(), 5);
        for (int section = 0; section < 5; ++section) {
            QCOMPARE(model.headerData(section, Qt::Horizontal).toString(), titles.at(section));
            QVERIFY(!model.headerData(section, Qt::Horizontal, Qt::ToolTipRole).isValid());
            QVERIFY(!model.headerData(section, Qt::Vertical).isValid());
        }
        // Section 5 is one past the last column and must give an empty variant.
        QVERIFY(!model.headerData(5, Qt::Horizontal).isValid());
    }

    void eventTexts_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("toolTip");
        // A text of several lines is shown as its first line plus this suffix, while the tooltip
        // keeps the whole text with its line breaks.
        const QString cut = QString(" ") + QString::fromUtf8(kEllipsis);
        QTest::newRow("created, one line") << 0 << "first look" << "Created Review" << "first look" << "first look";
        QTest::newRow("moved, CR LF") << 15 << "line one\r\nline two" << "Moved Comment" << "line one" + cut
                                      << "line one\r\nline two";
        // The cut falls at whichever break comes first: in "a\nb\rc" the LF at position 1 precedes
        // the CR at position 3, so only "a" is left before the suffix.
        QTest::newRow("LF before CR") << 5 << "a\nb\rc" << "Added Comment" << "a" + cut << "a\nb\rc";
        QTest::newRow("a tag as typed") << 6 << "<b>x</b>" << "Edited Comment" << "<b>x</b>" << "<b>x</b>";
        // Kind 15 still has an action text; 16 and -1 lie on either side of the known kinds and
        // must give an empty text, not a failed lookup.
        QTest::newRow("kind 16") << 16 << "" << "" << "" << "";
        QTest::newRow("kind -1") << -1 << "" << "" << "" << "";
    }
    void eventTexts() {
        QFETCH(int, kind);
        QFETCH(QString, notes);
        CMOXCodeReviewHistoryModel model;
        // The temporary from toUtf8 lives until the end of this statement, so the notes pointer
        // stays valid while Event fills the record.
        auto list = Events({Event(7, kind, "ann", notes.toUtf8().constData(), 4, 9)});
        const QModelIndex root = model.UpdateHistoryForCodeReview("Main", 1, *list);
        // The merge takes the events it adds out of the caller's list, so a list of only new
        // events ends up empty.
        QCOMPARE(list->GetCount(), 0u);
        const QModelIndex row = model.index(0, 0, root);
        QCOMPARE(Text(row, CMOXCodeReviewHistoryModel::kColUser), QString("ann"));
        QTEST(Text(row, CMOXCodeReviewHistoryModel::kColAction), "action");
        QTEST(Text(row, CMOXCodeReviewHistoryModel::kColNotes), "shown");
        QTEST(Text(row, CMOXCodeReviewHistoryModel::kColNotes, Qt::ToolTipRole), "toolTip");
        QVERIFY(!Text(row, CMOXCodeReviewHistoryModel::kColTimestamp).isEmpty());
        QVERIFY(!Text(row, CMOXCodeReviewHistoryModel::kColDueDate).isEmpty());
        QVERIFY(!row.sibling(0, 0).data(Qt::ToolTipRole).isValid());
        // The user role carries the event itself as a void pointer, which is why it must be cast
        // back to exactly this type.
        auto* event = static_cast<CMOXCodeReviewEvent*>(row.data(Qt::UserRole).value<void*>());
        QVERIFY(event && event->GetDBRecordID() == 7);
    }

    // Merges add what a container lacks; a second review gets its own
    // container; the events already shown stay in the caller's list.
    void mergesOnlyAddNewEvents() {
        CMOXCodeReviewHistoryModel model;
        // Watches the model's signals and indexes through the inserts and removals below and
        // reports a breach as a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto first = Events({Event(1, 0, "ann"), nullptr, Event(2, 2, "ann")});
        QCOMPARE(first->GetCount(), 2u);
        const QModelIndex root = model.UpdateHistoryForCodeReview("Main", 4, *first);
        QCOMPARE(root, model.GetRootIndexForCodeReview("Main", 4));
        QCOMPARE(first->GetCount(), 0u);
        // Event 2 is already in the container and comes with another user and kind; event 3 is
        // new. Only 3 should move over, leaving 2 as the single entry in this list.
        auto second = Events({Event(2, 1, "Carl", "changed"), Event(3, 5, "Carl")});
        QCOMPARE(model.UpdateHistoryForCodeReview("Main", 4, *second), root);
        QCOMPARE(second->GetCount(), 1u);
        // Positions in the list count from 1: with one entry left, that entry is at 1.
        QCOMPARE(second->FetchCodeReviewEventAt(1)->m_user, CZQString("Carl"));
        CMOXCodeReviewEventContainerModelItem* container = model.FindContainerModelItem("Main", 4);
        QCOMPARE(EventIds(container), QList<uint32_t>({1, 2, 3}));
        // The event already shown kept its first text.
        QCOMPARE(ToQString(ItemOf(container, 2)->GetEvent()->m_user), QString("ann"));
        // Mainlines differing in case and another id are other reviews.
        auto other = Events({Event(1, 0, "Dana")});
        model.UpdateHistoryForCodeReview("main", 4, *other);
        QCOMPARE(model.rowCount(), 2);
        QVERIFY(model.GetRootIndexForCodeReview("main", 4) != root);
        QVERIFY(!model.GetRootIndexForCodeReview("Main", 5).isValid());
        // Removing one leaves the other.
        QCOMPARE(model.ClearHistoryForCodeReview("Main", 4).row(), 0);
        QCOMPARE(model.rowCount(), 1);
        QVERIFY(!model.ClearHistoryForCodeReview("Main", 4).isValid());
        QVERIFY(!model.ClearHistoryForCodeReview("", 0xFFFFFFFFu).isValid());
        QVERIFY(model.FindContainerModelItem("main", 4));
    }

    void columnOrder_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("expected");
        // a: ann, kind 0, 2026-01-02, no due date, "b notes"; b: Carl, kind
        // 16, 2026-01-01, due 2026-01-31, "A notes".
        QTest::newRow("timestamp") << 0 << 1;
        // The order is three-way: -1 puts a before b. Ignoring case, "ann" precedes "Carl"; a
        // plain byte comparison would put the capital C first and give 1.
        QTest::newRow("user, ignoring case") << 1 << -1;
        // Kind 16 has no action text, so b's empty string sorts before a's "Created Review" and a
        // compares as greater.
        QTest::newRow("action: an empty text first") << 2 << 1;
        QTest::newRow("no due date first") << 3 << -1;
        QTest::newRow("notes, ignoring case") << 4 << 1;
        // A column that does not exist makes the items equal, whichever is asked first.
        QTest::newRow("column 5") << 5 << 0;
    }
    void columnOrder() {
        QFETCH(int, column);
        CMOXCodeReviewHistoryModel model;
        auto list = Events({Event(1, 0, "ann", "b notes", 2),
                            Event(2, 16, "Carl", "A notes", 1, 31)});
        model.UpdateHistoryForCodeReview("Main", 1, *list);
        CMOXCodeReviewEventContainerModelItem* container = model.FindContainerModelItem("Main", 1);
        const CMOXCodeReviewEventModelItem* a = ItemOf(container, 1);
        const CMOXCodeReviewEventModelItem* b = ItemOf(container, 2);
        QTEST(a->LessThanByColumn(column, b), "expected");
        // Swapping the items must flip the sign, or a sort by this column would have no consistent
        // order.
        QCOMPARE(b->LessThanByColumn(column, a), -a->LessThanByColumn(column, b));
        // A container is not an event item, so comparing with one gives 0 for each column.
        QCOMPARE(a->LessThanByColumn(column, container), 0);
    }

    // Each view shows one review's events; no review shows nothing.
    void proxyShowsOneReview() {
        OfflineDoc offline;
        CMOXCodeReviewHistoryController& controller = offline.Cache()->Part<CMOXCodeReviewHistoryController>();
        auto one = Events({Event(1, 0, "ann"), Event(2, 8, "ann")});
        auto two = Events({Event(3, 13, "Carl")});
        // The histories are put into the model directly, so Show finds them there and returns
        // false without fetching.
        controller.GetModel().UpdateHistoryForCodeReview("Main", 1, *one);
        controller.GetModel().UpdateHistoryForCodeReview("Main", 2, *two);
        // Two views share the controller's one model, each with its own proxy; showing review 2 in
        // b must not disturb a.
        HistoryView a(controller), b(controller);
        QVERIFY(a.proxy);
        QCOMPARE(a.proxy->rowCount(), 0);
        QVERIFY(!a.Show("Main", 1));
        QVERIFY(!b.Show("Main", 2));
        QCOMPARE(a.Actions().size(), 2);
        QCOMPARE(b.Actions(), QStringList({"Terminated Code Review"}));
        a.proxy->m_mainlineName = CZQString();
        a.proxy->m_reviewID = CMOXCodeReviewHistorySortFilterProxyModel::kNoReview;
        // Setting the proxy's fields alone does not refilter; this call applies them.
        a.proxy->InvalidateFilter();
        QCOMPARE(a.proxy->rowCount(), 0);
        // Removing a review's history takes the root of the views showing it.
        controller.ClearHistoryForCodeReview("Main", 2);
        QVERIFY(!controller.GetStoredRootForView(&b.view).isValid());
        // A plain tree view gets no proxy; logout empties the model.
        QTreeView plain;
        controller.RegisterView(&plain);
        QVERIFY(!controller.IsViewRegistered(&plain) && !plain.model());
        offline.Cache()->LogoutAndClearCache();
        QCOMPARE(controller.GetModel().rowCount(), 0);
    }

    // Through the devserver: the first show fetches, a later one only
    // re-roots; a forced review fetches again and adds only the new events.
    void historyFromTheServer() {
        tmoxqtest::ReviewListSession s;
        QVERIFY(s.ok);
        const uint32_t id = s.MakeReview("r1", CMOXCodeReview::kWorkInProgress);
        QVERIFY(s.AddFile(id, "a.txt", tmoxqtest::kFileA, {1}));
        CMOXCodeReviewHistoryController& controller =
            s.session.doc.ClientCache()->Part<CMOXCodeReviewHistoryController>();
        HistoryView view(controller);
        QVERIFY(view.Show("Main", id));
        QStringList actions = view.Actions();
        // Sorted because the test is about which events arrived, not their order.
        actions.sort();
        QCOMPARE(actions, QStringList({"Added Files", "Created Review"}));
        QVERIFY(s.AddFile(id, "b.txt", tmoxqtest::kFileB, {1}));
        // The server now has a third event, but the history is already held, so this show does not
        // fetch and still lists two.
        QVERIFY(!view.Show("Main", id));
        QCOMPARE(view.Actions().size(), 2);
        // Marks the review so that the next show fetches even though its force argument is false.
        // The reply holds all three events and the merge adds just the one that is missing.
        controller.ForceUpdateForCodeReview("Main", id);
        QVERIFY(view.Show("Main", id));
        QCOMPARE(view.Actions().size(), 3);
        // Another view of the same review shares the rows.
        HistoryView second(controller);
        QVERIFY(!second.Show("Main", id));
        QCOMPARE(second.Actions().size(), 3);
        // Two views of one review still mean a single container in the model.
        QCOMPARE(controller.GetModel().rowCount(), 1);
    }

    void failedAndCutRepliesShowNothing_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("error reply") << "error-type=1798";
        QTest::newRow("count past the bytes") << "cut-type=1798";
    }
    void failedAndCutRepliesShowNothing() {
        QFETCH(QString, fault);
        // The fault is given to the devserver at its start; creating the review and adding the
        // file still have to succeed under it.
        tmoxqtest::ReviewListSession s({}, {"--fault", fault.toStdString()});
        QVERIFY(s.ok);
        const uint32_t id = s.MakeReview("r1", CMOXCodeReview::kWorkInProgress);
        QVERIFY(s.AddFile(id, "a.txt", tmoxqtest::kFileA, {1}));
        CMOXCodeReviewHistoryController& controller =
            s.session.doc.ClientCache()->Part<CMOXCodeReviewHistoryController>();
        HistoryView view(controller);
        // The result of Show is ignored: what counts is that the failure raises no message box and
        // leaves no rows.
        const QStringList boxes = tmoxqtest::MessagesDuring([&]() { view.Show("Main", id); });
        QVERIFY(boxes.isEmpty());
        QVERIFY(view.Actions().isEmpty());
        // No container may remain either, since one would make the failed review look like a
        // review with an empty history.
        QVERIFY(!controller.GetModel().GetRootIndexForCodeReview("Main", id).isValid());
    }
};

TMOX_QTEST_CLASS(CMOXCodeReviewHistoryModelTest)
#include "CMOXCodeReviewHistoryModel_test.moc"
