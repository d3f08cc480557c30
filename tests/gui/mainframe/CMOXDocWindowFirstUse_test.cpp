// The main window as a new user meets it, from the commands and the mouse:
// Set Working Directory, Create Repository and Add Files open with the focus
// in the field the user fills, so that typing at once goes there (a folder
// typed into Set Working Directory is set; a name typed into Add Files
// filters the list, and the file picked there is added); a right-click on a repository
// selects and focuses it and the menu's repository commands follow it; the
// file list's first order is the one its sort arrow shows; the file details
// pane's History tab shows the history list alone; the file list opens
// with its default layout, and the other lists a user opens first
// (History, Branch Maintenance, the branch tree) show each column's title
// and values, and History's additional events box its text; the Shelves
// and Code Reviews windows fit a short window area.
#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLayout>
#include <QStatusBar>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "gui/admin/news/CMOXNewsAndInfoDlg.h"
#include "gui/branchmaint/CMOXBranchMaintenanceDlg.h"
#include "gui/branchmaint/CMOXBranchMaintenanceTreeView.h"
#include "gui/browse/CMOXBranchTreeView.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/browse/CMOXSourceFileDetailsPane.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/dialogs/CMOXDirectoryBrowser.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/framework/widgets/CVRQMultiFunctionComboBox.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXFileListModel.h"
#include "gui/mainframe/CMOXDockWidget.h"
#include "gui/mainframe/CMOXGoToLocationDlg.h"
#include "gui/mainframe/MOXMenuWindow.h"
#include "gui/operations/CMOXAddFilesDlg.h"
#include "gui/operations/CMOXCreateRepositoryDlg.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "gui/panes/shelves/CMOXShelvesPane.h"
#include "gui/panes/shelves/CMOXShelvesWindow.h"
#include "records/CMOXShelf.h"
#include "gui/operations/CMOXSetWorkingDirectoryDlg.h"
#include "records/CMOXFileListObj.h"
#include "gui/framework/widgets/MOXQMacAddressLineEdit.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/EventLoopPoll.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/NarrowColumns.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/TextsFit.h"
#include "support/qt/MainWindowTest.h"

namespace {

// "path/name" of every item the server lists below Demo (recursive),
// repositories as "path/".
QStringList ServerItems(CMOXDocWindow& window) {
    CMOXFileList* raw = nullptr;
    window.Comms()->GetFileList(CMOXFileListQuery("Demo", "Demo", true), raw);
    std::unique_ptr<CMOXFileList> list(raw);
    QStringList items;
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i)
        if (const CMOXFileListObj* entry = list->FetchMOXFileListObjAt(i))
            items << (entry->IsRepository() ? ToQString(entry->m_repositoryPath) + "/"
                                            : ToQString(entry->m_repositoryPath) + "/" + ToQString(entry->m_name));
    return items;
}

// The repository tree's row of the path (its last name), or none.
QModelIndex RepoRow(QAbstractItemView& tree, const QString& name) {
    QAbstractItemModel* model = tree.model();
    QList<QModelIndex> open{QModelIndex()};
    while (!open.isEmpty()) {
        const QModelIndex parent = open.takeFirst();
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex row = model->index(r, 0, parent);
            if (row.data().toString() == name) return row;
            open << row;
        }
    }
    return QModelIndex();
}

// A devserver seeded with the lines and the main window logged in to it as
// demo, its source view at Demo (none when either failed).
struct LoggedIn {
    tmoxtest::DevServer server;
    std::unique_ptr<CMOXDocWindow> window;
    CMOXSourceView* view = nullptr;
    explicit LoggedIn(const std::vector<std::string>& lines, const QStringList& settings = {}) {
        std::vector<std::string> args;
        for (const std::string& line : lines) args.insert(args.end(), {"--line", line});
        if (!mainwintest::StartServer(server, args)) return;
        mainwintest::SaveServer(server.port(), "demo", "demo", true, settings);
        window = std::make_unique<CMOXDocWindow>();
        view = mainwintest::LogInWithSourceViewAt(*window, "Demo");
    }
};

using tmoxqtest::NarrowColumns;

}  // namespace

