// The code review list pane through the devserver: the commands enabled per
// selection and per right, the filters and the search, the selection
// queries, deleting reviews and files (with what the server holds after),
// opening through the document, and the column menu.
#include "gui/review/CMOXCodeReviewListPane.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "support/qt/CodeReviewListSession.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/commands/CMOXPopupMenu.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/widgets/CVRQCustSortHeaderView.h"
#include "gui/review/CMOXCodeReviewCreateDlg.h"
#include "gui/review/CMOXCodeReviewDetailsPane.h"
#include "gui/review/CMOXCodeReviewListModel.h"
#include "gui/review/CMOXCodeReviewListProxyModels.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestCodeReview.h"
#include "records/CMOXBranch.h"
#include "support/qt/DragPayloads.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/CommandTables.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::ReviewListSession;
using tmoxqtest::SelectRows;
using tmoxqtest::ShownRows;
using tmoxqtest::TopRows;

// A filter id as the pane's constructor takes it, not a position in the filter box, where "All
// reviews" is entry 5. The tests that need the whole list start with it.
constexpr uint32_t kAllReviews = 6;
// Has to be the id the devserver gives bob, since it makes him the author of Bobs and the tests
// then log in under his name.
constexpr uint32_t kBobID = 5;

// Alpha (work in progress, a.txt), Beta (awaiting review, b.txt), Gamma
// (approved, c.txt), all ann's; Delta (work in progress, no files) Carl's;
// Bobs (work in progress, b.txt) Bob's.
void MakeReviews(ReviewListSession& s) {
    // A review is made first because AddFile needs the id it returns. The set is chosen so that
    // one property differs at a time: just Gamma is approved, Delta has no files, and two reviews
    // hold b.txt, so a file row is always named together with its review.
    const uint32_t alpha = s.MakeReview("Alpha", CMOXCodeReview::kWorkInProgress);
    s.AddFile(alpha, "a.txt", tmoxqtest::kFileA, {1});
    const uint32_t beta = s.MakeReview("Beta", CMOXCodeReview::kAwaitingReview);
    s.AddFile(beta, "b.txt", tmoxqtest::kFileB, {1});
    const uint32_t gamma = s.MakeReview("Gamma", CMOXCodeReview::kApproved);
    s.AddFile(gamma, "c.txt", tmoxqtest::kFileC, {1});
    s.MakeReview("Delta", CMOXCodeReview::kWorkInProgress, {tmoxqtest::kCarlID});
    const uint32_t bobs = s.MakeReview("Bobs", CMOXCodeReview::kWorkInProgress, {kBobID});
    s.AddFile(bobs, "b.txt", tmoxqtest::kFileB, {1});
}

// "OSPAD" with "-" for each disabled command: Open, Start, Select, Add Files,
// Delete.
QString Enabled(const CMOXCodeReviewListPane& pane) {
    // Each command has a fixed place, so a result can be compared as a whole: "O---D" means that
    // Open and Delete are enabled. Select is written as P because S is taken by Start.
    QString out;
    const struct {
        const QPushButton* button;
        char letter;
    } buttons[] = {{pane.m_buttonOpenReview, 'O'}, {pane.m_buttonStartReview, 'S'}, {pane.m_buttonSelect, 'P'},
                   {pane.m_buttonAddFiles, 'A'},   {pane.m_buttonDelete, 'D'}};
    for (const auto& b : buttons) out += b.button->isEnabled() ? QChar(b.letter) : QChar('-');
    return out;
}

// A document that records what it is asked to open.
class RecordingDoc : public CMOXClientDoc {
public:
    // Nothing is opened and true is returned, so the pane carries on as after a successful open.
    // The line ends with the verify flag written as 0 or 1.
    bool OpenCodeReview(const CZQString& mainline, uint32_t reviewID, bool verify) override {
        opened << QString("review %1 %2 %3").arg(mainline.GetSafeStringPtr()).arg(reviewID).arg(verify);
        return true;
    }
    bool OpenCodeReviewFile(const CZQString& mainline, uint32_t reviewID, uint32_t fileID,
                            bool byBranchFileID) override {
        opened << QString("file %1 %2 %3 %4").arg(mainline.GetSafeStringPtr()).arg(reviewID).arg(fileID).arg(
            byBranchFileID);
        return true;
    }
    // Filled in the order of the calls. The open test clears it between its steps, so that each
    // step sees just its own entries.
    QStringList opened;
};

// Asks the server and not the pane, so an expected id doesn't rest on the list being tested. The
// caller owns the list that comes back, hence the unique_ptr. With no list, or no review of that
// name, the result is 0xFFFFFFFF.
uint32_t ReviewID(ReviewListSession& s, const char* name) {
    CMOXCodeReviewList* raw = nullptr;
    s.Comms().GetCodeReviewList("Main", nullptr, raw);
    std::unique_ptr<CMOXCodeReviewList> reviews(raw);
    const CMOXCodeReview* review = reviews ? reviews->FetchCodeReviewByName(name) : nullptr;
    return review ? review->GetDBRecordID() : 0xFFFFFFFFu;
}

}  // namespace

class CMOXCodeReviewListPaneTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this after each test function, also after a failed one. The openers outlast a
    // test, and those installed by advancedFind and drop capture local variables by reference, so
    // one left in place would point to variables that are gone.
    void cleanup() {
        MOXOpeners::Install<CMOXCodeReviewStartOpener>(nullptr);
        MOXOpeners::Install<CMOXCodeReviewAddContainerOpener>(nullptr);
        MOXOpeners::Install<CMOXCodeReviewAddItemsOpener>(nullptr);
        MOXOpeners::Install<CMOXCodeReviewReportOpener>(nullptr);
        MOXOpeners::Install<CMOXCodeReviewReportDisplay>(nullptr);
        MOXOpeners::Install<CMOXCodeReviewFindOpener>(nullptr);
    }

    // The commands each selection enables, for ann (who may do everything)
    // and for Bob, who may delete reviews but not edit other authors'.
    void enablingPerSelection() {
        // Start needs a review in progress of one's own: Alpha has it, Beta is past that status
        // and Delta is Carl's. Approval takes Add Files away and protects the files, but Gamma
        // itself can still be deleted. A review together with its own file can just be deleted,
        // and files of two different reviews enable nothing.
        const struct Row {
            const char* user;
            QStringList rows;
            const char* enabled;
        } rows[] = {
            {"ann", {}, "-----"},
            {"ann", {"Alpha"}, "OSPAD"},
            {"ann", {"Beta"}, "O-PAD"},
            {"ann", {"Gamma"}, "O-P-D"},
            {"ann", {"Delta"}, "O-PAD"},
            {"ann", {"Alpha", "Alpha/a.txt"}, "----D"},
            {"ann", {"Alpha/a.txt"}, "O---D"},
            {"ann", {"Alpha/a.txt", "Beta/b.txt"}, "-----"},
            {"ann", {"Gamma/c.txt"}, "O----"},
            {"ann", {"Alpha", "Beta"}, "----D"},
            {"bob", {"Delta"}, "O-PA-"},
            {"bob", {"Alpha/a.txt"}, "O----"},
            {"bob", {"Bobs"}, "OSPAD"},
        };
        for (const Row& row : rows) {
            // Each row gets a server session of its own, so a change of user or of selection can't
            // reach the next row.
            ReviewListSession s({"group Deleters bob 94"});
            QVERIFY(s.ok);
            MakeReviews(s);
            if (QByteArray(row.user) == "bob") {
                // The reviews were made under the first login. The cache must be emptied before
                // bob logs in, or the pane could still find ann's rights and lists in it. The pane
                // is built after the switch for the same reason.
                s.session.doc.ClientCache()->LogoutAndClearCache();
                QVERIFY(tmoxqtest::LogInToDevServer(s.session.doc, s.session.server, "bob"));
            }
            CMOXCodeReviewListPane pane(nullptr, &s.session.doc, "Main", kAllReviews);
            // Makes sure that the five reviews are listed before anything is selected, so that a
            // load that failed is not taken for a wrong enabled state.
            QCOMPARE(TopRows(*pane.m_treeviewCodeReviews).size(), 5);
            QVERIFY2(SelectRows(pane, row.rows), qPrintable(row.rows.join(",")));
            QCOMPARE(Enabled(pane), QString(row.enabled));
            QVERIFY(pane.m_buttonCreateReview->isEnabled());
            QVERIFY(pane.m_radioAllReviews->isChecked());
            // Limiting the work to the selected reviews makes sense just with a selection, so the
            // radio button is off for the empty row alone, while the one for all reviews stays
            // checked.
            QCOMPARE(pane.m_radioSelectedReviews->isEnabled(), !row.rows.isEmpty());
            // The list actions follow their buttons.
            QCOMPARE(pane.GetListActions()->actionCRDelete->isEnabled(), pane.m_buttonDelete->isEnabled());
            QCOMPARE(pane.GetListActions()->actionCROpenCodeReview->isEnabled(), pane.m_buttonOpenReview->isEnabled());
        }
    }

    // The built-in filters in their order with the advanced find last; a
    // preset filter id picks its entry (0 and 0xFFFFFFFF never do); each
    // filter lists what it lets through.
    void filters() {
        ReviewListSession s;
        QVERIFY(s.ok);
        MakeReviews(s);
        const QStringList names = {"Reviews requiring my action", "Unapproved reviews I am an author for",
                                   "Unapproved reviews I am a reviewer for", "All unapproved reviews",
                                   "All approved reviews", "All reviews", "<Advanced find...>"};
        // The first two values stand for no usable preset and fall back to entry 0. For 4 the id
        // and the position happen to be the same number.
        for (uint32_t preset : {0u, 0xFFFFFFFFu, 4u}) {
            CMOXCodeReviewListPane pane(nullptr, &s.session.doc, "Main", preset);
            QStringList entries;
            for (int i = 0; i < pane.m_comboFilter->count(); ++i) entries << pane.m_comboFilter->itemText(i);
            QCOMPARE(entries, names);
            QCOMPARE(pane.m_comboFilter->currentIndex(), preset == 4 ? 4 : 0);
        }
        // Of ann's three reviews entry 1 leaves out Gamma, which is approved. Entry 3 adds those
        // of Bob and Carl, and entry 4 shows what entry 3 left out.
        const struct Row {
            int entry;
            QStringList shown;
        } rows[] = {
            {1, {"Alpha", "Beta"}},
            {3, {"Alpha", "Beta", "Bobs", "Delta"}},
            {4, {"Gamma"}},
        };
        for (const Row& row : rows) {
            CMOXCodeReviewListPane pane(nullptr, &s.session.doc, "Main", kAllReviews);
            // setCurrentIndex emits its signal before it returns, so the list has already been
            // filled again when the next line reads it. The pane starts on all reviews, which
            // makes each of the three entries a real change.
            pane.m_comboFilter->setCurrentIndex(row.entry);
            QCOMPARE(TopRows(*pane.m_treeviewCodeReviews), row.shown);
            QCOMPARE(pane.GetCurrentFilterID(), row.entry == 1 ? 1u : row.entry == 3 ? 3u : 4u);
        }
    }

    // The advanced find: its filter becomes "Find results" before the last
    // entry (kept once over two finds); a cancelled find goes back to the
    // filter in use; another filter removes the entry.
    void advancedFind() {
        ReviewListSession s;
        QVERIFY(s.ok);
        MakeReviews(s);
        int asked = 0;
        bool cancel = false;
        // Takes the place of the find dialog. A returned filter means the search was confirmed and
        // null means it was cancelled; the counter shows how often the pane asked.
        MOXOpeners::Install<CMOXCodeReviewFindOpener>(
            [&](QWidget*, CMOXClientDoc*, const CMOXNamedFilter* current) -> CMOXNamedFilter* {
                ++asked;
                if (cancel) return nullptr;
                auto* filter = new CMOXNamedFilter();
                filter->m_name = "mine";
                filter->SetDBRecordID(42);
                (void)current;
                return filter;
            });
        CMOXCodeReviewListPane pane(nullptr, &s.session.doc, "Main", kAllReviews);
        CMOXComboBox& combo = *pane.m_comboFilter;
        for (int round = 0; round < 2; ++round) {
            // Choosing the last entry runs the opener inside this call. In the first round that is
            // index 6 of 7 entries; the results entry then takes place 6 and the find moves to 7.
            // In the second round index 7 is chosen and the count must stay at 8.
            combo.setCurrentIndex(combo.count() - 1);
            QCOMPARE(combo.count(), 8);
            QCOMPARE(combo.itemText(6), QString("Find results"));
            QCOMPARE(combo.currentIndex(), 6);
            // The pane does not report the filter's own id 42. For find results it gives
            // 0xFFFFFFFF, the value that the preset handling in filters() never matches to an
            // entry.
            QCOMPARE(pane.GetCurrentFilterID(), 0xFFFFFFFFu);
        }
        combo.setCurrentIndex(3);
        QCOMPARE(combo.count(), 7);
        QCOMPARE(pane.GetCurrentFilterID(), 3u);
        cancel = true;
        // The box has already moved to the find entry when the opener returns null, so the pane
        // has to put it back on entry 3 itself. The count of 3 covers the two rounds above and
        // this one.
        combo.setCurrentIndex(combo.count() - 1);
        QCOMPARE(combo.currentIndex(), 3);
        QCOMPARE(asked, 3);
        QCOMPARE(combo.count(), 7);
    }

    // The search text as typed and what it finds.
    void search() {
        ReviewListSession s;
        QVERIFY(s.ok);
        MakeReviews(s);
        CMOXCodeReviewListPane pane(nullptr, &s.session.doc, "Main", kAllReviews);
        // Outer spaces go, and so does a pair of quotes around the whole text. A lone quote inside
        // is dropped, while the pair in a"l"pha stays. With quotes around the text and one inside,
        // just the outer two go. What remains is put between asterisks, except that an empty text
        // stays empty instead of becoming "**".
        const struct Row {
            QString typed;
            QString pattern;
        } rows[] = {
            {"  lph ", "*lph*"},
            {"\"lph\"", "*lph*"},
            {"al\"pha", "*alpha*"},
            {"a\"l\"pha", "*a\"l\"pha*"},
            {"\"Appr\"oved\"", "*Appr\"oved*"},
            {"", ""},
        };
        for (const Row& row : rows) {
            pane.slotSearchTextEntered(row.typed);
            QCOMPARE(QString::fromUtf8(pane.GetProxy()->m_searchText.GetSafeStringPtr()), row.pattern);
        }
        // A piece from the middle of a name is enough to find Alpha.
        pane.slotSearchTextEntered("lph");
        QCOMPARE(TopRows(*pane.m_treeviewCodeReviews), QStringList{"Alpha"});
        // No review has this word in its name. Gamma is found by its status text, "Approved",
        // which also shows that the search ignores case.
        pane.slotSearchTextEntered("approved");
        QCOMPARE(TopRows(*pane.m_treeviewCodeReviews), QStringList{"Gamma"});
        pane.slotSearchTextEntered("");
        QCOMPARE(TopRows(*pane.m_treeviewCodeReviews).size(), 5);
    }

    // Selection queries: the name, the link data, the counts, selecting by
    // id and by branch file id (a missing one warned about).
    void selectionQueries() {
        ReviewListSession s;
        QVERIFY(s.ok);
        MakeReviews(s);
        CMOXCodeReviewListPane pane(nullptr, &s.session.doc, "Main", kAllReviews);
        // Gamma is the one approved review of the five, which leaves 4.
        int total = 0, unapproved = 0;
        pane.GetCodeReviewCounts(total, unapproved);
        QCOMPARE(total, 5);
        QCOMPARE(unapproved, 4);
        const uint32_t alpha = ReviewID(s, "Alpha");
        QVERIFY(SelectRows(pane, {"Alpha"}));
        QCOMPARE(QString(pane.GetSelectionName().GetSafeStringPtr()), QString("Alpha"));
        CZQString mainline;
        // The file id is 0 when a review row is selected, so a caller can tell a link to a review
        // from a link to a file. With a file row it is the id that was given to AddFile.
        uint32_t review = 0, file = 0;
        pane.PopulateSelectedData(mainline, review, file);
        QCOMPARE(QString(mainline.GetSafeStringPtr()), QString("Main"));
        QCOMPARE(review, alpha);
        QCOMPARE(file, 0u);
        QVERIFY(SelectRows(pane, {"Alpha/a.txt"}));
        QCOMPARE(QString(pane.GetSelectionName().GetSafeStringPtr()), QString("Alpha - File a.txt"));
        pane.PopulateSelectedData(mainline, review, file);
        QCOMPARE(file, tmoxqtest::kFileA);
        QVERIFY(SelectRows(pane, {"Alpha", "Beta"}));
        // There is no name for more than one row; the result is empty and not the first row's
        // name.
        QVERIFY(pane.GetSelectionName().IsEmpty());

        // Cleared first, so that the selection checked below can come from nothing but the call
        // with the id.
        pane.m_treeviewCodeReviews->clearSelection();
        QStringList shown = tmoxqtest::MessagesDuring([&] { pane.SetSelectedCodeReviewByID("Main", alpha, true); });
        QVERIFY(shown.isEmpty());
        QCOMPARE(QString(pane.GetSingleSelectedCodeReview()->m_name.GetSafeStringPtr()), QString("Alpha"));
        // The last argument decides about the warning: the same missing id gives one message with
        // true and none with false.
        shown = tmoxqtest::MessagesDuring([&] { pane.SetSelectedCodeReviewByID("Main", 999, true); });
        QCOMPARE(shown, QStringList{"Cannot find a code review on the Main mainline branch with ID 999."});
        QVERIFY(tmoxqtest::MessagesDuring([&] { pane.SetSelectedCodeReviewByID("Main", 999, false); }).isEmpty());
        shown = tmoxqtest::MessagesDuring(
            [&] { pane.SetSelectedFileForCodeReviewID("Main", ReviewID(s, "Beta"), tmoxqtest::kFileB); });
        QVERIFY(shown.isEmpty());
        CMOXCodeReviewFileListShared files;
        QVERIFY(pane.GetSelectedCodeReviewFiles(files, false));
        QCOMPARE(files.GetCount(), 1u);
        // Alpha exists but holds no file with id 5. This call has no switch for the warning, and
        // its message names both ids.
        shown = tmoxqtest::MessagesDuring([&] { pane.SetSelectedFileForCodeReviewID("Main", alpha, 5); });
        QCOMPARE(shown, QStringList{QString("Cannot find a code review on the Main mainline branch with ID %1 and "
                                            "BranchFileID 5.")
                                        .arg(alpha)});
    }

    // Open and activation go to the document: a review, one file, several
    // files of one review each once; a file row with activation switched
    // off opens nothing.
    void open() {
        ReviewListSession s;
        QVERIFY(s.ok);
        const uint32_t alpha = s.MakeReview("Alpha", CMOXCodeReview::kWorkInProgress);
        s.AddFile(alpha, "a.txt", tmoxqtest::kFileA, {1});
        s.AddFile(alpha, "b.txt", tmoxqtest::kFileB, {1});
        // The pane gets this document with a login of its own, so that its calls land in the
        // recording overrides. The session's document has done its part once the reviews are made.
        RecordingDoc doc;
        QVERIFY(tmoxqtest::LogInToDevServer(doc, s.session.server));
        CMOXCodeReviewListPane pane(nullptr, &doc, "Main", kAllReviews);
        QVERIFY(SelectRows(pane, {"Alpha"}));
        pane.m_buttonOpenReview->click();
        QCOMPARE(doc.opened, QStringList{QString("review Main %1 0").arg(alpha)});
        doc.opened.clear();
        // Two files of one review lead to two separate opens. Their order is left open; the lines
        // just have to differ, which they would not if one file were opened twice.
        QVERIFY(SelectRows(pane, {"Alpha/a.txt", "Alpha/b.txt"}));
        pane.slotOpenCodeReview();
        QCOMPARE(doc.opened.size(), 2);
        QVERIFY(doc.opened.at(0) != doc.opened.at(1));
        doc.opened.clear();
        const QModelIndex file = tmoxqtest::RowOf(*pane.m_treeviewCodeReviews, "Alpha", "a.txt");
        pane.slotItemDoubleClicked(file);
        QCOMPARE(doc.opened.size(), 1);
        QVERIFY(doc.opened.at(0).startsWith(QString("file Main %1 ").arg(alpha)));
        doc.opened.clear();
        // Switches off opening a file row by double click. The index is the one that worked a few
        // lines above, so the silence is due to the switch.
        pane.SetFileActivationEnabled(false);
        pane.slotItemDoubleClicked(file);
        QVERIFY(doc.opened.isEmpty());
        // A hidden Open does nothing, even through its action.
        pane.HideOpenReviewOption();
        QVERIFY(SelectRows(pane, {"Alpha"}));
        // With no command lacking a handler, the trigger below stays without effect because Open
        // is hidden and not because nothing is connected to it.
        QCOMPARE(tmoxqtest::CommandsWithoutHandler(*pane.GetListActions()), QStringList());
        pane.GetListActions()->actionCROpenCodeReview->trigger();
        QVERIFY(doc.opened.isEmpty());
    }

    // Deleting reviews: refused without the right to edit other authors'
    // reviews, asked first (No keeps them), the first failure ends the loop.
    void deleteReviews() {
        // In the last row the file is selected along with its own review. One question about
        // reviews is asked and none about files, since the file goes with the review.
        const struct Row {
            const char* user;
            QStringList selected;
            const char* answer;
            QStringList shown;
            QStringList held;
        } rows[] = {
            {"ann", {"Alpha", "Beta"}, "&Yes",
             {"Are you sure you want to delete the selected code reviews?\nThere is no undo available."},
             {"Bobs", "Delta", "Gamma"}},
            {"ann", {"Alpha", "Beta"}, "&No",
             {"Are you sure you want to delete the selected code reviews?\nThere is no undo available."},
             {"Alpha", "Beta", "Bobs", "Delta", "Gamma"}},
            {"ann", {"Alpha", "Alpha/a.txt"}, "&Yes",
             {"Are you sure you want to delete the selected code reviews?\nThere is no undo available."},
             {"Beta", "Bobs", "Delta", "Gamma"}},
        };
        for (const Row& row : rows) {
            ReviewListSession s;
            QVERIFY(s.ok);
            MakeReviews(s);
            CMOXCodeReviewListPane pane(nullptr, &s.session.doc, "Main", kAllReviews);
            QVERIFY(SelectRows(pane, row.selected));
            // The answer has to be prepared before the click, because the click doesn't return
            // until the question box is closed. Run gives back the texts of the boxes that were
            // shown.
            Driver driver({Answer(row.answer)});
            const QStringList shown = driver.Run([&] { pane.m_buttonDelete->click(); });
            QCOMPARE(shown, row.shown);
            // The server and the view are both checked: a row that vanished from the tree alone,
            // or stayed there after the delete, would fail one of the two.
            QCOMPARE(s.Held(), row.held);
            QCOMPARE(TopRows(*pane.m_treeviewCodeReviews), row.held);
        }
    }

    // Bob may delete but is no author of Alpha: refused with nothing sent;
    // his own review goes.
    void deleteNeedsAuthorship() {
        ReviewListSession s({"group Deleters bob 94"});
        QVERIFY(s.ok);
        MakeReviews(s);
        s.session.doc.ClientCache()->LogoutAndClearCache();
        QVERIFY(tmoxqtest::LogInToDevServer(s.session.doc, s.session.server, "bob"));
        CMOXCodeReviewListPane pane(nullptr, &s.session.doc, "Main", kAllReviews);
        // The allowed case comes first and shows that bob's right to delete works at all, so the
        // refusal for Alpha can't be put down to a missing right.
        QVERIFY(SelectRows(pane, {"Bobs"}));
        Driver driver({Answer("&Yes")});
        driver.Run([&] { pane.m_buttonDelete->click(); });
        QVERIFY(!s.Held().contains("Bobs"));
        // Delete is disabled for Alpha; the command refuses through its action too.
        QVERIFY(SelectRows(pane, {"Alpha"}));
        QVERIFY(!pane.m_buttonDelete->isEnabled());
        // Deleting Bobs has already left its request in the record, so the number is compared
        // before and after instead of with 0.
        const size_t before = s.session.record.All(CMOXRequestDeleteCodeReview::kType).size();
        QVERIFY(tmoxqtest::MessagesDuring([&] { pane.GetListActions()->actionCRDelete->trigger(); }).isEmpty());
        QCOMPARE(s.session.record.All(CMOXRequestDeleteCodeReview::kType).size(), before);
    }

    // Deleting files: one file sends one request, two go in one bundle.
    void deleteFiles() {
        for (int count : {1, 2}) {
            ReviewListSession s;
            QVERIFY(s.ok);
            const uint32_t alpha = s.MakeReview("Alpha", CMOXCodeReview::kWorkInProgress);
            s.AddFile(alpha, "a.txt", tmoxqtest::kFileA, {1});
            s.AddFile(alpha, "b.txt", tmoxqtest::kFileB, {1});
            s.AddFile(alpha, "c.txt", tmoxqtest::kFileC, {1});
            CMOXCodeReviewListPane pane(nullptr, &s.session.doc, "Main", kAllReviews);
            QStringList selected = {"Alpha/a.txt", "Alpha/b.txt"};
            // Takes the first "count" paths, so the same body runs with one file and with two.
            selected = selected.mid(0, count);
            QVERIFY(SelectRows(pane, selected));
            Driver driver({Answer("&Yes")});
            const QStringList shown = driver.Run([&] { pane.m_buttonDelete->click(); });
            QCOMPARE(shown, QStringList{"Are you sure you want to delete the selected code review files?\nThere is "
                                        "no undo available."});
            // c.txt is never selected and must be left in both rounds, on the server as well as in
            // the list.
            QCOMPARE(s.HeldFiles(alpha), count == 1 ? QStringList({"b.txt", "c.txt"}) : QStringList({"c.txt"}));
            // The record lists a bundle's members too.
            QCOMPARE(s.session.record.All(CMOXRequestDeleteCodeReviewFile::kType).size(), size_t(count));
            // One file goes as a plain request without a bundle around it. Two share one bundle,
            // so the deletion costs a single round trip.
            QCOMPARE(s.session.record.All(CMOXRequestBundledRequests::kType).size(), count == 1 ? 0u : 1u);
            const QStringList left = count == 1 ? QStringList({"Alpha", "  Main/b.txt", "  Main/c.txt"})
                                                : QStringList({"Alpha", "  Main/c.txt"});
            QCOMPARE(ShownRows(*pane.m_treeviewCodeReviews), left);
        }
    }

    // A refused delete, of one file or of a whole bundle, is told with the
    // reason after the prefix and leaves the review's files as they were.
    void deleteFilesRefused() {
        // Makes the server answer the delete request for a file with an error. The number comes
        // from the request class, so the option and the expected message follow it if it changes.
        const std::string fault = "error-type=" + std::to_string(CMOXRequestDeleteCodeReviewFile::kType);
        const struct {
            int count;
            QString told;
        } rows[] = {
            {1, QString("Error deleting code review files: Fault switch: error reply for request type %1.")
                    .arg(CMOXRequestDeleteCodeReviewFile::kType)},
            {2, QString("Error deleting code review files: Fault switch: error reply for request type %1.")
                    .arg(CMOXRequestDeleteCodeReviewFile::kType)},
        };
        for (const auto& [count, told] : rows) {
            ReviewListSession s({}, {"--fault", fault});
            QVERIFY(s.ok);
            const uint32_t alpha = s.MakeReview("Alpha", CMOXCodeReview::kWorkInProgress);
            s.AddFile(alpha, "a.txt", tmoxqtest::kFileA, {1});
            s.AddFile(alpha, "b.txt", tmoxqtest::kFileB, {1});
            CMOXCodeReviewListPane pane(nullptr, &s.session.doc, "Main", kAllReviews);
            // With one path the plain request is refused, with two the whole bundle. Both must
            // read the same to the user, so the expected text is the same in the two rows.
            QVERIFY(SelectRows(pane, QStringList({"Alpha/a.txt", "Alpha/b.txt"}).mid(0, count)));
            Driver driver({Answer("&Yes")});
            const QStringList shown = driver.Run([&] { pane.m_buttonDelete->click(); });
            QCOMPARE(shown,
                     QStringList({"Are you sure you want to delete the selected code review files?\nThere is "
                                  "no undo available.",
                                  told}));
            // Checked on the server and with both files in either case: a refused bundle must not
            // have deleted some of its members.
            QCOMPARE(s.HeldFiles(alpha), QStringList({"a.txt", "b.txt"}));
        }
    }

    // Files refused inside a bundle: the first refusal's reason is told once,
    // the other files are deleted, and the list shows what the server holds.
    void deleteFilesMemberRefused() {
        const QString type = QString::number(CMOXRequestDeleteCodeReviewFile::kType);
        const QString told =
            QString("Error deleting code review files: Fault switch: error reply for member type %1.").arg(type);
        // ":2" refuses the second member, which is b.txt. The files before and after it are still
        // deleted, so one refusal doesn't stop the rest of the bundle. The last row refuses all
        // three.
        const struct {
            const char* name;
            QString fault;
            QStringList held;
        } rows[] = {
            {"none refused", QString(), {}},
            {"the middle one refused", "member-error-at=" + type + ":2", {"b.txt"}},
            {"all refused", "member-error-type=" + type, {"a.txt", "b.txt", "c.txt"}},
        };
        for (const auto& row : rows) {
            std::vector<std::string> options;
            // Without a fault the session starts with no options, so the first row is the ordinary
            // delete of three files against which the other two can be read.
            if (!row.fault.isEmpty()) options = {"--fault", row.fault.toStdString()};
            ReviewListSession s({}, options);
            QVERIFY2(s.ok, row.name);
            const uint32_t alpha = s.MakeReview("Alpha", CMOXCodeReview::kWorkInProgress);
            s.AddFile(alpha, "a.txt", tmoxqtest::kFileA, {1});
            s.AddFile(alpha, "b.txt", tmoxqtest::kFileB, {1});
            s.AddFile(alpha, "c.txt", tmoxqtest::kFileC, {1});
            CMOXCodeReviewListPane pane(nullptr, &s.session.doc, "Main", kAllReviews);
            QVERIFY2(SelectRows(pane, {"Alpha/a.txt", "Alpha/b.txt", "Alpha/c.txt"}), row.name);
            Driver driver({Answer("&Yes")});
            const QStringList shown = driver.Run([&] { pane.m_buttonDelete->click(); });
            QStringList expected = {"Are you sure you want to delete the selected code review files?\nThere is "
                                    "no undo available."};
            // Files are held just where something was refused, so this list also decides whether
            // an error is expected. It is added once, also for the row with three refusals.
            if (!row.held.isEmpty()) expected << told;
            QCOMPARE(shown, expected);
            QCOMPARE(s.session.record.All(CMOXRequestBundledRequests::kType).size(), size_t(1));
            QCOMPARE(s.HeldFiles(alpha), row.held);
            // The expected tree is built from the files the server should hold: the review, then
            // each file indented by two spaces with its mainline path. Alpha stays even when its
            // last file has gone.
            QStringList listed = {"Alpha"};
            for (const QString& name : row.held) listed << "  Main/" + name;
            QCOMPARE(ShownRows(*pane.m_treeviewCodeReviews), listed);
        }
    }

    // Create runs the create dialog and shows the new review.
    void create() {
        ReviewListSession s;
        QVERIFY(s.ok);
        CMOXCodeReviewListPane pane(nullptr, &s.session.doc, "Main", kAllReviews);
        // The dialog runs inside the click on Create, so the step that fills it in has to be
        // handed over beforehand. It sets a name and presses OK, as a user would.
        Driver driver({tmoxqtest::On<CMOXCodeReviewCreateDlg>([](CMOXCodeReviewCreateDlg& dialog) {
            dialog.m_paneDetails->m_editName->setText("Fresh");
            dialog.m_buttonOK->click();
        })});
        driver.Run([&] { pane.m_buttonCreateReview->click(); });
        // Tells that the step was really used. Without it, a dialog that never appeared would go
        // unnoticed until the list is compared.
        QVERIFY(driver.Done());
        QCOMPARE(ShownRows(*pane.m_treeviewCodeReviews), QStringList{"Fresh"});
    }

    // Dropped files go to the add-items dialog for the review dropped on;
    // files of another mainline are refused.
    void drop() {
        ReviewListSession s({"mainline Other MID-2", "file Other/x.txt text 1 0 x"});
        QVERIFY(s.ok);
        MakeReviews(s);
        QStringList added;
        // Stands in for the add-items dialog and notes the branch, the number of files and the
        // review it was called for. It returns false, so the pane goes on as if nothing had been
        // added.
        MOXOpeners::Install<CMOXCodeReviewAddItemsOpener>([&](QWidget*, CMOXClientDoc*,
                                                              const CMOXBranch& branch,
                                                              const CMOXFileList& items, uint32_t review) {
            added << QString("%1 %2 %3").arg(branch.m_name.GetSafeStringPtr()).arg(items.GetCount()).arg(review);
            return false;
        });
        CMOXCodeReviewListPane pane(nullptr, &s.session.doc, "Main", kAllReviews);
        // Builds the dragged data the way a drag would carry it, a list of one file encoded for
        // its mainline, and gives it to the slot together with the row dropped on. What comes back
        // is the messages shown meanwhile.
        const auto dropOn = [&](const char* review, const char* mainline, const char* mime) {
            CMOXFileList list;
            auto* item = new CMOXFileListObj();
            item->m_repositoryPath = mainline;
            item->m_name = "a.txt";
            list.AddMOXFileListObjToList(item, false, false);
            QMimeData data;
            data.setData(mime, tmoxqtest::FileListDragBytes(list, mainline));
            const QModelIndex row = tmoxqtest::RowOf(*pane.m_treeviewCodeReviews, review);
            return tmoxqtest::MessagesDuring([&] { pane.slotDroppedData(&data, row); });
        };
        // Both file list formats are accepted. The same bytes labelled as plain text are ignored
        // without a message, while files of the wrong mainline are refused with one.
        QVERIFY(dropOn("Alpha", "Main", kCodeReviewDropMimeFileList).isEmpty());
        QVERIFY(dropOn("Beta", "Main", kCodeReviewDropMimeAnalyzeRiskFileList).isEmpty());
        QVERIFY(dropOn("Alpha", "Main", "text/plain").isEmpty());
        QCOMPARE(dropOn("Alpha", "Other", kCodeReviewDropMimeFileList),
                 QStringList{"Error adding files to code review: You cannot add the files because they are in a "
                             "different mainline branch."});
        // Exactly two calls came through, one file each, in the order of the drops. Neither the
        // plain text nor the files of Other got as far as the dialog.
        QCOMPARE(added, (QStringList{QString("Main 1 %1").arg(ReviewID(s, "Alpha")),
                                     QString("Main 1 %1").arg(ReviewID(s, "Beta"))}));
    }

    // What the report is given: every shown review, or the selected reviews
    // and files (a file's review among the reviews and the file reviews).
    void reportSelection() {
        ReviewListSession s;
        QVERIFY(s.ok);
        MakeReviews(s);
        CMOXCodeReviewListPane pane(nullptr, &s.session.doc, "Main", kAllReviews);
        QVERIFY(SelectRows(pane, {"Beta", "Alpha/a.txt"}));
        CMOXCodeReviewListShared reviews;
        CAdvDynamicArray files(4), fileReviews(4);
        // With true the selection is ignored: all five shown reviews are given and the two file
        // arrays stay empty, so they can be used again for the second call.
        pane.GetSelectedCodeReviewsForReportOn(true, reviews, files, fileReviews);
        QCOMPARE(reviews.GetCount(), 5u);
        QCOMPARE(files.GetCount(), 0u);
        CMOXCodeReviewListShared chosen;
        // Beta is there because it is selected itself, Alpha because one of its files is. So two
        // reviews come with one file, and the third array names that file's review.
        pane.GetSelectedCodeReviewsForReportOn(false, chosen, files, fileReviews);
        QCOMPARE(chosen.GetCount(), 2u);
        QCOMPARE(files.GetCount(), 1u);
        QCOMPARE(fileReviews.GetCount(), 1u);
        // These arrays count from 1, so with one entry this is the first and the last.
        QCOMPARE(fileReviews.GetUInt32At(1), ReviewID(s, "Alpha"));
    }

    // The column menu: columns 0 to 8, the first fixed; hiding the sort
    // column sorts by another first; a shown column gets width 100.
    void columns() {
        ReviewListSession s;
        QVERIFY(s.ok);
        MakeReviews(s);
        CMOXCodeReviewListPane pane(nullptr, &s.session.doc, "Main", kAllReviews);
        QHeaderView* header = pane.m_treeviewCodeReviews->header();
        // To start with, columns 0 to 7 are shown and 8 to 12 hidden. The menu has entries for 0
        // to 8, so the last four can't be switched on from there.
        for (int column = 0; column < 13; ++column) QCOMPARE(header->isSectionHidden(column), column >= 8);
        const QList<QAction*> entries = pane.GetColumnMenu()->actions();
        QCOMPARE(entries.size(), 9);
        QVERIFY(!entries.at(0)->isEnabled());
        entries.at(0)->setData(0);
        // The slot takes the column from the action's data and whether to show it from its check
        // mark. It is called directly, because setChecked doesn't emit triggered.
        entries.at(8)->setData(8);
        entries.at(8)->setChecked(true);
        pane.slotCustomColumnActionClicked(entries.at(8));
        QVERIFY(!header->isSectionHidden(8));
        // When the header stretches its last section, the width of column 8 depends on the space
        // left over, so 100 can be asked for just without stretching.
        QCOMPARE(header->sectionSize(8) == 100 || header->stretchLastSection(), true);
        // Column 4 has to be the sort column before it is hidden. Otherwise the last check would
        // hold without the pane having changed the sorting.
        pane.m_treeviewCodeReviews->Sort(4, Qt::AscendingOrder, -1, Qt::AscendingOrder);
        entries.at(4)->setData(4);
        entries.at(4)->setChecked(false);
        pane.slotCustomColumnActionClicked(entries.at(4));
        QVERIFY(header->isSectionHidden(4));
        QVERIFY(pane.m_treeviewCodeReviews->GetSortHeader()->m_primarySortCol != 4);
    }
};

TMOX_QTEST_CLASS(CMOXCodeReviewListPaneTest)
#include "CMOXCodeReviewListPane_test.moc"
