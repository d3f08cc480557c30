// The main window's shelf commands through the devserver, from where the
// user starts: Shelve Files over the source view's selection (selected
// files, or the focused repository tree's repository), the dialog answered,
// the server's shelves after it.
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QSortFilterProxyModel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QRadioButton>
#include <QPushButton>
#include <QPointer>
#include <QtTest>
#include <ctime>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/models/CMOXSourceFileListView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/widgets/CMOXAddressToolbar.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/framework/widgets/MOXQMacAddressLineEdit.h"
#include "gui/framework/dialogs/CMOXComboBox.h"
#include "gui/framework/dialogs/CMOXDirectoryBrowser.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/operations/CMOXAddToShelfDlg.h"
#include "gui/operations/CMOXShelveFilesDlg.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/operations/CMOXUnshelveFilesDlg.h"
#include "gui/operations/MOXPaneOperationOpeners.h"
#include "gui/framework/widgets/CMOXTreeView.h"
#include "gui/panes/shelves/CMOXEditShelfDlg.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "gui/panes/shelves/CMOXShelfDetailsPane.h"
#include "gui/panes/shelves/CMOXShelfDiffDlg.h"
#include "gui/panes/shelves/CMOXShelvesPane.h"
#include "gui/panes/shelves/CMOXShelfListShared.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CVRMDIWindow.h"
#include "gui/panes/shelves/CMOXShelvesSortFilterProxyModel.h"
#include "gui/panes/shelves/CMOXShelvesWindow.h"
#include "records/CMOXViewEditSettings.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/ScriptTool.h"
#include "records/CMOXShelf.h"
#include "records/CMOXUserDetail.h"
#include "support/DevServer.h"
#include "support/RunProgram.h"
#include "support/TestSupport.h"
#include "support/qt/NarrowColumns.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using mainwintest::SelectFile;

// The names in the shelf of that name on Demo, sorted and joined by ",";
// "<none>" when there is no such shelf.
QString ShelvedNames(CMOXDocWindow& window, const char* shelfName) {
    // GetShelfList hands the list back through the raw pointer, and the unique_ptr takes it over
    // at once, so the early return below frees it too. The pointer starts as null because the call
    // may leave it unset.
    CMOXShelfList* shelves = nullptr;
    window.Comms()->GetShelfList("Demo", CZQString(), false, true, shelves);
    std::unique_ptr<CMOXShelfList> owned(shelves);
    const CMOXShelf* shelf = shelves ? shelves->FetchMOXShelfByName(shelfName) : nullptr;
    if (!shelf) return QStringLiteral("<none>");
    QStringList names;
    // These lists count from 1, so the loop runs from 1 up to and including GetCount().
    for (uint32_t i = 1; i <= shelf->m_files.GetCount(); ++i)
        names << ToQString(shelf->m_files.FetchMOXShelfFileAt(i)->m_fileName);
    // Sorting makes the result independent of the order in which the server lists the files, so
    // tests can compare against a fixed string.
    names.sort();
    return names.join(",");
}

// A shelf's sharing mode and the names of the users it is shared with.
QString SharingOf(CMOXDocWindow& window, const char* shelfName) {
    // Asks the server again on each call, as ShelvedNames does, so the answer shows what was
    // stored and not what a dialog or pane still holds.
    CMOXShelfList* shelves = nullptr;
    window.Comms()->GetShelfList("Demo", CZQString(), false, true, shelves);
    std::unique_ptr<CMOXShelfList> owned(shelves);
    const CMOXShelf* shelf = shelves ? shelves->FetchMOXShelfByName(shelfName) : nullptr;
    if (!shelf) return QStringLiteral("<none>");
    // The shelf holds user ids only; the names come from the client cache's user list. An id
    // without a match there adds nothing to the result.
    const auto users = window.ClientCache()->GetUserSummaryList(nullptr, false);
    QStringList names;
    for (uint32_t i = 1; i <= shelf->m_sharedUserIDs.GetCount(); ++i) {
        uint32_t id = 0;
        shelf->m_sharedUserIDs.FetchItemAt(i, &id);
        for (const CMOXUserDetail* user : *users)
            if (user && user->GetDBRecordID() == id) names << ToQString(user->m_userName);
    }
    // The mode number, a colon, then the names. A shelf shared with bob gives "2:bob", one shared
    // with all users gives "1:" and an unshared one gives "0:", the colon staying when there are
    // no names.
    return QString::number(shelf->m_sharingMode) + ":" + names.join(",");
}

// Appends to a got file and dates it later, so that it counts as modified.
bool Edit(const std::string& path) {
    // Owner write permission comes first, since opening a read-only file for appending would fail.
    if (chmod(path.c_str(), 0644) != 0) return false;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::Append)) return false;
    // Appends and does not replace, so repeated edits can be told apart: "alpha" becomes
    // "alphachanged\n" after one call and "alphachanged\nchanged\n" after two.
    file.write("changed\n");
    // Closing before utime matters: QFile buffers its writes, and a flush after the time was set
    // would put the modification time back to now.
    file.close();
    // Access and modification time both go 100 seconds into the future, so the file is later than
    // its last get even when both happen within the same second.
    const utimbuf later{std::time(nullptr) + 100, std::time(nullptr) + 100};
    return utime(path.c_str(), &later) == 0;
}

// The member counts of the recorded bundles whose members are of that type,
// in the order sent (a bundle's line is followed by its members' lines).
QList<int> BundleSizes(const std::string& path, int memberType) {
    // An unreadable record gives an empty list, which fails a comparison with expected sizes
    // instead of passing unnoticed.
    QFile file(QString::fromStdString(path));
    QList<int> sizes;
    if (!file.open(QIODevice::ReadOnly)) return sizes;
    // The blank after the number keeps a longer type that begins with the same digits from
    // matching.
    const QByteArray member = QByteArray::number(memberType) + " ";
    // -1 means that the scan is outside a bundle; 0 or more is the number of matching members seen
    // in the current one.
    int current = -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // A bundle line both closes the bundle before it and opens a new one. With a 1601 line, 31
        // member lines, another 1601 line and one member line, the count goes 0 to 31, 31 is
        // stored, and it goes 0 to 1 for the second.
        if (line.startsWith("1601 ")) {
            // Bundles without a member of the wanted type have a count of 0 here and are left out,
            // so the result lists matching bundles only.
            if (current > 0) sizes << current;
            current = 0;
        } else if (current >= 0 && line.startsWith(member)) {
            ++current;
        } else {
            // A line of another kind ends the run, and so does the empty piece that split gives
            // after a final newline. Matching lines that come later are not counted until the next
            // bundle line.
            if (current > 0) sizes << current;
            current = -1;
        }
    }
    // Stores the last bundle when the record ends right after a member line, with no final newline
    // to close it in the loop.
    if (current > 0) sizes << current;
    return sizes;
}