class CMOXDocWindowFirstUseTest : public QObject {
    Q_OBJECT

private slots:
    // Each dialog opens with the focus where the user types first (Create
    // Repository in the first field of its tab order, two Tabs before the
    // name); what is typed there reaches the server.
    void typingAtOnceFillsTheFirstField_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("Set Working Directory") << "actionSetWorkingDir";
        QTest::newRow("Create Repository") << "actionCreateRepo";
        QTest::newRow("Add Files") << "actionAddFile";
    }
    void typingAtOnceFillsTheFirstField() {
        QFETCH(QString, command);
        tmoxtest::TempDir work, folder;
        folder.write("typed.txt", "typed\n");
        LoggedIn session({"file Demo/a.txt text 1 0 alpha"});
        QVERIFY2(session.view, session.server.error().c_str());
        CMOXDocWindow& window = *session.window;
        CMOXSourceView* view = session.view;
        QString focused, expectedField;
        bool okEnabledAfterTyping = false;
        QStringList inside;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            // The first focus the toolkit gives once the dialog is active.
            dialog->activateWindow();
            // Without any, "<none>" below tells it.
            const bool settled = QTest::qWaitFor([&] { return dialog->focusWidget() != nullptr; }, 5000);
            QWidget* focus = settled ? dialog->focusWidget() : nullptr;
            focused = focus ? focus->objectName() + "/" + QString::fromUtf8(focus->metaObject()->className())
                            : QStringLiteral("<none>");
            tmoxqtest::Driver driver({tmoxqtest::Answer("&Yes")});
            if (auto* set = qobject_cast<CMOXSetWorkingDirectoryDlg*>(dialog)) {
                expectedField = focus == set->m_editWorkingDir ? focused : QStringLiteral("m_editWorkingDir");
                QTest::keyClicks(focus, QString::fromStdString(work.path()));
                inside << driver.Run([&] { set->m_buttonOK->click(); });
            } else if (auto* create = qobject_cast<CMOXCreateRepositoryDlg*>(dialog)) {
                // The tab order's first field, the read-only branch; two Tabs
                // (past the parent) reach the new name.
                expectedField = focus == create->m_editBranch ? focused : QStringLiteral("m_editBranch");
                for (int i = 0; i < 2 && focus; ++i) {
                    QTest::keyClick(focus, Qt::Key_Tab);
                    focus = QApplication::focusWidget();
                }
                if (focus != create->m_editRepoName) expectedField = QStringLiteral("m_editRepoName after two Tabs");
                QTest::keyClicks(focus, QStringLiteral("typed"));
                inside << driver.Run([&] { create->m_buttonOK->click(); });
            } else if (auto* add = qobject_cast<CMOXAddFilesDlg*>(dialog)) {
                CMOXDirectoryBrowser* browser = add->m_paneDirectoryBrowser;
                QLineEdit* name = browser->m_editFileName;
                expectedField = focus == name ? focused : QStringLiteral("m_editFileName");
                QTest::keyClicks(focus, QStringLiteral("typed.txt"));
                QTest::keyClick(focus, Qt::Key_Return);
                // The typed name filters the folder the user then looks in;
                // the file shown alone there is picked.
                browser->SetDirectory(QString::fromStdString(folder.path()));
                const auto row = [&] {
                    QAbstractItemModel* proxy = browser->GetProxyModel();
                    const QModelIndex root = browser->m_treeviewDirContents->rootIndex();
                    return proxy->rowCount(root) == 1 ? proxy->index(0, 0, root) : QModelIndex();
                };
                QTRY_VERIFY(row().isValid() && row().data().toString() == QStringLiteral("typed.txt"));
                browser->m_treeviewDirContents->selectionModel()->select(
                    row(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                okEnabledAfterTyping = add->m_buttonOK->isEnabled();
                add->m_texteditComments->setPlainText(QStringLiteral("typed"));
                inside << driver.Run([&] { add->m_buttonOK->click(); });
            }
        });
        window.activateWindow();
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        CMOXActions& commands = window.GetActions();
        CMOXAction* dual = command == "actionSetWorkingDir" ? commands.actionSetWorkingDir
                           : command == "actionCreateRepo"  ? commands.actionCreateRepo
                                                            : commands.actionAddFile;
        QAction* action = dual->m_pMenuAction;
        QTRY_VERIFY_WITH_TIMEOUT(action->isEnabled(), 5000);
        action->trigger();
        QCOMPARE(focused, expectedField);
        QVERIFY2(!inside.join("").contains("No directory specified"), qPrintable(inside.join("|")));
        if (command == "actionSetWorkingDir") {
            // The server reports the folder with the repository's files.
            CMOXFileList* raw = nullptr;
            window.Comms()->GetFile("Demo", "Demo", "a.txt", raw, nullptr, CZQString(), false, nullptr, 0);
            std::unique_ptr<CMOXFileList> list(raw);
            const CMOXFileListObj* entry = list ? list->FetchMOXFileListObjAt(1) : nullptr;
            QVERIFY(entry && entry->GetCheckoutWorkDir());
            QCOMPARE(ToQString(*entry->GetCheckoutWorkDir()), QString::fromStdString(work.path()));
        } else if (command == "actionCreateRepo") {
            QVERIFY2(ServerItems(window).contains("Demo/typed/"), qPrintable(ServerItems(window).join("|")));
        } else {
            QVERIFY(okEnabledAfterTyping);
            QVERIFY2(ServerItems(window).contains("Demo/typed.txt"), qPrintable(ServerItems(window).join("|")));
        }
    }

    // Add Files: a name typed into the file-name box picks nothing, even
    // the name of a file of the folder shown, so OK stays grey; Return makes
    // it the list's name pattern, with the chosen file type's patterns
    // (All Files keeps both files listed), and still picks nothing; the
    // file the user then picks in the list is added, and only it.
    void aTypedFileNameIsAPattern() {
        const struct {
            const char* name;
            const char* typed;
        } rows[] = {
            {"a file there", "typed.txt"},
            {"no such file", "missing.txt"},
            {"a pattern", "*.txt"},
        };
        for (const auto& row : rows) {
            tmoxtest::TempDir folder;
            folder.write("typed.txt", "typed\n");
            folder.write("other.txt", "other\n");
            LoggedIn session({"file Demo/a.txt text 1 0 alpha"});
            QVERIFY2(session.view, session.server.error().c_str());
            CMOXDocWindow& window = *session.window;
            bool okBefore = true, okTyped = true, okReturn = true, okPicked = false;
            QStringList picked, inside, patterns;
            QString shown, type;
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* add = qobject_cast<CMOXAddFilesDlg*>(dialog);
                if (!add) return;
                CMOXDirectoryBrowser* browser = add->m_paneDirectoryBrowser;
                browser->SetDirectory(QString::fromStdString(folder.path()));
                QAbstractItemModel* proxy = browser->GetProxyModel();
                const auto root = [browser] { return browser->m_treeviewDirContents->rootIndex(); };
                const auto listed = [&] {
                    QStringList names;
                    for (int r = 0; r < proxy->rowCount(root()); ++r) names << proxy->index(r, 0, root()).data().toString();
                    return names.join(",");
                };
                QTRY_COMPARE(listed(), QStringLiteral("other.txt,typed.txt"));
                type = browser->findChild<QComboBox*>(QStringLiteral("m_comboFilesOfType"))->currentText();
                okBefore = add->m_buttonOK->isEnabled();
                QLineEdit* name = browser->m_editFileName;
                name->setFocus(Qt::OtherFocusReason);
                QTest::keyClicks(name, QString::fromLatin1(row.typed));
                okTyped = add->m_buttonOK->isEnabled();
                for (const QFileInfo& entry : browser->SelectedEntries()) picked << entry.fileName();
                QTest::keyClick(name, Qt::Key_Return);
                patterns = browser->GetDirectoryModel()->nameFilters();
                shown = listed();
                okReturn = add->m_buttonOK->isEnabled();
                for (const QFileInfo& entry : browser->SelectedEntries()) picked << entry.fileName();
                if (QByteArray(row.typed) != "typed.txt") {
                    dialog->reject();
                    return;
                }
                browser->m_treeviewDirContents->selectionModel()->select(
                    proxy->index(shown.split(',').indexOf("typed.txt"), 0, root()),
                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                okPicked = add->m_buttonOK->isEnabled();
                add->m_texteditComments->setPlainText(QStringLiteral("typed"));
                tmoxqtest::Driver driver({});
                inside << driver.Run([&] { add->m_buttonOK->click(); });
            });
            window.activateWindow();
            QVERIFY(session.view->SetFocusToRepo());
            QTRY_VERIFY_WITH_TIMEOUT(session.view->RepoTreeHasFocus(), 5000);
            QAction* action = window.GetActions().actionAddFile->m_pMenuAction;
            QTRY_VERIFY_WITH_TIMEOUT(action->isEnabled(), 5000);
            action->trigger();
            const bool adds = QByteArray(row.typed) == "typed.txt";
            QCOMPARE(type, QStringLiteral("All Files (*)"));
            QVERIFY2(!okBefore && !okTyped && !okReturn, row.name);
            QVERIFY2(picked.isEmpty(), qPrintable(QString(row.name) + ": " + picked.join("|")));
            QVERIFY2(patterns == (QStringList{QString::fromLatin1(row.typed), QStringLiteral("*")}),
                     qPrintable(QString(row.name) + ": " + patterns.join("|")));
            QVERIFY2(shown == QStringLiteral("other.txt,typed.txt"), qPrintable(QString(row.name) + ": " + shown));
            QVERIFY2(okPicked == adds, row.name);
            QVERIFY2(inside.isEmpty(), qPrintable(inside.join("|")));
            const QStringList items = ServerItems(window);
            QVERIFY2(items.contains("Demo/typed.txt") == adds, qPrintable(QString(row.name) + ": " + items.join("|")));
            QVERIFY2(!items.contains("Demo/other.txt"), qPrintable(items.join("|")));
        }
    }

    // A file the user picked in the list stays picked whatever is typed
    // into the file-name box, the name of another file of the folder
    // included, and OK stays enabled.
    void typingLeavesTheUsersPickAlone() {
        tmoxtest::TempDir folder;
        folder.write("typed.txt", "typed\n");
        folder.write("other.txt", "other\n");
        LoggedIn session({"file Demo/a.txt text 1 0 alpha"});
        QVERIFY2(session.view, session.server.error().c_str());
        CMOXDocWindow& window = *session.window;
        QStringList seen;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* add = qobject_cast<CMOXAddFilesDlg*>(dialog);
            if (!add) return;
            CMOXDirectoryBrowser* browser = add->m_paneDirectoryBrowser;
            browser->SetDirectory(QString::fromStdString(folder.path()));
            QAbstractItemModel* proxy = browser->GetProxyModel();
            QTRY_COMPARE(proxy->rowCount(browser->m_treeviewDirContents->rootIndex()), 2);
            const QModelIndex root = browser->m_treeviewDirContents->rootIndex();
            const auto state = [&] {
                QStringList names;
                for (const QFileInfo& entry : browser->SelectedEntries()) names << entry.fileName();
                return (add->m_buttonOK->isEnabled() ? QStringLiteral("OK:") : QStringLiteral("grey:")) +
                       names.join(",");
            };
            seen << state();
            for (int r = 0; r < proxy->rowCount(root); ++r)
                if (proxy->index(r, 0, root).data().toString() == QStringLiteral("other.txt"))
                    browser->m_treeviewDirContents->selectionModel()->select(
                        proxy->index(r, 0, root), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            seen << state();
            QLineEdit* name = browser->m_editFileName;
            name->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(name, QStringLiteral("typed.txt"));
            seen << state();
            for (int i = 0; i < 4; ++i) QTest::keyClick(name, Qt::Key_Backspace);  // "typed"
            seen << state();
            dialog->reject();
        });
        window.activateWindow();
        QVERIFY(session.view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(session.view->RepoTreeHasFocus(), 5000);
        QAction* action = window.GetActions().actionAddFile->m_pMenuAction;
        QTRY_VERIFY_WITH_TIMEOUT(action->isEnabled(), 5000);
        action->trigger();
        QCOMPARE(seen, (QStringList{"grey:", "OK:other.txt", "OK:other.txt", "OK:other.txt"}));
    }

    // With the file list focused, a right-click on a repository of the tree
    // selects and focuses it: the menu shows the repository commands on,
    // and the one chosen acts on that repository.
    void aRightClickSelectsTheRepositoryItIsOn() {
        LoggedIn session({"file Demo/a.txt text 1 0 alpha",
                          "file Demo/src/b.txt text 1 0 beta"});
        QVERIFY2(session.view, session.server.error().c_str());
        CMOXDocWindow& window = *session.window;
        CMOXSourceView* view = session.view;
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(view->FileContainerHasFocus(), 5000);
        QAbstractItemView* tree = view->m_pRepoTreeView;
        QModelIndex src;
        QTRY_VERIFY_WITH_TIMEOUT((src = RepoRow(*tree, "src")).isValid(), 10000);
        // The row is pressed where it shows: on a loaded machine the tree may
        // not have its rows laid out in its viewport yet.
        QTRY_VERIFY_WITH_TIMEOUT(tree->viewport()->rect().contains(tree->visualRect(src).center()), 10000);
        QStringList shown;
        QString dialogRepository;
        bool treeFocused = false;
        tmoxqtest::OnPopupMenu(view, [&](QMenu* popup) {
            if (!popup) return;
            treeFocused = view->RepoTreeHasFocus();
            for (QAction* entry : popup->actions())
                if (!entry->isSeparator() && !entry->text().isEmpty())
                    shown << entry->text() + (entry->isEnabled() ? QString() : QStringLiteral(" (off)"));
            for (QAction* entry : popup->actions())
                if (entry->text() == QStringLiteral("Set &Working Directory...") && entry->isEnabled()) {
                    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(entry).center());
                    return;
                }
            popup->close();
        });
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            if (auto* set = qobject_cast<CMOXSetWorkingDirectoryDlg*>(dialog)) dialogRepository = set->m_editRepository->text();
            dialog->reject();
        });
        // The right button pressed on the row with the file list focused,
        // then the menu request the press brings.
        const QPoint at = tree->visualRect(src).center();
        QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree->viewport(), &rightClick);
        QTest::mouseRelease(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!dialogRepository.isEmpty(), 5000);
        QVERIFY2(shown.contains("Set &Working Directory..."), qPrintable(shown.join("|")));
        QVERIFY2(shown.contains("Create &Repository..."), qPrintable(shown.join("|")));
        QCOMPARE(dialogRepository, QStringLiteral("Demo/src"));
        QVERIFY(treeFocused);
        QCOMPARE(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo/src"));
    }

    // The server lists the files in its own order; the list shows them as
    // its arrow says, by name, ascending.
    void theFirstOrderIsTheOneTheArrowShows() {
        LoggedIn session({"file Demo/zeta.txt text 1 0 z",
                          "file Demo/beta.txt text 1 0 b",
                          "file Demo/Mu.txt text 1 0 m",
                          "file Demo/alpha.txt text 1 0 a"});
        QVERIFY2(session.view, session.server.error().c_str());
        CMOXSourceView* view = session.view;
        auto* list = qobject_cast<CMOXTreeView*>(view->m_pFileListView->GetDetailsView());
        QVERIFY(list);
        QAbstractItemModel* model = list->model();
        QTRY_VERIFY_WITH_TIMEOUT(model->rowCount() == 4, 20000);
        QStringList names;
        for (int r = 0; r < model->rowCount(); ++r) names << model->index(r, 1).data().toString();
        QCOMPARE(list->header()->sortIndicatorSection(), 1);
        QCOMPARE(list->header()->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(names, (QStringList{"alpha.txt", "beta.txt", "Mu.txt", "zeta.txt"}));
    }

    // The History tab of the file details pane holds the history pane in a
    // scroll area, without its item fields and Select/Close buttons; the
    // list shows the file's versions.
    void theHistoryTabShowsThePaneInAScrollArea() {
        LoggedIn session({"file Demo/a.txt text 1 0 one",
                          "file Demo/a.txt text 2 0 two"});
        QVERIFY2(session.view, session.server.error().c_str());
        CMOXDocWindow& window = *session.window;
        CMOXSourceView* view = session.view;
        window.activateWindow();
        if (!window.GetActions().actionViewDetailsPane->isChecked()) window.GetActions().actionViewDetailsPane->trigger();
        CMOXSourceFileDetailsPane* details = view->m_pFileDetailTabs;
        QVERIFY(details);
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        details->GetTabWidget()->setCurrentIndex(1);
        CMOXFileHistoryPane* history = details->GetFileHistoryPane();
        QVERIFY(history);
        QTRY_VERIFY_WITH_TIMEOUT(history->m_treeviewDetails->model()->rowCount() >= 1, 10000);
        QVERIFY(!history->m_frameFileInfo->isVisibleTo(details));
        QVERIFY(!history->m_frameSelectClose->isVisibleTo(details));
        QVERIFY(history->m_comboFilterUser->isVisibleTo(details));
        QVERIFY(history->m_buttonDiff->isVisibleTo(details));
        QVERIFY(history->m_treeviewDetails->isVisibleTo(details));
        auto* scroll = history->parentWidget()
                           ? qobject_cast<QScrollArea*>(history->parentWidget()->parentWidget())
                           : nullptr;
        QVERIFY(scroll);
        // A short pane scrolls to what it holds.
        view->ResizeFileListViewHeight(100000);
        QTRY_VERIFY_WITH_TIMEOUT(scroll->verticalScrollBar()->maximum() > 0, 5000);
        QVERIFY(history->GetContextMenu() && !history->GetContextMenu()->actions().isEmpty());
    }

    // Opened for the first time (no saved layout), the file list has its
    // default layout (Last Check In and Checked Out By at least 100 wide and
    // as wide as their titles and values), a file's History the file history
    // layout the source view holds, the default one (each column 100 wide,
    // Comments 300) as its least, its columns showing their titles and values
    // whole in a dialog wide enough for them, and each other list shows
    // every column's title and the values of its rows: Branch Maintenance
    // (wide enough for all its columns), and the branch tree as wide as its
    // names (to a third of the view).
    void theFirstListsShowTheirTexts() {
        QFile::remove(QDir::homePath() + QStringLiteral("/.corvane/vrmoxdialogs.conf"));
        LoggedIn session({"file Demo/a.txt text 1 0 one",
                          "file Demo/a.txt text 2 0 two",
                          "checkout demo Demo Demo/a.txt exclusive /tmp/first-use-work",
                          "branch Development-With-A-Long-Name Demo",
                          "listbranch Development-With-A-Long-Name",
                          "branchattr Development-With-A-Long-Name 0x81"});
        QVERIFY2(session.view, session.server.error().c_str());
        CMOXDocWindow& window = *session.window;
        CMOXSourceView* view = session.view;
        window.activateWindow();
        // The file list.
        auto* list = qobject_cast<QTreeView*>(view->m_pFileListView->GetDetailsView());
        QVERIFY(list);
        QTRY_VERIFY_WITH_TIMEOUT(list->model()->rowCount() == 1, 20000);
        QCoreApplication::processEvents();
        // The default layout's 100 pixels the least, each of the two as wide
        // as its title and values need.
        const QAbstractItemView& values = *list;
        for (int column :
             {int(CMOXFileListModel::kColumnLastCheckIn), int(CMOXFileListModel::kColumnCheckedOutBy)}) {
            const int needed =
                std::max(list->header()->sectionSizeHint(column), values.sizeHintForColumn(column));
            QTRY_VERIFY2(list->header()->sectionSize(column) >= std::max(100, needed),
                         qPrintable(QString("column %1: %2 for %3")
                                        .arg(column)
                                        .arg(list->header()->sectionSize(column))
                                        .arg(needed)));
        }
        // The History of the file, and Branch Maintenance.
        QStringList narrow;
        bool historyShown = false, maintenanceShown = false;
        int missing = -1;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            if (auto* history = qobject_cast<CMOXHistoryDlg*>(dialog)) {
                auto* pane = qobject_cast<CMOXFileHistoryPane*>(history->GetPane());
                if (!pane) return;
                historyShown = true;
                // Its columns as the file history layout holds them, its
                // default widths the least: each column shows its title and
                // values (Timestamp's need more than 100), and the dialog
                // widens to show every column where the screen has room.
                QTreeView* events = pane->m_treeviewDetails;
                const auto fits = [&] {
                    return NarrowColumns(events, 400) + (tmoxqtest::AtTheScreensWidth(dialog)
                                                             ? QStringList()
                                                             : tmoxqtest::ColumnsPastTheEdge(events));
                };
                (void)QTest::qWaitFor([&] { return events->model()->rowCount() == 2 && fits().isEmpty(); },
                                      5000);
                narrow << fits();
                if (pane->GetColumnState().Compare(window.GetSettings().fileHistoryColumnSettings) != 0)
                    narrow << QStringLiteral("History: %1, the layout %2")
                                  .arg(ToQString(pane->GetColumnState()),
                                       ToQString(window.GetSettings().fileHistoryColumnSettings));
                if (ToQString(pane->GetColumnState()) !=
                    QStringLiteral("0,100;2,100;1,100;3,100;6,300;Sort2,1;"))
                    narrow << QStringLiteral("History filled: %1").arg(ToQString(pane->GetColumnState()));
                // The additional events box shows its text whole with every
                // kind of event chosen.
                CVRQMultiFunctionComboBox* kinds = pane->m_comboAdditionalEvents;
                for (unsigned kind : {0u, 1u, 2u}) kinds->SetSelByData(kind, true);
                (void)QTest::qWaitFor([&] { return kinds->width() >= kinds->sizeHint().width(); }, 2000);
                if (kinds->getStyleOption().currentText != QStringLiteral("Workflow, Custom Field, Label"))
                    narrow << QStringLiteral("Additional events: %1 (%2 wide)")
                                  .arg(kinds->getStyleOption().currentText)
                                  .arg(kinds->width());
            } else if (auto* maintenance = qobject_cast<CMOXBranchMaintenanceDlg*>(dialog)) {
                maintenanceShown = true;
                QTreeView* branches = maintenance->m_treewidgetBranches;
                (void)QTest::qWaitFor(
                    [&] {
                        return branches->model()->rowCount() > 0 && NarrowColumns(branches, 300).isEmpty() &&
                               VRQt_QTreeViewMissingWidth(branches) == 0;
                    },
                    5000);
                narrow << NarrowColumns(branches, 300);
                // Wide enough for its columns, unless the screen is too narrow.
                const QScreen* screen = dialog->screen();
                missing = VRQt_QTreeViewMissingWidth(branches);
                if (screen && dialog->frameGeometry().width() + missing > screen->availableGeometry().width() &&
                    dialog->frameGeometry().width() >= screen->availableGeometry().width() - 100)
                    missing = 0;
            }
            dialog->reject();
        });
        QVERIFY(mainwintest::SelectFile(*view, "a.txt"));
        CMOXActions& commands = window.GetActions();
        QTRY_VERIFY_WITH_TIMEOUT(commands.actionHistory->isEnabled(), 5000);
        commands.actionHistory->m_pMenuAction->trigger();
        QVERIFY(historyShown);
        QTRY_VERIFY_WITH_TIMEOUT(commands.actionBranchMaintenance->isEnabled(), 5000);
        commands.actionBranchMaintenance->m_pMenuAction->trigger();
        QVERIFY(maintenanceShown);
        QVERIFY2(narrow.isEmpty(), qPrintable(narrow.join("|")));
        QCOMPARE(missing, 0);
        // The branch tree, shown from its command.
        commands.actionViewBranchTree->trigger();
        QAbstractItemView* branchTree = view->m_pBranchTreeView;
        QTRY_VERIFY_WITH_TIMEOUT(branchTree->isVisible() && branchTree->model()->rowCount() > 0, 5000);
        // Never sized by the user: wider than the 150 of a first layout, for
        // the long name that came in (to a third of the view).
        auto* splitter = qobject_cast<QSplitter*>(branchTree->parentWidget());
        QVERIFY(splitter);
        QTRY_VERIFY_WITH_TIMEOUT(branchTree->model()->rowCount() > 0 && branchTree->sizeHintForColumn(0) > 150, 5000);
        QCoreApplication::processEvents();
        const QList<int> sizes = splitter->sizes();
        QVERIFY2(sizes.value(0) > 150 && sizes.value(0) * 3 <= sizes.value(0) + sizes.value(1) + 3,
                 qPrintable(QString("%1,%2").arg(sizes.value(0)).arg(sizes.value(1))));
    }

    // The source view a start opens, or that File > Go To Location selects a
    // repository in, is ready for the commands without a click, in either
    // window mode: at a first start with and without the news shown at
    // login, at the next start from the layout the first left at File >
    // Exit, and after Go To Location. Get, Check Out, History and Set
    // Working Directory are enabled, the address field names the view's
    // repository, and Get and Set Working Directory open their dialogs on
    // it.
    void aStartOrGoToLocationLeavesTheSourceViewReady_data() {
        QTest::addColumn<bool>("docked");
        QTest::addColumn<QString>("how");
        for (bool docked : {true, false}) {
            const QString mode = docked ? "docked, " : "top-level, ";
            for (const char* how : {"first start", "first start with the news", "start from the saved layout",
                                    "Go To Location"})
                QTest::newRow(qPrintable(mode + how)) << docked << QString::fromUtf8(how);
        }
    }
    void aStartOrGoToLocationLeavesTheSourceViewReady() {
        QFETCH(bool, docked);
        QFETCH(QString, how);
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 one", "--line",
                                                   "file Demo/src/b.c text 1 0 two", "--line",
                                                   "workdir demo Demo Demo " + work.path()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        if (!docked) {
            QStringList settings = mainwintest::ReadSettings();
            settings.removeAll(QStringLiteral("IsDockedUIMode:true"));
            mainwintest::WriteSettings(settings);
        }
        // The client as it starts: shown in its mode, then logged in, on a
        // desktop that activates no window by itself (no window manager):
        // the window active before it goes, and none is active.
        const auto start = [&](CMOXDocWindow& window, bool news) {
            if (window.IsDockedUIMode())
                window.show();
            else
                MOXShowTopLevelModeMainWindow(window);
            {
                QWidget before;
                before.show();
                before.activateWindow();
                if (!QTest::qWaitForWindowActive(&before)) return false;
            }
            QCoreApplication::processEvents();
            if (QApplication::activeWindow() || QGuiApplication::focusWindow()) return false;
            window.SetShowNewsOnLogin(news);
            mainwintest::ModalAnswerer login;
            return window.InitAfterShow() && window.IsLoggedIn();
        };
        // Keys typed at once go to a window the user sees, never to a
        // hidden one (the branch box's closed list).
        const auto nothingHiddenHoldsTheKeys = [] {
            QWidget* active = QApplication::activeWindow();
            QWidget* focus = QApplication::focusWidget();
            return QStringLiteral("%1%2")
                .arg(active && !active->isVisible() ? QStringLiteral("hidden active window ") +
                                                          active->metaObject()->className()
                                                    : QString())
                .arg(focus && !focus->isVisible() ? QStringLiteral(" hidden focus ") + focus->metaObject()->className()
                                                  : QString());
        };
        const auto sourceView = [](CMOXDocWindow& window) -> CMOXSourceView* {
            for (QWidget* open : window.GetWindowList())
                if (auto* view = qobject_cast<CMOXSourceView*>(open)) return view;
            return nullptr;
        };
        if (how == "start from the saved layout") {
            CMOXDocWindow first;
            QVERIFY(start(first, false));
            CMOXSourceView* view = sourceView(first);
            QVERIFY(view);
            QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo"), 20000);
            first.GetActions().actionExit->trigger();
            // The closed windows go while the main window, whose models they
            // show, is still there (as the client ends).
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(mainwintest::ReadSettings().contains(QStringLiteral("Serv-devserver-Win0-Type:SourceView")));
        }
        CMOXDocWindow window;
        QCOMPARE(window.IsDockedUIMode(), docked);
        QVERIFY(start(window, how == "first start with the news"));
        QCOMPARE(nothingHiddenHoldsTheKeys(), QString());
        CMOXSourceView* view = sourceView(window);
        QVERIFY(view);
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo"), 20000);
        if (how == "first start with the news")
            QTRY_VERIFY(window.GetNewsAndInfoDlg() && window.GetNewsAndInfoDlg()->isVisible());
        QString repository = QStringLiteral("Demo");
        CMOXActions& commands = window.GetActions();
        if (how == "Go To Location") {
            repository = QStringLiteral("Demo/src");
            mainwintest::ModalAnswerer go([&](QDialog* dialog) {
                if (auto* location = qobject_cast<CMOXGoToLocationDlg*>(dialog)) {
                    location->m_peditAddress->setText(QStringLiteral("tmox://127.0.0.1:%1//Demo//Demo/src/").arg(server.port()));
                    location->accept();
                }
            });
            QTRY_VERIFY(commands.actionGoToLocation->isEnabled());
            commands.actionGoToLocation->trigger();
            QCOMPARE(go.dialogsSeen(), 1);
            QCOMPARE(go.messages(), QStringList());
            QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentRepositoryProjectPath()), repository, 20000);
            QCOMPARE(nothingHiddenHoldsTheKeys(), QString());
        }
        const auto off = [&] {
            QStringList names;
            for (CMOXAction* command : {commands.actionGet, commands.actionCheckOut, commands.actionHistory,
                                        commands.actionSetWorkingDir})
                if (!command->m_pMenuAction->isEnabled()) names << command->m_pMenuAction->text();
            return names;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(off().isEmpty(), qPrintable(off().join("|")), 10000);
        const auto addresses = [&] {
            QStringList texts;
            for (MOXQMacAddressLineEdit* field : window.findChildren<MOXQMacAddressLineEdit*>()) texts << field->text();
            return texts;
        };
        const QString link = QStringLiteral("tmox://127.0.0.1:%1//Demo//%2/").arg(server.port()).arg(repository);
        QTRY_VERIFY2(addresses().contains(link), qPrintable(addresses().join("|") + " / " + link));
        QStringList opened, shownRepository;
        mainwintest::ModalAnswerer dialogs([&](QDialog* dialog) {
            opened << QString::fromUtf8(dialog->metaObject()->className());
            if (auto* set = qobject_cast<CMOXSetWorkingDirectoryDlg*>(dialog))
                shownRepository << set->m_editRepository->text();
            dialog->reject();
        });
        commands.actionGet->m_pMenuAction->trigger();
        commands.actionSetWorkingDir->m_pMenuAction->trigger();
        QCOMPARE(opened, (QStringList{"CMOXGetFilesDlg", "CMOXSetWorkingDirectoryDlg"}));
        QCOMPARE(shownRepository, QStringList{repository});
        QCOMPARE(dialogs.messages(), QStringList());
    }

    // A first start (no settings: the top-level mode) with the login saved:
    // the source view opened at login, Demo selected, is the window the
    // commands act on although the news window opens after it (its
    // toolbar's Get is enabled), and the menu window's status bar says what
    // the source view's says: its files and Demo's working directory, and
    // then those of whichever source view is made active.
    void aFirstStartLeavesTheSourceViewReady() {
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 one", "--line",
                                                   "file Demo/src/b.c text 1 0 two", "--line",
                                                   "workdir demo Demo Demo " + work.path()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        QStringList settings = mainwintest::ReadSettings();
        settings.removeAll(QStringLiteral("IsDockedUIMode:true"));
        mainwintest::WriteSettings(settings);
        CMOXDocWindow window;
        QVERIFY(!window.IsDockedUIMode());
        MOXShowTopLevelModeMainWindow(window);
        window.SetShowNewsOnLogin(true);
        {
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow());
        }
        QVERIFY(window.IsLoggedIn());
        CMOXSourceView* view = nullptr;
        for (QWidget* open : window.GetWindowList())
            if (auto* source = qobject_cast<CMOXSourceView*>(open)) view = source;
        QVERIFY(view);
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo"), 20000);
        QTRY_VERIFY(window.GetNewsAndInfoDlg() && window.GetNewsAndInfoDlg()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(window.GetActions().actionGet->isEnabled(), 10000);
        const auto menuWindowTexts = [&] {
            QStringList texts;
            for (QLabel* label : window.statusBar()->findChildren<QLabel*>()) texts << label->text();
            return texts;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(view->GetWorkDirLabel()->text().contains(QString::fromStdString(work.path())),
                                  qPrintable(view->GetWorkDirLabel()->text()), 10000);
        const auto agrees = [&](CMOXSourceView* with) {
            return menuWindowTexts().contains(with->GetWorkDirLabel()->text()) &&
                   menuWindowTexts().contains(with->GetSelectionLabel()->text());
        };
        QTRY_VERIFY2(agrees(view), qPrintable(menuWindowTexts().join("|") + " / " + view->GetSelectionLabel()->text() +
                                              " " + view->GetWorkDirLabel()->text()));
        // A second source view at Demo/src (no working directory there):
        // the menu window's status bar follows the view made active.
        window.GetActions().actionViewSourceTree->trigger();
        CMOXSourceView* second = nullptr;
        for (QWidget* open : window.GetWindowList())
            if (open != view && qobject_cast<CMOXSourceView*>(open)) second = static_cast<CMOXSourceView*>(open);
        QVERIFY(second);
        second->SetDefaultRepositorySelection(CZQString("Demo/src"), true);
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(second->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo/src"),
                                  20000);
        QTRY_VERIFY(second->GetWorkDirLabel()->text() != view->GetWorkDirLabel()->text());
        for (CMOXSourceView* active : {view, second, view}) {
            active->activateWindow();
            QTRY_VERIFY(active->isActiveWindow());
            QTRY_VERIFY2(agrees(active), qPrintable(menuWindowTexts().join("|") + " / " +
                                                    active->GetWorkDirLabel()->text()));
        }
    }

    // A docked start with the login saved: the news window shown at login
    // opens in the window area after the source view opened at login, and
    // the source view stays the active window, the one the commands and
    // the status bar follow.
    void aDockedStartLeavesTheSourceViewActiveUnderTheNews() {
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 one", "--line",
                                                   "workdir demo Demo Demo " + work.path()}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(window.IsDockedUIMode());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.SetShowNewsOnLogin(true);
        {
            mainwintest::ModalAnswerer login;
            QVERIFY(window.InitAfterShow());
        }
        QVERIFY(window.IsLoggedIn());
        CMOXSourceView* view = nullptr;
        for (QWidget* open : window.GetWindowList())
            if (auto* source = qobject_cast<CMOXSourceView*>(open)) view = source;
        QVERIFY(view);
        QTRY_VERIFY(window.GetNewsAndInfoDlg() && window.GetNewsAndInfoDlg()->isVisible());
        auto* news = qobject_cast<QMdiSubWindow*>(window.GetNewsAndInfoDlg()->parentWidget());
        QVERIFY(news);
        QVERIFY(window.GetMDIArea()->subWindowList().contains(news));
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo"), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(view->GetWorkDirLabel()->text().contains(QString::fromStdString(work.path())),
                                  qPrintable(view->GetWorkDirLabel()->text()), 10000);
        const auto statusTexts = [&] {
            QStringList texts;
            for (QLabel* label : window.statusBar()->findChildren<QLabel*>()) texts << label->text();
            return texts;
        };
        QTRY_VERIFY2(statusTexts().contains(view->GetWorkDirLabel()->text()),
                     qPrintable(statusTexts().join("|") + " / " + view->GetWorkDirLabel()->text()));
        QCOMPARE(window.GetMDIArea()->activeSubWindow(), qobject_cast<QMdiSubWindow*>(view->GetGeometryWidget()));
        QCOMPARE(window.GetActiveView(), static_cast<CVRMDIWindow*>(view));
        QCOMPARE(window.GetActiveSourceView(), static_cast<CVRMDIWindow*>(view));
        QTRY_VERIFY_WITH_TIMEOUT(window.GetActions().actionGet->isEnabled(), 10000);
    }

    // A layout saved without a divider dragged keeps its list fitted when
    // it comes back: the Shelves window closed while it had no shelf, then
    // opened on a shelf of long values shows each column's values (its
    // layout held the titles' widths and ended the fitting). The file
    // history's layout is a plain one: a source view closed (its file
    // details' history list never filled), then History opened on a file
    // takes the widths that view saved.
    void aLayoutTheUserDidNotMakeKeepsTheListsFitted() {
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_ShelfListWindow, &CMOXDocWindow::MakeShelvesWindow);
        QFile::remove(QDir::homePath() + QStringLiteral("/.corvane/vrmoxdialogs.conf"));
        // The history's second version by a user of a long name.
        tmoxtest::TempDir events;
        const std::string history =
            events.write("history", "author Demo/a.txt 2 release.engineering.team.member Shipped\n");
        ::setenv("TMOX_DEVSERVER_HISTORY", history.c_str(), 1);
        LoggedIn session({"file Demo/a.txt text 1 0 one", "file Demo/a.txt text 2 0 two"});
        ::unsetenv("TMOX_DEVSERVER_HISTORY");
        QVERIFY2(session.view, session.server.error().c_str());
        CMOXDocWindow& window = *session.window;
        window.activateWindow();
        CMOXActions& commands = window.GetActions();
        const auto shelvesList = [&]() -> CMOXTreeView* {
            auto* shelves = qobject_cast<CMOXShelvesWindow*>(window.GetShelvesWindow());
            return shelves && shelves->GetPane() ? shelves->GetPane()->m_treeviewShelves : nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(commands.actionViewShelves->m_pMenuAction->isEnabled(), 5000);
        commands.actionViewShelves->m_pMenuAction->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(shelvesList(), 10000);
        window.GetShelvesWindow()->close();
        QTRY_VERIFY(!window.GetShelvesWindow());
        CMOXShelf shelf;
        shelf.m_name = "Shelved work for the release candidate of the client";
        shelf.m_description = "Everything the review of the candidate asked for, parked here";
        CZQString error;
        QCOMPARE(int(window.Comms()->AddEditShelf("Demo", &shelf, error)), 0);
        commands.actionViewShelves->m_pMenuAction->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(shelvesList(), 10000);
        CMOXTreeView* list = shelvesList();
        QTRY_VERIFY2_WITH_TIMEOUT(list->model()->rowCount() > 0 && NarrowColumns(list, 400).isEmpty(),
                                  qPrintable(NarrowColumns(list, 400).join("|")), 10000);

        // A second source view, closed.
        QWidget* first = session.view;
        commands.actionViewSourceTree->trigger();
        CMOXSourceView* second = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QWidget* open : window.GetWindowList())
                    if (open != first && qobject_cast<CMOXSourceView*>(open))
                        second = static_cast<CMOXSourceView*>(open);
                return second != nullptr;
            }(),
            10000);
        second->close();
        QTRY_VERIFY(!window.GetWindowList().contains(second));
        const QString saved = ToQString(window.GetSettings().fileHistoryColumnSettings);
        QVERIFY(!saved.isEmpty());
        QVERIFY2(!saved.startsWith(QStringLiteral("9999")), qPrintable(saved));
        QString shown;
        bool historyShown = false;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* history = qobject_cast<CMOXHistoryDlg*>(dialog);
            auto* pane = history ? qobject_cast<CMOXFileHistoryPane*>(history->GetPane()) : nullptr;
            if (!pane) return;
            historyShown = true;
            QTreeView* events = pane->m_treeviewDetails;
            (void)QTest::qWaitFor([&] { return events->model()->rowCount() == 2; }, 5000);
            shown = ToQString(pane->GetColumnState());
        });
        QVERIFY(mainwintest::SelectFile(*session.view, "a.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(commands.actionHistory->isEnabled(), 5000);
        commands.actionHistory->m_pMenuAction->trigger();
        QVERIFY(historyShown);
        QCOMPARE(shown, saved);
    }

    // Opened from its command into a window area shorter than the window's
    // least height (the area above the Information pane of a main window
    // at 960x560), the window lies within the area, its list keeps rows
    // to show and scrolls, every button can be scrolled to, and neither
    // the Information pane nor the main window changes size; made shorter
    // still, the area keeps the windows it fitted inside.
    void theWindowsFitTheArea_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("Shelves") << "actionViewShelves";
        QTest::newRow("Code Reviews") << "actionViewCodeReviews";
    }
    void theWindowsFitTheArea() {
        QFETCH(QString, command);
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_ShelfListWindow, &CMOXDocWindow::MakeShelvesWindow);
        QFile::remove(QDir::homePath() + QStringLiteral("/.corvane/vrmoxdialogs.conf"));
        // The Information pane as left at its least height.
        LoggedIn session({"codereview Demo 2 Demo review"}, {QStringLiteral("InformationWindowGeometry:0,0,400,150,8")});
        QVERIFY2(session.view, session.server.error().c_str());
        CMOXDocWindow& window = *session.window;
        window.showNormal();
        window.resize(960, 560);
        QMdiArea* area = window.GetMDIArea();
        QVERIFY(area && window.GetInformationWindow());
        QTRY_VERIFY(area->viewport()->height() < 400);
        const QSize windowSize = window.size();
        const QSize information = window.GetInformationWindow()->size();
        const auto areaRoom = [area] { return QRect(QPoint(0, 0), area->maximumViewportSize()); };
        const QRect room = areaRoom();
        CMOXActions& commands = window.GetActions();
        CMOXAction* dual = command == "actionViewShelves" ? commands.actionViewShelves : commands.actionViewCodeReviews;
        QTRY_VERIFY_WITH_TIMEOUT(dual->m_pMenuAction->isEnabled(), 5000);
        dual->m_pMenuAction->trigger();
        QMdiSubWindow* sub = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((sub = area->activeSubWindow()) && qobject_cast<CVRMDIWindow*>(sub->widget()) &&
                                     sub->widget() != session.view,
                                 10000);
        QTRY_VERIFY2(area->viewport()->rect().contains(sub->geometry()),
                     qPrintable(QStringLiteral("%1x%2+%3+%4 outside %5x%6")
                                    .arg(sub->width()).arg(sub->height()).arg(sub->x()).arg(sub->y())
                                    .arg(area->viewport()->width()).arg(area->viewport()->height())));
        auto* document = qobject_cast<CVRMDIWindow*>(sub->widget());
        QWidget* pane = document->findChild<CMOXTreeView*>() ? document->findChild<CMOXTreeView*>()->parentWidget()
                                                               : nullptr;
        QVERIFY(pane && pane->minimumSizeHint().height() > room.height());  // the case this is about
        auto* list = pane->findChild<CMOXTreeView*>();
        const int row = std::max(list->sizeHintForRow(0), list->fontMetrics().height());
        QVERIFY2(list->viewport()->height() >= 3 * row, qPrintable(QString::number(list->viewport()->height())));
        QVERIFY(list->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
        // Every button of the pane shows inside the window, scrolled to
        // where the window scrolls.
        for (QPushButton* button : pane->findChildren<QPushButton*>()) {
            if (!button->isVisibleTo(pane)) continue;
            for (QWidget* up = button->parentWidget(); up; up = up->parentWidget())
                if (auto* scroller = qobject_cast<QScrollArea*>(up)) scroller->ensureWidgetVisible(button);
            QCoreApplication::processEvents();
            const QRect at(button->mapTo(sub, QPoint(0, 0)), button->size());
            QVERIFY2(sub->contentsRect().contains(at),
                     qPrintable(button->text() + QStringLiteral(" at %1..%2 of %3").arg(at.top()).arg(at.bottom())
                                                    .arg(sub->contentsRect().bottom())));
        }
        QCOMPARE(window.size(), windowSize);
        QCOMPARE(window.GetInformationWindow()->size(), information);
        // The main window made shorter: the windows fitted to the area
        // follow it (the source view opened at login among them).
        window.resize(960, 500);
        QTRY_VERIFY(areaRoom().height() < room.height());
        for (QMdiSubWindow* each : area->subWindowList())
            QTRY_VERIFY2(area->viewport()->rect().contains(each->geometry()),
                         qPrintable(each->windowTitle() + QStringLiteral(" %1 high at %2 in %3")
                                                              .arg(each->height()).arg(each->y())
                                                              .arg(area->viewport()->height())));
        // The review's row shows its values (its status whole).
        if (command == "actionViewCodeReviews")
            QTRY_VERIFY2_WITH_TIMEOUT(list->model()->rowCount() > 0 && NarrowColumns(list, 400).isEmpty(),
                                      qPrintable(NarrowColumns(list, 400).join("|")), 10000);
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowFirstUseTest)
#include "CMOXDocWindowFirstUse_test.moc"
