// The comparison dialog's actions on its rows: what Get, Check In, Remove,
// Rename Server and Shelve take from a selection and where they stop, View, the
// arguments the dialogs of other parts receive and the refresh after they
// accept; through the devserver, Get of files of one and of several
// repositories, Check In with the check-outs it sends first, and the texts of
// a local rename or move whose paths hold "%s". The user's local files stay as they were whenever an action is refused or cancelled.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QApplication>
#include <QCursor>
#include <QtTest>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WorkingDirDiffDlgFixture.h"
#include "WorkingDirDiffFixture.h"
#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/operations/CMOXGetFilesDlg.h"
#include "gui/operations/CMOXShelveFilesDlg.h"
#include "gui/panes/history/CMOXFileHistoryPane.h"
#include "gui/panes/history/CMOXHistoryDlg.h"
#include "gui/panes/shelves/CMOXShelfDetailsPane.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "protocol/CMOXRequestCheckoutFile.h"
#include "records/CMOXShelf.h"
#include "records/MOXCloakedRepoList.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/CommandTables.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::File;
using tmoxqtest::Filled;
using tmoxqtest::ListTexts;
using tmoxqtest::Repo;
using tmoxqtest::Served;
using tmoxqtest::TestDlg;

QString Q(const CZQString& text) { return QString::fromStdString(tmoxtest::Text(text)); }

// The fixture's comparison with a repository "old" (and its o.txt) that
// exists only on the server, and a folder "newdir" only here inside sub.
void AddMissingRepository(Filled& filled) {
    filled.fixture.dir.write("work/sub/newdir/n.txt", "n\n");
    std::unique_ptr<CMOXFileList> list(filled.fixture.ServerList());
    list->AddMOXFileListObjToList(Repo("Main/src/old", 4, 1, filled.fixture.root + "/old"), false, false);
    list->AddMOXFileListObjToList(File("Main/src/old", "o.txt", 30, 4, "1"), false, false);
    CMOXCloakedRepoList cloaked;
    filled.dialog.GetController()->GetModel()->UpdateWorkingDirDiffResults(nullptr, cloaked, *list, true, false,
                                                                           nullptr);
    filled.dialog.slotFilterOptionsChanged();
}

CMOXFileListObj* RowRecord(Filled& filled, const QString& name) {
    QTreeView* view = filled.dialog.GetActiveView();
    view->expandAll();
    auto* proxy = filled.dialog.GetActiveProxy();
    for (QModelIndex index = view->model()->index(0, 0); index.isValid(); index = view->indexBelow(index))
        if (index.data().toString() == name) return proxy->GetItemForIndex(index)->GetRecord();
    return nullptr;
}

// Every opener of the comparison's actions records what it was given and
// answers accepted; they are taken away again at the end.
struct Openers {
    QStringList calls;
    bool accepted = false;

    Openers() {
        MOXOpeners::Install<CMOXRemoveOnServerOpener>([this](const CMOXRemoveOnServerRequest& r) {
            calls << QString("remove kind=%1 destroy=%2 mainline=%3 branch=%4")
                         .arg(r.removeKind)
                         .arg(r.mayDestroy)
                         .arg(Q(r.mainline), Q(r.branch));
            calls << ListTexts(r.items);
            return accepted;
        });
        MOXOpeners::Install<CMOXRenameOnServerOpener>([this](const CMOXRenameOnServerRequest& r) {
            calls << QString("rename %1 repository=%2 to %3 branch=%4")
                         .arg(Q(r.path))
                         .arg(r.isRepository)
                         .arg(Q(r.newName), Q(r.branch));
            return accepted;
        });
        MOXOpeners::Install<CMOXAdvancedDiffOpener>([this](const CMOXAdvancedDiffRequest& r) {
            calls << QString("diff %1 version=%2 folder=%3 merge=%4 type=%5 branch=%6")
                         .arg(Q(r.path), Q(r.version), Q(r.localFolder))
                         .arg(r.merge)
                         .arg(r.fileType)
                         .arg(Q(r.branch));
        });
        MOXOpeners::Install<CMOXHistoryOpener>([this](const CMOXHistoryRequest& r) {
            calls << QString("history %1/%2 in %3 snapshot=%4 branch=%5 report=%6")
                         .arg(Q(r.item->m_repositoryPath), Q(r.item->m_name), Q(r.repository->m_repositoryPath))
                         .arg(r.snapshot)
                         .arg(Q(r.branch))
                         .arg(r.hideDifferencesReport ? "hidden" : "shown");
            return accepted;
        });
        MOXOpeners::Install<CMOXPropertiesOpener>([this](const CMOXPropertiesRequest& r) {
            calls << QString("properties repository=%1 of %2 branch=%3")
                         .arg(r.repository)
                         .arg(Q(r.object->m_repositoryPath), Q(r.branch));
            calls << ListTexts(r.items);
            return accepted;
        });
    }
    ~Openers() {
        MOXOpeners::Install<CMOXRemoveOnServerOpener>({});
        MOXOpeners::Install<CMOXRenameOnServerOpener>({});
        MOXOpeners::Install<CMOXAdvancedDiffOpener>({});
        MOXOpeners::Install<CMOXHistoryOpener>({});
        MOXOpeners::Install<CMOXPropertiesOpener>({});
    }
};

using Slot = void (CMOXWorkingDirDiffDlg::*)();

