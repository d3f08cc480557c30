/*
 * Edits a workflow template: the states it uses, their order, the allowed transitions and the
 * default state. The constructor builds the widgets, loads the state and workflow lists, then
 * fills and connects the controls. The template in m_workflow is the model, and
 * PopulateStateControls redraws the states tree, default combo and transitions table from it.
 * Check marks live only in the table until RefreshTransitionsCacheFromTable copies them into the
 * template's grid, so that copy must come before the table is refilled. OK checks the fields and
 * leaves the result in m_workflow, sending nothing itself.
 */
#include "foundation/text/ZQShownName.h"
#include "gui/admin/workflow/CMOXEditWorkflowDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "comms/CMOXComms.h"
#include "gui/admin/workflow/CMOXAddStateToWorkflowDlg.h"
#include "gui/admin/workflow/CMOXEditStateDlg.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRChangeCursor.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXIconSet.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXCheckBoxTable.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"

namespace {

// Looks strings up under the fixed context "EditWorkflow", not under the class name as tr() would,
// so translations have to be filed there. Text with no translation comes back unchanged.
QString Tr(const char* text) { return QCoreApplication::translate("EditWorkflow", text); }

// Record ID of the built-in state that accept calls <No State>. It cannot be edited or removed in
// this dialog, and it becomes the default again when the current default state is removed.
constexpr uint32_t kNoState = 1;
// Both limits are enforced only by the validators set in Init; accept does not measure the texts
// again.
constexpr int kNameLength = 32;
constexpr int kDescriptionLength = 255;

QString YesNo(bool on) { return on ? Tr("Yes") : Tr("No"); }

// Makes a push button whose spoken name comes from its label without the mnemonic mark, so "Move
// &Up" is announced as "Move Up push button". A null icon leaves the button with text only.
// Auto-default is turned off because a QDialog would otherwise let a focused button take the Enter
// key from OK.
QPushButton* Button(QWidget* parent, const char* objectName, const char* text, QPixmap* icon) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromLatin1(objectName));
    if (icon) button->setIcon(*icon);
    button->setAutoDefault(false);
    button->setAccessibleName(Tr(text).remove(QLatin1Char('&')) + Tr(" push button"));
    SetQtMacSizeFix(button);
    return button;
}

// Reads back the state pointer that PopulateStateControls stored in a header item. Both a null
// item and an item without data give null, which the ID lookups below turn into 0.
const CMOXState* HeaderState(const QTableWidgetItem* item) {
    return item ? static_cast<const CMOXState*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

// Names, descriptions and header texts pass through here on their way into the HTML of
// BuildPrintout. XtoE changes its string in place, so it works on a converted copy.
QString Escaped(const QString& text) {
    CZQString out = CZQStringFromQString(text);
    out.XtoE();
    return ToQString(out);
}

}  // namespace

