// The main window's Rename File, Rename Repository, Rename Branch, Rename
// Mainline Branch, Remove Branch and Remove Mainline Branch through the
// devserver, from the commands' actions: a taken name keeps the dialog open
// with the server's refusal shown, another name renames (the server's
// listing shows it, the view selects the renamed repository); a mainline
// rename asks first and Cancel sends nothing; a branch is removed, another
// destroyed, No leaves a third; Remove Mainline Branch refuses a child branch
// and removes the mainline after Yes.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "comms/CMOXComms.h"
#include "foundation/containers/CZQStringList.h"
#include "foundation/datetime/CVRDateTime.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/framework/dialogs/CMOXProgressiveDisclosureControl.h"
#include "gui/operations/CMOXRemoveBranchDlg.h"
#include "gui/operations/CMOXRenameDlg.h"
#include "gui/framework/dialogs/MOXOperationOptionControls.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "records/CMOXBranch.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

// "path/name" of every item the server lists below repository (recursive).
QStringList ServerItems(CMOXDocWindow& window, const char* branch, const char* repository) {
    // The list arrives through an out parameter and is deleted here by the unique_ptr. If the call
    // leaves it null, the loop is skipped and the result is empty, so a failed listing shows up as
    // missing items in the caller's check.
    CMOXFileList* raw = nullptr;
    window.Comms()->GetFileList(CMOXFileListQuery(repository, branch, true), raw);
    std::unique_ptr<CMOXFileList> list(raw);
    QStringList items;
    // These lists count from 1, so the loop runs up to and including GetCount().
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXFileListObj* entry = list->FetchMOXFileListObjAt(i);
        if (!entry) continue;
        // A repository is written with a trailing slash and a file without one: "Demo/sub/"
        // against "Demo/sub/c.txt". A search for "Demo/sub/" therefore finds both the repository
        // itself and whatever lies in it, but does not match "Demo/sub2/".
        items << (entry->IsRepository() ? ToQString(entry->m_repositoryPath) + "/"
                                        : ToQString(entry->m_repositoryPath) + "/" + ToQString(entry->m_name));
    }
    return items;
}

// Names of the branches the server lists for mainline, with the mainline itself among them. They
// are sorted so that a test can compare the whole list without depending on the server's order. A
// null list gives an empty result.
QStringList ServerBranches(CMOXDocWindow& window, const char* mainline) {
    CMOXBranchList* raw = nullptr;
    window.Comms()->GetBranchList(CZQString(mainline), raw);
    std::unique_ptr<CMOXBranchList> list(raw);
    QStringList names;
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) names << ToQString(list->FetchMOXBranchAt(i)->m_name);
    names.sort();
    return names;
}

// Names of the mainlines in the order the server gives them, unsorted, so an exact comparison
// suits a list of one. The call also fills a list of times, which is not used here but still has
// to be owned and freed.
QStringList ServerMainlines(CMOXDocWindow& window) {
    CZQStringList* names = nullptr;
    CVRDateTimeList* times = nullptr;
    CVRDateTime category;
    window.Comms()->GetBaseRepositoryList(false, names, times, category);
    std::unique_ptr<CZQStringList> owned(names);
    std::unique_ptr<CVRDateTimeList> ownedTimes(times);
    QStringList out;
    for (uint32_t i = 1; names && i <= names->GetCount(); ++i) out << ToQString(*names->GetStringAt(i));
    return out;
}

// Branches of Demo made by another client (before the window logs in),
// children of parent (the mainline when none is given).
bool MakeBranches(const tmoxtest::DevServer& server, std::initializer_list<const char*> names,
                  const char* parent = nullptr) {
    // This connection is separate from the window's, so the window meets these branches as
    // existing data when it logs in, not as changes it made itself.
    CMOXComms other;
    other.SetReplyWaitSeconds(10);
    other.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "demo", "demo", "tests", false, false,
                                  false);
    for (const char* name : names) {
        CMOXRequestAddBranch add(name);
        add.m_repository = "Demo";
        if (parent) add.m_parentBranch = parent;
        add.m_branchType = 1;
        // Any nonzero result counts as failure and ends the loop at once; branches created before
        // it stay on the server. Names are created in the given order.
        if (other.CreateBranch(add, nullptr) != 0) return false;
    }
    other.ServerDisconnect(true);
    return true;
}

