// The failure boxes of the operations dialogs, each from the dialog's OK
// (or the run its button starts) with the development server refusing its
// request or a bundle's member: the box's text as the user reads it (the
// dialog's prefix and the server's reason, or the status's own text where
// the operation words its failure so), the dialog left without success.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/framework/dialogs/CVRProgressDlg.h"
#include "gui/framework/dialogs/MOXServerOutage.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/operations/CMOXAddFilesDlg.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/operations/CMOXCreateRepositoryDlg.h"
#include "gui/operations/CMOXMergeCheckinDlg.h"
#include "gui/operations/CMOXRemoveFilesReposDlg.h"
#include "gui/operations/CMOXRemoveBranchDlg.h"
#include "gui/operations/CMOXUnshelveFilesDlg.h"
#include "gui/operations/MOXBranchMoveRun.h"
#include "protocol/CMOXRequestAddFile.h"
#include "protocol/CMOXRequestAddRepository.h"
#include "protocol/CMOXRequestBaseRepository.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"
#include "protocol/CMOXRequestDiffDetails.h"
#include "protocol/CMOXRequestPromoteBranch.h"
#include "protocol/CMOXRequestShelf.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXShelf.h"
#include "records/MOX_Constants.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ShelveOneFile.h"

namespace {

using Session = tmoxqtest::OperationSession;

// Builds the value of the server's --fault option. For the branch removal, type 1566, it is
// "error-type=1566", and the same number returns in the text of the expected box.
std::string Refusing(uint16_t type) { return "error-type=" + std::to_string(type); }
// A bundle's members of the type refused, the bundle itself answered.
std::string RefusingMembers(uint16_t type) { return "member-error-type=" + std::to_string(type); }

}  // namespace

