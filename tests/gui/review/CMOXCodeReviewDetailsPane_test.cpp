// The code review details pane: what each mode makes of the controls, the
// status and due date shown only in the review window's modes, a new review
// emptying the views, and through the devserver an existing review's Files
// and History tabs filled in the add to code review dialog (a review listed
// without its files fetches them; showing it again sends nothing).
#include "gui/review/CMOXCodeReviewDetailsPane.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTextEdit>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQComboBoxItemModel.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "gui/review/CMOXCodeReviewAddItemDlg.h"
#include "gui/review/CMOXCodeReviewControllers.h"
#include "gui/review/CMOXCodeReviewHistoryModel.h"
#include "gui/review/CMOXCodeReviewListProxyModels.h"
#include "protocol/CMOXRequestCodeReview.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/CodeReviewListSession.h"
#include "support/qt/CodeReviewRecords.h"

using namespace crtest;
using Pane = CMOXCodeReviewDetailsPane;

namespace {

// Rows under a view's root.
int Rows(const QTreeView& view) { return view.model() ? view.model()->rowCount(view.rootIndex()) : -1; }

}  // namespace

// Tests of single modes and of the user boxes run on an OfflineDoc with a bare pane; the last test
// uses a ReviewListSession, because it counts the requests that filling the tabs causes. The _data
// functions supply the rows for the test of the same name, which runs once per row.
class CMOXCodeReviewDetailsPaneTest : public QObject {
    Q_OBJECT

private slots:
    // Mode 4 has no row here, as it has a test of its own. The views column tells apart the modes
    // that set the tree views' enabled state (3 disables, 5 enables) from those that leave it
    // alone (0, 1 and 2).
    void modes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("statusRow");
        QTest::addColumn<bool>("tabs");
        QTest::addColumn<int>("views");  // -1 untouched, 0 disabled, 1 enabled
        QTest::addColumn<bool>("authorsReset");
        QTest::newRow("0 create") << 0 << true << false << false << -1 << true;
        QTest::newRow("1 edit") << 1 << true << true << false << -1 << false;
        QTest::newRow("2 view") << 2 << false << true << false << -1 << false;
        QTest::newRow("3 create with tabs") << 3 << true << false << true << 0 << true;
        QTest::newRow("5 view with tabs") << 5 << false << false << true << 1 << false;
    }
    void modes() {
        QFETCH(int, mode);
        QFETCH(bool, editable);
        QFETCH(int, views);
        OfflineDoc offline;
        Pane pane(nullptr);
        // Init uses view mode for each row, so the row's own mode is applied by the SetViewMode
        // call below, on a pane that has already been set up.
        pane.Init(&offline.doc, Pane::kView);
        // isVisible() is true only while the parents are shown too, so without show() the label
        // checks would see false in each mode.
        pane.show();
        // Carl alone is the author; the views start disabled the other way.
        pane.m_comboAuthors->SetNoSelection(false);
        pane.m_comboAuthors->SetSelByData(kCarl, false);
        // Each view starts in the state the mode must change: disabled if 1 is expected, enabled
        // if 0 is. For -1 it starts enabled as well, and still being enabled afterwards shows that
        // the mode didn't touch it.
        pane.m_treeviewFiles->setEnabled(views != 1);
        pane.m_treeviewHistory->setEnabled(views != 1);
        pane.SetViewMode(mode);
        QCOMPARE(pane.GetViewMode(), mode);
        QCOMPARE(!pane.m_editName->isReadOnly(), editable);
        QCOMPARE(pane.m_comboAuthors->isEnabled(), editable);
        QCOMPARE(pane.m_comboReviewers->isEnabled(), editable);
        // QTEST compares with the row's data column of that name. The captions and their values
        // have to appear and vanish together.
        for (QLabel* label : {pane.m_labelStatus, pane.m_labelStatusValue, pane.m_labelDueDate, pane.m_labelDueDateValue})
            QTEST(label->isVisible(), "statusRow");
        QFETCH(bool, tabs);
        QCOMPARE(pane.m_stackDetails->currentWidget(), tabs ? pane.m_pageFull : pane.m_pageNotesOnly);
        // Each page has its own notes editor, and the mode decides which one counts. Code that
        // reads or writes the notes should go through VisibleNotesEditor(), or it may reach the
        // editor on the page that isn't in front.
        QCOMPARE(pane.VisibleNotesEditor(), tabs ? pane.m_editNotesFull : pane.m_editNotes);
        QCOMPARE(!pane.VisibleNotesEditor()->isReadOnly(), editable);
        if (views >= 0) {
            QCOMPARE(pane.m_treeviewFiles->isEnabled(), views == 1);
            QCOMPARE(pane.m_treeviewHistory->isEnabled(), views == 1);
        } else {
            QVERIFY(pane.m_treeviewFiles->isEnabled());
        }
        CAdvDynamicArray authors(4);
        pane.m_comboAuthors->GetArrayOfSelectedItems(authors, true);
        QFETCH(bool, authorsReset);
        QCOMPARE(authors.GetCount(), 1u);
        // The create modes (0 and 3) replace Carl by ann, while the other modes keep the selection
        // made above. In both cases exactly one author is left.
        QCOMPARE(authors.GetUInt32At(1), authorsReset ? kAnn : kCarl);
    }

    // Authors handed in are selected alone (one selection signal, the
    // clearing's; the selecting sends none), and leave the list's entries as
    // they were: an inactive user the list shows
    // again stays listed, one it hides stays hidden.
    void authorsHandedInLeaveTheEntriesShown() {
        constexpr uint32_t kEve = 5;
        OfflineDoc offline;
        auto* users = new CMOXUserDetailList();
        for (const auto& row : {std::make_pair(kAnn, "ann"), std::make_pair(kCarl, "Carl"), std::make_pair(kEve, "Eve")}) {
            auto* user = new CMOXUserDetail();
            user->SetDBRecordID(row.first);
            user->m_userName = row.second;
            user->m_active = row.first != kEve;
            users->AddMOXUserDetailToList(user);
        }
        // The list must be in the cache before Init(), which fills the boxes from it; Eve would
        // otherwise have no entry to check.
        offline.Cache()->SetUserSummaryListCache(users, tmoxqtest::CacheStamp(200));
        Pane pane(nullptr);
        pane.Init(&offline.doc, Pane::kCreate);
        CVRQMultiFunctionComboBox& box = *pane.m_comboAuthors;
        const auto listed = [&box](uint32_t id) {
            return box.itemModel()->findByData(id).data(kVRQComboVisibleRole).toBool();
        };
        // Reading the role from an invalid index also gives false, so without this check a missing
        // Eve would pass for a hidden one.
        QVERIFY(box.itemModel()->findByData(kEve).isValid());
        // The hidden round has to come first: ShowInactiveUsers() changes the same pane, and
        // nothing here takes it back.
        for (const bool shownAgain : {false, true}) {
            if (shownAgain) pane.ShowInactiveUsers();
            QCOMPARE(listed(kEve), shownAgain);
            // The spy is made after ShowInactiveUsers(), so it counts only what SetAuthorsToPane()
            // sends. qOverload<>() picks the selectionChanged signal that has no arguments.
            QSignalSpy signalled(&box, qOverload<>(&CVRQMultiFunctionComboBox::selectionChanged));
            pane.SetAuthorsToPane(Ids({kCarl}));
            QCOMPARE(signalled.count(), 1);
            CAdvDynamicArray authors(4);
            box.GetArrayOfSelectedItems(authors, true);
            QCOMPARE(authors.GetCount(), 1u);
            QCOMPARE(authors.GetUInt32At(1), kCarl);
            QCOMPARE(listed(kEve), shownAgain);
        }
    }

    // Mode 4 is only stored.
    void otherModesChangeNothing() {
        OfflineDoc offline;
        Pane pane(nullptr);
        pane.Init(&offline.doc, Pane::kEdit);
        pane.show();
        pane.SetViewMode(4);
        // The mode reads back as 4, yet the controls checked next are still as edit mode left
        // them: name editable, status visible, notes-only page in front.
        QCOMPARE(pane.GetViewMode(), 4);
        QVERIFY(!pane.m_editName->isReadOnly());
        QVERIFY(pane.m_labelStatus->isVisible());
        QCOMPARE(pane.m_stackDetails->currentWidget(), pane.m_pageNotesOnly);
    }

    void statusAndDueDate_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QString>("statusText");
        QTest::addColumn<bool>("dueShown");
        // The due date needs three things at once: mode 1 or 2, status 2 and a date. Each of the
        // other rows lacks one of them: the date in the second, the status in the third, the mode
        // in the fourth.
        QTest::newRow("view, awaiting, dated") << 2 << 2 << true << "Awaiting review" << true;
        QTest::newRow("edit, awaiting, no date") << 1 << 2 << false << "Awaiting review" << false;
        QTest::newRow("view, needs attention, dated") << 2 << 3 << true << "Needs attention" << false;
        QTest::newRow("view with tabs: not set") << 5 << 2 << true << "" << false;
    }
    void statusAndDueDate() {
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(bool, dated);
        OfflineDoc offline;
        Pane pane(nullptr);
        pane.Init(&offline.doc, mode);
        // The review belongs to the test and outlives the pane's use of it here;
        // SetCodeReviewToPane() gets just a plain pointer.
        std::unique_ptr<CMOXCodeReview> review(Review(9, "Nine", status, {kAnn}, {kCarl}, "the notes"));
        if (dated) review->m_dueDate.SetDateTime(2026, 5, 6, 12, 0, 0);
        pane.SetCodeReviewToPane(review.get(), CZQString("Main"));
        QCOMPARE(pane.m_editName->text(), QString("Nine"));
        QTEST(pane.m_labelStatusValue->text(), "statusText");
        QFETCH(bool, dueShown);
        QCOMPARE(pane.m_labelDueDateValue->text().isEmpty(), !dueShown);
        // Without a due date to show, modes 1 and 2 blank the caption along with the value. Mode 5
        // leaves the caption's text as it was, so there only the value is empty.
        QCOMPARE(pane.m_labelDueDate->text().isEmpty(), !dueShown && mode != Pane::kViewWithTabs);
        QCOMPARE(pane.VisibleNotesEditor()->toPlainText(), QString("the notes"));
        CAdvDynamicArray reviewers(4);
        pane.m_comboReviewers->GetArrayOfSelectedItems(reviewers, true);
        QCOMPARE(reviewers.GetCount(), 1u);
        QCOMPARE(reviewers.GetUInt32At(1), kCarl);
    }

    // An existing review in the add dialog fills the Files and History
    // tabs (its files fetched once); "<New code review>" empties them
    // without a request.
    void existingReviewFillsFilesAndHistory() {
        tmoxqtest::ReviewListSession s;
        QVERIFY(s.ok);
        const uint32_t id = s.MakeReview("Alpha", CMOXCodeReview::kWorkInProgress);
        QVERIFY(s.AddFile(id, "a.txt", tmoxqtest::kFileA, {1, 2}));
        QVERIFY(s.AddFile(id, "b.txt", tmoxqtest::kFileB, {1}));
        CMOXBranch branch;
        branch.m_name = "Main";
        branch.SetDBRecordID(CMOXBranch::kMainlineRecordID);
        CMOXFileList files;
        CMOXFileListObj* item = tmoxqtest::FileItem("c.txt", 0);
        item->m_version = "1";
        files.AddMOXFileListObjToList(item, false, false);
        CMOXCodeReviewAddItemDlg dialog(nullptr, &s.session.doc, &branch, &files, false);
        Pane& pane = *dialog.m_paneDetails;
        // The views hold the sorting proxies, not the source models. An index taken from a view
        // therefore has to be mapped before it is used on the source model.
        QVERIFY(qobject_cast<CMOXCodeReviewFileListSortFilterProxyModel*>(pane.m_treeviewFiles->model()));
        QVERIFY(qobject_cast<CMOXCodeReviewHistorySortFilterProxyModel*>(pane.m_treeviewHistory->model()));
        QVERIFY(pane.m_treeviewFiles->header()->isSectionHidden(kCodeReviewColID));
        QVERIFY(!pane.m_treeviewFiles->header()->isSectionHidden(kCodeReviewColReviewFile));
        QCOMPARE(Rows(*pane.m_treeviewFiles), 0);
        // Taken after the dialog has been built, so requests sent while it was opening don't
        // count; what follows is measured as a difference from here.
        const size_t gets = s.session.record.Count(CMOXRequestGetCodeReview::kType);
        const size_t histories = s.session.record.Count(CMOXRequestGetCodeReviewHistory::kType);
        dialog.m_comboCodeReview->setCurrentIndex(dialog.m_comboCodeReview->findText("Alpha"));
        QCOMPARE(pane.GetViewMode(), int(Pane::kViewWithTabs));
        // The dialog is never shown, so isVisible() would be false for each label. isHidden()
        // tells whether the label itself was hidden.
        QVERIFY(pane.m_labelStatus->isHidden());
        // One row for each file added: a.txt gives a single row although it was added with {1, 2}.
        QCOMPARE(Rows(*pane.m_treeviewFiles), 2);
        QCOMPARE(Rows(*pane.m_treeviewHistory), 3);
        QCOMPARE(s.session.record.Count(CMOXRequestGetCodeReview::kType), gets + 1);
        QCOMPARE(s.session.record.Count(CMOXRequestGetCodeReviewHistory::kType), histories + 1);
        // New review: both views empty, nothing asked.
        dialog.m_comboCodeReview->setCurrentIndex(0);
        QCOMPARE(Rows(*pane.m_treeviewFiles), 0);
        QCOMPARE(Rows(*pane.m_treeviewHistory), 0);
        // Back to the review: the rows come from the models.
        dialog.m_comboCodeReview->setCurrentIndex(dialog.m_comboCodeReview->findText("Alpha"));
        QCOMPARE(Rows(*pane.m_treeviewFiles), 2);
        QCOMPARE(Rows(*pane.m_treeviewHistory), 3);
        // These totals cover both steps since the last count, emptying the views and coming back
        // to Alpha. Still gets + 1 and histories + 1 means neither step sent a request.
        QCOMPARE(s.session.record.Count(CMOXRequestGetCodeReview::kType), gets + 1);
        QCOMPARE(s.session.record.Count(CMOXRequestGetCodeReviewHistory::kType), histories + 1);
    }
};

TMOX_QTEST_CLASS(CMOXCodeReviewDetailsPaneTest)
#include "CMOXCodeReviewDetailsPane_test.moc"
