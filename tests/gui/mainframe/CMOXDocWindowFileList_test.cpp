// The source view's file list as the user meets it, through the devserver:
// each file's local state against the working directory (the states tmox ls
// gives for the same folder), the commands those states enable, and the
// rows after Refresh, Set Working Directory and a trip through another
// mainline.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QKeySequence>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QTreeView>
#include <QSplitter>
#include <QtTest>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <memory>
#include <string>

#include "gui/browse/CMOXBranchTreeView.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXFileListModel.h"
#include "gui/operations/CMOXSetWorkingDirectoryDlg.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

QTreeView* Details(CMOXSourceView& view) { return view.m_pFileListView->GetDetailsView(); }

// Each row the list lays out as "name status", with " checked out by USER,
// mine" for a file the logged-in user has checked out.
QStringList Rows(CMOXSourceView& view) {
    QStringList rows;
    const QAbstractItemModel* model = Details(view)->model();
    const QModelIndex root = Details(view)->rootIndex();
    for (int row = 0; model && row < model->rowCount(root); ++row) {
        if (Details(view)->visualRect(model->index(row, 1, root)).isEmpty()) continue;
        QString text = model->index(row, 1, root).data().toString() + " " + model->index(row, 3, root).data().toString();
        const QString by = model->index(row, 7, root).data().toString();
        const auto* record = static_cast<const CMOXFileListObj*>(
            model->index(row, 0, root).data(CMOXFileListModel::kRoleRecord).value<void*>());
        if (!by.isEmpty()) text += " checked out by " + by;
        if (record && (record->m_flags & CMOXFileListObj::kFlagCheckedOutByMe)) text += ", mine";
        rows << text;
    }
    rows.sort();
    return rows;
}

// Clicks the row of the tree whose text begins so (column 0), as the user does.
bool ClickRow(QTreeView* tree, const QString& text) {
    const QModelIndexList found = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, text, 1,
                                                       Qt::MatchRecursive | Qt::MatchStartsWith);
    if (found.isEmpty()) return false;
    const QPersistentModelIndex row = found.first();
    tree->scrollTo(row);
    // Clicked where it shows: on a loaded machine the tree may not have its
    // rows laid out in its viewport yet.
    if (!QTest::qWaitFor(
            [&] { return row.isValid() && tree->viewport()->rect().contains(tree->visualRect(row).center()); }, 10000))
        return false;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(row).center());
    return true;
}

// Selects the file list's row of that name alone.
bool SelectFile(CMOXSourceView& view, const QString& name) {
    QAbstractItemModel* model = Details(view)->model();
    const QModelIndex root = Details(view)->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row) {
        if (model->index(row, 1, root).data().toString() != name) continue;
        Details(view)->setCurrentIndex(model->index(row, 0, root));
        return true;
    }
    return false;
}

// The status words tmox ls prints for the files of a listing.
QStringList LsStates(const std::string& out) {
    QStringList states;
    for (const QString& line : QString::fromStdString(out).split('\n')) {
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        if (line.startsWith(' ') && !line.startsWith("  ") && words.size() >= 2) states << words[0] + " " + words[1];
    }
    states.sort();
    return states;
}

}  // namespace

