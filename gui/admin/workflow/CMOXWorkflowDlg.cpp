/*
 * Lists the server's states and workflow templates on two tabs and sends each confirmed change
 * through the client cache. slotRefresh is the centre: it fetches both lists, which m_states and
 * m_workflows then own, and fills the two trees and the default combo with raw pointers into them.
 * A record pointer taken from a row therefore dies at the next refresh, so the slots carry an id
 * or a name across it to select the row again. Most slots follow one path: find the selected
 * record, run an editor or a question, send, refresh. While m_filling is set, changes of the combo
 * are not taken for the user's choice.
 */
#include "foundation/text/ZQShownName.h"
#include "gui/admin/workflow/CMOXWorkflowDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "comms/CMOXComms.h"
#include "foundation/wire/CZQReqBuffer.h"
#include "gui/admin/workflow/CMOXEditStateDlg.h"
#include "gui/admin/workflow/CMOXEditWorkflowDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"
#include "records/MOX_Constants.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("Workflow", text); }

// The state with this id can be neither edited nor deleted here, and its usage column shows a
// fixed text.
constexpr uint32_t kBuiltInState = 1;
constexpr uint32_t kNoWorkflowLeftOut = 0xFFFFFFFFu;
constexpr int16_t kWorkflowNameLength = 32;
// The search for a free name in slotWorkflowDuplicate stops at this counter, which keeps the loop
// finite even when every name tried is taken.
constexpr int16_t kLastDuplicate = 999;

// The icon may be null: Close has none, and the shared pixmaps are tested before use as well.
QPushButton* Button(QWidget* parent, const char* text, QPixmap* icon, const char* name, const char* description) {
    auto* button = new QPushButton(Tr(text), parent);
    if (icon) button->setIcon(*icon);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then click
    // one of them while the user is working in a list.
    button->setAutoDefault(false);
    button->setAccessibleName(Tr(name));
    button->setAccessibleDescription(Tr(description));
    SetQtMacSizeFix(button);
    return button;
}

// Builds a flat table out of a tree: no root decoration and no indentation. Extended selection
// lets the delete slots work on several rows. As sorting is on, a row's position says nothing
// about its record's place in the list, so each row carries its record pointer instead.
CMOXTreeWidget* List(QWidget* parent, const char* objectName, const QStringList& headers, const char* name,
                     const char* description) {
    auto* list = new CMOXTreeWidget(parent, false);
    list->setObjectName(QString::fromLatin1(objectName));
    list->setColumnCount(headers.size());
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setIndentation(0);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSortingEnabled(true);
    list->setAccessibleName(Tr(name));
    list->setAccessibleDescription(Tr(description));
    return list;
}

QString YesNo(bool on) { return on ? Tr("Yes") : Tr("No"); }

}  // namespace

CMOXWorkflowDlg::CMOXWorkflowDlg(CMOXClientDoc* doc, QWidget* parent)
    : CMOXDialog(doc, kMOXDialogType_WorkflowDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    // Its first size is the form's, whatever the lists hold.
    m_requestedWidth = 550;
    m_requestedHeight = 350;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
    setModal(true);
    setWindowTitle(Tr("Workflow"));
    if (g_ppixmapWorkflow) setWindowIcon(*g_ppixmapWorkflow);
    // The widgets must exist before Init, which fills them and connects their signals.
    BuildForm();
    Init();
}

CMOXWorkflowDlg::~CMOXWorkflowDlg() {
    // The rows and combo entries point into the lists: take them away first.
    m_listStates->clear();
    m_listWorkflows->clear();
    // Clearing a filled combo emits currentIndexChanged with m_filling unset;
    // slotDefaultWorkflowChanged then stops at its test for an index below 0, so closing the
    // dialog sends nothing.
    m_comboDefaultWorkflow->clear();
}