// The rows under the pane's root: shelves, each with its files after ":".
QStringList ShownRows(CMOXShelvesPane& pane) {
    // Reads through the view's own model, so the rows come in the order and with the filtering
    // that the pane shows, not as the server sent them.
    QAbstractItemModel* model = pane.m_treeviewShelves->model();
    const QModelIndex root = pane.m_treeviewShelves->rootIndex();
    QStringList rows;
    for (int r = 0; r < model->rowCount(root); ++r) {
        const QModelIndex shelf = model->index(r, 0, root);
        QStringList files;
        // Files are the child rows of a shelf. They are read from the model whether or not the
        // shelf is expanded in the view.
        for (int f = 0; f < model->rowCount(shelf); ++f) files << model->index(f, 0, shelf).data().toString();
        // A shelf with two files reads "Work:Demo/a.txt,Demo/b.txt"; an empty shelf is its bare
        // name, without a colon.
        rows << shelf.data().toString() + (files.isEmpty() ? QString() : ":" + files.join(","));
    }
    return rows;
}

// Selects the pane's row of a shelf, or of one of its files.
bool SelectRow(CMOXShelvesPane& pane, const QString& shelf, const QString& file = QString()) {
    // Returns false when the shelf or the file has no row, and then the earlier selection stays as
    // it was. Callers must check the result, or the command after it would act on the old
    // selection.
    QAbstractItemModel* model = pane.m_treeviewShelves->model();
    const QModelIndex root = pane.m_treeviewShelves->rootIndex();
    for (int r = 0; r < model->rowCount(root); ++r) {
        QModelIndex row = model->index(r, 0, root);
        if (row.data().toString() != shelf) continue;
        if (!file.isEmpty()) {
            // The shelf is opened first so that its file row is on view when it is selected.
            pane.m_treeviewShelves->expand(row);
            QModelIndex found;
            for (int f = 0; f < model->rowCount(row); ++f)
                if (model->index(f, 0, row).data().toString() == file) found = model->index(f, 0, row);
            if (!found.isValid()) return false;
            row = found;
        }
        // ClearAndSelect replaces any earlier selection, so exactly one row is selected
        // afterwards, over all its columns. The view's current index is not moved by this.
        pane.m_treeviewShelves->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
        return true;
    }
    return false;
}

// The computer the client speaks as (its host name): unshelving looks up
// this computer's mappings.
std::string ThisComputer() {
    // The zeroed buffer and the size less one keep the name terminated even if gethostname cuts it
    // short. A failure gives an empty name.
    char host[256] = {};
    return ::gethostname(host, sizeof host - 1) == 0 ? std::string(host) : std::string();
}

// The record id of a shelf on Demo as the server has it now. The largest 32-bit value stands for
// "no such shelf", so callers that build a link from the id check for it first.
uint32_t ShelfId(CMOXDocWindow& window, const char* name) {
    CMOXShelfList* shelves = nullptr;
    window.Comms()->GetShelfList("Demo", CZQString(), false, true, shelves);
    std::unique_ptr<CMOXShelfList> owned(shelves);
    const CMOXShelf* shelf = shelves ? shelves->FetchMOXShelfByName(name) : nullptr;
    return shelf ? shelf->GetDBRecordID() : 0xFFFFFFFFu;
}

}  // namespace

// Runs the real main window against a devserver that the test itself starts. What a command did is
// judged from the server's shelves and the recorded requests, not from the window's own state. Qt
// Test calls init before each test function.
class CMOXDocWindowShelvesTest : public QObject {
    Q_OBJECT

private slots:
    // The shelves panes reach the shelving dialogs through their openers.
    void init() { MOXRegisterPaneOperationDialogs(); }

    // Shelve Files on one selected file shelves it into a new shelf; on the
    // focused repository tree, the repository's 32 modified files go in two
    // bundles; Cancel shelves nothing.
    void shelveFilesFromTheSelection() {
        // The directories are declared before the server and the window, so they are destroyed
        // after them and the files stay in place as long as either is alive.
        tmoxtest::TempDir work;
        tmoxtest::TempDir records;
        const std::string record = records.file("requests");
        tmoxtest::DevServer server;
        // The user bob is there to be shared with, and the record option makes the server write
        // the requests that BundleSizes reads at the end.
        std::vector<std::string> args{"--user", "bob:bob", "--fault", "record=" + record, "--line",
                                      "workdir demo Demo Demo " + work.path()};
        QStringList all;
        // 32 files is one more than a bundle holds, the smallest number that forces a second
        // bundle. The two-digit names sort in number order, so the list in "all" already has the
        // order that ShelvedNames returns.
        for (int i = 0; i < 32; ++i) {
            const std::string name = QString::asprintf("f%02d.txt", i).toStdString();
            args.insert(args.end(), {"--line", "file Demo/" + name + " text 1 0 " + name});
            all << QString::fromStdString(name);
        }
        QVERIFY2(mainwintest::StartServer(server, args), server.error().c_str());
        const std::vector<std::string> login{"-z127.0.0.1:" + std::to_string(server.port()), "-ydemo:demo"};
        std::vector<std::string> get{"get", "/", "-pDemo", "-bDemo"};
        get.insert(get.end(), login.begin(), login.end());
        // The command line client fills the working directory, so this has to succeed before Edit
        // can change the files. The edits make each of the 32 files count as modified.
        QCOMPARE(tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), get, "\n").exitCode, 0);
        for (const QString& name : all) QVERIFY(Edit(work.file(name.toStdString())));

        // The server is saved before the window is built, so that its login has a server entry to
        // use.
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        QAction* shelve = window.GetActions().actionShelveFile->m_pMenuAction;
        // The answerer captures name and cancel by reference. One answerer therefore serves all
        // three runs of the command, and the test changes these two before each trigger.
        const char* name = "One";
        bool cancel = false;
        QStringList opened, files;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            // Noted for each dialog before its kind is looked at, so an unexpected one shows up in
            // the comparisons of "opened".
            opened << QString::fromUtf8(dialog->metaObject()->className());
            auto* shelveDialog = qobject_cast<CMOXShelveFilesDlg*>(dialog);
            if (!shelveDialog) return;
            // Read before the dialog is answered, so a cancelled run adds its entry too.
            files << shelveDialog->m_editFiles->text();
            if (cancel) {
                shelveDialog->m_buttonCancel->click();
                return;
            }
            CMOXShelfDetailsPane* details = shelveDialog->m_paneShelfDetails;
            details->m_editName->setText(QString::fromUtf8(name));
            if (QString::fromUtf8(name) == "One") {
                // Shared with bob.
                details->m_groupSharedUsers->setChecked(true);
                details->m_radioSelectedUsers->setChecked(true);
                // Sets each entry one way or the other, so an entry that was already ticked does
                // not stay ticked by accident.
                for (int i = 0; i < details->m_listwidgetAvailableUsers->count(); ++i) {
                    QListWidgetItem* entry = details->m_listwidgetAvailableUsers->item(i);
                    entry->setCheckState(entry->text() == "bob" ? Qt::Checked : Qt::Unchecked);
                }
            }
            shelveDialog->m_buttonOK->click();
        });

        // In Qt a widget has keyboard focus only while its window is active, and the command
        // depends on where the focus is.
        window.activateWindow();
        QVERIFY(SelectFile(*view, QStringLiteral("f05.txt")));
        // The action is enabled some time after the selection changes, and triggering a disabled
        // action does nothing, so the test waits first.
        QTRY_VERIFY_WITH_TIMEOUT(shelve->isEnabled(), 5000);
        // The dialog is modal and is answered from within this call, so when trigger returns the
        // shelving is over and the checks below need no waiting.
        shelve->trigger();
        // Checked before the rest so that a failure prints the text of the message box, which says
        // more than a missing shelf would.
        QVERIFY2(answers.messages().isEmpty(), qPrintable(answers.messages().join("|")));
        QCOMPARE(opened, QStringList{"CMOXShelveFilesDlg"});
        QCOMPARE(files, QStringList{"Demo/f05.txt"});
        QCOMPARE(ShelvedNames(window, "One"), QStringLiteral("f05.txt"));
        // Mode 2 comes from the selected users choice, and bob is the one ticked name.
        QCOMPARE(SharingOf(window, "One"), QStringLiteral("2:bob"));
        // The command must leave refreshing allowed when it is done; if it stayed held back, the
        // window would no longer follow the server.
        QVERIFY(window.IsRefreshAllowed());

        // Cancel: nothing is made.
        cancel = true;
        name = "Never";
        QVERIFY(SelectFile(*view, QStringLiteral("f06.txt")));
        shelve->trigger();
        // Shows that the dialog did open a second time, so that a command that did nothing at all
        // cannot pass as a cancelled one.
        QCOMPARE(opened.size(), 2);
        QCOMPARE(ShelvedNames(window, "Never"), QStringLiteral("<none>"));

        // The repository: every file, in bundles of at most 31.
        cancel = false;
        name = "All";
        QVERIFY(view->SetFocusToRepo());
        // Focus arrives through the event loop, and the command chooses between selected files and
        // the whole repository by it, so the test waits for the tree to have it.
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(shelve->isEnabled(), 5000);
        shelve->trigger();
        QCOMPARE(opened.size(), 3);
        // For a repository the dialog's field names the repository itself and does not list its
        // files.
        QCOMPARE(files.last(), QStringLiteral("Demo"));
        // f05.txt is expected here as well although "One" already has it: the same file can be in
        // more than one shelf.
        QCOMPARE(ShelvedNames(window, "All"), all.join(","));
        // 32 files split into 31 and 1. The record covers the whole run, so this also says that
        // shelving f05.txt alone added no bundle with members of this type.
        QCOMPARE(BundleSizes(record, 1789), (QList<int>{31, 1}));
        // The messages are collected over all three runs, so this covers the cancelled one and the
        // repository one too.
        QCOMPARE(answers.messages(), QStringList());
    }
};