// A null workflow means a new template; otherwise the dialog takes ownership of the one passed in.
// The result of loading the lists is not checked here: without a state list VisibleStates is
// empty, and the dialog opens with no states shown.
CMOXEditWorkflowDlg::CMOXEditWorkflowDlg(CMOXClientDoc* doc, QWidget* parent, CMOXWorkflow* workflow)
    : CMOXDialog(doc, kMOXDialogType_EditWorkflowDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_workflow(workflow) {
    m_requestedWidth = 640;
    m_requestedHeight = 460;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
    setModal(true);
    BuildForm();
    // Has to run before the branch below, because a new template is constructed from the loaded
    // state list.
    CacheWorkflowAndStateLists();
    if (m_workflow) {
        setWindowTitle(Tr("Edit Workflow Template"));
        SetShownField(m_editName, m_workflow->GetName());
        SetShownTextField(m_editDescription, m_workflow->GetDescription());
    } else {
        setWindowTitle(Tr("Add Workflow Template"));
        m_workflow = std::make_unique<CMOXWorkflow>(m_states.get());
        // accept recognises a new template by this ID when it decides whether to leave the
        // template itself out of the duplicate name check.
        m_workflow->SetDBRecordID(CItemWithDBRecordId::kNewRecordID);
        m_workflow->SetDefaultStateID(kNoState);
    }
    // Comes last because Init reads m_workflow without a null check, and m_workflow is set in both
    // cases only from here on.
    Init();
}

// The members are destroyed before the base class deletes the child widgets, so the controls must
// let go of their pointers here. Clearing a tree with a selection also runs
// slotUpdateButtonEnablesStates, which reads the selected states and therefore needs the lists
// still alive.
CMOXEditWorkflowDlg::~CMOXEditWorkflowDlg() {
    // The rows, entries and headers point into the lists and the copies.
    m_treeStates->clear();
    m_comboDefaultState->clear();
    m_tableWorkflow->clear();
}

// Creates and lays out the widgets only; it reads no data and connects no signals, which is left
// to Init. Widgets are parented to the dialog or a tab page, so Qt deletes them.
void CMOXEditWorkflowDlg::BuildForm() {
    setObjectName(QStringLiteral("EditWorkflow"));
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Edit workflow template dialog"));
    setAccessibleDescription(Tr("Use this dialog to add or edit a workflow template"));
    auto* column = new QVBoxLayout(this);
    auto* top = new QGridLayout();
    m_editName = new QLineEdit(this);
    m_editName->setObjectName(QStringLiteral("m_editName"));
    m_editName->setAccessibleName(Tr("workflow template name editable text"));
    m_editDescription = new QLineEdit(this);
    m_editDescription->setObjectName(QStringLiteral("m_editDescription"));
    m_editDescription->setAccessibleName(Tr("description editable text"));
    auto* nameLabel = new QLabel(Tr("Workflow Template &Name:"), this);
    nameLabel->setBuddy(m_editName);
    auto* descriptionLabel = new QLabel(Tr("&Description:"), this);
    descriptionLabel->setBuddy(m_editDescription);
    top->addWidget(nameLabel, 0, 0);
    top->addWidget(m_editName, 0, 1);
    top->addWidget(descriptionLabel, 1, 0);
    top->addWidget(m_editDescription, 1, 1);
    column->addLayout(top);

    m_tabwidgetWorkflow = new QTabWidget(this);
    m_tabwidgetWorkflow->setObjectName(QStringLiteral("m_tabwidgetWorkflow"));
    column->addWidget(m_tabwidgetWorkflow, 1);

    m_tabStates = new QWidget(m_tabwidgetWorkflow);
    {
        auto* page = new QVBoxLayout(m_tabStates);
        auto* row = new QHBoxLayout();
        m_treeStates = new CMOXTreeWidget(m_tabStates, false);
        m_treeStates->setObjectName(QStringLiteral("m_treeStates"));
        m_treeStates->setAccessibleName(Tr("states list"));
        m_treeStates->setAccessibleDescription(Tr("The states the template uses, in order"));
        row->addWidget(m_treeStates, 1);
        auto* moves = new QVBoxLayout();
        m_buttonStatesTop = Button(m_tabStates, "m_buttonStatesTop", "&Top", nullptr);
        m_buttonStatesMoveUp = Button(m_tabStates, "m_buttonStatesMoveUp", "Move &Up", nullptr);
        m_buttonStatesMoveDown = Button(m_tabStates, "m_buttonStatesMoveDown", "Move D&own", nullptr);
        m_buttonStatesBottom = Button(m_tabStates, "m_buttonStatesBottom", "&Bottom", nullptr);
        for (QPushButton* b : {m_buttonStatesTop, m_buttonStatesMoveUp, m_buttonStatesMoveDown, m_buttonStatesBottom})
            moves->addWidget(b);
        moves->addStretch(1);
        row->addLayout(moves);
        page->addLayout(row);
        auto* buttons = new QHBoxLayout();
        m_buttonStatesAdd = Button(m_tabStates, "m_buttonStatesAdd", "&Add...", g_ppixmapAdd);
        m_buttonStatesEdit = Button(m_tabStates, "m_buttonStatesEdit", "&Edit...", g_ppixmapEdit);
        m_buttonStatesRemove = Button(m_tabStates, "m_buttonStatesRemove", "&Remove", nullptr);
        buttons->addWidget(m_buttonStatesAdd);
        buttons->addWidget(m_buttonStatesEdit);
        buttons->addWidget(m_buttonStatesRemove);
        buttons->addStretch(1);
        page->addLayout(buttons);
        auto* defaults = new QHBoxLayout();
        m_comboDefaultState = new QComboBox(m_tabStates);
        m_comboDefaultState->setObjectName(QStringLiteral("m_comboDefaultState"));
        m_comboDefaultState->setAccessibleName(Tr("default state combo box"));
        auto* defaultLabel = new QLabel(Tr("Default &State:"), m_tabStates);
        defaultLabel->setBuddy(m_comboDefaultState);
        defaults->addWidget(defaultLabel);
        defaults->addWidget(m_comboDefaultState, 1);
        page->addLayout(defaults);
        m_checkRollbackState = new QCheckBox(Tr("Rollback state with file rollback"), m_tabStates);
        m_checkRollbackState->setObjectName(QStringLiteral("m_checkRollbackState"));
        page->addWidget(m_checkRollbackState);
    }
    m_tabwidgetWorkflow->addTab(m_tabStates, Tr("States"));

    m_tabTransitions = new QWidget(m_tabwidgetWorkflow);
    {
        auto* grid = new QGridLayout(m_tabTransitions);
        auto* destination = new QLabel(Tr("Destination State"), m_tabTransitions);
        destination->setAlignment(Qt::AlignCenter);
        auto* source = new QLabel(Tr("Source State"), m_tabTransitions);
        m_tableWorkflow = new CMOXCheckBoxTable(m_tabTransitions);
        m_tableWorkflow->setObjectName(QStringLiteral("m_tableWorkflow"));
        m_tableWorkflow->setAccessibleName(Tr("transitions table"));
        m_tableWorkflow->setAccessibleDescription(Tr("The states a file may move to from each state"));
        m_buttonPrint = Button(m_tabTransitions, "m_buttonPrint", "&Print...", g_ppixmapPrint);
        auto* left = new QVBoxLayout();
        left->addStretch(1);
        left->addWidget(source);
        left->addWidget(m_buttonPrint);
        left->addStretch(1);
        grid->addWidget(destination, 0, 1);
        grid->addLayout(left, 1, 0);
        grid->addWidget(m_tableWorkflow, 1, 1);
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(1, 1);
    }
    m_tabwidgetWorkflow->addTab(m_tabTransitions, Tr("Transitions"));
    m_tabwidgetWorkflow->setCurrentIndex(0);

    m_buttonDiagram = Button(this, "m_buttonDiagram", "Dia&gram Workflow", nullptr);
    m_buttonOk = MOXRowButton(this, Tr("OK"), "m_buttonOk");
    // With auto-default off on Cancel and on the buttons made by Button, Enter in a text field
    // goes to OK.
    m_buttonOk->setDefault(true);
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), "m_buttonCancel");
    m_buttonCancel->setAutoDefault(false);
    SetQtMacSizeFix(m_buttonOk);
    SetQtMacSizeFix(m_buttonCancel);
    column->addLayout(MOXButtonRow({m_buttonOk, m_buttonCancel}, MOXRowSpace::kStretch, {m_buttonDiagram}));
    resize(640, 460);
}

