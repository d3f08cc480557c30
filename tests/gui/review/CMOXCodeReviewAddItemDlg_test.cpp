// The add files to code review dialog through the devserver: files added to
// an existing review and to a new one (a refused creation keeps the dialog
// open), bundles at their size and one past, skipped rows, per-file
// refusals and the duplicate question, the progress window's Cancel and the
// dialog's, nothing to add, one file with versions, the label form and the
// labels dialog's path, the saved layout and a picture.
#include "gui/review/CMOXCodeReviewAddItemDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "gui/operations/CMOXLabelsDlg.h"
#include "gui/operations/CMOXSelectLabelFileListDlg.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/review/CMOXCodeReviewDetailsPane.h"
#include "gui/review/CMOXCodeReviewListPane.h"
#include "protocol/CMOXRequestBundledRequests.h"
#include "protocol/CMOXRequestCodeReview.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXEnhancedLabel.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;
using Dlg = CMOXCodeReviewAddItemDlg;
using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;

// Starting at 1000 keeps the names equally long, so text order matches index order: Name(2) is
// f1002.txt and sorts before Name(10), f1010.txt.
std::string Name(int i) { return "f" + std::to_string(1000 + i) + ".txt"; }

// Main with count files f1000.txt ... (two versions each).
std::vector<std::string> Files(int count) {
    // Each file takes two entries, version 1 before version 2, so three files give six. Version 2
    // is the latest, which the tests rely on when no version is sent.
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back("file Main/" + Name(i) + " text 1 0 x");
        lines.push_back("file Main/" + Name(i) + " text 2 0 y");
    }
    return lines;
}