// Runs the slot with its button or action enabled whatever the enabling
// rules say, so that the slot's own rules show; the dialogs it opens are
// recorded and rejected.
QStringList RunAction(Filled& filled, const std::function<void()>& run, Openers& openers, QStringList& messages) {
    for (QPushButton* b : {filled.dialog.m_buttonGet, filled.dialog.m_buttonCheckIn, filled.dialog.m_buttonRemove,
                           filled.dialog.m_buttonDiff, filled.dialog.m_buttonMerge, filled.dialog.m_buttonHistory,
                           filled.dialog.m_buttonProperties})
        b->setEnabled(true);
    filled.dialog.m_actionRenameServer->setEnabled(true);
    QStringList& calls = openers.calls;
    calls.clear();
    // One step takes whichever dialog the action opens.
    const tmoxqtest::Step get = tmoxqtest::On<CMOXGetFilesDlg>([&](CMOXGetFilesDlg& dialog) {
        calls << QString("get several=%1 location=%2").arg(dialog.IsMultiRepository()).arg(dialog.m_editLocation->text());
        calls << ListTexts(dialog.GetFileList());
        dialog.reject();
    });
    const tmoxqtest::Step checkIn = tmoxqtest::On<CMOXCheckInDlg>([&](CMOXCheckInDlg& dialog) {
        calls << "checkin";
        calls << ListTexts(dialog.GetFileList());
        dialog.reject();
    });
    const tmoxqtest::Step no = Answer("&No");
    const tmoxqtest::Step any = [&](QWidget* modal) { return get(modal) || checkIn(modal) || no(modal); };
    messages = Driver({any}).Run(run);
    return calls;
}

QStringList RunAction(Filled& filled, Slot slot, Openers& openers, QStringList& messages) {
    return RunAction(filled, [&] { (filled.dialog.*slot)(); }, openers, messages);
}

// Selects the rows of these names in the served dialog's tree.
void SelectServed(TestDlg& dialog, const QStringList& names) {
    QTreeView* tree = dialog.GetActiveView();
    tree->expandAll();
    tree->selectionModel()->clearSelection();
    for (QModelIndex index = tree->model()->index(0, 0); index.isValid(); index = tree->indexBelow(index))
        if (names.contains(index.data().toString()))
            tree->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialog.slotUpdateButtonEnabling();
}

int32_t StatusOf(TestDlg& dialog, const QString& name) {
    QTreeView* tree = dialog.GetActiveView();
    tree->expandAll();
    for (QModelIndex index = tree->model()->index(0, 0); index.isValid(); index = tree->indexBelow(index))
        if (index.data().toString() == name) return dialog.GetActiveProxy()->GetItemForIndex(index)->GetStatus();
    return -1;
}

// Records a file of Main/src in the folder's metadata at the version, then
// gives it other contents (an edit since).
void RecordEdited(const tmoxtest::TempDir& dir, const char* name, const char* version) {
    tmoxqtest::Fixture::Record(dir.path() + "/work", name, "as got\n", version);
    dir.write(std::string("work/") + name, "the user's edit\n");
}

// A row of Shelve's choice: "path : name @ folder".
QString Placed(const CMOXFileListObj& row) {
    const CZQString* folder = row.GetCheckoutWorkDir();
    return Q(row.m_repositoryPath) + " : " + Q(row.m_name) + " @ " + (folder ? Q(*folder) : QString());
}

}  // namespace