// Sets up the controls, fills them for the first time and then connects the buttons. It needs the
// widgets from BuildForm, the lists and a template to be in place, and it must run only once,
// since a second run would connect each slot twice.
void CMOXEditWorkflowDlg::Init() {
    // A line edit does not own its validator, so each one is given the edit as parent and is
    // deleted with it.
    m_editName->setValidator(new CQtLengthValidator(kNameLength, m_editName));
    m_editDescription->setValidator(new CQtLengthValidator(kDescriptionLength, m_editDescription));
    m_treeStates->setColumnCount(5);
    m_treeStates->setHeaderLabels({Tr("State"), Tr("Description"), Tr("Other Workflows Containing State"),
                                   Tr("Signature Required"), Tr("Auto Reset")});
    // Row order is the template's state order. Sorting would break the Move buttons' idea of first
    // and last row, and slotStateAdd, which expects new rows at the end.
    m_treeStates->setSortingEnabled(false);
    m_treeStates->setRootIsDecorated(false);
    m_treeStates->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treeStates->header()->setSortIndicatorShown(false);
    m_treeStates->header()->setSectionsClickable(false);
    m_tableWorkflow->setSortingEnabled(false);
    m_tableWorkflow->setSelectionMode(QAbstractItemView::NoSelection);
    // Rows and columns can be dragged to reorder the states, which is a second way to do what the
    // Move buttons do. Both ways end in SectionMoved.
    for (QHeaderView* header : {m_tableWorkflow->horizontalHeader(), m_tableWorkflow->verticalHeader()}) {
        header->setSectionsMovable(true);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setSectionsClickable(false);
        header->setTextElideMode(Qt::ElideNone);
    }
    connect(m_tableWorkflow->horizontalHeader(), &QHeaderView::sectionMoved, this,
            &CMOXEditWorkflowDlg::slotTableHorizontalSectionMoved);
    connect(m_tableWorkflow->verticalHeader(), &QHeaderView::sectionMoved, this,
            &CMOXEditWorkflowDlg::slotTableVerticalSectionMoved);
    // The tree's selection signal is not connected yet, so the button states after this first fill
    // come from the direct call at the end of PopulateStateControls.
    PopulateStateControls(true);
    connect(m_tableWorkflow, &CMOXCheckBoxTable::signalFocusNextWidget, this, &CMOXEditWorkflowDlg::slotFocusNext);
    connect(m_tableWorkflow, &CMOXCheckBoxTable::signalFocusPreviousWidget, this,
            &CMOXEditWorkflowDlg::slotFocusPrevious);
    m_checkRollbackState->setChecked(m_workflow->GetRollbackStateWithFile());
    SwapQtOkCancelButtonsOnMac(m_buttonOk, m_buttonCancel);

    connect(m_buttonStatesTop, &QPushButton::clicked, this, &CMOXEditWorkflowDlg::slotStateTop);
    connect(m_buttonStatesMoveUp, &QPushButton::clicked, this, &CMOXEditWorkflowDlg::slotStateMoveUp);
    connect(m_buttonStatesMoveDown, &QPushButton::clicked, this, &CMOXEditWorkflowDlg::slotStateMoveDown);
    connect(m_buttonStatesBottom, &QPushButton::clicked, this, &CMOXEditWorkflowDlg::slotStateBottom);
    connect(m_buttonStatesAdd, &QPushButton::clicked, this, &CMOXEditWorkflowDlg::slotStateAdd);
    connect(m_buttonStatesEdit, &QPushButton::clicked, this, &CMOXEditWorkflowDlg::slotStateEdit);
    connect(m_buttonStatesRemove, &QPushButton::clicked, this, &CMOXEditWorkflowDlg::slotStateRemove);
    connect(m_treeStates, &QTreeWidget::itemSelectionChanged, this,
            &CMOXEditWorkflowDlg::slotUpdateButtonEnablesStates);
    // A double click does not go through the Edit button and ignores whether it is enabled, so
    // slotStateEdit itself has to refuse the built-in state.
    connect(m_treeStates, &QTreeWidget::itemDoubleClicked, this, &CMOXEditWorkflowDlg::slotStateEdit);
    // activated is sent only when the user picks an entry. currentIndexChanged would also fire
    // while PopulateStateControls clears and refills the combo, and would overwrite the template's
    // default state.
    connect(m_comboDefaultState, QOverload<int>::of(&QComboBox::activated), this,
            &CMOXEditWorkflowDlg::slotDefaultStateChanged);
    connect(m_tabwidgetWorkflow, &QTabWidget::currentChanged, this, &CMOXEditWorkflowDlg::slotCurrentTabChanged);
    connect(m_buttonPrint, &QPushButton::clicked, this, &CMOXEditWorkflowDlg::slotPrint);
    connect(m_buttonDiagram, &QPushButton::clicked, this, &CMOXEditWorkflowDlg::slotDiagramWorkflow);
    connect(m_buttonOk, &QPushButton::clicked, this, &CMOXEditWorkflowDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_editName->setFocus();
}

void CMOXEditWorkflowDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treeStates)};
}

// Replaces both lists and frees the old ones, so the state pointers in the tree and combo dangle
// until PopulateStateControls runs. That method first reads the states of the selected rows, so a
// caller with a filled tree must clear the selection before calling this. On failure the lists may
// be null.
bool CMOXEditWorkflowDlg::CacheWorkflowAndStateLists() {
    m_states.reset();
    m_workflows.reset();
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !doc->Comms()) return false;
    CMOXStateList* states = nullptr;
    CMOXWorkflowList* workflows = nullptr;
    const uint8_t status = doc->ClientCache()->GetWorkflow(states, workflows);
    // Whatever the call handed back is owned from here on, even when the status reports a failure,
    // so nothing leaks.
    m_states.reset(states);
    m_workflows.reset(workflows);
    return status == kCmdStatusOK;
}