// A logged-in session of ann over those files.
struct LoggedIn : Session {
    // The login is tried only if the session itself started. Both outcomes end up in ok, which a
    // test must check before using doc or the server.
    explicit LoggedIn(int count, std::vector<std::string> more = {}) : Session(Joined(Files(count), more)) {
        ok = ok && tmoxqtest::LogInToDevServer(doc, server);
    }
    // Static because it runs while the base class's arguments are being built, before there is an
    // object to call it on.
    static std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

// The caller owns the branch and gives the dialog a plain pointer, so the tests declare it before
// the dialog and it outlives it.
std::unique_ptr<CMOXBranch> MainBranch() {
    std::unique_ptr<CMOXBranch> branch(new CMOXBranch());
    branch->m_name = "Main";
    branch->SetDBRecordID(CMOXBranch::kMainlineRecordID);
    return branch;
}

// The files f1000.txt ... at version 2, named as given.
std::unique_ptr<CMOXFileList> List(const std::vector<std::string>& names) {
    std::unique_ptr<CMOXFileList> list(new CMOXFileList());
    for (const std::string& name : names) {
        // The rows share one record ID, so nothing in these tests can tell them apart by it; name
        // and path do. A name need not exist on the server, which perFileResults uses for its
        // refused file.
        CMOXFileListObj* item = tmoxqtest::FileItem(name, 0);
        item->m_version = "2";
        item->m_recordID = 500;
        list->AddMOXFileListObjToList(item, false, false);
    }
    return list;
}
// List(n) names the same files that Files(n) puts on the server, so every row can be added.
std::unique_ptr<CMOXFileList> List(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(Name(i));
    return List(names);
}

// Creates the review through the comms object, not the dialog, so a test can set up its reviews
// first. The ID starts as kNoReview, which is what comes back if the call doesn't set one. The
// notes are derived from the name so that the combo's tooltip can be checked.
uint32_t MakeReview(Session& s, const char* name) {
    CMOXCodeReview review;
    review.m_name = name;
    review.m_notes = "notes of ";
    review.m_notes += name;
    review.m_authors.AddUInt32(2);
    uint32_t id = Dlg::kNoReview;
    s.doc.Comms()->CreateCodeReview("Main", review, id);
    return id;
}

// The review's files as "name@versions" in the server's order; "none"
// without the review.
QStringList Held(Session& s, uint32_t id) {
    // The call hands out raw pointers, which go into owners right after the check so that they are
    // freed on return.
    CMOXCodeReview* raw = nullptr;
    CMOXCodeReviewFileList* files = nullptr;
    if (s.doc.Comms()->GetCodeReview("Main", id, raw, files) != 0 || !raw) return {"none"};
    std::unique_ptr<CMOXCodeReview> review(raw);
    std::unique_ptr<CMOXCodeReviewFileList> owned(files);
    QStringList held;
    // Positions count from 1. A review without a file list gives an empty result, which differs
    // from the "none" of a missing review.
    for (uint32_t i = 1; files && i <= files->GetCount(); ++i) {
        const CMOXCodeReviewFile* file = files->FetchCodeReviewFileAtNonConst(i);
        CZQString versions;
        // Several versions are joined by a comma without a space, as in f1000.txt@1,2.
        file->m_versions.CopyListToCommaSepString(versions, false, true);
        held << QString::fromUtf8(file->m_fileName.GetSafeStringPtr()) + "@" + versions.GetSafeStringPtr();
    }
    return held;
}

// The review names of the server's list of Main.
QStringList ReviewNames(Session& s) {
    CMOXCodeReviewList* raw = nullptr;
    // The pointer stays null if no list comes back, and the result is then empty. toNewReview
    // compares with that to show that no review was made.
    s.doc.Comms()->GetCodeReviewList("Main", nullptr, raw);
    std::unique_ptr<CMOXCodeReviewList> reviews(raw);
    QStringList names;
    for (uint32_t i = 1; reviews && i <= reviews->GetCount(); ++i)
        names << QString::fromUtf8(reviews->FetchCodeReviewAtNonConst(i)->m_name.GetSafeStringPtr());
    return names;
}

// Includes the leading "<New code review>" entry, so a review's index here is one more than its
// place among the reviews.
QStringList ComboTexts(const Dlg& dialog) {
    QStringList texts;
    for (int i = 0; i < dialog.m_comboCodeReview->count(); ++i) texts << dialog.m_comboCodeReview->itemText(i);
    return texts;
}

// Changing the index in code emits the combo's signal as a user's choice would, so the dialog
// updates its details pane. An unknown text gives index -1, which clears the selection.
void Choose(Dlg& dialog, const QString& review) {
    dialog.m_comboCodeReview->setCurrentIndex(dialog.m_comboCodeReview->findText(review));
}

// Both counts run from the start of the session, so a test that adds files twice has to allow for
// the requests of the first call.
size_t Bundles(const Session& s) { return s.record.Count(CMOXRequestBundledRequests::kType); }
size_t Adds(const Session& s) { return s.record.Count(CMOXRequestAddCodeReviewFileVersions::kType); }

// A step on the progress window: Cancel once its value reaches at.
tmoxqtest::Step CancelAt(int at) {
    // The step declines any modal window that isn't the progress window. For that one it starts a
    // timer and returns, because the value has not got far enough yet when the window appears.
    return [at](QWidget* modal) {
        auto* progress = dynamic_cast<CVRProgressDlg*>(modal);
        if (!progress) return false;
        // As a child of the progress window the timer is destroyed with it, so its callback can't
        // run on a deleted window.
        auto* timer = new QTimer(progress);
        QObject::connect(timer, &QTimer::timeout, [progress, timer, at] {
            // Ticks before the window is visible or the value reaches the mark do nothing, and the
            // timer goes on.
            if (!progress->isVisible() || progress->value() < at) return;
            progress->cancel();
            timer->stop();
        });
        // With an interval of zero the timer fires each time the event loop has handled its
        // pending events, so the value is checked about as often as the adding code lets events
        // through.
        timer->start(0);
        return true;
    };
}

}  // namespace

