// Through the devserver, as the user goes: Differences on two versions in
// the history dialog of the main window's History runs the user's diff tool
// (a stand-in script) on the two versions' contents, oldest first; and the
// working directory comparison's History button opens the history of the
// selected file.
#include <QAbstractItemModel>
#include <QAction>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <string>

#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "gui/panes/history/CMOXHistoryEventsModel.h"
#include "gui/workdirs/CMOXWorkingDirDiffDlg.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"
#include "support/qt/MainWindowTest.h"

namespace {

// The rows of the pane whose Version cell is one of the versions.
void SelectVersions(CMOXFileHistoryPane& pane, const QStringList& versions) {
    // The versions are given as the text of the Version cells, so a caller writes "3" and not a
    // row number.
    QTreeView* tree = pane.m_treeviewDetails;
    QAbstractItemModel* model = tree->model();
    // The selection is emptied first because the flag used below, Select, adds rows to whatever is
    // already chosen. A row the dialog had preselected would otherwise be compared too.
    tree->selectionModel()->clearSelection();
    // Only top-level rows are visited. A version that is not listed selects nothing and raises no
    // error here, so the caller learns of it from the state of the buttons.
    for (int row = 0; row < model->rowCount(); ++row)
        if (versions.contains(model->index(row, CMOXHistoryEventsModel::kColumnVersion).data().toString()))
            tree->selectionModel()->select(model->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

}  // namespace

// Each test starts its own devserver, logs a main window in and gives a Driver its dialog handlers
// before it triggers the menu action, since the dialogs are dealt with while that call is still
// running. The handlers only write what they find into `seen`, and the test compares the list once
// Run has returned. A QVERIFY inside a handler would leave just the handler, not the test.
class CMOXDocWindowHistoryDiffTest : public QObject {
    Q_OBJECT

private slots:
    // Three versions with different contents are seeded and only 1 and 3 are selected, so a tool
    // started on neighbouring versions, or in the wrong order, would read other text than the test
    // expects.
    void differencesOnTwoVersionsRunTheDiffTool() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "repo Demo/src", "--line",
                                                   "file Demo/src/main.c text 1 86400 first <one>\\n", "--line",
                                                   "file Demo/src/main.c text 2 172800 second\\n", "--line",
                                                   "file Demo/src/main.c text 3 259200 third & last\\n"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        tmoxqtest::ScriptTool tool;
        // The tool is set for "*.c", which main.c matches. The two placeholders become the two
        // arguments that Arguments() and FileAt() look at further down.
        tmoxqtest::UseTool(window, "*.c", true, CMOXDiffMergeSettings::kSelectedApplication, tool.Template(" %1 %2"));
        QStringList seen;
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXHistoryDlg>([&](CMOXHistoryDlg& history) {
            // The dialog can hold another kind of pane, as it does for a repository. It is then
            // rejected straight away so that the command can return and the comparison of `seen`
            // reports "no pane".
            auto* pane = qobject_cast<CMOXFileHistoryPane*>(history.GetPane());
            if (!pane) {
                seen << "no pane";
                history.reject();
                return;
            }
            // The order written here has no effect: SelectVersions walks the rows of the model.
            // That the tool gets version 1 first must come from the command itself.
            SelectVersions(*pane, {"3", "1"});
            seen << (pane->m_buttonDiff->isEnabled() ? "Differences enabled" : "Differences disabled");
            pane->m_buttonDiff->click();
            // This is asked while the history dialog is still open, so the run has to come from
            // the Differences click and not from closing the dialog.
            seen << (tool.Ran() ? "ran" : "did not run");
            pane->m_buttonClose->click();
        })});
        // The file must be selected before the command is triggered, because History acts on the
        // selection and the handler expects the file history pane.
        QVERIFY(mainwintest::SelectFile(*view, QStringLiteral("main.c")));
        window.activateWindow();
        const QStringList boxes =
            driver.Run([&] { window.GetActions().actionHistory->m_pMenuAction->trigger(); });
        QCOMPARE(seen, (QStringList{"Differences enabled", "ran"}));
        QCOMPARE(boxes, QStringList());
        // The tool read version 1, then version 3.
        QCOMPARE(tool.Arguments().size(), size_t(2));
        // The seed writes a backslash and an n, and the file has a real line end there. The angle
        // brackets and the ampersand must arrive as they are, not escaped for display.
        QCOMPARE(tool.FileAt(1), std::string("first <one>\n"));
        QCOMPARE(tool.FileAt(2), std::string("third & last\n"));
        // The tool ended and was collected, its files cleaned up.
        QVERIFY(tmoxqtest::ToolsEnded(window));
        QVERIFY(tool.WaitForExit());
    }

    // Two dialogs follow from one command here: the comparison, and the history opened from its
    // button. Each has its own handler, and both write to the same `seen`, so the order of the
    // entries also shows the order of the steps.
    void theComparisonsHistoryButtonOpensTheFilesHistory() {
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        // The workdir line ties the temporary directory to Demo/src. The test puts no file of its
        // own into that directory, so the a.txt looked for in the comparison is the one seeded on
        // the server.
        QVERIFY2(mainwintest::StartServer(server, {"--line", "repo Demo/src", "--line",
                                                   "file Demo/src/a.txt text 1 86400 a", "--line",
                                                   "file Demo/src/a.txt text 2 172800 b", "--line",
                                                   "workdir demo Demo Demo/src " + work.path()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        // The registration has to be in place before the History button is clicked. It is not tied
        // to the window, which is why the test ends by installing an empty opener.
        CMOXHistoryDlg::RegisterAsHistoryOpener();
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QStringList seen;
        tmoxqtest::Driver driver(
            {tmoxqtest::On<CMOXWorkingDirDiffDlg>([&](CMOXWorkingDirDiffDlg& comparison) {
                 // Everything is expanded before the search because indexBelow steps through the
                 // rows as displayed and would pass over the contents of a collapsed folder. The
                 // loop ends at the first a.txt or after the last row.
                 QTreeView* files = comparison.GetActiveView();
                 files->expandAll();
                 QModelIndex file;
                 for (QModelIndex at = files->model()->index(0, 0); at.isValid() && !file.isValid();
                      at = files->indexBelow(at))
                     if (at.data().toString() == QStringLiteral("a.txt")) file = at;
                 if (!file.isValid()) {
                     seen << "a.txt is not listed";
                     comparison.reject();
                     return;
                 }
                 files->selectionModel()->select(file, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                 // The button's state is read on the next line, so the update is called directly
                 // instead of waiting for the dialog to get round to it.
                 comparison.slotUpdateButtonEnabling();
                 seen << (comparison.m_buttonHistory->isEnabled() ? "History enabled" : "History disabled");
                 // A disabled button ignores click(), so "History disabled" would come with no
                 // history entries after it. The comparison is closed only after the click has
                 // returned.
                 comparison.m_buttonHistory->click();
                 comparison.reject();
             }),
             tmoxqtest::On<CMOXHistoryDlg>([&](CMOXHistoryDlg& history) {
                 auto* pane = qobject_cast<CMOXFileHistoryPane*>(history.GetPane());
                 seen << history.windowTitle() << (pane ? pane->m_editFile->text() : QStringLiteral("no pane"));
                 if (!pane) {
                     history.reject();
                     return;
                 }
                 QAbstractItemModel* model = pane->m_treeviewDetails->model();
                 QStringList versions;
                 // The versions are joined in row order, so the expected "2,1" checks both that
                 // the two seeded versions are there and that the newest comes first.
                 for (int row = 0; row < model->rowCount(); ++row)
                     versions << model->index(row, CMOXHistoryEventsModel::kColumnVersion).data().toString();
                 seen << versions.join(",");
                 pane->m_buttonClose->click();
             })});
        window.activateWindow();
        // The comparison command works from the focused repository tree. Focus arrives through the
        // event loop, hence the wait of up to five seconds on the next line before the command is
        // triggered.
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        const QStringList boxes =
            driver.Run([&] { window.GetActions().actionWorkingDirDifferences->m_pMenuAction->trigger(); });
        QCOMPARE(seen, (QStringList{"History enabled", "History", "Demo/src/a.txt", "2,1"}));
        QCOMPARE(boxes, QStringList());
        QVERIFY(driver.Done());
        // The opener would outlive this test's window, so an empty one takes its place and tests
        // that run later in the same process do not find it.
        MOXOpeners::Install<CMOXHistoryOpener>({});
    }
};

// The test class is declared in a source file, so the moc output must be included at the end of
// that same file for its meta-object code to be compiled.
TMOX_QTEST_CLASS(CMOXDocWindowHistoryDiffTest)
#include "CMOXDocWindowHistoryDiff_test.moc"
