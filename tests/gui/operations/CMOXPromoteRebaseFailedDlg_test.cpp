// The promote/rebase results dialog without a server: the texts and icons
// of the action and reason codes, the accessors' defaults, the captions by
// mode, the rows SetFileList builds (a failed binary row the client can
// merge turned into one to merge), the commands the selection enables, and
// the three exports against literal bytes; and, against the devserver, Info
// with the file properties dialog ending the session.
#include "gui/operations/CMOXPromoteRebaseFailedDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <deque>
#include <memory>

#include "foundation/records/CAdvDynamicArray.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/document/MOXOpeners.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/operations/CMOXChangeStateDlg.h"
#include "gui/operations/MOXPropertiesFileDlg.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "records/CMOXChangeObject.h"
#include "protocol/CMOXRequestSetState.h"
#include "records/CMOXFileListObj.h"
#include "records/MOXOptionEnums.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/SignatureSteps.h"

namespace {

using Dlg = CMOXPromoteRebaseFailedDlg;

// The two branches call different constructors: the promote form carries a label argument (none)
// before the empty string that the rebase form lacks, the second bool is true for promote and
// false for rebase, and the two branch names swap places. The document is nullptr in both, which
// is what lets most tests here run without a server; a preview of false gives the status report
// instead.
std::unique_ptr<Dlg> Make(bool promote, bool preview) {
    const uint32_t none = Dlg::kNoLabel;
    if (promote)
        return std::make_unique<Dlg>(nullptr, CZQString("Dev"), CZQString("Demo"), CZQString("Demo/src"),
                                     CZQString("c"), true, true, false, preview, none, CZQString(),
                                     CVRDateTime(), CZQString(), 0u, nullptr);
    return std::make_unique<Dlg>(nullptr, CZQString("Demo"), CZQString("Dev"), CZQString("Demo/src"),
                                 CZQString("c"), true, false, false, preview, CZQString(), CVRDateTime(),
                                 CZQString(), 0u, nullptr);
}

// The four result objects of rows (path, action, reason); a path ending
// in "/" is a repository.
struct Results {
    // The four members are parallel: the row at a position is described by the entry at that
    // position in each of them, so entries go in through Add, or by hand in equal numbers. The
    // dialog works on these objects through the pointers given to SetFileList and can write to the
    // arrays, so they have to be alive while the dialog is in use.
    CMOXFileList source, destination;
    CAdvDynamicArray actions{4}, reasons{4};
    void Add(const QString& path, uint32_t action, uint32_t reason) {
        // Each list gets an object of its own with the same contents, so source and destination
        // never share an item.
        for (CMOXFileList* list : {&source, &destination}) {
            auto* item = new CMOXFileListObj();
            // The trailing slash is a marker and is cut off: "Demo/lib/" becomes a repository item
            // with the path "Demo/lib", and RowOf has to be asked for it without the slash.
            if (path.endsWith('/')) {
                item->m_flags = CMOXFileListObj::kFlagRepository;
                item->m_repositoryPath = CZQStringFromQString(path.left(path.size() - 1));
            } else {
                // For "Demo/src/a.txt" the last slash is at 8, giving the repository "Demo/src"
                // and the name "a.txt". A file path needs a slash: without one lastIndexOf gives
                // -1, and left(-1) and mid(0) would both return the whole string.
                const int slash = path.lastIndexOf('/');
                item->m_repositoryPath = CZQStringFromQString(path.left(slash));
                item->m_name = CZQStringFromQString(path.mid(slash + 1));
                item->m_version = "3";
            }
            list->AddMOXFileListObjToList(item, false, false);
        }
        // Added once per row, outside the loop over the two lists, so that the counts of the
        // arrays stay equal to the count of each list.
        actions.AddUInt32(action);
        reasons.AddUInt32(reason);
    }
};

// Looks a row up by the full path in column 1, because the dialog sorts its rows and the order of
// the Add calls says nothing about the position. It gives nullptr when no top-level row matches,
// and the tests use the result directly, so the path must be one that was added.
QTreeWidgetItem* RowOf(Dlg& dialog, const QString& path) {
    for (int r = 0; r < dialog.m_list->topLevelItemCount(); ++r)
        if (dialog.m_list->topLevelItem(r)->text(1) == path) return dialog.m_list->topLevelItem(r);
    return nullptr;
}

}  // namespace