// Only creates and arranges the widgets. Signals are connected in Init, and the enabled states
// come from slotUpdateButtonEnables.
void CMOXWorkflowDlg::BuildForm() {
    setObjectName(QStringLiteral("Workflow"));
    resize(550, 350);
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Workflow dialog"));
    setAccessibleDescription(Tr("Use this dialog to add edit workflow"));
    auto* column = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("m_tabs"));
    m_tabs->setAccessibleName(Tr("workflow tabs"));
    m_tabs->setAccessibleDescription(Tr("States and workflow templates"));
    column->addWidget(m_tabs);

    // Each page: its list, and under it the row of its buttons.
    auto* statesPage = new QWidget(m_tabs);
    auto* statesColumn = new QVBoxLayout(statesPage);
    m_listStates = List(statesPage, "m_listStates",
                        {Tr("State"), Tr("Description"), Tr("Workflows Containing State"), Tr("Signature Required"),
                         Tr("Auto Reset")},
                        "states list", "Workflow states");
    // Asks the list to keep greyed rows after the others; slotRefresh greys the deleted states.
    m_listStates->m_sortGreyedItemsLast = true;
    statesColumn->addWidget(m_listStates);
    auto* stateButtons = new QHBoxLayout();
    m_buttonStateAdd = Button(statesPage, "&Add...", g_ppixmapAdd, "add state push button", "add a state");
    m_buttonStateEdit = Button(statesPage, "&Edit...", g_ppixmapEdit, "edit state push button", "edit the state");
    // This button has two modes. slotUpdateButtonEnables switches its text between Delete and
    // Restore, and slotStateDelete reads that text to learn which one applies.
    m_buttonStateDelete =
        Button(statesPage, "&Delete", g_ppixmapDelete, "delete state push button", "delete or restore the states");
    m_buttonStateAdd->setObjectName(QStringLiteral("m_buttonStateAdd"));
    m_buttonStateEdit->setObjectName(QStringLiteral("m_buttonStateEdit"));
    m_buttonStateDelete->setObjectName(QStringLiteral("m_buttonStateDelete"));
    m_checkShowDeleted = new QCheckBox(Tr("&Show deleted states"), statesPage);
    m_checkShowDeleted->setAccessibleName(Tr("show deleted states check box"));
    m_checkShowDeleted->setAccessibleDescription(Tr("List the deleted states too"));
    stateButtons->addWidget(m_buttonStateAdd);
    stateButtons->addWidget(m_buttonStateEdit);
    stateButtons->addWidget(m_buttonStateDelete);
    stateButtons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    stateButtons->addWidget(m_checkShowDeleted);
    statesColumn->addLayout(stateButtons);
    m_tabs->addTab(statesPage, Tr("States"));

    auto* workflowPage = new QWidget(m_tabs);
    auto* workflowColumn = new QVBoxLayout(workflowPage);
    m_listWorkflows = List(workflowPage, "m_listWorkflows",
                           {Tr("Workflow Template"), Tr("Description"), Tr("Default State")}, "workflow list",
                           "Workflow templates");
    workflowColumn->addWidget(m_listWorkflows);
    auto* workflowButtons = new QHBoxLayout();
    m_buttonWorkflowAdd =
        Button(workflowPage, "&Add...", g_ppixmapAdd, "add workflow push button", "add a workflow template");
    m_buttonWorkflowEdit =
        Button(workflowPage, "&Edit...", g_ppixmapEdit, "edit workflow push button", "edit the workflow template");
    m_buttonWorkflowDuplicate = Button(workflowPage, "D&uplicate", g_ppixmapDuplicate,
                                       "duplicate workflow push button", "duplicate the workflow template");
    m_buttonWorkflowDelete = Button(workflowPage, "&Delete", g_ppixmapDelete, "delete workflow push button",
                                    "delete the workflow templates");
    m_buttonWorkflowAdd->setObjectName(QStringLiteral("m_buttonWorkflowAdd"));
    m_buttonWorkflowEdit->setObjectName(QStringLiteral("m_buttonWorkflowEdit"));
    workflowButtons->addWidget(m_buttonWorkflowAdd);
    workflowButtons->addWidget(m_buttonWorkflowEdit);
    workflowButtons->addWidget(m_buttonWorkflowDuplicate);
    workflowButtons->addWidget(m_buttonWorkflowDelete);
    workflowButtons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    workflowColumn->addLayout(workflowButtons);
    auto* defaultRow = new QHBoxLayout();
    auto* defaultLabel = new QLabel(Tr("Default &Workflow:"), workflowPage);
    m_comboDefaultWorkflow = new QComboBox(workflowPage);
    m_comboDefaultWorkflow->setObjectName(QStringLiteral("m_comboDefaultWorkflow"));
    m_comboDefaultWorkflow->setAccessibleName(Tr("default workflow combo box"));
    m_comboDefaultWorkflow->setAccessibleDescription(Tr("The workflow a mainline uses unless told otherwise"));
    defaultLabel->setBuddy(m_comboDefaultWorkflow);
    defaultRow->addWidget(defaultLabel);
    defaultRow->addWidget(m_comboDefaultWorkflow, 1);
    workflowColumn->addLayout(defaultRow);
    m_tabs->addTab(workflowPage, Tr("Workflow"));

    auto* closeRow = new QHBoxLayout();
    closeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Close belongs to the dialog and not to a page, so it stays in view on both tabs. It is
    // connected to reject, which loses nothing because changes are sent when they are made.
    m_buttonClose = Button(this, "&Close", nullptr, "close push button", "close the workflow dialog");
    m_buttonClose->setMinimumSize(77, 26);
    closeRow->addWidget(m_buttonClose);
    column->addLayout(closeRow);
    m_tabs->setCurrentIndex(0);

    // The calls form one chain and must stay in this order, since each places its second widget
    // after its first. Focus skips the widgets of the hidden page, so the same chain serves both
    // tabs: on the Workflow tab it runs from the combo past the hidden states page to Close. A new
    // widget has to be linked in between its neighbours.
    QWidget::setTabOrder(m_listStates, m_buttonStateAdd);
    QWidget::setTabOrder(m_buttonStateAdd, m_buttonStateEdit);
    QWidget::setTabOrder(m_buttonStateEdit, m_buttonStateDelete);
    QWidget::setTabOrder(m_buttonStateDelete, m_checkShowDeleted);
    QWidget::setTabOrder(m_checkShowDeleted, m_buttonClose);
    QWidget::setTabOrder(m_buttonClose, m_tabs);
    QWidget::setTabOrder(m_tabs, m_listWorkflows);
    QWidget::setTabOrder(m_listWorkflows, m_buttonWorkflowAdd);
    QWidget::setTabOrder(m_buttonWorkflowAdd, m_buttonWorkflowEdit);
    QWidget::setTabOrder(m_buttonWorkflowEdit, m_buttonWorkflowDuplicate);
    QWidget::setTabOrder(m_buttonWorkflowDuplicate, m_buttonWorkflowDelete);
    QWidget::setTabOrder(m_buttonWorkflowDelete, m_comboDefaultWorkflow);
}

