// The main window's Pending Changelists pane through the devserver, from its
// buttons and the pane's commands: Move Action into another changelist, Edit
// Action on a pending check-in, Remove Action, and Differences of a pending
// check-in in the user's comparison tool (a stand-in script).
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>

#include "comms/CMOXComms.h"
#include "gui/changelists/CMOXChangelistDetailsDlg.h"
#include "gui/changelists/CMOXChangelistsDlg.h"
#include "gui/changelists/CMOXChangelistMoveActionsDlg.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/operations/CMOXAdvancedDiffDlg.h"
#include "gui/changelists/CMOXChangelistsPane.h"
#include "gui/operations/CMOXChangelistRenameDlg.h"
#include "gui/operations/CMOXCheckInDlg.h"
#include "gui/operations/CMOXCheckoutFilesDlg.h"
#include "gui/run/CMOXCreateDirectoryDlg.h"
#include "gui/browse/CMOXSourceView.h"
#include "records/CMOXChangelist.h"
#include "comms/CMOXFileListQuery.h"
#include "records/CMOXFileListObj.h"
#include "records/CMOXDiffMergeSettings.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ChangelistActions.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/ScriptTool.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Driver;
using tmoxqtest::On;

// demo's pending changelists "Work" (a check-in of main.c, checked out to
// the working folder) and "Other", over a main window showing its pane.
struct PendingRun {
    // workLines: seed lines of Work's own (its computer, say); docked: the
    // window mode.
    explicit PendingRun(const std::vector<std::string>& extra = {}, const std::vector<std::string>& workLines = {},
                        bool docked = true) {
        std::vector<std::string> seed{"--line", "repo Demo/src",
                                      "--line", "file Demo/src/main.c text 1 0 int main(void) { return 0; }\\n",
                                      "--line", "file Demo/src/main.c text 2 0 int main(void) { return 1; }\\n",
                                      "--line", "workdir demo Demo Demo/src " + work.path(),
                                      "--line", "checkout demo Demo Demo/src/main.c exclusive " + work.path(),
                                      "--line", "changelist Demo Demo demo pending 1600000000 Work",
                                      "--line", "changelistaction checkin Demo/src/main.c version=2 local=" +
                                                    work.file("main.c") + " comment=old"};
        for (const std::string& line : workLines) seed.insert(seed.end(), {"--line", line});
        seed.insert(seed.end(), {"--line", "changelist Demo Demo demo pending 1600000100 Other"});
        seed.insert(seed.end(), extra.begin(), extra.end());
        work.write("main.c", "int main(void) { return 2; }\n");
        ok = mainwintest::StartServer(server, seed);
        if (!ok) return;
        mainwintest::SaveServer(server.port(), "demo", "demo", true, {QStringLiteral("ShowPendingChangelists:true")});
        if (!docked)
            mainwintest::WriteSettings(mainwintest::ReadSettings().replaceInStrings(
                QStringLiteral("IsDockedUIMode:true"), QStringLiteral("IsDockedUIMode:false")));
        // The window reads the settings as it is made.
        owned = std::make_unique<CMOXDocWindow>();
    }
    // Logged in with a source view on Demo/src; the pane lists Work.
    bool Open() {
        if (!ok || !owned || !mainwintest::LogInWithSourceViewAt(W(), "Demo/src")) return Why("no source view");
        pane = W().GetChangelistsPane();
        if (!pane) return Why("no pane");
        pane->Refresh();
        return QTest::qWaitFor([&] { return Row("Work") != nullptr; }, 10000) || Why("no row Work");
    }
    static bool Why(const char* text) {
        qWarning("%s", text);
        return false;
    }
    QTreeWidgetItem* Row(const char* name) { return pane ? tmoxqtest::ChangelistRow(*pane, name) : nullptr; }
    bool SelectAction(const char* name) {
        QTreeWidgetItem* row = Row(name);
        if (!row || row->childCount() == 0) return false;
        pane->GetTreeWidget()->clearSelection();
        row->child(0)->setSelected(true);
        pane->slotUpdateButtonEnables();
        return true;
    }
    // "name:file,file" of demo's pending changelists on the server, sorted.
    QStringList OnServer() {
        CMOXChangelistList* raw = nullptr;
        W().Comms()->GetChangelists(raw, "Demo", true, "", 0, nullptr, "", 0, true, 0, true);
        std::unique_ptr<CMOXChangelistList> list(raw);
        QStringList out;
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
            const CMOXChangelist* c = list->FetchChangelistAt(i);
            QStringList files;
            for (uint32_t e = 1; e <= c->GetEventCount(); ++e)
                files << ToQString(c->GetEventAt(e)->m_name) + "=" + ToQString(c->GetEventAt(e)->GetComment());
            out << ToQString(c->m_name) + ":" + files.join(",");
        }
        out.sort();
        return out;
    }

    // Who holds a file of Demo/src checked out on the server ("" when none).
    QString HolderOnServer(const char* name) {
        CMOXFileList* raw = nullptr;
        W().Comms()->GetFileList(CMOXFileListQuery(CZQString("Demo/src"), CZQString("Demo")), raw);
        std::unique_ptr<CMOXFileList> list(raw);
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
            const CMOXFileListObj* item = list->FetchMOXFileListObjAt(i);
            if (!item->IsRepository() && item->m_name.Compare(name) == 0 &&
                (item->m_flags & CMOXFileListObj::kFlagCheckedOut))
                return ToQString(item->m_checkedOutBy);
        }
        return QString();
    }

    // The latest version of a file of Demo/src on the server ("" when none).
    QString VersionOnServer(const char* name) {
        CMOXFileList* raw = nullptr;
        W().Comms()->GetFileList(CMOXFileListQuery(CZQString("Demo/src"), CZQString("Demo")), raw);
        std::unique_ptr<CMOXFileList> list(raw);
        for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
            const CMOXFileListObj* item = list->FetchMOXFileListObjAt(i);
            if (!item->IsRepository() && item->m_name.Compare(name) == 0) return ToQString(item->m_version);
        }
        return QString();
    }

    tmoxtest::TempDir work;
    tmoxtest::DevServer server;
    bool ok = false;
    std::unique_ptr<CMOXDocWindow> owned;
    CMOXDocWindow& W() { return *owned; }
    CMOXChangelistsPane* pane = nullptr;
};

