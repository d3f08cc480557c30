// The main window's Differences command through the devserver: with the
// repository tree focused it opens the working directory comparison of the
// selected branch and repository, its saved layout restored (the dialog's
// part at the show, the views' part before the fetch) and written back on
// close; with the file list focused it opens none.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QProgressDialog>
#include <QTreeView>
#include <QtTest>

#include "gui/models/CMOXRepoTreeView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXDialogConfigurationManager.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/workdirs/CMOXWorkingDirDiffDlg.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

// Demo/src with one file, mapped to work for demo, saved as the server.
bool StartDemo(tmoxtest::DevServer& server, const tmoxtest::TempDir& work) {
    // The branch Demo maps Demo/src to the temporary directory, so the command has a working
    // directory to compare. A failed start returns false before anything is saved, and the caller
    // then shows server.error().
    if (!mainwintest::StartServer(server, {"--line", "repo Demo/src", "--line", "file Demo/src/a.txt text 1 0 a",
                                           "--line", "workdir demo Demo Demo/src " + work.path()}))
        return false;
    // This has to follow the start, because the saved entry needs the port of the running server.
    mainwintest::SaveServer(server.port(), "demo", "demo");
    return true;
}

}  // namespace

// Each test starts its own server and window, so stopping the server in one leaves the other
// untouched.
class CMOXDocWindowDifferencesTest : public QObject {
    Q_OBJECT

private slots:
    void theDifferencesCommandOpensTheComparisonOfTheRepositoryTree() {
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        QVERIFY2(StartDemo(server, work), server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        // The list page, Identical, Excluded and In cloaked repositories
        // shown, the changelist section open.
        const char* const saved = "2|700,500|0,200;|0,200;|1|1|0|0|0|0|1|1|1|";
        // The layout must be saved before the command is triggered, since the dialog reads it
        // while it opens. Set later, it would leave the boxes at other values and the comparison
        // of layout below would fail.
        window.GetDialogConfigurationManager().SetSavedConfiguration(kMOXDialogType_WorkingDirDiff, saved);
        QStringList opened;
        QString layout;
        // The callback runs for each modal dialog while the command is still executing, and the
        // answerer closes the dialog afterwards. The state of the widgets therefore has to be
        // copied out here, as the dialog cannot be relied on after the trigger returns.
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            if (auto* comparison = qobject_cast<CMOXWorkingDirDiffDlg*>(dialog)) {
                opened << comparison->m_editBranch->text() + " " + comparison->m_editRepository->text();
                // QString::arg replaces the lowest numbered marker first and reads %10 as one
                // two-digit marker. Substituted digits land in front of the markers still to come,
                // so "%3%4" becomes "1%4" and then "10" without being misread.
                layout = QStringLiteral("page %1 %2 boxes %3%4%5%6%7%8%9 section %10")
                             .arg(comparison->m_stackViews->currentIndex())
                             .arg(comparison->m_buttonToggleView->isChecked())
                             .arg(comparison->m_checkShowIdentical->isChecked())
                             .arg(comparison->m_checkShowChanged->isChecked())
                             .arg(comparison->m_checkShowChangedTimestamp->isChecked())
                             .arg(comparison->m_checkShowMissingLocal->isChecked())
                             .arg(comparison->m_checkShowMissingServer->isChecked())
                             .arg(comparison->m_checkShowExcluded->isChecked())
                             .arg(comparison->m_checkShowCloaked->isChecked())
                             .arg(comparison->m_frameChangelist->IsExpanded());
            }
            else if (!qobject_cast<QProgressDialog*>(dialog))  // the comparison's fetch
                opened << QString::fromUtf8(dialog->metaObject()->className());
        });
        QVERIFY(window.GetActions().actionWorkingDirDifferences);
        QAction* command = window.GetActions().actionWorkingDirDifferences->m_pMenuAction;
        // The row with the repository tree comes first and is the one that fills layout. The
        // second row opens no comparison, so layout still holds the first row's values when it is
        // checked after the loop.
        const struct {
            bool repositoryTree;
            QStringList opened;
        } rows[] = {{true, {"Demo Demo/src"}}, {false, {}}};
        for (const auto& row : rows) {
            opened.clear();
            // A widget gets the keyboard focus only in the active window, so the window is
            // activated before the focus is moved.
            window.activateWindow();
            QVERIFY(row.repositoryTree ? view->SetFocusToRepo() : view->SetFocusToFiles());
            // The focus change may need the event loop, so this waits up to five seconds. The
            // command looks at the focus, and triggering it too early would test the wrong row.
            QTRY_COMPARE_WITH_TIMEOUT(view->RepoTreeHasFocus(), row.repositoryTree, 5000);
            command->trigger();
            // The dialog is modal and runs inside trigger(), so opened is complete here. An
            // unexpected dialog of another class would appear in it by its class name and fail the
            // comparison.
            QVERIFY2(opened == row.opened, qPrintable(opened.join("|")));
            // Refreshing must be allowed again after the command, whether or not a dialog was
            // opened.
            QVERIFY(window.IsRefreshAllowed());
        }
        // These values mirror the last nine flags of the saved string, 1|1|0|0|0|0|1|1|1: the
        // first is the list page with its toggle button, the next seven are the boxes 1000011, and
        // the last is the open section.
        QCOMPARE(layout, QStringLiteral("page 1 1 boxes 1000011 section 1"));
        const QString written =
            ToQString(window.GetDialogConfigurationManager().GetSavedConfiguration(kMOXDialogType_WorkingDirDiff));
        // The version at the front and the flags at the end must come back unchanged. The sizes
        // between them are not compared, because the window's real geometry may differ from the
        // saved one.
        QVERIFY2(written.startsWith("2|") && written.endsWith("|1|1|0|0|0|0|1|1|1|"), qPrintable(written));
        QCOMPARE(answers.messages(), QStringList());
    }

    // The server gone after the log-in: the comparison cannot be fetched,
    // which is said, and no comparison (empty, as if nothing differed) opens.
    void aComparisonThatCannotBeFetchedIsToldAndNotShown() {
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        QVERIFY2(StartDemo(server, work), server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        int comparisons = 0;
        // Only comparison dialogs are counted here. The error box is picked up through messages()
        // instead.
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            if (qobject_cast<CMOXWorkingDirDiffDlg*>(dialog)) ++comparisons;
        });
        window.activateWindow();
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        // The server is stopped only now, because the log-in and the filling of the view need it.
        // The next request, the comparison's fetch, is the first to fail.
        server.Stop();
        window.GetActions().actionWorkingDirDifferences->m_pMenuAction->trigger();
        QCOMPARE(comparisons, 0);
        // Exactly one box is expected. Only its prefix is compared, since the rest is the reason
        // for the lost connection.
        QVERIFY2(answers.messages().size() == 1 && answers.messages().first().startsWith("Error getting file list: "),
                 qPrintable(answers.messages().join("|")));
        QVERIFY(window.IsRefreshAllowed());
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowDifferencesTest)
#include "CMOXDocWindowDifferences_test.moc"