// The order matters: the lists are filled before the columns are measured, and the signals are
// connected after the first fill, so that building the lists calls no slot.
void CMOXWorkflowDlg::Init() {
    m_listStates->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    m_listWorkflows->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    slotRefresh();
    VRQt_ResizeQTreeWidgetColumnsToContents(m_listStates, -1);
    VRQt_ResizeQTreeWidgetColumnsToContents(m_listWorkflows, -1);
    // Where the screen has room the dialog shows every column whole.
    VRQt_WidenWindowToShowTexts(this, {m_listStates, m_listWorkflows});
    connect(m_buttonClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttonStateAdd, &QPushButton::clicked, this, &CMOXWorkflowDlg::slotStateAdd);
    connect(m_buttonStateEdit, &QPushButton::clicked, this, &CMOXWorkflowDlg::slotStateEdit);
    connect(m_buttonStateDelete, &QPushButton::clicked, this, &CMOXWorkflowDlg::slotStateDelete);
    // The lambda drops the bool that clicked carries, as the parameter of slotRefresh is a
    // template name.
    connect(m_checkShowDeleted, &QCheckBox::clicked, this, [this] { slotRefresh(); });
    connect(m_buttonWorkflowAdd, &QPushButton::clicked, this, &CMOXWorkflowDlg::slotWorkflowAdd);
    connect(m_buttonWorkflowEdit, &QPushButton::clicked, this, &CMOXWorkflowDlg::slotWorkflowEdit);
    connect(m_buttonWorkflowDuplicate, &QPushButton::clicked, this, &CMOXWorkflowDlg::slotWorkflowDuplicate);
    connect(m_buttonWorkflowDelete, &QPushButton::clicked, this, &CMOXWorkflowDlg::slotWorkflowDelete);
    // Activating a row bypasses the Edit button and its disabled state, so the edit slots test the
    // selection again themselves.
    connect(m_listStates, &QTreeWidget::itemActivated, this, &CMOXWorkflowDlg::slotStateEdit);
    connect(m_listWorkflows, &QTreeWidget::itemActivated, this, &CMOXWorkflowDlg::slotWorkflowEdit);
    connect(m_listStates, &QTreeWidget::itemSelectionChanged, this, &CMOXWorkflowDlg::slotUpdateButtonEnables);
    connect(m_listWorkflows, &QTreeWidget::itemSelectionChanged, this, &CMOXWorkflowDlg::slotUpdateButtonEnables);
    // The slot ignores the index sent and reads the combo itself. QOverload picks the int form
    // where Qt also offers a text form of this signal.
    connect(m_comboDefaultWorkflow, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CMOXWorkflowDlg::slotDefaultWorkflowChanged);
    // Done after the connections, so the selection signal also enables the template buttons. With
    // no templates there is no first row and nothing is selected.
    if (QTreeWidgetItem* first = m_listWorkflows->topLevelItem(0)) {
        m_listWorkflows->setCurrentItem(first);
        first->setSelected(true);
    }
}

