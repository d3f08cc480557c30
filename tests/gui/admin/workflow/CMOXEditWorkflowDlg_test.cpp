// The workflow template editor and its add-state dialog through the
// devserver (states New, In Review and Done; New is the built-in state 1;
// the template "Default"): from the workflow dialog's Add and Edit (a new
// state made on the way; an unchanged edit sends nothing; a cancelled
// editor's new state stays and the lists are refreshed), template edits
// (moves, removing the default and a state other templates use, names
// differing only in case), the add-state checks, the printout's escaping
// and the diagram shown with its file gone after.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

#include "comms/CMOXComms.h"
#include "gui/admin/workflow/CMOXAddStateToWorkflowDlg.h"
#include "gui/admin/workflow/CMOXEditWorkflowDlg.h"
#include "gui/admin/workflow/CMOXWorkflowDlg.h"
#include "gui/framework/commands/CMOXAction.h"
#include "gui/framework/commands/CMOXActions.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/views/CMOXViewGraphicDlg.h"
#include "gui/framework/widgets/CMOXCheckBoxTable.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/mainframe/CMOXDocWindow.h"
#include "protocol/CMOXRequestWorkflow.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"
#include "support/DevServer.h"
#include "support/TestSupport.h"
#include "support/qt/ModalSteps.h"
#include "support/qt/QtTestMain.h"
#include "support/qt/MainWindowTest.h"

namespace {

using tmoxqtest::Answer;
using tmoxqtest::Driver;
using tmoxqtest::On;

// One server, one account and one main window for a single test. Tests check ok() first, because
// window() and the helpers below dereference m_window, which stays null when the server did not
// start.
class Session {
public:
    explicit Session(const char* diagramEnding = nullptr) {
        // The variable has to be set before StartServer so that the server process inherits it,
        // and it is cleared right after the start so that a later Session without an ending does
        // not pick it up.
        if (diagramEnding) ::setenv("TMOX_DEVSERVER_DIAGRAM_ENDING", diagramEnding, 1);
        m_record = m_dir.file("requests");
        // The record fault makes the server log its requests to a file in the temporary folder.
        // Requests() counts from that file, so the path is kept in m_record.
        m_started = mainwintest::StartServer(m_server, {"--line", "repo Demo/src", "--fault", "record=" + m_record});
        ::unsetenv("TMOX_DEVSERVER_DIAGRAM_ENDING");
        if (!m_started) return;
        mainwintest::SaveServer(m_server.port(), "demo", "demo", true, mainwintest::NoWindowsReopened());
        m_window = std::make_unique<CMOXDocWindow>();
        // Lives until the constructor returns, so it covers dialogs during the login but not those
        // a test opens later, which belong to that test's own Driver.
        mainwintest::ModalAnswerer login;
        // The login state is asked only when InitAfterShow succeeded; otherwise m_loggedIn becomes
        // false and the window stays hidden.
        m_loggedIn = m_window->InitAfterShow() && m_window->IsLoggedIn();
        if (m_loggedIn) m_window->show();
    }

    bool ok() const { return m_started && m_loggedIn; }
    CMOXDocWindow& window() { return *m_window; }
    // Counts over the whole session, so tests take a starting count and compare the difference
    // instead of an absolute number.
    int Requests(int type) const { return mainwintest::RecordedRequests(QString::fromStdString(m_record), type); }

    // Fresh copies of the server's lists.
    void Lists(std::unique_ptr<CMOXStateList>& states, std::unique_ptr<CMOXWorkflowList>& workflows) {
        // The raw pointers start as null, so a call that delivers nothing leaves the caller's
        // lists empty. What it does deliver is owned by the unique_ptrs from the resets below.
        CMOXStateList* s = nullptr;
        CMOXWorkflowList* w = nullptr;
        CVRDateTime when;
        m_window->Comms()->GetWorkflow(s, w, when);
        states.reset(s);
        workflows.reset(w);
    }

