/*
 * Runs the dialog that gives a workflow template more states, with two radio buttons that each
 * open one group of fields. The constructor lists the states the template does not refer to yet,
 * and each row carries a borrowed pointer to its state, so the state list must outlive the rows.
 * OK leads to accept(), which either has the client cache create a new state or adds references to
 * the chosen ones to the template. A newly created state is not put into the template here: the
 * caller learns of it from IsNewStateCreated() and GetAddedStateName().
 */
#include "gui/admin/workflow/CMOXAddStateToWorkflowDlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "comms/CMOXComms.h"
#include "gui/framework/coreqt/CZQStringQt.h"
#include "gui/framework/coreqt/ShownNameQt.h"
#include "gui/framework/dialogs/CVRLineEditValidator.h"
#include "gui/framework/dialogs/CVRMessageBox.h"
#include "gui/framework/dialogs/MOXDialogButtonRow.h"
#include "gui/framework/dialogs/MOXShowFailure.h"
#include "gui/framework/dialogs/VRQtUtils.h"
#include "gui/framework/document/CMOXClientCacheManager.h"
#include "gui/framework/document/CMOXClientDoc.h"
#include "gui/framework/widgets/CMOXTreeWidget.h"
#include "gui/framework/widgets/VRQtListUtils.h"
#include "records/CMOXState.h"
#include "records/CMOXWorkflow.h"
#include "records/MOXCmdStatus.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("AddStateToWorkflow", text); }

// Both limits go to the fields' validators; accept() does not check lengths again.
constexpr int kNameLength = 32;
constexpr int kDescriptionLength = 255;
constexpr uint32_t kNoWorkflowLeftOut = 0xFFFFFFFFu;

QString YesNo(bool on) { return on ? Tr("Yes") : Tr("No"); }

// Gives null for a null row and also for a row without a stored pointer, since an empty QVariant
// yields a null void*.
const CMOXState* StateOf(const QTreeWidgetItem* row) {
    return row ? static_cast<const CMOXState*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

}  // namespace

// The lists and the template may be null: without states the list stays empty, without workflows
// the third column is blank, and without a template no state is left out as already used.
CMOXAddStateToWorkflowDlg::CMOXAddStateToWorkflowDlg(CMOXClientDoc* doc, QWidget* parent,
                                                     const CMOXWorkflowList* workflows, const CMOXStateList* states,
                                                     CMOXWorkflow* workflow)
    : CMOXDialog(doc, kMOXDialogType_AddStateToWorkflowDlg, parent,
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_workflows(workflows), m_states(states), m_workflow(workflow) {
    m_requestedWidth = 520;
    m_requestedHeight = 420;
    m_horizontalResizeMode = kResizeRequested;
    m_verticalResizeMode = kResizeRequested;
    setModal(true);
    BuildForm();
    setWindowTitle(Tr("Add State"));
    m_buttonOk->setDefault(true);

    // Positions in the state list count from 1, so the loop includes GetCount() itself.
    for (uint32_t i = 1; m_states && i <= m_states->GetCount(); ++i) {
        const CMOXState* state = m_states->FetchStateAt(i);
        if (!state || state->IsMarkedForDeletion()) continue;
        // Leaving out states already referred to keeps the user from adding a second reference to
        // the same state.
        if (m_workflow && m_workflow->GetStates().FindWorkflowStateByReferenceID(state->GetDBRecordID())) continue;
        const QString used =
            m_workflows ? ToShownQText(m_workflows->GetWorkflowsUsingStateString(state, kNoWorkflowLeftOut), false) : QString();
        // The tree is passed as parent and owns the row. The texts must keep the column order set
        // in BuildForm().
        auto* row = new CMOXTreeWidgetItem(
            m_treeExisting, QStringList{ToShownQString(state->GetName()), ToShownQText(state->GetDescription(), false), used,
                                        YesNo(state->GetRequiresElectronicSignature()),
                                        YesNo(state->GetAutoReset() != 0)});
        // The const is cast away only because the QVariant holds a plain void*; StateOf() puts it
        // back, and nothing here writes through the pointer.
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(const_cast<CMOXState*>(state))));
    }
    // Done after the loop, since the widths are taken from the contents of the rows.
    VRQt_ResizeQTreeWidgetColumnsToContents(m_treeExisting, -1);
    m_treeExisting->Sort(0, Qt::AscendingOrder, -1, Qt::AscendingOrder);
    // setChecked() does not emit clicked(), and the slots are not connected yet, so the two groups
    // are set by hand to match the button.
    m_radioAddNew->setChecked(true);
    m_groupNew->setEnabled(true);
    m_groupExisting->setEnabled(false);

    connect(m_radioAddNew, &QRadioButton::clicked, this, &CMOXAddStateToWorkflowDlg::slotRadioButtonsToggled);
    connect(m_radioAddExisting, &QRadioButton::clicked, this, &CMOXAddStateToWorkflowDlg::slotRadioButtonsToggled);
    connect(m_checkESigRequired, &QCheckBox::clicked, this, &CMOXAddStateToWorkflowDlg::slotESigToggled);
    connect(m_buttonOk, &QPushButton::clicked, this, &CMOXAddStateToWorkflowDlg::accept);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    SwapQtOkCancelButtonsOnMac(m_buttonOk, m_buttonCancel);
}

