// The main window's Set Working Directory command through the devserver: it
// opens the dialog for the repository selected in the source view, with its
// working directory and the parent's inherit rule, and an accepted dialog
// sets the folder on the server.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXSetWorkingDirectoryDlg.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

class CMOXDocWindowWorkingDirTest : public QObject {
    Q_OBJECT

private slots:
    // Each row: the mainline's folder mapped, and a user with no mapping at
    // all, whose listing comes without a list.
    void theCommandSetsTheSelectedRepositorysFolder() {
        tmoxtest::TempDir work;
        for (const std::string& row : {"workdir demo Demo Demo " + work.path(), std::string()}) {
            tmoxtest::TempDir other;
            tmoxtest::DevServer server;
            std::vector<std::string> lines{"--line", "repo Demo/src", "--line", "file Demo/src/a.txt text 1 0 a"};
            if (row.empty())
                lines.insert(lines.end(), {"--fault", "workdirs-absent"});
            else
                lines.insert(lines.end(), {"--line", row});
            QVERIFY2(mainwintest::StartServer(server, lines), server.error().c_str());
            mainwintest::SaveServer(server.port(), "demo", "demo");
            CMOXDocWindow window;
            CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo/src");
            QVERIFY(view);
            QStringList opened;
            const QString folder = QString::fromStdString(other.path());
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* set = qobject_cast<CMOXSetWorkingDirectoryDlg*>(dialog);
                if (!set) {
                    opened << QString::fromUtf8(dialog->metaObject()->className());
                    return;
                }
                opened << set->m_editBranch->text() + " " + set->m_editRepository->text() + " inherit " +
                              (set->m_checkInherit->isEnabled() ? "allowed" : "not allowed") + " get " +
                              (set->m_checkGetFiles->isHidden() ? "hidden" : "offered");
                if (set->m_checkInherit->isChecked()) set->m_checkInherit->click();
                set->m_editWorkingDir->setText(folder);
                set->m_buttonOK->click();
            });
            QVERIFY(window.GetActions().actionSetWorkingDir);
            window.activateWindow();
            window.GetActions().actionSetWorkingDir->m_pMenuAction->trigger();
            QCOMPARE(opened, QStringList{"Demo Demo/src inherit allowed get offered"});
            QVERIFY(window.IsRefreshAllowed());
            CMOXFileList* raw = nullptr;
            window.Comms()->GetFile("Demo/src", "Demo", "a.txt", raw, nullptr, CZQString(), false, nullptr, 0);
            std::unique_ptr<CMOXFileList> list(raw);
            const CMOXFileListObj* entry = list ? list->FetchMOXFileListObjAt(1) : nullptr;
            QVERIFY(entry && entry->GetCheckoutWorkDir());
            QCOMPARE(ToQString(*entry->GetCheckoutWorkDir()), folder);
            QCOMPARE(answers.messages(), QStringList());
        }
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowWorkingDirTest)
#include "CMOXDocWindowWorkingDir_test.moc"
