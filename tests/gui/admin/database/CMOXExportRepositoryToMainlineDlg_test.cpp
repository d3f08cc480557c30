// The export repository to mainline dialog from the main window's command
// through the devserver: the source preset from the source view, the new
// mainline's name checks, an export into a new mainline (selected after), a
// destination in the source's own mainline refused, an export into a
// repository of another mainline (selected after) and the same export again,
// refused by the server with the dialog left open.
#include "gui/admin/database/CMOXExportRepositoryToMainlineDlg.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "support/qt/MainWindowTest.h"
#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/browse/CMOXBranchRepoBrowser.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::Driver;
using tmoxqtest::On;

// Returns the server's mainline names in sorted order, so the expected lists can be written
// alphabetically. The server call allocates both lists and leaves them to the caller.
QStringList Mainlines(CMOXDocWindow& window) {
    CZQStringList* names = nullptr;
    CVRDateTimeList* dates = nullptr;
    CVRDateTime when;
    window.Comms()->GetBaseRepositoryList(false, names, dates, when);
    // Ownership is taken right after the call; the dates are not used but would leak otherwise.
    std::unique_ptr<CZQStringList> ownedNames(names);
    std::unique_ptr<CVRDateTimeList> ownedDates(dates);
    QStringList out;
    // The list is counted from 1 up to and including GetCount(), and a null list yields an empty
    // result.
    for (uint32_t i = 1; names && i <= names->GetCount(); ++i) out << ToQString(*names->GetStringAt(i));
    out.sort();
    return out;
}

// Sets the destination directly, in place of picking it in the browser. The record lives only for
// the duration of the call and carries nothing but the path. The branch is passed on as given, so
// a test can add blanks around it.
void SetDestination(CMOXExportRepositoryToMainlineDlg& d, const char* branch, const char* path) {
    CMOXFileListObj repository;
    repository.m_repositoryPath = path;
    d.SetBranchRepositoryDst(CZQString(branch), &repository);
}

}  // namespace