// Drops the rows, and with them the borrowed state pointers, while the dialog's members still
// exist.
CMOXAddStateToWorkflowDlg::~CMOXAddStateToWorkflowDlg() { m_treeExisting->clear(); }

// Must run before the rest of the constructor, which uses the widgets made here; until then their
// pointers are null.
void CMOXAddStateToWorkflowDlg::BuildForm() {
    setObjectName(QStringLiteral("AddStateToWorkflow"));
    setSizeGripEnabled(true);
    setAccessibleName(Tr("Add state dialog"));
    setAccessibleDescription(Tr("Use this dialog to add states to the workflow template"));
    auto* column = new QVBoxLayout(this);
    m_radioAddNew = new QRadioButton(Tr("Add new state"), this);
    m_radioAddNew->setObjectName(QStringLiteral("m_radioAddNew"));
    m_radioAddNew->setAccessibleName(Tr("add new state radio button"));
    column->addWidget(m_radioAddNew);
    m_groupNew = new QGroupBox(this);
    m_groupNew->setObjectName(QStringLiteral("m_groupNew"));
    auto* grid = new QGridLayout(m_groupNew);
    m_editStateName = new QLineEdit(m_groupNew);
    m_editStateName->setObjectName(QStringLiteral("m_editStateName"));
    // The validator is a child of its field and is deleted with it.
    m_editStateName->setValidator(new CQtLengthValidator(kNameLength, m_editStateName));
    m_editStateName->setAccessibleName(Tr("state name editable text"));
    m_editStateName->setAccessibleDescription(Tr("Enter the name of the new state"));
    m_editStateDescription = new QLineEdit(m_groupNew);
    m_editStateDescription->setObjectName(QStringLiteral("m_editStateDescription"));
    m_editStateDescription->setValidator(new CQtLengthValidator(kDescriptionLength, m_editStateDescription));
    m_editStateDescription->setAccessibleName(Tr("state description editable text"));
    m_editStateDescription->setAccessibleDescription(Tr("Enter the description of the new state"));
    auto* nameLabel = new QLabel(Tr("State name:"), m_groupNew);
    nameLabel->setBuddy(m_editStateName);
    auto* descriptionLabel = new QLabel(Tr("State description:"), m_groupNew);
    descriptionLabel->setBuddy(m_editStateDescription);
    m_checkESigRequired = new QCheckBox(Tr("Electronic signature required"), m_groupNew);
    m_checkESigRequired->setObjectName(QStringLiteral("m_checkESigRequired"));
    m_checkAutoReset = new QCheckBox(Tr("Automatically reset to default state when version changes"), m_groupNew);
    m_checkAutoReset->setObjectName(QStringLiteral("m_checkAutoReset"));
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_editStateName, 0, 1);
    grid->addWidget(descriptionLabel, 1, 0);
    grid->addWidget(m_editStateDescription, 1, 1);
    grid->addWidget(m_checkESigRequired, 2, 1);
    grid->addWidget(m_checkAutoReset, 3, 1);
    column->addWidget(m_groupNew);

    // Has the dialog as parent, like m_radioAddNew. Radio buttons exclude each other only among
    // siblings, so moving one into its group box would let both be checked.
    m_radioAddExisting = new QRadioButton(Tr("Add &existing states"), this);
    m_radioAddExisting->setObjectName(QStringLiteral("m_radioAddExisting"));
    m_radioAddExisting->setAccessibleName(Tr("add existing states radio button"));
    column->addWidget(m_radioAddExisting);
    m_groupExisting = new QGroupBox(this);
    m_groupExisting->setObjectName(QStringLiteral("m_groupExisting"));
    auto* existing = new QVBoxLayout(m_groupExisting);
    m_treeExisting = new CMOXTreeWidget(m_groupExisting, false);
    m_treeExisting->setObjectName(QStringLiteral("m_treeExisting"));
    m_treeExisting->setColumnCount(5);
    m_treeExisting->setHeaderLabels({Tr("State"), Tr("Description"), Tr("Workflows Containing State"),
                                     Tr("Signature Required"), Tr("Auto Reset")});
    m_treeExisting->setRootIsDecorated(false);
    m_treeExisting->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treeExisting->setSortingEnabled(true);
    m_treeExisting->setAccessibleName(Tr("existing states list"));
    m_treeExisting->setAccessibleDescription(Tr("The states the template does not use yet"));
    existing->addWidget(m_treeExisting);
    // The stretch of 1 gives the extra height of a larger dialog to the list rather than to the
    // fields above.
    column->addWidget(m_groupExisting, 1);

    m_buttonOk = MOXRowButton(this, Tr("OK"), nullptr, Tr("OK push button"));
    m_buttonCancel = MOXRowButton(this, Tr("Cancel"), nullptr, Tr("Cancel push button"));
    column->addLayout(MOXButtonRow({m_buttonOk, m_buttonCancel}, MOXRowSpace::kStretch));
    SetQtMacSizeFix(m_buttonOk);
    SetQtMacSizeFix(m_buttonCancel);
    resize(520, 420);
}

