// The check-in dialog's check of an existing changelist that already holds
// attach actions, end to end through the devserver: with the issue-tracker
// integration on, the settings of the files' repositories are asked for and
// every one that fixes a connection other than an attached action's refuses
// the changelist (no answer refuses nothing) (the dialog stays open, nothing is checked in, the user's
// edit stays); otherwise the files go into the changelist. The remove
// dialog's conflict names the files or, removing a repository, the
// repository.
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QTextEdit>
#include <QtTest>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/document/MOXOpeners.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/operations/CMOXCheckinForm.h"
#include "gui/operations/CMOXRemoveFilesReposDlg.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "protocol/CMOXRequestZQCoreItems.h"
#include "records/CMOXAttachAction.h"
#include "records/CMOXChangelist.h"
#include "records/CMOXDialogDefaults.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXFixDefectActionList.h"
#include "records/CMOXOptions.h"
#include "support/TestSupport.h"
#include "support/qt/ClientDocSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;

// Compared as a whole with the text of the message box, by the check-in test and by the "files"
// row of the remove test, so any change to the dialogs' wording has to be made here too.
const char* const kConflict =
    "You cannot attach the selected files because the Pelcor ALM integration settings conflict with issues that "
    "are currently attached to the changelist.";

// A pending changelist of ann's in Main linked to defect 1 through the
// connection "Main Tracker"; its id, or 0xFFFFFFFF.
uint32_t AttachedChangelist(CMOXClientDoc& doc) {
    // The same value marks failure at every step, so a caller needs one comparison to know that
    // the changelist exists and carries its attach action. A changelist that was created but could
    // not be attached to is reported as a failure as well.
    uint32_t id = 0xFFFFFFFFu;
    if (doc.Comms()->NewChangelist("Main", "linked", id, "Main") != 0) return 0xFFFFFFFFu;
    CMOXAttachActionList attach;
    auto* action = new CMOXAttachAction(id, 101, CZQString("Main"));
    // This name is what the rows' integration settings are measured against: a repository fixed to
    // "Main Tracker" agrees with the changelist, one fixed to "Other Tracker" conflicts with it.
    action->m_trackerDatabase.SetConnectionName("Main Tracker");
    attach.AddAttachActionToList(action);
    uint8_t attachStatus = 0;
    CZQString attachError;
    if (doc.Comms()->AttachToBrindel(attach, CMOXFixDefectActionList(), attachStatus, attachError, 0) != 0)
        return 0xFFFFFFFFu;
    return id;
}

// The changelist's actions and the connections of its attach actions, as
// "EVENTS:CONNECTION,...".
std::string ChangelistHolds(CMOXClientDoc& doc, uint32_t id) {
    CMOXChangelistList* raw = nullptr;
    doc.Comms()->GetSingleChangelist(raw, "Main", true, id, 0);
    // The call hands back a raw list through its first argument; the unique_ptr takes it over at
    // once, so the list object is released on each return path, the "none" one included.
    std::unique_ptr<CMOXChangelistList> list(raw);
    const CMOXChangelist* changelist = list ? list->FetchChangelistAt(1) : nullptr;
    if (!changelist) return "none";
    // The count comes first, then each connection name followed by a comma, the last one too. One
    // checked-in file and the one attach action give "1:Main Tracker,"; the untouched changelist
    // gives "0:Main Tracker,". Comparisons have to include that trailing comma.
    std::string out = std::to_string(changelist->GetEventCount()) + ":";
    for (uint32_t i = 1; i <= changelist->m_attachActions.GetCount(); ++i)
        out += std::string(changelist->m_attachActions.GetAttachAction(i)->m_trackerDatabase.GetConnectionName()
                               .GetSafeStringPtr()) + ",";
    // The entries go last because changelist points into this list; the names have been copied
    // into out by now.
    if (list) list->EmptyListAndDeleteContents();
    return out;
}