// Each test starts its own session, so reviews and request counts don't carry over. The handlers
// installed through MOXOpeners are shared by the whole process, so a test that installs one also
// removes it.
class CMOXCodeReviewAddItemDlgTest : public QObject {
    Q_OBJECT

private slots:
    // The form of a file list: texts, the combo of unapproved reviews (ann
    // may edit others' reviews: all of them), the chosen one in the pane;
    // OK adds the files to it and names it.
    void toExistingReview() {
        LoggedIn s(3);
        QVERIFY(s.ok);
        // Beta is made before Alpha so that the combo's order shows sorting by name and not by
        // creation.
        MakeReview(s, "Beta");
        const uint32_t alpha = MakeReview(s, "Alpha");
        auto branch = MainBranch();
        auto files = List(3);
        Dlg dialog(nullptr, &s.doc, branch.get(), files.get(), false);
        QCOMPARE(dialog.windowTitle(), QString("Add to Code Review"));
        QCOMPARE(ToQString(dialog.GetF1HelpAlias()), QString("AddToCodeReview"));
        QCOMPARE(dialog.m_editBranch->text(), QString("Main"));
        QCOMPARE(dialog.m_editFiles->text(), QString("Main/f1000.txt, Main/f1001.txt, Main/f1002.txt"));
        QVERIFY(dialog.m_editFiles->isReadOnly());
        QVERIFY(dialog.m_checkRecursive->isHidden());
        QCOMPARE(ComboTexts(dialog), (QStringList{"<New code review>", "Alpha", "Beta"}));
        // Index 1 is Alpha, after the entry for a new review. The notes show up as its tooltip.
        QCOMPARE(dialog.m_comboCodeReview->itemData(1, Qt::ToolTipRole).toString(), QString("notes of Alpha"));
        // With the new entry current, the pane is a form for creating a review. Choosing an
        // existing one turns it into a view whose name can't be edited.
        QCOMPARE(dialog.m_paneDetails->GetViewMode(), int(CMOXCodeReviewDetailsPane::kCreateWithTabs));
        Choose(dialog, "Alpha");
        QCOMPARE(dialog.m_paneDetails->GetViewMode(), int(CMOXCodeReviewDetailsPane::kViewWithTabs));
        QCOMPARE(dialog.m_paneDetails->m_editName->text(), QString("Alpha"));
        QVERIFY(dialog.m_paneDetails->m_editName->isReadOnly());
        int result = -1;
        // exec() blocks in its own event loop, so the click on OK has to come from a step that the
        // driver runs once the dialog is up.
        Driver driver({On<Dlg>([](Dlg& d) { d.m_buttonOK->click(); })});
        const QStringList shown = driver.Run([&] { result = dialog.exec(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dialog.GetTargetReviewID(), alpha);
        QCOMPARE(Held(s, alpha), (QStringList{"f1000.txt@2", "f1001.txt@2", "f1002.txt@2"}));
        // Three files fit in one bundle, so one request carries them all.
        QCOMPARE(Bundles(s), size_t(1));
    }

    // "<New code review>": the pane's details create the review first; a
    // refused creation (no name) keeps the dialog open and adds nothing.
    void toNewReview() {
        LoggedIn s(2);
        QVERIFY(s.ok);
        auto branch = MainBranch();
        auto files = List(2);
        // Built with true as the last argument, where toExistingReview passes false. The add sent
        // at the end carries no versions.
        Dlg dialog(nullptr, &s.doc, branch.get(), files.get(), true);
        QCOMPARE(ComboTexts(dialog), QStringList{"<New code review>"});
        // accept() is called directly, without exec(), and the message boxes it raises are
        // collected as text.
        QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
        QCOMPARE(shown, QStringList{"You must enter a valid name for the code review."});
        // Rejected is 0, which is also a dialog's result before it finishes, so this shows that
        // accept() did not get through.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(ReviewNames(s), QStringList());
        // The review is created before any file is sent, so a refused creation must leave no add
        // request behind.
        QCOMPARE(Adds(s), size_t(0));
        // The same dialog is used again, which shows that a refusal leaves it in a state where the
        // user can correct the name and go on.
        dialog.m_paneDetails->m_editName->setText("Fresh");
        shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(ReviewNames(s), QStringList{"Fresh"});
        // No versions sent: the server takes the latest.
        QCOMPARE(Held(s, dialog.GetTargetReviewID()), (QStringList{"f1000.txt@2", "f1001.txt@2"}));
        CMOXRequestAddCodeReviewFileVersions sent;
        // Reads the recorded request back, because the files held afterwards look the same whether
        // version 2 was sent or filled in by the server.
        QVERIFY(s.record.ReadLast(CMOXRequestAddCodeReviewFileVersions::kType, sent));
        QCOMPARE(sent.m_versions.GetCount(), 0u);
    }

    // A failed add into a review just made for it keeps the dialog open on
    // "<New code review>" with the made review as the target; OK again
    // makes another review.
    void failedAddAfterCreatingKeepsTheNewEntry() {
        // The server is told to fail requests of the add type only, so creating the review still
        // works and the failure falls between the two steps. The type number comes from the
        // request class and follows it if it changes.
        Session s(Files(1), false, {"--fault", "error-type=" + std::to_string(CMOXRequestAddCodeReviewFileVersions::kType)});
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        auto branch = MainBranch();
        std::unique_ptr<CMOXFileListObj> file(tmoxqtest::FileItem(Name(0), 0));
        CAdvDynamicArray versions(4), authors(4);
        versions.AddUInt32(1);
        authors.AddUInt32(2);
        Dlg dialog(nullptr, &s.doc, branch.get(), file.get(), versions, authors);
        QCOMPARE(dialog.m_comboCodeReview->currentText(), QString("<New code review>"));
        dialog.m_paneDetails->m_editName->setText("Fresh");
        // Starting from kNoReview lets the same check serve both attempts: the first needs a real
        // ID, the second one that differs from the first.
        uint32_t previous = Dlg::kNoReview;
        for (int attempt = 1; attempt <= 2; ++attempt) {
            const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.front().startsWith("Error adding files to code review: "), qPrintable(shown.front()));
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(dialog.m_comboCodeReview->currentText(), QString("<New code review>"));
            // The target names the review just made, although the combo still shows the new entry.
            // On the second attempt a repeated ID would mean that the first review was used again.
            QVERIFY(dialog.GetTargetReviewID() != Dlg::kNoReview && dialog.GetTargetReviewID() != previous);
            previous = dialog.GetTargetReviewID();
            // The list grows by one with each attempt, from 1 to 2. The name field is not filled
            // in again, so both reviews are called Fresh.
            QCOMPARE(ReviewNames(s).size(), attempt);
        }
        // One add for each attempt: a failed add is reported and not repeated by itself.
        QCOMPARE(Adds(s), size_t(2));
    }

    // One file: one request alone and no progress window; more go in
    // bundles of 31. Repository and removed rows are skipped.
    void bundles() {
        // The counts sit on both sides of each limit. 31 files fill one bundle, 32 need a second
        // for a single file, and 63 make 31 + 31 + 1. A lone last file still travels in a bundle;
        // only a list of exactly one file does without.
        const struct Row {
            int files;
            size_t bundles;
        } rows[] = {{1, 0}, {2, 1}, {31, 1}, {32, 2}, {62, 2}, {63, 3}};
        for (const Row& row : rows) {
            // A new session for each row starts the request count at zero and the review empty.
            LoggedIn s(row.files);
            QVERIFY(s.ok);
            const uint32_t id = MakeReview(s, "R");
            auto files = List(row.files);
            const QStringList shown = tmoxqtest::MessagesDuring(
                [&] { Dlg::AddFilesToCodeReview(nullptr, &s.doc, "Main", id, 0, files.get(), false); });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QVERIFY2(Bundles(s) == row.bundles, qPrintable(QString::number(row.files)));
            QVERIFY2(Held(s, id).size() == row.files, qPrintable(QString::number(row.files)));
        }
        LoggedIn s(2);
        QVERIFY(s.ok);
        const uint32_t id = MakeReview(s, "R");
        auto files = List(2);
        auto repository = tmoxqtest::RepositoryItem("Main/sub", "");
        // release() hands the row over to the list, so the unique_ptr must not free it as well.
        files->AddMOXFileListObjToList(repository.release(), false, false);
        CMOXFileListObj* removed = tmoxqtest::FileItem("gone.txt", 0);
        // gone.txt does not exist on the server, so the flag is what has to keep it from being
        // sent. This call runs outside MessagesDuring, as no message box is expected from it.
        removed->m_flags |= CMOXFileListObj::kFlagRemoved;
        files->AddMOXFileListObjToList(removed, false, false);
        Dlg::AddFilesToCodeReview(nullptr, &s.doc, "Main", id, 0, files.get(), false);
        QCOMPARE(Held(s, id), (QStringList{"f1000.txt@2", "f1001.txt@2"}));
        // Nothing without a review or a branch.
        Dlg::AddFilesToCodeReview(nullptr, &s.doc, "Main", Dlg::kNoReview, 0, files.get(), false);
        // kNoReview serves here as the missing branch ID; the review is a real one this time.
        Dlg::AddFilesToCodeReview(nullptr, &s.doc, "Main", id, Dlg::kNoReview, files.get(), false);
        // The one bundle is from the first call with its two valid files. The two calls without a
        // review or a branch sent nothing.
        QCOMPARE(Bundles(s), size_t(1));
    }

    // A file the server refuses is reported with its path and the others
    // are added; a duplicate asks Skip, Skip All or Cancel: Skip asks again,
    // Skip All no more, Cancel stops the bundles after it.
    void perFileResults() {
        {
            LoggedIn s(2);
            QVERIFY(s.ok);
            const uint32_t id = MakeReview(s, "R");
            // The missing file stands between two good ones, so the last one being added shows
            // that the refusal did not end the run.
            auto files = List({Name(0), "missing.txt", Name(1)});
            const QStringList shown = tmoxqtest::MessagesDuring(
                [&] { Dlg::AddFilesToCodeReview(nullptr, &s.doc, "Main", id, 0, files.get(), false); });
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.front().startsWith("Error adding file to code review: \nMain/missing.txt\n"),
                     qPrintable(shown.front()));
            // The server's own reason follows the path, so the user sees which file failed and
            // why.
            QVERIFY2(shown.front().contains("File not found: Main/missing.txt"), qPrintable(shown.front()));
            QCOMPARE(Held(s, id), (QStringList{"f1000.txt@2", "f1001.txt@2"}));
        }
        const struct Row {
            // The review already holds f1000.txt and f1001.txt, and 33 files are sent as 31 + 2.
            // Both duplicates lie in the first bundle. Skip is asked for each of them; Skip All
            // settles both at once; Cancel at the first leaves the second bundle unsent. The
            // bundle counts leave out the one from the setup.
            const char* answer;
            int questions;
            size_t bundles;
        } rows[] = {{"&Skip", 2, 2}, {"S&kip All", 1, 2}, {"&Cancel", 1, 1}};
        for (const Row& row : rows) {
            LoggedIn s(33);
            QVERIFY(s.ok);
            const uint32_t id = MakeReview(s, "R");
            auto first = List({Name(0), Name(1)});
            Dlg::AddFilesToCodeReview(nullptr, &s.doc, "Main", id, 0, first.get(), false);
            auto files = List(33);
            // One answer is queued for each expected question. Done() then fails if too few
            // appear, and the size of the shown list catches a surplus.
            std::deque<tmoxqtest::Step> steps(row.questions, Answer(row.answer));
            Driver driver(steps);
            const QStringList shown =
                driver.Run([&] { Dlg::AddFilesToCodeReview(nullptr, &s.doc, "Main", id, 0, files.get(), false); });
            QVERIFY2(driver.Done(), row.answer);
            QVERIFY2(shown.size() == row.questions, qPrintable(shown.join("|")));
            QCOMPARE(shown.front(), QString("Error adding file to code review: \nMain/f1000.txt\nFile already exists."));
            // The extra one is the bundle that put the two files in beforehand.
            QVERIFY2(Bundles(s) == 1 + row.bundles, row.answer);
            // Cancel does not undo the first bundle, which the server had already carried out when
            // the question came up. The review therefore holds f1000.txt to f1030.txt, 31 files,
            // and lacks only the two of the second bundle.
            QVERIFY2(Held(s, id).size() == (row.bundles == 2 ? 33 : 31), row.answer);
        }
    }

