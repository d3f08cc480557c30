// Branch Maintenance's failure boxes, each from the main window's command
// and the dialog's button with the development server refusing the request:
// the boxes' texts as the user reads them (the dialog's prefix and the
// server's reason).
#include <QAction>
#include <QPushButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>
#include <QtTest>

#include <memory>
#include <string>

#include "comms/CMOXComms.h"
#include "foundation/containers/LArray.h"
#include "gui/branchmaint/CMOXBranchMaintenanceDlg.h"
#include "gui/branchmaint/CMOXBranchMaintenanceTreeView.h"
#include "gui/branchmaint/MOXBranchMaintenanceTexts.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXBranchTemplateFrame.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "records/CMOXBranch.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/EventLoopPoll.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::On;
using Dialog = CMOXBranchMaintenanceDlg;

constexpr uint16_t kSetBranchAttributes = 1681;
const char kFreezeQuestion[] = "Users cannot make changes to a frozen branch.\nAre you sure you want to freeze the branch?";
const char kDestroyQuestion[] = "Are you sure you want to destroy the selected branches?\nThere is no undo available.";

// A baseline of the mainline (or a branch of parent), made through the server.
bool MakeBranch(const tmoxtest::DevServer& server, const char* name, const char* parent,
                const char* templated = nullptr) {
    CMOXComms other;
    other.SetReplyWaitSeconds(10);
    other.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "demo", "demo", "tests", false, false,
                                  false);
    CMOXRequestAddBranch add(name);
    add.m_repository = "Demo";
    add.m_parentBranch = parent;
    add.m_branchType = 1;
    if (templated) add.m_template.AddIncludedPath(templated, 0xFFFFFFFFu);
    const bool made = other.CreateBranch(add, nullptr) == 0;
    other.ServerDisconnect(true);
    return made;
}

bool MakeRel(const tmoxtest::DevServer& server) { return MakeBranch(server, "Rel", ""); }

// Selects the named branch and clicks the button the member names.
tmoxqtest::Step OnBranch(const char* name, QPushButton* Dialog::*button) {
    return On<Dialog>([name, button](Dialog& d) {
        d.m_treewidgetBranches->clearSelection();
        for (CMOXBranchMaintenanceTreeViewItem* row : d.m_treewidgetBranches->AllItems())
            if (row->text() == QString::fromUtf8(name)) row->setSelected(true);
        (d.*button)->click();
    });
}

tmoxqtest::Step OnRel(QPushButton* Dialog::*button) { return OnBranch("Rel", button); }

tmoxqtest::Step Comment(const char* text) {
    return On<CGenericFilesCommentsDlg>([text](CGenericFilesCommentsDlg& d) {
        d.m_peditComments->setPlainText(QString::fromUtf8(text));
        d.m_buttonOK->click();
    });
}

// The rows' marks of Rel and Fix as the dialog holds them: "Fix:removed",
// "Fix:hidden" or "Fix".
QString Marks(Dialog& d) {
    QStringList marks;
    for (CMOXBranchMaintenanceTreeViewItem* row : d.m_treewidgetBranches->AllItems()) {
        const CMOXBranch* branch = row->GetBranch();
        if (!branch || (row->text() != "Rel" && row->text() != "Fix")) continue;
        marks << row->text() + (row->isHidden() ? ":hidden" : branch->IsMarkedForDeletion() ? ":removed" : "");
    }
    marks.sort();
    return marks.join(' ');
}