// Both slots are tables whose rows hold a function that drives one operation. A fault is given to
// the development server as it starts, so each run needs a session of its own. The driver answers
// the boxes and collects their texts.
class CMOXOperationFailureBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void refusedByTheServer() {
        struct Row {
            const char* name;
            // Names a single request type, so login and any preparation in the row still succeed
            // and the failure comes from the request under test.
            std::string fault;
            // Opens the dialog, answers it and clicks OK; the dialog's result.
            std::function<int(Session&, QStringList&)> run;
            // All boxes in the order shown, questions included, not the failure box alone.
            QStringList boxes;
            bool thisComputer = false;  // the working directory mapped for this computer
        };
        // One function serves two rows. The inner lambda takes destroy by value because it is
        // called long after the outer one has returned.
        const auto removeBranch = [](bool destroy) {
            return [destroy](Session& s, QStringList& shown) {
                CMOXRemoveBranchDlg dialog(&s.doc, "Dev", "Main", nullptr, true);
                // The option picks the question and the prefix of the failure. Both rows expect
                // the same request type, 1566, so removing and destroying differ here in wording
                // alone.
                dialog.m_pcheckboxOption->setChecked(destroy);
                dialog.m_peditComments->setPlainText("gone");
                // Answers are given for questions, by button text with its ampersand. The failure
                // box needs no entry: rows with an empty driver still get theirs shown and
                // recorded.
                tmoxqtest::Driver driver({tmoxqtest::Answer("&Yes")});
                shown = driver.Run([&] { dialog.m_buttonOK->click(); });
                return dialog.result();
            };
        };
        const Row rows[] = {
            {"remove branch", Refusing(CMOXRequestRemoveBranch::kType), removeBranch(false),
             {CMOXRemoveBranchDlg::kRemoveQuestion,
              "Error removing branch: Fault switch: error reply for request type 1566."}},
            {"destroy branch", Refusing(CMOXRequestRemoveBranch::kType), removeBranch(true),
             {CMOXRemoveBranchDlg::kDestroyQuestion,
              "Error destroying branch: Fault switch: error reply for request type 1566."}},
            {"create repository", Refusing(CMOXRequestAddRepository::kType),
             [](Session& s, QStringList& shown) {
                 // The server's text appears here without a prefix, unlike in the branch rows
                 // above.
                 CMOXCreateRepositoryDlg dialog(&s.doc, "Main", "Main", CZQString(), nullptr);
                 dialog.m_editRepoName->setText("new");
                 tmoxqtest::Driver driver({});
                 shown = driver.Run([&] { dialog.m_buttonOK->click(); });
                 return dialog.result();
             },
             {"Fault switch: error reply for request type 1570."}},
            // The repositories an add creates go in one bundle; the refused
            // member is told with its own text.
            {"add repositories", RefusingMembers(CMOXRequestAddRepository::kType),
             [](Session& s, QStringList& shown) {
                 // The two lists run in parallel: the repository and the local folder at the same
                 // position belong together, so both need the same number of entries.
                 CZQStringList repositories, folders;
                 repositories.AddStringToList("Main/new");
                 folders.AddStringToList((s.work.path() + "/new").c_str());
                 CMOXProgressDlg progress(nullptr, "Add", true);
                 progress.SetRange(0, 2);
                 progress.Show();
                 uint8_t status = 0;
                 tmoxqtest::Driver driver({});
                 shown = driver.Run([&] {
                     // Called directly, with no dialog around it, so the outcome is the status it
                     // returns, stored from within the driver's run.
                     status = CMOXAddFilesDlg::AddRepositoriesToServer(nullptr, &s.doc, "c", "Main", 0xFFFFFFFFu,
                                                                       repositories, folders, progress);
                 });
                 // A status of 0 is success, whereas the row's result must be 0 for failure, so
                 // the two are swapped here.
                 return status == 0 ? 1 : 0;
             },
             {"Error adding files: Fault switch: error reply for member type 1570."}},
            {"advanced diff", Refusing(CMOXRequestDiffDetails::kType),
             [](Session& s, QStringList& shown) {
                 CMOXAdvancedDiffDlg dialog(&s.doc, "Main", "Main/a.txt", "1", false, CZQString(), false,
                                            kMOXFileTypeText, CZQString(), nullptr);
                 tmoxqtest::Driver driver({});
                 shown = driver.Run([&] { dialog.m_buttonAdvanced->click(); });
                 // The button does not close the dialog, so result() would tell nothing. Success
                 // would reveal the advanced frame; a frame still hidden counts as the failure and
                 // gives 0.
                 return dialog.m_frameAdvanced->isHidden() ? 0 : 1;
             },
             // The status's own text, whatever the server said.
             {"Error getting file information: General error."}},
            // A removal refused with the server's text: the text alone.
            {"remove file", Refusing(CMOXRequestDeleteFileOrDirectory::kType),
             [](Session& s, QStringList& shown) {
                 CMOXRemoveFilesReposDlg dialog(&s.doc, "Main", "Main", nullptr,
                                                CVRRemoveFilesReposDlg::kRemoveFiles, false, false, false);
                 auto* items = new CMOXFileList();
                 auto* item = new CMOXFileListObj();
                 item->m_repositoryPath = "Main";
                 item->m_name = "a.txt";
                 items->AddMOXFileListObjToList(item, false, false);
                 dialog.SetFilesToRemove(items, true);
                 dialog.InitializeCtrls();
                 tmoxqtest::Driver driver({tmoxqtest::Answer("&Remove")});
                 // The question is the first box and is answered with its Remove button. The
                 // request goes out after that and is refused, which brings up the second box.
                 shown = driver.Run([&] { dialog.accept(); });
                 // The dialog closes either way; the file is still there.
                 std::string by, version;
                 s.ServerState("a.txt", by, version);
                 // The server is asked instead of the dialog. A version that is still there means
                 // that the file was not removed, which gives 0.
                 return version.empty() ? 1 : 0;
             },
             {"Are you sure you want to remove the selected files?",
              "Fault switch: error reply for request type 1571."}},
            // The merged file's check-in refused: the reason after the prefix.
            {"merge check-in", Refusing(CMOXRequestCheckinFile::kType),
             [](Session& s, QStringList& shown) {
                 // Any value but 0 fails the row, so -1 keeps a failed preparation from passing
                 // for the expected refusal.
                 if (s.CheckOut({CZQString("a.txt")}) != 0) return -1;
                 // The merge's result, newer than the checked-out copy.
                 const std::string path = s.work.write("a.txt", "merged\n");
                 // Sets access and modification time to 2000000000 seconds after the epoch, in the
                 // year 2033. A plain write so soon after the check-out could carry nearly the
                 // same time as the checked-out copy.
                 const struct timespec later[2] = {{2000000000, 0}, {2000000000, 0}};
                 ::utimensat(AT_FDCWD, path.c_str(), later, 0);
                 // Describes the check-out made above by hand: the flag, the user and the working
                 // folder that hold the file.
                 CMOXFileListObj item;
                 item.m_repositoryPath = "Main";
                 item.m_name = "a.txt";
                 item.m_flags = CMOXFileListObj::kFlagCheckedOut;
                 item.m_checkedOutBy = "ann";
                 item.m_checkoutLocation = CZQString::fromUTF8(s.work.path().c_str());
                 CMOXMergeCheckinDlg dialog(&s.doc, "Main", &item, CZQString(), nullptr);
                 dialog.mpeditComments->setPlainText("resolved");
                 tmoxqtest::Driver driver({});
                 // Starts the check-in. The expected text has no space after its colon, and the
                 // comparison is exact.
                 shown = driver.Run([&] { dialog.m_buttonYes->click(); });
                 return dialog.result();
             },
             // The status's own text, whatever the server said.
             {"Error checking in merged file:General error."}},
            // A promote's refusal with a text of its own is told by that
            // text alone.
            {"promote branch", Refusing(CMOXRequestPromoteBranch::kType),
             [](Session& s, QStringList& shown) {
                 MOXBranchMoveAsk ask;
                 ask.kind = MOXBranchMoveKind::kPromote;
                 ask.branch = "Dev";
                 ask.other = "Main";
                 ask.repositoryPath = "Main";
                 // Three separate outcomes: accepted and logOff are filled through references,
                 // while ran takes the return value, which alone decides the row.
                 bool accepted = false, logOff = false, ran = false;
                 tmoxqtest::Driver driver({});
                 shown = driver.Run([&] { ran = MOXRunBranchMove(ask, &s.doc, nullptr, accepted, logOff, nullptr); });
                 return ran ? 1 : 0;
             },
             {"Fault switch: error reply for request type 1568."}},
            {"unshelve and remove from the shelf", Refusing(CMOXRequestDeleteShelvedFile::kType),
             [](Session& s, QStringList& shown) {
                 tmoxtest::TempDir scratch;
                 // The preparation stores a file on a shelf through the same server. It passes
                 // because the fault names just the later deletion from the shelf.
                 const std::unique_ptr<CMOXShelf> shelf =
                     tmoxqtest::ShelveOneFile(s.doc, scratch, "a.txt", "shelved\n");
                 if (!shelf) return -1;
                 // The dialog receives pointers to the shelf and to the file list inside it. The
                 // shelf is declared first, so it is still there when the dialog is destroyed.
                 CMOXUnshelveFilesDlg dialog(nullptr, &s.doc, shelf.get(), &shelf->m_files);
                 // Makes OK go on to the removal from the shelf after unshelving. That second part
                 // is refused with type 1791, and the dialog is left without success although the
                 // first part went through.
                 dialog.m_checkRemoveFromShelf->setChecked(true);
                 tmoxqtest::Driver driver({});
                 shown = driver.Run([&] { dialog.m_buttonOK->click(); });
                 return dialog.result();
             },
             {"Error removing file from shelf: Fault switch: error reply for request type 1791."},
             true},
        };
        for (const Row& row : rows) {
            // Gives the server the one file that the file rows work on, Main/a.txt. The doubled
            // backslash passes a backslash and an n on to the server's line instead of a line
            // break.
            Session s({"file Main/a.txt text 1 1000 one\\n"}, row.thisComputer, {"--fault", row.fault});
            QVERIFY2(s.ok, row.name);
            QVERIFY2(tmoxqtest::LogInToDevServer(s.doc, s.server), row.name);
            QStringList shown;
            const int result = row.run(s, shown);
            // Compares number, order and wording at once. It comes before the result check so that
            // a failing row prints the boxes it really showed.
            QVERIFY2(shown == row.boxes, qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(result == 0, row.name);
        }
    }

