// The main window's Differences command through the devserver: with the
// repository tree focused it opens the working directory comparison of the
// selected branch and repository; with the file list focused it opens none.
#include <QAction>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTreeView>
#include <QtTest>

#include "gui/browse/CMOXRepoTreeView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/commands/CMOXAction.h"
#include "gui/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/workdirs/CMOXWorkingDirDiffDlg.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"
#include "MainWindowTest.h"

class CMOXDocWindowDifferencesTest : public QObject {
    Q_OBJECT

private slots:
    void theDifferencesCommandOpensTheComparisonOfTheRepositoryTree() {
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "repo Demo/src", "--line",
                                                   "file Demo/src/a.txt text 1 0 a", "--line",
                                                   "workdir demo Demo Demo/src " + work.path()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
        QVERIFY(view);
        QStringList opened;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            if (auto* comparison = qobject_cast<CMOXWorkingDirDiffDlg*>(dialog))
                opened << comparison->m_editBranch->text() + " " + comparison->m_editRepository->text();
            else if (!qobject_cast<QProgressDialog*>(dialog))  // the comparison's fetch
                opened << QString::fromUtf8(dialog->metaObject()->className());
        });
        QVERIFY(window.GetActions().actionWorkingDirDifferences);
        QAction* command = window.GetActions().actionWorkingDirDifferences->m_pMenuAction;
        const struct {
            bool repositoryTree;
            QStringList opened;
        } rows[] = {{true, {"Demo Demo/src"}}, {false, {}}};
        for (const auto& row : rows) {
            opened.clear();
            window.activateWindow();
            QVERIFY(row.repositoryTree ? view->SetFocusToRepo() : view->SetFocusToFiles());
            QTRY_COMPARE_WITH_TIMEOUT(view->RepoTreeHasFocus(), row.repositoryTree, 5000);
            command->trigger();
            QVERIFY2(opened == row.opened, qPrintable(opened.join("|")));
            QVERIFY(window.IsRefreshAllowed());
        }
        QCOMPARE(answers.messages(), QStringList());
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowDifferencesTest)
#include "CMOXDocWindowDifferences_test.moc"