    // A template of the server by name, as "state,state,...|default|a>b,..."
    // (its states in order, its default state and its allowed moves).
    QString Template(const QString& name) {
        // Reads from the server again instead of from an editor or a dialog list, so a match
        // proves that the change was really stored. An unknown name gives a null string, which
        // equals no expected description.
        std::unique_ptr<CMOXStateList> states;
        std::unique_ptr<CMOXWorkflowList> workflows;
        Lists(states, workflows);
        const CMOXWorkflow* flow = workflows ? workflows->FindWorkflowWithName(CZQStringFromQString(name)) : nullptr;
        if (!flow || !states) return QString();
        // A state missing from the server's list shows as its number, so a dangling reference is
        // visible in a failed comparison instead of vanishing.
        auto nameOf = [&](uint32_t id) {
            const CMOXState* state = states->FindStateWithStateID(id);
            return state ? ToQString(state->GetName()) : QString::number(id);
        };
        QStringList order, moves;
        // Positions in the template's state list run from 1 to GetCount(), here and in the loops
        // below.
        for (uint32_t i = 1; i <= flow->GetStates().GetCount(); ++i)
            order << nameOf(flow->GetStates().FetchWorkflowStateAt(i)->GetStateID());
        // The outer loop is the source and the inner one the destination, so moves are listed by
        // source in template order. With New, In Review, Done, Approved the result reads
        // "New>Approved,Approved>Done". A state paired with itself is tested too, so a stored
        // self-move would show up as "New>New".
        for (uint32_t i = 1; i <= flow->GetStates().GetCount(); ++i)
            for (uint32_t j = 1; j <= flow->GetStates().GetCount(); ++j) {
                const uint32_t a = flow->GetStates().FetchWorkflowStateAt(i)->GetStateID();
                const uint32_t b = flow->GetStates().FetchWorkflowStateAt(j)->GetStateID();
                if (flow->IsTransitionAllowed(a, b)) moves << nameOf(a) + ">" + nameOf(b);
            }
        return order.join(",") + "|" + nameOf(flow->GetDefaultStateID()) + "|" + moves.join(",");
    }

    // A copy of the template "Default" under another name.
    bool AddTemplate(const QString& name) {
        std::unique_ptr<CMOXStateList> states;
        std::unique_ptr<CMOXWorkflowList> workflows;
        Lists(states, workflows);
        // Position 1 is the first template on the server, which is "Default" as long as a test has
        // not put another one before it.
        if (!workflows || !workflows->FetchWorkflowAt(1)) return false;
        std::unique_ptr<CMOXWorkflow> copy(workflows->FetchWorkflowAt(1)->Clone());
        copy->SetName(CZQStringFromQString(name));
        // Without the new-record ID the copy would still carry the ID of the template it was
        // cloned from, and so would stand for that template instead of a second one.
        copy->SetDBRecordID(CItemWithDBRecordId::kNewRecordID);
        // Zero means success. The change goes through the client's cache, the same client the
        // editors opened afterwards work with.
        return m_window->ClientCache()->ChangeWorkflow(copy.get(), true) == 0;
    }

    // An editor on a copy of the server's template of that name.
    std::unique_ptr<CMOXEditWorkflowDlg> Editor(const QString& name) {
        // The lists end with this function, so the editor is given a clone instead of a pointer
        // into them. A name the server does not know passes nullptr, which is how a new template
        // is started.
        std::unique_ptr<CMOXStateList> states;
        std::unique_ptr<CMOXWorkflowList> workflows;
        Lists(states, workflows);
        const CMOXWorkflow* flow = workflows->FindWorkflowWithName(CZQStringFromQString(name));
        return std::make_unique<CMOXEditWorkflowDlg>(m_window.get(), m_window.get(), flow ? flow->Clone() : nullptr);
    }

private:
    // Members are destroyed in reverse order: the window goes first, while its server still runs,
    // then the server, and last the folder that holds the server's request record.
    tmoxtest::TempDir m_dir;
    std::string m_record;
    tmoxtest::DevServer m_server;
    std::unique_ptr<CMOXDocWindow> m_window;
    // Both flags need their initial false, since the constructor returns early on a failed start
    // and ok() reads them afterwards.
    bool m_started = false;
    bool m_loggedIn = false;
};

// Compares the first column exactly, including case and spaces, and looks at top-level rows only.
// Returns null when there is no match.
QTreeWidgetItem* RowOf(QTreeWidget* list, const QString& name) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name) return list->topLevelItem(i);
    return nullptr;
}

QStringList Column(QTreeWidget* list, int column) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(column);
    return out;
}

// Replaces the selection instead of adding to it. A name without a row is skipped silently, so a
// misspelt or missing name ends in an empty selection, which the tests then notice through button
// states or results.
void Select(QTreeWidget* list, const QStringList& names) {
    list->clearSelection();
    for (const QString& name : names)
        if (QTreeWidgetItem* row = RowOf(list, name)) row->setSelected(true);
}

// Clicks and returns the texts of the message boxes that came up, in order. A plain message needs
// no step, while a question is given an Answer step and a dialog an On step. An empty list
// therefore means the click went through without a message.
QStringList Click(QPushButton* button, std::deque<tmoxqtest::Step> steps = {}) {
    Driver driver(std::move(steps));
    return driver.Run([button] { button->click(); });
}

