// Analyze Risk through the devserver, from where the user starts: the
// command opens the one risk window on the source view's branch and
// repository with the files listed unscored and their local status, Analyze
// scores them, a plain refresh after a local edit keeps the scores and shows
// the new status, Change State on a scored file shows its new state, a change of the time span forgets them, and the window's
// settings strings are kept when it closes.
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <ctime>

#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXChangeStateDlg.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "gui/risk/CMOXAnalyzeRiskController.h"
#include "gui/risk/CMOXAnalyzeRiskModel.h"
#include "gui/risk/CMOXAnalyzeRiskWindow.h"
#include "gui/review/CMOXCodeReviewFileWindow.h"
#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "support/qt/CommandTables.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

// The name of this machine, put into the seeded "workdiron" line below so that the working
// directory belongs to the computer the test runs on. The buffer starts zeroed and its last byte
// is withheld from gethostname, so a name cut to fit still ends in a null. A failed call gives an
// empty string.
std::string Computer() {
    char host[256] = {};
    return ::gethostname(host, sizeof host - 1) == 0 ? std::string(host) : std::string();
}

// Makes a local copy count as edited. The mode is set first because a fetched copy may be
// read-only and the append would then fail. Any step that fails returns false, which the caller
// checks.
bool Edit(const std::string& path) {
    if (chmod(path.c_str(), 0644) != 0) return false;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::Append)) return false;
    file.write("changed\n");
    file.close();
    // Set after the file is closed, since a later write would put the time back to now. With 100
    // seconds added, the new time differs from the fetched one even when get and edit fall in the
    // same second.
    const utimbuf later{std::time(nullptr) + 100, std::time(nullptr) + 100};
    return utime(path.c_str(), &later) == 0;
}

// "name score status state" per row, sorted by name.
QStringList Rows(CMOXAnalyzeRiskWindow& window) {
    // Reads the controller's model, not the tree's, so the view's sort order plays no part in the
    // result.
    CMOXAnalyzeRiskModel& model = window.GetController()->GetModel();
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const auto* item = dynamic_cast<const CMOXAnalyzeRiskModelItem*>(model.GetRootItem()->ChildItem(row));
        if (!item) continue;
        // All four texts go into one arg() call, so a "%1" inside a file name is not taken for a
        // placeholder. An empty score leaves two spaces in a row: "a.c", "", "current", "New"
        // gives "a.c  current New".
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(item->DisplayText(ANALYZERISKCOL_FILENAME), item->DisplayText(ANALYZERISKCOL_SCORE),
                         item->DisplayText(ANALYZERISKCOL_STATUS), item->DisplayText(ANALYZERISKCOL_STATE));
    }
    rows.sort();
    return rows;
}

}  // namespace

