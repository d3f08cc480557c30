// The workflow dialog and the state editor through the devserver: the
// Workflow command, the lists, the button rules, the state editor's checks,
// deleting and restoring states with their questions, duplicating (the name
// cut to fit), deleting and choosing the default of templates.
#include "gui/admin/workflow/CMOXWorkflowDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

#include "support/qt/MainWindowTest.h"
#include "comms/CMOXComms.h"
#include "gui/admin/workflow/CMOXEditStateDlg.h"
#include "gui/admin/workflow/CMOXEditWorkflowDlg.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/CVRQTreeWidgetItem.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "protocol/CMOXRequestGetCustomFieldDefinitions.h"
#include "protocol/CMOXRequestWorkflow.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/MessageBoxes.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;

// A devserver (states New, In Review and Done; the template "Default")
// recording its requests, and a main window logged in to it.
class Session {
public:
    // extra: more devserver arguments (faults).
    explicit Session(const std::vector<std::string>& extra = {}) {
        m_record = m_dir.file("requests");
        std::vector<std::string> args{"--line", "repo Demo/src", "--fault", "record=" + m_record};
        args.insert(args.end(), extra.begin(), extra.end());
        m_started = mainwintest::StartServer(m_server, args);
        if (!m_started) return;
        mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        m_window = std::make_unique<CMOXDocWindow>();
        mainwintest::ModalAnswerer login;
        m_loggedIn = m_window->InitAfterShow() && m_window->IsLoggedIn();
        if (m_loggedIn) m_window->show();
    }

    bool ok() const { return m_started && m_loggedIn; }
    CMOXDocWindow& window() { return *m_window; }
    int Requests(int type) const { return mainwintest::RecordedRequests(QString::fromStdString(m_record), type); }

    // The server's states as "name:description:signature:reset:deleted".
    QStringList States() {
        CMOXStateList* states = nullptr;
        CMOXWorkflowList* workflows = nullptr;
        CVRDateTime when;
        m_window->Comms()->GetWorkflow(states, workflows, when);
        std::unique_ptr<CMOXStateList> s(states);
        std::unique_ptr<CMOXWorkflowList> w(workflows);
        QStringList out;
        for (uint32_t i = 1; s && i <= s->GetCount(); ++i) {
            const CMOXState* state = s->FetchStateAt(i);
            out << QString("%1:%2:%3:%4:%5")
                       .arg(ToQString(state->GetName()), ToQString(state->GetDescription()))
                       .arg(int(state->GetRequiresElectronicSignature()))
                       .arg(int(state->GetAutoReset()))
                       .arg(int(state->IsMarkedForDeletion()));
        }
        return out;
    }

    // The server's templates by name, and the default's name.
    QStringList Workflows(QString* defaultName = nullptr) {
        CMOXStateList* states = nullptr;
        CMOXWorkflowList* workflows = nullptr;
        CVRDateTime when;
        m_window->Comms()->GetWorkflow(states, workflows, when);
        std::unique_ptr<CMOXStateList> s(states);
        std::unique_ptr<CMOXWorkflowList> w(workflows);
        QStringList out;
        for (uint32_t i = 1; w && i <= w->GetCount(); ++i) {
            const CMOXWorkflow* flow = w->FetchWorkflowAt(i);
            if (!flow->IsMarkedForDeletion()) out << ToQString(flow->GetName());
            if (defaultName && flow->GetDBRecordID() == w->GetDefaultWorkflowID())
                *defaultName = ToQString(flow->GetName());
        }
        out.sort();
        return out;
    }

    // A copy of the template "Default" under another name.
    bool AddTemplate(const QString& name) {
        CMOXStateList* states = nullptr;
        CMOXWorkflowList* workflows = nullptr;
        CVRDateTime when;
        m_window->Comms()->GetWorkflow(states, workflows, when);
        std::unique_ptr<CMOXStateList> s(states);
        std::unique_ptr<CMOXWorkflowList> w(workflows);
        if (!w || !w->FetchWorkflowAt(1)) return false;
        std::unique_ptr<CMOXWorkflow> copy(w->FetchWorkflowAt(1)->Clone());
        copy->SetName(CZQStringFromQString(name));
        copy->SetDBRecordID(CItemWithDBRecordId::kNewRecordID);
        return m_window->ClientCache()->ChangeWorkflow(copy.get(), true) == 0;
    }

private:
    tmoxtest::TempDir m_dir;
    std::string m_record;
    tmoxtest::DevServer m_server;
    std::unique_ptr<CMOXDocWindow> m_window;
    bool m_started = false;
    bool m_loggedIn = false;
};