// The dialog takes its source from the source view, so tests that run the command first place the
// view on a repository.
class CMOXExportRepositoryToMainlineDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Three exports on one server, where each builds on the one before: into a new mainline, into
    // a repository of another mainline, and the second once more to be refused.
    void fromTheCommand() {
        tmoxtest::DevServer server;
        // Demo/src is the source for all three exports, and Other/lib is the destination in a
        // second mainline.
        QVERIFY(mainwintest::StartServer(
            server, {"--line", "repo Demo/src", "--line", "file Demo/src/main.c text 1 0 int main;", "--line",
                     "mainline Other", "--line", "repo Other/lib"}));
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        // Null when the login or the selection failed, so it is checked before the view is used.
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QAction* command = window.GetActions().actionExportRepoToMainline;
        QVERIFY(command->isEnabled());

        // Into a new mainline.
        QString source, typed, location, existingEnabled;
        int typedLong = 0;
        bool newChecked = false;
        Driver toNew({On<CMOXExportRepositoryToMainlineDlg>([&](CMOXExportRepositoryToMainlineDlg& d) {
            source = d.m_editSrcBranch->text() + "|" + d.m_editSrcRepo->text();
            newChecked = d.m_rbtnNewMainline->isChecked() && d.m_rbtnNewMainline->isEnabled();
            // Two digits, for the existing mainline group and then the new mainline group. "01"
            // means that only the fields for a new mainline can be used.
            existingEnabled = QString::number(d.gbExistingMainline->isEnabled()) +
                              QString::number(d.gbNewMainline->isEnabled());
            location = d.m_treewidgetRDBMSConnections->topLevelItem(0)->text(0) +
                       (d.m_treewidgetRDBMSConnections->topLevelItem(0)->isSelected() ? "*" : "");
            // Typed by key so the field's input checks apply. The seven letters remain and the
            // characters between them are dropped.
            QTest::keyClicks(d.m_editMainlineName, "a:b/c\\d\"e?f*g");
            typed = d.m_editMainlineName->text();
            d.m_editMainlineName->clear();
            // One over the limit: 128 of the 129 characters are kept.
            QTest::keyClicks(d.m_editMainlineName, QString(129, QLatin1Char('n')));
            typedLong = d.m_editMainlineName->text().size();
            d.m_editMainlineName->setText("   ");
            // Blanks alone count as no name. The dialog stays open after this message, so the same
            // step can go on with the next check.
            d.m_buttonOK->click();  // no name
            d.m_editMainlineName->setText("  Fresh ");
            // The name is valid now, so the missing location is the one thing left to complain
            // about.
            d.m_treewidgetRDBMSConnections->clearSelection();
            d.m_buttonOK->click();  // no location
            d.m_treewidgetRDBMSConnections->topLevelItem(0)->setSelected(true);
            d.m_editComments->setPlainText("moved out  \n");
            // The third click passes both checks and closes the dialog, which is why this step
            // needs no Cancel.
            d.m_buttonOK->click();
        })});
        QStringList shown = toNew.Run([&] { command->trigger(); });
        QVERIFY(toNew.Done());
        QCOMPARE(source, QString("Demo|Demo/src"));
        QVERIFY(newChecked);
        QCOMPARE(existingEnabled, QString("01"));
        QCOMPARE(location, QString("ServerDatabase*"));
        QCOMPARE(typed, QString("abcdefg"));
        QCOMPARE(typedLong, 128);
        // Exactly the two refused clicks are reported. The export itself succeeds silently,
        // although other mainlines exist already.
        QCOMPARE(shown,
                 (QStringList{"You must specify a mainline name.", "You must specify a server location."}));
        // "  Fresh " was entered, and the mainline is listed without the blanks.
        QCOMPARE(Mainlines(window), (QStringList{"Demo", "Fresh", "Other"}));
        // The view changes its selection some time after the command returns, so the check polls
        // for up to 20 seconds instead of reading once.
        QVERIFY(QTest::qWaitFor([&] { return ToQString(view->GetCurrentBranchName()) == "Fresh"; }, 20000));

        // Into a repository of an existing mainline: not the source's own.
        view->SetSelectionTo(CZQString("Demo"), CZQString("Demo"), CZQString("Demo/src"));
        QVERIFY(QTest::qWaitFor(
            [&] { return ToQString(view->GetCurrentRepositoryProjectPath()) == "Demo/src"; }, 20000));
        QString enables;
        Driver toExisting({On<CMOXExportRepositoryToMainlineDlg>([&](CMOXExportRepositoryToMainlineDlg& d) {
            // Switching the radio button swaps the two groups, which turns "01" into "10".
            d.m_rbtnExistingMainline->setChecked(true);
            enables = QString::number(d.gbExistingMainline->isEnabled()) +
                      QString::number(d.gbNewMainline->isEnabled());
            d.m_buttonOK->click();  // no destination
            // A different repository from the source, but in the same mainline, which is enough
            // for the refusal.
            SetDestination(d, "Demo", "Demo");
            d.m_buttonOK->click();  // same mainline
            // The blanks around the branch name must not matter: the export goes through and the
            // view ends up in Other/lib.
            SetDestination(d, " Other ", "Other/lib");
            d.m_buttonOK->click();
        })});
        shown = toExisting.Run([&] { command->trigger(); });
        QVERIFY(toExisting.Done());
        QCOMPARE(enables, QString("10"));
        QCOMPARE(shown,
                 (QStringList{"You must select a destination branch and repository.",
                              "Destination branch cannot be on the same mainline as the source branch."}));
        // On failure the message names the branch and repository where the view actually stands.
        QVERIFY2(
            QTest::qWaitFor([&] { return ToQString(view->GetCurrentRepositoryProjectPath()) == "Other/lib"; },
                            20000),
            qPrintable(ToQString(view->GetCurrentBranchName()) + "|" +
                       ToQString(view->GetCurrentRepositoryProjectPath())));

        // The same export again: the server refuses, the dialog stays open.
        view->SetSelectionTo(CZQString("Demo"), CZQString("Demo"), CZQString("Demo/src"));
        QVERIFY(QTest::qWaitFor(
            [&] { return ToQString(view->GetCurrentRepositoryProjectPath()) == "Demo/src"; }, 20000));
        // Starts as false, so a step that never ran cannot pass for an open dialog.
        bool openAfterRefusal = false;
        Driver again({On<CMOXExportRepositoryToMainlineDlg>([&](CMOXExportRepositoryToMainlineDlg& d) {
            d.m_rbtnExistingMainline->setChecked(true);
            SetDestination(d, "Other", "Other/lib");
            d.m_buttonOK->click();
            // The refusal is reported before click() returns, so visibility read here is the state
            // after the server's answer. The dialog then has to be cancelled, or the command would
            // not return.
            openAfterRefusal = d.isVisible();
            d.m_buttonCancel->click();
        })});
        shown = again.Run([&] { command->trigger(); });
        QVERIFY(again.Done());
        QVERIFY(openAfterRefusal);
        QCOMPARE(shown.size(), 1);
        // Checks the dialog's own prefix and the server's text separately, so the wording between
        // them is left open.
        QVERIFY2(shown[0].startsWith("Error exporting repository to mainline: ") &&
                     shown[0].contains("A repository of that name exists in the destination."),
                 qPrintable(shown[0]));
        // Called on its own: whether the dialog was accepted.
        bool accepted = true;
        Driver cancelled({On<CMOXExportRepositoryToMainlineDlg>([](CMOXExportRepositoryToMainlineDlg& d) {
            d.m_buttonCancel->click();
        })});
        cancelled.Run([&] { accepted = window.ViewMOXExportRepositoryToMainline(); });
        QVERIFY(cancelled.Done());
        QVERIFY(!accepted);
        // Checked after accepted, refused and cancelled runs, so none of them may leave refreshing
        // blocked.
        QVERIFY(window.IsRefreshAllowed());
    }

    // Without the right to create mainlines only an existing one can be
    // chosen, and no location is offered.
    void withoutTheCreateRight() {
        tmoxtest::DevServer server;
        // The test logs in as fay, who belongs to the group Plain and so has no right to create
        // mainlines.
        QVERIFY(mainwintest::StartServer(server, {"--user", "fay:fay", "--line", "group Plain fay -"}));
        mainwintest::SaveServer(server.port(), "fay", "fay", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        {
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow() && window.IsLoggedIn());
        }
        // The constructor alone sets up the choices, so the dialog is inspected without being
        // shown.
        CMOXExportRepositoryToMainlineDlg dialog(&window, &window);
        QVERIFY(!dialog.m_rbtnNewMainline->isChecked() && !dialog.m_rbtnNewMainline->isEnabled());
        // Checked and disabled together: the choice is made for the user and cannot be changed.
        QVERIFY(dialog.m_rbtnExistingMainline->isChecked() && !dialog.m_rbtnExistingMainline->isEnabled());
        QVERIFY(dialog.gbExistingMainline->isEnabled() && !dialog.gbNewMainline->isEnabled());
        // The location belongs to a new mainline, so the list stays empty when none can be
        // created.
        QCOMPARE(dialog.m_treewidgetRDBMSConnections->topLevelItemCount(), 0);
    }

    // Status 59 without a text from the server: the text says which kind of
    // destination was taken.
    void takenDestinationWithoutServerText() {
        tmoxtest::DevServer server;
        // The faults make the server answer the export with status 59 and no text of its own, so
        // the wording checked below has to come from the client.
        QVERIFY(mainwintest::StartServer(
            server, {"--line", "repo Demo/src", "--line", "mainline Other", "--fault", "error-type=1819",
                     "--fault", "error-status=59", "--fault", "error-silent"}));
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        // The flag says whether the destination is a new mainline; the text beside it is what the
        // same status must then be reported as.
        const std::pair<bool, QString> rows[] = {
            {true, "Mainline branch already exists."},
            {false, "A repository with the same name already exists in the destination repository."},
        };
        // Both rows share one server and window. The fault refuses every export here, so the first
        // row changes nothing the second depends on.
        for (const auto& row : rows) {
            Driver driver({On<CMOXExportRepositoryToMainlineDlg>([&](CMOXExportRepositoryToMainlineDlg& d) {
                if (row.first) {
                    // No mainline of this name was set up: the refusal comes from the fault and
                    // not from a real clash.
                    d.m_editMainlineName->setText("Taken");
                } else {
                    d.m_rbtnExistingMainline->setChecked(true);
                    SetDestination(d, "Other", "Other");
                }
                d.m_buttonOK->click();
                // The refused export leaves the dialog open, so it is closed by hand to end the
                // run.
                d.m_buttonCancel->click();
            })});
            const QStringList shown =
                driver.Run([&] { window.GetActions().actionExportRepoToMainline->trigger(); });
            QVERIFY(driver.Done());
            // One message per row, so the status is reported once.
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown[0].startsWith("Error exporting repository to mainline: ") &&
                         shown[0].contains(row.second),
                     qPrintable(shown[0]));
        }
    }

    // Case-sensitive file names: a destination that allows them asks first
    // (No keeps the dialog open and exports nothing), a source that allows
    // them cannot go into a mainline that does not. A cancelled source
    // browse changes nothing.
    void caseSensitivityAndBrowse() {
        tmoxtest::DevServer server;
        // The attribute lines make Other and Case the mainlines that allow case-sensitive names.
        // Demo has no such line, so it can serve as the destination that does not.
        QVERIFY(mainwintest::StartServer(
            server, {"--line", "repo Demo/src", "--line", "mainline Other", "--line", "repo Other/lib",
                     "--line", "branchattr Other 0x20", "--line", "mainline Case", "--line", "repo Case/x",
                     "--line", "branchattr Case 0x20"}));
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo/src"));
        QString pickerBranch, sourceAfterBrowse;
        bool openAfterNo = false;
        // The browser's step comes second because it opens while the first step is still running,
        // inside the click on the browse button. The two answers follow in the order in which the
        // question is asked.
        Driver driver({On<CMOXExportRepositoryToMainlineDlg>([&](CMOXExportRepositoryToMainlineDlg& d) {
                           d.m_buttonSrcBrowse->click();
                           // Read after the browser was rejected; it must still show the source
                           // preset from the view.
                           sourceAfterBrowse = d.m_editSrcBranch->text() + "|" + d.m_editSrcRepo->text();
                           d.m_rbtnExistingMainline->setChecked(true);
                           SetDestination(d, "Other", "Other/lib");
                           d.m_buttonOK->click();  // No
                           // Nothing was exported yet, so the dialog has to be open for the
                           // attempts that follow.
                           openAfterNo = d.isVisible();
                           CMOXFileListObj caseSource;
                           caseSource.m_repositoryPath = "Case/x";
                           // The source is now in Case and the destination in Demo. They are
                           // different mainlines, so the attempt gets past the same-mainline check
                           // and fails on the case rule alone.
                           d.SetBranchRepositorySrc(CZQString("Case"), &caseSource);
                           SetDestination(d, "Demo", "Demo/src");
                           d.m_buttonOK->click();  // refused
                           CMOXFileListObj demoSource;
                           demoSource.m_repositoryPath = "Demo/src";
                           // Back to the first source, so that the last attempt repeats the one
                           // answered No, this time with a Yes.
                           d.SetBranchRepositorySrc(CZQString("Demo"), &demoSource);
                           SetDestination(d, "Other", "Other/lib");
                           // The dialog closes by itself after this export, so no Cancel follows.
                           d.m_buttonOK->click();  // Yes
                       }),
                       On<CMOXBranchRepoBrowser>([&](CMOXBranchRepoBrowser& b) {
                           // The picker should start at the source already entered, not at some
                           // default branch.
                           pickerBranch = ToQString(b.GetCurrentBranchName());
                           b.reject();
                       }),
                       tmoxqtest::Answer("&No"), tmoxqtest::Answer("&Yes")});
        const QStringList shown =
            driver.Run([&] { window.GetActions().actionExportRepoToMainline->trigger(); });
        QVERIFY(driver.Done());
        QCOMPARE(pickerBranch, QString("Demo"));
        QCOMPARE(sourceAfterBrowse, QString("Demo|Demo/src"));
        QVERIFY(openAfterNo);
        const QString ask =
            "The destination mainline allows case-sensitive filenames. Files added to this mainline will be "
            "case "
            "sensitive, which cannot be changed after the import. Do you want to continue?";
        // Three attempts give three messages: the question answered No, the refusal without a
        // question, and the question answered Yes. Had No exported anything, the last attempt
        // would have met an existing repository and added an error here.
        QCOMPARE(shown,
                 (QStringList{ask,
                              "Cannot export repository to destination mainline. Case-sensitive filenames "
                              "are not allowed for the mainline.",
                              ask}));
        // Exported once: the same export again is refused by the server.
        QCOMPARE(window.Comms()->ExportRepositoryToMainline(CZQString("Other"), CZQString("Other/lib"),
                                                            CZQString("Demo"), CZQString("Demo/src"),
                                                            CZQString(), 0xFFFFFFFFu, nullptr),
                 uint8_t(59));
    }
};

// The moc output is included after the class because a Q_OBJECT class in a source file needs it in
// the same translation unit.
TMOX_QTEST_CLASS(CMOXExportRepositoryToMainlineDlgTest)
#include "CMOXExportRepositoryToMainlineDlg_test.moc"