void CMOXAddStateToWorkflowDlg::DeclareLayoutParts(std::vector<CMOXLayoutPart>& parts) {
    parts = {CMOXLayoutPart::Size(), CMOXLayoutPart::Columns(m_treeExisting)};
}

CZQString CMOXAddStateToWorkflowDlg::GetAddedStateName() const {
    return CZQStringFromQString(m_editStateName->text());
}

void CMOXAddStateToWorkflowDlg::GetAllSelectedStates(std::vector<const CMOXState*>& states) const {
    // Emptied first, so a vector used before does not keep older choices.
    states.clear();
    // The plain view's selection keeps the order in which rows were chosen.
    for (const QTreeWidgetItem* row : m_treeExisting->QTreeWidget::selectedItems()) {
        const CMOXState* state = StateOf(row);
        // Marked states were left out when the list was filled; the test is repeated because a
        // state may be marked while the dialog is open.
        if (state && !state->IsMarkedForDeletion()) states.push_back(state);
    }
}

// Serves both radio buttons. The exclusive pair has already switched when clicked() arrives, so
// reading one button tells the state of both.
void CMOXAddStateToWorkflowDlg::slotRadioButtonsToggled() {
    const bool adding = m_radioAddNew->isChecked();
    m_groupNew->setEnabled(adding);
    m_groupExisting->setEnabled(!adding);
}

// A required signature brings auto reset with it: the box is ticked and locked. Taking the
// signature away unlocks the box but leaves it ticked, whatever it was before. accept() reads the
// tick even while the box is disabled.
void CMOXAddStateToWorkflowDlg::slotESigToggled() {
    if (m_checkESigRequired->isChecked()) {
        m_checkAutoReset->setChecked(true);
        m_checkAutoReset->setEnabled(false);
    } else {
        m_checkAutoReset->setEnabled(true);
    }
}

// Replaces QDialog's own accept(), so the dialog closes only where QDialog::accept() is called by
// name; each plain return leaves it open with the input kept.
void CMOXAddStateToWorkflowDlg::accept() {
    if (m_radioAddNew->isChecked()) {
        // Trimmed before the tests, so a name of blanks counts as empty and " <x" is caught by its
        // bracket.
        const QString name = m_editStateName->text().trimmed();
        if (name.isEmpty()) {
            VRMessageBox(CZQString("State name cannot be blank."), this, QMessageBox::Warning);
            m_editStateName->setFocus();
            return;
        }
        // Either bracket alone is enough to refuse: "<Draft" and "Draft>" fail, while "a<b"
        // passes.
        if (name.startsWith(QLatin1Char('<')) || name.endsWith(QLatin1Char('>'))) {
            VRMessageBox(CZQString("State name cannot begin with '<' or end with '>'"), this, QMessageBox::Warning);
            m_editStateName->setFocus();
            return;
        }
        CMOXClientDoc* doc = GetClientDoc();
        // Without a document or a connection nothing can be sent, and the dialog stays as it is.
        if (!doc || !doc->Comms()) return;
        CMOXState state;
        state.SetDBRecordID(CItemWithDBRecordId::kNewRecordID);
        state.SetName(CZQStringFromQString(name));
        state.SetDescription(CZQStringFromQString(m_editStateDescription->text()));
        state.SetRequiresElectronicSignature(m_checkESigRequired->isChecked());
        state.SetAutoReset(m_checkAutoReset->isChecked() ? 1 : 0);
        // The second argument tells the cache that the state is to be added, not changed.
        const uint8_t status = doc->ClientCache()->ChangeState(&state, true);
        if (status != kCmdStatusOK) {
            MOXShowStatusFailure(this, CZQString("Error adding state: "), CMOXResult::Of(status));
            // A taken name can be cured by typing another, so the dialog stays open. Other
            // failures close it as accepted with m_newState still false, so a caller must ask
            // IsNewStateCreated() and not go by the dialog's result.
            if (status == kCmdStatusDuplicateName) {
                m_editStateName->setFocus();
                return;
            }
            QDialog::accept();
            return;
        }
        // Set before closing, because QDialog::accept() emits its signals at once and their
        // receivers may ask for it.
        m_newState = true;
        QDialog::accept();
        return;
    }
    std::vector<const CMOXState*> chosen;
    // The selection counts even though it may have been made before the user switched between the
    // groups; disabling a group does not clear it.
    GetAllSelectedStates(chosen);
    if (chosen.empty()) {
        VRMessageBox(CZQString("An existing state must be selected."), this, QMessageBox::Warning);
        return;
    }
    // Each reference holds only the state's record id, not the state. Without a template nothing
    // is added, and the caller can still read the choice through GetAllSelectedStates().
    if (m_workflow)
        for (const CMOXState* state : chosen)
            m_workflow->GetStates().AddWorkflowState(new CMOXWorkflowState(state->GetDBRecordID()));
    QDialog::accept();
}