// A file of ann's, checked out into the folder of its repository.
CMOXFileListObj* CheckedOut(const char* repository, const char* name) {
    // The item is returned as a raw pointer for the caller to put into a file list, whose
    // EmptyListAndDeleteContents later deletes it. An item that is not added to a list has to be
    // deleted by the caller.
    CMOXFileListObj* item = tmoxqtest::FileItem(name, kMOXFileTypeText);
    item->m_repositoryPath = repository;
    item->m_checkedOutBy = "ann";
    return item;
}

}  // namespace

// Runs the check-in and remove dialogs against a fresh devserver session for each case. A test
// seeds the server, logs in, sets the integration switch in the client's cached options, builds
// the dialog and runs it modally under a Driver, whose steps fill in the controls and press the
// buttons while exec() is blocking. The results are then read from three places: the messages the
// Driver returns, the requests the session recorded, and the changelist or check-outs as the
// server now reports them. Where a dialog would open another window, an opener installed through
// MOXOpeners answers in its place.
class CMOXCheckInDlgIntegrationTest : public QObject {
    Q_OBJECT

private slots:
    // Each outcome of the check, by the integration switch and the settings
    // of the files' repositories (of their own, or inherited from Main): a
    // refusal shows the conflict (critical, "Check In Files") and keeps the
    // dialog open with the changelist unchanged and the edited local copies
    // as they were; a pass puts every file into the changelist.
    void existingChangelistWithAttachActions() {
        struct Row {
            const char* name;
            bool integration;
            std::vector<std::string> settings;  // integration seed lines
            bool twoRepositories;               // files of Main/A and Main/B, else of Main/A
            bool refused;
            const char* fault = nullptr;
        };
        // Only a fixed setting naming another connection refuses. The same "Other Tracker" passes
        // when it may be overridden, when the switch is off, or when the request for the settings
        // fails. In the two-repository row Main/A alone would pass, so the refusal shows that the
        // check goes on to Main/B after a repository that does not conflict.
        const Row rows[] = {
            {"integration off", false, {"integration Main/A fixed 1 1 1 Other Tracker"}, false, false},
            {"no settings of its own", true, {}, false, false},
            {"fixed to the attached connection", true, {"integration Main/A fixed 1 1 1 Main Tracker"}, false, false},
            {"another connection, override allowed", true, {"integration Main/A override 1 1 1 Other Tracker"},
             false, false},
            {"fixed to another connection", true, {"integration Main/A fixed 1 1 1 Other Tracker"}, false, true},
            {"inherited from the mainline", true, {"integration Main fixed 1 1 1 Other Tracker"}, false, true},
            {"the second repository conflicts", true,
             {"integration Main/A override 1 1 1 Other Tracker", "integration Main/B fixed 1 1 1 Other Tracker"},
             true, true},
            {"the settings not given", true, {"integration Main/A fixed 1 1 1 Other Tracker"}, false, false,
             "error-type=1658"},
        };
        for (const Row& row : rows) {
            // Both files are checked out and edited in every row, even where only Main/A is
            // checked in, so the closing look at the two local copies holds for all rows. The
            // row's integration lines are appended after these.
            std::vector<std::string> seed = {"file Main/A/a.txt text 1 1000 one\\n",
                                             "file Main/B/b.txt text 1 1000 bee\\n",
                                             "workdir ann Main Main/A {work}/A", "workdir ann Main Main/B {work}/B",
                                             "checkout ann Main Main/A/a.txt shared {work}/A",
                                             "checkout ann Main Main/B/b.txt shared {work}/B"};
            seed.insert(seed.end(), row.settings.begin(), row.settings.end());
            Session s(seed, false, row.fault ? std::vector<std::string>{"--fault", row.fault} : std::vector<std::string>{});
            QVERIFY2(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server), row.name);
            // The work folders have to exist before EditFile writes into them; the seed only tells
            // the server where the files were checked out to.
            for (const char* folder : {"A", "B"}) ::mkdir(s.work.file(folder).c_str(), 0755);
            tmoxqtest::EditFile(s.work, "A/a.txt", "edited a\n");
            tmoxqtest::EditFile(s.work, "B/b.txt", "edited b\n");
            const uint32_t changelist = AttachedChangelist(s.doc);
            QVERIFY2(changelist != 0xFFFFFFFFu, row.name);
            // The server's options, read with the mainline's, say whether the integration is on.
            s.doc.ClientCache()->GetMainlineOptions("Main", true, nullptr);
            // The switch is written into the client's cached options, not to the server, so it has
            // to follow the read above, which fills them. Setting it first would leave it open to
            // being replaced by the server's answer.
            s.doc.ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = row.integration;

            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
            std::unique_ptr<CMOXFileList> list(new CMOXFileList());
            list->AddMOXFileListObjToList(CheckedOut("Main/A", "a.txt"), false, false);
            if (row.twoRepositories) list->AddMOXFileListObjToList(CheckedOut("Main/B", "b.txt"), false, false);
            dialog.SetFilesToCheckin(list.get());
            list->EmptyListAndDeleteContents();
            QString chosen, box;
            bool stayedOpen = false;
            // exec() yields 0 or 1 here, so -1 can only mean that the dialog never ran to its end.
            int result = -1;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXCheckInDlg>([&](CMOXCheckInDlg& d) {
                                          d.m_editComments->setPlainText("work");
                                          d.m_checkCheckInChangelist->setChecked(true);
                                          // The entry is looked up by the changelist id stored as
                                          // its data, and its text is kept for the check on
                                          // "linked" below. An id that is not in the combo gives
                                          // index -1, which selects nothing and fails that check.
                                          d.m_comboChangelistName->setCurrentIndex(
                                              d.m_comboChangelistName->findData(QVariant(uint(changelist))));
                                          chosen = d.m_comboChangelistName->currentText();
                                          // The click returns only when the OK handling is over,
                                          // including a conflict box that opens inside it and is
                                          // closed by the second step. Visibility after it
                                          // therefore tells a refusal from a pass: a passed
                                          // check-in has already closed the dialog, a refused one
                                          // is still up and needs reject() to let exec() return.
                                          d.m_buttonOK->click();
                                          stayedOpen = d.isVisible();
                                          if (stayedOpen) d.reject();
                                      }),
                                      [&box](QWidget* modal) {
                                          // Other windows are declined with false, so this step
                                          // answers a critical message box and nothing else. The
                                          // title is read before accept() closes the box.
                                          auto* shown = qobject_cast<QMessageBox*>(modal);
                                          if (!shown || shown->icon() != QMessageBox::Critical) return false;
                                          box = shown->windowTitle();
                                          shown->accept();
                                          return true;
                                      }});
            const QStringList shown = driver.Run([&]() { result = dialog.exec(); });
            QVERIFY2(chosen == "linked", row.name);
            // One request covers all the repositories of the files: the count is 1 for two
            // repositories as for one, and also where the server answers with the fault. With the
            // integration off the settings are not asked for at all.
            const size_t asked = s.record.Count(CMOXRequestGetRepoVUDurIntegrationSettings::kType);
            QVERIFY2(asked == (row.integration ? 1u : 0u), row.name);
            const std::string files = row.twoRepositories ? "2:" : "1:";
            if (row.refused) {
                QVERIFY2(shown == QStringList{kConflict}, qPrintable(QString(row.name) + ": " + shown.join("|")));
                QVERIFY2(box == "Check In Files", row.name);
                QVERIFY2(stayedOpen && result == 0, row.name);
                // The event count is still 0, so no file went in, and the attach action made
                // beforehand is still there. A pass gives "1:Main Tracker," or, with two
                // repositories, "2:Main Tracker,".
                QVERIFY2(ChangelistHolds(s.doc, changelist) == "0:Main Tracker,", row.name);
            } else {
                QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
                QVERIFY2(!stayedOpen && result == 1, row.name);
                QVERIFY2(ChangelistHolds(s.doc, changelist) == files + "Main Tracker,",
                         qPrintable(QString(row.name) + ": " + ChangelistHolds(s.doc, changelist).c_str()));
            }
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("A/a.txt")) == "edited a\n", row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("B/b.txt")) == "edited b\n", row.name);
        }
    }

    // Attach in the check-in of a repository given without files: the
    // attach dialog lists the user's changed check-outs there; with none,
    // the button says "There are no files to attach to." and opens nothing.
    void attachForARepositoryListsItsCheckOuts() {
        struct Row {
            const char* name;
            bool checkedOut;
            QStringList attached;
            QStringList shown;
        };
        // The second row leaves a.txt on the server without checking it out, which makes the list
        // of changed check-outs empty. The button is still offered then; it answers with the
        // message and the opener is not called.
        const Row rows[] = {
            {"a file checked out and edited", true, {"Main/a.txt"}, {}},
            {"nothing checked out", false, {}, {kMOXCheckInNothingToAttachText}},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n"});
            QVERIFY2(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server), row.name);
            if (row.checkedOut) {
                QCOMPARE(int(s.CheckOut({CZQString("/")})), 0);
                tmoxqtest::EditFile(s.work, "a.txt", "edited\n");
            }
            s.doc.ClientCache()->GetMainlineOptions("Main", true, nullptr);
            s.doc.ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = true;
            QStringList attached;
            int openings = 0;
            // Takes the place of the attach dialog: it notes the files it is offered and answers
            // kRejected, so nothing is attached. Entries that are not files, such as one for the
            // repository itself, are left out of the comparison, and a request without a list adds
            // nothing.
            MOXOpeners::Install<CMOXAttachOpener>([&](const CMOXAttachRequest& request) {
                ++openings;
                for (uint32_t i = 1; request.files && i <= request.files->GetCount(); ++i)
                    if (const CMOXFileListObj* file = request.files->FetchMOXFileListObjAt(i))
                        if (file->IsFile())
                            attached << QString::fromUtf8(file->m_repositoryPath.GetSafeStringPtr()) + "/" +
                                            QString::fromUtf8(file->m_name.GetSafeStringPtr());
                return CMOXAttachOutcome::kRejected;
            });
            const std::unique_ptr<CMOXFileListObj> main = tmoxqtest::RepositoryItem("Main", s.work.path());
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", main.get(), false, "Main");
            bool offered = false;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXCheckInDlg>([&](CMOXCheckInDlg& d) {
                // Read inside the step because a button counts as visible only while its dialog is
                // shown; after reject() it would be false in every row.
                offered = d.m_buttonIntegrateWithZQ->isVisible() && d.m_buttonIntegrateWithZQ->isEnabled();
                d.m_buttonIntegrateWithZQ->click();
                d.reject();
            })});
            const QStringList shown = driver.Run([&]() { dialog.exec(); });
            // The opener holds references to attached and openings, which end with this pass of
            // the loop, so it is taken out before they go.
            MOXOpeners::Install<CMOXAttachOpener>({});
            QVERIFY2(offered, row.name);
            QVERIFY2(shown == row.shown, qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(attached == row.attached, qPrintable(QString(row.name) + ": " + attached.join("|")));
            QVERIFY2(openings == (row.checkedOut ? 1 : 0), row.name);
        }
    }

    // OK in the recursive check-in of a repository fetches its list again
    // where Attach is offered, so a file checked out and edited while the
    // dialog was open goes in too, and a list left without files is told
    // (nothing to attach to, nothing to check in: the dialog closes
    // unaccepted, nothing sent); without the integration the list made at
    // open is what goes, and the later file stays checked out as the user
    // left it.
    void aRecursiveCheckInWithAttachListsTheRepositoryAgainAtOK() {
        struct Row {
            const char* name;
            bool integration;
            bool undoA;  // a.txt's check-out undone on the server while open, else b.txt checked out
            const char* bBy;
            int result;
            QStringList shown;
        };
        // The rows differ in what changes while the dialog is open. With the integration on, b.txt
        // is picked up at OK and ends up held by nobody. With it off, only a.txt goes in and ann
        // still holds b.txt. In the last row a.txt's check-out is undone, so the list fetched
        // again is empty and both messages appear, in this order.
        const Row rows[] = {
            {"integration on", true, false, "", 1, {}},
            {"integration off", false, false, "ann", 1, {}},
            {"integration on, nothing left", true, true, "", 0,
             {kMOXCheckInNothingToAttachText, kMOXCheckInNoFilesText}},
        };
        for (const Row& row : rows) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "file Main/b.txt text 1 1000 bee\\n"});
            QVERIFY2(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server), row.name);
            QCOMPARE(int(s.CheckOut({CZQString("a.txt")})), 0);
            tmoxqtest::EditFile(s.work, "a.txt", "edited a\n");
            s.doc.ClientCache()->GetMainlineOptions("Main", true, nullptr);
            s.doc.ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = row.integration;
            // The defaults are fetched as a copy, so the change takes effect only through
            // SetDialogDefaults. This is done before the dialog is built, so that the recursive
            // option is in place whenever the dialog reads it.
            CMOXDialogDefaults defaults = s.doc.GetUserOptions().GetDialogDefaults();
            defaults.SetValue(CMOXDialogDefaults::kCheckInRecursive, true);
            s.doc.GetUserOptions().SetDialogDefaults(defaults);
            const std::unique_ptr<CMOXFileListObj> main = tmoxqtest::RepositoryItem("Main", s.work.path());
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", main.get(), false, "Main");
            QString listedAtOpen;
            // Starts as the opposite of what the row expects, so the check on it below fails if
            // the step never ran.
            bool offered = !row.integration, changed = false;
            int result = -1;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXCheckInDlg>([&](CMOXCheckInDlg& d) {
                listedAtOpen = d.m_editFiles->text();
                offered = d.m_buttonIntegrateWithZQ->isVisible() && d.m_buttonIntegrateWithZQ->isEnabled();
                if (row.undoA) {
                    // Goes straight to the server past the dialog, which still shows the a.txt it
                    // listed at open. The edited local copy is not touched by this test afterwards
                    // and has to survive.
                    CMOXRequestUncheckoutFile undo;
                    undo.m_filePath = "Main/a.txt";
                    undo.m_branch = "Main";
                    changed = s.doc.Comms()->UndoCheckoutFile(undo) == 0;
                } else {
                    changed = s.CheckOut({CZQString("b.txt")}) == 0;
                    tmoxqtest::EditFile(s.work, "b.txt", "edited b\n");
                }
                d.m_editComments->setPlainText("work");
                d.m_buttonOK->click();
                // An accepted check-in has closed the dialog by now, and so has one that found no
                // files. The reject() only keeps exec() from blocking if the dialog is
                // unexpectedly still open.
                if (d.isVisible()) d.reject();
            })});
            const QStringList shown = driver.Run([&]() { result = dialog.exec(); });
            QVERIFY2(changed, row.name);
            QVERIFY2(shown == row.shown, qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(listedAtOpen == "Main/a.txt", qPrintable(QString(row.name) + ": " + listedAtOpen));
            QVERIFY2(offered == row.integration, row.name);
            QVERIFY2(result == row.result, row.name);
            // True for every row, for different reasons: a.txt was either checked in or had its
            // check-out undone.
            QVERIFY2(s.CheckedOutBy("a.txt").empty(), row.name);
            QVERIFY2(s.CheckedOutBy("b.txt") == row.bBy, row.name);
            // No file was sent at all, which the result 0 alone would not prove.
            if (row.undoA) QVERIFY2(s.record.Count(CMOXRequestAddFile::kType) == 0, row.name);
            QVERIFY2(tmoxtest::TempDir::read(s.work.file("a.txt")) == "edited a\n", row.name);
            if (!row.undoA) QVERIFY2(tmoxtest::TempDir::read(s.work.file("b.txt")) == "edited b\n", row.name);
        }
    }

    // A changelist made at OK with an attach action: after the check-in its
    // fix actions are saved to it once, none as well as one.
    void aNewChangelistSavesItsFixActions() {
        for (const uint32_t fixes : {0u, 1u}) {
            Session s({"file Main/a.txt text 1 1000 one\\n", "checkout ann Main Main/a.txt shared {work}"}, true);
            QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
            tmoxqtest::EditFile(s.work, "a.txt", "edited a\n");
            uint32_t id = kMOXNoChangelist;
            // The changelist is really created on the server, so that the id the opener hands out
            // below is one that the check-in can use and ChangelistHolds can look up.
            QCOMPARE(int(s.doc.Comms()->NewChangelist("Main", "made", id, "Main")), 0);
            // Answers for the new-changelist dialog as if the user had accepted it with one attach
            // action and the given number of fix actions. With fixes at 0 the fix list exists but
            // is empty, which must still lead to a save.
            MOXOpeners::Install<CMOXNewChangelistOpener>([&](const CMOXNewChangelistRequest&) {
                CMOXNewChangelistResult made;
                made.accepted = true;
                made.id = id;
                made.attachActions.reset(new CMOXAttachActionList());
                auto* action = new CMOXAttachAction();
                action->m_itemRecordID = 101;
                action->m_changelistAttach = true;
                action->m_mainline = "Main";
                made.attachActions->AddAttachActionToList(action);
                made.fixActions.reset(new CMOXFixDefectActionList());
                for (uint32_t i = 0; i < fixes; ++i) {
                    auto* fix = new CMOXFixDefectAction();
                    fix->m_itemRecordID = 101;
                    made.fixActions->AddFixDefectActionToList(fix);
                }
                return made;
            });
            CMOXCheckInDlg dialog(nullptr, &s.doc, "Main", nullptr, false, "Main");
            std::unique_ptr<CMOXFileList> list(new CMOXFileList());
            CMOXFileListObj* file = CheckedOut("Main", "a.txt");
            // The same folder the seed names as {work}, where the edited a.txt lies.
            file->m_checkoutLocation = CZQString::fromUTF8(s.work.path().c_str());
            list->AddMOXFileListObjToList(file, false, false);
            dialog.SetFilesToCheckin(list.get());
            list->EmptyListAndDeleteContents();
            int result = -1;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXCheckInDlg>([&](CMOXCheckInDlg& d) {
                d.m_editComments->setPlainText("work");
                d.m_checkCheckInChangelist->setChecked(true);
                // Entry 0 is chosen by position, not by id as in the other tests: this test relies
                // on it leading to the opener above instead of to an existing changelist.
                d.m_comboChangelistName->setCurrentIndex(0);
                d.m_buttonOK->click();
                if (d.isVisible()) d.reject();
            })});
            const QStringList shown = driver.Run([&]() { result = dialog.exec(); });
            // The opener refers to id and fixes of this pass, so it is removed before they go out
            // of scope.
            MOXOpeners::Install<CMOXNewChangelistOpener>({});
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
            QCOMPARE(result, 1);
            // Only the count is compared, "1:" for the one file; the attach action was given no
            // connection name here, so the rest of the string is left aside.
            QCOMPARE(ChangelistHolds(s.doc, id).substr(0, 2), std::string("1:"));
            // Exactly one save, with no fix actions as well as with one. QCOMPARE leaves the test
            // when this fails, so saves[0] below is not reached with an empty vector.
            QCOMPARE(s.record.Count(CMOXRequestSaveBrindelEventActions::kType), size_t(1));
            CMOXRequestSaveBrindelEventActions saved;
            const std::vector<std::string> saves = s.record.All(CMOXRequestSaveBrindelEventActions::kType);
            QVERIFY(tmoxtest::RequestRecord::ReadHex(saves[0], saved));
            // A request decoded without a list counts as zero fix actions, which keeps the 0 case
            // from reading through a null pointer.
            QCOMPARE(saved.m_fixActions.Get() ? saved.m_fixActions.Get()->GetCount() : 0u, fixes);
        }
    }

    // The remove dialog joining the attached changelist: a conflict is told
    // for the files or for the repository being removed ("Remove Files"),
    // and nothing is removed.
    void removeIntoAttachedChangelist_data() {
        QTest::addColumn<bool>("repository");
        QTest::addColumn<QString>("told");
        QTest::newRow("files") << false << QString(kConflict);
        QTest::newRow("repository")
            << true
            << QString("You cannot attach the selected repository because the Pelcor ALM integration settings "
                       "conflict with issues that are currently attached to the changelist.");
    }
    // Both rows meet the same conflict, Main/A fixed to "Other Tracker" against the attached "Main
    // Tracker", and differ only in what is being removed and so in the wording. The steps follow
    // the check-in test: pick the changelist by id, press OK, answer the critical box, then see
    // whether the dialog is still open.
    void removeIntoAttachedChangelist() {
        QFETCH(bool, repository);
        QFETCH(QString, told);
        Session s({"file Main/A/a.txt text 1 1000 one\\n", "integration Main/A fixed 1 1 1 Other Tracker"});
        QVERIFY(s.ok && tmoxqtest::LogInToDevServer(s.doc, s.server));
        const uint32_t changelist = AttachedChangelist(s.doc);
        QVERIFY(changelist != 0xFFFFFFFFu);
        s.doc.ClientCache()->GetMainlineOptions("Main", true, nullptr);
        s.doc.ClientCache()->GetServerOptions(nullptr)->m_enableVUDurIntegration = true;
        CMOXRemoveFilesReposDlg dialog(&s.doc, "Main", "Main", nullptr,
                                       repository ? CVRRemoveFilesReposDlg::kRemoveRepository
                                                  : CVRRemoveFilesReposDlg::kRemoveFiles,
                                       false, false, true);
        auto* list = new CMOXFileList();
        // Removing the repository is expressed by an entry with an empty name, the path Main/A and
        // the repository flag; removing a file by a.txt in that same path. The entry has to agree
        // with the mode given to the dialog's constructor.
        CMOXFileListObj* item = tmoxqtest::FileItem(repository ? "" : "a.txt", kMOXFileTypeText);
        item->m_repositoryPath = "Main/A";
        if (repository) item->m_flags |= CMOXFileListObj::kFlagRepository;
        list->AddMOXFileListObjToList(item, false, false);
        dialog.SetFilesToRemove(list, true);
        QString title;
        bool stayedOpen = false;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXRemoveFilesReposDlg>([&](CMOXRemoveFilesReposDlg& d) {
                                      d.m_editComments->setPlainText("gone");
                                      d.m_checkCheckInChangelist->setChecked(true);
                                      d.m_comboChangelistName->setCurrentIndex(
                                          d.m_comboChangelistName->findData(QVariant(uint(changelist))));
                                      d.m_buttonOK->click();
                                      stayedOpen = d.isVisible();
                                      if (stayedOpen) d.reject();
                                  }),
                                  [&title](QWidget* modal) {
                                      auto* shown = qobject_cast<QMessageBox*>(modal);
                                      if (!shown || shown->icon() != QMessageBox::Critical) return false;
                                      title = shown->windowTitle();
                                      shown->accept();
                                      return true;
                                  }});
        const QStringList shown = driver.Run([&]() { dialog.exec(); });
        // Compares the whole list, so a second message would fail the test as surely as a wrong or
        // absent one.
        QCOMPARE(shown, QStringList{told});
        QCOMPARE(title, QString("Remove Files"));
        QVERIFY(stayedOpen);
        // The changelist still has no events, so the removal did not join it, and its attach
        // action is unchanged.
        QCOMPARE(ChangelistHolds(s.doc, changelist), std::string("0:Main Tracker,"));
    }
};

TMOX_QTEST_CLASS(CMOXCheckInDlgIntegrationTest)
#include "CMOXCheckInDlgIntegration_test.moc"