// Tests around the Shelves window. Each starts its own server and main window and registers the
// window's maker itself, so that they do not depend on one another or on their order.
class CMOXDocWindowShelvesWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The shelves panes reach the shelving dialogs through their openers.
    void init() { MOXRegisterPaneOperationDialogs(); }

    // Shelve Files with "View Shelves window" opens the window at the new
    // shelf; from the window's commands a shelved file is viewed and
    // compared, the shelf unshelved, a file and then the shelf deleted; a
    // shelf link opens the window again at its shelf; the window's layout
    // string has its three segments.
    void theShelvesWindowAndItsCommands() {
        // The main window makes a Shelves window through the maker registered for this dialog
        // type, so the registration comes before any command or link that opens one.
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_ShelfListWindow, &CMOXDocWindow::MakeShelvesWindow);
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        // The file contents "alpha" and "beta" have no newline at the end, which is why the edited
        // text is later expected as "alphachanged\n" on one line.
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 alpha", "--line",
                                                   "file Demo/b.txt text 1 0 beta", "--line",
                                                   "workdiron " + ThisComputer() + " demo Demo Demo " + work.path()}),
                 server.error().c_str());
        const std::vector<std::string> login{"-z127.0.0.1:" + std::to_string(server.port()), "-ydemo:demo"};
        std::vector<std::string> get{"get", "/", "-pDemo", "-bDemo"};
        get.insert(get.end(), login.begin(), login.end());
        QCOMPARE(tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), get, "\n").exitCode, 0);
        QVERIFY(Edit(work.file("a.txt")));
        QVERIFY(Edit(work.file("b.txt")));

        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        QVERIFY(window.GetActions().actionViewShelves->m_pMenuAction->isEnabled());
        // A script stands in for the viewing and comparing programs and keeps the files it was
        // given: the comparison template passes two files, the viewer template below passes one.
        const tmoxqtest::ScriptTool tool;
        tmoxqtest::UseTool(window, "*.txt", true, CMOXDiffMergeSettings::kSelectedApplication,
                           tool.Template(" %1 %2"));
        {
            // Viewer and editor are both set for each of the three general file groups, so that
            // View File starts the script whichever group the shelved copy is counted in.
            CMOXViewEditSettingsList rows;
            for (const char* types : {"All other text files", "All other binary files", "All other graphic files"})
                for (bool viewer : {true, false})
                    rows.AddSetting(new CMOXViewEditSettings(types, viewer, 2, CZQString::fromUTF8(tool.Template(" %1").c_str())));
            window.GetUserOptions().SetViewEditSettings(rows);
        }
        QStringList opened;
        QString serverText;
        // One answerer serves the whole test and chooses its answer by the dialog's class. Dialogs
        // of other classes are noted in "opened" and get no answer from this function.
        mainwintest::ModalAnswerer answers(
            [&](QDialog* dialog) {
                opened << QString::fromUtf8(dialog->metaObject()->className());
                if (auto* shelve = qobject_cast<CMOXShelveFilesDlg*>(dialog)) {
                    shelve->m_paneShelfDetails->m_editName->setText("Work");
                    shelve->m_checkViewShelvesAfter->setChecked(true);
                    shelve->m_buttonOK->click();
                } else if (auto* diff = qobject_cast<CMOXShelfDiffDlg*>(dialog)) {
                    // Taken before the Differences button is pressed, while the dialog still shows
                    // its server file.
                    serverText = diff->m_editServerFile->text();
                    diff->m_buttonDifferences->click();
                } else if (auto* unshelve = qobject_cast<CMOXUnshelveFilesDlg*>(dialog)) {
                    // Both boxes are cleared so that unshelving copies the files and leaves the
                    // shelf whole; the later steps still need it with both its files.
                    unshelve->m_checkRemoveFromShelf->setChecked(false);
                    unshelve->m_checkDeleteShelf->setChecked(false);
                    unshelve->m_buttonOK->click();
                }
            },
            true);

        // Shelve both files, asking for the window.
        window.activateWindow();
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(view->RepoTreeHasFocus(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(window.GetActions().actionShelveFile->isEnabled(), 5000);
        window.GetActions().actionShelveFile->m_pMenuAction->trigger();
        QCOMPARE(opened, QStringList{"CMOXShelveFilesDlg"});
        // The cast gives null both when there is no window and when it is of another class, and
        // the check below stops the test before the pointer is used.
        auto* shelves = qobject_cast<CMOXShelvesWindow*>(window.GetShelvesWindow());
        QVERIFY(shelves);
        CMOXShelvesPane& pane = *shelves->GetPane();
        QCOMPARE(shelves->GetMainlineName(), CZQString("Demo"));
        // The pane gets its rows after the window is open, so the list is waited for and not read
        // at once.
        QTRY_COMPARE_WITH_TIMEOUT(ShownRows(pane), QStringList{"Work:Demo/a.txt,Demo/b.txt"}, 10000);
        QCOMPARE(shelves->GetSelectionName(), CZQString("Work"));

        // Edit Shelf on Work: its files' columns each show their title and
        // values whole.
        QVERIFY(SelectRow(pane, "Work"));
        QStringList cut;
        // Starts at -1 so that a dialog that never opened is not mistaken for one with an empty
        // file list.
        int fileRows = -1;
        {
            // The driver takes one step for each dialog expected. Run performs the command and
            // returns the texts of the message boxes that came up, and Done tells whether all
            // steps were used.
            tmoxqtest::Driver edit({tmoxqtest::On<CMOXEditShelfDlg>([&](CMOXEditShelfDlg& dialog) {
                CMOXTreeWidget* files = dialog.m_paneShelfDetails->m_treewidgetFileContents;
                fileRows = files->topLevelItemCount();
                cut = tmoxqtest::NarrowColumns(files, kVRQtWidestDefaultColumn);
                // Cancel leaves the shelf as it was; this step is there only to measure the
                // columns.
                dialog.m_buttonCancel->click();
            })});
            QCOMPARE(edit.Run([&] { pane.GetShelfActions()->actionShelvesEditShelf->trigger(); }), QStringList());
            QVERIFY(edit.Done());
        }
        // The row count is checked before the columns, because a tree without rows has no values
        // that could be cut off.
        QCOMPARE(fileRows, 2);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(" ")));

        // View File and Differences on one shelved file.
        QVERIFY(SelectRow(pane, "Work", "Demo/a.txt"));
        QVERIFY(pane.m_buttonViewFile->isEnabled());
        QVERIFY(pane.m_buttonDifferences->isEnabled());
        // Shelve Files is offered for a shelf, not for a file in it, so the button must be
        // disabled with this selection.
        QVERIFY(!pane.m_buttonShelveFiles->isEnabled());
        pane.m_buttonViewFile->click();
        QVERIFY(tool.Ran());
        // The shelved copy is viewed: "alpha" from the server with the line that Edit appended.
        QCOMPARE(tool.FileAt(1), std::string("alphachanged\n"));
        // Clears what the script kept from the viewing, so that the next Ran() can only be true
        // because of the comparison.
        tool.Forget();
        pane.m_buttonDifferences->click();
        QCOMPARE(opened.last(), QStringLiteral("CMOXShelfDiffDlg"));
        QCOMPARE(serverText, QStringLiteral("Demo::Demo/a.txt (Version 1)"));
        QVERIFY(tool.Ran());
        // The server's version is passed as the first file and the shelved copy as the second.
        QCOMPARE(tool.FileAt(1), std::string("alpha"));
        QCOMPARE(tool.FileAt(2), std::string("alphachanged\n"));
        QVERIFY(tmoxqtest::ToolsEnded(window));

        // Unshelve the shelf into the working directory, from the tree's menu.
        QVERIFY(QFile::remove(QString::fromStdString(work.file("a.txt"))));
        QVERIFY(QFile::remove(QString::fromStdString(work.file("b.txt"))));
        QVERIFY(SelectRow(pane, "Work"));
        QVERIFY(pane.GetShelfActions()->actionShelvesUnshelveFiles->isEnabled());
        pane.GetShelfActions()->actionShelvesUnshelveFiles->trigger();
        // The messages are given as the failure text, because a refusal would show itself as a box
        // in place of the dialog.
        QVERIFY2(opened.last() == QStringLiteral("CMOXUnshelveFilesDlg"), qPrintable(answers.messages().join("|")));
        QCOMPARE(tmoxtest::TempDir::read(work.file("b.txt")), std::string("betachanged\n"));
        // The shelf still has both files, as the two cleared boxes in the dialog asked.
        QCOMPARE(ShownRows(pane), QStringList{"Work:Demo/a.txt,Demo/b.txt"});

        // Delete one shelved file, then the shelf (each question answered Yes).
        QVERIFY(SelectRow(pane, "Work", "Demo/b.txt"));
        // The Delete button works on what is selected: with a file row it deletes that file from
        // the shelf, with a shelf row the whole shelf.
        QVERIFY(pane.m_buttonDelete->isEnabled());
        pane.m_buttonDelete->click();
        QCOMPARE(ShelvedNames(window, "Work"), QStringLiteral("a.txt"));
        // The server is asked directly just before, while the pane may follow a little later, so
        // this comparison waits.
        QTRY_COMPARE(ShownRows(pane), QStringList{"Work:Demo/a.txt"});
        QVERIFY(SelectRow(pane, "Work"));
        pane.m_buttonDelete->click();
        QCOMPARE(ShelvedNames(window, "Work"), QStringLiteral("<none>"));
        QTRY_COMPARE(ShownRows(pane), QStringList());
        const QStringList expectedQuestions{
            "Are you sure you want to delete the selected shelved files?\nThere is no undo available.",
            "Are you sure you want to delete the selected shelves?\nThere is no undo available."};
        QStringList questions;
        // The answerer keeps the text of other boxes too, so the two questions are picked out by
        // how they begin. Their order shows that the file was asked about before the shelf.
        for (const QString& message : answers.messages())
            if (message.startsWith("Are you sure")) questions << message;
        QCOMPARE(questions, expectedQuestions);

        // The layout: version, size, position and the columns.
        CMOXDialogConfiguration_Parts layout(shelves);
        const QString saved = ToQString(layout.BuildCurrentConfiguration());
        QVERIFY2(saved.startsWith("0|") && saved.count('|') == 4 && saved.contains(";Sort1,0;Sort0,0;|"),
                 qPrintable(saved));

        // A shelf link opens the window again at its shelf.
        CMOXShelf linked;
        linked.m_name = "Linked";
        CZQString error;
        QCOMPARE(int(window.Comms()->AddEditShelf("Demo", &linked, error)), 0);
        const uint32_t id = ShelfId(window, "Linked");
        QVERIFY(id != 0xFFFFFFFFu);
        // The window may be deleted once it is closed, so the old pointer must not be used again
        // until it is set anew after the link has been opened.
        shelves->close();
        QTRY_VERIFY(!window.GetShelvesWindow());
        // The link names the server's port, which is known only after the server has started, the
        // mainline and the shelf's record id.
        window.slotOpenHyperlinkTarget(QString("tmox://127.0.0.1:%1/shelf?mainline=Demo&recordID=%2")
                                           .arg(server.port())
                                           .arg(id),
                                       false, false, false);
        shelves = qobject_cast<CMOXShelvesWindow*>(window.GetShelvesWindow());
        QVERIFY(shelves);
        QCOMPARE(shelves->GetSelectionName(), CZQString("Linked"));
        CZQString mainline;
        uint32_t selected = 0;
        // Fills in the mainline and the id of the selected shelf. The id starts at 0, so a call
        // that selected nothing would not match.
        shelves->PopulateSelectedData(mainline, selected);
        QCOMPARE(selected, id);
        // A link to a shelf that is not there says so.
        window.slotOpenHyperlinkTarget(QString("tmox://127.0.0.1:%1/shelf?mainline=Demo&recordID=999").arg(server.port()),
                                       false, false, false);
        QCOMPARE(answers.messages().last(), QStringLiteral("Cannot find a shelf for the Demo mainline branch with ID 999."));
        // With the window open, a link (entered in the address field) to a
        // shelf added since the window read its list finds it: the open
        // window reads the list again.
        CMOXShelf later;
        later.m_name = "Later";
        QCOMPARE(int(window.Comms()->AddEditShelf("Demo", &later, error)), 0);
        const uint32_t laterId = ShelfId(window, "Later");
        QVERIFY(laterId != 0xFFFFFFFFu);
        // The box about ID 999 is already in the list, so only messages added after this point may
        // count against the link that follows.
        const int messagesBefore = answers.messages().size();
        window.GotoHyperlinkAddress(
            CZQStringFromQString(
                QString("tmox://127.0.0.1:%1/shelf?mainline=Demo&recordID=%2").arg(server.port()).arg(laterId)),
            false, false, false, false);
        // The same pointer as before shows that the open window was reused and no second one was
        // made.
        QCOMPARE(qobject_cast<CMOXShelvesWindow*>(window.GetShelvesWindow()), shelves);
        QCOMPARE(answers.messages().mid(messagesBefore), QStringList());
        QCOMPARE(shelves->GetSelectionName(), CZQString("Later"));
        // And actionViewShelves brings the one window forward.
        window.GetActions().actionViewShelves->m_pMenuAction->trigger();
        QCOMPARE(qobject_cast<CMOXShelvesWindow*>(window.GetShelvesWindow()), shelves);
        shelves->close();
    }
    // Create Shelf and Edit Shelf from the shelves window's commands: a
    // created shelf with its trimmed name, description and sharing; a name
    // already taken refused with the server's text, the dialog kept open
    // with the cursor in the name field, and OK again after a new name;
    // Cancel sends nothing.
    // Docked, the Shelves window shows no address bar of its own beside the
    // main window's; Ctrl+W closes it as it closes the other windows of the
    // window area (Window > Close), typed where its focus is.
    void ctrlWClosesTheShelvesWindow() {
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_ShelfListWindow, &CMOXDocWindow::MakeShelvesWindow);
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 alpha"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo"));
        // The shortcut is typed as a real key, and that needs an active window with a focused
        // widget in it.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.GetActions().actionViewShelves->m_pMenuAction->trigger();
        // A QPointer becomes null when its widget is deleted, so it can be asked after the close
        // without touching freed memory.
        QPointer<QWidget> shelves = window.GetShelvesWindow();
        QVERIFY(shelves);
        // Waits until the focus is in this main window and inside the Shelves window. Typed
        // anywhere else, the key would test the closing of another window.
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == &window &&
                    shelves->isAncestorOf(QApplication::focusWidget()));
        // Docked, the one address bar is the main window's.
        int own = 0;
        // isVisibleTo tells whether a bar would be seen if the Shelves window were shown, so a bar
        // that is there but hidden adds 0 and a visible one adds 1.
        for (CMOXAddressToolbar* bar : shelves->findChildren<CMOXAddressToolbar*>())
            own += bar->isVisibleTo(shelves);
        QCOMPARE(own, 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
        // Either outcome counts as closed: the window has been deleted, or it still exists but the
        // main window no longer lists it.
        QTRY_VERIFY(!shelves || !window.GetWindowList().contains(shelves.data()));
    }

    // A refused name takes two driver steps for one command: the first gets the refusal, the
    // second meets the dialog that stayed open. If the dialog closed after the refusal, the second
    // step would be left over and Done would be false.
    void createAndEditShelves() {
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_ShelfListWindow, &CMOXDocWindow::MakeShelvesWindow);
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 alpha"}),
                 server.error().c_str());
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        QVERIFY(mainwintest::LogInWithSourceViewAt(window, "Demo"));
        window.GetActions().actionViewShelves->m_pMenuAction->trigger();
        auto* shelves = qobject_cast<CMOXShelvesWindow*>(window.GetShelvesWindow());
        QVERIFY(shelves);
        CMOXShelvesPane& pane = *shelves->GetPane();
        CMOXActions& actions = *pane.GetShelfActions();
        // Create Shelf needs no selection and becomes available once the window is ready, while
        // Edit Shelf stays disabled because no shelf is selected yet.
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionShelvesCreateShelf->isEnabled(), 5000);
        QVERIFY(!actions.actionShelvesEditShelf->isEnabled());
        // Only which shelves are shown matters here, so the rows are sorted and the pane's own
        // order does not affect the comparisons.
        const auto sorted = [&pane]() {
            QStringList rows = ShownRows(pane);
            rows.sort();
            return rows;
        };

        // Two shelves made, the second shared with everyone.
        QString title, proposed;
        tmoxqtest::Driver create({tmoxqtest::On<CMOXEditShelfDlg>([&](CMOXEditShelfDlg& dialog) {
                                      title = dialog.windowTitle();
                                      proposed = dialog.m_paneShelfDetails->m_editName->text();
                                      // The blanks around the name are there to be trimmed; the
                                      // shelf is expected as "First" further down.
                                      dialog.m_paneShelfDetails->m_editName->setText("  First ");
                                      dialog.m_paneShelfDetails->m_editDescription->setText("the first");
                                      dialog.m_buttonOK->click();
                                  }),
                                  tmoxqtest::On<CMOXEditShelfDlg>([&](CMOXEditShelfDlg& dialog) {
                                      dialog.m_paneShelfDetails->m_editName->setText("Second");
                                      dialog.m_paneShelfDetails->m_groupSharedUsers->setChecked(true);
                                      dialog.m_paneShelfDetails->m_radioAllUsers->setChecked(true);
                                      dialog.m_buttonOK->click();
                                  })});
        QStringList boxes = create.Run([&] {
            // The first trigger returns after its dialog has closed, so the second opens a new
            // dialog, and that one meets the driver's second step.
            actions.actionShelvesCreateShelf->trigger();
            actions.actionShelvesCreateShelf->trigger();
        });
        QVERIFY(create.Done());
        QCOMPARE(boxes, QStringList());
        QCOMPARE(title, QStringLiteral("Create Shelf"));
        // The proposed name begins with the name of the logged in user. The rest is not fixed, so
        // only the beginning is compared.
        QVERIFY2(proposed.startsWith("demo - "), qPrintable(proposed));
        QTRY_COMPARE(sorted(), (QStringList{"First", "Second"}));
        // Sharing with all users is mode 1 without any names, and a shelf whose sharing was not
        // touched is mode 0.
        QCOMPARE(SharingOf(window, "Second"), QStringLiteral("1:"));
        QCOMPARE(SharingOf(window, "First"), QStringLiteral("0:"));

        // A new shelf with a taken name: the server's text, the dialog open.
        tmoxqtest::Driver taken({tmoxqtest::On<CMOXEditShelfDlg>([&](CMOXEditShelfDlg& dialog) {
                                     dialog.m_paneShelfDetails->m_editName->setText("First");
                                     dialog.m_buttonOK->click();
                                 }),
                                 tmoxqtest::On<CMOXEditShelfDlg>([&](CMOXEditShelfDlg& dialog) {
                                     dialog.m_buttonCancel->click();
                                 })});
        boxes = taken.Run([&] { actions.actionShelvesCreateShelf->trigger(); });
        QVERIFY(taken.Done());
        QCOMPARE(boxes, QStringList{"Error creating shelf: A shelf named First already exists."});

        // Second renamed to First: refused, the cursor in the name; then to
        // Renamed, with a new description.
        QVERIFY(SelectRow(pane, "Second"));
        QVERIFY(actions.actionShelvesEditShelf->isEnabled());
        QString shownName;
        bool nameFocused = false;
        tmoxqtest::Driver rename({tmoxqtest::On<CMOXEditShelfDlg>([&](CMOXEditShelfDlg& dialog) {
                                      title = dialog.windowTitle();
                                      shownName = dialog.m_paneShelfDetails->m_editName->text();
                                      // The focus is first moved to OK, so that finding it in the
                                      // name field in the next step shows that the refusal put it
                                      // there.
                                      dialog.m_buttonOK->setFocus();
                                      dialog.m_paneShelfDetails->m_editName->setText("First");
                                      dialog.m_buttonOK->click();
                                  }),
                                  tmoxqtest::On<CMOXEditShelfDlg>([&](CMOXEditShelfDlg& dialog) {
                                      // The dialog's own focusWidget is asked, not the
                                      // application's, so the answer holds even when the dialog is
                                      // not the active window.
                                      nameFocused = dialog.focusWidget() == dialog.m_paneShelfDetails->m_editName;
                                      dialog.m_paneShelfDetails->m_editName->setText("Renamed");
                                      dialog.m_paneShelfDetails->m_editDescription->setText("was second");
                                      dialog.m_buttonOK->click();
                                  })});
        boxes = rename.Run([&] { actions.actionShelvesEditShelf->trigger(); });
        QVERIFY(rename.Done());
        QCOMPARE(boxes, QStringList{"Error editing shelf: A shelf named First already exists."});
        QCOMPARE(title, QStringLiteral("Edit Shelf"));
        QCOMPARE(shownName, QStringLiteral("Second"));
        QVERIFY(nameFocused);
        QTRY_COMPARE(sorted(), (QStringList{"First", "Renamed"}));
        // The sharing set when the shelf was created has to survive an edit that changed only the
        // name and the description.
        QCOMPARE(SharingOf(window, "Renamed"), QStringLiteral("1:"));
        // The pane's rows do not show the description, so it is read from a fresh list from the
        // server.
        CMOXShelfList* list = nullptr;
        window.Comms()->GetShelfList("Demo", CZQString(), false, true, list);
        std::unique_ptr<CMOXShelfList> owned(list);
        QVERIFY(list && list->FetchMOXShelfByName("Renamed"));
        QCOMPARE(ToQString(list->FetchMOXShelfByName("Renamed")->m_description), QStringLiteral("was second"));

        // Cancel: nothing sent.
        QVERIFY(SelectRow(pane, "Renamed"));
        tmoxqtest::Driver cancel({tmoxqtest::On<CMOXEditShelfDlg>([&](CMOXEditShelfDlg& dialog) {
            dialog.m_paneShelfDetails->m_editName->setText("Never");
            dialog.m_buttonCancel->click();
        })});
        boxes = cancel.Run([&] { actions.actionShelvesEditShelf->trigger(); });
        QVERIFY(cancel.Done());
        QCOMPARE(boxes, QStringList());
        QCOMPARE(ShelvedNames(window, "Never"), QStringLiteral("<none>"));
        // Compared without waiting, since no change is expected to arrive.
        QCOMPARE(sorted(), (QStringList{"First", "Renamed"}));
        shelves->close();
    }
    // Shelving a file that is already in the shelf asks first: Skip keeps
    // the shelved copy, Replace sends the local one; a selected file whose
    // local copy is gone is refused before anything is sent; local files
    // dropped on the shelf go in through the add-to-shelf dialog, the
    // metadata file and addresses that are not local files left out.
    void shelvingIntoAShelfThatHasTheFile() {
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_ShelfListWindow, &CMOXDocWindow::MakeShelvesWindow);
        tmoxtest::TempDir work;
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 alpha", "--line",
                                                   "file Demo/b.txt text 1 0 beta", "--line",
                                                   "file Demo/c.txt text 1 0 gamma", "--line",
                                                   "workdiron " + ThisComputer() + " demo Demo Demo " + work.path()}),
                 server.error().c_str());
        const std::vector<std::string> login{"-z127.0.0.1:" + std::to_string(server.port()), "-ydemo:demo"};
        std::vector<std::string> get{"get", "/", "-pDemo", "-bDemo"};
        get.insert(get.end(), login.begin(), login.end());
        QCOMPARE(tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), get, "\n").exitCode, 0);
        // All three files are edited: a.txt is shelved, b.txt is later removed and c.txt is
        // dropped on the shelf.
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) QVERIFY(Edit(work.file(name)));

        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        const tmoxqtest::ScriptTool tool;
        {
            CMOXViewEditSettingsList rows;
            for (const char* types : {"All other text files", "All other binary files", "All other graphic files"})
                for (bool viewer : {true, false})
                    rows.AddSetting(
                        new CMOXViewEditSettings(types, viewer, 2, CZQString::fromUTF8(tool.Template(" %1").c_str())));
            window.GetUserOptions().SetViewEditSettings(rows);
        }
        // The shelve files dialog answered: into a new shelf "Work" (with the
        // shelves window after it), or into the shelf named.
        const auto shelveInto = [](const QString& shelf) {
            return tmoxqtest::On<CMOXShelveFilesDlg>([shelf](CMOXShelveFilesDlg& dialog) {
                if (shelf.isEmpty()) {
                    dialog.m_paneShelfDetails->m_editName->setText("Work");
                    dialog.m_checkViewShelvesAfter->setChecked(true);
                } else {
                    // findText gives -1 for a shelf that is not in the list, and that index leaves
                    // the box without a choice, so the file would not silently go into another
                    // shelf.
                    dialog.m_comboShelf->setCurrentIndex(dialog.m_comboShelf->findText(shelf));
                }
                dialog.m_buttonOK->click();
            });
        };
        // Selects one file, runs Shelve Files and answers it with the given steps. True means that
        // all steps were used; the boxes that came up replace the contents of "boxes" for the
        // caller to compare.
        const auto shelveSelected = [&](const char* name, std::deque<tmoxqtest::Step> steps, QStringList& boxes) {
            window.activateWindow();
            // The comma expression prints which part failed and then gives false, so the caller's
            // QVERIFY fails with a reason in the log.
            if (!SelectFile(*view, QString::fromUtf8(name))) return (qWarning("%s not selected", name), false);
            if (!QTest::qWaitFor([&] { return window.GetActions().actionShelveFile->isEnabled(); }, 5000))
                return (qWarning("Shelve Files stays disabled"), false);
            tmoxqtest::Driver driver(std::move(steps));
            boxes = driver.Run([&] { window.GetActions().actionShelveFile->m_pMenuAction->trigger(); });
            if (!driver.Done()) qWarning("steps left; boxes: %s", qPrintable(boxes.join("|")));
            return driver.Done();
        };
        QStringList boxes;
        QVERIFY(shelveSelected("a.txt", {shelveInto(QString())}, boxes));
        QCOMPARE(boxes, QStringList());
        auto* shelves = qobject_cast<CMOXShelvesWindow*>(window.GetShelvesWindow());
        QVERIFY(shelves);
        CMOXShelvesPane& pane = *shelves->GetPane();
        QTRY_COMPARE_WITH_TIMEOUT(ShownRows(pane), QStringList{"Work:Demo/a.txt"}, 10000);

        // A selected shelf can be bookmarked, and the window, once active
        // again, shows its link in the main window's address field.
        QVERIFY(SelectRow(pane, "Work"));
        QTRY_VERIFY(window.GetActions().actionAddBookmark->isEnabled());
        // Clearing the selection must disable the bookmark command again, which shows that it
        // follows the selected shelf and is not merely enabled for the window.
        pane.m_treeviewShelves->selectionModel()->clearSelection();
        QTRY_VERIFY(!window.GetActions().actionAddBookmark->isEnabled());
        QVERIFY(SelectRow(pane, "Work"));
        QMdiArea* area = window.GetMDIArea();
        QVERIFY(area);
        QMdiSubWindow* shelvesSub = nullptr;
        QMdiSubWindow* viewSub = nullptr;
        // The subwindow that holds the Shelves window goes into shelvesSub and any other into
        // viewSub, which fits an area with just the source view beside it.
        for (QMdiSubWindow* sub : area->subWindowList())
            (sub->widget() == shelves ? shelvesSub : viewSub) = sub;
        QVERIFY(shelvesSub && viewSub);
        MOXQMacAddressLineEdit* address = nullptr;
        // The main window's own field, not one of a document window's toolbar.
        for (auto* edit : window.findChildren<MOXQMacAddressLineEdit*>()) {
            bool inDocumentWindow = false;
            // Walks up the parents as far as the main window. An address field with a document
            // window on that path belongs to the document window and is passed over.
            for (QWidget* up = edit->parentWidget(); up && up != &window; up = up->parentWidget())
                inDocumentWindow = inDocumentWindow || qobject_cast<CVRMDIWindow*>(up);
            if (!inDocumentWindow) address = edit;
        }
        QVERIFY(address);
        // The source view is made active first, because activating a window that is already active
        // changes nothing and would not refresh the address field.
        area->setActiveSubWindow(viewSub);
        area->setActiveSubWindow(shelvesSub);
        QTRY_COMPARE(address->text(), QStringLiteral("tmox://127.0.0.1:%1/shelf?mainline=Demo&recordID=%2")
                                          .arg(server.port())
                                          .arg(ShelfId(window, "Work")));
        // Gives the text of the shelved a.txt by viewing it with the script. Forget comes first so
        // that an earlier viewing cannot be taken for this one, and the two marker texts make a
        // failed step readable in the comparison.
        const auto shelvedText = [&]() {
            tool.Forget();
            if (!SelectRow(pane, "Work", "Demo/a.txt")) return std::string("<no row>");
            pane.m_buttonViewFile->click();
            return tool.Ran() ? tool.FileAt(1) : std::string("<not viewed>");
        };
        QCOMPARE(shelvedText(), std::string("alphachanged\n"));

        // a.txt edited again, shelved into Work once more.
        QVERIFY(Edit(work.file("a.txt")));
        const QString question = QStringLiteral(
            "The following file is already in the shelf:\nDemo/a.txt\nDo you want to replace it with the file from "
            "the local working directory?");
        // Skip has to come before Replace: once the shelf holds the local text, a skipped file
        // would look the same as a replaced one.
        for (const char* answer : {"&Skip", "R&eplace"}) {
            QVERIFY(shelveSelected("a.txt", {shelveInto("Work"), tmoxqtest::Answer(answer)}, boxes));
            // The box wraps its long lines at a blank.
            QCOMPARE(boxes.join("|").replace(" \n", " "), question);
            // The answer is compared as a std::string, by its text and not by its address. After
            // Skip the shelf still has one appended line, after Replace it has two.
            QCOMPARE(shelvedText(),
                     std::string(answer == std::string("&Skip") ? "alphachanged\n" : "alphachanged\nchanged\n"));
        }

        // The local copy gone: the selection has nothing to shelve, and says so.
        QVERIFY(QFile::remove(QString::fromStdString(work.file("b.txt"))));
        // No steps are given because no dialog may open; the refusal must be the one box that
        // appears.
        QVERIFY(shelveSelected("b.txt", {}, boxes));
        QCOMPARE(boxes, QStringList{"None of the selected files are valid for shelving."});
        QCOMPARE(ShelvedNames(window, "Work"), QStringLiteral("a.txt"));
        // The refused command ends early, and it has to leave refreshing allowed on that path as
        // well.
        QVERIFY(window.IsRefreshAllowed());

        // A drop of local files on the shelf.
        QStringList addToShelfFiles;
        // The drop is handed straight to the view's model, so no mouse movement has to be
        // simulated.
        auto* proxy = qobject_cast<QSortFilterProxyModel*>(pane.m_treeviewShelves->model());
        QVERIFY(proxy);
        QVERIFY(SelectRow(pane, "Work"));
        // value(0) gives an invalid index when nothing is selected, which the next check catches.
        const QModelIndex shelfRow = pane.m_treeviewShelves->selectionModel()->selectedRows().value(0);
        QVERIFY(shelfRow.isValid());
        QMimeData drop;
        // Three addresses, of which one may arrive: an ordinary local file, the metadata file and
        // a web address.
        drop.setUrls({QUrl::fromLocalFile(QString::fromStdString(work.file("c.txt"))),
                      QUrl::fromLocalFile(QString::fromStdString(work.file(".MyMOXServerInfo"))),
                      QUrl(QStringLiteral("https://example.invalid/d.txt"))});
        tmoxqtest::Driver driver({tmoxqtest::On<CMOXAddToShelfDlg>([&](CMOXAddToShelfDlg& add) {
            for (QTreeWidgetItemIterator it(add.m_treewidgetSpecificFiles); *it; ++it) addToShelfFiles << (*it)->text(0);
            add.m_buttonOK->click();
        })});
        // Row and column -1 mean a drop on the shelf's row itself, not between rows. The QVERIFY
        // here leaves only the lambda when it fails, so the checks after Run are still reached.
        boxes = driver.Run([&] { QVERIFY(proxy->dropMimeData(&drop, Qt::CopyAction, -1, -1, shelfRow)); });
        QVERIFY(driver.Done());
        // The size is checked before the first entry is read.
        QCOMPARE(addToShelfFiles.size(), 1);
        QVERIFY2(addToShelfFiles[0].endsWith("c.txt"), qPrintable(addToShelfFiles.join("|")));
        // The dropped file joins the one that was there; a.txt stays in the shelf.
        QCOMPARE(ShelvedNames(window, "Work"), QStringLiteral("a.txt,c.txt"));
        QTRY_COMPARE(ShownRows(pane), QStringList{"Work:Demo/a.txt,Demo/c.txt"});
        QCOMPARE(boxes, QStringList());
        shelves->close();
    }

    // Shelve Files on a shelf of the Shelves window opens the add to shelf
    // dialog in this computer's mapped working folder; it shows the
    // mapping's branch and repository whether the folder's metadata file is
    // a file or a symbolic link to one (which the metadata is never read
    // through, so the folder counts as a mapped folder without metadata).
    void addToShelfShowsTheMappedFoldersBranch() {
        CMOXDocWindow::RegisterWindowMaker(kMOXDialogType_ShelfListWindow, &CMOXDocWindow::MakeShelvesWindow);
        // The second directory holds the real metadata file once the one in the working directory
        // has become a link.
        tmoxtest::TempDir work, elsewhere;
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 alpha", "--line",
                                                   "file Demo/b.txt text 1 0 beta", "--line",
                                                   "workdiron " + ThisComputer() + " demo Demo Demo " + work.path()}),
                 server.error().c_str());
        std::vector<std::string> get{"get", "/", "-pDemo", "-bDemo", "-z127.0.0.1:" + std::to_string(server.port()),
                                     "-ydemo:demo"};
        QCOMPARE(tmoxtest::RunProgram(tmoxtest::TmoxProgramPath(), get, "\n").exitCode, 0);
        QVERIFY(Edit(work.file("a.txt")));
        QVERIFY(Edit(work.file("b.txt")));
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        // a.txt shelved into a new shelf Work, with the Shelves window after.
        window.activateWindow();
        QVERIFY(SelectFile(*view, QStringLiteral("a.txt")));
        QTRY_VERIFY_WITH_TIMEOUT(window.GetActions().actionShelveFile->isEnabled(), 5000);
        {
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXShelveFilesDlg>([](CMOXShelveFilesDlg& dialog) {
                dialog.m_paneShelfDetails->m_editName->setText("Work");
                dialog.m_checkViewShelvesAfter->setChecked(true);
                dialog.m_buttonOK->click();
            })});
            QCOMPARE(driver.Run([&] { window.GetActions().actionShelveFile->m_pMenuAction->trigger(); }),
                     QStringList());
            QVERIFY(driver.Done());
        }
        auto* shelves = qobject_cast<CMOXShelvesWindow*>(window.GetShelvesWindow());
        QVERIFY(shelves);
        CMOXShelvesPane& pane = *shelves->GetPane();
        QTRY_COMPARE_WITH_TIMEOUT(ShownRows(pane), QStringList{"Work:Demo/a.txt"}, 10000);

        const QString metadata = QString::fromStdString(work.file(".MyMOXServerInfo"));
        const QString target = QString::fromStdString(elsewhere.file(".MyMOXServerInfo"));
        // The row with the plain file comes first, because the second one turns that same file
        // into a link and nothing turns it back.
        const struct {
            const char* name;
            bool link;
        } rows[] = {{"a metadata file", false}, {"a link to a metadata file", true}};
        for (const auto& row : rows) {
            if (row.link) {
                // Copy, remove, link, in this order: the copy needs the original, and QFile::link
                // does not write over a file that already has the name.
                QVERIFY(QFile::copy(metadata, target));
                QVERIFY(QFile::remove(metadata));
                QVERIFY(QFile::link(target, metadata));
                // isReadable looks at the file behind the link, so this also shows that the link
                // leads to a file that exists.
                QVERIFY(QFileInfo(metadata).isSymLink() && QFileInfo(metadata).isReadable());
            }
            QVERIFY2(SelectRow(pane, "Work"), row.name);
            // With a shelf selected the button must be enabled, unlike with one of its files.
            QVERIFY2(pane.m_buttonShelveFiles->isEnabled(), row.name);
            QString folder, fields;
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXAddToShelfDlg>([&](CMOXAddToShelfDlg& add) {
                const auto shown = [&add] { return add.m_editBranch->text() + "|" + add.m_editRepository->text(); };
                // The fields follow the folder's first listed file: wait
                // until they show the branch, at most ten seconds.
                (void)QTest::qWaitFor([&] { return shown() == QStringLiteral("Demo|Demo"); }, 10000);
                fields = shown();
                folder = ToQString(add.m_paneDirectoryBrowser->CurrentDirectory());
                // Rejecting the dialog adds nothing to the shelf, so the second row starts from
                // the same shelf as the first.
                add.reject();
            })});
            // The click returns after the dialog has been rejected, so folder and fields are
            // filled in by the time they are compared.
            QCOMPARE(driver.Run([&] { pane.m_buttonShelveFiles->click(); }), QStringList());
            QVERIFY2(driver.Done(), row.name);
            QVERIFY2(folder == QString::fromStdString(work.path()), qPrintable(QString(row.name) + ": " + folder));
            QVERIFY2(fields == QStringLiteral("Demo|Demo"), qPrintable(QString(row.name) + ": " + fields));
        }
        shelves->close();
    }
};

// Both classes are declared in this source file with Q_OBJECT, so the .moc file has to be included
// after them for their meta-object code to be compiled.
TMOX_QTEST_CLASS(CMOXDocWindowShelvesWindowTest)
TMOX_QTEST_CLASS(CMOXDocWindowShelvesTest)
#include "CMOXDocWindowShelves_test.moc"