// The pointer leads into m_states and is good only until the next CacheWorkflowAndStateLists.
CMOXState* CMOXEditWorkflowDlg::StateOf(const QTreeWidgetItem* row) {
    return row ? static_cast<CMOXState*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// Gives the template's states in the order of its reference list, whose positions start at 1.
// References to a state that is not loaded or is marked for deletion are skipped but stay in the
// template, so positions can differ: with references 1, 7, 9 and state 7 marked, state 9 is at
// index 1 here but third in the list.
std::vector<CMOXState*> CMOXEditWorkflowDlg::VisibleStates() const {
    std::vector<CMOXState*> out;
    if (!m_states || !m_workflow) return out;
    const CMOXWorkflowStateList& references = m_workflow->GetStates();
    for (uint32_t i = 1; i <= references.GetCount(); ++i) {
        const CMOXWorkflowState* reference = references.FetchWorkflowStateAt(i);
        CMOXState* state = reference ? m_states->FindStateWithStateID(reference->GetStateID()) : nullptr;
        if (state && !state->IsMarkedForDeletion()) out.push_back(state);
    }
    return out;
}

// Takes a logical index, which stays with a column when it is dragged; the visual index does not.
// Returns 0 when the column has no state.
uint32_t CMOXEditWorkflowDlg::ColumnStateID(int logical) const {
    const CMOXState* state = HeaderState(m_tableWorkflow->horizontalHeaderItem(logical));
    return state ? state->GetDBRecordID() : 0;
}

uint32_t CMOXEditWorkflowDlg::RowStateID(int logical) const {
    const CMOXState* state = HeaderState(m_tableWorkflow->verticalHeaderItem(logical));
    return state ? state->GetDBRecordID() : 0;
}

// Redraws the tree and the default combo, and with refillTable the transitions table too.
// Refilling throws away check marks not yet copied to the grid, so call
// RefreshTransitionsCacheFromTable first. Pass false when the set of states is unchanged, as after
// a move or an edit; the table then keeps its cells and header order.
void CMOXEditWorkflowDlg::PopulateStateControls(bool refillTable) {
    CVRChangeCursor wait(Qt::WaitCursor);
    // The selection is kept as IDs because the rows are about to be deleted and the state objects
    // may have been reloaded. Selected rows must still point to live states at this moment.
    std::vector<uint32_t> remembered;
    GetAllSelectedStateIDs(remembered);
    m_treeStates->clear();
    m_comboDefaultState->clear();
    if (refillTable) {
        m_tableWorkflow->clear();
        // clear() empties the cells but keeps the row and column counts. Going down to zero also
        // drops any dragged header order, so logical index i below again stands at visual position
        // i.
        m_tableWorkflow->setRowCount(0);
        m_tableWorkflow->setColumnCount(0);
        // Done only after the table is cleared, because its header items point to these copies.
        m_headerStates.clear();
    }
    const std::vector<CMOXState*> visible = VisibleStates();
    const int count = int(visible.size());
    CVRBooleanGrid& transitions = m_workflow->GetTransitions();
    if (refillTable) {
        m_tableWorkflow->setRowCount(count);
        m_tableWorkflow->setColumnCount(count);
        // A state shown without a place in the grid could not keep its check
        // marks: give it one (no transitions) before the table is filled.
        for (const CMOXState* state : visible)
            if (!transitions.IsRecordIDInGrid(state->GetDBRecordID())) transitions.AppendRecordID(state->GetDBRecordID());
    }
    const uint32_t ownID = m_workflow->GetDBRecordID();
    for (int i = 0; i < count; ++i) {
        CMOXState* state = visible[size_t(i)];
        const QString others = state->GetDBRecordID() == kNoState
                                   ? Tr("<All Workflows>")
                                   : (m_workflows ? ToShownQText(m_workflows->GetWorkflowsUsingStateString(state, ownID), false)
                                                  : QString());
        auto* row = new CMOXTreeWidgetItem(
            m_treeStates, QStringList{ToShownQString(state->GetName()), ToShownQText(state->GetDescription(), false), others,
                                      YesNo(state->GetRequiresElectronicSignature()),
                                      YesNo(state->GetAutoReset() != 0)});
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(state)));
        if (std::find(remembered.begin(), remembered.end(), state->GetDBRecordID()) != remembered.end())
            row->setSelected(true);
        // Only a state that needs no signature and does not reset automatically is offered as the
        // default, so the combo can have fewer entries than the tree has rows.
        if (!state->GetRequiresElectronicSignature() && state->GetAutoReset() == 0) {
            m_comboDefaultState->addItem(ToShownQString(state->GetName()), QVariant::fromValue(static_cast<void*>(state)));
            if (state->GetDBRecordID() == m_workflow->GetDefaultStateID())
                m_comboDefaultState->setCurrentIndex(m_comboDefaultState->count() - 1);
        }
        if (refillTable) {
            // The headers point to clones, not into m_states, so the table can still tell its
            // state IDs after the lists are reloaded. The row and column header of a state share
            // one clone. Only the ID is read from it, so a later rename needs just the header text
            // changed.
            m_headerStates.push_back(std::unique_ptr<CMOXState>(state->Clone()));
            void* copy = m_headerStates.back().get();
            auto* column = new QTableWidgetItem(ToShownQString(state->GetName()));
            column->setData(Qt::UserRole, QVariant::fromValue(copy));
            auto* rowHeader = new QTableWidgetItem(ToShownQString(state->GetName()));
            rowHeader->setData(Qt::UserRole, QVariant::fromValue(copy));
            m_tableWorkflow->setHorizontalHeaderItem(i, column);
            m_tableWorkflow->setVerticalHeaderItem(i, rowHeader);
        }
    }
    if (refillTable) {
        // The row is the source and the column the destination: with states 1, 7, 9, the cell in
        // row 1, column 2 shows whether 7 may move to 9. Cells on the diagonal are disabled and
        // stay unchecked, as a state has no transition to itself.
        for (int r = 0; r < count; ++r) {
            for (int c = 0; c < count; ++c) {
                auto* item = new CMOXCheckBoxTableItem(m_tableWorkflow, r, c, false);
                CMOXCheckBoxCellWidget* cell = item->CellWidget();
                if (!cell) continue;
                if (r == c) {
                    cell->setEnabled(false);
                    continue;
                }
                bool allowed = false;
                // A pair the grid does not know leaves the cell unchecked.
                if (transitions.GetGridKnotValue(visible[size_t(r)]->GetDBRecordID(),
                                                 visible[size_t(c)]->GetDBRecordID(), allowed))
                    cell->setChecked(allowed);
            }
        }
    }
    VRQt_ResizeQTreeWidgetColumnsToContents(m_treeStates, -1);
    // Called directly because row positions, and with them the Move buttons, can change without a
    // selection signal.
    slotUpdateButtonEnablesStates();
}

// Follows the state pointer of selected rows only. This is what lets PopulateStateControls run
// after a reload, provided the selection was cleared beforehand.
void CMOXEditWorkflowDlg::GetAllSelectedStateIDs(std::vector<uint32_t>& ids) const {
    ids.clear();
    for (int i = 0; i < m_treeStates->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_treeStates->topLevelItem(i);
        const CMOXState* state = row->isSelected() ? StateOf(row) : nullptr;
        if (state && std::find(ids.begin(), ids.end(), state->GetDBRecordID()) == ids.end())
            ids.push_back(state->GetDBRecordID());
    }
}

