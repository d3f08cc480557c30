// The custom field, state and workflow conflict resolution dialog over a
// logged-in window and the devserver's conflicting mainlines: the rows and
// their default states, the decisions moved into the resolved lists (a
// deleted default state leaves its templates with none), the close rules
// (accepted without a question once nothing is left; otherwise asked, No
// keeps it open, Yes rejects it), a host's list with a record already
// changed, and the Delete key on the focused list only.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>
#include <deque>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/admin/customfields/CMOXResolveCustomFieldsWorkflowDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;
using Dialog = CMOXResolveCustomFieldsWorkflowDlg;

const QString kUnresolved =
    "The mainline branch still has unresolved conflicts and will not be available until all conflicts are "
    "resolved.\n\nDo you want to close the dialog box without resolving the conflicts?";
const QString kDeleteQuestion = "Are you sure you want to delete the selected conflicts?\nThere is no undo available.";

// The questions as asked: the client's box breaks a long line at a blank
// to keep it narrow; the breaks it added are taken out again.
QStringList Unwrapped(QStringList texts) {
    for (QString& text : texts) text.replace(QStringLiteral(" \n"), QStringLiteral(" "));
    return texts;
}

// Each row's cells joined by "|", in the list's order.
QStringList Rows(const QTreeWidget* tree) {
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < tree->columnCount(); ++c) cells << tree->topLevelItem(i)->text(c);
        rows << cells.join('|');
    }
    return rows;
}

bool Select(QTreeWidget* tree, const QStringList& firstCells) {
    tree->clearSelection();
    int found = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (firstCells.contains(tree->topLevelItem(i)->text(0))) {
            tree->topLevelItem(i)->setSelected(true);
            ++found;
        }
    return found == firstCells.size();
}

// "name:add" or "name:delete" per resolved record, and a template's default
// state id after its name.
QStringList Decisions(Dialog& d) {
    QStringList out;
    for (uint32_t i = 1; i <= d.GetResolvedCustomFieldList()->GetCount(); ++i) {
        const CMOXCustomField* f = d.GetResolvedCustomFieldList()->FetchCustomFieldAt(i);
        out << "field " + ToQString(f->GetName()) + (f->IsMarkedForDeletion() ? ":delete" : ":add");
    }
    for (uint32_t i = 1; i <= d.GetResolvedStateList()->GetCount(); ++i) {
        const CMOXState* s = d.GetResolvedStateList()->FetchStateAt(i);
        out << "state " + ToQString(s->GetName()) + (s->IsMarkedForDeletion() ? ":delete" : ":add");
    }
    for (uint32_t i = 1; i <= d.GetResolvedWorkflowList()->GetCount(); ++i) {
        const CMOXWorkflow* w = d.GetResolvedWorkflowList()->FetchWorkflowAt(i);
        out << "workflow " + ToQString(w->GetName()) + "(" + QString::number(int32_t(w->GetDefaultStateID())) +
                   ")" + (w->IsMarkedForDeletion() ? ":delete" : ":add");
    }
    return out;
}

struct Session {
    tmoxtest::DevServer server;
    std::unique_ptr<CMOXDocWindow> window;
    bool ok = false;
    Session() {
        if (!mainwintest::StartServer(server, {"--line", "mainline StateWorkflowConflictA", "--line",
                                               "mainline FieldConflictB", "--line", "mainline WorkflowConflictC"}))
            return;
        mainwintest::SaveServer(server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        window = std::make_unique<CMOXDocWindow>();
        mainwintest::ModalAnswerer login;
        ok = window->InitAfterShow() && window->IsLoggedIn();
    }
};

}  // namespace

