// The code review list model: the cells of review and file rows, the file's
// comment icon, count and "Completed" box, the comment texts and geometry,
// and the merges (a list refresh under a filter, a review refresh keeping
// its rows, private lists, clearing a mainline).
#include "gui/review/CMOXCodeReviewListModel.h"

#include <QPersistentModelIndex>
#include <QStyleOptionViewItem>
#include <QtTest>
#include <memory>

#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/review/CMOXCodeReviewListProxyModels.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "records/CMOXNamedFilter.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/CodeReviewRecords.h"

using namespace crtest;

namespace {

// Stored as UTF-8 bytes, so it has to pass through QString::fromUtf8 before it is joined to an
// expected cell, as reviewCells_data does once for its rows.
constexpr const char* kEllipsis = "\xE2\x80\xA6\xE2\x80\x8F";

// Joins the texts of a whole row with bars and keeps the empty cells, so a text in the wrong
// column shows up as a shifted bar. With 13 columns there are always 12 bars:
// "R|||Dana|Approved||just this||7||||" has its name in column 0, reviewers in 3, status in 4,
// notes in 6 and id in 8.
QString Cells(const QModelIndex& row) {
    QStringList cells;
    for (int c = 0; c < kCodeReviewColumnCount; ++c) cells << Text(row, c);
    return cells.join("|");
}

// A model holding Main with the reviews, the first given files.
struct Loaded {
    // The merge takes the records out of the list it is given (listMergeUnderFilter checks that
    // the count drops to 0), so the unique_ptr is left to delete an emptied list and the model
    // keeps the raw pointers the tests passed in.
    explicit Loaded(std::initializer_list<CMOXCodeReview*> reviews) : model(offline.Cache()) {
        std::unique_ptr<CMOXCodeReviewList> list(Reviews(reviews));
        main = model.UpdateCodeReviewListForMainline(*Mainline("Main"), *list, nullptr);
    }
    // The review must already be in the model, since the pointer found is used unchecked. It is
    // cloned so that the merge does not get the very record it updates. A call is a full refresh,
    // not an append: files of that review missing from the new list lose their rows.
    QModelIndex AddFiles(uint32_t reviewID, std::initializer_list<CMOXCodeReviewFile*> files) {
        std::unique_ptr<CMOXCodeReviewFileList> list(Files(files));
        CMOXCodeReview* review = model.FindCodeReviewInModel("Main", reviewID);
        std::unique_ptr<CMOXCodeReview> copy(review->Clone());
        return model.UpdateCodeReview(*Mainline("Main"), *copy, *list);
    }
    // The index is looked up afresh on each call, so a test can ask again after a merge. A test
    // that wants to follow one row through a merge has to hold a QPersistentModelIndex instead.
    QModelIndex Review(uint32_t id) { return model.FindModelIndexForCodeReview("Main", id); }
    QModelIndex FileRow(uint32_t reviewID, uint32_t fileID) {
        return model.FindModelIndexForCodeReviewFile("Main", reviewID, fileID);
    }

    // Must stay declared before the model: members are constructed in this order and the model's
    // initializer uses offline.Cache(). Destruction runs the other way, so the model goes while
    // its cache still exists.
    OfflineDoc offline;
    CMOXCodeReviewListModel model;
    // A plain index, usable as long as the Main row stays in its place. clearMainline removes that
    // row and therefore counts the top level instead of asking for the children of this index.
    QModelIndex main;
};

// The rectangle starts at (10, 20) and not at the origin, so geometry that forgets to add the
// cell's offset fails. The metrics are made from the option's own font, which lets a test measure
// its expected widths with the same metrics the item uses.
QStyleOptionViewItem Option(int width) {
    QStyleOptionViewItem option;
    option.rect = QRect(10, 20, width, 60);
    option.fontMetrics = QFontMetrics(option.font);
    return option;
}

}  // namespace