// A devserver with the given lines and Demo's branch Dev, saved as the
// server the next window logs in to.
bool StartWithDev(tmoxtest::DevServer& server, std::vector<std::string> lines) {
    // The order matters: the branch needs a running server, and the port that is saved is known
    // only once the server has started. The || skips MakeBranches when the start failed, and
    // nothing is saved after either failure.
    if (!mainwintest::StartServer(server, std::move(lines)) || !MakeBranches(server, {"Dev"})) return false;
    mainwintest::SaveServer(server.port(), "demo", "demo");
    return true;
}

// The view on branch of Demo (selected until it shows), repository selected.
bool SelectBranch(CMOXSourceView& view, const char* branch, const char* repository) {
    // The condition has a side effect: while the view is on another branch, each poll asks for the
    // selection again, so a request that had no effect yet is simply repeated. If the branch is
    // already current, no request is made at all.
    if (!QTest::qWaitFor(
            [&] {
                if (ToQString(view.GetCurrentBranchName()) == QString::fromUtf8(branch)) return true;
                view.SetDefaultBranchSelection(CZQString("Demo"), CZQString(branch));
                return false;
            },
            20000)) {
        return false;
    }
    // The repository is asked for only once the branch is current, because a later branch change
    // could move the selection again.
    view.ShowBranchTree();
    view.SetDefaultRepositorySelection(CZQString(repository), true);
    const QString wanted = QString::fromUtf8(repository);
    // The selection is confirmed by the path the view reports, for example "Demo/src", so callers
    // can run a command on it straight away.
    return QTest::qWaitFor([&] { return ToQString(view.GetCurrentRepositoryProjectPath()) == wanted; }, 20000);
}

// The rename dialog's OK with name (and a comment); the boxes that shows
// answered by steps; the texts of the boxes and "<open>" when the dialog
// stayed, a line each.
QString RenameWith(CMOXRenameDlg& dialog, const QString& name, std::deque<tmoxqtest::Step> steps = {}) {
    // Both fields are set on every call, so the same open dialog can be passed in again after a
    // refusal. The driver has to surround the click, since the boxes to be answered appear while
    // click() is still running.
    dialog.m_editNewName->setText(name);
    dialog.m_editComments->setPlainText(QStringLiteral("renamed"));
    tmoxqtest::Driver driver(std::move(steps));
    QStringList seen = driver.Run([&] { dialog.m_buttonOK->click(); });
    // An empty result means the dialog closed without showing a box. A refusal gives the box's
    // text, a line break and "<open>"; a box that was confirmed gives its text alone.
    if (dialog.isVisible()) seen << QStringLiteral("<open>");
    return seen.join(QLatin1Char('\n'));
}

}  // namespace