void CMOXEditWorkflowDlg::GetAllSelectedStates(std::vector<CMOXState*>& states) const {
    states.clear();
    for (int i = 0; i < m_treeStates->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_treeStates->topLevelItem(i);
        if (CMOXState* state = row->isSelected() ? StateOf(row) : nullptr) states.push_back(state);
    }
}

// The topmost selected row, not the one clicked first; null when nothing is selected.
CMOXState* CMOXEditWorkflowDlg::GetFirstSelectedState() const {
    std::vector<CMOXState*> states;
    GetAllSelectedStates(states);
    return states.empty() ? nullptr : states.front();
}

// Finds a state's logical index through the column headers, or -1 when it has no visible column.
// The same index serves for its row, since PopulateStateControls gives both headers of a state the
// same position.
int CMOXEditWorkflowDlg::GetLogicalIndexOfTableSectionByStateID(unsigned int id) const {
    for (int c = 0; c < m_tableWorkflow->columnCount(); ++c)
        if (!m_tableWorkflow->isColumnHidden(c) && ColumnStateID(c) == id) return c;
    return -1;
}

int CMOXEditWorkflowDlg::GetVisualIndexOfTableSectionByStateID(unsigned int id) const {
    const int logical = GetLogicalIndexOfTableSectionByStateID(id);
    return logical < 0 ? -1 : m_tableWorkflow->horizontalHeader()->visualIndex(logical);
}

// Copies the check marks into the template's grid. Cells are matched by the state IDs in their
// headers, so dragged rows and columns do not matter, and the diagonal is written as false. Pairs
// without a cell in the table keep the value they have in the grid.
void CMOXEditWorkflowDlg::RefreshTransitionsCacheFromTable() {
    CVRBooleanGrid& transitions = m_workflow->GetTransitions();
    for (int r = 0; r < m_tableWorkflow->rowCount(); ++r) {
        for (int c = 0; c < m_tableWorkflow->columnCount(); ++c) {
            auto* cell = dynamic_cast<CMOXCheckBoxCellWidget*>(m_tableWorkflow->cellWidget(r, c));
            if (!cell) continue;
            transitions.SetGridKnotValue(RowStateID(r), ColumnStateID(c), r != c && cell->isChecked());
        }
    }
}

// Edit and the moves need exactly one selected state, while Remove also takes several. The
// built-in state may be moved but not edited, and a selection containing it cannot be removed.
// With a single row in the tree only Add is enabled.
void CMOXEditWorkflowDlg::slotUpdateButtonEnablesStates() {
    std::vector<CMOXState*> selected;
    GetAllSelectedStates(selected);
    const int rows = m_treeStates->topLevelItemCount();
    bool edit = false, remove = false, up = false, down = false;
    if (rows != 1 && selected.size() == 1) {
        const bool builtIn = selected[0]->GetDBRecordID() == kNoState;
        edit = remove = !builtIn;
        int at = -1;
        for (int i = 0; i < rows; ++i)
            if (StateOf(m_treeStates->topLevelItem(i)) == selected[0]) at = i;
        // In a tree of three rows, row 0 can only go down, row 1 both ways and row 2 only up.
        up = at > 0;
        down = at >= 0 && at < rows - 1;
    } else if (rows != 1 && selected.size() > 1) {
        remove = std::none_of(selected.begin(), selected.end(),
                              [](const CMOXState* s) { return s->GetDBRecordID() == kNoState; });
    }
    m_buttonStatesAdd->setEnabled(true);
    m_buttonStatesEdit->setEnabled(edit);
    m_buttonStatesRemove->setEnabled(remove);
    m_buttonStatesTop->setEnabled(up);
    m_buttonStatesMoveUp->setEnabled(up);
    m_buttonStatesMoveDown->setEnabled(down);
    m_buttonStatesBottom->setEnabled(down);
}

void CMOXEditWorkflowDlg::slotDefaultStateChanged(int index) {
    const auto* state = static_cast<const CMOXState*>(m_comboDefaultState->itemData(index).value<void*>());
    if (state) m_workflow->SetDefaultStateID(state->GetDBRecordID());
}

void CMOXEditWorkflowDlg::slotCurrentTabChanged() {
    if (m_tabwidgetWorkflow->currentWidget() == m_tabTransitions) m_tableWorkflow->ResizeTableHeaderItemsToContents();
}

// ---------------------------------------------------------------- moves

void CMOXEditWorkflowDlg::MoveColumnTo(int visual) {
    // Moves the table column rather than the tree row. The header's sectionMoved signal then leads
    // to SectionMoved, which moves the matching row, reorders the template's references and
    // redraws the tree, so the buttons and dragging share one path.
    const CMOXState* state = GetFirstSelectedState();
    if (!state) return;
    const int logical = GetLogicalIndexOfTableSectionByStateID(state->GetDBRecordID());
    if (logical < 0) return;
    QHeaderView* header = m_tableWorkflow->horizontalHeader();
    const int from = header->visualIndex(logical);
    // Moving up from position 0 asks for -1, which becomes 0 and so does nothing; moving down from
    // the last place is stopped the same way. A column was found above, so the upper bound is at
    // least 0.
    const int to = std::clamp(visual, 0, m_tableWorkflow->columnCount() - 1);
    if (from != to) header->moveSection(from, to);
}

void CMOXEditWorkflowDlg::slotStateTop() { MoveColumnTo(0); }

void CMOXEditWorkflowDlg::slotStateMoveUp() {
    const CMOXState* state = GetFirstSelectedState();
    if (state) MoveColumnTo(GetVisualIndexOfTableSectionByStateID(state->GetDBRecordID()) - 1);
}

void CMOXEditWorkflowDlg::slotStateMoveDown() {
    const CMOXState* state = GetFirstSelectedState();
    if (state) MoveColumnTo(GetVisualIndexOfTableSectionByStateID(state->GetDBRecordID()) + 1);
}