// One long scenario on one window: each step starts from the scores, states and local edit that
// the steps before it left, so moving a step changes what later rows must show.
class CMOXDocWindowRiskTest : public QObject {
    Q_OBJECT

private slots:
    void analyzeRiskOnTheSourceViewsBranch() {
        // The maker is registered on the class, not on a window, so it outlives this test's
        // window; the last line of the test replaces it with an empty one.
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_AnalyzeRiskWindow, &CMOXDocWindow::MakeAnalyzeRiskWindow);
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        // a.c gets three versions and b.c one, which is what the expected scores of 3 and 1 go
        // with. Different scores also give the sorted view a definite first row.
        QVERIFY2(mainwintest::StartServer(
                     server, {"--line", "file Demo/src/a.c text 1 0 one", "--line", "file Demo/src/a.c text 2 0 two",
                              "--line", "file Demo/src/a.c text 3 0 three", "--line", "file Demo/src/b.c text 1 0 b",
                              "--line", "serveroption tracker", "--line",
                              "workdiron " + Computer() + " demo Demo Demo/src " + work.path()}),
                 server.error().c_str());
        // Fetches both files before the window opens, so their local status starts as "current".
        // No local folder is named here: the files land in the one seeded for this computer.
        const std::vector<std::string> get{"get", "/", "-pDemo/src", "-bDemo", "-z127.0.0.1:" + std::to_string(server.port()),
                                           "-ydemo:demo"};
        QCOMPARE(tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), get, "\n").exitCode, 0);

        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QAction* command = window.GetActions().actionAnalyzeRisk->m_pMenuAction;
        // trigger() on a disabled action does nothing, so this check tells a disabled command from
        // one that fails to open the window.
        QVERIFY(command->isEnabled());
        command->trigger();
        auto* risk = qobject_cast<CMOXAnalyzeRiskWindow*>(window.GetAnalyzeRiskWindow());
        QVERIFY(risk);
        QCOMPARE(risk->m_editBranch->text(), QStringLiteral("Demo"));
        QCOMPARE(risk->m_editRepository->text(), QStringLiteral("Demo/src"));
        QVERIFY(risk->m_buttonAnalyze->isEnabled());
        QCOMPARE(Rows(*risk), (QStringList{"a.c  current New", "b.c  current New"}));

        // The rows are compared right after the click with no wait, so the analysis has to be
        // finished when click() returns.
        risk->m_buttonAnalyze->click();
        QCOMPARE(Rows(*risk), (QStringList{"a.c 3 current New", "b.c 1 current New"}));
        // Sorted by risk score, highest first.
        QCOMPARE(risk->m_treeFiles->model()->index(0, ANALYZERISKCOL_FILENAME).data().toString(), QStringLiteral("a.c"));

        // A local edit and a plain refresh: the scores stay, the status moves.
        QVERIFY(Edit(work.file("a.c")));
        risk->RefreshView();
        QCOMPARE(Rows(*risk), (QStringList{"a.c 3 modified New", "b.c 1 current New"}));

        // Change State on the selected scored file: the window lists the new
        // state and keeps the score.
        risk->m_treeFiles->selectionModel()->select(
            risk->m_treeFiles->model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QVERIFY(risk->m_buttonChangeState->isEnabled());
        QVERIFY(risk->m_buttonViewHistory->isEnabled());
        {
            // Set only by the callback, so an empty string after the click means that the expected
            // dialog never came up.
            QString opened;
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* change = qobject_cast<CMOXChangeStateDlg*>(dialog);
                if (!change) return;
                opened = QStringLiteral("change state");
                change->m_comboNewState->setCurrentIndex(change->m_comboNewState->findText("In Review"));
                change->m_buttonOk->click();
            });
            risk->m_buttonChangeState->click();
            QCOMPARE(opened, QStringLiteral("change state"));
            QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("; ")));
        }
        QCOMPARE(Rows(*risk), (QStringList{"a.c 3 modified In Review", "b.c 1 current New"}));

        // History on the selected file: a look only, with no changes and no
        // differences report offered.
        {
            QString opened;
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* history = qobject_cast<CMOXHistoryDlg*>(dialog);
                if (!history) return;
                auto* pane = qobject_cast<CMOXFileHistoryPane*>(history->GetPane());
                if (pane) {
                    opened = QStringLiteral("history");
                    // isVisibleTo asks whether the button itself is hidden, whether or not the
                    // dialog is on screen yet. Anything offered in excess is appended to the text,
                    // so the final comparison fails and names it.
                    if (pane->m_buttonDifferenceReport->isVisibleTo(pane)) opened += QStringLiteral(" with report");
                    QTreeView* events = pane->m_treeviewDetails;
                    // An event is selected before the check-out button is looked at; otherwise the
                    // button might be disabled merely because nothing is selected.
                    events->selectionModel()->select(events->model()->index(0, 0), QItemSelectionModel::ClearAndSelect |
                                                                                        QItemSelectionModel::Rows);
                    if (pane->m_buttonCheckOut->isEnabled()) opened += QStringLiteral(" with check-out");
                }
                // Outside the pane check, so a history dialog with another kind of pane is closed
                // too and the click can return.
                dialog->reject();
            });
            // Row 0 of the view is a.c only while its score is the highest; other seeded versions
            // could make this select b.c.
            risk->m_treeFiles->selectionModel()->select(risk->m_treeFiles->model()->index(0, 0),
                                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            QVERIFY(risk->m_buttonViewHistory->isEnabled());
            CMOXHistoryDlg::RegisterAsHistoryOpener();
            risk->m_buttonViewHistory->click();
            // An empty opener takes the registered one away again, so it serves this one click
            // only.
            MOXOpeners::Install<CMOXHistoryOpener>({});
            QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("; ")));
            QCOMPARE(opened, QStringLiteral("history"));
        }

        // Review File on the selected file: its review window, titled with its name.
        risk->m_treeFiles->selectionModel()->select(
            risk->m_treeFiles->model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QVERIFY(risk->m_buttonReviewFile->isEnabled());
        {
            mainwintest::ModalAnswerer answers;
            risk->m_buttonReviewFile->click();
            QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("; ")));
        }
        bool reviewed = false;
        // The list holds the source view and the risk window as well, so each window is cast and
        // those of another kind are passed over.
        for (QWidget* open : window.GetWindowList())
            if (auto* file = qobject_cast<CMOXCodeReviewFileWindow*>(open))
                reviewed = reviewed || file->windowTitle() == QStringLiteral("Review File - a.c");
        QVERIFY(reviewed);

        // The list's context menu reaches the same handlers; the window
        // leaves no command without one.
        QCOMPARE(tmoxqtest::CommandsWithoutHandler(*risk->GetListActions()), QStringList());
        risk->m_treeFiles->selectionModel()->select(
            risk->m_treeFiles->model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        {
            QString opened;
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                if (qobject_cast<CMOXChangeStateDlg*>(dialog)) opened = QStringLiteral("change state");
                // Rejects whatever dialog comes, so the state must still be "In Review" in the
                // rows compared below.
                dialog->reject();
            });
            risk->GetListActions()->actionRiskChangeState->trigger();
            QCOMPARE(opened, QStringLiteral("change state"));
        }
        QCOMPARE(Rows(*risk), (QStringList{"a.c 3 modified In Review", "b.c 1 current New"}));

        // The command brings the same window forward.
        command->trigger();
        // QCOMPARE needs the same type on both sides, hence the cast to the base class. Equal
        // pointers show that no second window was made.
        QCOMPARE(window.GetAnalyzeRiskWindow(), static_cast<CVRMDIWindow*>(risk));

        // Another time span forgets the scores; the files stay.
        risk->m_comboTimeRestriction->setCurrentIndex(3);
        QCOMPARE(Rows(*risk), (QStringList{"a.c  modified In Review", "b.c  current New"}));
        // A refresh alone must not bring the forgotten scores back.
        risk->RefreshView();
        QCOMPARE(Rows(*risk), (QStringList{"a.c  modified In Review", "b.c  current New"}));

        risk->close();
        QCOMPARE(QString::fromUtf8(window.GetWindowDefaults().analyzeRiskAnalysis.GetSafeStringPtr()),
                 QStringLiteral("v_0;All Connections;Not Filtered;3;0;"));
        QVERIFY(window.GetWindowDefaults().analyzeRiskFileListColumns.GetLength() > 0);
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_AnalyzeRiskWindow, {});
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated
// .moc has to be included after it.
TMOX_QTEST_CLASS(CMOXDocWindowRiskTest)

#include "CMOXDocWindowRisk_test.moc"
