// The dialogs that send requests, opened as their own tests open them on a
// logged-in document whose connection object then goes: OK sends nothing,
// crashes nowhere (the sanitizer build stops at a null use) and ends the
// dialog as it ends without a document.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/operations/CMOXAddToLabelDlg.h"
#include "gui/operations/CMOXBreakShareDlg.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/operations/CMOXCheckoutFilesDlg.h"
#include "gui/operations/CMOXCreateRepositoryDlg.h"
#include "gui/operations/CMOXRemoveFilesReposDlg.h"
#include "gui/operations/CMOXSetWorkingDirectoryDlg.h"
#include "gui/review/CMOXCodeReviewStartDlg.h"
#include "gui/workdirs/CAddEditWorkingDirectoryDlg.h"
#include "protocol/CZQRequestConnect.h"
#include "records/CMOXBranch.h"
#include "records/CMOXCodeReview.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXWorkingDirList.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;

// How the dialog ends after OK.
enum class End { kOpen, kAccepted, kRejected };

// The dialog, and what it points at (made first, so that it goes last).
struct Opened {
    // Members are destroyed in reverse order of declaration, so the dialog is deleted while all it
    // points at still exists; swapping these two lines would turn that round. The elements of a
    // vector go in no order to rely on, so held objects must not need one another in their
    // destructors.
    std::vector<std::shared_ptr<void>> held;
    std::unique_ptr<QDialog> dialog;
};

// Takes over the object and hands the same pointer back, so that a call can stand inside the
// expression that needs it. The object lives as long as the Opened, past the return of the open
// function that made it.
template <typename T>
T* Hold(Opened& opened, T* object) {
    // A shared_ptr<void> has lost the type, and deleting a void pointer runs no destructor; the
    // deleter is given here, while T is known, and casts back to it.
    opened.held.emplace_back(object, [](void* p) { delete static_cast<T*>(p); });
    return object;
}

// Makes an item on the heap that the caller must hand on, either to List or to Hold. Without flags
// it stands for a plain file; the break share row passes the repository and shared flags.
CMOXFileListObj* Item(const char* repository, const char* name, uint32_t flags = 0) {
    auto* item = new CMOXFileListObj();
    item->m_repositoryPath = CZQString(repository);
    item->m_name = CZQString(name);
    item->m_flags = flags;
    return item;
}

// A list of the items, each handed to the list.
CMOXFileList* List(std::initializer_list<CMOXFileListObj*> items) {
    auto* list = new CMOXFileList();
    for (CMOXFileListObj* item : items) list->AddMOXFileListObjToList(item, false, false);
    return list;
}

// A list that goes with its items.
struct OwnedList {
    // The list must come from new, and the wrapper must not be copied, since both copies would
    // delete the same list.
    explicit OwnedList(CMOXFileList* given) : list(given) {}
    ~OwnedList() {
        // The items are reached through the list, so they are deleted first and the list after
        // them.
        list->EmptyListAndDeleteContents();
        delete list;
    }
    CMOXFileList* list;
};

// The requests the server has read, but the closings of the connection:
// the one of a use given back before the connection object went may be
// read only after it.
std::string Requests(const Session& s) {
    // A recorded line is the request's type number, a space and any further text. A closing has no
    // further text, so its whole line is the number and the space.
    const std::string disconnect = std::to_string(CZQRequestDisconnect::kType) + " ";
    std::string kept;
    const std::string all = tmoxtest::TempDir::read(s.record.Path());
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find('\n', start);
        // A last line without a line break runs to the end of the text. With closings recorded as
        // "9 ", the text "12 a\n9 " gives the line "12 a" (end 4, next start 5), then "9 " (end 7,
        // the size), which is dropped; start becomes 8, the loop ends and "12 a\n" is returned.
        if (end == std::string::npos) end = all.size();
        const std::string line = all.substr(start, end - start);
        if (line != disconnect) kept += line + "\n";
        start = end + 1;
    }
    return kept;
}