// The restored "Show deleted states" takes effect through a refresh, which
// leaves no template selected.
void CMOXWorkflowDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    // Setting a check box from code emits no clicked signal, so without the AfterRestore step the
    // lists would keep the filter they were first filled with.
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_listStates), CMOXLayoutPart::Columns(m_listWorkflows),
             CMOXLayoutPart::Check(m_checkShowDeleted), CMOXLayoutPart::AfterRestore([this] { slotRefresh(); })};
}

// Index 0 is the states page because BuildForm adds it first; changing the order of the tabs means
// changing this test.
CZQString CMOXWorkflowDlg::GetF1HelpAlias() {
    return CZQString(m_tabs->currentIndex() == 0 ? "WorkflowStatesTab" : "WorkflowWorkflowTab");
}

// Acts only on the list that has the focus, so a selection left on the other tab is not deleted by
// mistake. False means the key was not used.
bool CMOXWorkflowDlg::HandleDeleteKeyPressed() {
    if (m_listWorkflows->hasFocus() && !m_listWorkflows->selectedItems().isEmpty()) {
        slotWorkflowDelete();
        return true;
    }
    if (m_listStates->hasFocus() && !m_listStates->selectedItems().isEmpty()) {
        slotStateDelete();
        return true;
    }
    return false;
}

// False without a document or without its comms. Slots that go on to use the document make the
// same test on their own pointer.
bool CMOXWorkflowDlg::Connected() const {
    CMOXClientDoc* doc = const_cast<CMOXWorkflowDlg*>(this)->GetClientDoc();
    return doc && doc->Comms();
}

