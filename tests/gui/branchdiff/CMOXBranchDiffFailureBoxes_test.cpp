// The branch difference windows' failure boxes, each from the command the
// user starts with the development server refusing its request: the box's
// text as the user reads it (the window's prefix and the server's reason).
#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <string>

#include "gui/branchdiff/CMOXBranchDiffDlg.h"
#include "gui/branchdiff/CMOXBranchDiffResultsDlg.h"
#include "gui/branchdiff/CMOXBranchDiffTreeModel.h"
#include "gui/branchdiff/CMOXBranchDiffTreeView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/run/CGenericFilesCommentsDlg.h"
#include "protocol/CMOXRequestDeleteFileOrDirectory.h"
#include "protocol/CMOXRequestGetBranchDiff.h"
#include "records/CMOXBranchDiffResultsObj.h"
#include "support/DevServer.h"
#include "support/qt/EventLoopPoll.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::On;
using Select = CMOXBranchDiffDlg;
using Results = CMOXBranchDiffResultsDlg;

// Chooses Dev as branch 2 and shows the differences.
tmoxqtest::Step CompareWithDev() {
    // The first step of each row. The click starts the comparison, so what the next step meets
    // depends on the server's answer: the results window, or this same dialog again after a
    // refusal.
    return On<Select>([](Select& d) {
        d.SetBranchSelection("Dev");
        d.m_buttonBranchDiff->click();
    });
}

// The row of the file in tree 1, selected with the tree's focus.
bool SelectInTree1(Results& w, const QString& name) {
    // Expands the tree, searches it depth first by the name in branch 1, and selects the match.
    // Returns false when no row has that name or when the window does not take side 1 as the one
    // in use.
    w.slotBranchDiffExpandAll();
    CMOXBranchDiffTreeView* tree = w.m_pBranchDiffTreeViewBranch1;
    // A std::function rather than auto, because the lambda calls itself by name through the
    // reference capture.
    const std::function<QModelIndex(const QModelIndex&)> find = [&](const QModelIndex& parent) {
        for (int i = 0; i < tree->model()->rowCount(parent); ++i) {
            const QModelIndex at = tree->model()->index(i, 0, parent);
            const CMOXBranchDiffTreeModelItem* item = CMOXBranchDiffTreeModel::ItemOf(at);
            if (item && item->GetRow() && ToQString(item->GetRow()->m_name1) == name) return at;
            const QModelIndex below = find(at);
            if (below.isValid()) return below;
        }
        return QModelIndex();
    };
    const QModelIndex at = find(QModelIndex());
    if (!at.isValid()) return false;
    tree->setFocus();
    tree->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return w.GetFocusedSide() == 1;
}

// Closes the window once it is enabled again (after its refresh).
void CloseOnceIdle(Results& w) {
    // The callbacks run later from the event loop, after this function has returned, so they copy
    // a pointer to the window instead of referring to the local parameter.
    Results* window = &w;
    tmoxqtest::WhenFromTheEventLoop(
        window, [window] { return window->isEnabled(); }, [window](bool) { window->m_buttonClose->click(); });
}

}  // namespace

// Each row starts its own server with one fault, logs a main window in, triggers the branch
// difference command, and lets the driver work through the dialogs in the order of the row's
// steps. The driver collects the box texts as it goes, and the row passes when no step is left and
// the texts match exactly.
class CMOXBranchDiffFailureBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void refusedByTheServer() {
        struct Row {
            const char* name;
            std::string fault;
            std::deque<tmoxqtest::Step> steps;
            QStringList boxes;
        };
        const Row rows[] = {
            // The selection stays open for another try.
            {"comparison", "error-type=1683", {CompareWithDev(), On<Select>([](Select& d) { d.reject(); })},
             {"Error during branch difference operation: Fault switch: error reply for request type 1683."}},
            {"refresh", "error-type=1683:1",
             {CompareWithDev(), On<Results>([](Results& w) {
                  // The ":1" in this row's fault lets the opening comparison succeed, so that the
                  // refusal falls on this refresh and the other message prefix is seen.
                  w.RefreshResultsFromServer();
                  CloseOnceIdle(w);
              })},
             {"Error refreshing branch difference results: Fault switch: error reply for request type 1683."}},
            {"restore", "error-type=" + std::to_string(CMOXRequestUndeleteFileOrDirectory::kType),
             {CompareWithDev(), On<Results>([](Results& w) {
                  // If the row cannot be selected, the window closes so the run can end. The
                  // comments step is then left over and driver.Done() reports it.
                  if (!SelectInTree1(w, "gone.txt")) return w.reject();
                  w.m_buttonRestore->click();
              }),
              On<CGenericFilesCommentsDlg>([](CGenericFilesCommentsDlg& d) {
                  d.SetCommentsText("back again");
                  d.m_buttonOK->click();
              }),
              On<Results>([](Results& w) { CloseOnceIdle(w); })},
             {"Error attempting to restore gone.txt: Fault switch: error reply for request type 1572."}},
        };
        for (const Row& row : rows) {
            // The fault is a start argument of the server, so every row needs a new one.
            tmoxtest::DevServer server;
            // gone.txt is removed in Demo but still has a copy in Dev. That makes it a row of the
            // comparison whose side 1 can be restored.
            QVERIFY2(mainwintest::StartServer(
                         server, {"--line", "repo Demo/src", "--line", "file Demo/src/a.txt text 1 1000 one\\n",
                                  "--line", "file Demo/src/gone.txt text 1 1000 bye\\n", "--line",
                                  "remove Demo/src/gone.txt", "--line", "branch Dev Demo", "--line", "listbranch Dev",
                                  "--line", "branchfile Dev Demo/src/gone.txt kept\\n", "--fault", row.fault}),
                     server.error().c_str());
            // The saved server must be in the settings before the window below is made and logs in
            // with it.
            mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
            CMOXDocWindow window;
            QVERIFY2(mainwintest::LogInWithSourceViewAt(window, "Demo/src"), row.name);
            tmoxqtest::Driver driver(row.steps);
            const QStringList shown =
                driver.Run([&] { window.GetActions().actionBranchDiff->m_pMenuAction->trigger(); });
            // Checked before the texts, so a run that stopped half way is named as such and not as
            // a wrong message.
            QVERIFY2(driver.Done(), row.name);
            // The whole list is compared, so an extra box fails the row just as a wrong text does.
            QVERIFY2(shown == row.boxes, qPrintable(QString(row.name) + ": " + shown.join("|")));
        }
    }
};

TMOX_QTEST_CLASS(CMOXBranchDiffFailureBoxesTest)
#include "CMOXBranchDiffFailureBoxes_test.moc"