class CMOXResolveCustomFieldsWorkflowDlgTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { MOXLoadAllResources(); }

    // The rows of each conflicting mainline with their default states: one
    // of the mainline's own states, one of the server's, and one found
    // nowhere ("<No State>", sent with none).
    void rowsAndDefaultStates() {
        Session s;
        QVERIFY(s.ok);
        {
            Dialog d(s.window.get(), s.window.get(), CZQString("StateWorkflowConflictA"), false, nullptr, nullptr,
                     nullptr, false);
            QCOMPARE(d.windowTitle(), QStringLiteral("Resolve Custom Fields/Workflow"));
            QCOMPARE(d.m_lineeditMainline->text(), QStringLiteral("StateWorkflowConflictA"));
            QVERIFY(!d.m_lineeditMainline->isEnabled());
            QCOMPARE(d.m_tabWidget->currentIndex(), 0);
            QCOMPARE(Rows(d.m_treewidgetCustomFields), QStringList());
            QCOMPARE(Rows(d.m_treewidgetStates), QStringList{"Review|Reviewed on the mainline"});
            QCOMPARE(Rows(d.m_treewidgetWorkflows), (QStringList{"Review flow||Review", "Triage flow||In Review"}));
            for (QPushButton* b : {d.m_buttonAddState, d.m_buttonDeleteState, d.m_buttonAddWorkflow,
                                   d.m_buttonDeleteWorkflow, d.m_buttonAddCustomField, d.m_buttonDeleteCustomField})
                QVERIFY(!b->isEnabled());
            QVERIFY(Select(d.m_treewidgetStates, {"Review"}));
            QVERIFY(d.m_buttonAddState->isEnabled() && d.m_buttonDeleteState->isEnabled());
            QVERIFY(!d.m_buttonAddWorkflow->isEnabled());
        }
        {
            Dialog d(s.window.get(), s.window.get(), CZQString("FieldConflictB"), false, nullptr, nullptr, nullptr,
                     false);
            QCOMPARE(Rows(d.m_treewidgetCustomFields), QStringList{"1|Reviewer Notes|Text|%CF_REVNOTES%|"});
            QCOMPARE(Rows(d.m_treewidgetStates), QStringList());
        }
        {
            Dialog d(s.window.get(), s.window.get(), CZQString("WorkflowConflictC"), false, nullptr, nullptr,
                     nullptr, false);
            QCOMPARE(Rows(d.m_treewidgetWorkflows), QStringList{"Review flow||<No State>"});
            QCOMPARE(int32_t(d.GetResolvedWorkflowList()->GetCount()), 0);
        }
    }

    // Decisions and the close rules, as a table: what is left decides
    // whether Close asks; No keeps the dialog open, Yes rejects it.
    void decisionsAndClosing() {
        struct Case {
            const char* name;
            bool resolveAll;
            std::vector<tmoxqtest::Step> answers;  // after the delete question's Yes
            int result;
            QStringList boxes;
            QStringList decisions;
        };
        const std::vector<Case> cases = {
            {"all decided", true, {}, QDialog::Accepted, {kDeleteQuestion},
             {"state Review:delete", "workflow Review flow(-1):add", "workflow Triage flow(2):delete"}},
            {"left, No then Yes", false, {Answer("&No"), Answer("&Yes")}, QDialog::Rejected,
             {kDeleteQuestion, kUnresolved, kUnresolved}, {"state Review:delete"}},
        };
        for (const Case& c : cases) {
            Session s;
            QVERIFY(s.ok);
            Dialog d(s.window.get(), s.window.get(), CZQString("StateWorkflowConflictA"), false, nullptr, nullptr,
                     nullptr, false);
            QStringList afterDelete, afterNo;
            bool stillOpen = false;
            std::vector<tmoxqtest::Step> steps = {
                On<Dialog>([&](Dialog& dialog) {
                    QVERIFY(Select(dialog.m_treewidgetStates, {"Review"}));
                    dialog.m_buttonDeleteState->click();
                    // The template keeps showing its default's name.
                    afterDelete = Rows(dialog.m_treewidgetWorkflows);
                    if (c.resolveAll) {
                        QVERIFY(Select(dialog.m_treewidgetWorkflows, {"Review flow"}));
                        dialog.m_buttonAddWorkflow->click();
                        QVERIFY(Select(dialog.m_treewidgetWorkflows, {"Triage flow"}));
                        dialog.m_buttonDeleteWorkflow->click();
                        dialog.m_buttonClose->click();
                        return;
                    }
                    dialog.m_buttonClose->click();
                    stillOpen = dialog.isVisible();
                    afterNo = Rows(dialog.m_treewidgetWorkflows);
                    dialog.m_buttonClose->click();
                }),
                Answer("&Yes")};
            if (c.resolveAll) steps.push_back(Answer("&Yes"));
            for (const auto& a : c.answers) steps.push_back(a);
            Driver driver(std::deque<tmoxqtest::Step>(steps.begin(), steps.end()));
            int result = -1;
            const QStringList boxes = driver.Run([&] { result = d.exec(); });
            QVERIFY2(driver.Done(), c.name);
            QCOMPARE(result, c.result);
            QStringList expectedBoxes = c.boxes;
            if (c.resolveAll) expectedBoxes << kDeleteQuestion;
            QCOMPARE(Unwrapped(boxes), expectedBoxes);
            QCOMPARE(afterDelete, (QStringList{"Review flow||Review", "Triage flow||In Review"}));
            if (!c.resolveAll) {
                QVERIFY(stillOpen);
                QCOMPARE(afterNo, afterDelete);
            }
            QCOMPARE(Decisions(d), c.decisions);
            if (c.resolveAll) QCOMPARE(Rows(d.m_treewidgetWorkflows), QStringList());
        }
    }

    // A delete answered No moves nothing; a host's custom field already
    // marked as changed is added unseen; the host's state list gives way to
    // the one fetched.
    void hostListsAndNo() {
        Session s;
        QVERIFY(s.ok);
        auto* fields = new CMOXCustomFieldList();
        auto* changed = new CMOXCustomCheckBoxField(CZQString("Approved"), CZQString("APPROVED"), 1, true);
        changed->SetDBRecordID(7);
        changed->SetModified(true);
        changed->SetMarkedForDeletion(true);
        fields->AddCustomField(changed);
        // A second changed record: the two reach the resolved list in their
        // list order.
        auto* blocked = new CMOXCustomCheckBoxField(CZQString("Blocked"), CZQString("BLOCKED"), 3, false);
        blocked->SetDBRecordID(9);
        blocked->SetModified(true);
        fields->AddCustomField(blocked);
        auto* count = new CMOXCustomIntField(CZQString("Count"), CZQString("COUNT"), 2, 12, 0, 100, false);
        count->SetDBRecordID(8);
        fields->AddCustomField(count);
        auto* passedStates = new CMOXStateList();
        passedStates->AddState(new CMOXState(9, CZQString("Passed")));
        Dialog d(s.window.get(), s.window.get(), CZQString("StateWorkflowConflictA"), false, fields, passedStates,
                 nullptr, false);
        QCOMPARE(Rows(d.m_treewidgetCustomFields), QStringList{"8|Count|Integer|%CF_COUNT%|12"});
        QCOMPARE(Decisions(d), (QStringList{"field Approved:add", "field Blocked:add"}));
        QCOMPARE(Rows(d.m_treewidgetStates), QStringList{"Review|Reviewed on the mainline"});
        Driver driver({On<Dialog>([&](Dialog& dialog) {
                           QVERIFY(Select(dialog.m_treewidgetCustomFields, {"8"}));
                           dialog.m_buttonDeleteCustomField->click();
                           dialog.done(QDialog::Rejected);
                       }),
                       Answer("&No")});
        const QStringList boxes = driver.Run([&] { d.exec(); });
        QVERIFY(driver.Done());
        QCOMPARE(boxes, QStringList{kDeleteQuestion});
        QCOMPARE(Rows(d.m_treewidgetCustomFields), QStringList{"8|Count|Integer|%CF_COUNT%|12"});
        QCOMPARE(Decisions(d), (QStringList{"field Approved:add", "field Blocked:add"}));
    }

    // The delete and close questions are the client's own boxes with the
    // application's window icon and "&No" the default.
    void questionsAreTheClientsOwnBoxes() {
        Session s;
        QVERIFY(s.ok);
        Dialog d(s.window.get(), s.window.get(), CZQString("StateWorkflowConflictA"), false, nullptr, nullptr,
                 nullptr, false);
        QStringList kinds, defaults;
        QList<bool> mainIcon;
        const QImage appIcon = QIcon(*g_ppixmapMain).pixmap(32).toImage();
        auto noted = [&](const QString& button) {
            return tmoxqtest::Step([&, button](QWidget* modal) {
                kinds << QString::fromLatin1(modal->metaObject()->className());
                mainIcon << (modal->windowIcon().pixmap(32).toImage() == appIcon);
                for (QPushButton* b : modal->findChildren<QPushButton*>())
                    if (b->isDefault()) defaults << b->text();
                return Answer(button)(modal);
            });
        };
        Driver driver({On<Dialog>([&](Dialog& dialog) {
                           QVERIFY(Select(dialog.m_treewidgetStates, {"Review"}));
                           dialog.m_buttonDeleteState->click();
                           dialog.m_buttonClose->click();
                       }),
                       noted("&No"), noted("&Yes")});
        int result = -1;
        const QStringList boxes = driver.Run([&] { result = d.exec(); });
        QVERIFY(driver.Done());
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(Unwrapped(boxes), (QStringList{kDeleteQuestion, kUnresolved}));
        QCOMPARE(kinds, (QStringList{"CVRMessageBox", "CVRMessageBox"}));
        QCOMPARE(mainIcon, (QList<bool>{true, true}));
        QCOMPARE(defaults, (QStringList{"&No", "&No"}));
        QCOMPARE(Decisions(d), QStringList());
    }

    // The Delete key acts on the list with the focus, and only while its
    // Delete button is on.
    void deleteKey() {
        Session s;
        QVERIFY(s.ok);
        Dialog d(s.window.get(), s.window.get(), CZQString("StateWorkflowConflictA"), false, nullptr, nullptr,
                 nullptr, false);
        d.m_tabWidget->setCurrentIndex(1);
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.m_treewidgetStates->setFocus();
        QTRY_VERIFY(d.m_treewidgetStates->hasFocus());
        // Nothing selected: the key is not taken.
        QVERIFY(!d.HandleDeleteKeyPressed());
        // The templates' list is selected but has no focus.
        QVERIFY(Select(d.m_treewidgetWorkflows, {"Review flow"}));
        QVERIFY(Select(d.m_treewidgetStates, {"Review"}));
        bool onStates = false;
        Driver driver({Answer("&Yes")});
        const QStringList boxes = driver.Run([&] { onStates = d.HandleDeleteKeyPressed(); });
        QVERIFY(driver.Done());
        QVERIFY(onStates);
        QCOMPARE(boxes, QStringList{kDeleteQuestion});
        QCOMPARE(Rows(d.m_treewidgetStates), QStringList());
        QCOMPARE(Rows(d.m_treewidgetWorkflows).size(), 2);
        QCOMPARE(Decisions(d), QStringList{"state Review:delete"});
    }
};

TMOX_QTEST_CLASS(CMOXResolveCustomFieldsWorkflowDlgTest)
#include "CMOXResolveCustomFieldsWorkflowDlg_test.moc"