// The table's column headers in visual order, and its rows likewise.
QStringList VisualColumns(const CMOXCheckBoxTable* table, bool rows = false) {
    // Moving a header section changes its visual place but not its logical index, and the header
    // items are stored by logical index. If logical column 2 has been moved to the front, visual 0
    // maps to 2 and that column's text comes first.
    QStringList out;
    const QHeaderView* header = rows ? table->verticalHeader() : table->horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        const QTableWidgetItem* item = rows ? table->verticalHeaderItem(logical) : table->horizontalHeaderItem(logical);
        // A section without an item still adds an empty string, so later entries keep their
        // positions.
        out << (item ? item->text() : QString());
    }
    return out;
}

// Rows are source states and columns are destinations. The lookup uses logical indices, so it
// finds the right box even after sections have been moved.
CMOXCheckBoxCellWidget* Cell(const CMOXCheckBoxTable* table, const QString& from, const QString& to) {
    int row = -1, column = -1;
    // One loop serves both headers because the table is square, with a row and a column for each
    // state.
    for (int i = 0; i < table->rowCount(); ++i) {
        if (table->verticalHeaderItem(i)->text() == from) row = i;
        if (table->horizontalHeaderItem(i)->text() == to) column = i;
    }
    // An index left at -1 means the state is not in the table. The cast also gives null when the
    // cell holds another kind of widget.
    return row < 0 || column < 0 ? nullptr : dynamic_cast<CMOXCheckBoxCellWidget*>(table->cellWidget(row, column));
}

const QString kMarkQuestion = "The %1 state will no longer be used by any workflows.\nDo you want to mark it as deleted?";

// The files of the temporary folder that hold the devserver's picture (138
// bytes).
QStringList DiagramFiles() {
    QStringList out;
    // Both places are searched because they can differ, and when they are the same folder the
    // duplicates are removed at the end. An empty TMPDIR is skipped, since an empty path would
    // make QDir search the current directory.
    for (const QString& dir : {QDir::tempPath(), QString::fromLocal8Bit(qgetenv("TMPDIR"))})
        if (!dir.isEmpty())
            for (const QFileInfo& file : QDir(dir).entryInfoList({"*.png"}, QDir::Files))
                if (file.size() == 138) out << file.absoluteFilePath();
    out.removeDuplicates();
    return out;
}

}  // namespace