// The row count serves as the column count, since the table is always filled square.
void CMOXEditWorkflowDlg::slotStateBottom() { MoveColumnTo(m_tableWorkflow->rowCount() - 1); }

void CMOXEditWorkflowDlg::slotTableHorizontalSectionMoved(int logical, int oldVisual, int newVisual) {
    SectionMoved(true, logical, oldVisual, newVisual);
}

void CMOXEditWorkflowDlg::slotTableVerticalSectionMoved(int logical, int oldVisual, int newVisual) {
    SectionMoved(false, logical, oldVisual, newVisual);
}

// Keeps both headers, the reference list and the tree in one order. Example: with A, B, C,
// dragging column A to position 2 moves row A there too, then puts A in the place of C, the state
// that stood at 2, giving B, C, A.
void CMOXEditWorkflowDlg::SectionMoved(bool horizontal, int logical, int oldVisual, int newVisual) {
    if (!m_states) return;
    QHeaderView* other = horizontal ? m_tableWorkflow->verticalHeader() : m_tableWorkflow->horizontalHeader();
    // Moving the other header below sends its own sectionMoved and enters this method again. By
    // then the first header already stands at newVisual, so the nested call ends here instead of
    // going round forever.
    if (other->visualIndex(logical) == newVisual) return;  // the echo of the other header's move
    // The visible states in the order they stood before this move.
    const std::vector<CMOXState*> visible = VisibleStates();
    // The old position is valid for the other header as well, because the two are kept in the same
    // order.
    other->moveSection(oldVisual, newVisual);
    const uint32_t moved = horizontal ? ColumnStateID(logical) : RowStateID(logical);
    if (newVisual >= 0 && size_t(newVisual) < visible.size())
        MoveReference(moved, visible[size_t(newVisual)]->GetDBRecordID());
    // The table already shows the new order and may hold check marks not yet in the grid, so it
    // must not be refilled.
    PopulateStateControls(false);
}

// Puts one state in the place of another in the reference list. It goes by ID because the list can
// hold references that are not shown, so a position in the table cannot be used as a position
// here. An unknown ID, or the same one twice, changes nothing.
void CMOXEditWorkflowDlg::MoveReference(uint32_t stateID, uint32_t targetID) {
    CMOXWorkflowStateList& references = m_workflow->GetStates();
    std::vector<uint32_t> ids;
    for (uint32_t i = 1; i <= references.GetCount(); ++i)
        if (const CMOXWorkflowState* reference = references.FetchWorkflowStateAt(i))
            ids.push_back(reference->GetStateID());
    const auto from = std::find(ids.begin(), ids.end(), stateID);
    const auto to = std::find(ids.begin(), ids.end(), targetID);
    if (from == ids.end() || to == ids.end() || from == to) return;
    // Measured before the erase, so a state moving down lands after the target and one moving up
    // lands before it. In 1, 7, 9, 12, moving 7 to 12 has target 3 and gives 1, 9, 12, 7; moving
    // 12 to 7 has target 1 and gives 1, 12, 7, 9.
    const size_t target = size_t(to - ids.begin());
    ids.erase(from);
    ids.insert(ids.begin() + std::min(target, ids.size()), stateID);
    // The list is rebuilt with new reference objects that carry over only the ID, so a
    // CMOXWorkflowState pointer fetched earlier must not be used after this.
    references.EmptyListAndDeleteContents();
    for (uint32_t id : ids) references.AddWorkflowState(new CMOXWorkflowState(id));
}

// ---------------------------------------------------------------- states

void CMOXEditWorkflowDlg::slotStateAdd() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !m_states || !m_workflows || !m_workflow) return;
    CMOXAddStateToWorkflowDlg dialog(doc, this, m_workflows.get(), m_states.get(), m_workflow.get());
    if (dialog.exec() != QDialog::Accepted) return;
    // Saves the check marks, because both paths below refill the table.
    RefreshTransitionsCacheFromTable();
    // For a state that already existed nothing is added here; the controls are just filled again
    // from the template. A newly created one needs the lists reloaded to find its ID.
    if (!dialog.IsNewStateCreated()) {
        PopulateStateControls(true);
        return;
    }
    // Rows from this index on are the added ones. With four rows before and five after, row 4 gets
    // selected at the end.
    const int before = m_treeStates->topLevelItemCount();
    // The reload below frees the states these rows point to, and PopulateStateControls would read
    // them for any row still selected.
    m_treeStates->clearSelection();
    const CZQString name = CZQStringFromQString(ToQString(dialog.GetAddedStateName()).trimmed());
    if (CacheWorkflowAndStateLists() && m_states && m_workflows) {
        if (const CMOXState* made = m_states->FindStateWithStateName(name))
            m_workflow->GetStates().AddWorkflowState(new CMOXWorkflowState(made->GetDBRecordID()));
        // Merges two grids. The base is the reloaded template's grid or, if the template is not in
        // the list, a fresh one holding every loaded state. The user's values are laid over it: if
        // 7 to 9 is checked here but not in the base, it becomes checked.
        CVRBooleanGrid base;
        if (const CMOXWorkflow* stored = m_workflows->FindWorkflowWithID(m_workflow->GetDBRecordID())) {
            base.CopyFrom(stored->GetTransitions());
        } else {
            for (uint32_t i = 1; i <= m_states->GetCount(); ++i)
                if (const CMOXState* state = m_states->FetchStateAt(i)) base.AppendRecordID(state->GetDBRecordID());
        }
        const CVRBooleanGrid& own = m_workflow->GetTransitions();
        for (uint32_t i = 1; i <= m_states->GetCount(); ++i) {
            for (uint32_t j = 1; j <= m_states->GetCount(); ++j) {
                const CMOXState* from = m_states->FetchStateAt(i);
                const CMOXState* to = m_states->FetchStateAt(j);
                bool mine = false, theirs = false;
                // A pair is carried over only when both grids know it and differ. Pairs with the
                // new state that the user's grid does not know keep the value of the base.
                if (!from || !to || !own.GetGridKnotValue(from->GetDBRecordID(), to->GetDBRecordID(), mine) ||
                    !base.GetGridKnotValue(from->GetDBRecordID(), to->GetDBRecordID(), theirs) || mine == theirs)
                    continue;
                base.SetGridKnotValue(from->GetDBRecordID(), to->GetDBRecordID(), mine);
            }
        }
        // Written back only after the loop, since own refers to this same grid and has to stay
        // unchanged while it is compared.
        m_workflow->GetTransitions().CopyFrom(base);
    }
    PopulateStateControls(true);
    for (int i = before; i < m_treeStates->topLevelItemCount(); ++i) m_treeStates->topLevelItem(i)->setSelected(true);
}