// Reads back the pointer slotRefresh stored in column 0; the row does not own it. The cast from
// void* is unchecked, so pass only rows of the states list. A null row gives null.
CMOXState* CMOXWorkflowDlg::StateOf(const QTreeWidgetItem* row) {
    return row ? static_cast<CMOXState*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// The counterpart of StateOf, for rows of the template list only.
CMOXWorkflow* CMOXWorkflowDlg::WorkflowOf(const QTreeWidgetItem* row) {
    return row ? static_cast<CMOXWorkflow*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// Walks the rows from top to bottom because selectedItems() promises no order. If row 4 was
// selected first and row 1 after it, the result is still row 1, then row 4.
QList<QTreeWidgetItem*> CMOXWorkflowDlg::SelectedInOrder(const CMOXTreeWidget* list) {
    QList<QTreeWidgetItem*> out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected()) out << list->topLevelItem(i);
    return out;
}

// With several rows selected this is the topmost one; with none it is null.
CMOXState* CMOXWorkflowDlg::GetCurrentSelectedState() const {
    const QList<QTreeWidgetItem*> rows = SelectedInOrder(m_listStates);
    return rows.isEmpty() ? nullptr : StateOf(rows.front());
}

CMOXWorkflow* CMOXWorkflowDlg::GetCurrentSelectedWorkflow() const {
    const QList<QTreeWidgetItem*> rows = SelectedInOrder(m_listWorkflows);
    return rows.isEmpty() ? nullptr : WorkflowOf(rows.front());
}

// Searches by id because a refresh replaces every record and row. If the state is not listed, for
// example deleted while deleted states are hidden, the selection stays as it was.
void CMOXWorkflowDlg::SetSelectedState(unsigned int id) {
    for (int i = 0; i < m_listStates->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_listStates->topLevelItem(i);
        const CMOXState* state = StateOf(row);
        if (state && state->GetDBRecordID() == id) {
            m_listStates->clearSelection();
            m_listStates->setCurrentItem(row);
            row->setSelected(true);
            return;
        }
    }
}

void CMOXWorkflowDlg::SetSelectedWorkflow(unsigned int id) {
    for (int i = 0; i < m_listWorkflows->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_listWorkflows->topLevelItem(i);
        const CMOXWorkflow* workflow = WorkflowOf(row);
        if (workflow && workflow->GetDBRecordID() == id) {
            m_listWorkflows->clearSelection();
            m_listWorkflows->setCurrentItem(row);
            row->setSelected(true);
            return;
        }
    }
}

// Rebuilds both lists and the combo; a non-empty name selects the first template that bears it. Do
// not pass a reference to text inside a record of m_states or m_workflows, since those records are
// freed before the name is compared.
void CMOXWorkflowDlg::slotRefresh(const CZQString& name) {
    // Clearing the combo, adding its first entry and setting its index all emit
    // currentIndexChanged. Without this guard, with template 7 as the default and template 3 added
    // first, the refill would send 3 to the server as the new default. Every way out of this
    // method has to reset it.
    m_filling = true;
    m_listStates->clearSelection();
    m_listWorkflows->clearSelection();
    m_listStates->clear();
    m_listWorkflows->clear();
    m_comboDefaultWorkflow->clear();
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) {
        m_filling = false;
        return;
    }
    // The old records may go only now that no row or combo entry points at them. If the fetch
    // below fails both members stay null, which is why slots test m_workflows before using it.
    m_states.reset();
    m_workflows.reset();
    CMOXStateList* states = nullptr;
    CMOXWorkflowList* workflows = nullptr;
    const uint8_t status = doc->ClientCache()->GetWorkflow(states, workflows);
    // Both raw results are owned at once, so the failure return below frees whichever of them did
    // arrive.
    std::unique_ptr<CMOXStateList> ownedStates(states);
    std::unique_ptr<CMOXWorkflowList> ownedWorkflows(workflows);
    if (status != kCmdStatusOK || !states || !workflows) {
        m_filling = false;
        // A list can be absent although the status is zero; 1 is then passed on, so the message
        // shown is not the one for zero.
        MOXShowFailure(this, CZQString("Error getting list: "),
                       doc->Comms()->ResultOf(status ? status : uint8_t(1)));
        slotUpdateButtonEnables();
        return;
    }
    m_states = std::move(ownedStates);
    m_workflows = std::move(ownedWorkflows);
    const bool showDeleted = m_checkShowDeleted->isChecked();
    // Positions in both record lists run from 1 to GetCount(): with a count of 3 they are 1, 2 and
    // 3. Empty places are skipped.
    for (uint32_t i = 1; i <= m_states->GetCount(); ++i) {
        CMOXState* state = m_states->FetchStateAt(i);
        if (!state || (state->IsMarkedForDeletion() && !showDeleted)) continue;
        // The built-in state gets a fixed text in place of a lookup. For the others this is the
        // same usage text that slotStateDelete shows in its question.
        const QString used = state->GetDBRecordID() == kBuiltInState
                                 ? Tr("<All Workflows>")
                                 : ToShownQText(m_workflows->GetWorkflowsUsingStateString(state, kNoWorkflowLeftOut), false);
        auto* row = new CMOXTreeWidgetItem(m_listStates,
                                           QStringList{ToShownQString(state->GetName()), ToShownQText(state->GetDescription(), false),
                                                       used, YesNo(state->GetRequiresElectronicSignature()),
                                                       YesNo(state->GetAutoReset() != 0)});
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(state)));
        if (state->IsMarkedForDeletion()) row->setPsuedoDisabled(true);
    }
    QTreeWidgetItem* remembered = nullptr;
    for (uint32_t i = 1; i <= m_workflows->GetCount(); ++i) {
        CMOXWorkflow* workflow = m_workflows->FetchWorkflowAt(i);
        if (!workflow || workflow->IsMarkedForDeletion()) continue;
        // A default state that is not in the state list leaves the third column empty.
        const CMOXState* defaultState = m_states->FindStateWithStateID(workflow->GetDefaultStateID());
        auto* row = new CMOXTreeWidgetItem(
            m_listWorkflows, QStringList{ToShownQString(workflow->GetName()), ToShownQText(workflow->GetDescription(), false),
                                         defaultState ? ToShownQString(defaultState->GetName()) : QString()});
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(workflow)));
        m_comboDefaultWorkflow->addItem(ToShownQString(workflow->GetName()),
                                        QVariant::fromValue(static_cast<void*>(workflow)));
        // The item pointer stays valid when the rows are sorted below, where a remembered row
        // number would not.
        if (!remembered && !name.IsEmpty() && workflow->GetName() == name) remembered = row;
    }
    if (remembered) {
        m_listWorkflows->setCurrentItem(remembered);
        remembered->setSelected(true);
    }
    // Finds the default template's place in the combo. With ids 4, 9 and 12 and default 9 this
    // gives index 1; if no entry has the default id, index 0 is shown, and thanks to m_filling
    // that is not sent.
    int current = 0;
    for (int i = 0; i < m_comboDefaultWorkflow->count(); ++i) {
        const auto* workflow = static_cast<const CMOXWorkflow*>(m_comboDefaultWorkflow->itemData(i).value<void*>());
        if (workflow && workflow->GetDBRecordID() == m_workflows->GetDefaultWorkflowID()) {
            current = i;
            break;
        }
    }
    if (m_comboDefaultWorkflow->count() > 0) m_comboDefaultWorkflow->setCurrentIndex(current);
    m_listStates->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    m_listWorkflows->Sort(-1, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    // Lifted only after the last change to the combo; from here on a change of index counts as the
    // user's choice.
    m_filling = false;
    // Called directly because in Init the selection signals are not yet connected when the first
    // refresh runs.
    slotUpdateButtonEnables();
}