// A step on the dialog that acts once the last command's request has come
// back (a request runs events, so the dialog is active again before its rows
// change): when its rows show the marks before (or past the bound); the
// marks it saw go to seen.
tmoxqtest::Step AfterMarks(QStringList& seen, const QString& before, tmoxqtest::Step step) {
    return [&seen, before, step](QWidget* modal) {
        auto* d = qobject_cast<Dialog*>(modal);
        if (!d) return false;
        // The dialog waits for its rows meanwhile, not for an answer.
        auto acting = std::make_shared<tmoxqtest::ActingOn>(modal);
        tmoxqtest::WhenFromTheEventLoop(
            d, [d, before] { return Marks(*d) == before; },
            [&seen, step, d, acting](bool) {
                seen << Marks(*d);
                step(d);
            });
        return true;
    };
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
            {"branch list",
             CMOXRequestGetBranchListForRestoreDestroy::kType,
             {},
             {"Failure retrieving branch list: Fault switch: error reply for request type 1628."}},
            {"freeze",
             kSetBranchAttributes,
             {OnRel(&Dialog::m_buttonToggleFrozen), Answer("Yes"), Close()},
             {kFreezeQuestion,
              "Error setting branch attribute: Fault switch: error reply for request type 1681."}},
            {"destroy",
             CMOXRequestRemoveBranch::kType,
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

class CMOXBranchTemplateFailureTest : public QObject {
    Q_OBJECT

private slots:
    // Edit Template on a templated branch, Modify, "Do not use template" and
    // OK, with the template's submission refused (also as a session the
    // server ended): the box names the server's reason and the template
    // dialog stays open.
    void submissionRefused() {
        const struct Row {
            const char* name;
            const char* status;
        } rows[] = {{"refused", "16"}, {"session ended", "17"}};
        constexpr uint16_t kEditBranchTemplate = 1822;
        for (const Row& row : rows) {
            tmoxtest::DevServer server;
            QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/src/main.c text 1 0 int main;", "--fault",
                                                       Refusing(kEditBranchTemplate), "--fault",
                                                       std::string("error-status=") + row.status}),
                     server.error().c_str());
            QVERIFY2(MakeBranch(server, "Part", "", "Demo/src"), row.name);
            mainwintest::SaveServer(server.port(), "demo", "demo");
            CMOXDocWindow window;
            QVERIFY2(mainwintest::LogInWithSourceViewAt(window, "Demo"), row.name);
            QAction* command = window.GetActions().actionBranchMaintenance->m_pMenuAction;
            QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 5000);
            bool stillOpen = false;
            tmoxqtest::Driver driver({OnBranch("Part", &Dialog::m_buttonTemplate),
                                      On<CMOXBranchTemplateDlg>([&](CMOXBranchTemplateDlg& d) {
                                          CMOXBranchTemplateFrame* frame = d.m_branchTemplateFrame;
                                          frame->m_buttonModify->click();
                                          frame->m_radioNoTemplate->click();
                                          d.m_buttonOk->click();
                                          stillOpen = d.isVisible();
                                          d.reject();
                                      }),
                                      Close()});
            const QStringList shown = driver.Run([&] { command->trigger(); });
            QVERIFY2(driver.Done(), row.name);
            QVERIFY2(stillOpen, row.name);
            QVERIFY2(!shown.isEmpty() &&
                         shown.last() == QStringLiteral("Error modifying branch template: Fault switch: error reply "
                                                        "for request type 1822."),
                     qPrintable(QString(row.name) + ": " + shown.join("|")));
        }
    }
};

class CMOXBranchMaintenanceCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // Remove, Restore and Destroy from the dialog's buttons through the
    // server: each asks its comment once and marks its row (a leaf, as the
    // server removes only those); a branch with a live child is refused
    // before any question and stays; its child is destroyed and leaves the
    // list.
    void removeRestoreDestroy() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/src/main.c text 1 0 int main;"}),
                 server.error().c_str());
        QVERIFY(MakeRel(server));
        QVERIFY(MakeBranch(server, "Fix", "Rel"));
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo"));
        QAction* command = window.GetActions().actionBranchMaintenance->m_pMenuAction;
        QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 5000);
        QStringList marks;
        tmoxqtest::Driver driver({AfterMarks(marks, "Fix Rel", OnBranch("Fix", &Dialog::m_buttonRemove)),
                                  Comment("not now"),
                                  AfterMarks(marks, "Fix:removed Rel", OnBranch("Fix", &Dialog::m_buttonRestore)),
                                  Comment("back"),
                                  AfterMarks(marks, "Fix Rel", OnBranch("Rel", &Dialog::m_buttonDestroy)),
                                  Answer("OK"),
                                  AfterMarks(marks, "Fix Rel", OnBranch("Fix", &Dialog::m_buttonDestroy)),
                                  Answer("&Yes"), Comment("done"), AfterMarks(marks, "Fix:hidden Rel", Close())});
        const QStringList shown = driver.Run([&] { command->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(marks.join('|') + " / " + shown.join('|')));
        QCOMPARE(marks, QStringList({"Fix Rel", "Fix:removed Rel", "Fix Rel", "Fix Rel", "Fix:hidden Rel"}));
        QCOMPARE(shown, QStringList({"This branch cannot be destroyed because it has a descedant which is not yet "
                                     "destroyed.",
                                     kDestroyQuestion}));
    }

    // Two leaves destroyed together leave the list and the selection: Remove
    // and Destroy are off over the rows left hidden, and a second Destroy
    // sends nothing (were it asked, it would be answered as the first).
    void destroyedBranchesLeaveTheSelection() {
        tmoxtest::TempDir dir;
        const std::string record = dir.file("requests");
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/src/main.c text 1 0 int main;", "--fault",
                                                   "record=" + record}),
                 server.error().c_str());
        QVERIFY(MakeBranch(server, "Rel", ""));
        QVERIFY(MakeBranch(server, "Fix", ""));
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo"));
        QAction* command = window.GetActions().actionBranchMaintenance->m_pMenuAction;
        QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 5000);
        const auto destroySent = [&] {
            return mainwintest::RecordedRequests(QString::fromStdString(record), CMOXRequestRemoveBranch::kType);
        };
        QStringList marks;
        int selectedAfter = -1, sentAfter = -1;
        bool destroyAfter = true, removeAfter = true;
        tmoxqtest::Driver driver(
            {AfterMarks(marks, "Fix Rel",
                        On<Dialog>([](Dialog& d) {
                            d.m_treewidgetBranches->clearSelection();
                            for (CMOXBranchMaintenanceTreeViewItem* row : d.m_treewidgetBranches->AllItems())
                                if (row->text() == "Rel" || row->text() == "Fix") row->setSelected(true);
                            d.m_buttonDestroy->click();
                        })),
             Answer("&Yes"), Comment("gone"),
             AfterMarks(marks, "Fix:hidden Rel:hidden", On<Dialog>([&](Dialog& d) {
                            LArray items(sizeof(void*));
                            selectedAfter = static_cast<int>(d.m_treewidgetBranches->GetSelectedItems(items));
                            destroyAfter = d.m_buttonDestroy->isEnabled();
                            removeAfter = d.m_buttonRemove->isEnabled();
                            sentAfter = destroySent();
                            d.m_buttonDestroy->click();
                            d.m_buttonClose->click();
                        }))});
        driver.Otherwise([](QWidget* modal) { return Answer("&Yes")(modal) || Comment("again")(modal); });
        const QStringList shown = driver.Run([&] { command->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(marks.join('|') + " / " + shown.join('|')));
        QCOMPARE(marks, QStringList({"Fix Rel", "Fix:hidden Rel:hidden"}));
        QCOMPARE(selectedAfter, 0);
        QVERIFY(!destroyAfter);
        QVERIFY(!removeAfter);
        QCOMPARE(sentAfter, 2);
        QCOMPARE(destroySent(), 2);
        QCOMPARE(shown, QStringList({kDestroyQuestion}));
    }

    // A user who may not see other users' workspace branches opens the
    // dialog on the General tab with the Owner column shown: the rows left
    // are the user's own and those without an owner.
    void theOwnerColumnIsShownWithoutTheOtherUsersRight() {
        // The first opening: no layout kept from an earlier one.
        QFile::remove(QDir::homePath() + QStringLiteral("/.corvane/vrmoxdialogs.conf"));
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/src/main.c text 1 0 int main;", "--user",
                                                   "fay:fay", "--line", "group Keepers fay 35,37,48"}),
                 server.error().c_str());
        QVERIFY(MakeRel(server));
        mainwintest::SaveServer(server.port(), "fay", "fay");
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo"));
        QAction* command = window.GetActions().actionBranchMaintenance->m_pMenuAction;
        QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 5000);
        bool allPrivateOffered = true, ownerHidden = true;
        int tab = -1;
        tmoxqtest::Driver driver({On<Dialog>([&](Dialog& d) {
            allPrivateOffered = d.m_checkShowAllPrivate->isEnabled() || d.m_checkShowAllPrivate->isChecked();
            tab = d.m_tabBar->currentIndex();
            ownerHidden = d.m_treewidgetBranches->isColumnHidden(kMaintOwnerColumn);
            d.m_buttonClose->click();
        })});
        const QStringList shown = driver.Run([&] { command->trigger(); });
        QVERIFY2(driver.Done(), qPrintable(shown.join('|')));
        QVERIFY(!allPrivateOffered);
        QCOMPARE(tab, 0);
        QVERIFY(!ownerHidden);
    }
};

TMOX_QTEST_CLASS(CMOXBranchMaintenanceFailureBoxesTest)
TMOX_QTEST_CLASS(CMOXBranchMaintenanceCommandsTest)
TMOX_QTEST_CLASS(CMOXBranchTemplateFailureTest)
#include "CMOXBranchMaintenanceFailureBoxes_test.moc"
