// The create code review dialog through the devserver: created through the
// file-operation dialogs' creator (what the server holds afterwards), each
// refusal with its text and nothing sent, the notes and name limits, a
// server failure that keeps the dialog open, and Cancel.
#include "gui/review/CMOXCodeReviewCreateDlg.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QtTest>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/widgets/CVRQComboBoxItemModel.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/review/CMOXCodeReviewDetailsPane.h"
#include "protocol/CMOXRequestCodeReview.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXUserDetail.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;

// Record ids of users in the dev server's data. Expected strings further down spell them out as
// digits ("authors 2", "|2|5"), so changing an id here means changing those strings too.
constexpr uint32_t kAnn = 2;
constexpr uint32_t kCarl = 3;
constexpr uint32_t kDana = 4;
constexpr uint32_t kBob = 5;

// Positions in the array start at 1, so the loop runs from 1 through GetCount(). The ids 2 and 3
// give "2,3", and an empty array gives "".
std::string Ids(const CAdvDynamicArray& ids) {
    std::string out;
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) out += (out.empty() ? "" : ",") + std::to_string(ids.GetUInt32At(i));
    return out;
}

// The review as the server holds it: "name|notes|status|authors|reviewers".
std::string Held(CMOXClientDoc& doc, uint32_t id) {
    CMOXCodeReview* raw = nullptr;
    CMOXCodeReviewFileList* files = nullptr;
    // A failed request and a reply without a review both come back as "none", which checks() uses
    // as the mark for a review the server doesn't hold.
    if (doc.Comms()->GetCodeReview("Main", id, raw, files) != 0 || !raw) return "none";
    // From here the two unique_ptrs own what the call handed out, so both records are freed once
    // the returned string has been built. A null file list is fine for unique_ptr.
    std::unique_ptr<CMOXCodeReview> review(raw);
    std::unique_ptr<CMOXCodeReviewFileList> owned(files);
    return std::string(review->m_name.GetSafeStringPtr()) + "|" + review->m_notes.GetSafeStringPtr() + "|" +
           std::to_string(review->m_status) + "|" + Ids(review->m_authors) + "|" + Ids(review->m_reviewers);
}

// Turns a braced list of ids into the array type CreateCodeReview takes. An empty list gives an
// empty array, which stands for no author or no reviewer picked.
CAdvDynamicArray Array(const std::vector<uint32_t>& ids) {
    CAdvDynamicArray array(4);
    for (uint32_t id : ids) array.AddUInt32(id);
    return array;
}

// Counts just the add/edit requests, so login and lookup traffic doesn't matter. The record
// belongs to one Session: a test with a new Session starts from zero, one that keeps its Session
// sees the sum.
size_t Sent(const Session& s) { return s.record.All(CMOXRequestAddEditCodeReview::kType).size(); }

}  // namespace

