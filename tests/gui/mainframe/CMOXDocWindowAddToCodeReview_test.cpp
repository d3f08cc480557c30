// The main window's Add to Code Review command through the devserver: with
// the repository tree focused it opens the dialog for the selected
// repository, with the file list focused for the selected files; OK adds
// them to the chosen review.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "comms/CMOXComms.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/review/CMOXCodeReviewAddItemDlg.h"
#include "records/CMOXCodeReview.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

class CMOXDocWindowAddToCodeReviewTest : public QObject {
    Q_OBJECT

private slots:
    void theCommandAddsTheRepositoryOrTheSelectedFiles() {
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "repo Demo/src", "--line",
                                                   "file Demo/src/a.txt text 1 0 a", "--line",
                                                   "file Demo/src/b.txt text 1 0 b"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        {
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow());
        }
        QVERIFY(window.IsLoggedIn());
        CMOXCodeReview review;
        review.m_name = "R";
        review.m_authors.AddUInt32(2);
        uint32_t id = CMOXCodeReviewAddItemDlg::kNoReview;
        QCOMPARE(int(window.Comms()->CreateCodeReview("Demo", review, id)), 0);
        window.GetSourceViewDefaults().defaultBranch = "Demo";
        window.show();
        CMOXSourceView* view = window.ViewMOXSource(false, false);
        QVERIFY(view);
        view->SetDefaultRepositorySelection(CZQString("Demo/src"), true);
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo/src"),
                                  20000);
        QStringList opened;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* add = qobject_cast<CMOXCodeReviewAddItemDlg*>(dialog);
            if (!add) return;
            opened << add->m_labelFiles->text() + " " + add->m_editFiles->text();
            add->m_comboCodeReview->setCurrentIndex(add->m_comboCodeReview->findText("R"));
            add->m_buttonOK->click();
        });
        QVERIFY(window.GetActions().actionAddToCodeReview);
        QAction* command = window.GetActions().actionAddToCodeReview->m_pMenuAction;
        window.activateWindow();
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        command->trigger();
        QCOMPARE(opened, QStringList{"Repository: Demo/src"});
        QVERIFY(window.IsRefreshAllowed());
        CMOXCodeReview* held = nullptr;
        CMOXCodeReviewFileList* files = nullptr;
        QCOMPARE(int(window.Comms()->GetCodeReview("Demo", id, held, files)), 0);
        QVERIFY(files);
        QCOMPARE(files->GetCount(), 2u);
        delete held;
        delete files;
        QCOMPARE(answers.messages(), QStringList());
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowAddToCodeReviewTest)
#include "CMOXDocWindowAddToCodeReview_test.moc"