// Derives the buttons from the whole selection. Two deleted states give an enabled Restore; one
// deleted and one live give a disabled Delete, since one click cannot mean both; the built-in
// state among the rows disables Edit and Delete.
void CMOXWorkflowDlg::slotUpdateButtonEnables() {
    const QList<QTreeWidgetItem*> states = m_listStates->selectedItems();
    bool builtIn = false, deleted = false, live = false;
    for (const QTreeWidgetItem* row : states) {
        const CMOXState* state = StateOf(row);
        if (state && state->GetDBRecordID() == kBuiltInState) builtIn = true;
        if (state && state->IsMarkedForDeletion()) deleted = true;
        else live = true;
    }
    m_buttonStateAdd->setEnabled(true);
    m_buttonStateEdit->setEnabled(states.size() == 1 && !builtIn);
    // An empty selection falls back to Delete, which is then disabled.
    const bool restore = !states.isEmpty() && deleted && !live;
    m_buttonStateDelete->setText(restore ? Tr("&Restore") : Tr("&Delete"));
    QPixmap* icon = restore ? g_ppixmapRestore : g_ppixmapDelete;
    m_buttonStateDelete->setIcon(icon ? QIcon(*icon) : QIcon());
    m_buttonStateDelete->setEnabled(!states.isEmpty() && !builtIn && !(deleted && live));
    const int workflows = m_listWorkflows->selectedItems().size();
    m_buttonWorkflowAdd->setEnabled(true);
    m_buttonWorkflowEdit->setEnabled(workflows == 1);
    m_buttonWorkflowDuplicate->setEnabled(workflows == 1);
    m_buttonWorkflowDelete->setEnabled(workflows >= 1);
}

// Sends nothing itself, unlike slotWorkflowAdd: once the state editor is accepted, the lists only
// have to be read again.
void CMOXWorkflowDlg::slotStateAdd() {
    if (!Connected()) return;
    CMOXEditStateDlg editor(GetClientDoc(), this, true, nullptr);
    if (editor.exec() == QDialog::Accepted) slotRefresh();
}

void CMOXWorkflowDlg::slotStateEdit() {
    CMOXState* state = GetCurrentSelectedState();
    if (!Connected() || !state || state->GetDBRecordID() == kBuiltInState) return;
    // Taken now because slotRefresh frees the record that state points to.
    const uint32_t id = state->GetDBRecordID();
    CMOXEditStateDlg editor(GetClientDoc(), this, false, state);
    if (editor.exec() != QDialog::Accepted) return;
    slotRefresh();
    SetSelectedState(id);
}