// A progress dialog is on the screen, or its own timer is about to show it.
bool ProgressShowsOrWaitsToShow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* progress = qobject_cast<QProgressDialog*>(widget);
        if (!progress) continue;
        if (progress->isVisible()) return true;
        for (const QTimer* timer : progress->findChildren<QTimer*>())
            if (timer->isActive()) return true;
    }
    return false;
}

}  // namespace

class CMOXDocWindowChangelistsTest : public QObject {
    Q_OBJECT

private slots:
    // Move Action from the pane's button: the check-in goes to "Other".
    void moveActionFromThePane() {
        PendingRun run;
        QVERIFY2(run.ok, run.server.error().c_str());
        QVERIFY(run.Open());
        QVERIFY(run.SelectAction("Work"));
        QVERIFY(run.pane->m_buttonMoveAction->isEnabled());
        QStringList offered;
        Driver driver({On<CMOXChangelistMoveActionsDlg>([&](CMOXChangelistMoveActionsDlg& d) {
            for (int i = 0; i < d.m_comboDestination->count(); ++i) offered << d.m_comboDestination->itemText(i);
            d.m_comboDestination->setCurrentIndex(d.m_comboDestination->findText("Other"));
            d.m_buttonOk->click();
        })});
        const QStringList shown = driver.Run([&] { run.pane->m_buttonMoveAction->click(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(offered, (QStringList{"<New changelist>", "Other"}));
        QCOMPARE(run.OnServer(), (QStringList{"Other:main.c=old", "Work:"}));
        QVERIFY(QTest::qWaitFor([&] { return run.Row("Other") && run.Row("Other")->childCount() == 1; }, 10000));
        run.W().slotactionWindowCloseAll(true);
    }

    // A changelist whose name and computer hold a right-to-left override and
    // a line feed: the pane's row, the details dialog and the move dialog's
    // choice show them escaped; the action moved there lands in the
    // changelist the name's own bytes name.
    void hostileNamesShowEscapedAndMoveByTheirBytes() {
        const char kName[] = "ev\xE2\x80\xAEil\x0Aname";
        const QString shownName = QString::fromUtf8("ev\\u{202E}il\\x0Aname");
        PendingRun run({"--line", "changelist Demo Demo demo pending 1600000200 ev\\xE2\\x80\\xAEil\\x0Aname",
                        "--line", "changelistcomputer pc\\xE2\\x80\\xAE\\x0D1"});
        QVERIFY2(run.ok, run.server.error().c_str());
        QVERIFY(run.Open());
        QVERIFY(QTest::qWaitFor([&] { return run.Row(kName) != nullptr; }, 10000));
        QTreeWidgetItem* row = run.Row(kName);
        QCOMPARE(row->text(0), shownName);
        QCOMPARE(row->text(5), QStringLiteral("demo"));

        run.pane->GetTreeWidget()->clearSelection();
        row->setSelected(true);
        QString changelistField, machineField;
        Driver details({On<CMOXChangelistDetailsDlg>([&](CMOXChangelistDetailsDlg& d) {
            changelistField = d.m_peditChangelist->text();
            machineField = d.m_peditMachine->text();
            d.reject();
        })});
        QStringList shown = details.Run([&] { run.pane->slotactionCLDetails(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QVERIFY2(changelistField.startsWith(shownName + " (ID #"), qPrintable(changelistField));
        QCOMPARE(machineField, QString::fromUtf8("pc\\u{202E}\\x0D1"));

        QVERIFY(run.SelectAction("Work"));
        QStringList offered;
        Driver move({On<CMOXChangelistMoveActionsDlg>([&](CMOXChangelistMoveActionsDlg& d) {
            for (int i = 0; i < d.m_comboDestination->count(); ++i) offered << d.m_comboDestination->itemText(i);
            d.m_comboDestination->setCurrentIndex(d.m_comboDestination->findText(shownName));
            d.m_buttonOk->click();
        })});
        shown = move.Run([&] { run.pane->m_buttonMoveAction->click(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(offered, (QStringList{"<New changelist>", shownName, "Other"}));
        QCOMPARE(run.OnServer(), (QStringList{"Other:", "Work:", QString::fromUtf8(kName) + ":main.c=old"}));
        run.W().slotactionWindowCloseAll(true);
    }

    // Edit Action through the pane's command: the check-in dialog, locked on
    // Work, replaces the action with the new comment; the local file stays.
    void editActionFromThePane() {
        PendingRun run;
        QVERIFY2(run.ok, run.server.error().c_str());
        QVERIFY(run.Open());
        QVERIFY(run.SelectAction("Work"));
        QAction* command = run.pane->GetActions()->actionCLEditAction;
        QVERIFY(command && command->isEnabled());
        QString preset;
        Driver driver({On<CMOXCheckInDlg>([&](CMOXCheckInDlg& d) {
            preset = d.m_editComments->toPlainText();
            d.m_editComments->setPlainText("edited");
            d.m_buttonOK->click();
        })});
        const QStringList shown = driver.Run([&] { command->trigger(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QCOMPARE(preset, QString("old"));
        QCOMPARE(run.OnServer(), (QStringList{"Other:", "Work:main.c=edited"}));
        QCOMPARE(tmoxtest::TempDir::read(run.work.file("main.c")), std::string("int main(void) { return 2; }\n"));
        run.W().slotactionWindowCloseAll(true);
    }

    // A check-in recorded by Check Out into a pending changelist, edited
    // from the pane's Edit Action Details and from the Changelists dialog's,
    // in either window mode: the check-in dialog shows the recorded check-in
    // (its file, its comment, locked on its changelist), also one of a
    // file the user does not hold checked out (nobody holds it): its OK
    // cannot record it again and says why, the action left as it was.
    void editActionShowsTheRecordedCheckIn() {
        const struct {
            const char* name;
            bool docked;
            bool fromDialog;
            bool held;
        } rows[] = {
            {"pane, docked", true, false, true},
            {"pane, top-level", false, false, true},
            {"dialog, top-level", false, true, true},
            {"pane, docked, held by nobody", true, false, false},
        };
        for (const auto& row : rows) {
            std::vector<std::string> extra{"--line", "file Demo/src/util.c text 1 0 util\\n"};
            if (!row.held)
                extra.insert(extra.end(), {"--line", "changelist Demo Demo demo pending 1600000300 Third", "--line",
                                           "changelistaction checkin Demo/src/util.c version=1 comment=recorded"});
            PendingRun run(extra, {}, row.docked);
            QVERIFY2(run.ok, run.server.error().c_str());
            QVERIFY2(run.Open(), row.name);
            QCOMPARE(run.W().IsDockedUIMode(), row.docked);
            const char* changelist = row.held ? "Other" : "Third";
            if (row.held) {
                CMOXSourceView* view = run.W().GetActiveSourceViewWindow();
                QVERIFY2(view, row.name);
                run.W().activateWindow();
                QVERIFY2(mainwintest::SelectFile(*view, "util.c"), row.name);
                QTRY_VERIFY_WITH_TIMEOUT(run.W().GetActions().actionCheckOut->isEnabled(), 5000);
                Driver checkout({On<CMOXCheckoutFilesDlg>([&](CMOXCheckoutFilesDlg& d) {
                    d.m_texteditComments->setPlainText("recorded");
                    d.m_checkCheckInChangelist->setChecked(true);
                    d.m_comboChangelistName->setCurrentIndex(d.m_comboChangelistName->findText("Other"));
                    d.m_buttonOK->click();
                })});
                const QStringList shown =
                    checkout.Run([&] { run.W().GetActions().actionCheckOut->m_pMenuAction->trigger(); });
                QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
                run.pane->Refresh();
            }
            QVERIFY2(QTest::qWaitFor([&] { return run.Row(changelist) && run.Row(changelist)->childCount() == 1; },
                                     10000),
                     row.name);
            QString seen;
            const auto look = On<CMOXCheckInDlg>([&](CMOXCheckInDlg& d) {
                const bool locked = d.m_checkCheckInChangelist->isChecked() && !d.m_checkCheckInChangelist->isEnabled();
                seen = d.m_editFiles->text() + ":" + d.m_editComments->toPlainText() + ":" +
                       d.m_comboChangelistName->currentText() + (locked ? ":locked" : ":open");
                if (!row.held) {
                    d.m_editComments->setPlainText("edited");
                    d.m_buttonOK->click();
                    if (d.isVisible()) seen += ":still open";
                }
                d.reject();
            });
            QStringList shown;
            if (row.fromDialog) {
                Driver driver({On<CMOXChangelistsDlg>([&](CMOXChangelistsDlg& dialog) {
                    CMOXChangelistsPane* pane = dialog.GetPane();
                    QTreeWidgetItem* listed = tmoxqtest::ChangelistRow(*pane, changelist);
                    if (listed && listed->childCount() == 1) {
                        pane->GetTreeWidget()->clearSelection();
                        listed->child(0)->setSelected(true);
                        pane->slotUpdateButtonEnables();
                        Driver edit({look});
                        shown << edit.Run([&] { pane->m_buttonEditActionDetails->click(); });
                    }
                    dialog.reject();
                })});
                shown << driver.Run([&] { run.W().GetActions().actionChangelists->m_pMenuAction->trigger(); });
            } else {
                QVERIFY2(run.SelectAction(changelist), row.name);
                QAction* command = run.pane->GetActions()->actionCLEditAction;
                QVERIFY2(command && command->isEnabled(), row.name);
                Driver driver({look});
                shown = driver.Run([&] { command->trigger(); });
            }
            if (row.held) {
                QVERIFY2(shown.isEmpty(), qPrintable(QString(row.name) + ": " + shown.join("|")));
                QCOMPARE(seen, QString("Demo/src/util.c:recorded:Other:locked"));
            } else {
                // The recorded check-in shown; its OK records nothing (the
                // user holds no check-out) and says so, the dialog open.
                QCOMPARE(shown, QStringList{"Error checking in files: File is not checked out."});
                QCOMPARE(seen, QString("Demo/src/util.c:recorded:Third:locked:still open"));
                QCOMPARE(run.OnServer(), (QStringList{"Other:", "Third:util.c=recorded", "Work:main.c=old"}));
            }
            run.W().slotactionWindowCloseAll(true);
            // The closed windows go before the main window does.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Check Out from its command into "<New changelist>", in either window
    // mode: the Name Changelist dialog (and the question about a missing
    // working folder before it) is asked before any progress shows (none
    // shows over it, nor waits on its timer to), so it takes the user's
    // answer. Named, the file is checked out into the new changelist and the
    // pane lists it there; the name dialog cancelled, the check-out dialog
    // stays open and nothing is made or checked out.
    void checkOutIntoANewChangelistAsksTheNameFirst() {
        const struct {
            const char* name;
            bool docked;
            bool named;
            bool folderMissing;
        } rows[] = {
            {"named, docked", true, true, false},
            {"named, top-level", false, true, false},
            {"named into a missing folder, docked", true, true, true},
            {"name cancelled, docked", true, false, false},
            {"name cancelled, top-level", false, false, false},
        };
        for (const auto& row : rows) {
            CMOXChangelistRenameDlg::RegisterAsNewChangelistOpener();
            tmoxtest::TempDir elsewhere;
            const std::string folder = row.folderMissing ? elsewhere.path() + "/src" : std::string();
            std::vector<std::string> extra{"--line", "file Demo/src/util.c text 1 0 util\\n"};
            if (row.folderMissing) extra.insert(extra.end(), {"--line", "workdir demo Demo Demo/src " + folder});
            PendingRun run(extra, {}, row.docked);
            const std::string placed = row.folderMissing ? folder + "/util.c" : run.work.file("util.c");
            QVERIFY2(run.ok, run.server.error().c_str());
            QVERIFY2(run.Open(), row.name);
            QCOMPARE(run.W().IsDockedUIMode(), row.docked);
            CMOXSourceView* view = run.W().GetActiveSourceViewWindow();
            QVERIFY2(view, row.name);
            run.W().activateWindow();
            QVERIFY2(mainwintest::SelectFile(*view, "util.c"), row.name);
            QTRY_VERIFY_WITH_TIMEOUT(run.W().GetActions().actionCheckOut->isEnabled(), 5000);
            QStringList inside, named;
            bool stayedOpen = false;
            mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
                auto* checkout = qobject_cast<CMOXCheckoutFilesDlg*>(dialog);
                if (!checkout) return;
                checkout->m_texteditComments->setPlainText("recorded");
                checkout->m_checkCheckInChangelist->setChecked(true);
                checkout->m_comboChangelistName->setCurrentIndex(0);  // <New changelist>
                std::deque<tmoxqtest::Step> steps;
                if (row.folderMissing)
                    steps.push_back(On<CMOXCreateDirectoryDlg>([&](CMOXCreateDirectoryDlg& d) {
                        named << "Create folder";
                        if (ProgressShowsOrWaitsToShow()) named << "progress over it";
                        d.m_pradioCreate->setChecked(true);
                        d.m_pbuttonOK->click();
                    }));
                steps.push_back(On<CMOXChangelistRenameDlg>([&](CMOXChangelistRenameDlg& d) {
                    named << d.windowTitle();
                    if (QApplication::activeModalWidget() != &d) named << "not on top";
                    if (ProgressShowsOrWaitsToShow()) named << "progress over it";
                    if (!row.named) return d.reject();
                    d.m_editName->setText("release");
                    d.m_buttonOk->click();
                }));
                Driver driver(steps);
                inside << driver.Run([&] { checkout->m_buttonOK->click(); });
                stayedOpen = checkout->isVisible();
            });
            run.W().GetActions().actionCheckOut->m_pMenuAction->trigger();
            inside = answers.messages() + inside;
            QVERIFY2(inside.isEmpty(), qPrintable(QString(row.name) + ": " + inside.join("|")));
            QCOMPARE(named, row.folderMissing ? (QStringList{"Create folder", "Name Changelist"})
                                              : QStringList{"Name Changelist"});
            QCOMPARE(answers.dialogsSeen(), 1);
            QCOMPARE(stayedOpen, !row.named);
            if (row.named) {
                QCOMPARE(run.HolderOnServer("util.c"), QString("demo"));
                QCOMPARE(run.OnServer(), (QStringList{"Other:", "Work:main.c=old", "release:util.c=recorded"}));
                QVERIFY(QFile::exists(QString::fromStdString(placed)));
                // The command's refresh lists it in the pane.
                QVERIFY2(QTest::qWaitFor([&] { return run.Row("release") && run.Row("release")->childCount() == 1; },
                                         10000),
                         row.name);
            } else {
                QCOMPARE(run.HolderOnServer("util.c"), QString());
                QCOMPARE(run.OnServer(), (QStringList{"Other:", "Work:main.c=old"}));
                QVERIFY(!QFile::exists(QString::fromStdString(placed)));
            }
            run.W().slotactionWindowCloseAll(true);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            MOXOpeners::Install<CMOXNewChangelistOpener>({});
        }
    }

    // Remove Action through the pane's button, Remove Only: the action goes,
    // the file stays checked out with the user's edits.
    void removeActionFromThePane() {
        PendingRun run;
        QVERIFY2(run.ok, run.server.error().c_str());
        QVERIFY(run.Open());
        QVERIFY(run.SelectAction("Work"));
        Driver driver({tmoxqtest::Answer("Remove Only")});
        const QStringList shown = driver.Run([&] { run.pane->m_buttonRemoveAction->click(); });
        QVERIFY2(shown.size() == 1 && shown[0].startsWith("Are you sure you want to remove the selected actions?"),
                 qPrintable(shown.join("|")));
        QCOMPARE(run.OnServer(), (QStringList{"Other:", "Work:"}));
        QCOMPARE(tmoxtest::TempDir::read(run.work.file("main.c")), std::string("int main(void) { return 2; }\n"));
        run.W().slotactionWindowCloseAll(true);
    }

    // Commit Changelist from the pane's command, by the computer the
    // changelist names: one made on another computer, or naming none, is
    // refused with the computer's name (nothing sent, the changelist still
    // pending, the user's edit in place); one made on this computer, its
    // name in other letters, commits.
    void commitByTheComputerTheChangelistNames() {
        char host[256] = {0};
        QVERIFY(::gethostname(host, sizeof host - 1) == 0);
        const std::string upper = QString::fromUtf8(host).toUpper().toStdString();
        const QString refused = "Error committing changelist:\nYou must commit the changelist from the same machine "
                                "that the changelist was created on.\n\nThis changelist was created on the following "
                                "machine: ";
        const struct {
            const char* name;
            std::vector<std::string> workLines;
            QStringList shown;
            QStringList pending;  // on the server after the command
            const char* version;  // of main.c on the server after it
        } rows[] = {
            {"another computer", {"changelistcomputer elsewhere"}, {refused + "elsewhere"},
             {"Other:", "Work:main.c=old"}, "2"},
            // The name is empty (the box's text is read trimmed).
            {"no computer named", {}, {refused.trimmed()}, {"Other:", "Work:main.c=old"}, "2"},
            {"this computer", {"changelistcomputer " + upper}, {}, {"Other:"}, "3"},
        };
        for (const auto& row : rows) {
            PendingRun run({}, row.workLines);
            QVERIFY2(run.ok, run.server.error().c_str());
            QVERIFY2(run.Open(), row.name);
            QTreeWidgetItem* work = run.Row("Work");
            run.pane->GetTreeWidget()->clearSelection();
            work->setSelected(true);
            run.pane->slotUpdateButtonEnables();
            QAction* command = run.pane->GetActions()->actionCLCommitCL;
            QVERIFY2(command && command->isEnabled(), row.name);
            Driver driver({});
            const QStringList shown = driver.Run([&] { command->trigger(); });
            QVERIFY2(shown == row.shown, qPrintable(QString(row.name) + ": " + shown.join("|")));
            QVERIFY2(run.OnServer() == row.pending, qPrintable(QString(row.name) + ": " + run.OnServer().join("|")));
            QVERIFY2(run.VersionOnServer("main.c") == row.version,
                     qPrintable(QString(row.name) + ": " + run.VersionOnServer("main.c")));
            QCOMPARE(tmoxtest::TempDir::read(run.work.file("main.c")), std::string("int main(void) { return 2; }\n"));
            run.W().slotactionWindowCloseAll(true);
        }
    }

    // Differences of the pending check-in: the stand-in tool compares the
    // action's version with the version before it.
    void differencesFromThePane() {
        PendingRun run;
        QVERIFY2(run.ok, run.server.error().c_str());
        QVERIFY(run.Open());
        const tmoxqtest::ScriptTool tool;
        tmoxqtest::UseTool(run.W(), "*.c", true, CMOXDiffMergeSettings::kSelectedApplication,
                           tool.Template(" %1 %2"));
        QVERIFY(run.SelectAction("Work"));
        QVERIFY(run.pane->m_buttonDifferences->isEnabled());
        Driver driver({On<CMOXAdvancedDiffDlg>([&](CMOXAdvancedDiffDlg& d) {
            d.m_buttonAdvanced->click();
            d.m_radioHistoricVersion->click();
            d.m_comboHistoricVersion->setCurrentIndex(d.m_comboHistoricVersion->findText("1"));
            d.m_buttonDiff->click();
            if (d.isVisible()) d.reject();
        })});
        const QStringList shown = driver.Run([&] { run.pane->m_buttonDifferences->click(); });
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join("|")));
        QVERIFY(tool.Ran());
        QStringList read{QString::fromStdString(tool.FileAt(1)), QString::fromStdString(tool.FileAt(2))};
        read.sort();
        QCOMPARE(read, (QStringList{"int main(void) { return 0; }\n", "int main(void) { return 1; }\n"}));
        QVERIFY(tmoxqtest::ToolsEnded(run.W()));
        run.W().slotactionWindowCloseAll(true);
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowChangelistsTest)
#include "CMOXDocWindowChangelists_test.moc"
