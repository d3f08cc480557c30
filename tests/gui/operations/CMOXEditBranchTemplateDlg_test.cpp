// The branch template editor through the devserver. New-branch mode: the
// parent's tree with the starting template checked, Exclude and Include by
// where the selected repository lies, the collected template and the
// refusal of a template that includes nothing. Edit mode on a templated
// branch: Remove of a repository the template includes, the destroy question
// for repositories the branch holds (Cancel keeps the dialog, Destroy goes
// on) and the rebase question for a repository the branch does not hold
// yet; the rebase dialog it leads to.
#include "gui/operations/CMOXEditBranchTemplateDlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <deque>
#include <memory>

#include "gui/models/CMOXRepoTreeView.h"
#include "gui/framework/dialogs/CMOXFileListingPrompt.h"
#include "gui/models/CMOXRepoTreeModel.h"
#include "gui/operations/CMOXRebaseBranchDlg.h"
#include "protocol/CMOXRequestBranchLifecycle.h"
#include "records/CMOXBranch.h"
#include "records/CMOXBranchTemplate.h"
#include "records/CMOXFileListObj.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/OperationSession.h"
#include "support/qt/QtTestMain.h"

namespace {

using Session = tmoxqtest::OperationSession;

const std::vector<std::string> kSeed = {"repo Main/a/x/deep", "repo Main/a/y", "repo Main/b", "repo Main/c",
                                        "file Main/a/x/f.txt text 1 0 f"};

const QString kNothingIncluded =
    "The branch template does not include any repositories. At least one repository must be included.";
const QString kRebaseQuestion =
    "Additional repositories have been included in the branch. Do you want to rebase them now?";

// Main with the branch Dev, whose template includes Main/a and Main/b, made
// on another connection before the document logs in.
struct Templated : Session {
    Templated() : Session(kSeed) {
        CMOXComms other;
        other.SetReplyWaitSeconds(10);
        other.SetConnectionParameters("127.0.0.1", server.port(), CZQString(), "bob", "pw", "tests", false, false,
                                      false);
        CMOXRequestAddBranch add("Dev");
        add.m_repository = "Main";
        add.m_branchType = 1;
        add.m_template.AddIncludedPath("Main/a", 0xFFFFFFFFu);
        add.m_template.AddIncludedPath("Main/b", 0xFFFFFFFFu);
        ok = ok && other.CreateBranch(add, nullptr) == 0;
        other.ServerDisconnect(true);
        ok = ok && LogInWithBranches();
    }
    // Dev's template as the server holds it.
    std::unique_ptr<CMOXBranchTemplate> DevTemplate() {
        CMOXBranchTemplate* raw = nullptr;
        doc.Comms()->GetTemplateForBranch("Main", "Dev", 0xFFFFFFFFu, raw);
        return std::unique_ptr<CMOXBranchTemplate>(raw);
    }
};

// Selects path in the frame's tree; the selected item.
CMOXRepoTreeModelItem* Select(CMOXEditBranchTemplateFrame& frame, const char* path) {
    CMOXRepoTreeViewController* controller = frame.GetTreeController();
    if (!controller || !controller->SetSelectedRepo(CZQString(path), true, 0xFFFFFFFFu)) return nullptr;
    CMOXRepoTreeModelItem* item = controller->GetSelectedRepoModelItem();
    if (!item || !item->GetRepository() || ToQString(item->GetRepository()->m_repositoryPath) != path) return nullptr;
    frame.slotRepoSelectionChanged();
    return item;
}

// The text and enabling of Exclude for the selected path.
QString ExcludeState(CMOXEditBranchTemplateFrame& frame, const char* path) {
    if (!Select(frame, path)) return QStringLiteral("<not found>");
    return frame.m_buttonExclude->text() + (frame.m_buttonExclude->isEnabled() ? " on" : " off");
}

// Checks or unchecks path's box as a click would.
bool SetChecked(CMOXEditBranchTemplateFrame& frame, const char* path, bool checked) {
    if (!Select(frame, path)) return false;
    QAbstractItemModel* model = frame.m_pRepoTreeView->model();
    const QModelIndex index = frame.m_pRepoTreeView->currentIndex();
    return model->setData(index, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// "path" entries of a dropdown set, joined by ",".
QString Paths(const CZQDropdownData& set) {
    QStringList out;
    for (uint32_t i = 1; i <= set.GetCount(); ++i) {
        uint32_t id = 0;
        CZQString path;
        set.GetEntryAt(i, &id, path);
        out << ToQString(path);
    }
    return out.join(QLatin1Char(','));
}

QString Collected(const CMOXEditBranchTemplateFrame& frame) {
    CMOXBranchTemplate collected;
    frame.getBranchTemplate(collected);
    return Paths(collected.m_included) + " -" + Paths(collected.m_excluded);
}

// The repositories a file listing prompt shows, and the button it is
// answered with.
tmoxqtest::Step AnswerListing(QStringList& seen, bool confirm) {
    return tmoxqtest::On<CMOXFileListingPrompt>([&seen, confirm](CMOXFileListingPrompt& prompt) {
        for (int i = 0; i < prompt.ui.m_listFiles->count(); ++i) seen << prompt.ui.m_listFiles->item(i)->text();
        seen << prompt.ui.m_labelPrompt1->text().trimmed() << prompt.ui.m_buttonConfirm->text();
        (confirm ? prompt.ui.m_buttonConfirm : prompt.ui.m_buttonCancel)->click();
    });
}

}  // namespace

class CMOXEditBranchTemplateDlgTest : public QObject {
    Q_OBJECT

private slots:
    // New-branch mode: the parent's tree, the starting template checked and
    // its repository selected, Remove hidden; Exclude by position; the
    // collected template; nothing included is refused.
    void newBranchMode() {
        Templated s;
        QVERIFY(s.ok);
        CMOXBranchTemplate starting;
        starting.AddIncludedPath("Main/a", 0xFFFFFFFFu);
        CMOXEditBranchTemplateDlg dialog(nullptr, &s.doc, "Main", "Main", false, &starting);
        CMOXEditBranchTemplateFrame& frame = *dialog.m_editBranchTemplateFrame;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Branch Template"));
        QVERIFY(frame.IsEditable());
        QVERIFY(!frame.IsEditMode());
        QVERIFY(frame.m_buttonRemove->isHidden());
        QVERIFY(frame.m_pRepoTreeView->isEnabled());
        QVERIFY(frame.GetParentBranchRecord());
        QCOMPARE(Collected(frame), QStringLiteral("Main/a -"));

        const struct Row {
            const char* step;
            const char* path;
            bool toggle;  // press Exclude afterwards
            const char* state;
        } rows[] = {
            {"outside every included repository", "Main/b", false, "&Exclude off"},
            {"the included repository itself", "Main/a", false, "&Exclude off"},
            {"below the included one", "Main/a/x", true, "&Exclude on"},
            {"after excluding it", "Main/a/x", false, "&Include on"},
            {"below an excluded one", "Main/a/x/deep", false, "&Exclude off"},
            {"a sibling still included", "Main/a/y", false, "&Exclude on"},
        };
        for (const Row& row : rows) {
            const QString state = ExcludeState(frame, row.path);
            QVERIFY2(state == QString(row.state), qPrintable(QString(row.step) + ": " + state));
            if (row.toggle) frame.m_buttonExclude->click();
        }
        QCOMPARE(Collected(frame), QStringLiteral("Main/a -Main/a/x"));
        QVERIFY(!frame.m_buttonRemove->isEnabled());
        QVERIFY(frame.validateAndPromptForChanges());

        // Include again, then nothing included at all.
        QVERIFY(Select(frame, "Main/a/x"));
        frame.m_buttonExclude->click();
        QCOMPARE(Collected(frame), QStringLiteral("Main/a -"));
        QVERIFY(SetChecked(frame, "Main/a", false));
        QCOMPARE(Collected(frame), QStringLiteral(" -"));
        tmoxqtest::Driver driver({});
        const QStringList seen = driver.Run([&] { dialog.m_buttonOK->click(); });
        QCOMPARE(seen, QStringList{kNothingIncluded});
        QCOMPARE(dialog.result(), 0);
        QVERIFY(SetChecked(frame, "Main/b", true));
        QCOMPARE(Collected(frame), QStringLiteral("Main/b -"));
    }

    // Without a starting template the parent's root is included.
    void newBranchWithoutTemplate() {
        Templated s;
        QVERIFY(s.ok);
        CMOXEditBranchTemplateDlg dialog(nullptr, &s.doc, "Main", "Main/a", false, nullptr);
        QCOMPARE(Collected(*dialog.m_editBranchTemplateFrame), QStringLiteral("Main -"));
    }

    // Edit mode on Dev: Remove on an included repository, the destroy
    // question for what Dev holds (Cancel, then Destroy), the rebase
    // question for a repository Dev does not hold.
    void editModeQuestions() {
        Templated s;
        QVERIFY(s.ok);
        std::unique_ptr<CMOXBranchTemplate> current = s.DevTemplate();
        QVERIFY(current);
        QCOMPARE(Paths(current->m_included), QStringLiteral("Main/a,Main/b"));

        {
            // Excluding Main/a/x destroys it: listed; Cancel, then Destroy.
            CMOXEditBranchTemplateDlg dialog(nullptr, &s.doc, "Dev", "Main", true, current.get());
            CMOXEditBranchTemplateFrame& frame = *dialog.m_editBranchTemplateFrame;
            QVERIFY(frame.IsEditMode());
            QVERIFY(frame.IsEditable());
            QVERIFY(!frame.m_buttonRemove->isHidden());
            QCOMPARE(ExcludeState(frame, "Main/a/x"), QStringLiteral("&Exclude on"));
            frame.m_buttonExclude->click();
            QStringList seen;
            tmoxqtest::Driver cancel({AnswerListing(seen, false)});
            QVERIFY(cancel.Run([&] { dialog.m_buttonOK->click(); }).isEmpty());
            QCOMPARE(seen, (QStringList{"Main/a/x",
                                        "The following existing repositories have been removed or excluded from "
                                        "the branch template:",
                                        "&Destroy"}));
            QCOMPARE(dialog.result(), 0);
            seen.clear();
            tmoxqtest::Driver destroy({AnswerListing(seen, true)});
            QVERIFY(destroy.Run([&] { dialog.m_buttonOK->click(); }).isEmpty());
            QCOMPARE(seen.value(0), QStringLiteral("Main/a/x"));
            QCOMPARE(dialog.result(), 1);
            QVERIFY(!frame.IsRebaseRequested());
        }
        {
            // Remove drops an included repository: its box shows again, and
            // the branch's copy of it is destroyed.
            CMOXEditBranchTemplateDlg dialog(nullptr, &s.doc, "Dev", "Main", true, current.get());
            CMOXEditBranchTemplateFrame& frame = *dialog.m_editBranchTemplateFrame;
            CMOXRepoTreeModelItem* b = Select(frame, "Main/b");
            QVERIFY(b);
            QVERIFY(!frame.GetTreeController()->IsCheckboxVisible(b));
            QVERIFY(frame.m_buttonRemove->isEnabled());
            QVERIFY(!Select(frame, "Main/c") || !frame.m_buttonRemove->isEnabled());
            QVERIFY(Select(frame, "Main/b"));
            frame.m_buttonRemove->click();
            QVERIFY(frame.GetTreeController()->IsCheckboxVisible(b));
            QVERIFY(!frame.m_buttonRemove->isEnabled());
            QCOMPARE(Collected(frame), QStringLiteral("Main/a -"));
            QStringList seen;
            tmoxqtest::Driver destroy({AnswerListing(seen, true)});
            destroy.Run([&] { dialog.m_buttonOK->click(); });
            QCOMPARE(seen.value(0), QStringLiteral("Main/b"));
            QCOMPARE(dialog.result(), 1);
        }
        {
            // Main/c is not on Dev: the rebase question, nothing destroyed.
            const struct Row {
                const char* answer;
                bool requested;
            } rows[] = {{"Do &Not Rebase", false}, {"&Rebase", true}};
            for (const Row& row : rows) {
                CMOXEditBranchTemplateDlg dialog(nullptr, &s.doc, "Dev", "Main", true, current.get());
                CMOXEditBranchTemplateFrame& frame = *dialog.m_editBranchTemplateFrame;
                QVERIFY(SetChecked(frame, "Main/c", true));
                QCOMPARE(Collected(frame), QStringLiteral("Main/a,Main/b,Main/c -"));
                tmoxqtest::Driver driver({tmoxqtest::Answer(row.answer)});
                const QStringList seen = driver.Run([&] { dialog.m_buttonOK->click(); });
                QCOMPARE(seen, QStringList{kRebaseQuestion});
                QCOMPARE(dialog.result(), 1);
                QCOMPARE(frame.IsRebaseRequested(), row.requested);
                // Without a requested rebase nothing opens; a requested one
                // opens the rebase dialog, whose Cancel reports it undone.
                bool rebaseShown = false;
                tmoxqtest::Driver rebase({tmoxqtest::On<CMOXRebaseBranchDlg>([&](CMOXRebaseBranchDlg& r) {
                    rebaseShown = true;
                    r.reject();
                })});
                bool done = true;
                rebase.Run([&] { done = frame.showRebaseDlg(nullptr); });
                QCOMPARE(rebaseShown, row.requested);
                QCOMPARE(done, !row.requested);
            }
        }
        {
            // The same template asks nothing.
            CMOXEditBranchTemplateDlg dialog(nullptr, &s.doc, "Dev", "Main", true, current.get());
            tmoxqtest::Driver driver({});
            QVERIFY(driver.Run([&] { dialog.m_buttonOK->click(); }).isEmpty());
            QCOMPARE(dialog.result(), 1);
        }
    }

    // One included repository swapped for another keeps the count, and the
    // server's template carries no repository ids: it is still a change,
    // so the dropped repository's copy is listed for destruction and the
    // new one offered for a rebase.
    void swappedRepositoryIsAChange() {
        Templated s;
        QVERIFY(s.ok);
        std::unique_ptr<CMOXBranchTemplate> current = s.DevTemplate();
        QVERIFY(current);
        CMOXEditBranchTemplateDlg dialog(nullptr, &s.doc, "Dev", "Main", true, current.get());
        CMOXEditBranchTemplateFrame& frame = *dialog.m_editBranchTemplateFrame;
        QVERIFY(Select(frame, "Main/b"));
        frame.m_buttonRemove->click();
        QVERIFY(SetChecked(frame, "Main/c", true));
        QCOMPARE(Collected(frame), QStringLiteral("Main/a,Main/c -"));
        QStringList seen;
        tmoxqtest::Driver driver({AnswerListing(seen, true), tmoxqtest::Answer("Do &Not Rebase")});
        const QStringList asked = driver.Run([&] { dialog.m_buttonOK->click(); });
        QCOMPARE(seen.value(0), QStringLiteral("Main/b"));
        QCOMPARE(asked, QStringList{kRebaseQuestion});
        QCOMPARE(dialog.result(), 1);
    }
};

TMOX_QTEST_CLASS(CMOXEditBranchTemplateDlgTest)
#include "CMOXEditBranchTemplateDlg_test.moc"