// Most tests open their own logged-in Session and reach the dialog in one of three ways: through
// the registered creator with a Driver acting on the open dialog, through the static
// CreateCodeReview, or by building the dialog and reading its pane directly. A failed QVERIFY or
// QCOMPARE returns from the function it stands in, so the checks after it don't run.
class CMOXCodeReviewCreateDlgTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init() before and cleanup() after each test function, also after a failed one.
    // MOXOpeners::Ask needs the creator registered, and installing nullptr afterwards keeps the
    // registration from outliving the test.
    void init() { CMOXCodeReviewCreateDlg::RegisterAsCodeReviewCreator(); }
    void cleanup() { MOXOpeners::Install<CMOXCodeReviewCreator>(nullptr); }

    // The check-in's way in: the comment as the notes, ann the locked-in
    // author; the user names the review, adds Bob and presses OK.
    void createdThroughTheCreator() {
        Session s({});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        std::string opened;
        // The step has to be in place before Run() opens the dialog, because Ask doesn't return
        // until the dialog has closed. It reads the opening state first and only then fills in the
        // fields, so "opened" holds what the user would find.
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXCodeReviewCreateDlg>([&](CMOXCodeReviewCreateDlg& dialog) {
            CMOXCodeReviewDetailsPane* pane = dialog.m_paneDetails;
            CAdvDynamicArray authors(4);
            pane->m_comboAuthors->GetArrayOfSelectedItems(authors, true);
            // Each part is added only if it holds, so the single comparison with "notes-only
            // authors 2" proves three things: the status label is hidden, the notes-only page is
            // in front, and ann is the one author.
            opened = std::string(pane->m_labelStatus->isVisibleTo(&dialog) ? "status " : "") +
                     (pane->m_stackDetails->currentWidget() == pane->m_pageNotesOnly ? "notes-only " : "") +
                     "authors " + Ids(authors);
            pane->m_editName->setText("Fix review");
            pane->m_comboReviewers->SetSelByData(kBob, false);
            dialog.m_buttonOK->click();
        })});
        // Starting from kNoReview makes the later id check meaningful: a different value can only
        // have been written during the call.
        uint32_t id = CMOXCodeReviewCreateDlg::kNoReview;
        bool created = false;
        const QStringList shown = driver.Run([&] {
            created = MOXOpeners::Ask<CMOXCodeReviewCreator>(&s.doc, nullptr, "Main", "the comment", id);
        });
        QVERIFY(driver.Done());
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QVERIFY(created);
        QCOMPARE(QString::fromStdString(opened), QString("notes-only authors 2"));
        QVERIFY(id != CMOXCodeReviewCreateDlg::kNoReview);
        // Read by the separators: the name typed in the step, the notes passed to Ask, status 1,
        // author 2 (ann) and reviewer 5 (Bob).
        QCOMPARE(QString::fromStdString(Held(s.doc, id)), QString("Fix review|the comment|1|2|5"));
    }

    // The checks in their order; a refused try sends nothing, an accepted
    // one creates the review. Notes of 1024 characters pass, 1025 do not,
    // counted as characters also beyond the 16-bit range.
    void checks() {
        const QString refusedNotes = "Notes must be less than 1025 characters long.";
        // The first row breaks all three rules (no name, 2000 characters, no author) and expects
        // only the name message; the second breaks two and expects the notes message. Together
        // they fix the order name, notes, author. Rows that leave out the last member get 0x00E9,
        // which takes two bytes in UTF-8, so 1024 of them would fail a limit counted in bytes.
        const struct Row {
            const char* name;
            QString reviewName;
            int notesLength;
            std::vector<uint32_t> authors;
            QString shown;  // empty: created
            char32_t character = 0x00E9;
        } rows[] = {
            {"empty name and no author", "", 2000, {}, "You must enter a valid name for the code review."},
            {"notes too long, no author", "R", 1025, {}, refusedNotes},
            {"no author", "R", 0, {}, "You must select an author for the code review."},
            {"notes at the limit", "R", 1024, {kAnn}, ""},
            {"notes at the limit, outside 16 bits", "R", 1024, {kAnn}, "", 0x1F600},
            {"notes past the limit, outside 16 bits", "R", 1025, {kAnn}, refusedNotes, 0x1F600},
            // Only an empty name is refused: blanks are a name.
            {"a name of blanks", "  ", 0, {kAnn, kCarl}, ""},
            {"a name with blanks around", " R ", 0, {kAnn, kCarl}, ""},
        };
        for (const Row& row : rows) {
            // A new session for each row keeps the request count at 0 or 1, so the check below
            // needs no difference from the row before.
            Session s({});
            QVERIFY(s.ok);
            QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
            uint32_t id = CMOXCodeReviewCreateDlg::kNoReview;
            bool created = false;
            // Built as UTF-32, where one element is one character. In a QString 0x1F600 takes two
            // units, so 1024 of them have length() 2048 and must still pass; a limit taken from
            // length() would refuse them.
            const std::u32string characters(static_cast<size_t>(row.notesLength), row.character);
            const QString notes = QString::fromUcs4(characters.data(), row.notesLength);
            const QStringList shown = tmoxqtest::MessagesDuring([&] {
                created = CMOXCodeReviewCreateDlg::CreateCodeReview(nullptr, &s.doc, "Main", row.reviewName, notes,
                                                                     Array(row.authors), Array({kBob}), id);
            });
            // The row's text decides everything that follows: empty means created, no message, one
            // request and an id; otherwise exactly that message, no request and an id still at
            // kNoReview.
            QVERIFY2(created == row.shown.isEmpty(), row.name);
            QVERIFY2(shown == (row.shown.isEmpty() ? QStringList() : QStringList{row.shown}),
                     qPrintable(shown.join("|")));
            QVERIFY2(Sent(s) == (created ? 1u : 0u), row.name);
            QVERIFY2((id != CMOXCodeReviewCreateDlg::kNoReview) == created, row.name);
            if (created) QVERIFY2(Held(s.doc, id) != "none", row.name);
        }
    }

    // Without a document nothing is sent and the inputs still are checked.
    void withoutDocument() {
        uint32_t id = CMOXCodeReviewCreateDlg::kNoReview;
        // The call returns true here although no review exists and the id stays kNoReview. True
        // therefore means the inputs were accepted, and a caller that needs the review has to look
        // at the id as well.
        QVERIFY(CMOXCodeReviewCreateDlg::CreateCodeReview(nullptr, nullptr, "Main", "R", "", Array({kAnn}),
                                                          Array({}), id));
        QCOMPARE(id, CMOXCodeReviewCreateDlg::kNoReview);
        const QStringList shown = tmoxqtest::MessagesDuring([&] {
            // A failing QVERIFY in a lambda leaves only the lambda. The failure is still recorded,
            // and the test goes on to compare the messages.
            QVERIFY(!CMOXCodeReviewCreateDlg::CreateCodeReview(nullptr, nullptr, "Main", "", "", Array({kAnn}),
                                                               Array({}), id));
        });
        QCOMPARE(shown, QStringList{"You must enter a valid name for the code review."});
    }

    // Locking the current user in disables ann's entry in both boxes (she
    // stays the author, can't be a reviewer); the others stay choosable.
    void lockedInAuthor() {
        Session s({});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        for (bool forced : {false, true}) {
            CMOXCodeReviewCreateDlg dialog(nullptr, &s.doc, "Main");
            if (forced) dialog.ForceCurrentUserAsAuthor();
            // Filled box by box, authors first, ann before Bob in each. "0101" thus reads: ann
            // disabled and Bob enabled among the authors, then the same among the reviewers.
            std::string enabled;
            for (CVRQMultiFunctionComboBox* box :
                 {dialog.m_paneDetails->m_comboAuthors, dialog.m_paneDetails->m_comboReviewers})
                for (uint32_t id : {kAnn, kBob})
                    enabled += box->itemModel()->findByData(id).flags().testFlag(Qt::ItemIsEnabled) ? "1" : "0";
            QCOMPARE(QString::fromStdString(enabled), QString(forced ? "0101" : "1111"));
        }
    }

    // The boxes list the server's users: one marked for deletion is left
    // out, an inactive one is listed but hidden while not selected.
    void usersOffered() {
        Session s({});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        // The flags are changed on the records of the cached list, and before the dialog is built,
        // since its boxes are filled from the users as they are at that time.
        const auto users = s.doc.ClientCache()->GetUserSummaryList(nullptr, false);
        QVERIFY(users);
        for (CMOXUserDetail* user : *users) {
            if (user->GetDBRecordID() == kCarl) user->SetMarkedForDeletion(true);
            if (user->GetDBRecordID() == kDana) user->m_active = false;
        }
        CMOXCodeReviewCreateDlg dialog(nullptr, &s.doc, "Main");
        for (CVRQMultiFunctionComboBox* box :
             {dialog.m_paneDetails->m_comboAuthors, dialog.m_paneDetails->m_comboReviewers}) {
            std::string shown;
            for (uint32_t id : {kAnn, kCarl, kDana, kBob}) {
                const QModelIndex entry = box->itemModel()->findByData(id);
                // An invalid index means the user has no entry at all, which is different from an
                // entry that is present but hidden. "v-hv" reads: ann visible, Carl absent, Dana
                // hidden, Bob visible.
                shown += !entry.isValid() ? "-" : entry.data(kVRQComboVisibleRole).toBool() ? "v" : "h";
            }
            QCOMPARE(QString::fromStdString(shown), QString("v-hv"));
        }
    }

    // The name edit keeps at most 255 of the characters typed.
    void nameLimit() {
        Session s({});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        // With 255 keys nothing is lost; with 256 the last one is dropped. Both end at 255, which
        // pins the limit from both sides.
        for (int typed : {255, 256}) {
            CMOXCodeReviewCreateDlg dialog(nullptr, &s.doc, "Main");
            QTest::keyClicks(dialog.m_paneDetails->m_editName, QString(typed, 'n'));
            QCOMPARE(dialog.m_paneDetails->m_editName->displayText().length(), 255);
        }
    }

    // A server refusal is shown with its prefix; the dialog stays open with
    // no review id, and the user can try again. Cancel creates nothing.
    void serverFailureAndCancel() {
        Session s({});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        // The mainline name is the one thing wrong here. Name, notes and author pass the dialog's
        // own checks, so the request goes out and the refusal comes from the server.
        CMOXCodeReviewCreateDlg dialog(nullptr, &s.doc, "NoSuchMainline");
        dialog.m_paneDetails->m_editName->setText("R");
        const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
        QCOMPARE(shown.size(), 1);
        // Being longer than the prefix shows that a reason follows it.
        QVERIFY2(shown[0].startsWith("Error creating code review: ") &&
                     shown[0].size() > int(strlen("Error creating code review: ")),
                 qPrintable(shown[0]));
        // accept() is called without exec(), so result() is still 0 unless the dialog was closed
        // as accepted, which would make it 1.
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(dialog.GetNewCodeReviewID(), CMOXCodeReviewCreateDlg::kNoReview);

        tmoxqtest::Driver driver({tmoxqtest::On<CMOXCodeReviewCreateDlg>([](CMOXCodeReviewCreateDlg& open) {
            open.m_paneDetails->m_editName->setText("R");
            open.m_buttonCancel->click();
        })});
        uint32_t id = CMOXCodeReviewCreateDlg::kNoReview;
        // Starts as true so that the false checked below has to come from Ask.
        bool created = true;
        driver.Run([&] { created = MOXOpeners::Ask<CMOXCodeReviewCreator>(&s.doc, nullptr, "Main", "", id); });
        QVERIFY(driver.Done());
        QVERIFY(!created);
        QCOMPARE(id, CMOXCodeReviewCreateDlg::kNoReview);
        // The record spans the whole session: the one request is the refused try above, and the
        // cancelled dialog added none.
        QCOMPARE(Sent(s), size_t(1));
    }

    // A picture of the dialog when TMOX_SCREENSHOT_DIR is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        Session s({});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        CMOXCodeReviewCreateDlg dialog(nullptr, &s.doc, "Main");
        dialog.SetDefaultCreationNotes("Fixes the parser's bounds.");
        dialog.ForceCurrentUserAsAuthor();
        dialog.m_paneDetails->m_editName->setText("Parser bounds");
        dialog.resize(600, 400);
        dialog.show();
        // grab() renders the widget itself, so nothing else on the screen gets into the picture.
        // save() doesn't create folders, so the one named in the variable must exist.
        QVERIFY(dialog.grab().save(QDir(folder).filePath("code-review-create.png")));
    }
};

TMOX_QTEST_CLASS(CMOXCodeReviewCreateDlgTest)
#include "CMOXCodeReviewCreateDlg_test.moc"