class CMOXWorkingDirDiffActionsTest : public QObject {
    Q_OBJECT

private slots:
    // Each action on its rows, run by its slot or (rows naming a command) by
    // the context menu's command, which reaches the same handler; the
    // dialog leaves no command without one.
    void eachActionTakesItsRowsAndStops() {
        const QString noCheckIn = "None of the selected files can be checked in.";
        const struct {
            Slot slot;
            QStringList selection;
            QStringList calls;
            QStringList messages;
            QAction* CMOXActions::*command = nullptr;  // enabled whatever the rules say
        } rows[] = {
            {nullptr, {"edited.txt"}, {"get several=0 location=%root", "Main/src/edited.txt"}, {},
             &CMOXActions::actionWDDiffGet},
            {nullptr, {"edited.txt"}, {}, {noCheckIn}, &CMOXActions::actionWDDiffCheckIn},
            {nullptr,
             {"local.txt", "outside"},
             {},
             {"You are about to delete the 2 selected files from your computer.\nThere is no undo available.\nAre "
              "you sure you want to delete these files?"},
             &CMOXActions::actionWDDiffRemove},
            // Get: the target is the files' repository (recursive), a lone
            // leading repository is left out; files of two repositories go
            // with their repositories and the compared repository as target.
            {&CMOXWorkingDirDiffDlg::slotGet,
             {"edited.txt"},
             {"get several=0 location=%root", "Main/src/edited.txt"},
             {}},
            {&CMOXWorkingDirDiffDlg::slotGet,
             {"s.txt"},
             {"get several=0 location=%root/sub", "Main/src/sub/s.txt"},
             {}},
            {&CMOXWorkingDirDiffDlg::slotGet,
             {"edited.txt", "newer.txt", "s.txt"},
             {"get several=1 location=<Working Directory>", "R:Main/src", "Main/src/edited.txt",
              "Main/src/newer.txt", "R:Main/src/sub", "Main/src/sub/s.txt"},
             {}},
            {&CMOXWorkingDirDiffDlg::slotGet, {"sub"}, {"get several=0 location=%root/sub", "R:Main/src/sub"}, {}},
            {&CMOXWorkingDirDiffDlg::slotGet, {"sub", "edited.txt"}, {}, {}},
            // Check In: a repository only alone and only without check-outs
            // needed (files this user holds: through the devserver below).
            // Without a server no check-out succeeds.
            {&CMOXWorkingDirDiffDlg::slotCheckIn, {"edited.txt"}, {}, {noCheckIn}},
            {&CMOXWorkingDirDiffDlg::slotCheckIn, {"sub"}, {}, {noCheckIn}},
            {&CMOXWorkingDirDiffDlg::slotCheckIn, {"sub", "edited.txt"}, {}, {}},
            // Remove on the server: files, or one repository alone.
            {&CMOXWorkingDirDiffDlg::slotRemove,
             {"gone.txt", "o.txt"},
             {"remove kind=0 destroy=1 mainline=Main branch=Main", "Main/src/gone.txt", "Main/src/old/o.txt",
              "destroy asked in Main/src"},
             {}},
            {&CMOXWorkingDirDiffDlg::slotRemove,
             {"o.txt"},
             {"remove kind=0 destroy=1 mainline=Main branch=Main", "Main/src/old/o.txt",
              "destroy asked in Main/src/old"},
             {}},
            // One repository: the right to destroy in its parent.
            {&CMOXWorkingDirDiffDlg::slotRemove,
             {"old"},
             {"remove kind=1 destroy=1 mainline=Main branch=Main", "R:Main/src/old", "destroy asked in Main/src"},
             {}},
            {&CMOXWorkingDirDiffDlg::slotRemove, {"old", "gone.txt"}, {}, {}},
            {&CMOXWorkingDirDiffDlg::slotRemove, {"gone.txt", "local.txt"}, {}, {}},
            {&CMOXWorkingDirDiffDlg::slotRemove, {"edited.txt", "same.txt"}, {}, {}},
            // Rows only here are deleted after a question (answered No).
            {&CMOXWorkingDirDiffDlg::slotRemove,
             {"local.txt", "outside"},
             {},
             {"You are about to delete the 2 selected files from your computer.\nThere is no undo available.\nAre "
              "you sure you want to delete these files?"}},
            // Rename Server: a missing pair in one repository.
            {&CMOXWorkingDirDiffDlg::slotRenameServer,
             {"local.txt", "gone.txt"},
             {"rename Main/src/gone.txt repository=0 to local.txt branch=Main"},
             {}},
            {&CMOXWorkingDirDiffDlg::slotRenameServer,
             {"x.txt", "gone.txt"},
             {},
             {"You cannot rename missing files that exist in different repositories."}},
            {&CMOXWorkingDirDiffDlg::slotRenameServer,
             {"newdir", "old"},
             {},
             {"You cannot rename missing repositories that exist in different repositories."}},
            {&CMOXWorkingDirDiffDlg::slotRenameServer, {"edited.txt", "gone.txt"}, {}, {}},
            {&CMOXWorkingDirDiffDlg::slotRenameServer, {"local.txt", "sub"}, {}, {}},
        };
        Openers openers;
        for (const auto& row : rows) {
            Filled filled;
            AddMissingRepository(filled);
            filled.dialog.m_rights = tmoxqtest::kAllRights;
            filled.dialog.m_rights.insert(49);
            filled.dialog.m_countRefreshesOnly = true;
            QCOMPARE(tmoxqtest::CommandsWithoutHandler(*filled.dialog.m_actions), QStringList());
            filled.Select(row.selection);
            const std::string before = tmoxtest::TempDir::read(filled.fixture.root + "/local.txt");
            QStringList messages;
            QAction* command = row.command ? (*filled.dialog.m_actions).*row.command : nullptr;
            if (command) command->setEnabled(true);
            QStringList calls = command ? RunAction(filled, [command] { command->trigger(); }, openers, messages)
                                        : RunAction(filled, row.slot, openers, messages);
            for (const std::string& path : filled.dialog.m_destroyAsked)
                calls << QString::fromStdString("destroy asked in " + path);
            QStringList expected;
            for (const QString& call : row.calls)
                expected << QString(call).replace("%root", QString::fromStdString(filled.fixture.root));
            const QString what = row.selection.join(',');
            QVERIFY2(calls == expected, qPrintable(what + ": " + calls.join('|') + " / " + messages.join('|')));
            QVERIFY2(messages == row.messages, qPrintable(what + ": " + messages.join('|')));
            // Nothing was accepted: nothing refreshed, the local files kept.
            QCOMPARE(filled.dialog.m_refreshes, 0);
            QCOMPARE(tmoxtest::TempDir::read(filled.fixture.root + "/local.txt"), before);
            QVERIFY(tmoxtest::Exists(filled.fixture.root + "/outside"));
            QVERIFY(!filled.dialog.m_bNotLoggedIn);
        }
    }