// The rows rely on these names: a.txt is the file they check in, check out, label, share and
// remove, Main/dst receives the share and Rel is the label picked in the combo box. The doubled
// backslash leaves a backslash and an n in the seed line instead of breaking it in two.
const std::vector<std::string> kSeed = {"mainlineoptions Main", "file Main/a.txt text 1 1000 one\\n",
                                        "file Main/dst/x.txt text 1 1000 x\\n", "label Rel Main/a.txt 1"};

}  // namespace

class CMOXDialogsWithoutConnectionObjectTest : public QObject {
    Q_OBJECT

private slots:
    // Runs each row in a session of its own: open builds the dialog while the connection exists,
    // the driver's first step drops the connection and presses OK, and the recorded requests are
    // compared before and after the press. A new dialog needs only a new row.
    void okSendsNothing() {
        const struct Row {
            const char* name;
            // Must put the dialog into opened.dialog; whatever the dialog is given by pointer and
            // nobody else deletes goes into held.
            std::function<void(Session&, Opened&)> open;
            // Runs inside the dialog's exec(), after the connection object has gone; it fills in
            // what OK needs and clicks it.
            std::function<void(QDialog&, Session&)> press;
            std::vector<QString> answers;  // the buttons of the boxes, in turn
            // The full texts of the boxes in the order they appear; an empty list means that none
            // may appear. It can be longer than answers: remove files has one answer and two
            // texts.
            QStringList shown;
            End end;
        } rows[] = {
            {"check in",
             [](Session& s, Opened& o) {
                 // Done while the connection still exists, so whatever this sends is already part
                 // of the requests recorded before OK.
                 s.CheckOut({CZQString("/")});
                 auto* dialog = new CMOXCheckInDlg(nullptr, &s.doc, "Main", nullptr, false, "Main");
                 // Owned from here on, before the setup goes further, so that a failure below
                 // cannot lose the dialog.
                 o.dialog.reset(dialog);
                 CMOXFileListObj* file = tmoxqtest::FileItem("a.txt", kMOXFileTypeText);
                 file->m_checkedOutBy = "ann";
                 // This list and its item last only until open returns, which is before the dialog
                 // runs. The lists of the check out, add to label and remove rows are passed on
                 // bare and are not deleted here.
                 const OwnedList files(List({file}));
                 dialog->SetFilesToCheckin(files.list);
             },
             [](QDialog& d, Session&) {
                 auto& dialog = static_cast<CMOXCheckInDlg&>(d);
                 dialog.m_editComments->setPlainText("work");
                 dialog.m_buttonOK->click();
             },
             {},
             {},
             End::kOpen},
            {"check out",
             [](Session& s, Opened& o) {
                 CMOXFileListObj* repository =
                     Hold(o, tmoxqtest::RepositoryItem("Main", s.work.path()).release());
                 auto* dialog = new CMOXCheckoutFilesDlg(&s.doc, repository, "Main", "Main", false, nullptr);
                 o.dialog.reset(dialog);
                 dialog->SetFilesToRetrieve(List({tmoxqtest::FileItem("a.txt", kMOXFileTypeText)}), true);
             },
             [](QDialog& d, Session&) { static_cast<CMOXCheckoutFilesDlg&>(d).m_buttonOK->click(); },
             {},
             {},
             End::kOpen},
            {"add to label",
             [](Session& s, Opened& o) {
                 auto* dialog = new CMOXAddToLabelDlg(&s.doc, "Main", "Main", nullptr, true);
                 o.dialog.reset(dialog);
                 dialog->SetFilesToLabel(List({Item("Main", "a.txt")}));
             },
             [](QDialog& d, Session&) {
                 auto& dialog = static_cast<CMOXAddToLabelDlg&>(d);
                 // findText gives -1 for a missing entry, and setCurrentIndex(-1) would leave
                 // nothing selected. The labels therefore have to be in the box before the
                 // connection goes.
                 dialog.m_comboLabel->setCurrentIndex(dialog.m_comboLabel->findText("Rel"));
                 dialog.m_buttonOK->click();
             },
             {},
             {},
             End::kOpen},
            {"set working directory",
             [](Session& s, Opened& o) {
                 o.dialog.reset(new CMOXSetWorkingDirectoryDlg(&s.doc, "Main", "Main", CZQString(), false,
                                                               true, CZQString(), nullptr, nullptr, false));
             },
             [](QDialog& d, Session& s) {
                 auto& dialog = static_cast<CMOXSetWorkingDirectoryDlg&>(d);
                 dialog.m_editWorkingDir->setText(QString::fromStdString(s.outside.path()));
                 dialog.m_buttonOK->click();
             },
             {},
             {},
             End::kOpen},
            {"break share",
             [](Session& s, Opened& o) {
                 CZQStringList names;
                 names.AddStringToList("a.txt");
                 // The share is made on the server over the live connection, so that there is one
                 // to break; its request falls before the reading that the test compares with.
                 s.doc.Comms()->CreateShare("Main", "Main", "Main/dst", names, "share", false);
                 CMOXFileListObj* repository =
                     Hold(o, Item("Main/dst", "", CMOXFileListObj::kFlagRepository));
                 // Holding the wrapper instead of the bare list makes the item go along with the
                 // list; the dialog is given the list inside it.
                 CMOXFileList* files =
                     Hold(o, new OwnedList(List({Item("Main/dst", "a.txt", CMOXFileListObj::kFlagShared)})))
                         ->list;
                 o.dialog.reset(new CMOXBreakShareDlg(&s.doc, "Main", repository, files, nullptr));
             },
             [](QDialog& d, Session&) {
                 auto& dialog = static_cast<CMOXBreakShareDlg&>(d);
                 dialog.m_ptexteditComments->setPlainText("apart");
                 dialog.m_pbuttonOK->click();
             },
             {},
             {},
             End::kOpen},
            {"create repository",
             [](Session& s, Opened& o) {
                 o.dialog.reset(new CMOXCreateRepositoryDlg(&s.doc, "Main", "Main", CZQString(), nullptr));
             },
             [](QDialog& d, Session& s) {
                 auto& dialog = static_cast<CMOXCreateRepositoryDlg&>(d);
                 dialog.m_editRepoName->setText("new");
                 dialog.m_checkInheritParent->setChecked(false);
                 dialog.m_editWorkingDir->setText(QString::fromStdString(s.outside.path()));
                 dialog.m_buttonOK->click();
             },
             {},
             {},
             End::kOpen},
            {"remove files",
             [](Session& s, Opened& o) {
                 auto* dialog =
                     new CMOXRemoveFilesReposDlg(&s.doc, "Main", "Main", nullptr,
                                                 CVRRemoveFilesReposDlg::kRemoveFiles, false, false, false);
                 o.dialog.reset(dialog);
                 dialog->SetFilesToRemove(List({Item("Main", "a.txt")}), true);
             },
             [](QDialog& d, Session&) { static_cast<CMOXRemoveFilesReposDlg&>(d).m_buttonOK->click(); },
             {"&Remove"},
             // As without a document: asked, then told that nothing connected.
             {"Are you sure you want to remove the selected files?",
              "Error removing file: Unknown error: cmdStat=255."},
             End::kAccepted},
            {"add working directory",
             [](Session& s, Opened& o) {
                 auto* branches = Hold(o, new CMOXBranchList());
                 auto* dev = new CMOXBranch();
                 // The mapping below carries the same 7 as its branch, so the two numbers have to
                 // change together.
                 dev->SetDBRecordID(7);
                 dev->m_name = "Dev";
                 dev->m_rootRepositoryPath = "Main/";
                 branches->AddMOXBranchToList(dev);
                 auto* mappings = Hold(o, new CMOXWorkingDirList());
                 auto* mapping = Hold(o, new CMOXWorkingDirListObj("Main/a", 7, "tests", "", true));
                 o.dialog.reset(new CAddEditWorkingDirectoryDlg(
                     nullptr, &s.doc, CAddEditWorkingDirectoryDlg::kAdd, *mapping, *mappings, *branches));
             },
             [](QDialog& d, Session& s) {
                 auto& dialog = static_cast<CAddEditWorkingDirectoryDlg&>(d);
                 dialog.m_peditWorkingDir->setText(QString::fromStdString(s.outside.path()));
                 dialog.m_pbuttonOK->click();
             },
             {},
             {},
             End::kRejected},
            {"start code review",
             [](Session& s, Opened& o) {
                 auto* review = Hold(o, new CMOXCodeReview());
                 review->m_name = "Look";
                 review->SetDBRecordID(1);
                 o.dialog.reset(new CMOXCodeReviewStartDlg(nullptr, &s.doc, "Main", review));
             },
             [](QDialog& d, Session&) { static_cast<CMOXCodeReviewStartDlg&>(d).m_buttonStart->click(); },
             {},
             {},
             End::kAccepted},
        };
        for (const Row& row : rows) {
            Session s(kSeed, true);
            QVERIFY2(s.LogInWithBranches(), row.name);
            // What the document's cache reads on the way is read first: only
            // the dialog's own requests are looked for.
            QVERIFY2(s.doc.ClientCache()->GetMainlineOptions("Main", true, nullptr), row.name);
            // Declared after the session, so it is destroyed before it: the dialog points at s.doc
            // and must go first, also when a failing check leaves the function early.
            Opened opened;
            row.open(s, opened);
            QDialog* dialog = opened.dialog.get();
            std::string before;
            bool stayedOpen = false;
            // The connection object goes once the dialog shows, then OK.
            std::deque<tmoxqtest::Step> steps{tmoxqtest::OnWindow(*dialog, [&] {
                // The connection goes before the requests are read, so that what was sent up to
                // and during the drop counts as before; only what the press causes can make a
                // difference.
                s.doc.DropComms();
                before = Requests(s);
                row.press(*dialog, s);
                // Read straight after the press, as the reject() below would hide the dialog in
                // any case.
                stayedOpen = dialog->isVisible();
                // A dialog that stays open would keep exec() from returning, so the test closes it
                // itself.
                if (stayedOpen) dialog->reject();
            })};
            // The answers queue behind the dialog's own step and serve the boxes that its press
            // brings up.
            for (const QString& answer : row.answers) steps.push_back(tmoxqtest::Answer(answer));
            tmoxqtest::Driver driver(std::move(steps));
            // Neither Rejected (0) nor Accepted (1), so a result that was never set cannot pass
            // for either.
            int result = -1;
            const QStringList shown = driver.Run([&] { result = dialog->exec(); });
            s.doc.DropComms(false);
            // Checked first, because before and stayedOpen mean something only if the dialog's
            // step has run. A box that was expected but never came is caught here too.
            QVERIFY2(driver.Done(), row.name);
            QVERIFY2(shown == row.shown, qPrintable(QString(row.name) + ": " + shown.join("|")));
            const std::string after = Requests(s);
            // The whole texts are compared, not their number. On failure the message shows what
            // was added: with 40 characters before and 55 after, the last 15. The smaller size is
            // taken because substr throws when it starts past the end; with 30 after, it gives an
            // empty text.
            QVERIFY2(after == before,
                     qPrintable(QString(row.name) + " sent: " +
                                QString::fromStdString(after.substr(std::min(before.size(), after.size())))));
            // Holds both ways: a dialog expected to stay open must not close, and one expected to
            // end must have closed by itself.
            QVERIFY2(stayedOpen == (row.end == End::kOpen), row.name);
            // For a dialog that stayed open the result comes from the test's own reject(), so it
            // is not compared.
            if (row.end != End::kOpen)
                QVERIFY2(result == (row.end == End::kAccepted ? QDialog::Accepted : QDialog::Rejected),
                         row.name);
        }
    }
};

TMOX_QTEST_CLASS(CMOXDialogsWithoutConnectionObjectTest)
#include "CMOXDialogsWithoutConnectionObject_test.moc"