    // Cancel in the progress window stops after the file in hand: the
    // bundles sent stay added. The dialog's Cancel sends nothing.
    void cancel() {
        LoggedIn s(70);
        QVERIFY(s.ok);
        const uint32_t id = MakeReview(s, "R");
        auto files = List(70);
        // 70 files make bundles of 31, 31 and 8. The value 40 lies after the first is sent and
        // before the second is full at 62, so files 32 to 40 were gathered but must not reach the
        // server.
        Driver cancelling({CancelAt(40)});
        cancelling.Run(
            [&] { Dlg::AddFilesToCodeReview(nullptr, &s.doc, "Main", id, 0, files.get(), false); });
        QVERIFY(cancelling.Done());
        QCOMPARE(Bundles(s), size_t(1));
        QCOMPARE(Held(s, id).size(), 31);
        // The window may still exist at this point, waiting to be deleted, so only its visibility
        // is checked.
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY(!dynamic_cast<CVRProgressDlg*>(widget) || !widget->isVisible());

        auto branch = MainBranch();
        // Same session as above, so the bundle count has to stay at the 1 left by the cancelled
        // run.
        Dlg dialog(nullptr, &s.doc, branch.get(), files.get(), false);
        Choose(dialog, "R");
        Driver driver({On<Dlg>([](Dlg& d) { d.m_buttonCancel->click(); })});
        int result = -1;
        driver.Run([&] { result = dialog.exec(); });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(Bundles(s), size_t(1));
        // The review in the combo is remembered at the hide.
        QCOMPARE(s.doc.GetSettings().rememberLastCodeReviewID, id);
    }