void CMOXEditWorkflowDlg::slotStateEdit() {
    CMOXClientDoc* doc = GetClientDoc();
    CMOXState* state = GetFirstSelectedState();
    if (!doc || !doc->Comms() || !state || state->GetDBRecordID() == kNoState) return;
    // The edit dialog writes into the state itself, so the old name has to be copied first to
    // notice a rename.
    const CZQString kept = state->GetName();
    CMOXEditStateDlg dialog(doc, this, false, state);
    if (dialog.exec() == QDialog::Accepted && !(state->GetName() == kept)) {
        // Only the two header texts are changed. Refilling the table would show the new name too,
        // but would lose check marks not yet copied to the grid.
        const int logical = GetLogicalIndexOfTableSectionByStateID(state->GetDBRecordID());
        if (logical >= 0) {
            const QString name = ToShownQString(state->GetName());
            if (QTableWidgetItem* item = m_tableWorkflow->horizontalHeaderItem(logical)) item->setText(name);
            if (QTableWidgetItem* item = m_tableWorkflow->verticalHeaderItem(logical)) item->setText(name);
            m_tableWorkflow->ResizeTableHeaderItemsToContents();
        }
    }
    // Signature and auto reset can change as well, and they decide which states the default combo
    // offers.
    PopulateStateControls(false);
}

// Takes the selected states out of the template and, for each one no other workflow uses, offers
// to mark it as deleted. Leaving the template takes effect at OK, but marking happens at once, and
// Cancel does not take it back.
void CMOXEditWorkflowDlg::slotStateRemove() {
    CMOXClientDoc* doc = GetClientDoc();
    std::vector<CMOXState*> selected;
    GetAllSelectedStates(selected);
    RefreshTransitionsCacheFromTable();
    // asking stays true until a "to all" answer, and markAll holds that answer. asked means that a
    // deletion was requested, not that a question was shown, and it decides whether the lists are
    // reloaded.
    bool asking = true, markAll = false, asked = false;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const CMOXState* state = *it;
        const uint32_t id = state->GetDBRecordID();
        if (id == kNoState) continue;
        CMOXWorkflowState* reference = m_workflow->GetStates().FindWorkflowStateByReferenceID(id);
        if (!reference) continue;
        m_workflow->GetStates().RemoveAndDeleteWorkflowState(reference);
        // The default must not point to a state the template no longer has, so it goes back to the
        // built-in one.
        if (m_workflow->GetDefaultStateID() == id) m_workflow->SetDefaultStateID(kNoState);
        // Without the workflow list there is no telling whether the state is used elsewhere, so it
        // is not offered for deletion.
        if (!m_workflows) continue;
        bool usedElsewhere = false;
        // The template itself is skipped by ID, because its stored copy in the list still refers
        // to the state just removed. The search stops at the first other user.
        for (uint32_t i = 1; i <= m_workflows->GetCount() && !usedElsewhere; ++i) {
            const CMOXWorkflow* other = m_workflows->FetchWorkflowAt(i);
            usedElsewhere = other && other->GetDBRecordID() != m_workflow->GetDBRecordID() &&
                            other->GetStates().FindWorkflowStateByReferenceID(id);
        }
        if (usedElsewhere) continue;
        // Once a "to all" answer is given, it applies without a box. With three unused states, Yes
        // to All on the first marks the other two silently, and No to All keeps them.
        bool mark = markAll;
        if (asking) {
            CZQString text;
            text.SafeFormat("The %s state will no longer be used by any workflows.\nDo you want to mark it as deleted?",
                            ZQShownName(state->GetName()).GetSafeStringPtr());
            CVRMessageBox box(text, this, g_ppixmapWorkflow, CVRMessageBox::MBYes, CVRMessageBox::MBYesAll,
                              CVRMessageBox::MBNo, CVRMessageBox::MBNoAll);
            const int answer = box.exec();
            // A box closed without an answer keeps the state.
            mark = answer == CVRMessageBox::MBYes || answer == CVRMessageBox::MBYesAll;
            if (answer == CVRMessageBox::MBYesAll || answer == CVRMessageBox::MBNoAll) {
                asking = false;
                markAll = answer == CVRMessageBox::MBYesAll;
            }
        }
        if (!mark || !doc || !doc->Comms()) continue;
        asked = true;
        const uint8_t status = doc->ClientCache()->DeleteState(id, false);
        // A failure is shown and the loop goes on with the next state. The reference is already
        // gone from the template, so only the marking has failed.
        if (status != kCmdStatusOK) {
            MOXShowFailure(this, CZQString("Error deleting state: "), doc->Comms()->ResultOf(status));
        }
    }
    // As in slotStateAdd, the selection must go before the reload frees the states behind the
    // rows.
    m_treeStates->clearSelection();
    // Done after the loop because selected holds pointers into the old list.
    if (asked) CacheWorkflowAndStateLists();
    PopulateStateControls(true);
}

// ---------------------------------------------------------------- diagram, print, OK

void CMOXEditWorkflowDlg::slotDiagramWorkflow() {
    CMOXClientDoc* doc = GetClientDoc();
    if (!doc || !m_workflow) return;
    {
        // The block ends the wait cursor before the viewer is launched.
        CVRChangeCursor wait(Qt::WaitCursor);
        // The viewer gets the template object, so the check marks and both texts are written into
        // it first and the diagram shows unsaved edits. Unlike in accept, the name is not checked
        // for being blank or already taken.
        RefreshTransitionsCacheFromTable();
        m_workflow->SetName(ShownFieldValue(m_editName));
        m_workflow->SetDescription(ShownFieldValue(m_editDescription));
    }
    doc->LaunchWorkflowDiagramViewer(this, m_workflow.get());
}

