// Branch Maintenance's failure boxes, each from the main window's command
// and the dialog's button with the development server refusing the request:
// the boxes' texts as the user reads them (the dialog's prefix and the
// server's reason).
#include <QAction>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <string>

#include "comms/CMOXComms.h"
#include "gui/branchmaint/CMOXBranchMaintenanceDlg.h"
#include "gui/branchmaint/CMOXBranchMaintenanceTreeView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "../mainframe/MainWindowTest.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::On;
using Dialog = CMOXBranchMaintenanceDlg;

constexpr uint16_t kSetBranchAttributes = 1681;
const char kFreezeQuestion[] = "Users cannot make changes to a frozen branch.\nAre you sure you want to freeze the branch?";
const char kDestroyQuestion[] = "Are you sure you want to destroy the selected branches?\nThere is no undo available.";

// The baseline Rel of the mainline, made through the server.
bool MakeRel(const tmoxtest::DevServer& server) {
    CMOXComms other;
    other.SetReplyWaitSeconds(10);
    other.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "demo", "demo", "tests", false, false,
                                  false);
    CMOXRequestAddBranch add("Rel");
    add.m_repository = "Demo";
    add.m_parentBranch = "";
    add.m_branchType = 1;
    const bool made = other.CreateBranch(add, nullptr) == 0;
    other.ServerDisconnect(true);
    return made;
}

// Selects Rel and clicks the button the member names.
tmoxqtest::Step OnRel(QPushButton* Dialog::*button) {
    return On<Dialog>([button](Dialog& d) {
        d.m_treewidgetBranches->clearSelection();
        for (CMOXBranchMaintenanceTreeViewItem* row : d.m_treewidgetBranches->AllItems())
            if (row->text() == QStringLiteral("Rel")) row->setSelected(true);
        (d.*button)->click();
    });
}

tmoxqtest::Step Close() {
    return On<Dialog>([](Dialog& d) { d.m_buttonClose->click(); });
}

std::string Refusing(uint16_t type) { return "error-type=" + std::to_string(type); }

}  // namespace

class CMOXBranchMaintenanceFailureBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void refusedByTheServer() {
        struct Row {
            const char* name;
            uint16_t type;
            std::deque<tmoxqtest::Step> steps;
            QStringList boxes;
        };
        const Row rows[] = {
            // The list is refused: the dialog does not open.
            {"branch list", CMOXRequestGetBranchListForRestoreDestroy::kType, {},
             {"Failure retrieving branch list: Fault switch: error reply for request type 1628."}},
            {"freeze", kSetBranchAttributes,
             {OnRel(&Dialog::m_buttonToggleFrozen), Answer("Yes"), Close()},
             {kFreezeQuestion, "Error setting branch attribute: Fault switch: error reply for request type 1681."}},
            {"destroy", CMOXRequestRemoveBranch::kType,
             {OnRel(&Dialog::m_buttonDestroy), Answer("&Yes"),
              On<CGenericFilesCommentsDlg>([](CGenericFilesCommentsDlg& d) {
                  d.m_peditComments->setPlainText("gone");
                  d.m_buttonOK->click();
              }),
              Close()},
             {kDestroyQuestion, "Error destroying branch: Fault switch: error reply for request type 1566."}},
        };
        for (const Row& row : rows) {
            tmoxtest::DevServer server;
            QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/src/main.c text 1 0 int main;", "--fault",
                                                       Refusing(row.type)}),
                     server.error().c_str());
            QVERIFY2(MakeRel(server), row.name);
            mainwintest::SaveServer(server.port(), "demo", "demo");
            CMOXDocWindow window;
            QVERIFY2(mainwintest::LogInWithSourceViewAt(window, "Demo"), row.name);
            QAction* command = window.GetActions().actionBranchMaintenance->m_pMenuAction;
            QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 5000);
            tmoxqtest::Driver driver(row.steps);
            const QStringList shown = driver.Run([&] { command->trigger(); });
            QVERIFY2(driver.Done(), row.name);
            QVERIFY2(shown == row.boxes, qPrintable(QString(row.name) + ": " + shown.join("|")));
        }
    }
};

TMOX_QTEST_CLASS(CMOXBranchMaintenanceFailureBoxesTest)
#include "CMOXBranchMaintenanceFailureBoxes_test.moc"