// Each slot builds its own models, so no rows or flags carry over from one test to the next and
// the slots can be run singly.
class CMOXCodeReviewListModelTest : public QObject {
    Q_OBJECT

private slots:
    void headerTitles() {
        CMOXCodeReviewListModel model(nullptr);
        QStringList titles;
        for (int c = 0; c < model.columnCount(); ++c) titles << model.headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles.join("|"), QString("Code Review/File|Versions|Authors|Reviewers|Status|Due Date|Notes|Branch|"
                                           "ID|# Unaddressed|Completed|Filename|Repository"));
        // 13 is the first section past the end, as the titles run from 0 to 12. The two lines
        // after it ask for a valid section with the wrong orientation and with the wrong role,
        // which must give an empty QVariant too.
        QVERIFY(!model.headerData(13, Qt::Horizontal).isValid());
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
        QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    }

    void reviewCells_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<bool>("due");
        QTest::addColumn<QString>("cells");
        QTest::addColumn<QString>("tooltip");
        const QString e = QString::fromUtf8(kEllipsis);
        // Columns: name, -, authors, reviewers (Dana and one unknown id), status, due, notes, -, id.
        QTest::newRow("two lines by CR") << 2 << "first\rsecond" << false
                                         << "R|||Dana|Awaiting review||first " + e + "||7||||" << "first\rsecond";
        QTest::newRow("two lines by LF") << 1 << "top\nrest" << false
                                         << "R|||Dana|Work in progress||top " + e + "||7||||" << "top\nrest";
        // The two characters count as one break as far as the cell is concerned: it shows "a" and
        // the ellipsis, with no trace of the CR. The tooltip keeps the notes as they were entered,
        // break included.
        QTest::newRow("CR LF") << 3 << "a\r\nb" << false << "R|||Dana|Needs attention||a " + e + "||7||||"
                               << "a\r\nb";
        // The tooltip is there to show what the cell cuts off, so notes that fit on one line have
        // none.
        QTest::newRow("one line, no tooltip") << 4 << "just this" << false
                                              << "R|||Dana|Approved||just this||7||||" << "";
        QTest::newRow("no status text for 0") << 0 << "" << false << "R|||Dana|||||7||||" << "";
        // "DUE" is a marker that reviewCells replaces at run time, because the text of the date
        // depends on the local settings and can't be written into the table.
        QTest::newRow("due date shown") << 2 << "" << true << "R|||Dana|Awaiting review|DUE|||7||||" << "";
    }
    void reviewCells() {
        QFETCH(int, status);
        QFETCH(QString, notes);
        QFETCH(bool, due);
        QFETCH(QString, cells);
        QFETCH(QString, tooltip);
        // The raw pointer stays usable up to the Loaded constructor, which hands the record to the
        // model. The due date has to be set before that, so that the row is built with it.
        CMOXCodeReview* review = Review(7, "R", status, {}, {kDana, kNobody}, notes.toUtf8().constData());
        CZQString dueText;
        if (due) {
            review->m_dueDate.SetBaseDateTimeFromDouble(1800000000);
            // The expected text comes from the same formatting call on the same date, so the
            // comparison holds in whatever time zone the test runs. Without a due date dueText
            // stays empty and no cell holds the marker.
            review->m_dueDate.GetShortDateLocal(dueText);
        }
        Loaded m({review});
        const QModelIndex row = m.Review(7);
        QCOMPARE(Cells(row), QString(cells).replace("DUE", QString::fromUtf8(dueText.GetSafeStringPtr())));
        QCOMPARE(row.sibling(row.row(), kCodeReviewColNotes).data(Qt::ToolTipRole).toString(), tooltip);
        // The first, a middle and the last column are sampled: the record role gives the review's
        // record whichever cell is asked, also where the cell itself has no text. The pointer must
        // be the model's own record, not a copy.
        for (int c : {0, 5, 12})
            QCOMPARE(row.sibling(row.row(), c).data(kCodeReviewRecordRole).value<void*>(),
                     static_cast<void*>(m.model.FindCodeReviewInModel("Main", 7)));
    }

    void authorsSortedAndUnknownLeftOut() {
        // The authors go in as Dana, unknown, ann, Carl. Ordering by character codes would give
        // "Carl, Dana, ann", so the expected "ann, Carl, Dana" proves that the names are sorted
        // without regard to case.
        Loaded m({Review(1, "R", 2, {kDana, kNobody, kAnn, kCarl}, {kCarl})});
        QCOMPARE(Text(m.Review(1), kCodeReviewColAuthors), QString("ann, Carl, Dana"));
        QCOMPARE(Text(m.Review(1), kCodeReviewColReviewers), QString("Carl"));
        // Without a user list no names.
        CMOXCodeReviewListModel bare(nullptr);
        std::unique_ptr<CMOXCodeReviewList> list(Reviews({Review(1, "R", 2, {kAnn})}));
        bare.UpdateCodeReviewListForMainline(*Mainline("Main"), *list, nullptr);
        QCOMPARE(Text(bare.FindModelIndexForCodeReview("Main", 1), kCodeReviewColAuthors), QString());
    }

    void fileCells() {
        Loaded m({Review(1, "R", 2, {kCarl}, {kAnn, kCarl, kDana})});
        // The versions arrive unordered as 6, 1, 2, 3, 5 and must read "1-3,5,6": sorted first,
        // then a run of three becomes a range while the pair 5 and 6 stays a list. Carl's reviewer
        // flag is true, so he is left out of the reviewers cell, which names ann and Dana. Of the
        // two comments the second is addressed, which leaves 1 unaddressed.
        m.AddFiles(1, {File(5, "Main/src", "a.c", 3, {{kAnn, false}, {kCarl, true}, {kDana, false}},
                            {Comment(1, kCarl), Comment(2, kDana, true)}, {6, 1, 2, 3, 5})});
        const QModelIndex row = m.FileRow(1, 5);
        // No branch model: the branch is "<restricted>".
        QCOMPARE(Cells(row), QString("Main/src/a.c|1-3,5,6||ann, Dana|Needs attention|||<restricted>||1||a.c|Main/src"));
        QCOMPARE(row.sibling(row.row(), kCodeReviewColUnaddressed).data().toUInt(), 1u);
        QCOMPARE(row.data(kCodeReviewRecordRole).value<void*>(),
                 static_cast<void*>(m.model.FindCodeReviewInModel("Main", 1)));
        QCOMPARE(row.data(kCodeReviewFileRecordRole).value<void*>(),
                 static_cast<void*>(m.model.FindCodeReviewFileInModel("Main", 1, 5)));
        // hasChildren and rowCount disagree here on purpose of the check: the file claims no
        // children, so a view offers nothing to expand, while its two comment rows can still be
        // reached through rowCount and index.
        QVERIFY(!row.model()->hasChildren(row));
        // The comments left the record for the items.
        QCOMPARE(m.model.FindCodeReviewFileInModel("Main", 1, 5)->m_comments.GetCount(), 0u);
        QCOMPARE(m.model.rowCount(row), 2);
        const QModelIndex comment = m.model.index(0, 0, row);
        // A comment row answers the file role with its parent's record, so code holding a comment
        // index gets to the file without climbing the tree. It has no display text; its texts are
        // read from the item's GetCached methods.
        QCOMPARE(comment.data(kCodeReviewFileRecordRole).value<void*>(), row.data(kCodeReviewFileRecordRole).value<void*>());
        QVERIFY(!comment.data().isValid());
        // The numbers tell the levels apart: 3 for a comment, 2 for a file, 0 for a mainline, and
        // -1 for an invalid index, so callers can ask without testing the index first.
        QCOMPARE(CMOXCodeReviewListModelItem_Base::GetModelItemTypeForIndex(comment), 3);
        QCOMPARE(CMOXCodeReviewListModelItem_Base::GetModelItemTypeForIndex(row), 2);
        QCOMPARE(CMOXCodeReviewListModelItem_Base::GetModelItemTypeForIndex(m.main), 0);
        QCOMPARE(CMOXCodeReviewListModelItem_Base::GetModelItemTypeForIndex(QModelIndex()), -1);
    }

    // A file's reviewers and branch wait for the user list; a comment's texts
    // for a cache manager.
    void textsWithoutUsersOrCache() {
        // This document has a cache but nobody has logged in, so the cache exists without a user
        // list. That is a different case from the model further down, which gets no cache at all.
        CMOXClientDoc noUsers;
        CMOXCodeReviewListModel model(noUsers.ClientCache());
        std::unique_ptr<CMOXCodeReviewList> list(Reviews({Review(1, "R", 2)}));
        model.UpdateCodeReviewListForMainline(*Mainline("Main"), *list, nullptr);
        std::unique_ptr<CMOXCodeReview> review(model.FindCodeReviewInModel("Main", 1)->Clone());
        std::unique_ptr<CMOXCodeReviewFileList> files(Files({File(5, "Main/src", "a.c", 3, {{kCarl, false}})}));
        model.UpdateCodeReview(*Mainline("Main"), *review, *files);
        const QModelIndex row = model.FindModelIndexForCodeReviewFile("Main", 1, 5);
        QCOMPARE(Text(row, kCodeReviewColReviewers), QString());
        // Empty, not "<restricted>": that text appears in fileCells, where the users are known and
        // the branch can't be found. The file path below needs no lookup and is there from the
        // start.
        QCOMPARE(Text(row, kCodeReviewColBranch), QString());
        QCOMPARE(Text(row, kCodeReviewColReviewFile), QString("Main/src/a.c"));

        CMOXCodeReviewListModel bare(nullptr);
        std::unique_ptr<CMOXCodeReviewList> bareList(Reviews({Review(1, "R", 2)}));
        bare.UpdateCodeReviewListForMainline(*Mainline("Main"), *bareList, nullptr);
        // The comment has an author, an addressing user and a position, so each of its four texts
        // would be non-empty if it were built. That gives the joined comparison with an empty
        // string its force: one text built too early is enough to fail it.
        std::unique_ptr<CMOXCodeReviewFileList> commented(
            Files({File(5, "Main", "a.c", 2, {}, {Comment(1, kCarl, true, 4, 2, kDana)})}));
        bare.UpdateCodeReview(*Mainline("Main"), *review, *commented);
        auto* comment = bare.FindCodeReviewFileModelItem("Main", 1, 5)->FindCodeReviewCommentModelItem(1);
        QVERIFY(comment);
        QCOMPARE(comment->GetCachedHeader() + comment->GetCachedAddressedBy() + comment->GetCachedContext() +
                     comment->GetCachedText(),
                 QString());
    }

    // The icon column is an index into the array of pixmaps in fileIcons, so the order there and
    // the numbers here have to change together.
    void fileIcons_data() {
        QTest::addColumn<int>("comments");
        QTest::addColumn<int>("addressed");
        QTest::addColumn<int>("icon");
        QTest::addColumn<uint>("unaddressed");
        QTest::newRow("no comments: blank marker") << 0 << 0 << 0 << 0u;
        QTest::newRow("one unaddressed: single") << 1 << 0 << 1 << 1u;
        // This row and the one before have one unaddressed comment each but different icons, so
        // the choice between single and multiple goes by the total number of comments. Once
        // nothing is unaddressed, the addressed icon takes over even for two comments.
        QTest::newRow("two, one unaddressed: multiple") << 2 << 1 << 2 << 1u;
        QTest::newRow("all addressed") << 2 << 2 << 3 << 0u;
    }
    void fileIcons() {
        QFETCH(int, comments);
        QFETCH(int, addressed);
        QFETCH(int, icon);
        QFETCH(uint, unaddressed);
        auto* file = File(5, "Main", "a.c", 2);
        // The first "addressed" comments get the flag: with 2 and 1, comment 1 is addressed and
        // comment 2 is not. They must be added before AddFiles, since the merge moves comments out
        // of the file record into items of their own.
        for (int i = 0; i < comments; ++i) file->m_comments.AddCodeReviewComment(Comment(i + 1, kCarl, i < addressed));
        Loaded m({Review(1, "R", 2)});
        m.AddFiles(1, {file});
        const QPixmap* icons[] = {g_ppixmapAnnotatePositionMarkerClear, g_ppixmapComment, g_ppixmapCommentMultiple,
                                  g_ppixmapCommentAddressed};
        const auto* item = dynamic_cast<const CMOXCodeReviewFileModelItem*>(m.model.GetItemForIndex(m.FileRow(1, 5)));
        QCOMPARE(item->GetIcon(), icons[icon]);
        QCOMPARE(item->GetUnaddressedCount(), unaddressed);
    }

    // The check box of column 10 and its sort order, for the current user.
    void completedColumn() {
        Loaded m({Review(1, "R", 2)});
        m.AddFiles(1, {File(1, "Main", "open.c", 2, {{kAnn, false}}), File(2, "Main", "done.c", 2, {{kAnn, true}}),
                       File(3, "Main", "approved.c", 4, {{kCarl, true}}), File(4, "Main", "other.c", 2, {{kCarl, false}})});
        // In order: ann's open file is unchecked, her finished one checked, and an approved file
        // (status 4) checked although she doesn't review it. Another user's open file has no check
        // state at all, so no box is drawn for it.
        const QVariant expected[] = {int(Qt::Unchecked), int(Qt::Checked), int(Qt::Checked), QVariant()};
        for (uint32_t id = 1; id <= 4; ++id) {
            const QModelIndex row = m.FileRow(1, id);
            QCOMPARE(row.sibling(row.row(), kCodeReviewColCompleted).data(Qt::CheckStateRole), expected[id - 1]);
            QVERIFY(!row.sibling(row.row(), kCodeReviewColCompleted).data().isValid());
        }
        // Sorting follows ann's own assignments and not the box: open comes first, then done, then
        // files she doesn't review. So file 3 ties with file 4 although its box is checked and the
        // other has none.
        auto item = [&](uint32_t id) { return m.model.GetItemForIndex(m.FileRow(1, id)); };
        QCOMPARE(item(1)->LessThanByColumn(kCodeReviewColCompleted, item(2)), -1);
        QCOMPARE(item(2)->LessThanByColumn(kCodeReviewColCompleted, item(4)), -1);
        QCOMPARE(item(3)->LessThanByColumn(kCodeReviewColCompleted, item(4)), 0);
        QCOMPARE(item(4)->LessThanByColumn(kCodeReviewColCompleted, item(1)), 1);
        // Just file 1 counts, being assigned to ann and still open; file 2 is finished. An unknown
        // review id gives 0 and no error.
        QCOMPARE(m.model.GetAssignedFileCountForCurrentUser("Main", 1), 1u);
        QCOMPARE(m.model.GetAssignedFileCountForCurrentUser("Main", 9), 0u);
    }

    void commentTexts() {
        Loaded m({Review(1, "R", 2)});
        m.AddFiles(1, {File(5, "Main", "a.c", 2, {},
                            {Comment(1, kCarl, true, 0, 0, kDana), Comment(2, kNobody, true, 4, 2, kNobody),
                             Comment(3, kAnn, false, 0, 7)})});
        auto* file = m.model.FindCodeReviewFileModelItem("Main", 1, 5);
        auto* one = file->FindCodeReviewCommentModelItem(1);
        CZQString date;
        one->GetCodeReviewComment()->m_date.GetShortDateTimeLocal(date);
        QCOMPARE(one->GetCachedHeader(), "Carl - " + QString::fromUtf8(date.GetSafeStringPtr()));
        QCOMPARE(one->GetCachedAddressedBy(), QString("(Addressed by Dana)"));
        QCOMPARE(one->GetCachedContext(), QString("Version 3"));
        auto* two = file->FindCodeReviewCommentModelItem(2);
        QVERIFY(two->GetCachedHeader().startsWith("<Unknown user> - "));
        QCOMPARE(two->GetCachedAddressedBy(), QString("(Addressed by <Unknown user>)"));
        QCOMPARE(two->GetCachedContext(), QString("Version 3, Line 4, Column 2"));
        auto* three = file->FindCodeReviewCommentModelItem(3);
        QCOMPARE(three->GetCachedAddressedBy(), QString());
        QCOMPARE(three->GetCachedContext(), QString("Version 3, Line 0, Column 7"));
        QCOMPARE(three->GetCachedText(), QString("look here"));
        QVERIFY(three->WasCommentLeftByUser(kAnn));
        // Sorted by line, then date.
        QCOMPARE(one->LessThanByColumn(5, three), -1);
        QCOMPARE(two->LessThanByColumn(0, one), 1);
        // The move flag switches the context and widens the measured header.
        QStyleOptionViewItem option = Option(400);
        one->RecacheTextWidthsIfNecessary(option);
        QRect icon, header, addressed, context, text;
        one->GetContentLocations(option, icon, header, addressed, context, text);
        // Saved now because the same rectangles are filled again below. No recache is asked for
        // between the two measurements, so setting the move flag must itself make the old context
        // width stale.
        const int plainContext = context.width();
        one->SetMoveInProgress(true);
        QCOMPARE(one->GetCachedContext(), QString(sCommentBeingMoved));
        one->GetContentLocations(option, icon, header, addressed, context, text);
        QCOMPARE(context.width(), option.fontMetrics.horizontalAdvance(sCommentBeingMoved));
        QVERIFY(context.width() > plainContext);
        // A refresh of the record clears the flag.
        std::unique_ptr<CMOXCodeReviewComment> again(one->GetCodeReviewComment()->Clone());
        // The clone holds the same data as the item, so it is the copying alone, and not a changed
        // value, that ends the move.
        one->CopyDataFromCodeReviewCommentObject(*again, m.offline.Cache());
        QVERIFY(!one->IsMoveInProgress());
    }

    void commentGeometry() {
        Loaded m({Review(1, "R", 2)});
        m.AddFiles(1, {File(5, "Main", "a.c", 2, {}, {Comment(1, kCarl, true, 0, 0, kDana)})});
        auto* comment = m.model.FindCodeReviewFileModelItem("Main", 1, 5)->FindCodeReviewCommentModelItem(1);
        const QStyleOptionViewItem option = Option(500);
        const QFontMetrics& fm = option.fontMetrics;
        QRect icon, header, addressed, context, text;
        comment->GetContentLocations(option, icon, header, addressed, context, text);
        // QRect counts its edges inclusively, so the right edge is 10 + 500 - 1 = 509. The icon
        // then runs from (16, 28) to (31, 43), 16 pixels each way, and the header starts at x =
        // 37, leaving 5 free pixels between its end and the addressed-by text.
        const int left = 10, top = 20, right = 10 + 500 - 1, fh = fm.height();
        QCOMPARE(icon, QRect(QPoint(left + 6, top + 8), QPoint(left + 21, top + 23)));
        QCOMPARE(header, QRect(left + 27, top + 8, fm.horizontalAdvance(comment->GetCachedHeader()), fh));
        QCOMPARE(addressed.left(), left + header.width() + 32);
        QCOMPARE(addressed.width(), fm.horizontalAdvance(comment->GetCachedAddressedBy()));
        QCOMPARE(context.right(), right - 7);
        QCOMPARE(context.left(), right - 6 - fm.horizontalAdvance(QString("Version 3")));
        // The text goes below the taller of icon and header. With a font height of 14 that is
        // max(43, 41) + 8 = 51; with 20 the header wins and it is 47 + 8 = 55.
        QCOMPARE(text.topLeft(), QPoint(left + 27, std::max(top + 23, top + 7 + fh) + 8));
        const QSize single = fm.boundingRect(QRect(0, 0, 2000, INT_MAX), Qt::TextWordWrap, "look here").size();
        QCOMPARE(text.size(), single);
        // A single line keeps one size for every width.
        const QSize hint = comment->GetSizeHintForContent(Option(900));
        // The narrowest width at which the three texts of the top line still fit side by side. A
        // short comment such as "look here" must not shrink the hint below it. The widths were
        // measured in a cell of 500, the hint is asked for one of 900, and they still have to
        // agree.
        const int minimum = context.width() + header.width() + addressed.width() + 12;
        QCOMPARE(hint, QSize(std::max(single.width(), minimum) + 34, single.height() + std::max(fh, 16) + 24));
    }

    // A refreshed list drops a missing review that passes the view's filter
    // and keeps one that fails it; a review in the list is updated in place.
    void listMergeUnderFilter() {
        Loaded m({Review(1, "open", 2), Review(2, "approved", 4), Review(3, "kept", 1)});
        QPersistentModelIndex kept(m.Review(3));
        CMOXNamedFilter unapproved;
        // The rule lists status 4 and, with modifier 1, lets through the reviews whose status is
        // not in the list. So review 1 (status 2) passes the filter and review 2 (status 4) fails
        // it.
        unapproved.SetDBRecordID(3);
        auto* rule = new CMOXRecordIDListRule(4);
        rule->m_category = CMOXRule::kCategoryCodeReview;
        rule->m_ids.AddUInt32(4);
        rule->m_modifier = 1;
        unapproved.Rules().AddRule(rule);
        std::unique_ptr<CMOXCodeReviewList> list(Reviews({Review(3, "renamed", 1), Review(4, "new", 2)}));
        // Reviews 1, 2 and 3 meet a list of 3 and 4, and 2, 3 and 4 remain. A filtered list can't
        // contain review 2 whether it still exists or not, so its absence proves nothing and the
        // row stays; review 1 should have been listed and goes.
        const QModelIndex main = m.model.UpdateCodeReviewListForMainline(*Mainline("Main"), *list, &unapproved);
        QCOMPARE(QPersistentModelIndex(main), QPersistentModelIndex(m.main));
        QCOMPARE(list->GetCount(), 0u);
        QVERIFY(!m.Review(1).isValid());
        QVERIFY(m.Review(2).isValid());
        // The persistent index survives just because the row is updated where it is. Removing and
        // inserting it again would lose the selection and the expanded state in a view.
        QVERIFY(kept.isValid());
        QCOMPARE(kept.data().toString(), QString("renamed"));
        QVERIFY(m.Review(4).isValid());
        // Without a filter every missing review goes.
        std::unique_ptr<CMOXCodeReviewList> none(Reviews({}));
        m.model.UpdateCodeReviewListForMainline(*Mainline("Main"), *none, nullptr);
        QCOMPARE(m.model.rowCount(m.main), 0);
    }

    // A review refresh keeps the rows of files it still has (their indexes
    // stay valid), removes the others and adds the new ones.
    void reviewMergeKeepsRows() {
        // The last argument makes the review claim children before any file is loaded: hasChildren
        // is true while rowCount is 0, so a view can offer to expand a row whose files are still
        // to be fetched.
        Loaded m({Review(1, "R", 2, {}, {}, "", true)});
        QVERIFY(m.model.hasChildren(m.Review(1)));
        QCOMPARE(m.model.rowCount(m.Review(1)), 0);
        m.AddFiles(1, {File(1, "Main", "a.c", 2, {}, {Comment(1, kCarl)}), File(2, "Main", "b.c", 2)});
        QPersistentModelIndex a(m.FileRow(1, 1));
        QPersistentModelIndex comment(m.model.index(0, 0, a));
        QPersistentModelIndex b(m.FileRow(1, 2));
        std::unique_ptr<CMOXCodeReview> review(Review(1, "R2", 3, {}, {}, "", true));
        // Against the loaded files 1 and 2, the refresh keeps file 1 with a new status and a
        // second comment, leaves out file 2 and brings file 3. Comment 1 is in both, so its row
        // has to survive along with its parent's.
        std::unique_ptr<CMOXCodeReviewFileList> files(
            Files({File(1, "Main", "a.c", 3, {}, {Comment(1, kCarl, true), Comment(2, kDana)}), File(3, "Main", "c.c", 2)}));
        const QModelIndex row = m.model.UpdateCodeReview(*Mainline("Main"), *review, *files);
        QCOMPARE(QPersistentModelIndex(row), QPersistentModelIndex(m.Review(1)));
        QCOMPARE(row.data().toString(), QString("R2"));
        QVERIFY(a.isValid() && comment.isValid());
        QCOMPARE(Text(a, kCodeReviewColStatus), QString("Needs attention"));
        QVERIFY(!b.isValid());
        QVERIFY(m.FileRow(1, 3).isValid());
        QCOMPARE(m.model.rowCount(a), 2);
        QCOMPARE(files->GetCount(), 0u);
        // A review of another mainline arrives with its mainline.
        std::unique_ptr<CMOXCodeReview> other(Review(9, "elsewhere", 2));
        std::unique_ptr<CMOXCodeReviewFileList> none(Files({}));
        QVERIFY(m.model.UpdateCodeReview(*Mainline("Side"), *other, *none).isValid());
        QVERIFY(m.model.GetRootIndexForMainline("Side").isValid());
        // Mainlines are looked up by exact name, letter case included.
        QVERIFY(!m.model.GetRootIndexForMainline("side").isValid());
    }

    // A proxy's private list: the server's list exactly, while the shared
    // mainline only gains and refreshes.
    void customListForProxy() {
        Loaded m({Review(1, "shared", 2)});
        CMOXTreeView view(nullptr, false);
        // The model keeps the private list under the proxy's address. The proxy is declared after
        // the model, so it is destroyed first; its list is taken out again before that happens.
        CMOXCodeReviewListSortFilterProxyModel proxy(&view, &m.model);
        std::unique_ptr<CMOXCodeReviewList> found(Reviews({Review(1, "shared2", 2), Review(2, "found", 2)}));
        // One call fills two places: the private root gets both reviews, and the shared Main
        // renames review 1 and gains review 2. The shorter list afterwards cuts the private root
        // to one row while Main keeps two.
        const QModelIndex root = m.model.UpdateCustomCodeReviewListForProxyModel(&proxy, *Mainline("Main"), *found);
        QVERIFY(root.isValid());
        QCOMPARE(QPersistentModelIndex(root), QPersistentModelIndex(m.model.GetRootIndexForProxyModel(&proxy, "Main")));
        QCOMPARE(m.model.rowCount(root), 2);
        QCOMPARE(m.model.rowCount(m.main), 2);
        QCOMPARE(m.Review(1).data().toString(), QString("shared2"));
        std::unique_ptr<CMOXCodeReviewList> fewer(Reviews({Review(2, "found", 2)}));
        m.model.UpdateCustomCodeReviewListForProxyModel(&proxy, *Mainline("Main"), *fewer);
        QCOMPARE(m.model.rowCount(root), 1);
        QCOMPARE(m.model.rowCount(m.main), 2);
        QVERIFY(m.model.GetRootIndexForProxyModel(&proxy, CZQString()).isValid());
        QVERIFY(!m.model.GetRootIndexForProxyModel(&proxy, "Other").isValid());
        m.model.RemoveCustomRootModelItemForProxyModel(&proxy);
        QVERIFY(!m.model.FindCustomProxyRootModelItem(&proxy));
        // A null proxy is accepted and must not touch the shared rows, which is why the count of
        // mainlines is checked after it.
        m.model.RemoveCustomRootModelItemForProxyModel(nullptr);
        QCOMPARE(m.model.rowCount(), 1);
    }

    void clearMainline() {
        Loaded m({Review(1, "R", 2)});
        QPersistentModelIndex review(m.Review(1));
        QVERIFY(!m.model.ClearCodeReviewListForMainline(CZQString()).isValid());
        QVERIFY(!m.model.ClearCodeReviewListForMainline("Other").isValid());
        // The index returned tells where the mainline was: its row is 0 although the model has no
        // rows left, so it serves as a position and not for reading data.
        QCOMPARE(m.model.ClearCodeReviewListForMainline("Main").row(), 0);
        QVERIFY(!review.isValid());
        QVERIFY(!m.model.FindCodeReviewInModel("Main", 1));
        QCOMPARE(m.model.rowCount(), 0);
    }

    void sortingColumns() {
        Loaded m({Review(1, "beta", 2, {kDana}, {}, "x"), Review(2, "Alpha", 4, {kAnn}, {}, "y")});
        CMOXCodeReview* first = m.model.FindCodeReviewInModel("Main", 1);
        // This changes the model's record behind its item's back, so the cached data has to be
        // rebuilt before the items are compared.
        first->m_dueDate.SetBaseDateTimeFromDouble(1800000000);
        auto* a = m.model.FindCodeReviewModelItem("Main", 1);
        auto* b = m.model.FindCodeReviewModelItem("Main", 2);
        a->BuildCachedData(m.offline.Cache());
        // Column 4 sorts by the status text: "Awaiting review" comes after "Approved", although 2
        // is less than 4. Column 2 puts Dana after ann, ignoring case. In column 5 a review with a
        // due date comes after one without. Columns 1 and 13, with no value or beyond the end,
        // tie.
        const struct {
            int column;
            int expected;
        } rows[] = {{0, 1}, {1, 0}, {2, 1}, {4, 1}, {5, 1}, {6, -1}, {8, -1}, {13, 0}};
        for (const auto& row : rows) QCOMPARE(a->LessThanByColumn(row.column, b), row.expected);
        // An item of another kind, here the mainline, compares as equal instead of being read as a
        // review.
        QCOMPARE(a->LessThanByColumn(0, m.model.GetRootItem()->ChildItem(0)), 0);
        // File paths follow the mainline's case rule.
        m.AddFiles(1, {File(1, "Main", "a.c", 2), File(2, "Main", "B.c", 2)});
        auto* f1 = m.model.FindCodeReviewFileModelItem("Main", 1, 1);
        auto* f2 = m.model.FindCodeReviewFileModelItem("Main", 1, 2);
        QCOMPARE(f1->LessThanByColumn(0, f2), -1);
        QCOMPARE(f1->LessThanByColumn(11, f2), -1);
        CMOXCodeReviewListModel sensitive(m.offline.Cache());
        std::unique_ptr<CMOXCodeReview> review(Review(1, "R", 2));
        std::unique_ptr<CMOXCodeReviewFileList> files(Files({File(1, "Main", "a.c", 2), File(2, "Main", "B.c", 2)}));
        // With the flag, character codes decide: 'a' (97) comes after 'B' (66), so the order of
        // the same two files turns round. The mainline is created by this call, as no list was
        // loaded before it.
        sensitive.UpdateCodeReview(*Mainline("Main", CMOXBranch::kFlagCaseSensitive), *review, *files);
        auto* s1 = sensitive.FindCodeReviewFileModelItem("Main", 1, 1);
        auto* s2 = sensitive.FindCodeReviewFileModelItem("Main", 1, 2);
        QCOMPARE(s1->LessThanByColumn(0, s2), 1);
        QVERIFY(!s1->IsCaseInsensitiveMainline());
        QVERIFY(f1->IsCaseInsensitiveMainline());
    }
};

// The .moc include below has to stay, because a Q_OBJECT class defined in a .cpp gets its
// meta-object code from there.
TMOX_QTEST_CLASS(CMOXCodeReviewListModelTest)

#include "CMOXCodeReviewListModel_test.moc"
