// The main window's Create Branch through the devserver, from the command's
// action: a branch made below the selected branch (the server lists it, the
// view selects it); one made through a template built in the editor (the
// server holds the template, the new branch's tree lacks the excluded
// repository); Cancel makes nothing. Remove Repository's destroy on a
// templated branch asks the destroy question: destroyed and excluded from the
// template, a root repository of the template refused, a plain destroy
// leaving the template as it was.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTextEdit>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/models/CMOXRepoTreeView.h"
#include "gui/browse/CMOXSourceView.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "gui/models/CMOXCommonBranchRepoFileViewController.h"
#include "gui/operations/CMOXCreateBranchDlg.h"
#include "gui/operations/CMOXEditBranchTemplateDlg.h"
#include "gui/operations/CMOXRemoveFilesReposDlg.h"
#include "gui/operations/MOXConfirmDestroyRepositoryDlg.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchTemplate.h"
#include "records/CMOXFileListObj.h"
#include "support/DevServer.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

// Asks the server itself, so the result does not depend on what the window's trees have loaded.
// The names come back sorted, so callers can compare against a fixed list whatever order the
// server uses; a null list gives an empty result.
QStringList ServerBranches(CMOXDocWindow& window) {
    CMOXBranchList* raw = nullptr;
    window.Comms()->GetBranchList(CZQString("Demo"), raw);
    std::unique_ptr<CMOXBranchList> list(raw);
    QStringList names;
    // List entries count from 1, so the last index is GetCount() itself; the null test comes first
    // in the condition because it guards the GetCount() call.
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) names << ToQString(list->FetchMOXBranchAt(i)->m_name);
    names.sort();
    return names;
}

QString Excluded(CMOXDocWindow& window, const char* branch) {
    CMOXBranchTemplate* raw = nullptr;
    if (window.Comms()->GetTemplateForBranch("Demo", branch, 0xFFFFFFFFu, raw) != 0) return "<none>";
    std::unique_ptr<CMOXBranchTemplate> held(raw);
    QStringList out;
    for (uint32_t i = 1; i <= held->m_excluded.GetCount(); ++i) {
        uint32_t id = 0;
        CZQString path;
        held->m_excluded.GetEntryAt(i, &id, path);
        out << ToQString(path);
    }
    return out.join(QLatin1Char(','));
}

// A repository path may come up in more than one entry of the file list, so the paths are sorted
// and reduced to one of each before they are returned.
QStringList Repositories(CMOXDocWindow& window, const char* branch) {
    CMOXFileList* raw = nullptr;
    window.Comms()->GetFileList(CMOXFileListQuery("Demo", branch, true), raw);
    std::unique_ptr<CMOXFileList> list(raw);
    QStringList out;
    for (uint32_t i = 1; list && i <= list->GetCount(); ++i) {
        const CMOXFileListObj* entry = list->FetchMOXFileListObjAt(i);
        if (entry && entry->IsRepository()) out << ToQString(entry->m_repositoryPath);
    }
    out.sort();
    out.removeDuplicates();
    return out;
}

// The view on branch (selected until it shows), repository selected, the
// focus in the repository tree.
bool SelectAt(CMOXSourceView& view, const char* branch, const char* repository) {
    // Each poll compares first and asks for the branch again only while another one shows, so the
    // selection is no longer disturbed once it has taken hold. The names are compared exactly,
    // case included.
    if (!QTest::qWaitFor(
            [&] {
                if (ToQString(view.GetCurrentBranchName()) == QString::fromUtf8(branch)) return true;
                view.SetDefaultBranchSelection(CZQString("Demo"), CZQString(branch));
                return false;
            },
            20000))
        return false;
    // The repository is requested only after the branch shows, so that it is looked up in that
    // branch's tree and not in the one shown before.
    view.SetDefaultRepositorySelection(CZQString(repository), true);
    if (!QTest::qWaitFor(
            [&] { return ToQString(view.GetCurrentRepositoryProjectPath()) == QString::fromUtf8(repository); }, 20000))
        return false;
    // Focus comes last and is waited for, because the callers go on to wait for Remove Repository
    // to become enabled for this selection.
    view.SetFocusToRepo();
    return QTest::qWaitFor([&] { return view.RepoTreeHasFocus(); }, 5000);
}

}  // namespace