    void openersReceiveTheirArgumentsAndAcceptanceRefreshes() {
        const struct {
            Slot slot;
            QString selection;
            bool accepted;
            bool clearFolder;  // the file's own local folder emptied first
            QStringList calls;
            int refreshes;
        } rows[] = {
            {&CMOXWorkingDirDiffDlg::slotDifferences,
             "edited.txt",
             true,
             false,
             {"diff Main/src/edited.txt version=1 folder=%root merge=0 type=0 branch=Main"},
             0},
            // An empty folder: Differences compares in the repository's
            // folder, Merge passes it as it is.
            {&CMOXWorkingDirDiffDlg::slotDifferences,
             "s.txt",
             true,
             true,
             {"diff Main/src/sub/s.txt version=1 folder=%root/sub merge=0 type=0 branch=Main"},
             0},
            {&CMOXWorkingDirDiffDlg::slotMerge,
             "s.txt",
             true,
             true,
             {"diff Main/src/sub/s.txt version=1 folder= merge=1 type=0 branch=Main"},
             0},
            {&CMOXWorkingDirDiffDlg::slotHistory,
             "s.txt",
             true,
             false,
             {"history Main/src/sub/s.txt in Main/src/sub snapshot=0 branch=Main report=hidden"},
             1},
            {&CMOXWorkingDirDiffDlg::slotHistory,
             "sub",
             false,
             false,
             {"history Main/src/sub/sub in Main/src/sub snapshot=0 branch=Main report=hidden"},
             0},
            {&CMOXWorkingDirDiffDlg::slotProperties,
             "edited.txt",
             true,
             false,
             {"properties repository=0 of Main/src branch=Main", "Main/src/edited.txt"},
             0},
            {&CMOXWorkingDirDiffDlg::slotProperties,
             "sub",
             true,
             false,
             {"properties repository=1 of Main/src/sub branch=Main", "R:Main/src/sub"},
             1},
            {&CMOXWorkingDirDiffDlg::slotProperties,
             "sub",
             false,
             false,
             {"properties repository=1 of Main/src/sub branch=Main", "R:Main/src/sub"},
             0},
            {&CMOXWorkingDirDiffDlg::slotRemove,
             "gone.txt",
             true,
             false,
             {"remove kind=0 destroy=0 mainline=Main branch=Main", "Main/src/gone.txt"},
             1},
        };
        Openers openers;
        for (const auto& row : rows) {
            Filled filled;
            filled.dialog.m_rights = tmoxqtest::kAllRights;
            filled.dialog.m_countRefreshesOnly = true;
            filled.Select({row.selection});
            if (row.clearFolder) RowRecord(filled, row.selection)->ClearCheckoutWorkDir();
            openers.accepted = row.accepted;
            QStringList messages;
            const QStringList calls = RunAction(filled, row.slot, openers, messages);
            QStringList expected;
            for (const QString& call : row.calls)
                expected << QString(call).replace("%root", QString::fromStdString(filled.fixture.root));
            QVERIFY2(calls == expected, qPrintable(row.selection + ": " + calls.join('|')));
            QCOMPARE(messages, QStringList());
            QCOMPARE(filled.dialog.m_refreshes, row.refreshes);
        }
        // Rename accepted refreshes; without openers nothing is done.
        {
            Filled filled;
            filled.dialog.m_countRefreshesOnly = true;
            filled.Select({"local.txt", "gone.txt"});
            openers.accepted = true;
            QStringList messages;
            RunAction(filled, &CMOXWorkingDirDiffDlg::slotRenameServer, openers, messages);
            QCOMPARE(filled.dialog.m_refreshes, 1);
        }
        Filled filled;
        filled.dialog.m_countRefreshesOnly = true;
        filled.Select({"gone.txt"});
        MOXOpeners::Install<CMOXRemoveOnServerOpener>({});
        filled.dialog.m_buttonRemove->setEnabled(true);
        const QStringList messages = Driver({}).Run([&] { filled.dialog.slotRemove(); });
        QCOMPARE(messages, QStringList());
        QCOMPARE(filled.dialog.m_refreshes, 0);
    }