class CMOXDocWindowFileListTest : public QObject {
    Q_OBJECT

private slots:
    // A working directory that holds a current, a modified and a missing
    // file and one checked out by the user: the list shows the states tmox
    // ls gives, the status bar the folder, Check In is enabled for the
    // user's check-out only, and Working Directory Differences for the
    // repository with a working directory; a repository without one (the
    // mainline's folder is its own alone) lists its files as unknown.
    void localStatesAndTheCommandsTheyEnable() {
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(
                     server, {"--line", "file Demo/a.txt text 1 0 a", "--line", "file Demo/b.txt text 1 0 b", "--line",
                              "file Demo/c.txt text 1 0 c", "--line", "file Demo/d.txt text 1 0 d", "--line",
                              "file Demo/src/s.txt text 1 0 s", "--line", "workdirtop demo Demo Demo " + work.path()}),
                 server.error().c_str());
        const std::vector<std::string> login{"-z127.0.0.1:" + std::to_string(server.port()), "-ydemo:demo"};
        auto tmox = [&](std::vector<std::string> args) {
            args.insert(args.end(), login.begin(), login.end());
            return tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), args, "\n");
        };
        QCOMPARE(tmox({"get", "/", "-pDemo", "-bDemo"}).exitCode, 0);
        QCOMPARE(tmox({"checkout", "d.txt", "-pDemo", "-bDemo"}).exitCode, 0);
        const std::string edited = work.path() + "/b.txt";
        QVERIFY(chmod(edited.c_str(), 0644) == 0);
        QFile file(QString::fromStdString(edited));
        QVERIFY(file.open(QIODevice::Append));
        file.write("changed\n");
        file.close();
        const utimbuf later{std::time(nullptr) + 100, std::time(nullptr) + 100};
        QVERIFY(utime(edited.c_str(), &later) == 0);
        QVERIFY(QFile::remove(QString::fromStdString(work.path() + "/c.txt")));
        const tmoxtest::ProgramResult ls = tmox({"ls", "-pDemo", "-bDemo"});
        QCOMPARE(ls.exitCode, 0);
        QCOMPARE(LsStates(ls.out), (QStringList{"a.txt current", "b.txt modified", "c.txt missing", "d.txt current"}));

        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        QTRY_COMPARE_WITH_TIMEOUT(Rows(*view),
                                  (QStringList{"a.txt current", "b.txt modified", "c.txt missing",
                                               "d.txt current checked out by demo, mine"}),
                                  20000);
        QCOMPARE(view->GetWorkDirLabel()->text(), " Working Directory: " + QString::fromStdString(work.path()));

        window.activateWindow();
        QVERIFY(view->SetFocusToFiles());
        QTRY_VERIFY_WITH_TIMEOUT(view->FileContainerHasFocus(), 5000);
        QAction* checkIn = window.GetActions().actionCheckIn->m_pMenuAction;
        const struct {
            const char* name;
            bool checkIn;
        } files[] = {{"a.txt", false}, {"b.txt", false}, {"c.txt", false}, {"d.txt", true}};
        for (const auto& row : files) {
            QVERIFY(SelectFile(*view, row.name));
            QTRY_COMPARE(view->GetNumberSelectedFiles(), 1);
            // The rules' answer; shown enabled once the command's handler is built.
            QVERIFY2(window.GetActions().IsGranted(checkIn) == row.checkIn, row.name);
            QVERIFY2(checkIn->isEnabled() == (row.checkIn && window.GetActions().IsBuilt(checkIn)), row.name);
        }

        QAction* differences = window.GetActions().actionWorkingDirDifferences->m_pMenuAction;
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        QTRY_VERIFY(differences->isEnabled());
        QVERIFY(ClickRow(view->m_pRepoTreeView, "src"));
        QTRY_COMPARE_WITH_TIMEOUT(Rows(*view), QStringList{"s.txt unknown"}, 20000);
        QCOMPARE(view->GetWorkDirLabel()->text(), QStringLiteral(" Working Directory: <none>"));
        QTRY_VERIFY(!differences->isEnabled());
    }

    // A 1280-pixel main window's source view, as it first opens: the
    // repository tree takes what its names need (the least its default
    // width) and the file list the rest, whose columns then show their
    // texts whole, with no scroll bar; a wider window widens both panes.
    void aWideWindowsFileListShowsItsColumnsWhole() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 alpha"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        window.resize(1280, 800);
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        QTRY_VERIFY(!Rows(*view).isEmpty());
        QTreeView* list = Details(*view);
        const QAbstractItemView& values = *list;
        QHeaderView* header = list->header();
        const auto cut = [&] {
            QStringList out;
            for (int column = 0; column < header->count(); ++column)
                if (!header->isSectionHidden(column) &&
                    header->sectionSize(column) <
                        std::max(header->sectionSizeHint(column), values.sizeHintForColumn(column)))
                    out << header->model()->headerData(column, Qt::Horizontal).toString() + ":" +
                               QString::number(header->sectionSize(column));
            return out;
        };
        const auto widths = [&] {
            return QStringLiteral("tree %1, list %2")
                .arg(view->m_pRepoTreeView->width())
                .arg(view->m_pFileListView->width());
        };
        // The split comes once the view has its room and the tree its names.
        QTRY_VERIFY2(cut().isEmpty() && !list->horizontalScrollBar()->isVisible() &&
                         view->m_pRepoTreeView->width() < view->m_pFileListView->width() / 2,
                     qPrintable(cut().join(", ") + "; " + widths()));
        const int tree = view->m_pRepoTreeView->width(), files = view->m_pFileListView->width();
        window.resize(1600, 800);
        QTRY_VERIFY2(view->m_pRepoTreeView->width() > tree && view->m_pFileListView->width() > files,
                     qPrintable(widths()));
    }

    // Refresh (F5) fetches the shown list again and keeps it; after Set
    // Working Directory with its get the list shows the files current; a
    // trip to another mainline shows its files and back the first ones.
    void theListAfterRefreshWorkingDirectoryAndAnotherMainline() {
        tmoxtest::TempDir work, record;
        tmoxtest::DevServer server;
        const std::string requests = record.path() + "/requests";
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 a", "--line",
                                                   "file Demo/b.txt text 1 0 b", "--line", "mainline Release", "--line",
                                                   "file Release/src/Tools/t.txt text 1 0 t", "--fault", "record=" + requests}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        const QStringList unknown{"a.txt unknown", "b.txt unknown"};
        QTRY_COMPARE_WITH_TIMEOUT(Rows(*view), unknown, 20000);

        QAction* refresh = window.GetActions().actionHardRefresh->m_pMenuAction;
        QCOMPARE(refresh->shortcut(), QKeySequence(Qt::Key_F5));
        const QString recorded = QString::fromStdString(requests);
        const int listsBefore = mainwintest::RecordedRequests(recorded, 1557);
        window.activateWindow();
        QTRY_VERIFY(window.isActiveWindow());
        QTest::keyClick(&window, Qt::Key_F5);
        QTRY_VERIFY(mainwintest::RecordedRequests(recorded, 1557) > listsBefore);
        QTRY_VERIFY(window.IsRefreshAllowed());
        QCOMPARE(Rows(*view), unknown);

        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* set = qobject_cast<CMOXSetWorkingDirectoryDlg*>(dialog);
            if (!set) return;
            set->m_editWorkingDir->setText(QString::fromStdString(work.path()));
            if (!set->m_checkGetFiles->isChecked()) set->m_checkGetFiles->click();
            set->m_buttonOK->click();
        });
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        window.GetActions().actionSetWorkingDir->m_pMenuAction->trigger();
        QCOMPARE(answers.dialogsSeen(), 1);
        QCOMPARE(answers.messages(), QStringList());
        QVERIFY(QFile::exists(QString::fromStdString(work.path() + "/a.txt")));
        const QStringList current{"a.txt current", "b.txt current"};
        QTRY_COMPARE_WITH_TIMEOUT(Rows(*view), current, 20000);
        QCOMPARE(view->GetWorkDirLabel()->text(), " Working Directory: " + QString::fromStdString(work.path()));

        // The branch tree, hidden in a first layout, comes with F6, typed in
        // the active window (the dialog's close activates none here).
        window.activateWindow();
        QTRY_VERIFY(window.isActiveWindow());
        if (!view->IsBranchTreeShown()) QTest::keyClick(&window, Qt::Key_F6);
        QTRY_VERIFY(view->IsBranchTreeShown());
        QVERIFY(window.GetActions().actionViewBranchTree->isChecked());
        // Its first show gives the branch names ("Demo (mainline)") their
        // width, to a third of the view.
        {
            CMOXBranchTreeView* branches = view->m_pBranchTreeView;
            const QAbstractItemView& names = *branches;
            auto* splitter = qobject_cast<QSplitter*>(branches->parentWidget());
            QVERIFY(splitter);
            const auto whole = [&] {
                const QList<int> sizes = splitter->sizes();
                return branches->viewport()->width() >= names.sizeHintForColumn(0) ||
                       sizes.value(0) * 3 >= sizes.value(0) + sizes.value(1) - 3;
            };
            QTRY_VERIFY2(
                whole(),
                qPrintable(
                    QString("%1 for %2").arg(branches->viewport()->width()).arg(names.sizeHintForColumn(0))));
        }
        QVERIFY(ClickRow(view->m_pBranchTreeView, "Release"));
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Release"),
                                  20000);
        QTRY_COMPARE_WITH_TIMEOUT(Rows(*view), QStringList{}, 20000);
        QVERIFY(ClickRow(view->m_pBranchTreeView, "Demo"));
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(Rows(*view), current, 20000);
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowFileListTest)
#include "CMOXDocWindowFileList_test.moc"