QTreeWidgetItem* RowOf(CMOXTreeWidget* list, const QString& name) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name) return list->topLevelItem(i);
    return nullptr;
}

QStringList Rows(CMOXTreeWidget* list, int columns) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) cells << list->topLevelItem(i)->text(c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

void Select(CMOXTreeWidget* list, const QStringList& names) {
    list->clearSelection();
    for (const QString& name : names)
        if (QTreeWidgetItem* row = RowOf(list, name)) row->setSelected(true);
}

// Clicks the button while the steps answer what it opens; the boxes shown.
QStringList Click(QPushButton* button, std::deque<tmoxqtest::Step> steps = {}) {
    Driver driver(std::move(steps));
    return driver.Run([button] { button->click(); });
}

const QString kUsedQuestion =
    "The %1 state is used by following workflows:\n - Default\n\nAre you sure you want to delete the state?";
const QString kGeneralQuestion = "Are you sure you want to delete the selected states?";

}  // namespace

// A document whose communications object is missing.
class NoCommsDoc : public CMOXClientDoc {
public:
    CMOXComms* Comms() override { return nullptr; }
};

class CMOXWorkflowDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Each case starts without the layout an earlier one saved (with a
    // layout the dialog opens with no template selected).
    void init() { QFile::remove(QDir::homePath() + QStringLiteral("/.corvane/vrmoxdialogs.conf")); }

    // From the Workflow command: the states (the built-in one used by every
    // workflow) and the template with its default state; a state added
    // there is in the cached state list once the dialog closes.
    void fromTheCommand() {
        Session s;
        QVERIFY(s.ok());
        QStringList states, workflows;
        QString combo;
        bool addOn = true, editOn = true;
        Driver driver({On<CMOXWorkflowDlg>([&](CMOXWorkflowDlg& d) {
                           states = Rows(d.m_listStates, 5);
                           workflows = Rows(d.m_listWorkflows, 3);
                           combo = d.m_comboDefaultWorkflow->currentText();
                           addOn = d.m_buttonWorkflowAdd->isEnabled();
                           editOn = d.m_buttonWorkflowEdit->isEnabled();
                           d.m_buttonStateAdd->click();
                           d.reject();
                       }),
                       On<CMOXEditStateDlg>([](CMOXEditStateDlg& e) {
                           e.m_editName->setText("Approved");
                           e.m_buttonOK->click();
                       })});
        const QStringList shown =
            driver.Run([&] { s.window().GetActions().actionWorkflow->m_pMenuAction->trigger(); });
        QCOMPARE(shown, QStringList());
        QCOMPARE(states, (QStringList{"Done||Default|No|No", "In Review||Default|No|No", "New||<All Workflows>|No|No"}));
        QCOMPARE(workflows, QStringList{"Default||New"});
        QCOMPARE(combo, QString("Default"));
        // Add is on, and Edit for the template selected at the start.
        QVERIFY(addOn && editOn);
        QVERIFY(s.States().contains("Approved::0:0:0"));
        const int fetched = s.Requests(CMOXRequestGetWorkflow::kType);
        const std::shared_ptr<CMOXStateList> cached = s.window().ClientCache()->GetStateList(&s.window());
        QVERIFY(cached && cached->FindStateWithStateName("Approved"));
        QCOMPARE(s.Requests(CMOXRequestGetWorkflow::kType), fetched);
    }

    // Opened again in the session, the dialog restores the layout the first
    // opening left: "Show deleted states" checked again takes effect (the
    // state deleted there is listed, greyed), and the lists filled again
    // have nothing selected, so only the two Add buttons are on. The first
    // opening, with no layout, has the first template selected.
    void secondOpeningRestoresTheLayout() {
        Session s;
        QVERIFY(s.ok());
        struct Seen {
            int selectedWorkflows = -1, selectedStates = -1;
            bool showDeleted = false, doneGreyed = false;
            QList<bool> buttons;  // state Add, Edit, Delete; workflow Add, Edit, Duplicate, Delete
        };
        const auto look = [](CMOXWorkflowDlg& d) {
            Seen seen;
            seen.selectedWorkflows = d.m_listWorkflows->selectedItems().size();
            seen.selectedStates = d.m_listStates->selectedItems().size();
            seen.showDeleted = d.m_checkShowDeleted->isChecked();
            if (auto* done = static_cast<CVRQTreeWidgetItem*>(RowOf(d.m_listStates, "Done")))
                seen.doneGreyed = done->isPsuedoDisabled();
            for (QPushButton* b : {d.m_buttonStateAdd, d.m_buttonStateEdit, d.m_buttonStateDelete,
                                   d.m_buttonWorkflowAdd, d.m_buttonWorkflowEdit, d.m_buttonWorkflowDuplicate,
                                   d.m_buttonWorkflowDelete})
                seen.buttons << b->isEnabled();
            return seen;
        };
        Seen first, second;
        Driver driver({On<CMOXWorkflowDlg>([&](CMOXWorkflowDlg& d) {
                           first = look(d);
                           Select(d.m_listStates, {"Done"});
                           d.m_buttonStateDelete->click();
                           d.m_checkShowDeleted->click();
                           d.reject();
                       }),
                       Answer("&Yes")});
        QCOMPARE(driver.Run([&] { s.window().GetActions().actionWorkflow->m_pMenuAction->trigger(); }),
                 QStringList{kUsedQuestion.arg("Done")});
        QVERIFY(driver.Done());
        QVERIFY(s.States().contains("Done::0:0:1"));
        Driver again({On<CMOXWorkflowDlg>([&](CMOXWorkflowDlg& d) {
            second = look(d);
            d.reject();
        })});
        QCOMPARE(again.Run([&] { s.window().GetActions().actionWorkflow->m_pMenuAction->trigger(); }), QStringList());
        QVERIFY(again.Done());

        QCOMPARE(first.selectedWorkflows, 1);
        QCOMPARE(first.buttons, (QList<bool>{true, false, false, true, true, true, true}));
        QVERIFY(!first.showDeleted);
        QVERIFY(second.showDeleted);
        QVERIFY(second.doneGreyed);
        QCOMPARE(second.selectedWorkflows, 0);
        QCOMPARE(second.selectedStates, 0);
        QCOMPARE(second.buttons, (QList<bool>{true, false, false, true, false, false, false}));
    }

    // The state editor's OK: the name's checks (blank, '<' first, '>' last)
    // keep it open with a warning, a name the server holds (82) too; other
    // failures close it; the name edit holds 32 characters, the
    // description 255.
    void stateEditorChecks() {
        Session s;
        QVERIFY(s.ok());
        struct Row {
            const char* what;
            QString name;
            QString message;  // the start of the one box shown; empty: none
            bool closed;
        };
        const Row rows[] = {
            {"blank", "", "State name cannot be blank.", false},
            {"blanks only", "   ", "State name cannot be blank.", false},
            {"'<' first", "<Review", "State name cannot begin with '<' or end with '>'", false},
            {"'>' last", "Review>", "State name cannot begin with '<' or end with '>'", false},
            {"held by the server", "In Review", "Error adding state: ", false},
            {"new, trimmed", "  Approved  ", "", true},
        };
        for (const Row& row : rows) {
            CMOXEditStateDlg editor(&s.window(), nullptr, true, nullptr);
            QCOMPARE(editor.windowTitle(), QString("Add State"));
            editor.m_editName->setText(row.name);
            editor.m_editDescription->setText(" kept as typed ");
            const QStringList shown = Click(editor.m_buttonOK);
            QVERIFY2(row.message.isEmpty() ? shown.isEmpty() : shown.size() == 1 && shown[0].startsWith(row.message),
                     qPrintable(QString(row.what) + ": " + shown.join("|")));
            QVERIFY2((editor.result() == QDialog::Accepted) == row.closed, row.what);
        }
        QVERIFY(s.States().contains("Approved: kept as typed :0:0:0"));

        // An edit the server refuses for another reason closes the editor.
        CMOXState gone(99, CZQString("Gone"));
        CMOXEditStateDlg edit(&s.window(), nullptr, false, &gone);
        QCOMPARE(edit.windowTitle(), QString("Edit State"));
        const QStringList shown = Click(edit.m_buttonOK);
        QVERIFY2(shown.size() == 1 && shown[0].startsWith("Error editing state: "), qPrintable(shown.join("|")));
        QCOMPARE(edit.result(), int(QDialog::Accepted));

        // A stored name with blanks around it, left as shown, goes back
        // without them.
        const std::shared_ptr<CMOXStateList> cached = s.window().ClientCache()->GetStateList(&s.window());
        QVERIFY(cached && cached->FindStateWithStateName("In Review"));
        CMOXState padded;
        padded.CopyFrom(*cached->FindStateWithStateName("In Review"));
        padded.SetName(CZQString("  In Review  "));
        CMOXEditStateDlg blanks(&s.window(), nullptr, false, &padded);
        blanks.m_editDescription->setText("reviewed");
        QVERIFY(Click(blanks.m_buttonOK).isEmpty());
        QVERIFY2(s.States().filter(QRegularExpression("^In Review:reviewed:")).size() == 1,
                 qPrintable(s.States().join("|")));

        // Typed text stops at the limits.
        CMOXEditStateDlg limits(&s.window(), nullptr, true, nullptr);
        for (int length : {32, 33}) {
            limits.m_editName->clear();
            QTest::keyClicks(limits.m_editName, QString(length, QLatin1Char('n')));
            QCOMPARE(limits.m_editName->text().size(), 32);
        }
        for (int length : {255, 256}) {
            limits.m_editDescription->clear();
            QTest::keyClicks(limits.m_editDescription, QString(length, QLatin1Char('d')));
            QCOMPARE(limits.m_editDescription->text().size(), 255);
        }
    }

    // A required signature always resets: the reset box is checked and off
    // while it is, on again (and still checked) without it; an edited state
    // shows its own values.
    void signatureDrivesReset() {
        Session s;
        QVERIFY(s.ok());
        CMOXEditStateDlg editor(&s.window(), nullptr, true, nullptr);
        QVERIFY(editor.m_checkAutoReset->isEnabled() && !editor.m_checkAutoReset->isChecked());
        editor.m_checkSignature->click();
        QVERIFY(!editor.m_checkAutoReset->isEnabled() && editor.m_checkAutoReset->isChecked());
        editor.m_checkSignature->click();
        QVERIFY(editor.m_checkAutoReset->isEnabled() && editor.m_checkAutoReset->isChecked());

        CMOXState state(2, CZQString("In Review"));
        state.SetDescription(CZQString("looked at"));
        state.SetRequiresElectronicSignature(true);
        state.SetAutoReset(1);
        CMOXEditStateDlg edit(&s.window(), nullptr, false, &state);
        QCOMPARE(edit.m_editName->text(), QString("In Review"));
        QCOMPARE(edit.m_editDescription->text(), QString("looked at"));
        QVERIFY(edit.m_checkSignature->isChecked() && !edit.m_checkAutoReset->isEnabled());
        edit.m_editDescription->setText("signed off");
        QCOMPARE(Click(edit.m_buttonOK), QStringList());
        QVERIFY(s.States().contains("In Review:signed off:1:1:0"));
    }

    // Which buttons a selection enables, and what the third state button
    // reads.
    void buttonRules() {
        Session s;
        QVERIFY(s.ok());
        QVERIFY(s.AddTemplate("Second"));
        QCOMPARE(s.window().ClientCache()->DeleteState(3, false), uint8_t(0));  // Done
        CMOXWorkflowDlg d(&s.window(), &s.window());
        d.m_checkShowDeleted->click();
        struct Row {
            const char* what;
            QStringList selected;
            bool edit, remove;
            const char* third;
        };
        const Row rows[] = {
            {"none", {}, false, false, "&Delete"},
            {"the built-in state", {"New"}, false, false, "&Delete"},
            {"one live state", {"In Review"}, true, true, "&Delete"},
            {"one deleted state", {"Done"}, true, true, "&Restore"},
            {"live and deleted", {"In Review", "Done"}, false, false, "&Delete"},
            {"several with the built-in", {"In Review", "New"}, false, false, "&Delete"},
        };
        for (const Row& row : rows) {
            Select(d.m_listStates, row.selected);
            QVERIFY2(d.m_buttonStateAdd->isEnabled(), row.what);
            QVERIFY2(d.m_buttonStateEdit->isEnabled() == row.edit, row.what);
            QVERIFY2(d.m_buttonStateDelete->isEnabled() == row.remove, row.what);
            QVERIFY2(d.m_buttonStateDelete->text() == row.third, row.what);
        }
        QVERIFY(static_cast<CVRQTreeWidgetItem*>(RowOf(d.m_listStates, "Done"))->isPsuedoDisabled());
        const struct {
            QStringList selected;
            bool edit, duplicate, remove;
        } templates[] = {{{}, false, false, false},
                         {{"Default"}, true, true, true},
                         {{"Default", "Second"}, false, false, true}};
        for (const auto& row : templates) {
            Select(d.m_listWorkflows, row.selected);
            QVERIFY(d.m_buttonWorkflowAdd->isEnabled());
            QCOMPARE(d.m_buttonWorkflowEdit->isEnabled(), row.edit);
            QCOMPARE(d.m_buttonWorkflowDuplicate->isEnabled(), row.duplicate);
            QCOMPARE(d.m_buttonWorkflowDelete->isEnabled(), row.remove);
        }
    }

    // Without a connection the lists stay empty, and both Add buttons are
    // still on (their handlers do nothing then).
    void addOnWithoutConnection() {
        NoCommsDoc doc;
        CMOXWorkflowDlg d(&doc, nullptr);
        QCOMPARE(d.m_listStates->topLevelItemCount(), 0);
        QCOMPARE(d.m_listWorkflows->topLevelItemCount(), 0);
        d.slotUpdateButtonEnables();
        QVERIFY(d.m_buttonStateAdd->isEnabled());
        QVERIFY(d.m_buttonWorkflowAdd->isEnabled());
        QVERIFY(!d.m_buttonWorkflowEdit->isEnabled());
        QCOMPARE(Click(d.m_buttonWorkflowAdd), QStringList());
    }

    // Deleting states: a used state asks the question that names its
    // templates; several ask the general question first (No sends
    // nothing); deleted states come back by Restore without a question.
    void deleteAndRestoreStates() {
        Session s;
        QVERIFY(s.ok());
        CMOXWorkflowDlg d(&s.window(), &s.window());
        const int deletes = s.Requests(CMOXRequestSetStateDeleted::kType);
        Select(d.m_listStates, {"Done", "In Review"});
        QCOMPARE(Click(d.m_buttonStateDelete, {Answer("&No")}), QStringList{kGeneralQuestion});
        QCOMPARE(s.Requests(CMOXRequestSetStateDeleted::kType), deletes);

        Select(d.m_listStates, {"Done", "In Review"});
        const QStringList shown = Click(d.m_buttonStateDelete, {Answer("&Yes"), Answer("&No"), Answer("&Yes")});
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0], kGeneralQuestion);
        QVERIFY(shown[1] == kUsedQuestion.arg("Done") || shown[1] == kUsedQuestion.arg("In Review"));
        QCOMPARE(s.Requests(CMOXRequestSetStateDeleted::kType), deletes + 1);
        const QString kept = shown[1] == kUsedQuestion.arg("Done") ? "Done" : "In Review";
        const QString gone = kept == "Done" ? "In Review" : "Done";
        QVERIFY(s.States().contains(gone + "::0:0:1"));
        QVERIFY(s.States().contains(kept + "::0:0:0"));
        QVERIFY(!RowOf(d.m_listStates, gone));

        d.m_checkShowDeleted->click();
        Select(d.m_listStates, {gone});
        QCOMPARE(d.m_buttonStateDelete->text(), QString("&Restore"));
        QCOMPARE(Click(d.m_buttonStateDelete), QStringList());
        QVERIFY(s.States().contains(gone + "::0:0:0"));
        QVERIFY(!static_cast<CVRQTreeWidgetItem*>(RowOf(d.m_listStates, gone))->isPsuedoDisabled());
    }

    // Duplicates are named by the cut-to-fit rule (a full stop and the
    // first free counter within 32 characters) and selected; Delete asks
    // first; the default workflow goes to the server once, not again when
    // it is chosen as it is.
    // Double-clicking (activating) a row opens its editor: a state row the
    // state editor, a workflow row the workflow editor, each on that row.
    void activatedRowsOpenTheirEditor() {
        Session s;
        QVERIFY(s.ok());
        CMOXWorkflowDlg d(&s.window(), &s.window());
        QString stateName, workflowName;
        Driver state({On<CMOXEditStateDlg>([&](CMOXEditStateDlg& e) {
            stateName = e.m_editName->text();
            e.reject();
        })});
        Select(d.m_listStates, {"In Review"});
        state.Run([&] { emit d.m_listStates->itemActivated(RowOf(d.m_listStates, "In Review"), 0); });
        QVERIFY(state.Done());
        QCOMPARE(stateName, QString("In Review"));
        Driver workflow({On<CMOXEditWorkflowDlg>([&](CMOXEditWorkflowDlg& e) {
            workflowName = e.m_editName->text();
            e.reject();
        })});
        Select(d.m_listWorkflows, {"Default"});
        workflow.Run([&] { emit d.m_listWorkflows->itemActivated(RowOf(d.m_listWorkflows, "Default"), 0); });
        QVERIFY(workflow.Done());
        QCOMPARE(workflowName, QString("Default"));
    }

    // Each page's buttons sit in one row under its list, the check box at
    // the right end of the States row.
    void buttonRowsUnderTheLists() {
        Session s;
        QVERIFY(s.ok());
        CMOXWorkflowDlg d(&s.window(), &s.window());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto top = [&d](QWidget* w) { return w->mapTo(&d, QPoint(0, 0)); };
        auto below = [&](QWidget* list, std::initializer_list<QWidget*> row) {
            const int listBottom = top(list).y() + list->height();
            int left = -1;
            for (QWidget* w : row) {
                QVERIFY2(top(w).y() >= listBottom, qPrintable(w->objectName()));
                QVERIFY2(qAbs(top(w).y() + w->height() / 2 - (top(*row.begin()).y() + (*row.begin())->height() / 2)) <= 4,
                         qPrintable(w->objectName()));
                QVERIFY2(top(w).x() > left, qPrintable(w->objectName()));
                left = top(w).x();
            }
        };
        below(d.m_listStates, {d.m_buttonStateAdd, d.m_buttonStateEdit, d.m_buttonStateDelete, d.m_checkShowDeleted});
        d.m_tabs->setCurrentIndex(1);
        QTRY_VERIFY(d.m_listWorkflows->isVisible());
        below(d.m_listWorkflows,
              {d.m_buttonWorkflowAdd, d.m_buttonWorkflowEdit, d.m_buttonWorkflowDuplicate, d.m_buttonWorkflowDelete});
        d.hide();
    }

    void templates() {
        Session s;
        QVERIFY(s.ok());
        const QString longName(31, QLatin1Char('w'));
        const QString cut(30, QLatin1Char('w'));
        QVERIFY(s.AddTemplate(longName));
        QVERIFY(s.AddTemplate(cut + ".1"));
        CMOXWorkflowDlg d(&s.window(), &s.window());
        struct Row {
            QString from, made;
        };
        for (const Row& row : {Row{"Default", "Default.1"}, Row{"Default", "Default.2"}, Row{longName, cut + ".2"}}) {
            Select(d.m_listWorkflows, {row.from});
            QCOMPARE(Click(d.m_buttonWorkflowDuplicate), QStringList());
            QVERIFY2(s.Workflows().contains(row.made), qPrintable(s.Workflows().join("|")));
            QVERIFY(d.GetCurrentSelectedWorkflow() && ToQString(d.GetCurrentSelectedWorkflow()->GetName()) == row.made);
        }

        Select(d.m_listWorkflows, {"Default.1", "Default.2"});
        QCOMPARE(Click(d.m_buttonWorkflowDelete, {Answer("&No")}),
                 QStringList{"Are you sure you want to delete the selected workflows?"});
        QVERIFY(s.Workflows().contains("Default.1"));
        Select(d.m_listWorkflows, {"Default.1", "Default.2"});
        Click(d.m_buttonWorkflowDelete, {Answer("&Yes")});
        QVERIFY(!s.Workflows().contains("Default.1") && !s.Workflows().contains("Default.2"));

        const int sets = s.Requests(CMOXRequestChangeDefaultWorkflow::kType);
        d.m_comboDefaultWorkflow->setCurrentText(cut + ".2");
        QString chosen;
        s.Workflows(&chosen);
        QCOMPARE(chosen, cut + ".2");
        QCOMPARE(s.Requests(CMOXRequestChangeDefaultWorkflow::kType), sets + 1);
        d.slotDefaultWorkflowChanged();
        QCOMPARE(s.Requests(CMOXRequestChangeDefaultWorkflow::kType), sets + 1);
    }

    // A template whose name holds a right-to-left override and a line feed
    // shows escaped in the list, the default template box and, as a
    // template using a state, in the states' column.
    void templateNamesShowAsTheyAre() {
        Session s;
        QVERIFY(s.ok());
        QVERIFY(s.AddTemplate(QString::fromUtf8("Lab\xE2\x80\xAE\nexe")));
        CMOXWorkflowDlg d(&s.window(), &s.window());
        const QString shown = QStringLiteral("Lab\\u{202E}\\x0Aexe");
        QStringList entries;
        for (int i = 0; i < d.m_comboDefaultWorkflow->count(); ++i) entries << d.m_comboDefaultWorkflow->itemText(i);
        const struct {
            const char* where;
            QString text;
        } rows[] = {
            {"templates", Rows(d.m_listWorkflows, 1).join('|')},
            {"default box", entries.join('|')},
            {"states", Rows(d.m_listStates, 3).join('|')},
        };
        for (const auto& row : rows) {
            QVERIFY2(row.text.contains(shown), qPrintable(QString("%1: %2").arg(row.where, row.text)));
            QVERIFY2(!row.text.contains(QChar(0x202E)) && !row.text.contains('\n'), row.where);
        }
    }

    // A refused duplicate, delete or default is told with the server's
    // reason after its prefix; the templates stay as the server holds them.
    void refusedTemplateChangesAreTold() {
        const struct {
            const char* name;
            uint16_t type;
            const char* prefix;
        } rows[] = {
            {"duplicate", CMOXRequestChangeWorkflow::kType, "Error duplicating workflow: "},
            {"delete", CMOXRequestRemoveWorkflow::kType, "Error deleting workflow: "},
            {"default", CMOXRequestChangeDefaultWorkflow::kType, "Error setting default workflow: "},
        };
        for (const auto& row : rows) {
            Session s({"--fault", "error-type=" + std::to_string(row.type)});
            QVERIFY2(s.ok(), row.name);
            CMOXWorkflowDlg d(&s.window(), &s.window());
            QStringList shown;
            if (std::string(row.name) == "duplicate") {
                Select(d.m_listWorkflows, {"Default"});
                shown = Click(d.m_buttonWorkflowDuplicate);
            } else if (std::string(row.name) == "delete") {
                Select(d.m_listWorkflows, {"Default"});
                shown = Click(d.m_buttonWorkflowDelete, {Answer("&Yes")});
                shown.removeFirst();  // the question
            } else {
                QVERIFY(s.AddTemplate("Second"));
                d.slotRefresh();
                shown =
                    tmoxqtest::MessagesDuring([&] { d.m_comboDefaultWorkflow->setCurrentText("Second"); });
            }
            const QString told =
                QString("%1Fault switch: error reply for request type %2.").arg(row.prefix).arg(row.type);
            QCOMPARE(shown, QStringList{told});
            QString chosen;
            QVERIFY2(s.Workflows(&chosen).contains("Default"), row.name);
            QCOMPARE(chosen, QString("Default"));
            QVERIFY2(!s.Workflows().contains("Default.1"), row.name);
        }
    }
};

TMOX_QTEST_CLASS(CMOXWorkflowDlgTest)
#include "CMOXWorkflowDlg_test.moc"
