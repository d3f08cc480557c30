// The check-out dialog end to end through the devserver: its refusals before
// it shows, exclusive check-out forced for binary files, the comment limit,
// a repository checked out by local file state and overwrite option, an
// exclusive conflict (93) answered Skip or Cancel, a changelist chosen, made
// or refused, one historical version, and the activity line of one file
// by its local copy.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>
#include <QtTest>

#include <sys/stat.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/operations/CMOXCheckoutFilesDlg.h"
#include "gui/run/CMOXCreateDirectoryDlg.h"
#include "protocol/CMOXRequestAttachToBrindelWithEvents.h"
#include "protocol/CMOXRequestChangelist.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXFileListObj.h"
#include "support/ImmutableFile.h"
#include "support/TestSupport.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/ProgressWatch.h"
#include "support/qt/PromptScript.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;
using Button = CVRMessageBox::ButtonId;

std::string S(const CZQString& text) { return text.GetSafeStringPtr(); }
CZQString Z(const std::string& text) { return CZQString::fromUTF8(text.c_str()); }

int Mode(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

std::unique_ptr<CMOXFileListObj> Repository(const std::string& path, const std::string& workDir) {
    std::unique_ptr<CMOXFileListObj> item(new CMOXFileListObj());
    item->m_flags = CMOXFileListObj::kFlagRepository;
    item->m_repositoryPath = Z(path);
    if (!workDir.empty()) item->SetCheckoutWorkDir(Z(workDir));
    return item;
}

CMOXFileListObj* File(const std::string& name, int16_t type) {
    auto* item = new CMOXFileListObj();
    item->m_repositoryPath = "Main";
    item->m_name = Z(name);
    item->m_fileType = type;
    return item;
}

// The dialog on a selection: the repository item itself, or files of it.
struct Selection {
    Selection(Session& s, const std::vector<CMOXFileListObj*>& files)
        : item(Repository("Main", s.work.path())),
          dialog(&s.doc, item.get(), "Main", "Main", false, nullptr) {
        auto* list = new CMOXFileList();
        if (files.empty()) list->AddMOXFileListObjToList(item->Clone(), false, false);
        for (CMOXFileListObj* file : files) list->AddMOXFileListObjToList(file, false, false);
        dialog.SetFilesToRetrieve(list, true);
    }
    std::unique_ptr<CMOXFileListObj> item;
    CMOXCheckoutFilesDlg dialog;
};

// Runs the dialog: act sets its controls, then OK is pressed; the texts of
// the boxes it shows.
QStringList RunWithOK(CMOXCheckoutFilesDlg& dialog, int& result,
                      const std::function<void(CMOXCheckoutFilesDlg&)>& act = {}) {
    tmoxqtest::Driver driver({tmoxqtest::On<CMOXCheckoutFilesDlg>([act](CMOXCheckoutFilesDlg& d) {
        if (act) act(d);
        d.m_buttonOK->click();
    })});
    return driver.Run([&]() { result = dialog.exec(); });
}

const char* const kErrorPrefix = "An error occurred during check out: ";

}  // namespace

class CMOXCheckoutFilesDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Before it shows: no repository, nothing selected.
    void refusedBeforeItShows() {
        Session s({"file Main/a.txt text 1 1000 a\\n"});
        QVERIFY(s.ok);
        {
            CMOXCheckoutFilesDlg dialog(&s.doc, nullptr, "Main", "Main", false, nullptr);
            auto* list = new CMOXFileList();
            list->AddMOXFileListObjToList(File("a.txt", kMOXFileTypeText), false, false);
            dialog.SetFilesToRetrieve(list, true);
            int result = -1;
            const QStringList shown = tmoxqtest::MessagesDuring([&]() { result = dialog.exec(); });
            QCOMPARE(result, 0);
            QCOMPARE(shown, QStringList{kMOXCheckoutNoRepositoryText});
        }
        {
            std::unique_ptr<CMOXFileListObj> item(Repository("Main", s.work.path()));
            CMOXCheckoutFilesDlg dialog(&s.doc, item.get(), "Main", "Main", false, nullptr);
            dialog.SetFilesToRetrieve(new CMOXFileList(), true);
            int result = -1;
            const QStringList shown = tmoxqtest::MessagesDuring([&]() { result = dialog.exec(); });
            QCOMPARE(result, 1);
            QCOMPARE(shown, QStringList{"Record not found; the selected item may not exist."});
        }
    }

    // A repository without a working directory on a branch the client
    // knows: the dialog is not shown.
    void noWorkingDirectory() {
        Session s({"mainline Other MID-2", "file Other/a.txt text 1 1000 a\\n"});
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        std::unique_ptr<CMOXFileListObj> item(Repository("Other", ""));
        CMOXCheckoutFilesDlg dialog(&s.doc, item.get(), "Other", "Other", false, nullptr);
        auto* list = new CMOXFileList();
        list->AddMOXFileListObjToList(item->Clone(), false, false);
        dialog.SetFilesToRetrieve(list, true);
        int result = -1;
        const QStringList shown = tmoxqtest::MessagesDuring([&]() { result = dialog.exec(); });
        QCOMPARE(result, 0);
        QCOMPARE(shown, QStringList{QString(kMOXCheckoutNoWorkingDirectoryText).trimmed()});
    }

    // Binary files only: exclusive check-out forced and locked; one text
    // file or a repository leaves the box free; recursion only for a
    // repository; the branch and files shown.
    void exclusiveForBinaryFiles() {
        struct Row {
            const char* name;
            std::vector<std::pair<const char*, int16_t>> files;  // none: the repository
            bool locked, recursiveEnabled;
            const char* shown;
        };
        const Row rows[] = {
            {"binary only", {{"b.bin", kMOXFileTypeBinary}}, true, false, "Main/b.bin"},
            {"one text file", {{"b.bin", kMOXFileTypeBinary}, {"a.txt", kMOXFileTypeUTF8Text}}, false, false,
             "Main/b.bin, Main/a.txt"},
            {"the repository", {}, false, true, "Main"},
        };
        Session s({"file Main/a.txt utf8 1 1000 a\\n", "file Main/b.bin binary 1 1000 b"});
        QVERIFY(s.ok);
        for (const Row& row : rows) {
            std::vector<CMOXFileListObj*> files;
            for (const auto& f : row.files) files.push_back(File(f.first, f.second));
            Selection sel(s, files);
            sel.dialog.m_editFiles->resize(600, 24);
            sel.dialog.InitializeCtrls();
            if (row.locked) QVERIFY2(sel.dialog.m_checkExclusiveCheckout->isChecked(), row.name);
            QVERIFY2(sel.dialog.m_checkExclusiveCheckout->isEnabled() == !row.locked, row.name);
            QVERIFY2(sel.dialog.m_checkRecursive->isEnabled() == row.recursiveEnabled, row.name);
            QCOMPARE(sel.dialog.m_editBranch->text(), QString("Main"));
            QCOMPARE(sel.dialog.m_editFiles->text(), QString(row.shown));
            QCOMPARE(sel.dialog.windowTitle(), QString("Check Out Files"));
        }
    }

    // A comment of 4,096 bytes is taken; one more byte is refused, nothing
    // is sent and the dialog stays open.
    void commentLimit() {
        for (int length : {4096, 4097}) {
            Session s({"file Main/a.txt text 1 1000 a\\n"});
            QVERIFY(s.ok);
            Selection sel(s, {File("a.txt", kMOXFileTypeText)});
            sel.dialog.InitializeCtrls();
            sel.dialog.m_texteditComments->setPlainText(QString(length, 'c'));
            const QStringList shown = tmoxqtest::MessagesDuring([&]() { sel.dialog.accept(); });
            if (length == 4097) {
                QCOMPARE(shown, QStringList{"Comments must be less than 4097 characters long."});
                QCOMPARE(int(s.record.Count(CMOXRequestCheckoutFile::kType)), 0);
                QCOMPARE(sel.dialog.result(), 0);
            } else {
                QCOMPARE(shown, QStringList());
                QCOMPARE(sel.dialog.result(), 1);
                QVERIFY(Mode(s.work.file("a.txt")) & 0200);
            }
        }
    }

    // The repository checked out by the state of the local copy and the
    // overwrite option: the user's edit survives Skip; every file ends
    // checked out and writable, the others as the server has them.
    void repositoryByLocalState() {
        struct Row {
            const char* name;
            const char* local;  // null: no local copy
            bool writable;
            const char* overwrite;
            const char* after;
        };
        const Row rows[] = {
            {"no local copy", nullptr, false, "Prompt", "one\n"},
            {"edited, writable, skip", "mine\n", true, "Skip", "mine\n"},
            {"edited, writable, replace", "mine\n", true, "Replace", "one\n"},
            // A copy the metadata does not record is the user's, whatever its mode.
            {"edited, read-only, skip", "mine\n", false, "Skip", "mine\n"},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 two\\n"});
            QVERIFY(s.ok);
            if (row.local) ::chmod(s.work.write("a.txt", row.local).c_str(), row.writable ? 0644 : 0444);
            Selection sel(s, {});
            tmoxqtest::PromptScript script;
            int result = -1;
            const QStringList shown = RunWithOK(sel.dialog, result, [&row](CMOXCheckoutFilesDlg& d) {
                d.m_comboWritableFiles->setCurrentText(row.overwrite);
                d.m_texteditComments->setPlainText("  work on it  ");
            });
            QVERIFY2(result == 1, row.name);
            QVERIFY2(shown.isEmpty(), row.name);
            QVERIFY2(script.asked.empty(), row.name);
            QVERIFY2(!sel.dialog.GetCheckoutCancelled(), row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == row.after, row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("b.txt")) == "two\n", row.name);
            QVERIFY2(Mode(s.work.file("b.txt")) & 0200, row.name);
            // Both files checked out to ann, in one bundle.
            CMOXFileList* listed = nullptr;
            QCOMPARE(int(s.doc.Comms()->GetCheckedOutFileList("Main", "Main", "ann", false, listed)), 0);
            std::unique_ptr<CMOXFileList> out(listed);
            QVERIFY2(out && out->GetFileCount() == 2, row.name);
            QVERIFY2(s.record.Count(CMOXRequestCheckoutFile::kType) == 2, row.name);
        }
    }

    // A repository whose listing says ann holds a.txt checked out here
    // already: only b.txt is sent, nothing is asked or shown. A listing the
    // server refuses shows its box and leaves the dialog open, the
    // selection as it was.
    void listingOfARepository() {
        struct Row {
            const char* name;
            std::vector<std::string> faults;
            int checkouts;  // requests sent
            const char* shown;  // null: no box
        };
        const Row rows[] = {
            {"a.txt held here already", {}, 1, nullptr},
            {"the listing refused", {"--fault", "error-type=1557"}, 0,
             "An error occurred during check out: Fault switch: error reply for request type 1557."},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 two\\n",
                       "checkout ann Main Main/a.txt shared {work}"},
                      false, row.faults);
            QVERIFY(s.ok);
            Selection sel(s, {});
            sel.dialog.InitializeCtrls();
            tmoxqtest::PromptScript script;
            const QStringList shown = tmoxqtest::MessagesDuring([&]() { sel.dialog.accept(); });
            QVERIFY2(shown == (row.shown ? QStringList{row.shown} : QStringList()),
                     qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(script.asked.empty(), row.name);
            QVERIFY2(int(s.record.Count(CMOXRequestCheckoutFile::kType)) == row.checkouts, row.name);
            // Closed as accepted, or still open with the one repository entry.
            QVERIFY2(sel.dialog.result() == (row.shown ? 0 : 1), row.name);
            QVERIFY2(sel.dialog.GetFileList()->GetCount() == 1, row.name);
        }
    }

    // Recursive or not: a sub-repository's files and folder only with
    // recursion.
    void recursion() {
        for (bool recursive : {false, true}) {
            tmoxtest::TempDir parent;
            const std::string subFolder = parent.file("sub");
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/sub/b.txt text 1 1000 two\\n",
                       "workdir ann Main Main " + parent.path(), "workdir ann Main Main/sub " + subFolder});
            QVERIFY(s.ok);
            s.doc.GetUserOptions().SetAlwaysCreateLocalDir(false);
            std::unique_ptr<CMOXFileListObj> item(Repository("Main", parent.path()));
            CMOXCheckoutFilesDlg dialog(&s.doc, item.get(), "Main", "Main", false, nullptr);
            auto* list = new CMOXFileList();
            list->AddMOXFileListObjToList(item->Clone(), false, false);
            dialog.SetFilesToRetrieve(list, true);
            int result = -1;
            bool asked = false;
            // The sub-repository's missing folder is asked about, and made.
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXCheckoutFilesDlg>([recursive](CMOXCheckoutFilesDlg& d) {
                                          d.m_checkRecursive->setChecked(recursive);
                                          d.m_buttonOK->click();
                                      }),
                                      tmoxqtest::On<CMOXCreateDirectoryDlg>([&asked](CMOXCreateDirectoryDlg& d) {
                                          asked = true;
                                          d.accept();
                                      })});
            const QStringList shown = driver.Run([&]() { result = dialog.exec(); });
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QCOMPARE(asked, recursive);
            QCOMPARE(result, 1);
            QCOMPARE(tmoxtest::TempDir::read(parent.file("a.txt")), std::string("one\n"));
            QCOMPARE(Mode(subFolder + "/b.txt") != -1, recursive);
            QCOMPARE(Mode(subFolder) != -1, recursive);
        }
    }

    // Another user holds a.txt: the exclusive check-out is refused with
    // its own question; Skip goes on with b.txt and the run is reported as
    // failed; Cancel ends it as cancelled, the dialog accepted.
    void exclusiveConflict() {
        struct Row {
            const char* name;
            int answer;
            int result;
            bool cancelled;
            bool bCheckedOut;
        };
        const Row rows[] = {
            {"skip", int(CVRMessageBox::MBSkip), 0, false, true},
            // b.txt went in the same bundle, before the question.
            {"cancel", int(CVRMessageBox::MBCancel), 1, true, true},
        };
        for (const Row& row : rows) {
            tmoxtest::TempDir bobs;
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 two\\n",
                       "checkout bob Main Main/a.txt shared " + bobs.path()});
            QVERIFY(s.ok);
            Selection sel(s, {});
            tmoxqtest::PromptScript script({row.answer});
            int result = -1;
            const QStringList shown = RunWithOK(sel.dialog, result, [](CMOXCheckoutFilesDlg& d) {
                d.m_checkExclusiveCheckout->setChecked(true);
                d.m_comboWritableFiles->setCurrentText("Replace");
            });
            QVERIFY2(result == row.result, row.name);
            QVERIFY2(sel.dialog.GetCheckoutCancelled() == row.cancelled, row.name);
            QVERIFY2(script.asked.size() == 1, row.name);
            QCOMPARE(QString::fromStdString(script.asked[0]),
                     QString::fromStdString("Unable to exclusively check out the following file: \n" +
                                            s.work.file("a.txt") + " \nIt is already checked out by another user."));
            QVERIFY2((script.buttons[0] ==
                      std::vector<Button>{CVRMessageBox::MBSkip, CVRMessageBox::MBSkipAll, CVRMessageBox::MBCancel}),
                     row.name);
            if (row.cancelled) QVERIFY2(shown.isEmpty(), row.name);
            else QVERIFY2(shown.size() == 1 && shown[0].startsWith(kErrorPrefix), row.name);
            QVERIFY2((Mode(s.work.file("b.txt")) != -1) == row.bCheckedOut, row.name);
        }
    }

    // The changelist: an existing one chosen in the combo, a new one made
    // by the new-changelist dialog, or that dialog cancelled (the check-out
    // dialog stays open and nothing is checked out). Each checked-out file
    // joins the changelist in one call.
    void intoAChangelist() {
        struct Row {
            const char* name;
            bool existing;  // false: "<New changelist>"
            bool accepted;  // the new-changelist dialog
            int result;
            int eventCalls;
        };
        const Row rows[] = {
            {"existing", true, false, 1, 1},
            // Its tracker item names no file or item: the server refuses it.
            {"new, its tracker item refused", false, true, 1, 1},
            {"new, cancelled", false, false, 0, 0},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 two\\n"});
            QVERIFY(s.ok);
            uint32_t id = kMOXNoChangelist;
            QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "work", id, "Main")), 0);
            int opened = 0;
            CMOXNewChangelistRequest asked;
            MOXOpeners::Install<CMOXNewChangelistOpener>([&](const CMOXNewChangelistRequest& request) {
                ++opened;
                asked = request;
                CMOXNewChangelistResult made;
                made.accepted = row.accepted;
                made.id = id;
                // An issue-tracker item entered for the new changelist (incomplete).
                made.attachActions.reset(new CMOXAttachActionList());
                auto* action = new CMOXAttachAction();
                action->m_itemNumber = 7;
                made.attachActions->AddAttachActionToList(action);
                made.fixActions.reset(new CMOXFixDefectActionList());
                return made;
            });
            Selection sel(s, {File("a.txt", kMOXFileTypeText), File("b.txt", kMOXFileTypeText)});
            sel.dialog.InitializeCtrls();
            sel.dialog.m_checkCheckInChangelist->setChecked(true);
            QCOMPARE(sel.dialog.m_comboChangelistName->count(), 2);
            QCOMPARE(sel.dialog.m_comboChangelistName->itemText(1), QString("work"));
            sel.dialog.m_comboChangelistName->setCurrentIndex(row.existing ? 1 : 0);
            const QStringList shown = tmoxqtest::MessagesDuring([&]() { sel.dialog.accept(); });
            MOXOpeners::Install<CMOXNewChangelistOpener>({});
            // A refusal of the tracker items is reported; the check-out stands.
            const bool sent = !row.existing && row.accepted;
            QVERIFY2(shown.size() == (sent ? 1 : 0), qPrintable(QString(row.name) + ": " + shown.join("|")));
            if (sent)
                QVERIFY2(shown[0].startsWith("Attaching the files to issues was successful, but there was an error "
                                             "attempting to fix issues:\n"),
                         row.name);
            QVERIFY2(opened == (row.existing ? 0 : 1), row.name);
            if (opened) QVERIFY2(asked.offerAttach && S(asked.mainline) == "Main" && asked.files, row.name);
            QVERIFY2(sel.dialog.result() == row.result, row.name);
            QVERIFY2(int(s.record.Count(CMOXRequestAddEditEventInChangelist::kType)) == row.eventCalls, row.name);
            QVERIFY2((Mode(s.work.file("a.txt")) != -1) == (row.result == 1), row.name);
            if (row.result == 1) QVERIFY2(sel.dialog.m_changelist->m_chosenId == id, row.name);
            // The new changelist's items are sent once the files are checked out, with its id.
            QVERIFY2(int(s.record.Count(CMOXRequestAttachToBrindelWithEvents::kType)) == (sent ? 1 : 0), row.name);
            if (sent)
                QVERIFY2(sel.dialog.m_changelist->GetNewAttachActions()->GetAttachAction(1)->m_changelistID == id,
                         row.name);
        }
    }

    // Another user holds a.txt: its exclusive check-out is refused and
    // answered Skip; b.txt, checked out, joins the chosen changelist (the run
    // still reported as failed for a.txt).
    void skippedRefusalIntoAChangelist() {
        tmoxtest::TempDir bobs;
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 two\\n",
                   "checkout bob Main Main/a.txt shared " + bobs.path()});
        QVERIFY(s.ok);
        uint32_t id = kMOXNoChangelist;
        QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "work", id, "Main")), 0);
        Selection sel(s, {File("a.txt", kMOXFileTypeText), File("b.txt", kMOXFileTypeText)});
        sel.dialog.InitializeCtrls();
        sel.dialog.m_checkCheckInChangelist->setChecked(true);
        sel.dialog.m_comboChangelistName->setCurrentIndex(1);
        sel.dialog.m_checkExclusiveCheckout->setChecked(true);
        sel.dialog.m_comboWritableFiles->setCurrentText("Replace");
        tmoxqtest::PromptScript script({int(CVRMessageBox::MBSkip)});
        const QStringList shown = tmoxqtest::MessagesDuring([&]() { sel.dialog.accept(); });
        QCOMPARE(int(script.asked.size()), 1);
        QVERIFY2(shown.size() == 1 && shown[0].startsWith(kErrorPrefix), qPrintable(shown.join("|")));
        QVERIFY(Mode(s.work.file("b.txt")) != -1);
        QCOMPARE(int(s.record.Count(CMOXRequestAddEditEventInChangelist::kType)), 1);
        CMOXChangelistList* list = nullptr;
        QCOMPARE(int(s.doc.Comms()->GetSingleChangelist(list, "Main", true, id, 1)), 0);
        std::unique_ptr<CMOXChangelistList> owned(list);
        QVERIFY(list && list->FetchChangelistAt(1));
        const CMOXChangelist& changelist = *list->FetchChangelistAt(1);
        QCOMPARE(int(changelist.GetEventCount()), 1);
        QCOMPARE(S(changelist.GetEventAt(1)->m_name), std::string("b.txt"));
    }

    // Refused once at the changelist step, accepted at the next OK: the
    // selection is the same, the files checked out once.
    void secondTry() {
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        uint32_t id = kMOXNoChangelist;
        QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "work", id, "Main")), 0);
        int opened = 0;
        MOXOpeners::Install<CMOXNewChangelistOpener>([&](const CMOXNewChangelistRequest&) {
            CMOXNewChangelistResult made;
            made.accepted = ++opened > 1;
            made.id = id;
            return made;
        });
        Selection sel(s, {File("a.txt", kMOXFileTypeText)});
        sel.dialog.InitializeCtrls();
        sel.dialog.m_checkCheckInChangelist->setChecked(true);
        sel.dialog.m_comboChangelistName->setCurrentIndex(0);
        sel.dialog.accept();
        QCOMPARE(sel.dialog.result(), 0);
        QCOMPARE(sel.dialog.GetFileList()->GetCount(), 1u);
        sel.dialog.accept();
        MOXOpeners::Install<CMOXNewChangelistOpener>({});
        QCOMPARE(sel.dialog.result(), 1);
        QCOMPARE(sel.dialog.GetFileList()->GetCount(), 1u);
        QVERIFY(!sel.dialog.GetFileList()->FetchMOXFileListObjAt(1)->IsRepository());
        QCOMPARE(int(s.record.Count(CMOXRequestCheckoutFile::kType)), 1);
    }

    // One historical version into a local folder of its own, checked out;
    // the files field names it.
    void historicalVersion() {
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/a.txt text 2 2000 two\\n"});
        QVERIFY(s.ok);
        tmoxtest::TempDir elsewhere;
        CMOXCheckoutFilesDlg dialog(&s.doc, "Main", "Main", "Main/a.txt", "1", Z(elsewhere.path()), nullptr);
        int result = -1;
        tmoxqtest::PromptScript script;
        const QStringList shown = RunWithOK(dialog, result);
        QCOMPARE(shown, QStringList());
        QCOMPARE(result, 1);
        QCOMPARE(dialog.m_editFiles->text(), QString("Main/a.txt (version 1)"));
        QCOMPARE(tmoxtest::TempDir::read(elsewhere.file("a.txt")), std::string("one\n"));
        QVERIFY(Mode(elsewhere.file("a.txt")) & 0200);
    }

    // A historical version without a local folder: the working-directory
    // warning, the dialog rejected, nothing checked out.
    void historicalVersionWithoutAFolder() {
        Session s({"file Main/a.txt text 1 1000 one\\n"});
        QVERIFY(s.ok);
        CMOXCheckoutFilesDlg dialog(&s.doc, "Main", "Main", "Main/a.txt", "1", CZQString(), nullptr);
        int result = -1;
        tmoxqtest::PromptScript script;
        const QStringList shown = RunWithOK(dialog, result);
        QCOMPARE(shown, QStringList{QString(kMOXCheckoutNoWorkingDirectoryText).trimmed()});
        QCOMPARE(result, 0);
        QVERIFY(script.asked.empty());
        QCOMPARE(s.record.Count(CMOXRequestCheckoutFile::kType), size_t(0));
    }

    // The bar follows the bytes of one transfer (one selected file, one
    // historical version); with two files it counts files, and the
    // transfer's messages leave its range alone.
    void barByTransfer() {
        struct Row {
            const char* name;
            std::vector<const char*> files;  // none: the historical version
            int maximum;
        };
        const Row rows[] = {
            {"one file", {"big.bin"}, 4096 + 2},
            {"historical version", {}, 4096 + 2},
            {"two files", {"big.bin", "a.txt"}, 3},
        };
        for (const Row& row : rows) {
            Session s({"big Main big.bin 4194304", "file Main/a.txt text 1 1000 one\\n"});
            QVERIFY(s.ok);
            tmoxtest::TempDir elsewhere;
            tmoxqtest::PromptScript script;
            tmoxqtest::ProgressWatch watch;
            int result = -1;
            QStringList shown;
            if (row.files.empty()) {
                CMOXCheckoutFilesDlg dialog(&s.doc, "Main", "Main", "Main/big.bin", "1", Z(elsewhere.path()), nullptr);
                shown = RunWithOK(dialog, result);
            } else {
                std::vector<CMOXFileListObj*> files;
                for (const char* name : row.files) files.push_back(File(name, kMOXFileTypeBinary));
                Selection sel(s, files);
                shown = RunWithOK(sel.dialog, result);
            }
            QVERIFY2(shown.isEmpty() && result == 1, qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(script.asked.empty(), row.name);
            QVERIFY2(watch.maximum == row.maximum, qPrintable(QString("%1: %2").arg(row.name).arg(watch.maximum)));
        }
    }

    // A historical check-out that fails is asked about once, by its status,
    // with the file's repository path and OK alone, and the dialog closes
    // as accepted: another user's check-out refuses an exclusive one (93);
    // a local copy that cannot be replaced (immutable) gives the
    // security-access text, the file checked out all the same and the
    // local copy kept; likewise after a large file's transfer, followed in
    // bytes.
    void historicalVersionFails() {
        struct Row {
            const char* name;
            bool heldByBob;
            bool large;  // its transfer followed in bytes
            const char* asked;
        };
        const char* const denied =
            "An error occurred while copying the files \n\tMain/a.txt \nto the working directory due to a lack of "
            "security access. \nThe file was still checked out from the repository, but you may encounter problems "
            "when trying to work with it.";
        const Row rows[] = {
            {"held by another user", true, false,
             "Unable to exclusively check out the following file: \nMain/a.txt \nIt is already checked out by another "
             "user."},
            {"local copy cannot be replaced", false, false, denied},
            {"large, local copy cannot be replaced", false, true, denied},
        };
        for (const Row& row : rows) {
            tmoxtest::TempDir bobs, elsewhere;
            std::vector<std::string> seed = {"file Main/a.txt text 1 1000 one\\n", "file Main/a.txt text 2 2000 two\\n"};
            if (row.large) seed = {"big Main a.txt 4194304"};
            if (row.heldByBob) seed.push_back("checkout bob Main Main/a.txt shared " + bobs.path());
            Session s(seed);
            QVERIFY(s.ok);
            ::chmod(elsewhere.write("a.txt", "old\n").c_str(), 0444);
            std::unique_ptr<tmoxtest::ImmutableFile> locked;
            if (!row.heldByBob) {
                locked.reset(new tmoxtest::ImmutableFile(elsewhere.file("a.txt")));
                if (!locked->ok()) QSKIP("no immutable files here");
            }
            CMOXCheckoutFilesDlg dialog(&s.doc, "Main", "Main", "Main/a.txt", "1", Z(elsewhere.path()), nullptr);
            tmoxqtest::PromptScript script({int(CVRMessageBox::MBOK)});
            int result = -1;
            const QStringList shown = RunWithOK(dialog, result, [](CMOXCheckoutFilesDlg& d) {
                d.m_checkExclusiveCheckout->setChecked(true);
                d.m_comboWritableFiles->setCurrentText("Replace");
            });
            QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == 1 && !dialog.GetCheckoutCancelled(), row.name);
            QVERIFY2(script.asked.size() == 1, row.name);
            QCOMPARE(QString::fromStdString(script.asked[0]), QString(row.asked));
            QVERIFY2(script.buttons[0] == std::vector<Button>{CVRMessageBox::MBOK}, row.name);
            locked.reset();
            QVERIFY2(tmoxtest::TempDir::read(elsewhere.file("a.txt")) == "old\n", row.name);
        }
    }

    // One file's check-out logs the file whatever became of its local copy:
    // "Retrieved and checked out file " where the reply's bytes were placed,
    // else "Checked out file ", also over a writable copy the user keeps
    // (the user's bytes stay).
    void oneFileActivityLine() {
        struct Row {
            const char* name;
            const char* local;  // null: no local copy
            int mode;
            int answer;  // to the question about the local copy; 0: none asked
            const char* line;
            const char* after;
        };
        const Row rows[] = {
            {"no local copy", nullptr, 0, 0, "Retrieved and checked out file ", "one\n"},
            {"edited, writable, kept", "mine\n", 0644, int(CVRMessageBox::MBSkip), "Checked out file ", "mine\n"},
            {"edited, writable, replaced", "mine\n", 0644, int(CVRMessageBox::MBReplace),
             "Retrieved and checked out file ", "one\n"},
            {"edited, read-only, kept", "mine\n", 0444, int(CVRMessageBox::MBSkip), "Checked out file ", "mine\n"},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/a.txt text 2 2000 two\\n"});
            QVERIFY(s.ok);
            tmoxtest::TempDir elsewhere;
            const std::string path = elsewhere.file("a.txt");
            if (row.local) ::chmod(elsewhere.write("a.txt", row.local).c_str(), row.mode);
            CMOXCheckoutFilesDlg dialog(&s.doc, "Main", "Main", "Main/a.txt", "1", Z(elsewhere.path()), nullptr);
            tmoxqtest::PromptScript script(row.answer ? std::deque<int>{row.answer} : std::deque<int>{});
            const std::string before = tmoxtest::Text(s.doc.GetActivityLog());
            int result = -1;
            const QStringList shown = RunWithOK(dialog, result, [](CMOXCheckoutFilesDlg& d) {
                d.m_comboWritableFiles->setCurrentText("Prompt");
            });
            QVERIFY2(shown.isEmpty() && result == 1, qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(script.asked.size() == (row.answer ? 1u : 0u), row.name);
            const std::string log = tmoxtest::Text(s.doc.GetActivityLog()).substr(before.size());
            QVERIFY2(log.find(std::string(row.line) + path) != std::string::npos,
                     qPrintable(QString(row.name) + ": " + QString::fromStdString(log)));
            QVERIFY2(tmoxtest::TempDir::read(path) == row.after, row.name);
            QCOMPARE(s.record.Count(CMOXRequestCheckoutFile::kType), size_t(1));
        }
    }

    // With TMOX_SCREENSHOT_DIR set, the dialog's picture is kept there.
    void screenshot() {
        if (qEnvironmentVariableIsEmpty("TMOX_SCREENSHOT_DIR")) QSKIP("no screenshot folder");
        Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 two\\n"});
        QVERIFY(s.ok);
        uint32_t id = kMOXNoChangelist;
        QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "work", id, "Main")), 0);
        Selection sel(s, {File("a.txt", kMOXFileTypeText), File("b.txt", kMOXFileTypeText)});
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXCheckoutFilesDlg>([](CMOXCheckoutFilesDlg& d) {
            d.m_texteditComments->setPlainText("Fixing the parser");
            d.m_checkCheckInChangelist->setChecked(true);
            d.m_comboChangelistName->setCurrentIndex(1);
            d.m_frameChangelist->SetExpanded(true);
            d.m_frameAdvanced->SetExpanded(true);
            QVERIFY(d.m_comboChangelistName->isVisible() && d.m_comboChangelistName->height() > 0);
            QVERIFY(d.m_comboWritableFiles->isVisible() && d.m_comboWritableFiles->height() > 0);
            d.grab().save(qEnvironmentVariable("TMOX_SCREENSHOT_DIR") + "/check-out-files.png");
            d.reject();
        })});
        driver.Run([&]() { sel.dialog.exec(); });
    }
};

TMOX_QTEST_CLASS(CMOXCheckoutFilesDlgTest)
#include "CMOXCheckoutFilesDlg_test.moc"