    // History opens the history dialog itself without its differences
    // report: the comparison is the report here. The wait cursor shows
    // while the dialog is built over the comparison, and is gone when it
    // runs.
    void theHistoryItOpensHidesTheDifferencesReport() {
        Filled filled;
        filled.Select({"s.txt"});
        filled.dialog.m_buttonHistory->setEnabled(true);
        CMOXHistoryDlg::RegisterAsHistoryOpener();
        // The cursor as each child of the comparison dialog is made.
        struct Watch : QObject {
            QList<bool> waiting;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::ChildAdded) {
                    const QCursor* cursor = QApplication::overrideCursor();
                    waiting << (cursor && cursor->shape() == Qt::WaitCursor);
                }
                return false;
            }
        } watch;
        int opened = 0;
        bool hidden = false, waitingWhenShown = true;
        Driver driver({tmoxqtest::On<CMOXHistoryDlg>([&](CMOXHistoryDlg& dialog) {
            ++opened;
            const auto* pane = qobject_cast<const CMOXFileHistoryPane*>(dialog.GetPane());
            hidden = pane && pane->IsDifferencesReportHidden();
            const QCursor* cursor = QApplication::overrideCursor();
            waitingWhenShown = cursor && cursor->shape() == Qt::WaitCursor;
            dialog.reject();
        })});
        filled.dialog.installEventFilter(&watch);
        driver.Run([&] { filled.dialog.slotHistory(); });
        filled.dialog.removeEventFilter(&watch);
        MOXOpeners::Install<CMOXHistoryOpener>({});
        QCOMPARE(opened, 1);
        QVERIFY(hidden);
        QVERIFY2(!watch.waiting.isEmpty() && watch.waiting.first(),
                 "the history dialog was made without the wait cursor");
        QVERIFY(!waitingWhenShown);
    }

    void viewOpensTheLocalCopyOrTheServersVersion() {
        const struct {
            QString selection;
            Slot slot;
            QStringList launched;  // %root: the working folder
        } rows[] = {
            {"edited.txt",
             &CMOXWorkingDirDiffDlg::slotViewLocal,
             {"branch= file=edited.txt version= path=%root/edited.txt view=1 local=1 outputs=0 application="}},
            {"edited.txt",
             &CMOXWorkingDirDiffDlg::slotViewServer,
             {"branch=Main file=edited.txt version= path= view=1 local=0 outputs=0 application="}},
            // Only here: no file record, only the path.
            {"local.txt",
             &CMOXWorkingDirDiffDlg::slotViewLocal,
             {"branch= file=none version= path=%root/local.txt view=1 local=1 outputs=0 application="}},
            // The button alone, by the row's status: identical and missing
            // on the server show the local copy, missing locally the
            // server's version, any other status nothing.
            {"same.txt",
             &CMOXWorkingDirDiffDlg::slotViewButtonClicked,
             {"branch= file=same.txt version= path=%root/same.txt view=1 local=1 outputs=0 application="}},
            {"local.txt",
             &CMOXWorkingDirDiffDlg::slotViewButtonClicked,
             {"branch= file=none version= path=%root/local.txt view=1 local=1 outputs=0 application="}},
            {"gone.txt",
             &CMOXWorkingDirDiffDlg::slotViewButtonClicked,
             {"branch=Main file=gone.txt version= path= view=1 local=0 outputs=0 application="}},
            {"sub", &CMOXWorkingDirDiffDlg::slotViewLocal, {}},
        };
        for (const auto& row : rows) {
            Filled filled;
            filled.dialog.m_rights = tmoxqtest::kAllRights;
            filled.Select({row.selection});
            if (row.slot == &CMOXWorkingDirDiffDlg::slotViewButtonClicked)
                QVERIFY2(!filled.dialog.m_buttonView->menu(), qPrintable(row.selection));
            if (row.selection == "sub") filled.dialog.m_actionViewLocal->setEnabled(true);
            (filled.dialog.*row.slot)();
            QStringList expected;
            for (const QString& text : row.launched)
                expected << QString(text).replace("%root", QString::fromStdString(filled.fixture.root));
            QVERIFY2(filled.doc.launched == expected,
                     qPrintable(row.selection + ": " + filled.doc.launched.join('|')));
        }
        // A status with both views offered carries the drop-down: the button
        // itself does nothing; without it, different contents do nothing.
        Filled filled;
        filled.dialog.m_rights = tmoxqtest::kAllRights;
        filled.Select({"edited.txt"});
        QVERIFY(filled.dialog.m_buttonView->menu());
        filled.dialog.slotViewButtonClicked();
        filled.dialog.m_buttonView->setMenu(nullptr);
        filled.dialog.slotViewButtonClicked();
        QCOMPARE(filled.doc.launched, QStringList());
    }

    void shelveTakesChangedFilesOrOneRepository() {
        const struct {
            QStringList selection;
            bool mapped;
            QStringList shelved;  // "single ..." for the one-item form; %root the working folder
        } rows[] = {
            {{"edited.txt", "touched.txt", "same.txt", "gone.txt", "newer.txt"},
             false,
             {"Main/src : edited.txt @ %root", "Main/src : touched.txt @ %root"}},
            {{"same.txt"}, false, {}},
            {{"newer.txt", "gone.txt"}, false, {}},
            {{"local.txt"}, false, {"Main/src : local.txt @ %root"}},
            // Files inside folders only here: copies named below the nearest
            // repository on the server.
            {{"x.txt", "y.txt"},
             false,
             {"Main/src : extra/deep/y.txt @ %root", "Main/src : extra/x.txt @ %root"}},
            {{"sub"}, false, {"single Main/src/sub : sub @ %root/sub"}},
            {{"extra"}, true, {"single Main/src : extra @ %root"}},
            {{"deep"}, true, {"single Main/src : extra/deep @ %root"}},
            {{"extra"}, false, {}},
            {{"sub", "edited.txt"}, false, {}},
        };
        for (const auto& row : rows) {
            Filled filled;
            filled.fixture.dir.write("work/extra/deep/y.txt", "y\n");
            std::unique_ptr<CMOXFileList> list(filled.fixture.ServerList());
            CMOXCloakedRepoList cloaked;
            filled.dialog.GetController()->GetModel()->UpdateWorkingDirDiffResults(nullptr, cloaked, *list, true,
                                                                                   false, nullptr);
            filled.dialog.slotFilterOptionsChanged();
            filled.dialog.m_mappedRecursively = row.mapped;
            filled.Select(row.selection);
            CMOXWorkingDirDiffDlg::ShelveSelection selection;
            filled.dialog.GetShelveSelection(selection);
            QStringList shelved;
            if (selection.single) shelved << "single " + Placed(*selection.single);
            for (uint32_t i = 1; i <= selection.files.GetCount(); ++i)
                shelved << Placed(*selection.files.FetchMOXFileListObjAt(i));
            QStringList expected;
            for (const QString& text : row.shelved)
                expected << QString(text).replace("%root", QString::fromStdString(filled.fixture.root));
            QVERIFY2(shelved == expected, qPrintable(row.selection.join(',') + ": " + shelved.join('|')));

            // Nothing left: the action says so.
            if (!row.shelved.isEmpty()) continue;
            const QStringList messages = Driver({}).Run([&] { filled.dialog.slotShelve(); });
            QCOMPARE(messages, QStringList{"None of the selected files can be shelved."});
            QVERIFY(!filled.dialog.m_bShelvesChanged);
        }
    }

    void shelveRunsTheShelveDialogThroughTheDevServer() {
        const struct {
            QStringList selection;
            bool accepted;
            QStringList listed;
            QString shelved;  // the files of the shelf "One"
        } rows[] = {
            {{"a.txt", "n.txt"}, false, {"Main/src/a.txt", "Main/src/n.txt"}, ""},
            {{"a.txt", "n.txt"}, true, {"Main/src/a.txt", "Main/src/n.txt"}, "a.txt,n.txt"},
            // A folder only here, mapped recursively: its files at OK; a file
            // inside it, named below the compared repository.
            {{"extra"}, true, {}, "x.txt"},
            {{"x.txt"}, true, {"Main/src/extra/x.txt"}, "x.txt"},
        };
        for (const auto& row : rows) {
            tmoxtest::TempDir dir;
            const std::string work = dir.path() + "/work";
            RecordEdited(dir, "a.txt", "1");
            dir.write("work/n.txt", "new one\n");
            dir.write("work/extra/x.txt", "x\n");
            Served served;
            QVERIFY2(served.Start(work, {"file Main/src/a.txt text 1 0 a"}), served.server.error().c_str());
            TestDlg& dialog = *served.dialog;
            dialog.m_mappedRecursively = true;
            SelectServed(dialog, row.selection);
            QVERIFY(dialog.m_buttonShelve->isEnabled());
            QStringList listed;
            const bool accept = row.accepted;
            const QStringList texts =
                Driver({tmoxqtest::On<CMOXShelveFilesDlg>([&listed, accept](CMOXShelveFilesDlg& shelve) {
                    listed = ListTexts(shelve.GetFileList());
                    shelve.m_paneShelfDetails->m_editName->setText("One");
                    if (accept)
                        shelve.m_buttonOK->click();
                    else
                        shelve.reject();
                })}).Run([&] { dialog.slotShelve(); });
            QVERIFY2(texts.isEmpty(), qPrintable(texts.join('|')));
            QCOMPARE(listed, row.listed);
            QCOMPARE(dialog.m_bShelvesChanged, row.accepted);
            CMOXShelfList* shelves = nullptr;
            served.doc.Comms()->GetShelfList("Main", CZQString(), false, false, shelves);
            std::unique_ptr<CMOXShelfList> owned(shelves);
            const CMOXShelf* shelf = shelves ? shelves->FetchMOXShelfByName("One") : nullptr;
            QStringList names;
            for (uint32_t i = 1; shelf && i <= shelf->m_files.GetCount(); ++i)
                names << Q(shelf->m_files.FetchMOXShelfFileAt(i)->m_fileName);
            names.sort();
            QCOMPARE(names.join(','), row.shelved);
            // Shelving leaves the local files as they are; no refresh.
            QCOMPARE(tmoxtest::TempDir::read(work + "/a.txt"), std::string("the user's edit\n"));
            QCOMPARE(tmoxtest::TempDir::read(work + "/n.txt"), std::string("new one\n"));
            QCOMPARE(dialog.m_refreshes, 0);
        }
    }

    // Opened without a repository the dialog has nothing to act on: every
    // action ends at its guard, whatever its button says.
    void withoutARepositoryEveryActionDoesNothing() {
        CMOXClientDoc doc;
        std::unique_ptr<CMOXBranch> branch(tmoxqtest::MainBranch());
        TestDlg dialog(nullptr, &doc, branch.get(), nullptr);
        dialog.m_countRefreshesOnly = true;
        Openers openers;
        const Slot actions[] = {&CMOXWorkingDirDiffDlg::slotGet,          &CMOXWorkingDirDiffDlg::slotCheckIn,
                              &CMOXWorkingDirDiffDlg::slotShelve,       &CMOXWorkingDirDiffDlg::slotRemove,
                              &CMOXWorkingDirDiffDlg::slotRenameServer, &CMOXWorkingDirDiffDlg::slotDifferences,
                              &CMOXWorkingDirDiffDlg::slotMerge,        &CMOXWorkingDirDiffDlg::slotHistory,
                              &CMOXWorkingDirDiffDlg::slotProperties,   &CMOXWorkingDirDiffDlg::slotViewLocal,
                              &CMOXWorkingDirDiffDlg::slotViewServer,   &CMOXWorkingDirDiffDlg::slotViewButtonClicked};
        for (const Slot slot : actions) {
            const QStringList messages = Driver({}).Run([&] { (dialog.*slot)(); });
            QCOMPARE(messages, QStringList());
        }
        QCOMPARE(openers.calls, QStringList());
        QCOMPARE(dialog.m_refreshes, 0);
    }

    void getFetchesFilesOfOneAndOfSeveralRepositories() {
        const struct {
            QStringList selection;
            bool accepted;
            QStringList fetched;  // the files on disk afterwards
        } rows[] = {
            {{"a.txt"}, true, {"a.txt"}},
            {{"a.txt", "s.txt"}, true, {"a.txt", "sub/s.txt"}},
            {{"a.txt", "s.txt"}, false, {}},
        };
        for (const auto& row : rows) {
            tmoxtest::TempDir dir;
            const std::string work = dir.path() + "/work";
            dir.write("work/sub/keep.txt", "the user's own\n");
            Served served;
            QVERIFY2(served.Start(work, {"file Main/src/a.txt text 1 0 a", "file Main/src/sub/s.txt text 1 0 s",
                                         "workdir ann Main Main/src/sub " + work + "/sub"}),
                     served.server.error().c_str());
            TestDlg& dialog = *served.dialog;
            SelectServed(dialog, row.selection);
            QVERIFY(dialog.m_buttonGet->isEnabled());
            const bool accept = row.accepted;
            Driver({tmoxqtest::On<CMOXGetFilesDlg>([accept](CMOXGetFilesDlg& get) {
                if (accept)
                    get.accept();
                else
                    get.reject();
            })}).Run([&] { dialog.slotGet(); });
            QStringList fetched;
            for (const char* name : {"a.txt", "sub/s.txt"})
                if (tmoxtest::Exists(work + "/" + name)) fetched << name;
            QCOMPARE(fetched, row.fetched);
            QCOMPARE(tmoxtest::TempDir::read(work + "/sub/keep.txt"), std::string("the user's own\n"));
            // Accepted: the comparison was fetched again.
            QCOMPARE(dialog.m_refreshes, row.accepted ? 1 : 0);
            dialog.m_checkShowIdentical->setChecked(true);
            dialog.slotFilterOptionsChanged();
            QCOMPARE(StatusOf(dialog, "a.txt"),
                     int32_t(row.accepted ? kWorkingDirDiffIdentical : kWorkingDirDiffMissingLocal));
        }
    }

    // The question before a local rename is cut to 1023 bytes, never inside
    // a character: at the limit it is whole, one past it loses its last
    // byte, and a two-byte letter of the target's path across the cut goes
    // whole. Answered No, nothing moves.
    void theLocalRenameQuestionIsCutAtACharacterBoundary() {
        const QByteArray letter("\xc3\xa9");
        enum class Cut { kNone, kLastByte, kInLetter };
        const struct {
            Cut cut;
            int shown;
        } rows[] = {{Cut::kNone, 1023}, {Cut::kLastByte, 1023}, {Cut::kInLetter, 1022}};
        for (const auto& row : rows) {
            tmoxtest::TempDir dir;
            // The working folder below folders of two-byte letters, and the
            // local file's name padded, until the question has the row's cut.
            auto question = [&](int letters, int pad, std::string& work, std::string& name) {
                work = dir.path() + "/work";
                for (int i = 0; i < letters; i += 100) {
                    work += "/";
                    for (int j = i; j < std::min(letters, i + 100); ++j) work += letter.toStdString();
                }
                name = "local" + std::string(pad, 'x') + ".txt";
                return QByteArray::fromStdString("You are about to rename the local file from \"" + work + "/" +
                                                 name + "\" to \"" + work +
                                                 "/gone.txt\".\nThere is no undo available.\nAre you sure "
                                                 "you would like to rename the local file?");
            };
            std::string work, name;
            QByteArray whole;
            bool found = false;
            for (int letters = 0; letters < 600 && !found; ++letters)
                for (int pad = 0; pad < 4 && !found; ++pad) {
                    whole = question(letters, pad, work, name);
                    found = row.cut == Cut::kNone       ? whole.size() == 1023
                            : row.cut == Cut::kLastByte ? whole.size() == 1024
                                                        : whole.size() > 1100 && (whole[1023] & 0xC0) == 0x80;
                }
            QVERIFY(found);
            const std::string local = work.substr(dir.path().size() + 1) + "/" + name;
            dir.write(local, "mine\n");
            Served served;
            QVERIFY2(served.Start(work, {"file Main/src/gone.txt text 1 0 g"}), served.server.error().c_str());
            TestDlg& dialog = *served.dialog;
            SelectServed(dialog, {QString::fromStdString(name), "gone.txt"});
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            const QStringList texts = Driver({tmoxqtest::AnswerNotingIcon("&No", icon)}).Run([&] {
                dialog.slotMoveOrRenameLocal();
            });
            QCOMPARE(texts.size(), 1);
            QCOMPARE(texts.first().toUtf8(), whole.left(row.shown).trimmed());
            QCOMPARE(icon, QMessageBox::Warning);
            QCOMPARE(tmoxtest::TempDir::read(dir.file(local)), std::string("mine\n"));
            QVERIFY(!tmoxtest::Exists(work + "/gone.txt"));
        }
    }

    // A "%s" in a path is text like any other: the question and the failure
    // boxes of a local rename or move name the real paths, each "%s" of a
    // text filled once. What is in the target's way (made after the listing)
    // stays, and so does the local file unless it moved.
    void theLocalRenameTextsKeepAPercentSInAPath() {
        enum class InTheWay { kNothing, kFolderAtTarget, kFileAtSub };
        const QString rename = QStringLiteral(
            "You are about to rename the local file from \"<w>/a%sb.txt\" to \"<w>/gone.txt\".\nThere is no "
            "undo available.\nAre you sure you would like to rename the local file?");
        const QString move = QStringLiteral(
            "You are about to move the local file from \"<w>/a%sb.txt\" to \"<w>/<to>/a%sb.txt\".\nThere is "
            "no undo available.\nAre you sure you would like to move the local file?");
        const struct {
            const char* folder;  // the working folder, below the test's folder
            const char* server;  // the file missing locally, below Main/src
            InTheWay way;
            QStringList answers;
            QStringList texts;  // "<w>" the working folder
            bool moved;
        } rows[] = {
            {"work", "gone.txt", InTheWay::kNothing, {"&No"}, {rename}, false},
            {"w%sk", "gone.txt", InTheWay::kNothing, {"&No"}, {rename}, false},
            {"w%sk", "gone.txt", InTheWay::kNothing, {"&Yes"}, {rename}, true},
            {"w%sk",
             "gone.txt",
             InTheWay::kFolderAtTarget,
             {"&Yes", "&Yes", "OK"},
             {rename, "The local file \"<w>/gone.txt\" already exists.\nDo you want to replace it?",
              "Unable to replace the local file \"<w>/gone.txt\"."},
             false},
            {"w%sk",
             "sub/a%sb.txt",
             InTheWay::kFileAtSub,
             {"&Yes", "OK"},
             {QString(move).replace("<to>", "sub"), "Unable to rename \"<w>/a%sb.txt\" to \"<w>/sub/a%sb.txt\"."},
             false},
            {"w%sk",
             "sub/deeper/a%sb.txt",
             InTheWay::kFileAtSub,
             {"&Yes", "OK"},
             {QString(move).replace("<to>", "sub/deeper"), "Unable to create the directory \"<w>/sub/deeper\"."},
             false},
        };
        for (const auto& row : rows) {
            tmoxtest::TempDir dir;
            const std::string work = dir.path() + "/" + row.folder;
            dir.write(std::string(row.folder) + "/a%sb.txt", "mine\n");
            Served served;
            QVERIFY2(served.Start(work, {std::string("file Main/src/") + row.server + " text 1 0 g"}),
                     served.server.error().c_str());
            TestDlg& dialog = *served.dialog;
            const std::string server = row.server;
            const QString name = QString::fromStdString(server.substr(server.rfind('/') + 1));
            SelectServed(dialog, {"a%sb.txt", name});
            QVERIFY(dialog.m_buttonResolveMissing->isEnabled());
            QAction* command = dialog.m_buttonResolveMissing->menu()->actions().first();
            QCOMPARE(command->text(), QString(row.way == InTheWay::kFileAtSub ? "Move Local..." : "Rename Local..."));
            if (row.way == InTheWay::kFolderAtTarget) dir.write(std::string(row.folder) + "/gone.txt/own.txt", "own\n");
            if (row.way == InTheWay::kFileAtSub) dir.write(std::string(row.folder) + "/sub", "own\n");
            std::deque<tmoxqtest::Step> steps;
            for (const QString& answer : row.answers) steps.push_back(Answer(answer));
            const QStringList texts = Driver(steps).Run([&] { command->trigger(); });
            QStringList expected;
            for (const QString& text : row.texts)
                expected << QString(text).replace("<w>", QString::fromStdString(work));
            QCOMPARE(texts, expected);
            const std::string target = work + "/" + server;
            if (row.moved) {
                QCOMPARE(tmoxtest::TempDir::read(target), std::string("mine\n"));
                QVERIFY(!tmoxtest::Exists(work + "/a%sb.txt"));
            } else {
                QCOMPARE(tmoxtest::TempDir::read(work + "/a%sb.txt"), std::string("mine\n"));
            }
            if (row.way == InTheWay::kNothing && !row.moved) QVERIFY(!tmoxtest::Exists(target));
            if (row.way == InTheWay::kFolderAtTarget)
                QCOMPARE(tmoxtest::TempDir::read(work + "/gone.txt/own.txt"), std::string("own\n"));
            if (row.way == InTheWay::kFileAtSub)
                QCOMPARE(tmoxtest::TempDir::read(work + "/sub"), std::string("own\n"));
            QCOMPARE(dialog.m_refreshes, row.moved ? 1 : 0);
        }
    }

    void checkInChecksOutFirstAtTheRecordedVersion() {
        tmoxtest::TempDir dir;
        const std::string work = dir.path() + "/work";
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}) RecordEdited(dir, name, "1");
        Served served;
        QVERIFY2(served.Start(work, {"file Main/src/a.txt text 1 0 a", "file Main/src/a.txt text 2 0 a2",
                                     "file Main/src/b.txt text 1 0 b", "file Main/src/c.txt text 1 0 c",
                                     "file Main/src/d.txt text 1 0 d", "file Main/src/e.txt text 1 0 e",
                                     "file Main/src/e.txt text 2 0 e2", "checkout ann Main Main/src/b.txt exclusive " + work,
                                     "checkout bob Main Main/src/c.txt exclusive /elsewhere"}),
                 served.server.error().c_str());
        TestDlg& dialog = *served.dialog;
        // a.txt is not checked out (its version is older than the server's);
        // b.txt is ann's already.
        SelectServed(dialog, {"a.txt", "b.txt"});
        QVERIFY(dialog.m_buttonCheckIn->isEnabled());
        QStringList listed;
        QString version;
        const QStringList texts =
            Driver({tmoxqtest::On<CMOXCheckInDlg>([&](CMOXCheckInDlg& checkIn) {
                listed = ListTexts(checkIn.GetFileList());
                const CMOXFileListObj* a = checkIn.GetFileList()->FindMOXFileListObj("Main/src", "a.txt", true);
                if (a) version = Q(a->m_checkedOutVersion);
                checkIn.reject();
            })}).Run([&] { dialog.slotCheckIn(); });
        QCOMPARE(texts, QStringList());
        QCOMPARE(listed, (QStringList{"Main/src/a.txt", "Main/src/b.txt"}));
        QCOMPARE(version, QString("1"));
        // One check-out went out, for a.txt at the version its metadata line
        // records; nothing was written locally.
        QCOMPARE(served.record.Count(CMOXRequestCheckoutFile::kType), size_t(1));
        CMOXRequestCheckoutFile sent;
        QVERIFY(served.record.ReadLast(CMOXRequestCheckoutFile::kType, sent));
        QCOMPARE(Q(sent.m_filePath), QString("Main/src/a.txt"));
        QCOMPARE(Q(sent.m_version), QString("1"));
        QCOMPARE(Q(sent.m_localVersion), QString("1"));
        for (const char* name : {"a.txt", "b.txt"})
            QCOMPARE(tmoxtest::TempDir::read(work + "/" + name), std::string("the user's edit\n"));
        QCOMPARE(dialog.m_refreshes, 0);

        // A file another user holds is not checked out, so nothing is left
        // to check in.
        SelectServed(dialog, {"c.txt"});
        QVERIFY(dialog.m_buttonCheckIn->isEnabled());
        const QStringList refused = Driver({Answer("&Skip")}).Run([&] { dialog.slotCheckIn(); });
        QCOMPARE(refused, (QStringList{"Unable to check out the following file: \nMain/src/c.txt \nIt is locked by "
                                       "another user.",
                                       "None of the selected files can be checked in."}));
        QCOMPARE(tmoxtest::TempDir::read(work + "/c.txt"), std::string("the user's edit\n"));

        // A file checked out to ann since the comparison was fetched: the
        // server answers 52, passed over without a question, and the file
        // is not checked in.
        std::unique_ptr<CMOXFileListObj> d(File("Main/src", "d.txt", 0, 0, "1"));
        std::vector<CMOXFileListObj*> files{d.get()}, received;
        CZQStringList versions;
        versions.AddStringToList("1");
        dialog.ProcessCheckOuts(nullptr, versions, files, received);
        QCOMPARE(received.size(), size_t(1));
        SelectServed(dialog, {"d.txt"});
        QVERIFY(dialog.m_buttonCheckIn->isEnabled());
        QCOMPARE(Driver({}).Run([&] { dialog.slotCheckIn(); }),
                 QStringList{"None of the selected files can be checked in."});
        QCOMPARE(tmoxtest::TempDir::read(work + "/d.txt"), std::string("the user's edit\n"));

        // Without a recorded version the server checks out its latest, and
        // that is the version the file is taken to be checked out at.
        std::unique_ptr<CMOXFileListObj> e(File("Main/src", "e.txt", 0, 0, ""));
        std::vector<CMOXFileListObj*> unrecorded{e.get()}, got;
        CZQStringList none;
        none.AddStringToList("");
        dialog.ProcessCheckOuts(nullptr, none, unrecorded, got);
        QCOMPARE(got.size(), size_t(1));
        QCOMPARE(Q(e->m_checkedOutVersion), QString("2"));
        QCOMPARE(tmoxtest::TempDir::read(work + "/e.txt"), std::string("the user's edit\n"));
    }
};

TMOX_QTEST_CLASS(CMOXWorkingDirDiffActionsTest)
#include "CMOXWorkingDirDiffActions_test.moc"