    // The failures told in their own words alone (a removal's, a promote's,
    // a mainline's removal) when the server drops the connection at their
    // request: the first of an outage is boxed in those words (the lost
    // connection's), one of an outage already told is not.
    void anOutageIsBoxedOnceInTheFailuresOwnWords() {
        struct Row {
            const char* name;
            uint16_t dropped;  // the request at which the server drops the connection
            // Returns how many questions the operation asks before its request, which the loop
            // needs to know how many boxes to expect.
            std::function<int(Session&, QStringList&)> run;  // the questions answered
        };
        const Row kinds[] = {
            {"remove file", CMOXRequestDeleteFileOrDirectory::kType,
             [](Session& s, QStringList& shown) {
                 CMOXRemoveFilesReposDlg dialog(&s.doc, "Main", "Main", nullptr,
                                                CVRRemoveFilesReposDlg::kRemoveFiles, false, false, false);
                 auto* items = new CMOXFileList();
                 auto* item = new CMOXFileListObj();
                 item->m_repositoryPath = "Main";
                 item->m_name = "a.txt";
                 items->AddMOXFileListObjToList(item, false, false);
                 dialog.SetFilesToRemove(items, true);
                 dialog.InitializeCtrls();
                 tmoxqtest::Driver driver({tmoxqtest::Answer("&Remove")});
                 shown = driver.Run([&] { dialog.accept(); });
                 // One question, the confirmation of the removal. The dialog's outcome is not
                 // looked at here; this test counts boxes.
                 return 1;
             }},
            {"promote branch", CMOXRequestPromoteBranch::kType,
             [](Session& s, QStringList& shown) {
                 MOXBranchMoveAsk ask;
                 ask.kind = MOXBranchMoveKind::kPromote;
                 ask.branch = "Dev";
                 ask.other = "Main";
                 ask.repositoryPath = "Main";
                 bool accepted = false, logOff = false;
                 tmoxqtest::Driver driver({});
                 shown = driver.Run([&] { MOXRunBranchMove(ask, &s.doc, nullptr, accepted, logOff, nullptr); });
                 // A promote run this way asks nothing first, so once the outage has been told no
                 // box at all remains.
                 return 0;
             }},
            {"remove mainline branch", CMOXRequestRemoveBaseRepository::kType,
             [](Session& s, QStringList& shown) {
                 CMOXRemoveBaseRepoDlg dialog(&s.doc, "Main", nullptr);
                 dialog.m_peditComments->setPlainText("gone");
                 tmoxqtest::Driver driver({tmoxqtest::Answer("&Yes")});
                 shown = driver.Run([&] { dialog.m_buttonOK->click(); });
                 return 1;
             }},
        };
        // One object for the whole process, so what it remembers carries over from one session to
        // the next and has to be cleared by hand around each run.
        CMOXServerOutage& outage = CMOXServerOutage::Instance();
        for (const Row& kind : kinds) {
            // The dropped connection ends the usefulness of a session, so both passes start a
            // server of their own.
            for (const bool toldBefore : {false, true}) {
                const QString name = QString(kind.name) + (toldBefore ? ", told before" : "");
                // For the file removal, type 1571, the option reads "drop-type=1571:0". Naming the
                // request keeps the connection up through login and preparation.
                Session s({"file Main/a.txt text 1 1000 one\\n", "mainlineoptions Main"}, false,
                          {"--fault", "drop-type=" + std::to_string(kind.dropped) + ":0"});
                QVERIFY2(s.ok, qPrintable(name));
                QVERIFY2(tmoxqtest::LogInToDevServer(s.doc, s.server), qPrintable(name));
                // The comment rules are read while the server answers.
                QVERIFY2(s.doc.ClientCache()->GetMainlineOptions("Main", true, nullptr), qPrintable(name));
                // Cleared first and then marked as told: the other way round the mark would be
                // lost and both passes would test the same thing.
                outage.End();
                if (toldBefore) outage.Told(CMOXCommsStatus::kCannotConnect);
                QStringList shown;
                const int questions = kind.run(s, shown);
                // Cleared again straight after the run, before a check can leave the slot, so the
                // mark does not silence a later test.
                outage.End();
                // The file removal shows its question and the failure, 1 + 1 = 2 boxes, or 1 when
                // told before. The promote shows 1, or 0 when told before.
                QVERIFY2(shown.size() == questions + (toldBefore ? 0 : 1), qPrintable(name + ": " + shown.join("|")));
                // Looked at in the first pass alone: when told before, the last box would be the
                // question, or the list would be empty as for the promote, and last() needs an
                // entry. The size check above guarantees one here.
                if (!toldBefore)
                    QVERIFY2(!shown.last().startsWith("Error"), qPrintable(name + ": " + shown.join("|")));
            }
        }
    }
};

// The moc output included below defines the meta-object of the class above, so it has to follow
// the class.
TMOX_QTEST_CLASS(CMOXOperationFailureBoxesTest)
#include "CMOXOperationFailureBoxes_test.moc"