// Qt Test finds the private slots through the meta-object and runs them as tests, except that a
// slot ending in _data fills the table for the slot of the same name, which then runs once per
// row. Each test builds its own dialog and results, so none depends on the order of the others.
class CMOXPromoteRebaseFailedDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Every code is checked in both wordings, what was done and what a preview says will be done.
    // Code 3 reads the same in both, since it asks something of the user either way.
    void actionTexts_data() {
        QTest::addColumn<uint>("action");
        QTest::addColumn<QString>("done");
        QTest::addColumn<QString>("preview");
        QTest::newRow("0") << 0u << "Promoted"
                           << "Will promote";
        QTest::newRow("1") << 1u << "Rebased"
                           << "Will rebase";
        QTest::newRow("3") << 3u << "User action required"
                           << "User action required";
        QTest::newRow("5") << 5u << "Could not rebase"
                           << "Will not rebase";
        QTest::newRow("8") << 8u << "Could not duplicate changes"
                           << "Will not duplicate changes";
        QTest::newRow("9 unknown") << 9u << "Unknown"
                                   << "Unknown";
        // 4000000000 is above the largest signed 32-bit value, 2147483647, so this row would catch
        // a code that is narrowed to a signed int or used as an index without a range check.
        QTest::newRow("large") << 4000000000u << "Unknown"
                               << "Unknown";
    }
    // GetTextForAction is static, so no dialog is built; its second argument picks the preview
    // wording.
    void actionTexts() {
        QFETCH(uint, action);
        QFETCH(QString, done);
        QFETCH(QString, preview);
        QCOMPARE(Dlg::GetTextForAction(action, false), done);
        QCOMPARE(Dlg::GetTextForAction(action, true), preview);
    }

    // One reason code can have several texts, depending on the mode of the dialog, the action, the
    // preview flag, whether the row is a file, and the extra text. Rows that share a code differ
    // in the inputs that choose between its texts.
    void reasonTexts_data() {
        QTest::addColumn<bool>("promote");
        QTest::addColumn<uint>("action");
        QTest::addColumn<uint>("reason");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<bool>("file");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << true << 0u << 0u << false << true << ""
                           << "Modified file";
        QTest::newRow("11") << true << 0u << 11u << false << true << ""
                            << "Auto-merge conflict (moved and renamed)";
        // Reason 12 is a plain new file here, but with action 8 on a repository, in the next row,
        // the same code reports that the repository would overwrite a file.
        QTest::newRow("12 file") << true << 7u << 12u << false << true << ""
                                 << "New file";
        QTest::newRow("12 repository, could not duplicate") << true << 8u << 12u << false << false << ""
                                                            << "New repository would overwrite existing file";
        QTest::newRow("13 repository") << true << 1u << 13u << false << false << ""
                                       << "New repository because target removed";
        // With the same action and reason, the preview flag alone turns "Will remove" into
        // "Removed".
        QTest::newRow("16 preview") << true << 0u << 16u << true << true << ""
                                    << "Will remove";
        QTest::newRow("16 done") << true << 0u << 16u << false << true << ""
                                 << "Removed";
        QTest::newRow("17") << true << 0u << 17u << true << true << ""
                            << "File checked out";
        // Reason 28 shows the extra text as it is and falls back to "error" when there is none, so
        // the Reason column is not left blank.
        QTest::newRow("28 empty") << true << 4u << 28u << false << true << ""
                                  << "error";
        QTest::newRow("28 text") << true << 4u << 28u << false << true << "disk full"
                                 << "disk full";
        // Reason 29 depends on the action and on the mode. With action 6 the share is named as
        // broken, the child's for a promote and the parent's for a rebase; with the other actions
        // tried here it was broken by the operation, and the sides are the other way round, parent
        // for a promote and child for a rebase.
        QTest::newRow("29 promote open") << true << 6u << 29u << true << true << ""
                                         << "Child share broken";
        QTest::newRow("29 rebase open") << false << 6u << 29u << true << true << ""
                                        << "Parent share broken";
        QTest::newRow("29 promote broken") << true << 0u << 29u << false << true << ""
                                           << "Broke parent share";
        QTest::newRow("29 rebase broken") << false << 1u << 29u << false << true << ""
                                          << "Broke child share";
        // Unlike reason 28, reason 39 puts the extra text after a fixed prefix and has no
        // fallback, so an empty one leaves the prefix with its trailing space.
        QTest::newRow("39 empty") << true << 4u << 39u << false << true << ""
                                  << "Denied by trigger: ";
        QTest::newRow("39 text") << true << 4u << 39u << false << true << "no"
                                 << "Denied by trigger: no";
        QTest::newRow("40 unknown") << true << 0u << 40u << false << true << ""
                                    << "Unknown";
        // By name: every code the server sends has its enumerator.
        const struct {
            const char* tag;
            // The rows above use literal numbers and so pin the values of the codes; these go
            // through the enumerators, so one whose value has no text of its own would come out as
            // "Unknown" and fail.
            enumBranchActions action;
            enumBranchReasons reason;
            const char* text;
        } named[] = {
            {"moved", eBranchActionPromote, eBranchReasonModifiedFileMoved, "Modified file (moved)"},
            {"moved and renamed", eBranchActionRebase, eBranchReasonModifiedFileMovedAndRenamed,
             "Modified file (moved and renamed)"},
            {"merge, moved", eBranchActionUserActionRequired, eBranchReasonModifiedNeedsMergeMoved,
             "Modified requiring merge (moved)"},
            {"merge, moved and renamed", eBranchActionUserActionRequired,
             eBranchReasonModifiedNeedsMergeMovedAndRenamed, "Modified requiring merge (moved and renamed)"},
            {"conflict, moved", eBranchActionUserActionRequired, eBranchReasonMergeConflictMoved,
             "Auto-merge conflict (moved)"},
            {"binary, moved", eBranchActionUserActionOnFile, eBranchReasonBinaryDifferencesMoved,
             "Binary files are different (moved)"},
            {"binary, moved and renamed", eBranchActionUserActionOnFile,
             eBranchReasonBinaryDifferencesMovedAndRenamed, "Binary files are different (moved and renamed)"},
            {"repository rename", eBranchActionCouldNotPromote, eBranchReasonDidNotRenameRepoWithCheckedOutFile,
             "Unable to rename repository due to checked out file"},
            {"repository move", eBranchActionCouldNotRebase, eBranchReasonDidNotMoveRepoWithCheckedOutFile,
             "Unable to move repository due to checked out file"},
            {"destination missing", eBranchActionCouldNotPromote, eBranchReasonDestRepoMissing,
             "Destination does not exist."},
            {"target removed", eBranchActionCouldNotPromote, eBranchReasonTargetIsRemoved,
             "Destination file does not exist."},
        };
        // The casts are needed because the columns were declared as uint: Qt Test checks the type
        // of each streamed value against its column, and an enumerator would not match.
        for (const auto& row : named)
            QTest::newRow(row.tag) << true << uint(row.action) << uint(row.reason) << false << true << ""
                                   << row.text;
    }
    void reasonTexts() {
        QFETCH(bool, promote);
        QFETCH(uint, action);
        QFETCH(uint, reason);
        QFETCH(bool, preview);
        QFETCH(bool, file);
        QFETCH(QString, extra);
        QFETCH(QString, text);
        // The dialog is always a preview, while the preview flag under test is passed as an
        // argument: "16 done" expects "Removed" from a preview dialog, so the text has to follow
        // the argument. The promote mode can come only from the dialog, as GetTextForReason has no
        // parameter for it.
        auto dialog = Make(promote, true);
        QCOMPARE(dialog->GetTextForReason(action, reason, preview, file, CZQStringFromQString(extra)), text);
    }

    void attachableAndDefaults() {
        // The answer needs both codes: action 0 is attachable with reason 21 and not with reason
        // 22. The method is static and needs no rows.
        QVERIFY(!Dlg::IsAttachableAction(7, 0));
        QVERIFY(Dlg::IsAttachableAction(1, 13));
        QVERIFY(Dlg::IsAttachableAction(0, 21));
        QVERIFY(!Dlg::IsAttachableAction(0, 22));
        auto dialog = Make(true, true);
        // No lists have been set yet, so the accessors have nothing to read and answer with their
        // defaults, action 2 and reason 28.
        QCOMPARE(dialog->GetBranchActionAtIndex(1), 2u);
        QCOMPARE(dialog->GetBranchReasonAtIndex(1), 28u);
        Results results;
        results.Add("Demo/src/a.txt", 0, 0);
        dialog->SetFileList(&results.source, &results.destination, &results.actions, &results.reasons);
        // Positions count from 1, so with one row position 2 is just past the end and gives the
        // same defaults as a dialog without lists.
        QCOMPARE(dialog->GetBranchActionAtIndex(2), 2u);
        QCOMPARE(dialog->GetBranchReasonAtIndex(2), 28u);
        dialog->SetBranchActionAtIndex(2, 5);  // beyond the end: nothing
        // A write past the end must not grow the array, or the actions would no longer line up
        // with the reasons and the file lists.
        QCOMPARE(results.actions.GetCount(), 1u);
        dialog->SetBranchReasonAtIndex(1, 4);
        // Read from the test's own array and not through the dialog: the setter changes the
        // caller's data in place.
        QCOMPARE(results.reasons.GetUInt32At(1), 4u);
    }

    // The label row of a preview follows the user's granted command "Add/
    // Remove Files from Labels", whatever the cache knows of the
    // destination branch; without a document (no security) it is off.
    void theLabelRowFollowsTheUsersCommand() {
        tmoxqtest::OperationSession s({});
        // QVERIFY returns from the test when it fails, so nothing below runs on a session that did
        // not start or log in.
        QVERIFY(s.ok);
        QVERIFY(tmoxqtest::LogInToDevServer(s.doc, s.server));
        for (const char* to : {"Main", "NotInTheCache"}) {
            const uint32_t none = Dlg::kNoLabel;
            Dlg dialog(&s.doc, CZQString("Dev"), CZQString(to), CZQString("Main"), CZQString("c"), true, true,
                       false, true, none, CZQString(), CVRDateTime(), CZQString(), 0u, nullptr);
            Results results;
            results.Add("Main/a.txt", 0, 0);
            // The label box is checked after the rows are set, as a user would find it, and must
            // come out enabled for both destinations.
            dialog.SetFileList(&results.source, &results.destination, &results.actions, &results.reasons);
            QVERIFY2(dialog.m_checkLabel->isEnabled(), to);
        }
        const std::unique_ptr<Dlg> bare = Make(true, true);
        QVERIFY(!bare->m_checkLabel->isEnabled());
    }

    void captionsByMode() {
        auto promote = Make(true, true);
        QCOMPARE(promote->windowTitle(), QStringLiteral("Promote Preview"));
        // The ampersands are part of the expected text: text() returns the caption with its
        // mnemonic marker, so a moved shortcut letter fails here too.
        QCOMPARE(promote->m_buttonDoFile->text(), QStringLiteral("Promo&te File"));
        QCOMPARE(promote->m_buttonRemove->text(), QStringLiteral("&Remove Parent"));
        QCOMPARE(promote->m_buttonForce->text(), QStringLiteral("&Force Promotion"));
        QCOMPARE(promote->m_buttonDoAll->text(), QStringLiteral("Promote A&ll"));
        // The dialog is never shown in this test, so isVisible would be false for every button;
        // isHidden tells whether a button was hidden explicitly.
        QVERIFY(!promote->m_buttonRemove->isHidden() && !promote->m_buttonDoAll->isHidden());
        auto status = Make(true, false);
        QCOMPARE(status->windowTitle(), QStringLiteral("Promote Status"));
        QVERIFY(status->m_buttonDoAll->isHidden());
        auto rebase = Make(false, true);
        QCOMPARE(rebase->windowTitle(), QStringLiteral("Rebase Preview"));
        QCOMPARE(rebase->m_buttonDoAll->text(), QStringLiteral("Rebase A&ll"));
        QVERIFY(rebase->m_buttonRemove->isHidden());
    }

    // Which commands one selected row enables.
    void enablingBySelection_data() {
        QTest::addColumn<uint>("action");
        QTest::addColumn<uint>("reason");
        // The letters have to stand in the order in which enablingBySelection appends them, D F B
        // R O, because the strings are compared whole.
        QTest::addColumn<QString>("enabled");  // D(ifferences) F(do file) B(reak) R(emove) O(force)
        QTest::newRow("will promote") << 0u << 0u << "DFO";
        // A row that still needs a merge can be compared or forced, but not promoted as it is, so
        // F is absent.
        QTest::newRow("needs merge") << 3u << 4u << "DO";
        QTest::newRow("share broken") << 6u << 29u << "B";
        QTest::newRow("not removed") << 4u << 14u << "R";
        // The same action as "will promote" with reason 12 in place of 0: for a new file
        // Differences goes off, while Do File and Force stay.
        QTest::newRow("new file") << 0u << 12u << "FO";
    }
    void enablingBySelection() {
        QFETCH(uint, action);
        QFETCH(uint, reason);
        QFETCH(QString, enabled);
        auto dialog = Make(true, true);
        Results results;
        results.Add("Demo/src/a.txt", action, reason);
        // A plain row that will be promoted, whatever the action of the first one is: it serves as
        // the second row to select, and it leaves Promote All something to do in every data row.
        results.Add("Demo/src/z.txt", 0, 0);
        dialog->SetFileList(&results.source, &results.destination, &results.actions, &results.reasons);
        // Selecting the row is enough to update the buttons; no slot has to be called by hand.
        RowOf(*dialog, "Demo/src/a.txt")->setSelected(true);
        QString got;
        if (dialog->m_buttonDifferences->isEnabled()) got += "D";
        if (dialog->m_buttonDoFile->isEnabled()) got += "F";
        if (dialog->m_buttonBreakShare->isEnabled()) got += "B";
        if (dialog->m_buttonRemove->isEnabled()) got += "R";
        if (dialog->m_buttonForce->isEnabled()) got += "O";
        QCOMPARE(got, enabled);
        // Two rows: the single-row commands go off.
        RowOf(*dialog, "Demo/src/z.txt")->setSelected(true);
        // Differences was on before this step for the rows with a D, "will promote" and "needs
        // merge"; for the others it was off already and must stay so.
        QVERIFY(!dialog->m_buttonDifferences->isEnabled());
        // Promote All works on the whole list, so the number of selected rows does not turn it
        // off.
        QVERIFY(dialog->m_buttonDoAll->isEnabled());
    }

    // A processed promoted row alone enables Attach and Add to Code Review;
    // adding an open row takes them away.
    void processedRowsAndDoAll() {
        auto dialog = Make(true, true);
        Results results;
        results.Add("Demo/src/a.txt", 0, 0);
        results.Add("Demo/src/b.txt", 0, 0);
        dialog->SetFileList(&results.source, &results.destination, &results.actions, &results.reasons);
        QTreeWidgetItem* a = RowOf(*dialog, "Demo/src/a.txt");
        a->setSelected(true);
        // Marking a row leaves the selection as it is, so no selection signal follows and the slot
        // is called directly to bring the buttons up to date.
        dialog->MarkAllSelectedAsProcessed();
        dialog->slotSelectionChanged();
        QVERIFY(dialog->m_buttonAttach->isEnabled() && dialog->m_buttonAddToCodeReview->isEnabled());
        QVERIFY(!dialog->m_buttonDoFile->isEnabled() && !dialog->m_buttonForce->isEnabled());
        // Row b is still open, so Promote All has work left although the selected row is done.
        QVERIFY(dialog->m_buttonDoAll->isEnabled());
        RowOf(*dialog, "Demo/src/b.txt")->setSelected(true);
        QVERIFY(!dialog->m_buttonAttach->isEnabled());
        // Both rows are selected now, so a is marked a second time, which changes nothing for it,
        // and b for the first time. With no open row left, Promote All goes off below.
        dialog->MarkAllSelectedAsProcessed();
        dialog->slotSelectionChanged();
        QVERIFY(!dialog->m_buttonDoAll->isEnabled());
    }

    // Merge Locally in a dialog without a document: no connection to merge
    // through, and a box says so.
    void mergeLocallyWithoutADocumentSaysSo() {
        auto dialog = Make(true, true);
        Results results;
        // Action 3 with reason 4 is a row that requires a merge, the kind this command is meant
        // for.
        results.Add("Demo/src/a.txt", 3, 4);
        dialog->SetFileList(&results.source, &results.destination, &results.actions, &results.reasons);
        dialog->show();
        dialog->m_list->topLevelItem(0)->setSelected(true);
        tmoxqtest::Driver driver({});
        // Run carries out the call and returns the texts of the boxes that came up. The whole list
        // is compared, so a second box would fail the test as well.
        const QStringList shown = driver.Run([&] { dialog->slotButtonMergeLocally(); });
        QCOMPARE(shown, QStringList{"Error connecting: Unknown error: cmdStat=255."});
    }

    // Info over a file row: a properties dialog that ended the session
    // (a state change refused until the server logged the user off) is
    // handed on to the opener and closes the results as Rejected; one that
    // did not leaves them open. A repository's dialog is not asked.
    void propertiesEndingTheSession() {
        const struct Row {
            const char* name;
            const char* path;
            bool logOff;
            bool asked;
            bool closed;
        } rows[] = {
            {"file, logged off", "Demo/src/a.txt", true, true, true},
            {"file, still logged in", "Demo/src/a.txt", false, true, false},
            {"repository", "Demo/lib/", true, false, false},
        };
        for (const Row& row : rows) {
            bool asked = false;
            // The opener captures asked and row by reference, so it must not stay installed beyond
            // this pass of the loop.
            MOXOpeners::Install<CMOXPropertiesOpener>([&](const CMOXPropertiesRequest& request) {
                // What counts as being asked is a forceLogoff pointer in the request, not the call
                // itself: for a repository, asked stays false whether the opener is not called or
                // is called with a null pointer.
                asked = request.forceLogoff != nullptr;
                if (request.forceLogoff && row.logOff) *request.forceLogoff = true;
                return false;
            });
            auto dialog = Make(true, true);
            Results results;
            results.Add(row.path, 0, 0);
            dialog->SetFileList(&results.source, &results.destination, &results.actions, &results.reasons);
            // Shown for real, because staying open or closing is read from isVisible below.
            dialog->show();
            dialog->m_list->topLevelItem(0)->setSelected(true);
            dialog->m_buttonProperties->click();
            // Removed before the checks: a failing QVERIFY2 returns at once and would leave an
            // opener behind that refers to dead locals.
            MOXOpeners::Install<CMOXPropertiesOpener>(nullptr);
            QVERIFY2(asked == row.asked, row.name);
            QVERIFY2(dialog->m_bForceLogoff == (row.asked && row.logOff), row.name);
            QVERIFY2(dialog->isVisible() == !row.closed, row.name);
            // Read together with the visibility check: Rejected is 0, the value result() also has
            // before a dialog is closed.
            if (row.closed) QVERIFY2(dialog->result() == QDialog::Rejected, row.name);
        }
    }

    // Info over a file row with the file properties dialog itself (the
    // opener it registers), against the devserver: a state change there
    // that needs a signature, refused until the server ended the session,
    // closes the results as Rejected with the log-off for the opener; one
    // signed leaves them open.
    void thePropertiesDialogHandsItsLogOffOn() {
        const struct Row {
            const char* name;
            // One signature step is queued per entry: three refused passwords end the session, a
            // single accepted one lets the change through.
            std::vector<const char*> passwords;
            bool loggedOff;
        } rows[] = {
            {"signature refused until logged off", {"bad", "bad", "bad"}, true},
            {"signed", {"pw"}, false},
        };
        for (const Row& row : rows) {
            tmoxqtest::SignatureStates states;
            // A new session for each row, since the first row leaves its user logged off.
            tmoxqtest::OperationSession s({"file Main/a.txt text 1 0 a"});
            QVERIFY(s.LogInWithBranches());
            CMOXPropertiesFileDlg::RegisterAsPropertiesOpener();
            struct Uninstall {
                // The destructor removes the opener on every way out of the pass, including the
                // early return of a failed check. The dialog is declared later and so is destroyed
                // first, while the opener and the session still exist.
                ~Uninstall() { MOXOpeners::Install<CMOXPropertiesOpener>(nullptr); }
            } uninstall;
            // Rebase results from Main, where the file is.
            Dlg dialog(&s.doc, CZQString("Main"), CZQString("Dev"), CZQString("Main"), CZQString("c"), true, false,
                       false, true, CZQString(), CVRDateTime(), CZQString(), 0u, nullptr);
            Results results;
            results.Add("Main/a.txt", 1, 0);
            dialog.SetFileList(&results.source, &results.destination, &results.actions, &results.reasons);
            dialog.show();
            dialog.m_list->topLevelItem(0)->setSelected(true);
            QStringList seen;
            // The steps are taken in the order in which the dialogs come up: properties, then the
            // state change, then the signatures, which are appended below according to the row.
            std::deque<tmoxqtest::Step> steps{
                tmoxqtest::On<CMOXPropertiesFileDlg>([&](CMOXPropertiesFileDlg& p) {
                    seen << p.m_editFile->text();
                    // The row names no workflow: the states are offered past it.
                    p.m_checkOverrideWorkflow->click();
                    // findText gives -1 when the state is not offered. The combo box would then
                    // have no current entry, and the empty text recorded next would fail the
                    // comparison with "Approved".
                    p.m_comboState->setCurrentIndex(p.m_comboState->findText(QStringLiteral("Approved")));
                    seen << p.m_comboState->currentText();
                    p.m_buttonOK->click();
                    // A dialog still open after OK has to be ended here, or its modal loop would
                    // go on and Run would not return.
                    if (p.isVisible()) p.reject();
                }),
                tmoxqtest::On<CMOXChangeStateDlg>([](CMOXChangeStateDlg& c) { c.m_buttonOk->click(); }),
            };
            for (const char* password : row.passwords) steps.push_back(tmoxqtest::Sign(password));
            tmoxqtest::Driver driver(steps);
            const QStringList shown = driver.Run([&] { dialog.m_buttonProperties->click(); });
            // Done tells that every queued step was used, so a dialog that never came up fails
            // here, with the boxes that did appear in the message.
            QVERIFY2(driver.Done(), qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(seen == (QStringList{"Main/a.txt", "Approved"}), qPrintable(seen.join("|")));
            // Three boxes for the row with three refused passwords, none for the signed one.
            QVERIFY2(shown.size() == (row.loggedOff ? 3 : 0), qPrintable(shown.join("|")));
            QVERIFY2(dialog.m_bForceLogoff == row.loggedOff, row.name);
            QVERIFY2(dialog.isVisible() == !row.loggedOff, row.name);
            if (row.loggedOff) QVERIFY2(dialog.result() == QDialog::Rejected, row.name);
            // The request to set the state is recorded once when signed and not at all when
            // refused, so the signature has to be accepted before the change is sent.
            QVERIFY2(int(s.record.Count(CMOXRequestSetState::kType)) == (row.loggedOff ? 0 : 1), row.name);
        }
    }

    // History over a file row opens the history dialog (the opener it
    // registers) on the From branch's file without its Differences Report,
    // in the results of a rebase and of a duplicate alike.
    void historyHidesTheDifferencesReport() {
        // Two versions of the same file, which the change object of the duplicate case refers to
        // as 1 and 2.
        tmoxqtest::OperationSession s({"file Main/a.txt text 1 0 a", "file Main/a.txt text 2 0 b"});
        QVERIFY(s.LogInWithBranches());
        CMOXHistoryDlg::RegisterAsHistoryOpener();
        struct Uninstall {
            ~Uninstall() { MOXOpeners::Install<CMOXHistoryOpener>(nullptr); }
        } uninstall;
        for (const bool duplicate : {false, true}) {
            const char* mode = duplicate ? "duplicate" : "rebase";
            std::unique_ptr<Dlg> dialog;
            // Declared outside the two branches, as is the change list, because the dialog still
            // works with them when the button is clicked further down.
            Results results;
            CMOXChangeObjectList changes;
            if (duplicate) {
                // A duplicate has its own constructor, which takes the label and a pointer but no
                // version or comment arguments like those of the rebase below.
                dialog =
                    std::make_unique<Dlg>(&s.doc, CZQString("Main"), CZQString("Dev"), CZQString("Main"),
                                          CZQString("c"), true, false, false, true, Dlg::kNoLabel, nullptr);
                changes.AddChangeObject(new CMOXChangeObject(CZQString("Main"), CZQString("Main"), 7,
                                                             CZQString("Main/a.txt"), 1, 2, kMOXFileTypeText,
                                                             nullptr));
                // Filled directly, since Results::Add would also add file items, and here the rows
                // come from the change list. One change needs exactly one action and one reason.
                results.actions.AddUInt32(0);
                results.reasons.AddUInt32(0);
                // This overload takes a single list of changes, and there is no destination list
                // to go with it.
                dialog->SetFileList(&changes, nullptr, &results.actions, &results.reasons);
            } else {
                dialog = std::make_unique<Dlg>(&s.doc, CZQString("Main"), CZQString("Dev"), CZQString("Main"),
                                               CZQString("c"), true, false, false, true, CZQString(),
                                               CVRDateTime(), CZQString(), 0u, nullptr);
                results.Add("Main/a.txt", 1, 0);
                dialog->SetFileList(&results.source, &results.destination, &results.actions,
                                    &results.reasons);
            }
            dialog->show();
            QVERIFY2(dialog->m_list->topLevelItemCount() == 1, mode);
            dialog->m_list->topLevelItem(0)->setSelected(true);
            QVERIFY2(dialog->m_buttonHistory->isEnabled(), mode);
            QString file;
            // Starts as false and is set only if the pane is a file history pane, so a history
            // dialog with another kind of pane fails the checks below.
            bool reportHidden = false;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXHistoryDlg>([&](CMOXHistoryDlg& history) {
                auto* pane = qobject_cast<CMOXFileHistoryPane*>(history.GetPane());
                if (pane) {
                    file = pane->m_editFile->text();
                    // The report can be reached in more than one way, so the pane's own flag, its
                    // button and its menu action all have to agree.
                    reportHidden = pane->IsDifferencesReportHidden() &&
                                   pane->m_buttonDifferenceReport->isHidden() &&
                                   !pane->GetActions()->actionHistoryDifferencesReport->isVisible();
                }
                // Outside the check for the pane, so that the modal dialog is ended in every case
                // and the click can return.
                history.reject();
            })});
            const QStringList shown = driver.Run([&] { dialog->m_buttonHistory->click(); });
            QVERIFY2(driver.Done(), qPrintable(QString(mode) + ": " + shown.join("|")));
            QCOMPARE(file, QStringLiteral("Main/a.txt"));
            QVERIFY2(reportHidden, mode);
        }
    }

    // Labelling the destination is a command of the user's security rights
    // (9): granted with a repository entry of Main that holds no other
    // permission, the preview offers it; not granted, with every permission
    // on Main, it does not.
    void labellingFollowsTheUsersCommand() {
        const struct {
            // The two rows cross the two kinds of right: the command with the smallest mask, and
            // the full mask without the command. Code that looked at the repository mask instead
            // of the command would get both wrong.
            const char* commands;
            const char* mask;
            bool mayLabel;
        } rows[] = {{"9", "0x1", true}, {"-", "0xFFFFFFFF", false}};
        for (const auto& row : rows) {
            tmoxqtest::OperationSession s({"file Main/a.txt text 1 0 a", std::string("group Writers bob ") + row.commands,
                                           std::string("grouprepo Writers all Main ") + row.mask});
            // Logs in as bob, the member of the group Writers set up above, so that the rights of
            // that group are the ones in force.
            QVERIFY(s.LogInWithBranches("bob"));
            Dlg dialog(&s.doc, CZQString("Main"), CZQString("Dev"), CZQString("Main"), CZQString("c"), true, false,
                       false, true, CZQString(), CVRDateTime(), CZQString(), 0u, nullptr);
            Results results;
            results.Add("Main/a.txt", 1, 0);
            dialog.SetFileList(&results.source, &results.destination, &results.actions, &results.reasons);
            QCOMPARE(dialog.m_checkLabel->isEnabled(), row.mayLabel);
        }
    }

    // A status report marks the done rows processed at once and hides Do
    // File when no row needs it.
    void statusReportRows() {
        // A preview of false makes this the report of a promote that has already run.
        auto dialog = Make(true, false);
        Results results;
        results.Add("Demo/src/a.txt", 0, 0);
        // Action 4 is a row that was not promoted, so it is not marked, and its reason must still
        // appear in column 3.
        results.Add("Demo/lib/", 4, 17);
        dialog->SetFileList(&results.source, &results.destination, &results.actions, &results.reasons);
        QVERIFY(Dlg::IsItemMarkedAsProcessed(RowOf(*dialog, "Demo/src/a.txt")));
        QVERIFY(!Dlg::IsItemMarkedAsProcessed(RowOf(*dialog, "Demo/lib")));
        // One row is done and the other was refused, so neither gives Promote File anything to do.
        QVERIFY(dialog->m_buttonDoFile->isHidden());
        QCOMPARE(RowOf(*dialog, "Demo/lib")->text(3), QStringLiteral("File checked out"));
    }

    // The exports in display order (sorted by path), against literal bytes:
    // a comma, a quote, "<" and "&" in a path.
    void exports() {
        auto dialog = Make(true, true);
        Results results;
        // Added in the reverse of the display order: "a" sorts before "x", so the expected texts
        // start with the second row, and an export in insertion order would fail.
        results.Add("Demo/src/x \"q\".txt", 0, 0);
        // Reason 28 without an extra text, so all three exports must carry the fallback "error".
        results.Add("Demo/src/a,b&<c>.txt", 4, 28);
        dialog->SetFileList(&results.source, &results.destination, &results.actions, &results.reasons);
        CZQString csv, text, html;
        dialog->GetListAsCSV(csv);
        dialog->GetListAsText(text);
        dialog->GetListAsHTML(html);
        // The path is put in quotes, which keeps its comma from splitting the field, and a quote
        // inside it is doubled: x "q".txt becomes "x ""q"".txt". The action and the reason stand
        // unquoted after a comma and a space.
        QCOMPARE(ToQString(csv),
                 QStringLiteral("\"Demo/src/a,b&<c>.txt\", Will not promote, error\n"
                                "\"Demo/src/x \"\"q\"\".txt\", Will promote, Modified file\n"));
        // The text form separates its columns with tabs and writes the path unchanged, with no
        // quoting or escaping.
        QCOMPARE(ToQString(text), QStringLiteral("Demo/src/a,b&<c>.txt\tWill not promote\terror\n"
                                                 "Demo/src/x \"q\".txt\tWill promote\tModified file\n"));
        // Escaping has to treat the ampersand before the other characters, or on its own: "&<c>"
        // must become "&amp;&lt;c&gt;", while replacing "&" last would turn "&lt;" into
        // "&amp;lt;".
        QCOMPARE(ToQString(html),
                 QStringLiteral(
                     "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                     "charset=UTF-8\"><title>Tavrin MOX Promote Report</title></head><body><h1><center>"
                     "Tavrin MOX Promote Report</center></h1><table border><tr><th>File</th><th>Action"
                     "</th><th>Reason</th></tr><tr><td>Demo/src/a,b&amp;&lt;c&gt;.txt</td><td>Will not "
                     "promote</td><td>error</td></tr><tr><td>Demo/src/x &quot;q&quot;.txt</td><td>Will "
                     "promote</td><td>Modified file</td></tr></table></body></html>"));
        auto empty = Make(false, true);
        // The string still holds the report from above on purpose: a dialog without rows has to
        // clear it, not just leave it alone.
        empty->GetListAsHTML(html);
        QVERIFY(html.IsEmpty());
    }
};

// The .moc include below is needed because the class with Q_OBJECT is declared in a .cpp file: it
// brings in the generated meta-object code through which Qt Test finds the slots.
TMOX_QTEST_CLASS(CMOXPromoteRebaseFailedDlgTest)
#include "CMOXPromoteRebaseFailedDlg_test.moc"