// Deletes or restores the selected states. Restoring asks nothing. Deleting asks one general
// question when two or more rows are selected, and a further one for each state that templates
// still use. For three states of which one is in use that makes two questions; a single unused
// state gets only the general one.
void CMOXWorkflowDlg::slotStateDelete() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    // Must compare with the same translated text that slotUpdateButtonEnables sets, or restoring
    // would be taken for deleting.
    const bool restore = m_buttonStateDelete->text() == Tr("&Restore");
    const QList<QTreeWidgetItem*> rows = m_listStates->selectedItems();
    const CZQString general("Are you sure you want to delete the selected states?");
    if (!restore && rows.size() >= 2 && !VRMessageBoxYesNo(general, this, false, CZQString(kMOXProductName),
                                                           QMessageBox::Warning))
        return;
    // The rows point into the list the refresh replaces: take the records first.
    std::vector<CMOXState*> states;
    for (const QTreeWidgetItem* row : rows) {
        CMOXState* state = StateOf(row);
        // The Delete key gets here even while the button is disabled, so the built-in state is
        // also kept out at this point.
        if (state && state->GetDBRecordID() != kBuiltInState) states.push_back(state);
    }
    for (CMOXState* state : states) {
        const bool wasDeleted = state->IsMarkedForDeletion();
        if (!restore && m_workflows) {
            const CZQString used = m_workflows->GetWorkflowsUsingStateString(state, kNoWorkflowLeftOut);
            if (!used.IsEmpty()) {
                CZQString question("The ");
                question.Append(ZQShownName(state->GetName()));
                question.Append(" state is used by following workflows:\n - ");
                question.Append(used);
                question.Append("\n\nAre you sure you want to delete the state?");
                // Declining here spares this one state; the loop goes on with the rest.
                if (!VRMessageBoxYesNo(question, this, false, CZQString(kMOXProductName), QMessageBox::Warning))
                    continue;
            } else if (rows.size() == 1 &&
                       !VRMessageBoxYesNo(general, this, false, CZQString(kMOXProductName), QMessageBox::Warning)) {
                break;
            }
        }
        // One call serves both directions: the second argument tells whether the state is deleted
        // now and is to be restored. A failure is shown and the remaining states are still tried.
        const uint8_t status = doc->ClientCache()->DeleteState(state->GetDBRecordID(), wasDeleted);
        if (status != kCmdStatusOK) {
            MOXShowFailure(this, CZQString(wasDeleted ? "Error restoring state: " : "Error deleting state: "),
                           doc->Comms()->ResultOf(status));
        }
    }
    slotRefresh();
}

// The editor only hands back the record; sending it is this slot's work, with true for a new
// template.
void CMOXWorkflowDlg::slotWorkflowAdd() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    CMOXEditWorkflowDlg editor(doc, this, nullptr);
    if (editor.exec() != QDialog::Accepted) {
        // States made, edited or deleted in the editor stay on the server.
        slotRefresh();
        return;
    }
    const CMOXWorkflow* made = editor.GetWorkflow();
    const uint8_t status = doc->ClientCache()->ChangeWorkflow(made, true);
    if (status != kCmdStatusOK) {
        MOXShowFailure(this, CZQString("Error adding workflow: "), doc->Comms()->ResultOf(status));
        slotRefresh();
        return;
    }
    // The record belongs to the editor, which lives until the slot ends, so its name stays valid
    // while the refresh frees the dialog's own lists.
    slotRefresh(made->GetName());
}

// Edits a clone, so the listed record stays unchanged whatever happens in the editor. The record
// is written to a buffer before and after, and comparing the two shows whether there is anything
// to send.
void CMOXWorkflowDlg::slotWorkflowEdit() {
    CMOXClientDoc* doc = GetClientDoc();
    const CMOXWorkflow* selected = GetCurrentSelectedWorkflow();
    if (!doc || !doc->Comms() || !selected) return;
    const uint32_t id = selected->GetDBRecordID();
    CZQReqBuffer before;
    selected->WriteToReqBuffer(before);
    CMOXEditWorkflowDlg editor(doc, this, selected->Clone());
    if (editor.exec() == QDialog::Accepted) {
        // Only a template whose bytes changed is sent.
        CZQReqBuffer after;
        editor.GetWorkflow()->WriteToReqBuffer(after);
        // The lengths are compared first, so that memcmp does not read past the end of a shorter
        // buffer.
        const bool same = before.GetLength() == after.GetLength() &&
                          std::memcmp(before.GetData(), after.GetData(), before.GetLength()) == 0;
        if (!same) {
            const uint8_t status = doc->ClientCache()->ChangeWorkflow(editor.GetWorkflow(), false);
            if (status != kCmdStatusOK) {
                MOXShowFailure(this, CZQString("Error editing workflow: "), doc->Comms()->ResultOf(status));
            }
        }
        slotRefresh();
        // The template is found again by id because the edit may have changed its name.
        SetSelectedWorkflow(id);
        return;
    }
    // Cancelled: states made, edited or deleted in the editor stay on the
    // server, so the lists are read again, with no template selected.
    slotRefresh();
}