// Builds the page from the controls rather than the template, so it shows edits not yet confirmed
// with OK.
QString CMOXEditWorkflowDlg::BuildPrintout() const {
    QString html;
    html += QStringLiteral("<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" "
                           "content=\"text/html; charset=UTF-8\"><title>Tavrin MOX Workflow</title></head><body>\n");
    html += QStringLiteral("<h1><center>Tavrin MOX Workflow</center></h1><br>\n");
    html += "<b>Workflow Template Name:</b> " + Escaped(m_editName->text()) + "<br>\n";
    html += "<b>Description:</b> " + Escaped(m_editDescription->text()) + "<br>\n";
    html += "<b>Default State:</b> " + Escaped(m_comboDefaultState->currentText()) + "<br><br>\n";
    html += QStringLiteral("<table border>\n");
    const int columns = m_tableWorkflow->columnCount();
    const int rows = m_tableWorkflow->rowCount();
    // The table is two cells wider than the number of states, for the "Source State" label and the
    // row names. With three states it is five wide: one blank cell and this heading over four.
    html += "<tr><td>&nbsp;</td><td colspan=" + QString::number(columns + 1) +
            " align=center valign=middle><b>Destination State</b></td></tr>\n";
    // Spans the line of column names and every state row, so three states give a rowspan of 4.
    html += "<tr><td rowspan=" + QString::number(rows + 1) +
            " align=center valign=middle><b>Source<br>State</b></td><td>&nbsp;</td>";
    for (int c = 0; c < columns; ++c) {
        const QTableWidgetItem* item = m_tableWorkflow->horizontalHeaderItem(c);
        html += "<td align=center valign=middle>" + Escaped(item ? item->text() : QString()) + "</td>";
    }
    html += QStringLiteral("</tr>\n");
    for (int r = 0; r < rows; ++r) {
        const QTableWidgetItem* item = m_tableWorkflow->verticalHeaderItem(r);
        html += "<tr><td align=right valign=middle>" + Escaped(item ? item->text() : QString()) + "</td>";
        for (int c = 0; c < columns; ++c) {
            const auto* cell = dynamic_cast<const CMOXCheckBoxCellWidget*>(m_tableWorkflow->cellWidget(r, c));
            if (!cell) continue;
            html += "<td align=center valign=middle>" + QString(cell->isChecked() ? "X" : "&nbsp;") + "</td>";
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("\n</table>\n\n</body></html>\n");
    return html;
}

void CMOXEditWorkflowDlg::slotPrint() {
    CMOXClientDoc* doc = GetClientDoc();
    if (doc) doc->PrintStringAsHTML(this, CZQStringFromQString(BuildPrintout()));
}

// The table reports by signal that focus should leave it, and the dialog moves it on, as
// focusNextChild is a protected member of the dialog's own widget class.
void CMOXEditWorkflowDlg::slotFocusNext() { focusNextChild(); }

void CMOXEditWorkflowDlg::slotFocusPrevious() { focusPreviousChild(); }

// Checks the name, stores the fields and asks about a missing destination, in that order. Each
// early return keeps the dialog open for another try.
void CMOXEditWorkflowDlg::accept() {
    const QString name = m_editName->text().trimmed();
    if (name.isEmpty()) {
        VRMessageBox(CZQString("Workflow name cannot be blank."), this, QMessageBox::Warning);
        m_editName->setFocus();
        return;
    }
    // Without a workflow list there is nothing to compare with, and the name is accepted as it is.
    if (m_workflows) {
        const bool adding = m_workflow->GetDBRecordID() == CItemWithDBRecordId::kNewRecordID;
        for (uint32_t i = 1; i <= m_workflows->GetCount(); ++i) {
            const CMOXWorkflow* other = m_workflows->FetchWorkflowAt(i);
            // When editing, the template's own entry is skipped, or keeping its name would count
            // as a duplicate. When adding, every entry is compared.
            if (!other || (!adding && other->GetDBRecordID() == m_workflow->GetDBRecordID())) continue;
            if (other->GetName().Compare(ShownFieldValue(m_editName, true), true) != 0) continue;
            VRMessageBox(CZQString("A workflow with this name already exists. Choose another name."), this,
                         QMessageBox::Warning);
            m_editName->setFocus();
            return;
        }
    }
    // Stored before the question below. If the user answers No there, the dialog stays open and
    // the next OK writes the values again.
    m_workflow->SetName(ShownFieldValue(m_editName, true));
    m_workflow->SetDescription(ShownFieldValue(m_editDescription));
    RefreshTransitionsCacheFromTable();
    // Finds the built-in state's row by ID, since it can be moved and need not be the first. The
    // result is -1 when the state is not shown.
    const int noStateRow = [this] {
        for (int r = 0; r < m_tableWorkflow->rowCount(); ++r)
            if (RowStateID(r) == kNoState) return r;
        return -1;
    }();
    // A template without the built-in state's row has no destination for it
    // either.
    bool destination = false;
    // One checked cell in that row is enough. The state's own cell on the diagonal is never
    // checked, so it cannot count as a destination. With a row of -1 the loop does not run.
    for (int c = 0; noStateRow >= 0 && c < m_tableWorkflow->columnCount(); ++c) {
        const auto* cell = dynamic_cast<const CMOXCheckBoxCellWidget*>(m_tableWorkflow->cellWidget(noStateRow, c));
        if (cell && cell->isChecked()) destination = true;
    }
    if (!destination &&
        !VRMessageBoxYesNo(
            CZQString("<No State> is missing a destination state. Would you like to proceed without one?"), this, true,
            CZQString(kMOXProductName), QMessageBox::Warning))
        return;
    // The check box is copied to the template only here, so a diagram opened earlier does not
    // reflect a change to it.
    m_workflow->SetRollbackStateWithFile(m_checkRollbackState->isChecked());
    QDialog::accept();
}