// Each test starts its own server and window, so no test relies on what another one renamed or
// removed. The server is declared before the window and therefore outlives it. QVERIFY and
// QCOMPARE leave the function with a plain return, which is why the helpers above report through
// return values and the checks stay in the test functions.
class CMOXDocWindowRenameRemoveTest : public QObject {
    Q_OBJECT

private slots:
    // Rename File: a taken name is refused with the dialog kept, a free one
    // renames. Rename Repository: renamed, and the view at its new path.
    void renameFileAndRepository() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServerForDemo(server, {"--line", "file Demo/a.txt text 1 0 alpha",
                                                          "--line", "file Demo/b.txt text 1 0 beta", "--line",
                                                          "file Demo/sub/c.txt text 1 0 gamma"}),
                 server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        CMOXActions& actions = window.GetActions();
        QStringList seen;
        // The handler captures locals by reference, so it must be declared after them: it is then
        // destroyed first. It ignores dialogs of other types and serves both commands of this
        // test, telling them apart by GetKind().
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* rename = qobject_cast<CMOXRenameDlg*>(dialog);
            if (!rename) return;
            // Recorded before anything is typed, so the text shows what the dialog was prefilled
            // with: title, repository, current name and proposed new name.
            seen << rename->windowTitle() + " " + rename->m_editRepository->text() + " " +
                        rename->m_editCurrentName->text() + " " + rename->m_editNewName->text();
            // Only the file rename first tries the taken name. It adds three entries to seen (the
            // prefilled texts, the refusal, the success), while the repository rename adds two.
            if (rename->GetKind() == CMOXRenameDlg::eRenameFile) seen << RenameWith(*rename, QStringLiteral("b.txt"));
            seen << RenameWith(*rename, rename->GetKind() == CMOXRenameDlg::eRenameFile ? QStringLiteral("z.txt")
                                                                                         : QStringLiteral("sub2"));
        });
        window.activateWindow();
        QVERIFY(mainwintest::SelectFile(*view, QStringLiteral("a.txt")));
        // The enabled state is polled because the command follows the selection with some delay;
        // that it becomes available for the selected file is itself part of the test.
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionRenameFile->isEnabled(), 5000);
        // The dialog runs and is answered inside trigger(), so seen is complete when it returns
        // and can be compared without waiting.
        actions.actionRenameFile->m_pMenuAction->trigger();
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen[0], QStringLiteral("Rename File Demo a.txt a.txt"));
        QCOMPARE(seen[1], QStringLiteral("A file with the same name already exists in this repository.\n<open>"));
        // Empty text: the second attempt, with z.txt, closed the dialog and showed no box.
        QCOMPARE(seen[2], QString());
        QStringList items = ServerItems(window, "Demo", "Demo");
        // b.txt must still be there, which shows that the refused attempt did not replace it.
        QVERIFY2(items.contains("Demo/z.txt") && !items.contains("Demo/a.txt") && items.contains("Demo/b.txt"),
                 qPrintable(items.join("|")));
        // Once the command has finished, the window must allow refreshing again; a hold left
        // behind by the command would show here.
        QVERIFY(window.IsRefreshAllowed());

        // The same handler fills seen for the next command, so the entries of the file rename have
        // to go first.
        seen.clear();
        view->SetDefaultRepositorySelection(CZQString("Demo/sub"), true);
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo/sub"),
                                  20000);
        QVERIFY(view->SetFocusToRepo());
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionRenameRepo->isEnabled(), 5000);
        actions.actionRenameRepo->trigger();
        QCOMPARE(seen, (QStringList{"Rename Repository Demo sub sub", QString()}));
        items = ServerItems(window, "Demo", "Demo");
        // Searching the joined text for "Demo/sub/" covers the old repository entry and any file
        // still listed under it. "Demo/sub2/c.txt" does not match, because the slash must follow
        // "sub" directly.
        QVERIFY2(items.contains("Demo/sub2/c.txt") && !items.join("|").contains("Demo/sub/"),
                 qPrintable(items.join("|")));
        // The server was checked directly, but the view catches up through events, so its new path
        // is waited for.
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo/sub2"),
                                  20000);
    }

    // Rename Branch: the mainline's name is taken (the dialog stays), Dev2
    // renames. Rename Mainline Branch: Cancel on the warning sends nothing,
    // "Rename Mainline" renames the mainline.
    void renameBranchAndMainline() {
        tmoxtest::DevServer server;
        QVERIFY2(StartWithDev(server, {"--line", "file Demo/a.txt text 1 0 alpha"}), server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        QVERIFY(SelectBranch(*view, "Dev", "Demo"));
        CMOXActions& actions = window.GetActions();
        QStringList seen;
        bool cancelFirst = false;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* rename = qobject_cast<CMOXRenameDlg*>(dialog);
            if (!rename) return;
            // isVisibleTo(rename) asks whether the field is shown within the dialog, whatever the
            // state of the windows around it. The expected texts carry neither suffix, so they
            // also check that the repository and changelist parts are hidden for both kinds.
            seen << rename->windowTitle() + " " + rename->m_labelBranch->text() + " " + rename->m_editBranch->text() +
                        (rename->m_editRepository->isVisibleTo(rename) ? " +repository" : "") +
                        (rename->m_frameChangelist->isVisibleTo(rename) ? " +changelists" : "");
            // The branch rename needs no confirmation, hence no steps. The first name is that of
            // the mainline, to provoke the refusal; the return keeps the mainline attempts below
            // from running on this dialog.
            if (rename->GetKind() == CMOXRenameDlg::eRenameBranch) {
                seen << RenameWith(*rename, QStringLiteral("Demo"));
                seen << RenameWith(*rename, QStringLiteral("Dev2"));
                return;
            }
            // Cancel answers only the warning box, so the rename dialog stays open and the next
            // line can try again on the same dialog.
            if (cancelFirst) seen << RenameWith(*rename, QStringLiteral("Demo2"), {tmoxqtest::Answer("Cancel")});
            seen << RenameWith(*rename, QStringLiteral("Demo2"), {tmoxqtest::Answer("Rename Mainline")});
        });
        window.activateWindow();
        QVERIFY(view->SetFocusToBranch());
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionRenameBranch->isEnabled(), 5000);
        actions.actionRenameBranch->trigger();
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen[0], QStringLiteral("Rename Branch Branch: Dev"));
        QCOMPARE(seen[1], QStringLiteral("Error renaming branch: A branch or mainline named Demo already exists.\n"
                                         "<open>"));
        QCOMPARE(seen[2], QString());
        // The sorted listing holds Dev2 and no longer Dev, so the branch was renamed and not
        // copied, and the refused name left Demo as it was.
        QCOMPARE(ServerBranches(window, "Demo"), (QStringList{"Demo", "Dev2"}));
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentBranchName()), QStringLiteral("Dev2"), 20000);

        seen.clear();
        cancelFirst = true;
        // The mainline is chosen as a branch of its own name: "Demo" stands for the mainline Demo.
        QVERIFY(SelectBranch(*view, "Demo", "Demo"));
        QVERIFY(view->SetFocusToBranch());
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionRenameMainline->isEnabled(), 5000);
        actions.actionRenameMainline->trigger();
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen[0], QStringLiteral("Rename Mainline Branch Mainline: Demo"));
        QString warning(CMOXRenameDlg::kMainlineWarning);
        // The placeholder takes the new name, Demo2, not the one being replaced.
        warning.replace(QStringLiteral("%MAINLINE%"), QStringLiteral("Demo2"));
        QCOMPARE(seen[1], warning + "\n<open>");
        // The same warning without "<open>": it was shown again for the second attempt, and this
        // time the dialog closed after the confirmation.
        QCOMPARE(seen[2], warning);
        QCOMPARE(ServerMainlines(window), QStringList{"Demo2"});
        // The child branch must now be found under the mainline's new name.
        QCOMPARE(ServerBranches(window, "Demo2"), (QStringList{"Demo2", "Dev2"}));
    }

    // With the user's choice to end a recursive list when the selection
    // changes, renaming the branch or the mainline reselects the same item
    // under its new name and the list stays recursive.
    void renameKeepsTheRecursiveList() {
        tmoxtest::DevServer server;
        QVERIFY2(StartWithDev(server, {"--line", "repo Demo/src", "--line", "file Demo/src/a.txt text 1 0 a"}),
                 server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        // With both options on, an ordinary change of selection ends the recursive list. Without
        // them the checks below would pass even if the rename were treated as such a change.
        window.GetUserOptions().SetUndoListRecursively(true);
        window.GetUserOptions().SetUndoListRecursivelyRepo(true);
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            if (auto* rename = qobject_cast<CMOXRenameDlg*>(dialog))
                RenameWith(*rename, rename->GetKind() == CMOXRenameDlg::eRenameBranch ? QStringLiteral("Dev2")
                                                                                        : QStringLiteral("Demo2"),
                           {tmoxqtest::Answer("Rename Mainline")});
        });
        // The command is held as a pointer to member, so the table can name it without a window
        // and the loop looks it up in the window's own actions. It fits only members declared as
        // QAction*.
        struct Case {
            const char* branch;
            QAction* CMOXActions::*command;
            const char* renamed;
        };
        // The mainline has to come last: SelectBranch always asks for a branch of Demo, and after
        // the second case that name no longer exists.
        for (const Case& c : {Case{"Dev", &CMOXActions::actionRenameBranch, "Dev2"},
                              Case{"Demo", &CMOXActions::actionRenameMainline, "Demo2"}}) {
            QVERIFY(SelectBranch(*view, c.branch, "Demo/src"));
            // Checked only after SelectBranch has settled, and again for each case, because the
            // selection change made there may end the recursive list under the options set above.
            view->m_checkRecursive->setChecked(true);
            QVERIFY(view->GetController()->IsRecursive());
            window.activateWindow();
            QVERIFY(view->SetFocusToBranch());
            QAction* command = window.GetActions().*c.command;
            QTRY_VERIFY_WITH_TIMEOUT(command->isEnabled(), 5000);
            command->trigger();
            // Waiting for the new name comes first. Looked at earlier, the box could still be
            // checked simply because the view had not yet reselected anything.
            QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentBranchName()), QString::fromUtf8(c.renamed), 20000);
            QVERIFY2(view->m_checkRecursive->isChecked(), c.renamed);
            QVERIFY(view->GetController()->IsRecursive());
        }
    }

    // Remove Branch: No leaves the branch, Yes removes it; a second one
    // destroyed with the box checked is gone from the removed branches too.
    void removeAndDestroyBranches() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 alpha"}),
                 server.error().c_str());
        // The branches are created before the window logs in, so they are in its first listing.
        QVERIFY(MakeBranches(server, {"Dev", "Gone"}));
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        CMOXActions& actions = window.GetActions();
        QStringList seen;
        // The handler reads both flags by reference when a dialog opens, so the loop below must
        // set them before it triggers the command.
        bool answerYes = false, destroy = false;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* remove = qobject_cast<CMOXRemoveBranchDlg*>(dialog);
            if (!remove) return;
            // The suffix records that the destroy box can be used; it is read before the box is
            // set.
            seen << remove->windowTitle() + " " + remove->m_peditBranch->text() + " " + remove->m_peditFiles->text() +
                        (remove->m_pcheckboxOption->isEnabled() ? " +destroy" : "");
            // Set in every run, to false as well, so the state does not depend on how the dialog
            // starts out.
            remove->m_pcheckboxOption->setChecked(destroy);
            remove->m_peditComments->setPlainText(QStringLiteral("  gone  "));
            tmoxqtest::Driver driver({tmoxqtest::Answer(answerYes ? "&Yes" : "&No")});
            // Run returns a list, so each box adds an entry of its own. One question per run gives
            // three entries: the dialog's texts, the question and the result.
            seen << driver.Run([&] { remove->m_buttonOK->click(); });
            // QDialog's result as a number: 1 is Accepted, 0 is Rejected. Answering No must leave
            // it at 0.
            seen << QString::number(remove->result());
        });
        // Dev comes twice on purpose. The second run can select it only if No really left it in
        // place; otherwise SelectBranch would time out. Gone is the one that is destroyed.
        const struct {
            const char* branch;
            bool yes;
            bool destroy;
        } kRuns[] = {{"Dev", false, false}, {"Dev", true, false}, {"Gone", true, true}};
        for (const auto& run : kRuns) {
            answerYes = run.yes;
            destroy = run.destroy;
            QVERIFY(SelectBranch(*view, run.branch, "Demo"));
            window.activateWindow();
            QVERIFY(view->SetFocusToBranch());
            QTRY_VERIFY_WITH_TIMEOUT(actions.actionRemoveBranch->isEnabled(), 5000);
            actions.actionRemoveBranch->m_pMenuAction->trigger();
        }
        // Three entries for each run. The question itself differs: with the box checked the dialog
        // must ask about destroying instead of removing.
        QCOMPARE(seen, (QStringList{"Remove Branch Demo Dev +destroy", CMOXRemoveBranchDlg::kRemoveQuestion, "0",
                                    "Remove Branch Demo Dev +destroy", CMOXRemoveBranchDlg::kRemoveQuestion, "1",
                                    "Remove Branch Demo Gone +destroy", CMOXRemoveBranchDlg::kDestroyQuestion,
                                    "1"}));
        QCOMPARE(ServerBranches(window, "Demo"), QStringList{"Demo"});
        CMOXBranchList* raw = nullptr;
        // The branch listing cannot tell a removed branch from a destroyed one, as both are
        // missing there. The list for restoring can: Dev is still in it, Gone is not.
        window.Comms()->GetBranchListForRestoreDestroy(raw, "Demo");
        std::unique_ptr<CMOXBranchList> removed(raw);
        QStringList restorable;
        for (uint32_t i = 1; removed && i <= removed->GetCount(); ++i)
            restorable << ToQString(removed->FetchMOXBranchAt(i)->m_name);
        QCOMPARE(restorable, QStringList{"Dev"});
        QVERIFY(window.IsRefreshAllowed());
    }

    // Remove Branch: once a branch is removed, its parent is selected
    // when the view's branch tree is in the window the user is back in,
    // wherever in the view the focus was when the command ran.
    void removeBranchSelectsTheParent_data() {
        // Qt Test calls this function before the test of the same name and runs that test once for
        // each row, so every focus position gets a fresh server and window.
        QTest::addColumn<QString>("focus");
        QTest::newRow("branch tree") << "branch";
        QTest::newRow("repository tree") << "repository";
        QTest::newRow("file list") << "files";
    }
    void removeBranchSelectsTheParent() {
        QFETCH(QString, focus);
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 alpha"}),
                 server.error().c_str());
        // Two calls, because Dev must exist before Sub can be created under it. With Sub below
        // Dev, the expected parent differs from the mainline, so a view that merely fell back to
        // Demo would fail the test.
        QVERIFY(MakeBranches(server, {"Dev"}));
        QVERIFY(MakeBranches(server, {"Sub"}, "Dev"));
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        CMOXActions& actions = window.GetActions();
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* remove = qobject_cast<CMOXRemoveBranchDlg*>(dialog);
            if (!remove) return;
            remove->m_peditComments->setPlainText(QStringLiteral("gone"));
            tmoxqtest::Driver driver({tmoxqtest::Answer("&Yes")});
            driver.Run([&] { remove->m_buttonOK->click(); });
        });
        QVERIFY(SelectBranch(*view, "Sub", "Demo"));
        window.activateWindow();
        // A widget in an inactive window does not receive the keyboard focus until the window
        // becomes active, so activation is awaited before the focus is placed.
        QTRY_VERIFY(window.isActiveWindow());
        // Any value other than the first two means the file list. The setter's result is verified,
        // so a row cannot pass with the focus left somewhere else.
        QVERIFY(focus == "branch"       ? view->SetFocusToBranch()
                : focus == "repository" ? view->SetFocusToRepo()
                                        : view->SetFocusToFiles());
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionRemoveBranch->isEnabled(), 5000);
        actions.actionRemoveBranch->m_pMenuAction->trigger();
        // The server is checked first and without waiting; only then is the view given time to
        // move from Sub to its parent.
        QCOMPARE(ServerBranches(window, "Demo"), (QStringList{"Demo", "Dev"}));
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentBranchName()), QStringLiteral("Dev"), 10000);
    }

    // Remove Mainline Branch refuses a child branch and removes the
    // mainline itself after Yes.
    void removeMainline() {
        tmoxtest::DevServer server;
        // The second mainline remains after Demo is removed, so the final listing is compared with
        // a real entry and not with an empty list, which a failed call would give as well.
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/a.txt text 1 0 alpha", "--line",
                                                   "mainline Other"}),
                 server.error().c_str());
        QVERIFY(MakeBranches(server, {"Dev"}));
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        // The test starts on the child branch to get the refusal, then moves to the mainline.
        QVERIFY(SelectBranch(*view, "Dev", "Demo"));
        CMOXActions& actions = window.GetActions();
        QStringList seen;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* remove = qobject_cast<CMOXRemoveBaseRepoDlg*>(dialog);
            if (!remove) return;
            // The second field must be hidden for a mainline; the expected text has no " +second".
            seen << remove->windowTitle() + " " + remove->m_labelBranch->text() + " " + remove->m_peditBranch->text() +
                        (remove->m_peditFiles->isVisibleTo(remove) ? " +second" : "");
            remove->m_peditComments->setPlainText(QStringLiteral("retired"));
            tmoxqtest::Driver driver({tmoxqtest::Answer("&Yes")});
            seen << driver.Run([&] { remove->m_buttonOK->click(); });
        });
        window.activateWindow();
        // The command is disabled on a child branch; its handler refuses too.
        QTRY_VERIFY_WITH_TIMEOUT(!actions.actionRemoveBaseRepo->isEnabled(), 5000);
        // Calling the slot directly bypasses the disabled action and reaches the handler's own
        // check.
        window.slotactionRemoveBaseRepo();
        // No remove dialog was opened. The refusal is a message box, which the answerer collects
        // in messages() and the handler above does not record.
        QCOMPARE(seen, QStringList());
        QCOMPARE(answers.messages(), QStringList{"You must select a mainline branch to remove it."});
        QVERIFY(SelectBranch(*view, "Demo", "Demo"));
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionRemoveBaseRepo->isEnabled(), 5000);
        actions.actionRemoveBaseRepo->trigger();
        // Only the confirmed removal is recorded: the dialog's texts, then the question answered
        // with Yes.
        QCOMPARE(seen, (QStringList{"Remove Mainline Branch Mainline Branch: Demo", CMOXRemoveBaseRepoDlg::kQuestion}));
        QCOMPARE(ServerMainlines(window), QStringList{"Other"});
        QVERIFY(window.IsRefreshAllowed());
    }

    // The working-directory comparison's Rename on server opens the dialog
    // with the other side's name, read-only.
    void renameOnServerOpener() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServerForDemo(server, {"--line", "file Demo/a.txt text 1 0 alpha"}),
                 server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        // This must come before Ask, which reaches the dialog through the opener registered here.
        CMOXRenameDlg::RegisterAsRenameOnServerOpener();
        QStringList seen;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* rename = qobject_cast<CMOXRenameDlg*>(dialog);
            if (!rename) return;
            // Records the name the dialog was opened with; the handler types only a comment, so
            // the rename has to use the name from the request.
            seen << rename->m_editNewName->text() + (rename->m_editNewName->isReadOnly() ? " read-only" : "");
            rename->m_editComments->setPlainText(QStringLiteral("from disk"));
            rename->m_buttonOK->click();
        });
        CMOXRenameOnServerRequest request;
        request.parent = &window;
        request.doc = &window;
        request.branch = "Demo";
        request.path = "Demo/a.txt";
        // The new name differs from the old one only in case, so the file's own entry must not
        // count as a taken name.
        request.newName = "A.txt";
        QVERIFY(MOXOpeners::Ask<CMOXRenameOnServerOpener>(request));
        QCOMPARE(seen, QStringList{"A.txt read-only"});
        // The comparison is case-sensitive, so "Demo/a.txt" would not satisfy it.
        QVERIFY(ServerItems(window, "Demo", "Demo").contains("Demo/A.txt"));
        // An empty opener replaces the registered one, so the registration does not carry over
        // into later tests.
        MOXOpeners::Install<CMOXRenameOnServerOpener>({});
    }
};

// Because the Q_OBJECT class is defined in a .cpp file, its moc output has to be included here,
// after the class definition.
TMOX_QTEST_CLASS(CMOXDocWindowRenameRemoveTest)
#include "CMOXDocWindowRenameRemove_test.moc"