void CMOXWorkflowDlg::slotWorkflowDuplicate() {
    CMOXClientDoc* doc = GetClientDoc();
    const CMOXWorkflow* selected = GetCurrentSelectedWorkflow();
    if (!doc || !doc->Comms() || !selected || !m_workflows) return;
    CZQString name;
    int16_t counter = 1;
    // Each candidate is built from the source's name and not from the previous candidate, so
    // additions do not pile up. The length limit is passed along on every try.
    GetDuplicatedNameValue(selected->GetName(), name, counter, kWorkflowNameLength);
    while (m_workflows->FindWorkflowWithName(name) && counter < kLastDuplicate)
        GetDuplicatedNameValue(selected->GetName(), name, ++counter, kWorkflowNameLength);
    auto copy = std::make_unique<CMOXWorkflow>();
    copy->CopyFrom(*selected);
    // Name and id are set after CopyFrom, so that nothing copied from the source can replace them.
    // The new-record id keeps the copy from being sent under the source's id.
    copy->SetName(name);
    copy->SetDBRecordID(CItemWithDBRecordId::kNewRecordID);
    const uint8_t status = doc->ClientCache()->ChangeWorkflow(copy.get(), true);
    if (status != kCmdStatusOK) {
        MOXShowFailure(this, CZQString("Error duplicating workflow: "), doc->Comms()->ResultOf(status));
        return;
    }
    slotRefresh(name);
}

// Asks once for the whole selection. A failed delete is shown and the remaining templates are
// still tried.
void CMOXWorkflowDlg::slotWorkflowDelete() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return;
    if (!VRMessageBoxYesNo(CZQString("Are you sure you want to delete the selected workflows?"), this, false,
                           CZQString(kMOXProductName), QMessageBox::Warning))
        return;
    // Ids are collected before the first delete, so the loop needs neither the rows nor their
    // records.
    std::vector<uint32_t> ids;
    for (const QTreeWidgetItem* row : SelectedInOrder(m_listWorkflows))
        if (const CMOXWorkflow* workflow = WorkflowOf(row)) ids.push_back(workflow->GetDBRecordID());
    for (uint32_t id : ids) {
        const uint8_t status = doc->ClientCache()->DeleteWorkflow(id);
        if (status != kCmdStatusOK) {
            MOXShowFailure(this, CZQString("Error deleting workflow: "), doc->Comms()->ResultOf(status));
        }
    }
    slotRefresh();
}

// Sends the default as soon as another template is picked; there is no separate step to confirm
// it.
void CMOXWorkflowDlg::slotDefaultWorkflowChanged() {
    CMOXClientDoc* doc = GetClientDoc();
    if (m_filling || !m_workflows || !doc || !doc->Comms() || m_comboDefaultWorkflow->currentIndex() < 0) return;
    const auto* workflow =
        static_cast<const CMOXWorkflow*>(m_comboDefaultWorkflow->currentData().value<void*>());
    if (!workflow || workflow->GetDBRecordID() == m_workflows->GetDefaultWorkflowID()) return;
    // No refresh follows, so the local list has to learn the new default for the comparison above.
    // With default 4, picking 9 and then 4 again would otherwise look unchanged the second time,
    // and the server would stay at 9.
    m_workflows->SetDefaultWorkflowID(workflow->GetDBRecordID());
    const uint8_t status = doc->ClientCache()->SetDefaultWorkflow(workflow->GetDBRecordID());
    if (status != kCmdStatusOK) {
        MOXShowFailure(this, CZQString("Error setting default workflow: "), doc->Comms()->ResultOf(status));
    }
}
