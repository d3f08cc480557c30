// Branches made with tmox mkbranch as the source view meets them, through the
// devserver: the user's own workspace branches (made before the logon, and
// made while logged in and brought in by Refresh) are in the branch tree and
// its combo box beside a baseline, each selected with a click and its files
// listed; another user's workspace branch is not offered.
#include <QAction>
#include <QComboBox>
#include <QTreeView>
#include <QtTest>
#include <string>
#include <vector>

#include "gui/browse/CMOXBranchTreeView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXBranchComboBox.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/qt/MainWindowTest.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/TreeTexts.h"

namespace {

// The names of the file list's rows, sorted.
QStringList FileNames(CMOXSourceView& view) {
    QStringList names;
    QTreeView* details = view.m_pFileListView->GetDetailsView();
    const QAbstractItemModel* model = details->model();
    const QModelIndex root = details->rootIndex();
    for (int row = 0; model && row < model->rowCount(root); ++row)
        names << model->index(row, 1, root).data().toString();
    names.sort();
    return names;
}

// Clicks the row of the tree whose text is this, where it shows, as the user
// does; false when the tree has no such row.
bool ClickRow(QTreeView* tree, const QString& text) {
    const QModelIndexList found = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, text, 1,
                                                       Qt::MatchRecursive | Qt::MatchExactly);
    if (found.isEmpty()) return false;
    const QPersistentModelIndex row = found.first();
    tree->scrollTo(row);
    if (!QTest::qWaitFor(
            [&] {
                return row.isValid() && tree->viewport()->rect().contains(tree->visualRect(row).center());
            },
            10000))
        return false;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(row).center());
    return true;
}

}  // namespace

class CMOXDocWindowWorkspaceBranchesTest : public QObject {
    Q_OBJECT

private slots:
    void madeWithTmoxAndSelectedInTheSourceView() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServerForDemo(
                     server, {"--user", "eve:pw", "--line", "file Demo/src/main.c text 1 0 int main;",
                              "--line", "file Demo/src/util.c text 1 0 int util;"}),
                 server.error().c_str());
        const std::string at = "-z127.0.0.1:" + std::to_string(server.port());
        const auto mkbranch = [&](const char* name, const char* user, std::vector<std::string> more) {
            std::vector<std::string> args{"mkbranch", name, "Demo", "-c-", user, at};
            args.insert(args.end(), more.begin(), more.end());
            const tmoxtest::ProgramResult made = tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args);
            return made.exitCode == 0 ? std::string() : name + (": " + made.out + made.err);
        };
        // mkbranch makes a workspace branch unless told otherwise.
        for (const std::string& failed :
             {mkbranch("Work", "-ydemo:demo", {}), mkbranch("Base", "-ydemo:demo", {"-sbaseline"}),
              mkbranch("Theirs", "-yeve:pw", {})})
            QVERIFY2(failed.empty(), failed.c_str());

        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        window.activateWindow();
        view->ShowBranchTree();
        QTRY_VERIFY(view->IsBranchTreeShown());
        CMOXBranchTreeView* branches = view->m_pBranchTreeView;
        QTRY_COMPARE_WITH_TIMEOUT(tmoxqtest::TreeTexts(*branches->model()),
                                  (QStringList{"Demo (mainline)", "Base", "Work"}), 20000);
        QCOMPARE(tmoxqtest::TreeTexts(*view->m_comboBranches->GetTree()->model()),
                 (QStringList{"Demo (mainline)", "Base", "Work"}));

        // One made while the window is logged in comes with Refresh.
        QVERIFY2(mkbranch("Later", "-ydemo:demo", {}).empty(), "Later");
        window.GetActions().actionHardRefresh->m_pMenuAction->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(tmoxqtest::TreeTexts(*branches->model()),
                                  (QStringList{"Demo (mainline)", "Base", "Later", "Work"}), 20000);

        // Each picked with a click, in the tree or in the combo box's
        // drop-down; the other picker follows.
        const QStringList files{"main.c", "util.c"};
        const struct {
            const char* row;
            bool inCombo;
        } picks[] = {
            {"Base", false}, {"Work", false}, {"Demo (mainline)", false}, {"Later", true}, {"Work", true}};
        CMOXBranchComboBox* combo = view->m_comboBranches;
        for (const auto& pick : picks) {
            if (pick.inCombo) {
                combo->showPopup();
                QTRY_VERIFY(combo->IsPopupShown());
                QVERIFY2(ClickRow(combo->GetTree(), pick.row), pick.row);
                QTRY_VERIFY(!combo->IsPopupShown());
            } else {
                QVERIFY2(ClickRow(branches, pick.row), pick.row);
            }
            const QString name = QString::fromUtf8(pick.row).section(' ', 0, 0);
            QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentBranchName()), name, 20000);
            QTRY_VERIFY2_WITH_TIMEOUT(ClickRow(view->m_pRepoTreeView, "src"), pick.row, 20000);
            QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentRepositoryProjectPath()),
                                      QStringLiteral("Demo/src"), 20000);
            QTRY_COMPARE_WITH_TIMEOUT(FileNames(*view), files, 20000);
            QTRY_COMPARE(combo->currentText(), QString::fromUtf8(pick.row));
            const QModelIndexList selected = branches->selectionModel()->selectedIndexes();
            QCOMPARE(selected.value(0).data().toString(), QString::fromUtf8(pick.row));
        }
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowWorkspaceBranchesTest)
#include "CMOXDocWindowWorkspaceBranches_test.moc"