// The slots share no state: each starts its own server and builds its own window, so they can run
// alone or in either order.
class CMOXDocWindowBranchCreateTest : public QObject {
    Q_OBJECT

private slots:
    void createsBranches() {
        // Declared before the window so that it is destroyed after it: the server is still there
        // while the window goes down.
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServerForDemo(server, {"--line", "file Demo/src/main.c text 1 0 int main;",
                                                          "--line", "file Demo/doc/read.txt text 1 0 read"}),
                 server.error().c_str());
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        CMOXActions& actions = window.GetActions();
        // The handler below captures this by reference and reads it when the dialog opens, so each
        // part of the test sets it before triggering the action.
        enum { kCancel, kPlain, kTemplate } mode = kCancel;
        QStringList seen;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* create = qobject_cast<CMOXCreateBranchDlg*>(dialog);
            // Other dialogs are passed over here; the template editor is answered by the driver
            // set up further down.
            if (!create) return;
            // Recorded before the mode is looked at, so the Cancel case also proves that the
            // dialog opened, and with which parent branch and repository: "Demo Demo" at first,
            // "Dev Demo" once Dev is selected.
            seen << create->m_editParentBranch->text() + " " + create->m_editRepo->text();
            if (mode == kCancel) return;
            create->m_editNewBranch->setText(mode == kPlain ? "Dev" : "Part");
            // Only the template case moves the combo box; the plain case keeps the choice the
            // dialog opened with, and no editor appears.
            if (mode == kTemplate) create->m_comboTemplate->setCurrentIndex(1);
            // The template editor opens inside OK: excluding Demo/doc.
            tmoxqtest::Driver driver({tmoxqtest::On<CMOXEditBranchTemplateDlg>([&](CMOXEditBranchTemplateDlg& editor) {
                CMOXEditBranchTemplateFrame& frame = *editor.m_editBranchTemplateFrame;
                seen << QStringLiteral("template");
                // If Demo/doc cannot be selected, the editor is still closed with OK, so the test
                // goes on and fails at the check of the excluded paths instead of hanging in a
                // modal dialog.
                if (frame.GetTreeController()->SetSelectedRepo(CZQString("Demo/doc"), true, 0xFFFFFFFFu)) {
                    // Called directly so that the frame has taken in the new selection before
                    // Exclude is clicked; click() does nothing on a disabled button.
                    frame.slotRepoSelectionChanged();
                    frame.m_buttonExclude->click();
                }
                editor.m_buttonOK->click();
            })});
            // The driver has to exist before this click, which does not return until the editor
            // has closed. Run's result is added to seen, so an unexpected message box makes the
            // comparison of seen fail.
            seen << driver.Run([&] { create->m_buttonOK->click(); });
        });
        window.activateWindow();
        // The tree is shown before it is given the focus, since a hidden widget cannot take it.
        view->ShowBranchTree();
        QVERIFY(view->SetFocusToBranch());
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionCreateBranch->isEnabled(), 5000);

        actions.actionCreateBranch->m_pMenuAction->trigger();
        QCOMPARE(seen, QStringList{"Demo Demo"});
        // Read straight after trigger() without waiting: the dialog is modal, so its outcome is
        // settled by the time trigger() returns.
        QCOMPARE(ServerBranches(window), QStringList{"Demo"});

        seen.clear();
        mode = kPlain;
        actions.actionCreateBranch->m_pMenuAction->trigger();
        QCOMPARE(seen, QStringList{"Demo Demo"});
        QCOMPARE(ServerBranches(window), (QStringList{"Demo", "Dev"}));
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentBranchName()), QStringLiteral("Dev"), 20000);

        // From Dev, through a template that leaves Demo/doc out.
        seen.clear();
        mode = kTemplate;
        // The view now stands on Dev. The repository is set to Demo again so the dialog's fields
        // are known ("Dev Demo"), and the focus then goes back to the branch tree.
        view->SetDefaultRepositorySelection(CZQString("Demo"), true);
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentRepositoryProjectPath()), QStringLiteral("Demo"), 20000);
        QVERIFY(view->SetFocusToBranch());
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionCreateBranch->isEnabled(), 5000);
        actions.actionCreateBranch->m_pMenuAction->trigger();
        QCOMPARE(seen, (QStringList{"Dev Demo", "template"}));
        QCOMPARE(ServerBranches(window), (QStringList{"Demo", "Dev", "Part"}));
        QCOMPARE(Excluded(window, "Part"), QStringLiteral("Demo/doc"));
        QTRY_COMPARE_WITH_TIMEOUT(ToQString(view->GetCurrentBranchName()), QStringLiteral("Part"), 20000);
        QVERIFY(view->GetController());
        // Demo/src is waited for first: in a tree that has not loaded yet, Demo/doc would be
        // missing too and the check after this one would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(view->GetController()->GetRepoFromProjectPath(CZQString("Demo/src")), 20000);
        QVERIFY(!view->GetController()->GetRepoFromProjectPath(CZQString("Demo/doc")));
    }

    void destroyQuestionOfATemplatedBranch() {
        tmoxtest::DevServer server;
        QVERIFY2(mainwintest::StartServer(server, {"--line", "file Demo/src/main.c text 1 0 int main;", "--line",
                                                   "file Demo/src/inner/x.c text 1 0 x", "--line",
                                                   "file Demo/src/old/y.c text 1 0 y", "--line",
                                                   "file Demo/doc/read.txt text 1 0 read"}),
                 server.error().c_str());
        {
            // A second client makes the branch with its template and disconnects before the window
            // is built, so Part is already on the server when the window logs in.
            CMOXComms other;
            other.SetReplyWaitSeconds(10);
            other.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "demo", "demo", "tests", false,
                                          false, false);
            CMOXRequestAddBranch add("Part");
            add.m_repository = "Demo";
            add.m_branchType = 1;
            // Demo/src and Demo/doc become the template's root repositories. Demo/src/inner and
            // Demo/src/old lie below a root and can be excluded; Demo/doc is a root itself and is
            // refused later on.
            add.m_template.AddIncludedPath("Demo/src", 0xFFFFFFFFu);
            add.m_template.AddIncludedPath("Demo/doc", 0xFFFFFFFFu);
            QCOMPARE(int(other.CreateBranch(add, nullptr)), 0);
            other.ServerDisconnect(true);
        }
        mainwintest::SaveServer(server.port(), "demo", "demo");
        CMOXDocWindow window;
        CMOXSourceView* view = mainwintest::LogInWithSourceViewAt(window, "Demo");
        QVERIFY(view);
        CMOXActions& actions = window.GetActions();
        // The radio button the question is answered with (null: Cancel).
        const char* answer = "exclude";
        QStringList seen;
        mainwintest::ModalAnswerer answers([&](QDialog* dialog) {
            auto* remove = qobject_cast<CMOXRemoveFilesReposDlg*>(dialog);
            if (!remove) return;
            remove->m_editComments->setPlainText(QStringLiteral("gone"));
            // Destroy has to be ticked before OK for the confirmation to be a destroy question.
            remove->m_checkDestroy->setChecked(true);
            remove->m_checkRecursive->setChecked(true);
            tmoxqtest::Driver driver({tmoxqtest::On<MOXConfirmDestroyRepositoryDlg>(
                [&](MOXConfirmDestroyRepositoryDlg& question) {
                    seen << question.windowTitle() + ": " + question.buttonGroup->title();
                    // Leaves both radio buttons alone; the removal dialog, if still open after
                    // this, is closed at the end of the outer handler.
                    if (!answer) return question.reject();
                    (QString(answer) == "exclude" ? question.m_pradioDestroyExclude : question.m_pradioDestroy)
                        ->setChecked(true);
                    question.m_pbuttonOK->click();
                })});
            // The question's text is added to seen while Run is working and the message boxes Run
            // returns come after it, which gives the order the comparisons expect.
            seen << driver.Run([&] { remove->m_buttonOK->click(); });
            // A refused question can leave the removal dialog open, and the action would then
            // never return; after a completed removal the dialog is already hidden.
            if (remove->isVisible()) remove->reject();
        });
        window.activateWindow();
        const QString kQuestion =
            "Destroy Repository: Are you sure you want to destroy the selected repository?";

        // Cancel: nothing destroyed.
        answer = nullptr;
        QVERIFY(SelectAt(*view, "Part", "Demo/src/old"));
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionRemoveRepo->isEnabled(), 5000);
        actions.actionRemoveRepo->m_pMenuAction->trigger();
        QCOMPARE(seen, QStringList{kQuestion});
        QVERIFY(Repositories(window, "Part").contains("Demo/src/old"));

        // Destroy alone: gone, the template as it was.
        seen.clear();
        answer = "destroy";
        QVERIFY(SelectAt(*view, "Part", "Demo/src/old"));
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionRemoveRepo->isEnabled(), 5000);
        actions.actionRemoveRepo->m_pMenuAction->trigger();
        QCOMPARE(seen, QStringList{kQuestion});
        QVERIFY(!Repositories(window, "Part").contains("Demo/src/old"));
        QCOMPARE(Excluded(window, "Part"), QString());

        // Destroy and exclude: out of the template too.
        seen.clear();
        answer = "exclude";
        QVERIFY(SelectAt(*view, "Part", "Demo/src/inner"));
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionRemoveRepo->isEnabled(), 5000);
        actions.actionRemoveRepo->m_pMenuAction->trigger();
        QCOMPARE(seen, QStringList{kQuestion});
        QVERIFY(!Repositories(window, "Part").contains("Demo/src/inner"));
        QCOMPARE(Excluded(window, "Part"), QStringLiteral("Demo/src/inner"));

        // A root repository of the template is destroyed but not excluded.
        seen.clear();
        // The answer is still "exclude" from the step before, so the refusal comes from the
        // repository chosen and not from a different reply.
        QVERIFY(SelectAt(*view, "Part", "Demo/doc"));
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionRemoveRepo->isEnabled(), 5000);
        actions.actionRemoveRepo->m_pMenuAction->trigger();
        QCOMPARE(seen, (QStringList{kQuestion, "Error excluding repository: Could not exclude a root repository.  "
                                               "Edit the template via the branch properties or branch "
                                               "maintenance dialog."}));
        // The same value as before the attempt: the earlier exclusion stays and Demo/doc is not
        // added.
        QCOMPARE(Excluded(window, "Part"), QStringLiteral("Demo/src/inner"));

        // The mainline has no template: the plain question.
        seen.clear();
        QVERIFY(SelectAt(*view, "Demo", "Demo/src"));
        QTRY_VERIFY_WITH_TIMEOUT(actions.actionRemoveRepo->isEnabled(), 5000);
        actions.actionRemoveRepo->m_pMenuAction->trigger();
        // The text stands without the "Destroy Repository: " title that the handler puts in front,
        // so it came from a message box and the templated question was not shown.
        QCOMPARE(seen, QStringList{"Are you sure you want to destroy the selected repository?"});
    }
};

TMOX_QTEST_CLASS(CMOXDocWindowBranchCreateTest)
#include "CMOXDocWindowBranchCreate_test.moc"