// Each slot starts its own Session, so templates and states made by one test are not there for the
// next and the slots do not depend on their order.
class CMOXEditWorkflowDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Workflow, then Add: a new template starts with every live state and
    // "New" as default; a state made on the way joins it last (selected);
    // OK sends the template with its moves and the new template is selected,
    // with Edit on.
    void addFromTheWorkflowDialog() {
        Session s;
        QVERIFY(s.ok());
        QStringList before, after, defaults;
        bool addOn = false, editOn = false;
        QString title, selected;
        // The three steps nest. The click on Add does not return until the editor has closed, and
        // the editor's own click on Add waits for the add-state dialog in the same way. The code
        // after each click therefore sees the result of the inner dialog.
        Driver driver({On<CMOXWorkflowDlg>([&](CMOXWorkflowDlg& d) {
                           addOn = d.m_buttonWorkflowAdd->isEnabled();
                           d.m_buttonWorkflowAdd->click();
                           // Finds the row only if the name typed with spaces around it was stored
                           // as "Review"; otherwise nothing is selected and Edit stays off.
                           Select(d.m_listWorkflows, {"Review"});
                           editOn = d.m_buttonWorkflowEdit->isEnabled();
                           d.reject();
                       }),
                       On<CMOXEditWorkflowDlg>([&](CMOXEditWorkflowDlg& e) {
                           title = e.windowTitle();
                           before = Column(e.m_treeStates, 0);
                           for (int i = 0; i < e.m_comboDefaultState->count(); ++i)
                               defaults << e.m_comboDefaultState->itemText(i);
                           e.m_editName->setText("  Review  ");
                           // Returns after the add-state dialog has closed, so the column read
                           // next already includes the new state.
                           e.m_buttonStatesAdd->click();
                           after = Column(e.m_treeStates, 0);
                           if (const QTreeWidgetItem* row = e.m_treeStates->GetFirstSelectedItem())
                               selected = row->text(0);
                           // These cells exist only once "Approved" has joined the table, so the
                           // state has to be made before the moves are ticked.
                           Cell(e.m_tableWorkflow, "New", "Approved")->setChecked(true);
                           Cell(e.m_tableWorkflow, "Approved", "Done")->setChecked(true);
                           // TMOX_SCREENSHOT_DIR set: the editor's two pages are kept there.
                           if (!qEnvironmentVariableIsEmpty("TMOX_SCREENSHOT_DIR")) {
                               const QString dir = qEnvironmentVariable("TMOX_SCREENSHOT_DIR");
                               e.grab().save(dir + "/workflow-template-states.png");
                               e.m_tabwidgetWorkflow->setCurrentWidget(e.m_tabTransitions);
                               e.grab().save(dir + "/workflow-template-transitions.png");
                           }
                           e.m_buttonOk->click();
                       }),
                       On<CMOXAddStateToWorkflowDlg>([](CMOXAddStateToWorkflowDlg& a) {
                           // The name and the description are treated differently: the name loses
                           // its outer spaces, while the description keeps them, as the last check
                           // of this test shows.
                           a.m_editStateName->setText(" Approved ");
                           a.m_editStateDescription->setText(" as typed ");
                           if (!qEnvironmentVariableIsEmpty("TMOX_SCREENSHOT_DIR"))
                               a.grab().save(qEnvironmentVariable("TMOX_SCREENSHOT_DIR") + "/add-state-to-workflow.png");
                           a.m_buttonOk->click();
                       })});
        // Taken before the menu action so that the later difference counts just what the dialogs
        // sent.
        const int changes = s.Requests(CMOXRequestChangeWorkflow::kType);
        const QStringList shown =
            driver.Run([&] { s.window().GetActions().actionWorkflow->m_pMenuAction->trigger(); });
        QCOMPARE(shown, QStringList());
        // Done() guards against a dialog that never opened: its step would be left over, and the
        // captured values alone might not show why.
        QVERIFY(driver.Done());
        QVERIFY(addOn && editOn);
        QCOMPARE(title, QString("Add Workflow Template"));
        QCOMPARE(before, (QStringList{"New", "In Review", "Done"}));
        QCOMPARE(defaults, (QStringList{"New", "In Review", "Done"}));
        QCOMPARE(after, (QStringList{"New", "In Review", "Done", "Approved"}));
        QCOMPARE(selected, QString("Approved"));
        QCOMPARE(s.Template("Review"), QString("New,In Review,Done,Approved|New|New>Approved,Approved>Done"));
        // One more request of this type, although a state was created as well: making the state
        // does not count as a workflow change.
        QCOMPARE(s.Requests(CMOXRequestChangeWorkflow::kType), changes + 1);
        std::unique_ptr<CMOXStateList> states;
        std::unique_ptr<CMOXWorkflowList> workflows;
        s.Lists(states, workflows);
        const CMOXState* approved = states->FindStateWithStateName("Approved");
        QVERIFY(approved);
        QCOMPARE(ToQString(approved->GetDescription()), QString(" as typed "));
    }

    // Edit with OK: unchanged bytes send nothing; a change sends one
    // request; either way the template stays selected. Cancel after making
    // a state: the state stays and the workflow dialog's lists show it, with
    // no template selected and only Add enabled.
    void editAndCancel() {
        Session s;
        QVERIFY(s.ok());
        // The dialog is used without being executed. Its buttons work directly, and it stays alive
        // for all three edits.
        CMOXWorkflowDlg d(&s.window(), &s.window());
        const int changes = s.Requests(CMOXRequestChangeWorkflow::kType);
        Select(d.m_listWorkflows, {"Default"});
        QString title;
        QCOMPARE(Click(d.m_buttonWorkflowEdit, {On<CMOXEditWorkflowDlg>([&](CMOXEditWorkflowDlg& e) {
                                                   title = e.windowTitle();
                                                   e.m_buttonOk->click();
                                               })}),
                 QStringList());
        QCOMPARE(title, QString("Edit Workflow Template"));
        // The editor was accepted, yet the count is unchanged, so OK alone does not cause a
        // request.
        QCOMPARE(s.Requests(CMOXRequestChangeWorkflow::kType), changes);

        Select(d.m_listWorkflows, {"Default"});
        QCOMPARE(Click(d.m_buttonWorkflowEdit, {On<CMOXEditWorkflowDlg>([](CMOXEditWorkflowDlg& e) {
                                                   e.m_editDescription->setText("reviewed");
                                                   e.m_checkRollbackState->setChecked(true);
                                                   e.m_buttonOk->click();
                                               })}),
                 QStringList());
        QCOMPARE(s.Requests(CMOXRequestChangeWorkflow::kType), changes + 1);
        // No Select comes between the edit and this check, so the refreshed list must have kept
        // the template selected by itself and must hold the new description.
        QVERIFY(d.GetCurrentSelectedWorkflow());
        QCOMPARE(ToQString(d.GetCurrentSelectedWorkflow()->GetDescription()), QString("reviewed"));
        QVERIFY(d.GetCurrentSelectedWorkflow()->GetRollbackStateWithFile());

        Select(d.m_listWorkflows, {"Default"});
        // The state is created on the server while the editor is still open, so rejecting the
        // editor discards the template's edits but cannot take the state back.
        Click(d.m_buttonWorkflowEdit, {On<CMOXEditWorkflowDlg>([](CMOXEditWorkflowDlg& e) {
                                           e.m_buttonStatesAdd->click();
                                           e.reject();
                                       }),
                                       On<CMOXAddStateToWorkflowDlg>([](CMOXAddStateToWorkflowDlg& a) {
                                           a.m_editStateName->setText("Parked");
                                           a.m_buttonOk->click();
                                       })});
        // Still the count from the second edit: neither the new state nor the cancelled editor
        // sent a template.
        QCOMPARE(s.Requests(CMOXRequestChangeWorkflow::kType), changes + 1);
        QVERIFY(RowOf(d.m_listStates, "Parked"));
        QVERIFY(!s.Template("Default").contains("Parked"));
        // The refresh after the cancelled edit drops the selection, which is why Edit, Duplicate
        // and Delete are off below.
        QCOMPARE(d.m_listWorkflows->selectedItems().size(), 0);
        QVERIFY(!d.GetCurrentSelectedWorkflow());
        QVERIFY(d.m_buttonWorkflowAdd->isEnabled());
        QVERIFY(!d.m_buttonWorkflowEdit->isEnabled());
        QVERIFY(!d.m_buttonWorkflowDuplicate->isEnabled());
        QVERIFY(!d.m_buttonWorkflowDelete->isEnabled());
    }

    // Moves keep the tree, the table's rows and columns and the template's
    // references in one order; the built-in state moves like any other.
    void moves() {
        Session s;
        QVERIFY(s.ok());
        std::unique_ptr<CMOXEditWorkflowDlg> e = s.Editor("Default");
        struct Row {
            const char* what;
            QString selected;
            QPushButton* button;
            QStringList order;
        };
        // The rows build on one another, so their order matters. From New, In Review, Done, Top on
        // Done gives Done, New, In Review; Move Down on New gives Done, In Review, New; Move Up on
        // In Review gives In Review, Done, New; Bottom on it gives Done, New, In Review.
        const Row rows[] = {
            {"Top", "Done", e->m_buttonStatesTop, {"Done", "New", "In Review"}},
            {"Move Down of the built-in state", "New", e->m_buttonStatesMoveDown, {"Done", "In Review", "New"}},
            {"Move Up", "In Review", e->m_buttonStatesMoveUp, {"In Review", "Done", "New"}},
            {"Bottom", "In Review", e->m_buttonStatesBottom, {"Done", "New", "In Review"}},
        };
        for (const Row& row : rows) {
            Select(e->m_treeStates, {row.selected});
            // Checked first because click() on a disabled button does nothing, and the failure
            // would then look like a wrong order.
            QVERIFY2(row.button->isEnabled(), row.what);
            row.button->click();
            QVERIFY2(Column(e->m_treeStates, 0) == row.order,
                     qPrintable(QString(row.what) + ": " + Column(e->m_treeStates, 0).join(",")));
            QVERIFY2(VisualColumns(e->m_tableWorkflow) == row.order, row.what);
            QVERIFY2(VisualColumns(e->m_tableWorkflow, true) == row.order, row.what);
            // The selection has to follow the moved state, so that a user can press the same
            // button several times in a row.
            QVERIFY2(e->m_treeStates->GetFirstSelectedItem()->text(0) == row.selected, row.what);
        }
        // The printout keeps the order of the last refill.
        QVERIFY(e->BuildPrintout().contains("<td align=center valign=middle>New</td><td align=center "
                                            "valign=middle>In Review</td><td align=center valign=middle>Done</td>"));
        QCOMPARE(Click(e->m_buttonOk), QStringList());
        std::unique_ptr<CMOXWorkflow> edited(e->GetWorkflow()->Clone());
        // State IDs are 1 for New, 2 for In Review and 3 for Done. The final order Done, New, In
        // Review therefore puts 3 in the first place and 2 in the third.
        QCOMPARE(edited->GetStates().FetchWorkflowStateAt(1)->GetStateID(), 3u);
        QCOMPARE(edited->GetStates().FetchWorkflowStateAt(3)->GetStateID(), 2u);
    }

    // Removing: the default state falls back to the built-in one; the last
    // user of a state is asked about marking it deleted ("&Yes" marks it on
    // the server, "&No" leaves it); a state another template uses goes
    // without a question; the built-in state is never removed.
    void removals() {
        Session s;
        QVERIFY(s.ok());
        std::unique_ptr<CMOXEditWorkflowDlg> e = s.Editor("Default");
        // Column 2 names the other templates that use a state. "Default" is the only template so
        // far, so the two ordinary states show nothing, while the built-in one has its fixed text.
        QCOMPARE(Column(e->m_treeStates, 2), (QStringList{"<All Workflows>", "", ""}));
        e->m_comboDefaultState->setCurrentIndex(2);
        // Called directly so that the test does not depend on which combo box signal reaches the
        // slot. Index 2 is the third state, Done, whose ID is 3.
        e->slotDefaultStateChanged(2);
        QCOMPARE(e->GetWorkflow()->GetDefaultStateID(), 3u);
        // One built-in state in a mixed selection is enough to turn Remove off.
        Select(e->m_treeStates, {"New", "Done"});
        QVERIFY(!e->m_buttonStatesRemove->isEnabled());
        Select(e->m_treeStates, {"Done"});
        // The answer decides only about marking the state as deleted. With No the state still
        // leaves the template, as the next check shows.
        QCOMPARE(Click(e->m_buttonStatesRemove, {Answer("&No")}), QStringList{kMarkQuestion.arg("Done")});
        QCOMPARE(Column(e->m_treeStates, 0), (QStringList{"New", "In Review"}));
        QCOMPARE(e->GetWorkflow()->GetDefaultStateID(), 1u);
        QCOMPARE(e->m_comboDefaultState->currentText(), QString("New"));
        Select(e->m_treeStates, {"In Review"});
        QCOMPARE(Click(e->m_buttonStatesRemove, {Answer("&Yes")}), QStringList{kMarkQuestion.arg("In Review")});
        std::unique_ptr<CMOXStateList> states;
        std::unique_ptr<CMOXWorkflowList> workflows;
        s.Lists(states, workflows);
        // A marked state is still found in the server's list; the mark is a flag on it, not its
        // removal.
        QVERIFY(states->FindStateWithStateID(2)->IsMarkedForDeletion());
        QVERIFY(!states->FindStateWithStateID(3)->IsMarkedForDeletion());
        QCOMPARE(Column(e->m_treeStates, 0), QStringList{"New"});
        for (QPushButton* b : {e->m_buttonStatesEdit, e->m_buttonStatesRemove, e->m_buttonStatesTop,
                               e->m_buttonStatesBottom})
            QVERIFY(!b->isEnabled());
        QVERIFY(e->m_buttonStatesAdd->isEnabled());

        // Done is used by the other template as well: no question.
        QVERIFY(s.AddTemplate("Second"));
        // The first editor was never confirmed, so the server's "Default" still refers to all
        // three states. In Review is missing from this editor's list because it was marked as
        // deleted above.
        std::unique_ptr<CMOXEditWorkflowDlg> f = s.Editor("Default");
        QCOMPARE(Column(f->m_treeStates, 0), (QStringList{"New", "Done"}));
        QCOMPARE(Column(f->m_treeStates, 2), (QStringList{"<All Workflows>", "Second"}));
        Select(f->m_treeStates, {"Done"});
        QCOMPARE(Click(f->m_buttonStatesRemove), QStringList());
        QCOMPARE(Column(f->m_treeStates, 0), QStringList{"New"});
    }

    // OK's checks: a blank name, another template's name in other letter
    // case, and the built-in state without a destination (No keeps the
    // editor open, Yes closes it); the name is stored trimmed.
    void okChecks() {
        Session s;
        QVERIFY(s.ok());
        QVERIFY(s.AddTemplate("Second"));
        std::unique_ptr<CMOXEditWorkflowDlg> e = s.Editor("Second");
        e->m_editName->setText("   ");
        QCOMPARE(Click(e->m_buttonOk), QStringList{"Workflow name cannot be blank."});
        e->m_editName->setText("DEFAULT");
        QCOMPARE(Click(e->m_buttonOk),
                 QStringList{"A workflow with this name already exists. Choose another name."});
        // The same name in other letter case is accepted here because it belongs to the template
        // being edited; only other templates count as duplicates.
        e->m_editName->setText(" SECOND ");
        // Clears both destinations of New, which leaves the built-in state without a way out and
        // brings up the question.
        for (const char* to : {"In Review", "Done"}) Cell(e->m_tableWorkflow, "New", to)->setChecked(false);
        const QString missing = "<No State> is missing a destination state. Would you like to proceed without one?";
        QCOMPARE(Click(e->m_buttonOk, {Answer("&No")}), QStringList{missing});
        // Rejected is also the result a dialog starts with, so this shows that No did not accept
        // the editor. The second click then works on the same open editor.
        QCOMPARE(e->result(), int(QDialog::Rejected));
        QCOMPARE(Click(e->m_buttonOk, {Answer("&Yes")}), QStringList{missing});
        QCOMPARE(e->result(), int(QDialog::Accepted));
        QCOMPARE(ToQString(e->GetWorkflow()->GetName()), QString("SECOND"));
        // Starts as true so that a lookup that wrote nothing would fail the check. The pair (1, 2)
        // is the cleared move from New to In Review.
        bool allowed = true;
        e->GetWorkflow()->GetTransitions().GetGridKnotValue(1, 2, allowed);
        QVERIFY(!allowed);
        // Diagonal cells show no box and store false.
        QVERIFY(!Cell(e->m_tableWorkflow, "Done", "Done")->isEnabled());
        e->GetWorkflow()->GetTransitions().GetGridKnotValue(3, 3, allowed);
        QVERIFY(!allowed);

        // Adding: any template's name counts, whatever its case.
        CMOXEditWorkflowDlg add(&s.window(), &s.window(), nullptr);
        add.m_editName->setText("second");
        QCOMPARE(Click(add.m_buttonOk),
                 QStringList{"A workflow with this name already exists. Choose another name."});
    }

    // A template that holds no reference to the built-in state has no
    // destination for it either: OK asks the same question.
    void okAsksWithoutTheBuiltInState() {
        Session s;
        QVERIFY(s.ok());
        std::unique_ptr<CMOXStateList> states;
        std::unique_ptr<CMOXWorkflowList> workflows;
        s.Lists(states, workflows);
        QVERIFY(workflows && workflows->FetchWorkflowAt(1));
        // The clone is handed to the editor below, so the test does not delete it. Removing the
        // reference from the clone leaves the list fetched from the server as it was.
        CMOXWorkflow* flow = workflows->FetchWorkflowAt(1)->Clone();
        CMOXWorkflowState* builtIn = flow->GetStates().FindWorkflowStateByReferenceID(1);
        // The call destroys the reference, so builtIn must not be used after this line.
        QVERIFY(builtIn && flow->GetStates().RemoveAndDeleteWorkflowState(builtIn));
        CMOXEditWorkflowDlg e(&s.window(), &s.window(), flow);
        const QString missing = "<No State> is missing a destination state. Would you like to proceed without one?";
        QCOMPARE(Click(e.m_buttonOk, {Answer("&No")}), QStringList{missing});
        QCOMPARE(e.result(), int(QDialog::Rejected));
        QCOMPARE(Click(e.m_buttonOk, {Answer("&Yes")}), QStringList{missing});
        QCOMPARE(e.result(), int(QDialog::Accepted));
    }

    // The add-state dialog: the existing states the template lacks, sorted;
    // the new state's checks; a name the server holds keeps it open with
    // its entries; the signature locks the reset box on.
    void addStateChecks() {
        Session s;
        QVERIFY(s.ok());
        std::unique_ptr<CMOXEditWorkflowDlg> e = s.Editor("Default");
        // This is the editor's own template, not a copy. The add-state dialog works on the same
        // object, so the states it adds can be read from flow at the end.
        CMOXWorkflow* flow = e->GetWorkflow();
        CMOXWorkflowState* review = flow->GetStates().FindWorkflowStateByReferenceID(2);
        flow->GetStates().RemoveAndDeleteWorkflowState(review);
        CMOXWorkflowState* builtIn = flow->GetStates().FindWorkflowStateByReferenceID(1);
        // With references 2 and 1 gone, only Done is left. In Review and New are therefore the
        // states the dialog can offer, and the sorted order is the reverse of their IDs.
        flow->GetStates().RemoveAndDeleteWorkflowState(builtIn);
        CMOXAddStateToWorkflowDlg a(&s.window(), e.get(), e->GetWorkflows(), e->GetStates(), flow);
        QCOMPARE(a.windowTitle(), QString("Add State"));
        QCOMPARE(Column(a.m_treeExisting, 0), (QStringList{"In Review", "New"}));
        QVERIFY(a.m_groupNew->isEnabled() && !a.m_groupExisting->isEnabled());
        struct Row {
            const char* what;
            QString name, message;
        };
        const Row rows[] = {
            {"blank", "  ", "State name cannot be blank."},
            {"'<' first", "<x", "State name cannot begin with '<' or end with '>'"},
            {"'>' last", "x>", "State name cannot begin with '<' or end with '>'"},
            {"held by the server", "Done", "Error adding state: "},
        };
        for (const Row& row : rows) {
            a.m_editStateName->setText(row.name);
            a.m_editStateDescription->setText("kept");
            const QStringList shown = Click(a.m_buttonOk);
            // Only the beginning is compared, because the server error has further text after the
            // prefix. Exactly one message may appear for each attempt.
            QVERIFY2(shown.size() == 1 && shown[0].startsWith(row.message), qPrintable(shown.join("|")));
            QVERIFY2(a.result() != QDialog::Accepted, row.what);
            // The text must be unchanged, so for the blank case even the two spaces stay in the
            // field.
            QCOMPARE(a.m_editStateName->text(), row.name);
            QVERIFY(!a.IsNewStateCreated());
        }
        a.m_checkESigRequired->click();
        QVERIFY(a.m_checkAutoReset->isChecked() && !a.m_checkAutoReset->isEnabled());
        // Taking the signature off unlocks the reset box but leaves it ticked; the earlier setting
        // is not restored.
        a.m_checkESigRequired->click();
        QVERIFY(a.m_checkAutoReset->isChecked() && a.m_checkAutoReset->isEnabled());

        a.m_radioAddExisting->click();
        QVERIFY(!a.m_groupNew->isEnabled() && a.m_groupExisting->isEnabled());
        QCOMPARE(Click(a.m_buttonOk), QStringList{"An existing state must be selected."});
        a.m_treeExisting->clearSelection();
        // New is selected before In Review, against the order in the tree. The checks below expect
        // them behind Done in that sequence, ID 1 at position 2 and ID 2 at position 3.
        RowOf(a.m_treeExisting, "New")->setSelected(true);
        RowOf(a.m_treeExisting, "In Review")->setSelected(true);
        QCOMPARE(Click(a.m_buttonOk), QStringList());
        QCOMPARE(flow->GetStates().GetCount(), 3u);
        QCOMPARE(flow->GetStates().FetchWorkflowStateAt(2)->GetStateID(), 1u);
        QCOMPARE(flow->GetStates().FetchWorkflowStateAt(3)->GetStateID(), 2u);
    }

    // Every text of the printout is escaped.
    void printoutEscapes() {
        Session s;
        QVERIFY(s.ok());
        std::unique_ptr<CMOXEditWorkflowDlg> e = s.Editor("Default");
        e->m_editName->setText("<b>R&D</b>");
        e->m_editDescription->setText("\"quoted\"");
        // The printout takes the name from the edit field as typed, so OK is not needed first.
        const QString html = e->BuildPrintout();
        QVERIFY(html.startsWith("<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                "charset=UTF-8\"><title>Tavrin MOX Workflow</title></head><body>\n"
                                "<h1><center>Tavrin MOX Workflow</center></h1><br>\n"));
        QVERIFY2(html.contains("<b>Workflow Template Name:</b> &lt;b&gt;R&amp;D&lt;/b&gt;<br>\n"), qPrintable(html));
        QVERIFY(!html.contains("<b>R&D"));
        // Both spans are the number of states plus one: three states and the heading cells give 4.
        // A template with another number of states would need other values here.
        QVERIFY(html.contains("<tr><td>&nbsp;</td><td colspan=4 align=center valign=middle><b>Destination State</b>"
                              "</td></tr>\n<tr><td rowspan=4 align=center valign=middle><b>Source<br>State</b>"
                              "</td><td>&nbsp;</td>"));
        // The first cell is New to itself and stays blank; the second is the allowed move from New
        // to In Review and gets the X.
        QVERIFY(html.contains("<tr><td align=right valign=middle>New</td><td align=center valign=middle>&nbsp;</td>"
                              "<td align=center valign=middle>X</td>"));
        QVERIFY(html.endsWith("\n</table>\n\n</body></html>\n"));
    }

    // The diagram: the server's picture shown in the viewer; its file is
    // gone once the viewer closes.
    void diagram() {
        // The ending has to be given here, since the server reads its environment when it starts.
        Session s(".png");
        QVERIFY(s.ok());
        std::unique_ptr<CMOXEditWorkflowDlg> e = s.Editor("Default");
        // Pictures already lying in the folder are noted first, so the last check compares against
        // them and does not require an empty folder.
        const QStringList pngs = DiagramFiles();
        QSize shownSize;
        QCOMPARE(Click(e->m_buttonDiagram, {On<CMOXViewGraphicDlg>([&](CMOXViewGraphicDlg& v) {
                           // The size is copied out while the viewer is open, because the viewer
                           // cannot be asked once the click has returned.
                           shownSize = v.GetPane()->GetImage().size();
                           v.reject();
                       })}),
                 QStringList());
        QCOMPARE(shownSize, QSize(64, 32));
        QCOMPARE(DiagramFiles(), pngs);
    }
};

// The include of the .moc file below is needed because the Q_OBJECT class is defined in this
// source file and not in a header.
TMOX_QTEST_CLASS(CMOXEditWorkflowDlgTest)
#include "CMOXEditWorkflowDlg_test.moc"