    // An empty repository, or one that can't be listed, has nothing to add:
    // the message and Rejected. A repository with files adds them.
    void repositoryForm() {
        LoggedIn s(2, {"repo Main/empty"});
        QVERIFY(s.ok);
        const uint32_t id = MakeReview(s, "R");
        auto branch = MainBranch();
        // The first path exists and is empty, the second is unknown to the server. Both have to
        // end in the same message.
        for (const char* path : {"Main/empty", "Main/nowhere"}) {
            auto repository = tmoxqtest::RepositoryItem(path, "");
            repository->m_recordID = 7;
            Dlg dialog(nullptr, &s.doc, branch.get(), repository.get());
            QCOMPARE(dialog.m_labelFiles->text(), QString("Repository:"));
            QCOMPARE(dialog.m_editFiles->text(), QString(path));
            // The recursive option only has a meaning for a repository; with a file list it is
            // hidden.
            QVERIFY(!dialog.m_checkRecursive->isHidden());
            Choose(dialog, "R");
            const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
            QVERIFY2(shown == QStringList{"There are no files to add to code review."},
                     qPrintable(QString(path) + ":" + shown.join("|") + ":" + Held(s, id).join(",")));
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        // Only the repository row is passed in here. The file names come from the server, which is
        // why both files turn up in the review without having been listed by the test.
        auto repository = tmoxqtest::RepositoryItem("Main", "");
        repository->m_recordID = 7;
        Dlg dialog(nullptr, &s.doc, branch.get(), repository.get());
        Choose(dialog, "R");
        const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(Held(s, id), (QStringList{"f1000.txt@2", "f1001.txt@2"}));
    }

    // One file with versions: the file's text names them; a review that
    // holds them refuses (the dialog stays open) unless existing files are
    // allowed; a new review gets the caller's authors.
    void singleFile() {
        LoggedIn s(1);
        QVERIFY(s.ok);
        const uint32_t id = MakeReview(s, "R");
        auto branch = MainBranch();
        std::unique_ptr<CMOXFileListObj> file(tmoxqtest::FileItem(Name(0), 0));
        CAdvDynamicArray versions(4), authors(4);
        versions.AddUInt32(1);
        versions.AddUInt32(2);
        // Author 3 differs from author 2, whom MakeReview gives to its reviews, so the preset seen
        // below can only come from this array.
        authors.AddUInt32(3);
        {
            Dlg dialog(nullptr, &s.doc, branch.get(), file.get(), versions, authors);
            QCOMPARE(dialog.m_editFiles->text(), QString("Main/f1000.txt (Versions 1, 2)"));
            CAdvDynamicArray preset(4);
            // Read while the new entry is still current, since choosing an existing review makes
            // the pane show that review instead.
            dialog.m_paneDetails->m_comboAuthors->GetArrayOfSelectedItems(preset, true);
            QCOMPARE(preset.GetCount(), 1u);
            QCOMPARE(preset.GetUInt32At(1), 3u);
            Choose(dialog, "R");
            QVERIFY(tmoxqtest::MessagesDuring([&] { dialog.accept(); }).isEmpty());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            // Both versions end up on one entry for the file, not on two.
            QCOMPARE(Held(s, id), QStringList{"f1000.txt@1,2"});
        }
        // Relies on the block above having put versions 1 and 2 into the review. The refusal is
        // tried first and leaves the review as it was, so both passes start from the same state.
        for (bool allow : {false, true}) {
            Dlg dialog(nullptr, &s.doc, branch.get(), file.get(), versions, authors);
            // Set after construction and before accept(), which is when it takes effect.
            dialog.m_bAllowExistingFile = allow;
            Choose(dialog, "R");
            const QStringList shown = tmoxqtest::MessagesDuring([&] { dialog.accept(); });
            QCOMPARE(dialog.result(), int(allow ? QDialog::Accepted : QDialog::Rejected));
            QCOMPARE(shown.size(), allow ? 0 : 1);
            if (!allow) QVERIFY2(shown.front().startsWith("Error adding files to code review: "), qPrintable(shown.front()));
        }
    }

    // The labels dialog's Add to Code Review: the label's files picked, the
    // dialog for them, each added with its labelled version.
    void labelsDialogPath() {
        // The first file is labelled at version 1 although 2 is its latest. Had the label's
        // version been lost on the way, the review would hold version 2.
        LoggedIn s(2, {"label Seeded Main/f1000.txt 1", "label Seeded Main/f1001.txt 2"});
        QVERIFY(s.ok);
        const uint32_t id = MakeReview(s, "R");
        CMOXEnhancedLabelList* raw = nullptr;
        bool pending = false;
        s.doc.Comms()->GetEnhancedLabelList(raw, pending, "Main", CZQString(), CZQString());
        CMOXLabelsDlg labels(&s.doc, nullptr, false, "Main", "Main", false, false);
        labels.SetLabelList(raw);
        // A label has to be selected before the button is enabled.
        labels.m_treewidgetLabels->topLevelItem(0)->setSelected(true);
        QVERIFY(labels.m_buttonAddToCodeReview->isEnabled());
        QString filesText;
        // The click on the button below returns only after both windows have closed, so the steps
        // are queued beforehand, in the order the windows open: the picker, then the add dialog.
        Driver driver({On<CMOXSelectLabelFileListDlg>([](CMOXSelectLabelFileListDlg& picker) {
                           picker.m_treewidgetFiles->selectAll();
                           picker.m_buttonSelect->click();
                       }),
                       On<Dlg>([&](Dlg& d) {
                           // Kept in a variable because the dialog is gone by the time the text is
                           // compared.
                           filesText = d.m_editFiles->text();
                           Choose(d, "R");
                           d.m_buttonOK->click();
                       })});
        const QStringList shown = driver.Run([&] { labels.m_buttonAddToCodeReview->click(); });
        QVERIFY(driver.Done());
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(filesText, QString("Mainf1000.txt (Version 1), Mainf1001.txt (Version 2)"));
        QCOMPARE(Held(s, id), (QStringList{"f1000.txt@1", "f1001.txt@2"}));
    }

    // The code review list pane's drop: the dropped files (no versions) or
    // a lone repository, the review dropped on preselected.
    void droppedOnAReview() {
        LoggedIn s(2);
        QVERIFY(s.ok);
        // A second review makes sure that Target is current because it was dropped on, not because
        // it is the only one.
        MakeReview(s, "Other");
        const uint32_t id = MakeReview(s, "Target");
        // Installs the dialog as the handler behind CMOXCodeReviewAddItemsOpener, the way by which
        // the list pane reaches it without knowing its class.
        Dlg::RegisterAsDropAdder();
        auto branch = MainBranch();
        const struct Row {
            bool repository;
            QString files;
        } rows[] = {{false, "Main/f1000.txt, Main/f1001.txt"}, {true, "Main"}};
        for (const Row& row : rows) {
            // The list starts empty for the repository case, because the dialog takes its
            // repository form only for a lone repository row.
            std::unique_ptr<CMOXFileList> items = row.repository ? std::make_unique<CMOXFileList>() : List(2);
            if (row.repository) {
                auto repository = tmoxqtest::RepositoryItem("Main", "");
                repository->m_recordID = 7;
                items->AddMOXFileListObjToList(repository.release(), false, false);
            }
            QString seen;
            Driver driver({On<Dlg>([&](Dlg& d) {
                // Text and current review are read before OK, as both belong to the dialog that is
                // about to close.
                seen = d.m_editFiles->text() + "|" + d.m_comboCodeReview->currentText();
                d.m_buttonOK->click();
            })});
            bool accepted = false;
            driver.Run([&] {
                accepted =
                    MOXOpeners::Ask<CMOXCodeReviewAddItemsOpener>(nullptr, &s.doc, *branch, *items, id);
            });
            QVERIFY(accepted);
            QCOMPARE(seen, row.files + "|Target");
            // Both rows use the same review, so the second one offers files it already holds. The
            // list must be the same and show no file twice.
            QCOMPARE(Held(s, id), (QStringList{"f1000.txt@2", "f1001.txt@2"}));
        }
        // Removes the handler again so that later tests don't open this dialog through the opener.
        MOXOpeners::Install<CMOXCodeReviewAddItemsOpener>(nullptr);
    }

    // Select... through the file dialogs' review selector: a review of this
    // mainline is fetched again and chosen, one of another mainline is not.
    // With the remember-last option the review of the last use is preset.
    void selectAndRememberLast() {
        LoggedIn s(1);
        QVERIFY(s.ok);
        const uint32_t alpha = MakeReview(s, "Alpha");
        const uint32_t beta = MakeReview(s, "Beta");
        auto branch = MainBranch();
        auto files = List(1);
        CZQString offered;
        uint32_t preset = 0;
        // The selector answers with Beta both times and only the mainline differs. Alpha staying
        // current in the first row therefore shows that the mainline is checked, not just the ID.
        const struct Row {
            const char* mainline;
            QString current;
        } rows[] = {{"Other", "Alpha"}, {"Main", "Beta"}};
        for (const Row& row : rows) {
            // Takes the place of the real selector window, notes what the dialog passes in and
            // answers at once. It refers to the loop's row and to locals, so it must not be called
            // after they are gone.
            MOXOpeners::Install<CMOXCodeReviewSelector>([&](CMOXClientDoc*, QWidget*, const CZQString& mainline,
                                                            uint32_t selected, CZQString& chosenMainline,
                                                            uint32_t& id, uint32_t) {
                offered = mainline;
                preset = selected;
                chosenMainline = row.mainline;
                id = beta;
                return true;
            });
            Dlg dialog(nullptr, &s.doc, branch.get(), files.get(), false);
            Choose(dialog, "Alpha");
            dialog.m_buttonSelectCodeReview->click();
            QCOMPARE(QString(offered.GetSafeStringPtr()), QString("Main"));
            // The review current in the combo is offered as the selector's starting point.
            QCOMPARE(preset, alpha);
            QCOMPARE(dialog.m_comboCodeReview->currentText(), row.current);
        }
        // Removed before the variables it refers to go out of scope.
        MOXOpeners::Install<CMOXCodeReviewSelector>(nullptr);

        // This is a copy, so a changed value has to be stored back with SetDialogDefaults before a
        // dialog can see it.
        CMOXDialogDefaults defaults = s.doc.GetUserOptions().GetDialogDefaults();
        for (bool remember : {false, true}) {
            defaults.SetValue(CMOXDialogDefaults::kCodeReviewRememberLast, remember ? 1 : 0);
            s.doc.GetUserOptions().SetDialogDefaults(defaults);
            {
                // The dialog is run and cancelled rather than just built, because the review is
                // remembered when the window hides. It is also closed before the next one is made,
                // which reads the value.
                Dlg first(nullptr, &s.doc, branch.get(), files.get(), false);
                Choose(first, "Beta");
                Driver driver({On<Dlg>([](Dlg& d) { d.m_buttonCancel->click(); })});
                driver.Run([&] { first.exec(); });
            }
            // The ID is stored with the option off as well. The option only decides whether the
            // next dialog uses it.
            QCOMPARE(s.doc.GetSettings().rememberLastCodeReviewID, beta);
            Dlg next(nullptr, &s.doc, branch.get(), files.get(), false);
            QCOMPARE(next.m_comboCodeReview->currentText(), remember ? QString("Beta") : QString("<New code review>"));
        }
    }

    // The saved layout: size then the pane's two views; three segments or
    // nothing is restored.
    void savedLayout() {
        LoggedIn s(1);
        QVERIFY(s.ok);
        auto branch = MainBranch();
        auto files = List(1);
        Dlg dialog(nullptr, &s.doc, branch.get(), files.get(), false);
        dialog.resize(640, 420);
        CMOXDialogConfiguration_Parts layout(&dialog);
        const CZQString text = layout.BuildCurrentConfiguration();
        QVERIFY2(QString(text.GetSafeStringPtr()).startsWith("0|640,420|"), text.GetSafeStringPtr());
        // Together with the check above: two separators around the size, and two more for the
        // pane's views.
        QCOMPARE(QString(text.GetSafeStringPtr()).count('|'), 4);
        // Moves away from the saved size, so that getting 640 by 420 back can only come from the
        // restore.
        dialog.resize(500, 300);
        QVERIFY(layout.RestoreConfigurationFromRegistryString(text));
        QCOMPARE(dialog.size(), QSize(640, 420));
        // A text that ends after the size is taken as valid but changes nothing: the dialog stays
        // at 640 by 420 and does not go to 700 by 500. Only the empty text below counts as a
        // failure.
        QVERIFY(layout.RestoreConfigurationFromRegistryString("0|700,500|"));
        QCOMPARE(dialog.size(), QSize(640, 420));
        QVERIFY(!layout.RestoreConfigurationFromRegistryString(""));
    }

    // A picture of the dialog when TMOX_SCREENSHOT_DIR is set.
    void picture() {
        const QByteArray folder = qgetenv("TMOX_SCREENSHOT_DIR");
        // QSKIP leaves the test at once, so no server is started when no picture is wanted.
        if (folder.isEmpty()) QSKIP("TMOX_SCREENSHOT_DIR not set");
        LoggedIn s(3);
        QVERIFY(s.ok);
        MakeReview(s, "Parser bounds");
        auto branch = MainBranch();
        auto files = List(3);
        Dlg dialog(nullptr, &s.doc, branch.get(), files.get(), false);
        Choose(dialog, "Parser bounds");
        dialog.resize(600, 400);
        dialog.show();
        // save() doesn't create folders and returns false for one that is missing, which fails the
        // test.
        QVERIFY(dialog.grab().save(QDir(folder).filePath("code-review-add-item.png")));
    }
};

// Q_OBJECT in a source file needs the generated moc file included after the class, as done below.
TMOX_QTEST_CLASS(CMOXCodeReviewAddItemDlgTest)
#include "CMOXCodeReviewAddItemDlg_test.moc"
